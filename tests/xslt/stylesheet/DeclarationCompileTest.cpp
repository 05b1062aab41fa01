// The top-level declarations: what each compiles to and its static errors.
#include <gtest/gtest.h>

#include "xslt/support/StylesheetFixture.h"
#include "xslt/stylesheet/instructions/ResultInstructions.h"

namespace {

using namespace StylesheetTest;
using namespace XsltPrivate;

std::string Header() {
  return std::string("<xsl:stylesheet version='1.0' ") + kXsl + " xmlns:p='urn:p' xmlns='urn:default'>\n";
}

// Compiles one module whose declarations start on line 2.
CCompileResult CompileBody(CTempFolder& folder, const std::string& body) {
  // Each module is a single file m.xsl in the caller's temporary folder.
  return CompileFiles(folder, {{"m.xsl", Header() + body + "\n</xsl:stylesheet>"}});
}

// Returns "compiled" on success, else the last report as "code message at node line N", the form
// the static error cases compare against.
std::string ErrorOf(const std::string& body) {
  CTempFolder folder;
  CCompileResult result = CompileBody(folder, body);
  if (!result.failed) return "compiled";
  const CReport& r = result.reports.back();
  return std::to_string(r.code) + " " + Core::ToUtf8(r.message) + " at " + Core::ToUtf8(r.nodeName) + " line " +
         std::to_string(r.line);
}

// Prints an expanded name as "{uri}local", with "{}" for no namespace, or "null" when there is no
// name.
std::string Name(const CExpandedName* name) {
  return name ? "{" + Core::ToUtf8(name->NamespaceUri()) + "}" + Core::ToUtf8(name->LocalName()) : "null";
}

TEST(DeclarationCompile, StaticErrors) {
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {"<xsl:template/>", "5 Missing attribute: 'match' at xsl:template line 2"},
      {"<xsl:template match='a' priority='high'/>",
       "6 Invalid attribute value: 'priority' \n'high' at xsl:template line 2"},
      {"<xsl:template match='a' mode='q:m'/>", "9 Undefined prefix: 'q' at xsl:template line 2"},
      {"<xsl:template match='a'><out/>\n<xsl:param name='x'/></xsl:template>",
       "16 Misplaced element at xsl:param line 3"},
      {"<xsl:param name='x' select='1'>text</xsl:param>", "10 Content must be empty at xsl:param line 2"},
      {"<xsl:variable select='1'/>", "5 Missing attribute: 'name' at xsl:variable line 2"},
      {"<xsl:output method='HTML'/>", "6 Invalid attribute value: 'method' \n'HTML' at xsl:output line 2"},
      {"<xsl:output indent='true'/>", "6 Invalid attribute value: 'indent' \n'true' at xsl:output line 2"},
      {"<xsl:output method='q:x'/>", "9 Undefined prefix: 'q' at xsl:output line 2"},
      {"<xsl:key name='k' match='a'/>", "5 Missing attribute: 'use' at xsl:key line 2"},
      {"<xsl:key name='k' match='a[' use='.'/>",
       "7 Invalid expression syntax: 'a[' \nInvalid primary expression at xsl:key line 2"},
      {"<xsl:namespace-alias stylesheet-prefix='q' result-prefix='p'/>",
       "9 Undefined prefix: 'q' at xsl:namespace-alias line 2"},
      {"<xsl:attribute-set/>", "5 Missing attribute: 'name' at xsl:attribute-set line 2"},
      {"<xsl:attribute-set name='s'><xsl:attribute/></xsl:attribute-set>",
       "5 Missing attribute: 'name' at xsl:attribute line 2"},
      {"<xsl:decimal-format name='q:f'/>", "9 Undefined prefix: 'q' at xsl:decimal-format line 2"},
      {"<xsl:template match='a' mode='1a'/>", "6 Invalid attribute value: 'mode' \n'1a' at xsl:template line 2"},
      {"<xsl:template name=''/>", "6 Invalid attribute value: 'name' \n'' at xsl:template line 2"},
      {"<xsl:template name='foo:'/>", "6 Invalid attribute value: 'name' \n'foo:' at xsl:template line 2"},
      {"<xsl:output cdata-section-elements='a :foo'/>",
       "6 Invalid attribute value: 'cdata-section-elements' \n':foo' at xsl:output line 2"},
      {"<xsl:output method='q:'/>", "6 Invalid attribute value: 'method' \n'q:' at xsl:output line 2"},
      {"<xsl:template match='a' nam='x'/>", "41 Invalid attribute name: 'nam' at xsl:template line 2"},
      {"<xsl:output method='xml' indnet='yes'/>", "41 Invalid attribute name: 'indnet' at xsl:output line 2"},
      // Patterns of templates, and keys, are used where no variable is bound.
      {"<xsl:template match='a[$v]'/>", "6 Invalid attribute value: 'match' \n'a[$v]' at xsl:template line 2"},
      {"<xsl:key name='k' match='a[$v]' use='.'/>",
       "6 Invalid attribute value: 'match' \n'a[$v]' at xsl:key line 2"},
      {"<xsl:key name='k' match='a' use='$v'/>", "6 Invalid attribute value: 'use' \n'$v' at xsl:key line 2"},
      {"<xsl:key name='k' match='a' use='key(\"j\", .)'/>",
       "6 Invalid attribute value: 'use' \n'key(\"j\", .)' at xsl:key line 2"},
      {"<xsl:key name='k' match='a[p:key(1)]' use='.'/>", "compiled"},
      {"<xsl:template match='key(\"k\", \"v\")'/>", "compiled"},
      // A template without a match has no mode; no pattern calls current(),
      // not even in a key's match.
      {"<xsl:template name='t' mode='m'/>", "5 Missing attribute: 'match' at xsl:template line 2"},
      {"<xsl:template match='a[current()]'/>",
       "6 Invalid attribute value: 'match' \n'a[current()]' at xsl:template line 2"},
      {"<xsl:template match='a|b[@x = current( )/@y]'/>",
       "6 Invalid attribute value: 'match' \n'a|b[@x = current( )/@y]' at xsl:template line 2"},
      {"<xsl:key name='k' match='a[current()/@x]' use='.'/>",
       "6 Invalid attribute value: 'match' \n'a[current()/@x]' at xsl:key line 2"},
      {"<xsl:template match='a'>\n<xsl:number count='b[current()]'/></xsl:template>",
       "6 Invalid attribute value: 'count' \n'b[current()]' at xsl:number line 3"},
      {"<xsl:template match='a'>\n<xsl:number from='b[. = current()]'/></xsl:template>",
       "6 Invalid attribute value: 'from' \n'b[. = current()]' at xsl:number line 3"},
      {"<xsl:key name='k' match='a' use='current()'/>", "compiled"},
      {"<xsl:template match='a[p:current() or \"current()\" or current]'/>", "compiled"},
      // A local binding may take the name of a global, or of one in another
      // template.
      {"<xsl:param name='p'/><xsl:template match='a'><xsl:param name='p'/><xsl:variable name='q'/></xsl:template>"
       "<xsl:template match='b'><xsl:variable name='q'/></xsl:template>",
       "compiled"},
      {"<xsl:template match='a'><xsl:param name='p'/>\n<xsl:param name='p'/></xsl:template>",
       "34 Duplicate variable name: '', 'p' at xsl:param line 3"},
      {"<xsl:attribute-set name='s'><xsl:attribute name='a'/>\n<b/></xsl:attribute-set>",
       "14 Invalid element at b line 3"},
      {"<xsl:attribute-set name='s'>\ntext</xsl:attribute-set>", "12 Invalid PCDATA at #text line 3"},
  };
  // Each case compiles in its own temporary folder, so one case's file never affects another.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.body), c.error) << c.body;
}

