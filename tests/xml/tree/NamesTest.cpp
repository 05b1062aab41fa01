#include <gtest/gtest.h>

#include <string>

#include "support/CraftedNames.h"
#include "support/TreeFixture.h"
#include "xml/tree/DocumentStore.h"
#include "xml/tree/Names.h"

namespace {

using Core::String;
using Dom::CNamespaceScope;

String Num(int i) { return Core::FromUtf8(std::to_string(i)); }

TEST(NameTable, KeyIsQualifiedNamePlusUri) {
  Dom::CStoreArena arena;
  Dom::CNameTable table(arena);
  const Dom::CName* plain = table.Lookup(u"a", u"", u"a");
  const Dom::CName* inDefault = table.Lookup(u"a", u"urn:d", u"a");
  const Dom::CName* p = table.Lookup(u"p:a", u"urn:x", u"a");
  const Dom::CName* q = table.Lookup(u"q:a", u"urn:x", u"a");
  EXPECT_NE(plain, inDefault);
  EXPECT_NE(p, q);
  EXPECT_EQ(table.GetCount(), 4);
  EXPECT_EQ(table.Lookup(u"p:a", u"urn:x", u"a"), p);
  EXPECT_EQ(p->localName, u"a");
  EXPECT_EQ(p->qualifiedName, u"p:a");
  EXPECT_EQ(p->localName.data()[p->localName.size()], u'\0');
  EXPECT_EQ(p->hash, Dom::HashName(u"p:a", u"urn:x"));
  // The local name's hash is the one the plan works out for a name test:
  // whatever the prefix, namespace or table.
  Dom::CStoreArena otherArena;
  Dom::CNameTable other(otherArena);
  for (const Dom::CName* name : {plain, inDefault, p, q, other.Lookup(u"r:a", u"urn:r", u"a")})
    EXPECT_EQ(name->localHash, Dom::HashLocalName(u"a"));
  EXPECT_NE(plain->localHash, other.Lookup(u"b", u"", u"b")->localHash);
}

TEST(NameTable, GrowsAtThreeQuartersAndKeepsEveryName) {
  Dom::CStoreArena arena;
  Dom::CNameTable table(arena);
  std::vector<const Dom::CName*> names;
  for (int i = 0; i < 48; ++i) names.push_back(table.Lookup(u"n" + Num(i), u"", u"n" + Num(i)));
  EXPECT_EQ(table.GetBucketCount(), 64);
  names.push_back(table.Lookup(u"n48", u"", u"n48"));
  EXPECT_EQ(table.GetBucketCount(), 128);
  for (int i = 0; i < 49; ++i) EXPECT_EQ(table.Lookup(u"n" + Num(i), u"", u"n" + Num(i)), names[size_t(i)]);
  EXPECT_EQ(table.GetCount(), 49);
}

// Find answers the record Lookup made, through growth and new keys, and
// adds nothing for a name the table does not hold.
TEST(NameTable, FindsWhatLookupMade) {
  Dom::CStoreArena arena;
  Dom::CNameTable table(arena);
  std::vector<const Dom::CName*> names;
  for (int i = 0; i < 300; ++i) {
    names.push_back(table.Lookup(u"n" + Num(i), i % 3 ? u"" : u"urn:u", u"n" + Num(i)));
    for (int j = 0; j <= i; j += 37) {
      String uri = j % 3 ? u"" : u"urn:u";
      EXPECT_EQ(table.Find(u"n" + Num(j), uri, Dom::HashName(u"n" + Num(j), uri)), names[size_t(j)]) << j;
    }
  }
  for (int i = 0; i < 300; ++i) {
    String uri = i % 3 ? u"" : u"urn:u";
    EXPECT_EQ(table.Find(u"n" + Num(i), uri, Dom::HashName(u"n" + Num(i), uri)), names[size_t(i)]) << i;
    String other = i % 3 ? u"urn:u" : u"";
    EXPECT_EQ(table.Find(u"n" + Num(i), other, Dom::HashName(u"n" + Num(i), other)), nullptr) << i;
  }
  EXPECT_EQ(table.GetCount(), 300);
}

// Names that share one value of an unkeyed hash from a fixed start (what
// the table used before) cost each lookup a few probes, not a walk past all
// the others.
TEST(NameTable, NamesOfOneUnkeyedHashStayApart) {
  std::vector<String> names = TestSupport::FnvCollidingNames(12);
  ASSERT_EQ(names.size(), 4096u);
  Dom::CStoreArena arena;
  Dom::CNameTable table(arena);
  std::vector<const Dom::CName*> entries;
  for (const String& n : names) entries.push_back(table.Lookup(n, u"", n));
  for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(table.Lookup(names[i], u"", names[i]), entries[i]);
  EXPECT_EQ(table.GetCount(), 4096);
  EXPECT_LT(table.GetProbeCount(), 8 * 2 * 4096);
  // The same names in one namespace after another spread as well.
  for (int k = 0; k < 64; ++k) table.Lookup(names[0], u"urn:" + Num(k), names[0]);
  EXPECT_EQ(table.GetCount(), 4096 + 64);
  EXPECT_LT(table.GetProbeCount(), 8 * 2 * 4096 + 8 * 64);
}

// Names that share their home bucket under the process's key, as only this
// process can find them: the long chain has the table draw a key of its own,
// under which every name is still found and the chains are short again.
TEST(NameTable, ALongChainDrawsANewKey) {
  std::vector<String> names;
  uint32_t home = Dom::HashName(u"n0", u"") & 4095;
  for (int i = 0; names.size() < 80; ++i) {
    String n = u"n" + Num(i);
    if ((Dom::HashName(n, u"") & 4095) == home) names.push_back(n);
  }
  Dom::CStoreArena arena;
  Dom::CNameTable table(arena);
  std::vector<const Dom::CName*> entries;
  for (const String& n : names) entries.push_back(table.Lookup(n, u"", n));
  EXPECT_EQ(table.GetRekeyCount(), 1);
  int64_t probes = table.GetProbeCount();
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(table.Lookup(names[i], u"", names[i]), entries[i]);
    // The hash every reader may work out ahead is the process's, and
    // finds the record under the new key.
    EXPECT_EQ(entries[i]->hash, Dom::HashName(names[i], u""));
    EXPECT_EQ(table.Find(names[i], u"", Dom::HashName(names[i], u"")), entries[i]);
    EXPECT_EQ(entries[i]->localHash, Dom::HashLocalName(names[i]));
  }
  EXPECT_EQ(table.GetCount(), 80);
  EXPECT_LT(table.GetProbeCount() - probes, 8 * 80);
}

