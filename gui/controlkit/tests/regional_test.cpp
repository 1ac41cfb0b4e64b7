// The regional symbols: from a locale, and put in place by a caller.
#include "gui/controlkit/fields/regional.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionalSymbols, ComeFromTheLocale) {
  struct Case {
    const char* locale;
    const char* decimal;
    const char* thousand;
    const char* language;
  };
  const Case cases[] = {
      {"en_US", ".", ",", "enu"},
      {"de_DE", ",", ".", "deu"},
      {"ja_JP", ".", ",", "jpn"},
      {"ko_KR", ".", ",", "kor"},
      {"zh_TW", ".", ",", "cht"},
      {"zh_CN", ".", ",", "chs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const controlkit::RegionalSymbols s = controlkit::regionalSymbolsOf(c.locale);
    EXPECT_EQ(s.decimal, c.decimal);
    EXPECT_EQ(s.thousand, c.thousand);
    EXPECT_EQ(s.language, c.language);
    // Date and currency marks need only be present here, as the table does not list them; two date
    // marks are checked exactly below.
    EXPECT_FALSE(s.date.empty());
    EXPECT_FALSE(s.currency.empty());
  }
  EXPECT_EQ(controlkit::regionalSymbolsOf("de_DE").date, ".");
  EXPECT_EQ(controlkit::regionalSymbolsOf("en_US").date, "/");
}

// The placed symbols outlive the call that sets them, so the test notes the old decimal mark first
// and resets at the end; without the reset, later tests in the process would read the comma. In
// the braces the decimal mark comes first and the currency third.
TEST(RegionalSymbols, PlacedSymbolsHoldUntilReset) {
  const std::string before = controlkit::regionalSymbols().decimal;
  controlkit::setRegionalSymbols({",", " ", "kr", "-", "enu"});
  EXPECT_EQ(controlkit::regionalSymbols().decimal, ",");
  EXPECT_EQ(controlkit::regionalSymbols().currency, "kr");
  controlkit::resetRegionalSymbols();
  EXPECT_EQ(controlkit::regionalSymbols().decimal, before);
}

}  // namespace
