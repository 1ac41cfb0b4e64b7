#include "forms/sheetpages/nodepages/editing.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>

#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {

constexpr unsigned long kNoEditingText = 10327, kEditCodeText = 10328, kExampleText = 10329, kEditWordText = 10333,
                        kEditMaskText = 10334,
                        kModifierText = 10847, kEmptyEditWord = 24201, kBadEditMask = 24202, kEditingHelp = 28057;
constexpr MNotifier::ChangeId kEditingChanges[] = {1070, 1071, 1072};
// A field made of another type (1063) or usage (1064), or given another
// length, place or decimals (1054, 1058, 1061).
constexpr MNotifier::ChangeId kShapeChanges[] = {1054, 1058, 1061, 1063, 1064};
constexpr const char* kModifiers[] = {" ", "$", "*"};

// The text of a keyword's first parameter, or empty.
std::string firstText(ND_Keyword* keyword) {
  if (!keyword || !keyword->firstParm || !QryParmIsText(keyword->firstParm) || !keyword->firstParm->parmValue.text)
    return std::string();
  return keyword->firstParm->parmValue.text;
}

// Shift-out and shift-in characters of double-byte text in an edit word.
std::string withoutShifts(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\x0e' && c != '\x0f') out += c;
  return out;
}

}  // namespace

// ---- table of edit codes ----------------------------------------------------

bool editCodeTakesModifier(char code) {
  return (code >= '1' && code <= '4') || (code >= 'A' && code <= 'D') || (code >= 'J' && code <= 'Q');
}

EditCodeTable::EditCodeTable(IWindow* parent, IWindow* owner) : EditCodeContainer(parent, owner) {
  setMinimumSize(ISize(300, 120));
}

char EditCodeTable::currentCode() const {
  auto* row = dynamic_cast<EditCodeObject*>(cursoredObject());
  const std::string text = row ? std::string(row->code()) : std::string();
  return text.empty() ? ' ' : text[0];
}

void EditCodeTable::showCode(char code) {
  if (EditCodeObject* row = rowOf(IString(std::string(1, code)))) {
    setCursor(row);
    deselectAll();
    setSelected(row);
    return;
  }
  deselectAll();
}

// ---- page ---------------------------------------------------------------------

FieldEditPage::FieldEditPage(IWindow* parent, FieldNode* field)
    : PropertyPage(pageId, parent),
      field(field),
      noEditing(noEditingId, this, this, IRectangle(), pageText(kNoEditingText)),
      editCode(editCodeId, this, this, IRectangle(), pageText(kEditCodeText)),
      editWord(editWordId, this, this, IRectangle(), pageText(kEditWordText)),
      exampleLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kExampleText)),
      modifierLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kModifierText)),
      exampleField(exampleId, this, this),
      codeGroup(kwWidget::nextWindowId(), this, this),
      modifiers(modifierId, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      word(wordEntryId, this, this) {
  codes = std::make_unique<EditCodeTable>(&codeGroup, this);
  exampleField.setReadOnly();
  exampleField.setMinimumSize(ISize(160, exampleField.font().maxCharHeight() + 10));
  word.setMinimumSize(ISize(260, word.font().maxCharHeight() + 10));
  for (const char* m : kModifiers) modifiers.addAsLast(IString(m));
  addToCell(&noEditing, 2, 2);
  addToCell(&exampleLabel, 4, 2);
  addToCell(&exampleField, 6, 2, 2, 1);
  addToCell(&editCode, 2, 4);
  addToCell(&modifierLabel, 4, 4, 3, 1);
  addToCell(&modifiers, 7, 4);
  codeGroup.addToCell(codes.get(), 2, 1);
  codeGroup.setColumnWidth(1, 7);
  codeGroup.setColumnWidth(2, 7, true);
  addToCell(&codeGroup, 2, 5, 6, 1);
  addToCell(&editWord, 2, 7);
  addToCell(&word, 4, 7, 4, 1);
  // Display files only, and not for date and time constants.
  const unsigned type = field ? field->fieldType() : 0;
  if (DDSModel::isDSPF() && type != FT_DATE_CONSTANT && type != FT_TIME_CONSTANT) {
    maskBox = std::make_unique<ICheckBox>(maskSwitchId, this, this, IRectangle(), pageText(kEditMaskText));
    mask = std::make_unique<EditMaskEntryField>(maskEntryId, this);
    mask->setMinimumSize(word.minimumSize());
    addToCell(maskBox.get(), 2, 9);
    addToCell(mask.get(), 4, 9, 4, 1);
    relay.watch(mask.get());
  }
  for (unsigned long c : {1ul, 3ul, 5ul, 8ul}) setColumnWidth(c, 7);
  setColumnWidth(6, 1, true);
  for (unsigned long r : {1ul, 3ul, 6ul, 8ul, 10ul}) setRowHeight(r, 7);
  setRowHeight(5, 60, true);
  helpId_ = kEditingHelp;
  firstFocus_ = &noEditing;
  relay.watch(&word);
  relay.onSelect = [this](IWindow* control) {
    selected(control);
    return 0;
  };
  relay.onEdit = [this](IWindow* control) {
    if (control == &word && !refreshing) showExample();
    return 0;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (!refreshing && !handling) left(control);
  };
  IContainerHandler::handleEventsFor(this);
}

FieldEditPage::~FieldEditPage() { IContainerHandler::stopHandlingEventsFor(this); }

IString FieldEditPage::sampleEditWord(unsigned length, unsigned decimals) {
  std::string text(length, ' ');
  if (decimals && decimals <= length) text.insert(length - decimals, ".");
  return IString("'" + text + "'");
}

std::string FieldEditPage::editWordOf(const IString& typed) {
  std::string text(typed.c_str(), typed.length());
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::string();
  text = text.substr(first, last - first + 1);
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  return text;
}

std::string FieldEditPage::literalBody(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\'') {
      out += body[i];
    } else {
      out += "''";
      if (i + 1 < body.size() && body[i + 1] == '\'') ++i;
    }
  }
  return out;
}

