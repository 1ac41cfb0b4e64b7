// The base of the organizer's dialogs, its command routing and messages,
// and the handler through which the organizer may refuse an OK.
#include "base/toolbase.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

constexpr unsigned long kMessageStyle = 0x200029;
// A style with this bit asks a question; without it showOrganizerMessage does not look at the
// answer.
constexpr unsigned long kQuestionStyle = 0x80000;
constexpr const char* kMessageLibrary = "ZOLUTLRC";
constexpr const char* kHelpLibrary = "ZOLUTLRC.IDM";
constexpr const char* kSourceName = "listdialogs";

}  // namespace

IString PLMDialogBase::dialogString(unsigned long id) { return listdialogs::dialogString(id); }

// ---------------------------------------------------------------------------

PLMRowCanvas::PLMRowCanvas(unsigned long id, PLMDialogBase* dialog, IWindow* parent)
    : IMultiCellCanvas(id, parent) {
  (void)dialog;
}

// next_ is the next free column. With next_ at 1 the first button takes column 1; the second finds
// next_ at 2, makes column 2 the gap and takes column 3.
PLMRowCanvas& PLMRowCanvas::append(IWindow* control) {
  if (next_ > 1) setColumnWidth(next_++, 8);  // a gap between two buttons
  addToCell(control, next_++, 1);
  return *this;
}

// ---------------------------------------------------------------------------

PLMDialogBase::PLMDialogBase(unsigned long dialogId, ListWindow* owner, IFont* font,
                             const IString& initialText, unsigned long titleId,
                             ProjDialogHandler* dialogHandler)
    : IFrameWindow(IResourceId(dialogId, listdialogs::dialogLibrary()), owner),
      initialText_(initialText),
      owner_(owner),
      font_(font),
      dialogHandler_(dialogHandler) {
  infoArea_ = std::make_unique<myInfoArea>(this, kDialogLibrary, 0);
  // A title id of 0 gives an empty title, for a dialog that picks its title later with
  // setTitleText.
  setText(titleId ? dialogString(titleId) : IString());
  // Has to be owned before its children, because the destructor empties owned_ from the back.
  client_ = new IMultiCellCanvas(kClientId, this);
  own(client_);
  setClient(client_);
  commandHandler_ = std::make_unique<PLMDialogCommandHandler>(this);
  commandHandler_->handleEventsFor(client_);
  serverField_ = new IComboBox(kServerFieldId, client_, client_);
  own(serverField_);
  serverField_->setLimit(10);
  serverField_->hide();  // placed by the dialogs that use it
}

// Handlers are detached before the windows they listen to go. The organizer's handler is detached
// but not deleted here.
PLMDialogBase::~PLMDialogBase() {
  commandHandler_->stopHandlingEventsFor(client_);
  if (dialogHandler_) dialogHandler_->stopHandlingEventsFor(static_cast<IWindow*>(buttonRow_));
  infoArea_.reset();
  while (!owned_.empty()) owned_.pop_back();  // children before their canvas
}

