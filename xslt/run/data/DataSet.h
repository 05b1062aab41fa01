#pragma once
// The data/ folder: the documents a run reads, their keys and IDs, and sorting.
//
// The run's document services: the documents loaded during a transformation
// with their xsl:key indexes and ID lookup, and document order across
// documents. Indexes are built lazily, per document and per key name, the
// first time a question needs them, and kept until the document is removed.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xslt/run/data/IdHandler.h"
#include "xslt/run/data/Keys.h"

namespace Xslt {

class CDataSet : public Core::CInterface {
public:
  virtual void SetIdHandler(CIdHandler* handler) = 0;
  virtual void AddDocument(const Dom::XNode& document) = 0;
  // The number of documents left, or -1 when the document is unknown.
  virtual int32_t RemoveDocument(const Dom::XNode& document) = 0;
  // Whether the document was added (and not yet removed): its keys have tables.
  virtual bool HasDocument(const Dom::XNode& document) = 0;
  // False when no ID handler is set or the node has no ID.
  virtual bool GetId(const Dom::XNode& node, Core::String& id) = 0;
  // The first element in document order of that document with the ID; null
  // when none or the document is unknown.
  virtual Dom::XNode GetElementById(const Dom::XNode& document, Core::StringView id) = 0;
  // Whether the node is an element whose ID is the one given.
  virtual bool HasId(const Dom::XNode& node, Core::StringView id) = 0;
  // -1, 0 or 1: document number first, then the place in the document.
  virtual int32_t CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) = 0;
  // Whether the node's values under the named key include the value exactly:
  // key(name, value) in the node's document holds it. False for a key name
  // never declared. A node of a document the data set keeps is looked for
  // in the key's table, unless the key is plain.
  virtual bool IsInKey(const Dom::XNode& node, Core::StringView namespaceUri, Core::StringView localName,
                       Core::StringView value) = 0;
  // The nodes of the document with the value under the named key, in
  // document order; an empty set for an unknown document or key name.
  virtual Core::XInterface<Xpath::CNodeSet> GetKeyNodes(const Dom::XNode& document, Core::StringView namespaceUri,
                                                        Core::StringView localName, Core::StringView value) = 0;
  // key(name, values) in the document (CallKey).
  virtual Core::XInterface<Xpath::CNodeSet> CallKey(const Dom::XNode& document, Core::StringView namespaceUri,
                                                    Core::StringView localName, const Xpath::CValue& values,
                                                    Xpath::CContext* xpathContext) = 0;
};

class CDataSetFactory : public Core::CInterface {
public:
  virtual Core::XInterface<CDataSet> CreateDataSet() = 0;
};

class CBasicDataSetFactory : public CDataSetFactory {
public:
  Core::XInterface<CDataSet> CreateDataSet() override;
};

} // namespace Xslt

namespace XsltPrivate {

class CBasicDocumentIndex;

class CBasicDataSet : public Xslt::CDataSet {
public:
  CBasicDataSet();
  ~CBasicDataSet() override;

  void SetIdHandler(Xslt::CIdHandler* handler) override;
  // The run's keys, given before any table is built: a node's values under
  // a name are those of all its declarations together, and the name's plan
  // says which nodes may have them. The plans are the compiled stylesheet's
  // own, so the run gives its keys here rather than through the data set's
  // public face.
  void SetKeys(CKeys keys) { m_keys = std::move(keys); }
  void AddDocument(const Dom::XNode& document) override;
  int32_t RemoveDocument(const Dom::XNode& document) override;
  bool HasDocument(const Dom::XNode& document) override { return document && FindDocument(document.Get()); }
  bool GetId(const Dom::XNode& node, Core::String& id) override;
  Dom::XNode GetElementById(const Dom::XNode& document, Core::StringView id) override;
  bool HasId(const Dom::XNode& node, Core::StringView id) override;
  int32_t CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) override;
  bool IsInKey(const Dom::XNode& node, Core::StringView namespaceUri, Core::StringView localName,
               Core::StringView value) override;
  Core::XInterface<Xpath::CNodeSet> GetKeyNodes(const Dom::XNode& document, Core::StringView namespaceUri,
                                                Core::StringView localName, Core::StringView value) override;
  Core::XInterface<Xpath::CNodeSet> CallKey(const Dom::XNode& document, Core::StringView namespaceUri,
                                            Core::StringView localName, const Xpath::CValue& values,
                                            Xpath::CContext* xpathContext) override;
  // The table of the named key in the document, built on first use; null
  // for an unknown document or key name. It lives while the document stays
  // in the data set; a use added keeps it longer.
  CKeyTable* GetKeyTable(const Dom::XNode& document, Core::StringView namespaceUri, Core::StringView localName);

private:
  CBasicDocumentIndex* FindDocument(const Dom::CNode* document) const;

  // The nodes of one value in one document's table (key -1: the IDs).
  CKeyNodes FindInTable(CBasicDocumentIndex& document, int32_t key, Core::StringView value);
  // The index of the node's document, or null; the last one is kept.
  CBasicDocumentIndex* IndexOf(const Dom::CNode* node);

  Core::XInterface<Xslt::CIdHandler> m_idHandler;
  CKeys m_keys;
  // The nodes of the value asked for last: a pattern that starts with key()
  // or id() is asked of a node's ancestors in turn, of one document and one
  // value.
  struct CLastFound {
    Core::XInterface<CKeyTable> table;  // keeps the nodes
    const CBasicDocumentIndex* index = nullptr;
    int32_t key = -1;
    Core::String value;
    CKeyNodes nodes;
  } m_last;
  const Dom::CNode* m_lastDocument = nullptr;
  CBasicDocumentIndex* m_lastIndex = nullptr;
  std::vector<Core::XInterface<CBasicDocumentIndex>> m_documents;  // in order of addition
  // The newest index of each document and how many it has: a run may keep
  // thousands of documents loaded.
  struct CDocumentEntry {
    CBasicDocumentIndex* newest;
    int32_t count;
  };
  std::unordered_map<const Dom::CNode*, CDocumentEntry> m_byDocument;
};

// The run's data set as XPath evaluations see it (id(), document order).
class CPrivateExprDataSet : public Xpath::CDataSet {
public:
  explicit CPrivateExprDataSet(Xslt::CDataSet* dataSet) : m_dataSet(dataSet) {}

  bool GetId(const Dom::XNode& node, Core::String& id) override { return m_dataSet->GetId(node, id); }
  Dom::XNode GetElementById(const Dom::XNode& document, Core::StringView id) override {
    return m_dataSet->GetElementById(document, id);
  }
  int32_t CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) override {
    return m_dataSet->CompareDocumentOrder(a, b);
  }

private:
  Core::XInterface<Xslt::CDataSet> m_dataSet;
};

} // namespace XsltPrivate
