// A deep chain of scopes, each bringing in a prefix of its own and
// declaring an inherited one again: every scope lists the prefixes in the
// bucket order of the table its parent's prefixes went into (h * 9 + unit,
// linear probing, doubled at three quarters), then its own new one; each of
// its own entries knows its place in that list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/tree/Names.h"

namespace {

using Core::String;
using Dom::CNamespaceScope;

String Num(int i) { return Core::FromUtf8(std::to_string(i)); }

// The table the prefixes of a path went into, one by one.
struct CModelTable {
  std::vector<String> buckets = std::vector<String>(4);
  std::vector<bool> used = std::vector<bool>(4);
  int32_t count = 0;

  void Place(const String& p) {
    size_t i = Dom::HashPrefix(p) % buckets.size();
    while (used[i]) i = (i + 1) % buckets.size();
    buckets[i] = p;
    used[i] = true;
  }
  void Add(const String& p) {
    if (count >= int32_t(buckets.size() * 3 / 4)) {
      std::vector<String> old = BucketOrder();
      buckets.assign(buckets.size() * 2, String());
      used.assign(used.size() * 2, false);
      for (const String& q : old) Place(q);
    }
    Place(p);
    ++count;
  }
  std::vector<String> BucketOrder() const {
    std::vector<String> out;
    for (size_t i = 0; i < buckets.size(); ++i)
      if (used[i]) out.push_back(buckets[i]);
    return out;
  }
};

String PrefixOf(const Dom::CNamespaceNode* entry) { return String(entry->prefix, entry->prefixLength); }

TEST(NamespaceChainOrder, EachLevelListsItsParentsBucketOrderThenItsOwn) {
  constexpr int depth = 3000;
  const std::vector<int> checked = {1, 2, 3, 4, 5, 9, 10, 47, 48, 100, 767, 768, 1000, 2999, 3000};
  Dom::CStoreArena arena;
  Dom::CNodeKind kind{};
  CNamespaceScope* list = nullptr;
  CNamespaceScope* scope = CNamespaceScope::CreateRoot(arena, &kind, list);
  CModelTable model;
  for (const char16_t* p : {u"xml", u"p"}) {
    scope->Add(p);
    model.Add(p);
  }
  scope->Seal(nullptr);
  size_t next = 0;
  for (int level = 1; level <= depth; ++level) {
    scope = CNamespaceScope::CreateDerived(arena, *scope, list);
    const String own = u"q" + Num(level);
    Dom::CNamespaceNode* added = scope->Add(own);
    Dom::CNamespaceNode* again = scope->Add(u"p");
    scope->Seal(nullptr);
    if (next < checked.size() && checked[next] == level) {
      ++next;
      std::vector<String> expected = model.BucketOrder();
      expected.push_back(own);
      ASSERT_EQ(scope->GetCount(), int32_t(expected.size())) << level;
      std::vector<String> listed;
      for (int32_t i = 0; i < scope->GetCount(); ++i) listed.push_back(PrefixOf(scope->GetItem(i)));
      EXPECT_EQ(listed, expected) << level;
      // The scope's own entries know their places in its list.
      EXPECT_EQ(PrefixOf(scope->GetItem(int32_t(added->position) - 1)), own) << level;
      EXPECT_EQ(scope->GetItem(int32_t(again->position) - 1), again) << level;
      EXPECT_EQ(added->position, uint32_t(expected.size())) << level;
    }
    model.Add(own);
  }
  EXPECT_EQ(next, checked.size());
}

} // namespace
