// The characters a label's printer file defines, on the DFNCHR page: a
// definition chosen in the list shows its dots; dots set in the grid make
// the pattern; New, Change and Delete write the keyword, whose source
// verifies again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/sheetpages/kwpages/dfnchrpage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"

namespace {

class DefinedCharactersTest : public KeywordPagesTest {
 protected:
  DFNCHR_KeywordPage* openCharacters() {
    kind = kPrinter;
    loadText("     A* LABELS: address labels with the company's own characters\n"
             "     A                                      DFNCHR(X'8A' X'001C2262A2A2221C00' +\n"
             "     A                                      X'8B' X'00FE000000000000FE')\n"
             "     A          R LABEL                     SKIPB(1)\n"
             "     A                                  2  2'Customer'\n"
             "     A            CUSNAM        30A     3  2\n",
             kPrinter);
    dfnchr = firstKeyword(file, static_cast<tokens>(TK_PRTF_DFNCHR));
    return openPage<DFNCHR_KeywordPage>(dfnchr, "DFNCHR_KeywordPages");
  }
  static void click(IPushButton& button) {
    button.click();
    pump();
  }
  // The rows of the container: each character's code and pattern.
  static std::vector<std::string> rows(DFNCHR_KeywordPage& page) {
    std::vector<std::string> out;
    for (kwContainerRecord* r : page.characterList().records())
      out.push_back(r->columnText(0).str() + "  " + r->columnText(1).str());
    return out;
  }
  ND_Keyword* dfnchr = nullptr;
};

TEST_F(DefinedCharactersTest, TheGridShowsAndMakesTheDotPattern) {
  auto* page = openCharacters();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(rows(*page), (std::vector<std::string>{"8A  001C2262A2A2221C00", "8B  00FE000000000000FE"}));
  EXPECT_EQ(page->characterListLabel().text().str(), "Defined characters");  // not the font page's label
  // The first character shown: byte 2 (1C) has dots 4, 5 and 6.
  EXPECT_EQ(page->codeEntry().text().str(), "8A");
  EXPECT_FALSE(page->dot(2, 3).isSelected());
  EXPECT_TRUE(page->dot(2, 4).isSelected());
  EXPECT_TRUE(page->dot(2, 6).isSelected());
  EXPECT_FALSE(page->dot(1, 1).isSelected());
  keep("kw-dfnchr.png");

  // The second one chosen: its bars top and bottom.
  page->selectCharacter(1);
  pump();
  EXPECT_EQ(page->patternEntry().text().str(), "00FE000000000000FE");
  EXPECT_TRUE(page->dot(2, 1).isSelected());
  EXPECT_FALSE(page->dot(2, 8).isSelected());

  // A dot set in the grid changes the pattern; Change writes it.
  page->dot(1, 1).click();
  pump();
  EXPECT_EQ(page->patternEntry().text().str(), "80FE000000000000FE");
  click(page->changeButton());
  EXPECT_EQ(keywordText(dfnchr), "DFNCHR(X'8A' X'001C2262A2A2221C00' X'8B' X'80FE000000000000FE')");
  // A new code and pattern for the character: both change in their places.
  page->codeEntry().setText(IString("8d"));
  page->dot(1, 1).click();
  pump();
  click(page->changeButton());
  EXPECT_EQ(keywordText(dfnchr), "DFNCHR(X'8A' X'001C2262A2A2221C00' X'8D' X'00FE000000000000FE')");
  reverify();
}

TEST_F(DefinedCharactersTest, CharactersAreAddedOnceAndDeleted) {
  auto* page = openCharacters();
  ASSERT_NE(page, nullptr);
  // A code of its own and a pattern typed: New adds the pair behind the
  // cursored one (the first), and the new one is cursored.
  page->codeEntry().setText(IString("8c"));
  page->patternEntry().setText(IString("ff818181818181ff00"));
  EXPECT_TRUE(page->dot(1, 1).isSelected());
  click(page->newButton());
  EXPECT_EQ(keywordText(dfnchr),
            "DFNCHR(X'8A' X'001C2262A2A2221C00' X'8C' X'FF818181818181FF00' X'8B' X'00FE000000000000FE')");
  EXPECT_EQ(rows(*page)[1], "8C  FF818181818181FF00");
  EXPECT_EQ(page->codeEntry().text().str(), "8C");
  // A code defined already, code 00 (a short code is completed to it):
  // refused, nothing written.
  struct Case {
    const char *codeDigits, *patternDigits;
  };
  for (const Case& c : {Case{"8A", "000000000000000000"}, Case{"00", "000000000000000000"}, Case{" 0", "00"}}) {
    SCOPED_TRACE(c.codeDigits);
    page->codeEntry().setText(IString(c.codeDigits));
    page->patternEntry().setText(IString(c.patternDigits));
    click(page->newButton());
    EXPECT_NE(page->pendingMessage(), 0u);
    EXPECT_EQ(rows(*page).size(), 3u);
  }
  // A short pattern, blanks round it, reaches the source with all its
  // digits: zeros after the typed ones.
  page->codeEntry().setText(IString("8d"));
  page->patternEntry().setText(IString(" 00ff "));
  click(page->newButton());
  EXPECT_EQ(rows(*page).size(), 4u);
  EXPECT_EQ(rows(*page)[2], "8D  00FF00000000000000");
  // The first one deleted.
  page->selectCharacter(0);
  pump();
  click(page->deleteButton());
  const char* const left = "DFNCHR(X'8C' X'FF818181818181FF00' X'8D' X'00FF00000000000000' X'8B' X'00FE000000000000FE')";
  EXPECT_EQ(keywordText(dfnchr), left);
  const std::string written = source();
  EXPECT_NE(written.find("X'8C' X'FF818181818181FF00'"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(file, static_cast<tokens>(TK_PRTF_DFNCHR))), left);
}

}  // namespace
