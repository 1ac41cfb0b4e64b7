// The listing of intermediate code: instruction texts, the quadruple column
// and the whole-method listings, as golden text.
#include <cstring>
#include <string>
#include <vector>

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "standins/jvm/vm.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

// Builds instruction records by hand, prints them through the listing routines and compares the
// result with golden text. The fixture keeps one listing file per test: a dump appends to it, and
// the helper reads it back by name and keeps what was added, so one test can print many records.
// Records that need names borrow the constant pool of the class Calls, first unresolved and then
// resolved. A derived fixture swaps the three empty blocks for five with code and flow, to check
// whole-method listings. The attribute bits in the method information choose between bytecode form
// and quadruple form, so tests set them before printing.
constexpr uint32_t kUnresolvedMark = 1u << 31;

// Packs an operation word: the opcode in the low 16 bits, the sub-operation from bit 16, and flags
// as ready-made bits. The flags used here start at bit 20, so a sub-operation must stay below 16
// to keep clear of them. For example, sub-operation 1 with the unresolved mark adds 0x80010000 to
// the opcode.
uint32_t op(uint32_t opc, uint32_t sub = 0, uint32_t flags = 0) { return opc | (sub << 16) | flags; }
// Records hold addresses in 32-bit words. The cast drops higher bits, so the result can be
// followed back only where pointers are 32 bits wide.
uint32_t addr(const void* p) { return uint32_t(uintptr_t(p)); }

// The prefix of an instruction of block 1 outside any loop, first in its
// block, running number 0.
const std::string kPrefix = "       [   1] [ 0]   0(   0):  ";

class ListingTest : public AttachedMachineTest {
 protected:
  // A fatal failure in the base SetUp returns only from that function, so it has to be tested for
  // here before the machine is used. Block ids equal their table positions, and the method
  // information refers to the fixture's own arrays, which live as long as the test.
  void SetUp() override {
    AttachedMachineTest::SetUp();
    if (HasFatalFailure()) return;
    stream = fopen(dir.file("listing.txt").c_str(), "w+");
    ASSERT_NE(stream, nullptr);
    for (int i = 0; i < 3; ++i) {
      blocks[i].bb_id = i;
      table[i] = &blocks[i];
    }
    minfo.bb_table = table;
    minfo.n_bb = 3;
    calls = vm.findClass("Calls");
    ASSERT_NE(calls, nullptr);
    minfo.mb_back_chain = vm.findMethod(calls, "divide", "(II)I");
  }
  void TearDown() override {
    // The test framework runs TearDown even when SetUp stopped early, so the stream may still be
    // null, which fclose does not accept.
    if (stream) fclose(stream);
  }
  std::string written() {
    // The file is read through a second handle, so text still in the stream's buffer has to be
    // flushed first or the newest line would be absent.
    fflush(stream);
    return readText(dir.file("listing.txt"));
  }
  // The line of one instruction in block 1, less its prefix and newline.
  std::string text(codeattribute c, jvm::cp_item_type* cp = nullptr, int is_pre = 0) {
    // The file already holds the lines of earlier calls. Its length before the dump marks where
    // the new line starts.
    const size_t before = written().size();
    // The dump takes the address of a pointer to the record, as it would point into a block's code
    // array, so the copy needs a pointer variable of its own.
    codeattribute* slot = &c;
    dump_codeattr_line(&minfo, stream, 1, 0, 0, 0, cp, &slot, is_pre);
    std::string line = written().substr(before);
    // The prefix is checked on each call because the return value is cut by its length; a shifted
    // prefix would otherwise show up as a confusing mismatch in the instruction text.
    EXPECT_EQ(line.substr(0, kPrefix.size()), kPrefix);
    EXPECT_EQ(line.back(), '\n');
    return line.substr(kPrefix.size(), line.size() - kPrefix.size() - 1);
  }
  // The index of the Calls constant-pool entry of `tag` whose member or
  // class is named `name`.
  int cpIndex(uint8_t tag, const char* name) {
    jvm::cp_item_type* cp = calls->constantpool;
    // Entry 0 holds the table of type bytes rather than a constant, so the search starts at 1 and
    // 0 is free to mean that nothing was found.
    for (int i = 1; i < calls->constantpool_count; ++i) {
      if ((cp[0].type[i] & 0x7F) != tag) continue;
      const char* n;
      if (tag == jvm::CONSTANT_Class)
        n = cp[cp[i].u & 0xFFFF].cp;
      else
        n = cp[cp[cp[i].u & 0xFFFF].u >> 16].cp;
      // Only an entry without the 0x80 bit is returned, so indices have to be looked up before the
      // constants are resolved.
      if (!(cp[0].type[i] & 0x80) && strcmp(n, name) == 0) return i;
    }
    return 0;
  }
  FILE* stream = nullptr;
  // Zeroed blocks have no code and no successors; a test that prints a table switch has to give
  // block 1 its successors first.
  bbattribute blocks[3]{};
  bbattribute* table[3]{};
  methodinformation minfo{};
  jvm::ClassClass* calls = nullptr;
};

