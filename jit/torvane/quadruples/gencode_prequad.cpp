// The bytecode transformation between stack mapping and quadruple
// generation (see gencode_prequad.h).
#include "jit/torvane/quadruples/gencode_prequad.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/memcopy_intrinsic.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/quadruples/triv_invoke.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdio>
#include <cstring>

namespace torvane {
namespace {

// Rewrites the code of reachable blocks so that the checks, table loads, argument copies, class
// initialisations and zero stores a bytecode implies become records of their own. Transformation
// takes a block through the same record methods twice: first with an Output that only counts, then
// with one that writes into an array of the counted size. Both passes must take the same branches,
// so class states are remembered in decisions_. Operands are named by stack slot, worked out from
// the stack tops that record reads, and slots above the top serve as temporaries.
bool debugOn(const methodinformation* minfo) { return minfo->channels[CH_DEBUG] != nullptr; }

// These attribute bits are negative: a record with none of them set is resolved and needs both its
// null check and its bound check.
bool resolved(const codeattribute* c) { return !(c->op & CATTR_UNRESOLVED); }
bool nullCheckNeeded(const codeattribute* c) { return !(c->op & CATTR_NO_NULLCHECK); }
bool boundCheckNeeded(const codeattribute* c) { return !(c->op & CATTR_NO_BOUNDCHECK); }

// A constant array length that gets one explicit zero store per element.
bool is_small_array_length(int32_t n) { return n >= 1 && n <= 3; }

// Whether a new object of the class gets explicit zero stores: the class
// and its superclasses have 1 to 3 non-static fields, all primitive.
// *count is the number of those fields either way.
bool count_inline_init_fields(const ClassClass* cb, int* count) {
  int n = 0;
  bool primitive = true;
  for (const ClassClass* k = cb; k; k = k->superclass)
    for (int i = 0; i < k->fields_count; ++i) {
      const jvm::fieldblock& fb = k->fields[i];
      if (fb.access & jvm::ACC_STATIC) continue;
      // An object or array signature, beginning with L or [, rules out inline stores, but counting
      // goes on because *count must be complete either way.
      if (!strchr("BCDFIJSUZ", fb.signature[0])) primitive = false;
      ++n;
    }
  *count = n;
  return primitive && n >= 1 && n <= 3;
}

// The output of one block, or its count in the sizing pre-pass.
class Output {
 public:
  // For counting, array may be null, as no slot is touched then. For writing, it must have room
  // for every record the counting pass reported, since the methods here do not check for its end.
  Output(methodinformation* minfo, bbattribute* bb, codeattribute** array, bool counting)
      : minfo_(minfo), bb_(bb), array_(array), counting_(counting) {}

  // A copy of `from` at the next position.
  codeattribute* copy(const codeattribute* from) {
    // The counting pass hands out the one scratch record, so callers can fill in a result in both
    // passes but must not expect it to survive the next call.
    ++written_;
    if (counting_) return &scratch_;
    auto* c = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
    *c = *from;
    array_[pos_++] = c;
    return c;
  }
  // The slot of the record written last.
  codeattribute** lastSlot() { return &array_[pos_ - 1]; }
  // The record itself at the next position.
  codeattribute* self(codeattribute* c) {
    // Emits the input record itself, so what a caller then changes also shows in copies made from
    // that record later. While counting, the changes go to the scratch record and leave the input
    // as it was.
    ++written_;
    if (counting_) {
      scratch_ = *c;
      return &scratch_;
    }
    array_[pos_++] = c;
    return c;
  }
  // A fresh record, all zero but for its opcode.
  codeattribute* fresh(uint32_t op) {
    ++written_;
    if (counting_) return &scratch_;
    auto* c = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
    memset(c, 0, sizeof *c);
    c->op = op;
    array_[pos_++] = c;
    return c;
  }
  // Slots t+1 (k = 1) or up to t+2 (k = 2) above the integer stack's top
  // are used.
  void raiseIntMax(int t, int k) {
    if (counting_) return;
    // max_int is one more than the highest slot in use. With t = 2, k = 2 and max_int = 3 it
    // becomes 5, and a maxstack of 4 grows by the same difference of 2 to 6. Adding the difference
    // keeps maxstack at or above max_int if it was so before.
    if (t + k >= bb_->max_int) {
      const int old = bb_->max_int;
      bb_->max_int = int16_t(t + k + 1);
      if (minfo_->maxstack < bb_->max_int) minfo_->maxstack = uint16_t(minfo_->maxstack + (t + k + 1 - old));
    }
    JIT_CHECK_TEXT(minfo_->maxstack >= bb_->max_int, "maxstack_result(minfo) >= bbattr->max_int_stack_index");
  }
  void raiseFpMax(int f) {
    if (counting_) return;
    if (f + 1 >= bb_->max_fp) {
      const int old = bb_->max_fp;
      bb_->max_fp = int16_t(f + 2);
      if (minfo_->maxstack < bb_->max_fp) minfo_->maxstack = uint16_t(minfo_->maxstack + (f + 2 - old));
    }
    JIT_CHECK_TEXT(minfo_->maxstack >= bb_->max_fp, "maxstack_result(minfo) >= bbattr->max_fp_stack_index");
  }
  bool counting() const { return counting_; }
  int written() const { return written_; }
  int position() const { return pos_; }
  codeattribute** array() const { return array_; }

