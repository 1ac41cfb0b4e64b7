// The contents of literals moved between character, graphic and UCS-2
// fields, through the entry: double-byte text between shift characters, and
// *ALL literals that must convert to UCS-2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace movecontents_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;

std::string c(const std::string& op, const std::string& factor2, const std::string& result) {
  return cols({{6, "C"}, {26, op}, {36, factor2}, {50, result}});
}

// Double-byte text as the source holds it: shift-out, two bytes a
// character, shift-in.
const std::string kSo = "\x0E", kSi = "\x0F";

// Lines 1-4: a graphic, a character and a UCS-2 field, with the control line
// given; the first calculation is line 5.
lines program(const std::string& control, std::initializer_list<std::string> calcs) {
  lines out = {control, "     D Gr              S              4G", "     D Text            S             10A",
               "     D Uc              S              4C"};
  out.insert(out.end(), calcs);
  out.push_back(rpgtest::kCalcLine);
  return out;
}

struct move_case {
  const char* name;
  lines source;
  briefs expected;
};

TEST(MoveLiteralContents, DoubleByteTextAndUcs2Conversion) {
  const std::string plain = "     H DATFMT(*ISO)";
  const std::string graph = "     H CCSID(*GRAPH:300)";
  const move_case cases[] = {
      {"well-formed double-byte text and convertible *ALL literals",
       program(graph, {c("MOVEL", "*ALL'" + kSo + "4142" + kSi + "'", "GR"),
                       c("MOVE", "G'" + kSo + "4142" + kSi + "'", "TEXT"),
                       c("MOVEL", "*ALLG'" + kSo + "4142" + kSi + "'", "TEXT"), c("MOVE", "*ALL'AB'", "UC"),
                       c("MOVE", "*ALLX'0041'", "UC"), c("MOVE", "*ALLU'0041'", "UC"),
                       c("MOVE", "*ALLG'" + kSo + "4142" + kSi + "'", "UC")}),
       {}},
      {"a *ALL literal of single-byte text into a graphic field", program(plain, {c("MOVE", "*ALL'AB'", "GR")}),
       {"RNF7527@5:36"}},
      {"graphic text into UCS-2 without a graphic CCSID",
       program(plain, {c("MOVE", "*ALLG'" + kSo + "4142" + kSi + "'", "UC")}), {"RNF7272@5:36"}},
      {"hexadecimal text with an unclosed double-byte section into UCS-2",
       program(plain, {c("MOVE", "*ALLX'0E41'", "UC"), c("MOVE", "*ALLX'410E0F'", "UC")}), {"RNF7272@5:36"}},
  };
  for (const move_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(rpgtest::verify_lines(k.source).brief(), k.expected);
  }
}

}  // namespace

}  // namespace movecontents_test
