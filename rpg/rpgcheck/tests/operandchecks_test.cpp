// The operand checks of the calculation analysis through the entry: each
// operand slot against its operation's rules (whole arrays, indexes,
// varying-length fields, empty literals, protected fields), array pairing,
// whole arrays beside resulting indicators, bit values into indicators,
// start positions, and the search arguments and file operands of file
// operations against program-described and externally described files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace operandchecks_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::short_calc::c;
using rpgtest::full_calc::d;
// A data structure of the given length (0: from its subfields) and a subfield.
std::string ds(const std::string& name, const std::string& length = "") {
  return cols({{6, "D"}, {7, name}, {24, "DS"}, {40 - static_cast<int>(length.size()), length}});
}
std::string sub(const std::string& name, const std::string& from, const std::string& to) {
  return cols({{6, "D"}, {8, name}, {33 - static_cast<int>(from.size()), from}, {40 - static_cast<int>(to.size()), to}});
}
// A file statement with the key length (right-adjusted to column 33), the
// record address type and organisation (34-35).
std::string file(const std::string& name, const std::string& type, const std::string& format,
                 const std::string& length, const std::string& key, const std::string& ra_org,
                 const std::string& keywords = "") {
  return cols({{6, "F"}, {7, name}, {17, type}, {22, format}, {28 - static_cast<int>(length.size()), length},
               {34 - static_cast<int>(key.size()), key}, {34, ra_org}, {36, "DISK"}, {44, keywords}});
}
const std::string& kLr = rpgtest::kCalcLine;
// The end-of-file indicator of a read (columns 75-76).
const std::string kEof = "    90";

struct check_case {
  const char* name;
  lines source;
  briefs expected;
};

// The messages of a run without the note that the run handles a file's
// blocking (an end-of-run note on files, not about operands).
briefs operand_messages(const lines& source, const std::map<std::string, std::vector<std::string>>& members = {}) {
  briefs out;
  for (const std::string& m : verify_lines(source, members).brief())
    if (m.rfind("RNF7086@", 0) != 0) out.push_back(m);
  return out;
}

void run_cases(const std::vector<check_case>& cases,
               const std::map<std::string, std::vector<std::string>>& members = {}) {
  for (const check_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(operand_messages(k.source, members), k.expected);
  }
}

// Arrays and fields most cases use: a character array of ten elements, a
// numeric array, numbers with and without decimal positions.
const lines kFields = {d("Arr", "5", "", "", "DIM(10)"), d("Nums", "7", "", "0", "DIM(10)"), d("Idx", "3", "", "0"),
                       d("Dec", "5", "", "2"), d("Total", "9", "", "0"), d("Fld", "5")};
lines with_fields(std::initializer_list<std::string> calcs) {
  lines out = kFields;
  out.insert(out.end(), calcs);
  out.push_back(kLr);
  return out;
}

TEST(OperandSlotChecks, WholeArraysAndIndexes) {
  // Lines 1-6 are the definitions; the first calculation is line 7.
  run_cases({
      {"elements and whole arrays where the operation takes them",
       with_fields({c("MOVE", "", "'A'", "ARR(10)"), c("MOVE", "", "'A'", "ARR(IDX)"), c("Z-ADD", "", "0", "NUMS"),
                    c("ADD", "NUMS", "1", "NUMS"), c("COMP", "ARR(1)", "'ABCDE'", "", "50")}),
       {}},
      {"a whole array where the operation takes one value",
       with_fields({c("COMP", "ARR", "'ABCDE'", "", "50")}), {"RNF5065@7:12"}},
      {"an index on a name that is no array", with_fields({c("COMP", "FLD(1)", "'ABCDE'", "", "50")}),
       {"RNF5064@7:12"}},
      {"an index past the last element", with_fields({c("MOVE", "", "'A'", "ARR(11)")}), {"RNF0530@7:50"}},
      {"an index with decimal positions", with_fields({c("MOVE", "", "'A'", "ARR(DEC)")}), {"RNF7014@7:50"}},
      {"an index that is itself an array", with_fields({c("MOVE", "", "'A'", "ARR(NUMS)")}), {"RNF0530@7:50"}},
      {"SORTA of a name that is no array, and of one element",
       with_fields({c("SORTA", "", "FLD"), c("SORTA", "", "ARR(2)")}), {"RNF5159@7:36", "RNF5027@8:36"}},
  });
}

