#pragma once
// Template dispatch: the best rule of a module for the context's node, then
// of its imports from the last to the first, then the built-in rules; and
// the run of a whole stylesheet, which applies templates to the root.
#include <functional>

#include "core/String.h"
#include "core/WorkBudget.h"
#include "xml/tree/Dom.h"
#include "xslt/run/dispatch/Candidates.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/stylesheet/Template.h"

namespace Xslt {
class CExternalParamList;
class CInputHandler;
class CLocationHandler;
class COutputHandler;
} // namespace Xslt

namespace XsltPrivate {

class CContext;
class CExpandedName;
class CModulePlan;
class CParamList;
class CStylesheet;
class CStylesheetPlan;
struct CIdentityParts;

// One transformation by the planned stylesheet. sourceRead, when given, is
// called once the source document is read and before anything is written
// to the output handler.
void RunStylesheet(const CStylesheetPlan& plan, Core::StringView sourceUri, Xslt::CInputHandler* inputHandler,
                   const Dom::XNode& sourceNode, Xslt::CLocationHandler* locationHandler,
                   Xslt::COutputHandler* outputHandler, Xslt::CExternalParamList* parameters,
                   const std::function<void()>& sourceRead = {});

// The context's node, from the rules of the principal module (the plan's).
void ApplyTemplates(const CModulePlan& principal, CContext& context, const CExpandedName* mode,
                    const CParamList& parameters);
// The context's node, from the rules of the module's imports.
void ApplyImports(CContext& context, const CStylesheet& module, const CExpandedName* mode);

// The steps of dispatch, which the walks below share.

// What dispatch would make of a node, asked of the modules in the order
// dispatch asks them, without matching a pattern: the first module with a
// candidate decides, by its one rule for all or by its candidates, which
// go on to Choose.
enum EDecision { BuiltInRule, OneRule, TryRules };
struct CDecision {
  explicit CDecision(EDecision kind) : kind(kind) {}
  CDecision(const CModulePlan& module, const CExpandedName* mode, const Dom::CNode* node, CModeCache& modes);

  EDecision kind;
  CTemplate* rule = nullptr;            // OneRule
  const CModulePlan* module = nullptr;  // TryRules: the module the candidates are of
  CCandidates candidates;
};

// The rule decided, or the best rule found by trying the candidates;
// null for the built-in rule. Done when the rule made nothing.
struct CChoice {
  CTemplate* rule;
  bool done;
};
CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode, CDecision& decision);
void Apply(const CModulePlan& principal, CContext& context, const CExpandedName* mode, const CParamList& parameters,
           CChoice choice);

// An empty rule makes nothing but counts as a level of nesting; at the
// limit it is run, to fail as it does.
inline bool SkipEmptyRule(const CTemplate* rule, CContext& context) {
  if (!rule->IsEmpty()) return false;
  CTopLevelContext* run = context.GetTopLevelContext();
  if (!run->EnterNesting()) return false;
  run->LeaveNesting();
  Core::SpendWork(Core::kCallWork);
  return true;
}

// The walks dispatch hands a node to, each in a file of its own.

// The identity rule was chosen for the context's element (IdentityWalk.cpp).
// False, writing nothing, when another rule may match an attribute of the
// element itself.
bool CopyByIdentity(const CModulePlan& principal, const CIdentityParts& parts, CTemplate* rule, CContext& context,
                    const CExpandedName* mode);
// The built-in rule of the context's node (BuiltInRules.cpp).
void ApplyBuiltInRule(CContext& context, const CExpandedName* mode);

} // namespace XsltPrivate
