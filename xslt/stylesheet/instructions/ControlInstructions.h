/*
 * Holds the compiled forms of the control instructions: each class gets its fields from Compile,
 * which reads its stylesheet node, and Execute then runs them against a CContext. CForEach keeps a
 * select expression, the xsl:sort children that order the selected nodes, and the body run for
 * each of them. CChoose owns its CWhen branches in order, plus one COtherwise. The branch classes
 * derive from CStylesheetElement rather than CInstruction, so they have no Execute and are reached
 * only through CChoose's getters.
 */
#pragma once
// Instructions that steer execution: xsl:for-each, xsl:if, xsl:choose (with
// xsl:when and xsl:otherwise), xsl:message and xsl:fallback. The local
// xsl:variable is in Variable.h.
#include "core/Array.h"
#include "core/Interface.h"
#include "xpath/Expr.h"
#include "xslt/stylesheet/Instruction.h"
#include "xslt/stylesheet/instructions/Sort.h"

namespace XsltPrivate {

class CForEach : public CInstruction {
public:
  // Each constructor passes its kind to CInstruction, which is how the base class tells
  // instructions apart.
  CForEach() : CInstruction(EInstructionKind::ForEach) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  Xpath::CExpr* GetSelect() const { return m_select.Get(); }
  const CSortList& GetSorts() const { return m_sorts; }
  const CContentList& GetContent() const { return m_content; }

private:
  Core::XInterface<Xpath::CExpr> m_select;
  CSortList m_sorts;
  CContentList m_content;
  bool m_bindsLocally = false;  // a variable among the body's own items
};

class CIf : public CInstruction {
public:
  CIf() : CInstruction(EInstructionKind::If) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  Xpath::CExpr* GetTest() const { return m_test.Get(); }
  const CContentList& GetContent() const { return m_content; }

private:
  Core::XInterface<Xpath::CExpr> m_test;
  CContentList m_content;
};

// A branch of xsl:choose: a test expression and the content it guards, compiled by Compile but
// never executed on its own.
class CWhen : public CStylesheetElement {
public:
  void Compile(CStaticContext& context);

  Xpath::CExpr* GetTest() const { return m_test.Get(); }
  const CContentList& GetContent() const { return m_content; }

private:
  Core::XInterface<Xpath::CExpr> m_test;
  CContentList m_content;
};

class COtherwise : public CStylesheetElement {
public:
  void Compile(CStaticContext& context);

  const CContentList& GetContent() const { return m_content; }

private:
  CContentList m_content;
};

class CChoose : public CInstruction {
public:
  CChoose() : CInstruction(EInstructionKind::Choose) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  // The branches in the order Compile stored them, so code that walks them sees them in stylesheet
  // order.
  const Core::XArray<Core::XInterface<CWhen>>& GetWhens() const { return m_whens; }
  COtherwise* GetOtherwise() const { return m_otherwise.Get(); }

private:
  Core::XArray<Core::XInterface<CWhen>> m_whens;
  Core::XInterface<COtherwise> m_otherwise;
};

class CMessage : public CInstruction {
public:
  CMessage() : CInstruction(EInstructionKind::Message) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  bool GetTerminate() const { return m_terminate; }
  const CContentList& GetContent() const { return m_content; }

private:
  bool m_terminate = false;
  CContentList m_content;
};

// Made only for the xsl:fallback children of an element nobody implements.
class CFallback : public CInstruction {
public:
  CFallback() : CInstruction(EInstructionKind::Fallback) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  const CContentList& GetContent() const { return m_content; }

private:
  CContentList m_content;
};

} // namespace XsltPrivate
