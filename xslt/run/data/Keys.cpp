#include "xslt/run/data/Keys.h"

#include "xpath/CommonNodeSet.h"
#include "xpath/ValueConverter.h"
#include "xslt/run/output/XsltNodeSet.h"

namespace XsltPrivate {

namespace {

constexpr uint32_t Bit(int32_t nodeType) { return uint32_t(1) << nodeType; }

// The key tables of one document that one walk builds: the key asked for,
// and with it the keys that may be indexed before they are used.
struct CKeyBuild {
  const CKeyPlan* plan;
  const CKeys::CHandlers* handlers;
  Core::XInterface<CKeyTable> table;
};

// The node's values under one key name, each given to the table once.
void IndexNode(Dom::CNode* node, CKeyBuild& build, std::vector<Core::String>& values,
               std::vector<Core::String>& more) {
  Dom::XNode handle(node);
  const CKeys::CHandlers& handlers = *build.handlers;
  if (handlers.size() == 1) {
    handlers[0]->GetKeyValues(handle, values);
  } else {
    // Every declaration of the name contributes.
    values.clear();
    for (const Core::XInterface<Xslt::CKeyHandler>& handler : handlers) {
      handler->GetKeyValues(handle, more);
      for (Core::String& value : more) values.push_back(std::move(value));
    }
  }
  build.table->StartNode(node);
  for (const Core::String& value : values) build.table->AddValue(value);
}

// One walk of the document in document order, each node offered to every
// table of the walk. An explicit walk: documents may nest deeper than the
// stack would allow a recursion to go. Within an element, its namespace
// nodes and attributes come before its children.
void BuildKeyTables(const Dom::XNode& document, std::vector<CKeyBuild>& builds) {
  std::vector<Core::String> values, more;
  uint32_t types = 0;
  for (CKeyBuild& build : builds) {
    build.table = new CKeyTable(document);
    types |= build.plan->GetNodeTypes();
  }
  auto offer = [&](Dom::CNode* node, int32_t type) {
    for (CKeyBuild& build : builds) {
      if (!(build.plan->GetNodeTypes() & Bit(type))) continue;
      if ((type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE) &&
          !build.plan->MayHaveName(node->LocalNameView()))
        continue;
      IndexNode(node, build, values, more);
    }
  };
  Dom::CNode* root = document.Get();
  Dom::CNode* node = root;
  while (node) {
    int32_t type = node->GetNodeType();
    if (types & Bit(type)) offer(node, type);
    if (type == Dom::ELEMENT_NODE) {
      if (types & Bit(Dom::NAMESPACE_NODE)) {
        Dom::XNamedNodeMap namespaces = node->GetNamespaces();
        for (int32_t i = 0, n = namespaces ? namespaces->GetLength() : 0; i < n; ++i) {
          Dom::XNode ns = namespaces->Item(i);
          for (CKeyBuild& build : builds) {
            if (!(build.plan->GetNodeTypes() & Bit(Dom::NAMESPACE_NODE))) continue;
            IndexNode(ns.Get(), build, values, more);
            // Made for this walk, the node lives while a handle holds it:
            // each table that may list it holds it, as each may outlive
            // the others.
            if (build.table->HasEntries() && ns->kind->counted) build.table->Hold(ns);
          }
        }
      }
      if (types & Bit(Dom::ATTRIBUTE_NODE)) {
        for (int32_t i = 0, n = node->AttributeCount(); i < n; ++i) offer(node->AttributeAt(i), Dom::ATTRIBUTE_NODE);
      }
    }
    node = Dom::NextInDocumentOrder(node, root);
  }
  for (CKeyBuild& build : builds) build.table->Finish();
}


} // namespace

CKeys::CKeys(const CKeyPlans& plans) : m_plans(&plans), m_handlers(plans.GetAll().size()) {}

int32_t CKeys::FindAgain(Core::StringView namespaceUri, Core::StringView localName) {
  const CKeyPlan* last = m_last >= 0 ? &GetPlan(m_last) : nullptr;
  if (!last || last->GetLocalName() != localName || last->GetNamespaceUri() != namespaceUri)
    m_last = Find(namespaceUri, localName);
  return m_last;
}

bool CKeys::HasValue(int32_t key, const Dom::XNode& node, Core::StringView value) const {
  std::vector<Core::String> values;
  for (const Core::XInterface<Xslt::CKeyHandler>& handler : GetHandlers(key)) {
    handler->GetKeyValues(node, values);
    for (const Core::String& v : values)
      if (v == value) return true;
  }
  return false;
}

CKeyTable* CDocumentKeyTables::Get(const Dom::XNode& document, int32_t key, const CKeys& keys) {
  if (size_t(key) < m_tables.size() && m_tables[size_t(key)]) return m_tables[size_t(key)].Get();
  size_t count = keys.GetCount();
  if (m_tables.size() < count) m_tables.resize(count);
  if (m_building.size() < count) m_building.resize(count);
  // The first key used in a document is built alone; once a second is
  // used, it takes with it in its walk every key that may be indexed
  // before it is used, so that many keys cost one walk, not one each.
  std::vector<CKeyBuild> builds{CKeyBuild{&keys.GetPlan(key), &keys.GetHandlers(key), nullptr}};
  std::vector<int32_t> positions{key};
  if (m_built > 0) {
    for (size_t k = 0; k < count; ++k) {
      if (int32_t(k) == key || m_tables[k] || m_building[k] || !keys.GetPlan(int32_t(k)).IsPlain()) continue;
      builds.push_back(CKeyBuild{&keys.GetPlan(int32_t(k)), &keys.GetHandlers(int32_t(k)), nullptr});
      positions.push_back(int32_t(k));
    }
  }
  // Building may build the tables of other keys (a use expression that
  // calls key()): those under way here are not taken again.
  struct CBuilding {
    std::vector<uint8_t>& flags;
    const std::vector<int32_t>& positions;
    CBuilding(std::vector<uint8_t>& f, const std::vector<int32_t>& p) : flags(f), positions(p) {
      for (int32_t k : positions) flags[size_t(k)] = 1;
    }
    ~CBuilding() {
      for (int32_t k : positions) flags[size_t(k)] = 0;
    }
  } building(m_building, positions);
  BuildKeyTables(document, builds);
  for (size_t i = 0; i < builds.size(); ++i) {
    if (!m_tables[size_t(positions[i])]) ++m_built;
    m_tables[size_t(positions[i])] = builds[i].table;
  }
  return m_tables[size_t(key)].Get();
}

Core::XInterface<Xpath::CNodeSet> CallKey(const Xpath::CValue& values, Xpath::CContext* xpathContext,
                                          CDocumentKeyTables* tables, const Dom::XNode& document, int32_t key,
                                          const CKeys& keys) {
  auto empty = [] { return Core::XInterface<Xpath::CNodeSet>(new CSingleNodeSet(Dom::XNode())); };
  Core::XInterface<CKeyTable> table;
  auto find = [&] {
    if (tables) table = tables->Get(document, key, keys);
  };
  if (values.GetType() != Xpath::CValue::NodeSetType) {
    Core::String value = Xpath::CValueConverter(xpathContext).ToString(values);
    find();
    return table ? MakeKeyNodeSet(table.Get(), table->Find(value)) : empty();
  }
  Xpath::CNodeSet* source = values.GetNodeSet();
  auto it = source->CreateIterator();
  Dom::XNode first = it->GetNode();
  if (!first) return empty();
  Core::String firstValue = first->GetStringValue();
  find();
  it->Next();
  Dom::XNode node = it->GetNode();
  // One value needs no union: its nodes are in document order.
  if (!node) return table ? MakeKeyNodeSet(table.Get(), table->Find(firstValue)) : empty();
  Core::XInterface<CUnionNodeSet> nodes(new CUnionNodeSet(xpathContext->GetDataSet()));
  auto add = [&](Core::StringView value) {
    if (!table) return;
    CKeyNodes found = table->Find(value);
    if (!found.empty()) nodes->Add(MakeKeyNodeSet(table.Get(), found).Get());
  };
  add(firstValue);
  // Each node of the argument is read, whether or not the key is known.
  for (; node; it->Next(), node = it->GetNode()) add(node->GetStringValue());
  return nodes;
}

} // namespace XsltPrivate
