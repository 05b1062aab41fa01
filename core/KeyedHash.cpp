#include "core/KeyedHash.h"

#include <sys/random.h>

#include <chrono>
#include <cstdio>

namespace Core {

namespace {

// The system's random source; should it fail, the clock and an address,
// which still differ from run to run.
CHashKey DrawKey() {
  CHashKey key{};
  uint64_t words[2];
  size_t got = 0;
  while (got < sizeof words) {
    ssize_t n = getrandom(reinterpret_cast<char*>(words) + got, sizeof words - got, 0);
    if (n <= 0) break;
    got += size_t(n);
  }
  if (got == sizeof words) return CHashKey{words[0], words[1]};
  uint64_t t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  uint64_t a = uint64_t(reinterpret_cast<uintptr_t>(&key));
  key.k0 = t * 0x9E3779B97F4A7C15ull ^ a;
  key.k1 = (a * 0xBF58476D1CE4E5B9ull) ^ (t >> 7);
  return key;
}

} // namespace

const CHashKey& ProcessHashKey() {
  static const CHashKey key = DrawKey();
  return key;
}

CHashKey NewHashKey() { return DrawKey(); }

} // namespace Core
