// The scratch control the dataflow passes of one compile share, on the
// bytecode form and on quadruples: their work areas, the cached depth-first
// list, the live sets at handlers and subroutines, the commoning's earlier
// expressions, and the request and result bits; and the bits of
// method_attrib the quadruple phase reads and writes.
#pragma once

#include <cstdint>

namespace torvane {

struct expr_link;

// The scratch control of the dataflow passes.
struct dfa_attr {
  uint32_t flags;
  int32_t nlocals;
  void* rooms[2];         // two big work areas the passes share
  uint32_t room_size;
  int32_t dfs_length;     // the cached depth-first list with subroutines, or 0
  int32_t* dfs_list;
  int32_t move_copy;      // cleared before move copy
  // The elements (locals, then outgoing argument slots) live at the entries
  // of the exception handlers and of the subroutines, as liveness or dead
  // stores last left them: nbits_live elements, element i in word i / 64
  // at bit 63 - i % 64; none before either has run.
  uint64_t* handler_live;
  uint64_t* jsr_live;
  int32_t nbits_live;
  // The commoning's expressions of earlier runs in this compile (131
  // hash buckets), which later runs leave alone; none before the first.
  expr_link* exclude_table;
  // The bytecode-level analyses: bytes of each room not yet handed out
  // (rooms[0] is consumed by one analysis, rooms[1] outlives it), the locals
  // used as array indexes and as array references (local k at bit k % 32 of
  // word k / 32), and the blocks the last null-check walk visited.
  int32_t left_big_room;
  int32_t left_perm_big_room;
  uint32_t* aindex;
  uint32_t* objref;
  int32_t n_walked_bb;
};
constexpr uint32_t DFA_NULLCHECK = 0x1;          // null-check elimination requested
constexpr uint32_t DFA_ARRAY_ACCESSES = 0x2;     // array accesses worth checking
constexpr uint32_t DFA_ARRAYINFO = 0x10;         // aindex and objref allocated
constexpr uint32_t DFA_TYPEFLOW = 0x80;          // type flow requested
constexpr uint32_t DFA_NOPS_TO_REMOVE = 0x100;   // code attributes became no-operations
constexpr uint32_t DFA_FIELD_LOADS = 0x400;      // field loads frequent enough for privatisation
constexpr uint32_t DFA_BIG_ROOM_USED = 0x8000;   // an analysis holds rooms[0]
constexpr uint32_t DFA_BYTECODE_PHASE = 0x4af;   // the bytecode-level driver's request bits
constexpr uint32_t DFA_OPTIMISED = 0x4;
constexpr uint32_t DFA_CFG_CHANGED = 0x40;
constexpr uint32_t DFA_ATTR_NEW_CACHE_LVAR = 0x1000;  // commoning made cache locals: copy propagation again
constexpr uint32_t DFA_DEADSTORE_AGAIN = 0x2000;
constexpr uint32_t DFA_NULLCHECK_WORTH = 0x4000;  // null-check elimination on quadruples requested
constexpr uint32_t DFA_BEFORE_SHRINKING = 0x40000;
constexpr uint32_t DFA_LIVEVAR_ONLY = 0x20000;  // liveness refreshes the blocks' sets only

// Bits of method_attrib the phase reads and writes.
constexpr uint32_t MATTR_LOCAL_TABLES_COMPACT = 0x4000;
constexpr uint32_t MATTR_STALE_UD_CHAINS = 0x800000;

}  // namespace torvane
