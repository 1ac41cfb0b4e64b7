// The source editor as a user walks it, from the staged program with its
// real command line, profile and plug-ins, on a fresh account, driven by a
// UI script: a bundled display file opened and coloured, a faulty one
// verified with its messages in the error list and beside their lines, and
// a member of the stand-in host opened, changed and saved back through the
// host menus' commands. The pictures stay beside the test program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>

#include "platform/testsupport/scriptrun.h"
#include "standins/host/hostprograms.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

// The script lines of a command typed on the editor's command line.
std::string typed(const std::string& command) { return "click Command\ntype " + command + "\nkey Enter\n"; }

class EditorRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun edit(const std::vector<std::string>& arguments, const std::string& script) {
    return testsupport::runScript(account_.start((kStage / "bin" / "merrowedit").string(), arguments), script);
  }
  std::string picture(const char* name) const { return (account_.work() / name).string(); }
  void keep(const char* name, const char* as) const {
    testsupport::keepPicture(account_.work() / name, TEST_OUTPUT_DIR, as);
  }
  // The communication daemon the host requests started ends with the test.
  void TearDown() override {
    testsupport::runScript(account_.start((kStage / "bin" / "hostdaemon").string(), {"/exit"}), "");
  }
  // What the workbench temporary folder holds besides the events files the
  // error list keeps while its history names them, one name a line.
  std::string leftInTemporaryFolder() const {
    std::string left;
    std::error_code ec;
    const fs::path folder = account_.path() / "tmp" / ("ostrin-tmp-" + std::to_string(::geteuid()));
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() != ".EVT") left += entry.path().filename().string() + "\n";
    return left;
  }
  testsupport::FreshAccount account_{"editor-road"};
};

TEST_F(EditorRoad, ABundledDisplayFileOpensColouredAndAFaultyOneVerifiesIntoTheErrorList) {
  fs::copy_file(kStage / "samples" / "CUSTLIST.dds", account_.work() / "CUSTLIST.dds");
  const testsupport::ScriptRun opened = edit({"/ST", "DSPF", "CUSTLIST.dds"},
                                             "expect CUSTLIST.dds\n"
                                             "expect SFLCTL(CUSTSFL)\n"
                                             "shot " + picture("custlist.png") + "\n"
                                             "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened, 0), "");
  keep("custlist.png", "road-editor-custlist.png");

  fs::copy_file(kStage / "samples" / "ORDERR.dds", account_.work() / "ORDERR.dds");
  const std::string before = testsupport::readFile(account_.work() / "ORDERR.dds");
  const testsupport::ScriptRun verified = edit(
      {"/ST", "DSPF", "ORDERR.dds"},
      "click Command\n"
      "type ZOLSLX X\n"
      "key Enter\n"
      "expect Error List\n"
      "expect DDS7554E The keyword is not allowed\n"
      "expect DDS5237E\n"
      "expect DDS7813E\n"
      "expect DDS7486E\n"
      "shot " + picture("verify.png") + "\n"
      "double DDS5237E The field name is already used in this record format.\n"
      "expect verified\n"
      "dump\n"
      "shot " + picture("messages.png") + "\n"
      // The message shown beside its line changed no line of the source:
      // QUIT ends the editor at once (the wait is never reached).
      "click " + (account_.work() / "ORDERR.dds").string() + "\n" +
      typed("QUIT") +
      "wait 10000\n");
  EXPECT_FALSE(verified.timedOut);
  EXPECT_EQ(verified.status, 0) << verified.err;
  EXPECT_EQ(verified.err.find("ui-script:"), std::string::npos) << verified.err;
  EXPECT_EQ(verified.out.find("EDT0008E"), std::string::npos) << verified.out;
  // The message opened stands beside its line in the editor's window.
  EXPECT_TRUE(std::regex_search(verified.out, std::regex("element message \" *DDS5237E[^\"]*\" row 13 ")))
      << verified.out;
  EXPECT_EQ(testsupport::readFile(account_.work() / "ORDERR.dds"), before);
  // The verify asked for no listing, and none stays in the temporary folder.
  EXPECT_EQ(leftInTemporaryFolder(), "");
  keep("verify.png", "road-editor-errorlist.png");
  keep("messages.png", "road-editor-messages.png");
  keep("messages-2.png", "road-editor-messages-2.png");
}

// The reference help of the display file editor ("H", "LR", "LC") is not
// part of the system: asking for it names the help file that could not be
// added on the message line, and nothing else opens.
TEST_F(EditorRoad, ReferenceHelpThatIsNotThereIsNamedOnTheMessageLine) {
  fs::copy_file(kStage / "samples" / "CUSTLIST.dds", account_.work() / "CUSTLIST.dds");
  const testsupport::ScriptRun run = edit({"/ST", "DSPF", "CUSTLIST.dds"},
                                          "expect SFLCTL(CUSTSFL)\n" + typed("ZOLSLX LC") +
                                              "expect The help libraries ZOLSC400.IDM could not be added\n"
                                              "shot " + picture("nohelp.png") + "\n" + typed("ZOLSLX LR") +
                                              "expect The help libraries ZOLSR400.IDM could not be added\n"
                                              "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("nohelp.png", "road-editor-no-reference-help.png");
}

// A prompted line's fields are checked as they are typed, in the form the
// line takes them: "n1" in the first indicator field is the line's "N01"
// and draws no message; "1x" in the next one is no indicator and says so
// while it is typed. Leaving the first field puts its line form back.
TEST_F(EditorRoad, APromptFieldIsCheckedWhileTypedInTheFormTheLineTakes) {
  const std::string member = "     A          R REC1\n"
                             "     A            FLD1          10A  B  3  2\n";
  std::ofstream(account_.work() / "T.dspf") << member;
  const char* twoDigits = "The indicator must be two digits from 01 to 99.";
  const testsupport::ScriptRun run = edit({"/ST", "DSPF", "T.dspf"},
                                          typed("ZOLSLX P") +
                                              "expect Prompt - Display File\n"
                                              "key Tab\n"
                                              "type n1\n"
                                              "expect-not " + twoDigits + "\n"
                                              "key Tab\n"
                                              "expect N01      R REC1\n"
                                              "type 1x\n"
                                              "expect " + twoDigits + "\n"
                                              "dump\n"
                                              "click Cancel\n" +
                                              typed("QUIT") + "wait 10000\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("\"     A N011x    R REC1"), std::string::npos) << run.out;
  EXPECT_EQ(testsupport::readFile(account_.work() / "T.dspf"), member);
}

// The Parser menu's items switch the open display file's plug-in: each shows
// the document's switch, and a choice is kept for the next session.
TEST_F(EditorRoad, TheParserMenuSwitchesTheDocumentsPlugInAndKeepsTheChoice) {
  fs::copy_file(kStage / "samples" / "CUSTLIST.dds", account_.work() / "CUSTLIST.dds");
  const std::string look = "menu Parser\ndump\nkey Escape\n";
  const testsupport::ScriptRun first = edit({"/ST", "DSPF", "CUSTLIST.dds"},
                                            "expect SFLCTL(CUSTSFL)\n" + look +
                                                "menu Parser > Token highlighting\n"
                                                "menu Parser > Automatic upper case\n" +
                                                look + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(first, 0), "") << first.err << first.out;
  const testsupport::ScriptRun second =
      edit({"/ST", "DSPF", "CUSTLIST.dds"}, "expect SFLCTL(CUSTSFL)\n" + look + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(second, 0), "") << second.err << second.out;
  // The items as each dump shows them: checked or not.
  auto marks = [](const std::string& out) {
    std::string seen;
    const std::regex item("- menu \"(Token highlighting|Automatic syntax check|Automatic upper case|Ruler follows the "
                          "cursor)\"( checked)?");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), item); it != std::sregex_iterator(); ++it)
      seen += (*it)[2].matched ? '1' : '0';
    return seen;
  };
  EXPECT_EQ(marks(first.out), "10000010") << first.out;
  EXPECT_EQ(marks(second.out), "0010") << second.out;
}

