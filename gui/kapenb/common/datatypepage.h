// The data type page of entry fields, subfile entry fields and static
// texts: the data type, the data length and the decimal positions, the
// database field's values beside them, and the validation values kept
// readable when the type moves to or from numeric.
#pragma once

#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "platform/win/exports.h"

namespace kapenb {

inline constexpr unsigned long kMessageBadValue = nbtext::kValueNotValidType;
inline constexpr unsigned long kMessageCompareValueType = nbtext::kCompareValueDoesNot;
inline constexpr unsigned long kMessageTextTooLongForNumeric = nbtext::kTextPartHasMore;

// The length range of a data type for a text of real length t (0-4 the
// list's types): numeric t..31, character t..255, the double-byte kinds at
// least 4 (or t) up to 255; a lower bound of 0 reads as 1.
struct LengthRange {
  long lower;
  long upper;
};
PLAT_TEST_EXPORT LengthRange dataLengthRange(unsigned short type, unsigned short textLength);
// Whether a compare value fits a data type: numeric digits only, type 2 all
// double-byte characters, type 3 all double-byte or all single-byte; the
// others take any text.
PLAT_TEST_EXPORT bool compareValueFitsType(const std::string& value, unsigned short type);

std::unique_ptr<PageDialog> makeDataTypePage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
