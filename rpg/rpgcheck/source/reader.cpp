// The source reader: gives every pass the next statement. It reads physical
// lines from the editor's document, a local file or a /COPY member, lets the
// directive handler act on directives and leave out lines of false /IF
// branches, and classifies each remaining line by its specification type.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "editor/editorcore.h"
#include "rpg/rpgcheck/core/editorcalls.h"
#include "rpg/rpgcheck/message/eventsfile.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

constexpr int kColumnMark = 6;      // column 7
constexpr int kLastFixedColumn = 80;

void set_line(const char* text, std::size_t length) {
  run_state& st = state();
  const std::size_t n = std::min<std::size_t>(length, kLineColumns);
  std::memset(st.line, ' ', kLineWidth);
  std::memcpy(st.line, text, n);
  st.line[kLineWidth] = '\0';
}

// The next physical line of one source; false at its end.
bool read_physical(open_source& src) {
  if (src.kind == kInputEditor) {
    while (src.cursor && edit_is_show_line(src.cursor)) src.cursor = src.cursor->next;
    if (!src.cursor) {
      src.at_end = true;
      return false;
    }
    unsigned short length = 0;
    char* text = nullptr;
    if (edit_query_text(state().editor, src.cursor, &length, &text) != 0 || !text) length = 0;
    set_line(text ? text : "", length);
    src.cursor = src.cursor->next;
    return true;
  }
  std::string text;
  if (src.kind == kInputMember) {
    if (!read_member_line(src, text, kLineColumns)) return false;
  } else if (!read_local_line(src, text, kLineColumns)) {
    return false;
  }
  set_line(text.data(), text.size());
  return true;
}

bool header_starts(const char* header, const char* word) {
  return std::strncmp(header, word, std::strlen(word)) == 0;
}

bool is_ctdata_header(const char* header) {
  // Every header starts with two asterisks; most lines do not.
  if (header[0] != '*' || header[1] != '*') return false;
  return header_starts(header, "** ") || header_starts(header, "**FTRANS ") ||
         header_starts(header, "**ALTSEQ ") || header_starts(header, "**CTDATA ");
}

