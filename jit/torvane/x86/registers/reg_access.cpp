// The register manager's small services and the parallel move of integer
// registers: chains are emitted from their receiving end back to their
// start, cycles rotated through a work register or by exchanges, and every
// register's entry travels with its value.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"

#include <cstring>
#include <utility>

namespace torvane {
namespace {

// The first match in register order wins. Entries of registers not in use are stale and must be
// skipped, which is why in_use is tested before the operands are compared.
int searchEntries(const oprnd* entries, uint32_t inUse, uint32_t valid, int n, const oprnd& op, int need_valid) {
  for (int r = 0; r < n; ++r)
    if (is_ireg_in_reg_bit(inUse, r) && same_oprnd(entries[r], op) && (!need_valid || is_ireg_in_reg_bit(valid, r)))
      return r;
  return -1;
}

// Matches on kind and offset alone, so a caller can look up a slot without building an operand;
// the data type plays no part.
int searchKind(const oprnd* entries, const reg_status& status, int n, char kind, int32_t offset, int need_valid) {
  for (int r = 0; r < n; ++r)
    if (is_ireg_in_reg_bit(status.in_use, r) && entries[r].op_otype == kind && entries[r].op_offset == offset &&
        (!need_valid || is_ireg_in_reg_bit(status.valid, r)))
      return r;
  return -1;
}


bool sameRegisters(const oprnd* a, const oprnd* ai, const reg_status& as, const reg_status& ais, const oprnd* b,
                   const oprnd* bi, const reg_status& bs, const reg_status& bis, int n) {
  for (int r = 0; r < n; ++r) {
    // A register free on both sides may hold different leftovers without making the states differ.
    // One in use on either side is compared in full, its block-entry entry included.
    if (!is_ireg_in_reg_bit(as.in_use, r) && !is_ireg_in_reg_bit(bs.in_use, r)) continue;
    if (!same_oprnd(a[r], b[r]) || !same_oprnd(ai[r], bi[r])) return false;
    if ((get_reg_flags(as, r) & kComparedRegFlags) != (get_reg_flags(bs, r) & kComparedRegFlags)) return false;
    if ((get_reg_flags(ais, r) & kComparedRegFlags) != (get_reg_flags(bis, r) & kComparedRegFlags)) return false;
  }
  return true;
}

// An entry and its flags describe one value together, so they must move as a pair; otherwise a
// dirty or valid bit would apply to the wrong operand.
void swapEntries(oprnd* entries, reg_status& status, int a, int b) {
  std::swap(entries[a], entries[b]);
  const reg_flags fa = get_reg_flags(status, a);
  set_reg_flags(status, a, get_reg_flags(status, b));
  set_reg_flags(status, b, fa);
}

// The source keeps its entry, so afterwards both registers claim the same operand until the caller
// changes one of them.
void copyEntry(oprnd* entries, reg_status& status, int dst, int src) {
  entries[dst] = entries[src];
  set_reg_flags(status, dst, get_reg_flags(status, src));
}

// One move of a rotation: dst takes src's value (unless src holds none)
// and the two exchange entries.
void moveAlong(instgenattribute* st, int dst, int src) {
  // A source without a real value needs no instruction, but the entries are still swapped, which
  // carries the receiver's old entry back towards the start of the chain.
  if (is_ireg_real(st, src)) gen_move_ireg(st, dst, src);
  swap_ireg_entries(st, dst, src, 0);
}

}  // namespace

// Turns a slot into the stack position that lies in the live window. With bottom 4 and top 10,
// slot 1 gives 9, while slot 5 gives 13 first and then 5. A slot outside the window fails the
// check.
int _freg_num(const register_state* s, int reg) {
  int pos = reg + 8 * (s->hw_fp_stack_top / 8);
  if (pos >= s->hw_fp_stack_top) pos -= 8;
  JIT_CHECK(0 <= pos);
  JIT_CHECK((s->hw_fp_stack_bottom <= pos) && (pos < s->hw_fp_stack_top));
  return pos;
}

namespace {
int countBits(uint32_t mask, int n, int* lowest) {
  int count = 0;
  // Counting down leaves the lowest set bit in *lowest. For an empty mask *lowest is not written,
  // so the caller must look at the count first.
  for (int r = n - 1; r >= 0; --r)
    if (is_ireg_in_reg_bit(mask, r)) {
      ++count;
      if (lowest) *lowest = r;
    }
  return count;
}
}  // namespace

int count_int_reg_bits(uint32_t mask, int* lowest) { return countBits(mask, NUMBER_OF_INT_REG, lowest); }
int count_fp_reg_bits(uint32_t mask, int* lowest) { return countBits(mask, NUMBER_OF_FP_WORK_REG, lowest); }

void set_curr_int_reg_flags(register_state* s, int r, reg_flags f) {
  JIT_CHECK(reg_idx_ok(r));
  set_reg_flags(s->curr_int_reg_status, r, f);
}
void set_curr_fp_reg_flags(register_state* s, int r, reg_flags f) {
  JIT_CHECK(freg_idx_ok(r));
  set_reg_flags(s->curr_fp_reg_status, r, f);
}
void set_init_int_reg_flags(register_state* s, int r, reg_flags f) {
  JIT_CHECK(reg_idx_ok(r));
  set_reg_flags(s->init_int_reg_status, r, f);
}
void set_init_fp_reg_flags(register_state* s, int r, reg_flags f) {
  JIT_CHECK(freg_idx_ok(r));
  set_reg_flags(s->init_fp_reg_status, r, f);
}

// The local tables are compared by address, not by content: two equal tables at different places
// make the states differ.
int same_int_reg_state(const instgenattribute* st, const register_info* r) {
  return sameRegisters(st->curr_int_reg, st->init_int_reg, st->curr_int_reg_status, st->init_int_reg_status,
                       r->curr_int_reg, r->init_int_reg, r->curr_int_reg_status, r->init_int_reg_status,
                       NUMBER_OF_INT_REG) &&
         st->n_int_cache_reg == r->n_int_cache_reg && st->n_int_local == r->n_int_local &&
         st->int_local_tbl == r->int_local_tbl;
}

// Top and bottom must match as numbers, so the same registers at positions shifted by eight count
// as a different state.
int same_fp_reg_state(const instgenattribute* st, const register_info* r) {
  return sameRegisters(st->curr_fp_reg, st->init_fp_reg, st->curr_fp_reg_status, st->init_fp_reg_status,
                       r->curr_fp_reg, r->init_fp_reg, r->curr_fp_reg_status, r->init_fp_reg_status,
                       NUMBER_OF_FP_WORK_REG) &&
         st->hw_fp_stack_top == r->hw_fp_stack_top && st->hw_fp_stack_bottom == r->hw_fp_stack_bottom &&
         st->n_fp_cache_reg == r->n_fp_cache_reg && st->n_fp_local == r->n_fp_local &&
         st->fp_local_tbl == r->fp_local_tbl;
}

int same_reg_state(const instgenattribute* st, const register_info* r) {
  return same_int_reg_state(st, r) && same_fp_reg_state(st, r);
}

// Compares the status byte for byte, unlike sameRegisters: flags of free registers and those
// outside kComparedRegFlags count too.
int equal_reg_status(const reg_status& a, const reg_status& b) { return memcmp(&a, &b, sizeof a) == 0; }

// A null table behaves like an empty one. With must_be_found set, a miss is an assertion failure
// rather than -1.
int local_tbl_index(const lvar_entry* table, int n, int local, int must_be_found) {
  for (int i = 0; table && i < n; ++i)
    if (table[i].idx == local) return i;
  JIT_CHECK(!must_be_found);
  return -1;
}

int int_local_tbl_index(const register_state* s, int local, int must_be_found) {
  return local_tbl_index(s->int_local_tbl, s->n_int_local, local, must_be_found);
}
int fp_local_tbl_index(const register_state* s, int local, int must_be_found) {
  return local_tbl_index(s->fp_local_tbl, s->n_fp_local, local, must_be_found);
}

int loop_int_local_tbl_index(instgenattribute* st, int bbidx, int local, int must_be_found) {
  // The block's loop_id must name an existing entry of loop_tbl; the entry is used without a test.
  const loopinformation* loop = st->loop_tbl[st->BB_tbl[bbidx]->loop_id];
  return local_tbl_index(loop->int_var_tbl, loop->n_int_var, local, must_be_found);
}
int loop_fp_local_tbl_index(instgenattribute* st, int bbidx, int local, int must_be_found) {
  const loopinformation* loop = st->loop_tbl[st->BB_tbl[bbidx]->loop_id];
  return local_tbl_index(loop->fp_var_tbl, loop->n_fp_var, local, must_be_found);
}

int search_int_reg_of_oprnd(const register_state* s, const oprnd& op, int need_valid) {
  JIT_CHECK(!is_op_fp_kind(op));
  return searchEntries(s->curr_int_reg, s->curr_int_reg_status.in_use, s->curr_int_reg_status.valid,
                       NUMBER_OF_INT_REG, op, need_valid);
}
int search_fp_reg_of_oprnd(const register_state* s, const oprnd& op, int need_valid) {
  JIT_CHECK(is_op_fp_kind(op));
  return searchEntries(s->curr_fp_reg, s->curr_fp_reg_status.in_use, s->curr_fp_reg_status.valid,
                       NUMBER_OF_FP_WORK_REG, op, need_valid);
}
int find_init_int_reg_of_oprnd(const register_state* s, const oprnd& op) {
  // The valid mask is passed as 0, which works only because need_valid is 0 as well.
  return searchEntries(s->init_int_reg, s->init_int_reg_status.in_use, 0, NUMBER_OF_INT_REG, op, 0);
}
int find_init_fp_reg_of_oprnd(const register_state* s, const oprnd& op) {
  return searchEntries(s->init_fp_reg, s->init_fp_reg_status.in_use, 0, NUMBER_OF_FP_WORK_REG, op, 0);
}
int search_int_reg_of_kind(const register_state* s, char kind, int32_t offset, int need_valid) {
  return searchKind(s->curr_int_reg, s->curr_int_reg_status, NUMBER_OF_INT_REG, kind, offset, need_valid);
}
int search_fp_reg_of_kind(const register_state* s, char kind, int32_t offset, int need_valid) {
  return searchKind(s->curr_fp_reg, s->curr_fp_reg_status, NUMBER_OF_FP_WORK_REG, kind, offset, need_valid);
}
int int_stack_slot_not_in_reg(const register_state* s, int32_t offset) {
  // Asks for a valid register, so a slot whose register has no value yet also counts as not in a
  // register.
  return search_int_reg_of_kind(s, OP_STACK, offset, 1) < 0;
}
int fp_stack_slot_not_in_reg(const register_state* s, int32_t offset) {
  return search_fp_reg_of_kind(s, OP_STACK, offset, 1) < 0;
}

void swap_ireg_entries(register_state* s, int a, int b, int with_init) {
  JIT_CHECK(reg_idx_ok(a) && reg_idx_ok(b));
  swapEntries(s->curr_int_reg, s->curr_int_reg_status, a, b);
  // The block-entry entries follow only on request: a move inside the block changes where values
  // are now, not where they were at entry.
  if (with_init) swapEntries(s->init_int_reg, s->init_int_reg_status, a, b);
}
void swap_freg_entries(register_state* s, int a, int b, int with_init) {
  JIT_CHECK(freg_idx_ok(a) && freg_idx_ok(b));
  swapEntries(s->curr_fp_reg, s->curr_fp_reg_status, a, b);
  if (with_init) swapEntries(s->init_fp_reg, s->init_fp_reg_status, a, b);
}
void copy_ireg_entry(register_state* s, int dst, int src, int with_init) {
  JIT_CHECK(reg_idx_ok(dst) && reg_idx_ok(src));
  copyEntry(s->curr_int_reg, s->curr_int_reg_status, dst, src);
  if (with_init) copyEntry(s->init_int_reg, s->init_int_reg_status, dst, src);
}
void copy_freg_entry(register_state* s, int dst, int src, int with_init) {
  JIT_CHECK(freg_idx_ok(dst) && freg_idx_ok(src));
  copyEntry(s->curr_fp_reg, s->curr_fp_reg_status, dst, src);
  if (with_init) copyEntry(s->init_fp_reg, s->init_fp_reg_status, dst, src);
}

const tileinformation* tile_of_bb(const instgenattribute* st, const bbattribute* bb) {
  // Tile ids start at 1 and 0 means no tile, so id 3 is element 2 of the table.
  if (bb->tile_id == 0 || !st->minfo->tile_table) return nullptr;
  return static_cast<const tileinformation*>(st->minfo->tile_table) + (bb->tile_id - 1);
}

uint32_t bb_local_attrib(instgenattribute* st, int bbidx, int local) {
  // The list holds a count followed by pairs of local and attributes. In {2, 5, a, 7, b}, local 7
  // is found at index 3 and b is returned. A missing local answers 0, the same as one without
  // attributes.
  const int32_t* list = st->BB_tbl[bbidx]->compact_locals;
  if (!list) return 0;
  for (int i = 0; i < list[0]; ++i)
    if (list[1 + 2 * i] == local) return uint32_t(list[2 + 2 * i]);
  return 0;
}

int is_successor_bb(instgenattribute* st, int curr_bbidx, int succ_bbidx) {
  const bbattribute* bb = st->BB_tbl[curr_bbidx];
  for (int i = 0; i < bb->n_fwd_entry; ++i)
    if (bb->fwd_entry[i] == succ_bbidx) return 1;
  return 0;
}

// Picks the successor to favour: the sole one, or of two the one that leads to the loop region's
// bwd block, else the first. Blocks with no successor or more than two answer -1.
int get_main_succ_bbidx(instgenattribute* st, int bbidx) {
  const bbattribute* bb = st->BB_tbl[bbidx];
  if (bb->n_fwd_entry == 1) return bb->fwd_entry[0];
  if (bb->n_fwd_entry < 1 || bb->n_fwd_entry > 2) return -1;
  if ((bb->attr & BBATTR_WITHIN_LOOP) && !(bb->attr & BBATTR_WITHIN_INVALID_LOOP)) {
    const loopinformation* loop = st->loop_tbl[bb->loop_id];
    // The loop region at the block's nest level: the inner levels, then
    // the outermost.
    const int level = bb->nest_level - 1;
    // In a loop of nest level 3, blocks at levels 1 and 2 use inner[0] and inner[1], and level 3
    // uses the outermost region.
    const loopattribute* region =
        (loop->inner && level >= 0 && level < loop->nest_level - 1) ? loop->inner[level] : loop->outer;
    if (region && region->bwd)
      for (int i = 0; i < 2; ++i)
        if (bb->fwd_entry[i] == region->bwd->bb_id) return bb->fwd_entry[i];
  }
  return bb->fwd_entry[0];
}

// Splits the moves i to dest[i] into chains and cycles, each listed from source to receiver. Moves
// 0 to 1 and 1 to 3 give the chain 0, 1, 3; moves 0 to 1 and 1 to 0 give a cycle of two nodes.
// Destinations must be distinct, and a register that stays where it is must not be in regs_moved.
int build_register_dags(uint32_t regs_moved, const int dest[NUMBER_OF_INT_REG], register_dags* dags) {
  uint32_t visited = 0;
  int n = 0;
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    if (!is_ireg_in_reg_bit(regs_moved, i) || is_ireg_in_reg_bit(visited, i)) continue;
    const int d = n++;
    dags->is_cycle[d] = 0;
    int count = 0;
    int cur = i;
    int next = dest[i];
    for (;;) {
      JIT_CHECK(count < NUMBER_OF_INT_REG);
      dags->nodes[d][count++] = cur;
      visited |= 1u << cur;
      JIT_CHECK(reg_idx_ok(next));
      // The receiver does not move itself, so it ends the chain and is added as its last node.
      if (!is_ireg_in_reg_bit(regs_moved, next)) {
        dags->nodes[d][count++] = next;
        dags->n_nodes[d] = count;
        break;
      }
      // Looks for a chain that starts with next: this one means a cycle has closed, an earlier one
      // means the two can be joined.
      int e = -1;
      for (int k = 0; k < n && e < 0; ++k)
        if (dags->nodes[k][0] == next && (k != d || count > 0)) e = k;
      if (e < 0) {
        cur = next;
        next = dest[next];
        continue;
      }
      JIT_CHECK(is_ireg_in_reg_bit(regs_moved, next));
      if (e == d) {
        dags->n_nodes[d] = count;
        // A register moved to itself would arrive here with one node and fail.
        JIT_CHECK(dags->n_nodes[d] >= 2);
        dags->is_cycle[d] = 1;
        break;
      }
      // The walk ran into the start of an earlier chain: its nodes go in
      // front of that chain.
      JIT_CHECK(!dags->is_cycle[e]);
      JIT_CHECK(dags->n_nodes[e] + count <= NUMBER_OF_INT_REG + 1);
      // With chain 0, 1 already built and a move from 2 to 0, the walk has collected 2; shifting
      // and copying gives 2, 0, 1. The number d is then handed back for the next chain.
      memmove(&dags->nodes[e][count], &dags->nodes[e][0], sizeof(int) * size_t(dags->n_nodes[e]));
      memcpy(&dags->nodes[e][0], &dags->nodes[d][0], sizeof(int) * size_t(count));
      dags->n_nodes[e] += count;
      --n;
      break;
    }
  }
  dags->n_dags = n;
  return n;
}

