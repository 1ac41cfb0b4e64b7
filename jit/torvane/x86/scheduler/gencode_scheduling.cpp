// The instruction scheduling buffer.
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/scheduler/patch_sites.h"
#include "jit/torvane/x86/state/gen_positions.h"

#include <cstring>

namespace torvane {

namespace {

int gTracedInsertions = 0;  // serves only the trace

bool isPentiumPro() { return gStart.processorType == PROCESSOR_PENTIUM_PRO; }
int pipeOf(const cs_inst* i) { return int(i->alu & 0xFFFF); }
int decodeOf(const cs_inst* i) { return int(i->alu >> 16); }
bool used(const cs_inst* i) { return i->op_attrib != 0; }
int physical(const cs_buffer* b, int logical) { return (b->start_index + logical) % kCsStages; }

void clearRecord(cs_inst* r) {
  r->op_attrib = 0;
  r->patch_at = kCsNone;
  r->sp_fix = nullptr;
}

void fix_sp(instgenattribute* st, sp_map_record* record, uint8_t* code) {
  // Only a record of this method's map may be moved.
  const sp_map_record* listed = st->md->sp_map;
  while (listed && listed != record) listed = listed->prev;
  JIT_CHECK(listed != nullptr);
  const uint32_t offset = uint32_t(code - st->md->code_top);
  if (gDebug.level > 0 && (gDebug.status & 0x2000)) {
    jit_pass_code_printf(st, "fix_sp: code scheduler flush code@%x coff=0x%x => ", unsigned(uintptr_t(code)),
                         record->code_offset);
    jit_pass_code_printf(st, "0x%x, val=%d", offset, record->depth);
  }
  record->code_offset = offset;
}

void cs_output_stage(instgenattribute* st, int a) {
  cs_buffer* b = st->cs_ctrl;
  b->reserve_regs[a] = 0;
  for (int i = 0; i < b->exec_slot_num; ++i) {
    cs_inst* r = b->stage_slots[a][i];
    if (!used(r)) {
      jit_pass_debug_printf(st, "\t[[empty slot]]:%d\n", i);
      if (isPentiumPro())
        jit_pass_code_printf(st, "[D%d-%d]\n", i, a);
      else
        jit_pass_code_printf(st, "[%s%d]\n", i == 0 ? "U" : "V", a);
      continue;
    }
    uint8_t* at = b->native_code;
    jit_pass_debug_printf(st, "\tOutput Inst Count:Slot = %d:%d\t Native Code Address = %lx - %lx\t", r->inst_count, i,
                          static_cast<unsigned long>(uintptr_t(at)),
                          static_cast<unsigned long>(uintptr_t(at + r->len - 1)));
    if (st->md->code_limit && at + r->len > st->md->code_limit) {
      st->md->overflow = 1;
      r->asm_text[0] = '\0';
      continue;
    }
    memcpy(at, r->code, size_t(r->len));
    if (isPentiumPro())
      jit_pass_code_printf(st, "[D%d-%d]", i, a);
    else
      jit_pass_code_printf(st, "[%s%d]", i == 0 ? "U" : "V", a);
    if (const char* semi = strchr(r->asm_text, ';')) {
      jit_pass_code_printf(st, "%.*s", int(semi - r->asm_text + 1), r->asm_text);
      jit_pass_code_printf(st, " %08x:%s", unsigned(uintptr_t(at)), semi + 1);
    } else {
      jit_pass_code_printf(st, "%s", r->asm_text);
    }
    jit_pass_code_printf(st, "\n");
    r->asm_text[0] = '\0';
    for (int k = 0; k < r->len; ++k) jit_pass_debug_printf(st, "%02x", r->code[k]);
    jit_pass_debug_printf(st, "\n");
    b->native_code += r->len;
    if (r->patch_at != kCsNone) {
      record_placeholder(st, at + r->patch_at, int(r->len - r->patch_at));
      relocate_throw_patch(st, r->code + r->patch_at, b->native_code);
    }
    if (r->sp_fix) fix_sp(st, r->sp_fix, b->native_code);
  }
}

// Appends a stage; answers its logical index.
int cs_new_stage(instgenattribute* st) {
  cs_buffer* b = st->cs_ctrl;
  int p;
  int logical;
  if (b->n_entry == kCsStages) {
    p = b->start_index;
    cs_output_stage(st, p);
    b->start_index = (b->start_index + 1) % kCsStages;
    logical = kCsStages - 1;
  } else {
    p = physical(b, b->n_entry);
    logical = b->n_entry++;
  }
  for (int j = 0; j < b->exec_slot_num; ++j) clearRecord(b->stage_slots[p][j]);
  JIT_CHECK(b->reserve_regs[p] == 0);
  return logical;
}

bool cs_bank_conflict(instgenattribute* st, const cs_inst* a, const cs_inst* b) {
  if (a->op_attrib == Mem_None_OP || b->op_attrib == Mem_None_OP) return false;
  const uint32_t kind = a->op_attrib & Mem_Kind_Mask;
  if (kind != (b->op_attrib & Mem_Kind_Mask)) return false;
  if (kind != 2 && kind != 4 && kind != 8) return false;
  if (a->mofst % 32 != b->mofst % 32) return false;
  jit_pass_debug_printf(st, "========\t Bank Conflict Detected \n");
  return true;
}

bool cs_mem_conflict(instgenattribute* st, const cs_inst* a, const cs_inst* b) {
  const uint32_t x = a->op_attrib;
  const uint32_t y = b->op_attrib;
  if (y == 0 || x == Mem_None_OP || y == Mem_None_OP) return false;
  if ((x & Mem_Ordered_OP) && (y & Mem_Ordered_OP)) return true;
  const uint32_t risky = Mem_InTry_OP | 0x8 | 0x10;
  if ((x & Mem_Ordered_OP) && (y & Mem_Write_OP) && (y & risky)) return true;
  if ((y & Mem_Ordered_OP) && (x & Mem_Write_OP) && (x & risky)) return true;
  if ((x & Mem_Write_OP) && (y & Mem_Write_OP) && (x & risky) && (y & risky)) return true;
  if (!(x & Mem_Write_OP) && !(y & Mem_Write_OP)) return cs_bank_conflict(st, a, b);
  const uint32_t kx = x & Mem_Kind_Mask;
  const uint32_t ky = y & Mem_Kind_Mask;
  if (kx != ky) return false;
  if (kx == 16) return true;
  JIT_CHECK(kx == 2 || kx == 4 || kx == 8);
  return a->mofst == b->mofst;
}

// 1 read after write, 2 write after read, 3 write after write, 0 none.
int cs_reg_conflict(instgenattribute* st, const cs_inst* in, const cs_inst* s) {
  jit_pass_debug_printf(st, "========\t Scheduled W-Reg %d, R-ADDR-Reg %d, R-DATA-Reg %d \n", int(s->wt_reg),
                        int(s->rd_areg), int(s->rd_dreg));
  jit_pass_debug_printf(st, "========\t Inserted W-Reg %d, R-ADDR-Reg %d, R-DATA-Reg %d \n", int(in->wt_reg),
                        int(in->rd_areg), int(in->rd_dreg));
  if (in->rd_dreg & s->wt_reg) {
    jit_pass_debug_printf(st, "========\t Scheduled Write Regs <--> Insert Data Regs \n");
    return 1;
  }
  if (in->wt_reg & (s->rd_dreg | s->rd_areg)) {
    jit_pass_debug_printf(st, "========\t Scheduled Read Regs <--> Insert Write Regs \n");
    return 2;
  }
  if (in->wt_reg & s->wt_reg) {
    jit_pass_debug_printf(st, "========\t Scheduled Write Regs <--> Insert Write Regs \n");
    return 3;
  }
  return 0;
}

bool cs_check_agi(instgenattribute* st, int logical) {
  cs_buffer* b = st->cs_ctrl;
  const cs_inst* in = b->input_buf;
  const int p = physical(b, logical);
  jit_pass_debug_printf(st, "=======AGI Target Stage = %d \n", p);
  if (b->reserve_regs[p] & in->rd_areg) {
    jit_pass_debug_printf(st, "========\t Reserved Regs in stage %d <--> Insert read address Regs \n", p);
    return true;
  }
  for (int k = b->exec_slot_num - 1; k >= 0; --k) {
    const cs_inst* s = b->stage_slots[p][k];
    if (!used(s)) continue;
    jit_pass_debug_printf(st, "========\t Target Slot = %d \n", k);
    if (s->wt_reg & in->rd_areg) return true;
  }
  return false;
}

// Answers -1 (no dependence) or the stage offset (0 or 1) with *slot the
// first slot the input may take there.
int cs_check_reg_dependence(instgenattribute* st, int logical, int* slot) {
  cs_buffer* b = st->cs_ctrl;
  const cs_inst* in = b->input_buf;
  const int p = physical(b, logical);
  jit_pass_debug_printf(st, "========\t Target Stage = %d \n", p);
  *slot = 0;
  if (b->reserve_regs[p] & in->wt_reg) {
    jit_pass_debug_printf(st, "========\t Reserve_Regs in stage %d <--> Insert write Regs \n", p);
    return 1;
  }
  if (b->reserve_regs[p] & in->rd_dreg) {
    jit_pass_debug_printf(st, "========\t Reserve_Regs in stage %d <--> Insert read data Regs \n", p);
    return 1;
  }
  for (int k = b->exec_slot_num - 1; k >= 0; --k) {
    const cs_inst* s = b->stage_slots[p][k];
    if (!used(s)) continue;
    jit_pass_debug_printf(st, "========\t Target Slot = %d \n", k);
    const int conflict = cs_reg_conflict(st, in, s);
    if (conflict == 0) continue;
    if (conflict == 2 && k == b->exec_slot_num - 1) return 1;
    *slot = k + 1;
    return 0;
  }
  return -1;
}

int cs_find_slot_in_stage(instgenattribute* st, int logical, int lowest) {
  cs_buffer* b = st->cs_ctrl;
  cs_inst* in = b->input_buf;
  cs_inst** row = b->stage_slots[physical(b, logical)];
  int answer = NO_SLOT_FOUND;
  if (isPentiumPro()) {
    if (decodeOf(in) == i386_COMPLEX_DECODE) {
      jit_pass_debug_printf(st, "========\t complex inst \n");
      if (!used(row[0]) && !used(row[1]) && !used(row[2])) answer = 0;
    } else {
      jit_pass_debug_printf(st, "========\t simple inst \n");
      if (!used(row[1])) {
        answer = 1;
      } else if (!used(row[2])) {
        answer = 2;
      } else if (!used(row[0]) && lowest <= 2) {
        jit_pass_debug_printf(st, "========\t simple1->complex && simple2->simple1 && use simple2 \n");
        cs_inst* empty = row[0];
        row[0] = row[1];
        row[1] = row[2];
        row[2] = empty;
        answer = 2;
      }
    }
    return answer >= lowest ? answer : NO_SLOT_FOUND;
  }
  in->alu &= 0xFFFF;
  const int kind = pipeOf(in);
  JIT_CHECK(kind >= 0 && kind <= 5);
  const cs_inst* u = row[0];
  const cs_inst* v = row[1];
  if (!used(u) && !used(v)) {
    answer = kind == i386_PIPE_PV || kind == i386_PIPE_PX ? 1 : 0;
  } else if (!used(u)) {
    const int vk = pipeOf(v);
    JIT_CHECK(vk != i386_PIPE_UV && vk != i386_PIPE_PU);
    if (kind != i386_PIPE_NP && vk == i386_PIPE_PV && (kind == i386_PIPE_UV || kind == i386_PIPE_PU)) answer = 0;
  } else if (!used(v)) {
    const int uk = pipeOf(u);
    JIT_CHECK(uk != i386_PIPE_PV);
    if (kind == i386_PIPE_NP || uk == i386_PIPE_NP) {
      answer = NO_SLOT_FOUND;
    } else if (uk == i386_PIPE_UV || uk == i386_PIPE_PU) {
      if ((kind == i386_PIPE_UV || kind == i386_PIPE_PV) && !cs_bank_conflict(st, in, u)) answer = 1;
    } else if (kind == i386_PIPE_PX) {
      answer = 1;
    }
  }
  return answer >= lowest ? answer : NO_SLOT_FOUND;
}

void cs_place_inst(instgenattribute* st, int logical, int slot) {
  cs_buffer* b = st->cs_ctrl;
  const int pp = physical(b, logical);
  if (used(b->stage_slots[pp][slot])) {
    jit_pass_debug_printf(st, "Internal Error (copy target is not empty stage_pos=%d slot=%d)", logical, slot);
    dump_cs_buffer(st, b);
    JIT_CHECK(!"copy target is not empty");
  }
  cs_inst* in = b->input_buf;
  for (int i = 0; i < in->latency; ++i) {
    while ((pp - b->start_index + kCsStages) % kCsStages + i >= b->n_entry) cs_new_stage(st);
    b->reserve_regs[(pp + i) % kCsStages] |= in->wt_reg;
  }
  b->input_buf = b->stage_slots[pp][slot];
  b->stage_slots[pp][slot] = in;
}

// Appends stages until the logical stage `top` exists; when the oldest
// stage leaves to make room, every logical number (top's too) drops by
// one. Answers the new current stage.
int appendUpTo(instgenattribute* st, int* top, int current) {
  if (*top <= current) return current;
  jit_pass_debug_printf(st, "========\t append %d entry \n", *top - current);
  while (*top > current) {
    const bool full = st->cs_ctrl->n_entry == kCsStages;
    current = cs_new_stage(st);
    if (full) --*top;
  }
  return current;
}

void cs_search_slot(instgenattribute* st) {
  cs_buffer* b = st->cs_ctrl;
  cs_inst* in = b->input_buf;
  int current = b->n_entry - 1;
  if (in->op_attrib & Sched_Barrier_OP) {
    const int s = cs_new_stage(st);
    const int slot = cs_find_slot_in_stage(st, s, 0);
    JIT_CHECK(slot != NO_SLOT_FOUND);
    jit_pass_debug_printf(st, "========\t Create New Stage ( stage=%d, slot=%d )\n", s, slot);
    cs_place_inst(st, s, slot);
    return;
  }
  int top = 0;
  bool agi = false;
  if (in->rd_areg) {
    for (int s = current; s >= 0; --s) {
      if (!cs_check_agi(st, s)) continue;
      jit_pass_debug_printf(st, "========\t There is AGI dependence in stage=%d\n", s);
      top = s + 2;
      current = appendUpTo(st, &top, current);
      agi = true;
      jit_pass_debug_printf(st, "========\t top_vail_stage = %d  \n", top);
      break;
    }
  }
  if (!agi) jit_pass_debug_printf(st, "========\t There is no AGI dependence \n");
  int topSlot = 0;
  bool reg = false;
  for (int s = current; s >= top; --s) {
    int slot;
    const int answer = cs_check_reg_dependence(st, s, &slot);
    if (answer < 0) continue;
    jit_pass_debug_printf(st, "========\t There is register dependence in stage=%d slot=%d\n", s, slot);
    top = s + answer;
    topSlot = slot;
    current = appendUpTo(st, &top, current);
    reg = true;
    jit_pass_debug_printf(st, "========\t top_vail_stage = %d  top_avail_slot=%d\n", top, topSlot);
    break;
  }
  if (!reg) jit_pass_debug_printf(st, "========\t There is no register dependence \n");
  jit_pass_debug_printf(st, "========\t top_avail_stage( %d ) ---> current_stage( %d ) \n", top, current);
  bool memory = false;
  for (int s = current; s >= top && !memory; --s) {
    const int p = physical(b, s);
    for (int k = b->exec_slot_num - 1; k >= (s == top ? topSlot : 0); --k) {
      if (!cs_mem_conflict(st, in, b->stage_slots[p][k])) continue;
      jit_pass_debug_printf(st, "========\t There is memory dependence in stage %d slot %d\n", s, k);
      if (k == b->exec_slot_num - 1) {
        top = s + 1;
        topSlot = 0;
      } else {
        top = s;
        topSlot = k + 1;
      }
      memory = true;
      break;
    }
  }
  if (!memory) jit_pass_debug_printf(st, "========\t There is no memory dependence \n");
  jit_pass_debug_printf(st, "========\t top_avail_stage( %d ) ---> current_stage( %d ) \n", top, current);
  for (int s = top; s <= current; ++s) {
    const int slot = cs_find_slot_in_stage(st, s, s == top ? topSlot : 0);
    if (slot == NO_SLOT_FOUND) continue;
    jit_pass_debug_printf(st, "========\t slot found ( stage=%d, slot=%d )\n", s, slot);
    cs_place_inst(st, s, slot);
    return;
  }
  jit_pass_debug_printf(st, "========\t No slot found \n");
  const int s = cs_new_stage(st);
  const int slot = cs_find_slot_in_stage(st, s, 0);
  JIT_CHECK(slot != NO_SLOT_FOUND);
  jit_pass_debug_printf(st, "========\t Create New Stage ( stage=%d, slot=%d )\n", s, slot);
  cs_place_inst(st, s, slot);
}

}  // namespace

int cs_method_init(instgenattribute* st) {
  jit_pass_debug_printf(st, "========\t Method Init  \n");
  if (!st->minfo || !st->minfo->wsid) return 1;
  auto* b = static_cast<cs_buffer*>(wmem_alloc(st->minfo->wsid, sizeof(cs_buffer)));
  if (!b) return 1;
  memset(b, 0, sizeof *b);
  b->exec_slot_num = isPentiumPro() ? 3 : 2;
  st->cs_ctrl = b;
  return 0;
}

void cs_method_term(instgenattribute*) {}

cs_buffer* init_cs_buffer(instgenattribute* st, uint8_t* code) {
  cs_buffer* b = st->cs_ctrl;
  jit_pass_debug_printf(st, "========\t Init CS buffer %lx\n", static_cast<unsigned long>(uintptr_t(b->stage_slots)));
  JIT_CHECK(b->n_entry == 0);
  b->exec_slot_num = isPentiumPro() ? 3 : 2;
  for (int i = 0; i < kCsStages; ++i) {
    for (int j = 0; j < b->exec_slot_num; ++j) {
      cs_inst* r = &b->inst_pool[i * b->exec_slot_num + j];
      clearRecord(r);
      r->latency = 1;
      r->asm_text[0] = '\0';
      b->stage_slots[i][j] = r;
    }
    b->reserve_regs[i] = 0;
  }
  b->input_buf = &b->inst_pool[kCsStages * b->exec_slot_num];
  clearRecord(b->input_buf);
  b->input_buf->asm_text[0] = '\0';
  b->start_index = 0;
  b->n_entry = 0;
  st->cs_inst_count = 0;
  b->native_code = code;
  return b;
}

uint8_t* flush_cs_buffer(instgenattribute* st) {
  cs_buffer* b = st->cs_ctrl;
  jit_pass_debug_printf(st, "========\t Flush CS buffer \n");
  for (int s = 0; s < b->n_entry; ++s) cs_output_stage(st, physical(b, s));
  b->n_entry = 0;
  st->cs_inst_count = 0;
  return b->native_code;
}

cs_inst* cs_insert_inst(instgenattribute* st) {
  cs_buffer* b = st->cs_ctrl;
  cs_inst* in = b->input_buf;
  in->inst_count = st->cs_inst_count++;
  // The count numbers the lines written: it grows only when this line is
  // (the channel open for the pass and the thread let through).
  if (jit_pass_channel(st, CH_DEBUG))
    jit_pass_debug_printf(st, "Inst Count=%d\t attr=%lx  rd_areg=%d  rd_dreg=%d  wt_reg=%d\n ", gTracedInsertions++,
                          static_cast<unsigned long>(in->op_attrib), int(in->rd_areg), int(in->rd_dreg),
                          int(in->wt_reg));
  if (isPentiumPro()) in->latency = 0;
  if (in->latency > 8) in->latency = 7;
  if (b->n_entry == 0) {
    JIT_CHECK(b->start_index == 0);
    cs_new_stage(st);
  }
  cs_search_slot(st);
  if (FILE* debug = jit_channel(CH_DEBUG)) fflush(debug);
  return in;
}

uint32_t cs_try_attr(const instgenattribute* st, uint32_t op_attrib) {
  // Only a method with handlers catches in its own frame.
  if (!(op_attrib & Mem_Write_OP) || !st->mb || !st->mb->exception_table_length || !st->BB_tbl ||
      st->curr_bbidx < 0 || !st->minfo || st->curr_bbidx >= st->minfo->n_bb)
    return op_attrib;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  if (bb && ((bb->attr & BBATTR_IN_TRY) || bb->try_region_no >= 0)) op_attrib |= Mem_InTry_OP;
  return op_attrib;
}

void cs_set_input(instgenattribute* st, int len, uint32_t rd_dreg, uint32_t rd_areg, uint32_t wt_reg,
                  uint32_t op_attrib, int32_t mofst, int latency, uint32_t alu) {
  cs_inst* in = st->cs_ctrl->input_buf;
  in->len = len;
  in->rd_dreg = rd_dreg;
  in->rd_areg = rd_areg;
  in->wt_reg = wt_reg;
  in->op_attrib = cs_try_attr(st, op_attrib);
  in->mofst = mofst;
  in->latency = latency;
  in->alu = alu;
  if (len > 7) {
    if (gStart.processorType == PROCESSOR_PENTIUM) {
      jit_pass_code_printf(st, "PAIRING LOST for CODE > 7 bytes\n");
      // Only a complex-decode class that could pair loses its pairing.
      if (alu == i386_PIPE_UV || alu == i386_PIPE_PU) in->alu = gStart.hasMmx && len <= 11 ? i386_PIPE_PU : i386_PIPE_NP;
    } else if (isPentiumPro()) {
      jit_pass_code_printf(st, "DECODER CYCLE LOST for CODE > 7 bytes\n");
      in->alu = 0;
    }
  }
}

void close_cs_scope(instgenattribute* st) {
  if (!is_CS_scope(st)) return;
  st->flags &= ~IATTR_CS_SCOPE;
  st->cp = flush_cs_buffer(st);
}

void open_cs_scope(instgenattribute* st) {
  if (st->flags & IATTR_NO_SCHEDULING) return;
  st->flags |= IATTR_CS_SCOPE;
  init_cs_buffer(st, st->cp);
}

uint8_t* code_position(instgenattribute* st) {
  if (!is_CS_scope(st) || !st->cs_ctrl || st->cs_ctrl->n_entry == 0) return st->cp;
  const uint8_t* record = st->cs_ctrl->input_buf->code;
  if (st->cp >= record && st->cp < record + sizeof st->cs_ctrl->input_buf->code) return st->cp;
  close_cs_scope(st);
  open_cs_scope(st);
  return st->cp;
}

void dump_cs_buffer(instgenattribute* st, cs_buffer* b) {
  jit_pass_debug_printf(st, "************* Code Scheduling Data Sturucture Dump ****************\n");
  jit_pass_debug_printf(st, "  start_index = %d\t", b->start_index);
  jit_pass_debug_printf(st, "  n_entry     = %d\t", b->n_entry);
  jit_pass_debug_printf(st, "  native_code = %lx\t", static_cast<unsigned long>(uintptr_t(b->native_code)));
  jit_pass_debug_printf(st, "  input_buf   = %lx\t", static_cast<unsigned long>(uintptr_t(b->input_buf)));
  jit_pass_debug_printf(st, "  inst_pool   = %lx\n", static_cast<unsigned long>(uintptr_t(b->inst_pool)));
  for (int i = 0; i < kCsStages; ++i) {
    jit_pass_debug_printf(st, "   >>> stage_index = %d\t", i);
    jit_pass_debug_printf(st, "reserve_regs = %lx\n", static_cast<unsigned long>(b->reserve_regs[i]));
    cs_inst** row = b->stage_slots[physical(b, i)];
    for (int j = 0; j < b->exec_slot_num; ++j) {
      jit_pass_debug_printf(st, "    ::::::  slot_index = %d\t", j);
      jit_pass_debug_printf(st, " cs_buf address = %lx\n", static_cast<unsigned long>(uintptr_t(row[j])));
      if (!used(row[j])) continue;
      const cs_inst* r = row[j];
      jit_pass_debug_printf(st, "RR=%lx ", static_cast<unsigned long>(r->rd_dreg));
      jit_pass_debug_printf(st, "RR=%lx ", static_cast<unsigned long>(r->rd_areg));
      jit_pass_debug_printf(st, "WR=%lx ", static_cast<unsigned long>(r->wt_reg));
      jit_pass_debug_printf(st, "ALU =%lx ", static_cast<unsigned long>(r->alu));
      jit_pass_debug_printf(st, "OPAttr =%lx ", static_cast<unsigned long>(r->op_attrib));
      jit_pass_debug_printf(st, "Mofst  =%d\n  ", r->mofst);
    }
  }
}

// ---------------------------------------------------------------- patch sites

int relocate_datatable_patch(instgenattribute* st, const uint8_t* old_patch, uint8_t* new_patch) {
  int moved = 0;
  for (datatable_entry* e = static_cast<datatable_entry*>(st->md->datatable_list); e; e = e->next)
    if (e->patch == old_patch) {
      e->patch = new_patch;
      ++moved;
    }
  return moved;
}

void relocate_throw_patch(instgenattribute* st, const uint8_t* old_location, uint8_t* code_end) {
  JIT_CHECK(st->pass != 1);
  int checks = 0;
  if (test_and_throw_records* records = st->md->tat_records) {
    const uint32_t old = uint32_t(uintptr_t(old_location));
    for (test_and_throw_record* r = records->stub; r != records->append; ++r) {
      if (r->cp_patch != old) continue;
      r->cp_patch = uint32_t(uintptr_t(code_end - (r->is_short ? 1 : 4)));
      ++checks;
    }
  }
  const int tables = relocate_datatable_patch(st, old_location, code_end - 4);
  // Exactly one list names a buffered patch site; a site left unpatched
  // fails the compile when the code is checked.
  if ((checks != 0) == (tables != 0)) st->md->stray_patch_site = 1;
}

}  // namespace torvane
