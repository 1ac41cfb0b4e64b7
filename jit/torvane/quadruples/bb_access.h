// The front end's records of a method's blocks, code attributes, loops and
// jsr subroutines, as far as the compiler's dumps and listings read them. The
// front end fills them; until it exists they are only made by tests.
#pragma once

#include "jit/torvane/quadruples/opcodes.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jit_interface.h"

#include <algorithm>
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
constexpr uint32_t BBATTR_LOOP_INNER_ENTRY_POINT = 0x80;
constexpr uint32_t BBATTR_LOOP_INNER_EXIT_POINT = 0x100;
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
constexpr uint32_t BBATTR_FLAG_1000 = 0x1000;
constexpr uint32_t BBATTR_VISITED = 0x20000000;  // the driver's end-reachability walk
constexpr uint32_t BBATTR_GENERATED = 0x20000000;  // the same bit while code is emitted: the block's code exists
// The front end's names for flags of the list above.
constexpr uint32_t BBATTR_HANDLER_START = 0x4000;
constexpr uint32_t BBATTR_IN_TRY = BBATTR_FLAG_20000;
constexpr uint32_t BBATTR_TRY_START = 0x80000;
constexpr uint32_t BBATTR_JSR_ENTRY = BBATTR_FLAG_100000;
constexpr uint32_t BBATTR_HAS_ARRAY_ACCESS = 0x800000;
constexpr uint32_t BBATTR_SEARCH_SUCCESSOR0_LAST = BBATTR_FLAG_8000000;
// Flags of the second word (bbattribute::attr2).
constexpr uint32_t BBATTR2_FLAG_20 = 0x20;
constexpr uint32_t BBATTR2_ENDS_WITH_ATHROW = 0x1;  // every path from the block ends in a throw
constexpr uint32_t BBATTR2_ALL_PATHS_CALL = 0x2;    // every path from the block passes a call
constexpr uint32_t BBATTR2_HAS_CALL = BBATTR2_FLAG_20;  // the block holds a quadruple that calls out
constexpr uint32_t BBATTR2_TRANSFER_POINT = 0x4;
constexpr uint32_t BBATTR2_TRANSFER_JUMP = 0x8;
constexpr uint32_t BBATTR2_RARE = 0x40;
constexpr uint32_t BBATTR2_FORWARD_BRANCH = 0x80;            // a rarely run block, ordered last
constexpr uint32_t BBATTR2_CHA_PATCH = 0x100;      // on the fast path of a class-hierarchy patch point
constexpr uint32_t BBATTR2_GUARDED_ENTRY = 0x200;
constexpr uint32_t BBATTR2_GUARD_JOIN = 0x800;
// The operand of an OPC_CHA_PATCH: which successor is the slow path (bits
// 0-3) and the guard's kind (bits 4-7: 1 virtual, 5 interface).
constexpr uint32_t CHAPATCH_OP_FALL_PATH = 1;  // the second successor
constexpr uint32_t CHAPATCH_OP_JUMP_PATH = 2;  // the first successor
constexpr uint32_t CHAPATCH_GUARD_VIRTUAL = 1;
constexpr uint32_t CHAPATCH_GUARD_INTERFACE = 5;
constexpr uint32_t BBATTR2_ENDS_IN_GOTO = 0x2000;
constexpr uint32_t BBATTR2_END_REACHABLE = 0x4000; // the end-reachability answer 1

// One intermediate instruction: the operation code (opcodes.h) in the low
// byte of op.
inline uint32_t Get_OPC(uint32_t op) { return op & 0xFF; }

