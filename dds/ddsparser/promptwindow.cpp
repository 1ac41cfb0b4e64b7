/*
 * Shows one source line of an open document as a whole-line field plus one field per column range,
 * and writes the edited line back on OK. Edits travel both ways: a changed column field is stored
 * in the whole-line field, and a changed whole line is spread over the column fields. The flag
 * loading_ marks the program's own updates so that the handlers do not answer them with another
 * round. The window is constructed first, then buildGroups creates the controls, and showForLine
 * may follow as often as lines are prompted. promptLine keeps the finished window in the document
 * state and uses it again.
 */
#include "dds/ddsparser/promptwindow.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/toolbase.h"
#include "dds/ddsparser/parserids.h"
#include "dds/ddsparser/windows.h"
#include "forms/formshell/formshell.h"
#include "platform/classlib/gui/igraphics.h"

namespace ddsparser {

namespace {

// buildGroups creates the buttons with the ids kPromptOk, kPromptOk + 1 and kPromptOk + 2 and
// compares them with kPromptHelp, so the ids have to stay consecutive.
constexpr unsigned long kPromptOk = parserid::rulerDialog::kOKButton, kPromptCancel = parserid::kCancelButton,
                        kPromptHelp = parserid::kHelpButton;
constexpr unsigned long kMainGrid = 1035, kButtonSet = 1037, kRowGrid[3] = {1038, 1039, 1040};
constexpr unsigned long kRulerField = parsertext::kRuler, kLineField = parsertext::kLine, kMark = 1092,
                        kColumnText = 1093;
constexpr unsigned long kCondition = 1053, kChooseIndicators = parsertext::kIndicators,
                        kChooseSize = parsertext::kDisplaySize, kSizeField = parsertext::kSizeCondition;
constexpr unsigned long kIndicators[3] = {1056, 1058, 1060};
constexpr unsigned long kMessageLine = 1094;
// Text is read and written at 102 characters, while the column fields end at column 80: the last
// entry of kSpecs starts at 45 and is 36 wide, 45 + 36 - 1 = 80.
constexpr int kShownWidth = 102;
constexpr int kLineWidth = 80;
constexpr unsigned long kErrorText = 2, kErrorBack = 0, kHighlightText = 7, kHighlightBack = 0;

// Gives checkLength the two-argument shape the table needs, with a blank as its third argument.
unsigned long lengthCheck(const std::string& v, int type) { return checkLength(v, type, ' '); }
unsigned long noCheck(const std::string&, int) { return 0; }

// Each row holds the id, the first column counted from 1, the width, the form and the check. The
// size condition takes columns 8 to 16, the same ones as the three indicators (8-10, 11-13,
// 14-16), so the two kinds of field must not be enabled together.
const FieldSpec kSpecs[] = {
    {1053, 7, 1, FieldForm::Character, checkConditionCode},
    {1056, 8, 3, FieldForm::Indicator, checkIndicator},
    {1058, 11, 3, FieldForm::Indicator, checkIndicator},
    {1060, 14, 3, FieldForm::Indicator, checkIndicator},
    {parsertext::kSizeCondition, 8, 9, FieldForm::ConditionName, checkConditionName},
    {1063, 17, 1, FieldForm::Character, checkNameType},
    {1066, 19, 10, FieldForm::Name, checkNameByType},
    {1069, 29, 1, FieldForm::Character, checkReference},
    {1072, 30, 5, FieldForm::Length, lengthCheck},
    {1075, 35, 1, FieldForm::Character, checkDataType},
    {1078, 36, 2, FieldForm::Number, checkNumber},
    {1081, 38, 1, FieldForm::Character, checkUsage},
    {1085, 39, 3, FieldForm::Number, checkLineNumber},
    {1086, 42, 3, FieldForm::Number, checkPosition},
    {1089, 45, 36, FieldForm::Functions, noCheck},
};

const FieldSpec& specOf(unsigned long id) {
  for (const FieldSpec& s : kSpecs)
    if (s.id == id) return s;
  // An id without a row gets the first entry, the condition field in column 7. A new field
  // therefore needs its row here, or it would silently edit column 7.
  return kSpecs[0];
}

const char* vocabularyOf(unsigned long id, int type) {
  switch (id) {
    case 1053: return conditionCodes(type);
    case 1063: return nameTypes(type);
    case 1075: return dataTypes(type);
    case 1081: return usageCodes(type);
    // Null means that the field has no fixed list of characters; the field's constructor then
    // leaves its list empty.
    default: return nullptr;
  }
}

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // plain char can give for characters above 127.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string withoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::string rightJustified(const std::string& s, int width) {
  // Text that is too long loses its right end and keeps its first width characters. Shorter text
  // is filled on the left: "12" at width 5 becomes three blanks and "12".
  if (static_cast<int>(s.size()) >= width) return s.substr(0, width);
  return std::string(width - s.size(), ' ') + s;
}

// The text of a field in the form it takes in the line.
std::string formOf(FieldForm form, const std::string& text, int width) {
  switch (form) {
    case FieldForm::Character: return upper(text);
    // Blanks inside a name go too, so "ab c" at width 10 becomes "ABC" followed by seven blanks.
    case FieldForm::Name: return paddedText(upper(withoutBlanks(text)), width);
    case FieldForm::Number:
    case FieldForm::Length: return rightJustified(withoutBlanks(text), width);
    // An indicator is an optional letter and a two-digit number, right-justified. At width 3, "n5"
    // is split into "N" and "5", the digit becomes "05" and the result is "N05"; "5" alone gives a
    // blank and "05". Empty input gives three blanks, which clears the columns.
    case FieldForm::Indicator: {
      std::string s = upper(withoutBlanks(text));
      if (s.empty()) return std::string(width, ' ');
      std::string letter;
      if (std::isalpha(static_cast<unsigned char>(s[0]))) {
        letter = s.substr(0, 1);
        s.erase(0, 1);
      }
      if (s.size() == 1) s = "0" + s;
      return rightJustified(letter + s, width);
    }
    case FieldForm::ConditionName: {
      std::string s = upper(withoutBlanks(text));
      // The blank in front moves the star from column 8 to column 9, where loadFieldsFromLine
      // looks for it to recognise a size condition. A text that already fills nine characters is
      // left alone, as the blank would make it ten.
      if (!s.empty() && s[0] == '*' && s.size() < 9) s = " " + s;
      return paddedText(s, width);
    }
    case FieldForm::Functions: return text;
    case FieldForm::WholeLine: return paddedText(text, kLineWidth);
  }
  return text;
}

// Nine units per character and 18 for the border area: a field of width 10 is 108 wide.
ISize fieldSize(int width) { return ISize(width * 9 + 18, 28); }

// The overwrite switch of each field family (character fields, text fields):
// on, the character at the cursor is selected so that typing replaces it.
bool charFieldsOverwrite = false;
// Both switches belong to the process, not to a window, so prompt windows of different documents
// share them.
bool textFieldsOverwrite = false;

constexpr unsigned long kLineFeed = 10;

}  // namespace

