// The request server: one worker thread per process runs the queued requests
// in order.
#include "forms/formworkspace/requestqueue.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace wsrequests {
namespace {

// `owner` is only compared and used as a map key here, never dereferenced. An empty `done` marks a
// request whose result is left in `results_` for `wait`.
struct Item {
  Ticket ticket = 0;
  const void* owner = nullptr;
  std::function<int()> work;
  Done done;
  Poster post;
  // Runs on the caller's thread once the result is there (not after a cancel).
  std::function<void()> collect;
};

// Whether the completions of one owner's requests may still be delivered.
using Alive = std::shared_ptr<bool>;

class Server {
public:
  // Stopping does not drop work: `run` returns only once the queue is empty, so the join lasts
  // until the requests still queued have run.
  ~Server() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  Ticket queue(const void* owner, std::function<int()> work, Done done, Poster post, std::function<void()> collect) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    Item item;
    // Tickets start at 1, which leaves 0 free to mean "nothing running" in `running_`.
    item.ticket = ++last_;
    item.owner = owner;
    item.work = std::move(work);
    item.done = std::move(done);
    item.post = std::move(post);
    item.collect = std::move(collect);
    // One flag is shared by the owner's requests until `cancel` removes it; a later request of the
    // same owner gets a fresh one.
    if (!alive_.count(owner)) alive_[owner] = std::make_shared<bool>(true);
    queue_.push_back(std::move(item));
    changed_.notify_all();
    return last_;
  }

  int wait(Ticket ticket, const std::function<void()>& pump) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      auto found = results_.find(ticket);
      if (found != results_.end()) {
        const int rc = found->second.rc;
        // Moved out before the erase, which destroys the entry. A second `wait` for the same
        // ticket therefore finds nothing and gives WS_RC_BAD_REQUEST.
        std::function<void()> collect = std::move(found->second.collect);
        results_.erase(found);
        // `pump` may run a delivery that locks `mutex_` itself, so the lock must be released
        // first.
        lock.unlock();
        if (rc != WS_RC_CANCELLED && collect) collect();
        // Completions of earlier requests reach the waiting thread first.
        if (pump) pump();
        return rc;
      }
      if (!pending(ticket)) return WS_RC_BAD_REQUEST;
      waitForChange(lock, pump);
    }
  }

  void cancel(const void* owner, const std::function<void()>& pump) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto alive = alive_.find(owner);
    // Deliveries already posted hold their own pointer to this flag, so they see false even after
    // the map entry is gone.
    if (alive != alive_.end()) {
      *alive->second = false;
      alive_.erase(alive);
    }
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->owner != owner) {
        ++it;
        continue;
      }
      // Only a request without `done` can have a waiter, so only that one needs a result left
      // behind.
      if (!it->done) results_[it->ticket] = Result{WS_RC_CANCELLED, nullptr};
      it = queue_.erase(it);
    }
    // The work is not interrupted; `run` replaces its result with WS_RC_CANCELLED when it returns.
    if (running_ && runningOwner_ == owner) runningCancelled_ = true;
    changed_.notify_all();
    while (running_ && runningOwner_ == owner) waitForChange(lock, pump);
  }

  unsigned busy() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Two requests queued behind a running one give 3.
    return static_cast<unsigned>(queue_.size() + (running_ ? 1 : 0));
  }

