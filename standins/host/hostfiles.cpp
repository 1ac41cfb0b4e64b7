// hostfiles: the stand-in host's file system of libraries, source files and
// members, served to the workstation over the channel path.
//
//   hostfiles [--root DIR] put LIB/FILE(MEMBER) TYPE TEXTFILE
//   hostfiles [--root DIR] list LIB/FILE
//   hostfiles [--root DIR] [--lu NAME] serve [--server NAME] [--user USER] [--ccsid N]
//
// "put" stores a text file as a member (numbered 1.00, 2.00 ...). "serve"
// starts the transport server through the APPC stand-in (its program
// LINKPIPEALT, see appctp.conf), registers the server and answers the
// requests until the workstation ends the conversation or Ctrl+C.
#include "platform/cpic/standin.h"
#include "standins/host/hostprograms.h"
#include "standins/host/hostsim.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<bool> stopped{false};
void onSignal(int) { stopped = true; }

int usage() {
  std::fprintf(stderr,
               "usage: hostfiles [--root DIR] put LIB/FILE(MEMBER) TYPE TEXTFILE\n"
               "       hostfiles [--root DIR] list LIB/FILE\n"
               "       hostfiles [--root DIR] [--lu NAME] serve [--server NAME] [--user USER] [--ccsid N]\n");
  return 64;
}

// "LIB/FILE(MEMBER)" into its three names; false when it is not of that form.
bool splitMember(const std::string& spec, std::string& library, std::string& file, std::string& member) {
  const auto slash = spec.find('/'), open = spec.find('('), close = spec.find(')');
  if (slash == std::string::npos || open == std::string::npos || close != spec.size() - 1 || open < slash)
    return false;
  library = spec.substr(0, slash);
  file = spec.substr(slash + 1, open - slash - 1);
  member = spec.substr(open + 1, close - open - 1);
  return !library.empty() && !file.empty() && !member.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = hostsim::defaultHostRoot();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
      root = argv[++i];
    else if (std::strcmp(argv[i], "--lu") == 0 && i + 1 < argc)
      cpic::setLocalLuName(argv[++i]);
    else
      args.push_back(argv[i]);
  }
  if (args.empty()) return usage();
  try {
    if (args[0] == "put" && args.size() == 4) {
      std::string library, file, member;
      if (!splitMember(args[1], library, file, member)) return usage();
      std::ifstream in(args[3], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "hostfiles: cannot read %s\n", args[3].c_str());
        return 1;
      }
      std::stringstream text;
      text << in.rdbuf();
      char today[8];
      const std::time_t now = std::time(nullptr);
      std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
      hostsim::HostLibrary(root).putMemberText(library, file, member, args[2], text.str(), today);
      return 0;
    }
    if (args[0] == "list" && args.size() == 2) {
      const auto slash = args[1].find('/');
      if (slash == std::string::npos) return usage();
      const std::filesystem::path dir = root / args[1].substr(0, slash) / args[1].substr(slash + 1);
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".MBR") std::printf("%s\n", e.path().stem().c_str());
      return 0;
    }
    if (args[0] == "serve") {
      hostsim::Handshake hs;
      hs.server = "HOSTSRV";
      hs.user = "QUSER";
      hs.job = "000001/QUSER/QZDASOINIT";
      for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--server") hs.server = args[i + 1];
        else if (args[i] == "--user") hs.user = args[i + 1];
        else if (args[i] == "--ccsid") hs.ccsid = std::stoi(args[i + 1]);
        else return usage();
      }
      hostsim::HostLibrary library(root, hs.ccsid);
      std::signal(SIGINT, onSignal);
      std::signal(SIGTERM, onSignal);
      hostsim::HostConversation conversation;
      conversation.allocate("LINKPIPEALT");
      conversation.send(hostsim::encodeHandshake(hs, hs.ccsid), true);
      std::printf("hostfiles: serving %s as server %s\n", root.c_str(), hs.server.c_str());
      std::fflush(stdout);
      hostsim::serveRequests(conversation, library, hs.user, &stopped, std::chrono::hours(24 * 365));
      conversation.deallocate(true);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hostfiles: %s\n", e.what());
    return 1;
  }
  return usage();
}
