// Dead-code elimination on quadruples: a mark over the use-definition
// chains from the quadruples that have an effect (they can raise, store,
// call, leave, branch, copy an argument, or write anything but a local)
// finds every quadruple whose result is needed; the others are deleted.
// Casts and array-store type checks of a value known to be null, casts to
// Object and of a value allocated as the cast's class or a subclass, and
// array-store checks of a value read from the same array, stored into an
// array allocated here with a fitting element class, or read from an array
// field of that class and stored into either of two such arrays cannot
// fail and go too.
#include "jit/torvane/dataflow/dfq_copypropa.h"

#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_arraycopy.h"
#include "jit/torvane/dataflow/dfq_deadstore.h"
#include "jit/torvane/dataflow/dfq_emptyloop.h"
#include "jit/torvane/dataflow/dfq_forwarding.h"
#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>
#include <string>
#include <vector>

namespace torvane {
namespace {

class DeadCode {
 public:
  DeadCode(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}
  int run();

 private:
  void mark(int b, int k);
  bool root(const codeattribute* c) const;
  bool knownNull(const unit& u) const;
  bool cannotFail(int b, int k) const;
  const codeattribute* origin(const unit& u) const;
  bool castHolds(const codeattribute* c) const;
  bool deadStringConstruction(int b, int k);
  bool fromSameArray(const codeattribute* c) const;
  const unit* copiedFrom(const unit& u) const;
  bool fitsNewArray(const codeattribute* c) const;
  bool fitsEitherNewArray(const unit& array, const codeattribute* value) const;
  const unit* checkedArray(const codeattribute* c) const;
  void trace(const char* format, int b, int k);
  void note(const std::string& line);
  codeattribute* at(uint32_t ref) const { return minfo_->bb_table[REF_BBIDX(ref)]->code[REF_CODEIDX(ref)]; }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  std::vector<std::vector<uint8_t>> live_;
  bool changed_ = false;
};

bool DeadCode::root(const codeattribute* c) const {
  if ((c->q.flags & QUAD_ALL_EXCEPTION_FREE) != QUAD_ALL_EXCEPTION_FREE) return true;
  if (opcHas(c->op, QATTR_STORE | QATTR_EXIT | QATTR_BRANCH | QATTR_ARGCOPY)) return true;
  if (Get_OPC(c->op) == OPC_PINDOWN) return true;
  // Only a value in a local can be unneeded; anything else the quadruple
  // does is kept.
  return unitClass(c->q.destination) != MC_LOCAL;
}

void DeadCode::mark(int b, int k) {
  JIT_CHECK(0 <= b && b < minfo_->n_bb);
  if (b == 0 || live_[size_t(b)].empty() || k < 0 || k >= int(live_[size_t(b)].size())) return;
  codeattribute* c = minfo_->bb_table[b]->code[k];
  if (live_[size_t(b)][size_t(k)] || (c->q.flags & QUAD_REMOVED)) return;
  live_[size_t(b)][size_t(k)] = 1;
  forEachChainedSource(c->q, [&](unit& u) {
    forEachRef(u, [&](uint32_t def) {
      if (REF_BBIDX(def) != 0) mark(REF_BBIDX(def), REF_CODEIDX(def));
    });
  });
}

// The value is the null constant, directly or through copies of it.
bool DeadCode::knownNull(const unit& u) const {
  const unit* v = &u;
  for (int steps = 0; steps < 64; ++steps) {
    if (unitClass(*v) == MC_POS_LITERAL) return v->data == 0;
    if (unitClass(*v) != MC_LOCAL || !is_single_chain_dunit(*v) || REF_BBIDX(v->chain.ref) == 0) return false;
    const codeattribute* def = at(v->chain.ref);
    const uint32_t opc = Get_OPC(def->op);
    if ((def->q.flags & 3) != OPERANDS_ONE || (!IS_QUADRUPLE_SIMPLE_COPY(def->op) && opc != OPC_ACONST)) return false;
    v = &def->q.first;
  }
  return false;
}

// The quadruple a value comes from, through copies; none for a value
// defined on entry or on several paths.
const codeattribute* DeadCode::origin(const unit& u) const {
  const unit* v = &u;
  for (int steps = 0; steps < 64; ++steps) {
    if (unitClass(*v) != MC_LOCAL || !is_single_chain_dunit(*v) || REF_BBIDX(v->chain.ref) == 0) return nullptr;
    const codeattribute* def = at(v->chain.ref);
    if (!IS_QUADRUPLE_SIMPLE_COPY(def->op) || (def->q.flags & 3) != OPERANDS_ONE) return def;
    v = &def->q.first;
  }
  return nullptr;
}

// A resolved cast to Object, or of a value allocated in the method as an
// instance of the cast's class or of a class derived from it.
bool DeadCode::castHolds(const codeattribute* c) const {
  if ((c->op & CATTR_UNRESOLVED) || unitClass(c->q.first) != MC_LOCAL) return false;
  const methodblock* mb = c->mcontext && c->mcontext->method ? c->mcontext->method : minfo_->mb_back_chain;
  const jvm::cp_item_type* pool = mb->fb.clazz->constantpool;
  if (!pool || !jvm::cp_resolved(pool, c->operand)) return false;
  const ClassClass* target = pool[c->operand].clazz;
  if (!target || !target->name) return false;
  if (strcmp(target->name, "java/lang/Object") == 0) return true;
  const codeattribute* from = origin(c->q.first);
  // A string or class constant is of its class, which derives from Object
  // alone among classes.
  if (from && Get_OPC(from->op) == OPC_SCONST)
    return strcmp(target->name, (from->op & CATTR_SCONST_CLASS) ? "java/lang/Class" : "java/lang/String") == 0;
  if (!from || Get_OPC(from->op) != OPC_NEW || (from->op & CATTR_UNRESOLVED) || from->word[5] == 0) return false;
  // Superclasses only: a cast to an interface stays.
  for (const ClassClass* k = reinterpret_cast<const ClassClass*>(uintptr_t(from->word[5])); k; k = k->superclass)
    if (k == target) return true;
  return false;
}

// The element class of a resolved OPC_ANEWARRAY; none for anything else.
const ClassClass* newArrayElement(const codeattribute* c) {
  if (!c || Get_OPC(c->op) != OPC_ANEWARRAY || (c->op & CATTR_UNRESOLVED) || c->word[5] == 0) return nullptr;
  const auto* e = reinterpret_cast<const ClassClass*>(uintptr_t(c->word[5]));
  return e->name ? e : nullptr;
}

// The name the machine gives the class of an array of the element class.
std::string arrayClassName(const ClassClass* element) {
  return element->name[0] == '[' ? std::string("[") + element->name : std::string("[L") + element->name + ";";
}

// Both chains name the same definitions: one and the same, or equal lists.
bool sameChain(const unit& a, const unit& b) {
  return df_value_equal(&a.chain, &b.chain, is_single_chain_dunit(a), is_single_chain_dunit(b)) != 0;
}

// The array reference a store check's element class was loaded from, as
// first copied; none when it is not known.
const unit* DeadCode::checkedArray(const codeattribute* c) const {
  const unit& element = c->q.first;
  if (!is_single_chain_dunit(element) || REF_BBIDX(element.chain.ref) == 0) return nullptr;
  const codeattribute* typeLoad = at(element.chain.ref);
  if (Get_OPC(typeLoad->op) != OPC_TARGETTYPELOAD) return nullptr;
  return copiedFrom(typeLoad->q.first);
}

// The stored value was read out of the array it goes into: the element
// class comes from the array reference that the value's load read, with
// the same reaching definitions.
bool DeadCode::fromSameArray(const codeattribute* c) const {
  const unit* array = checkedArray(c);
  const codeattribute* value = origin(c->q.second);
  if (value && Get_OPC(value->op) == OPC_EALOAD && is_single_chain_dunit(value->q.first) &&
      REF_BBIDX(value->q.first.chain.ref) != 0)
    value = at(value->q.first.chain.ref);
  if (!value || (Get_OPC(value->op) != OPC_AALOAD && Get_OPC(value->op) != OPC_EADDR)) return false;
  const unit* from = copiedFrom(value->q.first);
  return array && from && from->data == array->data && sameChain(*from, *array);
}

// The array was allocated in the method with element class E, and the
// stored value is a string constant, an object allocated as E or a class
// derived from it, or an array allocated as E (any value when E is
// Object).
bool DeadCode::fitsNewArray(const codeattribute* c) const {
  const unit* array = checkedArray(c);
  if (!array) return false;
  const codeattribute* value = origin(c->q.second);
  if (!is_single_chain_dunit(*array)) return value && fitsEitherNewArray(*array, value);
  const ClassClass* e = newArrayElement(at(array->chain.ref));
  if (!e) return false;
  if (strcmp(e->name, "java/lang/Object") == 0) return true;
  if (!value) return false;
  if (Get_OPC(value->op) == OPC_SCONST)
    return strcmp(e->name, (value->op & CATTR_SCONST_CLASS) ? "java/lang/Class" : "java/lang/String") == 0;
  if (const ClassClass* element = newArrayElement(value)) return arrayClassName(element) == e->name;
  if (Get_OPC(value->op) != OPC_NEW || (value->op & CATTR_UNRESOLVED) || value->word[5] == 0) return false;
  for (const ClassClass* k = reinterpret_cast<const ClassClass*>(uintptr_t(value->word[5])); k; k = k->superclass)
    if (k == e) return true;
  return false;
}

// The array is one of two allocated in the method with the same element
// class N, and the stored value is an element of an array read from an
// object's field declared as an array of N: an N, which either takes.
bool DeadCode::fitsEitherNewArray(const unit& array, const codeattribute* value) const {
  const df_ref* n = array.chain.list;
  if (!n || !n->next || n->next->next) return false;
  const char* name = nullptr;
  for (; n; n = n->next) {
    if (REF_BBIDX(n->value) == 0) return false;
    const codeattribute* def = at(n->value);
    if (IS_QUADRUPLE_SIMPLE_COPY(def->op) && (def->q.flags & 3) == OPERANDS_ONE) def = origin(def->q.first);
    const ClassClass* e = newArrayElement(def);
    if (!e || (name && strcmp(name, e->name) != 0)) return false;
    name = e->name;
  }
  if (Get_OPC(value->op) != OPC_AALOAD) return false;
  const codeattribute* load = origin(value->q.first);
  if (!load || Get_OPC(load->op) != OPC_AGETFIELD || (load->op & CATTR_UNRESOLVED) || load->word[5] == 0) return false;
  const char* sig = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(load->word[5]))->signature;
  // The whole descriptor "[L" N ";": a longer class name that starts with
  // the field's element name is another class.
  const size_t len = strlen(name);
  return sig && sig[0] == '[' && sig[1] == 'L' && strncmp(sig + 2, name, len) == 0 && sig[2 + len] == ';' &&
         sig[3 + len] == '\0';
}

// The local a value was first copied from, with its reaching definitions
// (a list ends the walk); none when the value has no definition here.
const unit* DeadCode::copiedFrom(const unit& u) const {
  const unit* v = &u;
  for (int steps = 0; steps < 64; ++steps) {
    if (unitClass(*v) != MC_LOCAL) return nullptr;
    if (!is_single_chain_dunit(*v)) return v->chain.list ? v : nullptr;
    if (REF_BBIDX(v->chain.ref) == 0) return nullptr;
    const codeattribute* def = at(v->chain.ref);
    if (!IS_QUADRUPLE_SIMPLE_COPY(def->op) || (def->q.flags & 3) != OPERANDS_ONE || unitClass(def->q.first) != MC_LOCAL)
      return v;
    v = &def->q.first;
  }
  return nullptr;
}

// new String(buffer) whose string nothing reads, both objects allocated
// here: the constructor call, both argument copies and the string's
// allocation go (the buffer's allocation stays for its other uses).
bool DeadCode::deadStringConstruction(int b, int k) {
  codeattribute* call = minfo_->bb_table[b]->code[k];
  if (Get_OPC(call->op) != OPC_VINVOKE || !(call->q.flags2 & CFLAG_STRING_SHARING) || (call->operand2 & 0xFF) != 2 ||
      (call->op & CATTR_UNRESOLVED) || (call->q.flags & 3) != OPERANDS_LIST)
    return false;
  const methodblock* target = invoked_method(minfo_, call);
  if (!target || strcmp(target->fb.name, "<init>") != 0 || strcmp(target->fb.signature, "(Ljava/lang/StringBuffer;)V") != 0)
    return false;
  uint32_t copies[2], news[2];
  const unit* u = call->q.list;
  for (int i = 0; i < 2; ++i, u = u->next) {
    if (!u || !is_single_chain_dunit(*u) || REF_BBIDX(u->chain.ref) == 0) return false;
    copies[i] = u->chain.ref;
    const codeattribute* copy = at(copies[i]);
    if (Get_OPC(copy->op) != OPC_AARGCOPY) return false;
    // Back through the copies to the value's first definition.
    uint32_t ref = copies[i];
    for (int steps = 0;; ++steps) {
      const unit& first = at(ref)->q.first;
      if (steps >= 64 || unitClass(first) != MC_LOCAL || !is_single_chain_dunit(first) || REF_BBIDX(first.chain.ref) == 0)
        return false;
      ref = first.chain.ref;
      if (!IS_QUADRUPLE_SIMPLE_COPY(at(ref)->op)) break;
    }
    if (Get_OPC(at(ref)->op) != OPC_NEW) return false;
    news[i] = ref;
  }
  const unit& made = at(news[0])->q.destination;
  if (!is_single_chain_dunit(made) || made.chain.ref != copies[0]) return false;
  make_quadruple_nop(minfo_, b, k);
  for (uint32_t ref : {copies[0], copies[1], news[0]}) make_quadruple_nop(minfo_, REF_BBIDX(ref), REF_CODEIDX(ref));
  return true;
}

bool DeadCode::cannotFail(int b, int k) const {
  const codeattribute* c = minfo_->bb_table[b]->code[k];
  switch (Get_OPC(c->op)) {
    case OPC_CHECKCAST: return (c->q.flags & 3) == OPERANDS_ONE && (knownNull(c->q.first) || castHolds(c));
    case OPC_CLASSTYPECHECK:
      return (c->q.flags & 3) == OPERANDS_TWO && unitClass(c->q.first) == MC_LOCAL &&
             (knownNull(c->q.second) || fromSameArray(c) || fitsNewArray(c));
    default: return false;
  }
}

void DeadCode::trace(const char* format, int b, int k) {
  if (!copypropa_trace_on(minfo_)) return;
  jit_fprintf(minfo_->channels[CH_DEBUG], format, b, k);
  fflush(minfo_->channels[CH_DEBUG]);
}

// A deletion's line: in the dataflow trace, else in the method's debug
// file whenever the global one is open (both are the method's debug
// channel, so a line is written once).
void DeadCode::note(const std::string& line) {
  if (copypropa_trace_on(minfo_)) {
    jit_fprintf(minfo_->channels[CH_DEBUG], "%s", line.c_str());
    fflush(minfo_->channels[CH_DEBUG]);
  } else if (jit_channel(CH_DEBUG)) {
    jit_method_debug_printf(minfo_, "%s", line.c_str());
  }
}

int DeadCode::run() {
  if ((compileOptWord(2) & OPT2_NQUD_DU) || (minfo_->method_attrib & MATTR_STALE_UD_CHAINS) ||
      !Is_quadruple_minfo(minfo_) || minfo_->mb_back_chain->exception_table_length > 0 || minfo_->n_jsr_entry > 0 ||
      (minfo_->method_attrib & MATTR_MMI_TRANSFER))
    return 0;
  int ndfs = 0;
  int32_t* dfs = nullptr;
  get_dfs_list_with_jsr(minfo_, dfa_, &ndfs, &dfs);
  // A deleted empty loop may leave another one to delete: the pass runs
  // again over the same blocks until none goes.
  for (bool again = true; again;) {
    live_.assign(size_t(minfo_->n_bb), {});
    for (int b = 1; b < minfo_->n_bb - 1; ++b) {
      const bbattribute* bb = minfo_->bb_table[b];
      if (bb->n_code > 0 && !(bb->attr & BBATTR_UNREACHABLE_CODE)) live_[size_t(b)].assign(size_t(bb->n_code), 0);
    }
    changed_ = false;
    for (int i = ndfs - 1; i >= 0; --i) {
      const int b = dfs[i];
      if (b <= 0 || b >= minfo_->n_bb - 1 || live_[size_t(b)].empty()) continue;
      bbattribute* bb = minfo_->bb_table[b];
      for (int k = bb->n_code - 1; k >= 0; --k) {
        codeattribute* c = bb->code[k];
        if (c->q.flags & QUAD_REMOVED) continue;
        if (Get_OPC(c->op) == OPC_VINVOKE && !(compileOptWord(2) & OPT2_NINLINE_ARRAYCOPY) &&
            inline_arraycopy(minfo_, b, k))
          changed_ = true;
        if (deadStringConstruction(b, k)) {
          changed_ = true;
          continue;
        }
        if (Get_OPC(c->op) == OPC_MEMCOPY) {
          memcopy_no_overlap(minfo_, b, k);
          memcopy_mark_literals(minfo_, b, k);
          changed_ = true;
        }
        if (cannotFail(b, k)) {
          const bool cast = Get_OPC(c->op) == OPC_CHECKCAST;
          trace(!cast ? "BB %2d %2d : DELETE CLASSTYPECHECK\n"
                : knownNull(c->q.first) ? "BB %2d %2d : DELETE CHECKCAST (because of null)\n"
                                        : "BB %2d %2d : DELETE CHECKCAST\n",
                b, k);
          make_quadruple_nop(minfo_, b, k);
          changed_ = true;
          continue;
        }
        if (root(c)) mark(b, k);
      }
    }
    bool headed = false;
    for (int b = minfo_->n_bb - 2; b >= 1; --b) {
      if (live_[size_t(b)].empty()) continue;
      bbattribute* bb = minfo_->bb_table[b];
      for (int k = bb->n_code - 1; k >= 0; --k) {
        if ((bb->code[k]->q.flags & QUAD_REMOVED) || live_[size_t(b)][size_t(k)]) continue;
        if (!headed) note("===== DEADCODE ELIMINATION =====\n");
        headed = true;
        changed_ = true;
        keep_null_check_before(minfo_, b, k);
        make_quadruple_nop(minfo_, b, k);
        char line[48];
        snprintf(line, sizeof line, "BB %2d %2d : DEADCODE\n", b, k);
        note(line);
      }
    }
    if (forward_results(minfo_)) changed_ = true;
    again = delete_empty_counted_loop(minfo_, dfa_) != 0;
    if (again) changed_ = true;
    // The dump goes to the method's debug file whenever it is open.
    if (changed_ && (copypropa_trace_on(minfo_) || jit_channel(CH_DEBUG)))
      dump_codeattr(minfo_, minfo_->channels[CH_DEBUG]);
  }
  return 0;
}

}  // namespace

int DeadCode_Q_Optimize(methodinformation* minfo, dfa_attr* dfa) { return DeadCode(minfo, dfa).run(); }

}  // namespace torvane
