// The run of a compiled stylesheet: the declaration passes that turn the
// modules' declarations into the run's tables, the source document, the
// global variables and the application of templates to the root.
#include <functional>
#include <vector>

#include "xml/writer/OutputHandler.h"
#include "xml/writer/OutputOptions.h"
#include "xpath/CommonNodeSet.h"
#include "xpath/Value.h"
#include "core/WorkBudget.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/dispatch/Dispatch.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/run/context/AttributeSetTable.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/DocumentLoader.h"
#include "xslt/run/context/ExternalParamList.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/run/context/RunMatchContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/TopLevelTables.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/instructions/KeyValues.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

using Xslt::CXsltException;

namespace {

using CKeyHandlers = std::vector<Core::XInterface<CKeyValues>>;

// Errors of the declaration passes are raised at the declaration.
[[noreturn]] void ThrowAt(CContext& root, CStylesheetElement* declaration, int32_t code, Core::StringView arg1,
                          Core::StringView arg2 = {}) {
  Core::XInterface<CContext> at(new CContext(root, declaration, false));
  at->ThrowError(code, arg1, arg2);
}

// The plan found the duplicates; they are errors of the run, raised where
// the declaration pass meets them.
void CheckNamedTemplates(CContext& root, const CStylesheetPlan& plan) {
  if (CTemplate* rule = plan.GetDuplicateTemplateName()) {
    CExpandedName* name = rule->GetName();
    ThrowAt(root, rule, CXsltException::DuplicateTemplateName, name->NamespaceUri(), name->LocalName());
  }
}

void CheckNamespaceAliases(CContext& root, const CStylesheetPlan& plan) {
  if (CNamespaceAlias* alias = plan.GetDuplicateNamespaceAlias())
    ThrowAt(root, alias, CXsltException::DuplicateNamespaceAlias, alias->GetStylesheetNamespace());
}

void RegisterAttributeSets(CContext& root, CStylesheet& principal) {
  CAttributeSetTable* table = root.GetTopLevelContext()->GetAttributeSetTable();
  VisitModules(principal, [&](CStylesheet& module) {
    table->ResolveAll();
    const auto& sets = module.GetAttributeSets();
    for (int32_t i = sets.GetSize(); i-- > 0;) table->Add(sets[i].Get());
  });
  // A circular chain is an error whether or not anything uses the sets; it
  // is reported at the first declaration of the set it comes back to.
  std::vector<uint8_t> state;
  CMergedAttributeSet* cycle = nullptr;
  VisitModules(principal, [&](CStylesheet& module) {
    const auto& sets = module.GetAttributeSets();
    for (int32_t i = 0, n = sets.GetSize(); i < n && !cycle; ++i) {
      CExpandedName* name = sets[i]->GetName();
      cycle = table->FindCycle(table->Find(name->NamespaceUri(), name->LocalName()), state);
    }
  });
  if (!cycle) return;
  VisitModules(principal, [&](CStylesheet& module) {
    const auto& sets = module.GetAttributeSets();
    for (int32_t i = 0, n = sets.GetSize(); i < n; ++i) {
      CAttributeSet* declaration = sets[i].Get();
      if (declaration->GetName()->Equals(cycle->GetNamespaceUri(), cycle->GetLocalName()))
        ThrowAt(root, declaration, CXsltException::CircularAttributeSets, cycle->GetNamespaceUri(),
                cycle->GetLocalName());
    }
  });
}

// A name may be declared in several modules only with the same symbols; the
// first declaration (of highest import precedence) is the one kept.
void RegisterDecimalFormats(CContext& root, CStylesheet& principal) {
  CDecimalFormatTable* table = root.GetTopLevelContext()->GetDecimalFormatTable();
  VisitModules(principal, [&](CStylesheet& module) {
    const auto& formats = module.GetDecimalFormats();
    for (int32_t i = 0, n = formats.GetSize(); i < n; ++i) {
      CDecimalFormat* format = formats[i].Get();
      CExpandedName* name = format->GetName();
      Core::String namespaceUri = name ? name->GetNamespaceUri() : Core::String();
      Core::String localName = name ? name->GetLocalName() : Core::String();
      if (CDecimalFormat* known = table->Lookup(namespaceUri, localName)) {
        if (!known->Equals(*format))
          ThrowAt(root, format, CXsltException::DuplicateDecimalFormatName, namespaceUri, localName);
        continue;
      }
      table->Add(format);
    }
  });
}

// xsl:output of all modules: a setting given by a module of higher import
// precedence stays; within one module the declaration that comes last wins,
// and a setting given twice is recoverable error 33.
void MergeOutputDeclarations(CContext& root, CStylesheet& principal) {
  CPrivateOutputOptions* options = root.GetTopLevelContext()->GetOutputOptions();
  VisitModules(principal, [&](CStylesheet& module) {
    const uint32_t taken = options->GetIsSetFlags();
    uint32_t setHere = 0;
    const auto& outputs = module.GetOutputs();
    for (int32_t i = outputs.GetSize(); i-- > 0;) {
      COutput* output = outputs[i].Get();
      const Xslt::COutputOptions& settings = output->GetSettings();
      for (const auto& attribute : Xslt::COutputOptions::kAttributes) {
        if (!(settings.GetIsSetFlags() & attribute.bits) || (taken & attribute.bits)) continue;
        if (setHere & attribute.bits) {
          Core::XInterface<CContext> at(new CContext(root, output, false));
          at->ReportError(CXsltException::DuplicateOutputAttribute, attribute.name);
          continue;
        }
        setHere |= attribute.bits;
        options->CopySettings(settings, attribute.bits);
      }
      for (int32_t j = 0, n = output->GetCdataSectionElementCount(); j < n; ++j) {
        CExpandedName* name = output->GetCdataSectionElement(j);
        options->AddCdataSectionElement(name->NamespaceUri(), name->LocalName());
      }
    }
  });
}

// Every declaration of a key name is registered; all of them count. Only
// the basic data set is given keys: they come with their plans.
void RegisterKeys(CContext& root, const CStylesheetPlan& plan, CKeyHandlers& handlers) {
  auto* dataSet = dynamic_cast<CBasicDataSet*>(root.GetTopLevelContext()->GetDataSet());
  if (!dataSet) return;
  const CKeyPlans& plans = plan.GetKeyPlans();
  CKeys keys(plans);
  for (size_t k = 0; k < plans.GetAll().size(); ++k) {
    for (CKey* declaration : plans.GetAll()[k].GetDeclarations()) {
      Core::XInterface<CKeyValues> handler(new CKeyValues(declaration, &root));
      handlers.push_back(handler);
      keys.Add(int32_t(k), handler.Get());
    }
  }
  dataSet->SetKeys(std::move(keys));
}

void RegisterGlobalVariables(CContext& root, CStylesheet& principal, const CParamList& external) {
  CTopLevelVariableTable* table = root.GetTopLevelContext()->GetTopLevelVariableTable();
  VisitModules(principal, [&](CStylesheet& module) {
    table->MarkImportBoundary();
    const auto& params = module.GetParams();
    for (int32_t i = 0, n = params.GetSize(); i < n; ++i) {
      CParam* param = params[i].Get();
      CExpandedName* name = param->GetName();
      if (!table->AddParam(param, external.Find(name->NamespaceUri(), name->LocalName())))
        ThrowAt(root, param, CXsltException::DuplicateVariableName, name->NamespaceUri(), name->LocalName());
    }
    const auto& variables = module.GetVariables();
    for (int32_t i = 0, n = variables.GetSize(); i < n; ++i) {
      CVariable* variable = variables[i].Get();
      CExpandedName* name = variable->GetName();
      if (!table->AddVariable(variable))
        ThrowAt(root, variable, CXsltException::DuplicateVariableName, name->NamespaceUri(), name->LocalName());
    }
  });
}

void BindExternalParams(CContext& root, Xslt::CExternalParamList* parameters, CParamList& list) {
  for (int32_t i = 0, n = parameters ? parameters->GetCount() : 0; i < n; ++i) {
    Core::String qualifiedName, namespaceUri, localName;
    Xpath::CValue* value = nullptr;
    parameters->GetItem(i, qualifiedName, namespaceUri, localName, value);
    if (!qualifiedName.empty()) root.ResolveQName(qualifiedName, namespaceUri, localName, false);
    list.Add(namespaceUri, localName, value);
  }
}

} // namespace

