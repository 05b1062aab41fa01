#pragma once
// Instructions that write result nodes: literal text and xsl:text,
// xsl:value-of, literal result elements and xsl:element, xsl:attribute (also
// the attributes of literal result elements and the items of attribute
// sets), xsl:comment and xsl:processing-instruction.
#include <vector>

#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Expr.h"
#include "xslt/stylesheet/Avt.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/Instruction.h"

namespace XsltPrivate {

using CExpandedNameList = std::vector<Core::XInterface<CExpandedName>>;

class CText : public CInstruction {
public:
  CText() : CInstruction(EInstructionKind::Text) {}
  // xsl:text: its text children, concatenated.
  void Compile(CStaticContext& context);
  // A text node of template content.
  void CompileLiteral(CStaticContext& context);
  void Execute(CContext& context);

  const Core::String& GetText() const { return m_text; }
  bool GetDisableOutputEscaping() const { return m_disableOutputEscaping; }

private:
  bool m_disableOutputEscaping = false;
  Core::String m_text;
};

class CValueOf : public CInstruction {
public:
  CValueOf() : CInstruction(EInstructionKind::ValueOf) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  Xpath::CExpr* GetSelect() const { return m_select.Get(); }
  bool GetDisableOutputEscaping() const { return m_disableOutputEscaping; }

private:
  // How the text is had: by evaluating select, or from the current node
  // itself (".", string(.), normalize-space(.) and their forms without an
  // argument), without a value.
  enum ERead : uint8_t { Evaluated, StringValue, NormalizedStringValue };

  Core::XInterface<Xpath::CExpr> m_select;
  bool m_disableOutputEscaping = false;
  ERead m_read = Evaluated;
};

class CElement : public CInstruction {
public:
  CElement() : CInstruction(EInstructionKind::Element) {}
  // xsl:element.
  void Compile(CStaticContext& context);
  // A literal result element: its name as written, its attributes (but
  // those in the XSLT namespace) as CAttribute items first in the content,
  // then its children.
  void CompileLiteral(CStaticContext& context);
  void Execute(CContext& context);
  void WriteNamespaces(CContext& context) const;

  Xslt::CAvt* GetNameAvt() const { return m_nameAvt.Get(); }
  Xslt::CAvt* GetNamespaceAvt() const { return m_namespaceAvt.Get(); }
  const CExpandedNameList& GetUsedAttributeSets() const { return m_usedAttributeSets; }
  const CContentList& GetContent() const { return m_content; }
  // A literal result element: its namespace goes through xsl:namespace-alias.
  bool IsLiteral() const { return m_literal; }

private:
  Core::XInterface<Xslt::CAvt> m_nameAvt;
  Core::XInterface<Xslt::CAvt> m_namespaceAvt;  // null when absent
  CExpandedNameList m_usedAttributeSets;
  CContentList m_content;
  bool m_literal = false;
};

class CAttribute : public CInstruction {
public:
  CAttribute() : CInstruction(EInstructionKind::Attribute) {}
  // xsl:attribute (also the children of xsl:attribute-set).
  void Compile(CStaticContext& context);
  // One attribute node of a literal result element: its name as written and
  // its value as an attribute value template.
  void CompileLiteral(CStaticContext& attributeContext);
  void Execute(CContext& context);
  // False when the attribute must not be written (the name "xmlns", or the
  // namespace of namespace declarations); the error is reported.
  bool EvaluateName(CContext& context, Core::String& qualifiedName, Core::String& namespaceUri) const;
  void WriteValue(CContext& context) const;

  Xslt::CAvt* GetNameAvt() const { return m_nameAvt.Get(); }
  Xslt::CAvt* GetNamespaceAvt() const { return m_namespaceAvt.Get(); }
  Xslt::CAvt* GetValueAvt() const { return m_valueAvt.Get(); }
  const CContentList& GetContent() const { return m_content; }

private:
  Core::XInterface<Xslt::CAvt> m_nameAvt;
  Core::XInterface<Xslt::CAvt> m_namespaceAvt;  // null when absent
  Core::XInterface<Xslt::CAvt> m_valueAvt;      // literal attributes only
  CContentList m_content;
};

class CComment : public CInstruction {
public:
  CComment() : CInstruction(EInstructionKind::Comment) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  const CContentList& GetContent() const { return m_content; }

private:
  CContentList m_content;
};

class CProcessingInstruction : public CInstruction {
public:
  CProcessingInstruction() : CInstruction(EInstructionKind::ProcessingInstruction) {}
  void Compile(CStaticContext& context);
  void Execute(CContext& context);

  Xslt::CAvt* GetNameAvt() const { return m_nameAvt.Get(); }
  const CContentList& GetContent() const { return m_content; }

private:
  Core::XInterface<Xslt::CAvt> m_nameAvt;
  CContentList m_content;
};

} // namespace XsltPrivate
