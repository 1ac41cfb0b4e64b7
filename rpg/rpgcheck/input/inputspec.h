// Input specifications: record lines (with their AND/OR lines) that identify
// the records of a file, and the field lines below them, with the control
// levels and matching fields they build across the records of the program.
// Each line leaves one summary record (kind 1) in the intermediate output.
// Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"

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
// An input line is met: the input specifications are open.
void open_input_specs();

// The routines of the line kinds (the statement above calls them).
void check_input_record(dict_entry* file, int kind, std::uint16_t error_mark);
void check_input_external_record(dict_entry* format, int kind, std::uint16_t error_mark);
void check_input_and_or();
void check_frr_group();
// Ends the control-level and matching-field groups of the record line before
// (its lengths are compared with the first group's), once another record
// line or the end of the input section follows it.
void end_input_record();
void check_input_field(int internal_length, const external_input_field* external, int kind);
int check_input_external_field();

// Record lines naming neither a file nor a record format of the program.
void input_record_of_unknown_name(const std::string& name);
// The first externally described input file whose description was not
// delivered, or none.
dict_entry* input_file_without_description();
// Whether the current record line is one of a record format.
bool input_record_external();
// The column pairs of the last externally described field line that were
// reported: bits 0-4 for columns 63, 65, 69, 71 and 73.
std::uint8_t external_field_faults();
bool file_has_match_fields(dict_entry* file);

// The statements (inputstatement.cpp): one input line, classified and
// checked against the line before it.
void input_statement();
// The end of the input section: the records of externally described files
// the program did not name get their input lines (once per run).
void end_input_section();
bool input_match_fields_used();

// After the last statement (inputfields.cpp): define_input_fields defines
// every input field that no statement defined from the first input line
// naming it; check_input_fields then checks each field line's summary record
// against the definition and repairs it in place.
void define_input_fields();
void check_input_fields();
// The class, format and length rules of one field line's record.
void check_input_field_definition(dict_entry* field, std::uint8_t* record);
bool input_type_compatible(dict_entry* field, const std::uint8_t* record);
// The positions a field takes in the input format the record gives.
std::uint32_t input_length_for_type(dict_entry* field, const std::uint8_t* record);
// Whether input record lines of the source name the file.
bool file_has_input_records(dict_entry* file);

}  // namespace rpgcheck
