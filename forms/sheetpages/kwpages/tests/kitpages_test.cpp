// Keyword pages built from kit parts, opened in the properties window on
// keywords of realistic files: the records an output erases, a printer
// font with its point size, and a character size; each change reaches the
// keyword and the regenerated source, which verifies again.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/erasepage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/paramguis/fontpages.h"

namespace {

class KitPagesTest : public KeywordPagesTest {
 protected:
  static void press(kwPushButton* button) {
    static_cast<IPushButton*>(button->control())->click();
    pump();
  }
  static void pick(kwERASE_ListBox* list, std::initializer_list<const char*> names) {
    list->list()->deselectAll();
    for (const char* n : names) list->list()->select(list->list()->locateText(IString(n)));
  }
  static std::string texts(kwERASE_ListBox* list) {
    std::string out;
    for (unsigned long i = 0; i < list->count(); ++i) out += (out.empty() ? "" : " ") + list->list()->itemText(i).str();
    return out;
  }
  // A value typed into a text control and the control left.
  static void enter(kwTextControl* control, const char* text) {
    control->entry()->setText(IString(text));
    leave(*control->entry());
    pump();
  }
};

TEST_F(KitPagesTest, RecordsAreMovedIntoAndOutOfTheEraseList) {
  loadCorpus("dspf/PICKTKT.dds", kDisplay);
  ND_Keyword* erase = firstKeyword(record("PTLINES"), TK_ERASE);
  auto* page = openPage<ERASE_KeywordPage>(erase, "ERASE_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->helpId(), 28174ul);
  // The file's other records sorted; the named one in the erase list.
  EXPECT_EQ(texts(page->availableList()), "PTFTR PTHDR PTLINES");
  EXPECT_EQ(texts(page->eraseList()), "PTDONE");
  keep("kw-erase.png");

  pick(page->availableList(), {"PTHDR", "PTFTR"});
  press(page->addButton());
  EXPECT_EQ(keywordText(erase), " 55 ERASE(PTDONE PTFTR PTHDR)");
  EXPECT_EQ(texts(page->availableList()), "PTLINES");
  pick(page->eraseList(), {"PTDONE"});
  press(page->removeButton());
  EXPECT_EQ(keywordText(erase), " 55 ERASE(PTFTR PTHDR)");
  EXPECT_EQ(texts(page->availableList()), "PTDONE PTLINES");

  const std::string written = source();
  EXPECT_NE(linesWith(written, "ERASE(PTFTR").find(" 55"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(keywordText(firstKeyword(record("PTLINES"), TK_ERASE)), " 55 ERASE(PTFTR PTHDR)");
}

TEST_F(KitPagesTest, APrinterFontAndItsPointSize) {
  kind = kPrinter;
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  ND_Keyword* font = firstKeyword(field("PSHDR", "PSORD"), static_cast<tokens>(TK_PRTF_FONT));
  auto* page = openPage<FONT_KeywordPage>(font, "FONT_KeywordPages");
  ASSERT_NE(page, nullptr);
  keep("kw-font.png");
  enter(page->pointSizeControl(), "12.5");
  EXPECT_EQ(keywordText(font), "FONT(222 (*POINTSIZE 12.5))");
  // Beyond the range: refused, the keyword keeps its size.
  enter(page->pointSizeControl(), "1000");
  EXPECT_EQ(keywordText(font), "FONT(222 (*POINTSIZE 12.5))");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "FONT(222").find("FONT(222 (*POINTSIZE 12.5))"), std::string::npos) << written;
  reverify();
}

TEST_F(KitPagesTest, ACharacterSizesTwoFactors) {
  kind = kPrinter;
  loadCorpus("prtf/PACKSLP.dds", kPrinter);
  ND_Keyword* size = nullptr;
  for (void* f = QryFirst(record("PSHDR"), NT_FIELD); f && !size; f = QryNxt(f))
    size = firstKeyword(f, static_cast<tokens>(TK_PRTF_CHRSIZ));
  auto* page = openPage<CHRSIZ_KeywordPage>(size, "CHRSIZ_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->factorControl(0)->valueAsText().str(), "2");
  keep("kw-chrsiz.png");
  enter(page->factorControl(1), "1.5");
  EXPECT_EQ(keywordText(size), "CHRSIZ(2 1.5)");
  enter(page->factorControl(0), "21");  // beyond 20: refused
  EXPECT_EQ(keywordText(size), "CHRSIZ(2 1.5)");
  reverify();
}

}  // namespace