bool overwriteSwitch(bool textFields) { return textFields ? textFieldsOverwrite : charFieldsOverwrite; }

// ---------------------------------------------------------------------------
// Fields

namespace {

// The normal colours of a family (character fields, text fields): the
// last field built gives them.
struct FamilyColours {
  IColor text{IColor::black}, back{IColor::white};
};

template <class Control>
FamilyColours& normalColours() {
  // A static inside a template exists once per control class. Combo boxes and entry fields thus
  // have separate colours, and fields of the same class share one record.
  static FamilyColours colours;
  return colours;
}

}  // namespace

template <class Control>
PromptField<Control>::PromptField(PromptWindow* window, const FieldSpec& spec, IWindow* parent)
    : Control(spec.id, parent, window), spec_(spec) {
  state_.window = window;
  normalColours<Control>() = {this->foregroundColor(), this->backgroundColor()};
}

template <class Control>
void PromptField<Control>::showNormalColours() {
  const FamilyColours& c = normalColours<Control>();
  this->setForegroundColor(c.text);
  this->setBackgroundColor(c.back);
}

template <class Control>
void PromptField<Control>::setNormalColours(const IColor& text, const IColor& back) {
  normalColours<Control>() = {text, back};
}

template <class Control>
std::string PromptField<Control>::lineText(const std::string& text) const {
  return formOf(spec_.form, text, spec_.width);
}

template <class Control>
unsigned long PromptField<Control>::check(const std::string& text) const {
  // The ruler and the whole-line field are built with a null check and count as valid.
  if (!spec_.check) return 0;
  // The length is checked as typed; every other value padded to its columns.
  return spec_.check(spec_.form == FieldForm::Length ? text : paddedText(text, spec_.width), state_.sourceType);
}

template <class Control>
void PromptField<Control>::keepCheck(unsigned long message, const std::string& text, int what) {
  // The message and the error flag must be set before showError, because showFieldError reads them
  // to choose text and colours. The checked text is kept as typed; the focus handler compares it
  // later to see whether a character field has changed.
  state_.lastMessage = message;
  state_.error = message != 0;
  state_.checkedText = text;
  showError(what);
}

template <class Control>
void PromptField<Control>::validate(int what) {
  // Checks what the control holds now. With 1 in what, the message is shown again even if it is
  // the one shown last.
  const std::string text = this->text().str();
  keepCheck(check(text), text, what);
}

template <class Control>
void PromptField<Control>::validateTyped() {
  const std::string text = this->text().str();
  // Checks the form the value would take in the line but leaves the control alone, so the user is
  // not disturbed while typing. A "5" typed in an indicator field is checked as a blank and "05",
  // while "5" is remembered as the checked text.
  keepCheck(check(lineText(text)), text, 0);
}

template <class Control>
void PromptField<Control>::showError(int what) {
  state_.window->showFieldError(state_, this, what);
}

template <class Control>
void PromptField<Control>::reformat(int what) {
  const std::string line = lineText(this->text().str());
  // The text is replaced only if its line form passes the check and differs from what is there. A
  // wrong value stays as typed for the user to correct, and validate then reports on whatever the
  // control holds.
  if (check(line) == 0 && line != this->text().str()) this->setText(IString(line));
  validate(what);
}

// The member functions are defined in this source file, so these two instantiations are what other
// sources link against. A field on another control class needs its own line here.
template class PromptField<IComboBox>;
template class PromptField<IEntryField>;

PromptCharField::PromptCharField(PromptWindow* window, const FieldSpec& spec, IWindow* parent, const char* vocabulary)
    : PromptField<IComboBox>(window, spec, parent) {
  // A new field types in insert mode; the family follows the newest field.
  charFieldsOverwrite = false;
  setLimit(1);
  setMinimumSize(ISize(64, 28));
  // Each character of the vocabulary becomes one list entry: "XY" gives the entries X and Y.
  if (vocabulary)
    for (const char* c = vocabulary; *c; ++c) addAsLast(IString(std::string(1, *c)));
}

