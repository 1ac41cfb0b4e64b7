// The command-key pages of a display file: each key is shown by its number
// beside its prefix and written as the key's token (CA01 is 14, CF01 38);
// a keyword without its key shows the page's key, switching the key on
// writes it, and the source verifies again. MNUCNL's indicator goes with
// its key; IGCCNV's key and number are always written.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"

namespace {

// An action-bar screen that takes every key at its default.
constexpr const char* kDefaultKeysScreen =
    "     A* ORDMENU: an action bar over the order entry panel, keys left\n"
    "     A* at their defaults\n"
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      HELP\n"
    "     A                                      PAGEDOWN(25)\n"
    "     A                                      PAGEUP(26)\n"
    "     A                                      ALTHELP\n"
    "     A                                      ALTPAGEUP\n"
    "     A                                      ALTPAGEDWN\n"
    "     A                                      MNUBARSW\n"
    "     A                                      MNUCNL\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A          R ACTBAR                    MNUBAR\n"
    "     A            MBCHC          2Y 0B  1  2\n"
    "     A                                      MNUBARCHC(1 PULFILE '>File')\n"
    "     A          R PULFILE                   PULLDOWN\n"
    "     A            PFCHC          2Y 0B  1  1SNGCHCFLD\n"
    "     A                                      CHOICE(1 '>New')\n"
    "     A                                      CHOICE(2 'E>xit')\n"
    "     A          R ORDPNL\n"
    "     A                                      MNUBARDSP(ACTBAR &MNUCHC &PULINP)\n"
    "     A            MNUCHC         2Y 0H\n"
    "     A            PULINP         2S 0H\n"
    "     A                                  3  2'Order number'\n"
    "     A            ORDNO          7Y 0B  3 20\n";

class CommandKeyPagesTest : public KeywordPagesTest {
 protected:
  static void check(kwComponentSelector* selector) {
    static_cast<kwCheckBox*>(selector->control())->box()->click();
    pump();
  }
  static void setKey(ISpinButton& spin, long key) {
    spin.spinTo(key);
    leave(spin);
    pump();
  }
};

TEST_F(CommandKeyPagesTest, AKeyWithoutItsParameterShowsThePagesKeyAndWritesTheNumberChosen) {
  struct Case {
    tokens keyword;
    const char* name;
    long shown;            // the key a keyword without parameter shows
    const char* switched;  // written when the key is switched on
    long lastKey;          // then chosen (each its own: no key twice)
    const char* last;
  };
  const Case cases[] = {
      {TK_ALTHELP, "ALTHELP", 1, "ALTHELP(CA01)", 21, "ALTHELP(CA21)"},
      {TK_ALTPAGEUP, "ALTPAGEUP", 7, "ALTPAGEUP(CF07)", 24, "ALTPAGEUP(CF24)"},
      {TK_ALTPAGEDWN, "ALTPAGEDWN", 8, "ALTPAGEDWN(CF08)", 23, "ALTPAGEDWN(CF23)"},
      {TK_MNUBARSW, "MNUBARSW", 10, "MNUBARSW(CA10)", 22, "MNUBARSW(CA22)"},
  };
  loadText(kDefaultKeysScreen, kDisplay);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ND_Keyword* k = firstKeyword(file, c.keyword);
    ASSERT_NE(k, nullptr);
    open(k);
    auto* page = keywordPage<CommandKeyKeywordPage>(k);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->keySelector()->control()->isSelected());
    EXPECT_FALSE(page->spinControl()->isEnabled());
    EXPECT_EQ(page->spinControl()->value(), c.shown);
    EXPECT_EQ(keywordText(k), std::string(c.name) + "()");
    if (c.keyword == TK_ALTHELP) keep("kw-althelp-default.png");

    check(page->keySelector());
    EXPECT_TRUE(page->spinControl()->isEnabled());
    EXPECT_EQ(keywordText(k), c.switched);
    setKey(*page->spinControl(), c.lastKey);
    EXPECT_EQ(keywordText(k), c.last);
    EXPECT_EQ(k->firstParm->parmType, PAR_TOKEN);
    // Beyond the keys: named, never written.
    setKey(*page->spinControl(), 25);
    EXPECT_EQ(keywordText(k), c.last);
    EXPECT_NE(linesWith(source(), c.name).find(c.last), std::string::npos) << source();
  }
  reverify();
  for (const Case& c : cases) EXPECT_EQ(keywordText(firstKeyword(file, c.keyword)), c.last);
}

TEST_F(CommandKeyPagesTest, TheMenuCancelIndicatorGoesWithItsKey) {
  loadText(kDefaultKeysScreen, kDisplay);
  ND_Keyword* cancel = firstKeyword(file, TK_MNUCNL);
  auto* page = openPage<MNUCNL_KeywordPage>(cancel, "MNUCNL_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->helpId(), 28197ul);
  EXPECT_FALSE(page->keyBox().isSelected());
  EXPECT_EQ(page->spinControl()->value(), 12);
  EXPECT_FALSE(page->indicatorBox().isEnabled());

  page->keyBox().click();
  pump();
  EXPECT_EQ(keywordText(cancel), "MNUCNL(CA12)");
  setKey(*page->spinControl(), 24);
  EXPECT_EQ(keywordText(cancel), "MNUCNL(CA24)");
  EXPECT_EQ(cancel->firstParm->parmValue.token, 37);
  EXPECT_TRUE(page->indicatorBox().isEnabled());
  page->indicatorBox().click();
  pump();
  setKey(page->indicatorSpin(), 40);
  EXPECT_EQ(keywordText(cancel), "MNUCNL(CA24 40)");
  keep("kw-mnucnl-indicator.png");
  EXPECT_NE(linesWith(source(), "MNUCNL").find("MNUCNL(CA24 40)"), std::string::npos) << source();
  reverify();

  // The key switched off takes its indicator with it.
  cancel = firstKeyword(file, TK_MNUCNL);
  page = openPage<MNUCNL_KeywordPage>(cancel, "MNUCNL_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->indicatorBox().isSelected());
  EXPECT_EQ(page->indicatorSpin().value(), 40);
  page->keyBox().click();
  pump();
  EXPECT_EQ(keywordText(cancel), "MNUCNL()");
  EXPECT_EQ(linesWith(source(), "MNUCNL").find("MNUCNL("), std::string::npos) << source();
  reverify();
}

TEST_F(CommandKeyPagesTest, AConversionKeywordGetsItsKeyAndNumberWhenOpened) {
  loadText(
      "     A* NAMEDBC: a name typed in double-byte characters\n"
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A                                      IGCCNV(CF04 5)\n"
      "     A          R NAMEREC\n"
      "     A            CNAME         20O  B  3  2\n",
      kDisplay);
  ND_Keyword* k = firstKeyword(file, TK_IGCCNV);
  // A keyword left without parameters is given CF01 and 1.
  KeywordNode(k).stripParameters();
  auto* page = openPage<IGCCNV_KeywordPage>(k, "IGCCNV_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->spinControl()->value(), 1);
  EXPECT_EQ(page->numberSpin().value(), 1);
  EXPECT_EQ(keywordText(k), "IGCCNV(CF01 1)");
  EXPECT_EQ(k->firstParm->parmValue.token, 38);
  setKey(*page->spinControl(), 25);
  EXPECT_EQ(keywordText(k), "IGCCNV(CF01 1)");
  setKey(*page->spinControl(), 24);
  EXPECT_EQ(keywordText(k), "IGCCNV(CF24 1)");
  reverify();
}

}  // namespace
