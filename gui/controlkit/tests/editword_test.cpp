// Numeric values shown through edit codes and edit words.
#include "gui/controlkit/fields/editword.h"

#include <gtest/gtest.h>

#include "gui/controlkit/fields/regional.h"

namespace {

using controlkit::EditWord;

class EditedValues : public ::testing::Test {
protected:
  void SetUp() override { controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"}); }
  void TearDown() override { controlkit::resetRegionalSymbols(); }
};

TEST_F(EditedValues, WordsTheEditCodesBuild) {
  struct Case {
    char code;
    unsigned short length, decimals, modifier;
    const char* word;
  };
  const Case cases[] = {
      {'1', 7, 2, 0, "  ,  0.  "},  {'J', 7, 2, 0, "  ,  0.  -"}, {'A', 7, 2, 0, "  ,  0.  CR"},
      {'3', 5, 0, 0, "   0 "},      {'1', 5, 0, 0, "  , 0 "},     {'1', 5, 2, 2, "  $0.  "},
      {'2', 4, 0, 1, " , * "},      {'Y', 6, 0, 0, "0 /  /  "},   {'Y', 8, 0, 0, " 0  /  /  "},
      {'Y', 2, 0, 0, "   "},        {'Z', 5, 2, 0, ""},           {'X', 5, 2, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " " + std::to_string(c.length));
    const EditWord w(c.length, c.decimals, c.code, "", c.modifier);
    EXPECT_EQ(w.word().str(), std::string(c.word));
  }
}

// Every edit code on a negative value, zero, a small value and a value too
// long for the field (the high-order digits are lost, as the host does).
TEST_F(EditedValues, EveryEditCode) {
  struct Case {
    char code;
    const char* negative;  // -1234.5
    const char* zero;
    const char* small;     // 0.05
    const char* overflow;  // 123456.78 in 7,2
    const char* positive;  // 1234.5
  };
  const Case cases[] = {
      {'1', " 1,234.50", "      .00", "      .05", "23,456.78", " 1,234.50"},
      {'2', " 1,234.50", "", "      .05", "23,456.78", " 1,234.50"},
      {'3', " 1234.50", "     .00", "     .05", "23456.78", " 1234.50"},
      {'4', " 1234.50", "", "     .05", "23456.78", " 1234.50"},
      {'A', " 1,234.50CR", "      .00", "      .05", "23,456.78", " 1,234.50"},
      {'B', " 1,234.50CR", "", "      .05", "23,456.78", " 1,234.50"},
      {'C', " 1234.50CR", "     .00", "     .05", "23456.78", " 1234.50"},
      {'D', " 1234.50CR", "", "     .05", "23456.78", " 1234.50"},
      {'J', " 1,234.50-", "      .00", "      .05", "23,456.78", " 1,234.50"},
      {'K', " 1,234.50-", "", "      .05", "23,456.78", " 1,234.50"},
      {'L', " 1234.50-", "     .00", "     .05", "23456.78", " 1234.50"},
      {'M', " 1234.50-", "", "     .05", "23456.78", " 1234.50"},
      {'N', " -1,234.50", "       .00", "       .05", " 23,456.78", "  1,234.50"},
      {'O', " -1,234.50", "", "       .05", " 23,456.78", "  1,234.50"},
      {'P', " -1234.50", "      .00", "      .05", " 23456.78", "  1234.50"},
      {'Q', " -1234.50", "", "      .05", " 23456.78", "  1234.50"},
      {'X', "01234.50-", "00000.00", "00000.05", "123456.78", "01234.50"},
      {'Z', " 123450", "       ", "      5", "12345678", " 123450"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code));
    const EditWord w(7, 2, c.code, "", 0);
    EXPECT_EQ(w.formatDisplayValue("-1234.5").str(), std::string(c.negative));
    EXPECT_EQ(w.formatDisplayValue("0").str(), std::string(c.zero));
    EXPECT_EQ(w.formatDisplayValue(".05").str(), std::string(c.small));
    EXPECT_EQ(w.formatDisplayValue("123456.78").str(), std::string(c.overflow));
    EXPECT_EQ(w.formatDisplayValue("1234.5").str(), std::string(c.positive));
  }
}

TEST_F(EditedValues, GivenShapes) {
  struct Case {
    char code;
    unsigned short length, decimals, modifier;
    const char* currency;
    const char* value;
    const char* shown;
  };
  const Case cases[] = {
      {'1', 5, 0, 0, "", "0", "     0"},
      {'2', 5, 0, 0, "", "0", ""},
      {'3', 5, 0, 0, "", "-42", "   42"},
      {'1', 5, 2, 2, "$", "12.34", " $12.34"},
      {'1', 5, 2, 2, "", "0.05", "   $.05"},
      {'1', 5, 2, 2, "EUR", "123.45", "EUR123.45"},
      {'3', 5, 0, 1, "", "42", "***42"},
      {'4', 5, 0, 1, "", "0", "*****"},
      {'Y', 6, 0, 0, "", "123199", "12/31/99"},
      {'Y', 6, 0, 0, "", "010199", " 1/01/99"},
      {'Y', 6, 0, 0, "", "0", ""},
      {'Y', 8, 0, 0, "", "20261231", "2026/12/31"},
      {'Z', 5, 2, 0, "", "-1.5", "  150"},
      {'N', 5, 0, 0, "", "-7", "     -7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " " + c.value);
    const EditWord w(c.length, c.decimals, c.code, c.currency, c.modifier);
    EXPECT_EQ(w.formatDisplayValue(c.value).str(), std::string(c.shown));
  }
}

TEST_F(EditedValues, WithoutEditing) {
  const EditWord plain(5, 2);
  EXPECT_EQ(plain.formatDisplayValue("-1.5"), "001.50-");
  EXPECT_EQ(plain.formatDisplayValue("1.5"), "001.50");
  EXPECT_EQ(plain.formatDisplayValue("+1.5"), "001.50");
  EXPECT_EQ(plain.displayLength(), 7);
  EXPECT_EQ(EditWord(7, 2).formatToNumeric("-1234.5", "."), "0123450-");
}

TEST_F(EditedValues, TheUsersSymbolsAreShown) {
  controlkit::setRegionalSymbols({",", ".", "kr", "-", "deu"});
  EXPECT_EQ(EditWord(7, 2, '1', "", 0).formatDisplayValue("-1234,5"), " 1.234,50");
  EXPECT_EQ(EditWord(6, 0, 'Y', "", 0).formatDisplayValue("123199"), "12-31-99");
  EXPECT_EQ(EditWord(5, 2, '1', "", 2).formatDisplayValue("12,34"), " kr12,34");
  EXPECT_EQ(EditWord(5, 2, '1', "", 2).displayLength(), 8);
}

TEST_F(EditedValues, ExplicitEditWords) {
  struct Case {
    const char* word;
    const char* value;
    const char* shown;
    unsigned short digits, decimals;
  };
  const Case cases[] = {
      {"  ,  0.  ", "-1234.5", " 1,234.50", 7, 2},
      {"'  ,  0.  '", "1234.5", " 1,234.50", 7, 2},
      {"\"  ,  0.  \"", "1234.5", " 1,234.50", 7, 2},
      {"   0.  &CR", "-12.5", "  12.50 CR", 6, 2},
      {"   0.  &CR", "12.5", "  12.50", 6, 2},
      {"   0.  -", "0", "    .00", 6, 2},
      {"  *.  ", "1.5", "**1.50", 5, 2},
      {"$   0.  ", "12.5", "$  12.50", 6, 2},
      {"   $0.  ", "12.5", "  $12.50", 6, 2},
      {"   0.  &DOLLARS", "7", "   7.00 DOLLARS", 6, 2},
      {"  0 ", "-5", "   5", 4, 0},
      {"  /  /  ", "123199", "12/31/99", 6, 0},
      {"    ", "123456", "3456", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.value);
    const EditWord w(c.word, "$", '.', ',', "");
    EXPECT_EQ(w.formatDisplayValue(c.value).str(), std::string(c.shown));
    EXPECT_EQ(w.digits(), c.digits);
    EXPECT_EQ(w.decimals(), c.decimals);
    EXPECT_TRUE(w.isValid(c.digits, c.decimals));
    EXPECT_FALSE(w.isValid(c.digits + 1, c.decimals));
  }
}

TEST_F(EditedValues, EditWordParts) {
  const EditWord cr("   0.  &CR", "$", '.', ',', "");
  EXPECT_EQ(cr.zeroStop(), 4);
  EXPECT_EQ(cr.statusStart(), 8);
  EXPECT_EQ(cr.expansionStart(), 0);
  EXPECT_EQ(cr.makeStatus(1), " CR");
  EXPECT_EQ(cr.makeStatus(0), "   ");
  const EditWord words("  0.  &DOLLARS", "$", '.', ',', "");
  EXPECT_EQ(words.statusStart(), 0);
  EXPECT_EQ(words.expansionStart(), 7);
  EXPECT_EQ(words.makeExpansion(), " DOLLARS");
  EXPECT_EQ(words.displayLength(), 14);
  const EditWord floating("   $0.  ", "$", '.', ',', "EUR");
  EXPECT_EQ(floating.currencyPosition(), 4);
  EXPECT_EQ(floating.displayLength(), 10);
  const EditWord stray("  $ 0.  ", "$", '.', ',', "");
  EXPECT_EQ(stray.currencyPosition(), 0);  // neither first nor left of the zero stop
}

}  // namespace
