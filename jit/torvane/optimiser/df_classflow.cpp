// Class flow analysis (see df_classflow.h).
#include "jit/torvane/optimiser/df_classflow.h"

#include "jit/torvane/optimiser/df_abstract_stack.h"
#include "jit/torvane/optimiser/df_nullcheck.h"
#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>
#include <string>

namespace torvane {
namespace {

int gDisabled = -1;

constexpr int32_t kClasses = 64;
constexpr uint32_t kSetLimit = 0x40000;

// Where a class table entry's class comes from.
constexpr uint32_t kFromNew = 0x40000000u;  // the object was made here: the class is exact
constexpr uint32_t kFromSig = 0x20000000u;  // a signature or a cast declares it
constexpr uint32_t kFromFb = 0x10000000u;   // a field's declared type (the entry holds the field block)
constexpr uint32_t kMadeUnresolved = 0x80000000u;

// Slot kinds of the class-flow walks.
enum : int32_t {
  kOther = 0,
  kLocal = 1,        // value: the local loaded
  kConst = 2,        // value: the constant
  kNew = 3,          // ptr: the class made
  kNewType = 4,      // name: a primitive array's type or java/lang/String
  kNewObjArray = 5,  // ptr: the element class of a new object array
  kNewMultiArray = 6,  // ptr: the array class; flag: dimensions
  kLocalElem = 7,    // value: the array's local; flag: the depth below it
  kElem = 8,         // name: an array element's type
  kSig = 9,          // name: a type a signature gives
  kCast = 10,        // ptr: the class a cast checked
  kField = 11,       // ptr: the field block of a loaded reference field
  kInt = 12,
  kFloat = 13,
  kLong = 14,
  kDouble = 15,
};
// Slot flags: the value was copied on the stack (it has more than one
// user); the object comes from an unresolved allocation or call.
constexpr uint32_t kCopied = 0x80000000u;
constexpr uint32_t kUnresolvedSlot = 0x40000000u;
constexpr uint32_t kDepthMask = 0x3F;

struct Slot {
  int32_t itag, itype;  // itype 1: one of a long or double pair
  int32_t value;
  int32_t block, index;
  uint32_t flag;
  const void* ptr;
  const char* name;
  int32_t len;
};

struct Entry {
  const void* cls;  // class block, the field block of an entry from a field, or none
  const char* name;
  int32_t len;
  uint32_t flags;
};

// One change of a tracked local's set at a store.
enum : uint8_t { kSC = 1, kCP = 2, kAA = 3 };
struct Transfer {
  uint8_t kind;
  int16_t target, source;  // tracked numbers; source: the copied or array local
  uint8_t cls, depth;
};

struct BlockRecord {
  uint64_t* in;
  uint64_t* out;
  Transfer* transfers;
  int32_t count, capacity;
};

uint64_t classBit(int32_t n) { return uint64_t(1) << (63 - n); }
bool fileTrace() { return gDebug.level >= 20 && (gDebug.status & DEBUG_STATUS_DFAO); }

// An object of class C passes a cast or instance test to T: the machine
// decides, interfaces and arrays included.
bool passesTo(const void* c, jvm::ClassClass* t) {
  return c && jvmIsSubclassOf(static_cast<jvm::ClassClass*>(const_cast<void*>(c)), t) != 0;
}

// A type name as an entry keeps it: one leading "L" skipped where asked,
// and a trailing ";" dropped from a name that is then neither a class
// descriptor nor an array's.
void normalise(const char** name, int32_t* len, bool skipL) {
  if (skipL && *len > 0 && (*name)[0] == 'L') ++*name, --*len;
  if (*len > 0 && (*name)[0] != 'L' && (*name)[0] != '[' && (*name)[*len - 1] == ';') --*len;
}

class ClassFlow {
 public:
  ClassFlow(methodinformation* minfo, dfa_attr* dfa) : minfo_(minfo), dfa_(dfa) {}

  int run() {
    const int32_t nlocals = minfo_->nlocals;
    tracked_ = alloc<int16_t>(nlocals);
    locals_ = alloc<int16_t>(nlocals);
    blocks_ = alloc<BlockRecord>(minfo_->n_bb);
    tosmax_ = int32_t(minfo_->maxstack);
    tos_ = tosmax_ <= 64 ? small_ : alloc<Slot>(tosmax_);
    if (!tracked_ || !locals_ || !blocks_ || !tos_) return 1;
    for (int32_t k = 0; k < nlocals; ++k) tracked_[k] = locals_[k] = -1;
    memset(blocks_, 0, sizeof(BlockRecord) * size_t(minfo_->n_bb));
    seedSignature();
    walk(false);
    if (!tableUsed_) return 0;
    dumpCode(true);
    logClasses();
    solve();
    dumpCode(true);
    logClasses();
    dumpSets();
    walk(true);
    dumpCode(false);
    return 0;
  }

 private:
  template <typename T>
  T* alloc(int32_t n) {
    return static_cast<T*>(wmem_alloc(minfo_->wsid_local, uint32_t(n > 0 ? n : 1) * sizeof(T)));
  }
  // The tracked number of a local, given out by the first walk only.
  int32_t track(int32_t local) {
    if (local < 0 || local >= minfo_->nlocals) return -1;
    if (tracked_[local] < 0 && !apply_) {
      locals_[ntracked_] = int16_t(local);
      tracked_[local] = int16_t(ntracked_++);
    }
    return tracked_[local];
  }
  int32_t localOf(int32_t tracked) const { return tracked >= 0 && tracked < ntracked_ ? locals_[tracked] : -1; }

