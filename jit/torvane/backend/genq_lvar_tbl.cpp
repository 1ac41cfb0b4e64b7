// The local-variable and constant tables of a method in quadruple form,
// rebuilt from its quadruples for the register allocators (see
// quadruple_passes.h).
#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/optimiser/shrink_local_var.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdio>
#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t kLoopWeightBits = BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INNERMOST_LOOP;
constexpr uint32_t kLoopDefinesOutside = 0x40000000;

// The type bits of a slot (and of the second slot of a two-slot type).
uint32_t typeBits(uint16_t type, bool second) {
  switch (type) {
    case TP_INT: return LREG_INT_TYPE;
    case TP_OBJECT: return LREG_REF_TYPE | LREG_OBJ_TYPE | LREG_ARRAY_TYPE;
    case TP_LONG: return second ? LREG_LONG2_TYPE : LREG_LONG1_TYPE;
    case TP_DOUBLE: return second ? LREG_DOUBLE2_TYPE : LREG_DOUBLE1_TYPE;
    case TP_FLOAT: return LREG_FLOAT_TYPE;
    case TP_EADDRESS: case TP_SADDRESS: return LREG_REF_TYPE;
    default: return 0;
  }
}
// The type bit of a literal's key.
uint32_t literalBit(uint16_t type) {
  switch (type) {
    case TP_INT: return 0x1;
    case TP_OBJECT: case TP_EADDRESS: case TP_SADDRESS: return 0x2;
    case TP_LONG: return 0x20;
    case TP_FLOAT: return 0x400;
    case TP_DOUBLE: return 0x800;
    default: return 0;
  }
}

class LocalTables {
 public:
  LocalTables(methodinformation* minfo, lvar_entry* method, int nlocals) : minfo_(minfo), method_(method), n_(nlocals) {}
  void block(int j, bbattribute* bb);

 private:
  void access(const unit& u, bool write, int weight) {
    const uint16_t type = unitType(u);
    if (type == TP_NOTYPE) return;
    const int i = u.data;
    const bool pair = type == TP_LONG || type == TP_DOUBLE;
    JIT_CHECK(i < n_ && (!pair || i + 1 < n_));
    const uint32_t rw = write ? LREG_WRITTEN : LREG_READ;
    const bool first = !(block_[i].attrib & (LREG_FIRST_READ | LREG_FIRST_WRITTEN));
    for (int k = 0; k < (pair ? 2 : 1); ++k) {
      const uint32_t bits = typeBits(type, k == 1) | rw;
      block_[i + k].cnt += weight;
      block_[i + k].attrib |= bits | (first ? (write ? LREG_FIRST_WRITTEN : LREG_FIRST_READ) : 0);
      method_[i + k].cnt += weight;
      method_[i + k].attrib |= bits;
      if (write && definesOutside_ && type != TP_EADDRESS && type != TP_SADDRESS) {
        block_[i + k].attrib |= LREG_DEF_OUTSIDE_LOOP;
        method_[i + k].attrib |= LREG_DEF_OUTSIDE_LOOP;
      }
    }
  }
  void literal(const unit& u, const codeattribute* c, int weight) {
    const uint16_t cls = unitClass(u);
    const uint32_t key = uint32_t(cls) << 16 | literalBit(unitType(u));
    const uint32_t value = (cls == MC_POS_LITERAL || cls == MC_NEG_LITERAL) ? uint32_t(u.data) : c->q.imm;
    nb_ = put_const_table(minfo_, nb_, bb_->BB_const_tbl, key, value, weight, j_);
    bbattribute* entry = minfo_->bb_table[0];
    entry->n_bb_const =
        uint16_t(put_const_table(minfo_, entry->n_bb_const, entry->BB_const_tbl, key, value, weight, j_));
  }
  void source(const unit& u, const codeattribute* c, int weight) {
    const uint16_t cls = unitClass(u);
    if (cls == MC_LOCAL)
      access(u, false, weight);
    else if (cls >= MC_POS_LITERAL && cls <= MC_GENCONST)
      literal(u, c, weight);
  }

  methodinformation* minfo_;
  lvar_entry* method_;
  int n_;
  lvar_entry* block_ = nullptr;
  bbattribute* bb_ = nullptr;
  int j_ = 0, nb_ = 0;
  bool definesOutside_ = false;
};

// Whether the first source is the object of a field or array access.
bool objectBase(uint32_t op, uint16_t form) {
  if (form == OPERANDS_ONE) return opcHas(op, QATTR_GETFIELD);
  const uint32_t opc = Get_OPC(op);
  if (form == OPERANDS_TWO)
    return opcHas(op, QATTR_PUTFIELD) || opc == OPC_IALOAD || opc == OPC_LALOAD || opc == OPC_FALOAD ||
           opc == OPC_DALOAD || opc == OPC_AALOAD;
  return false;
}

