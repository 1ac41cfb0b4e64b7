// Stack mapping, the bytecode transformation and quadruple generation of
// the front end's fixture class: golden quadruple listings, one method per
// feature family, the expansion of the stack-shuffling instructions, and
// every loaded method mapped and converted or refused cleanly.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_nullcheck.h"
#include "jit/torvane/driver/gencode_driver.h"
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/optimiser/optimize_driver.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_prequad.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/vmapi/linkvector.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

using QuadrupleTest = FrontEndFixtureTest;

TEST_F(QuadrupleTest, EveryFamilyMatchesItsGoldenQuadrupleListing) {
  for (const char* name : {"intArith", "longArith", "floatArith", "max", "sum", "copyChars", "addToField",
                           "useStatics", "describe", "tableSwitch", "safeDivide", "synchronizedIncrement", "grid",
                           "nativeCall", "bump", "postIncrement", "twoFields"}) {
    SCOPED_TRACE(name);
    jvm::methodblock* mb = method(name);
    ASSERT_NE(mb, nullptr);
    FrontEndRun run(mb);
    ASSERT_EQ(run.toQuadruples(), 0);
    EXPECT_TRUE(Is_quadruple_minfo(&run.minfo));
    compareGolden(std::string(name) + "_quad", run.listing(dir.file(std::string(name) + "_quad.txt")));
  }
}

// The quadruples of a method with an opcode, in block order.
std::vector<codeattribute*> quadruplesOf(const methodinformation& minfo, uint32_t opc) {
  std::vector<codeattribute*> found;
  for (int b = 1; b < minfo.n_bb - 1; ++b)
    for (int k = 0; k < minfo.bb_table[b]->n_code; ++k)
      if (Get_OPC(minfo.bb_table[b]->code[k]->op) == opc && !(minfo.bb_table[b]->code[k]->q.flags & QUAD_REMOVED))
        found.push_back(minfo.bb_table[b]->code[k]);
  return found;
}

// Shift counts go to ecx, a dividend to eax only at its last use, a long
// result to edx:eax, a monitor's object to edx or ecx.
TEST_F(QuadrupleTest, OperandsThatX86TiesToRegistersAreConstrained) {
  constexpr uint8_t eax = 1, edx = 2, ecx = 4;
  constexpr uint16_t mark = 0x1000;
  {
    FrontEndRun run(method("intArith"));
    ASSERT_EQ(run.toQuadruples(), 0);
    std::vector<codeattribute*> ops = quadruplesOf(run.minfo, OPC_IOP2);
    codeattribute* shift = nullptr;
    codeattribute* div = nullptr;
    codeattribute* rem = nullptr;
    for (codeattribute* c : ops) {
      if (c->operand == 15) shift = c;
      if (c->operand == 12) div = c;
      if (c->operand == 13) rem = c;
    }
    ASSERT_TRUE(shift && div && rem);
    // Liveness marks the remainder's dividend as its last use, not the
    // quotient's.
    rem->q.first.tag |= 0x100;
    EXPECT_EQ(set_Q_register_constraints(&run.minfo), 0);
    EXPECT_EQ(shift->q.second.byte1, ecx);
    EXPECT_TRUE(shift->q.second.tag & mark);
    EXPECT_FALSE(div->q.first.tag & mark);
    EXPECT_EQ(rem->q.first.byte1, eax);
    EXPECT_TRUE(rem->q.first.tag & mark);
  }
  {
    FrontEndRun run(method("longArith"));
    ASSERT_EQ(run.toQuadruples(), 0);
    EXPECT_EQ(set_Q_register_constraints(&run.minfo), 0);
    codeattribute* ret = quadruplesOf(run.minfo, OPC_LRETURN).at(0);
    EXPECT_EQ(ret->q.first.byte1, edx);
    EXPECT_EQ(ret->q.first.byte2, eax);
    for (codeattribute* c : quadruplesOf(run.minfo, OPC_LOP15)) EXPECT_EQ(c->q.second.byte1, ecx);
  }
  {
    FrontEndRun run(method("synchronizedIncrement"));
    ASSERT_EQ(run.toQuadruples(), 0);
    EXPECT_EQ(set_Q_register_constraints(&run.minfo), 0);
    std::vector<codeattribute*> monitors = quadruplesOf(run.minfo, OPC_MONITOR);
    ASSERT_EQ(monitors.size(), 3u);
    for (codeattribute* c : monitors) EXPECT_EQ(c->q.first.byte1, edx | ecx);
  }
}

