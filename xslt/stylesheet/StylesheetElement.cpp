/*
 * Records, for every compiled stylesheet piece, its node's name, identity and namespace settings,
 * and turns an element's children into a content list. Each child gets a fresh static context
 * built from the parent's. Text and CDATA become literal text instructions, elements go to the
 * instruction factory, and other node kinds are dropped. CompileLeadingAndContent does the same
 * walk, but it hands children named xsl:<leading> to a callback, and they are allowed only while
 * no content item has been compiled yet.
 */
#include "xslt/stylesheet/StylesheetElement.h"

#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/Instruction.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"

namespace XsltPrivate {

void AppendInstruction(CContentList& content, const Core::XInterface<CInstruction>& instruction) {
  content.Append(instruction);
}

CStylesheetElement::CStylesheetElement() = default;
CStylesheetElement::~CStylesheetElement() = default;

// Only the node's identity is kept, not the node. The namespace map and the two namespace lists
// are taken from the context as they stand at this element.
void CStylesheetElement::Compile(CStaticContext& context) {
  Dom::XNode node = context.GetNode();
  m_nodeName = node->GetNodeName();
  m_nodeId = node->GetIdentity();
  m_namespaceMap = context.GetNamespaceMap();
  m_extensionNamespaces = context.GetExtensionNamespaces();
  m_excludedNamespaces = context.GetExcludedNamespaces();
}

void CStylesheetElement::CompileContent(CContentList& content, CStaticContext& context) {
  // The binding scope is held for the whole walk, so the bindings that the children declare belong
  // to it and end when CompileContent returns.
  CStaticContext::CBindingScope scope(context);
  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    CompileChild(content, *childContext);
  }
}

// Opens no binding scope of its own. CForEach::Compile opens one before it calls this.
void CStylesheetElement::CompileLeadingAndContent(CContentList& content, CStaticContext& context,
                                                  Core::StringView leading,
                                                  const std::function<void(CStaticContext&)>& compileLeading) {
  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    if (childContext->IsXsltElement() && child->LocalNameView() == leading) {
      // Content only grows, so this check enforces order. Three xsl:param children followed by
      // text compile fine, but an xsl:param after any compiled item throws MisplacedElement.
      if (!IsContentEmpty(content)) childContext->ThrowError(Xslt::CXsltException::MisplacedElement);
      compileLeading(*childContext);
    } else {
      CompileChild(content, *childContext);
    }
  }
}

void CStylesheetElement::CompileChild(CContentList& content, CStaticContext& childContext) {
  Dom::XNode node = childContext.GetNode();
  switch (node->GetNodeType()) {
    case Dom::TEXT_NODE:
    case Dom::CDATA_SECTION_NODE: {
      Core::XInterface<CText> text(new CText);
      text->CompileLiteral(childContext);
      AppendInstruction(content, text);
      break;
    }
    case Dom::ELEMENT_NODE: {
      // The factory may return null. Such a child adds no item, so it does not count as content in
      // CompileLeadingAndContent's order check.
      Core::XInterface<CInstruction> instruction = childContext.GetInstructionFactory()->Create(childContext);
      if (instruction) AppendInstruction(content, instruction);
      break;
    }
    // Comments, processing instructions and other node kinds add nothing to the content.
    default:
      break;
  }
}

} // namespace XsltPrivate
