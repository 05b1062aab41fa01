#include "xslt/run/instructions/ResultNames.h"

#include "xml/tree/QName.h"
#include "xslt/run/context/Context.h"

namespace XsltPrivate {

namespace {

// The text of a template made only of literal text, else null.
const Core::String* ConstantText(const Xslt::CAvt* avt) {
  static const Core::String empty;
  const auto* parsed = dynamic_cast<const CPrivateAvt*>(avt);
  if (!parsed) return nullptr;
  int32_t parts = parsed->GetPartCount();
  if (parts == 0) return &empty;
  if (parts == 1 && !parsed->GetExpressionPart(0)) return &parsed->GetLiteralPart(0);
  return nullptr;
}

} // namespace

bool IsProcessingInstructionTarget(Core::StringView name) {
  if (!Dom::IsNCName(name)) return false;
  if (name.size() != 3) return true;
  return !((name[0] | 0x20) == u'x' && (name[1] | 0x20) == u'm' && (name[2] | 0x20) == u'l');
}

Core::String EvaluateText(CContext& context, const Xslt::CAvt* avt) {
  if (const Core::String* text = ConstantText(avt)) return *text;
  return context.EvaluateAvt(avt);
}

} // namespace XsltPrivate