// Values XSLT 1.0 does not allow in optional attributes: error 6 in a 1.0
// stylesheet, ignored in forwards-compatible mode. Required attributes and
// undeclared prefixes stay errors in both.
TEST(DeclarationCompile, ForwardsCompatibleModeIgnoresDisallowedValues) {
  // Like ErrorOf but with a chosen version, no default namespace, and only the last code or
  // "compiled" as the result.
  auto errorIn = [](const std::string& version, const std::string& body) {
    CTempFolder folder;
    std::string header = std::string("<xsl:stylesheet version='") + version + "' " + kXsl + " xmlns:p='urn:p'>\n";
    CCompileResult result = CompileFiles(folder, {{"m.xsl", header + body + "\n</xsl:stylesheet>"}});
    return result.failed ? std::to_string(result.reports.back().code) : std::string("compiled");
  };
  struct Case {
    const char* body;
    const char* inForwardsCompatibleMode;
  } cases[] = {
      {"<xsl:template match='a' mode='#all'/>", "compiled"},
      {"<xsl:template match='a' priority='high'/>", "compiled"},
      {"<xsl:template match='a' name='#t'/>", "compiled"},
      {"<xsl:output method='xhtml'/>", "compiled"},
      {"<xsl:output method='q:'/>", "compiled"},
      {"<xsl:output indent='maybe' standalone='omit' omit-xml-declaration='1'/>", "compiled"},
      {"<xsl:output cdata-section-elements='a :b'/>", "compiled"},
      {"<xsl:decimal-format name='#f'/>", "compiled"},
      {"<xsl:template match='a'><xsl:apply-templates mode='#current'/></xsl:template>", "compiled"},
      {"<xsl:template match='a'><xsl:message terminate='maybe'/></xsl:template>", "compiled"},
      {"<xsl:template match='a'><xsl:number level='all'/></xsl:template>", "compiled"},
      {"<xsl:template match='a'><xsl:text disable-output-escaping='never'/></xsl:template>", "compiled"},
      {"<xsl:template match='a'><out xsl:use-attribute-sets='#s'/></xsl:template>", "compiled"},
      {"<xsl:template name='#t'/>", "5"},
      {"<xsl:key name='#k' match='a' use='.'/>", "6"},
      {"<xsl:template match='a'><xsl:call-template name='#t'/></xsl:template>", "6"},
      {"<xsl:template match='a' mode='q:m'/>", "9"},
      {"<xsl:output method='q:x'/>", "9"},
  };
  for (const Case& c : cases) {
    std::string strict = errorIn("1.0", c.body);
    // Every value that forwards-compatible mode ignores must be error 6 in 1.0; cases that still
    // fail in 2.0 are not checked in 1.0.
    if (std::string(c.inForwardsCompatibleMode) == "compiled") {
      EXPECT_EQ(strict, "6") << c.body;
    }
    // For name='#t' the ignored name leaves a template with neither name nor match, so the 2.0
    // error is missing-match 5; the key and call-template names are required and stay error 6.
    EXPECT_EQ(errorIn("2.0", c.body), c.inForwardsCompatibleMode) << c.body;
  }

  CTempFolder folder;
  CCompileResult result = CompileFiles(
      folder, {{"m.xsl", std::string("<xsl:stylesheet version='2.0' ") + kXsl +
                             "><xsl:template match='a' mode='#all' priority='high'/>"
                             "<xsl:output method='xhtml' indent='maybe' encoding='US-ASCII'/></xsl:stylesheet>"}});
  // One 2.0 module mixing ignored values with one valid attribute, to check what the compiled
  // declarations keep.
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  // A mode that is no QName is ignored: the rule is in the default mode.
  const CTemplate& rule = *result.Principal()->GetTemplates()[0];
  EXPECT_EQ(rule.GetMode(), nullptr);
  EXPECT_FALSE(rule.HasPriority());
  const Xslt::COutputOptions& output = result.Principal()->GetOutputs()[0]->GetSettings();
  // method and indent values were dropped, so encoding is the only setting marked as set.
  EXPECT_EQ(output.GetIsSetFlags(), Xslt::COutputOptions::kEncoding);
}

