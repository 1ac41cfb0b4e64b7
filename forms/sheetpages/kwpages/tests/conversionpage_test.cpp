// The IGCCNV page of a display file: the command-function key shown by its
// number and written as the key's keyword (CF01 to CF24), the number beside
// it; the keyword's text and the regenerated source name the key, and the
// source verifies again.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"

namespace {

// A name entry screen whose double-byte conversion starts on F4.
constexpr const char* kConversionScreen =
    "     A* NAMEDBC: a name typed in double-byte characters\n"
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A                                      IGCCNV(CF04 5)\n"
    "     A          R NAMEREC\n"
    "     A                                  1 30'Customer Name'\n"
    "     A            CNAME         20O  B  3  2\n";

TEST_F(KeywordPagesTest, TheConversionKeyIsWrittenByItsName) {
  loadText(kConversionScreen, kDisplay);
  ND_Keyword* k = firstKeyword(file, TK_IGCCNV);
  auto* page = openPage<IGCCNV_KeywordPage>(k, "IGCCNV_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-igccnv.png");
  EXPECT_EQ(page->spinControl()->value(), 4);
  EXPECT_EQ(page->numberSpin().value(), 5);
  EXPECT_EQ(keywordText(k), "IGCCNV(CF04 5)");

  page->spinControl()->spinTo(24);
  leave(*page->spinControl());
  pump();
  EXPECT_EQ(keywordText(k), "IGCCNV(CF24 5)");
  page->numberSpin().spinTo(12);
  leave(page->numberSpin());
  pump();
  EXPECT_EQ(keywordText(k), "IGCCNV(CF24 12)");
  EXPECT_NE(linesWith(source(), "IGCCNV").find("IGCCNV(CF24 12)"), std::string::npos) << source();
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(file, TK_IGCCNV)), "IGCCNV(CF24 12)");
}

}  // namespace
