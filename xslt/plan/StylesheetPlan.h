#pragma once
// What is decided once about a compiled stylesheet, before any run: each
// module's template rules grouped for dispatch, the selects of for-each and
// apply-templates read straight from the tree, the identity rules, the named
// templates and namespace aliases of all modules, the template each
// xsl:call-template calls and the namespace nodes each literal result
// element writes. The
// loader builds it after the compile; runs only read it, so the compiled
// model keeps nothing found out later.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xslt/plan/NamedTables.h"
#include "xslt/plan/DirectSelect.h"
#include "xslt/plan/KeyPlan.h"
#include "xslt/plan/PointerTable.h"
#include "xslt/plan/TemplateIndex.h"
#include "xslt/stylesheet/StylesheetElement.h"

namespace XsltPrivate {

class CApplyTemplates;
class CCallTemplate;
class CCopy;
class CElement;
class CExpandedName;
class CInstruction;
class CNamespaceAlias;
class CNamespaceMap;
class CNamespaceUriArray;
class CStylesheet;
class CTemplate;

// The parts of the identity rule: match "@*|node()" (either way round), no
// parameters, and as its content one xsl:copy without attribute sets whose
// content is one xsl:apply-templates of "@*|node()" in the rule's own mode,
// without sorts or parameters.
struct CIdentityParts {
  CCopy* copy;
  CApplyTemplates* apply;
  const CDirectSelect* select;  // the apply's
};

// A namespace node a literal result element writes: its prefix and, through
// the aliases, its result namespace.
struct CResultNamespace {
  Core::String prefix;
  Core::String namespaceUri;
};
using CResultNamespaces = std::vector<CResultNamespace>;

// One module as dispatch asks it: its rules, and its imports in the order
// their xsl:import elements were read.
class CModulePlan {
public:
  CStylesheet& GetModule() const { return *m_module; }
  const CTemplateIndex& GetTemplateIndex() const { return m_index; }
  const std::vector<const CModulePlan*>& GetImports() const { return m_imports; }

private:
  friend class CStylesheetPlan;
  CStylesheet* m_module = nullptr;  // the plan's stylesheet outlives it
  CTemplateIndex m_index;
  std::vector<const CModulePlan*> m_imports;
};

class CStylesheetPlan : public Core::CInterface {
public:
  explicit CStylesheetPlan(CStylesheet& principal);
  ~CStylesheetPlan() override;

  CStylesheet& GetStylesheet() const { return *m_stylesheet; }
  const CModulePlan& GetPrincipal() const { return *m_principal; }
  const CModulePlan& GetModulePlan(const CStylesheet& module) const { return *m_modules.at(&module); }
  // Of an xsl:for-each or xsl:apply-templates; null when the select is not
  // read from the tree.
  const CDirectSelect* GetDirectSelect(const CInstruction& instruction) const {
    const std::unique_ptr<CDirectSelect>* found = m_directSelects.Find(&instruction);
    return found ? found->get() : nullptr;
  }
  // How many selects are read from the tree, in every module.
  size_t GetDirectSelectCount() const { return m_directSelects.Size(); }
  // Null for a rule that is not the identity rule.
  const CIdentityParts* GetIdentityParts(const CTemplate& rule) const {
    return m_identityRules.Find(&rule);
  }

  const CNamedTemplateTable& GetNamedTemplates() const { return *m_namedTemplates; }
  const CKeyPlans& GetKeyPlans() const { return m_keyPlans; }
  const CNamespaceAliasTable& GetNamespaceAliases() const { return *m_namespaceAliases; }
  // The first declaration, in falling import precedence, that repeats a name
  // (an alias: a stylesheet namespace) of its own module; null when none
  // does. The run reports it.
  CTemplate* GetDuplicateTemplateName() const { return m_duplicateTemplateName; }
  CNamespaceAlias* GetDuplicateNamespaceAlias() const { return m_duplicateNamespaceAlias; }
  // The template a call names; null when no template has that name. Every
  // xsl:call-template of every module is planned.
  CTemplate* GetCalledTemplate(const CCallTemplate& call) const { return m_calledTemplates.At(&call); }
  size_t GetCallCount() const { return m_calledTemplates.Size(); }
  // Of every literal result element, in every module.
  const CResultNamespaces& GetResultNamespaces(const CElement& element) const { return *m_resultNamespaces.At(&element); }
  size_t GetLiteralElementCount() const { return m_resultNamespaces.Size(); }

private:
  void RegisterNames(CStylesheet& principal);
  const CModulePlan& PlanModule(CStylesheet& module);
  void PlanContent(const CContentList& content);
  void PlanInstruction(CInstruction& instruction);
  void PlanIdentity(CTemplate& rule);
  void PlanCall(const CCallTemplate& call);
  void PlanResultNamespaces(const CElement& element);

  // What decides a literal result element's namespace nodes. Elements of one
  // scope share all three unless one names excluded or extension prefixes
  // of its own, so one list serves them all.
  struct CNamespaceSource {
    const CNamespaceMap* namespaces;
    const CNamespaceUriArray* excluded;
    const CNamespaceUriArray* extensions;
    bool operator==(const CNamespaceSource&) const = default;
  };
  struct CNamespaceSourceHash {
    size_t operator()(const CNamespaceSource& source) const;
  };

  Core::XInterface<CStylesheet> m_stylesheet;
  const CModulePlan* m_principal = nullptr;
  std::unordered_map<const CStylesheet*, std::unique_ptr<CModulePlan>> m_modules;
  CPointerTable<CInstruction, std::unique_ptr<CDirectSelect>> m_directSelects;
  CPointerTable<CTemplate, CIdentityParts> m_identityRules;
  Core::XInterface<CNamedTemplateTable> m_namedTemplates;
  Core::XInterface<CNamespaceAliasTable> m_namespaceAliases;
  CKeyPlans m_keyPlans;
  CTemplate* m_duplicateTemplateName = nullptr;
  CNamespaceAlias* m_duplicateNamespaceAlias = nullptr;
  CPointerTable<CCallTemplate, CTemplate*> m_calledTemplates;
  CPointerTable<CElement, const CResultNamespaces*> m_resultNamespaces;
  // Nodes keep their places: the table above points into them.
  std::unordered_map<CNamespaceSource, CResultNamespaces, CNamespaceSourceHash> m_namespaceLists;
  // While the plan is built: the last name called and the last source
  // planned, as neighbours mostly repeat them.
  const CExpandedName* m_lastCallName = nullptr;
  CTemplate* m_lastCalled = nullptr;
  CNamespaceSource m_lastSource{};
  const CResultNamespaces* m_lastNamespaces = nullptr;
};

} // namespace XsltPrivate