 private:
  methodinformation* minfo_;
  bbattribute* bb_;
  codeattribute** array_;
  bool counting_;
  int pos_ = 0;
  int written_ = 0;
  codeattribute scratch_{};
};

class Transformation {
 public:
  explicit Transformation(methodinformation* minfo) : minfo_(minfo) {}
  int run();

 private:
  int block(int i, bbattribute* bb, bool isEntry);
  void argumentCopies(Output& out, codeattribute* first, bool* registersOnly);
  int record(Output& out, bbattribute* bb, int k, codeattribute* c);
  void checks(Output& out, codeattribute* c);
  void invocation(Output& out, codeattribute* c);
  void allocation(Output& out, bbattribute* bb, int k, codeattribute* c);
  // The zero stores into the new object or array in stack slot `slot`.
  void gen_inline_field_init(Output& out, codeattribute* c, int slot, const ClassClass* cb);
  void gen_inline_array_init(Output& out, codeattribute* c, int slot, int n);
  int stackOperation(Output& out, bbattribute* bb, codeattribute* c);
  void pops(Output& out, codeattribute* c);
  // The once-read answer of a class's state for record k of the block.
  bool initialised(const ClassClass* cb, int k) {
    // Each record has one byte: 0 not asked yet, 1 initialised, 2 not initialised. Were the class
    // asked again when writing, a state changed since the sizing pass would give a different
    // number of records from the one the array was sized for.
    if (decisions_[k] == 0) decisions_[k] = classInitialised(cb) ? 1 : 2;
    return decisions_[k] == 1;
  }
  ClassClass* poolClass(const codeattribute* c) {
    ClassClass* own = (block_->mcontext ? block_->mcontext : minfo_->mb_back_chain)->fb.clazz;
    if (c->operand == 0) return reinterpret_cast<ClassClass*>(uintptr_t(c->q.imm));
    return own->constantpool[c->operand].clazz;
  }
  // The constant-pool tag of the record's operand in its block's class
  // (bit 7, the resolved mark, left out); 0 for a target held in the record.
  uint8_t poolTag(const codeattribute* c) {
    if (c->operand == 0) return 0;
    const ClassClass* own = (block_->mcontext ? block_->mcontext : minfo_->mb_back_chain)->fb.clazz;
    return jvm::cp_tag(own->constantpool, c->operand);
  }
  methodblock* invokedMethod(const codeattribute* c) {
    return resolved(c) ? reinterpret_cast<methodblock*>(uintptr_t(c->q.imm)) : nullptr;
  }

