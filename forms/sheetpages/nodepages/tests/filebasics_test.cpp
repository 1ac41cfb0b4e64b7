// The file basics page over realistic display and physical files: name,
// kind and records by file kind, and the file's TEXT keyword written from
// its row.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/filebasics.h"
#include "forms/sheetpages/nodepages/qualifiedswitch.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/textguicanvas.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {


// Drives BasicsFilePage the way a user would, over corpus files of several kinds, and reads the
// outcome back from the regenerated source. A test calls open(), which builds a FileNode on the
// fixture's file and the page on that node, then works the controls and looks for the keyword in
// source(). Several tests go on to drop the page and node, load the written text again and look
// the keyword up in a new node, so that a keyword counts only if it also parses. The page holds a
// plain pointer to the node, which sets the order of release throughout: page, node, then the
// file.
class FilePageTest : public DesignTest {
 protected:
  // Runs ahead of the base class's TearDown so that the page and the node are gone while the file
  // they were built on is still the fixture's.
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  // Can be called more than once in a test: the previous page and node go first, because
  // loadCorpus puts another file in the place of the one they refer to.
  void open(const char* corpus, uint8_t kind) {
    page.reset();
    node.reset();
    loadCorpus(corpus, kind);
    node = std::make_unique<FileNode>(file);
    page = std::make_unique<BasicsFilePage>(&frame, node.get());
    // The guis are placed before the first refresh, which then fills them from the node.
    page->placeGuis();
    page->refreshPage(1025, nullptr);
  }
  IFrameWindow frame{IString("File"), 0x15f0};
  std::unique_ptr<FileNode> node;
  std::unique_ptr<BasicsFilePage> page;
};

TEST_F(FilePageTest, EachKindOfFileShowsItsRows) {
  struct Row {
    const char* corpus;
    uint8_t kind;
    const char* shownKind;
    const char* records;  // null: no records row
  } rows[] = {{"dspf/CUSTINQ.dds", kDisplay, "DSPF", "3"}, {"pf/CUSTMAST.dds", kPhysical, "PF", nullptr}};
  for (const Row& r : rows) {
    open(r.corpus, r.kind);
    EXPECT_STREQ(page->kindField().text().c_str(), r.shownKind);
    // Compares presence with presence, so one assertion covers both kinds: CUSTINQ must have the
    // records row and CUSTMAST must not. Being an ASSERT, it also stops the test before a null
    // field is dereferenced below.
    ASSERT_EQ(page->recordsField() != nullptr, r.records != nullptr) << r.corpus;
    if (r.records) {
      EXPECT_STREQ(page->recordsField()->text().c_str(), r.records);
    }
    EXPECT_STREQ(page->nameField().text().c_str(), node->name().c_str());
    // What the page only shows wears the read-only look, unlike a plain entry.
    IEntryField plain(kwWidget::nextWindowId(), &frame, &frame);
    // The records field joins the list only where the page has one, which leaves two entries to
    // check for the physical file and three for the display file.
    std::vector<IEntryField*> shown{&page->nameField(), &page->kindField()};
    if (page->recordsField()) shown.push_back(page->recordsField());
    for (IEntryField* entry : shown) {
      EXPECT_TRUE(entry->isReadOnly()) << entry->text().str();
      EXPECT_FALSE(entry->backgroundColor() == plain.backgroundColor()) << entry->text().str();
    }
  }
}

TEST_F(FilePageTest, TheFilesTextIsItsKeyword) {
  open("dspf/CUSTINQ.dds", kDisplay);
  pngTextGui* gui = page->textGroup()->gui();
  EXPECT_STREQ(gui->textControl()->valueAsText().c_str(), "");
  gui->textControl()->entry()->setText("Work with customers");
  // Setting the entry's text is not enough for the test; the change is reported to the gui
  // explicitly, and the source is read after that.
  gui->changed(gui->textControl(), 1);
  const std::string text = source();
  // When TEXT is absent, find gives npos, the largest size_t, which is never less than anything.
  // The one comparison therefore fails for a missing keyword as well as for one placed after the
  // first record.
  EXPECT_LT(text.find("TEXT('Work with customers')"), text.find("R CUSTSFL")) << text;

  expectShownWhole(frame, page.get(), ISize(520, 200),
                   {&page->nameField(), page->recordsField(), page->textGroup()}, "filebasics.png");
}

