// Producer removal on the bytecode form of the Producers fixture: the
// compare or store that ends an expression is asked about; the answer, and
// which instructions became no-operations, show which producers go.
#include "jit/torvane/optimiser/df_deadstore.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <set>

namespace {

using namespace torvane;
using namespace torvane_test;

class ProducerRemovalTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    // The sum shows the fixture's divisions and allocations raise as Java
    // says.
    EXPECT_EQ(useFixtureClass("Producers"), "420\n");
  }
};

bool isNop(const codeattribute* c) {
  return Get_OPC(c->op) == OPC_OTHERS && ((c->op >> 16) & 0xF) == OTHERS_OP_NOP;
}

std::set<int> nopSlots(const bbattribute* bb) {
  std::set<int> slots;
  for (int k = 0; k < bb->n_code; ++k)
    if (isNop(bb->code[k])) slots.insert(k);
  return slots;
}

struct Case {
  const char* method;
  int slot;
  uint32_t opcode;
  int answer;
  std::set<int> removed;  // the slots that are no-operations after the removal
  int block = 1;
};

TEST_F(ProducerRemovalTest, ExpressionsGoWithTheirProducersUnlessOneCanRaise) {
  const Case cases[] = {
      {"addCompare", 4, OPC_ICMP2, 1, {0, 1, 2, 3, 4}},
      {"divByZero", 4, OPC_ICMP2, 0, {}},
      {"divByFour", 4, OPC_ICMP2, 1, {0, 1, 2, 3, 4}},
      {"divByLocal", 4, OPC_ICMP2, 0, {}},
      {"longDivByZero", 3, OPC_LSTORE, 0, {}},
      // The increment between the load and the add is passed over and stays.
      {"incrementBetween", 5, OPC_ICMP2, 1, {0, 1, 3, 4, 5}},
      {"arrayElement", 4, OPC_ICMP2, 0, {}},
      {"arrayElement", 2, OPC_IALOAD, 0, {}},
      {"ownField", 3, OPC_ICMP2, 1, {0, 1, 2, 3}},
      {"otherField", 3, OPC_ICMP2, 0, {}},
      {"staticField", 3, OPC_ICMP2, 0, {}},
      {"newArrays", 2, OPC_ASTORE, 1, {0, 1, 2}},
      {"newArrays", 5, OPC_ASTORE, 0, {}},
      {"newArrays", 8, OPC_ASTORE, 0, {}},
      {"twoWords", 3, OPC_LSTORE, 1, {0, 1, 2, 3}},
      {"twoWords", 7, OPC_ISTORE, 1, {4, 5, 6, 7}},
      {"twoWords", 11, OPC_IOP2, 1, {8, 9, 10, 11}},
      // The value comes from the blocks before: the search reaches the front.
      {"joined", 0, OPC_ISTORE, 0, {}, 4},
      // A store is no producer: the value stored and compared stays.
      {"storeInCompare", 4, OPC_ICMP2, 0, {}},
      // The constructor call is a producer with an effect.
      {"allocations", 3, OPC_ASTORE, 0, {}},
      {"addCompare", 1, OPC_ICONST, 1, {1}},
      {"ownField", 0, OPC_ALOAD, 1, {0}},
      {"addCompare", 9, OPC_ICMP2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " slot " + std::to_string(c.slot));
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    const int block = c.block;
    bbattribute* bb = run.minfo.bb_table[block];
    if (c.slot < bb->n_code) {
      EXPECT_EQ(Get_OPC(bb->code[c.slot]->op), c.opcode);
    }
    const std::string before = run.listing(dir.file("before.txt"));
    EXPECT_EQ(deadstore_remove_producer(&run.minfo, block, c.slot, 0), c.answer);
    EXPECT_EQ(run.listing(dir.file("asked.txt")), before);
    EXPECT_EQ(deadstore_remove_producer(&run.minfo, block, c.slot, 1), c.answer);
    EXPECT_EQ(nopSlots(bb), c.removed);
    // A removed record reads as a fresh one: no operand in word 4.
    for (int slot : c.removed) EXPECT_EQ(bb->code[slot]->word[4], uint32_t(-1)) << slot;
    if (!c.answer) {
      EXPECT_EQ(run.listing(dir.file("refused.txt")), before);
    }
  }
}

