// Compile control with the pipeline as it stands: every attempt fails at
// each level, the machine's own invoker is put back and the programs run
// interpreted with the same output as the installed Java runtime.
#include "jit/harness/compilerun.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/invokers.h"
#include "jit/vmapi/linkvector.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <cstring>
#include <set>

namespace {

using namespace torvane_test;

// Attaches the compiler to the machine of the compiled run; every method is
// then compiled (or not) through the compile entry on its first call.
int attachOnly(jvm::Vm& vm, jvm::methodblock*, const jit_harness::compile_request&) {
  if (jvm::compilerHooks().written[jvm::LV_COMPILE_ENTRY] == 0) java_lang_Compiler_start(vm.linkVector());
  return 1;
}

std::vector<std::string> fixtureNames() { return machineFixtureNames(); }

// The distinct "Exitting PASS" lines of a code-generation trace.
std::string exitLines(const std::string& gen);

TEST(CompileControl, EveryFixtureKeepsItsOutputAtLevelTwo) {
  TempDir dir;
  // The run-time trace shares the gen file.
  ScopedEnv env{{"DARU_RTFILE", dir.file("rt.txt")}, {"DARU_XGENFILE", dir.file("gen.txt")}};
  for (const std::string& name : fixtureNames()) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    jit_harness::compare_result r =
        jit_harness::compile_run_compare({jvm::bootClassFolder(), fixtureClassFolder()}, name, &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.compiled;
    EXPECT_EQ(r.compiled, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
  }
  // With every pass on, level 2 gets through the whole quadruple phase:
  // no compile falls back from it there.
  std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos) << exitLines(gen);
  EXPECT_FALSE(std::filesystem::exists(dir.file("rt.txt")));
  EXPECT_NE(gen.find("Unlock semaphore by Thread EE="), std::string::npos);
}

std::string exitLines(const std::string& gen) {
  std::set<std::string> lines;
  for (size_t at = gen.find("Exitting PASS"); at != std::string::npos; at = gen.find("Exitting PASS", at + 1))
    lines.insert(gen.substr(at, gen.find('\n', at) - at));
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// The methods whose level-2 attempt installed code: a method's section of
// the trace that registers a non-empty code range with no failed attempt
// before it.
int levelTwoCompiles(const std::string& gen) {
  const std::string head = "################ method: ";
  int count = 0;
  for (size_t at = gen.find(head); at != std::string::npos;) {
    const size_t next = gen.find(head, at + 1);
    const std::string section = gen.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next;
    const size_t failed = section.find("Exitting PASS");
    for (size_t r = section.find("register_committed_code0: "); r != std::string::npos && r < failed;
         r = section.find("register_committed_code0: ", r + 1)) {
      const size_t range = section.find("range=", r);
      const size_t dash = section.find('-', range);
      const size_t comma = section.find(',', dash);
      if (section.substr(range + 6, dash - range - 6) != section.substr(dash + 1, comma - dash - 1)) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The options that leave out every optimising pass and inlining.
constexpr const char* kNoOptimisingPasses = "NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

// The front end's fixture program compiled and run beside the interpreter.
jit_harness::compare_result runFrontEndFixture(const char* mainClass = "FrontEnd") {
  testing::internal::CaptureStderr();
  jit_harness::compare_result r = jit_harness::compile_run_compare(
      {jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, mainClass, &attachOnly, {});
  testing::internal::GetCapturedStderr();
  return r;
}

// With the passes after the front end and the bytecode-level driver
// switched off, every method of the front end's fixture gets through stack
// mapping, the quadruple phase and code generation at level 2 (its
// synchronized block and its call of Object's hashCode included), with the
// lock released.
TEST(CompileControl, TheFrontEndsFixtureReachesTheQuadruplePhaseAndRunsInterpreted) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")},
                {"DARU_COMPILEOPT", kNoOptimisingPasses}};
  jit_harness::compare_result r = runFrontEndFixture();
  EXPECT_TRUE(r.matches()) << r.compiled;
  EXPECT_EQ(r.compiled_count(), 0);
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos) << exitLines(gen);
  EXPECT_EQ(gen.find("Exitting PASS 4-2 "), std::string::npos) << exitLines(gen);
  // No method stops before the quadruple phase.
  EXPECT_EQ(gen.find("Exitting PASS 1"), std::string::npos);
  EXPECT_EQ(gen.find("Exitting PASS 2"), std::string::npos);
  EXPECT_EQ(gen.find("Exitting PASS 3-0 "), std::string::npos);
  EXPECT_NE(gen.find("Unlock semaphore by Thread EE="), std::string::npos);
}

// The level-2 options that switch off the optimising passes not built.
constexpr const char* kLevelTwoOptions =
    "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
    "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";

// With the optimising passes that are not built switched off by their own
// options, the methods that get through the bytecode-level driver at level 2
// run the rest of the quadruple phase in its order (goto elimination,
// reaching definitions, the synchronisation optimisation, meantime, call
// dominance); no method fails inside the quadruple phase, and the program
// keeps its output. Now that the code generator builds the forms these
// methods use, a level-2 compile either installs its code or still ends at
// register management; the methods that need the dataflow analyses end
// cleanly in the bytecode-level driver ("Exitting PASS 2", position 1101).
TEST(CompileControl, LevelTwoRunsTheBuiltOptimisingPassesAndStopsAtRegisterManagement) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")},
                {"DARU_COMPILEOPT", kLevelTwoOptions}};
  jit_harness::compare_result r = runFrontEndFixture();
  EXPECT_TRUE(r.matches()) << r.compiled;
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_TRUE(gen.find("Exitting PASS 4-2 of JITGenNativeCode (opt=2)\n") != std::string::npos ||
              levelTwoCompiles(gen) > 0)
      << exitLines(gen);
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos) << exitLines(gen);
  EXPECT_EQ(gen.find("not available"), std::string::npos);
  EXPECT_NE(gen.find("Unlock semaphore by Thread EE="), std::string::npos);
  for (size_t at = gen.find("Exitting PASS 2 "); at != std::string::npos; at = gen.find("Exitting PASS 2 ", at + 1))
    EXPECT_EQ(gen.rfind("fail_pos=1101\n", at), gen.rfind('\n', gen.rfind('\n', at) - 1) + 1)
        << gen.substr(gen.rfind("################ method: ", at), 200);
}

