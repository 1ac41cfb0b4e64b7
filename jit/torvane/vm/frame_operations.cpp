// Frame operations: the walk over Java frames of the interpreter, frames
// of compiled methods and the machine's glue frames between them.
#include "jit/torvane/vm/frame_operations.h"

#include "jit/torvane/vm/catch.h"
#include "jit/torvane/vm/code_positions.h"
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <cstring>

namespace torvane {
namespace {

using jvm::FrameDescription;
using jvm::FrameTraverser;
using jvm::JavaFrame;

constexpr uint32_t kFrameMagic = 0x00FACADE;
constexpr uint32_t kGlueFromInterpreter = 0xDEADBEEF;
constexpr int kGlueRecordBelowFramePointer = 28;
constexpr uint32_t kSavedEbpMask = 0x10;
constexpr uint32_t kJlfFromCompiled = 1;  // word 1 of a record pushed from compiled code
constexpr uint32_t kJlfNativeGlue = 1;    // word 0: pushed by native-method glue
constexpr uint32_t kJlfHandler = 2;       // word 0: pushed by the exception handler

// A failed check of the walk, in its words.
#define STACK_CHECK(expr, text) ((expr) ? (void)0 : ::torvane::jit_internal_error(text, "rtx86stack_", __LINE__))

bool frameTrace() { return (gDebug.status & DEBUG_STATUS_FRMI) && gDebug.level > 0; }

uint32_t word(const void* address, int index = 0) { return static_cast<const uint32_t*>(address)[index]; }
void* pointer(const void* address, int index = 0) { return reinterpret_cast<void*>(uintptr_t(word(address, index))); }

// The registered method holding the return address kept at a frame address.
committed_code* codeAtFrame(const void* frame) { return frame ? find_committed_code(pointer(frame)) : nullptr; }

methodblock* glueMethod(const void* glue) { return static_cast<methodblock*>(pointer(glue, 1)); }

void setDescription(FrameDescription* d, JavaFrame* jf, void* frame, committed_code* cc, void* fp) {
  *d = FrameDescription{jf, frame, cc, fp};
}

void traceDescription(const char* op, const char* name, const FrameDescription& d, ExecEnv* ee) {
  if (!jit_channel(CH_CODE)) return;
  const unsigned e = unsigned(uintptr_t(ee));
  if (d.committedCode) {
    if (!(gDebug.status & DEBUG_STATUS_FRMI)) return;
    auto* cc = static_cast<committed_code*>(d.committedCode);
    methodblock* mb = cc->mb;
    jit_code_printf("ft_%s(%s): -jit- frame=%x pc=%x ebp=%x javaf=%x %s.%s%s %s%s(ee=%x)\n", op, name,
                    unsigned(uintptr_t(d.frameAddress)), word(d.frameAddress), unsigned(uintptr_t(d.framePointer)),
                    unsigned(uintptr_t(d.javaFrame)), mb->fb.clazz->name, mb->fb.name, mb->fb.signature,
                    (mb->fb.access & jvm::ACC_NATIVE) ? "-n " : "", (mb->fb.access & jvm::ACC_SYNCHRONIZED) ? "-s " : "",
                    e);
  } else if (d.frameAddress) {
    if (methodblock* mb = glueMethod(d.frameAddress))
      jit_code_printf("ft_%s(%s): -mmi- frame=%x prev_bp=%x javaf=%x mb=%x %s.%s%s (ee=%x)\n", op, name,
                      unsigned(uintptr_t(d.frameAddress)), word(d.frameAddress, 7), unsigned(uintptr_t(d.javaFrame)),
                      unsigned(uintptr_t(mb)), mb->fb.clazz->name, mb->fb.name, mb->fb.signature, e);
    else
      jit_code_printf("ft_%s(%s): - no current method - jvmf=%x prev_bp=%x javaf=%x (ee=%x)\n", op, name,
                      unsigned(uintptr_t(d.frameAddress)), word(d.frameAddress, 7), unsigned(uintptr_t(d.javaFrame)), e);
  } else if (d.javaFrame) {
    if (methodblock* mb = d.javaFrame->current_method)
      jit_code_printf("ft_%s(%s): -java- frame=%x prev=%x %s.%s%s (ee=%x)\n", op, name,
                      unsigned(uintptr_t(d.javaFrame)), unsigned(uintptr_t(d.javaFrame->prev)), mb->fb.clazz->name,
                      mb->fb.name, mb->fb.signature, e);
    else
      jit_code_printf("ft_%s(%s): - no current method - javaf=%x prev=%x (ee=%x)\n", op, name,
                      unsigned(uintptr_t(d.javaFrame)), unsigned(uintptr_t(d.javaFrame->prev)), e);
  } else {
    jit_code_printf("ft_%s(%s): - no frame - (ee=%x)\n", op, name, e);
  }
}

void traceTraverser(const char* op, const FrameTraverser* t, ExecEnv* ee) {
  traceDescription(op, "curr", t->current, ee);
  if (frameTrace()) traceDescription(op, "prev", t->previous, ee);
}

// The caller of a compiled frame K whose caller's frame address is a.
void set_prev_JIT(FrameDescription* d, const FrameDescription* k, char* a, ExecEnv* ee) {
  STACK_CHECK(k->committedCode, "GET_FI_CC(fi_curr)");
  STACK_CHECK(d != k, "fi_prev != fi_curr");
  // A handler record naming K's frame: the fault left the stack pointer
  // elsewhere than the frame's table says.
  for (jvm::jit_last_frame* r = jlf_of_link(ee->last_frame); r;
       r = jlf_of_link(reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(r->prev) & ~3u))) {
    void* frame = reinterpret_cast<void*>(uintptr_t(r->ret_slot) & ~uintptr_t(1));
    if (frame > k->frameAddress) break;
    if ((uintptr_t(r->prev) & kJlfHandler) && frame == k->frameAddress) {
      // The offset may lead from a heap frame to the stack: address arithmetic.
      a = reinterpret_cast<char*>(uintptr_t(a) + uintptr_t(int32_t(r->unused) - 4));
      jit_code_printf("set_prev_JIT: Exc@JittedCode! offset=0x%x (ee=%x)\n", unsigned(r->unused),
                      unsigned(uintptr_t(ee)));
      break;
    }
  }
  auto* cc = static_cast<committed_code*>(k->committedCode);
  const uint32_t description = cc->glue;
  const uint32_t csrOffset = description & 0xFFFFFF;
  // The caller's EBP, when K saved it.
  uint32_t savedEbp = uint32_t(uintptr_t(k->framePointer));
  restore_callee_saved_reg(reinterpret_cast<const uint32_t*>(a - csrOffset), &cc->glue, kSavedEbpMask, &savedEbp);
  void* callerFp = reinterpret_cast<void*>(uintptr_t(savedEbp));
  if (frameTrace())
    jit_code_printf("set_prev_JIT: jitf_bottom=0x%x, csr_offset=%d (ee=%x)\n", unsigned(uintptr_t(a)), int(csrOffset),
                    unsigned(uintptr_t(ee)));
  if (committed_code* c2 = codeAtFrame(a)) {
    if (frameTrace()) jit_code_printf("set_prev_JIT: (a) jitf->jitf (ee=%x)\n", unsigned(uintptr_t(ee)));
    setDescription(d, k->javaFrame, a, c2, callerFp);
  } else if (inGlueRange(pointer(a))) {
    if (frameTrace()) jit_code_printf("set_prev_JIT: (b) jitf->jvmf (ee=%x)\n", unsigned(uintptr_t(ee)));
    setDescription(d, k->javaFrame, static_cast<char*>(callerFp) - kGlueRecordBelowFramePointer, nullptr, nullptr);
  } else {
    // Called from code that is neither compiled nor the machine's glue (a
    // native caller): the machine frames end here, the Java frames remain.
    jit_code_printf("set_prev_JIT: caller outside compiled and glue code (ee=%x)\n", unsigned(uintptr_t(ee)));
    setDescription(d, k->javaFrame, nullptr, nullptr, nullptr);
  }
}

// The compiled frame whose call out of compiled code (a native through its
// glue, a helper, or the exception dispatch) led the machine to enter the
// glue frame at `glue` from its own code (to run a constructor or an
// initializer, say): the first record older than the glue, when it was
// pushed from compiled code, or the marker of the gate whose invoker made
// the glue (`served` the Java frame it serves). Null when the glue was
// entered otherwise.
jvm::jit_last_frame* compiledRecordAbove(ExecEnv* ee, const void* glue, const JavaFrame* served) {
  for (jvm::jit_last_frame* r = jlf_of_link(ee->last_frame); r;
       r = jlf_of_link(reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(r->prev) & ~3u))) {
    if (static_cast<const void*>(r) < glue) continue;
    void* frame = reinterpret_cast<void*>(uintptr_t(r->ret_slot) & ~uintptr_t(1));
    // The marker of a gate through which the compiled frame called a
    // method's invoker serves as well when that invoker made the glue: the
    // Java frame the glue serves is older than the marker, or the
    // machine's root frame (a Java frame between them is the gate's
    // interpreted callee, met first).
    if (is_gate_marker(r)) {
      const bool older = served && (served > static_cast<const void*>(r) || !served->current_method);
      return older && codeAtFrame(frame) ? r : nullptr;
    }
    return (uintptr_t(r->ret_slot) & kJlfFromCompiled) && codeAtFrame(frame) ? r : nullptr;
  }
  return nullptr;
}

