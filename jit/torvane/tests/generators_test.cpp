// The instruction forms and generators: x87 and integer forms in and out
// of the scheduling buffer, the precision mode and its switches, and
// sequences run as machine code against Java's results (maximum and
// minimum with zeros and NaN wherever the operands sit, remainders,
// float-to-int and -long conversions over the whole range, narrow loads
// at the end of a page), their listings decoded by objdump.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"
#include "jit/vmapi/jvmrecords.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <type_traits>
#include <vector>

using namespace torvane;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

uint64_t bits(double d) {
  uint64_t b;
  memcpy(&b, &d, 8);
  return b;
}

// Java's results.
double javaMax(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return kNaN;
  if (a == 0 && b == 0) return std::signbit(a) ? b : a;
  return a > b ? a : b;
}
double javaMin(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return kNaN;
  if (a == 0 && b == 0) return std::signbit(a) ? a : b;
  return a < b ? a : b;
}
int32_t javaD2I(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return int32_t(d);
}
int64_t javaD2L(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9223372036854775807.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return int64_t(d);
}
// Whether a jump condition holds for a compare of a with b.
template <typename T>
bool conditionHolds(int cond, T a, T b) {
  using U = std::make_unsigned_t<T>;
  switch (cond) {
    case JMP_EQ: return a == b;
    case JMP_NE: return a != b;
    case JMP_LT: return a < b;
    case JMP_LE: return a <= b;
    case JMP_GT: return a > b;
    case JMP_GE: return a >= b;
    case JMP_AB: return U(a) > U(b);
    default: ADD_FAILURE() << "condition " << cond; return false;
  }
}
// Java's three-way compare of p with q, nan for an unordered pair, and
// whether a branch condition holds of its result.
int javaCompare(double p, double q, int nan) {
  return std::isnan(p) || std::isnan(q) ? nan : p < q ? -1 : p == q ? 0 : 1;
}
bool conditionHolds(int cond, int v) {
  switch (cond) {
    case JMP_EQ: return v == 0;
    case JMP_NE: return v != 0;
    case JMP_LT: return v < 0;
    case JMP_LE: return v <= 0;
    case JMP_GT: return v > 0;
    default: return v >= 0;
  }
}

bool sameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b); }

// An emission state writing pass-2 code into executable memory, with the
// register manager set up for one block and the listing captured.
using Lines = std::vector<std::string>;

class GeneratorTest : public torvane_test::AttachedMachineTest {
 protected:
  void SetUp() override {
    AttachedMachineTest::SetUp();
    savedCmov = gStart.hasCmov;
    savedType = gStart.processorType;
    minfo.nlocals = 2;
    minfo.n_bb = 3;
    minfo.wsid = jit_wmem_create(0, 0);
    minfo.method_attrib = MATTR_NO_LIVEVAR | MATTR_NO_MEANTIME;
    for (bbattribute& b : block) blocks.push_back(&b);
    st.minfo = &minfo;
    st.mb = &mb;
    st.md = &md;
    st.BB_tbl = blocks.data();
    st.lvar_spill_tbl = spill;
    st.curr_bbidx = 1;
    init_reg_manager(&st, minfo.wsid);
    st.pass = 2;
    st.flags = IATTR_NO_SCHEDULING | IATTR_FP_DOUBLE | IATTR_FP_AREA8;
    code = static_cast<uint8_t*>(jvm::execAlloc(kCodeSize));
    st.cp = md.code_top = code;
    trace = open_memstream(&traceText, &traceSize);
    jit_debug_set_channel(CH_CODE, trace);
  }
  void TearDown() override {
    jit_debug_set_channel(CH_CODE, nullptr);
    fclose(trace);
    free(traceText);
    jvm::execFree(code);
    jit_wmem_destroy(minfo.wsid);
    gStart.hasCmov = savedCmov;
    gStart.processorType = savedType;
  }
  // The instructions listed since the last call.
  std::vector<std::string> listed() {
    fflush(trace);
    std::string text(traceText + seen, traceSize - seen);
    seen = traceSize;
    return torvane_test::listedInstructions(text);
  }
  // fld qword [value] onto a new x87 work register; answers its position.
  int push(const double* value) {
    const int p = _alloc_fp_reg(&st, ~0u, 0);
    gen_fld_fr_mm8(&st, p, int32_t(uintptr_t(value)), 0, 0, 0, MEMCLASS_FIXED);
    return p;
  }
  // fstp qword [out] of the top, freed from the model.
  void popTo(double* out) {
    const int p = st.hw_fp_stack_top - 1;
    gen_fst_mm8_fr(&st, int32_t(uintptr_t(out)), 0, 0, 0, p, MEMCLASS_FIXED | Mem_Write_OP, 1);
    _free_fp_reg(&st, p, 0, 0, 1);
  }
  // Code that pushes the four words as the arguments (locals 0 to 3) of a
  // call to the body and keeps what the body left in them in result.
  void buildOnLocals(int32_t* words, int32_t* result, const std::function<void()>& body) {
    st.cp = code;
    md.current_sp_offset = 0;
    for (int v = 0; v < 4; ++v) {
      _gen_move_gr_mm(&st, EAX, int32_t(uintptr_t(&words[v])), 0, 0, 0);
      _gen_push_gr(&st, EAX);
    }
    uint8_t* call = st.cp;
    _gen_call_abs(&st, TARGET_PLACEHOLDER);
    for (int v = 0; v < 4; ++v) {
      _gen_move_gr_mm(&st, EAX, ESP, 0, 0, 4 * (3 - v));
      _gen_move_mm_gr(&st, int32_t(uintptr_t(&result[v])), 0, 0, 0, EAX, SZ_DWORD);
    }
    _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD, ESP, 16, SZ_DWORD);
    _gen_ret(&st);
    const int32_t disp = int32_t(st.cp - (call + 5));
    memcpy(call + 1, &disp, 4);
    md.current_sp_offset = 0;
    init_reg_manager(&st, minfo.wsid);
    reset_fop_recovery_list(&minfo);
    // This frame has no spill area: conversions take 8 bytes below ESP.
    st.flags &= ~(IATTR_FP_AREA4 | IATTR_FP_AREA8);
    gen_datatable_init(&st);
    body();
    // The block's end: a local the body left newer in a register than in
    // its slot is stored (only try ranges write locals through at once).
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
      if (st.curr_int_reg[r].op_otype == OP_LOCAL && !(get_curr_int_reg_flags(&st, r) & RF_HOT)) _spillout_ireg(&st, r, 0);
    _gen_ret(&st);
    gen_fop_recovery_section(&st);
    // The constants the body reads (a select's cmov operand) follow it.
    gen_datatable(&st);
  }
  // Code over the four locals for a compare and branch that emit writes,
  // handing its jump to the jumpTo it is given: the run sets *taken to 1
  // when the jump is taken. Answers the compare's listing.
  Lines buildBranch(int32_t* words, int32_t* result, int32_t* taken,
                    const std::function<void(const std::function<void(int)>&)>& emit) {
    Lines lines;
    buildOnLocals(words, result, [&] {
      listed();
      uint8_t* target = nullptr;
      emit([&](int c) {
        _gen_jmp(&st, c, TARGET_PLACEHOLDER, JMP_NEAR);
        target = st.cp - 4;
      });
      lines = listed();
      _gen_jmp(&st, JMP_UNCOND, TARGET_PLACEHOLDER, JMP_NEAR);
      uint8_t* const end = st.cp - 4;
      ASSERT_NE(target, nullptr);
      const int32_t toTarget = int32_t(st.cp - (target + 4));
      memcpy(target, &toTarget, 4);
      _gen_move_mm_i4(&st, int32_t(uintptr_t(taken)), 0, 0, 0, 1, SZ_DWORD);
      const int32_t toEnd = int32_t(st.cp - (end + 4));
      memcpy(end, &toEnd, 4);
    });
    return lines;
  }
  // Code for the select t = list[0] cond list[1] ? list[2] : list[3] over
  // the four locals; answers the select's listing.
  Lines buildSelect(int32_t* words, int32_t* result, int cond, oprnd t, oprnd* list) {
    codeattribute quad{};
    quad.operand = uint16_t(cond);
    codeattribute* q = &quad;
    Lines lines;
    buildOnLocals(words, result, [&] {
      listed();
      gen_icmove(&st, &t, list, &q);
      lines = listed();
      for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _spillout_ireg(&st, r, 0);
    });
    return lines;
  }
  // The scheduling scope open on the Pentium: the forms describe their
  // records in the scheduler's input.
  void openScheduling() {
    gStart.processorType = PROCESSOR_PENTIUM;
    st.flags = 0;
    ASSERT_EQ(cs_method_init(&st), 0);
    open_cs_scope(&st);
  }
  // Four int locals (0 to 3), the arguments buildOnLocals passes.
  void useFourLocals() {
    mb.args_size = 4;
    minfo.nlocals = 4;
  }
  static oprnd intLocal(int index) { return oprnd{OP_LOCAL, DATA_INT, 0, index, nullptr}; }
  static oprnd intImmediate(int32_t value) { return oprnd{OP_RAWIMMEDIATE, DATA_INT, 0, value, nullptr}; }
  // A frame of 16 bytes for the spill area, and its removal with ret.
  void enter() { _gen_ARITHMETIC_gr_i4(&st, ARITH_SUB, ESP, 16, SZ_DWORD); }
  void leave() {
    _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD, ESP, 16, SZ_DWORD);
    _gen_ret(&st);
  }
  uint32_t run() {
    EXPECT_EQ(st.hw_fp_stack_top, st.hw_fp_stack_bottom) << "the x87 model is not empty";
    EXPECT_LT(st.cp - code, kCodeSize);
    return torvane_test_run_code(code);
  }
  static constexpr int kCodeSize = 4096;
  bool savedCmov = false;
  int savedType = 0;
  jvm::methodblock mb{};
  methodinformation minfo{};
  bbattribute block[3] = {};
  std::vector<bbattribute*> blocks;
  instgenattribute::lvar_spill spill[2] = {};
  instgenattribute_md md;
  instgenattribute st;
  uint8_t* code = nullptr;
  FILE* trace = nullptr;
  char* traceText = nullptr;
  size_t traceSize = 0;
  size_t seen = 0;
};


}  // namespace

// ---------------------------------------------------------------- forms

// With hw_fp_stack_top 3 the forms turn positions into ST indexes, and in
// the scheduling scope fill the record the scheduler gets.
TEST_F(GeneratorTest, FormsNameStIndexesAndDescribeTheirRecords) {
  st.hw_fp_stack_top = 3;
  gen_fadd_fr_fr(&st, 2, 0, NO_POP);
  gen_fadd_fr_fr(&st, 0, 2, WITH_POP);
  gen_move_fr_fr(&st, 0, 2, NO_POP);
  gen_move_fr_fr(&st, 0, 2, WITH_POP);
  // A load into the new top (counted already) names the source as the
  // stack stood before the push.
  gen_move_fr_fr(&st, 2, 0, NO_POP);
  EXPECT_EQ(listed(), (Lines{"fadd ST, ST(2)", "faddp ST(2), ST", "fst ST(2)", "fstp ST(2)", "fld ST(1)"}));
  // An element store with a constant index folds index times scale into
  // the displacement; with an index register it passes the address on.
  gen_fst_elem4_fr(&st, EAX, 3, 4, 8, 2, MEMCLASS_FIXED, WITH_POP, 'C');
  gen_fst_elem8_fr(&st, EAX, 2, 8, 8, 2, MEMCLASS_FIXED, NO_POP, 'C');
  gen_fst_elem8_fr(&st, EAX, EDX, 8, 8, 2, MEMCLASS_FIXED, NO_POP, 'R');
  EXPECT_EQ(listed(),
            (Lines{"fstp real4 ptr [eax+14h]", "fst real8 ptr [eax+18h]", "fst real8 ptr [eax+edx*8+08h]"}));

  gStart.processorType = PROCESSOR_PENTIUM;
  st.flags &= ~IATTR_NO_SCHEDULING;
  ASSERT_EQ(cs_method_init(&st), 0);
  uint8_t* const from = st.cp;
  open_cs_scope(&st);
  struct Case {
    const char* name;
    uint32_t memClass;
    uint32_t rd_dreg;
  };
  const Case cases[] = {
      {"operand-stack slot", 3, FPU_REG | ESP_REG},
      {"local", 67, FPU_REG},
      {"field that may trap", 9 | Mem_Trap_OP, FPU_REG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cs_inst* in = st.cs_ctrl->input_buf;
    EXPECT_EQ(gen_fst_mm8_fr(&st, ESP, 0, 0, 8, 2, c.memClass, NO_POP), 4);
    EXPECT_EQ(in->rd_dreg, c.rd_dreg);
    EXPECT_EQ(in->rd_areg, ESP_REG);
    EXPECT_EQ(in->wt_reg, FPU_REG);
    EXPECT_EQ(in->op_attrib, c.memClass);
    EXPECT_EQ(in->mofst, 8);
  }
  // Neither register on top: three exchanges in one record of six bytes.
  st.hw_fp_stack_top = 4;
  cs_inst* in = st.cs_ctrl->input_buf;
  EXPECT_EQ(gen_fxch_fr(&st, 1, 0), 6);
  EXPECT_EQ(in->len, 6);
  EXPECT_EQ(in->op_attrib, Mem_None_OP);
  // The register manager's exchange is the scheduled form: one more
  // record, no barrier.
  in = st.cs_ctrl->input_buf;
  EXPECT_EQ(gen_fxch_regs(&st, 3, 1), 2);
  EXPECT_EQ(in->len, 2);
  EXPECT_TRUE(is_CS_scope(&st));
  // An absolute control-word address reads no address register, and an
  // x87 instruction keeps its class whatever its length.
  in = st.cs_ctrl->input_buf;
  EXPECT_EQ(gen_fldcw_mm(&st, FPCW_DOUBLE_CHOP, MEMCLASS_FIXED), 6);
  EXPECT_EQ(in->rd_areg, 0u);
  EXPECT_EQ(in->mofst, FPCW_DOUBLE_CHOP);
  st.hw_fp_stack_top = 5;
  const int savedOs = gStart.osType;
  gStart.osType = 2;  // an EBP-based data operand gets a ds prefix: 8 bytes
  in = st.cs_ctrl->input_buf;
  gen_fld_fr_mm8(&st, 4, EBP, EDI, 8, 0x1000, 16);
  gStart.osType = savedOs;
  EXPECT_EQ(in->len, 8);
  EXPECT_EQ(in->rd_areg, 16u | 64u);
  // A barrier: what was buffered reaches the code before it.
  gen_fadd_fr_mm(&st, FPR0, ESP, 0, 0, 8, SZ_QWORD);
  EXPECT_TRUE(is_CS_scope(&st));
  close_cs_scope(&st);
  // Three stores of 4 bytes, the exchanges (6 and 2), fldcw (6), the load
  // (8), then the barrier's fadd.
  ASSERT_EQ(st.cp - from, 12 + 6 + 2 + 6 + 8 + 4);
  EXPECT_EQ(memcmp(st.cp - 4, "\xdc\x44\x24\x08", 4), 0);
  cs_method_term(&st);
}

// ---------------------------------------------------------------- precision mode

TEST_F(GeneratorTest, PrecisionModeFollowsTheMethodsFloatUse) {
  struct Case {
    const char* name;
    uint16_t singleOps;
    uint32_t stats;
    int32_t invokes;
    uint16_t handlers;
    int mode;
  };
  const Case cases[] = {
      {"ten float additions in one block", 10, 0, 0, 0, IATTR_FP_SINGLE},
      {"a float operation in a loop", 1, FPSTAT_FLOAT_IN_LOOP, 0, 0, IATTR_FP_SINGLE},
      {"too few float operations per block", 4, 0, 0, 0, IATTR_FP_DOUBLE},
      {"one call", 10, 0, 1, 0, IATTR_FP_DOUBLE},
      {"one handler", 10, 0, 0, 1, IATTR_FP_DOUBLE},
      {"a double on the operand stack", 10, FPSTAT_DOUBLE_ON_STACK, 0, 0, IATTR_FP_DOUBLE},
      {"a quadruple that may call the run time", 10, FPSTAT_MAY_CALL, 0, 0, IATTR_FP_DOUBLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    minfo.n_bb = 1;
    minfo.n_single_fop = c.singleOps;
    minfo.fp_stat_flags = c.stats;
    minfo.n_invoke = c.invokes;
    mb.exception_table_length = c.handlers;
    EXPECT_EQ(select_fp_precision_mode(&st), c.mode);
  }
  // The spill area: 8 bytes in the sizing pass; afterwards what was used.
  mb.exception_table_length = 0;
  minfo.n_invoke = 0;
  minfo.n_single_fop = 0;
  st.flags = 0;
  st.pass = 1;
  select_fp_precision_mode(&st);
  EXPECT_TRUE(enough_fp_spill_area(&st, SZ_QWORD));
  st.pass = 2;
  select_fp_precision_mode(&st);
  EXPECT_FALSE(enough_fp_spill_area(&st, SZ_DWORD));
  st.flags |= IATTR_FP_SPILL_USED | IATTR_FP_USED4;
  select_fp_precision_mode(&st);
  EXPECT_TRUE(enough_fp_spill_area(&st, SZ_DWORD));
  EXPECT_FALSE(enough_fp_spill_area(&st, SZ_QWORD));
}

TEST_F(GeneratorTest, SingleModeSwitchesAroundCallsAndAtReturns) {
  st.flags = IATTR_NO_SCHEDULING;
  const std::string cw = "fldcw word ptr [" + [] {
    char b[16];
    snprintf(b, sizeof b, "%08xh", unsigned(uintptr_t(get_rt_constant_area())));
    return std::string(b);
  }();
  auto at = [](const std::string& text, int offset) {
    char b[16];
    snprintf(b, sizeof b, "%08xh]", unsigned(std::stoul(text.substr(text.find('[') + 1, 8), nullptr, 16) + offset));
    return text.substr(0, text.find('[') + 1) + b;
  };
  switch_fp_precision_mode(&st, IATTR_FP_DOUBLE);
  EXPECT_EQ(listed(), Lines{}) << "a double method starts as the caller left the FPU";
  st.flags = IATTR_NO_SCHEDULING;
  switch_fp_precision_mode(&st, IATTR_FP_SINGLE);  // the method's start
  const int before = switch_fp_precision_mode(&st, IATTR_FP_DOUBLE);  // a call
  switch_fp_precision_mode(&st, before);  // after it
  switch_fp_precision_mode(&st, 0);       // a return
  EXPECT_TRUE(is_fp_single_mode(&st));
  switch_fp_precision_mode(&st, IATTR_FP_MARK);  // after the body
  switch_fp_precision_mode(&st, 0);              // a return in an out-of-line section
  set_fpu_chop(&st);
  restore_fpu_rounding(&st);
  EXPECT_EQ(listed(), (Lines{at(cw + "]", FPCW_SINGLE_NEAREST), at(cw + "]", FPCW_DOUBLE_NEAREST),
                             at(cw + "]", FPCW_SINGLE_NEAREST), at(cw + "]", FPCW_DOUBLE_NEAREST),
                             at(cw + "]", FPCW_SINGLE_CHOP), at(cw + "]", FPCW_SINGLE_NEAREST)}));
}

// ---------------------------------------------------------------- maximum and minimum, run

// Every pair of interesting values, the first operand at depth 1 to 3
// below the second or on top above it, with and without fcomi: the Java
// result lands in the first operand's place and the values between stay.
TEST_F(GeneratorTest, MaxAndMinGiveJavasResultWhereverTheOperandsSit) {
  const double values[] = {0.0, -0.0, 1.0, -2.5, kNaN, kInf, -kInf, 1e300};
  static double a, b, out[4];
  static const double fillers[2] = {111.0, 222.0};
  int checked = 0;
  for (bool cmov : {true, false}) {
    gStart.hasCmov = cmov;
    for (int isMax = 0; isMax < 2; ++isMax) {
      for (int depth = 0; depth <= 3; ++depth) {  // 0: the first operand on top
        st.cp = code;
        st.hw_fp_stack_top = st.hw_fp_stack_bottom = 0;
        // a, fillers, b upward (depth >= 1); or b, a (depth 0).
        int t, s;
        if (depth == 0) {
          s = push(&b);
          t = push(&a);
        } else {
          t = push(&a);
          for (int f = 0; f < depth - 1; ++f) push(&fillers[f]);
          s = push(&b);
        }
        (isMax ? gen_fmax_fr_fr : gen_fmin_fr_fr)(&st, t, s);
        int results = 0;
        if (depth == 0) {
          popTo(&out[results++]);  // the result
          popTo(&out[results++]);  // b, kept
        } else {
          _free_fp_reg(&st, s, 0, 0, 1);  // the popped second operand
          for (int f = depth - 2; f >= 0; --f) popTo(&out[results++]);
          popTo(&out[results++]);
        }
        _gen_ret(&st);
        for (double x : values)
          for (double y : values) {
            SCOPED_TRACE(std::string(isMax ? "max(" : "min(") + std::to_string(x) + ", " + std::to_string(y) +
                         ") depth " + std::to_string(depth) + (cmov ? " fcomi" : " fcom"));
            a = x;
            b = y;
            out[0] = out[1] = out[2] = out[3] = 7.0;
            run();
            const double want = isMax ? javaMax(x, y) : javaMin(x, y);
            if (depth == 0) {
              EXPECT_TRUE(sameDouble(out[0], want)) << out[0];
              EXPECT_TRUE(sameDouble(out[1], y));
            } else {
              for (int f = 0; f < depth - 1; ++f) EXPECT_EQ(out[f], fillers[depth - 2 - f]);
              EXPECT_TRUE(sameDouble(out[depth - 1], want)) << out[depth - 1];
            }
            ++checked;
          }
      }
    }
  }
  EXPECT_EQ(checked, 2 * 2 * 4 * 64);
}

TEST_F(GeneratorTest, MaxListingDecodesAsWritten) {
  gStart.hasCmov = false;
  static const double v[3] = {1, 2, 3};
  const int t = push(&v[0]);
  push(&v[1]);
  const int s = push(&v[2]);
  listed();
  uint8_t* start = st.cp;
  gen_fmax_fr_fr(&st, t, s);
  const Lines lines = listed();
  EXPECT_EQ(lines, (Lines{"fcom ST(2)", "fnstsw ax", "sahf", "jne short", "fxch ST(1)", "fxch ST(2)", "fxch ST(1)",
                          "call ofs_maxof", "fstp ST(1)", "fxch ST(1)", "jmp short", "jb short", "fstp ST(2)",
                          "jmp short", "fstp ST(0)"}));
  EXPECT_EQ(torvane_test::disassembledMnemonics(start, size_t(st.cp - start)),
            (Lines{"fcom", "fnstsw", "sahf", "jne", "fxch", "fxch", "fxch", "call", "fstp", "fxch", "jmp", "jb",
                   "fstp", "jmp", "fstp"}));
}

// ---------------------------------------------------------------- remainder, run

TEST_F(GeneratorTest, RemaindersRepeatTheReductionUntilItIsComplete) {
  static double a, b, r;
  struct Case {
    double dividend, divisor;
  };
  const Case cases[] = {{5.5, 2}, {-5.5, 2}, {5.5, -2}, {1e300, 3}, {1e308, 1e-300}, {1, 0}, {kInf, 2},
                        {2, kInf}, {kNaN, 1}, {-0.0, 5}, {7, 7}};
  for (int op : {OPB_REM, OPB_IEEEREM}) {
    st.cp = code;
    const int t = push(&a);
    const int s = push(&b);
    gen_op_fr_fr(&st, op, t, s, WITH_POP);
    _free_fp_reg(&st, s, 0, 0, 1);
    popTo(&r);
    _gen_ret(&st);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.dividend) + (op == OPB_REM ? " % " : " IEEErem ") + std::to_string(c.divisor));
      a = c.dividend;
      b = c.divisor;
      run();
      const double want = op == OPB_REM ? std::fmod(c.dividend, c.divisor) : std::remainder(c.dividend, c.divisor);
      EXPECT_TRUE(sameDouble(r, want)) << r << " want " << want;
    }
  }
}

// ---------------------------------------------------------------- conversions, run

