// The synchronisation optimisation on the front end's fixture: a method
// without monitor pairs is left alone, and pairs on the loop body of `sum`
// (the monitor pairs inlining would leave) lose the nested one, whose ids
// the others close up.
#include "jit/torvane/dataflow/dfq_syncopt.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

using SyncOptTest = FrontEndFixtureTest;

TEST_F(SyncOptTest, AMethodWithoutMonitorPairsIsLeftAlone) {
  FrontEndRun run(method("synchronizedIncrement"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const std::string before = run.listing(dir.file("before.txt"));
  EXPECT_EQ(SyncOpt_Q_Optimize(&run.minfo, nullptr), 0);
  EXPECT_EQ(run.listing(dir.file("after.txt")), before);
  EXPECT_EQ(run.minfo.n_syncpairs, 0);
}

// Block 4 of sum (the loop body) with monitor quadruples written over
// positions: sync id, position, enter or exit, the object's local (7 the
// array's copy, 4 a load of it).
struct Monitor {
  int id, position;
  bool enter;
  int local;
};

void placeMonitors(methodinformation& m, std::initializer_list<Monitor> monitors, int pairs) {
  bbattribute* body = m.bb_table[4];
  const unit array = body->code[1]->q.first;  // aload of local 7
  for (const Monitor& mon : monitors) {
    codeattribute* c = body->code[mon.position];
    c->op = mon.enter ? OPC_SYNCENTER : OPC_SYNCEXIT;
    c->operand = uint16_t(mon.id);
    c->q.destination = unit{};
    c->q.second = unit{};
    c->q.first = unit{};
    c->q.first.tag = array.tag;
    c->q.first.data = uint16_t(mon.local);
    c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE);
  }
  m.n_syncpairs = pairs;
  m.method_attrib |= MATTR_STALE_UD_CHAINS;
  ASSERT_EQ(ReachDef_Q_DataFlow(&m, nullptr), 0);
  m.method_attrib &= ~MATTR_SETUP;  // as after inlining a synchronized method into one
}

TEST_F(SyncOptTest, APairInsideAPairOnTheSameObjectGoesAndTheIdsCloseUp) {
  struct Case {
    const char* what;
    int innerLocal;         // the inner pair's object
    uint32_t extraAttrib;   // method_attrib bits set before the pass
    const char* option;     // compile option, or none
    bool innerRemoved;
    int pairsAfter;
  };
  const Case cases[] = {
      {"nested on one object", 7, 0, nullptr, true, 2},
      {"nested on another object", 4, 0, nullptr, false, 3},
      {"no inlined nesting", 7, MATTR_SETUP, nullptr, false, 3},
      {"switched off", 7, 0, "NQSYNCOPT", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) parseCompileOpt(c.option);
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    placeMonitors(run.minfo,
                  {{0, 0, true, 7}, {1, 2, true, c.innerLocal}, {1, 5, false, c.innerLocal}, {0, 8, false, 7},
                   {2, 6, true, 4}, {2, 7, false, 4}},
                  3);
    run.minfo.method_attrib |= c.extraAttrib;
    EXPECT_EQ(SyncOpt_Q_Optimize(&run.minfo, nullptr), 0);
    const bbattribute* body = run.minfo.bb_table[4];
    EXPECT_EQ((body->code[2]->q.flags & QUAD_REMOVED) != 0, c.innerRemoved);
    EXPECT_EQ((body->code[5]->q.flags & QUAD_REMOVED) != 0, c.innerRemoved);
    EXPECT_FALSE(body->code[0]->q.flags & QUAD_REMOVED);
    EXPECT_EQ(run.minfo.n_syncpairs, c.pairsAfter);
    // The pair after the removed one takes its id.
    EXPECT_EQ(body->code[6]->operand, c.innerRemoved ? 1 : 2);
    EXPECT_EQ(body->code[7]->operand, c.innerRemoved ? 1 : 2);
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
  }
}

// Class locks name their object by a literal word and have no chains:
// two pairs on the word of one class nest as two on one object do; on the
// words of two classes both stay.
TEST_F(SyncOptTest, ClassLocksOnOneClassNestAndOnTwoClassesStay) {
  static uint32_t classWords[2] = {0x1234, 0x5678};
  for (int inner : {0, 1}) {
    SCOPED_TRACE(inner);
    FrontEndRun run(method("sum"));
    ASSERT_EQ(run.toQuadruples(), 0);
    placeMonitors(run.minfo, {{0, 0, true, 7}, {1, 2, true, 7}, {1, 5, false, 7}, {0, 8, false, 7}}, 2);
    bbattribute* body = run.minfo.bb_table[4];
    for (int position : {0, 2}) {
      quadruple& q = body->code[position]->q;
      q.first.tag = uint16_t((q.first.tag & ~0xFu) | MC_IdxLITERAL);
      q.first.chain.list = nullptr;
      q.imm = uint32_t(uintptr_t(&classWords[position == 0 ? 0 : inner]));
    }
    EXPECT_EQ(SyncOpt_Q_Optimize(&run.minfo, nullptr), 0);
    const bool removed = inner == 0;
    EXPECT_EQ((body->code[2]->q.flags & QUAD_REMOVED) != 0, removed);
    EXPECT_EQ((body->code[5]->q.flags & QUAD_REMOVED) != 0, removed);
    EXPECT_FALSE(body->code[0]->q.flags & QUAD_REMOVED);
    EXPECT_EQ(run.minfo.n_syncpairs, removed ? 1 : 2);
  }
}

}  // namespace
