// The built-in rules: text is copied, and the children of an element or
// the root go through dispatch again, as a walk over the tree.
#include <vector>

#include "core/WorkBudget.h"
#include "xslt/base/XsltException.h"
#include "xslt/plan/DirectSelect.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/dispatch/Dispatch.h"
#include "xslt/stylesheet/Stylesheet.h"

namespace XsltPrivate {

using Xslt::CXsltException;

namespace {

// An element the built-in rule's walk is in, and the contexts the rule
// would have made for it, made when one of its children goes through
// dispatch.
struct CBuiltInLevel {
  const Dom::CNode* element;
  const Dom::CNode* next;  // the child to visit next
  Core::XInterface<CContext> rule;
  Core::XInterface<Xpath::CIterator> nodes;
  Core::XInterface<CContext> list;
};

// Children of an element or the root go through template dispatch again,
// from the principal stylesheet's rules (also after xsl:apply-imports), in
// the same mode and without parameters. Where no rule can match a child,
// its built-in rule runs here, as a walk over the tree: text is copied and
// an element's children are visited in turn, without contexts; a child some
// rule can match goes through dispatch in the contexts the built-in rules
// would have made for it.
void ApplyBuiltInElementRule(CContext& context, const CExpandedName* mode) {
  CTopLevelContext* run = context.GetTopLevelContext();
  const CModulePlan& principal = run->GetPlan().GetPrincipal();
  CStylesheet* stylesheet = &principal.GetModule();
  if (!run->EnterNesting()) context.ThrowError(CXsltException::RecursionTooDeep, u"built-in template rule");
  Dom::XNode root = context.GetCurrentNode();
  // Each level holds one level of nesting.
  std::vector<CBuiltInLevel> levels;
  levels.reserve(8);
  levels.push_back({root.Get(), root->FirstChild(), {}, {}, {}});
  // The contexts of the levels down to depth, each made over its parent's.
  auto makeContexts = [&](size_t depth) {
    for (size_t k = 0; k <= depth; ++k) {
      CBuiltInLevel& level = levels[k];
      if (level.list) continue;
      CContext* parent = &context;
      if (k > 0) {
        CBuiltInLevel& up = levels[k - 1];
        while (up.nodes->GetNode().Get() != level.element) up.nodes->Next();
        parent = up.list.Get();
      }
      level.rule = parent->RuleChild(stylesheet);
      level.nodes = CDirectSelect::Children().Iterate(Dom::XNode(const_cast<Dom::CNode*>(level.element)));
      level.list = level.rule->ListChild(level.nodes.Get());
    }
  };
  CParamList none;
  CModeCache& modes = run->GetModeCache();
  try {
    while (!levels.empty()) {
      const size_t depth = levels.size() - 1;
      CBuiltInLevel& level = levels.back();
      const Dom::CNode* child = level.next;
      if (!child) {
        if (level.list) {
          level.list->EndScope();
          level.rule->EndScope();
        }
        levels.pop_back();
        run->LeaveNesting();
        continue;
      }
      level.next = child->NextSibling();
      CDecision decision(principal, mode, child, modes);
      if (decision.kind == BuiltInRule) {
        const int32_t type = child->GetNodeType();
        if (type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE) {
          Core::StringView text = child->ValueView();
          if (!text.empty()) context.Characters(text);
          continue;
        }
        if (type != Dom::ELEMENT_NODE) continue;
        if (run->EnterNesting()) {
          levels.push_back({child, child->FirstChild(), {}, {}, {}});
          continue;
        }
        // At the limit the rule is applied as dispatch applies it, to fail
        // as it does.
      } else if (decision.kind == OneRule && SkipEmptyRule(decision.rule, context)) {
        continue;
      }
      makeContexts(depth);
      CBuiltInLevel& at = levels[depth];
      while (at.nodes->GetNode().Get() != child) at.nodes->Next();
      Apply(principal, *at.list, mode, none, Choose(principal, *at.list, mode, decision));
    }
  } catch (...) {
    // Unwound, the levels end here, inner first, each list before its rule,
    // as ones not kept do.
    while (!levels.empty()) {
      CBuiltInLevel& level = levels.back();
      if (level.rule) {
        CContext& parent = levels.size() > 1 ? *levels[levels.size() - 2].list : context;
        parent.ForgetRuleChild(level.rule.Get());
        if (level.list) level.rule->ForgetRuleChild(level.list.Get());
        level.list = nullptr;
        level.nodes = nullptr;
        level.rule = nullptr;
      }
      levels.pop_back();
      run->LeaveNesting();
    }
    throw;
  }
}

} // namespace

void ApplyBuiltInRule(CContext& context, const CExpandedName* mode) {
  Dom::XNode node = context.GetCurrentNode();
  if (!node) return;
  switch (node->GetNodeType()) {
  case Dom::ELEMENT_NODE:
  case Dom::DOCUMENT_NODE:
    ApplyBuiltInElementRule(context, mode);
    break;
  case Dom::ATTRIBUTE_NODE:
  case Dom::TEXT_NODE:
  case Dom::CDATA_SECTION_NODE: {
    Core::StringView text = node->ValueView();
    if (!text.empty()) context.Characters(text);
    break;
  }
  default:
    break;
  }
}

} // namespace XsltPrivate
