// Array copies on quadruples (see dfq_arraycopy.h).
#include "jit/torvane/dataflow/dfq_arraycopy.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/memcopy_intrinsic.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/vmapi/jvmrecords.h"

#include <algorithm>
#include <cstring>

namespace torvane {
namespace {

// Turns a resolved five-operand call of arraycopy into one memory-copy quadruple and records what
// is provable about it. inline_arraycopy checks the call's shape, then follows each array back to
// its definition through describe and array_type_descriptor, and rewrites the call when both
// element types agree. The no-overlap fact comes from where the arrays were made or from literal
// positions, and lands in the quadruple's operand field. memcopy_no_overlap and
// memcopy_mark_literals work on a quadruple that is already a memory copy, reading its operands in
// the fixed order given by kOperands.
constexpr int kOperands = 5;  // source, source position, destination, destination position, length
// Indexed by operand position, so the order must match the operand list. The two arrays have no
// flag and contribute 0.
constexpr uint32_t kLiteralFlags[kOperands] = {0, MEMCOPY_SRC_POS_POSITIVE, 0, MEMCOPY_DST_POS_POSITIVE,
                                               MEMCOPY_LENGTH_POSITIVE};
constexpr uint8_t kLengthColour = 4;
constexpr uint16_t kAccStatic = 0x8;
constexpr int kSkipArraycopy = 6;  // the method's skip mark that keeps its arraycopy calls

codeattribute* at(methodinformation* minfo, int b, int k) { return minfo->bb_table[b]->code[k]; }
codeattribute* at(methodinformation* minfo, uint32_t ref) { return at(minfo, REF_BBIDX(ref), REF_CODEIDX(ref)); }

// A text of the local work pool.
char* poolText(methodinformation* minfo, const char* from, size_t length) {
  // One byte more than the length, for the terminator, because the source text usually runs on
  // into the rest of a signature.
  auto* t = static_cast<char*>(wmem_alloc(minfo->wsid_local, uint32_t(length) + 1));
  if (!t) return nullptr;
  memcpy(t, from, length);
  t[length] = '\0';
  return t;
}

// The first reference of a unit's chain, 0 for none.
uint32_t firstRef(const unit& u) {
  if (is_single_chain_dunit(u)) return u.chain.ref;
  return u.chain.list ? u.chain.list->value : 0;
}

// An argument's descriptor text, copied.
const char* argumentText(methodinformation* minfo, int slot) {
  const char* const* table = build_argument_descriptors(minfo);
  if (!table || slot < 0 || slot >= minfo->mb_back_chain->args_size || !table[slot]) return nullptr;
  // The text runs to the next argument's start (a long or double's
  // second slot has none).
  const char* end = nullptr;
  // Empty slots are skipped. In "(I[JD)V" of an instance method the D starts at slot 3, slot 4 is
  // empty and slot 5 points at ")", so the text is "D". The cut matters because inline_arraycopy
  // compares whole descriptors with strcmp.
  for (int next = slot + 1; !end && next <= minfo->mb_back_chain->args_size; ++next) end = table[next];
  if (!end) return nullptr;
  return poolText(minfo, table[slot], size_t(end - table[slot]));
}

// The value a memory copy's array operand starts from: through simple
// copies back to where it was made (walk), or the definition itself.
array_descriptor describe(methodinformation* minfo, const unit& u, int useBb, int useIdx, bool walk) {
  // This empty descriptor is the answer for "nothing known". It has no origin, just like an
  // argument, so callers must test text before they draw conclusions from a missing origin.
  array_descriptor none;
  if (unitClass(u) != MC_LOCAL) return none;
  // With walk the value must have exactly one definition. Without it the first reference of the
  // chain is taken, and the caller has to ask separately whether the chain is single.
  uint32_t def = walk ? (is_single_chain_dunit(u) ? u.chain.ref : 0) : firstRef(u);
  if (def == 0) return none;
  if (REF_BBIDX(def) == 0) {
    // Defined on entry: one of the method's arguments.
    if (def != REF_IS_PARM) return none;
    JIT_CHECK(u.data < minfo->mb_back_chain->args_size);
    array_descriptor d;
    d.text = argumentText(minfo, u.data);
    return d;
  }
  if (walk) {
    // The walk is bounded at 64 copies. It stops at a quadruple that is no simple copy of a local
    // with a single definition outside block 0; an argument copy stops it too, since its operand
    // is of class MC_ARGUMENT.
    for (int steps = 0; steps < 64; ++steps) {
      const codeattribute* c = at(minfo, def);
      if (!IS_QUADRUPLE_SIMPLE_COPY(c->op) || (c->q.flags & 3) != OPERANDS_ONE || unitClass(c->q.first) != MC_LOCAL ||
          !is_single_chain_dunit(c->q.first) || REF_BBIDX(c->q.first.chain.ref) == 0)
        break;
      def = c->q.first.chain.ref;
    }
  }
  // The use stays the original one, not the last copy walked. An allocation reached through
  // intermediate copies therefore does not count as first used here, because its chain names the
  // copy instead.
  return array_type_descriptor(minfo, REF_BBIDX(def), REF_CODEIDX(def), useBb, useIdx);
}

bool sameOrigin(const array_descriptor& a, const array_descriptor& b) {
  return a.origin_bb == b.origin_bb && a.origin_idx == b.origin_idx;
}
bool hasOrigin(const array_descriptor& d) { return d.origin_bb >= 0; }

// Literal positions s, d and length n whose ranges are disjoint.
bool disjointLiterals(const unit& s, const unit& d, const unit& n) {
  if (unitClass(s) != MC_POS_LITERAL || unitClass(d) != MC_POS_LITERAL || unitClass(n) != MC_POS_LITERAL) return false;
  const int64_t sv = s.data, dv = d.data, nv = n.data;
  // Signed arithmetic, as d - n may fall below zero. With s = 0, d = 10, n = 10 the test 10 - 10
  // >= 0 holds: 0 to 9 and 10 to 19 only touch. With d = 5 both tests fail.
  return dv - nv >= sv || sv >= dv + nv;
}

// Whether the ranges of the two arrays cannot overlap. singleSrc and
// singleDst: the operands' chains are single (the memory-copy form asks).
bool noOverlap(const array_descriptor& src, const array_descriptor& dst, bool singleSrc, bool singleDst) {
  // Freshness counts only with a single chain, since otherwise the descriptor speaks for just one
  // of several possible definitions.
  if (src.fresh && singleSrc &&
      ((dst.fresh && singleDst && !sameOrigin(src, dst)) || (!hasOrigin(dst) && singleDst) || src.first_use))
    return true;
  if (dst.fresh && singleDst && ((!hasOrigin(src) && singleSrc) || dst.first_use)) return true;
  return false;
}

// The no-overlap fact of a call made a memory copy (both chains single):
// a fresh array against a parameter or another allocation, or first used
// by this copy against an array of another origin; one fresh array copied
// into itself is decided by its literal positions alone.
bool callNoOverlap(const array_descriptor& src, const array_descriptor& dst) {
  // Two allocations at different quadruples are different arrays. The same origin may be one array
  // on both sides, so it proves nothing here.
  if (src.fresh && dst.fresh) return !sameOrigin(src, dst);
  if (src.fresh) return !hasOrigin(dst) || src.first_use;
  if (dst.fresh) return !hasOrigin(src) || dst.first_use;
  return false;
}

}  // namespace

const char* const* build_argument_descriptors(methodinformation* minfo) {
  const methodblock* mb = minfo->mb_back_chain;
  const int slots = mb->args_size;
  // One entry beyond the last slot, so that the last argument also has an end to measure against.
  auto* table = static_cast<const char**>(wmem_alloc(minfo->wsid_local, uint32_t(slots + 1) * sizeof(const char*)));
  if (!table) return nullptr;
  for (int k = 0; k <= slots; ++k) table[k] = nullptr;
  const char* p = mb->fb.signature;
  if (!p || *p != '(') return table;
  ++p;
  // Slot 0 of an instance method is the receiver, which the signature does not list, so its entry
  // stays null.
  int slot = (mb->fb.access & kAccStatic) ? 0 : 1;
  while (*p && *p != ')' && slot < slots) {
    table[slot] = p;
    // The kind is taken before the brackets are skipped: "[J" is a reference and fills one slot, a
    // bare "J" fills two.
    const char kind = *p;
    while (*p == '[') ++p;
    if (*p == 'L') {
      while (*p && *p != ';') ++p;
    }
    // Steps over the primitive letter or the closing semicolon, but not over the end of the
    // string.
    if (*p) ++p;
    slot += (kind == 'J' || kind == 'D') ? 2 : 1;
    if (kind == 'J' || kind == 'D') table[slot - 1] = nullptr;
  }
  // A two-slot argument can push slot one past the table's last entry, hence the test.
  if (slot <= slots) table[slot] = p;
  return table;
}

int is_first_use_of_allocation(methodinformation* minfo, int allocBb, int allocIdx, int useBb, int useIdx) {
  const unit& d = at(minfo, allocBb, allocIdx)->q.destination;
  const uint32_t user = makeRef(useBb, useIdx);
  if (is_single_chain_dunit(d)) return d.chain.ref == user ? 1 : 0;
  // With several uses, order is judged by code index alone, which has meaning only inside the
  // allocation's own block. For uses at 12, 7 and 20 there, only the one at 7 is the first.
  if (useBb != allocBb) return 0;
  int lowest = 0x7fffffff;
  for (const df_ref* r = d.chain.list; r; r = r->next)
    if (REF_BBIDX(r->value) == allocBb && REF_CODEIDX(r->value) < lowest) lowest = REF_CODEIDX(r->value);
  if (lowest == 0x7fffffff) return 0;
  return lowest == useIdx ? 1 : 0;
}

array_descriptor array_type_descriptor(methodinformation* minfo, int defBb, int defIdx, int useBb, int useIdx) {
  array_descriptor d;
  const codeattribute* c = at(minfo, defBb, defIdx);
  const bool resolved = !(c->op & CATTR_UNRESOLVED);
  switch (Get_OPC(c->op)) {
    case OPC_AINVOKE: {
      const methodblock* mb = resolved ? called_method(minfo, minfo->bb_table[defBb], c) : nullptr;
      const char* sig = mb ? strchr(mb->fb.signature, ')') : nullptr;
      // The return type follows the parenthesis: "(I)[B" gives "[B".
      if (sig) d.text = sig + 1;
      break;
    }
    case OPC_AGETFIELD:
    case OPC_AGETSTATIC:
      if (resolved && c->word[5]) d.text = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]))->signature;
      break;
    case OPC_NEWARRAY: {
      static const char kLetters[] = "????ZCFDBSIJ";
      if (!resolved) break;
      const unsigned code = c->operand;
      JIT_CHECK(code >= 4 && code <= 11);
      if (code < 4 || code > 11) break;
      const char text[2] = {'[', kLetters[code]};
      d.text = poolText(minfo, text, 2);
      d.fresh = true;
      break;
    }
    case OPC_ANEWARRAY: {
      const auto* element = reinterpret_cast<const ClassClass*>(uintptr_t(c->word[5]));
      if (!resolved || !element || !element->name) break;
      // An element that is itself an array is named by its descriptor.
      const size_t n = strlen(element->name);
      // Four extra bytes cover the longer form: "[", "L", ";" and the terminator. A 16-character
      // name such as java/lang/String takes 20.
      auto* t = static_cast<char*>(wmem_alloc(minfo->wsid_local, uint32_t(n) + 4));
      if (!t) break;
      if (element->name[0] == '[') {
        t[0] = '[';
        // The count n + 1 brings the terminator along, so an element named "[I" becomes "[[I".
        memcpy(t + 1, element->name, n + 1);
      } else {
        t[0] = '[';
        t[1] = 'L';
        memcpy(t + 2, element->name, n);
        t[n + 2] = ';';
        t[n + 3] = '\0';
      }
      d.text = t;
      d.fresh = true;
      break;
    }
    case OPC_MULTIANEWARRAY: {
      // The operand indexes the constant pool of the class whose method the quadruple came from.
      // For code with its own context that may be another class than the compiled method's.
      const methodblock* context = c->mcontext && c->mcontext->method ? c->mcontext->method : minfo->mb_back_chain;
      const ClassClass* cb = context->fb.clazz;
      if (!resolved || c->operand >= cb->constantpool_count || !jvm::cp_resolved(cb->constantpool, c->operand)) break;
      const ClassClass* k = cb->constantpool[c->operand].clazz;
      if (k && k->name) {
        // The constant names the array class itself, and an array class's name is already its
        // descriptor, so no bracket is added.
        d.text = k->name;
        d.fresh = true;
      }
      break;
    }
    case OPC_ALOCALCOPY:
      JIT_CHECK(unitClass(c->q.first) == MC_ARGUMENT);
      // Argument slots are looked up in the compiled method's signature, so a copy belonging to
      // another method's context gets no text.
      if (unitClass(c->q.first) == MC_ARGUMENT && (!c->mcontext || c->mcontext->method == minfo->mb_back_chain))
        d.text = argumentText(minfo, c->q.first.data & 0xFF);
      break;
    default: break;
  }
  if (d.text) {
    d.origin_bb = defBb;
    d.origin_idx = defIdx;
    // An argument copy has a defining quadruple, but its array came from outside. Resetting the
    // origin makes the overlap tests treat it as a parameter, which cannot be an array allocated
    // in this method.
    if (Get_OPC(c->op) == OPC_ALOCALCOPY) d.origin_bb = d.origin_idx = -1;
  }
  if (d.fresh) d.first_use = is_first_use_of_allocation(minfo, defBb, defIdx, useBb, useIdx) != 0;
  return d;
}

