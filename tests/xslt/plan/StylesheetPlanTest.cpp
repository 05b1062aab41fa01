// The plan of a compiled stylesheet: the selects read from the tree wherever
// xsl:for-each and xsl:apply-templates stand, the identity rule in its one
// shape, the namespace nodes of literal result elements and the targets of
// xsl:call-template.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xslt/plan/StylesheetPlan.h"
#include "xslt/stylesheet/Stylesheet.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/support/StylesheetFixture.h"

namespace {

using namespace StylesheetTest;
using namespace XsltPrivate;

// A missed place costs only speed, which no output shows: each place is
// counted here.
TEST(StylesheetPlan, PlansEverySelectReadFromTheTree) {
  // fe and at each select a union of two plain steps; the case counts show each adds one planned
  // select, while the three selects of other add none.
  const std::string fe = "<xsl:for-each select='@b|a'/>";
  const std::string at = "<xsl:apply-templates select='a|b'/>";
  // A predicate, another axis, and a lone step the expression reads from
  // the document's index.
  const std::string other =
      "<xsl:apply-templates select='a[1]|b'/><xsl:for-each select='.//a'/><xsl:apply-templates select='a'/>";
  struct Case {
    const char* where;
    std::string body;
    size_t planned;
  } cases[] = {
      {"template", "<xsl:template match='/'>" + fe + at + other + "</xsl:template>", 2},
      {"nested in for-each", "<xsl:template match='/'><xsl:for-each select='x'>" + at + "</xsl:for-each></xsl:template>", 1},
      {"if, choose", "<xsl:template match='/'><xsl:if test='1'>" + fe + "</xsl:if><xsl:choose><xsl:when test='1'>" +
                         at + "</xsl:when><xsl:otherwise>" + fe + "</xsl:otherwise></xsl:choose></xsl:template>",
       3},
      {"result instructions", "<xsl:template match='/'><r>" + at + "</r><xsl:element name='e'>" + fe +
                                  "</xsl:element><xsl:attribute name='a'>" + fe + "</xsl:attribute><xsl:comment>" + fe +
                                  "</xsl:comment><xsl:processing-instruction name='p'>" + fe +
                                  "</xsl:processing-instruction><xsl:copy>" + at + "</xsl:copy></xsl:template>",
       6},
      {"message, fallback of an unknown element",
       "<xsl:template match='/'><xsl:message>" + fe + "</xsl:message><u:x xmlns:u='urn:u' xsl:extension-element-prefixes='u'>"
       "<xsl:fallback>" + fe + "</xsl:fallback></u:x></xsl:template>",
       2},
      {"variables and parameters", "<xsl:variable name='g'>" + fe + "</xsl:variable><xsl:param name='p'>" + at +
                                       "</xsl:param><xsl:template name='t'><xsl:param name='q'>" + fe +
                                       "</xsl:param><xsl:variable name='v'>" + at + "</xsl:variable></xsl:template>",
       4},
      {"with-param", "<xsl:template match='/'><xsl:call-template name='t'><xsl:with-param name='w'>" + fe +
                         "</xsl:with-param></xsl:call-template><xsl:apply-templates select='x'><xsl:with-param name='w'>" +
                         fe + "</xsl:with-param></xsl:apply-templates></xsl:template><xsl:template name='t'/>",
       2},
      {"attribute set", "<xsl:attribute-set name='s'><xsl:attribute name='a'>" + fe + "</xsl:attribute></xsl:attribute-set>", 1},
  };
  // Each case compiles in its own folder, so counts never carry over. The template case is 2
  // because only fe and at count. In the with-param case the select 'x' on apply-templates is a
  // lone step, so only the two fe count.
  for (const Case& c : cases) {
    CTempFolder folder;
    CCompileResult result = CompileFiles(folder, {{"m.xsl", Stylesheet(c.body)}});
    ASSERT_FALSE(result.failed) << c.where << ": " << Core::ToUtf8(result.message);
    // The count covers global variables, parameters and attribute sets as well as templates, as
    // the last two cases show.
    EXPECT_EQ(result.compiled->GetPlan().GetDirectSelectCount(), c.planned) << c.where;
  }
}

TEST(StylesheetPlan, PlansImportedAndIncludedModules) {
  CTempFolder folder;
  // Every module gets the same rule, whose y|z union counts once, so four modules give 4.
  const std::string rule = "<xsl:template match='x'><xsl:apply-templates select='y|z'/></xsl:template>";
  CCompileResult result = CompileFiles(folder, {{"m.xsl", Stylesheet("<xsl:import href='i.xsl'/><xsl:include href='c.xsl'/>" + rule)},
                                                {"i.xsl", Stylesheet("<xsl:import href='j.xsl'/>" + rule)},
                                                {"j.xsl", Stylesheet(rule)},
                                                {"c.xsl", Stylesheet(rule)}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CStylesheetPlan& plan = result.compiled->GetPlan();
  // One select per module: m, i, j and the included c.
  EXPECT_EQ(plan.GetDirectSelectCount(), 4u);
  const CModulePlan& principal = plan.GetPrincipal();
  // m both imports and includes, yet has one import, so c is planned as part of m rather than as
  // an import.
  ASSERT_EQ(principal.GetImports().size(), 1u);
  // The plan looked up by module is the same object listed under the importing module.
  EXPECT_EQ(&plan.GetModulePlan(principal.GetImports()[0]->GetModule()), principal.GetImports()[0]);
  ASSERT_EQ(principal.GetImports()[0]->GetImports().size(), 1u);
  // j sits at the end of the import chain and imports nothing.
  EXPECT_TRUE(principal.GetImports()[0]->GetImports()[0]->GetImports().empty());
}

// The run reads both from the plan alone: a place the plan misses would stop
// the run, so each place is counted.
TEST(StylesheetPlan, PlansEveryLiteralResultElementAndEveryCall) {
  // lre holds two literal elements, r and s, so every lre adds 2 to the literal count and every
  // call adds 1.
  const std::string lre = "<r><s/></r>";
  const std::string call = "<xsl:call-template name='t'/>";
  const std::string named = "<xsl:template name='t'/>";
  struct Case {
    const char* where;
    std::string body;
    size_t literals, calls;
  } cases[] = {
      {"template", "<xsl:template match='/'>" + lre + call + "</xsl:template>" + named, 2, 1},
      {"control and result instructions",
       "<xsl:template match='/'><xsl:for-each select='x'>" + lre + "</xsl:for-each><xsl:if test='1'>" + call +
           "</xsl:if><xsl:choose><xsl:when test='1'>" + lre + "</xsl:when><xsl:otherwise>" + call +
           "</xsl:otherwise></xsl:choose><xsl:element name='e'>" + lre + "</xsl:element><xsl:copy>" + call +
           "</xsl:copy><xsl:message>" + lre + "</xsl:message></xsl:template>" + named,
       8, 3},
      {"fallback of an unknown element",
       "<xsl:template match='/'><u:x xmlns:u='urn:u' xsl:extension-element-prefixes='u'><xsl:fallback>" + lre + call +
           "</xsl:fallback></u:x></xsl:template>" + named,
       2, 1},
      {"variables, parameters, with-param",
       "<xsl:variable name='g'>" + lre + "</xsl:variable><xsl:param name='p'>" + call +
           "</xsl:param><xsl:template name='t'><xsl:param name='q'>" + lre + "</xsl:param><xsl:variable name='v'>" +
           lre + "</xsl:variable>" + call + "</xsl:template><xsl:template match='/'><xsl:call-template name='t'>"
           "<xsl:with-param name='w'>" + lre + "</xsl:with-param></xsl:call-template></xsl:template>",
       8, 3},
      {"attribute set", "<xsl:attribute-set name='s'><xsl:attribute name='a'>" + lre + call +
                            "</xsl:attribute></xsl:attribute-set>" + named,
       2, 1},
      {"a literal result element's attributes and content",
       "<xsl:template match='/'><r a='{x}' xsl:use-attribute-sets='s'>" + lre + call + "</r></xsl:template>"
       "<xsl:attribute-set name='s'/>" + named,
       3, 1},
  };
  // In the control case lre appears under for-each, when, xsl:element and xsl:message (4 × 2 = 8)
  // and call under if, otherwise and xsl:copy (3). In the last case r itself adds 1 to lre's 2.
  for (const Case& c : cases) {
    CTempFolder folder;
    CCompileResult result = CompileFiles(folder, {{"m.xsl", Stylesheet(c.body)}});
    ASSERT_FALSE(result.failed) << c.where << ": " << Core::ToUtf8(result.message);
    EXPECT_EQ(result.compiled->GetPlan().GetLiteralElementCount(), c.literals) << c.where;
    EXPECT_EQ(result.compiled->GetPlan().GetCallCount(), c.calls) << c.where;
  }
}

// Aliases and named templates are known once every module is read: the plan
// of an imported module sees those of the modules that import it.
TEST(StylesheetPlan, PlansAcrossModulesByImportPrecedence) {
  CTempFolder folder;
  // The imported rule excludes x on a:r and calls t, declared in both modules, and none, declared
  // nowhere; its alias maps a to urn:low while the principal maps a to urn:b.
  const std::string imported =
      "<xsl:template match='/' xmlns:a='urn:a' xmlns:x='urn:x' xmlns:k='urn:k'>"
      "<a:r xsl:exclude-result-prefixes='x'/><xsl:call-template name='t'/><xsl:call-template name='none'/></xsl:template>"
      "<xsl:template name='t'/><xsl:namespace-alias stylesheet-prefix='a' result-prefix='k' xmlns:a='urn:a' "
      "xmlns:k='urn:low'/>";
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:import href='i.xsl'/><xsl:template name='t'/>"
                                    "<xsl:namespace-alias stylesheet-prefix='a' result-prefix='b' xmlns:a='urn:a' "
                                    "xmlns:b='urn:b'/>")},
               {"i.xsl", Stylesheet(imported)}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CStylesheetPlan& plan = result.compiled->GetPlan();
  // Both modules declare template t and an alias for a, but at different import precedence, so
  // neither counts as a duplicate.
  EXPECT_EQ(plan.GetDuplicateTemplateName(), nullptr);
  EXPECT_EQ(plan.GetDuplicateNamespaceAlias(), nullptr);
  CStylesheet& principal = *result.Principal();
  CStylesheet& module = *principal.GetImports()[0];
  const CContentList& content = module.GetTemplates()[0]->GetContent();
  // The content is a:r, the call to t and the call to none.
  ASSERT_EQ(content.GetSize(), 3);
  // The XSLT namespace and the excluded one are left out; urn:a takes the
  // principal module's alias. The output leaves out the xml namespace.
  std::vector<std::string> written;
  // urn:k comes from k's declaration in scope on the element, not from urn:low, which is declared
  // only on the alias element.
  for (const CResultNamespace& item : plan.GetResultNamespaces(static_cast<const CElement&>(*content[0])))
    written.push_back(Core::ToUtf8(item.prefix) + "=" + Core::ToUtf8(item.namespaceUri));
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"a=urn:b", "k=urn:k", "xml=http://www.w3.org/XML/1998/namespace"}));
  // t resolves to the principal's template, whose precedence beats the imported module's own t.
  EXPECT_EQ(plan.GetCalledTemplate(static_cast<const CCallTemplate&>(*content[1])), principal.GetTemplates()[0].Get());
  // A call to a name no module declares has no target.
  EXPECT_EQ(plan.GetCalledTemplate(static_cast<const CCallTemplate&>(*content[2])), nullptr);
}