// A message opened from the error list and the editor's window closed (File
// > Exit, or the window's close button as the player's quit): the editor
// ends at once, the list with it, asking nothing. A listing asked for in the
// verify options is shown in a browse view and kept where the options put it
// (the temporary folder by default), with what the view showed.
TEST_F(EditorRoad, AfterOpeningAMessageClosingTheWindowEndsTheEditor) {
  fs::copy_file(kStage / "samples" / "ORDERR.dds", account_.work() / "ORDERR.dds");
  struct Ending {
    const char* what;
    std::string steps;
  };
  const Ending endings[] = {
      {"File > Exit", "click Command\nmenu File > Exit\nwait 10000\n"},
      {"the window closed", "quit\n"},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.what);
    testsupport::ScriptStart start = account_.start((kStage / "bin" / "merrowedit").string(), {"/ST", "DSPF", "ORDERR.dds"});
    start.timeoutSeconds = 40;
    const testsupport::ScriptRun run = testsupport::runScript(
        start,
        typed("ZOLSLX W") +
        "click Write a listing\n"
        "click Verify\n"
        "expect DDS7554E The keyword is not allowed\n"
        // The browse view of the listing.
        "expect *DDS7554: a 20 The keyword is not allowed for the data type or keyboard shift\n"
        "double DDS7554E The keyword is not allowed for the data type or keyboard shift of the field.\n"
        "expect-not EDT0008E\n" +
        ending.steps);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
    EXPECT_EQ(leftInTemporaryFolder(), "ORDERR.LST\n");
    const fs::path folder = account_.path() / "tmp" / ("ostrin-tmp-" + std::to_string(::geteuid()));
    EXPECT_NE(testsupport::readFile(folder / "ORDERR.LST").find("DDS7554"), std::string::npos);
  }
}

