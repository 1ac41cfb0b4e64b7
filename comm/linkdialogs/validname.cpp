#include "comm/linkdialogs/linkdialogs.h"

#include <cstring>

namespace {

constexpr std::size_t kMaxLength = 8;

bool allowed(unsigned char c) {
  return c == '#' || c == '$' || c == '@' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

}  // namespace

extern "C" int SMSDLGvalidName(char* name, int upperCase) {
  if (!name) return 0;
  const std::size_t length = std::strlen(name);
  if (length == 0 || length > kMaxLength) return 0;
  for (std::size_t i = 0; i < length; ++i)
    if (!allowed(static_cast<unsigned char>(name[i]))) return 0;
  if (upperCase)
    for (std::size_t i = 0; i < length; ++i)
      if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
  return 1;
}
