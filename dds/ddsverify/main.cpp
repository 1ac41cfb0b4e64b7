// ddsverify: verifies DDS source from a shell.
//   ddsverify <source>,<irep>,<object>,<listing>,<events> ; [-options]
//   ddsverify [-options] -- <source> [<irep> [<object>] <listing> <events>]
// Prints a summary of the run on standard output, naming only the outputs
// it wrote; a run that could not be done or finished says why in one line on
// standard error. The exit status follows the usual convention: 0 when no
// message of severity 20 or more was issued, 1 when there were errors, 2
// when the verify ended with a terminal error or could not run (no source
// named, an unknown long option, a file that cannot be read or written); a
// wrong command line is named on standard error with the usage line. An
// unknown short option is ignored with a message, as the compiler does. The help
// text (-?, -h, --help) and --version exit 0.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsverify.h"
#include "platform/win/programoptions.h"

namespace {
constexpr const char* kProgram = "ddsverify";
constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitFailed = 2;
constexpr int kErrorSeverity = 20;
constexpr int kTerminalSeverity = 50;
// The help itself is the verifier's (its options are read there); this is
// its usage line, for a wrong command line.
const plat::ProgramUsage kUsage{kProgram,
                                "usage: ddsverify [options] <source>[,<irep>[,<object>],<listing>,<events>] ;\n"};

// The long options beside the verifier's own: --help is the verifier's,
// --version is answered here, any other is unknown. Up to "--", after which
// every argument is a file name. Returns the status to end with, or -1.
int longOptions(int argc, char** argv) {
  if (const int rc = plat::unknownLongOption(argc, argv, kUsage); rc >= 0) return rc;
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--version") != 0) continue;
    std::printf("%s %s\n", kProgram, plat::toolsetVersion());
    return kExitClean;
  }
  return -1;
}

// Whether an option before "--" asks for the help, which the verifier prints
// and then ends: such a run needs no error log, and makes no folder for one.
bool asksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    for (const char* help : {"-?", "/?", "-h", "-H", "--help"})
      if (std::strcmp(argv[i], help) == 0) return true;
  return false;
}

// The trace (messages with their time and process, for whoever looks into
// a run) goes to the error log of the temporary directory unless the setting
// names its place: the user reads one line a message on standard error.
void traceToErrorLog() {
  const char* setting = std::getenv("OSTRIN_TRACE");
  if (setting && *setting) return;
  char dir[260] = {};
  UtilGetEnv("MERROWTMPDIR", dir, sizeof dir);
  if (*dir) ::setenv("OSTRIN_TRACE", (std::string(dir) + "/" + kErrorLogFile).c_str(), 1);
}

void failureLine(const IString& text) { std::cerr << kProgram << ": " << text.str() << std::endl; }

// The summary on standard output: what was verified, how it went, and where
// the listing and the events file are (those the run wrote).
void printSummary(const ddsFileInfo& info, const ddsRunOutputs& outputs) {
  std::cout << info.sourceName.str() << ": ";
  if (info.messagesWritten < 0) std::cout << "the verify did not reach its end";
  else std::cout << info.messagesWritten << (info.messagesWritten == 1 ? " message" : " messages")
                 << ", highest severity " << info.highestSeverity;
  if (info.highestSeverity >= kTerminalSeverity) std::cout << " (ended by a terminal error)";
  if (outputs.listingWritten) std::cout << "\n  listing: " << info.listingName.str();
  if (outputs.eventsWritten) std::cout << "\n  events:  " << info.eventsName.str();
  if (!outputs.listingWritten && !outputs.eventsWritten) std::cout << "\n  nothing was written";
  std::cout << std::endl;
}

int exitStatus(int rc, const ddsFileInfo& info) {
  if (rc != 0 || info.messagesWritten < 0 || info.highestSeverity >= kTerminalSeverity) return kExitFailed;
  return info.highestSeverity >= kErrorSeverity ? kExitErrors : kExitClean;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail (and the run say so) rather than
  // end the program half way.
  std::signal(SIGXFSZ, SIG_IGN);
  if (const int rc = longOptions(argc, argv); rc >= 0) return rc;
  if (!asksForHelp(argc, argv)) traceToErrorLog();
  setOptionMessageEcho(&std::cerr, kProgram);
  try {
    ddsFileInfo info;
    ddsRunOutputs outputs;
    const int rc = commandLineDDSVerifierResults(argc - 1, argv + 1, &info, &outputs);
    printSummary(info, outputs);
    if (rc != 0) failureLine(outputs.failure.isEmpty() ? IString("the verify could not run") : outputs.failure);
    else if (info.highestSeverity >= kTerminalSeverity) failureLine("the verify ended with a terminal error");
    return exitStatus(rc, info);
  } catch (const ExcInfo& e) {
    switch (e.errorId()) {
      case kDdsExcHelpShown: return kExitClean;
      case kDdsExcNoSource:
        return plat::badCommandLine(kUsage, "no source file named (ddsverify -h shows how to name one)");
      default: failureLine(e.text()); break;
    }
    return kExitFailed;
  } catch (...) {
    failureLine("the verify failed unexpectedly");
    return kExitFailed;
  }
}
