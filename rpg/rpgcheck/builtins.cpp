// The table of built-in functions (name, number, argument counts, result
// classes) with its look-ups, the record the expression builder counts
// arguments against, the text of a statement number and the comparison of
// two definitions' type attributes.
#include "rpg/rpgcheck/builtins.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/exprbuild.h"

namespace rpgcheck {

namespace {

// Result classes (type class bits).
constexpr std::uint32_t N = 0x2, C = 0x4, G = 0x8, PTR = 0x10, D = 0x20, T = 0x40, Z = 0x80, PP = 0x100,
                        U = 0x200, OBJ = 0x400, LIKE_ARG = 0x20C;

// Rows are found by scanning, never by using a number as an index: %ABS stands first but has
// number 10. A row can therefore go anywhere, as long as its name and its number stay unique,
// because the look-ups below return the first match.
const builtin_entry kTable[] = {
    {"%ABS", 10, 0, 1, 1, N, 10, false},          {"%ADDR", 3, 0, 1, 1, PTR, 3, true},
    {"%ALLOC", 39, 0, 1, 1, PTR, 3, false},       {"%CHAR", 27, 0, 1, 2, C, 10, false},
    {"%CHECK", 41, 0, 2, 3, N, 3, false},         {"%CHECKR", 42, 0, 2, 3, N, 3, false},
    {"%DATE", 65, 0, 0, 2, D, 3, false},          {"%DAYS", 57, 0, 1, 1, N, 3, false},
    {"%DEC", 11, 0, 1, 3, N, 10, false},          {"%DECH", 22, 0, 3, 3, N, 10, false},
    {"%DECPOS", 12, 0, 1, 1, N, 10, false},       {"%DIFF", 52, 0, 3, 3, N, 3, false},
    {"%DIV", 34, 0, 2, 2, N, 10, false},          {"%EDITC", 19, 0, 2, 3, C, 10, false},
    {"%EDITFLT", 13, 0, 1, 1, C, 10, false},      {"%EDITW", 20, 0, 2, 2, C, 10, false},
    {"%ELEM", 1, 1, 1, 1, N, 3, false},           {"%EOF", 28, 1, 0, 1, C, 1, false},
    {"%EQUAL", 30, 1, 0, 1, C, 1, false},         {"%ERROR", 32, 1, 0, 0, C, 1, false},
    {"%FLOAT", 14, 0, 1, 1, N, 10, false},        {"%FOUND", 31, 1, 0, 1, C, 1, false},
    {"%GRAPH", 37, 0, 1, 2, G, 10, false},        {"%HOURS", 56, 0, 1, 1, N, 3, false},
    {"%INT", 15, 0, 1, 1, N, 10, false},          {"%INTH", 23, 0, 1, 1, N, 10, false},
    {"%LEN", 16, 0, 1, 1, N, 10, false},          {"%LOOKUP", 43, 0, 2, 4, N, 3, false},
    {"%LOOKUPGE", 44, 0, 2, 4, N, 3, false},      {"%LOOKUPGT", 45, 0, 2, 4, N, 3, false},
    {"%LOOKUPLE", 46, 0, 2, 4, N, 3, false},      {"%LOOKUPLT", 47, 0, 2, 4, N, 3, false},
    {"%MINUTES", 55, 0, 1, 1, N, 3, false},       {"%MSECONDS", 53, 0, 1, 1, N, 3, false},
    {"%MONTHS", 58, 0, 1, 1, N, 3, false},        {"%NULLIND", 25, 0, 1, 1, C, 3, true},
    {"%OCCUR", 48, 0, 1, 1, N, 3, false},         {"%OPEN", 29, 1, 1, 1, C, 1, false},
    {"%PADDR", 4, 1, 1, 1, PP, 10, false},        {"%PARMS", 9, 1, 0, 0, N, 10, false},
    {"%REALLOC", 40, 0, 2, 2, PTR, 3, false},     {"%REM", 35, 0, 2, 2, N, 10, false},
    {"%REPLACE", 26, 0, 2, 4, LIKE_ARG, 10, false}, {"%SCAN", 21, 0, 2, 3, N, 10, false},
    {"%SECONDS", 54, 0, 1, 1, N, 3, false},       {"%SHTDN", 49, 1, 0, 0, C, 3, false},
    {"%SIZE", 2, 1, 1, 2, N, 3, false},           {"%SQRT", 50, 0, 1, 1, N, 3, false},
    {"%STATUS", 33, 1, 0, 1, N, 1, false},        {"%STR", 18, 0, 1, 2, C, 3, false},
    {"%SUBDT", 68, 0, 2, 2, N, 3, false},         {"%SUBST", 5, 0, 2, 3, LIKE_ARG, 10, false},
    {"%THIS", 69, 1, 0, 0, OBJ, 10, true},        {"%TIME", 66, 0, 0, 2, T, 3, false},
    {"%TIMESTAMP", 67, 0, 0, 2, Z, 3, false},     {"%TLOOKUP", 60, 0, 2, 3, N, 3, false},
    {"%TLOOKUPGE", 61, 0, 2, 3, N, 3, false},     {"%TLOOKUPGT", 62, 0, 2, 3, N, 3, false},
    {"%TLOOKUPLE", 63, 0, 2, 3, N, 3, false},     {"%TLOOKUPLT", 64, 0, 2, 3, N, 3, false},
    {"%TRIM", 6, 0, 1, 1, LIKE_ARG, 10, false},   {"%TRIML", 7, 0, 1, 1, LIKE_ARG, 10, false},
    {"%TRIMR", 8, 0, 1, 1, LIKE_ARG, 10, false},  {"%UCS2", 38, 0, 1, 2, U, 10, false},
    {"%UNS", 17, 0, 1, 1, N, 10, false},          {"%UNSH", 24, 0, 1, 1, N, 10, false},
    {"%XFOOT", 36, 0, 1, 1, N, 3, false},         {"%XLATE", 51, 0, 3, 4, LIKE_ARG, 3, false},
    {"%YEARS", 59, 0, 1, 1, N, 3, false},
};
// The record table below walks kBuiltinCount rows of kTable, so a row added or removed without
// adjusting the count has to stop the build here.
static_assert(sizeof kTable / sizeof kTable[0] == kBuiltinCount, "the verifier knows 69 built-in functions");

// The records the expression builder reads, one per row, in row order.
struct record_table {
  builtin_record records[kBuiltinCount];
  record_table() {
    for (int i = 0; i < kBuiltinCount; ++i)
      records[i] = {kTable[i].name, kTable[i].number, kTable[i].min_args, kTable[i].max_args};
  }
};
// The table is built on the first call and lives until the program ends, so pointers to its
// records can be kept.
const record_table& records() {
  static const record_table table;
  return table;
}

}  // namespace

// The length counts the percent sign, so a lone % is refused, and the name needs no terminating
// null. The word is upper-cased first, which makes %editc and %EDITC find the same row. Null means
// no such function.
const builtin_entry* find_builtin(const char* name, std::size_t length) {
  if (length < 2 || name[0] != '%') return nullptr;
  std::string word(name + 1, length - 1);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const builtin_entry& row : kTable) {
    // The + 1 steps over the row's percent sign. The whole word must match, so TRIM does not stop
    // at the rows of %TRIML or %TRIMR.
    if (word == row.name + 1) return &row;
  }
  return nullptr;
}

