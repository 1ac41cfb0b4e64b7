// The dialog that lists the substitution variables of a level.
#include "workbench/actioneditor/actionswin.h"

namespace {

constexpr unsigned long kVariableDialog = 3324, kLabel = 3325, kList = 3333, kInsert = 3010;
constexpr unsigned long kFirstVariable = 3350, kLastVariable = 3391, kFirstLevelText = 3326;
constexpr char kLevelLetters[] = "JFMORGP";

}  // namespace

VariableDialog::VariableDialog(IWindow* owner, IMultiLineEdit* command, int level)
    : IFrameWindow(kVariableDialog, nullptr, owner, IRectangle(), dialogStyle | sizingBorder,
                   editorText(kVariableDialog)),
      command_(command) {
  info_ = std::make_unique<myInfoArea>(this, "ZOLPLMR", 0);
  info_->setInactiveText(IString(" "));
  client_ = std::make_unique<IMultiCellCanvas>(0x8008, this, this);
  label_ = std::make_unique<IStaticText>(kLabel, client_.get(), this);
  const bool known = level >= 1 && level <= 7;
  label_->setText(editorText(known ? kFirstLevelText + level - 1 : kLabel));
  list_ = std::make_unique<IListBox>(kList, client_.get(), this);
  client_->addToCell(label_.get(), 2, 2);
  client_->addToCell(list_.get(), 2, 3);
  client_->setColumnWidth(2, 420, true);
  client_->setRowHeight(3, 240, true);
  buttonRow_ = std::make_unique<IMultiCellCanvas>(aeid::kButtonRow, client_.get(), this);
  struct Button {
    unsigned long id, textId, column;
  };
  for (const Button& b : {Button{aeid::kOk, 1211, 1}, Button{kInsert, 3010, 3}, Button{aeid::kCancel, 1212, 5},
                          Button{aeid::kHelp, 1213, 7}}) {
    auto button = std::make_unique<IPushButton>(b.id, buttonRow_.get(), this, IRectangle(), editorText(b.textId));
    if (b.id == aeid::kHelp) button->setHelpButton();
    buttonRow_->addToCell(button.get(), b.column, 1);
    buttons_.push_back(std::move(button));
  }
  client_->addToCell(buttonRow_.get(), 2, 5);
  client_->setRowHeight(6, 10);
  setClient(client_.get());
  addExtension(info_.get(), belowClient);
  setDefaultButton(buttons_.front().get());
  buttons_.front()->setFocus();

  // Each text: the letters of the levels it applies to, then the variable
  // and its description.
  const char letter = known ? kLevelLetters[level - 1] : 'U';
  for (unsigned long id = kFirstVariable; id <= kLastVariable; ++id) {
    const IString text = editorText(id);
    if (text.numWords() < 2 || !text.words(1, 1).includes(letter)) continue;
    list_->addAsLast(text.words(2));
  }
  if (list_->count() > 0) list_->select(0);
  moveSizeToClient(IRectangle(0, 0, 460, 340));
  ICommandHandler::handleEventsFor(this);
  shareEditorHelp(this);
}

VariableDialog::~VariableDialog() { ICommandHandler::stopHandlingEventsFor(this); }

bool VariableDialog::command(ICommandEvent& event) { return dialogCommand(event.commandId()); }

bool VariableDialog::dialogCommand(unsigned long id) {
  switch (id) {
    case kInsert: insert(); return true;
    case aeid::kOk:
      insert();
      dismiss(aeid::kOk);
      return true;
    case aeid::kCancel: dismiss(aeid::kCancel); return true;
    default: return false;
  }
}

// The variable goes into the command at its cursor, and the cursor behind
// it, so that the next one follows.
void VariableDialog::insert() {
  const unsigned long at = list_->selection();
  if (at == IBaseListControl::notFound) return;
  const IString variable = list_->itemText(at).words(1, 1);
  const unsigned long position = command_->cursorPosition();
  command_->insertText(position, variable);
  command_->setCursorPosition(position + variable.length());
}
