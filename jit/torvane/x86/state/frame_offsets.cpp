// Frame offsets and the use counts that decide which locals keep a slot.
#include "jit/torvane/x86/state/frame_offsets.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <algorithm>

namespace torvane {
namespace {

constexpr uint16_t kLoopWeight = 256;
constexpr uint16_t kCountLimit = 0xFFFF;

// A use count only grows and stops at its limit, so a used local never
// reads as unused (a wrapped count of zero would lose its slot).
void countUse(instgenattribute::lvar_spill& entry, uint16_t weight) {
  entry.count = uint16_t(entry.count > kCountLimit - weight ? kCountLimit : entry.count + weight);
}

uint16_t currentWeight(const instgenattribute* st) {
  if (!st->BB_tbl) return 1;
  const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  return (bb->attr & BBATTR_WITHIN_LOOP) && !(bb->attr & BBATTR_WITHIN_INVALID_LOOP) ? kLoopWeight : 1;
}

int argsSize(const instgenattribute* st) { return st->mb->args_size; }

int32_t syncRegions(const instgenattribute* st) { return st->minfo ? std::max<int32_t>(st->minfo->n_syncpairs, 0) : 0; }

// The locals the frame keeps: all of them in the first pass, the spilled ones after.
int keptLocals(const instgenattribute* st) { return st->pass == 1 ? st->minfo->nlocals : st->n_spilled_locals; }

}  // namespace

int32_t getFrameSizeWithoutLocals(const instgenattribute* st) {
  int32_t size = 0;
  if (st->mb->exception_table_length > 0) size += 20;
  if (st->mb->fb.access & jvm::ACC_SYNCHRONIZED) size += 8;
  if (st->flags & IATTR_FRAME_TWO_WORDS)
    size += 8;
  else if (st->flags & IATTR_FRAME_ONE_WORD)
    size += 4;
  return size + 4 * (st->md ? st->md->n_callee_saved : 0);
}

int32_t frame_local_words(const instgenattribute* st) { return keptLocals(st) + 2 * syncRegions(st); }

int32_t sync_region_node_c_ofst(const instgenattribute* st, int id) {
  JIT_CHECK(id >= 0 && id < syncRegions(st));
  // The region's two-word local follows the kept locals; a two-word value
  // is addressed by its second, lower word.
  const int slot = keptLocals(st) + 2 * id;
  return 4 * argsSize(st) - getFrameSizeWithoutLocals(st) - 4 * slot - 8;
}

int map_local_spill_offset(instgenattribute* st, int vindex, int second) {
  if (st->pass == 1) {
    const uint16_t weight = currentWeight(st);
    countUse(st->lvar_spill_tbl[vindex], weight);
    if (second) countUse(st->lvar_spill_tbl[vindex + 1], weight);
    return vindex;
  }
  const int slot = st->lvar_spill_tbl[vindex].slot;
  JIT_CHECK(argsSize(st) <= slot && slot < st->minfo->nlocals);
  return slot;
}

int32_t vindex_to_c_ofst(instgenattribute* st, int vindex, int second) {
  JIT_CHECK(0 <= vindex);
  const int args = argsSize(st);
  if (vindex < args) return 4 * (args - vindex) - (second ? 4 : 0);
  JIT_CHECK(vindex < st->minfo->nlocals);
  const int slot = map_local_spill_offset(st, vindex, second);
  return 4 * args - getFrameSizeWithoutLocals(st) - 4 * slot - 4 - (second ? 4 : 0);
}

int32_t stack_slot_c_ofst(instgenattribute* st, int slot, int second) {
  JIT_CHECK(0 <= slot);
  const int args = argsSize(st);
  const int32_t localsArea = 4 * (frame_local_words(st) - args);
  return -(getFrameSizeWithoutLocals(st) + localsArea) - 4 * slot - 4 - (second ? 4 : 0);
}

// Gives each local that pass 1 accessed a frame slot after the argument
// words.
void assign_local_spill_offsets(instgenattribute* st) {
  const int nlocals = st->minfo->nlocals;
  const int args = st->mb->args_size;
  int slot = 0;
  for (int i = 0; i < nlocals; ++i) {
    if (i < args || st->lvar_spill_tbl[i].count != 0)
      st->lvar_spill_tbl[i].slot = int16_t(slot++);
    else
      st->lvar_spill_tbl[i].slot = -1;
  }
  st->n_spilled_locals = slot < args ? args : slot;
  jit_pass_code_printf(st, "Reduced LOCAL VARS in FRAME from %d to %d\n", nlocals, st->n_spilled_locals);
  const char* cls = st->mb->fb.clazz ? st->mb->fb.clazz->name : "";
  jit_pass_gen_printf(st, "Local Spill Offset Table for %s/%s\n", cls, st->mb->fb.name ? st->mb->fb.name : "");
  jit_pass_gen_printf(st, "    Orig ofst      New ofst      Spill count\n");
  for (int i = args; i < nlocals; ++i)
    jit_pass_gen_printf(st, "       %3d            %3d          %3d\n", i, int(st->lvar_spill_tbl[i].slot),
                        int(st->lvar_spill_tbl[i].count));
  JIT_CHECK(nlocals >= st->n_spilled_locals || nlocals < args);
}

}  // namespace torvane
