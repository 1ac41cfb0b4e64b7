// hostfiles: the stand-in host's file system of libraries, source files and
// members, served to the workstation over the channel path.
//
//   hostfiles [--root DIR] put LIB/FILE(MEMBER) TYPE TEXTFILE
//   hostfiles [--root DIR] list LIB/FILE
//   hostfiles [--root DIR] [--lu NAME] serve [--server NAME] [--user USER] [--ccsid N]
//
// "put" stores a text file as a member (numbered 1.00, 2.00 ..., a member
// of more than 9,999 lines 0.01, 0.02 ...). "serve"
// starts the transport server through the APPC stand-in (its program
// LINKPIPEALT, see appctp.conf), registers the server and answers the
// requests until the workstation ends the conversation, Ctrl+C or SIGTERM;
// then it stops the transport server it started.
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/cpic/standin.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"
#include "standins/host/hostprograms.h"
#include "standins/host/hostsim.h"

#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using hostsim::upper;

constexpr auto kRegisterLimit = 15s;  // the transport server registers the server within this
constexpr auto kStopLimit = 5s;       // and ends within this once asked to
constexpr auto kEndingLimit = 3s;     // the transport server of a killed serve has ended within this

std::atomic<bool> stopped{false};
void onSignal(int) { stopped = true; }

const char* const kUsage =
    "usage: hostfiles [--root DIR] put LIB/FILE(MEMBER) TYPE TEXTFILE\n"
    "       hostfiles [--root DIR] list LIB/FILE\n"
    "       hostfiles [--root DIR] [--lu NAME] serve [--server NAME] [--user USER] [--ccsid N]\n"
    "Names are host names: 1 to 10 characters of A-Z 0-9 $ # @ _ .\n"
    "The root is $OSTRIN_HOST_ROOT, else hostfs in the data directory\n"
    "($OSTRIN_DATA_DIR, else $XDG_DATA_HOME/ostrin, else ~/.local/share/ostrin).\n"
    "exit status: 0 done, 1 a member or server that failed, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"hostfiles", kUsage};

// A wrong command line: its problem and the usage line on stderr; without
// a problem (no command at all) the whole usage.
int usage(const std::string& problem = {}) {
  if (!problem.empty()) return plat::badCommandLine(kProgram, problem);
  std::fputs(kUsage, stderr);
  return plat::kBadCommandLine;
}

int failure(const std::string& text) {
  std::fprintf(stderr, "hostfiles: %s\n", text.c_str());
  return 1;
}

// "LIB/FILE(MEMBER)" into its three names; an empty text when it is of that
// form with host names, else what is wrong.
std::string splitMember(const std::string& spec, std::string& library, std::string& file, std::string& member) {
  const auto slash = spec.find('/'), open = spec.find('(');
  if (slash == std::string::npos || open == std::string::npos || spec.back() != ')' || open < slash)
    return "'" + spec + "' is not of the form LIB/FILE(MEMBER)";
  library = spec.substr(0, slash);
  file = spec.substr(slash + 1, open - slash - 1);
  member = spec.substr(open + 1, spec.size() - open - 2);
  for (const std::string* name : {&library, &file, &member})
    if (!hostsim::isHostName(*name)) return "'" + *name + "' in '" + spec + "' is not a host name";
  return {};
}

int put(const std::filesystem::path& root, const std::vector<std::string>& args) {
  std::string library, file, member;
  if (const std::string wrong = splitMember(args[1], library, file, member); !wrong.empty()) return usage(wrong);
  if (!hostsim::isHostName(args[2])) return usage("'" + args[2] + "' is not a source type");
  std::ifstream in(args[3], std::ios::binary);
  if (!in) return failure("cannot read " + args[3]);
  std::stringstream text;
  text << in.rdbuf();
  hostsim::HostLibrary host(root);
  if (plat::sameFile(args[3], host.memberPath(library, file, member)))
    return failure(args[3] + " is the member " + args[1] + " itself; nothing written");
  char today[8];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(today, sizeof today, "%y%m%d", &local);
  host.putMemberText(library, file, member, upper(args[2]), text.str(), today);
  return 0;
}

int list(const std::filesystem::path& root, const std::string& spec) {
  const auto slash = spec.find('/');
  if (slash == std::string::npos) return usage("'" + spec + "' is not of the form LIB/FILE");
  const std::string library = spec.substr(0, slash), file = spec.substr(slash + 1);
  for (const std::string* name : {&library, &file})
    if (!hostsim::isHostName(*name)) return usage("'" + *name + "' in '" + spec + "' is not a host name");
  const std::filesystem::path dir = root / upper(library) / upper(file);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return failure("no source file " + upper(library) + "/" + upper(file) + " in " + root.string());
  std::vector<std::string> members;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".MBR") members.push_back(it->path().stem().string());
  if (ec) return failure("cannot list " + upper(library) + "/" + upper(file) + ": " + ec.message());
  std::sort(members.begin(), members.end());
  for (const std::string& m : members) std::printf("%s\n", m.c_str());
  return 0;
}

