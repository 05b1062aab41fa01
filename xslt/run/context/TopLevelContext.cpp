#include "xslt/run/context/TopLevelContext.h"

#include "xslt/run/instructions/NumberCounts.h"

#include <algorithm>

#include "core/StackLimit.h"
#include "xml/writer/OutputOptions.h"
#include "xml/xslt/LocationHandler.h"
#include "xpath/Function.h"
#include "xpath/evaluation/EvaluationCache.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/data/KeyRuleSets.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/run/context/AttributeSetTable.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelTables.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/context/ModeCache.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/data/DoctypeSet.h"
#include "xslt/run/data/DocumentCache.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/base/XsltException.h"
#include "xslt/run/functions/XsltFunctionLibrary.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltPrivate {

namespace {

// How much of the stack a run may take for nested templates: half of what
// the process may have (the other half is left to what runs inside the
// deepest template: expressions, output, library code).
uintptr_t StackBudget() {
  constexpr uintptr_t kMost = uintptr_t(256) << 20;
  return std::min(Core::GetStackSizeLimit(), kMost) / 2;
}

} // namespace

CTopLevelContext::CTopLevelContext(const CStylesheetPlan& plan, Xslt::CLocationHandler* locationHandler,
                                   Xslt::CXsltImplementation* implementation)
    : m_plan(&plan),
      m_stylesheet(&plan.GetStylesheet()),
      m_attributeSets(new CAttributeSetTable()),
      m_decimalFormats(new CDecimalFormatTable()),
      m_outputOptions(new CPrivateOutputOptions()),
      m_variables(new CTopLevelVariableTable()),
      m_doctypes(new CDoctypeSet()),
      m_coreFunctions(new Xpath::CCoreFunctionLibrary()),
      m_xsltFunctions(new CXsltFunctionTable()),
      m_modeCache(std::make_unique<CModeCache>()),
      m_locationHandler(locationHandler),
      m_implementation(implementation) {
  if (Xslt::CDataSetFactory* factory = implementation->GetDataSetFactory()) m_dataSet = factory->CreateDataSet();
  else m_dataSet = new CBasicDataSet();
  m_dataSet->SetIdHandler(Core::XInterface<Xslt::CIdHandler>(new CPrivateIdHandler(m_doctypes.Get())).Get());
  m_documents = new CDocumentCache(m_doctypes.Get(), m_dataSet.Get(), m_locationHandler.Get());
  m_extensionHandler = implementation->GetExtensionHandler();
  if (m_extensionHandler) m_extensionContext = m_extensionHandler->CreateTopLevelExtensionContext();
  m_exprDataSet = new CPrivateExprDataSet(m_dataSet.Get());
  m_xpathImplementation = implementation->GetXpathImplementation();
  m_stackBase = Core::GetStackPosition();
  m_stackBudget = StackBudget();
}

CTopLevelContext::~CTopLevelContext() { Shutdown(); }

bool CTopLevelContext::EnterNesting() {
  uintptr_t here = Core::GetStackPosition();
  if (here < m_stackBase && m_stackBase - here > m_stackBudget) return false;
  ++m_nesting;
  return true;
}

CNestingLevel::CNestingLevel(CContext& context, Core::StringView name) : m_run(context.GetTopLevelContext()) {
  if (!m_run->EnterNesting()) context.ThrowError(Xslt::CXsltException::RecursionTooDeep, name);
}

CNestingLevel::~CNestingLevel() { m_run->LeaveNesting(); }

Xpath::CEvaluationCache* CTopLevelContext::GetPatternCache() {
  if (!m_patternCache) m_patternCache = new Xpath::CEvaluationCache(true);
  return m_patternCache.Get();
}

CNumberCounts& CTopLevelContext::FindNumberCounts(const CNumber* number) {
  std::unique_ptr<CNumberCounts>& counts = m_numberCounts[number];
  if (!counts) counts = std::make_unique<CNumberCounts>();
  m_lastNumber = number;
  m_lastNumberCounts = counts.get();
  return *counts;
}

CKeyRuleSets* CTopLevelContext::GetKeyRuleSets() {
  if (!m_keyRuleSets) m_keyRuleSets = std::make_unique<CKeyRuleSets>();
  return m_keyRuleSets.get();
}

CSiblingPositions* CTopLevelContext::GetSiblingPositions() {
  if (!m_siblingPositions) m_siblingPositions = std::make_unique<CSiblingPositions>();
  return m_siblingPositions.get();
}

void CTopLevelContext::ClosePackageScope() {
  if (!m_unstartedScopes.empty()) {
    m_unstartedScopes.pop_back();
    return;
  }
  if (m_extensionContext) m_extensionContext->FinishAll();
}

void CTopLevelContext::StartPackageScopes() {
  if (m_unstartedScopes.empty()) return;
  if (!m_extensionContext) {
    m_unstartedScopes.clear();
    return;
  }
  // A scope counts as started once its Start calls are made, also when one
  // of them throws: its end then finishes every package, as it would have.
  size_t started = 0;
  try {
    while (started < m_unstartedScopes.size()) m_extensionContext->StartAll(m_unstartedScopes[started++] != 0);
  } catch (...) {
    m_unstartedScopes.erase(m_unstartedScopes.begin(), m_unstartedScopes.begin() + std::ptrdiff_t(started));
    throw;
  }
  m_unstartedScopes.clear();
}

Core::XInterface<CBasicSortedArray> CTopLevelContext::TakeSortedArray() {
  for (const Core::XInterface<CBasicSortedArray>& array : m_sortedArrays) {
    if (array->GetUseCount() == 1) {
      // Left with rows only by a sort that failed before its node set.
      array->Clear();
      return array;
    }
  }
  Core::XInterface<CBasicSortedArray> array(new CBasicSortedArray());
  constexpr size_t kKeptArrays = 16;
  if (m_sortedArrays.size() < kKeptArrays) m_sortedArrays.push_back(array);
  return array;
}

void CTopLevelContext::Shutdown() {
  m_sortedArrays.clear();
  // Its values hold contexts of the run and documents.
  m_patternCache = nullptr;
  m_siblingPositions.reset();
  m_keyRuleSets.reset();
  if (m_variables) m_variables->Clear();
  // The packages' run state may hold values too (call arguments left
  // pending, groups of nodes), and so the run through them. Scopes that
  // end while they go find no package state left.
  { Core::XInterface<Xslt::CTopLevelExtensionContext> packages = std::move(m_extensionContext); }
  if (m_documents) m_documents->UnloadRunDocuments();
}

} // namespace XsltPrivate
