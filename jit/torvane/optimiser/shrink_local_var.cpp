// Local shrinking on quadruples (see shrink_local_var.h).
#include "jit/torvane/optimiser/shrink_local_var.h"

#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/optimiser/quadruple_passes.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

// Memory class 8 names a local slot as MC_LOCAL does.
constexpr uint16_t MC_LOCAL_SLOT = 8;

bool twoSlots(const unit& u) { return unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE; }

// Calls f(unit&) for the sources (by the operand form) and the destination
// of every quadruple that is not removed, in the reachable blocks with code.
template <typename F>
void forEachUnit(methodinformation* minfo, F f) {
  for (int b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    for (int k = 0; k < bb->n_code; ++k) {
      codeattribute* c = bb->code[k];
      if (c->q.flags & QUAD_REMOVED) continue;
      quadruple& q = c->q;
      bool done = false;
      switch (q.flags & 3) {
        case OPERANDS_ONE: done = f(c, q.first); break;
        case OPERANDS_TWO: done = f(c, q.first) || f(c, q.second); break;
        case OPERANDS_LIST:
          for (unit* u = q.list; u && !done; u = u->next) done = f(c, *u);
          break;
        default: break;
      }
      if (!done) f(c, q.destination);
    }
  }
}

// A cleared bit set over the locals: from the permanent big room when the
// phase's rooms are given (the room must be held), else from the pool.
uint64_t* newSet(methodinformation* minfo, int nlocals, dfa_attr* dfa = nullptr) {
  const uint32_t size = uint32_t((nlocals + 63) / 64 + 1) * 8;
  auto* set = static_cast<uint64_t*>(dfa ? df_perm_room_alloc(minfo, dfa, size) : wmem_alloc(minfo->wsid, size));
  memset(set, 0, size);
  return set;
}

void clearUnit(unit& u) {
  u.tag = 0;
  u.data = 0xFFFF;
}

// A cache-control quadruple whose local was dropped has nothing left to do.
void dropCacheControl(codeattribute* c) {
  memset(c->word, 0, sizeof c->word);
  c->bc_offset = -1;
  c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  clearUnit(c->q.destination);
  clearUnit(c->q.work);
  clearUnit(c->q.first);
  clearUnit(c->q.second);
  c->q.flags = uint16_t((c->q.flags & ~3u) | QUAD_REMOVED | QUAD_FLAGS_FRESH);
}

}  // namespace

const uint64_t* alias_lvar_words(const methodinformation* minfo) {
  if (!minfo->shrink_table) return nullptr;
  return minfo->nlocals_before_shrink <= 64 ? &minfo->alias_lvar_set.bits : minfo->alias_lvar_set.words;
}

