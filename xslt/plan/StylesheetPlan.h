#pragma once
// What is decided once about a compiled stylesheet, before any run: each
// module's template rules grouped for dispatch, the selects of for-each and
// apply-templates read straight from the tree, and the identity rules. The
// loader builds it after the compile; runs only read it, so the compiled
// model keeps nothing found out later.
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "xslt/plan/DirectSelect.h"
#include "xslt/plan/TemplateIndex.h"
#include "xslt/stylesheet/StylesheetElement.h"

namespace XsltPrivate {

class CApplyTemplates;
class CCopy;
class CInstruction;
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
    if (m_directSelects.empty()) return nullptr;
    auto found = m_directSelects.find(&instruction);
    return found == m_directSelects.end() ? nullptr : found->second.get();
  }
  // How many selects are read from the tree, in every module.
  size_t GetDirectSelectCount() const { return m_directSelects.size(); }
  // Null for a rule that is not the identity rule.
  const CIdentityParts* GetIdentityParts(const CTemplate& rule) const {
    if (m_identityRules.empty()) return nullptr;
    auto found = m_identityRules.find(&rule);
    return found == m_identityRules.end() ? nullptr : &found->second;
  }

private:
  const CModulePlan& PlanModule(CStylesheet& module);
  void PlanContent(const CContentList& content);
  void PlanInstruction(CInstruction& instruction);
  void PlanIdentity(CTemplate& rule);

  Core::XInterface<CStylesheet> m_stylesheet;
  const CModulePlan* m_principal = nullptr;
  std::unordered_map<const CStylesheet*, std::unique_ptr<CModulePlan>> m_modules;
  std::unordered_map<const CInstruction*, std::unique_ptr<CDirectSelect>> m_directSelects;
  std::unordered_map<const CTemplate*, CIdentityParts> m_identityRules;
};

} // namespace XsltPrivate
