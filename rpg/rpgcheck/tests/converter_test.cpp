// The free-form converter from the source editor: "RPGCA" converts the
// whole document, "RPGCS" the selection or the cursor line, into the file
// named after the member in the temporary directory, which the editor then
// opens; the document itself stays as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/editor.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace {

using rpgtest::cols;
using rpgtest::lines;

// A calculation: factor 1, operation, factor 2, result, then HI, LO, EQ.
std::string calc(const std::string& f1, const std::string& op, const std::string& f2 = "",
                 const std::string& result = "", const std::string& hi = "", const std::string& lo = "",
                 const std::string& eq = "") {
  // Fields left empty stay blank in their columns, so a case names only what its operation uses.
  // Indicators are told apart by position: 71 is HI, 73 is LO and 75 is EQ.
  return cols({{6, "C"}, {12, f1}, {26, op}, {36, f2}, {50, result}, {71, hi}, {73, lo}, {75, eq}});
}
// The expression starts in column 36 and may run on through the result and indicator columns. An
// empty op gives a continuation line of the statement before.
std::string extended(const std::string& op, const std::string& expression) {
  return cols({{6, "C"}, {26, op}, {36, expression}});
}
// The text of a converted line without its blank padding.
std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Drives the real editor: each test opens a document, issues a command and compares the file that
// the converter leaves in the temporary directory.
class Converter : public ::testing::Test {
protected:
  // The editor is one instance shared by all tests, so documents are closed before and after each
  // of them. The profile names the commands used below, RPGCS and RPGCA, as extensions served by
  // rpgcheck. Its stream is a temporary that closes at the end of the statement, so the file is
  // complete when setProfileFile gets its path.
  void SetUp() override {
    ed.closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream(profile) << "extension RPGPV,RPGOD,RPGCS,RPGCA rpgcheck LScompCall typed\n";
    ed.setProfileFile(profile);
    std::filesystem::create_directories(temp);
  }
  void TearDown() override { ed.closeAll(); }

  // Converts the document and gives the converted file's lines, right-trimmed.
  lines convert(const lines& source, const std::string& command = "RPGCA",
                const std::function<void(editor::View*)>& prepare = nullptr) {
    // Every call uses the same member name and thus the same output file. Without the removal, a
    // command that wrote nothing would be judged by the result of the call before.
    std::filesystem::remove(temp / "PGM1.IRP");
    editor::View* view = ed.open((dirs.path() / "PGM1.rpgle").string(), source, "");
    // A document that fails to open yields a line no case expects, so the comparison fails with a
    // readable reason.
    if (!view) return {"<no view>"};
    // Selection and cursor can be set only once the view exists, and must be in place before the
    // command runs.
    if (prepare) prepare(view);
    ed.command(command);
    std::istringstream in(testsupport::readFile(temp / "PGM1.IRP"));
    lines out;
    for (std::string line; std::getline(in, line);) out.push_back(trim_right(line));
    ed.closeAll();
    return out;
  }

  // The order of these members matters, as they are initialised from top to bottom: temp is built
  // from dirs, and env from temp.
  testsupport::UserDirs dirs{"rpgconvert"};
  editor::Editor& ed = editor::Editor::instance();
  const std::filesystem::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv env{"MERROWTMPDIR", temp.string()};
};

// Expected holds the complete output, including the /FREE and /END-FREE lines, with trailing
// blanks removed.
struct convert_case {
  const char* name;
  lines source;
  lines expected;
};

