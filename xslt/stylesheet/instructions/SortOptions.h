#pragma once
// The choices of an option of xsl:sort, and the options known without a
// context: the compile keeps them, the run evaluates the others.
#include <cstdint>
#include <span>

#include "xslt/base/SortAttributes.h"

namespace XsltPrivate {

class CSort;

struct CSortChoice {
  const char16_t* text;
  int32_t value;
};
using CSortChoices = std::span<const CSortChoice>;

// The words of each option, with the value each one gives.
inline constexpr CSortChoice kDataTypes[] = {{u"text", Xslt::CSortAttributes::Text},
                                             {u"number", Xslt::CSortAttributes::Number}};
inline constexpr CSortChoice kOrders[] = {{u"ascending", Xslt::CSortAttributes::Ascending},
                                          {u"descending", Xslt::CSortAttributes::Descending}};
inline constexpr CSortChoice kCaseOrders[] = {{u"upper-first", Xslt::CSortAttributes::UpperFirst},
                                              {u"lower-first", Xslt::CSortAttributes::LowerFirst}};

// The options of the sort when no expression is in them and each value is
// one of its choices; false otherwise.
bool ConstantSortOptions(const CSort& sort, Xslt::CSortAttributes& attributes);

} // namespace XsltPrivate
