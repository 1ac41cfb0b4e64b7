#include "comm/hostquery/hostquery.h"

#include "comm/linkpipe/ipcglobal.h"

#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"
#include "platform/win/trace.h"

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr uint32_t kFlagNoDaemon = 512;
constexpr const char* kDaemonInitEvent = "DAEMON.COMM.INIT";
constexpr auto kDaemonStartLimit = std::chrono::seconds(30);
constexpr std::size_t kHeadSize = 8;

constexpr uint16_t kSignonBufferSize = 268;
constexpr uint16_t kSignonWithPartner = 524;
constexpr int kBufferTooSmall = 130;
constexpr int kNoUserId = 302;
constexpr int kNotActive = 32752;

// The blocks this process has mapped, by the address of their data.
struct NamedBlock {
  plat::SharedMemory memory;
  bool created;
};
std::mutex blocksLock;
std::map<void*, std::unique_ptr<NamedBlock>>& blocks() {
  static std::map<void*, std::unique_ptr<NamedBlock>> theBlocks;
  return theBlocks;
}

void* remember(plat::SharedMemory memory, bool created) {
  auto block = std::make_unique<NamedBlock>(NamedBlock{std::move(memory), created});
  void* data = static_cast<unsigned char*>(block->memory.data()) + kHeadSize;
  const std::lock_guard<std::mutex> hold(blocksLock);
  blocks()[data] = std::move(block);
  return data;
}

}  // namespace

extern "C" int16_t NylInit(int, uint32_t flags) {
  if (flags & kFlagNoDaemon) return 0;
  if (plat::SharedMemory::open(kNylDaemonMemory)) return 0;
  try {
    plat::Event ready = plat::Event::create(kDaemonInitEvent, true);
    plat::ProcessOptions options;
    options.hidden = true;
    plat::Process daemon = plat::Process::start(kNylDaemonProgram, {}, options);
    if (ready.wait(kDaemonStartLimit) == plat::WaitResult::Signaled) return 0;
    plat::trace("NylInit: the communication daemon did not come up");
  } catch (const std::exception& e) {
    plat::trace(std::string("NylInit: ") + e.what());
  }
  return 1;
}

extern "C" void* NylAllocNamedSharedMem(const char* name, uint32_t size) {
  if (!name) return nullptr;
  try {
    plat::SharedMemory memory = plat::SharedMemory::create(name, size + kHeadSize);
    unsigned char* head = static_cast<unsigned char*>(memory.data());
    const uint32_t pid = plat::currentProcessId();
    const uint32_t handle = pid;  // no separate mapping handle here; the creator stands for it
    std::memcpy(head, &handle, 4);
    std::memcpy(head + 4, &pid, 4);
    return remember(std::move(memory), true);
  } catch (const std::exception& e) {
    plat::trace(std::string("NylAllocNamedSharedMem: ") + e.what());
    return nullptr;
  }
}

extern "C" void* NylGetNamedSharedMem(const char* name) {
  if (!name) return nullptr;
  try {
    std::optional<plat::SharedMemory> memory = plat::SharedMemory::open(name);
    if (!memory || memory->size() < kHeadSize) return nullptr;
    return remember(std::move(*memory), false);
  } catch (const std::exception&) {
    return nullptr;
  }
}

extern "C" void NylFreeNamedSharedMem(void* data) {
  if (!data) return;
  std::unique_ptr<NamedBlock> block;
  {
    const std::lock_guard<std::mutex> hold(blocksLock);
    auto it = blocks().find(data);
    if (it == blocks().end()) {
      plat::trace("NylFreeNamedSharedMem:error unmapping view of file errno=22");
      return;
    }
    block = std::move(it->second);
    blocks().erase(it);
  }
}

extern "C" int NylUserIdPwd(const char* server, char* buffer, uint16_t length, int) {
  if (length < kSignonBufferSize) return kBufferTooSmall;
  if (!server || !buffer) return kNotActive;
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse() || strncasecmp(r.name, server, sizeof r.name) != 0) continue;
    std::memcpy(buffer, r.xcb.bytes + xcb::kUserId, xcb::kUserIdSize);
    std::memcpy(buffer + xcb::kUserIdSize, r.xcb.bytes + xcb::kPassword, xcb::kPasswordSize);
    if (length > kSignonWithPartner)
      std::memcpy(buffer + kSignonBufferSize, r.xcb.bytes + xcb::kPartnerName,
                  std::min<std::size_t>(xcb::kPartnerNameSize + 1, length - kSignonBufferSize));
    return buffer[0] == '\0' ? kNoUserId : 0;
  }
  return kNotActive;
}
