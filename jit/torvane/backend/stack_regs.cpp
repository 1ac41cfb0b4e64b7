// The simulation of the operand stack over an integer and a floating-point
// stack (see stack_regs.h).
#include "jit/torvane/backend/stack_regs.h"

#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/gencode_prequad.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace torvane {
namespace {

constexpr uint32_t kRefObj = LREG_REF_TYPE | LREG_OBJ_TYPE;
constexpr uint32_t kRefArray = LREG_REF_TYPE | LREG_ARRAY_TYPE;
constexpr uint32_t kTypeBits = LREG_INT_TYPE | LREG_REF_TYPE | LREG_OBJ_TYPE | LREG_ARRAY_TYPE | LREG_LONG1_TYPE |
                               LREG_LONG2_TYPE | LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE;

bool isRef(uint32_t attrib) { return attrib == LREG_REF_TYPE || attrib == kRefObj || attrib == kRefArray; }
bool onIntStack(uint32_t attrib) {
  return isRef(attrib) || attrib == LREG_INT_TYPE || attrib == LREG_LONG1_TYPE || attrib == LREG_LONG2_TYPE;
}

void* zeroed(w_pool_ctrl* pool, uint32_t size) {
  void* p = wmem_alloc(pool, size ? size : 4);
  if (p) memset(p, 0, size ? size : 4);
  return p;
}


// A parameter local that may hold more than 0 and 1.
void init_locals_from_signature(methodinformation* minfo, lvar_entry* table) {
  const methodblock* mb = minfo->mb_back_chain;
  const char* sig = mb->fb.signature;
  JIT_CHECK(sig != nullptr && *sig == '(');
  JIT_CHECK(table != nullptr);
  int v = (mb->fb.access & jvm::ACC_STATIC) ? 0 : 1;
  for (++sig; *sig && *sig != ')'; ++sig) {
    switch (*sig) {
      case 'B': case 'C': case 'F': case 'I': case 'S': table[v++].attrib |= LREG_NONBOOL; break;
      case 'D': case 'J':
        table[v++].attrib |= LREG_NONBOOL;
        table[v++].attrib |= LREG_NONBOOL;
        break;
      case 'Z': table[v++].attrib &= ~LREG_NONBOOL; break;
      case 'L':
        while (*sig && *sig != ';') ++sig;
        table[v++].attrib |= LREG_NONBOOL;
        break;
      case '[':
        while (*sig == '[') ++sig;
        if (*sig == 'L')
          while (*sig && *sig != ';') ++sig;
        table[v++].attrib |= LREG_NONBOOL;
        break;
      default: JIT_CHECK(!"signature character");
    }
  }
}

// The simulation of one block.
// Simulates subroutine jindex once, from the first call's stack.
int check_jsr(methodinformation* minfo, int jindex, const trace_entry* caller, int ti, int ii, int fi, bool syncThis,
              bool isString);

class BlockSimulation {
 public:
  BlockSimulation(methodinformation* minfo, int b, trace_entry* trace, uint8_t* blockDoubles, bool syncThis,
                  bool isString)
      : minfo_(minfo), bb_(minfo->bb_table[b]), b_(b), trace_(trace), dv_(blockDoubles), syncThis_(syncThis),
        isString_(isString), nlocals_(minfo->nlocals), maxstack_(minfo->maxstack),
        mtbl_(minfo->bb_table[0]->BB_locals_tbl), btbl_(bb_->BB_locals_tbl) {}

  int trace_stack_in_bb(int* ti, int* ii, int* fi);

 private:
  void bound() {
    JIT_CHECK(ti_ >= 0 && ii_ >= 0 && fi_ >= 0 && ti_ <= maxstack_);
    if (ti_ > maxT_) maxT_ = int16_t(ti_);
    if (ti_ < minT_) minT_ = int16_t(ti_);
    if (ii_ > maxI_) maxI_ = int16_t(ii_);
    if (ii_ < minI_) minI_ = int16_t(ii_);
    if (fi_ > maxF_) maxF_ = int16_t(fi_);
    if (fi_ < minF_) minF_ = int16_t(fi_);
  }
  trace_entry& top(int k = 0) {
    JIT_CHECK(ti_ - 1 - k >= 0);
    return trace_[ti_ - 1 - k];
  }
  void push(uint32_t attrib, int32_t orgLocal = -1) {
    JIT_CHECK(ti_ < maxstack_);
    trace_[ti_++] = {attrib, orgLocal, slot_, 0};
    if (onIntStack(attrib)) ++ii_;
    if (attrib == LREG_FLOAT_TYPE || attrib == LREG_DOUBLE1_TYPE) ++fi_;
    if (attrib == LREG_DOUBLE1_TYPE) {
      JIT_CHECK(fi_ - 1 < maxstack_ && fi_ - 1 >= 0);
      dv_[fi_ - 1] = 1;
    }
    bound();
  }
  // A value of a family: int 0, long 1, float 2, double 3, reference 4.
  void pushValue(int family, int32_t orgLocal = -1) {
    switch (family) {
      case 0: push(LREG_INT_TYPE, orgLocal); break;
      case 1: push(LREG_LONG1_TYPE, orgLocal); push(LREG_LONG2_TYPE, orgLocal); break;
      case 2: push(LREG_FLOAT_TYPE, orgLocal); break;
      case 3: push(LREG_DOUBLE1_TYPE, orgLocal); push(LREG_DOUBLE2_TYPE, orgLocal); break;
      default: push(LREG_REF_TYPE, orgLocal); break;
    }
  }
  trace_entry pop() {
    JIT_CHECK(ti_ > 0);
    const trace_entry e = trace_[--ti_];
    if (onIntStack(e.attrib)) --ii_;
    else if (e.attrib == LREG_FLOAT_TYPE || e.attrib == LREG_DOUBLE1_TYPE) --fi_;
    bound();
    return e;
  }
  void popValue(int family) {
    pop();
    if (family == 1 || family == 3) pop();
  }
  void popN(int n) {
    for (int k = 0; k < n; ++k) pop();
  }

