/*
 * Checks what is typed into entry fields: at the key press, after an edit, or when the focus
 * leaves. The first family registers itself as its own keyboard handler and swallows refused
 * characters. The second owns its handlers: the edit handler calls checkNow, which passes the
 * trimmed text to the virtual checkText and turns a message id other than 0 into a message, a
 * sound and the error look. A focus handler, where one is installed, judges the finished text and
 * writes a good one back in its normal form. The valid flag follows checkNow alone.
 */
#include "forms/sheetpages/paramguis/entryfields.h"

#include <cctype>
#include <string>

#include "forms/formmodel/anynode.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/pagespin.h"

namespace {

void showFault(unsigned long id, const IString& first = IString(), const IString& second = IString()) {
  pngGui::showValidationCode(static_cast<unsigned>(id), first, second, IString(), IString(), 0);
  makeSound(informationSound);
}

constexpr unsigned long kQuotedLimit = 258, kMessageIdLimit = 7, kValidatedLimit = 10, kIndicatorLimit = 2,
                        kNegationLimit = 1, kListLimit = 10, kNameLimit = 10;

// Message identifiers: a prefix of three characters, the first from the
// letters and @ $ #, the next two from those, the digits and "_".

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// ---- entry fields that refuse characters -------------------------------------

CharFilterEntryField::CharFilterEntryField(unsigned long id, IWindow* parent, IWindow* owner, unsigned long limit,
                                           const IString& refused)
    : IEntryField(id, parent, owner), refused(refused) {
  if (limit > 0) setLimit(limit);
  handleEventsFor(this);
}

CharFilterEntryField::~CharFilterEntryField() { stopHandlingEventsFor(this); }

int CharFilterEntryField::acceptsCharacter(char character, long) {
  return character && refused.includes(character) ? 0 : 1;
}

unsigned long CharFilterEntryField::refusalMessage(long) const { return entrymsg::kCharacterRefused; }

// Returning true ends the event, so a refused character never reaches the field; false lets the
// key take its usual way. The check is virtual, which lets a derived field judge the character by
// the cursor's place.
bool CharFilterEntryField::characterKeyPress(IKeyboardEvent& event) {
  if (event.window() != this) return false;
  const long at = static_cast<long>(cursorPosition());
  const char typed = static_cast<char>(event.character() & 0xFF);
  if (acceptsCharacter(typed, at)) return false;
  pngGui::showValidationCode(static_cast<unsigned>(refusalMessage(at)), IString(), IString(), IString(), IString(), 0);
  return true;
}

NameEntryField::NameEntryField(unsigned long id, IWindow* parent)
    : CharFilterEntryField(id, parent, parent, kNameLimit) {
  setUpperCase();
}

int NameEntryField::acceptsCharacter(char character, long position) {
  // The field upper-cases what is typed, so a letter counts as its capital.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return charValidation::valid_Name_chars(upper, position);
}

// ---- entry fields that check their text -----------------------------------------

CheckingEntryEditHandler::CheckingEntryEditHandler(CheckingEntryField& field) : field(field) {
  handleEventsFor(&field);
}

CheckingEntryEditHandler::~CheckingEntryEditHandler() { stopHandlingEventsFor(&field); }

bool CheckingEntryEditHandler::edit(IControlEvent& event) {
  if (event.window() == &field) field.checkNow();
  return false;
}

CheckingEntryFocusHandler::CheckingEntryFocusHandler(CheckingEntryField& field) : field(field) {
  handleEventsFor(&field);
}

CheckingEntryFocusHandler::~CheckingEntryFocusHandler() { stopHandlingEventsFor(&field); }

bool CheckingEntryFocusHandler::lostFocus(IControlEvent& event) { return event.window() == &field && checkLeftText(); }

bool QuotedEntryFocusHandler::checkLeftText() {
  const IString stripped = IString::strip(field.text());
  // A lone apostrophe is refused; 'abc' with blanks around it passes and loses the blanks.
  if (!stripped.length() || !stripped.isLike("'*'") || stripped.length() < 2) {
    showFault(entrymsg::kNotQuoted);
    return true;
  }
  if (stripped != field.text()) field.setText(stripped);
  return false;
}

bool MessageIdFocusHandler::checkLeftText() {
  // Identifiers are upper case on the host; the field takes them so.
  const IString typed = IString::upperCase(IString::stripTrailing(field.text()));
  if (const unsigned long fault = MessageIdEntryField::messageIdFault(typed)) {
    showFault(fault, typed);
    return true;
  }
  if (typed != field.text()) field.setText(typed);
  return false;
}

bool IndicatorNumberFocusHandler::checkLeftText() {
  std::string typed = IString::stripTrailing(field.text()).str();
  if (typed.empty()) return false;
  // "7" becomes "07", and "0" becomes "00", which the next test refuses before anything is written
  // back. Digits are judged by checkText after an edit, not here.
  if (typed.size() < kIndicatorLimit) typed.insert(0, kIndicatorLimit - typed.size(), '0');
  if (typed == "00") {
    showFault(entrymsg::kIndicatorZero);
    return true;
  }
  if (IString(typed) != field.text()) field.setText(IString(typed));
  return false;
}

CheckingEntryField::CheckingEntryField(unsigned long id, IWindow* parent, IWindow* owner, unsigned long limit,
                                       int value, Style style)
    : IEntryField(id, parent, owner), value(value) {
  if (limit > 0) setLimit(limit);
  if (style == readOnly) {
    setReadOnly(true);
    kwShowReadOnly(this);
  }
  editHandler = std::make_unique<CheckingEntryEditHandler>(*this);
}

// The handlers are members, so they detach before the IEntryField base they refer to is destroyed.
CheckingEntryField::~CheckingEntryField() = default;

// Accepts any text. A field that can only be judged when complete, such as the message identifier,
// keeps this and relies on its focus handler.
unsigned long CheckingEntryField::checkText(const IString&) { return 0; }

void CheckingEntryField::reportCheckFailure(unsigned long messageId, const IString& text) {
  pngGui::showValidationCode(static_cast<unsigned>(messageId), text, IString(), IString(), IString(), 0);
}

IString CheckingEntryField::trimmedText() const { return IString::stripTrailing(text()); }

// The message and sound come with every failing run, but the look changes only when the validity
// flips: a second bad character repeats the message and leaves the colours alone. A read-only
// field returns before anything is shown.
void CheckingEntryField::checkNow() {
  if (isReadOnly()) return;
  const IString typed = trimmedText();
  const unsigned long fault = checkText(typed);
  const int wasValid = valid;
  if (fault) {
    reportCheckFailure(fault, typed);
    makeSound(informationSound);
    valid = 0;
  } else {
    pngGui::showValidationCode(0, IString(), IString(), IString(), IString(), 0);
    valid = 1;
  }
  if (valid == wasValid) return;
  kwShowErrorLook(this, valid);
  // The field's own colours go on after kwShowErrorLook has run, and also for a new fault in a
  // disabled field, which does not show the error colours.
  if (valid || !isEnabled()) showOwnColours();
}

// A handler installed earlier is destroyed here and detaches itself, so a field has at most one
// check on leaving.
void CheckingEntryField::checkOnLeaving(std::unique_ptr<CheckingEntryFocusHandler> handler) {
  focusHandler = std::move(handler);
}

QuotedEntryField::QuotedEntryField(unsigned long id, IWindow* parent, IWindow* owner, int value)
    : CheckingEntryField(id, parent, owner, kQuotedLimit, value) {
  checkOnLeaving(std::make_unique<QuotedEntryFocusHandler>(*this));
}

EditMaskEntryField::EditMaskEntryField(unsigned long id, IWindow* parent) : QuotedEntryField(id, parent, parent, 1) {}

// Only the character set is judged while typing: an empty text or a first apostrophe passes, and
// the inherited focus handler asks for the closing one.
unsigned long EditMaskEntryField::checkText(const IString& text) {
  for (const char c : text.str())
    if (c != '&' && c != '\'' && c != ' ') return entrymsg::kEditMaskCharacter;
  return 0;
}

unsigned long MessageIdEntryField::messageIdFault(const IString& text) {
  const std::string id = IString::stripTrailing(text).str();
  // The length test comes first, which keeps the prefix and digit reads inside the text. The first
  // failing test names the fault: CPF12 fails by its length, CPF12G4 by its G.
  if (id.size() != kMessageIdLimit) return entrymsg::kMessageIdLength;
  if (kwMessageIdPrefixValidation().validate(IString(id.substr(0, 3)))) return entrymsg::kMessageIdPrefix;
  for (size_t i = 3; i < id.size(); ++i)
    if (!isHexDigit(id[i])) return entrymsg::kMessageIdNumber;
  return 0;
}

MessageIdEntryField::MessageIdEntryField(unsigned long id, IWindow* parent, IWindow* owner)
    : CheckingEntryField(id, parent, owner ? owner : parent, kMessageIdLimit) {
  checkOnLeaving(std::make_unique<MessageIdFocusHandler>(*this));
}

namespace {

// A name the node accepts. Nothing typed is not judged: the page that owns
// the field says what an empty name means when the field is left.
class NodeNameValidation : public kwValidation {
 public:
  explicit NodeNameValidation(AnyNode* node) : node(node) {}
  unsigned long validate(const IString& text) override {
    // The node's own message id becomes the result, so isNameValid has to set it for a refusal to
    // count. Without a node every name passes.
    unsigned message = 0;
    return node && text.length() && !node->isNameValid(text, &message) ? message : 0;
  }

