#pragma once
// Reports the nodes the output element stack refuses (errors 36 to 40) at the
// context that sent the event.
#include <cstdint>

#include "xslt/run/output/OutputElementStack.h"

namespace XsltPrivate {

class CContext;

class CContextReporter final : public COutputErrorReporter {
public:
  explicit CContextReporter(CContext& context) : m_context(context) {}
  void ReportOutputError(int32_t code) override;

private:
  CContext& m_context;
};

} // namespace XsltPrivate
