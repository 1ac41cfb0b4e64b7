// Input specification statements: each input line is classified (record
// line of a program-described file or of a record format, AND/OR line,
// field line), checked against the line before it, and handed to its line
// parser. The record formats of externally described files get their input
// field lines generated from the description: when their record is left,
// and, for formats the program never names, when the input section ends.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/input/inputlines.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

enum input_kind : int {
  kEndOfInput = 0, kDefinitionLine = 1, kProgramRecord = 2, kExternalRecord = 3, kAndOrLine = 4,
  kProgramField = 5, kExternalField = 6, kErrorLine = 8,
};

// Transition entries: a message id, "SINP-01", or actions.
enum transition_action : int { kNothing = 0, kEndRecord = 1, kFinishExternal = 2 };
struct transition {
  const char* message;  // null: the actions apply
  int action;
  bool end_of_section;
};

constexpr transition kNone{nullptr, kNothing, false};
constexpr transition kR{nullptr, kEndRecord, false};
constexpr transition kX{nullptr, kFinishExternal, false};
constexpr transition kRE{nullptr, kEndRecord, true};
constexpr transition kXE{nullptr, kFinishExternal, true};
constexpr transition kE{nullptr, kNothing, true};
constexpr transition kAndOr{"RNF4011", 0, false};
constexpr transition kNoRecord{"RNF4093", 0, false};
constexpr transition kInternal{"SINP-01", 0, false};

// Row: kind of the previous input line; column: kind of the new one.
constexpr transition kTransitions[7][7] = {
    {kE, kNone, kNone, kNone, kAndOr, kNoRecord, kInternal},
    {kRE, kNone, kR, kR, kAndOr, kNoRecord, kInternal},
    {kRE, kR, kR, kR, kNone, kNone, kInternal},
    {kXE, kX, kX, kX, kAndOr, kInternal, kNone},
    {kRE, kR, kR, kR, kNone, kNone, kInternal},
    {kRE, kR, kR, kR, kAndOr, kNone, kInternal},
    {kXE, kX, kX, kX, kAndOr, kInternal, kNone},
};

struct statement_state {
  int previous_kind = 0;
  int expected_field = kProgramField;
  dict_entry* file = nullptr;
  dict_entry* format = nullptr;
  dict_entry* previous_file = nullptr;
  dict_entry* previous_format = nullptr;
  dict_entry* named_file = nullptr;    // the file a record line names
  std::uint32_t format_statement = 0;  // the record line of the current format
  bool section_ended = false;
  bool match_fields_used = false;
  bool first_input_statement = true;
  // The run's nine storage areas, laid out one after the other when the
  // input section ends; no statement reserves room in them yet.
  struct storage_area {
    std::uint32_t start = 0;
    std::uint32_t size = 0;
  };
  std::uint32_t area_base = 0;
  storage_area areas[9];
  std::uint32_t current_area = 0;
};

statement_state& ss() { return current_run().part<statement_state>(); }

std::string line_text(int first, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(first + i))));
  return out;
}

bool format_generated(dict_entry* format) {
  return (format_of(format).description_flags & kFormatInputGenerated) != 0;
}

bool belongs_to_file(dict_entry* format) {
  return format != nullptr && format->type == FORMAT_NAME && format_of(format).file != nullptr;
}

// The reader's line, statement and record, kept while generated lines take
// their place.
struct saved_line {
  saved_line() : statement(state().statement), ready(state().line_ready) {
    std::memcpy(line, state().line, sizeof line);
  }
  ~saved_line() {
    run_state& st = state();
    std::memcpy(st.line, line, sizeof line);
    st.statement = statement;
    st.line_ready = ready;
  }
  saved_line(const saved_line&) = delete;
  saved_line& operator=(const saved_line&) = delete;
  char line[sizeof run_state::line];
  std::uint32_t statement;
  bool ready;
};

// Lists the current (generated) line as a record of the generated source.
void list_generated_line(source_entry* source, std::uint32_t statement) {
  if (state().listing == nullptr || source == nullptr) return;
  source_record record;
  record.source = source;
  record.kind = 5;
  record.statement = statement;
  write_source_record(record, state().line);
}

// The generated field lines of the record format go through the field-line
// parser one by one.
void process_generated_lines(dict_entry* format, std::uint32_t statement, source_entry* source) {
  run_state& st = state();
  for (;;) {
    st.statement = statement;
    int length = 0;
    format_field_node* field = nullptr;
    const int result = next_generated_input_line(length, field);
    if (result == 2) break;
    list_generated_line(source, statement);
    list_error_markers();
    if (field == nullptr || line_char(6) == '*') continue;
    check_generated_field_columns(*field);
    external_input_field external;
    external.ccsid = field->ccsid;
    external.null_capable = field->null_capable;
    check_input_field(length, &external, result);
  }
  format_of(format).description_flags |= kFormatInputGenerated;
}

