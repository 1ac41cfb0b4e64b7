// strftime into an IString, shared by IDate and ITime.
#pragma once

#include <ctime>

#include "platform/classlib/istring.h"

namespace classlib_detail {

// The broken-down local time of now.
std::tm localNow();
// The text of the pattern for the fields of tm; "" for an empty result.
IString formatTm(const std::tm& tm, const char* format);

}  // namespace classlib_detail
