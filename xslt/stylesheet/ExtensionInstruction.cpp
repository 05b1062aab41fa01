/*
 * Compiles an element from an extension namespace. Compile hands the package a temporary extension
 * static context and detaches that context on every exit, so the package cannot reach compile
 * state afterwards. While the package is compiling, it calls back through that context into
 * CompileContent. CompileContent matches each element, text or CDATA child to an item of the
 * content type, records the child with that item's block, and finally checks that every required
 * item was seen.
 */
#include "xslt/stylesheet/ExtensionInstruction.h"

#include "xslt/stylesheet/ExtensionStaticContext.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

CExtensionInstruction::CExtensionInstruction() : CInstruction(EInstructionKind::Extension) {}
CExtensionInstruction::~CExtensionInstruction() = default;

void CExtensionInstruction::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  Core::XInterface<CPrivateExtensionStaticContext> extensionContext(
      new CPrivateExtensionStaticContext(&context, this));
  Core::String message;
  try {
    m_element = context.GetExtensionHandler()->CreateInstruction(extensionContext.Get());
    // Detaching before the return leaves the package holding a context that only throws.
    extensionContext->Detach();
    return;
  } catch (const Xslt::CXsltException&) {
    extensionContext->Detach();
    throw;
  } catch (const Core::IException& e) {
    message = e.GetMessage();
  }
  extensionContext->Detach();
  context.ReportExtensionError(message);
  context.ThrowError(Xslt::CXsltException::ExtensionStaticError);
}

void CExtensionInstruction::CompileContent(CStaticContext& context, Xslt::CExtensionContentType* contentType) {
  Dom::XNode element = context.GetNode();
  if (!contentType) {
    // With no content type, the element must have no content.
    context.RequireEmptyContent();
    return;
  }
  // One counter per content-type item, used for the single, order and required checks.
  std::vector<int32_t> counts(static_cast<size_t>(contentType->GetCount()), 0);
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    int32_t type = child->GetNodeType();
    // Comments, processing instructions and other node types are skipped without any check.
    if (type != Dom::TEXT_NODE && type != Dom::CDATA_SECTION_NODE && type != Dom::ELEMENT_NODE) continue;
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    // A package decides how its blocks run: a binding directly inside one
    // is taken to reach no sibling.
    CStaticContext::CBindingScope scope(context);
    Core::XInterface<CInstruction> instruction;
    int32_t item;
    if (type == Dom::ELEMENT_NODE) {
      instruction = context.GetInstructionFactory()->Create(*childContext);
      if (!instruction) continue;  // xsl:fallback of an implemented element never runs
      item = contentType->FindType(child->NamespaceUriView(), child->LocalNameView());
      // An element that the content type does not list is InvalidElement.
      if (item < 0) childContext->ThrowError(Xslt::CXsltException::InvalidElement);
    } else {
      // Text and CDATA can only fill the wildcard item; a negative index means no text is allowed.
      item = contentType->GetWildcardIndex();
      if (item < 0) childContext->ThrowError(Xslt::CXsltException::InvalidPcdata);
      Core::XInterface<CText> text(new CText);
      text->CompileLiteral(*childContext);
      instruction = text;
    }
    CountChild(*childContext, *contentType, item, counts, instruction);
  }
  CheckRequiredChildren(context, *contentType, counts);
}

void CExtensionInstruction::CountChild(CStaticContext& childContext, const Xslt::CExtensionContentType& contentType,
                                       int32_t item, std::vector<int32_t>& counts,
                                       const Core::XInterface<CInstruction>& instruction) {
  // An item marked single may appear only once; a second occurrence is MisplacedElement.
  if (contentType.IsSingle(item) && counts[static_cast<size_t>(item)] > 0)
    childContext.ThrowError(Xslt::CXsltException::MisplacedElement);
  // In an ordered type, an item may not follow any later item of a different block. For example,
  // with item 0 in block 0 and item 1 in block 1, an item-0 child after an item-1 child is
  // rejected. Items that share a block may interleave.
  if (contentType.IsOrdered()) {
    for (int32_t later = item + 1; later < contentType.GetCount(); ++later) {
      if (counts[static_cast<size_t>(later)] > 0 && contentType.GetBlock(later) != contentType.GetBlock(item))
        childContext.ThrowError(Xslt::CXsltException::MisplacedElement);
    }
  }
  ++counts[static_cast<size_t>(item)];
  // The entry records the item's block, which ExecuteContent later selects by.
  m_content.push_back({contentType.GetBlock(item), instruction});
}

void CExtensionInstruction::CheckRequiredChildren(CStaticContext& context,
                                                  const Xslt::CExtensionContentType& contentType,
                                                  const std::vector<int32_t>& counts) {
  for (int32_t i = 0; i < contentType.GetCount(); ++i) {
    // A required item that never occurred is MissingElement, reported with that item's namespace
    // URI and local name.
    if (contentType.IsRequired(i) && counts[static_cast<size_t>(i)] == 0)
      context.ThrowError(Xslt::CXsltException::MissingElement, contentType.GetNamespaceUri(i),
                         contentType.GetLocalName(i));
  }
}

} // namespace XsltPrivate
