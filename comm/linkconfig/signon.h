// The sign-on functions that the Java layer wraps.
#pragma once

#include <optional>
#include <string>
#include "platform/win/exports.h"

namespace linkconfig {

// 0 stored; 1025 the server is not active; 9 its record already holds a user ID.
PLAT_TEST_EXPORT int setTemporarySignon(const char* server, const char* userId, const char* password);
// The user ID or password the server will sign on with; nothing when it is not active.
PLAT_TEST_EXPORT std::optional<std::string> signonValue(const char* server, bool password);
// The code of the sign-on query of the host request layer.
int promptSignon(const char* server);

}  // namespace linkconfig
