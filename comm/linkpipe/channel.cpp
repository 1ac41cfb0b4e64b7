// The channel functions: opening and closing, the transaction under every
// client call, the server's request loop, and the block and frame streams.
#include "comm/linkpipe/channelhandle.h"
#include "platform/win/process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

namespace {

constexpr const char* kObjectSuffix[IpcChannel::ObjectCount] = {".sr", ".srq", ".sl", ".m1",
                                                                ".m2", ".m3", ".mem"};

// Stores the failure in the handle and answers its code.
int fail(IpcChannel* h, int rc, const char* format, const char* insert1,
         const char* insert2 = nullptr) {
  h->lastRc = rc;
  h->systemError = static_cast<unsigned int>(errno);
  if (insert2)
    std::snprintf(h->errorText, sizeof h->errorText, format, insert1, insert2);
  else
    std::snprintf(h->errorText, sizeof h->errorText, format, insert1);
  return rc;
}

const char* objectName(IpcChannel* h, IpcChannel::Object object) {
  return h->objectNames[object];
}

std::optional<plat::Mutex>& mutexOf(IpcChannel* h, IpcChannel::Object object) {
  switch (object) {
    case IpcChannel::ServerLock: return h->serverLock;
    case IpcChannel::SyncM1: return h->syncM1;
    case IpcChannel::SyncM2: return h->syncM2;
    default: return h->syncM3;
  }
}

// The Sync mutex that a turn gives the client (offset 0), the server
// (offset 1) or nobody (offset 2).
IpcChannel::Object syncMutex(const IpcChannel* h, int offset) {
  static constexpr IpcChannel::Object order[3] = {IpcChannel::SyncM1, IpcChannel::SyncM2, IpcChannel::SyncM3};
  return order[(h->turn + offset) % 3];
}

// Takes a mutex; an abandoned mutex counts as a failure unless the caller
// accepts it (a lock left by a client that ended passes to the next one).
int take(IpcChannel* h, IpcChannel::Object object, bool acceptAbandoned = false) {
  auto& mutex = mutexOf(h, object);
  plat::WaitResult result;
  try {
    result = mutex->lock();
  } catch (const std::exception&) {
    return fail(h, IpcRcMutexWait, "%s error for %s", "Mutex request", objectName(h, object));
  }
  if (result == plat::WaitResult::Signaled) return IpcRcOk;
  if (result == plat::WaitResult::Abandoned && acceptAbandoned) return IpcRcOk;
  if (result == plat::WaitResult::Abandoned) mutex->unlock();
  return fail(h, IpcRcMutexWait, "%s error for %s", "Mutex request", objectName(h, object));
}

int give(IpcChannel* h, IpcChannel::Object object) {
  if (mutexOf(h, object)->unlock()) return IpcRcOk;
  return fail(h, IpcRcMutexRelease, "%s error for %s", "Mutex release", objectName(h, object));
}

int signal(IpcChannel* h, IpcChannel::Object object) {
  try {
    (object == IpcChannel::ServerReady ? h->serverReady : h->serverRequest)->set();
    return IpcRcOk;
  } catch (const std::exception&) {
    return fail(h, IpcRcEventSet, "%s error for %s", "Event signal or post", objectName(h, object));
  }
}

// Runs the steps in order; the first failing one ends the sequence.
template <class... Steps>
int sequence(Steps... steps) {
  int rc = IpcRcOk;
  ((rc == IpcRcOk ? (rc = steps(), 0) : 0), ...);
  return rc;
}

void readHeader(IpcChannel* h) {
  std::int32_t* words[] = {&h->header.requestType, &h->header.replyType, &h->header.bytesToServer,
                           &h->header.bytesBack, &h->header.reason};
  for (int i = 0; i < 5; ++i) {
    const unsigned char* p = h->view + 4 * i;
    *words[i] = static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                          std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
  }
}

void writeHeader(IpcChannel* h) {
  const std::int32_t words[] = {h->header.requestType, h->header.replyType, h->header.bytesToServer,
                                h->header.bytesBack, h->header.reason};
  for (int i = 0; i < 5; ++i) {
    const auto w = static_cast<std::uint32_t>(words[i]);
    for (int b = 0; b < 4; ++b) h->view[4 * i + b] = static_cast<unsigned char>(w >> (8 * b));
  }
}

unsigned char* dataArea(IpcChannel* h) { return h->view + kIpcHeaderSize; }

// Marks the channel as one without a server.
void markClosed(IpcChannel* h) {
  h->header = IpcHeader{0, IpcReplyShutdown, 0, 0, kIpcReasonClosed};
  writeHeader(h);
}

bool validRole(const IpcChannel* h) {
  return h && (h->role == IpcRoleClient || h->role == IpcRoleServer);
}

bool validName(const char* name) {
  if (!name) return false;
  const std::size_t n = strnlen(name, 9);
  return n >= 1 && n <= 8 && name[0] != ' ';
}

}  // namespace

