#include "xslt/stylesheet/patterns/PlainStep.h"

#include "xpath/Shape.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/patterns/StartPattern.h"
#include "xslt/stylesheet/patterns/StepPattern.h"

namespace XsltPrivate {

namespace {

const Xpath::CStepExpr* WithoutPredicates(const Xpath::CStepExpr* step) {
  return step && step->GetPredicates().empty() ? step : nullptr;
}

} // namespace

const Xpath::CStepExpr* PlainStep(const CLocationPathPattern& alternative) {
  if (alternative.GetStart()->GetKind() != CStartPattern::AnyKind || alternative.GetStepCount() != 1) return nullptr;
  return WithoutPredicates(alternative.GetStep(0)->GetStepExpr());
}

bool NeedsNoContext(const Xpath::CNodeTest* test) {
  // Kinds, processing-instruction targets and names whose prefix was
  // resolved when the stylesheet was compiled are read from the node.
  return Xpath::NodeTestPrefix(test) == nullptr;
}

} // namespace XsltPrivate
