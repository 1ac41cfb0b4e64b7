// The designer's properties notebook as a user opens it on small files of
// the test's own, from the staged program on a fresh account, driven by a
// UI script: the tabs each kind of node gets and what its pages show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "forms/formlauncher/tests/designcells.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

// The notebook's roads start on a wide screen; the cells a user clicks are
// the ones the fit gives there.
constexpr const designcells::Screen& kScreen = designcells::kWide;

std::string clickCell(int row, int col) { return designcells::clickCell(kScreen.display, row, col); }
// A help area is taken by a press on the ring inside its edge: its bottom row.
std::string clickHelpAreaBottom(int row, int col) {
  return designcells::clickCellBottomEdge(kScreen.display, row, col);
}

// The script's steps from the open file to the notebook of `element`: for a
// display file through its group's record and the Details page, for a
// physical file from its record's field list.
std::string toNotebookOf(const std::string& file, const std::string& element, bool display) {
  std::string steps = "expect " + file + "\nwait 300\n";
  if (display) steps += "click SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n";
  return steps + "click " + element + "\nkey F4\nexpect Field properties\nwait 500\n";
}

// A display file's subfile record SFL1 of one field and its control record
// CTL1 of 20 records, 10 a page, with the SFLDSP line given; and the
// script's steps from the open file to CTL1's Subfile control page.
std::string subfileSource(const std::string& displayLine) {
  return "     A                                      DSPSIZ(24 80 *DS3)\n"
         "     A          R SFL1                      SFL\n"
         "     A            OPT            1A  B  7  3\n"
         "     A          R CTL1                      SFLCTL(SFL1)\n"
         "     A                                      SFLSIZ(20)\n"
         "     A                                      SFLPAG(10)\n" +
         displayLine;
}
std::string toSubfileControlPage(const std::string& file) {
  return "expect " + file +
         "\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
         "click CTL1\nkey F4\nexpect Record properties\nwait 500\nclick Subfile control\nwait 300\n";
}

// The script from the open physical file to the field's page `tab`, the
// steps there, then the file saved.
std::string onPhysicalPage(const std::string& file, const std::string& element, const std::string& tab,
                           const std::string& steps) {
  return toNotebookOf(file, element, false) + "click " + tab + "\nwait 300\n" + steps +
         "click PFREC\nmenu File > Save\nwait 300\nquit\n";
}

struct Opened {
  testsupport::ScriptRun run;
  std::string saved;
};

// The staged designer on `source` (written as `file`), played by `script`;
// with `helpLibrary`, that is the designer's help library on the HELP path.
Opened openDesigner(const std::string& prefix, const std::string& file, const std::string& source,
                    const std::string& script, const std::string& helpLibrary = "") {
  testsupport::FreshAccount account(prefix);
  const fs::path path = account.work() / file;
  std::ofstream(path) << source;
  testsupport::ScriptStart start = account.startOnScreen((kStage / "bin" / "formlauncher").string(), {path.string()}, kScreen.width, kScreen.height);
  if (!helpLibrary.empty()) {
    const fs::path help = account.path() / "help";
    fs::create_directories(help);
    std::ofstream(help / "ZOLDH400.IDM") << helpLibrary;
    start.environment.emplace_back("HELP", help.string());
  }
  Opened opened;
  opened.run = testsupport::runScript(start, script);
  opened.saved = testsupport::readFile(path);
  return opened;
}

// The lines of a saved source that hold `word`, in their order.
std::vector<std::string> savedLinesWith(const Opened& opened, const char* word) {
  std::vector<std::string> found;
  std::istringstream lines(opened.saved);
  for (std::string line; std::getline(lines, line);)
    if (line.find(word) != std::string::npos) found.push_back(line);
  return found;
}

// The tabs of the dumped notebook, in their order.
std::vector<std::string> tabsOf(const std::string& out) {
  std::vector<std::string> tabs;
  const size_t window = out.find("\"Field properties\"");
  for (size_t at = out.find("- tab \"", window); window != std::string::npos && at != std::string::npos;
       at = out.find("- tab \"", at + 1)) {
    const size_t from = at + 7;
    tabs.push_back(out.substr(from, out.find('"', from) - from));
  }
  return tabs;
}

using Tabs = std::vector<std::string>;

// A date, time or timestamp field gets exactly its own tabs: the database
// field's page (and the key page right after the first for a key field) in
// a physical file, the look pages (and the mapped values right after the
// first) in a display file; no styles, validity or editing tabs.
TEST(PropertiesRoad, DateTimeAndTimestampFieldsGetExactlyTheirTabs) {
  struct Case {
    const char* name;
    const char* file;
    const char* source;
    const char* element;
    bool display;
    Tabs tabs;
  };
  const Case cases[] = {
      {"keyed date of a physical file", "PFD.pf",
       "     A          R PFREC\n"
       "     A            PDATE           L\n"
       "     A            PNAME         10A\n"
       "     A          K PDATE\n",
       "PDATE", false, {"Basics", "Key", "Column headings"}},
      {"date of a physical file", "PFN.pf",
       "     A          R PFREC\n"
       "     A            PDATE           L\n"
       "     A            PNAME         10A\n"
       "     A          K PNAME\n",
       "PDATE", false, {"Basics", "Column headings"}},
      {"time of a display file with option indicators and MAPVAL", "TM.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A  30        TMFLD           T  B  5  2TIMFMT(*HMS)\n"
       "     A                                      MAPVAL((*CUR *CUR))\n"
       "     A                                  8  2'Hello'\n",
       "TMFLD", true, {"Basics", "Mapped values", "Attributes", "Colors", "Indicators"}},
      {"timestamp of a display file", "TS.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A            TSFLD           Z  B  5  2\n",
       "TSFLD", true, {"Basics", "Attributes", "Colors"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-datetime", c.file, c.source,
                                       toNotebookOf(c.file, c.element, c.display) + "dump\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(tabsOf(opened.run.out), c.tabs) << opened.run.out;
    EXPECT_EQ(opened.saved, c.source);
  }
}

// Where the dump shows the widget of `cls` with `text`: x, y, width, height
// (all -1 when it is not there).
struct Place {
  int x = -1, y = -1, width = -1, height = -1;
};
Place placeOf(const std::string& out, const std::string& cls, const std::string& text) {
  const std::regex line(cls + " \"[^\"]*\" \"" + text + "\" \\w+ (\\d+),(\\d+) (\\d+)x(\\d+)");
  std::smatch m;
  if (!std::regex_search(out, m, line)) return {};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// The Mapped values page of a date field with one pair: each heading stands
// over its column of the list (within the list's border), and the list
// shows eight pairs however much room the notebook gives.
TEST(PropertiesRoad, TheMappedValuesHeadingsStandOverTheirColumns) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            DTFLD           L  B  5  2DATFMT(*ISO)\n"
      "     A                                      MAPVAL(('1940-01-01' *BLANK))\n";
  const Opened opened = openDesigner("sheet-mapval", "MV.dds", source,
                                     toNotebookOf("MV.dds", "DTFLD", true) +
                                         "click Mapped values\nwait 300\ndump\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  const Place program = placeOf(opened.run.out, "QLabel", "Program");
  const Place system = placeOf(opened.run.out, "QLabel", "System");
  const Place first = placeOf(opened.run.out, "QLabel", "1940-01-01");
  const Place second = placeOf(opened.run.out, "QLabel", "\\*BLANK");
  const Place list = placeOf(opened.run.out, "QScrollArea", "");
  ASSERT_GE(first.x, 0) << opened.run.out;
  ASSERT_GE(second.x, 0) << opened.run.out;
  ASSERT_GE(list.height, 0) << opened.run.out;
  EXPECT_LE(std::abs(program.x - first.x), 1) << opened.run.out;
  EXPECT_LE(std::abs(system.x - second.x), 1) << opened.run.out;
  EXPECT_LT(program.x + program.width, second.x + 2) << opened.run.out;
  // Eight rows in sight, not a ninth.
  EXPECT_GE(list.height, 8 * first.height) << opened.run.out;
  EXPECT_LT(list.height, 9 * first.height) << opened.run.out;
  EXPECT_EQ(opened.saved, source);
}

// The Colors page of a field with one colour: another colour chosen, Change
// gives it to that keyword though the list has nothing selected, and the
// save writes it.
TEST(PropertiesRoad, ChangeOnTheColorsPageNeedsNoSelection) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            DTFLD           L  B  5  2DATFMT(*ISO)\n"
      "     A                                      COLOR(RED)\n";
  const Opened opened = openDesigner("sheet-colors", "DTC.dds", source,
                                     toNotebookOf("DTC.dds", "DTFLD", true) +
                                         "click Colors\nwait 300\nclick BLU\nclick Change\nexpect COLOR(BLU)\n"
                                         "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("COLOR(BLU)"), std::string::npos) << opened.saved;
  EXPECT_EQ(opened.saved.find("COLOR(RED)"), std::string::npos) << opened.saved;
}

// A DATE constant's choice is put in force by its check box: its list is
// enabled and its value written, the other stays out of force.
TEST(PropertiesRoad, ADateConstantsChoiceIsPutInForceByItsCheckBox) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A                                  9  2DATE\n";
  const Opened opened = openDesigner("sheet-date", "DC.dds", source,
                                     toNotebookOf("DC.dds", "DATE", true) +
                                         "click Year\nwait 300\ndump\n"
                                         "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("QComboBox \"\" \"*JOB\" disabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.run.out.find("QComboBox \"\" \"*Y\" enabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.saved.find(" 9  2DATE(*Y)"), std::string::npos) << opened.saved;
}

// The Attributes page of a field with DSPATR(HI): RI latched beside the HI
// the field has, New writes a keyword with RI alone, shown as an entry of
// its own and selected, so that Delete takes that one away again.
TEST(PropertiesRoad, NewOnTheAttributesPageAddsOnlyWhatTheFieldLacks) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLD1          10A  B  5  2DSPATR(HI)\n";
  struct Case {
    const char* name;
    const char* steps;
    const char* saved;
  };
  const Case cases[] = {
      {"new", "",
       "     A            FLD1          10A  B  5  2DSPATR(HI)\n"
       "     A                                      DSPATR(RI)\n"},
      {"new, then delete", "click Delete\nwait 300\nexpect-not DSPATR(RI)\n",
       "     A            FLD1          10A  B  5  2DSPATR(HI)\n     A*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened =
        openDesigner("sheet-dspatr", "ATR.dds", source,
                     toNotebookOf("ATR.dds", "FLD1", true) + "click Attributes\nwait 300\nclick RI\nclick New\n"
                         "wait 300\nexpect DSPATR(HI)\nexpect DSPATR(RI)\ndump\n" + c.steps +
                         "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.run.out.find("- item \"DSPATR(RI)\" row 1 column 0 selected"), std::string::npos) << opened.run.out;
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
    EXPECT_EQ(opened.saved.find("HI RI"), std::string::npos) << opened.saved;
  }
}

// The Attributes page of a field with DSPATR(HI) and DSPATR(RI), the HI one
// selected: Change is offered only for a choice that leaves out HI, not for
// one that only adds the other keyword's RI.
TEST(PropertiesRoad, ChangeOnTheAttributesPageNeedsABitTheKeywordLoses) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLD1          10A  B  2  2DSPATR(HI)\n"
      "     A                                      DSPATR(RI)\n";
  struct Case {
    const char* clicks;
    const char* change;
  } const cases[] = {
      {"click RI\n", "disabled"},
      {"click HI\n", "disabled"},
      {"click HI\nclick RI\n", "enabled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    const Opened opened = openDesigner("sheet-change", "ATC.dds", source,
                                       toNotebookOf("ATC.dds", "FLD1", true) + "click Attributes\nwait 300\n" +
                                           c.clicks + "wait 300\ndump\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.run.out.find("- item \"DSPATR(HI)\" row 0 column 0 selected"), std::string::npos) << opened.run.out;
    EXPECT_NE(opened.run.out.find(std::string("QPushButton \"\" \"Change\" ") + c.change), std::string::npos)
        << opened.run.out;
    EXPECT_NE(opened.run.out.find("QPushButton \"\" \"New\" disabled"), std::string::npos) << opened.run.out;
  }
}

