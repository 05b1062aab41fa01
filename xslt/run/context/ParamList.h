#pragma once
// Evaluated parameter values on their way from a caller to a template: the
// external parameters of a run, the xsl:with-param values of
// xsl:apply-templates and xsl:call-template. Of two items of one name the
// older wins, so a parameter given twice is bound from its first occurrence.
//
// The items of a run's lists lie on one stack, the run's: a list lives in
// the frame of the call it passes to, so lists end in the order opposite to
// the one they began in, and a call's parameters take no memory of their own.
#include <cstdint>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xpath/Value.h"
#include "xslt/stylesheet/ExpandedName.h"

namespace XsltPrivate {

struct CParamItem {
  Core::XInterface<CExpandedName> name;
  Core::XInterface<Xpath::CValue> value;
};

// Items are read in place by index; a list holds no reference into the
// stack, so the stack may move its items as it grows.
using CParamStack = std::vector<CParamItem>;

class CParamList {
public:
  // A list that stays empty.
  CParamList() = default;
  // A list whose items go on the run's stack.
  explicit CParamList(CParamStack& stack) : m_stack(&stack) {}
  CParamList(const CParamList&) = delete;
  CParamList& operator=(const CParamList&) = delete;
  // Takes the list's items off the stack; they are its top.
  ~CParamList();

  // No duplicate check.
  void Add(Core::StringView namespaceUri, Core::StringView localName, Xpath::CValue* value);
  // The same with a name that is kept as it is.
  void Add(CExpandedName* name, Xpath::CValue* value);
  // The value of the first item of that name, without a use added; null when none.
  Xpath::CValue* Find(Core::StringView namespaceUri, Core::StringView localName) const;

  int32_t GetCount() const { return m_count; }

private:
  CParamStack* m_stack = nullptr;
  // Where the items begin on the stack, from the first one added.
  uint32_t m_begin = 0;
  int32_t m_count = 0;
};

} // namespace XsltPrivate
