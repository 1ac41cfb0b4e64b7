#include "forms/sheetpages/kwpages/dfnchrpage.h"

#include <cstdio>
#include <string>

#include "forms/sheetpages/kit/widgets.h"

namespace {

constexpr unsigned long kListText = 10700, kNewText = 10265, kChangeText = 10266, kDeleteText = 10267,
                        kCodeText = 10541, kPatternText = 10542;
constexpr par_type kDefinitionKind = 30;
constexpr int kCodeDigits = 2, kPatternDigits = 18;

// The digits of a hexadecimal literal X'..', or the text as it is.
std::string digitsOf(const char* literal) {
  std::string s = literal ? literal : "";
  if (s.size() >= 3 && (s[0] == 'X' || s[0] == 'x') && s[1] == '\'' && s.back() == '\'') return s.substr(2, s.size() - 3);
  return s;
}

std::string literalOf(const IString& digits) { return "X'" + IString::upperCase(digits).str() + "'"; }

IString buttonText(unsigned long id) { return IString(kwResourceText(id)).change("~", ""); }

}  // namespace

DFNCHR_KeywordPage::DFNCHR_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(parent, keyword),
      listLabel(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              kwResourceText(kListText))),
      codeLabel(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                              kwResourceText(kCodeText))),
      patternLabel(std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                 kwResourceText(kPatternText))),
      characters(std::make_unique<IListBox>(kwWidget::nextWindowId(), this, this)),
      code(std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this)),
      pattern(std::make_unique<IEntryField>(kwWidget::nextWindowId(), this, this)),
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
  // Column i is byte i of the pattern, row j its bit 0x80 >> (j - 1).
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kDots; ++row) {
      dots.push_back(std::make_unique<ICheckBox>(kwWidget::nextWindowId(), grid.get(), this));
      grid->addToCell(dots.back().get(), static_cast<unsigned long>(column + 1), static_cast<unsigned long>(row));
    }
  grid->setColumnWidth(1, 0, true);
  grid->setColumnWidth(11, 0, true);
  code->setLimit(kCodeDigits);
  pattern->setLimit(kPatternDigits);
  // Wide enough for the widest digits, with the frame around them.
  const unsigned long frame = 2 * pattern->font().avgCharWidth();
  pattern->setMinimumSize(ISize(pattern->font().textWidth(IString(std::string(kPatternDigits, 'D'))) + frame,
                                pattern->minimumSize().height()));
  code->setMinimumSize(ISize(code->font().textWidth(IString("DDD")) + frame, code->minimumSize().height()));

  addToCell(listLabel.get(), 2, 2);
  addToCell(characters.get(), 2, 3, 1, 6);
  addToCell(buttonCanvas.get(), 4, 3, 1, 6);
  addToCell(group.get(), 6, 2, 7, 7);
  addToCell(codeLabel.get(), 8, 3);
  addToCell(code.get(), 10, 3);
  addToCell(patternLabel.get(), 8, 4);
  addToCell(pattern.get(), 10, 4);
  addToCell(grid.get(), 8, 6, 3, 1);
  buttonCanvas->setRowHeight(1, 7, true);
  buttonCanvas->setRowHeight(3, 7);
  buttonCanvas->setRowHeight(5, 7);
  buttonCanvas->setRowHeight(7, 14, true);
  setColumnWidth(1, 7);
  setColumnWidth(2, 170);
  for (unsigned long column : {3ul, 5ul, 7ul, 9ul, 11ul, 13ul}) setColumnWidth(column, 7);
  for (unsigned long row : {1ul, 5ul, 7ul, 9ul}) setRowHeight(row, 7);
  fillBeyond(13, 9);
  refreshPage(kShowEveryValue, nullptr);
}

DFNCHR_KeywordPage::~DFNCHR_KeywordPage() = default;

std::vector<DFNCHR_KeywordPage::Definition> DFNCHR_KeywordPage::definitions() {
  std::vector<Definition> out;
  ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(1)) : nullptr;
  for (; p && p->next; p = p->next->next) out.push_back({p, p->next});
  return out;
}

int DFNCHR_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  const unsigned long selected = characters->selection();
  characters->removeAll();
  for (const Definition& d : definitions())
    characters->addAsLast(IString(digitsOf(d.code->parmValue.text) + "  " + digitsOf(d.pattern->parmValue.text)));
  if (characters->count()) {
    characters->select(selected != IBaseListControl::notFound && selected < characters->count() ? selected : 0);
    const std::vector<Definition> all = definitions();
    const Definition& shown = all[characters->selection()];
    code->setText(IString(digitsOf(shown.code->parmValue.text)));
    showPattern(IString(digitsOf(shown.pattern->parmValue.text)));
  }
  refreshing = 0;
  return 1;
}

