#pragma once
// Everything that lives for one run of a compiled stylesheet: the tables the
// declaration pass fills from all modules (those decided once are read from
// the stylesheet's plan), the run's services and the
// document cache. Every run-time context of the run holds it.
//
// Values of a run may hold run-time contexts (a lazy node set keeps the
// context it was made in), and contexts hold this object: Shutdown, at the
// end of the run, drops the values and documents so the cycles are broken.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "xpath/Context.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/stylesheet/patterns/MatchContext.h"
#include "xslt/run/data/SortedArray.h"

namespace Xslt {
class CDataSet;
class CExtensionHandler;
class CLocationHandler;
class CTopLevelExtensionContext;
class CXsltImplementation;
} // namespace Xslt

namespace XsltPrivate {

class CAttributeSetTable;
class CContext;
class CKeyRuleSets;
class CModeCache;
class CDecimalFormatTable;
class CDoctypeSet;
class CDocumentCache;
class CNumber;
class CNumberCounts;
class CPrivateOutputOptions;
class CStylesheet;
class CStylesheetPlan;
class CTopLevelVariableTable;
class CXsltFunctionLibrary;
class CXsltFunctionTable;

class CTopLevelContext : public Core::CInterface {
public:
  // The plan outlives the run.
  CTopLevelContext(const CStylesheetPlan& plan, Xslt::CLocationHandler* locationHandler,
                   Xslt::CXsltImplementation* implementation);
  ~CTopLevelContext() override;

  CStylesheet* GetStylesheet() const { return m_stylesheet.Get(); }
  const CStylesheetPlan& GetPlan() const { return *m_plan; }
  CAttributeSetTable* GetAttributeSetTable() const { return m_attributeSets.Get(); }
  CDecimalFormatTable* GetDecimalFormatTable() const { return m_decimalFormats.Get(); }
  CPrivateOutputOptions* GetOutputOptions() const { return m_outputOptions.Get(); }
  CTopLevelVariableTable* GetTopLevelVariableTable() const { return m_variables.Get(); }
  CDoctypeSet* GetDoctypeSet() const { return m_doctypes.Get(); }
  Xslt::CDataSet* GetDataSet() const { return m_dataSet.Get(); }
  Xpath::CFunctionLibrary* GetCoreFunctionLibrary() const { return m_coreFunctions.Get(); }
  CXsltFunctionTable* GetXsltFunctionTable() const { return m_xsltFunctions.Get(); }
  CDocumentCache* GetDocumentCache() const { return m_documents.Get(); }
  // The lasting evaluation cache of pattern predicates (see CMatchContext),
  // made at the first request and dropped at Shutdown.
  Xpath::CEvaluationCache* GetPatternCache();
  // The positions pattern candidates were last found at among their
  // siblings, made at the first request and dropped at Shutdown.
  CSiblingPositions* GetSiblingPositions();
  // The nodes template rules of one key() call match, made at the first
  // request and dropped at Shutdown.
  CKeyRuleSets* GetKeyRuleSets();
  // The modes the template indexes found last in this run.
  CModeCache& GetModeCache() { return *m_modeCache; }
  // What an xsl:number remembers from one execution for the next (a
  // document numbered in order is counted in one pass).
  CNumberCounts& GetNumberCounts(const CNumber* number) {
    return number == m_lastNumber ? *m_lastNumberCounts : FindNumberCounts(number);
  }
  Xslt::CExtensionHandler* GetExtensionHandler() const { return m_extensionHandler.Get(); }
  Xslt::CTopLevelExtensionContext* GetTopLevelExtensionContext() const { return m_extensionContext.Get(); }
  Xslt::CLocationHandler* GetLocationHandler() const { return m_locationHandler.Get(); }
  Xslt::CXsltImplementation* GetImplementation() const { return m_implementation.Get(); }
  // What every evaluation is given: the data set as XPath sees it, and the
  // implementation's XPath implementation.
  Xpath::CDataSet* GetExprDataSet() const { return m_exprDataSet.Get(); }
  Xpath::CXpathImplementation* GetXpathImplementation() const { return m_xpathImplementation.Get(); }
  // XPath contexts given back by the run's contexts, each with its function
  // library, holding nothing until a context takes one again: shared by the
  // run, so that a recursion's levels keep none of their own.
  std::vector<Core::XInterface<Xpath::CContext>>& GetSpareXpathContexts() { return m_spareXpath; }
  // The items of the parameter lists of the calls under way.
  CParamStack& GetParamStack() { return m_paramStack; }