  // The table entry of a class, added when new (0 once the table is full).
  int32_t findEntry(const void* cls, const char* name, int32_t len, uint32_t flags) {
    tableUsed_ = true;
    for (int32_t n = nclasses_ - 1; n >= 1; --n) {
      Entry& e = table_[n];
      if (e.len != len || e.flags != flags || memcmp(e.name, name, size_t(len)) != 0) continue;
      if (!cls) return n;
      if (!e.cls) e.cls = cls;
      if (e.cls == cls) return n;
      // Only two fields of one declared type keep entries of their own.
      JIT_CHECK(flags & kFromFb);
    }
    if (nclasses_ >= kClasses) return 0;
    table_[nclasses_] = Entry{cls, name, len, flags};
    return nclasses_++;
  }
  void record(int32_t b, Transfer t) {
    BlockRecord& r = blocks_[b];
    if (r.count == r.capacity) {
      const int32_t capacity = r.capacity ? 2 * r.capacity : 4;
      Transfer* grown = alloc<Transfer>(capacity);
      if (r.count) memcpy(grown, r.transfers, sizeof(Transfer) * size_t(r.count));
      r.transfers = grown;
      r.capacity = capacity;
    }
    r.transfers[r.count++] = t;
  }
  // A store's change of a local: recorded by the first walk, made at once
  // by the second.
  void change(const Transfer& t) {
    if (!apply_) record(bbidx_, t);
    else transfer(current_, t);
  }

  // The receiver and the reference parameters hold what the signature
  // declares, from the entry block on.
  void seedSignature() {
    const methodblock* mb = minfo_->mb_back_chain;
    const char* sig = mb->fb.signature;
    JIT_CHECK(sig && sig[0] == '(');
    int32_t local = 0;
    bbidx_ = 0;
    if (!(mb->fb.access & jvm::ACC_STATIC)) {
      const jvm::ClassClass* cb = mb->fb.clazz;
      const int32_t t = track(0);
      if (t >= 0) record(0, Transfer{kSC, int16_t(t), -1, uint8_t(findEntry(cb, cb->name, int32_t(strlen(cb->name)), kFromSig)), 0});
      local = 1;
    }
    for (const char* p = sig + 1; *p && *p != ')';) {
      const char* start = p;
      while (*p == '[') ++p;
      if (*p == 'L') {
        while (*p && *p != ';') ++p;
        if (*p) ++p;
      } else if (*p) {
        ++p;
      }
      const bool reference = start[0] == 'L' || start[0] == '[';
      if (reference) {
        const int32_t t = track(local);
        if (t >= 0)
          record(0, Transfer{kSC, int16_t(t), -1, uint8_t(findEntry(nullptr, start, int32_t(p - start), kFromSig)), 0});
      }
      local += (start[0] == 'J' || start[0] == 'D') ? 2 : 1;
    }
  }

  // The method's code (with its information first) on the debug trace.
  void dumpCode(bool withInfo) {
    FILE* s = minfo_->channels[CH_DEBUG];
    if (!fileTrace() || !s || !jit_thread_filter_passes()) return;
    if (withInfo) dump_method_info(minfo_, s);
    dump_codeattr(minfo_, s);
  }

  // The class table and, above level 20, the transfer lists.
  void logClasses() {
    if (!fileTrace()) return;
    const methodblock* mb = minfo_->mb_back_chain;
    jit_method_debug_printf(minfo_, "========== Classflow LOG %s ==========\n", mb->fb.name);
    for (int32_t n = 0; n < nclasses_; ++n) {
      const Entry& e = table_[n];
      const char* from = (e.flags & kFromNew) ? " (From NEW)" : (e.flags & kFromSig) ? " (From SIG)"
                         : (e.flags & kFromFb) ? " (From FB)" : "";
      jit_method_debug_printf(minfo_, "%2d: %c (%08x)%-17s %.*s\n", n, (e.flags & kMadeUnresolved) ? '#' : ' ',
                              unsigned(uintptr_t(e.cls)), from, int(e.len > 255 ? 255 : e.len), e.name ? e.name : "");
    }
    if (gDebug.level < 21) return;
    jit_method_debug_printf(minfo_, "== %s ==\n", mb->fb.name);
    for (int32_t b = 0; b <= minfo_->n_bb - 2; ++b) {
      const BlockRecord& r = blocks_[b];
      if (r.count == 0) continue;
      jit_method_debug_printf(minfo_, "%3d: ", b);
      for (int32_t k = 0; k < r.count; ++k) {
        const Transfer& t = r.transfers[k];
        if (t.kind == kSC)
          jit_method_debug_printf(minfo_, "(SC%d,%d)", localOf(t.target), t.cls);
        else if (t.kind == kCP)
          jit_method_debug_printf(minfo_, "(CP%d,%d)", localOf(t.target), localOf(t.source));
        else
          jit_method_debug_printf(minfo_, "(AA%d,%d(%d))", localOf(t.target), localOf(t.source), t.depth);
      }
      jit_method_debug_printf(minfo_, "\n");
    }
  }
  // A set as one digit per class table entry, a blank before every eighth.
  std::string setText(uint64_t set) const {
    std::string text;
    for (int32_t n = 0; n < nclasses_; ++n) {
      if (n > 0 && n % 8 == 0) text += ' ';
      text += (set & classBit(n)) ? '1' : '0';
    }
    return text;
  }
  // Every block's solved entry and exit sets.
  void dumpSets() {
    if (!fileTrace()) return;
    jit_method_debug_printf(minfo_, "=== objrefnum = %d\n", ntracked_);
    for (int32_t b = 0; b <= minfo_->n_bb - 2; ++b) {
      const BlockRecord& r = blocks_[b];
      bool head = false;
      for (int32_t t = 0; t < ntracked_; ++t) {
        if (r.in[t] == 0 && r.out[t] == 0) continue;
        if (!head) jit_method_debug_printf(minfo_, "BB[%3d]:     in\tout\n", b);
        head = true;
        jit_method_debug_printf(minfo_, "\t%3d: %s\t", localOf(t), setText(r.in[t]).c_str());
        jit_method_debug_printf(minfo_, "%s\n", setText(r.out[t]).c_str());
      }
    }
  }

