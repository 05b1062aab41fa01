#pragma once
// What a pattern match may ask of the run: the view of one run-time context
// that template dispatch, xsl:key indexing and xsl:number hand to the
// patterns. It lives for one match (or one walk) on its maker's stack.
#include <cstdint>
#include <unordered_map>

#include "core/Interface.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xpath/Context.h"

namespace Xpath {
class CContext;
}
namespace XsltPrivate {

// What a run keeps, per step pattern with a positional predicate, of the
// last node it placed among its siblings: apply-templates offers siblings in
// document order, so the next one's position is counted on from there. The
// document and the parent are held (a fragment node is a record of its own)
// so that no other node takes the place of either.
class CSiblingPositions {
public:
  struct CEntry {
    Dom::XNode document;
    Dom::XNode parent;
    const Dom::CNode* node = nullptr;
    int32_t position = 0;  // of node among the siblings that count
    int32_t size = -1;     // how many of them there are; -1 while unknown
  };
  CEntry& At(const void* step) { return m_entries[step]; }

private:
  std::unordered_map<const void*, CEntry> m_entries;
};

class CMatchContext {
public:
  virtual ~CMatchContext() = default;

  // The XPath context of the run context, built on the first request and
  // kept: every later request gives the same object (no use added).
  virtual Xpath::CContext* GetXpathContext() = 0;
  // The run context's current node.
  virtual Dom::XNode GetCurrentNode() = 0;
  // The prefix in the namespace declarations the run context gives XPath
  // evaluation; false when it is not declared.
  virtual bool GetNamespaceUri(Core::StringView prefix, Core::String& namespaceUri) = 0;
  // Whether the node is an element whose attribute of type ID has that
  // value; false when the run has no ID handler.
  virtual bool HasId(const Dom::XNode& node, Core::StringView id) = 0;
  // Whether the node's values under the named key include the value exactly;
  // false when the run has no key of that name.
  virtual bool IsInKey(const Dom::XNode& node, Core::StringView keyNamespaceUri, Core::StringView keyLocalName,
                       Core::StringView value) = 0;
  // The name hash (XsltPrivate::HashLocalName) of the current node's local
  // name when it is an element, -1 for every other node.
  virtual int32_t GetNameHash() = 0;
  // Where the predicates of patterns keep, across the matches of a run, the
  // operands that depend on nothing but the document (a lasting cache);
  // null: each test evaluates them afresh.
  virtual Xpath::CEvaluationCache* GetPatternCache() { return nullptr; }
  // Where the run keeps the positions of pattern candidates among their
  // siblings (see CSiblingPositions); null: each is counted from the first.
  virtual CSiblingPositions* GetSiblingPositions() { return nullptr; }

  // The XPath contexts step patterns test their predicates in, for the
  // patterns written under one set of namespace declarations: made by the
  // first pattern that needs them and kept for the match, so that the rules
  // tried on one node share them.
  struct CPatternHost {
    Xpath::CNamespaceDeclarationSet* namespaces = nullptr;
    Core::XInterface<Xpath::CContext> host;  // the run's interfaces with those declarations
    Core::XInterface<Xpath::CContext> bare;  // over host, for a predicate given its node
  };
  // The slot of the declarations: empty when they are new to the match.
  CPatternHost& PatternHostFor(Xpath::CNamespaceDeclarationSet* namespaces) {
    for (CPatternHost& kept : m_hosts)
      if (kept.host && kept.namespaces == namespaces) return kept;
    CPatternHost& slot = m_hosts[m_nextHost];
    m_nextHost = (m_nextHost + 1) % kHosts;
    slot = CPatternHost();
    slot.namespaces = namespaces;
    return slot;
  }

private:
  static constexpr int kHosts = 2;
  CPatternHost m_hosts[kHosts];
  int m_nextHost = 0;
};

} // namespace XsltPrivate