// Bits of codeattribute::op above the sub-operation.
constexpr uint32_t CATTR_LCONST_SIGN_EXTENDED = 1u << 21;  // the long is its low word sign-extended
constexpr uint32_t CATTR_SCONST_CLASS = 1u << 22;          // on OPC_SCONST: a class constant (the Class object)
constexpr uint32_t CATTR_STRING_CHAR = 3u << 23;           // char element of a java/lang/String array
constexpr uint32_t CATTR_INTEGER_CTOR = 1u << 26;          // unresolved call of Integer.<init>(I)V
constexpr uint32_t CATTR_FALLBACK_CALL = 1u << 27;         // on an invocation: the call on a guard's rare path
// On OPC_CHECKCAST: the cast's object was made in the method, of a class
// (or array type) the compile could not decide the cast for.
constexpr uint32_t CATTR_CAST_HINT_OBJECT = 1u << 22;
constexpr uint32_t CATTR_CAST_HINT_ARRAY = 1u << 24;
constexpr uint32_t CATTR_UNRESOLVED = 0x80000000u;         // resolved (or checked) by the compiled code
constexpr uint32_t CATTR_RANGE_KNOWN = 0x80000000u;  // on OPC_ILOAD, OPC_IOP2: word[1] .. word[5] is the value's range
// Quadruple flags of a fresh code attribute (the four exception-free
// marks), and the constant mark of the quadruple word (quadruple::flags2).
constexpr uint16_t QUAD_FLAGS_FRESH = 0xF000;
constexpr uint16_t QUAD_ALL_EXCEPTION_FREE = QUAD_FLAGS_FRESH;  // all four set: moves freely
constexpr uint16_t QUAD_CONSTANT = 0x8;                          // the immediate holds the operand's constant
constexpr uint16_t QUAD_REUSE_STACKTOP = 0x2;  // flags2: the value stays on the fp stack top for the next reader
// Further bits of quadruple::flags2, set by the bytecode transformation and
// quadruple generation: by opcode, a null check of a thrown object, of a
// nonvirtual receiver or made from a pop; a string-sharing call or the
// initialisation of java/lang/Integer; a class initialised after its array;
// sources the transformation prepared; an allocation followed by zero
// stores, or a zero store or array length the compiler knows.
constexpr uint16_t CFLAG_CHECK_OF_THROW = 0x1;
constexpr uint16_t CFLAG_EXPLICIT_NULL_CHECK = 0x1;  // on OPC_NULLCHECK: raises the exception itself
constexpr uint16_t CFLAG_STRING_SHARING = 0x4;
constexpr uint16_t CFLAG_INTEGER_CLASS = 0x4;
constexpr uint16_t CFLAG_CLASS_LOCK = 0x8;  // on OPC_SYNCENTER/OPC_SYNCEXIT: the lock is a class, its word in imm
constexpr uint16_t CFLAG_INIT_AFTER_ARRAY = 0x10;
constexpr uint16_t CFLAG_PREPARED = 0x80;
constexpr uint16_t CFLAG_INLINE_ZEROS = 0x100;
// Bits of a unit's tag above its class and type.
constexpr uint16_t UNIT_LAST_USE = 0x100;
constexpr uint16_t UNIT_REGISTER_REQUIRED = 0x1000;  // the unit must be in one of the registers of its mask
constexpr uint16_t UNIT_PASS_IN_REGISTER = 0x2000;   // the value goes to the next quadruple's source in a register

// Comparison codes (index of compare attributes): signed, then unsigned
// (above, above or equal, below, below or equal).
enum : uint16_t { JMP_EQ = 2, JMP_NE = 3, JMP_LT = 4, JMP_LE = 5, JMP_GT = 6, JMP_GE = 7, JMP_UNSIGNED_BE = 11 };
// Sub-operation of OPC_ICMOVE_I and OPC_ACMOVE_I: the two values compared
// are references (else ints).
constexpr uint32_t CMOVE_OP_REFERENCES = 1;
// Sub-operations of OPC_OTHERS.
enum : uint32_t {
  OTHERS_OP_RETURN = 1,
  OTHERS_OP_RET = 2,
  OTHERS_OP_BREAKPOINT = 4,
  OTHERS_OP_NOP = 5,
};

