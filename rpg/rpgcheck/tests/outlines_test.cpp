// The checks of output field lines once the whole source is read: what a
// field may be written as, how long it prints, where relative end positions
// fall and whether the record holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace outlines_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// A program-described disk file of record length 30 and a printer file.
const std::string kDisk = cols({{6, "F"}, {7, "OUTF"}, {17, "O"}, {22, "F"}, {26, "30"}, {36, "DISK"}});
// OFLIND gives the printer its own overflow indicator. A printer without it gets a note at its
// file line, and the cases here that expect an empty list would then fail.
const std::string kPrinter =
    cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "OFLIND(*INOF)"}});

// Lengths are right-adjusted to column 39, so "10" starts in column 38 and "7" in column 39. The
// cases count on these sizes, so a changed length changes the expected messages and values too.
lines definitions() {
  return {
      cols({{6, "D"}, {7, "Name"}, {24, "S"}, {38, "10"}, {40, "A"}}),
      cols({{6, "D"}, {7, "Amt"}, {24, "S"}, {39, "7"}, {40, "P"}, {42, "2"}}),
      cols({{6, "D"}, {7, "Big"}, {24, "S"}, {38, "12"}, {40, "P"}, {42, "0"}}),
      cols({{6, "D"}, {7, "Day"}, {24, "S"}, {39, "2"}, {40, "S"}, {42, "0"}}),
      cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}}),
      cols({{6, "D"}, {7, "Due"}, {24, "S"}, {40, "D"}}),
      cols({{6, "D"}, {7, "Rate"}, {24, "S"}, {39, "8"}, {40, "F"}}),
      cols({{6, "D"}, {7, "Codes"}, {24, "S"}, {39, "3"}, {40, "A"}, {44, "DIM(4)"}}),
  };
}

// An exception record of the file (spaced on the printer), then its field lines.
std::string rec(const std::string& file, bool printer) {
  // On the printer the 1 lands in column 45, a space-after of one line. The disk record gets no
  // entry there, because spacing on a disk file is itself reported.
  return printer ? cols({{6, "O"}, {7, file}, {17, "E"}, {40, "     1"}}) : cols({{6, "O"}, {7, file}, {17, "E"}});
}
// A field line: name, edit code (column 44), end position right-adjusted in
// columns 47-51, data format (column 52), constant from column 53.
std::string fld(const std::string& name, const std::string& end, const std::string& edit = "",
                const std::string& format = "", const std::string& constant = "") {
  // The start column is 52 less the length of the text: "+2" starts in column 50 and "8" in column
  // 51, so the last character stands in column 51.
  return cols({{6, "O"}, {30, name}, {44, edit}, {52 - static_cast<int>(end.size()), end}, {52, format},
               {53, constant}});
}

// The expected list must match as a whole and in order. The values are looked for in the first
// message alone, and an empty list skips that check.
struct Case {
  const char* name;
  std::string file;
  lines fields;
  briefs expected;
  std::vector<std::string> values;  // texts the first message carries
};

