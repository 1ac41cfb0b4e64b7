// Every message the verifier issues is reachable from a source: one small
// source per message, run through the verifier's entry, must report that
// message on the statement it names.
#include <gtest/gtest.h>

#include <algorithm>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace messagesites_test {
namespace {

using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// Builds one fixed-form definition line from its fields, each put in the columns where RPG reads
// it. d("Total", "S", "9", "A") gives D in column 6, the name from column 7, S in column 24, 9 in
// column 39 and A in column 40. An empty argument leaves its columns blank. There is no argument
// for from positions, decimals or the marks in columns 22 and 23; sf and ds cover those.
std::string d(const std::string& name, const std::string& type, const std::string& length,
              const std::string& data_type, const std::string& keywords = "") {
  // The name field runs from column 7 to column 21, so 15 characters fit, as LastOrderNumber does
  // below. A longer name would run into the columns of the marks and the definition type.
  std::string line = cols({{6, "D"}, {7, name}, {24, type}, {44, keywords}});
  // The line may end before column 39 when there are no keywords, so it is padded first; the
  // replace and the index below need those positions to exist. Taking the larger of the two sizes
  // keeps keywords that run past column 80 from being cut off. The padding that is still at the
  // end is taken off again before the return.
  line.resize(std::max<std::size_t>(line.size(), 80), ' ');
  // Right-adjusts the length so that its last character lands at index 38, which is column 39. A
  // length of 100 starts at index 36 and fills columns 37 to 39. Signs take part as ordinary
  // characters, so +2 fills columns 38 and 39. An empty length replaces nothing.
  line.replace(39 - length.size(), length.size(), length);
  // Index 39 is column 40, the data type, which is one character wide: only the first character of
  // the argument is used.
  if (!data_type.empty()) line[39] = data_type[0];
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
// Seven blanks put the text in column 8 and keep columns 6 and 7 empty, where the fixed forms have
// their specification letter and directives their slash.
std::string free_line(const std::string& text) { return "       " + text; }

// One row of a table of faulty sources. The tests turn id and at into the text id@at and look for
// a reported message that begins with it, so both must be spelled exactly as the run reports them.
struct site_case {
  const char* id;    // the message
  const char* what;  // what the source does wrong
  lines source;
  const char* at;    // "line:column" where the message stands
};

// Looks for one expected message in each source and tolerates others beside it. That is why a case
// may hold a source that goes wrong in more than one way, while the test after this one demands
// that nothing at all is reported.
TEST(MessageSites, EachMessageIsReportedWhereItsSourceGoesWrong) {
  // The columns tell which entry is at fault. With a structure of 100, a subfield from 200 to 201
  // already starts outside and is reported at the from field, 3:26; one from 99 to 120 starts
  // inside and ends outside, so the to field is reported, 3:33. The local data area has the same
  // pair around 1,024: from 1025 gives 2:26, while 1020 to 1030 gives 2:33. Moving a number across
  // its limit changes which message is expected, not just its position.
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
       {d("Log", "PR", "", ""), d("Text", "", "20", "A", "CONST"), "      /FREE", free_line("callp Log;"),
        free_line("*inlr = *on;"), "      /END-FREE"},
       "4:"},
      {"RNF7586", "the address of a CONST parameter assigned to a pointer",
       {cols({{6, "H"}, {7, "NOMAIN"}}), d("Show", "PR", "", ""), d("Text", "", "10", "A", "CONST"),
        cols({{6, "P"}, {7, "Show"}, {24, "B"}, {44, "EXPORT"}}), d("", "PI", "", ""), d("Text", "", "10", "A", "CONST"),
        d("Ptr", "S", "", "*"), rpgtest::calc("EVAL", "", "Ptr = %ADDR(Text)"), cols({{6, "P"}, {7, "Show"}, {24, "E"}})},
       "8:"},
  };
  // The checks in the loop are EXPECT and not ASSERT, so a case that fails does not hide the
  // results of the cases after it.
  for (const auto& c : cases) {
    // The same id occurs in more than one case, for example RNF3368 and RNF3828, so the
    // description is needed to tell from a failure which source was running.
    SCOPED_TRACE(std::string(c.id) + ": " + c.what);
    const std::vector<std::string> got = verify_lines(c.source).brief_with_notes();
    // For the first information structure case this gives RNF3710@3:26: subfield Beyond is the
    // third line of its source, after the file and the structure.
    const std::string wanted = std::string(c.id) + "@" + c.at;
    // rfind with a start of 0 can match at index 0 only, so this asks whether the message begins
    // with the wanted text. Whatever follows the position does not matter.
    const bool found = std::any_of(got.begin(), got.end(), [&](const std::string& m) { return m.rfind(wanted, 0) == 0; });
    // Printing the whole list shows whether the message was missing altogether or was reported at
    // another position.
    EXPECT_TRUE(found) << "wanted " << wanted << ", got " << ::testing::PrintToString(got);
  }
}

