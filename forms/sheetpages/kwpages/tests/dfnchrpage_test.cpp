// The characters a label's printer file defines, on the DFNCHR page: a
// definition chosen in the list shows its dots; dots set in the grid make
// the pattern; New, Change and Delete write the keyword, whose source
// verifies again.
#include <gtest/gtest.h>

#include <cstdio>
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
  // A code defined already, code 00: refused when pressed; a code of one
  // digit is not offered. Nothing written.
  struct Case {
    const char *codeDigits, *patternDigits;
    bool offered;
  };
  for (const Case& c : {Case{"8A", "000000000000000000", true}, Case{"00", "000000000000000000", true},
                        Case{" 0", "00", false}}) {
    SCOPED_TRACE(c.codeDigits);
    page->codeEntry().setText(IString(c.codeDigits));
    page->patternEntry().setText(IString(c.patternDigits));
    EXPECT_EQ(page->newButton().isEnabled(), c.offered);
    click(page->newButton());
    EXPECT_EQ(page->pendingMessage() != 0u, c.offered);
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

// A pattern typed in part shows its dots as if completed with zeros, with
// no message; New and Change are offered exactly while both entries pass.
TEST_F(DefinedCharactersTest, TheTypedEntriesSetTheDotsAndTheButtons) {
  auto* page = openCharacters();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->newButton().isEnabled());
  EXPECT_TRUE(page->changeButton().isEnabled());
  page->patternEntry().setText(IString("ff"));
  pump();
  EXPECT_EQ(page->pendingMessage(), 0u);
  for (int column = 1; column <= DFNCHR_KeywordPage::kColumns; ++column)
    for (int row = 1; row <= DFNCHR_KeywordPage::kDots; ++row)
      EXPECT_EQ(page->dot(column, row).isSelected(), column == 1) << column << "," << row;
  struct Case {
    const char *codeDigits, *patternDigits;
    bool offered;
  } const cases[] = {
      {"8C", "FF", true},
      {"8C", "F", false},                       // an odd number of digits
      {"8C", "G0", false},                      // no hexadecimal digit
      {"8", "FF", false},                       // a code of one digit
      {"", "FF", false},                        // no code
      {"8C", "001C2262A2A2221C00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.codeDigits) + " " + c.patternDigits);
    page->codeEntry().setText(IString(c.codeDigits));
    page->patternEntry().setText(IString(c.patternDigits));
    pump();
    EXPECT_EQ(page->newButton().isEnabled(), c.offered);
    EXPECT_EQ(page->changeButton().isEnabled(), c.offered);
  }
  // A dot set in the grid makes the pattern whole again.
  page->patternEntry().setText(IString("F"));
  page->dot(9, 8).click();
  pump();
  EXPECT_EQ(page->patternEntry().text().str(), "F00000000000000001");
  EXPECT_TRUE(page->newButton().isEnabled());
}

// Fifty characters are as many as the keyword takes: New only sounds.
TEST_F(DefinedCharactersTest, AFiftyFirstCharacterIsRefusedWithASound) {
  auto* page = openCharacters();
  ASSERT_NE(page, nullptr);
  char digits[8];
  for (unsigned i = 0; page->characterList().records().size() < 50; ++i) {
    std::snprintf(digits, sizeof digits, "%02X", (0x40u + i) & 0xFFu);
    page->codeEntry().setText(IString(digits));
    page->patternEntry().setText(IString("FF"));
    click(page->newButton());
    ASSERT_EQ(page->pendingMessage(), 0u) << digits;
  }
  const std::string before = keywordText(dfnchr);
  const unsigned long beeps = IApplication::beepCount();
  page->codeEntry().setText(IString("C1"));
  page->patternEntry().setText(IString("FF"));
  click(page->newButton());
  EXPECT_EQ(IApplication::beepCount(), beeps + 1);
  EXPECT_EQ(page->pendingMessage(), 0u);
  EXPECT_EQ(keywordText(dfnchr), before);
  EXPECT_EQ(rows(*page).size(), 50u);
  reverify();
}

}  // namespace