  void access(lvar_entry* table, int v, uint32_t type, bool write, bool block, bool firstOnV) {
    if (!table) return;
    JIT_CHECK(v >= 0 && v < nlocals_);
    lvar_entry& e = table[v];
    if (type & (LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE))
      ++e.fp_cnt;
    else
      ++e.cnt;
    e.attrib |= type | (write ? LREG_WRITTEN : LREG_READ);
    if (block && firstOnV && !(e.attrib & (LREG_FIRST_READ | LREG_FIRST_WRITTEN)))
      e.attrib |= write ? LREG_FIRST_WRITTEN : LREG_FIRST_READ;
  }
  // The local access rule: a pair's FIRST decision is taken on v.
  void local(int v, uint32_t type, bool write) {
    JIT_CHECK(mtbl_ != nullptr);
    uint32_t second = type == LREG_LONG1_TYPE ? LREG_LONG2_TYPE : type == LREG_DOUBLE1_TYPE ? LREG_DOUBLE2_TYPE : 0;
    const bool firstUnset = btbl_ && !(btbl_[v].attrib & (LREG_FIRST_READ | LREG_FIRST_WRITTEN));
    access(btbl_, v, type, write, true, true);
    access(mtbl_, v, type, write, false, false);
    if (second) {
      if (btbl_) {
        access(btbl_, v + 1, second, write, true, false);
        if (firstUnset) btbl_[v + 1].attrib |= write ? LREG_FIRST_WRITTEN : LREG_FIRST_READ;
      }
      access(mtbl_, v + 1, second, write, false, false);
    }
  }
  // marked: whether the instruction's second operand holds the store flag
  // (a monitor enter keeps its record local there).
  void storeRules(int v, int width, bool marked = true) {
    for (int k = 0; k < ti_; ++k)
      if ((trace_[k].attrib & LREG_REF_TYPE) && trace_[k].org_local >= v && trace_[k].org_local < v + width)
        trace_[k].org_local = -1;
    if (marked && (operandFlags() & 2) && !((bb_->attr & BBATTR_WITHIN_LOOP) && !(bb_->attr & 0x40000000u)))
      for (int k = 0; k < width; ++k) {
        if (btbl_) btbl_[v + k].attrib |= LREG_STORE_MARK;
        mtbl_[v + k].attrib |= LREG_STORE_MARK;
      }
  }
  uint32_t operandFlags() const { return c_->operand2; }
  void constant(uint32_t key, uint32_t value) {
    if (minfo_->method_attrib & MATTR_NO_BB_LOCAL_TBL) return;
    nb_ = put_const_table(minfo_, nb_, bb_->BB_const_tbl, key, value, 1, b_);
    bbattribute* entry = minfo_->bb_table[0];
    if (bb_ != entry) entry->n_bb_const = uint16_t(put_const_table(minfo_, entry->n_bb_const, entry->BB_const_tbl, key,
                                                                   value, 1, b_));
  }
  void classCheck() { minfo_->method_flags_stack |= STACK_FLAG_CLASS_CHECK; }
  void classCheckOfClass(ClassClass* k) {
    if ((c_->op & CATTR_UNRESOLVED) || !classInitialised(k)) classCheck();
  }
  bool inValidLoop() const { return (bb_->attr & (BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP)) == BBATTR_WITHIN_LOOP; }
  bool inBlock(codeattribute** s) const { return s && s >= bb_->code && s < bb_->code + bb_->n_code; }
  void dereference(trace_entry& r, bool array, bool handleArray, bool nullStepOnly);
  void arrayFlags(trace_entry& array, trace_entry& index, bool store);
  int invoke(int resultFamily);
  void countInvoke();
  int make_invoke_stackmap(int n);
  void pop_invoke_param(int n);
  void duplicate();
  void popn();
  int step();

  methodinformation* minfo_;
  bbattribute* bb_;
  int b_;
  trace_entry* trace_;
  uint8_t* dv_;
  bool syncThis_, isString_;
  int nlocals_, maxstack_;
  lvar_entry* mtbl_;
  lvar_entry* btbl_;
  int ti_ = 0, ii_ = 0, fi_ = 0;
  int16_t maxT_ = 0, minT_ = 0, maxI_ = 0, minI_ = 0, maxF_ = 0, minF_ = 0;
  int nb_ = 0;
  int k_ = 0;
  codeattribute** slot_ = nullptr;
  codeattribute* c_ = nullptr;
};

void BlockSimulation::dereference(trace_entry& r, bool array, bool handleArray, bool nullStepOnly) {
  // The null check alone keeps the origin of a value from another block:
  // it marks only the local, never the producing load.
  if (!nullStepOnly && !inBlock(r.org_pc)) {
    r.org_local = -1;
    r.org_pc = nullptr;
  }
  const int v = r.org_local;
  if (v == -1) return;
  jit_method_debug_printf(minfo_, array ? "  mark %d th aload handle as array\n" : " mark %d th aload handle as object\n", v);
  JIT_CHECK(r.org_pc != nullptr);
  JIT_CHECK(v >= 0 && v < nlocals_);
  if (!nullStepOnly) {
    (*r.org_pc)->op |= CATTR_HANDLE_DEREF | (handleArray ? CATTR_HANDLE_ARRAY : 0);
    const uint32_t bit = array ? LREG_ARRAY_TYPE : LREG_OBJ_TYPE;
    const bool checked = Get_OPC(c_->op) == OPC_AASTORE || !(c_->op & CATTR_NO_BOUNDCHECK);
    for (lvar_entry* t : {btbl_, mtbl_}) {
      if (!t) continue;
      t[v].attrib |= bit;
      t[nlocals_ + v].attrib |= bit;
      ++t[nlocals_ + v].cnt;
      if (array && checked) ++t[nlocals_ + v].fp_cnt;
    }
  }
  if (btbl_) {
    if ((btbl_[v].attrib & LREG_DEREFERENCED) || (c_->op & CATTR_NO_NULLCHECK)) c_->op |= CATTR_NO_NULLCHECK;
    btbl_[v].attrib |= LREG_DEREFERENCED;
  }
}

void BlockSimulation::arrayFlags(trace_entry& array, trace_entry& index, bool store) {
  if (!array.org_pc || !index.org_pc) return;
  if (!store) {
    (*array.org_pc)->op |= CATTR_ARRAY_BASE;
    (*index.org_pc)->op |= CATTR_ARRAY_INDEX;
  } else if (((*array.org_pc)->op & CATTR_ARRAY_BASE) && ((*index.org_pc)->op & CATTR_ARRAY_INDEX)) {
    c_->op |= CATTR_NO_NULLCHECK | CATTR_NO_BOUNDCHECK;
  }
}

int BlockSimulation::make_invoke_stackmap(int n) {
  if (n <= 0) {
    c_->map = nullptr;
    return 0;
  }
  stackmap* map = alloc_stackmap(minfo_, slot_, n);
  if (!map) return 1;
  for (int i = 0; i < n; ++i) {
    const trace_entry& e = trace_[i];
    stackmap_entry& m = map->entries[i];
    // Class flow's nodes of a reference argument stay; an int's range is
    // made afresh (a block simulated again may have changed it).
    stackmap_desc* classes = m.desc && m.desc->kind != STACKMAP_DESC_RANGE ? m.desc : nullptr;
    m = {isRef(e.attrib) ? classes : nullptr, e.attrib, e.org_pc};
    if (e.attrib != LREG_INT_TYPE || !e.org_pc) continue;
    const codeattribute* producer = *e.org_pc;
    int32_t low = INT32_MIN, high = INT32_MAX;
    if (Get_OPC(producer->op) == OPC_ICONST) {
      low = high = int32_t(producer->q.imm);
    } else if (Get_OPC(producer->op) == OPC_ILOAD && (producer->op & CATTR_RANGE_KNOWN)) {
      // The range type flow found for the loaded value.
      low = int32_t(producer->word[1]);
      high = int32_t(producer->word[5]);
      if (low == INT32_MIN && high == INT32_MAX) continue;
    } else {
      continue;
    }
    auto* range = static_cast<stackmap_desc*>(zeroed(minfo_->wsid, sizeof(stackmap_desc)));
    if (!range) return 1;
    range->kind = STACKMAP_DESC_RANGE;
    range->low = low;
    range->high = high;
    m.desc = range;
  }
  c_->map = map;
  if (gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO)) dump_stackmap(minfo_, slot_);
  return 0;
}