// A loaded long constant is held by its constant-pool words: a zero divisor
// loaded so still raises.
TEST_F(ProducerRemovalTest, ALoadedLongZeroDivisorRaises) {
  for (const auto& [high, low, answer] : {std::tuple{0u, 0u, 0}, {0u, 5u, 1}, {7u, 0u, 1}}) {
    FrontEndRun run(method("longDivByZero"));
    ASSERT_EQ(run.run(), 0);
    bbattribute* bb = run.minfo.bb_table[1];
    ASSERT_EQ(Get_OPC(bb->code[1]->op), OPC_LCONST);
    jvm::cp_item_type words[2];
    words[0].u = high;
    words[1].u = low;
    bb->code[1]->q.imm = uint32_t(uintptr_t(words));
    EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, 3, 1), answer) << high << ":" << low;
  }
}

// Inlining leaves an empty constructor as a pop of its receiver: new, dup,
// popn. The dup and popn go even when only asked; the new of an initialised
// class goes, one of a class not initialised yet leaves its initialisation.
TEST_F(ProducerRemovalTest, AnAllocationWhoseConstructorWasInlinedAway) {
  FrontEndRun run(method("allocations"));
  ASSERT_EQ(run.run(), 0);
  bbattribute* bb = run.minfo.bb_table[1];
  for (int slot : {2, 6}) {
    ASSERT_EQ(Get_OPC(bb->code[slot]->op), OPC_VINVOKE);
    bb->code[slot]->op = OPC_POPN;
  }
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, 3, 0), 1);
  EXPECT_EQ(nopSlots(bb), (std::set<int>{1, 2}));
  EXPECT_EQ(Get_OPC(bb->code[0]->op), OPC_NEW);
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, 3, 1), 1);
  EXPECT_EQ(nopSlots(bb), (std::set<int>{0, 1, 2, 3}));

  jvm::ClassClass* builder = vm.findClass("java/lang/StringBuilder");
  ASSERT_NE(builder, nullptr);
  const uint16_t flags = builder->flags;
  builder->flags = uint16_t(flags & ~jvm::CCF_Initialized);
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, 7, 1), 1);
  builder->flags = flags;
  const codeattribute* check = bb->code[4];
  EXPECT_EQ(check->op, OPC_OTHERS | OTHERS_OP_CLASS_INIT_CHECK << 16);
  EXPECT_EQ(uint32_t(check->operand2) << 16 | check->operand, uint32_t(uintptr_t(builder)));
  EXPECT_EQ(nopSlots(bb), (std::set<int>{0, 1, 2, 3, 5, 6, 7}));

  // A popn after anything but new and dup fails the search.
  FrontEndRun other(method("addCompare"));
  ASSERT_EQ(other.run(), 0);
  other.minfo.bb_table[1]->code[3]->op = OPC_POPN;
  EXPECT_EQ(deadstore_remove_producer(&other.minfo, 1, 4, 1), 0);
}

du_chain inlineChain(int block, int index) {
  du_chain chain{};
  chain.flags = CHAIN_INLINE;
  chain.count = 1;
  chain.pair[0] = uint16_t(block);
  chain.pair[1] = uint16_t(index);
  return chain;
}

std::string pairs(const du_chain& chain) {
  std::string text;
  const uint16_t* p = (chain.flags & CHAIN_INLINE) ? chain.pair : chain.pairs;
  for (int k = 0; k < chain.count; ++k) text += "(" + std::to_string(p[2 * k]) + "," + std::to_string(p[2 * k + 1]) + ")";
  return text;
}

// Chains laid over incrementBetween: (1,0) stands for the definition that
// reaches the increment at (1,2), whose value the load at (2,0) uses. A
// removed increment hands its uses to its definitions; a removed load
// leaves its definitions' use lists.
TEST_F(ProducerRemovalTest, RemovedLoadsAndIncrementsLeaveTheChains) {
  FrontEndRun run(method("incrementBetween"));
  ASSERT_EQ(run.run(), 0);
  codeattribute* def = run.minfo.bb_table[1]->code[0];
  codeattribute* iinc = run.minfo.bb_table[1]->code[2];
  codeattribute* use = run.minfo.bb_table[2]->code[0];
  ASSERT_EQ(Get_OPC(iinc->op), OPC_IINC);
  ASSERT_EQ(Get_OPC(use->op), OPC_ILOAD);
  const uint16_t defUses[4] = {1, 2, 3, 0};
  def->du = du_chain{0, 2, {0, 0}, defUses};
  iinc->ud[0] = inlineChain(1, 0);
  iinc->du = inlineChain(2, 0);
  use->ud[0] = inlineChain(1, 2);
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, 2, 1), 1);
  EXPECT_TRUE(isNop(iinc));
  EXPECT_EQ(pairs(def->du), "(3,0)(2,0)");
  EXPECT_EQ(pairs(use->ud[0]), "(1,0)");
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 2, 0, 1), 1);
  EXPECT_TRUE(isNop(use));
  EXPECT_EQ(pairs(def->du), "(3,0)");
  EXPECT_EQ(pairs(use->ud[0]), "");
}

