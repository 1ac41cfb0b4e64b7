/*
 * Edits a keyword whose parameters run in pairs, a character code and its dot pattern, through
 * container rows, two entry fields and a grid of check boxes. The page's event methods call the
 * parameter GUI, which changes the keyword's parameters, rebuilds the rows from them and shows the
 * selected one. Pattern entry and grid follow each other, so a showing flag marks changes made by
 * the code itself and keeps their events from being answered as user input. Rows and pairs match
 * by index, so the rows are rebuilt after a write.
 */
#include "forms/sheetpages/kwpages/dfnchrpage.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/keywordcomponents.h"

namespace {

// The list has a text of its own: 10700 names a font on the CDEFNT page.
constexpr unsigned long kListText = 10721, kNewText = 10265, kChangeText = 10266, kDeleteText = 10267,
                        kCodeText = 10541, kPatternText = 10542;
constexpr par_type kDefinitionKind = 30;
constexpr int kCodeDigits = 2, kPatternDigits = 18;
// A printer file defines at most this many characters.
constexpr size_t kMostDefinitions = 50;

// The pattern's digits as the dots read them: blanks left out, cut or
// completed with zeros to the full pattern.
std::string patternDigits(const IString& text) {
  std::string digits;
  for (char c : std::string(text.c_str(), text.length()))
    if (c != ' ') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  digits.resize(kPatternDigits, '0');
  return digits;
}

IString buttonText(unsigned long id) { return IString(kwResourceText(id)).change("~", ""); }

}  // namespace

// ---- the character grid ------------------------------------------------------------

kwDFNCHR_ParameterGui::kwDFNCHR_ParameterGui(KeywordNode*& keyword, kwRecordContainer& list, kwDFNCHR_TextControl& code,
                                             kwDFNCHR_TextControl& pattern, IMultiCellCanvas& grid, IWindow* owner)
    : keyword(keyword),
      list(list),
      codeControl(code),
      patternControl(pattern),
      code(*code.entry()),
      pattern(*pattern.entry()),
      definitionWriter(std::make_unique<kwDFNCHR_Component>(nullptr, kDefinitionKind)) {
  // The dots are stored column by column, the order that dot() and gridDigits() index by: column
  // 3, row 2 is at (3 - 1) * 8 + 2 - 1 = 17. Canvas columns are one higher, because canvas column
  // 1 is a margin.
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kDots; ++row) {
      dots.push_back(std::make_unique<ICheckBox>(kwWidget::nextWindowId(), &grid, owner));
      grid.addToCell(dots.back().get(), static_cast<unsigned long>(column + 1), static_cast<unsigned long>(row));
    }
  grid.setColumnWidth(1, 0, true);
  grid.setColumnWidth(11, 0, true);
  this->code.setLimit(kCodeDigits);
  this->pattern.setLimit(kPatternDigits);
  selection.handleEventsFor(list.container());
}

// The list belongs to the caller and outlives this object, so a handler left attached would be
// called after its destruction.
kwDFNCHR_ParameterGui::~kwDFNCHR_ParameterGui() { selection.stopHandlingEventsFor(list.container()); }

// Selection events that show() causes while it rebuilds the rows are ignored, as show() displays
// the final row itself. Returning false lets the event go on to other handlers.
bool kwDFNCHR_ParameterGui::Selection::selectedChanged(IContainerEvent&) {
  if (!gui.showing) gui.showSelected();
  return false;
}

// A row counts when it has the cursor and is selected too, so one of several selected rows is
// picked. The npos answer is larger than any index, and callers catch it with their size tests.
size_t kwDFNCHR_ParameterGui::selectedAt() const {
  IContainerControl& rows = *list.container();
  const std::vector<kwContainerRecord*> all = list.records();
  for (size_t at = 0; at < all.size(); ++at)
    if (all[at] == rows.cursoredObject() && rows.isSelected(all[at])) return at;
  return std::string::npos;
}

