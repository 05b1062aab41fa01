#include "xml/tree/Names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace Dom {

namespace {
constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kFirstChunkSize = 1024;
constexpr size_t kLeastFirstChunkSize = 256;
}

CStoreArena::CStoreArena() : m_nextChunk(kFirstChunkSize) {}

void CStoreArena::SizeFirstChunk(size_t bytes) {
  if (m_chunks.empty()) m_nextChunk = std::clamp(bytes, kLeastFirstChunkSize, kChunkSize);
}


void* CStoreArena::Allocate(size_t bytes, size_t align) {
  uintptr_t p = (reinterpret_cast<uintptr_t>(m_fill) + (align - 1)) & ~uintptr_t(align - 1);
  if (!m_fill || p + bytes > reinterpret_cast<uintptr_t>(m_end)) {
    // Big requests get a chunk of their own; the current chunk stays open.
    if (bytes > kChunkSize / 4) {
      char* own = static_cast<char*>(::operator new(bytes));
      if (m_chunks.empty()) {
        m_chunks.push_back(own);
      } else {
        m_chunks.insert(m_chunks.end() - 1, own);
      }
      return own;
    }
    size_t size = m_nextChunk;
    while (size < bytes + align) size *= 2;
    m_nextChunk = std::clamp(2 * size, kFirstChunkSize, kChunkSize);
    char* chunk = static_cast<char*>(::operator new(size));
    m_chunks.push_back(chunk);
    m_chunkBytes += size;
    m_fill = chunk;
    m_end = chunk + size;
    p = reinterpret_cast<uintptr_t>(chunk);
  }
  m_used += p + bytes - reinterpret_cast<uintptr_t>(m_fill);
  m_fill = reinterpret_cast<char*>(p + bytes);
  return reinterpret_cast<void*>(p);
}

Core::StringView CStoreArena::Copy(Core::StringView s) {
  auto* p = static_cast<char16_t*>(Allocate((s.size() + 1) * sizeof(char16_t), alignof(char16_t)));
  if (!s.empty()) std::memcpy(p, s.data(), s.size() * sizeof(char16_t));
  p[s.size()] = 0;
  return Core::StringView(p, s.size());
}

Core::StringView CStoreArena::Intern(Core::StringView s) {
  auto it = m_atoms.find(s);
  if (it != m_atoms.end()) return *it;
  Core::StringView copy = Copy(s);
  m_atoms.insert(copy);
  return copy;
}

// ---- name table -----------------------------------------------------------

CNameTable::CNameTable(CStoreArena& arena) : m_arena(arena), m_buckets(size_t(m_bucketCount), nullptr) {}

const CName* CNameTable::Find(Core::StringView qualifiedName, Core::StringView namespaceUri, uint32_t hash) const {
  uint32_t mask = uint32_t(m_bucketCount) - 1;
  for (uint32_t i = Place(qualifiedName, namespaceUri, hash) & mask; const CName* entry = m_buckets[i];
       i = (i + 1) & mask) {
    if (entry->hash == hash && entry->qualifiedName == qualifiedName && entry->namespaceUri == namespaceUri) return entry;
  }
  return nullptr;
}

const CName* CNameTable::Lookup(Core::StringView qualifiedName, Core::StringView namespaceUri,
                                Core::StringView localName) {
  uint32_t hash = HashName(qualifiedName, namespaceUri);
  uint32_t place = Place(qualifiedName, namespaceUri, hash);
  // The buckets are never all used, so every walk ends at an empty one.
  uint32_t mask = uint32_t(m_bucketCount) - 1;
  uint32_t i = place & mask;
  int32_t chain = 0;
  while (CName* entry = m_buckets[i]) {
    ++m_probes;
    if (entry->hash == hash && entry->qualifiedName == qualifiedName && entry->namespaceUri == namespaceUri)
      return entry;
    i = (i + 1) & mask;
    ++chain;
  }
  if (m_count >= (m_bucketCount * 3) / 4 || chain > MAX_CHAIN) {
    // A long chain under a key the input cannot know is bad luck: a new key
    // once per size, then more room.
    if (m_count < (m_bucketCount * 3) / 4 && m_rekeyedAt != m_bucketCount) {
      m_rekeyedAt = m_bucketCount;
      Rekey();
      place = Place(qualifiedName, namespaceUri, hash);
    } else {
      Rehash(m_bucketCount * 2);
    }
    mask = uint32_t(m_bucketCount) - 1;
    i = place & mask;
    while (m_buckets[i]) i = (i + 1) & mask;
  }
  auto* entry = static_cast<CName*>(m_arena.Allocate(sizeof(CName), alignof(CName)));
  entry->qualifiedName = m_arena.Copy(qualifiedName);
  entry->namespaceUri = m_arena.Intern(namespaceUri);
  if (localName.size() <= qualifiedName.size() &&
      qualifiedName.substr(qualifiedName.size() - localName.size()) == localName) {
    entry->localName = entry->qualifiedName.substr(qualifiedName.size() - localName.size());
  } else {
    entry->localName = m_arena.Copy(localName);
  }
  entry->hash = hash;
  m_buckets[i] = entry;
  ++m_count;
  return entry;
}