  methodinformation* minfo_;
  bbattribute* block_ = nullptr;
  uint8_t* decisions_ = nullptr;
  // Stack tops of the current record: t_ and o_ for the integer stack before and after it, f_ and
  // g_ for the floating-point stack. record sets them before any helper runs.
  int t_ = 0, o_ = 0, f_ = 0, g_ = 0;
  int k_ = 0;  // the input position of the record being transformed
  // Call totals, raised only while writing; a call that becomes a memory copy is not among them.
  int invokes_ = 0;
  int maxArgs_ = 0;
  int codeAdded_ = 0;
};

codeattribute* nullCheck(Output& out, codeattribute* c, int slot, bool ofThrow) {
  codeattribute* n = out.copy(c);
  n->op = OPC_NULLCHECK;
  n->q.first.data = uint16_t(slot);
  if (ofThrow) n->q.flags2 |= CFLAG_CHECK_OF_THROW;
  return n;
}

// Works out from the operand layout which slot holds the object and writes the checks in front of
// the access, which goes last. Lengths, types and tables are loaded into slots above the top,
// where they overwrite no operand of the access.
void Transformation::checks(Output& out, codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  const int t = t_;
  const bool N = nullCheckNeeded(c), B = boundCheckNeeded(c);
  // The null check comes first, since the length load already reads through the reference. With t
  // = 3, an array load has the array in slot 2 and the index in slot 3, and the length goes to
  // slot 4.
  auto bounds = [&](int ref, int index, bool range) {
    if (N) nullCheck(out, c, ref, false);
    if (B) {
      out.raiseIntMax(t, 1);
      codeattribute* load = out.copy(c);
      load->op = OPC_SIZELOAD;
      load->q.first.data = uint16_t(ref);
      load->q.destination.data = uint16_t(t + 1);
      codeattribute* check = out.copy(c);
      check->op = range ? OPC_SIZECHECK_RANGE : OPC_SIZECHECK;
      check->q.first.data = uint16_t(index);
      check->q.second.data = uint16_t(t + 1);
    }
    out.self(c);
  };
  switch (opc) {
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
    case OPC_FASTORE: case OPC_DASTORE:
      bounds(t - 1, t, false);
      return;
    case OPC_EADDR: bounds(t - 1, t, (c->word[1] & 0xFFFF) != 0); return;
    // The stored value lies on the integer stack above the index, in one slot here and in two for
    // a long, so the array is at t - 2 or t - 3. Float and double values are on the other stack
    // and leave the layout of a load.
    case OPC_IASTORE: bounds(t - 2, t - 1, false); return;
    case OPC_LASTORE: bounds(t - 3, t - 2, false); return;
    case OPC_AASTORE: {
      out.raiseIntMax(t, 1);
      if (N) nullCheck(out, c, t - 2, false);
      // The length is loaded even when the bound check is dropped, because the type load below
      // names slot t + 1 as its second operand.
      codeattribute* load = out.copy(c);
      load->op = OPC_SIZELOAD;
      load->q.first.data = uint16_t(t - 2);
      load->q.destination.data = uint16_t(t + 1);
      if (B) {
        codeattribute* check = out.copy(c);
        check->op = OPC_SIZECHECK;
        check->q.first.data = uint16_t(t - 1);
        check->q.second.data = uint16_t(t + 1);
      }
      codeattribute* type = out.copy(c);
      type->op = OPC_TARGETTYPELOAD;
      type->q.first.data = uint16_t(t - 2);
      type->q.second.data = uint16_t(t + 1);
      // The loaded type replaces the length in slot t + 1, so the bound check has to come before
      // this record.
      type->q.destination.data = uint16_t(t + 1);
      codeattribute* check = out.copy(c);
      check->op = OPC_CLASSTYPECHECK;
      check->q.first.data = uint16_t(t + 1);
      check->q.second.data = uint16_t(t);
      out.self(c);
      return;
    }
    case OPC_ACMP1: {
      const uint32_t sub = opcodeKind(c->op);
      if (sub != 1 && sub != 2) {
        out.self(c);
        return;
      }
      out.raiseIntMax(t, sub == 1 ? 2 : 1);
      // This check is written whatever CATTR_NO_NULLCHECK says; the table load that follows reads
      // through the object.
      nullCheck(out, c, t, false);
      codeattribute* table = out.copy(c);
      table->op = OPC_METHODTABLELOAD;
      table->q.first.data = uint16_t(t);
      table->q.destination.data = uint16_t(t + 1);
      if (sub == 1) {
        codeattribute* load = out.copy(c);
        load->op = OPC_METHODBLOCKLOAD;
        load->q.first.data = uint16_t(t + 1);
        const auto* expected = reinterpret_cast<const methodblock*>(uintptr_t(c->word[2]));
        load->q.second.data = uint16_t(expected ? expected->fb.u.offset : 0);
        load->q.destination.data = uint16_t(t + 2);
      }
      codeattribute* self = out.self(c);
      self->op = (self->op & ~0xFFu) | (sub == 1 ? OPC_METHODBLOCKCHECK : OPC_MTADDRESSCHECK);
      self->q.first.data = uint16_t(sub == 1 ? t + 2 : t + 1);
      return;
    }
    default: {
      // Field accesses, monitors, array length and throw: a null check of
      // the object.
      int ref = t;
      // An int or reference value lies above the object and a long takes two slots, while float
      // and double values are on the other stack and leave the object on top.
      if (opc == OPC_IPUTFIELD || opc == OPC_APUTFIELD) ref = t - 1;
      if (opc == OPC_LPUTFIELD) ref = t - 2;
      if (N) nullCheck(out, c, ref, opc == OPC_ATHROW);
      out.self(c);
      return;
    }
  }
}

// The argument-descriptor types that take an integer-stack slot (and one
// of the integer argument positions): int-class, the reference types and
// both words of a long. Every other type takes none.
bool integerArgument(uint32_t type) {
  switch (type) {
    case LREG_INT_TYPE: case LREG_REF_TYPE: case LREG_REF_TYPE | LREG_OBJ_TYPE: case LREG_REF_TYPE | LREG_ARRAY_TYPE:
    case LREG_LONG1_TYPE: case LREG_LONG2_TYPE:
      return true;
    default: return false;
  }
}

// Writes a call in a fixed order: class initialisation, null check of the receiver, table loads,
// argument copies, the call itself and the placeholders of a trivial call. The argument layout
// comes from the top V entries of the record's stack map, where a long or a double has two
// entries.
void Transformation::invocation(Output& out, codeattribute* c) {
  const uint32_t kind = opcodeKind(c->op);
  JIT_CHECK(kind >= 1 && kind <= 12);
  // An arraycopy between arrays of one element type becomes a memory copy
  // in place, with nothing in front of it.
  int fromArgument = 0;
  const int element = recognize_arraycopy(minfo_, block_, c, &fromArgument);
  if (element >= 0) {
    JIT_CHECK_TEXT(element <= 0x0f, "type <= 0x0f");
    codeattribute* copy = out.self(c);
    // The element type goes into bits 16 to 19, which is why it may not exceed 15: type 10 sets
    // 0xA0000. Apart from these bits and the opcode byte the word is kept.
    copy->op = (copy->op & ~(0xFFu | 0xF0000u)) | OPC_MEMCOPY | uint32_t(element) << 16;
    copy->operand = uint16_t(fromArgument);
    return;
  }
  JIT_CHECK_TEXT(!((kind == INVOKE_OP_VIRTUAL_QUICK || kind == INVOKE_OP_VIRTUAL_QUICK_W) && !resolved(c)),
                 "!Is_UnResolve(cattr)");
  const int V = c->operand2 & 0xFF;
  if (!out.counting()) {
    ++invokes_;
    if (V > maxArgs_) maxArgs_ = V;
  }
  methodblock* target = invokedMethod(c);
  const bool N = nullCheckNeeded(c);
  const bool staticInit = (kind == INVOKE_OP_STATIC || kind == INVOKE_OP_STATIC_QUICK) && target &&
                          !initialised(target->fb.clazz, k_);
  const bool tableAndBlock = (kind == INVOKE_OP_VIRTUAL && resolved(c)) || kind == INVOKE_OP_VIRTUAL_QUICK ||
                             kind == INVOKE_OP_VIRTUAL_QUICK_W;
  const bool tableOnly = (kind == INVOKE_OP_VIRTUAL && !resolved(c)) || kind == INVOKE_OP_VIRTUAL_OBJECT_QUICK;
  // The checks and loads in front of the argument copies; the receiver is
  // the deepest argument word.
  const int t = t_;
  int receiver = t;
  stackmap* map = c->map;
  JIT_CHECK(V == 0 || (map && map->count >= V));
  {
    // Steps down one slot per integer argument word. For a receiver, an int and a double with t =
    // 4, V is 4 but only two words are on the integer stack, so U ends at 2 and the receiver is in
    // slot 3.
    int U = t;
    for (int e = V; e >= 1; --e)
      if (integerArgument(map->entries[map->count - V + e - 1].attrib)) --U;
    receiver = U + 1;
  }
  if (staticInit) {
    codeattribute* init = out.copy(c);
    init->op = OPC_CLSINITIALIZE;
    init->q.imm = uint32_t(uintptr_t(target->fb.clazz));
  }
  // The nonvirtual kinds get the flag of a throw's check; unlike the kinds that load a method
  // table, they have no load through the receiver behind it.
  if (kind >= INVOKE_OP_NONVIRTUAL && kind != INVOKE_OP_PREPARED && N)
    nullCheck(out, c, receiver, kind == INVOKE_OP_NONVIRTUAL || kind == INVOKE_OP_NONVIRTUAL_QUICK);
  if (tableAndBlock || tableOnly) {
    // Slot t + 1 takes the method table and t + 2 the method block read from it; the call's first
    // operand later names the last of the two that was loaded.
    out.raiseIntMax(t, tableAndBlock ? 2 : 1);
    codeattribute* table = out.copy(c);
    table->op = OPC_METHODTABLELOAD;
    table->q.first.data = uint16_t(receiver);
    table->q.destination.data = uint16_t(t + 1);
    if (tableAndBlock) {
      codeattribute* load = out.copy(c);
      load->op = OPC_METHODBLOCKLOAD;
      load->q.first.data = uint16_t(t + 1);
      load->q.second.data = uint16_t(target ? target->fb.u.offset : 0);
      load->q.destination.data = uint16_t(t + 2);
    }
  }
  // One copy per argument word, the last argument first.
  int U = t, F = f_;
  // A double counts once and a long twice, matching the slots each takes on its stack.
  int ints = 0, fps = 0;
  for (int e = 1; e <= V; ++e) {
    const uint32_t type = map->entries[map->count - V + e - 1].attrib;
    if (type == LREG_FLOAT_TYPE || type == LREG_DOUBLE1_TYPE) ++fps;
    if (integerArgument(type)) ++ints;
    if (type == LREG_LONG1_TYPE)
      JIT_CHECK_TEXT(e < V && map->entries[map->count - V + e].attrib == LREG_LONG2_TYPE,
                     "LREG_LONG2_TYPE == (ptr+1)->type");
    if (type == LREG_DOUBLE1_TYPE)
      JIT_CHECK_TEXT(e < V && map->entries[map->count - V + e].attrib == LREG_DOUBLE2_TYPE,
                     "LREG_DOUBLE2_TYPE == (ptr+1)->type");
  }
  // The call carries its fp and integer argument counts (low and high byte).
  c->q.destination.data = uint16_t((fps & 0xFF) | (ints & 0xFF) << 8);
  for (int e = V; e >= 1; --e) {
    const uint32_t type = map->entries[map->count - V + e - 1].attrib;
    uint32_t opc = 0;
    int from = 0;
    bool fp = false;
    switch (type) {
      case LREG_INT_TYPE: opc = OPC_IARGCOPY; break;
      case LREG_REF_TYPE: case LREG_REF_TYPE | LREG_OBJ_TYPE: case LREG_REF_TYPE | LREG_ARRAY_TYPE:
        opc = OPC_AARGCOPY;
        break;
      case LREG_LONG1_TYPE: opc = OPC_LARGCOPY; break;
      // The second word of a long gets only a no-operation, but it still uses up a slot and a
      // position, so the first word is read from the slot below.
      case LREG_LONG2_TYPE: opc = OPC_OTHERS | OTHERS_OP_NOP << 16; break;
      case LREG_FLOAT_TYPE: opc = OPC_FARGCOPY; fp = true; break;
      case LREG_DOUBLE1_TYPE: opc = OPC_DARGCOPY; fp = true; break;
      case LREG_DOUBLE2_TYPE: opc = OPC_OTHERS | OTHERS_OP_NOP << 16; fp = true; break;
      default: continue;
    }
    from = fp ? F : U;
    codeattribute* copy = out.copy(c);
    // The entry names its copy's place in the new code array from now on.
    if (!out.counting()) map->entries[map->count - V + e - 1].org_pc = out.lastSlot();
    copy->op = opc;
    if (Get_OPC(opc) != OPC_OTHERS) {
      copy->q.first.data = uint16_t(from);
      const int classCount = fp ? fps : ints;
      // The low byte is the position among the arguments of the same class, the high byte the
      // argument word. For a receiver, a double and an int, the copies carry 0x0301 for the int,
      // 0x0100 for the double and 0x0000 for the receiver, and the call itself carries 0x0201.
      copy->q.destination.data = uint16_t(uint16_t(classCount - 1) & 0xFF) | uint16_t((e - 1) << 8);
    }
    // A double has one stack slot for its two words, so F and fps drop only at its first word.
    if (type == LREG_DOUBLE2_TYPE) continue;
    if (fp) {
      --F;
      --fps;
    } else {
      --U;
      --ints;
    }
  }
  codeattribute* call = out.self(c);
  if (kind == INVOKE_OP_NONVIRTUAL_QUICK && target && V > 0 && poolTag(c) == jvm::CONSTANT_Methodref) {
    const ClassClass* k = target->fb.clazz;
    // Only the first 16 characters are compared, so java/lang/StringBuffer matches as well as
    // java/lang/String.
    const bool named = strncmp(k->name, "java/lang/String", 16) == 0 && (k->access & jvm::ACC_FINAL);
    if (named && ((strcmp(target->fb.name, "<init>") == 0 &&
                   strcmp(target->fb.signature, "(Ljava/lang/StringBuffer;)V") == 0) ||
                  strcmp(target->fb.name, "toString") == 0 || strcmp(target->fb.name, "indexOf") == 0))
      call->q.flags2 |= CFLAG_STRING_SHARING;
  }
  if (tableAndBlock) call->q.first.data = uint16_t(t + 2);
  if (tableOnly) call->q.first.data = uint16_t(t + 1);
  // A trivial call's placeholders: records in the state of a removed one,
  // taken out again when quadruples are made.
  if (c->op & CATTR_TRIVIAL_INVOKE)
    for (int n = triv_invoke_reserve(minfo_, c); n > 0; --n)
      out.fresh(OPC_OTHERS | OTHERS_OP_NOP << 16)->word[4] = uint32_t(-1);
}

// Adds an initialisation record where a resolved class is not initialised yet: in front of a new
// object, a string constant or a static field access, but behind an array allocation.
void Transformation::allocation(Output& out, bbattribute* bb, int k, codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  auto initRecord = [&](ClassClass* cb) {
    codeattribute* init = out.copy(c);
    init->op = OPC_CLSINITIALIZE;
    init->q.imm = uint32_t(uintptr_t(cb));
    return init;
  };
  switch (opc) {
    case OPC_NEW: {
      if (!resolved(c)) {
        out.self(c);
        return;
      }
      ClassClass* cb = reinterpret_cast<ClassClass*>(uintptr_t(c->word[5]));
      // Inline zero stores are kept for classes already initialised; here the allocation follows
      // its initialisation record and goes without CFLAG_INLINE_ZEROS.
      if (!initialised(cb, k)) {
        initRecord(cb);
        out.self(c);
        return;
      }
      int fields = 0;
      const bool small = count_inline_init_fields(cb, &fields);
      codeattribute* self = out.self(c);
      if (!small) return;
      self->q.flags2 |= CFLAG_INLINE_ZEROS;
      gen_inline_field_init(out, c, o_, cb);
      return;
    }
    case OPC_NEWARRAY: {
      const codeattribute* prev = k > 0 ? bb->code[k - 1] : nullptr;
      // The length is known only if the record just before pushes a constant; otherwise 0 is used,
      // which fails the small-length test. A constant 2 followed by newarray yields the allocation
      // and two stores.
      const int n = prev && Get_OPC(prev->op) == OPC_ICONST ? int32_t(prev->q.imm) : 0;
      codeattribute* self = out.self(c);
      if (!is_small_array_length(n)) return;
      // Set before the stores are written: they are copies of c, and gen_inline_array_init does
      // not set this flag itself.
      self->q.flags2 |= CFLAG_INLINE_ZEROS;
      gen_inline_array_init(out, c, o_, n);
      return;
    }
    case OPC_ANEWARRAY:
    case OPC_MULTIANEWARRAY: {
      ClassClass* cb = reinterpret_cast<ClassClass*>(uintptr_t(c->word[5]));
      if (!resolved(c) || initialised(cb, k)) {
        out.self(c);
        return;
      }
      // The copy stays the allocation and c becomes the initialisation behind it, so the copy has
      // to be taken before c is rewritten.
      out.copy(c);
      codeattribute* self = out.self(c);
      self->op = (self->op & ~0xFFu) | OPC_CLSINITIALIZE;
      self->q.imm = uint32_t(uintptr_t(cb));
      self->q.flags2 |= CFLAG_INIT_AFTER_ARRAY;
      return;
    }
    case OPC_SCONST: {
      ClassClass* string = vmStringClass();
      if (resolved(c) && string && !initialised(string, k)) initRecord(string);
      out.self(c);
      return;
    }
    default: {  // static field accesses
      const auto* fb = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]));
      if (resolved(c) && fb && !initialised(fb->clazz, k)) initRecord(fb->clazz);
      out.self(c);
      return;
    }
  }
}