// Chains go first: they need no extra register, and their starts leave regs_moved and may become
// the work register for the cycles. Within the chain 0, 1, 3 the order is 3 from 1, then 1 from 0,
// so no value is overwritten before it has been read.
void move_register_dags(instgenattribute* st, uint32_t regs_moved, const register_dags* dags) {
  bool anyCycle = false;
  for (int d = 0; d < dags->n_dags; ++d) {
    if (dags->is_cycle[d]) {
      anyCycle = true;
      continue;
    }
    for (int j = dags->n_nodes[d] - 1; j >= 1; --j) {
      const int dst = dags->nodes[d][j], src = dags->nodes[d][j - 1];
      moveAlong(st, dst, src);
      regs_moved &= ~(1u << src);
    }
  }
  if (!anyCycle) return;
  // Only a vacant register serves as the cycles' work register: borrowing
  // a busy one would store, push or reload around the rotation, where
  // exchanges need nothing.
  const uint32_t outside = ~regs_moved & ALL_INT_REGS;
  // On the Pentium Pro the cycles go straight to exchanges, matching gen_exchange_iregs, which
  // uses xchg there.
  const int work =
      gStart.processorType == PROCESSOR_PENTIUM_PRO || !outside ? -1 : _search_free_ireg(st, outside, nullptr, 1);
  if (work >= 0) {
    if (reg_dump_on()) jit_pass_code_printf(st, "-- use reg[%2d] for work\n", work);
    for (int d = 0; d < dags->n_dags; ++d) {
      if (!dags->is_cycle[d]) continue;
      const int* r = dags->nodes[d];
      const int k = dags->n_nodes[d] - 1;
      // For the cycle 0, 1, 2 this emits work from 2, 2 from 1, 1 from 0 and 0 from work: four
      // moves for three registers. The entry swaps end with the work register holding its own
      // entry again.
      moveAlong(st, work, r[k]);
      for (int j = k; j >= 1; --j) moveAlong(st, r[j], r[j - 1]);
      moveAlong(st, r[0], work);
    }
    _release_work_ireg(st, work);
    return;
  }
  for (int d = 0; d < dags->n_dags; ++d) {
    if (!dags->is_cycle[d]) continue;
    const int* r = dags->nodes[d];
    // With a, b, c in the cycle 0, 1, 2, exchanging 2 with 1 and then 1 with 0 leaves c, a, b: one
    // exchange fewer than there are registers.
    for (int j = dags->n_nodes[d] - 1; j >= 1; --j) {
      exchange_ireg_values(st, r[j], r[j - 1]);
    }
  }
}

