// The checker's open, check and close (exports.cpp gives them their entry
// names), the message recorder and the dispatch on the specification letter.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "rpg/rpglinecheck/calcspec.h"
#include "rpg/rpglinecheck/checkcore.h"
#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tables.h"

namespace rlc {

// One state serves all callers: the walk position, line image, capacity and current result live
// here rather than in the handle. That is why check_document takes the busy flag before it writes
// to it.
checker_state state;

namespace {

// A local static is built on first use, so the lock exists even for a call made during static
// initialization.
std::mutex& check_lock() {
  static std::mutex lock;
  return lock;
}

// Takes the one-check-at-a-time flag, yielding while another check runs.
void take_busy_flag() {
  for (;;) {
    {
      // The lock covers just the test and the set and is released before the yield, so other
      // waiting threads can look at the flag meanwhile.
      std::lock_guard<std::mutex> hold(check_lock());
      if (!state.busy) {
        state.busy = true;
        return;
      }
    }
    std::this_thread::yield();
  }
}

void copy_system_name(const char* system_name) {
  // Null keeps the name that is already stored.
  if (!system_name) return;
  // The field holds 19 characters; a longer name is cut.
  std::size_t n = strnlen(system_name, sizeof state.system_name - 1);
  std::memcpy(state.system_name, system_name, n);
  state.system_name[n] = 0;
}

// Fixed part of a statement's lines after column 6, by form letter.
int fixed_length_of(char form) {
  // The count starts at column 7: 29 ends at column 35, 37 at column 43 and 45 at column 51.
  // Letters without a fixed part, such as H and I, get 0.
  switch (form) {
    case 'C': return 29;
    case 'D':
    case 'F':
    case 'P': return 37;
    case 'O': return 45;
    default: return 0;
  }
}

// Needs the image that load_given_line refreshed. Column 7 is tested before the form letter, so a
// directive or SQL continuation never reaches the specification checks.
void check_statement() {
  if (image_col(7) == '/') {
    const int answer = check_directive(0);
    if (answer == kExecSql || answer == kEndExec) find_sql_statement(answer);
    return;
  }
  if (image_col(7) == '+' && image_col(8) == ' ') {
    find_sql_statement(3);
    return;
  }
  clear_rejected_formats();
  // Read before find_statement_start, so the dispatch goes by the given line's letter even if the
  // walk moves.
  const char form = image_col(6);
  switch (form) {
    case 'H':
    case 'F':
    case 'D':
    case 'P':
    case 'C':
      if (!find_statement_start(fixed_length_of(form))) return;
      if (form == 'H') {
        check_control_spec();  // reads the statement's continuation lines itself
        return;
      }
      if (form == 'D') return check_definition_spec();
      if (form == 'F') return check_file_spec();
      if (form == 'P') return check_procedure_spec();
      if (form == 'C') return check_calc_spec();
      // The keyword area of F, D and P lines starts in column 44, an
      // extended factor 2 in column 36.
      pass_over_continuation_lines(form == 'C' ? 36 : 44);
      return;
    case 'I':
      check_input_spec();
      return;
    case 'O':
      load_output_line(fixed_length_of('O'));
      check_output_spec();
      return;
    default:
      record_line_message(linemsg::kUnknownSpecification, 5, 1);
      return;
  }
}

}  // namespace

// The exception unwinds to check_document, which turns the code into its answer; callers need no
// error path of their own.
[[noreturn]] void abandon_check(int code) { throw check_abort{code}; }

void record_message(std::uint16_t number, int start, int length, tele* line, std::int32_t,
                    std::uint32_t value_count, const char* const* values) {
  check_result* r = state.result;
  const std::uint16_t n = r->message_count;
  if (n >= state.capacity) {
    // Messages past the capacity are counted but not stored, which is how check_document
    // recognizes an overflow. Stopping at 0xFFFF keeps the 16-bit count from wrapping to 0.
    if (r->message_count < 0xFFFF) ++r->message_count;
    return;
  }
  check_message& m = r->messages[n];
  m.line = line;
  m.start = static_cast<std::uint16_t>(start);
  m.length = static_cast<std::uint16_t>(length);
  m.number = number;
  // The values are packed one after another into m.text, each with its null, and m.values points
  // into that same buffer: "AB" and "C" take 5 bytes. A copied message would still point into the
  // original.
  std::size_t space = sizeof m.text;
  char* to = m.text;
  std::uint32_t stored = 0;
  for (std::uint32_t i = 0; i < value_count && i < 9 && space > 0; ++i) {
    std::size_t take = std::strlen(values[i]) + 1;
    // A value that does not fit is cut, and its last byte becomes the null.
    if (take > space) take = space;
    std::memcpy(to, values[i], take);
    to[take - 1] = 0;
    m.values[i] = to;
    to += take;
    space -= take;
    ++stored;
  }
  for (std::uint32_t i = stored; i < 9; ++i) m.values[i] = nullptr;
  m.value_count = stored;
  ++r->message_count;
}

void record_line_message(std::uint16_t number, int start, int length) {
  record_message(number, start, length, state.walk_line, state.walk_index, 0, nullptr);
}

// The buffer needs 12 bytes: "-2147483648" is 11 characters plus the null.
void int_to_text(char* buffer, std::int32_t value) {
  static const char digits[] = "0123456789";
  char reversed[12];
  int n = 0;
  // Work on the magnitude as unsigned so that the smallest value is safe.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // The body runs once even for zero, which gives "0" and not an empty text.
  do {
    reversed[n++] = digits[magnitude % 10];
    magnitude /= 10;
  } while (magnitude);
  char* to = buffer;
  if (value < 0) *to++ = '-';
  while (n) *to++ = reversed[--n];
  *to = 0;
}

void* open_checker(const char* system_name) {
  try {
    copy_system_name(system_name);
    build_char_classes(state.system_name);
    sort_indicator_table();
    build_upper_table();
    std::memset(state.line_image, ' ', 5);
    // This byte is the handle: check_document stores the single-line flag in it and close_checker
    // frees it. Null means the open failed.
    return std::malloc(1);
  } catch (...) {
    return nullptr;
  }
}

int check_document(check_result* result, void* handle, QuilletCONTEXT* document, tele* line,
                   unsigned char single_line_flag, const char* system_name) {
  if (!result || !handle || !line) return kCheckEditorFailed;
  take_busy_flag();
  int code = kCheckClean;
  bool allocated = false;
  try {
    state.result = result;
    state.handle = static_cast<unsigned char*>(handle);
    state.document = document;
    state.given_line = line;
    state.single_line = single_line_flag;
    *state.handle = single_line_flag;
    copy_system_name(system_name);
    reset_check_state(line);
    // A nonzero answer means there is nothing to check, and the result stays clean with no
    // messages.
    if (!load_given_line()) {
      reset_block_list();
      reset_name_table();
      allocated = true;
      check_statement();
      const std::uint16_t count = result->message_count;
      // A count equal to the capacity still means that all messages were stored; one more makes it
      // an overflow.
      code = count == 0 ? kCheckClean : count <= state.capacity ? kCheckMessages : kCheckOverflow;
    }
    finish_statement_range();
  } catch (const check_abort& abort) {
    code = abort.code;
    try {
      // The range is completed after an abandoned check too. A second failure here is swallowed so
      // that the first code is the one returned.
      finish_statement_range();
    } catch (...) {
    }
  } catch (...) {
    code = kCheckNoStorage;
  }
  if (allocated) free_all_blocks();
  state.busy = false;
  return code & 0xFF;
}

void close_checker(void* handle) { std::free(handle); }

// The filter outlives a check, since reset_check_state does not touch it. Null turns filtering
// off.
void set_text_filter(text_filter filter) { state.filter = filter; }

}  // namespace rlc
