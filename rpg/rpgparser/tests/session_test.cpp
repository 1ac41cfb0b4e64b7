// The prompt command through the editor: the page of each line kind (or the
// layout selection window first) edits the line, OK writes it back into the
// member and checks it, and the checker's messages are listed while the page
// stays open.
#include <QPushButton>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "rpg/rpgparser/messagelist.h"
#include "rpg/rpgparser/parserstate.h"
#include "rpg/rpgparser/promptids.h"
#include "rpg/rpgparser/tests/parserfixture.h"
#include "rpg/rpgparser/tests/promptanswers.h"

// Qt GUI's entry for synthetic input (exported for its test library).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

using editor::View;
using namespace prompttest;

namespace {


// Makes the modal window shown last the active one, so that its controls
// can hold the focus.
void activateModal() {
  // With no modal window up nothing is activated and no failure is reported, so callers use this
  // only from inside an answer, while a page or list is showing.
  if (QWidget* w = QApplication::activeModalWidget()) w->activateWindow();
  // Activation arrives as window events. Until they are processed a following setFocus() or
  // hasFocus() would still work on the state before the activation, and the focus checks in the
  // help tests would fail.
  QApplication::processEvents();
}

// Clicks the active window's push button of that text with the mouse, as a
// user does, through the window system's entry for synthetic input: the
// press gives the focus as the button's focus policy says.
void clickWithMouse(const QString& text) {
  // The fatal assertion below returns from this helper alone. The calling answer runs on after it,
  // so a missing window shows up as a recorded failure followed by whatever the later steps make
  // of it.
  QWidget* window = QApplication::activeModalWidget();
  ASSERT_NE(window, nullptr);
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    // The text of a Qt button holds its mnemonic mark, so "&Help" is compared as "Help". text()
    // returns a copy, and removing the mark leaves the button as it is. The whole text must match,
    // not a part of it.
    if (b->text().remove('&') != text) continue;
    const QPoint at = b->rect().center();
    // The event is handed to the window, not to the button: Qt finds the child under the local
    // point itself. Hence the centre is mapped once into the window's coordinates and once into
    // the screen's.
    const QPointF local = b->mapTo(window, at), global = b->mapToGlobal(at);
    // The first button argument is the state after the event, the second the button that caused
    // it. The left button is therefore down in both here, while the release below passes NoButton
    // as the state. The timestamps 10 and 20 keep the two events in order.
    qt_handleMouseEvent(window->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, 10);
    qt_handleMouseEvent(window->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, 20);
    // Lets whatever the click has posted run before the caller looks at the focus or at the
    // command log.
    QApplication::processEvents();
    // Stops at the first button with that text; the failure after the loop is reached only when
    // none matched.
    return;
  }
  ADD_FAILURE() << "no button " << text.toStdString();
}

// Null when the window has no control of that id or the control is no radio button. The scan in
// choose() relies on this to pass over such ids, whereas callers that use the result directly need
// the id to exist.
IRadioButton* radio(IFrameWindow& frame, unsigned long id) { return dynamic_cast<IRadioButton*>(frame.windowWithId(id)); }

// Types into the page's one field and presses a button.
Answer typeAndPress(unsigned long field, std::string text, unsigned long button, std::string* shown = nullptr) {
  // The answer runs later, when its window is up, so the field, text and button are captured by
  // value. Of shown only the pointer is copied: the string it points to must outlive the command
  // that opens the page.
  return [=](IFrameWindow& frame) {
    IEntryField* f = entry(frame, field);
    ASSERT_NE(f, nullptr) << "no field " << field << " in window " << frame.id();
    // Read before the new text goes in, so the caller gets what the page took from the member and
    // not what the test typed.
    if (shown) *shown = f->text().str();
    f->setFocus();
    f->setText(IString(text));
    press(frame, button);
  };
}

// Chooses a button of the selection window (0: keeps the preset) and presses OK.
Answer choose(unsigned long button, unsigned long* preset = nullptr) {
  // Captured by value for the same reason as in typeAndPress(); the variable behind preset must
  // still exist when the selection window opens.
  return [=](IFrameWindow& frame) {
    // The scan comes before the selection below, which would replace the preset. The result is
    // zeroed first, so 0 means that no button was selected, and ids in the range without a radio
    // button are skipped.
    if (preset) {
      *preset = 0;
      // The window's buttons run from the control line's to the free-form
      // calculation's.
      for (unsigned long id = rpid::selectLayout::kControlH; id <= rpid::selectLayout::kFreeFormCalculationCF; ++id)
        if (IRadioButton* r = radio(frame, id); r && r->isSelected()) *preset = id;
    }
    if (button) radio(frame, button)->select();
    // OK is pressed in either case, so with button 0 the window reports the layout it had chosen
    // by itself.
    press(frame, rpid::kOk);
  };
}

}  // namespace

// GoogleTest names a suite after its fixture class. The empty subclass gives these tests a suite
// of their own while they use the setup and helpers of RpgParserTest unchanged.
class RpgParserTestSession : public RpgParserTest {};

// Each row opens a member, prompts one line with P, types into the single field of the expected
// page and presses a button. The line is then compared with the expected text, which for the
// cancelled row is the old one. The rows differ in what decides the page: a comment, a directive,
// an SQL line, or data behind a ** line.
TEST_F(RpgParserTestSession, EachLineKindIsEditedOnItsPageAndWrittenBack) {
  // The pairs given to rpg() are a column, counted from 1, and the text that starts there: C in
  // column 6, the operation code in 26 and an indicator in 71, as on the calculation ruler.
  const std::string calc = rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}});
  struct Case {
    const char* what;
    std::vector<std::string> member;
    long line;
    unsigned long page, field;
    const char* shown;  // the field's text when the page opens
    const char* typed;
    unsigned long button;
    const char* after;  // the prompted line afterwards
  } cases[] = {
      {"comment",
       {calc, "      * old note"},
       2,
       rpid::commentLine::kPage,
       rpid::commentLine::kCommentField,
       "* old note",
       "* new note",
       rpid::kOk,
       "      * new note"},
      {"comment keeps columns 1-6",
       {"00010 * note"},
       1,
       rpid::commentLine::kPage,
       rpid::commentLine::kCommentField,
       "* note",
       "* other",
       rpid::kOk,
       "00010 * other"},
      {"directive with sequence number",
       {"00010 /EJECT", calc},
       1,
       rpid::wholeLine::kPage,
       rpid::wholeLine::kLineField,
       "00010 /EJECT",
       "00020 /SPACE 2",
       rpid::kOk,
       "00020 /SPACE 2"},
      {"SQL",
       {"     C/EXEC SQL", "     C+ SELECT A INTO :B FROM T", "     C/END-EXEC"},
       2,
       rpid::wholeLine::kPage,
       rpid::wholeLine::kLineField,
       "     C+ SELECT A INTO :B FROM T",
       "     C+ SELECT A INTO :X FROM T",
       rpid::kOk,
       "     C+ SELECT A INTO :X FROM T"},
      {"compile-time data",
       {calc, "**CTDATA T", "abc data"},
       3,
       rpid::wholeLine::kPage,
       rpid::wholeLine::kLineField,
       "abc data",
       "xyz data",
       rpid::kOk,
       "xyz data"},
      {"cancelled",
       {"      * old note"},
       1,
       rpid::commentLine::kPage,
       rpid::commentLine::kCommentField,
       "* old note",
       "* new note",
       rpid::kCancel,
       "      * old note"},
      {"emptied whole line",
       {"00010 /EJECT"},
       1,
       rpid::wholeLine::kPage,
       rpid::wholeLine::kLineField,
       "00010 /EJECT",
       "",
       rpid::kOk,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open(c.member);
    std::string shown;
    // The answers must be in place before the command is run. The page opens and closes within
    // run(), which is why the checks can follow directly after it.
    Answers answers({typeAndPress(c.field, c.typed, c.button, &shown)});
    run(v, "P", v->doc->textLine(c.line));
    // Only the first page is compared, because OK lets the walk go on to the lines below. In the
    // directive row, for example, a calculation follows the prompted line.
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(shown, c.shown);
    // A stored line may be padded with blanks, so trailing ones are dropped before the comparison.
    // For the emptied line this makes a line of blanks and a line without text both count as "".
    EXPECT_EQ(trimmed(v->doc->textLine(c.line)->text), c.after);
    // Prompting rewrites the line in place: the member must neither gain nor lose a line, not even
    // when the text is emptied.
    EXPECT_EQ(v->doc->textLines().size(), c.member.size());
    EXPECT_EQ(ed().dialogsUp, 0);
    ed().closeAll();
  }
}

