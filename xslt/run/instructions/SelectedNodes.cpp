/*
 * Turns an instruction's select into an iterator over its nodes, walked from the current node
 * through a direct select or got by evaluating the XPath, then sorted when keys exist. XPath
 * errors raised while an iterator is made or advanced are caught and rethrown through the context
 * as expression evaluation errors, so they are reported at the instruction.
 */
#include "xslt/run/instructions/SelectedNodes.h"

#include "xpath/XpathException.h"
#include "xslt/run/context/Context.h"
#include "xslt/base/XsltException.h"

namespace XsltPrivate {

Core::XInterface<Xpath::CIterator> SelectNodes(CContext& context, const Xpath::CExpr* select, const CSortList& sorts) {
  Core::XInterface<Xpath::CValue> value = context.Evaluate(select);
  Xpath::CNodeSet* nodes = value->GetType() == Xpath::CValue::NodeSetType ? value->GetNodeSet() : nullptr;
  if (!nodes) context.ThrowError(Xslt::CXsltException::InvalidSelectionResultType);
  return SortNodes(sorts, context, IterateNodes(context, *nodes));
}

Core::XInterface<Xpath::CIterator> SelectNodes(CContext& context, const Xpath::CExpr* select, const CSortList& sorts,
                                               const CDirectSelect* direct, bool* fromTree) {
  if (direct) {
    if (Dom::XNode node = context.GetCurrentNode()) {
      // With sorts the nodes come back through a sorted array, not from the tree, so fromTree is
      // false.
      if (fromTree) *fromTree = sorts.GetSize() == 0;
      return SortNodes(sorts, context, direct->Iterate(node));
    }
  }
  // An evaluated list is never marked as read from the tree, so ListContext gives it a new
  // context.
  if (fromTree) *fromTree = false;
  return SelectNodes(context, select, sorts);
}

Core::XInterface<CContext> ListContext(CContext& context, Xpath::CIterator* nodes, bool fromTree) {
  if (fromTree) return context.ListChild(nodes);
  return new CContext(context, nodes);
}

Core::XInterface<Xpath::CIterator> IterateNodes(CContext& context, Xpath::CNodeSet& nodes) {
  Core::String message;
  try {
    return nodes.CreateIterator();
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  context.ThrowError(Xslt::CXsltException::ExpressionEvaluationError, message);
}

Dom::XNode NextNode(CContext& context, Xpath::CIterator& iterator) {
  Core::String message;
  try {
    iterator.Next();
    return iterator.GetNode();
  } catch (const Xpath::CXpathException& error) {
    message = error.GetMessage();
  }
  context.ThrowError(Xslt::CXsltException::ExpressionEvaluationError, message);
}

} // namespace XsltPrivate
