#include <functional>

#include <gtest/gtest.h>

#include "tests/xslt/support/ProcessorTestSupport.h"
#include "xml/tree/DocumentFactory.h"
#include "xpath/NodeSet.h"
#include "xslt/plan/KeyPlan.h"
#include "xslt/run/data/DataSet.h"
#include "xslt/run/data/KeyRuleSets.h"
#include "xslt/run/data/DoctypeSet.h"
#include "xslt/processor/BasicXsltImplementation.h"

namespace {

// Values from a function of the node.
class CFunctionKey : public Xslt::CKeyHandler {
public:
  CFunctionKey(std::function<void(const Dom::CNode*, std::vector<Core::String>&)> values, uint32_t nodeTypes = ~0u)
      : types(nodeTypes), m_values(std::move(values)) {}
  void GetKeyValues(const Dom::XNode& node, std::vector<Core::String>& values) override {
    values.clear();
    m_values(node.Get(), values);
    ++calls;
  }
  // What the key's plan says of it: empty names for any name.
  uint32_t types;
  std::vector<Core::String> localNames;
  bool free = false;
  int calls = 0;

private:
  std::function<void(const Dom::CNode*, std::vector<Core::String>&)> m_values;
};

// An element's attribute of that name as its one value.
Core::XInterface<CFunctionKey> AttributeKey(const char16_t* name) {
  Core::String wanted(name);
  return new CFunctionKey([wanted](const Dom::CNode* node, std::vector<Core::String>& values) {
    for (int32_t i = 0; i < node->AttributeCount(); ++i)
      if (node->AttributeAt(i)->LocalNameView() == wanted) values.emplace_back(node->AttributeAt(i)->ValueView());
  }, 1u << Dom::ELEMENT_NODE);
}

// The local names of a node set's nodes (attributes as @name), space-separated.
std::string Names(Xpath::CNodeSet* nodes) {
  std::string out;
  for (auto it = nodes->CreateIterator(); Dom::XNode node = it->GetNode(); it->Next()) {
    if (!out.empty()) out += ' ';
    if (node->GetNodeType() == Dom::ATTRIBUTE_NODE) out += '@';
    out += Core::ToUtf8(node->LocalNameView());
  }
  return out;
}

class DataSet : public testing::Test {
protected:
  Dom::XNode Parse(Core::StringView text) {
    Dom::XNode document = ProcessorTest::ParseText(factory, text);
    data->AddDocument(document);
    return document;
  }

  // Registers the key under the name, the name's plan saying what the key
  // says of itself: the data set is given every key registered so far.
  void AddKey(Core::StringView namespaceUri, Core::StringView localName, CFunctionKey* key) {
    plans.AddName(namespaceUri, localName).AddFacts(key->types, key->localNames, key->free);
    declarations.emplace_back(plans.FindPosition(namespaceUri, localName), key);
    XsltPrivate::CKeys keys(plans);
    for (const auto& [k, handler] : declarations) keys.Add(k, handler.Get());
    data->SetKeys(std::move(keys));
  }

  XsltPrivate::CKeyTable* Table(const Dom::XNode& document, Core::StringView namespaceUri, Core::StringView localName) {
    return data->GetKeyTable(document, namespaceUri, localName);
  }

  XsltPrivate::CKeyPlans plans;
  std::vector<std::pair<int32_t, Core::XInterface<Xslt::CKeyHandler>>> declarations;
  BasicXdm::CDocumentFactory factory{1};
  Core::XInterface<XsltPrivate::CBasicDataSet> data{new XsltPrivate::CBasicDataSet()};
};

TEST_F(DataSet, KeyValuesGiveTheirNodesInDocumentOrder) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  Dom::XNode document = Parse(u"<r><c v='b'/><a v='x'/><d v='b'><e v='b'/></d><f/></r>");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"b").Get()), "c d e");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"x").Get()), "a");
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"k", u"").Get()->GetCount(), 0);
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"k", u"bb").Get()->GetCount(), 0);
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"other", u"b").Get()->GetCount(), 0);
  EXPECT_EQ(data->GetKeyNodes(document, u"urn:x", u"k", u"b").Get()->GetCount(), 0);
  auto nodes = data->GetKeyNodes(document, u"", u"k", u"b");
  EXPECT_EQ(nodes->GetCount(), 3);
  EXPECT_EQ(Core::ToUtf8(nodes->GetFirstNode()->LocalNameView()), "c");
  EXPECT_TRUE(nodes->IsDocumentOrder());
  // Positions of the iterator.
  auto it = nodes->CreateIterator();
  EXPECT_EQ(it->GetPosition(), 1);
  it->Next();
  it->Next();
  EXPECT_EQ(it->GetPosition(), 3);
  it->Next();
  EXPECT_EQ(it->GetPosition(), 0);
  EXPECT_FALSE(it->GetNode());
}

