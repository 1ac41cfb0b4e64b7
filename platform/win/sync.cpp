// Mutexes are robust, recursive, process-shared pthread mutexes in a named
// shared block, so a holder that dies leaves an "owner died" mark that the
// next taker sees. Events are a few atomic words in a named shared block and
// futexes on them: waiters sleep on the event's state word, which holds the
// set flag and a generation that every set and pulse advances in the same
// step. A wait on several events sleeps on one per-user "bus" word that every
// set and pulse also advances.
#include "platform/win/sync.h"

#include "platform/win/dirs.h"
#include "platform/win/error.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <linux/futex.h>
#include <map>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr std::uint32_t kMutexMagic = 0x4d545831;  // "MTX1"
constexpr std::uint32_t kEventMagic = 0x45565432;  // "EVT2"

struct MutexShared {
  std::uint32_t magic;
  pthread_mutex_t mutex;
};

// The state word: bit 0 is the set flag, the bits above it the generation.
// A set raises the flag and advances the generation at once: were they two
// stores, a waiter could take the flag, reset the event and begin its next
// wait before the generation moved, and the late move would release that
// wait with the event reset.
constexpr std::uint32_t kEventSet = 1;
constexpr std::uint32_t kGenerationStep = 2;

struct EventShared {
  std::uint32_t magic;
  std::atomic<std::uint32_t> manual;
  std::atomic<std::uint32_t> state;    // set flag and generation
  std::atomic<std::uint32_t> waiters;  // threads in a wait now
};

std::uint32_t generationOf(std::uint32_t state) { return state & ~kEventSet; }

// Advances the generation and leaves the set flag raised or lowered.
void advance(EventShared& e, bool set) {
  std::uint32_t state = e.state.load();
  std::uint32_t next;
  do {
    next = generationOf(state + kGenerationStep) | (set ? kEventSet : 0);
  } while (!e.state.compare_exchange_weak(state, next));
}

struct BusShared {
  std::atomic<std::uint32_t> sequence;
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// --- time ------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

std::optional<Clock::time_point> deadlineOf(Timeout timeout) {
  if (timeout < Timeout::zero()) return std::nullopt;
  return Clock::now() + timeout;
}

// Time left before the deadline; false once it has passed.
bool remaining(const std::optional<Clock::time_point>& deadline, timespec& left) {
  if (!deadline) return true;
  const auto now = Clock::now();
  if (now >= *deadline) return false;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - now).count();
  left.tv_sec = static_cast<time_t>(ns / 1000000000);
  left.tv_nsec = static_cast<long>(ns % 1000000000);
  return true;
}

// --- futex -----------------------------------------------------------------

// The words live in shared mappings, so these are the process-shared
// (not FUTEX_PRIVATE) operations.
void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected,
               const std::optional<Clock::time_point>& deadline) {
  timespec left{};
  if (!remaining(deadline, left)) return;
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, expected,
            deadline ? &left : nullptr, nullptr, 0);
}

void futexWakeAll(std::atomic<std::uint32_t>& word) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, INT_MAX, nullptr,
            nullptr, 0);
}

// --- mutex -----------------------------------------------------------------

void initMutex(void* p, std::size_t, bool owned, bool processShared = true) {
  auto* m = new (p) MutexShared{};
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, processShared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE);
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  const int rc = pthread_mutex_init(&m->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  if (rc != 0) throwSystemError("cannot make mutex", rc);
  if (owned) pthread_mutex_lock(&m->mutex);
  m->magic = kMutexMagic;
}

MutexShared& mutexOf(const SharedMemory& block) {
  auto* m = static_cast<MutexShared*>(block.data());
  if (block.size() < sizeof(MutexShared) || m->magic != kMutexMagic)
    throw Error("mutex \"" + block.name() + "\" is not a mutex");
  return *m;
}

EventShared& eventOf(const SharedMemory& block) {
  auto* e = static_cast<EventShared*>(block.data());
  if (block.size() < sizeof(EventShared) || e->magic != kEventMagic)
    throw Error("event \"" + block.name() + "\" is not an event");
  return *e;
}

BusShared& busOf(const std::shared_ptr<SharedMemory>& bus) {
  return *static_cast<BusShared*>(bus->data());
}

// Takes the event's signal when it is there for a waiter that started at
// generation `start`: a manual event is signalled while set or once a set or
// pulse came since; an automatic one only by clearing the set flag itself.
bool consume(EventShared& e, std::uint32_t start) {
  std::uint32_t state = e.state.load();
  if (e.manual.load()) return (state & kEventSet) != 0 || generationOf(state) != start;
  while (state & kEventSet)
    if (e.state.compare_exchange_weak(state, state & ~kEventSet)) return true;
  return false;
}

}  // namespace

// Mutex -----------------------------------------------------------------------

Mutex Mutex::create(const std::string& name, bool initiallyOwned) {
  Mutex m(SharedMemory::createKind("mutex", name, sizeof(MutexShared),
                                   [initiallyOwned](void* p, std::size_t n) {
                                     initMutex(p, n, initiallyOwned);
                                   }));
  mutexOf(m.block_);
  return m;
}

Mutex Mutex::createLocal(bool initiallyOwned) {
  Mutex m{SharedMemory()};
  std::shared_ptr<void> local(::operator new(sizeof(MutexShared)), [](void* p) {
    auto* shared = static_cast<MutexShared*>(p);
    pthread_mutex_destroy(&shared->mutex);
    shared->~MutexShared();
    ::operator delete(p);
  });
  initMutex(local.get(), sizeof(MutexShared), initiallyOwned, false);
  m.local_ = std::move(local);
  return m;
}

