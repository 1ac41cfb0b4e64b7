// Server administration without a host request: the server list for
// dialogs, fixed descriptions of the servers, shutdowns, the emulator
// session's window, whether a server is busy, the first host server.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/request.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/library.h"
#include "platform/win/resourcelibrary.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kAliasDaemon = 0x10, kAliasHostsOnly = 0x100, kAliasNoCcsidYet = 0x200,
                   kAliasHostTypes = 0x80000000;
constexpr uint32_t kInfoSingle = 0x80, kInfoHostsOnly = 0x100;
constexpr uint32_t kShutdownForce = 1, kShutdownUnsetOnly = 2;
constexpr std::size_t kPaddedNameSize = 8;
constexpr const char* kLocal = "LOCAL";
// The host type the store records for a mainframe host reached over APPC.
constexpr const char* kAppcMainframeType = "BRENNAC";
constexpr unsigned long kNoServerText = 12178;
constexpr std::size_t kInactivePage = 512;
// Counting mode asks the store for the inactive servers in this scratch.
constexpr int kCountingScratch = 256;

bool isRemoteRecord(const ActiveServerRecord& r) { return std::strncmp(r.name, "REMOTE", 6) == 0; }
bool isCendrixHost(const ActiveServerRecord& r) {
  return std::string(r.type, strnlen(r.type, sizeof r.type)).find("400") != std::string::npos;
}
bool isDaemonServer(const ActiveServerRecord& r) { return xcbWord(r.xcb, xcb::kPathFlag) != 0; }
std::string recordName(const ActiveServerRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

void putPadded(char*& out, const std::string& text) {
  std::memset(out, ' ', kPaddedNameSize);
  std::memcpy(out, text.data(), std::min(text.size(), kPaddedNameSize));
  out += kPaddedNameSize;
}

void putAliasEntry(char*& out, const std::string& name, const std::string& type, bool withType) {
  putPadded(out, name);
  if (withType) {
    *out++ = ' ';
    putPadded(out, type);
  }
  *out++ = '\0';
}

// The connection store and its console are loaded by name: they link this
// library.
template <class F>
F storeEntry(const char* library, const char* name) {
  try {
    static plat::Library dialogs("linkdialogs");
    static plat::Library config("linkconfig");
    return (std::strcmp(library, "linkconfig") == 0 ? config : dialogs).proc<F>(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// No host server is active: the user may open the connection console.
void offerConsole() {
  std::string text;
  try {
    text = plat::ResourceLibrary("linkmessages").loadString(kNoServerText);
  } catch (const std::exception&) {
  }
  const auto ask = storeEntry<int (*)(const char*, const char*)>("linkdialogs", "errorMessageAsk");
  if (!ask || !ask("ZOL2178I", text.c_str())) return;
  if (const auto show = storeEntry<void (*)()>("linkconfig", "showConsole")) show();
}

#pragma pack(push, 1)
struct ServerInfoEntry {
  uint32_t appcMainframe;
  uint32_t one;
  uint32_t zero;
  uint8_t setting;
  char name[9];
  char hostType[23];
  char userId[11];
  char hostName[256];
  uint8_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(ServerInfoEntry) == 313);

void describe(const ActiveServerRecord& r, ServerInfoEntry& entry) {
  std::memset(&entry, 0, sizeof entry);
  entry.appcMainframe = std::strstr(std::string(r.type, strnlen(r.type, sizeof r.type)).c_str(), kAppcMainframeType) ? 1 : 0;
  entry.one = 1;
  entry.setting = static_cast<uint8_t>(xcbWord(r.xcb, xcb::kConnectionKind) & 0xFF);
  std::memcpy(entry.name, r.name, strnlen(r.name, 8));
  std::memcpy(entry.hostType, r.type, strnlen(r.type, 8));
  std::memcpy(entry.userId, r.xcb.bytes + xcb::kUserId, strnlen(xcbText(r.xcb, xcb::kUserId), xcb::kUserIdSize - 1));
  std::memcpy(entry.hostName, r.xcb.bytes + xcb::kPartnerName, sizeof entry.hostName);
}

int16_t shutdownOne(const ActiveServerRecord& r, uint32_t flags) {
  const auto shutdown = storeEntry<int16_t (*)(const char*, int16_t)>("linkdialogs", "SMSDLGshutdown");
  if (!shutdown) return QRERC_SYS_ERR;
  const std::string name = recordName(r);
  if (flags & kShutdownUnsetOnly) {
    if (xcbWord(r.xcb, xcb::kConnectionKind) != 0) return QRERC_INACT;
    return shutdown(name.c_str(), 1);
  }
  return shutdown(name.c_str(), (flags & kShutdownForce) ? 1 : 0);
}

}  // namespace

extern "C" int16_t QreAlias(const char* name, uint32_t flags, char* list) {
  if (!list) return 0;
  const std::string filter = hq::normalisedServerName(name, true);
  char* out = list;
  int16_t count = 0;
  const bool withType = flags & kAliasHostTypes;
  if ((filter.empty() || filter == kLocal) && !(flags & kAliasHostsOnly)) {
    putAliasEntry(out, kLocal, kLocal, withType);
    ++count;
  }
  bool found = false;
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse() || isRemoteRecord(r)) continue;
    if (!filter.empty() && filter != recordName(r)) continue;
    if ((flags & kAliasHostsOnly) && !isCendrixHost(r)) continue;
    if (isDaemonServer(r)) {
      if (!(flags & kAliasDaemon)) continue;
      if (xcbWord(r.xcb, xcb::kHostCcsid) == 0 && !(flags & kAliasNoCcsidYet)) {
        found = true;
        continue;
      }
    }
    putAliasEntry(out, recordName(r), std::string(r.type, strnlen(r.type, sizeof r.type)), withType);
    ++count;
    found = true;
  }
  *out = '\0';
  if (!name && !found) offerConsole();
  return count;
}

extern "C" int16_t NylAlias(const char* name, uint32_t flags, char* list) {
  NylInit(name, flags);
  if (const auto refresh = storeEntry<int (*)()>("linkdialogs", "SMSDLGrefreshServers")) refresh();
  return QreAlias(name, flags | kAliasDaemon, list);
}

extern "C" int16_t QreListServers(uint32_t box) {
  auto* combo = dynamic_cast<IComboBox*>(IWindow::windowWithHandle(IWindowHandle(box)));
  if (!combo) return 0;
  combo->removeAll();
  std::vector<char> list(kActiveServerCount * 9 + 16);
  const int16_t count = QreAlias("", 0, list.data());
  for (int16_t i = 0; i < count; ++i) {
    std::string entry(list.data() + i * 9, kPaddedNameSize);
    entry.resize(entry.find(' ') == std::string::npos ? entry.size() : entry.find(' '));
    combo->addAsLast(entry.c_str());
  }
  const auto inactive = storeEntry<int (*)(const char*, char*, int*, int)>("linkdialogs", "SMSDLGinactive");
  if (!inactive) return 0;
  int start = 0;
  for (int page = 0; page < 1000; ++page) {
    char buffer[kInactivePage];
    int size = sizeof buffer;
    const int more = inactive(nullptr, buffer, &size, start);
    // Name-and-description pairs: the name of each is listed.
    int at = 0, pairs = 0;
    while (at < size) {
      const std::string text(buffer + at);
      at += int(text.size()) + 1;
      if (pairs % 2 == 0) combo->addAsLast(text.c_str());
      ++pairs;
    }
    start += pairs / 2;
    if (!more || pairs == 0) break;
  }
  return 0;
}

extern "C" int16_t QreServerInfo(void* entries, uint32_t* count, uint32_t flags) {
  auto* out = static_cast<ServerInfoEntry*>(entries);
  if (!count || (out && *count == 0)) return QRERC_PROG_ERR;
  const uint32_t capacity = *count;
  const bool single = (flags & kInfoSingle) && capacity == 1;
  std::string wanted;
  if (single) {
    if (!out) return QRERC_PROG_ERR;
    wanted = std::string(out->name, strnlen(out->name, sizeof out->name));
    if (wanted.empty()) return QRERC_PARM_INVALID;
  }
  ServerInfoEntry scratch;
  std::memset(&scratch, 0, sizeof scratch);
  uint32_t written = 0;
  bool activeFound = false;
  auto put = [&](const ServerInfoEntry& entry) -> bool {
    ++written;
    if (!out) return true;
    if (written > capacity) return false;
    out[written - 1] = entry;
    return true;
  };
  if (!(flags & kInfoHostsOnly) && !single) {
    scratch.setting = 1;
    std::strcpy(scratch.name, kLocal);
    std::strcpy(scratch.hostType, kLocal);
    scratch.one = 1;
    put(scratch);
  }
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse() || isRemoteRecord(r)) continue;
    if ((flags & kInfoHostsOnly) && !isCendrixHost(r)) continue;
    if (single && recordName(r) != wanted) continue;
    describe(r, scratch);
    activeFound = true;
    if (!put(scratch)) {
      *count = capacity;
      return QRERC_TRUNCATED;
    }
    if (single) {
      *count = 1;
      return 0;
    }
  }
  if (single) {
    *count = 0;
    return QRERC_INACT;
  }
  if (out && !activeFound) offerConsole();
  *count = written;
  const auto inactInfo = storeEntry<int (*)(void*, int*, uint32_t)>("linkdialogs", "SMSDLGinactInfo");
  if (!inactInfo) return 0;
  if (!out) {
    // The store counts only into a buffer: a scratch one stands for the caller's.
    std::vector<ServerInfoEntry> counting(kCountingScratch);
    int n = kCountingScratch;
    const int rc = inactInfo(counting.data(), &n, flags);
    *count = written + uint32_t(n);
    return rc == QRERC_TRUNCATED ? int16_t{0} : static_cast<int16_t>(rc);
  }
  if (written >= capacity) return 0;
  int n = int(capacity - written);
  const int rc = inactInfo(out + written, &n, flags);
  *count = written + uint32_t(n);
  return static_cast<int16_t>(rc);
}

