#include "jit/torvane/frontend/jit_cha.h"

#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <cstdio>
#include <cstring>

namespace torvane {

namespace {

constexpr uint32_t OPT2_NCHA = 0x1;
constexpr uint32_t kBitsPerWord = 32;
constexpr uint32_t kFirstSubclasses = 4;
constexpr uint32_t kFirstSites = 8;

void* gLock = nullptr;

const char* classKind(const ClassClass* cb) { return jvm::cb_is_interface(cb) ? "IClass" : "Class"; }
const char* superName(const ClassClass* cb) { return cb->superclass ? cb->superclass->name : ""; }
uint32_t slotOf(const methodblock* mb) { return mb->fb.u.offset; }

cha_class* recordOf(const ClassClass* cb) { return static_cast<cha_class*>(cb->jitcha_cb); }

bool bitSet(const cha_class* c, uint32_t slot) {
  JIT_CHECK(slot < c->n_methods);
  return (c->mtable_bits[slot / kBitsPerWord] >> (31 - slot % kBitsPerWord)) & 1u;
}
void clearBit(cha_class* c, uint32_t slot) { c->mtable_bits[slot / kBitsPerWord] &= ~(1u << (31 - slot % kBitsPerWord)); }

template <typename T>
T* allocArray(uint32_t n) {
  return static_cast<T*>(jit_mem_alloc(n * uint32_t(sizeof(T)), MEM_CLASS_DATA));
}

// Grows an array to three halves of its capacity, copying what it holds.
template <typename T>
bool grow(T*& array, uint32_t& capacity, uint32_t used) {
  const uint32_t more = capacity * 3 / 2;
  T* bigger = allocArray<T>(more);
  if (!bigger) return false;
  if (used) memcpy(bigger, array, used * sizeof(T));
  jit_mem_free(array);
  array = bigger;
  capacity = more;
  return true;
}

cha_class* newClass(ClassClass* cb) {
  auto* c = static_cast<cha_class*>(jit_mem_alloc(sizeof(cha_class), MEM_CLASS_DATA));
  if (!c) return nullptr;
  memset(c, 0, sizeof *c);
  c->cb = cb;
  c->max_subclass = kFirstSubclasses;
  c->subcp = allocArray<cha_class*>(kFirstSubclasses);
  if (!c->subcp) {
    jit_mem_free(c);
    return nullptr;
  }
  cb->jitcha_cb = c;
  return c;
}

bool setMethods(cha_class* c) {
  const uint32_t n = c->cb->methodtable_size;
  const uint32_t words = (n + kBitsPerWord - 1) / kBitsPerWord;
  uint32_t* bits = allocArray<uint32_t>(words ? words : 1);
  if (!bits) return false;
  memset(bits, 0xFF, (words ? words : 1) * sizeof(uint32_t));
  if (c->mtable_bits) jit_mem_free(c->mtable_bits);
  c->mtable_bits = bits;
  c->n_mtable = words;
  c->n_methods = n;
  return true;
}

bool appendSubclass(cha_class* to, cha_class* sub) {
  if (to->n_subclass == to->max_subclass && !grow(to->subcp, to->max_subclass, to->n_subclass)) return false;
  to->subcp[to->n_subclass++] = sub;
  return true;
}

void dropSubclass(cha_class* from, const cha_class* sub) {
  for (uint32_t i = 0; i < from->n_subclass; ++i) {
    if (from->subcp[i] != sub) continue;
    jit_gen_printf("  found index=%d\n", int(i));
    from->subcp[i] = from->subcp[from->n_subclass - 1];
    --from->n_subclass;
    return;
  }
}

// The interfaces a class names itself: its constant pool's class entries,
// the resolved ones by their class, the others (the machine resolves them
// lazily) by name among the interfaces of the class's interface table.
// Called under the machine's class lock, which resolution holds too.
ClassClass* namedInterface(ClassClass* cb, int index) {
  jvm::cp_item_type* cp = cb->constantpool;
  if (jvm::cp_resolved(cp, index)) return cp[index].clazz;
  const char* name = cp[cp[index].u & 0xFFFF].cp;
  const jvm::IMethodTable* table = cb->imethodtable;
  for (int i = 0; name && table && i < table->icount; ++i)
    if (ClassClass* intf = table->itable[i].classdescriptor; intf && !strcmp(intf->name, name)) return intf;
  return nullptr;
}

template <typename F>
void forNamedInterfaces(ClassClass* cb, F&& visit) {
  for (int i = 0; i < cb->implements_count; ++i) {
    ClassClass* intf = namedInterface(cb, cb->implements[i]);
    if (intf && jvm::cb_is_interface(intf)) visit(intf);
  }
}

// Writes the general path over every site that still belongs to live code
// and drops the record.
void removeApplies(cha_class* owner, cha_applies* ap) {
  cha_applies** link = &owner->ap_list;
  while (*link && *link != ap) link = &(*link)->next;
  JIT_CHECK(*link == ap);
  *link = ap->next;
  jit_gen_printf("############################################\n");
  for (uint32_t i = 0; i < ap->n_codeinfo; ++i) {
    const cha_patch_site& s = ap->codeinfo[i];
    committed_code* cc = find_committed_code(s.address);
    if (!cc || cc->mb != s.mb || cc->start != s.mbstart || (cc->marks & CC_MARK_REVOKED)) continue;
    jit_gen_printf("### INVALIDATE cp=0x%08x, [%08x] [%s/%s] ###\n", unsigned(uintptr_t(s.address)),
                   unsigned(uintptr_t(s.pinfo)), cc->mb->fb.clazz->name, cc->mb->fb.name);
    cha_apply_patch(s.address, s.pinfo);
  }
  jit_gen_printf("############################################\n");
  jit_mem_free(ap->codeinfo);
  jit_mem_free(ap);
}

void freeApplies(cha_class* c) {
  while (cha_applies* ap = c->ap_list) {
    c->ap_list = ap->next;
    jit_mem_free(ap->codeinfo);
    jit_mem_free(ap);
  }
}

cha_applies* findApplies(const methodblock* mb) {
  const cha_class* c = recordOf(mb->fb.clazz);
  if (!c) return nullptr;
  for (cha_applies* ap = c->ap_list; ap; ap = ap->next)
    if (!strcmp(ap->mb->fb.name, mb->fb.name) && !strcmp(ap->mb->fb.signature, mb->fb.signature)) return ap;
  return nullptr;
}

cha_applies* newApplies(methodblock* mb) {
  cha_class* c = recordOf(mb->fb.clazz);
  JIT_CHECK(c != nullptr);
  auto* ap = static_cast<cha_applies*>(jit_mem_alloc(sizeof(cha_applies), MEM_CLASS_DATA));
  if (!ap) return nullptr;
  ap->codeinfo = allocArray<cha_patch_site>(kFirstSites);
  if (!ap->codeinfo) {
    jit_mem_free(ap);
    return nullptr;
  }
  ap->valid = 1;
  ap->mb = mb;
  ap->max_codeinfo = kFirstSites;
  ap->n_codeinfo = 0;
  ap->next = c->ap_list;
  c->ap_list = ap;
  return ap;
}

// A dependency on any slot the new class defines itself is broken.
void checkOverrides(cha_class* cls, cha_class* ancestor) {
  jit_gen_printf("  curr_cb=%s, super_cb=%s, super_cp=%x, super_ap=%x\n", cls->cb->name, ancestor->cb->name,
                 unsigned(uintptr_t(ancestor)), unsigned(uintptr_t(ancestor->ap_list)));
  cha_applies* ap = ancestor->ap_list;
  while (ap) {
    cha_applies* next = ap->next;
    jit_gen_printf("    ap=%x, mb=%x, ap->mb=%s.%s\n", unsigned(uintptr_t(ap)), unsigned(uintptr_t(ap->mb)),
                   ap->mb->fb.clazz->name, ap->mb->fb.name);
    const uint32_t s = slotOf(ap->mb);
    JIT_CHECK(s != 0 && s < cls->n_methods);
    if (bitSet(cls, s)) {
      jit_gen_printf("    INVALIDATE[%d]: ap->mb=%s/%s.%s\n", int(s), ap->mb->fb.clazz->name, ap->mb->fb.name,
                     ap->mb->fb.signature);
      removeApplies(ancestor, ap);
    }
    ap = next;
  }
}

bool linkInterfaces(cha_class* c) {
  ClassClass* cb = c->cb;
  bool ok = true;
  forNamedInterfaces(cb, [&](ClassClass* intf) {
    cha_class* ic = recordOf(intf);
    if (!ic) return;
    ok = appendSubclass(ic, c) && ok;
    jit_gen_printf(jvm::cb_is_interface(cb) ? "  add interface class to %s\n" : "  add implmementation class to %s\n",
                   intf->name);
  });
  const jvm::IMethodTable* table = cb->imethodtable;
  for (int i = 0; table && i < table->icount; ++i) {
    ClassClass* intf = table->itable[i].classdescriptor;
    if (intf == cb) continue;
    cha_class* ic = recordOf(intf);
    if (!ic) continue;
    ++ic->n_implements;
    jit_gen_printf("  inc implementation count %d of %s\n", int(ic->n_implements), intf->name);
    if (ic->n_implements > 1)
      while (cha_applies* ap = ic->ap_list) {
        jit_gen_printf("  INVALIDATE: ap->mb=%s.%s\n", ap->mb->fb.clazz->name, ap->mb->fb.name);
        removeApplies(ic, ap);
      }
  }
  return ok;
}

// A record whose registration did not finish answers no to every search
// that reaches it.
void markIncomplete(cha_class* c) { c->has_other_loader = 1; }

methodblock* searchOverride(pass_trace_state* ctx, cha_class* r, methodblock* mb, uint32_t s) {
  if (ctx)
    jit_pass_gen_printf(ctx,
                        "search_override_method: class=%s.%s (offset=%d, cb=%x, n_subclass=%d, has_other_loader=%d)\n",
                        r->cb->name, mb->fb.name, int(s), unsigned(uintptr_t(r->cb)), int(r->n_subclass),
                        int(r->has_other_loader));
  if (r->has_other_loader) return nullptr;
  JIT_CHECK(!jvm::cb_is_interface(r->cb));
  for (uint32_t i = 0; i < r->n_subclass; ++i) {
    cha_class* sub = r->subcp[i];
    if (ctx) jit_pass_gen_printf(ctx, "  sub_class=%s\n", sub->cb->name);
    JIT_CHECK(s < sub->n_methods);
    if (bitSet(sub, s)) return nullptr;
    if (!searchOverride(ctx, sub, mb, s)) return nullptr;
  }
  JIT_CHECK(s < r->cb->methodtable_size);
  return r->cb->methodtable->methods[s];
}

methodblock* searchImplementation(pass_trace_state* ctx, cha_class* intf, methodblock* intfMb, uint32_t s,
                                  int* nImpl) {
  JIT_CHECK(jvm::cb_is_interface(intf->cb) && intf->n_implements == 1);
  if (ctx)
    jit_pass_gen_printf(ctx,
                        "search_implemetation_method: iclass=%s.%s (offset=%d, cb=%x, n_subclass=%d, "
                        "has_other_loader=%d, n_impl=%d, recv_cb=%x)\n",
                        intf->cb->name, intfMb->fb.name, int(s), unsigned(uintptr_t(intf->cb)), int(intf->n_subclass),
                        int(intf->has_other_loader), *nImpl, 0u);
  for (cha_class* i = intf; i;) {
    if (ctx) {
      jit_pass_gen_printf(ctx, "IClass=%s, n_impl=%d\n", i->cb->name, int(i->n_implements));
      jit_pass_gen_printf(ctx, "cp->n_subclass=%d\n", int(i->n_subclass));
      jit_pass_gen_printf(ctx, "cp->subcp=%x\n", unsigned(uintptr_t(i->subcp)));
    }
    cha_class* remembered = nullptr;
    for (uint32_t k = 0; k < i->n_subclass; ++k) {
      cha_class* e = i->subcp[k];
      const bool isIntf = jvm::cb_is_interface(e->cb);
      if (ctx) {
        jit_pass_gen_printf(ctx, "  cp->subcp[%d]=%x\n", int(k), unsigned(uintptr_t(e)));
        jit_pass_gen_printf(ctx, "  %s=%s, n_impl=%d\n", isIntf ? "sub_iclass" : "sub_class", e->cb->name,
                            int(e->n_implements));
      }
      if (!isIntf) {
        ClassClass* k2 = e->cb;
        if (ctx) jit_pass_gen_printf(ctx, "  found implementation class = %s\n", k2->name);
        const jvm::IMethodTable* table = k2->imethodtable;
        if (!table) {
          *nImpl = 0;
          return nullptr;
        }
        for (int t = table->icount - 1; t >= 0; --t) {
          if (table->itable[t].classdescriptor != intfMb->fb.clazz) continue;
          const uint32_t slot = table->itable[t].offsets[s];
          JIT_CHECK(slot < k2->methodtable_size);
          methodblock* m = k2->methodtable->methods[slot];
          *nImpl = 1;
          if (ctx)
            jit_pass_gen_printf(ctx, "  implementation class=%s, mb=%s[offset=%d]\n", k2->name, m->fb.name,
                                int(slot));
          return m;
        }
        JIT_CHECK(!"the implementation's interface table lists the interface");
        return nullptr;
      }
      if (e->n_implements == 0) continue;
      if (e->n_implements > 1) {
        *nImpl = 2;
        return nullptr;
      }
      JIT_CHECK(remembered == nullptr);
      remembered = e;
    }
    if (!remembered) {
      *nImpl = 0;
      return nullptr;
    }
    i = remembered;
  }
  return nullptr;
}

// Holds the lock for one scope.
struct cha_locked {
  cha_locked() { cha_lock_enter(); }
  ~cha_locked() { cha_lock_leave(); }
  cha_locked(const cha_locked&) = delete;
  cha_locked& operator=(const cha_locked&) = delete;
};

}  // namespace

bool cha_enabled() { return !(compileOptWord(2) & OPT2_NCHA); }

// The lock lives in the attachment's memory: each attachment makes its own.
void cha_init() {
  const uint32_t size = lvEntry<uint32_t()>(jvm::LV_SYSMON_SIZE)();
  gLock = jit_mem_alloc(size, MEM_ATTACH);
  if (gLock) xvEntry<void(void*)>(jvm::XV_SYSMON_INIT)(gLock);
}

void cha_lock_enter() {
  if (gLock) jvmSysmonEnter(jvmCurrentEnv(), gLock);
}
void cha_lock_leave() {
  if (gLock) jvmSysmonExit(jvmCurrentEnv(), gLock);
}

int cha_add_class(ClassClass* cb, int atStartup) {
  if (!cha_enabled()) return 0;
  cha_locked lock;
  jit_gen_printf("### Add %s%s : %s (->%s), cb=%x, cbLoader=%x\n", classKind(cb),
                 (cb->flags & jvm::CCF_Linked) ? "" : " *", cb->name, superName(cb), unsigned(uintptr_t(cb)),
                 unsigned(uintptr_t(cb->loader)));
  if (atStartup && !(cb->flags & jvm::CCF_Linked)) return 0;
  cha_class* c = recordOf(cb);
  if (!c && !(c = newClass(cb))) return 1;
  if (!setMethods(c)) {
    markIncomplete(c);
    return 1;
  }
  const bool isClass = !jvm::cb_is_interface(cb);
  ClassClass* super = cb->superclass;
  bool complete = true;
  int overrides = 0, defines = 0;
  if (!super) {
    // Only the root class (on this machine also an interface) has none; it
    // overrides and defines nothing and all its bits stay set.
    JIT_CHECK(!strcmp(cb->name, "java/lang/Object") || !isClass);
    complete = linkInterfaces(c);
  } else {
    cha_class* sc = recordOf(super);
    if (!sc && !(sc = newClass(super))) {
      markIncomplete(c);
      return 1;
    }
    if (isClass) complete = appendSubclass(sc, c);
    complete = linkInterfaces(c) && complete;
  }
  if (isClass && super) {
    const uint32_t own = cb->methodtable_size, inherited = super->methodtable_size;
    jit_gen_printf("  tbl_size=%d, stbl_size=%d\n", int(own), int(inherited));
    JIT_CHECK(inherited <= own);
    for (uint32_t i = 0; i < inherited; ++i) {
      methodblock* mine = cb->methodtable->methods[i];
      methodblock* theirs = super->methodtable->methods[i];
      if (mine == theirs) {
        clearBit(c, i);
        continue;
      }
      if (mine && theirs)
        jit_gen_printf("  @override method: %s.%s [%s]\n", mine->fb.name, mine->fb.signature, theirs->fb.clazz->name);
      ++overrides;
    }
    for (uint32_t i = inherited; i < own; ++i) {
      if (methodblock* mine = cb->methodtable->methods[i])
        jit_gen_printf("  @define method: %s.%s\n", mine->fb.name, mine->fb.signature);
      ++defines;
    }
  }
  if (isClass) {
    jit_gen_printf("  $%d methods is overridden. %d methods is defined. %d (%d) methods are included\n", overrides,
                   defines, int(cb->methods_count), int(cb->methodtable_size));
    jit_gen_printf("  ----- check by current hierachy -----\n");
    for (ClassClass* a = super; a; a = a->superclass)
      if (cha_class* ac = recordOf(a)) checkOverrides(c, ac);
  }
  jit_gen_printf("  ----- check by loaded class -----\n");
  if (!complete) markIncomplete(c);
  return complete ? 0 : 1;
}

void cha_remove_class(ClassClass* cb) {
  if (!cha_enabled()) return;
  cha_locked lock;
  jit_gen_printf("### Delete %s : %s (->%s)\n", classKind(cb), cb->name, superName(cb));
  cha_class* c = recordOf(cb);
  if (!c) return;
  freeApplies(c);
  if (cb->superclass && !jvm::cb_is_interface(cb))
    if (cha_class* sc = recordOf(cb->superclass)) {
      jit_gen_printf("  n_subclass=%d\n", int(sc->n_subclass));
      dropSubclass(sc, c);
    }
  jit_gen_printf("  cbImplementsCount(cb)=%d\n", int(cb->implements_count));
  forNamedInterfaces(cb, [&](ClassClass* intf) {
    cha_class* ic = recordOf(intf);
    if (!ic) return;
    jit_gen_printf("  ### Delete %s : %s (->%s)\n", classKind(intf), intf->name, superName(intf));
    jit_gen_printf("  n_subclass=%d\n", int(ic->n_subclass));
    dropSubclass(ic, c);
  });
  jit_mem_free(c->subcp);
  if (c->mtable_bits) jit_mem_free(c->mtable_bits);
  jit_mem_free(c);
  cb->jitcha_cb = nullptr;
}

methodblock* IsDirectBind(pass_trace_state* ctx, methodblock* mb) {
  JIT_CHECK(mb != nullptr);
  if (!cha_enabled()) return nullptr;
  if (ctx)
    jit_pass_gen_printf(ctx, "### IsDirectBind Class %s.%s (offset=%d, loader=%x)\n", mb->fb.clazz->name,
                        mb->fb.name, int(slotOf(mb)), unsigned(uintptr_t(mb->fb.clazz->loader)));
  cha_locked lock;
  if (cha_applies* ap = findApplies(mb)) {
    if (ap->valid) {
      if (ctx) jit_pass_gen_printf(ctx, "### Result: TRUE(0), mb=%s.%s\n", mb->fb.clazz->name, mb->fb.name);
      return mb;
    }
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(0)\n");
    return nullptr;
  }
  cha_class* r = recordOf(mb->fb.clazz);
  if (!r) {
    // A class the analysis never saw (loaded before a failed registration):
    // nothing can be assumed about it.
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(1)\n");
    return nullptr;
  }
  methodblock* m = searchOverride(ctx, r, mb, slotOf(mb));
  if (!m) {
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(1)\n");
    return nullptr;
  }
  if (!newApplies(m)) {
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(2)\n");
    return nullptr;
  }
  if (ctx) {
    jit_pass_gen_printf(ctx, "  add applies2set %s class to %s\n", m->fb.name, m->fb.clazz->name);
    jit_pass_gen_printf(ctx, "### Result: TRUE(1), imb=%s.%s\n", m->fb.clazz->name, m->fb.name);
  }
  return m;
}

methodblock* IsDirectBindIntf(pass_trace_state* ctx, methodblock* intfMb, ClassClass* recvCb, int* nImpl,
                              methodblock** implMb) {
  JIT_CHECK(intfMb != nullptr && recvCb == nullptr);
  *implMb = nullptr;
  if (!cha_enabled()) {
    *nImpl = 2;
    return nullptr;
  }
  cha_locked lock;
  uint32_t s = slotOf(intfMb);
  cha_class* intf = recordOf(intfMb->fb.clazz);
  if (!intf || !jvm::cb_is_interface(intf->cb) || intf->has_other_loader) {
    *nImpl = 2;
    return nullptr;
  }
  *nImpl = int(intf->n_implements);
  if (ctx)
    jit_pass_gen_printf(ctx, "### IsDirectBindIntf Class %s.%s (intf_offset=%d, loader=%x, n_impl=%d)\n",
                        intf->cb->name, intfMb->fb.name, int(s), unsigned(uintptr_t(intf->cb->loader)), *nImpl);
  if (*nImpl != 1) {
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(0)\n");
    return nullptr;
  }
  methodblock* impl = searchImplementation(ctx, intf, intfMb, s, nImpl);
  *implMb = impl;
  if (!impl) return nullptr;
  s = slotOf(impl);
  cha_class* ir = recordOf(impl->fb.clazz);
  methodblock* result = ir ? searchOverride(ctx, ir, impl, s) : nullptr;
  cha_applies* resultAp = nullptr;
  if (result && !(resultAp = findApplies(result)) && !(resultAp = newApplies(result))) {
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(2)\n");
    return nullptr;
  }
  if (!findApplies(intfMb) && !newApplies(intfMb)) {
    if (ctx) jit_pass_gen_printf(ctx, "### Result: FALSE(3)\n");
    if (resultAp) resultAp->valid = 0;
    return nullptr;
  }
  if (ctx) {
    if (result)
      jit_pass_gen_printf(ctx, "### Result: TRUE(4), imb=%s.%s\n", result->fb.clazz->name, result->fb.name);
    else
      jit_pass_gen_printf(ctx, "### Result: FALSE(4)\n");
  }
  return result;
}

void cha_record_patch_site(pass_trace_state*, methodblock* mb, uint8_t* address, void* pinfo, methodblock* owner,
                           void* ownerStart) {
  if (!cha_enabled()) return;
  cha_locked lock;
  cha_applies* ap = findApplies(mb);
  JIT_CHECK(ap != nullptr);
  if (ap->n_codeinfo == ap->max_codeinfo) {
    const bool grown = grow(ap->codeinfo, ap->max_codeinfo, ap->n_codeinfo);
    JIT_CHECK(grown);
  }
  ap->codeinfo[ap->n_codeinfo++] = cha_patch_site{address, pinfo, owner, ownerStart};
}

void cha_apply_patch(uint8_t* address, void* patchRecord) {
  auto* pinfo = static_cast<uint8_t*>(patchRecord);
  const int len = pinfo[4];
  const uint8_t* jump = pinfo + 5;
  if (gDebug.level > 0 && (gDebug.status & 0x4000)) {
    methodblock* callee = nullptr;
    memcpy(&callee, pinfo, sizeof callee);
    fprintf(stderr, "JIT CHA-%c: patch [%d] addr=%08x, patch=%02x%02x", jvm::cb_is_interface(callee->fb.clazz) ? 'i' : 'v',
            len, unsigned(uintptr_t(address)), jump[0], jump[1]);
    if (len != 2) {
      JIT_CHECK(len == 5);
      fprintf(stderr, "%02x%02x%02x", jump[2], jump[3], jump[4]);
    }
    fprintf(stderr, ", overriden mtd= %s.%s%s\n", callee->fb.clazz->name, callee->fb.name, callee->fb.signature);
    fflush(stderr);
  }
  JIT_CHECK(len == 2 || len == 5);
  code_write_window site(address, 5);
  code_write_window saved(pinfo + kChaSavedBytesAt, 5);
  memcpy(pinfo + kChaSavedBytesAt, address, size_t(len));
  auto store16 = [address](uint8_t b0, uint8_t b1) {
    __atomic_store_n(reinterpret_cast<uint16_t*>(address), uint16_t(b0 | b1 << 8), __ATOMIC_RELEASE);
  };
  if (len == 2) {
    store16(jump[0], jump[1]);
    return;
  }
  // A thread arriving meanwhile spins on a jump to itself, never on half a
  // jump.
  store16(0xEB, 0xFE);
  memcpy(address + 2, jump + 2, 3);
  __atomic_thread_fence(__ATOMIC_RELEASE);
  store16(jump[0], jump[1]);
}

}  // namespace torvane
