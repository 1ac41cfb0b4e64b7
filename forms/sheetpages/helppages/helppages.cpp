/*
 * Keyword pages that show a keyword's parameters as labelled text entries and write the user's
 * edits back into the keyword. A page is built from a list of parts, and labels and entries keep
 * one slot per part, so one index serves all three. Refreshing loads the entries from the keyword
 * and remembers what was shown; leaving an entry whose text differs stores it, notifies the change
 * and refreshes again. Parts handled by a GUI and its component hold a null entry slot and load
 * and store through that component. The message identifier page adds an indicator and an optional
 * data field, and puts the data field's parameter back behind the others when the indicator has
 * been changed.
 */
#include "forms/sheetpages/helppages/helppages.h"

#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/namesources.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/namepages.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/paramguis/messagekit.h"
#include "forms/sheetpages/paramguis/subcomponents.h"
#include "forms/sheetpages/paramguis/textguis.h"

namespace {
constexpr par_type kDataField = parameterKind(PAR_PROGRAM_FIELD);
constexpr unsigned long kDataFieldText = 10481;
constexpr unsigned short kDataFieldLength = 10;
// Stands in the keyword as the data field's name while the box is checked and no name has been
// typed. storeDataField later hands it to followName with the real name, and clearing the box
// removes the field made under it.
const char* const kNewDataField = "$NEW$FLD$";
}  // namespace

// Rows are given out from 2 upwards, one per part and two for a qualified pair. With placed false
// the controls are created but stay out of the cells, for a derived page to put in place with
// placePart.
TextPartsKeywordPage::TextPartsKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Part> given,
                                           int pairFrom, unsigned long extraRows, bool placed, unsigned long span,
                                           bool nameGuis)
    : KeywordInputPage(parent, keyword), parts(std::move(given)), pairFrom(pairFrom), span(span) {
  unsigned long row = 2;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    if (part.messageId) {
      addIdentifier(part, row, placed);
      ++row;
      continue;
    }
    // The pair is taken as a whole only when its second part exists. The extra step of i skips the
    // object, because addQualifiedName has already filled the label and entry slots of both parts.
    if (nameGuis && pairFrom >= 0 && i == static_cast<size_t>(pairFrom) && i + 1 < parts.size()) {
      addQualifiedName(row, placed);
      row += 2;
      ++i;
      continue;
    }
    IStaticText* label = placed ? addLabel(part.labelId, 2, row)
                                : own(new IStaticText(kwWidget::nextWindowId(), this, this, IRectangle(), IString()));
    label->setText(kwResourceText(part.labelId, part.fallback));
    labels.push_back(label);
    auto field = std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this);
    field->setLimit(part.limit);
    // The width grows with the limit up to 30 characters: a limit of 10 gives 10 * 8 + 16 = 96,
    // and a limit of 30 or more gives 256.
    field->setMinimumSize(
        ISize(std::min<unsigned long>(part.limit, 30) * 8 + 16, field->font().maxCharHeight() + 10));
    watch(field.get());
    if (placed) addToCell(field.get(), 4, row);
    ++row;
    entries.push_back(std::move(field));
  }
  if (placed) {
    // The extra rows are kept for what a derived page adds. The message identifier page has parts
    // in rows 2, 3 and 4, so row is 5 here and 7 with its two extra rows; rows 5 and 6 take the
    // indicator and the data field.
    row += extraRows;
    setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {row, 7}});
    fillBeyond(5, row);
  }
  // During construction this runs the refresh of this class, not a derived one, so a derived page
  // that adds controls has to refresh again at the end of its own constructor.
  refreshPage(kShowEveryValue, nullptr);
}

TextPartsKeywordPage::~TextPartsKeywordPage() = default;

// The identifier's label and entry are the GUI's items; the component
// writes the identifier first among the parameters.
void TextPartsKeywordPage::addIdentifier(const Part& part, unsigned long row, bool placed) {
  // Taken before the null entry is pushed below, so it is the index of this very part. entry()
  // needs it to answer with the GUI's entry for that empty slot.
  identifierPart = entries.size();
  identifier = std::make_unique<kwStringComponent>(keyword, parameterKind(part.kind), kwPosition{1});
  identifier->createWhenMissing = 1;
  auto* label = new kwStaticText(kwResourceText(part.labelId, part.fallback), this, 2, static_cast<uint32_t>(row));
  auto* gui = new kwMessageIdParameterGui(identifier.get(), label, this, 4, static_cast<uint32_t>(row),
                                          static_cast<uint32_t>(span), 1);
  identifier->setGui(gui);
  identifierEntry = static_cast<kwTextControl*>(gui->widget())->entry();
  labels.push_back(static_cast<IStaticText*>(label->control()));
  entries.push_back(nullptr);
  if (placed) identifier->place();
}

