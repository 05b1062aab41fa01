#pragma once
// The decimal formats of a run, by name; the first declaration of a name
// (of highest import precedence) is the one kept.
#include <vector>

#include "core/Interface.h"
#include "xslt/plan/NamedTables.h"

namespace XsltPrivate {

class CDecimalFormat;

// Named formats under their names, the unnamed one under {"#default", "default"}.
class CDecimalFormatTable : public Core::CInterface {
public:
  CDecimalFormatTable();
  ~CDecimalFormatTable() override;

  // Two empty strings ask for the default format.
  CDecimalFormat* Lookup(Core::StringView namespaceUri, Core::StringView localName) const;
  // Under the format's name; the first one added of a name stays.
  void Add(CDecimalFormat* format);

private:
  CExpandedNameIndex m_index;
  std::vector<Core::XInterface<CDecimalFormat>> m_formats;
};

} // namespace XsltPrivate