bool inline_arraycopy(methodinformation* minfo, int b, int k) {
  bbattribute* bb = minfo->bb_table[b];
  codeattribute* call = bb->code[k];
  if (Get_OPC(call->op) != OPC_VINVOKE || (call->operand2 & 0xFF) != kOperands || (call->op & CATTR_UNRESOLVED) ||
      (call->q.flags & 3) != OPERANDS_LIST)
    return false;
  if ((minfo->method_attrib & 0xFF) == kSkipArraycopy || !is_arraycopy_method(called_method(minfo, bb, call)))
    return false;
  // The argument copies, one per operand, each with its value.
  codeattribute* srcs[kOperands] = {};
  uint32_t refs[kOperands] = {};
  int n = 0;
  for (unit* u = call->q.list; u; u = u->next, ++n) {
    // Each operand must come from exactly one quadruple outside the entry block, because that
    // quadruple is turned into a nop below.
    if (n >= kOperands || !is_single_chain_dunit(*u) || u->chain.ref == 0 || REF_BBIDX(u->chain.ref) == 0) return false;
    refs[n] = u->chain.ref;
    srcs[n] = at(minfo, u->chain.ref);
    if (!opcHas(srcs[n]->op, QATTR_ARGCOPY) || (srcs[n]->q.flags & 3) != OPERANDS_ONE) return false;
    if (n == 1 || n == 3 || n == 4) {
      const unit& v = srcs[n]->q.first;
      const uint16_t mc = unitClass(v);
      // A literal word must fit a literal unit: the copy keeps no immediate.
      const bool ok = mc == MC_LOCAL || mc == MC_POS_LITERAL || (mc == MC_IdxLITERAL && srcs[n]->q.imm <= 0xFFFF);
      if (!ok) return false;
    }
  }
  if (n != kOperands) return false;
  JIT_CHECK(srcs[0] && srcs[1] && srcs[2] && srcs[3] && srcs[4]);
  // Five consecutive slots of one block.
  int low = REF_CODEIDX(refs[0]), high = low;
  for (int e = 0; e < kOperands; ++e) {
    if (REF_BBIDX(refs[e]) != REF_BBIDX(refs[0])) return false;
    low = std::min(low, REF_CODEIDX(refs[e]));
    high = std::max(high, REF_CODEIDX(refs[e]));
  }
  // Indices 10 to 14 differ by 4 and pass; 10 to 15 would leave a foreign quadruple among the
  // copies.
  if (high - low != kOperands - 1) return false;
  const unit& srcArray = srcs[0]->q.first;
  const unit& dstArray = srcs[2]->q.first;
  if (!is_single_chain_dunit(srcArray) || !is_single_chain_dunit(dstArray)) return false;
  const array_descriptor src = describe(minfo, srcArray, REF_BBIDX(refs[0]), REF_CODEIDX(refs[0]), true);
  const array_descriptor dst = describe(minfo, dstArray, REF_BBIDX(refs[2]), REF_CODEIDX(refs[2]), true);
  // Only the first two characters are compared here, enough for primitives: "[I" against "[B"
  // fails. Arrays of String and of Object both start with "[L" and are told apart by the full
  // comparison below.
  if (!src.text || !dst.text || src.text[0] != dst.text[0] || !src.text[0] || src.text[1] != dst.text[1]) return false;
  int type = src.text[0] == '[' && src.text[1] != 'U' ? element_type_code(src.text[1]) : -1;
  // References copy without checks only into a new array of exactly the
  // source's type.
  if (type == int(MEMCOPY_TYPE_REFERENCE) && (!dst.fresh || strcmp(src.text, dst.text) != 0)) type = -1;
  // No quadruple has been changed up to this point, so a refusal so far leaves the call as it was.
  if (type < 0) return false;
  bool flag = callNoOverlap(src, dst);
  // Literals of class MC_IdxLITERAL do not count yet. They become MC_POS_LITERAL in the loop
  // below, and a later memcopy_no_overlap can then use them.
  if (!flag) flag = disjointLiterals(srcs[1]->q.first, srcs[3]->q.first, srcs[4]->q.first);
  // The operand list, built from the last operand to the first.
  unit* list = nullptr;
  // Each unit is put at the head, so going backwards leaves the list in the order source to
  // length.
  for (int e = kOperands - 1; e >= 0; --e) {
    // Taken from wsid, not from the local work pool that holds the descriptor texts, since the
    // units become part of the quadruple.
    auto* u = static_cast<unit*>(wmem_alloc(minfo->wsid, sizeof(unit)));
    if (!u) return false;
    *u = srcs[e]->q.first;
    if (unitClass(*u) == MC_IdxLITERAL) {
      // A literal's value travels in the unit itself.
      u->tag = uint16_t((u->tag & ~0xFu) | MC_POS_LITERAL);
      // The value fits, because larger ones were refused when the operands were checked.
      u->data = uint16_t(srcs[e]->q.imm);
    }
    const int ab = REF_BBIDX(refs[e]), ak = REF_CODEIDX(refs[e]);
    // The definition's chain named the argument copy as its reader. It must name the call now, as
    // the copy is about to go.
    if (u->chain.ref != 0 && unitClass(*u) == MC_LOCAL) replace_du_chain_ref(minfo, u, ab, ak, b, k);
    // The chain has passed to the new unit, so the old operand gives up its reference before its
    // quadruple becomes a nop.
    srcs[e]->q.first.chain.ref = 0;
    srcs[e]->q.first.tag &= uint16_t(~UNIT_SINGLE_CHAIN);
    make_quadruple_nop(minfo, ab, ak);
    if (e == kOperands - 1) {
      u->byte1 = kLengthColour;
      u->tag |= UNIT_REGISTER_REQUIRED;
    }
    u->next = list;
    list = u;
  }
  JIT_CHECK(type <= 0x0f);
  // Clears the opcode byte, bits 16 to 19 and bits 21 to 23, and keeps the rest. Type 2 then goes
  // in as 0x20000; the check above keeps the type within its four bits.
  call->op = (call->op & ~(0xFFu | 0xF0000u | 0xE00000u)) | OPC_MEMCOPY | uint32_t(type) << 16;
  call->q.list = list;
  call->q.flags = uint16_t((call->q.flags & ~3u) | OPERANDS_LIST);
  call->operand = flag ? 1 : 0;
  // Must follow the new list, whose units it reads.
  memcopy_mark_literals(minfo, b, k);
  return true;
}

