// The configured servers in section "SERVERS" of the settings profile, the
// removal of an active server's record, and the change notice to the open
// server lists.
#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkdialogs.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/linkpipe.h"

#include "base/toolbase.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/process.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>

namespace linkdialogs {

namespace {

constexpr auto kRemoveWait = std::chrono::milliseconds(250);

std::string trimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

std::unique_ptr<MerrowProfile> openServerList() {
  return std::make_unique<MerrowProfile>(settingsFilePath().c_str());
}

// Sends or posts the refresh event to the window whose handle a named block holds.
void notifyWindow(const char* blockName, bool send) {
  void* memory = NylGetNamedSharedMem(blockName);
  if (!memory) return;
  const unsigned long handle = std::strtoul(static_cast<const char*>(memory), nullptr, 10);
  NylFreeNamedSharedMem(memory);
  const IWindowHandle window(static_cast<IWindowHandle::Value>(handle));
  try {
    if (!window.isValid() || !window.isWindow()) return;
    if (send)
      window.sendEvent(kRefreshEvent, 0, 0);
    else
      window.postEvent(kRefreshEvent, 0, 0);
  } catch (const std::exception&) {
  }
}

}  // namespace

const std::string& settingsFilePath() {
  static const std::string path = [] {
    char dir[1000] = "";
    UtilGetIniDir(dir, sizeof dir);
    return std::string(dir) + "\\" + kSettingsFile;
  }();
  return path;
}

bool readEntry(const std::string& name, ServerListEntry& entry) {
  return readServerListEntry(nullptr, name.c_str(), entry.bytes) == 1;
}

std::vector<std::string> serverListKeys() {
  std::vector<std::string> keys;
  try {
    std::unique_ptr<MerrowProfile> profile = openServerList();
    IProfile::Cursor cursor(*profile, kServersSection);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
      keys.push_back(profile->applicationOrKeyAt(cursor));
  } catch (const IException&) {
  }
  return keys;
}

void writeEntry(const std::string& name, bool connectionKind, bool daemonFlag) {
  const std::string key = upperCase(name);
  unsigned char bytes[32] = {};
  bytes[kEntryDaemonFlag] = daemonFlag ? 1 : 0;
  bytes[kEntryConnectionKind] = connectionKind ? 1 : 0;
  writeText(bytes + kEntryName, 8, key);
  loadAreaTexts();
  writeText(bytes + kEntryHostType, 10, areaText(kTextConfigured));
  openServerList()->addOrReplaceElementWithKey(
      key.c_str(), IString(reinterpret_cast<const char*>(bytes), sizeof bytes), kServersSection);
}

void deleteEntry(const std::string& name) {
  openServerList()->deleteElementWithKey(upperCase(name).c_str(), kServersSection);
}

}  // namespace linkdialogs

using namespace linkdialogs;

extern "C" int readServerListEntry(const char* settingsPath, const char* serverName, void* entry32) {
  if (!serverName || !entry32) return 0;
  try {
    MerrowProfile profile(settingsPath ? settingsPath : settingsFilePath().c_str());
    const IString value = profile.elementWithKey(upperCase(serverName).c_str(), kServersSection);
    const std::string& bytes = value;
    std::memset(entry32, 0, 32);
    std::memcpy(entry32, bytes.data(), std::min<std::size_t>(bytes.size(), 32));
    return 1;
  } catch (const IException&) {
    return 0;
  }
}

extern "C" int removeActiveServer(const char* lineOrName) {
  if (!lineOrName) return 1;
  const std::string name = trimRight(std::string(lineOrName).substr(0, kMaxNameLength));
  const int index = findActive(name);
  if (index < 0) return 1;
  const uint32_t owner = actTab[index].ownerId();
  int rc = 0;
  if (IpcChannel* channel = IpcOpen(name.c_str(), IpcRoleClient, &rc)) {
    IpcShutdown(channel);
    IpcClose(channel);
  }
  plat::sleep(kRemoveWait);
  // Free the record only when it still belongs to the server asked for: the
  // server may have removed itself while it ended (records behind it then
  // moved up), and its place may have been taken by another server since.
  // The look and the removal are one step under the area's lock, so the
  // ending server cannot free a record between them.
  const IpcAreaLock hold;
  const int now = findActive(name);
  if (now >= 0 && actTab[now].ownerId() == owner) freeActiveRecord(now);
  return 1;
}

extern "C" void notifyServerLists(void) {
  notifyWindow(kServerListWindow, false);
  notifyWindow(kDebugPromptWindow, false);
  if (!consoleOpen()) notifyWindow(kConsoleWindow, true);
}
