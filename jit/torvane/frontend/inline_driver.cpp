// Method inlining's analysis and execution drivers (see inline_driver.h).
#include "jit/torvane/frontend/inline_driver.h"

#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_pattern.h"
#include "jit/torvane/frontend/inline_native.h"
#include "jit/torvane/frontend/inline_traits.h"
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/frontend/loop_structure.h"
#include "jit/torvane/frontend/loop_transform.h"
#include "jit/torvane/frontend/param_uses.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/quadruples/triv_invoke.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace torvane {

namespace {

// Options of the first option word that switch a kind of inlining off.
constexpr uint32_t OPT1_NINLININGILOOP = 0x4;
constexpr uint32_t OPT1_NINLININGOLOOP = 0x8;
constexpr uint32_t OPT1_NINLININGWOREC = 0x10;
constexpr uint32_t OPT1_NNORMINLINING = 0x40;
constexpr uint32_t OPT1_NEXTTAILREC = 0x200;
constexpr uint32_t OPT1_NVINLINING = 0x400;
constexpr uint32_t OPT1_NSYNCINLINING = 0x800;

}  // namespace

bool inlineTrace(const methodinformation* minfo) {
  return gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_INLINING) && minfo->channels[CH_IL] &&
         jit_thread_filter_passes();
}

namespace {

void stepHeader(methodinformation* minfo, const char* title) {
  if (inlineTrace(minfo)) trace_optimizer_step(minfo, title);
}

void stepDump(methodinformation* minfo) {
  if (!inlineTrace(minfo)) return;
  dump_method_info(minfo, minfo->channels[CH_IL]);
  dump_codeattr(minfo, minfo->channels[CH_IL]);
}

// The unspecialised copy, dumped as a method of its own: the copied blocks
// and their counts, without the depth-first list and loops of the method.
void copyDump(methodinformation* minfo, const spec_copy& copy) {
  if (!inlineTrace(minfo)) return;
  methodinformation view = *minfo;
  view.bb_table = copy.blocks;
  view.n_bb = view.bb_table_size = copy.n_bb;
  view.dfs_list = nullptr;
  view.n_dfs_list = 0;
  view.n_loops = 0;
  view.n_jsr_entry = 0;
  view.n_syncpairs = copy.n_syncpairs;
  view.n_invoke = copy.n_invoke;
  view.n_unresolve = copy.n_unresolve;
  view.n_objcache = copy.n_objcache;
  dump_method_info(&view, minfo->channels[CH_IL]);
  dump_codeattr(&view, minfo->channels[CH_IL]);
}

void driverEnd(methodinformation* minfo, const char* title) {
  if (!inlineTrace(minfo)) return;
  const methodblock* mb = minfo->mb_back_chain;
  FILE* s = minfo->channels[CH_IL];
  const std::string line(80, 'M');
  jit_fprintf(s, "\n\n\n%s\n", line.c_str());
  jit_fprintf(s, "---------- END of %s (%s %s %s) ----------\n", title, mb->fb.clazz->name, mb->fb.name,
              mb->fb.signature);
  jit_fprintf(s, "%s\n", line.c_str());
}

bool isStaticMb(const methodblock* mb) { return (mb->fb.access & jvm::ACC_STATIC) != 0; }

// A virtual call whose target cannot be overridden: the method or its class
// is final, or the method is private.
bool finalTarget(const methodblock* t) {
  return (t->fb.access & (jvm::ACC_FINAL | jvm::ACC_PRIVATE)) || (t->fb.clazz->access & jvm::ACC_FINAL);
}

// The callee facts the splice needs: no handlers, no subroutines, every
// reference of its code resolved now.
bool calleeSummaryInlinable(const MIsinfoT* cmi) {
  return (cmi->attr & MISINFO_PRESCANNED) && cmi->n_jsr == 0 &&
         !(cmi->attr & (MISINFO_RUNTIME_CHECK | MISINFO_UNRESOLVED));
}

// A dispatched call whose target may be overridden, or an interface call
// bound to the interface's one implementation: it is expanded only under a
// guard.
bool guarded(const MIilistT* mp) {
  return (mp->attr & MILIST_SPECIALIZED) &&
         (!(mp->attr & MILIST_FINAL_TARGET) || milist_kind(mp) == MILIST_KIND_INTERFACE);
}

// A call inside a handler's range keeps its call: the callee's blocks,
// appended behind the method's, would lie outside the range.
bool inTryRegion(const methodblock* mb, uint32_t pc) {
  for (int i = 0; i < mb->exception_table_length; ++i)
    if (pc >= mb->exception_table[i].start_pc && pc < mb->exception_table[i].end_pc) return true;
  return false;
}

void setClass(MIilistT* mp, uint32_t cls) {
  mp->attr = (mp->attr & ~MILIST_CLASS) | (cls << MILIST_CLASS_SHIFT);
}

// The pc after a call becomes a block start, so that the call ends its
// block and its successor is where the callee's returns go.
void addBoundaryAfterCall(MIsinfoT* mi, const MIilistT* mp) {
  const uint32_t next = mp->_pc + (milist_kind(mp) == MILIST_KIND_INTERFACE ? 5 : 3);
  JIT_CHECK(next < mi->_mb->code_length);
  if (bv_test(mi->_bb_boundaries, next)) return;
  bv_set(mi->_bb_boundaries, next);
  bv_set(mi->_reachable_bb_boundaries, next);
  ++mi->n_bb;
}

// A summary of the callee, prescanned in this compilation; none when the
// prescan refuses it.
MIsinfoT* createCalleeSummary(methodinformation* minfo, methodblock* callee, ExecEnv* ee) {
  auto* cmi = static_cast<MIsinfoT*>(wmem_alloc(minfo->wsid, sizeof(MIsinfoT)));
  memset(cmi, 0, sizeof(*cmi));
  cmi->_mb = callee;
  if (prescan_method(minfo, cmi, ee) != 0) return nullptr;
  if (ee && jvm::exceptionOccurred(ee)) return nullptr;
  enter_misinfo(miainfo_of(minfo), cmi);
  return cmi;
}

}  // namespace

