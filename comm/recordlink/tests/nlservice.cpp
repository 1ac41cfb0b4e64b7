// A national-language service for the converter's tests, built as both of
// its libraries: a conversion from 37 to 1252 marks the text with "+", any
// other pair with "?"; the pages 9997 to 9999 fail as the service reports
// failures.
#include "platform/win/exports.h"

#include <cstdint>
#include <cstring>
#include <string>

using U4 = std::uint32_t;

extern "C" PLAT_EXPORT int hkqNL_ConvertCodePages(U4 from, U4 to, U4 length, U4 capacity, const char* source,
                                                  char* target, U4* errors, U4* position, U4* resultLength,
                                                  U4 /*errorHandle*/) {
  if (to == 9999) return 6101;
  if (to == 9998) return 6103;
  if (to == 9997) {
    *errors = 3;
    *position = 5;
    return 6;
  }
  const std::string out = std::string(source, length) + (from == 37 && to == 1252 ? "+" : "?");
  *resultLength = static_cast<U4>(std::min<std::size_t>(out.size(), capacity));
  std::memcpy(target, out.data(), *resultLength);
  return 0;
}

extern "C" PLAT_EXPORT int hkqNL_GetANSICodePage(U4* codePage, U4 /*errorHandle*/) {
  *codePage = 1250;
  return 0;
}

extern "C" PLAT_EXPORT int hkqSV_CreateErrHandle(U4* handle) {
  *handle = 7;
  return 0;
}

extern "C" PLAT_EXPORT int hkqSV_GetErrText(U4 /*handle*/, char* text, U4 capacity, U4* length) {
  const std::string said = "the service's own text";
  *length = static_cast<U4>(std::min<std::size_t>(said.size(), capacity));
  std::memcpy(text, said.data(), *length);
  return 0;
}

extern "C" PLAT_EXPORT void hkqSV_DeleteErrHandle(U4 /*handle*/) {}
