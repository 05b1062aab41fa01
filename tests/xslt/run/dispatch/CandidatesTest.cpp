// Template rules grouped for dispatch: the candidates of a node are the
// alternatives of the rules that may match it, each once, in rank order:
// falling priority, then the later rule first.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "xslt/support/StylesheetFixture.h"
#include "support/TreeFixture.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/run/dispatch/Candidates.h"
#include "xslt/stylesheet/ExpandedName.h"

namespace {

using namespace StylesheetTest;
using namespace XsltPrivate;

// Lists the rule index of each entry CCandidates visits for this node and mode, space-separated in
// the order visited. A caller can pass a cache to share modes across calls; otherwise a fresh one
// is used.
std::string Candidates(const CModulePlan& module, const CExpandedName* mode, const Dom::CNode* node,
                       CModeCache* cache = nullptr) {
  std::string text;
  // Every key() rule is a candidate, as where the run keeps no table; an
  // element's ID is "i".
  struct CRun {
    // Keys returns the whole list of a key's rules and Id always gives "i", so every key() and
    // id('i') alternative the index holds comes out as a candidate.
    const CTemplateIndex::CList* Keys(const CTemplateIndex::CKeyRules& rules) { return &rules.all; }
    bool Id(Core::String& id) {
      id = u"i";
      return true;
    }
  } run;
  CModeCache modes;
  CCandidates(module.GetTemplateIndex(), mode, node, cache ? *cache : modes)
      .ForEach(run, [&](const CTemplateIndex::CEntry& entry) {
        if (!text.empty()) text += " ";
        text += std::to_string(entry.rule);
        return true;
      });
  return text;
}

// What the look-up answers without trying a pattern: "none", the one rule
// for all (its index), or "try".
std::string Candidacy(const CModulePlan& module, const CExpandedName* mode, const Dom::CNode* node) {
  // None is asked first; OneForAll then gives a rule index, or a negative value when patterns must
  // be tried.
  CModeCache modes;
  CCandidates candidates(module.GetTemplateIndex(), mode, node, modes);
  if (candidates.None()) return "none";
  return candidates.OneForAll() >= 0 ? std::to_string(candidates.OneForAll()) : "try";
}

// In rank order, id() and key() patterns have the default priority 0.5, a plain name 0, and * or a
// kind test -0.5. Equal priorities give the later rule first. Rule 15 has priority 0.5 but is
// listed for no node, since b's parent here is r, not a.
TEST(TemplateIndex, CandidatesByModeKindAndName) {
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:template match='a'/>"                      // 0
                                    "<xsl:template match='*'/>"                      // 1
                                    "<xsl:template match='@x'/>"                     // 2
                                    "<xsl:template match='text()'/>"                 // 3
                                    "<xsl:template match='node()'/>"                 // 4
                                    "<xsl:template match='/'/>"                      // 5
                                    "<xsl:template match='a | b | *'/>"              // 6
                                    "<xsl:template match='p:a' xmlns:p='urn:p'/>"    // 7
                                    "<xsl:template match=\"key('k', 'v')\"/>"        // 8
                                    "<xsl:template match='a' mode='m'/>"             // 9
                                    "<xsl:template match='@*'/>"                     // 10
                                    "<xsl:template match='comment()'/>"              // 11
                                    "<xsl:template name='only'/>"                    // 12
                                    "<xsl:template match='processing-instruction()'/>"  // 13
                                    "<xsl:template match=\"id('i')\"/>"              // 14
                                    "<xsl:template match='r//a/b'/>")}});            // 15
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();

  KeltoTest::CTreeFixture trees;
  // Children of r, in order: element a, element b with attribute x, a text node, a comment and a
  // processing instruction.
  Dom::XNode document = trees.Build(u"<r><a/><b x='1'/>text<!--c--><?p d?></r>");
  Dom::CNode* r = document->FirstChild();
  Dom::CNode* a = r->FirstChild();
  Dom::CNode* b = a->NextSibling();
  Dom::CNode* text = b->NextSibling();
  Dom::CNode* comment = text->NextSibling();
  Dom::CNode* pi = comment->NextSibling();
  CExpandedName m(u"", u"m");
  CExpandedName other(u"", u"other");

  struct Case {
    const char* name;
    const CExpandedName* mode;
    const Dom::CNode* node;
    const char* candidates;
  } cases[] = {
      {"element a", nullptr, a, "14 8 7 6 0 6 4 1"},
      {"element b", nullptr, b, "14 8 6 6 4 1"},
      {"element r", nullptr, r, "14 8 6 4 1"},
      {"attribute x", nullptr, b->AttributeAt(0), "8 2 10"},
      {"text", nullptr, text, "8 4 3"},
      {"comment", nullptr, comment, "8 11 4"},
      {"processing instruction", nullptr, pi, "8 13 4"},
      {"document", nullptr, document.Get(), "8 5"},
      {"element a in mode m", &m, a, "9"},
      {"element b in mode m", &m, b, ""},
      {"a mode no rule has", &other, a, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Candidates(module, c.mode, c.node), c.candidates) << c.name;
}

