// Methods compiled through the real compile entry and run as machine code
// beside the interpreter: the outputs must agree, the methods the emitter
// can generate must have been compiled, and a method with a quadruple that
// has no generator yet must fail its compile cleanly and run interpreted.
#include "jit/harness/compilerun.h"
#include "jit/torvane/torvane.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/invokers.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using namespace torvane_test;

int attachOnly(jvm::Vm& vm, jvm::methodblock*, const jit_harness::compile_request&) {
  if (jvm::compilerHooks().written[jvm::LV_COMPILE_ENTRY] == 0) java_lang_Compiler_start(vm.linkVector());
  return 1;
}

constexpr const char* kLevelZero = "NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

// The methods of a class whose code was registered with a non-empty range
// ("register_committed_code0: ... range=A-B, ... (Class.name(sig)").
std::set<std::string> compiledMethods(const std::string& gen, const std::string& cls) {
  std::set<std::string> names;
  const std::string head = "register_committed_code0: ";
  for (size_t at = gen.find(head); at != std::string::npos; at = gen.find(head, at + 1)) {
    const std::string line = gen.substr(at, gen.find('\n', at) - at);
    const size_t r = line.find("range=");
    const size_t dash = line.find('-', r);
    const size_t comma = line.find(',', dash);
    if (r == std::string::npos || dash == std::string::npos || comma == std::string::npos) continue;
    if (line.substr(r + 6, dash - r - 6) == line.substr(dash + 1, comma - dash - 1)) continue;
    const size_t open = line.rfind('(' + cls + '.');
    if (open == std::string::npos) continue;
    const size_t name = open + cls.size() + 2;
    names.insert(line.substr(name, line.find('(', name) - name));
  }
  return names;
}

struct CompiledRun {
  jit_harness::compare_result result;
  std::string gen;
};

CompiledRun runCompiled(const std::string& cls, const char* processorType) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero},
                {"DARU_PROCESSOR_TYPE", processorType}};
  testing::internal::CaptureStderr();
  CompiledRun run{jit_harness::compile_run_compare({jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, cls,
                                           &attachOnly, {}),
          {}};
  testing::internal::GetCapturedStderr();
  run.gen = readText(dir.file("gen.txt"));
  return run;
}

}  // namespace

// Arithmetic with the edge values (shifts by 32 and more, the minimum
// divided by -1, division by zero caught by an interpreted caller),
// narrowing, branches, loops, switches (a compare chain, a jump table with
// fall-through cases, a compare tree over sparse keys with the extreme
// values) and static calls between compiled methods (recursion included,
// five arguments, two of them passed in memory), more live values than
// registers across a loop's blocks, nested loops, a switch and calls in a
// loop:
// every method but main runs compiled, on each processor model, with the
// interpreter's output.
TEST(EmitRun, IntMethodsRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("IntCode", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("caught / by zero"), std::string::npos);
    EXPECT_NE(run.result.compiled.find("caught through two / by zero"), std::string::npos);
    const std::set<std::string> compiled = compiledMethods(run.gen, "IntCode");
    for (const char* name : {"seven", "add", "mix", "shifts", "byConstants", "divide", "remainder", "narrow", "max",
                             "sum", "count", "small", "dense", "sparse", "nothing", "twice", "fib", "calls", "wide", "throughTwo", "five", "passFive", "pressure", "nested", "machine", "selfOps"})
      EXPECT_TRUE(compiled.count(name)) << name;
    // main calls methods not compiled yet and catches: no generator for
    // those yet, so its compile fails and it runs interpreted.
    EXPECT_FALSE(compiled.count("main"));
    EXPECT_NE(run.gen.find("no generator for quadruple OPC_"), std::string::npos);
  }
}

// The code of a compiled method keeps the registers its caller relies on:
// a method that needs more registers than the three argument registers
// saves and restores the preserved ones it uses.
TEST(EmitRun, PreservedRegistersAreSavedAroundTheirUse) {
  const CompiledRun run = runCompiled("IntCode", "6");
  const size_t mix = run.gen.find("Entering 2th pass: IntCode/mix");
  ASSERT_NE(mix, std::string::npos);
  // From the frame set-up on (the interpreter's entry before the gate
  // has a convention of its own).
  const size_t frame = run.gen.find("-- gen_frame_allocate starts", mix);
  const std::string body = run.gen.substr(frame, run.gen.find("USE_REGS", mix) - frame);
  const size_t line = run.gen.find("init_use_regs: n_invoke=0, n_callee_saved=", mix);
  ASSERT_NE(line, std::string::npos);
  const size_t names = run.gen.find("): ", line) + 3;
  const std::string saved = run.gen.substr(names, run.gen.find('\n', line) - names);
  EXPECT_FALSE(saved.empty()) << body;
  // Each saved register is stored before the body and loaded before ret.
  for (const char* reg : {"ebx", "ebp", "esi", "edi"}) {
    SCOPED_TRACE(reg);
    const bool isSaved = saved.find(reg) != std::string::npos;
    const size_t store = body.find(std::string("], ") + reg);
    const size_t load = body.find(std::string("mov ") + reg + ", [esp");
    const size_t ret = body.rfind("  ret");
    EXPECT_EQ(store != std::string::npos, isSaved) << body;
    EXPECT_EQ(load != std::string::npos && load < ret, isSaved) << body;
    if (body.find(std::string(" ") + reg + ",") != std::string::npos) {
      EXPECT_TRUE(isSaved) << body;
    }
  }
}

