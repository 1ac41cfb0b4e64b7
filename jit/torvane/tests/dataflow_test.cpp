// The dataflow passes on quadruples over the front end's fixture class:
// null-exception propagation, reaching definitions with the chains they
// leave, and the chain upkeep when a quadruple is deleted.
#include "frontend_run.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_calldom.h"
#include "jit/torvane/dataflow/dfq_constraint_propa.h"
#include "jit/torvane/dataflow/dfq_delayed_index.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/dataflow/dfq_nullcheck.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "torvane_fixture.h"

#include <functional>
#include <regex>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

using DataflowTest = FrontEndFixtureTest;

std::string chainListing(FrontEndRun& run, const std::string& path) {
  FILE* stream = fopen(path.c_str(), "w");
  dump_codeattr_chains(&run.minfo, stream);
  fclose(stream);
  return readText(path);
}

// Null-exception propagation with the dataflow trace going to path;
// answers the trace.
std::string tracedNullExceptionPropagation(FrontEndRun& run, const std::string& path) {
  const auto saved = gDebug;
  gDebug.level = 20;
  gDebug.status |= DEBUG_STATUS_DFAO;
  FILE* trace = fopen(path.c_str(), "w");
  run.minfo.channels[CH_DEBUG] = trace;
  dfa_attr dfa{};
  EXPECT_EQ(NullExceptionPropa_Q_Optimize(&run.minfo, &dfa), 0);
  run.minfo.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  gDebug = saved;
  return readText(path);
}