// The statement where messages about a format's generated lines go when no
// record line names it: the file statement.
std::uint32_t file_statement_of(dict_entry* format) {
  dict_entry* file = format_of(format).file;
  return file != nullptr ? file->def_stmt : current_statement_number();
}

void generate_record_input(dict_entry* file, dict_entry* format) {
  if (format == nullptr || !(format->flags & DEFINED) || !belongs_to_file(format) || format_generated(format)) return;
  if (file != nullptr && format_of(format).file != file) return;
  const saved_line keep;
  run_state& st = state();
  const std::uint32_t statement = file_statement_of(format);
  st.statement = statement;
  // The record line: the format's name from column 7.
  std::memset(st.line, 0, sizeof st.line);
  std::memset(st.line, ' ', 80);
  st.line[5] = 'I';
  std::memcpy(st.line + 6, format->name, std::min<std::size_t>(format->namelen, 10));
  const int source_id = top_source_id();
  source_entry* source = open_generated_source();
  list_generated_line(source, statement);
  if (format->namelen == 3 && std::memcmp(format->name, "NOT", 3) == 0)
    file_report("RNF0373", 6, 10, statement);
  list_record_heading(format_of(format).file, format, source_id);
  check_input_external_record(format, 1, 0);
  build_generated_input_lines(format, statement);
  process_generated_lines(format, statement, source);
  if (source != nullptr) close_generated_source();
}

void generate_file_input(dict_entry* file) {
  for (dict_entry* format = file_of(file).formats; format != nullptr; format = format_of(format).next_format)
    generate_record_input(file, format);
}

void generate_missing_input() {
  for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file) {
    const file_member& f = file_of(file);
    if (f.external && f.type != kFileOutput) {
      generate_file_input(file);
    } else if (f.details != nullptr) {
      for (subfile_node* n = f.details->subfiles; n != nullptr; n = n->next) generate_record_input(file, n->format);
    }
  }
}

// Match fields are in use when the first file of the list and a secondary
// file that follows it directly have them.
void note_match_field_use() {
  statement_state& s = ss();
  s.match_fields_used = false;
  dict_entry* first = first_file_in_order();
  if (first == nullptr || !file_has_match_fields(first)) return;
  for (dict_entry* f = file_of(first).details ? file_of(first).details->next_in_order : nullptr; f != nullptr;
       f = file_of(f).details ? file_of(f).details->next_in_order : nullptr) {
    if (file_of(f).designation != kDesignationSecondary) break;
    if (file_has_match_fields(f)) {
      s.match_fields_used = true;
      return;
    }
  }
}

// The previous externally described record is left: its remaining fields
// come from the description; another file's or section's start also
// completes the previous file's other formats.
void finish_external_record(int new_kind) {
  statement_state& s = ss();
  const saved_line keep;
  dict_entry* format = s.previous_format;
  if (format != nullptr && belongs_to_file(format) && !format_generated(format)) {
    const int source_id = top_source_id();
    source_entry* source = open_generated_source();
    list_record_heading(format_of(format).file, format, source_id);
    merge_input_field_lines();
    free_input_field_lines();
    process_generated_lines(format, s.format_statement, source);
    if (source != nullptr) close_generated_source();
  }
  if (s.previous_file != nullptr && (s.file != s.previous_file || new_kind != kExternalRecord))
    generate_file_input(s.previous_file);
}

// Each storage area starts where the one before it ends.
void fix_area_offsets() {
  statement_state& s = ss();
  s.areas[0].start = s.area_base;
  for (int i = 1; i < 9; ++i) s.areas[i].start = s.areas[i - 1].start + s.areas[i - 1].size;
  s.current_area = 0;
}

void end_of_section() {
  statement_state& s = ss();
  if (s.section_ended) return;
  s.section_ended = true;
  {
    const saved_line keep;
    generate_missing_input();
  }
  fix_area_offsets();
}

int classify_input_line() {
  statement_state& s = ss();
  s.previous_file = s.file;
  s.previous_format = s.format;
  if (state().end_of_statements && !state().line_ready) return kEndOfInput;
  const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(5))));
  if (type == 'D') return kDefinitionLine;
  if (type != 'I') return kEndOfInput;
  if (columns_blank(6, 12)) return s.expected_field;
  const std::string and_or = line_text(15, 3);
  if (columns_blank(6, 9) && (and_or == "AND" || and_or == "OR ")) return kAndOrLine;
  std::string name = line_char(15) == ' ' ? line_text(6, 9) : line_text(6, 10);
  name.erase(name.find_last_not_of(' ') + 1);
  s.named_file = nullptr;
  if (name.empty()) return kProgramRecord;
  dict_entry* e = find_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FILE_NAME);
  e = e != nullptr ? resolve_alias_entry(e) : nullptr;
  if (e != nullptr && e->type == FILE_NAME) {
    s.file = s.named_file = e;
    return kProgramRecord;
  }
  if (e != nullptr && e->type == FORMAT_NAME) {
    s.format = e;
    s.file = format_of(e).file;
    return kExternalRecord;
  }
  // A format of a file whose description was not delivered, or a line laid
  // out as a format's, is a record line of an unknown format.
  if (input_file_without_description() != nullptr || (columns_blank(16, 4) && columns_blank(22, 58))) {
    s.format = nullptr;
    return kExternalRecord;
  }
  return kProgramRecord;
}

