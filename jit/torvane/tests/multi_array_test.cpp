// Arrays of several dimensions made by compiled code: the helper that
// resolves the array class when the compile could not, the quick one for a
// resolved class, any number of dimensions, one add removing the call's
// arguments and the dimensions; and values on the x87 operand stack kept
// across the helpers' calls of allocations and casts.
#include "emit_run.h"

#include <cstring>
#include <string>

using namespace torvane_test;

namespace {

// The passes on, inlining among them.
constexpr const char* kInlining = "NMMI2JIT;NBUILTIN";

std::string javaOutput() { return readText(std::string(FRONTEND_EXPECTED_DIR) + "/MultiArrays.txt"); }

const char* const kMethods[] = {"cube",     "grid",    "cells",     "nine",     "nineCells", "twelve",
                                "sizedSum", "castSum", "castTwice", "cellSum",  "viaOther",  "main"};

// The instruction after the first call of helper in method's listing.
std::string afterCall(const CompiledRun& run, const char* method, const std::string& helper) {
  const std::string listing = methodListing(run.gen, "MultiArrays", method);
  const std::string call = "call " + helper + "\n";
  const size_t at = listing.find(call);
  if (at == std::string::npos) return "no " + call + listing;
  const size_t next = at + call.size();
  return listing.substr(next, listing.find('\n', next) - next);
}

struct Made {
  const char* method;
  const char* add;  // 4 x dimensions + 24
};

void expectJavasOutputCompiled(const CompiledRun& run) {
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, javaOutput());
  const std::set<std::string> compiled = compiledMethods(run.gen, "MultiArrays");
  for (const char* name : kMethods) EXPECT_TRUE(compiled.count(name)) << name;
}

}  // namespace

// Compiled at their first calls, every class resolved: java's output, the
// quick helper, and the add after it.
TEST(MultiArrayRun, ResolvedClassesOfAnyDimensionGiveJavasArrays) {
  ASSERT_FALSE(javaOutput().empty());
  const std::pair<const char*, std::string> runs[] = {
      {"4", kLevelZero}, {"5", kLevelZero}, {"6", kLevelZero}, {"6", kInlining}};
  for (const auto& [type, options] : runs) {
    SCOPED_TRACE(std::string(type) + " " + options);
    const CompiledRun run = runCompiled("MultiArrays", type, {{"DARU_COMPILEOPT", options}});
    expectJavasOutputCompiled(run);
    for (const Made& m : {Made{"cube", "add esp, 24h"}, Made{"grid", "add esp, 20h"}, Made{"cells", "add esp, 20h"},
                          Made{"nine", "add esp, 3ch"}, Made{"nineCells", "add esp, 3ch"},
                          Made{"twelve", "add esp, 48h"}, Made{"sizedSum", "add esp, 20h"}})
      EXPECT_EQ(afterCall(run, m.method, "ofs_jit_multianewarray_quick"), m.add) << m.method;
  }
}

// Compiled before the program runs, MultiCell off the class path: its
// arrays come from the resolving helper, its casts through the class
// gates (also those of another class's methods, through that class's
// pool) and with a float on the x87 operand stack; the output is java's.
TEST(MultiArrayRun, ClassesResolvedAfterTheCompileGiveJavasArrays) {
  // MultiCell is off the class path while the methods compile.
  const SplitClassPath path([](const std::string& n) { return n == "MultiArrays.class" || n == "MultiCasts.class"; },
                            [](const std::string& n) { return n == "MultiCell.class"; });
  const jit_harness::compiler_entry compileAhead = compileAheadWithoutLate(path);
  for (const auto& [type, options] :
       {std::pair<const char*, std::string>{"4", kLevelZero}, {"6", kInlining}}) {
    SCOPED_TRACE(std::string(type) + " " + options);
    const CompiledRun run =
        runCompiledOn(path.classPath(), "MultiArrays", type, {{"DARU_COMPILEOPT", options}}, compileAhead);
    expectJavasOutputCompiled(run);
    for (const Made& m : {Made{"cells", "add esp, 20h"}, Made{"nineCells", "add esp, 3ch"}})
      EXPECT_EQ(afterCall(run, m.method, "ofs_jit_multianewarray"), m.add) << m.method;
    EXPECT_EQ(afterCall(run, "cube", "ofs_jit_multianewarray_quick"), "add esp, 24h");
    EXPECT_NE(methodListing(run.gen, "MultiArrays", "cellSum").find("call ofs_checkcast\n"), std::string::npos);
  }
}
