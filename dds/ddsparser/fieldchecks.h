// The column checks of one DDS source line: each takes a column's text and
// the source type and answers a DDS message number, 0 when the value is fine.
#pragma once

#include <string>
#include "platform/win/exports.h"

namespace ddsparser {

using ColumnCheck = unsigned long (*)(const std::string& value, int type);

unsigned long checkConditionCode(const std::string& value, int type);
unsigned long checkNameType(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkDataType(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkUsage(const std::string& value, int type);
unsigned long checkBlankOrStar(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkName(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkNameByType(const std::string& value, int type);
unsigned long checkNumber(const std::string& value, int type);
unsigned long checkDigits(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkLength(const std::string& value, int type, char dataType);
PLAT_TEST_EXPORT unsigned long checkDecimals(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkReference(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkLineNumber(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkPosition(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkIndicator(const std::string& value, int type);
PLAT_TEST_EXPORT unsigned long checkConditionName(const std::string& value, int type);

// The text of a DDS message (its severity letter, a blank and the text);
// empty when it cannot be loaded.
std::string ddsMessageText(unsigned long number);

}  // namespace ddsparser
