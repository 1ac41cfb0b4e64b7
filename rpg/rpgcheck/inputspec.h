// Input specifications: record lines (with their AND/OR lines) that identify
// the records of a file, and the field lines below them, with the control
// levels and matching fields they build across the records of the program.
// Each line leaves one summary record (kind 1) in the intermediate output.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/dictionary.h"

namespace rpgcheck {

// Line kinds of a summary record.
enum input_line_kind : std::uint16_t { kInputRecordLine = 0, kInputAndOrLine = 1, kInputFieldLine = 2 };

// Sizes of the summary records.
constexpr std::uint32_t kInputRecordSummarySize = 68;
constexpr std::uint32_t kInputAndOrSummarySize = 64;
constexpr std::uint32_t kInputFieldSummarySize = 72;

// A field that an external description supplies to an input record: the
// values the field line summary takes from it.
struct external_input_field {
  std::int32_t ccsid = 0;
  std::uint16_t null_capable = 0;  // 1: null-capable under ALWNULL(*USRCTL)
  std::uint32_t value = 0;         // carried into the summary
};

// Clears the input state for a new run.
void reset_input_specs();
// One fixed-form input line (the reader's current line): classified as a
// record line, an AND/OR line or a field line of the current record.
void input_spec_statement();
// After the last input line: the open control-level and matching-field
// groups are ended, and a look-ahead record without fields is reported.
void finish_input_specs();
// Defines the fields that the record formats of externally described input
// files bring into the program (under the names input lines or PREFIX give
// them), once per run.
void define_described_input_fields();
// Whether input lines were met since the last finish_input_specs().
bool input_specs_open();

// The routines of the line kinds (the statement above calls them).
void check_input_record(dict_entry* file, int kind, std::uint16_t error_mark);
void check_input_external_record(dict_entry* format, int kind, std::uint16_t error_mark);
void check_input_and_or();
void check_frr_group();
void check_input_field(int internal_length, const external_input_field* external, int kind);
int check_input_external_field();

}  // namespace rpgcheck