void BlockSimulation::pop_invoke_param(int n) {
  jit_method_debug_printf(minfo_, "pop_invoke_param \n");
  jit_method_debug_printf(minfo_, "----trace_stack_index %d\n", ti_);
  jit_method_debug_printf(minfo_, "----n_trace_pop       %d\n", n);
  dump_trace_stack(minfo_, trace_, ti_);
  const uint32_t kind = opcodeKind(c_->op);
  int ints = 0, fps = 0;
  for (int k = n - 1; k >= 0; --k) {
    trace_entry& e = top(k);
    if (isRef(e.attrib)) {
      if (e.org_pc) (*e.org_pc)->op |= CATTR_ARG_REF;
      if (k == n - 1 && kind != 1 && kind != 2 && e.org_local != -1 && btbl_ && inBlock(e.org_pc)) {
        const int v = e.org_local;
        if ((btbl_[v].attrib & LREG_DEREFERENCED) || (c_->op & CATTR_NO_NULLCHECK)) c_->op |= CATTR_NO_NULLCHECK;
        btbl_[v].attrib |= LREG_DEREFERENCED;
      }
      ++ints;
    } else if (e.attrib == LREG_INT_TYPE || e.attrib == LREG_LONG1_TYPE || e.attrib == LREG_LONG2_TYPE) {
      ++ints;
    } else if (e.attrib == LREG_FLOAT_TYPE || e.attrib == LREG_DOUBLE1_TYPE) {
      ++fps;
    } else if (e.attrib != LREG_DOUBLE2_TYPE) {
      jit_method_debug_printf(minfo_, "WoWoW !!!!! Invalid type in stack %lx\n", static_cast<unsigned long>(e.attrib));
      JIT_CHECK(!"invalid type on the operand stack");
    }
  }
  jit_method_debug_printf(minfo_, " # of integer entry = %d\n", ints);
  jit_method_debug_printf(minfo_, " # of float entry   = %d\n", fps);
  popN(n);
}

// The trace text of a call instruction.
const char* invokeTraceFormat(uint32_t opc) {
  switch (opc) {
    case OPC_IINVOKE: return "IInvoke  %d\t";
    case OPC_LINVOKE: return "LInvoke  %d\t";
    case OPC_FINVOKE: return "FInvoke  %d\t";
    case OPC_DINVOKE: return "DInvoke  %d\t";
    case OPC_AINVOKE: return "AInvoke  %d\t";
    case OPC_VINVOKE: return "VInvoke  %d\t";
    default: return "AnyInvoke  %d\t";
  }
}

void BlockSimulation::countInvoke() {
  jit_method_debug_printf(minfo_, invokeTraceFormat(Get_OPC(c_->op)), int(c_->operand));
  jit_method_debug_printf(minfo_, "  #param = %d\t", int(c_->operand2 & 0xFF));
  ++minfo_->n_invoke;
  ++bb_->n_bb_invoke;
  const uint32_t kind = opcodeKind(c_->op);
  if (kind == 10 || kind == 11) ++minfo_->n_interface_invoke;
}

int BlockSimulation::invoke(int resultFamily) {
  countInvoke();
  if (make_invoke_stackmap(ti_) != 0) return 1;
  pop_invoke_param(c_->operand2 & 0xFF);
  forget_ref_origins(minfo_, trace_, ti_);
  if (resultFamily >= 0) pushValue(resultFamily);
  return 0;
}

// The kind code of a trace entry in a layout word.
// The value family of an element kind: 2 reference; 5, 8, 9, 10, 12 int;
// 6 float; 7 double; 11 long; -1 for the kinds that carry no value.
int elementFamily(uint32_t kind) {
  switch (kind) {
    case 2: return 4;
    case 5: case 8: case 9: case 10: case 12: return 0;
    case 6: return 2;
    case 7: return 3;
    case 11: return 1;
    default: return -1;
  }
}

uint32_t layoutKind(uint32_t attrib) {
  if (attrib == LREG_INT_TYPE) return 1;
  if (attrib == LREG_FLOAT_TYPE) return 2;
  if (attrib == LREG_LONG1_TYPE || attrib == LREG_LONG2_TYPE) return 3;
  if (attrib == LREG_DOUBLE1_TYPE || attrib == LREG_DOUBLE2_TYPE) return 4;
  JIT_CHECK(isRef(attrib));
  return 5;
}

}  // namespace

uint32_t dup_layout_word(uint32_t opc, const trace_entry* top, int available) {
  // Words copied and words covered, from the top down.
  int copied, covered;
  JIT_CHECK(stack_operation_words(opc, &copied, &covered));
  JIT_CHECK(available >= copied + covered);
  auto kind = [&](int k) { return layoutKind(top[-k].attrib); };
  uint32_t word = 0;
  for (int k = 0; k < copied; ++k) word |= kind(k) << (16 + 4 * k);
  for (int k = 0; k < covered; ++k) word |= kind(copied + k) << (24 + 4 * k);
  if (opc == OPC_SWAP) return word;
  int ints = 0, fps = 0;
  for (int k = 0; k < copied + covered; ++k) {
    const uint32_t a = top[-k].attrib;
    if (onIntStack(a)) ++ints;
    if (a == LREG_FLOAT_TYPE || a == LREG_DOUBLE1_TYPE) ++fps;
  }
  return word | uint32_t(fps) << 8 | uint32_t(ints);
}