// Sub-operations of OPC_SYNCENTER and OPC_SYNCEXIT: the monitor of an
// object in a local, or of a method's class.
constexpr uint32_t SYNCENTER_OP_OBJECT = 1;
constexpr uint32_t SYNCENTER_OP_CLASS = 2;

constexpr uint32_t SWITCH_OP_TABLE = 0;
constexpr uint32_t SWITCH_OP_LOOKUP = 1;
// Whether n keys spread over range key values are dense enough for a jump
// table with an entry per key value: they fill two thirds of the range.
inline bool switch_keys_dense(int64_t n, int64_t range) {
  return range > 0 && range <= INT32_MAX && n * 100 / range >= 67;
}
// Element kinds of the int-array family.
enum : uint32_t { IALOAD_OP_I = 1, IALOAD_OP_A = 2, IALOAD_OP_B = 3, IALOAD_OP_S = 4, IALOAD_OP_C = 5 };

// Arithmetic sub-operations (codeattribute::operand of the OP1 and OP2
// families), numbered as the listing names them.
enum : uint16_t {
  SUBOP_ADD = 1,
  SUBOP_SUB = 2,
  SUBOP_MUL = 3,
  SUBOP_POW = 11,
  SUBOP_DIV = 12,
  SUBOP_REM = 13,
  SUBOP_SHL = 14,
  SUBOP_SHR = 15,
  SUBOP_USHR = 16,
  SUBOP_NEG = 19,
  SUBOP_ABS = 23,
  SUBOP_NOT = 24,
  SUBOP_EXP = 31,
  SUBOP_LOG = 32,
  SUBOP_I2Z = 40,
  SUBOP_BOOLNOT = 42,
};
// add, and mul to min: the operand order does not matter.
inline bool subopCommutative(uint16_t op) { return op == SUBOP_ADD || (op >= 3 && op <= 8); }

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

// One operand of a quadruple. tag: bits 0 to 3 the memory class, 4 to 7 the
// type, 8 last use, 9 the second word of a long, 10, 12, 13 and 15 flags the
// listing shows. In a source list, next links the following unit.
// One node of a reference list: lists hold their values in ascending
// order, each once.
struct df_ref {
  uint32_t value;
  df_ref* next;
};
struct unit {
  uint16_t tag;
  uint16_t data;        // d.data: local, argument, register, temporary or stack number, or a literal
  uint8_t byte1, byte2;
  int16_t meantime;     // -100 and 32767 are special
  unit* next;
  // The def-use chain of a destination, the use-def chain of a source: one
  // reference when the tag has UNIT_SINGLE_CHAIN, else a list (or none).
  union {
    uint32_t ref;
    df_ref* list;
  } chain;
};
constexpr uint16_t UNIT_SINGLE_CHAIN = 0x800;
enum : uint16_t {
  MC_NOT_USE = 0,
  MC_LOCAL = 1,
  MC_ARGUMENT = 2,
  MC_POS_LITERAL = 3,
  MC_NEG_LITERAL = 4,
  MC_IdxLITERAL = 5,
  MC_GENCONST = 6,  // a constant in the immediate (an address for long and floating-point values)
  MC_REGISTER = 7,
  MC_TEMPORARY = 10,
  MC_STACKTOP = 12,
};
enum : uint16_t {
  TP_NOTYPE = 0,
  TP_INT = 1,
  TP_OBJECT = 2,
  TP_LONG = 3,
  TP_DOUBLE = 4,
  TP_FLOAT = 5,
  TP_EADDRESS = 6,
  TP_SADDRESS = 7,
};
inline uint16_t unitClass(const unit& u) { return u.tag & 0xF; }
inline uint16_t unitType(const unit& u) { return (u.tag >> 4) & 0xF; }
inline bool Get_lastuse_tag(uint16_t tag) { return (tag & UNIT_LAST_USE) != 0; }

