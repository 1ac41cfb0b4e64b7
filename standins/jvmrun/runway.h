// How the 32-bit programs of the launcher's folder (jvmrun, jvmbench,
// jvmprograms) run: natively, or under the user-mode emulator. They say so
// with their figures.
#pragma once

#include <sys/utsname.h>

#include <cstring>

namespace jvmrun {

// "natively" when the kernel runs this 32-bit program itself (a 64-bit
// kernel names its machine x86_64 to it), else "under qemu-i386" (the
// emulator names the machine it emulates, i686).
inline const char* runWay() {
  utsname system{};
  return uname(&system) == 0 && strcmp(system.machine, "x86_64") == 0 ? "natively" : "under qemu-i386";
}

}  // namespace jvmrun