// The run's cache of the modes found last: the indexes of several modules
// asked in turn, in modes of names whose objects come and go, find each
// mode by its name.
TEST(TemplateIndex, ModesFoundByNameWhateverTheirObject) {
  // The principal has rule 0 in mode m and rule 1 in mode n; its import has rule 1 in m, rule 0 in
  // n and rule 2 in o.
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:import href='i.xsl'/>"
                                    "<xsl:template match='a' mode='m'/>"      // 0
                                    "<xsl:template match='*' mode='n'/>")},   // 1
               {"i.xsl", Stylesheet("<xsl:template match='a' mode='n'/>"      // 0
                                    "<xsl:template match='node()' mode='m'/>"  // 1
                                    "<xsl:template match='a' mode='o'/>")}});  // 2
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& principal = result.compiled->GetPlan().GetPrincipal();
  const CModulePlan& imported = *principal.GetImports().at(0);

  KeltoTest::CTreeFixture trees;
  Dom::XNode document = trees.Build(u"<a/>");
  const Dom::CNode* a = document->FirstChild();
  CModeCache modes;
  std::optional<CExpandedName> name;
  std::string found;
  // Each emplace may build the new name where the previous one stood, so a cache keyed on the
  // object rather than the name would answer from the wrong mode. The sequence repeats names to
  // hit the cache both on a change and on a repeat.
  for (const char16_t* localName : {u"m", u"n", u"m", u"o", u"o", u"n"}) {
    // Each name in the same place as the one before.
    name.emplace(u"", localName);
    found += Core::ToUtf8(localName) + ":" + Candidates(principal, &*name, a, &modes) + "/" +
             Candidates(imported, &*name, a, &modes) + " ";
  }
  // The principal has no mode o, so it gives nothing there while the import gives rule 2.
  EXPECT_EQ(found, "m:0/1 n:1/0 m:0/1 o:/2 o:/2 n:1/0 ");
}

// Rules that end in one step and differ in the element above it are found
// by the name of the node's parent, or across "//" of an ancestor; rules
// whose step above is no plain name stay candidates of every node.
TEST(TemplateIndex, CandidatesByTheNameAbove) {
  // All these patterns have more than one step, so all have priority 0.5 and rank purely by later
  // rule first.
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:template match='p/c'/>"                 // 0
                                    "<xsl:template match='q/c'/>"                 // 1
                                    "<xsl:template match='p//c'/>"                // 2
                                    "<xsl:template match='x/p//c'/>"              // 3
                                    "<xsl:template match='*/c'/>"                 // 4
                                    "<xsl:template match='p[1]/c'/>"              // 5
                                    "<xsl:template match='p/text()'/>"            // 6
                                    "<xsl:template match='q/node()'/>"            // 7
                                    "<xsl:template match='p/@a'/>"                // 8
                                    "<xsl:template match='q//@a'/>"               // 9
                                    "<xsl:template match='u:p/c' xmlns:u='urn:u'/>")}});  // 10
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();

  KeltoTest::CTreeFixture trees;
  // p holds c and a text node, q holds m holding a c with attribute a, and a last c sits directly
  // under r.
  Dom::XNode document = trees.Build(u"<r><p a='1'><c/>t</p><q><m><c a='2'/></m></q><c/></r>");
  Dom::CNode* r = document->FirstChild();
  Dom::CNode* p = r->FirstChild();
  Dom::CNode* pc = p->FirstChild();
  Dom::CNode* pText = pc->NextSibling();
  Dom::CNode* q = p->NextSibling();
  Dom::CNode* qmc = q->FirstChild()->FirstChild();
  Dom::CNode* rc = q->NextSibling();

  struct Case {
    const char* name;
    const Dom::CNode* node;
    const char* candidates;
  } cases[] = {
      {"c under p", pc, "10 5 4 3 2 0"},
      {"c under m under q", qmc, "4"},
      {"c under r", rc, "4"},
      {"text under p", pText, "6"},
      {"an attribute of p", p->AttributeAt(0), "8"},
      {"an attribute under q", qmc->AttributeAt(0), "9"},
      {"p itself", p, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Candidates(module, nullptr, c.node), c.candidates) << c.name;
}

