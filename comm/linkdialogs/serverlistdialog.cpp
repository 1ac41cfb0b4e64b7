#include "comm/linkdialogs/serverlistdialog.h"

#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkdialogs/linkids.h"

#include "comm/hostquery/hostquery.h"

#include "base/toolbase.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/sharedmemory.h"

#include <cctype>
#include <optional>
#include <cstring>

using namespace linkdialogs;

namespace {

constexpr unsigned long kDialogId = linkid::serverList::kPage;
constexpr unsigned long kListId = linkid::serverList::kServerCombo;
constexpr unsigned long kKindBoxId = linkid::serverList::kKeepRunning;
constexpr unsigned long kDaemonBoxId = linkid::serverList::kThroughDaemon;
constexpr unsigned long kRemoveId = linkid::serverList::kRemoveButton;
constexpr unsigned long kStopId = linkid::serverList::kStopButton;
constexpr unsigned long kOkId = linkid::serverList::kOkButton;
constexpr unsigned long kApplyId = linkid::serverList::kApplyButton;
constexpr unsigned long kCancelId = linkid::serverList::kCancelButton;
constexpr unsigned long kHelpId = linkid::serverList::kHelpButton;
constexpr unsigned long kHelpTable = linkid::helpTable::kPage;
constexpr const char* kHelpLibrary = "ZOLHLP40.hlp";
constexpr unsigned long kSystemCancelId = 2;
constexpr unsigned long kTitleText = linktext::kTitle;
constexpr unsigned long kTextInvalidName = linktext::kTextInvalidName;
constexpr unsigned long kTextReservedName = linktext::kTextReservedName;
constexpr unsigned long kTextRemove = linktext::kTextRemove;
constexpr unsigned long kTextSaveChanges = linktext::kTextSaveChanges;
constexpr std::size_t kNameColumn = 12;
constexpr const char* kLocalLine = "LOCAL       LOCAL";

std::string column(const std::string& name) {
  return name.size() >= kNameColumn ? name : name + std::string(kNameColumn - name.size(), ' ');
}

std::string firstName(const std::string& text) {
  std::string name = text.substr(0, kMaxNameLength);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

// The dialog's handlers: commands of the frame, edits and selections of the
// list and the check boxes, and the change notice.
class ServerListHandlers {
public:
  explicit ServerListHandlers(ServerListDialog& d) : commands(d), edits(d), selections(d), refresh(d) {}

  struct Commands : ICommandHandler {
    explicit Commands(ServerListDialog& d) : dialog(d) {}
    bool command(ICommandEvent& event) override { return dialog.command(event.commandId()); }
    ServerListDialog& dialog;
  } commands;
  struct Edits : IEditHandler {
    explicit Edits(ServerListDialog& d) : dialog(d) {}
    bool edit(IControlEvent&) override {
      if (!dialog.settingText_) dialog.textEdited();
      return false;
    }
    ServerListDialog& dialog;
  } edits;
  struct Selections : ISelectHandler {
    explicit Selections(ServerListDialog& d) : dialog(d) {}
    bool selected(IControlEvent& event) override {
      if (event.controlId() == kListId)
        dialog.selectionChanged();
      else
        dialog.checkBoxChanged();
      return false;
    }
    ServerListDialog& dialog;
  } selections;
  struct Refresh : IHandler {
    explicit Refresh(ServerListDialog& d) : dialog(d) {}
    bool dispatchHandlerEvent(IEvent& event) override {
      if (event.eventId() != kRefreshEvent) return false;
      dialog.fillList();
      return true;
    }
    ServerListDialog& dialog;
  } refresh;
};

ServerListDialog::ServerListDialog(const std::string& settingsPath, IWindow* owner)
    : IFrameWindow(IResourceId(kDialogId, dialogLibrary()), owner), settingsPath_(settingsPath) {
  const std::string title = messageText(kTitleText);
  if (!title.empty()) setText(title.c_str());
  list_ = dynamic_cast<IComboBox*>(windowWithId(kListId));
  kindBox_ = dynamic_cast<ICheckBox*>(windowWithId(kKindBoxId));
  daemonBox_ = dynamic_cast<ICheckBox*>(windowWithId(kDaemonBoxId));
  removeButton_ = dynamic_cast<IPushButton*>(windowWithId(kRemoveId));
  stopButton_ = dynamic_cast<IPushButton*>(windowWithId(kStopId));
  applyButton_ = dynamic_cast<IPushButton*>(windowWithId(kApplyId));
  helpButton_ = dynamic_cast<IPushButton*>(windowWithId(kHelpId));
  if (!list_ || !kindBox_ || !daemonBox_ || !removeButton_ || !stopButton_ || !applyButton_ ||
      !helpButton_)
    ITHROW(IAccessError("the server list dialog template lacks a control"));
  // Captions by number, where the message library has them.
  for (unsigned long id = linkid::serverList::kKeepRunning; id <= linkid::serverList::kHelpButton; ++id) {
    const std::string caption = messageText(id + 100);
    if (IWindow* control = windowWithId(id); control && !caption.empty()) control->setText(caption.c_str());
  }
  // Made before anything is published, so that a missing help table fails
  // a dialog that has nothing to undo yet.
  help_ = std::make_unique<IMerrowHelpWindow>(IResourceId(kHelpTable, dialogLibrary()), this);
  helpButton_->setHelpButton();
  list_->setLimit(kMaxNameLength);
  list_->setFont(IFont("Courier", 10));

  handlers_ = std::make_unique<ServerListHandlers>(*this);
  handlers_->commands.handleEventsFor(this);
  handlers_->edits.handleEventsFor(list_);
  handlers_->selections.handleEventsFor(list_);
  handlers_->selections.handleEventsFor(kindBox_);
  handlers_->selections.handleEventsFor(daemonBox_);
  handlers_->refresh.handleEventsFor(this);

  // Publish the window so that registrations in other processes refresh it.
  try {
    IMessageBus::registerWindow(*this);
  } catch (const IException&) {
  }
  const std::string handle = std::to_string(this->handle().asUnsigned());
  namedMemory_ = NylAllocNamedSharedMem(kServerListWindow, static_cast<uint32_t>(handle.size() + 1));
  if (namedMemory_) std::memcpy(namedMemory_, handle.c_str(), handle.size() + 1);

  fillList();
  clearCheckBoxes(true);
  removeButton_->disable();
  stopButton_->disable();
  applyButton_->disable();

  // Without its help library the dialog still works, only Help goes.
  try {
    help_->addLibrary(kHelpLibrary);
  } catch (const IException& e) {
    helpButton_->disable();
    IMessageBox(this).show(e.text(0), IMessageBox::okButton | IMessageBox::errorIcon);
  }
  moveTo(IPoint(50, 50));
}

ServerListDialog::~ServerListDialog() {
  handlers_->commands.stopHandlingEventsFor(this);
  handlers_->edits.stopHandlingEventsFor(list_);
  handlers_->selections.stopHandlingEventsFor(list_);
  handlers_->selections.stopHandlingEventsFor(kindBox_);
  handlers_->selections.stopHandlingEventsFor(daemonBox_);
  handlers_->refresh.stopHandlingEventsFor(this);
  NylFreeNamedSharedMem(namedMemory_);
}

void ServerListDialog::fillList() {
  loadAreaTexts();
  const std::string active = areaText(kTextActive);
  list_->removeAll();
  list_->addAsLast(kLocalLine);
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse()) continue;
    const std::string line = column(recordName(r)) + active;
    const unsigned long same = list_->locateText(line.c_str());
    if (same != IBaseListControl::notFound) list_->remove(same);
    if (!isDaemonPath(r)) list_->addAsLast(line.c_str());
  }
  for (const std::string& key : serverListKeys())
    if (findLine(key) == IBaseListControl::notFound)
      list_->addAsLast((column(key) + areaText(kTextConfigured)).c_str());
}

