/*
 * Checks the string and platform helpers on UTF-16 text, mostly from tables that print the input's
 * UTF-8 form when a check fails. The text helpers cover ASCII-only case handling, splitting into
 * pieces and counting characters without breaking surrogate pairs, and trimming and normalizing
 * white space. They also cover narrow text and parsing numbers in a fixed grammar whatever the
 * locale. A fixture sets environment variables and unsets them after each test, and path tests
 * fold "." and ".." against the current directory as plain text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>
#include <vector>

#include "core/StringHelpers.h"

namespace {

using Core::String;

TEST(StringHelpers, CaseMappingTouchesAsciiLettersOnly) {
  // The ASCII characters just outside the letter ranges (`, {, @, [) and the Latin-1 letters must
  // come back unchanged in both directions.
  String s = u"aZ09\u00E9\u00DF\u00C9{`@[";
  Core::ToUpper(s);
  EXPECT_EQ(s, u"AZ09\u00E9\u00DF\u00C9{`@[");
  Core::ToLower(s);
  EXPECT_EQ(s, u"az09\u00E9\u00DF\u00C9{`@[");
}

// Text longer than a 31-bit count goes on in pieces; shown with small pieces.
TEST(StringHelpers, PiecesCoverTheTextAndKeepSurrogatePairsWhole) {
  struct {
    String text;
    size_t max;
    std::vector<String> pieces;
  } const cases[] = {
      {u"", 4, {}},
      {u"abcdefgh", 4, {u"abcd", u"efgh"}},
      {u"abcdef", 4, {u"abcd", u"ef"}},
      {u"abc\xD800\xDC00" u"def", 4, {u"abc", u"\xD800\xDC00" u"de", u"f"}},
      {u"abc\xD800", 4, {u"abc\xD800"}},
      {u"\xD800\xDC00\xD800\xDC00", 3, {u"\xD800\xDC00", u"\xD800\xDC00"}},
  };
  for (const auto& c : cases) {
    std::vector<String> got;
    // Each call adds one piece of at most max units. With "abc" and a pair, a 4-unit cut would
    // split the pair, so the first piece stops at 3. The next piece is the pair and "de", and "f"
    // comes last. A lone high surrogate at the end stays in its piece.
    Core::ForEachPiece(c.text, [&](const char16_t* units, int32_t count) { got.emplace_back(units, size_t(count)); },
                       c.max);
    EXPECT_EQ(got, c.pieces) << Core::ToUtf8(c.text);
  }
  // The default piece fits a signed 32-bit count with room to spare.
  EXPECT_LE(Core::kMaxTextPiece, size_t(INT32_MAX) / 2 + 1);
}

// The first surrogate is found wherever it lies, whatever units lie around
// it: the units next to the surrogate range, and those whose bits come close
// to it, are no surrogates.
TEST(StringHelpers, FindSurrogateAtEveryPosition) {
  const char16_t neighbours[] = {0x0000, 0x0001, 0xD7FF, 0xE000, 0xF800, 0xFFFF, 0x5800, 0xD000};
  const char16_t surrogates[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF};
  for (char16_t fill : neighbours) {
    for (size_t length = 0; length <= 40; ++length) {
      String text(length, fill);
      // With no surrogate at all, the result is the text's length.
      ASSERT_EQ(Core::FindSurrogate(text), length) << int(fill) << " " << length;
      for (size_t at = 0; at < length; ++at) {
        for (char16_t surrogate : surrogates) {
          String with = text;
          with[at] = surrogate;
          // A second surrogate right after the first checks that the first one is reported, not a
          // later one.
          if (at + 1 < length) with[at + 1] = surrogates[0];
          ASSERT_EQ(Core::FindSurrogate(with), at) << int(fill) << " " << length << " " << at;
        }
      }
    }
  }
}

// A surrogate pair is one character; an unpaired surrogate is one as well.
// The long rows put the pair beyond the first blocks the search skips.
TEST(StringHelpers, CharactersCountSurrogatePairsOnce) {
  // At 70 units, the plain rows reach past 64 units.
  String longPlain(70, u'x');
  String longPair = longPlain + u"\U0001F600y";
  struct {
    String text;
    size_t surrogate, characters, unitsOfTwo, unitsOfSixtyNine;
  } const cases[] = {
      {u"", 0, 0, 0, 0},
      {u"ab", 2, 2, 2, 2},
      {u"a\U0001F600b", 1, 3, 3, 4},
      {u"\U0001F600\U0001F600", 0, 2, 4, 4},
      {u"\xD800" u"a\xDC00", 0, 3, 2, 3},
      {u"a\xD800", 1, 2, 2, 2},
      {longPlain, 70, 70, 2, 69},
      {longPair, 70, 72, 2, 69},
      {String(68, u'x') + u"\U0001F600", 68, 69, 2, 70},
  };
  // Columns: the index of the first surrogate, the character count, the units the first 2
  // characters take and the units the first 69 take. For example, in "a😀b" the first 2 characters
  // take 1 + 2 = 3 units, and asking for 69 gives all 4 units. A low surrogate before a high one
  // forms no pair, so it counts as 3 characters.
  for (const auto& c : cases) {
    std::string name = Core::ToUtf8(c.text);
    EXPECT_EQ(Core::FindSurrogate(c.text), c.surrogate) << name;
    EXPECT_EQ(Core::CountCharacters(c.text), c.characters) << name;
    EXPECT_EQ(Core::UnitsOfCharacters(c.text, 2), c.unitsOfTwo) << name;
    EXPECT_EQ(Core::UnitsOfCharacters(c.text, 69), c.unitsOfSixtyNine) << name;
  }
  size_t units = 0;
  // CharacterAt decodes the pair at unit 1 and sets units to 2. A lone surrogate comes back as
  // itself with units set to 1.
  EXPECT_EQ(Core::CharacterAt(u"a\U0001F600", 1, units), char32_t(0x1F600));
  EXPECT_EQ(units, 2u);
  EXPECT_EQ(Core::CharacterAt(u"\xD800" u"a", 0, units), char32_t(0xD800));
  EXPECT_EQ(units, 1u);
}

TEST(StringHelpers, ReverseAndTrim) {
  struct Case {
    const char16_t* in;
    const char16_t* reversed;
    const char16_t* left;
    const char16_t* right;
  } cases[] = {
      {u"", u"", u"", u""},
      {u"x", u"x", u"x", u"x"},
      {u" \t\n\v\f\r", u"\r\f\v\n\t ", u"", u""},
      {u" a b ", u" b a ", u"a b ", u" a b"},
      {u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
      {u"a\U0001F600", u"\xDE00\xD83D" u"a", u"a\U0001F600", u"a\U0001F600"},
  };
  // Reverse works on units, so a surrogate pair comes out low-then-high. Trimming removes the six
  // ASCII white-space characters but not U+00A0.
  for (const auto& c : cases) {
    String r = c.in, l = c.in, t = c.in;
    Core::Reverse(r);
    Core::TrimLeft(l);
    Core::TrimRight(t);
    EXPECT_EQ(r, c.reversed) << Core::ToUtf8(c.in);
    EXPECT_EQ(l, c.left) << Core::ToUtf8(c.in);
    EXPECT_EQ(t, c.right) << Core::ToUtf8(c.in);
  }
}

// XML white space is space, tab, CR and LF only; text already normal comes
// back as itself, not copied.
TEST(StringHelpers, NormalizeSpaceOfXmlWhiteSpace) {
  struct Case {
    const char16_t* in;
    const char16_t* normalized;
    bool copied;
  } cases[] = {
      {u"", u"", false},
      {u"a b", u"a b", false},
      {u"a", u"a", false},
      {u" a", u"a", true},
      {u"a ", u"a", true},
      {u"a  b", u"a b", true},
      {u"a\tb", u"a b", true},
      {u"\r\n a \n\t b\r", u"a b", true},
      {u" \t\r\n", u"", true},
      {u"a\vb\f", u"a\vb\f", false},
      {u"a\u00A0b", u"a\u00A0b", false},
  };
  for (const auto& c : cases) {
    Core::StringView in = c.in;
    String scratch;
    Core::StringView out = Core::NormalizeSpace(in, scratch);
    EXPECT_EQ(String(out), c.normalized) << Core::ToUtf8(c.in);
    // "copied" means the result points into scratch rather than into the input. Text that is
    // already normal is returned as a view of the input.
    EXPECT_EQ(out.data() != in.data(), c.copied) << Core::ToUtf8(c.in);
  }
  // The low 16 bits of U+10020 match a space, yet it is not treated as one; an all-ones value is
  // not either.
  EXPECT_FALSE(Core::IsXmlSpace(U'\U00010020'));
  EXPECT_FALSE(Core::IsXmlSpace(static_cast<char32_t>(-1)));
}

// Bytes above 0x7F keep their value; they are not sign-extended to U+FF80 and up.
TEST(StringHelpers, NarrowTextIsOneUnitPerByte) {
  String s = u"old";
  // AssignNarrow replaces the old contents instead of appending to them.
  Core::AssignNarrow(s, "A\xE9\xFF\x80");
  EXPECT_EQ(s, u"A\u00E9\u00FF\u0080");
  Core::AssignNarrow(s, "");
  EXPECT_EQ(s, u"");

  auto narrow = Core::NarrowString(u"a\u00FF");
  ASSERT_TRUE(narrow);
  EXPECT_EQ(*narrow, "a\xFF");
  // A unit above 0xFF has no one-byte form, so no string is returned. Empty text still gives an
  // empty string, not a failure.
  EXPECT_FALSE(Core::NarrowString(u"a\u0100"));
  ASSERT_TRUE(Core::NarrowString(u""));
  EXPECT_EQ(*Core::NarrowString(u""), "");
}

TEST(StringHelpers, CompareNoCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int32_t sign;
  } cases[] = {
      {u"utf-8", u"UTF-8", 0}, {u"UTF-8", u"UTF-16", 1}, {u"UTF", u"UTF-8", -1}, {u"UTF-8", u"UTF", 1},
      {u"", u"", 0},           {u"a", u"", 1},           {u"\u00E9", u"\u00C9", 1}, {u"[", u"a", 1},
  };
  for (const auto& c : cases) {
    int32_t r = Core::CompareNoCase(c.a, c.b);
    // Only the sign is checked. "[" after "a" fits comparing upper-case forms (0x5B > 0x41), and é
    // vs É shows that non-ASCII letters are not folded.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << Core::ToUtf8(c.a) << " " << Core::ToUtf8(c.b);
  }
}

TEST(StringHelpers, IntToWideString) {
  EXPECT_EQ(Core::IntToWideString(0), u"0");
  EXPECT_EQ(Core::IntToWideString(-42), u"-42");
  // The most negative value is formatted in full, with no overflow when its sign is dropped.
  EXPECT_EQ(Core::IntToWideString(std::numeric_limits<int32_t>::min()), u"-2147483648");
  EXPECT_EQ(Core::IntToWideString(std::numeric_limits<int32_t>::max()), u"2147483647");
}

TEST(StringHelpers, ParseDouble) {
  struct Good {
    const char16_t* text;
    double value;
  } good[] = {
      {u" \t12.5\n ", 12.5}, {u"-1e3", -1000}, {u"+7", 7},     {u"5.", 5},     {u".5", 0.5},
      {u"1E+2", 100},       {u"2e-1", 0.2},   {u"-0", -0.0},   {u"007", 7},    {u"0.1", 0.1},
  };
  // Accepted forms allow surrounding ASCII white space, one sign, digits on either side of the dot
  // and an exponent with an optional sign.
  for (const auto& c : good) {
    double v = 0;
    EXPECT_TRUE(Core::ParseDouble(c.text, v)) << Core::ToUtf8(c.text);
    EXPECT_EQ(v, c.value) << Core::ToUtf8(c.text);
  }
  double v = 0;
  // Overflow still counts as success and gives +infinity, too-small values give 0, and the
  // smallest subnormal is parsed exactly.
  ASSERT_TRUE(Core::ParseDouble(u"1e999", v));
  EXPECT_TRUE(std::isinf(v) && v > 0);
  ASSERT_TRUE(Core::ParseDouble(u"-1e-999", v));
  EXPECT_EQ(v, 0.0);
  ASSERT_TRUE(Core::ParseDouble(u"4.9406564584124654e-324", v));
  EXPECT_EQ(v, std::numeric_limits<double>::denorm_min());

  const char16_t* bad[] = {u"",    u"   ",  u"12abc", u"0x10", u"Infinity", u"inf", u"nan", u".",  u"1e",
                           u"1e+", u"--1", u"+-1",   u"1 2",  u"1,5",      u"\u0661", u"\u00A012", u"e5"};
  // Rejected: words for infinity or NaN, hex, a lone dot, unfinished exponents, doubled signs,
  // inner space or a comma, a non-ASCII digit, a leading no-break space and an exponent with no
  // digits.
  for (const char16_t* text : bad) EXPECT_FALSE(Core::ParseDouble(text, v)) << Core::ToUtf8(text);
}

TEST(StringHelpers, ParseDoubleIgnoresTheLocale) {
  // A locale with a decimal comma must not change the grammar.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  // The checks run even when neither locale exists. The locale is restored before skipping so
  // later tests see the old one.
  bool changed = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  double v = 0;
  EXPECT_TRUE(Core::ParseDouble(u"1.5e400", v));
  EXPECT_TRUE(Core::ParseDouble(u"1.5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(Core::ParseDouble(u"1,5", v));
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!changed) GTEST_SKIP() << "no locale with a decimal comma installed";
}

class EnvironmentTest : public ::testing::Test {
protected:
  void Set(const char* name, const char* value) {
    ::setenv(name, value, 1);
    // The names are kept so TearDown can unset every variable this test set.
    m_names.push_back(name);
  }
  void TearDown() override {
    for (const auto& name : m_names) ::unsetenv(name.c_str());
  }
  std::vector<std::string> m_names;
};

TEST_F(EnvironmentTest, Lookup) {
  // Lookup ignores ASCII case when one name matches. When names differ only by case, the exact
  // spelling wins, as the two "twice" rows show.
  Set("KELTO_TEST_EMPTY", "");
  Set("Kelto_Test_Mixed", "mixed");
  Set("KELTO_TEST_UTF8", "caf\xC3\xA9 \xE2\x82\xAC");
  Set("KELTO_TEST_BAD", "a\xFF");
  Set("kelto_test_twice", "lower");
  Set("KELTO_TEST_TWICE", "upper");
  struct Case {
    const char16_t* name;
    const char16_t* value;  // null: not found
  } cases[] = {
      {u"KELTO_TEST_EMPTY", u""},
      {u"kelto_test_mixed", u"mixed"},
      {u"KELTO_TEST_MIXED", u"mixed"},
      {u"KELTO_TEST_UTF8", u"caf\u00E9 \u20AC"},
      {u"KELTO_TEST_BAD", u"a\uFFFD"},
      {u"kelto_test_twice", u"lower"},
      {u"KELTO_TEST_TWICE", u"upper"},
      {u"KELTO_TEST_MISSING", nullptr},
      {u"KELTO_TEST_MIXE", nullptr},
      {u"", nullptr},
      {u"KELTO_TEST_EMPTY=", nullptr},
      {u"KELTO_TEST_UTF8\u0130", nullptr},
  };
  for (const auto& c : cases) {
    String value = u"unchanged";
    bool found = Core::GetEnvironmentValue(c.name, value);
    EXPECT_EQ(found, c.value != nullptr) << Core::ToUtf8(c.name);
    // A failed lookup leaves the output untouched. An invalid byte in a value becomes U+FFFD, and
    // a name with '=', an empty name or a non-ASCII letter finds nothing.
    EXPECT_EQ(value, c.value ? c.value : u"unchanged") << Core::ToUtf8(c.name);
  }
}

TEST(Platform, GetFullPathFoldsDotsAsText) {
  String cwd = Core::FromUtf8(std::filesystem::current_path().string());
  // Relative names join the current directory with one slash; the root already ends in one.
  if (cwd != u"/") cwd += u'/';
  struct Case {
    const char16_t* name;
    String path;
  } cases[] = {
      {u"a.xml", cwd + u"a.xml"},
      {u"./x/../b.xml", cwd + u"b.xml"},
      {u"sub/dir/", cwd + u"sub/dir/"},
      {u"sub/.", cwd + u"sub"},
      {u"/abs/./p//q/../r.xml", u"/abs/p/r.xml"},
      {u"/../../x", u"/x"},
      {u"/", u"/"},
      {u"/a/..", u"/"},
      {u"/no/such/place/\u00E9 x.xml", u"/no/such/place/\u00E9 x.xml"},
      {u"/a/...", u"/a/..."},
  };
  // A trailing slash is kept, "." and doubled slashes go away, ".." never climbs above the root,
  // "..." is an ordinary name, and paths that do not exist are still accepted.
  for (const auto& c : cases) {
    String path = u"unchanged";
    EXPECT_TRUE(Core::GetFullPath(c.name, path)) << Core::ToUtf8(c.name);
    EXPECT_EQ(path, c.path) << Core::ToUtf8(c.name);
  }
  String path = u"unchanged";
  EXPECT_FALSE(Core::GetFullPath(u"", path));
  EXPECT_FALSE(Core::GetFullPath(String(u"a\0b", 3), path));
  // Both failing calls must leave the output as it was.
  EXPECT_EQ(path, u"unchanged");
}

TEST(Platform, GetFullPathDoesNotResolveLinks) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kelto-path-" + std::to_string(::getpid()));
  fs::create_directories(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  fs::path saved = fs::current_path();
  fs::current_path(dir);
  String path;
  bool ok = Core::GetFullPath(u"link/../f.xml", path);
  // The working directory is restored and the folder removed before any assertion, so a failure
  // cannot leave the process inside a deleted directory.
  fs::current_path(saved);
  fs::remove_all(dir);
  ASSERT_TRUE(ok);
  // The current directory is as the system reports it (the temporary folder
  // itself may lie behind a link); the name's own ".." is folded as text.
  EXPECT_EQ(path.substr(path.size() - 6), u"/f.xml");
  // Folding "link/.." as text removes both names; following the link would have brought in "real".
  EXPECT_EQ(path.find(u"link"), String::npos);
  EXPECT_EQ(path.find(u"real"), String::npos);
}

} // namespace
