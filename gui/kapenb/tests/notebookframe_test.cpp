// The notebook's frame: its push buttons, the single-notebook mode with the
// main window's close request, the close box, the pages' own Undo buttons,
// the apply pass over the other pages when a page is turned, and the part
// model's notice of a changed attribute.
#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/builder/omnuic.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

using namespace pagetest;

// Kept in a function-local static because the receiver below is a plain function with no object to
// write to. The list outlives a single test, so SetUp empties it.
std::vector<unsigned long>& frameEventsHeard() {
  static std::vector<unsigned long> events;
  return events;
}

// Stands in for the main window: it keeps just the event number, in order of arrival. The check on
// param1 fails whichever test is running when an event comes with a nonzero first parameter.
void hearFrameEvent(QWidget*, unsigned long event, unsigned long param1, unsigned long) {
  EXPECT_EQ(param1, 0u);
  frameEventsHeard().push_back(event);
}

// Adds a main window and an ear for its events to PageTest. The window is made for each test but
// not published: a test that wants the notebook to see it sets NylGlobal::p_MainWin itself.
class NotebookFrame : public PageTest {
protected:
  // The base runs first because it makes the QApplication, without which no QWidget can be
  // constructed.
  void SetUp() override {
    PageTest::SetUp();
    frameEventsHeard().clear();
    MainWindowEvent::setReceiver(hearFrameEvent);
    mainWindow_ = std::make_unique<QWidget>();
  }
  // The modes, the saved position, the main window pointer, the receiver and the quiet flag are
  // process-wide, so each goes back here, also after a test that stopped at a failed ASSERT.
  // p_MainWin is cleared before the widget it points to is destroyed.
  void TearDown() override {
    OmnuiControls::instance()->singleNotebook = false;
    NylGlobal::b_SingleNB = 0;
    NylGlobal::i_SingleNBPosX = NylGlobal::i_SingleNBPosY = 0;
    NylGlobal::p_MainWin = nullptr;
    MainWindowEvent::setReceiver(nullptr);
    NylMessageBox::setQuiet(false);
    mainWindow_.reset();
    PageTest::TearDown();
  }
  std::string buttonText(kapenb::CommonNotebook& notebook, unsigned long id) {
    IWindow* button = notebook.frame().windowWithId(id);
    return button ? std::string(button->text()) : std::string("<none>");
  }
  std::unique_ptr<QWidget> mainWindow_;
};

