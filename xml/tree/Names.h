#pragma once
// Interned qualified names and namespace scopes of one document. Both live
// in the document's arena and are freed with its store.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/Exception.h"
#include "core/HashTable.h"
#include "core/KeyedHash.h"
#include "core/String.h"
#include "xml/tree/Dom.h"

namespace Dom {

// The hash of a name table key: the qualified name and the namespace URI,
// under the table's key, so that a document cannot pile crafted names into
// one probe chain. One name in thousands of namespaces (a prefix or default
// namespace declared anew on each element) spreads as well.
inline uint32_t HashName(const Core::CHashKey& key, Core::StringView qualifiedName, Core::StringView namespaceUri) {
  Core::CKeyedHasher h(key);
  h.AddNumber(qualifiedName.size());
  h.Add(qualifiedName);
  h.Add(namespaceUri);
  return uint32_t(h.Finish()) & 0x7FFFFFFFu;
}
// Under the process's key: the hash every CName carries, whatever key its
// table places it by, so that readers may work it out ahead.
inline uint32_t HashName(Core::StringView qualifiedName, Core::StringView namespaceUri) {
  return HashName(Core::ProcessHashKey(), qualifiedName, namespaceUri);
}

// The hash of namespace prefixes: the plain name hash, h * 9 + unit with
// the top bit cleared. It places the entries of a scope, and their bucket
// order is the order in which an element's namespace nodes are listed (and
// so copied to a result), so it stays the plain one.
inline uint32_t HashPrefix(Core::StringView s) { return uint32_t(Core::HashName(s)); }

class CScopeLayouts;

// Bump allocation in big chunks, freed all at once; also keeps one
// NUL-terminated copy of each distinct string handed to Intern.
class CStoreArena {
public:
  CStoreArena();
  CStoreArena(const CStoreArena&) = delete;
  CStoreArena& operator=(const CStoreArena&) = delete;
  ~CStoreArena();

  void* Allocate(size_t bytes, size_t align = alignof(void*));
  template <class T>
  T* AllocateArray(size_t count) {
    T* p = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
    for (size_t i = 0; i < count; ++i) p[i] = T{};
    return p;
  }
  // A NUL-terminated copy.
  Core::StringView Copy(Core::StringView s);
  // The one shared NUL-terminated copy of s.
  Core::StringView Intern(Core::StringView s);
  // The size of the first chunk, before anything was allocated.
  void SizeFirstChunk(size_t bytes);
  // Bytes handed out in chunks so far, alignment included, and the bytes of
  // the chunks they came from.
  size_t GetUsedBytes() const { return m_used; }
  size_t GetChunkBytes() const { return m_chunkBytes; }
  // What the namespace scopes kept of their latest lists.
  CScopeLayouts& ScopeLayouts();

private:
  std::vector<char*> m_chunks;
  char* m_fill = nullptr;
  char* m_end = nullptr;
  size_t m_nextChunk;  // grows to the full chunk size
  size_t m_used = 0;
  size_t m_chunkBytes = 0;
  std::unordered_set<Core::StringView, Core::CKeyedStringHash, std::equal_to<>> m_atoms;
  std::unique_ptr<CScopeLayouts> m_scopeLayouts;
};

struct CName {
  Core::StringView qualifiedName;  // NUL-terminated
  Core::StringView namespaceUri;   // NUL-terminated, "" for none
  Core::StringView localName;      // NUL-terminated (the tail of the qualified name)
  uint32_t hash;                   // HashName of the qualified name and namespace URI
};

// Every distinct (qualified name, namespace URI) of a document once.
class CNameTable {
public:
  explicit CNameTable(CStoreArena& arena);
  const CName* Lookup(Core::StringView qualifiedName, Core::StringView namespaceUri,
                      Core::StringView localName);
  // The record of a name the table holds, or null; hash is
  // HashName(qualifiedName, namespaceUri). Adds nothing.
  const CName* Find(Core::StringView qualifiedName, Core::StringView namespaceUri, uint32_t hash) const;
  int32_t GetBucketCount() const { return m_bucketCount; }
  int32_t GetCount() const { return m_count; }
  // Entries compared by lookups so far: a measure of the probe chains.
  int64_t GetProbeCount() const { return m_probes; }
  // Keys drawn after the process's one because a chain grew too long.
  int32_t GetRekeyCount() const { return m_rekeys; }
  // A probe chain past this many entries has the table draw a new key.
  static constexpr int32_t MAX_CHAIN = 48;

private:
  // The home of an entry: by its hash, or under the table's own key once
  // it has one.
  uint32_t Place(Core::StringView qualifiedName, Core::StringView namespaceUri, uint32_t hash) const {
    return m_ownKey ? HashName(m_key, qualifiedName, namespaceUri) : hash;
  }
  // Moves the entries into count buckets.
  void Rehash(int32_t count);
  // A key of the table's own, the entries placed anew under it.
  void Rekey();
  CStoreArena& m_arena;
  Core::CHashKey m_key{};
  bool m_ownKey = false;
  int64_t m_probes = 0;
  int32_t m_rekeys = 0;
  int32_t m_rekeyedAt = 0;  // the bucket count of the last new key
  // A run may keep thousands of small documents, each with tables of a few
  // names.
  int32_t m_bucketCount = 8;
  int32_t m_count = 0;
  std::vector<CName*> m_buckets;
};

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
// Each prefix has an ordinal, its place in the order prefixes came into
// scope along the path from the root (a redeclaration keeps it). The order
// in which an element lists its namespace nodes is that of an open-addressing
// table of 4 buckets, doubled whenever it is three quarters full, into which
// the prefixes go by ordinal (home bucket h * 9 + unit, linear probing;
// growing moves them in the order of the old buckets): a scope lists the
// entries in the bucket order of that table as its parent had it, then its
// own new prefixes as they come, and when it grows, all of them again in the
// bucket order before the growth. The table itself is kept by no scope:
// where a list is read, the bucket order is worked out from the ordinals,
// and a few of the latest tables are kept, a scope further down a path
// putting in only the ordinals brought since.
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
  // next one. The caller sets its parent and namespace URI. Throws
  // CScopeLimitException when it would pass the bound. A scope takes no
  // more declarations once scopes are derived from it: they share its trie.
  CNamespaceNode* Add(Core::StringView prefix);