// Checks whose duty passes to the next dereference of their local are
// removed and that access may now raise the exception; a check of a local
// that is written before any access leaves no mark.
TEST_F(DataflowTest, NullChecksHandTheirDutyToTheNextAccess) {
  for (const char* name : {"twoFields", "synchronizedIncrement", "copyChars", "describe", "sum", "viaCopy"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(ArchTransform_Q_Optimize(&run.minfo, nullptr), 0);
    dfa_attr dfa{};
    EXPECT_EQ(NullExceptionPropa_Q_Optimize(&run.minfo, &dfa), 0);
    compareGolden(std::string(name) + "_nullprop", run.listing(dir.file(std::string(name) + "_nullprop.txt")));
  }
}

// A duty owed at the end of a block reaches an access after a join through
// the forward union, also through a copy; a local that is not owed keeps
// its access free of the exception; a check of the literal null becomes
// explicit and stays. So in both forms of the sets: one word per set, and
// bit vectors (beyond 64 locals), whose dump shows every block's gen set,
// allocated and empty, beside its kill set.
TEST_F(DataflowTest, AnOwedNullCheckCrossesAJoinAndACopy) {
  for (const bool vectors : {false, true}) {
    SCOPED_TRACE(vectors);
    FrontEndRun run(method("viaCopy"));
    ASSERT_EQ(run.toQuadruples(), 0);
    if (vectors) run.minfo.nlocals = 65;
    bbattribute** bb = run.minfo.bb_table;
    auto at = [&](int b, int j) { return bb[b]->code[j]; };
    ASSERT_EQ(Get_OPC(at(2, 3)->op), OPC_NULLCHECK);
    ASSERT_EQ(Get_OPC(at(3, 2)->op), OPC_NULLCHECK);
    ASSERT_EQ(Get_OPC(at(4, 2)->op), OPC_NULLCHECK);
    ASSERT_EQ(bb[4]->n_bwd_entry, 2);
    // The check of block 2 now tests g (local 2), which block 4 copies into
    // local 5 before it reads the field; the other two checks go.
    at(2, 3)->q.first.data = 2;
    make_quadruple_nop(&run.minfo, 3, 2);
    make_quadruple_nop(&run.minfo, 4, 2);
    // A check of the literal null.
    codeattribute* literal = at(1, 2);
    *literal = *at(2, 3);
    literal->q.first.tag = uint16_t(TP_OBJECT << 4 | MC_POS_LITERAL);
    literal->q.first.data = 0;
    const std::string text = tracedNullExceptionPropagation(run, dir.file("nullprop_trace.txt"));
    constexpr uint16_t exceptionFree = 0x2000;
    EXPECT_TRUE(at(2, 3)->q.flags & QUAD_REMOVED);
    EXPECT_TRUE(at(2, 4)->q.flags & exceptionFree);
    EXPECT_TRUE(at(3, 3)->q.flags & exceptionFree);
    EXPECT_FALSE(at(4, 3)->q.flags & exceptionFree);
    EXPECT_EQ(Get_OPC(literal->op), OPC_NULLCHECK);
    EXPECT_FALSE(literal->q.flags & QUAD_REMOVED);
    EXPECT_TRUE(literal->q.flags2 & 1);
    if (!vectors) {
      EXPECT_NE(text.find("=== Dataflow nullcheck_B {viaCopy} gen, kill ===\n"), std::string::npos) << text;
      continue;
    }
    const size_t section = text.find("=== Dataflow nullcheck_V {viaCopy} gen, kill ===\n");
    ASSERT_NE(section, std::string::npos) << text;
    static const std::regex row("\\[BB: *[0-9]+\\] 0000000000000000 0000000000000000 , [0-9a-f]{16} [0-9a-f]{16} \n");
    // The section's first block line.
    const size_t from = text.find('\n', section) + 1;
    const std::string first = text.substr(from, text.find('\n', from) + 1 - from);
    EXPECT_TRUE(std::regex_match(first, row)) << first;
  }
}

// The pass holds the big room while it runs and takes its sets from the
// room's top; it refuses a room another analysis holds. Above 64 locals the
// sets are bit vectors, six per block; a method whose sets would take more
// than 256 KiB is left as it was, its checks included, while just within
// that bound the checks go.
TEST_F(DataflowTest, NullExceptionPropagationHoldsTheRoomAndBoundsItsSets) {
  static uint64_t room[512];
  {
    FrontEndRun run(method("viaCopy"));
    ASSERT_EQ(run.toQuadruples(), 0);
    dfa_attr dfa{};
    dfa.rooms[0] = room;
    dfa.room_size = sizeof room;
    EXPECT_EQ(NullExceptionPropa_Q_Optimize(&run.minfo, &dfa), 0);
    EXPECT_EQ(liveNullChecks(run.minfo), 0);
    EXPECT_FALSE(dfa.flags & DFA_BIG_ROOM_USED);
    EXPECT_LT(dfa.left_big_room, int32_t(sizeof room));
    dfa.flags |= DFA_BIG_ROOM_USED;
    EXPECT_DEATH(NullExceptionPropa_Q_Optimize(&run.minfo, &dfa), "DFA_BIG_ROOM_USED");
  }
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    FrontEndRun run(method("viaCopy"));
    ASSERT_EQ(run.toQuadruples(), 0);
    const int before = liveNullChecks(run.minfo);
    ASSERT_GT(before, 0);
    // Words per set at the bound, one more when over it; over it the
    // method's sets would still fit five sets per block.
    const int words = 256 * 1024 / (48 * run.minfo.n_bb) + (over ? 1 : 0);
    if (over) {
      ASSERT_LE(40 * words * run.minfo.n_bb, 256 * 1024);
    }
    run.minfo.nlocals = 64 * words;
    dfa_attr dfa{};
    EXPECT_EQ(NullExceptionPropa_Q_Optimize(&run.minfo, &dfa), 0);
    EXPECT_EQ(liveNullChecks(run.minfo), over ? before : 0);
    EXPECT_FALSE(dfa.flags & DFA_BIG_ROOM_USED);
  }
}

// With the dataflow trace on, the method's trace shows the pass whether or
// not its sets fit: the method and its code before, the pass's header, the
// code after; over the bound no check is deleted and none is traced.
TEST_F(DataflowTest, NullExceptionPropagationTracesAMethodBeyondItsBound) {
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    FrontEndRun run(method("viaCopy"));
    ASSERT_EQ(run.toQuadruples(), 0);
    const int before = liveNullChecks(run.minfo);
    run.minfo.nlocals = 64 * (256 * 1024 / (48 * run.minfo.n_bb) + (over ? 1 : 0));
    const std::string text = tracedNullExceptionPropagation(run, dir.file("nullprop_bound.txt"));
    EXPECT_EQ(liveNullChecks(run.minfo), over ? before : 0);
    const std::string banner = "sssss Codeattr with Quadruple";
    const size_t info = text.find("mmmmm Method_info");
    const size_t code = text.find(banner);
    const size_t header = text.find("===== PROPAGATE NULL EXCEPTION =====\n");
    const size_t exitDump = text.find(banner, header);
    ASSERT_NE(info, std::string::npos) << text;
    ASSERT_NE(header, std::string::npos) << text;
    EXPECT_LT(info, code);
    EXPECT_LT(code, header);
    EXPECT_NE(exitDump, std::string::npos) << text;
    EXPECT_EQ(text.find(banner, exitDump + 1), std::string::npos) << text;
    EXPECT_EQ(text.find(" -> NOP\n") != std::string::npos, !over) << text;
  }
}