TEST_F(FilePageTest, APrinterFileSkipsBeforeAndAfterItsRecords) {
  open("prtf/INVOICE.dds", kPrinter);
  SpacingSkippingGroup* skip = page->skipGroup();
  ASSERT_NE(skip, nullptr);
  // The file skips only: the space rows are not there.
  for (unsigned token : {TK_PRTF_SPACEB, TK_PRTF_SPACEA}) {
    EXPECT_EQ(skip->present(token), nullptr);
    EXPECT_EQ(skip->lines(token), nullptr);
    EXPECT_EQ(skip->indicatorsButton(token), nullptr);
    EXPECT_EQ(skip->indicators(token), nullptr);
  }
  EXPECT_FALSE(skip->present(TK_PRTF_SKIPB)->isSelected());
  // The box starts clear, so it is checked before a line number is entered; the number then
  // reaches the source as SKIPB(4).
  skip->present(TK_PRTF_SKIPB)->click();
  skip->lines(TK_PRTF_SKIPB)->spinTo(4);
  leave(*skip->lines(TK_PRTF_SKIPB));
  const std::string text = source();
  const size_t at = text.find("SKIPB(4)");
  EXPECT_NE(at, std::string::npos) << text;
  EXPECT_LT(at, text.find("R INVHDR")) << text;  // the file's, before the first record
  expectShownWhole(frame, page.get(), ISize(520, 300), {page->textGroup(), skip}, "filebasics_printer.png");
  // Both are released before loadText replaces the file under them; the text to load was copied
  // into a local earlier.
  page.reset();
  node.reset();
  loadText(text, kPrinter);
  // A temporary node on the reloaded file finds the keyword only if it was parsed as the file's
  // own, not as a record's.
  EXPECT_NE(FileNode(file).findKeyword(TK_PRTF_SKIPB), nullptr);
  open("pf/CUSTMAST.dds", kPhysical);
  EXPECT_EQ(page->skipGroup(), nullptr);
}

TEST_F(FilePageTest, APhysicalFileNamesItsReferenceFile) {
  open("pf/ORDDTL.dds", kPhysical);  // REF(FLDREF)
  QualifiedNameSwitch* reference = page->referenceGroup();
  ASSERT_NE(reference, nullptr);
  // The selector hands out its widget by a general type; the cast relies on this switch being
  // built with a check box.
  auto* box = static_cast<kwCheckBox*>(reference->selector()->selectorWidget());
  EXPECT_TRUE(box->box()->isSelected());
  EXPECT_STREQ(reference->nameField()->valueAsText().c_str(), "FLDREF");
  EXPECT_STREQ(reference->libraryField()->valueAsText().c_str(), "");
  // A library typed, as the field reports losing the focus.
  reference->libraryField()->entry()->setText("ordlib");
  // Only the library was typed, yet the whole keyword is rewritten: "ordlib" is put in upper case
  // and joined to the FLDREF already there, giving REF(ORDLIB/FLDREF).
  reference->component()->guis()[0]->changed(reference->libraryField(), 1);
  const std::string text = source();
  EXPECT_NE(text.find("REF(ORDLIB/FLDREF)"), std::string::npos) << text;
  expectShownWhole(frame, page.get(), ISize(520, 320),
                   {page->textGroup(), box->control(), reference->nameField()->control()}, "filebasics_physical.png");
  // Below the text: the CCSID, then the reference file.
  auto onPage = [this](IWindow* w) {
    while (w && w->parent() != page.get()) w = w->parent();
    // The loop climbs to the ancestor that is a direct child of the page, so that the positions
    // compared are all in the same coordinates however deeply a control is nested. A window that
    // is not on the page gives -1.
    return w ? w->rect().minY() : -1;
  };
  // A smaller minY stands higher on the page, so the two comparisons together fix the order from
  // top to bottom.
  EXPECT_LT(onPage(page->textGroup()), onPage(page->ccsidSwitch()));
  EXPECT_LT(onPage(page->ccsidSwitch()), onPage(box->control()));
  page.reset();
  node.reset();
  loadText(text, kPhysical);
  EXPECT_NE(FileNode(file).findKeyword(TK_PF_REF), nullptr);
  open("dspf/CUSTINQ.dds", kDisplay);
  EXPECT_EQ(page->referenceGroup(), nullptr);
}

