// The cross-reference and external-reference sections of the listing, and
// the small definition helpers they share with the definition checks: the
// data-format letter of a data class and the split of a keyword parameter at
// its colon.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Data classes: 1 numeric (formats 0-7: S P B L R F I U), 2 character,
// 3 graphic, 5 date, 6 time, 7 timestamp, 9 UCS-2; 4 and 8 shown as "*".
enum data_class : int {
  kDataNumeric = 1, kDataCharacter = 2, kDataGraphic = 3, kDataPointer = 4, kDataDate = 5, kDataTime = 6,
  kDataTimestamp = 7, kDataProcPointer = 8, kDataUcs2 = 9, kDataObject = 10,
};
// Numeric formats.
enum numeric_format : int {
  kFormatZoned = 0, kFormatPacked = 1, kFormatBinary = 2, kFormatFloat = 5, kFormatInteger = 6, kFormatUnsigned = 7,
};

// The one-letter data-format code; " " for an unknown class or format.
PLAT_TEST_EXPORT const char* format_letters_from(int data_class, int format);

// In the span (start, length) of the current source line, the number of
// characters before the first colon outside apostrophes; -1 without one; 0
// when the span starts with one. A colon in the last position draws the
// caller's message there and shortens the span by one (-1).
PLAT_TEST_EXPORT int find_parameter_colon(int& start, int& length, std::uint32_t message);

// The attribute texts of a date and a time: "D(" or "T(", the length, the
// format word and the separator, ")".
std::string format_date_attributes(long long length, int format, std::uint8_t separator);
std::string format_time_attributes(long long length, int format, std::uint8_t separator);

// The 18-character attribute text of a field and its further attribute
// lines (BASED, VARYING, CCSID, the class of an object).
PLAT_TEST_EXPORT std::string format_data_attributes(const dict_entry* field, std::vector<std::string>& extra);

// One dictionary entry's lines: flag area, name, attributes and references.
// Gives whether anything was listed.
PLAT_TEST_EXPORT bool list_xref_entry(const dict_entry* entry, bool qualified);

// The sections of run phase 4 (each checks its own option).
void list_cross_reference();
void list_external_references(const external_name_list& externals);
// The same for the run: the programs and procedures its prototypes call.
void list_external_references();

// The procedures CALLB and %PADDR name by a literal, with their statements,
// for the external references of the listing (added by note_bound_call).
const std::vector<std::pair<std::string, std::uint32_t>>& bound_calls();

}  // namespace rpgcheck
