// The built-in functions of the RPG language, written once: one row per
// function with its numbers in the verifier and in the line checker, its
// argument counts and result classes. Both checkers encode the rows in
// records of their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace rpglang {

// Result classes of a built-in function (bits of the checkers' type classes).
namespace result {
constexpr std::uint32_t kNumeric = 0x2;
constexpr std::uint32_t kCharacter = 0x4;
constexpr std::uint32_t kGraphic = 0x8;
constexpr std::uint32_t kPointer = 0x10;
constexpr std::uint32_t kDate = 0x20;
constexpr std::uint32_t kTime = 0x40;
constexpr std::uint32_t kTimestamp = 0x80;
constexpr std::uint32_t kProcedurePointer = 0x100;
constexpr std::uint32_t kUcs2 = 0x200;
constexpr std::uint32_t kObject = 0x400;
constexpr std::uint32_t kLikeArgument = kCharacter | kGraphic | kUcs2;  // the class of the first argument
}  // namespace result

struct Builtin {
  std::string_view name;          // with its "%", upper case
  std::uint8_t verifier_number;   // the function's number in the verifier
  std::uint8_t line_number;       // its number in the line checker (its place in that table)
  std::uint8_t min_arguments, max_arguments;
  std::uint32_t result;           // result::
  bool name_argument;             // the verifier reads the argument as a name (file, structure, procedure)
  bool always_call;               // the line checker parses it as a call even without arguments
  std::uint8_t usage_class;       // carried into the verifier's request that reads the arguments
  bool element_argument;          // the first argument may be an array element name(index)
};

// A result class the line checker reads its own way.
struct BuiltinResultVariant {
  std::string_view name;
  std::uint32_t result;
};

