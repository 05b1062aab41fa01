/*
 * Matches compiled location path patterns and their unions against tree nodes, and classifies them
 * for template dispatch. AddStep appends the steps the parser builds and recomputes the name hash
 * from the step just added. GetDefaultPriority, GetNodeTypes and GetLocalName read only the start
 * kind and the steps, so they need no document. Match climbs from the node through its parents,
 * testing steps right to left, and backtracks through the "//" steps it passed. CPattern hands one
 * namespace set to each alternative and matches by trying them in order.
 */
#include "xslt/stylesheet/patterns/Pattern.h"

#include <memory>

#include "xml/tree/Names.h"
#include "xpath/Axis.h"
#include "xslt/stylesheet/patterns/MatchContext.h"

namespace XsltPrivate {

int32_t HashLocalName(Core::StringView localName) {
  return static_cast<int32_t>(Dom::HashLocalName(localName));
}

double CLocationPathPattern::GetDefaultPriority() const {
  // A root, id or key start, or more than one step, gives 0.5. For example, "//a" parses as a root
  // start, a descendant-or-self step and a, so it gets 0.5.
  if (m_start->GetKind() != CStartPattern::AnyKind || m_steps.size() != 1) return 0.5;
  const Xpath::CStepExpr* step = m_steps[0]->GetStepExpr();
  // A step without an expression also counts as 0.5.
  if (!step || !step->GetPredicates().empty()) return 0.5;
  switch (step->GetNodeTest()->GetKind()) {
  case Xpath::CNodeTest::QName:
  case Xpath::CNodeTest::ProcessingInstructionWithLiteral:
    return 0.0;
  case Xpath::CNodeTest::NamespaceWildcard:
    return -0.25;
  default:
    return -0.5;
  }
}

void CLocationPathPattern::AddStep(const Core::XInterface<CStepPattern>& step) {
  m_steps.push_back(step);
  // The hash is reset on every call, so only the step added last decides it. For "a/@b" the last
  // step is an attribute step, so the hash stays -1.
  m_nameHash = -1;
  const Xpath::CStepExpr* last = step->GetStepExpr();
  if (last && last->GetAxisCode() == Xpath::CAxis::Child) {
    Core::String localName = last->GetNodeTest()->GetLocalName();
    if (!localName.empty()) m_nameHash = HashLocalName(localName);
  }
}

namespace {

constexpr uint32_t kAllNodeTypes = ~uint32_t(0);
// The node types the child axis can reach.
constexpr uint32_t kChildNodeTypes = NodeTypeBit(Dom::ELEMENT_NODE) | NodeTypeBit(Dom::TEXT_NODE) |
                                     NodeTypeBit(Dom::CDATA_SECTION_NODE) |
                                     NodeTypeBit(Dom::PROCESSING_INSTRUCTION_NODE) | NodeTypeBit(Dom::COMMENT_NODE);

uint32_t NodeTestTypes(int32_t kind) {
  switch (kind) {
  case Xpath::CNodeTest::Comment:
    return NodeTypeBit(Dom::COMMENT_NODE);
  case Xpath::CNodeTest::Text:
    return NodeTypeBit(Dom::TEXT_NODE) | NodeTypeBit(Dom::CDATA_SECTION_NODE);
  case Xpath::CNodeTest::ProcessingInstruction:
  case Xpath::CNodeTest::ProcessingInstructionWithLiteral:
    return NodeTypeBit(Dom::PROCESSING_INSTRUCTION_NODE);
  case Xpath::CNodeTest::Node:
    return kAllNodeTypes;
  default:  // name tests match the axis's principal node type
    // Name tests fall here. The intersection in GetNodeTypes narrows this to elements for the
    // child axis and attributes for the attribute axis.
    return NodeTypeBit(Dom::ELEMENT_NODE) | NodeTypeBit(Dom::ATTRIBUTE_NODE) | NodeTypeBit(Dom::NAMESPACE_NODE);
  }
}

} // namespace

uint32_t CLocationPathPattern::GetNodeTypes() const {
  // Without steps, the pattern is "/", id() or key() alone.
  if (m_steps.empty()) {
    switch (m_start->GetKind()) {
    case CStartPattern::RootKind:
      return NodeTypeBit(Dom::DOCUMENT_NODE) | NodeTypeBit(Dom::DOCUMENT_FRAGMENT_NODE);
    case CStartPattern::IdKind:
      return NodeTypeBit(Dom::ELEMENT_NODE);
    default:
      return kAllNodeTypes;
    }
  }
  const Xpath::CStepExpr* last = m_steps.back()->GetStepExpr();
  // A step without an expression puts no limit on the type.
  if (!last) return kAllNodeTypes;
  uint32_t axisTypes = last->GetAxisCode() == Xpath::CAxis::Attribute ? NodeTypeBit(Dom::ATTRIBUTE_NODE)
                                                                       : kChildNodeTypes;
  // For example, "@*" gives the attribute bit and "text()" gives text and CDATA. "@comment()"
  // gives 0, so no node can match it.
  return axisTypes & NodeTestTypes(last->GetNodeTest()->GetKind());
}

Core::String CLocationPathPattern::GetLocalName() const {
  const Xpath::CStepExpr* last = m_steps.empty() ? nullptr : m_steps.back()->GetStepExpr();
  return last ? last->GetNodeTest()->GetLocalName() : Core::String();
}

bool CLocationPathPattern::Match(CMatchContext& context, const Dom::XNode& node) const {
  const int32_t n = static_cast<int32_t>(m_steps.size());
  Xpath::CNamespaceDeclarationSet* namespaces = m_namespaces.Get();
  // The choice points of the "//" steps: the next ancestor at which the
  // steps to the left of one are to be tried.
  const Dom::CNode* inlineChoices[16];
  std::unique_ptr<const Dom::CNode*[]> heapChoices;
  const Dom::CNode** choices = inlineChoices;
  // Patterns with more than 16 steps need a slot array on the heap.
  if (n > 16) {
    heapChoices.reset(new const Dom::CNode*[static_cast<size_t>(n)]);
    choices = heapChoices.get();
  }

  const Dom::CNode* current = node.Get();
  int32_t i = n;
  for (;;) {
    --i;
    if (i >= 0) {
      const CStepPattern& step = *m_steps[static_cast<size_t>(i)];
      // The "//" does not move current, so the steps to its left are first tried zero levels up.
      if (step.IsDescendantStep()) {
        // The steps to its left are tried here first, then ever higher.
        choices[i] = current->Parent();
        continue;
      }
      if (step.Match(context, current, namespaces)) {
        current = current->Parent();
        // Every step and the start still have a node to test, and a "//" to the right would only
        // restart higher, so running out of parents ends the match.
        if (!current) return false;
        continue;
      }
    } else if (m_start->Match(context, current)) {
      return true;
    }
    // Backtrack to the nearest "//" to the right, one level higher. When
    // that one has reached the top, no older choice can help: moving one
    // up only leaves the steps to the left fewer ancestors to match, and a
    // step's answer depends on its node alone.
    int32_t j = i + 1;
    while (j < n && !m_steps[static_cast<size_t>(j)]->IsDescendantStep()) ++j;
    // A null choice means that "//" has climbed past the top of the tree.
    if (j >= n || !choices[j]) return false;
    current = choices[j];
    choices[j] = current->Parent();
    i = j;
  }
}

void CPattern::SetNamespaces(Xpath::CNamespaceDeclarationSet* namespaces) {
  // Every alternative receives the same namespace set.
  for (const Core::XInterface<CLocationPathPattern>& alternative : m_alternatives) {
    alternative->SetNamespaces(namespaces);
  }
}

bool CPattern::Match(CMatchContext& context, const Dom::XNode& node) const {
  for (const Core::XInterface<CLocationPathPattern>& alternative : m_alternatives) {
    // The loop stops at the first match, so later alternatives are not evaluated and raise no
    // exceptions of their own.
    if (alternative->Match(context, node)) return true;
  }
  return false;
}

} // namespace XsltPrivate
