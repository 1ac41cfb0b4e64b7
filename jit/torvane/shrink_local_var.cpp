// Local shrinking on quadruples (see shrink_local_var.h).
#include "jit/torvane/shrink_local_var.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/jit_listing.h"
#include "jit/torvane/jit_options.h"
#include "jit/torvane/quadruple_driver.h"

#include <cstring>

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

uint64_t* newSet(methodinformation* minfo, int nlocals) {
  const uint32_t size = uint32_t((nlocals + 63) / 64 + 1) * 8;
  auto* set = static_cast<uint64_t*>(wmem_alloc(minfo->wsid, size));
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

void rewrite_quadruple_for_alias_shrinking(methodinformation* minfo, const int32_t* table, const uint64_t* alias) {
  jit_method_debug_printf(minfo, "Entering rewrite_quadruple_for_alias_shrinking\n");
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
    if (f > nargs && localBit(alias, f) && !twoSlots(u))
      u.data = uint16_t(table[f - 1] + 1);
    else
      u.data = uint16_t(table[f]);
    return false;
  });
  jit_method_debug_printf(minfo, "Leaving rewrite_quadruple_for_alias_shrinking\n");
}

int do_shrinking_and_alias_quadruple(methodinformation* minfo, dfa_attr*) {
  if (compileOptWord(1) & OPT1_NSHRINKLVAR) return 0;
  jit_method_debug_printf(minfo, "Entering do_shrinking_and_alias_quadruple ... using bitvec \n");
  const int nlocals = minfo->nlocals;
  const int nargs = minfo->mb_back_chain->args_size;
  uint64_t* used = newSet(minfo, nlocals + 1);
  uint64_t* wide = newSet(minfo, nlocals + 1);
  uint64_t* alias = newSet(minfo, nlocals + 1);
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