// With no attribute bits set, the method prints in bytecode form, without the quadruple column.
// Block 1 gets five successors because the table switch rows, whose words are 0 and 3, print a
// size of 5, and the ordinary listing insists that this equals the successor count.
TEST_F(ListingTest, BytecodeFormTexts) {
  static int32_t successors[5] = {2, 2, 2, 2, 2};
  blocks[1].n_fwd_entry = 5;
  blocks[1].fwd_entry = successors;
  struct Case {
    const char* name;
    codeattribute c;
    int is_pre;
    const char* expected;
  };
  auto ca = [](uint32_t w0) {
    codeattribute c{};
    c.op = w0;
    return c;
  };
  // Takes the record by value, lets the row's lambda set the remaining fields and returns the
  // changed copy, so that a whole row fits in one initializer.
  auto with = [](codeattribute c, auto change) {
    change(c);
    return c;
  };
  // Several rows pin how a field is read. The 16-bit operand2 is signed, so 0xFFFE prints as -2.
  // The eaddr word 0xFF04 splits into a low byte of 4 and a signed high byte of -1. A size check
  // whose count is 65535 prints none. The pre form of goto prints stack base 0 although the record
  // holds 2, and the pre form of a switch leaves out the successors. An invoke of kind 5 has an
  // empty text rather than an error.
  const Case cases[] = {
      {"iload", with(ca(OPC_ILOAD), [](codeattribute& c) { c.local = 3; }), 0, "iload         3 "},
      {"lstore dead", with(ca(op(OPC_LSTORE, 0, 1u << 20)), [](codeattribute& c) { c.local = 4; }), 0,
       " lstore       4(dead store)"},
      {"iinc", with(ca(OPC_IINC), [](codeattribute& c) { c.local = 1, c.operand2 = uint16_t(-2); }), 0,
       "iinc          1    -2"},
      {"iop2 add", with(ca(op(OPC_IOP2)), [](codeattribute& c) { c.operand = 1; }), 0, "iop2-add  "},
      {"iop2 P X", with(ca(op(OPC_IOP2, 0, 1u << 21)), [](codeattribute& c) { c.operand = 14; }), 0, "iop2-shl   (PX)"},
      {"iop1", with(ca(op(OPC_IOP1)), [](codeattribute& c) { c.operand = 19; }), 0, "iop1-neg   (X)"},
      {"dop1 strictfp", with(ca(op(OPC_DOP1)), [](codeattribute& c) { c.operand = 33, c.word[1] = 1; }), 0,
       "dop1-sqrt  strictfp"},
      {"iaload-ub", ca(op(OPC_IALOAD, 6)), 0, "iaload-ub  "},
      {"fcmp2", with(ca(op(OPC_FCMP2)), [](codeattribute& c) { c.operand = 6; }), 0, "fcmp2g"},
      {"f2i round", with(ca(op(OPC_F2I)), [](codeattribute& c) { c.operand = 37; }), 0, "round     "},
      {"fconst -2", with(ca(op(OPC_FCONST)), [](codeattribute& c) { c.q.imm = uint32_t(-2); }), 0,
       "FCONST          2.0"},
      {"icmp2", with(ca(op(OPC_ICMP2)), [](codeattribute& c) { c.operand = 4, c.word[1] = 7; }), 0, "ificmp2-lt     7"},
      {"acmp1 null check", with(ca(op(OPC_ACMP1)), [](codeattribute& c) { c.operand = 3, c.word[1] = 2; }), 0,
       "ifacmp1-ne    2  NULL check"},
      {"goto", with(ca(op(OPC_GOTO, 3)), [](codeattribute& c) { c.word[1] = 4, c.operand = 2; }), 0,
       "goto-l        4 (stack_base_bb=2)"},
      {"goto pre", with(ca(op(OPC_GOTO)), [](codeattribute& c) { c.word[1] = 4, c.operand = 2; }), 1,
       "goto          4 (stack_base_bb=0)"},
      {"table switch", with(ca(op(OPC_SWITCH, 0)), [](codeattribute& c) { c.word[1] = 0, c.word[2] = 3; }), 0,
       "switch-tbl   [   5]: 2 2 2 2 2"},
      {"table switch pre", with(ca(op(OPC_SWITCH, 0)), [](codeattribute& c) { c.word[1] = 0, c.word[2] = 3; }), 1,
       "switch-tbl   [   5]:"},
      {"jsr pre", with(ca(OPC_JSR), [](codeattribute& c) { c.word[1] = 2, c.word[3] = 0; }), 1,
       "jsr           0 (bb=2,idx=0)"},
      {"return", ca(op(OPC_OTHERS, 1)), 0, "return     "},
      {"change_nlocals", with(ca(op(OPC_OTHERS, 6)), [](codeattribute& c) { c.operand = 2, c.operand2 = 5; }), 0,
       "change_nlocals top_idx=5, n=2"},
      {"popn", with(ca(op(OPC_POPN, 1)), [](codeattribute& c) { c.operand = 3; }), 0, "popn          3 c"},
      {"eaddr", with(ca(op(OPC_EADDR, 12)), [](codeattribute& c) { c.word[1] = 0xFF04; }), 0,
       "eaddr-ub   offset=[   4,  -1]"},
      {"eaload unknown kind",
       with(ca(op(OPC_EALOAD, 3)), [](codeattribute& c) { c.operand = 2, c.operand2 = uint16_t(-8); }), 0,
       "eaload-3      2  offset=  -8"},
      {"monitor exit", ca(op(OPC_MONITOR, 1)), 0, "MONITOR-exit"},
      {"cache ctrl", with(ca(op(OPC_CACHE_CTRL)), [](codeattribute& c) { c.word[1] = 2; }), 0,
       "REG_CACHE_CTRL    DIRTY"},
      {"size check without count", with(ca(op(OPC_SIZECHECK)), [](codeattribute& c) { c.q.destination.data = 65535; }),
       0, "SIZECHECK "},
      {"memcopy", with(ca(op(OPC_MEMCOPY, 2, 1u << 23)), [](codeattribute& c) { c.operand = 1; }), 0,
       "MEMCOPY    type=2  src1 != src3  (XXP)"},
      {"invoke kind 5", ca(op(OPC_IINVOKE, 5)), 0, ""},
      {"conditional move", with(ca(op(OPC_ICMOVE_I)), [](codeattribute& c) { c.operand = 21; }), 0, "icmove_i-lge"},
      {"plain", ca(op(OPC_METHODBLOCKLOAD)), 0, "MBLOAD    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(c.c, nullptr, c.is_pre), c.expected);
  }
}

// Prints the same three records twice, before and after resolution. While the mark is set, the
// name comes from the pool's symbolic entries and a star or hash stands before it; afterwards the
// resolved block or class also supplies status or flag words.
TEST_F(ListingTest, MembersFromTheConstantPoolUnresolvedAndResolved) {
  jvm::cp_item_type* cp = calls->constantpool;
  const int add4 = cpIndex(jvm::CONSTANT_Methodref, "add4");
  const int builder = cpIndex(jvm::CONSTANT_Class, "java/lang/StringBuilder");
  const int base = cpIndex(jvm::CONSTANT_Fieldref, "base");
  ASSERT_NE(add4, 0);
  ASSERT_NE(builder, 0);
  ASSERT_NE(base, 0);

  codeattribute invoke{};
  invoke.op = op(OPC_IINVOKE, 1, kUnresolvedMark);
  // Invokes and allocations carry their pool index in the 16-bit operand, while a field access
  // carries it in word 1.
  invoke.operand = uint16_t(add4);
  EXPECT_EQ(text(invoke, cp), "iinvoke  -s    * add4 (IIII)I {Calls}");
  codeattribute field{};
  field.op = op(OPC_IGETFIELD, 0, kUnresolvedMark);
  field.word[1] = uint32_t(base);
  EXPECT_EQ(text(field, cp), "igetfield      * base I {Calls}");
  codeattribute create{};
  create.op = op(OPC_NEW, 0, kUnresolvedMark);
  create.operand = uint16_t(builder);
  EXPECT_EQ(text(create, cp), "new           # {java/lang/StringBuilder}");

  // Resolution replaces the symbolic entries by pointers, so the method block, field block and
  // class can be read from the pool only after this loop.
  for (int index : {add4, builder, base})
    ASSERT_TRUE(jvm::resolveConstant(vm.env(), calls, index, 0xFFFFFFFFu)) << index;
  jvm::methodblock* mb = cp[add4].mb;
  // The status is set by hand so that the text is predictable: 0x101 prints as 0x00000101,
  // followed by the words for a fast, inlinable Java method.
  mb->compile_status = 0x101;
  invoke.op = op(OPC_IINVOKE, 1);
  char expected[200];
  snprintf(expected, sizeof expected, "iinvoke  -s      0x%08x add4 (IIII)I {Calls}: Java Method Fast Inlinable ",
           0x101u);
  EXPECT_EQ(text(invoke, cp), expected);
  field.op = op(OPC_IGETFIELD);
  EXPECT_EQ(text(field, cp), "igetfield        base I {Calls}: 0x00000000");
  const jvm::ClassClass* sb = cp[builder].clazz;
  create.op = op(OPC_NEW);
  // The access and flag words belong to the loaded class, so the expected text is formed from the
  // class itself instead of being written out.
  snprintf(expected, sizeof expected, "new             {java/lang/StringBuilder}: 0x%04x, 0x%04x", unsigned(sb->access),
           unsigned(sb->flags));
  EXPECT_EQ(text(create, cp), expected);

  // A static access by field block (index 0) shows its name unwidened.
  codeattribute putstatic{};
  putstatic.op = op(OPC_IPUTSTATIC);
  putstatic.word[5] = addr(cp[base].fb);
  EXPECT_EQ(text(putstatic, cp), "iputstatic      base I {Calls}: 0x00000000");
  // An invoke of kind 7 with the x flag, by method block.
  codeattribute virt{};
  virt.op = op(OPC_VINVOKE, 7, 1u << 27);
  // Here the immediate word holds the method block's address and no pool index is used; the text
  // must still match the one found through the pool, apart from the mnemonic and its letters.
  virt.q.imm = addr(mb);
  snprintf(expected, sizeof expected, "vinvoke  -vqx    0x%08x add4 (IIII)I {Calls}: Java Method Fast Inlinable ",
           0x101u);
  EXPECT_EQ(text(virt, cp), expected);
}

TEST_F(ListingTest, StringConstantShowsItsText) {
  codeattribute c{};
  c.op = op(OPC_SCONST);
  void* s = jvm::newStringUtf8(vm.env(), "hello");
  // Before quadruple generation the constant word names the pool slot and
  // the reference is the string.
  void* slot = &s;
  c.q.imm = addr(slot);
  c.word[5] = addr(s);
  char expected[64];
  // The width is padded with blanks, not zeros, so the golden text uses the same format instead of
  // a fixed number.
  snprintf(expected, sizeof expected, "sconst      hello (0x%8x)", addr(s));
  EXPECT_EQ(text(c), expected);
  // Once the mark is set, the text is question marks even though both words still lead to the
  // string.
  c.op |= kUnresolvedMark;
  EXPECT_EQ(text(c), "sconst      ???");
}

// A tag has the operand class in its low four bits, the type from bit 4 and the flags above, from
// 0x100 in these tests. The zeroed rest leaves the link to a next unit null, which ends an operand
// list.
unit makeUnit(uint16_t cls, uint16_t type, uint16_t data, uint16_t flags = 0) {
  unit u{};
  u.tag = uint16_t(cls | (type << 4) | flags);
  u.data = data;
  return u;
}

TEST_F(ListingTest, UnitTextsWithoutOperandDetail) {
  // The two NO bits drop the bracketed liveness and meantime columns, so a unit shrinks to two
  // flag positions and a five-character name.
  minfo.method_attrib = MATTR_QUADRUPLE | MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
  codeattribute c{};
  codeattribute* slot = &c;
  const float inf = __builtin_inff();
  // A double constant is a constant-pool pair, its high word first: 2.5.
  const uint32_t dbl[2] = {0x40040000u, 0};
  struct Case {
    unit u;
    uint32_t imm;
    const char* expected;
  };
  // A constant's value is not in the unit but at the address in the owning record's immediate
  // word, which is why each row sets both. A negative literal stores its magnitude, so 5 prints as
  // -5. Int argument 2 gets a small letter and 3 a capital one. Without an address the constant
  // prints question marks, and an object constant prints the word itself in hexadecimal, padded
  // with blanks.
  const Case cases[] = {
      {makeUnit(MC_NOT_USE, TP_INT, 1), 0, ""},
      {makeUnit(MC_LOCAL, TP_INT, 4), 0, "  LI4  "},
      {makeUnit(MC_ARGUMENT, TP_INT, 2), 0, "  aI2  "},
      {makeUnit(MC_ARGUMENT, TP_INT, 3), 0, "  AI3  "},
      {makeUnit(MC_ARGUMENT, TP_FLOAT, 0), 0, "  AF0  "},
      {makeUnit(MC_NEG_LITERAL, TP_INT, 5), 0, "  NI-5 "},
      {makeUnit(MC_GENCONST, TP_FLOAT, 0), addr(&inf), "  EF+INF"},
      {makeUnit(MC_GENCONST, TP_DOUBLE, 0), addr(dbl), "  ED2.5"},
      {makeUnit(MC_IdxLITERAL, TP_FLOAT, 0), 0, "  CF???"},
      {makeUnit(MC_GENCONST, TP_OBJECT, 0), 0xABCDu, "  EO    abcd"},
      {makeUnit(MC_STACKTOP, TP_LONG, 1, 0x8000 | 0x2000), 0, "smSL1  "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    c.q.imm = k.imm;
    EXPECT_STREQ(unit_string(&minfo, stream, &slot, &k.u), k.expected);
  }
}

// The loop optimiser's version dump writes a float or double constant with
// plain "%g", where the listing spells the special values out.
TEST_F(ListingTest, VersionDumpFloatConstantsArePlainG) {
  // The special values are given as bit patterns: with all exponent bits set, a zero fraction
  // means infinity (0x7F800000) and a nonzero one means NaN (0x7FC00000).
  const uint32_t negZero = 0x80000000u, inf = 0x7F800000u, negInf = 0xFF800000u, nan = 0x7FC00000u;
  const float quarter = 0.25f;
  // Constant-pool pairs, high word first.
  const uint32_t dblNegZero[2] = {0x80000000u, 0}, dblInf[2] = {0x7FF00000u, 0}, dblNan[2] = {0x7FF80000u, 0},
                 dbl[2] = {0x40040000u, 0};
  struct Case {
    uint32_t address;
    bool isDouble;
    const char* dump;
    const char* listing;
  };
  const Case cases[] = {
      {addr(&negZero), false, "-0", "  EF-0.0"},     {addr(&inf), false, "inf", "  EF+INF"},
      {addr(&negInf), false, "-inf", "  EF-INF"},    {addr(&nan), false, "nan", "  EFNaN"},
      {addr(&quarter), false, "0.25", "  EF0.25"},   {addr(dblNegZero), true, "-0", "  ED-0.0"},
      {addr(dblInf), true, "inf", "  ED+INF"},       {addr(dblNan), true, "nan", "  EDNaN"},
      {addr(dbl), true, "2.5", "  ED2.5"},           {0, true, "???", "  ED???"},
  };
  minfo.method_attrib = MATTR_QUADRUPLE | MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
  codeattribute c{};
  codeattribute* slot = &c;
  // Both printers get the same address, so a row differs only in spelling. The row with address 0
  // shows that neither follows a null address.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.listing);
    EXPECT_EQ(unit_float_value(k.address, k.isDouble), k.dump);
    const unit u = makeUnit(MC_GENCONST, k.isDouble ? TP_DOUBLE : TP_FLOAT, 0);
    c.q.imm = k.address;
    EXPECT_STREQ(unit_string(&minfo, stream, &slot, &u), k.listing);
  }
}

TEST_F(ListingTest, UnitTextsWithOperandDetail) {
  minfo.method_attrib = MATTR_QUADRUPLE;
  codeattribute c{};
  codeattribute* slot = &c;
  unit local = makeUnit(MC_LOCAL, TP_LONG, 6, 0x100 | 0x200 | 0x1000);
  // The meantime has a single column: 12 shows only its 1, and -100 below shows only the minus
  // sign. The two bytes print as two hexadecimal digits each.
  local.meantime = 12;
  local.byte1 = 0x1A;
  local.byte2 = 0x02;
  EXPECT_STREQ(unit_string(&minfo, stream, &slot, &local), "  (LL1)(D 1A,02)LL6  ");
  unit arg = makeUnit(MC_ARGUMENT, TP_INT, 1, 0x400);
  arg.meantime = -100;
  EXPECT_STREQ(unit_string(&minfo, stream, &slot, &arg), "  (C -)         aI1  ");
  unit reg = makeUnit(MC_REGISTER, TP_INT, 3);
  // A unit without detail flags keeps its columns: two flag positions, five for the meantime
  // bracket and nine for the byte bracket, so that names stay aligned.
  EXPECT_STREQ(unit_string(&minfo, stream, &slot, &reg), std::string(2 + 5 + 9, ' ').append("RI3  ").c_str());
  // Without meantime information the slot stays blank.
  minfo.method_attrib |= MATTR_NO_MEANTIME;
  local.meantime = 32767;
  EXPECT_STREQ(unit_string(&minfo, stream, &slot, &local), "  (LL )(D 1A,02)LL6  ");
}

TEST_F(ListingTest, QuadrupleColumnPadsRemovesAndCutsLongLists) {
  minfo.method_attrib = MATTR_QUADRUPLE | MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
  // iop2 with a register destination and two sources.
  codeattribute add{};
  add.op = op(OPC_IOP2);
  add.operand = 1;
  add.q.flags = OPERANDS_TWO | 0x1000;
  // The constrained registers appear as the hexadecimal number in brackets at the start of the
  // column, here [2a].
  add.q.constrained_regs = 0x2A;
  add.q.destination = makeUnit(MC_REGISTER, TP_INT, 1);
  add.q.first = makeUnit(MC_LOCAL, TP_INT, 2);
  add.q.second = makeUnit(MC_POS_LITERAL, TP_INT, 7);
  add.q.work = makeUnit(MC_TEMPORARY, TP_INT, 0);
  add.q.flags2 = 2;
  // One character wider than the final position, which is past the width.
  std::string column = "[2a]   RI1  =  LI2  ,  PI7   ";
  // The column is 4 + 1 + 7 + 1 + 7 + 1 + 7 + 1 = 29 characters: the register bracket, a blank,
  // three seven-character units with their separators and a closing blank. The words after the
  // mnemonic come from flags2 and the work unit.
  EXPECT_EQ(text(add), " -N " + column + "iop2-add   REUSE STACKTOP (Wi)");

  // No sources: 19 blank positions after the "=" position; an unused
  // destination leaves W blanks and a blank for "=".
  codeattribute ret{};
  ret.op = op(OPC_OTHERS, 1);
  // With all four bits of 0xF000 set, the marks before the column are blank, where 0x1000 alone
  // printed " -N ".
  ret.q.flags = OPERANDS_NONE | 0xF000;
  column = "[00] " + std::string(7, ' ') + " " + std::string(19, ' ') + " ";
  EXPECT_EQ(text(ret), "    " + column + "return     ");

  // Only the column changes when a quadruple is removed: the marks and the instruction text still
  // print. The work unit and flags2 are cleared so that the text ends at the mnemonic.
  codeattribute removed = add;
  removed.q.flags |= QUAD_REMOVED;
  removed.q.flags2 = 0;
  removed.q.work = unit{};
  column = "  --- removed ---";
  column.resize(28, ' ');
  EXPECT_EQ(text(removed), " -N " + column + "iop2-add  ");

  // A source list that reaches the end of the buffer ends with ".....".
  std::vector<unit> list(300, makeUnit(MC_LOCAL, TP_INT, 1));
  // The units are chained inside the vector, so it must not grow after this. The last link stays
  // null.
  for (size_t i = 0; i + 1 < list.size(); ++i) list[i].next = &list[i + 1];
  codeattribute call{};
  call.op = op(OPC_VINVOKE, 5);
  call.q.flags = OPERANDS_LIST;
  call.q.list = list.data();
  const std::string line = text(call);
  // C marks a quadruple that calls out of line, which a virtual invoke does.
  EXPECT_EQ(line.substr(0, 4), "CBN ");
  const size_t dots = line.find(".....");
  ASSERT_NE(dots, std::string::npos);
  EXPECT_LT(dots, size_t(4 + QUADLEN));
  // The cut must also not come too early: the dots start within two units, 14 characters, of the
  // column's end.
  EXPECT_GE(dots, size_t(4 + QUADLEN - 2 * 7));
}

// Blocks 0 to 4: block 1 in a loop jumps to block 3, block 2 unreachable in
// the loop, block 3 has a removed quadruple, block 4 is the exit block.
class MethodListingTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 5; ++i) {
      five[i].bb_id = i;
      fiveTable[i] = &five[i];
      five[i].mcontext = minfo.mb_back_chain;
    }
    // Replaces the three-block table of the base fixture. Block 0 keeps no code, so it adds no
    // line to the listings, and one load record is shared by blocks 1, 2 and 3.
    minfo.bb_table = fiveTable;
    minfo.n_bb = 5;
    load.op = OPC_ILOAD;
    load.local = 1;
    store.op = OPC_ISTORE;
    store.local = 2;
    store.q.flags = QUAD_REMOVED;
    ret.op = op(OPC_OTHERS, 1);
    five[1].attr = BBATTR_WITHIN_LOOP;
    five[1].loop_id = 0;
    five[1].n_code = 1;
    five[1].code = code1;
    five[1].n_fwd_entry = 1;
    five[1].fwd_entry = to3;
    five[2].attr = BBATTR_WITHIN_LOOP | BBATTR_UNREACHABLE_CODE;
    five[2].loop_id = 0;
    five[2].n_code = 1;
    five[2].code = code2;
    five[3].n_code = 2;
    five[3].code = code3;
    five[3].n_fwd_entry = 1;
    five[3].fwd_entry = to4;
    five[4].n_code = 1;
    five[4].code = code4;
  }
  bbattribute five[5]{};
  bbattribute* fiveTable[5]{};
  codeattribute load{}, store{}, ret{};
  codeattribute* code1[1] = {&load};
  codeattribute* code2[1] = {&load};
  codeattribute* code3[2] = {&store, &load};
  codeattribute* code4[1] = {&ret};
  int32_t to3[1] = {3}, to4[1] = {4};
};

