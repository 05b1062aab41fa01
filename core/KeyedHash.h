#pragma once
// A keyed hash for tables filled from documents: SipHash-1-3 under a key
// drawn from the system's random source, so that an input cannot choose the
// names that share a chain. One key serves the whole process; a table that
// still meets a long chain may draw a key of its own.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/String.h"

namespace Core {

struct CHashKey {
  uint64_t k0;
  uint64_t k1;
};

// The key of this process, drawn at the first call.
const CHashKey& ProcessHashKey();
// A fresh random key.
CHashKey NewHashKey();

// SipHash-1-3 over UTF-16 units, fed in pieces; the pieces' bounds do not
// count, so a caller that hashes several strings feeds their lengths too.
class CKeyedHasher {
public:
  explicit CKeyedHasher(const CHashKey& key)
      : m_v0(key.k0 ^ 0x736f6d6570736575ull),
        m_v1(key.k1 ^ 0x646f72616e646f6dull),
        m_v2(key.k0 ^ 0x6c7967656e657261ull),
        m_v3(key.k1 ^ 0x7465646279746573ull) {}

  void Add(StringView units) {
    const char16_t* p = units.data();
    const char16_t* end = p + units.size();
    for (; p != end && (m_count & 3); ++p) AddUnit(*p);
    // Whole words straight from memory, where the units lie in word order.
    if constexpr (std::endian::native == std::endian::little) {
      for (; end - p >= 4; p += 4) {
        std::memcpy(&m_word, p, sizeof m_word);
        m_count += 4;
        Block();
      }
    }
    for (; p != end; ++p) AddUnit(*p);
  }
  void AddNumber(uint64_t n) {
    const char16_t units[4] = {char16_t(n), char16_t(n >> 16), char16_t(n >> 32), char16_t(n >> 48)};
    Add(StringView(units, 4));
  }
  uint64_t Finish() {
    uint64_t last = m_word | (uint64_t(m_count & 0xFF) << 56);
    m_v3 ^= last;
    Round();
    m_v0 ^= last;
    m_v2 ^= 0xFF;
    Round();
    Round();
    Round();
    return m_v0 ^ m_v1 ^ m_v2 ^ m_v3;
  }

private:
  static uint64_t Rotate(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
  void Round() {
    m_v0 += m_v1;
    m_v1 = Rotate(m_v1, 13);
    m_v1 ^= m_v0;
    m_v0 = Rotate(m_v0, 32);
    m_v2 += m_v3;
    m_v3 = Rotate(m_v3, 16);
    m_v3 ^= m_v2;
    m_v0 += m_v3;
    m_v3 = Rotate(m_v3, 21);
    m_v3 ^= m_v0;
    m_v2 += m_v1;
    m_v1 = Rotate(m_v1, 17);
    m_v1 ^= m_v2;
    m_v2 = Rotate(m_v2, 32);
  }
  void AddUnit(char16_t c) {
    m_word |= uint64_t(c) << (16 * (m_count & 3));
    if ((++m_count & 3) == 0) Block();
  }
  void Block() {
    m_v3 ^= m_word;
    Round();
    m_v0 ^= m_word;
    m_word = 0;
  }

  uint64_t m_v0, m_v1, m_v2, m_v3;
  uint64_t m_word = 0;
  uint64_t m_count = 0;
};

inline uint64_t KeyedHash(const CHashKey& key, StringView units) {
  CKeyedHasher h(key);
  h.Add(units);
  return h.Finish();
}
inline uint64_t KeyedHash(StringView units) { return KeyedHash(ProcessHashKey(), units); }

// For unordered containers of strings read from documents.
struct CKeyedStringHash {
  using is_transparent = void;
  size_t operator()(StringView s) const { return size_t(KeyedHash(s)); }
};

} // namespace Core
