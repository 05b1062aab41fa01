/*
 * Implements the run's data set. Each added document gets a CBasicDocumentIndex, which builds its
 * ID index on first request and holds its key tables. m_byDocument maps a document node to its
 * newest index and to how many indexes it has, so a document added twice has two. Questions about
 * a node go through IndexOf, which caches the last document found, and FindInTable, which caches
 * the last key and value answered for walks up the ancestors. Removal clears both caches, since
 * they hold raw index pointers.
 */
#include "xslt/run/data/DataSet.h"

#include <algorithm>

#include "xpath/CommonNodeSet.h"
#include "xslt/run/data/IdIndex.h"
#include "xslt/base/PendingServices.h"

namespace XsltPrivate {

namespace {

const Dom::CNode* DocumentOf(const Dom::CNode* node) {
  if (node->GetNodeType() == Dom::DOCUMENT_NODE) return node;
  // Any other node reaches its document through its kind's ownerDocument, cast to a node pointer,
  // so IndexOf can compare it with the keys of m_byDocument.
  return reinterpret_cast<const Dom::CNode*>(node->kind->ownerDocument);
}

} // namespace

// One document of the data set and its indexes, made on first use.
class CBasicDocumentIndex : public Core::CInterface {
public:
  CBasicDocumentIndex(const Dom::XNode& document, Xslt::CIdHandler* ids) : m_document(document), m_ids(ids) {}

  const Dom::XNode& GetDocument() const { return m_document; }

  CIdIndex& GetIdIndex() {
    // Made on the first ID question, so a document never asked about IDs never builds the index.
    if (!m_idIndex) m_idIndex = new CIdIndex(m_document, m_ids.Get());
    return *m_idIndex;
  }

