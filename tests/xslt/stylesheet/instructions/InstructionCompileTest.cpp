// Content compilation and the compile side of every instruction: what a
// template body compiles to, and the static errors of each instruction at
// the node they concern.
#include <gtest/gtest.h>

#include "core/StringHelpers.h"
#include "xml/tree/DocumentFactory.h"
#include "xslt/stylesheet/InstructionFactory.h"
#include "xslt/stylesheet/Template.h"
#include "xslt/stylesheet/StaticContext.h"
#include "xslt/stylesheet/instructions/ControlInstructions.h"
#include "xslt/stylesheet/instructions/CopyInstructions.h"
#include "xslt/stylesheet/instructions/Number.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"
#include "xslt/stylesheet/instructions/TemplateInvocation.h"
#include "xslt/support/StylesheetFixture.h"
#include "xslt/base/DocumentFactory.h"

namespace {

using namespace StylesheetTest;
using namespace XsltPrivate;

// Declared ahead because Describe for an instruction and Describe for a content list call each
// other to render nested content.
std::string Describe(const CContentList& content);

// The dynamic_cast yields null when the instruction is not a T, so each `if` in Describe tests for
// exactly one instruction class and falls through to the next otherwise.
template <class T>
const T* As(const CInstruction* instruction) {
  return dynamic_cast<const T*>(instruction);
}

// Renders one compiled instruction as the short label the expected strings use: a class label,
// then any counts, then its content in brackets. For example, a literal `out` element with a
// literal attribute and the text t renders as `element[@literal, text't']`.
std::string Describe(const CInstruction* i) {
  // Builds a suffix such as " sorts=2", with a leading space so it sits after the label.
  auto count = [](const char* what, int32_t n) { return std::string(" ") + what + "=" + std::to_string(n); };
  // The text is quoted exactly, so an empty xsl:text shows as `text''` and a single space as
  // `text' '`.
  if (auto* text = As<CText>(i)) return "text'" + Core::ToUtf8(text->GetText()) + "'";
  if (As<CValueOf>(i)) return "value-of";
  // `element(ns)` marks an element compiled with a namespace AVT. Literal result elements and
  // xsl:element without namespace both show as plain `element`.
  if (auto* element = As<CElement>(i))
    return (element->GetNamespaceAvt() ? "element(ns)" : "element") + Describe(element->GetContent());
  // The conditional binds before the `+`. An attribute holding a value AVT renders as `@literal`
  // with no content, and only the other form appends its compiled content.
  if (auto* attribute = As<CAttribute>(i))
    return attribute->GetValueAvt() ? "@literal" : "attribute" + Describe(attribute->GetContent());
  if (auto* comment = As<CComment>(i)) return "comment" + Describe(comment->GetContent());
  if (auto* pi = As<CProcessingInstruction>(i)) return "pi" + Describe(pi->GetContent());
  if (auto* forEach = As<CForEach>(i))
    return "for-each" + count("sorts", forEach->GetSorts().GetSize()) + Describe(forEach->GetContent());
  if (auto* test = As<CIf>(i)) return "if" + Describe(test->GetContent());
  // Branches are listed in order. Each `when` is followed by a space, giving for instance
  // `choose(when[text'a'] when otherwise[text'b'])`.
  if (auto* choose = As<CChoose>(i)) {
    std::string text = "choose(";
    for (const auto& when : choose->GetWhens()) text += "when" + Describe(when->GetContent()) + " ";
    if (choose->GetOtherwise()) text += "otherwise" + Describe(choose->GetOtherwise()->GetContent());
    return text + ")";
  }
  // `message!` marks a message compiled with terminate set, so the label shows the attribute was
  // read.
  if (auto* message = As<CMessage>(i))
    return std::string(message->GetTerminate() ? "message!" : "message") + Describe(message->GetContent());
  // `=select` shows the binding took its value from select. Its content, if any, follows in
  // brackets, as in `variable w[text'x']`.
  if (auto* variable = As<CVariable>(i))
    return "variable " + Core::ToUtf8(variable->GetName()->LocalName()) + (variable->GetSelect() ? "=select" : "") +
           Describe(variable->GetContent());
  // Only the counts of sorts and parameters are shown, not their details.
  if (auto* apply = As<CApplyTemplates>(i))
    return "apply-templates" + count("sorts", apply->GetSorts().GetSize()) +
           count("params", static_cast<int32_t>(apply->GetParams().GetSize()));
  if (auto* call = As<CCallTemplate>(i))
    return "call-template " + Core::ToUtf8(call->GetName()->LocalName()) +
           count("params", static_cast<int32_t>(call->GetParams().GetSize()));
  if (As<CApplyImports>(i)) return "apply-imports";
  if (auto* copy = As<CCopy>(i)) return "copy" + Describe(copy->GetContent());
  if (As<CCopyOf>(i)) return "copy-of";
  if (As<CNumber>(i)) return "number";
  // An unrecognized extension element shows just its fallbacks. That is how the test proves that
  // nothing else inside it was compiled.
  if (auto* unrecognized = As<CUnrecognizedInstruction>(i))
    return "unrecognized" + Describe(unrecognized->GetFallbacks());
  if (auto* fallback = As<CFallback>(i)) return "fallback" + Describe(fallback->GetContent());
  // Any class not listed above renders as "?", so an unexpected instruction makes the comparison
  // fail visibly.
  return "?";
}

// An empty list renders as the empty string. Leaf instructions therefore get no brackets, and a
// template with no content compares equal to "".
std::string Describe(const CContentList& content) {
  if (content.GetSize() == 0) return "";
  std::string text = "[";
  for (int32_t k = 0; k < content.GetSize(); ++k) {
    if (k > 0) text += ", ";
    text += Describe(content[k].Get());
  }
  return text + "]";
}

std::string Sheet(const std::string& body, const std::string& version = "1.0") {
  return std::string("<xsl:stylesheet version='") + version + "' " + kXsl +
         " xmlns:e='urn:e' extension-element-prefixes='e'>\n<xsl:template\nmatch='/'>" + body +
         "</xsl:template>\n</xsl:stylesheet>";
}

// One table row: a template body and the outcome Outcome should produce for it.
struct CCase {
  const char* body;
  const char* expected;  // the template's content, or "error <code> at <node> line <n>"
};

// Compiles the stylesheet in a fresh temporary folder and reduces the result to one comparable
// string. A failure gives the code, node name and line of the last report, or "unreported" when
// there are none. A success gives the first template's described content.
std::string Outcome(const std::string& text) {
  CTempFolder folder;
  CCompileResult result = CompileFiles(folder, {{"m.xsl", text}});
  if (result.failed) {
    if (result.reports.empty()) return "error " + std::to_string(result.code) + " unreported";
    const CReport& r = result.reports.back();
    return "error " + std::to_string(r.code) + " at " + Core::ToUtf8(r.nodeName) + " line " + std::to_string(r.line);
  }
  // Sheet defines exactly one template, so index 0 is the one holding the body. "no template"
  // guards against the case where none was kept.
  const auto& templates = result.Principal()->GetTemplates();
  return templates.GetSize() == 0 ? "no template" : Describe(templates[0]->GetContent());
}

void RunCases(const std::vector<CCase>& cases) {
  // The body is streamed on failure so the failing row can be identified.
  for (const CCase& c : cases) EXPECT_EQ(Outcome(Sheet(c.body)), c.expected) << c.body;
}

// Each row pairs a template body with the content list it must compile to.
TEST(InstructionCompile, ContentCompilation) {
  RunCases({
      {"a<!-- c --><?pi x?><xsl:value-of select='1'/>", "[text'a', value-of]"},
      {"<xsl:text> </xsl:text><xsl:text/>", "[text' ', text'']"},
      // Comments and processing instructions leave no trace anywhere.
      {"<xsl:text>a<!-- c -->b<?pi?>c</xsl:text>", "[text'abc']"},
      {"<xsl:apply-imports><!-- c --></xsl:apply-imports><xsl:value-of select='1'><?pi?></xsl:value-of>"
       "<xsl:copy-of select='.'><!-- c --></xsl:copy-of><xsl:number><!-- c --></xsl:number>",
       "[apply-imports, value-of, copy-of, number]"},
      // A binding is visible to its following siblings and their content only.
      {"<xsl:if test='1'><xsl:variable name='x'/></xsl:if><xsl:variable name='x'><xsl:variable name='x'/>"
       "</xsl:variable>",
       "[if[variable x], variable x[variable x]]"},
      {"<xsl:element name='{\"\"}'/>", "[element]"},
      {"<out a='x{1}' xsl:use-attribute-sets='' xmlns:q='urn:q'>t</out>", "[element[@literal, text't']]"},
      {"<xsl:for-each select='*'><xsl:fallback>no</xsl:fallback>x</xsl:for-each>", "[for-each sorts=0[text'x']]"},
      {"<xsl:fallback>never</xsl:fallback>", ""},
      // An extension element nobody implements runs its fallbacks; nothing
      // else inside it is compiled or checked.
      {"<e:thing><xsl:fallback>f1</xsl:fallback><xsl:bogus/><xsl:if tset='1'/><xsl:fallback/></e:thing>",
       "[unrecognized[fallback[text'f1'], fallback]]"},
      {"<xsl:variable name='v' select='1'/><xsl:variable name='w'>x</xsl:variable><xsl:variable name='z'/>",
       "[variable v=select, variable w[text'x'], variable z]"},
      {"<xsl:element name='{1}' namespace='u'><xsl:attribute name='a'>v</xsl:attribute></xsl:element>",
       "[element(ns)[attribute[text'v']]]"},
      {"<xsl:comment>c</xsl:comment><xsl:processing-instruction name='p'>d</xsl:processing-instruction>",
       "[comment[text'c'], pi[text'd']]"},
      {"<xsl:copy><xsl:copy-of select='.'/></xsl:copy><xsl:number/>", "[copy[copy-of], number]"},
      {"<xsl:choose><!-- c --><xsl:when test='1'>a</xsl:when><xsl:when test='2'/><xsl:otherwise>b</xsl:otherwise>"
       "</xsl:choose>",
       "[choose(when[text'a'] when otherwise[text'b'])]"},
      {"<xsl:message terminate='yes'>m</xsl:message><xsl:if test='1'>i</xsl:if>", "[message![text'm'], if[text'i']]"},
      {"<xsl:apply-templates><xsl:with-param name='p'/><xsl:sort/><?pi?><xsl:with-param name='q'/>"
       "</xsl:apply-templates><xsl:call-template name='n'><xsl:with-param name='p'/></xsl:call-template>"
       "<xsl:apply-imports/>",
       "[apply-templates sorts=1 params=2, call-template n params=1, apply-imports]"},
      {"<xsl:for-each select='*'><xsl:sort/><xsl:sort select='@a'/>x</xsl:for-each>", "[for-each sorts=2[text'x']]"},
  });
}

// Each row pairs a faulty body with its error code, the node blamed and that node's line. The node
// is sometimes an attribute, such as x or href, rather than the instruction element.
TEST(InstructionCompile, StaticErrorsAtTheirNodes) {
  RunCases({
      // Line 3 is the first line of the template body.
      {"<xsl:bogus/>", "error 13 at xsl:bogus line 3"},
      {"<xsl:param name='p'/>", "" /* a leading param is the template's, not content */},
      {"x<xsl:param name='p'/>", "error 16 at xsl:param line 3"},
      {"<xsl:variable name='v' select='1'>x</xsl:variable>", "error 10 at xsl:variable line 3"},
      {"<xsl:variable/>", "error 5 at xsl:variable line 3"},
      {"<xsl:value-of select='1'>\nx</xsl:value-of>", "error 10 at xsl:value-of line 3"},
      {"<xsl:value-of/>", "error 5 at xsl:value-of line 3"},
      {"<xsl:value-of select='1' disable-output-escaping='true'/>", "error 6 at xsl:value-of line 3"},
      {"<xsl:text>a\n<b/></xsl:text>", "error 11 at b line 4"},
      {"<xsl:choose><xsl:otherwise/></xsl:choose>", "error 15 at xsl:choose line 3"},
      {"<xsl:choose><xsl:when test='1'/><xsl:otherwise/>\n<xsl:when test='2'/></xsl:choose>",
       "error 16 at xsl:when line 4"},
      {"<xsl:choose><xsl:when test='1'/><xsl:otherwise/>\n<xsl:otherwise/></xsl:choose>",
       "error 16 at xsl:otherwise line 4"},
      {"<xsl:choose><xsl:when test='1'/>\n<out/></xsl:choose>", "error 14 at out line 4"},
      {"<xsl:choose><xsl:when/></xsl:choose>", "error 5 at xsl:when line 3"},
      {"<xsl:apply-templates>\n<out/></xsl:apply-templates>", "error 14 at out line 4"},
      {"<xsl:apply-templates select='1 +'/>", "error 7 at xsl:apply-templates line 3"},
      {"<xsl:call-template/>", "error 5 at xsl:call-template line 3"},
      {"<xsl:call-template name='q:n'/>", "error 9 at xsl:call-template line 3"},
      {"<xsl:call-template name='n'><xsl:sort/></xsl:call-template>", "error 14 at xsl:sort line 3"},
      {"<xsl:apply-imports>x</xsl:apply-imports>", "error 10 at xsl:apply-imports line 3"},
      {"<xsl:value-of select='1' slect='2'/>", "error 41 at xsl:value-of line 3"},
      {"<xsl:if test='1' version='2.0'/>", "error 41 at xsl:if line 3"},
      {"<xsl:if test='1' e:note='n'>\n<xsl:text x='1'/></xsl:if>", "error 41 at xsl:text line 4"},
      {"<out x='a}b'/>", "error 8 at x line 3"},
      {"<out href=\"{{'all'}{'done'}}\"/>", "error 8 at href line 3"},
      {"<xsl:call-template name=''/>", "error 6 at xsl:call-template line 3"},
      {"<xsl:call-template name='a@b'/>", "error 6 at xsl:call-template line 3"},
      {"<xsl:apply-templates mode='1a'/>", "error 6 at xsl:apply-templates line 3"},
      {"<xsl:element name=''/>", "error 6 at xsl:element line 3"},
      {"<xsl:element name='foo:'/>", "error 6 at xsl:element line 3"},
      {"<xsl:copy use-attribute-sets='s :t'/>", "error 6 at xsl:copy line 3"},
      // A local binding may not take the name of one visible where it stands.
      {"<xsl:variable name='x'/><xsl:if test='1'>\n<xsl:variable name='x'/></xsl:if>",
       "error 34 at xsl:variable line 4"},
      {"<xsl:variable name='x'/>\n<xsl:variable name='x'/>", "error 34 at xsl:variable line 4"},
      {"<xsl:for-each select='*'><xsl:sort/><xsl:variable name='x'/><e:thing><xsl:fallback>"
       "\n<xsl:variable name='x'/></xsl:fallback></e:thing></xsl:for-each>",
       "error 34 at xsl:variable line 4"},
      {"<xsl:for-each select='*'>x\n<xsl:sort/></xsl:for-each>", "error 16 at xsl:sort line 4"},
      {"<xsl:for-each/>", "error 5 at xsl:for-each line 3"},
      {"<xsl:for-each select='*'><xsl:sort>x</xsl:sort></xsl:for-each>", "error 10 at xsl:sort line 3"},
      {"<xsl:if/>", "error 5 at xsl:if line 3"},
      {"<xsl:message terminate='true'/>", "error 6 at xsl:message line 3"},
      {"<xsl:element/>", "error 5 at xsl:element line 3"},
      {"<xsl:element name='a{'/>", "error 8 at xsl:element line 3"},
      {"<xsl:element name='a' use-attribute-sets='q:s'/>", "error 9 at xsl:element line 3"},
      {"<out xsl:use-attribute-sets='q:s'/>", "error 9 at out line 3"},
      {"<out a='{1 +}'/>", "error 7 at a line 3"},
      {"<xsl:attribute/>", "error 5 at xsl:attribute line 3"},
      {"<xsl:processing-instruction/>", "error 5 at xsl:processing-instruction line 3"},
      {"<xsl:copy use-attribute-sets='q:s'/>", "error 9 at xsl:copy line 3"},
      {"<xsl:copy-of/>", "error 5 at xsl:copy-of line 3"},
      {"<xsl:copy-of select='.'>x</xsl:copy-of>", "error 10 at xsl:copy-of line 3"},
      {"<xsl:number level='all'/>", "error 6 at xsl:number line 3"},
      {"<xsl:number count='a['/>", "error 7 at xsl:number line 3"},
      {"<xsl:number>x</xsl:number>", "error 10 at xsl:number line 3"},
  });
}

// Builds a template nested 100000 levels deep, far beyond CInstructionFactory::MaxNesting.
// Compiling it must raise the unsupported-feature error instead of recursing until the stack runs
// out.
TEST(InstructionCompile, DeepNestingEndsInAStaticError) {
  // Built straight into a tree: the XML parser itself refuses documents
  // nested this deep, but a stylesheet may also be given as a tree.
  const int32_t depth = 100000;
  // Supplies the document factory and document handler factory used to build the tree, and
  // collects the error reports checked at the end.
  Core::XInterface<CTestImplementation> implementation(new CTestImplementation);
  Dom::XNode document = implementation->GetDocumentFactory()->CreateDocument();
  {
    // The handler appends each event to the document, so the start and end calls below must stay
    // balanced and in order.
    Core::XInterface<Sxp::IDocumentHandler> builder =
        implementation->GetDocumentHandlerFactory()->CreateDocumentHandler(document, nullptr, nullptr);
    builder->StartDocument();
    builder->StartElement(u"xsl:stylesheet");
    builder->StartAttribute(u"xmlns:xsl");
    // The XSLT namespace URI is passed as characters of the xmlns:xsl attribute so that the xsl:
    // prefix resolves.
    builder->Characters(XsltNamespaceUri.data(), int32_t(XsltNamespaceUri.size()));
    builder->EndAttribute();
    builder->StartAttribute(u"version");
    builder->Characters(u"1.0", 3);
    builder->EndAttribute();
    builder->StartElement(u"xsl:template");
    builder->StartAttribute(u"match");
    builder->Characters(u"/", 1);
    builder->EndAttribute();
    // Even levels are literal result elements named e and odd levels are xsl:copy. Both kinds of
    // element therefore count toward the nesting limit.
    for (int32_t i = 0; i < depth; ++i) builder->StartElement(i % 2 ? u"xsl:copy" : u"e");
    // The loop closes every nested element before the template and stylesheet elements are ended.
    for (int32_t i = 0; i < depth; ++i) builder->EndElement();
    builder->EndElement();
    builder->EndElement();
    builder->EndDocument();
  }
  Core::XInterface<CStylesheet> stylesheet(new CStylesheet);
  int32_t precedence = 1;
  try {
    stylesheet->Compile(implementation.Get(), document, nullptr, nullptr, precedence);
    // Reaching this line means the compile accepted the tree, which the test forbids.
    FAIL() << "compiled";
  } catch (const Xslt::CXsltException& e) {
    // The message embeds MaxNesting itself, so the expectation follows any change to the limit.
    EXPECT_EQ(e.GetCode(), Xslt::CXsltException::UnsupportedFeature);
    EXPECT_EQ(e.GetMessage(), u"Unsupported feature: instructions nested deeper than '" +
                                  Core::IntToWideString(CInstructionFactory::MaxNesting) + u"'");
  }
  // Exactly one report must be recorded, so the nesting error is not repeated for every level it
  // passes through.
  ASSERT_EQ(implementation->errors->reports.size(), 1u);
}

// The same depth written as a file fails while the stylesheet is read, because the XML parser
// refuses it. So the code is the retrieval error rather than the nesting error.
TEST(InstructionCompile, DeeplyNestedStylesheetFileFailsCleanly) {
  std::string body;
  for (int32_t i = 0; i < 100000; ++i) body += "<e>";
  for (int32_t i = 0; i < 100000; ++i) body += "</e>";
  CTempFolder folder;
  CCompileResult result = CompileFiles(folder, {{"m.xsl", Sheet(body)}});
  ASSERT_TRUE(result.failed);
  EXPECT_EQ(result.code, Xslt::CXsltException::StylesheetRetrievalError) << Core::ToUtf8(result.message);
}

// MaxNesting - 1 levels of e must still compile.
TEST(InstructionCompile, NestingWithinTheLimitCompiles) {
  std::string body;
  for (int32_t i = 0; i < CInstructionFactory::MaxNesting - 1; ++i) body += "<e>";
  for (int32_t i = 0; i < CInstructionFactory::MaxNesting - 1; ++i) body += "</e>";
  std::string outcome = Outcome(Sheet(body));
  // `rfind` starting at position 0 checks the outcome starts with nested elements. Only 200
  // characters are printed on failure because the full string is very long.
  EXPECT_EQ(outcome.rfind("[element[element[", 0), 0u) << outcome.substr(0, 200);
}

} // namespace