  // The first class of a set, most significant bit first; 0 when empty.
  static int32_t firstClass(uint64_t set) { return set ? __builtin_clzll(set) : 0; }

  // The element class of an array local's first class, depth levels below
  // it: the entry of its name, or 0.
  // The name of the element depth levels below the array local's first
  // class (after that level's "[" and one "L"); false when it has none.
  bool elementName(const uint64_t* sets, int32_t array, int32_t depth, const char** name, int32_t* len) const {
    if (array < 0) return false;
    const int32_t c = firstClass(sets[array]);
    if (c == 0) return false;
    const Entry& e = table_[c];
    if (depth + 1 > e.len || e.name[depth] != '[') return false;
    *name = e.name + depth + 1;
    *len = e.len - depth - 1;
    if (*len > 0 && (*name)[0] == 'L') ++*name, --*len;
    return true;
  }
  int32_t elementClass(const uint64_t* sets, int32_t array, int32_t depth) {
    const char* name;
    int32_t len;
    return elementName(sets, array, depth, &name, &len) ? findEntry(nullptr, name, len, kFromSig) : 0;
  }
  // The descriptor of an array of the class, kept in the method's pool.
  const char* objectArrayName(const void* element, int32_t* len) {
    const std::string name = std::string("[L") + static_cast<const jvm::ClassClass*>(element)->name + ";";
    *len = int32_t(name.size());
    return keep(name);
  }
  void transfer(uint64_t* sets, const Transfer& t) {
    switch (t.kind) {
      case kSC: sets[t.target] = classBit(t.cls); return;
      case kCP: sets[t.target] = sets[t.source]; return;
      case kAA: sets[t.target] = classBit(elementClass(sets, t.source, t.depth)); return;
      default: JIT_CHECK(false);
    }
  }

  void solve() {
    const int32_t n = minfo_->n_bb;
    for (int32_t b = 0; b < n; ++b) {
      blocks_[b].in = alloc<uint64_t>(ntracked_);
      blocks_[b].out = alloc<uint64_t>(ntracked_);
      memset(blocks_[b].in, 0, sizeof(uint64_t) * size_t(ntracked_));
      memset(blocks_[b].out, 0, sizeof(uint64_t) * size_t(ntracked_));
    }
    std::string saved(sizeof(uint64_t) * size_t(ntracked_), '\0');
    std::string work(size_t(n), '\1');
    const bbattribute* entry = minfo_->bb_table[0];
    for (bool again = true; again;) {
      again = false;
      bool changed = false;
      for (int32_t i = 0; i < minfo_->n_dfs_list; ++i) {
        const int32_t b = minfo_->dfs_list[i];
        JIT_CHECK(b >= 0 && b < n);
        if (!work[size_t(b)]) continue;
        work[size_t(b)] = 0;
        BlockRecord& r = blocks_[b];
        memcpy(saved.data(), r.out, saved.size());
        memcpy(r.out, r.in, saved.size());
        for (int32_t k = 0; k < r.count; ++k) transfer(r.out, r.transfers[k]);
        if (memcmp(saved.data(), r.out, saved.size()) != 0) changed = again = true;
        if (b == n - 1) continue;  // the exit block lists its predecessors
        const bbattribute* bb = minfo_->bb_table[b];
        for (int32_t k = bb->n_fwd_entry - 1; k >= 0; --k) {
          const int32_t s = bb->fwd_entry[k] < 0 ? -bb->fwd_entry[k] : bb->fwd_entry[k];
          JIT_CHECK(s < n);
          if (changed) work[size_t(s)] = 1;
          // A handler is entered from anywhere in its region: it knows no
          // class of any local.
          const uint64_t unknown = (bb == entry && k > 0) ? classBit(0) : 0;
          for (int32_t t = 0; t < ntracked_; ++t) blocks_[s].in[t] |= r.out[t] | unknown;
        }
      }
    }
  }

  // The abstract stack.
  void reset() { tostop_ = 0; }
  void push(int32_t tag, int32_t value = -1, const void* ptr = nullptr, const char* name = nullptr, int32_t len = 0,
            uint32_t flag = 0) {
    df_stack_push(tos_, &tostop_, tosmax_, Slot{tag, 0, value, bbidx_, index_, flag, ptr, name, len});
  }
  void pushName(int32_t tag, const char* name, uint32_t flag = 0) {
    push(tag, -1, nullptr, name, int32_t(strlen(name)), flag);
  }
  void pushDouble(int32_t tag) {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ + 1 >= tosmax_) {
      reset();
      return;
    }
    tos_[tostop_++] = Slot{tag, 1, -1, bbidx_, index_, 0, nullptr, nullptr, 0};
    tos_[tostop_++] = Slot{tag, 1, -1, bbidx_, index_, 0, nullptr, nullptr, 0};
  }
  bool pop(Slot* out) {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ <= 0) return false;
    *out = tos_[--tostop_];
    if (out->itype != 0) {
      if (fileTrace())
        jit_method_debug_printf(minfo_, "CLASSFLOW: PopSingle ??? %s bbidx:%d idx:%d itype != tt_single\n",
                                minfo_->mb_back_chain->fb.name, bbidx_, index_);
      reset();
      return false;
    }
    return true;
  }
  void popDouble() {
    df_stack_check(tostop_, tosmax_);
    // Two words of whatever kind: the slots below stay known.
    if (tostop_ >= 2)
      tostop_ -= 2;
    else
      reset();
  }
  void drop(int32_t n) {
    df_stack_check(tostop_, tosmax_);
    tostop_ = tostop_ > n ? tostop_ - (n > 0 ? n : 0) : 0;
  }
  void markTop() {
    df_stack_check(tostop_, tosmax_);
    if (tostop_ >= 1) tos_[tostop_ - 1].flag |= kCopied;
  }