// The quadruple part of a code attribute. flags: bits 0 and 1 the source
// form (OPERANDS_*), bit 8 removed, bits 12 to 15 shown by the listing;
// flags2: bit 0 null check needed, bit 1 reuse of the stack top, bit 4 shown
// on class initialisation. A source list (form 3) starts at list.
struct quadruple {
  uint16_t flags;
  uint16_t flags2;
  uint32_t imm;  // imm.imm32: a constant, or the address of one, or a block
  unit destination;
  unit work;
  unit first;
  unit second;
  unit* list;
  uint8_t constrained_regs;  // the registers required colours hold here
  uint8_t number2;           // cleared with it
};
constexpr uint16_t QUAD_REMOVED = 0x100;

// What an instruction's code came from: a method, or none.
struct method_context {
  methodblock* method;
};

struct stackmap;
struct trace_entry;
struct lvar_entry;
struct const_entry;
struct register_info;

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
  uint16_t operand;       // local, constant-pool index, sub-operation, condition, count
  uint16_t operand2;      // increment, offset, local, dimension count, top index
  uint16_t cfield_offset; // of a class constant
  method_context* mcontext;  // the instruction's method context, or none
  quadruple q;
  stackmap* map;  // of a call or throw: the operand stack there; of a call also its argument descriptor
  struct near_use_info* near_use;  // of a call in a loop: the locals used soonest after it, or none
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
  int16_t entry_int_depth, entry_fp_depth;   // operand-stack depths at entry
  int32_t exec_count;     // a count the register allocator keeps per block
  int16_t weight;         // carried into the block's loop or tile record as a maximum
  int16_t n_inline_lvars; // locals that code inlined at this block uses beyond block_nlocals
  int16_t block_nlocals;  // the first local above every local the block's own code uses
  // The stack mapping's results: the operand stack at entry, the entry
  // indices and the trace-stack bounds, the local-variable and constant
  // tables and the number of calls.
  trace_entry* bb_trace_stack;
  int16_t entry_trace_index, entry_int_index, entry_fp_index;
  int16_t min_trace, max_trace;
  lvar_entry* BB_locals_tbl;
  int32_t* compact_locals;  // after the quadruple phase: n, then n (local, attrib) pairs of the used locals
  const_entry* BB_const_tbl;
  uint16_t n_bb_const;
  int32_t n_bb_invoke;
  int32_t n_inline_sites;  // calls in the block that inlining may expand
  void* entry_color_locals;  // the register colours a block with several predecessors starts from
  // Liveness on quadruples: the slots live at the block's entry and exit
  // (sets of dfq_livevar.h), and the most live at once inside it.
  uint64_t* entry_live_locals;
  uint64_t* exit_live_locals;
  // The slots some definition (or the method's entry) reaches at the
  // block's end, in the same layout, or none.
  uint64_t* reached_locals;
  // Call dominance: the slots a call is certain to come before on every path
  // from the block's entry and exit, before the slot is referenced again
  // (sets of the liveness layout over the locals), or none.
  uint64_t* calldom_in;
  uint64_t* calldom_out;
  // Meantime: the distance to the next reference of every local at the
  // block's entry (-1 none known), or none.
  int16_t* bb_meantime_tbl;
  int16_t max_live_locals;
  // Null-check elimination: the locals known not null at the block's exit
  // (up to 64: the set itself; more: a vector of bases in the first 32 bits).
  uint64_t nonnull_out;
  // The register state the block's code expects at entry (REG_INFO), and
  // the register manager's second word; both cleared at each emission pass.
  register_info* reg_info;
  void* reg_info_word2;
  // The emitter's per-pass notes: where pass 1 started the block and ended
  // its entry code, the stack-pointer offset the block starts with (set by
  // the first transfer that reaches it), and the linkage entry in front of
  // it.
  uint32_t pass1_start;
  uint32_t pass1_after_entry;
  uint32_t pass1_link;  // where pass 1 put the block's link code
  int16_t initial_sp_offset;
  uint8_t sp_offset_initialized;
  int32_t link_bb;
  // The return block a jump to this block reaches through gotos (TARGET_BB):
  // UNKNOWN_TARGET_BB until asked, SEARCHING_TARGET_BB while asked, then -1
  // (none) or the block's index; cleared at each emission pass.
  int32_t target_bb;
};
constexpr int32_t UNKNOWN_TARGET_BB = 0;
constexpr int32_t SEARCHING_TARGET_BB = -2;