// The sources that must stay clean: the same shapes written as intended.
TEST(MessageSites, TheSameShapesWrittenRightAreClean) {
  // Pairs are enough here, since there is no message or position to expect. Each source is close
  // to a faulty one above: the continued name is followed by CurrentYear, which completes it, the
  // information structure has no stated length to go beyond, and the CALLP has its parentheses
  // although there is nothing to pass.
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
    // Compares with an empty list, so one message of any id is a failure, not just the ids tested
    // above.
    EXPECT_EQ(verify_lines(source).brief(), rpgtest::briefs{});
  }
}

// A subfield: from and to positions right-adjusted to columns 32 and 39 (a
// length alone when from is empty), type in 40, decimals in 41-42.
std::string sf(const std::string& name, const std::string& from, const std::string& to, const std::string& type,
               const std::string& keywords = "", const std::string& decimals = "") {
  // The name starts in column 9, two columns further in than in d and ds, which is still inside
  // the name field. Columns 22 to 25 stay blank, and this is what marks the line as belonging to
  // the definition before it. Parameters have the same form, so the Idx parameters below are built
  // here too, because they need decimals.
  std::string line = cols({{6, "D"}, {9, name}, {44, keywords}});
  // The positions up to column 42 must exist before they are written; a subfield without keywords
  // would otherwise end after its name.
  line.resize(std::max<std::size_t>(line.size(), 80), ' ');
  // The last digit goes to index 31, column 32. For a subfield from 6 to 9 the 6 stands in column
  // 32 and the 9 in column 39. With from empty nothing is replaced, columns 26 to 32 stay blank,
  // and the number ending in column 39 is then read as a length.
  line.replace(32 - from.size(), from.size(), from);
  line.replace(39 - to.size(), to.size(), to);
  if (!type.empty()) line[39] = type[0];
  // Ends at index 41, column 42, so a single digit leaves column 41 blank. Column 43 also stays
  // blank, and the keywords begin in column 44. Numeric subfields pass "0" when they have no
  // decimals, since blank decimals mean something else than zero in a definition.
  line.replace(42 - decimals.size(), decimals.size(), decimals);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}
