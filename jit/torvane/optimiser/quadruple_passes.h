// The optimiser's steps of the quadruple phase beside the passes of the
// rooms above it: the loops' block tables, the immediate check, the chain
// rebuild, the throw-path analysis and the clearing of the allocation
// tables. Each returns 0 on success and 1 on failure unless said otherwise.
#pragma once

#include <cstdint>
#include <cstdio>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct codeattribute;
struct dfa_attr;


// Whether a quadruple may take a 32-bit constant that fits no literal unit
// in its immediate for source 1 or 2 (copy propagation asks; an item's
// address is asked as 0x789ABCDE): x86 takes one anywhere, always 1.
int can_take_imm32(const codeattribute* cattr, uint32_t value, int source);

// The dataflow framework's "Dump DataFlow" of a pass's own sets of bits
// elements, laid out per block as in, out, gen and kill of (bits + 63) / 64
// words each, wherever the method's debug file is open.
void df_dump_block_sets(methodinformation* minfo, int bits, uint64_t* sets);
// Solves a backward problem over such sets with the framework's solver and
// its transfer: out the union (unite) or the intersection of the
// successors' in, a block ending in a subroutine call taking dfa's jsr_live
// (union only); in = gen | (out & ~kill). Block 0's sets are left alone.
void df_solve_block_sets_backward(methodinformation* minfo, dfa_attr* dfa, int bits, uint64_t* sets, bool unite);

// Claims the big room of the dataflow control for an analysis: it must not
// be in use; whatever the previous analysis left in it is dropped. The
// release clears the mark.
void df_claim_big_room(dfa_attr* dfa);
void df_release_big_room(dfa_attr* dfa);

// The framework's integer form: per block the in, out, gen and kill arrays
// of n 16-bit values, every value fill, from the claimed big room (or the
// method's pool); sets[4 * b + k] is array k (in, out, gen, kill) of
// block b.
int16_t** df_alloc_values(methodinformation* minfo, dfa_attr* dfa, int n, int16_t fill);
// A problem over such arrays: its initialisation and final operation (on
// the context) and its per-block transfer.
struct df_values_problem {
  void (*init)(void* context);
  void (*transfer)(methodinformation* minfo, int16_t** sets, int n, int b);
  void (*final)(void* context);
  void* context;
};
// The framework's steps: init, dump of the arrays, exactly rounds backward
// passes of transfer (over the depth-first list, then each subroutine's
// list), dump, final, release.
void df_solve_values_backward_counted(methodinformation* minfo, dfa_attr* dfa, int16_t** sets, int n, int rounds,
                                      const df_values_problem& problem);

// Two use-definition values, each the word of one packed reference (flag
// non-zero: 1 when the words are equal) or the head of a reference list
// (flag zero: 1 when the lists hold the same values in the same order); 0
// when the flags differ.
int df_value_equal(const void* a, const void* b, int a_single, int b_single);

// Results ignored by the phase.
void UD_DU_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);

// Marks the blocks all of whose paths end in a throw, and those all of whose
// paths pass a call (BBATTR2_HAS_CALL, set by liveness); 0, or 1 without
// memory.
int athrow_path_analysis(methodinformation* minfo, dfa_attr* dfa);
}  // namespace torvane