void RunStylesheet(const CStylesheetPlan& plan, Core::StringView sourceUri, Xslt::CInputHandler* inputHandler,
                   const Dom::XNode& sourceNode, Xslt::CLocationHandler* locationHandler,
                   Xslt::COutputHandler* outputHandler, Xslt::CExternalParamList* parameters,
                   const std::function<void()>& sourceRead) {
  CStylesheet& stylesheet = plan.GetStylesheet();
  Core::XInterface<CTopLevelContext> run(new CTopLevelContext(plan, locationHandler, stylesheet.GetImplementation()));
  // Values of the run may hold its contexts, which hold the run: whatever
  // way the run ends, the values go first.
  CKeyHandlers keys;
  struct CShutdown {
    CTopLevelContext* run;
    CKeyHandlers& keys;
    ~CShutdown() {
      run->Shutdown();
      for (const Core::XInterface<CKeyValues>& key : keys) key->EndRun();
    }
  } shutdown{run.Get(), keys};
  Core::XInterface<COutputElementStack> output(new COutputElementStack(outputHandler));
  Core::XInterface<CContext> root(new CContext(run.Get(), output.Get()));

  CParamList external(run->GetParamStack());
  BindExternalParams(*root, parameters, external);
  CheckNamedTemplates(*root, plan);
  CheckNamespaceAliases(*root, plan);
  RegisterAttributeSets(*root, stylesheet);
  RegisterDecimalFormats(*root, stylesheet);
  MergeOutputDeclarations(*root, stylesheet);
  output->SetOutputOptions(root->GetTopLevelContext()->GetOutputOptions());
  RegisterKeys(*root, plan, keys);
  RegisterGlobalVariables(*root, stylesheet, external);

  CDocumentLoader::LoadSourceDocument(*root, sourceUri, inputHandler, sourceNode);
  if (sourceRead) sourceRead();
  run->GetTopLevelVariableTable()->EvaluateAll(*root);
  root->StartDocument();
  CParamList none;
  ApplyTemplates(plan.GetPrincipal(), *root, nullptr, none);
  root->EndDocument();
  root->EndScope();
}

} // namespace XsltPrivate
