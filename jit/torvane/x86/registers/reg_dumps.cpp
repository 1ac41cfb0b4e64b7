// The register manager's dumps: register caches, records, local tables,
// meantimes, register DAGs and bit sets, written to the trace file the
// caller gives when the debug status has the register manager's bit and
// the debug level is 0 or more. Dumps change no state.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cinttypes>

namespace torvane {
namespace {

constexpr int kMeantimeLastUse = 0x7fff;


// The ten status letters in dump order.
void statusLetters(const reg_status& s, int r, char (&out)[11]) {
  const struct {
    uint32_t mask;
    char letter;
  } order[10] = {{s.used, 'U'},  {s.in_use, 'u'}, {s.spare_a, 'a'}, {s.hot, 'h'},         {s.valid, 'v'},
                 {s.lazy, 'l'},  {s.dirty, 'd'},  {s.remat, 'r'},   {s.write_first, 'w'}, {s.spare_s, 's'}};
  for (int i = 0; i < 10; ++i) out[i] = is_ireg_in_reg_bit(order[i].mask, r) ? order[i].letter : ' ';
  out[10] = 0;
}

// The sixteen local attribute letters in dump order.
void attributeLetters(uint32_t attrib, char (&out)[17]) {
  static const struct {
    uint32_t bit;
    char letter;
  } order[16] = {{0x1, 'i'},   {0x2, 'r'},   {0x4, 'o'},    {0x8, 'a'},        {0x80, 'B'},       {0x100, 'S'},
                 {0x20, 'l'},  {0x40, 'h'},  {0x400, 'f'},  {0x800, 'd'},      {0x1000, 'D'},     {0x10, 's'},
                 {0x10000000, 'R'}, {0x20000000, 'W'}, {0x8000000, 'N'}, {0x1000000, 'P'}};
  for (int i = 0; i < 16; ++i) out[i] = (attrib & order[i].bit) ? order[i].letter : ' ';
  out[16] = 0;
}

void registerLine(instgenattribute* st, FILE* f, const char* name, int r, const oprnd& e, const reg_status& s,
                  bool withAux) {
  char letters[11];
  statusLetters(s, r, letters);
  if (withAux && e.op_otype == OP_STACK)
    jit_pass_fprintf(st, f, "  %s[%2d] %s : [%c%c %d(%d)]", name, r, letters, shown(e.op_otype), shown(e.op_dtype),
                     int(e.op_offset), int(e.op_slot));
  else
    jit_pass_fprintf(st, f, "  %s[%2d] %s : [%c%c %2d]", name, r, letters, shown(e.op_otype), shown(e.op_dtype),
                     int(e.op_offset));
}

void meantimeOf(instgenattribute* st, FILE* f, int local) {
  if (Is_no_meantime_minfo(st->minfo) || !st->meantime || local < 0 || local >= st->minfo->nlocals) return;
  const int m = st->meantime[local];
  if (m < 0)
    jit_pass_fprintf(st, f, " ----");
  else if (m == kMeantimeLastUse)
    jit_pass_fprintf(st, f, " ++++");
  else
    jit_pass_fprintf(st, f, " %4d", st->meantime_base[local] + m - st->codeattr_idx);
}

void localLines(instgenattribute* st, FILE* f, const char* name, const lvar_entry* table, int n) {
  for (int i = 0; table && i < n; ++i) {
    char letters[17];
    attributeLetters(table[i].attrib, letters);
    jit_pass_fprintf(st, f, "  %s[%2d] %s, count=0x%x\n", name, int(table[i].idx), letters, unsigned(table[i].cnt));
  }
}

// The used, typed registers of a record, one line each.
void recordRegisters(instgenattribute* st, FILE* f, const char* name, const oprnd* entries, const reg_status& status,
                     int n) {
  for (int i = 0; i < n; ++i) {
    if (!is_ireg_in_reg_bit(status.used, i) || !entries[i].op_dtype) continue;
    registerLine(st, f, name, i, entries[i], status, false);
    jit_pass_fprintf(st, f, "\n");
  }
}

}  // namespace

void dump_int_registers(instgenattribute* st, FILE* f) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "======== int register dump ========\n");
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
    const oprnd& e = st->curr_int_reg[r];
    if (!is_ireg_in_reg_bit(st->curr_int_reg_status.used, r) || !e.op_dtype) continue;
    JIT_CHECK(!is_op_immediate(e) || !is_ireg_in_reg_bit(st->curr_int_reg_status.dirty, r));
    registerLine(st, f, "ireg", r, e, st->curr_int_reg_status, true);
    if (e.op_otype == OP_LOCAL) meantimeOf(st, f, e.op_offset);
    jit_pass_fprintf(st, f, "\n");
  }
}

