// Backups of the settings page's files in the temporary folder.
#pragma once

#include <string>

namespace linkconfig {

void makeBackups();
void restoreBackups();
void removeBackups();
// "MERROWINIDIR" followed by "\install\kapirequ.txt".
std::string ptfFileName();

}  // namespace linkconfig
