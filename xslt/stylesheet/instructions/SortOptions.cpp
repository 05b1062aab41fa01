#include "xslt/stylesheet/instructions/SortOptions.h"


#include "xslt/stylesheet/Avt.h"
#include "xslt/stylesheet/instructions/Sort.h"

namespace XsltPrivate {

using Xslt::CSortAttributes;

namespace {

// The text of an AVT without expressions; false for any other.
bool ConstantText(const Xslt::CAvt* avt, Core::String& text) {
  auto* parts = dynamic_cast<const CPrivateAvt*>(avt);
  if (!parts) return false;
  text.clear();
  for (int32_t i = 0, n = parts->GetPartCount(); i < n; ++i) {
    if (parts->GetExpressionPart(i)) return false;
    text += parts->GetLiteralPart(i);
  }
  return true;
}

// As EvaluateChoice for an AVT that needs no evaluation and gives one of
// the choices; false otherwise.
bool ConstantChoice(const Xslt::CAvt* avt, CSortChoices choices, int32_t fallback,
                    int32_t& value) {
  if (!avt) {
    value = fallback;
    return true;
  }
  Core::String text;
  if (!ConstantText(avt, text)) return false;
  for (const CSortChoice& choice : choices) {
    if (text == choice.text) {
      value = choice.value;
      return true;
    }
  }
  return false;
}

} // namespace

bool ConstantSortOptions(const CSort& sort, CSortAttributes& attributes) {
  if (sort.GetLang() && !ConstantText(sort.GetLang(), attributes.lang)) return false;
  return ConstantChoice(sort.GetDataType(), kDataTypes, CSortAttributes::Text, attributes.dataType) &&
         ConstantChoice(sort.GetOrder(), kOrders, CSortAttributes::Ascending, attributes.order) &&
         ConstantChoice(sort.GetCaseOrder(), kCaseOrders, CSortAttributes::NoCaseOrder, attributes.caseOrder);
}

} // namespace XsltPrivate