void CNameTable::Rehash(int32_t count) {
  std::vector<CName*> buckets(size_t(count), nullptr);
  uint32_t mask = uint32_t(count) - 1;
  for (CName* entry : m_buckets) {
    if (!entry) continue;
    uint32_t i = Place(entry->qualifiedName, entry->namespaceUri, entry->hash) & mask;
    while (buckets[i]) i = (i + 1) & mask;
    buckets[i] = entry;
  }
  m_buckets.swap(buckets);
  m_bucketCount = count;
}

void CNameTable::Rekey() {
  m_key = Core::NewHashKey();
  m_ownKey = true;
  ++m_rekeys;
  Rehash(m_bucketCount);
}

// ---- namespace scopes -------------------------------------------------------

// A node of a scope's trie: 16 slots by a nibble of the prefix's keyed hash,
// those in use packed, each an entry or a node one level down. Below the
// hash's last nibble, a node of prefixes whose hashes are all equal, each
// slot an entry. A scope changes in place only the nodes it made; the others
// it shares with the scopes around it.
struct CPrefixTrieNode {
  const CNamespaceScope* owner;
  uint32_t bitmap;  // slots in use; 0 in a node of equal hashes
  uint32_t leaves;  // slots that hold entries
  int32_t count;
  int32_t capacity;
  void** Slots() { return reinterpret_cast<void**>(this + 1); }
  void* const* Slots() const { return reinterpret_cast<void* const*>(this + 1); }
};

struct CNamespaceScope::COwnChunk {
  COwnChunk* next;
  int32_t count;
  int32_t capacity;
  CNamespaceNode* Nodes() { return reinterpret_cast<CNamespaceNode*>(this + 1); }
};

namespace {

constexpr int kTrieBits = 4;
constexpr int kHashBits = 32;

uint32_t PrefixKey(Core::StringView prefix) { return uint32_t(Core::KeyedHash(prefix)); }

Core::StringView PrefixOf(const CNamespaceNode* entry) { return Core::StringView(entry->prefix, entry->prefixLength); }

int64_t TrieNodeBytes(int64_t capacity) {
  return int64_t(sizeof(CPrefixTrieNode)) + capacity * int64_t(sizeof(void*));
}

int32_t SlotOf(uint32_t bitmap, uint32_t bit) { return std::popcount(bitmap & (bit - 1)); }

// The first empty bucket at or after i, going round: skip[b] of a used
// bucket b is a later bucket with only used ones between, shortened on the
// way (nothing is ever removed, so a used bucket stays used).
int32_t FirstEmpty(const std::vector<int32_t>& buckets, std::vector<int32_t>& skip, int32_t i) {
  int32_t empty = i;
  while (buckets[size_t(empty)] != 0) empty = skip[size_t(empty)];
  while (buckets[size_t(i)] != 0) {
    int32_t next = skip[size_t(i)];
    skip[size_t(i)] = empty;
    i = next;
  }
  return empty;
}

} // namespace

// The tables the lists follow, and the entries in scope of the latest
// scopes read. A table holds the first ordinals of one path, put in one by
// one as the scopes along the path brought them; a scope further down the
// same path puts in the ordinals brought since, so that a deep chain of
// scopes builds its tables in time linear in its depth. Elements read one
// after another mostly share them (siblings under one parent); reading more
// than a few paths in turn builds them again.
class CScopeLayouts {
public:
  struct CEntries {
    const CNamespaceScope* scope = nullptr;
    int32_t count = 0;
    int32_t ownCount = 0;
    std::vector<CNamespaceNode*> byOrdinal;
  };

