#include "xpath/ChildIndex.h"

#include "xpath/CommonNodeSet.h"
#include "xpath/ValueConverter.h"

namespace XpathPrivate {

using Core::XInterface;

// Attribute values of a built tree stay where they are: the keys point at them.
struct CChildIndexCache::CIndex {
  std::unordered_map<Core::StringView, std::vector<const Dom::CNode*>> children;
};

namespace {

// Nodes picked from an index, in document order, and their document.
class CPickedNodeSet final : public CCommonNodeSet {
public:
  CPickedNodeSet(Dom::XNode document, std::vector<const Dom::CNode*> nodes)
      : m_document(std::move(document)), m_nodes(std::move(nodes)) {
    m_count = int32_t(m_nodes.size());
  }
  bool MayRaise() override { return false; }
  bool IsAtHand() override { return true; }
  XInterface<Xpath::CIterator> CreateIterator() override;

  Dom::XNode m_document;
  std::vector<const Dom::CNode*> m_nodes;
};

class CPickedIterator final : public CCommonIterator {
public:
  explicit CPickedIterator(CPickedNodeSet* nodeSet) : CCommonIterator(nodeSet), m_owner(nodeSet) { Next(); }
  void Next() override {
    if (m_index < m_owner->m_nodes.size()) {
      Advance(Dom::XNode(const_cast<Dom::CNode*>(m_owner->m_nodes[m_index++])));
    } else {
      Advance(Dom::XNode());
    }
  }

private:
  CPickedNodeSet* m_owner;
  size_t m_index = 0;
};

XInterface<Xpath::CIterator> CPickedNodeSet::CreateIterator() { return new CPickedIterator(this); }

int32_t AttributeCountOf(const Dom::CNode* node) {
  return node && node->GetNodeType() == Dom::ELEMENT_NODE ? node->AttributeCount() : 0;
}

} // namespace

CChildIndexCache::CChildIndexCache() = default;
CChildIndexCache::~CChildIndexCache() = default;

XInterface<Xpath::CNodeSet> CChildIndexCache::Find(Xpath::CContext* context, const Dom::CNode* parent,
                                                   const Xpath::CNodeTest* test,
                                                   const Xpath::CNodeTest* attributeTest, Core::StringView text) {
  const Dom::CNode* lastChild = parent->LastChild();
  CEntry* entry = nullptr;
  for (CEntry& candidate : m_entries) {
    if (candidate.parent == parent) {
      entry = &candidate;
      break;
    }
  }
  if (!entry) {
    entry = &m_entries[m_next];
    m_next = (m_next + 1) % m_entries.size();
    *entry = CEntry();
    entry->document = parent->GetOwnerDocument();
    entry->parent = parent;
  }
  // A tree still being built only grows at its end.
  if (entry->index && (entry->lastChild != lastChild || entry->lastAttributeCount != AttributeCountOf(lastChild))) {
    entry->index.reset();
    entry->lookups = 0;
  }
  if (!entry->index) {
    if (++entry->lookups < 2) return nullptr;
    auto index = std::make_unique<CIndex>();
    Core::String scratch;
    for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
      if (child->GetNodeType() != Dom::ELEMENT_NODE) continue;
      int32_t count = child->AttributeCount();
      for (int32_t i = 0; i < count; ++i) {
        const Dom::CNode* attribute = child->AttributeAt(i);
        if (!attributeTest->Match(context, attribute)) continue;
        Core::StringView value = attribute->ValueView();
        std::vector<const Dom::CNode*>& nodes = index->children[value];
        if (nodes.empty() || nodes.back() != child) nodes.push_back(child);
      }
    }
    entry->index = std::move(index);
    entry->lastChild = lastChild;
    entry->lastAttributeCount = AttributeCountOf(lastChild);
  }
  std::vector<const Dom::CNode*> picked;
  auto found = entry->index->children.find(text);
  if (found != entry->index->children.end()) {
    for (const Dom::CNode* child : found->second) {
      if (test->Match(context, child)) picked.push_back(child);
    }
  }
  return new CPickedNodeSet(entry->document, std::move(picked));
}

} // namespace XpathPrivate
