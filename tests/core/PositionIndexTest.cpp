#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/PositionIndex.h"

namespace {

// A list of texts indexed under a hash the test chooses, so that runs of
// slots and equal hashes can be forced.
struct CList {
  std::vector<std::string> texts;
  Core::CPositionIndex index;

  int32_t Find(const std::string& text, uint32_t hash) const {
    return index.Find(hash, [&](int32_t p) { return texts[size_t(p)] == text; });
  }
  void Add(const std::string& text, uint32_t hash) {
    texts.push_back(text);
    index.Add(hash, int32_t(texts.size() - 1));
  }
};

TEST(PositionIndex, FindsEachPositionByItsHashAndText) {
  struct Case {
    const char* name;
    uint32_t (*hash)(size_t);
  };
  const Case cases[] = {
      {"spread", [](size_t i) { return uint32_t(i * 2654435761u); }},
      {"one hash for all", [](size_t) { return 7u; }},
      {"a run of neighbouring slots", [](size_t i) { return uint32_t(i % 3); }},
      {"high bits only", [](size_t i) { return uint32_t(i << 20); }},
  };
  for (const Case& c : cases) {
    CList list;
    EXPECT_EQ(list.Find("t0", c.hash(0)), -1) << c.name;
    const size_t n = 3000;
    for (size_t i = 0; i < n; ++i) list.Add("t" + std::to_string(i), c.hash(i));
    EXPECT_EQ(list.index.GetCount(), n);
    for (size_t i = 0; i < n; i += 7) EXPECT_EQ(list.Find("t" + std::to_string(i), c.hash(i)), int32_t(i)) << c.name;
    // A text not in the list, under a hash that is, and under one that is not.
    EXPECT_EQ(list.Find("absent", c.hash(5)), -1) << c.name;
    EXPECT_EQ(list.Find("t5", c.hash(5) ^ 0x80000000u), -1) << c.name;
  }
}

TEST(PositionIndex, ClearedIndexesStartAgainWhateverTheirSize) {
  for (size_t n : {0u, 5u, 400u, 5000u}) {
    CList list;
    for (size_t i = 0; i < n; ++i) list.Add("a" + std::to_string(i), uint32_t(i));
    list.index.Clear();
    list.texts.clear();
    EXPECT_EQ(list.index.GetCount(), 0u);
    EXPECT_EQ(list.Find("a0", 0), -1) << n;
    list.Add("b", 0);
    list.Add("c", 0);
    EXPECT_EQ(list.Find("b", 0), 0) << n;
    EXPECT_EQ(list.Find("c", 0), 1) << n;
    EXPECT_EQ(list.Find("a1", 1), -1) << n;
  }
}

} // namespace