void CheckedCharField::setVocabulary(const char* vocabulary) {
  removeAll();
  // A null vocabulary is allowed and leaves the list empty, since the old entries are removed
  // first.
  for (const char* c = vocabulary; c && *c; ++c) addAsLast(IString(std::string(1, *c)));
}

PromptTextField::PromptTextField(PromptWindow* window, const FieldSpec& spec, IWindow* parent)
    : PromptField<IEntryField>(window, spec, parent) {
  textFieldsOverwrite = false;
  // A whole-line field accepts 102 characters but is sized for 80, so longer text scrolls inside
  // it.
  setLimit(static_cast<unsigned long>(spec.form == FieldForm::WholeLine ? kShownWidth : spec.width));
  setMinimumSize(fieldSize(spec.form == FieldForm::WholeLine ? kLineWidth : spec.width));
}

// ---------------------------------------------------------------------------
// Window

struct PromptWindow::Handlers {
  explicit Handlers(PromptWindow& w) : commands(w), edits(w), selections(w), focus(w), keys(w) {}
  struct Commands : ICommandHandler {
    explicit Commands(PromptWindow& w) : window(w) {}
    bool command(ICommandEvent& event) override {
      if (event.commandId() == kPromptOk) return window.okCommand();
      if (event.commandId() == kPromptCancel) return window.cancelCommand();
      return event.commandId() == kPromptHelp;
    }
    bool systemCommand(ICommandEvent& event) override {
      // Closing by the system menu takes the same path as Cancel, which hides the window.
      // Returning true keeps the default close from running, so the pointer in the document state
      // stays valid. Other system commands go on to their default handling.
      return event.commandId() == IMessageId::close && window.cancelCommand();
    }
    PromptWindow& window;
  } commands;
  struct Edits : IEditHandler {
    explicit Edits(PromptWindow& w) : window(w) {}
    bool edit(IControlEvent& event) override {
      IWindow* control = window.windowWithId(event.controlId());
      // While loading_ is set the change comes from the window's own setText. Handling it would
      // store a field in the line in the middle of loading the fields from that line.
      if (!control || window.loading_) return false;
      if (event.controlId() == kLineField) {
        window.lineFieldChanged();
      } else {
        // The value goes into the line before it is checked, so the whole-line field mirrors the
        // typing even when the value is wrong. The check affects colours and the message, not what
        // is stored.
        window.storeFieldInLine(control);
        if (auto* t = dynamic_cast<PromptTextField*>(control)) t->validateTyped();
        if (auto* c = dynamic_cast<PromptCharField*>(control)) c->validateTyped();
      }
      return false;
    }
    PromptWindow& window;
  } edits;
  struct Selections : ISelectHandler {
    explicit Selections(PromptWindow& w) : window(w) {}
    bool selected(IControlEvent& event) override {
      if (window.loading_) return false;
      const unsigned long id = event.controlId();
      if (id == kChooseIndicators || id == kChooseSize) {
        const bool size = id == kChooseSize;
        // Indicators and size condition edit the same columns, so choosing one side disables the
        // other. The line itself is not changed by the choice.
        for (unsigned long f : kIndicators)
          if (IWindow* w = window.windowWithId(f)) w->enable(!size);
        if (IWindow* w = window.windowWithId(kSizeField)) w->enable(size);
        return true;
      }
      // Covers a character picked from the list. The cast of a null pointer gives null, so an id
      // without a window is passed over.
      if (IWindow* control = window.windowWithId(id); dynamic_cast<PromptCharField*>(control))
        window.storeFieldInLine(control);
      return false;
    }
    PromptWindow& window;
  } selections;
  struct Focus : IFocusHandler {
    explicit Focus(PromptWindow& w) : window(w) {}
    bool gotFocus(IControlEvent& event) override {
      // Entering a field leaves overwrite for both families.
      charFieldsOverwrite = false;
      textFieldsOverwrite = false;
      window.setOverwriteMark(false);
      // A checked text field shows its own message again when it is entered;
      // a checked character field is checked again when it shows another
      // text than it was checked with. Without an error either takes its
      // family's normal colours.
      if (window.loading_) return false;
      IWindow* control = window.windowWithId(event.controlId());
      if (auto* t = dynamic_cast<PromptTextField*>(control); t && t->state().checkEnabled) {
        if (!t->state().error) t->showNormalColours();
        t->validate(1);
      }
      if (auto* c = dynamic_cast<PromptCharField*>(control);
          c && c->state().checkEnabled && c->text().str() != c->state().checkedText) {
        c->validate(1);
        if (!c->state().error) c->showNormalColours();
      }
      return false;
    }
    // A checked field left without an error drops the colours of its check.
    bool lostFocus(IControlEvent& event) override {
      // The whole-line field has no form or check of its own, so leaving it does nothing.
      if (window.loading_ || event.controlId() == kLineField) return false;
      IWindow* control = window.windowWithId(event.controlId());
      if (auto* t = dynamic_cast<PromptTextField*>(control)) {
        // Leaving the field is the moment its text takes the line form, for example
        // right-justified numbers. During typing this would move the text under the cursor.
        t->reformat(0);
        if (t->state().checkEnabled && !t->state().error) t->showNormalColours();
      }
      if (auto* c = dynamic_cast<PromptCharField*>(control); c && c->state().checkEnabled) {
        c->reformat(0);
        if (!c->state().error) c->showNormalColours();
      }
      return false;
    }
    PromptWindow& window;
  } focus;
  // Line-feed flips the family's overwrite switch (a text field shows it in
  // the window's mark); while it is on, the character at the cursor is
  // selected before a character is typed, so that the character replaces it.
  // Ctrl+Enter is the line-feed key; its character does not reach the
  // handlers here, so the key itself counts.
  struct Keys : IKeyboardHandler {
    explicit Keys(PromptWindow& w) : window(w) {}
    bool virtualKeyPress(IKeyboardEvent& event) override {
      if (event.virtualKey() != IKeyboardEvent::newLine || !event.isCtrlDown()) return false;
      return lineFeed(event.window());
    }
    bool characterKeyPress(IKeyboardEvent& event) override {
      if (event.character() == kLineFeed) return lineFeed(event.window());
      auto* text = dynamic_cast<PromptTextField*>(event.window());
      // Two conditions have to hold: the field itself permits overwriting, and the shared switch
      // is on.
      if (text && text->state().overwrite && textFieldsOverwrite) {
        const unsigned long limit = text->limit();
        unsigned long at = text->cursorPosition();
        // With a limit of 3 and the cursor behind the third character, at becomes 2. The last
        // character is selected and replaced, where a full field would otherwise refuse the key.
        if (limit && at >= limit) at = limit - 1;
        if (at < text->text().length()) text->selectRange(at, 1);
        else text->setCursorPosition(at);
      }
      // False lets the control type the character itself, over the selection just made.
      return false;
    }
    bool lineFeed(IWindow* control) {
      if (auto* text = dynamic_cast<PromptTextField*>(control)) {
        if (text->state().overwrite) {
          textFieldsOverwrite = !textFieldsOverwrite;
          window.setOverwriteMark(textFieldsOverwrite);
        }
        // The key is used up even if the field does not permit overwriting, so that no line-feed
        // reaches its text.
        return true;
      }
      if (auto* character = dynamic_cast<PromptCharField*>(control)) {
        if (character->state().overwrite && control->id() != kLineField) charFieldsOverwrite = !charFieldsOverwrite;
        return true;
      }
      return false;
    }
    PromptWindow& window;
  } keys;
};