// The record format of the reference file: a browsed record reaches the
// keyword's record name and its entry, a file chosen without one takes it
// away; a name typed with its box checked is written too.
TEST_F(FilePageTest, TheReferenceFilesRecordFormatComesFromTheBrowserOrTheEntry) {
  open("pf/ORDDTL.dds", kPhysical);  // REF(FLDREF)
  QualifiedNameSwitch* reference = page->referenceGroup();
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->recordSelector(), nullptr);
  ASSERT_NE(reference->recordField(), nullptr);
  EXPECT_FALSE(reference->recordSelector()->control()->isSelected());
  EXPECT_FALSE(reference->recordField()->control()->isEnabled());  // out of force
  std::string answer;
  int asked = -1;
  // The second service stands in for the browser dialog: it notes the mode it was asked for and
  // returns whatever answer holds at that moment. Both locals are captured by reference, so the
  // services must be taken out again before this test ends.
  dbBrowser::setHostServices({[] { return 1u; }, [&](int mode, IWindow*) {
                                asked = mode;
                                return IString(answer);
                              }});
  reference->browser()->setEnabled(1);
  auto browse = [&](const char* chosen) {
    answer = chosen;
    reference->browser()->buttonPressed(reference->browser()->items().front());
    page->refreshPage(1025, nullptr);
    return linesWith(source(), "REF(");
  };
  // The answer names library, file, record and field. The first three become REF(SALESLIB/ITEMREF
  // ITEMR); the closing parenthesis in the expected text shows that the field ITMNO is left out.
  EXPECT_NE(browse("<S2>SALESLIB/ITEMREF/ITEMR/ITMNO").find("REF(SALESLIB/ITEMREF ITEMR)"), std::string::npos)
      << source();
  EXPECT_STREQ(reference->recordField()->valueAsText().c_str(), "ITEMR");
  EXPECT_TRUE(reference->recordSelector()->control()->isSelected());
  EXPECT_EQ(asked, 3);  // the selection of a referenced file
  EXPECT_NE(browse("<S2>QGPL/FLDREF").find("REF(QGPL/FLDREF)"), std::string::npos) << source();
  // Browsing the same file again must not bring back ITEMR from the earlier choice, and the box
  // below must be clear to match.
  EXPECT_EQ(browse("<S2>QGPL/FLDREF").find("ITEMR"), std::string::npos) << source();
  EXPECT_FALSE(reference->recordSelector()->control()->isSelected());
  dbBrowser::setHostServices({});
  // Checked and typed.
  static_cast<kwCheckBox*>(reference->recordSelector()->control())->box()->click();
  reference->recordField()->entry()->setText("fldrefr");
  reference->recordSelector()->components().front()->guis()[0]->changed(reference->recordField(), 1);
  // Library and file are still those of the last browse; typing adds just the record name, in
  // upper case.
  EXPECT_NE(linesWith(source(), "REF(").find("REF(QGPL/FLDREF FLDREFR)"), std::string::npos) << source();
}

}  // namespace