TEST_F(RpgParserTestSession, ABlankLineIsPromptedInTheLayoutTheUserChooses) {
  View* v = open({rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}), ""});
  unsigned long preset = 0;
  // Starts as a text the page cannot show here, so the later comparison with "" proves that the
  // answer ran and read an empty field.
  std::string shown = "?";
  {
    // The inner block ends the life of these answers before the next set is put in place for the D
    // command.
    Answers answers({choose(rpid::selectLayout::kComment, &preset),
                     typeAndPress(rpid::commentLine::kCommentField, "* added", rpid::kOk, &shown)});
    run(v, "P", v->doc->textLine(2));
    EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::selectLayout::kPage, rpid::commentLine::kPage}));
  }
  EXPECT_EQ(preset, 15922u);  // a blank line counts as a comment line
  EXPECT_EQ(shown, "");
  EXPECT_EQ(trimmed(v->doc->textLine(2)->text), "      * added");

  // D asks for the layout of a line that has one: its own button is preset.
  // After OK the walk goes on to the next line, whose page is cancelled.
  auto cancel = [](IFrameWindow& f) { press(f, rpid::kCancel); };
  {
    Answers answers({choose(rpid::selectLayout::kWholeLine, &preset),
                     typeAndPress(rpid::wholeLine::kLineField, "     C* now a note", rpid::kOk, &shown), cancel});
    run(v, "D", v->doc->textLine(1));
    EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::selectLayout::kPage, rpid::wholeLine::kPage,
                                                         rpid::commentLine::kPage}));
  }
  EXPECT_EQ(preset, 15914u);
  EXPECT_EQ(trimmed(v->doc->textLine(1)->text), "     C* now a note");

  // Cancel in the window: the line's own page follows; cancelled too, the
  // line stays as it was.
  Answers cancelled({cancel, cancel});
  run(v, "D", v->doc->textLine(2));
  EXPECT_EQ(cancelled.shown, (std::vector<unsigned long>{rpid::selectLayout::kPage, rpid::commentLine::kPage}));
  EXPECT_EQ(trimmed(v->doc->textLine(2)->text), "      * added");
  EXPECT_EQ(cancelled.extra, 0);
}

// Both rows do the same in the two builds and differ in the document type and in the help that is
// asked for. The page is answered once but pressed twice: the first OK brings up the message list,
// the second, with a correct line, closes the page and lets the walk reach the calculation.
TEST_F(RpgParserTestSession, CheckerMessagesAreListedAndThePageStaysOpenUntilTheLineIsMended) {
  struct Case {
    const char* docType;
    std::vector<std::string> help;  // message help twice, then the window's own
  } cases[] = {
      {"RPGLE400",
       {"MERROW { 3 ZOLRNF40.IDM RNF0257", "MERROW { 3 ZOLRNF40.IDM RNF0257", "MERROW { 3 ZOLEE400.IDM 12452"}},
      {"TOLQA400",
       {"MERROW { 4 ZOLRNV40.IDM RNV0257", "MERROW { 4 ZOLRNV40.IDM RNV0257", "MERROW { 4 ZOLEE400.IDM 12452"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docType);
    // Set before the member is opened, as in the other tests here that count on the checker.
    // Without the checker no list would appear, and the second answer would be given to the wrong
    // window.
    ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
    View* v = open({"      /EJECT", rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})}, c.docType);
    std::vector<std::string> items;
    bool stillOpen = false;
    // Cleared after the member is opened, so that the help commands collected at the end come from
    // this run alone.
    ed().commandLog.clear();
    // Answers are used in the order in which windows appear, but they nest here: the list's answer
    // runs while the page's answer is still inside its first press of OK. The locals captured by
    // reference are therefore filled from both before run() returns.
    Answers answers({
        [&](IFrameWindow& page) {
          // Puts an X into column 6, where the specification type stands. X is none, which gives
          // the one message expected in the list.
          entry(page, rpid::wholeLine::kLineField)->setText("     XNOT RPG");
          press(page, rpid::kOk);  // the list below comes and goes here
          // Reached only after the list has been closed again. A page that is still modal at this
          // point has refused the OK and waits for another entry.
          stillOpen = page.isModal();
          // The corrected text has its slash in column 7, so the checker has nothing to report and
          // the next OK can end the page.
          entry(page, rpid::wholeLine::kLineField)->setText("      /SPACE 3");
          press(page, rpid::kOk);
        },
        [&](IFrameWindow& list) {
          // The items are copied out while the list exists; the box is gone once the Close button
          // has been pressed.
          auto* box = dynamic_cast<IListBox*>(list.windowWithId(rpid::messages::kMessagesList));
          for (unsigned long i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).str());
          // The first message is selected as soon as the list opens, so message help has a message
          // to refer to without a choice by the user.
          EXPECT_EQ(box->selection(), 0u);
          activateModal();
          // First of three requests for help, whose order must match the table: this button and
          // then Help from the list both give the message's panel, Help from a button gives the
          // window's.
          press(list, rpid::messages::kMessageHelpButton);
          box->setFocus();
          clickWithMouse("Help");  // from the list: the message's help
          activateModal();           // back from the help window
          // The same Help button now has to give another panel, so the focus is moved off the list
          // first. Processing the events and testing hasFocus() makes sure that the move took
          // place before the click.
          list.windowWithId(rpid::messages::kCloseButton)->setFocus();
          QApplication::processEvents();
          EXPECT_TRUE(list.windowWithId(rpid::messages::kCloseButton)->hasFocus());
          clickWithMouse("Help");  // from a button: the window's help
          const auto picture = std::filesystem::path(TEST_OUTPUT_DIR) / "messagelist.png";
          EXPECT_TRUE(saveWindowAsPng(list, IString(picture.string())));
          // Closing the list returns control to the page's answer, right behind its first press of
          // OK.
          press(list, rpid::messages::kCloseButton);
        },
        [](IFrameWindow& next) { press(next, rpid::kCancel); },  // the walk goes on to the calculation
    });
    run(v, "P", v->doc->textLine(1));
    // The list appears once only: had the second OK brought messages too, another list would stand
    // between it and the calculation page.
    EXPECT_EQ(answers.shown,
              (std::vector<unsigned long>{rpid::wholeLine::kPage, rpid::messages::kPage, rpid::calcSpec::kPage}));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(items, std::vector<std::string>{"The specification type is out of sequence or not valid."});
    std::vector<std::string> help;
    for (const std::string& command : ed().commandLog)
      if (command.find("MERROW") != std::string::npos) help.push_back(command);
    EXPECT_EQ(help, c.help);
    // memberOf() counts lines from 0, textLine() from 1, so this is the line that was prompted. It
    // must hold the second entry, with nothing left of the refused one.
    EXPECT_EQ(memberOf(v)[0], "      /SPACE 3");
    EXPECT_EQ(answers.extra, 0);
    ed().closeAll();
  }
}

