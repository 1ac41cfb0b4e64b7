// Small text helpers of the source writer.
#include "forms/formworkspace/formworkspace.h"

#include <cstring>

extern "C" {

short str2int(const char* text, short count) {
  // 16-bit arithmetic as the stored values are 16-bit; wraps, never traps.
  uint16_t value = 0;
  if (!text) return 0;
  for (short i = 0; i < count && text[i] != '\0'; ++i) {
    if (text[i] == ' ') continue;
    value = static_cast<uint16_t>(value * 10 + (static_cast<unsigned char>(text[i]) - '0'));
  }
  return static_cast<short>(value);
}

unsigned short StripTrailingBlanks(char* text) {
  if (!text) return 0;
  size_t length = std::strlen(text);
  while (length > 1 && text[length - 1] == ' ') --length;
  text[length] = '\0';
  return static_cast<unsigned short>(length);
}

}  // extern "C"
