/*
 * Recognises methods whose whole bytecode is one of a few shapes of at most six bytes, and
 * prepares calls to them for translation in place. triv_classify_class keeps the kind in each
 * method's compile_status, and the functions on calls read it back from there, so classification
 * has to come first. triv_method_resolvable then settles whether the constant the body names can
 * be used; it resolves the field that triv_invoke_extra_quads and triv_invoke_surround rely on.
 * triv_invoke_surround finally puts class initialisations and a monitor region around the call,
 * which itself stays in the block.
 */
#include "jit/torvane/quadruples/triv_invoke.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/bytecodes.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

#include <cstring>
#include <initializer_list>

namespace torvane {

namespace {

// The standard opcodes the shapes are made of.
enum : uint8_t {
  ACONST_NULL = 0x01, ICONST_0 = 0x03, ICONST_1 = 0x04, ICONST_2 = 0x05, LDC = 0x12,
  ILOAD_0 = 0x1A, ILOAD_1 = 0x1B, LLOAD_0 = 0x1E, LLOAD_1 = 0x1F, FLOAD_0 = 0x22, FLOAD_1 = 0x23,
  DLOAD_0 = 0x26, DLOAD_1 = 0x27, ALOAD_0 = 0x2A, ALOAD_1 = 0x2B,
  IRETURN = 0xAC, LRETURN = 0xAD, FRETURN = 0xAE, DRETURN = 0xAF, ARETURN = 0xB0, RETURN = 0xB1,
  GETSTATIC = 0xB2, PUTSTATIC = 0xB3, GETFIELD = 0xB4, PUTFIELD = 0xB5,
  INVOKEVIRTUAL = 0xB6, INVOKESPECIAL = 0xB7, INVOKESTATIC = 0xB8,
};

// Moves a kind to its place in compile_status, from bit 4 up: kind 4 becomes 0x40.
uint32_t stored(int kind) { return uint32_t(kind) << 4; }

// Relies on the five value returns being consecutive opcodes, 0xAC to 0xB0; the void return 0xB1
// is outside.
bool typedReturn(uint8_t b) { return b >= IRETURN && b <= ARETURN; }
bool invoke(uint8_t b) { return b == INVOKEVIRTUAL || b == INVOKESPECIAL || b == INVOKESTATIC; }
bool oneOf(uint8_t b, std::initializer_list<uint8_t> set) {
  for (uint8_t s : set)
    if (b == s) return true;
  return false;
}

// Both bytes have to match one pair, so iload_0 followed by ireturn is not trivial and gives 0.
uint32_t length2(const uint8_t* c) {
  static const uint8_t pairs[][2] = {{ICONST_0, IRETURN}, {ICONST_1, IRETURN},  {ICONST_2, IRETURN},
                                     {ACONST_NULL, ARETURN}, {ALOAD_0, ARETURN}, {ALOAD_1, ARETURN}};
  for (const auto& p : pairs)
    if (c[0] == p[0] && c[1] == p[1]) return stored(TRIV_RETURN2BYTE);
  return 0;
}

// The shapes are a one-byte load, a three-byte instruction and a one-byte return, so the return
// stands at c[4]. Masking the low bit accepts 0x2A and 0x2B, that is aload_0 and aload_1.
uint32_t length5(const uint8_t* c) {
  // A load of argument 0 or 1 forwarded to one call.
  if ((c[0] & 0xFE) == ALOAD_0 && invoke(c[1]) && (c[4] == RETURN || c[4] == ARETURN)) return stored(TRIV_INVOKE);
  if (c[0] == ALOAD_0 && c[1] == GETFIELD && oneOf(c[4], {IRETURN, ARETURN, FRETURN, DRETURN, LRETURN}))
    return stored(TRIV_GET_FIELD);
  if (oneOf(c[0], {ALOAD_0, ICONST_0, ICONST_1, ILOAD_0, LLOAD_0, FLOAD_0, DLOAD_0, ACONST_NULL}) && c[1] == PUTSTATIC &&
      c[4] == RETURN)
    return stored(TRIV_PUT_STATIC);
  return 0;
}

// Two one-byte loads come before the three-byte instruction here. Both tests accept the same
// second loads; the opcode in c[2] decides between a field store and a call.
uint32_t length6(const uint8_t* c) {
  if (c[0] == ALOAD_0 && oneOf(c[1], {ILOAD_1, ALOAD_1, ACONST_NULL, ICONST_1, ICONST_0, LLOAD_1, FLOAD_1, DLOAD_1}) &&
      c[2] == PUTFIELD && c[5] == RETURN)
    return stored(TRIV_PUT_FIELD);
  if (c[0] == ALOAD_0 && oneOf(c[1], {ACONST_NULL, ICONST_0, ICONST_1, ILOAD_1, LLOAD_1, FLOAD_1, DLOAD_1, ALOAD_1}) &&
      invoke(c[2]) && (c[5] == RETURN || c[5] == ARETURN))
    return stored(TRIV_INVOKE2);
  return 0;
}

// The constant-pool index a trivial method's field instruction names: two
// bytes after the opcode, one for a quickened form.
int fieldIndex(const methodblock* mb) {
  // Two-byte indices are stored high byte first: 2A B4 01 02 AC is a getfield with index 0x0102 =
  // 258. The result 0 stands for no field.
  const uint8_t* c = mb->code;
  switch (Get_Triv_Method_Type_mb(mb)) {
    case TRIV_GET_STATIC: return c[1] << 8 | c[2];
    case TRIV_PUT_STATIC: return c[2] << 8 | c[3];
    case TRIV_GET_FIELD: case TRIV_GET_FIELD2:
      return (c[1] == GETFIELD || c[1] == bc::kGetfieldQuickW) ? (c[2] << 8 | c[3]) : c[3];
    case TRIV_PUT_FIELD: return (c[2] == PUTFIELD || c[2] == bc::kPutfieldQuickW) ? (c[3] << 8 | c[4]) : c[4];
    default: return 0;
  }
}

// Resolved now, or resolvable: a failed attempt leaves no exception behind.
bool resolves(ExecEnv* ee, const methodblock* mb, int index, uint32_t kinds) {
  jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  if (jvm::cp_resolved(cp, index)) return true;
  // With an exception already pending nothing is tried, so the clearing below can only drop one
  // that this attempt raised.
  if (!ee || jvm::exceptionOccurred(ee)) return false;
  const int answer =
      lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, index, ee, kinds, 0);
  if (jvm::exceptionOccurred(ee)) {
    ee->exceptionKind = 0;
    return false;
  }
  return answer && jvm::cp_resolved(cp, index);
}

}  // namespace

