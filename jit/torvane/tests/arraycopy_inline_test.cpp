// Calls of System.arraycopy turned into memory copies by dead-code
// elimination: golden listings of the ArrayCopies fixture before and after,
// the element type codes, the no-overlap and literal facts, and the calls
// that stay calls; compiled at level 2 with the inlining on and off, the
// fixture gives the interpreter's and the installed runtime's output.
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/vm/jit_options.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class ArraycopyInlineTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("ArrayCopies"), recordedJavaOutput("ArrayCopies"));
  }
  struct Result {
    std::string before, after;
  };
  // The method's listing after copy propagation and after dead-code
  // elimination, and its memory copies.
  Result run(const char* name, uint32_t skipMark = 0) {
    FrontEndRun run(method(name));
    const auto [before, after] = run.deadCodeListings(dir.file("before.txt"), dir.file("after.txt"), skipMark);
    return {before, after};
  }
};

// Each element type, a reference copy into a new array, copies within one
// array with literal and variable positions: golden listings before and
// after, and the copy's type code, overlap fact and literal flags.
TEST_F(ArraycopyInlineTest, ArraycopyCallsBecomeMemoryCopiesWithTheirTypeAndOverlapFacts) {
  const struct {
    const char* method;
    const char* facts;  // empty: the call stays
  } cases[] = {
      // A new destination: no overlap whatever the positions.
      {"ints", "type=10  src1 != src3  (XXX)"},
      {"bytes", "type=8  src1 != src3  (XXX)"},
      {"chars", "type=5  src1 != src3  (XXX)"},
      {"shorts", "type=9  src1 != src3  (XXX)"},
      {"longs", "type=11  src1 != src3  (XXX)"},
      {"floats", "type=6  src1 != src3  (XXX)"},
      {"doubles", "type=7  src1 != src3  (XXX)"},
      {"booleans", "type=4  src1 != src3  (XXX)"},
      {"strings", "type=2  src1 != src3  (XXX)"},
      // The argument types on either side of a long argument.
      {"beforeLong", "type=11  src1 != src3  (XXX)"},
      // Object arrays need a new destination of the very same type.
      {"objects", ""},
      // One array: its constant positions are still locals here, so
      // nothing proves the ranges apart.
      {"upByOne", "type=10  (XXX)"},
      {"downByOne", "type=10  (XXX)"},
      {"halves", "type=8  (XXX)"},
      // Two parameters: nothing known of their overlap.
      {"shiftUp", "type=8  (XXX)"},
      {"between", "type=9  (XXX)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const Result r = run(c.method);
    compareGolden(std::string("arraycopy_") + c.method + "_before", r.before);
    compareGolden(std::string("arraycopy_") + c.method + "_after", r.after);
    EXPECT_TRUE(memoryCopyFacts(r.before).empty());
    const std::vector<std::string> found = memoryCopyFacts(r.after);
    if (!*c.facts) {
      EXPECT_TRUE(found.empty()) << r.after;
      EXPECT_NE(r.after.find("arraycopy (Ljava/lang/Object;ILjava/lang/Object;II)V"), std::string::npos);
      continue;
    }
    ASSERT_GE(found.size(), 1u) << r.after;
    EXPECT_EQ(found[0], c.facts);
    if (std::string(c.method) == "beforeLong") {
      ASSERT_EQ(found.size(), 2u);
      EXPECT_EQ(found[1], "type=10  src1 != src3  (XXX)");
    } else {
      EXPECT_EQ(found.size(), 1u);
    }
    // The argument copies went with the call.
    EXPECT_EQ(r.after.find("ARGCOPY"), std::string::npos) << r.after;
  }
}

// The option and the method's skip mark keep the call.
TEST_F(ArraycopyInlineTest, TheOptionAndTheSkipMarkKeepTheCall) {
  parseCompileOpt((std::string(kFrontEndOptions) + ";NINLINE_ARRAYCOPY").c_str());
  EXPECT_TRUE(memoryCopyFacts(run("ints").after).empty());
  resetOptions();
  parseCompileOpt(kFrontEndOptions);
  EXPECT_EQ(memoryCopyFacts(run("ints").after).size(), 1u);
  EXPECT_TRUE(memoryCopyFacts(run("ints", 6).after).empty());
}

// Compiled at level 2 beside the interpreter: the installed runtime's
// output, with the copies inlined or not. Without inlining and with the
// argument copies left in place each copy method is compiled on its own
// and its copy is emitted in line; the copies of parameters whose argument
// copies move to the entry block stay calls.
struct CopyRun {
  const char* options;
  std::vector<const char*> inlined;  // methods whose copy must be emitted in line
  bool none = false;                 // no copy may be emitted in line
};

void expectCopiesRun(const CopyRun& c, const char* processor = "6") {
  const CompiledRun run = runCompiled("ArrayCopies", processor, {{"DARU_COMPILEOPT", c.options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("ArrayCopies"));
  EXPECT_TRUE(compiledMethods(run.gen, "ArrayCopies").count("main"));
  EXPECT_EQ(run.gen.find(" with opt=0"), std::string::npos);
  std::set<std::string> inlined;
  std::map<std::string, std::string> code;  // the emitted code of each method's second pass
  std::string method;
  std::istringstream lines(run.gen);
  for (std::string line; std::getline(lines, line);) {
    // A pass of another class's method ends the fixture method's code.
    if (line.find("Entering 2th pass: ") != std::string::npos) method.clear();
    const size_t at = line.find("Entering 2th pass: ArrayCopies/");
    if (at != std::string::npos) method = line.substr(at + 31, line.find(' ', at + 31) - at - 31);
    if (!method.empty() && line.rfind("GEN_Q: MEMCOPY", 0) == 0) inlined.insert(method);
    if (!method.empty()) code[method] += line + "\n";
  }
  for (const char* name : c.inlined) EXPECT_TRUE(inlined.count(name)) << name;
  // A new destination needs no overlap test; a copy within one array of
  // unknown positions has the test and the downward helper of its width;
  // the bytes of a copy are aligned by a head and finished by a tail.
  const struct {
    const char* method;
    const char* present;
    const char* absent;
  } shapes[] = {
      {"ints", "rep movsd", "overlap_area_check:"},
      {"shiftUp", "call ofs_system_arraycopy_1byte_r", nullptr},
      {"shiftChars", "call ofs_system_arraycopy_2byte_r", nullptr},
      {"shiftInts", "call ofs_system_arraycopy_4byte_r", nullptr},
      {"shiftLongs", "call ofs_system_arraycopy_8byte_r", nullptr},
      {"shiftUp", "test_dst_info.align:", nullptr},
      {"shiftUp", "DD_residue:", nullptr},
  };
  for (const auto& sh : shapes) {
    if (!inlined.count(sh.method)) continue;
    EXPECT_NE(code[sh.method].find(sh.present), std::string::npos) << sh.method << ": " << sh.present;
    if (sh.absent) {
      EXPECT_EQ(code[sh.method].find(sh.absent), std::string::npos) << sh.method << ": " << sh.absent;
    }
  }
  if (c.none) {
    EXPECT_TRUE(inlined.empty());
  }
}

TEST(ArraycopyInlineRun, CopiesOfEveryTypeInLineGiveTheRuntimesResults) {
  expectCopiesRun({"NINLINING;NQMOVECOPY",
                   {"ints", "bytes", "chars", "shorts", "longs", "floats", "doubles", "booleans", "strings", "shiftUp",
                    "shiftInts", "shiftChars", "shiftLongs", "upByOne", "downByOne", "bytesUp", "bytesDown", "halves",
                    "between", "betweenDoubles", "into5", "shiftStrings"}});
}
// The expansion runs outside the scheduling window: the Pentium (its
// window open) and the 486 (no window) give the same.
TEST(ArraycopyInlineRun, CopiesInLineOnThePentiumGiveTheSameResults) {
  expectCopiesRun({"NINLINING;NQMOVECOPY", {"ints", "shiftUp", "between", "into5"}}, "5");
}
TEST(ArraycopyInlineRun, CopiesInLineOnThe486GiveTheSameResults) {
  expectCopiesRun({"NINLINING;NQMOVECOPY", {"ints", "shiftUp", "between", "into5"}}, "4");
}
TEST(ArraycopyInlineRun, CopiesWithMovedArgumentCopiesGiveTheSameResults) {
  expectCopiesRun({"NINLINING", {"ints", "bytes", "upByOne", "bytesDown", "halves"}});
}
TEST(ArraycopyInlineRun, CopiesAtTheDefaultsGiveTheSameResults) { expectCopiesRun({"", {}}); }
// At the level-0 options the copies stay calls and the fixture runs as the
// interpreter does.
TEST(ArraycopyInlineRun, CopiesAtLevelZeroGiveTheSameResults) { expectCopiesRun({kLevelZero, {}, true}); }
TEST(ArraycopyInlineRun, CopiesSwitchedOffGiveTheSameResults) { expectCopiesRun({"NINLINE_ARRAYCOPY", {}, true}); }

}  // namespace

namespace {

// From debug level 30 with the register manager's status the code trace
// shows the steps of the general form's operand set-up, in order; below
// that level, or without the status, it does not.
TEST(ArraycopyInlineRun, TheOperandSetupIsTracedFromLevelThirtyWithTheRegisterStatus) {
  const char* steps[] = {"Setup srch, src_pos, and dsth ...\n", "done. Make eax, edx, and ecx is_hot ...\n",
                         "done. Invalidate lastuse ops ...\n", "done.\n", "parameter_check:\n"};
  const struct {
    const char* level;
    const char* status;
    bool traced;
  } cases[] = {{"30", "REGA", true}, {"29", "REGA", false}, {"30", "DFAO", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.status);
    const CompiledRun run = runCompiled("ArrayCopies", "6",
                                        {{"DARU_COMPILEOPT", "NINLINING;NQMOVECOPY"},
                                         {"DARU_DEBUGLEVEL", c.level},
                                         {"DARU_DEBUGSTATUS", c.status}});
    EXPECT_TRUE(run.result.matches());
    const std::string code = methodSection(run.gen, "ArrayCopies", "shiftUp");
    ASSERT_NE(code.find("parameter_check:"), std::string::npos);
    size_t at = 0;
    for (const char* step : steps) {
      const size_t found = code.find(step, at);
      if (!c.traced && step != steps[4]) {
        EXPECT_EQ(code.find(step == steps[3] ? "\ndone.\n" : step), std::string::npos) << step;
        continue;
      }
      ASSERT_NE(found, std::string::npos) << step << "\n" << code.substr(0, 3000);
      at = found + 1;
    }
  }
}

}  // namespace

namespace {

// The code trace of one compiled method's expansion: from its analysis
// line to its "done:".
std::string expansionOf(const std::string& code) {
  const size_t from = code.find("gen inlined arraycopy: ");
  if (from == std::string::npos) return {};
  const size_t to = code.find("done:\n", from);
  return code.substr(from, to == std::string::npos ? std::string::npos : to + 6 - from);
}

// The analysis line comes first; the general form then traces its operand
// set-up steps and after them the parameter check (the short form, which
// needs literal positions, says "very nice pattern !" instead).
TEST(ArraycopyInlineRun, TheAnalysisLineLeadsTheSetupAndTheParameterCheck) {
  const CompiledRun run = runCompiled(
      "ArrayCopies", "6",
      {{"DARU_COMPILEOPT", "NINLINING;NQMOVECOPY"}, {"DARU_DEBUGLEVEL", "30"}, {"DARU_DEBUGSTATUS", "REGA"}});
  EXPECT_TRUE(run.result.matches());
  for (const char* method : {"ints", "upByOne", "shiftUp", "shiftInts", "halves"}) {
    SCOPED_TRACE(method);
    const std::string code = expansionOf(methodSection(run.gen, "ArrayCopies", method));
    ASSERT_FALSE(code.empty());
    const size_t firstLineEnd = code.find('\n') + 1;
    EXPECT_EQ(code.compare(firstLineEnd, 34, "Setup srch, src_pos, and dsth ...\n"), 0) << code;
    EXPECT_LT(code.find("done.\n"), code.find("parameter_check:\n"));
    EXPECT_EQ(code.find("very nice pattern !"), std::string::npos);
  }
}

// The jumps of the overlap test and of the byte copy's head and tail are
// 8-bit; so is the jump over the forward copy, except over a byte or char
// copy that aligns a destination of unknown place at run time. The copies
// still give the runtime's results.
TEST(ArraycopyInlineRun, ForwardJumpsOfTheExpansionAreShortWhereTheyFit) {
  const CompiledRun run = runCompiled("ArrayCopies", "6", {{"DARU_COMPILEOPT", "NINLINING;NQMOVECOPY"}});
  EXPECT_TRUE(run.result.matches());
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("ArrayCopies"));
  const struct {
    const char* method;
    bool nearOverForward;
  } cases[] = {{"shiftUp", true}, {"shiftChars", true}, {"shiftInts", false}, {"shiftLongs", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string code = expansionOf(methodSection(run.gen, "ArrayCopies", c.method));
    const size_t from = code.find("overlap_area_check:\n");
    ASSERT_NE(from, std::string::npos) << code;
    std::istringstream lines(code.substr(from));
    int conditional = 0, over = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("  j", 0) != 0) continue;
      const bool isShort = line.find(" short") != std::string::npos;
      if (line.rfind("  jmp", 0) == 0) {
        ++over;
        EXPECT_EQ(isShort, !c.nearOverForward) << line;
      } else {
        ++conditional;
        EXPECT_TRUE(isShort) << line;
      }
    }
    EXPECT_GE(conditional, 3);
    EXPECT_EQ(over, 1);
  }
}

}  // namespace