TEST_F(Converter, StatementsOfEveryKind) {
  // CHAIN(N) with indicators 60 and 61 shows the pattern for result indicators: the operation
  // gains the E extender, LO takes %ERROR, and HI takes NOT %FOUND. Where nothing converts, as
  // with CASxx or embedded SQL, the expected text equals the source and has no /FREE frame. In the
  // case with a comment after column 80, the READ takes 17 characters and 61 blanks follow, so the
  // slashes land in columns 79 and 80.
  const convert_case cases[] = {
      {"factors, indicators and the error extender",
       {calc("KEY", "CHAIN(N)", "FILE", "", "60", "61")},
       {"      /FREE", "       CHAIN(NE) KEY FILE;", "       *IN61 = %ERROR;", "       *IN60 = NOT %FOUND;",
        "      /END-FREE"}},
      {"SETON gives assignments only",
       {calc("", "SETON", "", "", "10", "20", "30")},
       {"      /FREE", "       *IN10 = *ON;", "       *IN20 = *ON;", "       *IN30 = *ON;", "      /END-FREE"}},
      {"CALLP without parameters and EVAL without its name",
       {extended("CALLP", "PROC"), extended("EVAL", "X = 1")},
       {"      /FREE", "       PROC();", "       X = 1;", "      /END-FREE"}},
      {"IFEQ with its END, and a conditioned calculation stays fixed",
       {calc("A", "IFEQ", "B"), calc("", "EXSR", "SUB1"), calc("", "END"),
        cols({{6, "C"}, {9, "N99"}, {26, "EXSR"}, {36, "SUB2"}})},
       {"      /FREE", "       IF A = B;", "         EXSR SUB1;", "       ENDIF;", "      /END-FREE",
        cols({{6, "C"}, {9, "N99"}, {26, "EXSR"}, {36, "SUB2"}})}},
      {"an IF over two lines with comments between them",
       {extended("IF", "A = 1 AND"), cols({{6, "C"}, {7, "*"}, {9, "why"}}), extended("", "B = 2"), calc("", "ENDIF")},
       {"      /FREE", "       IF A = 1 AND", "             // why", "             B = 2;", "       ENDIF;",
        "      /END-FREE"}},
      {"a comment behind a pending statement is re-indented when it ends",
       {extended("EVAL", "X = 1"), cols({{6, "C"}, {7, "*"}, {9, "why"}}), extended("EVAL", "Y = 2")},
       {"      /FREE", "       X = 1;", "       // why", "       Y = 2;", "      /END-FREE"}},
      {"ANDxx continues the compare form",
       {calc("A", "IFGT", "0"), calc("B", "ANDLT", "9"), calc("", "ENDIF")},
       {"      /FREE", "       IF A > 0", "       AND B < 9;", "       ENDIF;", "      /END-FREE"}},
      {"END closing a CASxx group stays fixed",
       {calc("A", "CASEQ", "1", "SUB1"), calc("", "END")},
       {calc("A", "CASEQ", "1", "SUB1"), calc("", "END")}},
      {"compile-time data and what follows is copied",
       {calc("", "SETON", "", "", "LR"), "**CTDATA ARR", "C                   SETON"},
       {"      /FREE", "       *INLR = *ON;", "      /END-FREE", "**CTDATA ARR", "C                   SETON"}},
      {"embedded SQL is copied",
       {cols({{6, "C/EXEC SQL"}}), cols({{6, "C+"}, {9, "SELECT 1 FROM X"}}), cols({{6, "C/END-EXEC"}})},
       {cols({{6, "C/EXEC SQL"}}), cols({{6, "C+"}, {9, "SELECT 1 FROM X"}}), cols({{6, "C/END-EXEC"}})}},
      {"a comment after column 80",
       {calc("", "READ", "FILE", "", "", "", "90") + std::string(80 - 75, ' ') + "note"},
       {"      /FREE", "       READ FILE;" + std::string(78 - 17, ' ') + "// note", "       *IN90 = %EOF;",
        "      /END-FREE"}},
      {"READE without factor 1 reads by *KEY",
       {calc("", "READE", "FILE", "", "", "", "90")},
       {"      /FREE", "       READE *KEY FILE;", "       *IN90 = %EOF;", "      /END-FREE"}},
      {"DSPLY of a result field",
       {calc("", "DSPLY", "", "ANSWER")},
       {"      /FREE", "       DSPLY '' ' ' ANSWER;", "      /END-FREE"}},
      {"a free-form block of the source right after converted statements",
       {calc("", "SETON", "", "", "LR"), "      /FREE", "       X = 1;", "      /END-FREE"},
       {"      /FREE", "       *INLR = *ON;", "      /END-FREE", "      /FREE", "       X = 1;", "      /END-FREE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convert(c.source), c.expected);
  }
}

TEST_F(Converter, NestingIsIndentedToFifteenColumnsAtMost) {
  lines source;
  for (int i = 0; i < 9; ++i) source.push_back(extended("DOW", "X < 1"));
  for (int i = 0; i < 9; ++i) source.push_back(calc("", "ENDDO"));
  const lines out = convert(source);
  // Nine DOW and nine ENDDO lines plus /FREE and /END-FREE make 20.
  ASSERT_EQ(out.size(), 20u);
  EXPECT_EQ(out[1], "       DOW X < 1;");
  // Each level indents by two. The eighth DOW has seven loops around it and gets 14 blanks more;
  // the ninth would get 16 and is held at 15. The last ENDDO is back at the outermost level.
  EXPECT_EQ(out[8], std::string(7 + 14, ' ') + "DOW X < 1;");
  EXPECT_EQ(out[9], std::string(7 + 15, ' ') + "DOW X < 1;");
  EXPECT_EQ(out[18], "       ENDDO;");
}

TEST_F(Converter, SelectionConvertsItsLinesOnly) {
  const lines source = {calc("", "SETON", "", "", "10"), calc("", "SETON", "", "", "20"),
                        calc("", "SETON", "", "", "30")};
  const lines selected = convert(source, "RPGCS", [](editor::View* view) {
    // Text lines count from 1, so this selects the second and third of the three statements.
    view->selFirst = view->doc->textLine(2);
    view->selLast = view->doc->textLine(3);
  });
  EXPECT_EQ(selected, (lines{"      /FREE", "       *IN20 = *ON;", "       *IN30 = *ON;", "      /END-FREE"}));
  const lines cursor_line = convert(source, "RPGCS", [this](editor::View* view) {
    // With the block cleared, RPGCS falls back to the line of the cursor, here the first one.
    view->clearBlock();
    ed.moveCursor(view, view->doc->textLine(1), 1);
  });
  EXPECT_EQ(cursor_line, (lines{"      /FREE", "       *IN10 = *ON;", "      /END-FREE"}));
}

// Converted programs of the corpus still verify without errors: the
// converter's output is source the verifier (and the host) accepts.
TEST_F(Converter, ConvertedCorpusProgramsStillVerify) {
  // The corpus folder's members and descriptions beside the converted source.
  rpgtest::fixture_dir folder;
  // Names that a converted program refers to are looked up beside it, so the whole folder is
  // copied. The loop below walks the original directory, so the converted.rpgle written to the
  // copy never becomes an input.
  std::filesystem::copy(RPG_CORPUS_DIR, folder.path(), std::filesystem::copy_options::recursive);
  int converted = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RPG_CORPUS_DIR)) {
    if (entry.path().extension() != ".rpgle") continue;
    std::istringstream in(testsupport::readFile(entry.path()));
    lines source;
    bool fixed_calcs = false;
    for (std::string line; std::getline(in, line);) {
      // getline leaves the carriage return of a CRLF file at the end of the line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Column 6 is index 5. A C there marks a calculation unless column 7 holds a star, which
      // makes the line a comment. A line of exactly six characters is still valid for compare,
      // which then sees an empty text.
      if (line.size() > 5 && (line[5] == 'C' || line[5] == 'c') && line.compare(6, 1, "*") != 0) fixed_calcs = true;
      source.push_back(line);
    }
    if (!fixed_calcs) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const lines out = convert(source);
    ASSERT_FALSE(out.empty());
    // An unchanged program says nothing about the converter's output and is not counted.
    if (out == source) continue;
    ++converted;
    folder.write("converted.rpgle", out);
    const auto outcome = folder.verify("converted.rpgle");
    // Messages below severity 20 are tolerated; anything from 20 up fails, with its id, line and
    // text.
    for (const auto& m : outcome.messages) EXPECT_LT(m.severity, 20) << m.id << " at " << m.line << ": " << m.text;
  }
  // Guards against a test that passes because nearly every program was skipped: at least six must
  // have been converted.
  EXPECT_GT(converted, 5);
}

}  // namespace