// The marker of the interpreter gate through which a compiled frame called
// the method of Java frame `jf`: the newest gate marker older than jf and
// newer than the Java frame before it (both live on the machine stack).
// The machine's root frame bounds nothing: it need not lie on the stack, and
// it comes right before jf also when jf's compiled caller is an invocation
// that moved into compiled code from the interpreter (its Java frame left
// the chain).
jvm::jit_last_frame* gateMarkerAbove(ExecEnv* ee, const JavaFrame* jf) {
  const JavaFrame* before = jf->prev && jf->prev->current_method ? jf->prev : nullptr;
  for (jvm::jit_last_frame* r = jlf_of_link(ee->last_frame); r;
       r = jlf_of_link(reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(r->prev) & ~3u))) {
    if (static_cast<const void*>(r) < static_cast<const void*>(jf)) continue;
    if (before && static_cast<const void*>(r) > static_cast<const void*>(before)) return nullptr;
    if (is_gate_marker(r)) return r;
  }
  return nullptr;
}

// The caller of a frame K that is not compiled: a glue frame or a Java frame.
void set_prev_JBC(FrameDescription* d, const FrameDescription* k, ExecEnv* ee) {
  if (k->frameAddress) {
    void* link = pointer(k->frameAddress, 7);
    jvm::jit_last_frame* from =
        uint32_t(uintptr_t(link)) == kGlueFromInterpreter
            ? compiledRecordAbove(ee, k->frameAddress, static_cast<JavaFrame*>(pointer(k->frameAddress, 14)))
            : nullptr;
    if (from) {
      // The frames go on at the compiled frame that called out.
      void* frame = reinterpret_cast<void*>(uintptr_t(from->ret_slot) & ~uintptr_t(1));
      if (frameTrace()) jit_code_printf("set_prev_JBC: (C) jvmf->jitf below a call out (ee=%x)\n", unsigned(uintptr_t(ee)));
      void* framePointer = from->ebp;
      if (is_gate_marker(from)) {
        uint32_t registers[4];
        gate_caller_registers(from, registers);
        framePointer = reinterpret_cast<void*>(uintptr_t(registers[0]));
      }
      setDescription(d, k->javaFrame, frame, codeAtFrame(frame), framePointer);
    } else if (uint32_t(uintptr_t(link)) == kGlueFromInterpreter) {
      // The glue was entered from the interpreter: its Java frame goes on.
      // Java frames newer than it that the walk did not meet (an
      // exception's constructor run while compiled code dispatches) are
      // passed over rather than ending the process.
      JavaFrame* served = static_cast<JavaFrame*>(pointer(k->frameAddress, 14));
      STACK_CHECK(served != nullptr, "javaf2mmi");
      if (served != k->javaFrame)
        jit_code_printf("set_prev_JBC: glue serves javaf=%x, walk at javaf=%x (ee=%x)\n",
                        unsigned(uintptr_t(served)), unsigned(uintptr_t(k->javaFrame)), unsigned(uintptr_t(ee)));
      setDescription(d, served, nullptr, nullptr, nullptr);
    } else if (committed_code* cc = codeAtFrame(link)) {
      if (frameTrace()) jit_code_printf("set_prev_JBC: (A) jvmf->jitf (ee=%x)\n", unsigned(uintptr_t(ee)));
      setDescription(d, k->javaFrame, link, cc, pointer(link, -1));
    } else {
      if (frameTrace()) jit_code_printf("set_prev_JBC: (B) jvmf->jvmf (ee=%x)\n", unsigned(uintptr_t(ee)));
      setDescription(d, k->javaFrame, static_cast<char*>(link) - kGlueRecordBelowFramePointer, nullptr, nullptr);
    }
  } else if (k->javaFrame) {
    // The machine links consecutive Java frames only; a compiled frame that
    // called K's method through the interpreter gate lies between them.
    // Only a method's frame is entered through a gate: the machine's root
    // frame, which has none (and need not lie on the stack), ends the walk.
    jvm::jit_last_frame* gate = k->javaFrame->current_method ? gateMarkerAbove(ee, k->javaFrame) : nullptr;
    void* frame = gate ? gate->ret_slot : nullptr;
    if (committed_code* cc = codeAtFrame(frame)) {
      if (frameTrace()) jit_code_printf("set_prev_JBC: (D) jvmf->jitf through the gate (ee=%x)\n", unsigned(uintptr_t(ee)));
      uint32_t registers[4];
      gate_caller_registers(gate, registers);
      setDescription(d, k->javaFrame->prev, frame, cc, reinterpret_cast<void*>(uintptr_t(registers[0])));
    } else {
      setDescription(d, k->javaFrame->prev, nullptr, nullptr, nullptr);
    }
  } else {
    setDescription(d, nullptr, nullptr, nullptr, nullptr);
  }
}

