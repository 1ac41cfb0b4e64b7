// The register manager of the x86 emitter: register_info records and their
// life (allocation, clearing, saving, restoring, duplicating, the per-pass
// set-up, the caller-saved registers kept around a call), and its small
// services (status words of one register, state comparisons, local-table
// lookups, operand searches, entry moves, block questions) with the
// parallel move of integer registers.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/state/reg_state.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace torvane {

// Whether the "REG:" trace lines are written (debug level 40 or more and
// status bit 0x1000) and the register dumps (status bit 0x1000).
inline bool reg_trace_on() { return gDebug.level >= 40 && (gDebug.status & DEBUG_STATUS_REGA); }
inline bool reg_dump_on() { return gDebug.level >= 0 && (gDebug.status & DEBUG_STATUS_REGA); }
// The letter of an operand kind or type in traces and dumps: - for none.
inline char shown(char c) { return c ? c : '-'; }

// ---------------------------------------------------------------- records
register_info* allocate_register_info(instgenattribute* st);
void free_register_info(instgenattribute* st, register_info* r);
void clear_register_info(instgenattribute* st, register_info* r);
void clear_current_register_info(instgenattribute* st);
register_info* save_register_info(instgenattribute* st);
void restore_register_info(instgenattribute* st, const register_info* r);
register_info* duplicate_register_info(instgenattribute* st, const register_info* r);
// Drops operand-stack entries that are no longer in use.
void clear_int_stack(instgenattribute* st);
void clear_fp_stack(instgenattribute* st);
void clear_int_fp_stack(instgenattribute* st);
void free_all_register_info(instgenattribute* st);
// Per-pass set-up with the pass's work pool, and its end.
void init_reg_manager(instgenattribute* st, w_pool_ctrl* pool);
void finish_reg_manager(instgenattribute* st, w_pool_ctrl* pool);
int count_free_fp_regs(instgenattribute* st, uint32_t mask);
// The caller-saved registers holding computed values, kept around a call.
kill_register_info* allocate_kill_register_info(instgenattribute* st);
kill_register_info* save_kill_registers(instgenattribute* st, uint32_t* saved);
void push_kill_registers(instgenattribute* st, const kill_register_info* k);
void pop_kill_registers(instgenattribute* st, const kill_register_info* k);
void restore_kill_registers(instgenattribute* st, const kill_register_info* k);

// ---------------------------------------------------------------- entries
// (reg_idx_ok, is_ireg_in_use, ireg_to_encoder and the other questions of
// the register file are the state's, gen_state.h.)

// The stack position of an x87 slot.
int _freg_num(const register_state* s, int reg);
int count_int_reg_bits(uint32_t mask, int* lowest = nullptr);
int count_fp_reg_bits(uint32_t mask, int* lowest = nullptr);

// A register's ten status bits as one word, read from or written into the
// ten masks of a status block.
// In line: the register manager reads and writes these for every operand.
inline reg_flags get_reg_flags(const reg_status& status, int reg) {
  uint32_t m[kRegStatusMasks];
  memcpy(m, &status, sizeof m);
  reg_flags f = 0;
  for (int k = 0; k < kRegStatusMasks; ++k) f |= ((m[k] >> reg) & 1u) << k;
  return f;
}
inline void set_reg_flags(reg_status& status, int reg, reg_flags flags) {
  uint32_t m[kRegStatusMasks];
  memcpy(m, &status, sizeof m);
  for (int k = 0; k < kRegStatusMasks; ++k) m[k] = (m[k] & ~(1u << reg)) | (((flags >> k) & 1u) << reg);
  memcpy(&status, m, sizeof m);
}
// The accessors take a valid register index, as the setters do: another
// would shift out of the masks.
inline reg_flags checked_reg_flags(const reg_status& status, int reg, bool fp) {
  JIT_CHECK(fp ? freg_idx_ok(reg) : reg_idx_ok(reg));
  return get_reg_flags(status, reg);
}
inline reg_flags get_curr_int_reg_flags(const register_state* s, int r) { return checked_reg_flags(s->curr_int_reg_status, r, false); }
inline reg_flags get_curr_fp_reg_flags(const register_state* s, int r) { return checked_reg_flags(s->curr_fp_reg_status, r, true); }
inline reg_flags get_init_int_reg_flags(const register_state* s, int r) { return checked_reg_flags(s->init_int_reg_status, r, false); }
inline reg_flags get_init_fp_reg_flags(const register_state* s, int r) { return checked_reg_flags(s->init_fp_reg_status, r, true); }
void set_curr_int_reg_flags(register_state* s, int r, reg_flags f);
// After a call the caller-saved registers hold nothing; each keeps only its
// mark of having been used.
inline void forget_caller_saved_int_regs(register_state* s) {
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
    if ((CALLER_SAVED_INT_REGS >> r) & 1) {
      s->curr_int_reg[r] = vacant_oprnd();
      set_curr_int_reg_flags(s, r, get_curr_int_reg_flags(s, r) & RF_USED);
    }
}
// The register holds its operand's value (it is neither lazy nor
// write-first), so moving the operand moves code.
inline bool is_ireg_real(const register_state* s, int r) {
  return !(get_curr_int_reg_flags(s, r) & (RF_LAZY | RF_WRITE_FIRST));
}
void set_curr_fp_reg_flags(register_state* s, int r, reg_flags f);
// The x87 slot's register really holds its value (valid, neither lazy nor
// write-first): exchanging it moves code.
inline bool is_freg_present(const register_state* s, int slot) {
  const reg_flags f = get_curr_fp_reg_flags(s, slot);
  return (f & RF_VALID) && !(f & (RF_LAZY | RF_WRITE_FIRST));
}
void set_init_int_reg_flags(register_state* s, int r, reg_flags f);
void set_init_fp_reg_flags(register_state* s, int r, reg_flags f);

