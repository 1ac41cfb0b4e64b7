// twvcfg32: this machine's stand-in for the terminal emulator's APPC
// configuration library ("TWVCFG32.DLL"). The systems it reports are the
// lines of "twvappc.conf" in the configuration folder, one name a line ("#"
// starts a comment); a line "rc N" makes the query answer N instead.
// Built into the folder "emulator" of the staging tree: found only when
// that folder is on the library path, like the emulator it stands for.
#pragma once

#include <cstdint>

namespace twvcfg {
inline constexpr const char* kConfigFile = "twvappc.conf";
// The caller's buffer: 32 entries of 10 bytes, each a zero-terminated name.
inline constexpr int kEntries = 32;
inline constexpr int kEntrySize = 10;
// A missing count or buffer.
inline constexpr int kRcBadArgument = 1;
}  // namespace twvcfg

extern "C" {
// Fills `count` and the entries of `buffer` (kEntries * kEntrySize bytes);
// 0, or a non-zero code. Names longer than 9 characters are cut.
int TWVAPPC_QueryConfiguredSystems(std::uint32_t window, std::int32_t* count, char* buffer);
void TWVAPPC_Cleanup();
}