void setPrevious(FrameTraverser* t, ExecEnv* ee) {
  if (t->current.committedCode) {
    auto* cc = static_cast<committed_code*>(t->current.committedCode);
    set_prev_JIT(&t->previous, &t->current, static_cast<char*>(get_prev_jf(cc, t->current.frameAddress)), ee);
  } else {
    set_prev_JBC(&t->previous, &t->current, ee);
  }
}

}  // namespace

void ft_init(ExecEnv* ee, FrameTraverser* t) {
  memset(t, 0, sizeof *t);
  JavaFrame* jf = ee->current_frame;
  jvm::jit_last_frame* r = jlf_of_link(ee->last_frame);
  void* j = r ? reinterpret_cast<void*>(uintptr_t(r->ret_slot) & ~uintptr_t(1)) : nullptr;
  committed_code* cc = codeAtFrame(j);
  if (r && ee->jit_ee.exec_mode != jvm::EXECMODE_BYTECODE && cc) {
    jit_code_printf("ft_init: mode=compiledcode (ee=%x)\n", unsigned(uintptr_t(ee)));
    STACK_CHECK(uintptr_t(r->ret_slot) & kJlfFromCompiled, "IS_JIT_LAST_FRAME_FROM_JITTED_CODE(jlf)");
    setDescription(&t->current, jf, j, cc, r->ebp);
  } else if (r && ee->jit_ee.exec_mode == jvm::EXECMODE_BYTECODE && (uintptr_t(r->prev) & kJlfNativeGlue)) {
    jit_code_printf("ft_init: mode=bytecode (ee=%x)\n", unsigned(uintptr_t(ee)));
    jit_code_printf("ft_init: JLF of native method glues called from MMI (ee=%x)\n", unsigned(uintptr_t(ee)));
    STACK_CHECK(cc, "cc");
    setDescription(&t->current, jf, j, cc, r->ebp);
  } else {
    if (r && ee->jit_ee.exec_mode == jvm::EXECMODE_BYTECODE)
      jit_code_printf("ft_init: mode=bytecode (ee=%x)\n", unsigned(uintptr_t(ee)));
    // Frames the walk cannot vouch for (a helper's or a gate's record that
    // names no registered method) are passed over: the Java frames remain.
    setDescription(&t->current, jf, nullptr, nullptr, nullptr);
  }
  setPrevious(t, ee);
  traceTraverser("init", t, ee);
}

