/*
 * Compiles an xsl:decimal-format element. It reads the optional name, then each of the ten symbols
 * from its attribute, falling back to that symbol's default from kSymbols. The kSymbols table is
 * indexed by ESymbol, so the table and the enum must stay in the same order.
 */
#include "xslt/stylesheet/DecimalFormat.h"

#include "xslt/stylesheet/StaticContext.h"

namespace XsltPrivate {

namespace {

struct CSymbolAttribute {
  const char16_t* name;
  const char16_t* defaultValue;
};

// Entry i belongs to ESymbol i; GetAttributeName, GetDefault, the constructor and Compile all
// index it by symbol.
const CSymbolAttribute kSymbols[CDecimalFormat::SymbolCount] = {
    {u"decimal-separator", u"."}, {u"grouping-separator", u","}, {u"infinity", u"Infinity"},
    {u"minus-sign", u"-"},        {u"NaN", u"NaN"},              {u"percent", u"%"},
    {u"per-mille", u"\u2030"},    {u"zero-digit", u"0"},         {u"digit", u"#"},
    {u"pattern-separator", u";"},
};

} // namespace

CDecimalFormat::CDecimalFormat() {
  // A format that is never compiled still reads as all defaults.
  for (int32_t i = 0; i < SymbolCount; ++i) m_symbols[i] = kSymbols[i].defaultValue;
}

const char16_t* CDecimalFormat::GetAttributeName(ESymbol symbol) { return kSymbols[symbol].name; }
const char16_t* CDecimalFormat::GetDefault(ESymbol symbol) { return kSymbols[symbol].defaultValue; }

void CDecimalFormat::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_name = context.GetQNameAttribute(u"name", false, false);
  for (int32_t i = 0; i < SymbolCount; ++i)
    m_symbols[i] = context.GetAttributeOrDefault(kSymbols[i].name, kSymbols[i].defaultValue);
}

bool CDecimalFormat::Equals(const CDecimalFormat& other) const {
  // SameName treats two unnamed formats as equal and an unnamed format as different from a named
  // one.
  if (!SameName(m_name.Get(), other.m_name.Get())) return false;
  for (int32_t i = 0; i < SymbolCount; ++i)
    if (m_symbols[i] != other.m_symbols[i]) return false;
  return true;
}

} // namespace XsltPrivate