// State comparisons: 1 when the live state matches the record.
int same_int_reg_state(const instgenattribute* st, const register_info* r);
int same_fp_reg_state(const instgenattribute* st, const register_info* r);
int same_reg_state(const instgenattribute* st, const register_info* r);
int equal_reg_status(const reg_status& a, const reg_status& b);

// Local-table lookups: the entry of the local, or -1 (with must_be_found
// a miss is an internal error).
int local_tbl_index(const lvar_entry* table, int n, int local, int must_be_found);
int int_local_tbl_index(const register_state* s, int local, int must_be_found);
int fp_local_tbl_index(const register_state* s, int local, int must_be_found);
int loop_int_local_tbl_index(instgenattribute* st, int bbidx, int local, int must_be_found);
int loop_fp_local_tbl_index(instgenattribute* st, int bbidx, int local, int must_be_found);

// Operand searches over a state's current (or initial) entries: the first
// register whose entry matches, or -1.
int search_int_reg_of_oprnd(const register_state* s, const oprnd& op, int need_valid);
int search_fp_reg_of_oprnd(const register_state* s, const oprnd& op, int need_valid);
int find_init_int_reg_of_oprnd(const register_state* s, const oprnd& op);
int find_init_fp_reg_of_oprnd(const register_state* s, const oprnd& op);
int search_int_reg_of_kind(const register_state* s, char kind, int32_t offset, int need_valid);
int search_fp_reg_of_kind(const register_state* s, char kind, int32_t offset, int need_valid);
int int_stack_slot_not_in_reg(const register_state* s, int32_t offset);
int fp_stack_slot_not_in_reg(const register_state* s, int32_t offset);

// Entry moves; with_init the initial entries and status move too.
void swap_ireg_entries(register_state* s, int a, int b, int with_init);
void swap_freg_entries(register_state* s, int a, int b, int with_init);
void copy_ireg_entry(register_state* s, int dst, int src, int with_init);
void copy_freg_entry(register_state* s, int dst, int src, int with_init);

// The same services on a register_info record (a block's saved state).
inline reg_flags get_reg_info_int_reg_flags(const register_info* r, int reg) { return get_curr_int_reg_flags(r, reg); }
inline reg_flags get_reg_info_fp_reg_flags(const register_info* r, int reg) { return get_curr_fp_reg_flags(r, reg); }
inline reg_flags get_reg_info_init_int_reg_flags(const register_info* r, int reg) { return get_init_int_reg_flags(r, reg); }
inline reg_flags get_reg_info_init_fp_reg_flags(const register_info* r, int reg) { return get_init_fp_reg_flags(r, reg); }
inline void set_reg_info_int_reg_flags(register_info* r, int reg, reg_flags f) { set_curr_int_reg_flags(r, reg, f); }
inline void set_reg_info_fp_reg_flags(register_info* r, int reg, reg_flags f) { set_curr_fp_reg_flags(r, reg, f); }
inline void set_reg_info_init_int_reg_flags(register_info* r, int reg, reg_flags f) { set_init_int_reg_flags(r, reg, f); }
inline void set_reg_info_init_fp_reg_flags(register_info* r, int reg, reg_flags f) { set_init_fp_reg_flags(r, reg, f); }
inline int reg_info_int_local_tbl_index(const register_info* r, int local, int must_be_found) {
  return int_local_tbl_index(r, local, must_be_found);
}
inline int reg_info_fp_local_tbl_index(const register_info* r, int local, int must_be_found) {
  return fp_local_tbl_index(r, local, must_be_found);
}
inline int reg_info_search_int_reg_of_oprnd(const register_info* r, const oprnd& op, int need_valid) {
  return search_int_reg_of_oprnd(r, op, need_valid);
}
inline int reg_info_search_fp_reg_of_oprnd(const register_info* r, const oprnd& op, int need_valid) {
  return search_fp_reg_of_oprnd(r, op, need_valid);
}
inline void swap_reg_info_ireg_entries(register_info* r, int a, int b, int with_init) { swap_ireg_entries(r, a, b, with_init); }
inline void swap_reg_info_freg_entries(register_info* r, int a, int b, int with_init) { swap_freg_entries(r, a, b, with_init); }