private:
  struct Result {
    int rc;
    std::function<void()> collect;
  };

  // One wait for the worker's next change; the waiting thread's pump runs
  // every few milliseconds meanwhile.
  void waitForChange(std::unique_lock<std::mutex>& lock, const std::function<void()>& pump) {
    if (!pump) {
      changed_.wait(lock);
      return;
    }
    // The pump runs unlocked because deliveries take `mutex_`. A change notified meanwhile is
    // missed by the wait below, so that wait is limited to 5 ms and callers check their condition
    // again in a loop.
    lock.unlock();
    pump();
    lock.lock();
    changed_.wait_for(lock, std::chrono::milliseconds(5));
  }

  bool pending(Ticket ticket) const {
    if (running_ == ticket) return true;
    for (const Item& item : queue_)
      if (item.ticket == ticket) return true;
    return false;
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Item item = std::move(queue_.front());
      queue_.pop_front();
      running_ = item.ticket;
      runningOwner_ = item.owner;
      runningCancelled_ = false;
      // Taken before the work starts, so a `cancel` during the work turns this same flag false.
      // Without an entry the completion counts as cancelled.
      Alive alive = alive_.count(item.owner) ? alive_[item.owner] : std::make_shared<bool>(false);
      lock.unlock();
      int rc = WS_RC_BAD_REQUEST;
      // An exception leaving the thread's function would end the process, so it becomes a failed
      // result.
      try {
        rc = item.work ? item.work() : WS_RC_BAD_REQUEST;
      } catch (...) {
        rc = WS_RC_BAD_REQUEST;
      }
      lock.lock();
      if (runningCancelled_) rc = WS_RC_CANCELLED;
      if (!item.done) {
        // Stored under the same lock that clears `running_`, so `wait` finds the ticket either
        // pending or finished, with no gap between.
        results_[item.ticket] = Result{rc, std::move(item.collect)};
      } else if (rc != WS_RC_CANCELLED) {
        // Delivered on the caller's thread unless the owner is closed by then.
        auto deliver = [alive, rc, done = std::move(item.done), collect = std::move(item.collect), this] {
          {
            // Held only for the check, so that `done` can queue further requests.
            std::lock_guard<std::mutex> check(mutex_);
            if (!*alive) return;
          }
          if (collect) collect();
          done(rc);
        };
        // `deliver` may run right here and locks `mutex_`, which is not recursive.
        lock.unlock();
        if (item.post)
          item.post(std::move(deliver));
        else
          deliver();
        lock.lock();
      }
      // Cleared only after the completion is handed over, so `cancel` cannot return while `post`
      // is still being called.
      running_ = 0;
      runningOwner_ = nullptr;
      changed_.notify_all();
    }
  }

  // Guards the fields below, apart from the join of `worker_`, which must run unlocked so the
  // worker can finish.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> queue_;
  std::map<Ticket, Result> results_;
  std::map<const void*, Alive> alive_;
  Ticket last_ = 0;
  Ticket running_ = 0;
  const void* runningOwner_ = nullptr;
  bool runningCancelled_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

Server& server() {
  static Server s;
  return s;
}

}  // namespace

Ticket queue(const void* owner, std::function<int()> work, Done done, Poster post) {
  return server().queue(owner, std::move(work), std::move(done), std::move(post), nullptr);
}

int wait(Ticket ticket, const std::function<void()>& pump) { return server().wait(ticket, pump); }

void cancel(const void* owner, const std::function<void()>& pump) { server().cancel(owner, pump); }

unsigned busy() { return server().busy(); }

Ticket queueRead(const void* owner, ND_File* file, const std::string& source, const std::string& events,
                 ws_read_result* result, Done done, Poster post) {
  // The worker fills its own copy; the caller's record is filled on its thread.
  auto found = std::make_shared<ws_read_result>(ws_read_result{-1, -1});
  // The strings are copied because the work runs after this call may have returned; `file` is held
  // as a plain pointer.
  auto work = [file, source, events, found] {
    return ReadDDS(file, source.c_str(), events.empty() ? nullptr : events.c_str(), found.get());
  };
  std::function<void()> collect;
  // With a null `result` nothing is copied back. After a cancel this does not run, so the record
  // is not touched.
  if (result) collect = [result, found] { *result = *found; };
  return server().queue(owner, std::move(work), std::move(done), std::move(post), std::move(collect));
}

Ticket queueSave(const void* owner, ND_File* file, const std::string& target, int prefixed, Done done,
                 Poster post) {
  // Why a save failed (errno) is the worker's; the caller's thread gets it.
  auto error = std::make_shared<int>(0);
  // `errno` is separate for each thread, so it is read right after the save, before other calls on
  // the worker can change it.
  auto work = [file, target, prefixed, error] {
    const int rc = WorkspaceSave(file, target.c_str(), prefixed);
    *error = errno;
    return rc;
  };
  auto collect = [error] { errno = *error; };
  return server().queue(owner, std::move(work), std::move(done), std::move(post), std::move(collect));
}

}  // namespace wsrequests
