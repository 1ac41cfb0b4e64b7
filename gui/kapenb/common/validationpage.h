// The validation page of entry fields and subfile entry fields: the kind of
// check (none, comparison, range, list of values), its operator, values
// and message, beside the check the database field brings along.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "platform/win/exports.h"

namespace kapenb {

inline constexpr unsigned long kMessageValueNotOfType = nbtext::kValueDoesNotFit;
inline constexpr unsigned long kMessageBadMinimum = nbtext::kMinimumDoesNotFit;
inline constexpr unsigned long kMessageBadMaximum = nbtext::kMaximumDoesNotFit;

// A part's two lists of values: 0 the user's, 1 the database field's.
class PLAT_TEST_EXPORT ValueList {
public:
  virtual ~ValueList();
  virtual long count(int which) = 0;
  virtual std::string at(long index, int which) = 0;
  // Into list 0; false when the part refused.
  virtual bool insert(long index, const std::string& value) = 0;
  virtual bool remove(long index) = 0;
};

// List 0 becomes the values: the new entries are stored behind the old
// ones first, and the old ones go only when every new one was stored; a
// refusal takes the new ones out again, so the part keeps its old list.
PLAT_TEST_EXPORT bool replaceValueList(ValueList& list, const std::vector<std::string>& values);

// A stored value as the page shows it for a data length: the first
// characters go until it fits; a numeric (type 0) value keeps its sign.
PLAT_TEST_EXPORT std::string shortenedValue(std::string value, unsigned short dataType, std::size_t length);

// The texts of a type-mismatch message: "type name, length, decimals".
PLAT_TEST_EXPORT std::string dataTypeInsert(const std::string& typeName, unsigned short length,
                                            unsigned short decimals);

std::unique_ptr<PageDialog> makeValidationPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