// The chains reaching definitions leave: parameters reached by the method's
// entry, loop-carried locals by both of their definitions, two-slot locals,
// handlers' entries, calls' argument lists.
TEST_F(DataflowTest, ReachingDefinitionsLinkEveryReadToItsDefinitions) {
  for (const char* name : {"sum", "longArith", "max", "safeDivide", "describe", "guarded"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(ArchTransform_Q_Optimize(&run.minfo, nullptr), 0);
    run.minfo.method_attrib |= MATTR_STALE_UD_CHAINS;
    EXPECT_EQ(ReachDef_Q_DataFlow(&run.minfo, nullptr), 0);
    EXPECT_FALSE(run.minfo.method_attrib & MATTR_STALE_UD_CHAINS);
    compareGolden(std::string(name) + "_chains", run.listing(dir.file(std::string(name) + "_l.txt")) +
                                                     chainListing(run, dir.file(std::string(name) + "_c.txt")));
  }
}

// The analysis is refused (result 1, the chains left marked stale) when
// four sets of 4-byte list heads per block, one head per local, would
// exceed 1 MB; just below that it is done.
TEST_F(DataflowTest, ReachingDefinitionsAreRefusedAboveAMegabyteOfListHeads) {
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    const int limit = int(1024 * 1024 / 16 / run.minfo.n_bb);
    run.minfo.nlocals = over ? limit + 1 : limit - 16;
    run.minfo.method_attrib |= MATTR_STALE_UD_CHAINS;
    EXPECT_EQ(ReachDef_Q_DataFlow(&run.minfo, nullptr), over ? 1 : 0);
    EXPECT_EQ((run.minfo.method_attrib & MATTR_STALE_UD_CHAINS) != 0, over);
  }
}

// While the method's debug file is open, at any debug level, the sets of
// every block are dumped after the initialisation (out is what each block
// defines) and after solving: the parameters reach block 1 from the
// method's entry, a loop's locals reach its head by both of their
// definitions.
TEST_F(DataflowTest, ReachingDefinitionsDumpTheirSetsBeforeAndAfterSolving) {
  for (int level : {0, 20}) {
    SCOPED_TRACE(level);
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(ArchTransform_Q_Optimize(&run.minfo, nullptr), 0);
    gDebug.level = level;
    gDebug.status |= DEBUG_STATUS_DFAO;
    const std::string path = dir.file("reachdef_trace.txt");
    FILE* trace = fopen(path.c_str(), "w");
    run.minfo.channels[CH_DEBUG] = trace;
    EXPECT_EQ(ReachDef_Q_DataFlow(&run.minfo, nullptr), 0);
    run.minfo.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    const std::string text = readText(path);
    const size_t init = text.find("Leaving ReachDef_Q_Init_DataFlow_R\n");
    const size_t final = text.find("Entering ReachDef_Q_Final_DataFlow_R\n");
    ASSERT_NE(init, std::string::npos);
    ASSERT_NE(final, std::string::npos);
    compareGolden("sum_reachdef_dump", text.substr(init, final - init));
  }
}

// Liveness dumps the sets the framework's way before and after solving:
// first each block's own gen and kill, then the solved in and out, with
// the total, the counter and the array's copy live around the loop.
TEST_F(DataflowTest, LivenessDumpsItsSetsBeforeAndAfterSolving) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const std::string path = dir.file("livevar_trace.txt");
  FILE* trace = fopen(path.c_str(), "w");
  run.minfo.channels[CH_DEBUG] = trace;
  EXPECT_EQ(LiveVar_Q_DataFlow(&run.minfo, nullptr), 0);
  run.minfo.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  const std::string text = readText(path);
  const size_t init = text.find("Leaving LiveVar_Q_Init_DataFlow_B\n");
  const size_t final = text.find("Entering LiveVar_Q_Final_DataFlow_B\n");
  ASSERT_NE(init, std::string::npos) << text;
  ASSERT_NE(final, std::string::npos) << text;
  compareGolden("sum_livevar_dump", text.substr(init, final - init));
}

