// The platform trace: where messages meant for the developer go.
#pragma once

#include <string_view>
#include "platform/win/exports.h"

namespace plat {

// Writes one entry: a line with the local time, the process id and the text
// (line ends inside the text become blanks). The destination is the setting
// OSTRIN_TRACE: a file path to append to, or "stderr"; unset or empty means
// standard error. Never throws; an entry that cannot be written is dropped.
PLAT_EXPORT void trace(std::string_view text);

// A developer's flow entry (a window made or ended, a step begun): written as
// trace writes it, but only when OSTRIN_TRACE is set, so that a user's
// standard error does not fill with the program's comings and goings.
PLAT_EXPORT void traceFlow(std::string_view text);

}  // namespace plat
