// The list's dialogs on their common base: a grid of controls, an
// information line and a row of push buttons, commands dispatched to
// overridable operations.
#include "workbench/errorlist/dialogs.h"

#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/listwindow.h"
#include "workbench/listdialogs/openhelper.h"

using namespace errorlist;

namespace {
// The commands the dialog base routes to operations of their own, by the
// numbers the menu bar's items have as well.
constexpr unsigned long kCommand1005 = listid::menuBar::kClearList, kCommand1006 = listid::menuBar::kDeleteEventsFiles,
                        kCommand1060 = listid::menuBar::kHelpMenu, kBrowse = listid::menuBar::kHelpContents,
                        kBrowseHost = 1065, kBrowseOther = 1066;
}  // namespace

// Adapter between the toolkit's event handlers and the dialog. It holds no state but the back
// pointer and turns each event into a call on the dialog, whose overrides do the work.
class ErrorListDialog::Handler : public ICommandHandler, public IEditHandler, public ISelectHandler {
public:
  explicit Handler(ErrorListDialog* dialog) : dialog_(dialog) {}
  // The first base that returns true ends the chain, so command handling comes before edit and
  // edit before select.
  bool dispatchHandlerEvent(IEvent& event) override {
    // A close from the title bar or the system menu cancels; the frame's
    // own close processing follows.
    if (event.eventId() == IMessageId::close) {
      dialog_->cancel(0);
      return false;
    }
    return ICommandHandler::dispatchHandlerEvent(event) || IEditHandler::dispatchHandlerEvent(event) ||
           ISelectHandler::dispatchHandlerEvent(event);
  }
  // Attaching goes through the ICommandHandler base to name one IHandler; detach takes the same
  // path, so the object registered is also the one removed.
  void attach(IWindow* w) { IHandler& h = static_cast<ICommandHandler&>(*this); h.handleEventsFor(w); }
  void detach(IWindow* w) { IHandler& h = static_cast<ICommandHandler&>(*this); h.stopHandlingEventsFor(w); }

protected:
  bool command(ICommandEvent& event) override {
    const unsigned long id = event.commandId();
    switch (id) {
      case 1: return dialog_->ok();
      case 2: return dialog_->cancel(1);
      case kCommand1005: return dialog_->command1005();
      case kCommand1006: return dialog_->command1006();
      // otherCommand runs even when command1060 has already handled the command; the `||` merges
      // only the two results.
      case kCommand1060: {
        const bool done = dialog_->command1060();
        return dialog_->otherCommand(id) || done;
      }
      case kBrowse:
      case kBrowseHost:
      case kBrowseOther:
        // The result of browse is dropped, so the command counts as handled whatever the override
        // returns.
        dialog_->browse(id);
        return true;
      default: return dialog_->otherCommand(id);
    }
  }
  // Each edit rechecks which buttons are usable. Returning false leaves the event open to further
  // processing.
  bool edit(IControlEvent&) override {
    dialog_->validate();
    return false;
  }
  bool selected(IControlEvent& event) override { return dialog_->itemSelected(event.controlId()); }
  bool enter(IControlEvent& event) override { return dialog_->itemEntered(event.controlId()); }

private:
  ErrorListDialog* dialog_;
};

ErrorListDialog::ErrorListDialog(unsigned long dialogId, ListWindow* owner, int* position, unsigned long titleText)
    : ErrorListDialog(dialogId, owner, owner, position, titleText) {}

// The new dialog is framed by the other dialog but works for that dialog's list. A null owner
// dialog gives a null list owner, which the shared constructor tests for.
ErrorListDialog::ErrorListDialog(unsigned long dialogId, ErrorListDialog* ownerDialog, int* position,
                                 unsigned long titleText)
    : ErrorListDialog(dialogId, ownerDialog, ownerDialog ? ownerDialog->listOwner() : nullptr, position, titleText) {}

