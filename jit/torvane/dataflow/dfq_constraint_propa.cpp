// Register constraint back propagation (see dfq_constraint_propa.h).
#include "jit/torvane/dataflow/dfq_constraint_propa.h"

#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace torvane {
namespace {

constexpr uint8_t kAllRegisters = 0x7F;
constexpr uint8_t kCallerSaved = 0x07;  // eax, edx, ecx
constexpr uint8_t kEdx = 0x02;
constexpr uint8_t kStringMove = 0x64;   // ecx, esi, edi
constexpr uint16_t kDivide = SUBOP_DIV;
constexpr uint32_t kLayoutMarkJ = BBATTR_FLAG_8000000;
constexpr uint32_t kLayoutMarkF = BBATTR2_FORWARD_BRANCH;

bool required(uint8_t c) { return (c & COLOUR_REQUIRED) != 0; }

class ConstraintPropagation {
 public:
  explicit ConstraintPropagation(methodinformation* minfo) : minfo_(minfo), n_(minfo->nlocals) {}
  int run();

 private:
  void merge(const bbattribute* bb);
  // The trace text is made only for an open debug trace.
  bool traced() const { return minfo_->channels[CH_DEBUG] != nullptr; }
  void trace(const char* label, const uint8_t* colours) {
    if (!traced()) return;
    std::string text = label;
    char hex[8];
    for (int x = 0; x < n_; ++x) {
      snprintf(hex, sizeof hex, "%02x ", colours[x]);
      text += hex;
    }
    jit_method_debug_printf(minfo_, "%s\n", text.c_str());
  }

