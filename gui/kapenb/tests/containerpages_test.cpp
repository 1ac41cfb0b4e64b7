// The container pages: the column styles' choices, the columns page adding,
// changing, deleting and exchanging columns through the column dialog, the
// dialog's limits, the general page's choices written at once, the view
// page's spacing, and Undo.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/containerpages.h"

namespace {

using namespace pagetest;
using kapenb::ColumnValues;
using kapenb::ContainerColumnDialog;

// Packs each choice into a heading word and a data word and unpacks both again. The data choices
// mirror the heading ones as 2 - v and 2 - h, so words swapped on the way show up: v = 0, h = 1
// gives heading 0/1 but data 2/1. Only the middle value 1 mirrors onto itself. The flags are set
// for v == 1 and h == 1 alone, so both are seen set, both clear and each on its own.
TEST(ContainerColumns, StyleWordsCarryTheChoicesBothWays) {
  for (unsigned long v = 0; v < 3; ++v) {
    for (unsigned long h = 0; h < 3; ++h) {
      SCOPED_TRACE(std::to_string(v) + "," + std::to_string(h));
      ColumnValues in;
      in.headingVertical = v;
      in.headingHorizontal = h;
      in.dataVertical = 2 - v;
      in.dataHorizontal = 2 - h;
      in.dataFlagA = v == 1;
      in.dataFlagB = h == 1;
      ColumnValues out;
      kapenb::decodeColumnStyles(kapenb::columnHeadingStyle(in), kapenb::columnDataStyle(in), out);
      EXPECT_EQ(out.headingVertical, v);
      EXPECT_EQ(out.headingHorizontal, h);
      EXPECT_EQ(out.dataVertical, 2 - v);
      EXPECT_EQ(out.dataHorizontal, 2 - h);
      EXPECT_EQ(out.dataFlagA, v == 1);
      EXPECT_EQ(out.dataFlagB, h == 1);
    }
  }
}

// Fixture around one container part that starts with no columns. It writes columns straight to the
// part, reads them back as text, and answers the modal column dialog from a queue, so a button
// click in a test runs through the dialog without a user.
class ContainerPages : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    part_ = makePart("KAPESContainerControl");
    container_ = dynamic_cast<KAPESContainerControl*>(part_.get());
    // A fatal failure here ends SetUp and keeps the test body from running, so the tests use
    // container_ unchecked. The loop below removes index 0 until the count is zero, so a test's
    // expected text names just the columns it added itself.
    ASSERT_NE(container_, nullptr);
    while (container_->getColumnCount(env(), 0) > 0) container_->deleteColumn(env(), 0);
  }
  // The driver is set on the class, not on a dialog, and its lambda holds this fixture's address.
  // It is cleared before the fixture goes, or a later dialog would call into a destroyed object.
  void TearDown() override {
    kapenb::PageModalDialog::setDriver(nullptr);
    PageTest::TearDown();
  }
  // Adds behind the page's back, so an open list doesn't know of the column until it gets a
  // notice. Each call puts its column last: NAME, CITY and ZIP are expected back in that order.
  void addColumn(unsigned short type, const char* text, unsigned long width = 50) {
    container_->makeNewColumn(env(), type, text, width, 0x11, 0x311, -1, false);
  }
  // Flattens the part's columns to "type:text:width " in index order, with a space after each one,
  // the last included. One comparison then covers number, order and content; a single heading
  // column reads "3:NAME:80 ".
  std::string columns() const {
    std::string out;
    for (unsigned long i = 0; i < container_->getColumnCount(env(), 0); ++i) {
      const ContainerColumn* c = container_->getColumnWithIndex(env(), static_cast<long>(i));
      out += std::to_string(c->columnType) + ":" + c->textOrFileName + ":" + std::to_string(c->columnWidth) + " ";
    }
    return out;
  }
  // The next column dialogs answer with these: a heading text and a width
  // (OK), or nothing (Cancel).
  void answer(std::vector<std::pair<std::string, long>> answers) {
    // Kept in a member because the dialogs run after this call has returned. A new call replaces
    // both the queue and the driver, so answers left over from before are dropped.
    answers_ = std::move(answers);
    kapenb::PageModalDialog::setDriver([this](kapenb::PageModalDialog& dialog) {
      // A dialog with no answer left fails the test, and the assertion returns from the lambda
      // before front() would read an empty vector.
      ASSERT_FALSE(answers_.empty());
      // The pair is copied, not bound by reference, because the next line erases the element it
      // came from.
      const auto [text, width] = answers_.front();
      answers_.erase(answers_.begin());
      // Width 0 marks the cancelled dialog: the driver leaves without calling ok(), so nothing is
      // written.
      if (width == 0) return;
      dialog.control(ContainerColumnDialog::kHeading)->setText(IString(text.c_str()));
      dynamic_cast<ISpinButton*>(dialog.control(ContainerColumnDialog::kWidth))->spinTo(width);
      dialog.ok();
    });
  }
  // Lists the enabled buttons by the last two digits of their ids, in id order: "62 63 " means
  // only the two add buttons. It steps through the ids one by one, so they must stay consecutive
  // and each must belong to a control on the page, as the pointer is used unchecked.
  static std::string enabled(kapenb::PageDialog* page) {
    std::string out;
    for (unsigned long id = nbid::containerColumns::kAddBeforeButton; id <= nbid::containerColumns::kMoveDownButton;
         ++id)
      if (page->control(id)->isEnabled()) out += std::to_string(id % 100) + " ";
    return out;
  }
  PartPtr part_;
  // The same object part_ holds, seen as its concrete type; it is valid only as long as part_
  // keeps it.
  KAPESContainerControl* container_ = nullptr;
  std::vector<std::pair<std::string, long>> answers_;
};

