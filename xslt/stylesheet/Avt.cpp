/*
 * Parses an attribute value template into two parallel vectors, where each part is either a
 * literal with a null expression or an expression with an empty literal. Parse alternates
 * ScanLiteral and ScanExpression, and Evaluate joins the parts in order. For example, "a{{b}}{x}c"
 * yields three parts: the literal "a{b}", the expression x, and the literal "c".
 */
#include "xslt/stylesheet/Avt.h"

#include "xpath/Value.h"
#include "xpath/ValueConverter.h"
#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/StaticContext.h"

namespace XsltPrivate {

size_t CPrivateAvt::ScanLiteral(Core::StringView text, size_t position, Core::String& literal) const {
  while (position < text.size()) {
    char16_t c = text[position];
    // A brace is escaped only when the same brace follows it, so "{{" and "}}" each add one brace
    // and advance by two.
    bool doubled = position + 1 < text.size() && text[position + 1] == c;
    if (c == u'{') {
      if (!doubled) break;
      literal += c;
      position += 2;
    } else if (c == u'}') {
      // A single "}" ends the scan; Parse then rejects it at the check below.
      if (!doubled) break;
      literal += c;
      position += 2;
    } else {
      literal += c;
      ++position;
    }
  }
  return position;
}

// Quote tracking keeps a "}" inside a string literal, as in {concat('}', x)}, from closing the
// expression.
size_t CPrivateAvt::ScanExpression(Core::StringView text, size_t position, Core::StringView& expression) const {
  size_t start = position + 1;
  char16_t quote = 0;
  for (size_t i = start; i < text.size(); ++i) {
    char16_t c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'}') {
      expression = text.substr(start, i - start);
      return i + 1;
    }
  }
  return Core::StringView::npos;
}

void CPrivateAvt::Parse(CStaticContext& context, Core::StringView text) {
  size_t position = 0;
  while (position < text.size()) {
    Core::String literal;
    position = ScanLiteral(text, position, literal);
    // Empty literals are not stored, so "{x}" yields one expression part and nothing else.
    if (!literal.empty()) {
      m_literals.push_back(std::move(literal));
      // The null expression marks this part as literal and keeps both vectors the same length.
      m_expressions.emplace_back();
    }
    if (position >= text.size()) break;
    // A lone "}" outside an expression is static error 8, reported with the whole text.
    if (text[position] == u'}') context.ThrowError(8, text);
    Core::StringView expression;
    position = ScanExpression(text, position, expression);
    if (position == Core::StringView::npos) context.ThrowError(8, text);
    m_expressions.push_back(CompileExpression(context, expression));
    // The empty literal pairs with the expression, keeping the indices aligned.
    m_literals.emplace_back();
  }
}

const Core::String* CPrivateAvt::GetConstantText() const {
  static const Core::String empty;
  // An empty text has no parts and evaluates to the empty string.
  if (m_literals.empty()) return &empty;
  // A null first expression means the single part is a literal.
  if (m_literals.size() == 1 && !m_expressions[0]) return &m_literals[0];
  return nullptr;
}

Core::String CPrivateAvt::Evaluate(Xpath::CContext* context) const {
  Core::String result;
  for (size_t i = 0; i < m_literals.size(); ++i) {
    if (!m_expressions[i]) {
      result += m_literals[i];
      continue;
    }
    Core::XInterface<Xpath::CValue> value = m_expressions[i]->Evaluate(context);
    // Each value is converted to a string with a converter over the same context.
    result += Xpath::CValueConverter(context).ToString(*value);
  }
  return result;
}

Core::XInterface<Xslt::CAvt> CompileAvt(CStaticContext& context, Core::StringView text) {
  Core::XInterface<CPrivateAvt> avt = new CPrivateAvt;
  avt->Parse(context, text);
  return avt;
}

Core::XInterface<Xslt::CAvt> CompileAvtAttribute(CStaticContext& context, Core::StringView name,
                                                 const char16_t* defaultText, bool required) {
  if (const Dom::CNode* attribute = context.FindRequiredAttribute(name, required))
    return CompileAvt(context, attribute->ValueView());
  if (defaultText) return CompileAvt(context, defaultText);
  return nullptr;
}

} // namespace XsltPrivate
