// What the run time's benches share: their command line's numbers and the
// machine's load they print beside their figures.
#pragma once

#include <cstdlib>
#include <fstream>

namespace benchsupport {

// A whole number from `low` to `high` written in digits alone, else 0.
inline long wholeNumber(const char* text, long low, long high) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *text >= '0' && *text <= '9' && *end == 0 && value >= low && value <= high ? value : 0;
}

// The machine's load over the last minute, as /proc/loadavg tells it.
inline double load() {
  double value = 0;
  std::ifstream("/proc/loadavg") >> value;
  return value;
}

}  // namespace benchsupport