  int32_t GetCount() const { return m_count; }
  // The buckets of the table the list order follows.
  int32_t GetBucketCount() const { return m_bucketCount; }
  // Bytes taken so far by this scope's root and every scope derived from
  // it, and how many they may take; a new root allows ScopeByteLimit(0).
  int64_t GetByteTotal() const { return m_budget->total; }
  int64_t GetByteLimit() const { return m_budget->limit; }
  // Sets the allowance of the root and its derived scopes.
  void SetByteLimit(int64_t bytes) { m_budget->limit = bytes; }
  // In-order access, 0 <= i < GetCount(): the entry in scope at place i of
  // the list, whichever scope holds it.
  CNamespaceNode* GetItem(int32_t i) const;
  // The 1-based place in the list of the entry in scope of this ordinal.
  uint32_t GetPosition(int32_t ordinal) const;
  // Gives each of the scope's own entries its place in the list and the
  // given parent; called once the scope is complete.
  void Seal(CNode* parent);

  CNamespaceScope* next = nullptr;
  const CNodeKind* kind = nullptr;

private:
  friend class CScopeLayouts;
  // Entries found lately, by scope and the prefix's plain hash: most names
  // of a document use a few prefixes, found again without the trie's keyed
  // hash.
  struct CRecent {
    const CNamespaceScope* scope;
    CNamespaceNode* entry;
  };
  static constexpr uint32_t kRecentBits = 4;
  struct CBudget {
    int64_t total;
    int64_t limit;
    CRecent* recent;  // made at the first prefix looked up
  };
  CRecent& RecentSlot(uint32_t hash) const;

  CNamespaceScope() = default;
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
  int64_t OwnEntryBytes(bool newPrefix) const;
  // Every entry in scope, by ordinal.
  void CollectEntries(std::vector<CNamespaceNode*>& byOrdinal) const;

  CStoreArena* m_arena = nullptr;
  CBudget* m_budget = nullptr;  // shared by a root and its derived scopes
  int32_t m_bucketCount = 4;
  int32_t m_count = 0;
  // The parent's count: the ordinals above it are the scope's own.
  int32_t m_baseCount = 0;
  // The list begins with the first m_listBase ordinals in the bucket order
  // of their table, as m_listSource has them; the rest follow by ordinal.
  int32_t m_listBase = 0;
  const CNamespaceScope* m_listSource = nullptr;
  // The scope that brought the highest ordinal into scope, and the one that
  // had when this scope was derived: the scopes that brought ordinals into
  // scope along the path, newest first.
  const CNamespaceScope* m_source = nullptr;
  const CNamespaceScope* m_parentSource = nullptr;
  CNamespaceNode* m_default = nullptr;      // the entry of the empty prefix
  CPrefixTrieNode* m_trie = nullptr;        // the other entries, by a keyed hash of the prefix
  struct COwnChunk;
  COwnChunk* m_own = nullptr;               // own entries, newest chunk first
  int32_t m_ownCount = 0;
  CNamespaceNode** m_added = nullptr;       // own entries of new prefixes, by ordinal
  int32_t m_addedCapacity = 0;
};

} // namespace Dom
