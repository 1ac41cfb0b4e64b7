// The listing line of one code attribute: its prefix, the quadruple column
// and the instruction text of every operation code.
#include "jit/torvane/quadruples/jit_listing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {

namespace {

// These are bits of the attribute's op word, the word that also carries the operation code. The
// line code tests them directly or through Line::mark. The shifts start from 1u because moving a
// signed 1 into bit 31 would leave the range of int.
constexpr uint32_t kDeadStore = 1u << 20;
constexpr uint32_t kFlag21 = 1u << 21, kFlag22 = 1u << 22, kFlag23 = 1u << 23;
constexpr uint32_t kSyncSafeFromNew = 1u << 26;
constexpr uint32_t kUnresolved = 1u << 31;

// Indexed by the attribute's operand, so the position of a name is its code: 1 is "add", 19 is
// "neg", 37 is "round" and 44 is "mask". The number lists in instructionText refer to these
// positions, so inserting a name in the middle would relabel the operations after it and make
// those lists wrong.
const char* const kSubopNames[45] = {
    "",     "add",   "sub", "mul", "and",  "or",   "xor",     "max",   "min",  "IErem", "atan2", "pow",
    "div",  "rem",   "shl", "shr", "ushr", "rotl", "rotr",    "neg",   "i2b",  "i2c",   "i2s",   "abs",
    "not",  "sin",   "cos", "tan", "asin", "acos", "atan",    "exp",   "log",  "sqrt",  "ceil",  "floor",
    "rint", "round", "f2i", "d2l", "i2z",  "i2ub", "boolnot", "scale", "mask",
};

// Indexed by the invoke kind, 1 to 12; slot 0 is a null placeholder that lets the kind index the
// table without an offset. The two tables differ at 6, 7 and 8, where the second adds an "x";
// invokeText picks the second when CATTR_FALLBACK_CALL is set.
const char* const kInvokeSuffix[13] = {nullptr, "s", "sq", "n", "nq", "Sq", "v", "vq", "vqw", "voq", "i", "iq", "Iq"};
const char* const kInvokeSuffixX[13] = {nullptr, "s",    "sq",  "n", "nq", "Sq", "vx",
                                        "vqx",   "vqwx", "voq", "i", "iq", "Iq"};

// Indexed by the distance from OPC_IGETFIELD, so the order must follow the operation codes: ten
// instance forms, then ten static ones, each half with five gets before five puts in the order i,
// l, f, d, a. Distance 17, for example, is 10 for static, 5 for put and 2 for f, which gives
// "fputstatic".
const char* const kFieldMnemonics[20] = {
    "igetfield",  "lgetfield",  "fgetfield",  "dgetfield",  "agetfield",  "iputfield",  "lputfield",
    "fputfield",  "dputfield",  "aputfield",  "igetstatic", "lgetstatic", "fgetstatic", "dgetstatic",
    "agetstatic", "iputstatic", "lputstatic", "fputstatic", "dputstatic", "aputstatic",
};

const char* condName(uint32_t c) {
  switch (c) {
    case 2: return "eq";
    case 3: return "ne";
    case 4: return "lt";
    case 5: return "le";
    case 6: return "gt";
    case 7: return "ge";
    case 8: return "ab";
    case 18: return "llt";
    case 19: return "lle";
    case 20: return "lgt";
    case 21: return "lge";
    default: return "??";
  }
}
// Reference comparisons and the block checks know only equality.
const char* refCondName(uint32_t c) { return c == 2 ? "eq" : c == 3 ? "ne" : "??"; }

// The letters use the same codes as condName, 6 for "gt" and 4 for "lt". A comparison with operand
// 4 is therefore listed as "fcmp2l", and one with operand 6 as "fcmp2g".
char nanKind(uint32_t c) { return c == 6 ? 'g' : c == 4 ? 'l' : '?'; }

// Kind 6, the unsigned byte, exists for loads alone, because a store writes the same eight bits
// whatever their sign. Null means the kind is not valid for this direction; the caller prints "?"
// for it and then fails its check.
const char* iaElement(uint32_t kind, bool load) {
  switch (kind) {
    case 1: return "i";
    case 2: return "a";
    case 3: return "b";
    case 4: return "s";
    case 5: return "c";
    case 6: return load ? "ub" : nullptr;
    default: return nullptr;
  }
}

// This numbering is not the one of iaElement: a byte is 8 here and 3 there, so the two must not be
// swapped. Null is not an error here, since the caller then prints the number itself, as in
// "eaddr-3".
const char* eaElement(uint32_t kind) {
  switch (kind) {
    case 2: return "a";
    case 5: return "c";
    case 6: return "f";
    case 7: return "d";
    case 8: return "b";
    case 9: return "s";
    case 10: return "i";
    case 11: return "l";
    case 12: return "ub";
    default: return nullptr;
  }
}

// Writes the plain mnemonics that need nothing but "%-10s".
const char* plainMnemonic(uint32_t opc) {
  // A null result tells instructionText that the code is not one of these either, and is what
  // leads it to unknownOpcode. A new operation without operands needs just one more case here.
  switch (opc) {
    case OPC_MEMSYNCHWORD: return "MEMSYNCHWORD";
    case OPC_ASOC_NVREGS: return "ASOC_NVREGS";
    case OPC_GRAB_NVREGS: return "GRAB_NVREGS";
    case OPC_ILOCALCOPY: return "ILOCALCOPY";
    case OPC_FLOCALCOPY: return "FLOCALCOPY";
    case OPC_LLOCALCOPY: return "LLOCALCOPY";
    case OPC_DLOCALCOPY: return "DLOCALCOPY";
    case OPC_ALOCALCOPY: return "ALOCALCOPY";
    case OPC_CLASSFIELDLOAD: return "CLASSFIELDLOAD";
    case OPC_SIZELOAD: return "SIZELOAD";
    case OPC_TARGETTYPELOAD: return "TARGETTYPELOAD";
    case OPC_OBJECTLINK: return "OBJECTLINK";
    case OPC_CLASSTYPECHECK: return "CLASSTYPECHECK";
    case OPC_SPSET: return "SPSET";
    case OPC_PINDOWN: return "PINDOWN";
    case OPC_BASELOAD: return "BASELOAD";
    case OPC_METHODBLOCKLOAD: return "MBLOAD";
    case OPC_METHODTABLELOAD: return "MTLOAD";
    case OPC_AREGCOPY: return "AREGCOPY";
    case OPC_IREGCOPY: return "IREGCOPY";
    case OPC_LREGCOPY: return "LREGCOPY";
    case OPC_FREGCOPY: return "FREGCOPY";
    case OPC_DREGCOPY: return "DREGCOPY";
    default: return nullptr;
  }
}

template <typename T>
const T* at(uint32_t address) {
  // Addresses are kept in 32-bit words of the attribute, so what they point to must lie in the low
  // 4 GB. Going through uintptr_t widens the number before it becomes a pointer. Zero becomes a
  // null pointer, which a number of callers test for.
  return reinterpret_cast<const T*>(uintptr_t(address));
}

// Entry 0 of the constant pool holds no constant but the pointer to a table with one type byte for
// each entry. The low seven bits of such a byte are the tag and the top bit says that the entry is
// resolved: 0x87 is a resolved entry with tag 7.
uint8_t cpType(jvm::cp_item_type* cp, int index) { return cp[0].type[index]; }
uint8_t cpTag(jvm::cp_item_type* cp, int index) { return cpType(cp, index) & 0x7F; }
bool cpResolved(jvm::cp_item_type* cp, int index) { return (cpType(cp, index) & 0x80) != 0; }

// Accepts a null class, so callers can pass on the class pointer of a field or method without
// testing it first.
const char* className(const ClassClass* cb) { return cb ? cb->name : "(null)"; }

// One listing line under construction: where it goes and what it reads.
struct Line {
  methodinformation* minfo;
  FILE* stream;
  bbattribute* bb;
  codeattribute* ca;
  // May be null, as poolFor returns null when it finds no method or class. The texts that need the
  // pool check it first; most instructions are listed without it.
  jvm::cp_item_type* cp;
  // True once the method has quadruples. Several texts then leave out the local number or offset,
  // because the quadruple column to their left already shows the operands.
  bool quad;
  // True for the early listing. The texts of switches and jsr then stay away from forward edges,
  // jsr records and reachable-code counts, and a goto shows 0 as its stack base.
  bool pre;
  uint32_t w0() const { return ca->op; }
  uint32_t sub() const { return opcodeKind(ca->op); }
  // Gives a blank when the bit is clear, so the column keeps its width with or without the mark.
  char mark(uint32_t bit, char letter) const { return (ca->op & bit) ? letter : ' '; }
};

// A field name, signature and class of a field block, with its flags.
void fieldBlockText(const Line& l, const jvm::fieldblock* fb, const char* format) {
  // The format comes from the caller and must take three strings and then one unsigned number, in
  // this order: name, signature, class, access flags.
  jit_fprintf(l.stream, format, fb->name, fb->signature, className(fb->clazz), unsigned(fb->access));
}

// The name, type and class of an unresolved field or method entry.
void unresolvedMemberText(const Line& l, int index) {
  jvm::cp_item_type* cp = l.cp;
  // An unresolved member entry packs two pool indexes into one word, the class in the high half
  // and the name-and-type entry in the low half. With 0x0005000C the class is entry 5 and the name
  // and type are entry 12.
  const int nt = int(cp[index].u & 0xFFFF);
  const int cls = int(cp[index].u >> 16);
  // Each entry's tag is checked before its contents are used, since the entry is a union and the
  // tag alone tells whether it holds a string, a class pointer or packed indexes.
  JIT_DEBUG_CHECK_TEXT(cpTag(cp, nt) == jvm::CONSTANT_NameAndType,
                       "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,nt_idx)) == CONSTANT_NameAndType");
  // The name-and-type entry is packed in the same way, with the name's index in the high half and
  // the descriptor's in the low half. Both lead to Utf8 entries, whose cp member is the text.
  const int name = int(cp[nt].u >> 16);
  const int type = int(cp[nt].u & 0xFFFF);
  JIT_DEBUG_CHECK_TEXT(cpTag(cp, name) == jvm::CONSTANT_Utf8,
                       "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,name_idx)) == CONSTANT_Utf8");
  JIT_DEBUG_CHECK_TEXT(cpTag(cp, type) == jvm::CONSTANT_Utf8,
                       "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,type_idx)) == CONSTANT_Utf8");
  jit_fprintf(l.stream, "%s %s ", cp[name].cp, cp[type].cp);
  JIT_DEBUG_CHECK_TEXT(cpTag(cp, cls) == jvm::CONSTANT_Class,
                       "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,class_idx)) == CONSTANT_Class");
  // The class can be resolved although the member is not. A resolved class entry has been
  // overwritten with the class pointer, so its name must come from the class; an unresolved one
  // still holds the index of its Utf8 name in the low half.
  if (cpResolved(cp, cls)) {
    jit_fprintf(l.stream, "{%s}", className(cp[cls].clazz));
  } else {
    const int clsName = int(cp[cls].u & 0xFFFF);
    JIT_DEBUG_CHECK_TEXT(cpTag(cp, clsName) == jvm::CONSTANT_Utf8,
                         "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,name_idx)) == CONSTANT_Utf8");
    jit_fprintf(l.stream, "{%s}", cp[clsName].cp);
  }
}

void fieldAccessText(const Line& l, uint32_t opc) {
  // Relies on the twenty field operations having consecutive codes that start at OPC_IGETFIELD;
  // instructionText lets no other code through to this method.
  const int n = int(opc - OPC_IGETFIELD);
  const bool isStatic = opc >= OPC_IGETSTATIC;
  if (isStatic)
    jit_fprintf(l.stream, "%s", kFieldMnemonics[n]);
  else
    jit_fprintf(l.stream, "%-10s ", kFieldMnemonics[n]);
  // A static access has the pool index in operand, while an instance access has it in the low half
  // of word[1]. Pool index 0 cannot name a constant, so it is free to mean that word[5] holds the
  // address of the field block instead.
  const int index = isStatic ? int(l.ca->operand) : int(l.ca->word[1] & 0xFFFF);
  if (index == 0) {
    const auto* cfb = at<jvm::fieldblock>(l.ca->word[5]);
    JIT_DEBUG_CHECK(cfb != NULL);
    fieldBlockText(l, cfb, "      %s %s {%s}: 0x%08x");
    return;
  }
  JIT_DEBUG_CHECK(l.cp != nullptr);
  JIT_DEBUG_CHECK_TEXT(cpTag(l.cp, index) == jvm::CONSTANT_Fieldref,
                       "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,cp_idx)) == CONSTANT_Fieldref");
  // The pool entry and the instruction are marked separately. A '#' shows an instruction that
  // still carries the unresolved bit although the pool entry has been resolved since; a '*'
  // further down shows one where both are unresolved.
  if (cpResolved(l.cp, index)) {
    const jvm::fieldblock* fb = l.cp[index].fb;
    jit_fprintf(l.stream, "    %c %s %s {%s}: 0x%08x", l.mark(kUnresolved, '#'), fb->name, fb->signature,
                className(fb->clazz), unsigned(fb->access));
    return;
  }
  jit_fprintf(l.stream, "    %c ", l.mark(kUnresolved, '*'));
  unresolvedMemberText(l, index);
}

// The method's status ends the text: after "Java Method " or "Native Method " dump_compile_status
// writes to the same stream, which is why this line has no closing text of its own. The cast is
// there because that function takes a pointer to a non-const method block.
void methodText(const Line& l, const char* mnemonic, const char* suffix, const methodblock* mb) {
  const uint16_t access = mb->fb.access;
  jit_fprintf(l.stream, "%-9s-%-3s%c%c%c 0x%08x %s %s {%s}: %s", mnemonic, suffix,
              (access & jvm::ACC_SYNCHRONIZED) ? 'S' : ' ', (access & jvm::ACC_NATIVE) ? 'N' : ' ',
              l.mark(kUnresolved, '#'), unsigned(mb->compile_status), mb->fb.name, mb->fb.signature,
              className(mb->fb.clazz), (access & jvm::ACC_NATIVE) ? "Native Method " : "Java Method ");
  dump_compile_status(const_cast<methodblock*>(mb), l.stream);
}

void invokeText(const Line& l, uint32_t opc) {
  static const char* const mnemonics[] = {"iinvoke", "linvoke", "finvoke",  "dinvoke",
                                          "ainvoke", "vinvoke", "anyinvoke"};
  // The table follows the order of the operation codes from OPC_IINVOKE to OPC_ANYINVOKE, the
  // range that instructionText tests before it calls this method.
  const char* mnemonic = mnemonics[opc - OPC_IINVOKE];
  const uint32_t kind = l.sub();
  // The bad kind is written to stderr and flushed ahead of the check, so the number is already out
  // if the check stops the process.
  if (kind < 1 || kind > 12) {
    fprintf(stderr, "OP=%d\n", int(kind));
    fflush(stderr);
    JIT_DEBUG_CHECK(kind >= 1 && kind <= 12);
  }
  const char* suffix = (l.w0() & CATTR_FALLBACK_CALL) ? kInvokeSuffixX[kind] : kInvokeSuffix[kind];
  if (kind != 5 && kind != 12) {
    const int index = l.ca->operand;
    if (index == 0) {
      // As with fields, operand 0 means that there is no pool entry. The method block's address is
      // then in the quadruple's immediate, not in word[5].
      const auto* cmb = at<methodblock>(l.ca->q.imm);
      JIT_DEBUG_CHECK(cmb != NULL);
      methodText(l, mnemonic, suffix, cmb);
    } else {
      JIT_DEBUG_CHECK(l.cp != nullptr);
      const uint8_t tag = cpTag(l.cp, index);
      // In the class-file format 10 is a method reference, 11 an interface method reference and 12
      // a name-and-type pair. The last needs its own branch because its word holds a name and a
      // descriptor index and no class index.
      JIT_DEBUG_CHECK(tag >= 10 && tag <= 12);
      if (tag == 12) {
        JIT_DEBUG_CHECK_TEXT(cpResolved(l.cp, index), "CONSTANT_POOL_TYPE_TABLE_IS_RESOLVED( type_table, cp_idx )");
        const int name = int(l.cp[index].u >> 16), type = int(l.cp[index].u & 0xFFFF);
        JIT_DEBUG_CHECK_TEXT(cpTag(l.cp, name) == jvm::CONSTANT_Utf8,
                             "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,name_idx)) == CONSTANT_Utf8");
        JIT_DEBUG_CHECK_TEXT(cpTag(l.cp, type) == jvm::CONSTANT_Utf8,
                             "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,type_idx)) == CONSTANT_Utf8");
        jit_fprintf(l.stream, "%s %s ", l.cp[name].cp, l.cp[type].cp);
      } else if (cpResolved(l.cp, index)) {
        methodText(l, mnemonic, suffix, l.cp[index].mb);
      } else {
        jit_fprintf(l.stream, "%-9s-%-3s  %c ", mnemonic, suffix, l.mark(kUnresolved, '*'));
        unresolvedMemberText(l, index);
      }
    }
  }
  if (l.w0() & kSyncSafeFromNew) jit_fprintf(l.stream, " SYNCSAFE_FROM_NEW");
  // Kinds 10 and 11 are the suffixes "i" and "iq". Their fifth word is added as a signed number
  // after whatever the method text printed.
  if (kind == 10 || kind == 11) jit_fprintf(l.stream, " %d", int32_t(l.ca->word[4]));
}

// The family name and sub-operation name of an arithmetic operation; the
// sub-operation must be one the family has.
const char* subopOf(const Line& l, std::initializer_list<int> allowed) {
  const int subop = l.ca->operand;
  // An empty list stands for any sub-operation, and then the bound 44 is the last slot of
  // kSubopNames. With a list, the operand must equal one of its members.
  bool ok = allowed.size() == 0 ? subop <= 44 : false;
  for (int a : allowed) ok = ok || a == subop;
  JIT_DEBUG_CHECK_TEXT(ok, "false");
  return kSubopNames[subop];
}

// The two pads line up the common case: "iop2" and "add" give "iop2-add  ". A longer family such
// as "lop15" pushes the rest right, since a printf width pads but does not cut. Bit 0 of word[1]
// is looked at just for the families that pass strictfp as true.
void arithText(const Line& l, const char* family, std::initializer_list<int> allowed, bool strictfp) {
  const char* name = subopOf(l, allowed);
  jit_fprintf(l.stream, "%-4s-", family);
  jit_fprintf(l.stream, "%-5s", name);
  if (strictfp && (l.ca->word[1] & 1)) jit_fprintf(l.stream, " strictfp");
}

// A floating constant: a small literal in the first source unit, the
// immediates -2 (floats only), -1 and 0, or the address of the value.
// The bits of a double constant: a constant-pool pair, its high word first.
uint64_t poolDoubleBits(uint32_t address) {
  const auto* words = at<uint32_t>(address);
  // The first word must be widened before the shift, because shifting a 32-bit value by 32 is
  // undefined. Putting the halves together by hand also makes the result independent of the
  // machine's byte order: the words 0x3FF00000 and 0 give the bits of 1.0.
  return uint64_t(words[0]) << 32 | words[1];
}

// The order of the tests matters. The literal classes come first, then the immediates that stand
// for a value, then the unresolved bit, and whatever is left is taken as an address and read. An
// immediate of 0xFFFFFFFF therefore prints 1.0 and is not followed as a pointer.
void floatConstText(const Line& l, const char* mnemonic, bool isDouble) {
  jit_fprintf(l.stream, "%-10s", mnemonic);
  const unit& src = l.ca->q.first;
  const int32_t imm = int32_t(l.ca->q.imm);
  if (unitClass(src) == MC_POS_LITERAL) {
    jit_fprintf(l.stream, "      %f", double(src.data));
  } else if (unitClass(src) == MC_NEG_LITERAL) {
    // A negative literal is stored as its magnitude, so data 3 is listed as -3.000000. The sign is
    // applied after the conversion to double.
    jit_fprintf(l.stream, "      %f", -double(src.data));
  } else if (!isDouble && imm == -2) {
    jit_fprintf(l.stream, "      2.0");
  } else if (imm == -1) {
    jit_fprintf(l.stream, "      1.0");
  } else if (imm == 0) {
    jit_fprintf(l.stream, "      0.0");
  } else if (l.w0() & kUnresolved) {
    jit_fprintf(l.stream, "      ???");
  } else if (isDouble) {
    const uint64_t bits = poolDoubleBits(l.ca->q.imm);
    double value;
    // Copying the bytes is the permitted way to read the bits as a double; a pointer cast would
    // break the aliasing rules.
    memcpy(&value, &bits, 8);
    jit_fprintf(l.stream, "      %f", value);
  } else {
    jit_fprintf(l.stream, "      %f", double(*at<float>(l.ca->q.imm)));
  }
}

void switchText(const Line& l) {
  jit_fprintf(l.stream, "%-7s", "switch-");
  const uint32_t kind = l.sub();
  JIT_DEBUG_CHECK_TEXT(kind == 0 || kind == 1, "false");
  jit_fprintf(l.stream, "%-3s", kind == 0 ? "tbl" : "lok");
  // The count includes one more target than there are cases, as a Java switch also has a default.
  // A table from 3 to 7 gives 7 - 3 + 2 = 6, five cases and the default; a lookup switch with 4
  // pairs gives 5.
  const int size =
      kind == 0 ? int(int32_t(l.ca->word[2]) - int32_t(l.ca->word[1]) + 2) : int(int32_t(l.ca->word[1]) + 1);
  JIT_DEBUG_CHECK(size > 0);
  // Outside the early listing the count must equal the number of forward edges of the block. The
  // loop below depends on this, since it reads that many entries of fwd_entry.
  JIT_DEBUG_CHECK_TEXT(l.pre || size == l.bb->n_fwd_entry, "is_pre || size == nfwd_bbattr(bbattr)");
  jit_fprintf(l.stream, "   [%4d]:", size);
  if (!l.pre)
    for (int i = 0; i < size; ++i) jit_fprintf(l.stream, " %d", l.bb->fwd_entry[i]);
}

void jsrText(const Line& l) {
  const int target = int32_t(l.ca->word[1]);
  const int jindex = int32_t(l.ca->word[3]);
  // The target is a block number, while the listing numbers instructions, so the count of
  // reachable code is shown beside it. In the early listing a 0 is printed and the block table is
  // left alone.
  const int running = l.pre ? 0 : count_reachable_code(l.minfo->bb_table, target);
  jit_fprintf(l.stream, "%-10s %4d (bb=%d,idx=%d)", "jsr", running, target, jindex);
  if (!l.pre && l.minfo->jsr_entry) {
    const jsrinformation& j = l.minfo->jsr_entry[jindex];
    // When the jsr record has a list of blocks, the first one must be the target of this
    // instruction. An empty list is accepted, and so is a method without jsr records.
    JIT_DEBUG_CHECK_TEXT(j.n_dfs_list == 0 || j.dfs_list[0] == target,
                         "is_pre || mbinfo->jsr_entry == (struct jsrinformation *) NULL || "
                         "mbinfo->jsr_entry[Get_JSR_JINDEX(cattr)].n_dfs_list == 0 || "
                         "mbinfo->jsr_entry[Get_JSR_JINDEX(cattr)].dfs_list[0] == (long)Get_JSR_TARGET(cattr)");
  }
}

void othersText(const Line& l) {
  switch (l.sub()) {
    case 1: jit_fprintf(l.stream, "%-10s %s", "return", ""); return;
    case 2: jit_fprintf(l.stream, "%-10s", "ret"); return;
    case 3: {
      const auto* target_mb = at<methodblock>(l.ca->word[3]);
      JIT_DEBUG_CHECK(target_mb != NULL);
      jit_fprintf(l.stream, "%-10s %s %s {%s}", "checkclini", target_mb->fb.name, target_mb->fb.signature,
                  className(target_mb->fb.clazz));
      return;
    }
    case 4: jit_fprintf(l.stream, "%-10s", "breakpoint"); return;
    case 5: jit_fprintf(l.stream, "%-10s", "nop"); return;
    case 6:
      // operand2 is the top index and operand the count, the reverse of the order in which a
      // reader might expect them to be stored.
      jit_fprintf(l.stream, "%-14s top_idx=%d, n=%d", "change_nlocals", int(l.ca->operand2), int(l.ca->operand));
      return;
    default:
      fprintf(stderr, "Unknown OTHERS_OP=%d\n", int(l.sub()));
      fflush(stderr);
      JIT_DEBUG_CHECK_TEXT(false, "false");
  }
}

void unknownOpcode(uint32_t opc) {
  fprintf(stderr, "Unknown OPC=%d\n", int(opc));
  fflush(stderr);
  JIT_DEBUG_CHECK_TEXT(false, "false");
}

// Returns an empty string, not null, when the bit is clear, so that the result can be passed to
// "%s".
const char* deadStore(const Line& l) { return (l.w0() & kDeadStore) ? "(dead store)" : ""; }
char pOrX(uint32_t w0, uint32_t bit) { return (w0 & bit) ? 'P' : 'X'; }

// Cases that recognise the code return from inside the switch. Reaching the end of it means that
// the code belongs to a consecutive family tested by range below, to plainMnemonic, or to nothing
// known. A case that broke out instead of returning would print its text and then go on to those
// tests.
void instructionText(const Line& l) {
  const uint32_t opc = Get_OPC(l.w0());
  FILE* s = l.stream;
  const codeattribute* ca = l.ca;
  switch (opc) {
    case OPC_ILOAD:
    case OPC_FLOAD:
    case OPC_DLOAD:
    case OPC_ALOAD: {
      const char* m = opc == OPC_ILOAD ? "iload" : opc == OPC_FLOAD ? "fload" : opc == OPC_DLOAD ? "dload" : "aload";
      if (l.quad)
        jit_fprintf(s, "%-10s ", m);
      else
        jit_fprintf(s, "%-10s %4d %s", m, ca->local, "");
      return;
    }
    case OPC_LLOAD:
      if (l.quad)
        jit_fprintf(s, "%-10s ", "lload");
      else
        jit_fprintf(s, "%-10s %4d %s %s", "lload", ca->local, "", "");
      return;
    case OPC_ISTORE:
    case OPC_FSTORE:
    case OPC_DSTORE:
    case OPC_ASTORE: {
      const char* m = opc == OPC_ISTORE   ? "istore"
                      : opc == OPC_FSTORE ? "fstore"
                      : opc == OPC_DSTORE ? "dstore"
                                          : "astore";
      if (l.quad)
        jit_fprintf(s, "%-10s ", m);
      else
        jit_fprintf(s, "%-10s %4d %s", m, ca->local, deadStore(l));
      return;
    }
    case OPC_LSTORE:
      if (l.quad)
        jit_fprintf(s, "%-10s ", "lstore");
      else
        jit_fprintf(s, "%-10s %4d%s%s", " lstore", ca->local, deadStore(l), "");
      return;
    case OPC_IINC:
      // The increment sits in an unsigned half word, so it goes through int16_t to get its sign
      // back: 0xFFFF is listed as -1.
      jit_fprintf(s, "%-10s %4d %s %4d", "iinc", ca->local, deadStore(l), int(int16_t(ca->operand2)));
      return;
    case OPC_ICONST: jit_fprintf(s, "%-10s %4d", "iconst", int32_t(ca->q.imm)); return;
    case OPC_LCONST: jit_fprintf(s, "%-10s %8x %s", "lconst", ca->q.imm, ""); return;
    case OPC_FCONST: floatConstText(l, "FCONST", false); return;
    case OPC_DCONST: floatConstText(l, "DCONST", true); return;
    case OPC_ACONST:
      jit_fprintf(s, "%-10s    0x%08x", "aconst", ca->q.imm);
      if (ca->operand) jit_fprintf(s, "  ClassField offset=%d", int(ca->cfield_offset));
      return;
    case OPC_SCONST:
      jit_fprintf(s, "%-10s", "sconst");
      if (!(l.w0() & kUnresolved)) {
        // Before quadruple generation the constant word is the string's pool
        // slot and the resolved string is the attribute's reference.
        const uint32_t handle = l.quad ? ca->q.imm : ca->word[5];
        char text[512];
        // A constant with CATTR_SCONST_CLASS is a class literal and shows the class name.
        // Otherwise the handle is a string object, which is narrowed into the local buffer with
        // the buffer's size as the limit. The buffer has to live until the print below, as the
        // text shown may be in it.
        const char* shown = (ca->op & CATTR_SCONST_CLASS)
                                ? reinterpret_cast<const jvm::ClassClass*>(uintptr_t(handle))->name
                                : narrow_copy(reinterpret_cast<void*>(uintptr_t(handle)), text, sizeof text);
        jit_fprintf(s, "  %s (0x%8x)", shown, handle);
      } else {
        jit_fprintf(s, "  ???");
      }
      return;
    case OPC_LDCTABLE: {
      // word[3] is the number of elements and word[1] the address of the first one. Types 6, 7 and
      // 10 are read as float, double and 32-bit int; type 11 is accepted but shows its count
      // without values.
      const int count = int32_t(ca->word[3]);
      jit_fprintf(s, "%-8s %4d type=%4d", "ldctable", count, int(l.sub()));
      switch (l.sub()) {
        case 6:
          for (int i = 0; i < count; ++i) jit_fprintf(s, " %f", double(at<float>(ca->word[1])[i]));
          break;
        case 7:
          for (int i = 0; i < count; ++i) jit_fprintf(s, " %f", at<double>(ca->word[1])[i]);
          break;
        case 10:
          for (int i = 0; i < count; ++i) jit_fprintf(s, " %d", at<int32_t>(ca->word[1])[i]);
          break;
        case 11: break;
        default: JIT_DEBUG_CHECK_TEXT(false, "false");
      }
      return;
    }
    case OPC_IOP2: {
      // The empty list lets the integer family use every named sub-operation. The letters in
      // brackets appear when at least one of the two flags is set, and then both are shown, so a
      // single flag 21 gives "(PX)".
      arithText(l, "iop2", {}, false);
      if (l.w0() & (kFlag21 | kFlag22)) jit_fprintf(s, " (%c%c)", pOrX(l.w0(), kFlag21), pOrX(l.w0(), kFlag22));
      return;
    }
    case OPC_IOP1: {
      const char* name = subopOf(l, {19, 20, 21, 22, 23, 24, 37, 40, 41, 42});
      jit_fprintf(s, "%-4s-", "iop1");
      // Printed here and not through arithText because the flag letter is part of every line of
      // this family, set or not.
      jit_fprintf(s, "%-5s (%c)", name, pOrX(l.w0(), kFlag21));
      return;
    }
    case OPC_LOP2: arithText(l, "lop2", {1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 37}, false); return;
    case OPC_LOP15: arithText(l, "lop15", {14, 15, 16}, false); return;
    case OPC_LOP1: arithText(l, "lop1", {19, 23, 37}, false); return;
    case OPC_FOP2: arithText(l, "fop2", {1, 2, 3, 7, 8, 12, 13}, true); return;
    case OPC_FOP1: arithText(l, "fop1", {19, 23}, true); return;
    case OPC_DOP2: arithText(l, "dop2", {1, 2, 3, 7, 8, 9, 10, 11, 12, 13}, true); return;
    case OPC_DOP1: arithText(l, "dop1", {19, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, true); return;
    case OPC_LCMP2: jit_fprintf(s, "%-10s", "LCMP2"); return;
    case OPC_FCMP2: jit_fprintf(s, "%s%c", "fcmp2", nanKind(ca->operand)); return;
    case OPC_DCMP2: jit_fprintf(s, "%s%c", "dcmp2", nanKind(ca->operand)); return;
    case OPC_I2L: jit_fprintf(s, "%-10s %s", "I2L", ""); return;
    case OPC_I2F: jit_fprintf(s, "%-10s", "I2F"); return;
    case OPC_I2D: jit_fprintf(s, "%-10s", "I2D"); return;
    case OPC_L2I: jit_fprintf(s, "%-10s", "L2I"); return;
    case OPC_L2F: jit_fprintf(s, "%-10s", "L2F"); return;
    case OPC_L2D: jit_fprintf(s, "%-10s", "L2D"); return;
    case OPC_F2L: jit_fprintf(s, "%-10s", "F2L"); return;
    case OPC_F2D: jit_fprintf(s, "%-10s", "F2D"); return;
    case OPC_D2I: jit_fprintf(s, "%-10s", "D2I"); return;
    case OPC_D2F: jit_fprintf(s, "%-10s", "D2F"); return;
    case OPC_F2I:
      JIT_DEBUG_CHECK_TEXT(ca->operand == 37 || ca->operand == 38, "false");
      jit_fprintf(s, "%-10s", ca->operand == 37 ? "round" : "f2i");
      return;
    case OPC_D2L:
      JIT_DEBUG_CHECK_TEXT(ca->operand == 37 || ca->operand == 39, "false");
      jit_fprintf(s, "%-10s", ca->operand == 37 ? "round" : "d2l");
      return;
    case OPC_IALOAD:
    case OPC_IASTORE: {
      const bool load = opc == OPC_IALOAD;
      const char* kind = iaElement(l.sub(), load);
      const std::string text = std::string(load ? "iaload-" : "iastore-") + (kind ? kind : "?");
      jit_fprintf(s, "%-10s ", text.c_str());
      // Checked after the text has been written, so that a listing which stops here already shows
      // "iaload-?" or "iastore-?" for the bad instruction.
      JIT_DEBUG_CHECK_TEXT(kind != nullptr, "false");
      return;
    }
    case OPC_LALOAD: jit_fprintf(s, "%-10s ", "laload"); return;
    case OPC_FALOAD: jit_fprintf(s, "%-10s ", "faload"); return;
    case OPC_DALOAD: jit_fprintf(s, "%-10s ", "daload"); return;
    case OPC_AALOAD: jit_fprintf(s, "%-10s ", "aaload"); return;
    case OPC_LASTORE: jit_fprintf(s, "%-10s ", "lastore"); return;
    case OPC_FASTORE: jit_fprintf(s, "%-10s ", "fastore"); return;
    case OPC_DASTORE: jit_fprintf(s, "%-10s ", "dastore"); return;
    case OPC_AASTORE: jit_fprintf(s, "%-10s ", "aastore"); return;
    case OPC_ARRAYLENGTH: jit_fprintf(s, "%-10s ", "ARRAYLENGTH"); return;
    case OPC_NEWARRAY: jit_fprintf(s, "%-10s", "NEWARRAY"); return;
    case OPC_MULTIANEWARRAY:
      jit_fprintf(s, "%-10s %4d dim=%4d", "multianewarray", int(ca->operand), int(ca->operand2));
      return;
    case OPC_ANEWARRAY: {
      // word[5] is used as a class address just when the instruction is resolved; with the bit set
      // the line shows '*' and the word is not followed.
      const bool unresolved = l.w0() & kUnresolved;
      jit_fprintf(s, "%-10s    %c %s", "anewarray", unresolved ? '*' : ' ',
                  unresolved ? "" : className(at<ClassClass>(ca->word[5])));
      return;
    }
    case OPC_NEW: {
      jit_fprintf(s, "%-10s", "new");
      const int cp_idx = ca->operand;
      JIT_DEBUG_CHECK(l.cp != nullptr);
      JIT_DEBUG_CHECK_TEXT(cpTag(l.cp, cp_idx) == jvm::CONSTANT_Class,
                           "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,cp_idx)) == CONSTANT_Class");
      if (cpResolved(l.cp, cp_idx)) {
        const ClassClass* cb = l.cp[cp_idx].clazz;
        jit_fprintf(s, "    %c {%s}: 0x%04x, 0x%04x", l.mark(kUnresolved, '#'), className(cb), unsigned(cb->access),
                    unsigned(cb->flags));
      } else {
        const int name = int(l.cp[cp_idx].u & 0xFFFF);
        JIT_DEBUG_CHECK_TEXT(cpTag(l.cp, name) == jvm::CONSTANT_Utf8,
                             "(CONSTANT_POOL_TYPE_TABLE_GET_TYPE(type_table,name_idx)) == CONSTANT_Utf8");
        jit_fprintf(s, "    # {%s}", l.cp[name].cp);
      }
      return;
    }
    case OPC_CHECKCAST:
    case OPC_INSTANCEOF: {
      jit_fprintf(s, "%-10s    %c", opc == OPC_CHECKCAST ? "CHECKCAST" : "INSTANCEOF", l.mark(kUnresolved, '*'));
      // The pool is not touched for an unresolved instruction, so such a line can be listed with a
      // null pool. Once the bit is clear, the pool entry must be resolved too, because its class
      // pointer is read next.
      if (!(l.w0() & kUnresolved)) {
        const int cp_index = ca->operand;
        JIT_DEBUG_CHECK(l.cp != nullptr);
        JIT_DEBUG_CHECK_TEXT(cpResolved(l.cp, cp_index),
                             "CONSTANT_POOL_TYPE_TABLE_IS_RESOLVED( type_table, cp_index )");
        jit_fprintf(s, " %s", className(l.cp[cp_index].clazz));
      }
      return;
    }
    case OPC_MONITOR:
      JIT_DEBUG_CHECK_TEXT(l.sub() <= 1, "false");
      jit_fprintf(s, "MONITOR-%s", l.sub() == 0 ? "enter" : "exit");
      return;
    case OPC_ATHROW: jit_fprintf(s, "%-10s", "ATHROW"); return;
    case OPC_XOP2_FIELD:
    case OPC_XOP2_STATIC:
    case OPC_XOP2_ARRAY: {
      const char* letter = basic_type_letter(int(l.sub()));
      const char* name = subopOf(l, {});
      const char* where = opc == OPC_XOP2_FIELD ? "field" : opc == OPC_XOP2_STATIC ? "static" : "array";
      jit_fprintf(s, "%cop2-%s-%s", letter[0], name, where);
      JIT_DEBUG_CHECK_TEXT(letter[0] != '?', "false");
      // The array form has no field behind it. The other two keep a field block's address in
      // word[5], which must not be zero.
      if (opc != OPC_XOP2_ARRAY) {
        const auto* fb = at<jvm::fieldblock>(ca->word[5]);
        JIT_DEBUG_CHECK(fb != NULL);
        fieldBlockText(l, fb, "      %s %s {%s}: 0x%08x");
      }
      return;
    }
    case OPC_ICMP1:
    case OPC_ICMP2:
    case OPC_LCMP2_JMP: {
      const char* m = opc == OPC_ICMP1 ? "ificmp1-" : opc == OPC_ICMP2 ? "ificmp2-" : "ifLcmp2-";
      jit_fprintf(s, "%-8s%-3s %4d", m, condName(ca->operand), int32_t(ca->word[1]));
      return;
    }
    // Two codes are combined here: operand2 gives the letter and operand the condition. With
    // operand2 4 and operand 7 the text starts with "ifFcmp2l-ge".
    case OPC_FCMP2_JMP:
    case OPC_DCMP2_JMP:
      jit_fprintf(s, "%-7s%c-%-3s %4d", opc == OPC_FCMP2_JMP ? "ifFcmp2" : "ifDcmp2", nanKind(ca->operand2),
                  condName(ca->operand), int32_t(ca->word[1]));
      return;
    case OPC_ACMP1: {
      const uint32_t kind = l.sub();
      // Kinds 1 and 2 compare with a constant from word[2], which is also followed as a method
      // block to show names. The raw word is printed as well, so a zero still leaves something to
      // read when the names are blank.
      if (kind == 1 || kind == 2) {
        const auto* mb = at<methodblock>(ca->word[2]);
        jit_fprintf(s, "%-8s%-2s %4d %s check (%x %s %s %s)", "ifacmp1-", refCondName(ca->operand),
                    int32_t(ca->word[1]), kind == 1 ? "MB" : "CB", unsigned(ca->word[2]), mb ? mb->fb.name : "",
                    mb ? mb->fb.signature : "", mb ? className(mb->fb.clazz) : "");
      } else {
        jit_fprintf(s, "%-8s%-2s %4d%s", "ifacmp1-", refCondName(ca->operand), int32_t(ca->word[1]),
                    l.quad ? "" : "  NULL check");
      }
      return;
    }
    case OPC_ACMP2: jit_fprintf(s, "%-8s%-2s %4d", "ifacmp2-", refCondName(ca->operand), int32_t(ca->word[1])); return;
    case OPC_METHODBLOCKCHECK:
    case OPC_MTADDRESSCHECK: {
      const auto* mb = at<methodblock>(ca->word[2]);
      jit_fprintf(s, "%-8s%-2s %4d (%x %s %s %s)", opc == OPC_METHODBLOCKCHECK ? "if check_mb-" : "if check_cb-",
                  refCondName(ca->operand), int32_t(ca->word[1]), unsigned(ca->word[2]), mb ? mb->fb.name : "",
                  mb ? mb->fb.signature : "", mb ? className(mb->fb.clazz) : "");
      return;
    }
    case OPC_GOTO: {
      static const char* const kinds[] = {"", "-v", "-i", "-l", "-f", "-d", "-a"};
      jit_fprintf(s, "%-4s%-6s %4d", "goto", l.sub() <= 6 ? kinds[l.sub()] : "-?", int32_t(ca->word[1]));
      // The stack base is part of the form before quadruples. In the early listing 0 is printed in
      // place of the operand.
      if (!l.quad) jit_fprintf(s, " (stack_base_bb=%d)", l.pre ? 0 : int32_t(ca->operand));
      return;
    }
    case OPC_SWITCH: switchText(l); return;
    case OPC_JSR: jsrText(l); return;
    case OPC_IRETURN:
    case OPC_LRETURN:
    case OPC_FRETURN:
    case OPC_DRETURN:
    case OPC_ARETURN: {
      // The names follow the order of the five return codes, which must be consecutive. Note that
      // the conditional moves further down use another order, with the reference form first.
      static const char* const names[] = {"ireturn", "lreturn", "freturn", "dreturn", "areturn"};
      jit_fprintf(s, "%-10s %s", names[opc - OPC_IRETURN], "");
      return;
    }
    case OPC_OTHERS: othersText(l); return;
    case OPC_POP: jit_fprintf(s, "%-10s", "POP"); return;
    case OPC_POP2: jit_fprintf(s, "%-10s", "POP2"); return;
    case OPC_DUP: jit_fprintf(s, "%-10s", "DUP"); return;
    case OPC_DUP2: jit_fprintf(s, "%-10s", "DUP2"); return;
    case OPC_DUPX1: jit_fprintf(s, "%-10s", "DUPX1"); return;
    case OPC_DUP2X1: jit_fprintf(s, "%-10s", "DUP2X1"); return;
    case OPC_DUPX2: jit_fprintf(s, "%-10s", "DUPX2"); return;
    case OPC_DUP2X2: jit_fprintf(s, "%-10s", "DUP2X2"); return;
    case OPC_SWAP: jit_fprintf(s, "%-10s", "SWAP"); return;
    case OPC_POPN: jit_fprintf(s, "%-10s %4d %c", "popn", int(ca->operand), l.sub() ? 'c' : ' '); return;
    case OPC_EADDR:
    case OPC_EALOAD:
    case OPC_EASTORE: {
      const char* stem = opc == OPC_EADDR ? "eaddr-" : opc == OPC_EALOAD ? "eaload-" : "eastore-";
      const char* kind = eaElement(l.sub());
      // A std::string is needed because an element kind without a letter falls back to its number,
      // which has to be formatted first.
      const std::string text = std::string(stem) + (kind ? kind : std::to_string(l.sub()));
      jit_fprintf(s, "%-10s", text.c_str());
      if (l.quad) return;
      if (opc == OPC_EADDR)
        jit_fprintf(s, " offset=[%4d,%4d]", int(check_range_lo(ca)), int(check_range_hi(ca)));
      else
        jit_fprintf(s, " %4d %s offset=%4d", int(ca->operand), "", int(int16_t(ca->operand2)));
      return;
    }
    case OPC_ELOAD:
      jit_fprintf(s, "%-10s %4d %s offset=%4d", "eload", int(ca->operand2), "", int(int16_t(ca->operand2)));
      return;
    case OPC_ESTORE: jit_fprintf(s, "%-10s %4d %s", "estore", int(ca->operand2), deadStore(l)); return;
    case OPC_STLD:
      jit_fprintf(s, "%-10s %4d type=%4d %s", "stld", int(ca->operand), int(l.sub()),
                  (ca->operand2 & 1) ? "pindown" : "");
      return;
    case OPC_MEMSET: jit_fprintf(s, "%-10s val=%4d type=%4d", "memset", int32_t(ca->word[1]), int(l.sub())); return;
    case OPC_MEMCOPY:
      jit_fprintf(s, "%-10s type=%d", "MEMCOPY", int(l.sub()));
      if (ca->operand) jit_fprintf(s, "  src1 != src3");
      jit_fprintf(s, "  (%c%c%c)", pOrX(l.w0(), kFlag21), pOrX(l.w0(), kFlag22), pOrX(l.w0(), kFlag23));
      return;
    case OPC_CACHE_CTRL:
      // Bit 0 is tested first and hides bit 1, so a word of 3 is listed as KILL. CLEAN stands for
      // both bits being clear.
      jit_fprintf(s, "%-10s    %s", "REG_CACHE_CTRL",
                  (ca->word[1] & 1)   ? "KILL"
                  : (ca->word[1] & 2) ? "DIRTY"
                                      : "CLEAN");
      return;
    case OPC_IARGCOPY:
    case OPC_FARGCOPY:
    case OPC_LARGCOPY:
    case OPC_DARGCOPY:
    case OPC_AARGCOPY: {
      const char* m = opc == OPC_IARGCOPY   ? "IARGCOPY"
                      : opc == OPC_FARGCOPY ? "FARGCOPY"
                      : opc == OPC_LARGCOPY ? "LARGCOPY"
                      : opc == OPC_DARGCOPY ? "DARGCOPY"
                                            : "AARGCOPY";
      // The number shown is what lies above the low byte of the destination's data: 0x0302 prints
      // 3. For an argument unit unit_string shows the low byte, here 2, so both parts can be read
      // from one line.
      jit_fprintf(s, "%-10s    %d", m, int(ca->q.destination.data >> 8));
      return;
    }
    case OPC_IMOVE:
    case OPC_FMOVE:
    case OPC_LMOVE:
    case OPC_DMOVE:
    case OPC_AMOVE: {
      const char* m = opc == OPC_IMOVE   ? "IMOVE"
                      : opc == OPC_FMOVE ? "FMOVE"
                      : opc == OPC_LMOVE ? "LMOVE"
                      : opc == OPC_DMOVE ? "DMOVE"
                                         : "AMOVE";
      jit_fprintf(s, "%-10s %d <- %d", m, int(ca->q.destination.data), int(ca->q.first.data));
      return;
    }
    case OPC_NULLCHECK: jit_fprintf(s, "%-10s%c", "NULLCHECK", (ca->q.flags2 & 1) ? 'c' : ' '); return;
    case OPC_SIZECHECK:
    case OPC_SIZECHECK_RANGE:
      jit_fprintf(s, "%-10s", opc == OPC_SIZECHECK ? "SIZECHECK" : "SIZECHECK_R");
      // 65535 means that the destination carries no number, and nothing is printed for it.
      if (ca->q.destination.data != 65535) jit_fprintf(s, " (%d)", int(ca->q.destination.data));
      if (opc == OPC_SIZECHECK_RANGE)
        jit_fprintf(s, " offset=[%4d,%4d]", int(check_range_lo(ca)), int(check_range_hi(ca)));
      return;
    case OPC_CHA_PATCH: {
      const auto* mb = at<methodblock>(ca->word[2]);
      // The second forward edge is shown, or -1 when the block is absent or has fewer than two
      // edges, so the array is not read beyond its count.
      const int second = l.bb && l.bb->n_fwd_entry > 1 ? l.bb->fwd_entry[1] : -1;
      // The low four bits of operand are the op and the next four the type. The type is masked but
      // not shifted down: operand 0x21 is listed as op=1 type=32.
      jit_fprintf(s, "%-10s %4d op=%d type=%d patch_target=%d  %s %s %s", "cha_patch", second, int(ca->operand & 0xF),
                  int(ca->operand & 0xF0), int(ca->operand2), mb ? className(mb->fb.clazz) : "", mb ? mb->fb.name : "",
                  mb ? mb->fb.signature : "");
      return;
    }
    case OPC_SYNCENTER:
    case OPC_SYNCEXIT: {
      jit_fprintf(s, "%-10s %4d id=%d", opc == OPC_SYNCENTER ? "syncenter" : "syncexit", int(ca->operand2),
                  int(ca->operand));
      // The sub-kind decides how word[1] is read: for 1 it is a plain number, for 2 the address of
      // the method block whose class is meant.
      if (l.sub() == 1) {
        jit_fprintf(s, " Object (%d)", int32_t(ca->word[1]));
      } else if (l.sub() == 2) {
        const auto* mb = at<methodblock>(ca->word[1]);
        if (mb)
          jit_fprintf(s, " Class  (mb= %s/%s%s)", className(mb->fb.clazz), mb->fb.name, mb->fb.signature);
        else
          jit_fprintf(s, " Class  (mb=?]");
      } else {
        jit_fprintf(s, " Unknown ");
      }
      // flags2 belongs to the quadruple, so it is consulted here just when the method has
      // quadruples.
      if (opc == OPC_SYNCENTER && l.quad && (ca->q.flags2 & 1)) jit_fprintf(s, " Need Nullcheck");
      return;
    }
    case OPC_CLSINITIALIZE:
      jit_fprintf(s, "%-10s %s%s", "CLSINIT", className(at<ClassClass>(ca->q.imm)),
                  (ca->q.flags2 & 0x10) ? " (S)" : "");
      return;
    case OPC_CLSRESOLVE: {
      const char* text = at<char>(ca->q.imm);
      jit_fprintf(s, "%-10s {%s}", "CLSRESOLVE", text ? text : "");
      return;
    }
    default: break;
  }
  // These families are tested by range, which holds as long as their codes stay consecutive and in
  // the order of the name tables that the distance from the first code indexes.
  if (opc >= OPC_IGETFIELD && opc <= OPC_APUTSTATIC) return fieldAccessText(l, opc);
  if (opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE) return invokeText(l, opc);
  if (opc >= OPC_ACMOVE_I && opc <= OPC_DCMOVE_I) {
    static const char* const names[] = {"acmove_i", "icmove_i", "lcmove_i", "fcmove_i", "dcmove_i"};
    jit_fprintf(s, "%-8s", names[opc - OPC_ACMOVE_I]);
    jit_fprintf(s, "-%-3s", condName(ca->operand));
    return;
  }
  if (const char* m = plainMnemonic(opc)) {
    jit_fprintf(s, "%-10s", m);
    return;
  }
  unknownOpcode(opc);
}

bool operandDetail(const methodinformation* minfo) {
  // True when at least one of the two analyses, live variables or meantime, is present.
  // unit_string uses it to choose what to write and quadrupleColumn to choose the widths, so both
  // must ask the same question.
  return !(Is_no_livevar_minfo(minfo) && Is_no_meantime_minfo(minfo));
}

char classLetter(const unit& u) {
  // One letter for each of the sixteen unit classes, in the order of their numbers. Arguments do
  // not use the table.
  static const char letters[] = "-LaPNCERXUT?S???";
  const uint16_t c = unitClass(u);
  if (c == MC_ARGUMENT) {
    const uint16_t t = unitType(u);
    // A capital marks a floating argument or one whose index, the low byte of data, is 3 or more.
    // An int argument with index 2 gives 'a' and one with index 3 gives 'A'.
    return (t == TP_FLOAT || t == TP_DOUBLE || (u.data & 0xFF) >= 3) ? 'A' : 'a';
  }
  return letters[c];
}

char typeLetter(const unit& u) {
  static const char letters[] = "-IOLDFES????????";
  return letters[unitType(u)];
}

// The value of a floating constant at an address. A double constant is a
// constant-pool pair, its high word first.
double constantAt(uint32_t address, bool isDouble) {
  if (!isDouble) return double(*at<float>(address));
  const uint64_t bits = poolDoubleBits(address);
  double value;
  memcpy(&value, &bits, 8);
  return value;
}

// The "%g" text of a floating constant; "???" for none.
std::string plainFloatValue(uint32_t address, bool isDouble) {
  if (!address) return "???";
  char text[64];
  snprintf(text, sizeof text, "%g", constantAt(address, isDouble));
  return text;
}

// The value of a floating constant at an address, with the special bit
// patterns spelt out.
std::string floatValue(uint32_t address, bool isDouble) {
  // Address 0 means that there is no constant to read, so it must be caught before anything is
  // dereferenced.
  if (!address) return "???";
  if (isDouble) {
    // The raw bits are compared because the values would not do: -0.0 equals 0.0 and a NaN equals
    // nothing. One NaN pattern is spelt out for each width; a NaN with other bits goes on to the
    // "%g" text.
    const uint64_t bits = poolDoubleBits(address);
    if (bits == 0x8000000000000000ull) return "-0.0";
    if (bits == 0x7FF0000000000000ull) return "+INF";
    if (bits == 0xFFF0000000000000ull) return "-INF";
    if (bits == 0x7FF8000000000000ull) return "NaN";
  } else {
    uint32_t bits;
    memcpy(&bits, at<void>(address), 4);
    if (bits == 0x80000000u) return "-0.0";
    if (bits == 0x7F800000u) return "+INF";
    if (bits == 0xFF800000u) return "-INF";
    if (bits == 0x7FC00000u) return "NaN";
  }
  return plainFloatValue(address, isDouble);
}

}  // namespace

char unit_class_letter(const unit& u) { return classLetter(u); }
char unit_type_letter(const unit& u) { return typeLetter(u); }
// This gives the plain "%g" text, without the spellings that unit_string uses: the float bits
// 0x7F800000 come out here as the C library writes infinity, and there as "+INF".
std::string unit_float_value(uint32_t address, bool isDouble) { return plainFloatValue(address, isDouble); }

const char* unit_string(methodinformation* minfo, FILE*, codeattribute** slot, const unit* u) {
  // The result lives in one static buffer that the next call overwrites, so a caller must copy or
  // print it before asking for another unit. For the same reason two threads must not list at the
  // same time.
  static char buffer[160];
  const uint16_t c = unitClass(*u);
  // An unused unit gives an empty string; quadrupleColumn still advances by a full operand width
  // for it, which keeps the columns in line.
  if (c == MC_NOT_USE) {
    buffer[0] = 0;
    return buffer;
  }
  // With detail a unit takes 2 tag letters, 5 for the usage group, 9 for the register group, 2 for
  // class and type and at least 3 for the value, 21 in all. Without detail it is 2 + 2 + 3 = 7.
  // These are the widths in quadrupleColumn, and the blank strings below keep them when a group
  // does not apply.
  const bool detail = operandDetail(minfo);
  const uint16_t tag = u->tag;
  const uint16_t type = unitType(*u);
  std::string text;
  text += (tag & 0x8000) ? 's' : ' ';
  text += (tag & 0x2000) ? 'm' : ' ';
  if (detail) {
    if (c == MC_LOCAL || c == MC_ARGUMENT) {
      char mean = ' ';
      if (!Is_no_meantime_minfo(minfo)) {
        // The meantime gets a single column: '-' for -100, '+' for 32767, otherwise the first
        // character of the number. A 12 therefore shows as '1', and any negative value as '-'.
        if (u->meantime == -100)
          mean = '-';
        else if (u->meantime == 32767)
          mean = '+';
        else
          mean = std::to_string(u->meantime)[0];
      }
      text += '(';
      text += Get_lastuse_tag(tag) ? 'L' : (tag & 0x400) ? 'C' : ' ';
      // A long has a second half with its own last-use bit, 0x200, while the 'C' bit 0x400 is
      // shared by both halves. Other types leave this column blank.
      text += type == TP_LONG ? ((tag & 0x200) ? 'L' : (tag & 0x400) ? 'C' : ' ') : ' ';
      text += mean;
      text += ')';
    } else {
      text += "     ";
    }
    if (c == MC_LOCAL) {
      char group[16];
      // A long shows two bytes and other types one; the three blanks after the short form make
      // both nine characters wide.
      if (type == TP_LONG)
        snprintf(group, sizeof group, "(%c %02X,%02X)", (tag & 0x1000) ? 'D' : ' ', u->byte1, u->byte2);
      else
        snprintf(group, sizeof group, "(%c %02X)   ", (tag & 0x1000) ? 'D' : ' ', u->byte1);
      text += group;
    } else {
      text += "         ";
    }
  }
  text += classLetter(*u);
  text += typeLetter(*u);
  char value[64];
  // Index literals and general constants do not keep their value in the unit but in the immediate
  // of the instruction, which is why the caller has to pass the attribute slot along with the
  // unit.
  const uint32_t imm = (*slot)->q.imm;
  if (c == MC_NEG_LITERAL) {
    snprintf(value, sizeof value, "%-3d", -int(u->data));
  } else if (c == MC_IdxLITERAL || c == MC_GENCONST) {
    if (type == TP_INT)
      snprintf(value, sizeof value, "%-3d", int32_t(imm));
    else if (type == TP_FLOAT || type == TP_DOUBLE)
      snprintf(value, sizeof value, "%s", floatValue(imm, type == TP_DOUBLE).c_str());
    else
      snprintf(value, sizeof value, "%8x", imm);
  } else if (c == MC_ARGUMENT) {
    snprintf(value, sizeof value, "%-3d", int(u->data & 0xFF));
  } else {
    snprintf(value, sizeof value, "%-3d", int(u->data));
  }
  text += value;
  snprintf(buffer, sizeof buffer, "%s", text.c_str());
  return buffer;
}

namespace {

// The quadruple column: destination, "=", sources, padded to its width.
void quadrupleColumn(methodinformation* minfo, FILE* stream, codeattribute** slot) {
  const codeattribute* ca = *slot;
  const quadruple& q = ca->q;
  const bool detail = operandDetail(minfo);
  // F is what a line with two operands takes: 5 for the register mask, three units of W, the "="
  // and the ",". That is 5 + 63 + 2 = 70 with detail and 5 + 21 + 2 = 28 without.
  const int W = detail ? 21 : 7;
  const int F = detail ? 70 : 28;
  jit_fprintf(stream, "%c", is_call_quadruple(ca) ? 'C' : ' ');
  if ((q.flags & 0xF000) == 0xF000)
    jit_fprintf(stream, "   ");
  else
    jit_fprintf(stream, "%c%c ", (q.flags & 0x1000) ? '-' : 'B', (q.flags & 0x2000) ? '-' : 'N');

  // Room beyond QUADLEN so that an overrun is caught by the check, never
  // written past the buffer.
  static char buffer[QUADLEN + 256];
  // The zeros matter beyond the end of the text: a skipped position stays zero and is turned into
  // a blank at the end. Since the buffer is static, leftovers of the line before would show
  // through otherwise.
  memset(buffer, 0, sizeof buffer);
  int pos = 0;
  // Copies what fits and then moves on by the longer of the text and the minimum width. An empty
  // unit with minimum 21 writes nothing and leaves 21 zeros. The position stops at the last byte
  // of the buffer, so a long operand list cannot push it out.
  auto put = [&](const char* text, int minimum) {
    const int n = int(strlen(text));
    const int room = int(sizeof buffer) - 1 - pos;
    memcpy(buffer + pos, text, size_t(std::max(0, std::min(n, room))));
    pos = std::min(pos + std::max(n, minimum), int(sizeof buffer) - 1);
  };
  auto putUnit = [&](const unit& u) { put(unit_string(minfo, stream, slot, &u), W); };

  // A removed quadruple shows none of its operands, so its units are not looked at.
  if (q.flags & QUAD_REMOVED) {
    put("  --- removed ---", 0);
  } else {
    char number[8];
    snprintf(number, sizeof number, "[%02x] ", q.constrained_regs);
    put(number, 0);
    putUnit(q.destination);
    put(unitClass(q.destination) != MC_NOT_USE ? "=" : " ", 0);
    switch (q.flags & 3) {
      case OPERANDS_NONE: pos += 19; break;
      case OPERANDS_ONE: putUnit(q.first); break;
      case OPERANDS_TWO:
        putUnit(q.first);
        put(",", 0);
        putUnit(q.second);
        break;
      default:
        for (const unit* u = q.list; u; u = u->next) {
          putUnit(*u);
          if (u->next) put(",", 0);
          // A list can have any length. Once fewer than two operand widths are left before
          // QUADLEN, dots replace the remaining sources.
          if (pos >= QUADLEN - 2 * W) {
            put(".....", 0);
            break;
          }
        }
    }
    JIT_DEBUG_CHECK(pos < QUADLEN);
  }
  // The gaps must become blanks before printing, as the first zero byte would end the string
  // there.
  for (int i = 0; i <= pos; ++i)
    if (!buffer[i]) buffer[i] = ' ';
  buffer[pos + 1] = 0;
  jit_fprintf(stream, "%-*s", F, buffer);
}

// Accepts a unit just when it is a register or a temporary; literals, locals and unused units give
// false whatever their type.
bool workIn(const unit& u, std::initializer_list<uint16_t> types) {
  const uint16_t c = unitClass(u);
  if (c != MC_REGISTER && c != MC_TEMPORARY) return false;
  for (uint16_t t : types)
    if (unitType(u) == t) return true;
  return false;
}

}  // namespace

void dump_codeattr_line(methodinformation* minfo, FILE* stream, int bbIndex, int k, int running, uint32_t battr,
                        jvm::cp_item_type* cp, codeattribute** slot, int is_pre) {
  if (!stream) return;
  bbattribute* bb = minfo->bb_table[bbIndex];
  const char h = (bb->attr & 0x10000) ? 'h' : ' ';
  const char t = (bb->attr & 0x20000) ? 't' : ' ';
  const char m = (bb->attr2 & 0x800) ? 'm' : ' ';
  // The loop test uses the battr argument, not bb->attr, so the caller decides: the early listing
  // passes 0 and gets the form without a loop number. Both forms have the same width as long as
  // the loop number fits in two digits.
  if (battr & BBATTR_WITHIN_LOOP)
    jit_fprintf(stream, "%c%c[%2d] [%4d] [%2d]%4d(%4d):%c%c", h, t, int(bb->loop_id), bbIndex, bb->tile_id, k, running,
                ' ', m);
  else
    jit_fprintf(stream, "%c%c     [%4d] [%2d]%4d(%4d):%c%c", h, t, bbIndex, bb->tile_id, k, running, ' ', m);
  const bool quad = Is_quadruple_minfo(minfo);
  if (quad) quadrupleColumn(minfo, stream, slot);
  // The members are filled by position, so the order here has to follow the declaration of Line.
  Line line{minfo, stream, bb, *slot, cp, quad, is_pre != 0};
  instructionText(line);
  if (quad) {
    const quadruple& q = (*slot)->q;
    if (q.flags2 & 2) jit_fprintf(stream, " REUSE STACKTOP");
    // The work unit is reported after the instruction text and not in the quadruple column, which
    // has no place for it: "(Wi)" for integer and address types, "(Wf)" for the floating ones.
    if (workIn(q.work, {TP_INT, TP_LONG, TP_OBJECT, TP_EADDRESS, TP_SADDRESS})) jit_fprintf(stream, " (Wi)");
    if (workIn(q.work, {TP_FLOAT, TP_DOUBLE})) jit_fprintf(stream, " (Wf)");
  }
  jit_fprintf(stream, "\n");
}

// ---------------------------------------------------------------- whole-method listings

namespace {

const char* const kBannerQuad =
    "\nsssss Codeattr with Quadruple ssssssssssssssssssssssssssssssssssssssssssssssssssssssssss\n";
const char* const kBannerPlain =
    "\nsssss Codeattr sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss\n";
const char* const kBannerExceptRemoved =
    "\nsssss Codeattr with Quadruple except for removed sssssssssssssssssssssssssssssssssssssss\n";
const char* const kBannerPre =
    "\nsssss Codeattr pre sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss\n";
const char* const kClosing =
    "ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss\n\n";

void methodLine(methodinformation* minfo, FILE* stream) {
  const methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(stream, "    %s %s {%s}\n", mb ? mb->fb.name : "", mb ? mb->fb.signature : "",
              mb ? className(mb->fb.clazz) : "");
}

jvm::cp_item_type* poolOf(const methodblock* mb) { return mb && mb->fb.clazz ? mb->fb.clazz->constantpool : nullptr; }

// The constant pool of an instruction: the block's method until every
// instruction carries its own context, then the instruction's.
jvm::cp_item_type* poolFor(const methodinformation* minfo, const bbattribute* bb, const codeattribute* ca) {
  // With cattr_context 0 all instructions of a block share the pool of the block's method. After
  // that each one names its own method, so code from several methods in one block finds the right
  // pool. Null is returned when there is no context, method or class.
  if (minfo->cattr_context == 0) return poolOf(bb->mcontext);
  return ca->mcontext && ca->mcontext->method ? poolOf(ca->mcontext->method) : nullptr;
}

}  // namespace

void dump_codeattr(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "%s", Is_quadruple_minfo(minfo) ? kBannerQuad : kBannerPlain);
  methodLine(minfo, stream);
  int running = 0;
  // Block 0 is not listed. The running number goes on across blocks and counts reachable
  // instructions alone, since an unreachable block is skipped before its code is visited, while k
  // starts again in each block.
  for (int j = 1; j < minfo->n_bb; ++j) {
    bbattribute* bb = minfo->bb_table[j];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) {
      if (bb->attr & BBATTR_WITHIN_LOOP)
        jit_fprintf(stream, "  [%2d] [%4d]               :%c  UNREACHABLE BB\n", int(bb->loop_id), j, ' ');
      else
        jit_fprintf(stream, "       [%4d]               :%c  UNREACHABLE BB\n", j, ' ');
      continue;
    }
    for (int k = 0; k < bb->n_code; ++k) {
      dump_codeattr_line(minfo, stream, j, k, running, bb->attr, poolFor(minfo, bb, bb->code[k]), &bb->code[k], 0);
      ++running;
    }
    // Shown when the first forward edge does not lead to the next block in the listing, so that
    // the reader does not assume a fall-through: block 4 whose first edge is 7 gets a "(goto)"
    // line with 7.
    if (bb->n_fwd_entry > 0 && bb->fwd_entry[0] != j + 1)
      jit_fprintf(stream, "       [%4d]                  (goto)     %4d\n", j, bb->fwd_entry[0]);
  }
  jit_fprintf(stream, "%s", kClosing);
}