TEST(OperandSlotChecks, PairingIndicatorsBitsAndPositions) {
  run_cases({
      {"a whole array added into one field", with_fields({c("ADD", "NUMS", "1", "TOTAL")}), {"RNF5302@7:12"}},
      {"a whole array moved into one field", with_fields({c("Z-ADD", "", "NUMS", "TOTAL")}), {"RNF5186@7:36"}},
      {"resulting indicators beside a whole-array result",
       with_fields({c("Z-ADD", "", "5", "NUMS", "50"), c("Z-ADD", "", "5", "NUMS(1)", "50")}), {"RNF5057@7:71"}},
      {"values moved into an indicator",
       with_fields({c("MOVE", "", "'1'", "*IN50"), c("MOVE", "", "*ON", "*IN51"), c("MOVE", "", "X'F0'", "*IN52"),
                    c("MOVE", "", "'2'", "*IN53"), c("MOVE", "", "X'C1'", "*IN54")}),
       {"RNF5184@10:36", "RNF5184@11:36"}},
      {"start positions in a 5-character field",
       with_fields({d("Out", "2"), c("SUBST", "2", "FLD:4", "OUT"), c("SUBST", "2", "FLD:6", "OUT"),
                    c("SUBST", "2", "FLD:1E0", "OUT"), c("SCAN", "'A'", "FLD:5"), c("CHECK", "'A'", "FLD:9")}),
       {"RNF5216@9:36", "RNF7550@10:36", "RNF5216@12:36"}},
  });
}

TEST(OperandSlotChecks, StorageOverlapOfSubfieldsAndArrays) {
  // A structure of three numbers, A 1-5, B 6-10 and Cx 5-9, and one of five
  // rows of 10 characters with three numeric columns over each row.
  const lines kLayout = {ds("Amts"), sub("A", "1", "5") + "S 0", sub("B", "6", "10") + "S 0",
                         sub("Cx", "5", "9") + "S 0", ds("Tbl"), cols({{6, "D"}, {8, "Row"}, {38, "10"}, {44, "DIM(5)"}}),
                         cols({{6, "D"}, {8, "ColA"}, {39, "3"}, {40, "S"}, {42, "0"}, {44, "OVERLAY(Row:1)"}}),
                         cols({{6, "D"}, {8, "ColB"}, {39, "3"}, {40, "S"}, {42, "0"}, {44, "OVERLAY(Row:4)"}}),
                         cols({{6, "D"}, {8, "ColC"}, {39, "3"}, {40, "S"}, {42, "0"}, {44, "OVERLAY(Row:2)"}})};
  lines source = kLayout;
  for (const std::string& line :
       {c("Z-ADD", "", "A", "B"), c("Z-ADD", "", "A", "CX"), c("Z-ADD", "", "COLA(1)", "COLB(1)"),
        c("Z-ADD", "", "COLA(1)", "COLC(1)"), c("Z-ADD", "", "COLA(1)", "COLC(2)"), c("Z-ADD", "", "COLA(5)", "COLA(6)"),
        kLr})
    source.push_back(line);
  // Lines 1-9 are the layout: 1-5 and 6-10 are apart, 1-5 and 5-9 meet; the
  // columns A (1-3) and B (4-6) of a row are apart, A and C (2-4) meet in the
  // same row only; a sixth element of a five-element column is out of range.
  EXPECT_EQ(operand_messages(source), (briefs{"RNF7017@11:50", "RNF7017@13:50", "RNF0530@15:50"}));
}