// Goes through each button of the page and reads the part after each step. No OK or apply is sent
// in between, so a change that waited for one would fail here.
TEST_F(ContainerPages, ColumnsAreAddedChangedDeletedAndExchangedAtOnce) {
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::containerColumns::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(enabled(page), "62 63 ") << "an empty list: only adding";
  // Queued before the click, since the dialog opens and is answered while the click is still being
  // handled.
  answer({{"NAME", 80}});
  controlOf<IPushButton>(page, nbid::containerColumns::kAddAfterButton)->click();
  EXPECT_EQ(columns(), "3:NAME:80 ");
  auto* list = controlOf<IBaseListControl>(page, nbid::containerColumns::kColumnsList);
  // A line shows the width right-aligned in five characters, then the kind in words, then the
  // heading text.
  EXPECT_EQ(std::string(list->itemText(0)), "   80  Text     NAME");

  answer({{"CITY", 60}, {"ZIP", 40}, {"", 0}});
  controlOf<IPushButton>(page, nbid::containerColumns::kAddBeforeButton)->click();  // before NAME
  list->select(1);
  controlOf<IPushButton>(page, nbid::containerColumns::kAddAfterButton)->click();  // after NAME
  controlOf<IPushButton>(page, nbid::containerColumns::kAddAfterButton)->click();  // cancelled
  EXPECT_EQ(columns(), "3:CITY:60 3:NAME:80 3:ZIP:40 ");
  // The selection is on ZIP, the column added last; the cancelled dialog moved neither the columns
  // nor the selection.
  EXPECT_EQ(list->selection(), 2u);

  list->select(0);
  // A change replaces text and width in place: the column keeps its index and its neighbours stay
  // as they are.
  answer({{"TOWN", 70}});
  controlOf<IPushButton>(page, nbid::containerColumns::kChangeButton)->click();
  EXPECT_EQ(columns(), "3:TOWN:70 3:NAME:80 3:ZIP:40 ");
  controlOf<IPushButton>(page, nbid::containerColumns::kMoveDownButton)->click();  // down
  EXPECT_EQ(columns(), "3:NAME:80 3:TOWN:70 3:ZIP:40 ");
  EXPECT_EQ(list->selection(), 1u);
  // With a column on either side of the selected one, all six buttons are enabled.
  EXPECT_EQ(enabled(page), "62 63 64 65 66 67 ");
  list->select(2);
  EXPECT_EQ(enabled(page), "62 63 64 65 66 ") << "the last column cannot move down";
  controlOf<IPushButton>(page, nbid::containerColumns::kDeleteButton)->click();
  EXPECT_EQ(columns(), "3:NAME:80 3:TOWN:70 ");
}

