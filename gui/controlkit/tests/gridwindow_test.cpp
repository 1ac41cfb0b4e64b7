// The subfile grid as a window, driven offscreen the way a user drives it:
// clicks and keys delivered to its widgets, the cell editor opened, moved
// from cell to cell and closed, pastes into a numeric cell, sorting by a
// heading, the navigation strip, colours and column sizing.
#include "gui/controlkit/subfile/acontainer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/controlkit/events/eventrouter.h"
#include "gui/controlkit/media/picturefile.h"
#include "gui/controlkit/tests/subfiledoubles.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {
namespace gridwindow {

using controlkit::AContainerControl;
using controlkit::ASubfile;
namespace GridEvent = controlkit::GridEvent;

using subfiledoubles::Part;
using subfiledoubles::RecordingComponent;

struct CountingSubfile : ASubfile {
  using ASubfile::ASubfile;
  int refusedPastes = 0;
  void pasteRefused() override { ++refusedPastes; }
  std::vector<std::pair<char, IWindow*>> editors;  // ('o'pened or 'c'losed, editor)
  void editorOpened(IWindow* e) override { editors.emplace_back('o', e); }
  void editorClosed(IWindow* e) override { editors.emplace_back('c', e); }
  // Runs while an observer hears of a change of the records.
  std::function<void()> onChange;
  void recordsChanged() override {
    if (onChange) onChange();
  }
};

// Sees the grid's navigation events first and lets them through.
struct NavigationRecorder : IHandler {
  std::vector<std::pair<unsigned long, unsigned long>> seen;  // (event, first parameter)
  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() >= GridEvent::pageUp && e.eventId() <= GridEvent::columnSelect)
      seen.emplace_back(e.eventId(), e.parameter1().asUnsignedLong());
    return false;
  }
};

QWidget* widget(const IWindow* w) { return w->impl().widget.data(); }

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : button, mods);
  QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  mouse(w, QEvent::MouseButtonPress, at, mods);
  mouse(w, QEvent::MouseButtonRelease, at, mods);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
  QKeyEvent e(QEvent::KeyPress, k, mods, text);
  QApplication::sendEvent(w, &e);
}

// Number (5 digits, read only), name (10 characters), amount (4 digits,
// 0-5000); 50 records shown in a grid of 12 or so rows.
class GridWindowTest : public ::testing::Test {
protected:
  Part part;
  RecordingComponent component;
  controlkit::EventRouter router{"WIN1", "SFL1", &part, &component};
  CountingSubfile sf{nullptr, &router};
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<AContainerControl> grid;
  NavigationRecorder navigation;

  void SetUp() override {
    router.enableActions(1);
    subfiledoubles::addCustomers(sf);
    frame = std::make_unique<IFrameWindow>(IString("grid"), 1);
    frame->sizeTo(ISize(460, 320));
    grid = std::make_unique<AContainerControl>(7, frame.get(), frame.get(), &sf, IRectangle(0, 0, 400, 260),
                                               AContainerControl::singleSelection,
                                               AContainerControl::detailsViewTitles, 0x3F);
    grid->moveSizeTo(IRectangle(0, 0, 400, 260));
    frame->show();
    navigation.handleEventsFor(grid.get());
  }
  void TearDown() override {
    navigation.stopHandlingEventsFor(grid.get());
    grid.reset();
    frame.reset();
  }

  QWidget* list() const { return widget(grid->listWindow()); }
  QWidget* heading() const { return widget(grid->heading()); }
  // The middle of the cell of a row (from 0) in a data column (from 0), in
  // the list's coordinates.
  QPoint cell(unsigned long row, int dataColumn) const {
    const IRectangle r = grid->getCellRect(static_cast<unsigned long>(grid->mapper().getViewColumn(dataColumn)), row);
    return QPoint(int(r.minX() + r.width() / 2), int(r.minY() + r.height() / 2));
  }
  void editClick(unsigned long row, int dataColumn) { click(list(), cell(row, dataColumn), Qt::ControlModifier); }
  // A key in the open editor; the editor re-opens (on the next cell, or
  // with a refused number) from the request the subfile posts to the grid.
  void editorKey(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    key(editor(), k, mods);
    QApplication::processEvents();
  }
  QWidget* editor() const { return grid->currentEditCtrl() ? widget(grid->currentEditCtrl()) : nullptr; }
  std::string editorText() const { return grid->currentEditCtrl() ? grid->currentEditCtrl()->text().str() : "<none>"; }
  void type(const std::string& text) {
    static_cast<QPlainTextEdit*>(editor())->setPlainText(QString::fromStdString(text));
  }
  // The first amount edited to a number beyond its range, then `k`: the
  // editor stands on that cell again with the refused text.
  void refuseAmount(int k) {
    editClick(0, 2);
    type("9999");
    editorKey(k);
    EXPECT_EQ(edited(), std::pair(1ul, 3ul));
    EXPECT_EQ(editorText(), "9999");
  }
  std::string cellText(unsigned long record, unsigned long column) const {
    return IString(sf.fieldTextByRowColumn(record, column)).strip().str();
  }
  // Where the editor stands: (1-based record, column), or (0, 0).
  std::pair<unsigned long, unsigned long> edited() const {
    return grid->isEditing() ? std::pair(sf.editedRecord(), sf.editedColumn()) : std::pair(0ul, 0ul);
  }
};

TEST_F(GridWindowTest, LaysOutHeadingRowsAndStripAndFollowsTheStripWidth) {
  const unsigned long textHeight = static_cast<unsigned long>(grid->heading()->textHeight);
  // The two-line heading of the first column makes a band of three lines.
  EXPECT_EQ(grid->headingHeight(), 3 * textHeight);
  EXPECT_EQ(grid->headingRect().height(), long(3 * textHeight));
  EXPECT_EQ(grid->listRect().minY(), long(3 * textHeight));
  // Closed strip: no room kept, the rows take all but 4 pixels.
  controlkit::SubfileToolbar& bar = *grid->getSubfileToolbar();
  EXPECT_EQ(bar.width(), 0u);
  EXPECT_EQ(grid->listRect().width(), 396);
  bar.enableButtonsActivation(1);
  EXPECT_EQ(grid->listRect().width(), 400 - 10 - 4);
  bar.showButtons(1);
  const long full = bar.fullWidth();
  EXPECT_EQ(grid->listRect().width(), 400 - full - 4);
  EXPECT_EQ(grid->toolbarRect().minX(), grid->listRect().width());
  EXPECT_EQ(grid->toolbarRect().width(), full + 4);
  // Six buttons, one below the other, a pixel apart.
  const long size = full + 4 - 11;
  for (unsigned long type = 1; type <= 6; ++type) {
    const IRectangle r = bar.getNavButton(type)->rect();
    EXPECT_EQ(r.minX(), 5);
    EXPECT_EQ(r.minY(), 3 + long(type - 1) * (size + 1)) << type;
  }
  // Only previous and last record: the second straight after the first.
  bar.changeButtons(0x24);
  EXPECT_FALSE(bar.getNavButton(1)->isVisible());
  EXPECT_EQ(bar.getNavButton(3)->rect().minY(), 3);
  EXPECT_EQ(bar.getNavButton(6)->rect().minY(), 3 + size + 1);
  EXPECT_EQ(bar.getNavButton(0), nullptr);
  EXPECT_EQ(bar.getNavButton(7), nullptr);
  // Headings off: a band of 3 pixels.
  grid->showDetailsViewTitles(0);
  EXPECT_EQ(grid->headingHeight(), 3u);
  EXPECT_EQ(grid->listRect().minY(), 3);
}

// Each navigation button shows its bitmap of the picture library, in the
// table's order: first record 2013, page up 2011, previous 2015, next 2016,
// page down 2012, last record 2014.
TEST_F(GridWindowTest, TheNavigationButtonsShowThePictureLibrarysBitmaps) {
  controlkit::SubfileToolbar& bar = *grid->getSubfileToolbar();
  IResourceLibrary pictures(controlkit::SubfileToolbar::kPictureLibrary);
  const unsigned long bitmaps[] = {2013, 2011, 2015, 2016, 2012, 2014};
  for (unsigned long type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    const QImage face = controlkit::loadLibraryBitmap(&pictures, bitmaps[type - 1]);
    ASSERT_FALSE(face.isNull());
    ASSERT_NE(bar.getNavButton(type), nullptr);
    EXPECT_EQ(bar.getNavButton(type)->graphic(), face);
  }
  EXPECT_TRUE(controlkit::loadLibraryBitmap(&pictures, 2017).isNull()) << "no such bitmap";
  EXPECT_TRUE(controlkit::loadLibraryBitmap(nullptr, 2013).isNull()) << "no library";
}

