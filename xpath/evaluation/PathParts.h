#pragma once
// What a location path is made of at the time it is evaluated, as the
// walks over its node sets and the search for its first node both read it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/PathExpr.h"
#include "xpath/Value.h"

namespace XpathPrivate {

// Expressions of a path: the start (when there is one), then the steps.
struct CPathParts {
  Core::XInterface<Xpath::CContext> context;
  Core::XInterface<Xpath::CExpr> start;
  const std::vector<Core::XInterface<Xpath::CStepExpr>>* steps;  // the plan
  Core::XInterface<Core::CInterface> owner;  // keeps steps and shape
  const CWalkShape* shape;
  bool errorFree;  // no part of the path raises
  // The last step is on the attribute axis, with predicates that are node
  // conditions of no position: its attributes may be tested in place.
  bool attributesInPlace;
  // Whether the steps raise, asked of a path whose start may.
  const CRaiseCheck* stepsCheck;

  size_t Size() const { return steps->size() + (start ? 1 : 0); }
  // The node test of level when its step is one of axis (child or
  // attribute) without predicates that tests more than node(), else null.
  const Xpath::CNodeTest* TestAt(size_t level, int32_t axis) const {
    if (start && level-- == 0) return nullptr;
    const Xpath::CStepExpr& step = *(*steps)[level];
    if (step.GetAxisCode() != axis || !step.GetPredicates().empty()) return nullptr;
    const Xpath::CNodeTest* test = step.GetNodeTest().Get();
    return test->GetKind() == Xpath::CNodeTest::Node ? nullptr : test;
  }
  // The node set of level from node (for level 0 the path's context, read
  // from it when node is null).
  Core::XInterface<Xpath::CNodeSet> Open(size_t level, const Dom::XNode& node) const {
    if (start) {
      if (level == 0) {
        Core::XInterface<Xpath::CValue> value = start->Evaluate(context.Get());
        return RequireNodeSet(*value);
      }
      --level;
    }
    if (level == 0 && !start) {
      return (*steps)[0]->CreateNodeSet(context.Get(), node ? node : context->GetNode(), errorFree);
    }
    return (*steps)[level]->CreateNodeSet(context.Get(), node, errorFree);
  }
};

} // namespace XpathPrivate