  static void nop(codeattribute* c) {
    c->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
    memset(c->word, 0, sizeof c->word);
    c->operand = 0;
    c->operand2 = 0;
  }

  // The single class entry a tracked local can hold now, or none (-1).
  int32_t singleEntry(int32_t local) const {
    if (!apply_ || local < 0 || local >= minfo_->nlocals || tracked_[local] < 0) return -1;
    const uint64_t set = current_[tracked_[local]];
    if (set == 0 || (set & (set - 1)) != 0) return -1;
    return __builtin_clzll(set);
  }
  // The constant pool of the block's code.
  jvm::ClassClass* poolClass(const bbattribute* bb) const {
    return (bb->mcontext ? bb->mcontext : minfo_->mb_back_chain)->fb.clazz;
  }
  // The class a resolved cast or instance test names, or none.
  jvm::ClassClass* target(const bbattribute* bb, const codeattribute* c) const {
    if (c->op & CATTR_UNRESOLVED) return nullptr;
    const jvm::cp_item_type* cp = poolClass(bb)->constantpool;
    const int index = c->operand;
    if (!cp || index <= 0 || jvm::cp_tag(cp, index) != jvm::CONSTANT_Class || !jvm::cp_resolved(cp, index)) return nullptr;
    return static_cast<jvm::ClassClass*>(cp[index].p);
  }

  void store(bbattribute* bb, codeattribute* c, int32_t local) {
    Slot a{};
    const bool have = pop(&a);
    if (have && a.itag == kLocal && a.value == local) {
      // A load stored straight back: both go when nothing else uses it.
      if (!(a.flag & kCopied) && a.block == bbidx_ && a.index >= 0 && a.index < index_ &&
          Get_OPC(bb->code[a.index]->op) == OPC_ALOAD) {
        nop(bb->code[a.index]);
        nop(c);
        dfa_->flags |= DFA_NOPS_TO_REMOVE;
      }
      return;
    }
    // Values loaded from the local before the store no longer stand for it.
    for (int32_t i = 0; i < tostop_; ++i)
      if ((tos_[i].itag == kLocal || tos_[i].itag == kLocalElem) && tos_[i].value == local) tos_[i].itag = kOther;
    const int32_t t = track(local);
    JIT_CHECK(t >= 0 || local < 0 || local >= minfo_->nlocals);
    if (t < 0) return;
    Transfer tr{kSC, int16_t(t), -1, 0, 0};
    if (!have) {
      change(tr);
      return;
    }
    const uint32_t made = (a.flag & kUnresolvedSlot) ? kFromNew | kMadeUnresolved : kFromNew;
    switch (a.itag) {
      case kLocal: {
        const int32_t s = track(a.value);
        if (s >= 0) tr = Transfer{kCP, int16_t(t), int16_t(s), 0, 0};
        break;
      }
      case kNew: case kNewMultiArray: {
        const auto* cb = static_cast<const jvm::ClassClass*>(a.ptr);
        tr.cls = uint8_t(findEntry(cb, cb->name, int32_t(strlen(cb->name)), made));
        break;
      }
      case kNewObjArray: {
        int32_t len;
        const char* name = objectArrayName(a.ptr, &len);
        tr.cls = uint8_t(findEntry(nullptr, name, len, made));
        break;
      }
      case kNewType: case kElem: case kSig: case kCast: case kField: {
        const char* name = a.name;
        int32_t len = a.len;
        const void* cls = nullptr;
        uint32_t flags = a.itag == kNewType ? kFromNew : kFromSig;
        if (a.itag == kCast) {
          cls = a.ptr;
          name = static_cast<const jvm::ClassClass*>(a.ptr)->name;
          len = int32_t(strlen(name));
        } else if (a.itag == kField) {
          cls = a.ptr;
          name = static_cast<const jvm::fieldblock*>(a.ptr)->signature;
          len = int32_t(strlen(name));
          flags = kFromFb;
        }
        normalise(&name, &len, true);
        tr.cls = uint8_t(findEntry(cls, name, len, flags));
        break;
      }
      case kLocalElem: {
        const int32_t s = track(a.value);
        if (s >= 0) tr = Transfer{kAA, int16_t(t), int16_t(s), 0, uint8_t(a.flag & kDepthMask)};
        break;
      }
      default: break;  // nothing known: class 0
    }
    change(tr);
  }
  // A copy of a name built here, kept in the method's pool.
  const char* keep(const std::string& text) {
    auto* copy = static_cast<char*>(wmem_alloc(minfo_->wsid, uint32_t(text.size() + 1)));
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
  }

