// A table that hands out 32-bit handles for objects, as the tool set passes
// handles through 32-bit fields. A handle holds the slot in its low 20 bits
// and the slot's generation in its high 12; a released slot gets a new
// generation, so a stale handle resolves to nothing, never to the slot's next
// object. A slot whose generations are used up is retired. Zero is never a
// handle. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/error.h"

namespace plat {

using Handle = std::uint32_t;

template <typename T>
class HandleTable {
public:
  static constexpr unsigned kSlotBits = 20;
  static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr std::uint32_t kMaxGeneration = (1u << (32 - kSlotBits)) - 1;

  // Throws plat::Error for a null object or when every slot is taken.
  Handle add(std::shared_ptr<T> object) {
    if (!object) throw Error("no object for a handle");
    std::lock_guard<std::mutex> hold(lock_);
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() > kSlotMask) throw Error("handle table full");
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    slots_[slot].object = std::move(object);
    ++count_;
    return (slots_[slot].generation << kSlotBits) | slot;
  }

  // The object, or null for a handle that is not (or no longer) valid.
  std::shared_ptr<T> resolve(Handle handle) const {
    std::lock_guard<std::mutex> hold(lock_);
    const Slot* s = find(handle);
    return s ? s->object : nullptr;
  }

  // Removes the object and returns it; null for a handle that is not valid.
  std::shared_ptr<T> release(Handle handle) {
    std::lock_guard<std::mutex> hold(lock_);
    Slot* s = const_cast<Slot*>(find(handle));
    if (!s) return nullptr;
    std::shared_ptr<T> object = std::move(s->object);
    --count_;
    if (s->generation < kMaxGeneration) {
      ++s->generation;
      free_.push_back(handle & kSlotMask);
    } else {
      s->generation = 0;  // retired: no handle names it again
    }
    return object;
  }

  std::size_t size() const {
    std::lock_guard<std::mutex> hold(lock_);
    return count_;
  }

private:
  struct Slot {
    std::uint32_t generation = 1;  // 0 only in a retired slot
    std::shared_ptr<T> object;
  };

  const Slot* find(Handle handle) const {
    const std::uint32_t slot = handle & kSlotMask;
    const std::uint32_t generation = handle >> kSlotBits;
    if (generation == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation && s.object ? &s : nullptr;
  }

  mutable std::mutex lock_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t count_ = 0;
};

}  // namespace plat