// Checks that the list is refilled on the notice for the part's children and not on others, and
// that the keys on the list do what the buttons do.
TEST_F(ContainerPages, TheColumnListFollowsItsNoticesAndKeys) {
  addColumn(3, "NAME");
  addColumn(3, "CITY");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::containerColumns::kPage);
  ASSERT_NE(page, nullptr);
  auto* list = controlOf<IBaseListControl>(page, nbid::containerColumns::kColumnsList);
  list->select(1);
  // Goes straight to the part, so the list still has two lines while the part has three columns,
  // until the right notice comes.
  addColumn(3, "ZIP");
  page->attributeChanged("font");
  EXPECT_EQ(list->count(), 2u) << "another attribute's notice leaves the list";
  page->attributeChanged("children");
  ASSERT_EQ(list->count(), 3u);
  EXPECT_EQ(list->selection(), 1u) << "the line selected before";
  EXPECT_EQ(enabled(page), "62 63 64 65 66 67 ");
  // The Delete key deletes the selected column; the Insert key adds one
  // before it and leaves the focus on the list.
  notebook->frame().show();
  // Focus needs a window that is on screen, so the frame is shown and its pending events are
  // handled before the focus checks below.
  QApplication::processEvents();
  // The name is the handle by which the lambda below finds the Qt widget behind the list. It has
  // to be unique among the application's widgets, as each one that bears it gets the key.
  list->setObjectName(IString("columnslist"));
  const auto press = [](int key) {
    for (QWidget* w : QApplication::allWidgets())
      if (w->objectName() == "columnslist") {
        // sendEvent delivers at once and doesn't take ownership, so the event can live on the
        // stack and the part can be checked right after press returns.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
      }
  };
  press(Qt::Key_Delete);
  EXPECT_EQ(columns(), "3:NAME:50 3:ZIP:50 ");
  // The focus is moved away first; otherwise the check at the end would pass even if the Insert
  // key did nothing about it.
  page->control(nbid::containerColumns::kAddBeforeButton)->setFocus();
  ASSERT_TRUE(page->control(nbid::containerColumns::kAddBeforeButton)->hasFocus());
  answer({{"STATE", 30}});
  press(Qt::Key_Insert);
  EXPECT_EQ(columns(), "3:NAME:50 3:STATE:30 3:ZIP:50 ");
  EXPECT_TRUE(list->hasFocus());
}

TEST_F(ContainerPages, ColumnsAllDeletedElsewhereEmptyTheOpenList) {
  addColumn(3, "NAME");
  addColumn(3, "CITY");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::containerColumns::kPage);
  ASSERT_NE(page, nullptr);
  auto* list = controlOf<IBaseListControl>(page, nbid::containerColumns::kColumnsList);
  list->select(1);
  container_->deleteColumn(env(), 0);
  // Index 0 again: with NAME gone, CITY has moved up to it.
  container_->deleteColumn(env(), 0);
  page->attributeChanged("children");
  EXPECT_EQ(list->count(), 0u) << "no line of a column that is gone";
  EXPECT_EQ(enabled(page), "62 63 ");
  // A page opened on no columns keeps its empty list until it fills it.
  addColumn(3, "ZIP");
  page->attributeChanged("children");
  EXPECT_EQ(list->count(), 0u);
  EXPECT_EQ(enabled(page), "62 63 ");
}

