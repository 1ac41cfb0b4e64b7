// The corpus of realistic valid programs: each verified through the rpgverify
// program gives no message of severity 20 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace corpus_test {
namespace {

namespace fs = std::filesystem;

// Lists the programs lying directly in the corpus folder. The iterator does not descend, so the
// /COPY member qcpysrc/consts.rpgle, which has a matching extension, is not verified as a program
// of its own.
std::vector<fs::path> corpus_sources() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(RPG_CORPUS_DIR)) {
    if (!e.is_regular_file()) continue;
    // The extension is lowered before the comparison, so ORDERS.RPGLE counts as well as
    // orders.rpgle; the path handed on keeps its own spelling.
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".rpgle" || ext == ".sqlrpgle") out.push_back(e.path());
  }
  // Directory iteration has no specified order. Sorting makes the order of runs, and so of
  // reported failures, the same from one run to the next.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs the program itself through a shell rather than calling the verifier in this process, so its
// options, its events file and its exit status are tested too.
TEST(Corpus, ValidProgramsGiveNoErrors) {
  const auto sources = corpus_sources();
  // Without this check an empty folder would let the test pass, because the loop below would have
  // nothing to run.
  ASSERT_FALSE(sources.empty());
  testsupport::TempDir temp("rpgcorpus");
  for (const auto& source : sources) {
    SCOPED_TRACE(source.filename().string());
    // The events file goes to the temporary folder under the source's stem, so orders.rpgle gives
    // orders.EVT and the corpus folder gets no output from here.
    const fs::path events = temp.path() / (source.stem().string() + ".EVT");
    // The single quotes make the shell take a path with blanks as one argument; they rely on the
    // paths holding no single quote themselves. The program's own output is discarded, since the
    // messages are read from the events file.
    const std::string command = std::string("'") + RPGVERIFY_PROGRAM + "' -e '" + events.string() + "' '" +
                                source.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited by itself, so this has to hold
    // first. As an ASSERT it ends the whole test, and the remaining sources are not run.
    ASSERT_TRUE(WIFEXITED(status));
    const int result = WEXITSTATUS(status);
    const auto messages = rpgtest::parse_events(testsupport::readFile(events));
    // EXPECT rather than ASSERT, so one run shows every message of a failing source, together with
    // the messages of the sources after it.
    for (const auto& m : messages) {
      EXPECT_LT(m.severity, 20) << m.id << " at " << m.file << "/" << m.line << ": " << m.text;
    }
    // The exit status is checked apart from the messages: a run that ends with another result
    // fails here even if its events file lists nothing severe.
    EXPECT_TRUE(result == 0 || result == 9) << "result " << result;
  }
}

// Small programs with one known fault each, verified through the rpgverify
// program beside a copy of the corpus' /COPY member: the messages and their
// lines ("ID@line") are the ones expected, nothing more.
struct faulty_program {
  // Shown by SCOPED_TRACE when a row fails; it takes no part in the comparison.
  const char* name;
  std::vector<std::string> source;
  // Compared as a whole vector, so order and repetition count. An empty list also stands for an
  // expected exit status of 0, a filled one for 1.
  std::vector<std::string> expected;
};

// Further files beside the source: path in the folder -> lines.
using folder_files = std::map<std::string, std::vector<std::string>>;

