// The rule dispatch chooses for each node, in each mode, is the rule that
// matching every rule of every module in template order chooses: the same
// rule, and the same reports of rules that match alike. Each case runs a
// stylesheet that applies templates to every node of the document in every
// mode its rules name; before each, an extension function holds the choice
// of each module (as dispatch and apply-imports make it) for that node to
// the scan of its rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "xslt/base/ExtensionPackage.h"
#include "xslt/base/ExtensionHandler.h"
#include "xslt/plan/StylesheetPlan.h"
#include "xslt/processor/Processor.h"
#include "xslt/run/context/Context.h"
#include "xslt/run/context/PrivateExtensionContext.h"
#include "xslt/run/context/RunMatchContext.h"
#include "xslt/run/context/TopLevelContext.h"
#include "xslt/run/dispatch/Dispatch.h"
#include "xslt/run/instructions/TemplateExecute.h"
#include "xslt/run/output/StringOutputHandler.h"
#include "xslt/stylesheet/ExpandedName.h"
#include "xslt/support/StylesheetFixture.h"

namespace {

using namespace StylesheetTest;

// One xsl:template of a case; ModuleText turns match, priority and mode into the template's
// attributes, leaving out priority and mode when they are empty.
struct CRule {
  std::string match;
  std::string priority;  // empty: the default priority
  std::string mode;      // empty: the default mode
  std::string body;      // empty: writes the rule's name
};

// One stylesheet module of a case, written to the file m<k>.xsl where k is its index among the
// case's modules; its imports are such indices and become xsl:import elements in list order,
// before the declarations.
struct CModule {
  std::vector<CRule> rules;
  std::vector<int> imports;  // modules this one imports, in order
  std::string declarations;  // other top-level elements (keys)
};

// The name labels every failure message and selects the case's expected output in the table of
// written results.
struct CCase {
  std::string name;
  std::string document;
  std::vector<CModule> modules;  // the first is the principal module
};

// What one run of a case gives: events is the result text, preceded by "threw <message> " when
// processing throws; reports lists each report left after the run as "code@node:line ".
struct CRunResult {
  std::string events;
  std::string reports;
  // Where the index and the scan differ: "node mode module: index / scan".
  std::string differences;
  // One per module per call of check(); the test requires more than zero so a case whose walk
  // never reaches check() cannot pass with no differences.
  int checks = 0;
};

// Declared on every module, so rule patterns and mode names may use the prefixes q and p; the
// check function maps these same two prefixes to these URIs.
const char* kNamespaces = " xmlns:q='urn:q' xmlns:p='urn:p'";
// Bound to the prefix t in every module; the package answers only for this namespace.
const char16_t* kCheckUri = u"urn:kelto-test:rule-choice";

using XsltPrivate::CContext;
using XsltPrivate::CModulePlan;
using XsltPrivate::CTemplate;

// The best rule of the module by matching each of its rules in template
// order: the highest priority, the later of two with the same (ambiguous);
// then of its imports, from the last to the first.
const CTemplate* Scan(const CModulePlan& module, CContext& context, const XsltPrivate::CExpandedName* mode,
                      bool& ambiguous) {
  const CTemplate* chosen = nullptr;
  // Read only once a rule is chosen, so a first matching rule with a negative priority is still
  // taken.
  double best = 0;
  {
    // Lives only through this module's own rules and ends before the imports are scanned, each of
    // which makes its own match context.
    XsltPrivate::CRunMatchContext matchContext(context);
    const auto& templates = module.GetModule().GetTemplates();
    for (int32_t i = 0; i < templates.GetSize(); ++i) {
      const CTemplate* rule = templates[i].Get();
      double priority = 0;
      // Fills in the rule's priority; rules of another mode or whose pattern does not match the
      // current node are skipped.
      if (!XsltPrivate::MatchTemplate(*rule, matchContext, mode, priority)) continue;
      // A strictly higher priority replaces the rule and clears any earlier tie; for rules at 0, 0
      // and 0.5 the second sets ambiguous and the third clears it.
      if (!chosen || priority > best) {
        chosen = rule;
        best = priority;
        ambiguous = false;
      } else if (priority == best) {
        chosen = rule;
        ambiguous = true;
      }
    }
  }
  // Any matching rule of this module outranks every rule of its imports, whatever their
  // priorities, so imports are scanned only when none matched here.
  if (chosen) return chosen;
  const auto& imports = module.GetImports();
  // From the last import to the first; each recursion scans an import and then its own imports,
  // and ambiguous is left as the first module with a match set it.
  for (size_t i = imports.size(); i-- > 0;)
    if (const CTemplate* rule = Scan(*imports[i], context, mode, ambiguous)) return rule;
  // No rule in the module or anything it imports: NameOf writes this as "built-in".
  return nullptr;
}

// check(mode): for every module, the rule dispatch chooses for the current
// node in the mode ("" the default mode) against the scan's; writes nothing.
class CCheckFunction : public Xslt::CExtensionFunction {
public:
  // Keeps references to the run's result and implementation; RunCase keeps both alive for the
  // whole run.
  CCheckFunction(CRunResult& result, CTestImplementation& implementation)
      : m_result(result), m_implementation(implementation) {}

