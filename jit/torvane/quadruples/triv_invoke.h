// Trivial methods: whole bodies of one of a few fixed shapes of at most six
// bytes (empty, a constant or argument returned, one field read or written,
// the arguments forwarded to one other method). Every method of a loaded
// class gets its kind in bits 4-7 of its compile_status, which the inliner's
// trait analysis reads; a call of such a method may be replaced by its body
// when its quadruples are made.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

// The bits of methodblock::compile_status that hold a method's trivial kind.
constexpr uint32_t MB_TRIVIAL_KIND = 0xF0;  // the trivial kind times 16

// Trivial kinds (the classification of loaded methods).
enum : int {
  TRIV_NONE = 0,
  TRIV_NULL_METHOD = 1,
  TRIV_RETURN2BYTE = 2,
  TRIV_RETURN3BYTE = 3,
  TRIV_GET_STATIC = 4,
  TRIV_PUT_STATIC = 5,
  TRIV_GET_FIELD = 6,
  TRIV_PUT_FIELD = 7,
  TRIV_GET_FIELD2 = 8,
  TRIV_INVOKE = 9,   // a load at pc 0, the call at pc 1
  TRIV_INVOKE2 = 10, // loads at pc 0 and 1, the call at pc 2
};
inline int Get_Triv_Method_Type_mb(const methodblock* mb) { return int((mb->compile_status & MB_TRIVIAL_KIND) >> 4); }

// The kinds of every method of a class being loaded (0 for native and
// abstract ones).
void triv_classify_class(ClassClass* cb);
// The stored kind value of one method: the kind times 16, 0 when it is not
// trivial.
uint32_t triv_classify_method(const ClassClass* cb, const methodblock* mb);
// 1 when a call of the trivial method mb may be replaced by its body: the
// constant or field the body uses resolves (a pending exception of a failed
// attempt is cleared), else 0.
int triv_method_resolvable(ExecEnv* ee, methodblock* mb);
// The field block a trivial field or static method reads or writes (its
// entry is resolved), or null.
jvm::fieldblock* triv_method_field(const methodblock* mb);

// The slots beyond a call's own that the translation of a call of the
// trivial callee (kinds 1 to 8) adds in a method of class `compiled`: one
// per class it initialises (the callee's and its static field's, those not
// initialised yet) and, for a synchronized callee, the monitor's enter and
// its exit.
int triv_invoke_extra_quads(const ClassClass* compiled, const methodblock* callee);

struct codeattribute;
struct methodinformation;
// The placeholder records (0 to 3) the bytecode transformation writes behind
// a call marked CATTR_TRIVIAL_INVOKE, by the callee's trivial kind and
// whether it is synchronized: static, nonvirtual-quick and super calls
// only, 0 for any other kind of call or a callee not known. Quadruple
// generation takes them out again before it translates the call.
int triv_invoke_reserve(const methodinformation* minfo, const codeattribute* call);

// The trace line a translation of a call of kind `kind` opens with.
const char* triv_translate_header(int kind, bool synchronized);

struct bbattribute;
// Around a call of callee at *index of block bb whose quadruple became the
// callee's body: the initialisation of the callee's class and of the class
// of the static field it uses where those are not initialised yet, and for
// a synchronized callee the enter and exit of its monitor (the receiver
// held in local `receiver`, or the class) under the next sync-pair id, the
// monitor's record in the two locals from `record`: triv_invoke_extra_quads
// slots. *index moves to the body's new slot. 1 without memory, else 0.
int triv_invoke_surround(methodinformation* minfo, bbattribute* bb, int* index, const methodblock* callee,
                         int receiver, uint16_t record);

}  // namespace torvane
