/*
 * Tests the double wrapper CNumber: ToString writes finite values as plain decimal digits with no
 * exponent and at most six fraction digits, and FromString parses a minus sign, digits and one
 * point set among whitespace, while rejected texts leave the output unchanged. Round, Floor,
 * Ceiling, the arithmetic operators, mod, the comparisons and ToInt keep the IEEE double rules for
 * signed zero, infinities and NaN. Expected results are either literal texts or the C library's
 * own results, and the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "xpath/Number.h"

namespace {

using Xpath::CNumber;

// Used both as an input and as the expected result of overflowing parses.
const double kInf = std::numeric_limits<double>::infinity();

// Converting to UTF-8 lets results compare with char literals and print readably when a check
// fails.
std::string Text(CNumber n) { return Core::ToUtf8(n.ToString()); }

TEST(Number, ToStringCases) {
  // Rounding happens at the sixth fraction digit: 0.0000004 gives "0" and 0.0000016 gives
  // "0.000002". A negative value that rounds to zero keeps its sign ("-0"), yet negative zero
  // itself prints "0".
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1, "1"},
      {1.5, "1.5"},
      {-0.25, "-0.25"},
      {100, "100"},
      {-7, "-7"},
      {12.50, "12.5"},
      {0.0000004, "0"},
      {0.0000016, "0.000002"},
      {0.0000001, "0"},
      {-0.0000001, "-0"},
      {1.0 / 3, "0.333333"},
      {2.0 / 3, "0.666667"},
      {0.1 + 0.2, "0.3"},
      {1e21, "1000000000000000000000"},
      {123456789012.0, "123456789012"},
      {0.5, "0.5"},
      {9.9999999, "10"},
      {0.0, "0"},
      {-0.0, "0"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
  };
  // Streaming the double names the failing case in the gtest message.
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.value;
  EXPECT_EQ(Text(CNumber::NaN()), "NaN");

  // The extremes: every digit of the exact value, six fraction digits at
  // most, rounded as the C library's fixed format rounds (an exact tie to
  // the even digit), the sign kept when the digits round to zero.
  const std::string e308 =
      "100000000000000001097906362944045541740492309677311846336810682903157585404911491537163328978494688899061249"
      "669721172515611590283743140088328307009198146046031271664502933027185697489699588559043338384466165001178426"
      "897626212945177628091195786707458122783970171784415105291802893207873272974885715430223118336";
  // The texts are std::string because the negative case is built at run time by prefixing e308.
  struct Case2 {
    double value;
    std::string text;
  } extremes[] = {
      {1e308, e308},
      {-1e308, "-" + e308},
      {5e-324, "0"},
      {-5e-324, "-0"},
      {-1e-7, "-0"},
      {std::numeric_limits<double>::min(), "0"},
      {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is no double
      {9007199254740994.0, "9007199254740994"},
      {0.0078125, "0.007812"},
      {0.0234375, "0.023438"},
      {1e15 + 0.25, "1000000000000000.25"},
      {0.9999995, "1"},
      {-999999.9999996, "-1000000"},
      {1e-6, "0.000001"},
      {4.5e15, "4500000000000000"},
  };
  // Ties are settled to the even digit: 0.0078125 ends in 2 at its sixth digit, so it stays
  // "0.007812", while 0.0234375 ends in 7 and rounds up to "0.023438".
  for (const auto& c : extremes) EXPECT_EQ(Text(c.value), c.text) << c.value;
  // The largest double is written out in full, never with an exponent.
  std::string max = Text(std::numeric_limits<double>::max());
  // The largest double is about 1.797e308, so its integer part has 309 digits and there is no
  // fraction.
  EXPECT_EQ(max.size(), 309u);
  EXPECT_EQ(max.substr(0, 6), "179769");

  Core::String appended = u"n=";
  // AppendTo adds to the text already in the string and leaves the prefix in place.
  CNumber(2.5).AppendTo(appended);
  EXPECT_EQ(appended, u"n=2.5");
}

// Whole numbers take a short road; their text must be the one the general
// formatting gives, on both sides of where that road ends.
TEST(Number, WholeNumbersAreTheirDigits) {
  // The value 2^63 is one past the int64 range. The nearest double below it is 2^63 - 1024, which
  // is why that case expects 9223372036854774784.
  const double two63 = 9223372036854775808.0;
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {-1, "-1"},
      {-2147483648.0, "-2147483648"},
      {4294967296.0, "4294967296"},
      {9007199254740992.0, "9007199254740992"},
      {-9007199254740992.0, "-9007199254740992"},
      {9007199254740996.0, "9007199254740996"},
      {std::nextafter(two63, 0.0), "9223372036854774784"},
      {-std::nextafter(two63, 0.0), "-9223372036854774784"},
      {two63, "9223372036854775808"},
      {-two63, "-9223372036854775808"},
      {18446744073709551616.0, "18446744073709551616"},
      {std::nextafter(1e21, 0.0), "999999999999999868928"},
      {-1e21, "-1000000000000000000000"},
      {std::nextafter(1e21, 1e22), "1000000000000000131072"},
      {1e22, "10000000000000000000000"},
      {std::nextafter(1.0, 0.0), "1"},
      {std::nextafter(-3.0, 0.0), "-3"},
      {-0.5, "-0.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.value;
  // Every seventh integer across plus and minus 100000 must match std::to_string exactly.
  for (int64_t n = -100000; n <= 100000; n += 7) EXPECT_EQ(Text(double(n)), std::to_string(n));
  // The sequence n = 3n + 1 (1, 4, 13, 40, ...) grows geometrically, so a few dozen steps reach
  // 2^53, and every value stays exactly representable.
  for (int64_t n = 1; n < int64_t(1) << 53; n = n * 3 + 1) {
    EXPECT_EQ(Text(double(n)), std::to_string(n));
    EXPECT_EQ(Text(-double(n)), std::to_string(-n));
  }
}

TEST(Number, FromStringAccepts) {
  struct Case {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"12", 12}, {u" 12 ", 12}, {u"-12.5", -12.5}, {u".5", 0.5}, {u"-.5", -0.5}, {u"5.", 5},
      {u"\t7\r\n", 7}, {u"007", 7}, {u"0.1", 0.1},
      // Whole numbers either side of the 15 digits that are always exact.
      {u"999999999999999", 999999999999999.0}, {u"-000000000000001", -1},
      {u"9007199254740993", 9007199254740992.0}, {u"12345678901234567890", 12345678901234567890.0},
  };
  for (const auto& c : cases) {
    // Starting from 99 exposes a parse that reports success without writing its result.
    CNumber n(99.0);
    ASSERT_TRUE(CNumber::FromString(c.text, n)) << Core::ToUtf8(c.text);
    EXPECT_EQ(n.GetValue(), c.value) << Core::ToUtf8(c.text);
  }
  CNumber z(1.0);
  // The string "-0" must give negative zero, which ToString then prints as "0".
  ASSERT_TRUE(CNumber::FromString(u"-0", z));
  EXPECT_TRUE(z.IsNegativeZero());
  EXPECT_EQ(z.ToString(), u"0");
  // Very long digit runs still give the nearest double, overflow included.
  CNumber big;
  // Four hundred nines overflow to positive infinity and are still accepted.
  ASSERT_TRUE(CNumber::FromString(Core::String(400, u'9'), big));
  EXPECT_TRUE(big.IsPositiveInfinity());
  CNumber longFraction;
  // A point, a hundred zeros and a 1 give the double nearest 1e-101.
  ASSERT_TRUE(CNumber::FromString(u"0." + Core::String(100, u'0') + u"1", longFraction));
  EXPECT_EQ(longFraction.GetValue(), 1e-101);
}

TEST(Number, FromStringOfHundredThousandDigits) {
  // Each case is at least a hundred thousand characters long.
  const size_t k = 100000;
  struct Case {
    const char* what;
    Core::String text;
    double value;
  } cases[] = {
      {"thirds", u"0." + Core::String(k, u'3'), 1.0 / 3},
      {"nines", Core::String(k, u'9'), kInf},
      {"negative overflow", u"-1" + Core::String(k, u'0'), -kInf},
      {"underflow", u"0." + Core::String(k, u'0') + u"1", 0},
      {"zeros around 1e300", u"1" + Core::String(300, u'0') + u"." + Core::String(k, u'0'), 1e300},
      // 2^53 + 1 lies halfway between two doubles: only the last of the
      // hundred thousand digits tips it up.
      {"tie broken at the end", u"9007199254740993." + Core::String(k, u'0') + u"1", 9007199254740994.0},
      {"tie", u"9007199254740993." + Core::String(k, u'0'), 9007199254740992.0},
      {"blanks around", Core::String(k, u' ') + u"-0.5" + Core::String(k, u'0') + Core::String(k, u'\n'), -0.5},
  };
  for (const auto& c : cases) {
    CNumber n(42.0);
    // Each case starts from 42, so a parse that reports success without writing fails the value
    // check.
    ASSERT_TRUE(CNumber::FromString(c.text, n)) << c.what;
    EXPECT_EQ(n.GetValue(), c.value) << c.what;
  }
  CNumber z(1.0);
  // Negative zero survives a long run of zero fraction digits.
  ASSERT_TRUE(CNumber::FromString(u"-0." + Core::String(k, u'0'), z));
  EXPECT_TRUE(z.IsNegativeZero());
  CNumber untouched(42.0);
  // A single bad character after a hundred thousand digits still rejects the whole text and leaves
  // 42 in place.
  EXPECT_FALSE(CNumber::FromString(Core::String(k, u'1') + u"x", untouched));
  EXPECT_EQ(untouched.GetValue(), 42.0);

  // Ten million digits: a parse that is not linear in the length would not
  // end within the test's timeout.
  Core::String huge = u"0." + Core::String(10 * 1000 * 1000, u'7');
  CNumber h;
  ASSERT_TRUE(CNumber::FromString(huge, h));
  // Seven repeated ten million times is closest to 7/9.
  EXPECT_EQ(h.GetValue(), 7.0 / 9);
}

TEST(Number, FromStringRejectsAndLeavesOutUntouched) {
  const char16_t* rejected[] = {u"",  u"   ", u"+1",  u"1e3", u"1,5",  u"- 1", u"Infinity", u"NaN",
                                u"0x10", u"1 2", u".",  u"-",   u"-.",   u"\f1",  u"1\u00a0",   u"..5",
                                u"1.2.3", u"\u0661"};
  // Each rejected text covers one rule: a plus sign, exponents, names, hexadecimal, an inner
  // blank, a bare point or sign, a form feed, a non-ASCII space or digit, or a second point. The
  // value must remain 42 for each.
  for (const char16_t* text : rejected) {
    CNumber n(42.0);
    EXPECT_FALSE(CNumber::FromString(text, n)) << Core::ToUtf8(text);
    EXPECT_EQ(n.GetValue(), 42.0) << Core::ToUtf8(text);
  }
}

TEST(Number, Round) {
  struct Case {
    double in;
    double out;
  } cases[] = {
      {0.5, 1},      {1.5, 2},       {2.5, 3},   {-1.5, -1}, {-2.5, -2},      {-0.51, -1},
      {0.4, 0},      {-1.2, -1},     {1e300, 1e300},        {kInf, kInf},    {-kInf, -kInf},
      // floor(x + 0.5) gives 1 here: the sum rounds up to 1.0.
      {0.49999999999999994, 0},
      // From 2^52 on, x + 0.5 is not representable and rounds to even: odd
      // integers would move to the next even one.
      {4503599627370497.0, 4503599627370497.0},
      {9007199254740994.0, 9007199254740994.0},
      {-4503599627370497.0, -4503599627370497.0},
      // Either side of 2^52, where the last fraction (one half) goes.
      {4503599627370495.5, 4503599627370496.0},
      {-4503599627370495.5, -4503599627370495.0},
      {4503599627370496.0, 4503599627370496.0},
      {-4503599627370496.0, -4503599627370496.0},
      {-3.7, -4},    {-3.5, -3},     {-0.500001, -1},       {3.4999999999999996, 3},
      {9223372036854775808.0, 9223372036854775808.0},       {-1e300, -1e300},
  };
  // Halves round toward positive infinity: 2.5 gives 3, while -2.5 gives -2 and -1.5 gives -1.
  for (const auto& c : cases) EXPECT_EQ(CNumber(c.in).Round().GetValue(), c.out) << c.in;

  // Values from -0.5 up to zero, -0.5 included, round to negative zero, and ToString still prints
  // it as "0".
  for (double negZeroCase : {-0.3, -0.5, -0.0, -1e-300}) {
    CNumber r = CNumber(negZeroCase).Round();
    EXPECT_TRUE(r.IsNegativeZero()) << negZeroCase;
    EXPECT_EQ(r.ToString(), u"0");
  }
  EXPECT_TRUE(CNumber(0.0).Round().IsPositiveZero());
  EXPECT_TRUE(CNumber(0.3).Round().IsPositiveZero());
  // NaN passes through Round unchanged.
  EXPECT_TRUE(CNumber::NaN().Round().IsNaN());
}

TEST(Number, FloorCeilingAndArithmetic) {
  EXPECT_EQ(CNumber(-1.5).Floor().GetValue(), -2);
  EXPECT_EQ(CNumber(-1.5).Ceiling().GetValue(), -1);
  // Ceiling of a negative fraction above -1 yields negative zero, as C's ceil does.
  EXPECT_TRUE(CNumber(-0.5).Ceiling().IsNegativeZero());

  EXPECT_EQ((CNumber(5) % CNumber(2)).GetValue(), 1);
  // The remainder takes the sign of the dividend: -5 mod 2 is -1, while 5 mod -2 is 1.
  EXPECT_EQ((CNumber(-5) % CNumber(2)).GetValue(), -1);
  EXPECT_EQ((CNumber(5) % CNumber(-2)).GetValue(), 1);
  EXPECT_EQ((CNumber(5.5) % CNumber(2)).GetValue(), 1.5);
  // A zero divisor or an infinite dividend gives NaN, not an error.
  EXPECT_TRUE((CNumber(5) % CNumber(0)).IsNaN());
  EXPECT_TRUE((CNumber(kInf) % CNumber(2)).IsNaN());
  EXPECT_TRUE((CNumber(1) / CNumber(0)).IsPositiveInfinity());
  EXPECT_TRUE((CNumber(-1) / CNumber(0)).IsNegativeInfinity());
  EXPECT_TRUE((CNumber(0) / CNumber(0)).IsNaN());
  EXPECT_TRUE((-CNumber(0.0)).IsNegativeZero());
  EXPECT_TRUE((-CNumber::NaN()).IsNaN());
  EXPECT_EQ((CNumber(2) * CNumber(3) - CNumber(1) + CNumber(0.5)).GetValue(), 5.5);
}

// mod is the remainder of the truncating division, exact and signed like the
// dividend (zero included) for every pair of operands, whole or not.
TEST(Number, ModIsTheExactRemainderForEveryPair) {
  // These operands cover signed zeros, denormal-scale and huge magnitudes, values on both sides of
  // 2^53, infinities and NaN, and every pair of them is checked.
  const double values[] = {0.0, -0.0, 1, -1, 2, -2, 3, 7, -7, 10, 699, -700, 2.5, -0.5, 1e-300,
                           4503599627370495.0, 9007199254740991.0, 9007199254740992.0, -9007199254740993.0,
                           1e19, -1e300, kInf, -kInf, CNumber::NaN().GetValue()};
  for (double a : values) {
    for (double b : values) {
      // std::fmod is exact and takes the dividend's sign, so it serves as the reference for every
      // pair.
      double expected = std::fmod(a, b);
      double got = (CNumber(a) % CNumber(b)).GetValue();
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << a << " mod " << b;
      } else {
        EXPECT_EQ(got, expected) << a << " mod " << b;
        // The sign bit is checked separately because EXPECT_EQ treats 0 and -0 as equal.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << a << " mod " << b;
      }
    }
  }
}

TEST(Number, ComparisonsAndTests) {
  CNumber nan = CNumber::NaN();
  // NaN is unordered: every comparison involving it is false except !=.
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < CNumber(1));
  EXPECT_FALSE(nan >= CNumber(1));
  EXPECT_FALSE(nan <= nan);
  // Negative zero equals zero and is not less than it, although IsNegativeZero still tells the two
  // apart.
  EXPECT_TRUE(CNumber::NegativeZero() == CNumber(0));
  EXPECT_FALSE(CNumber::NegativeZero() < CNumber(0));
  EXPECT_TRUE(CNumber(1) < CNumber(2) && CNumber(2) > CNumber(1) && CNumber(2) >= CNumber(2));

  EXPECT_TRUE(CNumber::NegativeZero().IsNegativeZero());
  EXPECT_FALSE(CNumber::NegativeZero().IsPositiveZero());
  EXPECT_TRUE(CNumber(0).IsPositiveZero());
  EXPECT_FALSE(CNumber(0).IsNegativeZero());
  EXPECT_TRUE(CNumber(kInf).IsPositiveInfinity() && !CNumber(kInf).IsNegativeInfinity());
  EXPECT_TRUE(CNumber(-kInf).IsNegativeInfinity() && !CNumber(-kInf).IsPositiveInfinity());
  // 1e308 is finite, so it must not count as infinity.
  EXPECT_FALSE(CNumber(1e308).IsPositiveInfinity());
}

TEST(Number, ToInt) {
  // ToInt truncates toward zero, maps NaN to 0 and clamps out-of-range values to the int32 limits.
  EXPECT_EQ(CNumber(2.9).ToInt(), 2);
  EXPECT_EQ(CNumber(-2.9).ToInt(), -2);
  EXPECT_EQ(CNumber::NaN().ToInt(), 0);
  EXPECT_EQ(CNumber(kInf).ToInt(), INT32_MAX);
  EXPECT_EQ(CNumber(-1e20).ToInt(), INT32_MIN);
  // An int32 argument, INT32_MIN included, is held exactly as a double.
  EXPECT_EQ(CNumber(int32_t{-2147483647 - 1}).GetValue(), -2147483648.0);
}

} // namespace