// Runs one sequence in both modes: open, change the left edge, press OK. The single-notebook case
// then goes on to a refused close request, an accepted one and a second notebook opened at the
// saved place.
TEST_F(NotebookFrame, SingleNotebookModeAppliesWithoutClosingAndClosesOnTheMainWindowsRequest) {
  struct Case {
    bool single;
    const char* ok;
    const char* cancel;
  };
  // Without the mode the row reads OK, Undo, Cancel, Help. With it OK is captioned Apply and there
  // is no Cancel button at all.
  for (const Case c : {Case{false, "OK", "Cancel"}, Case{true, "Apply", "<none>"}}) {
    SCOPED_TRACE(c.single);
    // The mode and the main window are set before the notebook is opened, so its buttons are
    // already made for the mode.
    NylGlobal::b_SingleNB = c.single;
    NylGlobal::p_MainWin = mainWindow_.get();
    frameEventsHeard().clear();
    // The part is declared before the notebook opened on it, so it is destroyed after it. Keep
    // this order: the notebook is given a bare pointer.
    PartPtr part = makePart("KAPESPushButton");
    part->_set_l_Left(env(), 5);
    auto notebook = open(part.get());
    EXPECT_EQ(notebook->isSingleNotebook(), c.single);
    EXPECT_EQ(buttonText(*notebook, kapenb::kCommandOk), c.ok);
    EXPECT_EQ(buttonText(*notebook, kapenb::kCommandUndoAll), "Undo");
    EXPECT_EQ(buttonText(*notebook, kapenb::kCommandUndoAndClose), c.cancel);
    EXPECT_EQ(buttonText(*notebook, kapenb::kCommandHelp), "Help");

    ASSERT_TRUE(notebook->turnToPage(1));
    type(notebook->page(1), nbid::size::kLeftField, "40");
    // Left goes from 5 to 40 in both cases; what differs is whether the notebook is closed
    // afterwards.
    EXPECT_TRUE(notebook->command(kapenb::kCommandOk));
    EXPECT_EQ(part->_get_l_Left(env()), 40) << "OK applies";
    EXPECT_EQ(notebook->isClosed(), !c.single) << "in single-notebook mode OK leaves it open";
    if (c.single) {
      EXPECT_TRUE(frameEventsHeard().empty());
      // The close request refuses while a page refuses, and the notebook
      // stays usable.
      type(notebook->page(1), nbid::size::kLeftField, "12abc");
      // "12abc" begins with digits but is refused as a whole, and command() reports the refusal by
      // answering false.
      EXPECT_FALSE(notebook->command(kapenb::kCommandCloseRequest));
      EXPECT_FALSE(notebook->isClosed());
      type(notebook->page(1), nbid::size::kLeftField, "41");
      notebook->frame().moveTo(IPoint(23, 17));
      // The position is read back instead of assuming 23,17, so the later comparisons hold against
      // what the frame itself reports.
      const IPoint at = notebook->frame().position();
      EXPECT_TRUE(notebook->command(kapenb::kCommandCloseRequest));
      EXPECT_TRUE(notebook->isClosed());
      EXPECT_EQ(part->_get_l_Left(env()), 41);
      EXPECT_EQ(NylGlobal::i_SingleNBPosX, at.x()) << "the place is kept for the next notebook";
      EXPECT_EQ(NylGlobal::i_SingleNBPosY, at.y());
      // Exactly one event since the list was cleared at the top of the loop: neither the Apply nor
      // the refused close request told the main window anything.
      EXPECT_EQ(frameEventsHeard(), std::vector<unsigned long>{kapenb::kEventNotebookClosed});
      // The next notebook opens there; its cancel tells the main window
      // that no notebook is current any more, and that one closed.
      auto next = open(part.get());
      EXPECT_EQ(next->frame().position().x(), at.x());
      EXPECT_EQ(next->frame().position().y(), at.y());
      // Cleared so that the next comparison sees the events of the cancel alone.
      frameEventsHeard().clear();
      // Sent as a command because this mode shows no Cancel button to click.
      EXPECT_TRUE(next->command(kapenb::kCommandCancel));
      // The vectors are compared in order: the notice about the current notebook has to come
      // before the one about the closing.
      EXPECT_EQ(frameEventsHeard(),
                (std::vector<unsigned long>{kapenb::kEventNotebookCurrent, kapenb::kEventNotebookClosed}));
    } else {
      EXPECT_TRUE(frameEventsHeard().empty()) << "only the single notebook tells the main window";
    }
  }
}

// The mode is switched on through OmnuiControls and NylGlobal::b_SingleNB is not touched, so
// either switch is enough. The missing Cancel button shows that the button row follows this one
// too.
TEST_F(NotebookFrame, ThePartModelsSingleNotebookModeCountsToo) {
  OmnuiControls::instance()->singleNotebook = true;
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  EXPECT_TRUE(notebook->isSingleNotebook());
  EXPECT_EQ(buttonText(*notebook, kapenb::kCommandUndoAndClose), "<none>");
}

// Closes through the frame's own close event instead of a notebook command. A refusal has to stop
// the frame from hiding as well as the notebook from closing, which is why both are checked.
TEST_F(NotebookFrame, TheCloseBoxAppliesEveryPageAndARefusalKeepsTheNotebookOpen) {
  PartPtr part = makePart("KAPESPushButton");
  part->_set_l_Width(env(), 80);
  auto notebook = open(part.get());
  // Shown first, since the visibility checks below would mean nothing for a frame that was never
  // on screen.
  notebook->frame().show();
  ASSERT_TRUE(notebook->turnToPage(1));
  type(notebook->page(1), nbid::size::kWidthField, "12abc");
  notebook->frame().sendEvent(IMessageId::close);
  EXPECT_FALSE(notebook->isClosed());
  EXPECT_TRUE(notebook->frame().isVisible()) << "the refusing page keeps the frame open";
  // The sink set in PageTest::SetUp collects the message number. One entry means that the refused
  // close complained once.
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageBadNumber});
  // With the value corrected the same event goes through, and the width goes from 80 to 120.
  type(notebook->page(1), nbid::size::kWidthField, "120");
  notebook->frame().sendEvent(IMessageId::close);
  EXPECT_TRUE(notebook->isClosed());
  EXPECT_FALSE(notebook->frame().isVisible());
  EXPECT_EQ(part->_get_l_Width(env()), 120) << "closing the frame applies the pages";
}

