#pragma once
// The values of one xsl:key declaration as the run's data set asks for
// them: one for each declaration, made when a run starts.
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/run/data/Keys.h"

namespace XsltPrivate {

class CContext;
class CKey;

class CKeyValues final : public Xslt::CKeyHandler {
public:
  // The run context outlives every use: tables are built during the run.
  CKeyValues(CKey* key, CContext* runContext);
  ~CKeyValues() override;

  // A key whose match or use needs its own values while they are asked for
  // (key() on its own name, directly or through other keys) would ask
  // forever: that is fatal error 60, raised at the declaration.
  void GetKeyValues(const Dom::XNode& node, std::vector<Core::String>& values) override;
  // The run ends: the context kept holds the run, which holds this handler.
  void EndRun();

private:
  Core::XInterface<CKey> m_key;
  CContext* m_runContext;
  Dom::XNode m_active;  // the node whose values are being asked for
  // The declaration's context of the last node indexed, ended.
  Core::XInterface<CContext> m_declaration;
};

} // namespace XsltPrivate
