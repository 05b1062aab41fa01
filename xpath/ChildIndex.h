#pragma once
// Children of one parent found without walking its children again: those
// that pass a child step's name test, for a parent with many children that
// the step starts from over and over (title or docinfo from a document
// element with thousands of sections); those whose attribute has a given
// value, for a child step whose first predicate is @name = value with a
// text operand (tables of entries looked up again and again, a stylesheet's
// localised strings: l:locale[@lang = $lang]/l:text[@key = $key]); and
// those whose local name is a given one (*[local-name() = $name]). A step
// keeps what it found for the few parents it met last; a parent is indexed
// at its second lookup, so that a parent met once costs no more than its
// walk. Built trees never change, so what was found for a parent holds as
// long as its document lives.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"
#include "xpath/NodeSet.h"
#include "xpath/NodeTest.h"

namespace XpathPrivate {

class CChildIndexCache {
public:
  CChildIndexCache();
  ~CChildIndexCache();

  // The children of parent that pass test and whose attribute of
  // attributeTest (a name without prefix) has the value text, as a node set
  // in document order; null when parent is not indexed yet and is to be
  // walked.
  Core::XInterface<Xpath::CNodeSet> FindByValue(Xpath::CContext* context, const Dom::CNode* parent,
                                                const Core::XInterface<Xpath::CNodeTest>& test,
                                                const Xpath::CNodeTest* attributeTest, Core::StringView text);
  // The element children of parent that pass test and whose local name is
  // text; null when parent is not indexed yet.
  Core::XInterface<Xpath::CNodeSet> FindByLocalName(Xpath::CContext* context, const Dom::CNode* parent,
                                                    const Core::XInterface<Xpath::CNodeTest>& test,
                                                    Core::StringView text);
  // The children of parent that pass test, a name without prefix; null when
  // parent has few children or is not indexed yet.
  Core::XInterface<Xpath::CNodeSet> FindByName(Xpath::CContext* context, const Dom::CNode* parent,
                                               const Xpath::CNodeTest* test);
  // False once the step has met thousands of parents and hardly any again:
  // a walk over a whole document, which lookups would only slow.
  bool WorthLookingUp() const { return m_firstSights < 4096 || m_repeats * 64 >= m_firstSights; }

private:
  struct CIndex;
  struct CEntry {
    Dom::XNode document;  // counted: keeps the parent's address its own
    const Dom::CNode* parent = nullptr;
    bool few = false;  // too few children to index by name
    std::unique_ptr<CIndex> index;  // by value
    std::unique_ptr<CIndex> localNames;
    std::shared_ptr<const std::vector<const Dom::CNode*>> named;  // by name
  };

  // The entry of parent when it was met before, else null, parent then
  // noted by its address alone: a parent met once costs no visit of its
  // children.
  CEntry* Seen(const Dom::CNode* parent);
  // Keeps the entry's parent alive, as what is found for it is kept.
  void Hold(CEntry& entry);

  std::array<CEntry, 4> m_entries;
  uint64_t m_firstSights = 0;
  uint64_t m_repeats = 0;
  size_t m_next = 0;
};

} // namespace XpathPrivate
