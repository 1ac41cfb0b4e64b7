// The parser's windows, offscreen: the prompt window edits a line field by
// field, the ruler selection and the verify options dialog.
#include "dds/ddsparser/parserids.h"
#include "dds/ddsparser/promptwindow.h"
#include "dds/ddsparser/tests/parserfixture.h"
#include "dds/ddsparser/windows.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/ihelpwin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace ddsparser;
using editor::Line;
using editor::View;
using Lines = std::vector<std::string>;

namespace {

const Lines kScreen = {
    dds({{6, "A"}, {17, "R"}, {19, "MAIN"}}),
    dds({{6, "A"}, {19, "CUSNO"}, {30, "    5Y"}, {36, " 0"}, {38, "B"}, {39, "  3"}, {42, "  2"}}),
    dds({{6, "A"}, {7, "*"}, {9, "a comment"}}),
};

DocumentState* stateOf(View* v) { return static_cast<DocumentState*>(v->doc->pluginSlot); }

template <class T>
T* fieldOf(PromptWindow* w, unsigned long id) {
  return dynamic_cast<T*>(w->field(id));
}

}  // namespace

TEST_F(ParserTest, ThePromptWindowEditsALineFieldByField) {
  ed().setVariable(nullptr, "GLOBAL.DDS_AUTO_SYNTAX", "1");
  View* v = open(kScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(run(v, "P", v->doc->textLine(2)), 1);
  PromptWindow* w = stateOf(v)->prompter;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->statementMode());
  EXPECT_EQ(fieldOf<PromptTextField>(w, 1066)->text().str(), "CUSNO     ");
  EXPECT_EQ(fieldOf<PromptTextField>(w, 1072)->text().str(), "    5");
  EXPECT_EQ(fieldOf<PromptCharField>(w, 1075)->text().str(), "Y");
  EXPECT_EQ(fieldOf<PromptTextField>(w, 1085)->text().str(), "  3");
  EXPECT_EQ(sent("MARK"), (Lines{"MARK ELEMENT"}));
  const auto picture = std::filesystem::path(TEST_OUTPUT_DIR) / "promptwindow.png";
  EXPECT_TRUE(saveWindowAsPng(*w, IString(picture.string())));
  // The line and the ruler above it use one fixed font, so that columns align.
  EXPECT_TRUE(w->field(parsertext::kLine)->font().isFixed());
  EXPECT_EQ(w->field(parsertext::kLine)->font().name(), w->field(parsertext::kRuler)->font().name());
  EXPECT_EQ(w->field(parsertext::kLine)->font().pointSize(), w->field(parsertext::kRuler)->font().pointSize());

  // Typed values take their line form when the field reformats.
  struct Case {
    unsigned long field;
    const char* typed;
    int column;
    const char* inLine;
  };
  const Case cases[] = {
      {1081, "o", 38, "O"},          // usage, upper-cased
      {1078, "2", 36, " 2"},         // decimals, right-justified
      {1066, " custno", 19, "CUSTNO    "},
      {1056, "n1", 8, "N01"},        // a negated indicator
      {1058, "4", 11, " 04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    IWindow* f = w->field(c.field);
    f->setText(c.typed);
    if (auto* t = dynamic_cast<PromptTextField*>(f)) t->reformat(0);
    if (auto* ch = dynamic_cast<PromptCharField*>(f)) ch->reformat(0);
    EXPECT_EQ(w->lineFieldText().substr(c.column - 1, std::strlen(c.inLine)), c.inLine);
  }
  // A value the column check refuses shows its message text, without its
  // severity letter, in the window's message line in the error colours.
  IWindow* line = w->field(1094);
  ASSERT_NE(line, nullptr);
  const IColor plainText = line->foregroundColor(), plainBack = line->backgroundColor();
  const std::string shown = " The line number is greater than 27, the last line of the largest display.";
  fieldOf<PromptTextField>(w, 1085)->setText(" 28");
  fieldOf<PromptTextField>(w, 1085)->reformat(1);
  EXPECT_EQ(w->messageText(), shown);
  EXPECT_EQ(line->foregroundColor(), IColor(IColor::blue));
  EXPECT_EQ(line->backgroundColor(), IColor(IColor::white));
  // An empty message line takes the default colours again; entering the
  // field again shows its message again.
  w->setMessageText("");
  EXPECT_EQ(line->foregroundColor(), plainText);
  EXPECT_EQ(line->backgroundColor(), plainBack);
  w->field(1085)->sendEvent(IMessageId::setFocus, IEventData(1085, 0), 0);
  EXPECT_EQ(w->messageText(), shown);

  // OK writes the line, checks it and moves on to the next line.
  Line* second = v->doc->textLine(2);
  ASSERT_TRUE(w->okCommand());
  EXPECT_EQ(second->text.substr(0, 44), dds({{6, "A"}, {8, "N01"}, {11, " 04"}, {19, "CUSTNO"}, {30, "    5Y"}, {36, " 2"},
                                             {38, "O"}, {39, " 28"}, {42, "  2"}}));
  EXPECT_EQ(second->text.size(), 102u);
  ASSERT_FALSE(ed().messages(v).empty());
  EXPECT_EQ(ed().messages(v)[0].id, "DDS7830");
  EXPECT_EQ(w->element(), v->doc->textLine(3));
  EXPECT_FALSE(w->statementMode());  // the comment line

  // OK on the last line appends a line and prompts it; Cancel removes it.
  ASSERT_TRUE(w->okCommand());
  EXPECT_TRUE(w->insertMode());
  EXPECT_EQ(v->doc->textLines().size(), 4u);
  ASSERT_TRUE(w->cancelCommand());
  EXPECT_EQ(v->doc->textLines().size(), 3u);
}

// A checked field shows the check's colours while it is entered (an error
// in the error colours); left without an error, or entered again with its
// error mended, it takes its family's normal colours back.
class PromptFieldTest : public ParserTest {
protected:
  // The prompt window on the screen's field line, or null.
  PromptWindow* promptFieldLine() {
    View* v = open(kScreen);
    if (v->doc->plugin == nullptr || run(v, "P", v->doc->textLine(2)) != 1) return nullptr;
    return stateOf(v)->prompter;
  }
};

TEST_F(PromptFieldTest, ALeftFieldWithoutAnErrorTakesItsNormalColoursBack) {
  PromptWindow* w = promptFieldLine();
  ASSERT_NE(w, nullptr);
  const auto focus = [](IWindow* f, unsigned long message) {
    f->sendEvent(message, IEventData(static_cast<unsigned short>(f->id()), 0), 0);
  };
  const auto colours = [](IWindow* f) { return std::make_pair(f->foregroundColor(), f->backgroundColor()); };
  const auto errorColours = std::make_pair(IColor(IColor::blue), IColor(IColor::white));
  const auto highlight = std::make_pair(IColor(IColor::yellow), IColor(IColor::white));

  auto* line = fieldOf<PromptTextField>(w, 1085);
  const auto normalText = colours(line);
  focus(line, IMessageId::setFocus);
  EXPECT_EQ(colours(line), highlight);
  focus(line, IMessageId::killFocus);
  EXPECT_EQ(colours(line), normalText);
  // An error keeps its colours when the field is left and entered again.
  focus(line, IMessageId::setFocus);
  line->setText(" 28");
  focus(line, IMessageId::killFocus);
  EXPECT_EQ(colours(line), errorColours);
  focus(line, IMessageId::setFocus);
  EXPECT_EQ(colours(line), errorColours);
  line->setText("  3");
  focus(line, IMessageId::killFocus);
  EXPECT_EQ(colours(line), normalText);

  // So does a character field, its value typed in lower case.
  auto* usage = fieldOf<PromptCharField>(w, 1081);
  const auto normalChar = colours(usage);
  focus(usage, IMessageId::setFocus);
  EXPECT_EQ(colours(usage), normalChar);
  usage->setText("Q");
  focus(usage, IMessageId::killFocus);
  EXPECT_EQ(colours(usage), errorColours);
  EXPECT_NE(w->messageText(), "");
  focus(usage, IMessageId::setFocus);
  usage->setText("b");
  EXPECT_EQ(w->messageText(), "");
  focus(usage, IMessageId::killFocus);
  EXPECT_EQ(colours(usage), normalChar);
  ASSERT_TRUE(w->cancelCommand());
}

TEST_F(ParserTest, TypingAStarIntoTheConditionSwitchesToCommentMode) {
  View* v = open(kScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  run(v, "P", v->doc->textLine(2));
  PromptWindow* w = stateOf(v)->prompter;
  ASSERT_NE(w, nullptr);
  auto* condition = fieldOf<PromptCharField>(w, 1053);
  condition->setText("*");
  w->storeFieldInLine(condition);
  EXPECT_FALSE(w->statementMode());
  EXPECT_EQ(fieldOf<PromptCharField>(w, 1075)->text().str(), " ");
  EXPECT_FALSE(w->field(1066)->isEnabled());
  // The field's texts go with it; the condition's stay.
  EXPECT_FALSE(w->field(parsertext::kName)->isEnabled());
  EXPECT_TRUE(w->field(parsertext::kAndOrHeading)->isEnabled());
  condition->setText(" ");
  w->storeFieldInLine(condition);
  EXPECT_TRUE(w->statementMode());
  EXPECT_TRUE(w->field(parsertext::kName)->isEnabled());
  EXPECT_EQ(fieldOf<PromptCharField>(w, 1075)->text().str(), "Y");
  // "I" then Cancel leaves the document as it was.
  ASSERT_TRUE(w->cancelCommand());
  EXPECT_EQ(run(v, "I", v->doc->textLine(1)), 1);
  EXPECT_EQ(v->doc->textLines().size(), 4u);
  ASSERT_TRUE(w->cancelCommand());
  EXPECT_EQ(v->doc->textLines().size(), 3u);
  EXPECT_EQ(v->doc->textLine(2)->text, kScreen[1]);
}

TEST_F(ParserTest, TheRulerDialogShowsTheChosenRuler) {
  View* v = open(kScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  int selectedFirst = -1;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* dialog = dynamic_cast<RulerDialog*>(&frame);
    ASSERT_NE(dialog, nullptr);
    selectedFirst = dialog->control<IRadioButton>(parserid::rulerDialog::kFieldsFileType)->isSelected();
    dialog->control<IRadioButton>(parserid::rulerDialog::kRecordHelpKeyJoinSelect)->select();
    dialog->control<IPushButton>(parserid::rulerDialog::kOKButton)->click();
  });
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "O"), 1);
  EXPECT_EQ(selectedFirst, 1);  // the field ruler was shown
  const auto rulers = sent("SET RULERTEXT");
  ASSERT_EQ(rulers.size(), 1u);
  EXPECT_NE(rulers[0].find("T.Name++++++.."), std::string::npos) << rulers[0];
  EXPECT_EQ(stateOf(v)->ruler->shownKind, 5);

  // Cancel shows nothing; the same dialog is used again.
  RulerDialog* first = stateOf(v)->ruler->dialog;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* dialog = dynamic_cast<RulerDialog*>(&frame);
    EXPECT_TRUE(dialog->control<IRadioButton>(parserid::rulerDialog::kRecordHelpKeyJoinSelect)->isSelected());
    dialog->control<IPushButton>(parserid::kCancelButton)->click();
  });
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "O"), 0);
  EXPECT_TRUE(sent("SET RULERTEXT").empty());
  EXPECT_EQ(stateOf(v)->ruler->dialog, first);
}