TEST_F(DataSet, EveryDeclarationOfOneNameContributes) {
  auto byV = AttributeKey(u"v");
  auto byW = AttributeKey(u"w");
  AddKey(u"", u"k", byV.Get());
  AddKey(u"", u"k", byW.Get());
  Dom::XNode document = Parse(u"<r><a v='1'/><b w='1'/><c v='1' w='1'/><d w='2'/></r>");
  // c has the value from both declarations and still comes once.
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"1").Get()), "a b c");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"2").Get()), "d");
  Dom::XNode d = ProcessorTest::FindElement(document, u"d");
  EXPECT_TRUE(data->IsInKey(d, u"", u"k", u"2"));
  EXPECT_FALSE(data->IsInKey(d, u"", u"k", u"1"));
  EXPECT_FALSE(data->IsInKey(d, u"", u"j", u"2"));
}

TEST_F(DataSet, RepeatedValuesOfOneNodeGiveOneEntry) {
  auto key = Core::XInterface<CFunctionKey>(new CFunctionKey([](const Dom::CNode* node, std::vector<Core::String>& v) {
    if (node->GetNodeType() != Dom::ELEMENT_NODE) return;
    v.push_back(u"same");
    v.push_back(Core::String(node->LocalNameView()));
    v.push_back(u"same");
  }));
  AddKey(u"", u"k", key.Get());
  Dom::XNode document = Parse(u"<r><a/><b/></r>");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"same").Get()), "r a b");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"a").Get()), "a");
}

// A node of many values (a use that selects much of the document) finds
// the values it had already without reading its earlier ones again.
TEST_F(DataSet, ANodeOfManyValuesGivesOneEntryEach) {
  const int n = 40000;
  auto key = Core::XInterface<CFunctionKey>(new CFunctionKey([](const Dom::CNode* node, std::vector<Core::String>& v) {
    if (node->GetNodeType() != Dom::ELEMENT_NODE || node->LocalNameView() != u"r") return;
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < n; ++i) v.push_back(u"v" + Core::FromUtf8(std::to_string(i)));
  }));
  AddKey(u"", u"k", key.Get());
  Dom::XNode document = Parse(u"<r><a/></r>");
  XsltPrivate::CKeyTable* table = Table(document, u"", u"k");
  EXPECT_EQ(table->GetValueCount(), n);
  EXPECT_EQ(table->GetEntryCount(), n);
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"v39999").Get()), "r");
}

TEST_F(DataSet, AttributesComeAfterTheirElementAndBeforeItsChildren) {
  auto key = Core::XInterface<CFunctionKey>(new CFunctionKey([](const Dom::CNode* node, std::vector<Core::String>& v) {
    if (node->GetNodeType() == Dom::ELEMENT_NODE || node->GetNodeType() == Dom::ATTRIBUTE_NODE) v.push_back(u"all");
  }));
  AddKey(u"", u"k", key.Get());
  Dom::XNode document = Parse(u"<r x='1'><a y='2' z='3'><b/></a></r>");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"all").Get()), "r @x a @y @z b");
}

TEST_F(DataSet, IndexesAreBuiltOnceOnFirstUseOnly) {
  auto key = AttributeKey(u"v");
  AddKey(u"", u"k", key.Get());
  Dom::XNode document = Parse(u"<r><a v='1'/><b v='2'/></r>");
  EXPECT_EQ(key->calls, 0);
  data->GetKeyNodes(document, u"", u"k", u"1");
  int afterFirst = key->calls;
  EXPECT_EQ(afterFirst, 3);  // only elements are asked: the key said so
  data->GetKeyNodes(document, u"", u"k", u"2");
  EXPECT_EQ(key->calls, afterFirst);
}

