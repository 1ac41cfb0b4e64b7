// The transaction programs that the APPC support starts: a table of lines
//
//   # transaction program   library           entry      arguments...
//   LINKPIPEALT             linkpipealt       CCL62MAIN
//   ZOLCACK                 callbackserver    CACKMAIN
//
// in "appctp.conf" of the configuration directory (looked at first) and of
// the install tree's system folder. The library is a deliverable name or a
// path; the entry is called as int entry(int argc, char** argv) with the
// transaction program name as argv[0] and the arguments after it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/win/exports.h"

namespace cpic {

inline constexpr const char* kProgramTableFile = "appctp.conf";

struct TransactionProgram {
  std::string name;
  std::string library;
  std::string entry;
  std::vector<std::string> arguments;
};

// Parses a table; throws plat::Error naming origin and line of a bad line.
PLAT_TEST_EXPORT std::vector<TransactionProgram> parseProgramTable(std::string_view text, std::string_view origin);

// The program registered under `name` (names match exactly); nothing when no
// table has it. Throws plat::Error when a table cannot be read or is malformed.
PLAT_TEST_EXPORT std::optional<TransactionProgram> findTransactionProgram(std::string_view name);

}  // namespace cpic
