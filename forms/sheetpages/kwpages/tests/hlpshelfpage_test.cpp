// The help bookshelf of a display file on the HLPSHELF page: the user's
// list or a named shelf; a refused name is never written.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/helppages/hlpshelfpage.h"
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

  // A name: nothing is written until one passes its check.
  page->namedButton().button()->click();
  pump();
  EXPECT_TRUE(page->nameEntry().isEnabled());
  EXPECT_EQ(keywordText(shelf), "HLPSHELF(*LIST)");
  EXPECT_NE(window().infoText().str(), "");
  IEntryField& entry = *page->nameEntry().entry();
  for (const char* refused : {"9SHELF", "BAD NAME"}) {
    SCOPED_TRACE(refused);
    type(entry, refused);
    pressEnter(entry);
    pump();
    EXPECT_EQ(keywordText(shelf), "HLPSHELF(*LIST)");
    EXPECT_NE(window().infoText().str().find(refused), std::string::npos) << window().infoText().str();
  }
  type(entry, "ordshelf");
  leave(entry);
  pump();
  EXPECT_EQ(keywordText(shelf), "HLPSHELF(ORDSHELF)");
  // A refused name leaves the keyword as it stands and the entry shows it
  // again once left.
  type(entry, "BAD NAME");
  leave(entry);
  pump();
  EXPECT_EQ(keywordText(shelf), "HLPSHELF(ORDSHELF)");
  EXPECT_EQ(entry.text().str(), "ORDSHELF");

  const std::string written = source();
  EXPECT_NE(linesWith(written, "HLPSHELF").find("HLPSHELF(ORDSHELF)"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(file, TK_HLPSHELF)), "HLPSHELF(ORDSHELF)");
  page = openPage<HLPSHELF_KeywordPage>(firstKeyword(file, TK_HLPSHELF), "HLPSHELF_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->namedButton().isSelected());
  EXPECT_EQ(page->nameEntry().entry()->text().str(), "ORDSHELF");
  page->listButton().button()->click();
  pump();
  EXPECT_EQ(keywordText(firstKeyword(file, TK_HLPSHELF)), "HLPSHELF(*LIST)");
  EXPECT_FALSE(page->nameEntry().isEnabled());
  reverify();
}

}  // namespace
