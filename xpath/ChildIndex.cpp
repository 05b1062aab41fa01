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
  using CNodes = std::vector<const Dom::CNode*>;
  CPickedNodeSet(Dom::XNode document, std::shared_ptr<const CNodes> nodes)
      : m_document(std::move(document)), m_shared(std::move(nodes)), m_nodes(*m_shared) {
    m_count = int32_t(m_nodes.size());
  }
  bool MayRaise() override { return false; }
  bool IsAtHand() override { return true; }
  XInterface<Xpath::CIterator> CreateIterator() override;

  Dom::XNode m_document;
  std::shared_ptr<const CNodes> m_shared;
  const CNodes& m_nodes;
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

CChildIndexCache::CEntry* CChildIndexCache::Seen(const Dom::CNode* parent) {
  for (CEntry& entry : m_entries) {
    if (entry.parent == parent) {
      ++m_repeats;
      return &entry;
    }
  }
  ++m_firstSights;
  CEntry& entry = m_entries[m_next];
  m_next = (m_next + 1) % m_entries.size();
  // What an entry holds keeps its parent alive, so an address met again
  // without it may be another node's: only a note that it was met.
  if (entry.document) {
    entry = CEntry();
  } else {
    entry.few = false;
  }
  entry.parent = parent;
  return nullptr;
}

void CChildIndexCache::Hold(CEntry& entry) {
  const Dom::CNode* lastChild = entry.parent->LastChild();
  if (entry.document && entry.lastChild == lastChild && entry.lastAttributeCount == AttributeCountOf(lastChild)) return;
  entry.index.reset();
  entry.localNames.reset();
  entry.named.reset();
  entry.document = entry.parent->GetOwnerDocument();
  entry.lastChild = lastChild;
  entry.lastAttributeCount = AttributeCountOf(lastChild);
}

XInterface<Xpath::CNodeSet> CChildIndexCache::FindByValue(Xpath::CContext* context, const Dom::CNode* parent,
                                                          const Xpath::CNodeTest* test,
                                                          const Xpath::CNodeTest* attributeTest,
                                                          Core::StringView text) {
  CEntry* seen = Seen(parent);
  if (!seen) return nullptr;
  CEntry& entry = *seen;
  Hold(entry);
  if (!entry.index) {
    auto index = std::make_unique<CIndex>();
    for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
      if (child->GetNodeType() != Dom::ELEMENT_NODE) continue;
      int32_t count = child->AttributeCount();
      for (int32_t i = 0; i < count; ++i) {
        const Dom::CNode* attribute = child->AttributeAt(i);
        if (!attributeTest->Match(context, attribute)) continue;
        std::vector<const Dom::CNode*>& nodes = index->children[attribute->ValueView()];
        if (nodes.empty() || nodes.back() != child) nodes.push_back(child);
      }
    }
    entry.index = std::move(index);
  }
  auto picked = std::make_shared<std::vector<const Dom::CNode*>>();
  auto found = entry.index->children.find(text);
  if (found != entry.index->children.end()) {
    for (const Dom::CNode* child : found->second) {
      if (test->Match(context, child)) picked->push_back(child);
    }
  }
  return new CPickedNodeSet(entry.document, std::move(picked));
}

XInterface<Xpath::CNodeSet> CChildIndexCache::FindByLocalName(Xpath::CContext* context, const Dom::CNode* parent,
                                                              const Xpath::CNodeTest* test, Core::StringView text) {
  CEntry* seen = Seen(parent);
  if (!seen) return nullptr;
  CEntry& entry = *seen;
  Hold(entry);
  if (!entry.localNames) {
    auto index = std::make_unique<CIndex>();
    for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
      if (child->GetNodeType() == Dom::ELEMENT_NODE) index->children[child->LocalNameView()].push_back(child);
    }
    entry.localNames = std::move(index);
  }
  auto picked = std::make_shared<std::vector<const Dom::CNode*>>();
  auto found = entry.localNames->children.find(text);
  if (found != entry.localNames->children.end()) {
    for (const Dom::CNode* child : found->second) {
      if (test->Match(context, child)) picked->push_back(child);
    }
  }
  return new CPickedNodeSet(entry.document, std::move(picked));
}

// Fewer nodes than this between a parent's first and last child are walked
// faster than looked up.
constexpr int32_t kFewChildren = 64;

XInterface<Xpath::CNodeSet> CChildIndexCache::FindByName(Xpath::CContext* context, const Dom::CNode* parent,
                                                         const Xpath::CNodeTest* test) {
  CEntry* seen = Seen(parent);
  if (!seen || seen->few) return nullptr;
  CEntry& entry = *seen;
  const Dom::CNode* first = parent->FirstChild();
  if (!entry.named && (!first || Dom::NodeIndexOf(parent->LastChild()) - Dom::NodeIndexOf(first) < kFewChildren)) {
    entry.few = true;
    return nullptr;
  }
  Hold(entry);
  if (!entry.named) {
    auto named = std::make_shared<std::vector<const Dom::CNode*>>();
    for (const Dom::CNode* child = first; child; child = child->NextSibling()) {
      if (test->Match(context, child)) named->push_back(child);
    }
    entry.named = std::move(named);
  }
  return new CPickedNodeSet(entry.document, entry.named);
}

} // namespace XpathPrivate