// One zero store per non-static field of a new object, the class's own
// fields first, then each superclass's; their operands are in place.
void Transformation::gen_inline_field_init(Output& out, codeattribute* c, int slot, const ClassClass* cb) {
  for (const ClassClass* kk = cb; kk; kk = kk->superclass)
    for (int i = 0; i < kk->fields_count; ++i) {
      const jvm::fieldblock& fb = kk->fields[i];
      if (fb.access & jvm::ACC_STATIC) continue;
      const char s = fb.signature[0];
      codeattribute* store = out.copy(c);
      // Signatures other than J, F and D take the int store; reference fields do not get here,
      // because count_inline_init_fields turned their class down.
      store->op = s == 'J' ? OPC_LPUTFIELD : s == 'F' ? OPC_FPUTFIELD : s == 'D' ? OPC_DPUTFIELD : OPC_IPUTFIELD;
      store->word[1] = 0;
      store->word[5] = uint32_t(uintptr_t(&fb));
      store->q.first.data = uint16_t(slot);
      store->q.second.data = 0;
      store->q.flags2 |= CFLAG_INLINE_ZEROS | CFLAG_PREPARED;
    }
}

// One zero store per element of a new array of n elements, index 0 first.
void Transformation::gen_inline_array_init(Output& out, codeattribute* c, int slot, int n) {
  // Indexed by the newarray type code less 4, in the order the JVM specification gives: boolean,
  // char, float, double, byte, short, int, long. Code 10, an int array, picks entry 6; booleans
  // share the byte store.
  static const struct {
    uint32_t op;
    uint16_t valueTag;
  } kStores[] = {
      {OPC_IASTORE | IALOAD_OP_B << 16, 0x13}, {OPC_IASTORE | IALOAD_OP_C << 16, 0x13},
      {OPC_FASTORE, 0x53},                     {OPC_DASTORE, 0x43},
      {OPC_IASTORE | IALOAD_OP_B << 16, 0x13}, {OPC_IASTORE | IALOAD_OP_S << 16, 0x13},
      {OPC_IASTORE | IALOAD_OP_I << 16, 0x13}, {OPC_LASTORE, 0x33},
  };
  JIT_CHECK(c->operand >= 4 && c->operand <= 11);
  const auto& kind = kStores[c->operand - 4];
  for (int i = 0; i < n; ++i) {
    codeattribute* store = out.copy(c);
    // The record has been counted by now, and this pass has no array slot to which source units
    // could be added.
    if (out.counting()) continue;
    store->op = kind.op;
    store->q.flags2 |= CFLAG_PREPARED;
    // The copy still carries operand fields of the allocation, so the list is emptied before
    // array, index and value are added in that order.
    store->q.list = nullptr;
    codeattribute** at = &out.array()[out.position() - 1];
    add_source_unit(0x21, uint16_t(slot), at, minfo_);
    add_source_unit(0x13, uint16_t(i), at, minfo_);
    add_source_unit(kind.valueTag, 0, at, minfo_);
  }
}

