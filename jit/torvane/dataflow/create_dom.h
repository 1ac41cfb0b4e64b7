// Dominator and post-dominator tables over the blocks of a method in
// quadruple form, for the synchronisation optimisation. A row is a bit
// vector over the blocks (block b at bit b % 32 of word b / 32); blocks in a
// try range get empty rows, so no dominance is claimed through code an
// exception may leave anywhere. The tables come from the method's second
// work pool and describe the graph as it was when they were built.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// One row per block; row[b] bit a: block a dominates (post-dominates) b.
// None when memory cannot be had.
uint32_t** create_dominator_bv(methodinformation* minfo, dfa_attr* dfa);
uint32_t** create_post_dominator_bv(methodinformation* minfo, dfa_attr* dfa);

// 1 when two rows over n blocks differ in any word.
int bv_words_differ(const uint32_t* a, const uint32_t* b, int n);

inline bool dom_row_has(const uint32_t* row, int b) { return (row[b / 32] >> (b % 32)) & 1u; }
// Position c1 of block b1 dominates position c2 of block b2.
inline bool IS_DOM(uint32_t* const* dom, int b1, int c1, int b2, int c2) {
  return dom_row_has(dom[b2], b1) && (b1 != b2 || c1 < c2);
}
// Position c1 of block b1 post-dominates position c2 of block b2.
inline bool IS_POST_DOM(uint32_t* const* pdom, int b1, int c1, int b2, int c2) {
  return dom_row_has(pdom[b2], b1) && (b1 != b2 || c1 > c2);
}

}  // namespace torvane