// When only one side holds a real value a single move is enough, and when neither does no code is
// emitted. The entries are swapped in every case.
void exchange_ireg_values(instgenattribute* st, int a, int b) {
  if (is_ireg_real(st, a)) {
    if (is_ireg_real(st, b))
      gen_exchange_iregs(st, a, b);
    else
      gen_move_ireg(st, b, a);
  } else if (is_ireg_real(st, b)) {
    gen_move_ireg(st, a, b);
  }
  swap_ireg_entries(st, a, b, 0);
}

// Hands out a register in order of rising cost: a free one, a clean local, a dirty local stored
// home first, and last any other value, pushed. The caller must give it back through
// _release_work_ireg, or the old value is lost. An empty mask answers -1.
int _get_work_ireg(instgenattribute* st, uint32_t allowed) {
  allowed &= ALL_INT_REGS;
  if (!allowed) return -1;
  const int free = _search_free_ireg(st, allowed, nullptr, 1);
  if (free >= 0) return free;
  int dirtyLocal = -1, held = -1;
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r) {
    if (!is_ireg_in_reg_bit(allowed, r)) continue;
    const bool local = st->curr_int_reg[r].op_otype == OP_LOCAL;
    const bool dirty = is_ireg_in_reg_bit(st->curr_int_reg_status.dirty, r);
    // The frame slot already has this value, so nothing is emitted now; the release reloads it.
    if (local && !dirty) return r;
    if (local && dirtyLocal < 0) dirtyLocal = r;
    if (held < 0) held = r;
  }
  if (dirtyLocal >= 0) {
    // The entry still names the local and stays marked dirty until the release reloads the
    // register.
    gen_move_local_ireg(st, st->curr_int_reg[dirtyLocal].op_offset, dirtyLocal, 0, 0);
    return dirtyLocal;
  }
  if (held < 0) return -1;
  JIT_CHECK(is_ireg_in_use(st, held));
  // The push changes push_count, so borrowed registers of this kind must be released in reverse
  // order.
  gen_push_ireg(st, held);
  return held;
}

// A local is reloaded from its (current) home; anything else was pushed.
void _release_work_ireg(instgenattribute* st, int reg) {
  // A register that was free when taken has nothing to restore; this holds as long as the borrower
  // does not mark it in use.
  if (!is_ireg_in_use(st, reg)) return;
  if (st->curr_int_reg[reg].op_otype == OP_LOCAL) {
    gen_move_ireg_local(st, reg, st->curr_int_reg[reg].op_offset, 0, 0);
    // After the reload the register and the frame slot agree, so a later spill need not store it
    // again.
    set_curr_int_reg_flags(st, reg, get_curr_int_reg_flags(st, reg) & ~RF_DIRTY);
    return;
  }
  gen_pop_ireg(st, reg);
}

}  // namespace torvane