TEST_F(ParserTest, TheVerifyOptionsDialogKeepsAndSubmitsTheOptions) {
  View* v = open(kScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  bool enabledOff = true, enabledOn = false;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* d = dynamic_cast<VerifyOptionsDialog*>(&frame);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->control<ICheckBox>(parserid::kSaveTheseOptions)->isSelected());
    enabledOff = d->control<ISpinButton>(parserid::kLineWidthSpin)->isEnabled();  // listing is off by default
    d->control<ICheckBox>(parserid::kWriteListing)->click();
    enabledOn = d->control<ISpinButton>(parserid::kLineWidthSpin)->isEnabled();
    d->control<ISpinButton>(parserid::kLineWidthSpin)->spinTo(100);
    d->control<IEntryField>(parserid::kDirectoryField)->setText(IString((dirs.path() / "tmp").string() + " // "));
    d->control<ICheckBox>(parserid::kSaveTheseOptions)->select();
    const auto picture = std::filesystem::path(TEST_OUTPUT_DIR) / "verifyoptions.png";
    EXPECT_TRUE(saveWindowAsPng(frame, IString(picture.string())));
    d->control<IPushButton>(parserid::kVerifyButton)->click();
  });
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "W"), 1);
  EXPECT_FALSE(enabledOff);
  EXPECT_TRUE(enabledOn);
  const VerifySettings& s = *stateOf(v)->verifySettings;
  EXPECT_EQ(s.listing, 1);
  EXPECT_EQ(s.lineWidth, 100);
  EXPECT_EQ(std::string(s.directory), tmp().string() + "/");
  EXPECT_EQ(sent("SUBMIT"), (Lines{"SUBMIT READ STOP \"Verifying...\" ZOLSLX X"}));
  VerifySettings stored{};
  ASSERT_EQ(loadVerifySettings(&stored), 1);
  EXPECT_EQ(stored.lineWidth, 100);

  // Defaults then Cancel leaves the options as they were.
  setModalAnswer([&](IFrameWindow& frame) {
    auto* d = dynamic_cast<VerifyOptionsDialog*>(&frame);
    d->control<IPushButton>(parserid::kDefaultsButton)->click();
    EXPECT_EQ(d->control<ISpinButton>(parserid::kLineWidthSpin)->value(), 80);
    d->control<IPushButton>(parserid::kCancelButton)->click();
  });
  EXPECT_EQ(run(v, "W"), 0);
  EXPECT_EQ(stateOf(v)->verifySettings->lineWidth, 100);
}

