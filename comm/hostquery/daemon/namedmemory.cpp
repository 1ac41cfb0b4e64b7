// Named shared memory blocks: an 8-byte head (the creator's handle of the
// block, the creator's process id) in front of the caller's bytes. The name
// and the returned pointer are the whole state the callers keep; this process
// remembers its views by the address it handed out.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/request.h"

#include "platform/win/handles.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr std::size_t kHeadSize = 8;

struct View {
  plat::SharedMemory memory;
};

// The views this process mapped, by the address of their caller's bytes; a
// view's handle (from the table) is what the head records for its creator.
std::mutex viewsLock;
std::map<void*, plat::Handle>& views() {
  static std::map<void*, plat::Handle> theViews;
  return theViews;
}
plat::HandleTable<View>& viewTable() {
  static plat::HandleTable<View> table;
  return table;
}

void* remember(plat::SharedMemory memory, bool creator) {
  auto view = std::make_shared<View>(View{std::move(memory)});
  unsigned char* head = static_cast<unsigned char*>(view->memory.data());
  const plat::Handle handle = viewTable().add(view);
  if (creator) {
    daemonlink::setWord(head, 0, handle);
    daemonlink::setWord(head, 4, plat::currentProcessId());
  }
  void* data = head + kHeadSize;
  const std::lock_guard<std::mutex> hold(viewsLock);
  views()[data] = handle;
  return data;
}

}  // namespace

extern "C" void* NylAllocNamedSharedMem(const char* name, uint32_t size) {
  if (!name) return nullptr;
  try {
    plat::SharedMemory memory = plat::SharedMemory::create(name, std::size_t(size) + kHeadSize);
    if (memory.size() < kHeadSize) return nullptr;
    return remember(std::move(memory), true);
  } catch (const std::exception&) {
    return nullptr;  // the callers decide what a missing block means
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
  plat::Handle handle = 0;
  {
    const std::lock_guard<std::mutex> hold(viewsLock);
    auto it = views().find(data);
    if (it == views().end()) {
      hq::logError("NylFreeNamedSharedMem:error unmapping view of file errno=" +
                           std::to_string(EINVAL));
      return;
    }
    handle = it->second;
    views().erase(it);
  }
  // Unmapping the view; the block goes once no process has it mapped.
  viewTable().release(handle);
}

extern "C" uint32_t NylSharedMID(void* data) {
  if (!data) return 0;
  return daemonlink::word(static_cast<unsigned char*>(data) - kHeadSize, 0);
}

extern "C" void NylLibl(uint32_t, uint32_t) {}