TEST(NamespaceScope, DerivesAndFinds) {
  Dom::CStoreArena arena;
  Dom::CNodeKind kind{};
  CNamespaceScope* list = nullptr;
  CNamespaceScope* root = CNamespaceScope::CreateRoot(arena, &kind, list);
  root->Add(u"");
  root->Add(u"xml");
  CNamespaceScope* derived = CNamespaceScope::CreateDerived(arena, *root, list);
  EXPECT_EQ(list, derived);
  EXPECT_EQ(derived->next, root);
  const char16_t* prefixes[] = {u"a", u"b", u"c", u"d"};
  for (const char16_t* p : prefixes) derived->Add(p);
  EXPECT_EQ(derived->GetCount(), 6);
  for (const char16_t* p : {u"", u"xml", u"a", u"b", u"c", u"d"}) {
    ASSERT_NE(derived->Find(p), nullptr) << Core::ToUtf8(p);
    EXPECT_EQ(Core::StringView(derived->Find(p)->prefix), Core::StringView(p));
  }
  EXPECT_EQ(derived->Find(u"e"), nullptr);
  EXPECT_EQ(root->Find(u"a"), nullptr);
  // An existing prefix is reused with its ordinal.
  int32_t ordinal = derived->Find(u"b")->ordinal;
  EXPECT_EQ(derived->Add(u"b")->ordinal, ordinal);
  EXPECT_EQ(derived->GetCount(), 6);

  CNamespaceScope* child = CNamespaceScope::CreateDerived(arena, *derived, list);
  ASSERT_EQ(child->GetCount(), 6);
  // The inherited entries are the parent's own, not copies.
  String listed;
  for (int32_t i = 0; i < child->GetCount(); ++i) {
    Dom::CNamespaceNode* inherited = child->GetItem(i);
    EXPECT_EQ(inherited, derived->Find(Core::StringView(inherited->prefix, inherited->prefixLength)));
    listed += u"[" + String(inherited->prefix, inherited->prefixLength) + u"]";
  }
  EXPECT_EQ(listed, u"[][xml][a][b][c][d]");
  // A list read before a declaration is read anew after it.
  child->Add(u"z");
  child->Add(u"a");
  EXPECT_EQ(Core::StringView(child->GetItem(6)->prefix), u"z");
  EXPECT_EQ(child->GetItem(6)->ordinal, 7);
  EXPECT_EQ(child->GetItem(2), child->Find(u"a"));
  EXPECT_NE(child->GetItem(2), derived->Find(u"a"));
}

