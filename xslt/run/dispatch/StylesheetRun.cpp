// The run of a compiled stylesheet: the declaration passes that turn the
// modules' declarations into the run's tables, the source document, the
// global variables and the application of templates to the root; and
// template dispatch: the best rule of a module, then of its imports from the
// last to the first, then the built-in rules.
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

// Every module in falling import precedence: the module, then its imports
// from the last to the first, each the same way.
void VisitModules(CStylesheet& module, const std::function<void(CStylesheet&)>& visit) {
  visit(module);
  const auto& imports = module.GetImports();
  for (int32_t i = imports.GetSize(); i-- > 0;) VisitModules(*imports[i], visit);
}

// Errors of the declaration passes are raised at the declaration.
[[noreturn]] void ThrowAt(CContext& root, CStylesheetElement* declaration, int32_t code, Core::StringView arg1,
                          Core::StringView arg2 = {}) {
  Core::XInterface<CContext> at(new CContext(root, declaration, false));
  at->ThrowError(code, arg1, arg2);
}

void RegisterNamedTemplates(CContext& root, CStylesheet& principal) {
  CNamedTemplateTable* table = root.GetNamedTemplateTable();
  VisitModules(principal, [&](CStylesheet& module) {
    table->MarkImportBoundary();
    const auto& templates = module.GetTemplates();
    for (int32_t i = templates.GetSize(); i-- > 0;) {
      CTemplate* rule = templates[i].Get();
      CExpandedName* name = rule->GetName();
      if (!name) continue;
      if (table->Find(name->NamespaceUri(), name->LocalName(), true))
        ThrowAt(root, rule, CXsltException::DuplicateTemplateName, name->NamespaceUri(), name->LocalName());
      table->Add(rule);
    }
  });
}

void RegisterNamespaceAliases(CContext& root, CStylesheet& principal) {
  CNamespaceAliasTable* table = root.GetNamespaceAliasTable();
  VisitModules(principal, [&](CStylesheet& module) {
    table->MarkImportBoundary();
    const auto& aliases = module.GetNamespaceAliases();
    for (int32_t i = aliases.GetSize(); i-- > 0;) {
      CNamespaceAlias* alias = aliases[i].Get();
      Core::String stylesheetUri = alias->GetStylesheetNamespace();
      Core::String ignored;
      if (table->Lookup(stylesheetUri, ignored, true))
        ThrowAt(root, alias, CXsltException::DuplicateNamespaceAlias, stylesheetUri);
      table->Add(stylesheetUri, alias->GetResultNamespace());
    }
  });
}

void RegisterAttributeSets(CContext& root, CStylesheet& principal) {
  CAttributeSetTable* table = root.GetAttributeSetTable();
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
  CDecimalFormatTable* table = root.GetDecimalFormatTable();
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
  CPrivateOutputOptions* options = root.GetOutputOptions();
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
  Xslt::CDataSet* dataSet = root.GetDataSet();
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
  CTopLevelVariableTable* table = root.GetTopLevelVariableTable();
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

CTemplate* FindImportedTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode);

// The best rule of the module: the highest priority, the later template of
// two with the same (and error 23); rules of different modules never clash.
CTemplate* FindTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode) {
  Dom::XNode node = context.GetCurrentNode();
  if (!node) return nullptr;
  CTemplate* chosen = nullptr;
  double best = 0;
  bool ambiguous = false;
  {
    CRunMatchContext matchContext(context);
    const auto& templates = module.GetModule().GetTemplates();
    module.GetTemplateIndex().ForEachCandidate(mode, node.Get(), [&](int32_t i) {
      CTemplate* rule = templates[i].Get();
      double priority = 0;
      if (!rule->Match(matchContext, mode, priority)) return;
      if (!chosen || priority > best) {
        chosen = rule;
        best = priority;
        ambiguous = false;
      } else if (priority == best) {
        chosen = rule;
        ambiguous = true;
      }
    });
  }
  if (ambiguous) context.ReportError(CXsltException::MultipleMatchingTemplateRules);
  return chosen ? chosen : FindImportedTemplate(module, context, mode);
}

CTemplate* FindImportedTemplate(const CModulePlan& module, CContext& context, const CExpandedName* mode) {
  const auto& imports = module.GetImports();
  for (size_t i = imports.size(); i-- > 0;)
    if (CTemplate* rule = FindTemplate(*imports[i], context, mode)) return rule;
  return nullptr;
}

// What dispatch would make of a node, asked of the modules in the order
// dispatch asks them, without matching a pattern: the first module with a
// candidate decides.
enum EDecision { BuiltInRule, OneRule, TryRules };