TEST(DeclarationCompile, Templates) {
  CTempFolder folder;
  CCompileResult result = CompileBody(
      folder,
      "<xsl:template match='a|p:b' name='t' priority='-3' mode='p:m'><xsl:param name='x'/><!-- c -->"
      "<xsl:param name='y' select='1'/>body</xsl:template><xsl:template name='only'/>");
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const auto& templates = result.Principal()->GetTemplates();
  ASSERT_EQ(templates.GetSize(), 2);
  const CTemplate& first = *templates[0];
  // "a|p:b" compiles to a match with two alternatives.
  EXPECT_EQ(first.GetMatch()->GetCount(), 2);
  EXPECT_EQ(Name(first.GetName()), "{}t");  // no default namespace for names
  EXPECT_TRUE(first.HasPriority());
  EXPECT_EQ(first.GetPriority(), -3);
  EXPECT_EQ(Name(first.GetMode()), "{urn:p}m");
  ASSERT_EQ(first.GetParams().GetSize(), 2);
  EXPECT_EQ(Name(first.GetParams()[0]->GetName()), "{}x");
  EXPECT_EQ(Name(first.GetParams()[1]->GetName()), "{}y");
  EXPECT_NE(first.GetParams()[1]->GetSelect(), nullptr);
  // The params and the comment are not content; only the text "body" is.
  EXPECT_EQ(first.GetContent().GetSize(), 1);
  const CTemplate& second = *templates[1];
  // A template with only a name has no match, no priority and no mode.
  EXPECT_EQ(second.GetMatch(), nullptr);
  EXPECT_FALSE(second.HasPriority());
  EXPECT_EQ(second.GetMode(), nullptr);
}

