// The keyed hash of UTF-16 units: a string fed whole, in pieces or unit by
// unit hashes alike, under one key; another key gives another hash.
#include <gtest/gtest.h>

#include "core/KeyedHash.h"

namespace {

uint64_t UnitByUnit(const Core::CHashKey& key, Core::StringView s) {
  Core::CKeyedHasher h(key);
  for (char16_t c : s) h.Add(Core::StringView(&c, 1));
  return h.Finish();
}

TEST(KeyedHash, PiecesHashAsTheWhole) {
  const Core::CHashKey key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
  Core::String text;
  for (int n = 0; n < 24; ++n) {
    uint64_t whole = Core::KeyedHash(key, text);
    EXPECT_EQ(UnitByUnit(key, text), whole) << n;
    for (size_t split = 0; split <= text.size(); ++split) {
      for (size_t second = split; second <= text.size(); ++second) {
        Core::CKeyedHasher h(key);
        Core::StringView view(text);
        h.Add(view.substr(0, split));
        h.Add(view.substr(split, second - split));
        h.Add(view.substr(second));
        EXPECT_EQ(h.Finish(), whole) << n << " " << split << " " << second;
      }
    }
    text += char16_t(0x41 + n * 977);
  }
}

TEST(KeyedHash, KeyAndLengthCount) {
  const Core::CHashKey key{1, 2}, other{1, 3};
  EXPECT_NE(Core::KeyedHash(key, u"abcd"), Core::KeyedHash(other, u"abcd"));
  EXPECT_NE(Core::KeyedHash(key, u"abcd"), Core::KeyedHash(key, Core::StringView(u"abcd\0", 5)));
  EXPECT_NE(Core::KeyedHash(key, u""), Core::KeyedHash(key, Core::StringView(u"\0", 1)));
  // The process's key hashes as that key given.
  EXPECT_EQ(Core::KeyedHash(u"name"), Core::KeyedHash(Core::ProcessHashKey(), u"name"));
}

} // namespace
