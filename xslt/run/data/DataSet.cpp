#include "xslt/run/data/DataSet.h"

#include <algorithm>

#include "xpath/CommonNodeSet.h"
#include "xslt/plan/KeyPlan.h"
#include "xslt/run/data/IdIndex.h"
#include "xslt/base/PendingServices.h"

namespace XsltPrivate {

namespace {

constexpr uint32_t Bit(int32_t nodeType) { return uint32_t(1) << nodeType; }

const Dom::CNode* DocumentOf(const Dom::CNode* node) {
  if (node->GetNodeType() == Dom::DOCUMENT_NODE) return node;
  return reinterpret_cast<const Dom::CNode*>(node->kind->ownerDocument);
}

// The key tables of one document that one walk builds: the key asked for,
// and with it the keys that may be indexed before they are used.
struct CKeyBuild {
  const CBasicDataSet::CKeyName* key;
  Core::XInterface<CKeyTable> table;
};

// The node's values under one key name, each given to the table once.
void IndexNode(Dom::CNode* node, CKeyBuild& build, std::vector<Core::String>& values,
               std::vector<Core::String>& more) {
  Dom::XNode handle(node);
  const CBasicDataSet::CKeyName& key = *build.key;
  if (key.handlers.size() == 1) {
    key.handlers[0]->GetKeyValues(handle, values);
  } else {
    // Every declaration of the name contributes.
    values.clear();
    for (const Core::XInterface<Xslt::CKeyHandler>& handler : key.handlers) {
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
    types |= build.key->plan->GetNodeTypes();
  }
  auto offer = [&](Dom::CNode* node, int32_t type) {
    for (CKeyBuild& build : builds) {
      if (!(build.key->plan->GetNodeTypes() & Bit(type))) continue;
      if ((type == Dom::ELEMENT_NODE || type == Dom::ATTRIBUTE_NODE) &&
          !build.key->plan->MayHaveName(node->LocalNameView()))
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
            if (!(build.key->plan->GetNodeTypes() & Bit(Dom::NAMESPACE_NODE))) continue;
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
    if (Dom::CNode* child = node->FirstChild()) {
      node = child;
      continue;
    }
    while (node != root && !node->NextSibling()) node = node->Parent();
    if (node == root) break;
    node = node->NextSibling();
  }
  for (CKeyBuild& build : builds) build.table->Finish();
}

} // namespace

// One document of the data set and its indexes, made on first use.
class CBasicDocumentIndex : public Core::CInterface {
public:
  CBasicDocumentIndex(const Dom::XNode& document, Xslt::CIdHandler* ids) : m_document(document), m_ids(ids) {}

  const Dom::XNode& GetDocument() const { return m_document; }

  CIdIndex& GetIdIndex() {
    if (!m_idIndex) m_idIndex = new CIdIndex(m_document, m_ids.Get());
    return *m_idIndex;
  }

  CKeyTable* GetKeyTable(int32_t key, const std::vector<CBasicDataSet::CKeyName>& keys) {
    if (size_t(key) < m_tables.size() && m_tables[size_t(key)]) return m_tables[size_t(key)].Get();
    if (m_tables.size() < keys.size()) m_tables.resize(keys.size());
    if (m_building.size() < keys.size()) m_building.resize(keys.size());
    // The first key used in a document is built alone; once a second is
    // used, it takes with it in its walk every key that may be indexed
    // before it is used, so that many keys cost one walk, not one each.
    std::vector<CKeyBuild> builds{CKeyBuild{&keys[size_t(key)], nullptr}};
    std::vector<int32_t> positions{key};
    if (m_built > 0) {
      for (size_t k = 0; k < keys.size(); ++k) {
        if (int32_t(k) == key || m_tables[k] || m_building[k] || !keys[k].plan->IsPlain()) continue;
        builds.push_back(CKeyBuild{&keys[k], nullptr});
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
    BuildKeyTables(m_document, builds);
    for (size_t i = 0; i < builds.size(); ++i) {
      if (!m_tables[size_t(positions[i])]) ++m_built;
      m_tables[size_t(positions[i])] = builds[i].table;
    }
    return m_tables[size_t(key)].Get();
  }

private:
  Dom::XNode m_document;
  Core::XInterface<Xslt::CIdHandler> m_ids;
  Core::XInterface<CIdIndex> m_idIndex;
  std::vector<Core::XInterface<CKeyTable>> m_tables;  // by key position
  std::vector<uint8_t> m_building;                    // by key position: a walk is building it
  int32_t m_built = 0;
};

CBasicDataSet::CBasicDataSet() = default;

CBasicDataSet::~CBasicDataSet() = default;

void CBasicDataSet::SetIdHandler(Xslt::CIdHandler* handler) { m_idHandler = handler; }

void CBasicDataSet::AddKey(const CKeyPlan& plan, Xslt::CKeyHandler* handler) {
  int32_t k = FindKey(plan.GetNamespaceUri(), plan.GetLocalName());
  if (k < 0) {
    m_keys.push_back(CKeyName{&plan, {}});
    k = int32_t(m_keys.size()) - 1;
    m_keysByName[plan.GetLocalName()].push_back(k);
  }
  m_keys[size_t(k)].handlers.emplace_back(handler);
}

void CBasicDataSet::AddDocument(const Dom::XNode& document) {
  m_lastDocument = nullptr;
  m_documents.emplace_back(new CBasicDocumentIndex(document, m_idHandler.Get()));
  CDocumentEntry& entry = m_byDocument.try_emplace(document.Get(), CDocumentEntry{nullptr, 0}).first->second;
  entry.newest = m_documents.back().Get();
  ++entry.count;
}

int32_t CBasicDataSet::RemoveDocument(const Dom::XNode& document) {
  auto entry = m_byDocument.find(document.Get());
  if (entry == m_byDocument.end()) return -1;
  m_last = CLastFound();
  m_lastDocument = nullptr;
  // Documents go newest first, so the search is short.
  for (size_t i = m_documents.size(); i-- > 0;) {
    if (m_documents[i]->GetDocument() != document) continue;
    bool newest = m_documents[i].Get() == entry->second.newest;
    m_documents.erase(m_documents.begin() + ptrdiff_t(i));
    if (--entry->second.count == 0) {
      m_byDocument.erase(entry);
    } else if (newest) {
      for (size_t j = m_documents.size(); j-- > 0;) {
        if (m_documents[j]->GetDocument() == document) {
          entry->second.newest = m_documents[j].Get();
          break;
        }
      }
    }
    return int32_t(m_documents.size());
  }
  return -1;
}

bool CBasicDataSet::GetId(const Dom::XNode& node, Core::String& id) {
  return m_idHandler && node && m_idHandler->GetId(node.Get(), id);
}

Dom::XNode CBasicDataSet::GetElementById(const Dom::XNode& document, Core::StringView id) {
  CBasicDocumentIndex* index = document ? FindDocument(document.Get()) : nullptr;
  if (!index) return {};
  return Dom::XNode(index->GetIdIndex().Find(id));
}

int32_t CBasicDataSet::CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) {
  return Dom::CompareDocumentOrder(a.Get(), b.Get());
}

bool CBasicDataSet::HasId(const Dom::XNode& node, Core::StringView id) {
  if (!node || node->GetNodeType() != Dom::ELEMENT_NODE) return false;
  if (CBasicDocumentIndex* index = IndexOf(node.Get())) return FindInTable(*index, -1, id).Contains(node.Get());
  Core::String own;
  return GetId(node, own) && own == id;
}

CBasicDocumentIndex* CBasicDataSet::IndexOf(const Dom::CNode* node) {
  const Dom::CNode* document = DocumentOf(node);
  if (document != m_lastDocument) {
    m_lastDocument = document;
    m_lastIndex = FindDocument(document);
  }
  return m_lastIndex;
}

CKeyNodes CBasicDataSet::FindInTable(CBasicDocumentIndex& document, int32_t key, Core::StringView value) {
  if (m_last.index == &document && m_last.key == key && m_last.value == value) return m_last.nodes;
  // Building the table may ask this again, for other values.
  CKeyTable* table = key < 0 ? &document.GetIdIndex().GetTable() : document.GetKeyTable(key, m_keys);
  m_last.table = table;
  m_last.index = &document;
  m_last.key = key;
  m_last.value.assign(value);
  m_last.nodes = table->Find(value);
  return m_last.nodes;
}

bool CBasicDataSet::IsInKey(const Dom::XNode& node, Core::StringView namespaceUri, Core::StringView localName,
                            Core::StringView value) {
  if (!node) return false;
  // A rule's key is mostly the one the last rule asked for.
  const CKeyPlan* last = m_lastKey >= 0 ? m_keys[size_t(m_lastKey)].plan : nullptr;
  if (!last || last->GetLocalName() != localName || last->GetNamespaceUri() != namespaceUri)
    m_lastKey = FindKey(namespaceUri, localName);
  int32_t k = m_lastKey;
  if (k < 0) return false;
  // A plain key's values are a read of the node, cheaper than a table; the
  // table answers the others, whose values a pattern's walk up the
  // ancestors would work out again and again.
  if (!m_keys[size_t(k)].plan->IsPlain())
    if (CBasicDocumentIndex* index = IndexOf(node.Get())) return FindInTable(*index, k, value).Contains(node.Get());
  std::vector<Core::String> values;
  for (const Core::XInterface<Xslt::CKeyHandler>& handler : m_keys[size_t(k)].handlers) {
    handler->GetKeyValues(node, values);
    for (const Core::String& v : values)
      if (v == value) return true;
  }
  return false;
}

Core::XInterface<Xpath::CNodeSet> CBasicDataSet::GetKeyNodes(const Dom::XNode& document, Core::StringView namespaceUri,
                                                             Core::StringView localName, Core::StringView value) {
  CKeyTable* table = GetKeyTable(document, namespaceUri, localName);
  if (!table) return new Xpath::CSingleNodeSet(Dom::XNode());
  return MakeKeyNodeSet(table, table->Find(value));
}

CKeyTable* CBasicDataSet::GetKeyTable(const Dom::XNode& document, Core::StringView namespaceUri,
                                      Core::StringView localName) {
  int32_t k = FindKey(namespaceUri, localName);
  CBasicDocumentIndex* documentIndex = document && k >= 0 ? FindDocument(document.Get()) : nullptr;
  return documentIndex ? documentIndex->GetKeyTable(k, m_keys) : nullptr;
}

int32_t CBasicDataSet::FindKey(Core::StringView namespaceUri, Core::StringView localName) const {
  auto named = m_keysByName.find(localName);
  if (named == m_keysByName.end()) return -1;
  for (int32_t k : named->second)
    if (m_keys[size_t(k)].plan->GetNamespaceUri() == namespaceUri) return k;
  return -1;
}

CBasicDocumentIndex* CBasicDataSet::FindDocument(const Dom::CNode* document) const {
  auto entry = m_byDocument.find(document);
  return entry == m_byDocument.end() ? nullptr : entry->second.newest;
}

void MakeDataSetFactory(CServiceSlot<Xslt::CDataSetFactory>& slot) {
  auto* factory = new Xslt::CBasicDataSetFactory();
  slot.use = factory;
  slot.service = factory;
}

} // namespace XsltPrivate

namespace Xslt {

Core::XInterface<CDataSet> CBasicDataSetFactory::CreateDataSet() { return new XsltPrivate::CBasicDataSet(); }

} // namespace Xslt
