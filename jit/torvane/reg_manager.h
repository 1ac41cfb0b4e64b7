// The register manager of the x86 emitter: register_info records and their
// life (allocation, clearing, saving, restoring, duplicating, the per-pass
// set-up, the caller-saved registers kept around a call), and its small
// services (status words of one register, state comparisons, local-table
// lookups, operand searches, entry moves, block questions) with the
// parallel move of integer registers.
#pragma once

#include "jit/torvane/gen_state.h"
#include "jit/torvane/reg_state.h"

#include <cstdint>

namespace torvane {

// Whether the "REG:" trace lines are written (debug level 40 or more and
// status bit 0x1000) and the register dumps (status bit 0x1000).
bool reg_trace_on();
bool reg_dump_on();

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
int count_free_int_regs(instgenattribute* st, uint32_t mask);
int count_free_fp_regs(instgenattribute* st, uint32_t mask);
// The caller-saved registers holding computed values, kept around a call.
kill_register_info* allocate_kill_register_info(instgenattribute* st);
kill_register_info* save_kill_registers(instgenattribute* st, uint32_t* saved);
void restore_kill_registers(instgenattribute* st, const kill_register_info* k);

// ---------------------------------------------------------------- entries
inline bool reg_idx_ok(int reg) { return reg >= 0 && reg < NUMBER_OF_INT_REG; }
inline bool freg_idx_ok(int reg) { return reg >= 0 && reg < NUMBER_OF_FP_WORK_REG; }
inline bool is_ireg_in_reg_bit(uint32_t mask, int reg) { return (mask >> reg) & 1; }
inline bool is_ireg_in_use(const register_state* s, int reg) { return is_ireg_in_reg_bit(s->curr_int_reg_status.in_use, reg); }
inline bool is_freg_in_use(const register_state* s, int reg) { return is_ireg_in_reg_bit(s->curr_fp_reg_status.in_use, reg); }
// The encoder's register number of a manager index.
int ireg_to_encoder(int reg);

// The stack position of an x87 slot.
int _freg_num(const register_state* s, int reg);
int count_int_reg_bits(uint32_t mask, int* lowest = nullptr);
int count_fp_reg_bits(uint32_t mask, int* lowest = nullptr);

// A register's ten status bits as one word, read from or written into the
// ten masks of a status block.
reg_flags get_reg_flags(const reg_status& status, int reg);
void set_reg_flags(reg_status& status, int reg, reg_flags flags);
inline reg_flags get_curr_int_reg_flags(const register_state* s, int r) { return get_reg_flags(s->curr_int_reg_status, r); }
inline reg_flags get_curr_fp_reg_flags(const register_state* s, int r) { return get_reg_flags(s->curr_fp_reg_status, r); }
inline reg_flags get_init_int_reg_flags(const register_state* s, int r) { return get_reg_flags(s->init_int_reg_status, r); }
inline reg_flags get_init_fp_reg_flags(const register_state* s, int r) { return get_reg_flags(s->init_fp_reg_status, r); }
void set_curr_int_reg_flags(register_state* s, int r, reg_flags f);
void set_curr_fp_reg_flags(register_state* s, int r, reg_flags f);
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

// Block questions.
uint32_t bb_local_attrib(instgenattribute* st, int bbidx, int local);
int is_successor_bb(instgenattribute* st, int curr_bbidx, int succ_bbidx);
int get_main_succ_bbidx(instgenattribute* st, int bbidx);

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
int _get_work_ireg(instgenattribute* st, uint32_t allowed);
void _release_work_ireg(instgenattribute* st, int reg);

// The register moves the parallel move emits (manager indexes).
int gen_move_ireg(instgenattribute* st, int dst, int src);
int gen_exchange_iregs(instgenattribute* st, int a, int b);

}  // namespace torvane
