// The patch sites the scheduling buffer moves: the records of the
// test-and-throw checks (their jumps' displacements, which the exception
// stubs settle) and the data-table entries (the address fields the
// DATATABLE SECTION fills). An instruction in the buffer names its patch
// site inside the buffer until it reaches the code.
#pragma once

#include <cstdint>

namespace torvane {

struct codeattribute;
struct instgenattribute;

// One check site. Both passes append the same records in the same order:
// the emitting pass finds the sizing pass's short-jump decision in its
// slot.
struct test_and_throw_record {
  uint32_t cp_patch;  // sizing pass: the byte count after the jump; emitting pass: the displacement's address
  int32_t disp;
  uint32_t exception_code;
  int32_t param1;
  int32_t param2;
  int16_t kind;
  int16_t is_short;
  int16_t sp_offset;
  int16_t fp_drop;    // x87 entries the stub pops before the thrower runs
  int32_t position;   // the bytecode offset of the check, for the position map
  int16_t scheduled;  // the jump went through the scheduling buffer
};

// The records of a compile: the array, its end, and the two cursors (the
// next record, the first without its stub).
struct test_and_throw_records {
  test_and_throw_record* first = nullptr;
  test_and_throw_record* limit = nullptr;
  test_and_throw_record* append = nullptr;
  test_and_throw_record* stub = nullptr;
};

struct datatable_entry {
  datatable_entry* next;
  uint8_t* patch;           // the 32-bit operand that receives the block's address
  codeattribute* contents;  // the owning quadruple (tables), null for constants
  uint32_t value2;          // second word of an 8-byte constant; -1 otherwise
  uint32_t value;           // the (first) constant word, or the owner's block
  uint8_t kind;
};

// Called as a buffered instruction reaches the code at code_end: every
// check record and data-table entry whose patch site was old_location
// (inside the buffer) moves to the instruction's last byte or word.
void relocate_throw_patch(instgenattribute* st, const uint8_t* old_location, uint8_t* code_end);

// The entries whose address field was at old_patch (an instruction in the
// scheduling buffer) now name new_patch; answers how many moved.
int relocate_datatable_patch(instgenattribute* st, const uint8_t* old_patch, uint8_t* new_patch);
}  // namespace torvane