// A handler that releases its monitor and throws on: its blocks end in a
// throw on every path, the blocks that return do not; blocks whose every
// path meets a call are marked, the entry block with both.
TEST_F(QuadrupleTest, BlocksWhosePathsAllThrowOrAllCallAreMarked) {
  {
    FrontEndRun run(method("synchronizedIncrement"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(athrow_path_analysis(&run.minfo, nullptr), 0);
    std::string throws;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      throws += (run.minfo.bb_table[b]->attr2 & BBATTR2_ENDS_WITH_ATHROW) ? 'T' : '.';
    EXPECT_EQ(throws, "....TT");
    EXPECT_TRUE(run.minfo.bb_table[0]->attr2 & BBATTR2_ENDS_WITH_ATHROW);
    EXPECT_FALSE(run.minfo.bb_table[run.minfo.n_bb - 1]->attr2 & (BBATTR2_ENDS_WITH_ATHROW | BBATTR2_ALL_PATHS_CALL));
  }
  {
    FrontEndRun run(method("describe"));
    ASSERT_EQ(run.toQuadruples(), 0);
    // What liveness marks: the blocks holding a call.
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k < bb->n_code; ++k)
        if (is_call_quadruple(bb->code[k])) bb->attr2 |= BBATTR2_HAS_CALL;
    }
    ASSERT_EQ(athrow_path_analysis(&run.minfo, nullptr), 0);
    std::string calls;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      calls += (run.minfo.bb_table[b]->attr2 & BBATTR2_ALL_PATHS_CALL) ? 'C' : '.';
    EXPECT_EQ(calls, "CCCC");
    EXPECT_FALSE(run.minfo.bb_table[2]->attr2 & BBATTR2_ENDS_WITH_ATHROW);
  }
  {
    // A depth-first list that does not start at the entry block is an
    // internal error with its own wording.
    GTEST_FLAG_SET(death_test_style, "fast");  // the emulator cannot exec the test program again
    FrontEndRun run(method("describe"));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_GE(run.minfo.n_dfs_list, 2);
    std::swap(run.minfo.dfs_list[0], run.minfo.dfs_list[1]);
    EXPECT_DEATH(athrow_path_analysis(&run.minfo, nullptr), "dfs_minfo\\(minfo\\)\\[0\\] == 0");
  }
}

// The property words of the opcodes the later passes test most, the
// opcodes that have none, and the per-type operations; the whole table as
// golden words. Filled by attachment.
TEST_F(QuadrupleTest, OpcodePropertiesAndTypeRecordsHoldTheirSets) {
  struct Case {
    uint32_t opc;
    uint32_t word;
  };
  const Case cases[] = {{OPC_ILOAD, 0x203},        {OPC_ALOAD, 0x201},       {OPC_ICONST, 0x2},
                        {OPC_ACONST, 0x2},         {OPC_AMOVE, 0x1},         {OPC_IOP2, 0x8200},
                        {OPC_FCMP2, 0x200},        {OPC_DCMP2, 0x200},       {OPC_LCMP2, 0x8200},
                        {OPC_IRETURN, 0x230},      {OPC_ATHROW, 0x230},      {OPC_IINVOKE, 0x488},
                        {OPC_ANYINVOKE, 0x400},    {OPC_IGETFIELD, 0x980},   {OPC_IPUTFIELD, 0x1088},
                        {OPC_IGETSTATIC, 0x2100},  {OPC_IPUTSTATIC, 0x4008}, {OPC_I2L, 0x8203},
                        {OPC_F2D, 0x8303},         {OPC_IARGCOPY, 0x240},    {OPC_ILOCALCOPY, 0x10001},
                        {OPC_LCMP2_JMP, 0x8220},   {OPC_FCMP2_JMP, 0x220},   {OPC_DCMP2_JMP, 0x220},
                        {OPC_CLSINITIALIZE, 0x408}, {OPC_DCMOVE_I, 0x8000},  {OPC_NULLCHECK, 0x80},
                        {OPC_IINC, 0},             {OPC_NEW, 0},             {OPC_CHECKCAST, 0},
                        {OPC_INSTANCEOF, 0},       {OPC_DUP, 0},             {OPC_SWAP, 0},
                        {OPC_EADDR, 0},            {OPC_LDCTABLE, 0},        {OPC_CLSRESOLVE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opc);
    EXPECT_EQ(opc_attr_table[c.opc], c.word);
  }
  std::string words;
  char line[32];
  for (int opc = 0; opc < kOpcodeCount; ++opc) {
    snprintf(line, sizeof line, "%3d %08x\n", opc, opc_attr_table[opc]);
    words += line;
  }
  compareGolden("opc_attr_table", words);
  for (uint16_t type = TP_INT; type <= TP_SADDRESS; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(opc_table_type[type].tp, type << 4);
    EXPECT_EQ(IS_2WORD(type), type == TP_LONG || type == TP_DOUBLE);
  }
  EXPECT_EQ(opc_table_type[TP_FLOAT].xaload, OPC_FALOAD);
  EXPECT_EQ(opc_table_type[TP_OBJECT].xputstatic, OPC_APUTSTATIC);
  EXPECT_EQ(opc_table_type[TP_EADDRESS].xgetfield, OPC_OTHERS);
  EXPECT_EQ(opc_table_type[TP_SADDRESS].xastore, OPC_EASTORE);
  EXPECT_EQ(opc_table_type[TP_NOTYPE].tp, 0);
  // The list's own bits stay out of the table and still tell the calls.
  for (const auto& [opc, calls] : {std::pair{OPC_NEW, 1}, std::pair{OPC_CLSINITIALIZE, 1}, std::pair{OPC_DUP, 0}}) {
    codeattribute c{};
    c.op = opc;
    EXPECT_EQ(is_call_quadruple(&c), calls) << opc;
  }
}