void dump_fp_registers(instgenattribute* st, FILE* f) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "======== fp register dump =========\n");
  jit_pass_fprintf(st, f, "HW_FP_STACK_TOP=%d, HW_FP_STACK_BOTTOM=%d\n", st->hw_fp_stack_top, st->hw_fp_stack_bottom);
  for (int r = 0; r < NUMBER_OF_FP_WORK_REG; ++r) {
    const oprnd& e = st->curr_fp_reg[r];
    if (!is_ireg_in_reg_bit(st->curr_fp_reg_status.used, r) || !e.op_dtype) continue;
    JIT_CHECK(!is_op_immediate(e) || !is_ireg_in_reg_bit(st->curr_fp_reg_status.dirty, r));
    JIT_CHECK(!(st->curr_fp_reg_status.dirty & (1 << (r))) || (st->curr_fp_reg_status.valid & (1 << (r))));
    registerLine(st, f, "freg", r, e, st->curr_fp_reg_status, true);
    if (e.op_otype == OP_LOCAL) meantimeOf(st, f, e.op_offset);
    jit_pass_fprintf(st, f, "\n");
  }
}

void dump_registers(instgenattribute* st, FILE* f) {
  dump_int_registers(st, f);
  dump_fp_registers(st, f);
}

void dump_reg_info_int_registers(instgenattribute* st, FILE* f, const register_info* r) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "===[reg_info] int register dump ===\n");
  jit_pass_fprintf(st, f, "N_INT_CACHE_REG=%d\n", r->n_int_cache_reg);
  recordRegisters(st, f, "ireg", r->curr_int_reg, r->curr_int_reg_status, NUMBER_OF_INT_REG);
}

void dump_reg_info_fp_registers(instgenattribute* st, FILE* f, const register_info* r) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "===[reg_info] fp register dump ====\n");
  jit_pass_fprintf(st, f, "HW_FP_STACK_TOP=%d, HW_FP_STACK_BOTTOM=%d, ", r->hw_fp_stack_top, r->hw_fp_stack_bottom);
  jit_pass_fprintf(st, f, "N_FP_CACHE_REG=%d\n", r->n_fp_cache_reg);
  recordRegisters(st, f, "freg", r->curr_fp_reg, r->curr_fp_reg_status, NUMBER_OF_FP_WORK_REG);
}

void dump_reg_info_registers(instgenattribute* st, FILE* f, const register_info* r) {
  dump_reg_info_int_registers(st, f, r);
  dump_reg_info_fp_registers(st, f, r);
}

void dump_int_locals(instgenattribute* st, FILE* f) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "======== int local dump ===========\n");
  jit_pass_fprintf(st, f, "N_INT_CACHE_REG=%d, N_INT_LOCAL=%d\n", st->n_int_cache_reg, st->n_int_local);
  localLines(st, f, "ilocal", st->int_local_tbl, st->n_int_local);
}

void dump_fp_locals(instgenattribute* st, FILE* f) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "========= fp local dump ===========\n");
  jit_pass_fprintf(st, f, "N_FP_CACHE_REG=%d, N_FP_LOCAL=%d\n", st->n_fp_cache_reg, st->n_fp_local);
  localLines(st, f, "flocal", st->fp_local_tbl, st->n_fp_local);
}

void dump_locals(instgenattribute* st, FILE* f) {
  dump_int_locals(st, f);
  dump_fp_locals(st, f);
}

void dump_reg_info_int_locals(instgenattribute* st, FILE* f, const register_info* r) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "===[reg_info] int local dump ======\n");
  jit_pass_fprintf(st, f, "N_INT_CACHE_REG=%d, N_INT_LOCAL=%d\n", r->n_int_cache_reg, r->n_int_local);
  localLines(st, f, "ilocal", r->int_local_tbl, r->n_int_local);
}

void dump_reg_info_fp_locals(instgenattribute* st, FILE* f, const register_info* r) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "===[reg_info] fp local dump =======\n");
  jit_pass_fprintf(st, f, "N_FP_CACHE_REG=%d, N_FP_LOCAL=%d\n", r->n_fp_cache_reg, r->n_fp_local);
  localLines(st, f, "flocal", r->fp_local_tbl, r->n_fp_local);
}

void dump_reg_info_locals(instgenattribute* st, FILE* f, const register_info* r) {
  dump_reg_info_int_locals(st, f, r);
  dump_reg_info_fp_locals(st, f, r);
}

void dump_bb_locals(instgenattribute* st, FILE* f, int bbidx) {
  const int32_t* list = st->BB_tbl[bbidx]->compact_locals;
  if (!reg_dump_on() || !list) return;
  jit_pass_fprintf(st, f, "======== BB[%2d] locals dump =======\n", bbidx);
  jit_pass_fprintf(st, f, "n_bb_locals=%d\n", int(list[0]));
  for (int i = 0; i < list[0]; ++i) {
    char letters[17];
    attributeLetters(uint32_t(list[2 + 2 * i]), letters);
    jit_pass_fprintf(st, f, "  local[%2d] %s\n", int(list[1 + 2 * i]), letters);
  }
}

