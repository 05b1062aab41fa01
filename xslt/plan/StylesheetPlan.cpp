/*
 * Builds the run-time plan of a compiled stylesheet in two passes. RegisterNames first walks every
 * module to fill the named-template table, the key plans and the alias table, recording the first
 * duplicate it meets. Only then does PlanModule walk each module's templates, variables,
 * parameters and attribute sets, descending through the content of every instruction. On the way
 * it stores, in pointer tables keyed by object, the direct select of each for-each and
 * apply-templates, the template each call names, the namespace list of each literal element and
 * the parts of each identity rule. Each module is planned once, and its imports are planned after
 * its own content.
 */
#include "xslt/plan/StylesheetPlan.h"


#include "xpath/Axis.h"
#include "xpath/NodeTest.h"
#include "xslt/stylesheet/AttributeSet.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/ExtensionInstruction.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/NamespaceAlias.h"
#include "xslt/stylesheet/NamespaceMap.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/stylesheet/Variable.h"
#include "xslt/stylesheet/instructions/ControlInstructions.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/stylesheet/patterns/PlainStep.h"

namespace XsltPrivate {

namespace {

// "@*" or "@node()", or "node()", without predicates, from no start.
bool IsStepOf(const CLocationPathPattern& alternative, int32_t axis, bool anyName) {
  const Xpath::CStepExpr* step = PlainStep(alternative);
  if (!step || step->GetAxisCode() != axis) return false;
  int32_t kind = step->GetNodeTest()->GetKind();
  // With anyName false only node() passes, so in "@*|*" the child alternative is not taken for
  // node().
  return kind == Xpath::CNodeTest::Node || (anyName && kind == Xpath::CNodeTest::Wildcard);
}

// The content of an instruction whose kind says its class.
template <class TInstruction>
decltype(auto) ContentOf(CInstruction& instruction) {
  // The caller's switch on the instruction kind is what makes the static cast hold.
  return static_cast<TInstruction&>(instruction).GetContent();
}

} // namespace

CStylesheetPlan::CStylesheetPlan(CStylesheet& principal)
    : m_stylesheet(&principal),
      m_namedTemplates(new CNamedTemplateTable),
      m_namespaceAliases(new CNamespaceAliasTable) {
  // Literal result elements are planned through the aliases of all modules.
  RegisterNames(principal);
  // m_principal points into m_modules, where the unique_ptr keeps each plan in place as more
  // modules are added.
  m_principal = &PlanModule(principal);
}

void CStylesheetPlan::RegisterNames(CStylesheet& principal) {
  // The boundary marked as each module begins lets the thisModuleOnly lookup below see only names
  // added for this module.
  VisitModules(principal, [&](CStylesheet& module) {
    m_namedTemplates->MarkImportBoundary();
    const auto& templates = module.GetTemplates();
    // Templates are read from last to first, so within one module the last declaration of a name
    // is the one added, and an earlier one with the same name is the one recorded as a duplicate.
    for (int32_t i = templates.GetSize(); i-- > 0;) {
      CTemplate* rule = templates[i].Get();
      CExpandedName* name = rule->GetName();
      if (!name) continue;
      // A name held only by a module of higher import precedence is not found here. The Add below
      // then keeps that module's position, so lookups across modules still answer with it.
      if (m_namedTemplates->Find(name->NamespaceUri(), name->LocalName(), true)) {
        if (!m_duplicateTemplateName) m_duplicateTemplateName = rule;
        continue;
      }
      m_namedTemplates->Add(rule);
    }
  });
  VisitModules(principal, [&](CStylesheet& module) {
    const auto& keys = module.GetKeys();
    for (int32_t i = 0, n = keys.GetSize(); i < n; ++i) m_keyPlans.Add(*keys[i]);
  });
  VisitModules(principal, [&](CStylesheet& module) {
    m_namespaceAliases->MarkImportBoundary();
    const auto& aliases = module.GetNamespaceAliases();
    // As with templates, a module's last alias for a stylesheet namespace is the one kept.
    for (int32_t i = aliases.GetSize(); i-- > 0;) {
      CNamespaceAlias* alias = aliases[i].Get();
      Core::String stylesheetUri = alias->GetStylesheetNamespace();
      Core::String ignored;
      if (m_namespaceAliases->Lookup(stylesheetUri, ignored, true)) {
        if (!m_duplicateNamespaceAlias) m_duplicateNamespaceAlias = alias;
        continue;
      }
      m_namespaceAliases->Add(stylesheetUri, alias->GetResultNamespace());
    }
  });
}

CStylesheetPlan::~CStylesheetPlan() = default;

const CModulePlan& CStylesheetPlan::PlanModule(CStylesheet& module) {
  // The slot is filled before the module's content and imports are planned, so a module imported
  // from several places is planned once and shares one CModulePlan.
  std::unique_ptr<CModulePlan>& slot = m_modules[&module];
  if (slot) return *slot;
  slot = std::make_unique<CModulePlan>();
  CModulePlan& plan = *slot;
  plan.m_module = &module;
  plan.m_index.Build(module.GetTemplates());
  for (const Core::XInterface<CTemplate>& rule : module.GetTemplates()) {
    // A parameter's default content is planned before the template body, through the same walk.
    for (const Core::XInterface<CParam>& param : rule->GetParams()) PlanContent(param->GetContent());
    PlanContent(rule->GetContent());
  }
  for (const Core::XInterface<CVariable>& variable : module.GetVariables()) PlanContent(variable->GetContent());
  for (const Core::XInterface<CParam>& param : module.GetParams()) PlanContent(param->GetContent());
  for (const Core::XInterface<CAttributeSet>& set : module.GetAttributeSets())
    for (int32_t i = 0, n = set->GetAttributeCount(); i < n; ++i) PlanInstruction(*set->GetAttribute(i));
  // The identity rule needs the plan of its xsl:apply-templates.
  for (const Core::XInterface<CTemplate>& rule : module.GetTemplates()) PlanIdentity(*rule);
  const auto& imports = module.GetImports();
  plan.m_imports.reserve(size_t(imports.GetSize()));
  // Imports are planned depth first, after this module's own content, and are kept in the order of
  // the module's import list.
  for (int32_t i = 0, n = imports.GetSize(); i < n; ++i) plan.m_imports.push_back(&PlanModule(*imports[i]));
  return plan;
}

void CStylesheetPlan::PlanContent(const CContentList& content) {
  for (int32_t i = 0, n = content.GetSize(); i < n; ++i) PlanInstruction(*content[i]);
}

void CStylesheetPlan::PlanInstruction(CInstruction& instruction) {
  // Only the content of each xsl:with-param is planned; the parameters themselves add nothing to
  // the tables.
  auto planParams = [&](const CWithParamList& params) {
    for (int32_t i = 0, n = params.GetSize(); i < n; ++i) PlanContent(params[i]->GetContent());
  };
  auto planSelect = [&](const Xpath::CExpr* select) {
    // A select that CDirectSelect::Of cannot read straight from the tree gets no entry, and
    // GetDirectSelect answers null for it.
    if (std::unique_ptr<CDirectSelect> direct = CDirectSelect::Of(select))
      m_directSelects.Add(&instruction, std::move(direct));
  };
  // Every kind whose instructions hold content is walked, so calls, selects and literal elements
  // nested at any depth are reached; the kinds that only break add nothing to the plan.
  switch (instruction.GetKind()) {
  case EInstructionKind::ForEach: {
    auto& forEach = static_cast<CForEach&>(instruction);
    planSelect(forEach.GetSelect());
    PlanContent(forEach.GetContent());
    break;
  }
  case EInstructionKind::ApplyTemplates: {
    auto& apply = static_cast<CApplyTemplates&>(instruction);
    planSelect(apply.GetSelect());
    planParams(apply.GetParams());
    break;
  }
  case EInstructionKind::CallTemplate: {
    auto& call = static_cast<CCallTemplate&>(instruction);
    PlanCall(call);
    planParams(call.GetParams());
    break;
  }
  case EInstructionKind::If: PlanContent(ContentOf<CIf>(instruction)); break;
  case EInstructionKind::Choose: {
    auto& choose = static_cast<CChoose&>(instruction);
    for (const Core::XInterface<CWhen>& when : choose.GetWhens()) PlanContent(when->GetContent());
    if (COtherwise* otherwise = choose.GetOtherwise()) PlanContent(otherwise->GetContent());
    break;
  }
  case EInstructionKind::Message: PlanContent(ContentOf<CMessage>(instruction)); break;
  case EInstructionKind::Fallback: PlanContent(ContentOf<CFallback>(instruction)); break;
  case EInstructionKind::Copy: PlanContent(ContentOf<CCopy>(instruction)); break;
  case EInstructionKind::Element: {
    auto& element = static_cast<CElement&>(instruction);
    // Only literal result elements get namespace lists; for an xsl:element, only its content is
    // walked.
    if (element.IsLiteral()) PlanResultNamespaces(element);
    PlanContent(element.GetContent());
    break;
  }
  case EInstructionKind::Attribute: PlanContent(ContentOf<CAttribute>(instruction)); break;
  case EInstructionKind::Comment: PlanContent(ContentOf<CComment>(instruction)); break;
  case EInstructionKind::ProcessingInstruction: PlanContent(ContentOf<CProcessingInstruction>(instruction)); break;
  case EInstructionKind::Variable: PlanContent(ContentOf<CVariable>(instruction)); break;
  // The extension gives its content instructions by count and position, so they are walked one by
  // one.
  case EInstructionKind::Extension: {
    auto& extension = static_cast<CExtensionInstruction&>(instruction);
    for (int32_t i = 0, n = extension.GetContentCount(); i < n; ++i)
      PlanInstruction(*extension.GetContentInstruction(i));
    break;
  }
  case EInstructionKind::Unrecognized:
    // For an instruction that is not recognised, only its fallbacks are walked.
    PlanContent(static_cast<CUnrecognizedInstruction&>(instruction).GetFallbacks());
    break;
  case EInstructionKind::ApplyImports:
  case EInstructionKind::CopyOf:
  case EInstructionKind::Number:
  case EInstructionKind::Text:
  case EInstructionKind::ValueOf:
  case EInstructionKind::Count:
    break;
  }
}

void CStylesheetPlan::PlanIdentity(CTemplate& rule) {
  const CPattern* match = rule.GetMatch();
  const CContentList& content = rule.GetContent();
  // A match other than two alternatives, any parameter, or content other than exactly one
  // instruction rules the template out.
  if (!match || match->GetCount() != 2 || rule.GetParams().GetSize() != 0 || content.GetSize() != 1) return;
  const CLocationPathPattern& first = *match->GetAt(0);
  const CLocationPathPattern& second = *match->GetAt(1);
  // Example: match "node()|@*" has the child step first and the attribute step second, and passes
  // through the second half of the test; "*|@*" fails, because the child step must be node().
  bool attributesAndNodes = (IsStepOf(first, Xpath::CAxis::Attribute, true) && IsStepOf(second, Xpath::CAxis::Child, false)) ||
                            (IsStepOf(second, Xpath::CAxis::Attribute, true) && IsStepOf(first, Xpath::CAxis::Child, false));
  if (!attributesAndNodes || content[0]->GetKind() != EInstructionKind::Copy) return;
  auto* copy = static_cast<CCopy*>(content[0].Get());
  if (!copy->GetUsedAttributeSets().empty() || copy->GetContent().GetSize() != 1 ||
      copy->GetContent()[0]->GetKind() != EInstructionKind::ApplyTemplates)
    return;
  auto* apply = static_cast<CApplyTemplates*>(copy->GetContent()[0].Get());
  // SameName compares the two modes, so an apply-templates into another mode is not the identity
  // rule.
  if (apply->GetSorts().GetSize() != 0 || apply->GetParams().GetSize() != 0 || !SameName(apply->GetMode(), rule.GetMode()))
    return;
  // The select is looked up here, so it must already be planned; a select not read straight from
  // the tree rules the template out.
  const CDirectSelect* select = GetDirectSelect(*apply);
  if (!select || !select->SelectsAttributesAndNodes()) return;
  m_identityRules.Add(&rule, CIdentityParts{copy, apply, select});
}

void CStylesheetPlan::PlanCall(const CCallTemplate& call) {
  const CExpandedName* name = call.GetName();
  // Most calls name the template the call before them named.
  if (!m_lastCallName || m_lastCallName->LocalName() != name->LocalName() ||
      m_lastCallName->NamespaceUri() != name->NamespaceUri()) {
    // Searching across modules answers the template of highest import precedence. A name with no
    // template stores null, which GetCalledTemplate then returns.
    m_lastCalled = m_namedTemplates->Find(name->NamespaceUri(), name->LocalName(), false);
    m_lastCallName = name;
  }
  // Every call gets an entry, even one that names no template, so At finds each planned call.
  m_calledTemplates.Add(&call, m_lastCalled);
}

size_t CStylesheetPlan::CNamespaceSourceHash::operator()(const CNamespaceSource& source) const {
  auto bits = [](const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); };
  // Each pointer is mixed in with a multiply, so the result depends on all three in order; the
  // last step folds the high half down so the low bits depend on it too.
  uint64_t h = bits(source.namespaces) * 0x9E3779B97F4A7C15ull;
  h = (h ^ bits(source.excluded)) * 0x9E3779B97F4A7C15ull;
  h = (h ^ bits(source.extensions)) * 0x9E3779B97F4A7C15ull;
  return size_t(h ^ (h >> 32));
}