// More lists than the value keeps in place: each candidate still comes once,
// in rank order, though an ancestor's name comes twice on the way up.
TEST(TemplateIndex, CandidatesFromManyAncestors) {
  // Builds a0//c to a11//c as twelve rules and a0 through a11 nested, then a3 again around c.
  // expected is built by prepending, giving "11 10 ... 0".
  std::string rules, open, close, expected;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "a" + std::to_string(i);
    rules += "<xsl:template match='" + name + "//c'/>";
    open += "<" + name + ">";
    close = "</" + name + ">" + close;
    expected = std::to_string(i) + (i ? " " : "") + expected;
  }
  CTempFolder folder;
  CCompileResult result = CompileFiles(folder, {{"m.xsl", Stylesheet(rules)}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();
  KeltoTest::CTreeFixture trees;
  Dom::XNode document = trees.Build(Core::FromUtf8(open + "<a3><c/></a3>" + close));
  // Following first children reaches the innermost element, c.
  const Dom::CNode* c = document.Get();
  while (c->FirstChild()) c = c->FirstChild();
  // a3 is an ancestor twice, yet rule 3 still appears once in rank order.
  EXPECT_EQ(Candidates(module, nullptr, c), expected);
  // Twelve candidates leave no single rule for all, so patterns must be tried.
  EXPECT_EQ(Candidacy(module, nullptr, c), "try");
}

// Whether dispatch can skip matching: no rule can match the node, or its
// only candidate matches every node of its kind (and that rule's index).
TEST(TemplateIndex, CandidacyTellsWhereNoPatternNeedsMatching) {
  // Modes separate the cases so that each node's candidacy depends only on the few rules of one
  // mode.
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:template match='row[id=1]'/>"              // 0
                                    "<xsl:template match='text()'/>"                 // 1
                                    "<xsl:template match='comment()[1]'/>"           // 2
                                    "<xsl:template match='node()' mode='all'/>"      // 3
                                    "<xsl:template match='@*' mode='all'/>"          // 4
                                    "<xsl:template match='x/text()' mode='x'/>"      // 5
                                    "<xsl:template match='*' mode='star'/>"          // 6
                                    "<xsl:template match='b' mode='star'/>"          // 7
                                    "<xsl:template match='processing-instruction()' mode='pi'/>")}});  // 8
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();

  KeltoTest::CTreeFixture trees;
  Dom::XNode document = trees.Build(u"<r><row><id>1</id></row><b x='1'/>text<!--c--><?p d?></r>");
  Dom::CNode* r = document->FirstChild();
  Dom::CNode* row = r->FirstChild();
  Dom::CNode* id = row->FirstChild();
  Dom::CNode* b = row->NextSibling();
  Dom::CNode* text = b->NextSibling();
  Dom::CNode* comment = text->NextSibling();
  Dom::CNode* pi = comment->NextSibling();
  CExpandedName all(u"", u"all"), x(u"", u"x"), star(u"", u"star"), piMode(u"", u"pi");

  struct Case {
    const char* name;
    const CExpandedName* mode;
    const Dom::CNode* node;
    const char* candidacy;
  } cases[] = {
      {"a row, which a predicate decides", nullptr, row, "try"},
      {"an element no rule names", nullptr, id, "none"},
      {"the root", nullptr, document.Get(), "none"},
      {"text under text()", nullptr, text, "1"},
      {"a comment under a positional rule", nullptr, comment, "try"},
      {"a processing instruction", nullptr, pi, "none"},
      {"an element under node()", &all, b, "3"},
      {"a comment under node()", &all, comment, "3"},
      {"an attribute under @*", &all, b->AttributeAt(0), "4"},
      {"the root is no child: node() may not match it", &all, document.Get(), "none"},
      {"text under a path whose parent step names another element", &x, text, "none"},
      {"an element * matches alone", &star, r, "6"},
      {"an element a named rule may match too", &star, b, "try"},
      {"a processing instruction under its test", &piMode, pi, "8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Candidacy(module, c.mode, c.node), c.candidacy) << c.name;
}

// A named rule that is the only candidate of its name and takes the name
// whole, without a predicate or a parent step, decides dispatch as a rule
// for a whole kind does: for that name in no namespace only.
TEST(TemplateIndex, CandidacyOfRulesForOneName) {
  // Mode n tests the conditions for one rule per name; mode k puts named rules beside rules for
  // every element or attribute.
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:template match='id|name' mode='n'/>"                   // 0
                                    "<xsl:template match='b[@x]' mode='n'/>"                      // 1
                                    "<xsl:template match='p:c' mode='n' xmlns:p='urn:p'/>"        // 2
                                    "<xsl:template match='d' mode='n'/>"                          // 3
                                    "<xsl:template match='d' mode='n' priority='2'/>"             // 4
                                    "<xsl:template match='r/e' mode='n'/>"                        // 5
                                    "<xsl:template match='@x' mode='n'/>"                         // 6
                                    "<xsl:template match='id' mode='k'/>"                         // 7
                                    "<xsl:template match='*[2]' mode='k'/>"                       // 8
                                    "<xsl:template match='@x' mode='k'/>"                         // 9
                                    "<xsl:template match='@*' mode='k'/>")}});                    // 10
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();

  KeltoTest::CTreeFixture trees;
  // Children of r, in order: id, name, b with x, p:c, d, e, an id in urn:q, and f.
  Dom::XNode document = trees.Build(
      u"<r><id/><name/><b x='1'/><p:c xmlns:p='urn:p'/><d/><e/><id xmlns='urn:q'/><f/></r>");
  std::vector<const Dom::CNode*> nodes;
  for (const Dom::CNode* child = document->FirstChild()->FirstChild(); child; child = child->NextSibling())
    nodes.push_back(child);
  const Dom::CNode *id = nodes[0], *name = nodes[1], *b = nodes[2], *c = nodes[3], *d = nodes[4], *e = nodes[5],
                   *foreignId = nodes[6], *f = nodes[7];
  CExpandedName n(u"", u"n"), k(u"", u"k");

  struct Case {
    const char* name;
    const CExpandedName* mode;
    const Dom::CNode* node;
    const char* candidacy;
  } cases[] = {
      {"a name of a union", &n, id, "0"},
      {"the other name of the union", &n, name, "0"},
      {"a name with a predicate", &n, b, "try"},
      {"a prefixed name", &n, c, "try"},
      {"a name two rules take", &n, d, "try"},
      {"a name under a parent step", &n, e, "try"},
      {"the name in a namespace", &n, foreignId, "try"},
      {"a name no rule takes", &n, f, "none"},
      {"an attribute's name", &n, b->AttributeAt(0), "6"},
      {"a name beside a rule for every element", &k, id, "try"},
      {"an attribute's name beside @*", &k, b->AttributeAt(0), "try"},
  };
  for (const Case& t : cases) EXPECT_EQ(Candidacy(module, t.mode, t.node), t.candidacy) << t.name;
}