  // A cast is known to pass when the local holds one class only: one this
  // method made whose class the machine finds a subclass of the target
  // (interfaces followed), or one a cast or declaration names
  // exactly (for an interface target only an earlier cast to it, since a
  // value declared of an interface type need not implement it).
  void cast(bbattribute* bb, codeattribute* c) {
    markTop();
    Slot a{};
    const bool have = pop(&a);
    jvm::ClassClass* t = target(bb, c);
    if (!t) {
      push(kOther);
      return;
    }
    if (apply_ && have && a.itag == kLocal) {
      const int32_t n = singleEntry(a.value);
      if (n >= 0) {
        const Entry& e = table_[n];
        const bool interface = (t->access & jvm::ACC_INTERFACE) != 0;
        bool passes = false;
        if (!(e.flags & kFromNew)) {
          passes = e.len > 0 && int32_t(strlen(t->name)) == e.len && memcmp(t->name, e.name, size_t(e.len)) == 0 &&
                   (!interface || e.cls == t);
        } else {
          passes = passesTo(e.cls, t);
          if (!passes && e.len > 0) {
            c->op &= ~(CATTR_CAST_HINT_OBJECT | CATTR_CAST_HINT_ARRAY);
            c->op |= e.name[0] == '[' ? CATTR_CAST_HINT_ARRAY : CATTR_CAST_HINT_OBJECT;
          }
        }
        if (passes) {
          a.flag &= ~kCopied;
          nop(c);
          dfa_->flags |= DFA_NOPS_TO_REMOVE;
          if (fileTrace()) jit_method_debug_printf(minfo_, "bbidx:%d codeidx:%d CHECKCAST -> NOP\n", bbidx_, index_);
        }
      }
    }
    if (!have || a.itag == kOther || (t->access & jvm::ACC_FINAL)) {
      push(kCast, -1, t);
    } else {
      df_stack_push(tos_, &tostop_, tosmax_, a);
    }
  }

  void instanceTest(bbattribute* bb, codeattribute* c) {
    Slot a{};
    const bool have = pop(&a);
    if (apply_ && have && a.itag == kLocal && !(a.flag & kCopied) && a.block == bbidx_ && a.index >= 0 &&
        a.index < index_ && Get_OPC(bb->code[a.index]->op) == OPC_ALOAD) {
      const int32_t n = singleEntry(a.value);
      jvm::ClassClass* t = target(bb, c);
      if (n >= 0 && t && (table_[n].flags & kFromNew) && passesTo(table_[n].cls, t)) {
        nop(bb->code[a.index]);
        nop(c);
        c->op = OPC_ICONST;
        c->q.imm = 1;
        c->q.flags2 |= QUAD_CONSTANT;
        dfa_->flags |= DFA_NOPS_TO_REMOVE;
        if (fileTrace()) jit_method_debug_printf(minfo_, "bbidx:%d codeidx:%d INSTANCEOF -> ICONST 1\n", bbidx_, index_);
      }
    }
    push(kInt);
  }

  // An inlining guard on a receiver this method made: its outcome is known
  // and the branch that cannot be taken goes.
  void guard(bbattribute* bb, codeattribute* c) {
    Slot a{};
    const bool have = pop(&a);
    const uint32_t kind = opcodeKind(c->op);
    if (!apply_ || !have || (kind != 1 && kind != 2) || a.itag != kLocal || (a.flag & kCopied)) return;
    const int32_t n = singleEntry(a.value);
    if (n < 0 || !(table_[n].flags & kFromNew)) return;
    const auto* m = reinterpret_cast<const methodblock*>(uintptr_t(c->word[2]));
    const auto* cls = static_cast<const jvm::ClassClass*>(table_[n].cls);
    if (!m) return;
    bool result;
    if (kind == 2) {
      result = cls && m->fb.clazz == cls;
    } else {
      if (!cls || !cls->methodtable || m->fb.u.offset >= cls->methodtable_size) return;
      result = cls->methodtable->methods[m->fb.u.offset] == m;
    }
    if (c->operand != JMP_EQ && c->operand != JMP_NE) return;
    if (fileTrace())
      jit_method_debug_printf(minfo_, "bbidx:%d codeidx:%d ACMP1_CHECK%s %s %s\n", bbidx_, index_,
                              kind == 2 ? "CLASS" : "MB", kind == 2 ? m->fb.clazz->name : m->fb.name,
                              result ? "EQ" : "NE");
    const int taken = (c->operand == JMP_EQ) == result;
    if (NullCheck_FoldAcmp1(minfo_, bb, &bb->code[index_], a.block, a.index, taken)) dfa_->flags |= DFA_CFG_CHANGED;
  }