// Successor k of bb as a block number: the quadruple phase marks some
// edges by negating the entry.
inline int32_t bb_successor(const bbattribute* bb, int32_t k) {
  return bb->fwd_entry[k] < 0 ? -bb->fwd_entry[k] : bb->fwd_entry[k];
}
// Whether p names b as its first or second successor (its fall-through or
// its branch target): the walks in depth-first order carry what they know
// at p's end into such a b when b has no other way in.
inline bool names_as_successor(const bbattribute* p, int32_t b) {
  return (p->n_fwd_entry >= 1 && p->fwd_entry[0] == b) || (p->n_fwd_entry >= 2 && p->fwd_entry[1] == b);
}
// A window bound check's lowest and highest element offsets: the signed
// bytes 0 and 1 of word 1.
inline int8_t check_range_lo(const codeattribute* c) { return int8_t(c->word[1] & 0xFF); }
inline int8_t check_range_hi(const codeattribute* c) { return int8_t((c->word[1] >> 8) & 0xFF); }
// The element offsets a window bound check stands for, in the order the
// accesses run: the third byte of word 1 marks the list, the fourth counts
// it and words 2 to 5 hold the offsets, one signed byte each. The failure
// path names the first of them out of bounds, as the accesses would have.
constexpr uint32_t CHECK_ORDER_MARK = 0x5Au;
constexpr int CHECK_ORDER_MAX = 16;
inline int check_order(const codeattribute* c, int8_t* offsets) {
  if (((c->word[1] >> 16) & 0xFF) != CHECK_ORDER_MARK) return 0;
  const int n = std::min<int>(int(c->word[1] >> 24), CHECK_ORDER_MAX);
  for (int k = 0; k < n; ++k) offsets[k] = int8_t((c->word[2 + k / 4] >> (8 * (k % 4))) & 0xFF);
  return n;
}
inline void set_check_order(codeattribute* c, const int8_t* offsets, int n) {
  n = std::min(n, CHECK_ORDER_MAX);
  for (int w = 2; w <= 5; ++w) c->word[w] = 0;
  for (int k = 0; k < n; ++k) c->word[2 + k / 4] |= uint32_t(uint8_t(offsets[k])) << (8 * (k % 4));
  c->word[1] = (c->word[1] & 0xFFFFu) | (CHECK_ORDER_MARK << 16) | (uint32_t(n) << 24);
}
inline bool Is_goto_cattr(const bbattribute* bb) { return (bb->attr2 & BBATTR2_ENDS_IN_GOTO) != 0; }
// The block lies in a loop that is a clean single-entry nest.
inline bool within_valid_loop(const bbattribute* bb) {
  return (bb->attr & (BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP)) == BBATTR_WITHIN_LOOP;
}

// Flags that block marking sets in a loop or tile record's flag word.
constexpr uint32_t MARK_FROM_FLAG_20000 = 0x8000;
constexpr uint32_t MARK_FROM_FLAG_1000 = 0x20000;
constexpr uint32_t MARK_FROM_ATTR2_20 = 0x80000;
constexpr uint32_t MARK_TILE_COUNTED = 0x1;