namespace {

// A call of a trivial method whose body replaces the call when its
// quadruples are made: a static, nonvirtual or super call, or a virtual
// call under a guard (bound there to a direct call of the method), the
// constant or field resolved; a synchronized body is framed by its monitor,
// and a class not initialised yet (linked) is initialised where the call
// stood. The site stays a candidate and is not inlined.
bool markTrivialCall(methodinformation* minfo, MIilistT* mp, methodblock* t) {
  if (compileOptWord(2) & OPT2_NTRIVINLINING) return false;
  const uint32_t op = mp->attr & MILIST_INVOKE_OP;
  const bool isStatic = op == INVOKE_OP_STATIC || op == INVOKE_OP_STATIC_QUICK;
  // A dispatched call only under its guard; one the analysis binds on the
  // method's own receiver (the target is overridden) keeps that path.
  const bool guardedVirtual = (op == INVOKE_OP_VIRTUAL || op == INVOKE_OP_VIRTUAL_QUICK ||
                               op == INVOKE_OP_VIRTUAL_QUICK_W) &&
                              (mp->attr & MILIST_GUARDED_CALL) && !mp->receiver_only;
  if (!isStatic && !guardedVirtual && op != INVOKE_OP_NONVIRTUAL && op != INVOKE_OP_NONVIRTUAL_QUICK &&
      op != INVOKE_OP_SUPER_QUICK)
    return false;
  if (isStatic != isStaticMb(t) || (t->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) return false;
  if (isStatic && !(t->fb.clazz->flags & jvm::CCF_Linked)) return false;
  const int kind = Get_Triv_Method_Type_mb(t);
  switch (kind) {
    case TRIV_NULL_METHOD: case TRIV_RETURN2BYTE: case TRIV_RETURN3BYTE: break;
    case TRIV_GET_STATIC: case TRIV_PUT_STATIC: if (!isStatic) return false; break;
    // A static method reading its argument's field would need the null
    // check its call does not make.
    case TRIV_GET_FIELD: case TRIV_PUT_FIELD: if (isStatic) return false; break;
    default: return false;
  }
  if (!triv_method_resolvable(miainfo_of(minfo)->ee, t)) return false;
  if (kind == TRIV_GET_STATIC || kind == TRIV_PUT_STATIC) {
    const jvm::fieldblock* f = triv_method_field(t);
    if (!f || !(f->clazz->flags & jvm::CCF_Linked)) return false;
  }
  mp->attr = (mp->attr & ~MILIST_ENABLE_INLINING) | MILIST_CANDIDATE | MILIST_TRIVIAL_CALL;
  mb_set_compile_status(t, MB_INLINABLE | MB_STACKFRAME_TRAVERSAL_SAFE);
  return true;
}

// An empty callee, or a short one the traits find may be inlined directly
// (one not taken as a trivial call): safe for stack-frame traversal, and
// the site marked useless or small; directly so when it is not dispatched.
bool markShortCallee(MIilistT* mp, methodblock* t, const methodblock* self, miainfo* mia) {
  const uint32_t status = t->compile_status;
  if (status & MB_NOT_SHORT_CALLEE) return false;
  if (Get_Triv_Method_Type_mb(t) != TRIV_NONE && !(compileOptWord(2) & OPT2_NTRIVINLINING)) return false;
  const bool useless = (status & MB_USELESS) != 0;
  const bool direct = (status & MB_INLINABLE_DIRECTLY) &&
                      (!(status & MB_CP_ACCESS_METHOD) || t->fb.clazz == self->fb.clazz);
  if (!useless && !direct &&
      ((t->fb.access & jvm::ACC_MACHINE_COMPILED) || t->code_length >= 7 || is_inlinable_directly(t, mia) != 1))
    return false;
  mb_set_compile_status(t, MB_STACKFRAME_TRAVERSAL_SAFE);
  const bool uselessNow = (t->compile_status & MB_USELESS) != 0;
  mp->attr |= uselessNow ? MILIST_USELESS_CALLEE : MILIST_SMALL_CALLEE;
  if (!(mp->attr & MILIST_SPECIALIZED)) mp->attr |= MILIST_DIRECT_SMALL;
  return true;
}

// Class.forName and Class.newInstance become direct calls of their natives
// with two more arguments: two more slots in every block of mi. True for
// such a call, which is no inlining candidate.
bool reserveLibraryRewrite(MIsinfoT* mi, MIilistT* mp) {
  if ((mp->attr & MILIST_FORM) != MILIST_FORM_MB || !(mp->attr & MILIST_RESOLVED)) return false;
  const methodblock* t = milist_callee_mb(mp);
  if (!is_class_forName(t) && !is_class_newInstance(t)) return false;
  mp->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
  mi->ncode_ext_misinfo += 2;
  return true;
}

// Library methods that are never inlined, by class: name and signature.
struct ExcludedMethod {
  const char* name;
  const char* signature;
};
struct ExcludedClass {
  const char* name;
  std::initializer_list<ExcludedMethod> methods;
};
const ExcludedClass kExcludedLibraryMethods[] = {
    {"java/applet/Applet", {{"init", "()V"}, {"start", "()V"}, {"stop", "()V"}}},
    {"java/awt/AWTEventMulticaster", {{"remove", "(Ljava/util/EventListener;)Ljava/util/EventListener;"}}},
    {"java/awt/Color", {{"getRGB", "()I"}, {"brighter", "()Ljava/awt/Color;"}, {"darker", "()Ljava/awt/Color;"}}},
    {"java/awt/Dialog", {{"show", "()V"}}},
    {"java/awt/Frame",
     {{"remove", "(Ljava/awt/MenuComponent;)V"}, {"setMenuBar", "(Ljava/awt/MenuBar;)V"},
      {"setTitle", "(Ljava/lang/String;)V"}}},
    {"java/awt/image/ImageFilter",
     {{"getFilterInstance", "(Ljava/awt/image/ImageConsumer;)Ljava/awt/image/ImageFilter;"}}},
    {"java/awt/Menu", {{"addNotify", "()V"}}},
    {"java/awt/TextComponent", {{"eventEnabled", "(Ljava/awt/AWTEvent;)Z"}}},
    {"java/awt/Window",
     {{"processWindowEvent", "(Ljava/awt/event/WindowEvent;)V"}, {"show", "()V"}, {"toFront", "()V"}}},
    {"java/io/DataOutputStream", {{"flush", "()V"}}},
    {"java/io/File",
     {{"canRead", "()Z"}, {"exists", "()Z"}, {"isDirectory", "()Z"}, {"getAbsolutePath", "()Ljava/lang/String;"},
      {"getParent", "()Ljava/lang/String;"}, {"getPath", "()Ljava/lang/String;"}, {"getName", "()Ljava/lang/String;"},
      {"length", "()J"}, {"list", "()[Ljava/lang/String;"}, {"mkdir", "()Z"}}},
    {"java/io/ObjectInputStream", {{"resolveClass", "(Ljava/io/ObjectStreamClass;)Ljava/lang/Class;"}}},
    {"java/io/PrintStream", {{"println", "()V"}, {"println", "(Ljava/lang/String;)V"}}},
    {"java/lang/Thread", {{"interrupt", "()V"}}},
    {"java/lang/Throwable",
     {{"getMessage", "()Ljava/lang/String;"}, {"printStackTrace", "()V"},
      {"printStackTrace", "(Ljava/io/PrintStream;)V"}, {"toString", "()Ljava/lang/String;"}}},
    {"java/net/Socket",
     {{"close", "()V"}, {"getInetAddress", "()Ljava/net/InetAddress;"}, {"getInputStream", "()Ljava/io/InputStream;"},
      {"getOutputStream", "()Ljava/io/OutputStream;"}, {"setTcpNoDelay", "(Z)V"}}},
    {"java/util/Data", {{"toString", "()Ljava/lang/String;"}}},
    {"java/util/Hashtable",
     {{"get", "(Ljava/lang/Object;)Ljava/lang/Object;"}, {"keys", "()Ljava/util/Enumeration;"},
      {"remove", "(Ljava/lang/Object;)Ljava/lang/Object;"},
      {"put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;"}}},
    {"java/util/Properties", {{"load", "(Ljava/io/InputStream;)V"}}},
    {"java/util/Vector", {{"clone", "()Ljava/lang/Object;"}}},
    {"sun/awt/windows/WWindowPeer", {{"setResizable", "(Z)V"}}},
    {"sun/tools/java/Environment",
     {{"resolveName", "(Lsun/tools/java/Identifier;)Lsun/tools/java/Identifier;"}}},
    {"sun/tools/java/Type",
     {{"getArgumentTypes", "()[Lsun/tools/java/Type;"}, {"getClassName", "()Lsun/tools/java/Identifier;"},
      {"getElementType", "()Lsun/tools/java/Type;"}, {"getReturnType", "()Lsun/tools/java/Type;"}}},
    {"sun/tools/tree/Expression", {{"precedence", "()I"}, {"order", "()Lsun/tools/tree/Expression;"}}},
};

// Interfaces whose calls are never bound to an implementation.
constexpr const char* kExcludedInterfaces[] = {"java/awt/LayoutManager2", "java/awt/Shape", "java/util/Enumeration",
                                               "sunw/html/Tag"};

// A private or protected target of a dispatched call is taken only from
// its own class.
bool ownClassOnly(const methodblock* t, const methodblock* self) {
  return !(t->fb.access & (jvm::ACC_PRIVATE | jvm::ACC_PROTECTED)) || t->fb.clazz == self->fb.clazz;
}

bool isStringIndexOf(const methodblock* mb) {
  return strcmp(mb->fb.name, "indexOf") == 0 && strcmp(mb->fb.clazz->name, "java/lang/String") == 0;
}

}  // namespace

int is_inlinable_library_method(methodblock* mb) {
  for (const ExcludedClass& c : kExcludedLibraryMethods) {
    if (strcmp(c.name, mb->fb.clazz->name) != 0) continue;
    for (const ExcludedMethod& m : c.methods) {
      if (strcmp(m.name, mb->fb.name) != 0 || strcmp(m.signature, mb->fb.signature) != 0) continue;
      mb_clear_compile_status(mb, MB_INLINABLE);
      mb_set_compile_status(mb, MB_INLINE_DISABLE);
      return 0;
    }
    return 1;
  }
  return 1;
}

int is_inlinable_interface(const methodblock* intf) {
  for (const char* name : kExcludedInterfaces)
    if (strcmp(name, intf->fb.clazz->name) == 0) return 0;
  return 1;
}

int is_preresolution_candidate(methodblock* caller, methodblock** callee, int op, int dispatchedParent,
                               int* dispatched) {
  *dispatched = 0;
  methodblock* t = *callee;
  if (!t) return 0;
  const uint32_t word1 = compileOptWord(1), word2 = compileOptWord(2);
  const auto notDisabled = [](const methodblock* m) {
    return !(m->compile_status & MB_INLINE_DISABLE) || (m->compile_status & MB_RECURSIVE);
  };
  const auto open = [](const methodblock* m) {
    return !(m->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) && !(m->fb.clazz->access & jvm::ACC_ABSTRACT);
  };
  const auto excluded = [](methodblock* m) {
    return !(m->compile_status & MB_INLINE_DISABLE) && !is_inlinable_library_method(m);
  };
  bool candidate = false;
  switch (op) {
    case INVOKE_OP_STATIC:
    case INVOKE_OP_STATIC_QUICK: candidate = notDisabled(t) && isStaticMb(t); break;
    case INVOKE_OP_NONVIRTUAL: *dispatched = 1; return 0;
    case INVOKE_OP_NONVIRTUAL_QUICK:
    case INVOKE_OP_SUPER_QUICK: candidate = notDisabled(t) && !isStaticMb(t); break;
    case INVOKE_OP_VIRTUAL:
    case INVOKE_OP_VIRTUAL_QUICK:
    case INVOKE_OP_VIRTUAL_QUICK_W:
      // A target a loaded class overrides is still walked for an instance
      // method: the analysis may bind it on the method's own receiver.
      if ((word1 & OPT1_NVINLINING) || dispatchedParent || isStaticMb(t) || !open(t) || !ownClassOnly(t, caller) ||
          excluded(t) || (cha_enabled() && IsDirectBind(nullptr, t) != t && isStaticMb(caller)))
        return 0;
      candidate = !(t->compile_status & MB_INLINE_DISABLE) && t->code_length <= kInlineCandidateBytes;
      *dispatched = candidate;
      break;
    case INVOKE_OP_VIRTUAL_OBJECT_QUICK: *dispatched = 1; return 0;
    case INVOKE_OP_INTERFACE:
    case INVOKE_OP_INTERFACE_QUICK: {
      if (!cha_enabled() || (word2 & OPT2_NINTFINLINING) || dispatchedParent || !is_inlinable_interface(t)) return 0;
      int n = 0;
      methodblock* impl = nullptr;
      if (IsDirectBindIntf(nullptr, t, nullptr, &n, &impl) != impl || n != 1 || !impl) return 0;
      if (impl == caller || !open(impl) || !ownClassOnly(impl, caller) || excluded(impl)) return 0;
      candidate = !(t->compile_status & MB_INLINE_DISABLE) && t->code_length <= kInlineCandidateBytes;
      if (!candidate) return 0;
      *dispatched = 1;
      *callee = t = impl;
      break;
    }
    default: JIT_CHECK(!"an invoke operation of the table"); return 0;
  }
  // A self call marks the method as create_milist does. A callee unsafe
  // for stack-frame traversal is still walked, its references resolved.
  if (t == caller) {
    mb_set_compile_status(t, MB_INLINE_DISABLE | MB_RECURSIVE);
    mb_clear_compile_status(t, MB_INLINABLE);
  }
  if (!candidate) return 0;
  if ((word1 & OPT1_NINLINING) || ((word1 & OPT1_NINLININGWOREC) && t != caller)) return 0;
  if ((t->fb.access & jvm::ACC_PRIVATE) && t->fb.clazz != caller->fb.clazz) return 0;
  if ((t->fb.access & jvm::ACC_PROTECTED) && !cb_is_superclass_of(t->fb.clazz, caller->fb.clazz)) return 0;
  if (!notDisabled(t) || t->code_length > kInlineCandidateBytes || !open(t)) return 0;
  if ((word1 & OPT1_NSYNCINLINING) && (t->fb.access & jvm::ACC_SYNCHRONIZED)) return 0;
  if (t == caller && (t->compile_status & MB_RECURSIVE_DISABLE)) return 0;
  return 1;
}

int check_inlining_candidate(methodinformation* minfo, const MIsinfoT* caller, MIilistT* mp) {
  mp->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
  const uint32_t word1 = compileOptWord(1);
  // NINLININGWOREC leaves only self calls to the inliner (they are not
  // checked here).
  if ((word1 & (OPT1_NINLINING | OPT1_NNORMINLINING | OPT1_NINLININGWOREC)) ||
      (mp->attr & (MILIST_UNUSABLE | MILIST_RECURSIVE)))
    return 0;
  if ((mp->attr & MILIST_FORM) != MILIST_FORM_MB || !(mp->attr & MILIST_RESOLVED)) return 0;
  methodblock* t = milist_callee_mb(mp);
  const methodblock* self = caller->_mb;
  if (!t || t == self) return 0;
  if (markTrivialCall(minfo, mp, t)) return 0;
  if (inTryRegion(self, mp->_pc)) return 0;
  switch (mp->attr & MILIST_INVOKE_OP) {
    case INVOKE_OP_STATIC:
    case INVOKE_OP_STATIC_QUICK:
      if (!isStaticMb(t)) return 0;
      // A class that still has to be initialised is initialised where the
      // call stood (the splice puts the check there); one not linked yet
      // keeps its call.
      if (t->fb.clazz != self->fb.clazz && !(t->fb.clazz->flags & (jvm::CCF_Initialized | jvm::CCF_Linked))) return 0;
      break;
    case INVOKE_OP_NONVIRTUAL:
    case INVOKE_OP_NONVIRTUAL_QUICK:
    case INVOKE_OP_SUPER_QUICK:
      if (isStaticMb(t)) return 0;
      break;
    case INVOKE_OP_VIRTUAL:
    case INVOKE_OP_VIRTUAL_QUICK:
    case INVOKE_OP_VIRTUAL_QUICK_W:
      // A target nothing can override is bound directly, any other one
      // under a guard.
      if ((word1 & OPT1_NVINLINING) || isStaticMb(t) || (t->fb.clazz->access & (jvm::ACC_ABSTRACT | jvm::ACC_INTERFACE)) ||
          !ownClassOnly(t, self))
        return 0;
      if (!(t->compile_status & MB_INLINE_DISABLE) && !is_inlinable_library_method(t)) return 0;
      if (finalTarget(t)) {
        mp->attr |= MILIST_FINAL_TARGET;
        break;
      }
      // With class hierarchy analysis the guard is a patch point, laid only
      // where no loaded class overrides the target; without a patch point
      // (NDBVERSIONING) nothing would take the site back, so it stays a call.
      // An overridden target may still be bound on an instance method's own
      // receiver once the method is specialised by its class.
      if (cha_enabled() && (compileOptWord(2) & OPT2_NDBVERSIONING)) return 0;
      if (cha_enabled() && IsDirectBind(nullptr, t) != t) {
        if (isStaticMb(self)) return 0;
        mp->receiver_only = 1;
      }
      mp->attr |= MILIST_GUARDED_CALL;
      break;
    case INVOKE_OP_INTERFACE:
    case INVOKE_OP_INTERFACE_QUICK: {
      // Only class hierarchy analysis makes an interface call a candidate:
      // the interface has one loaded implementation, which the site takes
      // as its callee behind patch points.
      const uint32_t word2 = compileOptWord(2);
      if (!cha_enabled() || (word2 & (OPT2_NINTFINLINING | OPT2_NDBVERSIONING)) || !is_inlinable_interface(t)) return 0;
      int n = 0;
      methodblock* impl = nullptr;
      if (IsDirectBindIntf(nullptr, t, nullptr, &n, &impl) != impl || n != 1 || !impl) return 0;
      if (impl == self || isStaticMb(impl) || (impl->fb.clazz->access & (jvm::ACC_ABSTRACT | jvm::ACC_INTERFACE)) ||
          !ownClassOnly(impl, self))
        return 0;
      if (!(impl->compile_status & MB_INLINE_DISABLE) && !is_inlinable_library_method(impl)) return 0;
      mp->intf_mb = t;
      mp->target = impl;
      t = impl;
      mp->attr |= MILIST_GUARDED_CALL | (finalTarget(impl) ? MILIST_FINAL_TARGET : 0);
      break;
    }
    default: return 0;
  }
  // Constructors and class initialisers keep their calls.
  if (t->fb.name[0] == '<') return 0;
  if (t->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) return 0;
  if ((word1 & OPT1_NSYNCINLINING) && (t->fb.access & jvm::ACC_SYNCHRONIZED)) return 0;
  if ((t->fb.access & jvm::ACC_PRIVATE) && t->fb.clazz != self->fb.clazz) return 0;
  if ((t->fb.access & jvm::ACC_PROTECTED) && !cb_is_superclass_of(t->fb.clazz, self->fb.clazz)) return 0;
  if (t->exception_table_length > 0 || t->code_length == 0 || t->code_length > kInlineCandidateBytes) return 0;
  // A method that calls itself stays a candidate (it may be bound), never
  // enabled; one disabled for another reason is no candidate at all.
  if (t->compile_status & MB_MALFORMED) return 0;
  if ((t->compile_status & MB_INLINE_DISABLE) && !(t->compile_status & MB_RECURSIVE)) return 0;
  mp->attr |= MILIST_CANDIDATE;
  if (markTrivialCall(minfo, mp, t)) return 0;
  if (!markShortCallee(mp, t, self, miainfo_of(minfo)) && t->code_length <= kSmallCalleeBytes)
    mp->attr |= MILIST_SMALL_CALLEE;
  if (t->code_length > kInlineEnableBytes || t->maxstack >= 1024 || t->nlocals >= 1024) return 0;
  const bool inLoop = (mp->attr & MILIST_IN_LOOP) != 0;
  if ((inLoop && (word1 & OPT1_NINLININGILOOP)) || (!inLoop && (word1 & OPT1_NINLININGOLOOP))) return 0;
  if (isStringIndexOf(t) || (t->compile_status & MB_INLINE_DISABLE)) return 0;
  mp->attr |= MILIST_ENABLE_INLINING;
  return 1;
}

namespace {

// Appends a method to the call tree; its node's index.
int32_t addTreeNode(methodinformation* minfo, MIsinfoT* mi, int32_t depth) {
  miainfo* mia = miainfo_of(minfo);
  if (mia->n_tree == mia->tree_capacity) {
    const int32_t capacity = std::max<int32_t>(16, 2 * mia->tree_capacity);
    auto* grown =
        static_cast<inline_tree_node*>(wmem_alloc(minfo->wsid, uint32_t(capacity) * sizeof(inline_tree_node)));
    if (mia->n_tree > 0) memcpy(grown, mia->tree, uint32_t(mia->n_tree) * sizeof(inline_tree_node));
    mia->tree = grown;
    mia->tree_capacity = capacity;
  }
  mia->tree[mia->n_tree] = {mi, depth, false, false};
  return mia->n_tree++;
}

// Whether callee is a method through which the analysis reached mi: a
// depth-first search over the caller links, which form a tree.
bool reachedThrough(const MIsinfoT* mi, const methodblock* callee) {
  for (const MIcallerLink* link = mi->callers; link; link = link->next) {
    const MIsinfoT* c = link->caller;
    if (!c || c == mi) continue;
    if (c->_mb == callee || reachedThrough(c, callee)) return true;
  }
  return false;
}

}  // namespace

int is_recursion_cycle(MIsinfoT* caller, methodblock* callee) {
  methodblock* self = caller->_mb;
  if (callee == self || !caller->callers || !reachedThrough(caller, callee)) return 0;
  // The callee's body would hold the same calls again. Both methods keep the
  // marks for every later compile: neither is expanded into another method
  // again, nor are their self calls transformed.
  mb_set_compile_status(callee, MB_INLINE_DISABLE | MB_RECURSIVE | MB_RECURSIVE_DISABLE);
  mb_clear_compile_status(callee, MB_INLINABLE);
  mb_set_compile_status(self, MB_INLINE_DISABLE | MB_RECURSIVE_DISABLE);
  mb_clear_compile_status(self, MB_INLINABLE);
  return 1;
}

namespace {

// What the whole call tree of one compilation may take in: code
// attributes, blocks, operand-stack words and locals, summed over the
// compiled method and every callee taken in.
struct InlineBudget {
  int64_t code, bb, maxstack, nlocals;
  bool exceeded() const {
    return code > kInlineCodeBudget || bb > kInlineBlockBudget || maxstack > kInlineStackBudget ||
           nlocals > kInlineLocalBudget;
  }
  void add(const MIsinfoT* cmi) {
    code += cmi->n_code;
    bb += cmi->n_bb;
    maxstack += cmi->_mb->maxstack;
    nlocals += cmi->_mb->nlocals;
  }
};

void traceBudget(methodinformation* minfo, const char* when, const InlineBudget& b) {
  if (!inlineTrace(minfo)) return;
  jit_fprintf(minfo->channels[CH_IL], "inlining budget %s: code %d/%u, bb %d/%u, maxstack %d/%u, nlocals %d/%u\n", when,
              int(b.code), kInlineCodeBudget, int(b.bb), kInlineBlockBudget, int(b.maxstack), kInlineStackBudget,
              int(b.nlocals), kInlineLocalBudget);
}

// Discovery: breadth first from the compiled method, the callee of every
// enabled site gets a summary of its own, within the depth limits. Each
// callee taken in adds to the budgets of the whole call tree; the first one
// that passes a budget is the last taken in: the sites not reached yet
// keep their calls (trivial ones are still translated).
void discoverCallTree(methodinformation* minfo) {
  miainfo* mia = miainfo_of(minfo);
  MIsinfoT* root = &mia->misinfo;
  mia->n_tree = 0;
  addTreeNode(minfo, root, 0);
  InlineBudget budget{root->n_code, root->n_bb, root->_mb->maxstack, root->_mb->nlocals};
  traceBudget(minfo, "at start", budget);
  const int32_t depthLimit = inline_limit(kInlineDepth);
  // A site the walk does not take in keeps its call; a trivial callee's is
  // still translated.
  auto notTakenIn = [&](MIilistT* site) {
    if (!(site->attr & MILIST_RECURSIVE) && (site->attr & MILIST_FORM) == MILIST_FORM_MB &&
        (site->attr & MILIST_RESOLVED) && milist_callee_mb(site))
      markTrivialCall(minfo, site, milist_callee_mb(site));
  };
  int32_t k = 0;
  MIilistT* mp = nullptr;
  bool stopped = false;
  for (; k < mia->n_tree && !stopped; ++k) {
    MIsinfoT* mi = mia->tree[k].mi;
    const int32_t depth = mia->tree[k].depth;
    for (mp = mi->callees; mp && !stopped; mp = mp->next) {
      if (mp->attr & MILIST_RECURSIVE) {
        // The compiled method's self calls become jumps or copies of its
        // body; a callee's stay calls.
        if (k == 0 && (check_tail_call_candidate(root, mp) || check_unfold_candidate(root, mp)))
          make_param_record(minfo, mp);
        else if (k != 0)
          mp->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
        continue;
      }
      // Class.forName and newInstance calls are rewritten, not inlined.
      if (reserveLibraryRewrite(mi, mp)) continue;
      // A method over a budget on its own takes nothing in; its own sites
      // are still walked for the rules above.
      if (budget.exceeded()) {
        mp->attr &= ~MILIST_ENABLE_INLINING;
        notTakenIn(mp);
        continue;
      }
      if (!check_inlining_candidate(minfo, mi, mp)) continue;
      methodblock* t = milist_callee_mb(mp);
      // Beyond the inlining depth only small callees are taken in.
      const bool small = (mp->attr & (MILIST_SMALL_CALLEE | MILIST_USELESS_CALLEE)) != 0;
      if ((depth >= depthLimit && !small) || depth >= kInlineMaxDepth) {
        mp->attr &= ~MILIST_ENABLE_INLINING;
        continue;
      }
      if (is_recursion_cycle(mi, t)) {
        mp->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
        continue;
      }
      MIsinfoT* cmi = createCalleeSummary(minfo, t, mia->ee);
      if (!cmi || !calleeSummaryInlinable(cmi)) {
        mp->attr &= ~MILIST_ENABLE_INLINING;
        continue;
      }
      budget.add(cmi);
      mp->target = cmi;
      mp->attr = (mp->attr & ~MILIST_FORM) | MILIST_FORM_MISINFO;
      link_misinfo_caller(minfo, mi, cmi);
      addTreeNode(minfo, cmi, depth + 1);
      if (budget.exceeded()) {
        stopped = true;
        if (inlineTrace(minfo))
          jit_fprintf(minfo->channels[CH_IL], "inlining budget passed by %s %s %s: discovery stops\n",
                      t->fb.clazz->name, t->fb.name, t->fb.signature);
      }
    }
    if (stopped) break;
  }
  // The sites the walk did not reach: the rest of the method it stopped in
  // and every method still queued. A small callee enabled there loses the
  // enable mark, unless it is a trivial call or a useless callee: it keeps
  // its call.
  auto unreached = [&](MIilistT* left) {
    for (; left; left = left->next) {
      const uint32_t a = left->attr;
      if ((a & MILIST_ENABLE_INLINING) && (a & MILIST_SMALL_CALLEE) &&
          !(a & (MILIST_TRIVIAL_CALL | MILIST_USELESS_CALLEE)))
        left->attr &= ~MILIST_ENABLE_INLINING;
      notTakenIn(left);
    }
  };
  if (stopped) {
    unreached(mp);
    for (int32_t j = k + 1; j < mia->n_tree; ++j) unreached(mia->tree[j].mi->callees);
  }
  traceBudget(minfo, "taken in", budget);
}

// Marks a site whose callee is not known to be safe for stack-frame
// traversal: the call stays a call, so that a stack trace taken below it
// still shows the callee's frame.
void markUnsafeSite(MIilistT* mp, bool* allSafe) {
  mp->attr = (mp->attr | MILIST_UNSAFE_CALLEE) & ~MILIST_ENABLE_INLINING;
  *allSafe = false;
}

// The traversal safety of one method from its call sites: unsafe when a
// call may reach a method that is unsafe (a dispatched call, an unsafe
// callee or native), safe when every callee is known to be safe. Every
// site is examined, also after the method has been found unsafe, so that
// no callee that is not known to be safe is expanded.
void inheritTraversalSafety(miainfo* mia, MIsinfoT* mi, int32_t depth) {
  bool allSafe = true, unsafe = false;
  for (MIilistT* mp = mi->callees; mp; mp = mp->next) {
    if (mp->attr & MILIST_RECURSIVE) continue;
    // A dispatched call may reach any override; the target it is bound
    // to under its guard is examined as any other callee.
    if (mp->attr & MILIST_SPECIALIZED) {
      allSafe = false;
      unsafe = true;
    }
    methodblock* c = milist_callee_mb(mp);
    if (!c) {
      markUnsafeSite(mp, &allSafe);
      continue;
    }
    if (c->compile_status & MB_STACKFRAME_TRAVERSAL_UNSAFE) {
      markUnsafeSite(mp, &allSafe);
      unsafe = true;
      continue;
    }
    if (c->compile_status & MB_STACKFRAME_TRAVERSAL_SAFE) continue;
    if ((mp->attr & MILIST_FORM) == MILIST_FORM_MB) {
      if (c->fb.access & jvm::ACC_NATIVE) {
        if (is_traversal_safe_native(c) == 1) continue;
        markUnsafeSite(mp, &allSafe);
        unsafe = true;
        continue;
      }
      if (depth < inline_limit(kSmcDepth) && int(c->code_length) < inline_limit(kSmcBytecodeSize) &&
          check_stackframe_traversal(c, depth + 1, mia) == 1)
        continue;
      if (c->compile_status & MB_STACKFRAME_TRAVERSAL_UNSAFE) unsafe = true;
      if (c->compile_status & MB_STACKFRAME_TRAVERSAL_SAFE) continue;
    }
    markUnsafeSite(mp, &allSafe);
  }
  if (unsafe)
    mb_set_compile_status(mi->_mb, MB_STACKFRAME_TRAVERSAL_UNSAFE);
  else if (allSafe)
    mb_set_compile_status(mi->_mb, MB_STACKFRAME_TRAVERSAL_SAFE);
}

// Inheritance, callees before their callers: a callee that calls itself
// is not expanded into another method, and each method's traversal safety
// follows from its callees'.
void inheritCalleeFacts(miainfo* mia) {
  for (int32_t k = mia->n_tree - 1; k >= 0; --k) {
    MIsinfoT* mi = mia->tree[k].mi;
    for (MIilistT* mp = mi->callees; mp; mp = mp->next) {
      const MIsinfoT* cmi = milist_callee_misinfo(mp);
      if (!cmi || (mp->attr & MILIST_RECURSIVE)) continue;
      for (const MIilistT* own = cmi->callees; own; own = own->next)
        if (own->attr & MILIST_RECURSIVE) mp->attr &= ~MILIST_ENABLE_INLINING;
    }
    inheritTraversalSafety(mia, mi, mia->tree[k].depth);
    mi->attr |= MISINFO_INHERITANCE_VISITED;
  }
}

// The classification of one method's sites; a block boundary after every
// call that will be expanded.
void classifyCallSites(MIsinfoT* mi, bool compiledMethod) {
  mi->attr |= MISINFO_CLASSIFICATION_VISITED;
  for (MIilistT* mp = mi->callees; mp; mp = mp->next) {
    const bool tail = (mp->attr & MILIST_TAIL_CALL) != 0;
    // A self call inside a loop that is not in tail position is not copied
    // (a copy per iteration of a body that recurses there); a dispatched
    // one is left to the guard, which calls the method directly.
    const bool copyInLoop = (mp->attr & MILIST_RECURSIVE) && !tail && (mp->attr & MILIST_IN_LOOP);
    if (copyInLoop && (mp->attr & MILIST_CANDIDATE) && guarded(mp))
      mp->attr &= ~(MILIST_ENABLE_INLINING | MILIST_RECURSIVE);
    if (mp->attr & MILIST_RECURSIVE) {
      // A self call of the compiled method in tail position becomes a jump,
      // another one a copy of the method's body; a callee's stays a call.
      // In an instance method only a call on the method's own receiver; a
      // dispatched one asks for the method to be specialised by that
      // receiver's class, where the call names the method itself.
      // A jump or a copy leaves out the frames of the calls it replaces:
      // only a method known to be safe for stack-frame traversal (nothing
      // it calls takes a stack trace or inspects frames) is transformed, and
      // only one that can end without recursing, whose recursion is bounded
      // otherwise by the stack alone.
      const bool instance = !(mi->_mb->fb.access & jvm::ACC_STATIC);
      const bool taken = compiledMethod && !copyInLoop && (mp->attr & MILIST_CANDIDATE) &&
                         (mp->attr & MILIST_ENABLE_INLINING) && (!instance || self_call_on_receiver(mi, mp)) &&
                         (mi->_mb->compile_status & MB_STACKFRAME_TRAVERSAL_SAFE) && ends_without_self_call(mi);
      if (taken && (mp->attr & MILIST_SPECIALIZED)) mi->attr |= MISINFO_SPECIALIZE;
      setClass(mp, !taken ? INLINE_CLASS_NOT_INLINED : tail ? INLINE_CLASS_TAIL : INLINE_CLASS_RECURSIVE);
      if (taken) {
        mi->attr |= MISINFO_HAS_RECURSION;
        mp->attr |= MILIST_BOUNDARY_ADDED;
        addBoundaryAfterCall(mi, mp);
      }
      continue;
    }
    const MIsinfoT* cmi = milist_callee_misinfo(mp);
    // A callee unsafe for stack-frame traversal keeps its call and its frame.
    if ((mp->attr & MILIST_ENABLE_INLINING) && cmi && (cmi->_mb->compile_status & MB_STACKFRAME_TRAVERSAL_UNSAFE)) {
      setClass(mp, INLINE_CLASS_NOT_INLINED);
      continue;
    }
    bool expand = (mp->attr & MILIST_CANDIDATE) && (mp->attr & MILIST_ENABLE_INLINING) && cmi;
    // The run-time guard reloads the receiver from the local it was pushed
    // from, or from a copy made where it was pushed (a patch point of the
    // class hierarchy analysis needs neither).
    if (expand && guarded(mp) && !cha_enabled()) {
      const MIparamInfo* params = mp->param_info_milist;
      expand = params && params->nparam_milist > 0 &&
               ((params->a0 >= 0 && (params->param_attr_info_milist[0] & PARAM_LOAD_UNCHANGED)) ||
                (params->param_pos_info_milist && params->param_pos_info_milist[0].pc_idx_param_bc_milist >= 0));
    }
    // A bound virtual call that is not inlined becomes a direct call
    // behind the guard.
    const bool bind = !expand && guarded(mp) && (mp->attr & MILIST_CANDIDATE) &&
                      (milist_kind(mp) == MILIST_KIND_VIRTUAL || milist_kind(mp) == MILIST_KIND_INTERFACE) &&
                      !mp->receiver_only;
    // A dispatched call on the unchanged receiver: in a loop it asks for
    // the method to be specialised by its receiver, where it is bound
    // (inlined or called directly) without a guard.
    const bool inLoop = (mp->attr & MILIST_IN_LOOP) != 0;
    // Only the compiled method is specialised.
    const bool receiverCall = compiledMethod && guarded(mp) && receiver_call_specializable(mi, mp);
    if ((!expand && !bind && !(receiverCall && inLoop)) || (mp->receiver_only && !receiverCall)) {
      setClass(mp, INLINE_CLASS_NOT_INLINED);
      continue;
    }
    if (bind || !expand) mp->attr &= ~MILIST_ENABLE_INLINING;
    if (receiverCall && inLoop) mi->attr |= MISINFO_SPECIALIZE | MISINFO_RECEIVER_CALL_IN_LOOP;
    setClass(mp, receiverCall ? (inLoop ? INLINE_CLASS_RECEIVER_IN_LOOP : INLINE_CLASS_RECEIVER_OUT_LOOP)
                              : (inLoop ? INLINE_CLASS_IN_LOOP : INLINE_CLASS_OUT_LOOP));
    mp->attr |= MILIST_BOUNDARY_ADDED;
    addBoundaryAfterCall(mi, mp);
  }
}

}  // namespace

void method_inlining_analysis_driver(methodinformation* minfo) {
  miainfo* mia = miainfo_of(minfo);
  MIsinfoT* root = &mia->misinfo;
  if (!root->callees) return;
  stepHeader(minfo, "method invocaiton analysis");
  discoverCallTree(minfo);
  stepHeader(minfo, "parameter analysis");
  for (int32_t k = 0; k < mia->n_tree; ++k) {
    MIsinfoT* mi = mia->tree[k].mi;
    // A guarded trivial call has no summary; its guard needs the
    // receiver's load all the same.
    for (MIilistT* mp = mi->callees; mp; mp = mp->next)
      if ((mp->attr & MILIST_CANDIDATE) &&
          ((mp->attr & MILIST_FORM) == MILIST_FORM_MISINFO || ((mp->attr & MILIST_TRIVIAL_CALL) && guarded(mp))) &&
          make_param_record(minfo, mp)->nparam_milist > 0)
        trace_parameter_uses(mp, mi, mia);
    mi->attr |= MISINFO_PARAMS_MADE;
  }
  // The compiled method's own self calls that it transforms: which
  // parameters they pass on unchanged.
  for (MIilistT* mp = root->callees; mp; mp = mp->next)
    if ((mp->attr & MILIST_RECURSIVE) && (mp->attr & MILIST_CANDIDATE) && mp->param_info_milist &&
        mp->param_info_milist->nparam_milist > 0)
      trace_parameter_uses(mp, root, mia);
  stepHeader(minfo, "inherit method invocatio from callee to caller");
  inheritCalleeFacts(mia);
  stepHeader(minfo, "method invocation classification");
  for (int32_t k = 0; k < mia->n_tree; ++k) classifyCallSites(mia->tree[k].mi, k == 0);
  if (inlineTrace(minfo)) dump_milist(root->callees, 0, minfo->channels[CH_IL]);
  driverEnd(minfo, "Method Inlining Analysis Driver");
}

void recount_method_code(methodinformation* minfo) {
  int32_t n = 0;
  for (int32_t b = 1; b <= minfo->n_bb - 2; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE)) n += bb->n_code;
  }
  minfo->n_code = n;
}

