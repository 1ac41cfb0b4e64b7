// Copies of blocks and code attributes (see jit_code_duplication.h).
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/frontend/inline_driver.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t kTableOfInts = 10;     // T_INT
constexpr uint32_t kTableOfFloats = 6;    // T_FLOAT
constexpr uint32_t kTableOfDoubles = 7;   // T_DOUBLE

bool isTypedReturn(uint32_t opc) { return opc >= OPC_IRETURN && opc <= OPC_ARETURN; }

// The data words of a code attribute cleared as a no-operation holds them.
void clearAsNop(codeattribute* c) {
  c->word[1] = c->word[2] = c->word[3] = 0;
  c->operand = c->operand2 = 0;
  c->local = 0;
  c->word[4] = uint32_t(-1);
  c->word[5] = 0;
  c->q.list = nullptr;
}

// Marks the stack base of a value-carrying goto: a block already in the
// table, or the new block itself.
void markStackBase(int32_t base, bbattribute* toBlock, methodinformation* minfo) {
  if (base < toBlock->bb_id) {
    minfo->bb_table[base]->attr |= BBATTR_GOTO_STACK_BASE;
    return;
  }
  JIT_CHECK_TEXT(base == toBlock->bb_id, "bb_offset+1 == id_bbattr (bbattr)");
  toBlock->attr |= BBATTR_GOTO_STACK_BASE;
}

void copyConstantTable(codeattribute* c, methodinformation* minfo) {
  const uint32_t kind = opcodeKind(c->op);
  uint32_t bytes = 0;
  if (kind == kTableOfInts || kind == kTableOfFloats)
    bytes = 4;
  else if (kind == kTableOfDoubles)
    bytes = 8;
  JIT_CHECK(bytes != 0);
  const uint32_t size = c->word[3] * bytes;
  void* table = wmem_alloc(minfo->wsid, size ? size : 4);
  JIT_CHECK_TEXT(table != nullptr, "ctbl != NULL");
  if (size) memcpy(table, reinterpret_cast<const void*>(uintptr_t(c->word[1])), size);
  c->word[1] = uint32_t(uintptr_t(table));
}

}  // namespace

uint32_t goto_kind_of_return(uint32_t op) {
  const uint32_t opc = Get_OPC(op);
  if (opc == OPC_OTHERS) return 1;  // void
  return 2 + (opc - OPC_IRETURN);   // int, long, float, double, reference
}

void duplicate_cattrs(codeattribute** to, bbattribute* toBlock, codeattribute* const* from, int32_t n,
                      const dup_shifts& shifts, const bbattribute*, bbattribute* cont, methodinformation* minfo) {
  JIT_CHECK(shifts.lvar_offset >= 0);
  for (int32_t k = 0; k < n; ++k) {
    codeattribute* c = take_cattr(minfo);
    JIT_CHECK_TEXT(c != nullptr, "ca != NULL");
    *c = *from[k];
    to[k] = c;
    const uint32_t opc = Get_OPC(c->op);
    const uint32_t kind = opcodeKind(c->op);
    switch (opc) {
      case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD:
      case OPC_ISTORE: case OPC_LSTORE: case OPC_FSTORE: case OPC_DSTORE: case OPC_ASTORE:
      case OPC_IINC: case OPC_EALOAD: case OPC_EASTORE: case OPC_STLD:
        c->local += shifts.lvar_offset;
        break;
      case OPC_ELOAD: case OPC_ESTORE:
        c->operand2 = uint16_t(c->operand2 + shifts.lvar_offset);
        break;
      case OPC_SYNCENTER: case OPC_SYNCEXIT:
        c->operand = uint16_t(c->operand + shifts.sync_offset);
        c->operand2 = uint16_t(c->operand2 + shifts.lvar_offset);
        if (kind == 1) c->word[1] += uint32_t(shifts.lvar_offset);
        break;
      case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2:
        c->word[1] += uint32_t(shifts.bb_offset);
        break;
      case OPC_JSR:
        c->word[1] += uint32_t(shifts.bb_offset);
        c->jsr_index += shifts.jsr_offset;
        break;
      case OPC_CHA_PATCH:
        c->word[1] += uint32_t(shifts.bb_offset);
        c->operand2 = uint16_t(c->operand2 + shifts.bb_offset);
        break;
      case OPC_GOTO:
        // A goto to the body's terminal block or beyond keeps its target.
        if (int32_t(c->word[1]) < shifts.src_term_bb_index) {
          c->word[1] += uint32_t(shifts.bb_offset);
          if (kind != 0) {
            c->operand = uint16_t(c->operand + shifts.bb_offset);
            markStackBase(c->operand, toBlock, minfo);
          }
        }
        break;
      case OPC_LDCTABLE:
        copyConstantTable(c, minfo);
        break;
      default:
        if (opc == OPC_OTHERS && kind == OTHERS_OP_RET) c->local += shifts.lvar_offset;
        break;
    }
    const bool isReturn = isTypedReturn(opc) || (opc == OPC_OTHERS && kind == OTHERS_OP_RETURN);
    if (cont && isReturn) {
      const uint32_t valueKind = goto_kind_of_return(c->op);
      clearAsNop(c);
      c->op = OPC_GOTO | (valueKind << 16);
      c->word[1] = uint32_t(cont->bb_id);
      c->operand = uint16_t(shifts.bb_offset + 1);
      markStackBase(c->operand, toBlock, minfo);
    }
  }
}

