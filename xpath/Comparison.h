#pragma once
// The codes of the six comparison operators: the parser writes them into
// the comparison expressions, CompareValues reads them, and a host's
// comparison extension is given them: one numbering.
#include <cstdint>

#include "xpath/Number.h"

namespace XpathPrivate {

enum : int32_t {
  CompareEqual = 0,
  CompareNotEqual = 1,
  CompareLess = 2,
  CompareGreater = 3,
  CompareLessOrEqual = 4,
  CompareGreaterOrEqual = 5,
};

// a op b for numbers, by IEEE rules.
bool CompareNumbers(int32_t op, Xpath::CNumber a, Xpath::CNumber b);

} // namespace XpathPrivate

namespace Xpath {
// For a host's comparison extension.
using XpathPrivate::CompareEqual;
using XpathPrivate::CompareGreater;
using XpathPrivate::CompareGreaterOrEqual;
using XpathPrivate::CompareLess;
using XpathPrivate::CompareLessOrEqual;
using XpathPrivate::CompareNotEqual;
using XpathPrivate::CompareNumbers;
} // namespace Xpath
