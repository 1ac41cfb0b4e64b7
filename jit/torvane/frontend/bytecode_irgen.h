// The front end's driver: a method's bytecode summary, its block table and
// its pc-to-block table, built in the compilation's work pools.
#pragma once

#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct w_pool_ctrl;

// Scratch of the boundary walks, reused by every prescan of a compilation.
struct prescan_scratch {
  uint64_t* working;
  int32_t* pc_stack;
  uint32_t capacity;  // in pcs
};

// The compilation's inlining-analysis record, as far as the front end uses
// it: the compiled method's summary and the reusable scratch tables.
struct miainfo {
  MIsinfoT misinfo;
  prescan_scratch scratch;
  pc2bb_table* pc2bb;
  uint32_t pc2bb_capacity;
  ExecEnv* ee;  // the compiling thread's
  methodinformation* minfo;  // the compilation's, whose pools the tables come from
  // The call site each reachable block start of a method reaches first,
  // while the sites inside loops are marked.
  MIilistT** pc2mp_table;
  uint32_t pc2mp_capacity;  // in pcs
  // The call tree the inlining analysis took in (inline_driver.h): the
  // compiled method's record first, each callee behind its caller.
  struct inline_tree_node* tree;
  int32_t n_tree;
  int32_t tree_capacity;
  int32_t splice_depth;  // the depth of the callee being spliced (traces)
  // The two splicing passes': the terminal block, put aside while the
  // callees' blocks are appended, and the operand-stack growth they add.
  bbattribute* exit_bb;
  int32_t n_inc_maxstack;
  // The records of the methods this compilation took in besides its own
  // (callees, methods summarised for their side effects), in 8 chains by
  // their bytecode length.
  MIsinfoT* misinfo_hash[8];
};

// The compilation's record, made in its long-lived pool on first use.
miainfo* miainfo_of(methodinformation* minfo);
// The compilation's first record of mb (its own record for the compiled
// method), or none; and a new record entered at the head of its chain.
MIsinfoT* search_existing_misinfo(miainfo* mia, const methodblock* mb);
void enter_misinfo(miainfo* mia, MIsinfoT* mi);
// The scratch, grown (and its working vector cleared) for n pcs.
prescan_scratch& prescan_scratch_of(methodinformation* minfo, uint32_t n);

// The pc-to-block table of a prescanned method, blocks numbered from first.
pc2bb_table* make_pc2bb_table(methodinformation* minfo, MIsinfoT* misinfo, int32_t first, w_pool_ctrl* pool);

// The arguments of a method's translation (normal, not inline mode).
struct cattr_gen {
  methodinformation* minfo;
  MIsinfoT* mi;
  ExecEnv* ee;
  pc2bb_table* pc2bb;
  int32_t* jsrList;   // negated subroutine entry blocks, appended to
  int32_t* nJsr;
  int32_t* links;     // the terminal block's link table, appended to
  int32_t* nLinks;
  int32_t terminal;   // the terminal block's number
  int32_t* extraStack;  // operand-stack words that inserted code needs
  MIilistT* cursor;     // the next call-site record of the method, in pc order
  // For a callee translated to be inlined: the call's site record and the
  // first caller local its locals take (the trace names its conversions).
  const MIilistT* invoke = nullptr;
  int32_t lvarOffset = 0;
};
// Translates every reachable block of g.mi->_mb, numbered from firstBlock,
// into code attributes with their successor lists. 0 on success, 1 for an
// instruction that has no translation.
int generate_cattr(cattr_gen& g, int32_t firstBlock);

// Adds count to the offsets of pc and of the later instructions of its block.
void shift_pc2bb_offsets(pc2bb_table* table, int32_t block, uint32_t pc, int32_t count, MIsinfoT* misinfo);

// Subroutines: whether a ret is reachable from a block (visited marks the
// blocks searched), the never-returns mark of every subroutine, and the
// fall-through of a never-returning subroutine's caller redirected to the
// terminal block.
int jsr_reaches_ret(methodinformation* minfo, int32_t block, uint64_t* visited);
int check_jsr_returns(methodinformation* minfo, uint64_t* visited);
void redirect_noret_jsr(methodinformation* minfo);

// The exception table in block numbers (with the compiled code) and the
// handler edges of the entry block.
void make_eh_table(methodinformation* minfo, const pc2bb_table* pc2bb);
void link_exception_handlers(methodinformation* minfo);
// The backward jump at which a running interpreted method enters compiled
// code, and its target.
void mark_transfer_point(methodinformation* minfo, const pc2bb_table* pc2bb);

// The method trace of a pass: its title framing the method and code dumps.
void trace_pass(methodinformation* minfo, const char* title);

// Driver failure for a phase that a compile would run but that is not built
// (bytecode patterns, straightening, loop structure and transformation):
// the attempt ends cleanly and the method stays interpreted.
constexpr int kIrgenFailMissingPhase = 1;

// Turns the method into its block table. 0 on success, 1 on failure (the
// compile attempt ends and the method keeps running interpreted).
int bytecode_irgen_driver(methodinformation* minfo, ExecEnv* ee, int depth);

}  // namespace torvane
