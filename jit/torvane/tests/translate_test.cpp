// The front end's translation of the fixture class FrontEnd (compiled by
// javac for Java 8): every method's blocks, edges and code attributes as the
// compile listing shows them, against golden listings.
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/optimiser/optimize_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_catch.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/vmapi/linkvector.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <cstring>
#include <fstream>

namespace {

using namespace torvane;
using namespace torvane_test;

using TranslateTest = FrontEndFixtureTest;

TEST_F(TranslateTest, EveryFamilyMatchesItsGoldenListing) {
  for (const char* name : {"intArith", "longArith", "floatArith", "max", "sum", "copyChars", "addToField",
                           "useStatics", "describe", "tableSwitch", "lookupSwitch", "safeDivide",
                           "synchronizedIncrement", "grid", "nativeCall"}) {
    SCOPED_TRACE(name);
    jvm::methodblock* mb = method(name);
    ASSERT_NE(mb, nullptr);
    FrontEndRun run(mb);
    ASSERT_EQ(run.run(), 0);
    compareGolden(name, run.listing(dir.file(std::string(name) + ".txt")));
  }
}

// The debug trace names every instruction as it is translated, and a lookup
// switch with its default offset, pair count and length.
TEST_F(TranslateTest, TheDebugTraceFollowsTheTranslation) {
  FrontEndRun run(method("lookupSwitch"));
  const std::string path = dir.file("debug.txt");
  run.minfo.channels[CH_DEBUG] = fopen(path.c_str(), "w");
  ASSERT_NE(run.minfo.channels[CH_DEBUG], nullptr);
  ASSERT_EQ(run.run(), 0);
  fclose(run.minfo.channels[CH_DEBUG]);
  run.minfo.channels[CH_DEBUG] = nullptr;
  const std::string text = readText(path);
  EXPECT_NE(text.find("Check opc_iload_0 (pc: 0)\n"), std::string::npos) << text;
  // lookupswitch at pc 1: padding to 4, default, count, three pairs.
  EXPECT_NE(text.find("Check opc_lookupswitch (pc: 1)\n"), std::string::npos) << text;
  EXPECT_NE(text.find(", npairs=3, bcode_len=35\n"), std::string::npos) << text;
}

// A long constant is the address of its constant-pool pair; it is marked
// when the long is its low word sign-extended.
TEST_F(TranslateTest, LongConstantsPointAtTheirPoolSlots) {
  FrontEndRun run(method("wideConstant"));
  ASSERT_EQ(run.run(), 0);
  struct Expected {
    int64_t value;
    bool signExtended;
  };
  std::vector<Expected> found;
  for (int32_t b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    for (int32_t k = 0; k < bb->n_code; ++k) {
      const codeattribute* c = bb->code[k];
      if (Get_OPC(c->op) != OPC_LCONST) continue;
      const auto* slot = reinterpret_cast<const int32_t*>(uintptr_t(c->q.imm));
      found.push_back({int64_t(uint64_t(uint32_t(slot[0])) << 32 | uint32_t(slot[1])),
                       (c->op & CATTR_LCONST_SIGN_EXTENDED) != 0});
      EXPECT_TRUE(c->q.flags2 & QUAD_CONSTANT);
    }
  }
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].value, 0x80000000LL);
  EXPECT_FALSE(found[0].signExtended);  // the low word is negative, the high word 0
  EXPECT_EQ(found[1].value, -2);
  EXPECT_TRUE(found[1].signExtended);
}

TEST_F(TranslateTest, TheOptimiserPutsAnEntryPadBehindTheEntryBlock) {
  for (const char* name : {"max", "safeDivide"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.run(), 0);
    const int32_t blocks = run.minfo.n_bb;
    const int32_t codes = run.minfo.n_code;
    ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
    EXPECT_EQ(run.minfo.n_bb, blocks + 1);
    EXPECT_EQ(run.minfo.n_code, codes + 1);
    const bbattribute* pad = run.minfo.bb_table[1];
    ASSERT_EQ(pad->n_code, 1);
    EXPECT_EQ(pad->code[0]->op, OPC_OTHERS | OTHERS_OP_NOP << 16);
    EXPECT_EQ(pad->code[0]->bc_offset, -1);
    EXPECT_EQ(run.minfo.bb_table[0]->fwd_entry[0], 1);
    ASSERT_EQ(pad->n_fwd_entry, 1);
    EXPECT_EQ(pad->fwd_entry[0], 2);
    for (int32_t b = 0; b < run.minfo.n_bb; ++b) EXPECT_EQ(run.minfo.bb_table[b]->bb_id, b);
    EXPECT_EQ(run.minfo.dfs_list[0], 0);
    EXPECT_EQ(run.minfo.dfs_list[1], 1);
    EXPECT_EQ(run.minfo.dfs_list[run.minfo.n_dfs_list - 1], run.minfo.n_bb - 1);
    compareGolden(std::string(name) + "_optimised", run.listing(dir.file(std::string(name) + "_optimised.txt")));
  }
}