  methodinformation* minfo_;
  int n_;
  uint8_t** entry_ = nullptr;
  uint8_t* merged_ = nullptr;
  uint8_t* summary_ = nullptr;
};

void ConstraintPropagation::merge(const bbattribute* bb) {
  auto successor = [&](int s) { return bb->fwd_entry[s]; };
  auto usableSucc = [&](int t) { return t > 0 && t < minfo_->n_bb - 1 && entry_[t]; };
  if (bb->n_fwd_entry == 1) {
    const int t = successor(0);
    if (usableSucc(t)) memcpy(merged_, entry_[t], size_t(n_));
    else memset(merged_, 0, size_t(n_));
    return;
  }
  auto isMarked = [&](int t) {
    const bbattribute* s = minfo_->bb_table[t];
    return (s->attr & kLayoutMarkJ) || (s->attr2 & kLayoutMarkF);
  };
  bool marked = false;
  for (int s = 0; s < bb->n_fwd_entry; ++s)
    if (usableSucc(successor(s)) && isMarked(successor(s))) marked = true;
  memset(summary_, 0, size_t(n_));
  for (int s = 0; s < bb->n_fwd_entry; ++s) {
    const int t = successor(s);
    if (!usableSucc(t)) continue;
    const bool m = isMarked(t);
    for (int x = 0; x < n_; ++x) {
      const uint8_t c = entry_[t][x];
      if (required(c)) summary_[x] |= m ? 0x3 : 0x1;
      else if (c) summary_[x] |= m ? 0x18 : 0x8;
      if (c) summary_[x] |= 0x4;
    }
  }
  for (int x = 0; x < n_; ++x) merged_[x] = (marked ? summary_[x] & 0x2 : summary_[x] & 0x1) ? 0 : kAllRegisters;
  for (int s = 0; s < bb->n_fwd_entry; ++s) {
    const int t = successor(s);
    if (!usableSucc(t)) continue;
    const bbattribute* succ = minfo_->bb_table[t];
    for (int x = 0; x < n_; ++x) {
      const uint8_t c = entry_[t][x];
      if (!(summary_[x] & 0x4)) {
        merged_[x] = 0;
        continue;
      }
      if (marked) {
        if (!isMarked(t)) continue;
        if (summary_[x] & 0x2) {
          if (c) merged_[x] |= c;
          if (summary_[x] & 0x10) merged_[x] &= uint8_t(~COLOUR_REQUIRED);
        } else if (c) {
          merged_[x] &= c;
        }
      } else {
        if (succ->attr2 & BBATTR2_RARE) continue;
        if (summary_[x] & 0x1) {
          if (c) merged_[x] |= c;
          if (summary_[x] & 0x8) merged_[x] &= uint8_t(~COLOUR_REQUIRED);
        } else if (c) {
          merged_[x] &= c;
        }
      }
    }
  }
}

int ConstraintPropagation::run() {
  jit_method_debug_printf(minfo_, "Entering Register Constraint Back Propagation\n");
  if (minfo_->n_bb == 0) {
    jit_method_debug_printf(minfo_, "NO BB here, so I am returning;\n");
    return 0;
  }
  if (n_ == 0) {
    jit_method_debug_printf(minfo_, "NO variable here, so I am returning;\n");
    return 0;
  }
  w_pool_ctrl* pool = jit_wmem_create_for("dfQ_constraint_propa,out of memory\n");
  if (!pool) return 1;
  const int nbb = minfo_->n_bb;
  entry_ = static_cast<uint8_t**>(wmem_alloc(pool, uint32_t(nbb) * sizeof(uint8_t*)));
  memset(entry_, 0, size_t(nbb) * sizeof(uint8_t*));
  for (int b = 1; b < nbb - 1; ++b) {
    if (minfo_->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) continue;
    entry_[b] = static_cast<uint8_t*>(wmem_alloc(pool, uint32_t(n_)));
    memset(entry_[b], 0, size_t(n_));
  }
  merged_ = static_cast<uint8_t*>(wmem_alloc(pool, uint32_t(n_)));
  summary_ = static_cast<uint8_t*>(wmem_alloc(pool, uint32_t(n_)));
  int sweeps = 1;
  for (int b = 1; b < nbb - 1; ++b) {
    const bbattribute* bb = minfo_->bb_table[b];
    if ((bb->attr & 3) == BBATTR_WITHIN_LOOP && bb->nest_level + 1 > sweeps) sweeps = bb->nest_level + 1;
  }
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (int p = minfo_->n_dfs_list - 1; p >= 0; --p) {
      const int b = minfo_->dfs_list[p];
      if (b <= 0 || b >= nbb - 1 || !entry_[b]) continue;
      const bbattribute* bb = minfo_->bb_table[b];
      if (traced()) {
        std::string links = "FWD LINK(";
        for (int s = 0; s < bb->n_fwd_entry; ++s) {
          const int t = bb->fwd_entry[s];
          links += " " + std::to_string(t);
          if (t > 0 && t < nbb) {
            const bbattribute* succ = minfo_->bb_table[t];
            if (succ->attr & kLayoutMarkJ) links += "J";
            if (succ->attr2 & kLayoutMarkF) links += "F";
            if (succ->attr2 & BBATTR2_RARE) links += "R";
          }
        }
        jit_method_debug_printf(minfo_, "\nBB[%d]\n%s )\n", b, links.c_str());
      }
      merge(bb);
      for (int s = 0; s < bb->n_fwd_entry && traced(); ++s) {
        const int t = bb->fwd_entry[s];
        if (t <= 0 || t >= nbb - 1 || !entry_[t]) continue;
        char label[24];
        snprintf(label, sizeof label, "BB[%05d]: ", t);
        trace(label, entry_[t]);
      }
      trace("IN:        ", merged_);
      ConstraintPropa_Q_Block(minfo_, b, entry_[b], merged_);
      trace("OUT:       ", entry_[b]);
    }
  }
  for (int b = 1; b < nbb - 1; ++b) {
    bbattribute* bb = minfo_->bb_table[b];
    if (!entry_[b] || bb->n_bwd_entry < 2) continue;
    auto* copy = static_cast<uint8_t*>(wmem_alloc(minfo_->wsid, uint32_t(n_)));
    memcpy(copy, entry_[b], size_t(n_));
    bb->entry_color_locals = copy;
  }
  jit_wmem_destroy(pool);
  jit_method_debug_printf(minfo_, "Leaving Register Constraint Back Propagation\n");
  return 0;
}

}  // namespace

