// The notes at the end of a run, through the entry: names defined and never
// used, record formats no statement names, files the program blocks, files
// whose description asks for more, and programs with nothing that ends them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"
#include "platform/testsupport/testsupport.h"

namespace endnotes_test {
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
std::string field(const std::string& name, const std::string& digits, const std::string& decimals = "0") {
  return cols({{6, "D"}, {7, name}, {24, "S"}, {40 - static_cast<int>(digits.size()), digits}, {42, decimals}});
}
const std::string& kLr = rpgtest::kCalcLine;
const std::string kData = cols({{6, "D"}, {7, "Rec"}, {24, "DS"}});
const std::string kDataText = cols({{6, "D"}, {8, "RecText"}, {38, "80"}});

lines corpus_member(const std::string& name) {
  std::istringstream in(testsupport::readFile(std::filesystem::path(RPG_CORPUS_DIR) / "qddssrc" / name));
  lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct note_case {
  const char* name;
  lines source;
  briefs expected;  // every message, the end-of-run notes among them
};

void run_cases(const note_case* begin, const note_case* end,
               const std::map<std::string, lines>& members = {}) {
  for (const note_case* k = begin; k != end; ++k) {
    SCOPED_TRACE(k->name);
    const rpgtest::run_outcome run = verify_lines(k->source, members);
    EXPECT_EQ(run.brief_with_notes(), k->expected) << run.events;
    // Notes only: the run ends with the warnings result, never with errors.
    if (!k->expected.empty() && run.messages.empty()) { EXPECT_EQ(run.result, rpgcheck::kRunWarnings); }
  }
}

TEST(EndOfRunNotes, EntriesDefinedAndNeverUsed) {
  const note_case cases[] = {
      {"a field nothing uses", {field("Count", "5"), kLr}, {"RNF7031@1:7"}},
      {"a field a calculation changes", {field("Count", "5"), c("ADD", "", "1", "Count"), kLr}, {}},
      {"a subfield nothing uses", {kData, kDataText, c("EVAL", "", "Rec = *BLANKS"), kLr}, {"RNF7031@2:8"}},
      {"a subroutine no EXSR calls", {kLr, c("BEGSR", "Init"), c("ENDSR")}, {"RNF7031@2:12"}},
      {"a subroutine EXSR calls", {c("EXSR", "", "Init"), kLr, c("BEGSR", "Init"), c("ENDSR")}, {}},
      {"a parameter list no CALL names",
       {field("Opt", "3"), c("ADD", "", "1", "Opt"), c("PLIST", "TrPl"), c("PARM", "", "", "Opt"), kLr},
       {"RNF7031@3:12"}},
      {"the program's entry list",
       {field("Opt", "3"), c("ADD", "", "1", "Opt"), c("PLIST", "*ENTRY"), c("PARM", "", "", "Opt"), kLr}, {}},
      {"a key list nothing names",
       {field("Count", "5"), c("ADD", "", "1", "Count"), c("KLIST", "Keys"), c("KFLD", "", "", "Count"), kLr},
       {"RNF7031@3:12"}},
      {"a file nothing reads or writes", {file("TRANS", "IF", "80", "DISK"), kLr}, {"RNF7031@1:1", "RNF7086@1:1"}},
      {"a printer file output lines write", {file("REPORT", "O", "132", "PRINTER"), kLr,
        cols({{6, "O"}, {7, "REPORT"}, {17, "T"}, {22, "LR"}, {42, "1"}}), cols({{6, "O"}, {51, "3"}, {53, "'END'"}})}, {"RNF2318@1:1"}},
      {"a prototype nothing calls",
       {cols({{6, "D"}, {7, "Helper"}, {24, "PR"}, {44, "EXTPGM('HELPER')"}}), kLr}, {"RNF7031@1:7"}},
      {"an array loaded from a file and never used names the file",
       {file("RATES", "IT", "80", "DISK"), cols({{6, "D"}, {7, "Rate"}, {24, "S"}, {38, "10"}, {44, "DIM(8) FROMFILE(RATES)"}}),
        kLr},
       {"RNF7086@1:1", "RNF7083@2:7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A free-form DSPLY may show an expression; the names in it are used and
// its operands are checked as any expression's.
TEST(EndOfRunNotes, NamesInAFreeFormDisplayedExpression) {
  const std::string area = "     DArea             S             10    INZ('X')";
  auto free = [&](const std::string& statement) {
    return lines{area, "      /FREE", "        " + statement, "        *inlr = *on;", "      /END-FREE"};
  };
  auto with_reply = [&](const std::string& statement) {
    return lines{area, "     DReply            S              1", "      /FREE", "        " + statement,
                 "        *inlr = *on;", "      /END-FREE"};
  };
  const note_case cases[] = {
      {"a name in parentheses", free("dsply (Area);"), {}},
      {"a concatenation", free("dsply ('(' + Area + ')');"), {}},
      {"a built-in function", free("dsply %trim(Area);"), {}},
      {"a name alone", free("dsply Area;"), {}},
      {"a name no definition gives", free("dsply ('(' + Nope + ')');"), {"RNF7030@3:22", "RNF7031@1:7"}},
      {"operands that do not suit", free("dsply ('(' + 1);"), {"RNF7421@3:22", "RNF7031@1:7"}},
      {"a queue and a response after the expression", with_reply("dsply ('(' + Area + ')') 'QSYSOPR' Reply;"), {}},
      {"a name no definition gives, then a response", with_reply("dsply %trim(Nope) 'QSYSOPR' Reply;"),
       {"RNF7030@4:21", "RNF7031@1:7"}},
      {"an operand too many after the expression", with_reply("dsply %trim(Area) 'QSYSOPR' Reply Area;"),
       {"RNF5507@4:43"}},
      // No queue is written as a blank or an empty literal, and a message
      // that is more than one name or literal needs parentheses.
      {"a blank queue before the response", with_reply("dsply Area ' ' Reply;"), {}},
      {"an empty queue before the response", with_reply("dsply Area '' Reply;"), {}},
      {"an empty queue after a message in parentheses", with_reply("dsply ('Area: ' + Area) '' Reply;"), {}},
      {"an expression without parentheses", with_reply("dsply 'Area: ' + Area;"),
       {"RNF5024@4:24", "RNF7031@1:7", "RNF7031@2:7"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

// A procedure the module exports is called from outside: its prototype is
// no unused name.
TEST(EndOfRunNotes, ExportedProceduresAreUsed) {
  const lines module = {cols({{6, "H"}, {7, "NOMAIN"}}),
                        cols({{6, "D"}, {7, "GetTotal"}, {24, "PR"}, {39, "7"}, {42, "2"}}),
                        cols({{6, "P"}, {7, "GetTotal"}, {24, "B"}, {44, "EXPORT"}}),
                        cols({{6, "D"}, {7, "GetTotal"}, {24, "PI"}, {39, "7"}, {42, "2"}}),
                        cols({{6, "C"}, {26, "RETURN"}, {36, "0"}}),
                        cols({{6, "P"}, {7, "GetTotal"}, {24, "E"}})};
  const rpgtest::run_outcome run = verify_lines(module);
  EXPECT_EQ(run.brief_with_notes(), briefs{}) << run.events;
}

TEST(EndOfRunNotes, SequentialFilesTheProgramBlocks) {
  const note_case cases[] = {
      {"a file read forward only", {file("TRANS", "IF", "80", "DISK"), kData, kDataText, c("READ", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7086@1:1", "RNF7031@3:8", "RNF7031@4:75"}},
      {"a file the program positions in",
       {file("TRANS", "IF", "80", "DISK"), kData, kDataText, field("Key", "5"), c("ADD", "", "1", "Key"),
        c("SETLL", "Key", "TRANS"), c("READ", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7031@3:8", "RNF7031@7:75"}},
      {"a file read backwards", {file("TRANS", "IF", "80", "DISK"), kData, kDataText, c("READP", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7031@3:8", "RNF7031@4:75"}},
      {"BLOCK given", {file("TRANS", "IF", "80", "DISK", "BLOCK(*YES)"), kData, kDataText, c("READ", "", "TRANS", "Rec", "    99"), kLr},
       {"RNF7031@3:8", "RNF7031@4:75"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(EndOfRunNotes, ProgramsWithNothingThatEndsThem) {
  const std::string input_record = cols({{6, "I"}, {7, "TRANS"}, {17, "NS"}, {21, "01"}});
  const std::string input_field = cols({{6, "I"}, {41, "1"}, {45, "80"}, {49, "RecText"}});
  const note_case cases[] = {
      {"no LR, no RETURN", {field("Count", "5"), c("ADD", "", "1", "Count")}, {"RNF7023@1:1"}},
      {"LR set in a column", {field("Count", "5"), c("ADD", "", "1", "Count"), kLr}, {}},
      {"LR set by an expression", {field("Count", "5"), c("ADD", "", "1", "Count"), c("EVAL", "", "*INLR = *ON")}, {}},
      {"a RETURN", {field("Count", "5"), c("ADD", "", "1", "Count"), c("RETURN")}, {}},
      {"a primary file the cycle reads to its end",
       {file("TRANS", "IP", "80", "DISK"), cols({{6, "D"}, {7, "RecText"}, {24, "S"}, {38, "80"}}), input_record,
        input_field, c("MOVE", "", "RecText", "RecText")},
       {"RNF7086@1:1", "RNF7031@3:21"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(EndOfRunNotes, FilesWhoseDescriptionAsksForMore) {
  const std::string input_record = cols({{6, "I"}, {7, "TRANS"}, {17, "NS"}, {21, "01"}});
  const std::string input_field = cols({{6, "I"}, {41, "1"}, {45, "80"}, {49, "RecText"}});
  const std::string text = cols({{6, "D"}, {7, "RecText"}, {24, "S"}, {38, "80"}});
  const note_case cases[] = {
      {"a primary file without input specifications", {file("TRANS", "IP", "80", "DISK"), kLr},
       {"RNF7430@1:1", "RNF7031@1:1", "RNF7086@1:1"}},
      {"a primary file with input specifications",
       {file("TRANS", "IP", "80", "DISK"), text, input_record, input_field, c("MOVE", "", "RecText", "RecText"), kLr},
       {"RNF7086@1:1", "RNF7031@3:21"}},
      {"a display file that passes indicators",
       {file("SCREEN", "CF", "80", "WORKSTN"), kData, kDataText, c("READ", "", "SCREEN", "Rec", "    99"), kLr},
       {"RNF7089@1:1", "RNF7031@3:8", "RNF7031@4:75"}},
      {"a display file with PASS(*NOIND)",
       {file("SCREEN", "CF", "80", "WORKSTN", "PASS(*NOIND)"), kData, kDataText, c("READ", "", "SCREEN", "Rec", "    99"), kLr},
       {"RNF7031@3:8", "RNF7031@4:75"}},
  };
  run_cases(std::begin(cases), std::end(cases));
}

TEST(EndOfRunNotes, RecordFormatsNoStatementNames) {
  const std::map<std::string, lines> members = {{"qddssrc/custmast.pf", corpus_member("custmast.pf")}};
  const std::string master = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "UF"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
  const std::string key = field("Wanted", "7");
  const note_case cases[] = {
      {"a format the program reads only by the file's name",
       {master, key, c("ADD", "", "1", "Wanted"), c("CHAIN", "Wanted", "CUSTMAST", "", "  99"), kLr},
       {"RNF7066@1:1", "RNF7031@4:73"}},
      {"a format the program updates",
       {master, key, c("ADD", "", "1", "Wanted"), c("CHAIN", "Wanted", "CUSTMAST", "", "  99"), c("UPDATE", "", "CUSTREC"), kLr},
       {"RNF7031@4:73"}},
      {"a file used only through its record format",
       {cols({{6, "F"}, {7, "CUSTMAST"}, {17, "O"}, {22, "E"}, {36, "DISK"}}), c("WRITE", "", "CUSTREC"), kLr},
       {"RNF7086@1:1"}},
  };
  run_cases(std::begin(cases), std::end(cases), members);
}

}  // namespace

}  // namespace endnotes_test
