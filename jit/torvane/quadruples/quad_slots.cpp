// Empty slots inserted around a quadruple, scans past removed slots, and
// the depth-first block list with the subroutines' blocks (see
// quad_slots.h).
#include "jit/torvane/quadruples/quad_slots.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>

namespace torvane {

void make_nop_cattr(codeattribute* c) {
  memset(c, 0, sizeof *c);
  c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  c->word[4] = uint32_t(-1);
  c->q.flags = 0xF000 | QUAD_REMOVED;
  c->q.destination.data = c->q.first.data = c->q.second.data = c->q.work.data = 0xFFFF;
  c->int_in = c->int_out = c->fp_in = c->fp_out = -1;
}

int insert_nop_slots(methodinformation* minfo, int block, int idx, int before_nop, int after_nop, int* offset) {
  JIT_CHECK(before_nop >= 0 && after_nop >= 0);
  *offset = 0;
  bbattribute* bb = minfo->bb_table[block];
  const int n = bb->n_code;
  const int added = before_nop + after_nop;
  if (added == 0) return 1;
  JIT_CHECK(idx >= 0 && idx < n);
  auto* array = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(n + added) * sizeof(codeattribute*)));
  auto* records = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, uint32_t(added) * sizeof(codeattribute)));
  if (!array || !records) return 0;
  int k = 0;
  for (int i = 0; i < idx; ++i) array[k++] = bb->code[i];
  for (int i = 0; i < before_nop; ++i) {
    make_nop_cattr(&records[i]);
    array[k++] = &records[i];
  }
  array[k++] = bb->code[idx];
  for (int i = 0; i < after_nop; ++i) {
    make_nop_cattr(&records[before_nop + i]);
    array[k++] = &records[before_nop + i];
  }
  for (int i = idx + 1; i < n; ++i) array[k++] = bb->code[i];
  bb->code = array;
  bb->n_code = n + added;
  minfo->n_code += added;
  *offset = before_nop;
  return 1;
}

codeattribute** first_unremoved_cattr(codeattribute** from, codeattribute** to) {
  for (codeattribute** p = from; uintptr_t(p) <= uintptr_t(to); ++p)
    if (!((*p)->q.flags & QUAD_REMOVED)) return p;
  return nullptr;
}

codeattribute** last_unremoved_cattr(codeattribute** from, codeattribute** to) {
  for (codeattribute** p = from; uintptr_t(p) >= uintptr_t(to); --p)
    if (!((*p)->q.flags & QUAD_REMOVED)) return p;
  return nullptr;
}

const methodblock* invoked_method(const methodinformation* minfo, const codeattribute* c) {
  // A super call's index is a slot of the superclass's method table; the
  // method itself is kept with it.
  if (c->operand == 0 || opcodeKind(c->op) == INVOKE_OP_SUPER_QUICK)
    return reinterpret_cast<const methodblock*>(uintptr_t(c->q.imm));
  const methodblock* context = c->mcontext && c->mcontext->method ? c->mcontext->method : minfo->mb_back_chain;
  const jvm::cp_item_type* cp = context->fb.clazz ? context->fb.clazz->constantpool : nullptr;
  return cp && jvm::cp_resolved(cp, c->operand) ? cp[c->operand].mb : nullptr;
}

void set_quad_unit(unit& u, uint16_t type, uint16_t mc, uint16_t data) {
  u.tag = uint16_t((u.tag & 0xFF00) | type << 4 | mc);
  u.data = data;
}

bool set_sync_units(codeattribute* c, uint16_t record, uint16_t object) {
  const uint32_t kind = opcodeKind(c->op);
  if (kind != SYNCENTER_OP_OBJECT && kind != SYNCENTER_OP_CLASS) return false;
  quadruple& q = c->q;
  unit* sources[] = {&q.first, &q.second};
  int n = 0;
  if (Get_OPC(c->op) == OPC_SYNCENTER) {
    set_quad_unit(q.destination, TP_LONG, MC_LOCAL, record);
    if (kind == SYNCENTER_OP_OBJECT) set_quad_unit(*sources[n++], TP_OBJECT, MC_LOCAL, object);
  } else {
    set_quad_unit(q.destination, TP_NOTYPE, MC_NOT_USE, 0xFFFF);
    set_quad_unit(*sources[n++], TP_LONG, MC_LOCAL, record);
  }
  if (kind == SYNCENTER_OP_CLASS) {
    set_quad_unit(*sources[n++], TP_SADDRESS, MC_IdxLITERAL, 0xFFFF);
    q.flags2 |= CFLAG_CLASS_LOCK;
  }
  for (int k = n; k < 2; ++k) set_quad_unit(*sources[k], TP_NOTYPE, MC_NOT_USE, 0xFFFF);
  q.flags = uint16_t((q.flags & ~0xF003u) | uint16_t(n));
  return true;
}

}  // namespace torvane
