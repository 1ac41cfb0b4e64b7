// Backups of the settings page's files in the temporary folder.
#pragma once

#include <string>
#include "platform/win/exports.h"

namespace linkconfig {

PLAT_TEST_EXPORT void makeBackups();
PLAT_TEST_EXPORT void restoreBackups();
PLAT_TEST_EXPORT void removeBackups();
// "MERROWINIDIR" followed by "\install\kapirequ.txt".
std::string ptfFileName();

}  // namespace linkconfig
