// The process-wide request queue: channel-path requests that hold a server
// across several steps take turns in the order they queued.
#include "comm/hostquery/request/request.h"

#include "platform/win/sync.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace {

constexpr int kSlots = 100;
constexpr uint8_t kNoWait = 0x01;
constexpr const char* kQueueLock = "HSRVQREB";

// A slot's clear count: a waiter goes on once the count of the slot before
// its own has moved, so a slot used again never lets a waiter pass early.
struct Slot {
  uint64_t clears = 0;
};

struct Queue {
  std::mutex lock;
  std::condition_variable cleared;
  Slot slots[kSlots];
  int head = 0;
  int tail = 0;
  bool empty = true;
  std::optional<plat::Mutex> systemLock;  // the short looks of all processes
};

Queue& queue() {
  static Queue q;
  return q;
}

// Holds both the process's lock and the named system lock for one look.
class Look {
public:
  explicit Look(Queue& q) : q_(q), hold_(q.lock) {
    try {
      if (!q.systemLock) q.systemLock = plat::Mutex::create(kQueueLock);
      q.systemLock->lock();
      system_ = true;
    } catch (const std::exception&) {
      system_ = false;  // a look without the named lock still excludes this process's threads
    }
  }
  ~Look() {
    if (system_) q_.systemLock->unlock();
  }
  std::unique_lock<std::mutex>& hold() { return hold_; }
  void releaseSystem() {
    if (system_) q_.systemLock->unlock();
    system_ = false;
  }

private:
  Queue& q_;
  std::unique_lock<std::mutex> hold_;
  bool system_ = false;
};

int slotOf(const void* entry) {
  const Queue& q = queue();
  const auto* slot = static_cast<const Slot*>(entry);
  if (slot < q.slots || slot >= q.slots + kSlots) return -1;
  return static_cast<int>(slot - q.slots);
}

}  // namespace

extern "C" int16_t QreBlockSet(const char* server, uint32_t options, void** entry) {
  if (!entry) return QRERC_PARM_MISSING;
  char type[16];
  if (const int16_t rc = QreHostType(server, type)) return rc;
  if (!hq::activeServer(server)) return QRERC_INACT;
  Queue& q = queue();
  Look look(q);
  if (q.empty) {
    q.head = q.tail = 0;
    q.empty = false;
  } else {
    if (options & kNoWait) return QRERC_BUSY;
    const int next = (q.tail + 1) % kSlots;
    if (next == q.head) return QRERC_SYS_ERR;  // 100 entries queued
    q.tail = next;
  }
  *entry = &q.slots[q.tail];
  return 0;
}

extern "C" int16_t QreBlockWait(const char* server, uint32_t options, void** entry) {
  if (!entry) return QRERC_PARM_MISSING;
  if (!*entry)
    if (const int16_t rc = QreBlockSet(server, options, entry)) return rc;
  const int mine = slotOf(*entry);
  if (mine < 0) return QRERC_SYS_ERR;
  Queue& q = queue();
  Look look(q);
  if (q.empty || mine == q.head) return 0;
  if (options & kNoWait) return QRERC_BUSY;
  const int before = (mine + kSlots - 1) % kSlots;
  const uint64_t seen = q.slots[before].clears;
  look.releaseSystem();
  q.cleared.wait(look.hold(), [&] { return q.slots[before].clears != seen; });
  return 0;
}

extern "C" int16_t QreBlockClear(void* entry) {
  if (!entry) return 0;
  const int mine = slotOf(entry);
  if (mine < 0) return QRERC_SYS_ERR;
  Queue& q = queue();
  Look look(q);
  if (q.empty || mine != q.head) return QRERC_BAD_SEQUENCE;
  if (mine == q.tail)
    q.empty = true;
  else
    q.head = (q.head + 1) % kSlots;
  ++q.slots[mine].clears;
  q.cleared.notify_all();
  return 0;
}

extern "C" void QreExitProc(void) {
  Queue& q = queue();
  const std::lock_guard<std::mutex> hold(q.lock);
  q.systemLock.reset();
}
