// Hoisting a monitor pair out of a counted loop, on the quadruples of the
// `noted` fixture: a do-while loop whose header (block 3) branches to a
// plain block (4) or a block with a call (5) and whose back-edge block (6)
// steps the counter and compares it. The loop record, the monitor pair an
// inlined synchronized method would leave and the compare of the counter
// itself (which copy propagation leaves) are put on by the tests, since the
// front end makes neither loops nor monitor pairs yet.
#include "jit/torvane/dataflow/dfq_commoning.h"
#include "jit/torvane/dataflow/dfq_syncopt.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class SyncHoistingTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("Hoisting"), "6 1 1\n");
  }
};

constexpr int kValues = 8;   // the array parameter's local
constexpr int kCounter = 2;  // i

codeattribute* monitor(methodinformation& m, bool enter, int id, int local) {
  auto* c = static_cast<codeattribute*>(wmem_alloc(m.wsid, sizeof(codeattribute)));
  *c = codeattribute{};
  c->op = (enter ? OPC_SYNCENTER : OPC_SYNCEXIT) | 1u << 16;
  c->bc_offset = -1;
  c->operand = uint16_t(id);
  c->word[1] = uint32_t(local);
  c->q.flags = QUAD_FLAGS_FRESH | OPERANDS_ONE;
  c->q.first.tag = uint16_t(MC_LOCAL | TP_OBJECT << 4);
  c->q.first.data = uint16_t(local);
  return c;
}

struct Shape {
  bool exitInHeader = false;    // the pair ends before the header's branch, else at the back-edge block's start
  int object = kValues;
  bool rareCall = false;        // the block with the call is on a rare path
  bool comparesCopy = false;    // the compare reads the loaded copy of the counter
  bool room = true;             // the block table has room for an exit block
  uint32_t loopAttr = 0;
  bool nullCheck = false;       // a null check of the object heads the loop
  bool inTry = false;           // the loop's header lies in a try range
};

// The loop of `noted` as the loop structure records it, with its entry
// pad (block 2), and the monitor pair on its body.
struct HoistingRun {
  HoistingRun(jvm::methodblock* mb, const Shape& shape) : run(mb) {
    EXPECT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    if (shape.room) {
      int changed = 0;
      enlarge_method_tables(&m, 1, 0, 0, 0, 0, 0, &changed);
      // A replaced table comes with an empty depth-first list.
      if (changed) {
        EXPECT_EQ(rebuild_bb_cfg(&m), 1);
      }
    }
    if (!shape.comparesCopy) {
      bbattribute* back = m.bb_table[6];
      back->code[3]->q.first = back->code[0]->q.destination;
    }
    if (shape.rareCall) m.bb_table[5]->attr2 |= BBATTR2_RARE;
    insertCode(m, m.bb_table[3], 0, monitor(m, true, 0, shape.object));
    if (shape.nullCheck) {
      codeattribute* check = monitor(m, true, 0, shape.object);
      check->op = OPC_NULLCHECK;
      check->q.flags = OPERANDS_ONE;
      insertCode(m, m.bb_table[3], 0, check);
    }
    if (shape.inTry) m.bb_table[3]->attr |= BBATTR_IN_TRY;
    if (shape.exitInHeader)
      insertCode(m, m.bb_table[3], m.bb_table[3]->n_code - 1, monitor(m, false, 0, shape.object));
    else
      insertCode(m, m.bb_table[6], 0, monitor(m, false, 0, shape.object));
    m.n_syncpairs = 1;

    loop.attr = shape.loopAttr;
    loop.nest_level = 1;
    loop.outer = &level;
    level.top = 3;
    level.ent = 2;
    level.bot = 6;
    level.pad = m.bb_table[2];
    level.bwd = m.bb_table[3];
    pre[0] = m.bb_table[1];
    pre[1] = m.bb_table[6];
    level.n_pre = 2;
    level.pre = pre;
    for (int b = 3; b <= 6; ++b) {
      members[b - 3] = m.bb_table[b];
      m.bb_table[b]->attr |= BBATTR_WITHIN_LOOP;
      m.bb_table[b]->loop_id = 0;
      m.bb_table[b]->nest_level = 0;
    }
    level.n_bb = level.bb_table_size = 4;
    level.bb = members;
    exits[0] = 7;
    level.n_loop_exit_bb = 1;
    level.loop_exit_bb = exits;
    loops[0] = &loop;
    m.loop_table = loops;
    m.n_loops = m.loop_table_size = 1;
    m.method_attrib |= MATTR_STALE_UD_CHAINS;
    EXPECT_EQ(ReachDef_Q_DataFlow(&m, nullptr), 0);
  }
  // Where the monitor quadruples stand: "block:index" then E or X.
  std::string monitors() const {
    std::string text;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k < bb->n_code; ++k) {
        const uint32_t opc = Get_OPC(bb->code[k]->op);
        if (bb->code[k]->q.flags & QUAD_REMOVED) continue;
        if (opc == OPC_SYNCENTER || opc == OPC_SYNCEXIT)
          text += std::to_string(b) + ":" + std::to_string(k) + (opc == OPC_SYNCENTER ? "E " : "X ");
      }
    }
    return text;
  }
  FrontEndRun run;
  loopinformation loop{};
  loopattribute level{};
  loopinformation* loops[1] = {};
  bbattribute* pre[2] = {};
  bbattribute* members[8] = {};
  int32_t exits[1] = {};
};

