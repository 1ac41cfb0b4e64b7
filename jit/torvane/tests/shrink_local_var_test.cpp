// Local shrinking on the quadruples of the front end's fixtures: golden
// listings before and after, and the renumbering the method keeps.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/optimiser/shrink_local_var.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class ShrinkingTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    // The front end's options less NSHRINKLVAR.
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NMMI2JIT;NBUILTIN");
    jvm::ClassClass* frontEnd = cb;
    EXPECT_EQ(useFixtureClass("Shrinking"), "10\n");
    shrinking = cb;
    cb = frontEnd;
  }
  jvm::methodblock* shrinkingMethod(const char* name) {
    jvm::ClassClass* saved = cb;
    cb = shrinking;
    jvm::methodblock* mb = method(name);
    cb = saved;
    return mb;
  }
  jvm::ClassClass* shrinking = nullptr;
};

std::string tableText(const methodinformation& minfo) {
  std::string text;
  for (int i = 0; i < minfo.nlocals_before_shrink; ++i) text += std::to_string(minfo.shrink_table[i]) + " ";
  return text;
}

std::string aliasText(const methodinformation& minfo) {
  std::string text;
  const uint64_t* alias = alias_lvar_words(&minfo);
  for (int i = 0; i < minfo.nlocals_before_shrink; ++i)
    if (localBit(alias, i)) text += std::to_string(i) + " ";
  return text;
}

// Slot 4 is the second word of y (3) and the first of x (4): x moves up by
// one, so the two longs no longer overlap; slot 11 is used by nothing.
TEST_F(ShrinkingTest, ASlotSharedByTwoLongsIsSplit) {
  FrontEndRun run(shrinkingMethod("overlapping"));
  ASSERT_EQ(run.toQuadruples(), 0);
  compareGolden("overlapping_quad", run.listing(dir.file("before.txt")));
  EXPECT_EQ(run.minfo.nlocals, 12);
  ASSERT_EQ(do_shrinking_and_alias_quadruple(&run.minfo, nullptr), 0);
  compareGolden("overlapping_shrunk", run.listing(dir.file("after.txt")));
  EXPECT_EQ(tableText(run.minfo), "0 1 2 3 5 6 7 8 9 10 11 -1 ");
  EXPECT_EQ(aliasText(run.minfo), "4 ");
  EXPECT_EQ(run.minfo.nlocals_before_shrink, 12);
  EXPECT_EQ(run.minfo.nlocals_interim, 12);
  EXPECT_EQ(run.minfo.nlocals, 12);
}

// Beyond 64 locals the use, width and alias sets come from the phase's
// permanent big room (the alias set outlives the pass there), taken while
// the room is held and given back after; the renumbering is the same.
TEST_F(ShrinkingTest, ManyLocalsTakeTheirSetsFromThePermanentRoom) {
  ASSERT_FALSE(useFixtureClass("DeadStores").empty());
  FrontEndRun plain(method("manyLocals"));
  ASSERT_EQ(plain.toQuadruples(), 0);
  ASSERT_GT(plain.minfo.nlocals, 64);
  ASSERT_EQ(do_shrinking_and_alias_quadruple(&plain.minfo, nullptr), 0);
  FrontEndRun run(method("manyLocals"));
  ASSERT_EQ(run.toQuadruples(), 0);
  dfa_attr dfa{};
  dfa.room_size = 0x40000;
  dfa.rooms[0] = wmem_alloc(run.minfo.wsid, dfa.room_size);
  dfa.rooms[1] = wmem_alloc(run.minfo.wsid, dfa.room_size);
  dfa.left_perm_big_room = int32_t(dfa.room_size);
  ASSERT_EQ(do_shrinking_and_alias_quadruple(&run.minfo, &dfa), 0);
  EXPECT_FALSE(dfa.flags & DFA_BIG_ROOM_USED);
  EXPECT_LT(dfa.left_perm_big_room, int32_t(dfa.room_size));
  const auto* alias = reinterpret_cast<const char*>(alias_lvar_words(&run.minfo));
  const auto* room = static_cast<const char*>(dfa.rooms[1]);
  EXPECT_TRUE(alias >= room && alias < room + dfa.room_size);
  EXPECT_EQ(tableText(run.minfo), tableText(plain.minfo));
}

