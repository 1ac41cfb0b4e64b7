// The dialog that lists the substitution variables of a level.
#include "workbench/actioneditor/actionswin.h"

namespace {

constexpr unsigned long kVariableDialog = 3324, kLabel = 3325, kList = 3333;
constexpr unsigned long kFirstVariable = 3350, kLastVariable = 3391, kFirstLevelText = 3326;
constexpr char kLevelLetters[] = "JFMORGP";

}  // namespace

VariableDialog::VariableDialog(IWindow* owner, ActionsPage* page, IMultiLineEdit* command, int level)
    : EditorDialog(kVariableDialog, owner, page, kVariableDialog),
      command_(command) {
  label_ = std::make_unique<IStaticText>(kLabel, &clientGrid(), this);
  const bool known = level >= 1 && level <= 7;
  label_->setText(editorText(known ? kFirstLevelText + level - 1 : kLabel));
  list_ = std::make_unique<IListBox>(kList, &clientGrid(), this);
  clientGrid().addToCell(label_.get(), 2, 2);
  clientGrid().addToCell(list_.get(), 2, 3);
  clientGrid().setColumnWidth(2, 420, true);
  clientGrid().setRowHeight(3, 240, true);
  clientGrid().addToCell(&buildButtonRow(aeid::kTextOk, true), 2, 5);
  clientGrid().setRowHeight(6, 10);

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
  handleDialogEvents();
}

VariableDialog::~VariableDialog() { stopDialogEvents(); }

bool VariableDialog::ok() {
  insert();
  return EditorDialog::ok();
}

// The variable goes into the command at its cursor, and the cursor behind
// it, so that the next one follows.
bool VariableDialog::insert() {
  const unsigned long at = list_->selection();
  if (at == IBaseListControl::notFound) return true;
  const IString variable = list_->itemText(at).words(1, 1);
  const unsigned long position = command_->cursorPosition();
  command_->insertText(position, variable);
  command_->setCursorPosition(position + variable.length());
  return true;
}