// A listing closes with 88 letters and an empty line. The title lines are filled to the same
// width, for example 15 characters of title and 73 of filling.
const std::string kClosing = std::string(88, 's') + "\n\n";

TEST_F(MethodListingTest, FullListingMarksUnreachableBlocksAndJumps) {
  // The goto line appears because block 1 continues at 3 while block 2 follows it; block 3
  // continues at its neighbour 4 and gets none. The unreachable block uses up no running number,
  // so block 3 starts at 1. In bytecode form the removed store is still printed.
  dump_codeattr(&minfo, stream);
  const std::string expected =
      "\nsssss Codeattr " + std::string(73, 's') + "\n    divide (II)I {Calls}\n" +
      "  [ 0] [   1] [ 0]   0(   0):  iload         1 \n" + "       [   1]                  (goto)        3\n" +
      "  [ 0] [   2]               :   UNREACHABLE BB\n" + "       [   3] [ 0]   0(   1):  istore        2 \n" +
      "       [   3] [ 0]   1(   2):  iload         1 \n" + "       [   4] [ 0]   0(   3):  return     \n" + kClosing;
  EXPECT_EQ(written(), expected);
}

TEST_F(MethodListingTest, ExceptRemovedLeavesGapsAndTheLastBlockOut) {
  minfo.method_attrib = MATTR_QUADRUPLE | MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
  // The removed store is skipped but still counted, so the load after it keeps position 1 and
  // running number 2.
  dump_codeattr_except_removed(&minfo, stream);
  const std::string text = written();
  EXPECT_EQ(text.find("\nsssss Codeattr with Quadruple except for removed " + std::string(39, 's') + "\n"), 0u);
  EXPECT_NE(text.find(" [  0] [   2]          :   UNREACHABLE BB\n"), std::string::npos);
  EXPECT_EQ(text.find("istore"), std::string::npos);
  EXPECT_NE(text.find("       [   3] [ 0]   1(   2):  "), std::string::npos);  // the gap stays
  EXPECT_EQ(text.find("[   4]"), std::string::npos);
  EXPECT_EQ(text.find("(goto)"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - kClosing.size()), kClosing);
}

