// Output specifications through the entry: record lines with their
// conditions, spacing, ADD/DEL and exception names, AND and OR lines, and
// the field lines of program-described records.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/output/outputpass.h"

#include "rpg/rpgcheck/tests/runfixture.h"

namespace outputspec_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// OFLIND makes OF this file's own overflow indicator. The records conditioned by OF below depend
// on that, and a printer without the keyword gets the note RNF2318 at its file line.
const std::string kPrinter =
    cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "OFLIND(*INOF)"}});
// Nine digits, two of them decimals. Edit code 1 prints this as 9,999,999.99 in 12 positions, and
// packed it takes 5 bytes; the test of output positions counts on both.
const std::string kAmount = cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "2"}});
const std::string kName = rpgtest::kDefinitionLine;  // Name, 10 characters
const std::string& kLr = rpgtest::kCalcLine;

// A record line: file, type, indicators as written in columns 21-29 (N
// columns 21, 24, 27), exception name,
// space before and after (columns 40-45) as given.
std::string rec(const std::string& file, const std::string& type, const std::string& indicators = "",
                const std::string& except = "", const std::string& spacing = "") {
  // The leading blank of an indicator text is the N column: " 10" puts 10 in columns 22-23, and
  // "NOF" puts N in column 21. Spacing works alike: "  2  1" gives 2 in column 42 for space before
  // and 1 in column 45 for space after.
  return cols({{6, "O"}, {7, file}, {17, type}, {21, indicators}, {30, except}, {40, spacing}});
}
// A field line: indicators, name, edit code (column 44), end position
// right-adjusted in columns 47-51, constant from column 53.
std::string fld(const std::string& name, const std::string& end, const std::string& constant = "",
                const std::string& edit = "", const std::string& indicators = "") {
  // The constant comes third and the edit code fourth, so a field with only an edit code needs an
  // empty constant in between, as in fld("UDATE", "50", "", "Y").
  return cols({{6, "O"}, {21, indicators}, {30, name}, {44, edit},
               {52 - static_cast<int>(end.size()), end}, {53, constant}});
}

struct output_case {
  const char* name;
  lines source;
  briefs expected;
};

// Takes a half-open range, last being one past the final case. The check is an EXPECT, so one
// failing case does not keep the later ones from running.
void run_cases(const output_case* first, const output_case* last) {
  for (const output_case* c = first; c != last; ++c) {
    SCOPED_TRACE(c->name);
    EXPECT_EQ(verify_lines(c->source).brief(), c->expected);
  }
}

