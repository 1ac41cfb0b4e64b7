// The dispatch rows of the field, static-field, string-constant,
// class-initialisation, array-length, index-check, array-element,
// allocation and type-check generators. A field, static or string constant
// whose reference is still unresolved gets a site the run time binds; other
// unresolved quadruples are not generated yet. A field of the null
// constant, or a non-floating element stored into it, is an unconditional
// throw.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_long_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/objects/gen_monitor.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"
#include "jit/torvane/x86/rows/gen_rows.h"
#include "jit/vmapi/jvmrecords.h"

#include <vector>

namespace torvane {
namespace {

bool objectUsable(const oprnd& object) { return is_op_local(object) || is_op_stack(object); }

// A field of the constant null: the access becomes an unconditional throw
// of NullPointerException. The check names the object as a read's first
// source or a store's.
constexpr const char* kNullRead = "op_immval(soperand) == 0";
constexpr const char* kNullStore = "op_immval(soperand1) == 0";
bool throwsForNull(quad_context& q, const oprnd& object, const char* check) {
  if (!is_op_immediate(object)) return false;
  JIT_CHECK_TEXT(object.op_offset == 0, check);
  gen_test_and_throw_exception(q.st, JMP_UNCOND, 0, 0, 0, 0, 0, EXCEPTION_NULL_POINTER, 0, 0);
  return true;
}

// Whether the current block tested the local object for null at an
// earlier quadruple and no quadruple since wrote the local.
bool testedInBlock(const quad_context& q, const oprnd& object) {
  if (!is_op_local(object)) return false;
  const instgenattribute* st = q.st;
  for (const auto& r : st->null_tests) {
    if (r.bb != st->curr_bbidx || r.local != object.op_offset || r.index >= st->codeattr_idx) continue;
    const bbattribute* bb = st->BB_tbl[st->curr_bbidx];
    bool written = false;
    for (int j = r.index + 1; j < st->codeattr_idx && !written; ++j) {
      const quadruple& w = bb->code[j]->q;
      if ((w.flags & QUAD_REMOVED) || unitClass(w.destination) == MC_STACKTOP ||
          unitClass(w.destination) == MC_NOT_USE)
        continue;
      // A long or double takes two slots.
      const int32_t first = int32_t(w.destination.data);
      const int32_t last = IS_2WORD(unitType(w.destination)) ? first + 1 : first;
      written = first <= object.op_offset && object.op_offset <= last;
    }
    if (!written) return true;
  }
  return false;
}

// A null object would fault with operand-stack values on the x87 stack,
// which the catching frame would find there: with such values live the
// object is tested first and the thrower's path pops them. An object the
// block tested already (the test threw or passed) is not tested again.
void testWhenX87Live(quad_context& q, oprnd* object) {
  if (!fp_stack_entries_live(q.st) || testedInBlock(q, *object)) return;
  gen_nulltest(q.st, object);
  if (!is_op_local(*object)) return;
  instgenattribute* st = q.st;
  st->null_tests[st->null_tests_next] = {st->curr_bbidx, st->codeattr_idx, object->op_offset};
  st->null_tests_next = uint8_t((st->null_tests_next + 1) % 4);
}

// A float or double load folded into its use is read there with the use's
// other operand on the x87 stack: an object or array that may be null is
// tested here (unless the test above already was).
constexpr uint16_t NO_NULL_CHECK = 15;  // bits 12-15 of the first flags: no null check rests on the access
void testBeforeFpUse(quad_context& q, oprnd* object) {
  if (((*q.quad)->q.flags >> 12) != NO_NULL_CHECK && !fp_stack_entries_live(q.st)) gen_nulltest(q.st, object);
}

jvm::fieldblock* fieldOf(const quad_context& q) { return const_cast<jvm::fieldblock*>(quad_fieldblock(q.quad)); }

// An unresolved reference is bound through the constant pool of the
// quadruple's method, where the x87 stack allows the resolver's call.
bool late(const quad_context& q) { return quad_unresolved(*q.quad); }
bool lateSiteFits(const quad_context& q, const oprnd* floatValue = nullptr) {
  return unresolved_site_fits(q.st, floatValue);
}
int fieldIndex(const quad_context& q) { return int((*q.quad)->word[1]); }
int staticIndex(const quad_context& q) { return int((*q.quad)->operand); }

// The code after an unconditional throw is never reached, but the x87
// stack's model goes on through it: a floating result the following
// quadruples take from the x87 stack is given a value (0.0), a floating
// value brought for a store leaves it (the throw's stub pops what was on
// the x87 stack when it ran).
void unreachedFloatResult(quad_context& q, const oprnd& t) {
  if (is_op_vacant(t) || is_memoprnd_def(q.st, t, q.quad)) return;
  const int p = fp_new_top(q.st);
  gen_fld_fr_const(q.st, p, 0);
  fp_result_from_top(q.st, t, p, q.quad);
}
void unreachedFloatStore(quad_context& q, const oprnd& value) { fp_drop_top(q.st, fp_source_on_top(q.st, value)); }

int getField(quad_context& q) {
  if (late(q) && !lateSiteFits(q)) return QUAD_NOT_BUILT;
  oprnd object;
  set_int_oprnds(q.st, q.quad, nullptr, &object, nullptr);
  const bool fpResult = quad_opcode(*q.quad) == OPC_FGETFIELD || quad_opcode(*q.quad) == OPC_DGETFIELD;
  if (fpResult && is_op_immediate(object)) {
    if (!fp_stack_fits(q.st, {})) return QUAD_NOT_BUILT;
    oprnd t;
    set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
    throwsForNull(q, object, kNullRead);
    unreachedFloatResult(q, t);
    return QUAD_GENERATED;
  }
  if (throwsForNull(q, object, kNullRead)) return QUAD_GENERATED;
  if (!objectUsable(object)) return QUAD_NOT_BUILT;
  testWhenX87Live(q, &object);
  switch (quad_opcode(*q.quad)) {
    case OPC_LGETFIELD: {
      oprnd tl, th;
      set_long_oprnds(q.st, q.quad, &tl, &th, nullptr, nullptr, nullptr, nullptr);
      if (is_memoprnd_def(q.st, tl, q.quad)) break;
      if (late(q))
        gen_lgetfield_unresolved(q.st, &tl, &th, &object, q.quad);
      else
        gen_lgetfield(q.st, &tl, &th, &object, q.quad);
      break;
    }
    case OPC_FGETFIELD:
    case OPC_DGETFIELD: {
      if (!fp_stack_fits(q.st, {})) return QUAD_NOT_BUILT;
      oprnd t;
      set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
      if (is_memoprnd_def(q.st, t, q.quad)) {
        testBeforeFpUse(q, &object);
        break;
      }
      if (late(q))
        gen_fgetfield_unresolved(q.st, &t, &object, q.quad);
      else
        gen_fgetfield(q.st, &t, &object, q.quad);
      break;
    }
    default: {
      oprnd t;
      set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
      // Read by the next quadruple as its memory operand.
      if (is_memoprnd_def(q.st, t, q.quad)) break;
      if (late(q))
        gen_igetfield_unresolved(q.st, &t, &object, q.quad);
      else
        gen_igetfield(q.st, &t, &object, q.quad);
    }
  }
  return QUAD_GENERATED;
}

int putField(quad_context& q) {
  if (late(q) && quad_opcode(*q.quad) != OPC_FPUTFIELD && quad_opcode(*q.quad) != OPC_DPUTFIELD && !lateSiteFits(q))
    return QUAD_NOT_BUILT;
  oprnd object;
  set_int_oprnds(q.st, q.quad, nullptr, &object, nullptr);
  const bool fpValue = quad_opcode(*q.quad) == OPC_FPUTFIELD || quad_opcode(*q.quad) == OPC_DPUTFIELD;
  if (fpValue && is_op_immediate(object)) {
    oprnd value;
    set_fp_oprnds(q.st, q.quad, nullptr, nullptr, &value);
    if (!fp_stack_fits(q.st, {&value})) return QUAD_NOT_BUILT;
    throwsForNull(q, object, kNullStore);
    unreachedFloatStore(q, value);
    return QUAD_GENERATED;
  }
  if (throwsForNull(q, object, kNullStore)) return QUAD_GENERATED;
  if (!objectUsable(object)) return QUAD_NOT_BUILT;
  testWhenX87Live(q, &object);
  switch (quad_opcode(*q.quad)) {
    case OPC_LPUTFIELD: {
      oprnd lo, hi;
      set_long_oprnds(q.st, q.quad, nullptr, nullptr, nullptr, nullptr, &lo, &hi);
      if (late(q))
        gen_lputfield_unresolved(q.st, fieldIndex(q), &object, &lo, &hi);
      else
        gen_lputfield(q.st, fieldOf(q), &object, &lo, &hi, q.quad);
      break;
    }
    case OPC_FPUTFIELD:
    case OPC_DPUTFIELD: {
      oprnd value;
      set_fp_oprnds(q.st, q.quad, nullptr, nullptr, &value);
      if (!fp_stack_fits(q.st, {&value}) || (late(q) && !lateSiteFits(q, &value))) return QUAD_NOT_BUILT;
      if (late(q))
        gen_fputfield_unresolved(q.st, fieldIndex(q), &object, &value, q.quad);
      else
        gen_fputfield(q.st, fieldOf(q), &object, &value, q.quad);
      break;
    }
    default: {
      oprnd value;
      set_int_oprnds(q.st, q.quad, nullptr, nullptr, &value);
      if (late(q))
        gen_iputfield_unresolved(q.st, fieldIndex(q), &object, &value);
      else
        gen_iputfield(q.st, fieldOf(q), &object, &value, q.quad);
    }
  }
  return QUAD_GENERATED;
}

int getStatic(quad_context& q) {
  if (late(q) && !lateSiteFits(q)) return QUAD_NOT_BUILT;
  switch (quad_opcode(*q.quad)) {
    case OPC_LGETSTATIC: {
      oprnd tl, th;
      set_long_oprnds(q.st, q.quad, &tl, &th, nullptr, nullptr, nullptr, nullptr);
      if (is_memoprnd_def(q.st, tl, q.quad)) break;
      if (late(q))
        gen_lgetstatic_unresolved(q.st, staticIndex(q), &tl, &th);
      else
        gen_lgetstatic(q.st, &tl, &th, q.quad);
      break;
    }
    case OPC_FGETSTATIC:
    case OPC_DGETSTATIC: {
      if (!fp_stack_fits(q.st, {})) return QUAD_NOT_BUILT;
      oprnd t;
      set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
      if (is_memoprnd_def(q.st, t, q.quad)) break;
      if (late(q))
        gen_fgetstatic_unresolved(q.st, staticIndex(q), &t, q.quad);
      else
        gen_fgetstatic(q.st, &t, q.quad);
      break;
    }
    default: {
      oprnd t;
      set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
      if (is_memoprnd_def(q.st, t, q.quad)) break;
      if (late(q))
        gen_igetstatic_unresolved(q.st, staticIndex(q), &t);
      else
        gen_igetstatic(q.st, &t, q.quad);
    }
  }
  return QUAD_GENERATED;
}

int putStatic(quad_context& q) {
  if (late(q) && quad_opcode(*q.quad) != OPC_FPUTSTATIC && quad_opcode(*q.quad) != OPC_DPUTSTATIC && !lateSiteFits(q))
    return QUAD_NOT_BUILT;
  switch (quad_opcode(*q.quad)) {
    case OPC_LPUTSTATIC: {
      oprnd lo, hi;
      set_long_oprnds(q.st, q.quad, nullptr, nullptr, &lo, &hi, nullptr, nullptr);
      if (late(q))
        gen_lputstatic_unresolved(q.st, staticIndex(q), &lo, &hi);
      else
        gen_lputstatic(q.st, fieldOf(q), &lo, &hi);
      break;
    }
    case OPC_FPUTSTATIC:
    case OPC_DPUTSTATIC: {
      oprnd value;
      set_fp_oprnds(q.st, q.quad, nullptr, &value, nullptr);
      if (!fp_stack_fits(q.st, {&value}) || (late(q) && !lateSiteFits(q, &value))) return QUAD_NOT_BUILT;
      if (late(q))
        gen_fputstatic_unresolved(q.st, staticIndex(q), &value, q.quad);
      else
        gen_fputstatic(q.st, fieldOf(q), &value, q.quad);
      break;
    }
    default: {
      oprnd value;
      set_int_oprnds(q.st, q.quad, nullptr, &value, nullptr);
      if (late(q))
        gen_iputstatic_unresolved(q.st, staticIndex(q), &value);
      else
        gen_iputstatic(q.st, fieldOf(q), &value);
    }
  }
  return QUAD_GENERATED;
}

int stringConstant(quad_context& q) {
  if (late(q) && !lateSiteFits(q)) return QUAD_NOT_BUILT;
  oprnd t;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  // Read from its constant-pool slot by the next quadruple.
  if (!late(q) && is_memoprnd_def(q.st, t, q.quad)) return QUAD_GENERATED;
  if (late(q))
    gen_sconst_unresolved(q.st, &t, q.quad);
  else
    gen_sconst(q.st, &t, q.quad);
  return QUAD_GENERATED;
}

int classFieldLoad(quad_context& q) {
  oprnd t, s1, s2;
  set_int_oprnds(q.st, q.quad, &t, &s1, &s2);
  gen_classfieldload(q.st, &t, &s1, &s2);
  return QUAD_GENERATED;
}

// A class the compile found initialised needs no check; another gets a
// site that has the run time initialise it on first use.
int classInitialize(quad_context& q) {
  auto* cls = reinterpret_cast<jvm::ClassClass*>(uintptr_t((*q.quad)->q.imm));
  if (!cls) return QUAD_NOT_BUILT;
  if ((cls->flags & jvm::CCF_Initialized) || ((*q.quad)->q.flags2 & 0x10)) return QUAD_GENERATED;
  // The gate saves no x87 registers here.
  if (fp_stack_entries_live(q.st) || !(cls->flags & jvm::CCF_Loaded) || !(cls->flags & jvm::CCF_Linked))
    return QUAD_NOT_BUILT;
  gen_clsinitialize(q.st, cls);
  return QUAD_GENERATED;
}

int arrayLength(quad_context& q) {
  oprnd t, array;
  set_int_oprnds(q.st, q.quad, &t, &array, nullptr);
  if (!objectUsable(array)) return QUAD_NOT_BUILT;
  testWhenX87Live(q, &array);
  // Read by the next compare or index check where it lies.
  if (is_memoprnd_def(q.st, t, q.quad)) return QUAD_GENERATED;
  gen_arraylength(q.st, &t, &array, q.quad);
  return QUAD_GENERATED;
}

int sizeCheck(quad_context& q) {
  oprnd index, length;
  set_int_oprnds(q.st, q.quad, nullptr, &index, &length);
  if (is_op_immediate(length)) return QUAD_NOT_BUILT;
  if (quad_opcode(*q.quad) == OPC_SIZECHECK_RANGE)
    gen_sizecheck_range(q.st, &index, &length, q.quad);
  else
    gen_sizecheck(q.st, &index, &length, q.quad);
  return QUAD_GENERATED;
}

// The opcode an element-address access is emitted as, by its element
// type (an element address is no object: no null test before it).
uint32_t elementOpcode(const quad_context& q, bool store) {
  const uint32_t opc = quad_opcode(*q.quad);
  if (opc != OPC_EALOAD && opc != OPC_EASTORE) return opc;
  switch (quad_subopcode(*q.quad)) {
    case jvm::T_LONG: return store ? OPC_LASTORE : OPC_LALOAD;
    case jvm::T_FLOAT: return store ? OPC_FASTORE : OPC_FALOAD;
    case jvm::T_DOUBLE: return store ? OPC_DASTORE : OPC_DALOAD;
    default: return store ? OPC_IASTORE : OPC_IALOAD;
  }
}

int arrayLoad(quad_context& q) {
  oprnd array, index;
  set_int_oprnds(q.st, q.quad, nullptr, &array, &index);
  if (!objectUsable(array)) return QUAD_NOT_BUILT;
  if (quad_opcode(*q.quad) != OPC_EALOAD) testWhenX87Live(q, &array);
  switch (elementOpcode(q, false)) {
    case OPC_LALOAD: {
      oprnd tl, th;
      set_long_oprnds(q.st, q.quad, &tl, &th, nullptr, nullptr, nullptr, nullptr);
      if (is_memoprnd_def(q.st, tl, q.quad)) break;
      gen_laload(q.st, &tl, &th, &array, &index, q.quad);
      break;
    }
    case OPC_FALOAD:
    case OPC_DALOAD: {
      if (!fp_stack_fits(q.st, {})) return QUAD_NOT_BUILT;
      oprnd t;
      set_fp_oprnds(q.st, q.quad, &t, nullptr, nullptr);
      if (is_memoprnd_def(q.st, t, q.quad)) {
        // An element address is never null.
        if (quad_opcode(*q.quad) != OPC_EALOAD) testBeforeFpUse(q, &array);
        break;
      }
      gen_faload(q.st, &t, &array, &index, q.quad);
      break;
    }
    default: {
      oprnd t;
      set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
      if (is_memoprnd_def(q.st, t, q.quad)) break;
      gen_iaload(q.st, &t, &array, &index, q.quad);
    }
  }
  return QUAD_GENERATED;
}

int arrayStore(quad_context& q) {
  oprnd list[4];
  set_oprnd_list(q.st, q.quad, list, 4);
  const uint32_t opc = elementOpcode(q, true);
  const bool fpValue = opc == OPC_FASTORE || opc == OPC_DASTORE;
  if (!fpValue && throwsForNull(q, list[0], kNullStore)) return QUAD_GENERATED;
  if (!objectUsable(list[0])) return QUAD_NOT_BUILT;
  if (quad_opcode(*q.quad) != OPC_EASTORE) testWhenX87Live(q, &list[0]);
  switch (opc) {
    case OPC_LASTORE: gen_lastore(q.st, 0, list, q.quad); break;
    case OPC_FASTORE:
    case OPC_DASTORE:
      if (!fp_stack_fits(q.st, {&list[2]})) return QUAD_NOT_BUILT;
      gen_fastore(q.st, 0, list, q.quad);
      break;
    default: gen_iastore(q.st, 0, list, q.quad);
  }
  return QUAD_GENERATED;
}

int elementAddress(quad_context& q) {
  oprnd t, array, index;
  set_int_oprnds(q.st, q.quad, &t, &array, &index);
  if (!objectUsable(array)) return QUAD_NOT_BUILT;
  gen_eaddr(q.st, int(quad_subopcode(*q.quad)), &t, &array, &index, q.quad);
  return QUAD_GENERATED;
}

int intToLong(quad_context& q) {
  oprnd tl, th, s1;
  set_long_oprnds(q.st, q.quad, &tl, &th, nullptr, nullptr, nullptr, nullptr);
  set_int_oprnds(q.st, q.quad, nullptr, &s1, nullptr);
  gen_i2l(q.st, &tl, &th, &s1);
  return QUAD_GENERATED;
}

// The helpers take the caller-saved registers and the x87 stack must be
// empty around a call.
bool callable(const quad_context& q) { return !fp_stack_entries_live(q.st); }

jvm::ClassClass* resolvedClass(const quad_context& q) {
  return reinterpret_cast<jvm::ClassClass*>(uintptr_t((*q.quad)->word[5]));
}

// Classes the compile could not resolve are resolved by the run time's
// gates and helpers, through the compiled method's own constant pool.
bool lateClassFits(const quad_context& q) {
  const codeattribute* c = *q.quad;
  return !(c->mcontext && c->mcontext->method && c->mcontext->method != q.st->mb);
}

// The constant pool the quadruple's index is into: that of the class of
// the method the quadruple came from (an inlined callee's own).
jvm::cp_item_type* quadPool(const quad_context& q) { return q.st->md->quad_method->fb.clazz->constantpool; }

int newObject(quad_context& q) {
  if (!callable(q)) return QUAD_NOT_BUILT;
  if (quad_unresolved(*q.quad)) {
    oprnd t;
    set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
    gen_new_unresolved(q.st, (*q.quad)->operand, quadPool(q), &t);
    return QUAD_GENERATED;
  }
  if (!resolvedClass(q)) return QUAD_NOT_BUILT;
  oprnd t;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  gen_new(q.st, resolvedClass(q), &t);
  return QUAD_GENERATED;
}

int newArray(quad_context& q) {
  const bool unresolved = quad_unresolved(*q.quad);
  if (!callable(q) || (unresolved && (quad_opcode(*q.quad) != OPC_ANEWARRAY || !lateClassFits(q))))
    return QUAD_NOT_BUILT;
  oprnd t, count;
  set_int_oprnds(q.st, q.quad, &t, &count, nullptr);
  if (quad_opcode(*q.quad) == OPC_NEWARRAY)
    gen_newarray(q.st, (*q.quad)->operand, &t, &count);
  else
    gen_anewarray(q.st, (*q.quad)->operand, &t, &count, nullptr, unresolved ? 1 : 0);
  return QUAD_GENERATED;
}

int classCheck(quad_context& q) {
  if (quad_unresolved(*q.quad)) {
    oprnd t, object;
    set_int_oprnds(q.st, q.quad, &t, &object, nullptr);
    if (!objectUsable(object)) return QUAD_NOT_BUILT;
    if (quad_opcode(*q.quad) == OPC_INSTANCEOF)
      gen_instanceof_unresolved(q.st, (*q.quad)->operand, quadPool(q), &t, &object);
    else
      gen_checkcast_unresolved(q.st, (*q.quad)->operand, quadPool(q), &object);
    return QUAD_GENERATED;
  }
  const jvm::cp_item_type* pool = quadPool(q);
  jvm::ClassClass* cls = pool[(*q.quad)->operand].clazz;
  if (!cls) return QUAD_NOT_BUILT;
  oprnd t, object;
  set_int_oprnds(q.st, q.quad, &t, &object, nullptr);
  if (!objectUsable(object)) return QUAD_NOT_BUILT;
  gen_classcache_check(q.st, quad_opcode(*q.quad), cls, &object, &t);
  return QUAD_GENERATED;
}

int targetTypeLoad(quad_context& q) {
  oprnd t, array, length;
  set_int_oprnds(q.st, q.quad, &t, &array, &length);
  if (!objectUsable(array) || is_op_immediate(length)) return QUAD_NOT_BUILT;
  // Read by the store check where it lies.
  if (is_memoprnd_def(q.st, t, q.quad)) return QUAD_GENERATED;
  gen_targettypeload(q.st, &t, &array, &length);
  return QUAD_GENERATED;
}

int storeCheck(quad_context& q) {
  if (!callable(q)) return QUAD_NOT_BUILT;
  oprnd elementClass, value;
  set_int_oprnds(q.st, q.quad, nullptr, &elementClass, &value);
  if (is_op_immediate(elementClass)) return QUAD_NOT_BUILT;
  gen_classtypecheck(q.st, &elementClass, &value, q.quad);
  return QUAD_GENERATED;
}

// The subroutine's entry block: the quadruple's block word, else the first
// block of the subroutine's body.
int subroutineCall(quad_context& q) {
  const codeattribute* c = *q.quad;
  int target = int32_t(c->word[1]);
  if (target <= 0 && c->jsr_index >= 0 && c->jsr_index < q.st->minfo->n_jsr_entry &&
      q.st->minfo->jsr_entry[c->jsr_index].dfs_list)
    target = q.st->minfo->jsr_entry[c->jsr_index].dfs_list[0];
  if (target <= 0) return QUAD_NOT_BUILT;
  oprnd t;
  set_int_oprnds(q.st, q.quad, &t, nullptr, nullptr);
  gen_jsr(q.st, &t, target);
  return QUAD_GENERATED;
}

int multiArray(quad_context& q) {
  const int dims = (*q.quad)->operand2;
  if (dims < 1) return QUAD_NOT_BUILT;
  std::vector<oprnd> lengths(static_cast<size_t>(dims));
  oprnd t;
  set_int_oprnds(q.st, q.quad, &t, dims <= 2 ? &lengths[0] : nullptr, dims == 2 ? &lengths[1] : nullptr);
  if (dims > 2) set_oprnd_list(q.st, q.quad, lengths.data(), dims);
  gen_push_dimensions(q.st, dims, lengths.data());
  gen_multianewarray(q.st, (*q.quad)->operand, dims, &t, quadPool(q), quad_unresolved(*q.quad) ? 1 : 0);
  return QUAD_GENERATED;
}

// A synchronized block's enter or exit on a local object. On the null
// constant nothing is emitted: the null check before it throws.
int monitor(quad_context& q) {
  oprnd object;
  set_int_oprnds(q.st, q.quad, nullptr, &object, nullptr);
  if (is_op_immediate(object)) {
    JIT_CHECK_TEXT(long_op_immval(q.st, object) == 0, "op_immval(&i_oprnd1) == 0");
    return QUAD_GENERATED;
  }
  if (!is_op_local(object)) return QUAD_NOT_BUILT;
  gen_monitor_op(q.st, quad_subopcode(*q.quad), object);
  return QUAD_GENERATED;
}

// The enter or exit of an inlined synchronized callee's monitor.
int syncRegion(quad_context& q) {
  if (!callable(q)) return QUAD_NOT_BUILT;
  const codeattribute* c = *q.quad;
  const int id = c->operand;
  if (Get_OPC(c->op) == OPC_SYNCEXIT) {
    gen_inline_sync_exit(q.st, id);
    return QUAD_GENERATED;
  }
  if (quad_subopcode(c) == SYNCENTER_OP_CLASS) {
    gen_inline_sync_enter(q.st, id, nullptr, *reinterpret_cast<void* const*>(uintptr_t(c->q.imm)));
    return QUAD_GENERATED;
  }
  oprnd object;
  set_int_oprnds(q.st, q.quad, nullptr, &object, nullptr);
  if (!is_op_local(object)) return QUAD_NOT_BUILT;
  gen_inline_sync_enter(q.st, id, &object, nullptr);
  return QUAD_GENERATED;
}

}  // namespace

const quad_row kObjectRows[] = {
    {OPC_MONITOR, monitor},
    {OPC_SYNCENTER, syncRegion}, {OPC_SYNCEXIT, syncRegion},
    {OPC_MULTIANEWARRAY, multiArray},
    {OPC_JSR, subroutineCall},
    {OPC_TARGETTYPELOAD, targetTypeLoad}, {OPC_CLASSTYPECHECK, storeCheck},
    {OPC_NEW, newObject},           {OPC_NEWARRAY, newArray},     {OPC_ANEWARRAY, newArray},
    {OPC_CHECKCAST, classCheck},    {OPC_INSTANCEOF, classCheck},
    {OPC_I2L, intToLong},
    {OPC_ARRAYLENGTH, arrayLength}, {OPC_SIZECHECK, sizeCheck},   {OPC_IALOAD, arrayLoad},
    {OPC_SIZECHECK_RANGE, sizeCheck},
    {OPC_AALOAD, arrayLoad},        {OPC_LALOAD, arrayLoad},      {OPC_FALOAD, arrayLoad},
    {OPC_DALOAD, arrayLoad},        {OPC_IASTORE, arrayStore},    {OPC_AASTORE, arrayStore},
    {OPC_LASTORE, arrayStore},      {OPC_FASTORE, arrayStore},    {OPC_DASTORE, arrayStore},
    {OPC_EADDR, elementAddress},    {OPC_EALOAD, arrayLoad},      {OPC_EASTORE, arrayStore},
    {OPC_IGETFIELD, getField},    {OPC_LGETFIELD, getField},    {OPC_FGETFIELD, getField},
    {OPC_DGETFIELD, getField},    {OPC_AGETFIELD, getField},    {OPC_IPUTFIELD, putField},
    {OPC_LPUTFIELD, putField},    {OPC_FPUTFIELD, putField},    {OPC_DPUTFIELD, putField},
    {OPC_APUTFIELD, putField},    {OPC_IGETSTATIC, getStatic},  {OPC_LGETSTATIC, getStatic},
    {OPC_FGETSTATIC, getStatic},  {OPC_DGETSTATIC, getStatic},  {OPC_AGETSTATIC, getStatic},
    {OPC_IPUTSTATIC, putStatic},  {OPC_LPUTSTATIC, putStatic},  {OPC_FPUTSTATIC, putStatic},
    {OPC_DPUTSTATIC, putStatic},  {OPC_APUTSTATIC, putStatic},  {OPC_SCONST, stringConstant},
    {OPC_CLSINITIALIZE, classInitialize}, {OPC_CLASSFIELDLOAD, classFieldLoad},
    {0, nullptr},
};

}  // namespace torvane
