// The quadruple generators of the x86 emitter (the dispatch from a
// quadruple to its generator is gen_rows.h's).
//
// Every generator takes the emission state first; "quadruple" is the slot
// of the quadruple in its block's code array (the generator may look at
// its neighbours through it). Operands are decoded by the dispatch (see
// gen_operands.h) and handed over as oprnd records; a null operand pointer
// is an operand the quadruple does not have. A long value travels as its
// low and high halves.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <cstddef>
#include <cstdint>

struct ClassClass;
struct fieldblock;
union cp_item_type;
namespace jvm {
struct fieldblock;
struct ClassClass;
union cp_item_type;
}

namespace torvane {

// (A generator's answers QUAD_GENERATED, QUAD_FAILED and QUAD_NOT_BUILT are
// the state's, gen_state.h.)
// (The opcode, sub-opcode and unresolved mark of a quadruple are the
// state's, gen_state.h.)

// ---------------------------------------------------------------- integer (integer generators)
void gen_imove(instgenattribute* st, oprnd* t, oprnd* s1, int allow_mem);
void gen_iop2(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quadruple);
void gen_iop1(instgenattribute* st, int op, codeattribute** quadruple, codeattribute** following, oprnd* t, oprnd* s1);
void gen_icmp(instgenattribute* st, oprnd* s1, oprnd* s2, codeattribute** quadruple, int for_branch);
void gen_icmove(instgenattribute* st, oprnd* t, oprnd* list, codeattribute** quadruple);
void gen_pindown(instgenattribute* st, oprnd* t, oprnd* s1);
void gen_i2l(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* s1);
void gen_eaddr(instgenattribute* st, int type, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quadruple);
// Whether the marked add or subtract of a constant at position d of the
// current block is folded into the address of the access at position t
// (its sum's one use); and whether the add at d is therefore not emitted.
bool index_define_folds(instgenattribute* st, int d, int t);
bool index_define_skipped(instgenattribute* st, int d);

// ---------------------------------------------------------------- returns, switches, jumps

// ---------------------------------------------------------------- calls and arguments
void gen_invoke_quick(instgenattribute* st, oprnd* list, codeattribute** quadruple, uint32_t preserved);
void gen_invoke_unresolved(instgenattribute* st, oprnd* list, codeattribute** quadruple, uint32_t preserved);
void gen_invoke_post(instgenattribute* st, codeattribute** quadruple);
void gen_invoke_result(instgenattribute* st, codeattribute** quadruple, oprnd* t, oprnd* t_high);
void gen_argcopy(instgenattribute* st, codeattribute** quadruple, oprnd* t, oprnd* s1);
void gen_argcopy_to_stack(instgenattribute* st, codeattribute** quadruple, oprnd* slot, oprnd* value);
void gen_localcopy(instgenattribute* st, oprnd* t, oprnd* s1);
// The registers whose cached values survive the call of an invocation.
uint32_t preserved_regs_at_invoke(instgenattribute* st, codeattribute** quadruple);

// ---------------------------------------------------------------- conversions (conversion generators)
void gen_int_to_fp(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quadruple);
void gen_long_to_fp(instgenattribute* st, oprnd* t, oprnd* s1_low, oprnd* s1_high, codeattribute** quadruple);
void gen_l2i(instgenattribute* st, oprnd* t, oprnd* s1_low, oprnd* s1_high);
void gen_fp_to_int(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quadruple);
void gen_fp_to_long(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* s1, codeattribute** quadruple);

// ---------------------------------------------------------------- floating point
// Answers how many following quadruples it generated with this one.
int gen_fmove(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quadruple);
void gen_fop2(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quadruple);
void gen_fop1(instgenattribute* st, int op, oprnd* t, oprnd* s1, codeattribute** quadruple);
void gen_fcmp2(instgenattribute* st, int op, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quadruple);
// Answers the jump condition that fits the compare it emitted.
int gen_fcmp2_jmp(instgenattribute* st, int kind, int condition, oprnd* s1, oprnd* s2, codeattribute** quadruple);
// (switch_fp_precision_mode is gen_float_ops.h's.)

// ---------------------------------------------------------------- long
void gen_long_move(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                   codeattribute** quadruple);
void gen_long_binary(instgenattribute* st, int op, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                     oprnd* s2_low, oprnd* s2_high, codeattribute** quadruple);
void gen_long_shift(instgenattribute* st, int op, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                    oprnd* count, codeattribute** quadruple);
void gen_long_unary(instgenattribute* st, int op, oprnd* t_low, oprnd* t_high, oprnd* s1_low, oprnd* s1_high,
                    codeattribute** quadruple);
void gen_long_cmp(instgenattribute* st, oprnd* t, oprnd* s1_low, oprnd* s1_high, oprnd* s2_low, oprnd* s2_high,
                  codeattribute** quadruple);
void gen_long_cmp_jmp(instgenattribute* st, int condition, oprnd* s1_low, oprnd* s1_high, oprnd* s2_low,
                      oprnd* s2_high, int skip, int bbidx, int next_dfs, codeattribute** quadruple);
// Non-zero when the quadruple's destination is folded into a later memory
// operand (nothing is emitted for it).
int dest_folded_into_later_memop(instgenattribute* st, oprnd* t, codeattribute** quadruple);

// ---------------------------------------------------------------- arrays
void gen_iaload(instgenattribute* st, oprnd* t, oprnd* array, oprnd* index, codeattribute** quadruple);
void gen_iastore(instgenattribute* st, int kind, oprnd* list, codeattribute** quadruple);
void gen_laload(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* array, oprnd* index,
                codeattribute** quadruple);
void gen_lastore(instgenattribute* st, int kind, oprnd* list, codeattribute** quadruple);
void gen_faload(instgenattribute* st, oprnd* t, oprnd* array, oprnd* index, codeattribute** quadruple);
void gen_fastore(instgenattribute* st, int kind, oprnd* list, codeattribute** quadruple);
void gen_arraylength(instgenattribute* st, oprnd* t, oprnd* array, codeattribute** quadruple);
void gen_sizecheck(instgenattribute* st, oprnd* s1, oprnd* s2, codeattribute** quadruple);
void gen_sizecheck_range(instgenattribute* st, oprnd* s1, oprnd* s2, codeattribute** quadruple);
void gen_memset(instgenattribute* st, oprnd* list, codeattribute** quadruple);
void gen_xop2_mem(instgenattribute* st, int op, oprnd* object, oprnd* index, oprnd* value, oprnd* value_high,
                  codeattribute** quadruple);
void gen_xop2_mem_list(instgenattribute* st, int op, oprnd* list, codeattribute** quadruple);

// ---------------------------------------------------------------- fields, statics, constants
void gen_igetfield(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quadruple);
void gen_lgetfield(instgenattribute* st, oprnd* t_low, oprnd* t_high, oprnd* object, codeattribute** quadruple);
void gen_fgetfield(instgenattribute* st, oprnd* t, oprnd* object, codeattribute** quadruple);
void gen_iputfield(instgenattribute* st, jvm::fieldblock* field, oprnd* object, oprnd* value,
                   codeattribute** quadruple);
void gen_lputfield(instgenattribute* st, jvm::fieldblock* field, oprnd* object, oprnd* low, oprnd* high,
                   codeattribute** quadruple);
void gen_fputfield(instgenattribute* st, jvm::fieldblock* field, oprnd* object, oprnd* value, codeattribute** quadruple);
void gen_igetstatic(instgenattribute* st, oprnd* t, codeattribute** quadruple);
void gen_lgetstatic(instgenattribute* st, oprnd* low, oprnd* high, codeattribute** quadruple);
void gen_fgetstatic(instgenattribute* st, oprnd* t, codeattribute** quadruple);
void gen_iputstatic(instgenattribute* st, jvm::fieldblock* field, oprnd* value);
void gen_lputstatic(instgenattribute* st, jvm::fieldblock* field, oprnd* low, oprnd* high);
void gen_fputstatic(instgenattribute* st, jvm::fieldblock* field, oprnd* value, codeattribute** quadruple);
void gen_sconst(instgenattribute* st, oprnd* t, codeattribute** quadruple);
// The resolved field block of a field or static quadruple.
const jvm::fieldblock* quad_fieldblock(codeattribute** quadruple);
void gen_classfieldload(instgenattribute* st, oprnd* t, oprnd* s1, oprnd* s2);
// The high word of a long whose low word, an int in register l, is stored:
// l shifted in place when the int dies here and keep leaves l alone, else
// a copy; l's reservation ends and the answer's begins.
int long_sign_register(instgenattribute* st, const oprnd& low, int l, uint32_t keep);

// ---------------------------------------------------------------- allocation, type checks, monitors
void gen_new(instgenattribute* st, jvm::ClassClass* cls, oprnd* t);
void gen_new_unresolved(instgenattribute* st, int index, jvm::cp_item_type* pool, oprnd* t);
void gen_newarray(instgenattribute* st, int element_type, oprnd* t, oprnd* count);
void gen_anewarray(instgenattribute* st, int index, oprnd* t, oprnd* count, jvm::cp_item_type* pool, int unresolved);
// The array class of constant-pool entry index; its dimensions' lengths are
// the topmost stack words, which gen_push_dimensions pushes first to last.
void gen_multianewarray(instgenattribute* st, int index, int dims, oprnd* t, jvm::cp_item_type* pool, int unresolved);
void gen_push_dimensions(instgenattribute* st, int dims, const oprnd* lengths);
void gen_classcache_check(instgenattribute* st, int opcode, jvm::ClassClass* cls, oprnd* s1, oprnd* t);
// The type checks' miss paths, after the method's body; their list is
// emptied at the start of each pass.
void class_cache_miss(instgenattribute* st);
void gen_classcache_init(instgenattribute* st);
void gen_checkcast_unresolved(instgenattribute* st, int index, jvm::cp_item_type* pool, oprnd* s1);
void gen_instanceof_unresolved(instgenattribute* st, int index, jvm::cp_item_type* pool, oprnd* t, oprnd* s1);
void gen_classtypecheck(instgenattribute* st, oprnd* s1, oprnd* s2, codeattribute** quadruple);
void gen_targettypeload(instgenattribute* st, oprnd* t, oprnd* array, oprnd* length);
void gen_syncenter(instgenattribute* st, codeattribute** quadruple);
void gen_syncexit(instgenattribute* st, codeattribute** quadruple);
// cmp reg, [reg]: the read faults on a null reference, which the run
// time raises as NullPointerException.
void gen_nullcheck_probe(instgenattribute* st, int reg);
// The explicit check of OPC_NULLCHECK: the probe, or with values on the x87
// stack (which a fault would leave there) a test and a call of the
// null-pointer thrower.
void gen_nullcheck_explicit(instgenattribute* st, oprnd* object);
// Bits 12-15 of a quadruple's first flags are 15 when no null check rests
// on its access.
bool null_check_rests_on(const codeattribute* quad);
// The same test, the object's last use left to the access that follows.
void gen_nulltest(instgenattribute* st, oprnd* object);
// A near jump on cond whose target comes later (null in the measuring
// pass), and its displacement written once the target is reached.
uint8_t* gen_jump_ahead(instgenattribute* st, int cond);
void gen_land_jump(instgenattribute* st, uint8_t* disp);
void bind_exception_object(instgenattribute* st, oprnd* t);

// ---------------------------------------------------------------- method tables, class hierarchy
// Whether a call (or the method-block load made for it) reaches a method
// that its class inherits unimplemented from an interface.
bool invokes_interface_method(instgenattribute* st, const codeattribute* call);
void gen_methodblockcheck(instgenattribute* st, oprnd* s1, codeattribute** quadruple);
void gen_mtaddresscheck(instgenattribute* st, oprnd* s1, codeattribute** quadruple);


}  // namespace torvane