std::string ServerListDialog::lineName(unsigned long index) const {
  return firstName(static_cast<const std::string&>(list_->itemText(index)));
}

bool ServerListDialog::isConfiguredLine(unsigned long index) const {
  const std::string line = list_->itemText(index);
  const std::string status = line.size() > kNameColumn ? line.substr(kNameColumn) : std::string();
  const std::string configured = areaText(kTextConfigured);
  const std::string other = areaText(kTextConfiguredOther);
  return (!configured.empty() && status.find(configured) != std::string::npos) ||
         (!other.empty() && status.find(other) != std::string::npos);
}

unsigned long ServerListDialog::findLine(const std::string& name) const {
  const std::string wanted = column(upperCase(name));
  for (unsigned long i = 0; i < list_->count(); ++i) {
    const std::string line = list_->itemText(i);
    if (line.compare(0, wanted.size(), wanted) == 0) return i;
  }
  return IBaseListControl::notFound;
}

void ServerListDialog::clearCheckBoxes(bool disable) {
  loading_ = 1;
  kindBox_->deselect();
  daemonBox_->deselect();
  loading_ = 0;
  kindBox_->enable(!disable);
  daemonBox_->enable(!disable);
}

void ServerListDialog::selectionChanged() {
  const unsigned long index = list_->selection();
  if (index == IBaseListControl::notFound) return;
  const std::string name = lineName(index);
  const bool configured = index != 0 && isConfiguredLine(index);
  if (index == 0) {
    removeButton_->disable();
    stopButton_->disable();
    applyButton_->disable();
  } else {
    removeButton_->enable(configured);
    stopButton_->enable(!configured);
    applyButton_->enable();
  }
  loading_ = 1;
  ServerListEntry entry;
  const bool readable = index != 0 && readEntry(name, entry);
  if (index == 0) {
    kindBox_->deselect();
    daemonBox_->deselect();
  } else if (configured) {
    kindBox_->select(!readable || entry.connectionKind() != 0);
    daemonBox_->select(!readable || entry.word(kEntryDaemonFlag) != 0);
  } else {
    const int record = findActive(name);
    kindBox_->select(record >= 0 && xcbWord(actTab[record].xcb, xcb::kConnectionKind) != 0);
    daemonBox_->select(!readable || entry.word(kEntryDaemonFlag) != 0);
  }
  if (static_cast<const std::string&>(list_->text()) != name) {
    settingText_ = true;
    list_->setText(name.c_str());
    settingText_ = false;
  }
  loading_ = 0;
}

