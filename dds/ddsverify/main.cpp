// ddsverify: verifies DDS source from a shell.
//   ddsverify <source>,<irep>,<object>,<listing>,<events> ; [-options]
//   ddsverify [-options] -- <source> [<irep> [<object>] <listing> <events>]
// Prints a summary of the run. The exit status follows the usual convention:
// 0 when no message of severity 20 or more was issued, 1 when there were
// errors, 2 when the verify ended with a terminal error or could not run
// (no source named, a file that cannot be opened). The help text exits 0.
#include <iostream>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsverify.h"

namespace {
constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitFailed = 2;
constexpr int kErrorSeverity = 20;
constexpr int kTerminalSeverity = 50;

// The summary on standard output: what was verified, how it went, and where
// the listing and the events file are.
void printSummary(const ddsFileInfo& info) {
  std::cout << info.sourceName.str() << ": ";
  if (info.messagesWritten < 0) std::cout << "the verify did not reach its end";
  else std::cout << info.messagesWritten << (info.messagesWritten == 1 ? " message" : " messages")
                 << ", highest severity " << info.highestSeverity;
  if (info.highestSeverity >= kTerminalSeverity) std::cout << " (ended by a terminal error)";
  std::cout << "\n  listing: " << info.listingName.str() << "\n  events:  " << info.eventsName.str() << std::endl;
}

int exitStatus(int rc, const ddsFileInfo& info) {
  if (rc != 0 || info.messagesWritten < 0 || info.highestSeverity >= kTerminalSeverity) return kExitFailed;
  return info.highestSeverity >= kErrorSeverity ? kExitErrors : kExitClean;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ddsFileInfo info;
    const int rc = commandLineDDSVerifierResults(argc - 1, argv + 1, &info);
    printSummary(info);
    return exitStatus(rc, info);
  } catch (const ExcInfo& e) {
    if (e.errorId() == ExcInfo::alreadyReported) return kExitClean;  // the help text was shown
    return kExitFailed;
  } catch (...) {
    return kExitFailed;
  }
}
