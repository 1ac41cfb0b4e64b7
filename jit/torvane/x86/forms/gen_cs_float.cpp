// The x87 instruction forms and the resource masks all forms share.
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

namespace torvane {

uint32_t cs_reg_bit(int reg) {
  static constexpr uint32_t bits[9] = {0, 1, 2, 4, 8, ESP_REG, 16, 32, 64};
  return reg >= 0 && reg <= EDI ? bits[reg] : 0;
}

uint32_t cs_address_regs(int base, int index, int scale) {
  uint32_t mask = cs_reg_bit(base);
  if (index != 0 || scale != 0) mask |= cs_reg_bit(index);
  return mask;
}

void leave_cs_scope_for_barrier(instgenattribute* st, bool* reopened) {
  *reopened = is_CS_scope(st) && !(st->flags & IATTR_NO_SCHEDULING);
  if (*reopened) close_cs_scope(st);
}

void enter_cs_scope_after_barrier(instgenattribute* st, bool reopened) {
  if (reopened) open_cs_scope(st);
}

namespace {

bool pentiumPro() { return gStart.processorType == PROCESSOR_PENTIUM_PRO; }

// What an x87 form tells the scheduler beyond its bytes.
struct x87_attr {
  int latency;        // Pentium
  int latency_pro;    // Pentium Pro
  uint32_t pipe;      // pairing and decoder class
  bool memory = false;
  uint32_t mem_class = 0;
  uint32_t rd_areg = 0;
  int32_t disp = 0;
  uint32_t wt_reg = FPU_REG;
};

x87_attr memory_attr(int latency, uint32_t pipe, int base, int index, int scale, int32_t disp, uint32_t memClass) {
  x87_attr a{latency, latency, pipe};
  a.memory = true;
  a.mem_class = memClass;
  a.rd_areg = cs_address_regs(base, index, scale);
  const uint32_t b = uint32_t(base);
  a.disp = (b == 0 || b > uint32_t(EDI)) ? 0 : disp;
  return a;
}

// The scheduled skeleton: the encoder writes into the input record, which
// the form fills itself (no 7-byte rule for x87 instructions).
template <class Encode>
int scheduled(instgenattribute* st, const x87_attr& a, Encode encode) {
  if (!is_CS_scope(st)) return encode();
  cs_inst* in = st->cs_ctrl->input_buf;
  const int len = encode_into_record(st, encode);
  in->len = len;
  in->rd_dreg = FPU_REG;
  if (a.memory && (a.mem_class & 0x42) == MEMCLASS_FRAME) in->rd_dreg |= ESP_REG;
  in->rd_areg = a.memory ? a.rd_areg : 0;
  in->wt_reg = a.wt_reg;
  in->op_attrib = a.memory ? cs_try_attr(st, a.mem_class) : Mem_None_OP;
  in->mofst = a.memory ? a.disp : 0;
  in->latency = pentiumPro() ? a.latency_pro : a.latency;
  in->alu = a.pipe;
  cs_insert_inst(st);
  return len;
}

// The slot an instruction works on must be the top: the loaded slot (treg),
// the stored one (sreg) or the one operated on (reg).
void require_loaded_top(instgenattribute* inst_attr, int treg) { JIT_CHECK(st_f86(inst_attr, treg) == FPR0); }
void require_stored_top(instgenattribute* inst_attr, int sreg) { JIT_CHECK(st_f86(inst_attr, sreg) == FPR0); }
void require_top(instgenattribute* inst_attr, int reg) { JIT_CHECK(st_f86(inst_attr, reg) == FPR0); }

using fr_fr_encoder = int (*)(instgenattribute*, int, int, int);

// Two-register arithmetic: op ST, ST(i) into the top, or op ST(i), ST
// (popping or not) into a deeper register.
int arith_fr_fr(instgenattribute* st, fr_fr_encoder encode, int latency, int latencyPro, int dst, int src, int pop) {
  const int d = st_f86(st, dst);
  const int s = st_f86(st, src);
  if (d == FPR0)
    JIT_CHECK(pop == NO_POP);
  else
    JIT_CHECK(s == FPR0);
  return scheduled(st, {latency, latencyPro, 0x10000}, [&] { return encode(st, d, s, pop); });
}

using top_encoder = int (*)(instgenattribute*);

int on_top(instgenattribute* st, top_encoder encode, int reg, int latency, uint32_t pipe) {
  require_top(st, reg);
  return scheduled(st, {latency, latency, pipe}, [&] { return encode(st); });
}

}  // namespace

// ---------------------------------------------------------------- memory

int gen_fld_fr_mm4(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, uint32_t memClass) {
  require_loaded_top(st, dst);
  return scheduled(st, memory_attr(1, 0x10000, base, index, scale, disp, memClass),
                   [&] { return _gen_fld_real4_mm(st, base, index, scale, disp); });
}

int gen_fld_fr_mm8(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, uint32_t memClass) {
  require_loaded_top(st, dst);
  return scheduled(st, memory_attr(1, 0x10000, base, index, scale, disp, memClass),
                   [&] { return _gen_fld_real8_mm(st, base, index, scale, disp); });
}

int gen_fst_mm4_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                   int pop) {
  require_stored_top(st, src);
  return scheduled(st, memory_attr(0, 0, base, index, scale, disp, memClass),
                   [&] { return _gen_fst_real4_mm(st, base, index, scale, disp, pop); });
}

