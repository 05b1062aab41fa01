/*
 * Compiles xsl:key and decides whether the key is plain. A plain key has a match made of single
 * steps without predicates, starting nowhere or at the root, and a use made of child, attribute or
 * self steps with prefix-free node tests, possibly joined by union. For a plain key, ReadPlainUse
 * collects the use values by walking the node directly and testing each candidate with the node
 * test alone, without evaluating the expression.
 */
#include "xslt/stylesheet/Key.h"

#include "xpath/Axis.h"
#include "xpath/Shape.h"
#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/StaticContext.h"

namespace XsltPrivate {

namespace {

// A step by node test alone along the child, attribute or self axis, or a
// union of such steps, without prefixes.
bool IsPlainUse(const Xpath::CExpr* use) {
  // A union is plain only when every operand is, and an empty union is not.
  if (const auto* operands = Xpath::UnionOperands(use)) {
    for (const Core::XInterface<Xpath::CExpr>& operand : *operands)
      if (!IsPlainUse(operand.Get())) return false;
    return !operands->empty();
  }
  const Xpath::CStepExpr* step = Xpath::PlainStep(use);
  // A prefixed node test needs a namespace binding, so such a use is not plain.
  if (!step || Xpath::NodeTestPrefix(step->GetNodeTest().Get())) return false;
  int32_t axis = step->GetAxisCode();
  return axis == Xpath::CAxis::Child || axis == Xpath::CAxis::Attribute || axis == Xpath::CAxis::Self;
}

// Assumes the expression passed IsPlainUse: the step of a non-union is dereferenced without a
// check.
void ReadStep(const Xpath::CExpr* use, const Dom::CNode* node, std::vector<Core::String>& values) {
  if (const auto* operands = Xpath::UnionOperands(use)) {
    // Operands append in turn, so for "a | @b" the values of the child elements a come first, then
    // that of the attribute b.
    for (const Core::XInterface<Xpath::CExpr>& operand : *operands) ReadStep(operand.Get(), node, values);
    return;
  }
  const Xpath::CStepExpr* step = Xpath::PlainStep(use);
  // Tests without a prefix read nothing of a context.
  const Xpath::CNodeTest* test = step->GetNodeTest().Get();
  switch (step->GetAxisCode()) {
  case Xpath::CAxis::Child:
    for (const Dom::CNode* child = node->FirstChild(); child; child = child->NextSibling())
      if (test->Match(nullptr, child)) values.push_back(child->GetStringValue());
    break;
  case Xpath::CAxis::Attribute:
    // Only an element has attributes to scan; any other node yields nothing on this axis.
    for (int32_t i = 0, n = node->GetNodeType() == Dom::ELEMENT_NODE ? node->AttributeCount() : 0; i < n; ++i) {
      const Dom::CNode* attribute = node->AttributeAt(i);
      if (test->Match(nullptr, attribute)) values.push_back(attribute->GetStringValue());
    }
    break;
  // The self axis, the only other axis IsPlainUse admits.
  default:
    if (test->Match(nullptr, node)) values.push_back(node->GetStringValue());
    break;
  }
}

} // namespace

void CKey::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_name = context.GetQNameAttribute(u"name", false, true);
  m_match = CompilePatternAttribute(context, u"match", nullptr, true);
  m_use = CompileExpressionAttribute(context, u"use", nullptr, true);
  ForbidVariables(context, u"match", true);
  ForbidVariables(context, u"use", true);
  // Without a compiled match the key is not plain.
  m_plain = m_match && IsPlainUse(m_use.Get());
  // Stops at the first alternative that fails. Each alternative must have no start or a root
  // start, exactly one step, and no predicates, so "a/b" (two steps) and "item[1]" (a predicate)
  // make the key not plain.
  for (int32_t i = 0, n = m_plain ? m_match->GetCount() : 0; i < n && m_plain; ++i) {
    CLocationPathPattern* alternative = m_match->GetAt(i);
    int32_t start = alternative->GetStart() ? alternative->GetStart()->GetKind() : CStartPattern::AnyKind;
    Xpath::CStepExpr* step = alternative->GetStepCount() == 1 ? alternative->GetStep(0)->GetStepExpr() : nullptr;
    m_plain = (start == CStartPattern::AnyKind || start == CStartPattern::RootKind) && step &&
              step->GetPredicates().empty();
  }
}

void CKey::ReadPlainUse(const Dom::CNode* node, std::vector<Core::String>& values) const {
  ReadStep(m_use.Get(), node, values);
}

} // namespace XsltPrivate
