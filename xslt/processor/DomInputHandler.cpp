/*
 * Replays a node and its subtree to a document handler in document order, using an explicit loop
 * rather than recursion. Two lambdas decide, by node type, what is sent when a node is entered and
 * when it is left. SendNamespaceDeclarations emits only the bindings that differ from the
 * enclosing element's scope, and SendText sends text through Characters calls. Parse does nothing
 * until both a node and a document handler are set.
 */
#include "xslt/processor/DomInputHandler.h"

#include "core/StringHelpers.h"
#include "xml/tree/NamespaceScope.h"

namespace XsltPrivate {

namespace {

// Each piece ForEachPiece yields becomes its own Characters call, so one value may reach the
// handler in several calls.
void SendText(Sxp::IDocumentHandler& handler, Core::StringView text) {
  Core::ForEachPiece(text, [&](const char16_t* units, int32_t count) { handler.Characters(units, count); });
}

// The declarations that make the element's namespaces what they are: those
// the enclosing element (none for the first element replayed) does not
// already have.
void SendNamespaceDeclarations(Sxp::IDocumentHandler& handler, const Dom::CNode* element,
                               const Dom::CNode* enclosing) {
  const Dom::CNamespaceScope* scope = element->NamespaceScope();
  const Dom::CNamespaceScope* outer = enclosing ? enclosing->NamespaceScope() : nullptr;
  // A missing scope, or the very same scope object the enclosing element uses, sends no
  // declarations.
  if (!scope || scope == outer) return;
  for (int32_t i = 0; i < scope->GetCount(); ++i) {
    const Dom::CNamespaceNode* ns = scope->GetItem(i);
    Core::StringView prefix(ns->prefix, ns->prefixLength);
    Core::StringView uri(ns->namespaceUri, ns->uriLength);
    if (prefix == u"xml") continue;
    if (outer) {
      const Dom::CNamespaceNode* same = outer->Find(prefix);
      // A prefix that the enclosing scope already binds to the same URI is skipped. So is an empty
      // prefix with an empty URI that the enclosing scope does not bind: for example, xmlns=""
      // under an element with no default namespace sends nothing.
      if (same && Core::StringView(same->namespaceUri, same->uriLength) == uri) continue;
      if (!same && prefix.empty() && uri.empty()) continue;
    } else if (prefix.empty() && uri.empty()) {
      continue;
    }
    // Example: prefix a becomes the attribute xmlns:a and the empty prefix becomes xmlns; the URI
    // is sent as the attribute's character data.
    Core::String name = prefix.empty() ? Core::String(u"xmlns") : u"xmlns:" + Core::String(prefix);
    handler.StartAttribute(name);
    SendText(handler, uri);
    handler.EndAttribute();
  }
}

// Only these three kinds have their children walked.
bool IsContainer(int32_t type) {
  return type == Dom::ELEMENT_NODE || type == Dom::DOCUMENT_NODE || type == Dom::DOCUMENT_FRAGMENT_NODE;
}

} // namespace

CDomInputHandler::CDomInputHandler() = default;

CDomInputHandler::~CDomInputHandler() = default;

// Walks the tree without recursion: documents may be nested deeper than the
// stack allows.
void CDomInputHandler::Parse() {
  if (!m_node || !m_documentHandler) return;
  Sxp::IDocumentHandler& handler = *m_documentHandler;
  const Dom::CNode* root = m_node.Get();

  auto open = [&](const Dom::CNode* node) {
    switch (node->GetNodeType()) {
      case Dom::ELEMENT_NODE: {
        handler.StartElement(node->NodeNameView());
        // The root gets no enclosing element even if it has a parent, so a replayed subtree sends
        // every binding in its scope. A parent that is a document or fragment does not count as
        // enclosing either.
        const Dom::CNode* parent = node == root ? nullptr : node->Parent();
        SendNamespaceDeclarations(handler, node,
                                  parent && parent->GetNodeType() == Dom::ELEMENT_NODE ? parent : nullptr);
        for (int32_t i = 0; i < node->AttributeCount(); ++i) {
          const Dom::CNode* attribute = node->AttributeAt(i);
          handler.StartAttribute(attribute->NodeNameView());
          SendText(handler, attribute->ValueView());
          handler.EndAttribute();
        }
        break;
      }
      case Dom::TEXT_NODE:
      case Dom::CDATA_SECTION_NODE:
        SendText(handler, node->ValueView());
        break;
      case Dom::ENTITY_REFERENCE_NODE:
        handler.SkippedEntity(node->GetNodeName());
        break;
      case Dom::PROCESSING_INSTRUCTION_NODE:
        handler.ProcessingInstruction(node->NodeNameView(), node->ValueView());
        break;
      case Dom::COMMENT_NODE:
        handler.StartComment();
        SendText(handler, node->ValueView());
        handler.EndComment();
        break;
      case Dom::DOCUMENT_FRAGMENT_NODE:
        break;
      default:
        handler.StartDocument();
        break;
    }
  };
  auto close = [&](const Dom::CNode* node) {
    switch (node->GetNodeType()) {
      case Dom::ELEMENT_NODE:
        handler.EndElement();
        break;
      case Dom::TEXT_NODE:
      case Dom::CDATA_SECTION_NODE:
      case Dom::ENTITY_REFERENCE_NODE:
      case Dom::PROCESSING_INSTRUCTION_NODE:
      case Dom::COMMENT_NODE:
      case Dom::DOCUMENT_FRAGMENT_NODE:
        break;
      default:
        handler.EndDocument();
        break;
    }
  };

  const Dom::CNode* node = root;
  open(node);
  while (true) {
    const Dom::CNode* child = IsContainer(node->GetNodeType()) ? node->FirstChild() : nullptr;
    if (child) {
      node = child;
      open(node);
      continue;
    }
    // Close the node, then every ancestor whose last child it was.
    while (true) {
      close(node);
      // Stopping at the root keeps the walk inside the subtree, even when the root has siblings or
      // a parent.
      if (node == root) return;
      if (const Dom::CNode* next = node->NextSibling()) {
        node = next;
        open(node);
        break;
      }
      // With no next sibling, the walk climbs to the parent; this loop's next pass closes it,
      // since its last child is done.
      node = node->Parent();
    }
  }
}

} // namespace XsltPrivate
