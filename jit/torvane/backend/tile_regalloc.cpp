// The register allocator's regions: every loop, and the tiles (invalid
// loops and the stretches of blocks between loops) get their locals ranked
// by use for the integer registers and the x87 positions, and each block's
// local table becomes a short list of its used locals once the quadruple
// phase is over.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

// rank tests this mask first, so an entry with both integer and floating-point kinds lands in the
// integer table. The mask has the same bits as kIntBits of the split phase.
constexpr uint32_t kIntKinds = LREG_INT_TYPE | LREG_REF_TYPE | LREG_LONG1_TYPE | LREG_LONG2_TYPE | 0x80 | 0x100;
constexpr uint32_t kFpKinds = LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE;
// The block attribute bits a method without block tables keeps.
constexpr uint32_t kKeptWithoutTables = 0xbfff7000;

// Null means either no memory or a count of zero or less. Callers that can ask for zero entries
// must tell the two apart, by checking the count as well or by asking for at least one.
template <typename T>
T* zeroedArray(w_pool_ctrl* pool, int n) {
  if (n <= 0) return nullptr;
  auto* p = static_cast<T*>(wmem_alloc(pool, uint32_t(n) * sizeof(T)));
  if (p) memset(p, 0, uint32_t(n) * sizeof(T));
  return p;
}

// The operand-stack bounds of a region.
struct Bounds {
  // The zero defaults matter: bounds that are never started from a block can only widen around
  // zero, so their maxima stay at or above 0 and their minima at or below 0.
  int maxInt = 0, minInt = 0, maxFp = 0, minFp = 0;
  void start(const bbattribute* bb) { *this = {bb->max_int, bb->min_int, bb->max_fp, bb->min_fp}; }
  void add(const bbattribute* bb) {
    maxInt = std::max<int>(maxInt, bb->max_int);
    minInt = std::min<int>(minInt, bb->min_int);
    maxFp = std::max<int>(maxFp, bb->max_fp);
    minFp = std::min<int>(minFp, bb->min_fp);
  }
};

// A region's two ranked tables.
struct Ranking {
  // Both pointers lead into one allocation, the x87 half nlocals + 1 entries after the integer
  // half. They are null together when rank found no memory, so testing ints is enough.
  lvar_entry* ints = nullptr;
  lvar_entry* fps = nullptr;
  int nInt = 0, nFp = 0;
};

void dumpTable(methodinformation* minfo, const lvar_entry* table, int n) {
  for (int i = 0; i < n; ++i)
    if (table[i].cnt > 0)
      jit_method_debug_printf(minfo, "Var(%2d) idx=%3d, cnt=%3d, attrib=%8x\n", i, table[i].idx, table[i].cnt,
                              table[i].attrib);
}

void dumpConstTable(methodinformation* minfo, const const_entry* table, int n) {
  for (int i = 0; i < n; ++i)
    jit_method_debug_printf(minfo, "Entry(%d) \tattrib=%lx \tvalue=%d \tcount=%d\tbbidx=%d\n", i,
                            static_cast<unsigned long>(table[i].key_type), int32_t(table[i].value), table[i].use_count,
                            table[i].first_bb);
}

// Descending counts. Insertion keeps equal counts in order (the two words of
// a long stay in local order); selection takes the first of equal maxima.
void sortLocals(methodinformation* minfo, lvar_entry* t, int n, bool stable) {
  jit_method_debug_printf(minfo, "Enter sort locals \n");
  jit_method_debug_printf(minfo, "# of local variables = %d\n", n);
  // The strict comparison stops at an equal count, so ties keep their order: counts 3, 7, 7 of
  // locals 0, 1, 2 become locals 1, 2, 0.
  if (stable) {
    for (int i = 1; i < n; ++i) {
      const lvar_entry e = t[i];
      int j = i;
      for (; j > 0 && t[j - 1].cnt < e.cnt; --j) t[j] = t[j - 1];
      t[j] = e;
    }
    return;
  }
  for (int i = 0; i + 1 < n; ++i) {
    int best = i;
    for (int j = i + 1; j < n; ++j)
      if (t[j].cnt > t[best].cnt) best = j;
    // The swap can reverse ties further down. With counts 3, 3, 7 of locals 0, 1, 2 the first swap
    // already gives locals 2, 1, 0, which is why tables with longs take the insertion path.
    std::swap(t[i], t[best]);
  }
}