// Which elements bind in the context they run in, and so need one of their
// own: "+" for those that do, "-" for those that run in the context that runs
// them; a choice's branches and a call's parameters follow in brackets.
std::string Binding(const CStylesheetElement& element) { return element.BindsInItsContext() ? "+" : "-"; }

// Lists "+" or "-" for the template, then for each top-level instruction in order, separated by
// spaces. A choice's branches or a call's parameters follow in brackets without spaces, as in `-
// -[-+]`. A compile failure gives "error".
std::string Bindings(const std::string& body) {
  CTempFolder folder;
  CCompileResult result = CompileFiles(folder, {{"m.xsl", Sheet(body)}});
  if (result.failed) return "error";
  // Only the first template is examined, the one Sheet builds around the body.
  const CTemplate& rule = *result.Principal()->GetTemplates()[0];
  std::string text = Binding(rule);
  for (const auto& instruction : rule.GetContent()) {
    text += " " + Binding(*instruction);
    std::string inner;
    // Only xsl:choose and xsl:call-template have their inner elements listed. Other instructions
    // contribute their own sign alone.
    if (auto* choose = As<CChoose>(instruction.Get())) {
      for (const auto& when : choose->GetWhens()) inner += Binding(*when);
      if (choose->GetOtherwise()) inner += Binding(*choose->GetOtherwise());
    } else if (auto* call = As<CCallTemplate>(instruction.Get())) {
      for (const auto& param : call->GetParams()) inner += Binding(*param);
    }
    if (!inner.empty()) text += "[" + inner + "]";
  }
  return text;
}

