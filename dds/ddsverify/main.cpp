// ddsverify: verifies DDS source from a shell.
//   ddsverify <source>,<irep>,<object>,<listing>,<events> ; [-options]
// The exit status is the verifier's result: 0 when the run reached its end
// (see the listing and events file for its diagnostics), else the failure
// code; 104 when no source was named; 0 after the help text.
#include "base/toolbase.h"
#include "dds/ddsverify/ddsverify.h"

namespace {
constexpr unsigned long kExcNoSource = 104;
constexpr int kExitNoSource = 104;
constexpr int kExitFailed = 1;
}  // namespace

int main(int argc, char** argv) {
  try {
    return commandLineDDSVerifier(argc - 1, argv + 1);
  } catch (const ExcInfo& e) {
    if (e.errorId() == ExcInfo::alreadyReported) return 0;  // the help text was shown
    return e.errorId() == kExcNoSource ? kExitNoSource : kExitFailed;
  } catch (...) {
    return kExitFailed;
  }
}
