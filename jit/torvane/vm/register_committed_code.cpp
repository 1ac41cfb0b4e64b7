// Registry of compiled code.
#include "jit/torvane/vm/register_committed_code.h"

#include "jit/torvane/vm/gen_gate.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/string_equals.h"
#include "jit/torvane/vm/vector_random.h"

#include <sched.h>

#include <atomic>
#include <cstring>

namespace torvane {
namespace {

committed_code* gRoot = nullptr;
int gCount = 0;
bool gCached = false;

// The lock: a gate word (-1 free) and a reader count.
std::atomic<int32_t> gGate{-1};
std::atomic<int32_t> gReaders{0};

// The lookup cache: 128 slots of (address, answer), written as one
// eight-byte compare-and-exchange.
constexpr int kCacheSlots = 128;
std::atomic<uint64_t> gCache[kCacheSlots];

uint64_t slotValue(const void* key, committed_code* answer) {
  return uint64_t(uintptr_t(key)) | (uint64_t(uintptr_t(answer)) << 32);
}

// ---------------------------------------------------------------- tree
committed_code* rotateRight(committed_code* n) {
  committed_code* l = n->left;
  n->left = l->right;
  l->right = n;
  n->balance = n->balance + 1 - std::min(l->balance, 0);
  l->balance = l->balance + 1 + std::max(n->balance, 0);
  return l;
}

committed_code* rotateLeft(committed_code* n) {
  committed_code* r = n->right;
  n->right = r->left;
  r->left = n;
  n->balance = n->balance - 1 - std::max(r->balance, 0);
  r->balance = r->balance - 1 + std::min(n->balance, 0);
  return r;
}

committed_code* rebalance(committed_code* n) {
  if (n->balance < -1) {
    if (n->left->balance > 0) n->left = rotateLeft(n->left);
    return rotateRight(n);
  }
  if (n->balance > 1) {
    if (n->right->balance < 0) n->right = rotateRight(n->right);
    return rotateLeft(n);
  }
  return n;
}

// Answers whether the subtree grew.
bool insert(committed_code*& n, committed_code* cc) {
  if (!n) {
    cc->left = cc->right = cc->next = nullptr;
    cc->balance = 0;
    cc->count = 1;
    n = cc;
    return true;
  }
  if (cc->start == n->start) {
    JIT_CHECK(n->start == n->end && cc->start == cc->end);
    cc->next = n->next;
    n->next = cc;
    ++n->count;
    return false;
  }
  bool left = uintptr_t(cc->start) < uintptr_t(n->start);
  if (!insert(left ? n->left : n->right, cc)) return false;
  n->balance += left ? -1 : 1;
  if (n->balance == 0) return false;
  if (n->balance == -1 || n->balance == 1) return true;
  n = rebalance(n);
  return false;
}

// Removes the largest node of the subtree into *max; answers whether the
// subtree shrank.
bool removeMax(committed_code*& n, committed_code** max) {
  if (!n->right) {
    *max = n;
    n = n->left;
    return true;
  }
  if (!removeMax(n->right, max)) return false;
  n->balance -= 1;
  if (n->balance == -1) return false;
  if (n->balance == 0) return true;
  int childBalance = n->left->balance;
  n = rebalance(n);
  return childBalance != 0;
}

// Takes cc out of the subtree; answers whether the subtree shrank.
bool remove(committed_code*& n, committed_code* cc) {
  JIT_CHECK(n != nullptr);
  if (cc->start == n->start) {
    JIT_CHECK(n->count > 0);
    if (--n->count > 0) {
      JIT_CHECK(n->start == n->end);
      if (n == cc) {
        committed_code* heir = cc->next;
        heir->balance = cc->balance;
        heir->count = cc->count;
        heir->left = cc->left;
        heir->right = cc->right;
        n = heir;
      } else {
        committed_code* p = n;
        while (p->next && p->next != cc) p = p->next;
        JIT_CHECK(p->next == cc);
        p->next = cc->next;
      }
      cc->next = nullptr;
      return false;
    }
    JIT_CHECK(n == cc);
    if (n->left && n->right) {
      committed_code* heir = nullptr;
      bool shrank = removeMax(n->left, &heir);
      heir->left = n->left;
      heir->right = n->right;
      heir->balance = n->balance;
      n = heir;
      if (!shrank) return false;
      n->balance += 1;
      if (n->balance == 1) return false;
      if (n->balance == 0) return true;
      int childBalance = n->right->balance;
      n = rebalance(n);
      return childBalance != 0;
    }
    n = n->left ? n->left : n->right;
    return true;
  }
  bool left = uintptr_t(cc->start) < uintptr_t(n->start);
  if (!remove(left ? n->left : n->right, cc)) return false;
  n->balance += left ? 1 : -1;
  if (n->balance == 1 || n->balance == -1) return false;
  if (n->balance == 0) return true;
  int childBalance = left ? n->right->balance : n->left->balance;
  n = rebalance(n);
  return childBalance != 0;
}

void traceNode(const committed_code* n, int depth) {
  char mark = n->balance == -1 ? 'L' : n->balance == 0 ? 'B' : n->balance == 1 ? 'R' : '?';
  jit_code_printf("%*s[%c%d]%x-%x (cnt=%d)\n", depth, "", mark, depth, unsigned(uintptr_t(n->start)),
                  unsigned(uintptr_t(n->end)), n->count);
}

void printTree(committed_code* n, int depth) {
  if (!n) return;
  printTree(n->left, depth + 1);
  traceNode(n, depth);
  printTree(n->right, depth + 1);
}

// In order; nodes with an empty range are not visited.
void committed_code_tree_walk(committed_code* n, int depth, committed_code_visitor visit, void* arg, int verbose) {
  if (!n) return;
  committed_code_tree_walk(n->left, depth + 1, visit, arg, verbose);
  if (verbose) traceNode(n, depth);
  if (n->start != n->end) visit(n, depth, arg);
  committed_code_tree_walk(n->right, depth + 1, visit, arg, verbose);
}

// Height of the subtree; -1 when a balance is wrong.
int checkedHeight(committed_code* n) {
  if (!n) return 0;
  int l = checkedHeight(n->left);
  int r = checkedHeight(n->right);
  if (l < 0 || r < 0 || n->balance < -1 || n->balance > 1 || n->balance != r - l) return -1;
  return 1 + std::max(l, r);
}

void checkTree() {
  if (checkedHeight(gRoot) >= 0) return;
  printTree(gRoot, 0);
  jit_internal_error("registry tree balanced", __FILE__, __LINE__);
}

committed_code* plainLookup(const void* address) {
  auto a = uintptr_t(address);
  committed_code* n = gRoot;
  while (n) {
    if (a < uintptr_t(n->start))
      n = n->left;
    else if (a == uintptr_t(n->start) || uintptr_t(n->end) >= a)
      return n;
    else
      n = n->right;
  }
  return nullptr;
}

// Resets the method of a deregistered range to its prepared state.
void resetMethod(committed_code* cc) {
  methodblock* mb = cc->mb;
  if (!mb || (cc->marks & CC_MARK_REVOKED) || cc->start == cc->end) return;
  if (mb->CompiledCode < cc->start || mb->CompiledCode > cc->end) return;
  mb->fb.access &= ~jvm::ACC_MACHINE_COMPILED;
  mb->CompiledCodeFlags &= ~CCF_COMPILED;
  // The gate (made at preparation) takes the method back to the compile
  // entry, so that compiled callers that call through CompiledCode still
  // arrive; without a gate area the method has no compiled entry at all.
  mb->CompiledCode = nullptr;
  gen_gate(mb);
  // A native method's invoker depends on its library kind, which the
  // machine's native linker tells.
  JIT_CHECK(!(mb->fb.access & jvm::ACC_NATIVE) || gInterface.lv[jvm::LV_LINK_NATIVE] != 0);
  mb->invoker = prepared_invoker(mb);
}

// ---------------------------------------------------------------- replacement
struct replacement_entry_row {
  const char* name;
  const char* signature;
  replacement_installer installer;  // set once the hand-written body exists
  bool pentiumOnly;
  bool used;
};
struct replacement_class_row {
  const char* className;
  int count;
  replacement_entry_row* entries;
  ClassClass* cb;
};
replacement_entry_row gStringEntries[] = {{"equals", "(Ljava/lang/Object;)Z", &string_equals_install, false, false}};
replacement_entry_row gRandomEntries[] = {{"next", "(I)I", &random_next_install, true, false}};
replacement_entry_row gVectorEntries[] = {
    {"elementAt", "(I)Ljava/lang/Object;", &vector_element_at_install, false, false},
    {"indexOf", "(Ljava/lang/Object;)I", &vector_index_of_install, false, false},
    {"indexOf", "(Ljava/lang/Object;I)I", &vector_index_of_from_install, false, false},
    {"removeElementAt", "(I)V", &vector_remove_element_at_install, false, false},
    {"removeElement", "(Ljava/lang/Object;)Z", &vector_remove_element_install, false, false},
    {"contains", "(Ljava/lang/Object;)Z", &vector_contains_install, false, false},
};
replacement_class_row gReplacements[] = {
    {"java/lang/String", 1, gStringEntries, nullptr},
    {"java/util/Random", 1, gRandomEntries, nullptr},
    {"java/util/Vector", 6, gVectorEntries, nullptr},
};

}  // namespace

// ---------------------------------------------------------------- lock
// The gate is taken by whoever moves it from -1 to 0. A reader holds it
// only for the moment of changing the count; a writer keeps it, and only
// when no reader is in. A waiting writer does not stop readers entering,
// so a reader may enter again while it is already in (a revoke's lookups).
namespace {
bool takeGate() {
  if (gGate.fetch_add(1) + 1 == 0) return true;
  gGate.fetch_sub(1);
  sched_yield();
  return false;
}
void countReader(int32_t delta) {
  while (!takeGate()) {
  }
  gReaders.fetch_add(delta);
  gGate.fetch_sub(1);
}
}  // namespace

void registry_reader_enter() { countReader(1); }
void registry_reader_leave() { countReader(-1); }
void registry_writer_enter() {
  for (;;) {
    if (gGate.fetch_add(1) + 1 == 0 && gReaders.load() == 0) return;
    gGate.fetch_sub(1);
    sched_yield();
  }
}
void registry_writer_leave() { gGate.fetch_sub(1); }

// ---------------------------------------------------------------- registry
void registry_init() {
  gRoot = nullptr;
  gCount = 0;
  gGate = -1;
  gReaders = 0;
  for (auto& slot : gCache) slot.store(0);
  gCached = (gStart.processorType == PROCESSOR_PENTIUM || gStart.processorType == PROCESSOR_PENTIUM_PRO) &&
            !(compileOptWord(2) & 0x200);
  replacement_reset();
}

bool registry_uses_cache() { return gCached; }

void register_committed_code0(committed_code* cc, methodblock* mb, void* start, void* end, methodinformation*) {
  JIT_CHECK(cc != nullptr);
  cc->mb = mb;
  cc->start = start;
  cc->end = end;
  if (compile_context* ctx = current_compile_context()) {
    cc->glue = ctx->glue;
    cc->frameDescription = ctx->frameDescription;
    cc->contextLast = ctx->reserved[1];
  }
  cc->marks = 0;
  if (start != end)
    JIT_CHECK(((uintptr_t(end) + 7) & ~uintptr_t(7)) - uintptr_t(mb->CompiledCode) >= kUnloadedMethodSize ||
              !mb->CompiledCode);
  registry_writer_enter();
  jit_rt_printf("register_committed_code0: cc=%x, mb=%x, range=%x-%x, ee=%x (%s.%s%s)\n", unsigned(uintptr_t(cc)),
                unsigned(uintptr_t(mb)), unsigned(uintptr_t(start)), unsigned(uintptr_t(end)),
                unsigned(uintptr_t(jvmCurrentEnv())), mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
  insert(gRoot, cc);
  ++gCount;
  // A cached miss for an address of the new range would hide it.
  for (auto& slot : gCache) {
    uint64_t v = slot.load();
    auto key = uintptr_t(uint32_t(v));
    if (key && uint32_t(v >> 32) == 0 && key >= uintptr_t(start) && key <= uintptr_t(end)) slot.compare_exchange_strong(v, 0);
  }
  checkTree();
  registry_writer_leave();
}

void deregister_committed_code(committed_code* const* records, int n) {
  registry_writer_enter();
  for (int i = 0; i < n; ++i) {
    committed_code* cc = records[i];
    if (!cc) continue;
    jit_rt_printf("deregister_committed_code: cc=%x, mb=%x, range=%x-%x, ee=%x\n", unsigned(uintptr_t(cc)),
                  unsigned(uintptr_t(cc->mb)), unsigned(uintptr_t(cc->start)), unsigned(uintptr_t(cc->end)),
                  unsigned(uintptr_t(jvmCurrentEnv())));
    resetMethod(cc);
    remove(gRoot, cc);
    --gCount;
    for (auto& slot : gCache) {
      uint64_t v = slot.load();
      if (uint32_t(v >> 32) == uint32_t(uintptr_t(cc))) slot.compare_exchange_strong(v, 0);
    }
    checkTree();
  }
  registry_writer_leave();
}

committed_code* find_committed_code(const void* address) {
  if (gCached) {
    std::atomic<uint64_t>& slot = gCache[uintptr_t(address) & (kCacheSlots - 1)];
    uint64_t v = slot.load();
    if (v != 0 && uint32_t(v) == uint32_t(uintptr_t(address)))
      return reinterpret_cast<committed_code*>(uintptr_t(uint32_t(v >> 32)));
    registry_reader_enter();
    committed_code* answer = plainLookup(address);
    // Written only while no writer can change the tree, so that a slot
    // never outlives the record it names.
    if (address) slot.compare_exchange_strong(v, slotValue(address, answer));
    registry_reader_leave();
    return answer;
  }
  registry_reader_enter();
  committed_code* answer = plainLookup(address);
  registry_reader_leave();
  return answer;
}

methodblock* find_method_of_code(const void* address) {
  committed_code* cc = find_committed_code(address);
  return cc ? cc->mb : nullptr;
}

void mark_committed_code_revoked(committed_code* cc) { cc->marks |= CC_MARK_REVOKED; }

void walk_committed_codes(committed_code_visitor visit, void* arg, int verbose) {
  registry_reader_enter();
  committed_code_tree_walk(gRoot, 0, visit, arg, verbose);
  registry_reader_leave();
}

int registry_count() {
  registry_reader_enter();
  int n = gCount;
  registry_reader_leave();
  return n;
}

// ---------------------------------------------------------------- catch matching
void* testCatcher(int tryRegion, jvm::CatchFrame* table, int length, ClassClass* exceptionClass, int* useObject) {
  jit_rt_printf("enter testCatcher (ee=%x, tr#=%d, cf=%x, len=%d, cb=%s[%x])\n", unsigned(uintptr_t(jvmCurrentEnv())),
                tryRegion, unsigned(uintptr_t(table)), length, exceptionClass->name,
                unsigned(uintptr_t(exceptionClass)));
  if (tryRegion == -1) {
    jit_rt_printf(" try region no == -1! return!\n");
    return nullptr;
  }
  JIT_CHECK(tryRegion >= 0 && tryRegion < length);
  jvm::CatchFrame& cf = table[tryRegion];
  auto* ccf = static_cast<compiled_catch_frame*>(table[0].compiled_CatchFrame) + tryRegion;
  jit_rt_printf(" cf[%d] (catchType=%d, start=%x, end=%x, handler=%x)\n", tryRegion, cf.catchType, cf.start_pc,
                cf.end_pc, cf.handler_pc);
  jit_rt_printf("ccf=%x, ccf->n_catcher=%d\n", unsigned(uintptr_t(ccf)), ccf->n_catcher);
  void* handler = nullptr;
  for (int i = 0; i < ccf->n_catcher && !handler; ++i) {
    const catcher& c = ccf->catchers[i];
    if (!c.className) {
      jit_rt_printf("  -- class(%s) is caught by finally.\n", exceptionClass->name);
      handler = c.handler;
      *useObject = c.useObject;
      break;
    }
    for (ClassClass* k = exceptionClass; k && k->superclass; k = k->superclass) {
      bool same = strcmp(k->name, c.className) == 0;
      jit_rt_printf("  -- class(%s) == catcher(%s) ? %s", k->name, c.className, same ? "yes\n" : "no\n");
      if (same) {
        handler = c.handler;
        *useObject = c.useObject;
        break;
      }
    }
  }
  jit_rt_printf("leave testCatcher (ret=%x, use_object=%d)\n", unsigned(uintptr_t(handler)), handler ? *useObject : 0);
  return handler;
}

ClassClass* dispatched_exception_class(ExecEnv* ee, const char* className) {
  JIT_CHECK(ee != nullptr && ee->jit_ee.exec_mode != jvm::EXECMODE_JITCOMPILE);
  auto findClass = lvEntry<ClassClass*(ExecEnv*, const char*, int, int)>(jvm::LV_FIND_CLASS);
  ClassClass* cb = findClass(ee, className, 1, 0);
  if (!cb) {
    ee->exceptionKind = 0;
    cb = findClass(ee, "java/lang/UnknownError", 1, 0);
  }
  if (!cb) {
    ee->exc = lvEntry<void*(ExecEnv*)>(jvm::LV_MAKE_EXCEPTION)(ee);
    ee->exceptionKind = 1;
    return nullptr;
  }
  ee->exceptionKind = 1;
  ee->exc = nullptr;
  return cb;
}

// ---------------------------------------------------------------- replacement
int replacement_row(ClassClass* cb) {
  for (int r = 0; r < 3; ++r) {
    if (strcmp(cb->name, gReplacements[r].className) == 0) {
      gReplacements[r].cb = cb;
      return r;
    }
  }
  return -1;
}

int replacement_entry(int row, methodblock* mb) {
  if (row < 0) return -1;
  bool pentium = gStart.processorType == PROCESSOR_PENTIUM || gStart.processorType == PROCESSOR_PENTIUM_PRO;
  replacement_class_row& r = gReplacements[row];
  for (int e = 0; e < r.count; ++e) {
    replacement_entry_row& entry = r.entries[e];
    if (entry.used || !entry.installer || (entry.pentiumOnly && !pentium)) continue;
    if (strcmp(entry.name, mb->fb.name) == 0 && strcmp(entry.signature, mb->fb.signature) == 0) return e;
  }
  return -1;
}

void replacement_apply(methodblock* mb, int row, int entry) {
  replacement_entry_row& e = gReplacements[row].entries[entry];
  e.installer(mb);
  e.used = true;
}

void replacement_reset() {
  for (replacement_class_row& r : gReplacements) {
    r.cb = nullptr;
    for (int e = 0; e < r.count; ++e) r.entries[e].used = false;
  }
}

}  // namespace torvane