// The first sign in each expected string belongs to the template itself. A variable at the top
// level turns the template to "+", whereas one inside for-each or if leaves it at "-".
TEST(InstructionCompile, WhichElementsBindInTheirContext) {
  const std::pair<const char*, const char*> cases[] = {
      {"<xsl:value-of select='1'/><xsl:copy-of select='.'/><xsl:number/><xsl:text>t</xsl:text>", "- - - - -"},
      {"<xsl:apply-templates/><xsl:for-each select='*'><xsl:variable name='v'/></xsl:for-each>", "- - -"},
      {"<xsl:variable name='v'/>", "+ +"},
      // xsl:if and the branches of a choice bind when their own items do.
      {"<xsl:if test='1'>a</xsl:if><xsl:if test='1'><xsl:variable name='v'/></xsl:if>", "- - +"},
      {"<xsl:choose><xsl:when test='1'>a</xsl:when><xsl:when test='2'><xsl:variable name='v'/></xsl:when>"
       "<xsl:otherwise><xsl:if test='1'><xsl:variable name='v'/></xsl:if></xsl:otherwise></xsl:choose>",
       "- -[-+-]"},
      // A parameter given as a fragment may bind in its content.
      {"<xsl:call-template name='n'><xsl:with-param name='a' select='1'/><xsl:with-param name='b'>x"
       "</xsl:with-param></xsl:call-template>",
       "- -[-+]"},
      // Elements whose content runs in their own context, and may change its state.
      {"<out/><xsl:element name='e'/><xsl:attribute name='a'/><xsl:copy/><xsl:message/><xsl:comment/>", "- + + + + + +"},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(Bindings(body), expected) << body;
}

// A template binds only when a param or variable is one of its own children. A variable nested
// inside xsl:if does not count.
TEST(InstructionCompile, ATemplateBindsWithParametersOrVariablesOfItsOwn) {
  auto binds = [](const std::string& sheet) {
    CTempFolder folder;
    CCompileResult result = CompileFiles(folder, {{"m.xsl", sheet}});
    // A failed compile also yields false. Each EXPECT_TRUE therefore additionally requires the
    // sheet to compile.
    return !result.failed && result.Principal()->GetTemplates()[0]->BindsInItsContext();
  };
  // The template is named rather than matched, and the caller appends its body plus the closing
  // tags.
  std::string head = std::string("<xsl:stylesheet version='1.0' ") + kXsl + "><xsl:template name='t'>";
  EXPECT_FALSE(binds(head + "<xsl:if test='1'><xsl:variable name='v'/></xsl:if></xsl:template></xsl:stylesheet>"));
  EXPECT_TRUE(binds(head + "<xsl:param name='p'/></xsl:template></xsl:stylesheet>"));
  EXPECT_TRUE(binds(head + "<xsl:variable name='v'/></xsl:template></xsl:stylesheet>"));
}
