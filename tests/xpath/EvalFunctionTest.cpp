/*
 * Evaluates XPath 1.0 core-function calls against one small document and compares a text
 * description of each result. The description is, for example, "number 3", "string ab" or "boolean
 * true"; a node-set is given as its element names in document order, and a failure as "error" with
 * a code. The fixture loads the document in its constructor, Eval and Message evaluate an
 * expression (optionally from a given context node), and m_host supplies the variable bindings and
 * namespace declarations that later tests add. The cases cover library lookup, node-set, string,
 * boolean and number functions, characters beyond the BMP, argument errors, and string values that
 * are built on or reused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xpath/support/EvalFixture.h"

namespace {

using XpathTest::CEvalFixture;

// The document has xml:lang on the root, id attributes "b" and "a" that id() finds, ref elements
// holding id lists, three n elements with one non-numeric, m holding one character above U+FFFF,
// elements under an empty and an "en" language, and a comment.
class EvalFunctions : public CEvalFixture {
protected:
  EvalFunctions() {
    Load(u"<r xml:lang='EN-us'><p:item xmlns:p='urn:p' id='b'>x</p:item><t id='a'> 12 </t>"
         u"<ref>a b</ref><ref>zz</ref><n>1</n><n>2</n><n>x</n><m>&#x10000;</m>"
         u"<l xml:lang=''><e/></l><g xml:lang='en'><h><k/></h></g><!--c--></r>");
  }
};

TEST_F(EvalFunctions, Library) {
  Core::XInterface<Xpath::CCoreFunctionLibrary> library = new Xpath::CCoreFunctionLibrary();
  EXPECT_TRUE(library->HasFunction(u"", u"concat"));
  EXPECT_FALSE(library->HasFunction(u"urn:x", u"concat"));
  EXPECT_FALSE(library->HasFunction(u"", u"Concat"));
  // GetFunction hands out the same object on every lookup of one name.
  EXPECT_EQ(library->GetFunction(u"", u"count").Get(), library->GetFunction(u"", u"count").Get());
  EXPECT_FALSE(library->GetFunction(u"urn:x", u"count"));
  // current() belongs to XSLT, not to the XPath core library, so the lookup fails.
  EXPECT_FALSE(library->GetFunction(u"", u"current"));
  const char16_t* names[] = {u"last", u"position", u"count", u"id", u"local-name", u"namespace-uri", u"name",
                             u"string", u"concat", u"starts-with", u"contains", u"substring-before",
                             u"substring-after", u"substring", u"string-length", u"normalize-space",
                             u"translate", u"boolean", u"not", u"true", u"false", u"lang", u"number", u"sum",
                             u"floor", u"ceiling", u"round"};
  for (const char16_t* name : names) EXPECT_TRUE(library->HasFunction(u"", name)) << Core::ToUtf8(name);
}

TEST_F(EvalFunctions, NodeSetFunctions) {
  // At top level last() and position() are 1, since the context is the document node alone, and
  // the name functions give '' on an empty node-set. id() splits its string on any whitespace and
  // skips unknown ids; given a node-set it uses each node's string, so ref "a b" finds both
  // elements, "zz" finds none, and id(1) finds nothing.
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"count(//n)", "number 3"},
      {u"count(//n | //ref)", "number 5"},
      {u"//n[last()]", "n"},
      {u"//n[position() = 2] = 2", "boolean true"},
      {u"string(//n[last() - 1])", "string 2"},
      {u"last()", "number 1"},
      {u"position()", "number 1"},
      {u"local-name(/nothing)", "string "},
      {u"namespace-uri(/nothing)", "string "},
      {u"name(/nothing)", "string "},
      {u"name(/r/*[1])", "string p:item"},
      {u"local-name(/r/*[1])", "string item"},
      {u"namespace-uri(/r/*[1])", "string urn:p"},
      // nodes without an expanded name have none
      {u"name(/r/t/text())", "string "},
      {u"name(/)", "string "},
      {u"name(//comment())", "string "},
      {u"not(name(//comment())) and name(/r/t/text()) = ''", "boolean true"},
      {u"name(/r/*[1]/namespace::p)", "string p"},
      {u"name(/r/@*)", "string xml:lang"},
      {u"local-name(/r/*)", "string item"},
      {u"local-name(/r/*[1]/namespace::p)", "string p"},
      {u"namespace-uri(/r/*[1]/namespace::p)", "string "},
      {u"name()", "string "},
      {u"id('a  b\ta')", "p:item t"},
      {u"id('b a')", "p:item t"},
      {u"id('')", ""},
      {u"id('   ')", ""},
      {u"id('nothing')", ""},
      {u"id(//ref)", "p:item t"},
      {u"id(//ref[2])", ""},
      {u"id(1)", ""},
      {u"id('a')/text() = ' 12 '", "boolean true"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

TEST_F(EvalFunctions, StringFunctions) {
  // substring rounds start and length: 1.5 and 2.6 become 2 and 3 and select positions 2 to 4,
  // "bcd". A NaN bound gives '', and -42 with an infinite length gives everything. The literal 1e0
  // is expected to give error 3. string-length() with no argument measures the root's string
  // value: x, " 12 ", "a b", "zz", 1, 2, x and the one character in m make 14.
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"string(1 div 3)", "string 0.333333"},
      {u"string(//n)", "string 1"},
      {u"string(false())", "string false"},
      {u"string(/r/t)", "string  12 "},
      {u"concat(1, true(), 'x')", "string 1truex"},
      {u"concat('a', 'b', 'c', 'd')", "string abcd"},
      {u"starts-with('ab', 'abc')", "boolean false"},
      {u"starts-with('abc', '')", "boolean true"},
      {u"starts-with('abc', 'ab')", "boolean true"},
      {u"contains('', '')", "boolean true"},
      {u"contains('abc', 'bc')", "boolean true"},
      {u"contains('abc', 'cb')", "boolean false"},
      {u"substring-before('abc', '')", "string "},
      {u"substring-before('1999/04/01', '/')", "string 1999"},
      {u"substring-after('abc', '')", "string abc"},
      {u"substring-after('abc', 'c')", "string "},
      {u"substring-after('1999/04/01', '/')", "string 04/01"},
      {u"substring-after('abc', 'x')", "string "},
      {u"substring('abcde', 1.5, 2.6)", "string bcd"},
      {u"substring('abcde', 0, 3)", "string ab"},
      {u"substring('abcde', 2)", "string bcde"},
      {u"substring('abcde', 0 div 0, 3)", "string "},
      {u"substring('abcde', 1, 0 div 0)", "string "},
      {u"substring('abcde', -42, 1 div 0)", "string abcde"},
      {u"substring('abcde', -1 div 0, 1 div 0)", "string "},
      {u"substring('abcde', 3, -1)", "string "},
      {u"substring('abcde', 7)", "string "},
      {u"substring('abcde', 0 div 0)", "string "},
      {u"substring('abcde', 5, 1e0)", "error 3"},
      {u"substring('abcde', 5, 100)", "string e"},
      {u"substring('abcde', 1 div 0)", "string "},
      {u"string-length('abc')", "number 3"},
      {u"string-length(/r/m)", "number 1"},
      {u"string-length()", "number 14"},
      {u"normalize-space('\t a\r\n  b ')", "string a b"},
      {u"normalize-space('  \t ')", "string "},
      {u"normalize-space(/r/t)", "string 12"},
      {u"translate('bar', 'abc', 'ABC')", "string BAr"},
      {u"translate('--aaa--', 'abc-', 'ABC')", "string AAA"},
      {u"translate('aa', 'aa', 'xy')", "string xx"},
      {u"translate('abc', '', 'xyz')", "string abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
  // With a context node, the no-argument forms use that node's string value " 12 ", which has
  // length 4.
  EXPECT_EQ(Eval(u"string()", Node(u"/r/t")), "string  12 ");
  EXPECT_EQ(Eval(u"normalize-space()", Node(u"/r/t")), "string 12");
  EXPECT_EQ(Eval(u"string-length()", Node(u"/r/t")), "number 4");
}

// Numbers are written into concat() and read as substring() positions as
// string() and round() give them, and a string built from a string level by
// level, as a recursion builds it, keeps every earlier level's value.
TEST_F(EvalFunctions, ConcatAndSubstringOfNumbers) {
  m_host.Variables().Bind(u"", u"i", XpathTest::Number(123));
  m_host.Variables().Bind(u"", u"tail", XpathTest::String(u"0123456789abcdefghij"));
  // Numbers turn into strings as string() gives them. 1 div 3 is 0.333333 and 0.0000001 becomes 0
  // at six decimals. 12345678901234567890 prints as its nearest double, 12345678901234567168, and
  // 9007199254740993 reads as 9007199254740992. The last case takes 123 div 41 = 3 and 123 mod 4 =
  // 3, so it selects characters 3 to 5, "234".
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"concat($tail, $i mod 10)", "string 0123456789abcdefghij3"},
      {u"substring(concat($tail, $i mod 10), 1, 20)", "string 0123456789abcdefghij"},
      {u"substring(concat($tail, $i mod 10), 2, 20)", "string 123456789abcdefghij3"},
      {u"concat(1 div 3, '|', -0, '|', 0 div 0, '|', -1 div 0, '|', 1e0)", "error 3"},
      {u"concat(1 div 3, '|', -0, '|', 0 div 0, '|', -1 div 0, '|', 2.50)", "string 0.333333|0|NaN|-Infinity|2.5"},
      {u"concat(-1 div 3, 12345678901234567890, 0.0000001)", "string -0.333333123456789012345671680"},
      {u"concat($i * 2, $i - 123, 9007199254740993)", "string 24609007199254740992"},
      {u"substring(12345, 2, 3)", "string 234"},
      {u"substring(-0.5, 1)", "string -0.5"},
      {u"substring('abcde', -0.5, 2)", "string a"},
      {u"substring('abcde', 0.5, 1.4999999999999998)", "string a"},
      {u"substring('abcde', 2.5, 0.5)", "string c"},
      {u"substring('abcde', 1, 4503599627370497)", "string abcde"},
      {u"substring($tail, $i div 41, $i mod 4)", "string 234"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);

  // A tail cut back to its length after each digit, 30 levels deep, every
  // level kept alive.
  Core::XInterface<Xpath::CExpr> step = XpathTest::Compile(u"substring(concat($tail, $i mod 10), 1, 20)");
  Core::XInterface<Xpath::CExpr> grow = XpathTest::Compile(u"concat($tail, $i mod 10)");
  std::vector<Core::XInterface<Xpath::CValue>> levels;
  std::string expected;
  m_host.Variables().Bind(u"", u"tail", XpathTest::String(u""));
  // Even i runs step, which appends the digit and keeps the first 20 characters; odd i runs grow,
  // which only appends. expected mirrors this, so from i = 20 each even level drops the newest
  // digit, and the final odd level ends with 21 characters.
  for (int i = 0; i < 30; ++i) {
    m_host.Variables().Bind(u"", u"i", XpathTest::Number(i));
    auto context = m_host.MakeContext(m_document);
    levels.push_back((i % 2 ? grow : step)->Evaluate(context.Get()));
    m_host.Variables().Bind(u"", u"tail", levels.back());
    expected += char('0' + i % 10);
    if (i % 2 == 0 && expected.size() > 20) expected.resize(20);
  }
  std::string tail = XpathTest::DescribeValue(*levels.back());
  EXPECT_EQ(tail, "string " + expected);
  // Earlier levels still read as built: level 0 is "0" and level 5 is "012345", although later
  // levels were bound over them.
  EXPECT_EQ(XpathTest::DescribeValue(*levels[0]), "string 0");
  EXPECT_EQ(XpathTest::DescribeValue(*levels[5]), "string 012345");
}

// Positions and lengths count characters: a surrogate pair is one, and no
// function cuts one in two.
TEST_F(EvalFunctions, CharactersBeyondTheBmpAreOneEach) {
  // translate pairs characters, not units. An emoji in the from string maps to the character at
  // the same position in the to string, so "XY" supplies X. A from character with no partner is
  // deleted, so in the third translate case b becomes the emoji and the emoji itself disappears.
  struct Case {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"string-length('a\U0001F600b')", "number 3"},
      {u"string-length('\U0001F600\U00010000')", "number 2"},
      {u"substring('a\U0001F600b', 2, 1)", "string \U0001F600"},
      {u"substring('a\U0001F600b', 3)", "string b"},
      {u"substring('a\U0001F600b', 1.5, 1)", "string \U0001F600"},
      {u"substring('a\U0001F600b', 0, 3)", "string a\U0001F600"},
      {u"substring('a\U0001F600b', -1, 1 div 0)", "string a\U0001F600b"},
      {u"substring('\U0001F600\U0001F600\U0001F600', 2, 1)", "string \U0001F600"},
      {u"substring('\U0001F600\U0001F600', 3)", "string "},
      {u"substring('\U0001F600\U0001F600', 2, 1 div 0)", "string \U0001F600"},
      {u"substring(/r/m, 1, 1)", "string \U00010000"},
      {u"substring-before('a\U0001F600b', 'b')", "string a\U0001F600"},
      {u"substring-after('a\U0001F600b', '\U0001F600')", "string b"},
      {u"translate('a\U0001F600b', '\U0001F600', 'XY')", "string aXb"},
      {u"translate('aXb', 'X', '\U0001F600')", "string a\U0001F600b"},
      {u"translate('a\U0001F600b\U0001F600', 'b\U0001F600', '\U0001F600')", "string a\U0001F600"},
      {u"translate('\U0001F600x', 'x', 'y')", "string \U0001F600y"},
      {u"translate('\U0001F600\U0001F601', '\U0001F601\U0001F600', 'ab')", "string ba"},
      {u"normalize-space(' \U0001F600  a ')", "string \U0001F600 a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

TEST_F(EvalFunctions, BooleanAndNumberFunctions) {
  // lang() compares against the nearest xml:lang, ignoring case, and also matches a prefix that
  // ends at '-'. The empty xml:lang on l hides the root's EN-us, and the document node has none.
  // round() takes halves upward, so -0.5 gives -0 (1 div it is -Infinity) and -2.5 gives -2.
  // number('1e3') is NaN, as is sum() over the non-numeric n.
  struct Case {
    const char16_t* context;
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"/r/t", u"lang('en')", "boolean true"},
      {u"/r/t", u"lang('en-US')", "boolean true"},
      {u"/r/t", u"lang('EN')", "boolean true"},
      {u"/r/t", u"lang('e')", "boolean false"},
      {u"/r/t", u"lang('EN-US-x')", "boolean false"},
      {u"/r/g/h/k", u"lang('en')", "boolean true"},
      {u"/r/l/e", u"lang('en')", "boolean false"},
      {u"/", u"lang('en')", "boolean false"},
      {u"/", u"lang($undefined)", "error 14"},
      {u"/", u"sum(/nothing)", "number 0"},
      {u"/", u"sum(//n)", "number NaN"},
      {u"/", u"sum(//n[. != 'x'])", "number 3"},
      {u"/", u"round(-0.5)", "number 0"},
      {u"/", u"1 div round(-0.5)", "number -Infinity"},
      {u"/", u"round(-0.6)", "number -1"},
      {u"/", u"round(2.5)", "number 3"},
      {u"/", u"round(-2.5)", "number -2"},
      {u"/", u"round(0 div 0)", "number NaN"},
      {u"/", u"floor(-1.5)", "number -2"},
      {u"/", u"ceiling(-1.5)", "number -1"},
      {u"/", u"ceiling('x')", "number NaN"},
      {u"/r/t", u"number()", "number 12"},
      {u"/", u"number('1e3')", "number NaN"},
      {u"/", u"number(true())", "number 1"},
      {u"/", u"not(/nothing)", "boolean true"},
      {u"/", u"boolean('false')", "boolean true"},
      {u"/", u"boolean(0)", "boolean false"},
      {u"/", u"true()", "boolean true"},
      {u"/", u"false()", "boolean false"},
  };
  for (const auto& c : cases) {
    Dom::XNode node = Node(c.context);
    ASSERT_TRUE(node) << Core::ToUtf8(c.context);
    EXPECT_EQ(Eval(c.text, node), c.expected) << Core::ToUtf8(c.text);
  }
}

TEST_F(EvalFunctions, ArgumentErrors) {
  // The messages show the order of checks: argument count comes before argument types, and an
  // unknown function is reported before any problem in its arguments. Among arguments, the first
  // unbound variable is named even when a later one has an undeclared prefix, while a prefixed
  // name on its own fails on the prefix.
  struct Case {
    const char16_t* text;
    const char* message;
  } cases[] = {
      {u"count()", "Invalid number of 'count' arguments"},
      {u"count('a')", "Invalid 'count' argument type (position 1)"},
      {u"count(1, 'a')", "Invalid number of 'count' arguments"},
      {u"true(1)", "Invalid number of 'true' arguments"},
      {u"concat('a')", "Invalid number of 'concat' arguments"},
      {u"sum(1)", "Invalid 'sum' argument type (position 1)"},
      {u"local-name(1)", "Invalid 'local-name' argument type (position 1)"},
      {u"namespace-uri('x')", "Invalid 'namespace-uri' argument type (position 1)"},
      {u"name(true())", "Invalid 'name' argument type (position 1)"},
      {u"last(1)", "Invalid number of 'last' arguments"},
      {u"position(1)", "Invalid number of 'position' arguments"},
      {u"id()", "Invalid number of 'id' arguments"},
      {u"name(/, /)", "Invalid number of 'name' arguments"},
      {u"string(1, 2)", "Invalid number of 'string' arguments"},
      {u"starts-with('a')", "Invalid number of 'starts-with' arguments"},
      {u"contains('a')", "Invalid number of 'contains' arguments"},
      {u"substring-before('a')", "Invalid number of 'substring-before' arguments"},
      {u"substring-after('a')", "Invalid number of 'substring-after' arguments"},
      {u"substring('a')", "Invalid number of 'substring' arguments"},
      {u"substring('a', 1, 2, 3)", "Invalid number of 'substring' arguments"},
      {u"string-length('a', 'b')", "Invalid number of 'string-length' arguments"},
      {u"normalize-space('a', 'b')", "Invalid number of 'normalize-space' arguments"},
      {u"translate('a', 'b')", "Invalid number of 'translate' arguments"},
      {u"boolean()", "Invalid number of 'boolean' arguments"},
      {u"not()", "Invalid number of 'not' arguments"},
      {u"false(1)", "Invalid number of 'false' arguments"},
      {u"lang()", "Invalid number of 'lang' arguments"},
      {u"number(1, 2)", "Invalid number of 'number' arguments"},
      {u"floor()", "Invalid number of 'floor' arguments"},
      {u"ceiling()", "Invalid number of 'ceiling' arguments"},
      {u"round()", "Invalid number of 'round' arguments"},
      {u"sum()", "Invalid number of 'sum' arguments"},
      {u"unknown(1 div 0, $unbound)", "Function ':unknown' (namespace ) not found in expression context"},
      {u"q:f()", "Prefix 'q' not found in expression context"},
      {u"$q:x", "Prefix 'q' not found in expression context"},
      {u"$x", "Variable ':x' (namespace ) not bound in expression context"},
      {u"f($p:x, $undefined)", "Function ':f' (namespace ) not found in expression context"},
      {u"concat($undefined, $p:x)", "Variable ':undefined' (namespace ) not bound in expression context"},
  };
  for (const auto& c : cases) EXPECT_EQ(Message(c.text), c.message) << Core::ToUtf8(c.text);

  // After u is declared and x is bound, the messages name the namespace URI next to the prefixed
  // name.
  m_host.Namespaces().Declare(u"u", u"urn:u");
  m_host.Variables().Bind(u"", u"x", XpathTest::Number(1));
  EXPECT_EQ(Message(u"u:count(/)"), "Function 'u:count' (namespace urn:u) not found in expression context");
  EXPECT_EQ(Message(u"$u:x"), "Variable 'u:x' (namespace urn:u) not bound in expression context");
}

// String arguments are read in place (string values, text and attribute
// nodes) and long results share their text; the values stay right whatever
// is built from them afterwards.
TEST_F(EvalFunctions, StringFunctionsOverLongStrings) {
  Core::String words;
  for (int i = 0; i < 100; ++i) words += Core::FromUtf8(std::to_string(i)) + u" ";
  m_host.Variables().Bind(u"", u"words", XpathTest::String(words));
  std::string w = Core::ToUtf8(words);
  // Expected values come from the same cuts on the UTF-8 copy w, which matches the string
  // character for character because the words are ASCII.
  struct Case {
    const char16_t* text;
    std::string expected;
  } cases[] = {
      {u"substring-after($words, '9 ')", "string " + w.substr(w.find("9 ") + 2)},
      {u"substring-before($words, '99')", "string " + w.substr(0, w.find("99"))},
      {u"substring($words, 3)", "string " + w.substr(2)},
      {u"substring($words, 3, 5)", "string " + w.substr(2, 5)},
      {u"string-length(substring-after(substring-after($words, '1 '), '2 '))",
       "number " + std::to_string(w.size() - w.find("2 ") - 2)},
      {u"concat(substring-after($words, '98 '), '|', substring-after($words, '97 '))", "string 99 |98 99 "},
      {u"concat($words, /r/@*, /r/t, //ref, 7)", "string " + w + "EN-us 12 a b7"},
      {u"concat(/r/t, $words) = concat(string(/r/t), $words)", "boolean true"},
      {u"string($words) = $words", "boolean true"},
      {u"contains(concat($words, 'end'), '99 end')", "boolean true"},
      {u"starts-with(substring-after($words, '50 '), '51 52')", "boolean true"},
      {u"translate(substring($words, 1, 6), '0123', 'abc')", "string a b c "},
      {u"normalize-space(substring-after($words, '96'))", "string 97 98 99"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);

  // The same cuts where every word ends in a character beyond the BMP.
  Core::String faces;
  // Each number is followed by one emoji: 10 one-digit and 90 two-digit numbers give 190 digits,
  // which with 100 faces make length 290.
  for (int i = 0; i < 100; ++i) faces += Core::FromUtf8(std::to_string(i)) + u"\U0001F600";
  m_host.Variables().Bind(u"", u"faces", XpathTest::String(faces));
  std::string f = Core::ToUtf8(faces);
  const std::string face = "\U0001F600";
  // Characters 21 to 220: the words 10 to 75 and the digits of 76.
  std::string middle;
  for (int i = 10; i < 76; ++i) middle += std::to_string(i) + face;
  middle += "76";
  struct Case faceCases[] = {
      {u"string-length($faces)", "number 290"},
      {u"substring($faces, 3)", "string " + f.substr(f.find(face) + face.size())},
      {u"substring($faces, 21, 200)", "string " + middle},
      {u"string-length(substring($faces, 21, 200))", "number 200"},
      {u"substring(substring-after($faces, '97'), 2)", "string 98" + face + "99" + face},
  };
  for (const auto& c : faceCases) EXPECT_EQ(Eval(c.text), c.expected) << Core::ToUtf8(c.text);
}

// A literal hands out one value, which no function that takes it as an
// argument changes: concat() grows its own copy of the text.
TEST_F(EvalFunctions, LiteralsKeepTheirValue) {
  Core::XInterface<Xpath::CExpr> expr = XpathTest::Compile(u"'text'");
  auto context = m_host.MakeContext(m_document);
  auto a = expr->Evaluate(context.Get());
  auto b = expr->Evaluate(context.Get());
  // Both evaluations of the literal return the same value object.
  EXPECT_EQ(a.Get(), b.Get());
  Core::XInterface<Xpath::CExpr> twice = XpathTest::Compile(u"concat(concat('text', 'a'), concat('text', 'b'))");
  EXPECT_EQ(twice->Evaluate(context.Get())->GetString(), u"textatextb");
  EXPECT_EQ(twice->Evaluate(context.Get())->GetString(), u"textatextb");
  // The concat calls that started from 'text' left the literal's value unchanged.
  EXPECT_EQ(a->GetString(), u"text");
}

} // namespace
