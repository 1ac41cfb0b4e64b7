// The user's regional symbols the part controls show: the decimal, thousands,
// currency and date symbols and the language code, as the platform's regional
// settings give them (the "intl" section's keys sDecimal, sThousand,
// sCurrency, sDate and sLanguage). Read from the user's locale; a test or a
// caller that must show fixed symbols puts its own in place.
#pragma once

#include <string>

#include "platform/win/exports.h"

namespace controlkit {

struct RegionalSymbols {
  std::string decimal;   // "sDecimal", e.g. "." or ","
  std::string thousand;  // "sThousand"
  std::string currency;  // "sCurrency"
  std::string date;      // "sDate": the separator of the short date
  std::string language;  // "sLanguage": three letters, "enu" when nothing better is known
};

// The symbols in force: those put in place, else the user's locale's.
PLAT_EXPORT const RegionalSymbols& regionalSymbols();

// Puts fixed symbols in place of the locale's (tests, a caller with its own
// settings); resetRegionalSymbols goes back to the locale.
PLAT_EXPORT void setRegionalSymbols(const RegionalSymbols& symbols);
PLAT_EXPORT void resetRegionalSymbols();

// The symbols of a locale named as Qt names them ("de_DE", "ja_JP", "C").
PLAT_EXPORT RegionalSymbols regionalSymbolsOf(const std::string& localeName);

}  // namespace controlkit
