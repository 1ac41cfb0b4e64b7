// The physical-file keywords page over a realistic physical file: the keyed
// sequence keyword the file carries is shown, choosing another one replaces
// it, clearing the switch removes it, and UNIQUE's null-value parameter is
// written from its list.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/pfkeywords.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


// Drives the keywords page through its widgets and reads the outcome back from the source text, so
// page, node and file are exercised together. SetUp builds the node over the loaded file, the page
// over the node, then places the guis and refreshes, so every test starts from a page that shows
// the file's own UNIQUE. Changes go two ways: a click or a typed value ends up in the source,
// while a change made on the node reaches the widgets through refreshPage.
class DatabaseFileTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("pf/ORDHDR.dds", kPhysical);  // UNIQUE
    node = std::make_unique<FileNode>(file);
    page = std::make_unique<PfKeywordsPage>(&frame, node.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  void TearDown() override {
    // The page was built on the node's raw pointer, so it goes first, then the node, and the base
    // fixture tears down last.
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  // The file-level lines: those before the record.
  std::string fileLines() {
    const std::string text = source();
    // The cut keeps a keyword inside the record from satisfying a file-level check. Were the
    // record name not found, find would give npos and the whole source would come back.
    return text.substr(0, text.find("R ORDHREC"));
  }
  IFrameWindow frame{IString("Keywords"), 0x1640};
  std::unique_ptr<FileNode> node;
  std::unique_ptr<PfKeywordsPage> page;
};

TEST_F(DatabaseFileTest, OneKeyedSequenceKeywordOrNone) {
  ASSERT_TRUE(page->sequenceBox().isSelected());
  EXPECT_TRUE(page->sequenceButton(PfKeywordsPage::unique).isSelected());
  EXPECT_NE(fileLines().find("UNIQUE"), std::string::npos);
  // The bare keyword shows that the refresh did not write a null-value parameter of its own.
  EXPECT_EQ(fileLines().find("UNIQUE("), std::string::npos);  // shown, nothing written

  page->sequenceButton(PfKeywordsPage::fifo).click();
  EXPECT_EQ(fileLines().find("UNIQUE"), std::string::npos) << fileLines();
  EXPECT_NE(fileLines().find("FIFO"), std::string::npos) << fileLines();
  page->sequenceButton(PfKeywordsPage::lifo).click();
  EXPECT_EQ(fileLines().find("FIFO"), std::string::npos) << fileLines();
  EXPECT_NE(fileLines().find("LIFO"), std::string::npos) << fileLines();

  page->sequenceBox().click();  // none
  for (const char* k : {"UNIQUE", "FCFO", "FIFO", "LIFO"}) EXPECT_EQ(fileLines().find(k), std::string::npos) << k;
  EXPECT_FALSE(page->sequenceButton(PfKeywordsPage::unique).isEnabled());
  // The box keeps the choice while it is off: LIFO was clicked last, so LIFO returns and not the
  // UNIQUE the file began with.
  page->sequenceBox().click();  // back on the button chosen last
  EXPECT_NE(fileLines().find("LIFO"), std::string::npos) << fileLines();
}

// The file's keyed sequence changed elsewhere is shown whatever change the
// page is told of.
TEST_F(DatabaseFileTest, EveryChangeShowsTheFilesSequenceAgain) {
  const struct {
    unsigned long changeId;
    tokens keyword;
    PfKeywordsPage::Sequence shown;
  } rows[] = {{1034, TK_PF_LIFO, PfKeywordsPage::lifo},
              {1068, TK_PF_FIFO, PfKeywordsPage::fifo},
              {1057, TK_PF_UNIQUE, PfKeywordsPage::unique}};
  // Tracks the keyword the file holds now, so each round deletes the right one: UNIQUE gives way
  // to LIFO, LIFO to FIFO, FIFO to UNIQUE.
  tokens present = TK_PF_UNIQUE;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.changeId);
    // The change is made on the node, past the page's widgets, so what they show afterwards comes
    // from the refresh.
    node->deleteKeyword(node->findKeyword(present), nullptr);
    node->createKeyword(r.keyword, 0, nullptr, 0);
    present = r.keyword;
    page->refreshPage(r.changeId, nullptr);
    EXPECT_TRUE(page->sequenceBox().isSelected());
    EXPECT_TRUE(page->sequenceButton(r.shown).isSelected());
    EXPECT_TRUE(page->sequenceButton(r.shown).isEnabled());
  }
}

TEST_F(DatabaseFileTest, UniqueTakesItsNullValue) {
  page->nullValues()->selectValue(TK_PF_STAR_EXCNULL);
  EXPECT_NE(fileLines().find("UNIQUE(*EXCNULL)"), std::string::npos) << fileLines();
  page->nullValues()->selectValue(TK_PF_STAR_INCNULL);
  // Matching both parentheses proves that the second value replaced the first and was not added
  // beside it.
  EXPECT_NE(fileLines().find("UNIQUE(*INCNULL)"), std::string::npos) << fileLines();
  expectShownWhole(frame, page.get(), ISize(460, 360),
                   {&page->sequenceBox(), &page->sequenceButton(PfKeywordsPage::lifo), page->nullValues()->control()},
                   "pfkeywords.png");
}

TEST_F(DatabaseFileTest, AnAlternativeCollatingTableIsTypedOrBrowsed) {
  EXPECT_EQ(fileLines().find("ALTSEQ"), std::string::npos);
  auto* box = static_cast<kwCheckBox*>(page->alternateSequenceSelector()->selectorWidget());
  box->box()->click();
  EXPECT_NE(fileLines().find("ALTSEQ(F)"), std::string::npos) << fileLines();  // a name is needed
  page->tableField()->entry()->setText("srtseq");
  page->libraryField()->entry()->setText("qgpl");
  // As the fields report losing the focus.
  const auto& guis = page->tableNameComponent()->guis();
  // The test calls changed itself after setText. The library goes to the first gui and the table
  // to the second, the order of the two parts in ALTSEQ(QGPL/SRTSEQ), and the lower-case input
  // arrives in capitals.
  guis[0]->changed(page->libraryField(), 1);
  guis[1]->changed(page->tableField(), 1);
  EXPECT_NE(fileLines().find("ALTSEQ(QGPL/SRTSEQ)"), std::string::npos) << fileLines();
  // The second callback answers in place of a chooser dialog. Its text carries a prefix before the
  // library, which must not reach the keyword: the source gets SEQLIB/SRTEBC alone.
  dbBrowser::setHostServices({[] { return 1u; }, [](int mode, IWindow*) {
                                EXPECT_EQ(mode, 6);
                                return IString("<S2>SEQLIB/SRTEBC");
                              }});
  page->tableBrowser()->setEnabled(1);
  static_cast<IPushButton*>(page->tableBrowser()->items()[0]->control())->click();
  EXPECT_NE(fileLines().find("ALTSEQ(SEQLIB/SRTEBC)"), std::string::npos) << fileLines();
  EXPECT_STREQ(page->tableField()->valueAsText().c_str(), "SRTEBC");
  EXPECT_STREQ(page->libraryField()->valueAsText().c_str(), "SEQLIB");
  // The services are set for dbBrowser as a whole and not for this page, so they are emptied again
  // before other tests run.
  dbBrowser::setHostServices({});
  expectShownWhole(frame, page.get(), ISize(460, 420),
                   {box->control(), page->tableField()->control(), page->libraryField()->control()},
                   "pfkeywords_altseq.png");
  box->box()->click();
  EXPECT_EQ(fileLines().find("ALTSEQ"), std::string::npos) << fileLines();
}

}  // namespace