extern "C" int16_t NylServerInfo(void* entries, uint32_t* count, uint32_t flags) {
  NylInit(nullptr, 0);
  return QreServerInfo(entries, count, flags);
}

extern "C" int16_t QreShutdown(const char* server, uint32_t flags) {
  if (server && std::strlen(server) > kPaddedNameSize) return QRERC_BUFFER_SMALL;
  const std::string name = hq::normalisedServerName(server);
  if (name == kLocal || name == "REMOTE") return QRERC_RESERVED_SERVER;
  if (server) {
    const auto active = storeEntry<ActiveServerRecord* (*)(const char*)>("linkdialogs", "SMSDLGactive");
    const ActiveServerRecord* record = active ? active(server) : nullptr;
    // A name the table does not hold ends nothing.
    if (!record || !record->inUse()) return QRERC_INACT;
    return shutdownOne(*record, flags);
  }
  std::vector<std::string> names;
  for (const ActiveServerRecord& r : actTab)
    if (r.inUse() && !isDaemonServer(r)) names.push_back(recordName(r));
  for (const std::string& n : names)
    if (ActiveServerRecord* r = hq::activeServer(n.c_str())) shutdownOne(*r, flags);
  return 0;
}

extern "C" int16_t NylShutdown(const char* server, int flags) {
  if (!server) {
    std::vector<std::string> daemonServers;
    for (const ActiveServerRecord& r : actTab)
      if (r.inUse() && xcbWord(r.xcb, xcb::kHostCcsid) != 0 && isDaemonServer(r))
        daemonServers.push_back(recordName(r));
    for (const std::string& n : daemonServers) NylShutdown(n.c_str(), flags);
    return QreShutdown(nullptr, uint32_t(flags));
  }
  ActiveServerRecord* record = hq::isLocalServer(server) ? nullptr : hq::activeServer(server);
  if (!record || !isDaemonServer(*record)) return QreShutdown(server, uint32_t(flags));

  const std::string name = recordName(*record);
  HVNC_Shutdown_Server_TCP(xcbText(record->xcb, xcb::kPartnerName));
  const std::optional<uint32_t> window = daemonlink::daemonWindow(name, true);
  if (!window) return QRERC_PROG_ERR;
  if (!daemonlink::notifyDaemon(*window, daemonlink::kEventDisconnect, name, "NylShutdownXCB", "NylShutdown"))
    return QRERC_PROG_ERR;
  record = hq::activeServer(name.c_str());
  if (record && xcbWord(record->xcb, xcb::kHostCcsid) != 0)
    return static_cast<int16_t>(xcbWord(record->xcb, xcb::kStatus));
  return 0;
}

