// The token scanner: statement text as names, literals, special words,
// punctuation and operators, read across the statement's continuation lines.
#pragma once

#include <cstdint>

#include "rpg/rpglinecheck/checkstate.h"
#include "platform/win/exports.h"

namespace rlc {

// Token kinds.
enum token_kind : std::uint8_t {
  kTokenName = 3,
  kTokenCharLiteral = 4,
  kTokenGraphicLiteral = 5,
  kTokenNumericLiteral = 6,
  kTokenFigurative = 8,
  kTokenSpecialWord = 9,
  kTokenHexLiteral = 10,
  kTokenBuiltin = 11,
  kTokenDateLiteral = 12,
  kTokenTimeLiteral = 13,
  kTokenTimestampLiteral = 14,
  kTokenFormatWord = 15,
  kTokenUcs2Literal = 16,
};

// Result classes.
enum scan_class { kScanEnd = 0, kScanToken = 1, kScanKeyword = 2, kScanPunctuation = 3, kScanOperator = 4 };
// Punctuation and operator codes.
enum punctuation_code { kLeftParen = 0, kRightParen = 1, kColon = 2, kComma = 3 };
enum operator_code {
  kOpPlus = 0, kOpMinus, kOpTimes, kOpDivide, kOpPower, kOpEqual, kOpNotEqual, kOpGreaterEqual,
  kOpGreater, kOpLessEqual, kOpLess, kOpAnd, kOpOr, kOpNot, kOpBy, kOpTo, kOpDownto
};
// Name flags.
constexpr std::uint8_t kNameDateWord = 0x80;
constexpr std::uint8_t kNamePageWord = 0x10;
constexpr std::uint8_t kNameIndicator = 0x08;
// Special-word codes the scanner gives itself.
constexpr std::uint16_t kWordMessageId = 28;
constexpr std::uint16_t kWordLoneAsterisk = 29;

// What a token record's attribute area holds.
struct token_info {
  source_pos first_seen;
  std::uint8_t used;
  std::uint8_t name_flags;
  std::uint16_t reserved_length;
  std::uint16_t digits;
  std::uint16_t decimals;
  std::uint16_t significant;
  std::uint8_t negative;
  std::uint8_t zero;
  std::uint8_t is_float;
  std::uint8_t fits8;
  std::uint8_t fits4;
  std::uint8_t all_zeros;
  std::uint8_t all_digits;
  std::uint8_t separator;
  std::uint16_t code;
  std::uint16_t compat;
  std::uint32_t char_count;
  std::uint16_t builtin;
  std::uint16_t result_classes;
};
static_assert(sizeof(token_info) <= sizeof(name_record::attributes), "token attributes fit the record head");
inline token_info& info(name_record* r) { return *reinterpret_cast<token_info*>(r->attributes); }

struct scan_result {
  int cls;
  name_record* token;  // class 1
  int index;           // class 2: the keyword's index in the caller's list
  int code;            // classes 3 and 4
  source_pos pos;
};

struct scan_switches {
  bool in_index = false;
  bool expression = false;
  bool keywords_given = false;
  bool builtin_calls = false;
  int keyword_count = 0;
  const char* const* keywords = nullptr;  // sorted
  bool qualified = false;
};

// Scanner modes.
constexpr int kScanOneLine = 0;
constexpr int kScanContinued = 1;
constexpr int kScanLongName = 2;

// `start_column` is the 1-based column of the area's first character in
// the line; `text` is the line image or another buffer holding the area
// from its first character.
PLAT_TEST_EXPORT void start_scan(const char* text, int start_column, int size, int mode);
PLAT_TEST_EXPORT int next_scan_result(const scan_switches& switches, scan_result& result);
void push_back(const scan_result& result);
void pass_over_statement();
// Skips blanks (reading continuation lines), then the text up to the first
// of `stops` (with none: up to the next blank or punctuation). False when
// the area ends first; `place` is the text passed over.
bool skip_to(source_pos& place, const char* stops);
bool qualified_name_seen();
// Right after the ")" of an index: a "." there followed by a name start
// continues a qualified name (Ord(I).Num); the period is passed over, so
// that the next scan result is the name part. False, nothing read, else.
bool take_qualifier_after_index();
// What follows a built-in's name on its line: 1 "(", 2 anything else (at
// `where`), 0 nothing (the area ends, or a result is pushed back).
int text_after_call(source_pos& where);
void build_char_classes(const char* system_name);

}  // namespace rlc