// The window id is also the number of its title text. Controls are not created here: buildGroups
// asks groups() of the derived class, and a base constructor cannot reach that override.
PromptWindow::PromptWindow(unsigned long windowId, DocumentState* state, int sourceType, const std::string& ruler)
    : IFrameWindow(windowId, nullptr, state->ownerWindow, IRectangle(), IFrameWindow::dialogStyle,
                   IString(resourceText(state->resources, windowId))),
      handlers_(std::make_unique<Handlers>(*this)),
      doc_(state),
      sourceType_(sourceType),
      ruler_(paddedText(ruler, kLineWidth)) {
  helpWindow_ = makeDialogHelp(this, state->resources);
  handlers_->commands.handleEventsFor(this);
}

PromptWindow::~PromptWindow() { handlers_->commands.stopHandlingEventsFor(this); }

// Trailing blanks are cut before the label is measured. For a text of blanks only,
// find_last_not_of gives npos, npos + 1 wraps to 0, and the label is empty.
PromptLabel::PromptLabel(unsigned long id, IWindow* parent, const std::string& text)
    : IStaticText(id, parent, parent, IRectangle(), IString(text.substr(0, text.find_last_not_of(' ') + 1).c_str())) {
  const IFont shown = font();
  setMinimumSize(ISize(static_cast<long>(shown.textWidth(this->text())) + 5,
                       static_cast<long>(shown.maxCharHeight()) + 2));
}

void PromptWindow::addField(IWindow* control, const FieldSpec&) {
  handlers_->edits.handleEventsFor(control);
  handlers_->keys.handleEventsFor(control);
  handlers_->focus.handleEventsFor(control);
  // Selection events matter for the character fields, which are combo boxes; entry fields have no
  // list.
  if (dynamic_cast<IComboBox*>(control)) handlers_->selections.handleEventsFor(control);
}

