// Every message the verifier issues is reachable from a source: one small
// source per message, run through the verifier's entry, must report that
// message on the statement it names.
#include <gtest/gtest.h>

#include <algorithm>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace {

using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

std::string d(const std::string& name, const std::string& type, const std::string& length,
              const std::string& data_type, const std::string& keywords = "") {
  std::string line = cols({{6, "D"}, {7, name}, {24, type}, {44, keywords}});
  line.resize(std::max<std::size_t>(line.size(), 80), ' ');
  line.replace(39 - length.size(), length.size(), length);
  if (!data_type.empty()) line[39] = data_type[0];
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
std::string free_line(const std::string& text) { return "       " + text; }

struct site_case {
  const char* id;    // the message
  const char* what;  // what the source does wrong
  lines source;
  const char* at;    // "line:column" where the message stands
};

TEST(MessageSites, EachMessageIsReportedWhereItsSourceGoesWrong) {
  const site_case cases[] = {
      {"RNF3368", "a name continued with ... and no definition after it",
       {cols({{6, "D"}, {7, "CustomerBalanceOf..."}}), rpgtest::kCalcLine}, "1:7"},
      {"RNF3368", "a name continued with ... on the last line of the source",
       {d("Total", "S", "9", "A"), cols({{6, "D"}, {7, "CustomerBalanceOf..."}})}, "2:7"},
      {"RNF3828", "an object array like an object field, loaded at compile time",
       {d("Obj", "S", "", "O", "CLASS(*JAVA:'java.lang.String')"), d("Arr", "S", "", "", "LIKE(Obj) DIM(3) CTDATA"),
        rpgtest::kCalcLine},
       "2:7"},
      {"RNF3710", "a subfield of a file information structure beyond its stated length",
       {rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "INFDS(PrtInfo)"), d("PrtInfo", "DS", "100", ""),
        cols({{6, "D"}, {9, "Beyond"}, {30, "200"}, {37, "201"}, {40, "A"}}), rpgtest::kCalcLine},
       "3:26"},
      {"RNF3711", "a subfield of the local data area beyond its 1,024 characters",
       {cols({{6, "D"}, {23, "UDS"}}), cols({{6, "D"}, {9, "Beyond"}, {29, "1025"}, {36, "1030"}, {40, "A"}}),
        rpgtest::kCalcLine},
       "2:26"},
      {"RNF3714", "a subfield of a file information structure ending beyond its stated length",
       {rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "INFDS(PrtInfo)"), d("PrtInfo", "DS", "100", ""),
        cols({{6, "D"}, {9, "Ending"}, {31, "99"}, {37, "120"}, {40, "A"}}), rpgtest::kCalcLine},
       "3:33"},
      {"RNF3715", "a subfield of the local data area ending beyond its 1,024 characters",
       {cols({{6, "D"}, {23, "UDS"}}), cols({{6, "D"}, {9, "Ending"}, {29, "1020"}, {36, "1030"}, {40, "A"}}),
        rpgtest::kCalcLine},
       "2:33"},
      {"RNF3828", "an object array loaded at compile time whose CLASS conflicts with CTDATA",
       {d("Names", "S", "", "O", "DIM(3) CTDATA CLASS(*JAVA:'java.lang.String')"), rpgtest::kCalcLine}, "1:7"},
      {"RNF5502", "a free-form CALLP of a prototype without its argument list",
       {d("Refresh", "PR", "", ""), "      /FREE", free_line("callp Refresh;"), free_line("*inlr = *on;"),
        "      /END-FREE"},
       "3:"},
      {"RNF7586", "the address of a CONST parameter assigned to a pointer",
       {cols({{6, "H"}, {7, "NOMAIN"}}), d("Show", "PR", "", ""), d("Text", "", "10", "A", "CONST"),
        cols({{6, "P"}, {7, "Show"}, {24, "B"}, {44, "EXPORT"}}), d("", "PI", "", ""), d("Text", "", "10", "A", "CONST"),
        d("Ptr", "S", "", "*"), rpgtest::calc("EVAL", "", "Ptr = %ADDR(Text)"), cols({{6, "P"}, {7, "Show"}, {24, "E"}})},
       "8:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ": " + c.what);
    const std::vector<std::string> got = verify_lines(c.source).brief_with_notes();
    const std::string wanted = std::string(c.id) + "@" + c.at;
    const bool found = std::any_of(got.begin(), got.end(), [&](const std::string& m) { return m.rfind(wanted, 0) == 0; });
    EXPECT_TRUE(found) << "wanted " << wanted << ", got " << ::testing::PrintToString(got);
  }
}

// The sources that must stay clean: the same shapes written as intended.
TEST(MessageSites, TheSameShapesWrittenRightAreClean) {
  const std::vector<std::pair<const char*, lines>> cases = {
      {"a continued name whose definition follows",
       {cols({{6, "D"}, {7, "CustomerBalanceOf..."}}), d("CurrentYear", "S", "9", "A"), rpgtest::kCalcLine}},
      {"the file's special subfields in its information structure",
       {rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "OFLIND(*INOF) INFDS(PrtInfo)"), d("PrtInfo", "DS", "", ""),
        cols({{6, "D"}, {9, "FileStatus"}, {26, "*STATUS"}}), cols({{6, "D"}, {9, "Opcode"}, {26, "*OPCODE"}}),
        rpgtest::kCalcLine}},
      {"a free-form CALLP with an empty argument list",
       {d("Refresh", "PR", "", ""), "      /FREE", free_line("callp Refresh();"), free_line("*inlr = *on;"),
        "      /END-FREE"}},
  };
  for (const auto& [what, source] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(verify_lines(source).brief(), rpgtest::briefs{});
  }
}

}  // namespace
