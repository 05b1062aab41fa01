#include <gtest/gtest.h>

#include "tests/xslt/support/OutputTestSupport.h"

namespace {

using namespace OutputTest;

struct Case {
  const char* script;
  const char* output;       // the bytes written, or "!" and the message of the output error
  const char* reports = ""; // recoverable errors reported, in order
};

// Every case runs twice: sent to the stack directly, and recorded as a
// fragment that is then replayed into the stack. Both must write the same.
void RunTable(const std::vector<Case>& cases, XsltPrivate::CPrivateOutputOptions* options = nullptr) {
  for (const Case& c : cases) {
    for (bool replay : {false, true}) {
      CResult r = Write(U(c.script), replay, options);
      EXPECT_EQ(r.output, c.output) << c.script << (replay ? " (replayed)" : "");
      EXPECT_EQ(r.reports, c.reports) << c.script << (replay ? " (replayed)" : "");
    }
  }
}

TEST(OutputElementStack, PrefixChoiceAndGeneratedPrefixes) {
  RunTable({
      {"E a | /E", "<a/>"},
      {"E p:a urn:p | N p | T urn:p | /N | /E", "<p:a xmlns:p=\"urn:p\"/>"},
      {"E a urn:d | N | T urn:d | /N | /E", "<a xmlns=\"urn:d\"/>"},
      // The caller's prefix is kept, and declared, even where another prefix
      // in scope binds the URI: content may name things by it.
      {"E a | N p | T urn:p | /N | E q:b urn:p | /E | /E", "<a xmlns:p=\"urn:p\"><q:b xmlns:q=\"urn:p\"/></a>"},
      {"E xs:schema urn:xs | N xs | T urn:xs | /N | E xsd:element urn:xs | A type | T xsd:string | /A | /E | /E",
       "<xs:schema xmlns:xs=\"urn:xs\"><xsd:element xmlns:xsd=\"urn:xs\" type=\"xsd:string\"/></xs:schema>"},
      {"E p:a urn:p | /E", "<p:a xmlns:p=\"urn:p\"/>"},
      {"E a | A q:x urn:q | T 1 | /A | A r:y urn:r | T 2 | /A | /E",
       "<a xmlns:q=\"urn:q\" xmlns:r=\"urn:r\" q:x=\"1\" r:y=\"2\"/>"},
      // A prefix bound above to another URI is bound again for the element's
      // own name, never for an attribute's: the element carries the binding
      // from above, and its content may name things by it.
      {"E p:a urn:1 | E p:b urn:2 | A p:x urn:2 | /A | /E | /E",
       "<p:a xmlns:p=\"urn:1\"><p:b xmlns:p=\"urn:2\" p:x=\"\"/></p:a>"},
      {"E p:a urn:1 | E b | A p:x urn:2 | T 1 | /A | /E | /E",
       "<p:a xmlns:p=\"urn:1\"><b xmlns:p1=\"urn:2\" p1:x=\"1\"/></p:a>"},
      {"E r | N s | T urn:s | /N | E e | A s:c urn:z | T v | /A | A t | T s:int | /A | /E | /E",
       "<r xmlns:s=\"urn:s\"><e xmlns:s1=\"urn:z\" s1:c=\"v\" t=\"s:int\"/></r>"},
      {"E r | N s | T urn:s | /N | E e | N s | T urn:s | /N | A s:c urn:z | T v | /A | /E | /E",
       "<r xmlns:s=\"urn:s\"><e xmlns:s1=\"urn:z\" s1:c=\"v\"/></r>"},
      {"E r | N s | T urn:s | /N | E e | E f | A s:c urn:z | T v | /A | /E | /E | /E",
       "<r xmlns:s=\"urn:s\"><e><f xmlns:s1=\"urn:z\" s1:c=\"v\"/></e></r>"},
      {"E r | N s | T urn:s | /N | N z | T urn:z | /N | E e | A s:c urn:z | T v | /A | /E | /E",
       "<r xmlns:s=\"urn:s\" xmlns:z=\"urn:z\"><e z:c=\"v\"/></r>"},
      // Nor for the element's name, where the element carries the binding
      // from above as a namespace node of its own.
      {"E p:a urn:1 | E p:b urn:2 | N p | T urn:1 | /N | /E | /E",
       "<p:a xmlns:p=\"urn:1\"><p1:b xmlns:p1=\"urn:2\"/></p:a>"},
      {"E a urn:1 | E b urn:2 | N | T urn:1 | /N | /E | /E",
       "<a xmlns=\"urn:1\"><ns1:b xmlns:ns1=\"urn:2\"/></a>"},
      // An unprefixed element in a namespace takes it as the default, even
      // where a prefix binds it.
      {"E q:x urn:u | N q | T urn:u | /N | E a urn:u | /E | /E", "<q:x xmlns:q=\"urn:u\"><a xmlns=\"urn:u\"/></q:x>"},
      {"E a urn:1 | E b urn:2 | E c urn:1 | /E | /E | /E",
       "<a xmlns=\"urn:1\"><b xmlns=\"urn:2\"><c xmlns=\"urn:1\"/></b></a>"},
      // The element is named first; an attribute whose prefix the start tag
      // already binds to another URI takes the prefix with a number.
      {"E p:a urn:1 | A p:x urn:2 | T 1 | /A | E p:b urn:3 | /E | /E",
       "<p:a xmlns:p=\"urn:1\" xmlns:p1=\"urn:2\" p1:x=\"1\"><p:b xmlns:p=\"urn:3\"/></p:a>"},
      {"E a | N p | T urn:1 | /N | E p:b urn:2 | A p:x urn:3 | T 1 | /A | /E | /E",
       "<a xmlns:p=\"urn:1\"><p:b xmlns:p=\"urn:2\" xmlns:p1=\"urn:3\" p1:x=\"1\"/></a>"},
      {"E a | N xsd | T urn:u | /N | A xsd:x urn:q | T 1 | /A | /E",
       "<a xmlns:xsd=\"urn:u\" xmlns:xsd1=\"urn:q\" xsd1:x=\"1\"/>"},
      // Without a prefix of its own, or with one that is reserved, an attribute
      // takes a prefix in scope for its URI, else "ns" with a number.
      {"E a | A xmlns:x urn:q | T 1 | /A | A xml:y urn:r | T 2 | /A | A z urn:s | T 3 | /A | /E",
       "<a xmlns:ns1=\"urn:q\" xmlns:ns2=\"urn:r\" xmlns:ns3=\"urn:s\" ns1:x=\"1\" ns2:y=\"2\" ns3:z=\"3\"/>"},
      {"E a | A x urn:q | T 1 | /A | E b urn:q | A y urn:q | T 2 | /A | /E | /E",
       "<a xmlns:ns1=\"urn:q\" ns1:x=\"1\"><b xmlns=\"urn:q\" ns1:y=\"2\"/></a>"},
      {"E a urn:d | N | T urn:d | /N | N p | T urn:d | /N | A x urn:d | T 1 | /A | /E",
       "<a xmlns=\"urn:d\" xmlns:p=\"urn:d\" p:x=\"1\"/>"},
      // A child continues from its parent's next number; siblings start from the same one.
      {"E a | A x urn:q | T 1 | /A | E b | A y urn:r | T 2 | /A | /E | E c | A z urn:s | T 3 | /A | /E | /E",
       "<a xmlns:ns1=\"urn:q\" ns1:x=\"1\"><b xmlns:ns2=\"urn:r\" ns2:y=\"2\"/>"
       "<c xmlns:ns2=\"urn:s\" ns2:z=\"3\"/></a>"},
      // "ns" and a given prefix are numbered apart.
      {"E a | A x urn:q | T 1 | /A | E p:b urn:1 | A p:y urn:2 | T 2 | /A | /E | /E",
       "<a xmlns:ns1=\"urn:q\" ns1:x=\"1\"><p:b xmlns:p=\"urn:1\" xmlns:p1=\"urn:2\" p1:y=\"2\"/></a>"},
      // A made prefix skips a number that the result already binds.
      {"E a | N ns1 | T urn:u | /N | A x urn:q | T 1 | /A | /E",
       "<a xmlns:ns1=\"urn:u\" xmlns:ns2=\"urn:q\" ns2:x=\"1\"/>"},
      // A namespace node that binds the prefix to the URI in scope declares nothing.
      {"E a | N p | T urn:p | /N | E b | N p | T urn:p | /N | /E | /E", "<a xmlns:p=\"urn:p\"><b/></a>"},
      // The start tag binds the element's prefix or the default otherwise: the
      // element takes a made prefix.
      {"E a | N p | T urn:1 | /N | E p:b urn:1 | N p | T urn:2 | /N | /E | /E",
       "<a xmlns:p=\"urn:1\"><p1:b xmlns:p=\"urn:2\" xmlns:p1=\"urn:1\"/></a>"},
      {"E a urn:u | N | T urn:v | /N | /E", "<ns1:a xmlns=\"urn:v\" xmlns:ns1=\"urn:u\"/>"},
      {"E xml:a urn:x | /E", "<ns1:a xmlns:ns1=\"urn:x\"/>"},
      {"E a http://www.w3.org/XML/1998/namespace | /E", "<xml:a/>"},
      {"E a | A xml:lang http://www.w3.org/XML/1998/namespace | T en | /A | /E", "<a xml:lang=\"en\"/>"},
      // An element in no namespace under a default namespace undeclares it.
      {"E a urn:d | N | T urn:d | /N | E b | /E | E c urn:d | /E | /E",
       "<a xmlns=\"urn:d\"><b xmlns=\"\"/><c/></a>"},
      // Only there: an empty default namespace node, as a copied element in
      // no default namespace brings, declares nothing.
      {"E a urn:d | N | T urn:d | /N | E n:b urn:n | N n | T urn:n | /N | N | /N | E c | /E | /E | /E",
       "<a xmlns=\"urn:d\"><n:b xmlns:n=\"urn:n\"><c xmlns=\"\"/></n:b></a>"},
      {"E a urn:d | N | T urn:d | /N | E b urn:d | N | /N | /E | /E", "<a xmlns=\"urn:d\"><b/></a>"},
      // Below it, an element in the default namespace declares it again, with
      // or without a namespace node of its own.
      {"E a urn:d | N | T urn:d | /N | E b | E c urn:d | /E | /E | /E",
       "<a xmlns=\"urn:d\"><b xmlns=\"\"><c xmlns=\"urn:d\"/></b></a>"},
      {"E a urn:d | N | T urn:d | /N | E b | E c urn:d | N | T urn:d | /N | /E | /E | /E",
       "<a xmlns=\"urn:d\"><b xmlns=\"\"><c xmlns=\"urn:d\"/></b></a>"},
      // A namespace node that would move an element in no namespace into the
      // default namespace is overridden.
      {"E a | N | T urn:d | /N | /E", "<a xmlns=\"\"/>"},
      // A namespace node after the start tag was sent is ignored: nothing below
      // it may rely on a binding the output never declared.
      {"E a | T x | N p | T urn:p | /N | E p:b urn:p | /E | /E", "<a>x<p:b xmlns:p=\"urn:p\"/></a>"},
      {"N p | T urn:p | /N | E b urn:p | /E", "<b xmlns=\"urn:p\"/>"},
      // A namespace node that would rebind the prefix of a name the start tag
      // already gave is ignored; one for a prefix no name uses is not.
      {"E a | N p | T urn:1 | /N | E b | A p:x urn:1 | T 1 | /A | N p | T urn:2 | /N | /E | /E",
       "<a xmlns:p=\"urn:1\"><b p:x=\"1\"/></a>"},
      {"E a | A x urn:1 | T 1 | /A | N ns1 | T urn:2 | /N | N q | T urn:2 | /N | /E",
       "<a xmlns:ns1=\"urn:1\" xmlns:q=\"urn:2\" ns1:x=\"1\"/>"},
      {"E p:a urn:1 | A x | T 1 | /A | N p | T urn:2 | /N | /E", "<p:a xmlns:p=\"urn:1\" x=\"1\"/>"},
      {"E a urn:1 | A x | /A | N | T urn:2 | /N | /E", "<a xmlns=\"urn:1\" x=\"\"/>"},
      {"E a | N p | T urn:1 | /N | E b | A x | T 1 | /A | N p | T urn:2 | /N | /E | /E",
       "<a xmlns:p=\"urn:1\"><b xmlns:p=\"urn:2\" x=\"1\"/></a>"},
      // Bindings no start tag may carry are ignored.
      {"E a | N p | /N | N xmlns | T urn:x | /N | N xml | T urn:x | /N | N q | T http://www.w3.org/XML/1998/namespace | /N | /E",
       "<a/>"},
      {"E a | N w | T http://www.w3.org/2000/xmlns/ | /N | N | T http://www.w3.org/2000/xmlns/ | /N | /E", "<a/>"},
  });
}

TEST(OutputElementStack, Attributes) {
  RunTable({
      // The last value wins, in the first one's place.
      {"E a | A x | T 1 | /A | A y | T 2 | /A | A x | T 3 | /A | /E", "<a x=\"3\" y=\"2\"/>"},
      // Of one expanded name whatever the prefixes; the first name stays.
      {"E a | A p:x urn:q | T 1 | /A | A r:x urn:q | T 2 | /A | A r:y urn:q | T 3 | /A | /E",
       "<a xmlns:p=\"urn:q\" xmlns:r=\"urn:q\" p:x=\"2\" r:y=\"3\"/>"},
      // The same expanded name again after a binding that would name it
      // otherwise: the default namespace, or a prefix rebound to its URI.
      {"E a urn:d | N | T urn:d | /N | A x urn:d | T 1 | /A | A x urn:d | T 2 | /A | /E",
       "<a xmlns=\"urn:d\" xmlns:ns1=\"urn:d\" ns1:x=\"2\"/>"},
      {"E a | N q | T urn:2 | /N | E b | A x urn:1 | T 1 | /A | N q | T urn:1 | /N | A x urn:1 | T 2 | /A | /E | /E",
       "<a xmlns:q=\"urn:2\"><b xmlns:q=\"urn:1\" xmlns:ns1=\"urn:1\" ns1:x=\"2\"/></a>"},
      {"E a | A x | /A | /E", "<a x=\"\"/>"},
      {"E a | A x | T 1 | T 2 | /A | T t | /E", "<a x=\"12\">t</a>"},
      // Namespace declarations come before the attributes, whatever the order of the events.
      {"E a | A x | T 1 | /A | N p | T urn:p | /N | /E", "<a xmlns:p=\"urn:p\" x=\"1\"/>"},
      // After content, or outside any element: the output error that stops the run.
      {"E a | T x | A y | T 1 | /A | /E", "!Misplaced attribute: 'y', ''"},
      {"E a | E b | /E | A p:y urn:q | T 1 | /A | /E", "!Misplaced attribute: 'p:y', 'urn:q'"},
      {"E a | C | /C | A y | /A | /E", "!Misplaced attribute: 'y', ''"},
      {"A y urn:q | T 1 | /A", "!Misplaced attribute: 'y', 'urn:q'"},
  });
}

TEST(OutputElementStack, CommentsAndProcessingInstructions) {
  RunTable({
      {"E a | C | T hi | T ! | /C | P t d | P u | /E", "<a><!--hi!--><?t d?><?u?></a>"},
      {"C | T top | /C | E a | /E", "<!--top--><a/>"},
      // A pending start tag is sent before a comment or processing instruction.
      {"E a | A x | T 1 | /A | P t d | /E", "<a x=\"1\"><?t d?></a>"},
  });
}

// Nodes that arrive while text is collected are refused with a recoverable
// error, once for the outermost; an element's text is kept, the text of the
// other nodes is dropped, and the collected text survives.
TEST(OutputElementStack, NodesInsideCollectedText) {
  RunTable({
      {"E a | A x | T 1 | C | T c | /C | T 2 | /A | /E", "<a x=\"12\"/>", "37"},
      {"E a | A x | T 1 | E b | T 2 | A y | T no | /A | /E | T 3 | /A | /E", "<a x=\"123\"/>", "38"},
      {"E a | A x | T 1 | P t d | T 2 | /A | /E", "<a x=\"12\"/>", "39"},
      {"E a | A x | T 1 | A y | T 2 | /A | T 3 | /A | /E", "<a x=\"13\"/>", "36"},
      {"E a | A x | T 1 | N p | T urn:p | /N | T 2 | /A | /E", "<a x=\"12\"/>", "40"},
      {"E a | C | T 1 | P t d | T 2 | /C | /E", "<a><!--12--></a>", "39"},
      {"E a | C | E b | T x | E c | T y | /E | /E | /C | /E", "<a><!--xy--></a>", "38"},
      {"E a | C | T 1 | C | T 2 | /C | T 3 | /C | /E", "<a><!--13--></a>", "37"},
      {"E a | A x | E b | T 1 | C | T c | /C | P t | /E | /A | /E", "<a x=\"1\"/>", "38"},
      // Each refused node outside another refused node is reported.
      {"E a | A x | E b | /E | C | /C | /A | /E", "<a x=\"\"/>", "38,37"},
      // The element refused inside the attribute leaves the tag open for more attributes.
      {"E a | A x | E b | /E | /A | A y | T 2 | /A | T t | /E", "<a x=\"\" y=\"2\">t</a>", "38"},
  });
}

// After a failure the nodes still open end innermost first, down to the
// count taken before, with what they had; refused nodes count too.
TEST(OutputElementStack, EndingOpenNodes) {
  RunTable({
      {"E a | E b | A x | T 1 | X 1 | T t | /E", "<a><b x=\"1\"/>t</a>"},
      {"E a | E b | T t | C | T c | X 0", "<a><b>t<!--c--></b></a>"},
      {"E a | C | T c | E r | T d | X 1 | /E", "<a><!--cd--></a>", "38"},
      {"E a | A x | E b | T t | X 1 | A y | /A | /E", "<a x=\"t\" y=\"\"/>", "38"},
      {"E a | N p | T urn:p | X 1 | E p:b urn:p | /E | /E", "<a xmlns:p=\"urn:p\"><p:b/></a>"},
      {"E a | X 2 | /E", "<a/>"},
  });
}

TEST(OutputElementStack, TextOnlyStackKeepsCharacterData) {
  struct TextCase {
    const char* script;
    const char* text;
    const char* reports;
  } cases[] = {
      {"T a | E b | T c | /E | T d", "acd", "38"},
      {"T a | C | T x | /C | P t d | T e", "ae", "37,39"},
      {"A x | T 1 | /A | N p | T urn:p | /N | T z", "z", "36,40"},
      {"E b | A x | T 1 | /A | E c | T 2 | /E | /E", "2", "38"},
  };
  for (const auto& c : cases) {
    for (bool replay : {false, true}) {
      CResult r = Text(U(c.script), replay);
      EXPECT_EQ(r.output, c.text) << c.script;
      EXPECT_EQ(r.reports, c.reports) << c.script;
    }
  }
}

TEST(OutputElementStack, CdataSectionElements) {
  auto options = XmlOptions();
  options->AddCdataSectionElement(u"", u"code");
  options->AddCdataSectionElement(u"urn:p", u"code");
  RunTable(
      {
          {"E code | T a<b | /E", "<code><![CDATA[a<b]]></code>"},
          {"E p:code urn:p | N p | T urn:p | /N | T x | /E", "<p:code xmlns:p=\"urn:p\"><![CDATA[x]]></p:code>"},
          {"E code urn:q | N | T urn:q | /N | T a<b | /E", "<code xmlns=\"urn:q\">a&lt;b</code>"},
          // Only the element's own text: a child that is not listed is escaped.
          {"E code | E b | T a<b | /E | /E", "<code><b>a&lt;b</b></code>"},
      },
      options.Get());
}

TEST(OutputElementStack, PreserveSpace) {
  auto options = XmlOptions();
  options->SetIndent(true);
  RunTable(
      {
          {"E a | E b | /E | /E", "<a>\r\n  <b/>\r\n</a>"},
          {"E a | A xml:space http://www.w3.org/XML/1998/namespace | T preserve | /A | E b | E c | /E | /E | /E",
           "<a xml:space=\"preserve\"><b><c/></b></a>"},
          // An inner xml:space with another value ends it.
          {"E a | A xml:space http://www.w3.org/XML/1998/namespace | T preserve | /A | E b | "
           "A xml:space http://www.w3.org/XML/1998/namespace | T default | /A | E c | /E | /E | /E",
           "<a xml:space=\"preserve\"><b xml:space=\"default\">\r\n    <c/>\r\n  </b></a>"},
          // The text element of the XSLT namespace preserves space for itself only.
          {"E t | N x | T http://www.w3.org/1999/XSL/Transform | /N | E x:text http://www.w3.org/1999/XSL/Transform | "
           "E b | E c | /E | /E | /E | /E",
           "<t xmlns:x=\"http://www.w3.org/1999/XSL/Transform\">\r\n  <x:text><b>\r\n      <c/>\r\n    </b></x:text>\r\n</t>"},
      },
      options.Get());
}

TEST(OutputElementStack, Characters) {
  RunTable({
      {"E a | T x<y | D <b>&amp; | /E", "<a>x&lt;y&lt;b&gt;&amp;amp;</a>"},
      {"T top | E a | T | /E", "top<a></a>"},
  });
}

TEST(OutputElementStack, StackWithoutHandlerOrReporter) {
  auto stack = Core::Make<COutputElementStack>(static_cast<Xslt::COutputHandler*>(nullptr));
  stack->StartDocument();
  Send(*stack, u"E a | A x | E b | /E | /A | C | T c | /C | N p | T urn:p | /N | E p:b urn:p | /E | /E");
  stack->EndDocument();
  EXPECT_THROW(Send(*stack, u"A x | /A"), XsltPrivate::COutputException);
}

TEST(OutputElementStack, OptionsReachTheHandler) {
  auto options = XmlOptions();
  options->SetMethod(Xslt::COutputOptions::kText);
  CResult r = Write(u"E a | T x<y | /E", false, options.Get());
  EXPECT_EQ(r.output, "x<y");
}

TEST(OutputElementStack, ReporterScopeRestoresThePreviousReporter) {
  auto handler = Core::Make<XsltPrivate::CStringOutputHandler>();
  auto stack = Core::Make<COutputElementStack>(handler.Get(), COutputElementStack::EContent::kTextOnly);
  CReports outer, inner;
  stack->SetErrorReporter(&outer);
  stack->StartDocument();
  {
    COutputElementStack::CReporterScope scope(*stack, &inner);
    Send(*stack, u"C | /C");
  }
  Send(*stack, u"P t");
  stack->SetErrorReporter(nullptr);
  EXPECT_EQ(inner.codes, "37");
  EXPECT_EQ(outer.codes, "39");
}

TEST(OutputException, Messages) {
  using XsltPrivate::COutputException;
  struct {
    COutputException e;
    const char16_t* message;
  } cases[] = {
      {COutputException(0, u"p:x", u"urn:p"), u"Misplaced attribute: 'p:x', 'urn:p'"},
      {COutputException(0), u"Misplaced attribute: '', ''"},
      {COutputException(1), u"Misplaced comment"},
      {COutputException(2, u"pi"), u"Misplaced processing instruction: 'pi'"},
      {COutputException(3), u"Default namespace not allowed"},
      {COutputException(4), u"Unclassified output exception"},
      {COutputException(-1), u"Unclassified output exception"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.e.GetMessage(), c.message) << c.e.GetCode();
  // Caught as a writer error, the family it belongs to.
  try {
    throw COutputException(2, u"t");
  } catch (const XmlWriter::CWriterException& e) {
    EXPECT_EQ(e.GetCode(), 2);
  }
}

} // namespace

namespace {

// Counts the bytes written and keeps none of them.
class CCountingStream : public Core::IStream {
public:
  int32_t Read(uint8_t*, int32_t) override { return 0; }
  int32_t Write(const uint8_t*, int32_t count) override {
    bytes += count;
    return count;
  }
  int32_t Seek(int32_t, int32_t) override { return 0; }
  int32_t Tell() override { return 0; }
  int64_t bytes = 0;
};

// A million elements, each with a namespace node, an attribute and text,
// under a few levels of nesting: the stack reuses its frames and tables, so
// the run holds nothing per element.
TEST(OutputElementStack, MillionElements) {
  auto stream = Core::Make<CCountingStream>();
  auto handler = Core::Make<Xslt::CBasicOutputHandler>();
  handler->SetEncodingHandler(Core::Make<Unicode::CEncodingMap>().Get());
  handler->SetOutputStream(stream.Get());
  auto stack = Core::Make<COutputElementStack>(handler.Get());
  stack->SetOutputOptions(OutputTest::XmlOptions().Get());
  stack->StartDocument();
  stack->StartElement(u"root", u"");
  const int kGroups = 1000, kItems = 1000;
  for (int g = 0; g < kGroups; ++g) {
    stack->StartElement(u"p:group", u"urn:p");
    stack->StartNamespace(u"p");
    stack->Characters(u"urn:p", 5, false);
    stack->EndNamespace();
    for (int i = 0; i < kItems - 1; ++i) {
      stack->StartElement(u"p:item", u"urn:p");
      stack->StartNamespace(u"p");
      stack->Characters(u"urn:p", 5, false);
      stack->EndNamespace();
      stack->StartAttribute(u"n", u"");
      stack->Characters(u"1", 1, false);
      stack->EndAttribute();
      stack->Characters(u"text", 4, false);
      stack->EndElement();
    }
    stack->EndElement();
  }
  stack->EndElement();
  stack->EndDocument();
  // <root>, then per group <p:group xmlns:p="urn:p"> and </p:group>, and
  // per item <p:item n="1">text</p:item>.
  const int64_t group = 25 + 10, item = 14 + 4 + 9;
  EXPECT_EQ(stream->bytes, 6 + kGroups * (group + (kItems - 1) * item) + 7);
}

} // namespace

namespace {

// A namespace node is in force (writing it would change nothing) only on
// an open start tag whose bindings already hold it; a recording keeps all.
TEST(OutputElementStack, NamespacesAlreadyInForce) {
  auto log = Core::Make<OutputTest::CEventLog>();
  auto stack = Core::Make<XsltPrivate::COutputElementStack>(log.Get());
  stack->SetOutputOptions(OutputTest::XmlOptions().Get());
  const Core::StringView xml = u"http://www.w3.org/XML/1998/namespace";
  stack->StartDocument();
  EXPECT_FALSE(stack->IsNamespaceInForce(u"xml", xml));  // no start tag
  OutputTest::Send(*stack, u"E a | N p | T urn:p | /N");
  const struct {
    const char16_t* prefix;
    const char16_t* uri;
    bool inForce;
  } cases[] = {
      {u"xml", u"http://www.w3.org/XML/1998/namespace", true},
      {u"xml", u"urn:x", true},  // never declared either
      {u"p", u"urn:p", true},
      {u"p", u"urn:q", false},
      {u"q", u"urn:p", false},
      {u"", u"", true},
      {u"", u"urn:d", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stack->IsNamespaceInForce(c.prefix, c.uri), c.inForce) << Core::ToUtf8(c.prefix);
  // Not while an attribute's text is collected, nor once content began.
  stack->StartAttribute(u"x", u"");
  EXPECT_FALSE(stack->IsNamespaceInForce(u"xml", xml));
  stack->EndAttribute();
  OutputTest::Send(*stack, u"E b");
  EXPECT_TRUE(stack->IsNamespaceInForce(u"p", u"urn:p"));
  OutputTest::Send(*stack, u"T t");
  EXPECT_FALSE(stack->IsNamespaceInForce(u"p", u"urn:p"));
  OutputTest::Send(*stack, u"/E | /E");
  stack->EndDocument();

  auto fragment = Core::Make<XsltPrivate::CResultTreeFragmentValue>();
  auto capture = Core::Make<XsltPrivate::COutputElementStack>(&fragment->GetRecording());
  capture->StartDocument();
  OutputTest::Send(*capture, u"E a");
  EXPECT_FALSE(capture->IsNamespaceInForce(u"xml", xml));
}

} // namespace
