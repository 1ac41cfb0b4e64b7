// Object monitors: a thin lock in the object's header word, inflated into a
// monitor of its own when a second thread contends for it, when its
// recursion count overflows, or when a thread waits on it.
//
// Header word: bits 16-31 the owner's lock id (0 free, kInflatedLockId
// inflated), bits 8-15 the recursion count. A thread that finds the thin lock
// held by another sets the contention flag in the allocation word and sleeps
// on a shared condition; the owner's release sees the flag and wakes it.
#include "standins/jvm/vm.h"

#include <chrono>
#include <condition_variable>

namespace jvm {
namespace {

struct Monitor {
  std::mutex lock;
  std::condition_variable entry;
  std::condition_variable waiters;
  ExecEnv* owner = nullptr;
  uint32_t count = 0;
};

std::mutex gTableLock;
std::unordered_map<void*, Monitor*>* gTable = new std::unordered_map<void*, Monitor*>;
std::mutex gContentionLock;
std::condition_variable gContention;

std::atomic_ref<uint32_t> lockWord(void* obj) { return std::atomic_ref<uint32_t>(static_cast<HObject*>(obj)->locknflags); }
std::atomic_ref<uint32_t> allocWord(void* obj) { return std::atomic_ref<uint32_t>(*obj_alloc_word(obj)); }

Monitor* monitorOf(void* obj) {
  std::lock_guard<std::mutex> guard(gTableLock);
  Monitor*& m = (*gTable)[obj];
  if (!m) m = new Monitor;
  return m;
}

// The owner of a thin lock turns it into an inflated monitor it holds.
void inflate(ExecEnv* ee, void* obj) {
  Monitor* m = monitorOf(obj);
  auto word = lockWord(obj);
  uint32_t w = word.load();
  {
    std::lock_guard<std::mutex> guard(m->lock);
    m->owner = ee;
    m->count = 1 + ((w & kLockCountMask) >> 8);
  }
  word.store((w & 0xFF) | kInflatedLockId);
  std::lock_guard<std::mutex> guard(gContentionLock);
  gContention.notify_all();
}

void fatEnter(ExecEnv* ee, Monitor* m) {
  std::unique_lock<std::mutex> guard(m->lock);
  if (m->owner == ee) {
    ++m->count;
    return;
  }
  m->entry.wait(guard, [&] { return m->owner == nullptr; });
  m->owner = ee;
  m->count = 1;
}

}  // namespace

void monitorEnter(ExecEnv* ee, void* obj) {
  auto word = lockWord(obj);
  bool contended = false;
  for (;;) {
    uint32_t w = word.load();
    uint32_t owner = w & kLockOwnerMask;
    if (owner == 0) {
      if (word.compare_exchange_weak(w, w | ee->lock_id)) {
        if (contended) inflate(ee, obj);
        return;
      }
    } else if (owner == ee->lock_id) {
      if ((w & kLockCountMask) != kLockCountMask) {
        word.store(w + kLockCountUnit);
        return;
      }
      inflate(ee, obj);
    } else if (owner == kInflatedLockId) {
      fatEnter(ee, monitorOf(obj));
      return;
    } else {
      contended = true;
      std::unique_lock<std::mutex> guard(gContentionLock);
      allocWord(obj).fetch_or(kAllocContentionBit);
      uint32_t now = word.load();
      if ((now & kLockOwnerMask) != 0 && (now & kLockOwnerMask) != kInflatedLockId)
        gContention.wait_for(guard, std::chrono::milliseconds(10));
    }
  }
}

void monitorFlatExit(ExecEnv* ee, void* obj) {
  std::lock_guard<std::mutex> guard(gContentionLock);
  allocWord(obj).fetch_and(~kAllocContentionBit);
  gContention.notify_all();
}

bool monitorExit(ExecEnv* ee, void* obj) {
  auto word = lockWord(obj);
  uint32_t w = word.load();
  uint32_t owner = w & kLockOwnerMask;
  if (owner == ee->lock_id) {
    if (w & kLockCountMask) {
      word.store(w - kLockCountUnit);
    } else {
      word.store(w & 0xFF);
      if (allocWord(obj).load() & kAllocContentionBit) monitorFlatExit(ee, obj);
    }
    return true;
  }
  if (owner == kInflatedLockId) {
    Monitor* m = monitorOf(obj);
    std::lock_guard<std::mutex> guard(m->lock);
    if (m->owner == ee) {
      if (--m->count == 0) {
        m->owner = nullptr;
        m->entry.notify_one();
      }
      return true;
    }
  }
  raiseByName(ee, "java/lang/IllegalMonitorStateException", "current thread is not owner");
  return false;
}

bool monitorWait(ExecEnv* ee, void* obj, int64_t millis) {
  if (millis < 0) {
    raiseByName(ee, "java/lang/IllegalArgumentException", "timeout value is negative");
    return false;
  }
  uint32_t owner = lockWord(obj).load() & kLockOwnerMask;
  if (owner == ee->lock_id) {
    inflate(ee, obj);
  } else if (owner != kInflatedLockId || monitorOf(obj)->owner != ee) {
    raiseByName(ee, "java/lang/IllegalMonitorStateException", "current thread is not owner");
    return false;
  }
  Monitor* m = monitorOf(obj);
  std::unique_lock<std::mutex> guard(m->lock);
  uint32_t saved = m->count;
  m->owner = nullptr;
  m->count = 0;
  m->entry.notify_one();
  if (millis == 0) m->waiters.wait(guard);
  else m->waiters.wait_for(guard, std::chrono::milliseconds(millis));
  m->entry.wait(guard, [&] { return m->owner == nullptr; });
  m->owner = ee;
  m->count = saved;
  return true;
}

bool monitorHeldBy(ExecEnv* ee, void* obj) {
  const uint32_t owner = lockWord(obj).load() & kLockOwnerMask;
  if (owner == kInflatedLockId) {
    Monitor* m = monitorOf(obj);
    std::lock_guard<std::mutex> guard(m->lock);
    return m->owner == ee;
  }
  return owner == ee->lock_id;
}

bool monitorNotify(ExecEnv* ee, void* obj, bool all) {
  uint32_t owner = lockWord(obj).load() & kLockOwnerMask;
  if (owner == ee->lock_id) return true;  // a thin lock has no waiters
  if (owner == kInflatedLockId) {
    Monitor* m = monitorOf(obj);
    std::lock_guard<std::mutex> guard(m->lock);
    if (m->owner == ee) {
      if (all) m->waiters.notify_all();
      else m->waiters.notify_one();
      return true;
    }
  }
  raiseByName(ee, "java/lang/IllegalMonitorStateException", "current thread is not owner");
  return false;
}

// Monitors belong to objects of a machine's heap, which ends with it.
void resetMonitors() {
  std::lock_guard<std::mutex> guard(gTableLock);
  for (auto& [obj, m] : *gTable) delete m;
  gTable->clear();
}

}  // namespace jvm
