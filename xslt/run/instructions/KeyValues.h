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

  // The use values of the node: none unless the node matches the pattern;
  // the string value of each node of a node-set result, else the result as
  // a string, both evaluated in a child of the run context over the node.
  // A key whose match or use needs its own values while they are asked for
  // (key() on its own name, directly or through other keys) would ask
  // forever: that is fatal error 60, raised at the declaration.
  void GetKeyValues(const Dom::XNode& node, std::vector<Core::String>& values) override;
  // The run ends: the context kept holds the run, which holds this handler.
  void EndRun();

private:
  // Reported at the declaration and the node.
  [[noreturn]] void ThrowCircular(const Dom::XNode& node);

  Core::XInterface<CKey> m_key;
  CContext* m_runContext;
  Dom::XNode m_active;  // the node whose values are being asked for
  // The declaration's context of the last node indexed, ended: one made
  // anew for each node of an index would cost more than the match.
  Core::XInterface<CContext> m_declaration;
};

} // namespace XsltPrivate