// Neighbouring elements and calls mostly repeat what the one before them
// needed; those that differ in one part only must not take its answer.
TEST(StylesheetPlan, PlansEachLiteralElementAndCallForItself) {
  CTempFolder folder;
  // Expected per element: a all four; b without x; c all four again, so b's exclusion does not
  // carry over; d without y, its extension prefix; e adds z; f back to four. The calls alternate
  // so that a copied answer would be caught.
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:template match='/' xmlns:x='urn:x' xmlns:y='urn:y' xmlns:p='urn:p' "
                                    "xmlns:q='urn:q'>"
                                    "<a/><b xsl:exclude-result-prefixes='x'/><c/><d xsl:extension-element-prefixes='y'/>"
                                    "<e xmlns:z='urn:z'/><f/>"
                                    "<xsl:call-template name='t'/><xsl:call-template name='t'/>"
                                    "<xsl:call-template name='p:t'/><xsl:call-template name='q:t'/>"
                                    "<xsl:call-template name='u'/><xsl:call-template name='t'/></xsl:template>"
                                    "<xsl:template name='t'/><xsl:template name='p:t' xmlns:p='urn:p'/>"
                                    "<xsl:template name='u'/>")}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CStylesheetPlan& plan = result.compiled->GetPlan();
  const auto& templates = result.Principal()->GetTemplates();
  const CContentList& content = templates[0]->GetContent();
  ASSERT_EQ(content.GetSize(), 12);
  // The xml prefix is dropped, and the rest are sorted and joined with trailing spaces, e.g. "p q
  // x y ".
  auto prefixes = [&](int32_t i) {
    std::vector<std::string> written;
    for (const CResultNamespace& item : plan.GetResultNamespaces(static_cast<const CElement&>(*content[i])))
      if (item.prefix != u"xml") written.push_back(Core::ToUtf8(item.prefix));
    std::sort(written.begin(), written.end());
    std::string joined;
    for (const std::string& prefix : written) joined += prefix + " ";
    return joined;
  };
  const char* expected[] = {"p q x y ", "p q y ", "p q x y ", "p q x ", "p q x y z ", "p q x y "};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(prefixes(i), expected[i]) << "element " << i;
  // templates[1] is t, [2] is p:t and [3] is u; q:t has no target because q binds urn:q, while the
  // declared template binds urn:p.
  CTemplate* called[] = {templates[1].Get(), templates[1].Get(), templates[2].Get(), nullptr, templates[3].Get(),
                         templates[1].Get()};
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(plan.GetCalledTemplate(static_cast<const CCallTemplate&>(*content[6 + i])), called[i]) << "call " << i;
}

