// What the files of linkdialogs share among themselves.
#pragma once

#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/textutil.h"
#include "comm/linkdialogs/linkids.h"

#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/istring.h"

#include <cstdint>

class IResourceLibrary;
#include <string>
#include <utility>
#include <vector>

namespace linkdialogs {

constexpr const char* kSettingsFile = "ZOLCMERROW.INI";
constexpr const char* kServersSection = "SERVERS";
constexpr const char* kMessageLibrary = "linkmessages";
constexpr unsigned long kRefreshEvent = 8888;
// Named memory blocks that publish the windows the change notice reaches.
constexpr const char* kServerListWindow = "/SHAREMEM/WorkSTRMERROWServers";
constexpr const char* kDebugPromptWindow = "/SHAREMEM/8000";
constexpr const char* kConsoleWindow = "/SHAREMEM/MerrowConsole";

// The shared texts 500 to 508 of the communication area.
constexpr unsigned long kTextConfigured = linktext::kTextConfigured;
constexpr unsigned long kTextActive = linktext::kTextActive;
constexpr unsigned long kTextConfiguredOther = linktext::kTextConfiguredOther;

// Makes the window with the arguments and runs it modally for the owner: 1
// when it ran, 0 when it could not be made (an error box tells the owner why).
template <class Window, class... Args>
int runModally(IWindow* owner, Args&&... args) {
  try {
    Window window(std::forward<Args>(args)...);
    window.showModally();
    return 1;
  } catch (const IException& e) {
    IMessageBox(owner).show(e.text(0), IMessageBox::okButton | IMessageBox::errorIcon);
    return 0;
  }
}

// The settings file: the workbench settings folder, "\" and ZOLCMERROW.INI.
const std::string& settingsFilePath();

// Loads the nine shared texts once for all processes; false when the message
// library lacks one of them.
bool loadAreaTexts();
// A shared text by its id (500 to 508); empty when not loaded.
std::string areaText(unsigned long id);

// The message library linkmessages, with the dialog templates.
const IResourceLibrary& dialogLibrary();

// A text of the message library linkmessages; empty when it has none.
std::string messageText(unsigned long id);

inline uint32_t readU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The 32-byte entry of the server list.
struct ServerListEntry {
  unsigned char bytes[32] = {};
  uint32_t word(std::size_t offset) const { return readU32(bytes + offset); }
  unsigned char connectionKind() const { return bytes[12]; }
  std::string name() const { return readText(bytes + 13, 9); }
  std::string hostType() const { return readText(bytes + 22, 10); }
};
constexpr std::size_t kEntryDaemonFlag = 8;
constexpr std::size_t kEntryConnectionKind = 12;
constexpr std::size_t kEntryName = 13;
constexpr std::size_t kEntryHostType = 22;

bool readEntry(const std::string& name, ServerListEntry& entry);
// The keys of the server list in the profile's order.
std::vector<std::string> serverListKeys();
void writeEntry(const std::string& name, bool connectionKind, bool daemonFlag);
void deleteEntry(const std::string& name);

// Settings of the store that the registration reads; the store is reached by
// name at run time (it links this library, so this library cannot link it).
int bumpSetting();
// 0 and the configured server order as a packed list, or the store's code.
int serverOrder(char* buffer, int length, int* count);
bool consoleOpen();
void startHelp();

// The index of the first record in use of that name, or -1.
int findActive(const std::string& name);

}  // namespace linkdialogs
