// guirpglinecheck through its three entries, bound by ordinal as the editor
// parser binds them, on documents of the source editor stand-in. The
// statements both languages have are compared with rpglinecheck bound the
// same way; the action subroutine lines are checked against their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "standins/guirpglinecheck/guirpglinecheck.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpglinecheck/rpglinecheck.h"
#include "platform/win/library.h"

namespace {

using briefs_t = std::vector<std::string>;

// A line with texts placed at 1-based columns.
std::string at(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const std::size_t need = column - 1 + text.size();
    if (line.size() < need) line.resize(need, ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

// A calculation line: level, conditioning, factor 1, operation code,
// factor 2, result field, length, decimals, resulting indicators.
std::string calc(const char* factor1, const char* opcode, const char* factor2 = "", const char* result = "",
                 const char* level = "", const char* conditioning = "", const char* length = "",
                 const char* indicators = "") {
  return at({{6, "C"}, {7, level}, {9, conditioning}, {12, factor1}, {26, opcode}, {36, factor2},
             {50, result}, {69 - static_cast<int>(std::strlen(length)), length}, {71, indicators}});
}

// The file's lines as the editor reads them (CR LF or LF).
std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  editor::readLines(file.string(), lines);
  return lines;
}

using OpenGui = void* (*)(void*);
using CheckGui = int (*)(check_result*, void*, QuilletCONTEXT*, tele*, unsigned char);
using OpenIle = void* (*)(const char*);
using CheckIle = int (*)(check_result*, void*, QuilletCONTEXT*, tele*, unsigned char, const char*);
using Close = void (*)(void*);

class GuiCheck : public ::testing::Test {
protected:
  void SetUp() override {
    ed().closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream(profile) << "\n";
    ed().setProfileFile(profile);
    guiOpen = gui.proc<OpenGui>(std::uint32_t{1});
    guiCheck = gui.proc<CheckGui>(std::uint32_t{2});
    guiClose = gui.proc<Close>(std::uint32_t{3});
    ileOpen = ile.proc<OpenIle>(std::uint32_t{1});
    ileCheck = ile.proc<CheckIle>(std::uint32_t{2});
    ileClose = ile.proc<Close>(std::uint32_t{3});
    guiHandle = guiOpen(nullptr);
    ileHandle = ileOpen("LOCAL");
    ASSERT_NE(guiHandle, nullptr);
    ASSERT_NE(ileHandle, nullptr);
  }
  void TearDown() override {
    guiClose(guiHandle);
    ileClose(ileHandle);
    ed().closeAll();
  }
  static editor::Editor& ed() { return editor::Editor::instance(); }

  void open(const std::vector<std::string>& lines) {
    ed().closeAll();
    view = ed().open((dirs.path() / "MEMBER.GUI").string(), lines, "");
    ASSERT_NE(view, nullptr);
  }
  tele* line(long n) const { return view->doc->textLine(n); }
  long number(const tele* e) const {
    return e ? view->doc->lineNumber(static_cast<const editor::Line*>(e)) : 0;
  }
  int checkGui(long n, unsigned char flag = 0) {
    std::memset(&result, 0xA5, sizeof result);
    return guiCheck(&result, guiHandle, &view->ctx, line(n), flag);
  }
  int checkIle(long n, unsigned char flag = 0) {
    std::memset(&result, 0xA5, sizeof result);
    return ileCheck(&result, ileHandle, &view->ctx, line(n), flag, "LOCAL");
  }
  // "number@line:start+length" per stored message, then the statement's
  // first, main, last and last read line.
  briefs_t briefs() const {
    briefs_t out;
    for (int i = 0; i < result.message_count && i < kCheckCapacity; ++i) {
      const check_message& m = result.messages[i];
      out.push_back(std::to_string(m.number) + "@" + std::to_string(number(m.line)) + ":" +
                    std::to_string(m.start) + "+" + std::to_string(m.length));
    }
    return out;
  }
  std::vector<long> range() const {
    return {number(result.first_line), number(result.main_line), number(result.last_statement_line),
            number(result.last_line_read)};
  }
  // The messages, code and range of both checkers on line n.
  std::string outcome(bool useGui, long n, unsigned char flag = 0) {
    const int code = useGui ? checkGui(n, flag) : checkIle(n, flag);
    std::string text = "code " + std::to_string(code) + " count " + std::to_string(result.message_count) + ":";
    for (const std::string& b : briefs()) text += " " + b;
    text += " range";
    for (long r : range()) text += " " + std::to_string(r);
    return text;
  }

  testsupport::UserDirs dirs{"guirpglinecheck"};
  plat::Library gui{"guirpglinecheck"};
  plat::Library ile{"rpglinecheck"};
  OpenGui guiOpen = nullptr;
  CheckGui guiCheck = nullptr;
  Close guiClose = nullptr;
  OpenIle ileOpen = nullptr;
  CheckIle ileCheck = nullptr;
  Close ileClose = nullptr;
  void* guiHandle = nullptr;
  void* ileHandle = nullptr;
  editor::View* view = nullptr;
  check_result result{};
};

// The record is the one the editor parser hands to either checker.
static_assert(sizeof(guirpg::CheckResult) == sizeof(check_result));
static_assert(sizeof(guirpg::CheckMessage) == sizeof(check_message));
static_assert(offsetof(guirpg::CheckResult, message_count) == offsetof(check_result, message_count));
static_assert(offsetof(guirpg::CheckResult, messages) == offsetof(check_result, messages));
static_assert(offsetof(guirpg::CheckMessage, number) == offsetof(check_message, number));
static_assert(offsetof(guirpg::CheckMessage, values) == offsetof(check_message, values));

TEST_F(GuiCheck, EntriesByNameAreTheOrdinals) {
  EXPECT_EQ(gui.proc("ile_sc_open"), gui.proc(std::uint32_t{1}));
  EXPECT_EQ(gui.proc("ile_sc_check"), gui.proc(std::uint32_t{2}));
  EXPECT_EQ(gui.proc("ile_sc_close"), gui.proc(std::uint32_t{3}));
  // Its entries are its own, not rpglinecheck's of the same names.
  EXPECT_NE(gui.proc("ile_sc_check"), ile.proc("ile_sc_check"));
}

// Statements of both languages, valid and faulty, one document: every line
// gets the messages, code and statement range rpglinecheck gives it.
TEST_F(GuiCheck, SharedStatementsGetTheMessagesOfRpglinecheck) {
  const std::vector<std::string> lines = {
      "     H DATEDIT(*YMD) BADKW",
      "     FCUSTMAST  UF   E           K DISK",
      "     FPRINTER   O    F  132        PRINTERX",
      "     D Count           S              5P 0",
      "     D Bad             S              5X 0",
      "     D Long            S             10A   INZ('abc",
      "     D                                     ')",
      calc("", "EVAL", "Count = Count + 1"),
      calc("", "EVAL", "Count = (Count + 1"),
      calc("Calc", "BEGSR"),
      calc("", "BEGSR"),
      calc("", "SETON", "", "", "L1", "", "", "50"),
      calc("", "XYZZY"),
      calc("", "ENDSR", "'*OFLX'"),
      "      * a comment",
      "     C/EXEC SQL",
      "     C+ SELECT * FROM T",
      "     C/END-EXEC",
      "     /COPY QRPGLESRC,MEMBER",
      "     /SPACE 200",
      "     X unknown",
      "     OPRINTER   E            HEADING",
      "     P Proc            B",
  };
  open(lines);
  int withMessages = 0;
  for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
    SCOPED_TRACE(lines[n - 1]);
    for (unsigned char flag : {0, 1}) {
      const std::string expected = outcome(false, n, flag);
      if (result.message_count > 0) ++withMessages;
      EXPECT_EQ(outcome(true, n, flag), expected);
    }
  }
  // The comparison covers faulty statements, not only clean ones.
  EXPECT_GE(withMessages, 16);
}

TEST_F(GuiCheck, ActionSubroutineLinesAreAccepted) {
  const std::vector<std::string> cases = {
      calc("PSBOK", "BEGACT", "PRESS", "ORDWIN"),
      calc("psbok", "begact", "Press", "OrdWin"),
      calc("MLE1", "BEGACT", "CHANGE", "WIN_2"),
      calc("PSBOK", "BEGACT", "PRESS"),
      calc("OKPRESS", "BEGACT"),
      calc("PSBOK", "BEGACT", "PRESS", "ORDWIN") + std::string(80 - 63, ' ') + "comment area",
      calc("", "ENDACT"),
      calc("", "endact"),
      calc("", "ENDACT", "", "", "SR"),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    open({text, calc("", "EVAL", "X = 1")});
    EXPECT_EQ(checkGui(1), kCheckClean);
    EXPECT_EQ(briefs(), briefs_t{});
    EXPECT_EQ(range()[1], 1);
    EXPECT_EQ(range()[2], 1);
  }
}

TEST_F(GuiCheck, MalformedActionLinesGetMessages) {
  struct Case {
    std::string line;
    briefs_t expected;
  };
  const Case cases[] = {
      {calc("", "BEGACT", "PRESS", "ORDWIN"), {"1500@1:11+14"}},
      {calc("PSBOK", "BEGACT", "", "ORDWIN"), {"1513@1:35+14"}},
      {calc("", "BEGACT"), {"1500@1:11+14"}},
      {calc(" PSBOK", "BEGACT", "PRESS", "ORDWIN"), {"95@1:11+14"}},
      {calc("PSB OK", "BEGACT", "PRESS", "ORDWIN"), {"1709@1:11+14"}},
      {calc("PSBOK", "BEGACT", "ON PRESS", "ORDWIN"), {"1712@1:35+14"}},
      {calc("PSBOK", "BEGACT", "PRESS", "ORD WIN"), {"1713@1:49+14"}},
      {calc("PSBOK", "BEGACT(E)", "PRESS", "ORDWIN"), {"1751@1:25+10"}},
      {calc("PSBOK", "BEGACT", "PRESS", "ORDWIN", "L1"), {"1607@1:6+2"}},
      {calc("PSBOK", "BEGACT", "PRESS", "ORDWIN", "", "N50"), {"1547@1:8+3"}},
      {calc("PSBOK", "BEGACT", "PRESS", "ORDWIN", "", "", "5"), {"1586@1:63+5"}},
      {calc("PSBOK", "BEGACT", "PRESS", "ORDWIN", "", "", "", "50"), {"1586@1:70+6"}},
      {calc("LABEL", "ENDACT"), {"1586@1:11+14"}},
      {calc("", "ENDACT", "RETPT"), {"1586@1:35+14"}},
      {calc("", "ENDACT", "", "WIN"), {"1586@1:49+14"}},
      {calc("", "ENDACT", "", "", "", "50"), {"1547@1:8+3"}},
      {calc("", "ENDACT(H)"), {"1751@1:25+10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    open({c.line});
    EXPECT_EQ(checkGui(1), kCheckMessages);
    EXPECT_EQ(briefs(), c.expected);
  }
}

// The part attribute operations and built-in functions, each statement
// alone after a definition: accepted as the designer and a programmer write
// them.
TEST_F(GuiCheck, PartAttributeStatementsAreAccepted) {
  const std::vector<std::vector<std::string>> cases = {
      {calc("'EF0001'", "SETATR", "'TEXT'", "Name")},
      {calc("'ST0001'", "SETATR", "'TEXT'", "'Hello there'")},
      {calc("Part", "SETATR", "Attribute", "Count")},
      {calc("'PSB0001'", "setatr", "'ENABLED'", "0", "", "N50")},
      {calc("'EF0001'", "GETATR", "'TEXT'", "Name")},
      {calc("'EF0001'", "GETATR", "'TEXT'", "Text", "", "", "30")},
      {calc("", "EVAL", "%SETATR('FRA0000':'EF0001':'TEXT') = Name")},
      {calc("", "EVAL", "%setatr(Win : Part : 'TEXT') = 'x'")},
      {calc("", "EVAL", "Name = %GETATR('FRA0000':'EF0001':'TEXT')")},
      {calc("", "EVAL(H)", "Count = %GETATR('FRA0':'LB01':'COUNT') + 1")},
      {calc("", "IF", "%GETATR('FRA0000':'EF0001':'TEXT') = *BLANKS")},
      {calc("", "WHEN", "%GETATR('W':'A':'N') > %GETATR('W':'B':'N')")},
      {calc("", "DOW", "%TRIM(%GETATR('FRA0':'EF01':'TEXT')) <> ''")},
      {calc("", "EVAL", "%SETATR('FRA0000':'ST0001':'TEXT') ="), calc("", "", "'Hi ' + Name")},
      {calc("", "EVAL", "Name = %GETATR('FRA0000':"), calc("", "", "'EF0001':'TEXT')")},
      {calc("", "EVAL", "%SETATR('FRA0000':'OKBUTTON12'"), calc("", "", ":'COLOR') = 1")},
      {calc("", "EVAL", "Name = 'a %SETATR(x'")},
      {calc("*MSG0012", "DSPLY", "", "Name")},
      {calc("*msg0012", "DSPLY")},
  };
  for (const std::vector<std::string>& statement : cases) {
    SCOPED_TRACE(statement[0]);
    std::vector<std::string> lines = {"     D Name            S             30A"};
    lines.insert(lines.end(), statement.begin(), statement.end());
    open(lines);
    EXPECT_EQ(checkGui(2), kCheckClean);
    EXPECT_EQ(briefs(), briefs_t{});
    EXPECT_EQ(range()[2], static_cast<long>(lines.size()));
  }
}

// True faults of the same statements keep their messages: this checker's for
// its operations and calls, the RPG checker's for the expression around a
// call. rpglinecheck, loaded beside it, still knows none of them.
TEST_F(GuiCheck, PartAttributeFaultsGetMessages) {
  struct Case {
    std::vector<std::string> lines;
    briefs_t expected;
  };
  const Case cases[] = {
      {{calc("", "SETATR", "'TEXT'", "Name")}, {"1500@1:11+14"}},
      {{calc("'EF0001'", "SETATR", "", "Name")}, {"1513@1:35+14"}},
      {{calc("'EF0001'", "SETATR", "'TEXT'")}, {"1518@1:49+14"}},
      {{calc("'EF0001", "SETATR", "'TEXT'", "Name")}, {"1709@1:11+14"}},
      {{calc("'EF0001'", "GETATR", "'TEXT'", "'Name'")}, {"1713@1:49+14"}},
      {{calc("'EF0001'", "SETATR(E)", "'TEXT'", "Name")}, {"1751@1:25+10"}},
      {{calc("'EF0001'", "SETATR", "'TEXT'", "Name", "", "", "5")}, {"1586@1:63+5"}},
      {{calc("'EF0001'", "GETATR", "'TEXT'", "Name", "", "", "", "50")}, {"1586@1:70+6"}},
      {{calc("", "EVAL", "Name = %SETATR('W':'EF0001':'TEXT')")}, {"228@1:42+7"}},
      {{calc("", "IF", "%SETATR('W':'EF0001':'TEXT') = 'a'")}, {"228@1:35+7"}},
      {{calc("", "EVAL", "%GETATR('W':'EF0001':'TEXT') = Name")}, {"485@1:35+7"}},
      {{calc("", "EVAL", "Name = %GETATR('W':'EF0001')")}, {"148@1:42+7"}},
      {{calc("", "EVAL", "Name = %GETATR('W'::'TEXT')")}, {"148@1:42+7"}},
      {{calc("", "EVAL", "Name = %GETATR('W':'E':'TEXT':1)")}, {"149@1:42+7"}},
      {{calc("*MSG12", "DSPLY")}, {"1499@1:11+6", "1586@1:11+6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    open(c.lines);
    EXPECT_EQ(checkGui(1), kCheckMessages);
    EXPECT_EQ(briefs(), c.expected);
    checkIle(1);
    EXPECT_GT(result.message_count, 0);
  }
  // A fault in the expression around a call: the RPG checker's message
  // there, as it gives it with a plain name in the call's place.
  open({calc("", "EVAL", "Name = %GETATR('W':'EF0001':'TEXT') +")});
  checkGui(1);
  const briefs_t shown = briefs();
  open({calc("", "EVAL", "Name = GETATR                        +")});
  checkIle(1);
  EXPECT_FALSE(briefs().empty());
  EXPECT_EQ(shown, briefs());
  // A call the statement leaves open is reported by the RPG checker.
  open({calc("", "EVAL", "Name = %GETATR('W':'EF0001':'TEXT'")});
  EXPECT_EQ(checkGui(1), kCheckMessages);
}

// Near-misses are not this language's operation codes: rpglinecheck's
// answer stands.
TEST_F(GuiCheck, OtherOperationCodesStayWithRpglinecheck) {
  for (const std::string& text : {calc("PSBOK", "BEGACTX", "PRESS", "ORDWIN"), calc("", "ENDAC"),
                                  at({{6, "C"}, {7, "*"}, {26, "BEGACT"}}), at({{6, "D"}, {26, "BEGACT"}})}) {
    SCOPED_TRACE(text);
    open({text});
    const std::string expected = outcome(false, 1);
    EXPECT_EQ(outcome(true, 1), expected);
  }
}

// A document walked statement by statement, as the parser checks a whole
// document: each action line is a statement of its own and its message
// stays on it.
TEST_F(GuiCheck, DocumentWalkKeepsMessagesOnTheirLines) {
  open({"      * Press of OK", calc("PSBOK", "BEGACT", "", "ORDWIN"), calc("", "EVAL", "X = (1"),
        calc("", "ENDACT", "", "", "", "", "", "50"), calc("Sub", "BEGSR")});
  briefs_t all;
  std::vector<long> mains;
  for (long n = 1; n <= 5;) {
    checkGui(n, n == 1 ? 0 : 1);
    for (const std::string& b : briefs()) all.push_back(b);
    mains.push_back(number(result.main_line));
    n = std::max(n, number(result.last_statement_line)) + 1;
  }
  EXPECT_EQ(mains, (std::vector<long>{1, 2, 3, 4, 5}));
  open({calc("", "EVAL", "X = (1")});
  checkIle(1);
  const briefs_t evalMessages = briefs();
  ASSERT_FALSE(evalMessages.empty());
  briefs_t expected = {"1513@2:35+14"};
  for (std::string b : evalMessages) expected.push_back(b.replace(b.find("@1:"), 3, "@3:"));
  expected.push_back("1586@4:70+6");
  EXPECT_EQ(all, expected);
}

// Realistic programs of the GUI language, walked statement by statement as
// the parser checks a whole document: no message. Among them the sources a
// rename of parts in the designer writes (calls split over lines).
TEST_F(GuiCheck, ValidProgramsGiveNoMessage) {
  int files = 0;
  std::vector<std::filesystem::path> programs;
  for (const char* dir : {GUI_CORPUS_DIR, RENAMED_SOURCES_DIR})
    for (const auto& e : std::filesystem::directory_iterator(dir)) programs.push_back(e.path());
  for (const std::filesystem::path& e : programs) {
    SCOPED_TRACE(e.string());
    ++files;
    const std::vector<std::string> lines = readLines(e);
    open(lines);
    int statements = 0;
    for (long n = 1; n <= static_cast<long>(lines.size());) {
      SCOPED_TRACE(lines[n - 1]);
      checkGui(n, n == 1 ? 0 : 1);
      EXPECT_EQ(briefs(), briefs_t{});
      ++statements;
      n = std::max(n, number(result.last_statement_line)) + 1;
    }
    EXPECT_GT(statements, 10);
  }
  EXPECT_GE(files, 5);
}

// Every line of the RPG corpus's fixed-form programs: the same outcome as
// rpglinecheck (none of them holds an action line).
TEST_F(GuiCheck, RpgCorpusLinesCheckAsRpglinecheckChecksThem) {
  int compared = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(RPG_CORPUS_DIR)) {
    if (!e.is_regular_file() || e.path().extension() != ".rpgle") continue;
    const std::vector<std::string> lines = readLines(e.path());
    open(lines);
    for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
      if (lines[n - 1].rfind("**", 0) == 0) break;  // compile-time data is never sent
      const std::string expected = outcome(false, n);
      ASSERT_EQ(outcome(true, n), expected) << e.path() << " line " << n;
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);
}

}  // namespace