EDecision Decide(const CModulePlan& module, const CExpandedName* mode, const Dom::CNode* node, CTemplate*& rule) {
  int32_t index = -1;
  switch (module.GetTemplateIndex().Candidacy(mode, node, index)) {
  case CTemplateIndex::OneForAll:
    rule = module.GetModule().GetTemplates()[index].Get();
    return OneRule;
  case CTemplateIndex::SomeCandidates:
    return TryRules;
  case CTemplateIndex::NoCandidate:
    break;
  }
  const auto& imports = module.GetImports();
  for (size_t i = imports.size(); i-- > 0;) {
    EDecision decision = Decide(*imports[i], mode, node, rule);
    if (decision != BuiltInRule) return decision;
  }
  return BuiltInRule;
}

// An empty rule makes nothing but counts as a level of nesting; at the
// limit it is run, to fail as it does.
bool SkipEmptyRule(CTemplate* rule, CContext& context) {
  if (!rule->IsEmpty()) return false;
  CTopLevelContext* run = context.GetTopLevelContext();
  if (!run->EnterNesting()) return false;
  run->LeaveNesting();
  Core::SpendWork(Core::kCallWork);
  return true;
}

// Out of line, so that dispatch reaches it by a jump and a deep recursion
// does not carry the frames of both.
[[gnu::noinline]] void RunTemplate(CTemplate* rule, CContext& context, const CParamList& parameters) {
  CContext::RunInTemplateChild(context, rule, rule->BindsLocally(),
                               [&](CContext& child) { rule->Execute(child, parameters); });
}

// Whether dispatch chooses the rule for the node without trying a pattern:
// the first module with a candidate has the rule as its only one, matching
// every node of the kind (the identity rule matches every attribute and
// child node, so the modules dispatch would ask after it never count).
bool OnlyCandidate(const CModulePlan& principal, const CExpandedName* mode, const Dom::CNode* node,
                   const CTemplate* rule) {
  CTemplate* chosen = nullptr;
  return Decide(principal, mode, node, chosen) == OneRule && chosen == rule;
}

bool AttributesOnlyFor(const CModulePlan& principal, const CExpandedName* mode, const Dom::CNode* element,
                       const CTemplate* rule) {
  for (int32_t i = 0, n = element->AttributeCount(); i < n; ++i)
    if (!OnlyCandidate(principal, mode, element->AttributeAt(i), rule)) return false;
  return true;
}

struct CChoice {
  CTemplate* rule;
  bool done;
};
CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode, EDecision decision,
               CTemplate* rule);
inline void Apply(const CModulePlan& principal, CContext& context, const CExpandedName* mode, const CParamList& parameters,
                  CChoice choice);

// An element the walk below is in, and the contexts the identity rule's
// instantiation would have made for it, made when one of its nodes goes
// through dispatch.
struct CIdentityLevel {
  const Dom::CNode* element;
  const Dom::CNode* next;  // the child to visit next
  Core::XInterface<CContext> body, copy, apply;
  Core::XInterface<Xpath::CIterator> nodes;
  Core::XInterface<CContext> list;

  void End() {
    if (!list) return;
    list->EndScope();
    apply->EndScope();
    copy->EndScope();
    body->EndScope();
  }
};

