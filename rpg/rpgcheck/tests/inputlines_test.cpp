// Input statements of externally described files through the real entry:
// the order of input lines, record formats named once, the programmer's
// field lines matched to the lines generated from the description and
// merged into them, PREFIX names, and the columns a null-capable field
// leaves blank.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace inputlines_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// An order file with a header and a trailer format; one field allows null.
const std::map<std::string, lines> kMembers{
    {"ORDERS.pf",
     {"     A          R ORDREC", "     A            ORDNO          7P 0", "     A            CUSTNO         7P 0",
      "     A            ORDAMT         9P 2", "     A            ORDNOTE       20A         ALWNULL",
      "     A            ORDMEMO       30A         VARLEN",
      "     A          R ORDTRL", "     A            TRLCNT         5P 0", "     A          K ORDNO"}}};

std::string file(const std::string& type, const std::string& keywords = "") {
  return cols({{6, "F"}, {7, "ORDERS"}, {17, type}, {22, "E"}, {34, "K"}, {36, "DISK"}, {44, keywords}});
}
std::string rec(const std::string& format, const std::string& indicator = "01") {
  return cols({{6, "I"}, {7, format}, {21, indicator}});
}
// A field line of a described record: external name (21-30), name
// (49-62), control level, matching field, field indicators.
std::string fld(const std::string& external, const std::string& name, const std::string& level = "",
                const std::string& match = "", const std::string& indicators = "") {
  return cols({{6, "I"}, {21, external}, {49, name}, {63, level}, {65, match}, {69, indicators}});
}

struct input_case {
  const char* name;
  lines source;
  briefs expected;
};

void run_cases(const input_case* begin, const input_case* end) {
  for (const input_case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    lines source = c->source;
    source.push_back(rpgtest::kCalcLine);
    EXPECT_EQ(verify_lines(source, kMembers).brief(), c->expected);
  }
}

