// The dumps of a method's tables written as golden text, and the name
// tables of the listings.
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/jit_debug.h"
#include "standins/jvm/vm.h"
#include "small_method.h"
#include "torvane_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class DumpTest : public AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    if (HasFatalFailure()) return;
    stream = fopen(dir.file("dump.txt").c_str(), "w+");
    ASSERT_NE(stream, nullptr);
  }
  void TearDown() override {
    if (stream) fclose(stream);
  }
  std::string written() {
    fflush(stream);
    return readText(dir.file("dump.txt"));
  }
  FILE* stream = nullptr;
};

TEST(DumpNames, SpellingsOfCodesAndTypes) {
  struct Case {
    uint32_t code;
    const char* subop;
    const char* cond;
  };
  const Case cases[] = {
      {0, ".???.", ".???."}, {1, "+", ".???."},      {2, "-", "=="},   {7, ".max.", ">="},
      {8, ".min.", ".???."}, {13, "%%", ".???."},     {41, ".i2ub.", ".???."}, {42, ".???.", ".???."},
      {43, ".???.", ".???."},
      {0x104, "&", "<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(arith_subop_string(c.code), c.subop);
    EXPECT_STREQ(cond_string(c.code), c.cond);
  }
  const std::string letters = "?o?zcfdbsil?";
  for (int t = 1; t <= 12; ++t) {
    if (letters[size_t(t - 1)] == '?')
      EXPECT_DEATH(basic_type_letter(t), "an unknown basic type code.*' failed at line [0-9]+ of jit_debug") << t;
    else
      EXPECT_EQ(basic_type_letter(t), letters.substr(size_t(t - 1), 1)) << t;
  }
  EXPECT_STREQ(jit_opcode_names[0], "OPC_OTHERS");
  EXPECT_STREQ(jit_opcode_names[53], "OPC_IINVOKE");
  EXPECT_STREQ(jit_opcode_names[183], "OPC_DCMOVE_I");
}

TEST_F(DumpTest, CompileStatusWordsInTableOrder) {
  jvm::methodblock mb{};
  struct Case {
    uint32_t status;
    const char* text;
  };
  const Case cases[] = {
      {0, "NotCompiled "},
      {0x101, "Fast Inlinable "},
      {0x900000, "Cp_access_method Recursive_disable "},
  };
  for (const Case& c : cases) {
    mb.compile_status = c.status;
    const size_t before = written().size();
    dump_compile_status(&mb, stream);
    EXPECT_EQ(written().substr(before), c.text);
  }
  dump_compile_status(&mb, nullptr);  // no stream: nothing, no crash
}

// Three blocks: the entry block, a block of the method inside a loop with
// two successors, and an unreachable block inlined from another class.
TEST_F(DumpTest, BlockTableWithLoopInlinedAndUnreachableBlocks) {
  jvm::methodblock* compiled = vm.findMethod(vm.findClass("Calls"), "loopSum", "(I)I");
  jvm::methodblock* inlined = vm.findMethod(vm.findClass("java/lang/Math"), "abs", "(I)I");
  ASSERT_NE(compiled, nullptr);
  ASSERT_NE(inlined, nullptr);
  codeattribute c1[] = {instruction(1, 2), instruction(4, 9), instruction(9, 70000)};
  codeattribute* code1[] = {&c1[0], &c1[1], &c1[2]};
  codeattribute c2 = instruction(1, 0);
  codeattribute* code2[] = {&c2};
  int32_t edges1[] = {2, 0};
  bbattribute b0{};
  b0.n_code = 2;
  b0.n_fwd_entry = 1;
  b0.try_region_no = -1;
  b0.mcontext = compiled;
  bbattribute b1{};
  b1.attr = BBATTR_WITHIN_LOOP | BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_REGION_BOTTOM;
  b1.attr2 = 0x10;
  b1.bb_id = 1;
  b1.n_bwd_entry = 1;
  b1.n_fwd_entry = 2;
  b1.fwd_entry = edges1;
  b1.n_code = 3;
  b1.code = code1;
  b1.mcontext = compiled;
  b1.nest_level = 1;
  bbattribute b2{};
  b2.attr = BBATTR_UNREACHABLE_CODE | BBATTR_WITHIN_EXCEPTION_HANDLE_CODE;
  b2.bb_id = 2;
  b2.n_code = 1;
  b2.code = code2;
  b2.mcontext = inlined;
  b2.try_region_no = -1;
  bbattribute* table[] = {&b0, &b1, &b2};
  methodinformation minfo{};
  minfo.mb_back_chain = compiled;
  dump_bb_table(table, 3, &minfo, stream);
  const std::string s96(96, 's');
  const std::string expected =
      "\n" + s96 + "\nbb_table[bb_num=3]:\n" +
      "       0 [  2] 00000000 00000000:  --- ( ---) -> --- ( ---) " + std::string(27, ' ') +
      "       [-1][nb=0],[nf=1]:" + std::string(12, ' ') + "\n" +
      "       1 [  3] 00000049 00000010:    2 (   2) ->   4 (  -1) [loop    : 0, 1,E  B      ]" +
      "       [ 0][nb=1],[nf=2]:  2   0     \n" +
      "       2 [  1] 00012000 00000000:  --- ( ---) -> --- ( ---) " + std::string(27, ' ') +
      " H  U  [-1][nb=0],[nf=0]:" + std::string(12, ' ') + "abs java/lang/Math\n" + s96 + "\n\n";
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(count_reachable_code(table, 3), 3);
}

TEST_F(DumpTest, DepthFirstListOfFortyFiveBreaksAfterFourGroups) {
  std::vector<bbattribute> blocks(46);
  std::vector<bbattribute*> table;
  for (int i = 0; i < 46; ++i) {
    blocks[size_t(i)].bb_id = i;
    table.push_back(&blocks[size_t(i)]);
  }
  blocks[3].attr = BBATTR_FLAG_8000000;
  std::vector<int32_t> dfs;
  for (int i = 0; i < 45; ++i) dfs.push_back(i);
  methodinformation minfo{};
  minfo.bb_table = table.data();
  minfo.n_bb = 46;
  minfo.dfs_list = dfs.data();
  minfo.n_dfs_list = 45;
  dump_dfs_list(&minfo, stream);
  std::string expected = "\n" + std::string(80, 's') + "\n    DFS-LIST [  45]: ";
  for (int i = 0; i < 45; ++i) {
    expected += i == 3 ? " (3)" : " " + std::to_string(i);
    if ((i + 1) % 40 == 0) expected += "\n" + std::string(21, ' ');
    else if ((i + 1) % 10 == 0) expected += ",  ";
  }
  expected += "\n" + std::string(80, 's') + "\n\n";
  EXPECT_EQ(written(), expected);
}

TEST_F(DumpTest, JsrEntriesAndBlockRenumbering) {
  int32_t first[] = {4, 5};
  int32_t second[] = {7};
  jsrinformation jsr[] = {{2, JSR_WITH_ENTRY_BB, 2, first, 0, 0, 0, 0, 0, nullptr},
                          {1, 0, 1, second, 0, 0, 0, 0, 0, nullptr}};
  methodinformation minfo{};
  dump_jsr_entries(jsr, 2, &minfo, stream);
  const std::string s88(88, 's');
  std::string expected = "\n" + s88 + "\njsr_entry[2]:\n        jsr_idx : [n_bb]  bb_list ...\n" +
                         "           0 : [   2] attr=0x0004: [entry_bb=4]4 5 \n" +
                         "           1 : [   1] attr=0x0000: 7 \n" + s88 + "\n\n";
  EXPECT_EQ(written(), expected);

  // Blocks 0 to 2 whose new numbers are 0, 2, 1.
  bbattribute b0{}, b1{}, b2{};
  b0.bb_id = 0;
  b1.bb_id = 2;
  b2.bb_id = 1;
  bbattribute* table[] = {&b0, &b1, &b2};
  minfo.bb_table = table;
  minfo.n_bb = 3;
  const size_t before = written().size();
  dump_bb_renumbering(&minfo, 3, stream);
  EXPECT_EQ(written().substr(before), "rrrrr BB renumbering table " + std::string(53, 'r') +
                                          "\n         0 <-      0\n         1 <-      2\n         2 <-      1\n" +
                                          std::string(80, 'r') + "\n");
  // A new number no block carries is the compiler's own fault, reported
  // under its debug module's name.
  EXPECT_DEATH(dump_bb_renumbering(&minfo, 4, stream), "old >= 0' failed at line [0-9]+ of jit_debug");
}

TEST_F(DumpTest, MethodInfoWithoutLoopsOrJsrEntriesHasFieldsBlocksAndTheDepthFirstList) {
  SmallMethod m(vm.findMethod(vm.findClass("Calls"), "loopSum", "(I)I"));
  m.minfo.n_loops = 0;
  std::vector<cins_entry> cins(11);
  for (size_t i = 0; i < cins.size(); ++i) cins[i] = {i + 1 < cins.size() ? &cins[i + 1] : nullptr, {int(i), 1, 2}, 0};
  m.minfo.cins_list = cins.data();
  uint8_t doubles[3] = {1, 0, 1};
  m.minfo.double_vector = doubles;
  m.minfo.double_vector_index = 3;
  transfer_point point{0xABC, &m.blocks[2], nullptr, 0x10, 5, 0, 7};
  m.minfo.transfer_point_info = &point;
  m.minfo.method_attrib = MATTR_MMI_TRANSFER;
  dump_method_info(&m.minfo, stream);
  const std::string text = written();
  EXPECT_EQ(text.find("mmmmm Method_info " + std::string(62, 'm') + "\n    method_attrib           : 0x00008000\n"), 0u);
  EXPECT_NE(text.find("    mb_back_chain           : 0x"), std::string::npos);
  EXPECT_NE(text.find(" (loopSum (I)I {Calls})\n"), std::string::npos);
  std::string cinsLine = "    cins_list               : ";
  for (int i = 0; i < 11; ++i) cinsLine += "(" + std::to_string(i) + ",1,2)," + (i == 9 ? "  " : "");
  EXPECT_NE(text.find(cinsLine + "\n"), std::string::npos);
  EXPECT_NE(text.find("    double_vector_index  : 3\n    double_vector        : 101\n"), std::string::npos);
  EXPECT_NE(text.find("    transfer_point_info     : [1] {0x00000abc,2,-1,0x00000010,5,7} \n" + std::string(80, 'm') +
                      "\n\n"),
            std::string::npos);
  EXPECT_NE(text.find("bb_table[bb_num=5]:"), std::string::npos);
  EXPECT_NE(text.find("DFS-LIST [   5]:"), std::string::npos);
  EXPECT_EQ(text.find("loop_table["), std::string::npos);
  EXPECT_EQ(text.find("jsr_entry["), std::string::npos);
}

TEST_F(DumpTest, ChainsOfTheReachableAttributesThatAreNotSkipped) {
  SmallMethod m(vm.findMethod(vm.findClass("Calls"), "loopSum", "(I)I"));
  m.minfo.nlocals = 2;
  const uint16_t listed[] = {1, 2, 5, 6};
  codeattribute load{};
  load.op = OPC_ILOAD;
  load.du = {CHAIN_INLINE, 1, {3, 4}, nullptr};
  codeattribute add{};
  add.op = 4;  // OPC_IOP2
  add.du = {0, 2, {0, 0}, listed};
  add.flags = OPERANDS_TWO;
  add.ud[1] = {CHAIN_INLINE, 1, {7, 8}, nullptr};
  codeattribute skipped{};
  skipped.flags = CODEATTR_CHAIN_SKIP;
  codeattribute* first[] = {&load, &add, &skipped};
  m.blocks[1].code = first;
  m.blocks[1].n_code = 3;
  m.blocks[2].attr |= BBATTR_UNREACHABLE_CODE;  // left out, as is a block without code
  m.blocks[3].n_code = 0;
  dump_codeattr_chains(&m.minfo, stream);
  EXPECT_EQ(written(), "### Codeattr " + std::string(43, '#') + "\n    loopSum (I)I {Calls} nlocals = 2\n" +
                           "[   1]    0       OPC_ILOAD \nDU-CHAIN ((3,4))\nUD-CHAIN (NO OPERAND)\n" +
                           "[   1]    1        OPC_IOP2 \nDU-CHAIN ((1,2)(5,6))\nUD-CHAIN (nothing)\n" +
                           "UD-CHAIN ((7,8))\n" + std::string(56, '#') + "\n\n");
}

TEST_F(DumpTest, AttributesWithStackDepthsNotesAndStackFlush) {
  SmallMethod m(vm.findMethod(vm.findClass("Calls"), "loopSum", "(I)I"));
  m.minfo.maxstack = 2;
  const uint32_t types[] = {1, 2048};
  stack_flush flush{2, types};
  codeattribute invoke{};
  invoke.op = OPC_IINVOKE | 0x800000;
  invoke.bc_offset = 5;
  invoke.small = 3;
  invoke.int_in = 1, invoke.int_out = -1, invoke.fp_in = -1, invoke.fp_out = 0;
  invoke.flush = &flush;
  codeattribute dup{};
  dup.op = OPC_DUP;
  dup.bc_offset = -1;
  dup.word[1] = 0x12;
  dup.int_in = dup.int_out = dup.fp_in = dup.fp_out = -1;
  codeattribute* first[] = {&invoke};
  codeattribute* third[] = {&dup};
  m.blocks[1].code = first;
  m.blocks[1].max_int = 1;
  m.blocks[2].attr |= BBATTR_UNREACHABLE_CODE;
  m.blocks[3].code = third;
  dump_attributes(&m.minfo, stream);
  auto start = [](const bbattribute& b) {
    char text[32];
    snprintf(text, sizeof text, "0x%x", unsigned(uintptr_t(b.code)));
    return std::string(text);
  };
  EXPECT_EQ(written(),
            "DUMP ATTRIBUTE for loopSum\n"
            "BB[  1]          : start=" + start(m.blocks[1]) + ", n_code=1, loop_id=0, tile_id=0\n" +
                "\t\t : min_int=0, max_int=1, min_fp=0, max_fp=0\n" +
                "   1    0[   5]:OPC_IINVOKE         ,   800035,        0,        0\n" +
                "\t\t int:in= 1,out=--, fp:in=--,out= 0, arg size=3, remove Object Test\n" +
                "\t\tstackflush[2]:ID\n" +
                "BB[  2] U   I    : start=" + start(m.blocks[2]) + ", n_code=1, loop_id=0, tile_id=0\n" +
                "BB[  3]     I    : start=" + start(m.blocks[3]) + ", n_code=1, loop_id=0, tile_id=0\n" +
                "\t\t : min_int=0, max_int=0, min_fp=0, max_fp=0\n" +
                "   3    0[  -1]:OPC_DUP             ,       62,        0,       12\n" +
                "\t\t int:in=--,out=--, fp:in=--,out=--, DUP type=12\n");
  const uint8_t bytes[22] = {0x55, 0x8B, 0xEC, 0x0F};
  const size_t before = written().size();
  dump_code_bytes(bytes, stream);
  EXPECT_EQ(written().substr(before), "code     : 55 8b ec f " + [] {
    std::string zeros;
    for (int i = 4; i < 22; ++i) zeros += "0 ";
    return zeros;
  }() + "\n");
}

TEST_F(DumpTest, DebuggerEntriesTakeTheCompilerInitialisationOutAndBackAndCopyStrings) {
  auto* variable = reinterpret_cast<uint32_t*>(uintptr_t(vm.linkVector()[jvm::LV_CLASS_PREPARE]));
  const uint32_t callback = *variable;
  ASSERT_NE(callback, 0u);
  EXPECT_EQ(jit_debug_toggle_compiler_init(0), callback);
  EXPECT_EQ(*variable, 0u);
  EXPECT_EQ(jit_debug_toggle_compiler_init(1), callback);
  EXPECT_EQ(*variable, callback);
  char* text = jit_debug_java_string(jvm::newStringUtf8(vm.env(), "hello"));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "hello");
  char* none = jit_debug_java_string(nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_STREQ(none, "");
}

TEST_F(DumpTest, NarrowCopyCutsToTheBufferAndKeepsTheStringsOwnCharacters) {
  void* s = jvm::newStringUtf8(vm.env(), "abcdef");
  auto* hs = static_cast<jvm::HString*>(s);
  char buffer[4];
  EXPECT_STREQ(narrow_copy(s, buffer, sizeof buffer), "abc");
  // A string that shares its character array from an offset.
  hs->offset = 2;
  hs->count = 2;
  char wide[16];
  EXPECT_STREQ(narrow_copy(s, wide, sizeof wide), "cd");
}

}  // namespace