// The library and the object: one parameter written by the qualified-name
// component from the two name GUIs, the library first.
void TextPartsKeywordPage::addQualifiedName(unsigned long row, bool placed) {
  const auto at = static_cast<size_t>(pairFrom);
  const Part& library = parts[at];
  const Part& object = parts[at + 1];
  qualified = std::make_unique<kwQualifiedNameComponent>(keyword, parameterKind(object.kind));
  // Each part before the pair is one parameter: the name follows them, also
  // when it is written after a later one.
  qualified->writeAt(static_cast<unsigned char>(at + 1));
  const auto r = static_cast<uint32_t>(row), columns = static_cast<uint32_t>(span);
  auto* libraryLabel = new kwStaticText(kwResourceText(library.labelId, library.fallback), this, 2, r);
  auto* libraryGui = new kwLibraryNameParameterGui(qualified.get(), libraryLabel, this, 4, r, columns, 1, 1);
  auto* objectLabel = new kwStaticText(kwResourceText(object.labelId, object.fallback), this, 2, r + 1);
  auto* objectGui = new kwFileNameParameterGui(qualified.get(), objectLabel, this, 4, r + 1, columns, 1);
  if (library.defaultText.length()) libraryGui->setDefaultValue(library.defaultText);
  if (object.defaultText.length()) objectGui->setDefaultValue(object.defaultText);
  qualified->addGuis(libraryGui, objectGui);
  libraryEntry = static_cast<kwTextControl*>(libraryGui->widget())->entry();
  objectEntry = static_cast<kwTextControl*>(objectGui->widget())->entry();
  labels.push_back(static_cast<IStaticText*>(libraryLabel->control()));
  labels.push_back(static_cast<IStaticText*>(objectLabel->control()));
  // Two null slots keep the later parts at their own index, and make the loops in refreshPage and
  // controlLeft pass over entries that the component looks after.
  entries.push_back(nullptr);
  entries.push_back(nullptr);
  if (placed) {
    qualified->place();
  } else {
    // The derived page places the entries; the GUIs still take their events.
    libraryGui->startHandling();
    objectGui->startHandling();
  }
}

// Answers for every kind of part: the GUI's entry where the slot is null, the page's own entry
// otherwise, and null for an index past the end.
IEntryField* TextPartsKeywordPage::entry(size_t i) const {
  if (identifier && i == identifierPart) return identifierEntry;
  if (qualified && i == static_cast<size_t>(pairFrom)) return libraryEntry;
  if (qualified && i == static_cast<size_t>(pairFrom) + 1) return objectEntry;
  return i < entries.size() ? entries[i].get() : nullptr;
}

// The part must be a valid index, since labels is read unchecked. Both controls were created as
// children of this page, so they move to the canvas before they are given its cells.
void TextPartsKeywordPage::placePart(size_t part, IMultiCellCanvas& canvas, unsigned long row) {
  IEntryField* field = entry(part);
  for (IWindow* control : {static_cast<IWindow*>(labels[part]), static_cast<IWindow*>(field)})
    control->setParent(&canvas);
  canvas.addToCell(labels[part], 2, row);
  canvas.addToCell(field, 4, row);
}

int TextPartsKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  // A refresh within a refresh, or one caused by the page's own change, ends here, before any
  // entry is overwritten.
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  if (identifier && !identifier->isNotifying()) identifier->load(nullptr);
  if (qualified) qualified->load(nullptr);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!entries[i]) continue;
    const bool library = pairFrom >= 0 && i == static_cast<size_t>(pairFrom);
    const bool object = pairFrom >= 0 && i == static_cast<size_t>(pairFrom) + 1;
    // Library and object are two halves of one parameter, kept under the object's kind. The
    // library's entry therefore looks up the next part's kind, not its own.
    const Part& part = parts[library ? i + 1 : i];
    ND_Parm* p = keyword->findParameterOfKind(parameterKind(part.kind));
    const IString value = p ? IString(parameterText(p)) : IString();
    if (library)
      entries[i]->setText(TarsinFileName(value.c_str()).library());
    else if (object)
      entries[i]->setText(TarsinFileName(value.c_str()).fileName());
    else
      entries[i]->setText(value);
  }
  shown.clear();
  // Taken after the entries are filled, as the text that controlLeft compares with. GUI slots get
  // an empty string so that the indexes still match.
  for (const auto& e : entries) shown.push_back(e ? e->text() : IString());
  showDataField();
  refreshing = 0;
  return 1;
}

