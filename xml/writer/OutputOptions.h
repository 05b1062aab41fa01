#pragma once
// The xsl:output settings of one transformation. Every setting carries an
// is-set bit so that readers can tell a value the stylesheet gave from one it
// left open; getters leave the caller's slot untouched when the bit is clear,
// so a caller may preload its default there.
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "core/Interface.h"
#include "core/KeyedHash.h"
#include "core/String.h"

namespace Xslt {

class COutputOptions : public Core::CInterface {
public:
  enum : uint32_t {
    kMethod = 0x1,
    kMethodName = 0x2,
    kVersion = 0x4,
    kEncoding = 0x8,
    kOmitXmlDeclaration = 0x10,
    kStandalone = 0x20,
    kDoctypePublic = 0x40,
    kDoctypeSystem = 0x80,
    kIndent = 0x100,
    kMediaType = 0x200,
  };
  // Method kinds; readers treat any other value as xml.
  enum : uint32_t { kXml = 0, kHtml = 1, kText = 2 };

  // The attributes of xsl:output in the order their settings are merged,
  // each with the bits of the settings it gives: the method kind and the
  // method name are one attribute.
  struct CAttribute {
    const char16_t* name;
    uint32_t bits;
  };
  static const CAttribute kAttributes[9];

  COutputOptions() = default;
  ~COutputOptions() override = default;

  bool GetMethod(uint32_t& out) const { return Get(kMethod, m_method, out); }
  void SetMethod(uint32_t value) { Set(kMethod, m_method, value); }
  bool GetMethodName(Core::String& namespaceUri, Core::String& localName) const {
    if (!(m_isSet & kMethodName)) return false;
    namespaceUri = m_texts[Slot(kMethodName)];
    localName = m_methodLocalName;
    return true;
  }
  void SetMethodName(Core::StringView namespaceUri, Core::StringView localName) {
    m_methodLocalName = localName;
    SetText(kMethodName, namespaceUri);
  }

  bool GetVersion(Core::String& out) const { return GetText(kVersion, out); }
  void SetVersion(Core::StringView value) { SetText(kVersion, value); }
  bool GetEncoding(Core::String& out) const { return GetText(kEncoding, out); }
  void SetEncoding(Core::StringView value) { SetText(kEncoding, value); }
  bool GetOmitXmlDeclaration(bool& out) const { return GetFlag(kOmitXmlDeclaration, out); }
  void SetOmitXmlDeclaration(bool value) { SetFlag(kOmitXmlDeclaration, value); }
  bool GetStandalone(bool& out) const { return GetFlag(kStandalone, out); }
  void SetStandalone(bool value) { SetFlag(kStandalone, value); }
  bool GetDoctypePublic(Core::String& out) const { return GetText(kDoctypePublic, out); }
  void SetDoctypePublic(Core::StringView value) { SetText(kDoctypePublic, value); }
  bool GetDoctypeSystem(Core::String& out) const { return GetText(kDoctypeSystem, out); }
  void SetDoctypeSystem(Core::StringView value) { SetText(kDoctypeSystem, value); }
  bool GetIndent(bool& out) const { return GetFlag(kIndent, out); }
  void SetIndent(bool value) { SetFlag(kIndent, value); }
  bool GetMediaType(Core::String& out) const { return GetText(kMediaType, out); }
  void SetMediaType(Core::StringView value) { SetText(kMediaType, value); }

  uint32_t GetIsSetFlags() const { return m_isSet; }

  // Takes the values, and the bits, of those settings among bits that other has set.
  void CopySettings(const COutputOptions& other, uint32_t bits);

private:
  static constexpr uint32_t kTextBits = kMethodName | kVersion | kEncoding | kDoctypePublic | kDoctypeSystem | kMediaType;
  static constexpr uint32_t kFlagBits = kOmitXmlDeclaration | kStandalone | kIndent;
  static constexpr int Slot(uint32_t bit) { return std::countr_zero(bit); }

  template <class T>
  bool Get(uint32_t bit, const T& field, T& out) const {
    if (!(m_isSet & bit)) return false;
    out = field;
    return true;
  }
  template <class T>
  void Set(uint32_t bit, T& field, T value) {
    field = value;
    m_isSet |= bit;
  }
  bool GetText(uint32_t bit, Core::String& out) const { return Get(bit, m_texts[Slot(bit)], out); }
  void SetText(uint32_t bit, Core::StringView value) {
    m_texts[Slot(bit)] = value;
    m_isSet |= bit;
  }
  bool GetFlag(uint32_t bit, bool& out) const {
    if (!(m_isSet & bit)) return false;
    out = (m_flags & bit) != 0;
    return true;
  }
  void SetFlag(uint32_t bit, bool value) {
    m_flags = value ? m_flags | bit : m_flags & ~bit;
    m_isSet |= bit;
  }

  uint32_t m_method = 0;
  // The text settings by the position of their bit, so that settings are
  // copied by their bits; the method name's slot holds its namespace URI.
  Core::String m_texts[10];
  Core::String m_methodLocalName;
  // The values of the yes/no settings, at their bits.
  uint32_t m_flags = 0;
  uint32_t m_isSet = 0;
};

} // namespace Xslt

namespace XsltPrivate {

// The options record of a run: the settings plus the expanded names listed by
// every cdata-section-elements attribute.
class CPrivateOutputOptions : public Xslt::COutputOptions {
public:
  CPrivateOutputOptions() = default;
  ~CPrivateOutputOptions() override = default;

  void AddCdataSectionElement(Core::StringView namespaceUri, Core::StringView localName);
  bool IsCdataSectionElement(Core::StringView namespaceUri, Core::StringView localName) const;

  // Local names of one namespace URI, and namespace URI -> local names:
  // keyed, as the names come from stylesheets, and looked up by the
  // caller's views without copying them.
  using CNameSet = std::unordered_set<Core::String, Core::CKeyedStringHash, std::equal_to<>>;
  using CNameSets = std::unordered_map<Core::String, CNameSet, Core::CKeyedStringHash, std::equal_to<>>;

private:
  CNameSets m_cdataElements;
};

} // namespace XsltPrivate