// The cursor and the selection are both set because selectedAt() asks for both. An index past the
// end, npos included, changes nothing.
void kwDFNCHR_ParameterGui::select(size_t at) {
  const std::vector<kwContainerRecord*> all = list.records();
  if (at >= all.size()) return;
  IContainerControl& rows = *list.container();
  rows.deselectAll();
  rows.setCursor(all[at]);
  rows.setSelected(all[at]);
}

bool kwDFNCHR_ParameterGui::isDot(const IWindow* control) const {
  for (const auto& d : dots)
    if (d.get() == control) return true;
  return false;
}

IString kwDFNCHR_ParameterGui::shown(const ND_Parm* value) {
  IString text(value && value->parmValue.text ? value->parmValue.text : "");
  literal.toDisplay(text);
  return text;
}

IString kwDFNCHR_ParameterGui::written(const IString& digits) {
  IString text(digits);
  literal.toSource(text);
  return text;
}

// Walks the parameters two at a time, so five parameters give two definitions and the fifth is
// left out. The pointers lead into the keyword's own list and must be fetched again after the
// keyword is changed.
std::vector<kwDFNCHR_ParameterGui::Definition> kwDFNCHR_ParameterGui::definitions() {
  std::vector<Definition> out;
  ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(1)) : nullptr;
  for (; p && p->next; p = p->next->next) out.push_back({p, p->next});
  return out;
}

void kwDFNCHR_ParameterGui::show() {
  const size_t selected = selectedAt();
  // The rows follow the keyword's pairs of code and pattern.
  showing = 1;
  const std::vector<Definition> all = definitions();
  list.showParameter(all.empty() ? nullptr : all.front().code, &literal);
  if (count() > all.size()) {
    // A code without its pattern at the end makes no row.
    kwContainerRecord* last = list.records().back();
    list.container()->removeObject(last);
    delete last;
  }
  list.container()->fitAllColumns();
  if (count()) select(selected < count() ? selected : 0);
  showing = 0;
  // The selection event above was ignored because of the flag, so the entries and dots are filled
  // by this call.
  if (count()) showSelected();
}

// The hook runs last, when showPattern() has lowered the flag, because the page does not enable
// its buttons while the flag is up.
void kwDFNCHR_ParameterGui::showSelected() {
  const std::vector<Definition> all = definitions();
  const size_t at = selectedAt();
  if (at >= all.size()) return;
  code.setText(shown(all[at].code));
  showPattern(shown(all[at].pattern));
  if (shownHook) shownHook();
}

void kwDFNCHR_ParameterGui::showPattern(const IString& digits) {
  showing = 1;
  const IString upper = IString::upperCase(digits);
  if (pattern.text() != upper) pattern.setText(upper);
  showDots(upper);
  showing = 0;
}

// A character that is not hexadecimal leaves the dots as they were, so the grid keeps the last
// readable pattern during typing.
void kwDFNCHR_ParameterGui::showDots(const IString& text) {
  const std::string s = patternDigits(text);
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return;
  // The earlier value is put back at the end, since showPattern() calls this with the flag already
  // raised.
  const int wasShowing = showing;
  showing = 1;
  for (int column = 1; column <= kColumns; ++column) {
    // Column 2 reads the digits at index 2 and 3. A byte A0 is 1010 0000 in binary, so the dots in
    // rows 1 and 3 are checked.
    const unsigned byte = static_cast<unsigned>(std::stoul(s.substr(static_cast<size_t>(2 * (column - 1)), 2), nullptr, 16));
    for (int row = 1; row <= kDots; ++row) dot(column, row).select((byte & (0x80u >> (row - 1))) != 0);
  }
  showing = wasShowing;
}

// The reverse of showDots(): with rows 1 and 8 checked, a column gives 80 + 01 = 81. Zero bytes
// are written as 00, so the result has eighteen digits.
IString kwDFNCHR_ParameterGui::gridDigits() const {
  std::string out;
  for (int column = 1; column <= kColumns; ++column) {
    unsigned byte = 0;
    for (int row = 1; row <= kDots; ++row)
      if (dots[static_cast<size_t>((column - 1) * kDots + row - 1)]->isSelected()) byte |= 0x80u >> (row - 1);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    out += hex;
  }
  return IString(out);
}