const builtin_entry* builtin_by_number(int number) {
  for (const builtin_entry& row : kTable) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// Row i of kTable and record i describe the same function because the records are filled in row
// order; the position found in one table is used directly in the other.
const builtin_record* find_builtin_record(int code) {
  for (int i = 0; i < kBuiltinCount; ++i) {
    if (kTable[i].number == code) return &records().records[i];
  }
  return nullptr;
}

// The number carries a source in its millions and a line below them. 3000125 gives the text "+
// 000125" and source 3, while 125 gives "00000125" and source 0. source_number may be null when
// the caller wants the text alone.
std::string statement_text(std::uint32_t statement, int* source_number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08u", statement % 1000000u);
  std::string out(text);
  const int source = static_cast<int>(statement / 1000000u);
  // The remainder is below 1000000, so the first two of the eight digits are zeros and the mark
  // overwrites no significant digit.
  if (source > 0) out.replace(0, 2, "+ ");
  if (source_number) *source_number = source;
  return out;
}

// Gives the length without trailing blanks and leaves the text itself untouched; a text of blanks
// gives 0.
std::size_t trailing_blanks_cut(const char* text, std::size_t length) {
  while (length > 0 && text[length - 1] == ' ') --length;
  return length;
}

// Each byte becomes two digits, high half first: the bytes C1 05 give X'C105'. A length of 0 gives
// X''.
std::string hex_literal_text(const unsigned char* bytes, std::size_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "X'";
  for (std::size_t i = 0; i < length; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  out += "'";
  return out;
}

// The result names the first difference found: 0 none, 1 length, 2 class, 3 decimals, 4 CCSID.
// Class is tested before length, and length before decimals or CCSID, so a pair that differs in
// several ways earns just one code.
int compare_type_attributes(int data_class, std::uint32_t length, int decimals, std::int32_t ccsid,
                            int other_class, std::uint32_t other_length, int other_decimals,
                            std::int32_t other_ccsid, bool character_form) {
  // The values 0, 65535 and -1 count as no CCSID. A mismatch needs a real CCSID on both sides, so
  // 37 against 65535 is no difference.
  auto given = [](std::int32_t c) { return c != 0 && c != 65535 && c != -1; };
  switch (data_class) {
    case 1:
      if (other_class != data_class) return 2;
      if (length != other_length) return 1;
      return decimals != other_decimals ? 3 : 0;
    case 3:
    case 9:
      if (other_class == data_class) {
        if (length != other_length) return 1;
        return given(ccsid) && given(other_ccsid) && ccsid != other_ccsid ? 4 : 0;
      }
      // In character form a class 2 partner must be twice as long: length 5 here matches 10 there,
      // and 5 against 5 is a length difference.
      if (other_class == 2 && character_form) return other_length == 2 * length ? 0 : 1;
      return 2;
    case 5:
    case 6:
    case 7:
      // Two items of the same class agree here whatever their lengths are; length counts only
      // against a class 2 partner in character form.
      if (other_class == data_class) return 0;
      if (other_class == 2 && character_form) return length == other_length ? 0 : 1;
      return 2;
    default:
      if (other_class != data_class) return 2;
      return length != other_length ? 1 : 0;
  }
}

}  // namespace rpgcheck
