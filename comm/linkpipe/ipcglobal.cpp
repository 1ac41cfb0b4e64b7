// The communication area lives in the named block "ipcglobal" of the user's
// run-time directory: it comes into being zero-filled with the first process
// that loads the library and goes with the last one.
#include "comm/linkpipe/ipcglobal.h"

#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/trace.h"

#include <strings.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <new>
#include <string>

namespace {

struct IpcGlobalArea {
  ActiveServerRecord actTab[kActiveServerCount];
  std::uint16_t nActiveServers;
  std::int32_t fINITactTab;
  std::uint32_t strTab[kAreaTextCount];
  char strings[kAreaStringsSize];
  std::uint32_t dlgBuffer;
  char EndFlag[2];
  std::int32_t fSWdone;
  std::int32_t termFlag;
  char szLSFDir[kLsfDirSize];
};

constexpr const char* kAreaName = "ipcglobal";

void initializeArea(void* data, std::size_t) {
  auto* area = static_cast<IpcGlobalArea*>(data);
  area->fINITactTab = 1;
  // The end marker: set once, when the area comes into being.
  area->EndFlag[0] = '*';
  area->EndFlag[1] = '*';
}

plat::SharedMemory* sharedArea = nullptr;

// The area's pages stay mapped to the process's very end (its variables are
// references into them), but its name goes with the last process that ends
// normally, so no block is left in the run-time directory.
void releaseArea() { sharedArea->release(); }

IpcGlobalArea& area() {
  static plat::SharedMemory* block = [] {
    sharedArea = new plat::SharedMemory(plat::SharedMemory::createAtLoad(
        kAreaName, sizeof(IpcGlobalArea), initializeArea, "linkpipe: communication area"));
    std::atexit(releaseArea);
    return sharedArea;
  }();
  return *static_cast<IpcGlobalArea*>(block->data());
}

}  // namespace

ActiveServerRecord (&actTab)[kActiveServerCount] = area().actTab;
std::uint16_t& nActiveServers = area().nActiveServers;
std::int32_t& fINITactTab = area().fINITactTab;
std::uint32_t (&strTab)[kAreaTextCount] = area().strTab;
char (&strings)[kAreaStringsSize] = area().strings;
std::uint32_t& dlgBuffer = area().dlgBuffer;
char (&EndFlag)[2] = area().EndFlag;
std::int32_t& fSWdone = area().fSWdone;
std::int32_t& termFlag = area().termFlag;
char (&szLSFDir)[kLsfDirSize] = area().szLSFDir;

namespace {

plat::Mutex* areaMutex() {
  static std::once_flag once;
  static std::optional<plat::Mutex> mutex;
  std::call_once(once, [] {
    try {
      mutex = plat::Mutex::create("ipcglobal.lock");
    } catch (const std::exception& e) {
      plat::trace(std::string("linkpipe: communication area lock not available: ") + e.what());
    }
  });
  return mutex ? &*mutex : nullptr;
}

}  // namespace

IpcAreaLock::IpcAreaLock() {
  plat::Mutex* m = areaMutex();
  if (!m) return;
  try {
    held_ = m->lock(plat::Timeout(std::chrono::seconds(5))) != plat::WaitResult::TimedOut;
  } catch (const std::exception&) {
    held_ = false;
  }
}

IpcAreaLock::~IpcAreaLock() {
  if (held_) areaMutex()->unlock();
}

namespace {

// A daemon-path server's record belongs to the daemon, which ends it
// itself; a channel server's belongs to its transport process.
bool ownerEnded(const ActiveServerRecord& r) {
  return xcbWord(r.xcb, xcb::kPathFlag) == 0 && plat::processEnded(r.ownerId());
}

}  // namespace

int activeServerIndex(const char* name) {
  if (!name) return -1;
  const std::size_t length = std::strlen(name);
  for (int i = 0; i < kActiveServerCount; ++i) {
    const ActiveServerRecord& r = actTab[i];
    if (r.inUse() && strnlen(r.name, sizeof r.name) == length && strncasecmp(r.name, name, length) == 0) return i;
  }
  return -1;
}

ActiveServerRecord* activeServerRecord(const char* name, bool* freed) {
  if (freed) *freed = false;
  if (!name || !*name) return nullptr;
  int i = activeServerIndex(name);
  if (i >= 0 && ownerEnded(actTab[i])) {
    const bool any = freeEndedServers();
    if (freed) *freed = any;
    i = activeServerIndex(name);
  }
  return i < 0 ? nullptr : &actTab[i];
}

bool freeEndedServers() {
  const IpcAreaLock hold;
  bool any = false;
  for (int i = kActiveServerCount - 1; i >= 0; --i) {
    if (actTab[i].inUse() && ownerEnded(actTab[i])) {
      freeActiveRecord(i);
      any = true;
    }
  }
  return any;
}

void freeActiveRecord(int index) {
  actTab[index].setOwnerId(0);
  if (nActiveServers > 0) --nActiveServers;
  if (nActiveServers == 0) return;
  int hole = index;
  while (hole + 1 < kActiveServerCount && actTab[hole + 1].inUse()) {
    actTab[hole] = actTab[hole + 1];
    ++hole;
  }
  actTab[hole].setOwnerId(0);
}
