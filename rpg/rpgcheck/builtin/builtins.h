// The built-in function table and the small services the built-in checks
// share. Internal to rpgcheck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr int kBuiltinCount = 69;

// One built-in function.
struct builtin_entry {
  const char* name;               // with its "%"
  int number;
  int name_argument;              // the argument is a name (file, structure, procedure)
  int min_args;
  int max_args;
  std::uint32_t result_classes;   // type class bits; 0x20C: like the first argument
  int usage_class;                // carried into the request that reads the arguments
  bool element_argument;          // the first argument may be an array element name(index)
};

// The row of a "%" name (any case), or none.
PLAT_TEST_EXPORT const builtin_entry* find_builtin(const char* name, std::size_t length);
PLAT_TEST_EXPORT const builtin_entry* builtin_by_number(int number);

struct scan_options;
struct verifier_token;
// Reads a call of the built-in whose name the scanner has just read (token
// holds the name): its argument list, the call's messages, and the
// BUILTIN_CALL entry named by the call's text, shared by equal calls of a
// procedure. 1 with the token turned into an operand naming the entry, 3 when
// the call is not valid (the token then holds the failing piece).
int analyse_builtin_call(const builtin_entry& row, const scan_options& request, verifier_token& token);

// A new call entry with its arguments (those the scanner read whole): the
// call becomes defined once every argument is defined and its call check
// passes; until then it waits through the deferred checks.
void complete_builtin_call(dict_entry* call, const std::vector<dict_entry*>& arguments,
                           const std::vector<source_position>& places, dict_entry* index, const source_position& at);
// The deferred check of a call's arguments from argument_number on.
void check_biff_arg(dict_entry* argument, dict_entry* call, const source_position& at, int argument_number);

// A statement number as the listing shows it: the last six digits as eight
// with leading zeros; a statement of a /COPY member (1,000,000 and above)
// starts with "+ " and gives its source number.
PLAT_TEST_EXPORT std::string statement_text(std::uint32_t statement, int* source_number);
std::size_t trailing_blanks_cut(const char* text, std::size_t length);
// "X'" two upper-case hexadecimal digits per byte "'".
std::string hex_literal_text(const unsigned char* bytes, std::size_t length);
// 0 same, 1 length differs, 2 class differs, 3 decimals differ, 4 CCSID
// differs; with the character form, a graphic or UCS-2 value may match a
// character one of twice its length, a date, time or timestamp one of its length.
PLAT_TEST_EXPORT int compare_type_attributes(int data_class, std::uint32_t length, int decimals, std::int32_t ccsid,
                                             int other_class, std::uint32_t other_length, int other_decimals,
                                             std::int32_t other_ccsid, bool character_form);

}  // namespace rpgcheck
