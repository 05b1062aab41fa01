/*
 * Checks how CSpaceHandler decides whether whitespace is kept for an element given by namespace
 * URI and local name. Rules go in through AddRule(uri, local, precedence, preserve), where nullopt
 * is a wildcard and StringView() is the empty namespace; IsSpacePreserved answers for one name.
 * With no rules everything is preserved. A higher precedence wins first, then the more specific
 * test (exact name over uri:* over *). A later rule with the same test and precedence replaces the
 * earlier one, and AddRule then returns false. Many names, including ones built to share one
 * simple hash value, each keep their own rule.
 */
#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>
#include <vector>

#include "support/CraftedNames.h"
#include "xml/xslt/SpaceHandler.h"

namespace {

using Core::StringView;
using Xslt::CSpaceHandler;

// Wildcard for either half of a rule: nullopt matches any namespace or any local name, unlike
// StringView(), which matches only the empty namespace.
constexpr std::nullopt_t kAny = std::nullopt;

TEST(SpaceHandler, WithoutRulesKeepsEverything) {
  CSpaceHandler rules;
  EXPECT_TRUE(rules.IsEnabled());
  EXPECT_TRUE(rules.IsSpacePreserved(u"", u"a"));
  EXPECT_TRUE(rules.IsSpacePreserved(u"urn:x", u"a"));
}

TEST(SpaceHandler, ImportPrecedenceFirstThenTheMostSpecificTest) {
  CSpaceHandler rules;
  rules.AddRule(kAny, kAny, 1, false);                        // strip *
  rules.AddRule(StringView(), StringView(u"pre"), 1, true);  // preserve pre
  rules.AddRule(StringView(u"urn:k"), kAny, 0, true);        // preserve k:*, lower precedence
  rules.AddRule(StringView(u"urn:k"), StringView(u"s"), 0, true);
  rules.AddRule(StringView(u"urn:m"), kAny, 1, true);        // preserve m:*
  rules.AddRule(StringView(u"urn:m"), StringView(u"s"), 1, false);
  rules.AddRule(StringView(u"urn:m"), StringView(u"old"), 0, false);
  struct Case {
    const char16_t* uri;
    const char16_t* local;
    bool preserved;
  } const cases[] = {
      {u"", u"pre", true},       {u"", u"other", false},   {u"urn:x", u"pre", false},
      {u"urn:k", u"pre", false}, {u"urn:k", u"s", false},  {u"urn:kk", u"a", false},
      {u"urn:m", u"a", true},    {u"urn:m", u"s", false},  {u"urn:m", u"old", true},
  };
  // Worked case: urn:m "old" has a specific strip rule at precedence 0, but urn:m:* preserves at
  // precedence 1, so it is preserved.
  for (const Case& c : cases)
    EXPECT_EQ(rules.IsSpacePreserved(c.uri, c.local), c.preserved) << Core::ToUtf8(c.uri) << " " << Core::ToUtf8(c.local);

  // An imported module strips foo, the importing one preserves "*": the
  // importing module's rule wins.
  CSpaceHandler imported;
  imported.AddRule(StringView(), StringView(u"foo"), 1, false);
  // Precedence 2 beats 1 even though "*" is less specific than the name foo.
  imported.AddRule(kAny, kAny, 2, true);
  EXPECT_TRUE(imported.IsSpacePreserved(u"", u"foo"));
  EXPECT_TRUE(imported.IsSpacePreserved(u"", u"bar"));
}

TEST(SpaceHandler, PrecedenceOfRulesForOneTest) {
  for (bool higherFirst : {true, false}) {
    CSpaceHandler rules;
    if (higherFirst) {
      EXPECT_TRUE(rules.AddRule(StringView(), StringView(u"foo"), 1, false));
      EXPECT_TRUE(rules.AddRule(StringView(), StringView(u"foo"), 0, true));  // kept out
    } else {
      EXPECT_TRUE(rules.AddRule(StringView(), StringView(u"foo"), 0, true));
      EXPECT_TRUE(rules.AddRule(StringView(), StringView(u"foo"), 1, false));
    }
    // In either order the precedence-1 strip rule decides, and both adds return true.
    EXPECT_FALSE(rules.IsSpacePreserved(u"", u"foo"));
  }
  // Equal precedence: the later declaration wins and the add answers false.
  CSpaceHandler rules;
  EXPECT_TRUE(rules.AddRule(kAny, kAny, 3, true));
  // Same test at the same precedence: it replaces the earlier rule and AddRule reports false.
  EXPECT_FALSE(rules.AddRule(kAny, kAny, 3, false));
  EXPECT_FALSE(rules.IsSpacePreserved(u"", u"a"));
  EXPECT_TRUE(rules.AddRule(StringView(u"urn:n"), kAny, 3, false));
  EXPECT_FALSE(rules.AddRule(StringView(u"urn:n"), kAny, 3, true));
  EXPECT_TRUE(rules.IsSpacePreserved(u"urn:n", u"a"));
}

TEST(SpaceHandler, ManyNamesAndNamespaces) {
  CSpaceHandler rules;
  for (int n = 0; n < 50; ++n) {
    Core::String uri = u"urn:" + Core::FromUtf8(std::to_string(n));
    for (int l = 0; l < 20; ++l)
      rules.AddRule(StringView(uri), StringView(u"e" + Core::FromUtf8(std::to_string(l))), 0, (n + l) % 2 == 0);
  }
  for (int n = 0; n < 50; ++n) {
    Core::String uri = u"urn:" + Core::FromUtf8(std::to_string(n));
    for (int l = 0; l < 20; ++l)
      EXPECT_EQ(rules.IsSpacePreserved(uri, u"e" + Core::FromUtf8(std::to_string(l))), (n + l) % 2 == 0);
    // Names without a rule fall back to preserving, because no wildcard rule was added.
    EXPECT_TRUE(rules.IsSpacePreserved(uri, u"other"));
  }
}

} // namespace

namespace {

// Names that share one value of h * 9 + unit spread under the tables' hash,
// and each keeps its own rule.
TEST(SpaceHandler, NamesOfOneFixedHashKeepTheirRules) {
  std::vector<Core::String> names = TestSupport::NineCollidingNames(11);
  std::unordered_set<uint32_t> buckets;
  // The colliding names still spread over more than 1000 of 4096 buckets under
  // CSpaceHandler::Hash.
  for (const Core::String& n : names) buckets.insert(CSpaceHandler::Hash(n) % 4096);
  EXPECT_GT(buckets.size(), 1000u);
  CSpaceHandler rules;
  rules.AddRule(kAny, kAny, 0, false);
  // Even-indexed names get a preserve rule both as a namespace and as a local name; the strip-all
  // rule covers the odd ones.
  for (size_t i = 0; i < names.size(); i += 2) {
    rules.AddRule(StringView(names[i]), kAny, 0, true);
    rules.AddRule(StringView(), StringView(names[i]), 0, true);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(rules.IsSpacePreserved(names[i], u"x"), i % 2 == 0) << i;
    EXPECT_EQ(rules.IsSpacePreserved(u"", names[i]), i % 2 == 0) << i;
  }
}

} // namespace