bbattribute* duplicate_bbattr(int32_t newId, const bbattribute* source, const dup_shifts& shifts, uint32_t refFlags,
                              bbattribute* cont, bbattribute* term, methodinformation* minfo) {
  auto* bb = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, sizeof(bbattribute)));
  JIT_CHECK_TEXT(bb != nullptr, "bbattr != NULL");
  memset(bb, 0, sizeof *bb);
  bb->attr = source->attr | (refFlags & DUP_INHERITED_BB_FLAGS);
  bb->attr2 |= source->attr2;
  bb->nest_level = source->nest_level;
  bb->bb_id = newId;
  if (source->attr & BBATTR_UNREACHABLE_CODE) return bb;
  JIT_CHECK(source->n_code > 0 && source->n_fwd_entry > 0);
  bb->n_code = source->n_code;
  bb->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(bb->n_code) * sizeof(codeattribute*)));
  JIT_CHECK_TEXT(bb->code != nullptr, "catbl_bbattr (bbattr) != NULL");
  bb->mcontext = source->mcontext;
  bb->n_bwd_entry = source->n_bwd_entry;
  bb->n_fwd_entry = source->n_fwd_entry;
  bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(bb->n_fwd_entry) * sizeof(int32_t)));
  JIT_CHECK_TEXT(bb->fwd_entry != nullptr, "fwdentry_bbattr (bbattr) != NULL");
  const codeattribute* last = source->code[source->n_code - 1];
  const uint32_t lastOpc = Get_OPC(last->op);
  const bool leavesByThrow =
      lastOpc == OPC_ATHROW || (lastOpc == OPC_OTHERS && opcodeKind(last->op) == OTHERS_OP_RET);
  for (int32_t e = 0; e < source->n_fwd_entry; ++e) {
    const int32_t target = source->fwd_entry[e];
    if (target != shifts.src_term_bb_index) {
      bb->fwd_entry[e] = target + shifts.bb_offset;
    } else if (!cont || leavesByThrow) {
      bb->fwd_entry[e] = term->bb_id;
      term->fwd_entry[term->n_bwd_entry++] = newId;
    } else {
      if (lastOpc == OPC_OTHERS) JIT_CHECK(opcodeKind(last->op) == OTHERS_OP_RETURN);
      bb->fwd_entry[e] = cont->bb_id;
      ++cont->n_bwd_entry;
    }
  }
  duplicate_cattrs(bb->code, bb, source->code, source->n_code, shifts, source, cont, minfo);
  return bb;
}

void nop_cattrs(bbattribute* bb, int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k) {
    codeattribute* c = bb->code[k];
    clearAsNop(c);
    c->op = OPC_OTHERS | (OTHERS_OP_NOP << 16);
  }
}

void copy_cattrs_to(codeattribute* const* to, codeattribute* const* from, int32_t n) {
  for (int32_t k = 0; k < n; ++k) *to[k] = *from[k];
}

void copy_cattr_ptrs(codeattribute** to, codeattribute* const* from, int32_t n) {
  for (int32_t k = 0; k < n; ++k) to[k] = from[k];
}

void dup_cattrs(codeattribute** to, codeattribute* const* from, int32_t n, methodinformation* minfo) {
  if (n <= 0) return;
  auto* records = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(codeattribute)));
  JIT_CHECK_TEXT(records != nullptr, "ca != NULL");
  for (int32_t k = 0; k < n; ++k) to[k] = &records[k];
  copy_cattrs_to(to, from, n);
}

}  // namespace torvane