// Places one group in a row grid, counting cells from the given column: headings go in grid rows 1
// and 2, fields in row 3.
void PromptWindow::buildGroup(unsigned long group, IMultiCellCanvas* grid, int column) {
  auto label = [&](unsigned long id, int col, int row, int span = 1) {
    auto* t = new PromptLabel(id, grid, resourceText(doc_->resources, id));
    grid->addToCell(t, column + col, row, span);
    // The texts of the column fields follow their fields in comment mode.
    if (group != 1053) texts_.push_back(t);
    return t;
  };
  auto textField = [&](unsigned long id, int col) {
    const FieldSpec& spec = specOf(id);
    PromptTextField* f = spec.form == FieldForm::Functions ? new CheckedTextField(this, spec, grid)
                                                           : new PromptTextField(this, spec, grid);
    // The source type is passed to each check, so it has to be set before the field can be
    // checked.
    f->state().sourceType = sourceType_;
    f->state().checkEnabled = 1;
    grid->addToCell(f, column + col, 3);
    addField(f, spec);
    // Loading, storing, enabling and colouring all walk fields_. A field left out of it would
    // never exchange text with the line.
    fields_.push_back({f, spec});
    return f;
  };
  auto charField = [&](unsigned long id) {
    const FieldSpec& spec = specOf(id);
    auto* f = new CheckedCharField(this, spec, grid, vocabularyOf(id, sourceType_));
    f->state().sourceType = sourceType_;
    f->state().checkEnabled = 1;
    grid->addToCell(f, column, 3);
    addField(f, spec);
    fields_.push_back({f, spec});
    return f;
  };
  switch (group) {
    case 1053:
      label(parsertext::kAndOrHeading, 0, 2);
      if (sourceType_ != kLogicalFile && sourceType_ != kPhysicalFile) label(parsertext::kCondition, 0, 1);
      charField(1053);
      break;
    case 1056:
      label(parsertext::kIndicatorsHeading, 0, 1, 5);
      label(parsertext::kN01Heading, 0, 2);
      label(parsertext::kN02Heading, 2, 2);
      label(parsertext::kN03Heading, 4, 2);
      for (int i = 0; i < 3; ++i) textField(kIndicators[i], 2 * i);
      // Printer files use the same window class as display files but get neither the radio buttons
      // nor the size field. Other code must therefore expect windowWithId to find nothing for
      // these ids.
      if (sourceType_ == kDisplayFile) {
        auto* a = new IRadioButton(kChooseIndicators, grid, this, IRectangle(),
                                   IString(resourceText(doc_->resources, kChooseIndicators)));
        auto* b = new IRadioButton(kChooseSize, grid, this, IRectangle(),
                                   IString(resourceText(doc_->resources, kChooseSize)));
        grid->addToCell(a, column + 6, 1);
        grid->addToCell(b, column + 6, 2);
        handlers_->selections.handleEventsFor(a);
        handlers_->selections.handleEventsFor(b);
        textField(kSizeField, 6);
      }
      break;
    case 1085:
      label(parsertext::kLocation, 0, 1, 3);
      label(parsertext::kLine3941, 0, 2);
      label(parsertext::kPos4244, 2, 2);
      textField(1085, 0);
      textField(1086, 2);
      break;
    case 1092:
      mark_ = new IStaticText(kMark, grid, grid, IRectangle(), " ");
      columnText_ = new IStaticText(kColumnText, grid, grid, IRectangle(), "  ");
      mark_->setMinimumSize(ISize(16, 24));
      columnText_->setMinimumSize(ISize(24, 24));
      grid->addToCell(mark_, column, 3);
      grid->addToCell(columnText_, column + 1, 3);
      break;
    case 1063:
    case 1069:
    case 1075:
    case 1081:
      // The two headings of a column group have the two ids below the field's: group 1063 uses
      // texts 1061 and 1062. A renumbered field takes its headings with it.
      label(group - 2, 0, 1);
      label(group - 1, 0, 2);
      charField(group);
      break;
    default:
      label(group - 2, 0, 1);
      label(group - 1, 0, 2);
      textField(group, 0);
      break;
  }
}

void PromptWindow::buildGroups() {
  main_ = new IMultiCellCanvas(kMainGrid, this, this);
  setClient(main_);
  const IFont fixed("Courier", 10);  // a fixed pitch on every system
  rulerField_ = new PromptTextField(this, FieldSpec{kRulerField, 1, kLineWidth, FieldForm::WholeLine, nullptr}, main_);
  rulerField_->setReadOnly();
  rulerField_->setFont(fixed);
  rulerField_->setText(IString(ruler_));
  lineField_ = new PromptTextField(this, FieldSpec{kLineField, 1, kLineWidth, FieldForm::WholeLine, nullptr}, main_);
  lineField_->setFont(fixed);
  // The handlers are attached directly and the field stays out of fields_, because it holds the
  // whole line and not a column range. The ruler gets no handlers, as it cannot be edited.
  handlers_->edits.handleEventsFor(lineField_);
  handlers_->keys.handleEventsFor(lineField_);
  handlers_->focus.handleEventsFor(lineField_);
  main_->addToCell(rulerField_, 1, 1);
  main_->addToCell(lineField_, 1, 2);
  for (int r = 0; r < 3; ++r) {
    rows_[r] = new IMultiCellCanvas(kRowGrid[r], main_, this);
    main_->addToCell(rows_[r], 1, 3 + r);
  }
  // GroupPlace counts rows from 1 and the array from 0. The three row grids sit in rows 3 to 5 of
  // the main grid, below the ruler and the line.
  for (const GroupPlace& g : groups()) buildGroup(g.group, rows_[g.row - 1], g.column);
  message_ = new IStaticText(kMessageLine, main_, main_, IRectangle(), " ");
  message_->setMinimumSize(ISize(kLineWidth * 9, 24));
  main_->addToCell(message_, 1, 6);
  auto* buttons = new IMultiCellCanvas(kButtonSet, main_, this);
  // On a desktop wider than 750 the buttons stand in a column at the right over six rows.
  // Otherwise they form a row at the bottom, which keeps the window narrower.
  const bool wide = IWindow::desktopRect().width() > 750;
  for (int i = 0; i < 3; ++i) {
    const unsigned long id = kPromptOk + i;
    auto* b = new IPushButton(id, buttons, this, IRectangle(), IString(resourceText(doc_->resources, id)));
    b->setMinimumSize(ISize(100, 30));
    if (id == kPromptHelp) b->setHelpButton();
    if (wide) buttons->addToCell(b, 1, 1 + 2 * i);
    else buttons->addToCell(b, 1 + 2 * i, 1);
    if (id == kPromptOk) setDefaultButton(b);
  }
  if (wide) main_->addToCell(buttons, 3, 1, 1, 6);
  else main_->addToCell(buttons, 1, 7);
  placeWindow();
}

