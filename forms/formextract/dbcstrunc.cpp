// Repair of a text whose cut fell inside a double-byte run.
#include <cstring>

#include "forms/formextract/formextract.h"
#include "forms/formworkspace/formworkspace.h"

extern "C" int DBCSTrunc(char* text) {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  std::size_t at = 0;
  while (at < length) {
    const char* so = static_cast<const char*>(std::memchr(text + at, ND_SHIFT_OUT, length - at));
    if (!so) break;
    const std::size_t start = static_cast<std::size_t>(so - text);
    if (start == length - 1) {
      text[start] = ' ';
      break;
    }
    // Double-byte characters take two bytes each up to the shift-in.
    std::size_t i = start + 1;
    while (i < length && text[i] != ND_SHIFT_IN) i += 2;
    if (i < length) {
      // A shift-in second-to-last ends the string as it is.
      if (i == length - 2) break;
      at = i + 1;
      continue;
    }
    // The run is open at the end: close it at a two-byte boundary.
    const std::size_t after = length - start - 1;
    if (after % 2 == 1) {
      if (after == 1) text[start] = text[start + 1] = ' ';
      else text[length - 1] = ND_SHIFT_IN;
    } else if (after == 2) {
      text[start] = text[start + 1] = text[start + 2] = ' ';
    } else {
      text[length - 2] = ND_SHIFT_IN;
      text[length - 1] = ' ';
    }
    break;
  }
  return std::memchr(text, ND_SHIFT_OUT, length) != nullptr;
}
