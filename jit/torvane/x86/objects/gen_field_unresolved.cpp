// Fields, statics and string constants whose references the compile could
// not resolve. A field or static access becomes a site: a call of a stub
// after the method body, padded to the length of the final instruction(s).
// The stub saves EAX, ECX and EBX, hands the run time's resolver gate the
// site's parameter (the constant-pool index; bit 31 the value is unused,
// bit 30 only the low word of a long is wanted) in EAX, the x87 map in ECX
// and the method block in EBX; behind its ret lie the models of the final
// instructions with a placeholder displacement. The gate resolves the
// reference, rewrites the site from the models and returns to the site,
// which then runs the access; later runs never reach the stub.
//
// The registers are chosen before the site as the final instruction needs
// them, exactly as the resolved access would choose them. The gate keeps
// the x87 values the map names; a site is made only with the x87 stack
// empty, or holding only the value a float store takes.
//
// A string constant is inline: a short jump first to the next
// instruction, the resolver call, then the load of the constant-pool slot;
// the resolver points the jump at the load once the slot holds the string.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/objects/gen_clinit.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>

namespace torvane {
namespace {

constexpr int kLdcHelper = 0;
constexpr int kGetstaticHelper = 2;
constexpr int kPutstaticHelper = 3;
constexpr int kGetfieldHelper = 4;
constexpr int kPutfieldHelper = 5;
constexpr uint32_t kUnused = 0x80000000u;
constexpr uint32_t kLowWordOnly = 0x40000000u;
// Forces the 32-bit displacement form of a model; the resolver writes the
// real one.
constexpr int32_t kDisplacementMark = int32_t(0xDEADBEEF);
// Three pushes, three moves, the call, three pops and ret (27 bytes) and
// at most two ten-byte models.
constexpr int kStubReserve = 48;
constexpr uint32_t MC_FIXED_ADDRESS = 4;
constexpr uint16_t NO_NULL_CHECK = 15;

enum class model : uint8_t { none, load, load_pair, fld4, fld8, store, store_imm, store_pair, store_pair_imm, fstp4, fstp8 };

struct field_site {
  field_site* next;
  uint8_t* call_end;  // the code right after the site's call
  methodblock* mb;
  uint32_t param;
  uint32_t fp_map;
  int32_t base;                // encoder register of the object; 0 for a static
  int32_t first, second;       // registers or immediates of the model
  int16_t sp_offset;
  uint8_t helper;
  model form;
};

field_site*& sitesOf(instgenattribute* st) { return reinterpret_cast<field_site*&>(st->md->field_sites); }

int enc(int reg) { return ireg_to_encoder(reg); }
bool present(const oprnd* op) { return op && !is_op_vacant(*op); }
uint16_t checkMarker(codeattribute** quad) { return uint16_t((*quad)->q.flags >> 12); }
uint32_t regBit(int reg) { return reg >= 0 ? 1u << reg : 0; }

int siteLength(model form) {
  switch (form) {
    case model::store_imm: return 10;
    case model::load_pair:
    case model::store_pair: return 12;
    case model::store_pair_imm: return 20;
    default: return 6;
  }
}


// A register other than those in `keep`, reserved.
int scratchBesides(instgenattribute* st, uint32_t keep) { return _alloc_int_reg(st, ALL_INT_REGS & ~keep, keep); }

// The index names an entry of the constant pool of the quadruple's method
// (an inlined method's in its code).
void makeSite(instgenattribute* st, int helper, model form, uint32_t param, int32_t base, int32_t first,
              int32_t second) {
  // The x87 values the gate keeps: spilled from ST(0) up, reloaded in turn.
  const uint32_t fpMap = get_fp_stack_type_map(st);
  const bool reopen = is_CS_scope(st);
  if (reopen) close_cs_scope(st);
  // The resolver rewrites the site's first two bytes with one store, which
  // another processor sees whole only within one cache line.
  if (gStart.processors > 1) avoid_cache_line_cross(st, 0, 2);
  // The call's displacement is a placeholder until the stub is laid out.
  _gen_call_abs(st, TARGET_PLACEHOLDER);
  uint8_t* const callEnd = st->cp;
  const int length = (param & kUnused) ? 6 : siteLength(form);
  _gen_padding(st, length - 5);
  if (st->pass == 1) {
    ++st->md->field_site_count;
  } else {
    auto* site = static_cast<field_site*>(wmem_alloc(st->minfo->wsid, sizeof(field_site)));
    methodblock* const mb = quad_method_of(st);
    // The stub runs with the site call's return address on the stack.
    *site = {nullptr, callEnd, mb, param, fpMap, base, first, second, int16_t(st->md->current_sp_offset - 4),
             uint8_t(helper), form};
    field_site** tail = &sitesOf(st);
    while (*tail) tail = &(*tail)->next;
    *tail = site;
    jit_pass_code_printf(st, "  register_resolve_code_backpatch\n");
  }
  if (reopen) open_cs_scope(st);
}

bool sameStub(const field_site& a, const field_site& b) {
  return a.mb == b.mb && a.param == b.param && a.fp_map == b.fp_map && a.base == b.base && a.first == b.first &&
         a.second == b.second && a.sp_offset == b.sp_offset && a.helper == b.helper && a.form == b.form;
}

void patchCall(uint8_t* callEnd, const uint8_t* target) {
  const int32_t disp = int32_t(target - callEnd);
  memcpy(callEnd - 4, &disp, 4);
}

// The final instruction(s) the resolver copies into the site.
void emitModel(instgenattribute* st, const field_site& s) {
  if (s.param & kUnused) return;
  const int32_t d = kDisplacementMark;
  switch (s.form) {
    case model::load: _gen_move_gr_mm(st, s.first, s.base, 0, 0, d); break;
    case model::load_pair:
      _gen_move_gr_mm(st, s.first, s.base, 0, 0, d);
      _gen_move_gr_mm(st, s.second, s.base, 0, 0, d);
      break;
    case model::fld4: _gen_fld_real4_mm(st, s.base, 0, 0, d); break;
    case model::fld8: _gen_fld_real8_mm(st, s.base, 0, 0, d); break;
    case model::store: _gen_move_mm_gr(st, s.base, 0, 0, d, s.first, SZ_DWORD); break;
    case model::store_imm: _gen_move_mm_i4(st, s.base, 0, 0, d, s.first, SZ_DWORD); break;
    case model::store_pair:
      _gen_move_mm_gr(st, s.base, 0, 0, d, s.first, SZ_DWORD);
      _gen_move_mm_gr(st, s.base, 0, 0, d, s.second, SZ_DWORD);
      break;
    case model::store_pair_imm:
      _gen_move_mm_i4(st, s.base, 0, 0, d, s.first, SZ_DWORD);
      _gen_move_mm_i4(st, s.base, 0, 0, d, s.second, SZ_DWORD);
      break;
    case model::fstp4: _gen_fst_real4_mm(st, s.base, 0, 0, d, 1); break;
    case model::fstp8: _gen_fst_real8_mm(st, s.base, 0, 0, d, 1); break;
    case model::none: JIT_CHECK(false);
  }
}

// ---------------------------------------------------------------- reads

void getWord(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quad, int helper, uint32_t index) {
  const bool isField = object != nullptr;
  const bool unused = !present(t) && (!isField || checkMarker(quad) == NO_NULL_CHECK);
  const int o = isField ? _get_rd_int_oprnd(st, *object, 0, -1) : -1;
  if (unused) {
    makeSite(st, helper, model::load, index | kUnused, -1, -1, -1);
  } else {
    const int r = scratchBesides(st, regBit(o));
    st->md->use_regs |= uint8_t(regBit(o) | regBit(r));
    makeSite(st, helper, model::load, index, isField ? enc(o) : 0, enc(r), -1);
    if (isField) {
      _free_int_reg(st, o, 0, 0, 1);
      invalidate_lastuse_reg(st, *object);
    }
    if (present(t)) _assoc_int_oprnd(st, *t, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
    return;
  }
  if (isField) {
    _free_int_reg(st, o, 0, 0, 1);
    invalidate_lastuse_reg(st, *object);
  }
}

void getLong(instgenattribute* st, oprnd* low, oprnd* high, oprnd* object, codeattribute** quad, int helper,
             uint32_t index) {
  const bool isField = object != nullptr;
  const bool unused = !present(low) && !present(high) && (!isField || checkMarker(quad) == NO_NULL_CHECK);
  const int o = isField ? _get_rd_int_oprnd(st, *object, 0, -1) : -1;
  if (unused) {
    makeSite(st, helper, model::load, index | kUnused, -1, -1, -1);
  } else {
    const int lo = scratchBesides(st, regBit(o));
    const int hi = present(high) ? scratchBesides(st, regBit(o) | regBit(lo)) : -1;
    st->md->use_regs |= uint8_t(regBit(o) | regBit(lo) | regBit(hi));
    const int32_t base = isField ? enc(o) : 0;
    if (hi >= 0)
      makeSite(st, helper, model::load_pair, index, base, enc(lo), enc(hi));
    else
      makeSite(st, helper, model::load, index | kLowWordOnly, base, enc(lo), -1);
    if (isField) {
      _free_int_reg(st, o, 0, 0, 1);
      invalidate_lastuse_reg(st, *object);
    }
    if (present(low)) _assoc_int_oprnd(st, *low, lo, 0, 0);
    _free_int_reg(st, lo, 0, 0, 1);
    if (hi >= 0) {
      _assoc_int_oprnd(st, *high, hi, 0, 0);
      _free_int_reg(st, hi, 0, 0, 1);
    }
    return;
  }
  if (isField) {
    _free_int_reg(st, o, 0, 0, 1);
    invalidate_lastuse_reg(st, *object);
  }
}

void getFloat(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quad, int helper, bool isDouble,
              uint32_t index) {
  const bool isField = object != nullptr;
  const bool unused = !present(t) && (!isField || checkMarker(quad) == NO_NULL_CHECK);
  const int o = isField ? _get_rd_int_oprnd(st, *object, 0, -1) : -1;
  st->md->use_regs |= uint8_t(regBit(o));
  const model form = isDouble ? model::fld8 : model::fld4;
  makeSite(st, helper, form, index | (unused ? kUnused : 0), isField ? enc(o) : 0, -1, -1);
  if (isField) {
    _free_int_reg(st, o, 0, 0, 1);
    invalidate_lastuse_reg(st, *object);
  }
  if (unused) return;
  // The site pushed the value: the register manager's new top.
  const int p = fp_new_top(st);
  fp_result_from_top(st, *t, p, quad);
}

// ---------------------------------------------------------------- writes

// The value's register, or the immediate form when no register is free.
void putWord(instgenattribute* st, oprnd* object, oprnd* value, int helper, uint32_t index) {
  JIT_CHECK(!is_op_vacant(*value));
  const bool isField = object != nullptr;
  const int o = isField ? _get_rd_int_oprnd(st, *object, 0, -1) : -1;
  const int32_t base = isField ? enc(o) : 0;
  if (is_op_immediate(*value) && (!isField || count_free_int_regs(st, ALL_INT_REGS) == 0)) {
    makeSite(st, helper, model::store_imm, index, base, value->op_offset, -1);
  } else {
    const int v = _get_rd_int_oprnd(st, *value, 0, -1);
    makeSite(st, helper, model::store, index, base, enc(v), -1);
    if (v != o) _free_int_reg(st, v, 0, 0, 1);
  }
  invalidate_lastuse_reg(st, *value);
  if (isField) {
    _free_int_reg(st, o, 0, 0, 1);
    invalidate_lastuse_reg(st, *object);
  }
}

// Two immediates (a vacant high half is the low half's sign), or two
// registers; a vacant high half then gets the sign in a register of its own.
void putLong(instgenattribute* st, oprnd* object, oprnd* low, oprnd* high, int helper, uint32_t index) {
  JIT_CHECK(!is_op_vacant(*low));
  const bool isField = object != nullptr;
  const int o = isField ? _get_rd_int_oprnd(st, *object, 0, -1) : -1;
  const int32_t base = isField ? enc(o) : 0;
  const bool highVacant = is_op_vacant(*high);
  if (is_op_immediate(*low) && (highVacant || is_op_immediate(*high))) {
    const int32_t h = highVacant ? (low->op_offset < 0 ? -1 : 0) : high->op_offset;
    makeSite(st, helper, model::store_pair_imm, index, base, low->op_offset, h);
  } else {
    const int l = _get_rd_int_oprnd(st, *low, 0, -1);
    int h;
    if (highVacant) {
      h = scratchBesides(st, regBit(l) | regBit(o));
      gen_move_gr_gr(st, enc(h), enc(l));
      gen_shift_gr_i4(st, SHIFT_SAR, enc(h), 31);
    } else {
      h = _get_rd_int_oprnd(st, *high, 0, -1);
    }
    makeSite(st, helper, model::store_pair, index, base, enc(l), enc(h));
    if (h != o && h != l) _free_int_reg(st, h, 0, 0, 1);
    if (l != o) _free_int_reg(st, l, 0, 0, 1);
  }
  invalidate_lastuse_reg(st, *low);
  if (!highVacant) invalidate_lastuse_reg(st, *high);
  if (isField) {
    _free_int_reg(st, o, 0, 0, 1);
    invalidate_lastuse_reg(st, *object);
  }
}

void putFloat(instgenattribute* st, oprnd* object, oprnd* value, int helper, bool isDouble, uint32_t index) {
  const bool isField = object != nullptr;
  const int o = isField ? _get_rd_int_oprnd(st, *object, 0, -1) : -1;
  const int p = fp_source_on_top(st, *value);
  JIT_CHECK(st->hw_fp_stack_top - st->hw_fp_stack_bottom == 1);
  makeSite(st, helper, isDouble ? model::fstp8 : model::fstp4, index, isField ? enc(o) : 0, -1, -1);
  _free_fp_reg(st, p, 0, 0, 1);
  if (isField) {
    _free_int_reg(st, o, 0, 0, 1);
    invalidate_lastuse_reg(st, *object);
  }
}

uint32_t fieldIndex(codeattribute** quad) { return (*quad)->word[1]; }

}  // namespace

bool unresolved_site_fits(const instgenattribute* st, const oprnd* floatValue) {
  const int entries = st->hw_fp_stack_top - st->hw_fp_stack_bottom;
  if (entries == 0) return true;
  return floatValue && entries == 1 && is_op_stack(*floatValue) && fp_stack_fits(st, {floatValue});
}

void gen_igetfield_unresolved(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quad) {
  getWord(st, t, object, quad, kGetfieldHelper, fieldIndex(quad));
}
void gen_lgetfield_unresolved(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* object, codeattribute** quad) {
  getLong(st, t_low, t_high, object, quad, kGetfieldHelper, fieldIndex(quad));
}
void gen_fgetfield_unresolved(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quad) {
  getFloat(st, t, object, quad, kGetfieldHelper, quad_opcode(*quad) == OPC_DGETFIELD, fieldIndex(quad));
}
void gen_igetstatic_unresolved(instgenattribute* st, int index, oprnd* t) {
  getWord(st, t, nullptr, nullptr, kGetstaticHelper, uint32_t(index));
}
void gen_lgetstatic_unresolved(instgenattribute* st, int index, oprnd* low, oprnd* high) {
  getLong(st, low, high, nullptr, nullptr, kGetstaticHelper, uint32_t(index));
}
void gen_fgetstatic_unresolved(instgenattribute* st, int index, oprnd* t, codeattribute** quad) {
  getFloat(st, t, nullptr, quad, kGetstaticHelper, quad_opcode(*quad) == OPC_DGETSTATIC, uint32_t(index));
}
void gen_iputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* value) {
  putWord(st, object, value, kPutfieldHelper, uint32_t(index));
}
void gen_lputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* low, oprnd* high) {
  putLong(st, object, low, high, kPutfieldHelper, uint32_t(index));
}
void gen_fputfield_unresolved(instgenattribute* st, int index, oprnd* object, oprnd* value, codeattribute** quad) {
  putFloat(st, object, value, kPutfieldHelper, quad_opcode(*quad) == OPC_DPUTFIELD, uint32_t(index));
}
void gen_iputstatic_unresolved(instgenattribute* st, int index, oprnd* value) {
  putWord(st, nullptr, value, kPutstaticHelper, uint32_t(index));
}
void gen_lputstatic_unresolved(instgenattribute* st, int index, oprnd* low, oprnd* high) {
  putLong(st, nullptr, low, high, kPutstaticHelper, uint32_t(index));
}
void gen_fputstatic_unresolved(instgenattribute* st, int index, oprnd* value, codeattribute** quad) {
  putFloat(st, nullptr, value, kPutstaticHelper, quad_opcode(*quad) == OPC_DPUTSTATIC, uint32_t(index));
}

