#include "standins/hostdaemon/daemonjobs.h"

#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/hostquery.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/link/signonclient.h"

#include "platform/win/sync.h"
#include "platform/win/trace.h"
#include "standins/host/hostapis.h"
#include "standins/host/hostprograms.h"
#include "standins/host/userspaces.h"

#include <strings.h>

#include <cstring>

namespace hostdaemon {
namespace {

using daemonlink::kControlBlockSize;
using daemonlink::kSharedPrefix;
using daemonlink::kTransferBlockSize;

constexpr uint32_t kHostCcsid = 37;
constexpr std::size_t kServerNameSize = sizeof(QRECB::serverName);
constexpr int16_t kSignonFailed = QRERC_CANCEL;
// The end of a reply in a user space: the end record, then a zero length.
const std::string kSpaceEnd("\x00\x02\xFF\xFF\x00\x00", 6);
// What a continuation gets when nothing is left: the end record alone.
const std::string kNothingLeft("\x00\x02\xFF\xFF", 4);

ActiveServerRecord* recordOf(const std::string& server) {
  for (ActiveServerRecord& r : actTab)
    if (r.inUse() && strncasecmp(r.name, server.c_str(), sizeof r.name) == 0) return &r;
  return nullptr;
}

void setStatus(const std::string& server, int16_t status) {
  if (ActiveServerRecord* r = recordOf(server))
    setXcbWord(r->xcb, xcb::kStatus, static_cast<uint16_t>(status));
}

// The text of the thread's notification block (a server name).
std::string threadBlockText(uint32_t thread, std::size_t size) {
  const std::string name = kSharedPrefix + std::to_string(thread);
  void* block = NylGetNamedSharedMem(name.c_str());
  if (!block) return std::string();
  const char* text = static_cast<const char*>(block);
  std::string value(text, strnlen(text, size));
  NylFreeNamedSharedMem(block);
  return value;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The job's current library as the host names it: 10 characters, padded
// with blanks; empty when the job has none.
std::string jobLibrary(const std::string& user) {
  const std::string library = hostsim::jobCurrentLibrary(hostsim::defaultHostRoot(), user).substr(0, 10);
  return library.empty() ? library : library + std::string(10 - library.size(), ' ');
}

// The server's record no longer names a connection (nor a status).
void markDisconnected(const std::string& server) {
  if (ActiveServerRecord* record = recordOf(server)) {
    setXcbWord(record->xcb, xcb::kHostCcsid, 0);
    setXcbWord(record->xcb, xcb::kStatus, 0);
  }
}

}  // namespace

Daemon::Job::~Job() { NylFreeNamedSharedMem(libraryCache); }

Daemon::Daemon() = default;
// A daemon that ends leaves no server marked as connected: the next
// request's daemon signs on again.
Daemon::~Daemon() {
  for (const auto& [server, job] : jobs_) markDisconnected(server);
}

Daemon::Job* Daemon::jobFor(const std::string& server) {
  ActiveServerRecord* record = recordOf(server);
  if (!record) return nullptr;
  auto found = jobs_.find(server);
  if (found != jobs_.end() && xcbWord(record->xcb, xcb::kHostCcsid) != 0) return &found->second;

  const std::string user = xcbText(record->xcb, xcb::kUserId);
  char password[xcb::kPasswordSize] = {};
  NylUnprotectPassword(record->name, record->xcb.bytes + xcb::kPassword, password, sizeof password);
  const std::string host = xcbText(record->xcb, xcb::kPartnerName);
  SignonClient signon(host, user, password);
  signon.verify();
  std::memset(password, 0, sizeof password);
  if (user.empty() || signon.primaryCode() != 0) {
    plat::trace("hostdaemon: the sign-on of " + user + " at " + host + " failed (" +
                std::to_string(signon.primaryCode()) + "/" + std::to_string(signon.secondaryCode()) + ")");
    setXcbWord(record->xcb, xcb::kStatus,
               signon.primaryCode() == SignonClient::kTransportFailure ? uint16_t(QRERC_COMM_ERR)
                                                                         : uint16_t(kSignonFailed));
    jobs_.erase(server);
    return nullptr;
  }
  jobs_.erase(server);
  Job& job = jobs_[server];
  job.user = user;
  job.host = std::make_unique<hostsim::HostJob>(hostsim::defaultHostRoot(), user, kHostCcsid);
  // The location's current-library cache, for the tools that ask without
  // going to the host. A location already cached (another server of the same
  // host) keeps its block.
  const std::string cacheName = kSharedPrefix + host;
  if (void* existing = NylGetNamedSharedMem(cacheName.c_str())) {
    NylFreeNamedSharedMem(existing);
  } else if (auto* cache = static_cast<char*>(NylAllocNamedSharedMem(cacheName.c_str(), kCacheSize))) {
    std::memset(cache, 0, kCacheSize);
    std::strncpy(cache, server.c_str(), kServerNameSize - 1);
    std::strncpy(cache + kCacheLibraryAt, jobLibrary(user).c_str(), 10);
    job.libraryCache = cache;
  }
  setXcbWord(record->xcb, xcb::kHostCcsid, kHostCcsid);
  setXcbWord(record->xcb, xcb::kStatus, 0);
  return &job;
}

plat::Event& Daemon::replyEvent(const std::string& server) {
  auto found = events_.find(server);
  if (found == events_.end())
    found = events_.emplace(server, plat::Event::create(server + daemonlink::kReplyEventSuffix, true)).first;
  return found->second;
}

void Daemon::connect(uint32_t thread) {
  const std::string server = threadBlockText(thread, kServerNameSize);
  if (!server.empty()) jobFor(server);
}

void Daemon::disconnect(uint32_t thread) {
  const std::string server = threadBlockText(thread, kServerNameSize);
  jobs_.erase(server);
  markDisconnected(server);
}

void Daemon::currentLibrary(uint32_t thread) {
  const std::string server = threadBlockText(thread, kServerNameSize);
  const auto job = jobs_.find(server);
  const std::string library = job == jobs_.end() ? std::string() : jobLibrary(job->second.user);
  const std::string name = kSharedPrefix + server;
  if (void* answer = NylGetNamedSharedMem(name.c_str())) {
    std::strncpy(static_cast<char*>(answer), library.c_str(), 10);
    static_cast<char*>(answer)[10] = '\0';
    NylFreeNamedSharedMem(answer);
  }
}

void Daemon::upload(uint32_t thread) {
  const std::string name = kSharedPrefix + std::to_string(thread);
  auto* area = static_cast<unsigned char*>(NylGetNamedSharedMem(name.c_str()));
  if (!area) return;
  Upload& upload = uploads_[thread];
  upload.bytes.append(reinterpret_cast<const char*>(area) + kControlBlockSize, kTransferBlockSize);
  NylFreeNamedSharedMem(area);
  // Records follow one another across blocks; the doubled end record ends
  // the upload, and what stands before it is handed to the next request.
  const std::string& bytes = upload.bytes;
  while (upload.parsed + 2 <= bytes.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + upload.parsed;
    const std::size_t length = daemonlink::getBig16(p);
    if (upload.parsed + 2 + length > bytes.size()) break;
    if (length == 2 && p[2] == 0xFF && p[3] == 0xFF) {
      uploaded_[thread] = bytes.substr(0, upload.parsed);
      uploads_.erase(thread);
      return;
    }
    if (length == 0) break;  // not a record: the client sent a broken block
    upload.parsed += 2 + length;
  }
}

void Daemon::fillTransferSpace(const std::string& server, uint32_t number, const std::string& program,
                               bool editWord, std::string& due) {
  const std::string name = kSharedPrefix + server + std::to_string(number) + program;
  auto* space = static_cast<unsigned char*>(NylGetNamedSharedMem(name.c_str()));
  if (!space) {
    plat::trace("hostdaemon: no transfer space " + name);
    return;
  }
  std::memset(space, 0, kTransferBlockSize);
  std::size_t at = 0;
  // Whole records only; a zero length behind the last one ends the space.
  while (due.size() >= 2) {
    const std::size_t length = daemonlink::getBig16(reinterpret_cast<const unsigned char*>(due.data()));
    const std::size_t size = std::min(due.size(), 2 + length);
    if (at + size > kTransferBlockSize) {
      if (at == 0) due.erase(0, size);  // a record no space can hold is dropped
      break;
    }
    std::memcpy(space + at, due.data(), size);
    at += size;
    due.erase(0, size);
    if (editWord) break;
  }
  if (at == 0) std::memcpy(space, kNothingLeft.data(), kNothingLeft.size());
  NylFreeNamedSharedMem(space);
}

void Daemon::request(uint32_t thread) {
  const std::string name = kSharedPrefix + std::to_string(thread);
  auto* block = static_cast<unsigned char*>(NylGetNamedSharedMem(name.c_str()));
  if (!block) return;
  QRECB cb;
  std::memcpy(&cb, block, kControlBlockSize);
  const std::size_t length = block[kControlBlockSize] | block[kControlBlockSize + 1] << 8;
  const std::string data(reinterpret_cast<const char*>(block) + kControlBlockSize + 2, length);
  const std::string indicator(reinterpret_cast<const char*>(block) + kControlBlockSize + 2 + length, 10);
  NylFreeNamedSharedMem(block);

  const std::string server = daemonlink::serverName(&cb);
  Job* job = jobFor(server);
  if (!job) return;
  const std::string program(cb.program, sizeof cb.program);
  const bool first = indicator == daemonlink::kFirstRequest;
  plat::Event& ready = replyEvent(server);
  ready.reset();
  try {
    if (daemonlink::usesTransferSpace(&cb)) {
      // The space is named by the number the control block carries.
      const uint32_t number = cb.blockNumber;
      const auto key = std::make_tuple(server, number, program);
      auto due = due_.find(key);
      if (first || due == due_.end()) {
        std::string reply = job->host->call(trimmed(program), data, first, uploaded_[thread]);
        uploaded_.erase(thread);
        due = due_.insert_or_assign(key, std::move(reply)).first;
      }
      fillTransferSpace(server, number, program, daemonlink::isEditWord(&cb), due->second);
    } else {
      std::string reply = job->host->call(trimmed(program), data, first, uploaded_[thread]);
      uploaded_.erase(thread);
      hostsim::writeUserSpace(job->user, trimmed(program), reply + kSpaceEnd);
    }
    setStatus(server, 0);
  } catch (const std::exception& e) {
    plat::trace("hostdaemon: " + trimmed(program) + " failed: " + e.what());
    setStatus(server, QRERC_PROG_ERR);
  }
  ready.set();
}

}  // namespace hostdaemon