namespace {

void BlockSimulation::duplicate() {
  const uint32_t opc = Get_OPC(c_->op);
  c_->word[1] = dup_layout_word(opc, &top(), ti_);
  int copied, covered;
  stack_operation_words(opc, &copied, &covered);
  // No two stack values claim to be the same load.
  forget_ref_origins(minfo_, trace_ + ti_ - (copied + covered), copied + covered);
  trace_entry words[4];
  for (int k = 0; k < copied + covered; ++k) words[k] = top(k);
  if (opc == OPC_SWAP) {
    top(0) = words[1];
    top(1) = words[0];
    return;
  }
  // Pop the covered and the copied words, push the copy, the covered words
  // and the copied words again.
  for (int k = 0; k < copied + covered; ++k) pop();
  auto again = [&](const trace_entry& e) {
    push(e.attrib, e.org_local);
    trace_[ti_ - 1] = e;
  };
  for (int k = copied - 1; k >= 0; --k) again(words[k]);
  for (int k = copied + covered - 1; k >= copied; --k) again(words[k]);
  for (int k = copied - 1; k >= 0; --k) again(words[k]);
}

void BlockSimulation::popn() {
  const int n = c_->operand;
  jit_method_debug_printf(minfo_, "  number of pop = %d\n", n);
  JIT_CHECK(ti_ - 1 >= n - 1);
  if (opcodeKind(c_->op) != 0 && n > 0) {
    trace_entry& r = top(n - 1);
    if (isRef(r.attrib)) dereference(r, false, false, true);
    if ((c_->op & CATTR_NO_NULLCHECK) && n == 1 && k_ > 0 && r.org_pc == slot_ - 1) {
      codeattribute* prev = bb_->code[k_ - 1];
      const uint32_t p = Get_OPC(prev->op);
      if (p == OPC_ALOAD || p == OPC_DUP) {
        nop_cattrs(bb_, k_ - 1, k_);
        popN(1);
        return;
      }
    }
  }
  for (int k = 0; k < n; ++k)
    if (!onIntStack(top(k).attrib) && top(k).attrib != LREG_FLOAT_TYPE && top(k).attrib != LREG_DOUBLE1_TYPE &&
        top(k).attrib != LREG_DOUBLE2_TYPE)
      jit_method_debug_printf(minfo_, "POPN  Error\n");
  popN(n);
}

int BlockSimulation::step() {
  const uint32_t opc = Get_OPC(c_->op);
  const int v = c_->local;
  switch (opc) {
    case OPC_ILOAD: local(v, LREG_INT_TYPE, false); push(LREG_INT_TYPE, v); return 0;
    case OPC_ALOAD: local(v, LREG_REF_TYPE, false); push(LREG_REF_TYPE, v); return 0;
    case OPC_FLOAD: local(v, LREG_FLOAT_TYPE, false); push(LREG_FLOAT_TYPE, v); return 0;
    case OPC_LLOAD: local(v, LREG_LONG1_TYPE, false); pushValue(1, v); return 0;
    case OPC_DLOAD: local(v, LREG_DOUBLE1_TYPE, false); pushValue(3, v); return 0;
    case OPC_ISTORE: {
      const trace_entry e = pop();
      storeRules(v, 1);
      local(v, LREG_INT_TYPE, true);
      bool nonbool = true;
      if (e.org_pc) {
        const codeattribute* p = *e.org_pc;
        switch (Get_OPC(p->op)) {
          case OPC_ICONST: nonbool = e.org_local != 0 && e.org_local != 1; break;
          case OPC_IOP1: nonbool = p->operand != 0x18 && p->operand != 0x28; break;
          case OPC_ILOAD:
            nonbool = e.org_local >= 0 && (mtbl_[e.org_local].attrib & LREG_NONBOOL) && e.org_local != v;
            break;
          default: break;
        }
      }
      if (nonbool) mtbl_[v].attrib |= LREG_NONBOOL;
      return 0;
    }
    case OPC_ASTORE: {
      const trace_entry e = pop();
      JIT_CHECK(isRef(e.attrib));
      storeRules(v, 1);
      if (btbl_) btbl_[v].attrib &= ~(LREG_DEREFERENCED | 0x800000u);
      local(v, e.attrib | LREG_REF_TYPE, true);
      if (e.attrib == kRefObj || e.attrib == kRefArray)
        for (lvar_entry* t : {btbl_, mtbl_}) {
          if (!t) continue;
          ++t[nlocals_ + v].cnt;
          if (e.attrib == kRefArray) ++t[nlocals_ + v].fp_cnt;
        }
      return 0;
    }
    case OPC_FSTORE: pop(); storeRules(v, 1); local(v, LREG_FLOAT_TYPE, true); return 0;
    case OPC_LSTORE: popValue(1); storeRules(v, 2); local(v, LREG_LONG1_TYPE, true); return 0;
    case OPC_DSTORE: popValue(3); storeRules(v, 2); local(v, LREG_DOUBLE1_TYPE, true); return 0;
    case OPC_IINC:
      local(v, LREG_INT_TYPE, false);
      local(v, LREG_INT_TYPE, true);
      mtbl_[v].attrib |= LREG_NONBOOL;
      return 0;
    case OPC_ICONST: constant(1, c_->q.imm); push(LREG_INT_TYPE, int32_t(c_->q.imm)); return 0;
    case OPC_LCONST: constant(0x20, c_->q.imm); pushValue(1); return 0;
    case OPC_FCONST: constant(0x400, c_->q.imm); push(LREG_FLOAT_TYPE); return 0;
    case OPC_DCONST: constant(0x800, c_->q.imm); pushValue(3); return 0;
    case OPC_ACONST: constant(1, c_->q.imm); push(LREG_REF_TYPE); return 0;
    case OPC_SCONST:
      if (!(c_->op & CATTR_UNRESOLVED))
        constant(0x10, c_->q.imm);
      else if (!classInitialised(vmStringClass()))
        classCheck();
      push(LREG_REF_TYPE);
      return 0;
    case OPC_IALOAD: case OPC_AALOAD: case OPC_FALOAD: case OPC_LALOAD: case OPC_DALOAD: {
      if (isString_ && opc == OPC_IALOAD && opcodeKind(c_->op) == IALOAD_OP_C) c_->op |= CATTR_NO_BOUNDCHECK;
      trace_entry& index = top(0);
      trace_entry& array = top(1);
      dereference(array, true, true, false);
      arrayFlags(array, index, false);
      popN(2);
      pushValue(opc == OPC_IALOAD ? 0 : opc == OPC_LALOAD ? 1 : opc == OPC_FALOAD ? 2 : opc == OPC_DALOAD ? 3 : 4);
      return 0;
    }
    case OPC_IASTORE: case OPC_AASTORE: case OPC_FASTORE: case OPC_LASTORE: case OPC_DASTORE: {
      if (isString_ && opc == OPC_IASTORE && opcodeKind(c_->op) == IALOAD_OP_C) c_->op |= CATTR_NO_BOUNDCHECK;
      const int width = (opc == OPC_LASTORE || opc == OPC_DASTORE) ? 2 : 1;
      trace_entry& index = top(width);
      trace_entry& array = top(width + 1);
      dereference(array, true, true, false);
      if (opc != OPC_AASTORE) arrayFlags(array, index, true);
      popN(width + 2);
      return 0;
    }
    case OPC_ARRAYLENGTH: dereference(top(), true, false, false); pop(); push(LREG_INT_TYPE); return 0;
    case OPC_NEWARRAY: pop(); push(kRefArray); return 0;
    case OPC_ANEWARRAY: classCheckOfClass(reinterpret_cast<ClassClass*>(uintptr_t(c_->word[5]))); pop(); push(kRefArray); return 0;
    case OPC_MULTIANEWARRAY:
      classCheckOfClass(reinterpret_cast<ClassClass*>(uintptr_t(c_->word[5])));
      popN(c_->operand2);
      push(kRefArray);
      return 0;
    case OPC_NEW: classCheckOfClass(reinterpret_cast<ClassClass*>(uintptr_t(c_->word[5]))); push(kRefObj); return 0;
    case OPC_CHECKCAST: pop(); push(LREG_REF_TYPE); return 0;
    case OPC_INSTANCEOF: pop(); push(LREG_INT_TYPE); return 0;
    case OPC_MONITOR: pop(); return 0;
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
      if (c_->op & CATTR_UNRESOLVED) classCheck();
      dereference(top(), false, false, false);
      pop();
      pushValue(int(opc - OPC_IGETFIELD));
      return 0;
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD: {
      if (c_->op & CATTR_UNRESOLVED) classCheck();
      const int family = int(opc - OPC_IPUTFIELD);
      dereference(top(family == 1 || family == 3 ? 2 : 1), false, false, false);
      popValue(family);
      pop();
      return 0;
    }
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC: {
      if (!(c_->op & CATTR_UNRESOLVED)) {
        const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c_->word[5]));
        if (fb && !classInitialised(fb->clazz)) classCheck();
      }
      if (opc <= OPC_AGETSTATIC)
        pushValue(int(opc - OPC_IGETSTATIC));
      else
        popValue(int(opc - OPC_IPUTSTATIC));
      return 0;
    }
    case OPC_IOP1: case OPC_FOP1: case OPC_LOP1: case OPC_DOP1: {
      const int family = opc == OPC_IOP1 ? 0 : opc == OPC_LOP1 ? 1 : opc == OPC_FOP1 ? 2 : 3;
      if (opc == OPC_FOP1 && c_->operand == 0x21 && inValidLoop()) minfo_->method_flags_stack |= STACK_FLAG_FLOAT_IN_LOOP;
      if (opc == OPC_DOP1 && c_->operand == 0x21) minfo_->method_flags_stack |= STACK_FLAG_DOUBLE;
      if (opc == OPC_DOP1 && (c_->operand == 0x1F || c_->operand == 0x20)) {
        pushValue(3);
        popValue(3);
      }
      popValue(family);
      pushValue(family);
      return 0;
    }
    case OPC_IOP2: case OPC_FOP2: case OPC_LOP2: case OPC_DOP2: {
      const int family = opc == OPC_IOP2 ? 0 : opc == OPC_LOP2 ? 1 : opc == OPC_FOP2 ? 2 : 3;
      if (opc == OPC_FOP2 && inValidLoop()) minfo_->method_flags_stack |= STACK_FLAG_FLOAT_IN_LOOP;
      if (opc == OPC_DOP2) minfo_->method_flags_stack |= STACK_FLAG_DOUBLE;
      popValue(family);
      popValue(family);
      pushValue(family);
      return 0;
    }
    case OPC_LOP15: pop(); popValue(1); pushValue(1); return 0;
    case OPC_I2L: case OPC_I2F: case OPC_I2D: case OPC_L2I: case OPC_L2F: case OPC_L2D:
    case OPC_F2I: case OPC_F2L: case OPC_F2D: case OPC_D2I: case OPC_D2L: case OPC_D2F: {
      static const int kFrom[] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
      static const int kTo[] = {1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};
      popValue(kFrom[opc - OPC_I2L]);
      pushValue(kTo[opc - OPC_I2L]);
      return 0;
    }
    case OPC_ICMP1: case OPC_ACMP1: case OPC_SWITCH: pop(); return 0;
    case OPC_ICMP2: case OPC_ACMP2: popN(2); return 0;
    case OPC_LCMP2: popValue(1); popValue(1); push(LREG_INT_TYPE); return 0;
    case OPC_FCMP2: popN(2); push(LREG_INT_TYPE); return 0;
    case OPC_DCMP2: popValue(3); popValue(3); push(LREG_INT_TYPE); return 0;
    case OPC_IRETURN: case OPC_LRETURN: case OPC_FRETURN: case OPC_DRETURN: case OPC_ARETURN: {
      ti_ = ii_ = fi_ = 0;
      bound();
      static const int kFamily[] = {0, 1, 2, 3, 4};
      pushValue(kFamily[opc - OPC_IRETURN]);
      if (syncThis_) local(0, LREG_REF_TYPE, false);
      return 0;
    }
    case OPC_ATHROW:
      if (make_invoke_stackmap(ti_) != 0) return 1;
      ti_ = ii_ = fi_ = 0;
      bound();
      return 0;
    case OPC_IINVOKE: return invoke(0);
    case OPC_LINVOKE: return invoke(1);
    case OPC_FINVOKE: return invoke(2);
    case OPC_DINVOKE: return invoke(3);
    case OPC_AINVOKE: return invoke(4);
    case OPC_VINVOKE: return invoke(-1);
    case OPC_ANYINVOKE:
      // A call whose stack is not simulated: the whole stack is its map.
      countInvoke();
      if (Flush_Trace_Stack(minfo_, trace_, ti_, ii_, fi_, slot_) != 0) return 1;
      ti_ = ii_ = fi_ = 0;
      bound();
      return 0;
    case OPC_OTHERS:
      switch (opcodeKind(c_->op)) {
        case OTHERS_OP_RET:
          jit_method_debug_printf(minfo_, "Ret  %d\t", v);
          local(v, LREG_REF_TYPE, false);
          return 0;
        case OTHERS_OP_RETURN:
          if (syncThis_) local(0, LREG_REF_TYPE, false);
          return 0;
        case 3: classCheck(); return 0;
        case OTHERS_OP_BREAKPOINT: case OTHERS_OP_NOP: return 0;
        default:
          jit_method_debug_printf(minfo_, "???  %d\n", int(opcodeKind(c_->op)));
          JIT_CHECK(!"OTHERS operation");
          return 1;
      }
    case OPC_GOTO: {
      const uint32_t kind = opcodeKind(c_->op);
      if (kind == 0) return 0;
      JIT_CHECK(kind <= 6);
      const bbattribute* base = minfo_->bb_table[c_->operand];
      ti_ = base->entry_trace_index;
      ii_ = base->entry_int_index;
      fi_ = base->entry_fp_index;
      jit_method_debug_printf(minfo_, "\t stack( %d : %d : %d )\n", ti_, ii_, fi_);
      bound();
      if (kind >= 2) pushValue(kind == 2 ? 0 : kind == 3 ? 1 : kind == 4 ? 2 : kind == 5 ? 3 : 4);
      return 0;
    }
    case OPC_POP:
      if (top().attrib != LREG_INT_TYPE && top().attrib != LREG_FLOAT_TYPE && !isRef(top().attrib))
        jit_method_debug_printf(minfo_, "POP  Error\n");
      pop();
      return 0;
    case OPC_POP2:
      if (top().attrib == LREG_LONG2_TYPE || top().attrib == LREG_DOUBLE2_TYPE) {
        pop();
        pop();
      } else {
        if (top(1).attrib == LREG_LONG2_TYPE || top(1).attrib == LREG_DOUBLE2_TYPE)
          jit_method_debug_printf(minfo_, "POP2  Error1\n");
        popN(2);
      }
      return 0;
    case OPC_POPN: popn(); return 0;
    case OPC_DUP: case OPC_DUP2: case OPC_DUPX1: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
      duplicate();
      return 0;
    case OPC_CHA_PATCH: case OPC_DCMOVE_I: return 0;
    case OPC_SYNCENTER: case OPC_SYNCEXIT: {
      // The monitor's record: a long pair of reserved locals.
      const int record = c_->operand2;
      if (record + 1 >= nlocals_) return 0;
      const bool enter = opc == OPC_SYNCENTER;
      if (enter) storeRules(record, 2, false);
      local(record, LREG_LONG1_TYPE, enter);
      return 0;
    }
    case OPC_LDCTABLE: {
      // The key, then the table's entry of its element type.
      static const int kFamily[] = {2, 3, -1, -1, 0, 1};  // kinds 6 to 11
      const uint32_t kind = opcodeKind(c_->op);
      pop();
      if (kind >= 6 && kind <= 11 && kFamily[kind - 6] >= 0) pushValue(kFamily[kind - 6]);
      return 0;
    }
    case OPC_EADDR: {
      trace_entry& array = top(1);
      dereference(array, true, true, false);
      popN(2);
      push(LREG_REF_TYPE);
      return 0;
    }
    case OPC_ELOAD:
      local(c_->operand2, LREG_REF_TYPE, false);
      push(LREG_REF_TYPE, c_->operand2);
      return 0;
    case OPC_ESTORE:
      pop();
      local(c_->operand2, LREG_REF_TYPE, true);
      return 0;
    case OPC_EALOAD: case OPC_EASTORE: {
      local(v, LREG_REF_TYPE, false);
      const int family = elementFamily(opcodeKind(c_->op));
      if (family < 0) return 0;
      if (opc == OPC_EALOAD)
        pushValue(family);
      else
        popValue(family);
      return 0;
    }
    case OPC_STLD: {
      // The value stays on the stack; the local is written and read again.
      static const uint32_t kLocalType[] = {LREG_INT_TYPE, LREG_LONG1_TYPE, LREG_FLOAT_TYPE, LREG_DOUBLE1_TYPE,
                                            LREG_REF_TYPE};
      const int family = elementFamily(opcodeKind(c_->op));
      if (family < 0) return 0;
      storeRules(v, family == 1 || family == 3 ? 2 : 1);
      local(v, kLocalType[family], true);
      local(v, kLocalType[family], false);
      return 0;
    }
    case OPC_MEMSET:
      dereference(top(2), true, false, false);
      popN(3);
      return 0;
    case OPC_LCMOVE_I: case OPC_FCMOVE_I: {
      // The two compared ints below the two alternatives.
      const int family = opc == OPC_LCMOVE_I ? 1 : 2;
      popValue(family);
      popValue(family);
      popN(2);
      pushValue(family);
      return 0;
    }
    case OPC_ICMOVE_I: case OPC_ACMOVE_I: {
      // The two compared ints, the value when the compare holds and the
      // other one: one value of the moved kind stays.
      const int family = Get_OPC(c_->op) == OPC_ICMOVE_I ? 0 : 4;
      popValue(family);
      popValue(family);
      popN(2);
      pushValue(family);
      return 0;
    }
    case OPC_JSR: {
      push(LREG_REF_TYPE);  // the return address
      const jsrinformation& j = minfo_->jsr_entry[c_->jsr_index];
      if (j.n_dfs_list == 0) {
        jit_method_debug_printf(minfo_, "  No Body JSR  \n");
        return 0;
      }
      if (check_jsr(minfo_, c_->jsr_index, trace_, ti_, ii_, fi_, syncThis_, isString_) != 0) return 1;
      // What the subroutine leaves counts as ints the jsr produced.
      const int bottom = ti_ - j.pop_count;
      jit_method_debug_printf(minfo_, "    JSR trace stack bot = %d\n", bottom);
      jit_method_debug_printf(minfo_, "    JSR trace stack top = %d\n", int(j.trace_index));
      jit_method_debug_printf(minfo_, "    JSR int stack bot   = %d\n", int(j.int_index));
      jit_method_debug_printf(minfo_, "    JSR fp stack bot    = %d\n", int(j.fp_index));
      for (int k = bottom; k < j.trace_index; ++k) trace_[k] = {LREG_INT_TYPE, -1, slot_, 0};
      ti_ = j.trace_index;
      ii_ = j.int_index;
      fi_ = j.fp_index;
      bound();
      return 0;
    }
    default: return 1;
  }
}

