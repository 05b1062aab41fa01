#include "xslt/stylesheet/CompiledExpression.h"

#include "xpath/Context.h"
#include "xpath/Parser.h"
#include "xpath/Shape.h"
#include "xpath/Value.h"
#include "xslt/base/XsltFunctionNames.h"
#include "xslt/stylesheet/patterns/PatternParser.h"
#include "xslt/stylesheet/StaticContext.h"

namespace XsltPrivate {

using Core::StringView;
using Core::XInterface;

namespace {

// What the compiler knows of the function library of every run: which of
// its calls are fixed, and which name nodes. It is asked nothing else, and
// never held.
class CCompileTimeFunctions final : public Xpath::CFunctionLibrary {
public:
  bool HasFunction(StringView, StringView) override { return false; }
  XInterface<Xpath::CFunction> GetFunction(StringView, StringView) override { return nullptr; }
  EFixedCall GetFixedCall(StringView namespaceUri, StringView localName) override {
    return XsltFixedCall(namespaceUri, localName);
  }
  bool NamesNode(StringView namespaceUri, StringView localName) override {
    return XsltNamesNode(namespaceUri, localName);
  }
};

// Evaluates an expression with the prefixes of its own element.
class CNamespaceBoundExpr final : public Xpath::CExpr {
public:
  CNamespaceBoundExpr(const XInterface<Xpath::CExpr>& expr, Xpath::CNamespaceDeclarationSet* namespaces)
      : m_expr(expr), m_namespaces(namespaces) {}
  ~CNamespaceBoundExpr() override { Xpath::ReleaseExpr(m_expr); }

  XInterface<Xpath::CValue> Evaluate(Xpath::CContext* context) const override {
    if (!context || context->GetNamespaceDeclarationSet() == m_namespaces.Get()) return m_expr->Evaluate(context);
    XInterface<Xpath::CContext> bound =
        new Xpath::CContext(context->GetIterator(), context->GetVariableBindingSet(), context->GetFunctionLibrary(),
                            m_namespaces.Get(), context->GetDataSet(), context->GetXpathImplementation());
    return m_expr->Evaluate(bound.Get());
  }

private:
  XInterface<Xpath::CExpr> m_expr;
  XInterface<Xpath::CNamespaceDeclarationSet> m_namespaces;
};

// Whether the text holds a QName with a prefix (a name test, variable or
// function name): a ":" outside literals that is not half of "::".
bool NamesPrefix(Core::StringView text) {
  char16_t quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u':') {
      if (i + 1 < text.size() && text[i + 1] == u':') {
        ++i;
        continue;
      }
      return true;
    }
  }
  return false;
}

// Whether the text names a variable or, with keyCalls, calls key(). Text
// that does not scan is read up to there: its syntax error is the parser's.
bool RefersToVariables(Core::StringView text, bool keyCalls) {
  return Xpath::WritesVariableReference(text) || (keyCalls && Xpath::WritesCallOf(text, u"key"));
}

} // namespace

void ForbidVariables(CStaticContext& context, Core::StringView attributeName, bool keyCalls) {
  Core::String text;
  if (context.GetAttribute(attributeName, text) && RefersToVariables(text, keyCalls))
    context.ThrowError(ErrorInvalidAttributeValue, attributeName, text);
}

XInterface<Xpath::CValue> CBadExpr::Evaluate(Xpath::CContext*) const { throw Xpath::CXpathException(m_error); }

bool CBadStartPattern::Match(CMatchContext&, const Dom::CNode*) const { throw Xpath::CXpathException(m_error); }

XInterface<Xpath::CExpr> CompileExpression(CStaticContext& context, Core::StringView text) {
  XInterface<Xpath::CExpr> expr;
  try {
    Xpath::CParser parser;
    CCompileTimeFunctions functions;
    parser.SetFunctions(&functions);
    parser.Parse(expr, text);
  } catch (const Xpath::CXpathException& e) {
    if (context.IsForwardsCompatible()) return new CBadExpr(e);
    context.ThrowError(ErrorInvalidExpressionSyntax, text, e.GetMessage());
  }
  if (NamesPrefix(text)) return new CNamespaceBoundExpr(expr, context.GetNamespaceMap());
  return expr;
}

XInterface<CPattern> CompilePattern(CStaticContext& context, Core::StringView text) {
  XInterface<CPattern> pattern;
  try {
    CPatternParser parser([&context](Core::StringView prefix) { return context.ResolvePrefix(prefix); });
    CCompileTimeFunctions functions;
    parser.SetFunctions(&functions);
    parser.Parse(pattern, text);
  } catch (const Xpath::CXpathException& e) {
    if (!context.IsForwardsCompatible()) context.ThrowError(ErrorInvalidExpressionSyntax, text, e.GetMessage());
    pattern = new CPattern;
    pattern->Add(new CLocationPathPattern(new CBadStartPattern(e)));
    return pattern;
  }
  pattern->SetNamespaces(context.GetNamespaceMap());
  return pattern;
}

XInterface<Xpath::CExpr> CompileExpressionAttribute(CStaticContext& context, StringView name,
                                                    const char16_t* defaultText, bool required) {
  if (const Dom::CNode* attribute = context.FindRequiredAttribute(name, required))
    return CompileExpression(context, attribute->ValueView());
  if (defaultText) return CompileExpression(context, defaultText);
  return nullptr;
}

XInterface<CPattern> CompilePatternAttribute(CStaticContext& context, StringView name, const char16_t* defaultText,
                                             bool required) {
  if (const Dom::CNode* attribute = context.FindRequiredAttribute(name, required)) {
    XInterface<CPattern> pattern = CompilePattern(context, attribute->ValueView());
    // current() names the node being processed, which a pattern has not.
    if (Xpath::WritesCallOf(attribute->ValueView(), u"current"))
      context.ThrowError(ErrorInvalidAttributeValue, name, attribute->ValueView());
    return pattern;
  }
  if (defaultText) return CompilePattern(context, defaultText);
  return nullptr;
}

} // namespace XsltPrivate