  // What the slot says of an argument's class, as nodes of its map entry.
  stackmap_desc* node(uint8_t kind, const void* record, bool exact, stackmap_desc* next) {
    auto* d = static_cast<stackmap_desc*>(wmem_alloc(minfo_->wsid, sizeof(stackmap_desc)));
    if (!d) return nullptr;
    memset(d, 0, sizeof *d);
    d->flags = exact ? STACKMAP_DESC_NEW : 0;
    d->kind = kind;
    d->record = record;
    d->next = next;
    return d;
  }
  stackmap_desc* textNode(const char* name, int32_t len, bool exact, stackmap_desc* next) {
    stackmap_desc* d = node(STACKMAP_DESC_TEXT, nullptr, exact, next);
    if (d) {
      d->text = name;
      d->length = uint16_t(len);
    }
    return d;
  }
  stackmap_desc* describe(const Slot& s) {
    switch (s.itag) {
      case kLocal: {
        const int32_t t = s.value >= 0 && s.value < minfo_->nlocals ? tracked_[s.value] : -1;
        const uint64_t set = t >= 0 ? current_[t] : 0;
        if (set == 0 || (set & classBit(0))) return nullptr;
        stackmap_desc* list = nullptr;
        for (int32_t n = kClasses - 1; n >= 1; --n) {
          if (!(set & classBit(n))) continue;
          const Entry& e = table_[n];
          const bool exact = (e.flags & kFromNew) != 0;
          if (e.flags & kFromFb)
            list = node(STACKMAP_DESC_RECORD, e.cls, false, list);
          else if (e.cls)
            list = node(STACKMAP_DESC_CLASS, e.cls, exact, list);
          else
            list = textNode(e.name, e.len, exact, list);
        }
        return list;
      }
      case kNew: case kNewMultiArray: return node(STACKMAP_DESC_CLASS, s.ptr, true, nullptr);
      case kCast: return node(STACKMAP_DESC_CLASS, s.ptr, false, nullptr);
      case kField: return node(STACKMAP_DESC_RECORD, s.ptr, false, nullptr);
      case kNewObjArray: {
        int32_t len;
        const char* name = objectArrayName(s.ptr, &len);
        return textNode(name, len, true, nullptr);
      }
      case kNewType: case kElem: case kSig: {
        const char* name = s.name;
        int32_t len = s.len;
        normalise(&name, &len, true);
        return textNode(name, len, s.itag == kNewType, nullptr);
      }
      case kLocalElem: {
        const int32_t t = s.value >= 0 && s.value < minfo_->nlocals ? tracked_[s.value] : -1;
        const char* name;
        int32_t len;
        if (!elementName(current_, t, int32_t(s.flag & kDepthMask), &name, &len)) return nullptr;
        return textNode(name, len, false, nullptr);
      }
      default: return nullptr;
    }
  }
  // The argument classes of a call, as a map of the stack there.
  void argumentMap(codeattribute** slot, int32_t n) {
    if (n <= 0) return;
    if (tostop_ < n) {
      reset();
      return;
    }
    const int32_t t = tostop_;
    codeattribute* c = *slot;
    if (c->map) {
      drop(n);
      return;
    }
    auto* map = static_cast<stackmap*>(
        wmem_alloc(minfo_->wsid, uint32_t(sizeof(stackmap_entry)) * uint32_t(t + 1)));
    if (!map) {
      drop(n);
      return;
    }
    memset(map, 0, sizeof(stackmap_entry) * size_t(t + 1));
    map->count = t;
    for (int32_t k = t - n; k < t; ++k) {
      const Slot& s = tos_[k];
      if (s.itype == 1) {
        ++k;  // a long or double pair
        continue;
      }
      map->entries[k].desc = describe(s);
    }
    c->map = map;
    drop(n);
    if (fileTrace()) dump_stackmap(minfo_, slot);
  }

  // The rules of the loads that give an object of a declared type.
  void field(bbattribute* bb, const codeattribute* c, int32_t index) {
    if (c->word[5]) {
      push(kField, -1, reinterpret_cast<const void*>(uintptr_t(c->word[5])));
      return;
    }
    jvm::ClassClass* cb = poolClass(bb);
    const jvm::cp_item_type* cp = cb->constantpool;
    if (index > 0 && cp && jvm::cp_tag(cp, index) == jvm::CONSTANT_Fieldref && minfo_->prt) {
      if (const char* sig = resolver_get_field_signature(cb, index, minfo_->prt, true)) {
        pushName(kSig, sig);
        return;
      }
    }
    push(kOther);
  }
  void callResult(bbattribute* bb, const codeattribute* c) {
    if (opcodeKind(c->op) == 12) {
      push(kOther);
      return;
    }
    const char* sig = nullptr;
    if (!(c->op & CATTR_UNRESOLVED) && c->q.imm) {
      sig = reinterpret_cast<const methodblock*>(uintptr_t(c->q.imm))->fb.signature;
    } else if (c->operand > 0 && minfo_->prt) {
      jvm::ClassClass* cb = poolClass(bb);
      const jvm::cp_item_type* cp = cb->constantpool;
      const uint8_t tag = cp ? jvm::cp_tag(cp, c->operand) : 0;
      const char *name = nullptr, *className = nullptr;
      if ((tag == jvm::CONSTANT_Methodref || tag == jvm::CONSTANT_InterfaceMethodref) &&
          resolver_get_method_names(cb, c->operand, minfo_->prt, true, &name, &sig, &className) != 0)
        sig = nullptr;
    }
    const char* ret = sig ? strchr(sig, ')') : nullptr;
    if (!ret || !ret[1]) {
      push(kOther);
      return;
    }
    pushName(kSig, ret + 1, (c->op & CATTR_UNRESOLVED) ? kUnresolvedSlot : 0);
  }
  void allocation(bbattribute* bb, const codeattribute* c) {
    const bool unresolved = (c->op & CATTR_UNRESOLVED) != 0;
    if (c->word[5]) {
      push(kNew, -1, reinterpret_cast<const void*>(uintptr_t(c->word[5])), nullptr, 0, unresolved ? kUnresolvedSlot : 0);
      return;
    }
    const jvm::cp_item_type* cp = poolClass(bb)->constantpool;
    const int index = c->operand;
    if (cp && index > 0 && jvm::cp_tag(cp, index) == jvm::CONSTANT_Class) {
      if (jvm::cp_resolved(cp, index)) {
        push(kNew, -1, cp[index].p, nullptr, 0, kUnresolvedSlot);
        return;
      }
      const int name = int(cp[index].u & 0xFFFF);
      if (name > 0 && jvm::cp_tag(cp, name) == jvm::CONSTANT_Utf8) {
        pushName(kSig, cp[name].cp, kUnresolvedSlot);
        return;
      }
    }
    push(kOther);
  }
  void element(Slot* a, bool have) {
    if (!have) {
      push(kOther);
      return;
    }
    auto rest = [&](const char* name) {
      if (name && name[0] == '[') pushName(kElem, name + 1);
      else push(kOther);
    };
    switch (a->itag) {
      case kLocal: push(kLocalElem, a->value); return;
      case kLocalElem:
        if (tostop_ >= tosmax_) {
          reset();
          return;
        }
        tos_[tostop_] = *a;
        tos_[tostop_].flag = (a->flag & ~kDepthMask) | ((a->flag + 1) & kDepthMask);
        tos_[tostop_].block = bbidx_;
        tos_[tostop_].index = index_;
        ++tostop_;
        return;
      case kNew: case kNewMultiArray: rest(static_cast<const jvm::ClassClass*>(a->ptr)->name); return;
      case kNewObjArray: pushName(kElem, static_cast<const jvm::ClassClass*>(a->ptr)->name); return;
      case kNewType: case kElem: case kSig: rest(a->name); return;
      case kField: rest(static_cast<const jvm::fieldblock*>(a->ptr)->signature); return;
      default: push(kOther); return;
    }
  }