TEST(DeclarationCompile, TopLevelVariablesAndParams) {
  CTempFolder folder;
  CCompileResult result = CompileBody(
      folder, "<xsl:variable name='v'>x</xsl:variable><xsl:param name='p:q' select='2'/><xsl:variable name='e'/>");
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CStylesheet& module = *result.Principal();
  // Variables and params go to separate lists, each in document order: v and e are variables, p:q
  // is the only param.
  ASSERT_EQ(module.GetVariables().GetSize(), 2);
  ASSERT_EQ(module.GetParams().GetSize(), 1);
  EXPECT_EQ(Name(module.GetParams()[0]->GetName()), "{urn:p}q");
  EXPECT_EQ(module.GetVariables()[0]->GetContent().GetSize(), 1);
  // An empty variable has neither a select nor content.
  EXPECT_EQ(module.GetVariables()[1]->GetSelect(), nullptr);
  EXPECT_EQ(module.GetVariables()[1]->GetContent().GetSize(), 0);
}

TEST(DeclarationCompile, Output) {
  CTempFolder folder;
  CCompileResult result = CompileBody(
      folder,
      "<xsl:output method='html' encoding='ISO-8859-1' indent='no' cdata-section-elements='a p:b'/>"
      "<xsl:output method='p:custom' omit-xml-declaration='yes' standalone='no' version='4.0'"
      " doctype-public='pub' doctype-system='sys' media-type='text/x'/><xsl:output/>");
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const auto& outputs = result.Principal()->GetOutputs();
  ASSERT_EQ(outputs.GetSize(), 3);

  using Xslt::COutputOptions;
  const COutputOptions& html = outputs[0]->GetSettings();
  // Sentinel values so the checks can tell whether a getter wrote its output.
  uint32_t kind = 5;
  bool flag = true;
  Core::String text = u"untouched";
  // indent='no' marks indent as set even though its value is false.
  EXPECT_EQ(html.GetIsSetFlags(), COutputOptions::kMethod | COutputOptions::kEncoding | COutputOptions::kIndent);
  EXPECT_TRUE(html.GetMethod(kind));
  EXPECT_EQ(kind, COutputOptions::kHtml);
  EXPECT_TRUE(html.GetEncoding(text));
  EXPECT_EQ(text, u"ISO-8859-1");
  EXPECT_TRUE(html.GetIndent(flag));
  EXPECT_FALSE(flag);
  // With no version set, GetVersion returns false and leaves text as the encoding read before.
  EXPECT_FALSE(html.GetVersion(text));
  EXPECT_EQ(text, u"ISO-8859-1");
  ASSERT_EQ(outputs[0]->GetCdataSectionElementCount(), 2);
  // Unprefixed names take the default namespace here.
  EXPECT_EQ(Name(outputs[0]->GetCdataSectionElement(0)), "{urn:default}a");
  EXPECT_EQ(Name(outputs[0]->GetCdataSectionElement(1)), "{urn:p}b");

  const COutputOptions& custom = outputs[1]->GetSettings();
  EXPECT_FALSE(custom.GetMethod(kind));
  // A prefixed method is no built-in kind: GetMethod returns false yet sets kind to 1, and the
  // name comes from GetMethodName.
  EXPECT_EQ(kind, 1u);
  Core::String uri, local;
  EXPECT_TRUE(custom.GetMethodName(uri, local));
  EXPECT_EQ(uri, u"urn:p");
  EXPECT_EQ(local, u"custom");
  EXPECT_TRUE(custom.GetOmitXmlDeclaration(flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(custom.GetStandalone(flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(custom.GetDoctypeSystem(text));
  EXPECT_EQ(text, u"sys");
  // A prefixed method sets kMethodName rather than kMethod, and version='4.0' sets kVersion.
  EXPECT_EQ(custom.GetIsSetFlags(), COutputOptions::kMethodName | COutputOptions::kVersion |
                                        COutputOptions::kOmitXmlDeclaration | COutputOptions::kStandalone |
                                        COutputOptions::kDoctypePublic | COutputOptions::kDoctypeSystem |
                                        COutputOptions::kMediaType);

  // An xsl:output with no attributes marks nothing as set and has no method name.
  EXPECT_EQ(outputs[2]->GetSettings().GetIsSetFlags(), 0u);
  EXPECT_FALSE(outputs[2]->GetSettings().GetMethodName(uri, local));
}

TEST(DeclarationCompile, DecimalFormats) {
  CTempFolder folder;
  CCompileResult result =
      CompileBody(folder, "<xsl:decimal-format/><xsl:decimal-format name='p:f' NaN='nan' per-mille='m'/>"
                          "<xsl:decimal-format grouping-separator='.'/>");
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const auto& formats = result.Principal()->GetDecimalFormats();
  ASSERT_EQ(formats.GetSize(), 3);
  // The expected default symbols, listed in ESymbol index order from 0 to SymbolCount - 1.
  const char16_t* defaults[] = {u".", u",", u"Infinity", u"-", u"NaN", u"%", u"\u2030", u"0", u"#", u";"};
  for (int32_t i = 0; i < CDecimalFormat::SymbolCount; ++i)
    EXPECT_EQ(formats[0]->GetSymbol(CDecimalFormat::ESymbol(i)), defaults[i]) << i;
  EXPECT_EQ(formats[0]->GetName(), nullptr);
  EXPECT_EQ(Name(formats[1]->GetName()), "{urn:p}f");
  EXPECT_EQ(formats[1]->GetSymbol(CDecimalFormat::NaN), u"nan");
  EXPECT_EQ(formats[1]->GetSymbol(CDecimalFormat::PerMille), u"m");
  EXPECT_TRUE(formats[0]->Equals(*formats[0]));
  EXPECT_FALSE(formats[0]->Equals(*formats[1]));
  // The third format differs from the first only in its grouping separator, so Equals must compare
  // symbols, not just names.
  EXPECT_FALSE(formats[0]->Equals(*formats[2]));  // both unnamed, one symbol differs
}

TEST(DeclarationCompile, KeysAliasesAndAttributeSets) {
  CTempFolder folder;
  CCompileResult result = CompileBody(
      folder,
      "<xsl:key name='p:k' match='a' use='@id'/>"
      "<xsl:namespace-alias stylesheet-prefix='p' result-prefix='#default'/>"
      "<xsl:namespace-alias stylesheet-prefix='#default' result-prefix='p' xmlns=''/>"
      "<xsl:attribute-set name='s' use-attribute-sets='t p:u'><xsl:attribute name='a'>1</xsl:attribute>"
      "<!-- c --><xsl:attribute name='b'/></xsl:attribute-set>");
  ASSERT_FALSE(result.failed) << Core::ToUtf8(result.message);
  const CStylesheet& module = *result.Principal();

  ASSERT_EQ(module.GetKeys().GetSize(), 1);
  EXPECT_EQ(Name(module.GetKeys()[0]->GetName()), "{urn:p}k");
  EXPECT_NE(module.GetKeys()[0]->GetMatch(), nullptr);
  EXPECT_NE(module.GetKeys()[0]->GetUse(), nullptr);

  const auto& aliases = module.GetNamespaceAliases();
  ASSERT_EQ(aliases.GetSize(), 2);
  // "#default" in the first alias takes the default namespace urn:default from the stylesheet
  // element.
  EXPECT_EQ(aliases[0]->GetStylesheetNamespace(), u"urn:p");
  EXPECT_EQ(aliases[0]->GetResultNamespace(), u"urn:default");
  // "#default" with no default namespace in scope is the empty URI.
  EXPECT_EQ(aliases[1]->GetStylesheetNamespace(), u"");
  EXPECT_EQ(aliases[1]->GetResultNamespace(), u"urn:p");

  ASSERT_EQ(module.GetAttributeSets().GetSize(), 1);
  const CAttributeSet& set = *module.GetAttributeSets()[0];
  EXPECT_EQ(Name(set.GetName()), "{}s");
  ASSERT_EQ(set.GetUsedAttributeSetCount(), 2);
  // Unprefixed names in use-attribute-sets get no default namespace, unlike
  // cdata-section-elements.
  EXPECT_EQ(Name(set.GetUsedAttributeSet(0)), "{}t");
  EXPECT_EQ(Name(set.GetUsedAttributeSet(1)), "{urn:p}u");
  // The comment between the two attributes is not counted; attribute a has one content node and b
  // none.
  ASSERT_EQ(set.GetAttributeCount(), 2);
  EXPECT_EQ(set.GetAttribute(0)->GetContent().GetSize(), 1);
  EXPECT_EQ(set.GetAttribute(1)->GetContent().GetSize(), 0);
}

} // namespace
