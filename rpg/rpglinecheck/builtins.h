// Built-in functions: their argument counts, the call parser that the
// scanner uses for calls it is asked to parse, and the argument checks.
#pragma once

#include <cstdint>

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/tables.h"
#include "platform/win/exports.h"

namespace rlc {

constexpr int kBuiltinCount = 69;

struct builtin_limits {
  std::uint8_t minimum;
  std::uint8_t maximum;
  bool element;  // the first argument may be an array element name(index)
};
// Null for a number outside the table.
const builtin_limits* builtin_arg_limits(int number);

// Built-in function numbers the checks name.
namespace bif {
constexpr int kAddr = 0, kElem = 1, kPaddr = 2, kSize = 3, kSubst = 4, kStr = 9, kDec = 14, kLen = 21,
              kNullind = 24, kOccur = 47, kThis = 68;
}  // namespace bif

// A parsed call: the record it is interned as carries it.
struct builtin_call {
  source_pos place;
  bool filled;
  std::uint16_t number;
  std::uint16_t result_classes;
  std::uint16_t argument_count;
  name_record* arguments[4];
  source_pos argument_places[4];
};
// The call of a kind-11 record made by parse_builtin_call (null for a bare
// built-in token).
PLAT_TEST_EXPORT builtin_call* call_of(name_record* record);

// Parses the argument list after the name of `function` (the scanner stands
// after the name at `name_place`). 0 with the call as the token of
// `result`, 2 when the call cannot be parsed.
// `expression`: the caller reads an expression (the token after a call
// without arguments is read as the caller would read it).
int parse_builtin_call(const builtin_function* function, const source_pos& name_place, scan_result& result,
                       bool expression);

// The length in characters of a literal token.
int operand_length(const name_record* token);

}  // namespace rlc