// Silent means free of errors, not of notes. These sources have no EXCEPT operation, so a named
// exception record brings RNF7602 and a nameless one RNF6062, both at column 30. The same two
// notes run through the expected lists of the later tests.
TEST(OutputSpecs, ValidReportRecordsAreSilent) {
  const output_case cases[] = {
      {"heading on first page and overflow, detail, total and exception records",
       {kPrinter, kName, kAmount, cols({{6, "C"}, {26, "SETON"}, {71, "LR"}, {73, "50"}, {75, "99"}}),
        rec("QPRINT", "H", " 1P", "", "  2  1"), cols({{6, "O"}, {16, "OR"}, {22, "OF"}}),
        fld("", "30", "'Customer report'"), fld("UDATE", "50", "", "Y"), fld("PAGE", "60"),
        rec("QPRINT", "D", "N99", "", "     1"), fld("Name", "10"), fld("Amount", "+3", "", "J"),
        rec("QPRINT", "T", " LR", "", "  1  1"), fld("", "10", "'Total'"), fld("Amount", "30", "'   ,   .  0-'"),
        rec("QPRINT", "E", "", "DETAIL", "     1"), fld("Name", "10"), fld("*PLACE", "40"),
        rec("QPRINT", "E", "", "", "     1"), fld("Name", "20", "", "", "N50")},
       {"RNF7602@16:30", "RNF6062@19:30"}},
      {"a blank output line between records is only listed",
       {kPrinter, kName, kLr, rec("QPRINT", "E", "", "LINE", "     1"), cols({{6, "O"}}), fld("Name", "10")},
       {"RNF7602@4:30"}},
      {"end position +0 is relative and needs no message",
       {kPrinter, kName, kLr, rec("QPRINT", "E", "", "", "     1"), fld("Name", "+0")},
       {"RNF6062@4:30"}},
      {"*DATE with edit code Y, a date in *ISO form and a varying-length field",
       {kPrinter, kName, cols({{6, "D"}, {7, "Shipped"}, {24, "S"}, {40, "D"}}), kLr,
        rec("QPRINT", "E", "", "", "     1"), fld("*DATE", "12", "", "Y"),
        cols({{6, "O"}, {30, "Shipped"}, {50, "30"}, {52, "D"}, {53, "*ISO"}}),
        cols({{6, "O"}, {30, "Name"}, {50, "50"}, {52, "A"}, {53, "*VAR"}})},
       {"RNF6062@5:30"}},
      {"a printer file without an overflow indicator gets one assigned (a note) and its overflow record",
       {cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}}), kName, kLr,
        rec("QPRINT", "D", "", "", "     1"), fld("Name", "10")},
       {"RNF2318@1:1"}},
      {"a negated overflow indicator is allowed on the record",
       {kPrinter, kName, kLr, rec("QPRINT", "D", "NOF", "", "     1"), fld("Name", "10")},
       {}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// RNF7030 at column 22 comes along wherever a line is conditioned by an indicator the source does
// not set, such as 10 here. It is a companion of the messages under test, not their subject.
TEST(OutputSpecs, LineKindsAndTheirSequence) {
  // Missing indicators on AND and OR lines are reported at column 21, the start of the indicator
  // columns, while a wrong line kind is reported at the column that gave the kind, such as 16 for
  // AND.
  const output_case cases[] = {
      {"an output section beginning with an AND line, then a field line",
       {kPrinter, kName, kLr, cols({{6, "O"}, {16, "AND"}, {22, "10"}}), fld("Name", "10")},
       {"RNF6037@4:16", "RNF6257@5:6", "RNF7030@4:22"}},
      {"indicators only before any record: a record without type or file",
       {kPrinter, kLr, cols({{6, "O"}, {22, "10"}})},
       {"RNF6005@3:17", "RNF6279@3:7", "RNF7030@3:22"}},
      {"a line that is no kind after a program-described record",
       {kPrinter, kName, kLr, rec("QPRINT", "E", "", "", "     1"), cols({{6, "O"}, {19, "X"}})},
       {"RNF6069@5:6", "RNF6062@4:30"}},
      {"a record type other than E in a NOMAIN module",
       {cols({{6, "H"}, {7, "NOMAIN"}}), kPrinter, rec("QPRINT", "D", "", "", "     1"), fld("", "10", "'X'")},
       {"RNF6006@3:17", "RNF6062@3:30", "RNF7534@2:1"}},
      {"AND and OR lines without indicators",
       {kPrinter, kName, kLr, rec("QPRINT", "D", " 10", "", "     1"), cols({{6, "O"}, {16, "AND"}}),
        cols({{6, "O"}, {16, "OR"}})},
       {"RNF6017@5:21", "RNF6017@6:21", "RNF7030@4:22"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(OutputSpecs, RecordLineFilesSpacingAndConditions) {
  const std::string input_disk = cols({{6, "F"}, {7, "CUSTF"}, {17, "I"}, {18, "F"}, {22, "F"}, {26, "80"}, {36, "DISK"}});
  // The A in column 20 is the file addition that makes a record line without ADD draw RNF6032.
  const std::string adding_disk =
      cols({{6, "F"}, {7, "LOGF"}, {17, "O"}, {20, "A"}, {22, "F"}, {26, "80"}, {36, "DISK"}});
  // Its overflow indicator is OB, so that OA on a record is a valid overflow indicator but of the
  // wrong file.
  const std::string printer_ob =
      cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "OFLIND(*INOB)"}});
  // Messages mark the start of an entry's columns rather than the digit: "  1" has its digit in
  // column 42 but is reported at 40. A line may collect several messages, as DEL on the input file
  // does for the file, for DEL and for the exception record nobody writes.
  const output_case cases[] = {
      {"a printer record without spacing or skipping",
       {kPrinter, kName, kLr, rec("QPRINT", "D"), fld("Name", "10")},
       {"RNF6011@4:40"}},
      {"DEL for an input-only disk file",
       {input_disk, kName, kLr, cols({{6, "O"}, {7, "CUSTF"}, {17, "E"}, {18, "DEL"}}), fld("Name", "10")},
       {"RNF6063@4:7", "RNF6104@4:18", "RNF6062@4:30"}},
      {"a file with file addition and no ADD takes ADD",
       {adding_disk, kName, kLr, rec("LOGF", "E"), fld("Name", "10")},
       {"RNF6032@4:18", "RNF6062@4:30"}},
      {"an overflow indicator that is not the file's",
       {printer_ob, kName, kLr, rec("QPRINT", "D", " OA", "", "     1"), fld("Name", "10")},
       {"RNF6036@4:22", "RNF7030@4:22"}},
      {"a name that is not a file",
       {kPrinter, kName, kLr, rec("Name", "E", "", "", "     1")},
       {"RNF6001@4:7", "RNF6062@4:30"}},
      {"spacing entries for a disk file",
       {adding_disk, kLr, rec("LOGF", "E", "", "", "  1")},
       {"RNF6032@3:18", "RNF6035@3:40", "RNF6062@3:30"}},
      {"a space value over 255",
       {kPrinter, kLr, rec("QPRINT", "E", "", "", "999")},
       {"RNF6015@3:40", "RNF6062@3:30"}},
      {"N without an indicator and a character that is no indicator",
       {kPrinter, kName, kLr, rec("QPRINT", "D", "N", "", "     1"), rec("QPRINT", "D", " XX", "", "     1")},
       {"RNF6018@4:21", "RNF6003@5:22"}},
      {"an exception name on a detail record, and one that is a field",
       {kPrinter, kName, kLr, rec("QPRINT", "D", "", "LINE", "     1"), rec("QPRINT", "E", "", "Name", "     1")},
       {"RNF6108@4:30", "RNF6121@5:30"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(OutputSpecs, ConditionLinesFetchReleaseAndEntriesBeyondTheRecord) {
  // P in column 18 makes this a primary file, which is why the total record to it is refused with
  // RNF6118.
  const std::string update_disk =
      cols({{6, "F"}, {7, "ACCTS"}, {17, "U"}, {18, "P"}, {22, "F"}, {26, "80"}, {36, "DISK"}});
  const std::string display =
      cols({{6, "F"}, {7, "SCREEN"}, {17, "C"}, {18, "F"}, {22, "F"}, {25, "100"}, {36, "WORKSTN"}});
  // ADD on an OR line splits in two: its A in column 18 is judged as the fetch or release entry
  // (RNF6009), and DD from column 19 as entries that must be blank (RNF6002). The skip case holds
  // 70 against a form length of 66. An X in column 60 is reported at 52, where the area to be left
  // blank begins.
  const output_case cases[] = {
      {"an AND line with record entries, ADD and spacing, and an overflow indicator",
       {kPrinter, kName, kLr, rec("QPRINT", "D", " 10", "", "  1"),
        cols({{6, "O"}, {7, "X"}, {16, "AND"}, {22, "OF"}, {30, "NAME"}, {40, "  1"}}), fld("Name", "10")},
       {"RNF6002@5:7", "RNF6002@5:30", "RNF6012@5:40", "RNF6013@5:22", "RNF7030@4:22"}},
      {"ADD on an OR line (its last two letters stand in columns an OR line keeps blank)",
       {kPrinter, kName, kLr, rec("QPRINT", "D", " 10", "", "  1"), cols({{6, "O"}, {16, "OR"}, {18, "ADD"}, {22, "11"}})},
       {"RNF6002@5:19", "RNF6009@5:18", "RNF7030@4:22", "RNF7030@5:22"}},
      {"fetch overflow with the file's own overflow indicator, and an F or R the file cannot take",
       {kPrinter, display, kName, kLr, cols({{6, "O"}, {7, "QPRINT"}, {17, "D"}, {18, "F"}, {22, "OF"}, {45, "1"}}),
        cols({{6, "O"}, {7, "SCREEN"}, {17, "E"}, {18, "R"}}), cols({{6, "O"}, {7, "SCREEN"}, {17, "E"}, {18, "F"}}),
        cols({{6, "O"}, {7, "SCREEN"}, {17, "E"}, {18, "X"}})},
       {"RNF6014@5:18", "RNF6290@6:18", "RNF6007@7:18", "RNF6008@8:18", "RNF6062@6:30", "RNF6062@7:30", "RNF6062@8:30"}},
      {"fetch overflow on an OR line conditioned by the file's own overflow indicator",
       {kPrinter, kName, kLr, rec("QPRINT", "D", " 10", "", "  1"), cols({{6, "O"}, {16, "OR"}, {18, "F"}, {22, "OF"}}),
        cols({{6, "O"}, {16, "OR"}, {18, "F"}, {22, "11"}})},
       {"RNF6014@5:18", "RNF7030@4:22", "RNF7030@6:22"}},
      {"a total record to an update file that is not full procedural",
       {update_disk, kName, kLr, rec("ACCTS", "T", " LR"), fld("Name", "10")},
       {"RNF6118@4:17"}},
      {"entries after column 51 of a record line",
       {kPrinter, kLr, cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {45, "1"}, {60, "X"}})},
       {"RNF6064@3:52", "RNF6062@3:30"}},
      {"a skip beyond the form length",
       {cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"},
              {44, "OFLIND(*INOF) FORMLEN(66) FORMOFL(60)"}}),
        kLr, cols({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {46, " 70"}})},
       {"RNF6010@3:46", "RNF6062@3:30"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(OutputSpecs, FieldLinesOfProgramDescribedRecords) {
  // Defines the numeric field Total, 7 digits without decimals. Written with 'ABC', an edit word
  // without a digit position, it gives RNF6034.
  const std::string udays = cols({{6, "D"}, {7, "Total"}, {24, "S"}, {39, "7"}, {40, "P"}, {42, "0"}});
  const std::string display =
      cols({{6, "F"}, {7, "SCREEN"}, {17, "C"}, {18, "F"}, {22, "F"}, {25, "100"}, {36, "WORKSTN"}});
  // Puts the K entry in column 47, where it takes up part of the end position columns, and the
  // format name in column 53.
  auto k_line = [](const std::string& k, const std::string& constant) {
    return cols({{6, "O"}, {47, k}, {53, constant}});
  };
  const output_case cases[] = {
      {"end position 0", {kPrinter, kName, kLr, rec("QPRINT", "E", "", "", "     1"), fld("Name", "0")},
       {"RNF6283@5:47", "RNF6062@4:30"}},
      {"an edit word of constants only",
       {kPrinter, udays, kLr, rec("QPRINT", "E", "", "", "     1"), fld("Total", "20", "'ABC'")},
       {"RNF6034@5:53", "RNF6062@4:30"}},
      {"edit code Y on UDAY; UDATE takes it",
       {kPrinter, kLr, rec("QPRINT", "E", "", "", "     1"), fld("UDAY", "10", "", "Y"), fld("UDATE", "20", "", "Y")},
       {"RNF6125@4:30", "RNF6062@3:30"}},
      {"*PLACE as the first item, and with a relative end position",
       {kPrinter, kName, kLr, rec("QPRINT", "E", "", "", "     1"), fld("*PLACE", "10"), fld("Name", "10"),
        fld("*PLACE", "+5")},
       {"RNF6021@5:30", "RNF6120@7:47", "RNF6062@4:30"}},
      {"a constant with data format A and no field name",
       {kPrinter, kLr, rec("QPRINT", "E", "", "", "     1"), cols({{6, "O"}, {50, "10"}, {52, "A"}, {53, "'X'"}})},
       {"RNF6292@4:53", "RNF6062@3:30"}},
      {"an edit code without a field and blank-after without a field",
       {kPrinter, kLr, rec("QPRINT", "E", "", "", "     1"), cols({{6, "O"}, {44, "Z"}, {45, "B"}, {50, "10"}, {53, "'X'"}})},
       {"RNF6123@4:44", "RNF6025@4:45", "RNF6062@3:30"}},
      {"nothing to write, and an unknown edit code",
       {kPrinter, kName, kLr, rec("QPRINT", "E", "", "", "     1"), fld("", "10"), fld("Name", "10", "", "W")},
       {"RNF6057@5:30", "RNF6022@6:44", "RNF6062@4:30"}},
      {"a named constant written as a field",
       {kPrinter, cols({{6, "D"}, {7, "Title"}, {24, "C"}, {44, "'Customer report'"}}), kLr,
        rec("QPRINT", "E", "", "", "     1"), fld("Title", "20")},
       {"RNF6062@4:30"}},
      {"an array element, one index too many, and an index on a scalar field",
       {kPrinter, kName, cols({{6, "D"}, {7, "Codes"}, {24, "S"}, {39, "3"}, {44, "DIM(5)"}}), kLr,
        rec("QPRINT", "E", "", "", "     1"), fld("Codes(2)", "10"), fld("Codes(1,2)", "20"), fld("Name(1)", "40")},
       {"RNF6052@7:30", "RNF6051@8:30", "RNF6062@5:30"}},
      {"the format name in the host's code page as a hexadecimal literal",
       {display, kLr, rec("SCREEN", "E", "", "SHOW"), k_line("K8", "X'D4E8C6D6D9D4C1E3'")},
       {"RNF7602@3:30"}},
      {"blank-after on a look-ahead field, not on a field of an ordinary record",
       {kPrinter, cols({{6, "F"}, {7, "TRANS"}, {17, "IP"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
        cols({{6, "I"}, {7, "TRANS"}, {17, "AA"}, {21, "01"}}), cols({{6, "I"}, {41, "1"}, {46, "6"}, {49, "TRCODE"}}),
        cols({{6, "I"}, {17, "AB"}, {21, "**"}}), cols({{6, "I"}, {41, "1"}, {46, "6"}, {49, "NEXTCD"}}),
        rec("QPRINT", "D", " 01", "", "     1"), cols({{6, "O"}, {30, "TRCODE"}, {45, "B"}, {50, "10"}}),
        cols({{6, "O"}, {30, "NEXTCD"}, {45, "B"}, {50, "20"}})},
       {"RNF6061@9:45"}},
      {"a format-name line of a workstation record: right length, then a wrong one",
       {display, kLr, rec("SCREEN", "E", "", "SHOW"), k_line("K8", "'MYFORMAT'"), rec("SCREEN", "E", "", "SHOW2"),
        k_line("K9", "'MYFORMAT'")},
       {"RNF6060@6:47", "RNF7602@3:30", "RNF7602@5:30"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(OutputSpecs, FieldsOfExternallyDescribedFormats) {
  // E in column 22 makes the file externally described, so its fields come from the member
  // custmast.pf and not from lines of the source.
  const std::string described =
      cols({{6, "F"}, {7, "CUSTMAST"}, {17, "U"}, {18, "F"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  // After RENAME the output record has to name CUSTR, and PREFIX turns CBAL into C_CBAL; the case
  // for it uses both new names.
  const std::string renamed = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "U"}, {18, "F"}, {22, "E"}, {34, "K"},
                                    {36, "DISK"}, {44, "RENAME(CUSTREC:CUSTR) PREFIX(C_)"}});
  // The description the verifier finds for CUSTMAST, keyed by member name. The lengths matter
  // below: CNUM has 7 packed digits, CNAME 30 characters and CBAL 11 packed digits with 2
  // decimals.
  const std::map<std::string, lines> members = {
      {"custmast.pf",
       {cols({{6, "A"}, {17, "R"}, {19, "CUSTREC"}}), cols({{6, "A"}, {19, "CNUM"}, {34, "7"}, {35, "P"}, {37, "0"}}),
        cols({{6, "A"}, {19, "CNAME"}, {33, "30"}, {35, "A"}}),
        cols({{6, "A"}, {19, "CBAL"}, {33, "11"}, {35, "P"}, {37, "2"}}), cols({{6, "A"}, {17, "K"}, {19, "CNUM"}})}}};
  // The extra column is passed as text so that an empty one can mean no extra entry. Any other
  // value has to be a number, since std::stoi throws on text it cannot read.
  auto o = [](const std::string& name, const std::string& extra_column = "", const std::string& extra = "") {
    return extra_column.empty() ? cols({{6, "O"}, {30, name}}) : cols({{6, "O"}, {30, name}, {std::stoi(extra_column), extra}});
  };
  // UPDBAL is an exception name without an EXCEPT, so the cases that write this record expect
  // RNF7602 at its line.
  const std::string update = cols({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {30, "UPDBAL"}});
  // Right-adjusts the length to column 39, so "20" starts in column 38. With an empty length the
  // data structure is as long as its subfields.
  auto ds = [](const std::string& name, const std::string& length) {
    return length.empty() ? cols({{6, "D"}, {7, name}, {24, "DS"}}) : cols({{6, "D"}, {7, name}, {24, "DS"}, {40 - int(length.size()), length}});
  };
  // The only subfield, so its length decides that of a data structure without one of its own: 30
  // matches CNAME, 10 does not.
  auto part = [](const char* length) { return cols({{6, "D"}, {7, "CFIRST"}, {38, length}, {40, "A"}}); };
  struct ext_case {
    const char* name;
    lines source;
    briefs expected;
  } cases[] = {
      {"fields of the format, a field named twice", {described, kLr, update, o("CBAL"), o("CNAME", "45", "B"), o("CBAL")}, {"RNF7602@3:30"}},
      {"*ALL", {described, kLr, update, o("*ALL")}, {"RNF7602@3:30"}},
      {"a field after *ALL", {described, kLr, update, o("*ALL"), o("CBAL")}, {"RNF6115@5:30", "RNF7602@3:30"}},
      {"a field that is not in the format", {described, kName, kLr, update, o("Name")}, {"RNF6109@5:30", "RNF7602@4:30"}},
      {"entries an external field cannot have",
       {described, kLr, update, o("CBAL", "44", "Z"), o("CBAL", "50", "10"), o("CNAME", "52", "A"), o("*PLACE")},
       {"RNF6271@4:44", "RNF6113@5:47", "RNF6273@6:52", "RNF6112@7:30", "RNF7602@3:30"}},
      {"a renamed format and prefixed fields",
       {renamed, kLr, cols({{6, "O"}, {7, "CUSTR"}, {17, "E"}, {30, "UPDBAL"}}), o("C_CBAL"), o("C_CNAME")}, {"RNF7602@3:30"}},
      {"a program field whose length differs from the external one",
       {described, cols({{6, "D"}, {7, "CBAL"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "2"}}), kLr, update, o("CBAL")},
       {"RNF6033@4:62", "RNF7408@1:37", "RNF7602@4:30"}},
      // A data structure takes the length of a character field (20 is too short), and no other.
      {"a data structure written as a character field", {described, ds("CNAME", ""), part("30"), kLr, update, o("CNAME")},
       {"RNF7602@5:30"}},
      {"a data structure longer than its subfields", {described, ds("CNAME", ""), part("10"), kLr, update, o("CNAME")},
       {"RNF0510@5:30", "RNF7408@1:37", "RNF7602@5:30"}},
      {"a data structure shorter than its character field", {described, ds("CNAME", "20"), part("10"), kLr, update, o("CNAME")},
       {"RNF0510@5:30", "RNF7408@1:37", "RNF7602@5:30"}},
      {"a data structure written as a packed field", {described, ds("CBAL", ""), part("10"), kLr, update, o("CBAL")},
       {"RNF6043@5:52", "RNF7406@1:49", "RNF7602@5:30"}},
      {"an overflow indicator on an externally described record",
       {described, kLr, cols({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {22, "OA"}, {30, "UPDBAL"}})}, {"RNF6270@3:22", "RNF7602@3:30", "RNF7030@3:22"}},
  };
  // A field of the format written from a named constant: the constant must
  // suit the field, and a null-capable field takes none when the program
  // handles null values.
  const std::map<std::string, lines> nullable = {
      {"custmast.pf",
       {cols({{6, "A"}, {17, "R"}, {19, "CUSTREC"}}), cols({{6, "A"}, {19, "CNUM"}, {34, "7"}, {35, "P"}, {37, "0"}}),
        cols({{6, "A"}, {19, "CPHONE"}, {33, "15"}, {35, "A"}, {45, "ALWNULL"}}), cols({{6, "A"}, {17, "K"}, {19, "CNUM"}})}}};
  // An output-only file without a key entry, so that the cases below turn on the written field
  // alone.
  const std::string output_only = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "O"}, {22, "E"}, {36, "DISK"}});
  const std::string write = cols({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {30, "ADDREC"}});
  // CPHONE holds 15 characters and 'no phone given.' has exactly 15, so it passes; 'none' has 4
  // and gives RNF6033. The null case repeats the fitting constant, so that ALWNULL is the only
  // thing that changes.
  const struct {
    const char* name;
    const char* control;
    const char* constant;
    briefs expected;
  } constant_cases[] = {
      {"a constant of the field's length", "ALWNULL(*NO)", "'no phone given.'", {"RNF7602@5:30"}},
      {"a null-capable field under ALWNULL(*USRCTL)", "ALWNULL(*USRCTL)", "'no phone given.'",
       {"RNF6054@5:30", "RNF7602@5:30"}},
      {"a shorter constant", "ALWNULL(*NO)", "'none'", {"RNF6033@5:62", "RNF7602@5:30"}},
      {"a numeric constant for a character field", "ALWNULL(*NO)", "42", {"RNF6043@5:52", "RNF7602@5:30"}},
  };
  for (const auto& c : constant_cases) {
    SCOPED_TRACE(c.name);
    const lines source = {cols({{6, "H"}, {7, c.control}}), output_only,
                          cols({{6, "D"}, {7, "CPHONE"}, {24, "C"}, {44, c.constant}}), kLr, write, o("CPHONE")};
    EXPECT_EQ(verify_lines(source, nullable).brief(), c.expected);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source, members).brief(), c.expected);
  }
  // A page number of the format keeps the four digits of its word.
  const struct {
    // The two cases differ only in how the external file describes PAGE. Four zoned digits match
    // the program's page number; five packed ones give the length message RNF6033.
    const char* name;
    const char* length;
    const char* type;
    briefs expected;
  } page_cases[] = {
      {"four zoned digits", "4", "S", {"RNF7602@4:30"}},
      {"five packed digits", "5", "P", {"RNF6033@4:62", "RNF7602@4:30"}},
  };
  for (const auto& c : page_cases) {
    SCOPED_TRACE(c.name);
    // Built anew in each round, because length and type of PAGE come from the case.
    const std::map<std::string, lines> paged = {
        {"custmast.pf",
         {cols({{6, "A"}, {17, "R"}, {19, "CUSTREC"}}), cols({{6, "A"}, {19, "CNUM"}, {34, "7"}, {35, "P"}, {37, "0"}}),
          cols({{6, "A"}, {19, "PAGE"}, {34, c.length}, {35, c.type}, {37, "0"}}), cols({{6, "A"}, {17, "K"}, {19, "CNUM"}})}}};
    const lines source = {output_only, cols({{6, "C"}, {26, "EVAL"}, {36, "PAGE = 1"}}), kLr, write, o("PAGE")};
    EXPECT_EQ(verify_lines(source, paged).brief(), c.expected);
  }
}

TEST(OutputSpecs, ExternallyDescribedRecordWithoutItsDescription) {
  const std::string described = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "U"}, {18, "F"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  const lines source = {described, kLr, cols({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {30, "UPDBAL"}}),
                        cols({{6, "O"}, {30, "CBAL"}})};
  EXPECT_EQ(verify_lines(source).brief(), (briefs{"RNF2120@3:7", "RNF7602@3:30"}));
}

}  // namespace

// ---- What the pass writes: descriptors and output-group lists ------------

namespace {

using rpgcheck::output_pass_state;
using rpgcheck::position_record;
namespace outdesc = rpgcheck::outdesc;

// Kind 0 is a record line, 1 an OR line and 2 a field line. The kind has to be known before the
// record is read, since the offsets named in outdesc belong to one kind or another.
struct written {
  int kind;
  position_record record;
};

// Descriptors stand in the order the pass wrote them, and the tests index them by that order. The
// vectors hold the record numbers of each output group.
struct pass_capture {
  std::vector<written> descriptors;
  std::vector<std::uint32_t> heading_detail, total, heading_detail_overflow, total_overflow, exception_overflow;
  std::map<std::string, std::vector<std::uint32_t>> exception_names;
};

// One shared instance, created at the first call. The listener's functions capture nothing and
// reach it through here, so it holds just the latest run.
pass_capture& capture() {
  static pass_capture c;
  return c;
}

std::vector<std::uint32_t> numbers(const rpgcheck::output_number_node* list) {
  std::vector<std::uint32_t> out;
  // The guard ends the walk after 1000 nodes, so a list that runs into itself fails a comparison
  // instead of hanging the test.
  for (int guard = 0; list && guard < 1000; list = list->next, ++guard) out.push_back(list->number);
  return out;
}

// Runs the source with the pass followed; gives the messages.
briefs run_captured(const lines& source, const std::map<std::string, lines>& members = {}) {
  // Clearing comes first, or the descriptors of an earlier run would stay in front and shift every
  // index; several tests run more than one source.
  capture() = pass_capture{};
  rpgcheck::output_pass_listener listener;
  // Keeps its own copy of the record, which the tests read after the run is over.
  listener.descriptor = [](int kind, const position_record& r) { capture().descriptors.push_back({kind, r}); };
  // Turns the linked lists into vectors while the pass still hands out its state, so nothing here
  // points into the pass afterwards.
  listener.finished = [](const output_pass_state& s) {
    pass_capture& c = capture();
    c.heading_detail = numbers(s.heading_detail);
    c.total = numbers(s.total);
    c.heading_detail_overflow = numbers(s.heading_detail_overflow);
    c.total_overflow = numbers(s.total_overflow);
    c.exception_overflow = numbers(s.exception_overflow);
    // Follows the chain of exception names. A name is taken with its stored length, and nameless
    // exception records end up under the empty key.
    for (rpgcheck::dict_entry* e = s.except_first; e; e = rpgcheck::except_of(e).chain_next)
      c.exception_names[std::string(e->name, e->namelen)] = numbers(rpgcheck::except_of(e).numbers);
  };
  rpgcheck::set_output_pass_listener(listener);
  const briefs out = verify_lines(source, members).brief();
  // An empty listener goes back in before the return, so that later tests calling verify_lines
  // directly do not fill the capture.
  rpgcheck::set_output_pass_listener({});
  return out;
}

// Reads four 16-bit values standing 2 bytes apart. The first two are space before and space after:
// "     2" on a record line gives 0, 2, 0, 0.
std::vector<int> spacing(const position_record& r, int at) {
  return {r.get16(at), r.get16(at + 2), r.get16(at + 4), r.get16(at + 6)};
}

}  // namespace

TEST(OutputDescriptors, PrinterSpacingDefaultsAndOrLinesTakingTheRecords) {
  // The first record has neither spacing nor skipping, and its OR line gives none either. The
  // second record asks for two lines after, which shows that a given entry is not replaced by the
  // default.
  const lines source = {kPrinter, kName, kLr, rec("QPRINT", "D", " 10"), cols({{6, "O"}, {16, "OR"}, {22, "20"}}),
                        fld("Name", "10"), rec("QPRINT", "D", " 11", "", "     2"), fld("Name", "10")};
  // The indicator of the OR line, 5:22, comes after that of the later record, 7:22, so the list
  // must not be sorted by line.
  EXPECT_EQ(run_captured(source), (briefs{"RNF6011@4:40", "RNF7030@4:22", "RNF7030@7:22", "RNF7030@5:22"}));
  const auto& d = capture().descriptors;
  // The descriptors are record, OR line, field, record, field. Being an ASSERT, this stops the
  // test before the indexes below could run past the end.
  ASSERT_GE(d.size(), 5u);
  ASSERT_EQ(d[0].kind, 0);
  EXPECT_EQ(spacing(d[0].record, outdesc::kRecordSpacing), (std::vector<int>{0, 1, 0, 0}));
  ASSERT_EQ(d[1].kind, 1);
  EXPECT_EQ(d[1].record.get8(outdesc::kConditionBits) & 1, 1);
  // The OR line shows the same default of one line after that its record was given.
  EXPECT_EQ(spacing(d[1].record, outdesc::kConditionSpacing), (std::vector<int>{0, 1, 0, 0}));
  ASSERT_EQ(d[3].kind, 0);
  EXPECT_EQ(spacing(d[3].record, outdesc::kRecordSpacing), (std::vector<int>{0, 2, 0, 0}));
}

// An OR line that asks for fetch overflow under the file's own overflow
// indicator loses the fetch code; under another indicator it keeps it.
TEST(OutputDescriptors, FetchOverflowOfAnOrLineUnderTheOverflowIndicatorIsDropped) {
  const lines source = {kPrinter, kName, kLr, rec("QPRINT", "D", " 10", "", "  1"),
                        cols({{6, "O"}, {16, "OR"}, {18, "F"}, {22, "OF"}}),
                        cols({{6, "O"}, {16, "OR"}, {18, "F"}, {22, "11"}}), fld("Name", "10")};
  EXPECT_EQ(run_captured(source), (briefs{"RNF6014@5:18", "RNF7030@4:22", "RNF7030@6:22"}));
  std::vector<int> fetch;
  for (const auto& w : capture().descriptors)
    if (w.kind == 1) fetch.push_back(w.record.get8(outdesc::kConditionFetch));
  EXPECT_EQ(fetch, (std::vector<int>{0, 1}));
}

TEST(OutputDescriptors, RecordsAreNumberedIntoTheirGroups) {
  const lines source = {kPrinter, kName, kLr,
                        rec("QPRINT", "H", " 1P", "", "  1"), cols({{6, "O"}, {16, "OR"}, {22, "OF"}}),
                        fld("Name", "10"),
                        rec("QPRINT", "T", " LR", "", "  1"), fld("Name", "10"),
                        rec("QPRINT", "E", "", "DETAIL", "  1"), fld("Name", "10"),
                        rec("QPRINT", "E", "", "", "  1"), fld("Name", "10"),
                        rec("QPRINT", "E", "", "", "  1"), fld("Name", "10"),
                        rec("NOFILE", "D", " 10"), cols({{6, "O"}, {16, "OR"}, {22, "11"}})};
  EXPECT_EQ(run_captured(source),
            (briefs{"RNF6001@15:7", "RNF7602@9:30", "RNF6062@11:30", "RNF6062@13:30", "RNF7030@15:22", "RNF7030@16:22"}));
  const pass_capture& c = capture();
  // The heading and its OR line part ways: 1P leaves number 1 in the normal group, while OF sends
  // number 2 to the overflow group.
  EXPECT_EQ(c.heading_detail, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(c.heading_detail_overflow, (std::vector<std::uint32_t>{2}));  // the OR line's own number
  EXPECT_EQ(c.total, (std::vector<std::uint32_t>{3}));
  // Uses at(), which throws for a name that was not collected, where operator[] would quietly add
  // an empty list.
  EXPECT_EQ(c.exception_names.at("DETAIL"), (std::vector<std::uint32_t>{4}));
  EXPECT_EQ(c.exception_names.at(""), (std::vector<std::uint32_t>{5, 6}));  // one unnamed entry for both
  EXPECT_TRUE(c.total_overflow.empty());
  EXPECT_TRUE(c.exception_overflow.empty());
  // The record in error and its OR line take no number.
  const written& last_record = c.descriptors[c.descriptors.size() - 2];
  // The record in error and its OR line have no field lines after them, so they are the last two
  // descriptors.
  ASSERT_EQ(last_record.kind, 0);
  EXPECT_EQ(last_record.record.get16(outdesc::kError), 1);
  EXPECT_EQ(last_record.record.get32(outdesc::kRecordNumber), 0u);
  EXPECT_EQ(c.descriptors.back().record.get32(outdesc::kConditionNumber), 0u);
}

TEST(OutputDescriptors, FieldEndPositionsEditCodesAndFormatNames) {
  // Four field lines, one for each form of end position and extra entry: absolute, plus, minus,
  // and absolute with blank-after in column 45.
  const lines source = {kPrinter, kName, kAmount, kLr, rec("QPRINT", "E", "", "", "  1"),
                        fld("Name", "20"), fld("Name", "+0"), fld("Amount", "-3", "", "J"),
                        cols({{6, "O"}, {30, "PAGE"}, {45, "B"}, {50, "60"}})};
  EXPECT_EQ(run_captured(source), briefs{"RNF6062@5:30"});
  const auto& d = capture().descriptors;
  // One record and four fields, which is why the loop reads descriptor i + 1.
  ASSERT_EQ(d.size(), 5u);
  // The form is 0 for an absolute end, 1 for plus and 2 for minus, and the number is stored
  // without its sign: "-3" becomes end 3, form 2. Code J is stored as 9; PAGE, written without a
  // code, carries 19.
  struct expected_field {
    std::uint32_t end;
    int form;
    int edit_code;
    bool blank_after;
  } expected[] = {{20, 0, 0, false}, {0, 1, 0, false}, {3, 2, 9, false}, {60, 0, 19, true}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const position_record& r = d[i + 1].record;
    EXPECT_EQ(d[i + 1].kind, 2);
    EXPECT_EQ(r.get32(outdesc::kFieldEnd), expected[i].end);
    EXPECT_EQ(r.get16(outdesc::kFieldEndForm), expected[i].form);
    // The byte packs three things: bit 0 for output, bit 1 for blank-after and the five bits above
    // them for the edit code. For J without blank-after the bits checked here make 9 * 4 + 1 = 37,
    // for PAGE 19 * 4 + 2 + 1 = 79.
    EXPECT_EQ((r.get8(outdesc::kFieldBits) >> 2) & 0x1F, expected[i].edit_code);
    EXPECT_EQ((r.get8(outdesc::kFieldBits) & 2) != 0, expected[i].blank_after);
    EXPECT_EQ(r.get8(outdesc::kFieldBits) & 1, 1);
  }

  const std::string display =
      cols({{6, "F"}, {7, "SCREEN"}, {17, "C"}, {18, "F"}, {22, "F"}, {25, "100"}, {36, "WORKSTN"}});
  EXPECT_EQ(run_captured({display, kLr, rec("SCREEN", "E", "", "SHOW"), cols({{6, "O"}, {47, "K8"}, {53, "'MYFORMAT'"}})}),
            briefs{"RNF7602@3:30"});
  ASSERT_EQ(capture().descriptors.size(), 2u);
  // Descriptor 0 is the record, 1 the format-name line. Such a line is of the field kind as well,
  // but it has bit 0x08 of the second byte set and the output bit clear.
  const position_record& k = capture().descriptors[1].record;
  EXPECT_EQ(k.get8(outdesc::kFieldBits2) & 0x08, 0x08);
  EXPECT_EQ(k.get8(outdesc::kFieldBits) & 1, 0);
  // For a format name the end position field holds the length of the name, 8 for 'MYFORMAT'.
  EXPECT_EQ(k.get32(outdesc::kFieldEnd), 8u);

  // Without a constant the line is marked over the constant's columns and
  // the format name has length 0.
  const rpgtest::run_outcome none =
      verify_lines({display, kLr, rec("SCREEN", "E", "", "SHOW"), cols({{6, "O"}, {47, "K8"}})});
  // An ASSERT, since the next line reads the first message and must not do so on an empty list.
  ASSERT_EQ(none.brief(), (briefs{"RNF6067@4:53", "RNF7602@3:30"}));
  EXPECT_EQ(none.messages[0].end_column, 80);
  // The same source runs a second time because the run before had no listener: that one gives the
  // message with its end column, this one the descriptors.
  EXPECT_EQ(run_captured({display, kLr, rec("SCREEN", "E", "", "SHOW"), cols({{6, "O"}, {47, "K8"}})}),
            (briefs{"RNF6067@4:53", "RNF7602@3:30"}));
  EXPECT_EQ(capture().descriptors[1].record.get32(outdesc::kFieldEnd), 0u);
}

TEST(OutputDescriptors, GeneratedOverflowRecordOfAPrinterWithoutItsOwnIndicator) {
  // Unlike kPrinter this file line has no OFLIND, which is what makes the pass assign an indicator
  // and add an overflow record.
  const std::string printer = cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}});
  EXPECT_EQ(run_captured({printer, kName, kLr, rec("QPRINT", "D", "", "", "  1"), fld("Name", "10")}),
            briefs{"RNF2318@1:1"});
  const auto& d = capture().descriptors;
  // Two descriptors come from the source, the detail record and its field; the other two are
  // generated and follow them.
  ASSERT_EQ(d.size(), 4u);
  const position_record& generated = d[2].record;
  ASSERT_EQ(d[2].kind, 0);
  EXPECT_EQ(generated.get32(0), 0u);  // no statement of its own
  EXPECT_EQ(generated.get16(outdesc::kGroup), rpgcheck::kGroupHeadingDetailOverflow);
  EXPECT_EQ(generated.get8(outdesc::kRecordIndicators + 1), 119);  // OA, the first free overflow indicator
  // The generated record differs from the default of a written one: the first three values are 0
  // and the fourth is 1.
  EXPECT_EQ(spacing(generated, outdesc::kRecordSpacing), (std::vector<int>{0, 0, 0, 1}));
  // The generated record is numbered like a written one, so after detail record 1 it takes 2.
  EXPECT_EQ(capture().heading_detail_overflow, (std::vector<std::uint32_t>{2}));
  ASSERT_EQ(d[3].kind, 2);
  EXPECT_EQ(d[3].record.get8(outdesc::kFieldBits) & 1, 0);  // the empty field line that closes it
}

TEST(OutputDescriptors, ExternallyDescribedFormatIsDescribedFieldByField) {
  const std::string described =
      cols({{6, "F"}, {7, "CUSTMAST"}, {17, "U"}, {18, "F"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  // Packed digits go two to a byte with half a byte for the sign: CNUM with 7 digits takes 4 bytes
  // and CBAL with 11 takes 6. So CNUM ends at 4 and CBAL at 10.
  const std::map<std::string, lines> members = {
      {"custmast.pf",
       {cols({{6, "A"}, {17, "R"}, {19, "CUSTREC"}}), cols({{6, "A"}, {19, "CNUM"}, {34, "7"}, {35, "P"}, {37, "0"}}),
        cols({{6, "A"}, {19, "CBAL"}, {33, "11"}, {35, "P"}, {37, "2"}})}}};
  // CBAL is written twice under different indicators, while CNUM is not named at all.
  const lines source = {described, kLr, cols({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {30, "UPDBAL"}}),
                        cols({{6, "O"}, {22, "10"}, {30, "CBAL"}}), cols({{6, "O"}, {22, "20"}, {30, "CBAL"}})};
  EXPECT_EQ(run_captured(source, members), (briefs{"RNF7602@3:30", "RNF7030@4:22", "RNF7030@5:22"}));
  const auto& d = capture().descriptors;
  ASSERT_EQ(d.size(), 4u);  // the record, CNUM, CBAL twice
  EXPECT_EQ(d[0].kind, 0);
  // CNUM is described although the source does not write it, with its output bit 0, so that the
  // positions after it come out right. Both lines for CBAL end at 10: the second is another
  // condition on the same field, not further room in the record.
  struct expected_field {
    int output;
    int indicator;
    std::uint32_t end;
  } expected[] = {{0, 0, 4}, {1, 10, 10}, {1, 20, 10}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const position_record& r = d[i + 1].record;
    EXPECT_EQ(r.get8(outdesc::kFieldBits) & 1, expected[i].output);
    EXPECT_EQ(r.get8(outdesc::kFieldBits2) & 0x10, 0x10);
    // The indicator number is in the second byte of the entry and is stored as a plain number, 10
    // or 20; a field without a condition has 0.
    EXPECT_EQ(r.get8(outdesc::kFieldIndicators + 1), expected[i].indicator);
    EXPECT_EQ(r.get32(outdesc::kFieldEnd), expected[i].end);
  }
}

TEST(OutputDescriptors, BinaryExternalFieldsBecomeIntegersUnderExtbinint) {
  // Three binary fields that tell the rule apart: 4 digits, 9 digits, and 9 digits of which 2 are
  // decimals.
  const std::map<std::string, lines> members = {
      {"counts.pf",
       {cols({{6, "A"}, {17, "R"}, {19, "COUNTREC"}}), cols({{6, "A"}, {19, "SMALL"}, {34, "4"}, {35, "B"}, {37, "0"}}),
        cols({{6, "A"}, {19, "LARGE"}, {34, "9"}, {35, "B"}, {37, "0"}}),
        cols({{6, "A"}, {19, "RATE"}, {34, "9"}, {35, "B"}, {37, "2"}})}}};
  const std::string file = cols({{6, "F"}, {7, "COUNTS"}, {17, "O"}, {22, "E"}, {36, "DISK"}});
  const lines body = {file, kLr, cols({{6, "O"}, {7, "COUNTREC"}, {17, "E"}, {30, "ADDCNT"}}), cols({{6, "O"}, {30, "*ALL"}})};
  // With the keyword, format 2 becomes 6 and the length grows to what the integer can hold: 4
  // digits to 5, 9 digits to 10. RATE has decimals and so keeps format 2 and length 9 in both
  // cases.
  struct binary_case {
    const char* name;
    bool extbinint;
    int formats[3];
    std::uint32_t lengths[3];
  } cases[] = {
      {"with EXTBININT", true, {6, 6, 2}, {5, 10, 9}},
      {"without it", false, {2, 2, 2}, {4, 9, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines source = body;
    if (c.extbinint) source.insert(source.begin(), cols({{6, "H"}, {7, "EXTBININT(*YES)"}}));
    // The exception record no EXCEPT operation writes is noted (after the control line when there is one).
    EXPECT_EQ(run_captured(source, members), briefs{c.extbinint ? "RNF7602@4:30" : "RNF7602@3:30"});
    const auto& d = capture().descriptors;
    ASSERT_EQ(d.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d[i + 1].record.get8(outdesc::kFieldFormat), c.formats[i]);
      EXPECT_EQ(d[i + 1].record.get32(outdesc::kFieldExtLength), c.lengths[i]);
      EXPECT_EQ(d[i + 1].record.get8(outdesc::kFieldBits) & 1, 1);  // *ALL names every field
    }
  }
}

namespace {

// The table of output positions after the source: each field and constant
// with the positions it prints in, relative end positions counted from the
// previous item of the same record.
TEST(OutputPositions, FieldsAndConstantsWithTheirPrintedLengths) {
  rpgtest::fixture_dir folder;
  const std::string printer =
      cols({{6, "F"}, {7, "QPRINT"}, {17, "O"}, {22, "F"}, {25, "132"}, {36, "PRINTER"}, {44, "OFLIND(*INOF)"}});
  // Expected positions follow from printed lengths. Qty starts after Name's 32 plus 2 blanks, at
  // 35, and ends at 39. Amount with code 1 takes 12 positions, 41 to 52. Rates prints three
  // elements of 7 positions with two blanks between them, 25 in all, so it runs from 76 to 100.
  folder.write("main.rpgle",
               {printer, kAmount, cols({{6, "D"}, {7, "Qty"}, {24, "S"}, {39, "5"}, {40, "P"}, {42, "0"}}),
                cols({{6, "D"}, {7, "Rates"}, {24, "S"}, {39, "5"}, {40, "P"}, {42, "2"}, {44, "DIM(3)"}}), kName,
                kLr, rec("QPRINT", "E", "", "", "     1"), fld("", "10", "'ITEM:'"), fld("Name", "32"),
                fld("Qty", "+2", "", "Z"), fld("Amount", "+1", "", "1"), fld("Amount", "+1", "'    ,   .  -'"),
                fld("Rates", "100", "", "J"), fld("UDATE", "110", "", "Y"), fld("PAGE", "120", "", "Z"),
                rec("QPRINT", "E", "", "", "     1"), cols({{6, "O"}, {30, "Amount"}, {52, "P"}}),
                cols({{6, "O"}, {30, "Amount"}, {50, "-2"}, {52, "P"}})});
  rpgcheck::verify_options options;
  // The defaults go in first; set afterwards, they would overwrite the listing options below.
  rpgcheck::set_default_options(options);
  // Asks for the listing this test reads back. With no file name given it is found as main.LST in
  // the folder named next.
  options.output_listing = 1;
  options.listing_file[0] = '\0';
  std::strcpy(options.listing_dir, folder.path().string().c_str());
  EXPECT_EQ(folder.verify("main.rpgle", &options).brief(), (briefs{"RNF6062@7:30", "RNF6062@16:30"}));
  std::istringstream in(testsupport::readFile(folder.path() / "main.LST"));
  std::vector<std::string> rows;
  // Set at the table's title, so that lines of the listing before it are not taken for rows.
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("O u t p u t   P o s i t i o n s") != std::string::npos) inside = true;
    // Stops at the closing line, which keeps later parts of the listing with digits in the same
    // column out of the rows.
    if (line.find("E N D   O F   O U T P U T") != std::string::npos) break;
    // The length test has to come before the lines below, which read index 6 and cut at index 8.
    if (!inside || line.size() < 20 || line.find_first_not_of(' ') == std::string::npos) continue;
    if (line[6] < '0' || line[6] > '9') continue;  // title and headings
    // Drops the first eight characters, leaving the start, the end and the item. Trailing blanks
    // go too, as they would spoil the comparison.
    std::string row = line.substr(8);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  // The last two rows belong to the second record, where counting starts over: Amount without an
  // end position takes bytes 1 to 5, and the one with "-2" starts two bytes back, so it covers 4
  // to 8 and overlaps the first.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "    6    10 'ITEM:'", "   23    32 NAME", "   35    39 QTY", "   41    52 AMOUNT",
                      "   54    65 AMOUNT", "   76   100 RATES", "  103   110 UDATE", "  117   120 PAGE",
                      "    1     5 AMOUNT", "    4     8 AMOUNT"}));
}

}  // namespace

namespace {

// Each record the passes leave for later ones carries, at offset 12, the
// specification the reader had reached when it was written: the input
// summaries the input specifications (3), the operand blocks the
// calculations (4), the position records the output specifications (5).
TEST(IntermediateRecords, EachCarriesTheSpecificationItWasWrittenIn) {
  // Static, because the observer captures nothing and could not reach a plain local. A static
  // lives on between runs in one process, hence the clear on the next line.
  static std::map<int, std::vector<std::uint32_t>> markers;
  markers.clear();
  rpgcheck::set_intermediate_observer([](int kind, const std::uint8_t* data, std::uint32_t length) {
    // Lets through the kinds from input summary to positions, both ends included. A marker of 4
    // bytes at offset 12 needs at least 16 bytes, so shorter records are skipped.
    if (kind >= rpgcheck::kRecordInputSummary && kind <= rpgcheck::kRecordPositions && length >= 16) {
      std::uint32_t marker = 0;
      // Copies the bytes instead of reading through a cast pointer, since the data need not be
      // aligned for a 32-bit value.
      std::memcpy(&marker, data + 12, 4);
      markers[kind].push_back(marker);
    }
  });
  // One small program with input, calculation and output lines, so that each of the three kinds is
  // written at least once. Record indicator 01 is set by the input line, which keeps the detail
  // record free of messages.
  const lines source = {
      cols({{6, "F"}, {7, "TRANS"}, {17, "IP"}, {22, "F"}, {26, "80"}, {36, "DISK"}}),
      kPrinter,
      cols({{6, "I"}, {7, "TRANS"}, {17, "AA"}, {21, "01"}}),
      cols({{6, "I"}, {41, "1"}, {46, "6"}, {49, "CODE"}}),
      cols({{6, "C"}, {12, "CODE"}, {26, "IFEQ"}, {36, "'END'"}}),
      kLr,
      cols({{6, "C"}, {26, "ENDIF"}}),
      rec("QPRINT", "D", " 01", "", "  1"),
      fld("CODE", "6"),
  };
  const briefs messages = verify_lines(source).brief();
  // Taken out before the checks, since a failing ASSERT leaves the test at once and would keep the
  // observer installed for later tests.
  rpgcheck::set_intermediate_observer(nullptr);
  EXPECT_EQ(messages, briefs{});
  const std::map<int, std::uint32_t> expected = {
      {rpgcheck::kRecordInputSummary, 3}, {rpgcheck::kRecordOperandBlock, 4}, {rpgcheck::kRecordPositions, 5}};
  for (const auto& [kind, marker] : expected) {
    SCOPED_TRACE(kind);
    // Needed for the next check to mean anything: with no records at all, two empty vectors would
    // compare equal.
    ASSERT_FALSE(markers[kind].empty());
    // Compares with a vector of the same size filled with the marker, so a single record with
    // another value fails the test.
    EXPECT_EQ(markers[kind], std::vector<std::uint32_t>(markers[kind].size(), marker));
  }
}

}  // namespace

}  // namespace outputspec_test