// Writes the header as it stands, wakes the server and reads its reply header.
// The server answers by giving up its mutex, having taken the free one
// first; so the client, holding both its own and the server's, gives up its
// own, and the roles have moved on one turn: one hand-off each way.
int ipcExchange(IpcChannel* h) {
  writeHeader(h);
  using O = IpcChannel;
  const int rc = sequence([&] { return signal(h, O::ServerRequest); },
                          [&] { return take(h, syncMutex(h, 1)); }, [&] { return give(h, syncMutex(h, 0)); });
  if (rc != IpcRcOk) return rc;
  h->turn = (h->turn + 1) % 3;
  readHeader(h);
  return IpcRcOk;
}

namespace {

// One transaction: the header (and `out` bytes) to the server, the reply
// header back, and at most `capacity` reply bytes into `in`.
int transact(IpcChannel* h, const void* out, void* in, std::size_t capacity) {
  if (out && h->header.bytesToServer != 0) {
    if (h->header.bytesToServer < 0 || h->header.bytesToServer > kIpcDataSize)
      return h->lastRc = IpcRcBadArgument;
    std::memcpy(dataArea(h), out, static_cast<std::size_t>(h->header.bytesToServer));
  } else {
    h->header.bytesToServer = 0;
  }
  const int rc = ipcExchange(h);
  if (rc != IpcRcOk) return rc;
  if (in) {
    const auto back = std::clamp<std::int64_t>(h->header.bytesBack, 0,
                                               std::min<std::int64_t>(kIpcDataSize, capacity));
    h->header.bytesBack = static_cast<std::int32_t>(back);
    std::memcpy(in, dataArea(h), static_cast<std::size_t>(back));
  } else {
    h->header.bytesBack = 0;
  }
  return h->lastRc = IpcRcOk;
}

void prepare(IpcChannel* h, std::int32_t request, std::int32_t toServer, std::int32_t back) {
  h->header = IpcHeader{request, 0, toServer, back, 0};
}

void releaseObjects(IpcChannel* h) {
  h->mapping.reset();
  h->view = nullptr;
  h->serverReady.reset();
  h->serverRequest.reset();
  h->serverLock.reset();
  h->syncM1.reset();
  h->syncM2.reset();
  h->syncM3.reset();
}

int openServer(IpcChannel* h) {
  using O = IpcChannel;
  try {
    h->serverReady = plat::Event::create(objectName(h, O::ServerReady), true, false);
  } catch (const std::exception&) {
    return fail(h, IpcRcObjectFailed, "Unable to create %s.", objectName(h, O::ServerReady));
  }
  try {
    h->serverRequest = plat::Event::create(objectName(h, O::ServerRequest), true, false);
  } catch (const std::exception&) {
    return fail(h, IpcRcObjectFailed, "Unable to create %s.", objectName(h, O::ServerRequest));
  }
  for (auto object : {O::ServerLock, O::SyncM1, O::SyncM2, O::SyncM3}) {
    try {
      mutexOf(h, object) = plat::Mutex::create(objectName(h, object));
    } catch (const std::exception&) {
      return fail(h, IpcRcObjectFailed, "Unable to create %s.", objectName(h, object));
    }
  }
  try {
    h->mapping = plat::SharedMemory::create(objectName(h, O::Memory), kIpcBlockBytes);
  } catch (const std::exception&) {
    return fail(h, IpcRcServerBlock, "Can't create shared memory file mapping %s",
                objectName(h, O::Memory));
  }
  if (h->mapping->size() < kIpcBlockBytes)
    return fail(h, IpcRcServerBlock, "Can't get pointer to shared memory %s",
                objectName(h, O::Memory));
  h->view = static_cast<unsigned char*>(h->mapping->data());
  // The block of a server of the same name that ended may still be held
  // by its clients: its closed mark goes.
  h->header = IpcHeader{};
  writeHeader(h);
  return sequence([&] { return take(h, O::SyncM2); }, [&] { return signal(h, O::ServerReady); });
}

// Between transactions the server holds exactly one Sync mutex, and the
// client's is the one before it in the turn order. An idle channel tells
// its turn by the mutex that cannot be taken; the client's (free after a
// clean close, abandoned by a client that ended holding the channel) passes
// to us, the other is left free.
int findTurn(IpcChannel* h) {
  using O = IpcChannel;
  constexpr O::Object order[3] = {O::SyncM1, O::SyncM2, O::SyncM3};
  constexpr int kAttempts = 200;  // 10 ms apart: a server between two turns settles in that time
  constexpr int kNoneHeldAttempts = 10;  // a server in its loop always holds one: none held, it has ended
  int noneHeld = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    bool owned[3] = {};
    int held = -1, heldCount = 0;
    for (int i = 0; i < 3; ++i) {
      plat::WaitResult result;
      try {
        result = mutexOf(h, order[i])->lock(plat::Timeout::zero());
      } catch (const std::exception&) {
        for (int j = 0; j < i; ++j)
          if (owned[j]) give(h, order[j]);
        return fail(h, IpcRcMutexWait, "%s error for %s", "Mutex request", objectName(h, order[i]));
      }
      if (result != plat::WaitResult::TimedOut) {
        owned[i] = true;
      } else {
        held = i;
        ++heldCount;
      }
    }
    if (heldCount == 1) {
      h->turn = (held + 2) % 3;
      for (int i = 0; i < 3; ++i)
        if (owned[i] && i != h->turn) give(h, order[i]);
      return IpcRcOk;
    }
    for (int i = 0; i < 3; ++i)
      if (owned[i]) give(h, order[i]);
    if (heldCount == 0 && ++noneHeld == kNoneHeldAttempts) {
      markClosed(h);
      return fail(h, IpcRcNoSuchChannel, "%s has no server", h->name);
    }
    plat::sleep(plat::Timeout(10));
  }
  return fail(h, IpcRcMutexWait, "%s error for %s", "Mutex request", objectName(h, O::SyncM1));
}

