#pragma once
// The template rules of one module grouped by what their match patterns can
// match: by mode, then by node type and, for elements and attributes, by the
// hash of the local name; within those, alternatives whose step above the
// last names an element are kept by that name, so that the name of the
// node's parent (or, across "//", of an ancestor) finds them in one look-up.
// Alternatives that are one key() call wait for the run, which finds them
// by the node from the key's table. Each alternative of a rule is a
// candidate of its own, ranked by the priority it matches with and then by
// the rule's place, the later first: dispatch tries them in that order and
// stops once nothing left can rank with the best match. The run's look-up
// is xslt/run/dispatch/Candidates.h.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Array.h"
#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/stylesheet/patterns/Pattern.h"

namespace XsltPrivate {

class CTemplate;

class CTemplateIndex {
public:
  // One alternative of a rule: the rule's index (in the array given to
  // Build) and the priority the rule matches with through it.
  struct CEntry {
    int32_t rule;
    const CLocationPathPattern* alternative;
    double priority;
  };

  // Entry positions in rank order, ascending.
  using CList = std::vector<int32_t>;

  // The alternatives of one mode that are one key() call of one key, whose
  // name was resolved when the stylesheet was compiled.
  struct CKeyRules {
    Core::String namespaceUri;
    Core::String localName;
    // Each value the calls name, with the entries that name it.
    std::vector<std::pair<Core::String, CList>> values;
    CList all;
  };

  static constexpr int32_t TypeCount = Dom::NAMESPACE_NODE + 1;

  // The alternatives of one kind (and name) of node: those any node may
  // match, and those that need a parent (an ancestor) of one local name, by
  // the hash of that name.
  struct CBucket {
    CList any;
    std::unordered_map<int32_t, CList> byParent;
    std::unordered_map<int32_t, CList> byAncestor;
    bool Empty() const { return any.empty() && byParent.empty() && byAncestor.empty(); }
  };

  // The one rule that takes every element (attribute) of one local name in
  // no namespace that has a parent.
  struct CNamedRule {
    int32_t rule;
    Core::String localName;
  };

  // The rules of one mode. Every list holds positions in entries, ascending
  // and each once, and every entry is in the lists of each kind of node it
  // may match or in the key or ID lists. Build checks what else holds in
  // debug builds.
  struct CModeGroup {
    std::vector<CEntry> entries;  // in rank order
    std::vector<CKeyRules> keys;
    // The alternatives that are one id() call, by each ID they name.
    std::unordered_map<Core::String, CList> byId;
    // Alternatives that may match a node of the type, whatever its name.
    CBucket byType[TypeCount];
    // Elements and attributes: by the hash of the one local name an
    // alternative requires.
    std::unordered_map<int32_t, CBucket> elementsByName;
    std::unordered_map<int32_t, CBucket> attributesByName;
    // Bit (hash % 64) of every name hash of the two maps: a name whose bit
    // is clear has no bucket, without a look-up.
    uint64_t elementNameBits = 0;
    uint64_t attributeNameBits = 0;
    // The one rule of byType[type] when it matches every node of the type
    // that has a parent; -1 otherwise.
    int32_t allOfType[TypeCount];
    // Whether a node of the type is decided by its own name alone: no key()
    // or id() rule may match it and no rule of byType needs a name above.
    bool plain[TypeCount];
    // By name hash, only where no rule tests elements (attributes) by kind:
    // the one rule of the name's bucket when it takes the name whole.
    std::unordered_map<int32_t, CNamedRule> elementRuleByName;
    std::unordered_map<int32_t, CNamedRule> attributeRuleByName;
  };

  // A mode's name, as the index keeps it.
  struct CModeKey {
    Core::String namespaceUri;
    Core::String localName;
  };

  // Once, on a new index.
  void Build(const Core::XArray<Core::XInterface<CTemplate>>& templates);

  const CModeGroup& DefaultMode() const { return m_defaultMode; }
  // The rules of a named mode, with the name as the index keeps it; null
  // when no rule has the mode.
  const std::pair<const CModeKey, CModeGroup>* FindMode(const CExpandedName& mode) const;

private:
  // Modes are found by the names of CExpandedName, without copying them.
  struct CModeLess {
    using is_transparent = void;
    static std::pair<Core::StringView, Core::StringView> View(const CModeKey& key) {
      return {key.namespaceUri, key.localName};
    }
    static std::pair<Core::StringView, Core::StringView> View(const CExpandedName& name) {
      return {name.NamespaceUri(), name.LocalName()};
    }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };

  CModeGroup m_defaultMode;
  std::map<CModeKey, CModeGroup, CModeLess> m_modes;
};

} // namespace XsltPrivate