namespace builtin_table {
using namespace result;

// In byte order of the names: name, verifier number, line checker number,
// fewest and most arguments, result classes, name argument, always a call,
// usage class, element argument.
inline constexpr Builtin kBuiltins[] = {
    {"%ABS", 10, 13, 1, 1, kNumeric, false, false, 10, false},
    {"%ADDR", 3, 0, 1, 1, kPointer, false, false, 3, true},
    {"%ALLOC", 39, 38, 1, 1, kPointer, false, false, 3, false},
    {"%CHAR", 27, 32, 1, 2, kCharacter, false, false, 10, false},
    {"%CHECK", 41, 40, 2, 3, kNumeric, false, false, 3, false},
    {"%CHECKR", 42, 41, 2, 3, kNumeric, false, false, 3, false},
    {"%DATE", 65, 64, 0, 2, kDate, false, false, 3, false},
    {"%DAYS", 57, 56, 1, 1, kNumeric, false, false, 3, false},
    {"%DEC", 11, 14, 1, 3, kNumeric, false, false, 10, false},
    {"%DECH", 22, 15, 3, 3, kNumeric, false, false, 10, false},
    {"%DECPOS", 12, 16, 1, 1, kNumeric, false, false, 10, false},
    {"%DIFF", 52, 51, 3, 3, kNumeric, false, false, 3, false},
    {"%DIV", 34, 33, 2, 2, kNumeric, false, false, 10, false},
    {"%EDITC", 19, 10, 2, 3, kCharacter, false, false, 10, false},
    {"%EDITFLT", 13, 17, 1, 1, kCharacter, false, false, 10, false},
    {"%EDITW", 20, 11, 2, 2, kCharacter, false, false, 10, false},
    {"%ELEM", 1, 1, 1, 1, kNumeric, true, true, 3, false},
    {"%EOF", 28, 26, 0, 1, kCharacter, true, true, 1, false},
    {"%EQUAL", 30, 28, 0, 1, kCharacter, true, true, 1, false},
    {"%ERROR", 32, 30, 0, 0, kCharacter, true, true, 1, false},
    {"%FLOAT", 14, 18, 1, 1, kNumeric, false, false, 10, false},
    {"%FOUND", 31, 29, 0, 1, kCharacter, true, true, 1, false},
    {"%GRAPH", 37, 36, 1, 2, kGraphic, false, false, 10, false},
    {"%HOURS", 56, 55, 1, 1, kNumeric, false, false, 3, false},
    {"%INT", 15, 19, 1, 1, kNumeric, false, false, 10, false},
    {"%INTH", 23, 20, 1, 1, kNumeric, false, false, 10, false},
    {"%LEN", 16, 21, 1, 1, kNumeric, false, false, 10, false},
    {"%LOOKUP", 43, 42, 2, 4, kNumeric, false, false, 3, false},
    {"%LOOKUPGE", 44, 43, 2, 4, kNumeric, false, false, 3, false},
    {"%LOOKUPGT", 45, 44, 2, 4, kNumeric, false, false, 3, false},
    {"%LOOKUPLE", 46, 45, 2, 4, kNumeric, false, false, 3, false},
    {"%LOOKUPLT", 47, 46, 2, 4, kNumeric, false, false, 3, false},
    {"%MINUTES", 55, 54, 1, 1, kNumeric, false, false, 3, false},
    {"%MONTHS", 58, 57, 1, 1, kNumeric, false, false, 3, false},
    {"%MSECONDS", 53, 52, 1, 1, kNumeric, false, false, 3, false},
    {"%NULLIND", 25, 24, 1, 1, kCharacter, false, false, 3, true},
    {"%OCCUR", 48, 47, 1, 1, kNumeric, false, false, 3, false},
    {"%OPEN", 29, 27, 1, 1, kCharacter, true, true, 1, false},
    {"%PADDR", 4, 2, 1, 1, kProcedurePointer, true, true, 10, false},
    {"%PARMS", 9, 8, 0, 0, kNumeric, true, true, 10, false},
    {"%REALLOC", 40, 39, 2, 2, kPointer, false, false, 3, false},
    {"%REM", 35, 34, 2, 2, kNumeric, false, false, 10, false},
    {"%REPLACE", 26, 25, 2, 4, kLikeArgument, false, false, 10, false},
    {"%SCAN", 21, 12, 2, 3, kNumeric, false, false, 10, false},
    {"%SECONDS", 54, 53, 1, 1, kNumeric, false, false, 3, false},
    {"%SHTDN", 49, 48, 0, 0, kCharacter, true, true, 3, false},
    {"%SIZE", 2, 3, 1, 2, kNumeric, true, true, 3, false},
    {"%SQRT", 50, 49, 1, 1, kNumeric, false, false, 3, false},
    {"%STATUS", 33, 31, 0, 1, kNumeric, true, true, 1, false},
    {"%STR", 18, 9, 1, 2, kCharacter, false, false, 3, false},
    {"%SUBDT", 68, 67, 2, 2, kNumeric, false, false, 3, false},
    {"%SUBST", 5, 4, 2, 3, kLikeArgument, false, false, 10, false},
    {"%THIS", 69, 68, 0, 0, kObject, true, false, 10, true},
    {"%TIME", 66, 65, 0, 2, kTime, false, false, 3, false},
    {"%TIMESTAMP", 67, 66, 0, 2, kTimestamp, false, false, 3, false},
    {"%TLOOKUP", 60, 59, 2, 3, kNumeric, false, false, 3, false},
    {"%TLOOKUPGE", 61, 60, 2, 3, kNumeric, false, false, 3, false},
    {"%TLOOKUPGT", 62, 61, 2, 3, kNumeric, false, false, 3, false},
    {"%TLOOKUPLE", 63, 62, 2, 3, kNumeric, false, false, 3, false},
    {"%TLOOKUPLT", 64, 63, 2, 3, kNumeric, false, false, 3, false},
    {"%TRIM", 6, 5, 1, 1, kLikeArgument, false, false, 10, false},
    {"%TRIML", 7, 6, 1, 1, kLikeArgument, false, false, 10, false},
    {"%TRIMR", 8, 7, 1, 1, kLikeArgument, false, false, 10, false},
    {"%UCS2", 38, 37, 1, 2, kUcs2, false, false, 10, false},
    {"%UNS", 17, 22, 1, 1, kNumeric, false, false, 10, false},
    {"%UNSH", 24, 23, 1, 1, kNumeric, false, false, 10, false},
    {"%XFOOT", 36, 35, 1, 1, kNumeric, false, false, 3, false},
    {"%XLATE", 51, 50, 3, 4, kLikeArgument, false, false, 3, false},
    {"%YEARS", 59, 58, 1, 1, kNumeric, false, false, 3, false},
};

// The line checker gives the duration functions no result class (they stand
// only where a duration is read) and reads the %TLOOKUP functions as
// character, the indicator they set.
inline constexpr BuiltinResultVariant kLineCheckerResults[] = {
    {"%DAYS", 0},
    {"%HOURS", 0},
    {"%MINUTES", 0},
    {"%MONTHS", 0},
    {"%MSECONDS", 0},
    {"%SECONDS", 0},
    {"%TLOOKUP", kCharacter},
    {"%TLOOKUPGE", kCharacter},
    {"%TLOOKUPGT", kCharacter},
    {"%TLOOKUPLE", kCharacter},
    {"%TLOOKUPLT", kCharacter},
    {"%YEARS", 0},
};

}  // namespace builtin_table

using builtin_table::kBuiltins;
using builtin_table::kLineCheckerResults;

constexpr int kBuiltinCount = static_cast<int>(sizeof kBuiltins / sizeof kBuiltins[0]);

// The rows stand in ascending byte order of their names: the editors' help
// panels follow that order, and the checkers search it.
constexpr bool builtin_names_ascending() {
  for (int i = 1; i < kBuiltinCount; ++i)
    if (!(kBuiltins[i - 1].name < kBuiltins[i].name)) return false;
  return true;
}
static_assert(builtin_names_ascending(), "built-in functions in name order");

// The result classes of a function as the line checker reads them.
constexpr std::uint32_t line_checker_result(const Builtin& b) {
  for (const BuiltinResultVariant& v : kLineCheckerResults)
    if (v.name == b.name) return v.result;
  return b.result;
}

}  // namespace rpglang