namespace {

// Every local unit renumbered by the table; with an alias set, a one-slot
// unit on an aliased slot takes the second word of the value below it.
void rewriteLocals(methodinformation* minfo, const int32_t* table, const uint64_t* alias) {
  const int nargs = minfo->mb_back_chain->args_size;
  forEachUnit(minfo, [&](codeattribute* c, unit& u) {
    const uint16_t mc = unitClass(u);
    if (mc != MC_LOCAL && mc != MC_LOCAL_SLOT) return false;
    const int f = u.data;
    JIT_CHECK(f < minfo->nlocals);
    if (table[f] == -1 && Get_OPC(c->op) == OPC_CACHE_CTRL && (c->q.flags & 3) == OPERANDS_ONE) {
      dropCacheControl(c);
      return true;
    }
    JIT_CHECK(table[f] != -1);
    if (alias && f > nargs && localBit(alias, f) && !twoSlots(u))
      u.data = uint16_t(table[f - 1] + 1);
    else
      u.data = uint16_t(table[f]);
    return false;
  });
}

bool firstWord(const lvar_entry& e) { return (e.attrib & (LREG_LONG1_TYPE | LREG_DOUBLE1_TYPE)) != 0; }

void dumpFinalTable(methodinformation* minfo, const int32_t* table, int n, const uint64_t* alias, int nargs) {
  jit_method_debug_printf(minfo, "### dump final shrink table ###\n");
  jit_method_debug_printf(minfo, "args size = %d\n", nargs);
  for (int i = 0; i < n; ++i) {
    if (table[i] == -1) continue;
    if (alias && i > 0 && localBit(alias, i))
      jit_method_debug_printf(minfo, "BEFORE [%d] ==> AFTER [%d][%d]\n", i, table[i - 1] + 1, table[i]);
    else
      jit_method_debug_printf(minfo, "BEFORE [%d] ==> AFTER [%d]\n", i, table[i]);
  }
}

// One used local of the method's table, in the sort of the second
// renumbering: a first word is directly followed by its second word.
struct SortEntry {
  int local;
  int32_t cnt;
  bool first;  // the first word of a long or double: a unit of two
  uint32_t attrib;
};

int unitSize(const std::vector<SortEntry>& e, int p) { return e[size_t(p)].first ? 2 : 1; }

// One entry of a local-variable table as the dumps print it.
void dumpVar(methodinformation* minfo, int position, int idx, int32_t cnt, uint32_t attrib) {
  jit_method_debug_printf(minfo, "Var(%2d) idx=%3d, cnt=%3d, attrib=%8x, %2s,%2s,%2s,%2s\n", position, idx, cnt, attrib,
                          (attrib & LREG_LONG1_TYPE) ? "L1" : "", (attrib & LREG_LONG2_TYPE) ? "L2" : "",
                          (attrib & LREG_DOUBLE1_TYPE) ? "D1" : "", (attrib & LREG_DOUBLE2_TYPE) ? "D2" : "");
}

void dumpSortRange(methodinformation* minfo, const char* title, const std::vector<SortEntry>& e, int start, int end) {
  jit_method_debug_printf(minfo, "%s", title);
  for (int p = start; p <= end; ++p) dumpVar(minfo, p, e[size_t(p)].local, e[size_t(p)].cnt, e[size_t(p)].attrib);
}

// Exchanges the unit at a with the unit at the later b: what lies between
// them shifts so that a pair stays together and in order.
void swap_lvar_units(std::vector<SortEntry>& e, int a, int b) {
  const int sa = unitSize(e, a), sb = unitSize(e, b);
  JIT_CHECK(a + sa <= b);
  auto first = e.begin() + a;
  // [A][M][B] -> [B][M][A]
  std::rotate(first, e.begin() + b, e.begin() + b + sb);      // [B][A][M]
  std::rotate(first + sb, first + sb + sa, e.begin() + b + sb);  // [B][M][A]
}

// Ascending by the use count of each unit's first entry; units of two stay
// whole.
void quicksort_lvar_tbl(methodinformation* minfo, std::vector<SortEntry>& e, int start, int end) {
  if (start >= end || (end == start + 1 && e[size_t(start)].first)) return;
  dumpSortRange(minfo, "### dump quicksort (before) ###\n", e, start, end);
  int middle = (start + end) / 2;
  if (middle > start && e[size_t(middle - 1)].first) --middle;  // a second word: take its pair
  if (middle != start) swap_lvar_units(e, start, middle);
  dumpSortRange(minfo, "### dump quicksort (after swap1) ###\n", e, start, end);
  const int32_t pivot = e[size_t(start)].cnt;
  const int sp = unitSize(e, start);
  int store = start + sp;  // behind the last unit moved
  int lastMoved = -1;
  for (int i = start + sp; i <= end;) {
    const int si = unitSize(e, i);
    if (e[size_t(i)].cnt < pivot) {
      if (i != store) swap_lvar_units(e, store, i);
      lastMoved = store;
      store += si;
    }
    i += si;
  }
  int at = start;
  if (lastMoved >= 0) {
    const int sl = unitSize(e, lastMoved);
    swap_lvar_units(e, start, lastMoved);
    at = lastMoved + sl - sp;
    jit_method_debug_printf(minfo, "### dump quicksort (after swap2) [%d][%d] ###\n", start, lastMoved);
  }
  quicksort_lvar_tbl(minfo, e, start, at - 1);
  quicksort_lvar_tbl(minfo, e, at + sp, end);
  dumpSortRange(minfo, "### dump quicksort (after) ###\n", e, start, end);
}

}  // namespace

void rewrite_quadruple_for_alias_shrinking(methodinformation* minfo, const int32_t* table, const uint64_t* alias) {
  jit_method_debug_printf(minfo, "Entering rewrite_quadruple_for_alias_shrinking\n");
  rewriteLocals(minfo, table, alias);
  jit_method_debug_printf(minfo, "Leaving rewrite_quadruple_for_alias_shrinking\n");
}