// Replaces a stack shuffle by the moves that expand_stack_operation lists. A negative count means
// an operand layout it rejects, and the 1 returned then ends the whole transformation.
int Transformation::stackOperation(Output& out, bbattribute*, codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  stack_move moves[6];
  const int n = expand_stack_operation(opc, c->word[1], t_, f_, o_, moves);
  if (n < 0) {
    static const char* const kNames[] = {"DUP", "DUP2", "DUPX1", "DUP2X1", "DUP1X2", "DUP2X2", "SWAP"};
    if (opc == OPC_DUP2X2)
      fprintf(stderr, "Illegal DUP2X2 layout %08x\n", c->word[1]);
    else
      fprintf(stderr, "Illegal %s!!\n", kNames[opc - OPC_DUP]);
    return 1;
  }
  if (n == 0) {
    codeattribute* nop = out.copy(c);
    nop->op = (nop->op & ~0xF00FFu) | OTHERS_OP_NOP << 16;
    return 0;
  }
  // A dup, a dup_x2 and a swap are written as fresh copies only; the other
  // forms rewrite their own record as the last move.
  const bool ownLast = opc != OPC_DUP && opc != OPC_DUPX2 && opc != OPC_SWAP;
  const codeattribute original = *c;
  for (int i = 0; i < n; ++i) {
    codeattribute* m = ownLast && i == n - 1 ? out.self(c) : out.copy(&original);
    m->op = (original.op & ~0xFFu) | moves[i].opc;
    m->q.first.data = uint16_t(moves[i].from);
    m->q.destination.data = uint16_t(moves[i].to);
  }
  if (opc == OPC_SWAP) {
    if (moves[0].opc == OPC_FMOVE || moves[0].opc == OPC_DMOVE)
      out.raiseFpMax(g_);
    else
      out.raiseIntMax(o_, 1);
  }
  return 0;
}