void PromptWindow::placeWindow() {
  const ISize size = main_->minimumSize();
  const IRectangle desktop = IWindow::desktopRect();
  // The window is centred at its minimum size, but never starts left of the screen: a width of 760
  // on a desktop of 640 would give -60 and becomes 0.
  const long x = std::max<long>(0, (desktop.width() - size.width()) / 2);
  const long y = std::max<long>(0, (desktop.height() - size.height()) / 2);
  moveSizeToClient(IRectangle(IPoint(x, y), size));
}

// Reads the text as last loaded by showForLine, without later edits. The first column is counted
// from 1; a 0 would wrap and make substr throw.
std::string PromptWindow::columns(int first, int width) const { return shown_.substr(first - 1, width); }

// Padding makes fixed positions such as line[6] and line[8] valid even when the user has deleted
// most of the text.
std::string PromptWindow::lineFieldText() const { return paddedText(lineField_->text().str(), kShownWidth); }

std::string PromptWindow::messageText() const { return message_ ? message_->text().str() : std::string(); }

// Makes the given element the current line: remembers it, fills the whole-line field, moves the
// editor's cursor and mark to it and then loads the column fields. A null element shows as a blank
// line.
void PromptWindow::showForLine(QuilletCONTEXT* context, tele* element, int insert) {
  context_ = context;
  element_ = element;
  insert_ = insert != 0;
  shown_ = paddedText(element ? lineText(context, element) : std::string(" "), kShownWidth);
  // Without the flag, setText would reach the edit handler and load the fields before the
  // statement mode is settled below.
  loading_ = true;
  lineField_->setText(IString(shown_));
  lineField_->setCursorPosition(0);
  loading_ = false;
  EditSetCursor(context, element, 1);
  EditInvokeCommand(context, nullptr, "CLEAR", "");
  EditInvokeCommand(context, element, "MARK ELEMENT", "");
  EditInvokeCommand(context, nullptr, "SSHOW", "");
  // Index 6 is column 7, where a star makes the line a comment.
  const bool statement = shown_[6] != '*';
  if (statement != statement_) setStatementMode(statement);
  loadFieldsFromLine();
}

void PromptWindow::setStatementMode(bool on) {
  // Set before anything else, because loadFieldsFromLine, called at the end, compares it with the
  // line and calls back here on a difference. Switching off does not load, so the two cannot call
  // each other endlessly.
  statement_ = on;
  loading_ = true;
  for (auto& [control, spec] : fields_) {
    // The condition field stays enabled in comment mode: it covers column 7, so clearing the star
    // there is a way back to a statement.
    if (spec.id == kCondition) continue;
    control->enable(on);
    // The character fields are blanked in comment mode, and loading_ keeps these blanks out of the
    // line. Switching back on loads the real columns again.
    if (!on && (spec.id == 1063 || spec.id == 1069 || spec.id == 1075 || spec.id == 1081)) control->setText(" ");
  }
  for (unsigned long id : {kChooseIndicators, kChooseSize})
    if (IWindow* w = windowWithId(id)) w->enable(on);
  for (IWindow* t : texts_) t->enable(on);
  loading_ = false;
  if (on) loadFieldsFromLine();
}

void PromptWindow::loadFieldsFromLine() {
  const std::string line = lineFieldText();
  loading_ = true;
  for (auto& [control, spec] : fields_) {
    const std::string cols = line.substr(spec.firstColumn - 1, spec.width);
    const bool always = spec.form == FieldForm::Indicator || spec.form == FieldForm::ConditionName;
    // A field whose padded text already equals its columns is not touched, so "12" stays as typed
    // when the line holds "12" and three blanks. Indicator and size fields are written each time.
    if (always || paddedText(control->text().str(), spec.width) != cols) control->setText(IString(cols));
  }
  if (sourceType_ == kDisplayFile && statement_) {
    // Index 8 is column 9, where formOf puts the star of a size condition.
    const bool size = line[8] == '*';
    // The selection handler ignores events while loading_ is set, so the fields belonging to the
    // choice are enabled by hand below.
    if (auto* a = dynamic_cast<IRadioButton*>(windowWithId(kChooseIndicators))) a->select(!size);
    if (auto* b = dynamic_cast<IRadioButton*>(windowWithId(kChooseSize))) b->select(size);
    for (unsigned long f : kIndicators)
      if (IWindow* w = windowWithId(f)) w->enable(!size);
    if (IWindow* w = windowWithId(kSizeField)) w->enable(size);
  }
  loading_ = false;
  const bool statement = line[6] != '*';
  // Runs after loading_ is cleared, since setStatementMode sets and clears the flag itself. This
  // is how a star typed into column 7 of the whole line turns comment mode on.
  if (statement != statement_) setStatementMode(statement);
}

void PromptWindow::storeFieldInLine(IWindow* field) {
  const FieldSpec* spec = nullptr;
  for (auto& [control, s] : fields_)
    if (control == field) spec = &s;
  // Controls that do not edit a column range, such as the whole-line field, end here.
  if (!spec) return;
  std::string line = lineFieldText();
  // Padding to the full width keeps the columns behind the field in place. A "12" typed in the
  // length field (column 30, width 5) replaces indexes 29 to 33 with "12" and three blanks;
  // right-justifying waits until the field is left.
  line.replace(spec->firstColumn - 1, spec->width, paddedText(field->text().str(), spec->width));
  loading_ = true;
  lineField_->setText(IString(line));
  lineField_->setCursorPosition(static_cast<unsigned long>(spec->firstColumn - 1));
  loading_ = false;
  setColumnText("  ");
  // No other field covers column 7, so the mode can change here for the condition field alone.
  if (spec->id == kCondition) {
    const bool star = line[6] == '*';
    if (star && statement_) setStatementMode(false);
    else if (!star && !statement_) setStatementMode(true);
  }
}

