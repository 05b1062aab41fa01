/*
 * Keeps the namespace declarations in scope at each element as a persistent hash trie. A derived
 * scope starts with its parent's trie and default entry, and Add copies only those nodes on the
 * changed path that another scope made, marking each copy with itself as owner. Entries a scope
 * declares live in its own growing chunks, and Seal later gives them their parent. All scopes of
 * one root share a CShared record: the byte total checked before each allocation, a small cache of
 * recent lookups, and four ordinal-ordered lists that GetItem rebuilds on demand.
 */
#include "xml/tree/NamespaceScope.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>

#include "core/KeyedHash.h"

namespace Dom {

// A node of a scope's trie: 16 slots by a nibble of the prefix's keyed hash,
// those in use packed, each an entry or a node one level down. Below the
// hash's last nibble, a node of prefixes whose hashes are all equal, each
// slot an entry. A scope changes in place only the nodes it made; the others
// it shares with the scopes around it.
struct CPrefixTrieNode {
  // Only this scope may change the node in place; any other scope copies it first.
  const CNamespaceScope* owner;
  // Slots are packed in bit order, so the slot of a set bit is the count of lower set bits.
  uint32_t bitmap;  // slots in use; 0 in a node of equal hashes
  uint32_t leaves;  // slots that hold entries
  // The slots follow this header in the same allocation, sized by TrieNodeBytes.
  int32_t count;
  int32_t capacity;
  void** Slots() { return reinterpret_cast<void**>(this + 1); }
  void* const* Slots() const { return reinterpret_cast<void* const*>(this + 1); }
};

struct CNamespaceScope::COwnChunk {
  // Own-entry blocks are linked newest first; their entries follow the header.
  COwnChunk* next;
  int32_t count;
  int32_t capacity;
  CNamespaceNode* Nodes() { return reinterpret_cast<CNamespaceNode*>(this + 1); }
};

// Prefixes found lately: a document's names use a few prefixes, found
// again by a compare, without hashing them.
struct CNamespaceScope::CRecent {
  // A slot is a hit only for the scope that stored it.
  const CNamespaceScope* scope;
  CNamespaceNode* entry;
};

// The lists of the scopes read last, newest first: readers walk one list,
// or a few side by side, from the first entry to the last.
struct CNamespaceScope::CList {
  // Null once Add invalidates the list. byOrdinal has capacity pointers, of which the first
  // GetCount are filled.
  const CNamespaceScope* scope;
  int32_t capacity;
  CNamespaceNode** byOrdinal;
};

namespace {

// 16 recent slots, chosen by the top 4 bits of the mix, and 4 lists.
constexpr uint32_t kRecentBits = 4;
constexpr size_t kLists = 4;

// 4 bits a level over a 32-bit key gives levels at shifts 0 through 28, then an equal-hash node at
// shift 32: nine levels in all.
constexpr int kTrieBits = 4;
constexpr int kHashBits = 32;

uint32_t PrefixKey(Core::StringView prefix) { return uint32_t(Core::KeyedHash(prefix)); }

Core::StringView PrefixOf(const CNamespaceNode* entry) { return Core::StringView(entry->prefix, entry->prefixLength); }

int64_t TrieNodeBytes(int64_t capacity) {
  return int64_t(sizeof(CPrefixTrieNode)) + capacity * int64_t(sizeof(void*));
}

// With bitmap 0b1011 and bit 0b1000, two lower bits are set, so the slot is 2.
int32_t SlotOf(uint32_t bitmap, uint32_t bit) { return std::popcount(bitmap & (bit - 1)); }

} // namespace

void CNamespaceScope::CheckBytes(int64_t bytes) const {
  // Compared as a difference so the test itself cannot overflow by adding. Callers check before
  // allocating, so a throw leaves everything as it was.
  if (bytes > m_shared->limit - m_shared->total) throw CScopeLimitException();
}

void* CNamespaceScope::Allocate(size_t bytes) const {
  // Every scope allocation after the root goes through here, which keeps the shared total exact.
  m_shared->total += int64_t(bytes);
  return m_arena->Allocate(bytes, alignof(void*));
}

CNamespaceScope* CNamespaceScope::CreateRoot(CStoreArena& arena, const CNodeKind* namespaceKind,
                                             CNamespaceScope*& scopeList) {
  auto* shared = new (arena.Allocate(sizeof(CShared), alignof(CShared))) CShared{};
  // The root is allocated straight from the arena, so its size is added here by hand.
  shared->total = sizeof(CNamespaceScope);
  shared->limit = ScopeByteLimit(0);
  auto* scope = new (arena.Allocate(sizeof(CNamespaceScope), alignof(CNamespaceScope))) CNamespaceScope();
  scope->m_arena = &arena;
  scope->m_shared = shared;
  scope->kind = namespaceKind;
  scope->next = scopeList;
  scopeList = scope;
  return scope;
}

CNamespaceScope* CNamespaceScope::CreateDerived(CStoreArena& arena, const CNamespaceScope& parent,
                                                CNamespaceScope*& scopeList) {
  // Checked before allocating, so a refusal leaves the arena and total untouched.
  parent.CheckBytes(sizeof(CNamespaceScope));
  auto* scope = new (parent.Allocate(sizeof(CNamespaceScope))) CNamespaceScope();
  scope->m_arena = &arena;
  scope->m_shared = parent.m_shared;
  scope->kind = parent.kind;
  // The count, default entry and trie root are taken by pointer. m_own stays null, so this scope
  // owns no trie node yet and its first Add copies each node on its path.
  scope->m_count = parent.m_count;
  scope->m_default = parent.m_default;
  scope->m_trie = parent.m_trie;
  scope->next = scopeList;
  scopeList = scope;
  return scope;
}

// ---- finding ----------------------------------------------------------------

CNamespaceScope::CRecent& CNamespaceScope::RecentSlot(Core::StringView prefix) const {
  // A cheap mix of length and end characters, with the scope's address folded in so scopes spread
  // over the slots. prefix must be non-empty: Find and Add call this only then.
  uint32_t mix = uint32_t(prefix.size() * 7 + prefix.front() + prefix.back() * 3);
  mix = (mix ^ uint32_t(reinterpret_cast<uintptr_t>(this) >> 6)) * 0x9E3779B1u;
  return m_shared->recent[mix >> (32 - kRecentBits)];
}

CNamespaceNode* CNamespaceScope::Find(Core::StringView prefix) const {
  if (prefix.empty()) return m_default;
  if (!m_trie) return nullptr;
  // Made on the first non-empty lookup of any scope of the root. AllocateArray zeroes it, so no
  // slot can match until something is stored.
  if (!m_shared->recent) m_shared->recent = m_arena->AllocateArray<CRecent>(size_t(1) << kRecentBits);
  CRecent& recent = RecentSlot(prefix);
  // Two prefixes can share a slot, so the prefix is compared as well.
  if (recent.scope == this && PrefixOf(recent.entry) == prefix) return recent.entry;
  CNamespaceNode* entry = FindInTrie(prefix, PrefixKey(prefix));
  if (entry) recent = CRecent{this, entry};
  return entry;
}

CNamespaceNode* CNamespaceScope::FindInTrie(Core::StringView prefix, uint32_t key) const {
  const CPrefixTrieNode* node = m_trie;
  if (!node) return nullptr;
  for (int shift = 0;; shift += kTrieBits) {
    void* const* slots = node->Slots();
    // Below the last nibble every key here is equal, so the prefixes are compared one by one.
    if (shift >= kHashBits) {
      for (int32_t i = 0; i < node->count; ++i) {
        auto* entry = static_cast<CNamespaceNode*>(slots[i]);
        if (PrefixOf(entry) == prefix) return entry;
      }
      return nullptr;
    }
    uint32_t bit = 1u << ((key >> shift) & 15u);
    if (!(node->bitmap & bit)) return nullptr;
    void* slot = slots[SlotOf(node->bitmap, bit)];
    if (node->leaves & bit) {
      auto* entry = static_cast<CNamespaceNode*>(slot);
      // A leaf may hold another prefix whose nibbles matched so far; that counts as not found.
      return PrefixOf(entry) == prefix ? entry : nullptr;
    }
    node = static_cast<const CPrefixTrieNode*>(slot);
  }
}

// ---- declaring --------------------------------------------------------------

CPrefixTrieNode* CNamespaceScope::NewTrieNode(uint32_t bitmap, uint32_t leaves, int32_t count, int32_t capacity) {
  auto* node = static_cast<CPrefixTrieNode*>(Allocate(size_t(TrieNodeBytes(capacity))));
  node->owner = this;
  node->bitmap = bitmap;
  node->leaves = leaves;
  node->count = count;
  node->capacity = capacity;
  return node;
}

CPrefixTrieNode* CNamespaceScope::Insert(CPrefixTrieNode* node, int shift, uint32_t key, CNamespaceNode* entry) {
  // The node to change: itself when the scope made it and it has room.
  auto writable = [&](int32_t extra) {
    // Reused only when this scope made the node and it has room. Otherwise the node is copied: an
    // own node that is full doubles, and a hash node is capped at 16 slots, one per nibble. An
    // equal-hash node has bitmap 0 and no cap.
    if (node->owner == this && node->count + extra <= node->capacity) return node;
    int32_t capacity = node->count + extra;
    if (node->owner == this && extra > 0) capacity = std::max(capacity, node->capacity * 2);
    if (node->bitmap != 0) capacity = std::min(capacity, 16);
    CPrefixTrieNode* copy = NewTrieNode(node->bitmap, node->leaves, node->count, capacity);
    std::copy(node->Slots(), node->Slots() + node->count, copy->Slots());
    return copy;
  };
  if (!node) {
    // At shift 32 the bit is 0, so the new node's bitmap of 0 marks it as an equal-hash node.
    uint32_t bit = shift >= kHashBits ? 0 : 1u << ((key >> shift) & 15u);
    CPrefixTrieNode* fresh = NewTrieNode(bit, bit, 1, 1);
    fresh->Slots()[0] = entry;
    return fresh;
  }
  if (shift >= kHashBits) {
    for (int32_t i = 0; i < node->count; ++i) {
      if (PrefixOf(static_cast<CNamespaceNode*>(node->Slots()[i])) == PrefixOf(entry)) {
        // A redeclared prefix replaces its entry in the same slot.
        CPrefixTrieNode* n = writable(0);
        n->Slots()[i] = entry;
        return n;
      }
    }
    CPrefixTrieNode* n = writable(1);
    n->Slots()[n->count++] = entry;
    return n;
  }
  uint32_t bit = 1u << ((key >> shift) & 15u);
  int32_t slot = SlotOf(node->bitmap, bit);
  if (!(node->bitmap & bit)) {
    CPrefixTrieNode* n = writable(1);
    void** slots = n->Slots();
    // Shifts the later slots up one so the slots stay in bit order.
    std::copy_backward(slots + slot, slots + n->count, slots + n->count + 1);
    slots[slot] = entry;
    n->bitmap |= bit;
    n->leaves |= bit;
    ++n->count;
    return n;
  }
  void* held = node->Slots()[slot];
  if (node->leaves & bit) {
    auto* other = static_cast<CNamespaceNode*>(held);
    CPrefixTrieNode* n = writable(0);
    // Same prefix: the entry is replaced. Different prefix: both are pushed one level down, and
    // Insert recurses until their nibbles part. The old entry's stored hash supplies its key.
    if (PrefixOf(other) == PrefixOf(entry)) {
      n->Slots()[slot] = entry;
    } else {
      CPrefixTrieNode* below = Insert(nullptr, shift + kTrieBits, other->hash, other);
      n->Slots()[slot] = Insert(below, shift + kTrieBits, key, entry);
      n->leaves &= ~bit;
    }
    return n;
  }
  auto* child = static_cast<CPrefixTrieNode*>(held);
  CPrefixTrieNode* changed = Insert(child, shift + kTrieBits, key, entry);
  // The child came back unchanged because this scope owned it and changed it in place, so this
  // node needs no copy.
  if (changed == child) return node;
  CPrefixTrieNode* n = writable(0);
  n->Slots()[slot] = changed;
  return n;
}

// A bound, not the exact cost. Each node on the path is charged a copy of capacity 2*count+2. That
// covers a copy with one more slot, and also the doubling of an own node, which happens only when
// count equals capacity.
int64_t CNamespaceScope::InsertBytes(Core::StringView prefix, uint32_t key) const {
  int64_t bytes = 0;
  const CPrefixTrieNode* node = m_trie;
  for (int shift = 0;; shift += kTrieBits) {
    if (!node) return bytes + TrieNodeBytes(1);
    bytes += TrieNodeBytes(2 * int64_t(node->count) + 2);
    if (shift >= kHashBits) return bytes;
    uint32_t bit = 1u << ((key >> shift) & 15u);
    if (!(node->bitmap & bit)) return bytes;
    void* held = node->Slots()[SlotOf(node->bitmap, bit)];
    if (node->leaves & bit) {
      // A new path down to where the two hashes part, two nodes a level.
      auto* other = static_cast<const CNamespaceNode*>(held);
      if (PrefixOf(other) == prefix) return bytes;
      for (int below = shift + kTrieBits;; below += kTrieBits) {
        // Each further level where the two keys' nibbles still match costs two small nodes. The
        // count stops where the nibbles part or at the equal-hash level.
        bytes += 2 * TrieNodeBytes(2);
        if (below >= kHashBits || ((key >> below) & 15u) != ((other->hash >> below) & 15u)) return bytes;
      }
    }
    node = static_cast<const CPrefixTrieNode*>(held);
  }
}

bool CNamespaceScope::IsOwn(const CNamespaceNode* entry) const {
  // Address range test over the own chunks; an inherited entry lives in another scope's chunks.
  for (COwnChunk* chunk = m_own; chunk; chunk = chunk->next) {
    const CNamespaceNode* nodes = chunk->Nodes();
    if (entry >= nodes && entry < nodes + chunk->count) return true;
  }
  return false;
}

int64_t CNamespaceScope::OwnEntryBytes() const {
  // Zero while the newest chunk has room; otherwise the cost of the next chunk, whose capacity
  // doubles from 2: 2, 4, 8 entries.
  if (m_own && m_own->count < m_own->capacity) return 0;
  return int64_t(sizeof(COwnChunk)) + int64_t(sizeof(CNamespaceNode)) * (m_own ? 2 * m_own->capacity : 2);
}

CNamespaceNode* CNamespaceScope::NewOwnEntry() {
  if (!m_own || m_own->count == m_own->capacity) {
    int32_t capacity = m_own ? 2 * m_own->capacity : 2;
    auto* chunk = static_cast<COwnChunk*>(Allocate(sizeof(COwnChunk) + sizeof(CNamespaceNode) * size_t(capacity)));
    chunk->next = m_own;
    chunk->count = 0;
    chunk->capacity = capacity;
    m_own = chunk;
  }
  CNamespaceNode* entry = m_own->Nodes() + m_own->count++;
  *entry = CNamespaceNode{};
  return entry;
}

CNamespaceNode* CNamespaceScope::Add(Core::StringView prefix) {
  // The keyed hash once: the trie is searched and changed by it.
  const uint32_t key = prefix.empty() ? 0 : PrefixKey(prefix);
  CNamespaceNode* inherited = prefix.empty() ? m_default : FindInTrie(prefix, key);
  // Already declared by this scope: the same entry is returned, and the caller sets its new URI.
  if (inherited && IsOwn(inherited)) return inherited;
  const int64_t ownBytes = OwnEntryBytes();
  const int64_t insertBytes = prefix.empty() ? 0 : InsertBytes(prefix, key);
  // Both predictions are checked together before anything is allocated, so a refusal leaves the
  // scope unchanged.
  CheckBytes(ownBytes + insertBytes);
  // The allowance was checked against the predictions: the allocations
  // below may take less than predicted, never more.
  [[maybe_unused]] const int64_t before = m_shared->total;
  CNamespaceNode* entry = NewOwnEntry();
  assert(m_shared->total - before == ownBytes);
  entry->kind = kind;
  if (inherited) {
    // Redeclaring an inherited prefix keeps its ordinal and reuses the interned prefix, so m_count
    // does not change.
    entry->ordinal = inherited->ordinal;
    entry->prefix = inherited->prefix;
    entry->prefixLength = inherited->prefixLength;
  } else {
    entry->ordinal = ++m_count;
    Core::StringView copy = m_arena->Intern(prefix);
    entry->prefix = copy.data();
    entry->prefixLength = uint32_t(copy.size());
  }
  // Insert reads this stored key when it must push the entry one level down.
  entry->hash = key;
  // The URI stays the interned empty string until the caller sets it.
  Core::StringView empty = m_arena->Intern(Core::StringView());
  entry->namespaceUri = empty.data();
  entry->uriLength = 0;
  if (prefix.empty()) {
    m_default = entry;
  } else {
    [[maybe_unused]] const int64_t inserting = m_shared->total;
    m_trie = Insert(m_trie, 0, key, entry);
    assert(m_shared->total - inserting <= insertBytes);
    // Points the cache at the new entry, which may otherwise still hold the inherited one for this
    // scope.
    if (m_shared->recent) RecentSlot(prefix) = CRecent{this, entry};
  }
  // Lists built for this scope are now stale, so they are dropped and rebuilt on the next GetItem.
  if (CList* lists = m_shared->lists)
    for (size_t i = 0; i < kLists; ++i)
      if (lists[i].scope == this) lists[i].scope = nullptr;
  return entry;
}

void CNamespaceScope::Seal(CNode* parent) {
  // Sets the parent only on the own entries. NamespaceNodeOf relies on it to tell declared entries
  // from inherited ones.
  for (COwnChunk* chunk = m_own; chunk; chunk = chunk->next)
    for (int32_t i = 0; i < chunk->count; ++i) chunk->Nodes()[i].parent = parent;
}

// ---- listing ----------------------------------------------------------------

namespace {

// Nine levels at most.
void CollectNode(const CPrefixTrieNode* node, CNamespaceNode** byOrdinal) {
  int32_t i = 0;
  // bits holds the set bits not yet visited, and its lowest is slot i's. bits & (~bits + 1)
  // isolates that bit.
  for (uint32_t bits = node->bitmap; i < node->count; bits &= bits - 1, ++i) {
    void* slot = node->Slots()[i];
    // A node of equal hashes holds only entries.
    if (node->bitmap != 0 && !(node->leaves & (bits & (~bits + 1)))) {
      CollectNode(static_cast<const CPrefixTrieNode*>(slot), byOrdinal);
      continue;
    }
    auto* entry = static_cast<CNamespaceNode*>(slot);
    // Ordinals start at 1, so ordinal n fills index n - 1.
    byOrdinal[entry->ordinal - 1] = entry;
  }
}

} // namespace

void CNamespaceScope::Collect(CNamespaceNode** byOrdinal) const {
  // The default entry is not in the trie, so it is placed separately.
  if (m_default) byOrdinal[m_default->ordinal - 1] = m_default;
  if (m_trie) CollectNode(m_trie, byOrdinal);
}

CNamespaceNode* CNamespaceScope::GetItem(int32_t i) const {
  if (i < 0 || i >= m_count) return nullptr;
  if (!m_shared->lists) m_shared->lists = m_arena->AllocateArray<CList>(kLists);
  CList* lists = m_shared->lists;
  size_t k = 0;
  while (k < kLists - 1 && lists[k].scope != this) ++k;
  std::rotate(lists, lists + k, lists + k + 1);
  CList& list = lists[0];
  if (list.scope != this) {
    // Grows to at least double. The old array stays in the arena until the arena is freed.
    if (list.capacity < m_count) {
      list.capacity = std::max(m_count, 2 * list.capacity);
      list.byOrdinal = m_arena->AllocateArray<CNamespaceNode*>(size_t(list.capacity));
    }
    // Ordinals 1 through m_count are dense, because new prefixes take ++m_count and redeclarations
    // keep theirs, so every index is filled.
    Collect(list.byOrdinal);
    list.scope = this;
  }
  return list.byOrdinal[i];
}

} // namespace Dom