// Both halves compare the stored text without trimming it. A store that changed no more than the
// trailing blanks would already fail here.
TEST_F(RpgParserTestSession, NothingIsWrittenInBrowseModeAndAnUnchangedLineStaysAsItWas) {
  View* v = open({"      * note"});
  {
    // The view is switched to browse while the page is open.
    Answers answers({[&](IFrameWindow& page) {
      v->doc->readOnly = true;
      // typeAndPress() returns an answer, which is called here at once with the page, after the
      // switch to browse mode. The page still takes the entry and the OK; what must not happen is
      // the store.
      typeAndPress(rpid::commentLine::kCommentField, "* changed", rpid::kOk)(page);
    }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(answers.shown, std::vector<unsigned long>{rpid::commentLine::kPage});
  }
  EXPECT_EQ(v->doc->textLine(1)->text, "      * note");
  v->doc->readOnly = false;
  // Types exactly what the page shows. OK then finds no difference, and the line keeps its 12
  // characters instead of being written back at full width.
  Answers unchanged({typeAndPress(rpid::commentLine::kCommentField, "* note", rpid::kOk)});
  run(v, "P", v->doc->textLine(1));
  EXPECT_EQ(v->doc->textLine(1)->text, "      * note");  // not rewritten padded
}

TEST_F(RpgParserTestSession, InsertedLinesFollowOneAnotherUntilCancelled) {
  View* v = open({"      * first", "      * last"});
  Answers answers({typeAndPress(rpid::commentLine::kCommentField, "* one", rpid::kOk),
                   typeAndPress(rpid::commentLine::kCommentField, "* two", rpid::kOk),
                   [](IFrameWindow& f) { press(f, rpid::kCancel); }});
  run(v, "IP", v->doc->textLine(1));
  EXPECT_EQ(answers.shown,
            (std::vector<unsigned long>{rpid::commentLine::kPage, rpid::commentLine::kPage, rpid::commentLine::kPage}));
  EXPECT_EQ(memberOf(v), (std::vector<std::string>{"      * first", "      * one", "      * two", "      * last"}));
}

TEST_F(RpgParserTestSession, TheFormatLineWindowPresetsTheLinesLayoutAndReportsTheChoice) {
  // One view serves all the cases. The command sets the ruler and leaves the line alone, so the
  // calculation layout must be the preset each time, even after the input layout was chosen in the
  // case before.
  View* v = open({rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})});
  struct Case {
    unsigned long button;  // 0: keep the preset
    unsigned long pressed;
    const char* ruler;  // the ruler text chosen, "" when none
  } cases[] = {
      {0, rpid::kOk,
       ".....CL0N01Factor1+++++++Opcode(E)+Factor2+++++++Result++++++++Len++D+HiLoEq....Comments++++++++++++"},
      {rpid::selectFormatLine::kInputExternalRecordIX, rpid::kOk,
       ".....IRcdname+++....Ri..........................................................Comments++++++++++++"},
      {rpid::selectFormatLine::kCalculationC, rpid::kCancel, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Without this the ruler set by an earlier case would still be in the log, and the Cancel case
    // could not show that it sends none.
    ed().commandLog.clear();
    bool preset = false;
    Answers answers({[&](IFrameWindow& f) {
      // Read before the case selects its own button, which would take the selection away from the
      // preset one.
      preset = radio(f, rpid::selectFormatLine::kCalculationC)->isSelected();
      if (c.button) radio(f, c.button)->select();
      press(f, c.pressed);
    }});
    run(v, "O", v->doc->textLine(1));
    EXPECT_EQ(answers.shown, std::vector<unsigned long>{rpid::selectFormatLine::kPage});
    EXPECT_TRUE(preset);
    const std::vector<std::string> set = sent("SET RULERTEXT");
    // An empty expected text stands for Cancel, after which no ruler command may have been sent,
    // although a button was selected in the window.
    if (*c.ruler)
      EXPECT_EQ(set, std::vector<std::string>{std::string("SET RULERTEXT ") + c.ruler});
    else
      EXPECT_TRUE(set.empty());
  }
}

// The first part checks how a number is turned into an id, the second the limits and the restart
// of the message list. Neither opens a window.
TEST_F(RpgParserTestSession, MessageIdsCarryFourDigits) {
  struct Case {
    std::uint16_t number;
    // Short numbers are filled up with zeros, so 7 gives RNF0007. A number of five digits does not
    // fit, and 12345 gives RNF0000 instead of a cut or longer id.
    const char* id;
  } cases[] = {{7, "RNF0007"}, {123, "RNF0123"}, {4567, "RNF4567"}, {12345, "RNF0000"}};
  for (const Case& c : cases) {
    rpgparser::MessageRecord record{};
    // Copies four bytes, the three letters and their terminating null.
    std::memcpy(record.prefix, "RNF", 4);
    record.number = c.number;
    // Three letters and four digits fill the array completely and leave no room for a terminating
    // null, so the string below is built with its length.
    char id[7];
    rpgparser::messageIdOf(record, id);
    EXPECT_EQ(std::string(id, 7), c.id);
  }
  // 24 records, then the list is full.
  rpgparser::MessageList* list = nullptr;
  // The list starts as a null pointer and is created by the first call. The last argument is true
  // for that call alone: it starts the list anew, while the calls with false add behind what is
  // there.
  for (int i = 0; i < 24; ++i) ASSERT_EQ(rpgparser::AppendMessage(list, 1, "RNF", 'E', "m", 30501, i == 0), 0);
  // The 25th record is refused with -2, and the list still exists for the call that follows.
  EXPECT_EQ(rpgparser::AppendMessage(list, 1, "RNF", 'E', "m", 30501, false), -2);
  // Starting anew works on a full list as well. The 24 old records are dropped, the new one
  // becomes the first, and the slot after it is null.
  EXPECT_EQ(rpgparser::AppendMessage(list, 2, "RNF", 'E', "again", 30502, true), 0);
  EXPECT_STREQ(list->records[0]->text, "again");
  EXPECT_EQ(list->records[1], nullptr);
  // Freeing also resets the caller's pointer, so the variable does not go on pointing to the
  // released list.
  rpgparser::FreeMessageList(list);
  EXPECT_EQ(list, nullptr);
}

TEST_F(RpgParserTestSession, TheGuiBuildOffersNoFreeFormChoice) {
  View* v = open({""}, "TOLQA400");
  ASSERT_NE(v->doc->plugin, nullptr);
  // Both start as the opposite of what is expected, so the test also fails if the window never
  // opens and the answer never sets them.
  bool freeShown = true, presetComment = false;
  Answers answers({[&](IFrameWindow& f) {
                     // The free-form button still exists in this build and can be found by its id;
                     // it is merely not visible.
                     freeShown = f.windowWithId(rpid::selectLayout::kFreeFormCalculationCF)->isVisible();
                     presetComment = radio(f, rpid::selectLayout::kComment)->isSelected();
                     radio(f, rpid::selectLayout::kComment)->select();
                     press(f, rpid::kOk);
                   },
                   typeAndPress(rpid::commentLine::kCommentField, "* gui note", rpid::kOk)});
  run(v, "P", v->doc->textLine(1));
  EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::selectLayout::kPage, rpid::commentLine::kPage}));
  EXPECT_FALSE(freeShown);
  EXPECT_TRUE(presetComment);
  EXPECT_EQ(trimmed(v->doc->textLine(1)->text), "      * gui note");
}

TEST_F(RpgParserTestSession, KeywordHelpShowsThePanelOfTheWordOrOfAnUnknownOne) {
  View* v = open({rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}})});
  // The token table of this process's copy of the plug-in.
  rpgparser::LoadTokenTable(&v->ctx, nullptr);
  // The layout decides which panel an unknown word gets: 13215 for a fixed calculation, 13251 for
  // a free-form one. The word itself is cut first, at a blank or after 8 characters, so "eval x =
  // 1" is looked up as EVAL without regard to case, and EVALUATEXYZ as EVALUATE, which the table
  // lacks.
  struct Case {
    const char* word;
    std::uint16_t layout;
    const char* panel;
  } cases[] = {
      {"EVAL", rpgparser::CalcSpec, "14070"},
      {"eval x = 1", rpgparser::FreeCalc, "14070"},    // the word ends at the blank
      {"eval(h", rpgparser::CalcSpec, "13215"},        // not a word of the table
      {"NOSUCH", rpgparser::CalcSpec, "13215"},        // unknown operation code
      {"NOSUCH", rpgparser::FreeCalc, "13251"},        // unknown free-form word
      {"", rpgparser::FreeCalc, "13251"},
      {"EVALUATEXYZ", rpgparser::CalcSpec, "13215"},   // cut to 8 characters
      {"%SUBDT", rpgparser::FreeCalc, "14551"},         // a built-in function of the language table
      {"%BITAND", rpgparser::FreeCalc, "13251"},        // of a later language level: no token
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ed().commandLog.clear();
    // Called directly, without a page, so each case must send exactly one help command, unknown
    // and empty words included.
    rpgparser::showKeywordHelp(&v->ctx, c.word, c.layout);
    EXPECT_EQ(sent("MERROW"), std::vector<std::string>{std::string("MERROW { 3 ZOLRILSH.IDM ") + c.panel});
  }
}


