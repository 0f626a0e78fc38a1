/*
 * Tests jubo::DateTime's fixed-width text form, its Parse of the first five runs of ASCII digits,
 * day carrying in AddDays and Normalize, and reading from the platform clock. Parse clamps
 * overlong numbers to INT_MAX, and the test over years 0 to 9999 checks that text order matches
 * time order. One test swaps the process-wide clock through platform::SetClock and restores the
 * previous one afterwards. Show narrows ToText output for failure messages.
 */
#include "service/text/DateTime.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

using jubo::DateTime;

namespace {

// Copies each wide character into a char, which is enough for ToText output of digits, signs,
// slashes, spaces and colons.
std::string Show(const DateTime& value) {
  const std::wstring text = value.ToText();
  return std::string(text.begin(), text.end());
}

TEST(DateTime, DefaultsToYearZeroJanuaryFirstMidnight) {
  EXPECT_EQ(DateTime(), DateTime(0, 1, 1, 0, 0));
}

TEST(DateTime, ToTextHasFixedWidths) {
  struct Case {
    DateTime value;
    const wchar_t* text;
  };
  // Year pads to four digits and the other fields to two. A field wider than its width, such as
  // INT_MIN, prints in full with its sign.
  for (const Case& c : {Case{DateTime(0, 1, 1, 0, 0), L"0000/01/01 00:00"},
                        Case{DateTime(2008, 12, 31, 23, 59), L"2008/12/31 23:59"},
                        Case{DateTime(2008, 3, 7, 9, 5), L"2008/03/07 09:05"},
                        Case{DateTime(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN),
                             L"-2147483648/-2147483648/-2147483648 -2147483648:-2147483648"}}) {
    EXPECT_EQ(c.value.ToText(), c.text);
  }
}

TEST(DateTime, ParseTakesFirstFiveRunsOfDigits) {
  struct Case {
    const wchar_t* text;
    bool found;
    DateTime value;
  };
  // Fields after the last run found keep the defaults, so "12" sets only the year. Runs past the
  // fifth are ignored. Leading zeros vanish, as "007" shows. Full-width digits are separators, so
  // "１２/3" yields year 3.
  const Case cases[] = {
      {L"", false, DateTime(0, 1, 1, 0, 0)},
      {L"年/月 日:", false, DateTime(0, 1, 1, 0, 0)},
      {L"12", true, DateTime(12, 1, 1, 0, 0)},
      {L"2008-3-7", true, DateTime(2008, 3, 7, 0, 0)},
      {L"2008/03/07 09:05", true, DateTime(2008, 3, 7, 9, 5)},
      {L"2008/03/07 09:05 123456", true, DateTime(2008, 3, 7, 9, 5)},  // visitor row id
      {L"2008年03月07日 9時5分", true, DateTime(2008, 3, 7, 9, 5)},
      {L"x007y", true, DateTime(7, 1, 1, 0, 0)},
      {L"１２/3", true, DateTime(3, 1, 1, 0, 0)},  // only ASCII digits count
  };
  for (const Case& c : cases) {
    // A non-default start shows that Parse resets every field, including when nothing is found.
    DateTime value(1999, 9, 9, 9, 9);  // Parse starts afresh
    EXPECT_EQ(value.Parse(c.text), c.found) << Show(c.value);
    EXPECT_EQ(value, c.value) << Show(value);
  }
}

TEST(DateTime, ParseHoldsLongRunsOfDigitsWithoutOverflow) {
  DateTime value;
  // Both a run of 1000 nines and 2147483648, one above INT_MAX, clamp to INT_MAX rather than
  // wrapping.
  EXPECT_TRUE(value.Parse(std::wstring(1000, L'9') + L"/3/" + L"2147483648 4:5"));
  EXPECT_EQ(value, DateTime(INT_MAX, 3, INT_MAX, 4, 5));
  // Leading zeros do not count toward the clamp, so the 25-digit run still reads as 12.
  EXPECT_TRUE(value.Parse(L"2147483647/0000000000000000000000012"));
  EXPECT_EQ(value, DateTime(INT_MAX, 12, 1, 0, 0));
}

// The tables store the text form and compare it as a string, so it must read back
// exactly and sort in time order.
// Values sort as their texts do.
TEST(DateTime, TextReadsBackAndSortsInTimeOrderForYears0To9999) {
  // The empty string sorts before any text, so the first comparison always passes.
  std::wstring previous;
  std::optional<DateTime> previousValue;
  for (int year = 0; year <= 9999; ++year) {
    // The middle value moves every field with the year. For 2008 it is 2008/05/12 16:28, which
    // always lies strictly between the first and last minute of the year.
    const DateTime values[] = {DateTime(year, 1, 1, 0, 0),
                               DateTime(year, 1 + year % 12, 2 + year % 27, year % 24, year % 60),
                               DateTime(year, 12, 31, 23, 59)};
    for (const DateTime& value : values) {
      const std::wstring text = value.ToText();
      DateTime back(-1, -1, -1, -1, -1);
      ASSERT_TRUE(back.Parse(text));
      ASSERT_EQ(back, value) << Show(value);
      // This string comparison only agrees with time order because every field has a fixed width,
      // and years up to 9999 fit four digits.
      ASSERT_LT(previous, text) << Show(value);
      if (previousValue) {
        ASSERT_LT(*previousValue, value) << Show(value);
      }
      previous = text;
      previousValue = value;
    }
  }
}

// For Normalize cases, days is 0 and unused.
struct DayCase {
  DateTime from;
  int days;
  DateTime to;
};

TEST(DateTime, AddDaysCarriesIntoMonthAndYear) {
  // The -36525 case spans 100 years plus the 25 leap days from 1904 to 2000; 1900 is not a leap
  // year.
  const DayCase cases[] = {
      {DateTime(2008, 1, 40, 10, 20), 0, DateTime(2008, 1, 40, 10, 20)},  // 0 does not even normalise
      {DateTime(2007, 12, 31, 23, 59), 1, DateTime(2008, 1, 1, 23, 59)},
      {DateTime(2008, 3, 1, 0, 0), -1, DateTime(2008, 2, 29, 0, 0)},
      {DateTime(2007, 3, 1, 0, 0), -1, DateTime(2007, 2, 28, 0, 0)},
      {DateTime(2008, 3, 5, 12, 0), -7, DateTime(2008, 2, 27, 12, 0)},
      {DateTime(2008, 1, 1, 0, 0), 366, DateTime(2009, 1, 1, 0, 0)},
      {DateTime(2000, 3, 1, 0, 0), -36525, DateTime(1900, 3, 1, 0, 0)},
  };
  for (const DayCase& c : cases) {
    DateTime value = c.from;
    value.AddDays(c.days);
    EXPECT_EQ(value, c.to) << Show(c.from) << " + " << c.days << " gave " << Show(value);
  }
}

TEST(DateTime, NormalizeRepairsTheDay) {
  // Day 0 is the last day of the previous month, so March -6 is February 29 minus 6, giving
  // February 23. December 400 in 2008 carries 31 days into January 2009 (day 369), then 365 more,
  // landing on 2010/01/04.
  const DayCase cases[] = {
      {DateTime(2008, 1, -7, 0, 0), 0, DateTime(2007, 12, 24, 0, 0)},
      {DateTime(2008, 1, 38, 0, 0), 0, DateTime(2008, 2, 7, 0, 0)},
      {DateTime(2008, 3, -6, 0, 0), 0, DateTime(2008, 2, 23, 0, 0)},
      {DateTime(2008, 3, 0, 0, 0), 0, DateTime(2008, 2, 29, 0, 0)},
      {DateTime(1900, 2, 29, 0, 0), 0, DateTime(1900, 3, 1, 0, 0)},
      {DateTime(2000, 2, 29, 0, 0), 0, DateTime(2000, 2, 29, 0, 0)},
      {DateTime(2008, 12, 400, 7, 8), 0, DateTime(2010, 1, 4, 7, 8)},
  };
  for (const DayCase& c : cases) {
    DateTime value = c.from;
    value.Normalize();
    EXPECT_EQ(value, c.to) << Show(c.from) << " gave " << Show(value);
  }
}

TEST(DateTime, GregorianCalendar) {
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_TRUE(DateTime::IsLeapYear(2008));
  EXPECT_FALSE(DateTime::IsLeapYear(2007));
  struct Case {
    int year, month, days;
  };
  // Months 0 and 13 are out of range yet report 30 days.
  for (const Case& c : {Case{2007, 1, 31}, Case{2007, 2, 28}, Case{2008, 2, 29}, Case{1900, 2, 28},
                        Case{2008, 4, 30}, Case{2008, 7, 31}, Case{2008, 8, 31}, Case{2008, 11, 30},
                        Case{2008, 12, 31}, Case{2008, 0, 30}, Case{2008, 13, 30}}) {
    EXPECT_EQ(DateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
  }
}

// Always returns the same instant, one second and a millisecond before midnight.
class FixedClock : public platform::IClock {
 public:
  platform::LocalTime Now() const override {
    platform::LocalTime t;
    t.year = 2008;
    t.month = 3;
    t.day = 2;
    t.hour = 23;
    t.minute = 59;
    t.second = 58;
    t.millisecond = 999;
    return t;
  }
};

// Seven days before now, as the settings store computes it.
TEST(DateTime, FromLocalTimeDropsSecondsAndStepsBack) {
  FixedClock clock;
  // SetClock returns the clock it replaces, so it can be put back straight after the single read.
  platform::IClock* previous = platform::SetClock(&clock);
  DateTime value;
  value.FromTDateTime(platform::Now());
  platform::SetClock(previous);
  // Seconds and milliseconds are dropped, not rounded, so 23:59:58.999 stays 23:59.
  EXPECT_EQ(value, DateTime(2008, 3, 2, 23, 59));
  // This gives March -5. Normalize treats March 0 as February 29, so the result is February 24.
  value.day -= 7;
  value.Normalize();
  EXPECT_EQ(value, DateTime(2008, 2, 24, 23, 59));
}

}  // namespace

TEST(DateTimeAddDays, AParsedDayAsLargeAsAnIntIsCarriedWithoutOverflow) {
  jubo::DateTime value;
  // Fourteen nines clamp the day to INT_MAX, and AddDays must carry it into years without
  // overflowing.
  ASSERT_TRUE(value.Parse(L"2008/01/99999999999999"));
  value.AddDays(1);
  EXPECT_GT(value.year, 2008);
  EXPECT_GE(value.day, 1);
  EXPECT_LE(value.day, jubo::DateTime::DaysInMonth(value.year, value.month));
}

// Year and month are held at the ends of int (the sanitizer build stops on a signed overflow).
TEST(DateTimeAddDays, ExtremeDatesAreHeldAtTheEndsOfInt) {
  struct Case {
    const wchar_t* text;  // parsed when set, else `from` is used
    jubo::DateTime from;
    int days;
    jubo::DateTime to;
  };
  // 146097 is the number of days in 400 Gregorian years, so three such steps plus one day move
  // 2000/03/01 to 3200/03/02. With two steps back and one day, it lands on 1200/02/29, since 1200
  // is a leap year.
  const Case cases[] = {
      {L"99999999999/12/31", {}, 1, jubo::DateTime(INT_MAX, 1, 1, 0, 0)},
      {L"99999999999/99999999999/31", {}, 1, jubo::DateTime(INT_MAX, 1, 2, 0, 0)},
      {nullptr, jubo::DateTime(INT_MIN, 1, 1, 0, 0), -1, jubo::DateTime(INT_MIN, 12, 31, 0, 0)},
      {nullptr, jubo::DateTime(2008, INT_MIN, 1, 0, 0), -1, jubo::DateTime(2007, 12, 31, 0, 0)},
      {nullptr, jubo::DateTime(INT_MAX - 1, 12, INT_MAX, 0, 0), 1, jubo::DateTime(INT_MAX, 10, 3, 0, 0)},
      {nullptr, jubo::DateTime(INT_MIN + 1, 1, INT_MIN, 0, 0), -1, jubo::DateTime(INT_MIN, 5, 3, 0, 0)},
      // Far from the ends, the 400-year steps land where month steps would.
      {nullptr, jubo::DateTime(2000, 3, 1, 0, 0), 146097 * 3 + 1, jubo::DateTime(3200, 3, 2, 0, 0)},
      {nullptr, jubo::DateTime(2000, 3, 1, 0, 0), -146097 * 2 - 1, jubo::DateTime(1200, 2, 29, 0, 0)},
  };
  for (const Case& c : cases) {
    jubo::DateTime value = c.from;
    // A null text means the case starts from `from` without parsing.
    if (c.text) {
      ASSERT_TRUE(value.Parse(c.text));
    }
    value.AddDays(c.days);
    EXPECT_EQ(value, c.to) << Show(value);
  }
}
