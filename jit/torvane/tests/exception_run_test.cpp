// Exceptions in compiled frames, run through the real compile entry beside
// the interpreter (and the completion of the catch frames): a throw in compiled code (athrow, a trap, a thrower, a
// callee's exception coming back through a call) is caught by the compiled
// frame's handler or unwinds to the caller, compiled or interpreted, and
// the output is the interpreter's and the installed runtime's.
#include "emit_run.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_catch.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/vmapi/jvmrecords.h"
#include "torvane_fixture.h"

#include <regex>
#include <set>
#include <string>

using namespace torvane_test;

namespace {

// The output the installed runtime gave for a fixture.
std::string javaOutput(const std::string& cls) {
  return readText(std::string(FRONTEND_GOLDEN_DIR) + "/outputs/" + cls + ".txt");
}

// The test keeps these interpreted: the compile entry skips them by name.
const std::pair<const char*, std::string> kSkipLevel{"DARU_SKIPSUBOPT", "OFF"};
const std::pair<const char*, std::string> kSkipInterpreted{"DARU_SKIPMBNAME", "interpreted*"};

}  // namespace

// Same-method catches of athrow (of null too), a compiled callee's exceptions caught by a
// compiled caller and by the interpreted main, an interpreted callee's
// caught compiled, nested handlers with a throw from a handler, rethrow,
// finally clauses that return or pass the exception on (across frames),
// null, division and index traps caught, preserved registers across a
// caught throw in a loop, an index error with floating-point values on the
// x87 stack and a handler that computes in floating point, a synchronized
// method that catches and two that an exception leaves (their monitor is
// released), interpreted
// frames catching and passing a finally clause between compiled ones, the
// stack traces of exceptions made in compiled code, by its traps and by a
// native it calls: on each
// processor model every method but main and the skipped one runs compiled
// and the output is the interpreter's and the installed runtime's.
TEST(ExceptionRun, ThrowsAndCatchesAcrossCompiledFramesGiveTheRuntimesOutput) {
  const std::string expected = javaOutput("ThrowCode");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("ThrowCode", type, {kSkipLevel, kSkipInterpreted});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "ThrowCode");
    for (const char* name :
         {"same", "throwsGiven", "thrower", "callerCatches", "catchesInterpreted", "acrossInterpretedFinally", "nested",
          "rethrows", "outerOfRethrow", "finallyReturns", "finallyPasses", "traps", "keeps", "guarded", "throwsOut",
          "trapsOut", "traceInner", "traceOuter", "trapTraces", "floats", "nativeRaise"})
      EXPECT_TRUE(compiled.count(name)) << name;
    for (const char* name : {"interpretedThrower", "interpretedCatches", "interpretedFinally"})
      EXPECT_FALSE(compiled.count(name)) << name;
    // The handlers were entered in compiled code, the trace naming each
    // exception by its code.
    EXPECT_NE(run.gen.find("%%% caught by pc="), std::string::npos);
    for (const char* code : {"%%% THROWN at", "%%% ARRAY_OUTOFBOUNDS at", "%%% DIV0 at"})
      EXPECT_NE(run.gen.find(code), std::string::npos) << code;
    EXPECT_EQ(run.gen.find("%%% EXCEPTION_"), std::string::npos);
  }
}

// Synchronized blocks run compiled on each processor model: nested and
// re-entered blocks, a recursion past the thin lock's count of 255 (the
// lock inflates and its exits take the machine's path), an exception
// leaving a block (the catch-all handler releases the monitor: a later
// block on the same object and the waiting thread still get it), a null
// lock caught as NullPointerException, wait and notify inside blocks, and
// two threads whose count is exact only when the lock holds.
TEST(ExceptionRun, SynchronizedBlocksRunCompiledWithTheRuntimesOutput) {
  const std::string expected = javaOutput("BlockSync");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("BlockSync", type, {kSkipLevel, {"DARU_SKIPMBNAME", "interp*"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "BlockSync");
    for (const char* name : {"main", "nested", "deep", "leaves", "caught", "nullLock", "waitForReady", "signalReady", "work"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_FALSE(compiled.count("interpBump"));
    for (const char* text : {"Gen BBmonitorEnter for SYNCHRONIZED block", "Gen BBmonitorExit for SYNCHRONIZED block"})
      EXPECT_NE(run.gen.find(text), std::string::npos) << text;
    EXPECT_EQ(run.gen.find("no generator"), std::string::npos);
    // A release tests the contention flag in the top byte of the word
    // before the object.
    const size_t exit = run.gen.find("Gen BBmonitorExit for SYNCHRONIZED block");
    const std::string release = run.gen.substr(exit, run.gen.find("GEN_Q", exit) - exit);
    EXPECT_TRUE(std::regex_search(release, std::regex("test byte ptr \\[e[a-z]{2}-01h\\], 40h"))) << release;
    EXPECT_EQ(release.find("40000000h"), std::string::npos) << release;
  }
}

// A compiled recursion without end reaches the stack's end: the
// StackOverflowError is caught by the compiled caller, twice, with the
// runtime's output on each processor model.
TEST(ExceptionRun, TheStacksEndIsAStackOverflowErrorTheCompiledCallerCatches) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("OverflowCode", type);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, javaOutput("OverflowCode"));
    const std::set<std::string> compiled = compiledMethods(run.gen, "OverflowCode");
    EXPECT_TRUE(compiled.count("down") && compiled.count("overflows"));
  }
}