// Deleting a definition takes it out of its uses' chains (a list of two
// falls back to the single form) and out of its own definition's uses (a
// single chain empties); with stale chains only the quadruple goes.
TEST_F(DataflowTest, DeletingAQuadrupleKeepsItsPartnersChainsExact) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  ASSERT_EQ(ReachDef_Q_DataFlow(&run.minfo, nullptr), 0);
  bbattribute** bb = run.minfo.bb_table;
  auto at = [&](int b, int j) { return bb[b]->code[j]; };
  auto text = [](const unit& u) {
    std::string t = is_single_chain_dunit(u) ? "s" : "l";
    forEachRef(u, [&](uint32_t ref) { t += " " + std::to_string(REF_BBIDX(ref)) + "," + std::to_string(REF_CODEIDX(ref)); });
    return t;
  };
  // i = 0 at [2]3, read at [3]0, [4]2 and [4]8 with the increment [4]8.
  codeattribute* store = at(2, 3);
  ASSERT_EQ(text(store->q.destination), "l 3,0 4,2 4,8");
  ASSERT_EQ(text(at(3, 0)->q.first), "l 2,3 4,8");
  ASSERT_EQ(text(store->q.first), "s 2,2");
  ASSERT_EQ(text(at(2, 2)->q.destination), "s 2,3");
  make_quadruple_nop(&run.minfo, 2, 3);
  EXPECT_TRUE(store->q.flags & QUAD_REMOVED);
  EXPECT_EQ(text(at(3, 0)->q.first), "s 4,8");
  EXPECT_EQ(text(at(4, 2)->q.first), "s 4,8");
  EXPECT_EQ(text(at(4, 8)->q.first), "s 4,8");
  EXPECT_EQ(text(at(2, 2)->q.destination), "s");
  // An index past the block changes nothing.
  make_quadruple_nop(&run.minfo, 2, bb[2]->n_code);
  // Renaming a moved use: [4]0 reads total; its definitions now name [5]0.
  replace_du_chain_ref(&run.minfo, &at(4, 0)->q.first, 4, 0, 5, 0);
  EXPECT_EQ(text(at(2, 1)->q.destination), "l 5,0 5,0");
  run.minfo.method_attrib |= MATTR_STALE_UD_CHAINS;
  const std::string before = text(at(4, 7)->q.destination);
  make_quadruple_nop(&run.minfo, 4, 6);
  EXPECT_TRUE(at(4, 6)->q.flags & QUAD_REMOVED);
  EXPECT_EQ(text(at(4, 7)->q.first), "s 4,6");
  EXPECT_EQ(text(at(4, 7)->q.destination), before);
}