void make_header_copy() {
  run_state& st = state();
  // Compared with words in ASCII letters only: no locale's case table needed.
  for (int i = 0; i < 19; ++i) {
    const char c = st.line[i];
    st.header[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  st.header[19] = '\0';
}

bool blank_from(int first, int last) {
  const char* line = state().line;
  for (int i = first; i < last; ++i)
    if (line[i] != ' ' && line[i] != '\t') return false;
  return true;
}

bool starts_word(int at, const char* word) {
  const char* line = state().line;
  const std::size_t n = std::strlen(word);
  if (at + static_cast<int>(n) > kLineColumns) return false;
  // The words are upper-case ASCII.
  for (std::size_t i = 0; i < n; ++i) {
    const char c = line[at + i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != word[i]) return false;
  }
  return true;
}

// True when the line's text from `from` holds a ";" outside apostrophes.
bool ends_free_statement(int from) {
  const char* line = state().line;
  bool quoted = false;
  for (int i = from; i < kLastFixedColumn && line[i] != 0; ++i) {
    if (line[i] == '\'') quoted = !quoted;
    else if (!quoted && line[i] == ';') return true;
  }
  return false;
}

bool is_embedded_sql(int first_nonblank) {
  run_state& st = state();
  const char* line = st.line;
  // A free-form EXEC SQL statement runs to its ";" and is passed over as
  // the fixed-form C/EXEC SQL block is.
  if (st.free_form && (st.free_sql || starts_word(first_nonblank, "EXEC SQL"))) {
    st.free_sql = !ends_free_statement(first_nonblank);
    return true;
  }
  // A continuation line of an SQL statement: "C+", also with column 6 left
  // blank, as the host's precompiler takes it.
  const char spec = static_cast<char>(std::toupper(static_cast<unsigned char>(line[kColumnSpec])));
  if (line[kColumnMark] == '+' && (spec == 'C' || spec == ' ') && line[kColumnMark + 1] == ' ') return true;
  // The first word, also behind the type letter in column 6.
  for (int at : {first_nonblank, kColumnMark}) {
    if (starts_word(at, "/EXEC SQL") || starts_word(at, "/END-EXEC")) return true;
  }
  return false;
}

void end_main_source() {
  run_state& st = state();
  st.end_of_statements = true;
  st.end_of_file = true;
}

// Ends the innermost source; gives false when that was the main source.
bool end_innermost_source() {
  run_state& st = state();
  open_source& src = st.sources.back();
  pop_source_conditions(src.number, true);
  if (st.sources.size() == 1) {
    end_main_source();
    return false;
  }
  write_fileend_record(src.number + 1, 0);
  close_current_input();
  close_member_source();
  set_skipped_lines_state(!lines_active());
  return true;
}

// A tab between the tokens of a free-form statement (and of embedded SQL in
// free form) separates them as a blank does; tabs inside apostrophes are the
// literal's own characters.
void blank_free_form_tabs() {
  char* line = state().line;
  bool quoted = false;
  for (int i = kColumnMark + 1; i < kLastFixedColumn && line[i] != 0; ++i) {
    if (line[i] == '\'') quoted = !quoted;
    else if (!quoted && line[i] == '\t') line[i] = ' ';
  }
}

// The specification-type and order check of a fixed-form line.
void classify_fixed_statement() {
  run_state& st = state();
  char letter;
  if (st.free_form) {
    letter = 'C';
  } else if (st.line[kColumnMark] == '/' || st.line[kColumnMark] == '*' ||
             blank_from(kColumnSpec, kLastFixedColumn)) {
    st.kind = kLineNone;
    st.line_ready = true;
    return;
  } else {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(st.line[kColumnSpec])));
  }
  static const char kLetters[] = "HFDICOP";
  const char* at_letter = (letter == ' ' || letter == '\0') ? nullptr : std::strchr(kLetters, letter);
  st.kind = at_letter ? static_cast<line_kind>(at_letter - kLetters) : kLineNone;
  const std::uint32_t stmt = current_statement_number();
  if (!st.in_procedures) {
    const std::size_t at = letter == ' ' ? std::string::npos : st.spec_order.find(letter, st.spec_position);
    if (at == std::string::npos) {
      list_current_line();
      issue_message(rpgmsg::kSpecOrder, kColumnSpec, 1, stmt, 0, nullptr);
      return;
    }
    st.spec_position = at;
    if (letter == 'P') st.in_procedures = true;
  }
  if (st.in_procedures) {
    const char begin_end = static_cast<char>(std::toupper(static_cast<unsigned char>(st.line[23])));
    if (letter == 'P') {
      st.procedure_state = begin_end == 'B' ? 1 : 0;
    } else if (letter == 'D' || letter == 'C') {
      const bool allowed = letter == 'D' ? st.procedure_state == 1 : st.procedure_state >= 1;
      if (!allowed) {
        list_current_line();
        issue_message(rpgmsg::kProcedureOrder, kColumnSpec, 1, stmt, 0, nullptr);
        return;
      }
      if (letter == 'C') st.procedure_state = 2;
    } else {
      list_current_line();
      issue_message(rpgmsg::kSpecInProcedure, kColumnSpec, 1, stmt, 0, nullptr);
      return;
    }
  }
  st.line_ready = true;
  ++st.statements_read;
}

// One step of read_next_statement.
void next_line() {
  run_state& st = state();
  if (st.line_ready) return;
  read_source_line();
  if (st.end_of_statements) return;
  if (!line_is_active()) {
    list_error_markers();
    list_current_line();
    return;
  }
  make_header_copy();
  if (is_ctdata_header(st.header)) {
    pop_source_conditions(current_source_number(), true);
    st.end_of_statements = true;
    st.kind = kLineCtdataHeader;
    st.line_ready = true;
    return;
  }
  if (st.free_form) blank_free_form_tabs();
  int first = kColumnSpec;
  while (first < kLastFixedColumn && (st.line[first] == ' ' || st.line[first] == '\t')) ++first;
  int directive_column = 0;
  if (first < kLastFixedColumn && st.line[first] == '/' && st.line[first + 1] == '/') {
    st.kind = kLineComment;
  } else if (st.line[kColumnMark] == '*' && !st.free_form && st.directives_recognised) {
    st.kind = kLineComment;
  } else if (is_embedded_sql(first)) {
    st.kind = kLineComment;
  } else if (st.directives_recognised && first >= kLastFixedColumn) {
    st.kind = kLineBlank;
  } else if (!st.free_form && std::toupper(static_cast<unsigned char>(st.line[kColumnSpec])) == 'P' &&
             blank_from(kColumnSpec + 1, kLastFixedColumn)) {
    // A procedure specification with nothing after its type begins and ends
    // nothing: it is listed as a blank line.
    st.kind = kLineBlank;
  } else if (st.directives_recognised && is_directive_line(&directive_column)) {
    st.kind = kLineDirective;
    ++st.directive_lines;
    process_directive(directive_column);
    return;
  } else {
    if (!st.first_statement_seen) {
      st.first_statement_seen = true;
      list_error_markers();
      st.pass = 1;
    }
    classify_fixed_statement();
    return;
  }
  if (st.kind == kLineComment) ++st.comment_lines;
  list_current_line();
}

}  // namespace