int input_line_transition(int kind) {
  statement_state& s = ss();
  const transition& t = kTransitions[s.previous_kind][kind];
  if (t.message != nullptr) {
    if (std::strcmp(t.message, "SINP-01") == 0) {
      const char* values[] = {"SINP-01"};
      issue_message(file_message("RNF0099"), 0, 0, current_statement_number(), 1, values);
    } else {
      file_report(t.message, 5, 1, current_statement_number());
    }
    return kErrorLine;
  }
  if (t.action == kEndRecord) end_input_record();
  if (t.action == kFinishExternal) finish_external_record(kind);
  if (t.end_of_section) end_of_section();
  if (kind != kEndOfInput) s.previous_kind = kind;
  return kind;
}

}  // namespace

bool input_match_fields_used() { return ss().match_fields_used; }

void input_statement() {
  statement_state& s = ss();
  open_input_specs();
  // The input specifications start apart from what the listing shows before.
  if (s.first_input_statement && state().listing != nullptr) {
    s.first_input_statement = false;
    list_statements_apart();
  }
  if (columns_blank(6, 74)) return;
  const int kind = input_line_transition(classify_input_line());
  switch (kind) {
    case kProgramRecord: {
      if (columns_blank(6, 10)) check_input_record(nullptr, 2, 0);
      else if (s.named_file != nullptr) check_input_record(s.named_file, 1, 0);
      else check_input_record(nullptr, 3, 0);
      s.format = nullptr;
      s.expected_field = kProgramField;
      break;
    }
    case kExternalRecord: {
      dict_entry* format = s.format;
      s.expected_field = kExternalField;
      if (format == nullptr) {
        std::string name = line_text(6, 10);
        name.erase(name.find_last_not_of(' ') + 1);
        input_record_of_unknown_name(name);
        break;
      }
      if (!belongs_to_file(format)) {
        file_report("RNF4005", 6, 10, current_statement_number());
        break;
      }
      if (format_generated(format)) {
        file_report("RNF4111", 6, 10, current_statement_number());
        if (!(line_char(20) == '*' && line_char(21) == '*')) file_report("RNF4080", 20, 2, current_statement_number());
        break;
      }
      check_input_external_record(format, 1, 0);
      s.format_statement = current_statement_number();
      build_generated_input_lines(format, s.format_statement);
      break;
    }
    case kAndOrLine:
      check_input_and_or();
      break;
    case kProgramField:
      check_frr_group();
      check_input_field(-1, nullptr, 0);
      break;
    case kExternalField: {
      dict_entry* format = s.format;
      if (format == nullptr || !belongs_to_file(format) || format_generated(format)) {
        if (format == nullptr && input_record_external()) check_input_external_field();
        break;
      }
      if (!check_input_external_field()) break;
      const bool renaming = !columns_blank(20, 10);
      switch (match_input_field_line()) {
        case 4:
          file_report("RNF4033", renaming ? 20 : 48, renaming ? 10 : 14, current_statement_number());
          break;
        case 5:
          file_report("RNF4053", renaming ? 20 : 48, renaming ? 10 : 14, current_statement_number());
          break;
        case 6: {
          const file_member& f = file_of(format_of(format).file);
          std::string written = line_text(20, 10);
          written.erase(written.find_last_not_of(' ') + 1);
          const std::string prefixed = std::string(f.prefix, strnlen(f.prefix, sizeof f.prefix)) + written;
          const char* values[] = {prefixed.c_str(), written.c_str()};
          issue_message(file_message("RNF4052"), 20, 10, current_statement_number(), 2, values);
          break;
        }
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void input_spec_statement() { input_statement(); }

void end_input_section() {
  statement_state& s = ss();
  if (s.section_ended) return;
  if (s.previous_kind == kExternalRecord || s.previous_kind == kExternalField) {
    s.previous_file = s.file;
    s.previous_format = s.format;
    finish_external_record(kEndOfInput);
  }
  end_of_section();
  note_match_field_use();
}

void define_described_input_fields() { end_input_section(); }

}  // namespace rpgcheck
