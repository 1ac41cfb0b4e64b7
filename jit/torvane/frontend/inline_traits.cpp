// Method traits for inlining (see inline_traits.h). The bytecode is read
// instruction by instruction as other threads may rewrite it; the marks are
// caches, set once per outcome and never cleared here.
#include "jit/torvane/frontend/inline_traits.h"

#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>

namespace torvane {
namespace {

constexpr uint8_t kInvokeignoredQuick = 220;

bool marked(const methodblock* mb, uint32_t bits) { return (mb->compile_status & bits) != 0; }
void mark(methodblock* mb, uint32_t bits) { mb_set_compile_status(mb, bits); }
void setKind(methodblock* mb, int kind) {
  // Only the compiler writes the kind bits; other bits may change meanwhile.
  uint32_t old = __atomic_load_n(&mb->compile_status, __ATOMIC_RELAXED);
  while (!__atomic_compare_exchange_n(&mb->compile_status, &old, (old & ~MB_TRIVIAL_KIND) | uint32_t(kind) << 4, false,
                                      __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
  }
}
bool isNative(const methodblock* mb) { return (mb->fb.access & jvm::ACC_NATIVE) != 0; }
ExecEnv* envOf(miainfo* mia) { return mia ? mia->ee : nullptr; }

// A call instruction's target as its operands name it.
struct CallSite {
  uint8_t op = 0;
  bool resolved = false;
  bool methodref = true;  // the entry is a CONSTANT_Methodref
  methodblock* target = nullptr;
};

CallSite callAt(methodblock* mb, uint32_t pc, miainfo* mia) {
  uint8_t s[4];
  read_instruction(mb, pc, envOf(mia), s);
  CallSite site;
  site.op = s[0];
  const jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  const int index2 = s[1] << 8 | s[2];
  auto entry = [&](int index) {
    site.methodref = jvm::cp_tag(cp, index) == jvm::CONSTANT_Methodref;
    site.resolved = jvm::cp_resolved(cp, index);
    if (site.resolved) site.target = cp[index].mb;
  };
  switch (s[0]) {
    case bc::kInvokevirtual: case bc::kInvokestatic: case bc::kInvokeinterface: entry(index2); break;
    case bc::kInvokespecial:
      entry(index2);
      if (site.target) site.target = special_invoke_target(mb, site.target);
      break;
    case bc::kInvokevirtualQuick: case bc::kInvokevirtualobjectQuick: entry(s[2]); break;
    case bc::kInvokenonvirtualQuick: case bc::kInvokestaticQuick: case bc::kInvokevirtualQuickW:
    case bc::kInvokeinterfaceQuick:
      entry(index2);
      break;
    case bc::kInvokesuperQuick:
      site.resolved = true;
      site.target = mb->fb.clazz->superclass->methodtable->methods[index2];
      break;
    default: break;
  }
  return site;
}

bool overridable(const methodblock* t) {
  return !(t->fb.clazz->access & jvm::ACC_FINAL) && !(t->fb.access & (jvm::ACC_FINAL | jvm::ACC_PRIVATE));
}

bool named(const methodblock* mb, const char* cls, const char* name, const char* signature) {
  return strcmp(mb->fb.clazz->name, cls) == 0 && strcmp(mb->fb.name, name) == 0 &&
         strcmp(mb->fb.signature, signature) == 0;
}

}  // namespace

int is_traversal_safe_native(methodblock* mb) {
  // Recognised by name each time: a method block's address names another
  // method once its class is gone.
  const bool boot = mb->fb.clazz->loader == nullptr;
  const bool safe =
      (boot && named(mb, "java/lang/System", "arraycopy", "(Ljava/lang/Object;ILjava/lang/Object;II)V")) ||
      named(mb, "java/lang/Class", "forName0", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;") ||
      named(mb, "java/lang/Class", "forName1", "(Ljava/lang/String;)Ljava/lang/Class;") ||
      (boot && named(mb, "java/lang/ClassLoader", "getCallerClassLoader", "()Ljava/lang/ClassLoader;"));
  if (!safe) return 0;
  mark(mb, MB_STACKFRAME_TRAVERSAL_SAFE);
  return 1;
}

int check_stackframe_traversal(methodblock* mb, int depth, miainfo* mia) {
  if (marked(mb, MB_STACKFRAME_TRAVERSAL_UNSAFE)) return 0;
  if (isNative(mb)) {
    const int safe = is_traversal_safe_native(mb);
    if (!safe) mark(mb, MB_STACKFRAME_TRAVERSAL_UNSAFE);
    return safe;
  }
  if (marked(mb, MB_STACKFRAME_TRAVERSAL_SAFE)) return 1;
  return analyse_stackframe_traversal(mb, depth, mia);
}

int analyse_method_usefulness(methodblock* mb, int depth, miainfo* mia) {
  JIT_CHECK(!isNative(mb) && !marked(mb, MB_USELESS | MB_USEFUL));
  const int kind = Get_Triv_Method_Type_mb(mb);
  JIT_CHECK(kind <= TRIV_INVOKE2);
  bool useless = false;
  if (kind == TRIV_NULL_METHOD) {
    useless = true;
  } else if (kind >= TRIV_RETURN2BYTE && kind <= TRIV_GET_FIELD2) {
    mark(mb, MB_USEFUL);
    return 0;
  } else if (kind == TRIV_INVOKE || kind == TRIV_INVOKE2) {
    const CallSite site = callAt(mb, kind == TRIV_INVOKE ? 1 : 2, mia);
    methodblock* t = site.target;
    switch (site.op) {
      case bc::kInvokevirtual: case bc::kInvokevirtualQuick: case bc::kInvokevirtualobjectQuick:
      case bc::kInvokevirtualQuickW:
        if (!site.methodref || !site.resolved || !t) return 0;
        if (overridable(t)) {
          mark(mb, MB_USEFUL);
          return 0;
        }
        break;
      case bc::kInvokespecial: case bc::kInvokestatic: case bc::kInvokenonvirtualQuick: case bc::kInvokestaticQuick:
        if (!site.methodref || !site.resolved || !t) return 0;
        break;
      case bc::kInvokesuperQuick: break;
      case bc::kInvokeinterface: case bc::kInvokeinterfaceQuick: mark(mb, MB_USEFUL); return 0;
      case kInvokeignoredQuick: useless = true; break;
      default: JIT_CHECK(!"a forwarding method's call"); return 0;
    }
    if (!useless) {
      if (!t || t == mb || isNative(t)) return 0;
      if (marked(t, MB_USEFUL)) {
        mark(mb, MB_USEFUL);
        return 0;
      }
      if (marked(t, MB_USELESS)) {
        useless = true;
      } else if (depth < inline_limit(kEmptyDepth) && analyse_method_usefulness(t, depth + 1, mia) == 1) {
        useless = true;
      } else {
        if (marked(t, MB_USEFUL)) mark(mb, MB_USEFUL);
        return 0;
      }
    }
  } else {
    return 0;
  }
  setKind(mb, TRIV_NULL_METHOD);
  mark(mb, MB_USELESS);
  return 1;
}

int is_inlinable_directly(methodblock* mb, miainfo* mia) {
  const int kind = Get_Triv_Method_Type_mb(mb);
  int answer = 0;
  switch (kind) {
    case TRIV_NULL_METHOD:
      mark(mb, MB_USELESS);
      answer = 1;
      break;
    case TRIV_RETURN2BYTE: case TRIV_RETURN3BYTE:
      mark(mb, MB_USEFUL);
      answer = 1;
      break;
    case TRIV_GET_STATIC: case TRIV_PUT_STATIC: case TRIV_GET_FIELD: case TRIV_PUT_FIELD: case TRIV_GET_FIELD2:
      mark(mb, MB_CP_ACCESS_METHOD | MB_USEFUL);
      answer = 1;
      break;
    case TRIV_INVOKE: case TRIV_INVOKE2:
      if (marked(mb, MB_USEFUL)) {
        answer = 0;
      } else if (marked(mb, MB_USELESS)) {
        setKind(mb, TRIV_NULL_METHOD);
        answer = 1;
      } else if (analyse_method_usefulness(mb, 0, mia) == 1) {
        mark(mb, MB_USELESS);
        setKind(mb, TRIV_NULL_METHOD);
        answer = 1;
      } else {
        mark(mb, MB_USEFUL);
        answer = 0;
      }
      mark(mb, MB_CP_ACCESS_METHOD);
      break;
    default: answer = marked(mb, MB_USELESS | MB_INLINABLE_DIRECTLY) ? 1 : 0; break;
  }
  if (answer) mark(mb, MB_INLINABLE_DIRECTLY);
  return answer;
}

int analyse_stackframe_traversal(methodblock* mb, int depth, miainfo* mia) {
  JIT_CHECK(!isNative(mb) && !marked(mb, MB_STACKFRAME_TRAVERSAL_SAFE | MB_STACKFRAME_TRAVERSAL_UNSAFE));
  const int kind = Get_Triv_Method_Type_mb(mb);
  JIT_CHECK(kind <= TRIV_INVOKE2);
  uint32_t from = 0, to = mb->code_length;
  if (kind >= TRIV_NULL_METHOD && kind <= TRIV_GET_FIELD2) {
    from = to = 0;
  } else if (kind == TRIV_INVOKE || kind == TRIV_INVOKE2) {
    from = kind == TRIV_INVOKE ? 1 : 2;
    to = from + 1;
  }
  int r = 1;
  auto unsafe = [&] {
    mark(mb, MB_STACKFRAME_TRAVERSAL_UNSAFE);
    return 0;
  };
  // Examines a call's target: false when it makes the method unsafe.
  auto examine = [&](methodblock* t) {
    if (t == mb || marked(t, MB_STACKFRAME_TRAVERSAL_SAFE)) return true;
    if (marked(t, MB_STACKFRAME_TRAVERSAL_UNSAFE)) return false;
    if (isNative(t)) {
      // A listed native is safe for good: the mark spares the next caller
      // the list.
      if (is_traversal_safe_native(t) != 1) return false;
      mark(t, MB_STACKFRAME_TRAVERSAL_SAFE);
      return true;
    }
    if (depth < inline_limit(kSmcDepth) && int(t->code_length) < inline_limit(kSmcBytecodeSize) &&
        check_stackframe_traversal(t, depth + 1, mia) == 1)
      return true;
    r = 0;
    return !marked(t, MB_STACKFRAME_TRAVERSAL_UNSAFE);
  };
  for (uint32_t pc = from; pc < to;) {
    uint8_t s[4];
    read_instruction(mb, pc, envOf(mia), s);
    const uint8_t op = s[0];
    int length = 0;
    if (is_conditional_branch(op)) {
      if (bc_read16(s + 1) < 0) mark(mb, MB_INLINE_DISABLE);
    } else if (op == bc::kInvokeinterface || op == bc::kInvokeinterfaceQuick) {
      return unsafe();
    } else if (op == bc::kInvokevirtual || op == bc::kInvokevirtualQuick || op == bc::kInvokevirtualobjectQuick ||
               op == bc::kInvokevirtualQuickW || op == bc::kInvokespecial || op == bc::kInvokestatic ||
               op == bc::kInvokenonvirtualQuick || op == bc::kInvokestaticQuick || op == bc::kInvokesuperQuick) {
      if (pc + 3 > mb->code_length) {
        pc += 3;
        continue;
      }
      const CallSite site = callAt(mb, pc, mia);
      const bool dispatched = op == bc::kInvokevirtual || op == bc::kInvokevirtualQuick ||
                              op == bc::kInvokevirtualobjectQuick || op == bc::kInvokevirtualQuickW;
      if (op != bc::kInvokesuperQuick && (!site.resolved || !site.target)) {
        r = 0;
      } else if (dispatched && overridable(site.target)) {
        return unsafe();
      } else if (!examine(site.target)) {
        return unsafe();
      }
    } else if (op == bc::kWide) {
      const uint8_t inner = s[1];
      if ((inner >= bc::kIload && inner <= bc::kAload) || (inner >= bc::kIstore && inner <= bc::kAstore) ||
          inner == bc::kRet)
        length = 4;
      else if (inner == bc::kIinc)
        length = 6;
      else
        return unsafe();
    } else if (op == bc::kHardware) {
      length = 1;
    }
    if (length == 0) length = snapshot_length(mb, pc, s);
    if (length <= 0) break;
    pc += uint32_t(length);
  }
  if (r == 1) mark(mb, MB_STACKFRAME_TRAVERSAL_SAFE);
  return r;
}

}  // namespace torvane
