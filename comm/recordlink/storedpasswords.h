// The form a password takes in the logon file: sealed under the user's key
// (authenticated, so a damaged or altered text is refused), or the 274-digit
// scrambled form where the installation sets outer keys that every user
// shares. Both forms, and the older one, are read.
#pragma once

#include <optional>
#include <string>

namespace recordlink {

// The text written for `password` of the entry of `location`.
std::string storedPasswordText(const std::string& password, const std::string& location);
// The password a text of the file holds (an empty text is one blank); none
// when it is a sealed text that does not open (damaged, altered, moved to
// another location's entry, or sealed under another user's key) or a text of
// none of the forms (a sealed text with its mark altered or cut off).
std::optional<std::string> passwordOfStoredText(const std::string& text, const std::string& location);

}  // namespace recordlink
