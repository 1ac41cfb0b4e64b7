// The instructions the integer generators choose, read from the code
// listing of a fixture compiled with jvmrun's options on the Pentium and
// on the Pentium Pro (with conditional moves), the compiled output the
// interpreter's on both.
#include "emit_run.h"
#include "frontend_run.h"
#include "standins/jvmrun/compileoptions.h"
#include "torvane_fixture.h"

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace torvane_test;

std::vector<std::string> lines(const std::string& listing) {
  std::vector<std::string> out;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    // The scheduler's slot marks ("[U0]  ") go.
    if (line.size() > 2 && line[0] == '[' && line.find("]  ") != std::string::npos)
      line = line.substr(line.find("]  ") + 3);
    out.push_back(line);
  }
  return out;
}

struct FormCase {
  const char* method;
  const char* model;                  // DARU_PROCESSOR_TYPE: "5" the Pentium, "6" the Pentium Pro
  std::vector<const char*> inOrder;   // patterns of lines that follow one another (others between)
  std::vector<const char*> never;     // patterns no line matches
};

TEST(IntForms, TheGeneratorsChooseTheirInstructionsByProcessor) {
  const FormCase cases[] = {
      {"mul8", "5", {R"(sal \w+, 3)"}, {"imul"}},
      {"mul8", "6", {R"(sal \w+, 3)"}, {"imul"}},
      // x * 11 = x + 2x + 8x, x * 13 = x + 4x + 8x: two copies, two shifts, two adds.
      {"mul11", "5", {R"(mov \w+, \w+)", R"(mov \w+, \w+)", R"(sal \w+, 1)", R"(sal \w+, 3)", "add", "add"}, {"imul"}},
      {"mul13", "5", {R"(mov \w+, \w+)", R"(mov \w+, \w+)", R"(sal \w+, 2)", R"(sal \w+, 3)", "add", "add"}, {"imul"}},
      {"mul11", "6", {R"(imul \w+, 11)"}, {"sal"}},
      {"mul13", "6", {R"(imul \w+, 13)"}, {"sal"}},
      // x * 7 = 8x - x: the quadruple phase's shift and subtract before the
      // Pentium Pro (the generator's own sequence is GeneratorTest's).
      {"mul7", "5", {R"(sal \w+, 3)", R"(sub \w+, \w+)"}, {"imul", "add"}},
      {"mul7", "6", {R"(imul \w+, 7)"}, {"sal"}},
      {"mul17", "5", {R"(sal \w+, 4)", "add"}, {"imul"}},
      {"mul6", "5", {R"(sal \w+, [12])", R"(sal \w+, [12])", "add"}, {"imul"}},
      {"mul24", "5", {R"(sal \w+, [34])", R"(sal \w+, [34])", "add"}, {"imul"}},
      {"mulMinus3", "5", {}, {"imul"}},
      {"mulMinus1", "6", {R"(neg \w+)"}, {"imul"}},
      // Powers of two never divide; a divisor of 2 needs no arithmetic shift of the sign.
      {"div4", "5", {R"(sar \w+, 31)", R"(shr \w+, 30)", "add", R"(sar \w+, 2)"}, {"idiv"}},
      {"div2", "6", {R"(shr \w+, 31)", "add", R"(sar \w+, 1)"}, {"idiv", R"(sar \w+, 31)"}},
      {"rem8", "6", {R"(and \w+, 07h)"}, {"idiv"}},
      // The sign of the dividend: cdq on the Pentium Pro, a move and a shift before it.
      {"div7", "5", {"mov edx, eax", "sar edx, 31", "idiv"}, {"cdq"}},
      {"div7", "6", {"cdq", "idiv"}, {"sar"}},
      {"divide", "5", {"mov edx, eax", "sar edx, 31", "idiv"}, {"cdq"}},
      {"divide", "6", {"cdq", "idiv"}, {"sar"}},
      // A constant zero divisor: only the jump to the stub that throws the
      // arithmetic exception.
      {"divZero", "6", {"jmp short", "ret", "call ofs_exc_div0"}, {"idiv", "cdq", "xor"}},
      {"remZero", "5", {"jmp short", "ret", "call ofs_exc_div0"}, {"idiv", "sar", "xor"}},
      // The same when the quotient is never used.
      {"discardZero", "6", {"jmp short", "ret", "call ofs_exc_div0"}, {"idiv", "cdq", "xor"}},
      // Maximum and minimum: conditional moves where the processor has them.
      {"max", "6", {"cmp", "cmovlt"}, {"jgt"}},
      {"min", "6", {"cmp", "cmovgt"}, {"jlt"}},
      {"atLeast10", "6", {R"(mov \w+, ADDR)", "cmp eax, 0ah", "cmovlt"}, {"jgt"}},
      {"atMost10", "6", {"cmp eax, 0ah", "cmovgt"}, {"jlt"}},
      {"max", "5", {"cmp", "jgt short", "mov"}, {"cmov"}},
      {"atMost10", "5", {"cmp eax, 0ah", "jlt short", "mov eax, ADDR"}, {"cmov"}},
      // The char store writes the low half: the i2c before it is no mask.
      {"putChar", "6", {R"(mov \[\w+\+\w+\*2\+08h\], [a-d]x)"}, {"and"}},
      {"putChar", "5", {R"(mov \[\w+\+\w+\*2\+08h\], [a-d]x)"}, {"and"}},
      // (byte) and (short): movsx on the Pentium Pro, shift pairs before it; (char) a mask.
      {"narrow", "6", {R"(movsx \w+, al)", R"(movsx \w+, ax)", R"(and \w+, ADDR)"}, {"sal", "sar"}},
      {"narrow", "5", {R"(sal \w+, 24)", R"(sar \w+, 24)", R"(sal \w+, 16)", R"(sar \w+, 16)", R"(and \w+, ADDR)"},
       {"movsx"}},
  };
  std::map<std::string, CompiledRun> runs;
  for (const char* model : {"5", "6"}) {
    runs[model] = runCompiled("IntForms", model, {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}});
    const CompiledRun& run = runs[model];
    EXPECT_TRUE(run.result.matches()) << model << "\n" << run.result.interpreted << "\n---\n" << run.result.compiled;
  }
  for (const FormCase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " on model " + c.model);
    const std::string listing = methodListing(runs[c.model].gen, "IntForms", c.method);
    ASSERT_NE(listing, "") << "no second pass in the code trace";
    const std::vector<std::string> got = lines(listing);
    size_t at = 0;
    for (const char* pattern : c.inOrder) {
      const std::regex want(pattern);
      while (at < got.size() && !std::regex_search(got[at], want)) ++at;
      EXPECT_LT(at, got.size()) << "no line " << pattern << " in order in\n" << listing;
      ++at;
    }
    for (const char* pattern : c.never)
      for (const std::string& line : got) EXPECT_FALSE(std::regex_search(line, std::regex(pattern))) << line;
  }
}

}  // namespace
