// Dominator and post-dominator tables (see create_dom.h).
#include "jit/torvane/dataflow/create_dom.h"

#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

// Computes the dominator and post-dominator rows by iterating to a fixed point over the
// depth-first list. Both entry functions build a DominatorTable, which fetches that list, then
// allocate the rows and run one of the two solvers; a failed allocation yields a null result. Rows
// start full and lose bits through intersection, so the solvers depend on allocate having run
// first. Spare rows behind the table hold the working copies, and a solver repeats its pass while
// a watched row still changes.
class DominatorTable {
 public:
  // words_ is computed from nbb_, which is declared first and so initialised first; 33 blocks need
  // (33 + 31) / 32 = 2 words.
  DominatorTable(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), nbb_(minfo->n_bb), words_((nbb_ + 31) / 32) {
    get_dfs_list_with_jsr(minfo, dfa, &ndfs_, &dfs_);
  }
  // The row table with every row all ones, and `spares` spare rows.
  bool allocate(int spares) {
    const uint32_t rowBytes = uint32_t(words_) * 4;
    rows_ = static_cast<uint32_t**>(wmem_alloc(minfo_->wsid_local, uint32_t(nbb_) * sizeof(uint32_t*)));
    auto* area = static_cast<uint32_t*>(wmem_alloc(minfo_->wsid_local, rowBytes * uint32_t(nbb_ + spares)));
    if (!rows_ || !area) return false;
    // All ones is the neutral start for an intersection. The spare rows are filled too, and are
    // cleared or overwritten before they are read.
    memset(area, 0xff, size_t(rowBytes) * size_t(nbb_ + spares));
    for (int b = 0; b < nbb_; ++b) rows_[b] = area + size_t(b) * size_t(words_);
    spare_ = area + size_t(nbb_) * size_t(words_);
    return true;
  }
  uint32_t** dominators();
  uint32_t** postDominators();

 private:
  bool inTry(int b) const { return (minfo_->bb_table[b]->attr & BBATTR_IN_TRY) != 0; }
  void clear(uint32_t* row) { memset(row, 0, size_t(words_) * 4); }
  void copy(uint32_t* to, const uint32_t* from) { memcpy(to, from, size_t(words_) * 4); }
  void intersect(uint32_t* row, const uint32_t* with) {
    for (int w = 0; w < words_; ++w) row[w] &= with[w];
  }
  static void add(uint32_t* row, int b) { row[b / 32] |= 1u << (b % 32); }
  static void remove(uint32_t* row, int b) { row[b / 32] &= ~(1u << (b % 32)); }
  bool dumping() const {
    return gDebug.level >= 0 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }
  void dump(const char* header);

  methodinformation* minfo_;
  int nbb_;
  int words_;
  int ndfs_ = 0;
  int32_t* dfs_ = nullptr;
  uint32_t** rows_ = nullptr;
  uint32_t* spare_ = nullptr;
};

void DominatorTable::dump(const char* header) {
  if (!dumping()) return;
  FILE* f = minfo_->channels[CH_DEBUG];
  jit_method_debug_printf(minfo_, "%s %d\n", header, nbb_);
  for (int i = 1; i <= nbb_ - 2; ++i) {
    if (minfo_->bb_table[i]->attr & BBATTR_UNREACHABLE_CODE) continue;
    jit_method_debug_printf(minfo_, "%3d:", i);
    dump_bitvector(rows_[i], nbb_ - 1, f);
  }
  jit_method_debug_printf(minfo_, "=============\n");
}

uint32_t** DominatorTable::dominators() {
  uint32_t* arrive = spare_;
  uint32_t* saved = spare_ + words_;
  // Meeting the empty entry row leaves a successor of block 0 with no bit but its own.
  clear(rows_[0]);
  bool changed = true;
  while (changed) {
    changed = false;
    // arrive holds the blocks visited in the current pass, so it starts empty again for the next.
    clear(arrive);
    for (int i = 0; i < ndfs_; ++i) {
      const int bb = dfs_[i];
      // The block is marked before its successors are looked at, so a self-loop counts as a
      // retreating edge.
      add(arrive, bb);
      const bbattribute* block = minfo_->bb_table[bb];
      // The exit block's entries name its predecessors: it has no successor.
      const int successors = bb == nbb_ - 1 ? 0 : block->n_fwd_entry;
      for (int e = successors - 1; e >= 0; --e) {
        const int next = abs(block->fwd_entry[e]);
        uint32_t* row = rows_[next];
        if (inTry(next)) {
          clear(row);
        } else if (!dom_row_has(arrive, next)) {
          intersect(row, rows_[bb]);
          add(row, next);
        } else {
          // A retreating edge: only a row already visited in this pass
          // calls for another pass when it loses a bit.
          if (!changed) copy(saved, row);
          intersect(row, rows_[bb]);
          add(row, next);
          if (!changed && bv_words_differ(saved, row, nbb_)) {
            changed = true;
            if (dumping()) jit_method_debug_printf(minfo_, "create_dominator_bv:change!!! bb=%d next=%d\n", bb, next);
          }
        }
      }
    }
  }
  dump("Dominator bitvec");
  return rows_;
}

uint32_t** DominatorTable::postDominators() {
  uint32_t* saved = spare_;
  clear(rows_[nbb_ - 1]);
  bool changed = true;
  while (changed) {
    changed = false;
    for (int i = ndfs_ - 1; i >= 0; --i) {
      const int bb = dfs_[i];
      uint32_t* row = rows_[bb];
      const bbattribute* block = minfo_->bb_table[bb];
      // The old row is kept just until the first change of the pass, which already settles that
      // another pass follows.
      if (!changed) copy(saved, row);
      if (inTry(bb)) {
        clear(row);
      } else if (block->n_fwd_entry == 0 || bb == nbb_ - 1) {
        // The exit block's entries name its predecessors, not successors.
        clear(row);
        add(row, bb);
      } else {
        for (int e = block->n_fwd_entry - 1; e >= 0; --e) {
          const int next = abs(block->fwd_entry[e]);
          intersect(row, rows_[next]);
          // A try block's row may still be all ones here when it comes later in this pass, so its
          // bit is taken out by hand.
          if (inTry(next)) remove(row, next);
        }
        add(row, bb);
      }
      if (!changed && bv_words_differ(saved, row, nbb_)) changed = true;
    }
  }
  dump("Post Dominator bitvec");
  return rows_;
}

}  // namespace

// For n = 33 two whole words are compared, including the 31 bits past the last block.
int bv_words_differ(const uint32_t* a, const uint32_t* b, int n) {
  for (int w = 0; w < (n + 31) / 32; ++w)
    if (a[w] != b[w]) return 1;
  return 0;
}

uint32_t** create_dominator_bv(methodinformation* minfo, dfa_attr* dfa) {
  DominatorTable table(minfo, dfa);
  // Two spare rows: the visited set and the saved copy.
  return table.allocate(2) ? table.dominators() : nullptr;
}

uint32_t** create_post_dominator_bv(methodinformation* minfo, dfa_attr* dfa) {
  DominatorTable table(minfo, dfa);
  // One spare row, for the saved copy.
  return table.allocate(1) ? table.postDominators() : nullptr;
}

}  // namespace torvane