// First checks the place of the button on each page, then that pressing it restores the value from
// before the notebook was opened.
TEST_F(NotebookFrame, EveryPageHasItsUndoButtonAtItsRightEdgeThatUndoesThePage) {
  PartPtr part = makePart("KAPESEntryField");
  part->_set_l_Left(env(), 5);
  auto notebook = open(part.get());
  for (std::size_t i = 0; i < notebook->pageCount(); ++i) {
    // The dialog id is put in the trace because a failure inside the loop would otherwise not say
    // which page it concerns.
    SCOPED_TRACE(notebook->pageEntry(i).dialogId);
    kapenb::PageDialog* page = notebook->page(i);
    auto* undo = dynamic_cast<IPushButton*>(page->control(kapenb::kCommandPageUndo));
    ASSERT_NE(undo, nullptr);
    // The button is its caption plus 4 wide and ends 6 short of the page's minimum width. With a
    // caption 30 wide on a page 200 wide, it is 34 wide and starts at 160.
    const long width = static_cast<long>(undo->font().textWidth(undo->text())) + 4;
    EXPECT_EQ(undo->size().width(), width);
    EXPECT_EQ(undo->position().x() + width, page->window()->minimumSize().width() - 6);
  }
  ASSERT_TRUE(notebook->turnToPage(1));
  type(notebook->page(1), nbid::size::kLeftField, "60");
  // Turning away applies the 60 to the part, and turning back shows the page again. The Undo below
  // must therefore reach past an apply that has already happened, back to the 5 the part had at
  // opening.
  ASSERT_TRUE(notebook->turnToPage(0));
  ASSERT_TRUE(notebook->turnToPage(1));
  ASSERT_EQ(part->_get_l_Left(env()), 60);
  dynamic_cast<IPushButton*>(notebook->page(1)->control(kapenb::kCommandPageUndo))->click();
  EXPECT_EQ(part->_get_l_Left(env()), 5) << "the page's Undo button puts back what it opened with";
  EXPECT_EQ(text(notebook->page(1), nbid::size::kLeftField), "5");
  // The page's Undo differs from the frame's Cancel: the notebook stays open.
  EXPECT_FALSE(notebook->isClosed());
}

// Page 1 holds the bad value while page 2 is current, so a refusal here can only come from the
// pass over the other pages.
TEST_F(NotebookFrame, TurningAPageAppliesTheOtherPagesUnlessOnePassesOnce) {
  PartPtr part = makePart("KAPESPushButton");
  part->_set_l_Width(env(), 80);
  auto notebook = open(part.get());
  ASSERT_TRUE(notebook->turnToPage(1));
  ASSERT_TRUE(notebook->turnToPage(2));
  // The size page, not the current one, holds a value it refuses.
  type(notebook->page(1), nbid::size::kWidthField, "12abc");
  // The refusal leaves page 2 current: the turn is given up before the page changes.
  EXPECT_FALSE(notebook->turnToPage(3));
  EXPECT_EQ(notebook->currentPage(), 2u);
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageBadNumber});
  // A page that set its flag off is passed over once.
  messages_.clear();
  // The flag works for one turn. The turn to page 3 skips page 1 and switches the flag on again,
  // so the turn to page 4 meets the same bad value and is refused.
  notebook->page(1)->setApplyOnSwitchOn(false);
  EXPECT_TRUE(notebook->turnToPage(3));
  EXPECT_TRUE(notebook->page(1)->isApplyOnSwitchOn());
  EXPECT_FALSE(notebook->turnToPage(4));
  // The list was emptied before the skipped turn, so this single message belongs to the refused
  // turn to page 4; the skipped one gave none.
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageBadNumber});
  // The bad text never reached the part, neither through the refused turns nor through the one
  // that skipped the page.
  EXPECT_EQ(part->_get_l_Width(env()), 80);
}

// Follows the name field through notices that concern it, one that doesn't, and one sent while the
// page isn't listening.
TEST_F(NotebookFrame, ThePartModelsNoticeReachesThePagesThatListen) {
  PartPtr part = makePart("KAPESPushButton");
  part->_set_s_Name(env(), "PUSH1");
  auto notebook = open(part.get());
  // Links the part to its notebook, so that refreshSettingsNotebook() has somewhere to send its
  // notices.
  part->set_pSettings(env(), static_cast<SettingsNotebook*>(notebook.get()));
  part->_set_s_Name(env(), "PUSH2");
  part->refreshSettingsNotebook(env(), "name");
  EXPECT_EQ(text(notebook->page(0), nbid::general::kNameField), "PUSH2");
  // A notice of another attribute leaves a name being typed alone.
  type(notebook->page(0), nbid::general::kNameField, "TYPED");
  part->refreshSettingsNotebook(env(), "children");
  EXPECT_EQ(text(notebook->page(0), nbid::general::kNameField), "TYPED");
  // The page rereads the part on a notice of its own attribute, even over text that was typed and
  // not yet applied: TYPED gives way to PUSH2.
  part->refreshSettingsNotebook(env(), "name");
  EXPECT_EQ(text(notebook->page(0), nbid::general::kNameField), "PUSH2");
  notebook->page(0)->setNotifyOn(false);
  part->_set_s_Name(env(), "PUSH3");
  // A notice with no attribute name concerns every page, so only the switched-off flag can be what
  // keeps PUSH3 out of the field.
  part->refreshSettingsNotebook(env(), nullptr);
  EXPECT_EQ(text(notebook->page(0), nbid::general::kNameField), "PUSH2")
      << "a page with its notify flag off hears nothing";
  // The notebook is destroyed before the part, so the link is cut first; the part would otherwise
  // hold a pointer to a notebook that is gone.
  part->set_pSettings(env(), nullptr);
}