// Fills both kinds to their limits, 15 heading columns (i = 0 to 14) and 5 icon columns (i = 15 to
// 19). With 20 in all, the add buttons are disabled on opening, before a dialog could refuse.
TEST_F(ContainerPages, TwentyColumnsTakeNoMore) {
  for (int i = 0; i < 20; ++i) addColumn(i < 15 ? 3 : 4, ("C" + std::to_string(i)).c_str());
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::containerColumns::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->control(nbid::containerColumns::kAddBeforeButton)->isEnabled());
  EXPECT_FALSE(page->control(nbid::containerColumns::kAddAfterButton)->isEnabled());
}

// Runs the dialog on its own, without the columns page. The numbers of existing columns are passed
// in, so the limits can be tried without filling a container.
TEST_F(ContainerPages, ColumnDialogLimitsAndKindsKeepTheirTexts) {
  auto notebook = open(part_.get());
  struct Case {
    unsigned long title;  // 18202 adds, 18204 changes
    unsigned short startType;
    // The type list counts from 0 and column types from 1, so entry 3 is type 4.
    unsigned long chosenEntry;  // type - 1
    unsigned long headings, icons;
    long width;
    // The one message ok() must give; 0 means that the dialog accepts.
    unsigned long message;
  };
  // Types 1 and 3 count as headings, 2 and 4 as icon columns. An added column counts on top of
  // those present: 14 headings leave room for one more, 15 do not. A changed column is already
  // counted, so type 3 may become 1 at 15 headings and type 2 may become 4 at 5 icons, while 1 to
  // 4 would be a sixth icon column. Widths run from 1 to 32767.
  const Case cases[] = {
      {nbtext::kAddColumnBefore, 3, 0, 14, 0, 100, 0},
      {nbtext::kAddColumnBefore, 3, 0, 15, 0, 100, nbtext::kContainerHas15Heading},
      {nbtext::kChangeColumn, 3, 0, 15, 0, 100, 0},                           // a heading column stays one
      {nbtext::kChangeColumn, 1, 3, 10, 5, 100, nbtext::kContainerHas5Icon},  // a sixth icon column
      {nbtext::kChangeColumn, 2, 3, 10, 5, 100, 0},
      {nbtext::kAddColumnBefore, 3, 2, 0, 0, 0, nbtext::kValueNotValidType},
      {nbtext::kAddColumnBefore, 3, 2, 0, 0, 32768, nbtext::kValueNotValidType},
      {nbtext::kAddColumnBefore, 3, 2, 0, 0, 32767, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.title) + " " + std::to_string(c.chosenEntry + 1) + " " + std::to_string(c.width));
    ColumnValues values;
    values.columnType = c.startType;
    values.titleOrFileName = "OLD";
    // The dialog writes its result into values when it accepts, so values is declared first and
    // outlives it.
    ContainerColumnDialog dialog(*notebook, c.title, c.headings, c.icons, values);
    EXPECT_EQ(std::string(dialog.frame().text()), "Settings - " + std::string(notebook->text(c.title)));
    dynamic_cast<IBaseListControl*>(dialog.control(ContainerColumnDialog::kType))->select(c.chosenEntry);
    dynamic_cast<ISpinButton*>(dialog.control(ContainerColumnDialog::kWidth))->spinTo(c.width);
    // Cleared after the controls are set, so the comparison sees what ok() itself reports.
    messages_.clear();
    EXPECT_EQ(dialog.ok(), c.message == 0);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    EXPECT_EQ(values.columnType, c.message ? c.startType : c.chosenEntry + 1) << "written only on OK";
  }

  // The heading text and the icon file stay apart while the kind changes.
  ColumnValues values;
  values.titleOrFileName = "HEAD";
  ContainerColumnDialog dialog(*notebook, nbtext::kAddColumnBefore, 0, 0, values);
  auto* type = dynamic_cast<IBaseListControl*>(dialog.control(ContainerColumnDialog::kType));
  // Fresh values start as a heading kind, so the file field is disabled until an icon kind is
  // chosen.
  EXPECT_FALSE(dialog.control(ContainerColumnDialog::kFile)->isEnabled());
  type->select(1);
  EXPECT_TRUE(dialog.control(ContainerColumnDialog::kFile)->isEnabled());
  dialog.control(ContainerColumnDialog::kFile)->setText("pin.ico");
  type->select(0);
  EXPECT_EQ(std::string(dialog.control(ContainerColumnDialog::kHeading)->text()), "HEAD");
  type->select(3);
  EXPECT_EQ(std::string(dialog.control(ContainerColumnDialog::kFile)->text()), "pin.ico");
  ASSERT_TRUE(dialog.ok());
  // One field carries either text, depending on the kind: entry 3 is an icon kind, so the file
  // name is written and HEAD is not.
  EXPECT_EQ(values.titleOrFileName, "pin.ico");
  EXPECT_EQ(values.columnType, 4);
}