int BlockSimulation::trace_stack_in_bb(int* ti, int* ii, int* fi) {
  ti_ = *ti;
  ii_ = *ii;
  fi_ = *fi;
  maxT_ = minT_ = int16_t(ti_);
  maxI_ = minI_ = int16_t(ii_);
  maxF_ = minF_ = int16_t(fi_);
  bb_->n_bb_invoke = 0;
  memset(dv_, 0, size_t(maxstack_));
  jit_method_debug_printf(minfo_, "Enter stack trace in Basic Block \n");
  jit_method_debug_printf(minfo_, "  Stack Top Trace:%d, Int:%d, Fp:%d\n", ti_, ii_, fi_);
  jit_method_debug_printf(minfo_,
                          "  Trace stack address = %lx, Method locals table address = %lx, BB locals table address = "
                          "%lx\n",
                          static_cast<unsigned long>(uintptr_t(trace_)), static_cast<unsigned long>(uintptr_t(mtbl_)),
                          static_cast<unsigned long>(uintptr_t(btbl_)));
  for (k_ = 0; k_ < bb_->n_code; ++k_) {
    slot_ = &bb_->code[k_];
    c_ = *slot_;
    c_->int_in = int16_t(ii_ - 1);
    c_->fp_in = int16_t(fi_ - 1);
    if (step() != 0) {
      jit_method_debug_printf(minfo_, "Other Instruction \n");
      jit_method_debug_printf(minfo_, "WOWOWOWOW-- Unknown opcode--- %d\n", int(Get_OPC(c_->op)));
      return 1;
    }
    JIT_CHECK(ti_ >= 0 && ii_ >= 0 && fi_ >= 0 && ti_ <= maxstack_);
    c_->int_out = int16_t(ii_ - 1);
    c_->fp_out = int16_t(fi_ - 1);
  }
  bb_->max_trace = maxT_;
  bb_->min_trace = minT_;
  bb_->max_int = maxI_;
  bb_->min_int = minI_;
  bb_->max_fp = maxF_;
  bb_->min_fp = minF_;
  bb_->n_bb_const = uint16_t(nb_);
  jit_method_debug_printf(minfo_, "trace stack     Max=%3d, Min=%3d in the BB\n", maxT_, minT_);
  jit_method_debug_printf(minfo_, "int trace stack Max=%3d, Min=%3d in the BB\n", maxI_, minI_);
  jit_method_debug_printf(minfo_, "fp trace stack  Max=%3d, Min=%3d in the BB\n", maxF_, minF_);
  jit_method_debug_printf(minfo_, "result of making double vector for BB\n");
  for (int i = 0; i < maxstack_; ++i) jit_method_debug_printf(minfo_, "%1d", int(dv_[i]));
  jit_method_debug_printf(minfo_, "\n");
  for (int i = 0; i < maxstack_; ++i) minfo_->double_vector[i] |= dv_[i];
  *ti = ti_;
  *ii = ii_;
  *fi = fi_;
  return 0;
}