  void walk(bool applying) {
    apply_ = applying;
    tostop_ = 0;
    df_walk_blocks(minfo_, [&](int32_t b) { return minfo_->bb_table[b]->n_bwd_entry; },
                   [&](int32_t b, bbattribute* bb, bool carried) {
                     if (!carried) tostop_ = 0;
                     bbidx_ = b;
                     if (applying) current_ = blocks_[b].in;
                     for (int32_t k = 0; k < bb->n_code; ++k) {
                       index_ = k;
                       step(bb, k);
                     }
                     return true;
                   });
  }

  void step(bbattribute* bb, int32_t k) {
    codeattribute* c = bb->code[k];
    const uint32_t opc = Get_OPC(c->op);
    Slot a{};
    switch (opc) {
      case OPC_ALOAD: push(kLocal, c->local); return;
      case OPC_ASTORE: store(bb, c, c->local); return;
      case OPC_ICONST: case OPC_ACONST: push(kConst, int32_t(c->q.imm)); return;
      case OPC_NEW: allocation(bb, c); return;
      case OPC_NEWARRAY: {
        static const char* const kTypes[] = {"[Z", "[C", "[F", "[D", "[B", "[S", "[I", "[J"};
        drop(1);
        JIT_CHECK(c->operand >= 4 && c->operand <= 11);
        pushName(kNewType, kTypes[c->operand - 4]);
        return;
      }
      case OPC_ANEWARRAY:
        drop(1);
        if (!(c->op & CATTR_UNRESOLVED) && c->word[5])
          push(kNewObjArray, -1, reinterpret_cast<const void*>(uintptr_t(c->word[5])), nullptr, 0, 1);
        else
          push(kOther);
        return;
      case OPC_MULTIANEWARRAY:
        drop(c->operand2);
        if (!(c->op & CATTR_UNRESOLVED) && c->word[5])
          push(kNewMultiArray, -1, reinterpret_cast<const void*>(uintptr_t(c->word[5])), nullptr, 0, c->operand2);
        else
          push(kOther);
        return;
      case OPC_SCONST: pushName(kNewType, (c->op & CATTR_SCONST_CLASS) ? "java/lang/Class" : "java/lang/String"); return;
      case OPC_AGETFIELD:
        drop(1);
        field(bb, c, int32_t(c->word[1]));
        return;
      case OPC_AGETSTATIC: field(bb, c, c->operand); return;
      case OPC_AALOAD: {
        drop(1);
        const bool have = pop(&a);
        element(&a, have);
        return;
      }
      case OPC_CHECKCAST: cast(bb, c); return;
      case OPC_INSTANCEOF: instanceTest(bb, c); return;
      case OPC_ACMP1: guard(bb, c); return;
      case OPC_DUP: case OPC_DUP2: case OPC_DUPX1: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
        df_stack_shuffle(tos_, &tostop_, tosmax_, opc, [&](int32_t from) {
          for (int32_t i = from; i < tostop_; ++i) tos_[i].flag |= kCopied;
        });
        return;
      case OPC_STLD: {
        // A store that keeps the stored value on the stack: the store rule,
        // then the value back as it was (marked copied).
        markTop();
        if (opcodeKind(c->op) != 2) return;
        const bool have = tostop_ > 0;
        if (have) a = tos_[tostop_ - 1];
        store(bb, c, c->local);
        if (have) df_stack_push(tos_, &tostop_, tosmax_, a);
        return;
      }
      case OPC_IINVOKE: case OPC_FINVOKE: case OPC_LINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
      case OPC_ANYINVOKE: {
        const int32_t n = c->operand2 & 0xFF;
        if (apply_)
          argumentMap(&bb->code[k], n);
        else
          drop(n);
        switch (opc) {
          case OPC_IINVOKE: push(kInt); return;
          case OPC_FINVOKE: push(kFloat); return;
          case OPC_LINVOKE: pushDouble(kLong); return;
          case OPC_DINVOKE: pushDouble(kDouble); return;
          case OPC_AINVOKE: callResult(bb, c); return;
          default: return;
        }
      }
      default: effect(c, opc); return;
    }
  }