// The identity rule was chosen for the context's element: the element is
// copied as xsl:copy-of copies it, with the same events the rule would
// make, as far as no other rule can match a node of it. A node that some
// other rule may match goes through dispatch in the contexts the rule
// would have made for it, and the walk goes on after it. False, writing
// nothing, when another rule may match an attribute of the element itself.
[[gnu::noinline]] bool CopyByIdentity(const CModulePlan& principal, const CIdentityParts& parts, CTemplate* rule,
                                      CContext& context, const CExpandedName* mode) {
  Dom::XNode root = context.GetCurrentNode();
  if (!root || root->GetNodeType() != Dom::ELEMENT_NODE || context.IsTextOnly() ||
      !AttributesOnlyFor(principal, mode, root.Get(), rule))
    return false;
  // Dispatch from inside nests as the rule's instantiation would; at the
  // limit the rule runs and fails as it does.
  CTopLevelContext* run = context.GetTopLevelContext();
  if (!run->EnterNesting()) return false;
  struct CLeave {
    CTopLevelContext* run;
    ~CLeave() { run->LeaveNesting(); }
  } leave{run};
  std::vector<CIdentityLevel> levels;
  auto enter = [&](const Dom::CNode* element) {
    CopyElementStart(element, context);
    for (int32_t i = 0, n = element->AttributeCount(); i < n; ++i) CopyLeafNode(element->AttributeAt(i), context);
    levels.push_back({element, element->FirstChild(), {}, {}, {}, {}, {}});
  };
  CParamList none;
  try {
    enter(root.Get());
    while (!levels.empty()) {
      CIdentityLevel& level = levels.back();
      const Dom::CNode* child = level.next;
      if (!child) {
        level.End();
        levels.pop_back();
        context.EndElement();
        continue;
      }
      level.next = child->NextSibling();
      CTemplate* chosen = nullptr;
      const EDecision decision = Decide(principal, mode, child, chosen);
      if (decision == OneRule && chosen == rule) {
        if (child->GetNodeType() != Dom::ELEMENT_NODE) {
          CopyLeafNode(child, context);
          continue;
        }
        if (AttributesOnlyFor(principal, mode, child, rule)) {
          enter(child);
          continue;
        }
      }
      if (!level.list) {
        level.body = new CContext(context, rule, true);
        level.body->SetCurrentTemplateRule(rule);
        level.copy = new CContext(*level.body, parts.copy, false);
        level.apply = new CContext(*level.copy, parts.apply, false);
        level.nodes = parts.select->Iterate(Dom::XNode(const_cast<Dom::CNode*>(level.element)));
        level.list = new CContext(*level.apply, level.nodes.Get());
      }
      while (level.nodes->GetNode().Get() != child) level.nodes->Next();
      Core::SpendWork(Core::kCallWork);
      // Decided already: dispatch goes on from the decision.
      Apply(principal, *level.list, mode, none, Choose(principal, *level.list, mode, decision, chosen));
    }
  } catch (...) {
    // Inner scopes end first.
    while (!levels.empty()) levels.pop_back();
    throw;
  }
  return true;
}


// An element the built-in rule's walk is in, and the contexts the rule
// would have made for it, made when one of its children goes through
// dispatch.
struct CBuiltInLevel {
  const Dom::CNode* element;
  const Dom::CNode* next;  // the child to visit next
  Core::XInterface<CContext> rule;
  Core::XInterface<Xpath::CIterator> nodes;
  Core::XInterface<CContext> list;
};

// Children of an element or the root go through template dispatch again,
// from the principal stylesheet's rules (also after xsl:apply-imports), in
// the same mode and without parameters. Where no rule can match a child,
// its built-in rule runs here, as a walk over the tree: text is copied and
// an element's children are visited in turn, without contexts; a child some
// rule can match goes through dispatch in the contexts the built-in rules
// would have made for it.
void ApplyBuiltInElementRule(CContext& context, const CExpandedName* mode) {
  CTopLevelContext* run = context.GetTopLevelContext();
  const CModulePlan& principal = run->GetPlan().GetPrincipal();
  CStylesheet* stylesheet = &principal.GetModule();
  if (!run->EnterNesting()) context.ThrowError(CXsltException::RecursionTooDeep, u"built-in template rule");
  Dom::XNode root = context.GetCurrentNode();
  // Each level holds one level of nesting.
  std::vector<CBuiltInLevel> levels;
  levels.reserve(8);
  levels.push_back({root.Get(), root->FirstChild(), {}, {}, {}});
  // The contexts of the levels down to depth, each made over its parent's.
  auto makeContexts = [&](size_t depth) {
    for (size_t k = 0; k <= depth; ++k) {
      CBuiltInLevel& level = levels[k];
      if (level.list) continue;
      CContext* parent = &context;
      if (k > 0) {
        CBuiltInLevel& up = levels[k - 1];
        while (up.nodes->GetNode().Get() != level.element) up.nodes->Next();
        parent = up.list.Get();
      }
      level.rule = CContext::RuleChildFor(*parent, stylesheet);
      level.nodes = CDirectSelect::Children().Iterate(Dom::XNode(const_cast<Dom::CNode*>(level.element)));
      level.list = CContext::ListChildFor(*level.rule, level.nodes.Get());
    }
  };
  CParamList none;
  try {
    while (!levels.empty()) {
      const size_t depth = levels.size() - 1;
      CBuiltInLevel& level = levels.back();
      const Dom::CNode* child = level.next;
      if (!child) {
        if (level.list) {
          level.list->EndScope();
          level.rule->EndScope();
        }
        levels.pop_back();
        run->LeaveNesting();
        continue;
      }
      level.next = child->NextSibling();
      CTemplate* rule = nullptr;
      const EDecision decision = Decide(principal, mode, child, rule);
      if (decision == BuiltInRule) {
        const int32_t type = child->GetNodeType();
        if (type == Dom::TEXT_NODE || type == Dom::CDATA_SECTION_NODE) {
          Core::StringView text = child->ValueView();
          if (!text.empty()) context.Characters(text);
          continue;
        }
        if (type != Dom::ELEMENT_NODE) continue;
        if (run->EnterNesting()) {
          levels.push_back({child, child->FirstChild(), {}, {}, {}});
          continue;
        }
        // At the limit the rule is applied as dispatch applies it, to fail
        // as it does.
      } else if (decision == OneRule && SkipEmptyRule(rule, context)) {
        continue;
      }
      makeContexts(depth);
      CBuiltInLevel& at = levels[depth];
      while (at.nodes->GetNode().Get() != child) at.nodes->Next();
      Apply(principal, *at.list, mode, none, Choose(principal, *at.list, mode, decision, rule));
    }
  } catch (...) {
    // Unwound, the levels end here, inner first, each list before its rule,
    // as ones not kept do.
    while (!levels.empty()) {
      CBuiltInLevel& level = levels.back();
      if (level.rule) {
        (levels.size() > 1 ? *levels[levels.size() - 2].list : context).ForgetRuleChild(level.rule.Get());
        if (level.list) level.rule->ForgetRuleChild(level.list.Get());
        level.list = nullptr;
        level.nodes = nullptr;
        level.rule = nullptr;
      }
      levels.pop_back();
      run->LeaveNesting();
    }
    throw;
  }
}

