// Generated input field lines of externally described records: one input
// field line per field of a record format, the programmer's field lines
// matched to them and merged in, then delivered one by one to the input
// field parser. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/file/filespec.h"

namespace rpgcheck {

// Discards the previous lists and builds the lines of the record format;
// statement is where messages about the format's lines go.
void build_generated_input_lines(dict_entry* format, std::uint32_t statement);
// Matches the current field line (the reader's line) to a generated line:
// 0 matched, 4 no such field, 5 named already or conflicting, 6 a prefixed
// field named twice through its external name.
int match_input_field_line();
// Appends a copy of the current field line to the recorded lines.
void record_input_field_line(bool external_name_given, bool prefix);
// Copies the recorded lines' columns into their generated lines.
void merge_input_field_lines();
void free_input_field_lines();
// Puts the next generated line into the reader's line: 0 (or 7 when the
// prefix replaced the whole name) with its field and length, 2 when none
// is left. A line whose name cannot be made or used is reported and gives
// 3 without a field: it is listed, not parsed.
int next_generated_input_line(int& length, format_field_node*& field);
// Checks and clears the columns a converted or null-capable field leaves
// blank on the current generated line.
void check_generated_field_columns(const format_field_node& field);
// Upper-cases text up to its first blank, its end or n characters.
std::string upper_token(const char* text, std::size_t n);

}  // namespace rpgcheck
