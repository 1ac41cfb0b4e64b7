/*
 * Turns a failed call's errno into a thrown Error.
 */
#include "platform/win/error.h"

#include <cstring>

namespace plat {

void throwSystemError(const std::string& context, int err) {
  // err is a copy: later errno changes don't matter.
  throw Error(context + ": " + std::strerror(err), err);
}

}  // namespace plat
