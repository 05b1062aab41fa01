#include "xslt/run/data/IdIndex.h"

namespace XsltPrivate {

CIdIndex::CIdIndex(const Dom::XNode& document, Xslt::CIdHandler* ids) : m_document(document), m_ids(ids) {}

CIdIndex::~CIdIndex() = default;

// The walk adds elements in document order, so each ID's first element
// comes first whatever the number of duplicates.
void CIdIndex::Build() {
  m_table = new CKeyTable(m_document);
  if (!m_document || !m_ids) return;
  const Dom::CNode* root = m_document.Get();
  Core::String id;
  Dom::CNode* node = root->FirstChild();
  for (; node; node = Dom::NextInDocumentOrder(node, root)) {
    if (node->GetNodeType() == Dom::ELEMENT_NODE && m_ids->GetId(node, id)) {
      m_table->StartNode(node);
      m_table->AddValue(id);
    }
  }
  m_table->Finish();
}

CKeyTable& CIdIndex::GetTable() {
  if (!m_table) Build();
  return *m_table;
}

Dom::CNode* CIdIndex::Find(Core::StringView id) {
  CKeyNodes nodes = GetTable().Find(id);
  return nodes.empty() ? nullptr : nodes.nodes[0];
}

} // namespace XsltPrivate
