// The status codes ON-ERROR may name and their written form, shared by the
// verifier and the line checker.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace rpglang {

// The program status codes, then the file status codes, that the run time
// can raise, in ascending order.
inline constexpr std::int32_t kListedStatusCodes[] = {
    100,  101,  102,  103,  104,  112,  113,  114,  115,  121,  122,  123,  202,  211,  222,  231,  232,
    233,  299,  301,  302,  303,  304,  305,  306,  333,  401,  402,  411,  412,  413,  414,  415,  421,
    425,  426,  431,  432,  450,  451,  802,  803,  804,  805,  907,  970,  1011, 1021, 1022, 1023, 1024,
    1051, 1121, 1122, 1123, 1124, 1125, 1126, 1201, 1211, 1215, 1216, 1217, 1218, 1221, 1222, 1231, 1235,
    1251, 1255, 1261, 1271, 1281, 1282, 1284, 1285, 1286, 1287, 1299, 1331};
inline constexpr int kListedStatusCodeCount = static_cast<int>(std::size(kListedStatusCodes));

// The index of the code among the listed ones, or -1.
inline int listed_status_code_index(long code) {
  const auto* at = std::lower_bound(std::begin(kListedStatusCodes), std::end(kListedStatusCodes), code);
  return at != std::end(kListedStatusCodes) && *at == code ? static_cast<int>(at - std::begin(kListedStatusCodes))
                                                          : -1;
}

// Status codes are written as five digits, leading zeros or not (00100,
// 1211).
constexpr std::size_t kStatusCodeDigits = 5;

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

// A number written after ON-ERROR that names a listed status code.
inline bool names_listed_status_code(const char* text, std::size_t length) {
  return listed_status_code_index(status_code_number(text, length)) >= 0;
}

}  // namespace rpglang
