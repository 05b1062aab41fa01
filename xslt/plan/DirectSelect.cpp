/*
 * Reads CDirectSelect's selections straight off the tree. Of accepts one plain step or a union of
 * two; Iterate wraps the node in a CDirectNodeSet, whose count, first node and iterators all move
 * by the same Seek. A position is a pair: an attribute index of 0 or more while in the attributes,
 * then -1 with a child pointer, and -1 with a null child at the end. Children returns one shared
 * select that passes every child and no attribute.
 */
#include "xslt/plan/DirectSelect.h"

#include "xpath/Axis.h"
#include "xpath/PathExpr.h"
#include "xpath/Shape.h"
#include "xslt/stylesheet/patterns/PlainStep.h"

namespace XsltPrivate {

namespace {

class CDirectNodeSet final : public Xpath::CNodeSet {
public:
  CDirectNodeSet(const CDirectSelect& select, const Dom::XNode& node) : m_select(select), m_node(node) {}

  // The first node at or after the attribute index (attributes first, then
  // the children from child); index -1 with child null at the end.
  void Seek(int32_t& attribute, const Dom::CNode*& child) const {
    const Xpath::CNodeTest* attributes = m_select.GetAttributeTest();
    if (attribute >= 0) {
      // With no attribute test the count is 0, so the loop below never calls Match on a null test
      // and the scan moves straight to the children.
      int32_t count = attributes ? m_node->AttributeCount() : 0;
      while (attribute < count && !attributes->Match(nullptr, m_node->AttributeAt(attribute))) ++attribute;
      if (attribute < count) return;
      attribute = -1;
      // The first child is taken only on the switch from attributes; later calls keep the child
      // they are given.
      child = m_select.SelectsChildren() ? m_node->FirstChild() : nullptr;
    }
    while (child && !m_select.PassesAsChild(child)) child = child->NextSibling();
  }
  Dom::CNode* NodeAt(int32_t attribute, const Dom::CNode* child) const {
    return attribute >= 0 ? m_node->AttributeAt(attribute) : const_cast<Dom::CNode*>(child);
  }

  bool IsDocumentOrder() override { return true; }
  bool IsReverseOrder() override { return false; }
  int32_t GetCount() override {
    // -1 means not yet counted; after the first call the count is kept.
    if (m_count < 0) {
      int32_t count = 0;
      int32_t attribute = 0;
      const Dom::CNode* child = nullptr;
      // For attributes a and b and children x and y under "@a | y": Seek stops at attribute 0,
      // then skips b, switches to the children and skips x to y, then passes y to the end, giving
      // 2.
      for (Seek(attribute, child); attribute >= 0 || child; ++count) {
        if (attribute >= 0) ++attribute;
        else child = child->NextSibling();
        Seek(attribute, child);
      }
      m_count = count;
    }
    return m_count;
  }
  Dom::XNode GetFirstNode() override {
    int32_t attribute = 0;
    const Dom::CNode* child = nullptr;
    Seek(attribute, child);
    // With no match Seek leaves (-1, null), which NodeAt turns into a null node.
    return Dom::XNode(NodeAt(attribute, child));
  }
  Core::XInterface<Xpath::CIterator> CreateIterator() override;
  bool MayRaise() override { return false; }

private:
  // The select belongs to the stylesheet's plan, which outlives the run and
  // so every node set of it.
  const CDirectSelect& m_select;
  Dom::XNode m_node;
  int32_t m_count = -1;
};

class CDirectIterator final : public Xpath::CIterator {
public:
  explicit CDirectIterator(CDirectNodeSet* nodeSet) : m_nodeSet(nodeSet) {
    m_nodeSet->Seek(m_attribute, m_child);
    // The position is 1 when there is a first node and 0 on an empty set.
    m_position = m_attribute >= 0 || m_child ? 1 : 0;
  }

  Xpath::CNodeSet* GetNodeSet() override { return m_nodeSet.Get(); }
  Dom::XNode GetNode() override { return Dom::XNode(m_nodeSet->NodeAt(m_attribute, m_child)); }
  int32_t GetPosition() override { return m_position; }
  void Next() override {
    if (m_attribute >= 0) {
      ++m_attribute;
    } else if (m_child) {
      m_child = m_child->NextSibling();
    } else {
      // Next at the end stays there.
      return;
    }
    m_nodeSet->Seek(m_attribute, m_child);
    // The position drops back to 0 past the last node.
    m_position = m_attribute >= 0 || m_child ? m_position + 1 : 0;
  }

private:
  Core::XInterface<CDirectNodeSet> m_nodeSet;
  int32_t m_attribute = 0;
  const Dom::CNode* m_child = nullptr;
  int32_t m_position = 0;
};

Core::XInterface<Xpath::CIterator> CDirectNodeSet::CreateIterator() { return new CDirectIterator(this); }

} // namespace

std::unique_ptr<CDirectSelect> CDirectSelect::Of(const Xpath::CExpr* select) {
  const Xpath::CExpr* operands[2] = {select, nullptr};
  if (const std::vector<Core::XInterface<Xpath::CExpr>>* both = Xpath::UnionOperands(select)) {
    // A union of anything other than two operands is refused.
    if (both->size() != 2) return nullptr;
    operands[0] = (*both)[0].Get();
    operands[1] = (*both)[1].Get();
  }
  auto direct = std::make_unique<CDirectSelect>();
  int children = 0;
  for (const Xpath::CExpr* operand : operands) {
    // A lone step leaves the second slot null.
    if (!operand) break;
    const Xpath::CStepExpr* step = Xpath::PlainStep(operand);
    if (!step || !NeedsNoContext(step->GetNodeTest().Get())) return nullptr;
    // A lone step the expression can read from the document's index (the
    // children of one name) is left to it: on a large parent the index
    // passes only those children, the tree every one.
    if (!operands[1] && Xpath::ReadsFromIndex(step)) return nullptr;
    if (step->GetAxisCode() == Xpath::CAxis::Child) {
      direct->m_children[children++] = step->GetNodeTest();
    } else if (step->GetAxisCode() == Xpath::CAxis::Attribute && !direct->m_attributes) {
      direct->m_attributes = step->GetNodeTest();
    } else {
      return nullptr;
    }
  }
  return direct;
}

// Built once on the first call and never freed; m_allChildren with no attribute test selects the
// children only.
const CDirectSelect& CDirectSelect::Children() {
  static const CDirectSelect* children = [] {
    auto* select = new CDirectSelect();
    select->m_allChildren = true;
    return select;
  }();
  return *children;
}

Core::XInterface<Xpath::CIterator> CDirectSelect::Iterate(const Dom::XNode& node) const {
  Core::XInterface<CDirectNodeSet> nodes = new CDirectNodeSet(*this, node);
  return nodes->CreateIterator();
}

} // namespace XsltPrivate