TEST(NamespaceScope, ManyDeclarationsInOneElement) {
  KeltoTest::CTreeFixture trees;
  String markup = u"<r";
  for (int i = 0; i < 100; ++i) markup += u" xmlns:p" + Num(i) + u"='urn:" + Num(i) + u"'";
  markup += u"><p99:e p0:a='1'/></r>";
  Dom::XNode doc = trees.Build(markup);
  Dom::CNode* r = doc->GetDocumentElement().Get();
  EXPECT_EQ(r->NamespaceScope()->GetCount(), 102);
  Dom::CNode* e = r->FirstChild();
  EXPECT_EQ(e->GetNamespaceURI(), u"urn:99");
  EXPECT_EQ(e->AttributeAt(0)->GetNamespaceURI(), u"urn:0");
  Dom::XNamedNodeMap map = e->GetNamespaces();
  for (int32_t i = 1; i < map->GetLength(); ++i)
    EXPECT_EQ(Dom::CompareDocumentOrder(map->Item(i - 1).Get(), map->Item(i).Get()), -1);
}

} // namespace

namespace {

// Names built from two-unit blocks with equal 9 * a + b all share one value
// of a plain multiplicative hash; they must still spread over the table.
TEST(NameTable, CraftedNamesDoNotShareOneProbeChain) {
  std::vector<Core::String> blocks;
  const uint32_t target = 9u * 0x6000 + 0x6000;
  for (uint32_t a = 0x4E00; a <= 0x9FFF; ++a) {
    uint32_t b = target - 9u * a;
    if (b >= 0x4E00 && b <= 0x9FFF) blocks.push_back(Core::String{char16_t(a), char16_t(b)});
  }
  ASSERT_GT(blocks.size(), 200u);
  Dom::CStoreArena arena;
  Dom::CNameTable table(arena);
  int count = 0;
  for (size_t i = 0; i < 200; ++i) {
    for (size_t j = 0; j < 200; ++j, ++count) {
      Core::String name = blocks[i] + blocks[j];
      table.Lookup(name, u"", name);
    }
  }
  EXPECT_EQ(table.GetCount(), count);
  EXPECT_EQ(table.Lookup(blocks[7] + blocks[9], u"", blocks[7] + blocks[9])->qualifiedName, blocks[7] + blocks[9]);
  EXPECT_EQ(table.GetCount(), count);
}

// One qualified name bound to a new namespace on every element, as a default
// namespace or a prefix declared anew: each key is new, and a lookup must not
// walk past every earlier one.
TEST(NameTable, OneNameInManyNamespacesKeepsProbesShort) {
  constexpr int n = 20000;
  for (const char16_t* name : {u"p:e", u"e"}) {
    Dom::CStoreArena arena;
    Dom::CNameTable table(arena);
    std::vector<const Dom::CName*> entries;
    for (int i = 0; i < n; ++i) entries.push_back(table.Lookup(name, u"urn:" + Num(i), u"e"));
    for (int i = 0; i < n; ++i) EXPECT_EQ(table.Lookup(name, u"urn:" + Num(i), u"e"), entries[size_t(i)]);
    EXPECT_EQ(table.GetCount(), n);
    EXPECT_LT(table.GetProbeCount(), int64_t(8) * n) << Core::ToUtf8(name);
  }
}

TEST(NameTable, ParsedNamesInManyNamespacesKeepProbesShort) {
  constexpr int n = 5000;
  Core::String markup = u"<r>";
  for (int i = 0; i < n; ++i) {
    String uri = u"urn:" + Num(i);
    markup += u"<p:e xmlns:p='" + uri + u"' p:a='1'/><e xmlns='" + uri + u"'/>";
  }
  markup += u"</r>";
  KeltoTest::CTreeFixture trees;
  Dom::XNode doc = trees.Build(markup);
  const Dom::CDocumentStore* store = static_cast<Dom::CDocumentNode*>(doc.Get())->store;
  EXPECT_GE(store->elementNames.GetCount(), 2 * n + 1);
  EXPECT_GE(store->attributeNames.GetCount(), n);
  EXPECT_LT(store->elementNames.GetProbeCount(), int64_t(8) * 2 * n);
  EXPECT_LT(store->attributeNames.GetProbeCount(), int64_t(8) * n);
}

} // namespace

