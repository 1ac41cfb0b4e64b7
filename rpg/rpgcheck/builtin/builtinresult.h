// Built-in function calls inside calculation expressions: the arguments are
// checked from their attributes and the call's result attributes are given
// back for the operators around it. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/constantcalls.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// The type class bits of operands in expressions and built-in calls.
namespace typeclass {
constexpr std::uint16_t kNumeric = 0x2, kCharacter = 0x4, kGraphic = 0x8, kPointer = 0x10, kDate = 0x20,
                        kTime = 0x40, kTimestamp = 0x80, kProcPointer = 0x100, kUcs2 = 0x200, kObject = 0x400,
                        kDuration = 0x800;
constexpr std::uint16_t kDateTime = kDate | kTime | kTimestamp;
// Character, graphic and UCS-2 values convert into each other on
// assignment and comparison.
constexpr std::uint16_t kStrings = kCharacter | kGraphic | kUcs2;
constexpr std::uint16_t kAnything = 0x7FF;
}  // namespace typeclass

// The type class bit of a dictionary data class (typeclass::kNumeric to
// kUcs2); 0 for any other.
std::uint16_t type_class_category(int data_class);
// The type class bit of a field's values; a numbered indicator (*IN01 to
// *INLR, which no definition describes) holds one character of indicator
// data.
std::uint16_t field_category(const field_member& f);
// Whether the field is a numbered indicator rather than a named one.
bool is_numbered_indicator(const field_member& f);

// The attributes of one operand of a call, or of its result.
struct builtin_slot {
  dict_entry* entry = nullptr;  // the literal or named entry; none for an expression's value
  source_position span{};
  std::uint16_t category = 0;   // type class bits: 2 numeric, 4 character, 8 graphic, 0x10 pointer, 0x20 date,
                                // 0x40 time, 0x80 timestamp, 0x100 procedure pointer, 0x200 UCS-2, 0x400 object
  std::uint8_t format = 0;      // internal format (float 5, integer 6, unsigned 7, varying 52, indicator 53)
  std::uint32_t length = 0;     // characters or digits; 0 when not known
  int decimals = 0;
  std::int32_t ccsid = 0;
  int dimensions = 0;
  std::uint32_t first_dimension = 0;  // elements of an array or table; 0 when not known
  bool omitted = false;         // an optional argument that was not given
  bool figurative = false;      // a figurative constant or a special word
  bool figurative_name = false; // a special word (*ALL, *DAYS ...), not a figurative constant
  bool literal = false;         // a literal or named constant
  bool constant = false;        // the value is known now
  bool varying = false;
  bool table = false;
  bool multiple_occurrence = false;
  bool negative = false, zero = false;  // marks of a numeric literal
  bool restricted_pointer = false;  // %ADDR of a CONST parameter: the storage may not be changed through it
  bool null_indicator = false;  // %NULLIND of a field: its null indicator, which may be assigned
  bool first_field = false;     // the field an EVAL assigns (the source of a %SUBST target)
};

// The attributes an entry gives a slot (fields, literals, named constants,
// figurative constants and special words); false when they are not known.
bool builtin_slot_of(dict_entry* entry, const source_position& span, builtin_slot& out);

// The number of argument slots the stream holds for the call of this
// built-in (its maximum argument count), or -1 for the calls whose argument
// is a name, which stand alone.
int builtin_argument_slots(int number);

// Checks the arguments of the call of the built-in `number` and writes the
// call's result. args are the call's argument slots in order (omitted ones
// marked). Messages only in mode 0. 0 valid, 2 an argument was refused (the
// result is usable all the same), 3 the call is not judged here.
int builtin_result_attributes(int number, std::vector<builtin_slot>& args, builtin_slot& result, int mode);

// The result of a call read whole by the scanner (%ELEM, %EOF, %PARMS ...).
bool name_call_result(dict_entry* call, const source_position& span, builtin_slot& out);

// 0 valid, 1 not bracketed, 2 shift characters where none are allowed,
// 3 unbalanced. Rule 0x01: the text must begin with a shift-out and end with
// a shift-in; rule 0x02: shift characters are allowed inside.
PLAT_TEST_EXPORT int check_shift_characters(const unsigned char* text, std::size_t length, int rules);

// Values known while verifying. The value state of a call entry
// (builtin().result_flags): the call designates a literal, the value is
// constant, a small value (at most 32,767) is kept in words[kSmallValueWord],
// or the value is too large for it.
constexpr std::uint8_t kValueSmall = 0x01, kValueDesignates = 0x02, kValueConstant = 0x04, kValueTooLarge = 0x08;
constexpr int kSmallValueWord = 6;
// The numeric literal entry of a whole number.
dict_entry* number_literal_entry(long long value);
// The call's value becomes the literal (the call then designates it).
void set_folded_result(dict_entry* call, dict_entry* literal, bool small_value);
// %ELEM: the elements of an array or table, the occurrences of a
// multiple-occurrence structure; none when not known.
dict_entry* fold_elem(dict_entry* argument);
// %SIZE: the bytes of a field or literal, with all its elements when `all`.
dict_entry* fold_size(dict_entry* argument, bool all);

// Operators over literals computed now: whole numbers under +, - and *, a
// negated whole number, and two character literals joined by +. None for
// anything else (or on overflow).
enum fold_operation : int { kFoldAdd, kFoldSubtract, kFoldMultiply, kFoldNegate };
dict_entry* fold_operator(fold_operation operation, dict_entry* left, dict_entry* right);

// The character literal entry of a value.
dict_entry* char_literal_entry(const std::string& value);
// The value of a call whose arguments are constants (%LEN of a fixed-length
// value, %DECPOS, %ABS, %DIV, %REM, %TRIM, %TRIML, %TRIMR, %SUBST, %SCAN,
// %REPLACE of character literals, %EDITFLT of a numeric literal); none when
// it is not known now.
dict_entry* fold_builtin_call(int number, const std::vector<builtin_slot>& args);

// %EDITC of a numeric literal as a character literal; none when the value is
// known only at run time.
dict_entry* fold_editc(const std::vector<builtin_slot>& args);
// %EDITW of a numeric literal with a literal edit word; none when the
// word has double-byte sections or too few digit positions.
dict_entry* fold_editw(const std::vector<builtin_slot>& args);
// check_constant_edit_call is declared in def/constantcalls.h.

}  // namespace rpgcheck
