// Readers of fixed columns shared by the specification checks: operand
// fields split into a main element, an index and a second part after a
// colon; single operands; numbers; reserved names; indicators; and the
// values of character and hexadecimal literals.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpglinecheck/checkstate.h"

namespace rlc {

// Messages of the field readers.
// Element states.
constexpr int kElementGiven = 0;
constexpr int kElementAbsent = 1;
constexpr int kElementError = 2;

struct operand_slot {
  int state;
  source_pos pos;
  name_record* token;  // null when absent
  bool qualified;      // the scanner saw a qualified name
};

// Slots: [0] main element of the first part, [1] its index, [2] main
// element of the second part, [3] its index; a second index of a part takes
// the slot after its first (only when the field has one part).
// With subfields read, a part that names a subfield of an element
// (Ord(I).Num, A(1).B(J).C) is one name: its main slot holds the whole
// name, its index slot the last name's own index, and the indexes of the
// structures before it are the part's owner indexes.
constexpr int kMaxOwnerIndexes = 6;
struct operand_split {
  operand_slot slots[4];
  bool colon;       // a colon separated two parts
  int colon_start;  // 0-based column of the colon
  operand_slot owners[2][kMaxOwnerIndexes];
  int owner_count[2];
};

// Splits the fixed field at 0-based `start` of `width` columns of the
// current statement line. `parts`: 1 one part, 2 a second part after ":".
// `subfields`: a "." right after an index's ")" continues the name.
void split_operand(int start, int width, int parts, operand_split& out, bool subfields = false);

// One element from a fixed field; `continuation`: the element may continue
// on the statement's next lines.
struct operand_read {
  int state;  // 0 token, 1 empty, 2 not a token
  source_pos pos;
  name_record* token;
};
void read_operand(int start, int width, bool continuation, operand_read& out);

// Numbers from fixed columns: 0 read, 1 blank, 2 error (message `message`
// at the field unless it is 0).
int read_positive_number(int start, int width, std::uint16_t message, std::int32_t& value);
int read_number(int start, int width, std::uint16_t message, std::int32_t& value);
// `sign`: 0 none, 1 plus, 2 minus; `value` is the magnitude.
int read_signed_number(int start, int width, std::uint16_t message, std::int32_t& value, int& sign);

// Reserved names: 1 *DATE, 2 *DAY, 3 *MONTH, 4 *YEAR, 5 PAGE, 6-12 PAGE1-7,
// 13 UDATE, 14 UDAY, 15 UMONTH, 16 UYEAR; 0 another name.
int reserved_name_number(const char* text, int length);
inline bool is_date_word_number(int n) { return (n >= 1 && n <= 4) || (n >= 13 && n <= 16); }

// True when columns from 0-based `from` up to (not including) `end` of the
// line image are blank; else `rest` is the place of the text there.
bool rest_is_blank(int from, int end, source_pos* rest);

// 1-based position of `c` in `s`, 0 when absent.
int char_position(char c, const char* s);

// The value of a character literal from the text after its first quote:
// doubled quotes become one outside double-byte runs. Reads `length`
// characters of text, or (with `stop`) produces `length` characters.
std::string literal_value(const char* text, int length, bool stop);
// The value of a character literal token (its text with the quotes).
std::string literal_value(const name_record* literal);
// Two hexadecimal digits per byte; the host's slash (0x61) and blank (0x40)
// become "/" and " ".
std::string hex_digits_to_bytes(const char* digits, int count);

// Indicator usage: which places an indicator may stand in.
constexpr std::uint16_t kUsageConditioning = 0x100;
constexpr std::uint16_t kUsageResulting = 0x200;
// The indicator named by two columns: 1-99, 100-161, 0 for none or "00".
int indicator_at(int start);
// True for the function-key indicators KA-KY.
bool is_function_key_indicator(int number);

}  // namespace rlc