// Passes a block's exit state to its successors, the exit block aside.
void passOn(methodinformation* minfo, const bbattribute* bb, const trace_entry* work, int ti, int ii, int fi) {
  for (int s = 0; s < bb->n_fwd_entry; ++s) {
    const int succ = bb->fwd_entry[s];
    if (succ == minfo->n_bb - 1 || succ <= 0) continue;
    bbattribute* next = minfo->bb_table[succ];
    jit_method_debug_printf(minfo, "...Forward linked BB is = %d\n", succ);
    jit_method_debug_printf(minfo, "...Set Trace:%d  Int:%d  FP:%d \n", ti, ii, fi);
    next->entry_trace_index = int16_t(ti);
    next->entry_int_index = int16_t(ii);
    next->entry_fp_index = int16_t(fi);
    memcpy(next->bb_trace_stack, work, size_t(ti) * sizeof(trace_entry));
  }
}

bool endsInRet(const bbattribute* bb) {
  if (bb->n_code == 0) return false;
  const codeattribute* last = bb->code[bb->n_code - 1];
  return Get_OPC(last->op) == OPC_OTHERS && opcodeKind(last->op) == OTHERS_OP_RET;
}

// The subroutine's blocks in body order from the caller's stack; its entry
// records the stack at the first ret (or, without one, at the end of its
// last block) and how much of the caller's stack it consumed.
int jsr_stack_register_allocation(methodinformation* minfo, jsrinformation& j, const trace_entry* caller, int ti,
                                  int ii, int fi, bool syncThis, bool isString) {
  jit_method_debug_printf(minfo, "Entering JSR stack register allocation : %s\n", minfo->mb_back_chain->fb.name);
  const int maxstack = minfo->maxstack;
  JIT_CHECK_TEXT(maxstack != 0, "max_stack != 0");
  auto* doubles = static_cast<uint8_t*>(zeroed(minfo->wsid, uint32_t(maxstack)));
  auto* work = static_cast<trace_entry*>(zeroed(minfo->wsid, uint32_t(maxstack) * sizeof(trace_entry)));
  auto* image = static_cast<trace_entry*>(zeroed(minfo->wsid, uint32_t(maxstack) * sizeof(trace_entry)));
  bool found = false;
  int lastT = ti, lastI = ii, lastF = fi;
  for (int k = 0; k < j.n_dfs_list; ++k) {
    const int b = j.dfs_list[k];
    bbattribute* bb = minfo->bb_table[b];
    int t, i, f;
    if (k == 0) {
      jit_method_debug_printf(minfo, "Entering init of JSR stack register allocation for BB %d: \n", b);
      jit_method_debug_printf(minfo, "    Stack Index Trace:%d, Int:%d, Fp:%d\n", ti, ii, fi);
      bb->entry_trace_index = int16_t(ti);
      bb->entry_int_index = int16_t(ii);
      bb->entry_fp_index = int16_t(fi);
      for (int s = 0; s < ti; ++s) work[s] = bb->bb_trace_stack[s] = trace_entry{caller[s].attrib, -1, nullptr, 0};
    } else {
      for (int s = 0; s < bb->entry_trace_index; ++s)
        work[s] = bb->n_bwd_entry == 1 ? bb->bb_trace_stack[s]
                                       : trace_entry{bb->bb_trace_stack[s].attrib, -1, nullptr, 0};
    }
    t = bb->entry_trace_index;
    i = bb->entry_int_index;
    f = bb->entry_fp_index;
    if (BlockSimulation(minfo, b, work, doubles, syncThis, isString).trace_stack_in_bb(&t, &i, &f) != 0) return 1;
    if (!found && endsInRet(bb)) {
      jit_method_debug_printf(minfo, "...Last opcode in this BB is RET\n");
      memcpy(image, work, size_t(maxstack) * sizeof(trace_entry));
      j.trace_index = int16_t(t);
      j.int_index = int16_t(i);
      j.fp_index = int16_t(f);
      found = true;
    }
    passOn(minfo, bb, work, t, i, f);
    lastT = t, lastI = i, lastF = f;
  }
  if (!found) {
    jit_method_debug_printf(minfo, "...No RET found \n");
    jit_method_debug_printf(minfo, "...Assume last BB image is return image \n");
    memcpy(image, work, size_t(maxstack) * sizeof(trace_entry));
    j.trace_index = int16_t(lastT);
    j.int_index = int16_t(lastI);
    j.fp_index = int16_t(lastF);
  }
  // The pop count: how far below the caller's stack the body reached.
  int lowest = ti;
  for (int k = 0; k < j.n_dfs_list; ++k) {
    const bbattribute* bb = minfo->bb_table[j.dfs_list[k]];
    jit_method_debug_printf(minfo, "   *** BB_index = %d\t", j.dfs_list[k]);
    jit_method_debug_printf(minfo, "   *** BB_min_trace_stack = %d\t", int(bb->min_trace));
    lowest = std::min(lowest, int(bb->min_trace));
  }
  j.pop_count = int16_t(ti - std::min(ti, lowest));
  j.return_image = image;
  jit_method_debug_printf(minfo, " -----End JSR stack register allocation ----------------------\n");
  jit_method_debug_printf(minfo, " JSR # of pop trace stack = %d\n", int(j.pop_count));
  jit_method_debug_printf(minfo, " JSR trace stack index    = %d\n", int(j.trace_index));
  jit_method_debug_printf(minfo, " JSR int stack index      = %d\n", int(j.int_index));
  jit_method_debug_printf(minfo, " JSR fp stack index       = %d\n", int(j.fp_index));
  return 0;
}

