/*
 * Backs each document's strings and names. CStoreArena hands out bump-allocated memory from
 * growing chunks and keeps one copy of each interned string. CNameTable records each distinct
 * qualified name and namespace URI pair once, in an open-addressed table whose CName records and
 * strings live in that arena. Lookup hashes the pair, probes linearly from its home bucket, and on
 * a miss copies the strings in, interning the URI so equal URIs share storage. The table doubles
 * at three quarters full; a long chain below that load first draws a table key and re-places every
 * entry, once per table size.
 */
#include "xml/tree/Names.h"

#include <algorithm>
#include <cstring>

namespace Dom {

namespace {
constexpr size_t kChunkSize = 64 * 1024;
constexpr size_t kFirstChunkSize = 1024;
constexpr size_t kLeastFirstChunkSize = 256;
}

CStoreArena::CStoreArena() : m_nextChunk(kFirstChunkSize) {}

void CStoreArena::SizeFirstChunk(size_t bytes) {
  // Acts only while no chunk exists. The request is kept between 256 bytes and the full chunk
  // size, so a hint of 100 bytes gives a 256-byte first chunk.
  if (m_chunks.empty()) m_nextChunk = std::clamp(bytes, kLeastFirstChunkSize, kChunkSize);
}


void* CStoreArena::Allocate(size_t bytes, size_t align) {
  // Rounds the fill pointer up to align, which must be a power of two: a fill at 0x1003 with align
  // 8 gives 0x1008. With no chunk yet, m_fill is null and the test below forces a new chunk.
  uintptr_t p = (reinterpret_cast<uintptr_t>(m_fill) + (align - 1)) & ~uintptr_t(align - 1);
  if (!m_fill || p + bytes > reinterpret_cast<uintptr_t>(m_end)) {
    // Big requests get a chunk of their own; the current chunk stays open.
    if (bytes > kChunkSize / 4) {
      char* own = static_cast<char*>(::operator new(bytes));
      if (m_chunks.empty()) {
        m_chunks.push_back(own);
      } else {
        // Inserting before the back keeps the open chunk last; the destructor frees every entry
        // whatever its place.
        m_chunks.insert(m_chunks.end() - 1, own);
      }
      return own;
    }
    // Doubles until the request plus worst-case padding fits, then sets the next chunk to twice
    // that, clamped. From 1024, a 3000-byte request with align 8 takes a 4096-byte chunk and sets
    // the next to 8192.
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
  // The copy is skipped for an empty view, whose data pointer may be null. The terminator is still
  // written, so an empty string takes one char16_t.
  if (!s.empty()) std::memcpy(p, s.data(), s.size() * sizeof(char16_t));
  p[s.size()] = 0;
  return Core::StringView(p, s.size());
}

Core::StringView CStoreArena::Intern(Core::StringView s) {
  auto it = m_atoms.find(s);
  // A hit returns the stored copy, so equal strings share one address.
  if (it != m_atoms.end()) return *it;
  Core::StringView copy = Copy(s);
  m_atoms.insert(copy);
  return copy;
}

CStoreArena::~CStoreArena() {
  for (char* chunk : m_chunks) ::operator delete(chunk);
}

// ---- name table -----------------------------------------------------------

CNameTable::CNameTable(CStoreArena& arena) : m_arena(arena), m_buckets(size_t(m_bucketCount), nullptr) {}

const CName* CNameTable::Find(Core::StringView qualifiedName, Core::StringView namespaceUri, uint32_t hash) const {
  // Probes until an empty bucket. The walk ends because Lookup never lets the table fill.
  // Comparing the stored hash first skips most string compares.
  uint32_t mask = uint32_t(m_bucketCount) - 1;
  for (uint32_t i = Place(qualifiedName, namespaceUri, hash) & mask; const CName* entry = m_buckets[i];
       i = (i + 1) & mask) {
    if (entry->hash == hash && entry->qualifiedName == qualifiedName && entry->namespaceUri == namespaceUri) return entry;
  }
  return nullptr;
}

const CName* CNameTable::Lookup(Core::StringView qualifiedName, Core::StringView namespaceUri,
                                Core::StringView localName) {
  // hash is always under the process key, so CName::hash is the same whichever table holds the
  // name. place differs from it only after Rekey.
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
  // With 8 buckets, growth comes at the 6th entry. Below that load, the first over-long chain at a
  // given bucket count rekeys. A second one at the same count doubles the table instead.
  if (m_count >= (m_bucketCount * 3) / 4 || chain > MAX_CHAIN) {
    // A long chain under a key the input cannot know is bad luck: a new key
    // once per size, then more room.
    if (m_count < (m_bucketCount * 3) / 4 && m_rekeyedAt != m_bucketCount) {
      m_rekeyedAt = m_bucketCount;
      Rekey();
      // The key changed, so the home is recomputed. Because Rehash moved every entry, the probe
      // restarts to find an empty bucket in the new layout.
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
  // When localName is a suffix of the qualified name, as "item" is of "x:item", the record points
  // into the copied qualified name, whose tail is also NUL-terminated. Otherwise localName gets
  // its own copy.
  if (localName.size() <= qualifiedName.size() &&
      qualifiedName.substr(qualifiedName.size() - localName.size()) == localName) {
    entry->localName = entry->qualifiedName.substr(qualifiedName.size() - localName.size());
  } else {
    entry->localName = m_arena.Copy(localName);
  }
  entry->hash = hash;
  entry->localHash = HashLocalName(entry->localName);
  m_buckets[i] = entry;
  ++m_count;
  return entry;
}

void CNameTable::Rehash(int32_t count) {
  std::vector<CName*> buckets(size_t(count), nullptr);
  uint32_t mask = uint32_t(count) - 1;
  for (CName* entry : m_buckets) {
    if (!entry) continue;
    // Entries are placed by Place, so under the table key once one is drawn. The stored
    // process-key hash stays unchanged.
    uint32_t i = Place(entry->qualifiedName, entry->namespaceUri, entry->hash) & mask;
    while (buckets[i]) i = (i + 1) & mask;
    buckets[i] = entry;
  }
  m_buckets.swap(buckets);
  m_bucketCount = count;
}

void CNameTable::Rekey() {
  // From now on Place uses m_key rather than the stored hash.
  m_key = Core::NewHashKey();
  m_ownKey = true;
  ++m_rekeys;
  Rehash(m_bucketCount);
}

} // namespace Dom
