// The bytes all scopes of a document may take are bounded, and a scope takes
// bytes for the declarations it holds, not for those it inherits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringStream.h"
#include "support/TreeFixture.h"
#include "xml/parser/Sxp.h"
#include "xml/tree/DocumentStore.h"
#include "xml/tree/NamespaceScope.h"

namespace {

using Core::String;
using Dom::CNamespaceScope;
using Dom::MAX_SCOPE_BYTES;
using Dom::XNode;

String Num(int i) { return Core::FromUtf8(std::to_string(i)); }

// A root declaring the prefixes p0, p1..., then children on lines of their
// own, each with the given declarations (child k on line k + 1).
String Document(int prefixes, int children, Core::StringView child) {
  String d = u"<r";
  for (int i = 0; i < prefixes; ++i) d += u" xmlns:p" + Num(i) + u"='urn:" + Num(i) + u"'";
  d += u">";
  for (int i = 0; i < children; ++i) {
    d += u"\n";
    d += child;
  }
  d += u"\n</r>";
  return d;
}

void Parse(KeltoTest::CTreeFixture& trees, XNode& doc, Core::StringView text) {
  auto builder = trees.NewBuilder(doc);
  XmlParserPrivate::CParserFactory factory;
  auto parser = factory.CreateParser();
  parser->SetDocumentHandler(builder);
  Core::XInterface<XmlParserPrivate::CInputSource> source(new XmlParserPrivate::CInputSource());
  source->SetSystemId(u"file:///ns.xml");
  source->SetCharacterStream(Core::XInterface<Core::IUnicodeStream>(new Core::CStringStream(text)));
  parser->ParseInputSource(source.Get());
}

const CNamespaceScope* NewestScope(const XNode& doc) {
  return static_cast<Dom::CDocumentNode*>(doc.Get())->store->scopes;
}

// 10,000 prefixes on the root and 10,000 children declaring one more each:
// copies of the root's scope would take 100 million entries (some 10 GB);
// each child's own takes a few hundred bytes.
TEST(NamespaceBound, InheritedDeclarationsAreNotCopied) {
  KeltoTest::CTreeFixture trees;
  XNode doc;
  Parse(trees, doc, Document(10000, 10000, u"<e xmlns:q='urn:q'><q:f p9999:a='1'/></e>"));
  const CNamespaceScope* newest = NewestScope(doc);
  EXPECT_LT(newest->GetByteTotal(), 10000 * 2048);
  Dom::CNode* r = doc->GetDocumentElement().Get();
  int children = 0;
  for (Dom::CNode* e = r->FirstChild(); e; e = e->NextSibling()) {
    if (e->GetNodeType() != Dom::ELEMENT_NODE) continue;
    if (++children % 1000 != 0) continue;
    EXPECT_EQ(e->GetNamespaces()->GetLength(), 10003);
    Dom::CNode* f = e->FirstChild();
    EXPECT_EQ(f->GetNamespaceURI(), u"urn:q");
    EXPECT_EQ(f->AttributeAt(0)->GetNamespaceURI(), u"urn:9999");
  }
  EXPECT_EQ(children, 10000);
}

// Declarations and scopes meet the bound, and a refused Add or scope leaves
// everything as it was.
TEST(NamespaceBound, RefusedDeclarationChangesNothing) {
  Dom::CStoreArena arena;
  Dom::CNodeKind kind{};
  CNamespaceScope* list = nullptr;
  CNamespaceScope* root = CNamespaceScope::CreateRoot(arena, &kind, list);
  EXPECT_EQ(root->GetByteLimit(), MAX_SCOPE_BYTES);
  root->SetByteLimit(1 << 20);
  int added = 0;
  try {
    for (;; ++added) root->Add(u"p" + Num(added));
  } catch (const Dom::CScopeLimitException&) {
  }
  EXPECT_GT(added, 1000);
  EXPECT_EQ(root->GetCount(), added);
  int64_t total = root->GetByteTotal();
  EXPECT_LE(total, 1 << 20);
  EXPECT_EQ(root->Find(u"p" + Num(added)), nullptr);
  EXPECT_EQ(root->GetByteTotal(), total);
  // An existing prefix needs nothing.
  EXPECT_EQ(root->Add(u"p7")->ordinal, 8);
  EXPECT_EQ(root->GetItem(added - 1), root->Find(u"p" + Num(added - 1)));

  // Scopes inside it take their own bytes only, until the allowance is
  // spent too.
  CNamespaceScope* scope = root;
  int scopes = 0;
  try {
    for (;; ++scopes) {
      scope = CNamespaceScope::CreateDerived(arena, *root, list);
      scope->Add(u"p3");
    }
  } catch (const Dom::CScopeLimitException&) {
  }
  EXPECT_GT(scopes, 0);
  EXPECT_GT(int64_t(scopes) * 1024, (1 << 20) - total - 1024);
  root->SetByteLimit(int64_t(1) << 30);
  EXPECT_EQ(root->Add(u"p" + Num(added))->ordinal, added + 1);
  EXPECT_EQ(scope->GetByteLimit(), root->GetByteLimit());  // one allowance for all
}

// A declaration is let in when the bytes predicted for it fit the allowance:
// under the smallest allowance that lets it in, what it takes still fits
// (a debug build asserts it in Add as well).
// Each level of a shape is a scope derived from the one above, declaring
// its prefixes ("" the default namespace) in turn.
TEST(NamespaceBound, DeclarationsTakeNoMoreThanTheyWereAllowed) {
  auto prefixes = [](const char* stem, int from, int to) {
    std::vector<String> names;
    for (int i = from; i < to; ++i) names.push_back(Core::FromUtf8(stem) + Num(i));
    return names;
  };
  auto join = [](std::vector<String> a, const std::vector<String>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct CShape {
    const char* what;
    std::vector<std::vector<String>> levels;
  };
  const CShape shapes[] = {
      {"a root of many prefixes", {prefixes("p", 0, 600)}},
      {"nested scopes, each with prefixes of its own",
       {prefixes("a", 0, 5), prefixes("b", 0, 40), prefixes("c", 0, 3), prefixes("d", 0, 100), prefixes("e", 0, 1)}},
      {"redeclared prefixes",
       {prefixes("p", 0, 200), prefixes("p", 0, 200), join(prefixes("p", 100, 150), prefixes("q", 0, 50)),
        prefixes("p", 199, 200)}},
      {"default namespaces", {{u"", u"x"}, {u""}, {u"y", u""}, {u"x", u"", u"z"}}},
      {"a wide root, then one redeclaration a level",
       {prefixes("w", 0, 300), {u"w7"}, {u"w8"}, {u"w7"}, {u"w299", u""}, {u"v"}}},
  };
  for (const CShape& shape : shapes) {
    Dom::CStoreArena arena;
    Dom::CNodeKind kind{};
    CNamespaceScope* list = nullptr;
    CNamespaceScope* scope = nullptr;
    std::vector<String> declared;
    for (const std::vector<String>& level : shape.levels) {
      if (scope) scope->SetByteLimit(MAX_SCOPE_BYTES);
      scope = scope ? CNamespaceScope::CreateDerived(arena, *scope, list)
                    : CNamespaceScope::CreateRoot(arena, &kind, list);
      for (const String& prefix : level) {
        int64_t slack = 0;
        for (;; slack += 8) {
          scope->SetByteLimit(scope->GetByteTotal() + slack);
          try {
            scope->Add(prefix);
            break;
          } catch (const Dom::CScopeLimitException&) {
          }
          ASSERT_LT(slack, 1 << 16) << shape.what;
        }
        EXPECT_LE(scope->GetByteTotal(), scope->GetByteLimit()) << shape.what << ": " << Core::ToUtf8(prefix);
        declared.push_back(prefix);
      }
      scope->Seal(nullptr);
    }
    // Every prefix declared on the way is in scope, listed once by its
    // ordinal.
    for (const String& prefix : declared) {
      Dom::CNamespaceNode* entry = scope->Find(prefix);
      ASSERT_TRUE(entry) << shape.what << ": " << Core::ToUtf8(prefix);
      EXPECT_EQ(scope->GetItem(entry->ordinal - 1), entry) << shape.what;
    }
    for (int32_t i = 0; i < scope->GetCount(); ++i) EXPECT_EQ(scope->GetItem(i)->ordinal, i + 1) << shape.what;
  }
}

// A large ordinary document: every one of 10,000 elements redeclares the
// default namespace and one prefix under 50 prefixes of the root.
TEST(NamespaceBound, ManyDeclaringElementsStillBuild) {
  KeltoTest::CTreeFixture trees;
  XNode doc;
  Parse(trees, doc, Document(50, 10000, u"<e xmlns='urn:e' xmlns:p3='urn:x'><p7:f p3:a='1'/></e>"));
  Dom::CNode* r = doc->GetDocumentElement().Get();
  EXPECT_EQ(r->GetNamespaces()->GetLength(), 52);
  int children = 0;
  for (Dom::CNode* e = r->FirstChild(); e; e = e->NextSibling()) {
    if (e->GetNodeType() != Dom::ELEMENT_NODE) continue;
    ++children;
    EXPECT_EQ(e->GetNamespaceURI(), u"urn:e");
    EXPECT_EQ(e->GetNamespaces()->GetLength(), 52);
    Dom::CNode* f = e->FirstChild();
    EXPECT_EQ(f->GetNamespaceURI(), u"urn:7");
    EXPECT_EQ(f->AttributeAt(0)->GetNamespaceURI(), u"urn:x");
    EXPECT_EQ(f->NamespaceScope(), e->NamespaceScope());
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(children, 10000);
  EXPECT_LT(NewestScope(doc)->GetByteTotal(), 10000 * 2048);
}

// Under a root of 46 prefixes 70,000 elements redeclare the
// default namespace, one node each: their scopes take no more than their
// one declaration each.
TEST(NamespaceBound, RedeclaringElementsTakeTheirDeclarations) {
  constexpr int kElements = 70000;
  KeltoTest::CTreeFixture trees;
  XNode doc;
  String text = u"<r";
  for (int i = 0; i < 46; ++i) text += u" xmlns:p" + Num(i) + u"='urn:" + Num(i) + u"'";
  text += u">";
  for (int i = 0; i < kElements; ++i) text += u"<p9:e xmlns='urn:e'/>";
  text += u"</r>";
  Parse(trees, doc, text);
  const CNamespaceScope* newest = NewestScope(doc);
  EXPECT_LT(newest->GetByteTotal(), kElements * 256);
  Dom::CNode* r = doc->GetDocumentElement().Get();
  int children = 0;
  for (Dom::CNode* e = r->FirstChild(); e; e = e->NextSibling()) ++children;
  EXPECT_EQ(children, kElements);
  Dom::CNode* last = r->LastChild();
  EXPECT_EQ(last->GetNamespaceURI(), u"urn:9");
  EXPECT_EQ(last->GetNamespaces()->GetLength(), 48);
  EXPECT_EQ(last->NamespaceScope(), newest);
}

} // namespace