// The bytecode patterns, the commoning and move copy switched on at level
// 2, then the synchronisation optimisation, the put optimisation, the
// commoning, move copy and the patterns each switched off alone, and all on
// under the dataflow option (which lets methods with loops through the
// bytecode-level driver): the fixture programs' output and the levels
// reached stay the same. Now that the code generator builds every form these
// programs use, a method that gets through the quadruple phase at level 2
// compiles whole, or (in the fixture's front end program) still ends at
// register management; without the dataflow option the methods with four
// blocks or more end cleanly in the bytecode-level driver ("Exitting PASS
// 2", position 1101: the dataflow analyses they would need are not built)
// and run interpreted. None fails inside the quadruple phase.
TEST(CompileControl, LevelTwoGivesTheSameResultsWithEachBuiltPassSwitchedOnOrOff) {
  std::string levelTwo = kLevelTwoOptions;
  levelTwo.replace(levelTwo.find(";NQCOMMONING"), 12, "");
  levelTwo.replace(levelTwo.find(";NQMOVECOPY"), 11, "");
  const std::string builtOn = levelTwo.replace(levelTwo.find(";NPSEUDOOP"), 10, "");
  for (const char* program : {"FrontEnd", "Commoning", "Hoisting", "Patterns", "Copies"})
  for (const std::string& options : {builtOn, builtOn + ";NQSYNCOPT", builtOn + ";NQCOMMONING_PUT",
                                     builtOn + ";NQCOMMONING", builtOn + ";NQMOVECOPY", builtOn + ";NPSEUDOOP",
                                     "NDATAFLOW;" + builtOn}) {
    SCOPED_TRACE(std::string(program) + " " + options);
    TempDir dir;
    ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", options}};
    jit_harness::compare_result r = runFrontEndFixture(program);
    EXPECT_TRUE(r.matches()) << r.compiled;
    const std::string gen = readText(dir.file("gen.txt"));
    EXPECT_TRUE(gen.find("Exitting PASS 4-2 of JITGenNativeCode (opt=2)\n") != std::string::npos ||
                levelTwoCompiles(gen) > 0)
        << exitLines(gen);
    EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos) << exitLines(gen);
    EXPECT_EQ(gen.find("not available"), std::string::npos);
    for (size_t at = gen.find("Exitting PASS 2 "); at != std::string::npos; at = gen.find("Exitting PASS 2 ", at + 1))
      EXPECT_EQ(gen.rfind("fail_pos=1101\n", at), gen.rfind('\n', gen.rfind('\n', at) - 1) + 1)
          << gen.substr(gen.rfind("################ method: ", at), 200);
  }
}