// One value answers for the node and then gives its candidates: where it
// answered the rule for all, where the run's key() and id() rules leave
// the answer open, and where it found none.
TEST(TemplateIndex, OneValueAnswersThenGivesItsCandidates) {
  // Each mode holds rules that give one of the kinds of answer: a rule for a whole kind, key() and
  // id() rules beside names, or a single named rule.
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:key name='k' match='*' use='@v'/>"
                                    "<xsl:template match='node()' mode='all'/>"             // 0
                                    "<xsl:template match='a' mode='keys'/>"                 // 1
                                    "<xsl:template match=\"key('k', 'v')\" mode='keys'/>"  // 2
                                    "<xsl:template match='r/a' mode='keys' priority='1'/>"  // 3
                                    "<xsl:template match='a' mode='ids'/>"                  // 4
                                    "<xsl:template match=\"id('i')\" mode='ids'/>"         // 5
                                    "<xsl:template match='@v' mode='ids'/>"                 // 6
                                    "<xsl:template match='a' mode='one'/>")}});             // 7
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();

  KeltoTest::CTreeFixture trees;
  Dom::XNode document = trees.Build(u"<r><a v='v'/><b/></r>");
  Dom::CNode* r = document->FirstChild();
  Dom::CNode* a = r->FirstChild();
  Dom::CNode* b = a->NextSibling();
  CExpandedName all(u"", u"all"), keys(u"", u"keys"), ids(u"", u"ids"), one(u"", u"one");

  struct Case {
    const char* name;
    const CExpandedName* mode;
    const Dom::CNode* node;
    const char* candidacy;
    const char* candidates;
  } cases[] = {
      {"a rule for all", &all, a, "0", "0"},
      {"the root, no child", &all, document.Get(), "none", ""},
      {"a key() rule beside names", &keys, a, "try", "3 2 1"},
      {"a key() rule alone", &keys, b, "try", "2"},
      {"an id() rule beside a name", &ids, a, "try", "5 4"},
      {"an attribute beside an id() rule", &ids, a->AttributeAt(0), "6", "6"},
      {"a name's one rule", &one, a, "7", "7"},
      {"a name no rule has", &one, b, "none", ""},
  };
  for (const Case& c : cases) {
    struct CRun {
      const CTemplateIndex::CList* Keys(const CTemplateIndex::CKeyRules& rules) { return &rules.all; }
      bool Id(Core::String& id) {
        id = u"i";
        return true;
      }
    } run;
    CModeCache modes;
    // The same object answers None and OneForAll and then lists its candidates, so asking first
    // does not use up the list.
    CCandidates candidates(module.GetTemplateIndex(), c.mode, c.node, modes);
    std::string candidacy = candidates.None()                ? "none"
                            : candidates.OneForAll() >= 0 ? std::to_string(candidates.OneForAll())
                                                          : "try";
    std::string text;
    candidates.ForEach(run, [&](const CTemplateIndex::CEntry& entry) {
      text += (text.empty() ? "" : " ") + std::to_string(entry.rule);
      return true;
    });
    EXPECT_EQ(candidacy + " / " + text, std::string(c.candidacy) + " / " + c.candidates) << c.name;
  }
}

} // namespace

