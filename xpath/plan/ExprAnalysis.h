#pragma once
// What is known of an expression from its shape alone, before it is
// evaluated: whether its value depends on the context position or size,
// which positions a predicate of it can keep, and under which conditions of
// the context evaluating it raises no error.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "xpath/Context.h"
#include "xpath/Expr.h"
#include "xpath/Number.h"

namespace Xpath {
class CPredicate;
}

namespace XpathPrivate {

// What an expression that raises no error of its own still needs from the
// context: its prefixes declared, its variables bound to values of the
// four XPath types, a node set where one is required, and no node set that
// may raise itself, and the functions it calls without arguments outside
// the core library fixed functions of the host, of node sets where one is
// required.
class CRaiseConditions {
public:
  void AddPrefix(const Core::String& prefix);
  void AddVariable(const Core::String& prefix, const Core::String& localName, bool nodeSet);
  void AddFixedFunction(const Core::String& localName, bool nodeSet);
  bool Hold(Xpath::CContext* context) const;

private:
  // A variable or a function.
  struct CName {
    Core::String prefix;
    Core::String localName;
    bool nodeSet;
  };
  static void Add(std::vector<CName>& names, const Core::String& prefix, const Core::String& localName, bool nodeSet);
  std::vector<Core::String> m_prefixes;
  std::vector<CName> m_variables;
  std::vector<CName> m_functions;
};

// How many leading predicates of a list raise no error: settled by the plan
// pass, and their conditions checked at each evaluation. Worked out only
// for lists where a predicate of known positions follows one of unknown
// positions, where knowing it lets a walk stop early.
class CLeadingRaiseCheck {
public:
  size_t Count(Xpath::CContext* context) const {
    return m_count == 0 || !m_conditions.Hold(context) ? 0 : m_count;
  }
  void Settle(const std::vector<Core::XInterface<Xpath::CPredicate>>& predicates);

private:
  size_t m_count = 0;
  CRaiseConditions m_conditions;
};

// Whether walking the nodes of an expression's value may raise an error:
// settled by the plan pass (until then it may), and its conditions checked
// at each evaluation.
class CRaiseCheck {
public:
  bool MayRaise(Xpath::CContext* context) const { return !m_errorFree || !m_conditions.Hold(context); }
  // errorFree: the expression is free of errors when the conditions hold.
  void Settle(bool errorFree, CRaiseConditions conditions) {
    m_errorFree = errorFree;
    m_conditions = std::move(conditions);
  }

private:
  bool m_errorFree = false;
  CRaiseConditions m_conditions;
};

// True when a predicate of expr keeps the same nodes whatever the context
// position and size: its value is never a number and never depends on them.
bool IsPositionFreeTest(const Xpath::CExpr* expr);

// True when evaluating expr, and walking the nodes of its value, raise no
// error once the conditions added hold. Functions outside the core library
// may fail; so may a value that is not a node set where one is required.
bool IsErrorFree(const Xpath::CExpr* expr, CRaiseConditions& conditions);

// The value of expr when it is a number known without a context: number
// literals under unary minus and arithmetic, a few levels deep.
bool IsConstantNumber(const Xpath::CExpr* expr, Xpath::CNumber& out, int depth = 0);

// True when expr is made of literals, numbers, operators and the core
// functions that read nothing of the context: its value never changes.
bool IsConstantExpr(const Xpath::CExpr* expr, int depth = 0);

// The greatest position a predicate of expr keeps, or -1 when that is not
// known without evaluating it.
int32_t LastKeptPosition(const Xpath::CExpr* expr);

} // namespace XpathPrivate
