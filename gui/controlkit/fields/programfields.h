// Fields of the application's program that parts write and read (the
// database part's bound fields): the program registers each buffer with its
// size and hands parts the handle, never an address, so a part can reach
// no more than the program gave it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/exports.h"

namespace controlkit {

struct ProgramField {
  void* buffer;
  std::uint32_t size;
};

// A handle above 0 for the buffer, or 0 for a null buffer or size 0.
PLAT_EXPORT std::uint32_t registerProgramField(void* buffer, std::uint32_t size);
// False when the handle names no registered field.
PLAT_EXPORT bool removeProgramField(std::uint32_t handle);
PLAT_EXPORT std::optional<ProgramField> programField(std::uint32_t handle);

}  // namespace controlkit
