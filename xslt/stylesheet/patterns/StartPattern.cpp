/*
 * Implements the start patterns, which are asked about the node the steps have climbed to. The
 * root start checks only the node type. The id and key starts defer to the match context's
 * lookups. The id literal is split into tokens once, at construction. A key's prefix is bound
 * either once through SetNamespaceUri or at each match from the match context.
 */
#include "xslt/stylesheet/patterns/StartPattern.h"

#include "xml/tree/QName.h"
#include "xslt/base/PatternException.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/patterns/MatchContext.h"

namespace XsltPrivate {

bool CRootStartPattern::Match(CMatchContext&, const Dom::CNode* node) const {
  // The steps climbed from the node being matched, so node is one of its
  // ancestors-or-self: it is that tree's root when it is a root node.
  int32_t type = node->GetNodeType();
  return type == Dom::DOCUMENT_NODE || type == Dom::DOCUMENT_FRAGMENT_NODE;
}

// An empty or all-whitespace literal leaves no IDs, so Match always returns false.
CIdStartPattern::CIdStartPattern(Core::StringView ids) { SplitTokens(ids, m_ids); }

bool CIdStartPattern::Match(CMatchContext& context, const Dom::CNode* node) const {
  // Only elements can carry an ID here.
  if (node->GetNodeType() != Dom::ELEMENT_NODE) return false;
  Dom::XNode element(const_cast<Dom::CNode*>(node));
  for (const Core::String& wanted : m_ids)
    if (context.HasId(element, wanted)) return true;
  return false;
}

CKeyStartPattern::CKeyStartPattern(Core::StringView name, Core::String value)
    : m_value(std::move(value)), m_resolved(false) {
  Dom::CQNameParts parts = Dom::SplitQName(name);
  m_prefix.assign(parts.prefix);
  m_localName.assign(parts.localName);
  // An unprefixed name such as "k" counts as resolved with an empty URI. A name such as "p:k"
  // waits for SetNamespaceUri or a lookup at match time.
  m_resolved = m_prefix.empty();
}

void CKeyStartPattern::SetNamespaceUri(Core::String namespaceUri) {
  m_namespaceUri = std::move(namespaceUri);
  m_resolved = true;
}

bool CKeyStartPattern::Match(CMatchContext& context, const Dom::CNode* node) const {
  Core::String resolved;
  const Core::String* namespaceUri = &m_namespaceUri;
  if (!m_resolved) {
    // The lookup is repeated at each match, and an undeclared prefix throws with the prefix named.
    if (!context.GetNamespaceUri(m_prefix, resolved)) {
      throw CPatternException(CPatternException::InvalidPrefix, m_prefix);
    }
    namespaceUri = &resolved;
  }
  return context.IsInKey(Dom::XNode(const_cast<Dom::CNode*>(node)), *namespaceUri, m_localName, m_value);
}

} // namespace XsltPrivate
