#pragma once
// Names built to collide under fixed, unkeyed string hashes, as a hostile
// document would choose them: 2^stages names of one length each.
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "core/String.h"

namespace TestSupport {

// Names of lowercase letters that share one state of 32-bit FNV-1a run from
// its usual start: each stage appends one of two six-letter blocks that lead
// from the state before to one same state, found by the birthday bound.
inline std::vector<Core::String> FnvCollidingNames(int stages) {
  auto step = [](uint32_t h, const Core::String& block) {
    for (char16_t c : block) {
      h ^= c;
      h *= 16777619u;
    }
    return h;
  };
  std::mt19937 random(48);
  std::vector<Core::String> names{Core::String()};
  uint32_t state = 2166136261u;
  for (int s = 0; s < stages; ++s) {
    std::unordered_map<uint32_t, Core::String> seen;
    Core::String block(6, u'a');
    for (;;) {
      for (char16_t& c : block) c = char16_t(u'a' + random() % 26);
      uint32_t h = step(state, block);
      auto [it, fresh] = seen.emplace(h, block);
      if (fresh || it->second == block) continue;
      std::vector<Core::String> next;
      for (const Core::String& name : names) {
        next.push_back(name + it->second);
        next.push_back(name + block);
      }
      names.swap(next);
      state = h;
      break;
    }
  }
  return names;
}

// Names of CJK and Hangul letters whose UTF-16 bytes share the hash of the
// C++ library's std::hash for strings (64-bit Murmur with a fixed seed)
// whatever the seed: each pair of eight-byte blocks has a twin whose mixed
// words differ only in the top bit, which the multiplication in between
// carries through and the second word cancels.
inline std::vector<Core::String> MurmurCollidingNames(int stages) {
  const uint64_t mul = (uint64_t(0xc6a4a793u) << 32) + 0x5bd1e995u;
  uint64_t inverse = mul;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 6; ++i) inverse *= 2 - mul * inverse;
  auto shiftMix = [](uint64_t v) { return v ^ (v >> 47); };
  // The block whose mixed word is y.
  auto unmix = [&](uint64_t y) { return shiftMix(y * inverse) * inverse; };
  auto letters = [](uint64_t block) {
    for (int k = 0; k < 4; ++k) {
      uint32_t u = uint32_t(block >> (16 * k)) & 0xFFFF;
      if (!((u >= 0x4E00 && u <= 0x9FA5) || (u >= 0xAC00 && u <= 0xD7A3))) return false;
    }
    return true;
  };
  auto text = [](uint64_t block) {
    Core::String s;
    for (int k = 0; k < 4; ++k) s += char16_t(uint32_t(block >> (16 * k)) & 0xFFFF);
    return s;
  };
  const uint64_t top = uint64_t(1) << 63;
  std::mt19937_64 random(48);
  auto pair = [&](Core::String& a, Core::String& b) {
    for (;;) {
      uint64_t y = random();
      uint64_t x = unmix(y), z = unmix(y ^ top);
      if (letters(x) && letters(z)) {
        a = text(x);
        b = text(z);
        return;
      }
    }
  };
  std::vector<Core::String> names{Core::String()};
  for (int s = 0; s < stages; ++s) {
    Core::String a1, b1, a2, b2;
    pair(a1, b1);
    pair(a2, b2);
    std::vector<Core::String> next;
    for (const Core::String& name : names) {
      next.push_back(name + a1 + a2);
      next.push_back(name + b1 + b2);
    }
    names.swap(next);
  }
  return names;
}

// Names of letters that share one value of h = h * 9 + unit (the name hash
// of the fixed tables): "aR" and "bI" both add 955 to 81 times the hash
// before them, so each stage appends one of the two.
inline std::vector<Core::String> NineCollidingNames(int stages) {
  std::vector<Core::String> names{Core::String()};
  for (int s = 0; s < stages; ++s) {
    std::vector<Core::String> next;
    for (const Core::String& name : names) {
      next.push_back(name + u"aR");
      next.push_back(name + u"bI");
    }
    names.swap(next);
  }
  return names;
}

} // namespace TestSupport
