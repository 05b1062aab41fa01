#include "xslt/stylesheet/instructions/Number.h"

#include "xslt/stylesheet/StaticContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

namespace {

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
  m_count = context.CompilePatternAttribute(u"count", nullptr, false);
  m_from = context.CompilePatternAttribute(u"from", nullptr, false);
  m_value = context.CompileExpressionAttribute(u"value", nullptr, false);
  m_format = context.CompileAvtAttribute(u"format", u"1", false);
  m_lang = context.CompileAvtAttribute(u"lang", nullptr, false);
  m_letterValue = context.CompileAvtAttribute(u"letter-value", nullptr, false);
  m_groupingSeparator = context.CompileAvtAttribute(u"grouping-separator", nullptr, false);
  m_groupingSize = context.CompileAvtAttribute(u"grouping-size", nullptr, false);
  context.RequireEmptyContent();
}

} // namespace XsltPrivate
