// The emulator switch: finds the terminal emulator session that shows a
// server's host and brings its window to the front when the host wrote to it.
#include "comm/hostquery/request/request.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/win/error.h"
#include "platform/win/library.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace {

using Hllapi = void (*)(std::int32_t* function, char* data, std::int32_t* length, std::int32_t* rc);

enum class Kind { none, enhanced, standard, window };

// Process-wide, set by the first successful load and kept.
plat::ModuleHandle library = nullptr;
Hllapi entry = nullptr;
Kind kind = Kind::none;
const char* entryName = nullptr;
unsigned char enhancedArea[16];
unsigned char otherArea[256];

constexpr std::int32_t kConnect = 1, kDisconnect = 2, kSearch = 6, kSetParameters = 9, kQuerySessions = 10,
                       kStartNotify = 23, kQueryUpdate = 24, kStopNotify = 25, kConnectWindow = 101,
                       kDisconnectWindow = 102, kWindowStatus = 104;
constexpr int kMaxSessions = 21;
constexpr uint16_t kRestoreActivateShow = 0x1088;

bool enhanced() { return kind == Kind::enhanced; }
unsigned char* notificationArea() { return enhanced() ? enhancedArea : otherArea; }
std::int32_t notificationLength() { return enhanced() ? 16 : 256; }

std::int32_t call(std::int32_t function, void* data, std::int32_t& length) {
  std::int32_t rc = 0;
  entry(&function, static_cast<char*>(data), &length, &rc);
  return rc;
}

// Binds the first interface library that loads and its entry, noting the
// kind in the record of the server being handled. A missing library or
// entry is no error: the process runs on without an emulator.
bool loadInterface(ActiveServerRecord& record) {
  if (!library) {
    static constexpr hq::EmulatorLibrary candidates[] = {
        {"SARVEN32", "hllapi"}, {"DOBRIK32", "hllapi"}, {"FENTAL32", "WinHLLAPI"}};
    static constexpr Kind kinds[] = {Kind::enhanced, Kind::standard, Kind::window};
    const hq::LoadedEmulator loaded = hq::loadEmulatorLibrary(candidates);
    if (!loaded.library) return false;
    library = loaded.library;
    kind = kinds[loaded.index];
    entryName = candidates[loaded.index].entry;
    // On a daemon-path server the daemon's own word shares the standard
    // flag's place: only a channel-path record carries the kind.
    if (xcbWord(record.xcb, xcb::kPathFlag) == 0) {
      setXcbWord(record.xcb, xcb::kEnhancedInterface, kind == Kind::enhanced);
      setXcbWord(record.xcb, xcb::kStandardInterface, kind == Kind::standard);
    }
  }
  if (!entry) entry = reinterpret_cast<Hllapi>(hq::boundEntry(library, entryName));
  return entry != nullptr;
}

// The session whose presentation space shows "<server>"; 0 when none.
char findSession(const char* server) {
  char sessions[kMaxSessions * 16] = {};
  const std::int32_t entrySize = enhanced() ? 16 : 12;
  std::int32_t length = kMaxSessions * entrySize;
  call(kQuerySessions, sessions, length);
  if (length < 1) return 0;
  const std::int32_t count = length < kMaxSessions ? length : kMaxSessions;
  char parameters[] = "CONLOG NORESET SRCHALL";
  std::int32_t n = static_cast<std::int32_t>(std::strlen(parameters));
  call(kSetParameters, parameters, n);
  std::string search = std::string("<") + server + ">";
  for (std::int32_t i = 0; i < count; ++i) {
    char name[4] = {sessions[i * entrySize], 0, 0, 0};
    std::int32_t size = 4;
    const std::int32_t rc = call(kConnect, name, size);
    if (rc == 1 || rc == 9) continue;
    std::int32_t searchLength = static_cast<std::int32_t>(search.size());
    const bool found = call(kSearch, search.data(), searchLength) == 0;
    call(kDisconnect, name, size);
    if (found) return name[0];
  }
  return 0;
}

}  // namespace

namespace hq {

LoadedEmulator loadEmulatorLibrary(std::span<const EmulatorLibrary> candidates) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    try {
      return {plat::loadLibrary(candidates[i].name), static_cast<int>(i)};
    } catch (const plat::Error&) {
      // not installed: the next one
    }
  }
  return {};
}

void* boundEntry(plat::ModuleHandle module, const char* name) {
  try {
    return plat::procAddress(module, name);
  } catch (const plat::Error&) {
    return nullptr;
  }
}

}  // namespace hq

extern "C" int setEmulation(char* server) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record || !loadInterface(*record)) return 0;
  unsigned char& shortName = record->xcb.bytes[xcb::kBusy];
  if (shortName == 0) shortName = static_cast<unsigned char>(findSession(server));
  if (shortName == 0) return 0;
  unsigned char* area = notificationArea();
  area[0] = shortName;
  area[enhanced() ? 4 : 1] = 'B';
  std::int32_t length = notificationLength();
  call(kStartNotify, area, length);
  return 1;
}

extern "C" int switchToEmulation(char* server) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record || !library || !entry) return 0;
  const unsigned char shortName = record->xcb.bytes[xcb::kBusy];
  if (shortName == 0) return 0;
  unsigned char* area = notificationArea();
  area[0] = shortName;
  std::int32_t length = notificationLength();
  const std::int32_t update = call(kQueryUpdate, area, length);
  if (update != 0 && update != 8 && update != 21 && update != 22 && update != 23) return 0;
  int result = 0;
  char name[4] = {static_cast<char>(shortName), 0, 0, 0};
  std::int32_t size = 4;
  if (call(kConnectWindow, name, size) == 0) {
    unsigned char status[24] = {};
    status[0] = shortName;
    const std::size_t setAt = enhanced() ? 4 : 1, bitsAt = enhanced() ? 6 : 2;
    status[setAt] = 1;  // the set function
    status[bitsAt] = kRestoreActivateShow & 0xFF;
    status[bitsAt + 1] = kRestoreActivateShow >> 8;
    std::int32_t statusLength = sizeof status;
    if (call(kWindowStatus, status, statusLength) == 0) result = 1;
    size = 4;
    call(kDisconnectWindow, name, size);
  }
  length = notificationLength();
  call(kStopNotify, area, length);
  return result;
}
