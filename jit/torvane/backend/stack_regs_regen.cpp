// Split locals after the stack simulation (see stack_regs.h): a local that
// holds floating-point values in some places and integer-class values in
// others gets a local of its own for the floating-point uses, so that the
// two can live in different register files.
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// A local with one of these bits is considered for a split. The same mask strips the
// floating-point kinds from an old entry once those uses have moved to the new local.
constexpr uint32_t kFpBits = LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE;
// Integer-class uses, with two marks other phases set.
constexpr uint32_t kIntBits = LREG_INT_TYPE | LREG_REF_TYPE | LREG_LONG1_TYPE | LREG_LONG2_TYPE | 0x80 | 0x100;

// A null map leaves the operand alone. The map has one element per old local, so the operand must
// still hold an old number; mapping an instruction twice could index past its end.
void mapLocal(codeattribute* c, const uint16_t* map) {
  if (map) c->local = map[c->local];
}

}  // namespace

void renumber_local_operands(methodinformation* minfo, const uint16_t* intIndexMap, const uint16_t* fpIndexMap) {
  if (!intIndexMap && !fpIndexMap) return;
  for (int b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    for (int k = 0; k < bb->n_code; ++k) {
      codeattribute* c = bb->code[k];
      // The opcode picks the map, because after a split one old number stands for two locals. The
      // integer map passed by regenerate_locals_tbl is the identity, so there only floating-point
      // operands change.
      switch (Get_OPC(c->op)) {
        case OPC_ALOAD: case OPC_ASTORE: mapLocal(c, intIndexMap); break;
        case OPC_OTHERS:
          if (opcodeKind(c->op) == OTHERS_OP_RET) mapLocal(c, intIndexMap);
          break;
        case OPC_FLOAD: case OPC_DLOAD: case OPC_FSTORE: case OPC_DSTORE: mapLocal(c, fpIndexMap); break;
        case OPC_STLD:
          if (opcodeKind(c->op) == 2) mapLocal(c, intIndexMap);
          else if (opcodeKind(c->op) == 6 || opcodeKind(c->op) == 7) mapLocal(c, fpIndexMap);
          break;
        case OPC_SYNCENTER: case OPC_SYNCEXIT:
          if (opcodeKind(c->op) == 1) mapLocal(c, intIndexMap);
          break;
        default: break;
      }
    }
  }
}