// The same after threads of the program started and ended: the faults of the
// recursion are still the main thread's own, and the error is caught.
TEST(ExceptionRun, TheStacksEndAfterOtherThreadsEndedIsStillCaughtByTheCompiledCaller) {
  const CompiledRun run = runCompiled("OverflowAfterThreads", "6");
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, readText(std::string(FRONTEND_EXPECTED_DIR) + "/OverflowAfterThreads.txt"));
  const std::set<std::string> compiled = compiledMethods(run.gen, "OverflowCode");
  EXPECT_TRUE(compiled.count("down") && compiled.count("overflows"));
  EXPECT_TRUE(compiledMethods(run.gen, "OverflowAfterThreads").count("bump"));
}

// The same program with the options of level 2 (the passes built so far),
// and at level 0 with the preserved registers of the frames an exception
// leaves restored while it unwinds, keeps the runtime's output.
TEST(ExceptionRun, ThrowsAndCatchesKeepTheOutputAtLevelTwoAndWhileUnwinding) {
  const std::string levelTwo =
      "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;"
      "NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING";
  for (const std::string& options : {levelTwo, std::string(kLevelZero) + ";UNWIND_STACK"}) {
    SCOPED_TRACE(options);
    const CompiledRun run = runCompiled("ThrowCode", "6", {kSkipLevel, kSkipInterpreted, {"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, javaOutput("ThrowCode"));
    EXPECT_FALSE(compiledMethods(run.gen, "ThrowCode").empty());
  }
  // The start-up option outlives the run: later tests start without it.
  torvane::resetOptions();
  torvane::gStart.unwindStack = false;
}

// The catch frames are completed only when every handler block has its
// catch entry: a missing one fails the compile with the catchers still
// naming their table entries; once all are there each catcher gets its
// handler block's entry, the method's table points at the frames and the
// compiler's table names each handler by its code position.
TEST(ExceptionRun, CatchFramesGetTheirHandlersOnlyWhenEveryCatchEntryIsThere) {
  // Entries 0 and 1 guard blocks 2-3 (handlers in blocks 5 and 6), entry 2
  // (a finally clause) the handler of entry 0 (its handler block 6).
  jvm::CatchFrame table[3] = {};
  table[0].start_pc = 2, table[0].end_pc = 4, table[0].handler_pc = 5;
  table[1].start_pc = 2, table[1].end_pc = 4, table[1].handler_pc = 6;
  table[2].start_pc = 5, table[2].end_pc = 6, table[2].handler_pc = 6;
  torvane::catcher catchers[3] = {{0, "java/lang/ArithmeticException", reinterpret_cast<void*>(0), 1},
                                  {0, nullptr, reinterpret_cast<void*>(1), 1},
                                  {0, nullptr, reinterpret_cast<void*>(2), 1}};
  torvane::compiled_catch_frame frames[3] = {{2, &catchers[0]}, {-1, nullptr}, {1, &catchers[2]}};
  jvm::CatchFrame methodTable[3] = {};
  jvm::methodblock mb{};
  mb.exception_table = methodTable;
  mb.exception_table_length = 3;
  torvane::methodinformation minfo{};
  minfo.mb_back_chain = &mb;
  minfo.n_bb = 8;
  minfo.eh_table_minfo = table;
  minfo.eh_table_length = 3;
  minfo.ccf = frames;
  // Block 5's handler drops the thrown object; block 6's keeps it in a local.
  torvane::codeattribute dropped{}, kept{};
  dropped.op = torvane::OPC_OBJECTLINK;
  kept.op = torvane::OPC_OBJECTLINK;
  kept.q.destination.tag = torvane::MC_LOCAL | torvane::TP_OBJECT << 4;
  torvane::codeattribute* code5[] = {&dropped};
  torvane::codeattribute* code6[] = {&kept};
  torvane::bbattribute blocks[8] = {};
  torvane::bbattribute* bbTable[8];
  for (int b = 0; b < 8; ++b) bbTable[b] = &blocks[b];
  blocks[5].n_code = 1, blocks[5].code = code5;
  blocks[6].n_code = 1, blocks[6].code = code6;
  minfo.bb_table = bbTable;
  uint8_t code[16] = {};
  uint8_t* entries[8] = {};
  entries[5] = &code[4];
  EXPECT_NE(torvane::set_catch_handlers(&minfo, entries, code), nullptr);
  EXPECT_EQ(catchers[1].handler, reinterpret_cast<void*>(1));
  EXPECT_EQ(methodTable[0].compiled_CatchFrame, nullptr);
  EXPECT_EQ(table[0].handler_pc, 5);
  entries[6] = &code[9];
  EXPECT_EQ(torvane::set_catch_handlers(&minfo, entries, code), nullptr);
  EXPECT_EQ(table[0].handler_pc, 4);
  EXPECT_EQ(table[1].handler_pc, 9);
  EXPECT_EQ(table[2].handler_pc, 9);
  EXPECT_EQ(table[0].compiled_CatchFrame, frames);
  EXPECT_EQ(catchers[0].handler, &code[4]);
  EXPECT_EQ(catchers[1].handler, &code[9]);
  EXPECT_EQ(catchers[2].handler, &code[9]);
  EXPECT_EQ(catchers[0].useObject, 0);
  EXPECT_EQ(catchers[1].useObject, 1);
  EXPECT_EQ(catchers[2].useObject, 1);
  // An empty handler block counts as using the object.
  blocks[6].n_code = 0;
  catchers[1].handler = reinterpret_cast<void*>(1), catchers[1].useObject = 0;
  catchers[0].handler = reinterpret_cast<void*>(0), catchers[2].handler = reinterpret_cast<void*>(2);
  table[0].handler_pc = 5, table[1].handler_pc = 6, table[2].handler_pc = 6;
  EXPECT_EQ(torvane::set_catch_handlers(&minfo, entries, code), nullptr);
  EXPECT_EQ(catchers[1].useObject, 1);
  EXPECT_EQ(methodTable[0].compiled_CatchFrame, frames);
}

// The checks compiled code makes on its own (null objects, indexes,
// division by zero, casts, array stores, negative sizes, a null monitor)
// fail where java's do: caught in the failing method, by its compiled
// caller and by main two frames up, and every frame of the stack trace
// names java's line (the position map of the compiled code, a check's
// thrower call included). Level 0 on each processor model and level 2 give
// the installed runtime's output with every method compiled.
TEST(ExceptionRun, ImplicitChecksThrowWithJavasLinesInTheirStackTraces) {
  const std::string expected = javaOutput("ImplicitChecks");
  ASSERT_FALSE(expected.empty());
  expectRunsAtLevelsZeroAndTwo(
      "ImplicitChecks", expected,
      {"field", "element", "constantIndex", "store", "length", "call", "divide", "remainder", "longDivide", "cast",
       "storeObject", "negative", "locked", "caughtHere", "run", "caller"},
      [](const CompiledRun& run) {
        // The checks jump to stubs out of line, near ones with a short
        // jump; each stub calls its exception's thrower.
        EXPECT_NE(run.gen.find("  SHORT EXCEPTION JMP can be generated\n  j"), std::string::npos);
        for (const char* stub : {"EXCEPTION_ARRAY_OUTOFBOUNDS\n", "EXCEPTION_DIV0\n  call ofs_exc_div0",
                                 "EXCEPTION_NULL_POINTER\n  call ofs_exc_null_pointer", "EXCEPTION_THROWN\n"})
          EXPECT_NE(run.gen.find(std::string("gen_test_and_throw_exception(2): ") + stub), std::string::npos) << stub;
      });
}