int check_jsr(methodinformation* minfo, int jindex, const trace_entry* caller, int ti, int ii, int fi, bool syncThis,
              bool isString) {
  jit_method_debug_printf(minfo, "Entering JSR check routine : \n");
  jit_method_debug_printf(minfo, "---------------------Input Stack Pointers ---------------------\n");
  jit_method_debug_printf(minfo, "    Stack Index Trace:%d, Int:%d, Fp:%d\n", ti, ii, fi);
  jsrinformation& j = minfo->jsr_entry[jindex];
  if (j.visited) {
    jit_method_debug_printf(minfo, " Already visited JSR target %d\n", jindex);
    return 0;
  }
  jit_method_debug_printf(minfo, " No visited JSR target %d\n", jindex);
  j.visited = 1;
  return jsr_stack_register_allocation(minfo, j, caller, ti, ii, fi, syncThis, isString);
}

// The block driver: every block in depth-first order from the image its
// predecessors left.
int stack_register_allocation(methodinformation* minfo, bool syncThis, bool isString) {
  const int maxstack = minfo->maxstack;
  const int nlocals = minfo->nlocals;
  const int n = minfo->n_bb;
  jit_method_debug_printf(minfo, "Entering stack register allocation : %s\n", minfo->mb_back_chain->fb.name);
  jit_method_debug_printf(minfo, "    Number of Basic Block = %d\n", n);
  if (maxstack == 0) return 0;
  minfo->double_vector = static_cast<uint8_t*>(zeroed(minfo->wsid, uint32_t(maxstack)));
  minfo->double_vector_index = uint16_t(maxstack);
  auto* blockDoubles = static_cast<uint8_t*>(zeroed(minfo->wsid, uint32_t(maxstack)));
  auto* images =
      static_cast<trace_entry*>(zeroed(minfo->wsid, uint32_t(maxstack) * uint32_t(n - 1) * sizeof(trace_entry)));
  if (!minfo->double_vector || !blockDoubles || !images) return 1;
  for (int j = 0; j < n - 1; ++j) minfo->bb_table[j]->bb_trace_stack = images + j * maxstack;
  trace_entry* work = images;  // block 0's image serves as the work stack
  const bool bbTables = !(minfo->method_attrib & MATTR_NO_BB_LOCAL_TBL);
  if (bbTables) {
    for (int j = 1; j < n - 1; ++j) {
      bbattribute* bb = minfo->bb_table[j];
      if (bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE))
        bb->BB_locals_tbl = static_cast<lvar_entry*>(zeroed(minfo->wsid, 2u * uint32_t(nlocals) * sizeof(lvar_entry)));
    }
    auto* consts = static_cast<const_entry*>(
        zeroed(minfo->wsid, uint32_t(n - 1) * kConstTableSize * sizeof(const_entry)));
    for (int j = 0; j < n - 1; ++j) {
      minfo->bb_table[j]->BB_const_tbl = consts + j * kConstTableSize;
      minfo->bb_table[j]->n_bb_const = 0;
      jit_method_debug_printf(minfo, "   Number of BB %d --- BB Const TBL: %lx \n", j,
                              static_cast<unsigned long>(uintptr_t(minfo->bb_table[j]->BB_const_tbl)));
    }
  }
  bbattribute* entry = minfo->bb_table[0];
  entry->entry_trace_index = entry->entry_int_index = entry->entry_fp_index = 0;
  entry->BB_locals_tbl = minfo->local_var_tbl;
  entry->n_bb_invoke = 0;
  bbattribute* first = minfo->bb_table[1];
  first->entry_trace_index = first->entry_int_index = first->entry_fp_index = 0;
  const bool instance = !(minfo->mb_back_chain->fb.access & jvm::ACC_STATIC);
  if (instance && first->BB_locals_tbl) first->BB_locals_tbl[0].attrib |= LREG_DEREFERENCED;
  minfo->bb_table[n - 1]->n_bb_invoke = 0;
  for (int k = 1; k < entry->n_fwd_entry; ++k) {
    const int h = std::abs(entry->fwd_entry[k]);
    bbattribute* handler = minfo->bb_table[h];
    if (handler->attr & BBATTR_JSR_ENTRY) continue;
    jit_method_debug_printf(minfo, "Exception handler entry BB number = %d\n", h);
    handler->bb_trace_stack[0] = {LREG_REF_TYPE, -1, nullptr, 0};
    handler->entry_trace_index = 1;
    handler->entry_int_index = 1;
    handler->entry_fp_index = 0;
  }
  for (int p = 1; p < minfo->n_dfs_list; ++p) {
    const int b = minfo->dfs_list[p];
    if (b == n - 1 || b == 0) continue;
    bbattribute* bb = minfo->bb_table[b];
    if (bb->n_code == 0 || (bb->attr & BBATTR_UNREACHABLE_CODE)) continue;
    jit_method_debug_printf(minfo, "Target BB number = %d\n", b);
    int ti = bb->entry_trace_index, ii = bb->entry_int_index, fi = bb->entry_fp_index;
    for (int k = 0; k < ti; ++k)
      work[k] = bb->n_bwd_entry == 1 ? bb->bb_trace_stack[k] : trace_entry{bb->bb_trace_stack[k].attrib, -1, nullptr, 0};
    if (BlockSimulation(minfo, b, work, blockDoubles, syncThis, isString).trace_stack_in_bb(&ti, &ii, &fi) != 0) return 1;
    jit_method_debug_printf(minfo, "Local Variable Info .....  \n");
    passOn(minfo, bb, work, ti, ii, fi);
    for (int s = 0; s < bb->n_fwd_entry; ++s) {
      const int succ = bb->fwd_entry[s];
      if (succ == n - 1 || succ <= 0) continue;
      bbattribute* next = minfo->bb_table[succ];
      if (!next->BB_locals_tbl || !bb->BB_locals_tbl) continue;
      if (instance && !(minfo->method_attrib & 0x1000000))
        next->BB_locals_tbl[0].attrib |= bb->BB_locals_tbl[0].attrib | LREG_DEREFERENCED;
      if (next->n_bwd_entry == 1)
        for (int v = 0; v < nlocals; ++v) next->BB_locals_tbl[v].attrib |= bb->BB_locals_tbl[v].attrib & LREG_DEREFERENCED;
    }
  }
  return 0;
}

}  // namespace

