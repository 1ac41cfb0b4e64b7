// The glue of a native method: called like a compiled method (the first
// three integer words in EAX, EDX, ECX, the rest in the caller's frame), it
// builds the JNI argument list (the environment, the class of a static
// method, references as handles), registers a last-frame record so that
// the machine can walk past the native frame, keeps the Java frame's JNI
// reference list, locks a synchronized method's monitor, calls the native
// function (which pops its arguments), turns a reference result back into a
// reference and returns; an exception the function left pending is thrown
// at the caller's call once the glue's frame is gone.
//
// The function is linked when the glue is made; a method that cannot be
// linked gets a stub that throws the link error instead, as an abstract or
// Miranda method gets one that throws its error. A call that finds the
// function word emptied later links it again.
#include "jit/torvane/x86/emitter/gen_nmglue.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/x86/emitter/emission.h"
#include "jit/torvane/x86/emitter/gen_driver.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/objects/gen_monitor.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {

namespace {

constexpr int kSlotLinkError = 56;
constexpr int kSlotThrown = 58;
constexpr int32_t kEeFrame = 8;
constexpr int32_t kEePending = 0x10;
constexpr int32_t kEeLastFrame = 0xB0;
constexpr int32_t kFrameOptop = 8;
constexpr int32_t kFrameJavaStack = 20;
constexpr int32_t kFrameRefs = 40;
constexpr uint32_t kSlack = 16;

bool isIntWord(char c) { return c == 'B' || c == 'C' || c == 'I' || c == 'S' || c == 'Z'; }

// One Java argument of the signature: its kind ('L' for any reference)
// and its descriptor text.
struct arg_kind {
  char kind;
  const char* text;
  int length;
};

// The arguments of the signature, or -1 for a descriptor the glue cannot
// pass.
int argumentKinds(const char* signature, arg_kind* out, int capacity) {
  int n = 0;
  for (const char* p = signature + 1; *p && *p != ')'; ++p) {
    const char* start = p;
    char kind = *p;
    if (*p == '[' || *p == 'L') {
      while (*p == '[') ++p;
      if (*p == 'L') p = strchr(p, ';');
      if (!p) return -1;
      kind = 'L';
    }
    if (!isIntWord(kind) && kind != 'L' && kind != 'J' && kind != 'F' && kind != 'D') return -1;
    if (n == capacity) return -1;
    out[n++] = {kind, start, int(p - start) + 1};
  }
  return n;
}

char returnType(const methodblock* mb) {
  const char* close = strchr(mb->fb.signature, ')');
  return close ? (close[1] == '[' ? 'L' : close[1]) : 0;
}

bool knownReturnType(char type) { return type && strchr("BCDFIJLSVZ", type); }

// The interpreter's entry of glue: its register loads padded to a fixed
// length.
int interpreter_entry_size(const methodblock* mb) { return 25 + 3 * std::min<int>(mb->args_size, 3); }

// The layout of the glue's frame, as offsets from the stack pointer at
// entry (the return address).
struct glue_frame {
  int n;       // JNI argument words (the class of a static method included)
  int s;       // 12 for a synchronized method
  int r;       // pinned words
  int f;       // the frame's size
  int32_t jniWord(int i) const { return -f + 4 + 4 * i; }
  int32_t base() const { return -f + 4 + 4 * n; }
  int32_t savedRefs() const { return base(); }
  int32_t savedOptop() const { return base() + 4; }
  int32_t savedJavaStack() const { return base() + 8; }
  int32_t savedEe() const { return base() + 12; }
  int32_t lf(int k) const { return base() + 16 + 4 * k; }
  int32_t savedEbx() const { return base() + 36; }
  int32_t pinned(int k) const { return -s - 4 - 4 * k; }
  int32_t retSlot() const { return -f - 4; }
};

struct glue_emitter {
  instgenattribute* st;
  methodblock* mb;
  glue_frame fr;
  arg_kind kinds[256];
  int nkinds = 0;
  uint8_t* entry = nullptr;  // just after the gate