// Block questions. The tile (loop or tile region) a block belongs to, or
// none.
struct tileinformation;
const tileinformation* tile_of_bb(const instgenattribute* st, const bbattribute* bb);
uint32_t bb_local_attrib(instgenattribute* st, int bbidx, int local);
int is_successor_bb(instgenattribute* st, int curr_bbidx, int succ_bbidx);
int get_main_succ_bbidx(instgenattribute* st, int bbidx);

// ---------------------------------------------------------------- search, allocation, spilling
// pref_mode: 0 any register; 1/2 prefer registers outside/inside the
// current quadruple's register byte; 3/4 the same, strictly.
int _search_free_ireg(instgenattribute* st, uint32_t reg_bit, const oprnd* op, int pref_mode);
int _reg_info_search_free_ireg(instgenattribute* st, const register_info* r, const oprnd* op, uint32_t reg_bit);
int _reg_info_search_free_freg(instgenattribute* st, const register_info* r, const oprnd* op, uint32_t reg_bit);
int _reg_info_search_init_free_ireg(instgenattribute* st, const register_info* r, const oprnd* op, uint32_t reg_bit);
int _reg_info_search_init_free_freg(instgenattribute* st, const register_info* r, const oprnd* op, uint32_t reg_bit);
// A register, always: a free one, or a victim's after its value is
// written back or moved to a free register outside non_escape_regs.
int _alloc_free_ireg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, const oprnd* op,
                     int prefer_initial_reg);
int _spillout_and_alloc_ireg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, const oprnd* op);
int spillout_candidate_ireg(instgenattribute* st, uint32_t reg_bit, const oprnd* op, int allow_none);
// Writes the register's value back when it is dirty (or, forced, when it
// cannot be re-created); the register keeps its operand.
void _spillout_ireg(instgenattribute* st, int reg, int force_spill);
int _swap_assoc_value_iregs(instgenattribute* st, int reg, uint32_t reg_bit, const oprnd* op);
int is_int_reg_escapable(instgenattribute* st, int reg);
// The x87 counterparts (no compile path asks for them yet): the victim's
// stack position, scanning the registers on the stack from index 7 down;
// the values of register index reg and the victim exchanged (entries and,
// when either is real, the stack values), answering the victim's position;
// whether a float or double may move to another register.
int spillout_candidate_freg(instgenattribute* st, uint32_t reg_bit, const oprnd* op, int allow_none);
int _swap_assoc_value_fregs(instgenattribute* st, int reg, uint32_t reg_bit, const oprnd* op);
int is_fp_reg_escapable(instgenattribute* st, int reg);
// The x87 values at positions a and b change places (one fxch when either
// is the top, else three through it); the entries stay.
void exchange_fp_positions(instgenattribute* st, int a, int b);
const bbattribute* loop_bwd_entry_bbattr(instgenattribute* st, int bbidx);
// A loop's innermost level: its first inner level, or the outermost of a
// loop that has no inner levels.
const loopattribute* innermost_loop_level(const loopinformation* loop);
void fp_stack_entry_hook(instgenattribute* st);