// A number typed beyond a field's range in the verify options is refused
// when Verify is pressed: the message names the range, the dialog stays
// open with the focus on that field, and a value in range typed there
// then verifies.
TEST_F(EditorRoad, AVerifyOptionTypedOutOfRangeIsRefusedWithTheFocusOnItsField) {
  std::ofstream(account_.work() / "PR.dds") << "     A          R REC1\n"
                                               "     A                                  1  2'HELLO'\n";
  struct Case {
    const char* field;
    std::string before;  // steps that make the field enabled
    const char* shown;   // the value the field shows when the dialog opens
    const char* typed;
    const char* message;
    const char* fixed;
  };
  const Case cases[] = {
      {"page width below its range", "", "132", "19", "The page width must lie between 20 and 378.", "200"},
      {"page length above its range", "", "66", "256", "The page length must lie between 1 and 255.", "70"},
      {"listing line width below its range", "click Write a listing\nclick Open the listing after the verify\n",
       "80", "30",
       "The listing line width must lie between 40 and 132.", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const testsupport::ScriptRun run = edit(
        {"/ST", "PRTF", "PR.dds"},
        typed("ZOLSLX W") + "expect Verify Options - Printer File\n" + c.before + "click " + c.shown +
            "\nkey Ctrl+A\ntype " + c.typed + "\nclick Verify\nexpect " + c.message +
            "\nshot " + picture("verifyrange.png") +
            "\nclick OK\nexpect Verify Options - Printer File\n"
            // The focus is on the field: what is typed now replaces its value.
            "key Ctrl+A\ntype " + c.fixed + "\nexpect " + c.fixed +
            "\nclick Verify\nexpect-not Verify Options - Printer File\nexpect PR.dds verified\n" +
            typed("QUIT") + "wait 10000\n");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
  }
  keep("verifyrange-2.png", "road-editor-verify-range.png");
}

// A message of the whole file (line 0) shown above the first line: the
// error list makes room for it and joins the line again, so the source is
// unchanged and QUIT ends the editor.
TEST_F(EditorRoad, AMessageOfTheWholeFileOpenedLeavesTheSourceUnchanged) {
  const fs::path source = account_.work() / "ORDERR.dds";
  fs::copy_file(kStage / "samples" / "ORDERR.dds", source);
  const std::string before = testsupport::readFile(source);
  const std::string name = source.string();
  const std::string text = "The file as a whole is not valid.";
  std::ofstream(account_.work() / "WHOLE.EVT")
      << "TIMESTAMP 0 20261231120000\n"
      << "PROCESSOR 1 0 1\n"
      << "FILEID 1 1 0 " << name.size() << " " << name << " 20261231120000 0\n"
      << "ERROR 1 1 1 0 0 1 0 1 DDS9999 E 20 " << text.size() << " " << text << "\n";
  const testsupport::ScriptRun run = edit(
      {"/ST", "DSPF", "ORDERR.dds"},
      typed("LIST SHOWERR \"" + (account_.work() / "WHOLE.EVT").string() + "\"") +
      "double DDS9999E " + text + "\n"
      "expect-not EDT0008E\n" +
      typed("QUIT") + "wait 10000\n");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::readFile(source), before);
}

// An ILE RPG source opened by its name alone is checked as the user types:
// an EVAL whose value is still missing gets its message, and typing the
// value on the next line as a continuation checks the whole statement again
// and takes the message away; the source is saved with both lines.
TEST_F(EditorRoad, TypingAContinuedEvalChecksTheStatementWithItsContinuation) {
  const fs::path source = account_.work() / "EVX.rpgle";
  std::ofstream(source) << "     D X               S              5P 0\n"
                        << "     C                   EVAL      *INLR = *ON\n";
  const std::string missing = "RNF5358E The value of the assignment is missing.";
  const testsupport::ScriptRun run = edit(
      {"EVX.rpgle"},
      "expect EVX.rpgle\n"
      "click AT 300 8 IN editarea\n"
      "key End\n"
      "key Enter\n"
      "type      C                   EVAL      X =\n"
      "key Enter\n"
      "expect " + missing + "\n"
      "shot " + picture("eval-open.png") + "\n"
      "type      C                                 X + 1\n"
      "key Down\n"
      "expect-not RNF5358E\n"
      "shot " + picture("eval-continued.png") + "\n" +
      typed("SAVE") + typed("QUIT") + "wait 10000\n");
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::readFile(source), "     D X               S              5P 0\n"
                                           "     C                   EVAL      X =\n"
                                           "     C                                 X + 1\n"
                                           "     C                   EVAL      *INLR = *ON\n");
  keep("eval-open.png", "road-editor-eval-open.png");
  keep("eval-continued.png", "road-editor-eval-continued.png");
}

// The file patterns of the host menus' settings dialog decide the source
// type of a file opened by its name alone: a new pattern given a type there
// (the key typed, the type chosen from the known ones) makes the next start
// check an ILE RPG source of that extension as the user types. The source
// types dialog lists the types with their language profiles.
TEST_F(EditorRoad, AFilePatternSetInItsDialogGivesTheNextOpenItsSourceType) {
  const fs::path source = account_.work() / "EVX.zrp";
  std::ofstream(source) << "     C                   EVAL      *INLR = *ON\n";
  const testsupport::ScriptRun set = edit(
      {"EVX.zrp"},
      "expect EVX.zrp\n" + typed("MERROW A") +
          "expect File Patterns\n"
          "click */QRPGSRC(*)\n"
          "expect RPG\n"
          "key Tab\n"
          "type *.zrp\n"
          "key Tab\n"
          "select RPGLE\n"
          "click Set\n"
          "shot " + picture("filepatterns.png") + "\n"
          "click OK\n" + typed("MERROW T") +
          "expect Source Types\n"
          "click SQLRPGLE\n"
          "expect RPGLE400\n"
          "shot " + picture("sourcetypes.png") + "\n"
          "click Cancel\n" + typed("QUIT") + "wait 10000\n");
  EXPECT_FALSE(set.timedOut);
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err.find("ui-script:"), std::string::npos) << set.err;
  keep("filepatterns.png", "road-editor-filepatterns.png");
  keep("sourcetypes.png", "road-editor-sourcetypes.png");

  const testsupport::ScriptRun checked = edit(
      {"EVX.zrp"},
      "expect EVX.zrp\n"
      "click AT 300 8 IN editarea\n"
      "key End\n"
      "key Enter\n"
      "type      C                   EVAL      *INLR =\n"
      "key Enter\n"
      "expect RNF5358E The value of the assignment is missing.\n" +
          typed("QQUIT") + "wait 10000\n");
  EXPECT_FALSE(checked.timedOut);
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.err.find("ui-script:"), std::string::npos) << checked.err;
  EXPECT_EQ(testsupport::readFile(source), "     C                   EVAL      *INLR = *ON\n");
}