// After a removal the entry field no longer names a server: OK then closes
// without writing the removed name back, and no pending change asks to.
void ServerListDialog::forgetName() {
  settingText_ = true;
  list_->setText("");
  settingText_ = false;
  nameListed_ = 0;
  pendingChange_ = 0;
}

void ServerListDialog::checkBoxChanged() {
  if (loading_) return;
  pendingName_ = static_cast<const std::string&>(list_->text());
  pendingKind_ = kindBox_->isSelected() ? 1 : 0;
  pendingDaemon_ = daemonBox_->isSelected() ? 1 : 0;
  pendingChange_ = 1;
}

void ServerListDialog::textEdited() {
  const std::string text = firstName(static_cast<const std::string&>(list_->text()));
  const unsigned long selected = list_->selection();
  const unsigned long cursor = list_->cursorPosition();
  if (selected != IBaseListControl::notFound && upperCase(lineName(selected)) == upperCase(text) && !text.empty()) {
    settingText_ = true;
    list_->setText(lineName(selected).c_str());
    list_->setCursorPosition(cursor);
    settingText_ = false;
    return;
  }
  if (pendingChange_ == 1 && text != pendingName_) {
    IMessageBox box(this);
    box.setTitle("MERROW ZOL2118W");
    const std::string question = replaceAll(messageText(kTextSaveChanges), "%1", pendingName_);
    if (box.show(question.c_str(), IMessageBox::yesNoButton | IMessageBox::warningIcon) == IMessageBox::yes) {
      const int record = findActive(pendingName_);
      if (record >= 0) setXcbWord(actTab[record].xcb, xcb::kConnectionKind, static_cast<uint32_t>(pendingKind_));
      saveServer(pendingName_, pendingKind_ != 0, pendingDaemon_ != 0);
    } else {
      pendingChange_ = 0;
    }
  }
  if (text.empty()) {
    clearCheckBoxes(true);
    pendingChange_ = 0;
    removeButton_->disable();
    stopButton_->disable();
    applyButton_->disable();
    return;
  }
  kindBox_->enable();
  daemonBox_->enable();
  const unsigned long line = findLine(text);
  if (line == IBaseListControl::notFound || lineName(line) != upperCase(text)) {
    nameListed_ = 0;
    removeButton_->disable();
    stopButton_->disable();
    applyButton_->enable();
    clearCheckBoxes(false);
    pendingChange_ = 0;
    return;
  }
  nameListed_ = 1;
  if (line == 0) {
    kindBox_->disable();
    daemonBox_->disable();
  }
  list_->select(line);
  settingText_ = true;
  list_->setText(upperCase(trimmed(text)).c_str());
  list_->setCursorPosition(cursor);
  settingText_ = false;
}

int ServerListDialog::saveServer(std::string name, bool connectionKind, bool daemonFlag) {
  pendingChange_ = 0;
  name = upperCase(name);
  std::vector<char> copy(name.begin(), name.end());
  copy.push_back('\0');
  if (!SMSDLGvalidName(copy.data(), 0)) {
    IMessageBox box(this);
    box.setTitle("MERROW ZOL2128W ");
    box.show(messageText(kTextInvalidName).c_str(), IMessageBox::okButton | IMessageBox::warningIcon);
    return 0;
  }
  if (name == "REMOTE") {
    IMessageBox box(this);
    box.setTitle("MERROW ZOL2023W");
    box.show(messageText(kTextReservedName).c_str(), IMessageBox::okButton | IMessageBox::warningIcon);
    return 0;
  }
  writeEntry(name, connectionKind, daemonFlag);
  const std::string configuredLine = column(name) + areaText(kTextConfigured);
  const std::string activeLine = column(name) + areaText(kTextActive);
  if (list_->locateText(configuredLine.c_str()) == IBaseListControl::notFound &&
      list_->locateText(activeLine.c_str()) == IBaseListControl::notFound) {
    const unsigned long added = list_->addAsLast(configuredLine.c_str());
    list_->select(added);
    removeButton_->enable();
  }
  return 1;
}

