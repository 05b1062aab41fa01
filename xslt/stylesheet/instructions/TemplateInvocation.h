/*
 * Declares the instructions that invoke templates and the xsl:with-param values they pass.
 * CWithParam keeps a binding definition, whose name, select and content are read through its
 * getters; Evaluate gives its value in a run context. CApplyTemplates and CCallTemplate each hold
 * a list of parameters. EvaluateParams turns that list into a CParamList for the templates they
 * run. CApplyImports has no fields and only its kind.
 */
#pragma once
// xsl:apply-templates, xsl:call-template and xsl:apply-imports, with their
// xsl:with-param children.
#include "core/Array.h"
#include "core/Interface.h"
#include "xpath/Expr.h"
#include "xpath/Value.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Instruction.h"
#include "xslt/stylesheet/Variable.h"
#include "xslt/stylesheet/instructions/Sort.h"

namespace XsltPrivate {

class CParamList;
class CTemplate;

class CWithParam : public CStylesheetElement {
public:
  void Compile(CStaticContext& context);

  CExpandedName* GetName() const { return m_definition.name.Get(); }
  Xpath::CExpr* GetSelect() const { return m_definition.select.Get(); }
  const CContentList& GetContent() const { return m_definition.content; }

  // The parameter's value, computed by Evaluate in the caller's run context.
  Core::XInterface<Xpath::CValue> Evaluate(CContext& context) const;

private:
  // Holds name, select and content together; an absent select means the value comes from the
  // content.
  CBindingDefinition m_definition;
};

using CWithParamList = Core::XArray<Core::XInterface<CWithParam>>;

class CApplyTemplates : public CInstruction {
public:
  CApplyTemplates() : CInstruction(EInstructionKind::ApplyTemplates) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);
  // Fills parameters from m_params in the caller's context before templates are applied.
  void EvaluateParams(CContext& context, CParamList& parameters) const;

  Xpath::CExpr* GetSelect() const { return m_select.Get(); }
  CExpandedName* GetMode() const { return m_mode.Get(); }
  const CSortList& GetSorts() const { return m_sorts; }
  const CWithParamList& GetParams() const { return m_params; }

private:
  Core::XInterface<Xpath::CExpr> m_select;  // "node()" when absent
  // Absent for the default mode.
  Core::XInterface<CExpandedName> m_mode;
  CSortList m_sorts;
  CWithParamList m_params;
};

class CCallTemplate : public CInstruction {
public:
  CCallTemplate() : CInstruction(EInstructionKind::CallTemplate) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);
  void EvaluateParams(CContext& context, CParamList& parameters) const;

  CExpandedName* GetName() const { return m_name.Get(); }
  const CWithParamList& GetParams() const { return m_params; }

private:
  // Required by Compile, so it is set once compilation succeeds.
  Core::XInterface<CExpandedName> m_name;
  CWithParamList m_params;
};

class CApplyImports : public CInstruction {
public:
  CApplyImports() : CInstruction(EInstructionKind::ApplyImports) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);
};

} // namespace XsltPrivate