// Float-to-int and -long stores over the whole range, through the
// recovery section where the x87 stores the indefinite.
TEST_F(GeneratorTest, ConversionsToIntAndLongGiveJavasResult) {
  static double in;
  static int32_t lo, hi;
  const double values[] = {kNaN, 1e10, -1e10, -2147483648.0, 2147483647.0, 2147483647.5, -2147483648.9, 2.9, -2.9,
                           kInf, -kInf, 1e30, -1e30, -9223372036854775808.0,
                           -9223372036854775808.0 + 2048.0,  // exact, high word 0x80000000
                           -9223372036854775808.0 + 4294967296.0, 9223372036854774784.0, 4294967296.5, 0.0, -0.0};
  for (bool toLong : {false, true}) {
    st.cp = code;
    md.current_sp_offset = 0;
    minfo.invalid_fop_anchor = nullptr;
    enter();
    push(&in);
    if (toLong) {
      gen_fr_to_long(&st, st.hw_fp_stack_top - 1, IREG_EAX, IREG_EDX);
      _gen_move_mm_gr(&st, int32_t(uintptr_t(&hi)), 0, 0, 0, EDX, SZ_DWORD);
    } else {
      gen_fr_to_int(&st, st.hw_fp_stack_top - 1, IREG_EAX);
    }
    _gen_move_mm_gr(&st, int32_t(uintptr_t(&lo)), 0, 0, 0, EAX, SZ_DWORD);
    _gen_fstp_st0(&st);
    _free_fp_reg(&st, st.hw_fp_stack_top - 1, 0, 0, 1);
    leave();
    gen_fop_recovery_section(&st);
    EXPECT_EQ(md.current_sp_offset, -16);
    for (double v : values) {
      SCOPED_TRACE((toLong ? "(long) " : "(int) ") + std::to_string(v));
      in = v;
      run();
      if (toLong)
        EXPECT_EQ(int64_t(uint64_t(uint32_t(hi)) << 32 | uint32_t(lo)), javaD2L(v));
      else
        EXPECT_EQ(lo, javaD2I(v));
    }
  }
}

TEST_F(GeneratorTest, ConversionListingsAndTheirRecoveryDecodeAsWritten) {
  static double in;
  enter();
  md.current_sp_offset = -16;
  listed();
  push(&in);
  gen_fr_to_long(&st, st.hw_fp_stack_top - 1, IREG_ECX, IREG_EBX);
  _gen_fstp_st0(&st);
  _free_fp_reg(&st, st.hw_fp_stack_top - 1, 0, 0, 1);
  uint8_t* section = st.cp;
  gen_fop_recovery_section(&st);
  const Lines lines = listed();
  const Lines want = {"fld real8 ptr", "fld ST(0)", "fldcw word ptr", "fistp qword ptr [esp+08h]",
                      "fldcw word ptr", "cmp dword ptr [esp+0ch], 80000000h", "je", "mov ecx, [esp+08h]",
                      "mov ebx, [esp+0ch]", "fstp ST(0)", "cmp dword ptr [esp+08h], 00h", "jne", "push eax",
                      "push edx", "call ofs_get_correct_f2i", "mov [esp+10h], edx", "mov [esp+14h], eax", "pop edx",
                      "pop eax", "jmp"};
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(lines[i].compare(0, want[i].size(), want[i]), 0) << lines[i] << " / " << want[i];
  EXPECT_EQ(torvane_test::disassembledMnemonics(section, size_t(st.cp - section)),
            (Lines{"cmp", "jne", "push", "push", "call", "mov", "mov", "pop", "pop", "jmp"}));
  // The sizing pass measures no recovery code but reserves its bytes.
  st.pass = 1;
  minfo.oolcode_size_estimate = 0;
  record_fop_recovery(&st, -8, 91);
  EXPECT_GE(minfo.oolcode_size_estimate, int32_t(st.cp - section));
}

// ---------------------------------------------------------------- integer forms

// What each integer form emits, and what it leaves out.
TEST_F(GeneratorTest, IntegerFormsChooseTheirInstructions) {
  struct Case {
    const char* name;
    int processor;
    bool keepFlags;
    Lines listing;
    std::function<int(instgenattribute*)> call;
  };
  const Case cases[] = {
      {"equal registers move nothing", PROCESSOR_PENTIUM, false, {}, [](auto* s) { return gen_move_gr_gr(s, EAX, EAX); }},
      {"zero into a register", PROCESSOR_PENTIUM, false, {"xor ebx, ebx"}, [](auto* s) { return gen_set_gr_i4(s, EBX, 0); }},
      {"zero while the flags live", PROCESSOR_PENTIUM, true, {"mov ebx, 00000000h"},
       [](auto* s) { return gen_set_gr_i4(s, EBX, 0); }},
      {"and with 0", PROCESSOR_PENTIUM, false, {"xor ecx, ecx"},
       [](auto* s) { return gen_arithmetic_gr_i4(s, ARITH_AND, ECX, 0); }},
      {"identities", PROCESSOR_PENTIUM, false, {}, [](auto* s) {
         return gen_arithmetic_gr_i4(s, ARITH_AND, ECX, -1) + gen_arithmetic_gr_i4(s, ARITH_ADD, ECX, 0) +
                gen_arithmetic_gr_i4(s, ARITH_OR, ECX, 0);
       }},
      {"adc and cmp with 0 stay", PROCESSOR_PENTIUM, false, {"adc ecx, 00h", "test ecx, ecx"}, [](auto* s) {
         return gen_arithmetic_gr_i4(s, ARITH_ADC, ECX, 0) + gen_cmp_gr_i4(s, ECX, 0);
       }},
      {"a shift by 0", PROCESSOR_PENTIUM, false, {}, [](auto* s) { return gen_shift_gr_i4(s, SHIFT_SAR, EDX, 0); }},
      {"sign of EAX on the Pentium", PROCESSOR_PENTIUM, false, {"mov edx, eax", "sar edx, 31"},
       [](auto* s) { return gen_cdq(s); }},
      {"sign of EAX on the Pentium Pro", PROCESSOR_PENTIUM_PRO, false, {"cdq"}, [](auto* s) { return gen_cdq(s); }},
      {"a 2-byte store on the Pentium Pro is divided", PROCESSOR_PENTIUM_PRO, false,
       {"mov eax, 00001234h", "mov [ebp+08h], ax"},
       [](auto* s) { return gen_move_mm_i4(s, EBP, 0, 0, 8, 0x1234, SZ_WORD, 9); }},
      {"a short-displacement store is not", PROCESSOR_PENTIUM_PRO, false, {"mov [ebp+08h], 00000005h"},
       [](auto* s) { return gen_move_mm_i4(s, EBP, 0, 0, 8, 5, SZ_DWORD, 9); }},
      {"a long-displacement store is divided", PROCESSOR_PENTIUM, false,
       {"mov eax, 00000005h", "mov [ebp+00000200h], eax"},
       [](auto* s) { return gen_move_mm_i4(s, EBP, 0, 0, 0x200, 5, SZ_DWORD, 9); }},
      {"a far stack compare is divided", PROCESSOR_PENTIUM, false,
       {"mov eax, 00000007h", "cmp dword ptr [esp+00000400h], eax"},
       [](auto* s) { return gen_cmp_mm_i4(s, ESP, 0, 0, 0x400, 7, SZ_DWORD, 2); }},
      {"an EBP compare never", PROCESSOR_PENTIUM, false, {"cmp dword ptr [ebp+00000400h], 07h"},
       [](auto* s) { return gen_cmp_mm_i4(s, EBP, 0, 0, 0x400, 7, SZ_DWORD, 8); }},
      {"an unsigned halfword on the Pentium", PROCESSOR_PENTIUM, false, {"movzx eax, [esi+08h]"},
       [](auto* s) { return gen_move_gr_mm_extend(s, EAX, ESI, 0, 0, 8, SZ_WORD, 0, 8); }},
      {"a signed byte", PROCESSOR_PENTIUM, false, {"movsx eax, [esi+08h]"},
       [](auto* s) { return gen_move_gr_mm_extend(s, EAX, ESI, 0, 0, 8, SZ_BYTE, 1, 8); }},
      // The explicit null check reads the object's first word (register
      // index 0 is EAX).
      {"the null-check probe", PROCESSOR_PENTIUM, false, {"cmp eax, [eax]"},
       [](auto* s) { return gen_nullcheck_probe(s, 0), 1; }},
      {"a conditional zero", PROCESSOR_PENTIUM, false, {"test ecx, ecx", "je short", "xor edx, edx"},
       [](auto* s) { return gen_cond_move_gr_i4(s, ECX, 0, JMP_EQ, EDX, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gStart.processorType = c.processor;
    st.flags = IATTR_NO_SCHEDULING | (c.keepFlags ? IATTR_KEEP_CONDITION_FLAGS : 0);
    uint8_t* start = st.cp;
    listed();
    c.call(&st);
    const Lines got = listed();
    ASSERT_EQ(got.size(), c.listing.size()) << (got.empty() ? "" : got[0]);
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i].compare(0, c.listing[i].size(), c.listing[i]), 0) << got[i];
    std::vector<std::string> mnemonics;
    for (const std::string& line : c.listing) mnemonics.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(torvane_test::disassembledMnemonics(start, size_t(st.cp - start)), mnemonics);
  }
  // The conditional move skips exactly the move.
  EXPECT_EQ(st.cp[-3], 2);
}

// A multiplication by a constant of three set bits: x * 7 = 2x + x + 4x
// before the Pentium Pro (two copies, two shifts by 1 and 2, two adds, a
// neg for -7), imul on the Pentium Pro; each run against Java's product.
TEST_F(GeneratorTest, MultiplicationsBySevenAreShiftsAndAddsBeforeThePentiumPro) {
  struct Case {
    int processor;
    int32_t factor;
    Lines listing;
  };
  const Lines sevenfold = {"mov edx, eax", "mov ecx, eax", "sal eax, 1", "sal edx, 2", "add eax, ecx", "add eax, edx"};
  Lines negated = sevenfold;
  negated.push_back("neg eax");
  const Case cases[] = {
      {PROCESSOR_PENTIUM, 7, sevenfold},
      {PROCESSOR_I486, 7, sevenfold},
      {PROCESSOR_PENTIUM, -7, negated},
      {PROCESSOR_PENTIUM_PRO, 7, {"imul eax, 7"}},
  };
  const int32_t xs[] = {0, 1, -1, 3, -100000, 0x12345678, INT32_MAX, INT32_MIN};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.processor) + " * " + std::to_string(c.factor));
    gStart.processorType = c.processor;
    for (const int32_t x : xs) {
      int32_t in = x, out = 0;
      st.cp = code;
      init_reg_manager(&st, minfo.wsid);
      _gen_move_gr_mm(&st, EAX, int32_t(uintptr_t(&in)), 0, 0, 0);
      listed();
      gen_op_gr_i4(&st, OPB_MUL, 0, c.factor);
      const Lines got = listed();
      _gen_move_mm_gr(&st, int32_t(uintptr_t(&out)), 0, 0, 0, EAX, SZ_DWORD);
      _gen_ret(&st);
      ASSERT_EQ(got.size(), c.listing.size()) << (got.empty() ? "" : got[0]);
      for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].compare(0, c.listing[i].size(), c.listing[i]), 0) << got[i];
      run();
      EXPECT_EQ(out, int32_t(uint32_t(x) * uint32_t(c.factor))) << x;
    }
  }
}

// A multiplication by a power of two names the power on the debug trace;
// another factor writes nothing there.
TEST_F(GeneratorTest, APowerOfTwoFactorIsNamedOnTheDebugTrace) {
  char* text = nullptr;
  size_t size = 0;
  FILE* debug = open_memstream(&text, &size);
  FILE* const global = jit_channel(CH_DEBUG);
  jit_debug_set_channel(CH_DEBUG, debug);
  for (const int32_t factor : {8, 0x40000000, 7, -8}) gen_op_gr_i4(&st, OPB_MUL, 0, factor);
  jit_debug_set_channel(CH_DEBUG, global);
  fclose(debug);
  EXPECT_EQ(std::string(text, size), "8 is 2**3\n1073741824 is 2**30\n");
  free(text);
}

// Runs a generation that must abandon the compile by the long jump to the
// compile's guard; answers what it wrote on the standard error stream.
std::string stderrOfAbandonedCompile(const std::function<void()>& generate) {
  jit_thread_memory& memory = threadMemory();
  jmp_buf* const saved = memory.longJumpTarget;
  jmp_buf guard;
  memory.longJumpTarget = &guard;
  testing::internal::CaptureStderr();
  if (setjmp(guard) == 0) {
    generate();
    ADD_FAILURE() << "the generator came back";
  }
  memory.longJumpTarget = saved;
  return testing::internal::GetCapturedStderr();
}

