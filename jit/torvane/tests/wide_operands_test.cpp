// Long, float and double fields, statics and array elements read by the
// instruction that uses them, straight from where they lie: the methods run
// compiled with java's output at level 0 on each processor model and at
// level 2, each use names the load folded into it, and the listing shows
// the memory forms.
#include "emit_run.h"
#include "frontend_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

namespace torvane_test {
namespace {

// The second-pass trace of one method.
std::string section(const std::string& gen, const std::string& method) {
  return methodSection(gen, "WideOperands", method);
}

bool has(const std::string& text, const char* pattern) { return std::regex_search(text, std::regex(pattern)); }

// Uses and the loads folded into them, by opcode: LOP2 13, FOP2 22,
// DOP2 30, LRETURN 44, FRETURN 45, DRETURN 46, L2F 88, L2D 89, F2I 90,
// F2L 91, F2D 92, D2I 93, D2L 94, D2F 95, FARGCOPY 123, DARGCOPY 125,
// FCMP2_JMP 146, DCMP2_JMP 147, LCMP2_JMP 148;
// LALOAD 16, FALOAD 24, DALOAD 32, LGETFIELD 61, FGETFIELD 62,
// DGETFIELD 63, LGETSTATIC 71, FGETSTATIC 72, DGETSTATIC 73.
// The long ones fold at level 0, where each long load goes to a local
// that only its use reads.
const std::pair<const char*, const char*> kLongFolds[] = {
    {"longs", "opc=13(def=61)"},    {"longs", "opc=13(def=71)"},      {"longs", "opc=13(def=16)"},
    {"fromLong", "opc=89(def=61)"}, {"fromLongs", "opc=88(def=16)"},  {"fromStatic", "opc=89(def=71)"},
    {"lsum", "opc=13(def=16)"},     {"longOfNull", "opc=13(def=61)"},  {"getBig", "opc=44(def=61)"},
    {"getCounter", "opc=44(def=71)"}, {"lat", "opc=44(def=16)"},    {"longCompares", "opc=148(def=61)"},
    {"longCompares", "opc=148(def=71)"}, {"longCompares", "opc=148(def=16)"},
};
// The floating-point ones fold where the value goes to a local rather
// than onto the x87 stack: at level 2.
const std::pair<const char*, const char*> kFpFolds[] = {
    {"doubles", "opc=30(def=73)"},   {"doubles", "opc=30(def=32)"},  {"floats", "opc=22(def=72)"},
    {"toInt", "opc=93(def=63)"},     {"toInt", "opc=90(def=62)"},    {"toLong", "opc=94(def=32)"},
    {"toLong", "opc=91(def=72)"},    {"widen", "opc=92(def=24)"},    {"narrow", "opc=95(def=63)"},
    {"getWeight", "opc=46(def=63)"}, {"getScale", "opc=45(def=72)"}, {"at", "opc=46(def=32)"},
    {"fat", "opc=45(def=24)"},       {"passes", "opc=125(def=63)"},  {"passes", "opc=123(def=24)"},
    {"passes", "opc=125(def=73)"},   {"fpCompares", "opc=147(def=63)"}, {"fpCompares", "opc=146(def=72)"},
    {"fpCompares", "opc=146(def=24)"},
};

TEST(WideOperands, FoldedLongFloatAndDoubleLoadsKeepJavasResults) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/WideOperands.txt");
  ASSERT_FALSE(expected.empty());
  std::string sections[std::size(kFpFolds)];
  std::string doubles;
  int runs = 0;
  expectRunsAtLevelsZeroAndTwo(
      "WideOperands", expected,
      {"longs", "doubles", "floats", "toInt", "toLong", "widen", "narrow", "fromLong", "fromLongs", "fromStatic",
       "getWeight", "getScale", "at", "fat", "ofNull", "longOfNull", "guarded", "element", "third", "sum", "lsum", "getBig", "getCounter", "lat", "passes", "twice", "half", "longCompares", "fpCompares", "mixLongs"},
      [&](const CompiledRun& run) {
        for (size_t i = 0; i < std::size(kFpFolds); ++i) sections[i] += section(run.gen, kFpFolds[i].first);
        doubles += section(run.gen, "doubles");
        // Every method compiles at the level it was offered at: none is
        // retried lower (main's stores of a double that an operation then
        // reads from the operand stack among them).
        EXPECT_EQ(run.err.find("Start compilation"), std::string::npos) << run.err;
        // The first three runs are at level 0 (processor types 4, 5, 6).
        if (++runs > 3) return;
        // On the Pentium Pro long locals that die in their block are read
        // from their frame slots, both words.
        if (runs == 3) {
          const std::string mix = section(run.gen, "mixLongs");
          EXPECT_TRUE(has(mix, "adc e[a-z]+, \\[esp\\+[0-9a-f]+h\\]")) << mix;
          EXPECT_TRUE(has(mix, "sbb e[a-z]+, \\[esp\\+[0-9a-f]+h\\]")) << mix;
        }
        // A double constant pairs with any use (it reaches the use as a
        // constant record, untraced).
        EXPECT_EQ(run.gen.find("memoprnd - unsupported def bytecode 28\n"), std::string::npos);
        for (const auto& [method, fold] : kLongFolds)
          EXPECT_NE(section(run.gen, method).find(std::string("memoprnd - used for ") + fold), std::string::npos)
              << method << " " << fold << "\n" << section(run.gen, method);
        // The long pair read through the object's register, at the
        // static's address and at the element's (array, index * 8).
        const std::string longs = section(run.gen, "longs");
        EXPECT_TRUE(has(longs, "adc e[a-z]+, \\[e[a-z]+\\+0ch\\]")) << longs;
        EXPECT_TRUE(has(longs, "sbb e[a-z]+, \\[-?[0-9a-f]+h\\]")) << longs;
        EXPECT_TRUE(has(longs, "sub e[a-z]+, \\[e[a-z]+\\+e[a-z]+\\*8\\+08h\\]")) << longs;
        // A long converted by fild straight from the field.
        EXPECT_TRUE(has(section(run.gen, "fromLong"), "fild qword ptr \\[e[a-z]+\\+08h\\]"));
        // The index compared with the array's length where it lies; the
        // stub reads the length for the message (caught, "length 1").
        const std::string third = section(run.gen, "third");
        EXPECT_NE(third.find("memoprnd - used for opc=141(def=83)"), std::string::npos) << third;
        EXPECT_TRUE(has(third, "cmp e[a-z]+, \\[e[a-z]+\\] ")) << third;
        EXPECT_TRUE(has(third, "mov ecx, \\[e[a-z]+\\] [\\s\\S]*call ofs_exc_array_outofbounds")) << third;
      });
  EXPECT_EQ(runs, 4);
  // Without the bytecode-level optimisation main keeps its stores of array
  // lengths to locals: such a length is not folded, and the trace says so.
  const CompiledRun plain = runCompiled("WideOperands", "6", {{"DARU_COMPILEOPT", std::string(kLevelZero) + ";NBCOPT"}});
  EXPECT_EQ(plain.result.compiled, expected);
  EXPECT_NE(plain.gen.find("memoprnd - unsupported use bytecode 3(def=83)\n"), std::string::npos);
  for (size_t i = 0; i < std::size(kFpFolds); ++i)
    EXPECT_NE(sections[i].find(std::string("memoprnd - used for ") + kFpFolds[i].second), std::string::npos)
        << kFpFolds[i].first << " " << kFpFolds[i].second;
  // The x87 operations read the static at its address and the element
  // through the array's and the index's registers.
  EXPECT_TRUE(has(doubles, "fmul real8 ptr \\[-?[0-9a-f]+h\\]")) << doubles;
  EXPECT_TRUE(has(doubles, "fdiv real8 ptr \\[e[a-z]+\\+e[a-z]+\\*8\\+08h\\]")) << doubles;
}

// The inlining guards of a receiver's class (run-time guards, no patch
// sites) compare the method table and the method block where they lie,
// with java's output.
TEST(WideOperands, InliningGuardsReadTheMethodTableAndBlockWhereTheyLie) {
  const std::string expected = readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/Specialize.txt");
  ASSERT_FALSE(expected.empty());
  const CompiledRun run = runCompiled("Specialize", "6", {{"DARU_COMPILEOPT", std::string(kInliningLevelTwo) + ";NCHA"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, expected);
  // METHODBLOCKCHECK 165 with METHODBLOCKLOAD 157, MTADDRESSCHECK 166
  // with METHODTABLELOAD 158.
  for (const char* fold : {"opc=165(def=157)", "opc=166(def=158)"})
    EXPECT_NE(run.gen.find(std::string("memoprnd - used for ") + fold), std::string::npos) << fold;
  const size_t guard = run.gen.find("GEN_Q: MTADDRESSCHECK");
  ASSERT_NE(guard, std::string::npos);
  EXPECT_TRUE(has(run.gen.substr(guard, 600), "cmp dword ptr \\[e[a-z]+\\], [0-9a-f]+h")) << run.gen.substr(guard, 600);
  const size_t check = run.gen.find("GEN_Q: METHODBLOCKCHECK");
  ASSERT_NE(check, std::string::npos);
  EXPECT_TRUE(has(run.gen.substr(check, 600), "cmp dword ptr \\[e[a-z]+\\+[0-9a-f]+h\\], [0-9a-f]+h"))
      << run.gen.substr(check, 600);
}

// The array store checks read the array's element class where it lies,
// straight into the register the check compares and passes (CLASSTYPECHECK
// 145 with TARGETTYPELOAD 143), at level 0 and 2, with the interpreter's
// output (refused stores among them).
TEST(WideOperands, StoreChecksReadTheElementClassWhereItLies) {
  for (const std::string& options : {std::string(kLevelZero),
                                    std::string("NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
                                                "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;"
                                                "NQMOVECOPY;NLOOPVERSIONING")}) {
    SCOPED_TRACE(options);
    const CompiledRun run = runCompiled("CacheChecks", "6", {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n----\n" << run.result.compiled;
    const size_t fold = run.gen.find("memoprnd - used for opc=145(def=143)\n");
    ASSERT_NE(fold, std::string::npos);
    EXPECT_TRUE(has(run.gen.substr(fold, 200), "mov e[a-z]+, \\[e[a-z]+\\+e[a-z]+\\*4\\+08h\\]"))
        << run.gen.substr(fold, 200);
  }
}

}  // namespace
}  // namespace torvane_test