TEST(StylesheetPlan, KeepsTheFirstDuplicateOfAModuleForTheRun) {
  CTempFolder folder;
  // Both templates and both aliases share one module and one precedence, so each pair is a
  // duplicate.
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:template name='t'/><xsl:template name='t'/>"
                                    "<xsl:namespace-alias stylesheet-prefix='a' result-prefix='b' xmlns:a='urn:a' xmlns:b='urn:b'/>"
                                    "<xsl:namespace-alias stylesheet-prefix='a' result-prefix='c' xmlns:a='urn:a' xmlns:c='urn:c'/>")}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CStylesheetPlan& plan = result.compiled->GetPlan();
  // Read from the last declaration back, as the run reports it.
  EXPECT_EQ(plan.GetDuplicateTemplateName(), result.Principal()->GetTemplates()[0].Get());
  EXPECT_EQ(plan.GetDuplicateNamespaceAlias(), result.Principal()->GetNamespaceAliases()[0].Get());
}

TEST(StylesheetPlan, KnowsTheIdentityRuleInItsOneShape) {
  // The empty attribute set s is appended so the attribute sets case compiles; the mode attribute
  // is written only when mode is not empty.
  auto rule = [](const std::string& match, const std::string& content, const std::string& mode = "") {
    return "<xsl:template match='" + match + "'" + (mode.empty() ? "" : " mode='" + mode + "'") + ">" + content +
           "</xsl:template><xsl:attribute-set name='s'/>";
  };
  const std::string copy = "<xsl:copy><xsl:apply-templates select='@*|node()'/></xsl:copy>";
  struct Case {
    const char* what;
    std::string body;
    bool identity;
  } cases[] = {
      {"the rule", rule("@*|node()", copy), true},
      {"either way round", rule("node()|@*", "<xsl:copy><xsl:apply-templates select='node()|@*'/></xsl:copy>"), true},
      {"in its own mode", rule("@*|node()", "<xsl:copy><xsl:apply-templates select='@*|node()' mode='m'/></xsl:copy>", "m"), true},
      {"another mode", rule("@*|node()", "<xsl:copy><xsl:apply-templates select='@*|node()' mode='n'/></xsl:copy>", "m"), false},
      {"children only", rule("@*|node()", "<xsl:copy><xsl:apply-templates/></xsl:copy>"), false},
      {"a sort", rule("@*|node()", "<xsl:copy><xsl:apply-templates select='@*|node()'><xsl:sort/></xsl:apply-templates></xsl:copy>"), false},
      {"a parameter", rule("@*|node()", "<xsl:copy><xsl:apply-templates select='@*|node()'><xsl:with-param name='p'/></xsl:apply-templates></xsl:copy>"), false},
      {"attribute sets", rule("@*|node()", "<xsl:copy use-attribute-sets='s'><xsl:apply-templates select='@*|node()'/></xsl:copy>"), false},
      {"more content", rule("@*|node()", copy + "<xsl:text>x</xsl:text>"), false},
      {"nodes only", rule("node()", copy), false},
      {"elements and attributes", rule("@*|*", copy), false},
      {"a predicate", rule("@*|node()[1]", copy), false},
  };
  // Only a match of @* and node() in either order, with content of exactly one xsl:copy holding
  // one apply-templates of the same union in the rule's mode, passes. A sort, with-param,
  // use-attribute-sets, extra content, another match or another mode each rule it out.
  for (const Case& c : cases) {
    CTempFolder folder;
    CCompileResult result = CompileFiles(folder, {{"m.xsl", Stylesheet(c.body)}});
    ASSERT_FALSE(result.failed) << c.what << ": " << Core::ToUtf8(result.message);
    const CStylesheetPlan& plan = result.compiled->GetPlan();
    const CTemplate& only = *result.Principal()->GetTemplates()[0];
    const CIdentityParts* parts = plan.GetIdentityParts(only);
    EXPECT_EQ(parts != nullptr, c.identity) << c.what;
    if (parts) {
      // The select the identity parts hold must be the same object the plan keeps as that
      // apply-templates' direct select.
      EXPECT_EQ(parts->select, plan.GetDirectSelect(*parts->apply)) << c.what;
    }
  }
}

