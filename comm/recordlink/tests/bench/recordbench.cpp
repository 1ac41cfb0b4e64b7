// recordbench: records per second read sequentially through a blocked open
// of the record-level API from the stand-in host's DDM server on the loopback
// address, beside a raw socket transfer of the same bytes, for 100-byte and
// 1,000-byte records. Prints both rates and their ratio.
//
//   recordbench [RECORDS] [RUNS]     (defaults 20000 and 3)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "comm/recordlink/api/recordfile.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/recordlink.h"
#include "standins/host/commandserver.h"
#include "standins/host/ddmserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/programoptions.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kServer = "127.0.0.1";
// The block the host sends in one reply: its records per block are the
// host's to choose; a block longer than one object travels as a continued
// envelope.
constexpr std::size_t kBlockBytes = 240000;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "recordbench: %s\n", what.c_str());
  std::exit(1);
}

// The blocked sequential read of the whole file: the records read and the time.
double readFile(const std::string& file, std::size_t expected) {
  std::vector<unsigned char> cb(120, 0);
  const std::string name = (file + "          ").substr(0, 10);
  const std::string library = "BENCHLIB  ";
  for (std::size_t i = 0; i < 10; ++i) {
    // Host text of upper-case letters and digits in CCSID 37.
    auto host = [](char c) -> unsigned char {
      if (c >= 'A' && c <= 'I') return static_cast<unsigned char>(0xC1 + (c - 'A'));
      if (c >= 'J' && c <= 'R') return static_cast<unsigned char>(0xD1 + (c - 'J'));
      if (c >= 'S' && c <= 'Z') return static_cast<unsigned char>(0xE2 + (c - 'S'));
      if (c >= '0' && c <= '9') return static_cast<unsigned char>(0xF0 + (c - '0'));
      return 0x40;
    };
    cb[32 + i] = host(name[i]);
    cb[42 + i] = host(library[i]);
  }
  cb[ufcb::kDirection] = 0x20;
  cb[ufcb::kBlocking] = 0x20;
  const auto start = Clock::now();
  if (const int rc = HVNR_Open(cb.data(), static_cast<U2>(cb.size()), kServer); rc != 0)
    fail("open answered " + std::to_string(rc));
  std::size_t records = 0;
  for (;;) {
    if (const int rc = HVNR_Get(cb.data(), nullptr, nullptr, 0); rc != 0) fail("get answered " + std::to_string(rc));
    U2 inBlock;
    std::memcpy(&inBlock, static_cast<unsigned char*>(fieldPointer(loadField(cb.data() + ufcb::kInputSide))) + 4, 2);
    if (inBlock == 0) break;
    records += inBlock;
  }
  HVNR_Close(cb.data());
  const double took = seconds(start);
  if (records != expected) fail("read " + std::to_string(records) + " records of " + std::to_string(expected));
  return took;
}

// The same bytes in writes of one block each over a loopback TCP connection.
double rawTransfer(std::size_t bytes, std::size_t blockBytes) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    fail("no loopback listener");
  std::thread sender([&] {
    const int peer = ::accept(listener, nullptr, nullptr);
    std::vector<char> block(blockBytes, 'x');
    for (std::size_t sent = 0; sent < bytes;) {
      const ssize_t n = ::write(peer, block.data(), std::min(blockBytes, bytes - sent));
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(peer);
  });
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  const auto start = Clock::now();
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("no loopback connection");
  std::vector<char> buffer(64 * 1024);
  std::size_t received = 0;
  for (ssize_t n; (n = ::read(s, buffer.data(), buffer.size())) > 0;) received += static_cast<std::size_t>(n);
  const double took = seconds(start);
  sender.join();
  ::close(s);
  ::close(listener);
  if (received != bytes) fail("raw transfer lost bytes");
  return took;
}

}  // namespace

const char kUsage[] =
    "usage: recordbench [RECORDS 1..10000000] [RUNS 1..100]\n"
    "Reads a file of RECORDS records (20000) of 100 and of 1000 bytes over loopback through the\n"
    "record-access interface, and the same bytes over a raw socket, RUNS times (3); prints the\n"
    "best rates of each and their ratio.\n"
    "exit status: 0 measured, 1 a read failed, 2 a bad command line\n";
const plat::ProgramUsage kProgram{"recordbench", kUsage};

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return plat::unknownOption(kProgram, argv[i]);
  const long records = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  const long runs = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 3;
  if (records < 1 || records > 10000000 || runs < 1 || runs > 100 || argc > 3)
    return plat::badCommandLine(kProgram, "the records and runs are out of range");

  testsupport::UserDirs dirs("recordbench");
  const std::map<std::string, std::string> users{{"bench", "secret"}};
  hostsim::CommandServer commands(users);
  hostsim::DdmServer ddm(users);
  testsupport::ScopedEnv commandPort("OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commands.port()));
  testsupport::ScopedEnv ddmPort("OSTRIN_DDM_PORT", std::to_string(ddm.port()));
  testsupport::ScopedEnv wait("OSTRIN_TCP_WAIT", "5");
  HVNC_Set_Network_Type(kServer, "*TCP");
  HVNC_Set_UserID_and_Password(kServer, "bench", "secret");

  std::printf("%-8s %10s %14s %14s %8s\n", "record", "records", "api rec/s", "raw rec/s", "ratio");
  for (const std::uint16_t length : {std::uint16_t{100}, std::uint16_t{1000}}) {
    const std::string file = "BENCH" + std::to_string(length);
    ddm.addFile(file, length, std::vector<std::string>(static_cast<std::size_t>(records), std::string(length, '\xF1')));
    const auto perBlock = static_cast<std::uint16_t>(std::max<std::size_t>(1, kBlockBytes / length));
    ddm.setRecordsPerBlock(perBlock);
    double api = 1e30, raw = 1e30;
    for (long run = 0; run < runs; ++run) {
      api = std::min(api, readFile(file, static_cast<std::size_t>(records)));
      raw = std::min(raw, rawTransfer(static_cast<std::size_t>(records) * length, std::size_t{perBlock} * length));
    }
    const double apiRate = records / api, rawRate = records / raw;
    std::printf("%-8u %10ld %14.0f %14.0f %8.3f\n", length, records, apiRate, rawRate, apiRate / rawRate);
  }
  DdmGlobal::connMgr().deleteAllConnections();
  DdmGlobal::systemMgr().deleteAll();
  return 0;
}
