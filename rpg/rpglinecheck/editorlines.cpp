// The checker's access to the editor's document: line text with a one-line
// cache, the upper-cased line image the syntax rules read, line
// classification and the walk position's steps up and down.
#include <cctype>
#include <cstring>

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/datetime.h"

namespace rlc {

namespace {

// Columns count from 1 and both ends belong to the range; a range whose first column lies past its
// last counts as blank.
bool blank_range(const char* line, int first, int last) {
  for (int c = first; c <= last; ++c)
    if (line[c - 1] != ' ') return false;
  return true;
}

char raw_upper(int column) { return upper_char(raw_col(column)); }

}  // namespace

// Follows the C locale in force when open_checker runs, and changes only when it is called again.
// Entry 0 stays 0.
void build_upper_table() {
  state.upper[0] = 0;
  for (int c = 1; c < 256; ++c) state.upper[c] = static_cast<unsigned char>(std::toupper(c));
}

void reset_check_state(tele* line) {
  state.end_of_source = false;
  state.read_ahead = false;
  state.statement_ended = false;
  state.walk_line = line;
  state.walk_index = 0;
  // Forgetting the cached line makes load_line_text query the editor again, so text edited since
  // the last check is not served from the cache.
  state.cache_line = nullptr;
  state.cache_index = 0;
  state.cache_length = 0;
  check_result* r = state.result;
  r->first_line = r->main_line = r->last_statement_line = r->last_line_read = line;
  r->message_count = 0;
  r->capacity = kCheckCapacity;
  state.capacity = kCheckCapacity;
  clear_rejected_formats();
}

void load_line_text() {
  // The cache is keyed by the line pointer alone; moving the walk to another line is what makes it
  // miss.
  if (state.cache_line && state.cache_line == state.walk_line) return;
  unsigned short length = 0;
  char* text = nullptr;
  if (EditQueryText(state.document, state.walk_line, &length, &text) != 0) abandon_check(kCheckEditorFailed);
  if (!text) length = 0;
  // Text past the last column is cut and a short line is padded with blanks, so column tests need
  // no length: a line of 30 characters has blanks from column 31 on.
  if (length > kLineColumns) length = kLineColumns;
  if (length) std::memcpy(state.raw_line, text, length);
  std::memset(state.raw_line + length, ' ', kLineColumns - length);
  // The filter sees the padded line at full width, and its changes are cached with it. It
  // therefore runs once per load, while cache_length keeps the length from before it ran.
  if (state.filter) state.filter(state.raw_line, kLineColumns, state.document, state.walk_line);
  state.cache_line = state.walk_line;
  state.cache_index = state.walk_index;
  state.cache_length = length;
}

// Columns 1 to 5 are left alone; open_checker blanks them once.
void refresh_image() {
  for (int c = 6; c <= kLineColumns; ++c) state.line_image[c - 1] = upper_char(raw_col(c));
}

std::uint32_t classify_line() {
  const char* raw = state.raw_line;
  if (raw[0] == '*' && raw[1] == '*') {
    if (raw[2] == ' ') {
      state.end_of_source = true;
      return kDataStart;
    }
    char word[7];
    for (int i = 0; i < 6; ++i) word[i] = raw_upper(3 + i);
    word[6] = 0;
    if (!std::strcmp(word, "ALTSEQ") || !std::strcmp(word, "CTDATA") || !std::strcmp(word, "FTRANS")) {
      state.end_of_source = true;
      return kDataStart;
    }
  }
  const char c6 = raw_col(6), c7 = raw_col(7), c8 = raw_col(8);
  // Two blanks in columns 6 and 7 are enough, even when text follows further right.
  if (c7 == '*' || (c6 == ' ' && c7 == ' ') || (c6 == '/' && c7 == '/') || (c6 == ' ' && c7 == '/' && c8 == '/'))
    return kNoStatement;
  std::uint32_t flags = 0;
  if (c7 == '/') flags |= kDirective;
  if ((c6 == 'C' || c6 == 'c') && c7 == '+') flags |= kSqlContinuation;
  flags |= c6 == ' ' ? kNoForm : kForm;
  // With a fixed length of 29 the fixed part is columns 7 to 35 and the rest starts in 36. With 0
  // the next test is skipped, and everything from column 7 on decides between kEmpty and kText.
  const int fixed_end = 6 + state.fixed_length;
  if (state.fixed_length > 0 && !blank_range(raw, 7, fixed_end)) return flags | kFixedSet | kText;
  flags |= kFixedBlank;
  flags |= blank_range(raw, fixed_end + 1, kLineColumns) ? kEmpty : kText;
  return flags;
}

// Answers 0 for a line that must not be passed over, 1 for one that can be, and 2 for an empty
// line carrying the same form letter as state.form.
int is_skippable_line(std::uint32_t flags, int mode) {
  if (flags & kDataStart) return 0;
  if (flags & kNoStatement) return 1;
  if (flags & kDirective) {
    refresh_image();
    if (mode == 2) return 0;
    const bool was_end = state.end_of_source;
    state.end_of_source = true;
    const int answer = check_directive(1);
    state.end_of_source = was_end;
    if (answer != kDirectiveValid) return 0;
    if (image_col(6) == 'H') return 1;
    const char* word = state.line_image + 5;  // columns 6-12
    if (!std::memcmp(word, " /TITLE", 7) || !std::memcmp(word, " /EJECT", 7) || !std::memcmp(word, " /SPACE", 7))
      return 1;
    return 0;
  }
  if ((flags & kNoForm) && (flags & kEmpty)) return 1;
  if ((flags & kEmpty) && raw_upper(6) == state.form) return 2;
  return 0;
}

int load_given_line() {
  load_line_text();
  const std::uint32_t flags = classify_line();
  const char form = raw_upper(6);
  const bool empty = (flags & kEmpty) != 0;
  if ((flags & kNoStatement) || (flags & kDataStart)) return 1;
  if ((flags & kNoForm) && empty) return 1;
  if (empty && (form == 'I' || form == 'O')) return 1;
  // The test for 0 matters because strchr also finds the terminating null of its string.
  if (empty && state.single_line && std::strchr("CDFHP", form) && form != 0) return 1;
  refresh_image();
  return 0;
}

int at_given_line() { return state.walk_line == state.given_line ? 1 : 0; }

// Only the position moves; the raw line and the image still hold the old line until load_line_text
// and refresh_image run.
void move_walk(tele* line, std::int32_t index) {
  state.walk_line = line;
  state.walk_index = index;
}

// On failure the walk stays where it was. Show lines are passed over without being counted, so the
// index changes by one however many lie between.
bool step_up() {
  tele* up = EditPreviousLine(state.document, state.walk_line);
  while (up && EditIsShowLine(up)) up = EditPreviousLine(state.document, up);
  if (!up) return false;
  move_walk(up, state.walk_index - 1);
  state.result->first_line = up;
  return true;
}

bool step_down() {
  tele* down = state.walk_line->next;
  while (down && EditIsShowLine(down)) down = down->next;
  if (!down) return false;
  move_walk(down, state.walk_index + 1);
  state.result->last_line_read = down;
  return true;
}

}  // namespace rlc
