// The architecture transform's integer rules on one-quadruple blocks: the
// two-address forms (a copy in front, exchanged sources, a new variable for
// the second source), the literal copy, and the destination kept intact
// inside a try region.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_interface.h"

#include "torvane_fixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace torvane;

unit local(int n) {
  unit u{};
  u.tag = uint16_t(TP_INT << 4 | MC_LOCAL);
  u.data = uint16_t(n);
  return u;
}
unit literal(int v) {
  unit u{};
  u.tag = uint16_t(TP_INT << 4 | (v >= 0 ? MC_POS_LITERAL : MC_NEG_LITERAL));
  u.data = uint16_t(v >= 0 ? v : -v);
  return u;
}

unit fpLocal(uint16_t type, int n) {
  unit u{};
  u.tag = uint16_t(type << 4 | MC_LOCAL);
  u.data = uint16_t(n);
  return u;
}

std::string unitText(const unit& u) {
  switch (unitClass(u)) {
    case MC_LOCAL: return std::to_string(u.data);
    case MC_POS_LITERAL: return "P" + std::to_string(u.data);
    case MC_NEG_LITERAL: return "N" + std::to_string(u.data);
    case MC_STACKTOP: return "ST";
    default: return "-";
  }
}

// "OPC[/sub-operation] D=S1[,S2]", "r" after a quadruple whose value stays
// on the floating-point stack top for its reader.
std::string quadText(const codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  std::string s = jit_opcode_names[opc] + 4;
  if (opc == OPC_IOP2 || opc == OPC_IOP1 || opc == OPC_FOP1 || opc == OPC_DOP1) s += "/" + std::to_string(c->operand);
  s += " " + unitText(c->q.destination) + "=";
  if (opc == OPC_ICONST) return s + "#" + std::to_string(int32_t(c->q.imm));
  s += unitText(c->q.first);
  if ((c->q.flags & 3) == OPERANDS_TWO) s += "," + unitText(c->q.second);
  if (c->q.flags2 & QUAD_REUSE_STACKTOP) s += " r";
  return s;
}

// D = S1 op S2 of type int, with the exception-free bits as asked.
codeattribute intOperation(uint16_t op, unit d, unit s1, unit s2, bool mayRaise) {
  codeattribute c{};
  c.op = OPC_IOP2;
  c.operand = op;
  c.q.destination = d;
  c.q.first = s1;
  c.q.second = s2;
  c.q.flags = uint16_t((mayRaise ? 0x3000 : 0xF000) | OPERANDS_TWO);
  return c;
}

// D = S1 of one operand with the opcode and sub-operation given.
codeattribute oneOperand(uint32_t opc, uint16_t op, unit d, unit s1) {
  codeattribute c{};
  c.op = opc;
  c.operand = op;
  c.q.destination = d;
  c.q.first = s1;
  c.q.flags = uint16_t(0xF000 | OPERANDS_ONE);
  return c;
}

// One block (block 1 of three) holding the quadruples given.
class OneBlock {
 public:
  OneBlock(std::vector<codeattribute> quadruples, bool inTry) : records(std::move(quadruples)) {
    mb.fb.name = const_cast<char*>("m");
    minfo.mb_back_chain = &mb;
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.nlocals = 10;
    minfo.n_bb = 3;
    for (int b = 0; b < 3; ++b) {
      blocks[b].bb_id = b;
      table[b] = &blocks[b];
    }
    minfo.bb_table = table;
    minfo.dfs_list = dfs;
    minfo.n_dfs_list = 3;
    if (inTry) blocks[1].attr |= BBATTR_IN_TRY;
    for (codeattribute& c : records) slots.push_back(&c);
    blocks[1].code = slots.data();
    blocks[1].n_code = int(slots.size());
    minfo.n_code = int(slots.size());
  }
  ~OneBlock() { jit_wmem_destroy(minfo.wsid); }
  OneBlock(const OneBlock&) = delete;
  OneBlock& operator=(const OneBlock&) = delete;
  std::string run() {
    EXPECT_EQ(ArchTransform_Q_Optimize(&minfo, nullptr), 0);
    std::string s;
    for (int k = 0; k < blocks[1].n_code; ++k) {
      const codeattribute* c = blocks[1].code[k];
      if (c->q.flags & QUAD_REMOVED) continue;
      s += (s.empty() ? "" : "; ") + quadText(c);
    }
    return s;
  }
  methodblock mb{};
  methodinformation minfo{};
  bbattribute blocks[3]{};
  bbattribute* table[3];
  int32_t dfs[3] = {0, 1, 2};
  std::vector<codeattribute> records;
  std::vector<codeattribute*> slots;
};