  int32_t at(int32_t offset) const { return offset - st->md->current_sp_offset; }
  void load(int reg, int32_t offset) { _gen_move_gr_mm(st, reg, ESP, 0, 0, at(offset)); }
  void store(int32_t offset, int reg) { _gen_move_mm_gr(st, ESP, 0, 0, at(offset), reg, SZ_DWORD); }
  void address(int reg, int32_t offset) { _gen_lea_gr_mm(st, reg, ESP, 0, 0, at(offset)); }
  // The caller's argument word w (0 the receiver).
  int32_t callerWord(int w) const { return 4 * (mb->args_size - w); }

  // The words that came in registers, stored below the frame's top; their
  // count.
  int pinRegisterArgs(bool emit) {
    int c = 0;
    const bool isStatic = mb->fb.access & jvm::ACC_STATIC;
    if (isStatic) {
      if (emit) _gen_move_mm_i4(st, ESP, 0, 0, at(fr.pinned(0)), int32_t(uintptr_t(mb->fb.clazz)), SZ_DWORD);
      c = 1;
    }
    if (mb->args_size == 0) {
      if (emit) jit_pass_code_printf(st, "-- No args to be flushed.\n");
      return c;
    }
    if (emit) jit_pass_code_printf(st, "-- start flushing register passed values ...\n");
    int used = 0;
    auto pin = [&] {
      if (emit) store(fr.pinned(c), int_arg_reg(used));
      ++c;
      ++used;
    };
    if (!isStatic) {
      if (emit) jit_pass_code_printf(st, "--     flush 0-th arg (obj ref) \n");
      pin();
    }
    for (int a = 0; a < nkinds && used < 3; ++a) {
      const char k = kinds[a].kind;
      if (k == 'F' || k == 'D') {
        if (emit) jit_pass_code_printf(st, "--     ignore %d-th arg(%c)\n", a + 1, k);
        continue;
      }
      if (emit) {
        if (k == 'L')
          jit_pass_code_printf(st, "--     flush %d-th arg(%.*s)\n", a + 1, kinds[a].length, kinds[a].text);
        else if (k == 'J' && used < 2)
          jit_pass_code_printf(st, "--     flush %d-th, %d-th args(%c)\n", a + 1, a + 2, k);
        else
          jit_pass_code_printf(st, "--     flush %d-th arg(%c)\n", a + 1, k);
      }
      pin();
      if (k == 'J' && used < 3) pin();
    }
    if (emit) jit_pass_code_printf(st, "-- end.\n");
    return c;
  }

  // The JNI words after the environment.
  void copyArguments() {
    const bool isStatic = mb->fb.access & jvm::ACC_STATIC;
    int k = 0, r = 0, w = 0;
    auto transfer = [](int i) { return (i & 1) ? ECX : EDX; };
    // The source of the next integer word: its pinned copy while the
    // registers last, else the caller's slot.
    auto source = [&](int ahead) { return r + ahead < 3 ? fr.pinned(k + ahead) : callerWord(w + ahead); };
    if (isStatic) {
      jit_pass_code_printf(st, "--     copy 0-th arg (class ref) %d\n", k);
      address(EDX, fr.pinned(k));
      ++k;
    } else {
      jit_pass_code_printf(st, "--     copy 0-th arg (obj ref) %d\n", k);
      address(EDX, source(0));
      ++k, ++r, ++w;
    }
    store(fr.jniWord(0), EDX);
    int i = 1;
    for (int a = 0; a < nkinds; ++a, ++i, ++w) {
      const char c = kinds[a].kind;
      const int t = transfer(i), t1 = transfer(i + 1);
      if (isIntWord(c)) {
        jit_pass_code_printf(st, "--     copy %d-th arg(%c)\n", i, c);
        load(t, source(0));
        store(fr.jniWord(i), t);
        ++k, ++r;
      } else if (c == 'F') {
        load(t, callerWord(w));
        store(fr.jniWord(i), t);
      } else if (c == 'J' || c == 'D') {
        jit_pass_code_printf(st, "--     copy %d-th, %d-th args(%c)\n", i, i + 1, c);
        // The second word first; the JNI list holds the low word first.
        load(t1, c == 'J' ? source(1) : callerWord(w + 1));
        load(t, c == 'J' ? source(0) : callerWord(w));
        store(fr.jniWord(i), t1);
        store(fr.jniWord(i + 1), t);
        if (c == 'J') k += 2, r += 2;
        ++i, ++w;
      } else {
        // A reference as the address of the slot that holds it; null as
        // null.
        jit_pass_code_printf(st, "--     copy %d-th arg(%.*s)\n", i, kinds[a].length, kinds[a].text);
        const int32_t from = source(0);
        _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, t, t, SZ_DWORD);
        _gen_cmp_mm_i4(st, ESP, at(from), 0);
        uint8_t* skip = st->cp;
        _gen_jmp(st, JMP_EQ, TARGET_PLACEHOLDER, JMP_SHORT);
        address(t, from);
        skip[1] = uint8_t(st->cp - (skip + 2));
        store(fr.jniWord(i), t);
        ++k, ++r;
      }
    }
    jit_pass_code_printf(st, "-- end.\n");
  }

