// tpstart: runs a transaction program for the APPC support.
//
//   tpstart <attach-socket> <tp-name> <library> <entry> [arguments...]
//
// loads the library by name, calls int entry(argc, argv) with the transaction
// program name as argv[0] and the arguments after it, and ends with the
// entry's result. The entry's Accept_Conversation finds the conversation
// through $OSTRIN_CPIC_ATTACH.
#include "platform/cpic/attach.h"
#include "platform/win/library.h"
#include "platform/win/programoptions.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
constexpr auto kParentLook = 100ms;  // how often the program that started us is looked for
constexpr auto kEndLimit = 5s;       // the program ends within this once told to

// The program that started us is our conversation's partner: when it has
// ended (killed, say), the transaction program is told to end (SIGTERM, as
// Ctrl+C would), and ended when it does not.
void endWithParent() {
  const pid_t parent = ::getppid();
  std::thread([parent] {
    while (::getppid() == parent) std::this_thread::sleep_for(kParentLook);
    ::kill(::getpid(), SIGTERM);
    std::this_thread::sleep_for(kEndLimit);
    std::fprintf(stderr, "tpstart: the transaction program did not end after its partner; ending it\n");
    std::_Exit(1);
  }).detach();
}

const char kUsage[] =
    "usage: tpstart <attach-socket> <tp-name> <library> <entry> [arguments...]\n"
    "       tpstart -h | --help | --version\n"
    "Runs a transaction program: calls the entry of the library with the\n"
    "transaction program name and the arguments.\n"
    "exit status: the entry's result; 2 a wrong command line or a library or\n"
    "entry that cannot be loaded\n";
const plat::ProgramUsage kProgram{"tpstart", kUsage};

}  // namespace

int main(int argc, char** argv) {
  // The transaction program's own arguments follow the fourth and are its own.
  const int ownWords = argc < 5 ? argc : 5;
  if (const int rc = plat::standardOptions(ownWords, argv, kProgram); rc >= 0) return rc;
  if (const int rc = plat::unknownLongOption(ownWords, argv, kProgram); rc >= 0) return rc;
  if (argc < 5) return plat::badCommandLine(kProgram, "too few arguments");
  ::setenv(cpic::kAttachVariable, argv[1], 1);
  using Entry = int (*)(int, char**);
  Entry entry = nullptr;
  try {
    // Stays loaded until the process ends: threads of the program may outlive the entry.
    static auto* library = new plat::Library(argv[3]);
    entry = library->proc<Entry>(argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tpstart: %s\n", e.what());
    return 2;
  }
  endWithParent();
  std::vector<char*> args{argv[2]};
  for (int i = 5; i < argc; ++i) args.push_back(argv[i]);
  const int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  const int rc = entry(count, args.data());
  std::fflush(nullptr);
  std::exit(rc);
}
