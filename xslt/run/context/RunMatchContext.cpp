/*
 * Pattern matching's view of one run-time context. Most questions go straight to the context or to
 * its run's top-level context, whose pattern cache, sibling positions and data set outlive any one
 * match. Only the current node's name hash and the XPath context are kept, and they are kept for
 * the life of this object.
 */
#include "xslt/run/context/RunMatchContext.h"

#include "xml/tree/Names.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/data/DataSet.h"

namespace XsltPrivate {

CRunMatchContext::CRunMatchContext(CContext& context) : m_context(&context) {}

int32_t CRunMatchContext::GetNameHash() {
  // The hash is worked out once, from the node current at the first request. A missing node or a
  // non-element node gives -1.
  if (m_nameHash == -2) {
    Dom::XNode node = m_context->GetCurrentNode();
    m_nameHash = node && node->GetNodeType() == Dom::ELEMENT_NODE ? int32_t(node->Name()->localHash) : -1;
  }
  return m_nameHash;
}

CRunMatchContext::~CRunMatchContext() = default;

Xpath::CContext* CRunMatchContext::GetXpathContext() {
  // Taken on first use and held here, so every predicate of the match reuses the same XPath
  // context.
  if (!m_xpathContext) m_xpathContext = m_context->GetXpathContext();
  return m_xpathContext.Get();
}

Xpath::CEvaluationCache* CRunMatchContext::GetPatternCache() {
  return m_context->GetTopLevelContext()->GetPatternCache();
}

CSiblingPositions* CRunMatchContext::GetSiblingPositions() {
  return m_context->GetTopLevelContext()->GetSiblingPositions();
}

Dom::XNode CRunMatchContext::GetCurrentNode() { return m_context->GetCurrentNode(); }

bool CRunMatchContext::GetNamespaceUri(Core::StringView prefix, Core::String& namespaceUri) {
  CNamespaceMap* namespaces = m_context->GetNamespaceDeclarations();
  // A context with no namespace declarations resolves no prefix, so the answer is false.
  return namespaces && namespaces->GetNamespaceUri(prefix, namespaceUri);
}

bool CRunMatchContext::HasId(const Dom::XNode& node, Core::StringView id) {
  return m_context->GetTopLevelContext()->GetDataSet()->HasId(node, id);
}

bool CRunMatchContext::IsInKey(const Dom::XNode& node, Core::StringView keyNamespaceUri,
                               Core::StringView keyLocalName, Core::StringView value) {
  return m_context->GetTopLevelContext()->GetDataSet()->IsInKey(node, keyNamespaceUri, keyLocalName, value);
}

} // namespace XsltPrivate