void kwDFNCHR_ParameterGui::dotChanged() {
  showing = 1;
  pattern.setText(gridDigits());
  showing = 0;
}

unsigned long kwDFNCHR_ParameterGui::edited(IEntryField& entry) {
  const bool isCode = &entry == &code;
  // A short pattern is one with zeros after it: the dots follow as typed.
  if (!isCode) showDots(pattern.text());
  return (isCode ? codeCheck : patternCheck).validate(entry.text());
}

bool kwDFNCHR_ParameterGui::typedIsValid() {
  return codeCheck.validate(code.text()) == 0 && patternCheck.validate(pattern.text()) == 0;
}

// The code is tested first, so with two bad entries the fault names the code entry. The second
// parameter hides this file's function patternDigits() within the body.
kwDFNCHR_ParameterGui::Fault kwDFNCHR_ParameterGui::typedDefinition(IString& codeDigits, IString& patternDigits) {
  codeControl.sourceText(codeDigits, nullptr);
  patternControl.sourceText(patternDigits, nullptr);
  codeDigits = IString::upperCase(codeDigits);
  patternDigits = IString::upperCase(patternDigits);
  for (IEntryField* entry : {&code, &pattern}) {
    const IString& digits = entry == &code ? codeDigits : patternDigits;
    const int wanted = entry == &code ? kCodeDigits : kPatternDigits;
    unsigned long message = (entry == &code ? codeCheck : patternCheck).validate(digits);
    if (!message && static_cast<int>(digits.length()) != wanted) message = kwpagemsg::kInvalidText;
    // Code 00 is no character.
    if (!message && entry == &code && digits == "00") message = kwpagemsg::kInvalidText;
    if (message) return {message, entry, digits};
  }
  return {};
}

// The limit, the typed values and a duplicate code are tested in that order, and the keyword is
// untouched until they have passed. A fault with message 0 and the text "-" tells the page that
// nothing was changed.
kwDFNCHR_ParameterGui::Fault kwDFNCHR_ParameterGui::addCharacter() {
  const std::vector<Definition> all = definitions();
  if (all.size() >= kMostDefinitions) {
    makeSound(warningSound);
    return {0, nullptr, IString("-")};
  }
  IString codeDigits, patternDigits;
  if (Fault fault = typedDefinition(codeDigits, patternDigits); fault.message) return fault;
  for (const Definition& d : all)
    if (shown(d.code) == codeDigits)  // a code is defined once: Change replaces its pattern
      return {kMessageCodeTaken, &code, codeDigits};
  // The new definition goes behind the cursored one (first without one)
  // and becomes the cursored one.
  const size_t at = selectedAt();
  ND_Parm* after = at < all.size() ? all[at].code : nullptr;
  // The writer was built without a keyword, and the member refers to the page's pointer, so the
  // current keyword is set before writing.
  definitionWriter->setKeyword(keyword);
  definitionWriter->createDefinition(after, written(codeDigits), written(patternDigits));
  show();
  select(after ? at + 1 : 0);
  return {};
}

// The selected row is left out of the duplicate test, so its pattern can be changed under the same
// code. The number of pairs does not change, so show() can keep the index.
kwDFNCHR_ParameterGui::Fault kwDFNCHR_ParameterGui::changeCharacter() {
  const std::vector<Definition> all = definitions();
  const size_t at = selectedAt();
  IString codeDigits, patternDigits;
  if (at >= all.size()) return {0, nullptr, IString("-")};
  if (Fault fault = typedDefinition(codeDigits, patternDigits); fault.message) return fault;
  for (size_t i = 0; i < all.size(); ++i)
    if (i != at && shown(all[i].code) == codeDigits) return {kMessageCodeTaken, &code, codeDigits};
  definitionWriter->setKeyword(keyword);
  definitionWriter->replaceParameterTexts(all[at].code, written(codeDigits).c_str(), written(patternDigits).c_str(), 0);
  show();
  return {};
}