// Builds a folder of its own for each call, writes the program and the files beside it, runs the
// verifier there and returns the messages as "ID@line". The exit status goes through result, which
// is written without a check and so must not be null; it becomes -1 when the process did not exit
// by itself.
std::vector<std::string> verify_through_program(const std::vector<std::string>& source, int* result,
                                                const folder_files& beside = {}) {
  testsupport::TempDir temp("rpgfaulty");
  fs::create_directories(temp.path() / "qcpysrc");
  // The programs name this member as QCPYSRC,CONSTS in upper case while folder and file are in
  // lower case, so the verifier has to match them across case. A failed copy throws and fails the
  // test before the verifier is started.
  fs::copy_file(fs::path(RPG_CORPUS_DIR) / "qcpysrc" / "consts.rpgle", temp.path() / "qcpysrc" / "consts.rpgle");
  for (const auto& [path, lines] : beside) {
    // A key such as "qddssrc/notes.pf" names a folder that does not exist yet, and opening a
    // stream does not create it.
    fs::create_directories((temp.path() / path).parent_path());
    std::ofstream out(temp.path() / path, std::ios::binary);
    for (const auto& line : lines) out << line << '\n';
  }
  const fs::path file = temp.path() / "faulty.rpgle", events = temp.path() / "faulty.EVT";
  {
    // The surrounding braces end the stream's life before the command is run. That flushes and
    // closes the file; otherwise the verifier could read an incomplete program.
    std::ofstream out(file, std::ios::binary);
    for (const auto& line : source) out << line << '\n';
  }
  // The verifier is started from inside the folder and given a bare file name, so members and
  // descriptions are looked for beside the program. With && it does not run at all if the change
  // of folder fails.
  const std::string command = "cd '" + temp.path().string() + "' && '" + RPGVERIFY_PROGRAM + "' -e '" +
                              events.string() + "' faulty.rpgle > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  *result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The end-of-run notes (names the program never uses) are left out; a
  // run with only them ends with the warnings result.
  const auto all = rpgtest::parse_events(testsupport::readFile(events));
  // The full list is kept beside the shortened one because the next step must tell a run that had
  // nothing but notes from a run without any message.
  const auto messages = rpgtest::without_end_notes(all);
  // A run with one note and the warnings result leaves messages empty and all filled, and is
  // turned into a clean one. If all is empty too, nothing explains the warnings result, so it is
  // passed on unchanged for the caller's check to see.
  if (messages.empty() && !all.empty() && *result == rpgcheck::kRunWarnings) *result = rpgcheck::kRunClean;
  std::vector<std::string> out;
  // Only identifier and line are kept, so a change to a message's text, severity or file name does
  // not show in these tests.
  for (const auto& m : messages) out.push_back(m.id + "@" + std::to_string(m.line));
  return out;
}