// An operation code a generator has no case for names the generator and the
// code on the standard error stream and abandons the compile (the method runs
// interpreted); the process goes on.
TEST_F(GeneratorTest, AnOperationWithoutACaseAbandonsTheCompile) {
  const struct {
    std::function<void()> generate;
    const char* message;
  } cases[] = {
      {[&] { gen_op_gr_i4(&st, 99, 0, 5); }, "not support operation 99 in gen_op_gr_i4\n"},
      {[&] { gen_op_gr_gr(&st, 12, 0, 1); }, "not support operation 12 in gen_op_gr_gr\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(stderrOfAbandonedCompile(c.generate), c.message);
}

TEST_F(GeneratorTest, IntegerFormsDescribeTheirRecords) {
  openScheduling();
  struct Case {
    const char* name;
    uint32_t rd_dreg, rd_areg, wt_reg, op_attrib;
    int32_t disp;
    uint32_t pipe;
    std::function<int(instgenattribute*)> call;
  };
  const Case cases[] = {
      {"a local's load", 0, ESP_REG, 1, 66, 16, 1, [](auto* s) { return gen_move_gr_mm(s, EAX, ESP, 0, 0, 16, 4, 66); }},
      {"an operand-stack slot's load", ESP_REG, ESP_REG, 1, 2, 16, 1,
       [](auto* s) { return gen_move_gr_mm(s, EAX, ESP, 0, 0, 16, 4, 2); }},
      {"a field load that may trap", ESP_REG, ESP_REG, 1, 0x10000008, 16, 1,
       [](auto* s) { return gen_move_gr_mm(s, EAX, ESP, 0, 0, 16, 4, 0x10000008); }},
      {"a store to a stack slot", 2 | ESP_REG, ESP_REG, 0, 3, 8, 1,
       [](auto* s) { return gen_move_mm_gr(s, ESP, 0, 0, 8, EDX, 4, 3); }},
      {"an immediate store without displacement pairs", 0, 16, 0, 9, 0, 1,
       [](auto* s) { return gen_move_mm_i4(s, EBP, 0, 0, 0, 5, 4, 9); }},
      {"with one it does not", 0, 16, 0, 9, 4, 0, [](auto* s) { return gen_move_mm_i4(s, EBP, 0, 0, 4, 5, 4, 9); }},
      {"adc reads the flags", 1 | 4 | FLAGS_REG, 0, 1 | FLAGS_REG, Mem_None_OP, 0, 2,
       [](auto* s) { return gen_arithmetic_gr_gr(s, ARITH_ADC, EAX, ECX); }},
      // The probe may trap: it stays in order with the stack pointer and
      // the other trapping accesses, and is never divided.
      {"the null-check probe", 1 | ESP_REG, 1, FLAGS_REG, 0x10000088, 0, 1,
       [](auto* s) { return gen_nullcheck_probe(s, 0), 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cs_inst* in = st.cs_ctrl->input_buf;
    c.call(&st);
    EXPECT_EQ(in->rd_dreg, c.rd_dreg);
    EXPECT_EQ(in->rd_areg, c.rd_areg);
    EXPECT_EQ(in->wt_reg, c.wt_reg);
    EXPECT_EQ(in->op_attrib, c.op_attrib);
    EXPECT_EQ(in->mofst, c.disp);
    EXPECT_EQ(in->alu & 0xFFFF, c.pipe);
  }
  // Equal registers insert no record.
  cs_inst* in = st.cs_ctrl->input_buf;
  EXPECT_EQ(gen_move_gr_gr(&st, ECX, ECX), 0);
  EXPECT_EQ(st.cs_ctrl->input_buf, in);
  close_cs_scope(&st);
  cs_method_term(&st);
  // The sizing pass leaves room to divide a compare with memory, unless no
  // register is free.
  st.pass = 1;
  st.code_size = 0;
  gen_cmp_gr_mm(&st, EAX, ESP, 0, 0, 0x400, 4, 2);
  EXPECT_EQ(st.code_size, 7u + 3u);
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
    set_curr_int_reg_flags(&st, r, get_curr_int_reg_flags(&st, r) | RF_IN_USE);
  st.code_size = 0;
  gen_cmp_gr_mm(&st, EAX, ESP, 0, 0, 0x400, 4, 2);
  EXPECT_EQ(st.code_size, 7u);
}

// The method-table load is the null check of its object (memory class 8
// with the trap mark) unless the quadruple's check marker (bits 12-15 of
// its first flags) is 15: then it is a plain read of class 8.
TEST_F(GeneratorTest, TheMethodTableLoadTrapsOnlyWhereANullCheckRestsOnIt) {
  openScheduling();
  const struct {
    uint16_t marker;
    uint32_t memClass;
  } cases[] = {{0, 0x10000008}, {1, 0x10000008}, {15, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    codeattribute quad{};
    quad.q.flags = uint16_t(c.marker << 12);
    codeattribute* q = &quad;
    oprnd object = intLocal(0), table = intLocal(1);
    // The object already in a register: the first record is the load's.
    _free_int_reg(&st, _get_rd_int_oprnd(&st, object, 0, -1), 0, 0, 1);
    cs_inst* in = st.cs_ctrl->input_buf;
    EXPECT_EQ(gen_methodtableload(&st, &table, &object, &q), QUAD_GENERATED);
    EXPECT_EQ(in->op_attrib, c.memClass);
    EXPECT_EQ(in->mofst, 0);
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _spillout_ireg(&st, r, 0);
  }
  close_cs_scope(&st);
  cs_method_term(&st);
}

// The inlining guards' checks compare the loaded word with the method block
// the guard assumed, or with its class's method table; only the flags are
// left (the compare is the last instruction, its immediate the word).
TEST_F(GeneratorTest, TheGuardChecksCompareWithTheAssumedMethodOrItsTable) {
  static jvm::ClassClass assumedClass{};
  static jvm::methodblock assumed{};
  alignas(4) static uint32_t table[4] = {};
  assumedClass.methodtable = reinterpret_cast<decltype(assumedClass.methodtable)>(table);
  assumed.fb.clazz = &assumedClass;
  struct Case {
    const char* name;
    void (*check)(instgenattribute*, oprnd*, codeattribute**);
    const void* compared;
  };
  for (const Case& c : {Case{"method block", gen_methodblockcheck, &assumed},
                        Case{"method table", gen_mtaddresscheck, table}}) {
    SCOPED_TRACE(c.name);
    init_reg_manager(&st, minfo.wsid);
    codeattribute quad{};
    quad.word[2] = uint32_t(uintptr_t(&assumed));
    codeattribute* q = &quad;
    oprnd loaded = intLocal(1);
    _free_int_reg(&st, _get_rd_int_oprnd(&st, loaded, 0, -1), 0, 0, 1);
    listed();
    c.check(&st, &loaded, &q);
    const Lines got = listed();
    ASSERT_EQ(got.size(), 1u) << ::testing::PrintToString(got);
    EXPECT_EQ(got[0].compare(0, 4, "cmp "), 0) << got[0];
    uint32_t immediate = 0;
    memcpy(&immediate, st.cp - 4, 4);
    EXPECT_EQ(immediate, uint32_t(uintptr_t(c.compared)));
  }
  codeattribute none{};
  codeattribute* q = &none;
  oprnd loaded = intLocal(1);
  EXPECT_EXIT(gen_methodblockcheck(&st, &loaded, &q), testing::KilledBySignal(SIGABRT), "imb != 0");
}

// The register manager's moves, integer and x87, tell the scheduler what
// they touch: a local's slot (0x42 read, 0x43 write), an operand-stack slot (3 write),
// writes in a block marked 0x20000 with 0x1000000, and each saved-register
// push or pop its slot's tag (counted down as the pushes grow).
TEST_F(GeneratorTest, TheManagersMovesGiveTheSchedulerTheirMemoryClasses) {
  gStart.processorType = PROCESSOR_PENTIUM;
  mb.args_size = 2;
  minfo.nlocals = 2;
  st.flags = 0;
  ASSERT_EQ(cs_method_init(&st), 0);
  open_cs_scope(&st);
  md.current_sp_offset = int16_t(stack_slot_c_ofst(&st, 3, 0) - 8);
  const int32_t tag0 = 4 * minfo.nlocals - getFrameSizeWithoutLocals(&st) + 40;
  struct Case {
    const char* name;
    uint32_t blockAttr;
    uint32_t op_attrib;
    int32_t tag;  // the record's displacement when it is a slot's tag, else 0x7fffffff
    std::function<void()> emit;
  } cases[] = {
      {"a local's load", 0, 0x42, 0x7fffffff, [&] { gen_move_ireg_local(&st, IREG_EBX, 1, 0, 0); }},
      {"a local's store", 0, 0x43, 0x7fffffff, [&] { gen_move_local_ireg(&st, 0, IREG_ESI, 0, 0); }},
      {"a marked block's store", 0x20000, 0x1000043, 0x7fffffff, [&] { gen_move_local_ireg(&st, 0, IREG_ESI, 0, 0); }},
      {"an operand-stack store", 0, 3, 0x7fffffff, [&] { gen_move_stack_ireg(&st, 3, IREG_EDI, 0, 0); }},
      {"an immediate's", 0x20000, 0x1000003, 0x7fffffff, [&] { gen_move_stack_ival(&st, 3, 7); }},
      {"the first push", 0, 3, tag0, [&] { gen_push_ireg(&st, IREG_EBX); }},
      {"the second", 0, 3, tag0 - 4, [&] { gen_push_ival(&st, 5); }},
      {"its pop", 0, 2, tag0 - 8, [&] { gen_pop_ireg(&st, IREG_ECX); }},
      {"an x87 load of a local", 0, 0x42, 0x7fffffff, [&] { gen_move_freg_local(&st, 0, 1, 1); }},
      {"its store", 0x20000, 0x1000043, 0x7fffffff, [&] { gen_move_local_freg(&st, 0, 0, 0, 0); }},
      {"an x87 store to a stack slot", 0, 3, 0x7fffffff, [&] { gen_move_stack_freg(&st, 3, 0, 0, 0); }},
  };
  st.hw_fp_stack_bottom = 0;
  st.hw_fp_stack_top = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    block[1].attr = c.blockAttr;
    cs_inst* in = st.cs_ctrl->input_buf;
    c.emit();
    EXPECT_EQ(in->op_attrib, c.op_attrib);
    if (c.tag != 0x7fffffff) {
      EXPECT_EQ(in->mofst, c.tag);
    }
  }
  block[1].attr = 0;
  st.hw_fp_stack_top = 0;
  gen_pop_ireg(&st, IREG_ECX);
  close_cs_scope(&st);
  cs_method_term(&st);
}

// A halfword or byte at the very end of a page, the next page unmapped: the
// zero-extending loads read only the value, on every processor type.
TEST_F(GeneratorTest, NarrowLoadsNeverReadPastTheValue) {
  const long page = sysconf(_SC_PAGESIZE);
  auto* area = static_cast<uint8_t*>(mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(area, MAP_FAILED);
  ASSERT_EQ(mprotect(area + page, size_t(page), PROT_NONE), 0);
  uint8_t* last = area + page - 2;
  last[0] = 0xfe;
  last[1] = 0xff;
  struct Case {
    int processor;
    int size;
    int is_signed;
    const uint8_t* at;
    uint32_t want;
  };
  const Case cases[] = {
      {PROCESSOR_PENTIUM, SZ_WORD, 0, last, 0xfffe},      {PROCESSOR_PENTIUM_PRO, SZ_WORD, 0, last, 0xfffe},
      {PROCESSOR_I486, SZ_BYTE, 0, last + 1, 0xff},       {PROCESSOR_PENTIUM, SZ_WORD, 1, last, 0xfffffffe},
      {PROCESSOR_PENTIUM, SZ_BYTE, 1, last + 1, 0xffffffff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.processor) + " size " + std::to_string(c.size));
    gStart.processorType = c.processor;
    st.cp = code;
    gen_move_gr_mm_extend(&st, EAX, int32_t(uintptr_t(c.at)), 0, 0, 0, c.size, c.is_signed, 8);
    _gen_ret(&st);
    EXPECT_EQ(run(), c.want);
  }
  munmap(area, size_t(2 * page));
}

// ---------------------------------------------------------------- long

namespace {

const int64_t kLongs[] = {0, 1, -1, 5, INT64_MIN, INT64_MAX, int64_t(1) << 32, 0xFFFFFFFFll, -(int64_t(1) << 32),
                          0x7FFFFFFF, 0x80000000ll, -0x80000001ll, 0x123456789abcdefll};

int64_t javaLong(int op, int64_t a, int64_t b) {
  const uint64_t x = uint64_t(a), y = uint64_t(b);
  switch (op) {
    case OPB_ADD: return int64_t(x + y);
    case OPB_SUB: return int64_t(x - y);
    case OPB_AND: return int64_t(x & y);
    case OPB_OR: return int64_t(x | y);
    case OPB_XOR: return int64_t(x ^ y);
    case OPB_MAX: return a > b ? a : b;
    case OPB_MIN: return a < b ? a : b;
    case OPB_NEG: return int64_t(0 - x);
    case OPB_ABS: return a < 0 ? int64_t(0 - x) : a;
  }
  return 0;
}

int32_t lowOf(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
int32_t highOf(int64_t v) { return int32_t(uint32_t(uint64_t(v) >> 32)); }
int64_t pairOf(int32_t low, int32_t high) { return int64_t(uint64_t(uint32_t(high)) << 32 | uint32_t(low)); }

}  // namespace

// Pair op pair and pair op immediate over every pair of edge values, run.
TEST_F(GeneratorTest, LongPairSequencesGiveJavasResults) {
  static int32_t in[4], out[2];
  auto load = [&](int reg, int32_t* word) { _gen_move_gr_mm(&st, reg, int32_t(uintptr_t(word)), 0, 0, 0); };
  auto store = [&](int reg, int32_t* word) { _gen_move_mm_gr(&st, int32_t(uintptr_t(word)), 0, 0, 0, reg, SZ_DWORD); };
  for (int op : {OPB_ADD, OPB_SUB, OPB_AND, OPB_OR, OPB_XOR, OPB_MAX, OPB_MIN}) {
    st.cp = code;
    load(ECX, &in[0]), load(EBX, &in[1]), load(ESI, &in[2]), load(EDI, &in[3]);
    gen_op_gr8_gr8(&st, op, ECX, EBX, ESI, EDI);
    store(ECX, &out[0]), store(EBX, &out[1]);
    _gen_ret(&st);
    for (int64_t a : kLongs)
      for (int64_t b : kLongs) {
        SCOPED_TRACE(std::to_string(op) + ": " + std::to_string(a) + ", " + std::to_string(b));
        in[0] = lowOf(a), in[1] = highOf(a), in[2] = lowOf(b), in[3] = highOf(b);
        run();
        EXPECT_EQ(pairOf(out[0], out[1]), javaLong(op, a, b));
      }
    for (int64_t b : kLongs) {
      st.cp = code;
      load(ECX, &in[0]), load(EBX, &in[1]);
      gen_op_gr8_i8(&st, op, ECX, EBX, lowOf(b), highOf(b));
      store(ECX, &out[0]), store(EBX, &out[1]);
      _gen_ret(&st);
      for (int64_t a : kLongs) {
        SCOPED_TRACE(std::to_string(op) + ": " + std::to_string(a) + ", immediate " + std::to_string(b));
        in[0] = lowOf(a), in[1] = highOf(a);
        run();
        EXPECT_EQ(pairOf(out[0], out[1]), javaLong(op, a, b));
      }
    }
  }
  for (int op : {OPB_NEG, OPB_ABS})
    for (bool lowOnly : {false, true}) {
      st.cp = code;
      load(ECX, &in[0]), load(EBX, &in[1]);
      (lowOnly ? gen_op_gr4 : gen_op_gr8)(&st, op, ECX, EBX);
      store(ECX, &out[0]), store(EBX, &out[1]);
      _gen_ret(&st);
      for (int64_t a : kLongs) {
        SCOPED_TRACE(std::to_string(op) + (lowOnly ? " low word of " : " of ") + std::to_string(a));
        in[0] = lowOf(a), in[1] = highOf(a);
        run();
        EXPECT_EQ(out[0], lowOf(javaLong(op, a, 0)));
        EXPECT_EQ(out[1], lowOnly ? highOf(a) : highOf(javaLong(op, a, 0)));
        int32_t lo = lowOf(a), hi = highOf(a);
        gen_op_imm8(&st, op, &lo, &hi);
        EXPECT_EQ(pairOf(lo, hi), javaLong(op, a, 0)) << "folded";
      }
    }
}

TEST_F(GeneratorTest, LongImmediatesDropOnlyWhatNeedsNoCarry) {
  gen_op_gr8_i8(&st, OPB_ADD, ECX, EBX, -1, 0);
  gen_op_gr8_i8(&st, OPB_AND, ECX, EBX, 0, -1);
  gen_op_gr8_i8(&st, OPB_SUB, ECX, EBX, 0, 0);
  EXPECT_EQ(listed(), (Lines{"add ecx, ffffffffh", "adc ebx, 00h", "xor ecx, ecx", "sub ecx, 00h", "sbb ebx, 00h"}));
}

// A pair changed by a 64-bit memory operand whose base register is the
// pair's low register: the high word's address must survive the low
// word's write. A 4-byte int operand is read into two registers, its sign
// the high word, whatever the base.
TEST_F(GeneratorTest, APairChangedFromMemoryKeepsTheHighWordsAddress) {
  memop_regs m{};
  m.opm_type = OPM_MEMORY;
  m.mem_class = MEMCLASS_FIXED;
  struct Case {
    int op, base, size;
    Lines want;
  } cases[] = {
      {OPB_ADD, ESI, SZ_QWORD, {"add ecx, [esi]", "adc ebx, [esi+04h]"}},
      {OPB_XOR, ECX, SZ_QWORD, {"xor ebx, [ecx+04h]", "xor ecx, [ecx]"}},
      {OPB_SUB, ECX, SZ_QWORD, {"mov eax, [ecx]", "mov edx, [ecx+04h]", "sub ecx, eax", "sbb ebx, edx"}},
      {OPB_AND, ECX, SZ_QWORD, {"and ebx, [ecx+04h]", "and ecx, [ecx]"}},
      {OPB_ADD, ESI, SZ_DWORD, {"mov eax, [esi]", "mov edx, eax", "sar edx, 31", "add ecx, eax", "adc ebx, edx"}},
      {OPB_XOR, ECX, SZ_DWORD, {"mov eax, [ecx]", "mov edx, eax", "sar edx, 31", "xor ecx, eax", "xor ebx, edx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    m.breg = c.base;
    m.size = c.size;
    listed();
    gen_op_gr8_mm8(&st, c.op, ECX, EBX, &m);
    EXPECT_EQ(listed(), c.want);
  }
}

// A long division by the constant 0 is the throw alone; a product of
// two pairs tests both high words before its single mul and calls the
// helper otherwise.
TEST_F(GeneratorTest, LongDivisionByConstantZeroOnlyThrowsAndMultiplyTestsTheHighWords) {
  mb.args_size = 4;
  minfo.nlocals = 4;
  oprnd al{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr}, ah{OP_LOCAL, DATA_LONG_HIGH, 0, 0, nullptr};
  oprnd bl{OP_LOCAL, DATA_LONG_LOW, 0, 3, nullptr}, bh{OP_LOCAL, DATA_LONG_HIGH, 0, 2, nullptr};
  oprnd zero{OP_RAWIMMEDIATE, DATA_INT, 0, 0, nullptr};
  auto contains = [](const Lines& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  for (int op : {OPB_DIV, OPB_REM}) {
    SCOPED_TRACE(op);
    listed();
    gen_long_muldivrem(&st, op, &al, &ah, &al, &ah, &zero, &zero);
    const Lines lines = listed();
    EXPECT_TRUE(contains(lines, "ofs_exc_div0")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(contains(lines, "div ") || contains(lines, "ofs_ll_")) << ::testing::PrintToString(lines);
  }
  listed();
  gen_long_muldivrem(&st, OPB_MUL, &al, &ah, &al, &ah, &bl, &bh);
  const Lines lines = listed();
  const auto window = std::find(lines.begin(), lines.end(), "test ebx, ebx");
  ASSERT_NE(window, lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(Lines(window, window + 12),
            (Lines{"test ebx, ebx", "jne short", "test edx, edx", "jne short", "mul EAX, ecx", "jmp short", "push ebx",
                   "push ecx", "push edx", "push eax", "call ofs_ll_mul", "add esp, 10h"}));
}

// A window over a constant index compares its elements in the order the
// accesses run, so that the thrower gets the first one out of bounds, and
// jumps to the thrower unconditionally at the first below 0; without an
// order the upper end is compared first, then the lower end jumps.
TEST_F(GeneratorTest, ConstantWindowChecksTheElementsInTheOrderTheyRun) {
  test_and_throw_record room[16];
  test_and_throw_records records;
  records.first = records.append = room;
  records.limit = room + 16;
  md.tat_records = &records;
  oprnd length{OP_LOCAL, DATA_INT, 0, 1, nullptr};
  struct Case {
    const char* what;
    int32_t index;
    int8_t lofs, uofs;
    std::vector<int8_t> order;     // empty: none known
    Lines want;                    // the compares and jumps
    std::vector<int32_t> reported;  // the index each jump gives the thrower
  } cases[] = {
      {"no order, low end below 0", 0, -1, 1, {}, {"cmp eax, 01h", "jbe", "jmp"}, {1, -1}},
      {"no order, in range", 1, -1, 1, {}, {"cmp eax, 02h", "jbe"}, {2}},
      {"upper access first", 0, -1, 1, {1, -1}, {"cmp eax, 01h", "jbe", "jmp"}, {1, -1}},
      {"lower access first", 0, -1, 1, {-1, 1}, {"jmp"}, {-1}},
      {"middle first", 1, -2, 3, {0, 3, -2}, {"cmp eax, 01h", "jbe", "cmp eax, 04h", "jbe", "jmp"}, {1, 4, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    codeattribute q{};
    q.word[1] = uint32_t(uint8_t(c.lofs)) | uint32_t(uint8_t(c.uofs)) << 8;
    if (!c.order.empty()) set_check_order(&q, c.order.data(), int(c.order.size()));
    codeattribute* quad = &q;
    oprnd index{OP_RAWIMMEDIATE, DATA_INT, 0, c.index, nullptr};
    records.append = room;
    _get_rd_int_oprnd(&st, length, 0, -1);
    listed();
    gen_sizecheck_range(&st, &index, &length, &quad);
    Lines jumps;
    for (const std::string& l : listed())
      if (l.rfind("cmp", 0) == 0 || l[0] == 'j') jumps.push_back(l.substr(0, l.find(l[0] == 'j' ? ' ' : '\0')));
    EXPECT_EQ(jumps, c.want);
    std::vector<int32_t> reported;
    for (const test_and_throw_record* r = room; r < records.append; ++r) {
      EXPECT_EQ(r->exception_code, uint32_t(EXCEPTION_ARRAY_OUTOFBOUNDS));
      reported.push_back(r->param1);
    }
    EXPECT_EQ(reported, c.reported);
  }
}

// Storing the null constant into an array of references needs no store
// check: nothing is emitted.
TEST_F(GeneratorTest, StoringTheNullConstantEmitsNoStoreCheck) {
  useFourLocals();
  oprnd klass = intLocal(0), null = intImmediate(0);
  listed();
  gen_classtypecheck(&st, &klass, &null, nullptr);
  EXPECT_EQ(listed(), Lines{});
}

// A long divided by a constant beyond 32 bits calls the helper at once
// with the constant pushed (none of the in-line tests could pass); a
// product by a 64-bit constant works in the high word's own register when
// that word dies there, in a fourth register otherwise; both run.
TEST_F(GeneratorTest, WideConstantDivisorsCallTheHelperAndADyingHighWordTakesTheCrossProducts) {
  static int32_t words[4];
  static int32_t result[4];
  useFourLocals();
  auto imm = [](int32_t v) { return oprnd{OP_RAWIMMEDIATE, DATA_INT, 0, v, nullptr}; };
  oprnd al{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr}, ah{OP_LOCAL, DATA_LONG_HIGH, 0, 0, nullptr};
  oprnd tl{OP_LOCAL, DATA_LONG_LOW, 0, 3, nullptr}, th{OP_LOCAL, DATA_LONG_HIGH, 0, 2, nullptr};
  const int64_t dividends[] = {-7, INT64_MIN, INT64_MAX, 0x123456789ll, 0xFFFFFFFFll};
  struct Case {
    int op;
    int64_t d;
    Lines call;
  } const cases[] = {
      {OPB_DIV, 0x100000001ll, {"push 00000001h", "push 00000001h", "push edx", "push eax", "call ofs_ll_div"}},
      {OPB_REM, -0x123456789ll, {"push fffffffeh", "push dcba9877h", "push edx", "push eax", "call ofs_ll_rem"}},
      {OPB_DIV, 0xFFFFFFFFll, {"push 00000000h", "push ffffffffh", "push edx", "push eax", "call ofs_ll_div"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.op) + " by " + std::to_string(c.d));
    oprnd dl = imm(lowOf(c.d)), dh = imm(highOf(c.d));
    Lines lines;
    buildOnLocals(words, result, [&] {
      listed();
      gen_long_muldivrem(&st, c.op, &tl, &th, &al, &ah, &dl, &dh);
      lines = listed();
    });
    const auto call = std::find(lines.begin(), lines.end(), c.call.front());
    ASSERT_NE(call, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(Lines(call, std::min(call + 6, lines.end())),
              [&] { Lines l = c.call; l.push_back("add esp, 10h"); return l; }()) << ::testing::PrintToString(lines);
    for (const std::string& line : lines) {
      EXPECT_EQ(line.rfind("div ", 0), std::string::npos) << line;
      EXPECT_EQ(line.rfind("test ", 0), std::string::npos) << line;
    }
    for (int64_t a : dividends) {
      words[1] = lowOf(a), words[0] = highOf(a);
      run();
      EXPECT_EQ(pairOf(result[3], result[2]), c.op == OPB_DIV ? a / c.d : a % c.d) << a;
    }
  }
  const int64_t k = 0x123456789ll;
  oprnd kl = imm(lowOf(k)), kh = imm(highOf(k));
  for (const bool dies : {true, false}) {
    SCOPED_TRACE(dies ? "the high word dies" : "the high word lives");
    unit highUnit{};
    highUnit.tag = uint16_t(TP_LONG << 4 | MC_LOCAL | (dies ? UNIT_LAST_USE : 0));
    highUnit.data = 0;
    oprnd high = ah;
    high.op_dunit = &highUnit;
    Lines lines;
    buildOnLocals(words, result, [&] {
      listed();
      gen_long_muldivrem(&st, OPB_MUL, &tl, &th, &al, &high, &kl, &kh);
      lines = listed();
    });
    // mov eax, ilo; mul hi1; mov w, eax: w is hi1 itself when it dies.
    std::smatch m;
    std::string hi1, w;
    for (size_t n = 0; n + 1 < lines.size(); ++n)
      if (std::regex_search(lines[n], m, std::regex(R"(^mul EAX, (\w+)$)")) && hi1.empty()) {
        hi1 = m[1];
        if (std::regex_search(lines[n + 1], m, std::regex(R"(^mov (\w+), eax$)"))) w = m[1];
      }
    ASSERT_FALSE(hi1.empty()) << ::testing::PrintToString(lines);
    EXPECT_EQ(w == hi1, dies) << ::testing::PrintToString(lines);
    for (int64_t a : dividends) {
      words[1] = lowOf(a), words[0] = highOf(a);
      run();
      EXPECT_EQ(pairOf(result[3], result[2]), int64_t(uint64_t(a) * uint64_t(k))) << a;
      EXPECT_EQ(pairOf(result[1], result[0]), a) << "the source stays in its locals";
    }
  }
}

// The quadruple generators on long and double locals (arguments 0 to 3 of
// a frame the test pushes: a in locals 1 (low) and 0, b in 3 (low) and 2),
// run; the results are written through to the locals.
TEST_F(GeneratorTest, LongAndFloatQuadrupleGeneratorsOnLocals) {
  static int32_t words[4];
  static int32_t result[4];
  mb.args_size = 4;
  minfo.nlocals = 4;
  auto local = [](char half, int index) { return oprnd{OP_LOCAL, half, 0, index, nullptr}; };
  auto imm = [](int32_t v) { return oprnd{OP_RAWIMMEDIATE, DATA_INT, 0, v, nullptr}; };
  auto build = [&](const std::function<void()>& body) { buildOnLocals(words, result, body); };
  auto longAt = [](const int32_t* w, int low, int high) { return pairOf(w[low], w[high]); };
  oprnd al = local(DATA_LONG_LOW, 1), ah = local(DATA_LONG_HIGH, 0);
  oprnd bl = local(DATA_LONG_LOW, 3), bh = local(DATA_LONG_HIGH, 2);
  for (int op : {OPB_ADD, OPB_SUB, OPB_XOR, OPB_MAX, OPB_MIN}) {
    build([&] { gen_long_binary(&st, op, &al, &ah, &al, &ah, &bl, &bh, nullptr); });
    for (int64_t a : {int64_t(-5), INT64_MIN, int64_t(0xFFFFFFFF)})
      for (int64_t b : {int64_t(7), int64_t(-1), INT64_MAX}) {
        SCOPED_TRACE(std::to_string(op) + ": " + std::to_string(a) + ", " + std::to_string(b));
        words[1] = lowOf(a), words[0] = highOf(a), words[3] = lowOf(b), words[2] = highOf(b);
        run();
        EXPECT_EQ(longAt(result, 1, 0), javaLong(op, a, b));
        EXPECT_EQ(longAt(result, 3, 2), b) << "the second source is kept";
      }
  }
  // On the Pentium Pro a dead uncached target takes a constant in its
  // frame words: add/adc, sub/sbb or the logic operation on each.
  gStart.processorType = PROCESSOR_PENTIUM_PRO;
  for (int op : {OPB_ADD, OPB_SUB, OPB_AND, OPB_OR, OPB_XOR}) {
    oprnd kl = imm(int32_t(0xFFFFFFF0u)), kh = imm(0x12345678);
    build([&] {
      listed();
      gen_long_binary(&st, op, &al, &ah, &al, &ah, &kl, &kh, nullptr);
      const Lines lines = listed();
      ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
      EXPECT_NE(lines[1].find("dword ptr [esp+"), std::string::npos) << lines[1];
    });
    for (int64_t a : {int64_t(-5), INT64_MIN, int64_t(0xFFFFFFFF)}) {
      SCOPED_TRACE(std::to_string(op) + " in the frame: " + std::to_string(a));
      words[1] = lowOf(a), words[0] = highOf(a);
      run();
      EXPECT_EQ(longAt(result, 1, 0), javaLong(op, a, pairOf(int32_t(0xFFFFFFF0u), 0x12345678)));
    }
  }
  gStart.processorType = savedType;
  // a = a - (an int widened: vacant high half) and a = |a|, a = -5L.
  oprnd vacant = vacant_oprnd();
  oprnd intB = local(DATA_INT, 3);
  build([&] { gen_long_binary(&st, OPB_SUB, &al, &ah, &al, &ah, &intB, &vacant, nullptr); });
  words[1] = 10, words[0] = 0, words[3] = -3;
  run();
  EXPECT_EQ(longAt(result, 1, 0), 13);
  build([&] { gen_long_unary(&st, OPB_ABS, &al, &ah, &al, &ah, nullptr); });
  words[1] = lowOf(-77), words[0] = highOf(-77);
  run();
  EXPECT_EQ(longAt(result, 1, 0), 77);
  oprnd five = imm(-5);
  build([&] { gen_long_move(&st, &bl, &bh, &five, &vacant, nullptr); });
  run();
  EXPECT_EQ(longAt(result, 3, 2), -5);
  // A move whose target's low half is the source's high half: the source
  // in locals 2 (low) and 1, the target in 1 (low) and 0.
  oprnd sl = local(DATA_LONG_LOW, 2), sh = local(DATA_LONG_HIGH, 1);
  oprnd tl = local(DATA_LONG_LOW, 1), th = local(DATA_LONG_HIGH, 0);
  build([&] { gen_long_move(&st, &tl, &th, &sl, &sh, nullptr); });
  words[2] = 0x11111111, words[1] = 0x22222222, words[0] = 0;
  run();
  EXPECT_EQ(longAt(result, 1, 0), pairOf(0x11111111, 0x22222222));
  // Multiply, divide and remainder: in line when both high words are 0
  // (the low words then taken unsigned), else through the helpers; with
  // only the low target word wanted, and of one value by itself.
  auto javaMulDiv = [](int op, int64_t a, int64_t b) {
    const uint64_t x = uint64_t(a), y = uint64_t(b);
    return op == OPB_MUL                 ? int64_t(x * y)
           : (a == INT64_MIN && b == -1) ? (op == OPB_DIV ? INT64_MIN : 0)
           : op == OPB_DIV               ? a / b
                                         : a % b;
  };
  // The second operand as a pair (locals 3 and 2) or as an int widened
  // (local 3, a signed 32-bit divisor or multiplier: the inline idiv takes
  // only dividends whose quotient surely fits; the minimum int's
  // magnitude is 2^31).
  const int64_t dividends[] = {-7,         INT64_MIN, INT64_MAX, 0x123456789ll, 1000000007, 0xFFFFFFFFll,
                               0x17FFFFFFFll, -0x180000000ll};
  const int32_t narrow[] = {3, -3, INT32_MIN, -1, 1, INT32_MAX, 0x40000001};
  struct Second {
    const char* name;
    oprnd* low;
    oprnd* high;
    std::vector<int64_t> values;
  };
  const Second seconds[] = {{"pair", &bl, &bh, {2, -1, 0x100000001ll, 0xFFFFFFFFll, 0x80000001ll}},
                            {"int", &intB, &vacant, std::vector<int64_t>(std::begin(narrow), std::end(narrow))}};
  oprnd tLowOnly = local(DATA_INT, 1);
  for (int op : {OPB_MUL, OPB_DIV, OPB_REM}) {
    for (const Second& second : seconds)
      for (const bool lowOnly : {false, true}) {
        build([&] {
          gen_long_muldivrem(&st, op, lowOnly ? &tLowOnly : &al, lowOnly ? &vacant : &ah, &al, &ah, second.low,
                             second.high);
        });
        for (int64_t a : dividends)
          for (int64_t b : second.values) {
            SCOPED_TRACE(std::to_string(op) + " by " + second.name + (lowOnly ? " (low word): " : ": ") +
                         std::to_string(a) + ", " + std::to_string(b));
            words[1] = lowOf(a), words[0] = highOf(a), words[3] = lowOf(b), words[2] = highOf(b);
            run();
            if (lowOnly)
              EXPECT_EQ(result[1], lowOf(javaMulDiv(op, a, b)));
            else
              EXPECT_EQ(longAt(result, 1, 0), javaMulDiv(op, a, b));
            EXPECT_EQ(result[3], lowOf(b)) << "the second source is kept";
          }
      }
    build([&] { gen_long_muldivrem(&st, op, &al, &ah, &al, &ah, &al, &ah); });
    for (int64_t a : dividends) {
      SCOPED_TRACE(std::to_string(op) + " by itself: " + std::to_string(a));
      words[1] = lowOf(a), words[0] = highOf(a);
      run();
      EXPECT_EQ(longAt(result, 1, 0), javaMulDiv(op, a, a));
    }
    for (int64_t d : {int64_t(-1), int64_t(10), int64_t(INT32_MIN), 0x100000001ll, 0xFFFFFFFFll, -0x123456789ll}) {
      oprnd dl = imm(lowOf(d)), dh = imm(highOf(d));
      build([&] { gen_long_muldivrem(&st, op, &al, &ah, &al, &ah, &dl, &dh); });
      for (int64_t a : dividends) {
        SCOPED_TRACE(std::to_string(op) + " " + std::to_string(a) + " by constant " + std::to_string(d));
        words[1] = lowOf(a), words[0] = highOf(a);
        run();
        EXPECT_EQ(longAt(result, 1, 0), javaMulDiv(op, a, d));
      }
    }
    // An int widened by an int widened: the whole product by imul.
    oprnd intA = local(DATA_INT, 1);
    build([&] { gen_long_muldivrem(&st, op, &al, &ah, &intA, &vacant, &intB, &vacant); });
    for (int32_t a : narrow)
      for (int32_t d : narrow) {
        SCOPED_TRACE(std::to_string(op) + " int " + std::to_string(a) + " by int " + std::to_string(d));
        words[1] = a, words[3] = d;
        run();
        EXPECT_EQ(longAt(result, 1, 0), javaMulDiv(op, a, d));
      }
  }
  // Shifts by a constant and by a count in local 3, masked to 0..63.
  const int counts[] = {0, 1, 31, 32, 33, 63, 64, 65, -1};
  auto shifted = [](int op, int64_t a, int n) {
    n &= 63;
    return op == OPB_SHL ? int64_t(uint64_t(a) << n) : op == OPB_SHR ? a >> n : int64_t(uint64_t(a) >> n);
  };
  oprnd count = local(DATA_INT, 3);
  for (int op : {OPB_SHL, OPB_SHR, OPB_USHR}) {
    build([&] { gen_long_shift(&st, op, &al, &ah, &al, &ah, &count, nullptr); });
    for (int n : counts)
      for (int64_t a : {int64_t(-0x123456789ll), int64_t(0x0fedcba987654321ll)}) {
        SCOPED_TRACE(std::to_string(op) + " by " + std::to_string(n) + " of " + std::to_string(a));
        words[1] = lowOf(a), words[0] = highOf(a), words[3] = n;
        run();
        EXPECT_EQ(longAt(result, 1, 0), shifted(op, a, n));
        EXPECT_EQ(result[3], n) << "the count is kept";
      }
    for (int n : counts) {
      oprnd constant = imm(n);
      build([&] { gen_long_shift(&st, op, &al, &ah, &al, &ah, &constant, nullptr); });
      const int64_t a = -0x123456789ll;
      words[1] = lowOf(a), words[0] = highOf(a);
      run();
      EXPECT_EQ(longAt(result, 1, 0), shifted(op, a, n)) << op << " by constant " << n;
    }
  }
  // Doubles in the same locals (a in 0 and 1, b in 2 and 3; the low word
  // in the higher local), through the floating-point quadruples.
  auto putDouble = [&](int high, int low, double d) {
    const int64_t b = int64_t(bits(d));
    words[low] = lowOf(b), words[high] = highOf(b);
  };
  auto doubleAt = [&](int high, int low) {
    const uint64_t b = uint64_t(pairOf(result[low], result[high]));
    double d;
    memcpy(&d, &b, 8);
    return d;
  };
  oprnd da = local(DATA_DOUBLE, 0), db = local(DATA_DOUBLE, 2);
  struct FpCase {
    int op;
    double a, b, want;
  };
  const FpCase fpCases[] = {{OPB_MUL, 1.5, -4.0, -6.0},       {OPB_DIV, 1.0, 3.0, 1.0 / 3.0},
                            {OPB_SUB, 0.1, 0.3, 0.1 - 0.3},   {OPB_MAX, -0.0, 0.0, 0.0},
                            {OPB_MIN, 0.0, -0.0, -0.0},       {OPB_REM, -7.5, 2.0, -1.5},
                            {OPB_ADD, 1e308, 1e308, kInf}};
  for (const FpCase& c : fpCases) {
    build([&] { gen_fop2(&st, c.op, &da, &da, &db, nullptr); });
    putDouble(0, 1, c.a), putDouble(2, 3, c.b);
    run();
    EXPECT_TRUE(sameDouble(doubleAt(0, 1), c.want)) << c.op << ": " << doubleAt(0, 1);
  }
  build([&] { gen_fop1(&st, OPB_NEG, &db, &da, nullptr); });
  putDouble(0, 1, 2.5);
  run();
  EXPECT_EQ(doubleAt(2, 3), -2.5);
  build([&] { gen_fmove(&st, &db, &da, nullptr); });
  putDouble(0, 1, 6.25);
  run();
  EXPECT_EQ(doubleAt(2, 3), 6.25);
  // (long) and (int) of a double local: the long into locals 3 (low) and 2.
  oprnd ll = local(DATA_LONG_LOW, 3), lh = local(DATA_LONG_HIGH, 2), li = local(DATA_INT, 3);
  for (double v : {kNaN, -9223372036854775808.0 + 2048.0, 1e30, -2.9}) {
    build([&] { gen_fp_to_long(&st, &ll, &lh, &da, nullptr); });
    putDouble(0, 1, v);
    run();
    EXPECT_EQ(longAt(result, 3, 2), javaD2L(v)) << v;
    build([&] { gen_fp_to_int(&st, &li, &da, nullptr); });
    run();
    EXPECT_EQ(result[3], javaD2I(v)) << v;
  }
  // (double) and (float) of int and long locals and of int constants.
  oprnd fa = local(DATA_FLOAT, 1);
  for (int64_t v : {int64_t(0), int64_t(-7), int64_t(INT32_MIN), INT64_MAX, INT64_MIN + 1, int64_t(0x20000000000001ll)}) {
    // A long local is read where it lies by one fild qword, never pushed.
    auto readInPlace = [](const Lines& lines) {
      int filds = 0, pushes = 0;
      for (const std::string& line : lines) {
        filds += line.rfind("fild qword", 0) == 0;
        pushes += line.rfind("push", 0) == 0;
      }
      return filds == 1 && pushes == 0;
    };
    Lines lines;
    build([&] {
      listed();
      gen_long_to_fp(&st, &db, &al, &ah, nullptr);
      lines = listed();
    });
    EXPECT_TRUE(readInPlace(lines)) << ::testing::PrintToString(lines);
    words[1] = lowOf(v), words[0] = highOf(v);
    run();
    EXPECT_EQ(doubleAt(2, 3), double(v)) << v;
    build([&] {
      listed();
      gen_long_to_fp(&st, &fa, &bl, &bh, nullptr);
      lines = listed();
    });
    EXPECT_TRUE(readInPlace(lines)) << ::testing::PrintToString(lines);
    words[3] = lowOf(v), words[2] = highOf(v);
    run();
    float f;
    memcpy(&f, &result[1], 4);
    EXPECT_EQ(f, float(v)) << v;
  }
  // A long the registers hold and the locals do not yet is written back to
  // its slots before fild reads them.
  for (int64_t v : {int64_t(-7), INT64_MAX - 1, int64_t(0x20000000000001ll)}) {
    build([&] {
      for (const auto& [half, word] : {std::pair{al, lowOf(v)}, std::pair{ah, highOf(v)}}) {
        const int r = _alloc_int_reg(&st, ALL_INT_REGS, 0);
        gen_set_gr_i4(&st, ireg_to_encoder(r), word);
        _assoc_int_oprnd(&st, half, r, 0, 0);
        _free_int_reg(&st, r, 0, 0, 1);
      }
      gen_long_to_fp(&st, &db, &al, &ah, nullptr);
    });
    words[0] = words[1] = 0;
    run();
    EXPECT_EQ(doubleAt(2, 3), double(v)) << v;
  }
  oprnd intA = local(DATA_INT, 1);
  build([&] { gen_int_to_fp(&st, &db, &intA, nullptr); });
  words[1] = -123456789;
  run();
  EXPECT_EQ(doubleAt(2, 3), -123456789.0);
  // Constants: 0 and 1 are the x87's own, others are read by fild from
  // the data table (never pushed first).
  auto firstLoad = [](const Lines& lines) {
    for (const std::string& line : lines)
      if (line.rfind("fld", 0) == 0 || line.rfind("fild", 0) == 0 || line.rfind("push", 0) == 0)
        return line.substr(0, line.find(" ptr"));
    return std::string();
  };
  for (int32_t c : {0, 1, 2, -3, 1 << 30}) {
    SCOPED_TRACE(c);
    oprnd constant = imm(c);
    Lines lines;
    build([&] {
      listed();
      gen_int_to_fp(&st, &db, &constant, nullptr);
      lines = listed();
    });
    run();
    EXPECT_EQ(doubleAt(2, 3), double(c));
    EXPECT_EQ(firstLoad(lines), c == 0 ? "fldz" : c == 1 ? "fld1" : "fild dword") << ::testing::PrintToString(lines);
  }
  for (int64_t c : {int64_t(0), int64_t(1), int64_t(5), int64_t(-1), INT64_MIN + 1, int64_t(1) << 40}) {
    SCOPED_TRACE(c);
    oprnd low = imm(lowOf(c)), high = imm(highOf(c));
    Lines lines;
    build([&] {
      listed();
      gen_long_to_fp(&st, &db, &low, &high, nullptr);
      lines = listed();
    });
    run();
    EXPECT_EQ(doubleAt(2, 3), double(c));
    EXPECT_EQ(firstLoad(lines), c == 0 ? "fldz" : c == 1 ? "fld1" : "fild qword") << ::testing::PrintToString(lines);
  }
  // Compares of doubles into int local 3, NaN as greater and as less, with
  // and without fcomi, both sources locals or one of them on the operand
  // stack; with conditional moves the result is picked without a branch,
  // without them two jumps at most are taken. The value an unordered pair
  // gives decides which source goes on top (the first for NaN as less):
  // an exchange only when the operand stack has the other there.
  oprnd onTop{OP_STACK, DATA_DOUBLE, 0, 0, nullptr};
  enum Sources { kLocals, kSecondOnStack, kFirstOnStack };
  for (bool cmov : {true, false}) {
    gStart.hasCmov = cmov;
    for (int nanResult : {1, -1})
      for (Sources sources : {kLocals, kSecondOnStack, kFirstOnStack}) {
        SCOPED_TRACE(::testing::Message() << "sources " << sources << " nan " << nanResult << " cmov " << cmov);
        Lines lines;
        build([&] {
          if (sources != kLocals) gen_fmove(&st, &onTop, sources == kFirstOnStack ? &da : &db, nullptr);
          listed();
          gen_fcmp2(&st, nanResult, &li, sources == kFirstOnStack ? &onTop : &da,
                    sources == kSecondOnStack ? &onTop : &db, nullptr);
          lines = listed();
        });
        int jumps = 0, moves = 0, exchanges = 0;
        for (const std::string& line : lines) {
          jumps += line[0] == 'j';
          moves += line.compare(0, 4, "cmov") == 0;
          exchanges += line.compare(0, 4, "fxch") == 0;
        }
        EXPECT_EQ(jumps, cmov ? 0 : 4) << ::testing::PrintToString(lines);
        EXPECT_EQ(moves, cmov ? 2 : 0) << ::testing::PrintToString(lines);
        // The source pushed above the entry is on top already when it is the one wanted there.
        const bool pushedWanted = (sources == kSecondOnStack) == (nanResult < 0);
        EXPECT_EQ(exchanges, sources != kLocals && !pushedWanted ? 1 : 0) << ::testing::PrintToString(lines);
        for (double x : {1.0, -0.0, kNaN})
          for (double y : {2.0, 0.0, kNaN, -kInf}) {
            putDouble(0, 1, x), putDouble(2, 3, y);
            run();
            EXPECT_EQ(result[3], javaCompare(x, y, nanResult)) << x << " cmp " << y;
          }
      }
  }
  // (int) of a long: the low half only.
  oprnd i = local(DATA_INT, 3);
  build([&] { gen_l2i(&st, &i, &al, &ah); });
  words[1] = 42, words[0] = 9, words[3] = 0;
  run();
  EXPECT_EQ(result[3], 42);
}

// Only the low word of a long wanted (an int target): the 32-bit move or
// operation, with no instruction on a high word, for (int) of a long and
// for the low word of a + b, a - b and a ^ b; the result is the low word.
TEST_F(GeneratorTest, OnlyTheLowWordWantedIsThe32BitMoveOrOperation) {
  static int32_t words[4];
  static int32_t result[4];
  mb.args_size = 4;
  minfo.nlocals = 4;
  const oprnd al{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr}, bl{OP_LOCAL, DATA_LONG_LOW, 0, 3, nullptr};
  const oprnd t{OP_LOCAL, DATA_INT, 0, 2, nullptr};
  struct Case {
    int op;  // 0: the move of a's low word
    int32_t want;
  } const cases[] = {{0, 42}, {OPB_ADD, 42 + -50}, {OPB_SUB, 42 - -50}, {OPB_XOR, 42 ^ -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    oprnd tl = t, th = vacant_oprnd(), sl = al, sh = vacant_oprnd(), s2 = bl, s2h = vacant_oprnd();
    Lines lines;
    buildOnLocals(words, result, [&] {
      listed();
      if (c.op == 0)
        gen_long_move(&st, &tl, &th, &sl, &sh, nullptr);
      else
        gen_long_binary(&st, c.op, &tl, &th, &sl, &sh, &s2, &s2h, nullptr);
      lines = listed();
    });
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("sar"), std::string::npos) << ::testing::PrintToString(lines);
      EXPECT_EQ(line.find("adc"), std::string::npos) << ::testing::PrintToString(lines);
      EXPECT_EQ(line.find("sbb"), std::string::npos) << ::testing::PrintToString(lines);
    }
    EXPECT_LE(lines.size(), 4u) << ::testing::PrintToString(lines);
    words[1] = 42, words[0] = 7, words[3] = -50, words[2] = -1;
    run();
    EXPECT_EQ(result[2], c.want);
  }
}

// The same float constant moved to three locals by three kinds of plain
// copy (a store, a constant and a store again) through the rows: the
// constant is loaded once, stored without a pop to the first two and with
// one to the last, and the two later quadruples count as consumed; run as
// machine code, each local holds it.
TEST_F(GeneratorTest, CopiesOfOneConstantOfAnyCopyKindShareItsLoad) {
  static int32_t words[4];
  static int32_t result[4];
  useFourLocals();
  const uint8_t kinds[3] = {OPC_FSTORE, OPC_FCONST, OPC_FSTORE};
  codeattribute copies[3]{};
  codeattribute* quads[3];
  for (int k = 0; k < 3; ++k) {
    copies[k].op = kinds[k];
    copies[k].q.flags = OPERANDS_ONE;
    copies[k].q.destination.tag = uint16_t(TP_FLOAT << 4 | MC_LOCAL);
    copies[k].q.destination.data = uint16_t(k);
    copies[k].q.first.tag = uint16_t(TP_FLOAT << 4 | MC_POS_LITERAL);
    copies[k].q.first.data = 2;
    quads[k] = &copies[k];
  }
  block[1].code = quads;
  block[1].n_code = 3;
  int built = -1, consumed = -1;
  Lines lines;
  buildOnLocals(words, result, [&] {
    st.codeattr_idx = 0;
    listed();
    quad_context q{&st, &quads[0], nullptr, 1, 0, 0};
    built = find_quad_row(quad_opcode(quads[0]))(q);
    consumed = q.consumed;
    lines = listed();
  });
  ASSERT_EQ(built, QUAD_GENERATED);
  EXPECT_EQ(consumed, 2);
  const auto count = [&](const char* start) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(count("fld"), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(count("fst real4"), 2) << ::testing::PrintToString(lines);
  EXPECT_EQ(count("fstp real4"), 1) << ::testing::PrintToString(lines);
  for (int32_t& w : words) w = -1;
  run();
  for (int k = 0; k < 3; ++k) {
    float f;
    memcpy(&f, &result[k], 4);
    EXPECT_EQ(f, 2.0f) << k;
  }
  EXPECT_EQ(result[3], -1);
}

// The larger or smaller of two doubles left on the operand stack is one of
// them and is not rounded through memory; stored back it is Java's answer,
// signed zeros and NaN among them.
TEST_F(GeneratorTest, AMaximumOrMinimumOnTheOperandStackIsNotRoundedAgain) {
  static int32_t words[4];
  static int32_t result[4];
  mb.args_size = 4;
  minfo.nlocals = 4;
  oprnd da{OP_LOCAL, DATA_DOUBLE, 0, 0, nullptr}, db{OP_LOCAL, DATA_DOUBLE, 0, 2, nullptr};
  oprnd onTop{OP_STACK, DATA_DOUBLE, 0, 0, nullptr};
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int op;
    double a, b, want;
  } cases[] = {{OPB_MAX, -0.0, 0.0, 0.0}, {OPB_MIN, 0.0, -0.0, -0.0}, {OPB_MAX, 1e308, -1e308, 1e308},
               {OPB_MIN, 4.9e-324, 1.0, 4.9e-324}, {OPB_MAX, kNaN, 2.0, kNaN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.op) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    Lines lines;
    buildOnLocals(words, result, [&] {
      listed();
      gen_fop2(&st, c.op, &onTop, &da, &db, nullptr);
      lines = listed();
      gen_fmove(&st, &da, &onTop, nullptr);
    });
    for (const std::string& line : lines) EXPECT_NE(line.rfind("fstp real", 0), 0u) << ::testing::PrintToString(lines);
    const uint64_t a = bits(c.a), b = bits(c.b);
    words[1] = int32_t(a), words[0] = int32_t(a >> 32), words[3] = int32_t(b), words[2] = int32_t(b >> 32);
    run();
    const uint64_t got = uint64_t(uint32_t(result[1])) | uint64_t(uint32_t(result[0])) << 32;
    double d;
    memcpy(&d, &got, 8);
    EXPECT_TRUE(std::isnan(c.want) ? std::isnan(d) : got == bits(c.want)) << d;
  }
}

// A float or double source that is a local or a constant is read by the
// x87 operation itself: as the second operand, and as the first through the
// reversed forms when the second is on the operand stack; the shared
// constants are read from their own table (a double constant from the
// doubles) and literal constants from the data table behind the code. The
// results are those of loading the value first.
TEST_F(GeneratorTest, FloatOperationsReadLocalsAndConstantsWhereTheyLie) {
  static int32_t words[4];
  static int32_t result[4];
  // 0.1 as the constant pool keeps it: the high word first.
  static uint32_t pool[2];
  const uint64_t tenth = bits(0.1);
  pool[0] = uint32_t(tenth >> 32), pool[1] = uint32_t(tenth);
  mb.args_size = 4;
  minfo.nlocals = 4;
  const oprnd da{OP_LOCAL, DATA_DOUBLE, 0, 0, nullptr}, db{OP_LOCAL, DATA_DOUBLE, 0, 2, nullptr};
  const oprnd fa{OP_LOCAL, DATA_FLOAT, 0, 1, nullptr}, fb{OP_LOCAL, DATA_FLOAT, 0, 3, nullptr};
  const oprnd onTop{OP_STACK, DATA_DOUBLE, 0, 0, nullptr};
  const oprnd zero{OP_RAWIMMEDIATE, DATA_DOUBLE, 0, 0, nullptr}, one{OP_RAWIMMEDIATE, DATA_DOUBLE, 0, 1, nullptr};
  const oprnd two{OP_RAWIMMEDIATE, DATA_FLOAT, 0, 2, nullptr};
  const oprnd literal{OP_MEMIMMEDIATE_Y, DATA_DOUBLE, 0, int32_t(uintptr_t(pool)), nullptr};
  char doubleOne[32], floatTwo[32];
  snprintf(doubleOne, sizeof doubleOne, "fmul real8 ptr [%08xh]", unsigned(uintptr_t(get_fp_constants()) + 12 + 8));
  snprintf(floatTwo, sizeof floatTwo, "fdiv real4 ptr [%08xh]", unsigned(uintptr_t(get_fp_constants()) + 8));
  auto fromBits = [](uint64_t b) {
    double d;
    memcpy(&d, &b, 8);
    return d;
  };
  // Exact results half a subnormal step and a little more above an even
  // step: rounded to 53 bits first they would end on the tie and round
  // down to the even step.
  const double justAboveHalf = fromBits(0x1FF0000000000001);  // (1 + 2^-52) * 2^-512
  const double minNormal = fromBits(0x0010000000000000), nearHalf = 1 / fromBits(0x3FE0000000000001);
  struct Case {
    int op;
    const oprnd *s1, *s2;
    double a, b, want;
    const char* listedAs;  // the operation's instruction
  } cases[] = {
      {OPB_SUB, &da, &db, 0.1, 0.3, 0.1 - 0.3, "fsub real8 ptr [esp+"},
      {OPB_DIV, &da, &db, 1.0, 3.0, 1.0 / 3.0, "fdiv real8 ptr [esp+"},
      {OPB_SUB, &da, &onTop, 2.5, 10.0, -7.5, "fsubr real8 ptr [esp+"},
      {OPB_DIV, &da, &onTop, 1.0, -8.0, -0.125, "fdivr real8 ptr [esp+"},
      {OPB_MUL, &da, &one, -3.25, 0, -3.25, doubleOne},
      {OPB_SUB, &da, &zero, -0.0, 0, -0.0, "fsub real8 ptr ["},
      {OPB_ADD, &da, &literal, 0.2, 0, 0.2 + 0.1, "fadd real8 ptr ["},
      {OPB_SUB, &fa, &fb, 0.1, 0.3, double(0.1f - 0.3f), "fsub real4 ptr [esp+"},
      {OPB_DIV, &fa, &two, 5.0, 0, 2.5, floatTwo},
      {OPB_MUL, &da, &db, justAboveHalf, justAboveHalf, fromBits(0x0004000000000001), "fmul real8 ptr [esp+"},
      {OPB_MUL, &da, &da, justAboveHalf, 0, fromBits(0x0004000000000001), "fmul ST, ST(0)"},
      {OPB_DIV, &da, &db, minNormal, nearHalf, fromBits(0x0008000000000001), "fdiv real8 ptr [esp+"},
      {OPB_DIV, &da, &onTop, minNormal, nearHalf, fromBits(0x0008000000000001), "fdivr real8 ptr [esp+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listedAs);
    const bool isFloat = is_op_float(*c.s1);
    buildOnLocals(words, result, [&] {
      // An operand-stack second source: local b pushed as the entry.
      if (is_op_stack(*c.s2)) gen_fmove(&st, const_cast<oprnd*>(&onTop), const_cast<oprnd*>(&db), nullptr);
      listed();
      gen_fop2(&st, c.op, const_cast<oprnd*>(c.s1), const_cast<oprnd*>(c.s1), const_cast<oprnd*>(c.s2), nullptr);
      const Lines lines = listed();
      bool found = false;
      for (const std::string& line : lines) found = found || line.rfind(c.listedAs, 0) == 0;
      EXPECT_TRUE(found) << ::testing::PrintToString(lines);
      // Only a first source that is not on the stack is loaded; a double
      // product or quotient also loads its two scale factors.
      int loads = 0, factors = 0;
      for (const std::string& line : lines) {
        const bool factor = line.rfind("fld tbyte ptr", 0) == 0;
        factors += factor;
        loads += !factor && line.rfind("fld", 0) == 0;
      }
      EXPECT_EQ(loads, is_op_stack(*c.s2) ? 0 : 1) << ::testing::PrintToString(lines);
      EXPECT_EQ(factors, !isFloat && (c.op == OPB_MUL || c.op == OPB_DIV) ? 2 : 0) << ::testing::PrintToString(lines);
    });
    gen_datatable(&st);
    if (isFloat) {
      const float a = float(c.a), b = float(c.b);
      memcpy(&words[1], &a, 4);
      memcpy(&words[3], &b, 4);
    } else {
      const uint64_t a = bits(c.a), b = bits(c.b);
      words[1] = int32_t(a), words[0] = int32_t(a >> 32), words[3] = int32_t(b), words[2] = int32_t(b >> 32);
    }
    run();
    double got;
    if (isFloat) {
      float f;
      memcpy(&f, &result[1], 4);
      got = f;
    } else {
      const uint64_t b = uint64_t(uint32_t(result[0])) << 32 | uint32_t(result[1]);
      memcpy(&got, &b, 8);
    }
    EXPECT_TRUE(sameDouble(got, c.want)) << got;
  }
}

// A double local's record loaded onto the x87 stack: rounded to float when
// the quadruple it is loaded for makes a float, as it is otherwise.
TEST_F(GeneratorTest, ADoubleRecordLoadedForAFloatOperationIsRounded) {
  static int32_t words[4];
  static int32_t result[4];
  static double out;
  mb.args_size = 4;
  minfo.nlocals = 4;
  unit tag{};
  tag.tag = uint16_t(TP_DOUBLE << 4 | MC_LOCAL);
  const oprnd da{OP_LOCAL, DATA_DOUBLE, 0, 0, &tag};
  codeattribute use{};
  codeattribute* code[1] = {&use};
  block[1].code = code;
  block[1].n_code = 1;
  st.codeattr_idx = 0;
  const uint64_t tenth = bits(0.1);
  for (const uint8_t opc : {uint8_t(OPC_FOP2), uint8_t(OPC_DOP2)}) {
    SCOPED_TRACE(int(opc));
    use.op = opc;
    buildOnLocals(words, result, [&] {
      memop_regs m;
      get_memop_regs(&st, &m, da, nullptr);
      ASSERT_EQ(m.opm_type, OPM_MEMORY);
      load_memop_regs(&st, &m, 0, 0, 0, 0, 0);
      EXPECT_EQ(m.opm_type, OPM_REGISTER);
      popTo(&out);
    });
    words[1] = int32_t(tenth), words[0] = int32_t(tenth >> 32);
    out = 0;
    run();
    EXPECT_EQ(out, opc == OPC_FOP2 ? double(0.1f) : 0.1);
  }
  block[1].code = nullptr;
  block[1].n_code = 0;
}

// An int local no register caches and that dies in its block is the
// memory operand of add, sub, and, or and xor on the Pentium Pro, and of a
// compare; with registers free elsewhere it is loaded first.
TEST_F(GeneratorTest, IntegerOperationsReadADeadLocalFromItsSlot) {
  static int32_t words[4];
  static int32_t result[4];
  useFourLocals();
  oprnd t = intLocal(0), s = intLocal(2), seven = intImmediate(7);
  struct Case {
    int op;
    int32_t want;
    const char* mnemonic;
  } cases[] = {{1, 40 + -3, "add"}, {2, 40 - -3, "sub"}, {4, 40 & -3, "and"}, {5, 40 | -3, "or"}, {6, 40 ^ -3, "xor"}};
  for (int type : {int(PROCESSOR_PENTIUM_PRO), 6})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.mnemonic) + " on type " + std::to_string(type));
      gStart.processorType = type;
      buildOnLocals(words, result, [&] {
        listed();
        gen_iop2(&st, c.op, &t, &t, &s, nullptr);
        const Lines lines = listed();
        bool fromSlot = false;
        for (const std::string& line : lines)
          fromSlot = fromSlot || (line.rfind(c.mnemonic, 0) == 0 && line.find("[esp+") != std::string::npos);
        EXPECT_EQ(fromSlot, type == PROCESSOR_PENTIUM_PRO) << ::testing::PrintToString(lines);
      });
      words[0] = 40, words[2] = -3;
      run();
      EXPECT_EQ(result[0], c.want);
      EXPECT_EQ(result[2], -3);
    }
  // The compare of a slot with an immediate, on the Pentium Pro.
  gStart.processorType = PROCESSOR_PENTIUM_PRO;
  buildOnLocals(words, result, [&] {
    listed();
    gen_icmp(&st, &s, &seven, nullptr, 1);
    const Lines lines = listed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("cmp dword ptr [esp+", 0), 0u) << lines[0];
  });
}

// Operations on a local x the placement leaves in its frame slot, x = 40
// or the value given, y = 12: boolnot of x into itself and a two-address
// add, sub, and or xor into x with an immediate or y change the slot where
// it lies on the Pentium Pro (the Pentium's placement loads x first); a
// narrowing conversion of x into y is the load itself (movsx or movzx from
// the slot; y is stored at the block's end, outside a try range) on either
// processor. Each gives Java's value.
TEST_F(GeneratorTest, OperationsOnALocalInItsSlotWorkWhereItLies) {
  static int32_t words[4];
  static int32_t result[4];
  useFourLocals();
  oprnd x = intLocal(2), y = intLocal(0), five = intImmediate(5);
  struct Case {
    int op;
    oprnd* target;
    oprnd* source;  // the second source of a two-address operation
    int32_t x;
    int32_t want;
    const char* inSlot;  // the instruction working on the slot
    bool everywhere;     // on the Pentium too
  } cases[] = {
      {42, &x, nullptr, 1, 0, "xor dword ptr [esp+", false},
      {42, &x, nullptr, 0, 1, "xor dword ptr [esp+", false},
      {1, &x, &five, 40, 45, "add dword ptr [esp+", false},
      {2, &x, &five, 40, 35, "sub dword ptr [esp+", false},
      {4, &x, &y, 40, 40 & 12, "and dword ptr [esp+", false},
      {6, &x, &y, 40, 40 ^ 12, "xor dword ptr [esp+", false},
      {20, &y, nullptr, 0x12348a80, -128, "movsx", true},
      {22, &y, nullptr, 0x12348a80, -30080, "movsx", true},
      {21, &y, nullptr, 0x12348a80, 0x8a80, "movzx", true},
  };
  for (int type : {int(PROCESSOR_PENTIUM), int(PROCESSOR_PENTIUM_PRO)})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.op) + " on type " + std::to_string(type));
      gStart.processorType = type;
      buildOnLocals(words, result, [&] {
        listed();
        if (c.source)
          gen_iop2(&st, c.op, c.target, &x, c.source, nullptr);
        else
          ASSERT_EQ(gen_iop1_checked(&st, c.op, c.target, &x, nullptr), QUAD_GENERATED);
        const Lines lines = listed();
        ASSERT_FALSE(lines.empty());
        if (!c.everywhere && type == PROCESSOR_PENTIUM) {
          EXPECT_EQ(lines[0].rfind("mov ", 0), 0u) << lines[0];
          return;
        }
        // The slot's instruction comes first for an immediate or a
        // narrowing, after y's load for a register.
        const size_t at = c.source == &y ? 1 : 0;
        ASSERT_EQ(lines.size(), at + 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[at].rfind(c.inSlot, 0), 0u) << lines[at];
        EXPECT_NE(lines[at].find("[esp+08h]"), std::string::npos) << lines[at];
      });
      words[0] = 12, words[2] = c.x;
      run();
      EXPECT_EQ(c.target == &y ? result[0] : result[2], c.want);
      if (c.target == &x) {
        EXPECT_EQ(result[0], 12);
      }
    }
}

// Selects on locals a, b, x, y (0 to 3): both values constant, one
// constant, two locals, one arm keeping the target, a target that is
// itself compared; with conditional moves and without, every result as
// the condition decides.
TEST_F(GeneratorTest, SelectsGiveTheValueTheirConditionPicks) {
  static int32_t words[4];
  static int32_t result[4];
  mb.args_size = 4;
  minfo.nlocals = 4;
  auto local = [](int n) { return oprnd{OP_LOCAL, DATA_INT, 0, n, nullptr}; };
  auto imm = [](int32_t v) { return oprnd{OP_RAWIMMEDIATE, DATA_INT, 0, v, nullptr}; };
  const oprnd none = vacant_oprnd();
  enum { A, B, X, Y };
  struct Case {
    const char* what;
    int cond, target;
    oprnd s1, s2, v1, v2;
  } const cases[] = {
      {"a < b ? 1 : 0", JMP_LT, X, local(A), local(B), imm(1), imm(0)},
      {"a < b ? 0 : 1", JMP_LT, X, local(A), local(B), imm(0), imm(1)},
      {"a >= b ? 7 : -3", JMP_GE, Y, local(A), local(B), imm(7), imm(-3)},
      {"a == b ? 42 : y", JMP_EQ, X, local(A), local(B), imm(42), local(Y)},
      {"a != b ? a : 5", JMP_NE, X, local(A), local(B), local(A), imm(5)},
      {"a <= b ? x : b", JMP_LE, Y, local(A), local(B), local(X), local(B)},
      {"a = a > b ? b : a", JMP_GT, A, local(A), local(B), local(B), none},
      {"x = a >= b ? x : a", JMP_GE, X, local(A), local(B), local(X), local(A)},
      {"a = a < 0 ? 0 : a", JMP_LT, A, local(A), imm(0), imm(0), local(A)},
      {"a = a < b ? 1 : 0", JMP_LT, A, local(A), local(B), imm(1), imm(0)},
      {"b = a above b ? -1 : 9", JMP_AB, B, local(A), local(B), imm(-1), imm(9)},
  };
  const int32_t values[] = {INT32_MIN, -4, -1, 0, 3, INT32_MAX};
  for (bool cmov : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (cmov ? " cmov" : " jumps"));
      gStart.hasCmov = cmov;
      oprnd list[4] = {c.s1, c.s2, c.v1, c.v2};
      buildSelect(words, result, c.cond, local(c.target), list);
      for (int32_t a : values)
        for (int32_t b : values) {
          const int32_t start[4] = {a, b, 11, -22};
          memcpy(words, start, sizeof start);
          run();
          auto valueOf = [&](const oprnd& v) { return is_op_vacant(v) ? start[c.target] : is_op_local(v) ? start[v.op_offset] : v.op_offset; };
          const int32_t s2 = is_op_local(c.s2) ? start[c.s2.op_offset] : c.s2.op_offset;
          const int32_t want = conditionHolds(c.cond, start[c.s1.op_offset], s2) ? valueOf(c.v1) : valueOf(c.v2);
          for (int v = 0; v < 4; ++v) EXPECT_EQ(result[v], v == c.target ? want : start[v]) << a << ", " << b << " local " << v;
        }
    }
}

// Two constant values are chosen by a set and arithmetic, never a jump,
// also when the target is compared (its value is read by the compare and
// the result built in a register of its own); a compare with 0 is a test.
// A pinned reference is stored to the target's slot.
TEST_F(GeneratorTest, SelectsOfTwoConstantsSetTheirResultWithoutAJump) {
  static int32_t words[4];
  static int32_t result[4];
  useFourLocals();
  // The compared local in a register (a Pentium Pro compares a dead one
  // in its slot).
  gStart.processorType = PROCESSOR_PENTIUM;
  enum { A, B, X };
  struct Case {
    const char* what;
    int cond, target;
    oprnd s2, v1, v2;
    Lines tail;  // the listing from the compare on
  } const cases[] = {
      {"x = a < b ? 1 : 0", JMP_LT, X, intLocal(B), intImmediate(1), intImmediate(0), {"cmp", "setlt"}},
      {"a = a < b ? 1 : 0", JMP_LT, A, intLocal(B), intImmediate(1), intImmediate(0), {"cmp", "setlt"}},
      {"x = a == b ? 7 : 3", JMP_EQ, X, intLocal(B), intImmediate(7), intImmediate(3),
       {"cmp", "setne", "dec", "and", "add"}},
      {"b = a > 0 ? 0 : 1", JMP_GT, B, intImmediate(0), intImmediate(0), intImmediate(1), {"test", "setle"}},
  };
  for (bool cmov : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (cmov ? " cmov" : " jumps"));
      gStart.hasCmov = cmov;
      oprnd list[4] = {intLocal(A), c.s2, c.v1, c.v2};
      const Lines lines = buildSelect(words, result, c.cond, intLocal(c.target), list);
      std::vector<std::string> mnemonics;
      bool cleared = false;
      for (const std::string& line : lines) {
        const std::string m = line.substr(0, line.find(' '));
        if (mnemonics.empty() && m != "cmp" && m != "test") {
          cleared = cleared || line.find(", 00000000h") != std::string::npos || m == "xor";
          continue;
        }
        if (m != "mov") mnemonics.push_back(m);
      }
      EXPECT_TRUE(cleared) << ::testing::PrintToString(lines);
      EXPECT_EQ(mnemonics, c.tail) << ::testing::PrintToString(lines);
      words[A] = -4, words[B] = 3, words[X] = 11, words[3] = 0;
      run();
      const int32_t s2 = is_op_local(c.s2) ? words[B] : 0;
      const bool holds = c.cond == JMP_LT ? -4 < s2 : c.cond == JMP_EQ ? -4 == s2 : -4 > s2;
      EXPECT_EQ(result[c.target], holds ? c.v1.op_offset : c.v2.op_offset);
    }
  // The pinned reference reaches the target's slot; the source keeps its own.
  buildOnLocals(words, result, [&] {
    oprnd t = intLocal(X), s = intLocal(B);
    t.op_dtype = s.op_dtype = DATA_OBJECT;
    listed();
    gen_pindown(&st, &t, &s);
    const Lines lines = listed();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("mov [esp+", 0), 0u) << ::testing::PrintToString(lines);
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _spillout_ireg(&st, r, 0);
  });
  words[A] = 1, words[B] = 0x1234, words[X] = 5;
  run();
  EXPECT_EQ(result[X], 0x1234);
  EXPECT_EQ(result[B], 0x1234);
}

// Which operands a generator brings into registers: a local live at the
// block's exit always, a dead one stays in memory on the Pentium Pro and
// elsewhere only when no register is free; a cached one, a stack entry or
// an immediate always. With more than 61 locals the exit set is a vector
// of masks, local 64 the top bit of the second.
TEST_F(GeneratorTest, PlacementKeepsDeadLocalsInMemoryWhereItPays) {
  static uint64_t live[2];
  minfo.nlocals = 70;
  minfo.method_attrib &= ~MATTR_NO_LIVEVAR;
  block[1].exit_live_locals = live;
  live[0] = 0x8000000000000000ull >> 3;  // local 3
  live[1] = 0x8000000000000000ull;       // local 64
  auto local = [](int n) { return oprnd{OP_LOCAL, DATA_INT, 0, n, nullptr}; };
  const oprnd seven{OP_RAWIMMEDIATE, DATA_INT, 0, 7, nullptr}, entry{OP_STACK, DATA_INT, 0, 0, nullptr};
  struct Case {
    int type;
    oprnd op;
    int wants;
  } cases[] = {
      {5, local(2), 0}, {6, local(2), 1}, {4, local(2), 1}, {5, local(3), 1}, {5, local(64), 1},
      {5, local(63), 0}, {5, local(65), 0}, {5, seven, 1},  {5, entry, 1},
  };
  for (const Case& c : cases) {
    gStart.processorType = c.type;
    EXPECT_EQ(int_oprnd_wants_reg(&st, c.op, nullptr), c.wants) << "type " << c.type << " local " << c.op.op_offset;
  }
  gStart.processorType = 5;
  // One operand only: an immediate second operand, a first that stays in
  // memory.
  EXPECT_EQ(int_oprnd_modes(&st, vacant_oprnd(), seven, nullptr), MODE_OP1_REG | MODE_OP2_IMM);
  EXPECT_EQ(int_oprnd_modes(&st, local(2), vacant_oprnd(), nullptr), MODE_OP2_REG);
  // Two dead locals: the first in a register, the second from memory; a
  // live second goes to a register and leaves the first in memory.
  EXPECT_EQ(int_oprnd_modes2(&st, local(2), local(5), nullptr), MODE_OP1_REG);
  EXPECT_EQ(int_oprnd_modes2(&st, local(2), local(3), nullptr), MODE_OP2_REG);
  EXPECT_EQ(int_oprnd_modes2(&st, local(2), local(2), nullptr), MODE_OP1_REG | MODE_OP2_REG);
  // A cached local counts as held.
  const int r = _get_rd_int_oprnd(&st, local(5), 0, -1);
  _assoc_int_oprnd(&st, local(5), r, 1, 0);
  _free_int_reg(&st, r, 0, 0, 1);
  EXPECT_EQ(int_oprnd_wants_reg(&st, local(5), nullptr), 1);
  EXPECT_EQ(int_oprnd_modes2(&st, local(2), local(5), nullptr), MODE_OP2_REG);
  // Elsewhere both operands are registers; a dead local stays in memory
  // once every register is taken.
  gStart.processorType = 6;
  EXPECT_EQ(int_oprnd_modes2(&st, local(2), local(4), nullptr), MODE_OP1_REG | MODE_OP2_REG);
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) _alloc_int_reg(&st, ALL_INT_REGS, 0);
  EXPECT_EQ(int_oprnd_wants_reg(&st, local(2), nullptr), 0);
  EXPECT_EQ(int_oprnd_wants_reg(&st, local(3), nullptr), 1);
}

// Immediates into operand-stack slots: the slot right below ESP by a push,
// a deeper one after lowering ESP, one already on the machine stack by a
// store; a local no register caches goes to the next slot by a push from
// its own slot.
TEST_F(GeneratorTest, StackSlotStoresPushTheNextWordBelowEsp) {
  mb.args_size = 2;
  minfo.nlocals = 2;
  const int32_t slot = stack_slot_c_ofst(&st, 0, 0);
  const oprnd local{OP_LOCAL, DATA_INT, 0, 1, nullptr};
  const int32_t localDisp = vindex_to_c_ofst(&st, 1, 0) - (slot + 4);
  char pushLocal[32];
  snprintf(pushLocal, sizeof pushLocal, "push [esp+%02xh]", unsigned(localDisp));
  struct Case {
    int32_t below;  // ESP's distance above the slot
    std::function<void()> store;
    Lines want;
  } cases[] = {
      {4, [&] { gen_move_stack_ival(&st, 0, 7); }, {"push 00000007h"}},
      {8, [&] { gen_move_stack_ival(&st, 0, 7); }, {"sub esp, 08h", "mov [esp], 00000007h"}},
      {-4, [&] { gen_move_stack_ival(&st, 0, -1); }, {"mov [esp+04h], ffffffffh"}},
      {4, [&] { gen_move_stack_local(&st, 0, local); }, {pushLocal}},
  };
  for (const Case& c : cases) {
    st.cp = code;
    md.current_sp_offset = int16_t(slot + c.below);
    listed();
    c.store();
    EXPECT_EQ(listed(), c.want) << c.below;
    EXPECT_EQ(md.current_sp_offset, std::min<int32_t>(slot, slot + c.below)) << "ESP ends at the slot or stays";
  }
}

// The manager's int constants: zero by xor, except while the flags of a
// compare must reach its jump; other values by a move. A pushed constant
// counts as a saved word until it is popped.
TEST_F(GeneratorTest, TheManagersZeroLoadsUseXorUnlessTheFlagsMustSurvive) {
  struct Case {
    bool keepFlags;
    int32_t value;
    const char* want;
  } cases[] = {
      {false, 0, "xor ebx, ebx"},
      {true, 0, "mov ebx, 00000000h"},
      {false, 5, "mov ebx, 00000005h"},
      {false, -1, "mov ebx, ffffffffh"},
  };
  for (const Case& c : cases) {
    st.cp = code;
    st.flags = c.keepFlags ? st.flags | IATTR_KEEP_CONDITION_FLAGS : st.flags & ~IATTR_KEEP_CONDITION_FLAGS;
    listed();
    _load_int_oprnd(&st, IREG_EBX, oprnd{OP_RAWIMMEDIATE, DATA_INT, 0, c.value, nullptr});
    EXPECT_EQ(listed(), Lines{c.want}) << c.value << " " << c.keepFlags;
  }
  st.flags &= ~IATTR_KEEP_CONDITION_FLAGS;
  const int16_t before = md.push_count;
  listed();
  gen_push_ival(&st, 9);
  gen_pop_ireg(&st, IREG_EBX);
  EXPECT_EQ(listed(), (Lines{"push 00000009h", "pop ebx"}));
  EXPECT_EQ(md.push_count, before);
}

// The x87 loads onto a new top list as written (a long local by the
// lower of its two slots, a literal through the data table's placeholder);
// a spilled value reloaded into the top itself needs no store, one below
// the registers on the stack is stored there with pop and the counters
// say where the stack ends.
TEST_F(GeneratorTest, X87LoadFormsAndTheSpillInListAsWritten) {
  mb.args_size = 4;
  minfo.nlocals = 4;
  const auto disp = [&](int vindex, int second) {
    char text[40];
    snprintf(text, sizeof text, "[esp+%02xh]", unsigned(vindex_to_c_ofst(&st, vindex, second) - md.current_sp_offset));
    return std::string(text);
  };
  struct Case {
    std::function<void(int)> emit;
    std::string want;
  } cases[] = {
      {[&](int top) { gen_move_fregi_local(&st, top, 1, 0); }, "fild dword ptr " + disp(1, 0)},
      {[&](int top) { gen_move_fregi_local(&st, top, 2, 1); }, "fild qword ptr " + disp(2, 1)},
      {[&](int top) { gen_move_fregi_mem(&st, top, IREG_EBX, 1); }, "fild qword ptr [ebx]"},
      {[&](int top) { gen_move_freg_mem(&st, top, IREG_ESI, 0); }, "fld real4 ptr [esi]"},
      {[&](int top) { gen_move_freg_const(&st, top, 0); }, "fldz"},
      {[&](int top) { gen_move_freg_const(&st, top, 1); }, "fld1"},
      {[&](int top) { gen_move_freg_const(&st, top, 2); }, "fld real4 ptr ["},
      {[&](int top) { gen_move_freg_literal(&st, top, 0x9999999Au, 0x3FB99999u, 1); }, "fld real8 ptr ["},
  };
  for (const Case& c : cases) {
    st.cp = code;
    st.hw_fp_stack_bottom = 0;
    st.hw_fp_stack_top = 1;
    listed();
    c.emit(0);
    const Lines lines = listed();
    ASSERT_EQ(lines.size(), 1u) << c.want;
    EXPECT_EQ(lines[0].compare(0, c.want.size(), c.want), 0) << lines[0];
  }
  md.datatable_list = nullptr;
  // Reloads from the operand-stack slot at the machine stack's top (a
  // slot deep enough that releasing it leaves ESP inside the frame).
  int vindex = 0;
  while (stack_slot_c_ofst(&st, vindex, 1) + 8 > 0) ++vindex;
  const int32_t slot = stack_slot_c_ofst(&st, vindex, 1);
  struct Spill {
    int below, top, treg;  // the x87 stack [below, top) before; the target position
    Lines want;
    int bottomAfter, topAfter;
  } spills[] = {
      {0, 0, 0, {"fld real8 ptr [esp]", "add esp, 08h"}, 0, 1},
      {1, 3, 3, {"fld real8 ptr [esp]", "add esp, 08h"}, 1, 4},
      {1, 3, 0, {"fld real8 ptr [esp]", "add esp, 08h", "fstp ST(3)"}, 0, 3},
  };
  for (const Spill& c : spills) {
    st.cp = code;
    md.current_sp_offset = int16_t(slot);
    st.hw_fp_stack_bottom = c.below;
    st.hw_fp_stack_top = c.top;
    listed();
    gen_spillin_freg_stack(&st, c.treg, vindex, 1);
    EXPECT_EQ(listed(), c.want) << c.treg;
    EXPECT_EQ(st.hw_fp_stack_bottom, c.bottomAfter);
    EXPECT_EQ(st.hw_fp_stack_top, c.topAfter);
    EXPECT_EQ(md.current_sp_offset, slot + 8) << "the slot is released";
  }
  st.hw_fp_stack_bottom = st.hw_fp_stack_top = 0;
}

namespace {

// A resolved int field of local 0's object loaded into local 3, folded
// into the compare right after it, which reads local 3 for the last time
// as its first or second operand and another local as the other.
struct FoldedFieldPair {
  jvm::fieldblock field{};
  codeattribute load{}, use{};
  codeattribute* code[2] = {&load, &use};
  bool valueFirst;

  static unit unitOf(uint16_t type, uint16_t data, uint16_t extra) {
    unit u{};
    u.tag = uint16_t(type << 4 | MC_LOCAL | extra);
    u.data = data;
    return u;
  }
  FoldedFieldPair(bool first, uint16_t other) : valueFirst(first) {
    field.u.offset = 4;
    load.op = OPC_IGETFIELD;
    load.word[5] = uint32_t(uintptr_t(&field));
    load.q.flags = OPERANDS_ONE | 0xF000;  // no null check of its own
    load.q.destination = unitOf(TP_INT, 3, UNIT_MEMOP_MARK);
    load.q.first = unitOf(TP_OBJECT, 0, 0);
    use.op = OPC_ICMP2;
    use.q.flags = OPERANDS_TWO;
    const unit value = unitOf(TP_INT, 3, UNIT_MEMOP_MARK | UNIT_LAST_USE), rest = unitOf(TP_INT, other, 0);
    use.q.first = first ? value : rest;
    use.q.second = first ? rest : value;
  }
  FoldedFieldPair(const FoldedFieldPair&) = delete;
  oprnd value() { return oprnd{OP_LOCAL, DATA_INT, 0, 3, valueFirst ? &use.q.first : &use.q.second}; }
};

}  // namespace

// A folded field load that ends up as a compare's first operand (its
// operands swapped, or a compare with zero) is addressed through its
// object's register, never as a frame slot.
TEST_F(GeneratorTest, AFoldedLoadComparedFirstIsAddressedThroughItsObject) {
  static int32_t words[4];
  static int32_t result[4];
  mb.args_size = 4;
  minfo.nlocals = 4;
  FoldedFieldPair pair(true, 2);
  codeattribute** code = pair.code;
  block[1].code = code;
  block[1].n_code = 2;
  oprnd value = pair.value(), other{OP_LOCAL, DATA_INT, 0, 2, nullptr};
  oprnd zero{OP_RAWIMMEDIATE, DATA_INT, 0, 0, nullptr};
  for (oprnd* second : {&other, &zero}) {
    buildOnLocals(words, result, [&] {
      listed();
      gen_icmp(&st, &value, second, &code[1], 1);
      const Lines lines = listed();
      ASSERT_FALSE(lines.empty());
      const std::string& cmp = lines.back();
      EXPECT_EQ(cmp.rfind("cmp ", 0), 0u) << cmp;
      EXPECT_EQ(cmp.find("[esp"), std::string::npos) << cmp;
      EXPECT_NE(cmp.find("[e"), std::string::npos) << "the field is the memory operand: " << cmp;
    });
  }
  block[1].code = nullptr;
  block[1].n_code = 0;
}

// A folded field load brought into a register of its own: the object's
// register is given up first (the load may overwrite it), the value
// arrives, and the record names the register from then on.
TEST_F(GeneratorTest, AFoldedLoadLoadsIntoARegisterOfItsOwn) {
  static int32_t words[4];
  static int32_t result[4];
  static int32_t object[4] = {11, 22, 33, 44};
  mb.args_size = 4;
  minfo.nlocals = 4;
  FoldedFieldPair pair(false, 1);
  codeattribute** code = pair.code;
  block[1].code = code;
  block[1].n_code = 2;
  const oprnd value = pair.value();
  memop_regs m{};
  int reg = -1;
  words[0] = int32_t(uintptr_t(object));
  buildOnLocals(words, result, [&] {
    get_memop_regs(&st, &m, value, &code[1]);
    ASSERT_EQ(m.opm_type, OPM_MEMORY);
    const uint32_t address = memop_used_regs(m);
    reg = load_memop_int(&st, &m, nullptr, nullptr);
    EXPECT_EQ(m.opm_type, OPM_REGISTER);
    EXPECT_EQ(m.breg, ireg_to_encoder(reg));
    EXPECT_EQ(memop_used_regs(m), 0u);
    // The object's register was free for the target.
    EXPECT_NE(address, 0u);
    gen_move_local_ireg(&st, 2, reg, 0, 0);
    _free_int_reg(&st, reg, 0, 0, 1);
  });
  run();
  int32_t want;
  memcpy(&want, reinterpret_cast<const char*>(object) + m.offset, 4);
  EXPECT_EQ(result[2], want);
  EXPECT_EQ(result[0], words[0]) << "the object's local stays";
  block[1].code = nullptr;
  block[1].n_code = 0;
}

namespace {

// The pair a record was loaded into (lo, and the record's second register)
// stored into locals 2 and 3, and given up.
void storeLoadedPairOf(instgenattribute* st, int lo, const memop_regs& m) {
  const int hi = encoder_to_ireg(m.ireg);
  ASSERT_GE(hi, 0);
  EXPECT_NE(lo, hi);
  gen_move_local_ireg(st, 2, lo, 0, 0);
  gen_move_local_ireg(st, 3, hi, 0, 0);
  _free_int_reg(st, lo, 0, 0, 1);
  _free_int_reg(st, hi, 0, 0, 1);
}

}  // namespace

// A folded long field loaded into a pair: the low word into a free
// register, the high word into the second destination's, each read
// before the register that addresses it is overwritten.
TEST_F(GeneratorTest, AFoldedLongLoadsIntoAPair) {
  static int32_t words[4];
  static int32_t result[4];
  static int32_t object[6] = {11, 22, 33, 44, 55, 66};
  mb.args_size = 4;
  minfo.nlocals = 4;
  FoldedFieldPair pair(false, 1);
  pair.load.op = OPC_LGETFIELD;
  pair.load.q.destination.tag = uint16_t((pair.load.q.destination.tag & ~0xF0) | TP_LONG << 4);
  pair.use.op = OPC_LOP2;
  pair.use.operand = OPB_ADD;
  for (unit* u : {&pair.use.q.first, &pair.use.q.second})
    u->tag = uint16_t((u->tag & ~0xF0) | TP_LONG << 4);
  codeattribute** code = pair.code;
  block[1].code = code;
  block[1].n_code = 2;
  oprnd value = pair.value();
  value.op_dtype = DATA_LONG_LOW;
  const oprnd high{OP_LOCAL, DATA_INT, 0, 2, nullptr};
  memop_regs m{};
  words[0] = int32_t(uintptr_t(object));
  buildOnLocals(words, result, [&] {
    get_memop_regs(&st, &m, value, &code[1]);
    ASSERT_EQ(m.opm_type, OPM_MEMORY);
    ASSERT_EQ(m.size, SZ_QWORD);
    const int lo = load_memop_int(&st, &m, nullptr, &high);
    EXPECT_EQ(m.opm_type, OPM_REGISTER);
    EXPECT_EQ(m.breg, ireg_to_encoder(lo));
    storeLoadedPairOf(&st, lo, m);
  });
  run();
  int32_t want[2];
  memcpy(want, reinterpret_cast<const char*>(object) + m.offset, 8);
  EXPECT_EQ(result[2], want[0]);
  EXPECT_EQ(result[3], want[1]);
  EXPECT_EQ(result[0], words[0]) << "the object's local stays";
  block[1].code = nullptr;
  block[1].n_code = 0;
}

// A folded int field asked for two registers (a long operation's second
// source): the field in the first, its sign in the second.
TEST_F(GeneratorTest, AFoldedIntLoadsAsAPairWithItsSign) {
  static int32_t words[4];
  static int32_t result[4];
  static int32_t object[6];
  mb.args_size = 4;
  minfo.nlocals = 4;
  for (const int32_t v : {-5, 0x7fffffff, 0}) {
    SCOPED_TRACE(v);
    FoldedFieldPair pair(false, 1);
    pair.use.op = OPC_LOP2;
    pair.use.operand = OPB_ADD;
    codeattribute** code = pair.code;
    block[1].code = code;
    block[1].n_code = 2;
    for (int32_t& w : object) w = v;
    memop_regs m{};
    words[0] = int32_t(uintptr_t(object));
    buildOnLocals(words, result, [&] {
      get_memop_regs(&st, &m, pair.value(), &code[1]);
      ASSERT_EQ(m.opm_type, OPM_MEMORY);
      ASSERT_NE(m.size, SZ_QWORD);
      storeLoadedPairOf(&st, load_memop_regs(&st, &m, ALL_INT_REGS, 0, ALL_INT_REGS, 0, 0), m);
    });
    run();
    EXPECT_EQ(result[2], v);
    EXPECT_EQ(result[3], v < 0 ? -1 : 0);
    block[1].code = nullptr;
    block[1].n_code = 0;
  }
}

// An int local loaded as a long pair: the value and its sign, for a
// negative and a positive value; a long local's two words as they are.
TEST_F(GeneratorTest, ALocalLoadsAsAPairWithItsSign) {
  static int32_t words[4];
  static int32_t result[4];
  mb.args_size = 4;
  minfo.nlocals = 4;
  struct Case {
    uint16_t type;
    int32_t w0, w1;
    int32_t low, high;
  } const cases[] = {
      {TP_INT, -5, 0, -5, -1},
      {TP_INT, 7, 99, 7, 0},
      {TP_LONG, 0x11223344, 0x55667788, 0x11223344, 0x55667788},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    // An int in local 1; a long in locals 0 and 1 (its low word in the
    // higher-numbered local's slot, as the frame keeps longs).
    unit u{};
    u.tag = uint16_t(c.type << 4 | MC_LOCAL);
    u.data = 1;
    const oprnd local{OP_LOCAL, c.type == TP_LONG ? DATA_LONG_LOW : DATA_INT, 0, 1, &u};
    memop_regs m{};
    words[0] = c.w1;
    words[1] = c.w0;
    buildOnLocals(words, result, [&] {
      get_memop_regs(&st, &m, local, nullptr);
      ASSERT_EQ(m.breg, OPM_LOCAL_BASE);
      storeLoadedPairOf(&st, load_memop_regs(&st, &m, ALL_INT_REGS, 0, ALL_INT_REGS, 0, 0), m);
    });
    run();
    EXPECT_EQ(result[2], c.low);
    EXPECT_EQ(result[3], c.high);
  }
}

// A long element's two words loaded into a pair: each word is read before
// a target overwrites a register its address needs, whichever of the
// array's and the index's registers the targets are.
TEST_F(GeneratorTest, ALongPairReadsEachWordBeforeItsAddressIsOverwritten) {
  struct Case {
    int lo, hi;
    Lines want;
  } const cases[] = {
      {IREG_ECX, IREG_EBX, {"mov ecx, [eax+edx*8+08h]", "mov ebx, [eax+edx*8+0ch]"}},
      {IREG_EAX, IREG_EBX, {"mov ebx, [eax+edx*8+0ch]", "mov eax, [eax+edx*8+08h]"}},
      {IREG_ECX, IREG_EDX, {"mov ecx, [eax+edx*8+08h]", "mov edx, [eax+edx*8+0ch]"}},
      {IREG_EDX, IREG_EAX, {"lea eax, [eax+edx*8+08h]", "mov edx, [eax]", "mov eax, [eax+04h]"}},
      {IREG_EAX, IREG_EDX, {"lea edx, [eax+edx*8+08h]", "mov eax, [edx]", "mov edx, [edx+04h]"}},
  };
  memop_regs m{};
  m.breg = EAX;
  m.ireg = EDX;
  m.scale = 8;
  m.offset = 8;
  m.size = SZ_QWORD;
  m.mem_class = 0x10;
  m.opm_type = OPM_MEMORY;
  for (const Case& c : cases) {
    st.cp = code;
    listed();
    gen_move_gr2_memop(&st, ireg_to_encoder(c.lo), ireg_to_encoder(c.hi), m);
    const Lines lines = listed();
    ASSERT_EQ(lines.size(), c.want.size()) << c.want[0];
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].compare(0, c.want[i].size(), c.want[i]), 0) << lines[i] << " for " << c.want[i];
  }
}

