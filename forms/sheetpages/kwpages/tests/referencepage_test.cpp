// The referenced file of a display file on the REF page: the names typed
// or chosen in the browse dialog are checked as they come and written by
// Apply, which is offered only while they differ from the keyword and none
// is refused.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/kwpages/refpage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"

namespace {

class ReferencePageTest : public KeywordPagesTest {
 protected:
  void TearDown() override {
    dbBrowser::setHostServices({});
    KeywordPagesTest::TearDown();
  }
  REF_KeywordPage* openReference() {
    loadCorpus("dspf/CUSTREF.dds", kDisplay);
    ref = firstKeyword(file, TK_REF);
    return openPage<REF_KeywordPage>(ref, "REF_KeywordPages");
  }
  ND_Keyword* ref = nullptr;
};

TEST_F(ReferencePageTest, TypedNamesAreCheckedAndWrittenByApply) {
  auto* page = openReference();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->libraryEntry().text().str(), "*LIBL");
  EXPECT_EQ(page->fileEntry().text().str(), "CUSTMAST");
  EXPECT_EQ(page->recordEntry().text().str(), "");
  EXPECT_FALSE(page->applyButton().isEnabled());
  EXPECT_FALSE(page->browseButton().isEnabled());  // no host connection configured
  keep("kw-ref.png");

  // A record format: Apply is offered; typing the keyword's names back takes it away.
  page->recordEntry().setText(IString("cusrec"));
  EXPECT_EQ(page->recordEntry().text().str(), "CUSREC");
  EXPECT_TRUE(page->applyButton().isEnabled());
  page->recordEntry().setText(IString());
  EXPECT_FALSE(page->applyButton().isEnabled());

  // A refused library is marked and keeps Apply off.
  page->recordEntry().setText(IString("CUSREC"));
  page->libraryEntry().setText(IString("1SALES"));
  EXPECT_GT(window().infoText().length(), 0u);
  EXPECT_FALSE(page->applyButton().isEnabled());
  page->libraryEntry().setText(IString("*LIBL"));
  EXPECT_EQ(window().infoText().length(), 0u);
  ASSERT_TRUE(page->applyButton().isEnabled());

  page->applyButton().click();
  pump();
  EXPECT_EQ(keywordText(ref), "REF(*LIBL/CUSTMAST CUSREC)");
  EXPECT_FALSE(page->applyButton().isEnabled());
  EXPECT_STREQ(file->refRecord, "CUSREC");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "REF(").find("REF(*LIBL/CUSTMAST CUSREC)"), std::string::npos) << written;
  reverify();
}

TEST_F(ReferencePageTest, TheBrowseDialogFillsTheEntriesButWritesNothing) {
  std::string answer;
  int asked = 0;
  dbBrowser::setHostServices({[] { return 1u; }, [&](int mode, IWindow*) {
                                ++asked;
                                EXPECT_EQ(mode, REF_KeywordPage::kBrowseMode);
                                return IString(answer);
                              }});
  auto* page = openReference();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->browseButton().isEnabled());
  // Cancelled, or naming nothing: the entries stay.
  for (const char* nothing : {"", "<S2>"}) {
    answer = nothing;
    page->browseButton().click();
    pump();
    EXPECT_EQ(page->fileEntry().text().str(), "CUSTMAST");
  }
  answer = "<S2>SALESLIB/CUSTHIST/HISTREC";
  page->browseButton().click();
  pump();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(page->libraryEntry().text().str(), "SALESLIB");
  EXPECT_EQ(page->fileEntry().text().str(), "CUSTHIST");
  EXPECT_EQ(page->recordEntry().text().str(), "HISTREC");
  EXPECT_EQ(keywordText(ref), "REF(*LIBL/CUSTMAST)");
  EXPECT_TRUE(page->applyButton().isEnabled());
  page->applyButton().click();
  pump();
  EXPECT_EQ(keywordText(ref), "REF(SALESLIB/CUSTHIST HISTREC)");
}

TEST_F(ReferencePageTest, ANewReferenceGetsThePlaceholderFile) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      REF(CUSTMAST)\n"
           "     A          R PROMPT\n"
           "     A                                  1  2'Customer'\n",
           kDisplay);
  ref = firstKeyword(file, TK_REF);
  KeywordNode(ref).stripParameters();
  auto* page = openPage<REF_KeywordPage>(ref, "REF_KeywordPages");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->fileEntry().text().str(), "@");
  EXPECT_EQ(keywordText(ref), "REF(@)");
  // A refused character never reaches the entry.
  page->fileEntry().setText(IString());
  window().clearMessage();
  page->fileEntry().sendEvent(IMessageId::character, static_cast<unsigned long>('9'), 0);
  EXPECT_GT(window().infoText().length(), 0u);
}

}  // namespace