void fi_copy(const FrameTraverser* from, FrameTraverser* to) { memcpy(to, from, sizeof *to); }

void fi_prev_in(FrameTraverser* t, ExecEnv* ee) {
  t->current = t->previous;
  memset(&t->previous, 0, sizeof t->previous);
  setPrevious(t, ee);
  traceTraverser("prev", t, ee);
}

namespace {

void fi_prev(FrameTraverser* t) { fi_prev_in(t, jvmCurrentEnv()); }

int fi_more(FrameTraverser* t) { return t->current.javaFrame || t->current.frameAddress ? 1 : 0; }

methodblock* fi_method(FrameTraverser* t) {
  if (t->current.committedCode) return static_cast<committed_code*>(t->current.committedCode)->mb;
  if (t->current.frameAddress) return glueMethod(t->current.frameAddress);
  return t->current.javaFrame ? t->current.javaFrame->current_method : nullptr;
}

void* fi_pc(FrameTraverser* t) {
  if (t->current.committedCode) return pointer(t->current.frameAddress);
  if (t->current.frameAddress) return pointer(t->current.frameAddress, 2);
  return t->current.javaFrame ? t->current.javaFrame->lastpc : nullptr;
}

// A frame named by a handler record of the exception being dispatched: its
// position is the faulting instruction (or a thrower's call), not a return
// address.
bool namedByHandlerRecord(const void* frameAddress) {
  ExecEnv* ee = jvmCurrentEnv();
  if (!ee) return false;
  for (jvm::jit_last_frame* r = jlf_of_link(ee->last_frame); r;
       r = jlf_of_link(reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(r->prev) & ~3u))) {
    void* frame = reinterpret_cast<void*>(uintptr_t(r->ret_slot) & ~uintptr_t(1));
    if ((uintptr_t(r->prev) & kJlfHandler) && frame == frameAddress) return true;
  }
  return false;
}

