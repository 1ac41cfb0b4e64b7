/*
 * Checks the trace entries by pointing OSTRIN_TRACE at a file, at standard error or at a path that
 * cannot be opened, and reading back what arrived. ScopedEnv limits each setting to its scope.
 */
#include "platform/win/trace.h"

#include "servicesfixture.h"

#include <fstream>
// GCC 12 warns inside the library's regex code about a function object it
// does initialise (a false alarm at -O2).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

namespace {

class TraceTest : public ServicesTest {};

TEST_F(TraceTest, EntriesAreAppendedOneLineEachWithTimeAndPid) {
  const auto file = root_ / "trace.log";
  ScopedEnv trace("OSTRIN_TRACE", file.string());
  plat::trace("first entry");
  // The line break inside the text must become a space, or the file would hold three lines instead
  // of two.
  plat::trace("E EXC0101 two\nlines");
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  const std::string pid = std::to_string(::getpid());
  // regex_match has to fit the whole line, so nothing may stand before the date; group 1 is the
  // text after the process id.
  const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[)" + pid + R"(\] (.*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, stamp)) << lines[0];
  EXPECT_EQ(m[1], "first entry");
  ASSERT_TRUE(std::regex_match(lines[1], m, stamp)) << lines[1];
  EXPECT_EQ(m[1], "E EXC0101 two lines");
}

TEST_F(TraceTest, StderrIsTheDefaultAndAnUnwritableFileIsNoFailure) {
  // A variable that is set but empty counts as no destination and falls back to standard error.
  for (const char* setting : {"stderr", ""}) {
    ScopedEnv trace("OSTRIN_TRACE", setting);
    testing::internal::CaptureStderr();
    plat::trace("to the console");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("] to the console\n"), std::string::npos) << err;
  }
  // Opening can create a file but not its missing folders, so this path fails.
  ScopedEnv trace("OSTRIN_TRACE", (root_ / "missing" / "dir" / "t.log").string());
  plat::trace("dropped");  // must not throw
}

}  // namespace
