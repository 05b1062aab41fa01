#pragma once
// The arena of one document and its interned qualified names, freed with
// its store.
#include <cstdint>
#include <unordered_set>
#include <vector>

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

// The hash of a local name under the process's key, which names of every
// document and the stylesheet's name tests share.
inline uint32_t HashLocalName(Core::StringView localName) {
  return uint32_t(Core::KeyedHash(localName)) & 0x7FFFFFFFu;
}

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

private:
  std::vector<char*> m_chunks;
  char* m_fill = nullptr;
  char* m_end = nullptr;
  size_t m_nextChunk;  // grows to the full chunk size
  size_t m_used = 0;
  size_t m_chunkBytes = 0;
  std::unordered_set<Core::StringView, Core::CKeyedStringHash, std::equal_to<>> m_atoms;
};

struct CName {
  Core::StringView qualifiedName;  // NUL-terminated
  Core::StringView namespaceUri;   // NUL-terminated, "" for none
  Core::StringView localName;      // NUL-terminated (the tail of the qualified name)
  uint32_t hash;                   // HashName of the qualified name and namespace URI
  uint32_t localHash;              // HashLocalName of the local name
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

} // namespace Dom