// Locals that overlap nowhere keep their numbers, and the listing stays.
TEST_F(ShrinkingTest, LocalsWithoutOverlapKeepTheirNumbers) {
  for (const char* name : {"reuseSlots", "sum", "longArith"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    const std::string before = run.listing(dir.file("before.txt"));
    const int nlocals = run.minfo.nlocals;
    ASSERT_EQ(do_shrinking_and_alias_quadruple(&run.minfo, nullptr), 0);
    EXPECT_EQ(run.listing(dir.file("after.txt")), before);
    EXPECT_EQ(aliasText(run.minfo), "");
    for (int i = 0; i < nlocals; ++i) {
      const int to = run.minfo.shrink_table[i];
      EXPECT_TRUE(to == i || to == -1) << i << " -> " << to;
    }
  }
}

TEST_F(ShrinkingTest, SwitchedOffNothingChanges) {
  parseCompileOpt("NSHRINKLVAR");
  FrontEndRun run(shrinkingMethod("overlapping"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const std::string before = run.listing(dir.file("before.txt"));
  ASSERT_EQ(do_shrinking_and_alias_quadruple(&run.minfo, nullptr), 0);
  EXPECT_EQ(run.listing(dir.file("after.txt")), before);
  EXPECT_EQ(run.minfo.shrink_table, nullptr);
  EXPECT_EQ(alias_lvar_words(&run.minfo), nullptr);
}

// A renumbering that drops a local a cache-control quadruple reads turns
// that quadruple into a removed no-operation; the other units follow the
// table.
TEST_F(ShrinkingTest, ACacheControlOfADroppedLocalGoes) {
  FrontEndRun run(shrinkingMethod("overlapping"));
  ASSERT_EQ(run.toQuadruples(), 0);
  codeattribute* c = run.minfo.bb_table[2]->code[4];  // LI6 = LI3
  ASSERT_EQ(c->q.flags & 3, OPERANDS_ONE);
  ASSERT_EQ(c->q.first.data, 3);
  c->op = OPC_CACHE_CTRL;
  // The other users of local 3 are gone.
  for (int k : {3, 15, 17}) run.minfo.bb_table[2]->code[k]->q.flags |= QUAD_REMOVED;
  int32_t table[12];
  for (int i = 0; i < 12; ++i) table[i] = i;
  table[3] = -1;
  const uint64_t noAlias[2] = {0, 0};
  rewrite_quadruple_for_alias_shrinking(&run.minfo, table, noAlias);
  EXPECT_EQ(c->op, OPC_OTHERS | OTHERS_OP_NOP << 16);
  EXPECT_TRUE(c->q.flags & QUAD_REMOVED);
  EXPECT_EQ(c->q.flags & 3, OPERANDS_NONE);
  EXPECT_EQ(c->q.destination.data, 0xFFFF);
  EXPECT_EQ(c->bc_offset, -1);
  EXPECT_EQ(run.minfo.bb_table[2]->code[5]->q.destination.data, 7);  // LI7 = 1 is untouched
}

// The method's table after the second renumbering: entries numbered by
// position, units (a long or double with its second word) whole and in
// ascending use count.
void expectSortedUnits(const methodinformation& minfo) {
  const int n = minfo.nlocals;
  const lvar_entry* method = minfo.local_var_tbl;
  int previous = 0;
  for (int l = minfo.mb_back_chain->args_size; l < n; ++l) {
    EXPECT_EQ(method[l].idx, l);
    EXPECT_GE(method[l].cnt, previous) << l;
    previous = method[l].cnt;
    if (method[l].attrib & (LREG_LONG1_TYPE | LREG_DOUBLE1_TYPE)) {
      ASSERT_LT(l + 1, n);
      EXPECT_TRUE(method[l + 1].attrib & (LREG_LONG2_TYPE | LREG_DOUBLE2_TYPE)) << l;
      EXPECT_EQ(method[l + 1].idx, l + 1);
      ++l;
    }
  }
}

TEST_F(ShrinkingTest, MixedWidthLocalsSortWhole) {
  for (const char* name : {"reuseSlots", "longArith", "floatArith", "sum", "intArith", "locals"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(do_shrinking_and_alias_quadruple(&run.minfo, nullptr), 0);
    ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
    expectSortedUnits(run.minfo);
    // Every local a quadruple names lies inside the new count.
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
        const quadruple& q = run.minfo.bb_table[b]->code[k]->q;
        if (!(q.flags & QUAD_REMOVED) && unitClass(q.destination) == MC_LOCAL) {
          EXPECT_LT(q.destination.data, run.minfo.nlocals);
        }
      }
  }
}

// The second renumbering through the local tables' entry: the locals in
// use-count order behind the argument, longs kept whole, the renumberings
// composed and every block's table in the new numbering.
TEST_F(ShrinkingTest, TheLocalTablesRenumberByUseCount) {
  FrontEndRun run(shrinkingMethod("overlapping"));
  ASSERT_EQ(run.toQuadruples(), 0);
  ASSERT_EQ(run.minfo.method_attrib & MATTR_NBCOPT, 0u);
  ASSERT_EQ(do_shrinking_and_alias_quadruple(&run.minfo, nullptr), 0);
  ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
  compareGolden("overlapping_sorted", run.listing(dir.file("sorted.txt")));
  const int n = run.minfo.nlocals;
  EXPECT_EQ(n, run.minfo.nlocals_interim);
  expectSortedUnits(run.minfo);
  // r (1) is used most, x (4, split to 5) least; y keeps its two slots.
  EXPECT_EQ(tableText(run.minfo), "0 8 9 4 1 2 10 11 6 7 3 -1 ");
}

// With no first renumbering in the attempt the second one's table is the
// method's: no table that does not exist is read or composed.
TEST_F(ShrinkingTest, TheSecondRenumberingAloneMakesTheTable) {
  FrontEndRun run(shrinkingMethod("overlapping"));
  ASSERT_EQ(run.toQuadruples(), 0);
  ASSERT_EQ(run.minfo.shrink_table, nullptr);
  ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
  ASSERT_NE(run.minfo.shrink_table, nullptr);
  EXPECT_EQ(run.minfo.nlocals_before_shrink, 12);
  EXPECT_EQ(aliasText(run.minfo), "");
  int kept = 0;
  for (int i = 0; i < 12; ++i) kept += run.minfo.shrink_table[i] != -1;
  EXPECT_EQ(kept, run.minfo.nlocals);
}

}  // namespace