// The code trace names each quadruple as it is generated (the move family
// with "(idx n)"), each block with its flags, and the sections after the
// body.
TEST(EmitRun, TheCodeTraceShowsBlocksQuadruplesAndSections) {
  const CompiledRun run = runCompiled("IntCode", "6");
  const size_t twice = run.gen.find("Entering 2th pass: IntCode/twice");
  ASSERT_NE(twice, std::string::npos);
  const std::string body = run.gen.substr(twice, run.gen.find("USE_REGS", twice) - twice);
  for (const char* text : {"GEN_Q: IARGCOPY (idx 2) ", "GEN_Q: IINVOKE (idx: 4) ", "GEN_Q: IOP2(+) (idx: 10) ",
                           "GEN_Q: IRETURN (idx: 11) ", "BB[  1]", "bb is single entry\n",
                           "========== BB LINKAGE SECTION =========\n",
                           "========== CHA PATCH INFO SECTION =========\n"}) {
    EXPECT_NE(body.find(text), std::string::npos) << text << "\n" << body;
  }
}

// Every fixture program of the stand-in machine, with the compiler at the
// level-0 options: the methods the emitter can generate run compiled, the
// others interpreted, and the output is the installed runtime's.
TEST(EmitRun, EveryMachineFixtureKeepsItsOutput) {
  std::string list = JVM_FIXTURE_NAMES;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string name = list.substr(start, end - start);
    start = end + 1;
    SCOPED_TRACE(name);
    TempDir dir;
    ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", kLevelZero}};
    testing::internal::CaptureStderr();
    const jit_harness::compare_result r =
        jit_harness::compile_run_compare({jvm::bootClassFolder(), fixtureClassFolder()}, name, &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.compiled;
    EXPECT_EQ(r.compiled, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
  }
}

// Long arithmetic, multiplication, division (the minimum by -1 among
// them), shifts by every count class, compares and branches, and a
// division by zero caught by the interpreted caller: the long methods run
// compiled with the interpreter's output on each processor model.
TEST(EmitRun, LongMethodsRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("LongCode", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("caught / by zero"), std::string::npos) << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "LongCode");
    for (const char* name : {"mix", "shifts", "divisions", "compares", "logic", "divideByZero", "intLoop"})
      EXPECT_TRUE(compiled.count(name)) << name;
  }
}

// Dense switches compiled as jump tables (a default case storing a
// constant, gaps between the keys filled with the default, cases storing
// into two places, cases using values held in registers across the
// dispatch, more live values than registers, cases at the top of the int
// range), over keys below, inside, between and above the cases (wrapped
// past the maximum for the last): every method but main and one with a
// hundred sparse keys runs compiled, on each processor model, with the
// interpreter's output. The table's entry is loaded through a register of
// its own: with the key's register handed out again for the table's
// address ("mov edx, [edx+edx*4]"), the jump went to an address read from
// nowhere and the program ended in a NullPointerException; with the
// table's register taken after the state the cases start from was saved,
// a value it had held was taken for still there ("crowded").
TEST(EmitRun, SwitchMethodsRunCompiledWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("Switches", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "Switches");
    for (const char* name : {"dense", "gaps", "twoPlaces", "kept", "crowded", "top"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(compiled.count(name));
      // The second pass's dispatch: "mov K, [B+K*4]" then "jmp K".
      const size_t pass = run.gen.find(std::string("Entering 2th pass: Switches/") + name + " ");
      ASSERT_NE(pass, std::string::npos);
      const size_t sw = run.gen.find("GEN_Q: SWITCH", pass);
      ASSERT_NE(sw, std::string::npos);
      const size_t load = run.gen.find("*4]", sw);
      ASSERT_NE(load, std::string::npos);
      const size_t open = run.gen.rfind('[', load);
      const size_t plus = run.gen.find('+', open);
      const std::string base = run.gen.substr(open + 1, plus - open - 1);
      const std::string index = run.gen.substr(plus + 1, load - plus - 1);
      EXPECT_NE(base, index) << run.gen.substr(sw, load - sw + 3);
      EXPECT_NE(run.gen.find("jmp " + index, load), std::string::npos);
    }
    // A hundred sparse keys need the run-time search: the compile fails
    // cleanly and the method runs interpreted.
    EXPECT_FALSE(compiled.count("hundred"));
    EXPECT_NE(run.gen.find("no generator for this form of quadruple OPC_SWITCH"), std::string::npos);
  }
}