// A multiplier as signed powers of two, the fewest terms first found.
TEST(MultiplierTerms, ConstantsSplitIntoSignedPowersOfTwo) {
  struct Case {
    int32_t c;
    const char* terms;
  };
  const Case cases[] = {{0, ""},         {1, "+0"},       {3, "+0 +1"},    {7, "-0 +3"},
                        {10, "+1 +3"},   {255, "-0 +8"},  {100, "+2 +5 +6"}, {-1, "-0"},
                        {-3, "-2 +0"},   {-7, "-3 +0"},   {-5, "+0 -3 +1"}, {int32_t(0x80000000), "+31"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    uint8_t shifts[32], signs[32];
    const int n = decompose_multiplier(shifts, signs, uint32_t(c.c));
    std::string text;
    uint32_t value = 0;
    for (int i = 0; i < n; ++i) {
      text += std::string(i ? " " : "") + (signs[i] ? "-" : "+") + std::to_string(shifts[i]);
      value += signs[i] ? uint32_t(0) - (uint32_t(1) << shifts[i]) : uint32_t(1) << shifts[i];
    }
    EXPECT_EQ(text, c.terms);
    EXPECT_EQ(value, uint32_t(c.c));
  }
}

// After the architecture transform: floating-point operations compute on
// the stack top with loads and stores around them, integer operations in
// two-address form.
TEST_F(QuadrupleTest, TheArchitectureTransformMatchesItsGoldenListing) {
  for (const char* name : {"floatArith"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    ASSERT_EQ(ArchTransform_Q_Optimize(&run.minfo, nullptr), 0);
    check_quad_operands(&run.minfo);
    compareGolden(std::string(name) + "_arch", run.listing(dir.file(std::string(name) + "_arch.txt")));
  }
}

// The tables rebuilt from the quadruples of sum: per block and for the
// method, the weighted reads and writes of each local with its types, an
// object counted three times as the base of an element load, the first
// access of a block, and the literals of each block.
TEST_F(QuadrupleTest, LocalAndConstantTablesAreRebuiltFromTheQuadruples) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  // The register allocators that follow are the emitter's; the tables are
  // built before them.
  generate_Q_lvar_tbl(&run.minfo);
  const lvar_entry* method = run.minfo.bb_table[0]->BB_locals_tbl;
  ASSERT_NE(method, nullptr);
  constexpr uint32_t object = LREG_REF_TYPE | LREG_OBJ_TYPE | LREG_ARRAY_TYPE, defOutside = LREG_DEF_OUTSIDE_LOOP;
  struct Case {
    const char* what;
    int block, local;
    int cnt;
    uint32_t attrib;
  };
  const Case cases[] = {
      {"the array argument's local over the method", 0, 7, 3, object | LREG_READ | LREG_WRITTEN | defOutside},
      {"a stack slot holding the array, its length and an element", 4, 4, 7,
       object | LREG_INT_TYPE | LREG_READ | LREG_WRITTEN | LREG_FIRST_WRITTEN | defOutside},
      {"the index, read before it is incremented", 4, 2, 3,
       LREG_INT_TYPE | LREG_READ | LREG_WRITTEN | LREG_FIRST_READ | defOutside},
      {"the total, written by the loop's entry", 2, 1, 1, LREG_INT_TYPE | LREG_WRITTEN | LREG_FIRST_WRITTEN | defOutside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const lvar_entry& e = run.minfo.bb_table[c.block]->BB_locals_tbl[c.local];
    EXPECT_EQ(e.cnt, c.cnt);
    EXPECT_EQ(e.attrib, c.attrib);
  }
  for (int l = 0; l < run.minfo.nlocals; ++l)
    EXPECT_FALSE(method[l].attrib & (LREG_FIRST_READ | LREG_FIRST_WRITTEN));
  // The literal 0 twice in block 2, 1 once in block 4.
  const uint32_t key = uint32_t(MC_POS_LITERAL) << 16 | 0x1;
  const bbattribute* entry = run.minfo.bb_table[0];
  ASSERT_EQ(entry->n_bb_const, 2);
  EXPECT_EQ(entry->BB_const_tbl[0].key_type, key);
  EXPECT_EQ(entry->BB_const_tbl[0].value, 0u);
  EXPECT_EQ(entry->BB_const_tbl[0].use_count, 2);
  EXPECT_EQ(entry->BB_const_tbl[0].first_bb, 2);
  EXPECT_EQ(entry->BB_const_tbl[1].value, 1u);
  EXPECT_EQ(entry->BB_const_tbl[1].first_bb, 4);
  EXPECT_EQ(run.minfo.bb_table[2]->n_bb_const, 1);
  EXPECT_EQ(run.minfo.bb_table[3]->n_bb_const, 0);
}

// An object literal as the base of the element load (in place of the
// array's local) is entered in the block's and the method's constant
// tables with the block's plain weight, as the literal 1 of that block is;
// only a local base counts three times.
TEST_F(QuadrupleTest, AnObjectLiteralAsAnElementBaseCountsOnce) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  bbattribute* bb = run.minfo.bb_table[4];
  codeattribute* load = nullptr;
  for (int k = 0; k < bb->n_code && !load; ++k)
    if (Get_OPC(bb->code[k]->op) == OPC_IALOAD) load = bb->code[k];
  ASSERT_NE(load, nullptr);
  constexpr uint32_t kAddress = 0x5a5a0;
  load->q.first.tag = uint16_t(TP_OBJECT << 4 | MC_GENCONST);
  load->q.imm = kAddress;
  generate_Q_lvar_tbl(&run.minfo);
  auto countOf = [](const bbattribute* b, uint32_t value, uint16_t cls) {
    for (int k = 0; k < b->n_bb_const; ++k)
      if (b->BB_const_tbl[k].value == value && (b->BB_const_tbl[k].key_type >> 16) == cls) return int(b->BB_const_tbl[k].use_count);
    return -1;
  };
  const int one = countOf(bb, 1, MC_POS_LITERAL);
  ASSERT_GT(one, 0);
  EXPECT_EQ(countOf(bb, kAddress, MC_GENCONST), one);
  EXPECT_EQ(countOf(run.minfo.bb_table[0], kAddress, MC_GENCONST), one);
}

// A slot that javac gives to an int, a float, a long and a double in turn:
// the float and double uses move to two new locals above the method's own,
// with their counts; the double local that holds no integer stays.
TEST_F(QuadrupleTest, LocalsSharedByFloatingPointAndIntegerValuesAreSplit) {
  FrontEndRun run(method("reuseSlots"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  ASSERT_EQ(stack_register_mapping(&run.minfo), 0);
  EXPECT_EQ(run.minfo.nlocals_before_regen, 5);
  EXPECT_EQ(run.minfo.nlocals, 7);
  ASSERT_NE(run.minfo.fp_index_map, nullptr);
  EXPECT_EQ(std::vector<uint16_t>(run.minfo.fp_index_map, run.minfo.fp_index_map + 5),
            (std::vector<uint16_t>{0, 1, 2, 5, 6}));
  const lvar_entry* t = run.minfo.local_var_tbl;
  EXPECT_EQ(t[3].attrib & (LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE), 0u);
  EXPECT_TRUE(t[3].attrib & (LREG_INT_TYPE | LREG_LONG1_TYPE));
  EXPECT_TRUE(t[5].attrib & LREG_FLOAT_TYPE);
  EXPECT_TRUE(t[5].attrib & LREG_DOUBLE1_TYPE);
  EXPECT_FALSE(t[5].attrib & (LREG_INT_TYPE | LREG_LONG1_TYPE));
  EXPECT_TRUE(t[6].attrib & LREG_DOUBLE2_TYPE);
  EXPECT_EQ(t[5].cnt, 4);  // the float stored and loaded, the double stored and loaded
  EXPECT_TRUE(t[1].attrib & LREG_DOUBLE1_TYPE);
  set_entry_stack_depths(&run.minfo);
  ASSERT_EQ(generate_quadruple(&run.minfo), 0);
  check_quad_operands(&run.minfo);
  compareGolden("reuseSlots_quad", run.listing(dir.file("reuseSlots_quad.txt")));
  // A method without such a local keeps its map empty and its count.
  FrontEndRun plain(method("sum"));
  ASSERT_EQ(plain.toQuadruples(), 0);
  EXPECT_EQ(plain.minfo.fp_index_map, nullptr);
  EXPECT_EQ(plain.minfo.nlocals_before_regen, 3);
}

// What the stack mapping records of each local in the method-wide table: a
// parameter other than boolean, a store of a value other than 0 and 1, and
// an increment may hold other values; a copy of a local that holds only 0
// and 1 does not.
TEST_F(QuadrupleTest, LocalsThatMayHoldMoreThanABooleanAreMarked) {
  FrontEndRun run(method("locals"));
  ASSERT_EQ(run.toQuadruples(), 0);
  const lvar_entry* table = run.minfo.local_var_tbl;
  ASSERT_NE(table, nullptr);
  struct Case {
    int local;
    const char* name;
    bool nonbool;
  };
  const Case cases[] = {{0, "p", true},     {1, "q", false},      {2, "one", false},
                        {3, "two", true},   {4, "same", false},   {5, "counted", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((table[c.local].attrib & LREG_NONBOOL) != 0, c.nonbool);
    EXPECT_TRUE(table[c.local].attrib & LREG_INT_TYPE);
  }
  EXPECT_TRUE(table[2].attrib & LREG_READ);
  EXPECT_TRUE(table[2].attrib & LREG_WRITTEN);
}

// The method's quadruples after the optimisation and the operand-stack
// mapping that the transformation takes.
void mapOperandStacks(FrontEndRun& run) {
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  if (run.minfo.maxstack == 0) clear_stack_indexes(&run.minfo);
  ASSERT_EQ(map_operand_stacks(&run.minfo), 0);
}

// A dup, a dup_x2 or a swap becomes moves in fresh records and its own
// record leaves the block; the other forms rewrite their own record into
// their last move.
TEST_F(QuadrupleTest, OnlyTheWiderDupsRewriteTheirOwnRecord) {
  int fresh = 0, rewritten = 0;
  for (const char* name : {"fresh", "bump", "postIncrement"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_NO_FATAL_FAILURE(mapOperandStacks(run));
    std::vector<std::pair<codeattribute*, bool>> shuffles;  // the record, whether it stays
    for (int b = 0; b < run.minfo.n_bb; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
        codeattribute* c = run.minfo.bb_table[b]->code[k];
        const uint32_t opc = Get_OPC(c->op);
        if (opc >= OPC_DUP && opc <= OPC_SWAP)
          shuffles.push_back({c, opc != OPC_DUP && opc != OPC_DUPX2 && opc != OPC_SWAP});
      }
    ASSERT_EQ(bytecode_transformation(&run.minfo), 0);
    for (const auto& [shuffle, stays] : shuffles) {
      bool present = false;
      for (int b = 0; b < run.minfo.n_bb; ++b)
        for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) present |= run.minfo.bb_table[b]->code[k] == shuffle;
      EXPECT_EQ(present, stays);
      ++(stays ? rewritten : fresh);
    }
  }
  EXPECT_GT(fresh, 0);
  EXPECT_GT(rewritten, 0);
}

// The entry block begins on empty stacks: its first record and the argument
// copies made from it read stack indexes 0 after the transformation, not the
// stack simulation's -1 for "none".
TEST_F(QuadrupleTest, EntryCopiesAndFirstRecordCarryStackIndexesZero) {
  for (const char* name : {"passBoth", "ownThis", "mixedArgs", "longPass"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_NO_FATAL_FAILURE(mapOperandStacks(run));
    bbattribute* entry = run.minfo.bb_table[run.minfo.bb_table[run.minfo.bb_table[0]->fwd_entry[0]]->bb_id];
    ASSERT_GT(entry->n_code, 0);
    const codeattribute* first = entry->code[0];
    ASSERT_EQ(bytecode_transformation(&run.minfo), 0);
    int copies = 0;
    for (int k = 0; k < entry->n_code; ++k) {
      const codeattribute* c = entry->code[k];
      const uint32_t opc = Get_OPC(c->op);
      const bool copy = opc == OPC_ILOCALCOPY || opc == OPC_ALOCALCOPY || opc == OPC_LLOCALCOPY;
      if (!copy && c != first) continue;
      copies += copy;
      EXPECT_EQ(c->int_in, 0) << k;
      EXPECT_EQ(c->int_out, 0) << k;
      EXPECT_EQ(c->fp_in, 0) << k;
      EXPECT_EQ(c->fp_out, 0) << k;
    }
    EXPECT_GT(copies, 0);
  }
}

// After the transformation every argument entry of a call names the record
// made for it (its copy, or the no-operation of a long's or double's second
// word) in the block's new array, with the entry's number in the copy's
// position bytes; the call carries its fp and integer argument counts.
TEST_F(QuadrupleTest, ArgumentEntriesNameTheirCopyRecords) {
  int calls = 0;
  for (const char* name : {"passBoth", "ownThis", "mixedArgs", "nativeCall", "longPass"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_NO_FATAL_FAILURE(mapOperandStacks(run));
    ASSERT_EQ(bytecode_transformation(&run.minfo), 0);
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k < bb->n_code; ++k) {
        const codeattribute* call = bb->code[k];
        const uint32_t opc = Get_OPC(call->op);
        if (opc < OPC_IINVOKE || opc > OPC_VINVOKE) continue;
        const int n = call->operand2 & 0xFF;
        ASSERT_TRUE(n == 0 || call->map);
        int ints = 0, fps = 0;
        for (int e = 1; e <= n; ++e) {
          const stackmap_entry& entry = call->map->entries[call->map->count - n + e - 1];
          ASSERT_GE(entry.org_pc, bb->code);
          ASSERT_LT(entry.org_pc, bb->code + k);
          const codeattribute* copy = *entry.org_pc;
          uint32_t expected = Get_OPC(OPC_OTHERS);
          switch (entry.attrib) {
            case LREG_INT_TYPE: expected = OPC_IARGCOPY; ++ints; break;
            case LREG_LONG1_TYPE: expected = OPC_LARGCOPY; ++ints; break;
            case LREG_LONG2_TYPE: ++ints; break;
            case LREG_FLOAT_TYPE: expected = OPC_FARGCOPY; ++fps; break;
            case LREG_DOUBLE1_TYPE: expected = OPC_DARGCOPY; ++fps; break;
            case LREG_DOUBLE2_TYPE: break;
            default: expected = OPC_AARGCOPY; ++ints; break;
          }
          EXPECT_EQ(Get_OPC(copy->op), expected) << "entry " << e;
          if (expected != OPC_OTHERS) {
            EXPECT_EQ(copy->q.destination.data >> 8, e - 1);
          }
        }
        EXPECT_EQ(call->q.destination.data, uint16_t(fps | ints << 8));
        ++calls;
      }
    }
  }
  EXPECT_GE(calls, 5);
}

// An argument entry of a type the register mapping does not make (here an
// int-class word with a further bit) takes no slot: no copy record, no part
// in the integer count, and the receiver's null check or method-table load
// reads the slot the receiver's copy reads.
TEST_F(QuadrupleTest, AnEntryOfAnUnlistedTypeTakesNoSlot) {
  FrontEndRun run(method("passBoth"));
  ASSERT_NO_FATAL_FAILURE(mapOperandStacks(run));
  codeattribute* call = nullptr;
  for (int b = 1; b < run.minfo.n_bb - 1 && !call; ++b) {
    bbattribute* bb = run.minfo.bb_table[b];
    for (int k = 0; k < bb->n_code && !call; ++k) {
      const uint32_t opc = Get_OPC(bb->code[k]->op);
      if (opc >= OPC_IINVOKE && opc <= OPC_VINVOKE && (bb->code[k]->operand2 & 0xFF) == 2) call = bb->code[k];
    }
  }
  ASSERT_NE(call, nullptr);
  stackmap_entry* entries = call->map->entries + call->map->count - 2;
  ASSERT_EQ(entries[1].attrib, LREG_INT_TYPE);
  entries[1].attrib = LREG_INT_TYPE | LREG_NONBOOL;
  codeattribute** const unset = entries[1].org_pc;
  ASSERT_EQ(bytecode_transformation(&run.minfo), 0);
  EXPECT_EQ(entries[1].org_pc, unset);
  EXPECT_EQ(call->q.destination.data, uint16_t(1 << 8));
  const codeattribute* receiverCopy = *entries[0].org_pc;
  ASSERT_EQ(Get_OPC(receiverCopy->op), OPC_AARGCOPY);
  int checks = 0, copies = 0;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
    const bbattribute* bb = run.minfo.bb_table[b];
    for (int k = 0; k < bb->n_code; ++k) {
      const uint32_t opc = Get_OPC(bb->code[k]->op);
      if (opc == OPC_NULLCHECK || opc == OPC_METHODTABLELOAD) {
        ++checks;
        EXPECT_EQ(bb->code[k]->q.first.data, receiverCopy->q.first.data) << opc;
      }
      if (opc == OPC_IARGCOPY) ++copies;
    }
  }
  EXPECT_GE(checks, 1);
  EXPECT_EQ(copies, 0);
}

// A call's long or double argument whose first word is not followed by
// its second in the stack map is an internal error with its own wording.
TEST_F(QuadrupleTest, AWideArgumentWithoutItsSecondWordStops) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the emulator cannot exec the test program again
  const struct {
    const char* method;
    uint32_t first;
    const char* text;
  } cases[] = {
      {"longPass", LREG_LONG1_TYPE, "assertion 'LREG_LONG2_TYPE == \\(ptr\\+1\\)->type' failed"},
      {"main", LREG_DOUBLE1_TYPE, "assertion 'LREG_DOUBLE2_TYPE == \\(ptr\\+1\\)->type' failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_NO_FATAL_FAILURE(mapOperandStacks(run));
    bool broken = false;
    for (int b = 1; b < run.minfo.n_bb - 1 && !broken; ++b) {
      bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k < bb->n_code && !broken; ++k) {
        codeattribute* call = bb->code[k];
        const uint32_t opc = Get_OPC(call->op);
        if (opc < OPC_IINVOKE || opc > OPC_VINVOKE || !call->map) continue;
        const int n = call->operand2 & 0xFF;
        for (int e = 1; e < n && !broken; ++e) {
          stackmap_entry* entries = call->map->entries + call->map->count - n;
          if (entries[e - 1].attrib != c.first) continue;
          entries[e].attrib = LREG_INT_TYPE;
          broken = true;
        }
      }
    }
    ASSERT_TRUE(broken) << "a call passing the wide value";
    EXPECT_DEATH(bytecode_transformation(&run.minfo), c.text);
  }
}

// The generation's own checks name what they test: too many locals made
// for register arguments, and an fp index beyond the method's stack.
TEST_F(QuadrupleTest, GenerationChecksNameTheirConditions) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the emulator cannot exec the test program again
  methodinformation minfo{};
  minfo.max_fp_stack_orig = 2;
  minfo.maxstack = 4;
  const uint8_t doubles[4] = {1, 0, 1, 0};
  EXPECT_EQ(widen_fp_index(&minfo, doubles, 1), 2);
  EXPECT_DEATH(widen_fp_index(&minfo, doubles, 2), "assertion 'index < max_fp_stack_orig_minfo\\(minfo\\)' failed");
  minfo.maxstack = 1;
  EXPECT_DEATH(widen_fp_index(&minfo, doubles, 1),
               "assertion 'maxstack_result\\(minfo\\) >= max_fp_stack_orig_minfo\\(minfo\\)' failed");
  minfo.n_expand_locals_by_arg = 5;
  EXPECT_DEATH(generate_quadruple(&minfo),
               "assertion 'minfo->n_expand_locals_by_arg <= N_PASSED_INT_REG\\+N_PASSED_FP_REG\\+1' failed");
}

// An element changed in place (array and index duplicated): the store needs
// neither check, the load keeps its bounds check.
TEST_F(QuadrupleTest, AnElementChangedInPlaceIsStoredWithoutChecks) {
  FrontEndRun run(method("bump"));
  ASSERT_EQ(run.run(), 0);
  ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
  ASSERT_EQ(stack_register_mapping(&run.minfo), 0);
  int loads = 0, stores = 0;
  for (int b = 1; b < run.minfo.n_bb - 1; ++b)
    for (int k = 0; k < run.minfo.bb_table[b]->n_code; ++k) {
      const codeattribute* c = run.minfo.bb_table[b]->code[k];
      if (Get_OPC(c->op) == OPC_IASTORE) {
        ++stores;
        EXPECT_TRUE(c->op & CATTR_NO_NULLCHECK);
        EXPECT_TRUE(c->op & CATTR_NO_BOUNDCHECK);
      }
      if (Get_OPC(c->op) == OPC_IALOAD) {
        ++loads;
        EXPECT_FALSE(c->op & CATTR_NO_BOUNDCHECK);
      }
    }
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(stores, 1);
}

// Every method of every class the machine loaded after running the fixture
// programs (its own library among them) reaches the quadruple form and
// the architecture transform with every operand within the local count, or
// is refused before it with a failure result; none crashes.
TEST_F(QuadrupleTest, EveryLoadedMethodReachesQuadruplesOrIsRefusedCleanly) {
  const std::vector<jvm::ClassClass*> classes = classesAfterTheFixturePrograms();
  int converted = 0, chained = 0;
  int refusedAt[5] = {};
  for (jvm::ClassClass* k : classes) {
    for (int i = 0; i < k->methods_count; ++i) {
      jvm::methodblock* mb = &k->methods[i];
      if (!mb->code || (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) continue;
      SCOPED_TRACE(std::string(k->name) + "." + mb->fb.name + mb->fb.signature);
      FrontEndRun run(mb);
      testing::internal::CaptureStderr();
      const int step = run.toQuadruples();
      testing::internal::GetCapturedStderr();
      ++refusedAt[step];
      if (step != 0) continue;
      ++converted;
      EXPECT_TRUE(Is_quadruple_minfo(&run.minfo));
      // The stack slots became locals above the method's own.
      EXPECT_EQ(run.minfo.nlocals, run.minfo.nlocals_before_quad + run.minfo.max_int_stack + run.minfo.max_fp_stack +
                                       run.minfo.n_expand_locals_by_arg);
      // The architecture transform takes every converted method; its
      // temporaries stay within the grown local count.
      EXPECT_EQ(ArchTransform_Q_Optimize(&run.minfo, nullptr), 0);
      check_quad_operands(&run.minfo);
      // The passes the phase runs next at every level take it too.
      dfa_attr dfa{};
      EXPECT_EQ(NullExceptionPropa_Q_Optimize(&run.minfo, &dfa), 0);
      if (ReachDef_Q_DataFlow(&run.minfo, nullptr) == 0 && run.minfo.maxstack > 0) ++chained;
    }
  }
  EXPECT_GT(chained, 150);
  EXPECT_GT(converted, 150);
  // Only the front end refuses (references it cannot name without the
  // compile entry's pre-resolution); every method it takes is converted.
  EXPECT_GT(refusedAt[1], 0);
  EXPECT_EQ(refusedAt[2] + refusedAt[3] + refusedAt[4], 0);
}

}  // namespace

namespace {

// The operands of a quadruple as text: "destination = first, second" or
// with a list "destination = [a b c]", each unit as type:class:data and
// the motion bits after a bar.
std::string operandsOf(const codeattribute& c) {
  auto u = [](const unit& v) {
    if ((v.tag & 0xFF) == 0) return std::string("-");
    return std::to_string((v.tag >> 4) & 0xF) + ":" + std::to_string(v.tag & 0xF) + ":" + std::to_string(v.data);
  };
  const quadruple& q = c.q;
  std::string s = u(q.destination) + " =";
  switch (q.flags & 3) {
    case OPERANDS_ONE: s += " " + u(q.first); break;
    case OPERANDS_TWO: s += " " + u(q.first) + ", " + u(q.second); break;
    case OPERANDS_LIST:
      s += " [";
      for (const unit* n = q.list; n; n = n->next) s += (n == q.list ? "" : " ") + u(*n);
      s += "]";
      break;
    default: break;
  }
  char motion[8];
  snprintf(motion, sizeof motion, "%X", q.flags >> 12);
  return s + " |" + motion;
}

}  // namespace

// The element, table, fill, select and register-set forms, one record each
// in a hand-made method of 4 locals, an int stack of 8 and an fp stack of
// 2: the units each becomes (type:class:data; class 1 local, 3 and 4
// positive and negative literal) and its motion bits.
TEST_F(QuadrupleTest, LaterFormsBecomeTheirQuadruples) {
  constexpr uint32_t kRef = 2 << 16, kFloat = 6 << 16, kDouble = 7 << 16, kInt = 10 << 16, kLong = 11 << 16;
  struct Case {
    uint32_t op;
    int32_t local;
    uint16_t operand2;
    int16_t intIn, intOut, fpIn, fpOut;
    std::string expected;
    uint32_t becomes;
  };
  // Locals: 0..3 own, 4..11 int stack, 12..13 fp stack; the fp top before
  // is 12 + fpIn, after 12 + fpOut.
  const Case cases[] = {
      {OPC_EADDR, 0, 0, 3, 2, -1, -1, "6:1:6 = 2:1:6, 1:1:7 |F", OPC_EADDR},
      // The local of an address load or store is the second operand.
      {OPC_ELOAD, 1, 3, 1, 2, -1, -1, "6:1:6 = 6:1:3 |F", OPC_ELOAD},
      {OPC_ESTORE, 1, 3, 2, 1, -1, -1, "6:1:3 = 6:1:6 |F", OPC_ESTORE},
      {OPC_EALOAD | kInt, 3, 8, 1, 2, -1, -1, "1:1:6 = 6:1:3, 1:3:8 |F", OPC_EALOAD},
      {OPC_EALOAD | kLong, 3, uint16_t(-4), 1, 3, -1, -1, "3:1:6 = 6:1:3, 1:4:4 |F", OPC_EALOAD},
      {OPC_EALOAD | kDouble, 3, 0, 1, 1, -1, 0, "4:1:12 = 6:1:3, 1:3:0 |F", OPC_EALOAD},
      {OPC_EASTORE | kRef, 3, 12, 2, 1, -1, -1, "- = [6:1:3 1:3:12 2:1:6] |F", OPC_EASTORE},
      {OPC_EASTORE | kFloat, 3, 4, 1, 1, 1, 0, "- = [6:1:3 1:3:4 5:1:13] |F", OPC_EASTORE},
      {OPC_STLD | kRef, 2, 1, 2, 1, -1, -1, "2:1:2 = 2:1:6 |5", OPC_PINDOWN},
      {OPC_STLD | kLong, 2, 0, 3, 1, -1, -1, "3:1:2 = 3:1:6 |F", OPC_STLD},
      {OPC_STLD | kDouble, 1, 0, 1, 1, 0, -1, "4:1:1 = 4:1:12 |F", OPC_STLD},
      {OPC_LDCTABLE | kLong, 0, 0, 2, 3, -1, -1, "3:1:6 = 1:1:6 |F", OPC_LDCTABLE},
      {OPC_LDCTABLE | kFloat, 0, 0, 2, 1, -1, 0, "5:1:12 = 1:1:6 |F", OPC_LDCTABLE},
      {OPC_MEMSET, 0, 0, 4, 1, -1, -1, "- = [2:1:6 1:1:7 1:1:8] |0", OPC_MEMSET},
      {OPC_MEMSET | 3u << 21, 0, 0, 4, 1, -1, -1, "- = [2:1:6 1:1:7 1:1:8] |1", OPC_MEMSET},
      {OPC_MEMSET | 1u << 23, 0, 0, 4, 1, -1, -1, "- = [2:1:6 1:1:7 1:1:8] |2", OPC_MEMSET},
      {OPC_MEMSET | 7u << 21, 0, 0, 4, 1, -1, -1, "- = [2:1:6 1:1:7 1:1:8] |F", OPC_MEMSET},
      {OPC_LCMOVE_I, 0, 0, 7, 3, -1, -1, "3:1:6 = [1:1:6 1:1:7 3:1:8 3:1:10] |F", OPC_LCMOVE_I},
      {OPC_DCMOVE_I, 0, 0, 3, 1, 1, 0, "4:1:12 = [1:1:6 1:1:7 4:1:12 4:1:13] |F", OPC_DCMOVE_I},
      {OPC_ASOC_NVREGS, 0, 0, 1, 1, -1, -1, "- = [1:1:14 1:1:15 1:1:16 1:1:17] |0", OPC_ASOC_NVREGS},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    methodinformation minfo{};
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.nlocals = 4;
    minfo.max_int_stack = 8;
    minfo.max_fp_stack = 2;
    minfo.maxstack = 10;
    codeattribute record{};
    record.op = k.op;
    record.local = k.local;
    record.operand2 = k.operand2;
    record.int_in = k.intIn, record.int_out = k.intOut, record.fp_in = k.fpIn, record.fp_out = k.fpOut;
    record.q.flags = 0x5000;  // motion bits a form that keeps them shows
    codeattribute* codes[1] = {&record};
    bbattribute blocks[3]{};
    bbattribute* table[3] = {&blocks[0], &blocks[1], &blocks[2]};
    blocks[1].n_code = 1;
    blocks[1].code = codes;
    minfo.bb_table = table;
    minfo.n_bb = 3;
    ASSERT_EQ(generate_quadruple(&minfo), 0);
    EXPECT_EQ(Get_OPC(record.op), k.becomes);
    EXPECT_EQ(operandsOf(record), k.expected);
    jit_wmem_destroy(minfo.wsid);
  }
}
