// End-of-run checks through the entry: a file that DEBUG writes to and a
// name whose address an initial value takes are used, and get no note as
// unused.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace endmarks_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

struct debug_case {
  const char* name;
  lines calcs;
  briefs expected;
};

// An output file of 132-character records that only DEBUG may write.
TEST(EndOfRunDebugFiles, ADebugFileIsUsed) {
  const lines head = {
      "     H DEBUG(*YES)",
      cols({{6, "F"}, {7, "REPORT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "DISK"}}),
  };
  const debug_case cases[] = {
      {"DEBUG writes to it", {rpgtest::calc("DEBUG", "'STEP1'", "REPORT")}, {"RNF7086@2:1"}},
      {"DEBUG without an identifier", {rpgtest::calc("DEBUG", "", "REPORT")}, {"RNF7086@2:1"}},
      {"nothing writes to it", {}, {"RNF7031@2:1", "RNF7086@2:1"}},
  };
  for (const debug_case& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = head;
    source.insert(source.end(), k.calcs.begin(), k.calcs.end());
    source.push_back(rpgtest::kCalcLine);
    EXPECT_EQ(verify_lines(source).brief_with_notes(), k.expected);
  }
}

// A name that only the initial value of a pointer takes the address of is
// a name the program uses: no note that nothing references it.
TEST(EndOfRunAddresses, NamesOnlyAnInitialAddressTakesAreUsed) {
  auto pointer = [](const std::string& target) {
    return cols({{6, "D"}, {7, "BufPtr"}, {24, "S"}, {40, "*"}, {44, "INZ(%ADDR(" + target + "))"}});
  };
  const std::string based = cols({{6, "D"}, {7, "Line"}, {24, "S"}, {38, "10"}, {44, "BASED(BufPtr)"}});
  const lines reads_line = {rpgtest::calc("IF", "", "Line <> *BLANKS"), rpgtest::calc("ENDIF")};
  struct address_case {
    const char* name;
    lines definitions;
    briefs expected;
  };
  const address_case cases[] = {
      {"a field", {cols({{6, "D"}, {7, "Buffer"}, {24, "S"}, {37, "100"}}), pointer("Buffer"), based}, {}},
      {"a data structure",
       {cols({{6, "D"}, {7, "Rec"}, {24, "DS"}}), cols({{6, "D"}, {9, "Key"}, {32, "1"}, {38, "10"}}),
        pointer("Rec"), based, rpgtest::calc("EVAL", "", "Key = 'A'")},
       {}},
      // The pointer itself still needs a use.
      {"a pointer nothing uses",
       {cols({{6, "D"}, {7, "Buffer"}, {24, "S"}, {37, "100"}}), pointer("Buffer")},
       {"RNF7031@2:7"}},
  };
  for (const address_case& k : cases) {
    SCOPED_TRACE(k.name);
    lines source = k.definitions;
    if (k.expected.empty()) source.insert(source.end(), reads_line.begin(), reads_line.end());
    source.push_back(rpgtest::kCalcLine);
    EXPECT_EQ(verify_lines(source).brief_with_notes(), k.expected);
  }
}

}  // namespace

}  // namespace endmarks_test
