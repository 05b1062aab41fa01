/*
 * Compiles xsl:template elements and the implicit "/" rule of a simplified stylesheet, and records
 * the module that declared each one.
 */
#include "xslt/stylesheet/Template.h"

#include "xpath/Axis.h"
#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/patterns/PlainStep.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

void CTemplate::Compile(CStaticContext& context, CStylesheet* module) {
  CStylesheetElement::Compile(context);
  m_module = module;
  m_match = CompilePatternAttribute(context, u"match", nullptr, false);
  ForbidVariables(context, u"match", false);
  m_name = context.GetQNameAttribute(u"name", false, false);
  m_hasPriority = context.GetNumberAttribute(u"priority", m_priority, false);
  // In forwards-compatible mode a mode that is no QName is ignored: the rule
  // is in the default mode.
  m_mode = context.GetQNameAttribute(u"mode", false, false);

  CompileLeadingAndContent(m_content, context, u"param", [&](CStaticContext& paramContext) {
    Core::XInterface<CParam> param(new CParam);
    param->Compile(paramContext);
    m_params.Append(param);
  });
  // A template needs its own context if it has any parameter or an xsl:variable among its own
  // content items. For example, one xsl:param makes this true.
  SetBindsInItsContext(m_params.GetSize() != 0 || DeclaresVariable(m_content));

  // A mode selects among rules that match.
  if (!m_match && (!m_name || m_mode)) context.ThrowError(Xslt::CXsltException::MissingAttribute, u"match");
}

// The root literal result element is compiled as the only content item. There is no name, mode,
// priority or parameter, and BindsInItsContext keeps the base default.
void CTemplate::CompileRootTemplate(CStaticContext& rootContext, CStylesheet* module) {
  CStylesheetElement::Compile(rootContext);
  m_module = module;
  m_match = CompilePattern(rootContext, u"/");
  Core::XInterface<CElement> element(new CElement);
  element->CompileLiteral(rootContext);
  AppendInstruction(m_content, element);
}


} // namespace XsltPrivate