// Outside single-notebook mode the frame opens at the desktop's corner,
// with the context-help button in its title bar and the designer's font.
TEST_F(NotebookFrame, TheFrameOpensAtTheCornerWithContextHelpInTheDesignersFont) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  EXPECT_EQ(notebook->frame().position().x(), 0);
  EXPECT_EQ(notebook->frame().position().y(), 0);
  // The window flags and the font are read from the Qt widget behind the frame.
  QWidget* frame = notebook->frame().impl().widget;
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_EQ(frame->font().pointSize(), 9);
}

// The notebook control and the button row under their window ids; every
// push button sits on the row.
TEST_F(NotebookFrame, TheNotebookAndItsButtonRowHaveTheirWindowIds) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  // Compares addresses: id 12 must lead to the very object that notebookControl() answers.
  EXPECT_EQ(notebook->frame().windowWithId(12), &notebook->notebookControl());
  IWindow* row = notebook->frame().windowWithId(14);
  ASSERT_NE(dynamic_cast<ICanvas*>(row), nullptr);
  for (unsigned long id : {kapenb::kCommandOk, kapenb::kCommandUndoAll, kapenb::kCommandUndoAndClose,
                           kapenb::kCommandHelp}) {
    IWindow* button = notebook->frame().windowWithId(id);
    ASSERT_NE(button, nullptr) << id;
    // The direct parent is compared, so a button placed on the frame beside the row would fail
    // although windowWithId() finds it.
    EXPECT_EQ(button->parent(), row) << id;
  }
}

TEST_F(NotebookFrame, TheFrameShowsTheIconOfThePartsClass) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  EXPECT_TRUE(notebook->frame().hasIcon());
}

TEST_F(NotebookFrame, ASizeFieldThatGetsTheFocusHasItsTextSelected) {
  PartPtr part = makePart("KAPESPushButton");
  part->_set_l_Width(env(), 120);
  auto notebook = open(part.get());
  notebook->frame().show();
  notebook->frame().setFocus();
  ASSERT_TRUE(notebook->turnToPage(1));
  auto* width = controlOf<IEntryField>(notebook->page(1), nbid::size::kWidthField);
  ASSERT_NE(width, nullptr);
  // Puts the cursor behind the 1 of "120". A selection that starts at 0 afterwards must come from
  // gaining the focus.
  width->setCursorPosition(1);
  width->setFocus();
  // Lets Qt deliver the pending focus events before the selection is read.
  QApplication::processEvents();
  EXPECT_EQ(width->selectionStart(), 0);
}

// Turned to, a page starts on its first field: the size page on its left
// field, a progress bar's options on its range.
TEST_F(NotebookFrame, APageTurnedToStartsOnItsFirstField) {
  struct Case {
    const char* partClass;
    unsigned long page, field;
  };
  // Two part classes, since the first field depends on the page and the page's index on the part.
  // The index is therefore looked up by dialog id.
  for (const Case& c : {Case{"KAPESPushButton", nbid::size::kPage, nbid::size::kLeftField},
                        Case{"KAPESProgressBar", nbid::progressBar::kPage, nbid::progressBar::kRangeField}}) {
    SCOPED_TRACE(c.partClass);
    PartPtr part = makePart(c.partClass);
    auto notebook = open(part.get());
    notebook->frame().show();
    notebook->frame().setFocus();
    const std::size_t index = notebook->pageIndexOfDialog(c.page);
    ASSERT_LT(index, notebook->pageCount());
    // Turns through the notebook control itself and not through CommonNotebook::turnToPage(), so
    // the start field must get the focus on this route too.
    notebook->notebookControl().turnToPage(index);
    QApplication::processEvents();
    ASSERT_NE(notebook->page(index), nullptr);
    auto* field = controlOf<IEntryField>(notebook->page(index), c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(notebook->page(index)->initialFocusId(), c.field);
  }
}

// Every turn leaves the focus on a control of the page turned to: a page
// of no start control of its own on its first tab stop, also when it is
// turned to again.
TEST_F(NotebookFrame, EveryTurnPutsTheFocusOnThePagesFirstTabStop) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  notebook->frame().show();
  const std::size_t styles = notebook->pageIndexOfDialog(nbid::pushButtonPress::kPage);
  const std::size_t size = notebook->pageIndexOfDialog(nbid::size::kPage);
  ASSERT_LT(styles, notebook->pageCount());
  ASSERT_LT(size, notebook->pageCount());
  // The styles page comes twice, with the size page between, to cover the return to a page that
  // has been shown before.
  for (std::size_t index : {styles, size, styles}) {
    SCOPED_TRACE(index);
    // The focus is on the frame's OK button when the page is turned.
    notebook->frame().windowWithId(kapenb::kCommandOk)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(notebook->turnToPage(index));
    QApplication::processEvents();
    QWidget* page = notebook->page(index)->window()->impl().widget;
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // isAncestorOf() is false for the page widget itself, so the focus must be on a control inside
    // the page.
    EXPECT_TRUE(page->isAncestorOf(focus)) << focus->metaObject()->className();
    EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus);
  }
}