// Meant to be called once from the derived constructor. It creates buttonRow_ but gives it no
// cell, so the caller adds the row to client_ afterwards. The organizer's handler is attached here
// as well; without this call its processOK is not reached.
void PLMDialogBase::finishLayout(bool browse, bool list) {
  buttonRow_ = new PLMRowCanvas(kButtonRowId, this, client_);
  own(buttonRow_);
  auto button = [&](unsigned long id, unsigned long textId) {
    auto* b = new IPushButton(id, buttonRow_, buttonRow_, IRectangle(), dialogString(textId));
    own(b);
    // A button is at least 90 wide, or as wide as its text plus 24: a text of 50 gives 90, one of
    // 80 gives 104.
    b->setMinimumSize(ISize(std::max<long>(90, long(IFont().textWidth(b->text())) + 24),
                            b->minimumSize().height()));
    buttonRow_->append(b);
    return b;
  };
  okButton_ = button(kCmdOK, kStringOK);
  setDefaultButton(okButton_);
  if (browse) browseButton_ = button(kCmdBrowse, kStringBrowse);
  if (list) listButton_ = button(kCmdList, kStringList);
  cancelButton_ = button(kCmdCancel, kStringCancel);
  helpButton_ = button(kCmdHelp, kStringHelp);
  helpButton_->setHelpButton(true);
  buttonRow_->setColumnWidth(buttonRow_->nextColumn(), 0, true);  // buttons keep their size
  if (dialogHandler_) {
    // As long as dialog is null, dispatchHandlerEvent passes over every event.
    dialogHandler_->dialog = this;
    // Button commands reach the row before the client, so the organizer's
    // handler sees OK before the dialog's own.
    dialogHandler_->handleEventsFor(static_cast<IWindow*>(buttonRow_));
  }
  if (font_) {
    client_->setFont(*font_);
    infoArea_->setFont(*font_);
  }
}

void PLMDialogBase::setTitleText(unsigned long stringId) { setText(dialogString(stringId)); }

void PLMDialogBase::closeWith(unsigned long result) {
  result_ = result;
  dismiss(result);
}

// The argument tells an overriding dialog whether to close itself: true from
// PLMDialogCommandHandler, false from ProjDialogHandler, which closes it after processOK. This
// base version closes in both cases.
bool PLMDialogBase::handleOK(bool) {
  closeWith(kCmdOK);
  return true;
}

bool PLMDialogBase::handleCancel() {
  closeWith(kCmdCancel);
  return true;
}

// True comes back only for a question answered with yes. A plain message gives false, so a
// handleOK can show one and return its result as the refusal.
bool showOrganizerMessage(IWindow* owner, unsigned long messageId, unsigned long helpId,
                          unsigned long style, unsigned long line, const IString& insert1,
                          const IString& insert2) {
  MsgInfo message(MsgInfo::resourceLibrary, kMessageLibrary, "ZOL", messageId, 0, kSourceName, line,
                  style | kMessageStyle, insert1, insert2);
  message.show(owner, kHelpLibrary, helpId, kErrorLogFile);
  return (style & kQuestionStyle) && message.response() == MsgInfo::yes;
}

bool PLMDialogBase::resourceMessage(unsigned long messageId, unsigned long helpId,
                                    unsigned long style, unsigned long line,
                                    const IString& insert1, const IString& insert2) {
  // An older notice would otherwise stand beside the new message.
  infoArea_->setInactiveText(IString());
  return showOrganizerMessage(this, messageId, helpId, style, line, insert1, insert2);
}

// The false is for handleOK to return, which keeps the dialog open with the focus on the empty
// field.
bool PLMDialogBase::missingEntryMessage(IControl* field) {
  resourceMessage(kMissingEntry, kMissingEntry, 0, 345, IString(), IString());
  if (field) field->setFocus();
  return false;
}

bool PLMDialogBase::errorMessage(IControl* control, const unsigned long messageId,
                                 const unsigned long style, const IString insert1,
                                 const IString insert2) {
  const bool yes = resourceMessage(messageId, messageId, style, 361, insert1, insert2);
  if (control) control->setFocus();
  return yes;
}

// Takes the text itself instead of a message id, and returns false in every case. "%1 not found"
// with the insert A.WPJ shows "A.WPJ not found"; a placeholder whose insert is empty stays in the
// text.
bool PLMDialogBase::errorMessage(IControl* control, IString text, const unsigned long,
                                 const IString insert1, const IString insert2) {
  infoArea_->setInactiveText(IString());
  if (!insert1.empty()) text.change("%1", insert1);
  if (!insert2.empty()) text.change("%2", insert2);
  IMessageBox(this).show(text, IMessageBox::okButton | IMessageBox::noIcon);
  if (control) control->setFocus();
  return false;
}