  // The stack effect of the instructions the walks do not look into.
  void effect(codeattribute* c, uint32_t opc) {
    switch (opc) {
      case OPC_OTHERS: {
        const uint32_t kind = opcodeKind(c->op);
        if (kind == OTHERS_OP_RETURN || kind == OTHERS_OP_RET) {
          reset();
          return;
        }
        if (kind < OTHERS_OP_RETURN || kind > OTHERS_OP_NOP) {
          if (fileTrace()) jit_method_debug_printf(minfo_, "Bad SUBOPCODE for OPC_OTHERS no=%d\n", int(kind));
          JIT_CHECK(!"a known sub-operation of OPC_OTHERS");
        }
        return;
      }
      case OPC_ILOAD: case OPC_IGETSTATIC: push(kInt); return;
      case OPC_FLOAD: case OPC_FCONST: case OPC_FGETSTATIC: push(kFloat); return;
      case OPC_ELOAD: case OPC_EALOAD: push(kOther); return;
      case OPC_LLOAD: case OPC_LCONST: case OPC_LGETSTATIC: pushDouble(kLong); return;
      case OPC_DLOAD: case OPC_DCONST: case OPC_DGETSTATIC: pushDouble(kDouble); return;
      case OPC_ISTORE: case OPC_ICMP1: case OPC_FSTORE: case OPC_SWITCH: case OPC_MONITOR: case OPC_IPUTSTATIC:
      case OPC_FPUTSTATIC: case OPC_APUTSTATIC: case OPC_POP: case OPC_ESTORE: case OPC_EASTORE:
        drop(1);
        return;
      case OPC_ATHROW: drop(1); return;
      case OPC_LSTORE: case OPC_DSTORE: case OPC_LPUTSTATIC: case OPC_DPUTSTATIC: case OPC_POP2: popDouble(); return;
      case OPC_IOP2: case OPC_IALOAD: drop(2); push(kInt); return;
      case OPC_FALOAD: drop(2); push(kFloat); return;
      case OPC_FOP2: case OPC_FCMP2: case OPC_EADDR: drop(2); push(kOther); return;
      case OPC_LALOAD: drop(2); pushDouble(kLong); return;
      case OPC_DALOAD: drop(2); pushDouble(kDouble); return;
      case OPC_IOP1: case OPC_IGETFIELD: case OPC_ARRAYLENGTH: case OPC_F2I: drop(1); push(kInt); return;
      case OPC_FOP1: case OPC_FGETFIELD: case OPC_I2F: drop(1); push(kFloat); return;
      case OPC_LDCTABLE: drop(1); push(kOther); return;
      case OPC_LGETFIELD: case OPC_I2L: case OPC_F2L: drop(1); pushDouble(kLong); return;
      case OPC_DGETFIELD: case OPC_I2D: case OPC_F2D: drop(1); pushDouble(kDouble); return;
      case OPC_IASTORE: case OPC_FASTORE: case OPC_AASTORE: drop(3); return;
      case OPC_LASTORE: case OPC_DASTORE: popDouble(); drop(2); return;
      case OPC_ICMP2: case OPC_ACMP2: case OPC_IPUTFIELD: case OPC_FPUTFIELD: case OPC_APUTFIELD: drop(2); return;
      case OPC_LPUTFIELD: case OPC_DPUTFIELD: popDouble(); drop(1); return;
      case OPC_LOP2: popDouble(); popDouble(); pushDouble(kLong); return;
      case OPC_DOP2: popDouble(); popDouble(); pushDouble(kDouble); return;
      case OPC_LOP15: drop(1); popDouble(); pushDouble(kLong); return;
      case OPC_LOP1: case OPC_D2L: popDouble(); pushDouble(kLong); return;
      case OPC_DOP1: case OPC_L2D: popDouble(); pushDouble(kDouble); return;
      case OPC_LCMP2: case OPC_DCMP2: popDouble(); popDouble(); push(kInt); return;
      case OPC_L2I: case OPC_D2I: popDouble(); push(kInt); return;
      case OPC_L2F: case OPC_D2F: popDouble(); push(kFloat); return;
      case OPC_IINC: case OPC_GOTO: case OPC_SYNCENTER: case OPC_SYNCEXIT: case OPC_CHA_PATCH: return;
      case OPC_POPN: drop(c->operand); return;
      case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_FCMOVE_I: drop(4); push(kOther); return;
      case OPC_LCMOVE_I: case OPC_DCMOVE_I: popDouble(); popDouble(); drop(2); push(kOther); return;
      default: reset(); return;  // returns, subroutine calls and anything else
    }
  }

  methodinformation* minfo_;
  dfa_attr* dfa_;
  int16_t* tracked_ = nullptr;  // per local: its tracked number, or -1
  int16_t* locals_ = nullptr;   // per tracked number: its local
  int32_t ntracked_ = 0;
  Entry table_[kClasses] = {};
  int32_t nclasses_ = 1;
  bool tableUsed_ = false;
  BlockRecord* blocks_ = nullptr;
  uint64_t* current_ = nullptr;
  bool apply_ = false;
  Slot small_[64];
  Slot* tos_ = nullptr;
  int32_t tostop_ = 0, tosmax_ = 0, bbidx_ = 0, index_ = 0;
};

}  // namespace

int cf_main(methodinformation* minfo, dfa_attr* dfa) {
  if (df_environment_switch("DISABLE_CLASSFLOW", &gDisabled) != 0) return 0;
  if (minfo->n_invoke <= 0 || minfo->nlocals == 0 || minfo->n_jsr_entry > 0 || minfo->maxstack == 0) return 0;
  if (uint64_t(uint32_t(minfo->n_bb)) * uint32_t(minfo->nlocals) * 16 > kSetLimit) return 0;
  ClassFlow pass(minfo, dfa);
  return pass.run();
}

}  // namespace torvane
