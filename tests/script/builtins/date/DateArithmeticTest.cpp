/*
 * Checks the date arithmetic functions against fixed expectations and against a slow reference.
 * Each time value is split into its eight fields, and the fields are compared as a whole. The Make
 * functions are checked for truncation, for overflow into the next unit and for NaN. A model that
 * steps one year at a time from 1970 cross-checks the closed forms at random points over the whole
 * valid range of ±8.64e15 ms.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "script/builtins/date/DateArithmetic.h"

namespace {

using namespace EcmaScript;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Fields {
  double year, month, date, weekDay, hour, minute, second, ms;
  // The defaulted == compares the doubles one by one, so a NaN field never matches; every case
  // below has only finite fields.
  bool operator==(const Fields&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Fields& f) {
  return os << f.year << "-" << f.month << "-" << f.date << " (" << f.weekDay << ") " << f.hour << ":" << f.minute
            << ":" << f.second << "." << f.ms;
}

// The brace order must follow the member order of Fields. The 1970-01-01 case shows that month is
// zero-based and that weekDay counts Sunday as 0, giving Thursday 4.
Fields FieldsOf(double t) {
  return {YearFromTime(t), MonthFromTime(t), DateFromTime(t), WeekDay(t),
          HourFromTime(t), MinFromTime(t),   SecFromTime(t),  msFromTime(t)};
}

TEST(DateArithmetic, FieldsOfTimeValues) {
  struct Case {
    double t;
    Fields fields;
  } cases[] = {
      {0, {1970, 0, 1, 4, 0, 0, 0, 0}},
      {-1, {1969, 11, 31, 3, 23, 59, 59, 999}},
      {951782400000, {2000, 1, 29, 2, 0, 0, 0, 0}},         // 2000-02-29
      {951868799999, {2000, 1, 29, 2, 23, 59, 59, 999}},
      {951868800000, {2000, 2, 1, 3, 0, 0, 0, 0}},          // day after a leap day
      {946684799000, {1999, 11, 31, 5, 23, 59, 59, 0}},
      {1e12, {2001, 8, 9, 0, 1, 46, 40, 0}},
      {4102444800000, {2100, 0, 1, 5, 0, 0, 0, 0}},         // 2100 is no leap year
      {-11676096000000, {1600, 0, 1, 6, 0, 0, 0, 0}},
      {-62135596800000, {1, 0, 1, 1, 0, 0, 0, 0}},
      {-62167219200000, {0, 0, 1, 6, 0, 0, 0, 0}},
      {8.64e15, {275760, 8, 13, 6, 0, 0, 0, 0}},             // the last valid time value
      {-8.64e15, {-271821, 3, 20, 2, 0, 0, 0, 0}},           // the first
  };
  for (const Case& c : cases) EXPECT_EQ(FieldsOf(c.t), c.fields) << "t = " << c.t;
}

TEST(DateArithmetic, DaysAndYears) {
  EXPECT_EQ(Day(-1), -1);
  // -1 ms is the last millisecond of day -1, so its time within the day is 86400000 - 1.
  EXPECT_EQ(TimeWithinDay(-1), 86399999);
  EXPECT_FALSE(std::signbit(TimeWithinDay(-0.0)));
  for (double y : {1900.0, 2100.0, 1999.0, -1.0}) EXPECT_EQ(DaysInYear(y), 365) << y;
  for (double y : {2000.0, 2004.0, 0.0, -4.0, 1600.0}) EXPECT_EQ(DaysInYear(y), 366) << y;
  EXPECT_EQ(DayFromYear(1970), 0);
  EXPECT_EQ(DayFromYear(2000), 10957);
  EXPECT_EQ(DayFromYear(1969), -365);
  EXPECT_EQ(InLeapYear(951782400000), 1);
  EXPECT_EQ(InLeapYear(0), 0);
  EXPECT_EQ(DayWithinYear(951782400000), 59);
  // The sign follows the divisor: -7 = 3 * -3 + 2, where fmod would give -1.
  EXPECT_EQ(Modulo(-7, 3), 2);
  EXPECT_EQ(Modulo(7.5, 2), 1.5);
}

TEST(DateArithmetic, MakeFunctions) {
  EXPECT_EQ(MakeTime(1, 2, 3, 4), 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4);
  EXPECT_EQ(MakeTime(25, 0, 0, 0), 90000000);
  // Each argument is truncated toward zero before use (1.9 → 1, -0.5 → 0, 0.7 → 0), which leaves
  // exactly one hour.
  EXPECT_EQ(MakeTime(1.9, -0.5, 0, 0.7), 3600000);
  EXPECT_TRUE(std::isnan(MakeTime(kNaN, 0, 0, 0)));
  EXPECT_TRUE(std::isnan(MakeTime(0, kInf, 0, 0)));

  double leapDay = Day(951782400000);
  EXPECT_EQ(MakeDay(2000, 1, 29), leapDay);
  EXPECT_EQ(MakeDay(2000.9, 1.9, 29.9), leapDay);
  // Day 60 of January overflows: the 31 days of January leave day 29 of February, which exists in
  // 2000.
  EXPECT_EQ(MakeDay(2000, 0, 60), leapDay);
  EXPECT_EQ(MakeDay(2000, 12, 1), Day(978307200000));   // 2001-01-01
  EXPECT_EQ(MakeDay(2000, -1, 1), Day(944006400000));   // 1999-12-01
  EXPECT_EQ(MakeDay(2000, 0, 0), Day(946598400000));    // 1999-12-31
  EXPECT_EQ(MakeDay(2000, 0, 32), Day(949363200000));   // 2000-02-01
  // Months fold into years: -14 is two years back plus month 10, so 2001 - 2 = 1999, November.
  EXPECT_EQ(MakeDay(2001, -14, 1), Day(941414400000));  // 1999-11-01
  EXPECT_TRUE(std::isnan(MakeDay(kNaN, 0, 1)));
  EXPECT_TRUE(std::isnan(MakeDay(2000, -kInf, 1)));

  EXPECT_TRUE(std::isnan(MakeDate(kNaN, 0)));
  EXPECT_TRUE(std::isnan(MakeDate(0, kInf)));
  EXPECT_EQ(MakeDate(1, -1), 86399999);
  // 1e300 days are 8.64e307 ms, and adding 1e308 passes the largest double; the result must then
  // be NaN rather than infinity.
  EXPECT_TRUE(std::isnan(MakeDate(1e300, 1e300 * 1e8)));

  EXPECT_EQ(TimeClip(8.64e15), 8.64e15);
  EXPECT_TRUE(std::isnan(TimeClip(8.64e15 + 1)));
  EXPECT_TRUE(std::isnan(TimeClip(-kInf)));
  EXPECT_EQ(TimeClip(1.7), 1);
  EXPECT_EQ(TimeClip(-1.7), -1);
  // Truncation toward zero must not leave a negative zero: both -0.0 and -0.5 clip to +0.
  EXPECT_FALSE(std::signbit(TimeClip(-0.0)));
  EXPECT_FALSE(std::signbit(TimeClip(-0.5)));
}

TEST(DateArithmetic, NaNPropagates) {
  // Each listed function must have the signature double(double) to fit this pointer type.
  for (double (*f)(double) : {Day, TimeWithinDay, YearFromTime, InLeapYear, DayWithinYear, MonthFromTime,
                              DateFromTime, WeekDay, HourFromTime, MinFromTime, SecFromTime, msFromTime,
                              DaysInYear, DayFromYear, TimeClip}) {
    EXPECT_TRUE(std::isnan(f(kNaN)));
  }
}

// The year arithmetic as the plain definition has it: whole years stepped
// one at a time from 1970.
double YearLength(double y) {
  // The cast truncates, and C++ % keeps the sign of k. So -4 % 4 == 0 and -1 % 4 == -1, and
  // negative years are still classified correctly.
  int64_t k = static_cast<int64_t>(y);
  return (k % 4 == 0 && k % 100 != 0) || k % 400 == 0 ? 366 * msPerDay : 365 * msPerDay;
}

// Walks r toward zero one year length at a time. For t = -1, r = -1 + 365 days is already ≥ 0,
// giving 1969. For t = 0, subtracting the length of 1970 goes negative at once, giving 1970.
double SteppedYear(double t) {
  double r = t;
  if (t < 0) {
    for (double y = 1969;; --y) {
      r += YearLength(y);
      if (r >= 0) return y;
    }
  }
  for (double y = 1970;; ++y) {
    r -= YearLength(y);
    if (r < 0) return y;
  }
}

// Milliseconds from 1970 to the start of year y. Going forward it sums the years before y; going
// back it subtracts y and each year up to 1969, so y = 1969 gives -365 days.
double SteppedYearStart(double y) {
  double t = 0;
  if (y < 1970) {
    for (double k = 1969; k >= y; --k) t -= YearLength(k);
  } else {
    for (double k = 1970; k < y; ++k) t += YearLength(k);
  }
  return t;
}

TEST(DateArithmetic, ClosedFormsAgreeWithSteppingOverTheWholeRange) {
  // A fixed seed gives the same random times on every run, so a failure can be reproduced.
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> anywhere(-8.64e15, 8.64e15);
  std::vector<double> times = {8.64e15, -8.64e15, 0, -1};
  // Values are floored to whole milliseconds, as time values are; each stepped call then walks at
  // most about 274 thousand years.
  for (int i = 0; i < 30; ++i) times.push_back(std::floor(anywhere(random)));
  for (double t : times) {
    double y = SteppedYear(t);
    ASSERT_EQ(YearFromTime(t), y) << "t = " << t;
    ASSERT_EQ(DayFromYear(y) * msPerDay, SteppedYearStart(y)) << "year " << y;
    // January 1 built through MakeDay must land on the same day as DayFromYear.
    ASSERT_EQ(MakeDay(y, 0, 1), DayFromYear(y)) << "year " << y;
  }
  // The turn of each year around both ends and around 1970.
  for (double y : {-271821.0, -271820.0, -1.0, 0.0, 1.0, 1969.0, 1970.0, 1971.0, 275759.0, 275760.0}) {
    double start = DayFromYear(y) * msPerDay;
    EXPECT_EQ(YearFromTime(start), y);
    // The millisecond just before a year's start belongs to the previous year.
    EXPECT_EQ(YearFromTime(start - 1), y - 1);
  }
}

// A year far from 1970 once took a step per year; now every case is instant.
TEST(DateArithmetic, HugeYearsAreConstantTime) {
  auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(std::isnan(TimeClip(MakeDate(MakeDay(1e300, 0, 1), 0))));      // new Date(1e300, 0)
  EXPECT_TRUE(std::isnan(TimeClip(MakeDate(MakeDay(-1e15, 0, 1), 0))));      // Date.UTC(-1e15)
  EXPECT_TRUE(std::isnan(TimeClip(MakeDate(MakeDay(1e12, 0, 1), 0))));       // setUTCFullYear(1e12)
  EXPECT_TRUE(std::isnan(MakeDay(0, 1e300, 1)));
  // Within the exact range the day count is exact, however far out.
  EXPECT_EQ(MakeDay(4294969296, 0, 1), 1568704603567.0);
  // The year survives a round trip through a time value beyond the clip range, since nothing on
  // this path clips.
  EXPECT_EQ(YearFromTime(MakeDate(MakeDay(4294969296, 0, 1), 0)), 4294969296.0);
  EXPECT_EQ(MakeDay(-1e12, 0, 1), -365242500719528.0);
  EXPECT_TRUE(std::isnan(YearFromTime(1e300)));
  // The time bound is what would catch a per-year loop, since stepping through 1e300 or 1e12 years
  // could not finish in a second.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
}

} // namespace