TEST_F(RpgParserTestSession, ControlAndFileLinesAreEditedFieldByField) {
  const std::string h = rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}, {81, "dates"}});
  const std::string f = rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "F"}, {26, "80"}, {36, "DISK"}, {43, "X"}});
  View* v = open({h, f});
  // The keys tell fillPage() which fields to read; it fills in their texts before it types the new
  // ones. That is why the old DATEDIT(*YMD) is found here after the run.
  std::map<unsigned long, std::string> shown = {{rpid::controlSpec::kKeywordsField, ""},
                                                {rpid::controlSpec::kCommentsField, ""}};
  std::size_t keywordLimit = 0, commentLimit = 0;
  Answers answers(
      {[&](IFrameWindow& page) {
         // The limits equal the columns a field covers: keywords run from column 7 to 80, which is
         // 74 characters, and comments from 81 to 100, which is 20.
         keywordLimit = entry(page, rpid::controlSpec::kKeywordsField)->limit();
         commentLimit = entry(page, rpid::controlSpec::kCommentsField)->limit();
         fillPage(&shown, {{rpid::controlSpec::kKeywordsField, "DATEDIT(*DMY) DFTACTGRP(*NO)"}}, rpid::kOk)(page);
       },
       [](IFrameWindow& page) { press(page, rpid::kCancel); }});
  // After OK on the control line the walk goes on to the file line, whose page the second answer
  // cancels. The file line is thus still unchanged when it is prompted on its own below.
  run(v, "P", v->doc->textLine(1));
  EXPECT_EQ(shown[rpid::controlSpec::kKeywordsField], "DATEDIT(*YMD)");
  EXPECT_EQ(shown[rpid::controlSpec::kCommentsField], "dates");
  EXPECT_EQ(keywordLimit, 74u);
  EXPECT_EQ(commentLimit, 20u);
  // The comment was read but not typed over, so it must come back in column 81 although the longer
  // keywords were stored before it.
  EXPECT_EQ(trimmed(v->doc->textLine(1)->text), rpg({{6, "H"}, {7, "DATEDIT(*DMY) DFTACTGRP(*NO)"}, {81, "dates"}}));

  // The file line: right-aligned lengths keep their leading blanks, and a
  // column no field covers (43) is blank once stored.
  shown = {{rpid::fileSpec::kFileNameField, ""},  {rpid::fileSpec::kTypeField, ""},
           {rpid::fileSpec::kFormatField, ""},    {rpid::fileSpec::kRecLengthField, ""},
           {rpid::fileSpec::kKeyLengthField, ""}, {rpid::fileSpec::kDeviceField, ""}};
  bool next = true;
  // Each starts with the alignment that is not expected, so the checks fail if the page is never
  // answered.
  IEntryField::Alignment lengthAlign = IEntryField::left, nameAlign = IEntryField::right;
  Answers file({[&](IFrameWindow& page) {
    lengthAlign = entry(page, rpid::fileSpec::kRecLengthField)->alignment();
    nameAlign = entry(page, rpid::fileSpec::kFileNameField)->alignment();
    // The length is typed with a blank behind it. The store drops that blank and aligns the number
    // to the right, so "80" ends in column 27 again, just where it stood before.
    fillPage(&shown, {{rpid::fileSpec::kRecLengthField, "80 "}, {rpid::fileSpec::kKeywordsField, "KEYED"}}, rpid::kOk,
             &next, "filepage.png")(page);
  }});
  run(v, "P", v->doc->textLine(2));
  EXPECT_EQ(lengthAlign, IEntryField::right);
  EXPECT_EQ(nameAlign, IEntryField::left);
  EXPECT_EQ(file.shown, std::vector<unsigned long>{rpid::fileSpec::kPage});
  EXPECT_EQ(shown[rpid::fileSpec::kFileNameField], "CUSTMAST");
  EXPECT_EQ(shown[rpid::fileSpec::kTypeField], "I");
  EXPECT_EQ(shown[rpid::fileSpec::kFormatField], "F");
  // The record length covers columns 23 to 27. With 80 in columns 26 and 27 the field shows three
  // blanks before it, while an entirely blank field, like the key length below, shows no text at
  // all.
  EXPECT_EQ(shown[rpid::fileSpec::kRecLengthField], "   80");
  EXPECT_EQ(shown[rpid::fileSpec::kKeyLengthField], "");
  EXPECT_EQ(shown[rpid::fileSpec::kDeviceField], "DISK");
  EXPECT_FALSE(next);  // nothing follows
  EXPECT_EQ(trimmed(v->doc->textLine(2)->text),
            rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "F"}, {26, "80"}, {36, "DISK"}, {44, "KEYED"}}));
}

// One P command walks through three lines by way of Next. Each Next has to store its own line
// before the following one is prompted, and the middle line, on which nothing is typed, must come
// out as it went in.
TEST_F(RpgParserTestSession, NextGoesOnWithTheKeywordLinesOfAFileAndWritesEachBack) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  const std::string f = rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}, {44, "USROPN"}});
  const std::string k1 = rpg({{6, "F"}, {44, "RENAME(CUSTR:CUST)"}});
  const std::string k2 = rpg({{6, "F"}, {44, "INFDS(INF)"}});
  View* v = open({f, k1, k2});
  // The first two start as false and the last as true, each the opposite of the expected state of
  // the Next button.
  bool next1 = false, next2 = false, next3 = true;
  std::map<unsigned long, std::string> shown2 = {{rpid::fileKeywords::kKeywordsField, ""}};
  // A null first argument means that no field is to be read, and an empty list of entries that
  // nothing is typed. The pointer at the end receives whether Next was enabled.
  Answers answers({fillPage(nullptr, {{rpid::fileSpec::kKeywordsField, "USROPN INFSR(*PSSR)"}}, rpid::kNext, &next1),
                   fillPage(&shown2, {}, rpid::kNext, &next2),
                   fillPage(nullptr, {{rpid::fileKeywords::kKeywordsField, "INFDS(FEEDBACK)"}}, rpid::kOk, &next3)});
  run(v, "P", v->doc->textLine(1));
  EXPECT_EQ(answers.shown,
            (std::vector<unsigned long>{rpid::fileSpec::kPage, rpid::fileKeywords::kPage, rpid::fileKeywords::kPage}));
  EXPECT_TRUE(next1);
  EXPECT_TRUE(next2);
  EXPECT_FALSE(next3);
  EXPECT_EQ(shown2[rpid::fileKeywords::kKeywordsField], "RENAME(CUSTR:CUST)");
  EXPECT_EQ(memberOf(v), (std::vector<std::string>{
                             rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"},
                                  {44, "USROPN INFSR(*PSSR)"}}),
                             k1, rpg({{6, "F"}, {44, "INFDS(FEEDBACK)"}})}));
  EXPECT_EQ(answers.extra, 0);
  // The run is over: typing is checked again.
  type(v, 2, rpg({{6, "X"}, {7, "NOT RPG"}}));
  // Exactly one message, the one for the X in column 6; the prompted lines above must have left
  // none behind.
  EXPECT_EQ(ed().messages(v).size(), 1u);
}