// The jump's displacement byte is 0 until the resolver points it 26 bytes
// on, past the call sequence to the load.
void gen_sconst_unresolved(instgenattribute* st, oprnd* t, codeattribute** quad) {
  if (!present(t)) return;
  const uint32_t index = (*quad)->word[1];
  // The constant's pool is that of the quadruple's own method, an inlined
  // one's where the quadruple came from an inlined body.
  methodblock* const mb = quad_method_of(st);
  const uint32_t fpMap = get_fp_stack_type_map(st);
  const bool reopen = is_CS_scope(st);
  if (reopen) close_cs_scope(st);
  _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(st->cp)) + 2, JMP_SHORT);
  _gen_push_gr(st, EAX);
  _gen_push_gr(st, ECX);
  _gen_push_gr(st, EBX);
  _gen_move_gr_i4(st, EAX, int32_t(index));
  _gen_move_gr_i4(st, ECX, int32_t(fpMap));
  _gen_move_gr_i4(st, EBX, int32_t(uintptr_t(mb)));
  _gen_call_helper(st, kLdcHelper);
  _gen_pop_gr(st, EBX);
  _gen_pop_gr(st, ECX);
  _gen_pop_gr(st, EAX);
  if (reopen) open_cs_scope(st);
  const int r = _get_rd_int_oprnd(st, *t, 1, -1);
  const jvm::cp_item_type* slot = &mb->fb.clazz->constantpool[index];
  gen_move_gr_mm(st, enc(r), int(uintptr_t(slot)), 0, 0, 0, SZ_DWORD, MC_FIXED_ADDRESS);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
}