  // The table of the first base ordinals of source's path.
  struct CTable {
    int32_t n = 0;
    int32_t bucketCount = 4;
    std::vector<int32_t> buckets;  // ordinal, 0 for none
    std::vector<int32_t> skip;     // see FirstEmpty
    std::vector<int32_t> counts;   // a Fenwick tree of the used buckets
    // By ordinal - 1: its bucket, its hash, and the scope that brought it
    // into scope, which names the path up to it.
    std::vector<int32_t> place;
    std::vector<uint32_t> hashes;
    std::vector<const CNamespaceScope*> bringers;

    // The place of the ordinal in bucket order, from 0.
    int32_t Rank(int32_t ordinal) const {
      int32_t used = 0;
      for (int32_t b = place[size_t(ordinal - 1)] + 1; b > 0; b -= b & -b) used += counts[size_t(b - 1)];
      return used - 1;
    }
    // The ordinal at place i of the bucket order.
    int32_t Select(int32_t i) const {
      int32_t b = 0;
      int32_t left = i + 1;
      for (int32_t step = std::bit_floor(uint32_t(bucketCount)); step > 0; step >>= 1) {
        if (b + step <= bucketCount && counts[size_t(b + step - 1)] < left) {
          b += step;
          left -= counts[size_t(b - 1)];
        }
      }
      return buckets[size_t(b)];
    }
    void Reset() {
      n = 0;
      bucketCount = 4;
      buckets.assign(4, 0);
      counts.assign(4, 0);
      ResetSkip();
      place.clear();
      hashes.clear();
      bringers.clear();
    }
    // The next ordinal: the table grows before it is three quarters full,
    // moving the ordinals in the order of the old buckets.
    void Put(const CNamespaceNode* entry, const CNamespaceScope* bringer) {
      if (n >= (bucketCount * 3) / 4) {
        std::vector<int32_t> old(size_t(bucketCount) * 2, 0);
        old.swap(buckets);
        bucketCount *= 2;
        counts.assign(size_t(bucketCount), 0);
        ResetSkip();
        for (int32_t ordinal : old)
          if (ordinal != 0) Place(ordinal);
      }
      ++n;
      place.push_back(0);
      hashes.push_back(entry->hash);
      bringers.push_back(bringer);
      Place(n);
    }

  private:
    void ResetSkip() {
      skip.resize(size_t(bucketCount));
      for (int32_t b = 0; b < bucketCount; ++b) skip[size_t(b)] = (b + 1) % bucketCount;
    }
    void Place(int32_t ordinal) {
      const int32_t b = FirstEmpty(buckets, skip, int32_t(hashes[size_t(ordinal - 1)] % uint32_t(bucketCount)));
      buckets[size_t(b)] = ordinal;
      place[size_t(ordinal - 1)] = b;
      for (int32_t i = b + 1; i <= bucketCount; i += i & -i) ++counts[size_t(i - 1)];
    }
  };

  const CTable& Table(const CNamespaceScope* source, int32_t base) {
    // The scope that brought ordinal base into scope on source's path.
    const CNamespaceScope* top = source;
    while (top->m_baseCount >= base) top = top->m_parentSource;
    for (size_t t = 0; t < kKept; ++t) {
      CTable& table = m_tables[t];
      if (table.n > base || table.buckets.empty()) continue;
      if (table.n == base) {
        if (table.bringers[size_t(base - 1)] == top) return Front(m_tables, t);
        continue;
      }
      // The ordinals since the table's last, if it follows the same path.
      Collect(top, base, table.n);
      if (table.n > 0 && table.bringers[size_t(table.n - 1)] != m_below) continue;
      Extend(table);
      return Front(m_tables, t);
    }
    CTable& table = Front(m_tables, kKept - 1);
    table.Reset();
    Collect(top, base, 0);
    Extend(table);
    return table;
  }

  const CEntries& Entries(const CNamespaceScope* scope) {
    for (size_t i = 0; i < kKept; ++i) {
      const CEntries& e = m_entries[i];
      if (e.scope == scope && e.count == scope->m_count && e.ownCount == scope->m_ownCount)
        return Front(m_entries, i);
    }
    CEntries& entries = Front(m_entries, kKept - 1);
    entries.scope = scope;
    entries.count = scope->m_count;
    entries.ownCount = scope->m_ownCount;
    scope->CollectEntries(entries.byOrdinal);
    return entries;
  }

private:
  static constexpr size_t kKept = 4;

