// Small text helpers of the connection layer, shared with the settings store.
#pragma once

#include <string>
#include "platform/win/exports.h"

namespace linkdialogs {

PLAT_EXPORT std::string replaceAll(std::string text, const std::string& what, const std::string& with);
PLAT_EXPORT std::string upperCase(std::string text);
// Without blanks and tabs at both ends.
PLAT_EXPORT std::string trimmed(const std::string& text);

}  // namespace linkdialogs