namespace {

// A physical file's CCSID: switched on with the default, typed values
// written whole up to 65535, values beyond refused with nothing written,
// switched off again; the source verifies.
TEST_F(FilePageTest, APhysicalFilesCcsidIsSwitchedAndTyped) {
  open("pf/ORDDTL.dds", kPhysical);
  ICheckBox* box = page->ccsidSwitch();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isSelected());
  EXPECT_EQ(page->ccsidValue()->text().str(), "65535");
  // The default is already in the entry while the box is clear, but it cannot be edited until the
  // keyword is switched on.
  EXPECT_FALSE(page->ccsidValue()->isEnabled());
  // Given and taken away elsewhere (the outline, the source), the page hears of it.
  ND_Keyword* given = node->createKeyword(TK_PF_CCSID, 0, nullptr, 1);
  ASSERT_NE(given, nullptr);
  MNotifier::MNotificationData made(reinterpret_cast<anynode*>(file), 1070, given);
  // The keyword was made through the node, not the page's controls, so the test passes the
  // notification on itself: 1070 after the keyword is created, 1071 after it is deleted.
  page->refreshPage(1070, &made);
  EXPECT_TRUE(box->isSelected());
  node->deleteKeywords(TK_PF_CCSID);
  MNotifier::MNotificationData gone(reinterpret_cast<anynode*>(file), 1071, given);
  page->refreshPage(1071, &gone);
  EXPECT_FALSE(box->isSelected());
  box->click();
  EXPECT_NE(source().find("CCSID(65535)"), std::string::npos) << source();
  struct Typed {
    const char* text;
    const char* written;  // null: refused
  };
  // The order matters, since each refusal must leave the value before it. After 1208 come one past
  // the limit, zero, a letter among digits and a larger five-digit number, and the source must
  // still say CCSID(1208). Then 37 is taken, and the empty entry must leave CCSID(37).
  const Typed typed[] = {{"1208", "CCSID(1208)"}, {"65536", nullptr}, {"0", nullptr},   {"12a", nullptr},
                         {"99999", nullptr},      {"37", "CCSID(37)"}, {"", nullptr}};
  std::string last = "CCSID(65535)";
  // A refused value is named in the properties window's information area.
  std::vector<unsigned> shown;
  pngGui::setMessageSink([&shown](unsigned code, const std::vector<IString>&) {
    // A call with code 0 carries no message and is not counted, so an accepted value leaves the
    // list empty.
    if (code) shown.push_back(code);
  });
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    shown.clear();
    page->ccsidValue()->setText(IString(t.text));
    leave(*page->ccsidValue());
    const std::string text = source();
    if (t.written) last = t.written;
    EXPECT_NE(text.find(last), std::string::npos) << text;
    EXPECT_EQ(shown.empty(), t.written != nullptr);
  }
  // The sink refers to the local list, so it is removed before that list goes out of scope.
  pngGui::setMessageSink(nullptr);
  expectShownWhole(frame, page.get(), ISize(520, 320), {page->ccsidSwitch(), page->ccsidValue()}, "filebasics_pf.png");
  // Copied while the keyword is still on; the click that follows takes it out of the source.
  const std::string written = source();
  box->click();
  EXPECT_EQ(source().find("CCSID("), std::string::npos) << source();
  page.reset();
  node.reset();
  loadText(written, kPhysical);  // verifies
  FileNode reloaded(file);
  page = std::make_unique<BasicsFilePage>(&frame, &reloaded);
  page->placeGuis();
  page->refreshPage(1025, nullptr);
  EXPECT_TRUE(page->ccsidSwitch()->isSelected());
  EXPECT_EQ(page->ccsidValue()->text().str(), "37");
  // The page points at the local node, which ends with this block. Leaving the page to TearDown
  // would have it outlive its node.
  page.reset();
}

}  // namespace
