#pragma once
// The run's side of its keys: the values of each declaration, the tables of
// each document built from them on first use, and the body of key().
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/Value.h"
#include "xslt/plan/KeyPlan.h"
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

// The run's keys: the key names of the plans, a name's position being its
// plan's, each with the values of its declarations.
class CKeys {
public:
  using CHandlers = std::vector<Core::XInterface<Xslt::CKeyHandler>>;

  CKeys() = default;
  // The plans outlive the keys.
  explicit CKeys(const CKeyPlans& plans);

  // One declaration of the name at that position.
  void Add(int32_t key, Xslt::CKeyHandler* handler) { m_handlers[size_t(key)].emplace_back(handler); }
  // The name's position, or -1 for a name never declared.
  int32_t Find(Core::StringView namespaceUri, Core::StringView localName) const {
    return m_plans ? m_plans->FindPosition(namespaceUri, localName) : -1;
  }
  // Find where the name is mostly the one asked for last: a pattern's rules
  // and a loop's key() calls ask for one key again and again.
  int32_t FindAgain(Core::StringView namespaceUri, Core::StringView localName);
  const CKeyPlan& GetPlan(int32_t key) const { return m_plans->GetAll()[size_t(key)]; }
  // The values of each declaration of the name, in registration order.
  const CHandlers& GetHandlers(int32_t key) const { return m_handlers[size_t(key)]; }
  size_t GetCount() const { return m_handlers.size(); }
  // Whether the node's own values under the key include the value.
  bool HasValue(int32_t key, const Dom::XNode& node, Core::StringView value) const;

private:
  const CKeyPlans* m_plans = nullptr;
  std::vector<CHandlers> m_handlers;  // by position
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