// x87: a new register is a push (its position is the new top - 1); a full
// stack gives up one register first. Only the top is spilled, by a store
// with pop or a plain pop.
int _push_free_freg(instgenattribute* st, uint32_t reg_bit);
// The position of an occupied x87 register that holds no valid value: the
// one holding op when there is one, else the highest; registers holding
// their local as an associated value are passed over with skip_assoc (and
// an operand). -1 when every register is valid.
int _search_invalid_freg(instgenattribute* st, const oprnd* op, int skip_assoc);
// The x87 stack's types for code the run time resolves later: bit i set
// when ST(i) holds a double, the count in bits 8-15, the same map again
// ending at bit 23 (ST(0) lowest) and the count in bits 24-31; 0 when empty.
uint32_t get_fp_stack_type_map(const instgenattribute* st);
// The x87 level counters' invariants: 0..8 free, 0 <= bottom <= top.
void check_fp_stack(const instgenattribute* st);
// An operand-stack entry consumed by the emitter: the register holding it
// is no longer in use and the stack top falls (an x87 register also leaves
// the model's stack); other operands change nothing. pop_stack drops the
// top icount integer and fcount x87 entries.
void pop_int_oprnd(instgenattribute* st, const oprnd& op);
void pop_fp_oprnd(instgenattribute* st, const oprnd& op);
void pop_stack(instgenattribute* st, int icount, int fcount);
// Two fp stack entries (op_1 the lower) brought into registers, whose
// values change places with their entries (one fxch, or three through the
// top).
void reverse_fp_stack_oprnds(instgenattribute* st, const oprnd& op_1, const oprnd& op_2);
// After a call that left the x87 stack empty: the cache registers reloaded
// from their block-entry operands (a returned value kept in ST(0)); offset
// must be 0.
void restore_spilled_fp_regs(instgenattribute* st, int offset, int has_retval);
// Before a return: the x87 stack emptied, or for a float or double return
// left holding the value alone in ST(0).
void pop_fp_cache_regs(instgenattribute* st, int is_freturn);
// Queries: whether an in-use register holds op (valid or not); the lowest
// valid one (an x87 answer is a position) or -1; whether reg is hot and is
// that register.
int is_int_oprnd_in_reg(const instgenattribute* st, const oprnd& op);
int is_fp_oprnd_in_reg(const instgenattribute* st, const oprnd& op);
int find_int_reg_of_oprnd(const instgenattribute* st, const oprnd& op);
int find_fp_reg_of_oprnd(const instgenattribute* st, const oprnd& op);
int is_int_oprnd_in_hot_reg(const instgenattribute* st, const oprnd& op, int reg);
int is_fp_oprnd_in_hot_reg(const instgenattribute* st, const oprnd& op, int reg);
// A local (not a long half) stored from reg; the state is unchanged.
void store_int_local_reg(instgenattribute* st, const oprnd& op, int reg);
int _alloc_free_freg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, const oprnd* op,
                     int prefer_initial_reg);
int _spillout_and_alloc_freg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs);
void _spillout_freg(instgenattribute* st, int reg, int force_spill);
// The bottom register of a full stack (count must be 1) goes to its
// operand-stack slot; the others keep their positions.
void spillout_hw_fp_stack_bottom(instgenattribute* st, int count);

// An x87 work register of one instruction (kind 'R', hot until freed):
// always a new top.
int _alloc_fp_reg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs);
// ---------------------------------------------------------------- loading
// One operand into an integer register, or onto the x87 top (a slot the
// caller has pushed); no state change.
void _load_int_oprnd(instgenattribute* st, int reg, const oprnd& op);
void _load_fp_oprnd(instgenattribute* st, int slot, const oprnd& op);
// Forgets the operand in the other registers; answers how many.
int _invalidate_iregs(instgenattribute* st, int reg, const oprnd& op);
int _invalidate_fregs(instgenattribute* st, int slot, const oprnd& op);
// A record's registers loaded and made the live state; the x87 stack must
// be empty, and at a boundary a local dead at block bbidx's entry is not
// loaded (its position is reserved).
void _load_int_regs(instgenattribute* st, const register_info* r);
void _load_fp_regs(instgenattribute* st, const register_info* r, int at_boundary, int bbidx);
void load_bb_int_regs(instgenattribute* st, int bbidx);
void load_bb_fp_regs(instgenattribute* st, int bbidx);
void BB_load_registers(instgenattribute* st, int succ_bbidx);
// The deferred loads before control leaves a block.
void load_lazy_registers(instgenattribute* st, uint32_t* intMask, uint32_t* fpMask);
uint32_t load_lazy_int_registers(instgenattribute* st);
uint32_t load_lazy_fp_registers(instgenattribute* st);
// The register caching the operand (loaded first when lazy, unless it is
// about to be overwritten), or -1.
int _find_int_oprnd_reg(instgenattribute* st, const oprnd& op, int is_dest);
int _find_fp_oprnd_reg(instgenattribute* st, const oprnd& op, int is_dest);

// ---------------------------------------------------------------- x87 reconciliation
// Whether a local is in a live-local set (bit 63 of each word is the first
// local of its group of 64).
bool is_local_in_live_set(const uint64_t* set, int local);
// Writes back (a local dead at the exit of block curr_bbidx, at a
// boundary, is only popped) and empties every x87 register; the masks are
// traced only, since only the top can leave the stack.
void _flush_fp_regs(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, int force_spill,
                    uint32_t no_force_spill_regs, int at_boundary, int curr_bbidx);
// Around a call that needs the x87 stack empty: every x87 register written
// back and given up, the operand-stack entries among them (the
// floating-point generators find those on the x87 stack only) remembered
// bottom first and loaded back in that order after the call.
struct fp_call_entries {
  int n = 0;
  oprnd entry[NUMBER_OF_FP_WORK_REG];
  reg_flags flags[NUMBER_OF_FP_WORK_REG];
};
fp_call_entries flush_fp_regs_for_call(instgenattribute* st, int curr_bbidx);
void reload_fp_entries_after_call(instgenattribute* st, const fp_call_entries& saved);
// The live x87 stack made the one the successor's record expects, with the
// fewest exchanges, pushes and pops; a dirty value the successor expects
// clean is stored, or handed on dirty to a successor only this block
// enters outside try regions.
void gen_change_fp_registers(instgenattribute* st, register_info* r, int at_boundary, int curr_bbidx, int succ_bbidx,
                             int lazy_loaded);

