/*
 * Splits XPath expression text into tokens, one per NextToken call, reading UTF-16 code units from
 * a copy of the input with one unit of push-back. SetInput must come first: it resets the position
 * and the kind of the previous token. NextToken records that kind after each token, and
 * IsOperatorExpected reads it to tell "*" as multiplication from a name test, and a bare name as
 * an operator name. ReadName looks past whitespace at the next character to tell node types and
 * function names by "(" and axis names by "::". Malformed text raises a CXpathException.
 */
#include "xpath/Tokenizer.h"

#include "core/StringHelpers.h"
#include "xpath/XpathException.h"

namespace XpathPrivate {

// Each table ends with a row whose name is null, where FindKeyword stops.
const CKeyword OperatorNames[] = {
    {u"and", OperatorAnd}, {u"or", OperatorOr}, {u"mod", OperatorMod}, {u"div", OperatorDiv}, {nullptr, 0},
};

const CKeyword NodeTypeNames[] = {
    {u"comment", NodeTypeComment},
    {u"text", NodeTypeText},
    {u"processing-instruction", NodeTypeProcessingInstruction},
    {u"node", NodeTypeNode},
    {nullptr, 0},
};

const CKeyword AxisNames[] = {
    {u"ancestor", AxisNameAncestor},
    {u"ancestor-or-self", AxisNameAncestorOrSelf},
    {u"attribute", AxisNameAttribute},
    {u"child", AxisNameChild},
    {u"descendant", AxisNameDescendant},
    {u"descendant-or-self", AxisNameDescendantOrSelf},
    {u"following", AxisNameFollowing},
    {u"following-sibling", AxisNameFollowingSibling},
    {u"namespace", AxisNameNamespace},
    {u"parent", AxisNameParent},
    {u"preceding", AxisNamePreceding},
    {u"preceding-sibling", AxisNamePrecedingSibling},
    {u"self", AxisNameSelf},
    {nullptr, 0},
};

// A linear scan; the match is exact, case included, and -1 means the name is absent.
int32_t FindKeyword(const CKeyword* table, Core::StringView name) {
  for (const CKeyword* row = table; row->name; ++row) {
    if (name == row->name) return row->code;
  }
  return -1;
}

void CTokenizer::SetInput(Core::StringView text) {
  m_input.assign(text);
  m_length = static_cast<int32_t>(m_input.size());
  m_position = 0;
  m_previousKind = TokenNone;
}

int32_t CTokenizer::Read() {
  // Past the end, Read returns End without moving, which is why Unread of End must not step back;
  // repeated reads at the end keep giving End.
  if (m_position < m_length) return m_input[m_position++];
  return End;
}

void CTokenizer::Unread(int32_t c) {
  if (c != End) --m_position;
}

int32_t CTokenizer::SkipAndRead() {
  int32_t c;
  do {
    c = Read();
  } while (Core::IsXmlSpace(c));
  return c;
}

// After the start, an opening bracket, "@", ",", "::" or an operator, an operand must follow. Any
// other previous token ends an operand, so an operator comes next. The range check takes every
// kind from TokenMultiply to TokenGreaterEqual as an operator.
bool CTokenizer::IsOperatorExpected() const {
  switch (m_previousKind) {
  case TokenNone:
  case TokenLeftParen:
  case TokenLeftBracket:
  case TokenAt:
  case TokenComma:
  case TokenColonColon:
  case TokenOperatorName:
    return false;
  default:
    return !(m_previousKind >= TokenMultiply && m_previousKind <= TokenGreaterEqual);
  }
}

void CTokenizer::ReadNameChars(Core::String& text) {
  int32_t c = Read();
  while (IsXpathNameChar(c)) {
    text += static_cast<char16_t>(c);
    c = Read();
  }
  Unread(c);
}

void CTokenizer::ReadName(CToken& token, int32_t first) {
  Core::String name(1, static_cast<char16_t>(first));
  ReadNameChars(name);
  bool prefixed = false;
  bool wildcard = false;
  int32_t c = Read();
  // A colon followed by "*" or a name start joins the name ("p:*", "p:q"). Any other follower
  // pushes both units back, so in "child::x" the "::" is left for the axis check below.
  if (c == u':') {
    int32_t u = Read();
    if (u == u'*') {
      name += u":*";
      prefixed = true;
      wildcard = true;
    } else if (IsXpathNameStart(u)) {
      name += u':';
      name += static_cast<char16_t>(u);
      ReadNameChars(name);
      prefixed = true;
    } else {
      Unread(u);
      Unread(c);
    }
  } else {
    Unread(c);
  }

  // In operator position only an unprefixed and, or, mod or div is accepted; in "a b" the "b"
  // raises.
  if (IsOperatorExpected()) {
    int32_t code = prefixed ? -1 : FindKeyword(OperatorNames, name);
    if (code < 0) throw Xpath::CXpathException(3, name);
    token.kind = TokenOperatorName;
    token.code = code;
    return;
  }

  // Whitespace before the next character is skipped and stays consumed; only that character is
  // pushed back, so the next token starts at it.
  int32_t d = SkipAndRead();
  if (d == u'(') {
    Unread(d);
    // A prefixed name is never a node type. "p:*(" raises, and any other name before "(" becomes a
    // function name kept with its prefix.
    int32_t code = prefixed ? -1 : FindKeyword(NodeTypeNames, name);
    if (code >= 0) {
      token.kind = TokenNodeType;
      token.code = code;
    } else if (wildcard) {
      throw Xpath::CXpathException(4, name);
    } else {
      token.kind = TokenFunctionName;
      token.text = std::move(name);
    }
    return;
  }
  if (d == u':') {
    int32_t u = Read();
    Unread(u);
    Unread(d);
    // Tracing "child::x": the name "child" returns from the colon check with both colons pushed
    // back. Here d and u read them again and both go back, so the next call returns
    // TokenColonColon.
    if (u == u':') {
      int32_t code = prefixed ? -1 : FindKeyword(AxisNames, name);
      if (code < 0) throw Xpath::CXpathException(5, name);
      token.kind = TokenAxisName;
      token.code = code;
      return;
    }
  } else {
    Unread(d);
  }
  token.kind = TokenNameTest;
  token.text = std::move(name);
}

void CTokenizer::NextToken(CToken& token) {
  int32_t c = SkipAndRead();
  switch (c) {
  case End: token.kind = TokenEnd; break;
  case u'(': token.kind = TokenLeftParen; break;
  case u')': token.kind = TokenRightParen; break;
  case u'[': token.kind = TokenLeftBracket; break;
  case u']': token.kind = TokenRightBracket; break;
  case u'@': token.kind = TokenAt; break;
  case u',': token.kind = TokenComma; break;
  case u'|': token.kind = TokenBar; break;
  case u'+': token.kind = TokenPlus; break;
  case u'-': token.kind = TokenMinus; break;
  case u'=': token.kind = TokenEqual; break;
  // "!" and ":" are valid only doubled, as "!=" and "::".
  case u'!':
    if (Read() != u'=') throw Xpath::CXpathException(0);
    token.kind = TokenNotEqual;
    break;
  case u':':
    if (Read() != u':') throw Xpath::CXpathException(0);
    token.kind = TokenColonColon;
    break;
  case u'<':
  case u'>':
  case u'/': {
    int32_t d = Read();
    // "/" doubles with a second "/", while "<" and ">" double with "="; an undoubled follower is
    // pushed back.
    bool doubled = c == u'/' ? d == u'/' : d == u'=';
    if (!doubled) Unread(d);
    if (c == u'<') token.kind = doubled ? TokenLessEqual : TokenLess;
    else if (c == u'>') token.kind = doubled ? TokenGreaterEqual : TokenGreater;
    else token.kind = doubled ? TokenSlashSlash : TokenSlash;
    break;
  }
  case u'*':
    if (IsOperatorExpected()) {
      token.kind = TokenMultiply;
    } else {
      token.kind = TokenNameTest;
      token.text = u"*";
    }
    break;
  case u'"':
  case u'\'': {
    // There are no escapes: the literal ends at the next quote of the same kind. Tracing 'ab':
    // start is 1, the closing quote leaves m_position at 4, and the text taken is 4 - 1 - 1 = 2
    // units, the quotes excluded.
    int32_t start = m_position;
    int32_t d;
    do {
      d = Read();
      if (d == End) throw Xpath::CXpathException(1);
    } while (d != c);
    token.kind = TokenLiteral;
    token.text.assign(m_input, start, m_position - 1 - start);
    break;
  }
  case u'$': {
    int32_t d = Read();
    if (!IsXpathNameStart(d)) throw Xpath::CXpathException(2);
    Core::String name(1, static_cast<char16_t>(d));
    ReadNameChars(name);
    // The token text keeps the prefix as written, colon included.
    int32_t e = Read();
    if (e == u':') {
      name += u':';
      ReadNameChars(name);
    } else {
      Unread(e);
    }
    token.kind = TokenVariableReference;
    token.text = std::move(name);
    break;
  }
  default: {
    bool number = c >= u'0' && c <= u'9';
    // "." starts a number only when a digit follows it: ".." is TokenDotDot, and "." before
    // anything else is TokenDot.
    if (c == u'.') {
      int32_t d = Read();
      if (d == u'.') {
        token.kind = TokenDotDot;
        break;
      }
      Unread(d);
      if (!(d >= u'0' && d <= u'9')) {
        token.kind = TokenDot;
        break;
      }
      number = true;
    }
    if (number) {
      // Digits, then a point and digits; the point may come first.
      int32_t start = m_position - 1;
      int32_t d = c == u'.' ? u'.' : 0;
      if (c != u'.') {
        do {
          d = Read();
        } while (d >= u'0' && d <= u'9');
      }
      if (d == u'.') {
        do {
          d = Read();
        } while (d >= u'0' && d <= u'9');
      }
      Unread(d);
      Core::String text(m_input, start, m_position - start);
      Xpath::CNumber value(0.0);
      Xpath::CNumber::FromString(text, value);
      token.kind = TokenNumber;
      token.number = value;
      break;
    }
    if (!IsXpathNameStart(c)) throw Xpath::CXpathException(0);
    ReadName(token, c);
    break;
  }
  }
  // The kind is recorded only once a token is complete; a raise skips this line, so the previous
  // kind stays as it was.
  m_previousKind = token.kind;
}

} // namespace XpathPrivate
