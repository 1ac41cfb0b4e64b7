// Fuzz target of the action subroutines file (".act") as the stand-in
// language library reads it: the BEGSR ... ENDSR blocks, each statement's
// words, and the words of the statements in a DO loop with the loop's
// variables put in (the number FIRST, then LAST). A crash or a sanitizer
// report is a fault, and so is a block fault told for a line the file does
// not have.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "standins/guilang/statements.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "actionsfuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::vector<guilang::BlockFault> faults;
  const std::vector<guilang::Block> blocks = guilang::readBlocks(in, faults);
  long lines = 0;
  for (char c : text) lines += c == '\n';
  for (const guilang::BlockFault& f : faults)
    if (f.line < 1 || f.line > lines + 1) fault("a fault on a line the file does not have");
  for (const guilang::Block& block : blocks) {
    std::map<std::string, long> variables;
    for (const auto& [line, statement] : block.statements) {
      const std::vector<std::string> words = guilang::splitStatement(statement);
      if (words.empty()) fault("a statement without words");
      if (words[0] == "DO" && words.size() == 4) {
        variables[words[1]] = std::strtol(words[2].c_str(), nullptr, 10);
        variables["LAST"] = std::strtol(words[3].c_str(), nullptr, 10);
      }
      for (const std::string& word : words) guilang::expandWord(word, variables);
    }
  }
  return 0;
}
