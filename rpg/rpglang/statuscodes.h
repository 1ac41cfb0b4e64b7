// The written form of an ON-ERROR status code, shared by the verifier and
// the line checker.
#pragma once

#include <cstddef>

namespace rpglang {

// Status codes are five-digit numbers, 00000-99999, written with or
// without their leading zeros.
constexpr std::size_t kStatusCodeDigits = 5;
constexpr long kLastStatusCode = 99999;

// The code a number written after ON-ERROR names: its value when it is
// digits only, at most five of them; -1 for anything else (decimals, a
// sign, a float or hex literal, more digits).
inline long status_code_number(const char* text, std::size_t length) {
  if (length == 0 || length > kStatusCodeDigits) return -1;
  long value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace rpglang
