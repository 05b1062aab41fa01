#include "xslt/stylesheet/Template.h"

#include "xml/tree/QName.h"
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
  m_match = context.CompilePatternAttribute(u"match", nullptr, false);
  ForbidVariables(context, u"match", false);
  m_name = context.GetQNameAttribute(u"name", false, false);
  m_hasPriority = context.GetNumberAttribute(u"priority", m_priority, false);
  Core::String mode;
  if (context.IsForwardsCompatible() && context.GetAttribute(u"mode", mode) && !Dom::IsQName(mode)) {
    // No QName equals this name: the rule is applied in no mode, the
    // default one included.
    m_mode = new CExpandedName(Core::String(), std::move(mode));
  } else {
    m_mode = context.GetQNameAttribute(u"mode", false, false);
  }

  Dom::XNode element = context.GetNode();
  for (Dom::CNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    Core::XInterface<CStaticContext> childContext(new CStaticContext(context, Dom::XNode(child)));
    if (childContext->IsXsltElement() && child->LocalNameView() == u"param") {
      if (!IsContentEmpty(m_content)) childContext->ThrowError(Xslt::CXsltException::MisplacedElement);
      Core::XInterface<CParam> param(new CParam);
      param->Compile(*childContext);
      m_params.Append(param);
    } else {
      CompileChild(m_content, *childContext);
    }
  }
  m_bindsLocally = m_params.GetSize() != 0 || DeclaresVariable(m_content);

  // A mode selects among rules that match.
  if (!m_match && (!m_name || m_mode)) context.ThrowError(Xslt::CXsltException::MissingAttribute, u"match");
}

void CTemplate::CompileRootTemplate(CStaticContext& rootContext, CStylesheet* module) {
  CStylesheetElement::Compile(rootContext);
  m_module = module;
  m_match = CompilePattern(rootContext, u"/");
  Core::XInterface<CElement> element(new CElement);
  element->CompileLiteral(rootContext);
  AppendInstruction(m_content, element);
}


namespace {

// "@*" or "@node()", or "node()", without predicates, from no start.
bool IsStepOf(const CLocationPathPattern& alternative, int32_t axis, bool anyName) {
  const Xpath::CStepExpr* step = PlainStep(alternative);
  if (!step || step->GetAxisCode() != axis) return false;
  int32_t kind = step->GetNodeTest()->GetKind();
  return kind == Xpath::CNodeTest::Node || (anyName && kind == Xpath::CNodeTest::Wildcard);
}

bool SameMode(const CExpandedName* a, const CExpandedName* b) {
  if (!a || !b) return a == b;
  return a->NamespaceUri() == b->NamespaceUri() && a->LocalName() == b->LocalName();
}

} // namespace

const CTemplate::CIdentityParts* CTemplate::GetIdentityParts() const {
  if (m_identity >= 0) return m_identity ? &m_identityParts : nullptr;
  m_identity = 0;
  if (!m_match || m_match->GetCount() != 2 || m_params.GetSize() != 0 || m_content.GetSize() != 1) return nullptr;
  const CLocationPathPattern& first = *m_match->GetAt(0);
  const CLocationPathPattern& second = *m_match->GetAt(1);
  bool attributesAndNodes = (IsStepOf(first, Xpath::CAxis::Attribute, true) && IsStepOf(second, Xpath::CAxis::Child, false)) ||
                            (IsStepOf(second, Xpath::CAxis::Attribute, true) && IsStepOf(first, Xpath::CAxis::Child, false));
  if (!attributesAndNodes) return nullptr;
  auto* copy = dynamic_cast<CCopy*>(m_content[0].Get());
  if (!copy || !copy->GetUsedAttributeSets().empty() || copy->GetContent().GetSize() != 1) return nullptr;
  auto* apply = dynamic_cast<CApplyTemplates*>(copy->GetContent()[0].Get());
  if (!apply || apply->GetSorts().GetSize() != 0 || apply->GetParams().GetSize() != 0 ||
      !SameMode(apply->GetMode(), m_mode.Get()))
    return nullptr;
  const CDirectSelect* select = apply->GetDirectSelect();
  if (!select || !select->SelectsAttributesAndNodes()) return nullptr;
  m_identityParts = {copy, apply};
  m_identity = 1;
  return &m_identityParts;
}

} // namespace XsltPrivate
