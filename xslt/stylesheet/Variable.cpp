/*
 * Compiles the definition shared by parameters and variables. Each name is declared in the static
 * context only after its select and content are compiled.
 */
#include "xslt/stylesheet/Variable.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/CompiledExpression.h"

namespace XsltPrivate {

void CBindingDefinition::Compile(CStaticContext& context) {
  name = context.GetQNameAttribute(u"name", false, true);
  select = CompileExpressionAttribute(context, u"select", nullptr, false);
  CStylesheetElement::CompileContent(content, context);
  // Select together with content is an error. Children that compile to no item do not count as
  // content.
  if (select && !IsContentEmpty(content)) context.ThrowError(Xslt::CXsltException::ContentMustBeEmpty);
}

void CParam::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_definition.Compile(context);
  context.DeclareLocalBinding(m_definition.name.Get());
}

void CVariable::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_definition.Compile(context);
  context.DeclareLocalBinding(m_definition.name.Get());
}

// Only the list's own items are checked. An xsl:variable nested inside an xsl:if leaves this false
// for the outer list.
bool DeclaresVariable(const CContentList& content) {
  for (int32_t i = 0, n = content.GetSize(); i < n; ++i)
    if (content[i]->GetKind() == EInstructionKind::Variable) return true;
  return false;
}

} // namespace XsltPrivate