TEST_F(MethodListingTest, PreListingShowsEveryBlockWithTheRunningNumberTwice) {
  // This form tests neither reachability nor loops: block 2 prints its code and uses a number, and
  // the loop column stays blank. The position does not restart in a block, so block 3 begins at 2.
  dump_codeattr_pre(stream, &minfo, calls->constantpool);
  const std::string expected =
      "\nsssss Codeattr pre " + std::string(69, 's') + "\n    divide (II)I {Calls}\n" +
      "       [   1] [ 0]   0(   0):  iload         1 \n" + "       [   2] [ 0]   1(   1):  iload         1 \n" +
      "       [   3] [ 0]   2(   2):  istore        2 \n" + "       [   3] [ 0]   3(   3):  iload         1 \n" +
      "       [   4] [ 0]   4(   4):  return     \n" + kClosing;
  EXPECT_EQ(written(), expected);
  dump_codeattr(&minfo, nullptr);  // no stream: nothing, no crash
}

TEST_F(ListingTest, RecordsTheListingCannotShowEndTheProcess) {
  codeattribute c{};
  c.op = op(OPC_ARRAYOBJ);  // has no text
  // The dump runs in a child process that is expected to die, so the parent's record can be
  // changed and used again for the next check.
  EXPECT_DEATH(text(c), "Unknown OPC=163");
  c.op = op(OPC_IINVOKE, 13);
  EXPECT_DEATH(text(c), "OP=13");
  // A table switch whose size differs from the block's successors.
  c.op = op(OPC_SWITCH, 0);
  c.word[1] = 0;
  c.word[2] = 3;
  // Here block 1 has no successors, so the size of 5 that these words give cannot match. The
  // pattern is a regular expression, hence the escaped bars and brackets, and it leaves the line
  // number open.
  EXPECT_DEATH(text(c), "is_pre \\|\\| size == nfwd_bbattr\\(bbattr\\)' failed at line [0-9]+ of jit_debug");
}