// Splits a pop of several slots into single pops, each with stack indexes one lower than the last.
// With t_ = 4 and o_ = 2 these go from 4 to 3 and from 3 to 2. When the record has a nonzero kind,
// c itself takes the last integer step and keeps its opcode.
void Transformation::pops(Output& out, codeattribute* c) {
  const int n = c->operand;
  if (n == 0) {
    codeattribute* self = out.self(c);
    self->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
    return;
  }
  const int ni = t_ - o_, nf = f_ - g_;
  JIT_CHECK(out.counting() || n == ni + nf);
  for (int top = f_; top > f_ - nf; --top) {
    codeattribute* pop = out.copy(c);
    pop->op = OPC_POP;
    pop->fp_in = int16_t(top);
    pop->fp_out = int16_t(top - 1);
  }
  const bool check = opcodeKind(c->op) != 0;
  int top = t_;
  for (int k = 0; k < ni - (check ? 1 : 0); ++k, --top) {
    codeattribute* pop = out.copy(c);
    pop->op = OPC_POP;
    pop->int_in = int16_t(top);
    pop->int_out = int16_t(top - 1);
  }
  if (check) {
    codeattribute* self = out.self(c);
    self->int_in = int16_t(top);
    self->int_out = int16_t(top - 1);
  }
}