TEST_F(GridWindowTest, StripButtonsAndPageKeysSendTheNavigationEvents) {
  controlkit::SubfileToolbar& bar = *grid->getSubfileToolbar();
  bar.showButtons(1);
  for (unsigned long type = 1; type <= 6; ++type) static_cast<IPushButton*>(bar.getNavButton(type))->click();
  using E = std::pair<unsigned long, unsigned long>;
  EXPECT_EQ(navigation.seen, (std::vector<E>{{GridEvent::firstRecord, 0}, {GridEvent::pageUp, 0},
                                            {GridEvent::previousRecord, 0}, {GridEvent::nextRecord, 0},
                                            {GridEvent::pageDown, 0}, {GridEvent::lastRecord, 0}}));
  // Unhandled, they move the caret: last record, then page up from there.
  EXPECT_EQ(grid->caretIndex(), 49u);

  navigation.seen.clear();
  grid->setTop(0);
  key(list(), Qt::Key_PageUp);    // at the top already
  key(list(), Qt::Key_PageDown);  // a page on
  const unsigned long visible = grid->numberOfVisibleRecords();
  EXPECT_EQ(grid->top(), visible);
  grid->setTop(50);  // as far as the rows go
  key(list(), Qt::Key_PageDown);
  EXPECT_EQ(navigation.seen, (std::vector<E>{{GridEvent::pageTop, 0}, {GridEvent::pageDown, 0}, {GridEvent::pageEnd, 0}}));
  EXPECT_TRUE(grid->isPageEnd());
  // The program's own scroll onto the last page is not reported as a page
  // end; the user's next page ends are.
  navigation.seen.clear();
  grid->scroll(-long(grid->rowHeight()), 0);
  grid->scroll(1, 0);  // part of a row down: a whole row
  EXPECT_TRUE(grid->isPageEnd());
  EXPECT_TRUE(navigation.seen.empty());
  key(list(), Qt::Key_PageDown);
  key(list(), Qt::Key_PageDown);
  EXPECT_EQ(navigation.seen, (std::vector<E>{{GridEvent::pageEnd, 0}, {GridEvent::pageEnd, 0}}));

  // A double-click on the strip closes it when activation is on; on a
  // button it does not.
  QWidget* strip = widget(&bar);
  mouse(widget(bar.getNavButton(2)), QEvent::MouseButtonDblClick, QPoint(2, 2));
  EXPECT_EQ(bar.isButtonShown(), 1);
  mouse(strip, QEvent::MouseButtonDblClick, QPoint(2, 200));
  EXPECT_EQ(bar.isButtonShown(), 1);  // activation off
  bar.enableButtonsActivation(1);
  mouse(strip, QEvent::MouseButtonDblClick, QPoint(2, 200));
  EXPECT_EQ(bar.isButtonShown(), 0);
  EXPECT_EQ(grid->listRect().width(), 400 - 10 - 4);
}

TEST_F(GridWindowTest, PlainClicksRecordTheCellAndSelectTheRow) {
  click(list(), cell(1, 2));
  EXPECT_EQ(grid->listViewIndexClicked(), 2);
  EXPECT_EQ(grid->listViewColumnClicked(), 3);
  EXPECT_EQ(sf.selectRecord(2, 1), 1);
  EXPECT_EQ(grid->selectionList().str(), "000002");
  EXPECT_FALSE(grid->isEditing());
  // Past the last column and below the last row nothing is there.
  const long right = grid->getGridPosAt(3) + 5;
  click(list(), QPoint(int(right), 5));
  EXPECT_EQ(grid->listViewColumnClicked(), 0);
  sf.setIndex(3);
  sf.deleteRecord();
  for (int i = 0; i < 46; ++i) {
    sf.setIndex(1);
    sf.deleteRecord();
  }
  EXPECT_EQ(grid->objectCount(), 3u);
  click(list(), QPoint(cell(0, 1).x(), int(grid->rowHeight()) * 5));
  EXPECT_EQ(grid->listViewIndexClicked(), 0);
  // A point on the line between two rows belongs to the upper one.
  EXPECT_EQ(grid->objectIndexAt(IPoint(10, long(grid->rowHeight()))), 1);
  EXPECT_EQ(grid->objectIndexAt(IPoint(10, long(grid->rowHeight()) + 1)), 2);
}

TEST_F(GridWindowTest, AnEditClickOpensTheEditorOverTheCellAndRoutesOpenEdit) {
  editClick(2, 1);
  ASSERT_TRUE(grid->isEditing());
  EXPECT_EQ(grid->currentEditCtrlType(), 1);
  EXPECT_EQ(grid->currentEditCtrl()->id(), AContainerControl::multiLineEditId);
  EXPECT_EQ(editorText(), "name3");
  EXPECT_EQ(component.seen, (std::vector<RecordingComponent::Seen>{{"OPENEDIT", 3, 2}}));
  // Over the cell: its text's left edge less 5, reaching 0.2 rows above.
  const IRectangle c = grid->getCellRect(1, 2);
  const IRectangle e = grid->editorRect();
  EXPECT_EQ(e.minX(), c.minX() + long(grid->textInset()) - 5);
  EXPECT_EQ(e.height(), long(grid->rowHeight()) * 3 / 2);
  EXPECT_EQ(e.maxY(), c.maxY() + long(grid->rowHeight()) * 3 / 10);
  EXPECT_EQ(widget(grid->currentEditCtrl())->geometry().top(), int(e.minY()));
  EXPECT_TRUE(editor()->isVisible());

  // The read-only number column and a row the program closed refuse with
  // a beep, and nothing is routed.
  key(editor(), Qt::Key_Escape);
  component.seen.clear();
  const unsigned long beeps = IApplication::beepCount();
  editClick(4, 0);
  sf.setIndex(6);
  sf.setAllowEdit(2);  // record 6 closed for editing
  editClick(5, 1);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(IApplication::beepCount() - beeps, 2u);
  EXPECT_TRUE(component.seen.empty());
  EXPECT_EQ(grid->editObject(5, 1), 0);
  EXPECT_EQ(grid->editObject(50, 1), 0);
  // A double-click is an edit click too.
  mouse(list(), QEvent::MouseButtonDblClick, cell(3, 2));
  EXPECT_EQ(edited(), std::pair(4ul, 3ul));
  EXPECT_EQ(component.seen, (std::vector<RecordingComponent::Seen>{{"OPENEDIT", 4, 3}}));
}

// The editor's text comes from the row it is opened on, and its place from
// the top index it is given; a row that is not there has no text.
TEST_F(GridWindowTest, TheEditorOpensWithTheRowsTextPlacedFromTheGivenTopRow) {
  EXPECT_EQ(grid->getFieldTextAt(1, 2).strip().str(), "name3");
  EXPECT_EQ(grid->getFieldTextAt(1, 500).str(), "");
  ASSERT_EQ(grid->editObject(2, 1), 1);
  const IRectangle fromTop = grid->editorRect();
  EXPECT_EQ(editorText(), "name3");
  grid->handleOpenEdit(1, 2, 1);  // as if the rows were shown from the second on
  EXPECT_EQ(grid->editorRect(), IRectangle(fromTop.minX(), fromTop.minY() - long(grid->rowHeight()), fromTop.maxX(),
                                           fromTop.maxY() - long(grid->rowHeight())));
  EXPECT_EQ(grid->getCurrentEditedRowIndex(), 2);
  EXPECT_EQ(grid->getCurrentEditedColumnIndex(), 1);
}

