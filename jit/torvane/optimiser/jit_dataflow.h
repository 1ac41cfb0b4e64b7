// The dataflow framework of the bytecode-level analyses: per-block sets in
// one 64-bit word (up to 64 elements) or in vectors of 64-bit bases, the
// iterative solvers over the depth-first list and the subroutines' lists,
// the standard transfers and a trace dump. Element k lies in base k / 64 at
// bit 63 - k % 64.
#pragma once

#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// The sets of one block: the word itself in the word form, a vector of
// bases (in the first 32 bits) in the vector form.
struct df_flow {
  uint64_t in;
  uint64_t out;
  uint64_t gen;
  uint64_t kill;
  int32_t reached;  // a predecessor has propagated into in (forward problems)
};

struct df_ops;
using df_operation = int (*)(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);

// One problem: its element count and its operations for either form.
struct df_ops {
  int32_t nbits;
  uint16_t iter_count;
  df_operation init_B, iterate_B, transfer_B, final_B;
  df_operation init_V, iterate_V, transfer_V, final_V;
};

// A problem of the list form (element values are sorted lists of packed
// references) or the integer form (a 16-bit value per local): nbits is the
// element or local count, iter_count the passes of the counted solver.
struct df_problem;
using df_problem_operation = int (*)(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem*);
struct df_problem {
  int32_t nbits;
  uint16_t iter_count;
  df_problem_operation init, iterate, transfer, final;
  const void* context;  // what the problem's own operations need
};

// A reference list's node (df_ref) holds (high half << 16) | low half, the
// lists ascending as unsigned values, without duplicates.
// The head array or the value array of a set in those forms.
inline df_ref** df_heads(uint64_t& set) { return reinterpret_cast<df_ref**>(uintptr_t(uint32_t(set))); }
inline int16_t* df_values(uint64_t& set) { return reinterpret_cast<int16_t*>(uintptr_t(uint32_t(set))); }

inline int32_t NBASES_NBITS(int32_t nbits) { return (nbits + 63) / 64; }
inline uint64_t df_bit(int32_t k) { return uint64_t(1) << (63 - k % 64); }
// The vector of a set in the vector form.
inline uint64_t* df_vec(uint64_t& set) { return reinterpret_cast<uint64_t*>(uintptr_t(uint32_t(set))); }
inline void df_set_vec(uint64_t& set, uint64_t* v) { set = uint32_t(uintptr_t(v)); }
inline bool df_vec_test(const uint64_t* v, int32_t k) { return (v[k / 64] & df_bit(k)) != 0; }
inline void df_vec_add(uint64_t* v, int32_t k) { v[k / 64] |= df_bit(k); }
inline void df_vec_remove(uint64_t* v, int32_t k) { v[k / 64] &= ~df_bit(k); }

// df_claim_big_room, df_release_big_room: quadruple_passes.h.
// Storage from the big room (consumed from its top down), else from the
// method's work pool. The room must be marked in use.
void* df_room_alloc(methodinformation* minfo, dfa_attr* dfa, uint32_t size);
// Storage from the top of the permanent big room, which outlives the
// analysis; a fresh room of the same size when the request does not fit.
void* df_perm_room_alloc(methodinformation* minfo, dfa_attr* dfa, uint32_t size);

// The per-block records of one run, zeroed: the caller's buffer of
// kDfLocalBlocks records when the method has no more blocks, else from the
// method's local pool.
constexpr int32_t kDfLocalBlocks = 64;
df_flow* df_flow_records(methodinformation* minfo, int32_t n_bb, df_flow (&local)[kDfLocalBlocks]);

// 1 ready, 0 when the vectors would exceed 256 KB (nothing allocated).
int df_alloc_flow(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops);
void df_init(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops);
void df_iterate(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops);
void df_final(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops);
void df_dump(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops);
void df_release(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops);
// The per-block sets as text, every block in number order.
void df_dump_to(methodinformation* minfo, df_flow* flow, df_ops* ops, void* stream);

// Solvers (iterate slots): to a fixpoint over the depth-first list and the
// subroutines' lists, forward in list order, backward in reverse.
int df_solve_forward_B(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_solve_forward_V(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_solve_backward_B(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_solve_backward_V(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
// Transfers (transfer slots), 1 when the recomputed set changed.
// Forward: out = gen | (in & ~kill), successors' in the intersection of
// their predecessors' out.
int df_transfer_fwd_and_B(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_transfer_fwd_and_V(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
// Backward: out the union (or intersection) of the successors' in; a block
// ending in a subroutine call takes the subroutines' live set as out;
// in = gen | (out & ~kill).
int df_transfer_bwd_or_B(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_transfer_bwd_or_V(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_transfer_bwd_and_B(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
int df_transfer_bwd_and_V(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
// Adds element 0 to in of block 1 and recomputes its out (forward
// problems, inside init).
void df_seed_first_B(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);
void df_seed_first_V(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*);

// A process-wide switch of an analysis: the decimal value of the
// environment variable, read once into *cache (negative until read); 0 when
// unset.
int df_environment_switch(const char* name, int* cache);

// The list form: four arrays of nbits heads per block (0 over 1 MB), the
// operations of the problem, the forward solver, the list dump.
// df_flow_bytes_R: the bytes of those arrays.
uint64_t df_flow_bytes_R(int32_t n_bb, int32_t nbits);
int df_alloc_flow_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_init_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_iterate_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_final_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_dump_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_release_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
int df_solve_forward_R(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem*);
// The integer form: four arrays of nbits values per block, each value fill.
int df_alloc_flow_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops,
                    int16_t fill);
void df_init_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_iterate_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_final_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_dump_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
void df_release_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops);
// Exactly iter_count backward passes over the main list, then over each
// subroutine's list; the transfers' results are not looked at.
int df_solve_backward_counted_I(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem*);

// Reference lists; the operations that make nodes take them from the room.
void df_list_insert(methodinformation* minfo, dfa_attr* dfa, df_ref** heads, int32_t k, uint16_t low, uint16_t high);
void df_list_copy(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t k);
void df_lists_copy(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t n);
// The merges answer 1 when the destination gained a value.
int df_list_merge(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t k);
int df_lists_merge(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t n);
int df_list_equal(const df_ref* a, const df_ref* b);
int df_lists_equal(df_ref* const* a, df_ref* const* b, int32_t n);
// df_value_equal: quadruple_passes.h.

int df_vector_equal(const uint64_t* a, const uint64_t* b, int32_t nbits);
int df_count_bits(uint64_t word, int32_t n);
int df_vector_count_bits(const uint64_t* v, int32_t nbits);

}  // namespace torvane
