/*
 * Checks processing-instruction targets and gives an attribute value template's text, taking
 * constant text without evaluating it.
 */
#include "xslt/run/instructions/ResultNames.h"

#include "xml/tree/QName.h"
#include "xslt/run/context/Context.h"

namespace XsltPrivate {

bool IsProcessingInstructionTarget(Core::StringView name) {
  if (!Dom::IsNCName(name)) return false;
  if (name.size() != 3) return true;
  // OR-ing with 0x20 lowers an ASCII capital, so "XML" and "xMl" fail like "xml".
  return !((name[0] | 0x20) == u'x' && (name[1] | 0x20) == u'm' && (name[2] | 0x20) == u'l');
}

Core::String EvaluateText(CContext& context, const Xslt::CAvt* avt) {
  if (const Core::String* text = avt->GetConstantText()) return *text;
  return context.EvaluateAvt(avt);
}

} // namespace XsltPrivate