// With P the button depends on the line below: it has to be a keyword line, and a file line with a
// name in column 7 does not count. With IP there is a line to go on with in any case, a new one.
TEST_F(RpgParserTestSession, NextIsOfferedOnlyWhenAKeywordLineFollows) {
  const std::string f = rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {36, "DISK"}});
  struct Case {
    const char* what;
    std::vector<std::string> member;
    const char* command;
    bool next;
  } cases[] = {
      {"keywords follow", {f, rpg({{6, "F"}, {44, "USROPN"}})}, "P", true},
      {"another file", {f, f}, "P", false},
      {"a comment", {f, "      * note"}, "P", false},
      {"nothing", {f}, "P", false},
      {"a new line to add", {f, f}, "IP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open(c.member);
    // Starts as the opposite of the expected value, so a page that never opens cannot pass. The
    // second answer in the next line cancels a further page, should one follow.
    bool next = !c.next;
    Answers answers({fillPage(nullptr, {}, rpid::kCancel, &next), [](IFrameWindow& p) { press(p, rpid::kCancel); }});
    run(v, c.command, v->doc->textLine(1));
    EXPECT_EQ(next, c.next);
    // Cancelling must leave the number of lines as it was. In the IP row this means that the line
    // opened for typing is removed again.
    EXPECT_EQ(memberOf(v).size(), c.member.size());
    ed().closeAll();
  }
}

// The control page has no continuation row: Next goes on only to another
// control line or a new one, as any other line would be prompted with its
// own row's continuation page, whose fields cover only part of it.
TEST_F(RpgParserTestSession, NextOnAControlLineGoesOnOnlyToAnotherControlLine) {
  const std::string h1 = rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}});
  const std::string h2 = rpg({{6, "H"}, {7, "DFTACTGRP(*NO)"}});
  const std::string f = rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {36, "DISK"}});
  struct Case {
    const char* what;
    std::vector<std::string> member;
    const char* command;
    bool next;
  } cases[] = {
      {"another control line", {h1, h2}, "P", true},
      {"a file line", {h1, f}, "P", false},
      {"a comment", {h1, "      * note"}, "P", false},
      {"nothing", {h1}, "P", false},
      {"a new line to add", {h1, f}, "IP", true},
  };
  // The same scheme as in the test before: the flag starts out wrong, the page is cancelled at
  // once, and only the state of Next is of interest.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open(c.member);
    bool next = !c.next;
    Answers answers({fillPage(nullptr, {}, rpid::kCancel, &next), [](IFrameWindow& p) { press(p, rpid::kCancel); }});
    run(v, c.command, v->doc->textLine(1));
    EXPECT_EQ(next, c.next);
    ed().closeAll();
  }

  // Next on the first line stores it and prompts the second on the same
  // page; after OK there the file line comes on its own page.
  View* v = open({h1, h2, f});
  std::map<unsigned long, std::string> shown = {{rpid::controlSpec::kKeywordsField, ""}};
  // The first page is left with Next and the second with OK. Both store their line, and both go on
  // to the line below, OK on the file page because the file line is no control line.
  Answers answers({fillPage(nullptr, {{rpid::controlSpec::kKeywordsField, "DATEDIT(*DMY)"}}, rpid::kNext),
                   fillPage(&shown, {{rpid::controlSpec::kKeywordsField, "DFTACTGRP(*NO) ACTGRP(*NEW)"}}, rpid::kOk),
                   [](IFrameWindow& p) { press(p, rpid::kCancel); }});
  run(v, "P", v->doc->textLine(1));
  EXPECT_EQ(answers.shown,
            (std::vector<unsigned long>{rpid::controlSpec::kPage, rpid::controlSpec::kPage, rpid::fileSpec::kPage}));
  // Shows that Next loaded the second line into the page afresh and did not carry over the DATEDIT
  // text just typed.
  EXPECT_EQ(shown[rpid::controlSpec::kKeywordsField], "DFTACTGRP(*NO)");
  EXPECT_EQ(memberOf(v), (std::vector<std::string>{rpg({{6, "H"}, {7, "DATEDIT(*DMY)"}}),
                                                   rpg({{6, "H"}, {7, "DFTACTGRP(*NO) ACTGRP(*NEW)"}}), f}));
  EXPECT_EQ(answers.extra, 0);
}

TEST_F(RpgParserTestSession, TheGuiFilePageHasTenFieldsAndBlanksTheColumnsItLacks) {
  const std::string f = rpg({{6, "F"}, {7, "SCREEN"}, {17, "CF"}, {19, "E"}, {20, "A"}, {21, "S"}, {22, "E"},
                             {28, "L"}, {29, "12345"}, {34, "K"}, {35, "I"}, {36, "WORKSTN"}});
  View* v = open({f}, "TOLQA400");
  bool hidden = false;
  Answers answers({[&](IFrameWindow& page) {
    // The two fields exist in the window and can be found by id, so hiding is what is tested; if
    // they were absent these calls would have nothing to work on.
    hidden = !page.windowWithId(rpid::fileSpec::kEndFileField)->isVisible() &&
             !page.windowWithId(rpid::fileSpec::kKeyLengthField)->isVisible();
    fillPage(nullptr, {{rpid::fileSpec::kFileNameField, "DISPLAY"}}, rpid::kOk)(page);
  }});
  run(v, "P", v->doc->textLine(1));
  EXPECT_EQ(answers.shown, std::vector<unsigned long>{rpid::fileSpec::kPage});
  EXPECT_TRUE(hidden);
  EXPECT_EQ(trimmed(v->doc->textLine(1)->text),
            rpg({{6, "F"}, {7, "DISPLAY"}, {17, "CF"}, {20, "A"}, {22, "E"}, {34, "K"}, {36, "WORKSTN"}}));
}

