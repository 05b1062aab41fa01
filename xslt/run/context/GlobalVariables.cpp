// Evaluating a global needs a run-time context of its own; kept apart from the
// variable tables so that the tables do not depend on the context that uses them.
#include "xslt/run/context/VariableTable.h"

#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Variable.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/KeptNodeSet.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

// A chain of globals each computed from the next nests this once per link,
// so its frame holds little: the value goes straight to its place.
Core::XInterface<Xpath::CValue> CTopLevelVariableTable::Evaluate(int32_t index) {
  Core::XInterface<Xpath::CValue>& value = m_values[size_t(index)];
  if (value || size_t(index) >= m_scratch.size() || !m_runContext) return value;
  CScratch& scratch = m_scratch[size_t(index)];
  CExpandedName* name = scratch.param ? scratch.param->GetName() : scratch.variable->GetName();
  if (scratch.inProgress) m_runContext->ThrowError(Xslt::CXsltException::CircularVariableDefinitions,
                                                   name->NamespaceUri(), name->LocalName());
  CNestingLevel level(*m_runContext, name->LocalName());
  // Cleared also when the evaluation fails: whoever catches that failure may
  // still ask for the global.
  struct CInProgress {
    bool& flag;
    ~CInProgress() { flag = false; }
  } inProgress{scratch.inProgress};
  scratch.inProgress = true;
  CStylesheetElement* declaration = scratch.param ? static_cast<CStylesheetElement*>(scratch.param.Get())
                                                  : static_cast<CStylesheetElement*>(scratch.variable.Get());
  Core::XInterface<CContext> child(new CContext(*m_runContext, declaration, true));
  child->KeepDocumentsForRun();
  Core::XInterface<Xpath::CValue> own = scratch.param ? scratch.param->Evaluate(*child) : scratch.variable->Evaluate(*child);
  child->EndScope();
  // A node set that turns out to need itself is reported as this global.
  value = KeepNodeSetValue(own.Get(), child.Get(), name->NamespaceUri(), name->LocalName());
  return value;
}

void CTopLevelVariableTable::EvaluateAll(CContext& runContext) {
  m_runContext = &runContext;
  try {
    for (int32_t i = 0, n = int32_t(m_values.size()); i < n; ++i) Evaluate(i);
  } catch (...) {
    EndEvaluation();
    throw;
  }
  EndEvaluation();
}

} // namespace XsltPrivate
