// The keyword area parser shared by the H, D, P and F statement checks: a
// run of keywords, each with optional parameters in parentheses separated by
// colons, read by table.
#pragma once

#include <cstdint>

#include "rpg/rpglinecheck/checkstate.h"
#include "platform/win/exports.h"

namespace rlc {

struct line_keyword_table {
  std::uint32_t unknown_message;    // a word that is no keyword of the table
  std::uint32_t duplicate_message;  // a keyword given twice; 0: not checked
  std::uint32_t area_start;         // 0-based column offset of the area
  std::uint32_t area_length;
  std::uint32_t name_count;
  const char* const* names;  // alphabetical; the index is the keyword number
};

using keyword_handler = void (*)(int keyword, const source_pos& where);
using token_parameter_handler = void (*)(int keyword, int index, name_record* value, const source_pos& where);
using list_parameter_handler = void (*)(int keyword, int index, int value_index, const source_pos& where);
using raw_parameter_handler = void (*)(int keyword, int index, const source_pos& where);

// Parameter styles.
constexpr std::uint8_t kTypedParameters = 1;
constexpr std::uint8_t kListParameters = 2;
constexpr std::uint8_t kHandlerParameters = 3;

struct typed_descriptor {
  std::uint8_t scan_first;  // scanner bytes, handed to the scanner
  std::uint32_t flags;
  std::uint32_t message;  // a parameter of the wrong kind
  std::uint8_t scan_second;
  token_parameter_handler handler;
};

struct list_descriptor {
  const char* values;  // fixed-width, blank-padded, one after the other
  std::uint32_t count;
  std::uint32_t width;
  std::uint32_t message;  // a value not in the list
  list_parameter_handler handler;
};

struct handler_descriptor {
  raw_parameter_handler handler;
};

struct line_keyword_rule {
  std::uint32_t keyword;
  keyword_handler handler;
  std::uint32_t minimum;
  std::int32_t maximum;  // 0: no parentheses; -1: no limit
  std::uint8_t style;
  std::uint32_t descriptor_count;
  const void* descriptors;  // of the style's descriptor type
};

struct line_keyword_set {
  std::uint32_t not_allowed_message;
  std::uint32_t count;
  std::int32_t default_keyword;  // rule index; -1 none
  const line_keyword_rule* rules;
};

// Parses the keyword area of the current statement; the arrays are indexed
// by keyword number.
PLAT_TEST_EXPORT void check_keyword_area(const line_keyword_table& table, const line_keyword_set& set,
                                         std::uint8_t* seen, std::uint8_t* errors, source_pos* last_positions);

}  // namespace rlc