  template <class T>
  static T& Front(std::array<T, kKept>& items, size_t i) {
    std::rotate(items.begin(), items.begin() + ptrdiff_t(i), items.begin() + ptrdiff_t(i) + 1);
    return items[0];
  }

  // The entries of the ordinals above from up to base, newest first, and the
  // scopes that brought them, walking down the path from top; m_below is
  // the one that brought ordinal from.
  void Collect(const CNamespaceScope* top, int32_t base, int32_t from) {
    m_collected.clear();
    const CNamespaceScope* bringer = top;
    for (int32_t k = base; k > from; --k) {
      while (bringer->m_baseCount >= k) bringer = bringer->m_parentSource;
      m_collected.emplace_back(bringer->m_added[k - bringer->m_baseCount - 1], bringer);
    }
    if (from > 0)
      while (bringer->m_baseCount >= from) bringer = bringer->m_parentSource;
    m_below = from > 0 ? bringer : nullptr;
  }
  void Extend(CTable& table) {
    for (size_t i = m_collected.size(); i-- > 0;) table.Put(m_collected[i].first, m_collected[i].second);
  }

  std::array<CTable, kKept> m_tables;
  std::array<CEntries, kKept> m_entries;
  std::vector<std::pair<const CNamespaceNode*, const CNamespaceScope*>> m_collected;
  const CNamespaceScope* m_below = nullptr;
};

CStoreArena::~CStoreArena() {
  for (char* chunk : m_chunks) ::operator delete(chunk);
}

CScopeLayouts& CStoreArena::ScopeLayouts() {
  if (!m_scopeLayouts) m_scopeLayouts = std::make_unique<CScopeLayouts>();
  return *m_scopeLayouts;
}

void CNamespaceScope::CheckBytes(int64_t bytes) const {
  if (bytes > m_budget->limit - m_budget->total) throw CScopeLimitException();
}

void* CNamespaceScope::Allocate(size_t bytes) const {
  m_budget->total += int64_t(bytes);
  return m_arena->Allocate(bytes, alignof(void*));
}

CNamespaceScope* CNamespaceScope::CreateRoot(CStoreArena& arena, const CNodeKind* namespaceKind,
                                             CNamespaceScope*& scopeList) {
  auto* budget = new (arena.Allocate(sizeof(CBudget), alignof(CBudget))) CBudget{};
  budget->total = sizeof(CNamespaceScope);
  budget->limit = ScopeByteLimit(0);
  auto* scope = new (arena.Allocate(sizeof(CNamespaceScope), alignof(CNamespaceScope))) CNamespaceScope();
  scope->m_arena = &arena;
  scope->m_budget = budget;
  scope->kind = namespaceKind;
  scope->next = scopeList;
  scopeList = scope;
  return scope;
}

CNamespaceScope* CNamespaceScope::CreateDerived(CStoreArena& arena, const CNamespaceScope& parent,
                                                CNamespaceScope*& scopeList) {
  parent.CheckBytes(sizeof(CNamespaceScope));
  auto* scope = new (parent.Allocate(sizeof(CNamespaceScope))) CNamespaceScope();
  scope->m_arena = &arena;
  scope->m_budget = parent.m_budget;
  scope->kind = parent.kind;
  scope->m_bucketCount = parent.m_bucketCount;
  scope->m_count = parent.m_count;
  scope->m_baseCount = parent.m_count;
  scope->m_listBase = parent.m_count;
  scope->m_listSource = parent.m_source;
  scope->m_source = parent.m_source;
  scope->m_parentSource = parent.m_source;
  scope->m_default = parent.m_default;
  scope->m_trie = parent.m_trie;
  scope->next = scopeList;
  scopeList = scope;
  return scope;
}

CNamespaceScope::CRecent& CNamespaceScope::RecentSlot(uint32_t hash) const {
  if (!m_budget->recent) m_budget->recent = m_arena->AllocateArray<CRecent>(size_t(1) << kRecentBits);
  uint32_t mix = (hash ^ uint32_t(reinterpret_cast<uintptr_t>(this) >> 6)) * 0x9E3779B1u;
  return m_budget->recent[mix >> (32 - kRecentBits)];
}

