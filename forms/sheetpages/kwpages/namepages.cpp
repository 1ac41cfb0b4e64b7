/*
 * Checks, shows and stores the names a user types as keyword parameters. An edit raises the
 * entry's text to upper case before the base page handles it, and the validateText overrides
 * report through the shared pendingMessageId and pendingMessageIsWarning, where an id of 0 means
 * no message. The constructors set parameter kinds, limits and message numbers, and preparePage
 * runs on the finished object afterwards; the CSRLOC page instead assembles itself from components
 * inside its constructor. Both refreshPage overrides skip the page's own changes and guard against
 * re-entry with the refreshing flag.
 */
#include "forms/sheetpages/kwpages/namepages.h"

#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/paramguis/multiname.h"

namespace {

// Sets both the text limit of the name pages and the width of their entries, 10 * 8 + 16 = 96, so
// the two change together.
constexpr unsigned short kNameLength = 10;

// The entry of a name: the characters of a name only, ten at most.
std::unique_ptr<NameEntryField> newNameEntry(IWindow* page) {
  auto field = std::make_unique<NameEntryField>(kwWidget::nextWindowId(), page);
  field->setMinimumSize(ISize(kNameLength * 8 + 16, field->font().maxCharHeight() + 10));
  return field;
}

}  // namespace

// ---- the three name variants -------------------------------------------------

NameKeywordPage::NameKeywordPage(IWindow* parent, KeywordNode* keyword) : TextKeywordPage(parent, keyword) {
  textLimit = kNameLength;
  invalidMessageId = kwpagemsg::kInvalidText;
}

// A message already pending wins: valid_Name is not even called then, and the first problem found
// is the one reported. A bad name is an error, so the warning flag is cleared together with
// setting the message.
void NameKeywordPage::validateText(IString& text) {
  if (!pendingMessageId && !nameValidation::valid_Name(text)) {
    pendingMessageId = invalidMessageId;
    pendingMessageIsWarning = 0;
  }
}

// release() empties the unique_ptr, so the field outlives this statement and own() gets the raw
// pointer.
IWindow* NameKeywordPage::createTextControl() { return own(newNameEntry(this).release()); }

void NameKeywordPage::controlEdited(IWindow* control) {
  // Raised first, so that the base handler already meets the upper-case text; edits of other
  // controls go straight to it.
  if (control == text) raiseToUpperCase(control);
  TextKeywordPage::controlEdited(control);
}

NameNameKeywordPage::NameNameKeywordPage(IWindow* parent, KeywordNode* keyword) : TwoTextKeywordPage(parent, keyword) {
  textLimit = kNameLength;
  secondTextLimit = kNameLength;
}

void NameNameKeywordPage::validateText(IString& text) {
  if (!pendingMessageId && !nameValidation::valid_Name(text)) pendingMessageId = invalidMessageId;
}

// The second entry reports with a message number of its own, but a message already pending is kept
// here too.
void NameNameKeywordPage::validateSecondText(IString& text) {
  if (!pendingMessageId && !nameValidation::valid_Name(text)) pendingMessageId = secondInvalidMessageId;
}

IWindow* NameNameKeywordPage::createTextControl() { return own(newNameEntry(this).release()); }

// Ownership passes to the caller in the unique_ptr, unlike the first entry, which is handed to
// own().
std::unique_ptr<IEntryField> NameNameKeywordPage::createSecondTextControl() { return newNameEntry(this); }

void NameNameKeywordPage::controlEdited(IWindow* control) {
  if (control == text || control == second.get()) raiseToUpperCase(control);
  TwoTextKeywordPage::controlEdited(control);
}

NameNumberKeywordPage::NameNumberKeywordPage(IWindow* parent, KeywordNode* keyword, int digits, int lowerLimit,
                                             int upperLimit, int initialValue)
    : TextNumberKeywordPage(parent, keyword, digits, lowerLimit, upperLimit, initialValue) {
  textLimit = kNameLength;
  invalidMessageId = kwpagemsg::kInvalidText;
}

void NameNumberKeywordPage::validateText(IString& text) {
  if (!pendingMessageId && !nameValidation::valid_Name(text)) pendingMessageId = invalidMessageId;
}

IWindow* NameNumberKeywordPage::createTextControl() { return own(newNameEntry(this).release()); }

void NameNumberKeywordPage::controlEdited(IWindow* control) {
  if (control == text) raiseToUpperCase(control);
  TextNumberKeywordPage::controlEdited(control);
}