// A non-null position must point to two ints, x then y. It is read here and written again by
// cancel, so it has to outlive the dialog's use. With null, the frame is not moved here and
// nothing is recorded.
ErrorListDialog::ErrorListDialog(unsigned long dialogId, IWindow* frameOwner, ListWindow* owner, int* position,
                                 unsigned long titleText)
    : IFrameWindow(dialogId, nullptr, frameOwner, IRectangle(), IFrameWindow::dialogStyle, IString()),
      focusOwner_(frameOwner),
      positionRecord_(position),
      owner_(owner) {
  if (position) {
    position_[0] = position[0];
    position_[1] = position[1];
    moveTo(IPoint(position_[0], position_[1]));
  }
  if (titleText) title_ = std::make_unique<ITitle>(this, listText(titleText));
  grid_ = std::make_unique<IMultiCellCanvas>(32776, this, this);
  info_ = std::make_unique<myInfoArea>(this, kListLibrary, 0);
  // The button row is a child of the grid, so the grid has to exist first.
  buttonRow_ = std::make_unique<IMultiCellCanvas>(32777, grid_.get(), this);
  handler_ = std::make_unique<Handler>(this);
  handler_->attach(this);
  setClient(grid_.get());
  // Its help comes from the owner's help window.
  if (owner && owner->helpWindow()) owner->helpWindow()->addAssociatedWindow(this);
  // The icon is decoration: if loading it throws an IException, the dialog opens without one.
  try {
    if (owner) setIcon(IResourceId(owner->kind() == searchResults ? 4808 : 4802, listLibrary()));
  } catch (const IException&) {
  }
}

// The handler comes off the window before the members are destroyed, so no event reaches a handler
// that is gone.
ErrorListDialog::~ErrorListDialog() { handler_->detach(this); }

bool ErrorListDialog::ok() {
  dismiss(1);
  return true;
}

// Cancelling stores the window's current place in the caller's record and ends with result 2; ok
// ends with 1 and leaves the record as it was.
bool ErrorListDialog::cancel(int flag) {
  (void)flag;
  if (positionRecord_) {
    const IPoint at = position();
    position_[0] = static_cast<int>(at.x());
    position_[1] = static_cast<int>(at.y());
    positionRecord_[0] = position_[0];
    positionRecord_[1] = position_[1];
  }
  dismiss(2);
  return true;
}

// Text set before the first showing survives it. Hiding clears firstShow_, so each later showing
// starts with an empty information line.
IWindow& ErrorListDialog::show(bool visible) {
  if (visible && !firstShow_) info_->setInactiveText(IString());
  if (!visible) firstShow_ = 0;
  return IFrameWindow::show(visible);
}

unsigned long ErrorListDialog::showModally() {
  if (!firstShow_) info_->setInactiveText(IString());
  return IFrameWindow::showModally();
}

void ErrorListDialog::focusOwner() {
  if (focusOwner_) focusOwner_->setFocus();
}

// Calls come in pairs around slow work. Switching off also blanks the information line, so a
// result message has to be shown after setBusy(false), not before.
void ErrorListDialog::setBusy(bool on) {
  setWaitPointer(on);
  if (on) {
    ListWindow::showListTextKeepMarker(*this, text::kReading);
    disable();
  } else {
    enable();
    info_->setInactiveText(IString());
  }
}

IPushButton* ErrorListDialog::addButton(unsigned long id, unsigned long text) {
  auto* b = make<IPushButton>(id, buttonRow_.get(), this, IRectangle(), listText(text));
  buttonRow_->addToCell(b, buttonColumn_, 1);
  // Steps of two leave an empty column between neighbouring buttons.
  buttonColumn_ += 2;
  // Ids 1, 2 and kHelpButtonId fill the pointers that the validate overrides test; id 1 also
  // becomes the default button.
  if (id == 1) {
    okButton = b;
    setDefaultButton(b);
  }
  if (id == 2) cancelButton = b;
  if (id == kHelpButtonId) {
    b->setHelpButton(true);
    helpButton = b;
  }
  return b;
}

// Call last in a derived constructor, once fields and buttons exist, because it ends in validate.
// For rows = 2 the buttons go to grid row 4 and the height is 60 + 34 * 4 = 196.
void ErrorListDialog::finishLayout(unsigned long rows) {
  grid_->addToCell(buttonRow_.get(), 2, rows + 2, 4, 1);
  grid_->setColumnWidth(6, 10, true);
  sizeTo(ISize(460, 60 + 34 * static_cast<long>(rows + 2)));
  validate();
}

