#include "xpath/evaluation/DocumentIndex.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xml/tree/DocumentStore.h"
#include "xml/tree/Names.h"
#include "xpath/CommonNodeSet.h"
#include "xpath/ValueConverter.h"
#include "xpath/evaluation/NodeTestNodeSet.h"

namespace XpathPrivate {

using Core::XInterface;

namespace {

using CNodes = std::vector<const Dom::CNode*>;

// Attribute values and names of a built tree stay where they are: the keys
// point at them.
using CTextIndex = std::unordered_map<Core::StringView, CNodes, CIndexTextHash>;

} // namespace

class CChildStringValues {
public:
  CTextIndex index;
};

namespace {

// What is indexed of one parent's element children.
struct CParentIndex {
  bool named = false;
  std::unordered_map<const Dom::CName*, CNodes> byName;
  // One index per attribute name (a record of the attribute name table).
  std::vector<std::pair<const Dom::CName*, std::unique_ptr<CTextIndex>>> byValue;
  std::unique_ptr<CTextIndex> byLocalName;
  // One index per element name, by the children's string values; those
  // that are not the value of one text node are kept here.
  std::vector<std::pair<const Dom::CName*, std::unique_ptr<CChildStringValues>>> byStringValue;
  std::deque<Core::String> stringValues;
};

// Fewer nodes than this between a parent's first and last child are walked
// faster than looked up by name.
constexpr int32_t kFewChildren = 64;

class CDocumentIndex final : public Dom::CDocumentAnnex {
public:
  // The index of node's document, made at the second need; null before
  // and while the document is being built.
  static CDocumentIndex* Of(const Dom::CNode* node) {
    Dom::CDocumentNode* document = node->kind->ownerDocument;
    Dom::CDocumentStore* store = document ? document->store : nullptr;
    if (!store || !store->complete) return nullptr;
    if (!store->annex) {
      if (!store->annexAsked) {
        store->annexAsked = true;
        return nullptr;
      }
      store->annex = std::make_unique<CDocumentIndex>(document);
    }
    return static_cast<CDocumentIndex*>(store->annex.get());
  }

  explicit CDocumentIndex(Dom::CDocumentNode* document) : m_document(document) {}

  Dom::CDocumentStore& Store() const { return *m_document->store; }
  Dom::XNode Document() const { return Dom::XNode(reinterpret_cast<Dom::CNode*>(m_document)); }

  // The entry of parent when it is indexed or was met before, else null,
  // parent then noted by its address alone: a parent met once costs no
  // visit of its children. Only records that live as long as the document
  // are noted.
  CParentIndex* Entry(const Dom::CNode* parent) {
    int32_t type = parent->GetNodeType();
    if (type != Dom::ELEMENT_NODE && type != Dom::DOCUMENT_NODE) return nullptr;
    // A parent already indexed keeps serving, whatever came by since.
    auto found = m_parents.find(parent);
    if (found != m_parents.end()) {
      ++m_repeats;
      return &found->second;
    }
    // Thousands of parents met and hardly any again: a walk over a whole
    // document, which noting more parents would only slow.
    if (m_firstSights >= 4096 && m_repeats < m_firstSights / 64) return nullptr;
    for (const Dom::CNode*& seen : m_recent) {
      if (seen == parent) {
        ++m_repeats;
        seen = nullptr;
        return &m_parents[parent];
      }
    }
    ++m_firstSights;
    m_recent[m_next] = parent;
    m_next = (m_next + 1) % m_recent.size();
    return nullptr;
  }

  // The element children of parent named name.
  const CNodes* Named(CParentIndex& entry, const Dom::CNode* parent, const Dom::CName* name) {
    if (!entry.named) {
      for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
        if (child->GetNodeType() == Dom::ELEMENT_NODE) entry.byName[child->Name()].push_back(child);
      }
      entry.named = true;
    }
    return Find(entry.byName, name);
  }