bool PLMDialogBase::helpMessage(unsigned long messageId, unsigned long helpId, unsigned long style,
                                const IString insert1, const IString insert2) {
  // A help id of 0 means that the help has the same id as the message.
  return resourceMessage(messageId, helpId ? helpId : messageId, style, 398, insert1, insert2);
}

void PLMDialogBase::infoMessage(unsigned long stringId, IString insert1, IString insert2,
                                IString insert3, IString insert4) {
  IString text = dialogString(stringId);
  const IString inserts[4] = {insert1, insert2, insert3, insert4};
  // Index 0 looks for "&1", index 3 for "&4". An empty insert leaves its placeholder standing.
  for (int i = 0; i < 4; ++i)
    if (!inserts[i].empty()) text.change("&" + IString(i + 1), inserts[i]);
  infoArea_->setInactiveText(text);
}

void PLMDialogBase::infoText(const char* text) { infoArea_->setInactiveText(IString(text)); }

// ---------------------------------------------------------------------------

bool PLMDialogCommandHandler::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kCmdOK:
      // handleOK(true) closes the dialog itself if it accepts the input. The command counts as
      // handled either way, so after a refusal the dialog just stays open.
      dialog_->setDialogResult(kCmdOK);
      dialog_->handleOK(true);
      return true;
    case kCmdCancel:
      dialog_->setDialogResult(kCmdCancel);
      dialog_->handleCancel();
      return true;
    case kCmdBrowse: dialog_->handleBrowse(); return true;
    case kCmdList: dialog_->handleList(); return true;
    case kCmdList2: dialog_->handleList2(); return true;
    default: return dialog_->handleCommand(event);
  }
}

// ---------------------------------------------------------------------------

ProjDialogHandler::ProjDialogHandler() = default;
ProjDialogHandler::ProjDialogHandler(listFilterObject* filter) : filterObject(filter) {}
ProjDialogHandler::ProjDialogHandler(PLMDialogBase* d) : dialog(d) {}
ProjDialogHandler::~ProjDialogHandler() = default;

ProjDialogHandler& ProjDialogHandler::handleEventsFor(IWindow* window) {
  IHandler::handleEventsFor(window);
  return *this;
}

ProjDialogHandler& ProjDialogHandler::stopHandlingEventsFor(IWindow* window) {
  // A null window is passed over, so the dialog's destructor can hand in a null buttonRow_.
  if (window) IHandler::stopHandlingEventsFor(window);
  return *this;
}

ProjDialogHandler& ProjDialogHandler::handleEventsFor(PLMDialogBase* d) {
  return handleEventsFor(static_cast<IWindow*>(d));
}

ProjDialogHandler& ProjDialogHandler::stopHandlingEventsFor(PLMDialogBase* d) {
  return stopHandlingEventsFor(static_cast<IWindow*>(d));
}

// The organizer's say in an OK: a derived handler that returns false keeps the dialog open.
bool ProjDialogHandler::processOK(PLMDialogBase*) { return true; }

// Acts on the OK command alone; other events return false and go on to the client's handler.
// handleOK(false) deals with the input without being asked to close, the result is set before
// processOK is called, and closeWith follows only if both agree.
bool ProjDialogHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::command || !dialog) return false;
  ICommandEvent command(event);
  if (command.commandId() != kCmdOK) return false;
  if (dialog->handleOK(false)) {
    dialog->setDialogResult(kCmdOK);
    if (processOK(dialog)) dialog->closeWith(kCmdOK);
  }
  // Marked as handled even after a refusal; otherwise the command would reach
  // PLMDialogCommandHandler and handleOK would run a second time.
  event.setResult(true);
  return true;
}

// ---------------------------------------------------------------------------
// What the Add dialogs share: the server field and the host list.

namespace {
constexpr unsigned long kListTitle = plmtext::kChooseHost;
}  // namespace