namespace {

// Every machine fixture at level 2 with the given options, beside the
// interpreter. Each set of options runs in a process of its own: after
// some twenty machines in one process a later machine's first compile
// found no current environment (a limit of the machine's repeated
// attachment, not of the passes).
void expectEveryFixtureAtLevelTwo(const std::string& options) {
  auto run = [&options](const std::string& name) {
    SCOPED_TRACE(options + " " + name);
    testing::internal::CaptureStderr();
    jit_harness::compare_result r =
        jit_harness::compile_run_compare({jvm::bootClassFolder(), fixtureClassFolder()}, name, &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.compiled;
    EXPECT_EQ(r.compiled, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
  };
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", options}};
  for (const std::string& name : fixtureNames())
    if (!startsThreads(name)) run(name);
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos) << exitLines(gen);
  EXPECT_EQ(gen.find("not available"), std::string::npos);
  for (const std::string& name : fixtureNames())
    if (startsThreads(name)) run(name);
}

std::string builtLevelTwo() {
  std::string levelTwo = kLevelTwoOptions;
  levelTwo.replace(levelTwo.find(";NQCOMMONING"), 12, "");
  levelTwo.replace(levelTwo.find(";NQMOVECOPY"), 11, "");
  levelTwo.replace(levelTwo.find(";NPSEUDOOP"), 10, "");
  levelTwo.replace(levelTwo.find(";NQARRAYCHECK"), 13, "");
  return levelTwo;
}

}  // namespace

// Every program of the machine's fixtures at level 2 with the built
// optimising passes on (under the dataflow option, and without it): the
// output the installed runtime recorded, and no compile fails inside the
// quadruple phase.
TEST(CompileControl, EveryFixtureGivesItsOutputWithTheBuiltLevelTwoPassesOn) {
  expectEveryFixtureAtLevelTwo(builtLevelTwo());
}

TEST(CompileControl, EveryFixtureGivesItsOutputWithTheBuiltLevelTwoPassesAndNoDataflow) {
  expectEveryFixtureAtLevelTwo("NDATAFLOW;" + builtLevelTwo());
}

// The level-2 debug trace of one method of the commoning fixture shows the
// commoning's expression table and dataflow among the compile's other
// passes, every dump written without harm (with the dataflow option, under
// which the bytecode-level driver gets through a loop).
TEST(CompileControl, TheLevelTwoTraceShowsTheCommoning) {
  std::string levelTwo = kLevelTwoOptions;
  levelTwo.replace(levelTwo.find(";NQCOMMONING"), 12, "");
  levelTwo.replace(levelTwo.find(";NQMOVECOPY"), 11, "");
  levelTwo.replace(levelTwo.find(";NPSEUDOOP"), 10, "");
  TempDir dir;
  ScopedEnv env{{"DARU_DEBUGFILE", dir.file("debug.txt")}, {"DARU_DEBUGLEVEL", "30"},
                {"DARU_DEBUGSTATUS", "DFAO"}, {"DARU_FILECBNAME", "Commoning"}, {"DARU_FILEMBNAME", "area"},
                {"DARU_COMPILEOPT", "NDATAFLOW;" + levelTwo}};
  jit_harness::compare_result r = runFrontEndFixture("Commoning");
  EXPECT_TRUE(r.matches());
  const std::string debug = readText(dir.file("debug.txt"));
  for (const char* text : {"================== COMMONING LOG area(Commoning) ==============\n", "== HASH TABLE ==\n",
                           "=== Dataflow commoning {area} OPT, n_replace === n_exprtable="}) {
    SCOPED_TRACE(text);
    EXPECT_NE(debug.find(text), std::string::npos) << debug.substr(debug.size() > 3000 ? debug.size() - 3000 : 0);
  }
}

// At level 2 the debug trace of one method shows goto elimination and call
// dominance at work, with the dataflow dumps switched on (meantime waits
// for the dataflow option, under which the bytecode-level driver does not
// yet get through this method).
TEST(CompileControl, TheLevelTwoTraceShowsTheOptimisingPasses) {
  TempDir dir;
  ScopedEnv env{{"DARU_DEBUGFILE", dir.file("debug.txt")}, {"DARU_DEBUGLEVEL", "30"},
                {"DARU_DEBUGSTATUS", "DFAO"}, {"DARU_FILECBNAME", "FrontEnd"}, {"DARU_FILEMBNAME", "loopCalls"},
                {"DARU_COMPILEOPT", std::string("NDATAFLOW;") + kLevelTwoOptions}};
  jit_harness::compare_result r = runFrontEndFixture();
  EXPECT_TRUE(r.matches());
  const std::string debug = readText(dir.file("debug.txt"));
  for (const char* text : {"goto_elimination start!!!\n", "goto_elimination end!!!\n",
                           "===== CALL DOMINANCE ANALYSIS START =====\n", "===== CALL DOMINANCE ANALYSIS END =====\n"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(debug.find(text), std::string::npos);
  }
  EXPECT_EQ(debug.find("MEANTIME ANALYSIS"), std::string::npos);
}

// The method trace shows the prescan, the translation of each block and the
// block table after the front end.
TEST(CompileControl, TheMethodTraceShowsThePrescanAndTheTranslation) {
  TempDir dir;
  ScopedEnv env{{"DARU_ILFILE", dir.file("il.txt")}, {"DARU_DEBUGLEVEL", "10"},
                {"DARU_FILECBNAME", "FrontEnd"}, {"DARU_FILEMBNAME", "max"},
                {"DARU_COMPILEOPT", kNoOptimisingPasses}};
  jit_harness::compare_result r = runFrontEndFixture();
  EXPECT_TRUE(r.matches());
  const std::string il = readText(dir.file("il.txt"));
  for (const char* text : {"PRESCAN_METHOD: FrontEnd max (II)I\n",
                           "\tB   0(   0): iload_0             [ 1]:  26\n",
                           "\t    2(   2): if_icmple           [ 3]: 164   0   5\n",
                           "\tB   3(   5): iload_0             [ 1]:  26\n",
                           "MMMMM Cattr generation: FrontEnd max (II)I (code_length=9) MMMMMMMMMM\n",
                           "\t[    2]   0(   5):  iload_0             [ 1]:  26",
                           "----- BGN: dfs list generation FrontEnd max (II)I ----------\n",
                           "\n##### ENTRY: gencode_optimization (max (II)I {FrontEnd}) #####\n    reset size:\n",
                           "        compile_status : ",
                           "##### EXIT: optimization_driver (max (II)I {FrontEnd}) #####\n",
                           "\nhhhhhhh intersession max (II)I {FrontEnd} hhhhhhhh\n    old maxstack  : ",
                           "-------------------------------\n    new maxstack  : ",
                           "hhhhhhhhhhhhhhhhhhhhhhhhhhhhh\n",
                           "\n---------- result of buffer size expansion (max (II)I {FrontEnd}) ----------\n"
                           "        n_inc_bb      =    1\n",
                           "---------- result of optimize driver (FrontEnd max (II)I) ----------\n"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(il.find(text), std::string::npos);
  }
  // Each pass of the bytecode optimiser is followed by the method's dump.
  const size_t last = il.find("---------- result of optimize driver (FrontEnd max (II)I) ----------\n");
  EXPECT_NE(il.find("mmmmm Method_info ", last), std::string::npos);
}

// The debug file holds the optimised method between the result title of
// the bytecode optimisation and its closing sizes.
TEST(CompileControl, TheDebugFileShowsTheOptimisedMethodBeforeItsFinalSize) {
  TempDir dir;
  ScopedEnv env{{"DARU_DEBUGFILE", dir.file("debug.txt")}, {"DARU_FILECBNAME", "FrontEnd"},
                {"DARU_FILEMBNAME", "max"},
                {"DARU_COMPILEOPT", kNoOptimisingPasses}};
  jit_harness::compare_result r = runFrontEndFixture();
  EXPECT_TRUE(r.matches());
  const std::string debug = readText(dir.file("debug.txt"));
  const size_t title = debug.find("\n---------- result of gencode optimization (max (II)I {FrontEnd}) ----------\n");
  ASSERT_NE(title, std::string::npos) << debug;
  const size_t end = debug.find("\n\n    final size:\n", title);
  ASSERT_NE(end, std::string::npos);
  const std::string between = debug.substr(title, end - title);
  for (const char* text : {"mmmmm Method_info ", "sssss Codeattr"}) EXPECT_NE(between.find(text), std::string::npos) << text << between;
}

// The debug trace of a compile shows the stack simulation, the bytecode
// transformation and the quadruples of the method.
TEST(CompileControl, TheDebugTraceShowsStackMappingAndTheQuadruples) {
  TempDir dir;
  ScopedEnv env{{"DARU_DEBUGFILE", dir.file("debug.txt")}, {"DARU_FILECBNAME", "FrontEnd"},
                {"DARU_FILEMBNAME", "sum"},
                {"DARU_COMPILEOPT", kNoOptimisingPasses}};
  jit_harness::compare_result r = runFrontEndFixture();
  EXPECT_TRUE(r.matches());
  const std::string debug = readText(dir.file("debug.txt"));
  for (const char* text : {"Entering stack register allocation : sum\n", "Enter stack trace in Basic Block \n",
                           "trace stack     Max=", "result of making double vector for BB\n",
                           "Local Variable Info .....  \n", "Enter Put Const Table -------------\n",
                           "        Create New entry 1\n", " th aload handle as array\n",
                           "Entering Bytecode Transformation\n", "Leaving Bytecode Transformation\n",
                           "Entering Generate Quadruple\n", "sssss Codeattr with Quadruple ",
                           "    sum ([I)I {FrontEnd}\n", "ALOCALCOPY", "SIZECHECK", "Leaving Generate Quadruple\n"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(debug.find(text), std::string::npos);
  }
}

// The work region filled and the heap held at its size, but for one free
// block of `hole` bytes; given back at the end.
class ExhaustedWorkMemory {
 public:
  explicit ExhaustedWorkMemory(uint32_t hole = 0) {
    torvane::jit_mem_set_heap_limit(torvane::jit_mem_heap_used());
    void* room = hole ? torvane::jit_mem_alloc(hole, torvane::MEM_ATTACH) : nullptr;
    for (uint32_t size : {60000u, 4000u, 200u, 8u})
      while (void* p = torvane::jit_mem_alloc(size, torvane::MEM_ATTACH)) filler_.push_back(p);
    torvane::jit_mem_free(room);
  }
  ~ExhaustedWorkMemory() {
    for (void* p : filler_) torvane::jit_mem_free(p);
    torvane::jit_mem_set_heap_limit(0);
  }
  ExhaustedWorkMemory(const ExhaustedWorkMemory&) = delete;
  ExhaustedWorkMemory& operator=(const ExhaustedWorkMemory&) = delete;

 private:
  std::vector<void*> filler_;
};

// A method whose compile failed keeps the machine's own invoker (the one
// for methods with handlers when it has any), is not marked compiled and
// adds no registry entry; the thread is back in bytecode mode with no
// compiled frame and no pool left.
void expectGivenUp(jvm::Vm& vm, jvm::methodblock* mb, int registered) {
  EXPECT_EQ(mb->invoker, mb->exception_table_length ? reinterpret_cast<jvm::invoker_t>(uintptr_t(
                                                          vm.extendedLinkVector()[jvm::XV_INVOKER_EXC]))
                                                    : &jvm_interpreter_invoker);
  EXPECT_FALSE(mb->fb.access & jvm::ACC_MACHINE_COMPILED);
  EXPECT_EQ(vm.env()->jit_ee.exec_mode, jvm::EXECMODE_BYTECODE);
  EXPECT_EQ(vm.env()->last_frame, nullptr);
  EXPECT_EQ(torvane::registry_count(), registered);
  EXPECT_EQ(torvane::threadMemory().pools, nullptr);
  testing::internal::CaptureStderr();
  torvane::mem_dump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A machine with the fixture classes on its class path, the library's
// methods skipped at compile control and the run-time trace in rt.txt.
struct LibrarySkipped {
  TempDir dir;
  ScopedEnv env{{"DARU_SKIPSUBOPT", "OFF"},
                {"DARU_SKIPCBNAME", "java*"},
                {"DARU_SKIPMBNAME", "*"},
                {"DARU_RTFILE", dir.file("rt.txt")}};
  std::string output;
  jvm::Vm vm{withFixtureClasses(&output)};
  int registered = 0;

  static jvm::VmOptions withFixtureClasses(std::string* output) {
    jvm::VmOptions options = machineOptions(output);
    options.classPath.push_back(FRONTEND_CLASS_DIR);
    return options;
  }
  // Attaches the compiler and loads the program's class (null when either
  // fails); `registered` counts the registry's entries after the attach.
  jvm::ClassClass* attach(const char* program) {
    if (java_lang_Compiler_start(vm.linkVector()) != 0) return nullptr;
    registered = torvane::registry_count();
    return vm.findClass(program);
  }
  // Runs the program with the work memory exhausted but for `hole` bytes;
  // the error stream of the run.
  std::string runStarved(const char* program, uint32_t hole) {
    ExhaustedWorkMemory full(hole);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm.runMain(program), 0);
    return testing::internal::GetCapturedStderr();
  }
};

TEST(CompileControl, AFailedMethodGetsTheMachinesInvokerAndNoRegistryEntry) {
  // With no work memory left, ManyDimensions' main (a nine-dimensional
  // array) fails its compile. The library's methods are skipped.
  LibrarySkipped run;
  jvm::Vm& vm = run.vm;
  jvm::ClassClass* cb = run.attach("ManyDimensions");
  ASSERT_NE(cb, nullptr);
  const int registered = run.registered;
  // No room in the work region, and a heap that gives no more.
  std::string err = run.runStarved("ManyDimensions", 0);
  // Given up at its pre-resolution, without a compile of its own.
  EXPECT_NE(readText(run.dir.file("rt.txt")).find("Failed preresolve longjmp=-1, by Thread EE="), std::string::npos);
  EXPECT_EQ(err.find("Start compilation ManyDimensions/main"), std::string::npos);
  jvm::methodblock* main = vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
  ASSERT_NE(main, nullptr);
  // Only the replaced library methods are registered (String.equals, from
  // the attach; the program loads no other class with one): the failed
  // main added no entry.
  EXPECT_GE(registered, 1);
  expectGivenUp(vm, main, registered);
}

// Work memory that holds the pre-resolution's scratch pool but not all a
// compile needs after it: each level fails, levels 1 and 0 are tried and
// announced, and the method keeps the machine's invoker. With room for
// less than the three pools of a set-up the set-up fails and says so; with
// room for them a phase finds none for its data-flow rooms and leaves by
// the long jump to the level loop's guard.
TEST(CompileControl, ACompileThatFailsAtEveryLevelIsRetriedAtLevelsOneAndZero) {
  const std::string setUp = "JIT ERROR:gencode_driver_setup,1,out of memory\n";
  const std::string level1 = "Start compilation LevelRetries/main with opt=1\n";
  const std::string level0 = "Start compilation LevelRetries/main with opt=0\n";
  struct Case {
    uint32_t hole;
    std::string err;
    int longJumps;
  };
  const Case cases[] = {
      {8000, setUp + level1 + setUp + level0 + setUp, 0},
      {100000, level1 + level0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hole);
    LibrarySkipped run;
    jvm::Vm& vm = run.vm;
    jvm::ClassClass* cb = run.attach("LevelRetries");
    ASSERT_NE(cb, nullptr);
    const int registered = run.registered;
    EXPECT_EQ(run.runStarved("LevelRetries", c.hole), c.err);
    const std::string rt = readText(run.dir.file("rt.txt"));
    EXPECT_EQ(rt.find("Failed preresolve longjmp="), std::string::npos) << rt;
    int longJumps = 0;
    for (size_t at = rt.find("Failed longjmp by Thread EE="); at != std::string::npos;
         at = rt.find("Failed longjmp by Thread EE=", at + 1))
      ++longJumps;
    EXPECT_EQ(longJumps, c.longJumps) << rt;
    EXPECT_NE(rt.find("ret=FAIL, exception=NoExc by Thread EE="), std::string::npos) << rt;
    jvm::methodblock* main = vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
    ASSERT_NE(main, nullptr);
    expectGivenUp(vm, main, registered);
  }
}

// A failed compile frees its committed code; the method block keeps no
// pointer to the exception table's copy that lived there. A method with
// handlers that compiles keeps a pointer to its catch frames.
TEST(CompileControl, AFailedCompileLeavesNoPointerToItsExceptionTableCopy) {
  std::string output;
  jvm::VmOptions options = machineOptions(&output);
  options.classPath.push_back(FRONTEND_CLASS_DIR);
  ScopedEnv env{{"DARU_COMPILEOPT", kNoOptimisingPasses}};
  jvm::Vm vm(options);
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  jvm::ClassClass* cb = vm.findClass("FrontEnd");
  ASSERT_NE(cb, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(vm.runMain("FrontEnd"), 0);
  testing::internal::GetCapturedStderr();
  int withHandlers = 0;
  for (int i = 0; i < cb->methods_count; ++i) {
    const jvm::methodblock& mb = cb->methods[i];
    if (mb.exception_table_length == 0) continue;
    SCOPED_TRACE(mb.fb.name);
    ++withHandlers;
    if (mb.fb.access & jvm::ACC_MACHINE_COMPILED)
      EXPECT_NE(mb.exception_table[0].compiled_CatchFrame, nullptr);
    else
      EXPECT_EQ(mb.exception_table[0].compiled_CatchFrame, nullptr);
  }
  EXPECT_GE(withHandlers, 2);
}

TEST(CompileControl, SkipLevelOffReportsAndRunsInterpreted) {
  ScopedEnv env{{"DARU_SKIPSUBOPT", "OFF"}, {"DARU_SKIPCBNAME", "IntAr*"}, {"DARU_SKIPMBNAME", "main"}};
  std::string output;
  jvm::Vm vm(machineOptions(&output));
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(vm.runMain("IntArith"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Skipped Compiling [IntArith][main]\n"), std::string::npos);
  EXPECT_EQ(err.find("Start compilation IntArith/main "), std::string::npos);
  EXPECT_EQ(output, readText(std::string(JVM_FIXTURE_DIR) + "/expected/IntArith.txt"));
}

TEST(CompileControl, CompileHistoryListsEveryMethodOffered) {
  TempDir dir;
  ScopedEnv env{{"DARU_COMPILING", dir.file("history.txt")}, {"DARU_COMPILEOPT", "COMPILING"}};
  jvm::Vm vm(machineOptions());
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(vm.runMain("IntArith"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Compiling [IntArith][main]\n"), std::string::npos);
  std::string history = readText(dir.file("history.txt"));
  EXPECT_EQ(history.rfind("\n**** DARU Compile History **** ", 0), 0u);
  EXPECT_NE(history.find(" [IntArith][main] ([Ljava/lang/String;)V\n"), std::string::npos);
}

TEST(CompileControl, ExhaustedWorkMemoryFallsThroughEveryLevel) {
  TempDir dir;
  ScopedEnv env{{"DARU_RTFILE", dir.file("rt.txt")}};
  std::string output;
  jvm::Vm vm(machineOptions(&output));
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  // No room in the work region, and a heap that gives no more.
  {
    ExhaustedWorkMemory full;
    testing::internal::CaptureStderr();
    EXPECT_EQ(vm.runMain("IntArith"), 0);
    testing::internal::GetCapturedStderr();
  }
  // Every method with bytecode is given up at the pre-resolution, whose
  // scratch pool comes first; all of them run interpreted.
  EXPECT_NE(readText(dir.file("rt.txt")).find("Failed preresolve longjmp=-1, by Thread EE="), std::string::npos);
  EXPECT_EQ(torvane::threadMemory().pools, nullptr);
  // No batch or window of code writes stays open after the long jumps:
  // code sealed now is executable only.
  EXPECT_EQ(torvane::jit_code_batch_depth(), 0u);
  EXPECT_EQ(torvane::jit_code_window_depth(), 0u);
  auto* block = static_cast<uint8_t*>(torvane::jit_code_alloc(16));
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(torvane::jit_code_seal(block, 16));
  EXPECT_EQ(mappingAccess(block), "r-x");
  torvane::jit_code_free(block);
  EXPECT_EQ(output, readText(std::string(JVM_FIXTURE_DIR) + "/expected/IntArith.txt"));
}

}  // namespace