TEST_F(GridWindowTest, EditorKeysMoveBetweenCellsAndStoreWhatWasTyped) {
  editClick(0, 1);
  type("alpha");
  // Tab: the name is kept, the editor goes to the amount of the same row;
  // it closes at once and re-opens from the request posted to the grid.
  key(editor(), Qt::Key_Tab);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_TRUE(grid->isEventWaiting(ASubfile::reopenEditEvent, ASubfile::reopenEditEvent));
  QApplication::processEvents();
  EXPECT_EQ(cellText(1, 2), "alpha");
  EXPECT_EQ(edited(), std::pair(1ul, 3ul));
  EXPECT_EQ(editorText(), "37");
  type("4321");
  // Tab from the last column wraps past the read-only number to the next
  // record's name; Back Tab comes back.
  editorKey(Qt::Key_Tab);
  EXPECT_EQ(edited(), std::pair(2ul, 2ul));
  editorKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(edited(), std::pair(1ul, 3ul));
  EXPECT_EQ(editorText(), "4321");
  editorKey(Qt::Key_Down);
  editorKey(Qt::Key_Down);
  EXPECT_EQ(edited(), std::pair(3ul, 3ul));
  editorKey(Qt::Key_Up);
  EXPECT_EQ(edited(), std::pair(2ul, 3ul));
  // The editor follows: it stands over the cell it edits.
  EXPECT_EQ(grid->editorRect().maxY(), grid->getCellRect(2, 1).maxY() + long(grid->rowHeight()) * 3 / 10);
  // Escape drops what was typed.
  type("999");
  key(editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_FALSE(grid->currentEditCtrl());
  EXPECT_EQ(cellText(2, 3), "74");
  EXPECT_EQ(cellText(1, 3), "4321");

  using Seen = RecordingComponent::Seen;
  EXPECT_EQ(component.seen, (std::vector<Seen>{{"OPENEDIT", 1, 2}, {"OPENEDIT", 1, 3}, {"OPENEDIT", 2, 2},
                                               {"OPENEDIT", 1, 3}, {"OPENEDIT", 2, 3}, {"OPENEDIT", 3, 3},
                                               {"OPENEDIT", 2, 3}}));
  // Read changed hands back the one record the user changed.
  sf.setReadChangeIndex(1);
  EXPECT_EQ(sf.readChange().str(), "00001alpha     4321");
  EXPECT_EQ(sf.readChange().str(), "");
}

TEST_F(GridWindowTest, ARefusedNumberKeepsTheEditorOpenAndLosingFocusStoresTheText) {
  refuseAmount(Qt::Key_Return);
  EXPECT_EQ(sf.isValueAccepted(), 0);
  EXPECT_EQ(cellText(1, 3), "37");
  type("4000");
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(editor(), &out);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(cellText(1, 3), "4000");
  EXPECT_EQ(sf.isValueAccepted(), 1);
  // A press in the rows ends an open edit the same way.
  editClick(1, 1);
  type("beta");
  mouse(list(), QEvent::MouseButtonPress, cell(5, 1));
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(cellText(2, 2), "beta");
  // A refused number whose editor loses the focus is dropped: the cell keeps
  // its value and the next edit starts from the cell's text again.
  refuseAmount(Qt::Key_Return);
  QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(editor(), &away);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(cellText(1, 3), "4000");
  EXPECT_EQ(sf.isValueAccepted(), 1);
  editClick(0, 2);
  EXPECT_EQ(editorText(), "4000");
  key(editor(), Qt::Key_Escape);
}

// The editor is gone before the subfile tells of the edit's end: an
// observer that opens the next cell then keeps that editor.
TEST_F(GridWindowTest, AnEditOpenedWhenTheEndIsToldStaysOpen) {
  sf.onChange = [this] {
    if (sf.lastChange().kind != 4 || sf.lastChange().record != 1) return;
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->editObject(1, 1), 1);
  };
  editClick(0, 1);
  type("gamma");
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(editor(), &out);
  sf.onChange = nullptr;
  EXPECT_EQ(cellText(1, 2), "gamma");
  ASSERT_TRUE(grid->isEditing());
  EXPECT_EQ(edited(), std::pair(2ul, 2ul));
  EXPECT_TRUE(editor()->isVisible());
  key(editor(), Qt::Key_Escape);
}