// Tab and Shift+Tab move the cursor and leave the line as it was: in an RPG
// source from field to field of the line's layout (Tab from column 1 to the
// specification type in column 6, then to 7; Shift+Tab from 8 back to 7),
// in a plain text by the editor's stops every 8 columns. What is typed
// after each move lands at that column; no tab character gets in.
TEST_F(EditorRoad, TabAndShiftTabMoveTheCursorByTheLinesFieldsWithoutShiftingTheLine) {
  struct Case {
    const char* file;
    const char* line;
    const char* keys;
    const char* saved;
  } const cases[] = {
      {"TABS.rpgle", "     C                   EVAL      *INLR = *ON", "key Tab\nkey Tab\ntype X\nkey Shift+Tab\ntype Y\n",
       "     CYX                   EVAL      *INLR = *ON\n"},
      {"TABS.txt", "abcdefghijklmnopqrst", "key Tab\ntype X\nkey Tab\ntype Y\nkey Shift+Tab\ntype Z\n",
       "abcdefghXijklmnoZYpqrst\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path source = account_.work() / c.file;
    std::ofstream(source) << c.line << "\n";
    const testsupport::ScriptRun run = edit({c.file}, std::string("expect ") + c.file + "\n"
                                                          "click AT 300 8 IN editarea\n"
                                                          "key Home\n" +
                                                          c.keys + typed("SAVE") + typed("QUIT") + "wait 10000\n");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::readFile(source), c.saved);
  }
}

// An RPG control line prompted: Next writes it and prompts the control
// line below on the same page, where Next goes no further (a file line
// follows, which the control page's Next would prompt as a keyword line);
// the file line then comes on its own page and the member is left whole.
TEST_F(EditorRoad, NextOnAPromptedControlLineGoesOnToTheNextControlLine) {
  const std::string member = "     H DATEDIT(*YMD)\n"
                             "     H DFTACTGRP(*NO)\n"
                             "     FCUSTMAST  IF   E           K DISK\n";
  std::ofstream(account_.work() / "CTL.rpgle") << member;
  const testsupport::ScriptRun run = edit({"/ST", "RPGLE", "CTL.rpgle"},
                                          typed("RPGLEX P") +
                                              "expect Prompt - Control Specification\n"
                                              "click Next\n"
                                              "expect DFTACTGRP(*NO)\n"
                                              "dump\n"
                                              "click OK\n"
                                              "expect Prompt - File Specification\n"
                                              "expect CUSTMAST\n"
                                              "click Cancel\n" +
                                              typed("SAVE") + typed("QUIT") + "wait 10000\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_TRUE(std::regex_search(run.out, std::regex("\"Prompt - Control Specification\"[^]*\"Next\" disabled")))
      << run.out;
  EXPECT_EQ(testsupport::readFile(account_.work() / "CTL.rpgle"), member);
}

