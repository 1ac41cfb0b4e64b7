// The abstract operand stack the bytecode-level analyses simulate: a push
// in line onto a full stack is an internal error in every analysis, not a
// silent loss of what the stack knew.
#include "jit/torvane/optimiser/df_arraycheck.h"
#include "jit/torvane/optimiser/df_classflow.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/df_privatize.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "bytecode_dataflow_run.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "small_method.h"
#include "torvane_fixture.h"

#include <functional>
#include <string>

#include <unistd.h>

namespace {

using namespace torvane;
using namespace torvane_test;

class OperandStackTest : public BytecodeDataflowTest {
 protected:
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useDataflowFixture("NullChecks");
  }
};

// Five loads into a method whose operand stack holds four words.
TEST_F(OperandStackTest, APushOntoAFullStackStopsEveryAnalysis) {
  uint32_t aindex[1] = {0x1}, objref[1] = {0x1};
  struct Case {
    const char* name;
    std::function<void(HandMethod&, dfa_attr&)> run;
  } cases[] = {
      {"class flow",
       [](HandMethod& h, dfa_attr& dfa) {
         h.m.n_invoke = 1;
         cf_main(&h.m, &dfa);
       }},
      {"privatization",
       [](HandMethod& h, dfa_attr& dfa) {
         dfa.flags |= DFA_FIELD_LOADS;
         privatize_fields(&h.m, &dfa);
       }},
      {"null check", [](HandMethod& h, dfa_attr& dfa) { NullCheck_Optimize(&h.m, &dfa); }},
      {"array check",
       [&](HandMethod& h, dfa_attr& dfa) {
         dfa.flags |= DFA_ARRAY_ACCESSES | DFA_ARRAYINFO;
         dfa.aindex = aindex, dfa.objref = objref;
         ArrayCheck_Optimize(&h.m, &dfa);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          HandMethod hand(method("twice"), {op(OPC_ALOAD), op(OPC_ALOAD), op(OPC_ALOAD), op(OPC_ALOAD), op(OPC_ALOAD)},
                          false);
          dfa_attr dfa{};
          dfa.flags = DFA_BYTECODE_PHASE;
          c.run(hand, dfa);
        },
        "ts < \\(ccb\\)->tosmax");
  }
}

// Privatization keeps up to 64 slots in an array of its own; a deeper
// operand stack takes its slots from the method's local work pool.
TEST_F(OperandStackTest, PrivatizationTakesOnlyAStackDeeperThan64SlotsFromTheWorkPool) {
  constexpr long kSlotBytes = 6 * 4;
  for (int32_t depth : {64, 65}) {
    SCOPED_TRACE(depth);
    HandMethod hand(method("twice"), {op(OPC_ALOAD), op(OPC_ALOAD)}, false);
    hand.m.maxstack = depth;
    dfa_attr dfa{};
    dfa.flags = DFA_BYTECODE_PHASE | DFA_FIELD_LOADS;
    const char* before = hand.m.wsid_local->current;
    privatize_fields(&hand.m, &dfa);
    const long taken = hand.m.wsid_local->current - before;
    if (depth <= 64)
      EXPECT_EQ(taken, 0);
    else
      EXPECT_GE(taken, depth * kSlotBytes);
  }
}

// Class flow pops the two words of a long or double whatever their kind:
// the value beneath stays known, so a load stored straight back into its
// local below them still goes with its store.
TEST_F(OperandStackTest, ClassFlowsDoublePopKeepsTheValueBeneath) {
  HandMethod hand(method("twice"),
                  {op(OPC_ALOAD, 1), op(OPC_ICONST), op(OPC_ICONST), op(OPC_LSTORE, 0), op(OPC_ASTORE, 1)}, false);
  hand.m.n_invoke = 1;
  dfa_attr dfa{};
  dfa.flags = DFA_BYTECODE_PHASE;
  cf_main(&hand.m, &dfa);
  const bbattribute* bb = hand.m.bb_table[1];
  for (int k : {0, 4}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Get_OPC(bb->code[k]->op), uint32_t(OPC_OTHERS));
    EXPECT_EQ(opcodeKind(bb->code[k]->op), uint32_t(OTHERS_OP_NOP));
  }
  EXPECT_EQ(Get_OPC(bb->code[3]->op), uint32_t(OPC_LSTORE));
  EXPECT_TRUE(dfa.flags & DFA_NOPS_TO_REMOVE);
}

// An instruction that takes a long as its deepest words (an allocation of
// two dimensions here) pops them without a mismatch line, and the value
// beneath stays known: the null test of the receiver after it is folded.
TEST_F(OperandStackTest, NullChecksPopOfALongsWordsWritesNoMismatch) {
  codeattribute allocation = op(OPC_MULTIANEWARRAY);
  allocation.operand2 = 2;
  HandMethod hand(method("twice"),
                  {op(OPC_ALOAD, 0), op(OPC_LLOAD, 1), allocation, op(OPC_POP), op(OPC_ACMP1, 0, JMP_NE)}, true);
  const std::string path = dir.file("debug.txt");
  FILE* debug = fopen(path.c_str(), "w");
  ASSERT_NE(debug, nullptr);
  hand.m.channels[CH_DEBUG] = debug;
  dfa_attr dfa{};
  dfa.flags = DFA_BYTECODE_PHASE;
  EXPECT_EQ(NullCheck_Optimize(&hand.m, &dfa), 0);
  hand.m.channels[CH_DEBUG] = nullptr;
  fclose(debug);
  EXPECT_EQ(readText(path).find("PopSingle ???"), std::string::npos) << readText(path);
  EXPECT_TRUE(dfa.flags & DFA_CFG_CHANGED);
}

// An instruction whose stack effect the array-check walk does not know (a
// subroutine call, an instruction of a later phase, an opcode beyond the
// table) puts its opcode on standard output and stops the compilation.
TEST_F(OperandStackTest, AnInstructionWithoutAStackEffectStopsTheArrayCheckAfterItsOpcode) {
  uint32_t aindex[1] = {0x1}, objref[1] = {0x1};
  for (uint32_t opc : {uint32_t(OPC_JSR), uint32_t(OPC_NULLCHECK), 190u}) {
    SCOPED_TRACE(opc);
    EXPECT_DEATH(
        {
          dup2(2, 1);  // standard output where the death test reads
          HandMethod hand(method("twice"), {op(OPC_ALOAD), op(opc)}, false);
          dfa_attr dfa{};
          dfa.flags = DFA_BYTECODE_PHASE | DFA_ARRAY_ACCESSES | DFA_ARRAYINFO;
          dfa.aindex = aindex;
          dfa.objref = objref;
          ArrayCheck_Optimize(&hand.m, &dfa);
        },
        "(^|\n)" + std::to_string(opc) + "\nJIT internal error");
  }
}

}  // namespace