TEST_F(GridWindowTest, ARefusedNumberReopensWithItsTextUntilCancelledAndTheEditorHoldsItsCell) {
  // Tab stays on the cell: the editor re-opens with the refused text and
  // the opening is routed again for the same cell.
  refuseAmount(Qt::Key_Tab);
  EXPECT_EQ(sf.recordAt(1)->changed, 0);
  // While it is open no other cell gets the editor.
  EXPECT_FALSE(grid->editCell(4, 1));
  EXPECT_EQ(edited(), std::pair(1ul, 3ul));
  // Escape gives the cell its text again, and the next edit starts from it.
  key(editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(cellText(1, 3), "37");
  EXPECT_EQ(sf.isValueAccepted(), 1);
  editClick(0, 2);
  EXPECT_EQ(editorText(), "37");
  // A refused number when the editor loses the focus is not stored, and the
  // editor goes.
  type("7777");
  QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(editor(), &out);
  QApplication::processEvents();
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(cellText(1, 3), "37");
  EXPECT_EQ(sf.recordAt(1)->changed, 0);
  using Seen = RecordingComponent::Seen;
  EXPECT_EQ(component.seen, (std::vector<Seen>{{"OPENEDIT", 1, 3}, {"OPENEDIT", 1, 3}, {"OPENEDIT", 1, 3}}));
}

TEST_F(GridWindowTest, PasteIntoANumericCellIsCheckedAndLeavesTheClipboardAsItWas) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct Case {
    int column;  // from 0
    QString clip;
    std::string editor;
    int refused;
  };
  // The whole text selected: the paste takes its place.
  const Case cases[] = {
      {2, " 1,234 ", "1234", 0},  // blanks and thousands marks dropped
      {2, "12ab", "12", 0},       // the number read out of the text
      {2, "$12", "12", 0},
      {2, "12CR", "-12", 0},      // a credit is a minus, in front in a plain cell
      {2, "123456", "123456", 0},  // the size is checked when the edit ends
      {2, "abc", "37", 1},        // no number: nothing pasted
      {2, "-", "37", 1},
      {1, "any text", "any text", 0},  // a text cell is not checked
  };
  for (const Case& c : cases) {
    clipboard->setText(c.clip);
    editClick(0, c.column);
    static_cast<QPlainTextEdit*>(editor())->selectAll();
    const int before = sf.refusedPastes;
    key(editor(), Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(editorText(), c.editor) << c.clip.toStdString();
    EXPECT_EQ(sf.refusedPastes - before, c.refused) << c.clip.toStdString();
    EXPECT_EQ(clipboard->text(), c.clip);
    key(editor(), Qt::Key_Escape);
  }
  // Shift+Insert goes the same checked way.
  clipboard->setText("abc");
  editClick(0, 2);
  key(editor(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(editorText(), "37");
  EXPECT_EQ(clipboard->text(), QString("abc"));
  key(editor(), Qt::Key_Escape);
}

TEST_F(GridWindowTest, APasteGoesInAtTheCaretAndKeepsWhatWasTyped) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct Case {
    int column;  // from 0
    std::string typed;
    int caret;   // where the caret stands; -1 selects the second and third characters
    QString clip;
    std::string editor;
  };
  const std::string full(1020, 'a');
  const Case cases[] = {
      {1, "name1", 5, "XY", "name1XY"},
      {1, "name1", 0, "XY", "XYname1"},
      {1, "name1", -1, "XY", "nXYe1"},  // the selection is replaced
      {2, "37", 2, "12", "3712"},
      {2, "37", 1, " 1,2 ", "3127"},   // the processed number goes in
      {1, full + "zz", 1020, "123456", full + "12zz"},  // up to the limit; the rest stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor.substr(0, 12));
    clipboard->setText(c.clip);
    editClick(0, c.column);
    auto* edit = static_cast<QPlainTextEdit*>(editor());
    type(c.typed);
    QTextCursor cursor = edit->textCursor();
    if (c.caret < 0) {
      cursor.setPosition(1);
      cursor.setPosition(3, QTextCursor::KeepAnchor);
    } else {
      cursor.setPosition(c.caret);
    }
    edit->setTextCursor(cursor);
    key(editor(), Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(editorText(), c.editor);
    key(editor(), Qt::Key_Escape);
  }
  // What was pasted is what the edit hands over.
  clipboard->setText("5");
  editClick(0, 2);
  type("12");
  static_cast<QPlainTextEdit*>(editor())->moveCursor(QTextCursor::End);
  key(editor(), Qt::Key_V, Qt::ControlModifier, "\x16");
  editorKey(Qt::Key_Return);
  EXPECT_EQ(cellText(1, 3), "125");
}

TEST_F(GridWindowTest, AValueListColumnIsEditedWithAComboBoxOfItsValues) {
  ASubfile choices(nullptr, nullptr);
  choices.addColumn({"CODE", "Code", 0, 0, 0, 4, 0, "", "", 1});
  choices.addRecord("B   ");
  choices.setFieldNumber(1);
  for (const char* v : {"A", "    ", "B", "C"}) choices.appendFldValue(v);
  AContainerControl cgrid(8, frame.get(), frame.get(), &choices, IRectangle(0, 0, 200, 120), 0,
                          AContainerControl::detailsViewTitles, 0);
  ASSERT_EQ(cgrid.editObject(0, 0), 1);
  EXPECT_EQ(cgrid.currentEditCtrlType(), 2);
  EXPECT_EQ(cgrid.currentEditCtrl()->id(), AContainerControl::comboBoxId);
  auto* combo = static_cast<QComboBox*>(widget(cgrid.currentEditCtrl()));
  QStringList offered;
  for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
  EXPECT_EQ(offered, QStringList({"A", "B", "C"}));  // the blank value is not offered
  EXPECT_EQ(combo->currentText(), "B");
  combo->setCurrentIndex(2);
  key(combo, Qt::Key_Return);
  EXPECT_FALSE(cgrid.isEditing());
  EXPECT_EQ(IString(choices.fieldTextByRowColumn(1, 1)).strip().str(), "C");

  // A number's list shows its values through the column's plain edit word,
  // and the cell's number starts chosen in that form.
  ASubfile amounts(nullptr, nullptr);
  amounts.addColumn({"AMT", "Amount", 0, 0, 1, 5, 2, "", "", 1});
  amounts.addRecord("00050");
  amounts.setFieldNumber(1);
  for (const char* v : {"3.00", "0.50", "125.00"}) amounts.appendFldValue(v);
  AContainerControl agrid(9, frame.get(), frame.get(), &amounts, IRectangle(0, 0, 200, 120), 0,
                          AContainerControl::detailsViewTitles, 0);
  ASSERT_EQ(agrid.editObject(0, 0), 1);
  auto* numbers = static_cast<QComboBox*>(widget(agrid.currentEditCtrl()));
  ASSERT_EQ(numbers->count(), 3);
  EXPECT_EQ(numbers->currentIndex(), 1);
  EXPECT_EQ(numbers->currentText(), numbers->itemText(1));
  agrid.endOpenEdit(1);
}

TEST_F(GridWindowTest, AHeadingClickSortsByThatColumnAndAgainTheOtherWay) {
  const QPoint amountHeading(cell(0, 2).x(), int(grid->headingHeight()) / 2);
  mouse(heading(), QEvent::MouseButtonPress, amountHeading);
  EXPECT_EQ(grid->pressedHeadingColumn(), 3);
  mouse(heading(), QEvent::MouseButtonRelease, amountHeading);
  EXPECT_EQ(grid->pressedHeadingColumn(), -1);
  ASSERT_EQ(navigation.seen, (std::vector<std::pair<unsigned long, unsigned long>>{{GridEvent::columnSelect, 3}}));
  std::vector<double> amounts;
  for (unsigned long n = 1; n <= 50; ++n) amounts.push_back(IString(sf.fieldTextByRowColumn(n, 3)).asDouble());
  EXPECT_TRUE(std::is_sorted(amounts.begin(), amounts.end()));
  EXPECT_EQ(cellText(1, 3), "2");  // the smallest amount, 46 * 37 % 100
  EXPECT_EQ(grid->selectionList().str(), "");
  click(heading(), amountHeading);
  EXPECT_EQ(grid->sortAscending(), 0);
  EXPECT_EQ(cellText(1, 3), "99");
  // The name column's heading, then a text sort.
  click(heading(), QPoint(cell(0, 1).x(), 4));
  EXPECT_EQ(grid->sortColumn(), 2);
  EXPECT_EQ(cellText(1, 2), "name1");
  EXPECT_EQ(cellText(2, 2), "name10");
  // A second-button press does nothing.
  navigation.seen.clear();
  mouse(heading(), QEvent::MouseButtonPress, amountHeading, Qt::NoModifier, Qt::RightButton);
  EXPECT_TRUE(navigation.seen.empty());
}

TEST_F(GridWindowTest, DraggingAHeadingBoundarySizesTheColumn) {
  controlkit::AContainerColumn& name = *grid->columnAt(1);
  const unsigned long before = name.getDisplayWidthInPixel();
  const int edge = int(grid->getGridPosAt(2));
  const int y = int(grid->headingHeight()) / 2;
  // A press and release on the boundary without moving changes nothing.
  click(heading(), QPoint(edge - 2, y));
  EXPECT_EQ(name.getDisplayWidthInPixel(), before);
  EXPECT_TRUE(navigation.seen.empty());  // a boundary press selects no column
  mouse(heading(), QEvent::MouseButtonPress, QPoint(edge + 1, y));
  mouse(heading(), QEvent::MouseMove, QPoint(edge + 31, y));
  mouse(heading(), QEvent::MouseButtonRelease, QPoint(edge + 31, y));
  // The boundary goes where the pointer is: 31 pixels right of the edge.
  EXPECT_EQ(name.getDisplayWidthInPixel(), before + 31);
  // The subfile's column keeps the width: its definition applied again
  // leaves the column as the user sized it.
  EXPECT_EQ(sf.columnSpec(2)->width, long(before + 31));
  sf.setColumnAttributes(sf.gridColumn(2));
  EXPECT_EQ(name.getDisplayWidthInPixel(), before + 31);
  EXPECT_EQ(sf.getColumnWidth(2), before + 31);
  EXPECT_EQ(grid->getGridPosAt(3), grid->getGridPosAt(2) + long(grid->columnAt(2)->getDisplayWidthInPixel()));
  // 2 pixels right of the edge is outside the boundary: a heading press.
  const int newEdge = int(grid->getGridPosAt(2));
  mouse(heading(), QEvent::MouseButtonPress, QPoint(newEdge + 2, y));
  EXPECT_EQ(navigation.seen.size(), 1u);
  mouse(heading(), QEvent::MouseButtonRelease, QPoint(newEdge + 2, y));
}

// The lines between the columns run from 4 pixels above the list's bottom
// up into the lowest 5 pixels of the heading band, and not above.
TEST_F(GridWindowTest, VerticalGridLinesReachFromAboveTheListsBottomIntoTheHeading) {
  QApplication::processEvents();
  const std::vector<int> xs = grid->verticalGridLines();
  ASSERT_FALSE(xs.empty());
  const QColor line = QApplication::palette().color(QPalette::Mid);
  const QImage rows = list()->grab().toImage(), band = heading()->grab().toImage();
  const int x = xs.front(), bottom = rows.height() - 1, h = band.height();
  ASSERT_GT(h, 8);
  struct Case {
    const QImage& shot;
    int y;
    bool drawn;
  };
  const Case cases[] = {{rows, 0, true},           {rows, bottom - 4, true}, {rows, bottom - 2, false},
                        {band, h - 1, true},       {band, h - 5, true},     {band, h - 6, false},
                        {band, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE((&c.shot == &rows ? "list y " : "heading y ") + std::to_string(c.y));
    EXPECT_EQ(c.shot.pixelColor(x, c.y).rgb() == line.rgb(), c.drawn) << c.shot.pixelColor(x, c.y).name().toStdString();
  }
  grid->showVerticalSeparator(0);
  EXPECT_TRUE(grid->verticalGridLines().empty());
}

TEST_F(GridWindowTest, CellRowAndSelectionColoursArePainted) {
  sf.setIndex(2);
  sf.setFieldNumber(2);
  sf.setCellColor(0, IColor(255, 0, 0));  // background of record 2's name
  sf.setIndex(3);
  sf.setRowColor(0, IColor(0, 0, 255));  // background of record 3
  sf.selectRecord(4, 1);
  grid->setBackgroundColor(IColor(255, 255, 224));
  grid->columnAt(2)->setBackColor(0x00FF00);  // the amount column: green, below cell and row colours
  QApplication::processEvents();
  const QImage shot = list()->grab().toImage();
  const auto at = [&](unsigned long row, int column) {
    const QPoint c = cell(row, column);
    return shot.pixelColor(c.x(), int(grid->getCellRect(0, row).minY()) + 1);
  };
  EXPECT_EQ(at(1, 1), QColor(255, 0, 0));
  EXPECT_EQ(at(1, 2), QColor(0, 255, 0));
  EXPECT_EQ(at(1, 0), QColor(255, 255, 224));
  EXPECT_EQ(at(2, 0), QColor(0, 0, 255));
  EXPECT_EQ(at(2, 2), QColor(0, 0, 255));
  EXPECT_EQ(at(3, 1), QApplication::palette().color(QPalette::Highlight));
  EXPECT_EQ(at(0, 0), QColor(255, 255, 224));
}

// The rows as owner-drawn items: each item is the record's width by a row;
// selectItem paints the highlight over a cell's own colour, deselectItem the
// cell's colour, and an item without its row draws nothing.
TEST_F(GridWindowTest, OwnerDrawnItemsAreDrawnSelectedOrNotAsAsked) {
  sf.setIndex(2);
  sf.setFieldNumber(2);
  sf.setCellColor(0, IColor(255, 0, 0));  // background of record 2's name
  IListBoxSizeItemEvent size;
  EXPECT_TRUE(grid->setItemSize(size));
  EXPECT_EQ(size.itemSize(), ISize(long(grid->getRecordSize()), long(grid->rowHeight())));

  QImage image(int(size.itemSize().width()) + 40, int(size.itemSize().height()), QImage::Format_RGB32);
  const QColor untouched(1, 2, 3);
  image.fill(untouched);
  const IRectangle item(IPoint(), size.itemSize());
  const int nameX = cell(1, 1).x(), y = 1;
  {
    QPainter p(&image);
    IListBoxDrawItemEvent none(1, item, &p, nullptr, true);
    EXPECT_TRUE(grid->drawItem(none));
  }
  EXPECT_EQ(image.pixelColor(nameX, y), untouched);
  const auto drawn = [&](bool select) {
    QPainter p(&image);
    IListBoxDrawItemEvent row(1, item, &p, grid->objectAt(1), !select);
    EXPECT_TRUE(select ? grid->selectItem(row) : grid->deselectItem(row));
    p.end();
    return image.pixelColor(nameX, y);
  };
  EXPECT_EQ(drawn(true), QApplication::palette().color(QPalette::Highlight));
  EXPECT_EQ(drawn(false), QColor(255, 0, 0));
}

TEST_F(GridWindowTest, ARowColourCoversEarlierCellColoursAndRowPermissionsSpareReadOnlyColumns) {
  // A column colour, then a row colour: the row's wins in every cell; a
  // cell colour set after it wins in its cell.
  sf.setFieldNumber(3);
  sf.setColumnColor(0, IColor(0, 200, 0));
  sf.setIndex(2);
  sf.setRowColor(0, IColor(0, 0, 255));
  sf.setFieldNumber(2);
  sf.setCellColor(0, IColor(255, 0, 0));
  QApplication::processEvents();
  const QImage shot = list()->grab().toImage();
  const auto at = [&](unsigned long row, int column) {
    return shot.pixelColor(cell(row, column).x(), int(grid->getCellRect(0, row).minY()) + 1);
  };
  EXPECT_EQ(at(1, 2), QColor(0, 0, 255));
  EXPECT_EQ(at(1, 1), QColor(255, 0, 0));
  EXPECT_EQ(at(0, 2), QColor(0, 200, 0));

  // The row's own interface: a row without colours answers the grid's.
  controlkit::AContainerObject& row = *sf.recordAt(4);
  grid->setForegroundColor(IColor(1, 2, 3));
  EXPECT_EQ(row.getForeColor(), 0x02030201);
  EXPECT_EQ(row.getCellBackColor(1), -1);
  row.setCellBackColor(1, 0x020000FF);
  row.setBackColor(0x0200FF00);
  EXPECT_EQ(row.getCellBackColor(1), 0x0200FF00);
  EXPECT_EQ(row.getBackColor(), 0x0200FF00);
  row.setCellBackColor(300, 5);  // beyond the cells: nothing
  EXPECT_EQ(row.getCellBackColor(300), -1);
  // Permissions for the whole row leave the read-only number alone.
  row.setAllowEdit(0, 0);
  row.setAllowEdit(0);
  EXPECT_EQ(row.isAllowEdit(0), 1);
  EXPECT_EQ(row.isAllowEdit(1), 0);
  EXPECT_FALSE(sf.isCellEditable(4, 2));
  row.setAllowEdit(2, 1);
  EXPECT_TRUE(sf.isCellEditable(4, 3));
  EXPECT_FALSE(grid->editObject(3, 1));
  EXPECT_TRUE(grid->editObject(3, 2));
}

// A record added while the grid shows is the grid's row at once, like the
// records the grid found: it answers the grid's colours, shows its own and
// keeps its place through a sort; the cells past the subfile's columns
// answer as every cell starts (editable, no colour); once the grid goes
// the rows answer for no grid, and a record added then has none.
TEST_F(GridWindowTest, ARecordAddedWhileTheGridShowsIsTheGridsRow) {
  sf.addRecord("00051name51    0042");
  controlkit::ASubfileRecord& added = *sf.recordAt(51);
  controlkit::ASubfileRecord& found = *sf.recordAt(1);
  EXPECT_EQ(added.ownerCnr(), grid.get());
  EXPECT_EQ(found.ownerCnr(), grid.get());
  grid->setForegroundColor(IColor(1, 2, 3));
  EXPECT_EQ(added.getForeColor(), 0x02030201);
  EXPECT_EQ(added.isAllowEdit(200), 1);
  EXPECT_EQ(added.getCellForeColor(200), -1);
  EXPECT_EQ(grid->getIndexOfObject(&added), 50);

  sf.setIndex(51);
  sf.setFieldNumber(2);
  sf.setCellColor(1, IColor(255, 0, 0));
  EXPECT_EQ(sf.getCellColor(1).asRGBLong(), 0xFF0000u);
  EXPECT_EQ(added.getCellForeColor(1), 0x020000FF);
  EXPECT_EQ(added.getCellForeColor(2), -1);
  EXPECT_EQ(sf.setAllowEdit(4), 1);  // this cell closed
  EXPECT_FALSE(sf.isCellEditable(51, 2));
  EXPECT_TRUE(sf.isCellEditable(51, 3));

  // Sorted by the number going down, the added record comes first.
  ASSERT_EQ(sf.sort(1, 0), 1);
  EXPECT_EQ(sf.recordAt(1), &added);
  EXPECT_EQ(sf.recordAt(51), &found);
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 2).strip().str(), "name51");
  EXPECT_FALSE(sf.isCellEditable(1, 2));
  EXPECT_EQ(grid->getIndexOfObject(&added), 0);

  navigation.stopHandlingEventsFor(grid.get());
  grid.reset();
  EXPECT_EQ(added.ownerCnr(), nullptr);
  EXPECT_EQ(found.ownerCnr(), nullptr);
  EXPECT_EQ(added.getForeColor(), -1);
  sf.addRecord("00052name52    0007");
  EXPECT_EQ(sf.recordAt(52)->ownerCnr(), nullptr);
  grid = std::make_unique<AContainerControl>(8, frame.get(), frame.get(), &sf, IRectangle(0, 0, 400, 260),
                                             AContainerControl::singleSelection,
                                             AContainerControl::detailsViewTitles, 0x3F);
  navigation.handleEventsFor(grid.get());
  EXPECT_EQ(sf.recordAt(52)->ownerCnr(), grid.get());
}

TEST_F(GridWindowTest, CursorsSelectionsAndTheWalkOfVisibleColumns) {
  AContainerControl::ObjectCursor rows(*grid);
  EXPECT_TRUE(rows.previous());  // unpositioned: the last row
  EXPECT_EQ(rows.current(), grid->objectAt(49));
  EXPECT_FALSE(rows.next());
  EXPECT_FALSE(rows.isValid());
  rows.setCurrent(grid->objectAt(3));
  EXPECT_TRUE(rows.next());
  EXPECT_EQ(rows.current(), grid->objectAt(4));
  AContainerControl::ColumnCursor columns(*grid);
  EXPECT_TRUE(columns.next());  // unpositioned: the first column
  EXPECT_EQ(columns.currentIndex(), 1);
  EXPECT_TRUE(columns.next() && columns.next());
  EXPECT_FALSE(columns.next());
  EXPECT_EQ(columns.current(), nullptr);

  // Rows 1 and 10 selected (multiple selection), then by a null row all off.
  sf.setSelectionMode(ASubfile::multiple);
  click(list(), cell(0, 1));
  grid->setSelected(grid->objectAt(9), 1);
  EXPECT_EQ(grid->selectionList().str(), "000001000010");
  EXPECT_EQ(grid->numberOfSelections(), 2u);
  EXPECT_EQ(grid->selection(), 0);
  EXPECT_TRUE(grid->isSelected(grid->objectAt(9)));
  grid->setSelected(nullptr, 0);
  EXPECT_EQ(grid->selection(), -1);
  EXPECT_EQ(grid->setSelected(reinterpret_cast<controlkit::AContainerObject*>(&sf), 1), 0);

  // The walk in view order skips a hidden column.
  grid->mapper().mapViewToData(0, 2);
  grid->columnAt(0)->hide();
  sf.selectRecord(3, 1);  // a change of the subfile leaves the column hidden
  std::vector<std::pair<unsigned long, int>> walked;
  for (unsigned long w = grid->getNextDspWidth(1); w; w = grid->getNextDspWidth(0))
    walked.emplace_back(w, grid->getNextDspColIdx());
  using W = std::pair<unsigned long, int>;
  EXPECT_EQ(walked, (std::vector<W>{{grid->columnWidthAt(2), 0}, {grid->columnWidthAt(1), 2}}));
  // The cell of a view position has the width of the column shown there.
  EXPECT_EQ(grid->getCellRect(0, 0).width(), long(grid->columnWidthAt(2)));
  EXPECT_EQ(grid->getRecordSize(), grid->columnWidthAt(1) + grid->columnWidthAt(2));
}

TEST_F(GridWindowTest, SelectionSwitchesSetTheModeAndSingleLeavesExtendedOn) {
  // Each step: the switch thrown, then the mode the clicks follow.
  const struct {
    bool (AContainerControl::*thrown)();
    ASubfile::SELECTION mode;
  } steps[] = {{&AContainerControl::setMultipleSelection, ASubfile::multiple},
               {&AContainerControl::setSingleSelection, ASubfile::single},
               {&AContainerControl::setExtendedSelection, ASubfile::extended},
               {&AContainerControl::setMultipleSelection, ASubfile::extended},
               {&AContainerControl::setSingleSelection, ASubfile::extended}};
  for (const auto& step : steps) {
    EXPECT_TRUE((grid.get()->*step.thrown)());
    EXPECT_EQ(sf.isMultSelect(), step.mode == ASubfile::multiple);
    EXPECT_EQ(sf.isExtSelect(), step.mode == ASubfile::extended);
  }
  // Extended: a Shift click selects the rows from the anchor.
  click(list(), cell(1, 1));
  click(list(), cell(3, 1), Qt::ShiftModifier);
  EXPECT_EQ(grid->selectionList().str(), "000002000003000004");
}

// What the grid tells its own window of the user's selections and of the
// enter action, as a list tells its owner, and what Space selects in each
// mode.
TEST_F(GridWindowTest, TheUsersSelectionsAndTheEnterKeyAreToldToTheGridWindow) {
  struct Told : IHandler {
    std::vector<unsigned short> codes;
    bool dispatchHandlerEvent(IEvent& e) override {
      if (e.eventId() == IMessageId::command && IControlEvent(e).controlId() == 7)
        codes.push_back(IControlEvent(e).notificationCode());
      return false;
    }
  } told;
  told.handleEventsFor(grid.get());
  constexpr unsigned short select = IControlEvent::select, enter = IControlEvent::enter;
  const struct {
    const char* what;
    ASubfile::SELECTION mode;
    std::function<void()> act;
    std::vector<unsigned short> codes;
    const char* selected;  // the selection list afterwards
  } steps[] = {
      {"click", ASubfile::single, [&] { click(list(), cell(2, 1)); }, {select}, "000003"},
      {"Down", ASubfile::single, [&] { key(list(), Qt::Key_Down); }, {select}, "000004"},
      {"Up on the first row", ASubfile::single,
       [&] { click(list(), cell(0, 1)), told.codes.clear(), key(list(), Qt::Key_Up); }, {}, "000001"},
      {"Return", ASubfile::single, [&] { key(list(), Qt::Key_Return); }, {enter}, "000001"},
      {"Down, multiple", ASubfile::multiple, [&] { key(list(), Qt::Key_Down); }, {}, "000001"},
      {"Space, multiple", ASubfile::multiple, [&] { key(list(), Qt::Key_Space, {}, " "); }, {select},
       "000001000002"},
      {"Space again, multiple", ASubfile::multiple, [&] { key(list(), Qt::Key_Space, {}, " "); }, {select},
       "000001"},
      {"Space, extended", ASubfile::extended, [&] { key(list(), Qt::Key_Down), key(list(), Qt::Key_Space, {}, " "); },
       {select}, "000003"},
  };
  for (const auto& step : steps) {
    sf.setSelectionMode(step.mode);
    told.codes.clear();
    step.act();
    EXPECT_EQ(told.codes, step.codes) << step.what;
    EXPECT_EQ(grid->selectionList().str(), step.selected) << step.what;
  }
  told.stopHandlingEventsFor(grid.get());
}

TEST_F(GridWindowTest, AFontSetByAreaKeepsItsDefaultMarkUntilMarkedOtherwise) {
  IFont face("Monospace", 15);
  grid->setFont(face, 1);
  EXPECT_EQ(grid->headingFont().pointSize(), 15);
  EXPECT_EQ(grid->isDefaultFont(1), 1);
  grid->setFont(face, 7);  // any other area: the data font
  EXPECT_EQ(grid->dataFont().pointSize(), 15);
  grid->setNonDefaultFont(2);
  EXPECT_EQ(grid->isDefaultFont(2), 0);
  EXPECT_EQ(grid->isDefaultFont(1), 1);
  grid->setNonDefaultFont(5);
  EXPECT_EQ(grid->isDefaultFont(1), 0);
  grid->setFontArea(1);
  EXPECT_EQ(grid->getCurFont().name().str(), "Monospace");
}

// Records the menu requests that reach the grid's owner.
struct MenuRequests : IHandler {
  std::vector<std::pair<IPoint, IWindow*>> seen;
  bool dispatchHandlerEvent(IEvent& e) override {
    if (e.eventId() != AContainerControl::popUpMenuEvent) return false;
    seen.emplace_back(IPoint(e.parameter1().number1(), e.parameter1().number2()),
                      static_cast<IWindow*>(e.parameter2().asPointer()));
    return true;
  }
};

TEST_F(GridWindowTest, ARightClickOnTheRowsAsksTheOwnerForItsMenuAndEndsAnOpenEdit) {
  MenuRequests requests;
  requests.handleEventsFor(frame.get());
  editClick(4, 1);
  ASSERT_TRUE(grid->isEditing());
  type("renamed");
  const QPoint at = cell(6, 2);
  mouse(list(), QEvent::MouseButtonPress, at, Qt::NoModifier, Qt::RightButton);
  EXPECT_TRUE(requests.seen.empty());  // the release asks
  mouse(list(), QEvent::MouseButtonRelease, at, Qt::NoModifier, Qt::RightButton);
  requests.stopHandlingEventsFor(frame.get());
  ASSERT_EQ(requests.seen.size(), 1u);
  EXPECT_EQ(requests.seen[0].first, IPoint(at.x(), at.y()));
  EXPECT_EQ(requests.seen[0].second, grid->listWindow());
  // The text typed went to the cell; the click selected nothing.
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(cellText(5, 2), "renamed");
  EXPECT_EQ(grid->listViewIndexClicked(), 0);
}

TEST_F(GridWindowTest, FontChangesRemeasureAndOnlySomeLeaveTheDefault) {
  grid->setFontArea(2);
  const unsigned long rowBefore = grid->rowHeight();
  grid->setBold(1);
  EXPECT_EQ(grid->isBold(), 1);
  EXPECT_EQ(grid->isDefaultFont(2), 1);
  grid->setPointSize(grid->pointSize() * 2);
  EXPECT_EQ(grid->isDefaultFont(2), 0);
  EXPECT_GT(grid->rowHeight(), rowBefore);
  EXPECT_EQ(grid->avgCharWidth(), static_cast<unsigned long>(QFontMetrics(grid->dataFont()).horizontalAdvance('a')));
  grid->resetFont(2);
  EXPECT_EQ(grid->isDefaultFont(2), 1);
  EXPECT_EQ(grid->rowHeight(), rowBefore);
  // The leading column space follows the heading font's character width.
  const unsigned long a = static_cast<unsigned long>(QFontMetrics(grid->headingFont()).averageCharWidth());
  EXPECT_EQ(std::vector<unsigned long>({grid->columnSpacing(), grid->textInset(), grid->leadingColumnSpace()}),
            std::vector<unsigned long>({3 * a, a * 3 / 2, a}));
  grid->enableLeadingColSpace(0);
  EXPECT_EQ(std::vector<unsigned long>({grid->columnSpacing(), grid->textInset(), grid->leadingColumnSpace()}),
            std::vector<unsigned long>({a * 3 / 2, 2, 0}));
  EXPECT_EQ(grid->getGridPosAt(0), 0);
}

TEST_F(GridWindowTest, AnAddedColumnKeepsTheUsersOrderAndWidths) {
  grid->mapper().mapViewToData(0, 2);
  grid->columnAt(1)->setDisplayWidth(123);
  const unsigned long sized = grid->columnAt(1)->getDisplayWidthInPixel();
  sf.addColumn({"STATE", "State", 0, 0, 0, 2, 0, "", ""});
  ASSERT_EQ(grid->mapper().count(), 4);
  std::vector<int> order;
  for (int v = 0; v < 4; ++v) order.push_back(grid->mapper().getDataColumn(v));
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(grid->columnAt(1)->getDisplayWidthInPixel(), sized);
  EXPECT_EQ(grid->columnAt(3)->getHeadingText().str(), "State");
  // The new column is drawn last, right of the reordered ones.
  EXPECT_EQ(grid->getCellRect(3, 0).minX(), grid->getCellRect(2, 0).maxX());
}

TEST_F(GridWindowTest, WithTheTabStopTheFocusGoesOnToTheRows) {
  widget(frame.get())->activateWindow();
  QWidget* window = widget(grid.get());
  const auto focusOn = [](QWidget* w) {
    return IApplication::current().waitUntil([w] { return w->hasFocus(); }, 2000);
  };
  // Without the tab stop the grid's window keeps the focus it is given.
  window->setFocus();
  ASSERT_TRUE(focusOn(window));
  list()->setFocus();
  ASSERT_TRUE(focusOn(list()));
  sf.enableTabStop();
  window->setFocus();
  EXPECT_TRUE(focusOn(list()));
}

TEST_F(GridWindowTest, TheCellEditorKeepsTheColumnsKeyboardRules) {
  const auto typeKey = [this](char c) { key(editor(), 0, Qt::NoModifier, QString(QChar(c))); };
  // A letter is refused in the numeric amount; the text stays as it was.
  editClick(0, 2);
  typeKey('x');
  EXPECT_EQ(editorText(), "37");
  IWindow* line = grid->currentEditCtrl();
  key(editor(), Qt::Key_Escape);
  // The subfile hears the line editor come and go.
  using E = std::pair<char, IWindow*>;
  EXPECT_EQ(sf.editors, (std::vector<E>{{'o', line}, {'c', line}}));
  // Capitals in a column that asks for them (0: the last column), and in
  // the current one.
  sf.setConvertToUpperCase(1, 2);
  sf.setFieldNumber(3);
  EXPECT_EQ(sf.isConvertToUpperCase(), 0);
  sf.setFieldNumber(2);
  EXPECT_EQ(sf.isConvertToUpperCase(), 1);
  editClick(0, 1);
  typeKey('b');
  EXPECT_EQ(editorText(), "Bname1");  // typed where the cursor stands, before the text
  key(editor(), Qt::Key_Escape);
  // Without the flag the letter stays small.
  sf.setConvertToUpperCase(0);
  editClick(0, 1);
  typeKey('b');
  EXPECT_EQ(editorText(), "bname1");
  key(editor(), Qt::Key_Escape);
  // With the column's automatic selection the editor opens with its whole
  // text selected, and typing replaces it.
  sf.setAutoSelect(1, 2);
  editClick(0, 1);
  typeKey('b');
  EXPECT_EQ(editorText(), "b");
  key(editor(), Qt::Key_Escape);
  sf.setAutoSelect(1, 0);
  sf.setFieldNumber(3);
  EXPECT_EQ(sf.isAutoSelect(), 1);
}

TEST_F(GridWindowTest, TheSubfileReachesTheGridsColumnOrderVisibilityAndScrolling) {
  // The current column (the amount, data column 2) moved to the front.
  sf.setFieldNumber(3);
  EXPECT_EQ(sf.getViewColumn(), 2);
  EXPECT_EQ(sf.setViewColumn(0), 0);
  EXPECT_EQ(sf.setViewColumn(4), 0);
  ASSERT_EQ(sf.setViewColumn(1), 1);
  sf.mapViewToData();
  EXPECT_EQ(sf.getViewColumn(), 0);
  EXPECT_EQ(sf.getDataColumn(), 2);
  EXPECT_EQ(grid->mapper().getDataColumn(1), 0);
  EXPECT_EQ(sf.findColumnNumber(grid->columnAt(2)), 1u);
  EXPECT_EQ(sf.findColumnNumber(grid->columnAt(0)), 2u);
  EXPECT_EQ(sf.findRecordNumber(sf.recordAt(7)), 7u);
  EXPECT_EQ(sf.findRecordNumber(nullptr), 0u);
  // Hiding the current column takes its room in the grid.
  EXPECT_EQ(sf.isCurrentColumnVisible(), 1);
  sf.showCurrentColumn(0);
  EXPECT_EQ(sf.isCurrentColumnVisible(), 0);
  EXPECT_FALSE(grid->columnAt(2)->isVisible());
  EXPECT_EQ(grid->columnWidthAt(2), 0u);
  sf.showCurrentColumn(1);
  EXPECT_TRUE(grid->columnAt(2)->isVisible());
  // A record far down is scrolled into view; a missing one changes nothing.
  sf.scrollRecord(40);
  EXPECT_GT(grid->top(), 0u);
  const unsigned long top = grid->top();
  sf.scrollRecord(99);
  EXPECT_EQ(grid->top(), top);
  // The changed flag of the current record.
  sf.setIndex(3);
  sf.setChanged();
  EXPECT_EQ(sf.isChanged(), 1);
  EXPECT_EQ(sf.recordAt(4)->changed, 0);
}

TEST_F(GridWindowTest, TheEditorsNextCellFollowsTheShownOrderAndSkipsWhatCannotBeEdited) {
  // Shown: amount, number (read only), name; then the amount is moved back
  // and the name hidden for the second half of the cases.
  sf.setFieldNumber(3);
  ASSERT_EQ(sf.setViewColumn(1), 1);
  sf.mapViewToData();
  const auto columnOf = [&](unsigned long n) { return static_cast<controlkit::ASubfileColumn*>(grid->columnAt(n - 1)); };
  struct Case {
    const char* key;
    unsigned long record, column, wantRecord, wantColumn;
  } shownOrder[] = {
      {"tab", 1, 3, 1, 2},      // amount, over the number, to the name
      {"tab", 1, 2, 2, 3},      // the name ends the row: the next row's amount
      {"tab", 50, 2, 1, 3},     // the last cell wraps to the first
      {"backtab", 1, 3, 50, 2}, // and back
      {"backtab", 7, 2, 7, 3},
      {"down", 50, 2, 1, 2},
      {"up", 1, 3, 50, 3},
  };
  const auto walk = [&](const Case& c) {
    SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.record) + "," + std::to_string(c.column));
    controlkit::ASubfileRecord* r = sf.recordAt(c.record);
    controlkit::ASubfileColumn* col = columnOf(c.column);
    const std::string k = c.key;
    if (k == "tab") sf.nextEditFieldByTabKey(r, col);
    if (k == "backtab") sf.nextEditFieldByBackTabKey(r, col);
    if (k == "down") sf.nextEditFieldByDownKey(r, int(c.column));
    if (k == "up") sf.nextEditFieldByUpKey(r, int(c.column));
    EXPECT_EQ(sf.findRecordNumber(r), c.wantRecord);
    ASSERT_NE(col, nullptr);
    if (k == "tab" || k == "backtab") {
      EXPECT_EQ(col->columnNumber(), c.wantColumn);
    }
    EXPECT_EQ(col->definition(), sf.columnSpec(col->columnNumber()));
  };
  for (const Case& c : shownOrder) walk(c);

  // Data order again, the name hidden: Tab goes from amount to amount.
  sf.setFieldNumber(3);
  ASSERT_EQ(sf.setViewColumn(3), 1);
  sf.mapViewToData();
  sf.setFieldNumber(2);
  sf.showCurrentColumn(0);
  const Case hidden[] = {{"tab", 4, 3, 5, 3}, {"backtab", 4, 3, 3, 3}};
  for (const Case& c : hidden) walk(c);

  // A start that is no cell stays where it is.
  controlkit::ASubfileRecord* none = nullptr;
  controlkit::ASubfileColumn* amount = columnOf(3);
  sf.nextEditFieldByTabKey(none, amount);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(amount, columnOf(3));
  controlkit::ASubfileRecord* r9 = sf.recordAt(9);
  sf.nextEditFieldByDownKey(r9, 0);
  EXPECT_EQ(r9, sf.recordAt(9));
  // The editor's own Tab takes the same way (and the subfile has no owner part here).
  sf.setIndex(4);
  sf.setFieldNumber(3);
  sf.openEdit();
  ASSERT_NE(editor(), nullptr);
  editorKey(Qt::Key_Tab);
  EXPECT_EQ(edited(), std::pair(5ul, 3ul));
  EXPECT_EQ(sf.getVSubfile(), nullptr);
  // The read-only number takes no data updates; the grid knows its columns.
  EXPECT_FALSE(grid->columnAt(0)->isDataUpdate());
  EXPECT_TRUE(grid->columnAt(1)->isDataUpdate());
  EXPECT_EQ(grid->getIndexOfCol(columnOf(3)), 2);
  EXPECT_EQ(grid->getIndexOfCol(nullptr), -1);
}