void dump_codeattr_except_removed(methodinformation* minfo, FILE* stream) {
  if (!stream) return;
  const bool quad = Is_quadruple_minfo(minfo);
  jit_fprintf(stream, "%s", quad ? kBannerExceptRemoved : kBannerPlain);
  methodLine(minfo, stream);
  int running = 0;
  // This listing stops one block earlier than dump_codeattr, so it shows neither block 0 nor the
  // last one.
  for (int j = 1; j < minfo->n_bb - 1; ++j) {
    bbattribute* bb = minfo->bb_table[j];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) {
      if (bb->attr & BBATTR_WITHIN_LOOP)
        jit_fprintf(stream, " [%3d] [%4d]          :%c  UNREACHABLE BB\n", int(bb->loop_id), j, ' ');
      else
        jit_fprintf(stream, "       [%4d]          :%c  UNREACHABLE BB\n", j, ' ');
      continue;
    }
    // The running number is advanced in the loop header, so a removed instruction still uses one
    // up when it is skipped. The remaining lines thus keep the numbers that dump_codeattr gives
    // them, with gaps where code was removed.
    for (int k = 0; k < bb->n_code; ++k, ++running) {
      if (quad && (bb->code[k]->q.flags & QUAD_REMOVED)) continue;
      dump_codeattr_line(minfo, stream, j, k, running, bb->attr, poolFor(minfo, bb, bb->code[k]), &bb->code[k], 0);
    }
  }
  jit_fprintf(stream, "%s", kClosing);
}

void dump_codeattr_pre(FILE* stream, methodinformation* minfo, jvm::cp_item_type* cp) {
  if (!stream) return;
  jit_fprintf(stream, "%s", kBannerPre);
  methodLine(minfo, stream);
  int running = 0;
  for (int j = 1; j < minfo->n_bb; ++j) {
    bbattribute* bb = minfo->bb_table[j];
    // The running number also takes the place of the index within the block. Unreachable blocks
    // are not singled out, and all instructions are read against the one pool that the caller
    // passes in.
    for (int k = 0; k < bb->n_code; ++k, ++running)
      dump_codeattr_line(minfo, stream, j, running, running, 0, cp, &bb->code[k], 1);
  }
  jit_fprintf(stream, "%s", kClosing);
}

}  // namespace torvane