  const CTextIndex& ByValue(CParentIndex& entry, const Dom::CNode* parent, const Dom::CName* attributeName) {
    for (auto& [name, index] : entry.byValue) {
      if (name == attributeName) return *index;
    }
    auto index = std::make_unique<CTextIndex>();
    for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
      int32_t count = child->AttributeCount();
      for (int32_t i = 0; i < count; ++i) {
        const Dom::CNode* attribute = child->AttributeAt(i);
        // A name is one attribute at most.
        if (attribute->Name() == attributeName) {
          (*index)[attribute->ValueView()].push_back(child);
          break;
        }
      }
    }
    entry.byValue.emplace_back(attributeName, std::move(index));
    return *entry.byValue.back().second;
  }

  // The element children of parent named name, by their string value; null
  // when their values would copy more text than the index may hold, so that
  // nested elements of one name, each tested, cannot copy a document's text
  // once per level: their children are then walked.
  const CChildStringValues* ByStringValue(CParentIndex& entry, const Dom::CNode* parent, const Dom::CName* name) {
    for (auto& [indexed, index] : entry.byStringValue) {
      if (indexed == name) return index.get();
    }
    auto index = std::make_unique<CChildStringValues>();
    if (const CNodes* named = Named(entry, parent, name)) {
      Core::String scratch;
      size_t copied = 0;
      size_t kept = entry.stringValues.size();
      for (const Dom::CNode* child : *named) {
        Core::StringView text = Xpath::CValueConverter::NodeToStringView(child, scratch);
        if (text.empty()) {
          text = Core::StringView();
        } else if (text.data() == scratch.data()) {
          copied += text.size();
          if (m_copiedText + copied > kCopiedTextLimit) {
            // What this list copied goes with it.
            index.reset();
            entry.stringValues.resize(kept);
            break;
          }
          text = entry.stringValues.emplace_back(text);
        }
        index->index[text].push_back(child);
      }
      if (index) m_copiedText += copied;
    }
    entry.byStringValue.emplace_back(name, std::move(index));
    return entry.byStringValue.back().second.get();
  }

  const CTextIndex& ByLocalName(CParentIndex& entry, const Dom::CNode* parent) {
    if (!entry.byLocalName) {
      auto index = std::make_unique<CTextIndex>();
      for (const Dom::CNode* child = parent->FirstChild(); child; child = child->NextSibling()) {
        if (child->GetNodeType() == Dom::ELEMENT_NODE) (*index)[child->LocalNameView()].push_back(child);
      }
      entry.byLocalName = std::move(index);
    }
    return *entry.byLocalName;
  }

  // The elements of the document named name, in document order: each list
  // is made by one walk, no dearer than the walk it replaces.
  const CNodes& Elements(const Dom::CName* name) {
    auto found = m_elements.find(name);
    if (found != m_elements.end()) return found->second;
    CNodes nodes;
    const Dom::CNode* root = reinterpret_cast<const Dom::CNode*>(m_document);
    const Dom::CNode* node = root->FirstChild();
    while (node) {
      if (node->GetNodeType() == Dom::ELEMENT_NODE && node->Name() == name) nodes.push_back(node);
      const Dom::CNode* next = node->FirstChild();
      while (!next && node != root) {
        next = node->NextSibling();
        if (!next) node = node->Parent();
      }
      node = next;
    }
    nodes.shrink_to_fit();
    return m_elements.emplace(name, std::move(nodes)).first->second;
  }

  // The elements named name by the value of their attribute named
  // attributeName; null the first time the pair is asked for, so that a
  // lookup made once costs no more than its walk.
  const CTextIndex* ElementsByValue(const Dom::CName* name, const Dom::CName* attributeName) {
    CElementsByValue& entry = m_elementsByValue[{name, attributeName}];
    if (!entry.index) {
      if (!entry.seen) {
        entry.seen = true;
        return nullptr;
      }
      entry.index = std::make_unique<CTextIndex>();
      for (const Dom::CNode* element : Elements(name)) {
        int32_t count = element->AttributeCount();
        for (int32_t i = 0; i < count; ++i) {
          const Dom::CNode* attribute = element->AttributeAt(i);
          if (attribute->Name() == attributeName) {
            (*entry.index)[attribute->ValueView()].push_back(element);
            break;
          }
        }
      }
    }
    return entry.index.get();
  }

