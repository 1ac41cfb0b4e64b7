// The help bookshelf of a display file on the HLPSHELF page: the user's
// list or a named shelf; a refused name is never written.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/kwpages/hlpshelfpage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"

namespace {

using HelpShelfPageTest = KeywordPagesTest;

TEST_F(HelpShelfPageTest, TheUsersListOrANamedShelf) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      HLPSHELF(*LIST)\n"
           "     A                                      HLPTITLE('Order entry')\n"
           "     A                                      HLPPNLGRP(ORDHELP ORDPNL)\n"
           "     A                                      HELP\n"
           "     A          R ORDPRMT\n"
           "     A                                  1  2'Order entry'\n"
           "     A            ORDNO          7Y 0B  3  2\n",
           kDisplay);
  ND_Keyword* shelf = firstKeyword(file, TK_HLPSHELF);
  auto* page = openPage<HLPSHELF_KeywordPage>(shelf, "HLPSHELF_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->listButton().isSelected());
  EXPECT_FALSE(page->nameEntry().isEnabled());
  keep("kw-hlpshelf.png");

  // A name: checked as typed, written when the entry is left.
  page->namedButton().click();
  pump();
  EXPECT_EQ(keywordText(shelf), "HLPSHELF(*LIST)");
  struct Case {
    const char* typed;
    bool refused;
  };
  for (const Case& c : {Case{"", true}, Case{"9SHELF", true}, Case{"ordshelf", false}}) {
    SCOPED_TRACE(c.typed);
    page->nameEntry().setText(IString(c.typed));
    EXPECT_EQ(page->pendingMessage() != 0, c.refused);
  }
  leave(page->nameEntry());
  EXPECT_EQ(keywordText(shelf), "HLPSHELF(ORDSHELF)");
  // A refused name leaves the keyword as it stands.
  page->nameEntry().setText(IString("BAD NAME"));
  leave(page->nameEntry());
  EXPECT_EQ(keywordText(shelf), "HLPSHELF(ORDSHELF)");
  EXPECT_EQ(page->nameEntry().text().str(), "ORDSHELF");

  const std::string written = source();
  EXPECT_NE(linesWith(written, "HLPSHELF").find("HLPSHELF(ORDSHELF)"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(file, TK_HLPSHELF)), "HLPSHELF(ORDSHELF)");
  page = openPage<HLPSHELF_KeywordPage>(firstKeyword(file, TK_HLPSHELF), "HLPSHELF_KeywordPages");
  ASSERT_NE(page, nullptr);
  page->listButton().click();
  pump();
  EXPECT_EQ(keywordText(firstKeyword(file, TK_HLPSHELF)), "HLPSHELF(*LIST)");
}

}  // namespace