// ---- PASSRCD ----------------------------------------------------------------------

PASSRCD_KeywordPage::PASSRCD_KeywordPage(IWindow* parent, KeywordNode* keyword) : NameKeywordPage(parent, keyword) {
  labelId = 10676;
  parmType = parameterKind(34);
  // Replaces the kInvalidText that the NameKeywordPage constructor has set just before.
  invalidMessageId = 24024;
  setHelpId(28148);
}

// The name rules come first: a malformed name ends as an error and is not looked up. Only a
// well-formed one is searched for, beginning at the file's first record, and the blanks are
// stripped from a copy, so the caller's text stays as typed.
void PASSRCD_KeywordPage::validateText(IString& text) {
  NameKeywordPage::validateText(text);
  if (pendingMessageId) return;
  const IString name = IString::strip(text);
  if (!AnyNode::findName(QryFirst(DDSModel::filePtr(), NT_RECORD), name.c_str(), nullptr)) {
    pendingMessageId = kwpagemsg::kNoSuchRecord;
    pendingMessageIsWarning = 1;
  }
}

// ---- HLPSCHIDX and CDEFNT ----------------------------------------------------------

QualifiedNameKeywordPage::QualifiedNameKeywordPage(IWindow* parent, KeywordNode* keyword, par_type kind,
                                                   unsigned long defaultNameId)
    : NameNameKeywordPage(parent, keyword), defaultNameId(defaultNameId) {
  // Both entries show parts of one parameter, so the two kinds are equal; refreshPage and
  // controlLeft work with parmType alone.
  parmType = kind;
  secondParmType = kind;
  // The library may be left out.
  parmRequired = 0;
}

// Splits the stored parameter over the two entries: file F in library L puts L in text and F in
// second. Without a parameter the name entry gets a default, which is then passed on for the
// keyword as well, so showing the page is not purely reading. The result is 1 on every path, also
// when an entry or the keyword is missing.
int QualifiedNameKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !text || !second || !keyword) return 1;
  refreshing = 1;
  if (ND_Parm* p = keyword->findParameterOfKind(parmType)) {
    const TarsinFileName name(parameterText(p).c_str());
    setTextOf(text, name.library());
    second->setText(name.fileName());
  } else {
    // The entry has to be filled before the next call, which receives the entry itself and not a
    // string. With a defaultNameId of 0 the default is just "?".
    second->setText(defaultNameId ? kwResourceText(defaultNameId, "?") : IString("?"));
    replaceTextParameter(second.get(), parmType, 0, 0, 1, 1);
  }
  // Left set, the flag would make each later refresh return at the guard above.
  refreshing = 0;
  return 1;
}

// Library and name form one parameter, so leaving either entry stores both together. After a
// validation error nothing is stored: Enter keeps the message and the typed text for correction,
// while any other way of leaving drops both and shows the keyword's value again.
void QualifiedNameKeywordPage::controlLeft(IWindow* control, Leave why) {
  if (control != text && control != second.get()) return;
  if (!hasValidationError()) {
    storeQualifiedNameParameter(dynamic_cast<IEntryField*>(text), second.get(), parmType);
    return;
  }
  if (why == Leave::enterKey) return;
  // Cleared before showPending, so that it finds no message left to show; the refresh then
  // overwrites the rejected text.
  pendingMessageId = 0;
  pendingMessageIsWarning = 0;
  showPending(control, IString());
  refreshPage(kShowEveryValue, nullptr);
}

// ---- HLPSEQ ------------------------------------------------------------------------

HLPSEQ_KeywordPage::HLPSEQ_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : NameNumberKeywordPage(parent, keyword, 2, 0, 99, 0) {
  // The base arguments allow the number two digits and the range 0 to 99, starting from 0.
  labelId = 10483;
  parmType = parameterKind(54);
  spinLabelId = 10484;
  spinParmType = parameterKind(72);
  // Both the group and its number are required: no check box.
  numberRequired = 1;
  setHelpId(28142);
}

// The flag spans both loads, so a refresh set off by filling the name returns at once and cannot
// interrupt the load of the number.
int HLPSEQ_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !spin || !keyword) return 1;
  refreshing = 1;
  loadTextParameter(text, parmType, 0, 1, stripBlanks, 0);
  loadNumberParameter(spin.get(), spinParmType, 1, 1);
  refreshing = 0;
  return 1;
}