  void narrowResult(char type) {
    jit_pass_code_printf(st, "*** METHOD INFO: return_TYPR=%c\n", type);
    switch (type) {
      case 'B':
        _gen_SHIFT_gr_i4(st, SHIFT_SAL, EAX, 24);
        _gen_SHIFT_gr_i4(st, SHIFT_SAR, EAX, 24);
        break;
      case 'S':
        _gen_SHIFT_gr_i4(st, SHIFT_SAL, EAX, 16);
        _gen_SHIFT_gr_i4(st, SHIFT_SAR, EAX, 16);
        break;
      case 'C': _gen_ARITHMETIC_gr_i4(st, ARITH_AND, EAX, 0xFFFF, SZ_DWORD); break;
      case 'Z': _gen_ARITHMETIC_gr_i4(st, ARITH_AND, EAX, 0xFF, SZ_DWORD); break;
      default: break;
    }
  }

  // The interpreter's entry, padded to its reserve, then the gate; the
  // entry point follows.
  void emitEntries() {
    st->md->current_sp_offset = 0;
    const int interpreterEntry = interpreter_entry_size(mb);
    align_method_entry_point(st, interpreterEntry);
    gen_interpreter_entry(st, interpreterEntry);
    gen_entry_gate(st);
    entry = st->cp;
  }

  // The code of a method with nothing to run: the interpreter's entry and
  // the gate as glue has them, then the throw of `code` at the caller's
  // call (the method block in ECX names it in the message; an abstract
  // method's receiver, moved to EDX from its argument register, names the
  // class without an implementation).
  void emitThrow(uint32_t code) {
    emitEntries();
    if (code == EXCEPTION_ILLEGAL_ACCESS) jit_pass_code_printf(st, "Gen glue for MIRANDA method : %s\n", mb->fb.name);
    if (code == EXCEPTION_ABSTRACTMETHOD && !(mb->fb.access & jvm::ACC_STATIC)) _gen_move_gr_gr(st, EDX, int_arg_reg(0));
    gen_throw_from_entry(st, code, int32_t(uintptr_t(mb)), 0);
  }

