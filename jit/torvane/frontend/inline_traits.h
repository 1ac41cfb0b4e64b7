// Facts about a callee that the inliner asks in every compilation that
// calls it, kept as marks in the callee's compile_status: whether calling
// it has no effect (useless), whether it is short enough to be inlined
// directly, and whether it is safe for stack-frame traversal (every call
// in it bound to one known target that is itself safe).
#pragma once

#include "jit/torvane/quadruples/triv_invoke.h"
#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct miainfo;

// Marks of methodblock::compile_status.
constexpr uint32_t MB_INLINABLE = 0x100;
constexpr uint32_t MB_INLINE_DISABLE = 0x400;
// The method calls itself; with MB_INLINE_DISABLE its own self calls may
// still be transformed, but it is expanded into no other method.
constexpr uint32_t MB_RECURSIVE = 0x800;
// The method lies on a cycle of calls through other methods: its own self
// calls are not transformed either.
constexpr uint32_t MB_RECURSIVE_DISABLE = 0x100000;
constexpr uint32_t MB_USELESS = 0x1000;
constexpr uint32_t MB_USEFUL = 0x2000;
constexpr uint32_t MB_INLINABLE_DIRECTLY = 0x10000;
constexpr uint32_t MB_STACKFRAME_TRAVERSAL_UNSAFE = 0x80000;
constexpr uint32_t MB_CP_ACCESS_METHOD = 0x800000;
// A method never taken as an empty or short callee of a call site.
constexpr uint32_t MB_NOT_SHORT_CALLEE = 0x20000;


// 1 when the method is useless or short enough to be inlined directly.
int is_inlinable_directly(methodblock* mb, miainfo* mia);
// 1 when the method is useless (then marked so, with the empty kind).
int analyse_method_usefulness(methodblock* mb, int depth, miainfo* mia);
// 1 when the method is safe (then marked so); 0 with the unsafe mark when
// it is proven unsafe, 0 without a mark when it stays undetermined.
int analyse_stackframe_traversal(methodblock* mb, int depth, miainfo* mia);
// The marks first, then the natives that are safe, then the analysis.
int check_stackframe_traversal(methodblock* mb, int depth, miainfo* mia);
// System.arraycopy, Class.forName0 and forName1 and
// ClassLoader.getCallerClassLoader of the boot classes; marks them safe.
int is_traversal_safe_native(methodblock* mb);

}  // namespace torvane