// The rows show how a page treats columns without a field: a definition loses its X in column 43
// and its keyword page blanks columns 7 to 43, while a procedure keeps the "zz" in column 30.
// Numbers move to the right edge of their field: a from position of 1 is stored in column 32, and
// decimals of 10 fill columns 41 and 42.
TEST_F(RpgParserTestSession, DefinitionAndProcedureLinesAreEditedOnTheirPages) {
  // Keywords without a name or type of their own continue the definition above them, which is what
  // enables Next in the first row.
  const std::string dk = rpg({{6, "D"}, {44, "INZ(0)"}});
  struct Case {
    const char* what;
    std::vector<std::string> member;  // the first line is prompted
    unsigned long page;
    std::map<unsigned long, std::string> shown;
    std::map<unsigned long, std::string> typed;
    bool next;
    std::string after;
    // The default lets the rows that use P leave the member out; the keyword row gives its layout
    // code behind the command instead.
    const char* command = "P";
  } cases[] = {
      {"definition: numbers right-aligned",
       {rpg({{6, "D"}, {7, "Total"}, {24, "S"}, {38, "11"}, {40, "P"}, {42, "2"}, {43, "X"}}), dk},
       rpid::definitionSpec::kPage,
       {{rpid::definitionSpec::kNameField, "Total"},
        {rpid::definitionSpec::kDefTypeField, "S"},
        {rpid::definitionSpec::kLengthField, "     11"},
        {rpid::definitionSpec::kDecimalsField, " 2"}},
       {{rpid::definitionSpec::kFromField, "1"}, {rpid::definitionSpec::kDecimalsField, "10"}},
       true,
       rpg({{6, "D"}, {7, "Total"}, {24, "S"}, {32, "1"}, {38, "11"}, {40, "P"}, {41, "10"}})},
      {"keywords only, asked for by its code: columns 7-43 blank after",
       {rpg({{6, "D"}, {20, "X"}, {44, "INZ(1)"}}), rpg({{6, "D"}, {7, "Other"}, {24, "S"}})},
       rpid::definitionKeywords::kPage,
       {{rpid::definitionKeywords::kKeywordsField, "INZ(1)"}},
       {{rpid::definitionKeywords::kCommentsField, "note"}},
       false,
       rpg({{6, "D"}, {44, "INZ(1)"}, {81, "note"}}),
       "PDK"},
      {"long name followed by its definition",
       {rpg({{6, "D"}, {7, "CustomerBalanceTotal..."}}), rpg({{6, "D"}, {24, "S"}, {33, "11P 2"}})},
       rpid::definitionLongName::kPage,
       {{rpid::definitionLongName::kNameField, "CustomerBalanceTotal..."}},
       {{rpid::definitionLongName::kNameField, "CustomerBalanceSum..."}},
       false,
       rpg({{6, "D"}, {7, "CustomerBalanceSum..."}})},
      {"procedure keeps the text between its fields",
       {rpg({{6, "P"}, {7, "GetPrice"}, {24, "B"}, {30, "zz"}, {44, "EXPORT"}})},
       rpid::procedureSpec::kPage,
       {{rpid::procedureSpec::kNameField, "GetPrice"},
        {rpid::procedureSpec::kBeginEndField, "B"},
        {rpid::procedureSpec::kKeywordsField, "EXPORT"}},
       {{rpid::procedureSpec::kNameField, "GetCost"}},
       false,
       rpg({{6, "P"}, {7, "GetCost"}, {24, "B"}, {30, "zz"}, {44, "EXPORT"}})},
      {"procedure long name continued",
       {rpg({{6, "P"}, {7, "CalculateTheTotal..."}}), rpg({{6, "P"}, {7, "OfAllOrders..."}}),
        rpg({{6, "P"}, {24, "B"}})},
       rpid::procedureLongName::kPage,
       {{rpid::procedureLongName::kNameField, "CalculateTheTotal..."}},
       {{rpid::procedureLongName::kCommentsField, "long"}},
       true,
       rpg({{6, "P"}, {7, "CalculateTheTotal..."}, {81, "long"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open(c.member);
    std::map<unsigned long, std::string> shown;
    // Naming the key is enough to create an empty entry, which asks fillPage() to read that field.
    // The map compared afterwards then has the same keys as the expected one.
    for (const auto& [id, text] : c.shown) shown[id];
    bool next = !c.next;
    Answers answers({fillPage(&shown, c.typed, rpid::kOk, &next), [](IFrameWindow& p) { press(p, rpid::kCancel); }});
    run(v, c.command, v->doc->textLine(1));
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(trimmed(v->doc->textLine(1)->text), c.after);
    ed().closeAll();
  }
}

// The position field covers five columns, 23 to 27, so 12 is shown as "   12" and a typed 5 is
// stored in column 27. The Z in column 50 belongs to no field of the record page and is blanked.
// In the GUI build the hidden level and matching fields have the same effect on L1 and M1.
TEST_F(RpgParserTestSession, InputLinesAreEditedOnTheirPagesInBothBuilds) {
  struct Case {
    const char* what;
    const char* docType;
    std::string line;
    unsigned long page;
    std::map<unsigned long, std::string> shown;
    std::map<unsigned long, std::string> typed;
    std::string after;
  } cases[] = {
      {"record: a position right-aligned, a stray column blanked",
       "RPGLE400",
       rpg({{6, "I"}, {7, "CUSTFILE"}, {17, "NS"}, {21, "01"}, {26, "12"}, {29, "C"}, {30, "A"}, {50, "Z"}}),
       rpid::inputRecord::kPage,
       {{rpid::inputRecord::kFileNameField, "CUSTFILE"},
        {rpid::inputRecord::kRecIndField, "01"},
        {rpid::inputRecord::kPos1Field, "   12"},
        {rpid::inputRecord::kChar1Field, "A"}},
       {{rpid::inputRecord::kPos1Field, "5"}},
       rpg({{6, "I"}, {7, "CUSTFILE"}, {17, "NS"}, {21, "01"}, {27, "5"}, {29, "C"}, {30, "A"}})},
      {"AND/OR keeps its leading blank",
       "RPGLE400",
       rpg({{6, "I"}, {17, "OR"}, {21, "02"}, {27, "1"}, {30, "B"}}),
       rpid::inputRecordAndOr::kPage,
       {{rpid::inputRecordAndOr::kAndOrField, " OR"}, {rpid::inputRecordAndOr::kRecIndField, "02"}},
       {{rpid::inputRecordAndOr::kChar1Field, "C"}},
       rpg({{6, "I"}, {17, "OR"}, {21, "02"}, {27, "1"}, {30, "C"}})},
      {"field: decimals fill their columns",
       "RPGLE400",
       rpg({{6, "I"}, {41, "1"}, {46, "9"}, {48, "0"}, {49, "AMOUNT"}, {63, "L1"}}),
       rpid::inputField::kPage,
       {{rpid::inputField::kFromField, "    1"},
        {rpid::inputField::kDecimalsField, " 0"},
        {rpid::inputField::kFieldField, "AMOUNT"},
        {rpid::inputField::kLevelField, "L1"}},
       {{rpid::inputField::kDecimalsField, "12"}},
       rpg({{6, "I"}, {41, "1"}, {46, "9"}, {47, "12"}, {49, "AMOUNT"}, {63, "L1"}})},
      {"field in the GUI build: no level or matching fields",
       "TOLQA400",
       rpg({{6, "I"}, {41, "1"}, {46, "9"}, {48, "0"}, {49, "AMOUNT"}, {63, "L1"}, {65, "M1"}}),
       rpid::inputField::kPage,
       {{rpid::inputField::kFromField, "    1"},
        {rpid::inputField::kFieldField, "AMOUNT"},
        {rpid::inputField::kLevelField, "<none>"}},
       {{rpid::inputField::kFieldField, "TOTAL"}},
       rpg({{6, "I"}, {41, "1"}, {46, "9"}, {48, "0"}, {49, "TOTAL"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open({c.line}, c.docType);
    std::map<unsigned long, std::string> shown;
    for (const auto& [id, text] : c.shown) shown[id];
    bool next = false;
    Answers answers({[&](IFrameWindow& page) {
      // An unused field of this build is not shown.
      for (auto& [id, text] : shown)
        if (IEntryField* f = entry(page, id); f && !f->isVisible()) text = "<none>";
      std::map<unsigned long, std::string> visible;
      for (const auto& [id, text] : shown)
        if (text != "<none>") visible[id];
      fillPage(&visible, c.typed, rpid::kOk, &next)(page);
      // Merges the texts read by fillPage() back, since it filled the inner map and the checks
      // look at the outer one.
      for (const auto& [id, text] : visible) shown[id] = text;
    }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(trimmed(v->doc->textLine(1)->text), c.after);
    ed().closeAll();
  }
}

// Spacing and skipping numbers are three columns wide and aligned to the right: a 1 in column 42
// is shown as "  1", and a typed 2 goes back into column 42. Text without a field, such as the
// "zz" in column 60, is blanked, as is the F in column 18 where the GUI build hides that field.
TEST_F(RpgParserTestSession, OutputLinesAreEditedOnTheirPagesAndFieldsGoOnWithTheirContinuation) {
  struct Case {
    const char* what;
    const char* docType;
    std::string line;
    unsigned long page;
    std::map<unsigned long, std::string> shown;
    std::map<unsigned long, std::string> typed;
    std::string after;
  } cases[] = {
      {"record: spacing right-aligned, columns 52-80 blank",
       "RPGLE400",
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {18, "F"}, {21, "1P"}, {42, "1"}, {48, "3"}, {60, "zz"}}),
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kFileNameField, "QPRINT"},
        {rpid::outputRecord::kIndicatorsField, "1P"},
        {rpid::outputRecord::kSpaceBField, "  1"},
        {rpid::outputRecord::kSkipBField, "  3"}},
       {{rpid::outputRecord::kSpaceBField, "2"}, {rpid::outputRecord::kIndicatorsField, "1P N99"}},
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {18, "F"}, {21, "1P N99"}, {42, "2"}, {48, "3"}})},
      {"record in the GUI build: no fetch overflow",
       "TOLQA400",
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {18, "F"}, {21, "1P"}, {42, "1"}}),
       rpid::outputRecord::kPage,
       {{rpid::outputRecord::kFileNameField, "QPRINT"}},
       {},
       rpg({{6, "O"}, {7, "QPRINT"}, {17, "H"}, {21, "1P"}, {42, "1"}})},
      {"add/delete record",
       "RPGLE400",
       rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}, {30, "NEWCUST"}}),
       rpid::outputRecordAddDel::kPage,
       {{rpid::outputRecordAddDel::kAddDelField, "ADD"}, {rpid::outputRecordAddDel::kExceptionNameField, "NEWCUST"}},
       {{rpid::outputRecordAddDel::kAddDelField, "DEL"}},
       rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "DEL"}, {30, "NEWCUST"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open({c.line}, c.docType);
    std::map<unsigned long, std::string> shown;
    for (const auto& [id, text] : c.shown) shown[id];
    std::string indicatorFont, labelFont;
    unsigned long indicatorLimit = 0;
    Answers answers({[&](IFrameWindow& page) {
      // The two record pages have separate ids for their indicators, so the right one must be
      // picked from the page the case expects.
      IEntryField* indicators =
          entry(page, c.page == rpid::outputRecordAddDel::kPage ? rpid::outputRecordAddDel::kIndicatorsField
                                                                : rpid::outputRecord::kIndicatorsField);
      // The label and the field must share a fixed-width font; only then do the positions named in
      // the label stand above the characters typed below it.
      indicatorFont = indicators->font().name().str();
      labelFont = page.windowWithId(rpid::kIndicatorLabel)->font().name().str();
      indicatorLimit = indicators->limit();
      fillPage(&shown, c.typed, rpid::kOk)(page);
    }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(answers.shown.front(), c.page);
    EXPECT_EQ(shown, c.shown);
    // The indicators cover columns 21 to 29, nine characters, enough for three conditions of three
    // columns each. The typed "1P N99" uses two of them.
    EXPECT_EQ(indicatorLimit, 9u);
    EXPECT_EQ(indicatorFont, "Monospace");
    EXPECT_EQ(labelFont, "Monospace");
    EXPECT_EQ(trimmed(v->doc->textLine(1)->text), c.after);
    ed().closeAll();
  }

  // A field whose edit word goes on: Next prompts the continuation line.
  const std::string field = rpg({{6, "O"}, {30, "AMOUNT"}, {50, "15"}, {53, "'  ,   .  '"}});
  // Has text in column 53 and neither a name nor an end position, which makes it the continuation
  // of the edit word above. The third line has a name of its own and is a new field.
  const std::string more = rpg({{6, "O"}, {53, "'-'"}});
  View* v = open({field, more, rpg({{6, "O"}, {30, "NAME"}, {50, "40"}})});
  bool nextOnField = false, nextOnMore = true;
  std::map<unsigned long, std::string> continued = {
      {rpid::outputFieldContinuation::kConstantEditWordContinuedField, ""}};
  Answers answers({fillPage(nullptr, {{rpid::outputField::kEndPosField, "20"}}, rpid::kNext, &nextOnField),
                   fillPage(&continued, {{rpid::outputFieldContinuation::kConstantEditWordContinuedField, "'CR'"}},
                            rpid::kOk, &nextOnMore),
                   [](IFrameWindow& p) { press(p, rpid::kCancel); }});  // the walk reaches the next field
  run(v, "P", v->doc->textLine(1));
  // Next leads to the continuation page. OK there ends that statement, and the walk prompts the
  // following field on the normal field page again.
  EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::outputField::kPage, rpid::outputFieldContinuation::kPage,
                                                       rpid::outputField::kPage}));
  EXPECT_TRUE(nextOnField);
  EXPECT_FALSE(nextOnMore);
  EXPECT_EQ(continued[rpid::outputFieldContinuation::kConstantEditWordContinuedField], "'-'");
  EXPECT_EQ(memberOf(v), (std::vector<std::string>{rpg({{6, "O"}, {30, "AMOUNT"}, {50, "20"}, {53, "'  ,   .  '"}}),
                                                   rpg({{6, "O"}, {53, "'CR'"}}),
                                                   rpg({{6, "O"}, {30, "NAME"}, {50, "40"}})}));
}