// A disabled notebook takes no part in the focus chain: none of its
// controls takes the focus until it is enabled again.
TEST_F(NotebookFrame, ADisabledNotebookTakesNoFocusUntilEnabled) {
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  notebook->frame().show();
  notebook->frame().setFocus();
  ASSERT_TRUE(notebook->turnToPage(1));
  auto* width = controlOf<IEntryField>(notebook->page(1), nbid::size::kWidthField);
  auto* left = controlOf<IEntryField>(notebook->page(1), nbid::size::kLeftField);
  ASSERT_TRUE(width && left);
  // The left field takes the focus first, so the width field can't already have it when the
  // notebook is disabled.
  left->setFocus();
  QApplication::processEvents();
  notebook->enable(false);
  width->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(width->hasFocus());
  // The field was never disabled itself; it reports the state it gets from the disabled notebook.
  EXPECT_FALSE(width->isEnabled());
  notebook->enable(true);
  width->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(width->hasFocus());
}

// The designer's help window serves the notebook of a built-in part: its
// Help button shows the designer's panel, and the designer's main window
// keeps its help window.
TEST_F(NotebookFrame, TheDesignersHelpWindowServesTheNotebook) {
  DesignerHelp designer("designerhelp.hlp");
  PartPtr part = makePart("KAPESPushButton");
  {
    // The block ends the notebook while the designer's help window is still registered.
    auto notebook = open(part.get());
    auto* button = dynamic_cast<IPushButton*>(notebook->frame().windowWithId(kapenb::kCommandHelp));
    ASSERT_NE(button, nullptr);
    button->click();
    // The library holds only panel 700, which is also set as the panel for subitems not found.
    EXPECT_EQ(designer.help.shownPanel(), 700u);
    EXPECT_NE(IHTMLHelpWindow::helpWindow(&designer.designer), nullptr) << "the designer keeps its help window";
  }
}

// The first argument is the attribute named in a notice, the second the one a page listens for.
// False means the notice concerns the page, so null and the empty name give false whatever the
// page listens for.
TEST(PageConversions, ANoticeForAnotherAttributeDiffers) {
  EXPECT_TRUE(kapenb::textDiffers("font", "size"));
  EXPECT_FALSE(kapenb::textDiffers("size", "size"));
  EXPECT_FALSE(kapenb::textDiffers("", "size")) << "an empty name reaches every page";
  EXPECT_FALSE(kapenb::textDiffers(nullptr, "size"));
}

// The only test here that takes the recording sink away, so a page's message goes the way of the
// message box.
TEST_F(NotebookFrame, WithTheMainWindowAPageMessageIsTheMainWindowsBox) {
  kapenb::CommonNotebook::setMessageSink(nullptr);
  // The quiet box writes its text to the error stream, where the capture below can read it.
  NylMessageBox::setQuiet(true);
  NylGlobal::p_MainWin = mainWindow_.get();
  PartPtr part = makePart("KAPESPushButton");
  auto notebook = open(part.get());
  ASSERT_TRUE(notebook->turnToPage(1));
  type(notebook->page(1), nbid::size::kWidthField, "x");
  // Capturing starts just before the turn that is refused, so the output belongs to that turn.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(notebook->turnToPage(2));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(std::string(notebook->text(kapenb::kMessageBadNumber))), std::string::npos) << said;
}

}  // namespace
