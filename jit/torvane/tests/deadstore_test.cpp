// Dead-store elimination on the quadruples of the DeadStores fixture: golden
// listings before and after the pass, the trace of the solved sets, the
// switches that leave a method alone, and every fixture program compiled at
// level 2 with the pass on and with it switched off alone, beside the
// interpreter and the Java runtime's output.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_copypropa.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/vmapi/jvmrecords.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

constexpr const char* kDeadStoresOutput =
    "6 13\n"
    "2\n"
    "caught / by zero\n"
    "5 8\n"
    "1\n"
    "null field\n"
    "9 11\n"
    "4 1\n"
    "10000000004 45\n"
    "222423 -1nn9nnn 5\n"
    "long / by zero\n";

class DeadStoreTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("DeadStores"), kDeadStoresOutput);
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    FrontEndFixtureTest::TearDown();
  }
  // Runs the pass with the dataflow trace going to a file; answers the
  // pass's result and the trace.
  std::pair<int, std::string> eliminate(FrontEndRun& run, dfa_attr& dfa) {
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    run.minfo.channels[CH_DEBUG] = trace;
    const int result = DeadStore_Q_Optimize(&run.minfo, &dfa);
    run.minfo.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    return {result, readText(dir.file("trace.txt"))};
  }
  // The pass on `overwritten` (in quadruple form or not, with the skip
  // bits given) answers 0, traces nothing and changes nothing.
  void expectLeftAlone(bool quadruple, uint32_t skip) {
    FrontEndRun run(method("overwritten"));
    ASSERT_EQ(run.toQuadruples(), 0);
    if (quadruple) run.minfo.method_attrib |= MATTR_QUADRUPLE;
    else run.minfo.method_attrib &= ~MATTR_QUADRUPLE;
    run.minfo.method_attrib |= skip;
    const std::string before = run.listing(dir.file("before.txt"));
    dfa_attr dfa{};
    const auto [result, trace] = eliminate(run, dfa);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(trace, "");
    EXPECT_EQ(run.listing(dir.file("after.txt")), before);
  }
};

