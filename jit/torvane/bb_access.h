// The front end's records of a method's blocks, code attributes, loops and
// jsr subroutines, as far as the compiler's dumps and listings read them. The
// front end fills them; until it exists they are only made by tests.
#pragma once

#include "jit/torvane/jit_interface.h"

#include <cstdint>

namespace torvane {

// Block attribute flags (bbattribute::attr).
constexpr uint32_t BBATTR_WITHIN_LOOP = 0x1;
constexpr uint32_t BBATTR_SET_TRY_REGION_NO = 0x40000;
constexpr uint32_t BBATTR_WITHIN_INVALID_LOOP = 0x2;
constexpr uint32_t BBATTR_LOOP_ENTRY_POINT = 0x8;
constexpr uint32_t BBATTR_LOOP_EXIT_POINT = 0x10;
constexpr uint32_t BBATTR_LOOP_REGION_TOP = 0x20;
constexpr uint32_t BBATTR_LOOP_REGION_BOTTOM = 0x40;
constexpr uint32_t BBATTR_WITHIN_INNER_LOOP = 0x200;
constexpr uint32_t BBATTR_LOOP_INNERMOST_ENTRY_POINT = 0x400;
constexpr uint32_t BBATTR_LOOP_INNERMOST_EXIT_POINT = 0x800;
constexpr uint32_t BBATTR_UNREACHABLE_CODE = 0x2000;
constexpr uint32_t BBATTR_WITHIN_INNERMOST_LOOP = 0x8000;
constexpr uint32_t BBATTR_WITHIN_EXCEPTION_HANDLE_CODE = 0x10000;
constexpr uint32_t BBATTR_FLAG_20000 = 0x20000;
constexpr uint32_t BBATTR_FLAG_100000 = 0x100000;
constexpr uint32_t BBATTR_FLAG_400000 = 0x400000;
constexpr uint32_t BBATTR_FLAG_8000000 = 0x8000000;

// One intermediate instruction: the operation code in the low byte of op.
// Operation codes (the low byte of codeattribute::op) the checks and
// dumps name; jit_opcode_names holds all 184.
enum : uint32_t {
  OPC_OTHERS = 0,
  OPC_ILOAD = 1,
  OPC_ISTORE = 3,
  OPC_LLOAD = 10,
  OPC_LSTORE = 12,
  OPC_FLOAD = 19,
  OPC_FSTORE = 21,
  OPC_DLOAD = 27,
  OPC_DSTORE = 29,
  OPC_ALOAD = 35,
  OPC_ASTORE = 37,
  OPC_IINC = 42,
  OPC_IINVOKE = 53,
  OPC_ANYINVOKE = 59,
  OPC_IGETFIELD = 60,
  OPC_APUTFIELD = 69,
  OPC_DUP = 98,
  OPC_SWAP = 104,
  OPC_JSR = 107,
  OPC_ESTORE = 112,
  OPC_EALOAD = 113,
  OPC_EASTORE = 114,
  OPC_STLD = 115,
};
inline uint32_t Get_OPC(uint32_t op) { return op & 0xFF; }
// The sub-operation or kind nibble (bits 16 to 19).
inline uint32_t opcodeKind(uint32_t op) { return (op >> 16) & 0xF; }

// A def-use or use-def chain: pairs of 16-bit numbers, one held inline
// (flag CHAIN_INLINE) or `count` of them in a list.
struct du_chain {
  uint16_t flags;
  uint16_t count;
  uint16_t pair[2];
  const uint16_t* pairs;  // 2 * count numbers
};
constexpr uint16_t CHAIN_INLINE = 0x800;

// An invoke's stack-flush record: the number of flushed slots and their
// types.
struct stack_flush {
  int32_t count;
  const uint32_t* types;
};

// Operand forms (the low two bits of codeattribute::flags).
constexpr uint16_t OPERANDS_NONE = 0;
constexpr uint16_t OPERANDS_ONE = 1;
constexpr uint16_t OPERANDS_TWO = 2;
constexpr uint16_t OPERANDS_LIST = 3;
constexpr uint16_t CODEATTR_CHAIN_SKIP = 0x100;

struct codeattribute {
  uint32_t op;
  int32_t bc_offset;
  int32_t jsr_index;  // of an OPC_JSR: its subroutine in the jsr table
  int32_t local;      // the local-variable index of loads, stores and the like
  uint32_t word[6];   // word 0 unused (op); operand words 1 to 5
  uint16_t small;     // low byte an invoke's argument size; flag 2 a store kept for a cache
  int16_t int_in, int_out, fp_in, fp_out;  // operand-stack depths, -1 for none
  uint16_t flags;     // CODEATTR_CHAIN_SKIP and the operand form
  du_chain du;        // def-use chain
  du_chain ud[2];     // use-def chains of the first and second source
  int32_t n_operands;
  du_chain* operand_ud;  // use-def chains of an operand list
  stack_flush* flush;    // an invoke's stack-flush record, or none
};

struct bbattribute {
  uint32_t attr;
  uint32_t attr2;         // the second flag word
  int32_t bb_id;
  int32_t n_bwd_entry;
  int32_t n_fwd_entry;
  int32_t* fwd_entry;     // successor ids (the exit block: its predecessors), or none
  int32_t n_code;
  codeattribute** code;
  methodblock* mcontext;  // the method the block's code comes from (inlining), or none
  int16_t loop_id;
  int16_t nest_level;
  int32_t tile_id;
  int32_t try_region_no;
  int16_t min_int, max_int, min_fp, max_fp;  // operand-stack index bounds
};

// One nest level of a loop: its top, entry and bottom block ids, the
// backward-edge and pad blocks, the pre-entry blocks, the loop's blocks and
// its exit blocks.
struct loopattribute {
  int32_t top;
  int32_t ent;
  bbattribute* bwd;
  bbattribute* pad;
  int32_t bot;
  int32_t n_pre;
  bbattribute** pre;
  int32_t n_bb;
  int32_t bb_table_size;
  bbattribute** bb;
  int32_t n_loop_exit_bb;
  int32_t* loop_exit_bb;
};

struct loopinformation {
  uint32_t attr;
  int32_t* outside;  // the value shown as "outside", or none
  int32_t short_life_lvar_bot;
  int32_t id;
  int32_t nest_level;
  loopattribute* outer;
  loopattribute** inner;  // nest_level - 1 inner levels
};
constexpr uint32_t LOOPINFO_FLAT = 0x20;  // bit 20: only the outer level is kept
constexpr uint32_t LOOPINFO_WITH_DUPGATE_NEST = 0x100;
constexpr uint32_t LOOPINFO_ARTIFICIAL = 0x200;

// One jsr subroutine: its block count, flags and block list (the first
// element the jsr's target block).
struct jsrinformation {
  int32_t n_bb;
  uint32_t attr;
  int32_t n_dfs_list;
  int32_t* dfs_list;
};
constexpr uint32_t JSR_NOT_RETURNING = 0x2;
constexpr uint32_t JSR_WITH_ENTRY_BB = 0x4;

}  // namespace torvane