namespace {

// The line edit showing that text (the class library keeps its widgets to
// itself; a test that types through Qt finds them by what they show).
QLineEdit* lineEditShowing(const QString& text) {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text() == text) return e;
  return nullptr;
}

void typeKey(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

}  // namespace

TEST_F(ParserTest, LineFeedSwitchesAFieldFamilyToOverwriteAndFocusEndsIt) {
  View* v = open(kScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  ASSERT_EQ(run(v, "P", v->doc->textLine(2)), 1);
  PromptWindow* w = stateOf(v)->prompter;
  ASSERT_NE(w, nullptr);
  IWindow* mark = w->field(1092);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->text().str(), " ");
  QLineEdit* name = lineEditShowing("CUSNO     ");
  ASSERT_NE(name, nullptr);

  // A full field in insert mode takes no more characters.
  name->setCursorPosition(0);
  typeKey(name, Qt::Key_X, "X");
  EXPECT_EQ(name->text().toStdString(), "CUSNO     ");

  // Ctrl+Enter (line feed) turns overwrite on: the mark shows it and a typed
  // character replaces the one at the cursor.
  typeKey(name, Qt::Key_Return, "\r", Qt::ControlModifier);
  EXPECT_EQ(mark->text().str(), "^");
  EXPECT_TRUE(overwriteSwitch(true));
  name->setCursorPosition(0);
  typeKey(name, Qt::Key_X, "X");
  EXPECT_EQ(name->text().toStdString(), "XUSNO     ");
  // At the field's end the last character is replaced, nothing is added.
  name->setCursorPosition(10);
  typeKey(name, Qt::Key_Z, "Z");
  EXPECT_EQ(name->text().toStdString(), "XUSNO    Z");
  typeKey(name, Qt::Key_Return, "\r", Qt::ControlModifier);
  EXPECT_EQ(mark->text().str(), " ");
  EXPECT_FALSE(overwriteSwitch(true));

  // A character field switches its own family and leaves the mark alone.
  IWindow* usage = w->field(1081);
  usage->sendEvent(IMessageId::character, 10, 0);
  EXPECT_TRUE(overwriteSwitch(false));
  EXPECT_FALSE(overwriteSwitch(true));
  EXPECT_EQ(mark->text().str(), " ");

  // Entering another field ends overwrite for both families.
  w->field(parsertext::kLine)->sendEvent(IMessageId::character, 10, 0);
  EXPECT_EQ(mark->text().str(), "^");
  w->field(1072)->sendEvent(IMessageId::setFocus, IEventData(1072, 0), 0);
  EXPECT_EQ(mark->text().str(), " ");
  EXPECT_FALSE(overwriteSwitch(true));
  EXPECT_FALSE(overwriteSwitch(false));
}