// Empties the record's integer registers holding locals dead at block
// bbidx's entry; such x87 locals on top are popped from the record while
// allow_pop holds (never for the current block), the others keep their
// place without a value.
void reg_info_entry_invalidate_dead_cache_regs(instgenattribute* st, register_info* r, int bbidx, int allow_pop);
// The same on the live state against block bbidx's entry (the block has
// code, the method liveness) or the current block's exit (is_lastop 0):
// integer registers are emptied, x87 registers keep their place without a
// value.
void entry_invalidate_dead_cache_regs(instgenattribute* st, int bbidx);
// What saving the state for block bbidx's record drops (the block has
// entry liveness): every integer register holding a local dead at its entry
// is emptied, every x87 slot holding one keeps its place without a value;
// each traced towards bbidx.
void save_invalidate_dead_cache_regs(instgenattribute* st, int bbidx);
void _exit_invalidate_dead_cache_regs(instgenattribute* st, int is_lastop);
// Before a successor in a try region, once the locals its handlers read
// are written back: the live registers of write-through locals and the
// live x87 locals (the stack is not full), or every local of a record, are
// no longer dirty.
void clear_dirty_cache_for_try_region(instgenattribute* st);
void clear_dirty_saved_cache_for_try_region(instgenattribute* st, register_info* r);
// Lines a block's record up with the live integer registers: an operand
// both hold moves to the live register; with add_current the live
// operands the record lacks are added (with for_arg the arguments: used
// ones dirty, unused ones dropped from both); then, when the block has an
// entry colour table, each local moves to a register its colour allows.
void adjust_register_info(instgenattribute* st, register_info* r, int bbidx, int add_current, int for_arg);
// Ascending sort of keys[lo..hi], regs moved along.
void sort_reg_keys(int* keys, int* regs, int lo, int hi);

// ---------------------------------------------------------------- local and stack maps
// The record a block starts from when no predecessor has handed one on:
// the tables and register budgets of its loop or tile, its local map (none
// for block 1) and stack map, lined up with the live registers when the
// block is not generated yet, for a single-entry block the lazy and dirty
// state of the locals the live registers cache, without dead locals.
register_info* create_default_register_info(instgenattribute* st, int bbidx);
// The locals of the block's loop or tile that the record holds in
// registers at block entry (n_int_cache_reg and n_fp_cache_reg give the
// registers that may be used, then how many are); the floating-point
// table's uncachable entries are marked in place. The stack map: no
// operand-stack slot is held in a register.
void setup_local_map(instgenattribute* st, int bbidx, register_info* r);
void setup_stack_map(instgenattribute* st, int bbidx, register_info* r);
void create_stack_map(instgenattribute* st, int bbidx, register_info* r);

// ---------------------------------------------------------------- dumps
// Written to f when the debug status has the register manager's bit and
// the debug level is 0 or more.
void dump_int_registers(instgenattribute* st, FILE* f);
void dump_fp_registers(instgenattribute* st, FILE* f);
void dump_registers(instgenattribute* st, FILE* f);
void dump_reg_info_int_registers(instgenattribute* st, FILE* f, const register_info* r);
void dump_reg_info_fp_registers(instgenattribute* st, FILE* f, const register_info* r);
void dump_reg_info_registers(instgenattribute* st, FILE* f, const register_info* r);
void dump_int_locals(instgenattribute* st, FILE* f);
void dump_fp_locals(instgenattribute* st, FILE* f);
void dump_locals(instgenattribute* st, FILE* f);
void dump_reg_info_int_locals(instgenattribute* st, FILE* f, const register_info* r);
void dump_reg_info_fp_locals(instgenattribute* st, FILE* f, const register_info* r);
void dump_reg_info_locals(instgenattribute* st, FILE* f, const register_info* r);
void dump_bb_locals(instgenattribute* st, FILE* f, int bbidx);
// The meantimes a block starts with (its meantime table), when it has one.
void dump_bb_meantime(instgenattribute* st, FILE* f, int bbidx);
void dump_meantimes(instgenattribute* st, FILE* f);
struct register_dags;
void dump_register_dags(instgenattribute* st, FILE* f, const register_dags* dags);
void dump_bitset64(instgenattribute* st, FILE* f, const uint64_t* set, int nbits);
void dump_loop_const_tbl(instgenattribute* st, FILE* f, int bbidx);
void dump_entry_color_locals(instgenattribute* st, FILE* f, int bbidx);
void dump_method_locals(instgenattribute* st, FILE* f);