// ---------------------------------------------------------------------------

ListFindDialog::ListFindDialog(ListWindow* owner) : ErrorListDialog(1016, owner, nullptr, listtext::kFindInList) {
  grid()->addToCell(make<IStaticText>(1017, grid(), this, IRectangle(), listText(listtext::kTextToFind)), 2, 2, 4, 1);
  field_ = make<IEntryField>(1018, grid(), this);
  field_->setLimit(259);
  field_->setText(owner->lastFindString);
  grid()->addToCell(field_, 2, 3, 4, 1);
  addButton(1, listtext::kFindButtonText);
  addButton(2, listtext::kCancel);
  addButton(kHelpButtonId, listtext::kHelp);
  finishLayout(2);
}

// Any text counts here, even blanks alone. The null tests cover a call that comes before the
// buttons are added.
bool ListFindDialog::validate() {
  const bool named = !field_->text().empty();
  if (okButton) okButton->enable(named);
  if (cancelButton) setDefaultButton(named ? okButton : cancelButton);
  return false;
}

bool ListFindDialog::ok() {
  // Returning true consumes the command but leaves the dialog open, as Enter may arrive with an
  // empty field.
  if (field_->text().empty()) return true;
  listOwner()->lastFindString = field_->text();
  listOwner()->container()->findString(field_->text());
  dismiss(1);
  focusOwner();
  return true;
}

bool ListFindDialog::cancel(int flag) {
  ErrorListDialog::cancel(flag);
  focusOwner();
  return true;
}

// ---------------------------------------------------------------------------