  bool emit() {
    jit_pass_code_printf(st, "Entering gen_JNInativemethod_glue (2th pass): %s.%s%s\n", mb->fb.clazz->name,
                         mb->fb.name, mb->fb.signature);
    jit_pass_code_printf(st, "Method=0x%x, Codeptr=0x%x, Args=%d, Nlocals=%d, MaxStack=%d, Access=0x%x\n",
                         unsigned(uintptr_t(mb)), unsigned(uintptr_t(mb->code)), mb->args_size, mb->nlocals,
                         mb->maxstack, mb->fb.access);
    emitEntries();
    jit_pass_code_printf(st, "--- JNI native method glue entry point\n");
    gen_method_entry_hook(st);
    // A function not bound yet (the word emptied since the glue was made)
    // is bound before the frame is built, so that a failed binding leaves
    // nothing of the glue to undo.
    _gen_cmp_mm_i4(st, int(uintptr_t(&mb->code)), 0, 0);
    uint8_t* unbound = gen_jump_ahead(st, JMP_EQ);
    uint8_t* const resume = st->cp;
    const bool isStatic = mb->fb.access & jvm::ACC_STATIC;
    const bool isSync = mb->fb.access & jvm::ACC_SYNCHRONIZED;
    const char type = returnType(mb);
    fr.n = mb->args_size + (isStatic ? 1 : 0);
    fr.s = isSync ? 12 : 0;
    fr.r = pinRegisterArgs(false);
    fr.f = fr.s + 4 * fr.r + 4 * fr.n + 44;
    if ((fr.n + 1) * 4 > SHRT_MAX) return false;
    _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ESP, fr.f, SZ_DWORD);
    gen_store_callee_saved_at(st, fr.savedEbx(), 1u << IREG_EBX);
    jit_pass_code_printf(st, "-- pin down arguments passed in registers\n");
    pinRegisterArgs(true);
    jit_pass_code_printf(st, "-- # of args  to be copied   : %2d words --\n", int(mb->args_size));
    copyArguments();
    jit_pass_code_printf(st, "-- start registering jit_last_frame ...\n");
    _gen_move_gr_below_fs0(st, EAX);
    address(EDX, fr.retSlot());
    _gen_move_gr_gr(st, ECX, EBP);
    store(fr.lf(4), ECX);
    store(fr.lf(3), EBP);
    _gen_ARITHMETIC_gr_i4(st, ARITH_OR, EDX, 1, SZ_DWORD);
    store(fr.lf(2), EDX);
    address(EDX, fr.retSlot());
    _gen_move_gr_mm(st, ECX, EAX, 0, 0, kEeLastFrame);
    store(fr.lf(0), EDX);
    // The environment's link points at the record's second word: the
    // record is lf(1) (the previous link with the glue's flag) to lf(4).
    address(EDX, fr.lf(2));
    _gen_ARITHMETIC_gr_i4(st, ARITH_OR, ECX, 1, SZ_DWORD);
    _gen_move_mm_gr(st, EAX, 0, 0, kEeLastFrame, EDX, SZ_DWORD);
    store(fr.lf(1), ECX);
    jit_pass_code_printf(st, "-- end.\n");
    jit_pass_code_printf(st, "--- get ptr to struct JNIEnv_\n");
    _gen_lea_gr_mm(st, EBX, EAX, 0, 0, 0);
    jit_pass_code_printf(st, "--- save ee\n");
    store(fr.savedEe(), EAX);
    _gen_move_gr_mm(st, EAX, EAX, 0, 0, kEeFrame);
    _gen_move_gr_mm(st, EDX, EAX, 0, 0, kFrameRefs);
    _gen_move_gr_mm(st, ECX, EAX, 0, 0, kFrameOptop);
    jit_pass_code_printf(st, "--- nullify JNI_REFS_FREELIST(eeGetCurrentFrame(ee))\n");
    _gen_move_mm_i4(st, EAX, 0, 0, kFrameRefs, 0, SZ_DWORD);
    jit_pass_code_printf(st, "--- save JNI_REFS_FREELIST(eeGetCurrentFrame(ee))\n");
    store(fr.savedRefs(), EDX);
    _gen_move_gr_mm(st, EDX, EAX, 0, 0, kFrameJavaStack);
    jit_pass_code_printf(st, "--- save eeGetCurrentFrame(ee)->optop\n");
    store(fr.savedOptop(), ECX);
    jit_pass_code_printf(st, "--- save eeGetCurrentFrame(ee)->javastack\n");
    store(fr.savedJavaStack(), EDX);
    if (isSync) {
      load(EAX, fr.pinned(0));
      store(-12, EBP);
      gen_sync_method_enter(st);
    }
    _gen_move_gr_i4(st, ECX, int32_t(uintptr_t(&mb->code)));
    jit_pass_code_printf(st, "--- pass JNIENV_ as 1st arg\n");
    store(-fr.f, EBX);
    gen_call_mm(st, ECX, 0);
    // The return address stays ahead of the stack change the pop makes.
    _gen_padding(st, 1);
    const int16_t popped = int16_t(st->md->current_sp_offset + 4 * (fr.n + 1));
    JIT_CHECK(popped <= 4);
    st->md->current_sp_offset = popped;
    update_sp(st, popped);
    if (type == 'L') {
      _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
      uint8_t* skip = st->cp;
      _gen_jmp(st, JMP_EQ, TARGET_PLACEHOLDER, JMP_SHORT);
      _gen_move_gr_mm(st, EAX, EAX, 0, 0, 0);
      skip[1] = uint8_t(st->cp - (skip + 2));
    }
    const bool keepsEax = type != 'V' && type != 'F' && type != 'D';
    if (type == 'J') _gen_push_gr(st, EDX);
    if (keepsEax) _gen_push_gr(st, EAX);
    load(ECX, fr.savedEe());
    _gen_move_gr_mm(st, EAX, ECX, 0, 0, kEeFrame);
    jit_pass_code_printf(st, "--- restore JNI_REFS_FREELIST(eeGetCurrentFrame(ee))\n");
    load(EDX, fr.savedRefs());
    _gen_move_mm_gr(st, EAX, 0, 0, kFrameRefs, EDX, SZ_DWORD);
    jit_pass_code_printf(st, "--- restore eeGetCurrentFrame(ee)->optop\n");
    load(EDX, fr.savedOptop());
    _gen_move_mm_gr(st, EAX, 0, 0, kFrameOptop, EDX, SZ_DWORD);
    jit_pass_code_printf(st, "--- restore eeGetCurrentFrame(ee)->javastack\n");
    load(EDX, fr.savedJavaStack());
    _gen_move_mm_gr(st, EAX, 0, 0, kFrameJavaStack, EDX, SZ_DWORD);
    if (keepsEax) _gen_pop_gr(st, EAX);
    jit_pass_code_printf(st, "-- start deregistering jit_last_frame...\n");
    load(EDX, fr.lf(1));
    _gen_ARITHMETIC_gr_i4(st, ARITH_XOR, EDX, 1, SZ_DWORD);
    _gen_move_mm_gr(st, ECX, 0, 0, kEeLastFrame, EDX, SZ_DWORD);
    if (type == 'J') _gen_pop_gr(st, EDX);
    gen_method_exit_hook(st);
    jit_pass_code_printf(st, "--- load return value\n");
    narrowResult(type);
    if (isSync) {
      gen_sync_method_exit(st, sync_exit_return_kind(type));
      load(EBP, -12);
    }
    gen_load_callee_saved_at(st, fr.savedEbx(), 1u << IREG_EBX);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, -st->md->current_sp_offset, SZ_DWORD);
    // A pending exception is thrown at the caller's call.
    _gen_move_gr_below_fs0(st, ECX);
    _gen_cmp_xmm_i4(st, ECX, 0, 0, kEePending, 0, SZ_BYTE);
    _gen_jmp(st, JMP_NE, jit_helper_table[kSlotThrown], JMP_NEAR);
    _gen_ret(st);
    gen_land_jump(st, unbound);
    bindFunction(resume);
    return true;
  }

  // The first call that finds the function word empty binds the function
  // through the machine's linker and goes on with the call; when it cannot
  // be bound (or is no JNI function) the caller's call raises the link
  // error, the argument registers and the stack as at the glue's entry.
  void bindFunction(uint8_t* resume) {
    _gen_push_gr(st, EAX);
    _gen_push_gr(st, EDX);
    _gen_push_gr(st, ECX);
    const auto linker = lvEntry<void*(methodblock*, uint32_t*)>(jvm::LV_LINK_NATIVE);
    _gen_move_gr_i4(st, ECX, int32_t(uintptr_t(linker)));
    // The linker's second argument: a word it sets for a JNI function.
    _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ESP, 4, SZ_DWORD);
    _gen_move_gr_gr(st, EDX, ESP);
    _gen_push_gr(st, EDX);
    _gen_push_i4(st, int32_t(uintptr_t(mb)));
    _gen_call_gr(st, ECX);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, 8, SZ_DWORD);
    _gen_pop_gr(st, ECX);
    _gen_test_gr_gr(st, EAX, EAX, SZ_DWORD);
    uint8_t* missing = gen_short_jump_forward(st, JMP_EQ);
    _gen_test_gr_gr(st, ECX, ECX, SZ_DWORD);
    uint8_t* notJni = gen_short_jump_forward(st, JMP_EQ);
    const int16_t saved = st->md->current_sp_offset;
    _gen_move_mm_gr(st, int(uintptr_t(&mb->code)), 0, 0, 0, EAX, SZ_DWORD);
    _gen_pop_gr(st, ECX);
    _gen_pop_gr(st, EDX);
    _gen_pop_gr(st, EAX);
    _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(resume)), JMP_NEAR);
    land_short_jump(st, missing);
    land_short_jump(st, notJni);
    st->md->current_sp_offset = saved;
    update_sp(st, saved);
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, 12, SZ_DWORD);
    _gen_move_gr_i4(st, ECX, int32_t(uintptr_t(mb)));
    _gen_jmp(st, JMP_UNCOND, jit_helper_table[kSlotLinkError], JMP_NEAR);
  }
};

}  // namespace