// The backward transfer of block b: from the colours at its exit to those
// at its entry (cur), writing the operands' bytes and the claimed registers
// of each quadruple.
void ConstraintPropa_Q_Block(methodinformation* minfo, int b, uint8_t* cur, const uint8_t* exit) {
  const int n = minfo->nlocals;
  memcpy(cur, exit, size_t(n));
  uint8_t used = ConstraintPropa_Q_UsedRegs(minfo, exit);
  bbattribute* bb = minfo->bb_table[b];
  for (int j = bb->n_code - 1; j >= 0; --j) {
    codeattribute* c = bb->code[j];
    quadruple& q = c->q;
    if (q.flags & QUAD_REMOVED) continue;
    unit& dest = q.destination;
    if (unitClass(dest) == MC_LOCAL) {
      const int d = dest.data;
      const bool pair = unitType(dest) == TP_LONG;
      JIT_CHECK(d + (pair ? 1 : 0) < n);
      if (ConstraintPropa_Q_IsCopyAtLastUse(c)) {
        unit& src = q.first;
        if (unitClass(src) == MC_LOCAL && pair && unitType(src) == TP_LONG) {
          cur[src.data] = cur[d];
          cur[src.data + 1] = cur[d + 1];
          src.byte1 = dest.byte1 = cur[d];
          src.byte2 = dest.byte2 = cur[d + 1];
        } else if (unitClass(src) == MC_LOCAL && unitType(src) == unitType(dest)) {
          cur[src.data] = cur[d];
          src.byte1 = dest.byte1 = cur[d];
        }
      } else if (ConstraintPropa_Q_ReadsLocal(d, c)) {
        dest.byte1 = cur[d];
        if (pair) dest.byte2 = cur[d + 1];
      } else {
        for (int k = 0; k < (pair ? 2 : 1); ++k) {
          uint8_t& w = cur[d + k];
          if (required(w)) used = uint8_t(used & ~w);
          (k ? dest.byte2 : dest.byte1) = w;
          w = 0;
        }
      }
    }
    if (is_call_quadruple(c)) ConstraintPropa_Q_Clobber(minfo, kCallerSaved, used, cur);
    const uint16_t form = q.flags & 3;
    auto source = [&](unit& u, uint8_t avoid) {
      if (unitClass(u) != MC_LOCAL) return;
      const bool pair = unitType(u) == TP_LONG;
      for (int k = 0; k < (pair ? 2 : 1); ++k) {
        const int x = u.data + k;
        JIT_CHECK(x < n);
        uint8_t& byte = k ? u.byte2 : u.byte1;
        if (u.tag & UNIT_REGISTER_REQUIRED) {
          ConstraintPropa_Q_Clobber(minfo, uint8_t(byte & kAllRegisters), used, cur);
          const uint8_t colour = uint8_t(byte | COLOUR_REQUIRED);
          if (required(cur[x])) used = uint8_t(used & ~cur[x]);
          cur[x] = colour;
          used = uint8_t(used | colour);
          byte = colour;
        } else if (cur[x]) {
          byte = cur[x];
        } else {
          const uint8_t colour = uint8_t(kAllRegisters & ~used & ~avoid);
          cur[x] = colour;
          byte = colour;
        }
      }
    };
    switch (form) {
      case OPERANDS_ONE:
        source(q.first, 0);
        if (Get_OPC(c->op) == OPC_ANEWARRAY && unitClass(q.first) == MC_LOCAL && unitType(q.first) != TP_LONG) {
          cur[q.first.data] = kCallerSaved;
          q.first.byte1 = kCallerSaved;
        }
        break;
      case OPERANDS_TWO: {
        source(q.first, 0);
        const bool divide = Get_OPC(c->op) == OPC_IOP2 && c->operand == kDivide && unitClass(q.first) == MC_LOCAL &&
                            unitType(q.first) != TP_LONG && (q.first.tag & UNIT_REGISTER_REQUIRED);
        if (divide) ConstraintPropa_Q_Clobber(minfo, kEdx, used, cur);
        source(q.second, divide && unitType(q.second) != TP_LONG ? kEdx : 0);
        break;
      }
      case OPERANDS_LIST:
        for (unit* u = q.list; u; u = u->next) source(*u, 0);
        break;
      default: break;
    }
    if (Get_OPC(c->op) == OPC_MEMCOPY) ConstraintPropa_Q_Clobber(minfo, kStringMove, used, cur);
    q.constrained_regs = uint8_t(used & kAllRegisters);
  }
}