// Only for parts with an entry of the page's own, as the slot is used without a check. Blanks
// around the text are dropped and letters raised, so " myfile " gives "MYFILE"; nothing but blanks
// gives the part's default.
IString TextPartsKeywordPage::typedOrDefault(size_t part) const {
  const IString typed = IString::upperCase(IString::strip(entries[part]->text()));
  return typed.length() ? typed : parts[part].defaultText;
}

void TextPartsKeywordPage::store(size_t part) {
  const bool paired = pairFrom >= 0 && (part == static_cast<size_t>(pairFrom) || part == static_cast<size_t>(pairFrom) + 1);
  if (qualified && paired) {
    qualified->store(nullptr);
  } else if (paired) {
    const auto library = static_cast<size_t>(pairFrom);
    // Leaving either half writes both, since the keyword holds them as one parameter; the half
    // that was not edited is read again from its entry or its default.
    const TarsinFileName name(typedOrDefault(library + 1).c_str(), typedOrDefault(library).c_str());
    keyword->replaceParameter(name.c_str(), parameterKind(parts[library + 1].kind), 0);
  } else {
    keyword->replaceParameter(typedOrDefault(part).c_str(), parameterKind(parts[part].kind), 0);
  }
  notifyKeywordChange();
  refreshPage(kShowEveryValue, nullptr);
}

void TextPartsKeywordPage::controlLeft(IWindow* control, Leave) {
  if (dataEntry && control == dataEntry.get()) {
    storeDataField();
    return;
  }
  // An entry left as it was shown writes nothing.
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] && entries[i].get() == control && keyword && (i >= shown.size() || entries[i]->text() != shown[i]))
      store(i);
}

void TextPartsKeywordPage::controlEdited(IWindow* control) {
  raiseToUpperCase(control);
  if (!dataEntry || control != dataEntry.get() || refreshing) return;
  // The field's name is checked as it is typed; an empty one waits.
  const IString name = IString::strip(dataEntry->text());
  pendingMessageId = name.length() ? kwGeneralNameValidation(kDataFieldLength, 0, nullptr).validate(name) : 0;
  pendingMessageIsWarning = 0;
  showPending(control, name);
}

// ---- the message's data field --------------------------------------------------

void TextPartsKeywordPage::createDataField(unsigned long row, bool makesFields, unsigned long columns) {
  dataBox = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                        kwResourceText(kDataFieldText, "Message data field"));
  dataEntry = std::make_unique<NameEntryField>(kwWidget::nextWindowId(), this);
  dataEntry->setMinimumSize(ISize(kDataFieldLength * 8 + 16, dataEntry->font().maxCharHeight() + 10));
  watch(dataEntry.get());
  // The record's program fields of characters, any length.
  if (makesFields)
    dataFields = std::make_unique<kwRecordFieldList>(keyword ? keyword->parentNode() : nullptr, FT_CHARACTER,
                                                     IString("P"), 'A', -1);
  addToCell(dataBox.get(), 2, row);
  addToCell(dataEntry.get(), 4, row, columns, 1);
}

void TextPartsKeywordPage::showDataField() {
  if (!dataBox || !keyword) return;
  // The earlier value is put back rather than 0, so that a call from within refreshPage does not
  // end that refresh's guard early. The guard keeps controlSelected and controlEdited from taking
  // the changes made here for the user's.
  const int before = refreshing;
  refreshing = 1;
  ND_Parm* p = keyword->findParameterOfKind(kDataField);
  // Checked, its field not named yet: the box and the entry stay as they are.
  if (!p && dataBox->isSelected()) {
    refreshing = before;
    return;
  }
  const IString text = p ? IString(parameterText(p)) : IString();
  dataBox->select(p != nullptr);
  dataEntry->enable(p != nullptr);
  // The parameter holds the name with a leading "&" and the entry shows it without: "&CUST"
  // appears as "CUST", and storeDataField adds the sign again.
  dataEntry->setText(text.length() && text.c_str()[0] == '&' ? IString(text.c_str() + 1) : text);
  refreshing = before;
}

