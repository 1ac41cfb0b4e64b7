// The register manager's state: what each of the seven allocatable integer
// registers and each of the eight x87 slots holds, with ten status masks
// per register file. The emission state carries the live copy; a
// register_info record is a snapshot of the same fields (each block keeps
// the state its code expects at entry), its four entry arrays inside the
// record itself.
#pragma once

#include "jit/torvane/x86/state/reg_operands.h"

#include <cstdint>

namespace torvane {

struct lvar_entry;

// Integer register indexes of the register manager (mask bit 1 << index);
// 0 to 2 are caller-saved. ESP is never allocated.
enum : int { IREG_EAX = 0, IREG_EDX, IREG_ECX, IREG_EBX, IREG_EBP, IREG_ESI, IREG_EDI };
// The order in which a frame saves the preserved registers, one slot each.
inline constexpr int PRESERVED_SAVE_ORDER[4] = {IREG_EBP, IREG_EBX, IREG_ESI, IREG_EDI};
constexpr int NUMBER_OF_INT_REG = 7;
constexpr int NUMBER_OF_FP_WORK_REG = 8;
constexpr uint32_t ALL_INT_REGS = 0x7F;
constexpr uint32_t CALLER_SAVED_INT_REGS = 0x7;

// Ten masks, bit r for register r, in the bit order of a packed status
// word (reg_flags).
struct reg_status {
  uint32_t used;         // allocated or given an operand since the block began
  uint32_t in_use;       // holds an operand
  uint32_t hot;          // reserved by the quadruple being generated
  uint32_t valid;        // contains the operand's value
  uint32_t lazy;         // associated, its load deferred
  uint32_t dirty;        // newer than the operand's home
  uint32_t remat;        // can be re-created without a store
  uint32_t write_first;  // the local is written before it is read
  uint32_t spare_a;
  uint32_t spare_s;
};
constexpr int kRegStatusMasks = 10;
static_assert(sizeof(reg_status) == kRegStatusMasks * 4);

// The ten status bits of one register.
using reg_flags = uint32_t;
enum : reg_flags {
  RF_USED = 1u << 0,
  RF_IN_USE = 1u << 1,
  RF_HOT = 1u << 2,
  RF_VALID = 1u << 3,
  RF_LAZY = 1u << 4,
  RF_DIRTY = 1u << 5,
  RF_REMAT = 1u << 6,
  RF_WRITE_FIRST = 1u << 7,
  RF_SPARE_A = 1u << 8,
  RF_SPARE_S = 1u << 9,
};
// What state comparisons look at: every bit but used and write_first.
constexpr reg_flags kComparedRegFlags = 0xff7e;

// The fields a register_info record and the emission state share, in this
// order.
struct register_state {
  oprnd* curr_int_reg = nullptr;  // 7 entries
  oprnd* curr_fp_reg = nullptr;   // 8 entries
  reg_status curr_int_reg_status{};
  reg_status curr_fp_reg_status{};
  oprnd* init_int_reg = nullptr;  // the state at block entry
  oprnd* init_fp_reg = nullptr;
  reg_status init_int_reg_status{};
  reg_status init_fp_reg_status{};
  int32_t n_int_cache_reg = 0;  // N_INT_CACHE_REG
  int32_t n_fp_cache_reg = 0;   // N_FP_CACHE_REG
  int32_t int_stack_top = 0;    // one past the highest integer stack slot a register holds
  int32_t fp_stack_top = 0;
  int32_t hw_fp_stack_top = 0;  // x87 levels [bottom, top) are occupied
  int32_t hw_fp_stack_bottom = 0;
  lvar_entry* int_local_tbl = nullptr;  // of the block's loop or tile
  lvar_entry* fp_local_tbl = nullptr;
  int32_t n_int_local = 0;
  int32_t n_fp_local = 0;
};

// A snapshot: the shared fields, then the arrays behind curr_int_reg,
// curr_fp_reg, init_int_reg and init_fp_reg.
struct register_info : register_state {
  oprnd storage[NUMBER_OF_INT_REG + NUMBER_OF_FP_WORK_REG + NUMBER_OF_INT_REG + NUMBER_OF_FP_WORK_REG];
};

// The caller-saved registers kept around a call: only the current arrays
// follow the shared fields; init_int_reg and init_fp_reg stay null.
struct kill_register_info : register_state {
  oprnd storage[NUMBER_OF_INT_REG + NUMBER_OF_FP_WORK_REG];
};

}  // namespace torvane
