#pragma once
// The namespace declarations in scope inside the elements of one document.
#include <cstdint>

#include "core/Exception.h"
#include "core/String.h"
#include "xml/tree/Dom.h"
#include "xml/tree/Names.h"

namespace Dom {

// A scope refers to its parent's declarations and holds only its own, so
// the scopes of a document take memory in the declarations it writes. Their
// bytes are counted against an allowance that grows with the document: a
// fixed part, and so many bytes for every node created so far. A declaration
// takes some hundreds of bytes at most, so a document is refused only where
// its declarations alone would take hundreds of megabytes.
constexpr int64_t MAX_SCOPE_BYTES = int64_t(256) << 20;
constexpr int64_t SCOPE_BYTES_PER_NODE = 4096;

// The bytes the scopes of a document of this many nodes may take.
constexpr int64_t ScopeByteLimit(int64_t nodes) { return MAX_SCOPE_BYTES + SCOPE_BYTES_PER_NODE * nodes; }

// A scope operation would pass the allowance; nothing was changed.
class CScopeLimitException : public Core::IException {};

struct CPrefixTrieNode;

// The namespace declarations in scope inside an element. Arena-allocated,
// never destroyed individually.
//
// Each prefix in scope has an ordinal: its place in the order prefixes came
// into scope on the path from the root, a redeclaration keeping it. The
// ordinals are the order in which the element lists its namespace nodes.
// The entries in scope form a trie by a keyed hash of the prefix, which a
// scope shares with its parent but for the nodes its own declarations
// change.
class CNamespaceScope {
public:
  // An empty root scope, linked at the head of the list.
  static CNamespaceScope* CreateRoot(CStoreArena& arena, const CNodeKind* namespaceKind,
                                     CNamespaceScope*& scopeList);
  // A scope inside parent, with parent's declarations and none of its own.
  // Throws CScopeLimitException when it would pass the bound.
  static CNamespaceScope* CreateDerived(CStoreArena& arena, const CNamespaceScope& parent,
                                        CNamespaceScope*& scopeList);

  // The entry in scope for the prefix (the scope's own or an ancestor's), or
  // null.
  CNamespaceNode* Find(Core::StringView prefix) const;
  // The scope's own entry of the prefix, created when missing: with the
  // ordinal of the prefix when an ancestor's scope has it, else with the
  // next one. The caller sets its namespace URI. Throws CScopeLimitException
  // when it would pass the bound. A scope takes no more declarations once
  // scopes are derived from it: they share its trie.
  CNamespaceNode* Add(Core::StringView prefix);
  // Gives the scope's own entries their parent; called once the scope is
  // complete.
  void Seal(CNode* parent);

  int32_t GetCount() const { return m_count; }
  // The entry in scope of ordinal i + 1, 0 <= i < GetCount().
  CNamespaceNode* GetItem(int32_t i) const;

  // Bytes taken so far by this scope's root and every scope derived from
  // it, and how many they may take; a new root allows ScopeByteLimit(0).
  int64_t GetByteTotal() const { return m_shared->total; }
  int64_t GetByteLimit() const { return m_shared->limit; }
  // Sets the allowance of the root and its derived scopes.
  void SetByteLimit(int64_t bytes) { m_shared->limit = bytes; }

  CNamespaceScope* next = nullptr;
  const CNodeKind* kind = nullptr;

private:
  struct CRecent;
  struct CList;
  // What a root and its derived scopes share; the look-ups are made at
  // their first use.
  struct CShared {
    int64_t total;
    int64_t limit;
    CRecent* recent;
    CList* lists;
  };
  struct COwnChunk;

  CNamespaceScope() = default;
  // The slot of the prefix in this scope, in the recent look-ups.
  CRecent& RecentSlot(Core::StringView prefix) const;
  void* Allocate(size_t bytes) const;
  // Refuses what would pass the allowance.
  void CheckBytes(int64_t bytes) const;
  // The trie with the entry put in, copying the nodes on its path that the
  // scope does not own.
  CPrefixTrieNode* Insert(CPrefixTrieNode* node, int shift, uint32_t key, CNamespaceNode* entry);
  CPrefixTrieNode* NewTrieNode(uint32_t bitmap, uint32_t leaves, int32_t count, int32_t capacity);
  // The most bytes an Insert of the key may take.
  int64_t InsertBytes(Core::StringView prefix, uint32_t key) const;
  // key is the prefix's keyed hash.
  CNamespaceNode* FindInTrie(Core::StringView prefix, uint32_t key) const;
  bool IsOwn(const CNamespaceNode* entry) const;
  CNamespaceNode* NewOwnEntry();
  // The bytes a new own entry needs beyond the room the scope has.
  int64_t OwnEntryBytes() const;
  // Every entry in scope, by ordinal.
  void Collect(CNamespaceNode** byOrdinal) const;

  CStoreArena* m_arena = nullptr;
  CShared* m_shared = nullptr;  // of a root and its derived scopes
  int32_t m_count = 0;
  CNamespaceNode* m_default = nullptr;  // the entry of the empty prefix
  CPrefixTrieNode* m_trie = nullptr;    // the other entries
  COwnChunk* m_own = nullptr;           // own entries, newest chunk first
};

} // namespace Dom