void* Mutex::state() const { return local_ ? local_.get() : &mutexOf(block_); }

std::optional<Mutex> Mutex::open(const std::string& name) {
  auto block = SharedMemory::openKind("mutex", name);
  if (!block) return std::nullopt;
  mutexOf(*block);
  return Mutex(std::move(*block));
}

WaitResult Mutex::lock(Timeout timeout) {
  pthread_mutex_t* m = &static_cast<MutexShared*>(state())->mutex;
  int rc;
  if (timeout < Timeout::zero()) {
    rc = pthread_mutex_lock(m);
  } else {
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
    at.tv_sec += static_cast<time_t>(ns / 1000000000);
    at.tv_nsec += static_cast<long>(ns % 1000000000);
    if (at.tv_nsec >= 1000000000) {
      at.tv_sec += 1;
      at.tv_nsec -= 1000000000;
    }
    rc = pthread_mutex_clocklock(m, CLOCK_MONOTONIC, &at);
  }
  switch (rc) {
    case 0:
      return WaitResult::Signaled;
    case EOWNERDEAD:
      // Ours now; mark it usable again so later takers see a plain mutex.
      pthread_mutex_consistent(m);
      return WaitResult::Abandoned;
    case ETIMEDOUT:
      return WaitResult::TimedOut;
    default:
      throwSystemError("cannot take mutex \"" + name() + "\"", rc);
  }
}

bool Mutex::unlock() { return pthread_mutex_unlock(&static_cast<MutexShared*>(state())->mutex) == 0; }

// Event -----------------------------------------------------------------------

// One bus per run-time directory (named events) and one for this process
// (unnamed events), kept while any event uses it.
std::shared_ptr<SharedMemory> Event::busFor(bool named) {
  static std::mutex lock;
  static std::map<std::string, std::weak_ptr<SharedMemory>> buses;
  const std::string key = named ? runtimeDir().string() : std::string();
  std::lock_guard<std::mutex> hold(lock);
  if (auto bus = buses[key].lock()) return bus;
  auto bus = std::make_shared<SharedMemory>(SharedMemory::createKind(
      "eventbus", named ? std::string("events") : std::string(), sizeof(BusShared),
      [](void* p, std::size_t) { new (p) BusShared{}; }));
  buses[key] = bus;
  return bus;
}


Event Event::create(const std::string& name, bool manualReset, bool initiallySet) {
  Event e(SharedMemory::createKind("event", name, sizeof(EventShared),
                                   [manualReset, initiallySet](void* p, std::size_t) {
                                     auto* s = new (p) EventShared{};
                                     s->manual = manualReset ? 1 : 0;
                                     s->state = initiallySet ? kEventSet : 0;
                                     s->magic = kEventMagic;
                                   }),
          busFor(!name.empty()));
  eventOf(e.block_);
  return e;
}

std::optional<Event> Event::open(const std::string& name) {
  auto block = SharedMemory::openKind("event", name);
  if (!block) return std::nullopt;
  eventOf(*block);
  return Event(std::move(*block), busFor(true));
}

bool Event::manualReset() const { return eventOf(block_).manual.load() != 0; }

void Event::wake() {
  EventShared& e = eventOf(block_);
  futexWakeAll(e.state);
  BusShared& bus = busOf(bus_);
  bus.sequence.fetch_add(1);
  futexWakeAll(bus.sequence);
}

void Event::set() {
  advance(eventOf(block_), true);
  wake();
}

void Event::reset() { eventOf(block_).state.fetch_and(~kEventSet); }

void Event::pulse() {
  EventShared& e = eventOf(block_);
  if (e.manual.load()) {
    // Waiters see the generation move; the event stays reset.
    advance(e, false);
    wake();
  } else if (e.waiters.load() > 0) {
    // One waiter takes the signal; with nobody waiting, nothing happens.
    advance(e, true);
    wake();
  }
}

WaitResult Event::wait(Timeout timeout) {
  std::vector<Event*> one{this};
  return waitForAny(one, timeout) ? WaitResult::Signaled : WaitResult::TimedOut;
}

std::optional<std::size_t> waitForAny(const std::vector<Event*>& events, Timeout timeout) {
  if (events.empty()) throw Error("wait for no event");
  const auto deadline = deadlineOf(timeout);
  std::vector<EventShared*> shared;
  std::vector<std::uint32_t> start;
  for (Event* ev : events) {
    EventShared& e = eventOf(ev->block_);
    e.waiters.fetch_add(1);
    shared.push_back(&e);
    start.push_back(generationOf(e.state.load()));
  }
  struct Leave {
    std::vector<EventShared*>& s;
    ~Leave() {
      for (EventShared* e : s) e->waiters.fetch_sub(1);
    }
  } leave{shared};

  // One event waits on its own word; several on the bus, which every event
  // of the same kind (named or unnamed) advances. A mix of named and unnamed
  // events has no common bus: then look again at short intervals.
  const bool single = events.size() == 1;
  bool mixed = false;
  for (Event* ev : events) mixed = mixed || ev->bus_ != events[0]->bus_;
  std::atomic<std::uint32_t>& word =
      single ? shared[0]->state : busOf(events[0]->bus_).sequence;
  for (;;) {
    const std::uint32_t seen = word.load();
    for (std::size_t i = 0; i < shared.size(); ++i)
      if (consume(*shared[i], start[i])) return i;
    timespec left{};
    if (!remaining(deadline, left)) return std::nullopt;
    auto until = deadline;
    if (mixed) {
      const auto step = Clock::now() + std::chrono::milliseconds(5);
      if (!until || step < *until) until = step;
    }
    futexWait(word, seen, until);
  }
}

}  // namespace plat
