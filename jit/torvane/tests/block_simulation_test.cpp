// The operand-stack simulation of one block of hand-made code attributes
// put in place of the fixture method bump's body: the stack tops each
// instruction leaves, the marks it gives its producers and the local tables.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

struct Op {
  uint32_t op;
  int32_t local = 0;
  uint16_t operand = 0;
  uint16_t operand2 = 0;
};

class BlockSimulationTest : public FrontEndFixtureTest {
 protected:
  // bump(int[] a, int i, int x) up to the mapping, its body replaced by
  // the instructions given and the block's return, the entry pad before it
  // given the pad's instructions; eight locals, a stack of eight. Answers
  // the records of the body's instructions.
  std::vector<codeattribute*> simulate(FrontEndRun& run, std::initializer_list<Op> body,
                                       std::initializer_list<Op> pad = {}) {
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    block = nullptr;
    for (int b = 1; b < run.minfo.n_bb - 1 && !block; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k)
        if (Get_OPC(run.minfo.bb_table[b]->code[k]->op) == OPC_IASTORE) block = run.minfo.bb_table[b];
    if (!block) {
      ADD_FAILURE() << "no element store";
      return {};
    }
    EXPECT_EQ(block->bb_id, 2);
    const std::vector<codeattribute*> made = replace(run, block, body);
    replace(run, run.minfo.bb_table[1], pad);
    run.minfo.maxstack = 8;
    run.minfo.nlocals = 8;
    EXPECT_EQ(map_operand_stacks(&run.minfo), 0);
    return made;
  }
  // The block's code: the instructions given, then its own last one.
  static std::vector<codeattribute*> replace(FrontEndRun& run, bbattribute* bb, std::initializer_list<Op> ops) {
    std::vector<codeattribute*> made;
    for (const Op& o : ops) {
      codeattribute* c = new_cattr(&run.minfo);
      c->op = o.op;
      c->local = o.local;
      c->operand = o.operand;
      c->operand2 = o.operand2;
      if (Get_OPC(o.op) == OPC_ICONST) c->q.imm = uint32_t(o.local);
      made.push_back(c);
    }
    auto** code = static_cast<codeattribute**>(wmem_alloc(run.minfo.wsid, uint32_t(made.size() + 1) * sizeof(codeattribute*)));
    for (size_t k = 0; k < made.size(); ++k) code[k] = made[k];
    code[made.size()] = bb->code[bb->n_code - 1];
    bb->code = code;
    bb->n_code = int32_t(made.size() + 1);
    return made;
  }
  uint32_t methodLocal(FrontEndRun& run, int v) const { return run.minfo.local_var_tbl[v].attrib; }
  uint32_t blockLocal(int v) const { return block->BB_locals_tbl[v].attrib; }
  bbattribute* block = nullptr;
};

uint32_t kind(uint32_t opc, uint32_t k) { return opc | k << 16; }

// The stack tops after the last instruction: int top, floating top (-1 for
// an empty stack; a long takes two int slots, a double one floating slot).
TEST_F(BlockSimulationTest, EachFormLeavesTheValuesOfItsKind) {
  struct Case {
    const char* name;
    std::initializer_list<Op> body;
    int intTop, fpTop;
  };
  const Case cases[] = {
      {"table of floats", {{OPC_ICONST, 1}, {kind(OPC_LDCTABLE, 6)}}, -1, 0},
      {"table of doubles", {{OPC_ICONST, 1}, {kind(OPC_LDCTABLE, 7)}}, -1, 0},
      {"table of bytes", {{OPC_ICONST, 1}, {kind(OPC_LDCTABLE, 8)}}, -1, -1},
      {"table of ints", {{OPC_ICONST, 1}, {kind(OPC_LDCTABLE, 10)}}, 0, -1},
      {"table of longs", {{OPC_ICONST, 1}, {kind(OPC_LDCTABLE, 11)}}, 1, -1},
      {"long select", {{OPC_ICONST}, {OPC_ICONST}, {OPC_LCONST}, {OPC_LCONST}, {OPC_LCMOVE_I}}, 1, -1},
      {"float select", {{OPC_ICONST}, {OPC_ICONST}, {OPC_FCONST}, {OPC_FCONST}, {OPC_FCMOVE_I}}, -1, 0},
      {"element address", {{OPC_ALOAD, 0}, {OPC_ILOAD, 1}, {OPC_EADDR}}, 0, -1},
      {"address load", {{OPC_ELOAD, 0, 0, 3}}, 0, -1},
      {"address store", {{OPC_ELOAD, 0, 0, 3}, {OPC_ESTORE, 0, 0, 4}}, -1, -1},
      {"element load of a double", {{kind(OPC_EALOAD, 7), 3}}, -1, 0},
      {"element load of a long", {{kind(OPC_EALOAD, 11), 3}}, 1, -1},
      {"element load of a reference", {{kind(OPC_EALOAD, 2), 3}}, 0, -1},
      {"element load of no value", {{kind(OPC_EALOAD, 3), 3}}, -1, -1},
      {"element store of a float", {{OPC_FCONST}, {kind(OPC_EASTORE, 6), 3}}, -1, -1},
      {"element store of a long", {{OPC_LCONST}, {kind(OPC_EASTORE, 11), 3}}, -1, -1},
      {"store and reload", {{OPC_ICONST, 5}, {kind(OPC_STLD, 10), 3}}, 0, -1},
      {"store and reload of a double", {{OPC_DCONST}, {kind(OPC_STLD, 7), 3}}, -1, 0},
      {"fill", {{OPC_ALOAD, 0}, {OPC_ICONST}, {OPC_ICONST}, {OPC_MEMSET}}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun run(method("bump"));
    const std::vector<codeattribute*> made = simulate(run, c.body);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back()->int_out, c.intTop);
    EXPECT_EQ(made.back()->fp_out, c.fpTop);
  }
}