namespace {

// After the splice of site at the local offset: the callee's node is
// spliced, and the receiver locals its own sites name are the callee's
// locals as the splice placed them (none for a constant).
void spliced(miainfo* mia, const MIilistT* site, MIsinfoT* cmi, int32_t offset, bool late) {
  for (int32_t k = 0; k < mia->n_tree; ++k) {
    if (mia->tree[k].mi != cmi) continue;
    mia->tree[k].spliced = true;
    mia->tree[k].late = late;
  }
  for (MIilistT* mp = cmi->callees; mp; mp = mp->next)
    if (mp->param_info_milist && mp->param_info_milist->a0 >= 0)
      mp->param_info_milist->a0 = int16_t(inlined_local(site, offset, mp->param_info_milist->a0));
}

int expandBody(miainfo* mia, const inline_tree_node& caller, const MIilistT* site, bool virtualPass);

// Expands the classified sites of one node's method: in the nonvirtual
// pass those without a guard, in the virtual pass the guarded ones (and
// every site of a body the virtual pass itself spliced). 0, or 1 when a
// splice failed.
int expandSites(miainfo* mia, int32_t node, bool virtualPass) {
  methodinformation* minfo = mia->minfo;
  bbattribute* exitBb = mia->exit_bb;
  int32_t* incMaxstack = &mia->n_inc_maxstack;
  const uint32_t rootAttr = mia->misinfo.attr;
  const bool specialized = (rootAttr & MISINFO_SPECIALIZATION_READY) && (rootAttr & MISINFO_RECEIVER_CALL_IN_LOOP);
  const inline_tree_node here = mia->tree[node];
  for (MIilistT* mp = here.mi->callees; mp; mp = mp->next) {
    mia->splice_depth = here.depth + 1;
    const uint32_t cls = milist_class(mp);
    if (mp->attr & MILIST_INLINED) {
      // A body already in the blocks: its own sites come next.
      if (expandBody(mia, here, mp, virtualPass) != 0) return 1;
      continue;
    }
    if (mp->attr & MILIST_PC_POSITION) continue;
    if (!ordinary_class(cls)) continue;
    if (!(mp->attr & MILIST_CANDIDATE)) continue;
    // In the method specialised by its receiver's class, a call on that
    // receiver is bound without a guard (its body's own calls stay calls).
    if (!virtualPass && node == 0 && specialized &&
        (cls == INLINE_CLASS_RECEIVER_IN_LOOP || cls == INLINE_CLASS_RECEIVER_OUT_LOOP)) {
      const int r = bind_receiver_call(minfo, mp, exitBb, incMaxstack);
      if (r == 1) return 1;
      if (r == 0) mp->attr |= MILIST_INLINED;
      continue;
    }
    if (virtualPass && mp->receiver_only) continue;
    const bool isGuarded = guarded(mp);
    if (isGuarded != virtualPass && !(virtualPass && here.late)) continue;
    MIsinfoT* cmi = milist_callee_misinfo(mp);
    if (!(mp->attr & MILIST_ENABLE_INLINING) || !cmi) {
      if (isGuarded && bind_guarded_call(minfo, mp, incMaxstack) == 0) mp->attr |= MILIST_INLINED;
      continue;
    }
    const int32_t offset = splice_local_offset(minfo, mp);
    const int r = isGuarded ? inline_guarded_call(minfo, mp, exitBb, incMaxstack)
                            : inline_direct_call(minfo, mp, exitBb, incMaxstack);
    if (r == 1) return 1;
    if (r != 0) continue;
    mp->attr |= MILIST_INLINED;
    spliced(mia, mp, cmi, offset, virtualPass);
    if (expandBody(mia, here, mp, virtualPass) != 0) return 1;
  }
  return 0;
}

// The sites of the body a site of caller spliced, expanded before the
// caller's next site: the call tree depth first.
int expandBody(miainfo* mia, const inline_tree_node& caller, const MIilistT* site, bool virtualPass) {
  const MIsinfoT* cmi = milist_callee_misinfo(site);
  if (!cmi || !cmi->callees) return 0;
  for (int32_t k = 1; k < mia->n_tree; ++k)
    if (mia->tree[k].mi == cmi && mia->tree[k].spliced && mia->tree[k].depth == caller.depth + 1)
      return expandSites(mia, k, virtualPass);
  return 0;
}

// The blocks and exits the splices add: each callee's blocks, the blocks
// the splice may add around them, and its exits.
void calculate_code_expansion_size(methodinformation* minfo, miainfo* mia, int32_t* newBb, int32_t* newExit) {
  const MIsinfoT* root = &mia->misinfo;
  *newBb = 0;
  *newExit = 0;
  int32_t unfolded = 0;
  for (const MIilistT* mp = root->callees; mp; mp = mp->next) {
    const uint32_t cls = milist_class(mp);
    if ((mp->attr & MILIST_CANDIDATE) && cls == INLINE_CLASS_TAIL) ++*newBb;
    if ((mp->attr & MILIST_CANDIDATE) && cls == INLINE_CLASS_RECURSIVE) ++unfolded;
  }
  // Every expanded site of the call tree, the callees' own among them.
  for (int32_t k = 0; k < mia->n_tree; ++k) {
    for (const MIilistT* mp = mia->tree[k].mi->callees; mp; mp = mp->next) {
      const uint32_t cls = milist_class(mp);
      if (!(mp->attr & MILIST_CANDIDATE) || !ordinary_class(cls)) continue;
      const MIsinfoT* cmi = milist_callee_misinfo(mp);
      *newBb += 5 + (cmi ? int32_t(cmi->n_bb) : 0);
      if (cmi) *newExit += int32_t(cmi->n_exit);
    }
  }
  // Each unfolded call: an entry block and a copy of every block of the
  // method as expanded, with its exits; the terminal block's own index.
  const int32_t expandedBb = int32_t(root->n_bb) + *newBb + 1, expandedExit = int32_t(root->n_exit) + *newExit;
  *newBb += unfolded * (expandedBb + 1) + 1;
  *newExit += unfolded * expandedExit;
  // One copy of the method as it is now, behind the receiver's check.
  if (root->attr & MISINFO_SPECIALIZE) {
    *newBb += minfo->n_bb + 1;
    *newExit += minfo->bb_table[minfo->n_bb - 1]->n_bwd_entry;
  }
}

}  // namespace