// ---------------------------------------------------------------- parallel moves
// Up to seven chains or cycles of integer registers: row d lists the
// registers whose values move along it (a chain's last node only receives;
// a cycle's last node gives its value to the first).
struct register_dags {
  int n_dags = 0;
  int nodes[NUMBER_OF_INT_REG][NUMBER_OF_INT_REG + 1] = {};
  int n_nodes[NUMBER_OF_INT_REG] = {};
  int is_cycle[NUMBER_OF_INT_REG] = {};
};
// dest[r]: where register r's value goes, for each r in regs_moved.
int build_register_dags(uint32_t regs_moved, const int dest[NUMBER_OF_INT_REG], register_dags* dags);
void move_register_dags(instgenattribute* st, uint32_t regs_moved, const register_dags* dags);
// Exchanges the values of two registers with the least code (a register
// whose value is not loaded is overwritten or left alone) and their entries.
void exchange_ireg_values(instgenattribute* st, int a, int b);
int _get_work_ireg(instgenattribute* st, uint32_t allowed);
void _release_work_ireg(instgenattribute* st, int reg);

// The integer moves the manager emits (manager indexes; locals by index,
// operand-stack slots by depth). is_long and is_low must be 0.
int gen_move_ireg(instgenattribute* st, int dst, int src);
// The scheduler's memory class of a write to a frame slot whose read class
// is given (marked in a block with attribute bit 0x20000).
uint32_t frame_write_class(const instgenattribute* st, uint32_t read);
int gen_exchange_iregs(instgenattribute* st, int a, int b);
int gen_move_ireg_local(instgenattribute* st, int reg, int vindex, int is_long, int is_low);
int gen_move_local_ireg(instgenattribute* st, int vindex, int reg, int is_long, int is_low);
int gen_move_stack_ireg(instgenattribute* st, int vindex, int reg, int is_long, int unused);
int gen_move_stack_ival(instgenattribute* st, int vindex, int32_t value);
// A word of a local (int-typed operand) into an operand-stack slot.
int gen_move_stack_local(instgenattribute* st, int vindex, const oprnd& local);
// An immediate stored to memory and a memory operand compared with an
// immediate, divided through a scratch register of the seven where the
// form says so (gen_cs_forms.h); a full file gives up a victim.
int gen_move_mm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                   uint32_t memClass);
int gen_cmp_mm_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                  uint32_t memClass);
// The immediate store into an element (the index's kind as
// fold_element_index, gen_cs_forms.h).
int gen_move_elem_i4(instgenattribute* st, int base, int index, int scale, int32_t disp, int32_t imm, int size,
                     uint32_t memClass, char indexKind);
// x87 moves (stack positions; the register stored or loaded is the top).
int gen_move_local_freg(instgenattribute* st, int vindex, int reg, int is_double, int pop);
int gen_store_freg_local_pop(instgenattribute* st, int vindex, int reg, int is_double);
int gen_move_freg_local(instgenattribute* st, int reg, int vindex, int is_double);
int gen_move_stack_freg(instgenattribute* st, int vindex, int reg, int is_double, int pop);
int gen_store_freg_stack_pop(instgenattribute* st, int vindex, int reg, int is_double);
int gen_fxch_regs(instgenattribute* st, int top, int reg);
// A copy between x87 positions, one of them ST(0): fld ST(i) when reg is
// the new top (already counted), else fst ST(i) of the top source into reg.
int gen_fst_freg(instgenattribute* st, int reg, int source);
int gen_move_freg_stack(instgenattribute* st, int reg, int vindex, int is_double);
// fstp ST(0); the top counter falls by one. fdecstp: it rises by one.
int gen_fp_pop(instgenattribute* st);
int gen_fdecstp(instgenattribute* st);
// Stores the bottom registers of a full x87 stack (positions in regs) to
// their operand-stack slots; the bottom counter rises by count.
int gen_spill_fp_stack(instgenattribute* st, int count, const int* vindexes, const int* regs, const int* is_double);
int gen_spillout_fp_stack_bottom(instgenattribute* st, int count, const int* vindexes, const int* regs,
                                 const int* is_double);