  // Nesting of template bodies, built-in rules and global evaluations, with
  // the stack they use. Enter returns false when one more would go too deep
  // for the stack; each true answer is matched by one Leave.
  bool EnterNesting();
  void LeaveNesting() { --m_nesting; }
  int32_t GetNesting() const { return m_nesting; }

  // The run-time scopes as the package contexts see them. A scope starts
  // the package contexts only once package code may run while it is open
  // (StartPackageScopes, called before any extension code runs): most
  // scopes of a run see no package code, and for them Start and Finish of
  // every package would be all their cost. Scopes end innermost first.
  void OpenPackageScope(bool freshVariableTable) { m_unstartedScopes.push_back(freshVariableTable); }
  void ClosePackageScope();
  // Starts the package contexts for every open scope that has not started
  // them, outermost first.
  void StartPackageScopes();

  // The end of the run: drops global values, the packages' run state and
  // every document kept.
  void Shutdown();

  // A sorted array of the run's own kind, empty, that no sort uses now: one
  // kept from a sort before, or a new one kept from now on.
  Core::XInterface<CBasicSortedArray> TakeSortedArray();

private:
  CNumberCounts& FindNumberCounts(const CNumber* number);

  const CStylesheetPlan* m_plan;
  Core::XInterface<CStylesheet> m_stylesheet;
  Core::XInterface<CAttributeSetTable> m_attributeSets;
  Core::XInterface<CDecimalFormatTable> m_decimalFormats;
  Core::XInterface<CPrivateOutputOptions> m_outputOptions;
  Core::XInterface<CTopLevelVariableTable> m_variables;
  Core::XInterface<CDoctypeSet> m_doctypes;
  Core::XInterface<Xslt::CDataSet> m_dataSet;
  Core::XInterface<Xpath::CFunctionLibrary> m_coreFunctions;
  Core::XInterface<CXsltFunctionTable> m_xsltFunctions;
  Core::XInterface<CDocumentCache> m_documents;
  Core::XInterface<Xpath::CEvaluationCache> m_patternCache;
  std::unique_ptr<CSiblingPositions> m_siblingPositions;
  std::unique_ptr<CKeyRuleSets> m_keyRuleSets;
  std::unique_ptr<CModeCache> m_modeCache;
  std::unordered_map<const CNumber*, std::unique_ptr<CNumberCounts>> m_numberCounts;
  // The last one asked for: most numbering runs one xsl:number many times.
  const CNumber* m_lastNumber = nullptr;
  CNumberCounts* m_lastNumberCounts = nullptr;
  Core::XInterface<Xslt::CExtensionHandler> m_extensionHandler;
  Core::XInterface<Xslt::CTopLevelExtensionContext> m_extensionContext;
  Core::XInterface<Xslt::CLocationHandler> m_locationHandler;
  Core::XInterface<Xslt::CXsltImplementation> m_implementation;
  Core::XInterface<Xpath::CDataSet> m_exprDataSet;
  Core::XInterface<Xpath::CXpathImplementation> m_xpathImplementation;
  std::vector<Core::XInterface<Xpath::CContext>> m_spareXpath;
  CParamStack m_paramStack;

  // The innermost open scopes that have not started the package contexts,
  // outermost first, with their flags; the scopes below them have. A byte
  // each: pushed and popped for every scope, where bits cost more.
  std::vector<uint8_t> m_unstartedScopes;
  // Arrays of sorts, one per level of sorts nested in one another.
  std::vector<Core::XInterface<CBasicSortedArray>> m_sortedArrays;
  int32_t m_nesting = 0;
  // Where the stack stood when the run began, and how far it may grow.
  uintptr_t m_stackBase = 0;
  uintptr_t m_stackBudget = 0;
};

// One more level of nesting (of a template body, a global's evaluation, an
// attribute set's use...) for the length of a scope. A level that would go
// too deep for the stack is fatal error 56, raised through the context with
// the name given.
class CNestingLevel {
public:
  CNestingLevel(CContext& context, Core::StringView name);
  ~CNestingLevel();
  CNestingLevel(const CNestingLevel&) = delete;
  CNestingLevel& operator=(const CNestingLevel&) = delete;

private:
  CTopLevelContext* m_run;
};

} // namespace XsltPrivate