// The stubs of the pass's sites; the sizing pass counts their bytes.
// Neighbouring sites of the same access share one stub.
void gen_field_site_stubs(instgenattribute* st) {
  if (st->pass == 1) {
    st->code_size += uint32_t(kStubReserve * st->md->field_site_count);
    st->md->field_site_count = 0;
    return;
  }
  for (field_site* s = sitesOf(st); s;) {
    patchCall(s->call_end, code_position(st));
    field_site* next = s->next;
    while (next && sameStub(*s, *next)) {
      patchCall(next->call_end, code_position(st));
      next = next->next;
    }
    if (st->md->current_sp_offset != s->sp_offset) {
      st->md->current_sp_offset = s->sp_offset;
      update_sp(st, s->sp_offset);
    }
    _gen_push_gr(st, EAX);
    _gen_push_gr(st, ECX);
    _gen_push_gr(st, EBX);
    gen_set_gr_i4(st, EAX, int32_t(s->param));
    gen_set_gr_i4(st, ECX, int32_t(s->fp_map));
    _gen_move_gr_i4(st, EBX, int32_t(uintptr_t(s->mb)));
    _gen_call_helper(st, s->helper);
    _gen_pop_gr(st, EBX);
    _gen_pop_gr(st, ECX);
    _gen_pop_gr(st, EAX);
    _gen_ret(st);
    emitModel(st, *s);
    s = next;
  }
  sitesOf(st) = nullptr;
}

}  // namespace torvane