TEST_F(GridWindowTest, TheEditorsValueIsCheckedForTheEditedColumn) {
  editClick(0, 2);
  EXPECT_EQ(sf.isCurrentColumnNumeric(), 1);
  EXPECT_EQ(sf.editIndex(), 1u);
  EXPECT_EQ(sf.editColumn(), 3u);
  for (const auto& [text, valid] : {std::pair(" 4000 ", 1), std::pair("5001", 0), std::pair("1x", 0)}) {
    sf.setEditorText(text);
    EXPECT_EQ(sf.isMLEValueValid(), valid) << text;
  }
  key(editor(), Qt::Key_Escape);
  editClick(0, 1);
  EXPECT_EQ(sf.isCurrentColumnNumeric(), 0);
  sf.setEditorText("anything at all");
  EXPECT_EQ(sf.isMLEValueValid(), 1);
}

TEST_F(GridWindowTest, ChangedAndDeletedColumnsReachTheGrid) {
  // A new definition: the grid takes its heading and hides it; the records
  // keep their texts.
  sf.changeColumn(2, {"FULLNAME", "Full\nname", 1, 0, 0, 10, 0, "", ""});
  EXPECT_EQ(grid->columnAt(1)->getHeadingText().str(), "Full\nname");
  EXPECT_FALSE(grid->columnAt(1)->isVisible());
  EXPECT_EQ(sf.getColumnNumber("FULLNAME"), 2u);
  EXPECT_EQ(cellText(4, 2), "name4");
  sf.changeColumn(4, {"NONE", "None", 0, 0, 0, 1, 0, "", ""});  // no such column
  EXPECT_EQ(sf.columnCount(), 3u);
  // Deleting a column takes every record with it.
  sf.deleteColumn(2);
  EXPECT_EQ(sf.recordCount(), 0u);
  ASSERT_EQ(grid->columnCount(), 2u);
  EXPECT_EQ(sf.getColumnNumber("AMT"), 2u);
  EXPECT_EQ(grid->columnAt(1)->getHeadingText().str(), "Amount");
  sf.addRecord("00007");
  sf.deleteColumn(9);
  EXPECT_EQ(sf.recordCount(), 0u);
  EXPECT_EQ(sf.columnCount(), 2u);
}

