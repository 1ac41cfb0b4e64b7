// The frame of the editor's modal dialogs: title, information line, client
// grid, button row and the commands of its buttons.
#include "platform/classlib/iexception.h"
#include "workbench/actioneditor/actionswin.h"

namespace {

constexpr unsigned long kClientGrid = 0x8008, kInsert = 3010;
constexpr unsigned long kTextInsert = 3010, kTextCancel = 1212, kTextHelp = 1213;

}  // namespace

// A titleText of 0 gives an empty title. The page pointer is kept, not owned. Derived constructors
// fill the client grid afterwards and call handleDialogEvents() themselves.
EditorDialog::EditorDialog(unsigned long dialogId, IWindow* owner, ActionsPage* page, unsigned long titleText,
                           const IRectangle& rect)
    : IFrameWindow(dialogId, nullptr, owner, rect, dialogStyle | sizingBorder), page_(page) {
  title_ = std::make_unique<ITitle>(this, titleText ? editorText(titleText) : IString());
  info_ = std::make_unique<myInfoArea>(this, "ZOLPLMR", 0);
  info_->setInactiveText(IString(" "));
  client_ = std::make_unique<IMultiCellCanvas>(kClientGrid, this, this);
  setClient(client_.get());
  addExtension(info_.get(), belowClient);
}

// For a derived dialog that already stopped its events in its own destructor, as ActionEditDialog
// does, this is the second call, so stopping twice has to stay harmless.
EditorDialog::~EditorDialog() { stopDialogEvents(); }

void EditorDialog::setTitleText(unsigned long text) { title_->setObjectText(editorText(text)); }

// The dialog owns the button. The returned reference outlives later additions, because the vector
// stores pointers and growing it moves no button.
IPushButton& EditorDialog::addButton(unsigned long id, IMultiCellCanvas& grid, unsigned long textId) {
  buttons_.push_back(std::make_unique<IPushButton>(id, &grid, this, IRectangle(), editorText(textId)));
  return *buttons_.back();
}

// Finds only buttons made by addButton(). An unknown id throws, so callers need no null check.
IPushButton& EditorDialog::button(unsigned long id) {
  for (auto& b : buttons_)
    if (b->id() == id) return *b;
  throw IInvalidParameter("no such button");
}

// Buttons go into columns 1, 3, 5 and so on, leaving a gap between neighbours; without Insert,
// Cancel moves up to column 3. The caller still has to put the returned grid into the client.
IMultiCellCanvas& EditorDialog::buildButtonRow(unsigned long okText, bool withInsert) {
  buttonRow_ = std::make_unique<IMultiCellCanvas>(aeid::kButtonRow, client_.get(), this);
  struct Button {
    unsigned long id, textId;
  };
  unsigned long column = 1;
  for (const Button& b : {Button{aeid::kOk, okText}, Button{kInsert, kTextInsert},
                          Button{aeid::kCancel, kTextCancel}, Button{aeid::kHelp, kTextHelp}}) {
    if (b.id == kInsert && !withInsert) continue;
    IPushButton& button = addButton(b.id, *buttonRow_, b.textId);
    if (b.id == aeid::kHelp) button.setHelpButton();
    buttonRow_->addToCell(&button, column, 1);
    column += 2;
  }
  setDefaultButton(&button(aeid::kOk));
  // A starting focus only: ActionEditDialog moves it to the name field after this call.
  button(aeid::kOk).setFocus();
  return *buttonRow_;
}

// ActionEditDialog calls this last in its constructor, so filling in the initial values does not
// reach its handlers while controls are still being set up.
void EditorDialog::handleDialogEvents() {
  ICommandHandler::handleEventsFor(this);
  ISelectHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(this);
  shareEditorHelp(this);
}

void EditorDialog::stopDialogEvents() {
  IEditHandler::stopHandlingEventsFor(this);
  ISelectHandler::stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
}

void EditorDialog::showStatus(unsigned long text, const IString (&inserts)[4]) {
  info_->setInactiveText(editorText(text, inserts));
}

bool EditorDialog::ok() {
  dismiss(aeid::kOk);
  return true;
}

bool EditorDialog::cancel() {
  dismiss(aeid::kCancel);
  return true;
}

bool EditorDialog::otherCommand(unsigned long id) {
  switch (id) {
    case aeid::kBrowse: return browse();
    case kInsert: return insert();
    case aeid::kPromptHost: return promptOnHost();
    case aeid::kVariables: return insertVariable();
    case aeid::kNew: return addEntry();
    case aeid::kDelete: return deleteEntry();
    case aeid::kChange: return changeEntry();
    default: return false;
  }
}

// OK counts as handled even when ok() returns false: a derived dialog that refuses its values
// stays open, and the command goes no further.
bool EditorDialog::dialogCommand(unsigned long id) {
  switch (id) {
    case aeid::kOk: ok(); return true;
    case aeid::kCancel: cancel(); return true;
    default: return otherCommand(id);
  }
}

bool EditorDialog::command(ICommandEvent& event) { return dialogCommand(event.commandId()); }

bool EditorDialog::selected(IControlEvent& event) { return controlSelected(event); }

bool EditorDialog::edit(IControlEvent& event) { return textChanged(event); }
