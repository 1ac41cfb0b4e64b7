// Floating-point methods whose checks run through the scheduling buffer:
// more live doubles than the x87 stack holds, operands in swapped order,
// calls and checks among the values, and the exceptions of index, null,
// store and array-size checks caught in the method and in its caller with
// java's stack-trace lines, on each processor model at levels 0 and 2.
#include "emit_run.h"

#include <string>
#include <utility>
#include <vector>

namespace torvane_test {
namespace {

std::string javaOutput() { return readText(std::string(FRONTEND_EXPECTED_DIR) + "/FpChecks.txt"); }

std::string withoutOption(std::string options, const std::string& option) {
  const size_t at = options.find(option + ";");
  if (at != std::string::npos) options.erase(at, option.size() + 1);
  return options;
}

const std::string kScheduledLevelZero = withoutOption(kLevelZero, "NSCHEDULE");
const std::string kScheduledLevelTwo =
    "NINLINING;NBBDFSSORT;NPSEUDOOP;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

const std::string kAllPasses = "NMMI2JIT;NBUILTIN";

const char* const kMethods[] = {"manyLive", "deep", "loopMany", "swapped",  "swappedDoubles", "caughtHere",   "throwsOut",
                                "nullField", "storeInto", "sized",         "callerCatches", "subnormalProducts"};

void expectRun(const char* type, const std::string& options, bool scheduled, bool eachCompiled = true) {
  SCOPED_TRACE(std::string(type) + " " + options);
  const CompiledRun run = runCompiled("FpChecks", type, {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput());
  const std::set<std::string> compiled = compiledMethods(run.gen, "FpChecks");
  // Inlined callees need no code of their own.
  if (eachCompiled) {
    for (const char* name : kMethods) EXPECT_TRUE(compiled.count(name)) << name;
  }
  // Scheduled code puts the checks in the buffer; without scheduling every
  // check is the plain one.
  EXPECT_EQ(run.gen.find("gen_test_and_throw_as_cs_scope") != std::string::npos, scheduled);
}

}  // namespace

TEST(FpChecks, ScheduledChecksAmongX87ValuesGiveJavasResultsAtLevelZero) {
  ASSERT_FALSE(javaOutput().empty());
  expectRun("4", kScheduledLevelZero + ";SCHEDULE", true);
  expectRun("5", kScheduledLevelZero, true);
  expectRun("6", kScheduledLevelZero, true);
}

TEST(FpChecks, LevelTwoAndUnscheduledCodeGiveTheSameResults) {
  expectRun("5", kScheduledLevelTwo, true);
  expectRun("6", kScheduledLevelTwo, true);
  expectRun("5", kLevelZero, false);
  expectRun("6", kAllPasses, true, false);
}

// The register manager's trace with every pass on: the float generators
// keep doubles in their frame slots between quadruples, so the loop's
// record maps none of its ten doubles onto the x87 stack (each would be
// loaded at the loop's entry only to be written back by the first
// floating-point operation): no record caches an x87 register and no x87
// dump line holds a local.
TEST(FpChecks, TheLoopsDoublesStayInTheirFrameSlotsWithNoX87CacheToWriteBack) {
  const CompiledRun run = runCompiled("FpChecks", "6",
                                      {{"DARU_COMPILEOPT", kAllPasses},
                                       {"DARU_DEBUGLEVEL", "40"},
                                       {"DARU_DEBUGSTATUS", "REGA"},
                                       {"DARU_FILECBNAME", "FpChecks"},
                                       {"DARU_FILEMBNAME", "loopMany"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput());
  // The code trace shares the gen trace's file.
  const std::string& code = run.gen;
  const std::string record = "===[reg_info] fp register dump ====\n";
  size_t records = 0;
  for (size_t at = code.find(record); at != std::string::npos; at = code.find(record, at + 1), ++records) {
    const size_t line = at + record.size();
    EXPECT_EQ(code.compare(line, code.find('\n', line) - line, "HW_FP_STACK_TOP=0, HW_FP_STACK_BOTTOM=0, N_FP_CACHE_REG=0"),
              0)
        << code.substr(line, 80);
  }
  EXPECT_GT(records, 0u);
  // The loop's doubles are in its record's local table all the same.
  EXPECT_NE(code.find("  flocal["), std::string::npos);
  for (size_t at = code.find("  freg["); at != std::string::npos; at = code.find("  freg[", at + 1))
    EXPECT_NE(code.compare(at + 24, 2, "[L"), 0) << code.substr(at, 40);
  EXPECT_EQ(code.find("Start compilation FpChecks/swapped"), std::string::npos);
}

// With every pass on, field loads fold into the double operations that
// use them while a value is on the x87 stack, so each such object is
// tested for null first: once in its block, and again only after its
// local is written (rebound's b = c). A null object at either read
// throws as it does interpreted.
TEST(FpChecks, AnObjectTestedInItsBlockIsTestedAgainOnlyAfterItsLocalIsWritten) {
  for (const char* type : {"5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("FieldReads", type, {{"DARU_COMPILEOPT", kAllPasses}});
    ASSERT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "25.25 0.5\ndistance2 null\nrebound null\n");
    for (const auto& [method, tests] : {std::pair{"distance2", 1}, std::pair{"rebound", 2}}) {
      const std::string code = methodSection(run.gen, "FieldReads", method);
      ASSERT_NE(code, "") << method;
      int throwers = 0;
      for (size_t at = code.find("call ofs_exc_null_pointer"); at != std::string::npos;
           at = code.find("call ofs_exc_null_pointer", at + 1))
        ++throwers;
      EXPECT_EQ(throwers, tests) << method << "\n" << code;
    }
  }
}

// A product or sum stored straight into a double or float element is not
// rounded through the frame first, its array's checks between them: the
// element store rounds it, in range and beyond (infinities, zeros). The
// only stores to the frame left are the two narrowings to float.
TEST(FpChecks, AResultStoredIntoAnElementIsRoundedByTheStoreAlone) {
  for (const char* type : {"5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("ElementStores", type);
    ASSERT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled,
              "-3.375 -0.75 -3.375,Infinity 2.0E200 Infinity,0.0 2.0E-200 0.0,9.000000000000001E76 6.0E38 Infinity,\n");
    const std::string code = methodSection(run.gen, "ElementStores", "products");
    ASSERT_NE(code, "");
    auto count = [&code](const std::string& text) { return int(occurrences(code, text)); };
    EXPECT_EQ(count("fstp real8 ptr [esp"), 0) << code;
    EXPECT_EQ(count("fstp real4 ptr [esp"), 2) << code;
  }
}

}  // namespace torvane_test
