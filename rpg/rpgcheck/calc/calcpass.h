// The calculation statements' front end: operation codes, the stack of open
// structured operations with the listing's nesting marks, and the end of the
// calculations of a procedure.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

namespace rpgcheck {

class run_context;

// Operation indexes of the operation-code table (names in alphabetical
// order from 2, ACQ, to 163, Z-SUB).
enum opcode_index : int {
  kOpcNone = 0, kOpcBad = 1,
  kOpcAndFirst = 6, kOpcAndLast = 11,
  kOpcBegsr = 12,
  kOpcCab = 15, kOpcCabLast = 21,
  kOpcCas = 25, kOpcCasLast = 31,
  kOpcDefine = 42,
  kOpcDo = 45, kOpcDou = 46, kOpcDouLast = 52, kOpcDow = 53, kOpcDowLast = 59,
  kOpcElse = 62, kOpcElseif = 63,
  kOpcEnd = 64, kOpcEndcs = 65, kOpcEnddo = 66, kOpcEndfor = 67, kOpcEndif = 68, kOpcEndmon = 69,
  kOpcEndsl = 70, kOpcEndsr = 71,
  kOpcEval = 72,
  kOpcFor = 79,
  kOpcGoto = 82,
  kOpcIf = 83, kOpcIfLast = 89,
  kOpcIter = 91,
  kOpcKfld = 92, kOpcKlist = 93,
  kOpcLeave = 94,
  kOpcMonitor = 101,
  kOpcOnError = 109,
  kOpcOrFirst = 111, kOpcOrLast = 116,
  kOpcOther = 117,
  kOpcParm = 119, kOpcPlist = 120,
  kOpcReade = 124, kOpcReadpe = 126,
  kOpcReturn = 130,
  kOpcSelect = 133,
  kOpcTag = 144,
  kOpcWhen = 152, kOpcWhenLast = 158,
  kOpcLast = 163
};

// The index of an operation name (upper case, without extenders); 1 for an
// unknown name. An unknown name of more than three characters that begins
// with END gives END and sets end_prefix.
PLAT_TEST_EXPORT int lookup_opcode(const char* name, int length, bool* end_prefix);
// The name of an operation index ("" for 0 and 1).
PLAT_TEST_EXPORT const char* opcode_name(int index);

// Once a run, before any statement is read: a clean calculation state, the
// scanner's character classes and special words, the linked expression
// programs and the marker entries.
void set_up_calc_parser();
// Starts the calculations of a procedure (main or sub).
void reset_calc_state();
// Checks the current calculation statement (fixed form, or a line of a
// free-form block) and sets the nesting marks of its listing line.
void check_calc_statement(run_context& run);

// Ends the calculations of a procedure: open structures and an open
// subroutine are reported and closed.
void finish_calc_pass();

}  // namespace rpgcheck