// The menu bar's separator, listed with its parameters as the source has
// them, and its character set on the keyword's own page: its box takes the
// character away, and back on with a character typed it is written with it.
TEST(PropertiesRoad, TheMenuBarSeparatorsCharacterIsSetOnItsPage) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R SETBAR                    MNUBAR\n"
      "     A            SBCHC          2Y 0B  1  2\n"
      "     A                                      MNUBARCHC(1 PULOPT '>Options')\n"
      "     A                                      MNUBARSEP((*COLOR BLU) (*CHAR '-'))\n"
      "     A          R PULOPT                    PULLDOWN\n"
      "     A            POCHC          2Y 0B  1  1SNGCHCFLD\n"
      "     A                                      CHOICE(1 '>Defaults')\n";
  struct Case {
    const char* steps;
    const char* saved;
  } const cases[] = {
      {"click Separator character\n", "MNUBARSEP((*COLOR BLU))\n"},
      {"click Separator character\nwait 300\nclick Separator character\nwait 300\nkey Tab\nkey End\nkey Backspace\n"
       "type =\nkey Tab\n",
       "MNUBARSEP((*COLOR BLU) (*CHAR '='))\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const Opened opened = openDesigner(
        "sheet-separator", "SEP.dds", source,
        "expect SEP.dds - Display File Designer\nclick SCREEN1\nwait 800\nclick Options\nwait 300\nclick Keyword\n"
        "wait 1000\nexpect (*COLOR BLU) (*CHAR '-')\ndouble MNUBARSEP\nexpect Separator character\nwait 500\n" +
            std::string(c.steps) + "wait 300\nclick SCREEN1\nmenu File > Save\nwait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved << opened.run.out;
  }
}

// The menu cancel key's page: the key given is switched by its "Specify"
// box, the indicator under it by its own; the key switched off takes the
// indicator with it.
TEST(PropertiesRoad, TheMenuCancelKeysBoxTakesTheKeyAndItsIndicator) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R SETBAR                    MNUBAR\n"
      "     A                                      MNUCNL(CA12 05)\n"
      "     A            SBCHC          2Y 0B  1  2\n"
      "     A                                      MNUBARCHC(1 PULOPT '>Options')\n"
      "     A          R PULOPT                    PULLDOWN\n"
      "     A            POCHC          2Y 0B  1  1SNGCHCFLD\n"
      "     A                                      CHOICE(1 '>Defaults')\n";
  testsupport::FreshAccount shots("sheet-mnucnl-shot");
  const std::string picture = (shots.work() / "mnucnl.png").string();
  const Opened opened = openDesigner(
      "sheet-mnucnl", "MCN.dds", source,
      "expect MCN.dds\nwait 300\nclick MCN\nkey Right\nwait 200\nclick SETBAR\nkey Right\nwait 200\n"
      "click Record keywords\nclick Details\nwait 300\nclick MNUCNL\nkey F4\nexpect Keyword properties\nwait 500\n"
      "dump\nshot " + picture + "\nclick Specify\nwait 300\nclick SETBAR\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  for (const char* shown : {"QCheckBox \"\" \"Specify\" enabled", "QSpinBox \"\" \"12\" enabled",
                            "QCheckBox \"\" \"Response indicator\" enabled", "QSpinBox \"\" \"5\" enabled"})
    EXPECT_NE(opened.run.out.find(shown), std::string::npos) << shown << "\n" << opened.run.out;
  EXPECT_EQ(savedLinesWith(opened, "MNUCNL"),
            std::vector<std::string>{"     A                                      MNUCNL"})
      << opened.saved << opened.run.out;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-properties-mnucnl.png");
}

// The characters a printer file defines, on their keyword's page: Delete in
// the list takes the chosen one away, Insert adds the code typed with the
// pattern shown; saved so.
TEST(PropertiesRoad, DefinedCharactersAreDeletedAndInsertedByTheirKeys) {
  const char* source =
      "     A                                      DFNCHR(X'8A' X'001C2262A2A2221C00' +\n"
      "     A                                      X'8B' X'00FE000000000000FE')\n"
      "     A          R LABEL                     SKIPB(1)\n"
      "     A                                  2  2'Customer'\n";
  const Opened opened = openDesigner(
      "sheet-dfnchr", "LBL.prtf", source,
      "expect LBL.prtf\nwait 300\nclick LBL\nkey Right\nwait 300\nclick File keywords\nkey Right\nwait 300\n"
      "key Down\nwait 300\nkey F4\nexpect Keyword properties\nwait 500\n"
      "click 8B\nwait 300\nkey Delete\nwait 300\nexpect-not 8B\n"
      "click 8A\nkey Tab\nkey End\nkey Backspace\ntype C\nkey Shift+Tab\nkey Insert\nwait 300\nexpect 8C\n"
      "click LBL\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("DFNCHR(X'8A' X'001C2262A2A2221C00' -\n"
                              "     A                                      X'8C' X'001C2262A2A2221C00')\n"),
            std::string::npos)
      << opened.saved << opened.run.out;
}

// The Editing page of a DATE constant with EDTCDE(Y) shows today's date
// edited by the code as its example (a leading zero of the month left
// blank); the file is written back unchanged.
TEST(PropertiesRoad, TheEditingPageOfADateConstantShowsAnEditedDate) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A                                  9  2DATE EDTCDE(Y)\n";
  const Opened opened = openDesigner("sheet-dateedit", "DE.dds", source,
                                     toNotebookOf("DE.dds", "DATE", true) + "click Editing\nwait 300\ndump\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_TRUE(std::regex_search(opened.run.out, std::regex("QLineEdit \"\" \"[ 1-9][0-9]/[0-9]{2}/[0-9]{2}\" enabled")))
      << opened.run.out;
  EXPECT_EQ(opened.saved, source);
}