TEST_F(GridWindowTest, TheScrollBarsPagesAndItsEndOfScrollBecomeThePageEvents) {
  using E = std::pair<unsigned long, unsigned long>;
  // The list's scroll messages by code (2 page up, 3 page down, 8 end of
  // scroll) at the top, in the middle and at the end of the rows.
  const long middle = 20, end = 50;
  const struct {
    long top;
    unsigned short code;
    std::vector<E> events;
  } cases[] = {
      {0, 3, {{GridEvent::pageDown, 0}}},     {0, 2, {{GridEvent::pageTop, 0}}},
      {0, 8, {{GridEvent::pageTop, 0}}},      {middle, 3, {{GridEvent::pageDown, 0}}},
      {middle, 2, {{GridEvent::pageUp, 0}}},  {middle, 8, {}},
      {end, 3, {{GridEvent::pageEnd, 0}}},    {end, 2, {{GridEvent::pageUp, 0}}},
      {end, 8, {{GridEvent::pageEnd, 0}}},    {middle, 0, {}},
  };
  for (const auto& c : cases) {
    grid->setTop(c.top);
    navigation.seen.clear();
    grid->listWindow()->sendEvent(IMessageId::verticalScroll, IEventData(c.code, 0));
    EXPECT_EQ(navigation.seen, c.events) << "top " << c.top << ", code " << c.code;
  }

  // The bar itself: a page step moves the rows once, by the grid's page.
  QScrollBar* bar = nullptr;
  for (QScrollBar* b : list()->findChildren<QScrollBar*>())
    if (b->orientation() == Qt::Vertical) bar = b;
  ASSERT_NE(bar, nullptr);
  grid->setTop(0);
  navigation.seen.clear();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(grid->top(), grid->numberOfVisibleRecords());
  EXPECT_EQ(bar->value(), int(grid->top()));
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(grid->top(), 0u);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(navigation.seen, (std::vector<E>{{GridEvent::pageDown, 0}, {GridEvent::pageUp, 0}, {GridEvent::pageTop, 0}}));
  // The program's own scroll at the top is not reported; the user's next
  // page tops are.
  navigation.seen.clear();
  grid->scroll(-1, 0);
  EXPECT_TRUE(navigation.seen.empty());
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(navigation.seen, (std::vector<E>{{GridEvent::pageTop, 0}, {GridEvent::pageTop, 0}}));
}