// ---- ALIAS and ALTNAME ----------------------------------------------------------------

AliasKeywordPage::AliasKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long malformedMessageId,
                                   unsigned long takenMessageId)
    : TextKeywordPage(parent, keyword), malformedMessageId(malformedMessageId), takenMessageId(takenMessageId) {}

// Works on a stripped copy and tests in two stages: the subclass's isWellFormed decides on an
// error, and only a name that passes is compared with others, where a clash is a warning. The
// subclass also picks, through firstOfNames, where that comparison starts.
void AliasKeywordPage::validateText(IString& typed) {
  const IString name = IString::strip(typed);
  if (!isWellFormed(name)) {
    pendingMessageId = malformedMessageId;
    pendingMessageIsWarning = 0;
    return;
  }
  // Without a keyword or a parent node there is nothing to compare with, and a well-formed name
  // passes.
  anynode* holder = keyword ? keyword->parentNode() : nullptr;
  if (!holder) return;
  if (!AnyNode::isNameUnique(firstOfNames(holder), name, holder)) {
    pendingMessageId = takenMessageId;
    pendingMessageIsWarning = 1;
  }
}

void AliasKeywordPage::controlEdited(IWindow* control) {
  if (control == text) raiseToUpperCase(control);
  TextKeywordPage::controlEdited(control);
}

// ---- CSRLOC ----------------------------------------------------------------------------

namespace {
// A field name at its place in the keyword, of the kind the keyword has
// there (a program field's name while it has none).
class FieldNameAtComponent : public kwMultiNameComponent {
 public:
  // Positions count from 1. The kind is read once, at construction, from the parameter then at
  // that position; with no keyword or no such parameter it is PAR_PROGRAM_FIELD.
  FieldNameAtComponent(KeywordNode* keyword, unsigned char position, kwNameSource* names, unsigned short width)
      : kwMultiNameComponent(keyword, kwPosition{position}, names, width) {
    ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(position)) : nullptr;
    kind = p ? static_cast<int>(p->parmType) : static_cast<int>(PAR_PROGRAM_FIELD);
  }
};
constexpr unsigned short kLocationDigits = 3;
}  // namespace

CSRLOC_KeywordPage::CSRLOC_KeywordPage(IWindow* parent, KeywordNode* keyword) : KeywordWidgetPage(parent, keyword) {
  setHelpId(helpPanel);
  const unsigned long labels[] = {10678, 10679};
  for (unsigned char i = 0; i < 2; ++i) {
    // Rows 2 and 4 take the two entries: i = 0 gives row 2 and parameter 1, i = 1 gives row 4 and
    // parameter 2. Row 3 stays free between them.
    const uint32_t row = 2u + 2u * i;
    // The component owns its list of the record's hidden three-digit fields.
    auto* names = new kwRecordFieldList(keyword ? keyword->parentNode() : nullptr, FT_ZONED, "H", 'S',
                                        kLocationDigits);
    auto* component = new FieldNameAtComponent(keyword, static_cast<unsigned char>(i + 1), names, kLocationDigits);
    entries[i] = new kwTextComboBox(this, 4, row);
    component->setGui(
        new FieldNameListGui(component, names, new kwStaticText(kwResourceText(labels[i]), this, 2, row), entries[i]));
    addWidget(component);
  }
  for (unsigned long column : {1ul, 3ul, 5ul}) setColumnWidth(column, 7);
  for (unsigned long row : {1ul, 5ul}) setRowHeight(row, 7);
  setColumnWidth(6, 1, true);
  setRowHeight(6, 1, true);
  // Placing and loading come last, once both components have their GUIs and are added to the page.
  placeGuis();
  refreshPage(kShowEveryValue, nullptr);
}

namespace kwpages {

PropertiesPage* makeCursorLocationPage(IWindow* parent, KeywordNode* keyword) {
  return new CSRLOC_KeywordPage(parent, keyword);
}

// preparePage is called only after construction, when labelId, parmType and the message number are
// set and virtual calls reach the PASSRCD overrides. The cursor location page needs no such call,
// as its constructor finishes the work.
PropertiesPage* makePassRecordPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new PASSRCD_KeywordPage(parent, keyword);
  page->preparePage();
  return page;
}

PropertiesPage* makeHelpSequencePage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new HLPSEQ_KeywordPage(parent, keyword);
  page->preparePage();
  return page;
}

}  // namespace kwpages
