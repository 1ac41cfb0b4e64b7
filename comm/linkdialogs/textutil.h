// Small text helpers of the connection layer, shared with the settings store.
#pragma once

#include <string>

namespace linkdialogs {

std::string replaceAll(std::string text, const std::string& what, const std::string& with);
std::string upperCase(std::string text);
// Without blanks and tabs at both ends.
std::string trimmed(const std::string& text);

}  // namespace linkdialogs
