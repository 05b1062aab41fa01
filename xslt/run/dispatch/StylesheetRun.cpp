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
#include "xslt/run/context/ExternalParamList.h"
#include "xslt/run/context/ParamList.h"
#include "xslt/run/context/RunMatchContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/context/TopLevelTables.h"
#include "xslt/run/context/VariableTable.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/data/DocumentLoader.h"
#include "xslt/run/output/OutputElementStack.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

using Xslt::CXsltException;

namespace {

// An xsl:key declaration as the data set asks it for values.
class CPrivateKeyHandler : public Xslt::CKeyHandler {
public:
  // The run context outlives every use: indexes are built during the run.
  CPrivateKeyHandler(CKey* key, CContext* runContext) : m_key(key), m_runContext(runContext) {}

  // A key whose match or use needs its own values while they are asked for
  // (key() on its own name, directly or through other keys) would ask
  // forever: that is fatal error 60, raised at the declaration.
  void GetKeyValues(const Dom::XNode& node, std::vector<Core::String>& values) override {
    if (m_active) m_key->ThrowCircular(m_active, *m_runContext);
    struct CActive {
      Dom::XNode& active;
      CActive(Dom::XNode& a, const Dom::XNode& node) : active(a) { active = node; }
      ~CActive() { active = Dom::XNode(); }
    } active(m_active, node);
    m_key->GetKeyValues(node, *m_runContext, values, m_declaration);
  }
  uint32_t GetNodeTypes() override {
    uint32_t types = 0;
    CPattern* match = m_key->GetMatch();
    for (int32_t i = 0, n = match ? match->GetCount() : 0; i < n; ++i) types |= match->GetAt(i)->GetNodeTypes();
    return types;
  }

  bool GetLocalNames(std::vector<Core::String>& names) override {
    CPattern* match = m_key->GetMatch();
    for (int32_t i = 0, n = match ? match->GetCount() : 0; i < n; ++i) {
      Core::String name = match->GetAt(i)->GetLocalName();
      if (name.empty()) return false;
      names.push_back(std::move(name));
    }
    return true;
  }
  bool IsFreeOfEffects() override { return m_key->IsPlain(); }

  // The run ends: the context kept holds the run, which holds this handler.
  void EndRun() { m_declaration = nullptr; }

private:
  Core::XInterface<CKey> m_key;
  CContext* m_runContext;
  Dom::XNode m_active;  // the node whose values are being asked for
  // The declaration's context of the last node indexed, ended.
  Core::XInterface<CContext> m_declaration;
};

using CKeyHandlers = std::vector<Core::XInterface<CPrivateKeyHandler>>;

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

// Every declaration of a key name is registered; all of them count.
void RegisterKeys(CContext& root, CStylesheet& principal, CKeyHandlers& handlers) {
  Xslt::CDataSet* dataSet = root.GetTopLevelContext()->GetDataSet();
  VisitModules(principal, [&](CStylesheet& module) {
    const auto& keys = module.GetKeys();
    for (int32_t i = 0, n = keys.GetSize(); i < n; ++i) {
      CKey* key = keys[i].Get();
      CExpandedName* name = key->GetName();
      Core::XInterface<CPrivateKeyHandler> handler(new CPrivateKeyHandler(key, &root));
      handlers.push_back(handler);
      dataSet->AddKey(name->NamespaceUri(), name->LocalName(), handler.Get());
    }
  });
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
      for (const Core::XInterface<CPrivateKeyHandler>& key : keys) key->EndRun();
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
  RegisterKeys(*root, stylesheet, keys);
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