CNamespaceNode* CNamespaceScope::Find(Core::StringView prefix) const {
  if (prefix.empty()) return m_default;
  uint32_t hash = HashPrefix(prefix);
  CRecent& recent = RecentSlot(hash);
  if (recent.scope == this && recent.entry->hash == hash && PrefixOf(recent.entry) == prefix) return recent.entry;
  CNamespaceNode* entry = m_trie ? FindInTrie(prefix, PrefixKey(prefix)) : nullptr;
  if (entry) recent = CRecent{this, entry};
  return entry;
}

CNamespaceNode* CNamespaceScope::FindInTrie(Core::StringView prefix, uint32_t key) const {
  const CPrefixTrieNode* node = m_trie;
  if (!node) return nullptr;
  for (int shift = 0;; shift += kTrieBits) {
    void* const* slots = node->Slots();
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
      return PrefixOf(entry) == prefix ? entry : nullptr;
    }
    node = static_cast<const CPrefixTrieNode*>(slot);
  }
}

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
    if (node->owner == this && node->count + extra <= node->capacity) return node;
    int32_t capacity = node->count + extra;
    if (node->owner == this && extra > 0) capacity = std::max(capacity, node->capacity * 2);
    if (node->bitmap != 0) capacity = std::min(capacity, 16);
    CPrefixTrieNode* copy = NewTrieNode(node->bitmap, node->leaves, node->count, capacity);
    std::copy(node->Slots(), node->Slots() + node->count, copy->Slots());
    return copy;
  };
  if (!node) {
    uint32_t bit = shift >= kHashBits ? 0 : 1u << ((key >> shift) & 15u);
    CPrefixTrieNode* fresh = NewTrieNode(bit, bit, 1, 1);
    fresh->Slots()[0] = entry;
    return fresh;
  }
  if (shift >= kHashBits) {
    for (int32_t i = 0; i < node->count; ++i) {
      if (PrefixOf(static_cast<CNamespaceNode*>(node->Slots()[i])) == PrefixOf(entry)) {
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
    if (PrefixOf(other) == PrefixOf(entry)) {
      n->Slots()[slot] = entry;
    } else {
      CPrefixTrieNode* below = Insert(nullptr, shift + kTrieBits, PrefixKey(PrefixOf(other)), other);
      n->Slots()[slot] = Insert(below, shift + kTrieBits, key, entry);
      n->leaves &= ~bit;
    }
    return n;
  }
  auto* child = static_cast<CPrefixTrieNode*>(held);
  CPrefixTrieNode* changed = Insert(child, shift + kTrieBits, key, entry);
  if (changed == child) return node;
  CPrefixTrieNode* n = writable(0);
  n->Slots()[slot] = changed;
  return n;
}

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
      uint32_t otherKey = PrefixKey(PrefixOf(other));
      for (int below = shift + kTrieBits;; below += kTrieBits) {
        bytes += 2 * TrieNodeBytes(2);
        if (below >= kHashBits || ((key >> below) & 15u) != ((otherKey >> below) & 15u)) return bytes;
      }
    }
    node = static_cast<const CPrefixTrieNode*>(held);
  }
}

bool CNamespaceScope::IsOwn(const CNamespaceNode* entry) const {
  for (COwnChunk* chunk = m_own; chunk; chunk = chunk->next) {
    const CNamespaceNode* nodes = chunk->Nodes();
    if (entry >= nodes && entry < nodes + chunk->count) return true;
  }
  return false;
}

int64_t CNamespaceScope::OwnEntryBytes(bool newPrefix) const {
  int64_t bytes = 0;
  if (!m_own || m_own->count == m_own->capacity)
    bytes += int64_t(sizeof(COwnChunk)) + int64_t(sizeof(CNamespaceNode)) * (m_own ? 2 * m_own->capacity : 2);
  int32_t added = m_count - m_baseCount;
  if (newPrefix && (added == m_addedCapacity)) bytes += int64_t(sizeof(void*)) * std::max(2, 2 * added);
  return bytes;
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
  ++m_ownCount;
  return entry;
}