TEST_F(TranslateTest, AHandlerRangeKeepsItsBlocksThroughRenumbering) {
  FrontEndRun run(method("safeDivide"));
  ASSERT_EQ(run.run(), 0);
  // try: blocks 1 (the division); end: block 2 (the return); handler: block 3.
  const auto* table = static_cast<const jvm::CatchFrame*>(run.minfo.eh_table_minfo);
  ASSERT_EQ(run.minfo.eh_table_length, 1);
  EXPECT_EQ(table[0].start_pc, 1);
  EXPECT_EQ(table[0].end_pc, 2);
  EXPECT_EQ(table[0].handler_pc, 3);
  EXPECT_EQ(run.minfo.bb_table[0]->fwd_entry[1], 3);
  EXPECT_TRUE(run.minfo.bb_table[3]->attr & BBATTR_HANDLER_START);
  EXPECT_TRUE(run.minfo.bb_table[3]->attr & BBATTR_WITHIN_EXCEPTION_HANDLE_CODE);
  EXPECT_TRUE(run.minfo.bb_table[1]->attr & BBATTR_IN_TRY);
  EXPECT_EQ(run.minfo.bb_table[1]->try_region_no, 0);
  EXPECT_EQ(run.minfo.bb_table[2]->try_region_no, -1);
  ASSERT_NE(run.minfo.ccf, nullptr);
  EXPECT_EQ(run.minfo.ccf[0].n_catcher, 1);
  EXPECT_STREQ(run.minfo.ccf[0].catchers[0].className, "java/lang/ArithmeticException");
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  EXPECT_EQ(table[0].start_pc, 2);
  EXPECT_EQ(table[0].end_pc, 3);
  EXPECT_EQ(table[0].handler_pc, 4);
  EXPECT_EQ(run.minfo.bb_table[0]->fwd_entry[1], 4);
}

// Every method of every class the machine has loaded after running the
// fixture programs (its own library among them): the front end and the
// bytecode-level driver either finish or refuse with their failure code,
// never crash, and a refusal leaves no half-built state behind them.
TEST_F(TranslateTest, EveryLoadedMethodTranslatesOrIsRefusedCleanly) {
  const std::vector<jvm::ClassClass*> classes = classesAfterTheFixturePrograms();
  int translated = 0, refused = 0;
  for (jvm::ClassClass* k : classes) {
    for (int i = 0; i < k->methods_count; ++i) {
      jvm::methodblock* mb = &k->methods[i];
      if (!mb->code || (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) continue;
      SCOPED_TRACE(std::string(k->name) + "." + mb->fb.name + mb->fb.signature);
      FrontEndRun run(mb);
      if (run.run() != 0) {
        ++refused;
        continue;
      }
      check_minfo(&run.minfo);
      check_local_indexes(&run.minfo);
      ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
      check_minfo(&run.minfo);
      check_minfo_ncode(&run.minfo);
      ++translated;
      // Every reachable block is in the depth-first list, block 0 first and
      // the terminal block last.
      EXPECT_EQ(run.minfo.dfs_list[0], 0);
      EXPECT_EQ(run.minfo.dfs_list[run.minfo.n_dfs_list - 1], run.minfo.n_bb - 1);
      int32_t reachable = 0;
      for (int32_t b = 0; b < run.minfo.n_bb; ++b)
        if (!(run.minfo.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) ++reachable;
      EXPECT_EQ(run.minfo.n_dfs_list, reachable);
    }
  }
  EXPECT_GT(translated, 150);
  // Methods never run keep unresolved references the prescan cannot name
  // without the compile entry's pre-resolution.
  EXPECT_GT(refused, 0);
}

}  // namespace
