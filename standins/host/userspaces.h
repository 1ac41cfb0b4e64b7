// User spaces of the stand-in host: the reply spaces that the communication
// daemon's host programs leave for the workstation, which reads their
// attributes and contents with the host's user-space APIs. One file per
// user and space: <run-time directory>/hostspaces/<USER>/<NAME>: replies for
// the session that asked for them, never kept beyond it.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

// Replaces the space whole (a reader never sees half of it).
PLAT_EXPORT void writeUserSpace(const std::string& user, const std::string& name, const std::string& bytes);
// False when the user has no such space.
bool deleteUserSpace(const std::string& user, const std::string& name);
PLAT_TEST_EXPORT std::optional<std::string> readUserSpace(const std::string& user, const std::string& name);

// The host APIs on user spaces, as a remote program call gives them:
// "QUSRUSAT" (attributes: receiver, its length, format, qualified name,
// error code), "QUSRTVUS" (qualified name, start from 1, length, receiver,
// error code) and "QUSCUSAT" (returned library, qualified name, attributes:
// four words, a count, a key, a length and a value of which the key 1 sets the
// space's size, error code). The parameters are the call's data in host form; outputs are
// written into them. False for any other program.
bool callUserSpaceApi(const std::string& program, const std::string& user, int ccsid,
                      std::vector<std::string>& parameters);

}  // namespace hostsim