char FieldEditPage::modifierChar() const {
  const unsigned long at = modifiers.selection();
  return at == 1 ? '$' : at == 2 ? '*' : ' ';
}

int FieldEditPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  const bool ours = id == kShowEveryValue || std::find(std::begin(kEditingChanges), std::end(kEditingChanges), id) !=
                                                 std::end(kEditingChanges);
  const bool shape = std::find(std::begin(kShapeChanges), std::end(kShapeChanges), id) != std::end(kShapeChanges);
  if ((!ours && !shape) || !field || (updating && id != kShowEveryValue)) return 1;
  // A new usage, length or decimals gives another sample and another mask.
  if (shape) {
    sampleShown.clear();
    sampleDigits.clear();
  }
  Guard guard(refreshing);
  char code = ' ', extra = ' ';
  ND_Keyword* codeKeyword = field->EDTCDE(&code, &extra);
  ND_Keyword* wordKeyword = field->findKeyword(TK_EDTWRD);
  ND_Keyword* maskKeyword = field->findKeyword(TK_EDTMSK);
  if (codeKeyword) {
    editCode.select();
    codes->enable();
    codes->showCode(code);
    modifiers.select(extra == '$' ? 1 : extra == '*' ? 2 : 0);
    modifiers.enable(editCodeTakesModifier(code));
    word.setReadOnly(true);
  } else if (wordKeyword) {
    editWord.select();
    codes->disable();
    modifiers.disable();
    word.setReadOnly(false);
    word.setText(IString(withoutShifts(firstText(wordKeyword))));
  } else {
    noEditing.select();
    codes->disable();
    modifiers.disable();
    word.setReadOnly(true);
    word.setText(sampleEditWord(field->length(), field->decimals()));
  }
  if (maskBox) {
    maskBox->select(maskKeyword != nullptr);
    maskWritten = IString(firstText(maskKeyword));
    showEditMask(maskWritten);
    enableMask(!noEditing.isSelected());
  }
  showExample();
  // Without a mask the entry offers the one the editing gives; a mask in
  // use follows a new length.
  if (maskBox && maskBox->isEnabled()) {
    if (!maskKeyword)
      showEditMask(derivedMask());
    else if (shape)
      deriveMaskAgain();
  }
  return 1;
}

IString FieldEditPage::derivedMask() {
  const IString built = editMaskText();
  return built.length() ? IString("'" + std::string(built.c_str(), built.length()) + "'") : IString();
}

void FieldEditPage::deriveMaskAgain() {
  if (!maskBox || !maskBox->isSelected()) return;
  const IString built = derivedMask();
  if (!built.length() || built == mask->text()) return;
  showEditMask(built);
  applyEditMask(built);
}

void FieldEditPage::enableMask(bool allowed) {
  if (!maskBox) return;
  const char usage = field->fieldUsage();
  const bool input = usage == 'B' || usage == 'I';
  maskBox->enable(allowed && input);
  mask->enable(allowed && input && maskBox->isSelected());
}

std::string FieldEditPage::buildSample(unsigned fieldType, char usage, unsigned length, unsigned decimals) {
  switch (fieldType) {
    case FT_PAGNBR_CONSTANT:
    case FT_ZONED:
    case FT_PACKED:
    case FT_BINARY: {
      const char digit = usage == 'I' ? '3' : usage == 'B' ? '9' : '6';
      std::string out(std::max(1u, length), digit);
      if (decimals > 0 && decimals < length)
        out.insert(length - decimals, 1, DDSModel::queryDecimalSymbol() == ',' ? ',' : '.');
      return out + "-";
    }
    case FT_DATE_CONSTANT:
    case FT_TIME_CONSTANT: {
      // Today's date (month, day and year, the year in four digits for a
      // constant of length 8) or the time of day, as digits the edit code
      // takes. The file's host record holds the host's names, no samples.
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char out[16] = {};
      if (fieldType == FT_TIME_CONSTANT)
        std::strftime(out, sizeof out, "%H%M%S", &local);
      else
        std::strftime(out, sizeof out, length == 8 ? "%m%d%Y" : "%m%d%y", &local);
      return out;
    }
    default:
      return std::string();
  }
}