int Transformation::record(Output& out, bbattribute* bb, int k, codeattribute* c) {
  k_ = k;
  t_ = c->int_in;
  o_ = c->int_out;
  f_ = c->fp_in;
  g_ = c->fp_out;
  if (!out.counting()) {
    // Cleared before any copy is made, so that copies of c start without old flags and tags as
    // well.
    c->q.flags = 0;
    c->q.flags2 = 0;
    c->q.destination.tag = c->q.work.tag = c->q.first.tag = c->q.second.tag = 0;
  }
  const uint32_t opc = Get_OPC(c->op);
  switch (opc) {
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
    case OPC_IASTORE: case OPC_LASTORE: case OPC_FASTORE: case OPC_DASTORE: case OPC_AASTORE:
    case OPC_EADDR: case OPC_ACMP1: case OPC_MONITOR: case OPC_ARRAYLENGTH: case OPC_ATHROW:
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD:
      checks(out, c);
      return 0;
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
    case OPC_ANYINVOKE:
      invocation(out, c);
      return 0;
    case OPC_NEW: case OPC_NEWARRAY: case OPC_ANEWARRAY: case OPC_MULTIANEWARRAY: case OPC_SCONST:
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC:
      allocation(out, bb, k, c);
      return 0;
    case OPC_DUP: case OPC_DUP2: case OPC_DUPX1: case OPC_DUP2X1: case OPC_DUPX2: case OPC_DUP2X2: case OPC_SWAP:
      return stackOperation(out, bb, c);
    case OPC_POPN: pops(out, c); return 0;
    default: out.self(c); return 0;
  }
}

// The copies of the arguments that arrive in registers, the receiver first.
void Transformation::argumentCopies(Output& out, codeattribute* first, bool* registersOnly) {
  const methodblock* mb = minfo_->mb_back_chain;
  int local = 0, ints = 0, fps = 0;
  auto copy = [&](uint32_t opc, uint16_t type) {
    // Only arguments that start within the first three integer words are copied; a long that
    // starts at the third still is.
    if (ints >= 3) return;
    codeattribute* c = out.copy(first);
    c->op = opc;
    c->q.destination.tag = uint16_t(type | MC_LOCAL);
    c->q.destination.data = uint16_t(local);
    c->q.first.tag = uint16_t(type | MC_ARGUMENT);
    // The low byte is the integer argument position, the high byte the local. In a static method
    // (DI) the int is argument 0 but local 2, which gives 0x0200.
    c->q.first.data = uint16_t(ints | (local & 0xFF) << 8);
  };
  if (!(mb->fb.access & jvm::ACC_STATIC)) {
    copy(OPC_ALOCALCOPY, TP_OBJECT << 4);
    local = ints = 1;
  }
  const char* s = mb->fb.signature;
  JIT_CHECK(*s == '(');
  ++s;
  while (local < mb->args_size) {
    const char ch = *s++;
    switch (ch) {
      case 'B': case 'C': case 'I': case 'S': case 'Z': copy(OPC_ILOCALCOPY, TP_INT << 4); local += 1; ints += 1; break;
      case 'L':
        copy(OPC_ALOCALCOPY, TP_OBJECT << 4);
        local += 1;
        ints += 1;
        while (*s && *s != ';') ++s;
        ++s;
        break;
      case '[':
        copy(OPC_ALOCALCOPY, TP_OBJECT << 4);
        local += 1;
        ints += 1;
        while (*s == '[') ++s;
        // An array is one word whatever its dimensions and element type, so the rest of its
        // signature is only skipped.
        if (*s == 'L') {
          while (*s && *s != ';') ++s;
        }
        ++s;
        break;
      case 'J': copy(OPC_LLOCALCOPY, TP_LONG << 4); local += 2; ints += 2; break;
      case 'F': local += 1; fps += 1; break;
      case 'D': local += 2; fps += 1; break;
      case ')': local += 1; break;
      default:
        jit_method_gen_printf(minfo_, "%c\n", ch);
        JIT_CHECK(!"signature character");
    }
  }
  *registersOnly = ints <= 3 && fps == 0 && ints != 0;
  // Two ints in a static method give 3; no arguments, a fourth integer word or any floating-point
  // argument gives 0.
  if (!out.counting()) minfo_->n_expand_locals_by_arg = uint16_t(*registersOnly ? ints + 1 : 0);
}