void ServerListDialog::confirm(bool close) {
  const std::string text = static_cast<const std::string&>(list_->text());
  if (trimmed(text).empty()) {
    if (close) dismiss(0);
    return;
  }
  const unsigned long selected = list_->selection();
  if (nameListed_ == 1 && selected != IBaseListControl::notFound && (selected == 0 || !isConfiguredLine(selected))) {
    const int record = findActive(lineName(selected));
    if (record >= 0) {
      setXcbWord(actTab[record].xcb, xcb::kConnectionKind, kindBox_->isSelected() ? 1 : 0);
      saveServer(firstName(text), kindBox_->isSelected(), daemonBox_->isSelected());
    }
    if (close) dismiss(0);
    return;
  }
  const int saved = saveServer(firstName(text), kindBox_->isSelected(), daemonBox_->isSelected());
  if (close && saved) dismiss(0);
}

bool ServerListDialog::command(unsigned long id) {
  switch (id) {
    case kOkId:
      confirm(true);
      return true;
    case kApplyId:
      confirm(false);
      list_->setFocus();
      return true;
    case kRemoveId: {
      const std::string name = static_cast<const std::string&>(list_->text());
      IMessageBox box(this);
      box.setTitle("MERROW ZOL2117W");
      const std::string question = replaceAll(messageText(kTextRemove), "%1", name);
      if (box.show(question.c_str(), IMessageBox::yesNoButton | IMessageBox::warningIcon) == IMessageBox::yes) {
        try {
          deleteEntry(name);
        } catch (const IException&) {
        }
        const unsigned long line = list_->locateText((column(upperCase(firstName(name))) + areaText(kTextConfigured)).c_str());
        if (line != IBaseListControl::notFound) list_->remove(line);
        clearCheckBoxes(true);
        removeButton_->disable();
        applyButton_->disable();
        forgetName();
      }
      list_->setFocus();
      return true;
    }
    case kStopId: {
      const unsigned long selected = list_->selection();
      if (selected != IBaseListControl::notFound) {
        removeActiveServer(static_cast<const std::string&>(list_->itemText(selected)).c_str());
        list_->remove(selected);
      }
      clearCheckBoxes(true);
      removeButton_->disable();
      stopButton_->disable();
      applyButton_->disable();
      forgetName();
      list_->setFocus();
      return true;
    }
    case kCancelId:
    case kSystemCancelId:
      dismiss(0);
      return true;
    default:
      return false;
  }
}

int runServerListDialog(const std::string& settingsPath, IWindow* owner, unsigned long) {
  return runModally<ServerListDialog>(owner, settingsPath, owner);
}

namespace {

// A second start of the tool asks its window to come forward.
class ComesForward : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override {
    // Only a second start's request: the window system's own activations
    // and deactivations go on as they are.
    if (!event.isComeForwardRequest()) return false;
    if (IWindow* window = event.window()) {
      window->show();
      window->bringToFront();
      window->setFocus();
    }
    return true;
  }
};

}  // namespace

extern "C" int SMSDLGserverListTool(void* owner) {
  if (!loadAreaTexts()) return 0;
  try {
    ServerListDialog dialog(settingsFilePath(), static_cast<IWindow*>(owner));
    // The dialog's window handle, for a second start to bring it forward,
    // while it runs.
    std::optional<plat::SharedMemory> block;
    try {
      block = plat::SharedMemory::create(kServerListToolBlock, 4);
      const std::uint32_t handle = dialog.handle().asUnsigned();
      std::memcpy(block->data(), &handle, 4);
    } catch (const std::exception&) {
      // Without the block the tool still runs; a second one may then start.
    }
    ComesForward forward;
    forward.handleEventsFor(&dialog);
    dialog.showModally();
    forward.stopHandlingEventsFor(&dialog);
    return 1;
  } catch (const IException& e) {
    IMessageBox(static_cast<IWindow*>(owner)).show(e.text(0), IMessageBox::okButton | IMessageBox::errorIcon);
    return 0;
  }
}

extern "C" int SMSDLGprompt(void* owner, unsigned long value) {
  if (!loadAreaTexts()) return 0;
  return runServerListDialog(settingsFilePath(), static_cast<IWindow*>(owner), value);
}