// The index i + 1 of an element load in sum's loop, the bound check taken
// out: the addition and the load are marked when the addition's result has
// that load as its only use and nothing between them writes i or ends its
// life; never with the option NQDELAYEDINDEX.
TEST_F(DataflowTest, AnIndexAdditionIsFoldedIntoItsOnlyArrayAccess) {
  struct Case {
    const char* what;
    std::function<void(methodinformation&)> change;
    const char* options;
    bool marked;
  };
  auto at = [](methodinformation& m, int b, int j) { return m.bb_table[b]->code[j]; };
  const Case cases[] = {
      {"the only use, i live", [](methodinformation&) {}, "", true},
      {"i written between", [&](methodinformation& m) { at(m, 4, 3)->q.destination.data = 2; }, "", false},
      {"i dies between",
       [&](methodinformation& m) {
         at(m, 4, 3)->q.first = at(m, 4, 2)->q.first;
         at(m, 4, 3)->q.first.tag |= UNIT_LAST_USE;
       },
       "", false},
      {"i dies at the addition",
       [&](methodinformation& m) {
         at(m, 4, 2)->q.first.tag |= UNIT_LAST_USE;
         at(m, 4, 3)->q.first = at(m, 4, 2)->q.first;
       },
       "", true},
      {"the sum read twice", [&](methodinformation& m) { at(m, 4, 4)->q = at(m, 4, 5)->q; }, "", false},
      {"a multiplication", [&](methodinformation& m) { at(m, 4, 2)->operand = SUBOP_MUL; }, "", false},
      {"switched off", [](methodinformation&) {}, ";NQDELAYEDINDEX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parseCompileOpt((std::string(kFrontEndOptions) + c.options).c_str());
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    // [4]2 reads i into the index slot, [4]4 checks it, [4]5 loads.
    codeattribute* add = at(m, 4, 2);
    ASSERT_EQ(Get_OPC(add->op), OPC_ILOAD);
    ASSERT_EQ(Get_OPC(at(m, 4, 4)->op), OPC_SIZECHECK);
    ASSERT_EQ(Get_OPC(at(m, 4, 5)->op), OPC_IALOAD);
    add->op = OPC_IOP2;
    add->operand = SUBOP_ADD;
    add->q.flags = uint16_t((add->q.flags & ~3) | OPERANDS_TWO);
    add->q.second.tag = uint16_t(TP_INT << 4 | MC_POS_LITERAL);
    add->q.second.data = 1;
    make_nop_cattr(at(m, 4, 4));
    c.change(m);
    ASSERT_EQ(ReachDef_Q_DataFlow(&m, nullptr), 0);
    DelayedIndex_Q_Optimize(&m, nullptr);
    EXPECT_EQ((add->q.flags2 & QFLAG2_DELAYED_INDEX) != 0, c.marked);
    EXPECT_EQ((at(m, 4, 5)->q.flags2 & QFLAG2_DELAYED_INDEX) != 0, c.marked);
  }
}

// The last call of each block gets the stack-pointer mark, earlier calls
// and blocks without a call none.
TEST_F(DataflowTest, TheLastCallOfEachBlockFixesTheStackPointer) {
  FrontEndRun run(method("describe"));
  ASSERT_EQ(run.toQuadruples(), 0);
  EXPECT_EQ(mark_fix_sp_calls(&run.minfo), 0);
  int marked = 0;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    int last = -1;
    for (int j = 0; j < bb->n_code; ++j)
      if (is_call_quadruple(bb->code[j]) && Get_OPC(bb->code[j]->op) >= OPC_IINVOKE &&
          Get_OPC(bb->code[j]->op) <= OPC_ANYINVOKE)
        last = j;
    for (int j = 0; j < bb->n_code; ++j) {
      SCOPED_TRACE(std::to_string(b) + "," + std::to_string(j));
      EXPECT_EQ((bb->code[j]->q.flags2 & QFLAG2_FIX_SP) != 0, j == last);
    }
    if (last >= 0) ++marked;
  }
  EXPECT_EQ(marked, 2);
}

