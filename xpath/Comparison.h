#pragma once
// The codes of the six comparison operators: the parser writes them into
// the comparison expressions and CompareValues reads them, one numbering.
#include <cstdint>

namespace XpathPrivate {

enum : int32_t {
  CompareEqual = 0,
  CompareNotEqual = 1,
  CompareLess = 2,
  CompareGreater = 3,
  CompareLessOrEqual = 4,
  CompareGreaterOrEqual = 5,
};

} // namespace XpathPrivate