// What a run needs of a key name is decided with the compile: every module's
// declarations of the name, the nodes they can index, and whether asking
// them for values does nothing but answer.
TEST(StylesheetPlan, PlansEachKeyNameOnce) {
  CTempFolder folder;
  // k is declared in both modules, and p:q, read and any once each, which makes four plans for
  // five declarations.
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", Stylesheet("<xsl:import href='i.xsl'/><xsl:key name='k' match='a|@b' use='@v'/>"
                                    "<xsl:key name='p:q' xmlns:p='urn:p' match='c' use='.'/>"
                                    "<xsl:key name='read' match='d' use='concat(., @v)'/>")},
               {"i.xsl", Stylesheet("<xsl:key name='k' match='e/f' use='g'/><xsl:key name='any' match='*' use='.'/>")}});
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CKeyPlans& plans = result.compiled->GetPlan().GetKeyPlans();
  ASSERT_EQ(plans.GetAll().size(), 4u);
  const CKeyPlan* k = plans.Find(u"", u"k");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->GetDeclarations().size(), 2u);
  // a and e/f index elements and @b indexes attributes, so the mask has the element and attribute
  // bits.
  EXPECT_EQ(k->GetNodeTypes(), (1u << Dom::ELEMENT_NODE) | (1u << Dom::ATTRIBUTE_NODE));
  // Only the last step's name counts: a, b and f may be indexed, but e, which is only the parent
  // step, may not.
  EXPECT_TRUE(k->MayHaveName(u"a") && k->MayHaveName(u"b") && k->MayHaveName(u"f"));
  EXPECT_FALSE(k->MayHaveName(u"e"));
  // The inline comment names the reason.
  EXPECT_FALSE(k->IsPlain());  // e/f is two steps
  const CKeyPlan* q = plans.Find(u"urn:p", u"q");
  ASSERT_TRUE(q);
  // p:q matches the single step c and uses '.', so it is plain.
  EXPECT_TRUE(q->IsPlain());
  EXPECT_FALSE(plans.Find(u"", u"q"));
  // read uses a concat call, so it is not plain.
  EXPECT_FALSE(plans.Find(u"", u"read")->IsPlain());
  EXPECT_TRUE(plans.Find(u"", u"any")->MayHaveName(u"whatever"));
  // A name's position is its plan's place among the plans: the run numbers
  // its keys by it.
  for (const char16_t* name : {u"k", u"read", u"any"}) {
    // The position indexes GetAll at the plan Find returns; a name unknown in that namespace, as
    // in the checks below, gives -1.
    int32_t position = plans.FindPosition(u"", name);
    ASSERT_GE(position, 0);
    EXPECT_EQ(&plans.GetAll()[size_t(position)], plans.Find(u"", name));
  }
  EXPECT_EQ(&plans.GetAll()[size_t(plans.FindPosition(u"urn:p", u"q"))], q);
  EXPECT_EQ(plans.FindPosition(u"", u"q"), -1);
  EXPECT_EQ(plans.FindPosition(u"urn:p", u"k"), -1);
}

} // namespace
