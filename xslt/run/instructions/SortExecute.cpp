#include <typeinfo>
#include <vector>

#include "xpath/ValueConverter.h"
#include "xpath/XpathException.h"
#include "xslt/stylesheet/Avt.h"
#include "xslt/stylesheet/instructions/Sort.h"
#include "xslt/stylesheet/instructions/SortOptions.h"
#include "xslt/run/instructions/SelectedNodes.h"
#include "xslt/run/instructions/SortedNodeSet.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/data/SortedArray.h"
#include "xslt/base/XsltException.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltPrivate {

namespace {

using Xslt::CSortAttributes;
using Xslt::CXsltException;

// The AVT's value among the choices, compared exactly; absent gives the
// fallback, anything else is fatal error 45 naming the attribute.
int32_t EvaluateChoice(CContext& context, const Xslt::CAvt* avt, const char16_t* attribute,
                       CSortChoices choices, int32_t fallback) {
  if (!avt) return fallback;
  Core::String text = context.EvaluateAvt(avt);
  for (const CSortChoice& choice : choices)
    if (text == choice.text) return choice.value;
  context.ThrowError(CXsltException::InvalidComputedAttributeValue, attribute, text);
}

void EvaluateOptions(const CSort& sort, CContext& context, CSortAttributes& attributes) {
  attributes.lang = sort.GetLang() ? context.EvaluateAvt(sort.GetLang()) : Core::String(u"en");
  attributes.dataType = EvaluateChoice(context, sort.GetDataType(), u"data-type", kDataTypes, CSortAttributes::Text);
  attributes.order = EvaluateChoice(context, sort.GetOrder(), u"order", kOrders, CSortAttributes::Ascending);
  attributes.caseOrder =
      EvaluateChoice(context, sort.GetCaseOrder(), u"case-order", kCaseOrders, CSortAttributes::NoCaseOrder);
}

// The context over the node list that key evaluation needs, made on the
// first need.
class CKeyList {
public:
  CKeyList(CContext& context, Xpath::CIterator* iterator) : m_context(context), m_iterator(iterator) {}
  CContext& Get() {
    if (!m_list) m_list = new CContext(m_context, m_iterator);
    return *m_list;
  }
  void EndScope() {
    if (m_list) m_list->EndScope();
  }

private:
  CContext& m_context;
  Xpath::CIterator* m_iterator;
  Core::XInterface<CContext> m_list;
};

// One xsl:sort's keys for a run of nodes: a context with the xsl:sort as
// current element over the node list, and its XPath context, made once, at
// the first key that is evaluated, and used for every node. Both follow the
// node list's iterator as it moves, so current(), position() and last() are
// those of the unsorted list.
class CKeyEvaluator {
public:
  CKeyEvaluator(CKeyList& list, CSort* sort) : m_list(list), m_sort(sort) {}

  Core::String Evaluate(const Dom::CNode* node) {
    Core::String key;
    if (m_sort->ReadKey(node, key)) return key;
    if (!m_context) {
      m_context = new CContext(m_list.Get(), m_sort, false);
      m_xpathContext = m_context->GetXpathContext();
    }
    Core::XInterface<Xpath::CValue> value;
    Core::String message;
    int32_t code = CXsltException::ExpressionEvaluationError;
    try {
      value = m_sort->GetSelect()->Evaluate(m_xpathContext.Get());
      if (value->GetType() == Xpath::CValue::StringType) return value->GetString();
      // A lazy node set's errors surface here and still belong to the
      // evaluation; other conversions fail as conversions.
      if (value->GetType() != Xpath::CValue::NodeSetType) code = CXsltException::ValueConversionError;
      return Xpath::CValueConverter(m_xpathContext.Get()).ToString(*value);
    } catch (const Xpath::CXpathException& error) {
      message = error.GetMessage();
    }
    m_context->ThrowError(code, message);
  }

  void EndScope() {
    if (m_context) m_context->EndScope();
  }

private:
  CKeyList& m_list;
  CSort* m_sort;
  Core::XInterface<CContext> m_context;
  Core::XInterface<Xpath::CContext> m_xpathContext;
};

} // namespace

Core::String CSort::EvaluateKey(CContext& context) const {
  Core::XInterface<Xpath::CValue> value = context.Evaluate(m_select.Get());
  return context.EvaluateString(*value);
}

Core::XInterface<Xpath::CIterator> SortNodes(const CSortList& sorts, CContext& context,
                                             const Core::XInterface<Xpath::CIterator>& iterator) {
  const int32_t keyCount = sorts.GetSize();
  if (keyCount == 0) return iterator;
  // The run's own arrays are used again, sort after sort, and keep the
  // values of all rows in one flat array; another factory's get a key
  // object per row.
  Xslt::CSortedArrayFactory* factory = context.GetTopLevelContext()->GetImplementation()->GetSortedArrayFactory();
  Core::XInterface<Xslt::CSortedArray> array;
  CBasicSortedArray* basic = nullptr;
  if (typeid(*factory) == typeid(Xslt::CBasicSortedArrayFactory)) {
    Core::XInterface<CBasicSortedArray> own = context.GetTopLevelContext()->TakeSortedArray();
    basic = own.Get();
    array = own.Get();
  } else {
    array = factory->CreateSortedArray();
  }

  // Options are evaluated once per instruction, with its current node.
  for (int32_t k = 0; k < keyCount; ++k) {
    if (const CSortAttributes* constant = sorts[k]->GetConstantOptions()) {
      array->AddSortKey(*constant);
      continue;
    }
    CSortAttributes attributes;
    Core::XInterface<CContext> child(new CContext(context, sorts[k].Get(), false));
    EvaluateOptions(*sorts[k], *child, attributes);
    child->EndScope();
    array->AddSortKey(attributes);
  }

  // Keys are evaluated once per node, in input order.
  CKeyList list(context, iterator.Get());
  std::vector<CKeyEvaluator> evaluators;
  evaluators.reserve(size_t(keyCount));
  for (int32_t k = 0; k < keyCount; ++k) evaluators.emplace_back(list, sorts[k].Get());
  std::vector<Core::String> values(basic ? size_t(keyCount) : 0);
  int32_t position = 0;
  for (Dom::XNode node = iterator->GetNode(); node; iterator->Next(), node = iterator->GetNode()) {
    if (basic) {
      for (int32_t k = 0; k < keyCount; ++k) values[size_t(k)] = evaluators[size_t(k)].Evaluate(node.Get());
      basic->AddRow(node, values.data());
      continue;
    }
    Core::XInterface<Xslt::CSortKey> key(new Xslt::CSortKey(position++));
    for (CKeyEvaluator& evaluator : evaluators) key->AddValue(evaluator.Evaluate(node.Get()));
    array->AddRow(node, key.Get());
  }
  for (CKeyEvaluator& evaluator : evaluators) evaluator.EndScope();
  list.EndScope();

  Core::XInterface<CSortedNodeSet> sorted(new CSortedNodeSet(array.Get()));
  return sorted->CreateIterator();
}

} // namespace XsltPrivate