// Last uses after liveness (L in the listing): a loop's locals stay live
// around its back edge, both slots of a long die together, a handler's
// reads stay live over every quadruple of the try region that may throw.
TEST_F(DataflowTest, LivenessMarksLastUsesAndBlockSets) {
  for (const char* name : {"sum", "longArith", "guarded"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    dfa_attr dfa{};
    EXPECT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
    EXPECT_FALSE(run.minfo.method_attrib & MATTR_NO_LIVEVAR);
    compareGolden(std::string(name) + "_live", run.listing(dir.file(std::string(name) + "_live.txt")));
  }
  auto has = [](const uint64_t* set, int i) { return (set[i / 64] >> (63 - i % 64)) & 1; };
  {
    // sum: block 3 tests i (local 2) against the length; total (1) and i
    // live into it from the entry and around the loop; the array's copy
    // (7) too.
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, nullptr), 0);
    const bbattribute* head = run.minfo.bb_table[3];
    for (int local : {1, 2, 7}) EXPECT_TRUE(has(head->entry_live_locals, local)) << local;
    EXPECT_FALSE(has(head->entry_live_locals, 3));
    EXPECT_FALSE(has(run.minfo.bb_table[5]->exit_live_locals, 1));
    EXPECT_GT(head->max_live_locals, 0);
    EXPECT_EQ(run.minfo.handler_live_locals, nullptr);
    // A definition, or the entry for the argument (0), reaches a block's
    // end along some path: total (1) and i (2) are set in block 2, the
    // element (5) in the loop body, which reaches the head back round.
    struct Reach {
      int block;
      std::vector<int> reached, notReached;
    };
    for (const Reach& r : {Reach{1, {0, 7}, {1, 2, 5}}, Reach{2, {0, 1, 2, 3, 7}, {4, 5, 6}},
                           Reach{3, {1, 2, 4, 5, 6}, {}}, Reach{5, {1, 3, 5}, {}}}) {
      SCOPED_TRACE(r.block);
      const uint64_t* set = run.minfo.bb_table[r.block]->reached_locals;
      ASSERT_NE(set, nullptr);
      for (int local : r.reached) EXPECT_TRUE(has(set, local)) << local;
      for (int local : r.notReached) EXPECT_FALSE(has(set, local)) << local;
    }
    // A refresh only: the marks stay as they were.
    codeattribute* ret = run.minfo.bb_table[5]->code[1];
    ret->q.first.tag &= uint16_t(~UNIT_LAST_USE);
    dfa_attr only{};
    only.flags = DFA_LIVEVAR_ONLY;
    EXPECT_EQ(LiveVar_Q_DataFlow(&run.minfo, &only), 0);
    EXPECT_FALSE(ret->q.first.tag & UNIT_LAST_USE);
  }
  {
    // guarded: the handler reads r (local 2) before it writes it.
    FrontEndRun run(method("guarded"));
    ASSERT_EQ(run.toQuadruples(), 0);
    dfa_attr dfa{};
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
    ASSERT_NE(run.minfo.handler_live_locals, nullptr);
    EXPECT_TRUE(has(run.minfo.handler_live_locals, 2));
    EXPECT_EQ(dfa.handler_live, run.minfo.handler_live_locals);
    EXPECT_TRUE(run.minfo.mb_back_chain->compile_status & COMPILE_STATUS_MAY_THROW);
  }
  // The handler's live-in set is traced word by word in either set form.
  for (int extra : {0, 70}) {
    SCOPED_TRACE(extra);
    jit_debug_reset();
    const std::string path = dir.file("live_trace.txt");
    jit_debug_open_debugfile(path.c_str());
    FrontEndRun run(method("guarded"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.nlocals += extra;
    jit_debug_select_method(&run.minfo, "C", "guarded");
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, nullptr), 0);
    jit_debug_reset();
    const std::string text = readText(path);
    const std::string set = extra ? "[0-9a-f]{16} [0-9a-f]{16}" : "[0-9a-f]{16}";
    const std::regex line("guarded ExceptionHandler_" + std::string(extra ? "V" : "B") + " BB: ?[0-9]+ " + set + ", " +
                          set + "\n");
    EXPECT_TRUE(std::regex_search(text, line)) << text;
  }
}

// The block sets liveness and call dominance leave, for every fixture
// method in both set forms (one word, and vectors beyond 64 locals), as
// their record holds them: the backward solver and its transfers give
// every block the same entry and exit sets.
TEST_F(DataflowTest, BackwardProblemsLeaveTheirRecordedBlockSets) {
  static const char* const kMethods[] = {
      "intArith",   "longArith",      "wideConstant", "floatArith",   "max",       "sum",       "copyChars",
      "addToField", "useStatics",     "describe",     "tableSwitch",  "lookupSwitch", "safeDivide",
      "synchronizedIncrement", "grid", "nativeCall",  "bump",         "postIncrement", "twoFields", "atLeast",
      "locals",     "guarded",        "viaCopy",      "reuseSlots",   "copyOnly",  "countDown", "passBoth",
      "ownThis",    "mixedArgs",      "acrossBranch", "storedBetween", "nested",   "passOn",    "longPass",
      "loopCalls",  "gotoLoop",       "exerciseCalls"};
  std::string text;
  char line[64];
  auto words = [&](const uint64_t* set, int n) {
    if (!set) {
      text += " -";
      return;
    }
    for (int w = 0; w < n; ++w) {
      snprintf(line, sizeof line, " %016llx", static_cast<unsigned long long>(set[w]));
      text += line;
    }
  };
  for (int extra : {0, 70})
    for (const char* name : kMethods) {
      SCOPED_TRACE(name);
      FrontEndRun run(method(name));
      ASSERT_EQ(run.toQuadruples(), 0);
      run.minfo.nlocals += extra;
      dfa_attr dfa{};
      ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
      ASSERT_EQ(CallDom_Q_DataFlow(&run.minfo, &dfa), 0);
      const methodinformation& m = run.minfo;
      snprintf(line, sizeof line, "%s +%d\n", name, extra);
      text += line;
      for (int b = 1; b < m.n_bb - 1; ++b) {
        const bbattribute* bb = m.bb_table[b];
        snprintf(line, sizeof line, "%3d live", b);
        text += line;
        words(bb->entry_live_locals, (livevar_bits(&m) + 63) / 64);
        text += " |";
        words(bb->exit_live_locals, (livevar_bits(&m) + 63) / 64);
        text += "  calldom";
        words(bb->calldom_in, (m.nlocals + 63) / 64);
        text += " |";
        words(bb->calldom_out, (m.nlocals + 63) / 64);
        text += "\n";
      }
    }
  compareGolden("backward_block_sets", text);
}

