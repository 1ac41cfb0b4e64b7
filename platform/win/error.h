// Errors of the platform layer. Calls that the tool set expects to fail
// softly return a result; everything else throws plat::Error with the
// platform's own error text (errno's, dlerror's or ours).
#pragma once

#include <stdexcept>
#include <string>
#include "platform/win/exports.h"

namespace plat {

class PLAT_EXPORT Error : public std::runtime_error {
public:
  Error(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
  // errno (or another platform code) when there is one, else 0.
  int code() const noexcept { return code_; }

private:
  int code_;
};

// Throws plat::Error("<context>: <strerror(err)>", err).
[[noreturn]] void throwSystemError(const std::string& context, int err);

}  // namespace plat
