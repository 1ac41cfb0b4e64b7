// The message list of a prompted line and its window: one item per message,
// with the help of the selected message or of the window itself.
#include "rpg/rpgparser/messagelist.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "rpg/rpgparser/prompt.h"

namespace rpgparser {

MessageList* promptMessages = nullptr;

MessageList* CreateMessageList(const char* title) {
  auto* list = new (std::nothrow) MessageList{};
  if (list && title) std::snprintf(list->title, sizeof list->title, "%s", title);
  return list;
}

int AddMessageRecord(MessageList* list, const MessageRecord& record) {
  for (MessageRecord*& slot : list->records) {
    if (slot) continue;
    slot = new (std::nothrow) MessageRecord(record);
    return slot ? 0 : kMessageNoMemory;
  }
  return kMessageListFull;
}

void ClearMessageList(MessageList* list) {
  if (!list || !list->records[0]) return;
  for (MessageRecord*& slot : list->records) {
    delete slot;
    slot = nullptr;
  }
}

void DestroyMessageList(MessageList* list) {
  if (!list) return;
  ClearMessageList(list);
  delete list;
}

int AppendMessage(MessageList*& list, std::uint16_t number, const char* prefix, char severity, const char* text,
                  std::uint16_t helpId, bool reset) {
  if (!list) {
    list = CreateMessageList(nullptr);
    if (!list) return -1;
    reset = true;
  }
  if (reset) ClearMessageList(list);
  MessageRecord record{};
  std::snprintf(record.prefix, sizeof record.prefix, "%s", prefix ? prefix : "");
  std::snprintf(record.text, sizeof record.text, "%s", text ? text : "");
  record.number = number;
  record.helpId = helpId;
  record.severity = severity;
  return AddMessageRecord(list, record) == 0 ? 0 : -2;
}

namespace {

MessageListWindow* currentWindow = nullptr;

// Sends a help command: its first word is the command, the rest its parameter.
void sendHelp(const std::string& command) {
  const std::size_t blank = command.find(' ');
  EditInvokeCommand(promptContext, nullptr, command.substr(0, blank).c_str(), command.substr(blank + 1).c_str());
}

}  // namespace

void FreeMessageList(MessageList*& list) {
  if (!list) return;
  if (list->window && currentWindow) CloseMessageListWindow();
  DestroyMessageList(list);
  list = nullptr;
}

void messageIdOf(const MessageRecord& record, char id[7]) {
  std::memcpy(id, record.prefix, 3);
  char digits[8] = "0000";
  if (record.number < 10000) std::snprintf(digits, sizeof digits, "%04u", static_cast<unsigned>(record.number));
  std::memcpy(id + 3, digits, 4);
}

MessageListWindow::MessageListWindow(const Input& input, IWindow* owner)
    : IFrameWindow(promptResourceId(kMessageListDialog), owner), input_(input), commands_(*this) {
  list_ = dynamic_cast<IListBox*>(windowWithId(kMessageListBox));
  for (int i = 0; i < kMessageSlots && input_.list; ++i) {
    const MessageRecord* m = input_.list->records[i];
    if (!m) continue;
    if (list_) list_->add(static_cast<unsigned long>(i), IString(m->text));
    messageIdOf(*m, ids_[i]);
  }
  if (list_ && input_.index < list_->count()) list_->select(input_.index);
  // Help takes no focus, so a click on it still sees where the focus was.
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kMessageListHelp))) help->setHelpButton();
  commands_.handleEventsFor(this);
  setPromptFont(this);
}

MessageListWindow::~MessageListWindow() {
  commands_.stopHandlingEventsFor(this);
  if (currentWindow == this) currentWindow = nullptr;
}

bool MessageListWindow::command(unsigned long id) {
  const bool listFocus = list_ && list_->hasFocus();
  if (id == kMessageListClose) {
    dismiss(0);
    if (owner()) owner()->setFocus();
    return true;
  }
  if (id == kMessageListMessageHelp || (id == kMessageListHelp && listFocus)) {
    const unsigned long item = list_ ? list_->selection() : IBaseListControl::notFound;
    if (item < kMessageSlots && ids_[item][0])
      sendHelp(std::string(variant.promptMessageHelp) + std::string(ids_[item], 7));
    return true;
  }
  if (id == kMessageListHelp) {
    sendHelp(std::string(variant.promptWindowHelp) + std::to_string(kMessageListPanel));
    return true;
  }
  return false;
}

int RunMessageListWindow(IWindow* owner, MessageList* list, std::uint16_t index) {
  if (!list || !list->records[0]) return 0;
  MessageListWindow window({list, index}, owner);
  currentWindow = &window;
  list->window = static_cast<std::uint32_t>(window.handle().asUnsigned());
  const int result = static_cast<int>(window.showModally() & 0xFFFF);
  list->window = 0;
  currentWindow = nullptr;
  return result == 2 ? 0 : result;
}

void CloseMessageListWindow() {
  if (currentWindow && currentWindow->isModal()) currentWindow->dismiss(0);
}

}  // namespace rpgparser
