#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
  // Compiles the locale (language_TERRITORY) unless it is there; false when it cannot be.
  static bool buildLocale(const std::string& name) {
    if (!locales_) locales_ = new testsupport::TempDir("toolbase");
    const std::filesystem::path target = locales_->path() / (name + ".UTF-8");
    if (std::filesystem::exists(target)) return true;
    const std::string command =
        "localedef -i " + name + " -f UTF-8 " + target.string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    if (!locales_) return;
    delete locales_;
    locales_ = nullptr;
  }
  // Returns false (and skips the test) when the locale cannot be built here.
  bool useLocale(const std::string& name) {
    if (!buildLocale(name)) return false;
    set("LOCPATH", locales_->path().string());
    set("LC_ALL", name + ".UTF-8");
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