TEST(Corpus, FaultyProgramsGiveTheirMessages) {
  const std::vector<std::string> order_t = {
      "      /COPY QCPYSRC,CONSTS",
      "     D Order_t         DS                  QUALIFIED TEMPLATE",
      "     D  id                            7P 0",
      "     D  lines                              LIKEDS(OrderLine_t) DIM(MAX_LINES)",
      "     D Orders          DS                  LIKEDS(Order_t) DIM(10)",
      "     D Order           DS                  LIKEDS(Order_t)",
      "     D n               S             10I 0"};
  // Puts a body between the shared definitions and a fixed ending that sets *inlr. It works on a
  // copy of the definitions, so the cases do not affect one another.
  auto program = [&order_t](std::initializer_list<std::string> body) {
    std::vector<std::string> all = order_t;
    all.push_back("      /FREE");
    all.insert(all.end(), body);
    all.push_back("        *inlr = *on;");
    all.push_back("      /END-FREE");
    return all;
  };
  // A free-form line with text after column 80, and one with a comment there.
  auto beyond_80 = [](const std::string& text, const std::string& after) {
    // The text must not be longer than 80 characters, because the subtraction is unsigned and
    // would wrap to a huge count. "        n = 1 +" has 15 characters, so 65 blanks follow and the
    // added text begins in column 81.
    return text + std::string(80 - text.size(), ' ') + after;
  };
  const faulty_program cases[] = {
      {"the same program without a fault", program({"        n = %elem(Orders(2).lines);"}), {}},
      {"text after column 80 of a continued free-form statement",
       program({beyond_80("        n = 1 +", "junk"), "            2;"}), {"RNF5501@9"}},
      {"a comment after column 80 of a continued free-form statement",
       program({beyond_80("        n = 1 +", "// first part"), "            2;"}), {}},
      {"a subfield the structure does not have", program({"        Order.lines(2).nope = 1;"}), {"RNF7030@9"}},
      {"a subfield of an element of a structure array", program({"        n = Orders(n).count;"}), {"RNF7030@9"}},
      {"an unknown subfield as %ELEM's argument", program({"        n = %elem(Orders(1).items);"}), {"RNF7030@9"}},
      {"a word after a named constant's value",
       {"     D Limit           C                   500 units", "      /FREE", "        *inlr = *on;",
        "      /END-FREE"},
       {"RNF3312@1"}},
      // A call without its parentheses is the call's fault; the ";" after
      // it still ends the statement.
      {"a built-in without its parentheses", program({"        n = %trim;", "        n = 2;"}), {"RNF0316@9"}},
      {"a continued literal whose statement ends",
       {"     D Title           C                   CONST('Monthly sales report +",
        "     C                   EVAL      *INLR = *ON"},
       {"RNF0267@1", "RNF0616@1"}},
      // The value of a call of literals is the named constant's value: K is 12.
      {"an index above the dimension given by a folded constant",
       {"     D K               C                   %LEN('abcdefghijkl')",
        "     D Week            S              5A   DIM(7)", "     D Month           S              5A   DIM(K)",
        "     D Name            S              5A", "     C                   EVAL      Name = Month(12)",
        "     C                   EVAL      Name = Week(K)", "     C                   EVAL      *INLR = *ON"},
       {"RNF0530@6"}},
      // %GRAPH of a literal is known now (its characters only on the host);
      // %SIZE of a structure defined further down is its stated length.
      {"values of calls in named constants",
       {"     H CCSID(*GRAPH : 835)",
        "     D Label           C                   %GRAPH(X'42C142C1')",
        "     D Size            C                   %SIZE(Header)",
        "     D Bytes           S              1A   DIM(Size)", "     D Header          DS            40",
        "     D  Title                        40A", "     D B               S              1A",
        "     C                   EVAL      B = Bytes(40)", "     C                   EVAL      B = Bytes(41)",
        "     C                   EVAL      *INLR = *ON"},
       {"RNF3370@2", "RNF0530@9"}},
      // Without a graphic CCSID %GRAPH has no value; refused arguments of a
      // named constant's call are reported at the argument.
      {"calls in named constants that have no value",
       {"     D Label           C                   %GRAPH('Total')",
        "     D Part            C                   %SUBST('ABC' : 4)",
        "     D Short           C                   %DEC(5 : 31 : 2)",
        "     D Stamp           S               Z",
        "     D Days            C                   %DIFF(Stamp : Stamp : *DAYS)",
        "     D Past            C                   %CHECK('a' : 'abc' : 4)",
        "     D Beyond          C                   %CHECK('a' : 'abc' : 5)",
        "     D Digits          C                   %CHAR(5)",
        "     D Nothing         C                   %SCAN('a' : '')",
        "     C                   EVAL      *INLR = *ON"},
       // A definition's %CHECK may start one past the end of its base; its
       // %CHAR converts no number.
       // %DIFF of two fields varies when the program runs: no constant.
       {"RNF0565@1", "RNF0364@2", "RNF0328@3", "RNF0582@5", "RNF0314@5", "RNF0569@7", "RNF0386@8", "RNF0348@9"}},
      {"an operation of fixed-form calculations in a free-form statement", program({"        z-add 1 n;"}),
       {"RNF5503@9"}},
      {"a field named like a fixed-form operation assigned in free form",
       {"     D Move            S             10I 0", "      /FREE", "        move = 1;", "        *inlr = *on;",
        "      /END-FREE"},
       {}},
      {"a qualified name ending with a period", program({"        n = Order.id.;"}), {"RNF0623@9"}},
      {"two periods in a row in a qualified name", program({"        n = Order..id;"}), {"RNF0623@9"}},
      {"a date format that is no edit order as DATEDIT",
       {"     H DATEDIT(*ISO)", "     C                   EVAL      *INLR = *ON"}, {"RNF1008@1"}},
      {"an array of run-time dimension without a pointer to its storage",
       {"     D Ptr             S               *", "     D Names           S             10A   DIM(*)",
        "     D Items           S             10A   DIM(*) BASED(Ptr)",
        "     C                   EVAL      Items(1) = Names(1)", "     C                   EVAL      *INLR = *ON"},
       {"RNF3484@2"}},
      {"a date literal compared with a character literal",
       {"     C     D'2024-01-31' COMP      '2024-01-31'                           50",
        "     C                   EVAL      *INLR = *IN50"},
       {"RNF5399@1"}},
      {"date literals compared",
       {"     C     D'2024-01-31' COMP      D'2024-02-01'                          50",
        "     C                   EVAL      *INLR = *IN50"},
       {}},
      {"a program called with its own name as the parameter list",
       {"     D PgmName         S             10A   INZ('ORDPGM')",
        "     C                   CALL      PgmName       PgmName",
        "     C                   SETON                                        LR"},
       {"RNF5385@2"}},
      // Later additions to the language that the verifier reports.
      {"a data area named by a literal",
       {"     D LastOrder       S              7P 0 DTAARA('LASTORDNO')",
        "     C                   EVAL      *INLR = *ON"},
       {"RNF3343@1"}},
      {"a data structure of a stated length without subfields, a buffer",
       {"     D Work            DS            80", "     C                   EVAL      *INLR = *ON"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as a value that neither expectation accepts; the call on the next line fills it in,
    // so the check of the result has to come after that call.
    int result = -1;
    EXPECT_EQ(verify_through_program(c.source, &result), c.expected);
    EXPECT_EQ(result, c.expected.empty() ? 0 : 1);
  }
}

// Arguments of prototyped calls against the prototype's parameters: a
// CONST parameter takes any value of its type, a parameter passed by
// reference a field of its own type and length that may be changed, *OMIT
// only where OPTIONS(*OMIT) allows it.
TEST(Corpus, PrototypedCallsPassWhatTheirParametersTake) {
  // These 23 lines pair each parameter with fields that differ from it in one respect. Against
  // GetCust's 7P 0 CustNo stand Count with 5 digits and Total with the same digits but NOOPT;
  // against its 30A Name stands Short with 10A. Few is shorter than the arrays of Lookup and Keep
  // in both element length and dimension, but only Lookup's has *VARSIZE.
  const std::vector<std::string> definitions = {
      "     D SendMsg         PR                  EXTPGM('SNDMSG')",
      "     D  Text                         80A   CONST",
      "     D  Len                          10I 0 CONST",
      "     D GetCust         PR                  EXTPGM('GETCUST')",
      "     D  CustNo                        7P 0",
      "     D  Name                         30A",
      "     D  Found                          N   OPTIONS(*OMIT)",
      "     D Lookup          PR              N",
      "     D  Key                           7P 0 VALUE",
      "     D  Names                        30A   DIM(5) OPTIONS(*VARSIZE)",
      "     D Keep            PR",
      "     D  List                         30A   DIM(5)",
      "     D StrLen          PR            10I 0 EXTPROC(*JAVA:'java.lang.String':",
      "     D                                     'length')",
      "     D Str             S               O   CLASS(*JAVA:'java.lang.String')",
      "     D CustNo          S              7P 0",
      "     D Name            S             30A",
      "     D Short           S             10A",
      "     D Few             S             10A   DIM(2)",
      "     D Flag            S               N",
      "     D Count           S              5P 0",
      "     D Total           S              7P 0 NOOPT",
      "     D n               S             10I 0"};
  // The statement of each case follows the definitions (and /FREE).
  auto program = [&definitions](const std::string& statement, bool free_form) {
    // Copied so that the definitions stay as they are for the next case.
    std::vector<std::string> all = definitions;
    if (free_form) {
      all.insert(all.end(), {"      /FREE", "        " + statement, "        *inlr = *on;", "      /END-FREE"});
    } else {
      // The prefix is 25 characters long, so the operation starts in column 26. The statements of
      // the fixed-form cases pad CALLP to ten characters, which puts the operand in column 36.
      all.insert(all.end(), {"     C                   " + statement, "     C                   EVAL      *INLR = *ON"});
    }
    return all;
  };
  // A row gives its message identifiers without a line, since the line depends on the form the
  // statement is written in; the loop adds it.
  struct call_case {
    const char* name;
    std::string statement;
    // Chooses how the statement is wrapped: between /FREE and /END-FREE, or behind a C in column
    // 6. It therefore also decides the line on which the statement stands.
    bool free_form;
    std::vector<std::string> expected;
  };
  // The first five rows are calls that have to pass, the others have one mismatch each. They are
  // best read in pairs: CustNo + 1 is accepted for Lookup's VALUE parameter and refused for
  // GetCust's parameter by reference, and Few is accepted by Lookup and refused by Keep.
  const call_case cases[] = {
      {"fields of the parameters' types", "CALLP     GetCust(CustNo: Name: Flag)", false, {}},
      {"*OMIT where the parameter takes it", "CALLP     GetCust(CustNo: Name: *OMIT)", false, {}},
      {"literals and expressions for CONST parameters", "CALLP     SendMsg('Hello': %len(Name) + 1)", false, {}},
      {"a longer field by reference, a smaller array for *VARSIZE", "Flag = Lookup(CustNo + 1: Few);", true, {}},
      {"the object of a Java method", "n = StrLen(Str);", true, {}},
      {"a character value for a numeric CONST parameter", "CALLP     SendMsg(Name: 'five')", false, {"RNF7536"}},
      {"a literal for a parameter passed by reference", "CALLP     GetCust(1234: Name: Flag)", false, {"RNF7542"}},
      {"an expression for a parameter passed by reference", "GetCust(CustNo + 1: Name: Flag);", true, {"RNF7542"}},
      {"a number of other digits by reference", "CALLP     GetCust(Count: Name: Flag)", false, {"RNF7535"}},
      {"a shorter field by reference", "CALLP     GetCust(CustNo: Short: Flag)", false, {"RNF7535"}},
      {"a shorter array by reference", "Keep(Few);", true, {"RNF7535"}},
      {"*OMIT for a parameter without OPTIONS(*OMIT)", "CALLP     SendMsg(*OMIT: 5)", false, {"RNF5408"}},
      {"a NOOPT field for a parameter without NOOPT", "CALLP     GetCust(Total: Name: Flag)", false, {"RNF5423"}},
      {"a Java instance method without its object", "n = StrLen();", true, {"RNF7588"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int result = -1;
    std::vector<std::string> expected;
    const std::size_t line = definitions.size() + (c.free_form ? 2 : 1);
    for (const auto& id : c.expected) expected.push_back(id + "@" + std::to_string(line));
    EXPECT_EQ(verify_through_program(program(c.statement, c.free_form), &result), expected);
    EXPECT_EQ(result, c.expected.empty() ? 0 : 1);
  }
}

// A program field written to a described record must be varying where the
// description's field is (VARLEN), and fixed where it is fixed.
TEST(Corpus, FieldsWrittenToADescribedRecordHaveItsVaryingForm) {
  // The program names just the file NOTES; its record format and fields come from this
  // description, which is written to qddssrc in the program's folder. NTEXT is the field with
  // VARLEN, so it is the one the two programs below define differently.
  const folder_files notes = {{"qddssrc/notes.pf",
                               {"     A          R NOTEREC", "     A            NKEY           5P 0",
                                "     A            NTEXT         50A         VARLEN", "     A          K NKEY"}}};
  // The two programs differ in their second line alone, the definition of NTEXT, so a difference
  // in the messages can come only from VARYING.
  auto program = [](const std::string& text_definition) {
    return std::vector<std::string>{"     FNOTES     O    E           K DISK", text_definition,
                                    "     C                   EVAL      NTEXT = 'Called back'",
                                    "     C                   WRITE     NOTEREC",
                                    "     C                   SETON                                        LR"};
  };
  // Shared by both runs, and each call overwrites it. Each check of the result therefore has to
  // stay directly after its own call.
  int result = -1;
  EXPECT_EQ(verify_through_program(program("     D NTEXT           S             50A   VARYING"), &result, notes),
            std::vector<std::string>{});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(verify_through_program(program("     D NTEXT           S             50A"), &result, notes),
            std::vector<std::string>{"RNF6299@1"});
  EXPECT_EQ(result, 1);
}

}  // namespace

}  // namespace corpus_test