int gen_fst_mm8_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                   int pop) {
  require_stored_top(st, src);
  return scheduled(st, memory_attr(0, 0, base, index, scale, disp, memClass),
                   [&] { return _gen_fst_real8_mm(st, base, index, scale, disp, pop); });
}

int gen_fild_fr_mm(instgenattribute* st, int dst, int base, int index, int scale, int32_t disp, int size,
                   uint32_t memClass) {
  JIT_CHECK(size == SZ_DWORD || size == SZ_QWORD);
  require_loaded_top(st, dst);
  x87_attr a = memory_attr(3, 0, base, index, scale, disp, memClass);
  a.wt_reg |= FLAGS_REG;
  return scheduled(st, a, [&] { return _gen_fild_mm(st, base, index, scale, disp, size); });
}

int gen_fist_mm4_fr(instgenattribute* st, int base, int32_t disp, int src, uint32_t memClass) {
  require_stored_top(st, src);
  return scheduled(st, memory_attr(0, 0, base, 0, 0, disp, memClass),
                   [&] { return _gen_fist_dword_mm(st, base, disp); });
}

int gen_fistp_mm8_fr(instgenattribute* st, int base, int32_t disp, int src, uint32_t memClass) {
  require_stored_top(st, src);
  return scheduled(st, memory_attr(0, 0, base, 0, 0, disp, memClass),
                   [&] { return _gen_fistp_qword_mm(st, base, disp); });
}

int gen_fst_elem4_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                     int pop, char indexKind) {
  JIT_CHECK(indexKind != 'C' || scale == 4);
  fold_element_index(indexKind, &index, &scale, &disp);
  return gen_fst_mm4_fr(st, base, index, scale, disp, src, memClass, pop);
}

int gen_fst_elem8_fr(instgenattribute* st, int base, int index, int scale, int32_t disp, int src, uint32_t memClass,
                     int pop, char indexKind) {
  JIT_CHECK(indexKind != 'C' || scale == 8);
  fold_element_index(indexKind, &index, &scale, &disp);
  return gen_fst_mm8_fr(st, base, index, scale, disp, src, memClass, pop);
}

int gen_fldcw_mm(instgenattribute* st, int offset, uint32_t memClass) {
  x87_attr a{7, 7, 0};
  a.memory = true;
  a.mem_class = memClass;
  a.disp = offset;
  return scheduled(st, a, [&] { return _gen_fldcw(st, offset); });
}

int gen_fld_fr_real10_const(instgenattribute* st, int dst, int offset) {
  require_loaded_top(st, dst);
  x87_attr a{3, 3, 0};
  a.memory = true;
  a.mem_class = MEMCLASS_FIXED;
  a.disp = offset;
  return scheduled(st, a, [&] { return _gen_fld_real10_const(st, offset); });
}

// ---------------------------------------------------------------- registers

int gen_move_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  const int d = st_f86(st, dst);
  const int s = st_f86(st, src);
  if (s < d) {
    JIT_CHECK(s == FPR0);
    return scheduled(st, {1, 1, 0x10000}, [&] { return _gen_fmove_fr_fr(st, d, s, pop); });
  }
  // A load: the new top is counted already, and fld ST(i) addresses the
  // source as the stack stood before the push.
  JIT_CHECK(d == FPR0 && s >= 1);
  return scheduled(st, {1, 1, 0x10000}, [&] { return _gen_fmove_fr_fr(st, FPR0, s - 1, NO_POP); });
}