stackmap* alloc_stackmap(methodinformation* minfo, codeattribute** slot, int n) {
  JIT_CHECK(n > 0);
  codeattribute* c = *slot;
  stackmap* old = c->map;
  const auto bytes = [](int count) { return uint32_t(sizeof(stackmap_entry)) * uint32_t(count + 1); };
  if (old && old->count >= n) {
    const int m = old->count;
    memmove(&old->entries[0], &old->entries[m - n], size_t(n) * sizeof(stackmap_entry));
    old->count = n;
    return old;
  }
  auto* map = static_cast<stackmap*>(zeroed(minfo->wsid, bytes(n)));
  if (!map) return nullptr;
  if (old) memcpy(&map->entries[n - old->count], &old->entries[0], size_t(old->count) * sizeof(stackmap_entry));
  map->count = n;
  return map;
}

int Flush_Trace_Stack(methodinformation* minfo, const trace_entry* trace, int traceIndex, int intIndex, int fpIndex,
                      codeattribute** slot) {
  jit_method_debug_printf(minfo, "Enter Flush_Trace_Stack -------------\n");
  jit_method_debug_printf(minfo, "      Trace Stack Index = %d\n", traceIndex);
  jit_method_debug_printf(minfo, "      Int   Stack Index = %d\n", intIndex);
  jit_method_debug_printf(minfo, "      Fp    Stack Index = %d\n", fpIndex);
  codeattribute* c = *slot;
  if (traceIndex <= 0) {
    jit_method_debug_printf(minfo, "      do nothing\n");
    c->map = nullptr;
    return 0;
  }
  auto* map =
      static_cast<stackmap*>(zeroed(minfo->wsid, uint32_t(sizeof(stackmap_entry)) * uint32_t(traceIndex + 1)));
  if (!map) return 1;
  map->count = traceIndex;
  for (int j = 1; j <= traceIndex; ++j) {
    const trace_entry& e = trace[traceIndex - j];
    map->entries[j - 1] = {nullptr, e.attrib, e.org_pc};
  }
  c->map = map;
  return 0;
}

void dump_trace_stack(methodinformation* minfo, const trace_entry* trace, int traceIndex) {
  jit_method_debug_printf(minfo, "TRACE STACK----------------- \n");
  for (int k = traceIndex - 1; k >= 0; --k) {
    const trace_entry& e = trace[k];
    const char* name = nullptr;
    switch (e.attrib) {
      case LREG_INT_TYPE: name = "INT_TYPE"; break;
      case LREG_REF_TYPE: name = "REF_TYPE"; break;
      case kRefArray: name = "ARRAY_REF_TYPE"; break;
      case kRefObj: name = "OBJ_REF_TYPE"; break;
      case LREG_FLOAT_TYPE: name = "FLOAT_TYPE"; break;
      case LREG_DOUBLE1_TYPE: name = "DOUBLE1_TYPE"; break;
      case LREG_DOUBLE2_TYPE: name = "DOUBLE2_TYPE"; break;
      case LREG_LONG1_TYPE: name = "LONG1_TYPE"; break;
      case LREG_LONG2_TYPE: name = "LONG2_TYPE"; break;
      default: break;
    }
    const unsigned pc = unsigned(uintptr_t(e.org_pc));
    if (!name) {
      jit_method_debug_printf(minfo, "tracen_pop : WoWoWo Error%d\t%x\n", int(e.org_local), pc);
      JIT_CHECK(!"invalid type on the operand stack");
    }
    jit_method_debug_printf(minfo, "tracen_pop : %s\t%d\t%x\n", name, int(e.org_local), pc);
  }
}

void forget_ref_origins(methodinformation*, trace_entry* trace, int n) {
  for (int k = 0; k < n; ++k)
    if (trace[k].attrib == LREG_REF_TYPE) trace[k].org_local = -1;
}

int map_operand_stacks(methodinformation* minfo) {
  const methodblock* mb = minfo->mb_back_chain;
  const bool syncThis = (mb->fb.access & jvm::ACC_SYNCHRONIZED) && !(mb->fb.access & jvm::ACC_STATIC);
  const bool isString = strcmp(mb->fb.clazz->name, "java/lang/String") == 0;
  minfo->n_invoke = 0;
  minfo->n_interface_invoke = 0;
  minfo->method_flags_stack = 0;
  if (minfo->nlocals == 0) minfo->nlocals = 1;
  for (int k = 0; k < minfo->n_jsr_entry; ++k) minfo->jsr_entry[k].visited = 0;
  if (minfo->maxstack > 0) {
    minfo->local_var_tbl =
        static_cast<lvar_entry*>(zeroed(minfo->wsid, 2u * uint32_t(minfo->nlocals) * sizeof(lvar_entry)));
    if (!minfo->local_var_tbl) return 1;
    init_locals_from_signature(minfo, minfo->local_var_tbl);
    if (stack_register_allocation(minfo, syncThis, isString) != 0) return 1;
    return regenerate_locals_tbl(minfo);
  }
  lvar_entry* table = nullptr;
  if (syncThis) {
    table = static_cast<lvar_entry*>(zeroed(minfo->wsid, uint32_t(minfo->nlocals) * sizeof(lvar_entry)));
    JIT_CHECK(table != nullptr);
    table[0].cnt = 1;
    table[0].attrib = LREG_READ | LREG_REF_TYPE;
  }
  minfo->local_var_tbl = table;
  minfo->bb_table[0]->BB_locals_tbl = table;
  minfo->bb_table[0]->BB_const_tbl = nullptr;
  return 0;
}

namespace {

// The calls of a method that never uses the operand stack, counted per
// block and for the method, and String's char element accesses marked as
// needing no bound check; 0. (Such a method holds no subroutine.)
int stackless_method_scan(methodinformation* minfo, bool isString) {
  minfo->n_invoke = 0;
  minfo->n_interface_invoke = 0;
  for (int p = 0; p < minfo->n_dfs_list; ++p) {
    bbattribute* bb = minfo->bb_table[minfo->dfs_list[p]];
    bb->n_bb_invoke = 0;
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int k = 0; k < bb->n_code; ++k) {
      codeattribute* c = bb->code[k];
      const uint32_t opc = Get_OPC(c->op);
      if (opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE) {
        ++minfo->n_invoke;
        ++bb->n_bb_invoke;
        if (opcodeKind(c->op) == 10 || opcodeKind(c->op) == 11) ++minfo->n_interface_invoke;
      }
      if (isString && (opc == OPC_IALOAD || opc == OPC_IASTORE) && opcodeKind(c->op) == IALOAD_OP_C)
        c->op |= CATTR_NO_BOUNDCHECK;
    }
  }
  return 0;
}

}  // namespace

int stack_register_mapping(methodinformation* minfo) {
  if (map_operand_stacks(minfo) != 0) return 1;
  if (bytecode_transformation(minfo) != 0) return 1;
  if (minfo->maxstack > 0) return 0;
  return stackless_method_scan(minfo, strcmp(minfo->mb_back_chain->fb.clazz->name, "java/lang/String") == 0);
}

}  // namespace torvane