// Only the lines between /FREE and /END-FREE are prompted. The help depends on the focus: in the
// statement it is that of its first word, on a button that of the page.
TEST_F(RpgParserTestSession, FreeFormStatementsAreEditedWithTheHelpOfTheirOperation) {
  View* v = open({rpg({{7, "/FREE"}}), rpg({{8, "x = 1;"}}), rpg({{8, "chain key custmast;"}}), rpg({{7, "/END-FREE"}})});
  std::map<unsigned long, std::string> shown = {{rpid::freeCalc::kStatementField, ""}};
  bool next2 = false, next3 = true;
  std::vector<std::string> help2, help3;
  // Takes over the help commands logged so far and empties the log, so each page's requests are
  // judged by themselves.
  auto helpSent = [&](std::vector<std::string>& into) {
    into.clear();
    for (const std::string& c : ed().commandLog)
      if (c.rfind("MERROW", 0) == 0) into.push_back(c);
    ed().commandLog.clear();
  };
  ed().commandLog.clear();
  Answers answers({[&](IFrameWindow& page) {
                     activateModal();
                     entry(page, rpid::freeCalc::kStatementField)->setFocus();
                     // The help button is clicked with the mouse here because that leaves the
                     // focus in the statement. The first word, x, is no operation, so the panel is
                     // 13251, the one for an unknown free-form word.
                     clickWithMouse("Help");  // in the statement: its operation (none: an assignment)
                     page.windowWithId(rpid::kCancel)->setFocus();
                     QApplication::processEvents();
                     EXPECT_TRUE(page.windowWithId(rpid::kCancel)->hasFocus());
                     press(page, rpid::kHelp);  // on a button: the page's panel
                     helpSent(help2);
                     fillPage(&shown, {{rpid::freeCalc::kStatementField, "x = 2;"}}, rpid::kOk, &next2)(page);
                   },
                   [&](IFrameWindow& page) {
                     entry(page, rpid::freeCalc::kStatementField)->setFocus();
                     press(page, rpid::kHelp);
                     helpSent(help3);
                     // Read directly, as this page is cancelled without anything being typed. The
                     // line below is /END-FREE, so there is no statement to go on with.
                     next3 = page.windowWithId(rpid::kNext)->isEnabled();
                     press(page, rpid::kCancel);
                   }});
  run(v, "P", v->doc->textLine(2));
  EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::freeCalc::kPage, rpid::freeCalc::kPage}));
  EXPECT_EQ(shown[rpid::freeCalc::kStatementField], "x = 1;");
  EXPECT_TRUE(next2);   // another statement follows
  EXPECT_FALSE(next3);  // the block ends after it
  EXPECT_EQ(help2, (std::vector<std::string>{"MERROW { 3 ZOLRILSH.IDM 13251", "MERROW { 3 ZOLRILSH.IDM 11003"}));
  // The statement begins with chain in lower case; its operation is found all the same and has a
  // panel of its own.
  EXPECT_EQ(help3, std::vector<std::string>{"MERROW { 3 ZOLRILSH.IDM 14032"});
  EXPECT_EQ(trimmed(v->doc->textLine(2)->text), rpg({{8, "x = 2;"}}));
  EXPECT_EQ(trimmed(v->doc->textLine(3)->text), rpg({{8, "chain key custmast;"}}));
}