extern "C" int16_t QreShowEmulation(const char* server, int activate) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return 0;
  std::string name = server;
  setEmulation(name.data());
  const uint32_t window = xcbWord(record->xcb, xcb::kServerWindow);
  if (window == 0) {
    switchToEmulation(name.data());
  } else if (activate == 1) {
    if (IWindow* shown = IWindow::windowWithHandle(IWindowHandle(window))) {
      shown->show();
      shown->setFocus();
    }
  }
  return 0;
}

extern "C" int16_t NylShowEmulation(const char* server, int activate) {
  if (IsNylServer(server)) return 0;
  return QreShowEmulation(server, activate);
}

extern "C" int16_t QreHostBusy(const char* server) {
  if (hq::isLocalServer(server)) return 0;
  char hostType[64] = {};
  if (const int16_t rc = QreHostType(server, hostType)) return rc;
  const ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_INACT;
  std::int32_t busy = 0;
  if (IpcServerBusy(record->name, &busy) != IpcRcOk) return QRERC_SYS_ERR;
  return busy ? int16_t{QRERC_BUSY} : int16_t{0};
}

extern "C" int16_t NylHostBusy(const char* server) {
  if (hq::isLocalServer(server)) return 0;
  NylInit(server, 0);
  // A daemon server is busy while the daemon marks a request under way.
  if (const ActiveServerRecord* record = hq::activeServer(server); record && isDaemonServer(*record))
    return record->xcb.bytes[xcb::kBusy] ? int16_t{QRERC_BUSY} : int16_t{0};
  return QreHostBusy(server);
}

extern "C" int QNYLFIRST(unsigned long flags, char* name) {
  char list[361] = {};
  if (NylAlias(nullptr, uint32_t(flags) | kAliasHostsOnly, list) == 0) return 2;
  if (list[0] == '\0' || list[0] == ' ') return 2;
  std::memcpy(name, list, kPaddedNameSize);
  return 0;
}
