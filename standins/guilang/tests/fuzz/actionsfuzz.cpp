// Fuzz target of the program file (".act") as the stand-in language library
// reads it: the specifications, the subroutine blocks, the operands and
// expressions of each statement and the pairing of its structures. A crash
// or a sanitizer report is a fault, and so is a fault told for a line the
// file does not have, or a structure whose end lies outside its block.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "standins/guilang/program.h"

namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "actionsfuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::vector<guilang::Fault> faults;
  const guilang::Program program = guilang::readProgram(in, faults);
  long lines = 0;
  for (char c : text) lines += c == '\n';
  for (const guilang::Fault& f : faults)
    if (f.line < 1 || f.line > lines + 1) fault("a fault on a line the file does not have");
  for (const guilang::Subroutine& sub : program.subroutines)
    for (std::size_t i = 0; i < sub.statements.size(); ++i) {
      const guilang::Statement& s = sub.statements[i];
      if (s.opcode.empty()) fault("a statement without its operation code");
      const bool structure = s.opcode == "IF" || s.opcode == "DOW" || s.opcode == "DOU" || s.opcode == "SELECT";
      if (structure && (s.end <= i || s.end > sub.statements.size())) fault("a structure's end outside its block");
    }
  return 0;
}
