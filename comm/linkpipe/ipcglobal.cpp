// The communication area lives in the named block "ipcglobal" of the user's
// run-time directory: it comes into being zero-filled with the first process
// that loads the library and goes with the last one.
#include "comm/linkpipe/ipcglobal.h"

#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/trace.h"

#include <chrono>
#include <cstdlib>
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
  // The host request layer ends a list it reads at a line that begins so.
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
