#pragma once
// The options of one sort key, as xsl:sort gives them and the sorted arrays
// compare by them.
#include <cstdint>

#include "core/String.h"

namespace Xslt {

// How one key compares.
struct CSortAttributes {
  enum : int32_t { Text = 0, Number = 1 };
  enum : int32_t { Ascending = 0, Descending = 1 };
  enum : int32_t { NoCaseOrder = 0, UpperFirst = 1, LowerFirst = 2 };

  // Kept and copied; languages do not change the comparison.
  Core::String lang = u"en";
  int32_t dataType = Text;
  // Kept with the record for its users; the comparison does not read them.
  Core::String extra1;
  Core::String extra2;
  int32_t order = Ascending;
  int32_t caseOrder = NoCaseOrder;
};

} // namespace Xslt
