#pragma once
// A compiled xsl:key: name, match pattern and use expression.
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Expr.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/patterns/Pattern.h"
#include "xslt/stylesheet/TopLevel.h"

namespace XsltPrivate {

class CKey : public CTopLevel {
public:
  void Compile(CStaticContext& context);

  CExpandedName* GetName() const { return m_name.Get(); }
  CPattern* GetMatch() const { return m_match.Get(); }
  Xpath::CExpr* GetUse() const { return m_use.Get(); }

  // A match of single steps without predicates and a use of child,
  // attribute or self steps by node test alone, without prefixes: asking
  // for the values raises nothing and does nothing else, and the use is
  // read straight from the node (ReadPlainUse).
  bool IsPlain() const { return m_plain; }
  void ReadPlainUse(const Dom::CNode* node, std::vector<Core::String>& values) const;

private:
  Core::XInterface<CExpandedName> m_name;
  Core::XInterface<CPattern> m_match;
  Core::XInterface<Xpath::CExpr> m_use;
  bool m_plain = false;
};

} // namespace XsltPrivate
