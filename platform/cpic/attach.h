// Where the APPC support and its launcher "tpstart" meet: the launcher's
// name and the variable through which it hands a started transaction
// program its conversation's socket.
#pragma once

namespace cpic {

inline constexpr const char* kAttachVariable = "OSTRIN_CPIC_ATTACH";
inline constexpr const char* kLauncherProgram = "tpstart";

}  // namespace cpic