void dump_bb_meantime(instgenattribute* st, FILE* f, int bbidx) {
  const int16_t* table = st->BB_tbl[bbidx]->bb_meantime_tbl;
  if (!reg_dump_on() || !table) return;
  jit_pass_fprintf(st, f, "======= BB[%2d] meantime dump ======\n", bbidx);
  for (int l = 0; l < st->minfo->nlocals; ++l) jit_pass_fprintf(st, f, "  local[%2d] : meantime=%d\n", l, int(table[l]));
}

void dump_meantimes(instgenattribute* st, FILE* f) {
  if (!reg_dump_on() || Is_no_meantime_minfo(st->minfo) || !st->meantime) return;
  jit_pass_fprintf(st, f, "  MEANTIMES = [");
  for (int i = 0; i < st->minfo->nlocals; ++i) {
    const bool here = st->meantime_base[i] == st->codeattr_idx;
    const char open = here ? '<' : '(', close = here ? '>' : ')';
    const int m = st->meantime[i], base = st->meantime_base[i];
    if (m < 0)
      jit_pass_fprintf(st, f, "%c-,%d%c", open, base, close);
    else if (m == kMeantimeLastUse)
      jit_pass_fprintf(st, f, "%c+,%d%c", open, base, close);
    else
      jit_pass_fprintf(st, f, "%c%d,%d%c", open, m, base, close);
  }
  jit_pass_fprintf(st, f, "]\n");
}

void dump_register_dags(instgenattribute* st, FILE* f, const register_dags* dags) {
  if (!reg_dump_on()) return;
  jit_pass_fprintf(st, f, "======== register dags dump =======\n");
  for (int d = 0; d < dags->n_dags; ++d) {
    const int* nodes = dags->nodes[d];
    const int n = dags->n_nodes[d];
    jit_pass_fprintf(st, f, dags->is_cycle[d] ? "  CYC[%2d] : " : "  DAG[%2d] : ", d);
    if (dags->is_cycle[d]) {
      for (int j = 0; j < n; ++j) jit_pass_fprintf(st, f, "reg[%2d] => ", nodes[j]);
      jit_pass_fprintf(st, f, "reg[%2d]\n", nodes[0]);
    } else {
      for (int j = 0; j + 1 < n; ++j) jit_pass_fprintf(st, f, "reg[%2d] => ", nodes[j]);
      jit_pass_fprintf(st, f, "reg[%2d]\n", nodes[n - 1]);
    }
  }
}

void dump_loop_const_tbl(instgenattribute* st, FILE* f, int bbidx) {
  if (!reg_dump_on()) return;
  const bbattribute* bb = st->BB_tbl[bbidx];
  if (!within_valid_loop(bb) || !st->loop_tbl) return;
  const loopinformation* loop = st->loop_tbl[bb->loop_id];
  if (!loop || !loop->const_tbl || loop->n_const <= 0) return;
  jit_pass_fprintf(st, f, "======= loop const tbl dump =======\n");
  for (int i = 0; i < loop->n_const; ++i) {
    const const_entry& k = loop->const_tbl[i];
    char letters[17];
    attributeLetters(k.key_type, letters);
    jit_pass_fprintf(st, f, "  const[%2d] %s, count=0x%x, value=%d\n", i, letters, unsigned(k.use_count),
                     int32_t(k.value));
  }
}

void dump_method_locals(instgenattribute* st, FILE* f) {
  if (!reg_dump_on()) return;
  const lvar_entry* table = st->minfo->local_var_tbl;
  if (!table) {
    jit_pass_fprintf(st, f, "METHOD_LOCAL_TBL is empty\n");
    return;
  }
  jit_pass_fprintf(st, f, "======== method local dump ========\n");
  for (int v = 0; v < st->minfo->nlocals; ++v) {
    char letters[17];
    attributeLetters(table[v].attrib, letters);
    jit_pass_fprintf(st, f, "  local[%2d] %s, count=%d\n", v, letters, int(table[v].cnt));
  }
}

void dump_entry_color_locals(instgenattribute* st, FILE* f, int bbidx) {
  if (!reg_dump_on()) return;
  const auto* colours = static_cast<const uint8_t*>(st->BB_tbl[bbidx]->entry_color_locals);
  if (!colours) return;
  jit_pass_fprintf(st, f, "===== entry color locals dump =====\n");
  for (int v = 0; v < st->minfo->nlocals; ++v) jit_pass_fprintf(st, f, "  local[%2d]: %2x\n", v, unsigned(colours[v]));
}

void dump_bitset64(instgenattribute* st, FILE* f, const uint64_t* set, int nbits) {
  if (!reg_dump_on()) return;
  const int words = nbits <= 64 ? 1 : (nbits + 63) / 64;
  for (int i = 0; i < words; ++i) {
    if (nbits <= 64) {
      jit_pass_fprintf(st, f, "%016" PRIx64, set[0]);
      break;
    }
    jit_pass_fprintf(st, f, "%016" PRIx64 " ", set[i]);
    if ((i + 1) % 8 == 0 && i + 1 < words) jit_pass_fprintf(st, f, "\n              ");
  }
  jit_pass_fprintf(st, f, "\n");
}

}  // namespace torvane
