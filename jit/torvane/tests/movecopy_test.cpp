// Move copy on the quadruples of `twice`, whose two arms call add4 with the
// local x as third and fourth argument (the fourth travels in memory).
#include "jit/torvane/dataflow/dfq_movecopy.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/jit_debug.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cstring>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class MoveCopyTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("Copies"), "7 7\n");
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    FrontEndFixtureTest::TearDown();
  }
  std::string moveWithTrace(FrontEndRun& run) {
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    run.minfo.channels[CH_DEBUG] = trace;
    dfa_attr dfa{};
    EXPECT_EQ(MoveCopy_Q_Optimize(&run.minfo, &dfa), 0);
    run.minfo.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    return readText(dir.file("trace.txt"));
  }
  // The quadruples of twice with the copies reading x (below).
  void prepared(FrontEndRun& run) {
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    copiesReadTheLocal(run.minfo);
  }
  // The copies of x into the third and fourth argument read x's local
  // itself and its loads into temporaries are gone, as copy propagation
  // and dead-store removal leave them.
  static void copiesReadTheLocal(methodinformation& m) {
    const unit x = m.bb_table[1]->code[0]->q.destination;
    for (int b = 2; b < m.n_bb - 1; ++b) {
      bbattribute* bb = m.bb_table[b];
      for (int k = 0; k < bb->n_code; ++k) {
        codeattribute* c = bb->code[k];
        if (Get_OPC(c->op) != OPC_IARGCOPY || (c->q.destination.data >> 8) < 2) continue;
        for (int j = k - 1; j >= 0; --j) {
          codeattribute* load = bb->code[j];
          if (Get_OPC(load->op) == OPC_ILOAD && load->q.destination.data == c->q.first.data) {
            make_nop_cattr(load);
            break;
          }
        }
        c->q.first = x;
      }
    }
  }
};

// As quadruple generation leaves them, the argument copies read the
// temporaries loaded just above them, and each of those loads reads x
// again: no copy can move and nothing is tabled.
TEST_F(MoveCopyTest, CopiesOfTemporariesLoadedJustAboveStay) {
  FrontEndRun run(method("twice"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.method_attrib |= MATTR_QUADRUPLE;
  const std::string before = run.listing(dir.file("before.txt"));
  compareGolden("twice_quad", before);
  EXPECT_EQ(moveWithTrace(run), "");
  EXPECT_EQ(run.listing(dir.file("after.txt")), before);
}

// The copy of x into the memory argument on both arms is inserted once in
// the block before the branch and deleted on the arms.
TEST_F(MoveCopyTest, TheSameCopyOnBothArmsIsInsertedOnceBeforeTheBranch) {
  FrontEndRun run(method("twice"));
  prepared(run);
  methodinformation& m = run.minfo;
  int before = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) before += m.bb_table[b]->n_code;
  ASSERT_EQ(before, m.n_code);
  const std::string trace = moveWithTrace(run);
  const size_t from = trace.find("===== MOVE COPY =====");
  ASSERT_NE(from, std::string::npos) << trace;
  compareGolden("twice_movecopy_hoisted", trace.substr(from));
  int after = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) after += m.bb_table[b]->n_code;
  EXPECT_EQ(after, m.n_code);
  EXPECT_NE(trace.find("Change NOP"), std::string::npos) << trace;
}

// The inserted copy is built in the first record of those the method gave
// back, the rest of the list left; the copies already standing directly
// behind their conflicts record no command (no "Move" line).
TEST_F(MoveCopyTest, AnInsertedCopyTakesAGivenBackRecordFirst) {
  FrontEndRun run(method("twice"));
  prepared(run);
  methodinformation& m = run.minfo;
  codeattribute spare[2]{};
  codeattribute* next = &spare[1];
  memcpy(&spare[0], &next, sizeof next);
  next = nullptr;
  memcpy(&spare[1], &next, sizeof next);
  m.free_cattrs = &spare[0];
  const std::string trace = moveWithTrace(run);
  EXPECT_EQ(trace.find("Move ("), std::string::npos) << trace;
  ASSERT_NE(trace.find("Insert (AG3  7)  -> after 1:1"), std::string::npos) << trace;
  bbattribute* bb = m.bb_table[1];
  ASSERT_GE(bb->n_code, 3);
  EXPECT_EQ(bb->code[2], &spare[0]);
  EXPECT_EQ(Get_OPC(bb->code[2]->op), OPC_IARGCOPY);
  EXPECT_EQ(m.free_cattrs, &spare[1]);
}

// The first arm writes x before its memory-argument copy (the second arm's
// copy keeps the copy tabled): directly above the copy, which then stays
// where it is (no command, no "Move" line), or one quadruple higher, behind
// which the copy moves, its old place left a no-operation.
TEST_F(MoveCopyTest, ACopyMovesUpOnlyWhenItsConflictIsNotDirectlyAboveIt) {
  struct Case {
    int writeAt;
    bool moves;
  };
  for (const Case c : {Case{3, false}, Case{2, true}}) {
    SCOPED_TRACE(c.writeAt);
    FrontEndRun run(method("twice"));
    prepared(run);
    methodinformation& m = run.minfo;
    bbattribute* bb = m.bb_table[3];
    *bb->code[c.writeAt] = *bb->code[1];  // the load of y into a temporary, into x
    bb->code[c.writeAt]->q.destination = m.bb_table[1]->code[0]->q.destination;
    const int n = bb->n_code;
    const std::string trace = moveWithTrace(run);
    ASSERT_NE(trace.find("===== MOVE COPY ====="), std::string::npos);
    EXPECT_EQ(trace.find("Move (AG3  7) 3:4 -> after 3:2\n") != std::string::npos, c.moves) << trace;
    EXPECT_EQ(trace.find("Move (AG3  7) 3:4 -> after 3:3"), std::string::npos) << trace;
    bb = m.bb_table[3];
    ASSERT_EQ(bb->n_code, n + (c.moves ? 1 : 0));
    EXPECT_EQ(Get_OPC(bb->code[c.writeAt + 1]->op), OPC_IARGCOPY);
    if (c.moves) {
      EXPECT_TRUE(bb->code[5]->q.flags & QUAD_REMOVED);
    }
  }
}

TEST_F(MoveCopyTest, SwitchedOffOrWithoutMemoryArgumentsNothingChanges) {
  struct Case {
    const char* what;
    const char* option;
    uint32_t clear;
  };
  const Case cases[] = {
      {"option", "NQMOVECOPY", 0},
      {"no argument in memory", nullptr, 0x1000},
      {"not in quadruple form", nullptr, MATTR_QUADRUPLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) parseCompileOpt(c.option);
    FrontEndRun run(method("twice"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    run.minfo.method_attrib &= ~c.clear;
    copiesReadTheLocal(run.minfo);
    const std::string before = run.listing(dir.file("before.txt"));
    EXPECT_EQ(moveWithTrace(run), "");
    EXPECT_EQ(run.listing(dir.file("after.txt")), before);
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
  }
}

}  // namespace