// The first table checks that the combination box gives back the code it was loaded with, extender
// and lower case included, and that each build offers its own list. The second half checks the
// help and the extended-factor-2 page.
TEST_F(RpgParserTestSession, CalculationsChooseTheirOperationCodeFromAListAndKeepItsColumns) {
  // The (H) behind ADD is the extender, which has to survive the box. The "zz" in column 78 lies
  // outside the fields of the page and is gone after OK even though nothing was typed.
  const std::string add = rpg({{6, "C"}, {12, "A"}, {26, "ADD(H)"}, {36, "B"}, {50, "C"}, {68, "5"}, {70, "2"}, {78, "zz"}});
  struct Case {
    const char* what;
    const char* docType;
    std::string line;
    const char* typedOpcode;  // null: the box is left as it is
    std::string after;
    unsigned long items;
    const char* firstItem;
  } cases[] = {
      {"unchanged: the extender stays, columns 77-80 blank", "RPGLE400", add, nullptr,
       rpg({{6, "C"}, {12, "A"}, {26, "ADD(H)"}, {36, "B"}, {50, "C"}, {68, "5"}, {70, "2"}}), 149, "ACQ"},
      {"lower case stored as the box shows it", "RPGLE400", rpg({{6, "C"}, {26, "seton"}, {71, "LR"}}), nullptr,
       rpg({{6, "C"}, {26, "seton"}, {71, "LR"}}), 149, "ACQ"},
      {"another code chosen", "RPGLE400", rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}), "SETOFF",
       rpg({{6, "C"}, {26, "SETOFF"}, {71, "LR"}}), 149, "ACQ"},
      {"the GUI build's list", "TOLQA400", rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}), "BEGACT",
       rpg({{6, "C"}, {26, "BEGACT"}, {71, "LR"}}), 147, "ACQ"},
      {"its part attribute codes", "TOLQA400", rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}), "SETATR",
       rpg({{6, "C"}, {26, "SETATR"}, {71, "LR"}}), 147, "ACQ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open({c.line}, c.docType);
    unsigned long items = 0;
    std::string first;
    Answers answers({[&](IFrameWindow& page) {
      auto* box = dynamic_cast<IComboBox*>(page.windowWithId(rpid::calcSpec::kOperationCombo));
      // A fatal assertion inside the answer leaves just the answer, before OK is pressed, and
      // keeps the null pointer from being used below.
      ASSERT_NE(box, nullptr);
      items = box->count();
      first = items ? box->itemText(0).str() : "";
      if (c.typedOpcode) box->setText(c.typedOpcode);
      // Compares the text, so the picture is saved for the one row that uses this line.
      if (c.line == add) {
        EXPECT_TRUE(saveWindowAsPng(page, IString((std::filesystem::path(TEST_OUTPUT_DIR) / "calcpage.png").string())));
      }
      press(page, rpid::kOk);
    }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(answers.shown, std::vector<unsigned long>{rpid::calcSpec::kPage});
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(first, c.firstItem);
    EXPECT_EQ(trimmed(v->doc->textLine(1)->text), c.after);
    ed().closeAll();
  }

  // Help: the operation code in the box, or the page's panel from a button;
  // the extended-factor-2 page offers its own list and tests Next.
  View* v = open({rpg({{6, "C"}, {26, "ADD"}, {36, "B"}, {50, "C"}}), rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1 +"}}),
                  rpg({{6, "C"}, {36, "2"}})});
  std::vector<std::string> help1, help2;
  unsigned long extendedItems = 0;
  bool next = false;
  auto helpOf = [&](IFrameWindow& page, std::vector<std::string>& into) {
    activateModal();
    ed().commandLog.clear();
    // The id of the calculation page's factor 1 serves for both pages, so the extended page must
    // have a field with the same id.
    entry(page, rpid::calcSpec::kFactor1Field)->setFocus();
    clickWithMouse("Help");  // the click leaves the focus in the field: the operation's help
    EXPECT_TRUE(page.windowWithId(rpid::calcSpec::kFactor1Field)->hasFocus());
    // Moves the focus to a button before help is asked for again: the second command must then
    // name the panel of the page instead of the operation's.
    page.windowWithId(rpid::kCancel)->setFocus();
    QApplication::processEvents();
    press(page, rpid::kHelp);
    for (const std::string& c : ed().commandLog)
      if (c.rfind("MERROW", 0) == 0) into.push_back(c);
  };
  Answers answers({[&](IFrameWindow& page) {
                     helpOf(page, help1);
                     press(page, rpid::kCancel);
                   },
                   [&](IFrameWindow& page) {
                     helpOf(page, help2);
                     extendedItems =
                         dynamic_cast<IComboBox*>(page.windowWithId(rpid::calcExtended::kOperationCombo))->count();
                     next = page.windowWithId(rpid::kNext)->isEnabled();
                     press(page, rpid::kCancel);
                   }});
  run(v, "P", v->doc->textLine(1));
  run(v, "P", v->doc->textLine(2));
  EXPECT_EQ(answers.shown, (std::vector<unsigned long>{rpid::calcSpec::kPage, rpid::calcExtended::kPage}));
  EXPECT_EQ(help1, (std::vector<std::string>{"MERROW { 3 ZOLRILSH.IDM 14002", "MERROW { 3 ZOLRILSH.IDM 11002"}));
  EXPECT_EQ(help2, (std::vector<std::string>{"MERROW { 3 ZOLRILSH.IDM 14070", "MERROW { 3 ZOLRILSH.IDM 11003"}));
  EXPECT_EQ(extendedItems, 11u);
  EXPECT_TRUE(next);
}

// OK on one line renumbers the whole member, including the line whose page is cancelled
// afterwards. Without settings the numbers are 010000 and 020000; a start of 10 and an increment
// of 5 give 001000 and 001500, the values times a hundred. The other build leaves the old 000700
// on both lines.
TEST_F(RpgParserTestSession, OkRenumbersTheSequenceNumbersBeforeTheCheckInTheIleBuildOnly) {
  struct Case {
    const char* docType;
    const char* start;  // GLOBAL.RESEQOPT_START and _INCR, "" when unset
    const char* increment;
    std::vector<std::string> prefixes;  // sequence numbers of the two lines afterwards
  } cases[] = {
      {"RPGLE400", "", "", {"010000", "020000"}},
      {"RPGLE400", "10", "5", {"001000", "001500"}},
      {"TOLQA400", "", "", {"000700", "000700"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.docType) + " " + c.start);
    ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
    ed().setVariable(nullptr, "GLOBAL.RESEQOPT_START", c.start);
    ed().setVariable(nullptr, "GLOBAL.RESEQOPT_INCR", c.increment);
    View* v = open({"      * one", "      * two"}, c.docType);
    // Sequence numbers are kept beside the text in the prefix of a line. The member is marked as
    // having them and both lines get the same number by hand, so any renumbering is visible.
    v->doc->prefixed = true;
    for (editor::Line* l : v->doc->textLines()) l->prefix = "000700000000";
    Answers answers({typeAndPress(rpid::commentLine::kCommentField, "* first", rpid::kOk),
                     [](IFrameWindow& p) { press(p, rpid::kCancel); }});
    run(v, "P", v->doc->textLine(1));
    EXPECT_EQ(trimmed(v->doc->textLine(1)->text), "      * first");
    std::vector<std::string> prefixes;
    // Only the first six characters are the sequence number; the rest of the prefix is left out of
    // the comparison.
    for (editor::Line* l : v->doc->textLines()) prefixes.push_back(l->prefix.substr(0, 6));
    EXPECT_EQ(prefixes, c.prefixes);
    ed().closeAll();
  }
  // Back to empty, which the table uses for unset, so the start and increment do not stay set
  // after this test.
  ed().setVariable(nullptr, "GLOBAL.RESEQOPT_START", "");
  ed().setVariable(nullptr, "GLOBAL.RESEQOPT_INCR", "");
}

TEST_F(RpgParserTestSession, MessagesOfAStatementBegunAboveThePromptedLineAreNotListed) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  const std::string definition = rpg({{6, "D"}, {7, "Total"}, {24, "S"}, {38, "11P 2"}});
  const std::string bad = rpg({{6, "D"}, {44, "NOSUCHKW(1)"}});
  // Typed, the keyword line is found wrong.
  View* typed = open({definition, rpg({{6, "D"}, {44, "INZ(0)"}})}, "RPGLE400", (dirs.path() / "T.RPGLE").string());
  type(typed, 2, bad);
  // Proves that the checker does object to this keyword. Otherwise the second half would also pass
  // for a line that is simply correct, and would show nothing about messages being left out.
  ASSERT_FALSE(ed().messages(typed).empty());
  // Prompted, the statement begins on the line above: OK closes the page.
  View* v = open({definition, rpg({{6, "D"}, {44, "INZ(0)"}})});
  // A single answer is given because a single window may open. A message list would be a second
  // one and would show up in the two checks that follow.
  Answers answers({typeAndPress(rpid::definitionKeywords::kKeywordsField, "NOSUCHKW(1)", rpid::kOk)});
  run(v, "P", v->doc->textLine(2));
  EXPECT_EQ(answers.shown, std::vector<unsigned long>{rpid::definitionKeywords::kPage});
  EXPECT_EQ(answers.extra, 0);
  // The wrong keyword is stored all the same: leaving the messages out of the list does not hold
  // back the text.
  EXPECT_EQ(trimmed(v->doc->textLine(2)->text), bad);
}