int gen_move_ireg_imm(instgenattribute* st, int reg, int32_t value);
// An int constant: 0 by xor unless the condition flags must survive.
int gen_move_ireg_ival(instgenattribute* st, int reg, int32_t value);
// A literal operand's value ('C' itself, 'X' and 'Y' the word at their
// address), as gen_move_ireg_ival loads it.
int gen_move_ireg_literal(instgenattribute* st, int reg, const oprnd& literal);
// value 0 fldz, 1 fld1, 2 the constant 2.0.
int gen_load_fp_const(instgenattribute* st, int reg, int32_t value);
// x87 loads onto the new top (already counted): an int or long local or
// word at [base] converted, a float or double at [base], a constant (kind
// 0 0.0, 1 1.0, 2 2.0), a constant of the method's data table.
int gen_move_fregi_local(instgenattribute* st, int reg, int vindex, int is_long);
int gen_move_fregi_mem(instgenattribute* st, int reg, int base, int is_long);
int gen_move_freg_mem(instgenattribute* st, int reg, int base, int is_double);
int gen_move_freg_const(instgenattribute* st, int reg, int kind);
int gen_move_freg_literal(instgenattribute* st, int reg, uint32_t low, uint32_t high, int is_double);
// A spilled operand-stack value at the machine stack's top back into x87
// position treg; the slot is released.
int gen_spillin_freg_stack(instgenattribute* st, int treg, int vindex, int is_double);
int gen_load_fp_addr(instgenattribute* st, int reg, int32_t address, int is_double);
// Saves a register on the machine stack (the push count grows) and back.
int gen_push_ireg(instgenattribute* st, int reg);
int gen_push_ival(instgenattribute* st, int32_t value);
int gen_pop_ireg(instgenattribute* st, int reg);


// ---------------------------------------------------------------- block edges
// The end of a block or a transfer to succ_bbidx (-1: a return; with
// end_of_bb a return from a jsr subroutine): the successor inherits the
// live state, gets a saved copy, or the live state changes to its record.
void BB_reg_finalize(instgenattribute* st, int curr_bbidx0, int succ_bbidx, int end_of_bb);
// Gives the successor its record without changing registers towards it.
void BB_set_register_info(instgenattribute* st, int curr_bbidx, int succ_bbidx, int end_of_bb);
// Changes the live state to the successor's existing record.
void BB_change_register_info(instgenattribute* st, int curr_bbidx, int succ_bbidx, int end_of_bb);
// Before a conditional branch: the change to the target's record that keeps
// the condition flags and the values the fall-through block still needs.
void BB_change_register_info_before_branch(instgenattribute* st, int curr_bbidx, int target_bbidx, int next_bbidx);
void BB_change_int_registers(instgenattribute* st, int curr_bbidx, int succ_bbidx, uint32_t lazy_mask);
void BB_change_fp_registers(instgenattribute* st, int curr_bbidx, int succ_bbidx, uint32_t lazy_mask);
void BB_flush_registers(instgenattribute* st, int force_spill);
// The live state as the successor should inherit it (the live state is
// unchanged).
register_info* BB_save_register_info(instgenattribute* st, int bbidx);
// The records of the method's entry blocks, once per pass.
void prepare_reg_alloc(instgenattribute* st);
// The live state at the start of block bbidx.
void BB_reg_initialize(instgenattribute* st, int bbidx);
// Writes back every dirty register of reg_bit and releases it; at a
// boundary a local dead at the current block's exit is not stored.
void _flush_int_regs(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs, int force_spill,
                     uint32_t lazy_mask, int at_boundary, int curr_bbidx);
// Stores the dirty locals the registers cache (for a try region: those
// the handlers read); tentative_only traces only.
void _flush_cache(instgenattribute* st, int tentative_only, int with_invalidate, int for_try_region);
// Forgets every register caching a local outside keep.
void _invalidate_int_cache_regs(instgenattribute* st, uint32_t keep);
void _invalidate_fp_cache_regs(instgenattribute* st, uint32_t keep);
void _invalidate_cache_regs(instgenattribute* st, uint32_t int_keep, uint32_t fp_keep);
// The return block bbidx leads to through blocks holding only a goto, or
// -1 (also inside try regions and in synchronized instance methods); only a
// block holding the return alone counts.
int find_return_target_bb(instgenattribute* st, int bbidx);
// The registers holding valid locals the block's local map types (~0u
// when the method keeps no block maps; none for a block without one or a
// bare void return).
uint32_t get_int_regs_to_save_at_bb(instgenattribute* st, int bbidx);
uint32_t get_fp_regs_to_save_at_bb(instgenattribute* st, int bbidx);
// Before a jump to block bbidx: each register caching a local the target
// does not keep is written back when dirty and forgotten.
void write_back_int_locals_at_jump(instgenattribute* st, int unused, int bbidx);
// Whether a register keeps the local across a jump to bbidx: outside a
// tile, whenever one holds it; in a tile, when the tile's integer table
// has it pinned (a count above 0x8000) among its first eight entries, or
// among the first of the others in registers for the 7 - pinned registers
// left.
int is_int_local_kept_at_bb(instgenattribute* st, const oprnd& op, int bbidx);
// The local is pinned (a count above 0x8000) in the tile's table.
int is_pinned_int_local_at_bb(instgenattribute* st, int bbidx, int local);
int is_pinned_fp_local_at_bb(instgenattribute* st, int bbidx, int local);
// Fills map (7 entries): map[c] = t when live register c holds what target
// register t of the record wants, else map[c] = c; answers the set of
// such c.
uint32_t map_target_int_regs(instgenattribute* st, register_info* r, int* map);
// The integer moves, stores and loads that turn the live integer registers
// into the record's.
void gen_change_int_registers(instgenattribute* st, register_info* r, int at_boundary, int curr_bbidx,
                              int succ_bbidx, uint32_t lazy_mask);