// Splits a summed table of nlocals entries into the region's integer and
// x87 tables (the two halves of both, each with its bounds entry; allocated
// here when not given) and ranks them.
Ranking rank(methodinformation* minfo, const lvar_entry* summed, int nlocals, lvar_entry* both = nullptr) {
  Ranking r;
  // Each half needs room for all locals plus one entry, since every local might fall into the same
  // half and writeBounds uses the entry at index nlocals.
  if (!both) both = zeroedArray<lvar_entry>(minfo->wsid, 2 * (nlocals + 1));
  if (!both) return r;
  r.ints = both;
  r.fps = both + nlocals + 1;
  bool longSeen = false;
  // A null summed table is accepted and gives two empty rankings whose tables still exist and can
  // take their bounds.
  for (int i = 0; summed && i < nlocals; ++i) {
    const lvar_entry& e = summed[i];
    // Unused locals and those marked as not cached get no rank, so the ranked tables can be
    // shorter than the local count.
    if (e.cnt <= 0 || (e.attrib & LREG_NOT_CACHED)) continue;
    if (e.attrib & kIntKinds) {
      if (e.attrib & (LREG_LONG1_TYPE | LREG_LONG2_TYPE)) longSeen = true;
      // The position in the table is now the rank, so the local's number has to travel in idx.
      r.ints[r.nInt++] = {i, e.attrib, e.cnt, 0};
    } else {
      // A counted local must have at least one kind; one with neither integer nor floating-point
      // bits stops here instead of being ranked.
      JIT_CHECK(e.attrib & kFpKinds);
      r.fps[r.nFp++] = {i, e.attrib, e.cnt, 0};
    }
  }
  sortLocals(minfo, r.ints, r.nInt, longSeen);
  sortLocals(minfo, r.fps, r.nFp, false);
  return r;
}

// The bounds go behind the ranked entries, at the fixed index nlocals and not at the ranked count:
// the maximum in idx, the minimum in attrib. A minimum of -2 is stored as 0xfffffffe and must be
// read back as signed. The tables must not be null.
void writeBounds(const Ranking& r, int nlocals, const Bounds& b) {
  r.ints[nlocals].idx = b.maxInt;
  r.ints[nlocals].attrib = uint32_t(b.minInt);
  r.fps[nlocals].idx = b.maxFp;
  r.fps[nlocals].attrib = uint32_t(b.minFp);
}

// Unreachable blocks and blocks within exception handlers join no tile, so their uses do not
// influence a tile's ranking and the tiling does not set their tile_id.
bool outsideTiles(const bbattribute* bb) {
  return bb->attr & (BBATTR_UNREACHABLE_CODE | BBATTR_WITHIN_EXCEPTION_HANDLE_CODE);
}

void traceBounds(methodinformation* minfo, const Bounds& b, const bbattribute* bb) {
  jit_method_debug_printf(minfo, "    >>>> int_stack max=%3d, min=%3d\n", b.maxInt, b.minInt);
  jit_method_debug_printf(minfo, "    >>>> fp_stack  max=%3d, min=%3d\n", b.maxFp, b.minFp);
  jit_method_debug_printf(minfo, "    >>>> target int_stack max=%3d, min=%3d\n", bb->max_int, bb->min_int);
  jit_method_debug_printf(minfo, "    >>>> target fp_stack  max=%3d, min=%3d\n", bb->max_fp, bb->min_fp);
}

