// The daemon link: a request for a server of the daemon path goes into a
// request block in named memory and is announced to the daemon's window; the
// answer is read record by record from a transfer space that the daemon
// fills, or from 28,672-byte blocks of the host's reply space.
#include "comm/hostquery/daemon/daemonlink.h"

#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/linkpipe/ipcglobal.h"

#include "comm/hostquery/hostapi.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/handles.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"
#include "platform/win/sync.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace daemonlink {

namespace {

constexpr auto kDownloadPause = std::chrono::milliseconds(15);
// Without a setting, a reply may take this long before the link gives up.
constexpr auto kDefaultReplyLimit = std::chrono::seconds(600);

// What spaceBuffer names: a heap block or a view of named memory.
struct LinkBuffer {
  std::vector<unsigned char> heap;
  void* named = nullptr;
  std::string name;  // of the named memory
  unsigned char* data() { return named ? static_cast<unsigned char*>(named) : heap.data(); }
};
plat::HandleTable<LinkBuffer>& buffers() {
  static plat::HandleTable<LinkBuffer> table;
  return table;
}
plat::HandleTable<std::string>& copies() {
  static plat::HandleTable<std::string> table;
  return table;
}

using Clock = std::chrono::steady_clock;

}  // namespace

uint32_t word(const unsigned char* p, std::size_t offset) {
  p += offset;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void setWord(unsigned char* p, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
uint16_t getBig16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
void putBig16(unsigned char* p, uint16_t value) {
  p[0] = static_cast<unsigned char>(value >> 8);
  p[1] = static_cast<unsigned char>(value);
}
uint32_t getBig32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void putBig32(unsigned char* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

std::string serverName(const QRECB* cb) {
  return std::string(cb->serverName, strnlen(cb->serverName, sizeof cb->serverName));
}
bool isEditWord(const QRECB* cb) { return std::memcmp(cb->program, kEditWordProgram, 10) == 0; }
bool isTransferSpaceKind(const QRECB* cb) { return cb->opcode == 1 || cb->opcode == 12; }
bool usesTransferSpace(const QRECB* cb) { return isTransferSpaceKind(cb) || isEditWord(cb); }

unsigned char* spaceBuffer(const QRECB* cb) {
  const auto buffer = buffers().resolve(cb->transferSpace);
  return buffer ? buffer->data() : nullptr;
}

bool attachHeapBlock(QRECB* cb) {
  try {
    auto buffer = std::make_shared<LinkBuffer>();
    buffer->heap.assign(kTransferBlockSize, 0);
    cb->transferSpace = buffers().add(std::move(buffer));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void attachNamedSpace(QRECB* cb, void* view, const std::string& name) {
  auto buffer = std::make_shared<LinkBuffer>();
  buffer->named = view;
  buffer->name = name;
  cb->transferSpace = buffers().add(std::move(buffer));
}

void releaseSpaceBuffer(QRECB* cb) {
  if (const auto buffer = buffers().release(cb->transferSpace))
    if (buffer->named) NylFreeNamedSharedMem(buffer->named);
  cb->transferSpace = 0;
}

std::string* requestCopy(const QRECB* cb) { return copies().resolve(cb->requestCopy).get(); }
void setRequestCopy(QRECB* cb, std::string data) {
  cb->requestCopy = copies().add(std::make_shared<std::string>(std::move(data)));
}
void releaseRequestCopy(QRECB* cb) {
  copies().release(cb->requestCopy);
  cb->requestCopy = 0;
}

uint32_t threadNumber() { return plat::currentThreadId(); }

bool replyGivenUp(std::chrono::steady_clock::time_point deadline, const char* who) {
  if (!daemonAlive()) {
    hq::logError(std::string(who) + ":the communication daemon ended before it replied");
    return true;
  }
  if (std::chrono::steady_clock::now() >= deadline) {
    hq::logError(std::string(who) + ":no reply of the communication daemon in time");
    return true;
  }
  return false;
}

int16_t continueTransferSpace(QRECB* cb) {
  // The space stays attached: the continuation's reply comes into the same
  // named memory, which is not made anew for every block.
  if (unsigned char* space = spaceBuffer(cb)) std::memset(space, 0, kTransferBlockSize);
  cb->transferCount = 0;
  const std::string* copy = requestCopy(cb);
  if (!copy || copy->size() < 8) return QRERC_PROG_ERR;
  // The continuation asks for the rest: the option word's lock bits (14 and
  // 15) are cleared, as the first request took the lock already.
  std::string again = *copy;
  unsigned char* options = reinterpret_cast<unsigned char*>(again.data()) + 4;
  putBig32(options, getBig32(options) & ~0xC000u);
  *requestCopy(cb) = again;
  return VSendRequest(cb, again.data(), cb->requestLength, kFollowingRequest);
}

bool daemonAlive() {
  try {
    return plat::SharedMemory::open(kNylDaemonMemory).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

std::chrono::milliseconds replyLimit() {
  if (const char* text = std::getenv("OSTRIN_DAEMON_WAIT")) {
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && seconds > 0) return std::chrono::seconds(seconds);
  }
  return kDefaultReplyLimit;
}

std::optional<uint32_t> daemonWindow(const std::string& server, bool start) {
  void* presence = NylGetNamedSharedMem(kNylDaemonMemory);
  if (!presence && start) {
    NylInit(server.c_str(), 0);
    presence = NylGetNamedSharedMem(kNylDaemonMemory);
  }
  if (!presence) return std::nullopt;
  const char* text = static_cast<const char*>(presence);
  const std::string words(text, strnlen(text, 64));
  NylFreeNamedSharedMem(presence);
  std::istringstream in(words);
  unsigned long handle = 0;
  if (!(in >> handle) || handle == 0 || handle > 0xFFFFFFFFul) return std::nullopt;
  return static_cast<uint32_t>(handle);
}

bool sendDaemonEvent(uint32_t window, unsigned long event, const char* who) {
  try {
    IWindowHandle(window).sendEvent(event, IEventParameter1(static_cast<unsigned long>(threadNumber())),
                                    IEventParameter2(0ul));
    return true;
  } catch (const std::exception& e) {
    hq::logError(std::string(who) + ":the communication daemon did not take event " +
                 std::to_string(event) + ": " + e.what());
    return false;
  }
}

std::optional<bool> notifyDaemon(uint32_t window, unsigned long event, const std::string& server,
                                 const char* who, const char* eventWho) {
  const std::string blockName = kSharedPrefix + std::to_string(threadNumber());
  if (void* existing = NylGetNamedSharedMem(blockName.c_str())) {
    NylFreeNamedSharedMem(existing);
    hq::logError(std::string(who) + ":Error allocating memory for alias " + server);
    return std::nullopt;
  }
  char* block = static_cast<char*>(NylAllocNamedSharedMem(blockName.c_str(), 9));
  if (!block) return std::nullopt;
  std::strncpy(block, server.c_str(), 8);
  block[8] = '\0';
  const bool taken = sendDaemonEvent(window, event, eventWho);
  NylFreeNamedSharedMem(block);
  return taken;
}

}  // namespace daemonlink

using namespace daemonlink;

namespace {

bool isEndRecord(const unsigned char* data, uint16_t length) {
  return length == 2 && data[0] == 0xFF && data[1] == 0xFF;
}

// One record of an upload goes into the upload block, which is handed on
// whenever it is full; records straddle blocks.
int16_t uploadStep(QRECB* cb, const unsigned char* data, uint16_t length) {
  if (cb->transferCount == 1) {
    if (!spaceBuffer(cb)) {
      if (!attachHeapBlock(cb)) {
        hq::logError("VSendRequest:Error allocating space for upload buffer");
        return QRERC_MEMORY_STORAGE;
      }
      cb->transferRecords = 0;
    } else {
      std::memset(spaceBuffer(cb), 0, kTransferBlockSize);
    }
  }
  const bool end = isEndRecord(data, length);
  std::vector<unsigned char> record(std::size_t(length) + 2);
  putBig16(record.data(), length);
  if (length) std::memcpy(record.data() + 2, data, length);
  if (end) record.insert(record.end(), record.begin(), record.end());  // the end record twice

  const auto abandon = [cb] {
    releaseSpaceBuffer(cb);
    cb->transferCount = 0;
    cb->transferRecords = 0;
  };
  std::size_t done = 0;
  // A record longer than the room left fills the block, which goes on, and
  // continues in the next (a record may span more than two blocks).
  while (record.size() - done >= kTransferBlockSize + 1 - cb->transferCount) {
    const std::size_t room = kTransferBlockSize + 1 - cb->transferCount;
    unsigned char* block = spaceBuffer(cb);
    std::memcpy(block + cb->transferCount - 1, record.data() + done, room);
    done += room;
    const int16_t rc = sendPutBuffer(cb);
    cb->transferRecords += 1;
    cb->transferCount = 1;
    if (unsigned char* again = spaceBuffer(cb)) std::memset(again, 0, kTransferBlockSize);
    if (rc != 0 || !spaceBuffer(cb)) {
      abandon();
      return QRERC_PROG_ERR;
    }
  }
  unsigned char* block = spaceBuffer(cb);
  const std::size_t rest = record.size() - done;
  std::memcpy(block + cb->transferCount - 1, record.data() + done, rest);
  cb->transferCount += static_cast<uint32_t>(rest);
  if (!end) return 0;
  // The last block: zeros behind the end record, then it goes on too.
  std::memset(block + cb->transferCount - 1, 0, kTransferBlockSize - (cb->transferCount - 1));
  const int16_t rc = sendPutBuffer(cb);
  abandon();
  return rc != 0 ? QRERC_PROG_ERR : 0;
}

int16_t directSend(QRECB* cb, const unsigned char* data, uint16_t length, const char* indicator) {
  const std::string server = serverName(cb);
  const std::optional<uint32_t> window = daemonWindow(server, true);
  if (!window) return QRERC_PROG_ERR;
  const uint32_t number = threadNumber();
  const std::string blockName = kSharedPrefix + std::to_string(number);

  // The space of this thread and program is kept when it is attached
  // already (a continuation); any other buffer goes.
  const std::string spaceName = usesTransferSpace(cb) ? kSharedPrefix + server + std::to_string(number) +
                                                            std::string(cb->program, sizeof cb->program)
                                                      : std::string();
  const auto attached = buffers().resolve(cb->transferSpace);
  const bool keepSpace = attached && attached->named && !spaceName.empty() && attached->name == spaceName;
  if (!keepSpace) releaseSpaceBuffer(cb);
  // A new request's reply is read from its start: the block number and the
  // reply space's size of an earlier reply would misplace the reads.
  cb->transferRecords = 0;
  cb->downloadState = 0;
  if (void* existing = NylGetNamedSharedMem(blockName.c_str())) {
    NylFreeNamedSharedMem(existing);
    hq::logError("VSendRequest:Error shared memory already in use" + std::to_string(number));
    return QRERC_PROG_ERR;
  }
  auto* request = static_cast<unsigned char*>(
      NylAllocNamedSharedMem(blockName.c_str(), uint32_t(length) + kRequestBlockOverhead));
  if (!request) {
    hq::logError("VSendRequest:Error allocating request block " + std::to_string(number));
    return QRERC_PROG_ERR;
  }
  if (keepSpace) {
    // Nothing of the earlier reply may pass for the new one.
    std::memset(attached->named, 0, kTransferBlockSize);
  } else if (usesTransferSpace(cb)) {
    // The space is named after server, thread and host program; the daemon
    // finds it by the same parts.
    void* space = NylGetNamedSharedMem(spaceName.c_str());
    if (!space) space = NylAllocNamedSharedMem(spaceName.c_str(), kTransferBlockSize);
    if (!space) {
      NylFreeNamedSharedMem(request);
      hq::logError("VSendRequest:Error allocating transfer space " + spaceName);
      return QRERC_PROG_ERR;
    }
    attachNamedSpace(cb, space, spaceName);
  }
  if (usesTransferSpace(cb)) {
    cb->blockNumber = number;
    if (!requestCopy(cb)) setRequestCopy(cb, std::string(reinterpret_cast<const char*>(data), length));
    cb->requestLength = length;
    cb->transferCount = 0;
  }
  std::memcpy(request, cb, kControlBlockSize);
  request[kControlBlockSize] = static_cast<unsigned char>(length);
  request[kControlBlockSize + 1] = static_cast<unsigned char>(length >> 8);
  if (length) std::memcpy(request + kControlBlockSize + 2, data, length);
  std::memcpy(request + kControlBlockSize + 2 + length, indicator, 10);

  const bool taken = sendDaemonEvent(*window, kEventRequest, "VSendRequest");
  NylFreeNamedSharedMem(request);
  if (!taken) return QRERC_PROG_ERR;
  const ActiveServerRecord* record = hq::activeServer(server.c_str());
  const uint32_t status = record ? xcbWord(record->xcb, xcb::kStatus) : 0;
  return static_cast<int16_t>(status);
}

// Fills `out` (null: skips) with `count` bytes of a downloaded reply from
// the current position on, fetching the following blocks as they are
// needed.
int16_t takeDownloaded(QRECB* cb, unsigned char* out, std::size_t count) {
  while (count > 0) {
    std::size_t offset = cb->transferCount - std::size_t(cb->transferRecords) * kTransferBlockSize;
    if (offset >= kTransferBlockSize) {
      cb->transferRecords += 1;
      if (const int16_t rc = downloadBlock(cb)) return rc;
      offset = cb->transferCount - std::size_t(cb->transferRecords) * kTransferBlockSize;
    }
    const std::size_t n = std::min(count, kTransferBlockSize - offset);
    if (out) {
      std::memcpy(out, spaceBuffer(cb) + offset, n);
      out += n;
    }
    cb->transferCount += static_cast<uint32_t>(n);
    count -= n;
  }
  return 0;
}

// Moves the position back (a length word read too early), refetching the
// block it lands in.
int16_t stepBack(QRECB* cb, std::size_t count) {
  cb->transferCount -= static_cast<uint32_t>(count);
  if (cb->transferCount < std::size_t(cb->transferRecords) * kTransferBlockSize) {
    cb->transferRecords -= 1;
  }
  return downloadBlock(cb);
}

int16_t readDownloaded(unsigned char* buffer, uint32_t* length, QRECB* cb, bool& retry) {
  const uint32_t capacity = *length;
  if (!spaceBuffer(cb)) {
    // The block is fetched now: read from it at once.
    if (const int16_t rc = downloadBlock(cb)) return rc;
    retry = true;
    return 0;
  }
  unsigned char word[2];
  if (const int16_t rc = takeDownloaded(cb, word, 2)) return rc;
  const uint16_t recordLength = getBig16(word);
  if (recordLength == 0) {
    // The host has not written more yet.
    std::this_thread::sleep_for(kDownloadPause);
    if (const int16_t rc = stepBack(cb, 2)) return rc;
    *length = capacity;
    retry = true;
    return 0;
  }
  uint32_t deliver = recordLength;
  if (recordLength > capacity) {
    hq::logError("NylSpaceRead:data length adjusted...");
    deliver = capacity;
  }
  const uint32_t startPos = cb->transferCount;
  if (const int16_t rc = takeDownloaded(cb, buffer, deliver)) return rc;
  if (const int16_t rc = takeDownloaded(cb, nullptr, recordLength - deliver)) return rc;
  *length = deliver;
  if (recordLength == 2 && !isEndRecord(buffer, 2)) {
    // Two bytes that may have been read while the host wrote them: read
    // them again from a fresh copy of their block.
    const std::size_t offset = startPos - std::size_t(cb->transferRecords) * kTransferBlockSize;
    if (offset + 2 <= kTransferBlockSize) {
      if (const int16_t rc = downloadBlock(cb)) return rc;
      std::memcpy(buffer, spaceBuffer(cb) + offset, 2);
    }
  }
  if (recordLength == 2 && isEndRecord(buffer, 2)) {
    // The end of the reply: the end record and a zero length word behind it.
    unsigned char next[2];
    if (const int16_t rc = takeDownloaded(cb, next, 2)) return rc;
    if (getBig16(next) == 0) {
      releaseSpaceBuffer(cb);
      cb->transferCount = 0;
      cb->transferRecords = 0;
      *length = 0;
      return 0;
    }
    if (const int16_t rc = stepBack(cb, 2)) return rc;
  }
  return 0;
}

}  // namespace

extern "C" int16_t VSendRequest(QRECB* cb, const void* data, uint16_t length, const char* indicator) {
  if (!cb) return QRERC_PROG_ERR;
  const std::string server = serverName(cb);
  const ActiveServerRecord* record = hq::activeServer(server.c_str());
  if (!record || xcbWord(record->xcb, xcb::kPathFlag) == 0) {
    hq::logError("VSendRequest:server was not a Plenvo server.  Server is " + server);
    return QRERC_PROG_ERR;
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes && length) return QRERC_PROG_ERR;
  if (cb->transferCount != 0) return uploadStep(cb, bytes, length);
  return directSend(cb, bytes, length, indicator ? indicator : kFirstRequest);
}

extern "C" int16_t NylSpaceRead(void* buffer, uint32_t* length, QRECB* cb) {
  if (!cb || !length || (!buffer && *length)) return QRERC_PROG_ERR;
  auto* out = static_cast<unsigned char*>(buffer);
  const std::string server = serverName(cb);
  const uint32_t capacity = *length;
  const auto deadline = Clock::now() + replyLimit();
  // The daemon sets the server's reply event when a reply is in place. A
  // reply already there is read at once; only a look that finds nothing
  // waits, in short slices, as a reply can be missed between the look and
  // the wait.
  auto awaitReply = [&] {
    if (std::optional<plat::Event> ready = plat::Event::open(server + kReplyEventSuffix))
      ready->wait(kNamedReplyPause);
    else
      std::this_thread::sleep_for(kNamedReplyPause);
  };
  // A downloaded reply is fetched from the host only once the daemon has
  // signalled it: until then the reader sleeps on the event (in slices, so
  // that a vanished daemon or the reply limit still end the wait). Without
  // the event there is nothing to wait for.
  auto awaitSignal = [&]() -> bool {
    std::optional<plat::Event> ready = plat::Event::open(server + kReplyEventSuffix);
    if (!ready) return true;
    while (ready->wait(kNamedReplyPause) != plat::WaitResult::Signaled)
      if (replyGivenUp(deadline, "NylSpaceRead")) return false;
    return true;
  };
  for (;;) {
    if (isEditWord(cb)) {
      const unsigned char* space = spaceBuffer(cb);
      const uint16_t recordLength = space ? getBig16(space) : 0;
      if (recordLength == 0) {
        if (replyGivenUp(deadline, "NylSpaceRead")) return QRERC_PROG_ERR;
        awaitReply();
        continue;
      }
      const uint32_t n = std::min<uint32_t>({recordLength, capacity, kTransferBlockSize - 2});
      std::memcpy(out, space + 2, n);
      *length = n;
      return 0;
    }

    if (isTransferSpaceKind(cb)) {
      unsigned char* space = spaceBuffer(cb);
      if (!space) return QRERC_PROG_ERR;
      uint16_t recordLength = 0;
      if (cb->transferCount + 2 <= kTransferBlockSize) recordLength = getBig16(space + cb->transferCount);
      if (recordLength == 0 && cb->transferCount == 0) {
        if (replyGivenUp(deadline, "NylSpaceRead")) return QRERC_PROG_ERR;
        awaitReply();
        continue;
      }
      if (recordLength != 0) {
        // A length that runs past the space is a broken reply, never read.
        if (cb->transferCount + 2 + std::size_t(recordLength) > kTransferBlockSize) {
          hq::logError("NylSpaceRead:record length " + std::to_string(recordLength) +
                       " runs past the transfer space");
          return QRERC_PROG_ERR;
        }
        const uint32_t n = std::min<uint32_t>(recordLength, capacity);
        std::memcpy(out, space + cb->transferCount + 2, n);
        *length = n;
        cb->transferCount += 2u + recordLength;
        return 0;
      }
      if (const int16_t rc = continueTransferSpace(cb)) return rc;
      continue;
    }

    if (!awaitSignal()) return QRERC_PROG_ERR;
    bool retry = false;
    *length = capacity;
    const int16_t rc = readDownloaded(out, length, cb, retry);
    if (rc != 0) return rc;
    if (!retry) return 0;
    if (replyGivenUp(deadline, "NylSpaceRead")) return QRERC_PROG_ERR;
  }
}

extern "C" int16_t NylReadReplyRc(void* buffer, uint16_t size, QRECB* cb) {
  uint32_t length = size;
  if (NylSpaceRead(buffer, &length, cb) != 0) return QRERC_PROG_ERR;
  return replyCode(static_cast<const unsigned char*>(buffer), static_cast<int>(length));
}

extern "C" int16_t NylSpacePeek(uint16_t* size, QRECB* cb) {
  if (!size || !cb) return QRERC_PROG_ERR;
  return peekRecordLength(size, cb);
}

extern "C" void NylReleaseLinkBuffers(QRECB* cb) {
  if (!cb) return;
  if (usesTransferSpace(cb)) cb->blockNumber = 0;
  releaseSpaceBuffer(cb);
  releaseRequestCopy(cb);
  cb->transferCount = 0;
  cb->downloadState = 0;
  cb->transferRecords = 0;
}

extern "C" int IsNylServer(const char* server) {
  NylInit(server, 0);
  const ActiveServerRecord* record = hq::activeServer(server);
  return record ? static_cast<int>(xcbWord(record->xcb, xcb::kPathFlag)) : 0;
}

IString WhichServer(const IString& name) {
  std::string server = static_cast<const std::string&>(name);
  if (const std::size_t slash = server.find('/'); slash != std::string::npos) server.resize(slash);
  const std::string kinds[] = {"*TCP", "*SNA"};
  for (const std::string& kind : kinds) {
    std::vector<unsigned char> list(2000, 0);
    setWord(list.data(), 0, 2000);
    RmtList("*ALL", nullptr, "*SERVER   ", kind.c_str(), nullptr, list.data(), nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::istringstream names(std::string(reinterpret_cast<const char*>(list.data()) + 32,
                                         strnlen(reinterpret_cast<const char*>(list.data()) + 32, 2000 - 32)));
    std::string word;
    while (names >> word)
      if (word == server) return IString(kind.c_str());
  }
  return IString("*MERROW");
}
