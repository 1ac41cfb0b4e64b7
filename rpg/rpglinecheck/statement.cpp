// Statement boundaries: where a statement begins above the given line, its
// continuation lines below it, the line range of an embedded SQL statement,
// and the range reported back to the caller.
#include <cstring>

#include "rpg/rpglinecheck/checkstate.h"

namespace rlc {

namespace {

char raw_upper(int column) { return upper_char(raw_col(column)); }

// Keeps the upward walk going: a line of the statement's form with blank fixed columns or an SQL
// continuation, or a skippable line of any form.
bool continues_upwards(std::uint32_t flags) {
  return (raw_upper(6) == state.form && (flags & (kFixedBlank | kSqlContinuation))) ||
         is_skippable_line(flags, 0) != 0;
}

// Returns to the given line; the answer is 0 when that line is empty.
int back_to_given_line(int answer) {
  move_walk(state.given_line, 0);
  load_line_text();
  if (classify_line() & kEmpty) return 0;
  return answer;
}

// A D or P line that continues a long name: from its first non-blank at or
// after column 7 a "..." before column 102, and blanks after it.
bool continues_long_name() {
  int c = 7;
  while (c <= kLineColumns && raw_col(c) == ' ') ++c;
  // The first "..." decides: when it fills columns 8-10, any non-blank from column 11 on makes the
  // answer false.
  for (; c < 102; ++c) {
    if (raw_col(c) == '.' && raw_col(c + 1) == '.' && raw_col(c + 2) == '.') {
      for (int after = c + 3; after <= kLineColumns; ++after)
        if (raw_col(after) != ' ') return false;
      return true;
    }
  }
  return false;
}

// Walks up from the candidate over lines that end a long name with "...".
void find_long_name_start() {
  // Highest line confirmed so far. The loop may load a line that does not qualify, so the walk is
  // put back here at the end.
  tele* start = state.walk_line;
  std::int32_t start_index = state.walk_index;
  bool previous_skippable = false;
  while (step_up()) {
    load_line_text();
    if (previous_skippable) break;
    if (raw_upper(6) != state.form) break;
    const std::uint32_t flags = classify_line();
    if ((flags & kNoStatement) || (flags & kEmpty)) {
      previous_skippable = true;
      continue;
    }
    if (!continues_long_name()) break;
    start = state.walk_line;
    start_index = state.walk_index;
  }
  move_walk(start, start_index);
  load_line_text();
}

// Compares columns 6-16, so the word must have 11 characters; its trailing blank keeps longer
// words from matching.
bool is_sql_word(const char* word) { return std::memcmp(state.line_image + 5, word, 11) == 0; }

}  // namespace

// Leaves the walk on the statement's first line and returns 1, or 0 when the search fails and the
// given line is empty. A given line that continues nothing is itself the candidate and takes the
// same tests.
int find_statement_start(int fixed_length) {
  state.fixed_length = fixed_length;
  state.form = raw_upper(6);
  if (state.single_line) return 1;
  int answer = 1;
  tele* anchor = state.walk_line;
  std::int32_t anchor_index = state.walk_index;
  std::uint32_t flags = classify_line();
  bool rejected = false;
  bool at_top = false;
  if (continues_upwards(flags)) {
    for (;;) {
      // The walk can pass several H lines before it stops, so the highest one that is not
      // skippable is kept to fall back on.
      if (state.form == 'H' && raw_upper(6) == 'H' && !is_skippable_line(flags, 0)) {
        anchor = state.walk_line;
        anchor_index = state.walk_index;
      }
      if (!step_up()) {
        at_top = true;
        break;
      }
      load_line_text();
      flags = classify_line();
      if (!continues_upwards(flags)) break;
    }
  }
  if (at_top) {
    if (state.form == 'H') {
      move_walk(anchor, anchor_index);
      load_line_text();
    } else {
      answer = back_to_given_line(answer);
    }
  } else {
    const char candidate_form = raw_upper(6);
    if (candidate_form == state.form && raw_col(7) != '/') {
      if (state.form == 'C') {
        const char c7 = raw_col(7);
        if (c7 != 'F' && c7 != 'f' && c7 != 'X' && c7 != 'x') {
          // The operation code has at most 10 characters from column 26 and ends at a blank or
          // "(": "EVAL(H)" gives n = 4. One that takes no expression rules the candidate out.
          int n = 0;
          while (n < 10 && raw_col(26 + n) != ' ' && raw_col(26 + n) != '(') ++n;
          if (!opcode_takes_expression(state.raw_line + 25, n)) rejected = true;
        }
      } else if (state.form == 'D' || state.form == 'P') {
        find_long_name_start();
      }
    }
    if (candidate_form != state.form || raw_col(7) == '/' || rejected) {
      if (state.form == 'H') {
        move_walk(anchor, anchor_index);
        load_line_text();
      } else {
        answer = back_to_given_line(answer);
      }
    }
  }
  state.result->main_line = state.walk_line;
  refresh_image();
  // While this is set next_statement_line returns at once, so the start line is not stepped past
  // until the flag is cleared.
  state.read_ahead = true;
  return answer;
}

void load_output_line(int fixed_length) {
  state.fixed_length = fixed_length;
  state.form = raw_upper(6);
  if (state.single_line) return;
  load_line_text();
  refresh_image();
}

void next_statement_line(int mode) {
  if (state.read_ahead || state.end_of_source) return;
  tele* last = state.walk_line;
  std::int32_t last_index = state.walk_index;
  bool found = false;
  while (step_down()) {
    load_line_text();
    const std::uint32_t flags = classify_line();
    const int s = is_skippable_line(flags, mode);
    if (s == 2) {
      // Lines with result 2 stay inside the range if no further statement line follows; other
      // skipped lines are given back.
      last = state.walk_line;
      last_index = state.walk_index;
    }
    if (s == 0) {
      found = true;
      break;
    }
  }
  if (found && (raw_upper(6) == state.form || (raw_col(7) == '/' && mode == 2)) && !state.end_of_source) {
    refresh_image();
    state.read_ahead = true;
    return;
  }
  move_walk(last, last_index);
  load_line_text();
  refresh_image();
  // Also reached when a line of another form follows: after a D line with a C line below, the walk
  // is back on the D line and this marks the end of the statement's lines.
  state.end_of_source = true;
  state.read_ahead = false;
}

// Only looks ahead: the walk returns to its line, and end_of_source is set when nothing but empty
// lines of this form follow.
void skip_empty_lines(char form) {
  if (state.end_of_source) return;
  tele* here = state.walk_line;
  const std::int32_t here_index = state.walk_index;
  for (;;) {
    if (!step_down()) {
      state.end_of_source = true;
      break;
    }
    load_line_text();
    if (raw_upper(6) != form || !(classify_line() & kEmpty)) break;
  }
  move_walk(here, here_index);
  state.read_ahead = false;
}

void find_sql_statement(int kind) {
  // These kinds climb first, testing from the line above; the others take the current line as the
  // start.
  if (kind == 3 || kind == 4) {
    for (;;) {
      tele* here = state.walk_line;
      const std::int32_t here_index = state.walk_index;
      if (!step_up()) {
        move_walk(here, here_index);
        load_line_text();
        refresh_image();
        break;
      }
      load_line_text();
      refresh_image();
      if (is_sql_word("C/EXEC SQL ")) break;
      if (image_col(7) == '+' && image_col(8) == ' ') continue;
      step_down();
      load_line_text();
      refresh_image();
      break;
    }
  }
  state.result->main_line = state.walk_line;
  if (is_sql_word("C/END-EXEC ")) return;
  // A statement longer than this many lines below its start is refused.
  constexpr std::int32_t kSqlLineLimit = 32790;
  std::int32_t lines_read = 0;
  for (;;) {
    tele* here = state.walk_line;
    const std::int32_t here_index = state.walk_index;
    if (!step_down()) {
      move_walk(here, here_index);
      load_line_text();
      refresh_image();
      return;
    }
    load_line_text();
    refresh_image();
    ++lines_read;
    const bool end = is_sql_word("C/END-EXEC ");
    const bool more = image_col(7) == '+' && image_col(8) == ' ';
    // Only lines that belong to the statement are refused: the 32789th below the start still
    // passes, the 32790th abandons the check.
    if ((end || more) && lines_read >= kSqlLineLimit) abandon_check(kCheckNoStorage);
    if (end) return;
    if (more) continue;
    move_walk(here, here_index);
    load_line_text();
    refresh_image();
    return;
  }
}

void finish_statement_range() {
  if (state.read_ahead) {
    // The line read ahead belongs to the next statement, so the range ends one line higher. Show
    // lines are passed without counting in the index.
    tele* up = EditPreviousLine(state.document, state.walk_line);
    while (up && EditIsShowLine(up)) up = EditPreviousLine(state.document, up);
    if (up) move_walk(up, state.walk_index - 1);
    state.read_ahead = false;
  }
  // Index 0 is the given line, so a last line is reported only when the statement ends below it.
  if (state.walk_index > 0) state.result->last_statement_line = state.walk_line;
}

void pass_over_continuation_lines(int area_column) {
  if (state.single_line) return;
  for (;;) {
    // Without this next_statement_line would not move, and the loop would test the same line again
    // and again.
    state.read_ahead = false;
    next_statement_line(1);
    if (state.end_of_source) return;
    bool continues = image_col(6) == state.form;
    for (int c = 7; continues && c < area_column; ++c)
      if (image_col(c) != ' ') continues = false;
    if (!continues) return;  // a new statement; stepped back over at the end
  }
}

}  // namespace rlc