void LocalTables::block(int j, bbattribute* bb) {
  j_ = j;
  bb_ = bb;
  block_ = bb->BB_locals_tbl;
  nb_ = bb->n_bb_const;
  const uint32_t w = bb->attr & kLoopWeightBits;
  const int weight = w ? int(w) : 1;
  definesOutside_ = !((bb->attr & BBATTR_WITHIN_LOOP) && !(bb->attr & kLoopDefinesOutside));
  for (int k = 0; k < bb->n_code; ++k) {
    const codeattribute* c = bb->code[k];
    const quadruple& q = c->q;
    if (q.flags & QUAD_REMOVED) continue;
    const uint16_t form = q.flags & 3;
    switch (form) {
      case OPERANDS_ONE: case OPERANDS_TWO: {
        // An object local read as a field's or an element's base counts
        // three times; a literal there is entered with the plain weight.
        const bool base = unitClass(q.first) == MC_LOCAL && unitType(q.first) == TP_OBJECT && objectBase(c->op, form);
        source(q.first, c, base ? 3 * weight : weight);
        if (form == OPERANDS_TWO) source(q.second, c, weight);
        break;
      }
      case OPERANDS_LIST:
        for (const unit* u = q.list; u; u = u->next) source(*u, c, weight);
        break;
      default: break;
    }
    if (unitClass(q.destination) == MC_LOCAL) access(q.destination, true, weight);
  }
  bb->n_bb_const = uint16_t(nb_);
}

}  // namespace

int generate_Q_lvar_tbl(methodinformation* minfo) {
  const int nlocals = minfo->nlocals;
  if (nlocals == 0) {
    minfo->bb_table[0]->BB_locals_tbl = nullptr;
    minfo->method_attrib |= MATTR_NO_BB_LOCAL_TBL;
    return 0;
  }
  jit_method_debug_printf(minfo, "Entering Generate Q Lvar Tbl\n");
  if (minfo->maxstack > 0 && minfo->bb_locals_pool) {
    jit_wmem_destroy(minfo->bb_locals_pool);
    minfo->bb_locals_pool = nullptr;
  }
  w_pool_ctrl* pool = jit_wmem_create_for("gen_lvar_tbl, out of memory\n");
  if (!pool) return 1;
  lvar_entry* method = nullptr;
  if (minfo->maxstack == 0) {
    minfo->bb_table[0]->BB_locals_tbl = nullptr;
    minfo->method_attrib |= MATTR_NO_BB_LOCAL_TBL;
    minfo->bb_locals_pool = pool;
  } else {
    const uint32_t size = uint32_t(nlocals) * sizeof(lvar_entry);
    method = static_cast<lvar_entry*>(wmem_alloc(minfo->wsid, size));
    memset(method, 0, size);
    minfo->bb_table[0]->BB_locals_tbl = method;
    minfo->local_var_tbl = method;
    for (int b = 1; b <= minfo->n_bb - 2; ++b) {
      auto* table = static_cast<lvar_entry*>(wmem_alloc(pool, size));
      if (!table) {
        jit_wmem_destroy(pool);
        return 1;
      }
      memset(table, 0, size);
      minfo->bb_table[b]->BB_locals_tbl = table;
    }
    minfo->bb_locals_pool = pool;
    const uint32_t constSize = uint32_t(minfo->n_bb - 1) * kConstTableSize * sizeof(const_entry);
    auto* consts = static_cast<const_entry*>(wmem_alloc(minfo->wsid, constSize));
    if (!consts) return 1;
    memset(consts, 0, constSize);
    jit_method_debug_printf(minfo, "=== BB_const_tbl initial address ===\n");
    for (int k = 0; k <= minfo->n_bb - 2; ++k) {
      bbattribute* bb = minfo->bb_table[k];
      bb->BB_const_tbl = consts + k * kConstTableSize;
      bb->n_bb_const = 0;
      jit_method_debug_printf(minfo, "BB_tbl[%d] 's BB_const_tbl: %lx\n", k, (unsigned long)uintptr_t(bb->BB_const_tbl));
    }
    LocalTables tables(minfo, method, nlocals);
    for (int j = 1; j <= minfo->n_bb - 2; ++j) {
      bbattribute* bb = minfo->bb_table[j];
      if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
      tables.block(j, bb);
    }
    if (minfo->channels[CH_DEBUG]) {
      for (int k = 0; k <= minfo->n_bb - 2; ++k) {
        const bbattribute* bb = minfo->bb_table[k];
        const uint32_t loop = bb->attr & 3;
        jit_method_debug_printf(minfo, "BB[%d]'s BB_locals_tbl(generate_Q_lvar_tbl), %s\n", k,
                                loop == 1 ? "VLOOP" : loop == 3 ? "IVLOOP" : "");
        for (int l = 0; l < nlocals; ++l)
          jit_method_debug_printf(minfo, "Var(%3d) idx=%3d, cnt=%3d, attr=%8x\n", l, bb->BB_locals_tbl[l].idx,
                                  bb->BB_locals_tbl[l].cnt, bb->BB_locals_tbl[l].attrib);
      }
    }
    if (do_shrinking_and_sorting_lvar_tbl(minfo)) return 1;
    if (loop_localreg_alloc(minfo)) return 1;
  }
  if (tile_reg_alloc(minfo, method)) return 1;
  minfo->bb_table[1]->tile_id = 0;
  jit_method_debug_printf(minfo, "Leaving Generate Q Lvar Tbl\n");
  return 0;
}

}  // namespace torvane
