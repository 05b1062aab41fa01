#pragma once
// XPath values: one counted base and the four XPath 1.0 object types. Other
// layers derive their own kinds (result tree fragments, script objects) and
// are known here only by their type code. Values are immutable once built.
//
// The getters are accessors, not conversions: GetNumber of a boolean value is
// +0 and GetString of a number value is empty. Conversions are
// Xpath::CValueConverter's.
#include <cstdint>

#include "core/Interface.h"
#include "core/String.h"
#include "xpath/NodeSet.h"
#include "xpath/Number.h"

namespace Xpath {

class CStringValue;

class CValue : public Core::CInterface {
public:
  enum : int32_t {
    NodeSetType = 0,
    BooleanType = 1,
    NumberType = 2,
    StringType = 3,
    NoType = 4,
    // Extension types of the XSLT processor and the script package.
    ResultTreeFragmentType = 100,
    ScriptObjectType = 200,
  };

  virtual int32_t GetType() const { return NoType; }
  // The held node set without a use added; null for every other type.
  virtual CNodeSet* GetNodeSet() const { return nullptr; }
  virtual bool GetBoolean() const { return false; }
  virtual CNumber GetNumber() const { return CNumber(0.0); }
  virtual Core::String GetString() const { return {}; }
  // This value as the engine's own string class, whose text is read in place;
  // null for every other value. Asked on every string function's argument:
  // cheaper than a cast that walks the class hierarchy.
  virtual const CStringValue* AsStringValue() const { return nullptr; }
};

class CNodeSetValue : public CValue {
public:
  explicit CNodeSetValue(CNodeSet* nodeSet) : m_nodeSet(nodeSet) {}
  explicit CNodeSetValue(Core::XInterface<CNodeSet> nodeSet) : m_nodeSet(std::move(nodeSet)) {}

  int32_t GetType() const override { return NodeSetType; }
  CNodeSet* GetNodeSet() const override { return m_nodeSet.Get(); }

private:
  Core::XInterface<CNodeSet> m_nodeSet;
};

class CBooleanValue : public CValue {
public:
  explicit CBooleanValue(bool value) : m_value(value) {}

  int32_t GetType() const override { return BooleanType; }
  bool GetBoolean() const override { return m_value; }

private:
  bool m_value;
};

class CNumberValue : public CValue {
public:
  explicit CNumberValue(CNumber value) : m_value(value) {}
  // A new value of the number, made out of line: arithmetic nests once per
  // link of a chain of globals, and its frames stay as small as they were.
  static Core::XInterface<CValue> Of(CNumber value);

  int32_t GetType() const override { return NumberType; }
  CNumber GetNumber() const override { return m_value; }

private:
  CNumber m_value;
};

// Text shared by string values: concat() grows it in place and long
// substrings refer into it, so that a string built up or cut down level by
// level in a recursion is held once rather than once per level. Stored text
// never moves: it is appended to only while its storage has room.
class CStringBuffer : public Core::CInterface {
public:
  Core::String text;
};

class CStringValue : public CValue {
public:
  explicit CStringValue(Core::String value)
      : m_value(std::move(value)), m_text(m_value.data()), m_length(m_value.size()) {}
  // The length units of the buffer from offset.
  CStringValue(CStringBuffer* buffer, size_t offset, size_t length)
      : m_shared(buffer), m_text(buffer->text.data() + offset), m_length(length) {}
  // The text may lie in the value itself: no copies, and a deletion that
  // does not take the size of the class for the size of the allocation.
  CStringValue(const CStringValue&) = delete;
  CStringValue& operator=(const CStringValue&) = delete;
  static void* operator new(size_t size) { return ::operator new(size); }
  static void operator delete(void* p) { ::operator delete(p); }

  // The text followed by the parts in a new value. A short text lies in the
  // value's own allocation: one allocation instead of a value and a string.
  static Core::XInterface<CValue> Join(Core::StringView text, const Core::StringView* parts = nullptr,
                                       size_t count = 0);

  int32_t GetType() const override { return StringType; }
  Core::String GetString() const override { return Core::String(GetText()); }
  const CStringValue* AsStringValue() const override { return this; }
  // The text without a copy, valid while the value lives.
  Core::StringView GetText() const { return Core::StringView(m_text, m_length); }

  // The text followed by the parts (which may view this text). When the
  // text ends its buffer and the buffer has room, the parts are written
  // there and the result shares it. Otherwise the result is new: exactly
  // the size needed the first time, and with room for as much again when
  // the text itself was made by appending, as such strings usually grow on.
  Core::XInterface<CValue> Append(const Core::StringView* parts, size_t count) const;
  // The units [offset, offset + length) of the text. A long part refers to
  // the text instead of copying it, when it is at least half of what it
  // would keep alive.
  Core::XInterface<CValue> Part(size_t offset, size_t length) const;

private:
  struct CInline {};
  CStringValue(CInline, size_t length) : m_text(reinterpret_cast<const char16_t*>(this + 1)), m_length(length) {}

  // Exactly one of these holds the text, unless the value itself does.
  mutable Core::String m_value;
  mutable Core::XInterface<CStringBuffer> m_shared;
  const char16_t* m_text;
  size_t m_length;
  bool m_appended = false;
};

} // namespace Xpath