// Does not resolve anything itself: an entry not resolved yet gives none, so
// triv_method_resolvable has to succeed first where a field is required.
jvm::fieldblock* triv_method_field(const methodblock* mb) {
  const int index = fieldIndex(mb);
  jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  return index > 0 && jvm::cp_resolved(cp, index) ? cp[index].fb : nullptr;
}

// Returns 1 when the body's constant is usable, and may resolve it on the way. The forwarding
// kinds TRIV_INVOKE and TRIV_INVOKE2 end in the default case and give 0.
int triv_method_resolvable(ExecEnv* ee, methodblock* mb) {
  if (!mb) return 0;
  const int kind = Get_Triv_Method_Type_mb(mb);
  const uint8_t* c = mb->code;
  jvm::cp_item_type* cp = mb->fb.clazz->constantpool;
  switch (kind) {
    case TRIV_NULL_METHOD: case TRIV_RETURN2BYTE: return 1;
    case TRIV_RETURN3BYTE: {
      const uint8_t tag = jvm::cp_tag(cp, c[1]);
      // Integer and Float entries hold their value in the pool itself; a String entry has to be
      // resolved to an object first.
      if (tag == jvm::CONSTANT_Integer || tag == jvm::CONSTANT_Float) return 1;
      JIT_CHECK(tag == jvm::CONSTANT_String);
      return resolves(ee, mb, c[1], 1u << jvm::CONSTANT_String) ? 1 : 0;
    }
    case TRIV_GET_STATIC: case TRIV_PUT_STATIC: case TRIV_GET_FIELD: case TRIV_PUT_FIELD: case TRIV_GET_FIELD2: {
      const int index = fieldIndex(mb);
      if (!resolves(ee, mb, index, 1u << jvm::CONSTANT_Fieldref)) return 0;
      const jvm::fieldblock* f = cp[index].fb;
      const bool isStatic = (f->access & jvm::ACC_STATIC) != 0;
      // A static instruction on an instance field, or the reverse, is a linkage error in Java, so
      // such a method is refused.
      if (isStatic != (kind == TRIV_GET_STATIC || kind == TRIV_PUT_STATIC)) return 0;
      // A final field is written only by its own class.
      const bool put = kind == TRIV_PUT_STATIC ? c[1] == PUTSTATIC : kind == TRIV_PUT_FIELD && c[2] == PUTFIELD;
      // put is false for a quickened store, whose opcode differs, so this test applies to the
      // standard opcodes alone.
      if (put && (f->access & jvm::ACC_FINAL) && f->clazz != mb->fb.clazz) return 0;
      return 1;
    }
    default: return 0;
  }
}