void* fi_bytecode_position(FrameTraverser* t) {
  auto* cc = static_cast<committed_code*>(t->current.committedCode);
  if (!cc) return fi_pc(t);
  const methodblock* mb = cc->mb;
  const int32_t offset =
      compiled_bytecode_offset(cc, fi_pc(t), !namedByHandlerRecord(t->current.frameAddress));
  if (offset < 0 || !mb->code || uint32_t(offset) >= uint32_t(mb->code_length)) return nullptr;
  return mb->code + offset;
}

int fi_zero() { return 0; }
uint32_t fi_magic() { return kFrameMagic; }
int fi_is_compiled(FrameTraverser* t) { return t->current.committedCode ? 1 : 0; }

// The newest frame record and its frame address, or null.
jvm::jit_last_frame* newestRecord(ExecEnv* ee, void** frame) {
  jvm::jit_last_frame* r = jlf_of_link(ee->last_frame);
  *frame = r ? reinterpret_cast<void*>(uintptr_t(r->ret_slot) & ~uintptr_t(1)) : nullptr;
  return r;
}

uint32_t fi_current_frame(ExecEnv* ee) {
  void* j;
  if (!newestRecord(ee, &j)) return ee->current_frame ? 1 : 0;
  return uint32_t(uintptr_t(j));
}

