// The in-process lock that serialises verify runs of every document.
#pragma once

#include <mutex>
#include "platform/win/exports.h"

namespace ddsparser {

PLAT_TEST_EXPORT std::timed_mutex& verifyLock();

}  // namespace ddsparser