 private:
  AnyNode* node;
};

}  // namespace

ValidatedEntryField::ValidatedEntryField(unsigned long id, IWindow* parent, kwValidation* validation)
    : CheckingEntryField(id, parent, parent, kValidatedLimit), validation(validation) {}

// ownCheck is declared before validation in the class, so it is already built when validation
// takes its pointer; swapping the two members would break this.
ValidatedEntryField::ValidatedEntryField(unsigned long id, IWindow* parent, IWindow* owner, AnyNode* node)
    : CheckingEntryField(id, parent, owner, kValidatedLimit),
      ownCheck(std::make_unique<NodeNameValidation>(node)),
      validation(ownCheck.get()) {}

// Defined here because the header only forward-declares kwValidation, and unique_ptr needs the
// complete type to delete it.
ValidatedEntryField::~ValidatedEntryField() = default;

unsigned long ValidatedEntryField::checkText(const IString& text) {
  return validation ? validation->validate(IString::upperCase(text)) : 0;
}

namespace {

// Room for `widest` in the field's own font, `frame` pixels beside it.
void sizeFor(IEntryField& field, const char* widest, unsigned long frame) {
  const IFont& font = field.font();
  field.setMinimumSize(ISize(font.textWidth(IString(widest)) + frame, font.maxCharHeight() + 8));
}

}  // namespace

IndicatorNumberEntryField::IndicatorNumberEntryField(unsigned long id, IWindow* parent)
    : CheckingEntryField(id, parent, parent, kIndicatorLimit) {
  sizeFor(*this, "00", 12);
  checkOnLeaving(std::make_unique<IndicatorNumberFocusHandler>(*this));
}

// An empty text, "0" and "00" pass here, as a zero may be the start of "05"; the focus handler
// refuses a number that is still zero.
unsigned long IndicatorNumberEntryField::checkText(const IString& text) {
  for (const char c : text.str())
    if (!std::isdigit(static_cast<unsigned char>(c))) return entrymsg::kIndicatorCharacter;
  return 0;
}

IndicatorNotEntryField::IndicatorNotEntryField(unsigned long id, IWindow* parent)
    : CheckingEntryField(id, parent, parent, kNegationLimit, 0) {
  sizeFor(*this, "N", 9);
  // checkNow puts the colour back only when the validity changes, so the first showing has to set
  // it here.
  showOwnColours();
}

// The class library's sixth colour, in the shade that reads on the field's
// white.
IColor IndicatorNotEntryField::negationColour() { return IColor(IColor::darkCyan); }

void IndicatorNotEntryField::showOwnColours() { setForegroundColor(negationColour()); }

unsigned long IndicatorNotEntryField::checkText(const IString& text) {
  for (const char c : text.str())
    if (c != 'N' && c != 'n' && c != ' ') return entrymsg::kNegationCharacter;
  return 0;
}

ListBoundEntryField::ListBoundEntryField(unsigned long id, IWindow* parent, IBaseListControl* list,
                                         QuietSelection quiet)
    : CheckingEntryField(id, parent, parent, kListLimit), list(list), quiet(std::move(quiet)) {}

// A match also selects the item, so this check has a side effect on the list. An empty text or a
// missing list is no fault and leaves the selection alone.
unsigned long ListBoundEntryField::checkText(const IString& text) {
  if (!text.length() || !list) return 0;
  // An item is named by its text up to the first blank: a line of a field
  // list carries the field's length and shift behind its name.
  const IString wanted = IString::upperCase(text);
  unsigned long found = IBaseListControl::notFound;
  for (unsigned long i = 0; i < list->count() && found == IBaseListControl::notFound; ++i) {
    const std::string item = list->itemText(i).str();
    // "CUSTNO 10A" is compared as "CUSTNO"; an item without a blank is compared whole, because
    // substr takes npos as the rest of the text. The first match ends the loop, so of two items
    // with the same name the earlier is selected.
    if (IString::upperCase(IString(item.substr(0, item.find(' ')))) == wanted) found = i;
  }
  if (found == IBaseListControl::notFound) return entrymsg::kNotInList;
  // An item already selected is not selected again. Without a quiet function the selection runs
  // directly, and the owner's handling of the list is not held off.
  if (list->selection() != found) {
    auto select = [this, found] { list->select(found); };
    if (quiet) quiet(select);
    else select();
  }
  return 0;
}

void ListBoundEntryField::reportCheckFailure(unsigned long messageId, const IString& text) {
  // A failed check leaves the selection as it was, so the second insert names the item still
  // selected; it is empty when there is no list or no selection.
  const unsigned long chosen = list ? list->selection() : IBaseListControl::notFound;
  pngGui::showValidationCode(static_cast<unsigned>(messageId), text,
                             chosen == IBaseListControl::notFound ? IString() : list->itemText(chosen), IString(),
                             IString(), 0);
}
