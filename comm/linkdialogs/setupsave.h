// What the TCP/IP set-up assistant keeps after a connection test: the host
// name in the server table, and the user ID and password in the logon
// entries. Each answers the one-line message the assistant shows.
#pragma once

#include <string>
#include "platform/win/exports.h"

namespace linkdialogs {

// Appends "<host>   #" to the server table unless a line's first word is
// already the host (compared exactly). The table is rewritten whole; a
// missing one is made.
PLAT_TEST_EXPORT std::string saveHostName(const std::string& hostName);

// Keeps userId and password as the logon entry of hostName (the values the
// record-access library already holds for the host take their place first)
// and writes the logon file.
PLAT_TEST_EXPORT std::string saveUserIdAndPassword(const std::string& hostName, std::string& userId,
                                                   std::string& password);

}  // namespace linkdialogs