// The alternatives that are one key() call are kept by key and by value,
// each value once with the entries that name it in rank order, however many
// alternatives name values of one key.
TEST(TemplateIndex, KeyAlternativesByKeyAndValue) {
  // Builds one union of 20000 key('k', 'v<i>') alternatives as rule 0.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += (i ? " | " : "") + ("key('k', 'v" + std::to_string(i) + "')");
  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:key name='k' match='*' use='@v'/><xsl:key name='j' match='*' use='@v'/>"
                                    "<xsl:template match=\"" + many + "\"/>"                                      // 0
                                    "<xsl:template match=\"key('k', 'v7') | key('j', 'v7')\"/>"                   // 1
                                    "<xsl:template match=\"key('k', 'v19999') | key('k', 'v7')\" priority='1'/>"  // 2
                                    "<xsl:template match=\"key('k', 'w') | key('k', 'v3')\"/>")}});               // 3
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CModulePlan& module = result.compiled->GetPlan().GetPrincipal();

  KeltoTest::CTreeFixture trees;
  Dom::XNode document = trees.Build(u"<r/>");
  // Every key() alternative is a candidate here: the rule of each entry.
  struct CRun {
    std::vector<const CTemplateIndex::CKeyRules*> keys;
    const CTemplateIndex::CList* Keys(const CTemplateIndex::CKeyRules& rules) {
      keys.push_back(&rules);
      return &rules.all;
    }
    // No id() rule exists here, so the run needs no ID.
    bool Id(Core::String&) { return false; }
  } run;
  std::vector<int32_t> ruleOf;
  CModeCache modes;
  CCandidates(module.GetTemplateIndex(), nullptr, document->FirstChild(), modes)
      .ForEach(run, [&](const CTemplateIndex::CEntry& entry) {
        ruleOf.push_back(entry.rule);
        return true;
      });
  // 20000 alternatives in rule 0 plus two in each of rules 1, 2 and 3.
  ASSERT_EQ(ruleOf.size(), 20006u);
  std::string shape;
  // run.keys holds each key's rules in the order Keys was called on them, which here gives k first
  // and then j.
  for (const CTemplateIndex::CKeyRules* key : run.keys) {
    // Alternatives of one rule and priority rank in any order: by value.
    std::map<std::string, std::string> some;
    for (const auto& [value, list] : key->values) {
      if (value != u"v19999" && value != u"v7" && value != u"v3" && value != u"w") continue;
      std::string& rules = some[Core::ToUtf8(value)];
      // "twice" would mark a value listed more than once under one key.
      if (!rules.empty()) rules += "twice";
      // Each entry number is looked up in ruleOf, which holds the rules in the order ForEach
      // visited them.
      for (int32_t e : list) rules += std::to_string(ruleOf[size_t(e)]);
    }
    shape += Core::ToUtf8(key->localName) + ":" + std::to_string(key->values.size());
    for (const auto& [value, rules] : some) shape += " " + value + "=" + rules;
    shape += ";";
  }
  // k has v0 through v19999 plus w, which makes 20001 values. v19999 ranks rule 2 (priority 1)
  // before rule 0, v3 ranks the later rule 3 before rule 0, and v7 gives 2, 1, 0; j holds only v7,
  // from rule 1.
  EXPECT_EQ(shape, "k:20001 v19999=20 v3=30 v7=210 w=3;j:1 v7=1;");
}
