#pragma once
// A data set for XPath hosts without a DTD: document order from the tree,
// and an element's ID the value of its attribute of a chosen name (the first
// such element in document order is the one an ID finds).
#include <cstdint>

#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"

namespace TestSupport {

class CTestDataSet : public Xpath::CDataSet {
public:
  explicit CTestDataSet(Core::String idAttribute = u"id") : m_idAttribute(std::move(idAttribute)) {}

  bool GetId(const Dom::XNode& node, Core::String& id) override;
  Dom::XNode GetElementById(const Dom::XNode& document, Core::StringView id) override;
  int32_t CompareDocumentOrder(const Dom::XNode& a, const Dom::XNode& b) override;

  int64_t GetComparisonCount() const { return m_comparisons; }
  void ResetComparisonCount() { m_comparisons = 0; }

private:
  const Dom::CNode* IdAttribute(const Dom::CNode* node) const;

  Core::String m_idAttribute;
  int64_t m_comparisons = 0;
};

} // namespace TestSupport