void ConstraintPropa_Q_Clear(methodinformation* minfo) {
  for (int b = 0; b < minfo->n_bb; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    for (int j = 0; j < bb->n_code; ++j) bb->code[j]->q.constrained_regs = bb->code[j]->q.number2 = 0;
  }
}


uint8_t ConstraintPropa_Q_UsedRegs(const methodinformation* minfo, const uint8_t* colours) {
  uint8_t used = 0;
  for (int x = 0; x < minfo->nlocals; ++x)
    if (required(colours[x])) used = uint8_t(used | colours[x]);
  return used;
}

void ConstraintPropa_Q_Clobber(const methodinformation* minfo, uint8_t r, uint8_t used, uint8_t* colours) {
  for (int x = 0; x < minfo->nlocals; ++x) {
    uint8_t& c = colours[x];
    if (required(c)) {
      const uint8_t left = uint8_t(c & ~r & kAllRegisters);
      c = left ? uint8_t(left | COLOUR_REQUIRED) : uint8_t(kAllRegisters & ~r & ~used);
    } else {
      c = uint8_t(c & ~r);
    }
  }
}

bool ConstraintPropa_Q_ReadsLocal(int slot, const codeattribute* c) {
  const quadruple& q = c->q;
  auto reads = [slot](const unit& u) { return unitClass(u) == MC_LOCAL && u.data == slot; };
  switch (q.flags & 3) {
    case OPERANDS_ONE: return reads(q.first);
    case OPERANDS_TWO: return reads(q.first) || reads(q.second);
    case OPERANDS_LIST:
      for (const unit* u = q.list; u; u = u->next)
        if (reads(*u)) return true;
      return false;
    default: return false;
  }
}

bool ConstraintPropa_Q_IsCopyAtLastUse(const codeattribute* c) {
  switch (Get_OPC(c->op)) {
    case OPC_ILOAD: case OPC_ISTORE: case OPC_IOP1: case OPC_IMOVE: case OPC_LLOAD: case OPC_LSTORE: case OPC_LOP1:
    case OPC_LMOVE: case OPC_FLOAD: case OPC_FSTORE: case OPC_FOP1: case OPC_FMOVE: case OPC_DLOAD: case OPC_DSTORE:
    case OPC_DOP1: case OPC_DMOVE: case OPC_ALOAD: case OPC_ASTORE: case OPC_AMOVE: break;
    default: return false;
  }
  const unit& src = c->q.first;
  if (!(src.tag & UNIT_LAST_USE)) return false;
  return unitType(src) != TP_LONG || (src.tag & UNIT_LAST_USE_HIGH);
}

int ConstraintPropa_Q_Optimize(methodinformation* minfo, dfa_attr*) {
  if ((compileOptWord(2) & OPT2_NQCONSTRAINTPROPA) ||
      (minfo->method_attrib & 0xFF) == SKIP_SELECT_CONSTRAINT_PROPA || !Is_quadruple_minfo(minfo)) {
    ConstraintPropa_Q_Clear(minfo);
    return 0;
  }
  return ConstraintPropagation(minfo).run();
}

}  // namespace torvane