// The tiles of a method with loops, made one by one.
class Tiling {
 public:
  // The working arrays come from the wsid_local pool, while tables that outlive the tiling come
  // from wsid. Asking for at least one scratch entry makes a null result mean no memory even in a
  // method without locals.
  Tiling(methodinformation* minfo, int nlocals) : minfo_(minfo), nlocals_(nlocals) {
    scratch_ = zeroedArray<lvar_entry>(minfo->wsid_local, std::max(nlocals, 1));
    first_ = zeroedArray<int32_t>(minfo->wsid_local, minfo->n_bb);
    second_ = zeroedArray<int32_t>(minfo->wsid_local, minfo->n_bb);
    records_ = zeroedArray<tileinformation>(minfo->wsid_local, minfo->n_bb);
    jit_method_debug_printf(minfo, "    tile_var_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(scratch_)));
    jit_method_debug_printf(minfo, "    tile1_bb_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(first_)));
    jit_method_debug_printf(minfo, "    tile2_bb_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(second_)));
    // A constructor can return no status, so the failure is kept here and run gives up before it
    // touches any of the arrays.
    failed_ = !scratch_ || !first_ || !second_ || !records_;
  }

  // An invalid loop: a tile of its own with the loop's tables.
  void invalidLoop(const loopinformation* loop) {
    const loopattribute* a = loop->outer;
    for (int k = 0; k < a->n_bb; ++k) {
      bbattribute* bb = a->bb[k];
      if (outsideTiles(bb)) continue;
      bb->tile_id = next_;
      // The block's own stack bounds are replaced by those of the whole loop, so the per-block
      // values are lost from here on.
      bb->max_int = loop->loop_max_int_stack;
      bb->min_int = loop->loop_min_int_stack;
      bb->max_fp = loop->loop_max_fp_stack;
      bb->min_fp = loop->loop_min_fp_stack;
    }
    // The record points at the loop's ranked tables without copying them, so loop_localreg_alloc
    // must have filled them first. Tile numbers start at 1, hence the slot next_ - 1.
    records_[next_ - 1] = {0, next_, loop->int_var_tbl, loop->fp_var_tbl, loop->n_int_var, loop->n_fp_var, 0, 0};
    ++next_;
  }

  // The blocks first .. last that can be in a tile.
  int gather(int first, int last) {
    jit_method_debug_printf(minfo_, ">>>> Enter gather tile BB \n");
    jit_method_debug_printf(minfo_, "   >>>> Start BB = %d, End  BB = %d\n", first, last);
    int n = 0;
    // An empty stretch, with last below first, gives 0. The list is always refilled from its
    // start, so an earlier result is gone after the next call.
    for (int b = first; b <= last; ++b) {
      const bbattribute* bb = minfo_->bb_table[b];
      jit_method_debug_printf(minfo_, "   >>>> %d th attr = %lx\n", b, static_cast<unsigned long>(bb->attr));
      if (!outsideTiles(bb)) first_[n++] = b;
    }
    return n;
  }

  // Keeps in the first list the blocks reachable from its first block inside
  // the stretch first .. last; the rest go to the second list.
  int split(int* n, int first, int last) {
    jit_method_debug_printf(minfo_, "=========== Enter Split Tiles =========== \n");
    jit_method_debug_printf(minfo_, " >>> number of source tile BB = %d\n", *n);
    auto* reached = zeroedArray<uint8_t>(minfo_->wsid_local, minfo_->n_bb);
    auto* stack = zeroedArray<int32_t>(minfo_->wsid_local, minfo_->n_bb);
    if (!reached || !stack) {
      failed_ = true;
      // On this path the first list and the count are left as they were; run notices failed_ only
      // after the tiles of this stretch have been attempted.
      return 0;
    }
    int top = 0;
    // The walk starts from the first listed block, so the list must not be empty; run calls this
    // only after gather found something.
    stack[top++] = first_[0];
    reached[first_[0]] = 1;
    while (top > 0) {
      const bbattribute* bb = minfo_->bb_table[stack[--top]];
      for (int i = 0; i < bb->n_fwd_entry; ++i) {
        const int s = bb->fwd_entry[i];
        if (s < first || s > last || reached[s]) continue;
        const bbattribute* succ = minfo_->bb_table[s];
        // Blocks marked visited belong to a loop, a mark loop_localreg_alloc sets, and the walk
        // does not pass through them.
        if (outsideTiles(succ) || (succ->attr & BBATTR_VISITED)) continue;
        // Marking at the push, not at the pop, puts a block on the stack at most once, so n_bb
        // slots are enough.
        reached[s] = 1;
        stack[top++] = s;
      }
    }
    int kept = 0, moved = 0;
    // Compacting in place works because kept never passes k. For a list 5, 6, 7, 8 where 5 leads
    // to 6 and only 7 leads to 8, the first list keeps 5, 6 and the second gets 7, 8, with 2
    // returned.
    for (int k = 0; k < *n; ++k) {
      if (reached[first_[k]])
        first_[kept++] = first_[k];
      else
        second_[moved++] = first_[k];
    }
    *n = kept;
    jit_method_debug_printf(minfo_, " >>> tile member list = ");
    for (int k = 0; k < kept; ++k) jit_method_debug_printf(minfo_, "  %d ", first_[k]);
    jit_method_debug_printf(minfo_, "\n");
    for (int k = 0; k < kept; ++k)
      jit_method_debug_printf(minfo_, " %d th attr = %lx\n", first_[k],
                              static_cast<unsigned long>(minfo_->bb_table[first_[k]]->attr));
    return moved;
  }

  // One tile of the listed blocks.
  void make(const int32_t* list, int n) {
    // The scratch table is shared by all tiles, so counts of the previous tile must be cleared
    // before summing.
    memset(scratch_, 0, uint32_t(std::max(nlocals_, 1)) * sizeof(lvar_entry));
    Bounds bounds;
    // Starting from a real block instead of zeros lets the bounds be as tight as the blocks allow,
    // for example a minimum of 1 when every block's minimum is at least 1.
    bounds.start(minfo_->bb_table[list[0]]);
    for (int k = 0; k < n; ++k) {
      const bbattribute* bb = minfo_->bb_table[list[k]];
      traceBounds(minfo_, bounds, bb);
      bounds.add(bb);
      for (int i = 0; bb->BB_locals_tbl && i < nlocals_; ++i) {
        // Kinds are merged even from blocks where the count is 0, unlike in the loop summary. A
        // local whose total stays 0 is still dropped by rank.
        scratch_[i].attrib |= bb->BB_locals_tbl[i].attrib;
        scratch_[i].cnt += bb->BB_locals_tbl[i].cnt;
      }
    }
    // No table is passed in, so rank allocates a fresh pair for this tile; the tile record keeps
    // pointing at it.
    const Ranking r = rank(minfo_, scratch_, nlocals_);
    if (!r.ints) {
      // No number is used up and no record written when memory runs out.
      failed_ = true;
      return;
    }
    jit_method_debug_printf(minfo_, "    int_tile_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(r.ints)));
    jit_method_debug_printf(minfo_, "    fp_tile_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(r.fps)));
    writeBounds(r, nlocals_, bounds);
    jit_method_debug_printf(minfo_, ">>>> Enter Set Tile Reg Info \n");
    jit_method_debug_printf(minfo_, "===== Tile number %d ========= \n", next_);
    for (int k = 0; k < n; ++k) {
      jit_method_debug_printf(minfo_, "    ===== BB number %d ===== \n", list[k]);
      // Only the tile number is written to the blocks. The combined stack bounds stay in the
      // ranked tables, in contrast to an invalid loop's blocks.
      minfo_->bb_table[list[k]]->tile_id = next_;
    }
    jit_method_debug_printf(minfo_, "=========== int local table dump ===================== \n");
    dumpTable(minfo_, r.ints, r.nInt);
    jit_method_debug_printf(minfo_, "=========== fp local table dump ===================== \n");
    dumpTable(minfo_, r.fps, r.nFp);
    jit_method_debug_printf(minfo_, "    ---> Set %dth BB as GC target\n", list[0]);
    records_[next_ - 1] = {0, next_, r.ints, r.fps, int16_t(r.nInt), int16_t(r.nFp), 0, 0};
    ++next_;
  }

  // 1 when work memory could not be had.
  int run() {
    if (failed_) return 1;
    // First block not yet covered by a loop or a stretch. Block 0 is left out and gets its number
    // at the end.
    int start = 1;
    for (int l = 0; l < minfo_->n_loops; ++l) {
      const loopinformation* loop = minfo_->loop_table[l];
      const int top = loop->outer->top, bottom = loop->outer->bot;
      jit_method_debug_printf(minfo_, "    >>>> Next Loop = %d\n", l);
      jit_method_debug_printf(minfo_, "        >>>> Tile Number = %d\n", next_);
      jit_method_debug_printf(minfo_, "        >>>> Loop Top BB    = %d\n", top);
      jit_method_debug_printf(minfo_, "        >>>> Loop Bottom BB = %d\n", bottom);
      jit_method_debug_printf(minfo_, "        >>>> Tile Start BB  = %d\n", start);
      // This comes before the position test below, so an invalid loop gets its tile even when it
      // lies in a part already passed.
      if (loop->attr & LOOPINFO_INVALID) invalidLoop(loop);
      // Such a loop ends inside the part already covered, so no stretch precedes it. After a loop
      // over blocks 3 to 8 start is 9, and a loop over 4 to 6 is skipped without moving start
      // back.
      if (bottom < start) {
        jit_method_debug_printf(minfo_, "        >>>> Invalid loop contains valid loop\n");
        continue;
      }
      int n = gather(start, top - 1);
      if (n == 0) {
        jit_method_debug_printf(minfo_, "        >>>> No Tile Member \n");
      } else if (l == 0) {
        jit_method_debug_printf(minfo_, " >>>    1   >>>> \n");
        jit_method_debug_printf(minfo_, "        >>>> Number of tile = %d\n", n);
        make(first_, n);
        jit_method_debug_printf(minfo_, " >>>    2   >>>> \n");
      } else {
        jit_method_debug_printf(minfo_, " >>>    3   >>>> \n");
        const int moved = split(&n, start, top - 1);
        jit_method_debug_printf(minfo_, "     >>>   n_tile2_bb = %d   >>>> \n", moved);
        make(first_, n);
        if (moved == 0) {
          jit_method_debug_printf(minfo_, " >>>    4   >>>> \n");
          jit_method_debug_printf(minfo_, "    >>>> There is no 2nd tile \n");
        } else {
          jit_method_debug_printf(minfo_, " >>>    5   >>>> \n");
          jit_method_debug_printf(minfo_, "    >>>> There is 2nd tile \n");
          make(second_, moved);
        }
        jit_method_debug_printf(minfo_, " >>>    6   >>>> \n");
      }
      if (failed_) return 1;
      // The loop's blocks are stepped over: a valid loop gets no tile here and is served by its
      // own tables.
      start = bottom + 1;
    }
    // The stretch after the last loop ends at block n_bb - 2, leaves out the last block and is not
    // split.
    const int n = gather(start, minfo_->n_bb - 2);
    if (n > 0) make(first_, n);
    const int tiles = next_ - 1;
    JIT_CHECK(tiles <= minfo_->n_bb);
    // Block 0 takes the number of the tile made last, or 0 when no tile was made.
    minfo_->bb_table[0]->tile_id = tiles;
    minfo_->n_tiles = tiles;
    if (failed_) return 1;
    // Only the records in use are copied to the lasting pool. With no tiles the result is null,
    // which is not a failure.
    auto* table = zeroedArray<tileinformation>(minfo_->wsid, tiles);
    if (tiles > 0 && !table) return 1;
    if (tiles > 0) memcpy(table, records_, uint32_t(tiles) * sizeof(tileinformation));
    minfo_->tile_table = table;
    return 0;
  }

 private:
  methodinformation* minfo_;
  int nlocals_;
  lvar_entry* scratch_;
  // Block lists for the tile being made; each can hold all the method's blocks, so they need no
  // bounds check.
  int32_t* first_;
  int32_t* second_;
  tileinformation* records_;
  int next_ = 1;
  bool failed_ = false;
};

}  // namespace

// Has to run before tile_reg_alloc when the method has loops: the tiling reads the visited marks,
// loop tables and loop stack bounds written here. Returns 1 only when memory runs out, which can
// leave later loops without tables.
int loop_localreg_alloc(methodinformation* minfo) {
  if (minfo->method_attrib & MATTR_NO_BB_LOCAL_TBL) return 0;
  const int nlocals = minfo->nlocals;
  jit_method_debug_printf(minfo, "=========== Enter loop_localreg_alloc =============== \n");
  jit_method_debug_printf(minfo, "    Number of local varialbe = %d\n", nlocals);
  jit_method_debug_printf(minfo, "    Number of loops          = %d\n", minfo->n_loops);
  lvar_entry* scratch = zeroedArray<lvar_entry>(minfo->wsid_local, nlocals);
  if (nlocals > 0 && !scratch) return 1;
  jit_method_debug_printf(minfo, "    loop_var_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(scratch)));
  for (int l = 0; l < minfo->n_loops; ++l) {
    loopinformation* loop = minfo->loop_table[l];
    const loopattribute* a = loop->outer;
    jit_method_debug_printf(minfo, "    Number of BB in %dth loops = %d\n", l, a->n_bb);
    if (scratch) memset(scratch, 0, uint32_t(nlocals) * sizeof(lvar_entry));
    // One allocation per loop holds both ranked halves. It comes from the lasting pool because the
    // loop, and the tile of an invalid loop, keep pointers into it.
    lvar_entry* regions = zeroedArray<lvar_entry>(minfo->wsid, 2 * (nlocals + 1));
    loop->const_tbl = zeroedArray<const_entry>(minfo->wsid, kConstTableSize);
    if (!regions || !loop->const_tbl) return 1;
    jit_method_debug_printf(minfo, "    var_tbl_ptr == %lx\n", static_cast<unsigned long>(uintptr_t(regions)));
    jit_method_debug_printf(minfo, "    const_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(loop->const_tbl)));
    int nConst = 0;
    Bounds bounds;
    // A loop without blocks keeps bounds of zero.
    if (a->n_bb > 0) bounds.start(a->bb[0]);
    for (int k = 0; k < a->n_bb; ++k) {
      bbattribute* bb = a->bb[k];
      jit_method_debug_printf(minfo, "    BB number %d\n", bb->bb_id);
      jit_method_debug_printf(minfo, "       n_BB_const = %d\n", int(bb->n_bb_const));
      bb->attr |= BBATTR_VISITED;
      if (bb->BB_locals_tbl) {
        jit_method_debug_printf(minfo, "=========== loop local table dump ======= input =============== \n");
        dumpTable(minfo, scratch, nlocals);
        jit_method_debug_printf(minfo, "=========== BB local table dump ========= input =============== \n");
        dumpTable(minfo, bb->BB_locals_tbl, nlocals);
        for (int i = 0; i < nlocals; ++i) {
          const lvar_entry& e = bb->BB_locals_tbl[i];
          if (e.cnt == 0) continue;
          scratch[i].cnt += e.cnt;
          scratch[i].attrib |= e.attrib;
        }
        jit_method_debug_printf(minfo, "=========== loop local table dump ======= Output ============== \n");
        dumpTable(minfo, scratch, nlocals);
      }
      jit_method_debug_printf(minfo, "Enter Add loop const info   n_const = %d\n", nConst);
      if (bb->BB_const_tbl && bb->n_bb_const > 0) {
        jit_method_debug_printf(minfo, "=========== loop const table dump ======= input =============== \n");
        dumpConstTable(minfo, loop->const_tbl, nConst);
        jit_method_debug_printf(minfo, "=========== BB const table dump ========= input =============== \n");
        dumpConstTable(minfo, bb->BB_const_tbl, bb->n_bb_const);
        for (int c = 0; c < bb->n_bb_const; ++c) {
          const const_entry& e = bb->BB_const_tbl[c];
          // The returned count is the fill level of the loop's table and must be passed back in
          // for the next constant.
          nConst = put_const_table(minfo, nConst, loop->const_tbl, e.key_type, e.value, e.use_count, e.first_bb);
        }
        jit_method_debug_printf(minfo, "=========== loop const table dump ======= Output ============== \n");
        dumpConstTable(minfo, loop->const_tbl, nConst);
      }
      bounds.add(bb);
    }
    // With the table supplied, rank allocates nothing and cannot come back empty-handed, so
    // writeBounds needs no check here.
    const Ranking r = rank(minfo, scratch, nlocals, regions);
    writeBounds(r, nlocals, bounds);
    jit_method_debug_printf(minfo, "=========== Sorted local variable table dump ====(int)============== \n");
    for (int i = 0; i < r.nInt; ++i)
      jit_method_debug_printf(minfo, "Var(%2d) cnt=%3d, attrib=%8x\n", r.ints[i].idx, r.ints[i].cnt, r.ints[i].attrib);
    jit_method_debug_printf(minfo, "=========== Sorted local variable table dump ====(fp)=============== \n");
    for (int i = 0; i < r.nFp; ++i)
      jit_method_debug_printf(minfo, "Var(%2d) cnt=%3d, attrib=%8x\n", r.fps[i].idx, r.fps[i].cnt, r.fps[i].attrib);
    jit_method_debug_printf(minfo, "=========== use of int stack from %d to %d ========================= \n",
                            bounds.minInt, bounds.maxInt);
    jit_method_debug_printf(minfo, "=========== use of fp  stack from %d to %d ========================= \n",
                            bounds.minFp, bounds.maxFp);
    loop->int_var_tbl = r.ints;
    loop->fp_var_tbl = r.fps;
    loop->n_int_var = int16_t(r.nInt);
    loop->n_fp_var = int16_t(r.nFp);
    loop->n_const = int16_t(nConst);
    loop->loop_max_int_stack = int16_t(bounds.maxInt);
    loop->loop_min_int_stack = int16_t(bounds.minInt);
    loop->loop_max_fp_stack = int16_t(bounds.maxFp);
    loop->loop_min_fp_stack = int16_t(bounds.minFp);
  }
  return 0;
}

// Three cases: without block tables every block gets tile 0, without loops the whole method is one
// tile ranked from methodTable, and with loops Tiling sums the block tables itself and methodTable
// is not used.
int tile_reg_alloc(methodinformation* minfo, lvar_entry* methodTable) {
  const int nlocals = minfo->nlocals;
  jit_method_debug_printf(minfo, "=========== Enter tile_reg_alloc =============== \n");
  jit_method_debug_printf(minfo, "    Number of local varialbes = %d\n", nlocals);
  jit_method_debug_printf(minfo, "    Number of loops           = %d\n", minfo->n_loops);
  jit_method_debug_printf(minfo, "    Number of basic blocks    = %d\n", minfo->n_bb);
  if (minfo->method_attrib & MATTR_NO_BB_LOCAL_TBL) {
    for (int b = 0; b < minfo->n_bb; ++b) {
      minfo->bb_table[b]->tile_id = 0;
      minfo->bb_table[b]->attr &= kKeptWithoutTables;
    }
    minfo->n_tiles = 0;
    minfo->tile_table = nullptr;
    return 0;
  }
  if (minfo->n_loops == 0) {
    jit_method_debug_printf(minfo, " >>>> No loop in this method \n");
    const Ranking r = rank(minfo, methodTable, nlocals);
    if (!r.ints) return 1;
    jit_method_debug_printf(minfo, "=========== local table dump ===================== \n");
    if (methodTable) dumpTable(minfo, methodTable, nlocals);
    jit_method_debug_printf(minfo, "    int_locals_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(r.ints)));
    jit_method_debug_printf(minfo, "    fp_locals_tbl == %lx\n", static_cast<unsigned long>(uintptr_t(r.fps)));
    // Not started from a block, so the range includes 0 whatever the blocks hold.
    Bounds bounds;
    for (int b = 0; b <= minfo->n_bb - 2; ++b) {
      bbattribute* bb = minfo->bb_table[b];
      if (outsideTiles(bb)) continue;
      bb->tile_id = 1;
      // Block 0 belongs to the tile, but its stack bounds are left out of the method's.
      if (b == 0) continue;
      traceBounds(minfo, bounds, bb);
      bounds.add(bb);
    }
    writeBounds(r, nlocals, bounds);
    jit_method_debug_printf(minfo, "=========== int local table dump ===================== \n");
    dumpTable(minfo, r.ints, r.nInt);
    jit_method_debug_printf(minfo, "=========== fp local table dump ===================== \n");
    dumpTable(minfo, r.fps, r.nFp);
    // Repeated after the loop because the loop passes over block 0 if its attributes put it
    // outside the tiles.
    minfo->bb_table[0]->tile_id = 1;
    minfo->n_tiles = 1;
    auto* table = zeroedArray<tileinformation>(minfo->wsid, 1);
    if (!table) return 1;
    table[0] = {0, 1, r.ints, r.fps, int16_t(r.nInt), int16_t(r.nFp), 0, 0};
    minfo->tile_table = table;
    return 0;
  }
  return Tiling(minfo, nlocals).run();
}

// Must follow every phase that reads the block's full table, such as the loop and tile summaries.
// The counts are not carried over, and a second call on a block other than 0 would find no table
// and clear the list.
int compact_bb_locals(methodinformation* minfo, bbattribute* bb) {
  JIT_CHECK(bb != nullptr);
  const lvar_entry* table = bb->BB_locals_tbl;
  int used = 0;
  for (int i = 0; table && i < minfo->nlocals; ++i)
    if (table[i].cnt > 0) ++used;
  // A block without used locals gets no list, and its full tables stay attached on this path.
  if (used == 0) {
    bb->compact_locals = nullptr;
    return 0;
  }
  // The list is the number of used locals followed by a pair of local number and attributes for
  // each. With only locals 2 and 5 used it has five words: 2, 2, attributes of 2, 5, attributes of
  // 5.
  auto* list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(1 + 2 * used) * 4));
  if (!list) return 1;
  list[0] = used;
  int k = 1;
  for (int i = 0; i < minfo->nlocals; ++i)
    if (table[i].cnt > 0) {
      list[k++] = i;
      list[k++] = int32_t(table[i].attrib);
    }
  bb->compact_locals = list;
  // The full tables are done with; block 0 keeps the method-wide one.
  bb->BB_const_tbl = nullptr;
  if (bb != minfo->bb_table[0]) bb->BB_locals_tbl = nullptr;
  return 0;
}

}  // namespace torvane