// Whether the server still holds a Sync mutex: a server between or in its
// turns always holds one, so none held means that it has ended.
bool serverHoldsTurn(IpcChannel* h) {
  bool held = false;
  for (auto object : {IpcChannel::SyncM1, IpcChannel::SyncM2, IpcChannel::SyncM3}) {
    plat::WaitResult result;
    try {
      result = mutexOf(h, object)->lock(plat::Timeout::zero());
    } catch (const std::exception&) {
      return false;
    }
    if (result == plat::WaitResult::TimedOut)
      held = true;
    else
      mutexOf(h, object)->unlock();
  }
  return held;
}

// `limit` bounds the client's wait for the server lock and the server's
// readiness; a negative limit waits as long as it takes.
int openClient(IpcChannel* h, plat::Timeout limit) {
  using O = IpcChannel;
  try {
    h->mapping = plat::SharedMemory::open(objectName(h, O::Memory));
  } catch (const std::exception&) {
  }
  if (!h->mapping)
    return fail(h, IpcRcClientBlock, "Can't open shared memory file mapping %s",
                objectName(h, O::Memory));
  if (h->mapping->size() < kIpcBlockBytes)
    return fail(h, IpcRcClientBlock, "Can't get pointer to shared memory object %s",
                objectName(h, O::Memory));
  h->view = static_cast<unsigned char*>(h->mapping->data());
  try {
    h->serverReady = plat::Event::open(objectName(h, O::ServerReady));
    if (!h->serverReady)
      return fail(h, IpcRcObjectFailed, "Unable to open %s.", objectName(h, O::ServerReady));
    h->serverRequest = plat::Event::open(objectName(h, O::ServerRequest));
    if (!h->serverRequest)
      return fail(h, IpcRcObjectFailed, "Unable to open %s.", objectName(h, O::ServerRequest));
    for (auto object : {O::ServerLock, O::SyncM1, O::SyncM2, O::SyncM3}) {
      mutexOf(h, object) = plat::Mutex::open(objectName(h, object));
      if (!mutexOf(h, object))
        return fail(h, IpcRcObjectFailed, "Unable to open %s.", objectName(h, object));
    }
  } catch (const std::exception&) {
    return fail(h, IpcRcObjectFailed, "Unable to open %s.", h->name);
  }
  const bool bounded = limit >= plat::Timeout::zero();
  const auto deadline = std::chrono::steady_clock::now() + (bounded ? limit : plat::Timeout::zero());
  const auto left = [&] {
    return std::max(plat::Timeout::zero(), std::chrono::duration_cast<plat::Timeout>(deadline - std::chrono::steady_clock::now()));
  };
  int rc = IpcRcOk;
  if (bounded) {
    plat::WaitResult result;
    try {
      result = h->serverLock->lock(limit);
    } catch (const std::exception&) {
      return fail(h, IpcRcMutexWait, "%s error for %s", "Mutex request", objectName(h, O::ServerLock));
    }
    if (result == plat::WaitResult::TimedOut)
      return fail(h, IpcRcTimedOut, "%s ran out for %s", "Wait for a busy server", objectName(h, O::ServerLock));
  } else if ((rc = take(h, O::ServerLock, true)) != IpcRcOk) {
    return rc;
  }
  readHeader(h);
  if (h->header.reason == kIpcReasonClosed) {
    give(h, O::ServerLock);
    return fail(h, IpcRcNoSuchChannel, "%s has no server", h->name);
  }
  // The server is not ready while it answers a request. A client that ended
  // in the middle of its request may have left one that the server answers
  // still, or has yet to take up: the turn is looked for once it is done, or
  // once the server is seen to have ended (findTurn reports that).
  constexpr auto kReadyPoll = plat::Timeout(20);
  for (;;) {
    try {
      if (h->serverReady->wait(kReadyPoll) == plat::WaitResult::Signaled) {
        if (h->serverRequest->wait(plat::Timeout::zero()) != plat::WaitResult::Signaled &&
            h->serverReady->wait(plat::Timeout::zero()) == plat::WaitResult::Signaled)
          break;
        plat::sleep(plat::Timeout(5));
      }
    } catch (const std::exception&) {
      give(h, O::ServerLock);
      return fail(h, IpcRcEventWait, "%s error for %s", "Event wait", objectName(h, O::ServerReady));
    }
    if (!serverHoldsTurn(h)) break;
    if (bounded && left() == plat::Timeout::zero()) {
      give(h, O::ServerLock);
      return fail(h, IpcRcTimedOut, "%s ran out for %s", "Wait for a busy server", objectName(h, O::ServerReady));
    }
  }
  rc = findTurn(h);
  if (rc != IpcRcOk) give(h, O::ServerLock);
  return rc;
}

}  // namespace

