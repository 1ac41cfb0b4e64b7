#include "verifyrun.h"

namespace {

using VerifyRunTest = DdsVerifyRun;

// The physical-file scanner is outside the system: the run ends with the
// message of a library that cannot be loaded, and the events file says so.
TEST_F(VerifyRunTest, RunWithoutScannerReportsInEventsFile) {
  verify(ddsLine(6, "A          R REC1") + "\n", "PF");
  ASSERT_FALSE(events().empty());
  ASSERT_EQ(ids(), std::vector<int>{13}) << events();
  EXPECT_EQ(findings()[0].severityLetter, 'T');
  EXPECT_EQ(findings()[0].severity, 40);
}

}  // namespace