  Core::XInterface<Xpath::CValue> Evaluate(Xslt::CExtensionContext* extension, Xpath::CContext*,
                                           const Xpath::CArgumentList& arguments) override {
    // The extension context handed to extension functions is taken to be the private one, from
    // which the run's own context is reached.
    CContext& context = *static_cast<XsltPrivate::CPrivateExtensionContext*>(extension)->GetContext();
    const std::string modeName = Core::ToUtf8(arguments.at(0)->GetString());
    // Mode names are "" (the default mode), a local name, or prefix:local; for "q:m" colon is 1,
    // the URI is urn:q and the local name "m", while any other prefix gives urn:p.
    const size_t colon = modeName.find(':');
    XsltPrivate::CExpandedName modeValue(colon == std::string::npos ? u"" : modeName[0] == 'q' ? u"urn:q" : u"urn:p",
                                         Core::FromUtf8(modeName.substr(colon == std::string::npos ? 0 : colon + 1)));
    // An empty name passes no mode, which is how the default mode is asked for.
    const XsltPrivate::CExpandedName* mode = modeName.empty() ? nullptr : &modeValue;
    const XsltPrivate::CStylesheetPlan& plan = context.GetTopLevelContext()->GetPlan();
    // Names are built on the first call, when the plan exists, by walking the module tree from the
    // principal module, index 0.
    if (m_names.empty()) Name(plan.GetStylesheet(), 0);
    Dom::XNode node = context.GetCurrentNode();
    auto& reports = m_implementation.errors->reports;
    // Modules in the order Name reached them: each module, then its imports in order, depth first.
    for (const auto& [module, k] : m_modules) {
      const CModulePlan& modulePlan = plan.GetModulePlan(*module);
      // Choose may add reports; the count before lets just those be found and dropped.
      const size_t before = reports.size();
      XsltPrivate::CDecision decision(modulePlan, mode, node.Get(), context.GetTopLevelContext()->GetModeCache());
      // The dispatch path under test: a decision for this module, mode and node, then the index's
      // choice.
      XsltPrivate::CChoice choice = XsltPrivate::Choose(modulePlan, context, mode, decision);
      bool indexAmbiguous = false;
      // The index counts as ambiguous when any report it added is the multiple-matching-rules one.
      for (size_t r = before; r < reports.size(); ++r)
        indexAmbiguous |= reports[r].code == Xslt::CXsltException::MultipleMatchingTemplateRules;
      // Dropping the reports keeps the run's list to those of the real apply-templates, which
      // RunRulesOfEqualRank counts.
      reports.resize(before);
      bool scanAmbiguous = false;
      // The reference choice for the same node, mode and module.
      const CTemplate* scanned = Scan(modulePlan, context, mode, scanAmbiguous);
      ++m_result.checks;
      // The ambiguity label is part of both strings, so a rule chosen alike but reported
      // differently still shows as a difference.
      const std::string index = NameOf(choice.rule) + (indexAmbiguous ? " (23)" : "");
      const std::string scan = NameOf(scanned) + (scanAmbiguous ? " (23)" : "");
      // One line per disagreement: node name, quoted mode, module index, then the index's and the
      // scan's choice.
      if (index != scan)
        m_result.differences += Core::ToUtf8(node->NodeNameView()) + " '" + modeName + "' m" + std::to_string(k) +
                                ": " + index + " / " + scan + "\n";
    }
    // An empty string, so the xsl:value-of around the call writes nothing to the result.
    return Core::XInterface<Xpath::CValue>(new Xpath::CStringValue(u""));
  }

