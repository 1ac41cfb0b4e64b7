// Registration, look-up and ending of the servers of the active-server table.
#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkdialogs.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/linkpipe.h"

#include "platform/classlib/gui/iwindow.h"
#include "platform/win/process.h"

#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using namespace linkdialogs;

namespace {

constexpr int16_t kRegistered = 0;
constexpr int16_t kNullArgument = 9;
constexpr int16_t kBadName = 11;
constexpr int16_t kAlreadyActive = 52;
constexpr int16_t kNoRoom = 85;
constexpr int16_t kNoConsoleHandler = 127;

constexpr int16_t kShutdownDone = 0;
constexpr int16_t kShutdownStillThere = -8;
constexpr int16_t kShutdownUnknown = -9;

// With four waits, a shutdown takes up to about one second (4 x 250 ms) before it gives its
// verdict.
constexpr auto kShutdownWait = std::chrono::milliseconds(250);
constexpr int kShutdownWaits = 4;

constexpr unsigned long kDaemonReorderEvent = 5008;
constexpr int kOrderBufferSize = 180;

// Console end: the process's records are freed when it is told to end. The
// handlers that were installed before (a Java machine's, for example) run
// after it, so the process ends as it would have.
std::once_flag handlerOnce;
bool handlerInstalled = false;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Filled by installConsoleHandler in the order of kEndSignals; onConsoleEnd relies on the same
// index in both arrays.
struct sigaction previous[3];

// Frees this process's record first, since the earlier handler or the default action may end the
// process. Then exactly one follow-up runs for the signal: the earlier handler, nothing when it
// was ignored, or the default action, restored and raised again. The raised signal stays blocked
// while this handler runs and takes effect when it returns.
void onConsoleEnd(int signal, siginfo_t* info, void* context) {
  ExitProc(static_cast<uint32_t>(signal));
  for (int i = 0; i < 3; ++i) {
    if (kEndSignals[i] != signal) continue;
    const struct sigaction& before = previous[i];
    // SA_SIGINFO tells which member of the handler union is valid, so it must be tested before
    // sa_handler is read.
    if (before.sa_flags & SA_SIGINFO) {
      if (before.sa_sigaction) before.sa_sigaction(signal, info, context);
      return;
    }
    if (before.sa_handler == SIG_IGN) return;
    if (before.sa_handler != SIG_DFL) {
      before.sa_handler(signal);
      return;
    }
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The installation is tried once per process and its result kept, so a failure is answered again
// on later calls. A second installation would save onConsoleEnd itself as the previous handler and
// make it call itself.
bool installConsoleHandler() {
  std::call_once(handlerOnce, [] {
    struct sigaction action {};
    action.sa_sigaction = onConsoleEnd;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    handlerInstalled = true;
    for (int i = 0; i < 3; ++i)
      handlerInstalled = handlerInstalled && sigaction(kEndSignals[i], &action, &previous[i]) == 0;
  });
  return handlerInstalled;
}

bool nameIsActive(const std::string& name) { return findActive(name) >= 0; }

// Clears the record first so that nothing of an earlier server remains in the fields not written
// here. The owner id ties the record to the calling process; ExitProc finds it by that id.
void fillRecord(ActiveServerRecord& r, const std::string& name, const char* type,
                const void* block) {
  std::memset(&r, 0, sizeof r);
  writeText(r.name, kMaxNameLength, name);
  writeText(r.type, kMaxNameLength, type);
  std::memcpy(r.xcb.bytes, block, sizeof r.xcb.bytes);
  r.setOwnerId(plat::currentProcessId());
}

}  // namespace

namespace linkdialogs {

// The length test comes first because strncasecmp alone would accept a longer b that merely begins
// with a.
bool sameServerName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

int findActive(const std::string& name) { return activeServerIndex(name.c_str()); }

}  // namespace linkdialogs

extern "C" int16_t SMSDLGregister(const char* serverName, const char* serverType,
                                  const void* connectionBlock) {
  if (!serverName || !serverType || !connectionBlock) return kNullArgument;
  std::string name(serverName);
  {
    // The name rule takes a writable buffer, so it gets a copy; with upperCase 0 the name keeps
    // its case.
    std::vector<char> copy(name.begin(), name.end());
    copy.push_back('\0');
    if (!SMSDLGvalidName(copy.data(), 0)) return kBadName;
  }
  const std::string type(serverType);
  // With a type containing "400" every name beginning with REMOTE is reserved, in any case:
  // "remote1" answers 85. The next test reserves the two exact names for all types.
  if (type.find("400") != std::string::npos && strncasecmp(name.c_str(), "REMOTE", 6) == 0)
    return kNoRoom;
  if (name == "LOCAL" || name == "REMOTE") return kNoRoom;
  loadAreaTexts();

  // Held until the function returns, so that the name test, the search for a place, the shifting
  // and the fill are one step for other holders of the lock.
  const IpcAreaLock hold;
  // The first registration in a fresh area clears the owners and the count; resetting the flag
  // keeps later registrations from wiping live records.
  if (fINITactTab) {
    for (ActiveServerRecord& r : actTab) r.setOwnerId(0);
    nActiveServers = 0;
    fINITactTab = 0;
  }
  if (!installConsoleHandler()) return kNoConsoleHandler;
  // A killed server's record no longer holds its name.
  freeEndedServers();
  if (nameIsActive(name)) return kAlreadyActive;

  // Works on a copy because the connection kind may be replaced below; the caller's block stays
  // unchanged.
  ServerXcb block;
  std::memcpy(block.bytes, connectionBlock, sizeof block.bytes);
  const bool channelServer = xcbWord(block, xcb::kPathFlag) == 0;
  const bool bump = channelServer && bumpSetting() != 0;

  // Takes the first free record. With bump on, a channel server instead takes the place of a
  // daemon-path record that comes before any free one, and the records from there on move up by
  // one.
  int place = -1;
  for (int i = 0; i < kActiveServerCount && place < 0; ++i) {
    if (!actTab[i].inUse()) {
      place = i;
    } else if (bump && isDaemonPath(actTab[i])) {
      int last = i;
      for (int j = i; j < kActiveServerCount; ++j)
        if (actTab[j].inUse()) last = j;
      if (last + 1 >= kActiveServerCount) return kNoRoom;
      // Copies from the top down so that no record is overwritten before it has moved. With i = 2
      // and last = 3, record 3 goes to 4, then 2 to 3, and place 2 is filled anew; hence last + 1
      // must still lie in the table.
      for (int j = last; j >= i; --j) actTab[j + 1] = actTab[j];
      place = i;
    }
  }
  if (place < 0) return kNoRoom;

  ServerListEntry entry;
  // A connection kind stored in the server list takes precedence over the caller's; without an
  // entry the caller's value stands.
  if (readServerListEntry(nullptr, name.substr(0, kMaxNameLength).c_str(), entry.bytes))
    setXcbWord(block, xcb::kConnectionKind, entry.connectionKind());
  fillRecord(actTab[place], name, serverType, block.bytes);
  ++nActiveServers;
  notifyServerLists();
  return kRegistered;
}

extern "C" ActiveServerRecord* SMSDLGactive(const char* serverName) {
  if (nActiveServers == 0) return nullptr;
  if (!serverName) return &actTab[0];
  bool freed = false;
  // The result points into the shared table, not to a copy, so its contents can change when
  // records are freed, shifted or reordered.
  ActiveServerRecord* r = activeServerRecord(serverName, &freed);
  if (freed) notifyServerLists();
  return r;
}

extern "C" ServerXcb* SMS_XCB(const QRECB* request) {
  if (!request) return nullptr;
  constexpr std::size_t kRequestServerName = 8;
  const std::string name =
      readText(reinterpret_cast<const char*>(request) + kRequestServerName, kNameWidth);
  ActiveServerRecord* r = SMSDLGactive(name.c_str());
  return r ? &r->xcb : nullptr;
}

extern "C" int16_t SMSDLGshutdown(const char* serverName, int16_t mode) {
  if (!serverName) return kShutdownUnknown;
  const int index = findActive(serverName);
  if (index < 0) return kShutdownUnknown;
  if (isDaemonPath(actTab[index])) return kShutdownDone;
  // Mode 0 goes through IpcServerBusy and leaves the record to disappear during the waits; other
  // modes remove the server here.
  if (mode == 0) {
    int32_t busy = 0;
    IpcServerBusy(serverName, &busy);
  } else {
    removeActiveServer(serverName);
  }
  for (int wait = 0; wait < kShutdownWaits; ++wait) {
    plat::sleep(kShutdownWait);
    // Looks the server up by name again, because the index found earlier may no longer be its
    // place.
    if (findActive(serverName) < 0) {
      notifyServerLists();
      return kShutdownDone;
    }
  }
  // Still registered after the waits: modes 0 and 1 count the request as
  // delivered, a forced end in any other mode reports the failure.
  return mode == 0 || mode == 1 ? kShutdownDone : kShutdownStillThere;
}

extern "C" int ExitProc(uint32_t) {
  const uint32_t self = plat::currentProcessId();
  const IpcAreaLock hold;
  for (int i = 0; i < kActiveServerCount; ++i) {
    if (actTab[i].ownerId() == self) {
      freeActiveRecord(i);
      break;
    }
  }
  return 1;
}

extern "C" int NylExitProc(const char* serverName) {
  if (!serverName) return 1;
  const std::string name = std::string(serverName).substr(0, kMaxNameLength);
  const IpcAreaLock hold;
  for (int i = 0; i < kActiveServerCount; ++i) {
    if (!actTab[i].inUse()) continue;
    // Compares the daemon server name inside the connection block, not the record's own name, and
    // case counts here. The argument was cut to the same length so that a long name can still
    // match.
    const std::string blockName = xcbString(actTab[i], xcb::kDaemonServerName, kMaxNameLength);
    if (blockName == name) {
      freeActiveRecord(i);
      break;
    }
  }
  return 1;
}

extern "C" int SMSDLGhostType(const char* serverName, char* hostType) {
  loadAreaTexts();
  ServerListEntry entry;
  if (!serverName || !hostType || !readServerListEntry(nullptr, serverName, entry.bytes)) return 0;
  const std::string type = entry.hostType();
  // Copies the text with its NUL. The entry's field has 10 bytes, so a buffer of 11 is enough; it
  // is left untouched when the answer is 0.
  std::memcpy(hostType, type.c_str(), type.size() + 1);
  return 1;
}

extern "C" int SMSDLGinactInfo(void* buffer, int* count, uint32_t flags) {
  constexpr int kBadCall = 133;
  constexpr int kNoName = 129;
  constexpr int kTooMany = 388;
  constexpr int kNotInactive = 32751;
  constexpr uint32_t kFlagNamed = 0x80;
  constexpr uint32_t kFlagDaemonOnly = 0x100;
  constexpr std::size_t kRecord = 313;
  loadAreaTexts();
  // On entry count is the room in records, on return the number written. A null buffer is allowed
  // without a name: it answers 388 with count 0 as soon as one server qualifies, else 0.
  if (!count || (buffer && *count == 0)) return kBadCall;
  // The name flag counts only together with a count of 1; otherwise the whole list is answered.
  const bool named = (flags & kFlagNamed) && *count == 1;
  std::string wanted;
  if (named) {
    if (!buffer) return kBadCall;
    // The buffer is input and output here: the wanted name stands where the entry's name will be
    // written, so it is read before the loop.
    wanted = readText(static_cast<const unsigned char*>(buffer) + kEntryName, kMaxNameLength);
    if (wanted.empty()) return kNoName;
  }
  const int room = *count;
  int found = 0;
  int rc = 0;
  for (const std::string& key : serverListKeys()) {
    ServerListEntry entry;
    if (!readEntry(key, entry)) continue;
    if ((flags & kFlagDaemonOnly) && entry.word(kEntryDaemonFlag) == 0) continue;
    if (findActive(entry.name()) >= 0) continue;
    if (named && !sameServerName(entry.name(), wanted)) continue;
    // Tested only after all filters, so 388 means that a further qualifying server exists. With
    // room for 2 and three inactive servers, two records are written and count is 2.
    if (found >= room || !buffer) {
      rc = kTooMany;
      break;
    }
    unsigned char* out = static_cast<unsigned char*>(buffer) + found * kRecord;
    std::memset(out, 0, kRecord);
    std::memcpy(out, entry.bytes, sizeof entry.bytes);
    writeText(out + kEntryHostType, 10, areaText(kTextConfigured));
    // The entry's word at offset 4 is not passed on.
    std::memset(out + 4, 0, 4);
    ++found;
    if (named) break;
  }
  *count = found;
  if (named && found == 0) return kNotInactive;
  return rc;
}

extern "C" int SMSDLGinactive(const char* typeFilter, char* buffer, int* size, int skip) {
  loadAreaTexts();
  if (!buffer || !size) return 0;
  const int room = *size;
  int written = 0;
  int result = 0;
  for (const std::string& key : serverListKeys()) {
    ServerListEntry entry;
    if (!readEntry(key, entry) || entry.word(0) != 0) continue;
    const std::string type = entry.hostType();
    // The filter is compared together with its NUL, so the type must equal it.
    if (typeFilter && type != typeFilter) continue;
    if (findActive(entry.name()) >= 0) continue;
    // Skip counts only servers that passed the filters, so a caller answered 1 can go on by
    // passing the number of names it already has.
    if (skip > 0) {
      --skip;
      continue;
    }
    // An item is the name and its NUL, followed without a filter by the type and its NUL: "S1" of
    // type "ABC" takes 3 + 4 = 7 bytes. Items are written whole or not at all.
    std::string item = entry.name() + '\0';
    if (!typeFilter) item += type + '\0';
    if (written + static_cast<int>(item.size()) > room) {
      result = 1;
      break;
    }
    std::memcpy(buffer + written, item.data(), item.size());
    written += static_cast<int>(item.size());
  }
  *size = written;
  return result;
}

extern "C" int SMSDLGrefreshServers(void) {
  // Let the communication daemon bring its own servers up to date first.
  if (void* memory = NylGetNamedSharedMem(kNylDaemonMemory)) {
    // The block holds the daemon's window handle as decimal text, which must be read before the
    // block is released.
    const unsigned long handle = std::strtoul(static_cast<const char*>(memory), nullptr, 10);
    NylFreeNamedSharedMem(memory);
    try {
      IWindowHandle(static_cast<IWindowHandle::Value>(handle)).sendEvent(kDaemonReorderEvent);
    } catch (const std::exception&) {
    }
  } else {
    NylInit(0, 0);
  }

  char order[kOrderBufferSize];
  int count = 0;
  if (serverOrder(order, sizeof order, &count) != 0) return 0;
  const bool bump = bumpSetting() != 0;
  if (count == 0 || nActiveServers == 0) return 1;
  std::string configured;
  for (int i = 0, pos = 0; i < count; ++i) {
    const std::string n(order + pos);
    configured += n + ' ';
    pos += static_cast<int>(n.size()) + 1;
  }

  // New order: channel servers that the order does not name first (when bump
  // is on), then the named servers in the configured order, then the rest in
  // their old order. Free records are dropped. Names are matched as
  // whole words: an order naming S10 does not name S1.
  std::vector<std::string> words;
  // Each name was stored with a blank after it, so find succeeds for every word: in "S1 S10 " the
  // blanks are at 2 and 6, and the loop ends at 7.
  for (std::size_t at = 0; at < configured.size();) {
    const std::size_t blank = configured.find(' ', at);
    words.push_back(configured.substr(at, blank - at));
    at = blank + 1;
  }
  // Sort key: group 0, 1 or 2 first, then rank, which is the position in the configured order for
  // group 1 and the old position for the others. With bump on, order S1 S2 and table D1 (daemon
  // path), S2, C9 (channel), S1, the result is C9, S1, S2, D1.
  struct Placed {
    int group;
    std::size_t rank;
    ActiveServerRecord record;
  };
  std::vector<Placed> placed;
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse()) continue;
    const std::string name = recordName(r);
    const auto word = std::find(words.begin(), words.end(), name);
    if (!name.empty() && word != words.end())
      placed.push_back({1, static_cast<std::size_t>(word - words.begin()), r});
    else
      placed.push_back({!isDaemonPath(r) && bump ? 0 : 2, placed.size(), r});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.group != b.group ? a.group < b.group : a.rank < b.rank;
  });
  // Starts zeroed, so the places after the last server end up empty. The number of active servers
  // stays the same, as each record in use is placed once.
  std::vector<ActiveServerRecord> table(kActiveServerCount);
  for (ActiveServerRecord& r : table) std::memset(&r, 0, sizeof r);
  for (std::size_t i = 0; i < placed.size(); ++i) table[i] = placed[i].record;
  for (int i = 0; i < kActiveServerCount; ++i) actTab[i] = table[i];
  return 1;
}

