// The record basics page over realistic display, printer and physical
// files: which rows each kind of record shows, the switches that write
// SFLNXTCHG and the window of the record in charge, the name and the
// description, and the page as a picture.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


// Opens one record at a time as a page and checks it from three sides: the widgets, the record's
// lines in the source and the ids in the change log. The tests call open, which builds the
// record's node, an optional node for its control record and the page over both, then places the
// guis and refreshes. A page without a given row returns null for that row's widget, so the tests
// ask for presence before they read.
class RecordPageTest : public DesignTest {
 protected:
  void TearDown() override {
    page.reset();
    control.reset();
    node.reset();
    DesignTest::TearDown();
  }
  // Can be called repeatedly within a test. The page and nodes of the earlier file are dropped,
  // the page first, before the next file is loaded, so none of them is alive while the file
  // changes.
  void open(const char* corpus, uint8_t kind, const char* name, const char* controlName = nullptr) {
    page.reset();
    control.reset();
    node.reset();
    loadCorpus(corpus, kind);
    // The log is handed to this node and not to the control node below, so it tells of changes
    // made through the record itself.
    node = std::make_unique<RecordNode>(record(name), &log);
    if (controlName) control = std::make_unique<RecordNode>(record(controlName));
    // Without a controlName the page gets a null control record.
    page = std::make_unique<BasicsRecordPage>(&frame, node.get(), control.get());
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  // The lines of one record, from its R up to the next one, or to the end of the source for the
  // last record. The search for the next record starts two characters on, past the record's own R.
  // An unknown name gives an empty string, so a find for a keyword fails instead of reading
  // another record.
  std::string recordLines(const char* name) {
    const std::string text = source();
    const size_t at = text.find(std::string("R ") + name);
    const size_t end = text.find(" R ", at + 2);
    return at == std::string::npos ? std::string() : text.substr(at, end == std::string::npos ? end : end - at);
  }

  // Declared ahead of the node that holds its address, so it is destroyed after it.
  ChangeLog log;
  IFrameWindow frame{IString("Record"), 0x1560};
  std::unique_ptr<RecordNode> node, control;
  std::unique_ptr<BasicsRecordPage> page;
};

TEST_F(RecordPageTest, EachKindOfRecordShowsItsRows) {
  struct Row {
    const char* corpus;
    uint8_t kind;
    const char* record;
    const char* shownKind;  // null: no kind row
    bool fieldCount, window, nextChange;
  } rows[] = {
      {"dspf/CUSTINQ.dds", kDisplay, "CUSTSFL", "Subfile", true, true, true},
      {"dspf/CUSTINQ.dds", kDisplay, "CUSTCTL", "Subfile control", true, true, true},
      {"dspf/CUSTINQ.dds", kDisplay, "CUSTFTR", "Record", true, true, false},
      {"prtf/INVOICE.dds", kPrinter, "INVHDR", "Relative printer record", true, false, false},
      {"pf/CUSTMAST.dds", kPhysical, "CUSTREC", nullptr, false, false, false},
  };
  for (const Row& r : rows) {
    open(r.corpus, r.kind, r.record);
    SCOPED_TRACE(r.record);
    // An ASSERT, since the text is read through the pointer next and a missing row would be a null
    // pointer.
    ASSERT_EQ(page->kindEntry() != nullptr, r.shownKind != nullptr);
    if (r.shownKind) {
      EXPECT_STREQ(page->kindEntry()->text().c_str(), r.shownKind);
    }
    EXPECT_EQ(page->fieldCountEntry() != nullptr, r.fieldCount);
    EXPECT_EQ(page->windowBox() != nullptr, r.window);
    EXPECT_EQ(page->nextChangeBox() != nullptr, r.nextChange);
    EXPECT_NE(page->descriptionGroup(), nullptr);
    EXPECT_STREQ(page->nameGui()->textControl()->valueAsText().c_str(), r.record);
  }
  open("pf/CUSTMAST.dds", kPhysical, "CUSTREC");
  EXPECT_STREQ(page->descriptionGroup()->gui()->textControl()->valueAsText().c_str(), "Customer master record");
}

// The read-only entries take the designer's font and the read-only look,
// the SFLNXTCHG button the indicators bitmap; a physical record's FORMAT
// group stands one 7-pixel gap below the name.
TEST_F(RecordPageTest, TheEntriesTheIndicatorButtonAndTheFormatGroupTakeTheirLooks) {
  open("dspf/CUSTINQ.dds", kDisplay, "CUSTSFL", "CUSTCTL");
  EXPECT_TRUE(page->indicatorButton()->hasBitmap());
  const IFont designer = CommonView::defaultFont();
  // An ordinary entry field gives the colour to compare with. The three entries must differ from
  // it and agree with each other, so no colour value is fixed here.
  IEntryField plain(kwWidget::nextWindowId(), &frame, &frame);
  for (IEntryField* entry : {page->kindEntry(), page->dateEntry(), page->fieldCountEntry()}) {
    SCOPED_TRACE(entry->limit());
    EXPECT_TRUE(entry->isReadOnly());
    EXPECT_STREQ(entry->font().name().c_str(), designer.name().c_str());
    EXPECT_EQ(entry->font().pointSize(), designer.pointSize());
    EXPECT_FALSE(entry->backgroundColor() == plain.backgroundColor());
    EXPECT_TRUE(entry->backgroundColor() == page->kindEntry()->backgroundColor());
  }

  open("pf/CUSTMAST.dds", kPhysical, "CUSTREC");
  // The positions are read once the page is the client of a sized and shown frame, when the layout
  // has been made.
  frame.setClient(page.get());
  frame.sizeTo(ISize(620, 320));
  frame.show();
  const IRectangle name = page->nameGui()->textControl()->entry()->rect();
  // Measured from the bottom of the name entry to the top of the group: a name ending at 40 puts
  // the group at 47.
  EXPECT_EQ(page->formatGroup()->rect().minY() - name.maxY(), 7) << name.maxY();
}

TEST_F(RecordPageTest, TheSubfileSwitchesWriteTheirKeywords) {
  open("dspf/CUSTINQ.dds", kDisplay, "CUSTSFL", "CUSTCTL");
  EXPECT_STREQ(page->fieldCountEntry()->text().c_str(), "6");
  // The file's SFLNXTCHG stands with the field OPT: the record has none.
  ASSERT_FALSE(page->nextChangeBox()->isSelected());
  EXPECT_FALSE(page->indicatorButton()->isEnabled());
  EXPECT_TRUE(page->indicatorButton()->hasBitmap());  // the indicators picture
  page->nextChangeBox()->click();
  EXPECT_NE(recordLines("CUSTSFL").find("SFLNXTCHG"), std::string::npos) << recordLines("CUSTSFL");
  EXPECT_TRUE(page->indicatorButton()->isEnabled());
  // The switch must still be on when the page reads the record again, which shows that the keyword
  // and not just the widget was changed.
  page->refreshPage(1025, nullptr);
  EXPECT_TRUE(page->nextChangeBox()->isSelected());
  page->nextChangeBox()->click();
  const std::string lines = recordLines("CUSTSFL");
  // The first and last hit coincide when the keyword stands no more than once, so the record-level
  // one has gone.
  EXPECT_EQ(lines.find("SFLNXTCHG"), lines.rfind("SFLNXTCHG")) << lines;  // the field's own is left

  // The window switch acts on the control record the page set passed.
  ASSERT_FALSE(page->windowBox()->isSelected());
  // The page's own record is CUSTSFL, yet the keyword is looked for in the lines of CUSTCTL.
  page->windowBox()->click();
  EXPECT_TRUE(control->isWindow());
  EXPECT_NE(recordLines("CUSTCTL").find("WINDOW"), std::string::npos) << recordLines("CUSTCTL");
  page->windowBox()->click();
  EXPECT_FALSE(control->isWindow());
}

TEST_F(RecordPageTest, TheNameAndTheDescriptionAreWrittenAndThePageFitsItsCanvas) {
  open("dspf/CUSTINQ.dds", kDisplay, "CUSTSFL", "CUSTCTL");
  pngTextGui* name = page->nameGui();
  name->textControl()->entry()->setText("custlist");
  // Setting the text alone is not relied on to write it; changed is called as the step that stores
  // the value. The name is stored in capitals.
  name->changed(name->textControl(), 1);
  EXPECT_STREQ(node->name().c_str(), "CUSTLIST");
  pngTextGui* text = page->descriptionGroup()->gui();
  text->textControl()->entry()->setText("Customers, one a line");
  text->changed(text->textControl(), 1);
  // The stored description includes its quotes, as the TEXT keyword needs them, though none were
  // typed.
  EXPECT_STREQ(node->description().c_str(), "'Customers, one a line'");
  EXPECT_NE(recordLines("CUSTLIST").find("TEXT('Customers, one a line')"), std::string::npos) << source();
  // One id for each write, in the order made: the name, then the description. Opening the page
  // logged nothing.
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1027, 1069}));
  // The new name does not contain these letters, as CUSTSFL did, so the hit comes from what the
  // record kept through the renaming.
  EXPECT_NE(recordLines("CUSTLIST").find("SFL"), std::string::npos) << source();

  expectShownWhole(frame, page.get(), ISize(620, 320),
                   {page->kindEntry(), page->fieldCountEntry(), page->windowBox(), page->descriptionGroup(),
                    page->nextChangeBox(), page->indicatorButton()},
                   "recordbasics.png");
}

}  // namespace