TEST_F(SyncHoistingTest, APairAroundOneIterationMovesToThePadAndAnExitBlock) {
  HoistingRun h(method("noted"), Shape{});
  compareGolden("noted_sync", h.run.listing(dir.file("before.txt")));
  EXPECT_EQ(h.monitors(), "3:0E 6:0X ");
  gDebug.level = 21;
  gDebug.status |= DEBUG_STATUS_DFAO;
  FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
  h.run.minfo.channels[CH_DEBUG] = trace;
  const int result = SyncOpt_Q_Optimize(&h.run.minfo, nullptr);
  h.run.minfo.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  gDebug.level = 0;
  gDebug.status &= ~DEBUG_STATUS_DFAO;
  EXPECT_EQ(result, 0);
  const std::string log = readText(dir.file("trace.txt"));
  EXPECT_NE(log.find("===== SYNCENTER and SYNCEXIT loop_id:0 nest_id:0 =====\n"), std::string::npos) << log;
  EXPECT_NE(log.find("move SYNCENTER 3:0 -> 2:4\n"), std::string::npos) << log;
  EXPECT_NE(log.find("== Insert BB8 \nmove SYNCEXIT 6:0 -> 8:0\n"), std::string::npos) << log;
  // The exit block is laid out behind the back-edge block, on its exit edge.
  const methodinformation& m = h.run.minfo;
  EXPECT_EQ(m.n_bb, 10);
  EXPECT_EQ(h.monitors(), "2:4E 7:0X ");
  EXPECT_EQ(m.bb_table[6]->n_fwd_entry, 2);
  EXPECT_TRUE(m.bb_table[6]->fwd_entry[0] == 7 || m.bb_table[6]->fwd_entry[1] == 7);
  EXPECT_EQ(m.bb_table[7]->fwd_entry[0], 8);
  EXPECT_EQ(int32_t(m.bb_table[6]->code[m.bb_table[6]->n_code - 1]->word[1]), 3);
  EXPECT_EQ(h.level.bot, 7);
  EXPECT_TRUE(m.method_attrib & MATTR_STALE_UD_CHAINS);
  EXPECT_EQ(rebuild_bb_cfg(&h.run.minfo), 1);
  compareGolden("noted_sync_hoisted", h.run.listing(dir.file("after.txt")));
}

TEST_F(SyncHoistingTest, WhatMayNotRunUnderTheWidenedMonitorKeepsThePairInTheLoop) {
  struct Case {
    const char* what;
    Shape shape;
    const char* option;
    int result;
    const char* after;
  };
  const Case cases[] = {
      {"a call after the pair's exit", {true}, nullptr, 0, "3:0E 3:7X "},
      {"the same call on a rare path, bracketed", {true, kValues, true}, nullptr, 0, "2:4E 5:0X 5:5E 7:0X "},
      {"the object is the counter", {false, kCounter}, nullptr, 0, "3:0E 6:0X "},
      {"a compare of a copy of the counter: no counted loop", {false, kValues, false, true}, nullptr, 0,
       "3:0E 6:0X "},
      {"no room for the exit block", {false, kValues, false, false, false}, nullptr, 1, "3:0E 6:0X "},
      {"a loop marked against it", {false, kValues, false, false, true, 0x8000}, nullptr, 0, "3:0E 6:0X "},
      {"an invalid loop", {false, kValues, false, false, true, LOOPINFO_INVALID}, nullptr, 0, "3:0E 6:0X "},
      {"switched off", {}, "NQSYNCOPT", 0, "3:0E 6:0X "},
      {"a null check of the object before the enter", {.nullCheck = true}, nullptr, 0, "2:4E 7:0X "},
      {"the same null check in a try range", {.nullCheck = true, .inTry = true}, nullptr, 0, "3:1E 6:0X "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) parseCompileOpt(c.option);
    HoistingRun h(method("noted"), c.shape);
    EXPECT_EQ(SyncOpt_Q_Optimize(&h.run.minfo, nullptr), c.result);
    EXPECT_EQ(h.monitors(), c.after);
    // A recorded null check stays, and the moved enter is marked for one.
    if (c.shape.nullCheck && !c.shape.inTry) {
      EXPECT_TRUE(h.run.minfo.bb_table[2]->code[4]->q.flags2 & 1);
      EXPECT_TRUE(h.run.minfo.bb_table[3]->code[0]->q.flags2 & 1);
    }
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
  }
}

// The receiver of a call: fresh when the argument copy reads the local an
// allocation of the block defined last (as copy propagation leaves `fresh`),
// not through a copy of it, nor from a parameter.
TEST_F(SyncHoistingTest, AReceiverIsFreshOnlyWhenItsLastDefinitionInTheBlockIsTheAllocation) {
  struct Case {
    const char* what;
    const char* method;
    bool readAllocation;  // the argument copy reads the allocated local itself
    int fresh;
  };
  const Case cases[] = {
      {"the allocation", "fresh", true, 1},
      {"a copy of the allocation", "fresh", false, 0},
      {"a parameter", "passed", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.toQuadruples(), 0);
    bbattribute* bb = run.minfo.bb_table[2];
    int call = 0;
    while (call < bb->n_code && Get_OPC(bb->code[call]->op) != OPC_AARGCOPY) ++call;
    ASSERT_LT(call + 1, bb->n_code);
    if (c.readAllocation) bb->code[call]->q.first = bb->code[0]->q.destination;
    EXPECT_EQ(is_fresh_receiver(&run.minfo, bb, call + 1), c.fresh);
    // Nothing before the argument copy: no receiver.
    EXPECT_EQ(is_fresh_receiver(&run.minfo, bb, call), 0);
  }
}

}  // namespace