// The element's namespace nodes but those of the XSLT namespace and those its
// stylesheet excludes or takes for extension elements, each under its alias.
void CStylesheetPlan::PlanResultNamespaces(const CElement& element) {
  CNamespaceSource source{element.GetNamespaceMap(), element.GetExcludedNamespaces(), element.GetExtensionNamespaces()};
  // Neighbouring literal elements mostly share one source, so a repeat of the last one skips the
  // hash lookup.
  if (!m_lastNamespaces || !(source == m_lastSource)) {
    // Each distinct source builds its list once; later elements with that source point at the same
    // list.
    auto [slot, added] = m_namespaceLists.try_emplace(source);
    if (added) {
      CResultNamespaces& written = slot->second;
      const CNamespaceMap* namespaces = source.namespaces;
      for (int32_t i = 0, n = namespaces->GetCount(); i < n; ++i) {
        Core::StringView namespaceUri = namespaces->GetUri(i);
        // Example: with U excluded and V an extension namespace, the namespace nodes of U, of V
        // and of the XSLT namespace are not written, and the others keep the map's order.
        if (namespaceUri == XsltNamespaceUri || (source.excluded && source.excluded->Contains(namespaceUri)) ||
            (source.extensions && source.extensions->Contains(namespaceUri)))
          continue;
        Core::String resultUri;
        // Aliases of all modules count here, not only this module's; a namespace without an alias
        // is written as it stands.
        if (m_namespaceAliases->IsEmpty() || !m_namespaceAliases->Lookup(namespaceUri, resultUri, false))
          resultUri = namespaceUri;
        written.push_back({Core::String(namespaces->GetPrefix(i)), std::move(resultUri)});
      }
    }
    m_lastSource = source;
    m_lastNamespaces = &slot->second;
  }
  // Each literal element gets an entry, so GetResultNamespaces finds every one.
  m_resultNamespaces.Add(&element, m_lastNamespaces);
}

} // namespace XsltPrivate