// One block holding one int operation D = S1 op S2.
class OneOperation : public OneBlock {
 public:
  OneOperation(uint16_t op, unit d, unit s1, unit s2, bool mayRaise, bool inTry)
      : OneBlock({intOperation(op, d, s1, s2, mayRaise)}, inTry) {}
};

// Work pools come from the attached machine.
using ArchTransform = torvane_test::AttachedMachineTest;

TEST_F(ArchTransform, IntegerOperationsTakeTheTwoAddressForm) {
  constexpr uint16_t add = 1, sub = 2, mul = 3, div = 12;
  struct Case {
    const char* name;
    uint16_t op;
    unit d, s1, s2;
    bool mayRaise, inTry;
    const char* result;
  };
  const Case cases[] = {
      {"i = j + k, j above k", add, local(3), local(5), local(4), false, false, "IMOVE 3=5; IOP2/1 3=3,4"},
      {"i = j + k, j below k: the copy takes k", add, local(3), local(4), local(5), false, false, "IMOVE 3=5; IOP2/1 3=3,4"},
      {"i = i + k stays", add, local(3), local(3), local(5), false, false, "IOP2/1 3=3,5"},
      {"i = k + i exchanges its sources", add, local(3), local(5), local(3), false, false, "IOP2/1 3=3,5"},
      {"i = k - i takes a new variable", sub, local(3), local(5), local(3), false, false,
       "IMOVE 10=3; IMOVE 3=5; IOP2/2 3=3,10"},
      {"i = j + 5", add, local(3), local(4), literal(5), false, false, "IMOVE 3=4; IOP2/1 3=3,P5"},
      {"i = 5 - j starts from the constant", sub, local(3), literal(5), local(4), false, false,
       "ICONST 3=#5; IOP2/2 3=3,4"},
      {"i = j / k in a try region keeps i until the division is done", div, local(3), local(4), local(5), true, true,
       "IMOVE 10=4; IOP2/12 10=10,5; IMOVE 3=10"},
      {"i = j / k outside a try region", div, local(3), local(4), local(5), true, false, "IMOVE 3=4; IOP2/12 3=3,5"},
      // Multiplications by constants of one or two terms become shifts.
      {"d = x * 8", mul, local(3), local(4), literal(8), false, false, "IMOVE 3=4; IOP2/14 3=3,P3"},
      {"d = x * -8", mul, local(3), local(4), literal(-8), false, false, "IMOVE 3=4; IOP2/14 3=3,P3; IOP1/19 3=3"},
      {"d = x * 1", mul, local(3), local(4), literal(1), false, false, "ISTORE 3=4"},
      {"d = x * -1", mul, local(3), local(4), literal(-1), false, false, "IOP1/19 3=4"},
      {"d = x * 0", mul, local(3), local(4), literal(0), false, false, "IMOVE 3=4; IOP2/3 3=3,P0"},
      {"d = x * 100", mul, local(3), local(4), literal(100), false, false, "IMOVE 3=4; IOP2/3 3=3,P100"},
      {"d = x * 10", mul, local(3), local(4), literal(10), false, false,
       "IMOVE 3=4; IOP2/14 3=3,P3; IMOVE 10=4; IOP2/14 10=10,P1; IOP2/1 3=3,10"},
      {"x = x * 3", mul, local(4), local(4), literal(3), false, false, "IMOVE 10=4; IOP2/14 10=10,P1; IOP2/1 4=4,10"},
  };
  const int processor = gStart.processorType;
  gStart.processorType = PROCESSOR_PENTIUM;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneOperation one(c.op, c.d, c.s1, c.s2, c.mayRaise, c.inTry);
    EXPECT_EQ(one.run(), c.result);
  }
  // A Pentium Pro adds in three-address form, and subtracts a literal so.
  gStart.processorType = PROCESSOR_PENTIUM_PRO;
  const Case pentiumPro[] = {
      {"i = j + k", add, local(3), local(5), local(4), false, false, "IOP2/1 3=5,4"},
      {"i = j - 5", sub, local(3), local(4), literal(5), false, false, "IOP2/2 3=4,P5"},
      {"i = j - k", sub, local(3), local(4), local(5), false, false, "IMOVE 3=4; IOP2/2 3=3,5"},
      {"d = x * 8 stays a multiplication", mul, local(3), local(4), literal(8), false, false,
       "IMOVE 3=4; IOP2/3 3=3,P8"},
  };
  for (const Case& c : pentiumPro) {
    SCOPED_TRACE(c.name);
    OneOperation one(c.op, c.d, c.s1, c.s2, c.mayRaise, c.inTry);
    EXPECT_EQ(one.run(), c.result);
  }
  gStart.processorType = processor;
}