// A method whose chains are not kept: the load still becomes a
// no-operation, its definition's use list stays as it was.
TEST_F(ProducerRemovalTest, WithoutKeptChainsOnlyTheRewriteHappens) {
  FrontEndRun run(method("incrementBetween"));
  ASSERT_EQ(run.run(), 0);
  run.minfo.method_attrib |= MATTR_NO_UD_CHAINS;
  codeattribute* def = run.minfo.bb_table[1]->code[0];
  codeattribute* use = run.minfo.bb_table[2]->code[0];
  const uint16_t defUses[4] = {1, 2, 2, 0};
  def->du = du_chain{0, 2, {0, 0}, defUses};
  use->ud[0] = inlineChain(1, 0);
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 2, 0, 1), 1);
  EXPECT_TRUE(isNop(use));
  EXPECT_EQ(pairs(def->du), "(1,2)(2,0)");
}

// An unreachable block is never touched.
TEST_F(ProducerRemovalTest, AnUnreachableBlockIsLeftAlone) {
  FrontEndRun run(method("addCompare"));
  ASSERT_EQ(run.run(), 0);
  run.minfo.bb_table[1]->attr |= BBATTR_UNREACHABLE_CODE;
  EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, 4, 1), 0);
  EXPECT_EQ(nopSlots(run.minfo.bb_table[1]), std::set<int>{});
}

}  // namespace

namespace {

// Whether a chain names (block, slot).
bool names(const du_chain& chain, int block, int slot) {
  const uint16_t* pairs = (chain.flags & CHAIN_INLINE) ? chain.pair : chain.pairs;
  for (int i = 0; i < chain.count && pairs; ++i)
    if (pairs[2 * i] == block && pairs[2 * i + 1] == slot) return true;
  return false;
}

}  // namespace

// Deleting a load takes it out of its definition's chain whether or not it
// is rewritten; only the rewrite makes it a no-operation. Asking the
// producer removal changes neither. (The front end keeps no chains; the
// test links a store and a load by hand.)
TEST_F(ProducerRemovalTest, ADeletedLoadLeavesTheChainsAndIsRewrittenOnlyWhenAsked) {
  for (int doIt : {0, 1}) {
    SCOPED_TRACE(doIt);
    FrontEndRun run(method("twoWords"));
    ASSERT_EQ(run.run(), 0);
    run.minfo.method_attrib &= ~MATTR_NO_UD_CHAINS;
    bbattribute* bb = run.minfo.bb_table[1];
    int store = -1, load = -1;
    for (int j = 0; j < bb->n_code; ++j) {
      const uint32_t opc = Get_OPC(bb->code[j]->op);
      if (opc == OPC_ISTORE && store < 0) store = j;
      if (opc == OPC_ILOAD && store >= 0 && load < 0) load = j;
    }
    ASSERT_GE(load, 0) << run.listing(dir.file("twoWords.txt"));
    auto link = [](du_chain& chain, int block, int slot) {
      chain = du_chain{};
      chain.flags = CHAIN_INLINE;
      chain.count = 1;
      chain.pair[0] = uint16_t(block);
      chain.pair[1] = uint16_t(slot);
    };
    codeattribute* definition = bb->code[store];
    codeattribute* use = bb->code[load];
    link(definition->du, 1, load);
    link(use->ud[0], 1, store);
    const uint32_t op = use->op;
    EXPECT_EQ(deadstore_remove_producer(&run.minfo, 1, load, 0), 1);
    EXPECT_TRUE(names(definition->du, 1, load));
    ud_du_delete_load(&run.minfo, 1, load, doIt);
    EXPECT_FALSE(names(definition->du, 1, load));
    EXPECT_EQ(definition->du.count, 0);
    EXPECT_EQ(use->ud[0].count, 0);
    EXPECT_EQ(isNop(use), doIt == 1);
    if (!doIt) {
      EXPECT_EQ(use->op, op);
    }
  }
}
