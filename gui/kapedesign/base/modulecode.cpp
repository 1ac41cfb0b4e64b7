/*
 * Derives the four-character module code from a program path and picks the variant by comparing it
 * with "KAPE".
 */
#include "gui/kapedesign/base/modulecode.h"

#include <cctype>

namespace kapedesign {

std::string programFileName(const std::string& programPath) {
  const std::size_t slash = programPath.find_last_of("/\\");
  return slash == std::string::npos ? programPath : programPath.substr(slash + 1);
}

std::string moduleCodeOf(const std::string& programPath) {
  std::string code = programFileName(programPath).substr(0, 4);
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A short name is filled up, "ab" to "AB  "; an extension counts as part of the name, so
  // "ab.exe" gives "AB.E".
  code.resize(4, ' ');
  return code;
}

bool isRpgVariant(const std::string& moduleCode) { return moduleCode == "KAPE"; }

const char* productDirVariableOf(const std::string& moduleCode) {
  return isRpgVariant(moduleCode) ? "TOLQADIR" : "VARNODIR";
}

}  // namespace kapedesign