// A copy whose source became the stack top leaves its destination tracked
// there, so the next reader of that local takes the stack top (the copy
// keeps the value) instead of loading it; a copy that changes the type
// does not.
TEST_F(ArchTransform, ACopyFromTheStackTopIsTrackedForItsReader) {
  codeattribute constant = oneOperand(OPC_ICONST, 0, local(8), literal(1));
  constant.q.imm = 1;
  auto block = [&](uint32_t copy, uint16_t copyType, uint32_t reader, unit readerDest) {
    return std::vector<codeattribute>{
        oneOperand(OPC_FOP1, SUBOP_NEG, fpLocal(TP_FLOAT, 5), fpLocal(TP_FLOAT, 4)),
        oneOperand(copy, 0, fpLocal(copyType, 6), fpLocal(TP_FLOAT, 5)), constant,
        oneOperand(reader, SUBOP_NEG, readerDest, fpLocal(copyType, 6))};
  };
  struct Case {
    const char* name;
    std::vector<codeattribute> quadruples;
    const char* result;
  };
  const Case cases[] = {
      {"float local copy", block(OPC_FLOCALCOPY, TP_FLOAT, OPC_FOP1, fpLocal(TP_FLOAT, 7)),
       "FMOVE ST=4; FOP1/19 ST=ST; FMOVE 5=ST r; FLOCALCOPY 6=ST r; ICONST 8=#1; FOP1/19 ST=ST; FMOVE 7=ST"},
      {"float move", block(OPC_FMOVE, TP_FLOAT, OPC_FOP1, fpLocal(TP_FLOAT, 7)),
       "FMOVE ST=4; FOP1/19 ST=ST; FMOVE 5=ST r; FMOVE 6=ST r; ICONST 8=#1; FOP1/19 ST=ST; FMOVE 7=ST"},
      {"widening copy: the reader loads its double", block(OPC_F2D, TP_DOUBLE, OPC_DOP1, fpLocal(TP_DOUBLE, 2)),
       "FMOVE ST=4; FOP1/19 ST=ST; FMOVE 5=ST r; F2D 6=ST; ICONST 8=#1; DMOVE ST=6; DOP1/19 ST=ST; DMOVE 2=ST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneBlock block(c.quadruples, false);
    EXPECT_EQ(block.run(), c.result);
  }
}

// The rewrite traces and the header go to the method's trace file only
// with the dataflow tracing switch on (level above 19 and the DFAO bit).
TEST_F(ArchTransform, TracesOnlyUnderTheDataflowSwitch) {
  struct Case {
    int level;
    bool dfao;
    bool traced;
  };
  const int level = gDebug.level;
  const uint32_t status = gDebug.status;
  const int processor = gStart.processorType;
  gStart.processorType = PROCESSOR_PENTIUM;
  for (const Case& c : {Case{0, true, false}, Case{20, false, false}, Case{19, true, false}, Case{20, true, true}}) {
    SCOPED_TRACE(c.level);
    gDebug.level = c.level;
    gDebug.status = c.dfao ? (status | DEBUG_STATUS_DFAO) : (status & ~DEBUG_STATUS_DFAO);
    OneOperation one(1, local(3), local(5), local(4), false, false);
    char* text = nullptr;
    size_t size = 0;
    FILE* trace = open_memstream(&text, &size);
    one.minfo.channels[CH_DEBUG] = trace;
    EXPECT_EQ(one.run(), "IMOVE 3=5; IOP2/1 3=3,4");
    fclose(trace);
    const std::string out(text, size);
    free(text);
    EXPECT_EQ(out.find("===== TRANSFORM FOR ARCHITECTURE =====\n") != std::string::npos, c.traced) << out;
    EXPECT_EQ(out.find("m   1   0 : 3 = 5 op 4  ==>  3 = 5; 3 = 3 op 4\n") != std::string::npos, c.traced) << out;
  }
  gDebug.level = level;
  gDebug.status = status;
  gStart.processorType = processor;
}

}  // namespace
