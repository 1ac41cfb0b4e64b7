// File descriptions: what the file statements say of each file (type,
// designation, device, program- or externally described, the keywords the
// output and input checks read), the run's list of files in definition
// order, and the record formats and fields that an external description
// gives. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/filerecords.h"

namespace rpgcheck {

class run_context;

// A fixed-form file statement (the current line): a new file, or keywords
// that continue the previous one.
void file_spec_statement(run_context& run);
// Gives each program-described printer file without an overflow indicator
// the first free one of OA-OG, OV (once, before the output checks).
void assign_overflow_indicators();

// Completes the last file statement (reads the external description of an
// externally described file once its keywords are known); called at the
// first statement after the file statements.
void finish_file_specs();
// Reads the record formats and fields of an externally described file from
// its description; false when the description was not delivered.
bool read_file_description(dict_entry* file);

// The first externally described file whose description was not delivered,
// or none.
dict_entry* file_without_description();

// Operations a file allows (bit numbers of file_details::operations).
enum file_operation_flag : int {
  kOpOpen = 0, kOpAny = 1, kOpRead = 2, kOpReade = 3, kOpReadp = 4, kOpReadc = 5, kOpReadpe = 6, kOpChain = 7,
  kOpSetll = 8, kOpSetgt = 9, kOpWrite = 10, kOpUpdate = 11, kOpDelete = 12, kOpForce = 13, kOpOutputFile = 14,
  kOpExfmt = 15, kOpFeod = 16, kOpAcq = 17, kOpRel = 18, kOpNext = 19,
};
// Whether the file's statement allows the operation (false for a file in error).
bool file_allows(dict_entry* file, int operation);
// The files in processing order: primary, secondary, then the others, each
// group in order of definition; linked through file_details::next_in_order.
dict_entry* first_file_in_order();

}  // namespace rpgcheck