void rewrite_quadruple_for_shrinking(methodinformation* minfo, const int32_t* table) {
  jit_method_debug_printf(minfo, "Entering rewrite_quadruple_for_shrinking\n");
  rewriteLocals(minfo, table, nullptr);
  jit_method_debug_printf(minfo, "Leaving rewrite_quadruple_for_shrinking\n");
}

int do_shrinking_and_sorting_lvar_tbl(methodinformation* minfo) {
  const int nlocals = minfo->nlocals;
  if ((compileOptWord(1) & OPT1_NSHRINKLVAR) || nlocals == 0) return 0;
  if (minfo->method_attrib & MATTR_NBCOPT) {
    // Without optimisation the locals keep their numbers: nothing to repair
    // where the interpreter enters compiled code.
    minfo->nlocals_before_shrink = 0;
    minfo->shrink_table = nullptr;
    return 0;
  }
  lvar_entry* method = minfo->local_var_tbl;
  if (!method) return 0;
  jit_method_debug_printf(minfo, "Entering do_shrinking_and_sorting_lvar_tbl\n");
  const int nargs = std::min<int>(minfo->mb_back_chain->args_size, nlocals);
  auto* table = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(nlocals) * 4));
  for (int l = 0; l < nlocals; ++l) table[l] = l < nargs ? l : -1;
  // The used entries in local order, a first word always with its second.
  std::vector<SortEntry> entries;
  for (int l = nargs; l < nlocals; ++l) {
    if (method[l].cnt <= 0) continue;
    const bool pair = firstWord(method[l]) && l + 1 < nlocals;
    entries.push_back({l, method[l].cnt, pair, method[l].attrib});
    if (pair) {
      ++l;
      entries.push_back({l, method[l].cnt, false, method[l].attrib});
    }
  }
  if (entries.empty()) return 0;
  if (entries.size() >= 2) quicksort_lvar_tbl(minfo, entries, 0, int(entries.size()) - 1);
  int next = nargs;
  for (const SortEntry& e : entries) table[e.local] = next++;
  rewrite_quadruple_for_shrinking(minfo, table);
  minfo->nlocals_interim = next;
  jit_method_debug_printf(minfo, "### dump shrink table ###\n");
  jit_method_debug_printf(minfo, "args size = %d\n", nargs);
  for (int l = 0; l < nlocals; ++l)
    if (table[l] != -1) jit_method_debug_printf(minfo, "BEFORE [%d] ==> AFTER [%d]\n", l, table[l]);
  // The method's renumbering is the composition of both; with no first
  // renumbering (none ran in this attempt) it is this one alone.
  if (minfo->shrink_table) {
    for (int i = nargs; i < minfo->nlocals_before_shrink; ++i) {
      int32_t& to = minfo->shrink_table[i];
      if (to == -1) continue;
      JIT_CHECK(to < nlocals);
      to = table[to];
    }
  } else {
    minfo->shrink_table = table;
    minfo->nlocals_before_shrink = uint16_t(nlocals);
    minfo->alias_lvar_set.bits = 0;
    if (nlocals > 64) minfo->alias_lvar_set.words = newSet(minfo, nlocals);
  }
  dumpFinalTable(minfo, minfo->shrink_table, minfo->nlocals_before_shrink, alias_lvar_words(minfo), nargs);
  jit_method_debug_printf(minfo, "n_locals (before shrink %d, after shrink %d) \n", nlocals, next);
  dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
  // The method's table in the new order, each entry's idx its new number.
  std::vector<lvar_entry> old(method, method + nlocals);
  memset(method, 0, sizeof(lvar_entry) * size_t(nlocals));
  for (int l = 0; l < nlocals; ++l) {
    if (table[l] == -1) continue;
    method[table[l]] = old[size_t(l)];
    method[table[l]].idx = table[l];
  }
  jit_method_debug_printf(minfo, "### dump locals tbl ###\n");
  jit_method_debug_printf(minfo, "args size = %d\n", nargs);
  for (int l = 0; l < next; ++l) dumpVar(minfo, l, method[l].idx, method[l].cnt, method[l].attrib);
  // The blocks' tables in the new numbering, in a pool of their own. Every
  // block gets one, so that none is left pointing into the old pool.
  w_pool_ctrl* pool = jit_wmem_create_for("shrink_lvar_tbl.c,out of memory\n");
  if (!pool) return 1;
  const uint32_t size = uint32_t(next) * sizeof(lvar_entry);
  for (int b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    auto* fresh = static_cast<lvar_entry*>(wmem_alloc(pool, size));
    if (!fresh) {
      jit_wmem_destroy(pool);
      return 1;
    }
    memset(fresh, 0, size);
    if (bb->BB_locals_tbl)
      for (int l = 0; l < nlocals; ++l)
        if (table[l] != -1) {
          JIT_CHECK(table[l] < next);
          fresh[table[l]] = bb->BB_locals_tbl[l];
        }
    bb->BB_locals_tbl = fresh;
  }
  if (minfo->bb_locals_pool) jit_wmem_destroy(minfo->bb_locals_pool);
  minfo->bb_locals_pool = pool;
  minfo->nlocals = next;
  jit_method_debug_printf(minfo, "Leaving do_shrinking_and_sorting_lvar_tbl\n");
  return 0;
}

