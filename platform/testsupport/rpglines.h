// A calculation specification of a fixed-form RPG source as tests write
// them: factor 1, operation code, factor 2 (or the extended factor 2) and
// result field in their columns, without a line end.
#pragma once

#include <string>

namespace testsupport {

inline std::string calcLine(const std::string& factor1, const std::string& opcode, const std::string& factor2 = "",
                            const std::string& result = "") {
  std::string line = "     C     " + factor1;
  line.resize(25, ' ');
  line += opcode;
  if (!factor2.empty() || !result.empty()) {
    line.resize(35, ' ');
    line += factor2;
  }
  if (!result.empty()) {
    line.resize(49, ' ');
    line += result;
  }
  return line;
}

}  // namespace testsupport
