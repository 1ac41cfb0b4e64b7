// The tokens of the verifier's scanner and the options a caller scans with.
#pragma once

#include <cstddef>
#include <cstdint>
#include "platform/win/exports.h"
#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

struct dict_entry;

enum token_kind : std::uint16_t {
  kTokenEnd = 0,         // end of field or statement
  kTokenOperand = 1,     // name or literal: entry is its dictionary entry
  kTokenKeyword = 2,     // word of the caller's keyword list: value is its index
  kTokenPunctuation = 3, // value: kPunct...
  kTokenOperator = 4,    // value: kOp...
  kTokenRawName = 5,     // raw-names option: the name is in the caller's buffer
};

enum punctuation_code : std::uint16_t {
  kPunctOpen = 0,
  kPunctClose = 1,
  kPunctColon = 2,
  kPunctComma = 3,
  kPunctSemicolon = 4,
};

enum operator_code : std::uint16_t {
  kOpPlus = 0,
  kOpMinus = 1,
  kOpTimes = 2,
  kOpDivide = 3,
  kOpPower = 4,
  kOpEqual = 5,
  kOpNotEqual = 6,
  kOpGreaterEqual = 7,
  kOpGreater = 8,
  kOpLessEqual = 9,
  kOpLess = 10,
  kOpAnd = 11,
  kOpOr = 12,
  kOpNot = 13,
  kOpBy = 14,
  kOpTo = 15,
  kOpDownto = 16,
};

struct verifier_token {
  std::uint16_t kind = kTokenEnd;
  std::uint32_t statement = 0;
  std::uint16_t position = 0;  // 0-based offset in the source line
  std::uint16_t length = 0;
  std::uint32_t value = 0;          // keyword index, punctuation or operator code
  dict_entry* entry = nullptr;      // kind 1
};

// Longest name the scanner collects.
constexpr std::size_t kMaxNameLength = 4096;

struct scan_options {
  std::uint16_t comma_separator = 0;
  std::uint16_t expression_mode = 0;
  std::uint16_t keyword_list = 0;
  std::uint16_t raw_names = 0;
  std::uint16_t qualified_names = 0;
  std::uint16_t new_name_kind = 0;  // dictionary kind given to unseen names; 12 also turns operator words off
  // An unknown word after "*" gives the asterisk alone and is scanned next
  // (without it the word is a bad token).
  std::uint16_t lone_asterisk = 0;
  std::uint32_t keyword_count = 0;
  char* name_buffer = nullptr;  // holds kMaxNameLength + 1 characters
  const char* const* keywords = nullptr;
};

// Results of next_token.
constexpr int kTokenRead = 1;
constexpr int kTokenBad = 3;

// What the scanner and the statement parser read of a dictionary entry: its
// kind and its 16-bit code (the marker number of a working entry, the code of
// a built-in function, special word or figurative constant).
int entry_kind(const dict_entry* entry);
PLAT_TEST_EXPORT int entry_code(const dict_entry* entry);
PLAT_TEST_EXPORT void set_entry_code(dict_entry* entry, int code);
bool entry_has_name(const dict_entry* entry);

// Scan modes.
enum scan_mode : std::uint16_t {
  kScanField = 0,       // one fixed field
  kScanContinued = 1,   // the field may continue on following lines
  kScanNameField = 2,   // a name may run to column 80 and continue with "..."
  kScanFreeForm = 3,    // a free-form statement; "//" starts a comment
};

// Reads the next piece of an explicit text; 1 when the scanner was set on it.
using continuation_reader = int (*)();

// The one scanner of a run. Positions are offsets into text; the scan covers
// start .. start + length - 1 and offset counts from start.
struct scanner_state {
  const char* text = nullptr;
  int text_length = 0;
  continuation_reader continuation = nullptr;
  int start = 0;
  int length = 0;
  int offset = 0;
  std::uint16_t mode = kScanField;
  std::uint32_t statement = 0;
  char spec_letter = ' ';
  bool free_form = false;
  bool end = false;
  verifier_token last;
  bool qualified = false;
  verifier_token pushed;
  int pushed_result = 0;
  bool has_pushed = false;
};
namespace scan_detail {
extern scanner_state current_scanner;  // tokens.cpp
}  // namespace scan_detail
// Inline, as scan_char: asked for at every character of a statement.
inline scanner_state& scanner() { return scan_detail::current_scanner; }

// Sets the scanner on a text (none: the current source line) from start for
// length characters in a scan mode.
PLAT_TEST_EXPORT void init_line_scanner(const char* text, continuation_reader continuation, int start, int length,
                                        int mode);
// One token; kTokenRead (the end token included) or kTokenBad.
PLAT_TEST_EXPORT int next_token(const scan_options& options, verifier_token& token);
PLAT_TEST_EXPORT void push_back_token(const verifier_token& token, int result);
PLAT_TEST_EXPORT void skip_rest_of_statement();
// 1 when the current line has no text left after the scanner's position (a
// pushed-back token counts as text; in free form "//" ends the text);
// otherwise 0 and the span of the rest of the line.
int remaining_source_text(source_position& span);
// RNF0373 at the token when it is the operator NOT.
void report_misplaced_not(const verifier_token& token);

// The character at a scan position (relative to start), or 0 past the field.
inline char scan_char(int offset) {
  const scanner_state& s = scanner();
  const int at = s.start + offset;
  if (s.text == nullptr || at < 0 || at >= s.text_length) return 0;
  return s.text[at];
}

// Token readers, called with the scanner on the token's first character;
// each advances the scan offset past its token and gives 1 or 3.
int scan_name_token(const scan_options& options, verifier_token& token);
int scan_quoted_literal(const scan_options& options, verifier_token& token);
int scan_prefixed_literal(const scan_options& options, verifier_token& token);
int scan_number_token(const scan_options& options, verifier_token& token);
int scan_star_token(const scan_options& options, verifier_token& token);
int scan_percent_token(const scan_options& options, verifier_token& token);
// Moves the scan onto the next continuation line of the statement; 1 when it
// did, 0 at the end of the statement (the reader's).
int read_continuation_line(int mode);

// What the scanner calls of the source reader, which stands above it, to go
// on to a statement's next line: listing the current line and reading the
// next statement, and the listing's look-ahead hold (whether the listing is
// held back, holding the lines passed while looking for a continuation,
// ending the hold, releasing what it held). The reader sets them when it
// opens the main source; without the first two a statement ends with its
// line, without the others nothing is held.
struct statement_reader {
  void (*list_current_line)() = nullptr;
  void (*read_next_statement)() = nullptr;
  bool (*listing_held)() = nullptr;
  void (*hold_look_ahead)() = nullptr;
  void (*end_look_ahead)() = nullptr;
  bool (*release_held_listing)() = nullptr;
};
PLAT_TEST_EXPORT void set_statement_reader(const statement_reader& reader);

}  // namespace rpgcheck
