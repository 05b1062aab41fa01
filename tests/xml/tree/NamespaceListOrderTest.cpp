// An element lists its namespace nodes in the order their prefixes first
// came into scope on the path from the root; a redeclared prefix keeps its
// place. Copies of an element declare them in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TreeFixture.h"
#include "xml/tree/NamespaceScope.h"

namespace {

using Core::String;
using Dom::CNamespaceScope;

String Num(int i) { return Core::FromUtf8(std::to_string(i)); }

String PrefixOf(const Dom::CNamespaceNode* entry) { return String(entry->prefix, entry->prefixLength); }

// Prefix=URI of every entry of the element's namespace map, in map order.
String Listed(const Dom::CNode* element) {
  String out;
  Dom::XNamedNodeMap map = element->GetNamespaces();
  for (int32_t i = 0; i < map->GetLength(); ++i) {
    Dom::XNode ns = map->Item(i);
    out += u"[" + ns->GetNodeName() + u"=" + ns->GetNodeValue() + u"]";
  }
  return out;
}

TEST(NamespaceListOrder, PrefixesInTheOrderTheyCameIntoScope) {
  KeltoTest::CTreeFixture trees;
  Dom::XNode doc = trees.Build(
      u"<r xmlns:z='1' xmlns:a='2' xmlns:m='3' xmlns:b='4' xmlns:q='5'>"
      u"<c xmlns:k='6' xmlns:a='7'><d xmlns='8' xmlns:m='9'/></c><e xmlns:y='10'/></r>");
  Dom::CNode* r = doc->GetDocumentElement().Get();
  Dom::CNode* c = r->FirstChild();
  const String xml = u"[xml=http://www.w3.org/XML/1998/namespace]";
  // xml comes first, then the default namespace's entry, with no URI where
  // none is declared.
  EXPECT_EQ(Listed(r), xml + u"[=][z=1][a=2][m=3][b=4][q=5]");
  EXPECT_EQ(Listed(c), xml + u"[=][z=1][a=7][m=3][b=4][q=5][k=6]");
  EXPECT_EQ(Listed(c->FirstChild()), xml + u"[=8][z=1][a=7][m=9][b=4][q=5][k=6]");
  // A sibling's path never saw k.
  EXPECT_EQ(Listed(c->NextSibling()), xml + u"[=][z=1][a=2][m=3][b=4][q=5][y=10]");
  // The list is the namespace nodes' document order.
  Dom::XNamedNodeMap map = c->FirstChild()->GetNamespaces();
  for (int32_t i = 1; i < map->GetLength(); ++i)
    EXPECT_EQ(Dom::CompareDocumentOrder(map->Item(i - 1).Get(), map->Item(i).Get()), -1) << i;
}

// A deep chain of scopes, each bringing a prefix of its own and declaring
// an inherited one again: every level lists the root's prefixes, then those
// of the levels above it in turn, then its own.
TEST(NamespaceListOrder, DeepChainListsPrefixesAsTheyCame) {
  constexpr int depth = 3000;
  const std::vector<int> checked = {1, 2, 3, 10, 48, 100, 768, 2999, 3000};
  Dom::CStoreArena arena;
  Dom::CNodeKind kind{};
  CNamespaceScope* list = nullptr;
  CNamespaceScope* scope = CNamespaceScope::CreateRoot(arena, &kind, list);
  std::vector<String> expected = {u"", u"xml", u"p"};
  for (const String& p : expected) scope->Add(p);
  scope->Seal(nullptr);
  size_t next = 0;
  for (int level = 1; level <= depth; ++level) {
    scope = CNamespaceScope::CreateDerived(arena, *scope, list);
    const String own = u"q" + Num(level);
    Dom::CNamespaceNode* added = scope->Add(own);
    Dom::CNamespaceNode* again = scope->Add(u"p");
    scope->Seal(nullptr);
    expected.push_back(own);
    EXPECT_EQ(added->ordinal, int32_t(expected.size()));
    EXPECT_EQ(again->ordinal, 3);
    if (next < checked.size() && checked[next] == level) {
      ++next;
      ASSERT_EQ(scope->GetCount(), int32_t(expected.size())) << level;
      std::vector<String> listed;
      for (int32_t i = 0; i < scope->GetCount(); ++i) listed.push_back(PrefixOf(scope->GetItem(i)));
      EXPECT_EQ(listed, expected) << level;
      EXPECT_EQ(scope->GetItem(2), again) << level;
      EXPECT_EQ(scope->GetItem(scope->GetCount() - 1), added) << level;
    }
  }
  EXPECT_EQ(next, checked.size());
}

} // namespace
