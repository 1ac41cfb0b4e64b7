// Result forwarding in dead-code elimination, on the quadruples of the
// NullFlow fixture after copy propagation and the chain build, as the
// phase runs them: a field load whose value is only copied into a local
// by the next quadruple loads into that local itself, and the chains name
// the load; an add of a loaded value is flagged as a value passed on in a
// register where renaming would overwrite its other operand.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/vm/jit_options.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class ForwardingTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("NullFlow");
  }
  // The method through copy propagation, the chains and dead-code
  // elimination.
  void deadCode(FrontEndRun& run) {
    dfa_attr dfa{};
    ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
    methodinformation& m = run.minfo;
    m.method_attrib &= ~MATTR_STALE_UD_CHAINS;
    ReachDef_Q_DataFlow(&m, &dfa);
    ASSERT_EQ(DeadCode_Q_Optimize(&m, &dfa), 0);
  }
  static std::vector<codeattribute*> live(const methodinformation& m, int b) {
    std::vector<codeattribute*> found;
    for (int j = 0; j < m.bb_table[b]->n_code; ++j)
      if (!(m.bb_table[b]->code[j]->q.flags & QUAD_REMOVED)) found.push_back(m.bb_table[b]->code[j]);
    return found;
  }
};

// diamond(p, k): each arm loads a field into a temporary and copies it into
// s; the load now writes s, and the join's read of s names both loads.
TEST_F(ForwardingTest, ALoadCopiedByTheNextQuadrupleWritesTheCopysLocal) {
  FrontEndRun run(method("diamond"));
  deadCode(run);
  const methodinformation& m = run.minfo;
  int loads = 0;
  uint16_t s = 0xFFFF;
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (codeattribute* c : live(m, b)) {
      const uint32_t opc = Get_OPC(c->op);
      EXPECT_NE(opc, OPC_ISTORE) << "block " << b;
      if (opc != OPC_IGETFIELD || b == 5) continue;
      ++loads;
      if (s == 0xFFFF) s = c->q.destination.data;
      EXPECT_EQ(c->q.destination.data, s);
    }
  EXPECT_EQ(loads, 2);
  // The join's add reads s from both loads.
  bool named = false;
  for (codeattribute* c : live(m, 5)) {
    if (Get_OPC(c->op) != OPC_IOP2) continue;
    const unit& u = c->q.first.data == s ? c->q.first : c->q.second;
    ASSERT_EQ(u.data, s);
    int refs = 0;
    forEachRef(u, [&](uint32_t ref) {
      ++refs;
      EXPECT_EQ(Get_OPC(m.bb_table[REF_BBIDX(ref)]->code[REF_CODEIDX(ref)]->op), OPC_IGETFIELD);
    });
    EXPECT_EQ(refs, 2);
    named = true;
  }
  EXPECT_TRUE(named);
}

// twice(p) = p.a + p.b: the add's sources are the two loads; the add takes
// the second load's value as its first source, and since its other operand
// is its own destination, the pair is only flagged.
TEST_F(ForwardingTest, AnAddOfALoadedValueIsFlaggedWhereRenamingWouldOverwrite) {
  FrontEndRun run(method("twice"));
  deadCode(run);
  const methodinformation& m = run.minfo;
  const codeattribute* add = nullptr;
  const codeattribute* load = nullptr;
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (codeattribute* c : live(m, b)) {
      if (Get_OPC(c->op) == OPC_IOP2) add = c;
      if (Get_OPC(c->op) == OPC_IGETFIELD && !add) load = c;
    }
  ASSERT_TRUE(add && load);
  EXPECT_TRUE(load->q.destination.tag & UNIT_PASS_IN_REGISTER);
  EXPECT_TRUE(add->q.first.tag & UNIT_PASS_IN_REGISTER);
  EXPECT_EQ(add->q.first.data, load->q.destination.data);
  EXPECT_EQ(add->q.second.data, add->q.destination.data);
}

}  // namespace
