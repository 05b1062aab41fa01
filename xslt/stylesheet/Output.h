#pragma once
// A compiled xsl:output: the settings it gives, in the record the run's
// merged settings use. Merging the declarations of all modules is the run's
// declaration pass.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "xml/writer/OutputOptions.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/TopLevel.h"

namespace XsltPrivate {

class COutput : public CTopLevel {
public:
  void Compile(CStaticContext& context);

  // The settings its attributes give; a method given as a prefixed QName
  // is the method name, any other the method kind.
  const Xslt::COutputOptions& GetSettings() const { return m_settings; }
  int32_t GetCdataSectionElementCount() const { return static_cast<int32_t>(m_cdataSectionElements.size()); }
  CExpandedName* GetCdataSectionElement(int32_t i) const {
    return m_cdataSectionElements[static_cast<size_t>(i)].Get();
  }

private:
  Xslt::COutputOptions m_settings;
  std::vector<Core::XInterface<CExpandedName>> m_cdataSectionElements;
};

} // namespace XsltPrivate