void* fi_current_frame_pc(ExecEnv* ee) {
  void* j;
  if (!newestRecord(ee, &j)) {
    STACK_CHECK(ee->jit_ee.exec_mode == jvm::EXECMODE_BYTECODE, "ee->jit_ee.exec_mode == EXECMODE_BYTECODE");
    return ee->current_frame ? ee->current_frame->lastpc : nullptr;
  }
  if (ee->jit_ee.exec_mode != jvm::EXECMODE_BYTECODE && codeAtFrame(j)) return pointer(j);
  return ee->current_frame ? ee->current_frame->lastpc : nullptr;
}

void* fi_current_frame_address(ExecEnv* ee) {
  void* j;
  jvm::jit_last_frame* r = newestRecord(ee, &j);
  if (!r) return ee->current_frame;
  if ((uintptr_t(r->prev) & kJlfNativeGlue) && inGlueRange(pointer(j))) {
    jit_code_printf("fi_current_frame_address: jlf is jlf_nmglue && mmi (ee=%x)\n", unsigned(uintptr_t(ee)));
    j = static_cast<char*>(r->ebp) - kGlueRecordBelowFramePointer;
  }
  if (frameTrace())
    jit_code_printf("fi_current_frame_address: ret=%x (ee=%x)\n", unsigned(uintptr_t(j)), unsigned(uintptr_t(ee)));
  return j;
}

uint32_t fi_GetID(FrameDescription* d) {
  uint32_t id;
  if (d->committedCode) id = uint32_t(uintptr_t(d->frameAddress)) | 2;
  else if (d->frameAddress) id = uint32_t(uintptr_t(d->frameAddress)) | 1;
  else id = uint32_t(uintptr_t(d->javaFrame));
  if (frameTrace()) jit_code_printf("fi_GetID: ret=%x (ee=%x)\n", id, unsigned(uintptr_t(jvmCurrentEnv())));
  return id;
}

uintptr_t fi_FromID(FrameDescription* d, uint32_t id) {
  void* address = reinterpret_cast<void*>(uintptr_t(id & ~3u));
  switch (id & 3) {
    case 0: setDescription(d, static_cast<JavaFrame*>(address), nullptr, nullptr, nullptr); break;
    case 1: setDescription(d, nullptr, address, nullptr, nullptr); break;
    case 2: setDescription(d, nullptr, address, codeAtFrame(address), nullptr); break;
    default: return 3;
  }
  return uintptr_t(d);
}

template <typename F>
uint32_t entry(F* fn) {
  return uint32_t(uintptr_t(reinterpret_cast<void*>(fn)));
}

}  // namespace

void jlf_push(ExecEnv* ee, jvm::jit_last_frame* record, void* position, void* frameValue) {
  record->prev = ee->last_frame;
  record->ret_slot = reinterpret_cast<void*>(uintptr_t(position) | 1);
  record->unused = uint32_t(uintptr_t(position));
  record->ebp = frameValue;
  ee->last_frame = reinterpret_cast<jvm::jit_last_frame*>(&record->ret_slot);
}

void jlf_pop(ExecEnv* ee, jvm::jit_last_frame* record) {
  ee->last_frame = reinterpret_cast<jvm::jit_last_frame*>(uintptr_t(record->prev) & ~uintptr_t(3));
}

bool inGlueRange(const void* address) {
  return gStart.extraCodeRange[0] && address >= gStart.extraCodeRange[0] && address < gStart.extraCodeRange[1];
}

