// ddsverify: verifies DDS source from a shell.
//   ddsverify <source>,<irep>,<object>,<listing>,<events> ; [-options]
// Prints a summary of the run. The exit status is the verifier's result: 0
// when the run reached its end (see the listing and events file for its
// diagnostics), else the failure code; 104 when no source was named; 0 after
// the help text.
#include <iostream>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsverify.h"

namespace {
constexpr unsigned long kExcNoSource = 104;
constexpr int kExitNoSource = 104;
constexpr int kExitFailed = 1;

// The summary on standard output: what was verified, how it went, and where
// the listing and the events file are.
void printSummary(const ddsFileInfo& info) {
  std::cout << info.sourceName.str() << ": ";
  if (info.messagesWritten < 0) std::cout << "the verify did not reach its end";
  else std::cout << info.messagesWritten << (info.messagesWritten == 1 ? " message" : " messages")
                 << ", highest severity " << info.highestSeverity;
  std::cout << "\n  listing: " << info.listingName.str() << "\n  events:  " << info.eventsName.str() << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    ddsFileInfo info;
    const int rc = commandLineDDSVerifierResults(argc - 1, argv + 1, &info);
    printSummary(info);
    return rc;
  } catch (const ExcInfo& e) {
    if (e.errorId() == ExcInfo::alreadyReported) return 0;  // the help text was shown
    return e.errorId() == kExcNoSource ? kExitNoSource : kExitFailed;
  } catch (...) {
    return kExitFailed;
  }
}