void register_main_source() {
  run_state& st = state();
  source_entry* entry = open_member_source(st.source_name, nullptr, kSourceLineLength, 0);
  if (!st.sources.empty()) st.sources.front().number = entry->source_number;
}

void push_source(open_source source) {
  run_state& st = state();
  const bool local = st.system_name == "LOCAL";
  source_entry* entry =
      local ? open_member_source(source.path, nullptr, kSourceLineLength, source.included_at)
            : open_member_source(source.member, nullptr, kSourceLineLength, source.included_at,
                                 source.library, source.file, source.member);
  source.number = entry->source_number;
  record_source_origin(entry->source_number, source.changed, source.ccsid);
  copy_member_info shown;
  shown.name_entry = local ? std::filesystem::path(source.path).stem().string().substr(0, 10) : source.member;
  if (local) name_local_member(entry->source_number, shown.name_entry, source.library, source.file, source.member);
  shown.library = source.library;
  shown.file = source.file;
  shown.member = source.member;
  shown.changed = change_fields(source.changed);
  shown.source_id = entry->source_id;
  list_copy_member_block(shown);
  st.sources.push_back(std::move(source));
}

int open_main_source(QuilletCONTEXT* editor, const char* source_name) {
  run_state& st = state();
  set_statement_reader({&list_current_line, &read_next_statement, &listing_held, &hold_look_ahead, &end_look_ahead,
                        &release_held_listing});
  open_source main;
  main.number = 0;
  main.path = source_name ? source_name : "";
  if (editor) {
    main.kind = kInputEditor;
    main.cursor = editor->document ? editor->document->head.next : nullptr;
  } else if (!open_local_source(main.path, main)) {
    return 1;
  }
  st.sources.clear();
  st.sources.push_back(std::move(main));
  return 0;
}

void read_source_line() {
  run_state& st = state();
  for (;;) {
    if (st.sources.empty()) {
      end_main_source();
      return;
    }
    open_source& src = st.sources.back();
    bool got = false;
    if (!(src.eof_directive && st.opts.show_skipped != '1')) got = read_physical(src);
    if (got) {
      st.kind = kLineNone;
      ++src.line;
      ++st.lines_read;
      st.record = source_record{};
      new_source_record(st.record);
      st.record.statement = ++st.statements_numbered;
      map_source_record(st.record);
      st.statement = st.record.statement;
      return;
    }
    if (src.read_error) {
      // A source that cannot be read whole leaves the rest of the program
      // unchecked: every open member is closed and the main source ends.
      issue_message(rpgmsg::kReadError, 0, 0, current_statement_number(), 0, nullptr);
      list_error_markers();
      while (end_innermost_source()) {
      }
      return;
    }
    if (!end_innermost_source()) return;
  }
}

void read_next_statement() {
  run_state& st = state();
  while (!st.line_ready && !st.end_of_statements) next_line();
}

void take_statement() {
  list_current_line();
  list_error_markers();
  state().line_ready = false;
}

void list_current_line() {
  run_state& st = state();
  if (st.record.listed || st.record.statement == 0) return;
  st.record.kind = static_cast<std::uint16_t>(st.kind >= 0 ? st.kind : kLineComment);
  list_source_record(st.record, st.line);
  st.record.listed = true;
}

int read_ctdata_record() {
  run_state& st = state();
  if (st.line_ready) {
    st.line_ready = false;
    list_current_line();
    return st.kind;
  }
  if (st.end_of_file) return 0;
  read_source_line();
  if (st.end_of_file) return 0;
  make_header_copy();
  st.kind = is_ctdata_header(st.header) ? kLineCtdataHeader : kLineCtdataRecord;
  list_current_line();
  return st.kind;
}

void close_current_input() {
  run_state& st = state();
  if (st.sources.empty()) return;
  open_source& src = st.sources.back();
  if (src.kind == kInputMember) close_member_source(src);
  if (src.kind != kInputEditor) close_local_source(src);
  if (st.sources.size() > 1) {
    st.sources.pop_back();
    if (st.copy_depth > 0) --st.copy_depth;
  }
}

void close_all_inputs() {
  run_state& st = state();
  for (auto& src : st.sources) {
    if (src.kind == kInputMember) close_member_source(src);
    if (src.kind != kInputEditor) close_local_source(src);
  }
  st.sources.clear();
  drop_host_members();
}

}  // namespace rpgcheck
