// kapecspw BLOCK: the make launcher. Runs make on MAKEFILE in the current
// directory with this program's standard output and error (its own failures
// go to standard error), ends the make when the stop request of the build
// block BLOCK becomes nonzero, and writes the make's result into the block's
// result word before it ends; its exit status is that result (2 when the
// block cannot be opened).
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include "gui/appbuilder/buildblock.h"
#include "platform/win/error.h"
#include "platform/win/process.h"
#include "platform/win/programoptions.h"

namespace {

constexpr int kNoBlock = 2;
constexpr int kMakeNotStarted = 1;
constexpr int kStopped = 1;
constexpr plat::Timeout kStopPoll{100};

int runMake(const plat::SharedMemory& block) {
  std::optional<plat::Process> make;
  try {
    // A session of its own, so that a stop ends the make with its recipes.
    plat::ProcessOptions options;
    options.newConsole = true;
    make.emplace(plat::Process::start("make", {"-f", "MAKEFILE"}, options));
  } catch (const plat::Error& error) {
    std::fprintf(stderr, "kapecspw: cannot start make: %s\n", error.what());
    return kMakeNotStarted;
  }
  for (;;) {
    if (const std::optional<int> code = make->wait(kStopPoll)) return *code;
    if (appbuilder::stopRequest(block).load() != 0) {
      ::kill(-make->pid(), SIGKILL);
      make->wait();
      std::fprintf(stderr, "kapecspw: the build was stopped\n");
      return kStopped;
    }
  }
}

}  // namespace

constexpr const char* kUsage =
    "usage: kapecspw BUILDBLOCK\n"
    "Runs make on MAKEFILE in the current folder and writes its result into the\n"
    "build block BUILDBLOCK (\"TOLQABUILD_\" and the project's path); the builder\n"
    "starts it. Exit status: make's result; 2 no build block.\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"kapecspw", kUsage};
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  if (argc == 2 && argv[1][0] == '-') return plat::unknownOption(program, argv[1]);
  if (argc != 2) return plat::badCommandLine(program, "a build block is needed");
  std::optional<plat::SharedMemory> block = plat::SharedMemory::open(argv[1]);
  if (!block || block->size() < appbuilder::kBuildBlockSize) {
    std::fprintf(stderr, "kapecspw: there is no build block %s\n", argv[1]);
    return kNoBlock;
  }
  std::fflush(stdout);
  int result = runMake(*block);
  // A make ended by a signal must not read as success.
  if (result < 0) result = kStopped;
  appbuilder::buildResult(*block).store(static_cast<std::uint32_t>(result));
  std::fflush(stdout);
  return result;
}
