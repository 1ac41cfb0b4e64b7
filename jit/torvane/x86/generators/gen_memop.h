// Memory operands: a source an instruction reads straight from where it
// lies (a local's frame slot, a floating-point constant) instead of from a
// register, described in one record; and the placement questions an
// integer generator asks first: which of its operands to bring into
// registers, and when a local's register copy dies with its last use.
#pragma once

#include "jit/torvane/x86/state/gen_state.h"
#include "jit/torvane/x86/state/reg_operands.h"

#include <cstdint>

namespace jvm {
struct fieldblock;
}

namespace torvane {

// The operand is used where it lies ('M') or has been loaded ('R').
constexpr char OPM_MEMORY = 'M';
constexpr char OPM_REGISTER = 'R';
// breg of a local's frame slot: the slot is addressed from ESP.
constexpr int32_t OPM_LOCAL_BASE = 5;
// Memory classes of the record: a local's slot, shared constants and
// literal data, an absolute address.
constexpr uint32_t OPM_CLASS_LOCAL = 0x42;
constexpr uint32_t OPM_CLASS_CONSTANT = 8;
constexpr uint32_t OPM_CLASS_ABSOLUTE = 4;

// One memory or frame operand. Registers are the encoder's numbers 1 to 8
// (0 none); a breg outside 1 to 8 is an absolute address. A local of a
// long keeps its second word's copy and whether a register caches it.
struct memop_regs {
  int32_t breg;
  int32_t ireg;
  int32_t scale;
  int32_t offset;
  int32_t size;
  uint32_t mem_class;
  int32_t offset_hi;  // the high word's displacement; for literal data the literal's words
  char opm_type;      // 0: no record (an integer immediate), OPM_MEMORY or OPM_REGISTER
  char is_signed;
  uint16_t dtype;     // the local's unit tag word, else 0
  oprnd local;        // the local or constant operand the record stands for
  oprnd local_hi;     // a long local's second word
  oprnd src1;         // a folded definition's object or array, or vacant
  oprnd src2;         // a folded element's index, or vacant
  char hi_type;       // OPM_REGISTER when a register caches that word, else OPM_MEMORY
  codeattribute** def_cattr;  // a folded definition, or none
  uint32_t literal_low;       // a literal-data constant's words, in memory order
  uint32_t literal_high;
};

// Fills the record for one source operand of the current quadruple: a
// local's frame slot, a floating-point constant, or an x87 register. An
// integer immediate leaves the record empty (opm_type 0). Answers the
// getter's result of a folded definition, else 0.
int get_memop_regs(instgenattribute* st, memop_regs* m, const oprnd& src, codeattribute** quad);
void set_memop_local(instgenattribute* st, memop_regs* m, const oprnd& local);
void set_memop_fpconst(instgenattribute* st, memop_regs* m, const oprnd& imm);
// Sets a local record's displacement for the current stack-pointer offset
// (bit 0 of which: the first word, bit 1: a long's second word). Called
// after the last change of ESP before the instruction.
void fix_memop_local_offset(instgenattribute* st, memop_regs* m, int which);
// The register manager's index of an encoder register 1 to 8, or -1 (ESP
// and anything else).
int encoder_to_ireg(int reg);
// The register manager's mask of the record's address registers.
uint32_t memop_used_regs(const memop_regs& m);
// Whether c is the same operand as a or b (either may be null).
bool is_same_operand2(const oprnd* a, const oprnd* b, const oprnd* c);

// ---------------------------------------------------------------- folded loads
// The mark of a definition's destination unit and of its use's source unit
// when the load is folded into the use as its memory operand.
constexpr uint16_t UNIT_MEMOP_MARK = 0x2000;

// One row of the memory-operand tables: a definition, the uses it may
// fold into and the getter that fills a record from it.
using memop_getter = int (*)(instgenattribute* st, memop_regs* m, codeattribute** def);
enum memop_uses : uint8_t { MEMOP_USES_LISTED, MEMOP_USES_ANY, MEMOP_USES_NONE };
struct memoprnd_row {
  uint8_t def;
  memop_uses kind;
  const uint8_t* uses;  // for MEMOP_USES_LISTED, ending with 0
  memop_getter getter;  // none for the constants, which reach their use as immediates
};
// A quadruple's source form (OPERANDS_*) and whether a pass removed it.
inline uint16_t form(const codeattribute* c) { return c->q.flags & 3; }
inline bool removed(const codeattribute* c) { return (c->q.flags & QUAD_REMOVED) != 0; }
// The row of the table of the tag's type for def folded into use, or none
// (traced to the code trace of minfo, when given, with the reason).
const memoprnd_row* lookup_memoprnd_pair(methodinformation* minfo, uint16_t tag, const codeattribute* def,
                                         const codeattribute* use);
// From the use at index of the current block, back to the nearest
// definition whose destination is marked: its row for the use's tag, with
// *quad moved to it. find_memoprnd_def looks through a float to double
// conversion to the load folded into it.
const memoprnd_row* scan_memoprnd_def(uint16_t use_tag, codeattribute*** quad, int index, instgenattribute* st);
const memoprnd_row* find_memoprnd_def(uint16_t use_tag, codeattribute*** quad, int index, instgenattribute* st);
// Whether the marked definition at index of bb folds into the later
// quadruple that reads it.
bool can_fold_memoprnd(uint16_t tag, const bbattribute* bb, int index, instgenattribute* st);
// The same over a block given, for the marking before emission.
const memoprnd_row* scan_block_memoprnd_def(methodinformation* minfo, const bbattribute* bb, uint16_t use_tag,
                                            codeattribute*** quad, int index);
const memoprnd_row* find_block_memoprnd_def(methodinformation* minfo, const bbattribute* bb, uint16_t use_tag,
                                            codeattribute*** quad, int index);
bool can_fold_block_memoprnd(methodinformation* minfo, uint16_t tag, const bbattribute* bb, int index);

// Marks the pairs of a method whose load folds into the quadruple right
// after it, at the value's last use, where the tables pair them and the
// place read stays what the load would have read: resolved fields and
// statics, array elements, array lengths, element classes, method tables
// and blocks, and resolved string constants, read by their arithmetic,
// compares, returns, unary int operations, conversions, argument copies,
// index and store checks and inlining guards.
void mark_memoprnd_pairs(methodinformation* minfo);
// Whether the current quadruple's result is folded into a later use (its
// generator then emits nothing).
bool is_memoprnd_def(instgenattribute* st, const oprnd& t, codeattribute** quad);
// The getters of the folded definitions: the record gets the address of
// the field (the object's register, held until release_memop_regs) or of
// the static.
int get_field_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def);
int get_static_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def);
// A resolved string constant read from its constant-pool slot.
int get_sconst_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def);
// The element's address: the array's and the index's registers (held until
// release_memop_regs), or the array's and a displacement for a constant
// index.
int get_arrayelem_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def);
// An array's length (the array's register), a receiver's method table (the
// object's register; the read is the null check) and a method block in a
// method table (the table's register and the slot).
int get_arraylength_memop_regs(instgenattribute* st, memop_regs* m, codeattribute** def);
int getregs_methodtableload(instgenattribute* st, memop_regs* m, codeattribute** def);
int getregs_methodblockload(instgenattribute* st, memop_regs* m, codeattribute** def);
// The element class a store check compares with (the array's and the
// length's registers).
int getregs_element_class(instgenattribute* st, memop_regs* m, codeattribute** def);
// The same records for a store's destination (write) or a load of the size
// given: an element of the array at the index, a field of the object, a
// static.
void element_memop(instgenattribute* st, memop_regs* m, const oprnd& array, const oprnd& index, int size,
                   codeattribute** quad, bool write);
