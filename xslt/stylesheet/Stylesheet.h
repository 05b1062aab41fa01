#pragma once
// One compiled stylesheet module: the principal module or one module per
// xsl:import, each owning the modules it imports. Included stylesheets
// compile into the including module. A module keeps no document: its
// compiled elements refer to their nodes by identity, so each tree is given
// back once its module is compiled.
#include <cstdint>

#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xml/xslt/LocationHandler.h"
#include "xml/xslt/SpaceHandler.h"
#include "xslt/stylesheet/AttributeSet.h"
#include "xslt/stylesheet/DecimalFormat.h"
#include "xslt/stylesheet/Key.h"
#include "xslt/stylesheet/ModuleTexts.h"
#include "xslt/stylesheet/NamespaceAlias.h"
#include "xslt/stylesheet/Output.h"
#include "xslt/stylesheet/StylesheetElement.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/stylesheet/Variable.h"

namespace Xslt {
class CXsltImplementation;
} // namespace Xslt

namespace XsltPrivate {

class CStylesheet : public CStylesheetElement {
public:
  // Imports and includes nested deeper than this are an error (a backstop
  // for cycles that spell one module's URI in ever new ways).
  static constexpr int32_t MaxModuleNesting = 100;

  CStylesheet();
  ~CStylesheet() override;

  // Reads the module from its document and the modules it imports and
  // includes. spaceRules is the table shared by every module (null for the
  // principal module, which makes it). importPrecedence is the counter:
  // the module takes its value and leaves it one above the module's final
  // precedence.
  void Compile(Xslt::CXsltImplementation* implementation, const Dom::XNode& document,
               Xslt::CLocationHandler* locationHandler, Xslt::CSpaceHandler* spaceRules,
               int32_t& importPrecedence);

  Xslt::CXsltImplementation* GetImplementation() const { return m_implementation.Get(); }
  // The whitespace rules for source documents.
  Xslt::CSpaceHandler* GetSpaceRules() const { return m_spaceRules.Get(); }
  int32_t GetImportPrecedence() const { return m_importPrecedence; }
  bool HasId() const { return m_hasId; }
  const Core::String& GetId() const { return m_id; }
  // In the order their xsl:import elements were read.
  const Core::XArray<Core::XInterface<CStylesheet>>& GetImports() const { return m_imports; }
  const Core::XArray<Core::XInterface<CAttributeSet>>& GetAttributeSets() const { return m_attributeSets; }
  const Core::XArray<Core::XInterface<CDecimalFormat>>& GetDecimalFormats() const { return m_decimalFormats; }
  const Core::XArray<Core::XInterface<CKey>>& GetKeys() const { return m_keys; }
  const Core::XArray<Core::XInterface<CNamespaceAlias>>& GetNamespaceAliases() const { return m_namespaceAliases; }
  const Core::XArray<Core::XInterface<COutput>>& GetOutputs() const { return m_outputs; }
  const Core::XArray<Core::XInterface<CParam>>& GetParams() const { return m_params; }
  const Core::XArray<Core::XInterface<CTemplate>>& GetTemplates() const { return m_templates; }
  const Core::XArray<Core::XInterface<CVariable>>& GetVariables() const { return m_variables; }
  // The texts of the modules, kept where document() may load one; the
  // principal module's text is added before Compile by whoever read it.
  CModuleTexts* GetModuleTexts() const { return m_moduleTexts.Get(); }

private:
  // A module being loaded, and the ones that are loading it.
  struct CLoadLink {
    Core::StringView uri;
    const CLoadLink* parent;
  };
  enum class ERootKind { Stylesheet, Simplified };
  class CLoadingScope;

  void CompileModule(Xslt::CXsltImplementation* implementation, const Dom::XNode& document,
                     Xslt::CLocationHandler* locationHandler, Xslt::CSpaceHandler* spaceRules,
                     int32_t& importPrecedence, const CLoadLink* loading);
  static ERootKind CheckRootElement(CStaticContext& rootContext);
  void ReadId(CStaticContext& rootContext);
  void CompileTopLevelElements(CStaticContext& rootContext);
  void CompileSimplifiedStylesheet(CStaticContext& rootContext);
  void CompileDeclaration(CStaticContext& context);
  void Import(CStaticContext& context);
  void Include(CStaticContext& context);
  // The href of xsl:import or xsl:include, refused when that module is
  // already being loaded (a cycle).
  Core::String ReadModuleHref(CStaticContext& context) const;
  Dom::XNode LoadModuleDocument(CStaticContext& context, const Core::String& uri);
  void AddSpaceRules(CStaticContext& context, bool preserve);

  Core::XInterface<Xslt::CXsltImplementation> m_implementation;
  Core::XInterface<Xslt::CSpaceHandler> m_spaceRules;
  int32_t m_importPrecedence = 0;
  bool m_hasId = false;
  Core::String m_id;
  Core::XArray<Core::XInterface<CStylesheet>> m_imports;
  Core::XArray<Core::XInterface<CAttributeSet>> m_attributeSets;
  Core::XArray<Core::XInterface<CDecimalFormat>> m_decimalFormats;
  Core::XArray<Core::XInterface<CKey>> m_keys;
  Core::XArray<Core::XInterface<CNamespaceAlias>> m_namespaceAliases;
  Core::XArray<Core::XInterface<COutput>> m_outputs;
  Core::XArray<Core::XInterface<CParam>> m_params;
  Core::XArray<Core::XInterface<CTemplate>> m_templates;
  Core::XArray<Core::XInterface<CVariable>> m_variables;
  // Shared by every module of the stylesheet.
  Core::XInterface<CModuleTexts> m_moduleTexts{new CModuleTexts};
  // While compiling: the chain of modules being loaded, innermost first.
  const CLoadLink* m_loading = nullptr;
};

// Every module in falling import precedence: the module, then its imports
// from the last to the first, each the same way.
template <class TVisit>
void VisitModules(CStylesheet& module, const TVisit& visit) {
  visit(module);
  const auto& imports = module.GetImports();
  for (int32_t i = imports.GetSize(); i-- > 0;) VisitModules(*imports[i], visit);
}

} // namespace XsltPrivate
