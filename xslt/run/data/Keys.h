#pragma once
// The run's side of its keys: the values of each declaration, the tables of
// each document built from them on first use, and the body of key().
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/KeyedHash.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/Value.h"
#include "xslt/run/data/KeyTable.h"

namespace Xslt {

// The values a node has under one xsl:key declaration.
class CKeyHandler : public Core::CInterface {
public:
  // Empties values and fills them (repetitions allowed); nothing when the
  // node is not one the key indexes.
  virtual void GetKeyValues(const Dom::XNode& node, std::vector<Core::String>& values) = 0;
};

} // namespace Xslt

namespace XsltPrivate {

class CKeyPlan;

// The run's key names, each with its plan and the values of its declarations.
class CKeys {
public:
  struct CName {
    const CKeyPlan* plan;
    std::vector<Core::XInterface<Xslt::CKeyHandler>> handlers;  // in registration order
  };

  void Add(const CKeyPlan& plan, Xslt::CKeyHandler* handler);
  // The name's position, or -1 for a name never declared.
  int32_t Find(Core::StringView namespaceUri, Core::StringView localName) const;
  // Find for a pattern: a rule's key is mostly the one the last rule asked for.
  int32_t FindAgain(Core::StringView namespaceUri, Core::StringView localName);
  const CName& operator[](int32_t key) const { return m_names[size_t(key)]; }
  size_t GetCount() const { return m_names.size(); }
  // Whether the node's own values under the key include the value.
  bool HasValue(int32_t key, const Dom::XNode& node, Core::StringView value) const;

private:
  std::vector<CName> m_names;
  // The keys of each local name: a stylesheet may declare hundreds.
  std::unordered_map<Core::String, std::vector<int32_t>, Core::CKeyedStringHash, std::equal_to<>> m_byName;
  int32_t m_last = -1;
};

// The key tables of one document, each built on first use.
class CDocumentKeyTables {
public:
  CKeyTable* Get(const Dom::XNode& document, int32_t key, const CKeys& keys);

private:
  std::vector<Core::XInterface<CKeyTable>> m_tables;  // by key position
  std::vector<uint8_t> m_building;                    // by key position: a walk is building it
  int32_t m_built = 0;
};

// key(name, values): the nodes with any of the values (a string, or each
// node's string value), in document order. The values are read in turn and
// the table asked for once, after the first of them, so that what each may
// raise comes in the order of a look-up per value. No tables (an unknown
// document or key name): an empty set, the values read all the same.
Core::XInterface<Xpath::CNodeSet> CallKey(const Xpath::CValue& values, Xpath::CContext* xpathContext,
                                          CDocumentKeyTables* tables, const Dom::XNode& document, int32_t key,
                                          const CKeys& keys);

} // namespace XsltPrivate