// A dirty register holding a half of a long goes back to the half's own
// slot as a plain word.
TEST_F(GeneratorTest, ADirtyLongHalfIsStoredAsAWord) {
  mb.args_size = 2;
  st.curr_int_reg[IREG_EAX] = oprnd{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr};
  set_curr_int_reg_flags(&st, IREG_EAX, RF_USED | RF_IN_USE | RF_VALID | RF_DIRTY);
  st.curr_int_reg[IREG_EDX] = oprnd{OP_LOCAL, DATA_LONG_HIGH, 0, 0, nullptr};
  set_curr_int_reg_flags(&st, IREG_EDX, RF_USED | RF_IN_USE | RF_VALID | RF_DIRTY);
  listed();
  _spillout_ireg(&st, IREG_EAX, 0);
  _spillout_ireg(&st, IREG_EDX, 0);
  EXPECT_EQ(listed(), (Lines{"mov [esp+04h], eax", "mov [esp+08h], edx"}));
}

// Three-way compares and compare-and-branch of every pair of edge values,
// pair with pair and pair with immediate, run.
TEST_F(GeneratorTest, LongComparesOrderSignedHighWordsThenUnsignedLowWords) {
  static int32_t in[4], out;
  auto load = [&](int reg, int32_t* word) { _gen_move_gr_mm(&st, reg, int32_t(uintptr_t(word)), 0, 0, 0); };
  auto finish = [&](int reg) {
    _gen_move_mm_gr(&st, int32_t(uintptr_t(&out)), 0, 0, 0, reg, SZ_DWORD);
    _gen_ret(&st);
  };
  auto javaCmp = [](int64_t a, int64_t b) { return a < b ? -1 : a == b ? 0 : 1; };
  // A branch that sets EAX to 1 when taken, 0 when it falls through.
  // The manager does not hand out the registers the test holds.
  for (int r : {IREG_ECX, IREG_EBX, IREG_ESI, IREG_EDI}) {
    st.curr_int_reg[r] = oprnd{OP_REGISTER, DATA_INT, 0, r, nullptr};
    set_curr_int_reg_flags(&st, r, RF_USED | RF_IN_USE | RF_HOT | RF_VALID);
  }
  auto branch = [&](int cond, bool immediate, int64_t b) {
    st.cp = code;
    int jumps = 0;
    load(ECX, &in[0]), load(EBX, &in[1]);
    if (!immediate) load(ESI, &in[2]), load(EDI, &in[3]);
    std::vector<uint8_t*> toTaken;
    std::vector<int> conditions;
    auto jump = [&](int c) {
      conditions.push_back(c);
      _gen_jmp(&st, c, TARGET_PLACEHOLDER, JMP_NEAR);
      toTaken.push_back(st.cp - 4);
    };
    gen_lcmp_jmp_gr8(
        &st, cond, ECX, EBX, immediate ? REG_NONE : ESI, immediate ? REG_NONE : EDI, lowOf(b), highOf(b),
        [&](int c) {
          ++jumps;
          jump(c);
        },
        jump);
    _gen_move_gr_i4(&st, EAX, 0);
    _gen_ret(&st);
    for (uint8_t* at : toTaken) {
      const int32_t disp = int32_t(st.cp - (at + 4));
      memcpy(at, &disp, 4);
    }
    _gen_move_gr_i4(&st, EAX, 1);
    _gen_ret(&st);
    EXPECT_EQ(jumps, 1) << "one jump through the block's link";
    // Equal: the low words, a short jne over the high words, je. Not
    // equal: jne after each word. Ordered: the signed high words, the
    // unsigned low words last.
    const std::map<int, std::vector<int>> plans = {
        {JMP_EQ, {JMP_EQ}},         {JMP_NE, {JMP_NE, JMP_NE}}, {JMP_LT, {JMP_LT, JMP_BL}},
        {JMP_LE, {JMP_LT, JMP_BE}}, {JMP_GT, {JMP_GT, JMP_AB}}, {JMP_GE, {JMP_GT, JMP_AE}},
    };
    EXPECT_EQ(conditions, plans.at(cond)) << cond;
  };
  st.cp = code;
  load(ECX, &in[0]), load(EBX, &in[1]), load(ESI, &in[2]), load(EDI, &in[3]);
  gen_lcmp_gr8_gr8(&st, EAX, ECX, EBX, ESI, EDI);
  finish(EAX);
  for (int64_t a : kLongs)
    for (int64_t b : kLongs) {
      in[0] = lowOf(a), in[1] = highOf(a), in[2] = lowOf(b), in[3] = highOf(b);
      run();
      EXPECT_EQ(out, javaCmp(a, b)) << a << " cmp " << b;
    }
  for (int64_t b : kLongs) {
    st.cp = code;
    load(ECX, &in[0]), load(EBX, &in[1]);
    gen_lcmp_gr8_i8(&st, ECX, ECX, EBX, lowOf(b), highOf(b));  // the result may be a source
    finish(ECX);
    for (int64_t a : kLongs) {
      in[0] = lowOf(a), in[1] = highOf(a);
      run();
      EXPECT_EQ(out, javaCmp(a, b)) << a << " cmp immediate " << b;
    }
  }
  for (int cond : {JMP_EQ, JMP_NE, JMP_LT, JMP_LE, JMP_GT, JMP_GE}) {
    branch(cond, false, 0);
    for (int64_t a : kLongs)
      for (int64_t b : kLongs) {
        in[0] = lowOf(a), in[1] = highOf(a), in[2] = lowOf(b), in[3] = highOf(b);
        EXPECT_EQ(run(), conditionHolds(cond, a, b) ? 1u : 0u) << cond << ": " << a << ", " << b;
      }
    for (int64_t b : kLongs) {
      branch(cond, true, b);
      for (int64_t a : kLongs) {
        in[0] = lowOf(a), in[1] = highOf(a);
        EXPECT_EQ(run(), conditionHolds(cond, a, b) ? 1u : 0u) << cond << ": " << a << ", immediate " << b;
      }
    }
  }
}

