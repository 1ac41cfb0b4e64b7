// The daemon's work: one host job per connected server, the replies still
// due for transfer spaces, and the uploads on their way. Each operation
// serves one window event; the sending thread's id names its blocks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/win/sync.h"

namespace hostsim {
class HostJob;
}

namespace hostdaemon {

class Daemon {
public:
  Daemon();
  ~Daemon();

  // 5009: signs the user of the server named in the thread's block on at
  // the host and fills the record's host CCSID, or sets its status.
  void connect(uint32_t thread);
  // 5010: the request block of the thread goes to the host program; the
  // reply lands in the transfer space or the user space.
  void request(uint32_t thread);
  // 5015: one upload block of the thread.
  void upload(uint32_t thread);
  // 15015: ends the connection of the server named in the thread's block.
  void disconnect(uint32_t thread);
  // 15016: the job's current library into "/SHAREMEM/" + server.
  void currentLibrary(uint32_t thread);

  // The current-library cache of a connected server's remote location,
  // "/SHAREMEM/" + location: the server name, then from byte 11 the job's
  // current library as it stood at the connection. Kept while the job lives.
  static constexpr std::size_t kCacheLibraryAt = 11;
  static constexpr std::size_t kCacheSize = kCacheLibraryAt + 11;

private:
  struct Job {
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job();
    std::unique_ptr<hostsim::HostJob> host;
    std::string user;
    void* libraryCache = nullptr;  // named memory of the current-library cache
  };
  struct Upload {
    std::string bytes;       // the blocks as they came
    std::size_t parsed = 0;  // whole records checked so far
  };
  // The server's job, connecting it first when needed; null when the
  // sign-on failed (the record's status tells why).
  Job* jobFor(const std::string& server);
  void fillTransferSpace(const std::string& server, uint32_t number, const std::string& program,
                         bool editWord, std::string& due);

  // The server's reply event, kept while the daemon runs.
  plat::Event& replyEvent(const std::string& server);

  std::map<std::string, Job> jobs_;
  std::map<std::string, plat::Event> events_;
  // Transfer-space replies not yet delivered: server, thread, program.
  std::map<std::tuple<std::string, uint32_t, std::string>, std::string> due_;
  std::map<uint32_t, Upload> uploads_;
  std::map<uint32_t, std::string> uploaded_;
};

}  // namespace hostdaemon