void field_memop(instgenattribute* st, memop_regs* m, const oprnd& object, const jvm::fieldblock* field, int size,
                 codeattribute** quad, bool write);
void static_memop(instgenattribute* st, memop_regs* m, const jvm::fieldblock* field, int size, bool write);

// Drops the register caching of a folded load's object, array or index at
// its last use once its register is no longer in use (op1 and op2, either
// may be null, are left alone).
void invalidate_memop_srcs(instgenattribute* st, const oprnd* op1, const oprnd* op2, memop_regs* m);
// Gives up a folded record's address registers and processes the last use
// of its object.
void release_memop_regs(instgenattribute* st, memop_regs* m);
// Gives up a folded record's address registers but those in keep (manager
// bits); a record that holds none is left alone.
void release_memop_regs(instgenattribute* st, uint32_t keep, memop_regs* m);
// The same keeping the registers named (encoder numbers; 0 or less none).
void free_memop_regs(instgenattribute* st, int r1, int r2, memop_regs* m);
void free_memop_regs_except(instgenattribute* st, int r1, int r2, int r3, int r4, memop_regs* m);
// The register a loaded value's target t gets (written, not loaded); the
// local's other definitions that meet it later learn it as their
// preference.
int destinationReg(instgenattribute* st, const oprnd& t);
// Loads the record's int or reference value into the destination register
// of t1 (any free register without one) and makes the record that
// register; answers its manager index. With t2 a long's two words: the
// high one into t2's destination register (ireg of the record after).
int load_memop_int(instgenattribute* st, memop_regs* m, const oprnd* t1, const oprnd* t2);
// The same into one of the registers allowed (manager bits).
int load_memop_int_into(instgenattribute* st, memop_regs* m, uint32_t allowed);
// A folded int record loaded into a register of reg_bit, or a long one
// into a pair (the low word from reg_bit, the high one from reg_bit2),
// without displacing non_escape_regs / non_escape_regs2; the address
// registers are given up but for keep (manager bits). The record becomes
// the registers (breg the first, ireg the second, encoder numbers);
// answers the first's manager index. A local's record (int, reference or
// long) gets work copies of its words; an int local loaded with a second
// mask gets its sign in the second register. Without reg_bit a float or
// double record goes onto the x87 stack (a double read by a float
// operation rounded to float) and the answer is its x87 position.
int load_memop_regs(instgenattribute* st, memop_regs* m, uint32_t reg_bit, uint32_t non_escape_regs,
                    uint32_t reg_bit2, uint32_t non_escape_regs2, uint32_t keep);