TEST(OutputLines, TypesLengthsAndEndPositions) {
  const lines defs = definitions();
  const int first = static_cast<int>(defs.size()) + 5;  // line of the first field line
  // Builds the text of an expected message from a field line counted from 0: at("RNF8002", 2, 1)
  // gives "RNF8002@15:1" with 8 definitions.
  auto at = [first](const std::string& id, int line, int column) {
    return id + "@" + std::to_string(first + line) + ":" + std::to_string(column);
  };
  // Worked numbers: Amt with code 1 prints as 99,999.99, 9 positions, so it cannot end at 8. On
  // disk, Name ends at 10, Amt at 10 + 2 + 9 = 21 and the second Name at 31, past the record
  // length of 30. Repeating 20 positions with *PLACE fits an end at 40 but not at 30. The edit
  // word '  0.  ' has 5 digit positions for 7 digits, and Codes takes 4 times 3, or 12.
  const Case cases[] = {
      {"valid lines: fields, a constant, relative ends, an edit word, a date, an array",
       kPrinter,
       {fld("Name", "10"), fld("Amt", "+2", "1"), fld("", "+1", "", "", "'Due:'"), fld("Due", "+1"),
        fld("Amt", "60", "", "", "'   ,  0.  -'"), fld("Day", "70", "Z"), fld("Codes", "90"),
        fld("Rate", "+1")},
       {},
       {}},
      {"7 digits, 2 decimals with code 1 print in 9 positions", kPrinter, {fld("Amt", "8", "1")},
       {at("RNF8003", 0, 1)}, {"9", "8"}},
      {"a relative end counts from the previous field", kDisk,
       {fld("Name", "10"), fld("Amt", "+2", "1"), fld("Name", "+0")}, {at("RNF8002", 2, 1)}, {"31", "30"}},
      {"the record length holds the last field", kDisk, {fld("Name", "30"), fld("Name", "31")},
       {at("RNF8002", 1, 1)}, {"31", "30"}},
      {"a 12-digit binary field is written as 9 digits", kPrinter, {fld("Big", "20", "", "B")},
       {at("RNF7061", 0, 30)}, {"BIG"}},
      {"edit code Y on a 2-digit field", kPrinter, {fld("Day", "20", "Y")}, {at("RNF7058", 0, 30)}, {}},
      {"a pointer is not written, nothing else is said", kPrinter, {fld("Ptr", "4", "1")},
       {at("RNF7601", 0, 30)}, {"PTR"}},
      {"*PLACE needs room to repeat what it places", kPrinter,
       {fld("Name", "10"), fld("Name", "20"), fld("*PLACE", "30")}, {at("RNF8001", 2, 1)}, {"30", "20"}},
      {"*PLACE with room", kPrinter, {fld("Name", "10"), fld("Name", "20"), fld("*PLACE", "40")}, {}, {}},
      {"an edit code on a character field", kPrinter, {fld("Name", "20", "1")}, {at("RNF7059", 0, 30)}, {}},
      {"a numeric data format on a character field", kDisk, {fld("Name", "20", "", "P")},
       {at("RNF7060", 0, 30)}, {"NAME"}},
      {"a date data format on a numeric field", kDisk, {fld("Amt", "20", "", "D")}, {at("RNF7603", 0, 52)}, {}},
      {"a character data format on a numeric field", kDisk, {fld("Amt", "20", "", "A")},
       {at("RNF7606", 0, 52)}, {}},
      {"an edit code on a float field", kPrinter, {fld("Rate", "30", "1")}, {at("RNF7615", 0, 44)}, {}},
      {"an edit word with too few digit positions", kPrinter, {fld("Amt", "30", "", "", "'  0.  '")},
       {at("RNF8004", 0, 53)}, {"5", "7"}},
      {"a whole edited array prints its elements two blanks apart", kPrinter, {fld("Codes", "10", "", "", "")},
       {at("RNF8003", 0, 1)}, {"12", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines source{c.file};
    source.insert(source.end(), defs.begin(), defs.end());
    // The nameless EXCEPT writes the nameless exception record that follows. Without it each case
    // would also get the note about a record that no operation writes.
    source.push_back(cols({{6, "C"}, {26, "EXCEPT"}}));
    source.push_back(rpgtest::kCalcLine);
    // The file line itself tells which record to build, so a case has to use one of the two
    // constants unchanged.
    source.push_back(c.file == kDisk ? rec("OUTF", false) : rec("QPRINT", true));
    source.insert(source.end(), c.fields.begin(), c.fields.end());
    const auto run = verify_lines(source);
    EXPECT_EQ(run.brief(), c.expected) << run.events;
    // A failed EXPECT does not end the test, so the first message may be absent here; the check
    // keeps the index off an empty list.
    if (!c.values.empty() && !run.messages.empty()) {
      for (const std::string& v : c.values)
        EXPECT_NE(run.messages[0].text.find(v), std::string::npos) << run.messages[0].text;
    }
  }
}

}  // namespace

namespace {

// An exception record that no EXCEPT operation writes is noted at its name.
TEST(OutputLines, ExceptionRecordsNoOperationWrites) {
  const std::string name = cols({{6, "D"}, {7, "Name"}, {24, "S"}, {38, "10"}, {40, "A"}});
  // An empty name leaves column 36 onward blank, which makes the nameless EXCEPT that writes the
  // nameless records.
  auto except = [](const std::string& which) { return cols({{6, "C"}, {26, "EXCEPT"}, {36, which}}); };
  auto record = [](const std::string& which) {
    return cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {30, which}, {40, "     1"}});
  };
  const std::string field = cols({{6, "O"}, {30, "Name"}, {50, "10"}});
  struct Except {
    const char* name;
    lines calcs;
    briefs expected;
  };
  const Except cases[] = {
      {"every record written", {except("DETAIL"), except(""), rpgtest::kCalcLine}, {}},
      {"a named record nobody writes", {except(""), rpgtest::kCalcLine}, {"RNF7602@6:30"}},
  };
  for (const Except& c : cases) {
    SCOPED_TRACE(c.name);
    lines source{kPrinter, name};
    source.insert(source.end(), c.calcs.begin(), c.calcs.end());
    // Lines 3-5 (two calculations and the last one) when all three are given.
    while (source.size() < 5) source.insert(source.begin() + 2, cols({{6, "C"}, {26, "SETON"}, {71, "50"}}));
    source.push_back(record("DETAIL"));
    source.push_back(field);
    // Both cases hold a nameless EXCEPT, so this record stays without a note and only DETAIL can
    // differ.
    source.push_back(record(""));
    source.push_back(field);
    const auto run = verify_lines(source);
    EXPECT_EQ(run.brief(), c.expected) << run.events;
  }
}

}  // namespace

}  // namespace outlines_test
