#pragma once
// The leaf expressions: variable references, string and number literals and
// function calls. Variables and functions are looked up in the evaluation
// context at every evaluation.
#include <vector>

#include "core/String.h"
#include "xpath/Expr.h"
#include "xpath/Function.h"
#include "xpath/Number.h"
#include "xpath/PlanRecords.h"

namespace XpathPrivate {

struct CCoreFunction;
class CPlanner;

class CVariableReferenceExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Variable;
  CVariableReferenceExpr(Core::String prefix, Core::String localName)
      : Xpath::CExpr(Kind), m_prefix(std::move(prefix)), m_localName(std::move(localName)) {}
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  const Core::String& GetPrefix() const { return m_prefix; }
  const Core::String& GetLocalName() const { return m_localName; }

private:
  [[gnu::noinline]] Core::XInterface<Xpath::CValue> EvaluatePrefixed(Xpath::CContext* context) const;
  [[noreturn, gnu::noinline, gnu::cold]] void ThrowNotBound(Core::StringView uri) const;

  Core::String m_prefix;
  Core::String m_localName;
};

// Literals keep their value: every evaluation hands out the same one.
class CLiteralExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Literal;
  explicit CLiteralExpr(Core::String text);
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  const Core::String& GetText() const { return m_text; }

private:
  Core::String m_text;
  Core::XInterface<Xpath::CValue> m_value;
};

class CNumberExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::Number;
  explicit CNumberExpr(Xpath::CNumber value);
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  Xpath::CNumber GetValue() const { return m_number; }

private:
  Xpath::CNumber m_number;
  Core::XInterface<Xpath::CValue> m_value;
};

// A call of a core function's name without a prefix is bound to it here,
// for hosts whose library answers core names with the core functions.
class CFunctionCallExpr final : public Xpath::CExpr {
public:
  static constexpr EKind Kind = EKind::FunctionCall;
  CFunctionCallExpr(Core::String prefix, Core::String localName);
  ~CFunctionCallExpr() override;

  void AddArgument(const Core::XInterface<Xpath::CExpr>& argument) {
    m_arguments.push_back(argument);
    m_sites.emplace_back();
  }
  const Core::String& GetPrefix() const { return m_prefix; }
  const Core::String& GetLocalName() const { return m_localName; }
  const std::vector<Core::XInterface<Xpath::CExpr>>& GetArguments() const { return m_arguments; }
  // The core function the call names, or null.
  const CCoreFunction* GetCore() const { return m_core; }

  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  // The value of argument i, as a call evaluates it.
  Core::XInterface<Xpath::CValue> EvaluateArgument(size_t i, Xpath::CContext* context) const {
    return m_sites[i].Evaluate(m_arguments[i].Get(), context);
  }
  // The call's value for arguments evaluated already.
  Core::XInterface<Xpath::CValue> Call(Xpath::CContext* context, const Xpath::CArgumentList& arguments) const;

private:
  friend class CPlanner;
  // The call with its arguments' values in a list: a host's function, and a
  // core call of more arguments than a frame holds.
  [[gnu::noinline]] Core::XInterface<Xpath::CValue> EvaluateInList(Xpath::CContext* context) const;
  // The library's function of the name; FunctionNotFound when it has none.
  // Out of line, so that no string or exception stands on the frame of a
  // call whose arguments nest further calls.
  [[gnu::noinline]] Core::XInterface<Xpath::CFunction> LibraryFunction(Xpath::CContext* context,
                                                                      Xpath::CFunctionLibrary* library) const;
  // Appends the arguments' values to an empty list.
  void EvaluateArguments(Xpath::CContext* context, Xpath::CArgumentList& arguments) const;

  Core::String m_prefix;
  Core::String m_localName;
  const CCoreFunction* m_core = nullptr;
  std::vector<Core::XInterface<Xpath::CExpr>> m_arguments;
  std::vector<COperandSite> m_sites;
};

} // namespace XpathPrivate