// The same keeping the registers named (encoder numbers; 0 or less none)
// instead of a mask.
int load_memop_regs_except(instgenattribute* st, memop_regs* m, uint32_t reg_bit, uint32_t non_escape_regs,
                           uint32_t reg_bit2, uint32_t non_escape_regs2, int keep1, int keep2);
// The target pickers of load_memop_regs: the register of the folded
// load's object, array or index whose local dies here, when it lies in
// reg_bit, becomes a work register (manager index, or -1 for none); for a
// pair, the first dying register found goes to the first mask holding it.
int reuse_memop_src_reg(instgenattribute* st, memop_regs* m, uint32_t reg_bit);
void reuse_memop_src_regs(instgenattribute* st, memop_regs* m, uint32_t reg_bit, uint32_t reg_bit2, int* lo, int* hi);
// Loads from a record in memory (registers are encoder numbers): its value
// (a 1- or 2-byte one widened by is_signed; a long's low word); a long's
// high word; a value into low and high: with no high as the first, an int
// with its sign in high, a long's words in the order that reads each
// word's address before it is overwritten (when both are address
// registers the address is taken into high first).
int gen_move_gr_memop(instgenattribute* st, int dst, const memop_regs& m);
int gen_move_gr_memop_high(instgenattribute* st, int dst, const memop_regs& m);
void gen_move_gr2_memop(instgenattribute* st, int low, int high, const memop_regs& m);
// high := the sign of low (copied and shifted right arithmetically by 31).
void gen_sign_word(instgenattribute* st, int high, int low);
// Loads a folded int record into EAX for a return: the address registers
// may be EAX itself, nothing being live after the return.
int load_memop_return(instgenattribute* st, memop_regs* m);

// x87 operation op (add, sub, mul, div and their reversed forms) of the
// top register treg with the record's value, which must be in memory (a
// folded record's address registers are given up after it).
void gen_op_fr_memop(instgenattribute* st, int op, int treg, memop_regs* m);
// fcom (fcomp when pop) of the top register treg with the record's value
// in memory, outside the scheduling window (the caller's); the status word
// holds the result.
void gen_fcmp_fr_memop(instgenattribute* st, int treg, memop_regs* m, int pop);
// fld of a record's float (size 4) or double (size 8) into dst, the top;
// fild of its int or long.
int gen_fld_fr_memop(instgenattribute* st, int dst, const memop_regs* memop);
int gen_fild_fr_memop(instgenattribute* st, int dst, const memop_regs* memop);
// A folded record's value pushed onto the x87 stack (by fild as a long or
// int when asInteger); the address registers are given up. Answers the
// x87 position.
int gen_load_fp_memop(instgenattribute* st, memop_regs* m, bool asInteger);
// The address of an 8-byte record's high word: 4 further in the
// displacement, or in the address itself for an absolute address.
void memop_high_word(const memop_regs& m, int* base, int32_t* disp);
// The width of the value a folded load reads (4 or 8 bytes).
int memop_size_of(uint8_t opc);

// ---------------------------------------------------------------- placement
// The registers a call destroys (the argument registers of
// regpass_reg_mask, gen_state.h, stored by init_regpass_regs, which the
// one-time set-up gen_util_init calls at compiler start).
void init_regpass_regs();
void gen_util_init();
uint32_t escape_int_regs();
constexpr int MODE_OP1_REG = 2;
constexpr int MODE_OP2_REG = 4;
constexpr int MODE_OP2_IMM = 8;

// 1: bring the operand into a register; 0: it may stay a memory operand.
int int_oprnd_wants_reg(instgenattribute* st, const oprnd& op, codeattribute** quad);
// The placement of a two-operand instruction's operands (MODE_ bits; an
// operand whose bit is clear is the memory operand).
int int_oprnd_modes2(instgenattribute* st, const oprnd& op1, const oprnd& op2, codeattribute** quad);
// The same where either operand may be vacant (not both).
int int_oprnd_modes(instgenattribute* st, const oprnd& op1, const oprnd& op2, codeattribute** quad);
// After the last use of a local: the register caching it stops standing
// for it.
void invalidate_lastuse_local(instgenattribute* st, const oprnd& op);

}  // namespace torvane
