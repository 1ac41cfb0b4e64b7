// The in-process lock that serialises verify runs of every document.
#pragma once

#include <mutex>

namespace ddsparser {

std::timed_mutex& verifyLock();

}  // namespace ddsparser