// Works on the selected rows, cursored or not, and relies on row and pair having the same index.
// Of three characters two can be deleted at once, but a selection of all three is refused.
kwDFNCHR_ParameterGui::Fault kwDFNCHR_ParameterGui::deleteCharacter() {
  const std::vector<Definition> all = definitions();
  const std::vector<kwContainerRecord*> rows = list.records();
  IContainerControl& container = *list.container();
  std::vector<Definition> chosen;
  for (size_t at = 0; at < all.size() && at < rows.size(); ++at)
    if (container.isSelected(rows[at])) chosen.push_back(all[at]);
  // The keyword keeps at least one character.
  if (chosen.empty() || chosen.size() >= all.size()) return {0, nullptr, IString("-")};
  for (const Definition& d : chosen) {
    keyword->deleteParameter(d.pattern, 0);
    keyword->deleteParameter(d.code, 0);
  }
  show();
  return {};
}

// ---- the page ----------------------------------------------------------------------

DFNCHR_KeywordPage::DFNCHR_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(parent, keyword),
      listLabel(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              kwResourceText(kListText))),
      codeLabel(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              kwResourceText(kCodeText))),
      patternLabel(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                 kwResourceText(kPatternText))),
      characters(std::make_unique<kwRecordContainer>(this, 2, 3, 1, 6)),
      codeControl(std::make_unique<kwDFNCHR_TextControl>(new IEntryField(kwWidget::nextWindowId(), this, this), 10, 3)),
      patternControl(
          std::make_unique<kwDFNCHR_TextControl>(new IEntryField(kwWidget::nextWindowId(), this, this), 10, 4)),
      code(codeControl->entry()),
      pattern(patternControl->entry()),
      group(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this)),
      grid(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)),
      buttonCanvas(std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this)) {
  setHelpId(helpPanel);
  const unsigned long texts[3] = {kNewText, kChangeText, kDeleteText};
  for (int i = 0; i < 3; ++i) {
    buttons[static_cast<size_t>(i)] = std::make_unique<IPushButton>(kwWidget::nextWindowId(), buttonCanvas.get(), this,
                                                                    IRectangle(), buttonText(texts[i]));
    buttonCanvas->addToCell(buttons[static_cast<size_t>(i)].get(), 1, static_cast<unsigned long>(2 + 2 * i));
  }
  // The GUI keeps a reference to the pointer it is given, so it must get the page's member; the
  // constructor parameter of the same name is gone when the constructor ends.
  gui = std::make_unique<kwDFNCHR_ParameterGui>(this->keyword, *characters, *codeControl, *patternControl, *grid, this);
  gui->onShown([this] { updateButtons(); });
  keys.handleEventsFor(characters->container());
  // Wide enough for the widest digits, with the frame around them.
  const unsigned long frame = 2 * pattern->font().avgCharWidth();
  pattern->setMinimumSize(ISize(pattern->font().textWidth(IString(std::string(kPatternDigits, 'D'))) + frame,
                                pattern->minimumSize().height()));
  code->setMinimumSize(ISize(code->font().textWidth(IString("DDD")) + frame, code->minimumSize().height()));

  addToCell(listLabel.get(), 2, 2);
  characters->placeInCanvas();
  addToCell(buttonCanvas.get(), 4, 3, 1, 6);
  addToCell(group.get(), 6, 2, 7, 7);
  addToCell(codeLabel.get(), 8, 3);
  addToCell(code, 10, 3);
  addToCell(patternLabel.get(), 8, 4);
  addToCell(pattern, 10, 4);
  addToCell(grid.get(), 8, 6, 3, 1);
  buttonCanvas->setRowHeight(1, 7, true);
  buttonCanvas->setRowHeight(3, 7);
  buttonCanvas->setRowHeight(5, 7);
  buttonCanvas->setRowHeight(7, 14, true);
  setColumnWidth(1, 7);
  // The rows show a code and a pattern side by side.
  setColumnWidth(2, pattern->font().textWidth(IString(std::string(kCodeDigits + kPatternDigits + 4, 'D'))) + 2 * frame);
  for (unsigned long column : {3ul, 5ul, 7ul, 9ul, 11ul, 13ul}) setColumnWidth(column, 7);
  for (unsigned long row : {1ul, 5ul, 7ul, 9ul}) setRowHeight(row, 7);
  fillBeyond(13, 9);
  refreshPage(kShowEveryValue, nullptr);
}