// Only a changed word is written and marks the part; leaving the view page
// with its spacing unchanged marks nothing, its undo marks in any case.
TEST_F(ContainerPages, OnlyAChangeMarksThePartButTheViewPagesUndoAlwaysDoes) {
  container_->_set_ul_Attributes(env(), 0x10 | 0x100);  // details, single
  container_->_set_ul_HSpacing(env(), 8);
  auto notebook = open(part_.get());
  kapenb::PageDialog* general = turnTo(*notebook, nbid::containerOptions::kPage);
  ASSERT_NE(general, nullptr);
  struct Click {
    unsigned long control;
    unsigned long word;
    bool marked;
  };
  // The rows build on each other and must keep their order. The word goes from 0x110 to 0x140 when
  // tree replaces details, stays there on the second click, and becomes 0x144 when read-only is
  // added.
  const Click clicks[] = {
      {nbid::containerOptions::kDetails, 0x10 | 0x100, false},  // the selected view again
      {nbid::containerOptions::kSingle, 0x10 | 0x100, false},   // the selected selection kind again
      {nbid::containerOptions::kTree, 0x40 | 0x100, true},
      {nbid::containerOptions::kTree, 0x40 | 0x100, false},
      {nbid::containerOptions::kReadOnly, 0x40 | 0x100 | 0x4, true},
  };
  // Called for its side effect: reading the mark also resets it, so each row below sees only what
  // its own click did.
  markedChanged();
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.control);
    // The table mixes radio buttons and a check box. The cast that doesn't fit gives null, so each
    // row is clicked once.
    IWindow* w = general->control(c.control);
    if (auto* radio = dynamic_cast<IRadioButton*>(w)) radio->click();
    if (auto* check = dynamic_cast<ICheckBox*>(w)) check->click();
    EXPECT_EQ(container_->_get_ul_Attributes(env()), c.word);
    EXPECT_EQ(markedChanged(), c.marked);
  }
  kapenb::PageDialog* view = turnTo(*notebook, nbid::containerView::kPage);
  ASSERT_NE(view, nullptr);
  markedChanged();
  // Turning away applies the view page, which is the moment an unchanged spacing could have been
  // written.
  EXPECT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::containerOptions::kPage)));
  EXPECT_FALSE(markedChanged()) << "the spacing unchanged";
  view = turnTo(*notebook, nbid::containerView::kPage);
  notebook->command(kapenb::kCommandPageUndo);
  EXPECT_EQ(container_->_get_ul_HSpacing(env()), 8u);
  EXPECT_TRUE(markedChanged()) << "undo stores the spacing it started with";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ContainerPages, GeneralChoicesAreWrittenAtOnceAndViewSpacingOnApply) {
  container_->_set_ul_Attributes(env(), 0x10 | 0x100 | 0x1);  // details, single, headings
  container_->_set_ul_HSpacing(env(), 8);
  auto notebook = open(part_.get());
  kapenb::PageDialog* general = turnTo(*notebook, nbid::containerOptions::kPage);
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kDetails)->isSelected());
  controlOf<IRadioButton>(general, nbid::containerOptions::kIcons)->click();
  // From 0x111 to 0x121: only the view's bit is exchanged, while the selection kind 0x100 and the
  // headings bit 0x1 stay.
  EXPECT_EQ(container_->_get_ul_Attributes(env()), 0x20u | 0x100u | 0x1u) << "icons in place of details";
  controlOf<IRadioButton>(general, nbid::containerOptions::kExtended)->click();
  EXPECT_EQ(container_->_get_ul_Attributes(env()), 0x20u | 0x400u | 0x1u);
  EXPECT_FALSE(controlOf<IRadioButton>(general, nbid::containerOptions::kSingle)->isSelected())
      << "one selection kind at a time";
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kIcons)->isSelected())
      << "the view's group is another";
  controlOf<IRadioButton>(general, nbid::containerOptions::kDetails)->click();
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kExtended)->isSelected())
      << "and the selection's group stays";
  EXPECT_EQ(container_->_get_ul_Attributes(env()), 0x10u | 0x400u | 0x1u);
  // Back to icons, so the words expected from here on carry 0x20 again.
  controlOf<IRadioButton>(general, nbid::containerOptions::kIcons)->click();
  controlOf<IRadioButton>(general, nbid::containerOptions::kExtended)->click();
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kExtended)->isSelected())
      << "the chosen kind cannot be cleared";
  controlOf<ICheckBox>(general, nbid::containerOptions::kReadOnly)->click();
  EXPECT_EQ(container_->_get_ul_Attributes(env()), 0x20u | 0x400u | 0x1u | 0x4u);
  // Changed elsewhere: the boxes show the part's word again.
  container_->_set_ul_Attributes(env(), 0x40u | 0x400u | 0x1u);
  general->attributeChanged("Attributes");
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kTree)->isSelected());
  EXPECT_FALSE(controlOf<ICheckBox>(general, nbid::containerOptions::kReadOnly)->isSelected());
  // Puts back 0x425, the word the clicks had left, before the view page is opened.
  container_->_set_ul_Attributes(env(), 0x20u | 0x400u | 0x1u | 0x4u);
  general->attributeChanged("");

  kapenb::PageDialog* view = turnTo(*notebook, nbid::containerView::kPage);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(text(view, nbid::containerView::kHorizontalSpacingField), "8");
  // One above the largest value, no value, and digits followed by a letter. Each refusal keeps the
  // notebook on the view page, so the next text can be typed without turning back.
  for (const char* bad : {"65536", "", "1a"}) {
    SCOPED_TRACE(bad);
    type(view, nbid::containerView::kHorizontalSpacingField, bad);
    messages_.clear();
    EXPECT_FALSE(notebook->turnToPage(0));
    EXPECT_EQ(messages_, std::vector<unsigned long>{nbtext::kSpacingMustWholeNumber});
  }
  // 65535 is the largest spacing accepted. OK writes it to the part, and the notebook is still
  // used for the undo that follows.
  type(view, nbid::containerView::kHorizontalSpacingField, "65535");
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(container_->_get_ul_HSpacing(env()), 65535u);
  // Goes back to the values at opening on both pages, 0x111 and 8, although OK has already stored
  // others.
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(container_->_get_ul_Attributes(env()), 0x10u | 0x100u | 0x1u);
  EXPECT_EQ(container_->_get_ul_HSpacing(env()), 8u);
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kDetails)->isSelected());
  EXPECT_TRUE(controlOf<IRadioButton>(general, nbid::containerOptions::kSingle)->isSelected());
}

}  // namespace
