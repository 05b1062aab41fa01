#include "xslt/stylesheet/patterns/PlainStep.h"

#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/patterns/StartPattern.h"
#include "xslt/stylesheet/patterns/StepPattern.h"

namespace XsltPrivate {

namespace {

const Xpath::CStepExpr* WithoutPredicates(const Xpath::CStepExpr* step) {
  return step && step->GetPredicates().empty() ? step : nullptr;
}

} // namespace

const Xpath::CStepExpr* PlainStep(const Xpath::CExpr* expr) {
  if (auto* step = dynamic_cast<const Xpath::CStepExpr*>(expr)) return WithoutPredicates(step);
  auto* path = dynamic_cast<const Xpath::CPathExpr*>(expr);
  if (!path || path->IsAbsolute() || path->GetStart() || path->GetSteps().size() != 1) return nullptr;
  return WithoutPredicates(path->GetSteps()[0].Get());
}

const Xpath::CStepExpr* PlainStep(const CLocationPathPattern& alternative) {
  if (alternative.GetStart()->GetKind() != CStartPattern::AnyKind || alternative.GetStepCount() != 1) return nullptr;
  return WithoutPredicates(alternative.GetStep(0)->GetStepExpr());
}

bool NeedsNoContext(const Xpath::CNodeTest* test) {
  // Kinds, processing-instruction targets and names whose prefix was
  // resolved when the stylesheet was compiled are read from the node.
  return XpathPrivate::TestPrefix(test) == nullptr;
}

} // namespace XsltPrivate
