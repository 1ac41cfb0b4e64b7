// The records the stack mapping leaves for every later phase: the type
// codes of stack slots, locals and stack-map entries, the flags it sets in
// an instruction word, the local-variable and constant tables, and the
// maps of the operand stack at calls and throws.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/vmapi/linkvector.h"

#include <cstdint>

namespace torvane {

struct methodinformation;

// Type codes of trace-stack entries, stack-map entries and local-variable
// attributes.
constexpr uint32_t LREG_INT_TYPE = 0x1;
constexpr uint32_t LREG_REF_TYPE = 0x2;
constexpr uint32_t LREG_OBJ_TYPE = 0x4;
constexpr uint32_t LREG_ARRAY_TYPE = 0x8;
constexpr uint32_t LREG_LONG1_TYPE = 0x20;
constexpr uint32_t LREG_LONG2_TYPE = 0x40;
constexpr uint32_t LREG_NONBOOL = 0x200;
constexpr uint32_t LREG_FLOAT_TYPE = 0x400;
constexpr uint32_t LREG_DOUBLE1_TYPE = 0x800;
constexpr uint32_t LREG_DOUBLE2_TYPE = 0x1000;
constexpr uint32_t LREG_DEREFERENCED = 0x400000;
constexpr uint32_t LREG_NOT_CACHED = 0x8000000;        // set aside: never ranked, never given a register
constexpr uint32_t LREG_STORE_MARK = 0x4000000;        // the tables of the stack mapping
constexpr uint32_t LREG_DEF_OUTSIDE_LOOP = 0x4000000;  // the same bit in the quadruple phase's tables
constexpr uint32_t LREG_READ = 0x10000000;
constexpr uint32_t LREG_WRITTEN = 0x20000000;
constexpr uint32_t LREG_FIRST_READ = 0x40000000;
constexpr uint32_t LREG_FIRST_WRITTEN = 0x80000000u;

// Flags the simulation sets in an instruction word.
constexpr uint32_t CATTR_ARRAY_BASE = 0x200000;
constexpr uint32_t CATTR_ARRAY_INDEX = 0x400000;
constexpr uint32_t CATTR_NO_NULLCHECK = 0x800000;
constexpr uint32_t CATTR_NO_BOUNDCHECK = 0x1000000;
constexpr uint32_t CATTR_TRIVIAL_INVOKE = CATTR_NO_BOUNDCHECK;  // the same bit on an invocation
constexpr uint32_t CATTR_ARG_REF = 0x2000000;
constexpr uint32_t CATTR_HANDLE_DEREF = 0x4000000;
constexpr uint32_t CATTR_HANDLE_ARRAY = 0x8000000;

// Bits of methodinformation::method_flags_stack.
constexpr uint32_t STACK_FLAG_FLOAT_IN_LOOP = 0x2;
constexpr uint32_t STACK_FLAG_DOUBLE = 0x4;
constexpr uint32_t STACK_FLAG_CLASS_CHECK = 0x10;
// method_attrib: block 0 alone has a local-variable table.
constexpr uint32_t MATTR_NO_BB_LOCAL_TBL = 0x80000000u;

// One operand-stack slot of the simulation.
struct trace_entry {
  uint32_t attrib;
  int32_t org_local;       // the local it was loaded from, an integer constant, or -1
  codeattribute** org_pc;  // the slot of the instruction that pushed it, or none
  uint32_t reserved;
};

// One local (entries 0 .. nlocals-1) or its handle entry (nlocals + v).
struct lvar_entry {
  int32_t idx;
  uint32_t attrib;
  int32_t cnt;     // integer-class accesses; of a handle: accesses through it
  int32_t fp_cnt;  // float and double accesses; of a handle: checked array accesses
};

// One constant of a block's (or the method's, or a loop's) four-entry
// table. key_type has the local-table type bits (1 int or reference, 0x20
// long, 0x400 float, 0x800 double, 0x10 string) and, from the quadruple
// phase on, the constant's kind in bits 16 to 19 (the operand class:
// MC_POS_LITERAL, MC_NEG_LITERAL, MC_IdxLITERAL or MC_GENCONST).
struct const_entry {
  uint32_t key_type;
  int32_t use_count;
  uint32_t value;
  int32_t first_bb;
};
static_assert(sizeof(const_entry) == 16);
constexpr int kConstTableSize = 4;
inline int const_entry_kind(const const_entry& e) { return int((e.key_type >> 16) & 0xF); }

// The operand stack at a call or throw: `count` entries after a header of
// the same size. A call's argument words are its last entries.
struct stackmap_desc;
struct stackmap_entry {
  stackmap_desc* desc;  // what is known of the value, or none
  uint32_t attrib;
  codeattribute** org_pc;
};
struct stackmap {
  int32_t count;
  int32_t reserved[2];
  stackmap_entry entries[1];
};
// What is known of a value on the stack: a chain of type descriptions (the
// class, a field or method record whose signature gives the type, or the
// type descriptor's text), or an int value range, which ends a chain.
struct stackmap_desc {
  uint8_t flags;    // STACKMAP_DESC_NEW: a freshly allocated object
  uint8_t kind;     // STACKMAP_DESC_CLASS .. STACKMAP_DESC_RANGE
  uint16_t length;  // of a descriptor text
  union {
    const void* record;  // ClassClass, or a field or method block
    const char* text;    // not terminated
    int32_t low;
  };
  union {
    stackmap_desc* next;
    int32_t high;
  };
};
constexpr uint8_t STACKMAP_DESC_NEW = 0x1;
constexpr uint8_t STACKMAP_DESC_CLASS = 0;
constexpr uint8_t STACKMAP_DESC_RECORD = 1;
constexpr uint8_t STACKMAP_DESC_TEXT = 2;
constexpr uint8_t STACKMAP_DESC_RANGE = 3;

// The machine's java/lang/String class, or none before attachment.
inline ClassClass* vmStringClass() {
  const uint32_t address = gInterface.lv[jvm::LV_CLASS_STRING];
  return address ? *reinterpret_cast<ClassClass**>(uintptr_t(address)) : nullptr;
}
// A class the machine has initialised.
inline bool classInitialised(const ClassClass* cb) { return cb && (cb->flags & jvm::CCF_Initialized); }

// put_const_table: the new count of a table after one use of a constant.
int put_const_table(methodinformation* minfo, int n, const_entry* table, uint32_t keyType, uint32_t value, int count,
                    int firstBb);
// Writes the stack map of the call or throw in a code-array slot to the
// method's map trace.
void dump_stackmap(methodinformation* minfo, codeattribute** slot);

}  // namespace torvane