// Both register files brought to the record's state: the integer change,
// then the x87 one, each with its registers to drop without a store.
void gen_change_registers(instgenattribute* st, register_info* r, int at_boundary, int curr_bbidx, int succ_bbidx,
                          uint32_t int_no_force_spill, uint32_t fp_no_force_spill);


// ---------------------------------------------------------------- operands of the generators
// A register holding op's value (loaded unless is_dest); hot until freed.
int _get_rd_int_oprnd(instgenattribute* st, const oprnd& op, int is_dest, int pref_reg);
// The same in a register of reg_bit, moving what occupied it.
int _set_rd_int_oprnd(instgenattribute* st, const oprnd& op, uint32_t reg_bit, uint32_t non_escape_regs, int is_dest);
// A register with a copy of op the instruction may overwrite.
int get_wt_int_oprnd(instgenattribute* st, const oprnd& op, int is_dest, int as_work);
int set_wt_int_oprnd(instgenattribute* st, const oprnd& op, uint32_t reg_bit, uint32_t non_escape_regs, int is_dest,
                     int as_work);
// A free work register of reg_bit, spilling one when none is free.
int _alloc_int_reg(instgenattribute* st, uint32_t reg_bit, uint32_t non_escape_regs);
// Ends a register's reservation; with invalidate and the register in
// invalid_regs its cached operand is written back (spill) and dropped.
void _free_int_reg(instgenattribute* st, int reg, int invalidate, uint32_t invalid_regs, int spill);
// An operand-stack entry given a register while a quadruple other than the
// argument copies and conversions is emitted (outside the sizing pass) is
// a fault of the generator: a warning naming the method, block and
// quadruple on the standard output, then an internal error.
void check_hidden_stack_assoc(instgenattribute* st, bool x87);
// A dirty local a register takes is written through to its frame slot at
// once only inside a try range (the handler reads the slot) and only for a
// local the method names as such.
bool writes_local_through(const instgenattribute* st, int local);
// The register now holds op's value (dirty unless written through).
void _assoc_int_oprnd(instgenattribute* st, const oprnd& op, int reg, int write_thru, int with_self);
// A source at its last use no longer occupies its register.
void invalidate_lastuse_reg(instgenattribute* st, const oprnd& op);
// Writes back the register holding op (when dirty) and frees it (a local's
// only with invalidate); answers op's frame slot: a stack entry's slot, a
// local's index, else -1.
int _spillout_int_oprnd(instgenattribute* st, const oprnd& op, int invalidate, int long_opt);
inline int operand_frame_slot(const oprnd& op) {
  return is_op_stack(op) ? int(op.op_slot) : is_op_local(op) ? int(op.op_offset) : -1;
}
// The entry a register keeps for an operand it is given: a stack entry
// belongs to no unit.
inline oprnd held_entry(const oprnd& op) {
  oprnd e = op;
  if (is_op_stack(op)) e.op_dunit = nullptr;
  return e;
}
// The x87 position holding op's value: a local or an immediate is loaded
// as a new operand-stack entry, a spilled entry back next to the stack.
int _get_rd_fp_oprnd(instgenattribute* st, const oprnd& op, int is_dest, int unused);
// A new top holding a copy of op (a stack entry is redefined in place).
int get_wt_fp_oprnd(instgenattribute* st, const oprnd& op, int is_dest);
// The position now holds op (dirty unless written through); with_self the
// same value stays cached and is no longer reserved.
void _assoc_fp_oprnd(instgenattribute* st, const oprnd& op, int position, int write_thru, int with_self);
// A new x87 top holding the fp stack entry op.
void alloc_and_assoc_fp_stack_top_oprnd(instgenattribute* st, const oprnd& op);
// The top register holding op stored (when it must be) and popped; answers
// op's frame slot as the integer form does.
int _spillout_fp_oprnd(instgenattribute* st, const oprnd& op, int invalidate_local);
// After the caller's popping instruction: the position's bookkeeping.
void _free_fp_reg(instgenattribute* st, int position, int invalidate, int invalid_regs, int spill);
// The written source of a commutative operation is the one of higher
// weight (immediate 0, stack slot 2, local 3, other 4); equal weights keep
// the order. The floating-point form keeps the order.
void reorder_commutative_oprnds(instgenattribute* st, oprnd** op_wt, oprnd** op_rd);
void reorder_commutative_int_oprnds(instgenattribute* st, oprnd** op_wt, oprnd** op_rd);
void reorder_commutative_fp_oprnds(instgenattribute* st, oprnd** op_wt, oprnd** op_rd);

}  // namespace torvane