  size_t ListCount() const {
    size_t count = m_elements.size();
    for (const auto& [names, entry] : m_elementsByValue) count += entry.index ? entry.index->size() : 0;
    for (const auto& [parent, entry] : m_parents) {
      count += entry.byName.size() + (entry.byLocalName ? entry.byLocalName->size() : 0);
      for (const auto& byValue : entry.byValue) count += byValue.second->size();
      for (const auto& byStringValue : entry.byStringValue) {
        if (byStringValue.second) count += byStringValue.second->index.size();
      }
    }
    return count;
  }

private:
  template <class Map, class Key>
  static const CNodes* Find(const Map& map, const Key& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
  }

  Dom::CDocumentNode* m_document;  // not counted: the document owns this
  std::unordered_map<const Dom::CNode*, CParentIndex> m_parents;
  // Text units the string-value indexes of this document have copied.
  static constexpr size_t kCopiedTextLimit = size_t(1) << 24;
  size_t m_copiedText = 0;
  std::array<const Dom::CNode*, 4> m_recent{};
  size_t m_next = 0;
  uint64_t m_firstSights = 0;
  uint64_t m_repeats = 0;
  std::unordered_map<const Dom::CName*, CNodes> m_elements;
  struct CElementsByValue {
    bool seen = false;
    std::unique_ptr<CTextIndex> index;
  };
  struct CNamePairHash {
    size_t operator()(const std::pair<const Dom::CName*, const Dom::CName*>& names) const {
      return std::hash<const void*>()(names.first) * 31 + std::hash<const void*>()(names.second);
    }
  };
  std::unordered_map<std::pair<const Dom::CName*, const Dom::CName*>, CElementsByValue, CNamePairHash>
      m_elementsByValue;
};

// Nodes picked from an index, in document order, with their document: the
// lists live as long as it.
class CPickedNodeSet final : public CCommonNodeSet {
public:
  CPickedNodeSet(Dom::XNode document, const CNodes* nodes) : m_document(std::move(document)), m_nodes(nodes) {
    m_count = m_nodes ? int32_t(m_nodes->size()) : 0;
  }
  bool MayRaise() override { return false; }
  bool IsAtHand() override { return true; }
  XInterface<Xpath::CIterator> CreateIterator() override;

  Dom::XNode m_document;
  const CNodes* m_nodes;  // null for none
};

