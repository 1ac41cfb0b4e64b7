// Input specifications through the real entry: record lines with their
// sequence, number, option, record-identifying indicator and identification
// entries, AND/OR lines, and the field lines below them with locations,
// formats, names, control levels, matching fields and indicators.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace inputspec_test {
namespace {

using rpgtest::briefs;
using rpgtest::lines;
using rpgtest::verify_lines;

// Places texts in a line; a text with right_to set ends at that column.
struct put {
  // Columns count from 1, like the columns in the expected messages. This value is used only while
  // right_to is 0, so right-aligned entries write 0 here.
  int column;
  std::string text;
  // For a right-aligned text the start follows from its length: {0, "80", 27} starts at 27 - 2 + 1
  // = 26 and fills columns 26 and 27.
  int right_to = 0;
};

// Starts from 80 blanks and writes the parts in list order, so where two parts overlap the later
// one stays. The specification letter goes to index 5, which is column 6.
std::string line(char spec, std::initializer_list<put> parts) {
  std::string out(80, ' ');
  out[5] = spec;
  for (const put& p : parts) {
    // An empty text leaves its columns blank, so the builders below can hand over optional entries
    // without testing them first.
    if (p.text.empty()) continue;
    const int first = p.right_to ? p.right_to - static_cast<int>(p.text.size()) + 1 : p.column;
    // The text replaces as many blanks as it is long, so the columns after it do not move. The
    // start must be 1 or more: 0 would turn into a huge index and replace would throw
    // std::out_of_range.
    out.replace(static_cast<std::size_t>(first - 1), p.text.size(), p.text);
  }
  // Trailing blanks are cut, and two tables depend on that when they append text to a finished
  // line. rec("TRANS", "AA", "01") ends at column 22, so 24 more blanks and an X put the X in
  // column 47, where RNF4013 is expected.
  const std::size_t last = out.find_last_not_of(' ');
  return out.substr(0, last + 1);
}

// A program-described disk file: type and designation (columns 17-18) and
// record length.
std::string file(const std::string& name, const std::string& type, const std::string& length = "80") {
  // The default length of 80 is what the tables count against: an identification entry at position
  // 81 or a field from 81 to 82 lies beyond the record.
  return line('F', {{7, name}, {17, type}, {22, "F"}, {0, length, 27}, {36, "DISK"}});
}

// A record line: file, sequence, number, option, indicator, then up to three
// identification entries (8 columns each, from column 23).
std::string rec(const std::string& name, const std::string& sequence, const std::string& indicator,
                const std::string& ids = "", const std::string& number_option = "") {
  // An entry such as "    1 CH" fills columns 23 to 30: the position ends in 27, 28 is the not
  // column, 29 the selector and 30 the character. A second entry in the same string starts at 31.
  // An empty name continues the records of the file named before, and number_option comes last in
  // the parameters although it stands in columns 19 and 20.
  return line('I', {{7, name}, {17, sequence}, {19, number_option}, {21, indicator}, {23, ids}});
}

// An AND line goes with an empty indicator, since it adds entries to the record line above; an OR
// line brings its own. The tables also pass an indicator with AND to get RNF4015 at column 21.
std::string and_or(const std::string& word, const std::string& indicator, const std::string& ids) {
  return line('I', {{16, word}, {21, indicator}, {23, ids}});
}

// A field line: attributes (31-35), format, from, to, decimals, name, then
// control level, matching level, field-record-relation indicator and field
// indicators.
struct field_spec {
  // Cases fill this by position, so the order of the members is part of every table below.
  // Locations and decimals are text, so that a case can leave them blank or give values that are
  // out of range.
  std::string format, from, to, decimals, name;
  // Attributes stand last here although their columns come first on the line; a case with only
  // "*ISO" or "*VAR" therefore writes four empty strings after the name.
  std::string level = "", match = "", frr = "", indicators = "", attributes = "";
};
std::string fld(const field_spec& f) {
  // From, to and decimals end at columns 41, 46 and 48, but messages about them point to where
  // those entries begin: 37, 42 and 47. The field indicators are one string of two-character
  // entries, so "303132" fills columns 69 to 74.
  return line('I', {{31, f.attributes},
                    {36, f.format},
                    {0, f.from, 41},
                    {0, f.to, 46},
                    {0, f.decimals, 48},
                    {49, f.name},
                    {63, f.level},
                    {65, f.match},
                    {67, f.frr},
                    {69, f.indicators}});
}

const std::string kEnd = line('C', {{26, "SETON"}, {71, "LR"}});

struct input_case {
  const char* name;
  lines source;
  // Written as message id, then the source line counted from 1, then the column: "RNF4296@3:42" is
  // the third line of source at column 42. An empty list means that the case must give no message
  // at all.
  briefs expected;
};

// Takes the two ends of a table, so arrays of different sizes can share it. It passes no file
// members, which is enough for program-described files; the externally described cases further
// down run their own loop.
void run_cases(const input_case* begin, const input_case* end) {
  for (const input_case* c = begin; c != end; ++c) {
    // Puts the case's name into a failure report, since all the cases share the one EXPECT_EQ
    // below.
    SCOPED_TRACE(c->name);
    lines source = c->source;
    // Added at the end, so the line numbers in the expected messages stay those of the table.
    source.push_back(kEnd);
    // EXPECT rather than ASSERT: a case that fails does not keep the later ones from running.
    EXPECT_EQ(verify_lines(source).brief(), c->expected);
  }
}

// Record types of a file are tried in order, so one without entries takes whatever reaches it and
// a later type could not be selected; that is RNF4023. A look-ahead record, indicator **, is
// exempt. The message columns follow the 8-column entries: in "    1XCH    2 QX" the X stands at
// 28 and the Q at 37, six columns after the second entry's start at 31.
TEST(InputRecords, IdentificationOfRecordTypes) {
  const std::string f = file("TRANS", "IP");
  // Shared by many records of the table. Since each use reads the same six positions under the
  // same name, the repeated lines do not conflict with one another.
  const std::string code = fld({"", "1", "6", "", "TRCODE"});
  const input_case cases[] = {
      {"record types told apart by entries, continued by AND and OR lines",
       {f, rec("TRANS", "AA", "01", "    1 CH"), and_or("AND", "", "    2 CX"), and_or("OR", "02", "    1 CJ"), code,
        rec("", "AB", "03", "    1NCH"), code},
       {}},
      {"a record after one without entries is never selected",
       {f, rec("TRANS", "AA", "01"), code, rec("", "AB", "02", "    1 CH"), code},
       {"RNF4023@4:21"}},
      {"a look-ahead record may follow one without entries",
       {f, rec("TRANS", "AA", "01"), code, rec("", "AB", "**"), fld({"", "1", "6", "", "NEXTCD"})},
       {}},
      {"numeric sequences in order, then 00, then lower",
       {f, rec("TRANS", "02", "01", "    1 CH", "1"), code, rec("", "00", "02", "    1 CJ", "N"), code,
        rec("", "01", "03", "    1 CK", "N"), code},
       {"RNF4008@4:17", "RNF4073@4:19", "RNF4007@6:17"}},
      {"look-ahead record with entries", {f, rec("TRANS", "AA", "**", "    1 CH"), code}, {"RNF4012@2:23"}},
      {"AND line with an indicator",
       {f, rec("TRANS", "AA", "01", "    1 CH"), and_or("AND", "02", "    2 CX"), code},
       {"RNF4015@3:21"}},
      {"entry at position 0 and beyond the record",
       {f, rec("TRANS", "AA", "01", "    0 CH   81 CX"), code},
       {"RNF4029@2:23", "RNF4024@2:31"}},
      {"entry selector and not column",
       {f, rec("TRANS", "AA", "01", "    1XCH    2 QX"), code},
       {"RNF4027@2:28", "RNF4026@2:37"}},
      {"entry without position", {f, rec("TRANS", "AA", "01", "      CH"), code}, {"RNF4291@2:29", "RNF4292@2:30"}},
      {"records of a file again after another file's",
       {f, file("OTHER", "IS"), rec("TRANS", "AA", "01", "    1 CH"), code, rec("OTHER", "AA", "02", "    1 CH"),
        fld({"", "1", "6", "", "OTCODE"}), rec("TRANS", "AB", "03", "    1 CJ"), code},
       {"RNF4282@7:7"}},
      {"no file of that name", {f, rec("TRANX", "AA", "01"), code}, {"RNF4005@2:7"}},
      {"an output file",
       {f, line('F', {{7, "REPORT"}, {17, "O"}, {22, "F"}, {0, "80", 27}, {36, "DISK"}}), rec("REPORT", "AA", "01"),
        fld({"", "1", "6", "", "RPCODE"})},
       {"RNF4071@3:17", "RNF4301@3:18"}},
      {"numeric sequence on a full-procedural file",
       {file("TRANS", "IF"), rec("TRANS", "01", "01", "", "1"), code},
       {"RNF4116@2:17"}},
      {"number and option without a numeric sequence",
       {f, rec("TRANS", "AA", "01", "    1 CH", "1O"), code},
       {"RNF4073@2:19", "RNF4278@2:20"}},
      {"option U", {f, rec("TRANS", "01", "01", "    1 CH", "1U"), code}, {"RNF4014@2:20"}},
      {"an indicator that cannot identify a record", {f, rec("TRANS", "AA", "OA"), code}, {"RNF4020@2:21"}},
      {"a second look-ahead record of the file",
       {f, rec("TRANS", "AA", "01", "    1 CH"), code, rec("", "AB", "**"), fld({"", "1", "6", "", "NEXT1"}),
        rec("", "AC", "**"), fld({"", "1", "6", "", "NEXT2"})},
       {"RNF4019@6:21"}},
      {"text after the entries",
       {f, rec("TRANS", "AA", "01") + std::string(47 - 23, ' ') + "X", code},
       {"RNF4013@2:47"}},
      {"AND line after a record without entries",
       {f, rec("TRANS", "AA", "01"), and_or("AND", "", "    1 CH"), code},
       {"RNF4009@3:16"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Two kinds of check meet here: the entries of a line by themselves, and the line against a
// definition. For numeric fields digits count, not the format: P over positions 1 to 5 holds 5 * 2
// - 1 = 9 digits and so agrees with AMOUNT defined as 9 zoned digits with 2 decimals. CODE defined
// with 8 characters but read from 1 to 6 gives RNF7408.
TEST(InputFields, LocationsFormatsAndNames) {
  const std::string f = file("TRANS", "IP");
  // Has no identification entries, which is enough while the file has one record type. Cases that
  // add another type after it use a look-ahead record.
  const std::string r = rec("TRANS", "AA", "01");
  // Some columns can be worked out from the text: "*MDY!" starts at 31, so its bad separator is at
  // 35, and in "CODES(0)" the index is the seventh character from 49, at 55. One bad entry can
  // also bring two messages: 81 to 82 is refused at from and at to, while 70 to 90 is refused at
  // to alone.
  const input_case cases[] = {
      {"fields of every format",
       {f, r, fld({"", "1", "6", "", "CODE"}), fld({"P", "7", "11", "2", "AMOUNT"}), fld({"B", "12", "15", "0", "QTY"}),
        fld({"I", "16", "19", "0", "COUNT"}), fld({"D", "20", "29", "", "WHEN", "", "", "", "", "*ISO"}),
        fld({"", "30", "37", "0", "ZONED"}), fld({"G", "38", "41", "", "KANJI"}), fld({"A", "42", "61", "", "NAME"}),
        fld({"A", "62", "71", "", "NOTE", "", "", "", "", "*VAR"})},
       {}},
      {"to below from", {f, r, fld({"", "10", "5", "", "CODE"})}, {"RNF4296@3:42"}},
      {"from and to beyond the record",
       {f, r, fld({"", "81", "82", "", "CODE"}), fld({"", "70", "90", "", "NAME"})},
       {"RNF4132@3:37", "RNF4036@3:42", "RNF4036@4:42"}},
      {"blank from and to", {f, r, fld({"", "", "", "", "CODE"})}, {"RNF4034@3:37", "RNF4035@3:42"}},
      {"graphic and UCS-2 of odd length",
       {f, r, fld({"G", "1", "5", "", "KANJI"}), fld({"C", "6", "8", "", "WIDE"})},
       {"RNF4298@3:37", "RNF4068@4:37"}},
      {"date of nine positions", {f, r, fld({"D", "1", "9", "", "WHEN", "", "", "", "", "*ISO"})}, {"RNF4202@3:37"}},
      {"date format word and separator",
       {f, r, fld({"D", "1", "8", "", "WHEN", "", "", "", "", "*XYZ"}),
        fld({"D", "11", "18", "", "THEN", "", "", "", "", "*MDY!"})},
       {"RNF4196@3:31", "RNF4202@3:37", "RNF4197@4:35"}},
      {"decimals on integer, float and character fields",
       {f, r, fld({"I", "1", "4", "2", "COUNT"}), fld({"F", "5", "12", "2", "RATIO"}),
        fld({"A", "13", "14", "1", "CODE"})},
       {"RNF4299@3:47", "RNF4309@4:47", "RNF4269@5:47"}},
      {"an unknown format letter", {f, r, fld({"X", "1", "4", "", "CODE"})}, {"RNF4047@3:36"}},
      {"attributes on a numeric field and a bad *VAR",
       {f, r, fld({"P", "1", "4", "0", "AMOUNT", "", "", "", "", "*ISO"}),
        fld({"A", "5", "8", "", "CODE", "", "", "", "", "*VRY"})},
       {"RNF4200@3:31", "RNF4311@4:31"}},
      {"a literal, a blank name and a table",
       {f, line('D', {{7, "TABRATE"}, {24, "S"}, {0, "5", 39}, {40, "A"}, {44, "DIM(3)"}}), r,
        fld({"", "1", "6", "", "'ABC'"}), fld({"", "7", "8", "", ""}), fld({"", "9", "13", "", "TABRATE"})},
       {"RNF4297@4:49", "RNF4050@5:49", "RNF4091@6:49"}},
      {"a name that is no field", {f, r, fld({"", "1", "5", "", "TRANS"})}, {"RNF4287@3:49"}},
      {"an array element by a bad index",
       {f, line('D', {{7, "CODES"}, {24, "S"}, {0, "5", 39}, {40, "A"}, {44, "DIM(3)"}}), r,
        fld({"", "1", "5", "", "CODES(0)"})},
       {"RNF4127@4:55"}},
      {"text in columns 7-30 and 75-80",
       {f, r, fld({"", "1", "5", "", "CODE"}).replace(24, 1, "X"),
        fld({"", "6", "8", "", "NAME"}) + std::string(74 - 52, ' ') + "X"},
       {"RNF4013@3:7", "RNF4013@4:75"}},
      {"fields defined with other numeric formats take the record's values",
       {f, line('D', {{7, "AMOUNT"}, {24, "S"}, {0, "9", 39}, {40, "S"}, {0, "2", 42}}),
        line('D', {{7, "QTY"}, {24, "S"}, {0, "9", 39}, {40, "P"}, {0, "0", 42}}), r,
        fld({"P", "1", "5", "2", "AMOUNT"}), fld({"B", "6", "9", "0", "QTY"})},
       {}},
      {"a field defined with another length",
       {f, line('D', {{7, "CODE"}, {24, "S"}, {0, "8", 39}, {40, "A"}}), r, fld({"", "1", "6", "", "CODE"})},
       {"RNF7408@4:37"}},
      {"look-ahead fields: levels, indicators and the same field twice",
       {f, rec("TRANS", "AA", "01", "    1 CH"), fld({"", "1", "6", "", "CODE"}), rec("", "AB", "**"),
        fld({"", "1", "6", "", "NEXTCD", "L1"}), fld({"", "1", "6", "", "NEXTCD"})},
       {"RNF4066@5:63", "RNF4098@6:49"}},
      {"a look-ahead record without fields",
       {f, r, fld({"", "1", "6", "", "CODE"}), rec("", "AB", "**")},
       {"RNF4094@5:1"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Record formats of an externally described file: renamed fields, levels
// and indicators added to external fields.
// Fields that definitions (or other input lines) define, checked against
// what each input line reads after the last statement.
TEST(InputFields, DefinedFieldsAgainstTheirInputLines) {
  // The lengths in this table follow from the definitions. A varying field of 20 characters takes
  // 2 + 20 = 22 positions, and CODES, five elements of 3, takes 15: reading 16 is RNF7401, and
  // reading 14, which ends inside an element, is RNF7402. The 4-byte float RATE agrees with 14
  // character positions but not with 13.
  const std::string f = file("TRANS", "IP");
  const std::string r = rec("TRANS", "AA", "01");
  // Builds a standalone field, S in column 24. Length and decimals are right-aligned texts, so the
  // pointer case can leave the length empty.
  auto def = [](const std::string& name, const std::string& length, const std::string& type,
                const std::string& decimals = "", const std::string& keywords = "") {
    return line('D', {{7, name}, {24, "S"}, {0, length, 39}, {40, type}, {0, decimals, 42}, {44, keywords}});
  };
  const input_case cases[] = {
      {"fields read as their definitions say",
       {f, def("CODE", "8", "A"), def("AMOUNT", "7", "P", "2"), def("RATE", "4", "F"), def("NOTE", "20", "A", "",
        "VARYING"), def("CODES", "3", "A", "", "DIM(5)"), r, fld({"", "1", "8", "", "CODE"}),
        fld({"P", "9", "12", "2", "AMOUNT"}), fld({"", "13", "26", "", "RATE"}),
        fld({"A", "27", "48", "", "NOTE", "", "", "", "", "*VAR"}), fld({"", "49", "63", "", "CODES"})},
       {}},
      {"a character field read from fewer positions", {f, def("CODE", "10", "A"), r, fld({"", "1", "8", "", "CODE"})},
       {"RNF7408@4:37"}},
      {"other decimal positions than the definition's",
       {f, def("AMOUNT", "7", "P", "2"), r, fld({"P", "1", "4", "0", "AMOUNT"})}, {"RNF7407@4:47"}},
      {"a character field read as numeric", {f, def("CODE", "4", "A"), r, fld({"P", "1", "4", "0", "CODE"})},
       {"RNF7406@4:49"}},
      {"a 4-byte float field in zoned positions", {f, def("RATE", "4", "F"), r, fld({"", "1", "13", "", "RATE"})},
       {"RNF7453@4:37"}},
      {"a fixed field read as varying",
       {f, def("NOTE", "20", "A"), r, fld({"A", "1", "22", "", "NOTE", "", "", "", "", "*VAR"})}, {"RNF7455@4:49"}},
      {"a varying field read as fixed", {f, def("NOTE", "20", "A", "", "VARYING"), r, fld({"A", "1", "22", "", "NOTE"})},
       {"RNF7456@4:49"}},
      {"an array over more positions than its elements",
       {f, def("CODES", "3", "A", "", "DIM(5)"), r, fld({"", "1", "16", "", "CODES"})}, {"RNF7401@4:37"}},
      {"an array over a part of an element",
       {f, def("CODES", "3", "A", "", "DIM(5)"), r, fld({"", "1", "14", "", "CODES"})}, {"RNF7402@4:37"}},
      {"a whole array as a matching field", {f, def("CODES", "3", "A", "", "DIM(5)"), r,
        fld({"", "1", "15", "", "CODES", "", "M1"})}, {"RNF7410@4:65"}},
      {"plus and minus indicators on a character field",
       {f, def("CODE", "4", "A"), r, fld({"", "1", "4", "", "CODE", "", "", "", "1020"})}, {"RNF7411@4:69"}},
      {"a pointer on an input line", {f, def("PTR", "", "*"), r, fld({"", "1", "16", "", "PTR"})},
       {"RNF7434@4:49"}},
      {"an index on a field that is no array", {f, def("CODE", "4", "A"), r, fld({"", "1", "4", "", "CODE(1)"})},
       {"RNF7409@4:49"}},
      {"an index beyond the array's elements",
       {f, def("CODES", "3", "A", "", "DIM(5)"), r, fld({"", "1", "3", "", "CODES(6)"})}, {"RNF0530@4:49"}},
      {"undefined fields over widths no such field has",
       {f, r, fld({"B", "1", "3", "0", "QTY"}), fld({"I", "4", "6", "0", "COUNT"}), fld({"L", "7", "7", "0", "SIGN"}),
        fld({"R", "8", "12", "2", "AMOUNT"})},
       {"RNF4042@3:1", "RNF4042@4:1", "RNF7404@5:49"}},
      {"a field read by two records alike and unlike",
       {f, rec("TRANS", "AA", "01", "    1 CA"), fld({"", "1", "8", "", "CODE"}), rec("TRANS", "BB", "02"),
        fld({"", "1", "8", "", "CODE"}),
        fld({"", "9", "10", "", "CODE"})},
       {"RNF7408@6:37"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// Here the field lines come from the description in the member, so a conflict is reported where
// those lines are generated. If no record line names ORDREC, that is the file statement, as in
// RNF7408@1:37; if one does, it is that record line, as in RNF7408@4:37, and not the renaming line
// below it.
TEST(InputRecords, FormatsOfExternallyDescribedFiles) {
  // The key is the member's file name and the value its description lines. ORDNO and CUSTNO are
  // packed with 7 digits; the cases that define one of them, or its new name, with 5 digits rely
  // on that difference.
  const std::map<std::string, lines> members{
      {"ORDHDR.pf",
       {"     A          R ORDREC", "     A            ORDNO          7P 0", "     A            CUSTNO         7P 0",
        "     A            ORDDATE         L"}}};
  // E in column 22 makes the file externally described, so it has no record length and its record
  // lines name the format ORDREC instead of the file.
  const std::string f = line('F', {{7, "ORDHDR"}, {17, "IP"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  // The external name goes to column 21 and the program's name to 49. An empty name with an
  // external one given is the case that expects RNF4050 at column 49.
  auto ext_field = [](const std::string& external, const std::string& name, const std::string& level,
                      const std::string& indicators = "") {
    return line('I', {{21, external}, {49, name}, {63, level}, {69, indicators}});
  };
  // Has the shape of input_case, but its cases are run by the loop below, because run_cases has no
  // way to pass the members.
  struct ext_case {
    const char* name;
    lines source;
    briefs expected;
  };
  const ext_case cases[] = {
      {"a format with a renamed field and a level",
       {f, rec("ORDREC", "", "01"), ext_field("CUSTNO", "CUSTOMER", "L1")},
       {}},
      {"the format's fields are program fields: one defined alike, one not",
       {f, line('D', {{7, "ORDNO"}, {24, "S"}, {0, "7", 39}, {40, "P"}, {0, "0", 42}}),
        line('D', {{7, "CUSTNO"}, {24, "S"}, {0, "5", 39}, {40, "P"}, {0, "0", 42}})},
       {"RNF7408@1:37"}},
      {"a renamed field is defined under its new name",
       {f, line('D', {{7, "CUSTNO"}, {24, "S"}, {0, "5", 39}, {40, "P"}, {0, "0", 42}}),
        line('D', {{7, "CUSTOMER"}, {24, "S"}, {0, "5", 39}, {40, "P"}, {0, "0", 42}}), rec("ORDREC", "", "01"),
        ext_field("CUSTNO", "CUSTOMER", "")},
       {"RNF7408@4:37"}},
      {"a name that is no format", {f, rec("BADREC", "", "02")}, {"RNF4005@2:7"}},
      {"a look-ahead format", {f, rec("ORDREC", "", "**")}, {"RNF4080@2:21"}},
      {"text in the columns a format line leaves blank", {f, rec("ORDREC", "AA", "01")}, {"RNF4013@2:17"}},
      {"a renamed field without a new name and a bad field indicator",
       {f, rec("ORDREC", "", "01"), ext_field("CUSTNO", "", ""), ext_field("ORDNO", "ORDNUM", "", "LR")},
       {"RNF4050@3:49", "RNF4062@4:69"}},
  };
  for (const ext_case& c : cases) {
    SCOPED_TRACE(c.name);
    lines source = c.source;
    source.push_back(kEnd);
    // Without the members the description of ORDHDR would not be supplied, and there would be no
    // format for the record lines to name.
    EXPECT_EQ(verify_lines(source, members).brief(), c.expected);
  }
}

// Levels are compared between record groups, also across the two files. A control level whose
// length differs is reported at column 1 of the record line that opens the later group: L1 over 6
// positions, then over 5, gives RNF4054@4:1. A matching field of another length is reported at its
// own field line, as in RNF4057@6:65, and a missing matching level again at the record line.
TEST(InputFields, LevelsMatchingFieldsAndIndicators) {
  const std::string f = file("TRANS", "IP");
  // A secondary file beside the primary one. Cases that list it also give it a record, and neither
  // file's record needs identification entries, since the rule about unselectable records applies
  // within one file.
  const std::string g = file("MASTER", "IS");
  // Field-record-relation indicators decide what belongs together. In an OR group of 01 and 02, L1
  // may be given twice, once under each indicator. Once L1 is tied to 01, L2 without an indicator
  // is refused. An indicator foreign to the record gives RNF4135 on a field with a control level,
  // but RNF7030 on one without.
  const input_case cases[] = {
      {"control levels and matching fields that agree across records",
       {f, g, rec("TRANS", "AA", "01"), fld({"", "1", "6", "", "CUST", "L2", "M1"}),
        fld({"", "7", "10", "", "ORDNO", "L1"}), fld({"P", "11", "15", "2", "AMT", "", "", "", "303132"}),
        rec("MASTER", "AA", "02"), fld({"", "1", "6", "", "MCUST", "L2", "M1"}),
        fld({"", "7", "10", "", "MORD", "L1"})},
       {}},
      {"a control level on a full-procedural file",
       {file("TRANS", "IF"), rec("TRANS", "AA", "01"), fld({"", "1", "6", "", "CUST", "L1"})},
       {"RNF4059@3:63"}},
      {"a control level on a binary field",
       {f, rec("TRANS", "AA", "01"), fld({"B", "1", "4", "0", "CUST", "L1"})},
       {"RNF4067@3:63"}},
      {"L1 numeric in one record, a date in another",
       {f, rec("TRANS", "AA", "01", "    1 CA"), fld({"", "1", "6", "0", "KEY", "L1"}), rec("", "AB", "02", "    1 CB"),
        fld({"D", "1", "10", "", "KEYDATE", "L1", "", "", "", "*ISO"})},
       {"RNF4211@5:63"}},
      {"L1 of other lengths in two records",
       {f, rec("TRANS", "AA", "01", "    1 CA"), fld({"", "1", "6", "", "KEY", "L1"}), rec("", "AB", "02", "    1 CB"),
        fld({"", "1", "5", "", "KEY2", "L1"}), rec("", "AC", "03", "    1 CC"), fld({"", "1", "6", "", "KEY3"})},
       {"RNF4054@4:1"}},
      // The group of the last record line ends with the input section.
      {"L1 of another length in the last record",
       {f, rec("TRANS", "AA", "01", "    1 CA"), fld({"", "1", "6", "", "KEY", "L1"}), rec("", "AB", "02", "    1 CB"),
        fld({"", "1", "5", "", "KEY2", "L1"})},
       {"RNF4054@4:1"}},
      {"a matching level missing from the last record",
       {f, g, rec("TRANS", "AA", "01"), fld({"", "1", "5", "", "CUST", "", "M1"}),
        fld({"", "6", "7", "", "KIND", "", "M2"}), rec("MASTER", "AA", "02"), fld({"", "1", "5", "", "MCUST", "", "M1"})},
       {"RNF4055@6:1"}},
      {"M1 of five positions, then six",
       {f, g, rec("TRANS", "AA", "01"), fld({"", "1", "5", "", "CUST", "", "M1"}), rec("MASTER", "AA", "02"),
        fld({"", "1", "6", "", "MCUST", "", "M1"})},
       {"RNF4057@6:65"}},
      {"a matching level the first record did not have, and one twice",
       {f, g, rec("TRANS", "AA", "01"), fld({"", "1", "5", "", "CUST", "", "M1"}), rec("MASTER", "AA", "02"),
        fld({"", "1", "5", "", "MCUST", "", "M1"}), fld({"", "6", "7", "", "MKIND", "", "M2"}),
        fld({"", "8", "12", "", "MCUST2", "", "M1"})},
       {"RNF4058@7:65", "RNF4107@8:65"}},
      {"a matching level missing from a later record",
       {f, g, rec("TRANS", "AA", "01"), fld({"", "1", "5", "", "CUST", "", "M1"}),
        fld({"", "6", "7", "", "KIND", "", "M2"}), rec("MASTER", "AA", "02", "    1 CM"),
        fld({"", "1", "5", "", "MCUST", "", "M1"}), rec("", "AB", "03", "    1 CX"), fld({"", "1", "5", "", "XCUST"})},
       {"RNF4055@6:1"}},
      {"field-record-relation indicator outside the record's",
       {f, rec("TRANS", "AA", "01"), fld({"", "1", "6", "", "CUST", "L1", "", "05"}),
        fld({"", "7", "8", "", "KIND", "", "", "05"})},
       {"RNF4135@3:67", "RNF7030@4:1"}},
      {"field-record-relation indicators of an OR group",
       {f, rec("TRANS", "AA", "01", "    1 CA"), and_or("OR", "02", "    1 CB"),
        fld({"", "2", "7", "", "CUST", "L1", "", "01"}), fld({"", "2", "7", "", "CUST", "L1", "", "02"})},
       {}},
      {"an indicator that is no field-record-relation indicator",
       {f, rec("TRANS", "AA", "01"), fld({"", "1", "6", "", "CUST", "", "", "KA"}),
        fld({"", "7", "8", "", "KIND", "L1", "", "MR"})},
       {"RNF4060@3:67", "RNF4063@4:67"}},
      {"field indicators: LR refused, none on a date",
       {f, rec("TRANS", "AA", "01"), fld({"P", "1", "4", "0", "AMT", "", "", "", "LR"}),
        fld({"D", "5", "14", "", "WHEN", "", "", "", "10", "*ISO"})},
       {"RNF4062@3:69", "RNF4201@4:69"}},
      {"unknown level words",
       {f, rec("TRANS", "AA", "01"), fld({"", "1", "6", "", "CUST", "LX", "MX"})},
       {"RNF4065@3:63", "RNF4064@3:65"}},
      {"a control level without the group's indicator",
       {f, rec("TRANS", "AA", "01", "    1 CA"), and_or("OR", "02", "    1 CB"),
        fld({"", "2", "7", "", "CUST", "L1", "", "01"}), fld({"", "8", "9", "", "KIND", "L2"})},
       {"RNF4097@5:63"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A field's definition may stand below the input line that reads it, so the comparison has to wait
// for the whole source. NAME is read from 2 to 9, 8 positions, and a later MOVE defines it with
// 10, yet the message is placed at the input line: RNF7408@3:37.
TEST(InputFields, FieldsAreDefinedAfterTheLastStatement) {
  const std::string f = file("TRANS", "IP");
  // Position 1 holds the identifying character, A here and B in r2, so the fields in these cases
  // start at position 2. The entries also keep r2 selectable after this record.
  const std::string r1 = rec("TRANS", "AA", "01", "    1 CA");
  const std::string r2 = rec("", "BB", "02", "    1 CB");
  // A result field given with a length is defined by the calculation itself. The length ends at
  // column 68 and the decimals at 70; empty ones leave the columns blank.
  auto calc = [](const std::string& op, const std::string& factor2, const std::string& result,
                 const std::string& length, const std::string& decimals = "") {
    return line('C', {{26, op}, {36, factor2}, {50, result}, {0, length, 68}, {0, decimals, 70}});
  };
  // The procedure interface of MAIN. The PARM1 line that follows it in the case defines the
  // parameter inside the program, and its CONST is why an input line may not read into it.
  const std::string pi = line('D', {{7, "MAIN"}, {24, "PI"}});
  const input_case cases[] = {
      {"a later calculation defines the field: the input line is checked against it",
       {f, r1, fld({"", "2", "9", "", "NAME"}), calc("MOVE", "*BLANKS", "NAME", "10")}, {"RNF7408@3:37"}},
      {"a packed field over 3 positions has 5 digits, which 5 zoned positions hold",
       {f, r1, fld({"P", "2", "4", "0", "AMOUNT"}), r2, fld({"", "2", "6", "0", "AMOUNT"})}, {}},
      {"a packed field over 3 positions has 5 digits, which 6 zoned positions do not hold",
       {f, r1, fld({"P", "2", "4", "0", "AMOUNT"}), r2, fld({"", "2", "7", "0", "AMOUNT"})}, {"RNF7408@5:37"}},
      {"a varying field leaves its length prefix out of its length",
       {f, r1, fld({"A", "2", "23", "", "NOTE", "", "", "", "", "*VAR"}), r2,
        fld({"A", "2", "23", "", "NOTE", "", "", "", "", "*VAR"}), calc("MOVEL", "NOTE", "TEXT", "20")},
       {}},
      {"a CONST parameter of the main procedure cannot be read",
       {f, line('D', {{7, "MAIN"}, {24, "PR"}, {44, "EXTPGM('MAIN')"}}),
        line('D', {{9, "PARM1"}, {0, "10", 39}, {40, "A"}, {44, "CONST"}}), pi,
        line('D', {{9, "PARM1"}, {0, "10", 39}, {40, "A"}, {44, "CONST"}}), r1, fld({"", "2", "11", "", "PARM1"})},
       {"RNF7051@7:49"}},
      {"a data structure subfield on a look-ahead record",
       {f, line('D', {{7, "DS1"}, {24, "DS"}}), line('D', {{9, "SUB1"}, {0, "5", 39}, {40, "A"}}), r1,
        fld({"", "2", "6", "", "CODE"}), rec("", "BB", "**"), fld({"", "1", "5", "", "SUB1"})},
       {"RNF7413@7:49"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// The tables above compare only ids and places; this test also checks the severity, the text and
// the result of the run. It calls verify_lines directly, so its sources carry kEnd themselves.
TEST(InputFields, MessagesNameTheFieldAndCarryTheirSeverity) {
  const std::string f = file("TRANS", "IP");
  const std::string r = rec("TRANS", "AA", "01");
  auto def = [](const std::string& name, const std::string& length, const std::string& type,
                const std::string& decimals = "") {
    return line('D', {{7, name}, {24, "S"}, {0, length, 39}, {40, type}, {0, decimals, 42}});
  };
  struct severity_case {
    const char* name;
    lines source;
    std::string id;
    int severity;
    int result;
  };
  // Each source is built to give exactly one message. P over positions 1 to 4 holds 4 * 2 - 1 = 7
  // digits, as AMOUNT is defined, so its decimals alone differ; CODE is read from 8 positions
  // instead of 10.
  const severity_case cases[] = {
      {"a length that does not match is an error",
       {f, def("CODE", "10", "A"), r, fld({"", "1", "8", "", "CODE"}), kEnd}, "RNF7408", 30, 1},
      {"other decimal positions are repaired with a warning",
       {f, def("AMOUNT", "7", "P", "2"), r, fld({"P", "1", "4", "0", "AMOUNT"}), kEnd}, "RNF7407", 10, 9},
  };
  for (const severity_case& c : cases) {
    SCOPED_TRACE(c.name);
    const rpgtest::run_outcome run = verify_lines(c.source);
    // ASSERT, because the lines below read messages[0], which does not exist when the list is
    // empty. A wrong count ends the test at once, so the case after it is not run.
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, c.id);
    EXPECT_EQ(run.messages[0].severity, c.severity);
    // The field name to look for is chosen by id: CODE for RNF7408 and AMOUNT for anything else. A
    // further case must use a field of the matching name or extend this choice.
    EXPECT_NE(run.messages[0].text.find(c.id == "RNF7408" ? "CODE" : "AMOUNT"), std::string::npos)
        << run.messages[0].text;
    EXPECT_EQ(run.result, c.result);
  }
}

// The matching fields the first record group defines are framed in the
// listing once: their lengths, and (D) for a date.
TEST(InputFields, TheFirstMatchingFieldsAreListedWithTheirLengths) {
  // Works on the printed listing rather than on the messages, so the source is written to a
  // directory and listed from there. Both files use the same levels with the same lengths; if the
  // second record were framed too, its rows would double both counts below.
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {file("TRANS", "IP"), file("MASTER", "IS"), rec("TRANS", "AA", "01"),
                         fld({"", "1", "6", "", "CUST", "", "M1"}),
                         fld({"D", "7", "16", "", "DUE", "", "M3", "", "", "*ISO"}), rec("MASTER", "AA", "02"),
                         fld({"", "1", "6", "", "MCUST", "", "M1"}),
                         fld({"D", "7", "16", "", "MDUE", "", "M3", "", "", "*ISO"}), kEnd});
  const std::vector<std::string> rows = d.listing("main.rpgle");
  std::vector<std::string> levels;
  std::size_t blocks = 0;
  for (const std::string& row : rows) {
    // Picks the framed rows by the asterisks at offsets 9 and 102, counted from 0. The size test
    // must come first: compare throws std::out_of_range when its start lies beyond the end of a
    // short row.
    if (row.size() > 120 && row.compare(9, 1, "*") == 0 && row.compare(102, 1, "*") == 0) {
      // Joins the two characters of the level with the eight at offset 46. The length ends at the
      // fifth of these and the date mark takes the last three, so M3 over positions 7 to 16 gives
      // "   10(D)" and M1 has blanks there.
      if (row.compare(15, 1, "M") == 0) levels.push_back(row.substr(15, 2) + row.substr(46, 8));
      // Counts the rules of dashes. A framed block has two of them, so the expected count of 2
      // stands for a single block.
      if (row.compare(10, 3, "---") == 0) ++blocks;
    }
  }
  // M2 is left out in the source, so the list also shows that just the levels in use are framed.
  // On failure the whole listing is printed, because the offsets above cannot be judged without
  // the rows.
  EXPECT_EQ(levels, (std::vector<std::string>{"M1    6   ", "M3   10(D)"})) << ::testing::PrintToString(rows);
  EXPECT_EQ(blocks, 2u);  // one block: the later record's fields only agree with it
}

}  // namespace

}  // namespace inputspec_test