jvm::jit_last_frame* jlf_of_link(jvm::jit_last_frame* link) {
  return link ? reinterpret_cast<jvm::jit_last_frame*>(reinterpret_cast<char*>(link) - 4) : nullptr;
}

methodblock* fi_current_frame_method(ExecEnv* ee) {
  void* j;
  jvm::jit_last_frame* r = newestRecord(ee, &j);
  if (!r) {
    STACK_CHECK(ee->jit_ee.exec_mode == jvm::EXECMODE_BYTECODE, "emode == EXECMODE_BYTECODE");
    return ee->current_frame ? ee->current_frame->current_method : nullptr;
  }
  if (ee->jit_ee.exec_mode != jvm::EXECMODE_BYTECODE) {
    jit_code_printf("fi_current_frame_method: mode=compiledcode (ee=%x)\n", unsigned(uintptr_t(ee)));
    if (committed_code* cc = codeAtFrame(j)) return cc->mb;
  } else {
    jit_code_printf("fi_current_frame_method: mode=bytecode (ee=%x)\n", unsigned(uintptr_t(ee)));
    if (uintptr_t(r->prev) & kJlfNativeGlue) return static_cast<methodblock*>(pointer(static_cast<char*>(r->ebp) - 24));
  }
  // A record of a helper or gate that names no compiled method: the
  // interpreter's current frame is the newest that has a method.
  return ee->current_frame ? ee->current_frame->current_method : nullptr;
}

void* get_prev_jf(committed_code* cc, void* frame) {
  auto* j = static_cast<char*>(frame);
  const auto* table = static_cast<const uint8_t*>(cc->frameDescription);
  if (!table) return j + 4;
  const int keyWidth = table[0];
  const int valueWidth = table[1];
  JIT_CHECK((keyWidth == 1 || keyWidth == 2 || keyWidth == 4) && (valueWidth == 1 || valueWidth == 2 || valueWidth == 4));
  const auto* values = static_cast<const uint8_t*>(pointer(table, 1));
  const uint8_t* keys = table + 8;
  auto read = [](const uint8_t* p, int width) -> uint32_t {
    switch (width) {
      case 1: return *p;
      case 2: { uint16_t v; memcpy(&v, p, 2); return v; }
      default: { uint32_t v; memcpy(&v, p, 4); return v; }
    }
  };
  const uint32_t coff = word(j) - uint32_t(uintptr_t(cc->start));
  const int count = int((values - keys) / keyWidth);
  int index = 0;
  while (index < count && read(keys + index * keyWidth, keyWidth) < coff) ++index;
  if (index == count || read(keys + index * keyWidth, keyWidth) > coff) --index;
  if (frameTrace())
    jit_code_printf("get_prev_jf: coff=%x, *cot=%x (ee=%x)\n", coff, index >= 0 ? read(keys + index * keyWidth, keyWidth) : 0,
                    unsigned(uintptr_t(jvmCurrentEnv())));
  if (index < 0) return j + 4;
  const uint32_t offset = read(values + index * valueWidth, valueWidth);
  if (frameTrace())
    jit_code_printf("get_prev_jf: sp_offset=%d*4 (ee=%x)\n", int(offset), unsigned(uintptr_t(jvmCurrentEnv())));
  return j + 4 * (offset + 1);
}

uint32_t get_frame_size(committed_code* cc, void* position) {
  uint32_t slot = uint32_t(uintptr_t(position));
  const int32_t frameSize = int32_t(static_cast<char*>(get_prev_jf(cc, &slot)) - reinterpret_cast<char*>(&slot));
  STACK_CHECK(frameSize > 0, "frame_size > 0");
  if (frameTrace()) {
    methodblock* mb = cc->mb;
    jit_code_printf("get_frame_size: frame_size=%x cc=%x pc=%x mb=%x %s.%s%s\n", unsigned(frameSize),
                    unsigned(uintptr_t(cc)), unsigned(uintptr_t(position)), unsigned(uintptr_t(mb)), mb->fb.clazz->name,
                    mb->fb.name, mb->fb.signature);
  }
  return uint32_t(frameSize);
}