void DFNCHR_KeywordPage::showPattern(const IString& digits) {
  showing = 1;
  const std::string s = IString::upperCase(digits).str();
  if (pattern->text() != IString(s)) pattern->setText(IString(s));
  for (int column = 1; column <= kColumns; ++column) {
    const size_t at = static_cast<size_t>(2 * (column - 1));
    const unsigned byte = s.size() >= at + 2 ? static_cast<unsigned>(std::stoul(s.substr(at, 2), nullptr, 16)) : 0;
    for (int row = 1; row <= kDots; ++row) dot(column, row).select((byte & (0x80u >> (row - 1))) != 0);
  }
  showing = 0;
}

IString DFNCHR_KeywordPage::gridDigits() const {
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

void DFNCHR_KeywordPage::controlSelected(IWindow* control) {
  if (showing) return;
  if (control == characters.get()) {
    const std::vector<Definition> all = definitions();
    const unsigned long at = characters->selection();
    if (at < all.size()) {
      code->setText(IString(digitsOf(all[at].code->parmValue.text)));
      showPattern(IString(digitsOf(all[at].pattern->parmValue.text)));
    }
    return;
  }
  for (const auto& d : dots)
    if (d.get() == control) {
      // A dot set or cleared: the pattern follows.
      showing = 1;
      pattern->setText(gridDigits());
      showing = 0;
      return;
    }
}

void DFNCHR_KeywordPage::controlEdited(IWindow* control) {
  if (showing || (control != code.get() && control != pattern.get())) return;
  raiseToUpperCase(control);
  pendingMessageIsWarning = 0;
  pendingMessageId = (control == code.get() ? codeCheck : patternCheck).validate(control->text());
  if (!pendingMessageId && control->text().length() != static_cast<unsigned>(control == code.get() ? kCodeDigits : kPatternDigits))
    pendingMessageId = kwpagemsg::kInvalidText;
  showPending(control, control->text());
  if (control == pattern.get() && !pendingMessageId) showPattern(pattern->text());
}

bool DFNCHR_KeywordPage::typedDefinition(IString& codeDigits, IString& patternDigits) {
  codeDigits = IString::upperCase(IString::strip(code->text()));
  patternDigits = IString::upperCase(IString::strip(pattern->text()));
  for (IEntryField* entry : {code.get(), pattern.get()}) {
    const IString& digits = entry == code.get() ? codeDigits : patternDigits;
    const int wanted = entry == code.get() ? kCodeDigits : kPatternDigits;
    unsigned long message = (entry == code.get() ? codeCheck : patternCheck).validate(digits);
    if (!message && static_cast<int>(digits.length()) != wanted) message = kwpagemsg::kInvalidText;
    // Code 00 is no character.
    if (!message && entry == code.get() && digits == "00") message = kwpagemsg::kInvalidText;
    if (message) {
      pendingMessageId = message;
      showPending(entry, digits);
      return false;
    }
  }
  return true;
}

void DFNCHR_KeywordPage::addDefinition() {
  IString codeDigits, patternDigits;
  if (!typedDefinition(codeDigits, patternDigits)) return;
  for (const Definition& d : definitions())
    if (digitsOf(d.code->parmValue.text) == codeDigits.str()) {
      // A code is defined once: Change replaces its pattern.
      pendingMessageId = kMessageCodeTaken;
      showPending(code.get(), codeDigits);
      return;
    }
  keyword->createParameter(kDefinitionKind, literalOf(codeDigits).c_str(), 0);
  keyword->createParameter(kDefinitionKind, literalOf(patternDigits).c_str(), 0);
  notifyKeywordChange();
  refreshPage(kShowEveryValue, nullptr);
  characters->select(characters->count() - 1);
}

void DFNCHR_KeywordPage::changeDefinition() {
  const std::vector<Definition> all = definitions();
  const unsigned long at = characters->selection();
  IString codeDigits, patternDigits;
  if (at >= all.size() || !typedDefinition(codeDigits, patternDigits)) return;
  for (size_t i = 0; i < all.size(); ++i)
    if (i != at && digitsOf(all[i].code->parmValue.text) == codeDigits.str()) {
      pendingMessageId = kMessageCodeTaken;
      showPending(code.get(), codeDigits);
      return;
    }
  keyword->replaceParameter(all[at].code, literalOf(codeDigits).c_str(), 0);
  keyword->replaceParameter(all[at].pattern, literalOf(patternDigits).c_str(), 0);
  notifyKeywordChange();
  refreshPage(kShowEveryValue, nullptr);
}

void DFNCHR_KeywordPage::deleteDefinition() {
  const std::vector<Definition> all = definitions();
  const unsigned long at = characters->selection();
  // The keyword keeps at least one character.
  if (at >= all.size() || all.size() < 2) return;
  keyword->deleteParameter(all[at].pattern, 0);
  keyword->deleteParameter(all[at].code, 0);
  notifyKeywordChange();
  refreshPage(kShowEveryValue, nullptr);
}

void DFNCHR_KeywordPage::controlCommand(unsigned long command) {
  if (!keyword) return;
  pendingMessageId = 0;
  if (command == newButton().id())
    addDefinition();
  else if (command == changeButton().id())
    changeDefinition();
  else if (command == deleteButton().id())
    deleteDefinition();
}