void listdialogs::selectEntry(IComboBox* box, unsigned long index) {
  box->select(index);
  box->setText(box->itemText(index));  // also when the entry was current already
}

// Has to run before takeServerPrefix, which looks for its server among the entries added here.
int PLMDialogBase::fillServerField(bool offerPLX, bool plxOnly) {
  ServerChoiceList list(0, 1, offerPLX, plxOnly);
  const int added = fillServerBox(list, serverField_);
  serverField_->setText(plxOnly ? "</PLX>" : "<>");
  return added;
}

// For "<SRV1>LIB/FILE" p is 6: "<SRV1>" is looked up in the field and initialText_ becomes
// "LIB/FILE". The prefix is cut off even when the field has no such entry, and the field then
// keeps the text it had.
void PLMDialogBase::takeServerPrefix() {
  if (initialText_.empty() || initialText_[1] != '<') return;
  const unsigned p = initialText_.indexOf('>');
  if (!p) return;
  const unsigned long match = serverField_->locateText(initialText_.subString(1, p));
  if (match != IBaseListControl::notFound) selectEntry(serverField_, match);
  initialText_ = initialText_.subString(p + 1);
}

void PLMDialogBase::setFocusControl(IControl* control) {
  focusControl_ = control;
  if (control) control->setFocus();
}

bool PLMDialogBase::handleList() {
  // Cleared first, so that a cancelled or failed list leaves no earlier choice behind.
  listSelection_ = IString();
  IFileTarsinDialog::Settings fallback;
  // Where the dialog has its own listSettings_, the title and start name set below stay in them
  // after this call; the fallback ends with it.
  IFileTarsinDialog::Settings& settings = listSettings_ ? *listSettings_ : fallback;
  settings.setTitleOptions().titleText(kListTitle, dialogLibrary());
  // The list starts on the host server the dialog names ("<S>" or
  // "<S/PLX>"; not "<>", "</PLX>" or the workstation's "<LOCAL>"), so that
  // the user does not name it again in the list.
  const IString server = serverField_ ? serverField_->text() : IString();
  // The size is tested first because the other tests index characters 1 and 2. "<S1>" passes, "<>"
  // fails on its size and "</PLX>" on its slash.
  const bool namesServer = server.size() > 2 && server[1] == '<' && server[server.size()] == '>' &&
                           server[2] != '>' && server[2] != '/' && server != "<LOCAL>";
  // A start name that already carries a server is left alone, so one prefix is not put in front of
  // another.
  if (namesServer && (settings.start.empty() || settings.start[1] != '<')) settings.startName(server + settings.start);
  std::unique_ptr<IFileTarsinDialog> list;
  try {
    list = std::make_unique<IFileTarsinDialog>(this, &settings, IFileTarsinDialog::DialogStyle(),
                                               nullptr);
  } catch (const std::exception&) {
    infoText("Failed to create list dialog. Out of memory?");
    return true;
  }
  list->showModally();
  if (!list->pressedOK()) {
    infoMessage(kNothingChosen);
    return true;
  }
  listSelection_ = list->selection(0);
  infoArea_->setInactiveText(listSelection_);
  // "<S1>LIB/FILE" gives p 4, the prefix "<S1>" and the rest "LIB/FILE". A selection without ">"
  // is kept whole and the field is not changed.
  if (const unsigned p = listSelection_.indexOf('>')) {
    const IString prefix = listSelection_.subString(1, p);
    const unsigned long match = serverField_->locateText(prefix);
    if (match != IBaseListControl::notFound) {
      selectEntry(serverField_, match);
      listSelection_ = listSelection_.subString(p + 1);
    } else if (prefix == server) {
      // The server typed in the field, which the list started on: the field
      // already names it.
      listSelection_ = listSelection_.subString(p + 1);
    } else {
      // The field does not name this server, so the selection is dropped: a bare name would seem
      // to belong to the server the field shows.
      listSelection_ = IString();
    }
  }
  return true;
}
