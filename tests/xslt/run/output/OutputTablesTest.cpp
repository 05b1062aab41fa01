#include <gtest/gtest.h>

#include <string>

#include "core/String.h"
#include "xslt/run/output/OutputTables.h"

namespace {

using XsltPrivate::COutputNamespaceTable;

Core::String Uri(int i) { return Core::FromUtf8("urn:level:" + std::to_string(i)); }

// A chain of elements that each bind one prefix again copies its table at
// every level: a copy keeps the text of the bindings in force, not of every
// URI the prefix once had, so the chain costs linear, not quadratic, memory.
TEST(OutputNamespaceTable, CopyKeepsOnlyTheBindingsInForce) {
  for (int prefixes : {2, 20}) {  // without and with the hash index
    COutputNamespaceTable table;
    for (int k = 0; k < prefixes; ++k) table.Set(u"q" + Core::String(1, char16_t(u'a' + k)), u"urn:q", false);
    for (int i = 0; i < 200; ++i) {
      COutputNamespaceTable copy;
      copy.CopyFrom(table);
      copy.Set(u"p", Uri(i));
      table.CopyFrom(copy);
    }
    size_t live = 0;
    for (int32_t i = 0; i < table.GetCount(); ++i) {
      EXPECT_FALSE(table.IsDeclaredHere(i));
      live += table.GetPrefix(i).size() + table.GetUri(i).size();
    }
    EXPECT_EQ(table.GetTextUnits(), live) << prefixes;
    int32_t p = table.FindByPrefix(u"p");
    ASSERT_GE(p, 0);
    EXPECT_EQ(table.GetUri(p), Uri(199));
    EXPECT_EQ(table.FindByUri(Uri(199)), p);
    EXPECT_EQ(table.FindByUri(Uri(198)), -1);
    EXPECT_EQ(table.FindPrefixedByUri(u"urn:q"), table.FindByPrefix(u"qa"));
  }
}

} // namespace
