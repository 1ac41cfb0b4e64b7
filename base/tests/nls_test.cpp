#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>

#include "base/tests/testdirs.h"
#include "platform/classlib/idate.h"
#include "platform/classlib/itime.h"

namespace {

// Two national locales, compiled on first use into a folder of the suite's
// own (LOCPATH), so the tests need no locale installed on the machine.
class NlsTest : public ToolbaseTest {
protected:
  // Compiles the locale (language_TERRITORY in the character set) unless it
  // is there; false when it cannot be.
  static bool buildLocale(const std::string& name, const std::string& charset) {
    if (!locales_) locales_ = new testsupport::TempDir("toolbase");
    const std::filesystem::path target = locales_->path() / (name + "." + charset);
    if (std::filesystem::exists(target)) return true;
    const std::string command =
        "localedef -i " + name + " -f " + charset + " " + target.string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    if (!locales_) return;
    delete locales_;
    locales_ = nullptr;
  }
  // Returns false (and skips the test) when the locale cannot be built here.
  bool useLocale(const std::string& name, const std::string& charset = "UTF-8") {
    if (!buildLocale(name, charset)) return false;
    set("LOCPATH", locales_->path().string());
    set("LC_ALL", name + "." + charset);
    return true;
  }

  static testsupport::TempDir* locales_;
};

testsupport::TempDir* NlsTest::locales_ = nullptr;

TEST_F(NlsTest, GermanDayMonthYearAnd24Hours) {
  if (!useLocale("de_DE")) GTEST_SKIP() << "localedef cannot build de_DE";
  _CTRYINFO info{};
  ASSERT_EQ(getCountryInfo(info), 1);
  EXPECT_EQ(info.country, 49);
  EXPECT_EQ(info.dateFormat, 1);
  EXPECT_EQ(info.timeFormat, 1);
  EXPECT_EQ(info.dateSeparator, '.');
  EXPECT_EQ(info.timeSeparator, ':');
  EXPECT_EQ(info.thousandsSeparator, '.');
  EXPECT_EQ(info.decimalSeparator, ',');
  EXPECT_EQ(getNLSDate(IDate(2026, 3, 7)).str(), "07.03.2026");
  EXPECT_EQ(getNLSTime(ITime(13, 5, 9)).str(), "13:05:09  ");
  EXPECT_EQ(getNLSDateTime(IDate(2026, 3, 7), ITime(13, 5, 9)).str(), "07.03.2026  13:05:09  ");
}

TEST_F(NlsTest, AmericanMonthDayYearAnd12HoursWithMarks) {
  if (!useLocale("en_US")) GTEST_SKIP() << "localedef cannot build en_US";
  _CTRYINFO info{};
  ASSERT_EQ(getCountryInfo(info), 1);
  EXPECT_EQ(info.country, 1);
  EXPECT_EQ(info.dateFormat, 0);
  EXPECT_EQ(info.timeFormat, 0);
  EXPECT_EQ(info.dateSeparator, '/');
  EXPECT_EQ(getNLSDate(IDate(2026, 3, 7)).str(), "03/07/2026");
  // Noon is afternoon; the marks come from the message library.
  EXPECT_EQ(getNLSTime(ITime(13, 5, 9)).str(), "01:05:09 PM");
  EXPECT_EQ(getNLSTime(ITime(12, 0, 1)).str(), "12:00:01 PM");
  EXPECT_EQ(getNLSTime(ITime(0, 0, 1)).str(), "12:00:01 AM");
}

TEST_F(NlsTest, UnreadableLocaleFallsBackToFixedForms) {
  set("LC_ALL", "xx_NOWHERE.UTF-8");
  _CTRYINFO info{};
  EXPECT_EQ(getCountryInfo(info), 0);
  EXPECT_EQ(getNLSDate(IDate(2026, 3, 7)).str(), "03-07-2026");
  EXPECT_EQ(getNLSTime(ITime(13, 5, 9)).str(), "13:05:09  ");
}

TEST_F(NlsTest, ZeroDateAndMidnightMeanNow) {
  const std::string today = getNLSDate(IDate()).str();
  EXPECT_TRUE(std::regex_match(today, std::regex(R"(\d\d/\d\d/\d{4})"))) << today;
  EXPECT_NE(today, "00/00/0000");
  const std::string now = getNLSTime(ITime(0)).str();
  EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d\d:\d\d:\d\d  )"))) << now;
}

}  // namespace

// The currency symbol and the separators are one character of the
// workstation's code page, never the first byte of a longer character.
TEST_F(NlsTest, MoneyAndNumberCharactersAreWholeCharactersOfTheWorkstationPage) {
  struct Case {
    const char* locale;
    const char* charset;
    int answer;
    char currency, thousands, decimal;
  };
  const Case cases[] = {
      {"en_GB", "UTF-8", 1, '\xA3', ',', '.'},       // pound sign, two bytes in UTF-8
      {"en_GB", "ISO-8859-1", 1, '\xA3', ',', '.'},  // the same from a one-byte locale
      {"de_DE", "UTF-8", 1, '\x80', '.', ','},       // euro sign, three bytes
      {"fr_CA", "UTF-8", 1, '$', '\xA0', ','},       // narrow no-break space between digit groups
      {"ja_JP", "UTF-8", 0, '?', ',', '.'},          // fullwidth yen is not in the page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + "." + c.charset);
    if (!useLocale(c.locale, c.charset)) {
      std::cout << "skipped " << c.locale << "." << c.charset << ": localedef cannot build it\n";
      continue;
    }
    _CTRYINFO info{};
    EXPECT_EQ(getCountryInfo(info), c.answer);
    EXPECT_EQ(info.currencySymbol, c.currency);
    EXPECT_EQ(info.thousandsSeparator, c.thousands);
    EXPECT_EQ(info.decimalSeparator, c.decimal);
  }
  // A year-month-day locale whose digit groups take a character longer than
  // one byte still has its dates in its own order.
  if (useLocale("fr_CA")) {
    EXPECT_EQ(getNLSDate(IDate(2026, 3, 7)).str(), "2026-03-07");
  }
}