// A prompt page opens with the keyboard focus in its first field: what the
// user types straight away lands there (at the end of the field's text) and
// OK writes it into the line.
TEST_F(EditorRoad, APromptPageOpensWithTheFocusInItsFirstField) {
  const struct {
    const char* line;
    const char* page;
    const char* saved;  // the line as saved, trailing blanks cut
  } cases[] = {
      {"12345 * old comment text", "Prompt - Comment", "12345 * old comment textQQ"},
      {"00100 /COPY QRPGLESRC,ABC", "Prompt - Whole Line", "00100 /COPY QRPGLESRC,ABCQQ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::ofstream(account_.work() / "FOCUS.rpgle") << c.line << "\n";
    const testsupport::ScriptRun run =
        edit({"/ST", "RPGLE", "FOCUS.rpgle"}, typed("RPGLEX P") + "expect " + c.page + "\ntype QQ\nclick OK\n" +
                                                  typed("SAVE") + typed("QUIT") + "wait 10000\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    std::string saved = testsupport::readFile(account_.work() / "FOCUS.rpgle");
    saved.erase(saved.find_last_not_of(" \n") + 1);
    EXPECT_EQ(saved, c.saved);
  }
}

// A format line put above a line is a show line, no part of the member: the
// editor still ends on QUIT (the player's quit closes the window) without
// asking to save.
TEST_F(EditorRoad, AFormatLineLeavesTheMemberWithoutChanges) {
  const std::string member = "     H DATEDIT(*YMD)\n     C                   SETON                                        LR\n";
  const struct {
    const char* command;
    const char* shown;  // the format line
  } cases[] = {{"RPGLEX F", "HKeywords+++"}, {"RPGLEX FC", "CL0N01Factor1+++"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::ofstream(account_.work() / "H.rpgle") << member;
    const testsupport::ScriptRun run = edit({"/ST", "RPGLE", "H.rpgle"},
                                            typed(c.command) + "wait 500\nexpect " + c.shown + "\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(run.out.find("EDT0008E"), std::string::npos) << run.out;
    EXPECT_EQ(testsupport::readFile(account_.work() / "H.rpgle"), member);
  }
}

// A command typed after the prompt of a command-shell line (its fonts "!")
// and prompted with MERROW 1: the line is cut back to its prompt and the
// command runs there, so the line holds prompt and command once, its output
// below; the shell document saved shows both.
TEST_F(EditorRoad, APromptedShellLineRunsItsTypedCommandOnceAfterThePrompt) {
  const testsupport::ScriptRun run = edit(
      {}, typed("MERROW D LOCAL") + typed("INSERT PROMPT>echo hi") + typed("SET FONTS LLLLLLL!!!!!!!") +
              typed("MERROW 1") + typed("SAVE") + typed("QQUIT"));
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_EQ(testsupport::readFile(account_.work() / "Command shell"), "PROMPT>echo hi\nhi\n");
}

// A command run in the command shell adds its line and its output there,
// which no file holds: QUIT, or closing the window, then ends the editor
// at once, asking nothing.
TEST_F(EditorRoad, AfterAShellCommandRanLeavingTheShellEndsTheEditor) {
  const struct {
    const char* what;
    std::string steps;
  } endings[] = {{"QUIT", typed("QUIT") + "wait 10000\n"}, {"the window closed", "quit\n"}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.what);
    testsupport::ScriptStart start = account_.start((kStage / "bin" / "merrowedit").string(), {});
    start.timeoutSeconds = 40;
    const testsupport::ScriptRun run = testsupport::runScript(
        start, typed("MERROW D LOCAL \"echo hello-shell\"") + "expect hello-shell\n" + ending.steps);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("EDT0008E"), std::string::npos) << run.out;
  }
}

TEST_F(EditorRoad, AHostMemberOpensChangesAndIsSavedBackThroughTheHostMenus) {
  testsupport::ServedHost served(account_, kStage / "bin",
                                 {{"MYLIB/QDDSSRC(CUSTLIST)", "DSPF", (kStage / "samples" / "CUSTLIST.dds").string()}});
  ASSERT_EQ(served.problems(), "");

  const testsupport::ScriptRun run = edit(
      {},
      typed("MERROW L <DEVHOST>MYLIB/QDDSSRC(CUSTLIST)") +
      "expect MERROWEDIT - <DEVHOST>MYLIB/QDDSSRC(CUSTLIST)\n"
      "expect SFLCTL(CUSTSFL)\n"
      "click AT 300 8 IN editarea\n"
      "key End\n"
      "type  (road)\n" +
      typed("MERROW S") +
      "wait 1000\n"
      "shot " + picture("host.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("host.png", "road-editor-host.png");
  served.stop();

  hostsim::HostLibrary host(account_.home() / ".local" / "share" / "ostrin" / "hostfs");
  const auto lines = host.readMember("MYLIB", "QDDSSRC", "CUSTLIST");
  ASSERT_TRUE(lines.has_value());
  ASSERT_FALSE(lines->empty());
  EXPECT_EQ(lines->front().text, "     A* Customer list: a subfile with its control record, a window, (road)");
  EXPECT_EQ(host.lockOwner("MYLIB/QDDSSRC(CUSTLIST)"), "");  // closing the document unlocked it
}

// The window's own Save (the File menu and the tool button) of a host member
// goes through the host menus: the member on the host holds the change.
TEST_F(EditorRoad, AHostMemberSavedFromTheMenuOrTheButtonReachesTheHost) {
  testsupport::ServedHost served(account_, kStage / "bin",
                                 {{"MYLIB/QDDSSRC(CUSTLIST)", "DSPF", (kStage / "samples" / "CUSTLIST.dds").string()}});
  ASSERT_EQ(served.problems(), "");
  hostsim::HostLibrary host(account_.home() / ".local" / "share" / "ostrin" / "hostfs");
  std::string expected = "     A* Customer list: a subfile with its control record, a window,";
  struct Case {
    const char* save;  // the script line that saves
    const char* added;
  };
  for (const Case& c : {Case{"menu File > Save", " (menu)"}, Case{"click Save", " (button)"}}) {
    SCOPED_TRACE(c.save);
    const testsupport::ScriptRun run = edit(
        {}, typed("MERROW L <DEVHOST>MYLIB/QDDSSRC(CUSTLIST)") +
                "expect SFLCTL(CUSTSFL)\n"
                "click AT 300 8 IN editarea\n"
                "key End\n"
                "type " + std::string(c.added) + "\n" + c.save + "\n"
                "wait 1000\n"
                "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const auto lines = host.readMember("MYLIB", "QDDSSRC", "CUSTLIST");
    ASSERT_TRUE(lines.has_value());
    ASSERT_FALSE(lines->empty());
    expected += c.added;  // each run adds to what the last one saved
    EXPECT_EQ(lines->front().text, expected);
  }
  served.stop();
}

// The items of each pop-up a dump shows ("QMenu" at the start of a line),
// "|" between them, a checked one marked "*".
std::vector<std::string> popUps(const std::string& out) {
  std::vector<std::string> menus;
  std::istringstream lines(out);
  const std::regex item(R"re(  - menu "(.*)"( checked)?)re");
  bool inMenu = false;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.rfind("QMenu ", 0) == 0) {
      menus.emplace_back();
      inMenu = true;
    } else if (inMenu && std::regex_match(line, m, item)) {
      menus.back() += (menus.back().empty() ? "" : "|") + m[1].str() + (m[2].matched ? "*" : "");
    } else {
      inMenu = false;
    }
  }
  return menus;
}

// The workbench's cascades and the text's pop-up menu with a host system
// defined: each shows its entries as it opens, a chosen entry runs its
// command (the check mark goes to the workstation), and the pop-up keeps
// the workbench's own entry beside the host systems, shown after shown.
TEST_F(EditorRoad, TheWorkbenchCascadesAndThePopUpShowTheirEntriesAndRunThem) {
  testsupport::ServedHost served(account_, kStage / "bin", {});
  ASSERT_EQ(served.problems(), "");
  std::ofstream(account_.work() / "one.txt") << "hello\n";
  const std::string close = "key Escape\nkey Escape\n";
  const testsupport::ScriptRun run = edit(
      {}, typed("MERROW L one.txt") +
              "expect hello\n"
              "menu Options > Host systems\ndump\n" + close +
              "menu Windows > Servers\ndump\n" + close +
              "menu Options > Associations\ndump\n" + close +
              "menu Options > Host systems > LOCAL\n"
              "menu Options > Host systems\ndump\n" + close +
              "popup hello\ndump\nkey Escape\n"
              "popup hello\ndump\nkey Escape\n"
              "quit\n");
  served.stop();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string withTheWorkstation = "Use document in command shell|LOCAL*|DEVHOST";
  EXPECT_EQ(popUps(run.out), (std::vector<std::string>{"LOCAL|DEVHOST*", "Active servers|Manage servers",
                                                       "Network drives", "LOCAL*|DEVHOST", withTheWorkstation,
                                                       withTheWorkstation}))
      << run.out;
}

// With the macro path on the settings folder's MACROS, the Actions menu
// holds Extras, which runs its macro (this editor has none: it says so).
TEST_F(EditorRoad, TheExtrasEntryIsThereWhenTheMacroPathIsTheSettingsFoldersMacros) {
  std::ofstream(account_.work() / "one.txt") << "hello\n";
  const std::string macros = (account_.home() / ".config" / "ostrin" / "MACROS").string();
  const testsupport::ScriptRun run = edit({}, typed("SET LPATH " + macros) + typed("MERROW L one.txt") +
                                                  "expect hello\n"
                                                  "menu Actions > Extras\n"
                                                  "expect MACRO EXTRAS\n"
                                                  "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
}

TEST_F(EditorRoad, AHostMemberThatCopiesAnotherVerifiesWithoutANotFoundMessage) {
  const fs::path copied = account_.work() / "copyme.rpgle", program = account_.work() / "prog2.rpgle";
  std::ofstream(copied) << "     D COPIED          S             10A\n"
                        << "     C                   EVAL      COPIED = UNDEF2\n";
  std::ofstream(program) << "      /COPY QRPGLESRC,COPYME\n"
                         << "     C                   EVAL      COPIED = UNDEF\n"
                         << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account_, kStage / "bin",
                               {{"MYLIB/QRPGLESRC(COPYME)", "RPGLE", copied.string()},
                                {"MYLIB/QRPGLESRC(PROG2)", "RPGLE", program.string()}});
  ASSERT_EQ(host.problems(), "");

  // The verify reads the copied member from the host after asking the
  // editor whether it holds it; that question is no message to the user,
  // and the copied member's message is listed under its name.
  const testsupport::ScriptRun run = edit(
      {},
      typed("MERROW L <DEVHOST>MYLIB/QRPGLESRC(PROG2)") +
      "expect COPIED = UNDEF\n" +
      typed("RPGPV") +
      "expect RNF7030E The name or indicator UNDEF is not defined.\n"
      "expect-not EDT0003E\n"
      // The copied member is in the error list with its own message.
      "expect <DEVHOST>MYLIB/QRPGLESRC(COPYME)\n"
      "expect RNF7030E The name or indicator UNDEF2 is not defined.\n"
      "shot " + picture("copying.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("copying.png", "road-editor-copying.png");
  keep("copying-2.png", "road-editor-copying-2.png");
}

// The members of the host's events files.
std::vector<std::string> eventsMembers(const testsupport::FreshAccount& account) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(account.home(), ec))
    if (entry.path().parent_path().filename() == "ZOLEVENT" && entry.path().extension() == ".MBR")
      found.push_back(entry.path().stem().string());
  return found;
}

// A host search from the editor's command line: the host finds the string
// in the members, and the search list shows each member with its lines and
// the count of hits. The lists are closed before the editor ends. Every
// search writes the host's one events member, ZOLEVENT: a search deletes the
// member of the one before it before it runs, so the earlier hits never pass
// for its own, in a later session of the editor too, and a search that finds
// nothing leaves no member.
TEST_F(EditorRoad, AHostSearchListsTheMembersAndLinesThatHoldTheString) {
  const fs::path first = account_.work() / "first.rpgle", second = account_.work() / "second.rpgle";
  std::ofstream(first) << "     C                   EVAL      TOTAL = NEEDLE + 1\n"
                       << "     C                   RETURN\n";
  std::ofstream(second) << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account_, kStage / "bin",
                               {{"MYLIB/QRPGLESRC(FIRST)", "RPGLE", first.string()},
                                {"MYLIB/QRPGLESRC(SECOND)", "RPGLE", second.string()}});
  ASSERT_EQ(host.problems(), "");
  const testsupport::ScriptRun run = edit(
      {},
      typed("LIST SHOWFIND /SRV DEVHOST /LIB MYLIB /F QRPGLESRC needle *ALL") +
      "expect <DEVHOST>MYLIB/QRPGLESRC(FIRST)\n"
      "expect EVAL      TOTAL = NEEDLE + 1\n"
      "expect-not QRPGLESRC(SECOND)\n"
      "shot " + picture("hostsearch.png") + "\n"
      "click <DEVHOST>MYLIB/QRPGLESRC(FIRST)\n"
      "menu Options > Auto delete events files\n" +
      typed("LIST SHOWFIND /SRV DEVHOST /LIB MYLIB /F QRPGLESRC return *ALL") +
      "expect RETURN\n"
      "expect-not EVAL      TOTAL = NEEDLE + 1\n" +
      typed("LIST CLOSE") +
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("hostsearch.png", "road-editor-hostsearch.png");
  keep("hostsearch-2.png", "road-editor-hostsearch-2.png");
  EXPECT_EQ(eventsMembers(account_), std::vector<std::string>{"ZOLEVENT"});
  // A later search over all libraries and a generic member name finds the
  // same line.
  const testsupport::ScriptRun later = edit(
      {},
      typed("LIST SHOWFIND /SRV DEVHOST /LIB *ALL /F QRPGLESRC needle F*") +
      "expect <DEVHOST>MYLIB/QRPGLESRC(FIRST)\n"
      "expect EVAL      TOTAL = NEEDLE + 1\n" +
      typed("LIST SHOWFIND /SRV DEVHOST /LIB MYLIB /F QRPGLESRC absent *ALL") +
      "expect Nothing was found.\n"
      "expect-not EVAL      TOTAL = NEEDLE + 1\n" +
      typed("LIST CLOSE") +
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(later, 0), "");
  EXPECT_EQ(eventsMembers(account_), std::vector<std::string>{});
}

// After a host search the user ends the editor in either order: leaving it
// with its menu while the search list is still open ends it, the list with
// it (its settings written as it goes); closing the list with the list's
// menu first and then leaving the editor ends it too.
TEST_F(EditorRoad, AfterAHostSearchTheEditorEndsWhicheverWindowTheUserClosesFirst) {
  const fs::path first = account_.work() / "first.rpgle";
  std::ofstream(first) << "     C                   EVAL      TOTAL = NEEDLE + 1\n";
  testsupport::ServedHost host(account_, kStage / "bin", {{"MYLIB/QRPGLESRC(FIRST)", "RPGLE", first.string()}});
  ASSERT_EQ(host.problems(), "");
  const std::string search = typed("LIST SHOWFIND /SRV DEVHOST /LIB MYLIB /F QRPGLESRC needle *ALL") +
                             "expect <DEVHOST>MYLIB/QRPGLESRC(FIRST)\n";
  struct Order {
    const char* what;
    std::string steps;
  };
  const Order orders[] = {
      {"the editor first", "click Command\nmenu File > Exit\n"},
      {"the list first",
       "click <DEVHOST>MYLIB/QRPGLESRC(FIRST)\nmenu File > Close\nexpect-not needle - Multi-File Search\n"
       "click Command\nmenu File > Exit\n"},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.what);
    // The workbench profile lives in the user's registry file.
    const fs::path profile = account_.home() / ".config" / "ostrin" / "registry" / "current-user.reg";
    std::error_code ignored;
    fs::remove(profile, ignored);
    testsupport::ScriptStart start = account_.start((kStage / "bin" / "merrowedit").string());
    start.timeoutSeconds = 30;
    // The program ends by itself on the last step; the wait is never reached.
    const testsupport::ScriptRun run = testsupport::runScript(start, search + order.steps + "wait 10000\n");
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
    EXPECT_NE(testsupport::readFile(profile).find("Application settings\\Multi-File Search]"), std::string::npos);
  }
}

// A search of the workstation's files from the editor on a fresh account:
// the search verb opens the dialog on the editor's folder, the user gives
// the text, and the list shows the file with its line.
TEST_F(EditorRoad, ALocalSearchFromTheDialogListsTheFilesLines) {
  const fs::path sources = account_.work() / "src";
  fs::create_directories(sources);
  std::ofstream(sources / "order.rpgle") << "     C                   EVAL      TOTAL = NEEDLE + 1\n";
  std::ofstream(sources / "other.rpgle") << "     C                   RETURN\n";
  testsupport::ScriptStart start = account_.start((kStage / "bin" / "merrowedit").string());
  start.workingDirectory = sources;
  const testsupport::ScriptRun run = testsupport::runScript(
      start,
      typed("LIST GETFINDSTRING") +
      // The server list of a fresh account offers to start a host first.
      "expect No host server is active.\n"
      "click No\n"
      "expect Search Files\n"
      "expect " + sources.string() + "\n"
      "type needle\n"
      "click Search\n"
      "expect needle - Multi-File Search\n"
      "expect " + (sources / "order.rpgle").string() + "\n"
      "expect EVAL      TOTAL = NEEDLE + 1\n"
      "expect 1 hits of needle in 1 of 2 files searched.\n"
      "expect-not other.rpgle\n"
      "shot " + picture("localsearch.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("localsearch.png", "road-editor-localsearch.png");
  keep("localsearch-2.png", "road-editor-localsearch-2.png");
}

}  // namespace

namespace {

// The question the server list asks on a fresh account comes in the message
// dialog: Yes, No and Help side by side below its text and its choice. Asked
// never to show it again, the next run goes straight on to the search.
TEST_F(EditorRoad, TheNoServerQuestionCanBeAskedNeverToComeAgain) {
  const fs::path sources = account_.work() / "src";
  fs::create_directories(sources);
  const std::string search = typed("LIST GETFINDSTRING");
  testsupport::ScriptStart start = account_.start((kStage / "bin" / "merrowedit").string());
  start.workingDirectory = sources;
  const testsupport::ScriptRun first = testsupport::runScript(
      start, search +
                 "expect No host server is active.\n"
                 "expect Do not show this message again\n"
                 "expect Help\n"
                 "shot " + picture("noserver.png") + "\n"
                 "click Do not show this message again\n"
                 "click No\n"
                 "expect Search Files\n"
                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(first, 0), "");
  keep("noserver.png", "road-editor-noserver.png");

  const testsupport::ScriptRun second = testsupport::runScript(
      start, search +
                 "expect Search Files\n"
                 "expect-not No host server is active.\n"
                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(second, 0), "");
}

}  // namespace

// A display file's line prompted and edited, then OK: the edited line is
// written into the source, whether typed into the line field itself or into
// a column field before the condition went to "*" and back to blank (comment
// mode and back, which reloads the fields from the line).
TEST_F(EditorRoad, APromptedLineKeepsItsEditThroughOk) {
  std::string toName;  // from column 1 of the line field to its column 19
  for (int i = 0; i < 18; ++i) toName += "key Right\n";
  const struct {
    const char* what;
    std::string steps;
    const char* written;
  } cases[] = {
      {"the line field edited", "key Shift+Tab\nkey Home\n" + toName + "key Delete\ntype X\n",
       "     A          R XEC1"},
      {"an indicator typed, the condition to * and back", "key Tab\ntype N03\nkey Shift+Tab\ntype *\nkey Backspace\n",
       "     A N03      R REC1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path source = account_.work() / "PROMPT.dds";
    std::ofstream(source) << "     A          R REC1\n"
                          << "     A            CUSNO          5Y 0O  3  2\n";
    const testsupport::ScriptRun run = edit({"/ST", "DSPF", "PROMPT.dds"},
                                            typed("ZOLSLX P") + "expect Prompt - Display File\n" + c.steps +
                                                "click OK\n"
                                                "expect CUSNO\n"
                                                "click Cancel\n" +
                                                typed("SAVE") + typed("QUIT") + "wait 10000\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    std::ifstream saved(source);
    std::string first, second;
    std::getline(saved, first);
    std::getline(saved, second);
    EXPECT_EQ(first.substr(0, first.find_last_not_of(' ') + 1), c.written);
    EXPECT_EQ(second, "     A            CUSNO          5Y 0O  3  2");
  }
}

// The sequence numbers of a local file named through a linked folder: set
// in its properties they are kept for the file itself, and cleared there
// again they are gone from the file's settings, so the next open of the
// file by its own name has none.
TEST_F(EditorRoad, SequenceNumbersClearedThroughALinkAreGoneForTheFileItself) {
  const fs::path real = account_.work() / "real";
  fs::create_directories(real);
  std::ofstream(real / "pay.txt") << "first line\nsecond line\n";
  fs::create_directory_symlink(real, account_.work() / "link");
  const std::string viaLink = (account_.work() / "link" / "pay.txt").string();
  const std::string section = "File settings\\" + fs::canonical(real / "pay.txt").string() + "]\n";
  const fs::path profile = account_.home() / ".config" / "ostrin" / "registry" / "current-user.reg";
  // The keys of the file's section in the user's registry file.
  const auto keptSettings = [&] {
    const std::string text = testsupport::readFile(profile);
    const std::size_t at = text.find(section);
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + section.size();
    return text.substr(from, text.find("\n[", from) - from);
  };
  // The file opened, its properties shown, the box switched and OK pressed.
  const auto switchSequenceNumbers = [&](const std::string& file, const char* shot) {
    return typed("MERROW L " + file) + "expect pay.txt\n" + typed("MERROW P") +
           "expect Sequence numbers and dates\n"
           "shot " + picture(shot) + "\n"
           "click Sequence numbers and dates\n"
           "click OK\n"
           "wait 500\n" + typed("QQUIT") + "wait 10000\n";
  };
  // Each picture shows the box as the open found it.
  struct Step {
    std::string file;
    const char* shot;
    bool kept;  // sequence numbers in the file's settings afterwards
  };
  const Step steps[] = {{viaLink, "seqnum-fresh.png", true},
                        {viaLink, "seqnum-through-link.png", false},
                        {(real / "pay.txt").string(), "seqnum-own-name.png", true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shot);
    const testsupport::ScriptRun run = edit({}, switchSequenceNumbers(step.file, step.shot));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("ui-script:"), std::string::npos) << run.err;
    EXPECT_EQ(keptSettings().find("\".SEQNUM\" = string \"400") != std::string::npos, step.kept) << keptSettings();
  }
  for (const Step& step : steps) keep(step.shot, ("road-editor-" + std::string(step.shot)).c_str());
  // Nothing is kept under the linked name.
  EXPECT_EQ(testsupport::readFile(profile).find("link/pay.txt"), std::string::npos);
}