bool parseCcsid(const std::string& text, int& ccsid) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, ccsid);
  return ec == std::errc() && at == end && ccsid > 0 && ccsid < 65535;
}

// Asks the transport server to end (it deregisters the server), and makes
// sure it has ended within a bound.
void stopTransportServer(hostsim::HostConversation& conversation, int pid) {
  if (pid <= 0) return;
  if (conversation.waitProgram(0ms)) return;
  ::kill(pid, SIGTERM);
  if (conversation.waitProgram(kStopLimit)) return;
  std::fprintf(stderr, "hostfiles: the transport server (process %d) did not end; killing it\n", pid);
  ::kill(pid, SIGKILL);
  conversation.waitProgram(kStopLimit);
}

int serve(const std::filesystem::path& root, const std::vector<std::string>& args) {
  hostsim::Handshake hs;
  hs.server = "HOSTSRV";
  hs.user = "QUSER";
  hs.job = "000001/QUSER/QZDASOINIT";
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return usage("'" + args[i] + "' needs a value");
    const std::string& value = args[i + 1];
    if (args[i] == "--server") hs.server = upper(value);
    else if (args[i] == "--user") hs.user = upper(value);
    else if (args[i] == "--ccsid") {
      if (!parseCcsid(value, hs.ccsid)) return usage("--ccsid needs a CCSID from 1 to 65534, not '" + value + "'");
    } else return usage("unknown option '" + args[i] + "'");
  }
  if (hs.server.empty() || hs.server.size() > 8 || !hostsim::isHostName(hs.server))
    return usage("--server needs a name of 1 to 8 characters, not '" + hs.server + "'");
  if (!hostsim::isHostName(hs.user)) return usage("--user needs a host user name, not '" + hs.user + "'");
  hostsim::HostLibrary library(root, hs.ccsid);

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);

  // A second transport server of the same name would find the first and end.
  // The transport server of a serve that was killed ends by itself, within
  // a moment: that one is waited for.
  std::int32_t busy = 0;
  for (const auto ending = std::chrono::steady_clock::now() + kEndingLimit;
       IpcServerBusy(hs.server.c_str(), &busy) == IpcRcOk; std::this_thread::sleep_for(50ms))
    if (stopped || std::chrono::steady_clock::now() > ending)
      return failure("the server " + hs.server + " is already being served");

  hostsim::HostConversation conversation;
  try {
    conversation.allocate("LINKPIPEALT");
  } catch (const hostsim::HostError& e) {
    return failure(std::string(e.what()) + " (is LINKPIPEALT named in appctp.conf of the configuration folder?)");
  }
  const int pid = conversation.programPid();
  conversation.send(hostsim::encodeHandshake(hs, hs.ccsid), true);

  // The server is up once the transport server has registered its channel.
  const auto deadline = std::chrono::steady_clock::now() + kRegisterLimit;
  while (IpcServerBusy(hs.server.c_str(), &busy) != IpcRcOk) {
    if (const std::optional<int> code = conversation.waitProgram(0ms)) {
      return failure("the transport server ended (exit code " + std::to_string(*code) +
                     ") before it served " + hs.server +
                     ": is serverconsole staged, or the server already active? (its log: LINKPIPE logs in the temporary folder)");
    }
    if (stopped || std::chrono::steady_clock::now() > deadline) {
      stopTransportServer(conversation, pid);
      return stopped ? 130 : failure("the transport server did not register " + hs.server + " in time");
    }
    std::this_thread::sleep_for(50ms);
  }
  std::printf("hostfiles: serving %s as server %s (transport server process %d)\n", root.c_str(),
              hs.server.c_str(), pid);
  std::fflush(stdout);
  try {
    hostsim::serveRequests(conversation, library, hs.user, &stopped, std::chrono::hours(24 * 365));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hostfiles: %s\n", e.what());
  }
  if (conversation.open()) {
    try {
      conversation.deallocate(true);
    } catch (const std::exception&) {
    }
  }
  stopTransportServer(conversation, pid);
  std::printf("hostfiles: server %s ended\n", hs.server.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  std::filesystem::path root = hostsim::defaultHostRoot();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--root" || a == "--lu") {
      if (i + 1 >= argc) return usage("'" + a + "' needs a value");
      if (a == "--root") root = argv[++i];
      else cpic::setLocalLuName(argv[++i]);
    } else if (args.empty() && a.size() > 1 && a[0] == '-') {
      return usage("unknown option '" + a + "'");
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return usage();
  try {
    if (args[0] == "put") return args.size() == 4 ? put(root, args) : usage("put takes LIB/FILE(MEMBER) TYPE TEXTFILE");
    if (args[0] == "list") return args.size() == 2 ? list(root, args[1]) : usage("list takes LIB/FILE");
    if (args[0] == "serve") return serve(root, args);
  } catch (const std::exception& e) {
    return failure(e.what());
  }
  return usage("unknown command '" + args[0] + "'");
}