  CDocumentKeyTables& GetKeyTables() { return m_keyTables; }

private:
  Dom::XNode m_document;
  Core::XInterface<Xslt::CIdHandler> m_ids;
  Core::XInterface<CIdIndex> m_idIndex;
  CDocumentKeyTables m_keyTables;
};

CBasicDataSet::CBasicDataSet() = default;

CBasicDataSet::~CBasicDataSet() = default;

void CBasicDataSet::SetIdHandler(Xslt::CIdHandler* handler) { m_idHandler = handler; }

void CBasicDataSet::AddDocument(const Dom::XNode& document) {
  // The cached answer of IndexOf is dropped because the new index becomes the newest for a
  // document that may already be cached.
  m_lastDocument = nullptr;
  m_documents.emplace_back(new CBasicDocumentIndex(document, m_idHandler.Get()));
  // try_emplace fills only a fresh entry; for a document added again the entry stays, newest moves
  // to the new index and count goes, say, from 1 to 2.
  CDocumentEntry& entry = m_byDocument.try_emplace(document.Get(), CDocumentEntry{nullptr, 0}).first->second;
  entry.newest = m_documents.back().Get();
  ++entry.count;
}

int32_t CBasicDataSet::RemoveDocument(const Dom::XNode& document) {
  auto entry = m_byDocument.find(document.Get());
  if (entry == m_byDocument.end()) return -1;
  // Both caches hold raw index pointers, and the erase below may free the index they point to.
  m_last = CLastFound();
  m_lastDocument = nullptr;
  // Documents go newest first, so the search is short.
  for (size_t i = m_documents.size(); i-- > 0;) {
    if (m_documents[i]->GetDocument() != document) continue;
    // Read before the erase, while the pointer can still be compared with the entry's newest.
    bool newest = m_documents[i].Get() == entry->second.newest;
    m_documents.erase(m_documents.begin() + ptrdiff_t(i));
    // At zero no index of the document is left, so its entry goes.
    if (--entry->second.count == 0) {
      m_byDocument.erase(entry);
    } else if (newest) {
      // The newest was erased: the next one of the same document, searched from the end, takes its
      // place.
      for (size_t j = m_documents.size(); j-- > 0;) {
        if (m_documents[j]->GetDocument() == document) {
          entry->second.newest = m_documents[j].Get();
          break;
        }
      }
    }
    // With three documents added, removing one returns 2.
    return int32_t(m_documents.size());
  }
  return -1;
}

bool CBasicDataSet::GetId(const Dom::XNode& node, Core::String& id) {
  // A null node, or no handler, gives false without asking the handler.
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
  // For a document the data set keeps, the ID table (key -1) answers through the same cache as
  // key(); otherwise the node's own ID is read and compared.
  if (CBasicDocumentIndex* index = IndexOf(node.Get())) return FindInTable(*index, -1, id).Contains(node.Get());
  Core::String own;
  return GetId(node, own) && own == id;
}

CBasicDocumentIndex* CBasicDataSet::IndexOf(const Dom::CNode* node) {
  const Dom::CNode* document = DocumentOf(node);
  // Successive questions mostly concern one document, so one map lookup serves many.
  if (document != m_lastDocument) {
    m_lastDocument = document;
    m_lastIndex = FindDocument(document);
  }
  return m_lastIndex;
}

CKeyNodes CBasicDataSet::FindInTable(CBasicDocumentIndex& document, int32_t key, Core::StringView value) {
  // Same index, key and value as the last call: the cached nodes, which m_last.table keeps alive.
  if (m_last.index == &document && m_last.key == key && m_last.value == value) return m_last.nodes;
  // Building the table may ask this again, for other values.
  CKeyTable* table = key < 0 ? &document.GetIdIndex().GetTable()
                             : document.GetKeyTables().Get(document.GetDocument(), key, m_keys);
  // m_last is written only after the table is got, since a nested call made while building it
  // would overwrite fields set earlier.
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
  int32_t k = m_keys.FindAgain(namespaceUri, localName);
  // A key name never declared gives false, whatever the node.
  if (k < 0) return false;
  // A plain key's values are a read of the node, cheaper than a table; the
  // table answers the others, whose values a pattern's walk up the
  // ancestors would work out again and again.
  if (!m_keys.GetPlan(k).IsPlain())
    if (CBasicDocumentIndex* index = IndexOf(node.Get())) return FindInTable(*index, k, value).Contains(node.Get());
  // Plain keys, and nodes of documents the data set does not keep, are answered from the node's
  // own values.
  return m_keys.HasValue(k, node, value);
}

Core::XInterface<Xpath::CNodeSet> CBasicDataSet::GetKeyNodes(const Dom::XNode& document, Core::StringView namespaceUri,
                                                             Core::StringView localName, Core::StringView value) {
  CKeyTable* table = GetKeyTable(document, namespaceUri, localName);
  // Without a table, the result is a single-node set built from a null node.
  if (!table) return new Xpath::CSingleNodeSet(Dom::XNode());
  return MakeKeyNodeSet(table, table->Find(value));
}

Core::XInterface<Xpath::CNodeSet> CBasicDataSet::CallKey(const Dom::XNode& document, Core::StringView namespaceUri,
                                                         Core::StringView localName, const Xpath::CValue& values,
                                                         Xpath::CContext* xpathContext) {
  int32_t k = m_keys.FindAgain(namespaceUri, localName);
  // The index stays null for a null or unknown document or an undeclared key, and CallKey then
  // gets no key tables.
  CBasicDocumentIndex* index = document && k >= 0 ? FindDocument(document.Get()) : nullptr;
  return XsltPrivate::CallKey(values, xpathContext, index ? &index->GetKeyTables() : nullptr, document, k, m_keys);
}

CKeyTable* CBasicDataSet::GetKeyTable(const Dom::XNode& document, Core::StringView namespaceUri,
                                      Core::StringView localName) {
  int32_t k = m_keys.Find(namespaceUri, localName);
  CBasicDocumentIndex* index = document && k >= 0 ? FindDocument(document.Get()) : nullptr;
  return index ? index->GetKeyTables().Get(document, k, m_keys) : nullptr;
}

CBasicDocumentIndex* CBasicDataSet::FindDocument(const Dom::CNode* document) const {
  auto entry = m_byDocument.find(document);
  // For a document added more than once, the newest of its indexes.
  return entry == m_byDocument.end() ? nullptr : entry->second.newest;
}

void MakeDataSetFactory(CServiceSlot<Xslt::CDataSetFactory>& slot) {
  auto* factory = new Xslt::CBasicDataSetFactory();
  // One factory object fills both fields of the slot.
  slot.use = factory;
  slot.service = factory;
}

} // namespace XsltPrivate

namespace Xslt {

// Each call makes a new data set with no ID handler, keys or documents.
Core::XInterface<CDataSet> CBasicDataSetFactory::CreateDataSet() { return new XsltPrivate::CBasicDataSet(); }

} // namespace Xslt
