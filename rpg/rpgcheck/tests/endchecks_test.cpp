// The checks at the end of a run, through the entry: files against their
// use in the whole program and the entries their keywords name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"
#include "platform/testsupport/testsupport.h"

namespace endchecks_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

std::string file(const std::string& name, const std::string& type, const std::string& length,
                 const std::string& device, const std::string& keywords = "") {
  return rpgtest::program_file(name, type, length, device, keywords);
}
using rpgtest::short_calc::c;
// Sources with a main program need this line, since a program that nothing ends draws a message of
// its own. It goes after the definitions, because a definition line behind a calculation is
// reported as out of order.
const std::string& kLr = rpgtest::kCalcLine;
// Rec and its one subfield form an 80-character structure, the record length of the TRANS file.
// READ and CHAIN name it as their result so that the program-described file has somewhere to put
// its record.
const std::string kData = cols({{6, "D"}, {7, "Rec"}, {24, "DS"}});
const std::string kDataText = cols({{6, "D"}, {8, "RecText"}, {38, "80"}});

// As elsewhere in these tests, the expected list is complete: an empty one demands a run without
// messages.
struct end_case {
  const char* name;
  lines source;
  briefs expected;
};

TEST(EndOfRunChecks, FilesAgainstTheirUse) {
  // Arguments of c() are the operation, factor 1, factor 2, the result and the indicators.
  // Findings about the use of the file as a whole, such as a missing OPEN, stand at column 1 of
  // its line; those about an entry that a keyword names stand at the keyword. The first case pairs
  // with the second: the same file and READ, with and without an OPEN.
  const end_case cases[] = {
      {"a file the program opens and reads", {file("TRANS", "IF", "80", "DISK", "USROPN"), kData, kDataText, c("OPEN", "", "TRANS"),
                                              c("READ", "", "TRANS", "Rec", "    99"), c("CLOSE", "", "TRANS"), kLr},
       {}},
      {"a file with USROPN that is never opened",
       {file("TRANS", "IF", "80", "DISK", "USROPN"), kData, kDataText, c("READ", "", "TRANS", "Rec", "    99"), kLr}, {"RNF7062@1:1"}},
      {"a blocked file read backwards",
       {file("TRANS", "IF", "80", "DISK", "BLOCK(*YES)"), kData, kDataText, c("READP", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7092@1:1"}},
      {"an INFDS that is no data structure",
       {file("TRANS", "IF", "80", "DISK", "INFDS(Info)"), kData, kDataText, cols({{6, "D"}, {7, "Info"}, {24, "S"}, {38, "10"}}),
        c("READ", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7002@1:44"}},
      {"an INFSR that is no subroutine",
       {file("TRANS", "IF", "80", "DISK", "INFSR(ERRSR)"), kData, kDataText, c("READ", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7005@1:44"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

TEST(EndOfRunChecks, ParameterListsOnceEveryNameIsDefined) {
  const lines fields = {
      cols({{6, "D"}, {7, "Init"}, {24, "S"}, {39, "5"}, {44, "INZ('ABC')"}}),
      cols({{6, "D"}, {7, "Num"}, {24, "S"}, {39, "5"}, {42, "0"}}),
      cols({{6, "D"}, {7, "Txt"}, {24, "S"}, {39, "5"}}),
      cols({{6, "D"}, {7, "Ptr"}, {24, "S"}, {40, "*"}}),
      cols({{6, "D"}, {7, "Based"}, {24, "S"}, {39, "5"}, {44, "BASED(Ptr)"}}),
  };
  // For *ENTRY the result field is judged by how it is defined: no initial value and no basing
  // pointer. For a call the types of factor 1 and the result are held against each other, as with
  // the numeric Num and the character Txt.
  const end_case cases[] = {
      {"valid entry and call parameters",
       {c("PLIST", "*ENTRY"), c("PARM", "", "", "Txt"), c("PARM", "", "", "Num"), c("PLIST", "ToPgm"),
        c("PARM", "Txt", "", "Txt"), c("CALL", "", "'PGM1'", "ToPgm"), kLr},
       {}},
      {"an entry parameter with an initial value", {c("PLIST", "*ENTRY"), c("PARM", "", "", "Init"), kLr},
       {"RNF5366@7:1"}},
      {"a based entry parameter", {c("PLIST", "*ENTRY"), c("PARM", "", "", "Based"), kLr}, {"RNF5363@7:1"}},
      {"a number passed in a character parameter",
       {c("PLIST", "ToPgm"), c("PARM", "Num", "", "Txt"), c("CALL", "", "'PGM1'", "ToPgm"), kLr}, {"RNF7067@7:1"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case appends to a fresh copy, so the shared definitions stay as they are.
    lines source = fields;
    source.insert(source.end(), k.source.begin(), k.source.end());
    EXPECT_EQ(verify_lines(source).brief(), k.expected);
  }
}

// An entry parameter may be neither exported nor imported; a field whose
// external name is empty or taken already is neither.
TEST(EndOfRunChecks, AnEntryParameterWithoutItsExternalNameIsNoExternalField) {
  auto field = [](const std::string& name, const std::string& keywords) {
    return cols({{6, "D"}, {7, name}, {24, "S"}, {39, "5"}, {44, keywords}});
  };
  // The first case is the plain fault that the other two must not show. With an empty name there
  // is no export and so no message at all. With SHARED already taken, the one report is about the
  // name itself, at 44 + 7 = 51, just behind "IMPORT(", and nothing is added for the entry
  // parameter.
  const end_case cases[] = {
      {"an exported entry parameter", {field("Exp", "EXPORT('EXP')"), c("PLIST", "*ENTRY"), c("PARM", "", "", "Exp"), kLr},
       {"RNF5365@3:1"}},
      {"an entry parameter exported under an empty name",
       {field("Exp", "EXPORT('')"), c("PLIST", "*ENTRY"), c("PARM", "", "", "Exp"), kLr}, {}},
      {"an entry parameter imported under a name another field exports",
       {field("Other", "EXPORT('SHARED')"), field("Imp", "IMPORT('SHARED')"), c("PLIST", "*ENTRY"),
        c("PARM", "", "", "Imp"), kLr},
       {"RNF3815@2:51"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

// A compile-time array whose elements per record do not fit the
// 100-character data records: 30 elements of 4 characters need 120.
TEST(EndOfRunChecks, CompileTimeArraysFitTheirRecords) {
  // Codes needs 30 * 4 = 120 characters in a record of 100, while Fits needs 25 * 4 = 100 and just
  // fills it. The "**CTDATA" lines start in column 1 and must follow the whole program, each with
  // its data right behind it.
  lines source = {cols({{6, "D"}, {7, "Codes"}, {24, "S"}, {39, "4"}, {44, "DIM(30) CTDATA PERRCD(30)"}}),
                  cols({{6, "D"}, {7, "Fits"}, {24, "S"}, {39, "4"}, {44, "DIM(25) CTDATA PERRCD(25)"}}), kLr,
                  "**CTDATA Codes"};
  // All 30 elements of Codes are supplied, 25 in the first record and 5 in the second, so the data
  // itself is complete and the stated count per record is what does not fit.
  source.push_back(std::string(100, 'A'));
  source.push_back(std::string(20, 'A'));
  source.push_back("**CTDATA Fits");
  source.push_back(std::string(100, 'B'));
  const briefs got = verify_lines(source).brief();
  // front() below needs a message to look at.
  ASSERT_FALSE(got.empty());
  // Only the first message is fixed, so others may follow it; the count after it makes sure that
  // none of them is the same finding for the array that fits.
  EXPECT_EQ(got.front(), "RNF7304@1:7");
  EXPECT_EQ(std::count(got.begin(), got.end(), "RNF7304@2:7"), 0);
}

// A pre-run-time array fits the records of its FROMFILE, and any loaded
// array those of its TOFILE.
TEST(EndOfRunChecks, LoadedArraysFitTheirFilesRecords) {
  const std::string from = file("ARRIN", "IT", "40", "DISK");
  const std::string to = file("ARROUT", "O", "20", "DISK");
  // The length is right-aligned to end in column 39: "10" starts in 38, "4" would start in 39.
  auto array = [](const std::string& name, const std::string& length, const std::string& keywords) {
    return cols({{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(length.size()), length}, {44, keywords}});
  };
  const end_case cases[] = {
      {"elements per record beyond the input records",
       {from, array("Rates", "10", "DIM(8) FROMFILE(ARRIN) PERRCD(5)"), kLr}, {"RNF7304@2:7"}},
      {"elements that fill the input records", {from, array("Rates", "10", "DIM(8) FROMFILE(ARRIN) PERRCD(4)"), kLr},
       {}},
      {"an element longer than the output records",
       {from, to, array("Rates", "30", "DIM(8) FROMFILE(ARRIN) TOFILE(ARROUT)"), kLr}, {"RNF7305@3:7"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

// Two subfields with INZ over the same storage: a note on the structure,
// once however many pairs meet.
TEST(EndOfRunChecks, InitialisedSubfieldsThatOverlapAreNotedOnce) {
  // The positions are right-aligned too, the start ending in column 32 and the end in column 39.
  auto sub = [](const std::string& name, const std::string& from, const std::string& to, const std::string& value) {
    return cols({{6, "D"}, {9, name}, {33 - static_cast<int>(from.size()), from},
                 {40 - static_cast<int>(to.size()), to}, {44, "INZ('" + value + "')"}});
  };
  // A, B and C give three overlapping pairs: A and B share 5 to 10, and C at 8 to 9 lies inside
  // both. One message is still expected, at the name of the structure and not at a subfield.
  // Ending at 10 and starting at 11 is no overlap.
  const end_case cases[] = {
      {"three subfields over one another",
       {kData, sub("A", "1", "10", "A"), sub("B", "5", "12", "B"), sub("C", "8", "9", "C"), kLr}, {"RNF7226@1:7"}},
      {"subfields side by side", {kData, sub("A", "1", "10", "A"), sub("B", "11", "12", "B"), kLr}, {}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

TEST(EndOfRunChecks, BasingPointersThatLeadBackAreReportedOnce) {
  // In the first case Q leads to P, which has no basing pointer, so the chain ends. In the second
  // P leads to Q and Q back to P. Either could carry the finding; it is expected once, on the one
  // defined first.
  const end_case cases[] = {
      {"a chain of basing pointers",
       {cols({{6, "D"}, {7, "P"}, {24, "S"}, {40, "*"}}), cols({{6, "D"}, {7, "Q"}, {24, "S"}, {40, "*"}, {44, "BASED(P)"}}),
        c("EVAL", "", "Q = P"), kLr},
       {}},
      {"two pointers based on each other",
       {cols({{6, "D"}, {7, "P"}, {24, "S"}, {40, "*"}, {44, "BASED(Q)"}}),
        cols({{6, "D"}, {7, "Q"}, {24, "S"}, {40, "*"}, {44, "BASED(P)"}}), c("EVAL", "", "P = Q"), kLr},
       {"RNF7435@1:7"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

TEST(EndOfRunChecks, LocalDataAreaAndProgramParameters) {
  // The findings stand at the definition of the field, not at the DEFINE that ties it to the area.
  // The local data area holds 1024 characters, so a field of 1030 is too long. In the first case
  // DEFINE alone brings Lda into being, and %subst then shows that it is a character field.
  const end_case cases[] = {
      {"a local data area nothing else defines takes the whole area",
       {c("DEFINE", "*DTAARA", "*LDA", "Lda"), c("IN", "", "Lda"), c("EVAL", "", "Lda = %subst(Lda:1:10)"), kLr},
       {}},
      {"a local data area longer than the area",
       {cols({{6, "D"}, {7, "Lda"}, {24, "S"}, {36, "1030"}}), c("DEFINE", "*DTAARA", "*LDA", "Lda"), kLr},
       {"RNF0375@1:7"}},
      {"program parameters that are not character",
       {cols({{6, "D"}, {7, "Pda"}, {24, "S"}, {39, "5"}, {42, "0"}}), c("DEFINE", "*DTAARA", "*PDA", "Pda"), kLr},
       {"RNF3342@1:7"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

// The key list is reported where it is defined; the KFLD itself draws the
// operand check's message for its result.
TEST(EndOfRunChecks, KeyFieldsMustBeFields) {
  const std::string num = cols({{6, "D"}, {7, "Num"}, {24, "S"}, {39, "5"}, {42, "0"}});
  // DoIt and Here are defined after the KFLD that names them, so what they are is known only once
  // the whole source has been read. The key list is reported at its name in factor 1, column 12,
  // and the KFLD at its result, column 50. The valid Num beside DoIt does not save the list.
  const end_case cases[] = {
      {"a key list of a field", {num, c("KLIST", "Key"), c("KFLD", "", "", "Num"), kLr}, {}},
      {"a key field that names a subroutine",
       {num, c("KLIST", "Key"), c("KFLD", "", "", "Num"), c("KFLD", "", "", "DoIt"), kLr, c("BEGSR", "DoIt"),
        c("ENDSR")},
       {"RNF7082@2:12", "RNF7261@4:50"}},
      {"a key field that names a label",
       {num, c("KLIST", "Key"), c("KFLD", "", "", "Here"), c("TAG", "Here"), kLr},
       {"RNF7082@2:12", "RNF7261@3:50"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

TEST(EndOfRunChecks, FileKeywordsNameSuitableEntries) {
  const std::string read = c("READ", "", "TRANS", "Rec", "    99");
  // The digits end in column 39 whatever their number, and the decimals stand in column 42.
  // Without keywords the field is a plain one.
  auto field = [](const std::string& name, const std::string& digits, const std::string& decimals,
                  const std::string& keywords = "") {
    return cols({{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(digits.size()), digits}, {42, decimals},
                 {44, keywords}});
  };
  // An undefined record number field gives RNF7003 when nothing uses it and RNF7004 when the
  // calculations do; the free-form use also reports the name where it stands, 5:11. Columns past
  // 44 count the keywords in front: "MAXDEV(*FILE) " has 14 characters, so SAVEDS is at 58, and
  // "PGMNAME('RDTRANS') " has 19, so PLIST is at 63.
  const end_case cases[] = {
      {"a record number field of whole numbers",
       {file("TRANS", "IF", "80", "DISK", "RECNO(Rrn)"), kData, kDataText, field("Rrn", "7", "0"), read, kLr}, {}},
      {"a record number field that is an array",
       {file("TRANS", "IF", "80", "DISK", "RECNO(Rrn)"), kData, kDataText, field("Rrn", "7", "0", "DIM(3)"), read,
        kLr},
       {"RNF7087@1:44"}},
      {"a record number field with decimals",
       {file("TRANS", "IF", "80", "DISK", "RECNO(Rrn)"), kData, kDataText, field("Rrn", "7", "2"), read, kLr},
       {"RNF7006@1:44"}},
      {"a record number field nothing defines",
       {file("TRANS", "IF", "80", "DISK", "RECNO(Rrn)"), kData, kDataText, read, kLr}, {"RNF7003@1:44"}},
      {"a record number field the calculations use and nothing defines",
       {file("TRANS", "IF", "80", "DISK", "RECNO(Rrn)"), kData, kDataText, c("CHAIN", "Rrn", "TRANS", "Rec", "  99"), kLr},
       {"RNF7004@1:44"}},
      {"a record number field a free-form expression uses and nothing defines",
       {file("TRANS", "IF", "80", "DISK", "RECNO(Rrn)"), kData, kDataText, cols({{7, "/FREE"}}),
        cols({{8, "if Rrn > 5; endif;"}}), cols({{7, "/END-FREE"}}), kLr},
       {"RNF7004@1:44", "RNF7503@5:11"}},
      {"SAVEDS naming a data structure",
       {file("TERM", "CF", "100", "WORKSTN", "MAXDEV(*FILE) SAVEDS(Save)"), cols({{6, "D"}, {7, "Save"}, {24, "DS"}}),
        cols({{6, "D"}, {8, "SaveText"}, {38, "10"}}), kLr},
       {}},
      {"SAVEDS naming a plain field",
       {file("TERM", "CF", "100", "WORKSTN", "MAXDEV(*FILE) SAVEDS(Save)"), field("Save", "5", "0"), kLr},
       {"RNF7101@1:58"}},
      {"a special file with its parameter list",
       {file("TRANS", "IF", "80", "SPECIAL", "PGMNAME('RDTRANS') PLIST(TrPl)"), kData, kDataText,
        field("Opt", "3", "0"), c("PLIST", "TrPl"), c("PARM", "", "", "Opt"), read, kLr},
       {}},
      {"a special file whose PLIST names a field",
       {file("TRANS", "IF", "80", "SPECIAL", "PGMNAME('RDTRANS') PLIST(Opt)"), kData, kDataText,
        field("Opt", "3", "0"), read, kLr},
       {"RNF7267@1:63"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
  // A special file's program takes at most 251 parameters.
  for (const int count : {251, 252}) {
    SCOPED_TRACE(count);
    lines source{file("TRANS", "IF", "80", "SPECIAL", "PGMNAME('RDTRANS') PLIST(TrPl)"), kData, kDataText,
                 field("Opt", "3", "0"), c("PLIST", "TrPl")};
    // The same field may serve for all parameters, because it is their number that counts here.
    // 251 must pass and 252 must give a single message at the PLIST keyword, which pins the limit
    // from both sides.
    for (int n = 0; n < count; ++n) source.push_back(c("PARM", "", "", "Opt"));
    source.push_back(read);
    source.push_back(kLr);
    EXPECT_EQ(verify_lines(source).brief(), count == 251 ? briefs{} : briefs{"RNF7613@1:63"});
  }
}

// A finding about an entry a file keyword names stands at that keyword,
// also when the keyword is on a continuation line of the file statement.
TEST(EndOfRunChecks, FileKeywordFindingsStandAtTheKeyword) {
  const std::string read = c("READ", "", "TRANS", "Rec", "    99");
  const std::string plain = cols({{6, "D"}, {7, "Plain"}, {24, "S"}, {38, "10"}});
  // The continuation lines put their keywords in columns 50 and 46 instead of 44, so a report that
  // assumed the usual column, or the first line of the file, would fail. The first case has one
  // fault on each line to show that both positions are kept apart.
  const end_case cases[] = {
      {"INFDS on the first line, INFSR on the next",
       {file("TRANS", "IF", "80", "DISK", "INFDS(Plain)"), cols({{6, "F"}, {50, "INFSR(ERRSR)"}}), kData, kDataText,
        plain, read, kLr},
       {"RNF7002@1:44", "RNF7005@2:50"}},
      {"PRTCTL naming a plain field",
       {file("QPRINT", "O", "132", "PRINTER", "OFLIND(*INOF)"), cols({{6, "F"}, {46, "PRTCTL(Plain)"}}), plain, kLr},
       {"RNF7001@2:46"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

// The relative record number of each subfile of a described display file.
TEST(EndOfRunChecks, SubfileRecordNumberFields) {
  // The display file comes from the test corpus and is handed over line by line as a member under
  // the path the described file is looked up by. CUSTSFL, which the calculations write, is a
  // record format of that file and not defined in the program.
  std::istringstream in(testsupport::readFile(std::filesystem::path(RPG_CORPUS_DIR) / "qddssrc" / "custscr.dspf"));
  lines screen_source;
  for (std::string line; std::getline(in, line);) screen_source.push_back(line);
  const std::map<std::string, lines> members = {{"qddssrc/custscr.dspf", screen_source}};
  const std::string screen = "     FCUSTSCR   CF   E             WORKSTN SFILE(CUSTSFL:SflRrn)";
  auto rrn = [](const std::string& digits, const std::string& decimals) {
    return cols({{6, "D"}, {7, "SflRrn"}, {24, "S"}, {40 - static_cast<int>(digits.size()), digits}, {42, decimals}});
  };
  // Unlike the field of RECNO, a record number field named in SFILE is reported at column 1 of the
  // file line.
  const end_case cases[] = {
      {"a whole-number record number", {screen, rrn("4", "0"), c("WRITE", "", "CUSTSFL"), kLr}, {}},
      {"a record number with decimals", {screen, rrn("4", "1"), c("WRITE", "", "CUSTSFL"), kLr}, {"RNF7006@1:1"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source, members).brief(), k.expected);
  }
}

// A field exported or imported under the name of a procedure of the module.
TEST(EndOfRunChecks, ExportedFieldsAndProceduresShareNoName) {
  auto module = [](const std::string& field_export) {
    return lines{cols({{6, "H"}, {7, "NOMAIN"}}),
                 cols({{6, "D"}, {7, "GetTotal"}, {24, "PR"}, {39, "7"}, {42, "2"}}),
                 cols({{6, "D"}, {7, "Total"}, {24, "S"}, {39, "7"}, {42, "2"}, {44, field_export}}),
                 cols({{6, "P"}, {7, "GetTotal"}, {24, "B"}, {44, "EXPORT"}}),
                 cols({{6, "D"}, {7, "GetTotal"}, {24, "PI"}, {39, "7"}, {42, "2"}}),
                 c("RETURN", "", "Total"),
                 cols({{6, "P"}, {7, "GetTotal"}, {24, "E"}})};
  };
  // A plain EXPORT uses the field's own name, TOTAL, which differs from GETTOTAL and passes. An
  // export and an import that meet the procedure's name have separate messages. In the last case
  // no procedure is written out: the main procedure takes the name of the member, MAIN, and the
  // field collides with that.
  const end_case cases[] = {
      {"a field exported under its own name", module("EXPORT"), {}},
      {"a field exported under the procedure's name", module("EXPORT('GETTOTAL')"), {"RNF7313@3:7"}},
      {"a field imported under the procedure's name", module("IMPORT('GETTOTAL')"), {"RNF7312@3:7"}},
      {"a field exported under the name of the main procedure (the member's)",
       {cols({{6, "D"}, {7, "Total"}, {24, "S"}, {39, "7"}, {42, "2"}, {44, "EXPORT('MAIN')"}}), kLr},
       {"RNF7313@1:7"}},
  };
  for (const end_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

}  // namespace

}  // namespace endchecks_test
