// The consistency checks over a small method's tables: a consistent method
// passes, and a broken count or a loop entered from outside its pre-entry
// blocks ends the process with its error lines. The loop-table dump is
// checked as golden text on the same method.
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "standins/jvm/vm.h"
#include "small_method.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;
using torvane_test::SmallMethod;

class MinfoCheckTest : public AttachedMachineTest {
 protected:
  jvm::methodblock* loopSum() { return vm.findMethod(vm.findClass("Calls"), "loopSum", "(I)I"); }
};
using MinfoCheckDeathTest = MinfoCheckTest;

TEST_F(MinfoCheckTest, AConsistentMethodPassesEveryCheck) {
  SmallMethod m(loopSum());
  check_minfo(&m.minfo);
  check_minfo_ncode(&m.minfo);
  check_loop_table(&m.minfo, nullptr);
  // An unreachable block counts nowhere and needs no successors.
  m.blocks[2].attr |= BBATTR_UNREACHABLE_CODE;
  m.blocks[2].n_fwd_entry = 0;
  m.blocks[2].fwd_entry = nullptr;
  m.minfo.n_code = 2;
  check_minfo(&m.minfo);
  check_minfo_ncode(&m.minfo);
}

TEST_F(MinfoCheckTest, LocalIndexesWithinTheLocalCountPass) {
  SmallMethod m(loopSum());
  m.minfo.nlocals = 3;
  struct Case {
    uint32_t op;
    int32_t local;
  };
  // The highest index each form may use with three locals.
  const Case cases[] = {
      {OPC_ILOAD, 2}, {OPC_ASTORE, 2}, {OPC_IINC, 2},  {OPC_EALOAD, 2},  {OPC_LLOAD, 1},
      {OPC_DSTORE, 1}, {OPC_STLD | 7u << 16, 1},        {OPC_STLD | 3u << 16, 2},
      {OPC_OTHERS | 2u << 16, 2}, {OPC_OTHERS, 99},    {OPC_JSR, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    m.code = instruction(c.op, 0, c.local);
    check_local_indexes(&m.minfo);
  }
}

TEST_F(MinfoCheckDeathTest, ALocalIndexPastTheLocalCountFails) {
  GTEST_FLAG_SET(death_test_style, "fast");
  SmallMethod m(loopSum());
  m.minfo.nlocals = 3;
  m.code = instruction(OPC_LSTORE, 0, 2);  // the second slot would be local 3
  EXPECT_DEATH(check_local_indexes(&m.minfo), "code->local \\+ 1 < locals' failed at line [0-9]+ of jit_debug");
}

TEST_F(MinfoCheckTest, TheLoopTableDumpsAsTheLayoutSays) {
  SmallMethod m(loopSum());
  TempDir out;
  FILE* stream = fopen(out.file("loops.txt").c_str(), "w");
  ASSERT_NE(stream, nullptr);
  dump_loop_table(m.loops, 1, &m.minfo, stream);
  fclose(stream);
  const std::string s88(88, 's');
  EXPECT_EQ(readText(out.file("loops.txt")),
            "\n" + s88 + "\nloop_table[n_loop_table=1]:\n\n                top  ent  bwd  pad  bot  pre\n" +
                "\n   0: attr=0x00000000, outside=  -1, short_life_lvar_bot=0\n" +
                "    OUTER:        2    2    3  ---    3 [   1]\n" + "        outer     bb[  2/  4]: 2 3 \n" +
                "          exit    bb[1]: 4 \n" + s88 + "\n\n");
}

TEST_F(MinfoCheckDeathTest, AWrongCodeCountIsReportedAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the emulator cannot exec the test program again
  SmallMethod m(loopSum());
  m.minfo.n_code = 4;
  EXPECT_DEATH(check_minfo_ncode(&m.minfo), "Calls/loopSum: ncode=3, ncode_minfo\\(minfo\\)=4");
}

TEST_F(MinfoCheckDeathTest, ALoopEnteredFromOutsideItsPreEntryBlocksFails) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the emulator cannot exec the test program again
  SmallMethod m(loopSum());
  m.outer.n_pre = 0;
  EXPECT_DEATH(check_loop_table(&m.minfo, stderr), "Error!! loopid 0 : not found in pre_entry \\(BB1 -> BB2 edge\\)");
  EXPECT_DEATH(check_loop_table(&m.minfo, nullptr), "Error in Calls loopSum : loopid 0");
}

}  // namespace