// An x87 form given a slot that is not the top ends the compile by the
// check of what the slot is to the instruction: loaded, stored or operated
// on; a record's load takes sizes 4 and 8 only.
TEST_F(GeneratorTest, X87FormsOffTheTopStopAtTheirChecks) {
  static const double one = 1.0, two = 2.0;
  const int below = push(&one);
  push(&two);
  static float slot;
  const int32_t at = int32_t(uintptr_t(&slot));
  memop_regs m{};
  m.opm_type = OPM_MEMORY;
  m.offset = at;
  m.mem_class = MEMCLASS_FIXED;
  m.size = SZ_WORD;
  const int top = st.hw_fp_stack_top;
  struct Case {
    const char* form;
    std::function<void()> call;
    const char* text;
  } const cases[] = {
      {"fld", [&] { gen_fld_fr_mm4(&st, below, 0, 0, 0, at, MEMCLASS_FIXED); }, R"(st_f86\(inst_attr, treg\) == FPR0)"},
      {"fild", [&] { gen_fild_fr_mm(&st, below, 0, 0, 0, at, SZ_DWORD, MEMCLASS_FIXED); },
       R"(st_f86\(inst_attr, treg\) == FPR0)"},
      {"fst", [&] { gen_fst_mm4_fr(&st, 0, 0, 0, at, below, MEMCLASS_FIXED, 0); }, R"(st_f86\(inst_attr, sreg\) == FPR0)"},
      {"fchs", [&] { gen_fchs_fr(&st, below); }, R"(st_f86\(inst_attr, reg\) == FPR0)"},
      {"fld of a 2-byte record", [&] { gen_fld_fr_memop(&st, top, &m); }, R"(memop->size == SZ_QWORD)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_DEATH(c.call(), c.text);
  }
}

// The three-way compare of two pairs writes the register the target takes
// as a destination, the one that caches it already; against an immediate
// the result gets a fresh register.
TEST_F(GeneratorTest, LongThreeWayCompareWritesTheTargetsRegister) {
  mb.args_size = 5;
  minfo.nlocals = 5;
  oprnd al{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr}, ah{OP_LOCAL, DATA_LONG_HIGH, 0, 0, nullptr};
  oprnd bl{OP_LOCAL, DATA_LONG_LOW, 0, 3, nullptr}, bh{OP_LOCAL, DATA_LONG_HIGH, 0, 2, nullptr};
  oprnd seven{OP_RAWIMMEDIATE, DATA_LONG_LOW, 0, 7, nullptr}, vacant = vacant_oprnd();
  for (const bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    init_reg_manager(&st, minfo.wsid);
    oprnd t = intLocal(4);
    const int cached = _get_rd_int_oprnd(&st, t, 0, -1);
    _assoc_int_oprnd(&st, t, cached, 0, 0);
    _free_int_reg(&st, cached, 0, 0, 1);
    if (immediate)
      gen_long_cmp(&st, &t, &al, &ah, &seven, &vacant, nullptr);
    else
      gen_long_cmp(&st, &t, &al, &ah, &bl, &bh, nullptr);
    const int now = search_int_reg_of_oprnd(&st, t, 0);
    if (immediate)
      EXPECT_NE(now, cached);
    else
      EXPECT_EQ(now, cached);
  }
}

// A long compare and branch of locals: two ints widened to longs (both
// high halves vacant) make one 32-bit compare and one jump; two pairs
// follow the jump plan of the condition, the jump after the second compare
// recorded on the block's link and named on the code trace. Before the
// first compare of two pairs the register caches are flushed tentatively,
// which the register trace shows.
TEST_F(GeneratorTest, LongCompareAndBranchFollowsTheJumpPlan) {
  useFourLocals();
  minfo.channels[CH_CODE] = trace;
  const auto saved = gDebug;
  gDebug.status |= DEBUG_STATUS_REGA;
  gDebug.level = 40;
  int successors[2] = {0, 2};
  block[1].n_fwd_entry = 2;
  block[1].fwd_entry = successors;
  bb_link links[3] = {};
  branch_patch records[6] = {};
  st.BB_link = links;
  oprnd al{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr}, ah{OP_LOCAL, DATA_LONG_HIGH, 0, 0, nullptr};
  oprnd bl{OP_LOCAL, DATA_LONG_LOW, 0, 3, nullptr}, bh{OP_LOCAL, DATA_LONG_HIGH, 0, 2, nullptr};
  oprnd i = intLocal(1), j = intLocal(3), vacant = vacant_oprnd();
  struct Case {
    int cond;
    bool ints;
    Lines jumps;  // the compares and jumps, in order
    int again;    // records on the link's second slot
  } const cases[] = {
      {JMP_EQ, false, {"cmp", "jne short", "cmp", "je"}, 0},
      {JMP_NE, false, {"cmp", "jne", "cmp", "jne"}, 1},
      {JMP_LT, false, {"cmp", "jlt", "jgt short", "cmp", "jb"}, 1},
      {JMP_LE, false, {"cmp", "jlt", "jgt short", "cmp", "jbe"}, 1},
      {JMP_GT, false, {"cmp", "jgt", "jlt short", "cmp", "ja"}, 1},
      {JMP_GE, false, {"cmp", "jgt", "jlt short", "cmp", "jae"}, 1},
      {JMP_LT, true, {"cmp", "jlt"}, 0},
      {JMP_EQ, true, {"cmp", "je"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cond) + (c.ints ? " ints" : " pairs"));
    for (bb_link& l : links) l = bb_link{};
    st.bpNext = records;
    st.cp = code;
    init_reg_manager(&st, minfo.wsid);
    listed();
    if (c.ints)
      gen_long_cmp_jmp(&st, c.cond, &i, &vacant, &j, &vacant, 0, 1, 0, nullptr);
    else
      gen_long_cmp_jmp(&st, c.cond, &al, &ah, &bl, &bh, 0, 1, 0, nullptr);
    fflush(trace);
    const std::string text(traceText + seen, traceSize - seen);
    Lines jumps;
    for (const std::string& line : listed())
      if (line.rfind("cmp", 0) == 0 || line[0] == 'j') jumps.push_back(line.substr(0, line.find_last_not_of(" ") + 1));
    for (std::string& line : jumps)
      if (line.rfind("cmp", 0) == 0) line = "cmp";
    EXPECT_EQ(jumps, c.jumps);
    EXPECT_EQ(links[1].jumps[1] != nullptr, c.again == 1);
    EXPECT_EQ(st.bpNext - records, 1 + c.again);
    size_t named = 0;
    for (size_t at = text.find("  LONG JMP for LCMP2 has to be generated\n"); at != std::string::npos;
         at = text.find("  LONG JMP for LCMP2", at + 1))
      ++named;
    EXPECT_EQ(named, size_t(c.again)) << text;
    for (const char* line : {"REG: _flush_int_cache, tentative_only=1, with_invalidate=0, for_try_region=0\n",
                             "REG: _flush_fp_cache, tentative_only=1, with_invalidate=0, for_try_region=0\n"})
      EXPECT_EQ(text.find(line) != std::string::npos, !c.ints) << text;
  }
  gDebug = saved;
  minfo.channels[CH_CODE] = nullptr;
  st.BB_link = nullptr;
}

// A long compare and branch against 0 tests each word of the pair in its
// register (test r, r); inside the scheduling scope the compares go
// through the scheduler, and only the short jump over the second compare
// is written outside it.
TEST_F(GeneratorTest, LongCompareAndBranchWithZeroTestsTheWordsInTheScheduler) {
  useFourLocals();
  int successors[2] = {0, 2};
  block[1].n_fwd_entry = 2;
  block[1].fwd_entry = successors;
  bb_link links[3] = {};
  branch_patch records[4] = {};
  st.BB_link = links;
  st.bpNext = records;
  oprnd al{OP_LOCAL, DATA_LONG_LOW, 0, 1, nullptr}, ah{OP_LOCAL, DATA_LONG_HIGH, 0, 0, nullptr};
  oprnd zero{OP_RAWIMMEDIATE, DATA_LONG_LOW, 0, 0, nullptr}, vacant = vacant_oprnd();
  openScheduling();
  const int lo = _get_rd_int_oprnd(&st, al, 0, -1), hi = _get_rd_int_oprnd(&st, ah, 0, -1);
  _free_int_reg(&st, lo, 0, 0, 1);
  _free_int_reg(&st, hi, 0, 0, 1);
  close_cs_scope(&st);
  open_cs_scope(&st);
  minfo.channels[CH_CODE] = trace;
  listed();
  gen_long_cmp_jmp(&st, JMP_LT, &al, &ah, &zero, &vacant, 0, 1, 0, nullptr);
  EXPECT_TRUE(is_CS_scope(&st)) << "the scope is open again after the sequence";
  close_cs_scope(&st);
  fflush(trace);
  const std::string text(traceText + seen, traceSize - seen);
  seen = traceSize;
  // Scheduled records carry their pipe and their place in the window on
  // the listing; the compares are scheduled, the jumps are not.
  Lines jumps;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t semi = line.find("; ");
    if (semi == std::string::npos) continue;
    const bool scheduled = line.find("seq=", semi) != std::string::npos;
    std::string insn = line.substr(0, semi);
    if (insn[0] == '[') insn.erase(0, insn.find(']') + 1);
    insn.erase(0, insn.find_first_not_of(' '));
    insn.erase(insn.find_last_not_of(" \t") + 1);
    if (insn.rfind("test", 0) == 0 || insn.rfind("cmp", 0) == 0) {
      EXPECT_TRUE(scheduled) << line;
      // test r, r on one register of the pair.
      const std::regex same(R"(test (e[a-z]+), \1)");
      EXPECT_TRUE(std::regex_match(insn, same)) << insn;
      jumps.push_back("test");
    } else if (insn[0] == 'j') {
      EXPECT_FALSE(scheduled) << line;
      jumps.push_back(insn);
    }
  }
  EXPECT_EQ(jumps, (Lines{"test", "jlt", "jgt short", "test", "jb"})) << text;
  EXPECT_NE(lo, hi);
  minfo.channels[CH_CODE] = nullptr;
  st.BB_link = nullptr;
}

