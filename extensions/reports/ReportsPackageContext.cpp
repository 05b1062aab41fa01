/*
 * Keeps one run's report state: a counter table scoped to the run, the stack of groups being
 * processed, and the sort keys waiting for the next grouping. Sort children fill the pending keys
 * through AddSortKey. MakeGroups sorts a node set with them through SortNodes, clears them, builds
 * the group list and its iterator and pushes both. GetCurrentGroup reads the top of the stack, and
 * PopGroup removes it when the group element finishes.
 */
#include "extensions/reports/ReportsPackageContext.h"

#include "extensions/reports/ReportsException.h"
#include "extensions/reports/ReportsPackage.h"
#include "xpath/ValueConverter.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/base/XsltImplementation.h"

namespace XsltReports {

CReportsPackageContext* GetReportsContext(Xslt::CExtensionContext* context) {
  // The dynamic_cast yields null when the context registered for the namespace is of another type.
  auto* reports = dynamic_cast<CReportsPackageContext*>(
      context->GetTopLevelExtensionContext()->FindPackageContext(kReportsNamespaceUri));
  // Only when another package took the namespace first.
  if (!reports) throw CXsltReportsException(-1);
  return reports;
}

// The flag is ignored; the counter scope opened here is closed by Finish.
void CReportsPackageContext::Start(bool) { m_counters.BeginScope(); }

void CReportsPackageContext::Finish() { m_counters.EndScope(); }

void CReportsPackageContext::ClearSortKeys() {
  m_sortAttributes.clear();
  m_sortSelects.clear();
}

void CReportsPackageContext::AddSortKey(const Xslt::CSortAttributes& attributes, Xpath::CExpr* select) {
  m_sortAttributes.push_back(attributes);
  m_sortSelects.emplace_back(select);
}

Core::XInterface<Xslt::CSortedArray> CReportsPackageContext::SortNodes(Xslt::CExtensionContext* context,
                                                                       Xpath::CNodeSet* nodeSet) {
  Core::XInterface<Xslt::CSortedArray> array =
      context->GetImplementation()->GetSortedArrayFactory()->CreateSortedArray();
  // Keys go to the array in the order the sort children added them.
  for (const Xslt::CSortAttributes& attributes : m_sortAttributes) array->AddSortKey(attributes);

  // Keys see each node as context node, its position in the node set and
  // the set's size.
  Core::XInterface<Xpath::CIterator> nodes = nodeSet->CreateIterator();
  Core::XInterface<Xpath::CContext> base = context->GetXpathContext();
  // The key context shares the iterator advanced below, so position() and last() follow the node
  // being keyed.
  Core::XInterface<Xpath::CContext> keyContext(new Xpath::CContext(base.Get(), nodes.Get()));
  Xpath::CValueConverter converter(keyContext.Get());
  // Rows are numbered 0, 1, 2… in iteration order.
  int32_t position = 0;
  for (Dom::XNode node = nodes->GetNode(); node; nodes->Next(), node = nodes->GetNode()) {
    Core::XInterface<Xslt::CSortKey> key(new Xslt::CSortKey(position++));
    for (const Core::XInterface<Xpath::CExpr>& select : m_sortSelects) {
      Core::XInterface<Xpath::CValue> value = select->Evaluate(keyContext.Get());
      // Every key value is stored as a string, including a key whose data-type is number.
      key->AddValue(converter.ToString(*value));
    }
    array->AddRow(node, key.Get());
  }
  array->Sort();
  return array;
}

Core::XInterface<Xpath::CIterator> CReportsPackageContext::MakeGroups(Xslt::CExtensionContext* context,
                                                                      const Xpath::CExpr* select, Xpath::CExpr* key) {
  Core::XInterface<CGroupNodeSet> selection;
  if (select) {
    Core::XInterface<Xpath::CValue> value = context->Evaluate(select);
    // A select giving, say, a number is rejected; ReportError throws.
    if (value->GetType() != Xpath::CValue::NodeSetType)
      context->ReportError(CXsltReportsException(CXsltReportsException::InvalidSelectionResultType));
    Core::XInterface<Xslt::CSortedArray> array = SortNodes(context, value->GetNodeSet());
    // The pending keys stay for the next group element to clear.
    if (array->GetCount() <= 0) return nullptr;
    selection = new CGroupNodeSet(array.Get(), 0, array->GetCount());
  } else {
    // Without select and outside any group there are no members to regroup.
    if (m_groups.empty()) context->ReportError(CXsltReportsException(CXsltReportsException::InvalidGroupAttributes));
    const CGroupPair& outer = m_groups.back();
    // The slice covers the outer iterator's current group: for rows 3 to 5, first is 3 and end is
    // 6.
    selection = new CGroupNodeSet(outer.groupList->GetSelection()->GetArray(), outer.iterator->GetFirst(),
                                  outer.iterator->GetEnd());
    // With no pending keys the slice keeps the outer array and its order; with keys it is
    // re-sorted into a new array whose rows start at 0.
    if (!m_sortAttributes.empty()) {
      Core::XInterface<Xslt::CSortedArray> array = SortNodes(context, selection.Get());
      selection = new CGroupNodeSet(array.Get(), 0, array->GetCount());
    }
  }
  // Clearing here keeps these keys from applying to a later group element.
  ClearSortKeys();

  Core::XInterface<CGroupListNodeSet> groupList(
      new CGroupListNodeSet(selection.Get(), context->GetXpathContext().Get(), key));
  Core::XInterface<CGroupListIterator> iterator(new CGroupListIterator(groupList.Get()));
  // The pushed iterator is the one returned, so the caller's Next moves what GetCurrentGroup
  // reports.
  m_groups.push_back(CGroupPair{groupList, iterator});
  return iterator;
}

void CReportsPackageContext::PopGroup() {
  // Popping an empty stack does nothing.
  if (!m_groups.empty()) m_groups.pop_back();
}

Core::XInterface<Xpath::CNodeSet> CReportsPackageContext::GetCurrentGroup(Xslt::CExtensionContext* context) {
  // group() called outside any group element is an error.
  if (m_groups.empty()) context->ReportError(CXsltReportsException(CXsltReportsException::InvalidGroupAttributes));
  const CGroupPair& group = m_groups.back();
  // Each call builds a fresh node set over the current group's rows, sharing the selection's
  // array.
  return new CGroupNodeSet(group.groupList->GetSelection()->GetArray(), group.iterator->GetFirst(),
                           group.iterator->GetEnd());
}

} // namespace XsltReports