TEST_F(DataSet, TablesAnswerInPlace) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  Dom::XNode document = Parse(u"<r><a v='1'/><b v='2'/><c v='1'/><d/></r>");
  XsltPrivate::CKeyTable* table = Table(document, u"", u"k");
  ASSERT_TRUE(table);
  EXPECT_EQ(Table(document, u"", u"k"), table);  // built once
  EXPECT_FALSE(Table(document, u"", u"other"));
  EXPECT_FALSE(Table(ProcessorTest::ParseText(factory, u"<r/>"), u"", u"k"));
  XsltPrivate::CKeyNodes ones = table->Find(u"1");
  ASSERT_EQ(ones.count, 2);
  EXPECT_EQ(Core::ToUtf8(ones.nodes[0]->LocalNameView()), "a");
  EXPECT_EQ(Core::ToUtf8(ones.nodes[1]->LocalNameView()), "c");
  EXPECT_TRUE(table->Find(u"3").empty());
  EXPECT_EQ(table->GetValueCount(), 2);
  EXPECT_EQ(table->GetEntryCount(), 3);
  // Whether a node is among key(name, value), for the node's own document.
  Dom::XNode c = ProcessorTest::FindElement(document, u"c");
  Dom::XNode b = ProcessorTest::FindElement(document, u"b");
  EXPECT_TRUE(data->IsInKey(c, u"", u"k", u"1"));
  EXPECT_FALSE(data->IsInKey(b, u"", u"k", u"1"));
  EXPECT_TRUE(data->IsInKey(b, u"", u"k", u"2"));
  EXPECT_FALSE(data->IsInKey(c, u"", u"j", u"1"));
  EXPECT_FALSE(data->IsInKey(document, u"", u"k", u"1"));
}

TEST_F(DataSet, ManyValuesOfOneTableKeepTheirNodes) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  Core::String text = u"<r>";
  const int n = 20000;
  for (int i = 0; i < n; ++i) text += u"<e v='" + Core::FromUtf8(std::to_string(i % (n / 2))) + u"'/>";
  text += u"</r>";
  Dom::XNode document = Parse(text);
  XsltPrivate::CKeyTable* table = Table(document, u"", u"k");
  EXPECT_EQ(table->GetValueCount(), n / 2);
  for (int i = 0; i < n / 2; i += 997) {
    XsltPrivate::CKeyNodes nodes = table->Find(Core::FromUtf8(std::to_string(i)));
    ASSERT_EQ(nodes.count, 2) << i;
    EXPECT_LT(Dom::CompareDocumentOrder(nodes.nodes[0], nodes.nodes[1]), 0);
  }
  // Short values: a node pointer per entry, and per value its place, hash
  // and text beside a few bytes of buckets; no string object per entry.
  double perEntry = double(table->GetMemoryBytes()) / table->GetEntryCount();
  EXPECT_LT(perEntry, 32.0);
}

TEST_F(DataSet, KeysThatMayBeIndexedEarlyShareTheWalkOfTheSecondKeyUsed) {
  auto first = AttributeKey(u"a"), second = AttributeKey(u"b"), third = AttributeKey(u"c"),
       effects = AttributeKey(u"d");
  second->free = third->free = first->free = true;
  AddKey(u"", u"first", first.Get());
  AddKey(u"", u"second", second.Get());
  AddKey(u"", u"third", third.Get());
  AddKey(u"", u"effects", effects.Get());
  Dom::XNode document = Parse(u"<r><x a='1' b='1' c='1' d='1'/><y/></r>");
  // The first key used is built alone.
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"first", u"1")->GetCount(), 1);
  EXPECT_EQ(first->calls, 3);
  EXPECT_EQ(second->calls + third->calls + effects->calls, 0);
  // The second takes the third along; a key with effects waits for its use.
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"second", u"1")->GetCount(), 1);
  EXPECT_EQ(second->calls, 3);
  EXPECT_EQ(third->calls, 3);
  EXPECT_EQ(effects->calls, 0);
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"third", u"1")->GetCount(), 1);
  EXPECT_EQ(third->calls, 3);
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"effects", u"1")->GetCount(), 1);
  EXPECT_EQ(effects->calls, 3);
  EXPECT_EQ(first->calls, 3);
}

TEST_F(DataSet, AKeyOfNamedNodesIsAskedForThoseOnly) {
  auto key = AttributeKey(u"v");
  key->localNames = {u"a", u"c"};
  AddKey(u"", u"k", key.Get());
  Dom::XNode document = Parse(u"<r><a v='1'/><b v='1'/><c v='1'/><a/></r>");
  EXPECT_EQ(Names(data->GetKeyNodes(document, u"", u"k", u"1").Get()), "a c");
  EXPECT_EQ(key->calls, 3);
  // A second declaration of the name that may match any name lifts it.
  auto any = AttributeKey(u"v");
  AddKey(u"", u"k", any.Get());
  Dom::XNode again = Parse(u"<r><a v='1'/><b v='1'/></r>");
  EXPECT_EQ(Names(data->GetKeyNodes(again, u"", u"k", u"1").Get()), "a b");
}

