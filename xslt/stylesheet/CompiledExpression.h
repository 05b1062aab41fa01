#pragma once
// How every XPath expression and every pattern of a stylesheet is compiled,
// from text or from an element's attribute, and the placeholders that stand
// for one that failed to compile in forwards-compatible mode: the syntax
// error is kept and raised only if the expression is evaluated or the
// pattern matched. Outside that mode it is static error 7 at once.
#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Expr.h"
#include "xpath/XpathException.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/patterns/StartPattern.h"

namespace XsltPrivate {

class CStaticContext;

// An expression that names prefixes resolves them against the namespaces of
// the element it was written on, whichever element is current when it runs
// (xsl:sort under xsl:for-each, xsl:key's use while keys are indexed).
Core::XInterface<Xpath::CExpr> CompileExpression(CStaticContext& context, Core::StringView text);

// Name tests and key names are resolved against the element's namespaces
// here (static error 9 for an undeclared prefix), and predicates resolve
// theirs against the same namespaces when they run. Errors of the pattern
// grammar (CPatternException) pass to the caller in either mode.
Core::XInterface<CPattern> CompilePattern(CStaticContext& context, Core::StringView text);

// The expression or pattern of the attribute (name as written on the
// element). Absent: the default text compiled the same way, or null without
// one; a missing attribute with required set is static error 5. A pattern
// that calls current() is static error 6.
Core::XInterface<Xpath::CExpr> CompileExpressionAttribute(CStaticContext& context, Core::StringView name,
                                                          const char16_t* defaultText = nullptr,
                                                          bool required = false);
Core::XInterface<CPattern> CompilePatternAttribute(CStaticContext& context, Core::StringView name,
                                                   const char16_t* defaultText = nullptr, bool required = false);

// Static error 6 when the attribute names a variable or, with keyCalls set,
// calls key(): a template's match is tried where no variable of the
// stylesheet need be bound, and a key's match and use while keys are built.
void ForbidVariables(CStaticContext& context, Core::StringView attributeName, bool keyCalls);

class CBadExpr final : public Xpath::CExpr {
public:
  explicit CBadExpr(Xpath::CXpathException error) : m_error(std::move(error)) {}
  // Throws a copy of the kept error, every time.
  Core::XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override;
  const Xpath::CXpathException& GetError() const { return m_error; }

private:
  Xpath::CXpathException m_error;
};

// The start of the one alternative of a pattern that failed to compile; it
// has no steps, so matching reaches it at once.
class CBadStartPattern final : public CStartPattern {
public:
  explicit CBadStartPattern(Xpath::CXpathException error) : m_error(std::move(error)) {}
  int32_t GetKind() const override { return AnyKind; }
  // Throws a copy of the kept error, every time.
  bool Match(CMatchContext& context, const Dom::CNode* node) const override;
  const Xpath::CXpathException& GetError() const { return m_error; }

private:
  Xpath::CXpathException m_error;
};

} // namespace XsltPrivate
