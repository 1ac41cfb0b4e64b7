#include "rpg/rpgcheck/core/editwords.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstring>

namespace rpgcheck {

namespace {

constexpr int kFloatBuffer = 111;   // characters of a float text that are read
constexpr int kSignificant = 17;
constexpr std::size_t kMaxEditDigits = 33;
constexpr char kShiftOut = 0x1E;
constexpr char kShiftIn = 0x1F;

double power_of_ten(int n) {
  double p = 1.0;
  for (int i = 0; i < n; ++i) p *= 10.0;
  return p;
}

// The sign of a zoned digit string is in its last digit: a negative value's
// last digit is a letter of "}JKLMNOPQR".
bool zoned_negative(const std::string& digits) {
  return !digits.empty() && std::strchr("}JKLMNOPQR", digits.back()) != nullptr && digits.back() != 0;
}

char plain_digit(char c) {
  if (c == '}' || c == '{') return '0';
  if (c >= 'J' && c <= 'R') return static_cast<char>('1' + (c - 'J'));
  if (c >= 'A' && c <= 'I') return static_cast<char>('1' + (c - 'A'));
  return c;
}

// Copies a status or expansion part: "&" prints as a blank, a double-byte
// section is kept as it is.
void copy_part(const std::string& word, int from, int length, std::string& target, int at) {
  bool dbcs = false;
  for (int i = 0; i < length; ++i) {
    const int w = from + i;
    const char c = w < static_cast<int>(word.size()) ? word[w] : ' ';
    if (c == kShiftOut) dbcs = true;
    else if (c == kShiftIn) dbcs = false;
    target[static_cast<std::size_t>(at + i)] = (!dbcs && c == '&') ? ' ' : c;
  }
}

}  // namespace

double parse_float_text(const char* text, int length, int* end) {
  length = std::clamp(length, 0, kFloatBuffer);
  const std::string buf(text, static_cast<std::size_t>(length));
  std::fenv_t env;
  std::feholdexcept(&env);
  int i = 0;
  while (i < length && buf[i] == ' ') ++i;
  bool negative = false;
  if (i < length && buf[i] == '-') {
    negative = true;
    ++i;
  } else if (i < length && buf[i] == '+') {
    ++i;
  }
  while (i < length && buf[i] == '0') ++i;
  std::string int_digits, frac_digits;
  while (i < length && std::isdigit(static_cast<unsigned char>(buf[i]))) int_digits += buf[i++];
  long exponent = 0;
  if (i < length && (buf[i] == '.' || buf[i] == ',')) {
    ++i;
    if (int_digits.empty()) {
      while (i < length && buf[i] == '0') {
        --exponent;
        ++i;
      }
    }
    while (i < length && std::isdigit(static_cast<unsigned char>(buf[i]))) {
      frac_digits += buf[i++];
      --exponent;
    }
  }
  if (i < length && (buf[i] == 'E' || buf[i] == 'e')) {
    ++i;
    bool minus = false;
    if (i < length && (buf[i] == '-' || buf[i] == '+')) minus = buf[i++] == '-';
    long e = 0;
    while (i < length && std::isdigit(static_cast<unsigned char>(buf[i]))) {
      if (e < 100000) e = e * 10 + (buf[i] - '0');
      ++i;
    }
    exponent += minus ? -e : e;
  }
  while (i < length && buf[i] == ' ') ++i;
  if (end) *end = i < length ? i : -1;
  const int n_int = static_cast<int>(int_digits.size());
  if (n_int >= kSignificant) {
    exponent += static_cast<long>(frac_digits.size()) + (n_int - kSignificant);
    int_digits.resize(kSignificant);
    frac_digits.clear();
  } else if (static_cast<int>(frac_digits.size()) >= kSignificant - n_int) {
    const int keep = kSignificant - n_int;
    exponent += static_cast<long>(frac_digits.size()) - keep;
    frac_digits.resize(static_cast<std::size_t>(keep));
  }
  double value = 0.0;
  for (char c : int_digits) value = value * 10 + (c - '0');
  for (char c : frac_digits) value = value * 10 + (c - '0');
  if (exponent > 0) {
    for (long k = 0; k < exponent && std::isfinite(value); ++k) value *= 10.0;
  } else if (exponent < 0) {
    long down = -exponent;
    if (down > 308) {
      value /= power_of_ten(static_cast<int>(std::min<long>(down - 308, 400)));
      down = 308;
    }
    value /= power_of_ten(static_cast<int>(down));
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feupdateenv(&env);
  return negative ? -value : value;
}

std::string format_float8(double value, char decimal) {
  if (decimal != '.' && decimal != ',') decimal = '.';
  if (value == 0.0) {
    std::string zero = "+0.000000000000000E+000";
    zero[2] = decimal;
    return zero;
  }
  std::string out;
  out += value < 0 ? '-' : '+';
  value = std::fabs(value);
  int e = static_cast<int>(std::floor(std::log10(value)));
  double m = value / std::pow(10.0, e);
  for (int i = 0; i < 16; ++i) {
    int digit = static_cast<int>(m);
    digit = std::clamp(digit, 0, 9);
    out += static_cast<char>('0' + digit);
    if (i == 0) out += decimal;
    m = (m - digit) * 10.0;
  }
  out += 'E';
  out += e < 0 ? '-' : '+';
  e = std::abs(e);
  out += static_cast<char>('0' + (e / 100) % 10);
  out += static_cast<char>('0' + (e / 10) % 10);
  out += static_cast<char>('0' + e % 10);
  return out;
}

std::string apply_edit_word(const std::string& word, const edit_word_analysis& a, const std::string& digits_in,
                            const digit_descriptor& descriptor) {
  const int B = std::max(a.body, 0), S = std::max(a.status, 0), X = std::max(a.expansion, 0);
  std::string target(static_cast<std::size_t>(B + S + X), ' ');
  auto w = [&word](int p) { return p >= 1 && p <= static_cast<int>(word.size()) ? word[static_cast<std::size_t>(p - 1)] : ' '; };
  char fill = ' ';
  const char currency = a.currency ? w(a.currency) : 0;
  bool fixed_currency = a.currency != 0 && !word.empty() && currency == word[0];
  int float_mark = 0;
  if (a.zero_suppress) {
    if (w(a.zero_suppress) != '0') {
      fill = '*';
    } else if (a.zero_suppress > 1 && a.currency && w(a.zero_suppress - 1) == currency) {
      float_mark = a.zero_suppress - 1;
      fixed_currency = false;
    }
  }
  const int L = a.zero_suppress ? a.zero_suppress : B;
  const std::size_t n = std::min<std::size_t>({descriptor.count, digits_in.size(), kMaxEditDigits});
  std::string digits = digits_in.substr(0, n);
  const bool negative = zoned_negative(digits);
  if (!digits.empty()) digits.back() = plain_digit(digits.back());
  int leading = 0;
  while (leading < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(leading)] == '0') ++leading;
  int remaining = static_cast<int>(digits.size()) - leading;
  int next_digit = static_cast<int>(digits.size()) - 1;

  // One body position that takes no digit: a constant, a blank for "&", or a
  // double-byte section copied back to its shift-out. Gives the next position.
  auto copy_constant = [&](int p, bool zero_for_blank) {
    const char c = w(p);
    if (c == kShiftIn) {
      int q = p;
      while (q >= 1 && w(q) != kShiftOut) {
        target[static_cast<std::size_t>(q - 1)] = w(q);
        --q;
      }
      if (q >= 1) target[static_cast<std::size_t>(q - 1)] = w(q);
      return q - 1;
    }
    target[static_cast<std::size_t>(p - 1)] = c == '&' ? ' ' : (zero_for_blank && c == ' ' ? '0' : c);
    return p - 1;
  };

  int p = B;
  while (p >= 1 && remaining > 0) {
    const char c = w(p);
    const bool takes = p <= L ? (c == ' ' || c == '0' || c == '*' || p == float_mark) : c == ' ';
    if (takes) {
      target[static_cast<std::size_t>(p - 1)] = digits[static_cast<std::size_t>(next_digit--)];
      --remaining;
      --p;
    } else {
      p = copy_constant(p, false);
    }
  }
  while (p > L) p = copy_constant(p, true);
  // A floating currency goes just left of the digits, when there is room.
  if (float_mark && p >= 1) {
    target[static_cast<std::size_t>(p - 1)] = currency;
    --p;
  }
  for (; p >= 1; --p) target[static_cast<std::size_t>(p - 1)] = fill;
  if (fixed_currency && B >= 1) target[0] = currency;
  if (negative) copy_part(word, B, S, target, B);
  copy_part(word, B + S, X, target, B + S);
  return target;
}

}  // namespace rpgcheck
