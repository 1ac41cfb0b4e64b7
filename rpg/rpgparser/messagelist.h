// The checker's messages of a prompted line: the list the write-back fills
// and the window that lists them with their help.
#pragma once

#include <cstdint>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

constexpr int kMessageSlots = 24;
constexpr int kMessageTextSize = 1024;

struct MessageRecord {
  char prefix[4];
  char text[kMessageTextSize];
  std::uint16_t number;
  std::uint16_t helpId;
  char severity;
};

struct MessageList {
  MessageRecord* records[kMessageSlots];
  char title[128];
  std::uint32_t window;  // handle of the window while it lists these, else 0
};

// Results of AddMessageRecord besides 0.
constexpr int kMessageNoMemory = 330, kMessageListFull = 331;

MessageList* CreateMessageList(const char* title);
int AddMessageRecord(MessageList* list, const MessageRecord& record);
void ClearMessageList(MessageList* list);
void DestroyMessageList(MessageList* list);
// 0 done, -1 no list could be made, -2 the record could not be added.
int AppendMessage(MessageList*& list, std::uint16_t number, const char* prefix, char severity, const char* text,
                  std::uint16_t helpId, bool reset);
void FreeMessageList(MessageList*& list);
// The list of the last check that found messages (null when none).
extern MessageList* promptMessages;

// The message of slot i as its id: prefix and four digits ("RNF0007").
void messageIdOf(const MessageRecord& record, char id[7]);

constexpr unsigned long kMessageListDialog = rpid::messages::kPage, kMessageListBox = rpid::messages::kMessagesList,
                        kMessageListClose = rpid::messages::kCloseButton,
                        kMessageListMessageHelp = rpid::messages::kMessageHelpButton,
                        kMessageListHelp = rpid::messages::kHelpButton, kMessageListPanel = 12452;

class MessageListWindow : public IFrameWindow {
public:
  struct Input {
    MessageList* list;
    std::uint16_t index;
  };
  MessageListWindow(const Input& input, IWindow* owner);
  ~MessageListWindow() override;
  bool command(unsigned long id);
  IListBox* list() const { return list_; }

private:
  class Commands : public ICommandHandler {
  public:
    explicit Commands(MessageListWindow& window) : window_(window) {}
  protected:
    bool command(ICommandEvent& event) override { return window_.command(event.commandId()); }
  private:
    MessageListWindow& window_;
  };
  IListBox* list_ = nullptr;
  Input input_;
  char ids_[kMessageSlots][7] = {};
  Commands commands_;
};

// 0 when slot 0 is empty (no window), else the window's result.
int RunMessageListWindow(IWindow* owner, MessageList* list, std::uint16_t index);
void CloseMessageListWindow();

}  // namespace rpgparser