TEST_F(DataSet, UnknownDocumentsGiveNothing) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  Dom::XNode known = Parse(u"<r v='1'/>");
  Dom::XNode unknown = ProcessorTest::ParseText(factory, u"<r v='1'/>");
  EXPECT_EQ(data->GetKeyNodes(unknown, u"", u"k", u"1")->GetCount(), 0);
  EXPECT_EQ(data->GetKeyNodes(known, u"", u"k", u"1")->GetCount(), 1);
  EXPECT_EQ(data->RemoveDocument(unknown), -1);
}

TEST_F(DataSet, KeyNodeSetsOutliveTheirDocumentsRemoval) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  Core::XInterface<Xpath::CNodeSet> nodes;
  {
    Dom::XNode document = Parse(u"<r><a v='1'/><b v='1'/></r>");
    nodes = data->GetKeyNodes(document, u"", u"k", u"1");
    EXPECT_EQ(data->RemoveDocument(document), 0);
    EXPECT_EQ(data->GetKeyNodes(document, u"", u"k", u"1")->GetCount(), 0);
  }
  EXPECT_EQ(Names(nodes.Get()), "a b");
}

// The rules a node is found under by key() patterns are kept per document
// while the document stays in the data set: a run that reads one document
// after another keeps the rules of the few it still holds, not of every one,
// and none of a document the data set never had.
TEST_F(DataSet, KeyRulesLetRemovedDocumentsGo) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  XsltPrivate::CTemplateIndex::CKeyRules rules;
  rules.localName = u"k";
  rules.values.push_back({u"1", {0}});
  rules.all = {0};
  XsltPrivate::CKeyRuleSets sets;
  std::vector<Dom::XNode> removed;
  for (int i = 0; i < 200; ++i) {
    Dom::XNode document = Parse(u"<r><a v='1'/><b v='2'/></r>");
    const Dom::CNode* a = document->FirstChild()->FirstChild();
    const XsltPrivate::CTemplateIndex::CList* found = sets.Find(rules, a, *data);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, XsltPrivate::CTemplateIndex::CList{0});
    EXPECT_FALSE(sets.Find(rules, a->NextSibling(), *data));
    EXPECT_EQ(data->RemoveDocument(document), 0);
    removed.push_back(document);
  }
  Dom::XNode outside = ProcessorTest::ParseText(factory, u"<r><a v='1'/></r>");
  EXPECT_EQ(sets.Find(rules, outside->FirstChild(), *data), &rules.all);
  // The uses of a document node beyond the test's own.
  auto uses = [](const Dom::XNode& node) { return static_cast<const Dom::CCountedNode*>(node.Get())->useCount; };
  EXPECT_EQ(uses(outside), 1);
  int held = 0;
  for (const Dom::XNode& document : removed) held += uses(document) > 1;
  EXPECT_LE(held, 32);
}

TEST_F(DataSet, DeepDocumentsAreIndexed) {
  AddKey(u"", u"k", AttributeKey(u"v").Get());
  Core::String text;
  const int depth = 2000;  // near the parser's limit
  for (int i = 0; i < depth; ++i) text += u"<e v='x'>";
  for (int i = 0; i < depth; ++i) text += u"</e>";
  Dom::XNode document = Parse(text);
  EXPECT_EQ(data->GetKeyNodes(document, u"", u"k", u"x")->GetCount(), depth);
}

// A key pattern followed by a path asks of every ancestor of every node
// whether it is in the key: the answers come from the document's table, so
// each node's values are worked out once, not once for each question.
TEST_F(DataSet, MembershipOfAncestorsIsReadFromTheTable) {
  auto key = AttributeKey(u"v");
  AddKey(u"", u"k", key.Get());
  const int depth = 300;
  Core::String text;
  for (int i = 1; i < depth; ++i) text += u"<e>";
  text += u"<e v='x1'/>";
  for (int i = 1; i < depth; ++i) text += u"</e>";
  Dom::XNode document = Parse(text);
  int found = 0;
  for (Dom::CNode* node = document->FirstChild(); node; node = node->FirstChild())
    for (Dom::CNode* up = node; up != document.Get(); up = up->Parent())
      found += data->IsInKey(Dom::XNode(up), u"", u"k", u"x1");
  EXPECT_EQ(found, 1);
  EXPECT_LE(key->calls, depth);
  EXPECT_FALSE(data->IsInKey(document, u"", u"k", u"x1"));
  // A document the data set does not keep has no table: its nodes are asked.
  Dom::XNode loose = ProcessorTest::ParseText(factory, u"<e v='x1'/>");
  EXPECT_TRUE(data->IsInKey(loose->FirstChild(), u"", u"k", u"x1"));
  EXPECT_FALSE(data->IsInKey(loose->FirstChild(), u"", u"k", u"x2"));
}

