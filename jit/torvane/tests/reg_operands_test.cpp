// The register manager's operand services over fixture methods in
// quadruple form: which locals are written through, and the next-access
// record of locals.
#include "frontend_run.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/x86/state/reg_operands.h"
#include "torvane_fixture.h"

#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

using RegOperandsTest = FrontEndFixtureTest;

// Runs fixture methods through the front end to quadruples, then compares what the register
// manager's operand services answer with the operands of those quadruples. Write-through is asked
// both before and after the liveness pass, because the answer changes once liveness is known. The
// access record is filled from one real quadruple, sources first and destination in a later call.
// The predicate test needs no front end and works on operands built by hand.
TEST_F(RegOperandsTest, LocalsLiveIntoAHandlerAreWrittenThrough) {
  {
    // guarded: the handler reads r (local 2), not b (local 1).
    FrontEndRun run(method("guarded"));
    ASSERT_EQ(run.toQuadruples(), 0);
    // Until LiveVar_Q_DataFlow has run, the answer is 1 even for b, which the handler does not
    // read, so a caller asking too early gets the cautious answer.
    EXPECT_EQ(is_write_thru_local(&run.minfo, 1), 1) << "no liveness yet: every local";
    dfa_attr dfa{};
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
    EXPECT_EQ(is_write_thru_local(&run.minfo, 2), 1);
    EXPECT_EQ(is_write_thru_local(&run.minfo, 1), 0);
  }
  // A method without handlers writes nothing through.
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  dfa_attr dfa{};
  ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
  for (int l = 0; l < run.minfo.nlocals; ++l) EXPECT_EQ(is_write_thru_local(&run.minfo, l), 0) << l;
}

TEST_F(RegOperandsTest, AccessesOfLocalsAreRecordedDestinationLast) {
  // longArith: (a << s) + (a >>> 3) - 1L; its quadruples read the long a
  // (two slots) and write stack slots.
  FrontEndRun run(method("longArith"));
  ASSERT_EQ(run.toQuadruples(), 0);
  // A long takes two slots, so source + 1 is indexed below; the extra entries keep that inside the
  // vectors even for the last local. The initial -1 marks a slot with no access recorded.
  const int n = run.minfo.nlocals + 2;
  std::vector<int16_t> meantime(size_t(n), -1), access(size_t(n), -1);
  local_access_table table{meantime.data(), access.data()};
  // The first quadruple with a long local source and a local destination.
  const codeattribute* c = nullptr;
  int index = -1;
  // The first and last blocks are left out. The test on c ends this outer loop, since the break
  // below leaves only the inner one.
  for (int b = 1; b <= run.minfo.n_bb - 2 && !c; ++b)
    for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
      const codeattribute* q = run.minfo.bb_table[b]->code[k];
      // The low two bits of the flags tell the operand form, so they are masked out before the
      // comparison.
      if ((q->q.flags & 3) == OPERANDS_ONE && unitClass(q->q.first) == MC_LOCAL && unitType(q->q.first) == TP_LONG &&
          unitClass(q->q.destination) == MC_LOCAL) {
        c = q;
        index = k;
        break;
      }
    }
  ASSERT_NE(c, nullptr);
  const int source = c->q.first.data, dest = c->q.destination.data;
  // With one local as both source and destination, the check below that the destination is still
  // -1 after recording the sources could not hold.
  ASSERT_NE(source, dest);
  record_local_access(table, c, int16_t(index), RECORD_SOURCES);
  EXPECT_EQ(access[size_t(source)], index);
  EXPECT_EQ(access[size_t(source + 1)], index) << "both slots of the long";
  EXPECT_EQ(meantime[size_t(source + 1)], c->q.first.meantime);
  EXPECT_EQ(access[size_t(dest)], -1) << "sources only";
  // The position is moved by 5 so that this second record can be told from the first.
  record_local_access(table, c, int16_t(index + 5), RECORD_SOURCES | RECORD_DESTINATION);
  EXPECT_EQ(access[size_t(dest)], index + 5);
  EXPECT_EQ(meantime[size_t(dest)], c->q.destination.meantime);
  // Asked at the very position of the recorded access, the look-up answers the meantime stored
  // with it.
  EXPECT_EQ(next_local_access(table, dest, index + 5), c->q.destination.meantime);
}

TEST(RegOperands, KindsAndTypesAnswerTheirPredicates) {
  const oprnd stack{OP_STACK, DATA_LONG_HIGH, 3, 2, nullptr};
  const oprnd local{OP_LOCAL, DATA_OBJECT, 0, 4, nullptr};
  const oprnd constant{OP_MEMIMMEDIATE_Y, DATA_DOUBLE, 0, 0, nullptr};
  // The high half of a long counts as long and as int kind, yet is_op_int refuses it.
  EXPECT_TRUE(is_op_stack(stack) && is_op_argument(stack) && is_op_long(stack) && is_op_int_kind(stack));
  EXPECT_FALSE(is_op_int(stack));
  // An object reference passes is_op_int, so that predicate does not single out DATA_INT.
  EXPECT_TRUE(is_op_local(local) && is_op_int(local) && !is_op_fp_kind(local));
  EXPECT_TRUE(is_op_immediate(constant) && is_op_memimmediate(constant) && !is_op_rawimmediate(constant));
  EXPECT_TRUE(is_op_fp_kind(constant) && is_op_double(constant));
  const oprnd vacant = vacant_oprnd();
  EXPECT_TRUE(is_op_vacant(vacant));
  EXPECT_EQ(vacant.op_offset, -1);
  // The operands differ in their third member, 9 against 0, and still count as the same; the next
  // check differs in data type alone and does not.
  EXPECT_TRUE(same_oprnd(local, oprnd{OP_LOCAL, DATA_OBJECT, 9, 4, nullptr}));
  EXPECT_FALSE(same_oprnd(local, oprnd{OP_LOCAL, DATA_INT, 0, 4, nullptr}));
}

}  // namespace