// The listing's "C" column: which quadruples call out of line.
TEST(CallQuadruple, AllocationsInvocationsAndTheArithmeticWithoutInlineForm) {
  // These are tags with only the type bits filled in, which is enough to tell long operands from
  // int ones; both sources get the same tag.
  constexpr uint16_t kIntPair = TP_INT << 4, kLongPair = TP_LONG << 4;
  struct Case {
    uint32_t opc;
    uint16_t subop;
    uint16_t operandTypes;
    int calls;
  };
  // The answer depends on opcode, sub-operation and operand type together: a long division counts
  // as a call, but the same opcode with int operands does not, nor does a long addition. Among the
  // one-operand functions, exp and log call while sqrt does not.
  const Case cases[] = {
      {OPC_NEW, 0, 0, 1},         {OPC_NEWARRAY, 0, 0, 1},          {OPC_ANEWARRAY, 0, 0, 1},
      {OPC_MULTIANEWARRAY, 0, 0, 1}, {OPC_CLSINITIALIZE, 0, 0, 1},   {OPC_IINVOKE, 0, 0, 1},
      {OPC_ANYINVOKE, 0, 0, 1},   {OPC_LOP2, SUBOP_MUL, kLongPair, 1}, {OPC_LOP2, SUBOP_DIV, kLongPair, 1},
      {OPC_LOP2, SUBOP_REM, kLongPair, 1}, {OPC_LOP2, SUBOP_DIV, kIntPair, 0}, {OPC_LOP2, 1 /* add */, kLongPair, 0},
      {OPC_DOP2, SUBOP_POW, 0, 1}, {OPC_FOP2, SUBOP_MUL, 0, 0},     {OPC_DOP1, SUBOP_EXP, 0, 1},
      {OPC_FOP1, SUBOP_LOG, 0, 1}, {OPC_DOP1, 33 /* sqrt */, 0, 0},  {OPC_IOP2, SUBOP_DIV, 0, 0},
      {OPC_GOTO, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opcode " << c.opc << " sub-operation " << c.subop);
    codeattribute ca{};
    ca.op = c.opc;
    ca.operand = c.subop;
    ca.q.first.tag = ca.q.second.tag = c.operandTypes;
    EXPECT_EQ(is_call_quadruple(&ca), c.calls);
  }
}

}  // namespace
