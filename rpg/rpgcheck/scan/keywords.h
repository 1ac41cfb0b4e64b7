// The keyword-area parser of control, file, definition and procedure
// specifications: keywords, each with an optional parenthesised list of
// parameters separated by ':'. The caller describes its keywords in a
// keyword set and a handler vector and sets the scanner on the area; the
// parser checks the shape and hands keywords and parameters to the handlers.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

struct keyword_set {
  std::uint32_t message;         // a message number the caller uses
  std::uint32_t repeat_message;  // 0: repeats are not checked
  int area_position;
  int area_length;
  int count;
  const char* const* names;      // upper-case keyword names; the index is the keyword's
};

enum parameter_kind : int { kParamNone = 0, kParamToken = 1, kParamWord = 2, kParamText = 3 };

using keyword_handler = void (*)(int keyword, const source_position& span);
using token_handler = void (*)(int keyword, int parameter, dict_entry* entry, const source_position& span);
using word_handler = void (*)(int keyword, int parameter, int word, const source_position& span);
using text_handler = void (*)(int keyword, int parameter, const source_position& span);

// One parameter's descriptor; the fields of its keyword's parameter kind are used.
struct parameter_descriptor {
  // Token parameters.
  std::uint16_t new_name_kind = PLACEHOLDER_NAME;
  std::uint32_t message = 0;
  std::uint16_t qualified_names = 0;
  token_handler on_token = nullptr;
  // Word parameters: count words of width characters each.
  const char* words = nullptr;
  int word_count = 0;
  int word_width = 0;
  word_handler on_word = nullptr;
  // Text parameters.
  text_handler on_text = nullptr;
};

struct keyword_descriptor {
  int keyword;
  keyword_handler on_keyword;
  int min_params;
  int max_params;  // -1 no limit, 0 no parameters
  int param_kind;
  int param_count;
  const parameter_descriptor* params;  // the last serves every parameter beyond
};

struct keyword_handlers {
  std::uint32_t unknown_message;
  int count;
  int default_index;  // descriptor used for a name or literal where a keyword stands; -1 none
  const keyword_descriptor* descriptors;
};

// Parses the area the scanner is set on. seen, errors and spans are indexed by
// keyword index (set.count entries each).
PLAT_TEST_EXPORT void parse_keyword_area(const keyword_set& set, const keyword_handlers& handlers, std::uint16_t* seen,
                                         std::uint16_t* errors, source_position* spans);

// Reads the raw text of a parameter from the scan position up to the next ':'
// or ')' outside parentheses and quotes (')' only when close_only); false
// when the area has ended.
bool read_parameter_text(source_position& span, bool close_only);

}  // namespace rpgcheck