void PromptWindow::lineFieldChanged() {
  const std::string line = lineFieldText();
  // While the line is still a comment the column fields are disabled and need no loading. Once the
  // star is gone, the load also switches statement mode back on.
  if (statement_ || line[6] != '*') loadFieldsFromLine();
}

void PromptWindow::setOverwriteMark(bool on) {
  if (mark_) mark_->setText(on ? "^" : " ");
}

void PromptWindow::setColumnText(const std::string& text) {
  if (columnText_) columnText_->setText(IString(text));
}

void PromptWindow::setMessageText(const std::string& text) {
  if (!message_) return;
  message_->setText(IString(text));
  // Blank or one-character text counts as no message and resets the colours, so an empty message
  // line does not stand out as an error.
  const bool plain = text.size() < 2 || text.find_first_not_of(' ') == std::string::npos;
  if (plain) {
    message_->resetColors();
  } else {
    message_->setForegroundColor(IColor(static_cast<IColor::Color>(kErrorText)));
    message_->setBackgroundColor(IColor(static_cast<IColor::Color>(kErrorBack)));
  }
}

namespace {

// A field's message as the prompt shows it: the text without its severity
// letter, loaded on behalf of the field (a library that does not load is
// shown over it and logged).
std::string fieldMessageText(unsigned long number, IWindow* field) {
  try {
    DynamicLinkLibrary library("ddsmessages.dll", 0x200029, field, IString(), 0, kErrorLog);
    // The library is opened for one message and released on return. Dropping the first character
    // of an empty text throws, so that case also ends in the fallback text.
    return library.loadString(number).str().substr(1);
  } catch (...) {
    return ">>> Error in Field <<< default string";
  }
}

}  // namespace

unsigned long PromptWindow::showFieldError(PromptFieldState& field, IWindow* control, int force) {
  // Stops the same message from being loaded and drawn again at each key. The comparison is per
  // field, so a return to a field whose message has since been replaced by another field's needs
  // force 1.
  if (field.lastMessage == field.shownMessage && force != 1) return field.lastMessage;
  field.shownMessage = field.lastMessage;
  if (field.lastMessage == 0) {
    setMessageText("");
  } else {
    setMessageText(fieldMessageText(field.lastMessage, control));
  }
  if (field.error) {
    control->setForegroundColor(IColor(static_cast<IColor::Color>(kErrorText)));
    control->setBackgroundColor(IColor(static_cast<IColor::Color>(kErrorBack)));
  } else if (field.checkEnabled) {
    control->setForegroundColor(IColor(static_cast<IColor::Color>(kHighlightText)));
    control->setBackgroundColor(IColor(static_cast<IColor::Color>(kHighlightBack)));
  }
  return field.lastMessage;
}

void PromptWindow::applyStyleColours(QuilletCONTEXT* context) {
  try {
    // Both colours are read before any field is changed. An unusable style throws an int or an
    // unsigned here, and no field is left with half of the new colours.
    const IColor text(static_cast<IColor::Color>(styleColorBeforeSlash(context, "FONT.?")));
    const IColor back(static_cast<IColor::Color>(styleColorAfterSlash(context, "FONT.?")));
    for (auto& [control, spec] : fields_) {
      control->setForegroundColor(text);
      control->setBackgroundColor(back);
    }
    lineField_->setForegroundColor(text);
    lineField_->setBackgroundColor(back);
    // A field the check no longer marks goes back to the style's colours.
    PromptField<IComboBox>::setNormalColours(text, back);
    PromptField<IEntryField>::setNormalColours(text, back);
  } catch (...) {
    // No usable style: the fields keep their colours.
  }
}

void PromptWindow::focusFirstField() {
  if (statement_) {
    if (IWindow* w = windowWithId(kCondition)) w->setFocus();
  } else {
    lineField_->setFocus();
    // Position 6 is column 7, directly at the star that makes the line a comment.
    lineField_->setCursorPosition(6);
  }
}

bool PromptWindow::okCommand() {
  const std::string text = lineFieldText();
  // Both texts are padded to the same width, so added or missing trailing blanks do not count as a
  // change and the document stays untouched.
  if (text != shown_ && element_) {
    long limit = std::strtol(queryParameter(context_, nullptr, "TEXTLIMIT").c_str(), nullptr, 10);
    // An empty or unreadable value gives 0 and becomes 102, as does 200, while 80 stays. The
    // result fits the cast to unsigned short.
    if (limit <= 0 || limit > kShownWidth) limit = kShownWidth;
    EditSetText(context_, element_, static_cast<unsigned short>(limit), text.c_str());
  }
  // Comes after the text is written, so that the check sees the new line.
  if (doc_->autoSyntax && element_) checkLine(context_, element_);
  setMessageText("");
  // In insert mode a new line is added behind the current one, and nextLine below then finds it.
  if (insert_ && element_) EditInvokeCommand(context_, element_, "INSERT", "");
  tele* next = nextLine(context_, element_);
  if (next) {
    showForLine(context_, next, insert_);
  } else {
    // Behind the last line there is nothing to show, so a line is added and prompting goes on in
    // insert mode.
    tele* last = lastLine(context_);
    EditInvokeCommand(context_, last, "INSERT", "");
    showForLine(context_, nextLine(context_, last), 1);
  }
  focusFirstField();
  return true;
}