// Each pass walks the call tree from the compiled method's sites.
int inline_normal_nonvirtual_methods(miainfo* mia) { return expandSites(mia, 0, false); }

int inline_normal_virtual_methods(miainfo* mia) { return expandSites(mia, 0, true); }

int method_inlining_execution_driver(methodinformation* minfo) {
  miainfo* mia = miainfo_of(minfo);
  MIsinfoT* root = &mia->misinfo;
  const uint32_t word1 = compileOptWord(1), word3 = compileOptWord(3);
  const char* title = "Method Inlining Execution Driver";
  if (inlineTrace(minfo)) dump_misinfo_tree(root, 0, minfo->channels[CH_IL]);
  stepHeader(minfo, "code expansion size calculation");
  int32_t newBb = 0, newExit = 0;
  calculate_code_expansion_size(minfo, mia, &newBb, &newExit);
  stepHeader(minfo, "buffer expansion for method inlining");
  int changed = 0;
  enlarge_method_tables(minfo, newBb, 0, 0, newExit, 0, 0, &changed);
  // Specialisation needs one way into the method: no handlers, no
  // subroutines, no entry from an interpreted loop.
  spec_copy unspecialized{};
  if ((root->attr & MISINFO_SPECIALIZE) &&
      (root->_mb->exception_table_length > 0 || root->n_jsr > 0 || minfo->transfer_point_info))
    root->attr &= ~MISINFO_SPECIALIZE;
  if (root->attr & MISINFO_SPECIALIZE) {
    stepHeader(minfo, "preparation of method specialization");
    prepare_method_specialization(minfo, &unspecialized);
    root->attr |= MISINFO_SPECIALIZATION_READY;
    copyDump(minfo, unspecialized);
  }
  // The calls are bound only where the guard will compare the method table.
  settle_receiver_loop_mark(root);
  // The terminal block is put aside while the callees' blocks are appended.
  bbattribute* exitBb = minfo->bb_table[minfo->n_bb - 1];
  --minfo->n_bb;
  mia->exit_bb = exitBb;
  mia->n_inc_maxstack = 0;
  stepHeader(minfo, "normal nonvirtual method inlining");
  if (inline_normal_nonvirtual_methods(mia) != 0) {
    driverEnd(minfo, title);
    return 1;
  }
  stepHeader(minfo, "normal virtual method inlining");
  if (inline_normal_virtual_methods(mia) != 0) {
    driverEnd(minfo, title);
    return 1;
  }
  mia->splice_depth = 0;
  stepDump(minfo);
  update_maxstack_nlocals(minfo, mia->n_inc_maxstack);
  MIilistT* extTail = nullptr;
  if ((root->attr & MISINFO_HAS_RECURSION) && !(word1 & OPT1_NEXTTAILREC))
    extTail = find_ext_tail_recursion_call(minfo, exitBb);
  if (extTail) {
    stepHeader(minfo, "extended tail recursion");
    eliminate_ext_tail_recursion(minfo, extTail, exitBb);
    stepDump(minfo);
  } else if (root->attr & MISINFO_HAS_RECURSION) {
    stepHeader(minfo, "tail recursion optimization");
    optimize_tail_recursion(minfo, exitBb);
    stepDump(minfo);
    stepHeader(minfo, "recursive invocation unfolding");
    unfold_recursive_invocations(minfo, exitBb);
    stepDump(minfo);
  }
  if (root->attr & MISINFO_SPECIALIZATION_READY) {
    stepHeader(minfo, "method specialization by this object");
    stepDump(minfo);
    copyDump(minfo, unspecialized);
    specialize_method_by_receiver(minfo, unspecialized, exitBb);
    stepDump(minfo);
  }
  // The terminal block is the last block again.
  renumber_bbattr(minfo, exitBb, minfo->n_bb);
  ++minfo->n_bb;
  JIT_CHECK(minfo->n_bb <= minfo->bb_table_size);
  stepHeader(minfo, "remove unreachable bb by dfs traverse");
  if (generate_bb_cfg(minfo) != 1) return 1;
  stepDump(minfo);
  if (!(word1 & OPT1_NPSEUDOOP) && !(minfo->method_attrib & MATTR_NBCOPT) && minfo->n_bb > 3) {
    stepHeader(minfo, "Ideom pattern replacement");
    optimize_bytecode_pattern(minfo);
    if (generate_bb_cfg(minfo) != 1) return 1;
    stepDump(minfo);
  }
  // The blocks the inlining added are laid out along the search again and
  // the loops found and transformed anew.
  if (!(word3 & OPT3_NBBDFSSORT)) {
    stepHeader(minfo, "bb reordering along dfs post order");
    if (straighten_bb_along_dfs(minfo) != 0) {
      driverEnd(minfo, title);
      return 1;
    }
    if (generate_bb_cfg(minfo) != 1) return 1;
    stepDump(minfo);
    if (!(word3 & OPT3_NLOOPINFO)) {
      stepHeader(minfo, "generate loop structure");
      generate_loop_structure(minfo);
      mark_rare_path_loops(minfo);
      check_loop_table(minfo, minfo->channels[CH_IL]);
      stepDump(minfo);
      if (!(word1 & OPT1_NDUPLPCNTR) && minfo->n_loops > 0) {
        stepHeader(minfo, "transform loop structure");
        transform_loops(minfo);
        check_loop_table(minfo, minfo->channels[CH_IL]);
        stepDump(minfo);
      }
    }
  }
  recount_method_code(minfo);
  driverEnd(minfo, title);
  return 0;
}

}  // namespace torvane
