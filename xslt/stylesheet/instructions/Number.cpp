/*
 * Compiles xsl:number into CNumber: each attribute becomes a pattern, an expression or an
 * attribute value template, none of them required, and the element itself must be empty.
 */
#include "xslt/stylesheet/instructions/Number.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"
#include "xslt/stylesheet/CompiledExpression.h"
#include "xslt/stylesheet/Avt.h"

namespace XsltPrivate {

namespace {

// The words accepted for level; the null entry ends the table for GetEnumAttribute.
const CEnumItem kLevels[] = {
    {u"single", CNumber::LevelSingle},
    {u"multiple", CNumber::LevelMultiple},
    {u"any", CNumber::LevelAny},
    {nullptr, 0},
};

} // namespace

void CNumber::Compile(CStaticContext& context) {
  CStylesheetElement::Compile(context);
  m_level = context.GetEnumAttribute(u"level", kLevels, LevelSingle, false);
  m_count = CompilePatternAttribute(context, u"count", nullptr, false);
  m_from = CompilePatternAttribute(context, u"from", nullptr, false);
  m_value = CompileExpressionAttribute(context, u"value", nullptr, false);
  // format is the only template here given a default, "1", used when the attribute is absent.
  m_format = CompileAvtAttribute(context, u"format", u"1", false);
  m_lang = CompileAvtAttribute(context, u"lang", nullptr, false);
  m_letterValue = CompileAvtAttribute(context, u"letter-value", nullptr, false);
  m_groupingSeparator = CompileAvtAttribute(context, u"grouping-separator", nullptr, false);
  m_groupingSize = CompileAvtAttribute(context, u"grouping-size", nullptr, false);
  context.RequireEmptyContent();
}

} // namespace XsltPrivate