class CPickedIterator final : public CCommonIterator {
public:
  explicit CPickedIterator(CPickedNodeSet* nodeSet) : CCommonIterator(nodeSet), m_owner(nodeSet) { Next(); }
  void Next() override {
    const CNodes* nodes = m_owner->m_nodes;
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

// Fewer children than this are walked faster than an index is made for them.
bool HasManyChildren(const Dom::CNode* parent) {
  const Dom::CNode* first = parent->FirstChild();
  return first && Dom::NodeIndexOf(parent->LastChild()) - Dom::NodeIndexOf(first) >= kFewChildren;
}

// The document's record of the unprefixed name of test, or null when no
// node of the document has that name.
const Dom::CName* NameRecord(const Dom::CNameTable& table, const Xpath::CNodeTest* test) {
  auto* name = static_cast<const CNameNodeTest*>(test);
  return table.Find(name->GetLocalNameView(), {}, name->GetNameHash());
}

} // namespace

XInterface<Xpath::CNodeSet> FindChildrenByValue(Xpath::CContext* context, const Dom::CNode* parent,
                                                const XInterface<Xpath::CNodeTest>& test,
                                                const Xpath::CNodeTest* attributeTest, Core::StringView text) {
  if (!HasManyChildren(parent)) return nullptr;
  CDocumentIndex* index = CDocumentIndex::Of(parent);
  CParentIndex* entry = index ? index->Entry(parent) : nullptr;
  if (!entry) return nullptr;
  const CNodes* nodes = nullptr;
  if (const Dom::CName* name = NameRecord(index->Store().attributeNames, attributeTest)) {
    const CTextIndex& byValue = index->ByValue(*entry, parent, name);
    auto found = byValue.find(text);
    if (found != byValue.end()) nodes = &found->second;
  }
  // Those that fail the test are passed over as they are met, so that a walk
  // that stops early, at [1], tests no more of them.
  return CreateNodeTestNodeSet(context, new CPickedNodeSet(index->Document(), nodes), test);
}

const CChildStringValues* FindChildStringValues(const Dom::CNode* parent, const Xpath::CNodeTest* test) {
  // A name no element of the document has: none of the children has it.
  static const CChildStringValues kNone;
  if (!MayIndexChildren(parent)) return nullptr;
  CDocumentIndex* index = CDocumentIndex::Of(parent);
  CParentIndex* entry = index ? index->Entry(parent) : nullptr;
  if (!entry) return nullptr;
  const Dom::CName* name = NameRecord(index->Store().elementNames, test);
  return name ? index->ByStringValue(*entry, parent, name) : &kNone;
}

bool HasChildOfStringValue(const CChildStringValues& values, Core::StringView text) {
  return values.index.find(text) != values.index.end();
}

bool MayIndexChildren(const Dom::CNode* parent) {
  int32_t type = parent->GetNodeType();
  return (type == Dom::ELEMENT_NODE || type == Dom::DOCUMENT_NODE) && HasManyChildren(parent);
}

XInterface<Xpath::CNodeSet> FindChildrenByLocalName(Xpath::CContext* context, const Dom::CNode* parent,
                                                    const XInterface<Xpath::CNodeTest>& test, Core::StringView text) {
  if (!HasManyChildren(parent)) return nullptr;
  CDocumentIndex* index = CDocumentIndex::Of(parent);
  CParentIndex* entry = index ? index->Entry(parent) : nullptr;
  if (!entry) return nullptr;
  const CTextIndex& byLocalName = index->ByLocalName(*entry, parent);
  auto found = byLocalName.find(text);
  XInterface<Xpath::CNodeSet> picked =
      new CPickedNodeSet(index->Document(), found == byLocalName.end() ? nullptr : &found->second);
  // Elements of one local name pass a test of that name, or *, alike.
  return test->GetKind() == Xpath::CNodeTest::Wildcard ? picked : CreateNodeTestNodeSet(context, picked, test);
}

XInterface<Xpath::CNodeSet> FindChildrenByName(const Dom::CNode* parent, const Xpath::CNodeTest* test) {
  if (!HasManyChildren(parent)) return nullptr;
  CDocumentIndex* index = CDocumentIndex::Of(parent);
  CParentIndex* entry = index ? index->Entry(parent) : nullptr;
  if (!entry) return nullptr;
  const Dom::CName* name = NameRecord(index->Store().elementNames, test);
  return new CPickedNodeSet(index->Document(), name ? index->Named(*entry, parent, name) : nullptr);
}

XInterface<Xpath::CNodeSet> FindElementsByName(const Dom::CNode* document, const Xpath::CNodeTest* test) {
  if (document->GetNodeType() != Dom::DOCUMENT_NODE) return nullptr;
  CDocumentIndex* index = CDocumentIndex::Of(document);
  if (!index) return nullptr;
  const Dom::CName* name = NameRecord(index->Store().elementNames, test);
  return new CPickedNodeSet(index->Document(), name ? &index->Elements(name) : nullptr);
}

XInterface<Xpath::CNodeSet> FindElementsByValue(const Dom::CNode* document, const Xpath::CNodeTest* test,
                                                const Xpath::CNodeTest* attributeTest, Core::StringView text) {
  if (document->GetNodeType() != Dom::DOCUMENT_NODE) return nullptr;
  CDocumentIndex* index = CDocumentIndex::Of(document);
  if (!index) return nullptr;
  const Dom::CName* name = NameRecord(index->Store().elementNames, test);
  const Dom::CName* attributeName = NameRecord(index->Store().attributeNames, attributeTest);
  // No element or no attribute of the name: none to find.
  if (!name || !attributeName) return new CPickedNodeSet(index->Document(), nullptr);
  const CTextIndex* byValue = index->ElementsByValue(name, attributeName);
  if (!byValue) return nullptr;
  auto found = byValue->find(text);
  return new CPickedNodeSet(index->Document(), found == byValue->end() ? nullptr : &found->second);
}

size_t IndexedListCount(const Dom::CNode* node) {
  Dom::CDocumentNode* document = node->kind->ownerDocument;
  Dom::CDocumentStore* store = document ? document->store : nullptr;
  return store && store->annex ? static_cast<const CDocumentIndex*>(store->annex.get())->ListCount() : 0;
}

} // namespace XpathPrivate