void ApplyBuiltInRule(CContext& context, const CExpandedName* mode) {
  Dom::XNode node = context.GetCurrentNode();
  if (!node) return;
  switch (node->GetNodeType()) {
  case Dom::ELEMENT_NODE:
  case Dom::DOCUMENT_NODE:
    ApplyBuiltInElementRule(context, mode);
    break;
  case Dom::ATTRIBUTE_NODE:
  case Dom::TEXT_NODE:
  case Dom::CDATA_SECTION_NODE: {
    Core::StringView text = node->ValueView();
    if (!text.empty()) context.Characters(text);
    break;
  }
  default:
    break;
  }
}

// The rule Decide chose, or the best rule found by trying the candidates;
// null for the built-in rule. Done when the rule made nothing.
CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode, EDecision decision,
               CTemplate* rule) {
  if (decision == TryRules) rule = FindTemplate(principal, context, mode);
  if (rule && SkipEmptyRule(rule, context)) return {nullptr, true};
  return {rule, false};
}

// Out of line, so that dispatch keeps a small frame of its own.
[[gnu::noinline]] CChoice Choose(const CModulePlan& principal, CContext& context, const CExpandedName* mode) {
  CTemplate* rule = nullptr;
  EDecision decision = TryRules;
  if (Dom::XNode node = context.GetCurrentNode()) decision = Decide(principal, mode, node.Get(), rule);
  return Choose(principal, context, mode, decision, rule);
}

inline void Apply(const CModulePlan& principal, CContext& context, const CExpandedName* mode, const CParamList& parameters,
                  CChoice choice) {
  if (choice.done) return;
  if (!choice.rule) {
    ApplyBuiltInRule(context, mode);
    return;
  }
  if (const CIdentityParts* parts = context.GetTopLevelContext()->GetPlan().GetIdentityParts(*choice.rule);
      parts && CopyByIdentity(principal, *parts, choice.rule, context, mode))
    return;
  RunTemplate(choice.rule, context, parameters);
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

  CParamList external;
  BindExternalParams(*root, parameters, external);
  RegisterNamedTemplates(*root, stylesheet);
  RegisterNamespaceAliases(*root, stylesheet);
  RegisterAttributeSets(*root, stylesheet);
  RegisterDecimalFormats(*root, stylesheet);
  MergeOutputDeclarations(*root, stylesheet);
  output->SetOutputOptions(root->GetOutputOptions());
  RegisterKeys(*root, stylesheet, keys);
  RegisterGlobalVariables(*root, stylesheet, external);

  root->LoadSourceDocument(sourceUri, inputHandler, sourceNode);
  if (sourceRead) sourceRead();
  run->GetTopLevelVariableTable()->EvaluateAll(*root);
  root->StartDocument();
  CParamList none;
  ApplyTemplates(*root, nullptr, none);
  root->EndDocument();
  root->EndScope();
}

void ApplyTemplates(CContext& context, const CExpandedName* mode, const CParamList& parameters) {
  const CModulePlan& principal = context.GetTopLevelContext()->GetPlan().GetPrincipal();
  Apply(principal, context, mode, parameters, Choose(principal, context, mode));
}

void ApplyImports(CContext& context, const CStylesheet& module, const CExpandedName* mode) {
  if (CTemplate* rule = FindImportedTemplate(context.GetTopLevelContext()->GetPlan().GetModulePlan(module), context, mode)) {
    CParamList none;
    RunTemplate(rule, context, none);
  } else {
    ApplyBuiltInRule(context, mode);
  }
}

} // namespace XsltPrivate
