#include "xslt/stylesheet/Key.h"

#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/StaticContext.h"

namespace XsltPrivate {

void CKey::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_name = context.GetQNameAttribute(u"name", false, true);
  m_match = CompilePatternAttribute(context, u"match", nullptr, true);
  m_use = CompileExpressionAttribute(context, u"use", nullptr, true);
  ForbidVariables(context, u"match", true);
  ForbidVariables(context, u"use", true);
}

} // namespace XsltPrivate