TEST(InputStatements, OrderOfInputLines) {
  const input_case cases[] = {
      {"formats named in turn, fields renamed and given levels", {file("IP"), rec("ORDREC"), fld("ORDAMT", "AMOUNT"),
        fld("", "ORDNO", "L1"), rec("ORDTRL", "02")}, {}},
      {"a field line before any record line", {file("IP"), fld("", "ORDNO")}, {"RNF4093@2:6"}},
      {"an AND line after a record format's line", {file("IP"), rec("ORDREC"), cols({{6, "I"}, {16, "AND"}})},
       {"RNF4011@3:6"}},
      {"a format named again after its lines were generated",
       {file("IP"), rec("ORDREC"), rec("ORDTRL", "02"), rec("ORDREC", "03")}, {"RNF4111@4:7", "RNF4080@4:21"}},
      {"a format named again as a look-ahead record",
       {file("IP"), rec("ORDREC"), rec("ORDTRL", "02"), rec("ORDREC", "**")}, {"RNF4111@4:7"}},
      {"a name that is no record format of the program", {file("IP"), rec("NOREC")}, {"RNF4005@2:7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(InputStatements, WrittenFieldLinesMatchTheGeneratedOnes) {
  const input_case cases[] = {
      {"a field the format does not have", {file("IP"), rec("ORDREC"), fld("", "NOSUCH")}, {"RNF4033@3:49"}},
      {"an external name the format does not have", {file("IP"), rec("ORDREC"), fld("NOSUCH", "OTHER")},
       {"RNF4033@3:21"}},
      {"one field renamed twice", {file("IP"), rec("ORDREC"), fld("CUSTNO", "CUST1"), fld("CUSTNO", "CUST2")},
       {"RNF4053@4:21"}},
      // The level written under the new name reaches the generated line of
      // ORDAMT: a full-procedural file may not have control levels.
      {"a level given under a field's new name", {file("IF"), rec("ORDREC"), fld("ORDAMT", "AMOUNT"),
        fld("", "AMOUNT", "L1")}, {"RNF4059@2:63"}},
      {"a prefixed field is named by its prefixed name", {file("IP", "PREFIX(XY:2)"), rec("ORDREC"),
        fld("", "XYDNO", "L1")}, {}},
      {"a prefixed field named by its external name alone", {file("IP", "PREFIX(XY:2)"), rec("ORDREC"),
        fld("", "ORDNO", "L1")}, {"RNF4033@3:49"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(InputStatements, GeneratedLinesOfFormatsTheProgramDoesNotName) {
  const input_case cases[] = {
      // Each name longer than 14 characters with the prefix is reported at the
      // file statement, where the format's lines are generated.
      {"a prefix too long for the names", {file("IF", "PREFIX(LONGPREFIX)")},
       {"RNF4307@1:7", "RNF4307@1:7", "RNF4307@1:7", "RNF4307@1:7", "RNF4307@1:7", "RNF4307@1:7"}},
      // The fields are defined from the generated lines: a program field of
      // another length conflicts there.
      {"a program field unlike the described one",
       {file("IF"), cols({{6, "D"}, {7, "TRLCNT"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "0"}})},
       {"RNF7408@1:37"}},
      // TRLCNT is numeric from the trailer format, generated when the order
      // file's record is left: the later character field line conflicts.
      {"the other format is generated when the first one's file is left",
       {file("IP"), cols({{6, "F"}, {7, "SALES"}, {17, "IS"}, {22, "F"}, {26, "80"}, {36, "DISK"}}), rec("ORDREC"),
        cols({{6, "I"}, {7, "SALES"}, {17, "AA"}, {21, "03"}}),
        cols({{6, "I"}, {36, "A"}, {41, "1"}, {46, "5"}, {49, "TRLCNT"}})},
       {"RNF7406@5:49"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A generated line whose name cannot be made is listed as a line of the
// generated source, with its message under it.
TEST(InputStatements, AnUnnamableGeneratedLineIsListedAboveItsMessage) {
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {cols({{6, "H"}, {7, "OPTION(*EXPDDS)"}}), file("IF", "PREFIX(LONGPREFIX)"), rpgtest::kCalcLine});
  d.write("ORDERS.pf", kMembers.at("ORDERS.pf"));
  // Each listed generated field line and each message at the file statement
  // (the summary at the end repeats the message), in listing order.
  std::vector<std::string> seen;
  for (const std::string& row : d.listing("main.rpgle")) {
    if (row.find("2=I ") != std::string::npos && row.find(std::string(14, '?')) != std::string::npos)
      seen.push_back("line");
    const std::size_t field = row.find("external field ");
    if (row.rfind(" *RNF4307", 0) == 0 && row.find(" 000002 ") != std::string::npos && field != std::string::npos)
      seen.push_back(row.substr(field + 15, row.find(' ', field + 15) - field - 15));
  }
  const std::vector<std::string> expected = {"line", "ORDNO",   "line", "CUSTNO",  "line", "ORDAMT",
                                             "line", "ORDNOTE", "line", "ORDMEMO", "line", "TRLCNT"};
  EXPECT_EQ(seen, expected);
}

TEST(InputStatements, NullCapableFieldsLeaveLevelsAndIndicatorsBlank) {
  const input_case cases[] = {
      {"a matching field on a null-capable field", {file("IP"), rec("ORDREC"), fld("", "ORDNOTE", "", "M1")},
       {"RNF4195@2:65"}},
      {"field indicators on a null-capable field", {file("IP"), rec("ORDREC"), fld("", "ORDNOTE", "", "", "50")},
       {"RNF4017@2:69"}},
      {"a blank indicator under ALWNULL(*USRCTL)",
       {cols({{6, "H"}, {7, "ALWNULL(*USRCTL)"}}), file("IP"), rec("ORDREC"), fld("", "ORDNOTE", "", "", "    50")},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(InputStatements, ConvertedVaryingFieldsLeaveLevelsBlank) {
  const input_case cases[] = {
      {"a control level on a varying field", {file("IP"), rec("ORDREC"), fld("", "ORDMEMO", "L1")}, {"RNF4067@2:63"}},
      {"a control level on a varying field that CVTOPT converts",
       {cols({{6, "H"}, {7, "CVTOPT(*VARCHAR)"}}), file("IP"), rec("ORDREC"), fld("", "ORDMEMO", "L1")},
       {"RNF4194@3:63"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

}  // namespace

}  // namespace inputlines_test
