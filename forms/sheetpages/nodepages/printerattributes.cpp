#include "forms/sheetpages/nodepages/printerattributes.h"

#include <string>

#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {

// A menu text up to its separator, or the fallback without one; the
// mnemonic mark "~" is not shown by a check box.
IString textBefore(unsigned long id, char separator, const char* fallback) {
  const std::string text = kwResourceText(id, "").c_str();
  const size_t at = text.find(separator);
  std::string shown = at == std::string::npos || at == 0 ? std::string(fallback) : text.substr(0, at);
  std::erase(shown, '~');
  return IString::strip(IString(shown));
}

}  // namespace

PrinterAttributesPage::PrinterAttributesPage(IWindow* parent, FieldNode* field) : PropertyPage(pageId, parent), field(field) {
  helpId_ = DDSModel::isDSPF() ? 28056 : 28245;
  struct Made {
    unsigned long box, button, entry;
    IString text;
    tokens token;
  } made[rowCount] = {{922, 923, 924, textBefore(4358, '\t', "~Bold"), TK_PRTF_HIGHLIGHT},
                      {925, 926, 927, textBefore(10344, '(', "~Underline"), TK_PRTF_UNDERLINE}};
  for (int r = 0; r < rowCount; ++r) {
    Controls& row = rows[r];
    row.box = std::make_unique<ICheckBox>(made[r].box, this, this, IRectangle(), made[r].text);
    row.button = std::make_unique<IPushButton>(made[r].button, this, this, IRectangle(), "...");
    showAsIndicatorsButton(*row.button);
    row.entry = std::make_unique<IEntryField>(made[r].entry, this, this);
    row.entry->setReadOnly(true);
    // Room for the longest condition the keyword can carry.
    row.entry->setLimit(275);
    row.token = made[r].token;
    const auto cellRow = static_cast<unsigned long>(3 + 2 * r);
    addToCell(row.box.get(), 2, cellRow);
    addToCell(row.button.get(), 4, cellRow);
    addToCell(row.entry.get(), 6, cellRow);
    ISelectHandler::handleEventsFor(row.box.get());
  }
  setColumnWidth(1, 14);
  for (unsigned long c : {3, 5, 7}) setColumnWidth(c, 7);
  setColumnWidth(6, defaultCellWidth, true);
  for (unsigned long r : {1, 2, 4}) setRowHeight(r, 14);
  setRowHeight(6, 7);
  ICommandHandler::handleEventsFor(this);
}

PrinterAttributesPage::~PrinterAttributesPage() {
  ICommandHandler::stopHandlingEventsFor(this);
  for (Controls& row : rows) ISelectHandler::stopHandlingEventsFor(row.box.get());
}

void PrinterAttributesPage::showIndicators(Controls& row, ND_Keyword* record) {
  KeywordNode keyword(record);
  auto* set = dynamic_cast<ConditionIndicatorNode*>(keyword.indicators());
  if (set) row.entry->setText(IString::strip(set->asString()));
}

int PrinterAttributesPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id != kShowEveryValue && (id < changeid::kKeywordBack || id > changeid::kKeywordChanged)) return true;
  Guard guard(refreshing);
  for (Controls& row : rows) {
    ND_Keyword* present = field->findKeyword(row.token);
    row.box->select(present != nullptr);
    row.button->enable(present != nullptr);
    if (present) showIndicators(row, present);
  }
  return true;
}

bool PrinterAttributesPage::selected(IControlEvent& event) {
  for (Controls& row : rows) {
    if (event.controlWindow() != row.box.get()) continue;
    if (refreshing) return true;
    Guard guard(updating);
    field->stopHandlingNotifications();
    if (row.box->isSelected()) {
      if (ND_Keyword* created = field->findKeyword(row.token) ? nullptr : field->createKeyword(row.token, 0, nullptr, 1)) {
        row.button->enable();
        showIndicators(row, created);
      }
    } else if (ND_Keyword* present = field->findKeyword(row.token)) {
      AnyNode(reinterpret_cast<anynode*>(present)).logicallyDelete(field->pnode(), 1);
      row.entry->setText("");
      row.button->disable();
    }
    field->handleNotifications();
    return true;
  }
  return false;
}

bool PrinterAttributesPage::command(ICommandEvent& event) {
  for (Controls& row : rows) {
    if (event.commandId() != row.button->id()) continue;
    if (ND_Keyword* present = field->findKeyword(row.token)) {
      KeywordNode keyword(present);
      IndicatorsDialog dialog(this, reinterpret_cast<anynode*>(present), keyword.indicators());
      dialog.showModally();
      showIndicators(row, present);
    }
    return true;
  }
  return false;
}