// A block left without code (as the removal of no-operations leaves one)
// passes what its successors need on to its predecessors.
TEST_F(DataflowTest, AnEmptyBlockPassesLivenessThrough) {
  int checked = 0;
  for (const char* name : {"sum", "countDown", "gotoLoop", "loopCalls"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    // A block whose only predecessor p has it as its only successor, and
    // whose successors need some local.
    dfa_attr dfa{};
    ASSERT_EQ(LiveVar_Q_DataFlow(&m, &dfa), 0);
    const int words = (livevar_bits(&m) + 63) / 64;
    for (int b = 2; b < m.n_bb - 1; ++b) {
      bbattribute* bb = m.bb_table[b];
      if (bb->n_code == 0 || !bb->exit_live_locals) continue;
      int p = 0;
      for (int q = 1; q < m.n_bb - 1; ++q)
        if (m.bb_table[q]->n_fwd_entry == 1 && std::abs(m.bb_table[q]->fwd_entry[0]) == b) p = q;
      bool needed = false;
      for (int w = 0; w < words; ++w) needed |= bb->exit_live_locals[w] != 0;
      if (p == 0 || !needed || bb->n_bwd_entry != 1) continue;
      std::vector<uint64_t> through(bb->exit_live_locals, bb->exit_live_locals + words);
      SCOPED_TRACE(b);
      bb->n_code = 0;
      dfa_attr again{};
      ASSERT_EQ(LiveVar_Q_DataFlow(&m, &again), 0);
      for (int w = 0; w < words; ++w)
        EXPECT_EQ(m.bb_table[p]->exit_live_locals[w] & through[w], through[w]) << "word " << w;
      ++checked;
      break;
    }
  }
  EXPECT_GT(checked, 0);
}

// A block left without code passes the definitions that reach it on: in
// sum, with block 2 (the two counters' stores) emptied, the loop head's
// read of the array's copy (local 7) is still reached by its definition in
// block 1, and the counters only by their stores in the loop.
TEST_F(DataflowTest, AnEmptyBlockPassesReachingDefinitionsThrough) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.bb_table[2]->n_code = 0;
  m.method_attrib |= MATTR_STALE_UD_CHAINS;
  ASSERT_EQ(ReachDef_Q_DataFlow(&m, nullptr), 0);
  auto refs = [](const unit& u) {
    std::vector<uint32_t> r;
    forEachRef(u, [&](uint32_t ref) { r.push_back(ref); });
    return r;
  };
  const bbattribute* head = m.bb_table[3];
  ASSERT_EQ(unitClass(head->code[1]->q.first), MC_LOCAL);
  ASSERT_EQ(head->code[1]->q.first.data, 7);
  EXPECT_EQ(refs(head->code[1]->q.first), std::vector<uint32_t>{makeRef(1, 0)});
  ASSERT_EQ(head->code[0]->q.first.data, 2);
  EXPECT_EQ(refs(head->code[0]->q.first), std::vector<uint32_t>{makeRef(4, 8)});
}