extern "C" {

IpcChannel* IpcOpen(const char* name, int role, int* rc) { return IpcOpenWithin(name, role, -1, rc); }

IpcChannel* IpcOpenWithin(const char* name, int role, std::int32_t waitMilliseconds, int* rc) {
  int dummy;
  int& result = rc ? *rc : dummy;
  if (!validName(name) || (role != IpcRoleClient && role != IpcRoleServer)) {
    result = IpcRcBadArgument;
    return nullptr;
  }
  IpcChannel* h = new (std::nothrow) IpcChannel();
  if (!h) {
    result = IpcRcNoMemory;
    return nullptr;
  }
  h->role = static_cast<std::uint8_t>(role);
  std::snprintf(h->name, sizeof h->name, "%s", name);
  for (int i = 0; i < IpcChannel::ObjectCount; ++i)
    std::snprintf(h->objectNames[i], sizeof h->objectNames[i], "%s%s", name, kObjectSuffix[i]);
  result = role == IpcRoleServer ? openServer(h) : openClient(h, plat::Timeout(waitMilliseconds));
  if (result != IpcRcOk) {
    releaseObjects(h);
    delete h;
    return nullptr;
  }
  return h;
}

int IpcClose(IpcChannel* h) {
  if (!validRole(h)) return IpcRcBadArgument;
  if (h->serverLock) {
    if (h->role == IpcRoleClient) {
      h->serverLock->unlock();
      mutexOf(h, syncMutex(h, 0))->unlock();
    } else {
      if (h->view) markClosed(h);
      mutexOf(h, syncMutex(h, 1))->unlock();
      h->serverReady->set();
    }
  }
  delete h;
  return IpcRcOk;
}

int IpcRequest(IpcChannel* h, void* buffer, std::int32_t* length, std::int32_t* reply) {
  if (!validRole(h) || !buffer || !length || !reply || *length < 0 || *length > kIpcDataSize)
    return IpcRcBadArgument;
  prepare(h, IpcReqRequest, *length, 0);
  const int rc = transact(h, buffer, buffer, kIpcDataSize);
  if (rc != IpcRcOk) return rc;
  *length = h->header.bytesBack;
  const std::int32_t r = h->header.replyType;
  if (r == IpcReplyNone || r == IpcReplyError || r == IpcReplyShutdown) {
    *reply = r;
    return IpcRcOk;
  }
  *reply = IpcReplyNone;
  return h->lastRc = IpcRcUnexpectedReply;
}

namespace {
int simpleTransaction(IpcChannel* h, std::int32_t request, std::int32_t expected) {
  if (!validRole(h)) return IpcRcBadArgument;
  prepare(h, request, 0, 0);
  const int rc = transact(h, nullptr, nullptr, 0);
  if (rc != IpcRcOk) return rc;
  return h->lastRc = h->header.replyType == expected ? IpcRcOk : IpcRcUnexpectedReply;
}

bool writeReplyAccepted(std::int32_t r) {
  return r == IpcReplyError || r == IpcReplyShutdown || r == IpcReplyMore || r == IpcReplyDone;
}

// A Read transaction into `buffer`, which holds `capacity` bytes.
int readTransaction(IpcChannel* h, void* buffer, std::size_t capacity, std::int32_t* length,
                    std::int32_t* reply) {
  prepare(h, IpcReqRead, 0, *length);
  const int rc = transact(h, nullptr, buffer, capacity);
  if (rc != IpcRcOk) return rc;
  *length = h->header.bytesBack;
  if (writeReplyAccepted(h->header.replyType)) {
    *reply = h->header.replyType;
    return IpcRcOk;
  }
  *reply = IpcReplyNone;
  return h->lastRc = IpcRcUnexpectedReply;
}

int unread(const IpcChannel* h) { return h->readFill - h->readPosition; }

// Sends the first `count` pending bytes as one block and keeps the rest.
int sendBlock(IpcChannel* h, int count, std::int32_t* flag) {
  std::int32_t length = count;
  const int rc = IpcWriteData(h, h->writeBuffer, &length, flag);
  if (rc != IpcRcOk) return rc;
  std::memmove(h->writeBuffer, h->writeBuffer + count, static_cast<std::size_t>(h->writeEnd - count));
  h->writeEnd -= count;
  h->writeStart = 0;
  return IpcRcOk;
}

// Reads until `want` bytes have come or the server has no more; `got`
// receives the count.
int readFully(IpcChannel* h, unsigned char* buffer, int want, std::int32_t* reply, int* got) {
  *got = 0;
  while (*got < want) {
    std::int32_t length = std::min(want - *got, kIpcBlockSize);
    const int rc = IpcReadBuff(h, buffer + *got, &length, reply);
    if (rc != IpcRcOk) return rc;
    if (length == 0) break;
    *got += length;
  }
  return IpcRcOk;
}

// The next `want` bytes of the current frame into `buffer`: reply 260 while
// more of the frame is still to come.
int readPiece(IpcChannel* h, void* buffer, int want, std::int32_t* length, std::int32_t* reply) {
  const int kept = std::min(h->frameRest, want);
  int got = 0;
  const int rc = readFully(h, static_cast<unsigned char*>(buffer), kept, reply, &got);
  if (rc != IpcRcOk || got < kept) {
    h->frameRest = 0;
    *length = 0;
    return rc != IpcRcOk ? rc : (h->lastRc = IpcRcBrokenFrame);
  }
  h->frameRest -= kept;
  if (h->frameRest > 0) *reply = IpcReplyMore;
  *length = kept;
  return IpcRcOk;
}

}  // namespace

int IpcPing(IpcChannel* h) { return simpleTransaction(h, IpcReqPing, IpcReplyPing); }

int IpcShutdown(IpcChannel* h) { return simpleTransaction(h, IpcReqShutdown, IpcReplyShutdown); }

int IpcWriteData(IpcChannel* h, const void* data, std::int32_t* length, std::int32_t* flag) {
  if (!validRole(h) || !length || !flag || *length < 0 || *length > kIpcDataSize ||
      (!data && *length > 0))
    return IpcRcBadArgument;
  std::int32_t request;
  if (*flag == 1 || *flag == 4)
    request = IpcReqWrite;
  else if (*flag == 2 || *flag == 5)
    request = IpcReqWriteDone;
  else
    return IpcRcBadArgument;
  prepare(h, request, *length, 0);
  const int rc = transact(h, data, nullptr, 0);
  if (rc != IpcRcOk) return rc;
  *length = h->header.bytesToServer;
  if (!writeReplyAccepted(h->header.replyType)) return h->lastRc = IpcRcUnexpectedReply;
  *flag = h->header.replyType;
  return IpcRcOk;
}

int IpcWriteBuff(IpcChannel* h, const void* data, std::int32_t* length, std::int32_t* flag) {
  if (!validRole(h) || !data || !length || !flag || *length < 0 ||
      !(*flag == 1 || *flag == 2 || *flag == 4 || *flag == 5))
    return IpcRcBadArgument;
  const bool done = *flag == 2 || *flag == 5;
  const auto* bytes = static_cast<const unsigned char*>(data);
  int left = *length;
  int rc = IpcRcOk;
  // Bytes that would not fit behind the pending ones push full blocks out first.
  while (rc == IpcRcOk && left > 0) {
    const int room = kIpcStreamBufferSize - h->writeEnd;
    if (room == 0) {
      std::int32_t more = IpcReqWrite;
      rc = sendBlock(h, kIpcBlockSize, &more);
      continue;
    }
    const int n = std::min(room, left);
    std::memcpy(h->writeBuffer + h->writeEnd, bytes, static_cast<std::size_t>(n));
    h->writeEnd += n;
    bytes += n;
    left -= n;
  }
  if (rc == IpcRcOk) {
    if (!done) {
      if (h->writeEnd - h->writeStart > kIpcBlockSize) rc = sendBlock(h, kIpcBlockSize, flag);
    } else {
      while (rc == IpcRcOk && h->writeEnd - h->writeStart > kIpcBlockSize) {
        std::int32_t more = IpcReqWrite;
        rc = sendBlock(h, kIpcBlockSize, &more);
        if (rc == IpcRcOk) *flag = more;
      }
      if (rc == IpcRcOk) {
        std::int32_t last = IpcReqWriteDone;
        rc = sendBlock(h, h->writeEnd, &last);
        if (rc == IpcRcOk) *flag = last;
      }
    }
  }
  if (rc != IpcRcOk) {
    *length = 0;
    return rc;
  }
  return IpcRcOk;
}

int IpcWrite(IpcChannel* h, const void* data, std::int32_t* length, std::int32_t* flag) {
  if (!length) return IpcRcBadArgument;
  // A frame that is refused or fails leaves a length of 0: nothing was sent.
  if (!validRole(h) || !data || !flag || *length < 0 || *length > kIpcMaxFrame) {
    *length = 0;
    return IpcRcBadArgument;
  }
  // A length the 2-byte field cannot hold goes behind the mark FF FF as 4 bytes.
  const bool extended = *length >= kIpcExtendedFrameMark;
  const std::size_t head = extended ? 6 : 2;
  std::vector<unsigned char> frame;
  try {
    frame.resize(static_cast<std::size_t>(*length) + head);
  } catch (const std::bad_alloc&) {
    *length = 0;
    return IpcRcNoMemory;
  }
  if (extended) {
    frame[0] = frame[1] = 0xFF;
    for (int i = 0; i < 4; ++i) frame[2 + i] = static_cast<unsigned char>(*length >> (24 - 8 * i));
  } else {
    frame[0] = static_cast<unsigned char>(*length >> 8);
    frame[1] = static_cast<unsigned char>(*length);
  }
  std::memcpy(frame.data() + head, data, static_cast<std::size_t>(*length));
  std::int32_t total = *length + static_cast<std::int32_t>(head);
  const int rc = IpcWriteBuff(h, frame.data(), &total, flag);
  if (rc != IpcRcOk) *length = 0;
  return rc;
}

int IpcReadData(IpcChannel* h, void* buffer, std::int32_t* length, std::int32_t* reply) {
  if (!validRole(h) || !buffer || !length || !reply || *length < 0 || *length > kIpcDataSize)
    return IpcRcBadArgument;
  return readTransaction(h, buffer, kIpcDataSize, length, reply);
}

int IpcReadBuff(IpcChannel* h, void* buffer, std::int32_t* length, std::int32_t* reply) {
  if (!validRole(h) || !buffer || !length || !reply || *length < 0 || *length > kIpcBlockSize)
    return IpcRcBadArgument;
  if (unread(h) < *length) {
    const int pending = unread(h);
    std::memmove(h->readBuffer, h->readBuffer + h->readPosition, static_cast<std::size_t>(pending));
    h->readPosition = 0;
    h->readFill = pending;
    std::int32_t got = kIpcBlockSize;
    const int rc = readTransaction(h, h->readBuffer + h->readFill,
                                   static_cast<std::size_t>(kIpcStreamBufferSize - h->readFill),
                                   &got, reply);
    if (rc != IpcRcOk) {
      *length = 0;
      return rc;
    }
    h->readFill += got;
    *length = std::min(*length, unread(h));
  }
  std::memcpy(buffer, h->readBuffer + h->readPosition, static_cast<std::size_t>(*length));
  h->readPosition += *length;
  return IpcRcOk;
}

int IpcRead(IpcChannel* h, void* buffer, std::int32_t* length, std::int32_t* reply) {
  if (reply) *reply = 2;
  if (!validRole(h) || !buffer || !length || !reply || *length < 0) return IpcRcBadArgument;
  // A frame longer than the last reader's buffer goes on where it stopped.
  if (h->frameRest > 0) return readPiece(h, buffer, *length, length, reply);
  unsigned char head[4];
  int got = 0;
  int rc = readFully(h, head, 2, reply, &got);
  if (rc != IpcRcOk || got < 2) {
    *length = 0;
    return rc != IpcRcOk ? rc : got == 0 ? IpcRcOk : (h->lastRc = IpcRcBrokenFrame);
  }
  int n = head[0] << 8 | head[1];
  if (n == kIpcExtendedFrameMark) {
    rc = readFully(h, head, 4, reply, &got);
    if (rc != IpcRcOk || got < 4) {
      *length = 0;
      return rc != IpcRcOk ? rc : (h->lastRc = IpcRcBrokenFrame);
    }
    const std::uint32_t wide = std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 |
                               std::uint32_t(head[2]) << 8 | head[3];
    if (wide > static_cast<std::uint32_t>(kIpcMaxFrame)) {
      *length = 0;
      return h->lastRc = IpcRcBrokenFrame;
    }
    n = static_cast<int>(wide);
  }
  h->frameRest = n;
  return readPiece(h, buffer, *length, length, reply);
}

int IpcPeekSize(IpcChannel* h, std::uint16_t* size) {
  if (!validRole(h) || !size) return IpcRcBadArgument;
  *size = h->frameRest == 0 && unread(h) >= 2 ? static_cast<std::uint16_t>(h->readBuffer[h->readPosition] << 8 |
                                                      h->readBuffer[h->readPosition + 1])
                         : 0;
  return IpcRcOk;
}

int IpcServerBusy(const char* name, std::int32_t* busy) {
  if (!validName(name) || !busy) return IpcRcBadArgument;
  *busy = 0;
  char lockName[32];
  std::snprintf(lockName, sizeof lockName, "%s.sl", name);
  std::optional<plat::Mutex> lock;
  try {
    lock = plat::Mutex::open(lockName);
  } catch (const std::exception&) {
  }
  if (!lock) return IpcRcNoSuchChannel;
  try {
    if (lock->lock(plat::Timeout(100)) == plat::WaitResult::TimedOut)
      *busy = 1;
    else
      lock->unlock();
  } catch (const std::exception&) {
    *busy = 1;
  }
  return IpcRcOk;
}

int IpcServe(IpcChannel* h, IpcHandler handler) {
  if (!validRole(h) || h->role != IpcRoleServer) return IpcRcBadArgument;
  using O = IpcChannel;
  for (;;) {
    try {
      if (h->serverRequest->wait(plat::kWaitForever) != plat::WaitResult::Signaled)
        return fail(h, IpcRcEventWait, "%s error for %s", "Event wait",
                    objectName(h, O::ServerRequest));
    } catch (const std::exception&) {
      return fail(h, IpcRcEventWait, "%s error for %s", "Event wait",
                  objectName(h, O::ServerRequest));
    }
    // Not ready until the answer is handed over (a client that comes after
    // one that ended under this request waits for that), then the request
    // is taken up.
    try {
      h->serverReady->reset();
    } catch (const std::exception&) {
      return fail(h, IpcRcEventReset, "%s error for %s", "Event reset",
                  objectName(h, O::ServerReady));
    }
    try {
      h->serverRequest->reset();
    } catch (const std::exception&) {
      return fail(h, IpcRcEventReset, "%s error for %s", "Event reset",
                  objectName(h, O::ServerRequest));
    }
    readHeader(h);
    IpcHeader& hd = h->header;
    std::int32_t size = 0, state = hd.requestType;
    // A count from the block that does not fit the data area is the mark
    // of a broken or hostile client: refused before any handler sees it.
    auto refuseBadCount = [&](std::int32_t count) {
      if (count >= 0 && count <= kIpcDataSize) return false;
      hd.replyType = IpcReplyError, hd.reason = kIpcReasonBadLength;
      hd.bytesToServer = 0, hd.bytesBack = 0;
      return true;
    };
    auto answered = [&](std::int32_t initialSize) {
      size = initialSize;
      state = hd.requestType;
      if (!handler || !handler(h, dataArea(h), &size, &state)) return false;
      size = std::clamp<std::int32_t>(size, 0, kIpcDataSize);
      return true;
    };
    // A data request: the reply is `normal` unless the handler ends with an
    // error, a shutdown or, where `moreAllowed`, more data to come.
    auto settled = [&](std::int32_t initialSize, std::int32_t normal, bool moreAllowed) {
      hd.replyType = normal, hd.reason = 0;
      if (!answered(initialSize)) return false;
      const bool passed = state == IpcReplyError || state == IpcReplyShutdown ||
                          (moreAllowed && state == IpcReplyMore);
      hd.replyType = passed ? state : normal;
      return true;
    };
    switch (hd.requestType) {
      case IpcReqRequest:
        if (refuseBadCount(hd.bytesToServer)) break;
        hd.bytesBack = 0;
        if (settled(hd.bytesToServer, IpcReplyNone, false)) hd.bytesBack = size;
        break;
      case IpcReqPing:
        hd = IpcHeader{IpcReqPing, IpcReplyPing, 0, 0, 0};
        break;
      case IpcReqShutdown:
        hd.replyType = IpcReplyShutdown, hd.reason = 0, hd.bytesToServer = 0, hd.bytesBack = 0;
        if (answered(0) && state == IpcReplyError) hd.replyType = IpcReplyError;
        break;
      case IpcReqWrite:
      case IpcReqWriteDone:
        if (refuseBadCount(hd.bytesToServer)) break;
        hd.bytesBack = 0;
        if (settled(hd.bytesToServer, IpcReplyDone, false)) hd.bytesToServer = size;
        break;
      case IpcReqRead:
        if (refuseBadCount(hd.bytesBack)) break;
        if (settled(hd.bytesBack, IpcReplyDone, true)) hd.bytesBack = size;
        break;
      default:
        hd.replyType = IpcReplyError, hd.reason = kIpcReasonUnknownRequest;
        hd.bytesToServer = 0, hd.bytesBack = 0;
        break;
    }
    const bool ends = hd.replyType == IpcReplyShutdown;
    writeHeader(h);
    // The free mutex first, then the reply: the client, woken by it, finds
    // the server's mutex of the next turn already taken.
    const int rc = sequence([&] { return take(h, syncMutex(h, 2)); }, [&] { return give(h, syncMutex(h, 1)); });
    if (rc != IpcRcOk) return rc;
    h->turn = (h->turn + 1) % 3;
    if (const int ready = signal(h, O::ServerReady); ready != IpcRcOk) return ready;
    if (ends) return h->lastRc = IpcRcOk;
  }
}

}  // extern "C"
