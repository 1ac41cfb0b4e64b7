// The constant tables of the line checker.
#include "rpg/rpglinecheck/tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "rpg/rpglang/builtins.h"

namespace rlc {

namespace {

// Sorted by the word's bytes.
const special_word kSpecialWords[] = {
    {"ALL", 0, 2, 0x0},
    {"ALLG", 0, 4, 0x0},
    {"ALLU", 0, 5, 0x0},
    {"ALLX", 0, 3, 0x0},
    {"ASTFILL", 9, 35, 0x0},
    {"BASIC", 9, 72, 0x0},
    {"BLANK", 8, 0, 0x107},
    {"BLANKS", 8, 0, 0x107},
    {"CALLER", 9, 71, 0x0},
    {"CDMY", 15, 38, 0x0},
    {"CDMY0", 15, 39, 0x0},
    {"CHANGE", 9, 54, 0x0},
    {"CL", 9, 106, 0x0},
    {"CMDY", 15, 36, 0x0},
    {"CMDY0", 15, 37, 0x0},
    {"CNOWIDEN", 9, 104, 0x0},
    {"COL", 9, 78, 0x0},
    {"CONSTRUCTOR", 9, 107, 0x0},
    {"CURSYM", 9, 36, 0x0},
    {"CWIDEN", 9, 105, 0x0},
    {"CYMD", 15, 34, 0x0},
    {"CYMD0", 15, 35, 0x0},
    {"D", 9, 22, 0x0},
    {"DATE", 3, 0, 0x0},
    {"DATETIME", 9, 43, 0x0},
    {"DAY", 3, 0, 0x0},
    {"DAYS", 9, 22, 0x0},
    {"DEBUGIO", 9, 89, 0x0},
    {"DFT", 9, 97, 0x0},
    {"DMY", 15, 19, 0x0},
    {"DMY0", 15, 24, 0x0},
    {"DTAARA", 9, 3, 0x0},
    {"END", 9, 26, 0x0},
    {"ENTRY", 9, 1, 0x0},
    {"ENTRYEXIT", 9, 77, 0x0},
    {"EUR", 15, 16, 0x0},
    {"EUR0", 15, 30, 0x0},
    {"EXCLUDE", 9, 56, 0x0},
    {"EXPDDS", 9, 65, 0x0},
    {"EXT", 9, 32, 0x0},
    {"EXTDFT", 9, 96, 0x0},
    {"FILE", 9, 100, 0x0},
    {"FULL", 9, 73, 0x0},
    {"GEN", 9, 59, 0x0},
    {"GRAPH", 9, 92, 0x0},
    {"GRAPHIC", 9, 44, 0x0},
    {"H", 9, 21, 0x0},
    {"HEX", 9, 47, 0x0},
    {"HIVAL", 8, 2, 0x1e7},
    {"HMS", 15, 22, 0x0},
    {"HMS0", 15, 27, 0x0},
    {"HOURS", 9, 21, 0x0},
    {"IGNORE", 9, 94, 0x0},
    {"IN", 3, 1, 0x0},
    {"INPUTONLY", 9, 41, 0x0},
    {"INPUTPACKED", 9, 75, 0x0},
    {"INZOFL", 9, 98, 0x0},
    {"INZSR", 9, 8, 0x0},
    {"ISO", 15, 14, 0x0},
    {"ISO0", 15, 29, 0x0},
    {"JAVA", 9, 102, 0x0},
    {"JIS", 15, 17, 0x0},
    {"JIS0", 15, 28, 0x0},
    {"JOB", 9, 39, 0x0},
    {"JOBRUN", 15, 33, 0x0},
    {"JOBRUN0", 15, 32, 0x0},
    {"JUL", 15, 21, 0x0},
    {"JUL0", 15, 26, 0x0},
    {"KEY", 9, 108, 0x0},
    {"LANGIDSHR", 9, 50, 0x0},
    {"LANGIDUNQ", 9, 49, 0x0},
    {"LDA", 9, 13, 0x0},
    {"LIBCRTAUT", 9, 53, 0x0},
    {"LIKE", 9, 2, 0x0},
    {"LIKEDS", 9, 109, 0x0},
    {"LOCK", 9, 4, 0x0},
    {"LONGJUL", 15, 40, 0x0},
    {"LONGJUL0", 15, 41, 0x0},
    {"LOVAL", 8, 3, 0x1e7},
    {"M", 9, 23, 0x0},
    {"MAXDIGITS", 9, 37, 0x0},
    {"MDY", 15, 18, 0x0},
    {"MDY0", 15, 23, 0x0},
    {"MINUTES", 9, 20, 0x0},
    {"MN", 9, 20, 0x0},
    {"MONTH", 3, 0, 0x0},
    {"MONTHS", 9, 23, 0x0},
    {"MS", 9, 18, 0x0},
    {"MSECONDS", 9, 18, 0x0},
    {"NEW", 9, 70, 0x0},
    {"NEXT", 9, 91, 0x0},
    {"NO", 9, 33, 0x0},
    {"NOCOL", 9, 79, 0x0},
    {"NODATETIME", 9, 81, 0x0},
    {"NODEBUGIO", 9, 90, 0x0},
    {"NOEXPDDS", 9, 66, 0x0},
    {"NOEXT", 9, 67, 0x0},
    {"NOGEN", 9, 60, 0x0},
    {"NOGRAPHIC", 9, 82, 0x0},
    {"NOIND", 9, 7, 0x0},
    {"NOINPUTPACKED", 9, 86, 0x0},
    {"NOINZOFL", 9, 99, 0x0},
    {"NOKEY", 9, 15, 0x0},
    {"NONE", 9, 30, 0x0},
    {"NOSECLVL", 9, 62, 0x0},
    {"NOSHOWCPY", 9, 64, 0x0},
    {"NOSHOWSKP", 9, 69, 0x0},
    {"NOSRCSTMT", 9, 88, 0x0},
    {"NOVARCHAR", 9, 83, 0x0},
    {"NOVARGRAPHIC", 9, 84, 0x0},
    {"NOXREF", 9, 58, 0x0},
    {"NOZONED", 9, 85, 0x0},
    {"NULL", 8, 8, 0x18},
    {"OFF", 8, 7, 0x1},
    {"OMIT", 9, 17, 0x0},
    {"ON", 8, 6, 0x1},
    {"OWNER", 9, 51, 0x0},
    {"PDA", 9, 14, 0x0},
    {"PEP", 9, 76, 0x0},
    {"PLACE", 9, 6, 0x0},
    {"PROGRAM", 9, 101, 0x0},
    {"PSSR", 9, 5, 0x0},
    {"RESDECPOS", 9, 38, 0x0},
    {"S", 9, 19, 0x0},
    {"SECLVL", 9, 61, 0x0},
    {"SECONDS", 9, 19, 0x0},
    {"SERIALIZE", 9, 95, 0x0},
    {"SHOWCPY", 9, 63, 0x0},
    {"SHOWSKP", 9, 68, 0x0},
    {"SRC", 9, 31, 0x0},
    {"SRCMBRTXT", 9, 80, 0x0},
    {"SRCSTMT", 9, 87, 0x0},
    {"START", 9, 25, 0x0},
    {"SYS", 9, 40, 0x0},
    {"UCS2", 9, 93, 0x0},
    {"USA", 15, 15, 0x0},
    {"USA0", 15, 31, 0x0},
    {"USE", 9, 55, 0x0},
    {"USER", 9, 52, 0x0},
    {"USRCTL", 9, 42, 0x0},
    {"VAR", 15, 12, 0x0},
    {"VARCHAR", 9, 45, 0x0},
    {"VARGRAPHIC", 9, 46, 0x0},
    {"XREF", 9, 57, 0x0},
    {"Y", 9, 24, 0x0},
    {"YEAR", 3, 0, 0x0},
    {"YEARS", 9, 24, 0x0},
    {"YES", 9, 34, 0x0},
    {"YMD", 15, 20, 0x0},
    {"YMD0", 15, 25, 0x0},
    {"ZERO", 8, 4, 0x3},
    {"ZEROS", 8, 4, 0x3},
    {"ZONED", 9, 74, 0x0},
};

// Kept in strcmp order because find_sorted halves the range on it; a row out of place would hide
// itself or its neighbours. NOT is the one row marked as an operator in every context.
const word_operator kWordOperators[] = {
    {"AND", 11, false}, {"BY", 14, false}, {"DOWNTO", 16, false}, {"NOT", 13, true}, {"OR", 12, false}, {"TO", 15, false},
};

// The line checker's rows, encoded from the language table, each at the
// place of its line checker number.
constexpr std::array<builtin_function, rpglang::kBuiltinCount> build_builtins() {
  // Value initialization leaves each name null, which is what lets every_number_placed tell an
  // unfilled place from a filled one.
  std::array<builtin_function, rpglang::kBuiltinCount> table{};
  // The row's own number picks its place, so the language table may stand in any order. Just the
  // name's pointer is kept and its length dropped, so the characters must end in a zero byte:
  // find_builtin measures them with strlen.
  for (const rpglang::Builtin& b : rpglang::kBuiltins)
    table[b.line_number] = {b.name.data(), b.always_call, b.line_number,
                            static_cast<std::uint16_t>(rpglang::line_checker_result(b))};
  return table;
}
constexpr std::array<builtin_function, rpglang::kBuiltinCount> kBuiltins = build_builtins();
// There are as many rows as places, so two rows sharing a number would leave some other place
// null. The check therefore catches duplicates as well as gaps, and it does so while compiling.
constexpr bool every_number_placed() {
  for (std::size_t i = 0; i < kBuiltins.size(); ++i)
    if (!kBuiltins[i].name || kBuiltins[i].number != i) return false;
  return true;
}
static_assert(every_number_placed(), "the line checker numbers its built-in functions 0 to 68");

struct indicator_record {
  char name[3];
  std::uint8_t indicator_class;
  std::uint16_t usage;
};

// Records 0-99 are "  " and 01-99; 100-161 the named indicators, sorted by
// name at open so that they are found by binary search.
indicator_record named_indicators[62];

template <class T>
const T* find_sorted(const T* first, const T* last, const char* word, int length) {
  // The text comes with a length and need not end in a zero byte, so it is copied and ended here
  // for strcmp. The key takes 40 characters and the zero; an empty or longer word returns null
  // before the copy.
  if (length <= 0 || length > 40) return nullptr;
  char key[41];
  std::memcpy(key, word, length);
  key[length] = 0;
  const T* at = std::lower_bound(first, last, key, [](const T& r, const char* k) { return std::strcmp(r.word, k) < 0; });
  // lower_bound gives the first row not below the key, which need not be equal to it: "BLAN" stops
  // at BLANK, and the comparison turns that into null. Past the last row there is nothing to
  // compare, hence the test against last first.
  return at != last && std::strcmp(at->word, key) == 0 ? at : nullptr;
}

}  // namespace

// The rows are uppercase without asterisks and compared byte for byte, so "iso" or "*ISO" finds
// nothing.
const special_word* find_special_word(const char* word, int length) {
  return find_sorted(std::begin(kSpecialWords), std::end(kSpecialWords), word, length);
}

const word_operator* find_word_operator(const char* word, int length) {
  return find_sorted(std::begin(kWordOperators), std::end(kWordOperators), word, length);
}

const builtin_function* find_builtin(const char* text, int length) {
  for (const auto& b : kBuiltins) {
    const int n = static_cast<int>(std::strlen(b.name));
    // Equal lengths are required first, so a name that begins another cannot match. The comparison
    // skips the first character: the caller must already know that it is the "%". For "%LEN" the
    // three letters after it are compared.
    if (n == length && std::memcmp(b.name + 1, text + 1, n - 1) == 0) return &b;
  }
  return nullptr;
}

const builtin_function* builtin_by_number(int number) {
  // Numbers are also places in the table, as the static_assert holds, so a plain index is enough.
  return number >= 0 && number < static_cast<int>(std::size(kBuiltins)) ? &kBuiltins[number] : nullptr;
}

// Must run before the functions below are asked about named indicators; until then the names are
// empty and no two-letter name is found. Each call fills from record 0 again, so a second call
// builds the same table.
void sort_indicator_table() {
  int n = 0;
  // The records must number exactly 62, the array's size, since n is not checked: 10 of L, 9 of H,
  // 8 of O, then 1P, MR and RT, 24 of K and 8 of U.
  auto add = [&](const char* name, std::uint8_t cls, std::uint16_t usage) {
    indicator_record& r = named_indicators[n++];
    std::memcpy(r.name, name, 2);
    r.name[2] = 0;
    r.indicator_class = cls;
    r.usage = usage;
  };
  char name[3] = {0, 0, 0};
  for (char d = '1'; d <= '9'; ++d) name[0] = 'L', name[1] = d, add(name, 3, 0x07d4);
  add("LR", 10, 0x0784);
  for (char d = '1'; d <= '9'; ++d) name[0] = 'H', name[1] = d, add(name, 4, 0x072c);
  for (char c = 'A'; c <= 'G'; ++c) name[0] = 'O', name[1] = c, add(name, 2, 0x0701);
  add("OV", 2, 0x0701);
  add("1P", 8, 0x0400);
  // MR carries the conditioning bit 0x100 but not the resulting bit 0x200; 1P above carries
  // neither.
  add("MR", 9, 0x0510);
  add("RT", 5, 0x072c);
  for (char c = 'A'; c <= 'Y'; ++c)
    if (c != 'O') name[0] = 'K', name[1] = c, add(name, 6, 0x0700);
  for (char d = '1'; d <= '8'; ++d) name[0] = 'U', name[1] = d, add(name, 1, 0x0736);
  // An indicator's number is its place after this sort plus 100, so a record added or renamed
  // shifts others. Digits sort before letters in ASCII: 1P becomes 100, H1 101, LR 143 and U8 161.
  std::sort(std::begin(named_indicators), std::end(named_indicators),
            [](const indicator_record& a, const indicator_record& b) { return std::strcmp(a.name, b.name) < 0; });
}

int indicator_number(const char* two) {
  if (two[0] >= '0' && two[0] <= '9' && two[1] >= '0' && two[1] <= '9') {
    const int value = (two[0] - '0') * 10 + (two[1] - '0');
    return value;  // 0 for "00": no indicator
  }
  const char key[3] = {two[0], two[1], 0};
  const auto* first = std::begin(named_indicators);
  const auto* last = std::end(named_indicators);
  const auto* at = std::lower_bound(first, last, key, [](const indicator_record& r, const char* k) {
    return std::strcmp(r.name, k) < 0;
  });
  return at != last && std::strcmp(at->name, key) == 0 ? 100 + static_cast<int>(at - first) : 0;
}

std::uint16_t indicator_usage(int number) {
  if (number >= 1 && number <= 99) return 0x072d;
  if (number >= 100 && number < 162) return named_indicators[number - 100].usage;
  return 0;
}

// Writes exactly two characters and no zero byte.
void indicator_name(int number, char two[2]) {
  if (number >= 100 && number < 162) {
    two[0] = named_indicators[number - 100].name[0];
    two[1] = named_indicators[number - 100].name[1];
    return;
  }
  // Both digits are written, so 7 gives "07" and 0 gives "00". A number above 161 would keep just
  // its last two digits.
  two[0] = static_cast<char>('0' + number / 10 % 10);
  two[1] = static_cast<char>('0' + number % 10);
}

}  // namespace rlc