// Sizes the block, then writes it. A rejected stack operation already shows in the sizing pass,
// before the block's array is touched.
int Transformation::block(int i, bbattribute* bb, bool isEntry) {
  block_ = bb;
  decisions_ = static_cast<uint8_t*>(wmem_alloc(minfo_->wsid_local, uint32_t(bb->n_code) + 8));
  memset(decisions_, 0, uint32_t(bb->n_code) + 8);
  const bool handler = (bb->attr & BBATTR_HANDLER_START) != 0;
  jit_method_debug_printf(minfo_, "enter BB [%d]: max_int_stack %d max_fp_stack %d\n", i, bb->max_int, bb->max_fp);
  // The sizing pre-pass.
  int extra = handler ? 1 : 0;
  const int saveInvokes = invokes_, saveMax = maxArgs_;
  {
    Output count(minfo_, bb, nullptr, true);
    bool ignored;
    if (isEntry) argumentCopies(count, bb->code[0], &ignored);
    const int before = count.written();
    for (int k = 0; k < bb->n_code; ++k) {
      const int w = count.written();
      if (record(count, bb, k, bb->code[k]) != 0) return 1;
      // One is taken off for the record's own place: an array load with both checks writes four
      // records and so adds three.
      extra += count.written() - w - 1;
    }
    extra += before;
  }
  invokes_ = saveInvokes;
  maxArgs_ = saveMax;
  const int n = bb->n_code;
  codeattribute** array = bb->code;
  if (extra > 0) {
    array = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(n + extra) * sizeof(codeattribute*)));
    if (!array) {
      fprintf(stderr, "not enough memory\n");
      return 1;
    }
  }
  // Emission into the new array (or the block's own, which it rewrites in
  // step with the reads).
  codeattribute** input = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid_local, uint32_t(n) * sizeof(codeattribute*) + 4));
  // Reading from a snapshot keeps the sequence of input records intact when array is the block's
  // own array and is overwritten during the loop.
  memcpy(input, bb->code, uint32_t(n) * sizeof(codeattribute*));
  Output out(minfo_, bb, array, false);
  if (handler) {
    // This is the record handlerUsesObject looks for at the start of a handler. Its stack indexes
    // repeat the input tops of the first record, so it leaves the stack heights alone.
    codeattribute* link = out.fresh(OPC_OBJECTLINK);
    link->int_in = link->int_out = input[0]->int_in;
    link->fp_in = link->fp_out = input[0]->fp_in;
  }
  if (isEntry) {
    codeattribute* first = input[0];
    // Cleared before argumentCopies runs, because each argument copy starts as a copy of this
    // record.
    first->q.flags = first->q.flags2 = 0;
    first->q.work.tag = 0;
    for (unit* u : {&first->q.destination, &first->q.first, &first->q.second}) {
      u->tag = 0;
      u->byte1 = u->byte2 = 0;
    }
    // The entry starts on empty stacks: the record and every argument copy
    // made from it carry stack indexes 0, not the simulation's -1.
    first->int_in = first->int_out = first->fp_in = first->fp_out = 0;
    bool registersOnly;
    argumentCopies(out, first, &registersOnly);
  }
  for (int k = 0; k < n; ++k)
    if (record(out, bb, k, input[k]) != 0) return 1;
  jit_method_debug_printf(minfo_, "exit BB [%d]: max_int_stack %d max_fp_stack %d\n", i, bb->max_int, bb->max_fp);
  if (extra > 0) {
    jit_method_debug_printf(minfo_, "Verifying Codesize %d (used) %d (allocated)\n", out.position(), n + extra);
    JIT_CHECK(out.position() <= n + extra);
    // n_code will cover the whole array, so slots that were not written are filled with
    // no-operations.
    for (int k = out.position(); k < n + extra; ++k) {
      auto* nop = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
      memset(nop, 0, sizeof *nop);
      nop->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
      nop->int_in = nop->int_out = nop->fp_in = nop->fp_out = -1;
      array[k] = nop;
    }
    // Replaced only now: during the loop, allocation reads bb->code[k - 1] to see the input record
    // in front of a newarray.
    bb->code = array;
    bb->n_code = n + extra;
    codeAdded_ += extra;
  }
  return 0;
}

int Transformation::run() {
  FILE* debug = minfo_->channels[CH_DEBUG];
  if (debugOn(minfo_)) jit_fprintf(debug, "Entering Bytecode Transformation\n");
  dump_method_info(minfo_, debug);
  dump_codeattr(minfo_, debug);
  bbattribute* entry = minfo_->bb_table[0];
  // The first successor of block 0 is where the method starts, so that block alone gets the
  // argument copies.
  const int entryBlock = minfo_->bb_table[entry->fwd_entry[0]]->bb_id;
  for (int i = 1; i < minfo_->n_bb - 1; ++i) {
    bbattribute* bb = minfo_->bb_table[i];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    if (bb->n_code == 0) continue;
    // A failure returns before the method's totals are updated, though blocks already done keep
    // their new code.
    if (block(i, bb, i == entryBlock) != 0) return 1;
  }
  minfo_->n_code += codeAdded_;
  minfo_->max_nargments = maxArgs_;
  minfo_->n_invoke = invokes_;
  dump_method_info(minfo_, debug);
  dump_codeattr(minfo_, debug);
  if (debugOn(minfo_)) jit_fprintf(debug, "Leaving Bytecode Transformation\n");
  return 0;
}

}  // namespace

// Returns 0 on success and 1 when a stack operation is illegal or a block's new code array cannot
// be allocated.
int bytecode_transformation(methodinformation* minfo) { return Transformation(minfo).run(); }

}  // namespace torvane
