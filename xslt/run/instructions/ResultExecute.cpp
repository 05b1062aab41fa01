#include "core/StringHelpers.h"
#include "xml/tree/QName.h"
#include "xslt/base/OutputException.h"
#include "xslt/base/XsltException.h"
#include "xslt/run/context/AttributeSetTable.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/ContextReporter.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/instructions/Execute.h"
#include "xslt/run/instructions/ResultNames.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/run/output/ResultTreeFragment.h"
#include "xslt/run/output/StringOutputHandler.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"

namespace XsltPrivate {

using Xslt::CXsltException;

namespace {

constexpr Core::StringView kXmlnsNamespace = u"http://www.w3.org/2000/xmlns/";

// The namespace a literal result element or attribute stands for in the
// result: the alias of its stylesheet namespace, if it has one.
void ApplyAlias(CContext& context, Core::String& namespaceUri) {
  Core::String alias;
  if (context.GetTopLevelContext()->GetPlan().GetNamespaceAliases().Lookup(namespaceUri, alias, false))
    namespaceUri = std::move(alias);
}

// The content of an element that could not be made goes where the element
// would have gone, without the attributes and namespace nodes meant for it.
void WriteContentOnly(const CContentList& content, CContext& context) {
  Core::XInterface<CResultTreeFragmentValue> fragment = context.EvaluateToResultTreeFragment(content);
  COutputElementStack* output = context.GetOutputElementStack();
  CContextReporter reporter(context);
  COutputElementStack::CReporterScope reporterScope(*output, &reporter);
  Core::String message;
  try {
    fragment->GetRecording().ReplayContent(*output);
    return;
  } catch (const COutputException& error) {
    message = error.GetMessage();
  }
  context.ThrowError(CXsltException::OutputError, message);
}

} // namespace

void CText::Execute(CContext& context) { context.Characters(m_text, m_disableOutputEscaping); }

void CValueOf::Execute(CContext& context) {
  if (m_read != Evaluated) {
    if (Dom::XNode node = context.GetCurrentNode()) {
      // An element's or the root's text is gathered; any other node holds its own.
      Core::String scratch;
      Core::StringView text;
      const int32_t type = node->GetNodeType();
      if (type == Dom::ELEMENT_NODE || type == Dom::DOCUMENT_NODE) {
        node->AppendStringValue(scratch);
        text = scratch;
      } else {
        text = node->ValueView();
      }
      Core::String normalized;
      if (m_read == NormalizedStringValue) text = Core::NormalizeSpace(text, normalized);
      if (!text.empty()) context.Characters(text, m_disableOutputEscaping);
      return;
    }
  }
  context.OutputSelectedText(m_select.Get(), m_disableOutputEscaping);
}

void CElement::Execute(CContext& context) {
  if (context.IsTextOnly()) {
    context.ReportError(CXsltException::MisplacedElementNode);
    return;
  }
  Core::String qualifiedName = EvaluateText(context, m_nameAvt.Get());
  if (!m_literal && !Dom::IsQName(qualifiedName)) {
    context.ReportError(CXsltException::InvalidElementName, qualifiedName);
    WriteContentOnly(m_content, context);
    return;
  }
  // A given namespace makes the prefix a mere hint: it need not be declared.
  Core::String namespaceUri, localName;
  if (m_namespaceAvt) {
    namespaceUri = context.EvaluateAvt(m_namespaceAvt.Get());
  } else {
    context.ResolveQName(qualifiedName, namespaceUri, localName, true);
    if (m_literal) ApplyAlias(context, namespaceUri);
  }
  // That namespace holds only namespace declarations: no prefix may be bound
  // to it, so no element of the result can be in it.
  if (namespaceUri == kXmlnsNamespace) {
    context.ReportError(CXsltException::InvalidElementName, qualifiedName);
    WriteContentOnly(m_content, context);
    return;
  }
  context.StartElement(qualifiedName, namespaceUri);
  // A literal result element copies the stylesheet's namespace nodes;
  // xsl:element makes only the one its name needs, which the output adds.
  if (m_literal) WriteNamespaces(context);
  if (!m_usedAttributeSets.empty()) UseAttributeSets(context, m_usedAttributeSets);
  ExecuteInstructions(m_content, context);
  context.EndElement();
}

void CElement::WriteNamespaces(CContext& context) const {
  for (const CResultNamespace& item : context.GetTopLevelContext()->GetPlan().GetResultNamespaces(*this)) {
    context.StartNamespace(item.prefix);
    context.Characters(item.namespaceUri);
    context.EndNamespace();
  }
}

void CAttribute::Execute(CContext& context) {
  if (context.IsTextOnly()) {
    context.ReportError(CXsltException::MisplacedAttributeNode);
    return;
  }
  context.SetTextOnly();
  Core::String qualifiedName, namespaceUri;
  if (!EvaluateName(context, qualifiedName, namespaceUri)) return;
  context.StartAttribute(qualifiedName, namespaceUri);
  WriteValue(context);
  context.EndAttribute();
}

bool CAttribute::EvaluateName(CContext& context, Core::String& qualifiedName, Core::String& namespaceUri) const {
  qualifiedName = EvaluateText(context, m_nameAvt.Get());
  // Literal attributes were named by the stylesheet's parser.
  bool literal = m_valueAvt.Get() != nullptr;
  if (qualifiedName == u"xmlns" || (!literal && !Dom::IsQName(qualifiedName))) {
    context.ReportError(CXsltException::InvalidAttributeName, qualifiedName);
    return false;
  }
  if (m_namespaceAvt) {
    namespaceUri = context.EvaluateAvt(m_namespaceAvt.Get());
  } else {
    Core::String localName;
    context.ResolveQName(qualifiedName, namespaceUri, localName, false);
    if (literal && !namespaceUri.empty()) ApplyAlias(context, namespaceUri);
  }
  // That namespace holds only namespace declarations: an attribute in it
  // would make the result unreadable with namespaces.
  if (namespaceUri == kXmlnsNamespace) {
    context.ReportError(CXsltException::InvalidAttributeName, qualifiedName);
    return false;
  }
  return true;
}

void CAttribute::WriteValue(CContext& context) const {
  if (m_valueAvt) {
    context.Characters(EvaluateText(context, m_valueAvt.Get()));
    return;
  }
  context.SetTextOnly();
  ExecuteInstructions(m_content, context);
}

void CComment::Execute(CContext& context) {
  if (context.IsTextOnly()) {
    context.ReportError(CXsltException::MisplacedCommentNode);
    return;
  }
  context.SetTextOnly();
  context.StartComment();
  ExecuteInstructions(m_content, context);
  context.EndComment();
}

void CProcessingInstruction::Execute(CContext& context) {
  if (context.IsTextOnly()) {
    context.ReportError(CXsltException::MisplacedProcessingInstructionNode);
    return;
  }
  context.SetTextOnly();
  Core::String target = EvaluateText(context, m_nameAvt.Get());
  if (!IsProcessingInstructionTarget(target)) {
    context.ReportError(CXsltException::InvalidProcessingInstructionTarget, target);
    return;
  }
  Core::XInterface<CStringOutputHandler> text(new CStringOutputHandler);
  Core::XInterface<COutputElementStack> output(
      new COutputElementStack(text.Get(), COutputElementStack::EContent::kTextOnly));
  Core::XInterface<CContext> capture(new CContext(context, output.Get()));
  capture->StartDocument();
  ExecuteInstructions(m_content, *capture);
  capture->EndDocument();
  capture->EndScope();
  context.ProcessingInstruction(target, text->GetText());
}

} // namespace XsltPrivate