// A local compared with itself is loaded once and compared with ST(0),
// which pops it: each condition jumps as Java's compare of the value with
// itself decides (NaN unordered), with conditional moves and without; run.
TEST_F(GeneratorTest, ALocalComparedWithItselfIsLoadedOnceAndComparedWithTheTop) {
  static int32_t words[4];
  static int32_t result[4];
  static int32_t taken;
  useFourLocals();
  const oprnd x{OP_LOCAL, DATA_DOUBLE, 0, 0, nullptr};
  for (bool cmov : {true, false})
    for (int nan : {1, -1})
      for (int cond : {JMP_EQ, JMP_NE, JMP_LT, JMP_LE, JMP_GT, JMP_GE})
        for (double v : {1.5, kNaN}) {
          SCOPED_TRACE(::testing::Message() << "cmov " << cmov << " nan " << nan << " cond " << cond << " " << v);
          gStart.hasCmov = cmov;
          const Lines lines = buildBranch(words, result, &taken, [&](const std::function<void(int)>& jumpTo) {
            gen_fcmp2_branch(&st, nan, cond, x, x, jumpTo);
          });
          int loads = 0, selfCompares = 0;
          for (const std::string& line : lines) {
            loads += line.rfind("fld", 0) == 0;
            selfCompares += line.rfind("fcom", 0) == 0 && line.find("ST(0)") != std::string::npos;
          }
          EXPECT_EQ(loads, 1) << ::testing::PrintToString(lines);
          EXPECT_EQ(selfCompares, 1) << ::testing::PrintToString(lines);
          const uint64_t b = bits(v);
          words[1] = int32_t(b), words[0] = int32_t(b >> 32);
          taken = 0;
          run();
          EXPECT_EQ(taken != 0, conditionHolds(cond, javaCompare(v, v, nan)));
        }
}