TEST_F(ParserTest, TheHelpOfEachParserWindowShowsItsPanel) {
  View* v = open(kScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  struct Case {
    const char* command;
    unsigned long window;
  };
  const Case cases[] = {{"O", parserid::rulerDialog::kPage}, {"W", parserid::verifyOptions::kPage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    unsigned long panelOfFrame = 0, shown = 0;
    std::string text;
    setModalAnswer([&](IFrameWindow& frame) {
      IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(&frame);
      ASSERT_NE(help, nullptr);
      panelOfFrame = help->helpPanelFor(frame);
      dynamic_cast<IPushButton*>(frame.windowWithId(parserid::kHelpButton))->click();
      shown = help->shownPanel();
      if (shown) text = help->panelText(shown).str();
      dynamic_cast<IPushButton*>(frame.windowWithId(parserid::kCancelButton))->click();
    });
    EXPECT_EQ(run(v, c.command), 0);
    EXPECT_EQ(panelOfFrame, c.window);
    EXPECT_NE(shown, 0u);  // the frame's panel or the focused control's
    EXPECT_NE(text.find("<h1>"), std::string::npos);
  }

  // The prompt window is not modal: its help button shows its panel.
  ASSERT_EQ(run(v, "P", v->doc->textLine(2)), 1);
  PromptWindow* w = stateOf(v)->prompter;
  IHTMLHelpWindow* help = w->helpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->helpPanelFor(*w), 1033u);
  EXPECT_NE(help->panelText(parsertext::kPromptDisplayFile).str().find("overwrite"), std::string::npos);
  dynamic_cast<IPushButton*>(w->field(parserid::kHelpButton))->click();
  EXPECT_NE(help->shownPanel(), 0u);
}