// The element forms mark the locals they name and the loads they
// dereference.
TEST_F(BlockSimulationTest, ElementFormsMarkTheirLocalsAndProducers) {
  {
    SCOPED_TRACE("element address");
    FrontEndRun run(method("bump"));
    const auto made = simulate(run, {{OPC_ALOAD, 0}, {OPC_ILOAD, 1}, {OPC_EADDR}});
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->op & (CATTR_HANDLE_DEREF | CATTR_HANDLE_ARRAY), CATTR_HANDLE_DEREF | CATTR_HANDLE_ARRAY);
    EXPECT_TRUE(methodLocal(run, 0) & LREG_ARRAY_TYPE);
  }
  {
    SCOPED_TRACE("fill");
    FrontEndRun run(method("bump"));
    const auto made = simulate(run, {{OPC_ALOAD, 0}, {OPC_ICONST}, {OPC_ICONST}, {OPC_MEMSET}});
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->op & (CATTR_HANDLE_DEREF | CATTR_HANDLE_ARRAY), CATTR_HANDLE_DEREF);
    EXPECT_TRUE(blockLocal(0) & LREG_DEREFERENCED);
  }
  {
    SCOPED_TRACE("address load and store");
    FrontEndRun run(method("bump"));
    simulate(run, {{OPC_ELOAD, 0, 0, 3}, {OPC_ESTORE, 0, 0, 4}, {kind(OPC_EALOAD, 10), 5}});
    EXPECT_EQ(methodLocal(run, 3) & (LREG_REF_TYPE | LREG_READ | LREG_WRITTEN), LREG_REF_TYPE | LREG_READ);
    EXPECT_EQ(methodLocal(run, 4) & (LREG_REF_TYPE | LREG_READ | LREG_WRITTEN), LREG_REF_TYPE | LREG_WRITTEN);
    EXPECT_EQ(methodLocal(run, 5) & (LREG_REF_TYPE | LREG_READ | LREG_WRITTEN), LREG_REF_TYPE | LREG_READ);
  }
  {
    SCOPED_TRACE("store and reload");
    FrontEndRun run(method("bump"));
    simulate(run, {{OPC_ICONST, 5}, {kind(OPC_STLD, 10), 3}});
    EXPECT_EQ(methodLocal(run, 3) & (LREG_INT_TYPE | LREG_READ | LREG_WRITTEN), LREG_INT_TYPE | LREG_READ | LREG_WRITTEN);
    EXPECT_TRUE(blockLocal(3) & LREG_FIRST_WRITTEN);
    EXPECT_FALSE(blockLocal(3) & LREG_FIRST_READ);
  }
}

// A monitor's record is a long pair of locals, written on enter and read on
// exit; the enter is a store, so a reference loaded from the record before
// no longer names it.
TEST_F(BlockSimulationTest, MonitorRecordsAreALongPairOfLocals) {
  FrontEndRun run(method("bump"));
  const auto made = simulate(run, {{OPC_ALOAD, 4}, {kind(OPC_SYNCENTER, 1), 0, 0, 4}, {OPC_ARRAYLENGTH},
                                   {OPC_POP}, {kind(OPC_SYNCEXIT, 1), 0, 0, 4}});
  ASSERT_EQ(made.size(), 5u);
  for (int v : {4, 5}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(methodLocal(run, v) & (LREG_READ | LREG_WRITTEN), LREG_READ | LREG_WRITTEN);
  }
  EXPECT_TRUE(methodLocal(run, 4) & LREG_LONG1_TYPE);
  EXPECT_TRUE(methodLocal(run, 5) & LREG_LONG2_TYPE);
  EXPECT_FALSE(made[0]->op & CATTR_HANDLE_DEREF);
}

// A null check of a reference just loaded from a local already checked in
// the block empties both: no-operations whose result operand is -1.
TEST_F(BlockSimulationTest, ARedundantNullCheckEmptiesItselfAndItsLoad) {
  FrontEndRun run(method("bump"));
  const auto made = simulate(run, {{OPC_ALOAD, 0}, {OPC_ARRAYLENGTH}, {OPC_POP}, {OPC_ALOAD, 0},
                                   {kind(OPC_POPN, 1), 0, 1}});
  ASSERT_EQ(made.size(), 5u);
  for (codeattribute* c : {made[3], made[4]}) {
    EXPECT_EQ(c->op, OPC_OTHERS | OTHERS_OP_NOP << 16);
    EXPECT_EQ(c->word[4], uint32_t(-1));
    EXPECT_EQ(c->local, 0);
  }
  EXPECT_EQ(made[4]->int_out, -1);
}


// A null check of a reference that came in from the block before, whose
// local this block has already dereferenced, is known not to fail.
TEST_F(BlockSimulationTest, ANullCheckOfAnIncomingReferenceUsesTheChecksOfTheBlock) {
  FrontEndRun run(method("bump"));
  const auto made = simulate(run, {{OPC_ALOAD, 0}, {OPC_ARRAYLENGTH}, {OPC_POP}, {kind(OPC_POPN, 1), 0, 1}},
                             {{OPC_ALOAD, 0}});
  ASSERT_EQ(made.size(), 4u);
  EXPECT_TRUE(made[3]->op & CATTR_NO_NULLCHECK);
  EXPECT_EQ(Get_OPC(made[3]->op), OPC_POPN);
  EXPECT_EQ(made[3]->int_out, -1);
  EXPECT_EQ(made[3]->int_in, 0);
}

}  // namespace
