#pragma once
// A compiled xsl:template: match pattern and/or name, priority, mode, its
// leading xsl:param children and its content. Also the implicit template of
// a simplified stylesheet (a rule for "/" whose content is the root literal
// result element).
#include "core/Array.h"
#include "core/Interface.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/TopLevel.h"
#include "xslt/stylesheet/Variable.h"

namespace XsltPrivate {

class CStylesheet;

class CTemplate : public CTopLevel {
public:
  void Compile(CStaticContext& context, CStylesheet* module);
  void CompileRootTemplate(CStaticContext& rootContext, CStylesheet* module);

  // The module that declared the template (xsl:apply-imports searches its imports).
  CStylesheet* GetModule() const { return m_module; }
  CPattern* GetMatch() const { return m_match.Get(); }
  // Null for a template without a name.
  CExpandedName* GetName() const { return m_name.Get(); }
  bool HasPriority() const { return m_hasPriority; }
  double GetPriority() const { return m_priority; }
  CExpandedName* GetMode() const { return m_mode.Get(); }
  const Core::XArray<Core::XInterface<CParam>>& GetParams() const { return m_params; }
  const CContentList& GetContent() const { return m_content; }

  // No parameters and no content: instantiating it makes nothing.
  bool IsEmpty() const { return m_params.GetSize() == 0 && m_content.GetSize() == 0; }

private:
  CStylesheet* m_module = nullptr;  // the module outlives its templates
  Core::XInterface<CPattern> m_match;
  Core::XInterface<CExpandedName> m_name;
  bool m_hasPriority = false;
  double m_priority = 0;
  Core::XInterface<CExpandedName> m_mode;
  Core::XArray<Core::XInterface<CParam>> m_params;
  CContentList m_content;
};

} // namespace XsltPrivate