// A fused compare whose second source is a local or a literal reads it
// where it lies (fcomp real8 ptr, the status word through AH) for equality
// and for the compares that count NaN as less; the others load it. An
// equality with 0.0 pushes the constant and reads the local there. Each
// jumps as Java's compare decides; run over ordered, equal and NaN pairs.
TEST_F(GeneratorTest, AFusedCompareReadsALocalOrLiteralSecondSourceWhereItLies) {
  static int32_t words[4];
  static int32_t result[4];
  static int32_t taken;
  static uint32_t pool[2];
  useFourLocals();
  const oprnd x{OP_LOCAL, DATA_DOUBLE, 0, 0, nullptr}, y{OP_LOCAL, DATA_DOUBLE, 0, 2, nullptr};
  const oprnd literal{OP_MEMIMMEDIATE_X, DATA_DOUBLE, 0, int32_t(uintptr_t(pool)), nullptr};
  const oprnd zero{OP_RAWIMMEDIATE, DATA_DOUBLE, 0, 0, nullptr};
  for (const oprnd& second : {y, literal, zero})
    for (int nan : {1, -1})
      for (int cond : {JMP_EQ, JMP_NE, JMP_LT, JMP_LE, JMP_GT, JMP_GE})
        for (double p : {1.0, 2.0, kNaN})
          for (double q : {2.0, kNaN}) {
            // 0.0 itself: for equality the constant is pushed and the
            // local read where it lies.
            const bool isZero = is_op_rawimmediate(second);
            if (isZero && std::isnan(q)) continue;
            if (isZero) q = 0.0;
            SCOPED_TRACE(::testing::Message() << "second " << second.op_otype << " nan " << nan << " cond " << cond
                                              << " " << p << " " << q);
            const uint64_t qb = bits(q);
            pool[0] = uint32_t(qb >> 32), pool[1] = uint32_t(qb);
            const Lines lines = buildBranch(words, result, &taken, [&](const std::function<void(int)>& jumpTo) {
              gen_fcmp2_branch(&st, nan, cond, x, second, jumpTo);
            });
            int loads = 0, fromMemory = 0;
            for (const std::string& line : lines) {
              loads += line.rfind("fld", 0) == 0;
              fromMemory += line.rfind("fcomp real8 ptr", 0) == 0;
            }
            const bool inMemory = cond == JMP_EQ || cond == JMP_NE || (nan < 0 && !isZero);
            EXPECT_EQ(fromMemory, inMemory ? 1 : 0) << ::testing::PrintToString(lines);
            EXPECT_EQ(loads, inMemory ? 1 : 2) << ::testing::PrintToString(lines);
            const uint64_t pb = bits(p);
            words[1] = int32_t(pb), words[0] = int32_t(pb >> 32), words[3] = int32_t(qb), words[2] = int32_t(qb >> 32);
            taken = 0;
            run();
            EXPECT_EQ(taken != 0, conditionHolds(cond, javaCompare(p, q, nan)));
          }
}

// Floating-point compare and branch on constants in memory: one jump,
// taken exactly when the Java compare (NaN as greater or less) meets the
// condition; run.
TEST_F(GeneratorTest, FloatCompareAndBranchJumpsOnceAsJavaDecides) {
  // Constants as the constant pool holds them: the high word first. The
  // code reads its copies in the data table after the body.
  static uint32_t x[2], y[2];
  auto poolOrder = [](uint32_t* words, double v) {
    uint64_t bits;
    memcpy(&bits, &v, 8);
    words[0] = uint32_t(bits >> 32);
    words[1] = uint32_t(bits);
  };
  const oprnd a{OP_MEMIMMEDIATE_X, DATA_DOUBLE, 0, int32_t(uintptr_t(x)), nullptr};
  const oprnd b{OP_MEMIMMEDIATE_X, DATA_DOUBLE, 0, int32_t(uintptr_t(y)), nullptr};
  for (bool cmov : {true, false})
    for (int nan : {1, -1})
      for (int cond : {JMP_EQ, JMP_NE, JMP_LT, JMP_LE, JMP_GT, JMP_GE})
        for (double p : {1.0, -0.0, kNaN})
          for (double q : {2.0, 0.0, kNaN}) {
            gStart.hasCmov = cmov;
            poolOrder(x, p);
            poolOrder(y, q);
            st.cp = code;
            int jumps = 0;
            uint8_t* site = nullptr;
            listed();
            gen_fcmp2_branch(&st, nan, cond, a, b, [&](int c) {
              ++jumps;
              _gen_jmp(&st, c, TARGET_PLACEHOLDER, JMP_NEAR);
              site = st.cp - 4;
            });
            // Without conditional moves the jump tests the status word's
            // bits in AH, never the flags sahf would make of them.
            for (const std::string& line : listed()) EXPECT_NE(line.rfind("sahf", 0), 0u) << line;
            _gen_move_gr_i4(&st, EAX, 0);
            _gen_ret(&st);
            const int32_t disp = int32_t(st.cp - (site + 4));
            memcpy(site, &disp, 4);
            _gen_move_gr_i4(&st, EAX, 1);
            _gen_ret(&st);
            gen_datatable(&st);
            EXPECT_EQ(jumps, 1);
            EXPECT_EQ(run(), conditionHolds(cond, javaCompare(p, q, nan)) ? 1u : 0u)
                << p << " " << q << " cond " << cond << " nan " << nan << " cmov " << cmov;
          }
}

// An invoke kind no call form serves, resolved (beyond the interface call)
// or not (a super call), names the kind and abandons the compile (the method
// runs interpreted); the process goes on.
TEST_F(GeneratorTest, AnInvokeKindWithoutACallFormAbandonsTheCompile) {
  struct Case {
    uint32_t op;
    const char* message;
  };
  for (const Case& c : {Case{OPC_VINVOKE | 12u << 16, "Incorrect INVOKE : op=12\n"},
                        Case{OPC_VINVOKE | 5u << 16 | 0x80000000u, "Incorrect INVOKE : op=5\n"}}) {
    SCOPED_TRACE(c.message);
    codeattribute q{};
    q.op = c.op;
    codeattribute* quad = &q;
    oprnd none = vacant_oprnd();
    EXPECT_EQ(stderrOfAbandonedCompile([&] { gen_invoke_any(&st, &quad, &none, &none, &none); }), c.message);
  }
}

// A floating argument copy moves the local's words as they lie: a source of
// the other floating type (a double passed as a float would have to be
// rounded) is refused before anything is emitted, so the compile falls back.
TEST_F(GeneratorTest, AFloatingArgumentCopyFromALocalOfTheOtherTypeIsNotGenerated) {
  for (const int isDouble : {0, 1}) {
    SCOPED_TRACE(isDouble);
    oprnd t{OP_STACK, isDouble ? DATA_DOUBLE : DATA_FLOAT, 0, 0, nullptr};
    oprnd s1{OP_LOCAL, isDouble ? DATA_FLOAT : DATA_DOUBLE, 0, 0, nullptr};
    st.cp = code;
    EXPECT_EQ(gen_fp_argcopy(&st, &t, &s1, isDouble), QUAD_NOT_BUILT);
    EXPECT_EQ(st.cp, code);
  }
}

// ---------------------------------------------------------------- array fill

// A fill of elements start to end-1 of an array (local 0) with one value,
// the start a constant or local 1, the end local 2, run as machine code
// over every element size and starts and ends around the dword and
// short-run limits: exactly the run holds the value (every dword of a long
// run), the elements around it keep theirs. The bulk is one rep stosd;
// a 0 pattern is cleared with xor.
TEST_F(GeneratorTest, ArrayFillsStoreTheValueIntoExactlyTheirRun) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static uint8_t array[8 + 8 * 64];
  useFourLocals();
  struct Kind {
    int type, size;
  } kinds[] = {{jvm::T_BYTE, 1}, {jvm::T_CHAR, 2}, {jvm::T_SHORT, 2}, {jvm::T_INT, 4}, {jvm::T_LONG, 8}};
  const int32_t starts[] = {0, 1, 2, 3, 5, 6};
  const int32_t lengths[] = {1, 2, 3, 5, 10, 11, 12, 15, 19, 33};
  codeattribute fill{};
  codeattribute* slot = &fill;
  for (const Kind& k : kinds)
    for (const int32_t value : {0x5A6B7C8D, 0})
      for (const bool constantStart : {true, false})
        for (const int32_t start : starts)
          for (const int32_t length : lengths) {
            const int32_t end = start + length;
            SCOPED_TRACE(std::to_string(k.type) + (constantStart ? " constant " : " local ") +
                         std::to_string(start) + ".." + std::to_string(end) + " of " + std::to_string(value));
            fill.op = OPC_MEMSET | uint32_t(k.type) << 16;
            fill.word[1] = uint32_t(value);
            oprnd list[3] = {intLocal(0), constantStart ? intImmediate(start) : intLocal(1), intLocal(2)};
            Lines lines;
            buildOnLocals(words, result, [&] {
              listed();
              gen_memset(&st, list, &slot);
              lines = listed();
            });
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "rep stosd"), 1) << ::testing::PrintToString(lines);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "xor eax, eax"), value == 0 ? 1 : 0);
            memset(array, 0xEE, sizeof array);
            words[0] = int32_t(uintptr_t(array));
            words[1] = start;
            words[2] = end;
            run();
            // A long's dwords each receive the value.
            const int unit = k.size == 8 ? 4 : k.size;
            const int32_t want = k.size == 1 ? value & 0xFF : k.size == 2 ? value & 0xFFFF : value;
            const int first = start * k.size / unit, last = end * k.size / unit;
            for (int i = 0; i < int(sizeof array - 8) / unit; ++i) {
              int32_t got = 0;
              memcpy(&got, array + 8 + i * unit, size_t(unit));
              const int32_t untouched = unit == 1 ? 0xEE : unit == 2 ? 0xEEEE : int32_t(0xEEEEEEEE);
              ASSERT_EQ(got, i >= first && i < last ? want : untouched) << "unit " << i;
            }
            EXPECT_EQ(memcmp(array, "\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE", 8), 0) << "the header";
          }
}

// A fill gives up only the registers it writes (EAX, EBX, ECX, EDX and
// EDI): a local that ESI caches with a value not yet stored stays cached,
// untouched by the fill, and is stored after it; the end comes from an
// operand-stack entry a register holds. Run as machine code, the run from
// the start to that end holds the value.
TEST_F(GeneratorTest, AFillGivesUpOnlyItsOwnRegistersAndTakesAnEndARegisterHolds) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static int32_t array[2 + 8];
  useFourLocals();
  const oprnd entry{OP_STACK, DATA_INT, 0, 0, nullptr};
  codeattribute fill{};
  fill.op = OPC_MEMSET | uint32_t(jvm::T_INT) << 16;
  fill.word[1] = 77;
  codeattribute* slot = &fill;
  Lines lines;
  int cached = -1;
  buildOnLocals(words, result, [&] {
    // Local 3 plus 1000 in ESI, not stored yet.
    const int esi = _set_rd_int_oprnd(&st, intLocal(3), 1u << IREG_ESI, 0, 0);
    _gen_ARITHMETIC_gr_i4(&st, ARITH_ADD, ireg_to_encoder(esi), 1000, SZ_DWORD);
    _assoc_int_oprnd(&st, intLocal(3), esi, 0, 0);
    _free_int_reg(&st, esi, 0, 0, 1);
    // The end, local 2 less 1, held only in a register.
    const int held = _get_rd_int_oprnd(&st, entry, 1, -1);
    gen_move_ireg_local(&st, held, 2, 0, 0);
    _gen_ARITHMETIC_gr_i4(&st, ARITH_SUB, ireg_to_encoder(held), 1, SZ_DWORD);
    _assoc_int_oprnd(&st, entry, held, 0, 0);
    _free_int_reg(&st, held, 0, 0, 1);
    listed();
    oprnd list[3] = {intLocal(0), intLocal(1), entry};
    gen_memset(&st, list, &slot);
    lines = listed();
    cached = find_int_reg_of_oprnd(&st, intLocal(3));
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _spillout_ireg(&st, r, 0);
  });
  EXPECT_EQ(cached, IREG_ESI);
  for (const std::string& line : lines) EXPECT_EQ(line.find("esi"), std::string::npos) << line;
  for (int32_t& e : array) e = -1;
  words[0] = int32_t(uintptr_t(array));
  words[1] = 2;
  words[2] = 7;
  words[3] = 5;
  run();
  const int32_t want[] = {-1, -1, -1, -1, 77, 77, 77, 77, -1, -1};
  EXPECT_TRUE(std::equal(std::begin(want), std::end(want), std::begin(array)))
      << ::testing::PrintToString(std::vector<int32_t>(std::begin(array), std::end(array)));
  EXPECT_EQ(result[3], 1005);
}

// A fill reached through its row while a double waits on the operand
// stack in an x87 register is still generated, and run as machine code
// it fills its run and leaves the double as it was.
TEST_F(GeneratorTest, AFillIsGeneratedWithAnX87StackEntryLive) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static int32_t array[2 + 8];
  static const double waiting = 2.75;
  static double out = 0;
  useFourLocals();
  unit ref{}, start{}, end{};
  ref.tag = uint16_t(TP_OBJECT << 4 | MC_LOCAL);
  ref.data = 0;
  start.tag = uint16_t(TP_INT << 4 | MC_POS_LITERAL);
  start.data = 1;
  end.tag = uint16_t(TP_INT << 4 | MC_LOCAL);
  end.data = 2;
  ref.next = &start;
  start.next = &end;
  codeattribute fill{};
  fill.op = OPC_MEMSET | uint32_t(jvm::T_INT) << 16;
  fill.word[1] = 77;
  fill.q.list = &ref;
  codeattribute* quads[1] = {&fill};
  block[1].code = quads;
  block[1].n_code = 1;
  int built = -1;
  buildOnLocals(words, result, [&] {
    const int p = push(&waiting);
    st.curr_fp_reg[p % 8] = oprnd{OP_STACK, DATA_DOUBLE, 0, 0, nullptr};
    st.fp_stack_top = 1;
    ASSERT_TRUE(fp_stack_entries_live(&st));
    st.codeattr_idx = 0;
    quad_context q{&st, &quads[0], nullptr, 1, 0, 0};
    built = find_quad_row(quad_opcode(quads[0]))(q);
    popTo(&out);
  });
  ASSERT_EQ(built, QUAD_GENERATED);
  for (int32_t& e : array) e = -1;
  words[0] = int32_t(uintptr_t(array));
  words[2] = 6;
  run();
  const int32_t want[] = {-1, -1, -1, 77, 77, 77, 77, 77, -1, -1};
  EXPECT_TRUE(std::equal(std::begin(want), std::end(want), std::begin(array)))
      << ::testing::PrintToString(std::vector<int32_t>(std::begin(array), std::end(array)));
  EXPECT_EQ(out, waiting);
}

// An element's address formed once (lea of the array, index and header),
// then read and written through it at element offsets, with no null test
// of the address, run as machine code for each element size; an element
// type the address cannot have ends the process with its message.
TEST_F(GeneratorTest, ElementAddressesAreReadAndWrittenAtTheirOffsets) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static uint8_t array[8 + 8 * 16];
  useFourLocals();
  const struct {
    int type, size;
    int32_t stored, read;  // the value stored at offset 2, and read back widened
  } cases[] = {{jvm::T_INT, 4, -7, -7},        {jvm::T_CLASS, 4, 0x12345678, 0x12345678},
               {jvm::T_BYTE, 1, -3, -3},       {jvm::T_SHORT, 2, -300, -300},
               {jvm::T_CHAR, 2, 0xFFFE, 0xFFFE}};
  codeattribute eaddr{}, eaload{}, eastore{};
  codeattribute *eaddrSlot = &eaddr, *loadSlot = &eaload, *storeSlot = &eastore;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    eaddr.op = OPC_EADDR | uint32_t(c.type) << 16;
    eaload.op = OPC_EALOAD | uint32_t(c.type) << 16;
    eastore.op = OPC_EASTORE | uint32_t(c.type) << 16;
    Lines lines;
    buildOnLocals(words, result, [&] {
      // local 3 = &array[local 1]; array[local 1 + 2] = stored; local 2 = array[local 1 + 2].
      oprnd address = intLocal(3), arrayRef = intLocal(0), index = intLocal(1), out = intLocal(2);
      oprnd two = intImmediate(2);
      listed();
      gen_eaddr(&st, c.type, &address, &arrayRef, &index, &eaddrSlot);
      oprnd list[4] = {address, two, intImmediate(c.stored), vacant_oprnd()};
      gen_iastore(&st, 0, list, &storeSlot);
      gen_iaload(&st, &out, &address, &two, &loadSlot);
      _flush_int_regs(&st, ALL_INT_REGS, 0, 1, 0, 0, st.curr_bbidx);
      lines = listed();
    });
    memset(array, 0, sizeof array);
    words[0] = int32_t(uintptr_t(array));
    words[1] = 3;
    run();
    EXPECT_EQ(result[3], int32_t(uintptr_t(array + 8 + 3 * c.size)));
    EXPECT_EQ(result[2], c.read) << ::testing::PrintToString(lines);
    int32_t inArray = 0;
    memcpy(&inArray, array + 8 + 5 * c.size, size_t(c.size));
    EXPECT_EQ(inArray & (c.size == 4 ? -1 : (1 << (8 * c.size)) - 1), c.stored & (c.size == 4 ? -1 : (1 << (8 * c.size)) - 1));
    for (const std::string& line : lines) EXPECT_EQ(line.find("test"), std::string::npos) << line;
  }
  oprnd address = intLocal(3), arrayRef = intLocal(0), index = intLocal(1);
  EXPECT_EXIT(gen_eaddr(&st, jvm::T_BOOLEAN, &address, &arrayRef, &index, &eaddrSlot), ::testing::ExitedWithCode(255),
              "Unknown TYPE found in gen_eaddr \\(type=4\\)");
}

