#include "xpath/ChildIndex.h"

#include "xpath/CommonNodeSet.h"
#include "xpath/NodeTestNodeSet.h"

namespace XpathPrivate {

using Core::XInterface;

using CNodes = std::vector<const Dom::CNode*>;

// Attribute values and names of a built tree stay where they are: the keys
// point at them.
struct CChildIndexCache::CIndex {
  std::unordered_map<Core::StringView, std::shared_ptr<CNodes>> children;

  CNodes& At(Core::StringView key) {
    std::shared_ptr<CNodes>& nodes = children[key];
    if (!nodes) nodes = std::make_shared<CNodes>();
    return *nodes;
  }
  std::shared_ptr<const CNodes> Find(Core::StringView key) const {
    auto found = children.find(key);
    return found == children.end() ? nullptr : found->second;
  }
};

namespace {

// Nodes picked from an index, in document order, with their document.
class CPickedNodeSet final : public CCommonNodeSet {
public:
  CPickedNodeSet(Dom::XNode document, std::shared_ptr<const CNodes> nodes)
      : m_document(std::move(document)), m_nodes(std::move(nodes)) {
    m_count = m_nodes ? int32_t(m_nodes->size()) : 0;
  }
  bool MayRaise() override { return false; }
  bool IsAtHand() override { return true; }
  XInterface<Xpath::CIterator> CreateIterator() override;

  Dom::XNode m_document;
  std::shared_ptr<const CNodes> m_nodes;  // null for none
};

class CPickedIterator final : public CCommonIterator {
public:
  explicit CPickedIterator(CPickedNodeSet* nodeSet) : CCommonIterator(nodeSet), m_owner(nodeSet) { Next(); }
  void Next() override {
    const CNodes* nodes = m_owner->m_nodes.get();
    if (nodes && m_index < nodes->size()) {
      Advance(Dom::XNode(const_cast<Dom::CNode*>((*nodes)[m_index++])));
    } else {
      Advance(Dom::XNode());
    }
  }

private:
  CPickedNodeSet* m_owner;
  size_t m_index = 0;
};

XInterface<Xpath::CIterator> CPickedNodeSet::CreateIterator() { return new CPickedIterator(this); }

// The index in slot, made first by adding each element child of parent.
template <class Index, class Add>
const Index& Built(std::unique_ptr<Index>& slot, const Dom::CNode* parent, Add add) {
  if (!slot) {
    auto index = std::make_unique<Index>();
    for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
      if (child->GetNodeType() == Dom::ELEMENT_NODE) add(*index, child);
    }
    slot = std::move(index);
  }
  return *slot;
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
  if (!entry.document) entry.document = entry.parent->GetOwnerDocument();
}

XInterface<Xpath::CNodeSet> CChildIndexCache::FindByValue(Xpath::CContext* context, const Dom::CNode* parent,
                                                          const XInterface<Xpath::CNodeTest>& test,
                                                          const Xpath::CNodeTest* attributeTest,
                                                          Core::StringView text) {
  CEntry* seen = Seen(parent);
  if (!seen) return nullptr;
  Hold(*seen);
  const CIndex& index = Built(seen->index, parent, [&](CIndex& into, const Dom::CNode* child) {
    int32_t count = child->AttributeCount();
    for (int32_t i = 0; i < count; ++i) {
      const Dom::CNode* attribute = child->AttributeAt(i);
      // An unprefixed name is one attribute at most.
      if (attributeTest->Match(context, attribute)) {
        into.At(attribute->ValueView()).push_back(child);
        break;
      }
    }
  });
  // Those that fail the test are passed over as they are met, so that a walk
  // that stops early, at [1], tests no more of them.
  return CreateNodeTestNodeSet(context, new CPickedNodeSet(seen->document, index.Find(text)), test);
}

XInterface<Xpath::CNodeSet> CChildIndexCache::FindByLocalName(Xpath::CContext* context, const Dom::CNode* parent,
                                                              const XInterface<Xpath::CNodeTest>& test,
                                                              Core::StringView text) {
  CEntry* seen = Seen(parent);
  if (!seen) return nullptr;
  Hold(*seen);
  const CIndex& index = Built(seen->localNames, parent, [](CIndex& into, const Dom::CNode* child) {
    into.At(child->LocalNameView()).push_back(child);
  });
  XInterface<Xpath::CNodeSet> picked = new CPickedNodeSet(seen->document, index.Find(text));
  // Elements of one local name pass a test of that name, or *, alike.
  return test->GetKind() == Xpath::CNodeTest::Wildcard ? picked : CreateNodeTestNodeSet(context, picked, test);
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
    auto named = std::make_shared<CNodes>();
    for (const Dom::CNode* child = first; child; child = child->NextSibling()) {
      if (test->Match(context, child)) named->push_back(child);
    }
    entry.named = std::move(named);
  }
  return new CPickedNodeSet(entry.document, entry.named);
}

} // namespace XpathPrivate