// The dividend of a remainder bound to eax at its last use: walking back,
// its local is wanted in eax (required) up to its definition, which gets
// that colour; calls take eax, edx and ecx from what is live across them;
// a join block keeps its entry colours. Switched off, nothing is claimed.
TEST_F(DataflowTest, RegisterWishesFlowBackToTheDefinitions) {
  constexpr uint8_t eax = 0x01;
  {
    FrontEndRun run(method("intArith"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, nullptr), 0);
    ASSERT_EQ(set_Q_register_constraints(&run.minfo), 0);
    ASSERT_EQ(ConstraintPropa_Q_Optimize(&run.minfo, nullptr), 0);
    const bbattribute* bb = run.minfo.bb_table[2];
    int rem = -1;
    for (int j = 0; j < bb->n_code; ++j)
      if (Get_OPC(bb->code[j]->op) == OPC_IOP2 && bb->code[j]->operand == SUBOP_REM) rem = j;
    ASSERT_GE(rem, 0);
    const unit& dividend = bb->code[rem]->q.first;
    ASSERT_TRUE(dividend.tag & UNIT_REGISTER_REQUIRED);
    EXPECT_EQ(dividend.byte1, COLOUR_REQUIRED | eax);
    int def = rem - 1;
    while (def >= 0 && !(unitClass(bb->code[def]->q.destination) == MC_LOCAL &&
                         bb->code[def]->q.destination.data == dividend.data))
      --def;
    ASSERT_GE(def, 0);
    EXPECT_EQ(bb->code[def]->q.destination.byte1, COLOUR_REQUIRED | eax);
    for (int j = def; j < rem; ++j) EXPECT_TRUE(bb->code[j]->q.constrained_regs & eax) << j;
  }
  {
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, nullptr), 0);
    ASSERT_EQ(ConstraintPropa_Q_Optimize(&run.minfo, nullptr), 0);
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      SCOPED_TRACE(b);
      EXPECT_EQ(run.minfo.bb_table[b]->entry_color_locals != nullptr, run.minfo.bb_table[b]->n_bwd_entry >= 2);
    }
  }
  {
    // Across a call: a required colour of eax is gone, and with nothing
    // left it becomes a preference of the registers not in use.
    methodinformation m{};
    m.nlocals = 3;
    uint8_t colours[3] = {COLOUR_REQUIRED | eax, COLOUR_REQUIRED | 0x09, 0x07};
    ConstraintPropa_Q_Clobber(&m, 0x07, 0x08, colours);
    EXPECT_EQ(colours[0], 0x70);
    EXPECT_EQ(colours[1], COLOUR_REQUIRED | 0x08);
    EXPECT_EQ(colours[2], 0);
    EXPECT_EQ(ConstraintPropa_Q_UsedRegs(&m, colours), COLOUR_REQUIRED | 0x08);
  }
  {
    parseCompileOpt((std::string(kFrontEndOptions) + ";NQCONSTRAINTPROPA").c_str());
    FrontEndRun run(method("intArith"));
    ASSERT_EQ(run.toQuadruples(), 0);
    for (int j = 0; j < run.minfo.bb_table[2]->n_code; ++j) run.minfo.bb_table[2]->code[j]->q.constrained_regs = 0x55;
    ASSERT_EQ(ConstraintPropa_Q_Optimize(&run.minfo, nullptr), 0);
    for (int j = 0; j < run.minfo.bb_table[2]->n_code; ++j) EXPECT_EQ(run.minfo.bb_table[2]->code[j]->q.constrained_regs, 0);
  }
}

// A register chosen for i = 0 in sum's entry block reaches, through the
// loop's reads of i, the increment that defines i later in depth-first
// order; the definition being generated and earlier ones stay as they are;
// stale chains change nothing.
TEST_F(DataflowTest, AChosenRegisterBecomesThePreferenceOfLaterDefinitionsInItsWeb) {
  for (bool stale : {false, true}) {
    SCOPED_TRACE(stale);
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(ReachDef_Q_DataFlow(&run.minfo, nullptr), 0);
    ASSERT_EQ(make_bb_to_dfs_map(&run.minfo), 0);
    if (stale) run.minfo.method_attrib |= MATTR_STALE_UD_CHAINS;
    instgenattribute state{&run.minfo, 1};
    unit& zero = run.minfo.bb_table[2]->code[3]->q.destination;
    unit& increment = run.minfo.bb_table[4]->code[8]->q.destination;
    ASSERT_EQ(increment.data, zero.data);
    const uint16_t before = zero.tag;
    EXPECT_EQ(propagate_reg_web(&state, 3, &zero, 2), 3);
    EXPECT_EQ(zero.tag, before);
    EXPECT_EQ((increment.tag & UNIT_REGISTER_REQUIRED) != 0, !stale);
    if (!stale) {
      EXPECT_EQ(increment.byte1, 0x08);
    }
    // From the increment back: the entry block's definition comes earlier.
    EXPECT_EQ(propagate_reg_web(&state, 5, &increment, 4), 5);
    EXPECT_FALSE(zero.tag & UNIT_REGISTER_REQUIRED);
  }
}

}  // namespace
