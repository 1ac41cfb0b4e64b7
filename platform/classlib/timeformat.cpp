#include "platform/classlib/timeformat.h"

#include <string>

namespace classlib_detail {

std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

IString formatTm(const std::tm& tm, const char* format) {
  if (!format || !*format)
    return IString();
  // strftime answers 0 both for a buffer too small and for an empty text:
  // grow the buffer a few times, then take the text as empty.
  for (size_t size = 128; size <= 16384; size *= 4) {
    std::string buffer(size, '\0');
    size_t n = std::strftime(buffer.data(), buffer.size(), format, &tm);
    if (n > 0) {
      buffer.resize(n);
      return IString(std::move(buffer));
    }
  }
  return IString();
}

}  // namespace classlib_detail
