#pragma once
// The choices of an option of xsl:sort, and the options known without a
// context: the compile keeps them, the run evaluates the others.
#include <cstdint>

#include "xslt/base/SortAttributes.h"

namespace XsltPrivate {

class CSort;

struct CSortChoice {
  const char16_t* text;
  int32_t value;
};

// The options of the sort when no expression is in them and each value is
// one of its choices; false otherwise.
bool ConstantSortOptions(const CSort& sort, Xslt::CSortAttributes& attributes);

} // namespace XsltPrivate
