/*
 * Takes an element's ID from the attribute with the configured name, finds an element by ID with a
 * preorder tree walk, and counts each document-order comparison.
 */
#include "support/TestDataSet.h"

namespace TestSupport {

const Dom::CNode* CTestDataSet::IdAttribute(const Dom::CNode* node) const {
  if (node->GetNodeType() != Dom::ELEMENT_NODE) return nullptr;
  for (int32_t i = 0, n = node->AttributeCount(); i < n; ++i) {
    // When names repeat, the first matching attribute is the one used.
    if (node->AttributeAt(i)->NodeNameView() == m_idAttribute) return node->AttributeAt(i);
  }
  return nullptr;
}

bool CTestDataSet::GetId(const Dom::XNode& node, Core::String& id) {
  const Dom::CNode* attribute = node ? IdAttribute(node.Get()) : nullptr;
  if (attribute) id.assign(attribute->ValueView());
  return attribute != nullptr;
}

Dom::XNode CTestDataSet::GetElementById(const Dom::XNode& document, Core::StringView id) {
  const Dom::CNode* root = document.Get();
  // This iterative preorder walk starts at the document's first child, so the first match in
  // document order is returned.
  for (Dom::CNode* n = root ? root->FirstChild() : nullptr; n;) {
    const Dom::CNode* attribute = IdAttribute(n);
    if (attribute && attribute->ValueView() == id) return n;
    if (Dom::CNode* child = n->FirstChild()) {
      n = child;
      continue;
    }
    while (n != root && !n->NextSibling()) n = n->Parent();
    n = n != root ? n->NextSibling() : nullptr;
  }
  return nullptr;
}

int32_t CTestDataSet::CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) {
  // The running total can be read with GetComparisonCount.
  ++m_comparisons;
  return Dom::CompareDocumentOrder(a.Get(), b.Get());
}

} // namespace TestSupport