// A data structure line: E in 22, S or U in 23, length to column 39.
std::string ds(const std::string& name, const std::string& marks, const std::string& length,
               const std::string& keywords = "") {
  // The marks are placed as one text from column 22, so their blanks count: "E" stands in column
  // 22, while S and U need a blank in front, as in " S", to reach column 23. Cases that expect a
  // message at 2:22 or 2:23 point at exactly these two columns.
  std::string line = cols({{6, "D"}, {7, name}, {22, marks}, {24, "DS"}, {44, keywords}});
  line.resize(std::max<std::size_t>(line.size(), 80), ' ');
  // An empty length leaves the field blank, and the size of the structure then follows from its
  // subfields. Several cases turn on this difference, so a length should not be filled in just for
  // completeness.
  line.replace(39 - length.size(), length.size(), length);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The same comparison of beginnings as in the first test, shared by the tests below. It is false
// for an empty list, so a run that reports nothing fails a case that wants a message.
bool reports(const std::vector<std::string>& got, const std::string& wanted) {
  return std::any_of(got.begin(), got.end(), [&](const std::string& m) { return m.rfind(wanted, 0) == 0; });
}

// A definition keyword where the definition's kind, columns or data
// structure do not allow it: the keyword is reported on its statement.
TEST(MessageSites, DefinitionKeywordsWhereTheyCannotStand) {
  const std::string info_file = rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "INFDS(PrtInfo)");
  const std::string nomain = cols({{6, "H"}, {7, "NOMAIN"}});
  const std::string table_file = rpgtest::program_file("TABLES", "IT", "80", "DISK");
  // Many cases sit just past a limit: 1030 against the 1,024 of *LDA, 12 against the 10 of a DEVID
  // field, a 15-character field name against 10 for a data area. Columns follow from the layout:
  // SETON X starts in column 26, so the stray X is in column 32 and the message at 1:32. The
  // shift-out literal is written in pieces because a hexadecimal escape in C++ takes every hex
  // digit after it; without the break, the A of AB would become part of the escape.
  const site_case cases[] = {
      {"RNF3757", "a data area named inside a subprocedure",
       {nomain, d("Next", "PR", "", ""), cols({{6, "P"}, {7, "Next"}, {24, "B"}, {44, "EXPORT"}}),
        d("", "PI", "", ""), d("LastNo", "S", "7", "P", "DTAARA(LASTNO)"), cols({{6, "P"}, {7, "Next"}, {24, "E"}})},
       "5:"},
      {"RNF3470", "a pointer array loaded at compile time",
       {d("Ptrs", "S", "", "*", "DIM(5) CTDATA"), rpgtest::kCalcLine}, "1:"},
      {"RNF3724", "an initial value on a subfield of a based structure",
       {d("RecPtr", "S", "", "*"), ds("Rec", "", "", "BASED(RecPtr)"), sf("Code", "1", "5", "A", "INZ('ABCDE')"),
        rpgtest::kCalcLine},
       "3:"},
      {"RNF3723", "an initial value on a subfield of a file information structure",
       {info_file, ds("PrtInfo", "", ""), sf("Status", "11", "15", "", "INZ(0)", "0"), rpgtest::kCalcLine}, "3:"},
      {"RNF3726", "an initial value on a subfield of the program status structure",
       {ds("PgmStatus", " S", ""), sf("User", "254", "263", "A", "INZ('QPGMR')"), rpgtest::kCalcLine}, "2:"},
      {"RNF3727", "an initial value on a subfield of the local data area",
       {ds("", " U", ""), sf("Region", "1", "2", "A", "INZ('NE')"), rpgtest::kCalcLine}, "2:"},
      {"RNF3725", "a data area named on a subfield of a structure with a data area",
       {ds("Totals", "", "", "DTAARA(TOTALS)"), sf("Count", "1", "7", "P", "DTAARA(COUNT)", "0"), rpgtest::kCalcLine},
       "2:"},
      {"RNF3734", "an initial value on a subfield of an imported structure",
       {ds("Shared", "", "", "IMPORT"), sf("Flag", "1", "1", "A", "INZ('Y')"), rpgtest::kCalcLine}, "2:"},
      {"RNF3533", "an alternate sequence on an unnamed subfield",
       {ds("Line", "", ""), sf("", "1", "10", "A", "ALTSEQ(*NONE)"), sf("Rest", "11", "20", "A"), rpgtest::kCalcLine},
       "2:"},
      {"RNF3518", "an initial value on a file information structure",
       {info_file, ds("PrtInfo", "", "", "INZ"), rpgtest::kCalcLine}, "2:"},
      {"RNF3516", "an initial value on the program status structure",
       {ds("PgmStatus", " S", "", "INZ"), rpgtest::kCalcLine}, "1:"},
      {"RNF3517", "a based local data area",
       {d("LdaPtr", "S", "", "*"), ds("", " U", "", "BASED(LdaPtr)"), sf("Region", "1", "2", "A"), rpgtest::kCalcLine},
       "2:"},
      {"RNF3531", "a qualified structure without a name",
       {ds("", "", "", "QUALIFIED"), sf("Part", "1", "10", "A"), rpgtest::kCalcLine}, "1:"},
      {"RNF3529", "a prefix on a program-described structure",
       {ds("Cust", "", "", "PREFIX(C_)"), sf("Name", "1", "30", "A"), rpgtest::kCalcLine}, "1:"},
      {"RNF3378", "LIKEDS on a structure of a stated length",
       {ds("Base", "", ""), sf("Part", "1", "10", "A"), ds("Copy", "", "50", "LIKEDS(Base)"), rpgtest::kCalcLine},
       "3:"},
      {"RNF3364", "an indicator of varying length", {d("Flag", "S", "1", "N", "VARYING"), rpgtest::kCalcLine}, "1:"},
      {"RNF3472", "a date format on a packed field",
       {d("Due", "S", "8", "P", "DATFMT(*ISO)"), rpgtest::kCalcLine}, "1:"},
      {"RNF3473", "a time format on a character field",
       {d("At", "S", "8", "A", "TIMFMT(*HMS)"), rpgtest::kCalcLine}, "1:"},
      {"RNF3469", "a procedure pointer that is a character field",
       {d("Handler", "S", "10", "A", "PROCPTR"), rpgtest::kCalcLine}, "1:"},
      {"RNF3948", "a class on a character field",
       {d("Text", "S", "10", "A", "CLASS(*JAVA:'java.lang.String')"), rpgtest::kCalcLine}, "1:"},
      {"RNF3435", "LIKE with an unsigned length",
       {d("Base", "S", "10", "A"), d("Copy", "S", "12", "", "LIKE(Base)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3437", "LIKE with a data type",
       {d("Base", "S", "10", "A"), d("Copy", "S", "+2", "A", "LIKE(Base)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3318", "a second local data area structure",
       {ds("", " U", ""), sf("Region", "1", "2", "A"), ds("", " U", ""), sf("Branch", "3", "5", "A"),
        rpgtest::kCalcLine},
       "3:"},
      {"RNF3317", "*LDA given to two fields",
       {d("Lda", "S", "100", "A", "DTAARA(*LDA)"), d("LdaCopy", "S", "100", "A", "DTAARA(*LDA)"), rpgtest::kCalcLine},
       "2:"},
      {"RNF3340", "*PDA given to two fields",
       {d("Pda", "S", "100", "A", "DTAARA(*PDA)"), d("PdaCopy", "S", "100", "A", "DTAARA(*PDA)"), rpgtest::kCalcLine},
       "2:"},
      {"RNF3515", "a field longer than the local data area",
       {d("Lda", "S", "1030", "A", "DTAARA(*LDA)"), rpgtest::kCalcLine}, "1:"},
      {"RNF3526", "a structure longer than the program data area",
       {ds("Pda", "", "2100", "DTAARA(*PDA)"), sf("Head", "1", "10", "A"), rpgtest::kCalcLine}, "1:"},
      {"RNF3341", "a timestamp kept in a data area",
       {d("Stamp", "S", "", "Z", "DTAARA(STAMPAREA)"), rpgtest::kCalcLine}, "1:"},
      {"RNF3362", "a float field kept in a data area", {d("Rate", "S", "8", "F", "DTAARA(RATEAREA)"), rpgtest::kCalcLine},
       "1:"},
      {"RNF3363", "a data area named by a field name of more than 10 characters",
       {d("LastOrderNumber", "S", "7", "P", "DTAARA"), rpgtest::kCalcLine}, "1:"},
      {"RNF3510", "a file information structure that is also the program status structure",
       {info_file, ds("PrtInfo", " S", ""), rpgtest::kCalcLine}, "2:23"},
      {"RNF3512", "an indicator structure that is also the program status structure",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "INDDS(Inds)"), ds("Inds", " S", ""),
        rpgtest::kCalcLine},
       "2:23"},
      {"RNF3528", "a structure of 12 named like the 10-character field of a file's DEVID",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "DEVID(Dev) MAXDEV(*FILE)"), ds("Dev", "", "12"),
        sf("Name", "1", "10", "A"), rpgtest::kCalcLine},
       "2:33"},
      {"RNF3713", "a subfield beyond the 10 characters of the DEVID field the structure is named like",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "DEVID(Dev) MAXDEV(*FILE)"), ds("Dev", "", ""),
        sf("Name", "1", "12", "A"), rpgtest::kCalcLine},
       "3:33"},
      {"RNF3536", "an indicator structure of 50 positions",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "INDDS(Inds)"), ds("Inds", "", "50"),
        sf("Exit", "3", "3", "N"), rpgtest::kCalcLine},
       "2:33"},
      {"RNF0537", "a packed field in an indicator structure",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "INDDS(Inds)"), ds("Inds", "", ""),
        sf("Count", "1", "3", "P", "", "0"), rpgtest::kCalcLine},
       "3:"},
      {"RNF3535", "an externally described indicator structure",
       {rpgtest::program_file("SCREEN", "CF", "80", "WORKSTN", "INDDS(Inds)"), ds("Inds", "E", ""),
        rpgtest::kCalcLine},
       "2:22"},
      {"RNF3522", "an unnamed externally described structure without EXTNAME",
       {ds("", "E", ""), rpgtest::kCalcLine}, "1:22"},
      // The external formats of arrays loaded from a file (compile-time data
      // takes no packed, binary or float format).
      {"RNF3464", "a packed external format on a character array",
       {table_file, d("Names", "S", "10", "A", "DIM(5) FROMFILE(TABLES) EXTFMT(P)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3489", "a float external format on a packed array",
       {table_file, d("Rates", "S", "7", "P", "DIM(5) FROMFILE(TABLES) EXTFMT(F)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3490", "a float array read as packed",
       {table_file, d("Rates", "S", "8", "F", "DIM(5) FROMFILE(TABLES) EXTFMT(P)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3906", "a binary external format on 11 digits",
       {table_file, d("Big", "S", "11", "P", "DIM(5) FROMFILE(TABLES) EXTFMT(B)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3450", "an integer external format on 21 digits",
       {table_file, d("Big", "S", "21", "S", "DIM(5) FROMFILE(TABLES) EXTFMT(I)"), rpgtest::kCalcLine}, "2:"},
      {"RNF3540", "a UCS-2 array loaded from a file without EXTFMT(C)",
       {rpgtest::program_file("NAMES", "IT", "80", "DISK"), d("Names", "S", "10", "C", "DIM(5) FROMFILE(NAMES) PERRCD(1)"),
        rpgtest::kCalcLine},
       "2:"},
      {"RNF0953", "a shift-out inside a double-byte section of a literal",
       {d("Greeting", "C", "", "", "'A\x0E" "AB\x0E" "CD\x0F'"), rpgtest::kCalcLine}, "1:"},
      {"RNF3455", "an alternate sequence on a packed field",
       {d("Amount", "S", "7", "P", "ALTSEQ(*NONE)"), rpgtest::kCalcLine}, "1:"},
      {"RNF3793", "OPDESC on an interface whose prototype has none",
       {nomain, d("Show", "PR", "", ""), cols({{6, "P"}, {7, "Show"}, {24, "B"}, {44, "EXPORT"}}),
        d("", "PI", "", "", "OPDESC"), cols({{6, "P"}, {7, "Show"}, {24, "E"}})},
       "4:44"},
      {"RNF3799", "STATIC on an interface whose prototype has none",
       {nomain, d("Show", "PR", "", ""), cols({{6, "P"}, {7, "Show"}, {24, "B"}, {44, "EXPORT"}}),
        d("", "PI", "", "", "STATIC"), cols({{6, "P"}, {7, "Show"}, {24, "E"}})},
       "4:44"},
      {"RNF3775", "an array parameter sorted ascending in the prototype only",
       {nomain, d("Sort", "PR", "", ""), d("", "", "10", "A", "DIM(5) ASCEND"),
        cols({{6, "P"}, {7, "Sort"}, {24, "B"}, {44, "EXPORT"}}), d("", "PI", "", ""), d("List", "", "10", "A", "DIM(5)"),
        cols({{6, "P"}, {7, "Sort"}, {24, "E"}})},
       "6:"},
      {"RNF3951", "an object field without its class", {d("Obj", "S", "", "O"), rpgtest::kCalcLine}, "1:40"},
      {"RNF5375", "stray text in the operation field", {cols({{6, "C"}, {26, "SETON X"}, {71, "LR"}})}, "1:32"},
      {"RNF3519", "a SAVEDS structure that occurs more than once",
       {rpgtest::program_file("TERM", "CF", "100", "WORKSTN", "MAXDEV(*FILE) SAVEDS(Save)"),
        ds("Save", "", "", "OCCURS(2)"), sf("Part", "1", "10", "A"), rpgtest::kCalcLine},
       "2:44"},
      {"RNF3374", "LIKEDS on an externally described structure",
       {ds("Base", "", ""), sf("Code", "1", "5", "A"), ds("Cust", "E", "", "LIKEDS(Base)"), rpgtest::kCalcLine}, "3:44"},
      {"RNF3704", "PACKEVEN on a subfield given by its length",
       {ds("Amounts", "", ""), sf("Total", "", "6", "P", "PACKEVEN", "2"), rpgtest::kCalcLine}, "2:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ": " + c.what);
    // A fresh run for each case: sources reuse names such as Names, Base and Rec, and each verdict
    // must depend on its own lines alone.
    const std::vector<std::string> got = verify_lines(c.source).brief_with_notes();
    const std::string wanted = std::string(c.id) + "@" + c.at;
    // Messages beside the wanted one are accepted, so a case shows that the fault is found at its
    // place, not that it is the sole report.
    EXPECT_TRUE(reports(got, wanted)) << "wanted " << wanted << ", got " << ::testing::PrintToString(got);
  }
}

// The same keywords where they belong give none of those messages.
TEST(MessageSites, DefinitionKeywordsWhereTheyBelongAreSilent) {
  // All the definitions stand in one source, so they must also agree with each other, and names
  // have to be unique where they are not qualified. Rec is QUALIFIED and Copy comes from LIKEDS,
  // hence Rec.Code and Copy.Part in the last EVAL, while Region and User are used plainly. Amount
  // shows the accepted form of PACKEVEN: positions 6 to 9 are 4 bytes, which hold 7 packed digits,
  // or 6 with the keyword. Wider adds 2 to the 10 of Name by a signed length.
  const lines source = {
      d("RecPtr", "S", "", "*"),
      ds("Rec", "", "", "BASED(RecPtr) QUALIFIED"),
      sf("Code", "1", "5", "A"),
      sf("Amount", "6", "9", "P", "PACKEVEN", "2"),
      ds("PgmStatus", " S", ""),
      sf("User", "254", "263", "A"),
      ds("", " U", ""),
      sf("Region", "1", "2", "A"),
      rpgtest::standalone("LastNo", "7", "P", "0", "DTAARA(LASTNO)"),
      d("Pda", "S", "2000", "A", "DTAARA(*PDA)"),
      ds("Base", "", "", "INZ"),
      sf("Part", "1", "10", "A", "INZ('BOLT')"),
      ds("Copy", "", "", "LIKEDS(Base)"),
      d("Due", "S", "", "D", "DATFMT(*ISO)"),
      d("At", "S", "", "T", "TIMFMT(*HMS)"),
      d("Handler", "S", "", "*", "PROCPTR"),
      d("Text", "S", "", "O", "CLASS(*JAVA:'java.lang.String')"),
      d("Name", "S", "10", "A", "VARYING"),
      d("Wider", "S", "+2", "", "LIKE(Name)"),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Due = %date()"}}),
      cols({{6, "C"}, {26, "EVAL"}, {36, "Wider = Copy.Part + Rec.Code + Region + User"}}),
      rpgtest::kCalcLine,
  };
  const std::vector<std::string> got = verify_lines(source).brief();
  // The real requirement: no message of any kind. As an EXPECT it lets the loop below run after a
  // failure.
  EXPECT_EQ(got, rpgtest::briefs{});
  // Ids the faulty sources above provoke with these same keywords. When the list is not empty, the
  // loop names which of them came back; a message with another id is caught by the comparison
  // before it.
  for (const char* id : {"RNF3724", "RNF3726", "RNF3727", "RNF3704", "RNF3378", "RNF3472", "RNF3473", "RNF3469",
                         "RNF3948", "RNF3364", "RNF3435", "RNF3437", "RNF3529", "RNF3531", "RNF3318", "RNF3317",
                         "RNF3340", "RNF3341", "RNF3363", "RNF3526"}) {
    // The @ closes the id, so the whole id must match while the position is left open.
    EXPECT_FALSE(reports(got, std::string(id) + "@")) << id << " in " << ::testing::PrintToString(got);
  }
}

// Built-in calls on files whose operations never set what they ask, and
// definitions that an earlier statement, the main procedure or the prototype
// rules out.
TEST(MessageSites, FileConditionsAndDefinitionsThatCannotHold) {
  const std::string printer = rpgtest::program_file("QPRINT", "O", "132", "PRINTER");
  // An indicator, the type these built-in functions return, so that the assignment itself gives no
  // cause for a message.
  const std::string flag = d("Flag", "S", "", "N");
  const std::string nomain = cols({{6, "H"}, {7, "NOMAIN"}});
  const std::string string_class = "CLASS(*JAVA:'java.lang.String')";
  // Must differ from the class above: the two cases on object classes give the prototype one and
  // the interface the other, and the difference is all that is wrong in them.
  const std::string object_class = "CLASS(*JAVA:'java.lang.Object')";
  const site_case cases[] = {
      {"RNF0366", "%EOF of a printer file",
       {printer, flag, rpgtest::calc("EVAL", "", "Flag = %EOF(QPRINT)"), rpgtest::kCalcLine}, "3:"},
      {"RNF0367", "%EQUAL of a printer file",
       {printer, flag, rpgtest::calc("EVAL", "", "Flag = %EQUAL(QPRINT)"), rpgtest::kCalcLine}, "3:"},
      {"RNF0368", "%FOUND of a printer file",
       {printer, flag, rpgtest::calc("EVAL", "", "Flag = %FOUND(QPRINT)"), rpgtest::kCalcLine}, "3:"},
      {"RNF3353", "DIM on the pointer a based structure defined",
       {ds("Rec", "", "", "BASED(RecPtr)"), sf("Code", "1", "5", "A"), d("RecPtr", "S", "", "*", "DIM(5)"),
        rpgtest::kCalcLine},
       "3:"},
      {"RNF3456", "LIKE on the pointer a based structure defined",
       {d("Other", "S", "", "*"), ds("Rec", "", "", "BASED(RecPtr)"), sf("Code", "1", "5", "A"),
        d("RecPtr", "S", "", "", "LIKE(Other)"), rpgtest::kCalcLine},
       "4:"},
      {"RNF3367", "the flag of COMMIT made an array",
       {rpgtest::program_file("CUST", "UF", "100", "DISK", "COMMIT(CmtOn)"), d("CmtOn", "S", "", "N", "DIM(2)"),
        rpgtest::kCalcLine},
       "2:"},
      {"RNF3369", "the overflow flag of OFLIND made an array",
       {rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "OFLIND(Overflow)"),
        d("Overflow", "S", "", "N", "DIM(2)"), rpgtest::kCalcLine},
       "2:"},
      {"RNF3492", "a date of 2050 for a field with a two-digit year",
       {d("Due", "S", "", "D", "DATFMT(*YMD) INZ(D'2050-01-01')"), rpgtest::kCalcLine}, "1:"},
      {"RNF3737", "a pointer in an exported structure starting at an address",
       {d("Value", "S", "10", "A"), ds("Shared", "", "", "EXPORT"), sf("Ptr", "", "", "*", "INZ(%ADDR(Value))"),
        rpgtest::kCalcLine},
       "3:"},
      {"RNF3777", "the main procedure's program name kept in a field",
       {d("PgmName", "S", "10", "A", "INZ('MAINPGM')"), d("Main", "PR", "", "", "EXTPGM(PgmName)"),
        d("Main", "PI", "", ""), rpgtest::kCalcLine},
       "3:"},
      {"RNF3830", "an interface returning an object of another class",
       {nomain, d("Make", "PR", "", "O", string_class), cols({{6, "P"}, {7, "Make"}, {24, "B"}, {44, "EXPORT"}}),
        d("", "PI", "", "O", object_class), cols({{6, "P"}, {7, "Make"}, {24, "E"}})},
       "4:"},
      {"RNF3831", "an interface taking an object of another class",
       {nomain, d("Take", "PR", "", ""), d("Obj", "", "", "O", string_class),
        cols({{6, "P"}, {7, "Take"}, {24, "B"}, {44, "EXPORT"}}), d("", "PI", "", ""), d("Obj", "", "", "O", object_class),
        cols({{6, "P"}, {7, "Take"}, {24, "E"}})},
       "6:"},
      {"RNF7545", "the program's own prototype called from its main procedure",
       {d("Main", "PR", "", "", "EXTPGM('MAIN')"), d("Code", "", "1", "A"), d("Main", "PI", "", ""),
        d("Code", "", "1", "A"), rpgtest::calc("CALLP", "", "Main(Code)"), rpgtest::kCalcLine},
       "5:"},
      {"RNF7021", "a character key looked up in a numeric array",
       {d("Nums", "S", "5", "P", "DIM(5)"), d("Key", "S", "10", "A"),
        rpgtest::calc("LOOKUP", "Key", "Nums", "", "", "", "  20"), rpgtest::kCalcLine},
       "3:"},
      {"RNF5120", "a key under the alternate sequence looked up in an array sequenced without it",
       {cols({{6, "H"}, {7, "ALTSEQ(*SRC)"}}), d("Arr", "S", "10", "A", "DIM(5) ASCEND ALTSEQ(*NONE)"),
        d("Key", "S", "10", "A"), rpgtest::calc("LOOKUP", "Key", "Arr", "", "", "", "  20"), rpgtest::kCalcLine},
       "4:"},
      {"RNF5092", "a CONST parameter as the index of LOOKUP",
       {nomain, d("Find", "PR", "", ""), sf("Idx", "", "10", "I", "CONST", "0"), cols({{6, "P"}, {7, "Find"}, {24, "B"}}),
        d("Find", "PI", "", ""), sf("Idx", "", "10", "I", "CONST", "0"), d("Arr", "S", "10", "A", "DIM(5)"),
        rpgtest::calc("LOOKUP", "'A'", "Arr(Idx)", "", "", "", "    20"), cols({{6, "P"}, {7, "Find"}, {24, "E"}})},
       "8:"},
      {"RNF0956", "a directive line between the lines of a continued literal",
       {d("Msg", "C", "", "", "CONST('Hello +"), "      /EJECT", cols({{6, "D"}, {44, "world')"}}), rpgtest::kCalcLine},
       "3:7"},
      {"RNF3824", "a procedure pointer named as a Java method",
       {d("Ptr", "S", "", "*", "PROCPTR"), d("Meth", "PR", "", "", "EXTPROC(*JAVA:'java.lang.String':Ptr)"),
        rpgtest::kCalcLine},
       "2:"},
      {"RNF5431", "graphic fields of CCSIDs 300 and 835 joined",
       {cols({{6, "H"}, {7, "CCSID(*GRAPH:300)"}}), d("G1", "S", "5", "G", "CCSID(300)"), d("G2", "S", "5", "G", "CCSID(835)"),
        rpgtest::calc("EVAL", "", "G1 = G1 + G2"), rpgtest::kCalcLine},
       "4:"},
      {"RNF5431", "graphic fields of CCSIDs 300 and 835 compared",
       {cols({{6, "H"}, {7, "CCSID(*GRAPH:300)"}}), d("G1", "S", "5", "G", "CCSID(300)"), d("G2", "S", "5", "G", "CCSID(835)"),
        rpgtest::calc("IF", "", "G1 = G2"), rpgtest::calc("ENDIF"), rpgtest::kCalcLine},
       "4:"},
      {"RNF7543", "*VARSIZE on a date parameter",
       {d("Show", "PR", "", "", "EXTPGM('SHOW')"), d("Day", "", "", "D", "OPTIONS(*VARSIZE)"), rpgtest::kCalcLine},
       "2:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + ": " + c.what);
    // Each source is verified whole, so a definition can be judged against lines before or after
    // it, as an interface is against its prototype.
    const std::vector<std::string> got = verify_lines(c.source).brief_with_notes();
    const std::string wanted = std::string(c.id) + "@" + c.at;
    EXPECT_TRUE(reports(got, wanted)) << "wanted " << wanted << ", got " << ::testing::PrintToString(got);
  }
}

// DIM on the flag a file keyword defined: the message names that keyword
// (the OFLIND message has no text with values to borrow from the next one).
TEST(MessageSites, AnArrayOfAFileFlagNamesTheKeyword) {
  // Unlike the tables above, this one also checks the wording of a message, so it carries the
  // keyword that must appear there.
  const struct {
    const char* id;
    std::string file;
    // Must equal the name inside the file keyword, because only then does the definition on the
    // next line meet the field that the keyword defined.
    const char* flag;
    const char* keyword;
  } cases[] = {
      {"RNF3367", rpgtest::program_file("CUST", "UF", "100", "DISK", "COMMIT(Flag)"), "Flag", "COMMIT"},
      {"RNF3369", rpgtest::program_file("QPRINT", "O", "132", "PRINTER", "OFLIND(Flag)"), "Flag", "OFLIND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Keeps the whole outcome instead of its short form, because the loop needs the id and the
    // full text of each message.
    const rpgtest::run_outcome out = verify_lines({c.file, d(c.flag, "S", "", "N", "DIM(2)"), rpgtest::kCalcLine});
    int found = 0;
    for (const rpgtest::event_message& m : out.messages) {
      // Other messages are passed over; their wording is not the subject here.
      if (m.id != c.id) continue;
      ++found;
      // Looks for the keyword anywhere in the text, so the sentence around it may change. A text
      // that named COMMIT for the OFLIND flag would fail.
      EXPECT_NE(m.text.find(c.keyword), std::string::npos) << m.text;
    }
    // Without this count the test would pass when the message is not reported at all, since the
    // check in the loop would not run. It also rejects a second report for the same definition.
    EXPECT_EQ(found, 1) << ::testing::PrintToString(out.brief());
  }
}

// The same files, pointers, dates, structures and interfaces used as they
// may be are clean.
TEST(MessageSites, FileConditionsAndDefinitionsThatHoldAreSilent) {
  const std::string nomain = cols({{6, "H"}, {7, "NOMAIN"}});
  const std::string string_class = "CLASS(*JAVA:'java.lang.String')";
  // Each source changes the one thing its faulty counterpart got wrong. The date is 2039-12-31,
  // the last day a two-digit year can hold, and 2050 goes to a field without DATFMT. A comment
  // line, not a directive, stands inside the continued literal, and /EJECT comes only after the
  // next complete definition. The second graphic field has CCSID 65535 in place of 835. LOOKUP
  // takes a standalone Idx as its index instead of a CONST parameter.
  const std::vector<std::pair<const char*, lines>> cases = {
      {"%EOF, %EQUAL and %FOUND of a keyed input file",
       {rpgtest::program_file("CUST", "IF", "100", "DISK"), d("Flag", "S", "", "N"),
        rpgtest::calc("EVAL", "", "Flag = %EOF(CUST) or %EQUAL(CUST)"), rpgtest::calc("EVAL", "", "Flag = %FOUND(CUST)"),
        rpgtest::kCalcLine}},
      {"a based structure's pointer defined after it",
       {ds("Rec", "", "", "BASED(RecPtr)"), sf("Code", "1", "5", "A"), d("RecPtr", "S", "", "*"),
        rpgtest::calc("EVAL", "", "Code = 'ABCDE'"), rpgtest::kCalcLine}},
      {"a date within the years of its format",
       {d("Due", "S", "", "D", "DATFMT(*YMD) INZ(D'2039-12-31')"), d("Iso", "S", "", "D", "INZ(D'2050-01-01')"),
        rpgtest::calc("EVAL", "", "Iso = Due"), rpgtest::kCalcLine}},
      {"a key of the array's type found by an index field of its own",
       {d("Arr", "S", "10", "A", "DIM(5) ASCEND"), d("Key", "S", "10", "A"), rpgtest::standalone("Idx", "10", "I", "0"),
        rpgtest::calc("LOOKUP", "Key", "Arr(Idx)", "", "", "", "    20"), rpgtest::calc("IF", "", "*IN20 and Idx > 0"),
        rpgtest::calc("ENDIF"), rpgtest::kCalcLine}},
      {"a directive after a statement whose keywords go on over a comment line",
       {d("Msg", "C", "", "", "CONST('Hello +"), "      * the rest of the text", cols({{6, "D"}, {44, "world')"}}),
        d("Flag", "S", "", "N", "INZ(*ON)"), "      /EJECT", rpgtest::kCalcLine}},
      {"graphic fields of CCSIDs 300 and 65,535 joined and compared",
       {cols({{6, "H"}, {7, "CCSID(*GRAPH:300)"}}), d("G1", "S", "5", "G", "CCSID(300)"),
        d("G3", "S", "5", "G", "CCSID(65535)"), rpgtest::calc("EVAL", "", "G1 = G1 + G3"),
        rpgtest::calc("IF", "", "G3 = G1"), rpgtest::calc("ENDIF"), rpgtest::kCalcLine}},
      {"a pointer of an exported structure starting at *NULL",
       {ds("Shared", "", "", "EXPORT"), sf("Ptr", "", "", "*", "INZ(*NULL)"), rpgtest::kCalcLine}},
      {"the main procedure named by a literal, with *VARSIZE on a string",
       {d("Main", "PR", "", "", "EXTPGM('MAINPGM')"), d("Text", "", "100", "A", "OPTIONS(*VARSIZE)"),
        d("Main", "PI", "", ""), d("Text", "", "100", "A", "OPTIONS(*VARSIZE)"), rpgtest::kCalcLine}},
      {"an interface of the prototype's class",
       {nomain, d("Take", "PR", "", ""), d("Obj", "", "", "O", string_class),
        cols({{6, "P"}, {7, "Take"}, {24, "B"}, {44, "EXPORT"}}), d("", "PI", "", ""),
        d("Obj", "", "", "O", string_class), cols({{6, "P"}, {7, "Take"}, {24, "E"}})}},
  };
  for (const auto& [what, source] : cases) {
    SCOPED_TRACE(what);
    // A new message on one of these sources fails here even if its id appears nowhere in the
    // tests, so the sources have to be clean in every respect, not just in the one described.
    EXPECT_EQ(verify_lines(source).brief(), rpgtest::briefs{});
  }
}

}  // namespace

}  // namespace messagesites_test