// Members are destroyed after this body, so the container still exists when its key handler is
// detached.
DFNCHR_KeywordPage::~DFNCHR_KeywordPage() { keys.stopHandlingEventsFor(characters->container()); }

// Key releases are passed over, so one stroke does not run a command twice. Both keys go through
// controlCommand() and so get the same tests, messages and refresh as the buttons.
bool DFNCHR_KeywordPage::Keys::virtualKeyPress(IKeyboardEvent& event) {
  if (event.isUpTransition() || !page.keyword) return false;
  // Insert adds the character typed, Delete takes the chosen ones away.
  if (event.virtualKey() == IKeyboardEvent::insert)
    page.controlCommand(page.newButton().id());
  else if (event.virtualKey() == IKeyboardEvent::deleteKey)
    page.controlCommand(page.deleteButton().id());
  else
    return false;
  return true;
}

// While the GUI fills its controls the answer is false, so this has to run again once the flag is
// down; the shown hook and refreshPage() see to that.
void DFNCHR_KeywordPage::updateButtons() {
  const bool valid = gui->isShowing() == 0 && gui->typedIsValid();
  newButton().enable(valid);
  changeButton().enable(valid);
}

void DFNCHR_KeywordPage::selectCharacter(size_t at) { gui->select(at); }

// Rebuilds the whole list whatever the arguments say. The refreshing flag stops a nested call that
// arrives while the list is being shown.
int DFNCHR_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  gui->show();
  refreshing = 0;
  updateButtons();
  return 1;
}

void DFNCHR_KeywordPage::controlSelected(IWindow* control) {
  if (gui->isShowing()) return;
  if (gui->isDot(control)) gui->dotChanged();
  updateButtons();
}

// The message number is stored even when it is 0, so that of an earlier keystroke does not stay
// pending.
void DFNCHR_KeywordPage::controlEdited(IWindow* control) {
  if (gui->isShowing() || (control != code && control != pattern)) return;
  raiseToUpperCase(control);
  pendingMessageIsWarning = 0;
  pendingMessageId = gui->edited(*static_cast<IEntryField*>(control));
  showPending(control, control->text());
  updateButtons();
}

// The fault starts out with the text "-", so a command of none of the three buttons ends without a
// notification. A message is shown at its entry, a text alone ends silently, and an empty fault
// means the keyword was changed.
void DFNCHR_KeywordPage::controlCommand(unsigned long command) {
  if (!keyword) return;
  pendingMessageId = 0;
  kwDFNCHR_ParameterGui::Fault fault{0, nullptr, IString("-")};
  if (command == newButton().id())
    fault = gui->addCharacter();
  else if (command == changeButton().id())
    fault = gui->changeCharacter();
  else if (command == deleteButton().id())
    fault = gui->deleteCharacter();
  if (fault.message) {
    pendingMessageId = fault.message;
    showPending(fault.entry, fault.text);
    return;
  }
  // A fault without a message: the button had nothing to act on.
  if (fault.text.length()) return;
  // The index is taken before the notification and the refresh, which may move the selection, and
  // is set again if that row still exists.
  const size_t selected = gui->selectedAt();
  notifyKeywordChange();
  refreshPage(kShowEveryValue, nullptr);
  if (selected < gui->count()) gui->select(selected);
}