void memcopy_no_overlap(methodinformation* minfo, int b, int k) {
  codeattribute* c = at(minfo, b, k);
  JIT_CHECK(Get_OPC(c->op) == OPC_MEMCOPY);
  // The flag is only ever raised here, so a fact proved earlier, perhaps by inline_arraycopy,
  // stands.
  if (c->operand) return;
  const unit* e[kOperands] = {};
  int n = 0;
  for (const unit* u = c->q.list; u && n < kOperands; u = u->next) e[n++] = u;
  if (n != kOperands) return;
  // No walk through copies here: the operand's own definition is described, with the memory copy
  // itself as the use.
  const array_descriptor src = describe(minfo, *e[0], b, k, false);
  const array_descriptor dst = describe(minfo, *e[2], b, k, false);
  if ((src.text && dst.text && noOverlap(src, dst, is_single_chain_dunit(*e[0]), is_single_chain_dunit(*e[2]))) ||
      disjointLiterals(*e[1], *e[3], *e[4]))
    c->operand = 1;
}

void memcopy_mark_literals(methodinformation* minfo, int b, int k) {
  codeattribute* c = at(minfo, b, k);
  int n = 0;
  for (const unit* u = c->q.list; u; u = u->next, ++n) {
    JIT_CHECK(n < kOperands);
    // Flags are added and none is cleared, so repeated calls change nothing more. Literals at
    // positions 1 and 4 set the source position's and the length's flags.
    if (n < kOperands && unitClass(*u) == MC_POS_LITERAL) c->op |= kLiteralFlags[n];
  }
}

}  // namespace torvane