void FieldEditPage::showExample() {
  if (!field) return;
  if (sampleShown.empty()) {
    sampleShown = buildSample(field->fieldType(), field->fieldUsage(), field->length(), field->decimals());
    // The editing routines place the decimals themselves: they take the
    // digits and the sign alone.
    for (char c : sampleShown)
      if (c != '.' && c != ',') sampleDigits += c;
  }
  if (sampleDigits.empty()) return;
  const char* out = nullptr;
  if (editCode.isSelected())
    field->updateEditExample(1, sampleDigits.c_str(), nullptr, codes->currentCode(), modifierChar(), &out);
  else if (editWord.isSelected() && !editWordOf(word.text()).empty())
    field->updateEditExample(2, sampleDigits.c_str(), editWordOf(word.text()).c_str(), ' ', ' ', &out);
  else if (noEditing.isSelected())
    out = sampleShown.c_str();
  exampleField.setText(IString(out ? out : ""));
}

IString FieldEditPage::editMaskText() {
  // Digits go where the edit word has a blank, a zero or an asterisk; the
  // edit code's example shows them as digits.
  std::string positions;
  if (editWord.isSelected()) {
    positions = editWordOf(word.text());
    for (char& c : positions) c = c == ' ' || c == '0' || c == '*' ? ' ' : '&';
  } else if (editCode.isSelected()) {
    IString shown = exampleField.text();
    positions.assign(shown.c_str(), shown.length());
    for (char& c : positions) c = std::isdigit(static_cast<unsigned char>(c)) ? ' ' : '&';
  }
  return IString(positions);
}

void FieldEditPage::applyEditCode() {
  const char code = codes->currentCode();
  modifiers.enable(editCodeTakesModifier(code));
  if (code == ' ') return;
  Guard guard(updating);
  field->setEDTCDE(code, editCodeTakesModifier(code) ? modifierChar() : ' ');
  showExample();
  deriveMaskAgain();
}

void FieldEditPage::applyEditWord() {
  // The word stands between apostrophes; without them the field keeps its
  // editing.
  const IString typed = IString::strip(word.text());
  const std::string text = editWordOf(typed);
  if (text.empty() || typed.length() < 2 || !typed.isLike("'*'")) {
    showPageMessage(kEmptyEditWord);
    return;
  }
  Guard guard(updating);
  field->setEDTWRD(literalBody(text).c_str());
  showExample();
  deriveMaskAgain();
}

void FieldEditPage::applyEditMask(const IString& text) {
  Guard guard(updating);
  const std::string body = literalBody(editWordOf(text));
  field->setEDTMSK(body.c_str());
  maskWritten = IString("'" + body + "'");
}

void FieldEditPage::showEditMask(const IString& text) {
  if (mask) mask->setText(text);
}

bool FieldEditPage::selectedChanged(IContainerEvent& event) {
  if (refreshing || handling || event.container() != codes.get() || !editCode.isSelected()) return false;
  Guard guard(handling);
  clearPageMessage();
  applyEditCode();
  return false;
}

void FieldEditPage::selected(IWindow* control) {
  if (refreshing || handling) return;
  Guard guard(handling);
  clearPageMessage();
  if (control == &noEditing && noEditing.isSelected()) {
    codes->disable();
    modifiers.disable();
    word.setReadOnly(true);
    enableMask(false);
    Guard changing(updating);
    field->deleteEditKeywords();
  } else if (control == &editCode && editCode.isSelected()) {
    codes->enable();
    word.setReadOnly(true);
    enableMask(true);
    applyEditCode();
  } else if (control == &editWord && editWord.isSelected()) {
    codes->disable();
    modifiers.disable();
    word.setReadOnly(false);
    enableMask(true);
    applyEditWord();
  } else if (maskBox && control == maskBox.get()) {
    if (maskBox->isSelected()) {
      mask->enable();
      IString typed = mask->text();
      typed.strip();
      const IString built = derivedMask();
      if (!typed.length() || !built.length()) {
        showPageMessage(kBadEditMask);
      } else {
        showEditMask(built);
        applyEditMask(built);
      }
    } else {
      if (ND_Keyword* present = field->findKeyword(TK_EDTMSK)) {
        Guard changing(updating);
        field->deleteKeyword(present, nullptr);
      }
      mask->disable();
    }
  } else if (control == &modifiers) {
    applyEditCode();
  }
}

void FieldEditPage::left(IWindow* control) {
  clearPageMessage();
  if (control == &word && editWord.isSelected()) {
    applyEditWord();
    return;
  }
  if (mask && control == mask.get() && mask->isEnabled()) {
    // One mask character for each character of the edit word (of the
    // example, for an edit code).
    IString typed = mask->text();
    typed.strip();
    const std::string body = editWordOf(typed);
    const size_t wanted = editWord.isSelected() ? editWordOf(word.text()).size() : exampleField.text().length();
    if (body.empty() || body.size() != wanted) {
      showPageMessage(kBadEditMask);
      return;
    }
    if (typed != maskWritten) applyEditMask(typed);
  }
}
