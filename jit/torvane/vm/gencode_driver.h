// The method information record, what the driver reports of the last compile
// and its phases, and the blocks chained to a method's committed code
// (compile_records.cpp); the per-method driver itself is the driver's
// (driver/gencode_driver.h).
#pragma once

#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_interface.h"

#include <cstdio>

namespace torvane {

struct bbattribute;
struct codeattribute;
struct committed_code;
struct jsrinformation;
struct loopinformation;
struct prt_table;

// method_attrib bits.
constexpr uint32_t MATTR_MMI_TRANSFER = 0x8000;       // mixed-mode transfer requested
constexpr uint32_t MATTR_NO_RETRY = 0x200;            // no lower level after a failure
constexpr uint32_t MATTR_SETUP = 0x20000000;
// Set with the method information; cleared when an inlined synchronized
// region lies inside another (nested monitor pairs may then be removed).
constexpr uint32_t MATTR_NO_NESTED_SYNC = MATTR_SETUP;
constexpr uint32_t MATTR_NBCOPT = 0x08000000;
constexpr uint32_t MATTR_LEVEL0 = 0x80000000u;
constexpr uint32_t MATTR_QUADRUPLE = 0x00400000;
constexpr uint32_t MATTR_RARE_PATH = 0x00002000;            // rare-path ordering requested
constexpr uint32_t MATTR_MARKED_FROM_ATTR2_20 = 0x40000000;  // a loop or tile was marked from such a block

struct cins_entry {
  cins_entry* next;
  int32_t numbers[3];  // the block the insertion is placed at, the first and the last new block
  int32_t before;      // 1: the new blocks go before that block, 0: after it
};
// The transfer point of a mixed-mode transfer: seven words, the second and
// third naming blocks.
struct transfer_point {
  uint32_t first;
  bbattribute* bb1;
  bbattribute* bb2;
  uint32_t fourth;
  uint32_t fifth;
  uint32_t sixth;
  uint32_t seventh;
};

struct miainfo;

struct methodinformation {
  methodinformation* owner;      // the record holding the recompilation record
  uint32_t method_attrib;
  w_pool_ctrl* wsid;             // the work pool of the compile
  w_pool_ctrl* wsid_local;       // short-lived data of one phase
  w_pool_ctrl* wsid_method;      // the per-method pool
  int32_t n_reference;           // nref_minfo
  methodblock* mb_back_chain;
  int32_t maxstack;
  int32_t nlocals;
  void** rejit_info;
  bool ownsRejit;
  uint32_t transferRequest;
  // The interpreted frame that asked for a compile with a transfer point.
  void* transfer_frame;
  prt_table* prt;                // the pre-resolution table
  void* committedCodeChain;      // the method's committed-code blocks
  void* attempt;                 // per-attempt pointer
  FILE* channels[kTraceChannels];
  // The front end's tables (bb_access.h).
  bbattribute** bb_table;
  int32_t n_bb;
  int32_t* dfs_list;
  int32_t n_dfs_list;
  jsrinformation* jsr_entry;
  int32_t n_jsr_entry;
  loopinformation** loop_table;
  int32_t n_loops;
  int32_t loop_table_size;
  int32_t n_code;
  codeattribute* free_cattrs;  // code attributes given back, linked through their first word
  int32_t max_nargments;
  // Counts and anchors of the later phases, as the dumps show them.
  int32_t bb_table_size;
  uint16_t max_int_stack;
  uint16_t max_fp_stack;
  int32_t n_invoke;
  int32_t n_tiles;
  void* tile_table;
  int32_t jsr_entry_size;
  int32_t n_invoke_rec;
  int32_t n_syncpairs;
  int32_t n_unresolve;
  void* backpatch_anchor;
  int32_t n_objcache;
  void* objcache_anchor;
  void* test_and_throw_anchor;
  void* invalid_fop_anchor;
  cins_entry* cins_list;  // a chain of three-number entries
  int32_t actual_code_size;
  uint16_t double_vector_index;
  uint8_t* double_vector;
  transfer_point* transfer_point_info;
  uint8_t cattr_context;  // non-zero once every instruction carries its own method context
  miainfo* mia;           // the front end's summary and scratch tables, or none yet
  int32_t n_switch_edges;  // successors of the switches
  uint32_t code_marks;     // CODE_MARK_*
  void* eh_table_minfo;    // the exception table in block numbers (eh_entry), with the compiled code
  int32_t eh_table_length;
  struct compiled_catch_frame* ccf;  // the catch-frame table, with the compiled code
  // Stack mapping and quadruple generation.
  int32_t n_interface_invoke;            // calls of the interface kinds
  uint32_t method_flags_stack;       // STACK_FLAG_*
  struct lvar_entry* local_var_tbl;  // the method-wide local-variable table (block 0's)
  uint16_t n_expand_locals_by_arg;   // 0, or the integer argument words + 1 when all travel in registers
  uint16_t nlocals_before_quad;      // the local count before the stack slots became locals
  uint16_t max_fp_stack_orig;        // max_fp_stack before doubles were widened
  uint16_t n_triv_sync_locals;        // locals that trivial-call translation adds: monitor records
  uint16_t n_triv_conv_locals;        // ... and conversion temporaries
  uint8_t after_bb_straightening;
  w_pool_ctrl* bb_locals_pool;       // the blocks' local-variable tables of the quadruple phase
  // Locals used both as floating-point and as integer-class values get a
  // second local for their floating-point uses (stack_regs.h): the new
  // index of each old local's floating-point uses (none when no local has
  // such a use) and of its integer-class uses (the identity).
  uint16_t* fp_index_map;
  uint16_t* int_index_map;
  uint16_t nlocals_before_regen;
  uint64_t* handler_live_locals;     // liveness: the slots live into some exception handler
  int32_t* bb_to_dfs_map;            // each block's position in dfs_list, for the emitter
  // The float, long and double constants of the quadruple phase: those of
  // the constant pools of the method's classes, then folded literals
  // (const_table.h); none before the phase starts.
  struct const_hash_table* cp_const_table;
  struct const_hash_table* lit_const_table;
  // Local shrinking (shrink_local_var.h): each local's number after the
  // renumberings (-1 dropped), one per local before the first; the slots
  // split because they were the second word of one two-slot value and the
  // first of another (bit sets of shrink_local_var.h, one word up to 64
  // locals); the local counts before and after. No table: not shrunk.
  int32_t* shrink_table;
  union {
    uint64_t bits;
    uint64_t* words;
  } alias_lvar_set;
  uint16_t nlocals_before_shrink;
  int32_t nlocals_interim;
  // The x87 statistics the precision choice reads: the single-precision
  // operation quadruples and the FPSTAT_* bits (gen_float_ops.h).
  uint16_t n_single_fop;
  uint32_t fp_stat_flags;
  // Bytes of out-of-line code the blocks asked for in the sizing pass.
  int32_t oolcode_size_estimate;
  // Set by a compile that will reset its direct calls: the emission pass
  // then stores the call-site table (in the work pool) in call_site_table.
  uint8_t want_call_site_table;
  uint32_t* call_site_table;
};
// Bits of methodinformation::code_marks.
constexpr uint32_t CODE_MARK_ARRAYCOPY = 0x1;  // calls System.arraycopy
constexpr uint32_t CODE_MARK_ATHROW = 0x2;

// Bits of method_attrib the listings read.
constexpr uint32_t MATTR_UNRESOLVED_REF = 0x800;  // some code attribute is resolved at run time
constexpr uint32_t MATTR_NO_UD_CHAINS = 0x20000;     // deletions leave the use-definition chains alone
constexpr uint32_t MATTR_NO_LIVEVAR = 0x40000;
constexpr uint32_t MATTR_NO_REACHED_TEST = 0x4000;  // block changes load locals whatever the reached sets say
constexpr uint32_t MATTR_NO_NULLCHECKED = 0x80000;
constexpr uint32_t MATTR_MANY_LOCALS = 0x100000;     // more than 64 locals
constexpr uint32_t MATTR_INLINE_ANALYSIS = 0x4000000;  // compiled only for the inlining analysis
constexpr uint32_t MATTR_NO_MEANTIME = 0x200000;
inline bool Is_quadruple_minfo(const methodinformation* m) { return (m->method_attrib & MATTR_QUADRUPLE) != 0; }
inline bool Is_no_livevar_minfo(const methodinformation* m) { return (m->method_attrib & MATTR_NO_LIVEVAR) != 0; }
inline bool Is_no_meantime_minfo(const methodinformation* m) { return (m->method_attrib & MATTR_NO_MEANTIME) != 0; }

// Work-area fills for the phases: every 32-bit word of the area (size a
// multiple of 4), and any number of bytes at any alignment.
void bb_fill_words(void* area, uint32_t value, uint32_t size);
void bb_zero_words(void* area, uint32_t size);
void bb_zero_bytes(void* area, int32_t size);
// One bit of a vector of 32-bit words: bit i is bit i % 32 of word i / 32.
inline bool bb_word_bit(const uint32_t* v, int i) { return (v[i >> 5] >> (i & 31)) & 1u; }
inline void bb_set_word_bit(uint32_t* v, int i) { v[i >> 5] |= 1u << (i & 31); }
inline void bb_clear_word_bit(uint32_t* v, int i) { v[i >> 5] &= ~(1u << (i & 31)); }

// How the calling thread's last JITGenNativeCode ended: the pass and failure
// code its gen trace names ("Exitting PASS 4-2"; failure -1 when the pass
// gives none), `failed` false for a success, `jumped` when the attempt left
// by a long jump (work memory exhausted, an internal failure) before either.
struct gen_outcome {
  int pass = 0;
  int failure = -1;
  bool failed = false;
  bool jumped = false;
};
gen_outcome last_gen_outcome();
void set_gen_outcome(const gen_outcome& outcome);
// The time every compile of the process spent in each phase, summed over
// the threads: setup (the method's records), the front end (pass 1), the
// bytecode optimiser (2), the stack mapping and the quadruple phase (3),
// code generation (4), in microseconds by the steady clock.
enum compile_phase : int { PHASE_SETUP, PHASE_FRONT_END, PHASE_BYTECODE_OPT, PHASE_QUADRUPLES, PHASE_CODE_GEN,
                           kCompilePhases };
const char* compile_phase_name(int phase);
uint64_t compile_phase_micros(int phase);
void add_compile_phase_micros(int phase, uint64_t micros);
// What refused a method, by the step an outcome names: "front end",
// "bytecode optimiser", "stack mapping", "quadruple phase", "block order",
// "code generation" (null for a compiled outcome).
const char* gen_outcome_reason(const gen_outcome& outcome);
// Chains a kind-2 block of size + 4 bytes into the owner's committed-code
// list; *out = the block's address + 4, or 0.
void cc_block_alloc(void** out, methodinformation* owner, uint32_t size);
// Gives back the tail beyond `end` of a block cc_block_alloc or
// cc_code_block_alloc made.
void cc_block_shrink(void* pointer, void* end);
// The same for a block of machine code: it comes from the memory of
// generated code, and a write window is open over it until the caller
// closes it with cc_code_block_close.
void cc_code_block_alloc(void** out, methodinformation* owner, uint32_t size);
// Closes the window cc_code_block_alloc opened (same pointer and size).
// Code that is to run is sealed first (jit_code_seal).
void cc_code_block_close(void* pointer, uint32_t size);

}  // namespace torvane