int do_shrinking_and_alias_quadruple(methodinformation* minfo, dfa_attr* dfa) {
  if (compileOptWord(1) & OPT1_NSHRINKLVAR) return 0;
  jit_method_debug_printf(minfo, "Entering do_shrinking_and_alias_quadruple ... using bitvec \n");
  const int nlocals = minfo->nlocals;
  const int nargs = minfo->mb_back_chain->args_size;
  // Beyond 64 locals the three sets come from the permanent big room, which
  // the alias set must outlive the pass in.
  uint64_t *used, *wide, *alias;
  if (nlocals > 64 && dfa) {
    df_claim_big_room(dfa);
    used = newSet(minfo, nlocals + 1, dfa);
    wide = newSet(minfo, nlocals + 1, dfa);
    alias = newSet(minfo, nlocals + 1, dfa);
    df_release_big_room(dfa);
  } else {
    used = newSet(minfo, nlocals + 1);
    wide = newSet(minfo, nlocals + 1);
    alias = newSet(minfo, nlocals + 1);
  }
  forEachUnit(minfo, [&](codeattribute*, unit& u) {
    if (unitClass(u) != MC_LOCAL) return false;
    const int i = u.data;
    JIT_CHECK(i < nlocals);
    setLocalBit(used, i);
    if (twoSlots(u)) {
      setLocalBit(wide, i);
      setLocalBit(used, i + 1);
    }
    return false;
  });
  auto* table = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(nlocals + 1) * 4));
  for (int j = 0; j <= nlocals; ++j) table[j] = j < nargs ? j : -1;
  int count = 0;
  for (int j = nargs; j < nlocals; ++j) {
    if (!localBit(used, j)) continue;
    if (j > nargs && localBit(wide, j) && localBit(wide, j - 1)) {
      // Slot j is the second word of the value at j-1 and the first of
      // another: that one moves up by a slot.
      setLocalBit(alias, j);
      table[j] = nargs + count + 1;
      count += 2;
    } else {
      table[j] = nargs + count;
      count += 1;
    }
  }
  if (nargs + count > 65535) return 1;
  rewrite_quadruple_for_alias_shrinking(minfo, table, alias);
  minfo->nlocals_interim = nargs + count;
  // The tables built after this are sized by the new count: a split slot
  // can take a number at or above the old one.
  minfo->nlocals = nargs + count;
  jit_method_debug_printf(minfo, "### dump shrink table with dword ###\n");
  jit_method_debug_printf(minfo, "args size = %d\n", nargs);
  for (int j = 0; j < nlocals; ++j) {
    if (table[j] == -1) continue;
    const char* dword = localBit(wide, j) ? "D" : "";
    if (localBit(alias, j))
      jit_method_debug_printf(minfo, "BEFORE [%d] %2s ==> AFTER [%d][%d]\n", j, dword, table[j - 1] + 1, table[j]);
    else
      jit_method_debug_printf(minfo, "BEFORE [%d] %2s ==> AFTER [%d]\n", j, dword, table[j]);
  }
  minfo->shrink_table = table;
  minfo->nlocals_before_shrink = uint16_t(nlocals);
  if (nlocals <= 64)
    minfo->alias_lvar_set.bits = alias[0];
  else
    minfo->alias_lvar_set.words = alias;
  jit_method_debug_printf(minfo, "n_locals (before shrink %d, after shrink %d) \n", nlocals, nargs + count);
  dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
  jit_method_debug_printf(minfo, "Leaving do_shrinking_and_alias_quadruple ... using bitvec \n");
  return 0;
}

}  // namespace torvane