TEST_F(DataSet, MembershipOfAPlainKeyIsReadFromTheNode) {
  // Its values cost a read of the node: a table would cost a walk of the
  // document and its memory for a question about one node.
  auto key = AttributeKey(u"v");
  key->free = true;
  AddKey(u"", u"k", key.Get());
  Dom::XNode document = Parse(u"<r><e v='x1'/><e v='x2'/><e v='x3'/></r>");
  Dom::XNode second = document->FirstChild()->FirstChild()->NextSibling();
  EXPECT_TRUE(data->IsInKey(second, u"", u"k", u"x2"));
  EXPECT_FALSE(data->IsInKey(second, u"", u"k", u"x1"));
  EXPECT_EQ(key->calls, 2);
}

TEST_F(DataSet, IdLookupAndDocumentOrderAcrossDocuments) {
  Core::XInterface<XsltPrivate::CDoctypeSet> doctypes(new XsltPrivate::CDoctypeSet());
  data->SetIdHandler(Core::XInterface<Xslt::CIdHandler>(new XsltPrivate::CPrivateIdHandler(doctypes.Get())).Get());
  Dom::XNode first = ProcessorTest::ParseText(factory, u"<x/>");
  // The doctype set collects the declarations of the document registered last.
  Dom::XNode second = factory.CreateDocument();
  doctypes->SetCurrentDocument(second);
  {
    Core::XInterface<Sxp::IParser> parser = XmlParserPrivate::CParserFactory().CreateParser();
    parser->SetDocumentHandler(factory.CreateDocumentHandler(second, nullptr, nullptr));
    parser->SetDtdHandler(Core::XInterface<Sxp::IDtdHandler>(doctypes.Get()));
    Core::XInterface<XmlParserPrivate::CInputSource> source(new XmlParserPrivate::CInputSource());
    source->SetCharacterStream(Core::XInterface<Core::IUnicodeStream>(new Core::CStringStream(
        u"<!DOCTYPE r [<!ATTLIST e id ID #IMPLIED>]><r><e id='a'/><e id='b'/><e id='a'/></r>")));
    parser->ParseInputSource(source.Get());
  }
  data->AddDocument(second);
  Dom::XNode a = data->GetElementById(second, u"a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a.Get(), second->FirstChild()->FirstChild());
  Core::String id;
  EXPECT_TRUE(data->GetId(a, id));
  EXPECT_EQ(id, u"a");
  EXPECT_FALSE(data->GetElementById(second, u"c"));
  // Every element of an ID is one the ID names, the later duplicate too.
  Dom::CNode* last = a->NextSibling()->NextSibling();
  EXPECT_TRUE(data->HasId(Dom::XNode(last), u"a"));
  EXPECT_FALSE(data->HasId(a->NextSibling(), u"a"));
  EXPECT_TRUE(data->HasId(a->NextSibling(), u"b"));
  EXPECT_FALSE(data->HasId(second, u"a"));
  EXPECT_FALSE(data->GetElementById(first, u"a"));  // not in the data set
  data->AddDocument(first);
  EXPECT_FALSE(data->GetElementById(first, u"a"));  // no declarations

  EXPECT_EQ(data->CompareDocumentOrder(a, a), 0);
  EXPECT_EQ(data->CompareDocumentOrder(first, a), -1);
  EXPECT_EQ(data->CompareDocumentOrder(a, first), 1);
  EXPECT_EQ(data->CompareDocumentOrder(second, a), -1);
}

TEST(DataSetWithoutIds, HasNoIds) {
  Core::XInterface<Xslt::CDataSet> data(new XsltPrivate::CBasicDataSet());
  BasicXdm::CDocumentFactory factory(1);
  Dom::XNode document = ProcessorTest::ParseText(factory, u"<r id='a'/>");
  data->AddDocument(document);
  Core::String id;
  EXPECT_FALSE(data->GetId(document->FirstChild(), id));
  EXPECT_FALSE(data->GetElementById(document, u"a"));
}

TEST(DataSetFactory, TheImplementationMakesIt) {
  Core::XInterface<Xslt::CBasicXsltImplementation> implementation(new Xslt::CBasicXsltImplementation());
  ASSERT_NE(implementation->GetDataSetFactory(), nullptr);
  EXPECT_TRUE(implementation->GetDataSetFactory()->CreateDataSet());
}

} // namespace
