#include "xslt/stylesheet/Variable.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

void CBindingDefinition::Compile(CStaticContext& context) {
  name = context.GetQNameAttribute(u"name", false, true);
  select = context.CompileExpressionAttribute(u"select", nullptr, false);
  CStylesheetElement::CompileContent(content, context);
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

} // namespace XsltPrivate