  // Module k of a case imports the modules its list names, in order.
  std::vector<std::vector<int>> imports;

private:
  // k is the module's index in the case; its i-th compiled import is mapped back to the case index
  // through the imports lists, so the compiled imports must keep the order of the list.
  void Name(const XsltPrivate::CStylesheet& module, int k) {
    m_modules.emplace_back(&module, k);
    const auto& templates = module.GetTemplates();
    // The principal module's first rule walks the document.
    for (int32_t j = 0; j < templates.GetSize(); ++j)
      m_names[templates[j].Get()] =
          k == 0 && j == 0 ? "walk" : "R" + std::to_string(k) + "." + std::to_string(j - (k == 0));
    const auto& imported = module.GetImports();
    for (int32_t i = 0; i < imported.GetSize(); ++i) Name(*imported[i], imports[size_t(k)][size_t(i)]);
  }
  // at() throws for a rule that Name never reached.
  std::string NameOf(const CTemplate* rule) const { return rule ? m_names.at(rule) : "built-in"; }

  CRunResult& m_result;
  CTestImplementation& m_implementation;
  std::map<const CTemplate*, std::string> m_names;
  std::vector<std::pair<const XsltPrivate::CStylesheet*, int>> m_modules;
};

// Exposes a single function, check, in kCheckUri and no extension elements.
class CCheckPackage : public Xslt::CExtensionPackage {
public:
  explicit CCheckPackage(CCheckFunction* check) : m_check(check) {}
  Core::String GetNamespaceUri() override { return kCheckUri; }
  Core::XInterface<Xslt::CExtensionPackageContext> CreateContext() override { return {}; }
  bool IsElementAvailable(Core::StringView) override { return false; }
  Core::XInterface<Xslt::CExtensionElement> CreateInstruction(Xslt::CExtensionStaticContext*) override { return {}; }
  bool IsFunctionAvailable(Core::StringView localName) override { return localName == u"check"; }
  Core::XInterface<Xslt::CExtensionFunction> GetFunction(Core::StringView localName) override {
    // Hands out the same function object each time; the package does not own it, and RunCase keeps
    // it alive longer than the processor.
    return localName == u"check" ? Core::XInterface<Xslt::CExtensionFunction>(m_check) : nullptr;
  }

private:
  CCheckFunction* m_check;
};

// Builds the text of module k; only the principal module gets the walking rule, and it needs the
// full set of modes.
std::string ModuleText(const CCase& c, size_t k, const std::set<std::string>& modes) {
  const CModule& module = c.modules[k];
  std::string text = "<xsl:stylesheet version='1.0' " + std::string(kXsl) + kNamespaces +
                     " xmlns:t='" + Core::ToUtf8(kCheckUri) + "' extension-element-prefixes='t'>";
  // Relative hrefs, resolved beside m0.xsl in the same folder.
  for (int imported : module.imports) text += "<xsl:import href='m" + std::to_string(imported) + ".xsl'/>";
  text += module.declarations;
  if (k == 0) {
    // Every node in every mode; the root in the default mode is this rule's.
    text += "<xsl:template match='/' priority='1000000'>";
    for (const std::string& mode : modes) {
      // In an element of its own, where a rule may copy an attribute.
      text += "<xsl:for-each select='//node()|//@*" + std::string(mode.empty() ? "" : "|/") + "'><n>";
      // Checked before the node is applied, while the for-each's node is the current node.
      text += "<xsl:value-of select=\"t:check('" + mode + "')\"/>";
      text += "<xsl:apply-templates select='.'" + (mode.empty() ? std::string() : " mode='" + mode + "'") + "/>";
      // Ends each node's output with "<", its name and "|"; for an element a nothing a rule writes
      // is followed by "<a|", and text nodes show as "<|".
      text += "&lt;<xsl:value-of select='name()'/>|</n></xsl:for-each>\n";
    }
    text += "</xsl:template>";
  }
  for (size_t j = 0; j < module.rules.size(); ++j) {
    const CRule& rule = module.rules[j];
    text += "<xsl:template match=\"" + rule.match + "\"";
    if (!rule.priority.empty()) text += " priority='" + rule.priority + "'";
    if (!rule.mode.empty()) text += " mode='" + rule.mode + "'";
    text += ">";
    // A rule with no body writes its own name and a space, R<k>.<j>, the same name Name gives it.
    text += rule.body.empty() ? "<xsl:text>R" + std::to_string(k) + "." + std::to_string(j) + " </xsl:text>"
                              : rule.body;
    text += "</xsl:template>";
  }
  return text + "</xsl:stylesheet>";
}

// The default mode is always walked; the mode of every rule is added, and the set drops
// duplicates, including the empty ones.
CRunResult RunCase(const CCase& c) {
  std::set<std::string> modes{""};
  for (const CModule& module : c.modules)
    for (const CRule& rule : module.rules) modes.insert(rule.mode);
  CTempFolder folder;
  Core::String input = folder.Write("in.xml", c.document);
  // Every module is written before processing starts, so every import resolves.
  for (size_t k = 0; k < c.modules.size(); ++k) folder.Write("m" + std::to_string(k) + ".xsl", ModuleText(c, k, modes));
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  CRunResult result;
  // Takes references to result and implementation, both locals that outlive the processing below.
  Core::XInterface<CCheckFunction> check(new CCheckFunction(result, *implementation));
  // The imports lists, in module order, let Name map compiled imports back to case indices.
  for (const CModule& module : c.modules) check->imports.push_back(module.imports);
  Core::XInterface<CCheckPackage> package(new CCheckPackage(check.Get()));
  // Registered before the processor is made and run, so t:check resolves when the stylesheet is
  // compiled.
  implementation->GetExtensionHandler()->AddPackage(package.Get());
  auto log = Core::Make<XsltPrivate::CStringOutputHandler>();
  Core::XInterface<Xslt::CProcessor> processor(new Xslt::CProcessor(implementation.Get()));
  processor->SetSourceUri(input);
  processor->SetStylesheetUri(folder.Url("m0.xsl"));
  processor->SetResultOutputHandler(log.Get());
  try {
    processor->Process();
  } catch (const Core::IException& error) {
    // A throw is recorded first; output written before it is appended after, so the test can still
    // look for "threw".
    result.events = "threw " + Core::ToUtf8(error.GetMessage()) + " ";
  }
  result.events += Core::ToUtf8(log->GetText());
  // Reports that are left are only those of the walk itself, since check() drops its own.
  for (const CReport& report : implementation->errors->reports)
    result.reports += std::to_string(report.code) + "@" + Core::ToUtf8(report.nodeName) + ":" +
                      std::to_string(report.line) + " ";
  return result;
}

// Rules of one module, each {match, priority, mode}.
CModule Rules(std::vector<CRule> rules, std::vector<int> imports = {}, std::string declarations = "") {
  // Imports and declarations default to none, for single-module cases.
  return CModule{std::move(rules), std::move(imports), std::move(declarations)};
}

// The DTD makes the id attributes of a and b IDs, so id() can find them; the document mixes a
// namespaced element and attribute, comments, processing instructions, text and the nested p0/p1
// shapes the path rules tell apart.
const char* kDocument =
    "<!DOCTYPE r [<!ATTLIST a id ID #IMPLIED> <!ATTLIST b id ID #IMPLIED>]>"
    "<r xmlns:q='urn:q'><a id='i1' k='1'>t1<b k='2'/><!--c1--><?x d?><?y e?></a>"
    "<b id='i2'><a><c k='2'/></a>t2</b><q:a k='3' q:k='4'/><c><b/><b k='1'/><b/>t3</c>"
    "<p0><c/><d/></p0><p1><m><c/></m><d>t4</d></p1><p2>t5<e a='1'/><!--c2--><?pi x?></p2>"
    "<p1><p0><c a='2'/></p0></p1></r>";

std::vector<CCase> Cases() {
  std::vector<CCase> cases;
  // Name tests, wildcards and kind tests of differing default priorities, several matching the
  // same node.
  cases.push_back({"names, wildcards and kinds", kDocument,
                   {Rules({{"a", "", "", ""},
                           {"*", "", "", ""},
                           {"b", "", "", ""},
                           {"q:a", "", "", ""},
                           {"q:*", "", "", ""},
                           {"node()", "", "", ""},
                           {"text()", "", "", ""},
                           {"comment()", "", "", ""},
                           {"processing-instruction('x')", "", "", ""},
                           {"processing-instruction()", "", "", ""}})}});
  cases.push_back({"attributes", kDocument,
                   {Rules({{"@k", "", "", ""},
                           {"@*", "", "", ""},
                           {"a/@k", "", "", ""},
                           {"@q:k", "", "", ""},
                           {"c/@*", "", "", ""},
                           {"p0/c/@a", "", "", ""},
                           {"@a", "", "", ""},
                           {"node()", "", "", ""}})}});
  cases.push_back({"paths", kDocument,
                   {Rules({{"r/a", "", "", ""},
                           {"a/b", "", "", ""},
                           {"r//b", "", "", ""},
                           {"//b", "", "", ""},
                           {"/r", "", "", ""},
                           {"/r/a/b", "", "", ""},
                           {"a//c", "", "", ""},
                           {"b/a/c", "", "", ""},
                           {"r/*/b", "", "", ""},
                           {"*/b", "", "", ""},
                           {"a/text()", "", "", ""},
                           {"a//text()", "", "", ""},
                           {"b//node()", "", "", ""},
                           {"a/comment()", "", "", ""},
                           {"c/b", "", "", ""},
                           {"q:a/@k", "", "", ""},
                           {"r/q:*", "", "", ""},
                           {"a/processing-instruction('y')", "", "", ""}})}});
  cases.push_back({"predicates and positions", kDocument,
                   {Rules({{"b[1]", "", "", ""},
                           {"c/b[2]", "", "", ""},
                           {"b[last()]", "", "", ""},
                           {"c/b[position() > 1]", "", "", ""},
                           {"*[@k]", "", "", ""},
                           {"a[@k = '1']", "", "", ""},
                           {"b[@id]", "", "", ""},
                           {"a[c]", "", "", ""},
                           {"text()[1]", "", "", ""},
                           {"node()[2]", "", "", ""},
                           {"r/*[3]", "", "", ""},
                           {"p1[p0]//c", "", "", ""},
                           {"c[../b]", "", "", ""}})}});
  cases.push_back({"unions", kDocument,
                   {Rules({{"a | b", "", "", ""},
                           {"a | @k", "", "", ""},
                           {"b | c/b", "", "", ""},
                           {"node() | @*", "", "", ""},
                           {"text() | comment()", "", "", ""},
                           {"c | p0/c | p1//c", "", "", ""},
                           {"d | *", "", "", ""}})}});
  // Both keys named k add to the one key, so key('k', '2') finds elements whose k is 2 and
  // key('k', 'c') would find c elements; ka indexes attributes by their value.
  cases.push_back({"id and key", kDocument,
                   {Rules({{"id('i1')", "", "", ""},
                           {"id('i1 i2')", "", "", ""},
                           {"id('i2')/a", "", "", ""},
                           {"id('i2')//c", "", "", ""},
                           {"key('k', '1')", "", "", ""},
                           {"key('k', '2')//c", "", "", ""},
                           {"key('k', '3')", "", "", ""},
                           {"key('ka', '2')", "", "", ""},
                           {"key('k', '2')", "", "", ""},
                           {"key('k', '2')", "", "m", ""},
                           {"b", "", "m", ""},
                           {"key('ka', '4') | key('ka', '2')", "", "m", ""},
                           {"c", "", "", ""}},
                          {},
                          "<xsl:key name='k' match='*' use='@k'/><xsl:key name='ka' match='@*' use='.'/>"
                          "<xsl:key name='k' match='c' use='name()'/>")}});
  // The root is applied only in modes m, n and o, where the walk adds it, so these rules test root
  // patterns against the built-in rule.
  cases.push_back({"the root", kDocument,
                   {Rules({{"/", "", "m", ""},
                           {"node()", "", "m", ""},
                           {"/ | r", "", "n", ""},
                           {"*", "", "n", ""},
                           {"//r", "", "o", ""},
                           {"/", "-1", "o", ""}})}});
  // "-0.5" and "-0.50", and "1.0" and "1", parse to equal priorities and so tie.
  cases.push_back({"priorities", kDocument,
                   {Rules({{"a", "2", "", ""},
                           {"*", "2", "", ""},
                           {"b", "-1", "", ""},
                           {"node()", "-0.9", "", ""},
                           {"c/b", "-1", "", ""},
                           {"text()", "0.5", "", ""},
                           {"p0/c", "-0.5", "", ""},
                           {"c", "-0.5", "", ""},
                           {"c", "-0.50", "", ""},
                           {"@*", "1.0", "", ""},
                           {"@k", "1", "", ""},
                           {"d", "0.25", "", ""},
                           {"p1/d", "0.125", "", ""}})}});
  cases.push_back({"conflicting rules", kDocument,
                   {Rules({{"a", "", "", ""},
                           {"a", "", "", ""},
                           {"b", "", "", ""},
                           {"*/b", "", "", ""},
                           {"b[@k]", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "1", "", ""},
                           {"text()", "", "", ""},
                           {"node()", "", "", ""},
                           {"p0/c | d", "", "", ""},
                           {"p1//c", "", "", ""},
                           {"@k", "", "", ""},
                           {"@*", "0", "", ""}})}});
  // Module 0 imports 1 and 2, and 1 imports 3: the scan order is 0, 2, 1, 3, so a in module 0 at
  // priority -1 still beats a in module 1 at 10.
  cases.push_back({"imports", kDocument,
                   {Rules({{"a", "-1", "", ""}, {"p0/c", "", "", ""}}, {1, 2}),
                    Rules({{"a", "10", "", ""},
                           {"b", "", "", ""},
                           {"c", "", "", ""},
                           {"c", "", "", ""},
                           {"text()", "", "", ""},
                           {"@*", "", "", ""}},
                          {3}),
                    Rules({{"b", "-5", "", ""}, {"d", "", "", ""}, {"p1//c", "", "", ""}}),
                    Rules({{"*", "", "", ""},
                           {"c", "", "", ""},
                           {"p1/d", "", "", ""},
                           {"comment()", "", "", ""},
                           {"q:a", "", "", ""}})}});
  // Bodies chain through apply-imports, so the output shows each module's choice in turn, such as
  // A0A1A2 for an a element.
  cases.push_back({"apply-imports", kDocument,
                   {Rules({{"a", "", "", "A0<xsl:apply-imports/>"},
                           {"b", "", "", "B0<xsl:apply-imports/>"},
                           {"c", "", "m", "C0<xsl:apply-imports/>"}},
                          {1}),
                    Rules({{"a", "", "", "A1<xsl:apply-imports/>"},
                           {"*", "", "m", "S1"},
                           {"b", "", "", "B1"},
                           {"b", "", "", "B1'"}},
                          {2}),
                    Rules({{"a", "", "", "A2"}, {"c", "", "m", "C2"}})}});
  // Mode names with the prefixes q and p are distinct from the unprefixed m.
  cases.push_back({"modes", kDocument,
                   {Rules({{"a", "", "m", ""},
                           {"a", "", "n", ""},
                           {"*", "", "m", ""},
                           {"b", "", "", ""},
                           {"node()", "", "n", ""},
                           {"q:a", "", "q:m", ""},
                           {"*", "", "p:m", ""},
                           {"c", "", "m", ""},
                           {"c", "", "m", ""}},
                          {1}),
                    Rules({{"b", "", "m", ""}, {"text()", "", "m", ""}, {"c", "", "o", ""}})}});
  {
    // Many rules ending in one step, told apart by the step above it.
    std::vector<CRule> rules;
    std::string document = "<r>";
    // Twelve parents p0 to p11, each with seven rules over its children, so many rules share their
    // last step.
    for (int i = 0; i < 12; ++i) {
      std::string p = "p" + std::to_string(i);
      rules.push_back({p + "/c", "", "", ""});
      rules.push_back({p + "//c", "", "a", ""});
      rules.push_back({p + "/node()", "", "n", ""});
      rules.push_back({p + "/text()", "", "t", ""});
      rules.push_back({p + "/@a", "", "t", ""});
      rules.push_back({p + "/*", "", "s", ""});
      rules.push_back({"q:" + p + "/c", "", "s", ""});
      // For i = 0 this adds <p0 a='1'> holding c, text, d, a comment, a processing instruction and
      // an m that nests another p0.
      document += "<" + p + " a='1'><c a='2'/>x<d/><!--y--><?z w?><m><c/><" + p + "><c/></" + p + "></m></" + p + ">";
    }
    rules.push_back({"p3/c", "", "", ""});
    rules.push_back({"c", "0.5", "", ""});
    rules.push_back({"p5/c[1]", "", "", ""});
    rules.push_back({"m//c", "", "a", ""});
    rules.push_back({"p7/c | p8/c", "", "a", ""});
    rules.push_back({"node()", "", "t", ""});
    rules.push_back({"p2//m/c", "", "a", ""});
    // q:p4 and a p4 in the default namespace urn:q have the same expanded name, so q:p4/c matches
    // the c in both and p4/c neither.
    document += "<q:p4 xmlns:q='urn:q'><c/></q:p4><p4 xmlns='urn:q'><c/></p4><m><c/></m></r>";
    cases.push_back({"rules that share their last step", document, {Rules(rules)}});
  }
  {
    // The identity rule beside rules of other names.
    CCase c{"the identity rule", kDocument,
            {Rules({{"@*|node()", "", "", "<xsl:copy><xsl:apply-templates select='@*|node()'/></xsl:copy>"},
                    {"b", "", "", ""},
                    {"@k", "", "", "<xsl:attribute name='k'>K</xsl:attribute>"},
                    {"c/b", "1", "", ""}})}};
    // The identity rule matches every node, so the other rules must beat it on priority to be
    // chosen.
    cases.push_back(c);
  }
  return cases;
}

// For every case the index and the scan must agree on every node in every mode; the table holds
// the expected output only where rule bodies do more than write their names.
TEST(RuleChoice, TheIndexChoosesAsMatchingEveryRuleInOrder) {
  // What the cases whose rules do more than write their names write.
  const std::map<std::string, std::string> written = {
      {"apply-imports",
       "A0A1A2B0B1'B0B1'B0B1'B0B1't3t4t5<r|A0A1A2<a|i1<id|1<k|t1<|B0B1'<b|2<k|<|<x|<y|B0B1'<b|i2<id|A0A1A2<a|<c|2<k|"
       "t2<|<q:a|3<k|4<q:k|B0B1'B0B1'B0B1't3<c|B0B1'<b|B0B1'<b|1<k|B0B1'<b|t3<|<p0|<c|<d|t4<p1|<m|<c|t4<d|t4<|t5<p2|"
       "t5<|<e|1<a|<|<pi|<p1|<p0|<c|2<a|"
       "S1<|S1<r|S1<a|i1<id|1<k|t1<|S1<b|2<k|<|<x|<y|S1<b|i2<id|S1<a|C0S1<c|2<k|t2<|S1<q:a|3<k|4<q:k|C0S1<c|S1<b|S1<b|"
       "1<k|S1<b|t3<|S1<p0|C0S1<c|S1<d|S1<p1|S1<m|C0S1<c|S1<d|t4<|S1<p2|t5<|S1<e|1<a|<|<pi|S1<p1|S1<p0|C0S1<c|2<a|"},
      {"the identity rule",
       "t1R0.1 R0.1 R0.3 R0.3 R0.3 t3t4t5<r|t1R0.1 <a|<id|<k|t1<|R0.1 <b|<k|<|<x|<y|R0.1 <b|<id|<a|<c|<k|t2<|<q:a|<k|"
       "<q:k|R0.3 R0.3 R0.3 t3<c|R0.3 <b|R0.3 <b|<k|R0.3 <b|t3<|<p0|<c|<d|t4<p1|<m|<c|t4<d|t4<|t5<p2|t5<|<e|<a|<|<pi|"
       "<p1|<p0|<c|<a|"},
  };
  // Each case compiles and runs its own stylesheet, so a failure names the case.
  for (const CCase& c : Cases()) {
    CRunResult result = RunCase(c);
    EXPECT_EQ(result.events.find("threw"), std::string::npos) << c.name << ": " << result.events;
    EXPECT_GT(result.checks, 0) << c.name;
    EXPECT_EQ(result.differences, "") << c.name;
    auto expected = written.find(c.name);
    if (expected != written.end()) {
      EXPECT_EQ(result.events, expected->second) << c.name;
    }
  }
}

// The conflicts the table relies on are reported at all.
TEST(RuleChoice, RulesOfEqualRankAreReported) {
  CCase c{"conflict", "<r><a/><b/></r>",
          {Rules({{"a", "", "", ""}, {"a", "", "", ""}, {"b", "", "", ""}, {"*/b", "-0.5", "", ""}, {"r", "", "", ""}})}};
  CRunResult result = RunCase(c);
  EXPECT_EQ(result.differences, "");
  EXPECT_NE(result.events.find("|R0.1 <a|"), std::string::npos) << result.events;
  EXPECT_NE(result.events.find("|R0.2 <b|"), std::string::npos) << result.events;
  // The first and last "23@" are at the same place, so there is at most one; the next check
  // requires at least one.
  EXPECT_EQ(result.reports.find("23@"), result.reports.rfind("23@")) << result.reports;
  EXPECT_NE(result.reports.find("23@"), std::string::npos) << result.reports;
}

// A rule of many key() alternatives: each value finds its rule.
TEST(RuleChoice, ARuleOfManyKeyAlternatives) {
  std::string many;
  // A union of 20000 key() alternatives, one per value v0 to v19999.
  for (int i = 0; i < 20000; ++i) many += (i ? " | " : "") + ("key('k', 'v" + std::to_string(i) + "')");
  // The e with v='x' matches no rule and gets the built-in rule; v7 and v19999 also match the
  // second rule, whose priority of 1 is higher than the first rule's default; the w attribute
  // matches only key ka.
  CCase c{"many key() alternatives", "<r><e v='v1'/><e v='v7'/><e v='x'/><e v='v19999'/><e v='v3' w='v3'/></r>",
          {Rules({{many, "", "", ""},
                  {"key('k', 'v7') | key('k', 'v19999')", "1", "", ""},
                  {"key('ka', 'v3')", "", "", ""}},
                 {}, "<xsl:key name='k' match='e' use='@v'/><xsl:key name='ka' match='@w' use='.'/>")}};
  CRunResult result = RunCase(c);
  EXPECT_EQ(result.differences, "");
  EXPECT_EQ(result.reports, "");
  // The opening names come from applying templates to r: no rule matches it, so the built-in rule
  // applies the five e elements in turn, giving R0.0, R0.1, nothing, R0.1, R0.0, then "<r|".
  EXPECT_EQ(result.events,
            "R0.0 R0.1 R0.1 R0.0 <r|R0.0 <e|v1<v|R0.1 <e|v7<v|<e|x<v|R0.1 <e|v19999<v|R0.0 <e|v3<v|R0.2 <w|");
}

} // namespace
