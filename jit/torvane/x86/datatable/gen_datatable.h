// Constant data blocks laid out after the method body: an instruction that
// reads a block is emitted with a 32-bit placeholder address and registers
// an entry; the DATATABLE SECTION lays every block out (after one 32-byte
// alignment) and writes its address into the placeholder.
#pragma once

#include "jit/torvane/x86/scheduler/patch_sites.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <cstdint>

namespace torvane {

enum : int {
  DATATABLE_LDCTABLE = 0,
  DATATABLE_TABLESWITCH = 1,
  DATATABLE_LOOKUPSWITCH = 2,
  DATATABLE_CONST4 = 3,
  DATATABLE_CONST8 = 4,
};

// Element types of a table load (the newarray numbering).
enum : uint32_t { LDCTABLE_FLOAT = 6, LDCTABLE_DOUBLE = 7, LDCTABLE_INT = 10, LDCTABLE_LONG = 11 };

// Empties the list and the sizing pass's count.
void gen_datatable_init(instgenattribute* st);
// Registers a block (emitting pass) or counts its size (sizing pass).
void add_datatable_entry(instgenattribute* st, codeattribute* owner, uint8_t* patch, int kind, uint32_t value,
                         uint32_t value2, int size);
int is_same_datatable_const(const datatable_entry* a, const datatable_entry* b);
// The section: every registered block at the current code position (the
// sizing pass counts the bytes the registrations asked for).
void gen_datatable(instgenattribute* st);
// Loads a float (real4) or double constant onto the x87 top (the register
// the caller allocated): fld from a data-table copy of the value. Answers
// the instruction's length.
int gen_fld_datatable_const(instgenattribute* st, bool isDouble, uint32_t low, uint32_t high);
// Loads an int (dword) or long (qword) constant onto the x87 top by fild,
// the same way.
int gen_fild_datatable_const(instgenattribute* st, bool isQword, uint32_t low, uint32_t high);
// cmov dst, [a data-table copy of value] on cond (cmov takes no immediate).
int gen_cmov_datatable_const(instgenattribute* st, int cond, int dst, uint32_t value);
}  // namespace torvane
