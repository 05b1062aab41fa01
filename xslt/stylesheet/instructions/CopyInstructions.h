#pragma once
// xsl:copy (shallow copy of the current node) and xsl:copy-of (deep copy of
// node sets, replay of result tree fragments, text for other values), with
// the writers of single nodes they share.
#include "core/Interface.h"
#include "xml/tree/Dom.h"
#include "xpath/Expr.h"
#include "xslt/stylesheet/Instruction.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"

namespace XsltPrivate {

class CCopy : public CInstruction {
public:
  CCopy() : CInstruction(EInstructionKind::Copy) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  const CExpandedNameList& GetUsedAttributeSets() const { return m_usedAttributeSets; }
  const CContentList& GetContent() const { return m_content; }

private:
  CExpandedNameList m_usedAttributeSets;
  CContentList m_content;
};

class CCopyOf : public CInstruction {
public:
  CCopyOf() : CInstruction(EInstructionKind::CopyOf) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);
  static void CopyNode(const Dom::XNode& node, CContext& context);

  Xpath::CExpr* GetSelect() const { return m_select.Get(); }

private:
  Core::XInterface<Xpath::CExpr> m_select;
};

} // namespace XsltPrivate
