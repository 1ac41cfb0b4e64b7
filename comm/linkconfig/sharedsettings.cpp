#include "comm/linkconfig/sharedsettings.h"

#include "comm/linkconfig/linkconfig.h"
#include "comm/recordlink/recordlink.h"

#include "platform/win/sharedmemory.h"

#include <memory>
#include <mutex>

namespace linkconfig {

namespace {

constexpr const char* kBlockName = "linkconfig.SharedSettings";

void initialValues(void* data, std::size_t) {
  unsigned char* p = static_cast<unsigned char*>(data);
  auto put32 = [p](std::size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[offset + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(kStartupSound, 1);
  std::memcpy(p + kDefaultServerSetting, "<>", 2);
  put32(kBumpStrMerrowServers, 1);
  p[kCmtSetting] = 'A';
}

// The block lives from the library's load to its unload in this process.
struct Block {
  plat::SharedMemory memory = make();

  // Without the run-time folder the process still works, with settings of
  // its own that no other process sees.
  static plat::SharedMemory make() {
    return plat::SharedMemory::createAtLoad(kBlockName, kSettingsSize, initialValues, "linkconfig: settings");
  }
};

Block& block() {
  static Block theBlock;
  return theBlock;
}

// Maps the block as the library loads, so it exists for as long as any
// process has the library loaded.
const bool mappedAtLoad = (block(), true);

}  // namespace

unsigned char* settings() { return static_cast<unsigned char*>(block().memory.data()); }

void logError(const std::string& text) { HVNR_Log_Error_Message(text.c_str()); }

}  // namespace linkconfig

extern "C" {
volatile int32_t* ConsoleOpen =
    reinterpret_cast<volatile int32_t*>(linkconfig::settings() + linkconfig::kConsoleOpen);
}