// The system constants USER, SYSNAME and PAGNBR read from a source get the
// constant page (position, description, and for a page number its option
// indicators), not the text constant's page with an editable text; the file
// is written back unchanged.
TEST(PropertiesRoad, SystemConstantsReadFromASourceGetTheConstantPage) {
  struct Case {
    const char* name;
    const char* file;
    const char* source;
    const char* element;  // its row in the record's Details list
    const char* shot;     // the kept picture of its notebook
    Tabs tabs;
    bool conditionRow;
  };
  const std::string display = "click SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n";
  const std::string printer = "click REPORT1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n";
  const Case cases[] = {
      {"USER of a display file", "US.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A                                  3  2USER\n",
       "USER", "road-properties-user-constant.png", {"Basics", "Attributes", "Colors"}, false},
      {"SYSNAME of a display file", "SN.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A                                  3  2SYSNAME\n",
       "SYSNAME", nullptr, {"Basics", "Attributes", "Colors"}, false},
      {"PAGNBR of a printer file", "PG.prtf",
       "     A          R PRTREC\n"
       "     A                                  2 70PAGNBR\n",
       "PAGNBR", "road-properties-pagnbr-constant.png", {"Basics", "Attributes", "Colors", "Editing"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount shots("sheet-sysconst-shot");
    const std::string picture = (shots.work() / "constant.png").string();
    const bool isDisplay = std::string(c.file).find(".dds") != std::string::npos;
    const Opened opened = openDesigner(
        "sheet-sysconst", c.file, c.source,
        "expect " + std::string(c.file) + "\nwait 300\n" + (isDisplay ? display : printer) + "click " + c.element +
            "\nkey F4\nexpect Field properties\nwait 500\ndump\nshot " + picture + "\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(tabsOf(opened.run.out), c.tabs) << opened.run.out;
    // The notebook's own dump: its first page, then its tabs.
    const std::string& out = opened.run.out;
    const std::string book = out.substr(std::min(out.find("\"Field properties\""), out.size()));
    EXPECT_NE(book.find("QLabel \"\" \"Description:\""), std::string::npos) << book;
    EXPECT_EQ(book.find("QLabel \"\" \"Text\""), std::string::npos) << "a text constant's page: " << book;
    EXPECT_EQ(book.find("QLabel \"\" \"Indicators:\"") != std::string::npos, c.conditionRow) << book;
    EXPECT_EQ(opened.saved, c.source);
    if (c.shot) testsupport::keepPicture(picture, TEST_OUTPUT_DIR, c.shot);
  }
}

// F1 on a properties page shows the page's help panel: on its tab, on a
// control of the page, on a keyword's own page; the file stays as it was.
TEST(PropertiesRoad, F1OnAPageShowsThePagesHelp) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            AMOUNT         7Y 2B  2  2EDTCDE(J)\n"
      "     A            POCHC          2Y 0B  4  2SNGCHCFLD\n"
      "     A                                      CHOICE(1 '>Defaults')\n";
  const char* library =
      ".panel 28057 Editing\n<p>The edit code or edit word of a number.</p>\n"
      ".panel 28191 Single choice\n<p>A field of choices of which one is chosen.</p>\n";
  const std::string toEditing = "expect HLP.dds - Display File Designer\nclick SCREEN1\nwait 800\nclick 99999.99\n"
                                "key F4\nexpect Field properties\nclick Editing\nwait 300\n";
  struct Case {
    const char* name;
    std::string steps;
    const char* title;
  } const cases[] = {
      {"on the tab", toEditing, "Editing"},
      {"on a control", toEditing + "click J\nwait 200\n", "Editing"},
      {"a keyword page",
       "expect HLP.dds - Display File Designer\nclick SCREEN1\nwait 800\nkey Right\nwait 200\nkey Down\n"
       "wait 200\nclick Details\nwait 300\nclick POCHC\nclick Keyword\nwait 500\nclick SNGCHCFLD\nkey F4\n"
       "expect Keyword properties\nwait 500\n",
       "Single choice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-pagehelp", "HLP.dds", source,
                                       c.steps + "expect-not Display File Designer - " + c.title + "\nkey F1\n" +
                                           "expect Display File Designer - " + c.title + "\nquit\n",
                                       library);
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(opened.saved, source);
  }
}

// A character a field name may not have where it is typed does not get into
// the size field's list of the Subfile control page, not even over the
// offered name that the Tab selects: the message says why, and the next
// character that fits takes its place. The name is written when the list
// is left, its new field made in place of the offered one.
TEST(PropertiesRoad, ATypedCharacterAFieldNameMayNotHaveIsRefused) {
  const std::string source = subfileSource("     A                                      SFLDSP\n");
  const Opened opened = openDesigner(
      "sheet-namekeys", "NK.dds", source,
      toSubfileControlPage("NK.dds") +
      "expect $NEW$FLD$\nclick Program field:\nwait 200\nkey Tab\ntype 9\nexpect The name 9 must begin with a letter\n"
      "type SZ1\nwait 200\ndump\nkey Tab\nwait 300\nclick SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("QComboBox \"\" \"SZ1\" enabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.saved.find("SFLSIZ(&SZ1)"), std::string::npos) << opened.saved;
  EXPECT_NE(opened.saved.find("SZ1            5S 0P"), std::string::npos) << opened.saved;
  EXPECT_EQ(opened.saved.find("$NEW$FLD$"), std::string::npos) << opened.saved;
}


// The subfile size kept per display size on the Subfile control page: the
// wide size's own copy starts at 20, and the program field named then goes
// into both copies, so no number stays hidden behind the field mode.
TEST(PropertiesRoad, TheSubfileSizesOwnWideCopyStartsAtTwentyAndTakesTheField) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
      "     A          R SFL1                      SFL\n"
      "     A            OPT            1A  B  7  3\n"
      "     A          R CTL1                      SFLCTL(SFL1)\n"
      "     A                                      SFLSIZ(50)\n"
      "     A                                      SFLPAG(10)\n"
      "     A                                      SFLDSP\n";
  const std::string toPage =
      "expect SZ.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
      "click CTL1\nkey F4\nexpect Record properties\nwait 500\nclick Subfile control\nwait 300\n"
      "click Own value for 27 x 132\nwait 300\n";
  struct Case {
    const char* name;
    const char* steps;
    std::vector<std::string> sizes;  // the saved SFLSIZ lines
  } const cases[] = {
      {"own value", "",
       {"     A  *DS3                                SFLSIZ(50)", "     A  *DS4                                SFLSIZ(20)"}},
      {"then a field", "click Program field:\nwait 200\nkey Tab\ntype SZ1\nkey Tab\nwait 300\n",
       {"     A  *DS3                                SFLSIZ(&SZ1)", "     A  *DS4                                SFLSIZ(&SZ1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-sizecopies", "SZ.dds", source,
                                       toPage + c.steps + "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(savedLinesWith(opened, "SFLSIZ"), c.sizes) << opened.saved;
  }
}

// A command key's number typed beyond 24 on the Subfile page is put back to
// 24 as it is typed, and saved so; one within the range is saved as typed.
TEST(PropertiesRoad, ACommandKeyNumberBeyondItsRangeIsPutBackToTheHighest) {
  const std::string source = subfileSource("     A                                      SFLDROP(CA05)\n");
  const std::string toPage =
      "expect DROP.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
      "click CTL1\nkey F4\nexpect Record properties\nwait 500\nclick Subfile\nwait 300\nclick 5\nkey Ctrl+A\n";
  struct Case {
    const char* typed;
    const char* shown;  // the spin's text before it is left
    const char* saved;
  } const cases[] = {{"30", "24", "SFLDROP(CA24)"}, {"12", "12", "SFLDROP(CA12)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Opened opened =
        openDesigner("sheet-droprange", "DROP.dds", source,
                     toPage + "type " + c.typed + "\nwait 200\ndump\nkey Tab\nwait 300\nclick CTL1\n"
                     "menu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    const size_t box = opened.run.out.find("QCheckBox \"\" \"SFLDROP\"");
    ASSERT_NE(box, std::string::npos) << opened.run.out;
    EXPECT_NE(opened.run.out.find(std::string("QSpinBox \"\" \"") + c.shown + "\" enabled", box),
              std::string::npos)
        << opened.run.out;
    EXPECT_EQ(savedLinesWith(opened, "SFLDROP"),
              std::vector<std::string>{std::string("     A                                      ") + c.saved})
        << opened.saved;
  }
}

// On the Subfile control page a value typed for SFLEND that is none of the
// list's items leaves the keyword as it was; the record-number field renamed
// there shows its new name in its box and is saved under it.
TEST(PropertiesRoad, AnUnlistedEndValueIsNotWrittenAndARenamedNumberFieldShowsItsName) {
  const std::string source = subfileSource("     A                                      SFLDSP\n"
                                           "     A  32                                  SFLEND(*MORE)\n"
                                           "     A            CRRN           4S 0H      SFLRCDNBR\n");
  testsupport::FreshAccount shots("sheet-sflend-shot");
  const std::string shot = (shots.work() / "sflend.png").string();
  const Opened opened = openDesigner(
      "sheet-sflend", "END.dds", source,
      toSubfileControlPage("END.dds") +
          "click Subfile\nwait 300\nclick *MORE\nkey Ctrl+A\ntype *junk\nkey Tab\nwait 300\n"
          "click CRRN\nkey Ctrl+A\ntype crrnbr\nkey Tab\nwait 300\ndump\nshot " + shot + "\n"
          "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("SFLEND(*MORE)"), std::string::npos) << opened.saved;
  EXPECT_EQ(opened.saved.find("JUNK"), std::string::npos) << opened.saved;
  EXPECT_NE(opened.saved.find("     A            CRRNBR         4S 0H      SFLRCDNBR"), std::string::npos) << opened.saved;
  EXPECT_NE(opened.run.out.find("\"CRRNBR\" enabled"), std::string::npos) << opened.run.out;
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-properties-subfile-end.png");
}

// The properties window fits the page on top: a lower page makes it lower,
// a higher one higher, and back on the first page it has its first height;
// it never gets narrower.
TEST(PropertiesRoad, TheWindowsHeightFollowsThePageTurnedTo) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A  30        FLD1          10A  B  5  2\n"
      "     A                                  8  2'Hello'\n";
  testsupport::FreshAccount shots("sheet-fit-shot");
  const std::string lower = (shots.work() / "colors.png").string();
  const Opened opened = openDesigner("sheet-fit", "FI.dds", source,
                                     toNotebookOf("FI.dds", "FLD1", true) +
                                         "dump\nclick Colors\nwait 400\ndump\nshot " + lower +
                                         "\nclick Indicators\nwait 400\ndump\nclick Basics\nwait 400\ndump\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  const std::regex frame("QMainWindow \"\" \"Field properties\" \\w+ 0,0 (\\d+)x(\\d+)");
  std::vector<std::pair<int, int>> sizes;
  for (auto it = std::sregex_iterator(opened.run.out.begin(), opened.run.out.end(), frame);
       it != std::sregex_iterator(); ++it)
    sizes.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  ASSERT_EQ(sizes.size(), 4u) << opened.run.out;
  const auto [basics, colors, indicators, again] = std::tuple(sizes[0], sizes[1], sizes[2], sizes[3]);
  EXPECT_LT(colors.second, basics.second - 40) << opened.run.out;
  EXPECT_GT(indicators.second, basics.second) << opened.run.out;
  EXPECT_EQ(again.second, basics.second) << opened.run.out;
  for (const auto& size : sizes) EXPECT_EQ(size.first, basics.first) << opened.run.out;
  testsupport::keepPicture(lower, TEST_OUTPUT_DIR, "road-properties-fit-colors.png");
}

// A field's position group is a frame titled Position round its spins, in
// a display file with both display sizes as in a printer file.
TEST(PropertiesRoad, TheFieldsPositionSpinsLieInTheirFrame) {
  struct Case {
    const char* file;
    const char* group;
    const char* source;
    size_t spins;
  } cases[] = {
      {"POS.dds", "SCREEN1",
       "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
       "     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n",
       4},
      {"PRT.prtf", "REPORT1",
       "     A          R PRTREC\n"
       "     A            FLD1          10A     5  2\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::FreshAccount shots("sheet-position-shot");
    const std::string picture = (shots.work() / "position.png").string();
    const Opened opened = openDesigner(
        "sheet-position", c.file, c.source,
        "expect " + std::string(c.file) + "\nwait 300\nclick " + c.group +
            "\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
            "click FLD1\nkey F4\nexpect Field properties\nwait 500\ndump\nshot " + picture + "\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    const Place frame = placeOf(opened.run.out, "QGroupBox", "Position");
    ASSERT_GE(frame.width, 0) << opened.run.out;
    // The row and column spins show 5 and 2.
    const std::regex spin("QSpinBox \"\" \"[52]\" \\w+ (\\d+),(\\d+) (\\d+)x(\\d+)");
    size_t found = 0;
    for (auto it = std::sregex_iterator(opened.run.out.begin(), opened.run.out.end(), spin);
         it != std::sregex_iterator(); ++it, ++found) {
      const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]), w = std::stoi((*it)[3]), h = std::stoi((*it)[4]);
      EXPECT_GT(x, frame.x) << it->str();
      EXPECT_GT(y, frame.y) << it->str();
      EXPECT_LT(x + w, frame.x + frame.width) << it->str();
      EXPECT_LT(y + h, frame.y + frame.height) << it->str();
    }
    EXPECT_EQ(found, c.spins) << opened.run.out;
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-properties-position-") + c.group + ".png");
  }
}

// The option indicators dialog of a subfile control record's SFLDSP: sized
// to its page (no room left under the buttons), the first indicator's
// number takes the typing, and Enter is OK: the dialog closes and the
// indicator typed is written.
TEST(PropertiesRoad, EnterInTheIndicatorsDialogWritesTheNumberTypedFirst) {
  const std::string source = subfileSource(
      "     A  31                                  SFLDSP\n"
      "     A                                      SFLDSPCTL\n");
  testsupport::FreshAccount shots("sheet-indicators-shot");
  const std::string picture = (shots.work() / "indicators.png").string();
  const Opened opened = openDesigner(
      "sheet-indicators", "IND.dds", source,
      toSubfileControlPage("IND.dds") +
      "click Display indicators...\nexpect or\nwait 300\ndump\nshot " + picture +
          "\nkey Ctrl+A\ntype 42\nkey Enter\nwait 300\n"
          "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  const std::regex frame("QMainWindow \"\" \"Indicators\" \\w+ 0,0 (\\d+)x(\\d+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(opened.run.out, m, frame)) << opened.run.out;
  const Place help = placeOf(opened.run.out, "QPushButton", "Help");
  ASSERT_GE(help.y, 0) << opened.run.out;
  EXPECT_LE(std::stoi(m[2]) - (help.y + help.height), 14) << opened.run.out;
  EXPECT_LE(std::stoi(m[1]) - (help.x + help.width), 100) << opened.run.out;
  EXPECT_NE(opened.saved.find("     A  42                                  SFLDSP\n"), std::string::npos) << opened.saved;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-properties-indicators-dialog.png");
}

}  // namespace

namespace {

// The values of VALUES are a list on the validity page: a value selected
// and moved up, another deleted, saved in the list's order.
TEST(PropertiesRoad, TheValuesListOrdersAndDeletesTheValues) {
  const char* source =
      "     A          R PFREC\n"
      "     A            CLS            3A\n"
      "     A                                      VALUES('RAW' 'FIN' 'SUB')\n";
  const Opened opened = openDesigner(
      "sheet-values", "PFV.pf", source,
      onPhysicalPage("PFV.pf", "CLS", "Validity checks",
                     "click 'FIN'\nwait 200\nclick Move up\nwait 300\n"
                     "click 'SUB'\nwait 200\nclick Delete\nwait 300\nexpect-not 'SUB'\ndump\n"));
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("VALUES('FIN' 'RAW')"), std::string::npos) << opened.saved << opened.run.out;
}

}  // namespace

namespace {

// A column heading line emptied on its page goes where the others keep
// their places: the middle one of three, the last moving up; saved so.
TEST(PropertiesRoad, AnEmptiedMiddleHeadingLineIsTakenOut) {
  const char* source =
      "     A          R PFREC\n"
      "     A            ORD            7S 0       COLHDG('Order' 'Number' 'Main')\n";
  const Opened opened = openDesigner(
      "sheet-headings", "PFH.pf", source,
      onPhysicalPage("PFH.pf", "ORD", "Column headings",
                     "click Number\nkey End\nkey Shift+Home\nkey Delete\nkey Tab\nwait 300\nexpect Main\ndump\n"));
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("COLHDG('Order' 'Main')\n"), std::string::npos) << opened.saved << opened.run.out;
  EXPECT_NE(opened.run.out.find("QLineEdit \"\" \"Main\" enabled"), std::string::npos) << opened.run.out;
}

// A window's titles on its Title page: the alignment and top or bottom
// buttons show the selected title's; a button latched lets the others of
// its row up, one let up leaves the title without it; Change writes it.
TEST(PropertiesRoad, TheTitlesAlignmentAndPlaceAreLatchedButtons) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R DETAILWIN                 WINDOW(8 20 8 40)\n"
      "     A                                      WDWTITLE((*TEXT 'Details') *CENTER)\n"
      "     A                                      WDWTITLE((*TEXT 'F12') *BOTTOM)\n"
      "     A                                  1  2'Customer details'\n";
  const std::string toTitles =
      "expect T.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 300\nclick DETAILWIN\nkey F4\n"
      "expect Record properties\nwait 500\nclick Title\nwait 500\n";
  const std::string second = "click WDWTITLE((*TEXT 'F12') *BOTTOM)\nwait 300\n";
  struct Case {
    const char* name;
    std::string steps;
    std::vector<std::string> titles;  // the saved WDWTITLE lines
  } const cases[] = {
      {"another-alignment", "click *RIGHT\nwait 200\n",
       {"     A                                      WDWTITLE((*TEXT 'Details') *RIGHT)",
        "     A                                      WDWTITLE((*TEXT 'F12') *BOTTOM)"}},
      {"place-let-up", second + "click *BOTTOM\nwait 200\n",
       {"     A                                      WDWTITLE((*TEXT 'Details') *CENTER)",
        "     A                                      WDWTITLE((*TEXT 'F12'))"}},
      {"other-place", second + "click *TOP\nwait 200\n",
       {"     A                                      WDWTITLE((*TEXT 'Details') *CENTER)",
        "     A                                      WDWTITLE((*TEXT 'F12') *TOP)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount shots("sheet-titlestyle-shot");
    const std::string picture = (shots.work() / "title.png").string();
    const Opened opened = openDesigner("sheet-titlestyle", "T.dds", source,
                                       toTitles + c.steps + "shot " + picture +
                                           "\nclick Change\nwait 300\nclick DETAILWIN\nmenu File > Save\n"
                                           "wait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(savedLinesWith(opened, "WDWTITLE"), c.titles) << opened.saved;
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-properties-title-") + c.name + ".png");
  }
}

// The attribute buttons of the Title page show their fly-over texts only
// while the settings have fly-over help on; a title text emptied and left
// asks for a value.
TEST(PropertiesRoad, TheTitlePagesFlyOverFollowsTheSettingAndAnEmptiedTextIsTold) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R DETAILWIN                 WINDOW(8 20 8 40)\n"
      "     A                                      WDWTITLE((*TEXT 'Details') *CENTER)\n"
      "     A                                  1  2'Customer details'\n";
  const std::string flyOff = "menu Options > Settings...\nwait 300\nclick Show fly-over help\nclick OK\nwait 300\n";
  const std::string toTitle =
      "click SCREEN1\nkey Right\nwait 300\nclick DETAILWIN\nkey F4\nexpect Record properties\nwait 500\n"
      "click Title\nwait 500\nhover BL\nwait 1500\ndump\n";
  const std::string emptied = "click Details\nkey Ctrl+A\nkey Delete\nkey Tab\nwait 300\nexpect A value is required.\n";
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "fly-over on" : "fly-over off");
    testsupport::FreshAccount shots("sheet-titleempty-shot");
    const std::string picture = (shots.work() / "title.png").string();
    const Opened opened = openDesigner("sheet-titleempty", "T.dds", source,
                                       "expect T.dds\nwait 300\n" + (on ? std::string() : flyOff) + toTitle +
                                           emptied + "shot " + picture + "\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(opened.run.out.find("QTipLabel \"qtooltip_label\" \"Blink\"") != std::string::npos, on)
        << opened.run.out;
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR,
                             std::string("road-properties-title-emptied-") + (on ? "fly" : "nofly") + ".png");
  }
}

// Checking Window on a record's Basics page makes the smallest window that
// holds its fields where they stand, the fields placed inside it as one
// block; a record whose fields cannot stand in a window stays as it was,
// and the message says why.
TEST(PropertiesRoad, AWindowMadeOnTheBasicsPageHoldsItsFieldsOrIsRefused) {
  std::ifstream order(std::string(DDS_CORPUS) + "/dspf/ORDHDR.dds");
  const std::string orderHeader((std::istreambuf_iterator<char>(order)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(orderHeader.empty());
  const std::string dspsiz = "     A                                      DSPSIZ(24 80 *DS3)\n";
  struct Case {
    const char* name;
    std::string source;
    const char* record;
    std::vector<std::string> saved;  // the record's lines as saved; empty: the file unchanged
  } const cases[] = {
      {"one-constant", dspsiz + "     A          R RECD\n     A                                  4  2'X'\n", "RECD",
       {"     A          R RECD                      WINDOW(2 1 3 1)", "     A                                  2  1'X'"}},
      // Moved one by one off the border, FIRST would land on SECOND.
      {"two-lines-at-the-top",
       dspsiz + "     A          R RECD\n     A                                  1  2'First'\n"
                "     A                                  2  2'Second'\n",
       "RECD",
       {"     A          R RECD                      WINDOW(1 2 3 6)", "     A                                  1  1'First'",
        "     A                                  2  1'Second'"}},
      {"order-header", orderHeader, "HEADER", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool refused = c.saved.empty();
    testsupport::FreshAccount shots("sheet-newwindow-shot");
    const std::string picture = (shots.work() / "window.png").string();
    const std::string record = c.record;
    const Opened opened = openDesigner(
        "sheet-newwindow", "W.dds", c.source,
        "expect W.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 300\nclick " + record +
            "\nkey F4\nexpect Record properties\nwait 500\nclick Window\nwait 300\n" +
            (refused ? "expect The fields of the window would not lie within the 24 by 80 display.\nexpect-not Border\n"
                     : "expect Border\n") +
            "shot " + picture + "\nclick SCREEN1\nmenu File > Save\nwait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    if (refused) {
      // The save adds only the designer's own comments.
      std::string kept;
      std::istringstream in(opened.saved);
      for (std::string line; std::getline(in, line);)
        if (line.rfind("     A*%%", 0) != 0) kept += line + "\n";
      EXPECT_EQ(kept, c.source);
    } else {
      std::vector<std::string> lines;
      std::istringstream in(opened.saved);
      bool from = false;
      for (std::string line; std::getline(in, line);) {
        from = from || line.find(" R " + record) != std::string::npos;
        if (from && line.rfind("     A*", 0) != 0) lines.push_back(line);
      }
      EXPECT_EQ(lines, c.saved) << opened.saved;
    }
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-properties-new-window-") + c.name + ".png");
  }
}

// A window whose field stands in its first position moves on its Window
// page: the field moves with it, off the border, and the new start
// position is saved.
TEST(PropertiesRoad, AWindowWithAFieldInItsFirstPositionMovesOnItsPage) {
  const Opened opened = openDesigner(
      "sheet-window-move", "WM.dds",
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R WIN1                      WINDOW(5 10 6 30)\n"
      "     A            FLDA           5A  B  2  1\n",
      "expect WM.dds - Display File Designer\nclick SCREEN1\nkey Right\nwait 300\nclick WIN1\nwait 300\n"
      "menu Selected > Properties...\nexpect Record properties\nwait 500\n"
      "click AT 90 13 IN qt_tabwidget_tabbar\nexpect WINDOW(5 10 6 30)\nwait 300\ndump\n"
      "click 10\nkey Ctrl+A\ntype 12\nkey Enter\nwait 300\ndump\n"
      "click SCREEN1\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("     A          R WIN1                      WINDOW(5 12 6 30)\n"), std::string::npos)
      << opened.saved << opened.run.out;
  EXPECT_NE(opened.saved.find("     A            FLDA           5A  B  2  1\n"), std::string::npos) << opened.saved;
}

// A printer file's page size typed on its Printer page: the length written
// on Enter, the width when the box is left, each box taking three digits;
// the save keeps both in the file's designer comment.
TEST(PropertiesRoad, APrinterFilesPageSizeIsTypedOnItsPage) {
  const char* source =
      "     A          R PRTREC\n"
      "     A            FLD1          10A     5  2\n";
  testsupport::FreshAccount shots("sheet-pagesize-shot");
  const std::string picture = (shots.work() / "pagesize.png").string();
  const Opened opened = openDesigner(
      "sheet-pagesize", "P1.prtf", source,
      "expect P1.prtf\nwait 300\nclick P1\nkey F4\nexpect File properties\nwait 500\nclick Printer\nwait 300\n"
      "click 66\nkey Ctrl+A\ntype 1234\nkey Enter\nwait 300\nclick 132\nkey Ctrl+A\ntype 200\nkey Tab\nwait 300\n"
      "dump\nshot " + picture + "\nclick P1\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("QSpinBox \"\" \"123\" enabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.saved.find("     A*%%PR 2123200\n"), std::string::npos) << opened.saved;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-properties-printer-pagesize.png");
}

// A printer POSITION read from the source opens on its own page, its line
// and position in their entries; a changed line is written back.
TEST(PropertiesRoad, APrintedPositionOpensOnItsOwnPage) {
  const char* source =
      "     A          R LABEL\n"
      "     A            ADDR1         30A\n"
      "     A                                      POSITION(1.5 2.25)\n";
  const Opened opened = openDesigner(
      "sheet-position", "LAB.prtf", source,
      "expect LAB.prtf\nwait 300\nclick REPORT1\nkey Right\nwait 200\nkey Down\nwait 200\nkey Right\nwait 200\n"
      "key Down\nwait 200\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
      "click POSITION\nkey F4\nexpect Keyword properties\nwait 500\ndump\n"
      "click 1.5\nkey End\nkey Shift+Home\ntype 3\nkey Tab\nwait 300\n"
      "click REPORT1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("QLabel \"\" \"Line\" enabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.run.out.find("QLineEdit \"\" \"2.25\" enabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.saved.find("POSITION(3 2.25)"), std::string::npos) << opened.saved << opened.run.out;
}

// A help identifier's up arrow steps on from the value shown, over the
// ones other fields use, whatever the page stores: a used 5 typed over the
// stored 10 is refused, the arrow to 6 (used) goes on to 7, which is kept.
TEST(PropertiesRoad, AHelpIdentifiersArrowStepsOverUsedOnesInItsDirection) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A                                  3  2'First'\n"
      "     A                                      HLPID(5)\n"
      "     A                                  4  2'Second'\n"
      "     A                                      HLPID(6)\n"
      "     A                                  5  2'Third'\n"
      "     A                                      HLPID(10)\n";
  const Opened opened = openDesigner(
      "sheet-hlpid", "HID.dds", source,
      "expect HID.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nkey Right\nwait 200\n"
      "click 'Third'\nkey Right\nwait 200\nkey Down\nwait 200\nkey F4\nexpect Keyword properties\nwait 500\n"
      "click 10\nkey End\nkey Shift+Home\ntype 5\nexpect 5 is locked and cannot be changed.\n"
      "key Up\nwait 300\nexpect-not 5 is locked and cannot be changed.\ndump\nkey Tab\nwait 200\n"
      "click REC1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("QLineEdit \"qt_spinbox_lineedit\" \"7\""), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.saved.find("'Third'\n     A                                      HLPID(07)\n"), std::string::npos)
      << opened.saved << opened.run.out;
}

// A database field's compare is switched off by its box: the keyword goes
// from the saved source, its operator and value stay on the page.
TEST(PropertiesRoad, TheCompareBoxTakesTheKeywordAwayAndKeepsItsValues) {
  const char* source =
      "     A          R PFREC\n"
      "     A            AMT            7P 2\n"
      "     A                                      COMP(GE 0)\n";
  const Opened opened = openDesigner(
      "sheet-compbox", "PFC.pf", source,
      onPhysicalPage("PFC.pf", "AMT", "Validity checks", "click Compare:\nwait 300\ndump\n"));
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_EQ(opened.saved.find("COMP("), std::string::npos) << opened.saved << opened.run.out;
  EXPECT_NE(opened.run.out.find("QComboBox \"\" \"GE\" enabled"), std::string::npos) << opened.run.out;
  EXPECT_NE(opened.run.out.find("QLineEdit \"\" \"0\" enabled"), std::string::npos) << opened.run.out;
}

// A comparison inserted from the keyword list, its operator chosen before
// its value is typed: both are written.
TEST(PropertiesRoad, ANewComparisonKeepsTheOperatorChosenFirst) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            DISCNT         4Y 2B  9 22\n";
  const Opened opened = openDesigner(
      "sheet-comp", "CMN.dds", source,
      "expect CMN.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nkey Right\nwait 200\n"
      "key Down\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\nclick Keyword list\nwait 300\n"
      "click COMP\nclick Insert\nwait 500\nclick Details\nwait 300\nclick COMP\nkey F4\nexpect Keyword properties\n"
      "wait 500\nkey Tab\nwait 200\nclick Not equal\nwait 200\nkey Tab\ntype 25.00\nkey Tab\nwait 300\n"
      "click DISCNT\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("COMP(NE 25.00)"), std::string::npos) << opened.saved << opened.run.out;
}

}  // namespace

namespace {

// The control record's queue taken away on the message page comes back
// when the switch is set again and the field is named: the control queue
// entry follows the switch, its length box the entry; saved as it was.
TEST(PropertiesRoad, TheControlRecordsQueueComesBackByItsName) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R MSGSFL                    SFL\n"
      "     A                                      SFLMSGRCD(24)\n"
      "     A            MSGKEY                    SFLMSGKEY\n"
      "     A            PGMQ                      SFLPGMQ(276)\n"
      "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"
      "     A                                      OVERLAY\n"
      "     A                                      SFLDSP\n"
      "     A                                      SFLDSPCTL\n"
      "     A                                      SFLINZ\n"
      "     A                                      SFLSIZ(0010)\n"
      "     A                                      SFLPAG(0001)\n"
      "     A            PGMQ                      SFLPGMQ(276)\n";
  const std::string names = "The control record names the queue too";
  const Opened opened = openDesigner(
      "sheet-msgqueue", "MSQ.dds", source,
      "expect MSQ.dds\nwait 300\nclick MSQ\nkey Right\nwait 200\nclick MSGSFL\nkey F4\nexpect Record properties\n"
      "wait 500\nclick Message\nwait 300\nclick " + names + "\nwait 300\nclick " + names + "\nwait 300\n"
      "key Tab\ntype PGMQ\nkey Tab\nwait 300\nkey Down\nkey Down\nwait 300\ndump\n"
      "click MSQ\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_EQ(opened.saved, std::string("     A*%%EC\n") + source) << opened.run.out;
}

}  // namespace

namespace {

// The sample file's help area as a user meets it: clicked, the tool bar's
// object list names its help; its help text page takes a panel group's
// help module of more than ten characters, which the save writes; on the
// styles page of a field an emptied name prefix comes back when left.
TEST(PropertiesRoad, TheHelpAreaAndTheStylesPageAsAUserMeetsThem) {
  const std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  ASSERT_NE(sample.find("HLPPNLGRP(CUSTLIST CUSTHELP)"), std::string::npos);
  const std::string toHelp =
      "expect CUSTLIST.dds - Display File Designer\nclick CUSTSFL\n" + clickHelpAreaBottom(6, 73) + "wait 500\n";
  struct Case {
    const char* name;
    std::string steps;
    std::string shown;  // a line of the dump
    std::string saved;  // in the saved file ("": the file as it was)
  } const cases[] = {
      {"object list", toHelp + "dump\nquit\n", "QComboBox \"\" \"CUSTLIST\" enabled", ""},
      {"help module", toHelp + "click Properties\nwait 1500\nclick CUSTLIST\nkey End\ntype ABCDEFGHIJKLMNOPQRST\n"
                               "wait 300\ndump\nkey Tab\nwait 300\n" + clickHelpAreaBottom(6, 73) + "wait 300\n"
                               "menu File > Save\nwait 500\nquit\n",
       "QLineEdit \"\" \"CUSTLISTABCDEFGHIJKLMNOPQRST\"",
       "HLPPNLGRP(CUSTLISTABCDEFGHIJKLMNOPQ-\n     A                                      RST CUSTHELP)"},
      {"name prefix",
       "expect CUSTLIST.dds - Display File Designer\nclick CUSTSFL\n" + clickCell(7, 7) + "click Properties\n"
       "wait 1500\nclick Styles\nwait 500\nclick FIELD\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\n"
       "key Backspace\nkey Backspace\nkey Tab\nwait 500\ndump\nquit\n",
       "QLineEdit \"\" \"FIELD\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-helparea", "CUSTLIST.dds", sample, c.steps);
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.run.out.find(c.shown), std::string::npos) << opened.run.out;
    if (c.saved.empty())
      EXPECT_EQ(opened.saved, sample);
    else
      EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
  }
}

// The help area's height changed from the designer's tool bar while the
// help text page is on top: turned to, the help area page shows the new
// bottom row, and an edit there keeps it in the saved area.
TEST(PropertiesRoad, ThePageTurnedToShowsWhatChangedWhileItWasHidden) {
  const std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  ASSERT_NE(sample.find("HLPARA(1 1 6 80)"), std::string::npos);
  const std::string area = clickHelpAreaBottom(6, 73);
  const Opened opened = openDesigner(
      "sheet-stalepage", "CUSTLIST.dds", sample,
      "expect CUSTLIST.dds - Display File Designer\nclick CUSTSFL\n" + area + "wait 500\nclick Properties\n"
      "wait 1500\n" + area + "wait 300\nclick 6\nkey Up\nkey Tab\nwait 500\nclick Help area\nwait 500\n"
      "dump\nclick 80\nkey Down\nkey Tab\nwait 300\n" + area + "wait 300\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("- tab \"Help area\" current"), std::string::npos) << opened.run.out;
  const std::regex bottomRow("QLabel \"\" \"Bottom row\" enabled[^\\n]*\\n *QSpinBox \"\" \"7\" enabled");
  EXPECT_TRUE(std::regex_search(opened.run.out, bottomRow)) << opened.run.out;
  EXPECT_NE(opened.saved.find("HLPARA(1 1 7 79)"), std::string::npos) << opened.saved;
}

// The script from the opened sample to its help's Help area page, the help
// area clicked at `area` first.
std::string toHelpAreaPage(const std::string& area) {
  return "expect CUSTLIST.dds - Display File Designer\nclick CUSTSFL\n" + area +
         "wait 500\nclick Properties\nwait 1500\nclick Help area\nwait 300\n";
}

// Whether the dump shows the spin button after the label `label` enabled
// with `value`.
bool showsSpin(const std::string& out, const std::string& label, const std::string& value) {
  return std::regex_search(out, std::regex("QLabel \"\" \"" + label + "\" enabled[^\\n]*\\n *QSpinBox \"\" \"" +
                                               value + "\" enabled"));
}

// A help area's corner arrowed past the other one wraps: the bottom row
// stepped down below the top row goes to the last row, the top row
// stepped up beyond the bottom row to the first; the save keeps it.
TEST(PropertiesRoad, ACornerArrowedPastTheOtherWraps) {
  std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  const size_t area = sample.find("HLPARA(1 1 6 80)");
  ASSERT_NE(area, std::string::npos);
  sample.replace(area, 16, "HLPARA(2 1 3 80)");
  const std::string toArea = clickHelpAreaBottom(3, 73);
  struct Case {
    const char* name;
    const char* steps;
    const char* label;  // the corner's label and what it shows then
    const char* shown;
    const char* saved;
  } const cases[] = {
      {"bottom row down", "click 3\nkey Down\nkey Down\n", "Bottom row", "24", "HLPARA(2 1 24 80)"},
      {"top row up", "click 2\nkey Up\nkey Up\n", "Row", "1", "HLPARA(1 1 3 80)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner(
        "sheet-cornerwrap", "CUSTLIST.dds", sample,
        toHelpAreaPage(toArea) + c.steps + "wait 300\ndump\nkey Tab\nwait 300\n" + toArea +
        "wait 300\nmenu File > Save\nwait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_TRUE(showsSpin(opened.run.out, c.label, c.shown)) << opened.run.out;
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
  }
}

// A help area's corner typed beyond its range is put back to its highest as
// it is typed, with no message, and saved so; a value in range is saved.
TEST(PropertiesRoad, AHelpAreaCornerTypedBeyondItsRangeIsPutBackToItsHighest) {
  const std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  ASSERT_NE(sample.find("HLPARA(1 1 6 80)"), std::string::npos);
  const std::string toArea = clickHelpAreaBottom(6, 73);
  struct Case {
    const char* typed;
    const char* shown;  // what the right column shows after the Tab
    const char* saved;
  } const cases[] = {
      {"200", "80", "HLPARA(1 1 6 80)"},
      {"79", "79", "HLPARA(1 1 6 79)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Opened opened = openDesigner(
        "sheet-cornerrange", "CUSTLIST.dds", sample,
        toHelpAreaPage(toArea) + "click 80\nkey Ctrl+A\ntype " + c.typed + "\nexpect-not is not within 1 to 80\n"
        "key Tab\nwait 300\ndump\n" + toArea + "wait 300\nmenu File > Save\nwait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_TRUE(showsSpin(opened.run.out, "Right column", c.shown)) << opened.run.out;
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
  }
}

// The wide size's own help area edited on its page: the page stays on that
// size after the write, its list item names the new area, and the save
// keeps each size's area.
TEST(PropertiesRoad, TheSecondSizesHelpAreaStaysShownAfterItsEdit) {
  const std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  ASSERT_NE(sample.find("HLPARA(1 1 6 80)"), std::string::npos);
  const std::string toArea = clickHelpAreaBottom(6, 73);
  const Opened opened = openDesigner(
      "sheet-widearea", "CUSTLIST.dds", sample,
      toHelpAreaPage(toArea) + "click Same definition for both display sizes\nwait 300\n"
      "click *DS3 HLPARA(1 1 6 80)\nwait 200\nclick *DS4 HLPARA(1 1 6 80)\nwait 300\nclick 6\nkey Up\nkey Tab\nwait 500\n"
      "dump\n" + toArea + "wait 300\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.run.out.find("QComboBox \"\" \"*DS4 HLPARA(1 1 7 80)\" enabled"), std::string::npos)
      << opened.run.out;
  EXPECT_TRUE(showsSpin(opened.run.out, "Bottom row", "7")) << opened.run.out;
  EXPECT_NE(opened.saved.find("     A                                      HLPARA(1 1 6 80)\n"
                              "     A  *DS4                                HLPARA(1 1 7 80)\n"),
            std::string::npos)
      << opened.saved;
}

// A field name typed on the help area page that the record does not list
// is named with the record's name and written as typed; a record that lists
// no field gives a field area the name FIELD1.
TEST(PropertiesRoad, AnUnlistedHelpAreaFieldIsNamedWithItsRecordAndWritten) {
  const std::string head =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A          H                           HLPPNLGRP(GRP MOD)\n"
      "     A                                      HLPARA(1 1 2 80)\n";
  const std::string toField =
      "expect H1.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nkey Right\nwait 300\n"
      "click Help specifications\nwait 300\nclick Details\nwait 300\ndouble Help panel group\n"
      "expect Help specification properties\nclick Help area\nwait 300\nclick Field (*FLD)\nwait 300\n";
  const std::string save = "click Details\nwait 300\nmenu File > Save\nwait 500\nquit\n";
  struct Case {
    const char* name;
    std::string fields;  // the record's lines after its help
    std::string steps;
    const char* saved;
    const char* picture;
  } const cases[] = {
      {"unlisted name", "     A            POS            5A  B  3  2\n     A                                  1  2'Title'\n",
       toField + "click POS\nkey End\ntype X\nexpect The record REC1 has no field POSX that can be used here.\n"
                 "key Tab\nwait 300\n",
       "HLPARA(*FLD POSX)", "unlisted"},
      {"no field listed", "     A                                  1  2'Title'\n", toField + "expect FIELD1\n",
       "HLPARA(*FLD FIELD1)", "field1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount shots("sheet-areafield-shot");
    const std::string picture = (shots.work() / "area.png").string();
    const Opened opened =
        openDesigner("sheet-areafield", "H1.dds", head + c.fields, c.steps + "shot " + picture + "\n" + save);
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-properties-helparea-") + c.picture + ".png");
  }
}

// A help specification without an area: its page shows the whole record,
// which viewing leaves unwritten; any edit on the page writes the area
// with it, so the saved help has one.
TEST(PropertiesRoad, AHelpWithoutAreaGetsOneWithTheFirstEdit) {
  std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  const std::string areaLine = "     A                                      HLPARA(1 1 6 80)\n";
  const size_t area = sample.find(areaLine);
  ASSERT_NE(area, std::string::npos);
  sample.erase(area, areaLine.size());
  // From the outline to the control record's help specifications, whose
  // row in the details list opens the help's notebook.
  const std::string toPage =
      "expect CUSTLIST.dds - Display File Designer\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\n"
      "key Down\nwait 200\nkey Right\nwait 300\nclick Help specifications\nwait 300\nclick Details\nwait 300\n"
      "double Help panel group\nexpect Help specification properties\nclick Help area\nwait 300\n";
  struct Case {
    const char* name;
    const char* steps;
    std::vector<std::string> areas;  // the saved HLPARA lines
  } const cases[] = {
      {"viewed", "", {}},
      {"both sizes apart", "click Same definition for both display sizes\n",
       {"     A                                      HLPARA(*RCD)",
        "     A  *DS4                                HLPARA(*RCD)"}},
      {"no area", "click No area (*NONE)\n", {"     A                                      HLPARA(*NONE)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-noarea", "CUSTLIST.dds", sample,
                                       toPage + "dump\n" + c.steps +
                                           "wait 300\nclick Details\nwait 300\nmenu File > Save\nwait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.run.out.find("QRadioButton \"\" \"Whole record (*RCD)\" enabled"), std::string::npos);
    EXPECT_EQ(savedLinesWith(opened, "HLPARA"), c.areas) << opened.saved;
  }
}

// A message file's library or file typed as a program field ("&" and a
// name) on the MSGID page: a name the record lacks becomes a hidden field
// of ten characters, a fitting field of the record is taken as it is.
TEST(PropertiesRoad, AMessageFilesProgramFieldIsMadeInTheRecord) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R ORDLINE\n"
      "     A            ITEM          10A  B  4  2\n"
      "     A            LINEMSG       78A  O 22  2MSGID(ORD0104 APPLIB/ORDMSGF)\n";
  const std::string toPage =
      "expect ORD.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nkey Right\nwait 300\n"
      "click LINEMSG\nkey Right\nwait 300\nclick MSGID\nkey F4\nexpect Keyword properties\nwait 500\n";
  struct Case {
    const char* name;
    const char* entry;  // the entry's text, retyped
    const char* typed;
    const char* keyword;
    const char* madeField;  // "": no field made
  } const cases[] = {
      {"a new library field", "APPLIB", "&msglib", "MSGID(ORD0104 &MSGLIB/ORDMSGF)",
       "     A            MSGLIB        10A  H\n"},
      {"the record's own field as the file", "ORDMSGF", "&item", "MSGID(ORD0104 APPLIB/&ITEM)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened =
        openDesigner("sheet-msgfile", "ORD.dds", source,
                     toPage + "click " + c.entry + "\nkey Ctrl+A\ntype " + c.typed +
                         "\nkey Tab\nwait 300\nclick SCREEN1\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.keyword), std::string::npos) << opened.saved;
    // Only the field named is made: the record gains no other hidden field.
    EXPECT_EQ(opened.saved.find("10A  H") != std::string::npos, *c.madeField != 0) << opened.saved;
    if (*c.madeField) {
      EXPECT_NE(opened.saved.find(c.madeField), std::string::npos) << opened.saved;
    }
  }
}

// A library switched on for a choice's message file: Tab takes the user
// from the switch to its entry, and the library typed there is saved.
TEST(PropertiesRoad, TheLibraryTypedAfterItsSwitchIsSaved) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R CHCREC\n"
      "     A            CHOSEN         2Y 0B  4  2SNGCHCFLD\n"
      "     A                                      CHOICE(1 'One')\n"
      "     A                                      CHCCTL(1 &CTL1 MSG0001 CHCMSGF)\n"
      "     A            CTL1           1Y 0H\n";
  const Opened opened = openDesigner(
      "sheet-msglib", "CHC.dds", source,
      "expect CHC.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nkey Right\nwait 300\n"
      "click CHOSEN\nkey Right\nwait 300\nclick CHCCTL\nkey F4\nexpect Keyword properties\nwait 500\n"
      "click Library\nkey Tab\ntype mylib\nkey Tab\nwait 300\nclick SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("CHCCTL(1 &CTL1 MSG0001 MYLIB/CHCMSG"), std::string::npos) << opened.saved;
}

}  // namespace

namespace {

// The name prefix on a field's styles page refuses a key that would put a
// wrong character in: with the whole prefix selected a digit is checked as
// the first character, at the end a "%" as any other; the prefix stays and
// the window says why.
TEST(PropertiesRoad, TheNamePrefixRefusesAWrongKey) {
  const std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  const std::string toPrefix =
      "expect CUSTLIST.dds - Display File Designer\nclick CUSTSFL\n" + clickCell(7, 7) + "click Properties\n"
      "wait 1500\nclick Styles\nwait 500\nclick FIELD\n";
  struct Case {
    const char* name;
    std::string keys;
    std::string shown;  // a line of the dump
    std::string told;   // in the dump
  } const cases[] = {
      {"selected", "key Home\nkey Shift+End\ntype 1\n", "QLineEdit \"\" \"FIELD\"", "must begin with a letter"},
      {"at the end", "key End\ntype %\n", "QLineEdit \"\" \"FIELD\"", "A name prefix holds letters"},
      {"taken", "key End\ntype 1\n", "QLineEdit \"\" \"FIELD1\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-prefixkeys", "CUSTLIST.dds", sample, toPrefix + c.keys + "wait 300\ndump\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.run.out.find(c.shown), std::string::npos) << opened.run.out;
    if (!c.told.empty()) {
      EXPECT_NE(opened.run.out.find(c.told), std::string::npos) << opened.run.out;
    }
    EXPECT_EQ(opened.saved, sample);
  }
}

}  // namespace

namespace {

// A physical field's type is chosen by its button, and its REFSHIFT is
// switched on by its box and written as N; switched off again it is gone
// from the saved file.
TEST(PropertiesRoad, TheTypeButtonsAndTheReferenceShiftSwitchWriteTheField) {
  const char* source =
      "     A          R PFREC\n"
      "     A            PNAME         10A\n";
  struct Case {
    const char* steps;
    const char* saved;  // the field's line as saved
  };
  const Case cases[] = {
      {"click Reference shift:\nwait 300\n", "     A            PNAME         10A         REFSHIFT(N)\n"},
      {"click Reference shift:\nwait 300\nclick Reference shift:\nwait 300\n", "     A            PNAME         10A\n"},
      {"click Packed\nwait 300\nclick Packed\nwait 300\n", "     A            PNAME         10P 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const Opened opened =
        openDesigner("sheet-refshift", "RS.pf", source, onPhysicalPage("RS.pf", "PNAME", "Basics", c.steps));
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
    const bool shifted = std::string(c.saved).find("REFSHIFT") != std::string::npos;
    EXPECT_EQ(opened.saved.find("REFSHIFT") != std::string::npos, shifted) << opened.saved;
  }
}

// A physical field of characters is made a date, a time or a timestamp by
// its type button on the Basics page, and saved as one; the button then
// stays latched (the picture of the date's page).
TEST(PropertiesRoad, APhysicalFieldIsMadeADateTimeOrTimestampByItsButton) {
  const char* source =
      "     A          R PFREC\n"
      "     A            CUSTNO         5S 0\n"
      "     A            BIRTH           L\n"
      "     A            CNAME         20A\n";
  const struct {
    const char* button;
    const char* saved;  // the field's line as saved
  } cases[] = {{"Date", "     A            CNAME           L\n"},
               {"Time", "     A            CNAME           T\n"},
               {"Timestamp", "     A            CNAME           Z\n"}};
  testsupport::FreshAccount shots("sheet-pf-dated-shot");
  const std::string picture = (shots.work() / "dated.png").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const bool date = std::string(c.button) == "Date";
    const std::string steps =
        std::string("dump\nclick ") + c.button + "\nwait 300\n" + (date ? "shot " + picture + "\n" : "");
    const Opened opened =
        openDesigner("sheet-pf-dated", "CUSTPF.pf", source, onPhysicalPage("CUSTPF.pf", "CNAME", "Basics", steps));
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.run.out.find(std::string("QToolButton \"\" \"") + c.button + "\" enabled"), std::string::npos)
        << opened.run.out;
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
    EXPECT_NE(opened.saved.find("     A            BIRTH           L\n"), std::string::npos) << opened.saved;
  }
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-properties-pf-date.png");
}

// A field's type changed on its page keeps the decimal positions the page
// shows once the type is in force, and the save writes those: zero for a
// character field made numeric, the old ones between numeric types, and
// those the shorter length leaves when the new type cuts the length.
TEST(PropertiesRoad, ATypeChangeSavesTheDecimalsThePageShows) {
  struct Case {
    const char* file;
    const char* field;   // the field's line as written
    const char* steps;
    const char* length;  // the length and decimals spins then show
    const char* decimals;
    const char* saved;   // the field's line as saved
  };
  const Case cases[] = {
      {"DEC.dds", "     A            FLD1          10A  B  3  2\n",
       "click Zoned\nwait 300\nclick Y Numeric only\nwait 300\nclick S Signed numeric\nwait 300\n", "10", "0",
       "     A            FLD1          10S 0B  3  2"},
      {"DEC.pf", "     A            FLD1           7P 2\n", "click Binary\nwait 300\n", "7", "2",
       "     A            FLD1           7B 2\n"},
      {"DEC.pf", "     A            FLD1          31S20\n", "click Floating point\nwait 300\n", "9", "9",
       "     A            FLD1           9F 9       FLTPCN(*SINGLE)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const bool display = std::string(c.file) == "DEC.dds";
    const std::string source = display ? std::string("     A                                      DSPSIZ(24 80 *DS3)\n"
                                                     "     A          R REC1\n") +
                                             c.field
                                       : std::string("     A          R PFREC\n") + c.field;
    const std::string steps = std::string(c.steps) + "dump\n";
    const std::string script =
        display ? toNotebookOf(c.file, "FLD1", true) + steps + "click SCREEN1\nmenu File > Save\nwait 300\nquit\n"
                : onPhysicalPage(c.file, "FLD1", "Basics", steps);
    const Opened opened = openDesigner("sheet-type-decimals", c.file, source, script);
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    // The length spin (its entry on the next line), then the decimals spin.
    const std::regex spins(std::string("QSpinBox \"\" \"") + c.length +
                           "\" enabled[^\\n]*\\n[^\\n]*\\n *QSpinBox \"\" \"" + c.decimals + "\" enabled");
    EXPECT_TRUE(std::regex_search(opened.run.out, spins)) << opened.run.out;
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
  }
}

}  // namespace

namespace {

// The top of the dumped label that shows `text`; -1 when none is dumped.
int labelTop(const std::string& out, const std::string& text) {
  std::smatch found;
  if (!std::regex_search(out, found, std::regex("QLabel \"\" \"" + text + "\" \\w+ \\d+,(\\d+) "))) return -1;
  return std::stoi(found[1].str());
}

// A keyword switched on with nothing typed writes the values its group
// starts with: a physical file's REF names the current library and the "?"
// that asks for the file (the library's row above the file's, the browse
// button's mnemonic not shown as a "~"); a printer record's SPACEB spaces
// one line.
TEST(PropertiesRoad, AKeywordSwitchedOnWritesTheValuesItsGroupStartsWith) {
  struct Case {
    const char* file;
    const char* source;
    const char* script;
    const char* saved;
  };
  const Case cases[] = {
      {"REFD.pf", "     A          R PFREC\n     A            PNAME         10A\n",
       "expect REFD.pf\nwait 300\nclick REFD\nwait 300\nclick Properties\nexpect File properties\nwait 500\n"
       "click Fields referred to in file (REF)\nwait 300\ndump\nclick PFREC\nmenu File > Save\nwait 300\nquit\n",
       "     A                                      REF(*CURLIB/?)\n"},
      {"SPC.prtf", "     A          R R1                        SKIPB(3)\n     A            FLD1          10A\n",
       "expect SPC.prtf\nwait 300\nclick R1\nwait 300\nclick Properties\nwait 1000\nclick Position\nwait 300\n"
       "click Space before, lines\nwait 300\nclick R1\nmenu File > Save\nwait 300\nquit\n",
       "     A                                      SPACEB(1)\n"},
  };
  std::string refPage;  // the dump of the REF group
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Opened opened = openDesigner("sheet-starts", c.file, c.source, c.script);
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
    if (&c == cases) refPage = opened.run.out;
  }
  EXPECT_GE(labelTop(refPage, "Library"), 0) << refPage;
  EXPECT_LT(labelTop(refPage, "Library"), labelTop(refPage, "File")) << refPage;
  EXPECT_NE(refPage.find("QPushButton \"\" \"Browse...\""), std::string::npos) << refPage;
  EXPECT_EQ(refPage.find("~Browse"), std::string::npos) << refPage;
}

// The keyword list's "CAnn/CFnn>>>" opens the command-key dialog, which
// offers the keys the record lacks in either form (the file's own do not
// count); the key chosen is added to the record and saved.
TEST(PropertiesRoad, TheCommandKeyItemOffersTheKeysTheRecordLacksAndAddsTheChosen) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A                                      CA03(03 'Exit')\n"
      "     A          R MAIN\n"
      "     A                                      CF05(05 'Refresh')\n"
      "     A                                  1  2'Hello'\n";
  const Opened opened = openDesigner("sheet-cmdkeys", "KEYS.dds", source,
                                     "expect KEYS.dds\nwait 300\nclick KEYS\nkey Right\nwait 200\n"
                                     "click MAIN\nkey Right\nwait 200\nclick Record keywords\nclick Details\n"
                                     "wait 300\nclick Keyword list\nwait 300\nclick CAnn/CFnn>>>\nclick Insert\n"
                                     "expect Keyword list - CAnn/CFnn\ndump\nclick CA06\nclick OK\nwait 300\n"
                                     "click MAIN\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  const std::string& out = opened.run.out;
  const size_t dialog = out.find("\"Keyword list - CAnn/CFnn\"");
  ASSERT_NE(dialog, std::string::npos) << out;
  for (const char* offered : {"CA01", "CA03", "CA04", "CA06"})
    EXPECT_NE(out.find(std::string("- item \"") + offered + "\"", dialog), std::string::npos) << offered << out;
  EXPECT_EQ(out.find("- item \"CA05\"", dialog), std::string::npos) << "the record has CF05\n" << out;
  const size_t record = opened.saved.find("R MAIN");
  ASSERT_NE(record, std::string::npos) << opened.saved;
  EXPECT_NE(opened.saved.find("CA06", record), std::string::npos) << opened.saved;
}

}  // namespace

namespace {

// A field's CCSID with a second value, changed on its Basics page and
// saved: the second value stays.
TEST(PropertiesRoad, AFieldsCcsidChangedOnItsPageKeepsItsSecondValue) {
  const char* source =
      "     A          R PFREC\n"
      "     A            PNAME         10G\n"
      "     A                                      CCSID(13488 10)\n"
      "     A            PCODE          5A\n";
  const Opened opened =
      openDesigner("sheet-ccsid", "CC.pf", source,
                   onPhysicalPage("CC.pf", "PNAME", "Basics",
                                  "click 13488\nkey End\nkey Shift+Home\ntype 1200\nkey Tab\nwait 300\n"));
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("CCSID(1200 10)"), std::string::npos) << opened.saved << opened.run.out;
  EXPECT_EQ(opened.saved.find("13488"), std::string::npos) << opened.saved;
}

// Entries that sit inside a framed group take the user's click as any
// other: a reference field's CCSID and its second value typed on its
// Definition page, a field's length typed on its Basics page; each saved.
TEST(PropertiesRoad, EntriesInsideAFrameTakeClicksAndAreSaved) {
  struct Case {
    const char* file;
    const char* source;
    const char* element;
    const char* record;
    const char* tab;
    const char* steps;
    const char* saved;
    const char* gone;  // a text the saved source no longer holds
  } const cases[] = {
      {"RF.pf",
       "     A                                      REF(FLDREF)\n"
       "     A          R ORDDREC\n"
       "     A            ODITEM    R               REFFLD(ITEMNO)\n"
       "     A                                      CCSID(13488 10)\n",
       "ODITEM", "ORDDREC", "Definition",
       "click 13488\nkey End\nkey Shift+Home\ntype 1200\nkey Tab\nwait 300\n"
       "click 10\nkey End\nkey Shift+Home\ntype 20\nkey Tab\nwait 300\n",
       "CCSID(1200 20)", "13488"},
      {"LN.pf", "     A          R PFREC\n     A            PNAME         17A\n", "PNAME", "PFREC", "Basics",
       "click 17\nkey End\nkey Shift+Home\ntype 12\nkey Tab\nwait 300\n", "PNAME         12A", "17A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Opened opened = openDesigner("sheet-framed", c.file, c.source,
                                       toNotebookOf(c.file, c.element, false) + "click " + c.tab + "\nwait 300\n" +
                                           c.steps + "click " + c.record + "\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved << opened.run.out;
    EXPECT_EQ(opened.saved.find(c.gone), std::string::npos) << opened.saved;
  }
}

// A printer record's spacing page: a count typed beyond the page is named
// and not saved; one within it is.
TEST(PropertiesRoad, ASpacingCountBeyondItsLimitsIsNamedAndNotSaved) {
  const char* source =
      "     A          R PRTREC                    SPACEB(1)\n"
      "     A                                     2'Line'\n";
  const std::string toPage =
      "expect PR.prtf\nwait 300\nclick REPORT1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
      "click PRTREC\nkey F4\nexpect Record properties\nwait 500\nclick Position\nwait 300\n";
  struct Case {
    const char* typed;
    const char* named;  // the message shown, or null
    const char* saved;
  } const cases[] = {{"300", "The value 300 is not within 0 to 255.", "SPACEB(1)"}, {"12", nullptr, "SPACEB(12)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string named = c.named ? std::string("expect ") + c.named + "\n" : std::string();
    const Opened opened = openDesigner("sheet-spacing", "PR.prtf", source,
                                       toPage + "click 1\nkey End\nkey Shift+Home\ntype " + c.typed +
                                           "\nkey Tab\nwait 300\n" + named +
                                           "click PRTREC\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved << opened.run.out;
  }
}

}  // namespace

namespace {

// A database record renamed on its Basics page, then given a FORMAT that
// lends it the shared file's name and having it taken away again, gets the
// name the user gave it back, not the one it was opened with; saved so.
TEST(PropertiesRoad, ARecordRenamedBeforeAFormatCameAndWentKeepsTheNewName) {
  const char* source =
      "     A          R PFREC\n"
      "     A            PNAME         10A\n";
  const std::string format = "Share the record format of file (FORMAT)";
  const Opened opened = openDesigner(
      "sheet-rename", "RN.pf", source,
      "expect RN.pf\nwait 300\nclick PFREC\nkey F4\nexpect Record properties\nwait 500\n"
      "click PFREC\nkey End\nkey Shift+Home\ntype PFNEW\nkey Tab\nwait 300\nexpect PFNEW\n"
      "click " + format + "\nwait 300\nexpect-not PFNEW\nclick " + format + "\nwait 300\nexpect PFNEW\ndump\n"
      "click RN\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  EXPECT_NE(opened.saved.find("     A          R PFNEW\n"), std::string::npos) << opened.saved << opened.run.out;
  EXPECT_EQ(opened.saved.find("PFREC"), std::string::npos) << opened.saved;
  EXPECT_EQ(opened.saved.find("FORMAT"), std::string::npos) << opened.saved;
}

}  // namespace

namespace {

// A display record's Basics page shows as its date the date its time stamp
// holds in the stamp's date columns, and nothing when they are blank: not
// the time or another word of the stamp.
TEST(PropertiesRoad, TheBasicsPageShowsTheDateOfTheRecordsTimeStamp) {
  struct Case {
    const char* stamp;
    const char* shown;  // the date entry's text
  } const cases[] = {
      {"     A*%%TS  SD  20261231  101500  TESTER      REL-V5.1    Tester\n", "20261231"},
      {"     A*%%TS  SD            101500  TESTER      REL-V5.1    Tester\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    const std::string source = std::string("     A                                      DSPSIZ(24 80 *DS3)\n"
                                           "     A          R MAIN\n") +
                               c.stamp + "     A                                  1  2'Title'\n";
    const Opened opened = openDesigner(
        "sheet-date-entry", "TSD.dds", source,
        "expect TSD.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick Details\nwait 300\n"
        "click MAIN\nkey F4\nexpect Record properties\nwait 500\ndump\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    const std::string& out = opened.run.out;
    // The date's entry follows its label.
    EXPECT_TRUE(std::regex_search(out, std::regex(std::string("QLabel \"\" \"Date:\"[^\n]*\n *QLineEdit \"\" \"") +
                                                  c.shown + "\" ")))
        << out;
    EXPECT_EQ(out.find("\"101500\""), std::string::npos) << out;
    EXPECT_EQ(opened.saved, source);
  }
}

// A field made on the design page and given another length on its Basics
// page is drawn at that length on the design page, its sample made again,
// and saved so.
TEST(PropertiesRoad, ALengthChangedOnTheBasicsPageRedrawsTheFieldsSample) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLD1          10A  B  5  2\n";
  struct Case {
    const char* length;
    const char* saved;
  } const cases[] = {{"20", "     A            FIELD1        20   B  8  2\n"},
                     {"4", "     A            FIELD1         4   B  8  2\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    testsupport::FreshAccount shots("sheet-length-shot");
    const std::string picture = (shots.work() / "length.png").string();
    const Opened opened = openDesigner(
        "sheet-length", "LEN.dds", source,
        "expect LEN.dds\nwait 500\n" + clickCell(8, 2) + "menu Insert > Named field\nwait 500\n" + clickCell(8, 3) +
            "wait 300\nkey F4\nexpect Field properties\nwait 500\nclick 10\nkey Ctrl+A\ntype " + c.length +
            "\nkey Tab\nwait 500\n" + clickCell(14, 40) + "wait 500\ndump\nshot " + picture +
            "\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    const std::string drawn = "- element field \"" + std::string(std::stoul(c.length), 'X') + "\" row 8 column 2 ";
    EXPECT_NE(opened.run.out.find(drawn), std::string::npos) << opened.run.out;
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved;
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-properties-length-") + c.length + ".png");
  }
}

// A window record whose WINDOW is written for the wide screen alone: on the
// first size its window page shows that window with nothing to change;
// the size chosen from the page's list, the start position typed is saved
// in that keyword and no window is made for the first size.
TEST(DesignerSheetRoad, AWideScreensOwnWindowIsChangedOnlyOnceItsSizeIsChosen) {
  const std::string source = "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
                             "     A          R SCREEN1\n"
                             "     A                                  1  2'Title'\n"
                             "     A          R POPUP\n"
                             "     A  *DS4                                WINDOW(8 20 8 40)\n"
                             "     A                                  1  2'Choose'\n";
  const Opened opened = openDesigner(
      "sheet-window-size", "WDW.dds", source,
      "expect WDW.dds - Display File Designer\nclick SCREEN1\nkey Right\nwait 300\nclick POPUP\nwait 300\n"
      "menu Selected > Properties...\nexpect Record properties\nwait 500\n"
      "click AT 90 13 IN qt_tabwidget_tabbar\nexpect WINDOW(8 20 8 40)\nwait 300\ndump\n"
      "click WINDOW(8 20 8 40)\nwait 200\nclick 20\nkey Ctrl+A\ntype 24\nkey Enter\nwait 300\n"
      "click SCREEN1\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  // Before the size is chosen: the start and the size can not be changed.
  for (const char* spin : {"QSpinBox \"\" \"20\" disabled", "QSpinBox \"\" \"40\" disabled"})
    EXPECT_NE(opened.run.out.find(spin), std::string::npos) << spin << "\n" << opened.run.out;
  EXPECT_NE(opened.saved.find("     A  *DS4                                WINDOW(8 24 8 40)\n"), std::string::npos)
      << opened.saved;
  EXPECT_EQ(opened.saved.find("WINDOW("), opened.saved.rfind("WINDOW(")) << opened.saved;
}

}  // namespace

namespace {

// A field whose stored length or decimal positions lie outside what the
// Basics page's spins take shows them as they are; passing the focus
// through the spins and saving writes the field back unchanged.
TEST(PropertiesRoad, ALengthOrDecimalsOutOfTheSpinsRangeIsShownAndKept) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            BIG         4000A  B  3  2\n"
      "     A            PK             5P 9B 10  2\n";
  struct Case {
    const char* field;
    const char* shown;  // the spin clicked, by the value it shows
    const char* tabs;
    const char* line;  // the field's line, saved as it was
  } const cases[] = {
      {"BIG", "4000", "key Tab\n", "     A            BIG         4000A  B  3  2\n"},
      {"PK", "9", "key Shift+Tab\nkey Tab\nkey Tab\n", "     A            PK             5P 9B 10  2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    testsupport::FreshAccount shots("sheet-outside-shot");
    const std::string picture = (shots.work() / "outside.png").string();
    const Opened opened =
        openDesigner("sheet-outside", "OUT.dds", source,
                     toNotebookOf("OUT.dds", c.field, true) + "click " + c.shown + "\n" + c.tabs +
                         "wait 300\ndump\nshot " + picture + "\nclick REC1\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-properties-outside-") + c.field + ".png");
    EXPECT_NE(opened.run.out.find(std::string("QSpinBox \"\" \"") + c.shown + "\""), std::string::npos)
        << opened.run.out;
    EXPECT_NE(opened.saved.find(c.line), std::string::npos) << opened.saved << opened.run.out;
  }
}

}  // namespace

namespace {

// The field named by a control record's SFLMLTCHC, its entry emptied on the
// keyword's page, or typed over and emptied before the entry is left,
// stays the field shown when the page opened: the source never gets a bare
// "&". A name typed and left is written.
TEST(PropertiesRoad, AnEmptiedFieldNameOfAMultiNameParameterFallsBackToTheShownField) {
  const std::string source = subfileSource("     A                                      SFLDSP\n"
                                           "     A                                      SFLMLTCHC(&CNT)\n"
                                           "     A            CNT            3S 0H\n"
                                           "     A            SEL            3S 0H\n");
  const std::string toPage =
      "expect MLT.dds\nwait 300\nclick SCREEN1\nkey Right\nwait 200\nkey Down\nwait 200\nclick CTL1\n"
      "key Right\nwait 200\nclick Record keywords\nclick Details\nwait 300\nclick SFLMLTCHC\nkey F4\n"
      "expect Keyword properties\nwait 500\n";
  struct Case {
    const char* name;
    const char* steps;
    const char* saved;  // the keyword's saved line
  } const cases[] = {
      {"emptied", "click CNT\nkey Ctrl+A\nkey Delete\nkey Tab\nwait 300\n", "SFLMLTCHC(&CNT)"},
      {"typed, then emptied before leaving",
       "click CNT\nkey Ctrl+A\ntype SEL\nwait 200\nkey Ctrl+A\nkey Delete\nkey Tab\nwait 300\n", "SFLMLTCHC(&CNT)"},
      {"typed", "click CNT\nkey Ctrl+A\ntype SEL\nkey Tab\nwait 300\n", "SFLMLTCHC(&SEL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Opened opened = openDesigner("sheet-multiname", "MLT.dds", source,
                                       toPage + c.steps + "dump\nclick SCREEN1\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_EQ(savedLinesWith(opened, "SFLMLTCHC"),
              std::vector<std::string>{std::string("     A                                      ") + c.saved})
        << opened.saved << opened.run.out;
  }
}

}  // namespace

namespace {

// A single-choice field's SNGCHCFLD without *RSTCSR or *NORSTCSR shows its
// "Restore cursor" box half-checked, so the first click clears it (the
// other token) and the second checks it (the first token); untouched, the
// field's statement is saved as it was.
TEST(PropertiesRoad, AnAbsentOptionIsAHalfCheckedBoxThatClicksToClearThenChecked) {
  const std::string source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            POCHC          2Y 0B  4  2SNGCHCFLD\n"
      "     A                                      CHOICE(1 '>Defaults')\n";
  const std::string toPage =
      "expect OPT.dds\nwait 300\nclick SCREEN1\nwait 800\nkey Right\nwait 200\nkey Down\nwait 200\n"
      "click Details\nwait 300\nclick POCHC\nclick Keyword\nwait 500\nclick SNGCHCFLD\nkey F4\n"
      "expect Keyword properties\nwait 500\n";
  struct Case {
    int clicks;
    const char* saved;  // the field's line as saved
  } const cases[] = {
      {0, "     A            POCHC          2Y 0B  4  2SNGCHCFLD\n"},
      {1, "     A            POCHC          2Y 0B  4  2SNGCHCFLD(*NORSTCSR)\n"},
      {2, "     A            POCHC          2Y 0B  4  2SNGCHCFLD(*RSTCSR)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    testsupport::FreshAccount shots("sheet-absent-shot");
    const std::string picture = (shots.work() / "absent.png").string();
    std::string clicks;
    for (int i = 0; i < c.clicks; ++i) clicks += "click Restore cursor\nwait 200\n";
    const Opened opened = openDesigner("sheet-absent", "OPT.dds", source,
                                       toPage + "shot " + picture + "\n" + clicks +
                                           "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
    EXPECT_NE(opened.saved.find(c.saved), std::string::npos) << opened.saved << opened.run.out;
    if (c.clicks == 0) testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-properties-absent-option.png");
  }
}

// A style saved from one database reference field and used on another: the
// field takes the style's reference and keeps its own DLTCHK, DLTEDT,
// FLTPCN and CNTFLD where they stood; the file gets no REF of its own.
TEST(PropertiesRoad, AReferenceStyleUsedOnAFieldKeepsTheFieldsOwnKeywords) {
  const std::string source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            ORDAMT    R        B  3 20REFFLD(ORDREC/ORDAMT APPLIB/ORDERS)\n"
      "     A                                      FLTPCN(*DOUBLE)\n"
      "     A                                      DLTCHK\n"
      "     A                                      DLTEDT\n"
      "     A            ORDNOTE   R        B  5 20REFFLD(ORDR/ORDNOTE APPLIB/NOTES)\n"
      "     A                                      CNTFLD(20)\n";
  testsupport::FreshAccount shots("sheet-refstyle-shot");
  const std::string picture = (shots.work() / "refstyle.png").string();
  const Opened opened = openDesigner(
      "sheet-refstyle", "R.dds", source,
      toNotebookOf("R.dds", "ORDAMT", true) +
          "click Styles\nwait 300\nkey Tab\ntype MYREF\nclick Save\nwait 300\nexpect MYREF\nkey Escape\nwait 300\n"
          "click ORDNOTE\nkey F4\nexpect Field properties\nwait 500\nclick Styles\nwait 300\n"
          "click MYREF\nclick Apply\nwait 1000\nshot " + picture + "\nkey Escape\nwait 300\n"
          "click SCREEN1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(opened.run, 0), "");
  // The field refers to the style's field, and is named after it.
  EXPECT_NE(opened.saved.find("     A            ORDAMT    R        B  3 20REFFLD(ORDREC/ORDAMT APPLIB/ORDERS)\n"
                              "     A                                      FLTPCN(*DOUBLE)\n"
                              "     A                                      DLTCHK\n"
                              "     A                                      DLTEDT\n"
                              "     A            ORDAMT1   R        B  5 20REFFLD(ORDREC/ORDAMT APPLIB/ORDERS)\n"
                              "     A                                      CNTFLD(20)\n"),
            std::string::npos)
      << opened.saved;
  EXPECT_EQ(savedLinesWith(opened, " REF("), std::vector<std::string>{}) << opened.saved;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-properties-reference-style.png");
}

}  // namespace