// Before and after the pass: an overwritten sum and a last write before the
// return are deleted; dead divisions keep their divisor (and exception)
// with the literal 0 as dividend; a dead call stays without its result; a
// dead field load goes and the null check before it becomes explicit; dead
// static loads of initialised classes go; a store that a handler may read
// stays; a long store goes only when both its slots are dead; a dead write
// in a loop goes; with more locals than one word holds the same rules
// apply over every word.
TEST_F(DeadStoreTest, ListingsBeforeAndAfterThePass) {
  for (const char* name :
       {"overwritten", "lastWrite", "division", "deadCall", "deadField", "deadStatic", "handler", "longs", "longDivision", "manyLocals", "loop"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    compareGolden(std::string("deadstore_") + name + "_quad", run.listing(dir.file("before.txt")));
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED | DFA_DEADSTORE_AGAIN;
    const auto [result, trace] = eliminate(run, dfa);
    EXPECT_EQ(result, 0);
    EXPECT_NE(trace.find("===== DEADSTORE ELIMINATION =====\n"), std::string::npos) << trace;
    compareGolden(std::string("deadstore_") + name, run.listing(dir.file("after.txt")));
    EXPECT_FALSE(dfa.flags & DFA_DEADSTORE_AGAIN);
  }
}

// A straight-line method is done by the first backward walk: no sets are
// solved or dumped. A method with a branch or a handler solves them, and
// the handler's live locals are traced with its entry block.
TEST_F(DeadStoreTest, OnlyMethodsWithJoinsSolveTheSets) {
  struct Case {
    const char* method;
    bool solved;
    bool handler;
  };
  const Case cases[] = {{"overwritten", false, false}, {"loop", true, false}, {"handler", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    const std::string trace = eliminate(run, dfa).second;
    EXPECT_EQ(trace.find("=== Dump DEADSTORE ELIMINATION GEN and KILL ===\n") != std::string::npos, c.solved) << trace;
    EXPECT_EQ(trace.find("=== Dump DEADSTORE ELIMINATION IN and OUT ===\n") != std::string::npos, c.solved);
    EXPECT_EQ(trace.find("ExceptionHandler BB:") != std::string::npos, c.handler);
  }
}

// The locals a handler reads are published by the pass (and by liveness)
// for reaching definitions: x = 1 before the try is read only by the
// handler, so its definition-use list holds the division that may throw
// there, whichever pass left the sets.
TEST_F(DeadStoreTest, AStoreReadOnlyByAHandlerIsUsedByTheThrowingQuadruple) {
  for (const bool liveness : {false, true}) {
    SCOPED_TRACE(liveness);
    FrontEndRun run(method("handler"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    ASSERT_EQ(DeadStore_Q_Optimize(&run.minfo, &dfa), 0);
    if (liveness) {
      dfa.nbits_live = 0;
      ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
    }
    EXPECT_GE(dfa.nbits_live, run.minfo.nlocals);
    ASSERT_EQ(ReachDef_Q_DataFlow(&run.minfo, &dfa), 0);
    std::string store, division;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
        const codeattribute* c = run.minfo.bb_table[b]->code[k];
        if (c->q.flags & QUAD_REMOVED) continue;
        const std::string at = std::to_string(b) + "," + std::to_string(k);
        if (Get_OPC(c->op) == OPC_IOP2 && (c->q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE) division = at;
        if (store.empty() && unitClass(c->q.destination) == MC_LOCAL && c->q.destination.data == 1) {
          forEachRef(c->q.destination, [&](uint32_t ref) {
            store += " " + std::to_string(REF_BBIDX(ref)) + "," + std::to_string(REF_CODEIDX(ref));
          });
          if (store.empty()) store = " none";
        }
      }
    ASSERT_FALSE(division.empty()) << run.listing(dir.file("after.txt"));
    EXPECT_NE(store.find(" " + division), std::string::npos) << store;
  }
}

// A dead static load of a class not yet initialised keeps the class's
// initialisation: it becomes the initialisation alone, with the class
// record, and may raise.
TEST_F(DeadStoreTest, ADeadStaticLoadOfAClassNotYetInitialisedInitialisesIt) {
  jvm::ClassClass* lazy = vm.findClass("DeadStores$Lazy");
  ASSERT_NE(lazy, nullptr);
  FrontEndRun run(method("deadStatic"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.method_attrib |= MATTR_QUADRUPLE;
  lazy->flags &= uint16_t(~jvm::CCF_Initialized);
  dfa_attr dfa{};
  EXPECT_EQ(DeadStore_Q_Optimize(&run.minfo, &dfa), 0);
  lazy->flags |= jvm::CCF_Initialized;
  int inits = 0;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    for (int k = 0; k < bb->n_code; ++k) {
      const codeattribute* c = bb->code[k];
      if ((c->q.flags & QUAD_REMOVED) || Get_OPC(c->op) != OPC_CLSINITIALIZE) continue;
      ++inits;
      EXPECT_EQ(c->q.imm, uint32_t(uintptr_t(lazy)));
      EXPECT_NE(c->q.flags & QUAD_ALL_EXCEPTION_FREE, QUAD_ALL_EXCEPTION_FREE);
      EXPECT_EQ(unitClass(c->q.destination), MC_NOT_USE);
    }
  }
  EXPECT_EQ(inits, 1) << run.listing(dir.file("after.txt"));
}

// A dead result of a call the generator marks as having no effect: the
// call goes, and so do the copies that fill its outgoing arguments; a dead
// result of any other call keeps the call.
TEST_F(DeadStoreTest, ADeadCallWithoutEffectGoesWithItsArgumentCopies) {
  struct Case {
    const char* method;
    bool callStays;
  };
  for (const Case& k : {Case{"deadIndex", false}, Case{"deadCall", true}}) {
    SCOPED_TRACE(k.method);
    FrontEndRun run(method(k.method));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    auto count = [&](bool marked, uint32_t attr) {
      int n = 0;
      for (int b = 1; b < run.minfo.n_bb - 1; ++b)
        for (int j = 0; j < run.minfo.bb_table[b]->n_code; ++j) {
          const codeattribute* c = run.minfo.bb_table[b]->code[j];
          if (!(c->q.flags & QUAD_REMOVED) && opcHas(c->op, attr) && (!marked || (c->q.flags2 & CFLAG_STRING_SHARING)))
            ++n;
        }
      return n;
    };
    // The receiver's null check left to the call: it must raise itself
    // once the call is gone.
    auto checks = [&](bool explicitOnly) {
      int n = 0;
      for (int b = 1; b < run.minfo.n_bb - 1; ++b)
        for (int j = 0; j < run.minfo.bb_table[b]->n_code; ++j) {
          codeattribute* c = run.minfo.bb_table[b]->code[j];
          if ((c->q.flags & QUAD_REMOVED) || Get_OPC(c->op) != OPC_NULLCHECK) continue;
          if (!explicitOnly) c->q.flags2 &= uint16_t(~CFLAG_EXPLICIT_NULL_CHECK);
          n += !explicitOnly || (c->q.flags2 & CFLAG_EXPLICIT_NULL_CHECK);
        }
      return n;
    };
    const int nullChecks = checks(false);
    const int calls = count(false, QATTR_CALL), copies = count(false, QATTR_ARGCOPY);
    ASSERT_EQ(count(true, QATTR_CALL), k.callStays ? 0 : 1) << run.listing(dir.file("before.txt"));
    dfa_attr dfa{};
    EXPECT_EQ(DeadStore_Q_Optimize(&run.minfo, &dfa), 0);
    const std::string after = run.listing(dir.file("after.txt"));
    EXPECT_EQ(count(false, QATTR_CALL), k.callStays ? calls : calls - 1) << after;
    if (!k.callStays) {
      EXPECT_LT(count(false, QATTR_ARGCOPY), copies) << after;
      EXPECT_EQ(nullChecks, 1);
      EXPECT_EQ(checks(true), nullChecks) << after;
    }
  }
}

// The pass's option, the name filter's choice that skips it, and a method
// not in quadruple form leave the quadruples as they are.
TEST_F(DeadStoreTest, SwitchedOffNothingChanges) {
  struct Case {
    const char* what;
    const char* option;
    uint32_t skip;
    bool quadruple;
  };
  const Case cases[] = {
      {"option", "NQDEADSTORE", 0, true}, {"skipped", nullptr, 11, true}, {"not quadruple form", nullptr, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) parseCompileOpt(c.option);
    expectLeftAlone(c.quadruple, c.skip);
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
  }
}

// DISABLE_DEADSTORE non-zero switches the pass off; the setting is read
// when the pass first runs and kept for the process, so it is set before
// anything in the process can run the pass.
class DeadStoreSwitchedOffTest : public DeadStoreTest {
 protected:
  void SetUp() override {
    off.set("DISABLE_DEADSTORE", "1");
    DeadStoreTest::SetUp();
  }
  ScopedEnv off;
};

TEST_F(DeadStoreSwitchedOffTest, TheEnvironmentSwitchTurnsThePassOffForTheProcess) {
  for (const char* later : {"1", "0"}) {
    SCOPED_TRACE(later);
    off.set("DISABLE_DEADSTORE", later);
    expectLeftAlone(true, 0);
  }
}

// After copy propagation and dead-store elimination (whose deleted field
// loads leave explicit null checks), an explicit check goes when the next
// dereference of the same local follows with nothing between that writes
// memory, calls or may raise, in the block or on every path after it; it
// stays behind a static store, when only one branch dereferences, and when
// the later access lies outside the try region whose handler must catch
// the exception. Before a field load or a call's method-table load, which
// are free to move and rely on a check in front of them, it stays as an
// implicit check.
TEST_F(DeadStoreTest, ExplicitNullChecksGoWhereALaterAccessTestsTheSameObject) {
  struct Case {
    const char* method;
    int explicitLeft;
    const char* becomes;  // what the deleted explicit check became, or null
  };
  const Case cases[] = {{"twoFields", 0, "implicit"},    {"fieldAfterStatic", 1, nullptr},
                        {"bothBranches", 0, "implicit"}, {"oneBranch", 1, nullptr},
                        {"acrossTry", 1, nullptr},       {"fieldThenCall", 0, "implicit"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    m.method_attrib |= MATTR_QUADRUPLE;
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    ASSERT_EQ(CopyPropa_Q_Optimize(&m, &dfa, 1), 0);
    ASSERT_EQ(DeadStore_Q_Optimize(&m, &dfa), 0);
    auto explicitChecks = [&] {
      int n = 0;
      for (int b = 1; b < m.n_bb - 1; ++b)
        for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
          const codeattribute* q = m.bb_table[b]->code[k];
          n += !(q->q.flags & QUAD_REMOVED) && Get_OPC(q->op) == OPC_NULLCHECK && (q->q.flags2 & 0x1);
        }
      return n;
    };
    ASSERT_EQ(explicitChecks(), 1) << run.listing(dir.file("before.txt"));
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    m.channels[CH_DEBUG] = trace;
    EXPECT_EQ(ExplicitNullCheck_Q_Optimize(&m, &dfa), 0);
    m.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    const std::string text = readText(dir.file("trace.txt"));
    EXPECT_NE(text.find("===== ELIMINATE EXPLICIT NULLCHECK =====\n"), std::string::npos);
    EXPECT_EQ(explicitChecks(), c.explicitLeft) << run.listing(dir.file("after.txt"));
    EXPECT_EQ(text.find("Explicit NULLCHECK") != std::string::npos, c.explicitLeft == 0) << text;
    for (const char* outcome : {"NOP", "implicit"})
      EXPECT_EQ(text.find(std::string(" -> ") + outcome + "\n") != std::string::npos,
                c.becomes && std::string(c.becomes) == outcome)
          << outcome << "\n" << text;
    // Every case has a test and an explicit check, so the sets are solved
    // and dumped.
    EXPECT_NE(text.find("=== Dataflow nullcheck_B {" + std::string(c.method) + "} gen, kill ===\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("=== Dataflow nullcheck_B {" + std::string(c.method) + "} in, out ===\n"), std::string::npos);
  }
}

// The DeadStores fixture and every program of the machine's fixtures give
// the Java runtime's output at level 2 with dead-store elimination on (the
// passes not built switched off) and with it switched off alone; no compile
// fails in the quadruple phase, and with the pass on the fixture's methods
// install level-2 code.
TEST(DeadStoreRun, ResultsStayTheSameWithThePassOnOrOff) {
  const std::string on =
      "NINLINING;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQNULLCHECK;NQARRAYCHECK;NLOOPVERSIONING";
  std::vector<std::pair<std::string, std::string>> programs = {{"DeadStores", kDeadStoresOutput}};
  for (const std::string& name : machineFixtureNames())
    programs.push_back({name, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt")});
  // Each program runs with both settings before the next: a fault taken in
  // compiled code ends the process once the machine's thread fixtures have
  // run in it, and the DeadStores fixture raises its null pointer
  // exceptions through such faults.
  for (const auto& [name, expected] : programs) {
    for (const std::string& options : {on, on + ";NQDEADSTORE"}) {
      SCOPED_TRACE(options + " " + name);
      const CompiledRun run = runCompiled(name, "6", {{"DARU_COMPILEOPT", options}});
      EXPECT_TRUE(run.result.matches()) << run.result.compiled;
      EXPECT_EQ(run.result.compiled, expected);
      EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
      EXPECT_EQ(run.gen.find("not available"), std::string::npos);
      if (name == "DeadStores" && options == on) {
        const std::set<std::string> compiled = compiledMethods(run.gen, name);
        for (const char* m : {"overwritten", "division", "deadCall", "deadField", "deadStatic", "handler", "longs", "longDivision", "loop"})
          EXPECT_TRUE(compiled.count(m)) << m;
      }
    }
  }
}

// The block order of the passes on quadruples. A method without
// subroutines answers its own list; with subroutines their lists go before
// the exit block, an empty one adding nothing. The answer is cached until
// the cache is emptied. A method list that does not end with the exit
// block, or more listed blocks than the method has, stops the compiler with
// the invariant's text.
TEST_F(DeadStoreTest, TheBlockListJoinsTheSubroutinesBeforeTheExit) {
  FrontEndRun run(method("loop"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  dfa_attr dfa{};
  int n = 0;
  int32_t* list = nullptr;
  get_dfs_list_with_jsr(&m, &dfa, &n, &list);
  EXPECT_EQ(list, m.dfs_list);
  EXPECT_EQ(n, m.n_dfs_list);
  int32_t* again = nullptr;
  get_dfs_list_with_jsr(&m, &dfa, &n, &again);
  EXPECT_EQ(again, list);

  // Ten blocks, the method's list and two subroutines; the method's own
  // lists come back with the test.
  struct Saved {
    methodinformation& m;
    int32_t n_bb, n_dfs_list, n_jsr_entry;
    int32_t* dfs_list;
    jsrinformation* jsr_entry;
    ~Saved() {
      m.n_bb = n_bb, m.n_dfs_list = n_dfs_list, m.n_jsr_entry = n_jsr_entry;
      m.dfs_list = dfs_list, m.jsr_entry = jsr_entry;
    }
  } saved{m, m.n_bb, m.n_dfs_list, m.n_jsr_entry, m.dfs_list, m.jsr_entry};
  std::vector<int32_t> method = {0, 1, 2, 9}, first = {5, 6};
  jsrinformation subroutines[2] = {};
  subroutines[0].n_dfs_list = 2;
  subroutines[0].dfs_list = first.data();
  m.n_bb = 10;
  m.dfs_list = method.data();
  m.n_dfs_list = 4;
  m.jsr_entry = subroutines;
  m.n_jsr_entry = 2;
  dfa.dfs_list = nullptr;
  dfa.dfs_length = 0;
  get_dfs_list_with_jsr(&m, &dfa, &n, &list);
  EXPECT_EQ(std::vector<int32_t>(list, list + n), (std::vector<int32_t>{0, 1, 2, 5, 6, 9}));
  EXPECT_EQ(dfa.dfs_list, list);
  EXPECT_EQ(dfa.dfs_length, 6);

  dfa.dfs_list = nullptr;
  method.back() = 8;
  EXPECT_DEATH(get_dfs_list_with_jsr(&m, &dfa, &n, &list),
               "assertion 'dfs_minfo\\(minfo\\)\\[new_ndfs\\] == nbb_minfo\\(minfo\\)-1'");
  method.back() = 9;
  // Five more blocks leave no room for the exit block.
  std::vector<int32_t> second = {3, 4, 7, 8, 5};
  subroutines[1].n_dfs_list = 5;
  subroutines[1].dfs_list = second.data();
  EXPECT_DEATH(get_dfs_list_with_jsr(&m, &dfa, &n, &list), "assertion 'new_ndfs <= nbb_minfo\\(minfo\\)'");
}

}  // namespace