uint32_t triv_classify_method(const ClassClass*, const methodblock* mb) {
  const uint32_t n = mb->code_length;
  const uint8_t* c = mb->code;
  // A method without code passes only with length 0, so the cases below can read c up to n - 1.
  if (n > 9 || (!c && n != 0)) return 0;
  switch (n) {
    case 0: return stored(TRIV_NULL_METHOD);
    case 1: return c[0] == RETURN ? stored(TRIV_NULL_METHOD) : 0;
    case 2: return length2(c);
    // The constant's type is not looked at here; triv_method_resolvable reads its tag later.
    case 3: return c[0] == LDC && oneOf(c[2], {IRETURN, FRETURN, ARETURN}) ? stored(TRIV_RETURN3BYTE) : 0;
    case 4: return c[0] == GETSTATIC && typedReturn(c[3]) ? stored(TRIV_GET_STATIC) : 0;
    case 5: return length5(c);
    case 6: return length6(c);
    default: return 0;
  }
}

void triv_classify_class(ClassClass* cb) {
  for (int i = 0; i < cb->methods_count; ++i) {
    methodblock* mb = &cb->methods[i];
    uint32_t kind = 0;
    // Native and abstract methods have no bytecode; without this test their length 0 would
    // classify them as TRIV_NULL_METHOD.
    if (!(mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) && mb->code_length < 10)
      kind = triv_classify_method(cb, mb);
    uint32_t old = __atomic_load_n(&mb->compile_status, __ATOMIC_RELAXED);
    // The other bits of the word may change meanwhile. A failed exchange reloads old, so the kind
    // is merged into the current value and no other update is lost. Clearing the field first also
    // removes the kind of an earlier run.
    while (!__atomic_compare_exchange_n(&mb->compile_status, &old, (old & ~MB_TRIVIAL_KIND) | kind, false,
                                        __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
  }
}

namespace {

// A fresh quadruple in a slot the insertion left, at the call's place.
void fresh(codeattribute* c, const codeattribute* call, uint32_t op, uint16_t form) {
  // operand, operand2 and the words are left as they are, so the caller fills in those it needs.
  // Overwriting q.flags with the form also drops the removed mark of the slot.
  c->op = op;
  c->bc_offset = call->bc_offset;
  c->mcontext = call->mcontext;
  c->q.flags = uint16_t(form);
  c->q.flags2 = 0;
  set_quad_unit(c->q.destination, TP_NOTYPE, MC_NOT_USE, 0xFFFF);
  set_quad_unit(c->q.first, TP_NOTYPE, MC_NOT_USE, 0xFFFF);
  set_quad_unit(c->q.second, TP_NOTYPE, MC_NOT_USE, 0xFFFF);
  set_quad_unit(c->q.work, TP_NOTYPE, MC_NOT_USE, 0xFFFF);
}

bool needsInit(const ClassClass* cb, const ClassClass* compiled) {
  // Code of the compiled class runs only once its initialisation has begun, so that class needs no
  // check.
  return cb != compiled && !(cb->flags & jvm::CCF_Initialized);
}

// The classes a translated call initialises where the call stood: the
// callee's (the call would), then the static field's (its access would),
// those not initialised yet and not the compiled method's own.
int classesToInitialise(const ClassClass* compiled, const methodblock* callee, const ClassClass* inits[2]) {
  // The order matters, as initialisers have visible effects. A static getter of class A that reads
  // a field of B, neither initialised, gives {A, B} and 2; if the field is A's own, A is entered
  // once.
  int n = 0;
  if ((callee->fb.access & jvm::ACC_STATIC) && needsInit(callee->fb.clazz, compiled)) inits[n++] = callee->fb.clazz;
  const int kind = Get_Triv_Method_Type_mb(callee);
  if (kind == TRIV_GET_STATIC || kind == TRIV_PUT_STATIC) {
    const jvm::fieldblock* f = triv_method_field(callee);
    JIT_CHECK(f != nullptr);
    if (f->clazz != callee->fb.clazz && needsInit(f->clazz, compiled)) inits[n++] = f->clazz;
  }
  return n;
}

}  // namespace

// Counts what triv_invoke_surround will insert, which checks its own sum against this one. Two
// class initialisations and a monitor enter and exit make the maximum of 4.
int triv_invoke_extra_quads(const ClassClass* compiled, const methodblock* callee) {
  const int kind = Get_Triv_Method_Type_mb(callee);
  JIT_CHECK(kind >= TRIV_NULL_METHOD && kind <= TRIV_GET_FIELD2);
  const ClassClass* inits[2] = {};
  return classesToInitialise(compiled, callee, inits) + ((callee->fb.access & jvm::ACC_SYNCHRONIZED) ? 2 : 0);
}

// Handles calls whose target is fixed without looking at the receiver's class; others give 0. This
// is not the count of triv_invoke_extra_quads: a synchronized empty instance method gives 1 here
// and 2 there.
int triv_invoke_reserve(const methodinformation* minfo, const codeattribute* call) {
  const uint32_t kind = opcodeKind(call->op);
  if (kind != INVOKE_OP_STATIC && kind != INVOKE_OP_STATIC_QUICK && kind != INVOKE_OP_NONVIRTUAL_QUICK &&
      kind != INVOKE_OP_SUPER_QUICK)
    return 0;
  const methodblock* callee = invoked_method(minfo, call);
  if (!callee) return 0;
  const bool locked = (callee->fb.access & jvm::ACC_SYNCHRONIZED) != 0;
  switch (Get_Triv_Method_Type_mb(callee)) {
    case TRIV_NULL_METHOD: return locked ? 1 : 0;
    case TRIV_RETURN2BYTE: case TRIV_RETURN3BYTE: case TRIV_GET_FIELD: case TRIV_PUT_FIELD: return locked ? 2 : 0;
    case TRIV_GET_STATIC: case TRIV_PUT_STATIC: case TRIV_GET_FIELD2: return locked ? 3 : 1;
    default: JIT_CHECK(!"a trivial kind from 1 to 8"); return 0;
  }
}

const char* triv_translate_header(int kind, bool synchronized) {
  static const char* const kPlain[] = {
      "", "========== translate NULL_METHOD to Quadruple ========== \n",
      "========== translate return2byte to Quadruple ========== \n",
      "========== translate return3byte to Quadruple ========== \n",
      "========== translate getXstatic to Quadruple ========== \n",
      "========== translate putXstatic to Quadruple ========== \n",
      "========== translate getAfield to Quadruple ========== \n",
      "========== translate putAfield to Quadruple ========== \n",
      "========== translate getAfield2 to Quadruple ========== \n"};
  static const char* const kSynchronized[] = {
      "", "========== translate Synchronized NULL_METHOD to Quadruple ==========\n",
      "========== translate Synchronized return2byte to Quadruple ==========\n",
      "========== translate Synchronized return3byte to Quadruple ==========\n",
      "========== translate Synchronized getXstatic to Quadruple ==========\n",
      "========== translate Synchronized putXstatic to Quadruple ========== \n",
      "========== translate Synchronized getAfield to Quadruple ========== \n",
      "========== translate Synchronized putAfield to Quadruple ========== \n",
      "========== translate Synchronized getAfield2 to Quadruple ========== \n"};
  // Entry 0 of both tables is a filler, so the kind serves directly as index.
  JIT_CHECK(kind >= 1 && kind <= 8);
  return synchronized ? kSynchronized[kind] : kPlain[kind];
}

// Returns 0 on success and 1 without memory, the reverse of insert_nop_slots. On success *index
// moves to the last quadruple of the group. With *index = 5, one class to initialise and a lock,
// the initialisation lands at 5, the enter at 6, the call at 7 and the exit at 8, and *index
// becomes 8.
int triv_invoke_surround(methodinformation* minfo, bbattribute* bb, int* index, const methodblock* callee,
                         int receiver, uint16_t record) {
  const ClassClass* compiled = minfo->mb_back_chain->fb.clazz;
  const bool isStatic = (callee->fb.access & jvm::ACC_STATIC) != 0;
  const bool locked = (callee->fb.access & jvm::ACC_SYNCHRONIZED) != 0;
  const ClassClass* inits[2] = {};
  const int nInit = classesToInitialise(compiled, callee, inits);
  const int before = nInit + (locked ? 1 : 0), after = locked ? 1 : 0;
  JIT_CHECK(before + after == triv_invoke_extra_quads(compiled, callee));
  int offset = 0;
  if (!insert_nop_slots(minfo, bb->bb_id, *index, before, after, &offset)) return 1;
  // Fetched only after the insertion, which has shifted the call by offset.
  const codeattribute* call = bb->code[*index + offset];
  int k = *index;
  for (int i = 0; i < nInit; ++i) {
    codeattribute* c = bb->code[k++];
    fresh(c, call, OPC_CLSINITIALIZE, OPERANDS_NONE);
    c->q.imm = uint32_t(uintptr_t(inits[i]));
    // The callee's method block in the index halves and in word 3 (the
    // listings read it), as at an inlined callee's check.
    const auto mbWord = uint32_t(uintptr_t(callee));
    // A method block at 0x12345678 gives operand 0x5678 and operand2 0x1234.
    c->operand = uint16_t(mbWord & 0xFFFF);
    c->operand2 = uint16_t(mbWord >> 16);
    c->word[3] = mbWord;
    if ((inits[i]->access & jvm::ACC_FINAL) && strcmp(inits[i]->name, "java/lang/Integer") == 0)
      c->q.flags2 |= CFLAG_INTEGER_CLASS;
  }
  if (locked) {
    // A monitor region of its own id, as an inlined synchronized callee's:
    // the enter reads the receiver (or the word that holds the class) and
    // records the object in the frame's node of that id, which the exit
    // releases, so the body may reuse the receiver's local.
    JIT_CHECK(isStatic || receiver >= 0);
    const uint32_t kind = isStatic ? SYNCENTER_OP_CLASS : SYNCENTER_OP_OBJECT;
    // With an earlier region the new one may lie inside it: the sync
    // optimiser then looks for nested pairs.
    if (minfo->n_syncpairs > 0) minfo->method_attrib &= ~MATTR_NO_NESTED_SYNC;
    // Ids count from 0; enter and exit share this one, which ties them together as a pair.
    const uint16_t id = uint16_t(minfo->n_syncpairs++);
    codeattribute* enter = bb->code[k++];
    // k has already moved on to the call, so the exit is one slot further.
    codeattribute* exit = bb->code[k + 1];
    for (codeattribute* c : {enter, exit}) {
      fresh(c, call, (c == enter ? OPC_SYNCENTER : OPC_SYNCEXIT) | kind << 16, OPERANDS_NONE);
      c->operand = id;
      c->operand2 = record;
      if (isStatic) {
        c->word[1] = uint32_t(uintptr_t(callee));
        c->q.imm = uint32_t(uintptr_t(&callee->fb.clazz));
      } else {
        c->word[1] = uint32_t(receiver);
        c->local = receiver;
      }
    }
    // Has to follow fresh, which resets the units to unused and stores the kind that selects the
    // units here.
    for (codeattribute* c : {enter, exit}) set_sync_units(c, record, uint16_t(receiver));
  }
  JIT_CHECK(k == *index + offset);
  *index = k + after;
  return 0;
}

}  // namespace torvane