TEST_F(GridWindowTest, ThePointerOnAHeadingBoundaryIsTheResizePointer) {
  const int edge = int(grid->getGridPosAt(2));
  const int y = int(grid->headingHeight()) / 2;
  // The resize pointer is the picture library's column-resize picture (its
  // dark frame), held in its middle; elsewhere the ordinary arrow.
  const auto resizing = [this] {
    const QCursor pointer = heading()->cursor();
    if (pointer.shape() != Qt::BitmapCursor) return false;
    const QImage picture = pointer.pixmap().toImage();
    return picture.size() == QSize(16, 16) && picture.pixel(0, 0) == qRgb(0x20, 0x20, 0x20) &&
           pointer.hotSpot() == QPoint(7, 7);
  };
  const struct {
    int x;
    bool resize;
  } moves[] = {{edge - 10, false}, {edge - 2, true}, {edge + 1, true},
               {edge + 2, false},  {edge - 3, false}, {edge, true}};
  for (const auto& m : moves) {
    mouse(heading(), QEvent::MouseMove, QPoint(m.x, y), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(resizing(), m.resize) << m.x - edge;
    if (!m.resize) {
      EXPECT_EQ(heading()->cursor().shape(), Qt::ArrowCursor) << m.x - edge;
    }
  }
  // While a boundary is dragged the pointer stays, even off the boundary.
  mouse(heading(), QEvent::MouseButtonPress, QPoint(edge, y));
  mouse(heading(), QEvent::MouseMove, QPoint(edge + 40, y), Qt::NoModifier, Qt::NoButton);
  EXPECT_TRUE(resizing());
  mouse(heading(), QEvent::MouseButtonRelease, QPoint(edge + 40, y));
  mouse(heading(), QEvent::MouseMove, QPoint(edge + 20, y), Qt::NoModifier, Qt::NoButton);
  EXPECT_EQ(heading()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GridWindowTest, TheLinesBetweenColumnsRunOverTheRowsAndOnAnEmptyList) {
  const QRgb line = QApplication::palette().color(QPalette::Mid).rgb();
  const IColor b = grid->backgroundColor();
  const QRgb background = qRgb(b.redMix(), b.greenMix(), b.blueMix());
  const int x = int(grid->getGridPosAt(1) - 1);
  // The line's lowest pixel: 4 pixels above the list's bottom.
  const int bottom = int(grid->listClientRect().height()) - 4;
  for (bool empty : {false, true}) {
    if (empty) sf.deleteAllRecord();
    QApplication::processEvents();
    const QImage shot = list()->grab().toImage();
    EXPECT_EQ(shot.pixel(x, bottom), line) << empty;
    EXPECT_EQ(shot.pixel(x + 3, bottom), background) << empty;
  }
}

// The editor's focus handler alone: a loss of focus answers what lostFocus
// answers; without a subfile a paste goes on unchecked.
TEST(EFFocusHandlerTest, LostFocusAnswersItsOperationAndAPasteWithoutSubfileGoesOn) {
  struct Recording : controlkit::EFFocusHandler {
    bool answer = true;
    int lost = 0;
    bool lostFocus(IControlEvent&) override {
      ++lost;
      return answer;
    }
  };
  for (bool answer : {true, false}) {
    Recording h;
    h.answer = answer;
    IEvent lost(nullptr, IMessageId::killFocus, 0, 0);
    EXPECT_EQ(h.dispatchHandlerEvent(lost), answer);
    IEvent paste(nullptr, IMessageId::paste, 0, 0), got(nullptr, IMessageId::setFocus, 0, 0);
    EXPECT_FALSE(h.dispatchHandlerEvent(paste));
    EXPECT_FALSE(h.dispatchHandlerEvent(got));
    EXPECT_EQ(h.lost, 1);
  }
}

TEST(SubfileViewDataMapperTest, ReordersAndGrows) {
  controlkit::SubfileViewDataMapper m;
  for (int i = 0; i < 3; ++i) m.addColumn();
  m.mapViewToData(0, 2);
  EXPECT_EQ(std::vector<int>({m.getDataColumn(0), m.getDataColumn(1), m.getDataColumn(2)}), std::vector<int>({2, 0, 1}));
  m.moveRight(2);
  m.moveLeft(0);
  EXPECT_EQ(std::vector<int>({m.getDataColumn(0), m.getDataColumn(1), m.getDataColumn(2)}), std::vector<int>({2, 0, 1}));
  m.mapViewToData(2, 2);
  EXPECT_EQ(std::vector<int>({m.getDataColumn(0), m.getDataColumn(1), m.getDataColumn(2)}), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(m.getDataColumn(3), -1);
  EXPECT_EQ(m.getViewColumn(7), -1);
  controlkit::SubfileViewDataMapper big;
  for (int i = 0; i < 40; ++i) big.addColumn();
  EXPECT_EQ(big.addColumn(), 40);
  EXPECT_EQ(big.capacity(), 50);
}

}  // namespace gridwindow
}  // namespace
