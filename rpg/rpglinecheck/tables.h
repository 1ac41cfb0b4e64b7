// Constant tables of the line checker: the words that begin with "*", the
// word operators, the built-in functions and the named indicators.
#pragma once

#include <cstdint>

namespace rlc {

struct special_word {
  const char* word;  // without its asterisk
  std::uint8_t kind;  // 0 the *ALL family, 3 name, 8 figurative constant, 9 special word, 15 format word
  std::uint16_t code;
  std::uint16_t flags;  // figurative constants: the data they suit
};
const special_word* find_special_word(const char* word, int length);

struct word_operator {
  const char* word;
  std::uint8_t code;
  bool always;  // an operator in every context
};
const word_operator* find_word_operator(const char* word, int length);

struct builtin_function {
  const char* name;  // with its "%"
  bool always_call;  // always parsed as a call
  std::uint16_t number;
  std::uint16_t result_classes;
};
const builtin_function* find_builtin(const char* text, int length);
// The function of a number (null outside the table).
const builtin_function* builtin_by_number(int number);

// 1-99 for "01"-"99", 100-161 for the named indicators, 0 when the two
// characters name no indicator.
int indicator_number(const char* two);
// The usage mask of an indicator number (0 for none): the places it may
// stand in (0x100 conditioning, 0x200 resulting, other bits by the checks
// that use them).
std::uint16_t indicator_usage(int number);
// The two characters of an indicator number ("01"-"99" or the name).
void indicator_name(int number, char two[2]);
void sort_indicator_table();

}  // namespace rlc
