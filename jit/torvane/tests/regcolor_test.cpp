// Register colour propagation over the quadruples of the NullFlow fixture,
// with the use-def chains built: a returned value's register colour reaches
// the quadruples that compute it through sources that die there, stops at
// a call, and the trace lists every coloured destination.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class RegColorTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("NullFlow");
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    FrontEndFixtureTest::TearDown();
  }
  // The method's quadruples with their chains; answers the pass's trace.
  std::string colour(FrontEndRun& run, int* result, const std::function<void()>& before = [] {}) {
    EXPECT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    m.method_attrib |= MATTR_QUADRUPLE;
    m.method_attrib &= ~MATTR_STALE_UD_CHAINS;
    dfa_attr dfa{};
    dfa.flags = DFA_OPTIMISED;
    ReachDef_Q_DataFlow(&m, &dfa);
    // Liveness marks the last uses.
    LiveVar_Q_DataFlow(&m, &dfa);
    before();
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    m.channels[CH_DEBUG] = trace;
    *result = RegColor_Q_Optimize(&m, &dfa);
    m.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    return readText(dir.file("trace.txt"));
  }
  // The quadruples of the method by opcode, in block order.
  static std::vector<codeattribute*> quads(const methodinformation& m, uint32_t opc) {
    std::vector<codeattribute*> found;
    for (int b = 1; b < m.n_bb - 1; ++b)
      for (int j = 0; j < m.bb_table[b]->n_code; ++j) {
        codeattribute* c = m.bb_table[b]->code[j];
        if (!(c->q.flags & QUAD_REMOVED) && Get_OPC(c->op) == opc) found.push_back(c);
      }
    return found;
  }
};

// twice(p) returns p.a + p.b: the return's register (mask 1) reaches the
// add and, through the add's dying first source, the load of p.a; the
// trace names both destinations.
TEST_F(RegColorTest, TheReturnedValuesColourReachesItsDefinitions) {
  FrontEndRun run(method("twice"));
  int result = -1;
  const std::string trace = colour(run, &result);
  EXPECT_EQ(result, 0);
  const std::vector<codeattribute*> adds = quads(run.minfo, OPC_IOP2);
  const std::vector<codeattribute*> loads = quads(run.minfo, OPC_IGETFIELD);
  ASSERT_EQ(adds.size(), 1u);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(adds[0]->q.destination.byte1, 1);
  EXPECT_EQ(adds[0]->q.first.byte1, 1);
  EXPECT_EQ(loads[0]->q.destination.byte1, 1);
  // The second operand is not the path the colour takes.
  EXPECT_EQ(loads[1]->q.destination.byte1, 0);
  EXPECT_NE(trace.find("===== REGISTER COLOR PROPAGATION =====\n"), std::string::npos);
  EXPECT_NE(trace.find("NullFlow twice   2   2 dst_color=00000001\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("NullFlow twice   2   5 dst_color=00000001\n"), std::string::npos) << trace;
}

// fromCall returns a call's result plus a shifted long: the call's
// destination takes the colour and passes it no further; with the option
// NQUD_DU nothing changes.
TEST_F(RegColorTest, ACallStopsTheColoursAndNQUD_DUTurnsThePassOff) {
  {
    FrontEndRun run(method("fromCall"));
    int result = -1;
    std::vector<uint8_t> masks;
    auto sources = [&] {
      std::vector<uint8_t> m;
      for (codeattribute* c : quads(run.minfo, OPC_IINVOKE))
        for (unit* u = c->q.list; u; u = u->next) m.push_back(u->byte1);
      return m;
    };
    colour(run, &result, [&] { masks = sources(); });
    EXPECT_EQ(result, 0);
    const std::vector<codeattribute*> calls = quads(run.minfo, OPC_IINVOKE);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]->q.destination.byte1, 1);
    EXPECT_EQ(sources(), masks);
  }
  resetOptions();
  parseCompileOpt((std::string(kFrontEndOptions) + ";NQUD_DU").c_str());
  FrontEndRun run(method("twice"));
  int result = -1;
  EXPECT_EQ(colour(run, &result), "");
  EXPECT_EQ(quads(run.minfo, OPC_IOP2)[0]->q.destination.byte1, 0);
  resetOptions();
  parseCompileOpt(kFrontEndOptions);
}

}  // namespace
