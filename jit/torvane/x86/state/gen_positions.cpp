// The code-position map of a compiled method (see gen_positions.h). It lies
// behind the stack-offset table of the method's frame description, whose
// third header byte says that it follows.
#include "jit/torvane/x86/state/gen_positions.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <cstring>

namespace torvane {

void position_list_init(position_list* list, w_pool_ctrl* pool) {
  *list = position_list{};
  list->pool = pool;
}

int32_t quad_code_position(const instgenattribute* st) {
  if (!st->BB_tbl || st->curr_bbidx < 0) return -1;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  if (!bb || st->codeattr_idx < 0 || st->codeattr_idx >= bb->n_code) return -1;
  if (bb->mcontext && bb->mcontext != st->mb) return -1;
  return bb->code[st->codeattr_idx]->bc_offset;
}

void record_code_position(instgenattribute* st, int32_t bcOffset) {
  instgenattribute_md* md = st->md;
  position_list* list = md->positions;
  if (st->pass != 2 || !list || !md->code_top) return;
  // Inside the scheduling window the instruction's place is not known.
  if (st->cp < md->code_top || (md->code_limit && st->cp > md->code_limit)) return;
  const uint32_t offset = uint32_t(st->cp - md->code_top);
  if (list->count > 0) {
    uint32_t* last = list->pairs + 2 * (list->count - 1);
    if (last[1] == uint32_t(bcOffset)) return;
    // Nothing was emitted for the last one: this position replaces it.
    if (last[0] == offset) {
      last[1] = uint32_t(bcOffset);
      return;
    }
  }
  if (list->count == list->capacity) {
    const int32_t grown = list->capacity ? 2 * list->capacity : 64;
    auto* pairs = static_cast<uint32_t*>(list->pool ? wmem_alloc(list->pool, uint32_t(grown) * 8) : nullptr);
    // Without memory the map stays as it is: lines are only for traces.
    if (!pairs) return;
    if (list->count) memcpy(pairs, list->pairs, size_t(list->count) * 8);
    list->pairs = pairs;
    list->capacity = grown;
  }
  list->pairs[2 * list->count] = offset;
  list->pairs[2 * list->count + 1] = uint32_t(bcOffset);
  ++list->count;
}

uint32_t position_map_bytes(const position_list* list) {
  if (!list || list->count == 0) return 0;
  return 4 + 4 + 8 * uint32_t(list->count);  // alignment room, count, pairs
}

void write_position_map(uint8_t* at, const position_list* list) {
  uint8_t* p = align_up4(at);
  const uint32_t count = uint32_t(list->count);
  memcpy(p, &count, 4);
  memcpy(p + 4, list->pairs, size_t(count) * 8);
}

// ---------------------------------------------------------------- code records

sp_map_record* update_sp(instgenattribute* st, int16_t newOffset) {
  JIT_CHECK(newOffset <= 0 || newOffset <= 4);
  auto* r = static_cast<sp_map_record*>(wmem_alloc(st->minfo->wsid, sizeof(sp_map_record)));
  r->prev = st->md->sp_map;
  r->code_offset = st->md->code_top ? uint32_t(st->cp - st->md->code_top) : 0;
  r->depth = uint16_t(-newOffset / 4);
  st->md->sp_map = r;
  if (gDebug.level > 0 && (gDebug.status & 0x2000))
    jit_pass_code_printf(st, "update_sp: coff=0x%x, val=%d\n", r->code_offset, int(newOffset));
  return r;
}

void record_placeholder(instgenattribute* st, uint8_t* place, int width) {
  if (!st->minfo || !st->minfo->wsid || !st->md) return;
  auto* site = static_cast<placeholder_site*>(wmem_alloc(st->minfo->wsid, sizeof(placeholder_site)));
  site->place = place;
  site->width = width;
  site->next = st->md->placeholders;
  st->md->placeholders = site;
}

void add_switch_patch(instgenattribute* st, uint8_t* place, uint8_t* base, int target) {
  branch_patch* r = st->bpNext++;
  r->place = place;
  r->base = base;
  r->base1 = st->pass == 1 ? st->code_size : 0;
  r->target_bb = target;
  r->is_short = 0;
  r->absolute = 1;
}

}  // namespace torvane
