#pragma once
// A compiled XPath expression: an immutable tree of counted nodes, parsed
// once and evaluated any number of times in any context.
#include <cstdint>

#include "core/Interface.h"

namespace Xpath {

class CContext;
class CValue;

class CExpr : public Core::CInterface {
public:
  // What the engine knows an expression to be. The analyses switch on it,
  // so a new kind is named by the compiler wherever it must be handled.
  // Expressions made by a host are Host: the engine knows nothing of them.
  enum class EKind : uint8_t {
    Or,
    And,
    Equality,
    Relational,
    Additive,
    Multiplicative,
    Unary,
    Variable,
    Literal,
    Number,
    FunctionCall,
    Root,
    Step,
    Path,
    Filter,
    Union,
    Host,
  };

  CExpr() = default;
  explicit CExpr(EKind kind) : m_kind(kind) {}
  EKind GetKind() const { return m_kind; }

  // Errors are thrown as Xpath::CXpathException or whatever a host
  // interface throws.
  virtual Core::XInterface<CValue> Evaluate(CContext* context) const = 0;

private:
  EKind m_kind = EKind::Host;
};

} // namespace Xpath

namespace XpathPrivate {

// expr as the engine's class T when it is of T's kind, else null.
template <class T>
const T* ExprAs(const Xpath::CExpr* expr) {
  return expr && expr->GetKind() == T::Kind ? static_cast<const T*>(expr) : nullptr;
}

// Releases an expression without recursing through the tree: deeply chained
// operator expressions would otherwise unwind one stack frame per link.
void ReleaseExpr(Core::XInterface<Xpath::CExpr>& expr);

} // namespace XpathPrivate

namespace Xpath {
// For a host that holds expressions in wrappers of its own.
using XpathPrivate::ReleaseExpr;
} // namespace Xpath
