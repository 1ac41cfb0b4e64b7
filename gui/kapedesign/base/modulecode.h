// The module code of a program, the first four characters of its program
// file's name in upper case, and its variant: "KAPE" the RPG variant, any
// other code the COBOL variant. The designer and the application builder
// take theirs from it.
#pragma once

#include <string>

namespace kapedesign {

// The file name of a program path: behind its last "/" or "\".
std::string programFileName(const std::string& programPath);
// The module code of a program path: its file name in upper case, its first
// four characters, padded with blanks.
std::string moduleCodeOf(const std::string& programPath);
bool isRpgVariant(const std::string& moduleCode);
// The variable naming the variant's product directory: "TOLQADIR" for the
// RPG variant, "VARNODIR" for any other.
const char* productDirVariableOf(const std::string& moduleCode);

}  // namespace kapedesign