uint32_t native_glue_size(const methodblock* mb) {
  return 26u * mb->args_size + 314 + ((mb->fb.access & jvm::ACC_SYNCHRONIZED) ? 45 : 0) +
         (jit_method_entry_notify() ? 67 : 0);
}

int JITGenNativeCode_glue(methodblock* mb, methodinformation** pminfo) {
  methodinformation* minfo = *pminfo;
  jit_method_code_printf(minfo, "Entering JITGenNativeCode_glue: %s\n", mb->fb.name);
  jit_method_code_printf(minfo,
                         "ClassName=%s Method=0x%x MethodName=%s Signature=%s, Codeptr=0x%x, Args=%d, Nlocals=%d, "
                         "MaxStack=%d, Access=0x%x\n",
                         mb->fb.clazz->name, unsigned(uintptr_t(mb)), mb->fb.name, mb->fb.signature,
                         unsigned(uintptr_t(mb->code)), mb->args_size, mb->nlocals, mb->maxstack, mb->fb.access);
  // Abstract, Miranda and unbound native methods get a stub that throws.
  uint32_t throwCode = 0;
  if (!(mb->fb.access & jvm::ACC_NATIVE)) {
    jit_method_code_printf(minfo, "Gen glue for ABSTRACT method : %s\n", mb->fb.name);
    throwCode = mb->fb.name[0] == '+' ? EXCEPTION_ILLEGAL_ACCESS : EXCEPTION_ABSTRACTMETHOD;
  } else if (mb->exception_table_length) {
    return 1;
  } else if (!mb->code) {
    uint32_t isJni = 0;
    void* function = lvEntry<void*(methodblock*, uint32_t*)>(jvm::LV_LINK_NATIVE)(mb, &isJni);
    if (function && isJni) {
      jit_method_code_printf(minfo, "Gen glue for JNI NATIVE method : %s.%s%s\n", mb->fb.clazz->name, mb->fb.name,
                             mb->fb.signature);
      mb->code = static_cast<uint8_t*>(function);
    } else {
      if (isJni)
        jit_method_code_printf(minfo, "JNI NATIVE method : %s.%s%s is not found.\n", mb->fb.clazz->name,
                               mb->fb.name, mb->fb.signature);
      jit_method_code_printf(minfo, "Gen glue for UnLinked method : %s\n", mb->fb.name);
      throwCode = EXCEPTION_LINKERROR;
    }
  }
  glue_emitter g{};
  g.mb = mb;
  if (!throwCode) {
    jit_method_code_printf(minfo, "Gen glue for JNI NATIVE method : %s\n", mb->fb.name);
    g.nkinds = argumentKinds(mb->fb.signature, g.kinds, int(std::size(g.kinds)));
    if (g.nkinds < 0) {
      fprintf(stderr, "(S) Unknown SIGNATURE for JNI args !!! \n");
      return 1;
    }
    if (!knownReturnType(returnType(mb))) {
      fprintf(stderr, "Unknown SIGNATURE for nativemethod !!\n");
      return 1;
    }
  }
  const uint32_t size = native_glue_size(mb) + uint32_t(interpreter_entry_size(mb));
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  if (!pool) {
    fprintf(stderr, "JIT ERROR:");
    fprintf(stderr, "JITGenNativeCode_glue,10,out of memory\n");
    fflush(stderr);
    fprintf(stderr, "JIT GENCODE: Out of Memory (1)\n");
    return 1;
  }
  w_pool_ctrl* kept = minfo->wsid;
  minfo->wsid = pool;
  void* block = nullptr;
  cc_code_block_alloc(&block, minfo, size + kSlack);
  int answer = 1;
  if (!block) {
    fprintf(stderr, "JIT GENCODE: Out of Memory (3)\n");
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_glue\n");
  } else {
    instgenattribute_md md;
    instgenattribute st;
    st.mb = mb;
    st.minfo = minfo;
    st.md = &md;
    st.flags = IATTR_NO_SCHEDULING;
    st.pass = 2;
    st.code_size = size;
    auto* buffer = static_cast<uint8_t*>(block);
    st.cp = md.code_top = buffer;
    md.code_limit = buffer + size;
    g.st = &st;
    bool made = true;
    if (throwCode)
      g.emitThrow(throwCode);
    else
      made = g.emit();
    uint8_t* end = st.cp;
    const char* broken = made ? check_emitted_code(&st, buffer, end, size) : "glue not made";
    uint8_t* spMap = made && !broken ? create_sp(&st, uint32_t(end - buffer)) : nullptr;
    // The estimate's unused tail goes back; 7 bytes stay after glue that
    // ends within 8 bytes of its entry point.
    uint8_t* keep = end;
    if (!broken) {
      if (g.entry && end - g.entry < 8) keep = end + 7;
      if (keep > buffer + size + kSlack) keep = buffer + size + kSlack;
      cc_block_shrink(block, keep);
    }
    cc_code_block_close(block, size + kSlack);
    const uint32_t generated = uint32_t(end - buffer);
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_glue generated size=%x, estimate=%x: Ratio=%d%%\n",
                           generated, size, int(generated * 100u / size));
    // Glue larger than its estimate has written past what the estimate
    // reserved: the process ends.
    if (made && (st.md->overflow || end < buffer || generated > size)) {
      jit_method_code_printf(minfo, "Code buffer is not enough at NATIVE %s.%s%s. Allocated=%x, Needed=%x\n",
                             mb->fb.clazz->name, mb->fb.name, mb->fb.signature, size, generated);
      fprintf(stderr, "Code buffer is not enough at NATIVE %s.%s%s. Allocated=%x, Needed=%x\n", mb->fb.clazz->name,
              mb->fb.name, mb->fb.signature, size, generated);
      fflush(stderr);
      exit(-1);
    }
    if (broken) {
      jit_method_code_printf(minfo, "JNI glue of %s.%s%s not made: %s\n", mb->fb.clazz->name, mb->fb.name,
                             mb->fb.signature, broken);
    } else if (jit_code_seal(buffer, size_t(keep - buffer))) {
      if (compile_context* ctx = current_compile_context()) {
        ctx->frameDescription = spMap;
        // EBX lies below the pinned words, counted down from the glue's
        // return-address slot (the caller's frame address of the walk).
        // A stub saves no register.
        ctx->glue = throwCode ? 0 : uint32_t(g.fr.s + 4 * g.fr.r + 4) | 0x08u << 24;
        ctx->codeStart = buffer;
        ctx->codeEnd = end;
        ctx->compiledEntry = g.entry;
      }
      mb->CompiledCodeFlags |= CCF_COMPILED;
      answer = 0;
    }
  }
  minfo->wsid = kept;
  jit_wmem_destroy(pool);
  return answer;
}

}  // namespace torvane