CNamespaceNode* CNamespaceScope::Add(Core::StringView prefix) {
  // The keyed hash once: the trie is searched and changed by it.
  const uint32_t key = prefix.empty() ? 0 : PrefixKey(prefix);
  CNamespaceNode* inherited = prefix.empty() ? m_default : FindInTrie(prefix, key);
  if (inherited && IsOwn(inherited)) return inherited;
  CheckBytes(OwnEntryBytes(!inherited) + (prefix.empty() ? 0 : InsertBytes(prefix, key)));
  if (!inherited && m_count - m_baseCount == m_addedCapacity) {
    int32_t capacity = std::max(2, 2 * m_addedCapacity);
    auto** added = static_cast<CNamespaceNode**>(Allocate(sizeof(CNamespaceNode*) * size_t(capacity)));
    std::copy(m_added, m_added + (m_count - m_baseCount), added);
    m_added = added;
    m_addedCapacity = capacity;
  }
  CNamespaceNode* entry = NewOwnEntry();
  entry->kind = kind;
  if (inherited) {
    entry->ordinal = inherited->ordinal;
    entry->prefix = inherited->prefix;
    entry->prefixLength = inherited->prefixLength;
    entry->hash = inherited->hash;
  } else {
    // The table the list follows grows before it is three quarters full;
    // the list then starts again in the bucket order it had.
    if (m_count >= (m_bucketCount * 3) / 4) {
      m_bucketCount *= 2;
      m_listBase = m_count;
      m_listSource = this;
    }
    entry->ordinal = ++m_count;
    m_source = this;
    m_added[m_count - m_baseCount - 1] = entry;
    Core::StringView copy = m_arena->Intern(prefix);
    entry->prefix = copy.data();
    entry->prefixLength = uint32_t(copy.size());
    entry->hash = HashPrefix(prefix);
  }
  Core::StringView empty = m_arena->Intern(Core::StringView());
  entry->namespaceUri = empty.data();
  entry->uriLength = 0;
  if (prefix.empty()) {
    m_default = entry;
  } else {
    m_trie = Insert(m_trie, 0, key, entry);
    if (m_budget->recent) RecentSlot(entry->hash) = CRecent{this, entry};
  }
  return entry;
}

void CNamespaceScope::CollectEntries(std::vector<CNamespaceNode*>& byOrdinal) const {
  byOrdinal.assign(size_t(m_count), nullptr);
  if (m_default) byOrdinal[size_t(m_default->ordinal - 1)] = m_default;
  if (!m_trie) return;
  // Nine levels at most: a stack of the nodes still to visit.
  std::vector<const CPrefixTrieNode*> pending{m_trie};
  while (!pending.empty()) {
    const CPrefixTrieNode* node = pending.back();
    pending.pop_back();
    auto visit = [&](void* slot, bool leaf) {
      if (leaf) {
        auto* entry = static_cast<CNamespaceNode*>(slot);
        if (entry->ordinal <= m_count) byOrdinal[size_t(entry->ordinal - 1)] = entry;
      } else {
        pending.push_back(static_cast<const CPrefixTrieNode*>(slot));
      }
    };
    if (node->bitmap == 0) {
      for (int32_t i = 0; i < node->count; ++i) visit(node->Slots()[i], true);
      continue;
    }
    int32_t i = 0;
    for (uint32_t bits = node->bitmap; bits != 0; bits &= bits - 1)
      visit(node->Slots()[i++], (node->leaves & (bits & (~bits + 1))) != 0);
  }
}

CNamespaceNode* CNamespaceScope::GetItem(int32_t i) const {
  if (i < 0 || i >= m_count) return nullptr;
  int32_t ordinal = i + 1;
  if (i < m_listBase) {
    ordinal = m_arena->ScopeLayouts().Table(m_listSource, m_listBase).Select(i);
  } else {
    return m_added[i - m_baseCount];
  }
  return m_arena->ScopeLayouts().Entries(this).byOrdinal[size_t(ordinal - 1)];
}

uint32_t CNamespaceScope::GetPosition(int32_t ordinal) const {
  if (ordinal > m_listBase) return uint32_t(ordinal);
  return uint32_t(m_arena->ScopeLayouts().Table(m_listSource, m_listBase).Rank(ordinal) + 1);
}

void CNamespaceScope::Seal(CNode* parent) {
  for (COwnChunk* chunk = m_own; chunk; chunk = chunk->next) {
    for (int32_t i = 0; i < chunk->count; ++i) {
      CNamespaceNode& entry = chunk->Nodes()[i];
      entry.parent = parent;
      entry.position = GetPosition(entry.ordinal);
    }
  }
}

} // namespace Dom