// A named constant.
std::string constant(const std::string& name, const std::string& value) {
  return cols({{6, "D"}, {7, name}, {24, "C"}, {44, value}});
}

TEST(OperandTypeClasses, ConstantsVaryingFieldsAndProtectedFields) {
  // Lines 1-6 are kFields; further definitions follow them.
  run_cases({
      {"figurative and named constants where a number goes",
       with_fields({constant("MaxN", "10"), c("Z-ADD", "", "*ZERO", "TOTAL"), c("Z-ADD", "", "MAXN", "TOTAL"),
                    c("MOVE", "", "*ZEROS", "FLD"), c("Z-ADD", "", "*BLANKS", "TOTAL")}),
       {"RNF7044@11:36"}},
      {"a job date word changed by the statement", with_fields({c("Z-ADD", "", "1", "UDATE")}), {"RNF5035@7:50"}},
      {"a varying-length field and an empty literal where fixed character data goes",
       with_fields({d("Vary", "1", "", "", "VARYING"), d("Flag", "1"), c("BITON", "", "'0'", "VARY"),
                    c("BITON", "", "''", "FLAG")}),
       {"RNF7560@9:50", "RNF7564@10:36"}},
  });
}

// A program-described file keyed by a 6-character key, one read by
// relative record number, and a record structure of their length.
const lines kProgramFiles = {file("HIST", "IF", "F", "100", "6", "AI"), file("SEQF", "IF", "F", "100", "", ""),
                             ds("HistRec", "100"), sub("HKey", "1", "6"), d("Key6", "6"), d("Key5", "5"),
                             d("Rrn", "5", "", "0"), d("RrnDec", "5", "", "2"), d("Small", "10")};
lines with_files(std::initializer_list<std::string> calcs) {
  lines out = kProgramFiles;
  out.insert(out.end(), calcs);
  out.push_back(kLr);
  return out;
}

TEST(SearchArguments, ProgramDescribedFiles) {
  // Lines 1-9 are the files and definitions; the first calculation is line 10.
  run_cases({
      {"valid keys, special words and record numbers",
       with_files({c("CHAIN", "KEY6", "HIST", "HISTREC", "99"), c("READE", "KEY5", "HIST", "HISTREC", kEof),
                   c("SETLL", "*START", "HIST"), c("SETLL", "*END", "HIST"), c("SETLL", "*LOVAL", "HIST"),
                   c("CHAIN", "RRN", "SEQF", "HISTREC", "99"), c("CHAIN", "5", "SEQF", "HISTREC", "99")}),
       {}},
      {"CHAIN with a key shorter than the file's key",
       with_files({c("CHAIN", "KEY5", "HIST", "HISTREC", "99")}), {"RNF7029@10:12"}},
      {"a key longer than the file's key", with_files({c("SETLL", "SMALL", "HIST")}), {"RNF7029@10:12"}},
      {"a key list with a program-described file",
       with_files({c("KLIST", "HKEYS"), c("KFLD", "", "", "KEY6"), c("CHAIN", "HKEYS", "HIST", "HISTREC", "99")}),
       {"RNF7070@12:12"}},
      {"record numbers that are no whole numbers",
       with_files({c("CHAIN", "*LOVAL", "SEQF", "HISTREC", "99"), c("CHAIN", "RRNDEC", "SEQF", "HISTREC", "99"),
                   c("CHAIN", "KEY6", "SEQF", "HISTREC", "99")}),
       {"RNF7055@10:12", "RNF7036@11:12", "RNF7055@12:12"}},
      {"named constants as keys are judged by their values",
       with_files({constant("Key6c", "'ABCDEF'"), constant("Key3c", "'ABC'"),
                   c("CHAIN", "KEY6C", "HIST", "HISTREC", "99"), c("CHAIN", "KEY3C", "HIST", "HISTREC", "99")}),
       {"RNF7029@13:12"}},
      {"a packed key of 4 bytes takes a 7-digit number",
       {file("PHIST", "IF", "F", "100", "4", "PI"), ds("PRec", "100"), sub("PKey", "1", "4"), d("Ord7", "7", "P", "0"),
        d("Ord9", "9", "P", "0"), c("CHAIN", "ORD7", "PHIST", "PREC", "99"), c("CHAIN", "ORD9", "PHIST", "PREC", "99"),
        kLr},
       {"RNF7029@7:12"}},
  });
}

