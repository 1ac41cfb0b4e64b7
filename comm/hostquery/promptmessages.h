// The prompters' texts kept in the message library (resource script
// promptmessages.rc, compiled into "linkmessages"), by their numbers.
// hostquery_ids_tests checks them against the script.
#pragma once

namespace promptmessage {
inline constexpr unsigned long kDebugRunJavaTitle = 333;  // "Debug Run Java (DEBUGRUNJAVA)"
inline constexpr unsigned long kLibraryGroup = 6166;  // "Library"
inline constexpr unsigned long kAuthoritiesAndStorageGroup = 7222;  // "Authorities and storage"
}  // namespace promptmessage
