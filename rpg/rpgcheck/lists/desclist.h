// The listing's description sections: the expanded external descriptions of
// the files in use (*EXPDDS), the lines generated for externally described
// fields, and the table of output positions. Nothing is written without a
// listing. Internal to rpgcheck.
#pragma once

#include <string>

#include "rpg/rpgcheck/file/filespec.h"

namespace rpgcheck {

// The type and length columns of one described field (from column 49) in
// the listing's line buffer.
void format_field_columns(int column, const format_field_node& field);

// One record format of a file: its line (when asked), then one line per
// field with its program and external names, type, length and usage.
// Gives the number of fields listed.
int list_format_fields(dict_entry* format, bool show_format_line, bool show_external_names);

// Every externally described file of the run with its formats and fields
// (with *EXPDDS).
void list_external_descriptions();

// A source line for a field taken from an external description, listed
// under the current statement: flag 0 marks it as a comment "(NOTOUT)".
// A field marked for a note gets one note line after it.
struct source_entry;

// The line belongs to `source` (a generated source: listed with *EXPDDS).
void list_generated_field_line(const format_field_node& field, const std::string& name,
                               const std::string& external_name, int flag, bool note,
                               source_entry* source = nullptr);

// The output positions of the fields and constants of the output
// specifications, from the descriptors the output pass left.
void list_output_positions();

}  // namespace rpgcheck