TEST(SearchArguments, KeyedFileWithoutKeyFields) {
  // The file statement asks for keys (K) but the description gives none.
  const std::map<std::string, std::vector<std::string>> members = {
      {"nokey.pf", {"     A          R NOKREC", "     A            NFLD           5A"}}};
  const lines source = {cols({{6, "F"}, {7, "NOKEY"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}), d("K5", "5"),
                        c("READE", "*KEY", "NOKEY", "", kEof), c("READE", "", "NOKREC", "", kEof),
                        c("CHAIN", "K5", "NOKEY", "", "99"), kLr};
  EXPECT_EQ(operand_messages(source, members), (briefs{"RNF7075@3:36", "RNF7075@4:36", "RNF7081@5:1"}));
}

TEST(SearchArguments, NullCapableKeysAndNullIndicators) {
  // NULLS is keyed by a null-capable field; PLAIN by one that is not.
  const std::map<std::string, std::vector<std::string>> members = {
      {"nulls.pf", {"     A          R NREC", "     A            NKEY           5A         ALWNULL",
                    "     A          K NKEY"}},
      {"plain.pf", {"     A          R PREC", "     A            PKEY           5A", "     A          K PKEY"}}};
  const std::string nulls = cols({{6, "F"}, {7, "NULLS"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  const std::string plain = cols({{6, "F"}, {7, "PLAIN"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  run_cases({{"a null-capable key of an input file under ALWNULL(*INPUTONLY)",
              {"     H ALWNULL(*INPUTONLY)", nulls, d("K5", "5"), c("KLIST", "NK"), c("KFLD", "", "", "K5"),
               c("CHAIN", "NK", "NULLS", "", "99"), c("CHAIN", "K5", "NULLS", "", "99"), kLr},
              {"RNF7163@6:1", "RNF7162@7:1"}},
             {"the same keys under ALWNULL(*USRCTL)",
              {"     H ALWNULL(*USRCTL)", nulls, d("K5", "5"), c("KLIST", "NK"), c("KFLD", "", "", "K5"),
               c("CHAIN", "NK", "NULLS", "", "99"), c("CHAIN", "K5", "NULLS", "", "99"), kLr},
              {}},
             {"a null indicator for a key that is not null-capable",
              {"     H ALWNULL(*USRCTL)", plain, d("K5", "5"), d("NullInd", "1", "N"), c("KLIST", "PK"),
               c("KFLD", "", "NULLIND", "K5"), c("CHAIN", "PK", "PLAIN", "", "99"), kLr},
              {"RNF7088@7:1"}}},
            members);
}

TEST(FileOperands, ResultStructuresAndExtenders) {
  run_cases({
      {"a result structure of another length than the record",
       with_files({ds("Short", "50"), sub("SKey", "1", "6"), c("READ", "", "HIST", "SHORT", kEof)}),
       {"RNF7501@12:50"}},
      {"a result that is no data structure", with_files({c("READ", "", "HIST", "KEY6", kEof)}), {"RNF5191@10:50"}},
      {"a sequential file read with nothing to read into", with_files({c("READ", "", "SEQF", "", kEof)}),
       {"RNF5183@10:36"}},
      {"the N extender on an input file", with_files({c("READ(N)", "", "HIST", "HISTREC", kEof)}), {"RNF5277@10:26"}},
  });
}

// A keyed physical file described by a member beside the source: two key
// fields, a 7-digit packed number and a 2-character region.
const std::vector<std::string> kCustDds = {
    "     A          R CUSTREC",
    "     A            CNUM           7P 0",
    "     A            CREGN          2A",
    "     A            CNAME         40A",
    "     A          K CNUM",
    "     A          K CREGN"};
const lines kDescribedFile = {cols({{6, "F"}, {7, "CUSTMAST"}, {17, "UF"}, {20, "A"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
                              d("Num7", "7", "P", "0"), d("Num5", "5", "P", "0"), d("Reg", "2"), d("Reg3", "3")};
lines with_described(std::initializer_list<std::string> calcs) {
  lines out = kDescribedFile;
  out.insert(out.end(), calcs);
  out.push_back(kLr);
  return out;
}

TEST(SearchArguments, KeyFieldsOfDescribedFiles) {
  const std::map<std::string, std::vector<std::string>> members = {{"custmast.pf", kCustDds}};
  // Lines 1-5 are the file and definitions; the first calculation is line 6.
  run_cases(
      {
          {"key lists and single keys that match the key fields",
           with_described({c("KLIST", "CKEY"), c("KFLD", "", "", "NUM7"), c("KFLD", "", "", "REG"),
                           c("CHAIN", "CKEY", "CUSTMAST", "", "99"), c("CHAIN", "NUM7", "CUSTREC", "", "99"),
                           c("SETLL", "*LOVAL", "CUSTMAST"), c("READE", "", "CUSTMAST", "", kEof),
                           c("READE", "*KEY", "CUSTREC", "", kEof)}),
           {}},
          {"a key list with more fields than the file has keys",
           with_described({c("KLIST", "CKEY"), c("KFLD", "", "", "NUM7"), c("KFLD", "", "", "REG"),
                           c("KFLD", "", "", "REG3"), c("CHAIN", "CKEY", "CUSTMAST", "", "99")}),
           {"RNF7071@10:1"}},
          {"a key-list field of another length and another type",
           with_described({c("KLIST", "CKEY"), c("KFLD", "", "", "NUM5"), c("CHAIN", "CKEY", "CUSTMAST", "", "99"),
                           c("KLIST", "RKEY"), c("KFLD", "", "", "REG"), c("CHAIN", "RKEY", "CUSTMAST", "", "99")}),
           {"RNF7073@8:1", "RNF7072@11:1"}},
          {"single keys against the first key field",
           with_described({c("CHAIN", "NUM5", "CUSTMAST", "", "99"), c("CHAIN", "REG", "CUSTMAST", "", "99"),
                           c("CHAIN", "'AB'", "CUSTMAST", "", "99"), c("CHAIN", "*BLANKS", "CUSTMAST", "", "99")}),
           {"RNF7078@6:1", "RNF7080@7:1", "RNF7077@8:1", "RNF7076@9:1"}},
          {"numeric literals and constants whose values fit the 7-digit key",
           with_described({constant("MaxNum", "9999999"), c("DELETE", "5", "CUSTMAST"),
                           c("CHAIN", "0000123", "CUSTREC", "", "99"), c("CHAIN", "MAXNUM", "CUSTMAST", "", "99"),
                           c("SETLL", "-12", "CUSTMAST")}),
           {}},
          {"numeric literals and constants that do not fit it",
           with_described({constant("BigNum", "12345678"), c("DELETE", "12345678", "CUSTMAST"),
                           c("CHAIN", "BIGNUM", "CUSTMAST", "", "99"), c("CHAIN", "1.5", "CUSTMAST", "", "99")}),
           {"RNF7078@7:1", "RNF7078@8:1", "RNF7079@9:1"}},
          {"WRITE of the file's name instead of its record format",
           with_described({c("WRITE", "", "CUSTMAST"), c("WRITE", "", "CUSTREC")}), {"RNF5063@6:36"}},
      },
      members);
}

}  // namespace

}  // namespace operandchecks_test