uint32_t fi_set_mode(ExecEnv* ee, uint32_t mode) {
  uint32_t old = ee->jit_ee.exec_mode;
  ee->jit_ee.exec_mode = mode;
  return old;
}
uint32_t fi_get_mode(ExecEnv* ee) { return ee->jit_ee.exec_mode; }

void fill_frame_operations(uint32_t* table) {
  const uint32_t entries[jvm::kFrameOperations] = {
      entry(&ft_init),
      entry(&fi_copy),
      entry(&fi_prev),
      entry(&fi_more),
      entry(&fi_method),
      entry(&fi_pc),
      entry(&fi_zero),
      entry(&fi_magic),
      entry(&fi_current_frame),
      entry(&fi_current_frame_method),
      entry(&fi_current_frame_pc),
      entry(&fi_current_frame_address),
      entry(&fi_set_mode),
      entry(&fi_get_mode),
      entry(&ThreadPostException),
      entry(&fi_is_compiled),
      entry(&fi_GetID),
      entry(&fi_FromID),
  };
  memcpy(table, entries, sizeof entries);
  table[jvm::FO_BYTECODE_POSITION] = entry(&fi_bytecode_position);
}

namespace {

// The preserved registers in their save order, with their bits in a
// description word's mask.
const struct {
  uint32_t bit;
  uint32_t jvm::x86_context::*field;
  const char* name;
} kSaved[] = {
    {0x10, &jvm::x86_context::Ebp, "ebp"},
    {0x08, &jvm::x86_context::Ebx, "ebx"},
    {0x20, &jvm::x86_context::Esi, "esi"},
    {0x40, &jvm::x86_context::Edi, "edi"},
};
constexpr uint32_t kSavedBits = 0x78;

}  // namespace

void restore_callee_saved_regs(const uint32_t* saveArea, const uint32_t* description, jvm::x86_context* context) {
  const uint32_t mask = *description >> 24;
  for (const auto& r : kSaved) {
    if (!(mask & r.bit)) continue;
    context->*r.field = *saveArea++;
    jit_code_printf("restore callee-saved regs:\t%s=%x\n", r.name, context->*r.field);
  }
}

void restore_callee_saved_reg(const uint32_t* saveArea, const uint32_t* description, uint32_t bit, uint32_t* out) {
  jit_code_printf("restore callee-saved reg: base=%x\n", unsigned(uintptr_t(saveArea)));
  const uint32_t mask = *description >> 24;
  int i = 0;
  for (const auto& r : kSaved) {
    if (!(mask & r.bit)) continue;
    if (r.bit == bit) {
      *out = saveArea[i];
      jit_code_printf("restore callee-saved reg:\t@0x%x\t%s=%x\n", unsigned(uintptr_t(saveArea + i)), r.name, *out);
      return;
    }
    ++i;
  }
}

void make_csr_list(uint32_t mask, uint32_t* list, uint32_t ebx, uint32_t ebp, uint32_t esi, uint32_t edi) {
  JIT_CHECK(!(mask & ~kSavedBits));
  jvm::x86_context values{};
  values.Ebx = ebx;
  values.Ebp = ebp;
  values.Esi = esi;
  values.Edi = edi;
  uint32_t n = 0;
  for (const auto& r : kSaved)
    if (mask & r.bit) list[++n] = values.*r.field;
  list[0] = n;
}

void copy_csr(uint32_t* top, const uint32_t* list) {
  for (uint32_t i = 0; i < list[0]; ++i) {
    top[i] = list[i + 1];
    jit_code_printf("copy_csr: top[%d](0x%x) = %x\n", int(i), unsigned(uintptr_t(top + i)), top[i]);
  }
}

}  // namespace torvane
