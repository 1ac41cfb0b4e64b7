// The machine code of a Mandelbrot inner loop, as jvmrun's options emit
// it, against a golden listing: the instructions of the method's second
// (final) pass in the code trace, without their addresses, encodings and
// the scheduler's slot marks, and with absolute addresses (a constant's,
// a method block's) written as ADDR. A change of the emitted code shows
// as a difference of this listing; TORVANE_WRITE_GOLDEN=1 writes the
// listing anew (then read what changed before committing it).
#include "emit_run.h"
#include "frontend_run.h"
#include "standins/jvmrun/compileoptions.h"
#include "torvane_fixture.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <vector>

namespace {

using namespace torvane_test;

std::string goldenFile() { return std::string(FRONTEND_GOLDEN_DIR) + "/listings/MandelLoop.escape.txt"; }

// The instruction lines of a method's final pass (escape's by default).
std::string innerLoopListing(const std::string& code, const std::string& method = "escape") {
  return methodListing(code, "MandelLoop", method);
}

// The listing without the filler after its last instruction: its length
// follows the address the code was placed at, which differs between runs.
std::string withoutTrailingFill(std::string listing) {
  static const std::regex fill(R"((?:(?:lea (?:esp, \[esp\+[^\]\n]*\]|eax, \[eax\])|nop)\n)+$)");
  return std::regex_replace(listing, fill, "");
}

// The code trace shares the generation trace's file, which the run keeps.
TEST(MandelListing, TheInnerLoopIsEmittedAsTheGoldenListing) {
  const CompiledRun run = runCompiled("MandelLoop", "6", {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}});
  ASSERT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const std::string listing = innerLoopListing(run.gen);
  ASSERT_NE(listing, "") << "no second pass of MandelLoop.escape in the code trace";
  if (const char* write = getenv("TORVANE_WRITE_GOLDEN"); write && *write == '1') {
    std::ofstream(goldenFile()) << listing;
    GTEST_SKIP() << "wrote " << goldenFile();
  }
  EXPECT_EQ(withoutTrailingFill(listing), withoutTrailingFill(readText(goldenFile())));
}

}  // namespace

// Ordered compares branch on the compare's flags (fcomi, or fcom and the
// status word without conditional moves) and equality on the masked
// status word: no compare of the fixture's table makes its -1/0/1 first
// (by moves or by conditional moves),
// and the table's NaN, zero and infinity rows stay the interpreter's.
TEST(MandelListing, EveryCompareOfTheTableBranchesOnTheCompareOnEveryModel) {
  struct model {
    const char* type;
    const char* orderedForm;
  };
  for (const model& m : {model{"4", "fcompp"}, model{"5", "fcompp"}, model{"6", "fcomip"}}) {
    SCOPED_TRACE(m.type);
    const CompiledRun run = runCompiled("MandelLoop", m.type, {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}});
    ASSERT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* method : {"compares", "floatCompares"}) {
      SCOPED_TRACE(method);
      const std::string code = methodSection(run.gen, "MandelLoop", method);
      ASSERT_NE(code, "");
      EXPECT_EQ(code.find("ffffffffh"), std::string::npos) << code;
      // Nor picked by conditional moves.
      EXPECT_EQ(code.find("cmov"), std::string::npos) << code;
      EXPECT_NE(code.find(m.orderedForm), std::string::npos) << code;
    }
    // a == b and a != b.
    const std::string compares = methodSection(run.gen, "MandelLoop", "compares");
    size_t masks = 0;
    for (size_t at = compares.find("00004500h"); at != std::string::npos; at = compares.find("00004500h", at + 1))
      ++masks;
    EXPECT_EQ(masks, 2u) << compares;
  }
}

// The int loop counters of main converted to double: each is stored to a
// frame slot (its own, or the spill slot) and loaded by fild from there,
// with no push and no stack-pointer change around the load.
TEST(MandelListing, IntsBecomeDoublesFromAFrameSlotWithoutAPush) {
  const CompiledRun run = runCompiled("MandelLoop", "6", {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}});
  ASSERT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  std::istringstream lines(innerLoopListing(run.gen, "main"));
  std::vector<std::string> code;
  for (std::string line; std::getline(lines, line);) code.push_back(line);
  int filds = 0;
  for (size_t i = 1; i + 1 < code.size(); ++i) {
    if (code[i].rfind("fild dword ptr", 0) != 0) continue;
    ++filds;
    EXPECT_NE(code[i - 1].rfind("push", 0), 0u) << code[i - 1];
    EXPECT_NE(code[i + 1], "add esp, 04h");
  }
  EXPECT_GE(filds, 2);
}
