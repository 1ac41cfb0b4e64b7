// channelbench [ROUNDS]: round trips per second of a small request over the
// channel, beside a plain pipe ping-pong between the same two processes.
// Not a test: it prints the two rates and their ratio.
#include "comm/linkpipe/linkpipe.h"
#include "platform/win/process.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Both transports carry messages of this one size, so their rates compare like with like. The pipe
// side has no framing: each end counts 16 bytes per message.
constexpr std::size_t kMessage = 16;
constexpr const char* kChannel = "BENCH";

// Data and size stay untouched, so a request of 16 bytes returns as the same 16 bytes.
int echo(IpcChannel*, unsigned char*, std::int32_t*, std::int32_t* state) {
  *state = IpcReplyNone;  // the request's bytes go back as they are
  return 1;
}

// A pipe read may deliver only part of a message, so this loops until size bytes are in. End of
// input or a read error gives false, even after a partial message.
bool readAll(int fd, char* buffer, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The other process: echoes pipe messages until "Q", then serves the channel.
int child() {
  int rc = 0;
  IpcChannel* h = IpcOpen(kChannel, IpcRoleServer, &rc);
  std::fputs(h ? "R" : "E", stdout);
  // Standard output is a pipe here and stdio would hold the byte back while the parent waits for
  // it. The echoes below use write(), which bypasses that buffer.
  std::fflush(stdout);
  if (!h) return 1;
  char message[kMessage];
  // The quit message must also be 16 bytes long, since readAll returns true only for a full one.
  while (readAll(STDIN_FILENO, message, kMessage) && message[0] != 'Q')
    if (::write(STDOUT_FILENO, message, kMessage) != static_cast<ssize_t>(kMessage)) return 1;
  rc = IpcServe(h, echo);
  IpcClose(h);
  return rc;
}

double perSecond(int rounds, std::chrono::steady_clock::duration spent) {
  return rounds / std::chrono::duration<double>(spent).count();
}

}  // namespace

int main(int argc, char** argv) {
  // The program starts itself with this word to become the other process, so it is checked before
  // the argument is read as a number.
  if (argc > 1 && std::strcmp(argv[1], "child") == 0) return child();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20000;
  // The channel's objects go to a folder of the run's own, removed at the end.
  struct RunDir {
    std::filesystem::path dir;
    // Runs on each return from main, after the later declared Process object is destroyed. An
    // empty dir means the caller chose the folder, which is then left alone.
    ~RunDir() {
      std::error_code ignored;
      if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
  } runDir;
  // Set before the child starts, so that it inherits the same folder and both sides find the same
  // channel.
  if (!std::getenv("OSTRIN_RUNTIME_DIR")) {
    runDir.dir = std::filesystem::temp_directory_path() / ("channelbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(runDir.dir);
    std::filesystem::permissions(runDir.dir, std::filesystem::perms::owner_all);
    ::setenv("OSTRIN_RUNTIME_DIR", runDir.dir.c_str(), 1);
  }
  plat::ProcessOptions options;
  options.redirectInput = true;
  options.redirectOutput = true;
  plat::Process other = plat::Process::start(argv[0], {"child"}, options);
  char ready = 0;
  // Waits until the channel exists, as a client cannot open one without its server. The byte must
  // also be consumed here, or it would count as the first byte of the first echo.
  if (other.output().read(&ready, 1) != 1 || ready != 'R') {
    std::fprintf(stderr, "channelbench: the other process could not create the channel\n");
    return 1;
  }

  const std::string message(kMessage, 'p');
  char back[kMessage];
  auto start = std::chrono::steady_clock::now();
  // One message is in flight at a time: the next is written only after all 16 bytes are back.
  for (int i = 0; i < rounds; ++i) {
    other.input().write(message);
    std::size_t got = 0;
    while (got < kMessage) got += other.output().read(back + got, kMessage - got);
  }
  const double pipeRate = perSecond(rounds, std::chrono::steady_clock::now() - start);
  // Moves the child from its pipe loop into IpcServe, which answers the requests below.
  other.input().write(std::string(kMessage, 'Q'));

  int rc = 0;
  IpcChannel* h = IpcOpen(kChannel, IpcRoleClient, &rc);
  if (!h) {
    std::fprintf(stderr, "channelbench: cannot open the channel (rc %d)\n", rc);
    return 1;
  }
  std::vector<char> buffer(kIpcDataSize);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    // The reply lands in the same buffer, and length is both input and output, so each round sets
    // them afresh.
    std::memcpy(buffer.data(), message.data(), kMessage);
    std::int32_t length = kMessage, reply = 0;
    if (IpcRequest(h, buffer.data(), &length, &reply) != 0) {
      std::fprintf(stderr, "channelbench: request %d failed\n", i);
      return 1;
    }
  }
  const double channelRate = perSecond(rounds, std::chrono::steady_clock::now() - start);
  // The child exits only after its IpcServe returns, so the Shutdown goes out before the wait.
  IpcShutdown(h);
  IpcClose(h);
  other.wait();

  std::printf("rounds:              %d of %zu bytes\n", rounds, kMessage);
  std::printf("pipe round trips:    %.0f per second\n", pipeRate);
  std::printf("channel round trips: %.0f per second\n", channelRate);
  // Above 1 the channel is faster: 50,000 against 25,000 round trips prints 2.00.
  std::printf("channel / pipe:      %.2f\n", channelRate / pipeRate);
  return 0;
}
