// The data tables after the method body and the loads that read them.
#include "jit/torvane/gen_datatable.h"

#include "jit/torvane/gen_cs_forms.h"
#include "jit/torvane/gen_encoder.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"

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
    patchWith(e->patch, st->cp);
    switch (e->kind) {
      case DATATABLE_CONST4:
      case DATATABLE_CONST8:
        // Equal neighbours share one copy.
        while (is_same_datatable_const(e, e->next)) {
          patchWith(e->next->patch, st->cp);
          e->next = e->next->next;
        }
        _gen_data_i4(st, e->value);
        if (e->kind == DATATABLE_CONST8) _gen_data_i4(st, e->value2);
        break;
      default:
        // Jump tables and lookup tables have no users yet.
        JIT_CHECK(!"a data table of a kind without its emitter");
    }
  }
  listHead(st) = nullptr;
}

void gen_fld_datatable_const(instgenattribute* st, bool isDouble, uint32_t low, uint32_t high) {
  // Outside the scheduling buffer: the placeholder's place is final.
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  _gen_fld_mm(st, 0, 0, 0, int32_t(TARGET_PLACEHOLDER), isDouble ? 0 : 1);
  if (st->pass != 1) record_placeholder(st, st->cp - 4, 4);
  add_datatable_entry(st, nullptr, st->cp - 4, isDouble ? DATATABLE_CONST8 : DATATABLE_CONST4, low,
                      isDouble ? high : 0xFFFFFFFFu, isDouble ? 8 : 4);
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace torvane
