#pragma once
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "xml/tree/Dom.h"

namespace XsltPrivate {

// What an xsl:number remembers from its last execution in one document, so
// that numbering the nodes of a document in document order walks each part
// of the document once in total: the last node counted at level any with its
// count, and per depth the last node whose siblings were counted.
class CNumberCounts {
public:
  struct CSiblings {
    const Dom::CNode* parent = nullptr;
    const Dom::CNode* child = nullptr;
    int64_t count = 0;
  };

  // Forgets everything unless the counts were made in this document and,
  // for the default count pattern, for nodes of this type and name.
  void Prepare(const Dom::XNode& document, int32_t nodeType, Core::StringView namespaceUri,
               Core::StringView localName) {
    if (document == m_document && nodeType == m_nodeType && namespaceUri == m_namespaceUri &&
        localName == m_localName)
      return;
    // The document handle keeps the remembered nodes alive.
    m_document = document;
    m_nodeType = nodeType;
    m_namespaceUri.assign(namespaceUri);
    m_localName.assign(localName);
    anyNode = nullptr;
    anyCount = 0;
    siblings.clear();
  }

  const Dom::CNode* anyNode = nullptr;
  int64_t anyCount = 0;
  // Indexed by the depth of the child.
  std::vector<CSiblings> siblings;

private:
  Dom::XNode m_document;
  int32_t m_nodeType = -1;
  Core::String m_namespaceUri;
  Core::String m_localName;
};

} // namespace XsltPrivate