// One tile of the register allocator (24 bytes): a region of blocks outside
// valid loops whose most used locals share registers, ranked in its integer
// and x87 tables.
struct tileinformation {
  uint32_t attr;
  int32_t tile_no;  // from 1
  lvar_entry* int_var_tbl;
  lvar_entry* fp_var_tbl;
  int16_t n_int_var;
  int16_t n_fp_var;
  int16_t max_weight;
  int16_t reserved;
};
static_assert(sizeof(tileinformation) == 24);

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
  int32_t pre_size;     // room of pre
  int16_t nest_level;   // the level's index in its loop's inner table (0 innermost)
};

struct loopinformation {
  uint32_t attr;
  loopinformation* outside;  // the invalid loop whose region encloses this one, or none
  int32_t short_life_lvar_bot;
  int32_t id;
  int32_t nest_level;
  loopattribute* outer;
  loopattribute** inner;  // nest_level - 1 inner levels
  int16_t max_weight;     // the largest weight of the loop's blocks
  // The register allocator's ranking of the loop's locals (integer and x87,
  // each with a bounds entry behind), its most used constants and the
  // operand-stack indices its blocks use.
  lvar_entry* int_var_tbl;
  lvar_entry* fp_var_tbl;
  const_entry* const_tbl;
  int16_t n_int_var, n_fp_var, n_const;
  int16_t loop_max_int_stack, loop_min_int_stack, loop_max_fp_stack, loop_min_fp_stack;
  // The locals live at the entry of the innermost level's backward-edge
  // block, copied there by the register manager at each emission pass.
  uint64_t live_locals;
  int16_t max_live_lvars;  // the most locals live at once over the loop's blocks
  int16_t bb_growth;       // blocks loop transformation may add to the loop
};
constexpr uint32_t LOOPINFO_WITH_INVOKE = 0x1;
constexpr uint32_t LOOPINFO_INVALID = 0x20;  // not a clean single-entry nest
constexpr uint32_t LOOPINFO_NOT_OPTIMIZABLE = 0x40;
constexpr uint32_t LOOPINFO_ONE_ENTRY_EDGE = 0x80;  // exactly one edge from outside into the entry seen
constexpr uint32_t LOOPINFO_GATE_DUPLICATED = 0x800;
constexpr uint32_t LOOPINFO_WITH_MMI_TRANSFER_POINT = 0x1000;
constexpr uint32_t LOOPINFO_MOVABLE_MMI_TRANSFER_POINT = 0x10000;
constexpr uint32_t LOOPINFO_MMI_TP_FROM_OUTER = 0x40000;
constexpr uint32_t LOOPINFO_IN_RARE_PATH = 0x100000;
constexpr uint32_t LOOPINFO_GENERATED = 0x80000000;
constexpr uint32_t LOOPINFO_FLAT = LOOPINFO_INVALID;  // such a loop keeps only its outer level
constexpr uint32_t LOOPINFO_WITH_DUPGATE_NEST = 0x100;
constexpr uint32_t LOOPINFO_ARTIFICIAL = 0x200;
constexpr uint32_t LOOPINFO_REGMAN_MARK = 0x4000;  // cleared at the start of each emission pass

// One jsr subroutine: its block count, flags and block list (the first
// element the jsr's target block).
struct jsrinformation {
  int32_t n_bb;
  uint32_t attr;
  int32_t n_dfs_list;
  int32_t* dfs_list;  // the body, entry first; none when it has no body to simulate
  // The stack mapping's simulation from the first call: the stack entries
  // the subroutine consumes below its caller's top, the three stack indices
  // at its ret and the operand stack there.
  int16_t visited;
  int16_t pop_count;
  int16_t trace_index, int_index, fp_index;
  trace_entry* return_image;
};
constexpr uint32_t JSR_NOT_RETURNING = 0x2;
constexpr uint32_t JSR_WITH_ENTRY_BB = 0x4;

// One pc of a method: the block that holds it and the index, in that
// block's code attributes, of the instruction that covers it.
struct pc2bb_table {
  int32_t bb_no;
  int32_t offset;
};

}  // namespace torvane
