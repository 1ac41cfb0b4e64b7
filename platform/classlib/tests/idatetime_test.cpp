#include "platform/classlib/idate.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/itime.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

TEST(IDateTest, CalendarFieldsAndJulianDayNumbers) {
  struct Case {
    int year, month, day;
    unsigned long julian;
    IDate::DayOfWeek weekday;
    int dayOfYear;
  };
  const Case cases[] = {
      {2000, 1, 1, 2451545, IDate::Saturday, 1},
      {1999, 9, 1, 2451423, IDate::Wednesday, 244},
      {2000, 2, 29, 2451604, IDate::Tuesday, 60},
      {1900, 3, 1, 2415080, IDate::Thursday, 60},
      {2100, 12, 31, 2488434, IDate::Friday, 365},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    IDate d(c.year, c.month, c.day);
    EXPECT_EQ(d.julianDate(), c.julian);
    EXPECT_EQ(d.dayOfWeek(), c.weekday);
    EXPECT_EQ(d.dayOfYear(), c.dayOfYear);
    IDate back(c.julian);
    EXPECT_EQ(back.year(), c.year);
    EXPECT_EQ(back.monthOfYear(), c.month);
    EXPECT_EQ(back.dayOfMonth(), c.day);
  }
  EXPECT_EQ(IDate(IDate::May, 4, 2001), IDate(4, IDate::May, 2001));
}

TEST(IDateTest, MonthLengthsLeapYearsAndBadDates) {
  EXPECT_EQ(IDate::daysInMonth(IDate::February, 1900), 28);
  EXPECT_EQ(IDate::daysInMonth(IDate::February, 2000), 29);
  EXPECT_EQ(IDate::daysInMonth(IDate::February, 2024), 29);
  EXPECT_EQ(IDate::daysInMonth(IDate::April, 2024), 30);
  EXPECT_THROW(IDate(2023, 2, 29), IInvalidParameter);
  EXPECT_THROW(IDate(2023, 13, 1), IInvalidParameter);
  EXPECT_THROW(IDate(2023, 1, 0), IInvalidParameter);
  IDate d(1999, 12, 31);
  EXPECT_EQ(d + 1, IDate(2000, 1, 1));
  EXPECT_EQ(IDate(2000, 3, 1) - IDate(2000, 2, 1), 29);
  EXPECT_LT(d, d + 1);
  EXPECT_EQ(IDate().julianDate(), 0u);  // the "no date" that callers read as today
}

TEST(IDateTest, FormatsWithPatternsAndNamedForms) {
  std::setlocale(LC_TIME, "C");
  IDate d(1999, 12, 31);
  EXPECT_EQ(d.asString("%d.%m.%Y"), "31.12.1999");
  EXPECT_EQ(d.asString("%m-%d-%Y"), "12-31-1999");
  EXPECT_EQ(d.asString("%A %B %j"), "Friday December 365");
  EXPECT_EQ(d.asString(IDate::iso), "1999-12-31");
  EXPECT_EQ(d.asString(IDate::american), "12/31/99");
  EXPECT_EQ(d.asString(IDate::euro), "31.12.99");
  EXPECT_EQ(d.dayName(), "Friday");
  EXPECT_EQ(d.monthName(), "December");
  EXPECT_EQ(d.asString(""), "");
}

TEST(IDateTest, TodayIsTheLocalDate) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  IDate today = IDate::today();
  // Allow for midnight passing between the two readings.
  EXPECT_LE(today - IDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), 1);
  EXPECT_GE(today - IDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), 0);
}

TEST(ITimeTest, FieldsFormatsAndWrapRoundMidnight) {
  std::setlocale(LC_TIME, "C");
  ITime t(13, 5, 9);
  EXPECT_EQ(t.asSeconds(), 47109u);
  EXPECT_EQ(t.hours(), 13u);
  EXPECT_EQ(t.minutes(), 5u);
  EXPECT_EQ(t.seconds(), 9u);
  EXPECT_EQ(t.asString("%H:%M:%S"), "13:05:09");
  EXPECT_EQ(t.asString(ITime::military), "13:05:09");
  EXPECT_EQ(t.asString(ITime::civilian), "01:05:09PM");
  EXPECT_EQ(ITime(12, 0).asString("%p"), "PM");  // noon is afternoon
  EXPECT_EQ(ITime(0, 0).asString("%I %p"), "12 AM");
  EXPECT_EQ(ITime(86400 + 61).asSeconds(), 61u);
  // Elapsed time over midnight stays a time of day, never negative.
  EXPECT_EQ((ITime(0, 0, 10) - ITime(23, 59, 50)).asSeconds(), 20u);
  EXPECT_EQ((ITime(23, 59, 59) + ITime(2)).asSeconds(), 1u);
  EXPECT_THROW(ITime(24, 0), IInvalidParameter);
  EXPECT_THROW(ITime(1, 60), IInvalidParameter);
  EXPECT_LT(ITime::now().asSeconds(), ITime::kSecondsPerDay);
}
