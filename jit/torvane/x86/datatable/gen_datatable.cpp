// The data tables after the method body and the loads that read them.
#include "jit/torvane/x86/datatable/gen_datatable.h"

#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

#include <cstring>

namespace torvane {
namespace {

datatable_entry*& listHead(instgenattribute* st) {
  return reinterpret_cast<datatable_entry*&>(st->md->datatable_list);
}

void patchWith(uint8_t* patch, const uint8_t* address) {
  const uint32_t a = uint32_t(uintptr_t(address));
  memcpy(patch, &a, 4);
}

}  // namespace

void gen_datatable_init(instgenattribute* st) {
  listHead(st) = nullptr;
  st->md->datatable_reserved = 0;
  st->md->datatable_align_counted = 0;
}

void add_datatable_entry(instgenattribute* st, codeattribute* owner, uint8_t* patch, int kind, uint32_t value,
                         uint32_t value2, int size) {
  if (st->pass == 1) {
    st->md->datatable_reserved += size;
    if (!st->md->datatable_align_counted) {
      st->md->datatable_reserved += 32;
      st->md->datatable_align_counted = 1;
    }
    return;
  }
  auto* e = static_cast<datatable_entry*>(wmem_alloc(st->minfo->wsid, sizeof(datatable_entry)));
  e->next = listHead(st);
  e->patch = patch;
  e->contents = owner;
  e->value2 = value2;
  e->value = value;
  e->kind = uint8_t(kind);
  listHead(st) = e;
}

int is_same_datatable_const(const datatable_entry* a, const datatable_entry* b) {
  if (!a || !b || a->kind != b->kind) return 0;
  if (a->kind == DATATABLE_CONST4) return a->value == b->value;
  if (a->kind == DATATABLE_CONST8) return a->value == b->value && a->value2 == b->value2;
  return 0;
}

void gen_datatable(instgenattribute* st) {
  if (st->pass == 1) {
    st->code_size += uint32_t(st->md->datatable_reserved);
    gen_datatable_init(st);
    return;
  }
  datatable_entry* e = listHead(st);
  if (!e) return;
  align_code(st, 0, 32);
  for (; e; e = e->next) {
    patchWith(e->patch, code_position(st));
    switch (e->kind) {
      case DATATABLE_CONST4:
      case DATATABLE_CONST8:
        // Equal neighbours share one copy.
        while (is_same_datatable_const(e, e->next)) {
          patchWith(e->next->patch, code_position(st));
          e->next = e->next->next;
        }
        _gen_data_i4(st, e->value);
        if (e->kind == DATATABLE_CONST8) _gen_data_i4(st, e->value2);
        break;
      case DATATABLE_LDCTABLE: {
        // The table's elements in memory order: one word for int and float,
        // two for long and double.
        const codeattribute* owner = e->contents;
        const auto* words = reinterpret_cast<const uint32_t*>(uintptr_t(owner->word[1]));
        const uint32_t type = (owner->op >> 16) & 0xF;
        const int per = type == LDCTABLE_LONG || type == LDCTABLE_DOUBLE ? 2 : type == LDCTABLE_INT || type == LDCTABLE_FLOAT ? 1 : 0;
        for (uint32_t i = 0; i < owner->word[3] * uint32_t(per); ++i) _gen_data_i4(st, words[i]);
        break;
      }
      case DATATABLE_TABLESWITCH:
      case DATATABLE_LOOKUPSWITCH: {
        // Absolute block addresses, written by the method's patch list:
        // successor i for table position i; over a lookup switch's key
        // range the matching pair's successor, else the default's.
        const bbattribute* bb = st->BB_tbl[e->value];
        uint8_t* const base = reinterpret_cast<uint8_t*>(uintptr_t(e->value2));
        auto entry = [&](int successor) {
          _gen_data_i4(st, TARGET_PLACEHOLDER);
          add_switch_patch(st, st->cp - 4, base, bb->fwd_entry[successor]);
        };
        const codeattribute* owner = e->contents;
        if (e->kind == DATATABLE_TABLESWITCH) {
          const int64_t cases = int64_t(int32_t(owner->word[2])) - int32_t(owner->word[1]) + 1;
          for (int64_t i = 1; i <= cases; ++i) entry(int(i));
          break;
        }
        const auto* pairs = reinterpret_cast<const uint8_t*>(uintptr_t(owner->word[2])) + 8;
        const int n = int32_t(owner->word[1]);
        const auto key = [&](int i) { return bc_read32(pairs + 8 * i); };
        int next = 0;
        for (int64_t v = key(0); v <= key(n - 1); ++v) entry(next < n && key(next) == v ? ++next : 0);
        break;
      }
      default:
        JIT_CHECK(!"a data table of a kind without its emitter");
    }
  }
  listHead(st) = nullptr;
}

namespace {

// The address field (the last four bytes) of a load just emitted with the
// placeholder address. Inside the scheduling scope the load waits in the
// buffer (`record`, the input record before the load went in): the field
// is there, and the scheduler moves the entry along with the instruction
// when it leaves.
uint8_t* loadAddressField(instgenattribute* st, cs_inst* record, int len) {
  if (record) {
    record->patch_at = len - 4;
    return record->code + len - 4;
  }
  uint8_t* patch = st->cp - 4;
  if (st->pass != 1) record_placeholder(st, patch, 4);
  return patch;
}

cs_inst* inputRecord(instgenattribute* st) { return is_CS_scope(st) ? st->cs_ctrl->input_buf : nullptr; }

// The data-table entry of a constant (a qword when wide) for the load of
// length len just emitted with the placeholder address; answers len.
int addConstEntry(instgenattribute* st, cs_inst* record, int len, bool wide, uint32_t low, uint32_t high) {
  add_datatable_entry(st, nullptr, loadAddressField(st, record, len), wide ? DATATABLE_CONST8 : DATATABLE_CONST4, low,
                      wide ? high : 0xFFFFFFFFu, wide ? 8 : 4);
  return len;
}

}  // namespace

int gen_fld_datatable_const(instgenattribute* st, bool isDouble, uint32_t low, uint32_t high) {
  cs_inst* const record = inputRecord(st);
  const int top = st->hw_fp_stack_top - 1;
  const int32_t address = int32_t(TARGET_PLACEHOLDER);
  const int len = isDouble ? gen_fld_fr_mm8(st, top, 0, 0, 0, address, MEMCLASS_FIXED)
                           : gen_fld_fr_mm4(st, top, 0, 0, 0, address, MEMCLASS_FIXED);
  return addConstEntry(st, record, len, isDouble, low, high);
}

int gen_fild_datatable_const(instgenattribute* st, bool isQword, uint32_t low, uint32_t high) {
  cs_inst* const record = inputRecord(st);
  const int top = st->hw_fp_stack_top - 1;
  const int len = gen_fild_fr_mm(st, top, 0, 0, 0, int32_t(TARGET_PLACEHOLDER), isQword ? SZ_QWORD : SZ_DWORD,
                                 MEMCLASS_FIXED);
  return addConstEntry(st, record, len, isQword, low, high);
}

int gen_cmov_datatable_const(instgenattribute* st, int cond, int dst, uint32_t value) {
  cs_inst* const record = inputRecord(st);
  const int len = gen_cmov_gr_mm(st, cond, dst, 0, 0, 0, int32_t(TARGET_PLACEHOLDER), SZ_DWORD, MEMCLASS_FIXED);
  return addConstEntry(st, record, len, false, value, 0);
}

}  // namespace torvane
