// Qualified names: the split at the colon and the name checks.
#include <gtest/gtest.h>

#include "core/String.h"
#include "xml/tree/QName.h"

namespace {

// SplitQName splits at the first colon only: "a:b:c" gives prefix a and local name "b:c", ":a"
// gives an empty prefix, and "p:" gives an empty local name. HasColon is checked separately.
TEST(QName, SplitAtTheFirstColon) {
  struct Case {
    const char16_t* name;
    const char* prefix;
    const char* local;
    bool colon;
  } cases[] = {
      {u"a", "", "a", false},   {u"p:a", "p", "a", true},       {u":a", "", "a", true},
      {u"p:", "p", "", true},   {u"a:b:c", "a", "b:c", true},   {u"", "", "", false},
  };
  for (const Case& c : cases) {
    Dom::CQNameParts parts = Dom::SplitQName(c.name);
    EXPECT_EQ(Core::ToUtf8(Core::String(parts.prefix)), c.prefix) << Core::ToUtf8(c.name);
    EXPECT_EQ(Core::ToUtf8(Core::String(parts.localName)), c.local) << Core::ToUtf8(c.name);
    EXPECT_EQ(Dom::HasColon(c.name), c.colon) << Core::ToUtf8(c.name);
  }
}

// IsQName accepts one colon between two NCNames, so "p:a" passes it but not IsNCName, and ":a",
// "p:" and "a:b:c" fail both. Supplementary characters are accepted, as in "a\U00010000", while
// "a\xD800" is rejected.
TEST(QName, NamesChecked) {
  struct Case {
    const char16_t* name;
    bool ncName;
    bool qName;
  } cases[] = {
      {u"a", true, true},           {u"_a.b-c1", true, true},   {u"p:a", false, true},
      {u"", false, false},          {u"1a", false, false},      {u"-a", false, false},
      {u":a", false, false},        {u"p:", false, false},      {u"a:b:c", false, false},
      {u"a@b", false, false},       {u"a b", false, false},     {u"\u00e9t\u00e9", true, true},
      {u"a\U00010000", true, true}, {u"\U00010000", true, true}, {u"a\xD800", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dom::IsNCName(c.name), c.ncName) << Core::ToUtf8(c.name);
    EXPECT_EQ(Dom::IsQName(c.name), c.qName) << Core::ToUtf8(c.name);
  }
}

} // namespace