// The record of an element read at an address local plus k, as a use
// that reads it in place gets it: the address's register as base, no
// index, k x size as displacement, the element's size, and no null trap.
TEST_F(GeneratorTest, AnElementAtAnAddressGivesItsUseTheAddressRecord) {
  useFourLocals();
  const struct {
    int type;
    uint16_t literalClass;
    int32_t k, size;
  } cases[] = {{jvm::T_INT, MC_POS_LITERAL, 3, 4},  {jvm::T_CLASS, MC_POS_LITERAL, 3, 4},
               {jvm::T_FLOAT, MC_POS_LITERAL, 1, 4}, {jvm::T_LONG, MC_POS_LITERAL, 3, 8},
               {jvm::T_DOUBLE, MC_NEG_LITERAL, -2, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    init_reg_manager(&st, minfo.wsid);
    codeattribute eaload{};
    eaload.op = OPC_EALOAD | uint32_t(c.type) << 16;
    eaload.q.flags = OPERANDS_TWO;  // no null check marker: an address is never null
    eaload.q.first.tag = uint16_t(TP_EADDRESS << 4 | MC_LOCAL);
    eaload.q.first.data = 1;
    eaload.q.second.tag = uint16_t(TP_INT << 4 | c.literalClass);
    eaload.q.second.data = uint16_t(c.k < 0 ? -c.k : c.k);
    codeattribute* slot = &eaload;
    memop_regs m{};
    get_arrayelem_memop_regs(&st, &m, &slot);
    const int address = search_int_reg_of_oprnd(&st, intLocal(1), 0);
    ASSERT_GE(address, 0);
    EXPECT_EQ(m.breg, ireg_to_encoder(address));
    EXPECT_EQ(m.ireg, 0);
    EXPECT_EQ(m.offset, c.k * c.size);
    EXPECT_EQ(m.size, c.size);
    EXPECT_EQ(m.mem_class & Mem_Trap_OP, 0u);
    EXPECT_EQ(m.opm_type, OPM_MEMORY);
  }
}

// A loaded value goes straight into the register its destination is
// coloured with: the array length, an int, a byte and a long element, and
// the int and long of a double, each read by one instruction into esi /
// edi, with the value right in the locals afterwards.
TEST_F(GeneratorTest, LoadsAndConversionsWriteTheDestinationsColouredRegister) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static int32_t array[2 + 4];  // header (length first), then the elements
  useFourLocals();
  unit esi{}, edi{};
  esi.byte1 = 1u << 5;  // ESI in the manager's order
  edi.byte1 = 1u << 6;
  auto coloured = [](char half, int index, unit* u) { return oprnd{OP_LOCAL, half, 0, index, u}; };
  const double value = -12345.75;
  const struct {
    const char* name;
    uint32_t op;
    std::vector<std::string> writes;  // the loads that must write the coloured registers
    int local;                          // the value's (low) local
    int64_t want;
    bool isLong;
  } cases[] = {
      {"length", OPC_ARRAYLENGTH, {"mov edi, [eax]"}, 2, 4, false},
      {"int", OPC_IALOAD | IALOAD_OP_I << 16, {"mov edi, [eax+edx*4+08h]"}, 2, -5, false},
      {"byte", OPC_IALOAD | IALOAD_OP_B << 16, {"movsx edi, [eax+edx*1+08h]"}, 2, -5, false},
      {"long", OPC_LALOAD, {"mov esi, [eax+edx*8+08h]", "mov edi, [eax+edx*8+0ch]"}, 3, 0x00000007FFFFFFFBll, true},
      {"d2i", OPC_D2I, {"mov edi, [esp"}, 2, -12345, false},
      {"d2l", OPC_D2L, {"mov esi, [esp]", "mov edi, [esp+04h]"}, 3, -12345, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    codeattribute load{};
    load.op = c.op;
    codeattribute* slot = &load;
    Lines lines;
    buildOnLocals(words, result, [&] {
      oprnd arrayRef = intLocal(0), index = intLocal(1);
      oprnd t = coloured(DATA_INT, 2, &edi);
      oprnd low = coloured(DATA_LONG_LOW, 3, &esi), high = coloured(DATA_LONG_HIGH, 2, &edi);
      oprnd source = oprnd{OP_LOCAL, DATA_DOUBLE, 0, 0, nullptr};
      listed();
      switch (quad_opcode(&load)) {
        case OPC_ARRAYLENGTH: gen_arraylength(&st, &t, &arrayRef, &slot); break;
        case OPC_IALOAD: gen_iaload(&st, &t, &arrayRef, &index, &slot); break;
        case OPC_LALOAD: gen_laload(&st, &low, &high, &arrayRef, &index, &slot); break;
        case OPC_D2I: gen_fp_to_int(&st, &t, &source, nullptr); break;
        default: gen_fp_to_long(&st, &low, &high, &source, nullptr); break;
      }
      lines = listed();
      _flush_int_regs(&st, ALL_INT_REGS, 0, 1, 0, 0, st.curr_bbidx);
    });
    const bool fromDouble = quad_opcode(&load) == OPC_D2I || quad_opcode(&load) == OPC_D2L;
    memset(array, 0, sizeof array);
    array[1] = 4;  // the length word
    if (fromDouble) {
      uint64_t b;
      memcpy(&b, &value, 8);
      words[1] = int32_t(uint32_t(b)), words[0] = int32_t(uint32_t(b >> 32));
    } else {
      // The length at the reference, the elements after the 8-byte header:
      // int element 1 is -5, its byte 1 is 0xFB, long element 0 is 7:-5.
      array[0] = 4;
      array[2] = -5, array[3] = c.isLong ? 7 : -5;
      reinterpret_cast<uint8_t*>(&array[2])[1] = 0xFB;
      if (c.isLong) array[2] = -5;
      words[0] = int32_t(uintptr_t(array));
      words[1] = c.isLong ? 0 : 1;
    }
    run();
    const int64_t got = c.isLong ? pairOf(result[c.local], result[c.local - 1]) : int64_t(result[c.local]);
    EXPECT_EQ(got, c.want) << ::testing::PrintToString(lines);
    for (const std::string& w : c.writes) {
      bool found = false;
      for (const std::string& line : lines) found = found || line.rfind(w, 0) == 0;
      EXPECT_TRUE(found) << w << " in " << ::testing::PrintToString(lines);
    }
  }
}

// Constants stored into elements: 0 into a 2- or 4-byte element from a
// cleared register (the shorter form), any other constant and any byte as
// the immediate; each element gets its value.
TEST_F(GeneratorTest, ElementStoresOfConstantsChooseTheirForm) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static uint8_t array[8 + 16];
  useFourLocals();
  const struct {
    int subtype, size;
    int32_t value;
    bool fromRegister;
  } cases[] = {{IALOAD_OP_I, 4, 0, true},  {IALOAD_OP_C, 2, 0, true},  {IALOAD_OP_B, 1, 0, false},
               {IALOAD_OP_I, 4, 9, false}, {IALOAD_OP_I, 4, -2, false}, {IALOAD_OP_B, 1, 5, false}};
  codeattribute store{};
  codeattribute* slot = &store;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.value));
    store.op = OPC_IASTORE | uint32_t(c.subtype) << 16;
    store.q.flags = uint16_t(15 << 12);
    Lines lines;
    buildOnLocals(words, result, [&] {
      oprnd list[4] = {intLocal(0), intImmediate(1), intImmediate(c.value), vacant_oprnd()};
      listed();
      gen_iastore(&st, c.subtype, list, &slot);
      lines = listed();
    });
    bool cleared = false, immediate = false;
    for (const std::string& line : lines) {
      cleared = cleared || std::regex_search(line, std::regex(R"(^xor (\w+), \1$)"));
      immediate = immediate || std::regex_search(line, std::regex(R"(^mov \[.*\], [0-9a-f]+h$)"));
    }
    EXPECT_EQ(cleared, c.fromRegister) << ::testing::PrintToString(lines);
    EXPECT_EQ(immediate, !c.fromRegister) << ::testing::PrintToString(lines);
    memset(array, 0xEE, sizeof array);
    words[0] = int32_t(uintptr_t(array));
    run();
    int32_t got = 0;
    memcpy(&got, array + 8 + c.size, size_t(c.size));
    const int32_t mask = c.size == 4 ? -1 : (1 << (8 * c.size)) - 1;
    EXPECT_EQ(got & mask, c.value & mask);
    EXPECT_EQ(array[8], 0xEE);
  }
  // An address constant (an object the code names) is stored as the
  // reference itself, not the word it points at.
  static int32_t object[2] = {0x0BADF00D, 0};
  store.op = OPC_AASTORE;
  buildOnLocals(words, result, [&] {
    oprnd reference = intImmediate(int32_t(uintptr_t(object)));
    reference.op_otype = OP_ADDRESS;
    oprnd list[4] = {intLocal(0), intImmediate(1), reference, vacant_oprnd()};
    gen_iastore(&st, 0, list, &slot);
  });
  memset(array, 0xEE, sizeof array);
  words[0] = int32_t(uintptr_t(array));
  run();
  int32_t stored = 0;
  memcpy(&stored, array + 8 + 4, 4);
  EXPECT_EQ(stored, int32_t(uintptr_t(object)));
}

// A switch whose scratch pool cannot be made writes "JIT ERROR:" and its
// emitter's name to the error stream and its exit to the code trace, emits
// nothing and gives the compile up.
TEST_F(GeneratorTest, ASwitchWithoutItsScratchPoolGivesTheCompileUp) {
  int targets[7] = {2, 2, 2, 2, 2, 2, 2};
  // The method's code trace.
  minfo.channels[CH_CODE] = trace;
  block[1].n_fwd_entry = 7;
  block[1].fwd_entry = targets;
  for (const bool lookup : {false, true}) {
    SCOPED_TRACE(lookup ? "lookupswitch" : "tableswitch");
    // Six keys: 0 to 5 of a table, or six pairs of a lookup block.
    static const uint8_t pairs[8 + 6 * 8] = {0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, 9,
                                             0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0, 5, 0, 0, 0, 9,
                                             0, 0, 0, 6, 0, 0, 0, 9};
    codeattribute sw{};
    sw.op = OPC_SWITCH | uint32_t(lookup ? SWITCH_OP_LOOKUP : SWITCH_OP_TABLE) << 16;
    sw.word[1] = lookup ? 6 : 0;
    sw.word[2] = lookup ? uint32_t(uintptr_t(pairs)) : 5;
    codeattribute* slot = &sw;
    oprnd key = intLocal(0);
    st.cp = code;
    uint8_t* const before = st.cp;
    torvane::jit_mem_set_heap_limit(torvane::jit_mem_heap_used());
    std::vector<void*> filler;
    for (uint32_t size : {60000u, 4000u, 200u, 8u})
      while (void* p = torvane::jit_mem_alloc(size, torvane::MEM_ATTACH)) filler.push_back(p);
    testing::internal::CaptureStderr();
    const int answer = lookup ? gen_lookupswitch(&st, &key, &slot, -1) : gen_tableswitch(&st, &key, &slot, -1);
    const std::string err = testing::internal::GetCapturedStderr();
    for (void* p : filler) torvane::jit_mem_free(p);
    torvane::jit_mem_set_heap_limit(0);
    EXPECT_EQ(answer, QUAD_FAILED);
    EXPECT_EQ(err, std::string("JIT ERROR:") + (lookup ? "gen_lookupswitch\n" : "gen_tableswitch\n"));
    EXPECT_EQ(st.cp, before);
    fflush(trace);
    EXPECT_NE(std::string(traceText, traceSize).find(lookup ? "Exitting from gen_lookupswitch\n"
                                                            : "Exitting from gen_tableswitch\n"),
              std::string::npos);
  }
  minfo.channels[CH_CODE] = nullptr;
}

// A long field stored from an int (the second half vacant): the high word
// is the int's sign, made by shifting the int's own register after the low
// word is stored when the int's unit ends its life there, and in a copy
// otherwise; the field gets the sign-extended value either way.
TEST_F(GeneratorTest, ALongStoreOfADyingIntShiftsItsRegisterInPlace) {
  static int32_t words[4];
  static int32_t result[4];
  alignas(8) static int32_t object[6];
  useFourLocals();
  jvm::fieldblock field{};
  field.u.offset = 4;  // at the object + 12
  codeattribute put{};
  put.op = OPC_LPUTFIELD;
  put.q.flags = uint16_t(15 << 12);
  codeattribute* slot = &put;
  for (const bool dies : {true, false}) {
    SCOPED_TRACE(dies ? "dies" : "lives");
    unit valueUnit{};
    valueUnit.tag = uint16_t(TP_INT << 4 | MC_LOCAL | (dies ? UNIT_LAST_USE : 0));
    valueUnit.data = 1;
    Lines lines;
    buildOnLocals(words, result, [&] {
      oprnd objectRef = intLocal(0), low = intLocal(1), high = vacant_oprnd();
      low.op_dunit = &valueUnit;
      // The int in a register first, as its computation leaves it.
      const int r = _get_rd_int_oprnd(&st, low, 0, -1);
      _free_int_reg(&st, r, 0, 0, 1);
      listed();
      gen_lputfield(&st, &field, &objectRef, &low, &high, &slot);
      lines = listed();
    });
    std::string shifted, stored;
    bool copied = false;
    for (const std::string& line : lines) {
      std::smatch m;
      if (std::regex_search(line, m, std::regex(R"(^sar (\w+), 31$)"))) shifted = m[1];
      if (std::regex_search(line, m, std::regex(R"(^mov \[\w+\+0ch\], (\w+)$)"))) stored = m[1];
      copied = copied || std::regex_search(line, std::regex(R"(^mov e\w\w, e\w\w$)"));
    }
    EXPECT_EQ(copied, !dies) << ::testing::PrintToString(lines);
    EXPECT_FALSE(shifted.empty()) << ::testing::PrintToString(lines);
    if (dies) {
      EXPECT_EQ(shifted, stored) << ::testing::PrintToString(lines);
    }
    for (const int32_t v : {-9, 7}) {
      memset(object, 0xEE, sizeof object);
      words[0] = int32_t(uintptr_t(object));
      words[1] = v;
      run();
      EXPECT_EQ(object[3], v);
      EXPECT_EQ(object[4], v < 0 ? -1 : 0);
      EXPECT_EQ(object[2], int32_t(0xEEEEEEEE));
    }
  }
}

// A float or double field of the null constant, read and then written: each
// access becomes the unconditional throw of NullPointerException, the
// store's value (on the x87 stack when it throws) popped on the thrower's
// path, and the x87 stack's model goes on as if the accesses had run: the
// read leaves a value for the store, the store takes it off.
TEST_F(GeneratorTest, FloatingFieldsOfTheNullConstantThrowUnconditionally) {
  struct Case {
    uint8_t get, put;
    uint16_t type;
  };
  for (const Case& c : {Case{OPC_FGETFIELD, OPC_FPUTFIELD, TP_FLOAT}, Case{OPC_DGETFIELD, OPC_DPUTFIELD, TP_DOUBLE}}) {
    SCOPED_TRACE(c.type);
    st.cp = code;
    init_reg_manager(&st, minfo.wsid);
    jvm::fieldblock field{};
    field.u.offset = 4;
    unit nullObject{}, top{};
    nullObject.tag = uint16_t(TP_OBJECT << 4 | MC_POS_LITERAL);
    top.tag = uint16_t(c.type << 4 | MC_STACKTOP);
    codeattribute get{}, put{};
    get.op = c.get;
    get.word[5] = uint32_t(uintptr_t(&field));
    get.q.flags = OPERANDS_ONE;
    get.q.destination = top;
    get.q.first = nullObject;
    put.op = c.put;
    put.word[5] = uint32_t(uintptr_t(&field));
    put.q.flags = OPERANDS_TWO;
    put.q.first = nullObject;
    put.q.second = top;
    codeattribute* quads[2] = {&get, &put};
    block[1].code = quads;
    block[1].n_code = 2;
    std::vector<Lines> emitted;
    for (int k = 0; k < 2; ++k) {
      st.codeattr_idx = k;
      quad_context q{&st, &quads[k], k == 0 ? &quads[1] : nullptr, 1, 0, k};
      listed();
      ASSERT_EQ(find_quad_row(quad_opcode(quads[k]))(q), QUAD_GENERATED) << k;
      emitted.push_back(listed());
      EXPECT_EQ(st.fp_stack_top, k == 0 ? 1 : 0) << k;
    }
    EXPECT_EQ(st.hw_fp_stack_top, st.hw_fp_stack_bottom);
    const auto at = [](const Lines& lines, const std::string& text) {
      return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    // The read: the thrower called, then 0.0 for the value never read.
    const Lines& read = emitted[0];
    EXPECT_LT(at(read, "call ofs_exc_null_pointer"), at(read, "fldz")) << ::testing::PrintToString(read);
    EXPECT_EQ(at(read, "fldz"), std::ptrdiff_t(read.size()) - 1) << ::testing::PrintToString(read);
    // The store: the value popped before the thrower's call, and again
    // after it for the model; no access to memory.
    const Lines& store = emitted[1];
    EXPECT_EQ(at(store, "fstp ST(0)"), 0) << ::testing::PrintToString(store);
    EXPECT_EQ(store.back(), "fstp ST(0)") << ::testing::PrintToString(store);
    EXPECT_LT(at(store, "call ofs_exc_null_pointer"), std::ptrdiff_t(store.size()) - 1);
    for (const Lines* lines : {&read, &store})
      for (const std::string& line : *lines) EXPECT_EQ(line.find("ptr ["), std::string::npos) << line;
    block[1].code = nullptr;
    block[1].n_code = 0;
  }
}

// A static read into a local is loaded straight into the register the
// local already has, and the local holds the static's value.
TEST_F(GeneratorTest, AStaticIsReadIntoItsDestinationsOwnRegister) {
  static int32_t words[4];
  static int32_t result[4];
  static jvm::fieldblock field{};
  field.u.static_value = 0x1234567;
  useFourLocals();
  codeattribute get{};
  get.op = OPC_IGETSTATIC;
  get.word[5] = uint32_t(uintptr_t(&field));
  codeattribute* slot = &get;
  std::string held, loaded;
  buildOnLocals(words, result, [&] {
    const oprnd t = intLocal(2);
    listed();
    _free_int_reg(&st, _get_rd_int_oprnd(&st, t, 0, -1), 0, 0, 1);
    std::smatch m;
    for (const std::string& line : listed())
      if (std::regex_search(line, m, std::regex(R"(^mov (e\w\w), \[esp)"))) held = m[1];
    oprnd target = t;
    gen_igetstatic(&st, &target, &slot);
    for (const std::string& line : listed())
      if (std::regex_search(line, m, std::regex(R"(^mov (e\w\w), \[[0-9a-f]+h\]$)"))) loaded = m[1];
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _spillout_ireg(&st, r, 0);
  });
  ASSERT_FALSE(held.empty());
  EXPECT_EQ(loaded, held);
  words[2] = 5;
  run();
  EXPECT_EQ(result[2], 0x1234567);
}

// An unresolved string constant of an inlined body is resolved and read in
// the inlined method's own constant pool, not in the compiled method's.
TEST_F(GeneratorTest, AnInlinedStringConstantIsReadFromItsOwnMethodsPool) {
  static jvm::cp_item_type outerPool[8], innerPool[8];
  static jvm::ClassClass outerClass{}, innerClass{};
  static jvm::methodblock inner{};
  outerClass.constantpool = outerPool;
  innerClass.constantpool = innerPool;
  mb.fb.clazz = &outerClass;
  inner.fb.clazz = &innerClass;
  codeattribute sconst{};
  sconst.op = OPC_SCONST | CATTR_UNRESOLVED;
  sconst.word[1] = 5;
  codeattribute* slot = &sconst;
  const auto hex = [](const void* p) {
    char text[16];
    snprintf(text, sizeof text, "%08x", unsigned(uintptr_t(p)));
    return std::string(text);
  };
  struct Case {
    const char* form;
    jvm::methodblock* quadMethod;
    jvm::methodblock* owner;
    jvm::cp_item_type* pool;
  } const cases[] = {
      {"the compiled method's own", nullptr, &mb, outerPool},
      {"an inlined method's", &inner, &inner, innerPool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    md.quad_method = c.quadMethod;
    oprnd t = intLocal(1);
    listed();
    gen_sconst_unresolved(&st, &t, &slot);
    std::string block, load;
    std::smatch m;
    for (const std::string& line : listed()) {
      if (std::regex_search(line, m, std::regex(R"(^mov ebx, ([0-9a-f]+)h$)"))) block = m[1];
      if (std::regex_search(line, m, std::regex(R"(^mov e\w\w, \[([0-9a-f]+)h\]$)"))) load = m[1];
    }
    for (int r = 0; r < NUMBER_OF_INT_REG; ++r) _spillout_ireg(&st, r, 0);
    EXPECT_EQ(block, hex(c.owner));
    EXPECT_EQ(load, hex(&c.pool[5]));
  }
  md.quad_method = nullptr;
}

// The field, static and string-constant code given what the quadruple
// phase never hands it stops the compile, naming the broken condition.
TEST_F(GeneratorTest, BrokenFieldInvariantsStopTheCompileNamingTheCondition) {
  static jvm::fieldblock field{};
  codeattribute late{}, other{};
  late.op = OPC_IGETFIELD | CATTR_UNRESOLVED;
  late.word[5] = uint32_t(uintptr_t(&field));
  other.op = OPC_IGETSTATIC;
  other.word[5] = uint32_t(uintptr_t(&field));
  codeattribute *lateSlot = &late, *otherSlot = &other;
  memop_regs m{};
  oprnd vacant = vacant_oprnd(), local = intLocal(1), object = intLocal(0);
  struct Case {
    const char* form;
    std::function<void()> call;
    const char* text;
  } const cases[] = {
      {"unresolved field", [&] { get_field_memop_regs(&st, &m, &lateSlot); }, R"(!Is_UnResolve\(cattr\))"},
      {"no record", [&] { get_static_memop_regs(&st, nullptr, &otherSlot); }, "'memop_regs'"},
      {"string constant of a static", [&] { get_sconst_memop_regs(&st, &m, &otherSlot); },
       "Get_OPC\\(cattr\\) == OPC_SCONST"},
      {"long static's high half alone", [&] { gen_lgetstatic(&st, &vacant, &local, &otherSlot); },
       R"(is_op_vacant\(toperand2\))"},
      {"long field's high half alone", [&] { gen_lgetfield(&st, &vacant, &local, &object, &otherSlot); },
       R"(is_op_vacant\(toperand2\))"},
      {"long store without a value", [&] { gen_lputfield(&st, &field, &object, &vacant, &vacant, &otherSlot); },
       R"(!is_op_vacant\(soperand2\))"},
      {"class word at a local", [&] { gen_classfieldload(&st, &local, &object, &local); },
       R"(is_op_immediate\(soperand1\))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_DEATH(c.call(), c.text);
  }
}

// The element forms fold a constant index ('C') into the displacement and
// pass a register index on; the memory arithmetic forms of size 4; the
// calls through an address and a memory word.
TEST_F(GeneratorTest, ElementCallAndWordFormsWriteTheirInstructions) {
  struct Case {
    const char* want;
    std::function<void()> emit;
  } const cases[] = {
      {"mov [eax+14h], ecx", [&] { gen_move_elem_gr(&st, EAX, 3, 4, 8, ECX, SZ_DWORD, MEMCLASS_FIXED | Mem_Write_OP, 'C'); }},
      {"mov [eax+edx*4+08h], ecx",
       [&] { gen_move_elem_gr(&st, EAX, EDX, 4, 8, ECX, SZ_DWORD, MEMCLASS_FIXED | Mem_Write_OP, 'R'); }},
      {"mov [eax+0bh], 07h",
       [&] { gen_move_elem_i4(&st, EAX, 3, 1, 8, 7, SZ_BYTE, MEMCLASS_FIXED | Mem_Write_OP, 'C'); }},
      {"lea ecx, [eax+28h]", [&] { gen_lea_gr_elem(&st, ECX, EAX, 4, 8, 8, 'C'); }},
      {"lea ecx, [eax+edx*2+08h]", [&] { gen_lea_gr_elem(&st, ECX, EAX, EDX, 2, 8, 'R'); }},
      {"add dword ptr [esp+10h], ecx", [&] { gen_arithmetic_mm_gr4(&st, ARITH_ADD, ESP, 0, 0, 16, ECX, MEMCLASS_FIXED | Mem_Write_OP); }},
      {"xor dword ptr [esp+10h], 01h",
       [&] { gen_arithmetic_mm_i4_4(&st, ARITH_XOR, ESP, 0, 0, 16, 1, MEMCLASS_FIXED | Mem_Write_OP); }},
      {"call [ecx]", [&] { gen_call_mm(&st, ECX, 0); }},
      {"call [ecx+8]", [&] { gen_call_mm(&st, ECX, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    listed();
    uint8_t* const from = st.cp;
    c.emit();
    const Lines lines = listed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].compare(0, strlen(c.want), c.want), 0) << lines[0];
    // The byte store's own opcode.
    if (strstr(c.want, "07h")) {
      EXPECT_EQ(from[0], 0xC6);
    }
  }
  // A call to an address is relative to the instruction's end.
  uint8_t* const at = st.cp;
  gen_call_addr(&st, uint32_t(uintptr_t(at)) + 0x105);
  ASSERT_EQ(st.cp - at, 5);
  EXPECT_EQ(at[0], 0xE8);
  EXPECT_EQ(at[1] | at[2] << 8 | at[3] << 16 | at[4] << 24, 0x100);
}

// A record's value into one register or two: a narrow one widened by its
// sign, an int's sign into the second register, no second register as the
// one-register load, a long's high word alone.
TEST_F(GeneratorTest, RecordLoadsWidenAndSignExtendByTheRecord) {
  memop_regs m{};
  m.breg = ESI;
  m.offset = 12;
  m.mem_class = 0x10;
  m.opm_type = OPM_MEMORY;
  struct Case {
    int size;
    bool is_signed;
    int low, high;
    Lines want;
    uint8_t opcode;  // the second byte of a widening load's opcode
  } const cases[] = {
      {SZ_BYTE, true, EAX, 0, {"movsx eax, [esi+0ch]"}, 0xBE},
      {SZ_WORD, false, EAX, 0, {"movzx eax, [esi+0ch]"}, 0xB7},
      {SZ_DWORD, false, ECX, EBX, {"mov ecx, [esi+0ch]", "mov ebx, ecx", "sar ebx, 31"}, 0},
      {SZ_QWORD, false, ECX, 0, {"mov ecx, [esi+0ch]"}, 0},
      {SZ_QWORD, false, ECX, EBX, {"mov ecx, [esi+0ch]", "mov ebx, [esi+10h]"}, 0},
      {SZ_QWORD, false, ESI, EBX, {"mov ebx, [esi+10h]", "mov esi, [esi+0ch]"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want[0]);
    m.size = c.size;
    m.is_signed = c.is_signed;
    listed();
    uint8_t* const from = st.cp;
    gen_move_gr2_memop(&st, c.low, c.high, m);
    if (c.opcode) {
      EXPECT_EQ(from[1], c.opcode);
    }
    const Lines lines = listed();
    ASSERT_EQ(lines.size(), c.want.size());
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].compare(0, c.want[i].size(), c.want[i]), 0) << lines[i] << " for " << c.want[i];
  }
  m.size = SZ_QWORD;
  listed();
  gen_move_gr_memop_high(&st, EDX, m);
  const Lines high = listed();
  ASSERT_EQ(high.size(), 1u);
  EXPECT_EQ(high[0].compare(0, 18, "mov edx, [esi+10h]"), 0) << high[0];
}
