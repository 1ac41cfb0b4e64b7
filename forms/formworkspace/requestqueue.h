// The workspace's request server: the read and save requests of the open
// designs run one at a time, in the order they were queued, on a worker
// thread of their own, never on the thread that queues them. A request's
// result goes back to its caller either through `wait` (which keeps the
// waiting thread's own work going) or through a completion that the poster
// hands to the caller's thread (the designer's window thread), in queue
// order. Closing a design cancels its requests: queued ones never run, and
// what a running one produces goes nowhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/formworkspace/sourcerequests.h"
#include "platform/win/exports.h"

namespace wsrequests {

using Ticket = std::uint64_t;
// Runs a function later on the caller's thread.
using Poster = std::function<void(std::function<void()>)>;
using Done = std::function<void(int rc)>;

// Queues `work` for `owner` (the design it belongs to). `done`, when given,
// receives the result through `post` (called on the worker: the poster must
// only queue the call), or on the worker itself when `post` is empty; a
// request without `done` keeps its result until `wait` takes it.
PLAT_TEST_EXPORT Ticket queue(const void* owner, std::function<int()> work, Done done = Done(), Poster post = Poster());

// Waits until the request (queued without `done`) has ended and gives its
// result: WS_RC_CANCELLED when it was cancelled, WS_RC_BAD_REQUEST for a
// ticket that is not waited for. `pump` runs every few milliseconds while
// the request is not done (the window thread delivers what other threads
// handed to it).
PLAT_EXPORT int wait(Ticket ticket, const std::function<void()>& pump = std::function<void()>());

// Drops the queued requests of `owner` and waits (running `pump`) until a
// running one of it has ended, so that the owner may free what its requests
// work on; their results become WS_RC_CANCELLED and completions not
// delivered yet are never delivered.
PLAT_EXPORT void cancel(const void* owner, const std::function<void()>& pump = std::function<void()>());

// Requests queued or running (the busy counter).
PLAT_TEST_EXPORT unsigned busy();

// The workspace's requests as queued work: the read of a source into the
// node space of `file`, and the save of a design to a file whole. The node
// space stays the caller's: it keeps it until the request has ended (or was
// cancelled). `result` is filled on the caller's thread, when `wait` takes
// the result or just before `done` runs.
PLAT_EXPORT Ticket queueRead(const void* owner, ND_File* file, const std::string& source, const std::string& events,
                             ws_read_result* result, Done done = Done(), Poster post = Poster());
PLAT_EXPORT Ticket queueSave(const void* owner, ND_File* file, const std::string& target, int prefixed,
                             Done done = Done(), Poster post = Poster());

}  // namespace wsrequests
