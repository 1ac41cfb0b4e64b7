// The check of the listing fields of the verify options before the dialog
// accepts them. Kept apart from the dialog so that the rules run without a
// window.
#pragma once

#include <string>

#include "editor/editorcore.h"
#include "platform/win/exports.h"

namespace ddsparser {

// The range of a number of the verify options: the dialog's spin buttons
// take it and the checks name it in their messages.
struct OptionRange {
  long low, high;
  bool holds(long value) const { return value >= low && value <= high; }
};
constexpr OptionRange kListingWidthRange{40, 132}, kListingLinesRange{5, 255}, kPageWidthRange{20, 378},
                      kPageLengthRange{1, 255};

struct ListingFields {
  bool listing = false;
  bool widthValid = true;
  long width = 0;
  bool linesValid = true;
  long lines = 0;
  std::string directory;
  std::string pattern;
};

// The message to show (0: the fields are fine), its inserts and the field
// that takes the focus afterwards. A successful check leaves an empty
// listing file of the chosen name.
struct ListingCheck {
  enum Field { None, Width, Lines, Directory, Pattern };
  unsigned long message = 0;
  std::string insert1, insert2;
  Field focus = None;
};

PLAT_TEST_EXPORT ListingCheck checkListingOptions(QuilletCONTEXT* context, const ListingFields& fields);
// A typed directory without trailing blanks and separators ("." when empty).
std::string trimDirectory(std::string directory);
// The directory with one path separator behind it.
std::string withSeparator(const std::string& directory);

}  // namespace ddsparser