namespace {

std::vector<String> ListOf(const CNamespaceScope& scope) {
  std::vector<String> out;
  for (int32_t i = 0; i < scope.GetCount(); ++i)
    out.emplace_back(scope.GetItem(i)->prefix, scope.GetItem(i)->prefixLength);
  return out;
}

// Prefixes that all share one value of h * 9 + unit still find their
// entries quickly, and are listed as they came.
TEST(NamespaceScope, CraftedPrefixesStayApart) {
  std::vector<String> blocks;
  const uint32_t target = 9u * 0x6000 + 0x6000;
  for (uint32_t a = 0x4E00; a <= 0x9FA5 && blocks.size() < 40; ++a) {
    uint32_t b = target - 9u * a;
    if (b >= 0x4E00 && b <= 0x9FA5) blocks.push_back(String{char16_t(a), char16_t(b)});
  }
  ASSERT_EQ(blocks.size(), 40u);
  std::vector<String> prefixes;
  for (const String& x : blocks)
    for (const String& y : blocks) prefixes.push_back(x + y);
  for (int i = 0; i < 80; ++i) prefixes.insert(prefixes.begin() + i * 17, u"p" + Num(i));

  Dom::CStoreArena arena;
  Dom::CNodeKind kind{};
  CNamespaceScope* list = nullptr;
  CNamespaceScope* root = CNamespaceScope::CreateRoot(arena, &kind, list);
  for (const String& p : prefixes) root->Add(p);
  EXPECT_EQ(ListOf(*root), prefixes);
  for (const String& p : prefixes) {
    ASSERT_NE(root->Find(p), nullptr);
    EXPECT_EQ(Core::StringView(root->Find(p)->prefix), Core::StringView(p));
  }
  EXPECT_EQ(root->Find(blocks[0]), nullptr);

  // A derived scope goes on after the inherited ones; a prefix met again
  // keeps its place.
  CNamespaceScope* derived = CNamespaceScope::CreateDerived(arena, *root, list);
  std::vector<String> expected = prefixes;
  for (int i = 0; i < 2000; ++i) {
    String p = blocks[size_t(i % 40)] + blocks[size_t(i / 40 % 40)] + blocks[size_t(i % 7)];
    if (!derived->Find(p)) expected.push_back(p);
    derived->Add(p);
  }
  EXPECT_EQ(ListOf(*derived), expected);
}

} // namespace