bool PromptWindow::cancelCommand() {
  if (insert_ && element_) lexscra(EditQueryCurrentView(context_), element_);
  // Cleared so that a second cancel does not repeat the step above.
  insert_ = false;
  EditInvokeCommand(context_, nullptr, "CLEAR", "");
  EditInvokeCommand(context_, nullptr, "SSHOW", "");
  // Inside the designer the editor's window gets the focus back.
  if (insideDesigner() && doc_->ownerWindow) doc_->ownerWindow->setFocus();
  // The window is hidden, not deleted: the document state still points to it and the next
  // promptLine shows it again.
  hide();
  return true;
}

// ---------------------------------------------------------------------------
// The window classes and their groups

std::vector<PromptWindow::GroupPlace> LfPromptWindow::groups() const {
  // Each entry is group, row and first grid column, both counted from 1. The gaps leave room for
  // groups with several cells: 1092, for instance, fills two columns.
  return {{1053, 1, 1}, {1063, 1, 5}, {1066, 1, 9}, {1072, 1, 13}, {1075, 1, 17},
          {1078, 2, 1}, {1081, 2, 5}, {1089, 2, 9}, {1092, 2, 12}};
}
std::vector<PromptWindow::GroupPlace> PfPromptWindow::groups() const {
  // The logical file's groups plus 1069, which moves 1072 and 1075 to the right.
  return {{1053, 1, 1}, {1063, 1, 5}, {1066, 1, 9}, {1069, 1, 13}, {1072, 1, 17}, {1075, 1, 22},
          {1078, 2, 1}, {1081, 2, 5}, {1089, 2, 9}, {1092, 2, 12}};
}
std::vector<PromptWindow::GroupPlace> IcfPromptWindow::groups() const {
  // Adds the indicators (1056) to the physical file's groups. They use cells up to six columns
  // right of their start, so the next group begins at 16.
  return {{1053, 1, 1}, {1056, 1, 5}, {1063, 1, 16}, {1066, 1, 20}, {1069, 1, 24}, {1072, 1, 28},
          {1075, 2, 1}, {1078, 2, 5}, {1081, 2, 9}, {1089, 2, 13}, {1092, 2, 15}};
}
std::vector<PromptWindow::GroupPlace> DspfPromptWindow::groups() const {
  // Serves display and printer files, and alone has the location group 1085, so the groups are
  // spread over three rows.
  return {{1053, 1, 1},  {1056, 1, 5},  {1063, 1, 16}, {1066, 1, 20}, {1069, 1, 24},
          {1072, 2, 1},  {1075, 2, 5},  {1078, 2, 9},  {1081, 2, 13},
          {1085, 3, 1},  {1089, 3, 9},  {1092, 3, 12}};
}

int promptLine(QuilletCONTEXT* context, tele* element, DocumentState* state, int insert) {
  if (insert) {
    // The follower is noted before the insert. If the line after the element is a different one
    // afterwards, it is the added line and is prompted; otherwise the prompt stays with the given
    // line.
    tele* before = nextLine(context, element);
    if (EditInvokeCommand(context, element, "INSERT", "") == 0) {
      tele* added = nextLine(context, element);
      if (added && added != before) element = added;
    }
  }
  if (!element || EditIsShowLine(element)) return 0;
  if (!state->prompter) {
    // Codes 5 to 9 fold to 0 to 4, so 8 becomes 3 and opens the logical file window. A document
    // that is not DDS has 10, matches no case and gets the display file window. Type and ruler are
    // fixed when the window is first built.
    const int type = baseType(state->sourceType());
    const std::string ruler = state->ruler ? state->ruler->texts[kFieldRuler] : std::string();
    PromptWindow* w = nullptr;
    try {
      switch (type) {
        case kLogicalFile:
          w = new LfPromptWindow(parsertext::kPromptLogicalFile, state, type, ruler);
          break;
        case kPhysicalFile:
          w = new PfPromptWindow(parsertext::kPromptPhysicalFile, state, type, ruler);
          break;
        case kIcfFile:
          w = new IcfPromptWindow(parsertext::kPromptCommunicationsFile, state, type, ruler);
          break;
        case kPrinterFile:
          w = new DspfPromptWindow(parsertext::kPromptPrinterFile, state, type, ruler);
          break;
        default:
          w = new DspfPromptWindow(parsertext::kPromptDisplayFile, state, type, ruler);
          break;
      }
      w->buildGroups();
    } catch (...) {
      // If the constructor threw, w is still null and delete does nothing; if buildGroups threw,
      // the half-built window goes. state->prompter stays null, so the next call tries again.
      delete w;
      showParserMessage(state->ownerWindow, text::kMsgTokenFile, "zolslxut", __LINE__, "A window");
      return 0;
    }
    state->prompter = w;
  }
  // The line and the colours are set before show, so a reused window does not appear with the
  // previous line.
  state->prompter->showForLine(context, element, insert);
  state->prompter->applyStyleColours(context);
  state->prompter->show();
  state->prompter->focusFirstField();
  return 1;
}

// Callers that know PromptWindow only by its forward declaration delete it through here, because
// deleting an incomplete type would not run its destructor.
void deletePrompter(PromptWindow* window) { delete window; }

}  // namespace ddsparser