int regenerate_locals_tbl(methodinformation* minfo) {
  jit_method_debug_printf(minfo, "----- regenerate_locals_tbl -----\n");
  const int old = minfo->nlocals;
  if (old == 0) return 0;
  const lvar_entry* whole = minfo->local_var_tbl;
  JIT_CHECK_TEXT(whole != nullptr, "whole_local_var_tbl");
  // No locals are added for expansion: the split FP locals follow the old ones.
  const int expandLocals = 0;
  JIT_CHECK_TEXT(expandLocals <= old * 2, "n_expand_locals <= old_n_locals*2");
  uint16_t* fpMap = nullptr;
  int nFp = 0;
  // Set while the second word of a moved double is still to come. It forces that word to move too,
  // even when it has no integer-class use of its own.
  bool double1Spilled = false;
  if (minfo->maxstack > 0) {
    for (int k = 0; k < old; ++k) {
      const uint32_t a = whole[k].attrib;
      if (!(a & kFpBits)) {
        if (fpMap) fpMap[k] = uint16_t(k);
        continue;
      }
      // Made at the first floating-point local, with identity filled in for the locals before it.
      // If the walk finds none, the map stays null and renumbering leaves floating-point operands
      // alone.
      if (!fpMap) {
        fpMap = static_cast<uint16_t*>(wmem_alloc(minfo->wsid, uint32_t(old) * sizeof(uint16_t)));
        for (int i = 0; i < k; ++i) fpMap[i] = uint16_t(i);
      }
      // Both locals of a double move when either is shared with an
      // integer-class value.
      const bool split = double1Spilled || (a & kIntBits) ||
                         ((a & LREG_DOUBLE1_TYPE) && k + 1 < old && (whole[k + 1].attrib & kIntBits));
      if (!split) {
        JIT_CHECK_TEXT(!double1Spilled, "is_double1_spilled == FALSE");
        fpMap[k] = uint16_t(k);
        continue;
      }
      // New numbers are handed out in order, so the words of a moved double stay adjacent. With
      // four locals, where local 1 is float and int and locals 2 and 3 are a double whose second
      // word is also an int, the map is 0, 4, 5, 6 and the method ends with seven locals.
      fpMap[k] = uint16_t(old + expandLocals + nFp);
      ++nFp;
      jit_method_debug_printf(minfo, "FPINDEX: old %d -> new %d\n", k, int(fpMap[k]));
      if (a & LREG_DOUBLE1_TYPE) {
        // An entry may be the second word of one double and the first of another. The flag then
        // stays set and the chain keeps moving until an entry that is no first word ends it.
        JIT_CHECK_TEXT(!double1Spilled || ((a & LREG_DOUBLE2_TYPE) && (whole[k - 1].attrib & LREG_DOUBLE1_TYPE)),
                       "is_double1_spilled == FALSE || ((lp->attrib & LREG_DOUBLE2_TYPE) && ((lp-1)->attrib & "
                       "LREG_DOUBLE1_TYPE))");
        double1Spilled = true;
      } else {
        JIT_CHECK_TEXT(((a & LREG_DOUBLE2_TYPE) && double1Spilled) || (!(a & LREG_DOUBLE2_TYPE) && !double1Spilled),
                       "((lp->attrib & LREG_DOUBLE2_TYPE) != 0 && is_double1_spilled == TRUE) || ((lp->attrib & "
                       "LREG_DOUBLE2_TYPE) == 0 && is_double1_spilled == FALSE)");
        double1Spilled = false;
      }
    }
  }
  auto* intMap = static_cast<uint16_t*>(wmem_alloc(minfo->wsid, uint32_t(old) * sizeof(uint16_t)));
  for (int k = 0; k < old; ++k) intMap[k] = uint16_t(k);
  const int now = old + expandLocals + nFp;
  jit_method_debug_printf(minfo, "old n_locals %d  => new n_locals %d (obj=%d, fp=%d, arr=%d)\n", old, now,
                          expandLocals, nFp, 0);
  minfo->nlocals_before_regen = uint16_t(old);
  minfo->nlocals = now;
  minfo->fp_index_map = fpMap;
  minfo->int_index_map = intMap;
  auto eachTable = [&](auto f) {
    for (int b = 0; b <= minfo->n_bb - 2; ++b) {
      bbattribute* bb = minfo->bb_table[b];
      // Block 0 is taken even without code, because its table becomes the method-wide one.
      if (b > 0 && (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE))) continue;
      if (bb->BB_locals_tbl) f(bb);
    }
  };
  if (nFp > 0) {
    eachTable([&](bbattribute* bb) {
      auto* table = static_cast<lvar_entry*>(wmem_alloc(minfo->wsid, uint32_t(now) * sizeof(lvar_entry)));
      memcpy(table, bb->BB_locals_tbl, size_t(old) * sizeof(lvar_entry));
      memset(table + old, 0, size_t(nFp) * sizeof(lvar_entry));
      for (int k = 0; k < old; ++k) {
        if (!(table[k].attrib & kFpBits)) continue;
        const int m = fpMap[k];
        table[m].cnt = table[k].fp_cnt;
        table[m].idx = table[k].idx;
        // An unmoved local has m equal to k and only takes over its floating-point count. For a
        // moved one the old entry keeps its own count and loses the floating-point kinds.
        if (m != k) {
          table[m].attrib = (table[k].attrib & ~0xFFu) | (table[k].attrib & 0x90u);
          table[k].attrib &= ~kFpBits;
        }
      }
      JIT_CHECK_TEXT(minfo->nlocals_before_regen <= minfo->nlocals, "expand_area_idx <= nlocals_result(minfo)");
      bb->BB_locals_tbl = table;
    });
    // The previous table has room for the old locals only, so the pointer must follow block 0's
    // enlarged copy now that nlocals has grown.
    minfo->local_var_tbl = minfo->bb_table[0]->BB_locals_tbl;
  } else {
    eachTable([&](bbattribute* bb) {
      for (int k = 0; k < old; ++k)
        if (bb->BB_locals_tbl[k].attrib & kFpBits) bb->BB_locals_tbl[k].cnt = bb->BB_locals_tbl[k].fp_cnt;
    });
  }
  if (const lvar_entry* t = minfo->bb_table[0]->BB_locals_tbl) {
    const uint32_t loop = minfo->bb_table[0]->attr & 3;
    jit_method_debug_printf(minfo, "BB[%d]'s BB_locals_tbl, %s\n", 0, loop == 1 ? "VLOOP" : loop == 3 ? "IVLOOP" : "");
    for (int l = 0; l < now; ++l) jit_method_debug_printf(minfo, "Var(%3d) cnt=%3d, attr=%8x\n", l, t[l].cnt, t[l].attrib);
  }
  renumber_local_operands(minfo, intMap, fpMap);
  jit_method_debug_printf(minfo, "---------------------------------\n");
  return 0;
}

}  // namespace torvane