EventsFileChoiceDialog::EventsFileChoiceDialog(unsigned long dialogId, ListWindow* owner, unsigned long titleText)
    : ErrorListDialog(dialogId, owner, nullptr, titleText) {
  grid()->addToCell(
      make<IStaticText>(listid::menuBar::kSearchFiles, grid(), this, IRectangle(), listText(listtext::kEventsFile)), 2,
      2, 4, 1);
  names_ = make<IComboBox>(listid::menuBar::kOpenEventsFile, grid(), this);
  names_->setLimit(259);
  grid()->addToCell(names_, 2, 3, 3, 1);
  grid()->addToCell(
      make<IPushButton>(listid::menuBar::kHelpContents, grid(), this, IRectangle(), listText(listtext::kBrowse)), 5, 3,
      1, 1);
  const std::string history = owner->openedEventsFiles.str();
  std::size_t start = 0;
  // Names are separated by NUL characters. For "a\0b" the first pass finds 1, adds "a" and moves
  // start to 2; the second finds no separator, adds "b" and leaves. An empty history skips the
  // loop, so no blank entry appears.
  while (!history.empty()) {
    const std::size_t at = history.find('\0', start);
    names_->addAsLast(IString(history.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  if (names_->count()) names_->setText(names_->itemText(0));
}

// A new name goes to the top of the list; one already present keeps its place.
void EventsFileChoiceDialog::addName(const IString& name) {
  if (names_->locateText(name) == IBaseListControl::notFound) names_->addAsFirst(name);
}

bool EventsFileChoiceDialog::validate() {
  // strip works on a copy, so a name of blanks alone counts as missing while the field keeps what
  // was typed.
  const bool named = !IString(names_->text()).strip().empty();
  if (okButton) okButton->enable(named);
  if (cancelButton) setDefaultButton(named ? okButton : cancelButton);
  return false;
}

bool EventsFileChoiceDialog::browse(unsigned long) {
  IFileTarsinDialog::Settings settings;
  settings.setOpenDialog(IString(), 0);
  IFileTarsinDialog dialog(this, &settings, IFileTarsinDialog::DialogStyle{}, nullptr);
  dialog.showModally();
  // A cancelled file dialog leaves the typed name alone. validate follows in either case to bring
  // the buttons in line with the field.
  if (dialog.pressedOK()) names_->setText(dialog.selection(0));
  names_->setFocus();
  validate();
  return true;
}

// Rebuilds the NUL-separated form that the constructor splits, with no separator before the first
// name: "a" and "b" give "a\0b". Only the first 99 entries are kept.
void EventsFileChoiceDialog::handHistoryBack() {
  std::string history;
  for (unsigned long i = 0; i < names_->count() && i < 99; ++i)
    history += (i ? std::string(1, '\0') : std::string()) + names_->itemText(i).str();
  listOwner()->openedEventsFiles = IString(history);
}

OpenEventsFileDialog::OpenEventsFileDialog(ListWindow* owner)
    : EventsFileChoiceDialog(1002, owner, listtext::kOpenEventsFile) {
  addButton(1, listtext::kOpen);
  addButton(2, listtext::kCancel);
  addButton(kHelpButtonId, listtext::kHelp);
  finishLayout(2);
}

bool OpenEventsFileDialog::ok() {
  if (IString(names_->text()).strip().empty()) return true;
  // The name is kept as typed, surrounding blanks included. Cancelling reaches neither this line
  // nor the history update.
  chosen_ = names_->text();
  handHistoryBack();
  dismiss(1);
  focusOwner();
  return true;
}

DeleteEventsFilesDialog::DeleteEventsFilesDialog(ListWindow* owner)
    : EventsFileChoiceDialog(listid::menuBar::kGeneralHelp, owner, listtext::kDeleteEventsFiles) {
  addButton(1, listtext::kDelete);
  // This id equals kCommand1006, so pressing the button arrives at command1006. The pointer must
  // be set before finishLayout, whose validate call reads it.
  deleteAll_ = addButton(listid::menuBar::kDeleteEventsFiles, listtext::kDeleteAll);
  addButton(kHelpButtonId, listtext::kHelp);
  finishLayout(2);
}

// Deletes the one named file and keeps the dialog open for the next. A nonzero result from
// deleteEventsFile means failure; the name then stays in the field and in the list.
bool DeleteEventsFilesDialog::ok() {
  IString name = names_->text();
  if (IString(name).strip().empty()) return true;
  setBusy(true);
  const int failed = listOwner()->deleteEventsFile(name, 1);
  setBusy(false);
  if (failed) {
    ListWindow::showListTextKeepMarker(*this, listtext::kEventsFileCouldNotDeleted);
    validate();
    names_->setFocus();
    return true;
  }
  // Counting down keeps the indexes still to be visited valid after a removal, and every exact
  // duplicate goes.
  for (unsigned long i = names_->count(); i-- > 0;)
    if (names_->itemText(i).str() == name.str()) names_->remove(i);
  names_->setText(IString());
  validate();
  return true;
}

bool DeleteEventsFilesDialog::validate() {
  const bool named = !IString(names_->text()).strip().empty();
  if (okButton) okButton->enable(named);
  if (deleteAll_) deleteAll_->enable(names_->count() > 0);
  // The default falls from Delete to Delete All to Help: with an empty field and three listed
  // names it is Delete All, with no names left it is Help.
  setDefaultButton(named ? okButton : deleteAll_ && names_->count() > 0 ? deleteAll_ : helpButton);
  return false;
}

// Tries every listed file and goes on after a failure. Deleted names leave the list, so what
// remains is exactly the files that failed.
bool DeleteEventsFilesDialog::command1006() {
  setBusy(true);
  bool anyFailed = false;
  for (unsigned long i = names_->count(); i-- > 0;) {
    if (listOwner()->deleteEventsFile(names_->itemText(i), 0) == 0)
      names_->remove(i);
    else
      anyFailed = true;
  }
  setBusy(false);
  if (anyFailed) ListWindow::showListTextKeepMarker(*this, listtext::kSomeEventsFilesCouldNotDeleted);
  names_->setText(IString());
  names_->setFocus();
  validate();
  return true;
}

bool DeleteEventsFilesDialog::cancel(int flag) {
  (void)flag;
  // ok does not dismiss this dialog, so the shortened list is written back to the owner here, on
  // the way out.
  handHistoryBack();
  dismiss(2);
  focusOwner();
  return true;
}