int gen_move_fr_fr_pop(instgenattribute* st, int dst, int src) { return gen_move_fr_fr(st, dst, src, 1); }

int gen_fld_fr_const(instgenattribute* st, int dst, int which) {
  require_loaded_top(st, dst);
  return scheduled(st, {2, 2, which == 0 ? 0x10000u : 0u}, [&] { return _gen_fld_const(st, which); });
}

int gen_fxch_fr(instgenattribute* st, int r1, int r2) {
  const int a = st_f86(st, r1);
  const int b = st_f86(st, r2);
  return scheduled(st, {1, 1, 0x10000}, [&] { return _gen_fxch_fr_fr(st, a, b); });
}

int gen_fpop(instgenattribute* st) {
  return scheduled(st, {1, 1, 0x10000}, [&] { return _gen_fstp_st0(st); });
}

int gen_fdecstp_cs(instgenattribute* st) {
  return scheduled(st, {1, 1, 0x10000}, [&] { return _gen_fdecstp(st); });
}

int gen_fnstsw_ax(instgenattribute* st) {
  x87_attr a{0, 0, 0};
  a.wt_reg = cs_reg_bit(EAX);
  return scheduled(st, a, [&] { return _gen_fnstsw_ax(st); });
}

int gen_fadd_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  return arith_fr_fr(st, _gen_fadd_fr_fr, 3, 3, dst, src, pop);
}
int gen_fsub_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  return arith_fr_fr(st, _gen_fsub_fr_fr, 1, 1, dst, src, pop);
}
int gen_fsubr_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  return arith_fr_fr(st, _gen_fsubr_fr_fr, 1, 1, dst, src, pop);
}
int gen_fmul_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  return arith_fr_fr(st, _gen_fmul_fr_fr, 3, 5, dst, src, pop);
}
int gen_fdiv_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  return arith_fr_fr(st, _gen_fdiv_fr_fr, 39, 17, dst, src, pop);
}
int gen_fdivr_fr_fr(instgenattribute* st, int dst, int src, int pop) {
  return arith_fr_fr(st, _gen_fdivr_fr_fr, 1, 1, dst, src, pop);
}

int gen_fprem_fr_fr(instgenattribute* st, int r1, int r2) {
  const int divisor = st_f86(st, r1);
  const int dividend = st_f86(st, r2);
  return scheduled(st, {70, 70, 0}, [&] { return _gen_fprem(st, divisor, dividend); });
}

int gen_fchs_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fchs, reg, 1, 0); }
int gen_fabs_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fabs, reg, 1, 0x10000); }
int gen_fsin_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fsin, reg, 16, 0); }
int gen_fcos_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fcos, reg, 16, 0); }
int gen_fptan_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fptan, reg, 16, 0); }
int gen_fsqrt_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fsqrt, reg, 70, 0x10000); }
int gen_frndint_fr(instgenattribute* st, int reg) { return on_top(st, _gen_frndint, reg, 9, 0); }
int gen_fprem1_fr(instgenattribute* st, int reg) { return on_top(st, _gen_fprem1, reg, 70, 0); }
int gen_fninit(instgenattribute* st) {
  return scheduled(st, {12, 12, 0}, [&] { return _gen_fninit(st); });
}

// ---------------------------------------------------------------- barriers

namespace {

int fop_fr_mm(instgenattribute* st, int kind, int reg, int base, int index, int scale, int32_t disp, int size) {
  JIT_CHECK(reg == FPR0);
  return emit_as_barrier(st, [&] { return _gen_FARITH_mm(st, kind, base, index, scale, disp, size); });
}

}  // namespace

int gen_fadd_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size) {
  return fop_fr_mm(st, FARITH_ADD, reg, base, index, scale, disp, size);
}
int gen_fsub_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size) {
  return fop_fr_mm(st, FARITH_SUB, reg, base, index, scale, disp, size);
}
int gen_fsubr_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size) {
  return fop_fr_mm(st, FARITH_SUBR, reg, base, index, scale, disp, size);
}
int gen_fmul_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size) {
  return fop_fr_mm(st, FARITH_MUL, reg, base, index, scale, disp, size);
}
int gen_fdiv_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size) {
  return fop_fr_mm(st, FARITH_DIV, reg, base, index, scale, disp, size);
}
int gen_fdivr_fr_mm(instgenattribute* st, int reg, int base, int index, int scale, int32_t disp, int size) {
  return fop_fr_mm(st, FARITH_DIVR, reg, base, index, scale, disp, size);
}

}  // namespace torvane