void TextPartsKeywordPage::storeDataField() {
  if (!keyword || !dataBox->isSelected()) return;
  IString name = IString::upperCase(IString::strip(dataEntry->text()));
  if (!name.length() && dataFields) name = IString(kNewDataField);
  // No name, or a name that is none: the keyword stays.
  if (!name.length() || !nameValidation::valid_Name(name)) return;
  // Left as it was: nothing changes.
  if (ND_Parm* p = keyword->findParameterOfKind(kDataField); p && parameterText(p) == "&" + name.str()) return;
  keyword->deleteParameterOfKind(kDataField, 0);
  keyword->createParameter(kDataField, ("&" + name.str()).c_str(), 0);
  // Comes after the parameter is written: the field list is told that the placeholder now goes by
  // the typed name.
  if (dataFields) dataFields->followName(IString(kNewDataField), name, -1);
  notifyKeywordChange();
}

// Deletes the parameter and creates it again to bring it behind the others. A parameter with no
// successor is already last and is left alone, without a change notice. The text is copied first,
// because the delete takes away the parameter it is read from.
void TextPartsKeywordPage::keepDataFieldLast() {
  ND_Parm* p = keyword ? keyword->findParameterOfKind(kDataField) : nullptr;
  if (!p || !p->next) return;
  const std::string text = parameterText(p);
  keyword->deleteParameterOfKind(kDataField, 0);
  keyword->createParameter(kDataField, text.c_str(), 0);
  notifyKeywordChange();
}

void TextPartsKeywordPage::controlSelected(IWindow* control) {
  if (!dataBox || control != dataBox.get() || !keyword || refreshing) return;
  const bool on = dataBox->isSelected();
  dataEntry->enable(on);
  if (on) {
    storeDataField();
  } else if (keyword->findParameterOfKind(kDataField)) {
    keyword->deleteParameterOfKind(kDataField, 0);
    // The placeholder field made for it goes with it.
    if (dataFields && dataFields->findNode(IString(kNewDataField), 1)) dataFields->removeNode(IString(kNewDataField));
    notifyKeywordChange();
  }
}

// ---- message identifiers ------------------------------------------------------

std::vector<TextPartsKeywordPage::Part> messageIdParts(int fileKind) {
  // The library and the message file share one kind because the pair is written as one parameter.
  // The last value marks the first part as the message identifier, which gets its own GUI.
  return {{10682, "Message identifier", 19, 7, IString(), true},
          {10701, "Library", fileKind, 10, IString()},
          {10683, "Message file", fileKind, 10, IString()}};
}

MessageIdKeywordPage::MessageIdKeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextPartsKeywordPage(parent, keyword, messageIdParts(33), 1, 2, true, 2, true) {
  createIndicator(indicator, 10480, 2, 5);
  createDataField(6, true, 2);
  // The entries' column takes the room; the spin's and the one beside it
  // keep theirs.
  setSizes({{1, 7}, {3, 7}, {6, 7}}, {{1, 7}, {7, 7}});
  setColumnWidth(4, 1, true);
  // The refresh in the base constructor ran before the indicator and the data field existed; this
  // one fills them.
  refreshPage(kShowEveryValue, nullptr);
}

int MessageIdKeywordPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The base class makes the same test but returns 1 either way, so its result cannot tell whether
  // it refreshed. Without the test here the indicator would be shown anew even when the refresh
  // was refused.
  if (refreshing || isOwnChange() || !keyword) return 1;
  TextPartsKeywordPage::refreshPage(id, data);
  showIndicator(indicator);
  return 1;
}

// A new indicator goes before the data field.
void MessageIdKeywordPage::controlLeft(IWindow* control, Leave why) {
  if (indicatorLeft(indicator, control, why))
    keepDataFieldLast();
  else
    TextPartsKeywordPage::controlLeft(control, why);
}

void MessageIdKeywordPage::controlSelected(IWindow* control) {
  if (indicatorSelected(indicator, control))
    keepDataFieldLast();
  else
    TextPartsKeywordPage::controlSelected(control);
}

namespace kwpages {

}  // namespace kwpages
