// The designer's save as a user walks it, from the staged program on a fresh
// account, driven by a UI script: a real file written by others (CR LF line
// ends, blanks to column 80, text the workstation's code page cannot hold)
// is opened, one field is changed on a design page and the file is saved.
// The changed field's statement is written anew; every other byte stays.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/corpus.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;
const fs::path kCorpus = fs::path(REAL_CORPUS_DIR) / "dds";

// The source without the designer's end marker and record-group comments,
// which a design page made on the road adds.
std::string withoutGroupLines(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("     A*%%EC", 0) != 0 && line.rfind("     A*%%GP", 0) != 0) out += line + "\n";
  return out;
}

// The saved source is the one before with the statement `was` written as
// `becomes`, every other line kept.
void expectOnlyStatementChanged(const fs::path& source, const std::string& before, const std::string& was,
                                const std::string& becomes) {
  std::string expected = before;
  const std::size_t at = expected.find(was);
  ASSERT_NE(at, std::string::npos) << was;
  expected.replace(at, was.size(), becomes);
  EXPECT_EQ(withoutGroupLines(testsupport::readFile(source)), withoutGroupLines(expected));
}

// The real display file the design-page roads change, and its field
// LIBFILE (21A O at row 4, column 14 of the window, COLOR(WHT)).
const char kSqlcsvd[] = "001_SQLCSVD.DSPF";
const std::string kLibfileAsRead = "     A            LIBFILE       21A  O  4 14COLOR(WHT)                          \r\n";

// From the designer's start to LIBFILE selected on the design page of its
// record group.
const std::string kToLibfileOnItsPage = "expect SQLCSVD.dds\n"
                                        "click SQLCSVD\n"
                                        "key Right\n"
                                        "key Down\n"
                                        "key Down\n"
                                        "key Menu\n"
                                        "expect Design\n"
                                        "click Design\n"
                                        "expect UNTITLED\n"
                                        "click " + std::string(21, 'O') + "\n";

// The copy of the real file in the account's work folder, writable.
fs::path copyOfReal(const testsupport::FreshAccount& account, const char* file, const char* saveAs) {
  const fs::path real = kCorpus / "dspf" / file;
  EXPECT_TRUE(fs::is_regular_file(real)) << "missing from the corpus: " << real;
  const fs::path source = account.work() / saveAs;
  fs::copy_file(real, source);
  fs::permissions(source, fs::perms::owner_write, fs::perm_options::add);
  return source;
}

// Plays the steps on LIBFILE's design page in a fresh copy of the file and
// saves it: the saved source is the one read with LIBFILE's statement
// written as `becomes`.
void changeLibfileAndSave(const testsupport::FreshAccount& account, const std::string& steps,
                          const std::string& becomes) {
  const fs::path source = copyOfReal(account, kSqlcsvd, "SQLCSVD.dds");
  const std::string before = testsupport::readFile(source);
  ASSERT_EQ(before.find("%%"), std::string::npos) << "a file without the designer's comments";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, 1920, 1200),
      kToLibfileOnItsPage + steps +
      "click Save\n"
      "wait 500\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  expectOnlyStatementChanged(source, before, kLibfileAsRead, becomes);
}

TEST(DesignerSaveRoad, AFieldChangedOnADesignPageIsTheOnlyStatementWrittenAnew) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-save");
  const fs::path picture = account.work() / "changed.png";
  // LIBFILE is made an input field.
  changeLibfileAndSave(account,
                       "click I\n"
                       "wait 300\n"
                       "shot " + picture.string() + "\n",
                       "     A            LIBFILE       21A  I  4 14COLOR(WHT)\r\n");
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-save.png");
}

// The tool bar's colour button shows the selected field's colour in its
// face (LIBFILE's white: no blue in the tool bar); blue chosen from its
// pop-up, the face turns blue and the saved source has the field's COLOR
// changed and no other line.
TEST(DesignerSaveRoad, AColourChosenFromTheColourButtonIsTheFieldsColourInItsFaceAndSource) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-colour");
  const fs::path white = account.work() / "white.png", blue = account.work() / "blue.png",
                 choices = account.work() / "choices.png";
  changeLibfileAndSave(account,
                       "wait 300\n"
                       "shot " + white.string() + "\n"
                       "click AT 10 10 IN colorbutton\n"
                       "expect BLU\n"
                       "shot " + choices.string() + "\n"
                       "click BLU\n"
                       "wait 300\n"
                       "shot " + blue.string() + "\n",
                       "     A            LIBFILE       21A  O  4 14COLOR(BLU)\r\n");
  // The tool bar's two rows, under the workbook's tabs and above the ruler.
  const testsupport::Look strip{262, 72, 1650, 50, testsupport::Look::noBlue};
  testsupport::expectLooks(white, {strip});
  testsupport::expectLooks(blue, {{strip.x, strip.y, strip.width, strip.height, testsupport::Look::blue}});
  testsupport::keepPicture(white, TEST_OUTPUT_DIR, "road-designer-colour-white.png");
  testsupport::keepPicture(choices, TEST_OUTPUT_DIR, "road-designer-colour-choices.png");
  testsupport::keepPicture(blue, TEST_OUTPUT_DIR, "road-designer-colour-blue.png");
}

// A keyword changed on its own page of the properties notebook: the saved
// source holds it as set, and only the lines of the statement it belongs
// to are written anew. A statement already in the designer's form keeps
// its other lines; one written otherwise is written in that form.
struct KeywordCase {
  const char* file;      // of the corpus's display files
  const char* saveAs;
  const char* toOwner;   // the outline's keys from the file to the keyword's owner
  const char* keyword;   // the keyword's row in the Details list
  const char* onPage;    // what the user does on its page
  const char* was;       // the lines of the statement as read
  const char* becomes;   // and as saved
};

const KeywordCase kKeywordCases[] = {
    // A menu bar's pull-down record: its cursor restored.
    {"009_MNUDDS.DSPF", "MNUDDS.dds", "key Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\nkey Down\n",
     "PULLDOWN", "click Cursor restored\n",
     "     A          R MAINT                     PULLDOWN(*NOSLTIND)                 \r\n",
     "     A          R MAINT                     PULLDOWN(*NOSLTIND *RSTCSR)\r\n"},
    // A single-choice selection field: the cursor restored after a choice
    // (the half-checked box of neither token cleared, then checked).
    {"010_OFSEARCHD.DSPF", "OFSEARCHD.dds",
     "key Right\nkey Down\nkey Down\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
     "key Down\nkey Down\nkey Down\n",
     "SNGCHCFLD", "click Restore cursor\nclick Restore cursor\n",
     "     A N60        SEARCHTGT      2Y 0B  3 59SNGCHCFLD((*NUMCOL 2) (*GUTTER 2))\r\n",
     "     A N60        SEARCHTGT      2Y 0B  3 59SNGCHCFLD((*NUMCOL 2) (*GUTTER 2) *-\r\n"
     "     A                                      RSTCSR)\r\n"},
    // A record's mouse button: its events queued (half-checked, cleared,
    // then checked).
    {"008_JMAP.DSPF", "JMAP.dds", "key Right\nkey Down\nkey Down\nkey Right\nkey Down\n", "MOUBTN",
     "click Queue the events\nclick Queue the events\n",
     "     A          R JMAP                                                          \r\n"
     "     A                                      CA03(03)                            \r\n"
     "     A                                      CA12(12)                            \r\n"
     "     A                                      MOUBTN(*ULD CA13)                   \r\n"
     "     A                                      RTNCSRLOC(*MOUSE &ROW &COL)         \r\n"
     "     A                                      CSRLOC(ROW COL)                     \r\n",
     "     A          R JMAP                      CA03(03)\r\n"
     "     A                                      CA12(12)\r\n"
     "     A                                      MOUBTN(*ULD CA13 *QUEUE)\r\n"
     "     A                                      RTNCSRLOC(*MOUSE &ROW &COL)\r\n"
     "     A                                      CSRLOC(ROW COL)\r\n"},
    // The same record's cursor location: by the window in place of the mouse.
    {"008_JMAP.DSPF", "JMAP.dds", "key Right\nkey Down\nkey Down\nkey Right\nkey Down\n", "RTNCSRLOC",
     "click *WINDOW\n",
     "     A          R JMAP                                                          \r\n"
     "     A                                      CA03(03)                            \r\n"
     "     A                                      CA12(12)                            \r\n"
     "     A                                      MOUBTN(*ULD CA13)                   \r\n"
     "     A                                      RTNCSRLOC(*MOUSE &ROW &COL)         \r\n"
     "     A                                      CSRLOC(ROW COL)                     \r\n",
     "     A          R JMAP                      CA03(03)\r\n"
     "     A                                      CA12(12)\r\n"
     "     A                                      MOUBTN(*ULD CA13)\r\n"
     "     A                                      RTNCSRLOC(*WINDOW &ROW &COL)\r\n"
     "     A                                      CSRLOC(ROW COL)\r\n"},
    // A field's message: its file qualified by a library typed on the page.
    {"038_CDCUS01D.dspf", "CDCUS01D.dds", "key Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n",
     "MSGID", "click Library\nkey Tab\ntype mylib\nkey Tab\n",
     "     A            ERRDELW       50A  O  5  5 MSGID(ERR0064 CDMSGF01)\n"
     "     A                                       COLOR(RED) DSPATR(BL)\n",
     "     A            ERRDELW       50A  O  5  5MSGID(ERR0064 MYLIB/CDMSGF01)\n"
     "     A                                      COLOR(RED)\n"
     "     A                                      DSPATR(BL)\n"},
};

TEST(DesignerSaveRoad, AKeywordSetOnItsPageIsSavedAndOnlyItsStatementIsWrittenAnew) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  for (const KeywordCase& c : kKeywordCases) {
    SCOPED_TRACE(c.file);
    testsupport::FreshAccount account("designer-keyword-save");
    const fs::path source = copyOfReal(account, c.file, c.saveAs);
    const std::string before = testsupport::readFile(source);
    const std::string picture = (account.work() / "keyword.png").string();
    const std::string stem = fs::path(c.saveAs).stem().string();
    const testsupport::ScriptRun run = testsupport::runScript(
        account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, 1920, 1200),
        "expect " + std::string(c.saveAs) + "\n"
        "wait 300\n"
        "click " + stem + "\n" + c.toOwner +
        "wait 200\n"
        "click Details\n"
        "wait 300\n"
        "click " + c.keyword + "\n"
        "key F4\n"
        "expect Keyword properties\n" + c.onPage +
        "wait 300\n"
        "shot " + picture + "\n"
        "click SCREEN1\n"
        "menu File > Save\n"
        "wait 500\n"
        "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    expectOnlyStatementChanged(source, before, c.was, c.becomes);
    testsupport::keepPicture(account.work() / "keyword.png", TEST_OUTPUT_DIR,
                             "road-designer-keyword-" + std::string(c.keyword) + ".png");
  }
}

// A keyword added from the keyword list that follows a keywords page in the
// workbook, by its pop-up, a double click and the Insert button: the list
// offers it no more, the keywords page shows its row, and the file saved
// from the list gains it on its node's statement, every other line kept.
// Another outline object takes the list's tab away with its page.
struct ListCase {
  const char* toNode;    // the outline's keys from the file to the node's keywords
  const char* keyword;   // the item of the list
  const char* insertBy;  // the user's way of adding it
  const char* was;       // the node's statement before
  const char* becomes;   // and after
};

const ListCase kListCases[] = {
    {"key Right\nkey Down\n", "ERRSFL", "popup ERRSFL\nmenu Insert\n",
     "     A                                      CA03(03)\n",
     "     A                                      CA03(03)\n     A                                      ERRSFL\n"},
    {"key Right\nkey Down\nkey Down\nkey Right\nkey Down\nkey Down\nkey Down\n", "CHECK(ME)", "double CHECK(ME)\n",
     "     A            XSEL           1A  B  7  8\n", "     A            XSEL           1A  B  7  8CHECK(ME)\n"},
    // The record's statement is written anew in the designer's form: its
    // first keyword on the line that names it.
    {"key Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Right\nkey Down\n", "BLINK",
     "click BLINK\nclick Insert\n", "     A          R FOOTER_FMT\n     A                                      OVERLAY\n",
     "     A          R FOOTER_FMT                OVERLAY\n     A                                      BLINK\n"},
};

size_t listed(const std::string& dump, const std::string& item) {
  size_t n = 0;
  const std::string line = "- item \"" + item + "\" row ";
  for (size_t at = dump.find(line); at != std::string::npos; at = dump.find(line, at + 1)) ++n;
  return n;
}

TEST(DesignerSaveRoad, AKeywordInsertedFromTheKeywordListIsSavedOnItsNode) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.keyword);
    testsupport::FreshAccount account("designer-keyword-list");
    const fs::path source = copyOfReal(account, "029_depts.dspf", "DEPTS.dds");
    const std::string before = testsupport::readFile(source);
    const std::string picture = (account.work() / "list.png").string();
    const testsupport::ScriptRun run = testsupport::runScript(
        account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, 1920, 1200),
        "expect DEPTS.dds\n"
        "wait 300\n"
        "click DEPTS\n" + std::string(c.toNode) +
        "wait 200\n"
        "click Details\n"
        "wait 300\n"
        "click Keyword list\n"
        "wait 300\n"
        "shot " + picture + "\n"
        "dump\n"
        "click " + c.keyword + "\n" + c.insertBy +
        "wait 300\n"
        "click Details\n"
        "wait 300\n"
        "dump\n"
        "click Keyword list\n"
        "wait 300\n"
        "dump\n"
        "menu File > Save\n"
        "wait 500\n"
        "click DEPTS\n"
        "wait 300\n"
        "dump\n"
        "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    // Four dumps: the list, the keywords page after the insertion, the list
    // again (on top when the outline turns to the file), the file's records
    // page.
    std::vector<std::string> dumps;
    for (size_t at = 0, next; at < run.out.size(); at = next) {
      next = run.out.find("\nQMainWindow", at + 1);
      if (next == std::string::npos) next = run.out.size();
      dumps.push_back(run.out.substr(at, next - at));
    }
    ASSERT_EQ(dumps.size(), 4u) << run.out;
    EXPECT_EQ(listed(dumps[0], c.keyword), 1u) << dumps[0];
    EXPECT_NE(dumps[1].find("- tab \"Details\" current"), std::string::npos) << dumps[1];
    const std::string name = std::string(c.keyword).substr(0, std::string(c.keyword).find('('));
    EXPECT_EQ(listed(dumps[1], name), 1u) << dumps[1];
    EXPECT_EQ(listed(dumps[2], c.keyword), 0u) << dumps[2];
    EXPECT_NE(dumps[2].find("- tab \"Keyword list\" current"), std::string::npos) << dumps[2];
    EXPECT_NE(dumps[3].find("- tab \"Details\" current"), std::string::npos) << dumps[3];
    EXPECT_EQ(dumps[3].find("- tab \"Keyword list\""), std::string::npos) << dumps[3];
    expectOnlyStatementChanged(source, before, c.was, c.becomes);
    testsupport::keepPicture(account.work() / "list.png", TEST_OUTPUT_DIR,
                             "road-designer-keyword-list-" + name + ".png");
  }
}

}  // namespace

// The web settings of a record, on the lower notebook's page: the keys
// shown as buttons are chosen across and put in order, the second-size
// choices name the file's display sizes in the order its DSPSIZ gives them
// (27 x 132 first here), and File > Save, chosen while the page has the
// focus, writes the record's setting after its last statement and nothing
// else anew.
TEST(DesignerSaveRoad, KeysShownAsButtonsChosenOnTheWebSettingsPageAreSavedInTheirOrder) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-web-keys");
  const fs::path source = copyOfReal(account, "003_DSPF2A.DSPF", "DSPF2A.dds");
  const std::string before = testsupport::readFile(source);
  const fs::path keys = account.work() / "keys.png", sizes = account.work() / "sizes.png";
  // The arrow buttons share their text with the design page's record
  // buttons: the user reaches "  >  " from the list by the keyboard (past
  // the other list, Move up, Move down and "  <  ", which stand disabled).
  const std::string across = "key Tab\nkey Tab\nkey Space\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, 1920, 1200),
      "expect DSPF2A.dds\n"
      "wait 300\n"
      "click DSPF2A\n"
      "key Right\nkey Down\nkey Down\nkey Down\n"
      "wait 300\n"
      "click Web Settings\n"
      "click Keys shown as buttons\n"
      "expect Keys of the record\n"
      "click Show these keys as buttons\n"
      "click CA03\n" + across +
      "click CF04\n" + across +
      "click CF04\n"
      "click Move up\n"
      "wait 300\n"
      "shot " + keys.string() + "\n"
      "click Second display size\n"
      "expect Web page in the first display size, 27 x 132\n"
      "expect Web page in the second display size, 24 x 80\n"
      "shot " + sizes.string() + "\n"
      "menu File > Save\n"
      "wait 500\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string lastOfMidasi = "     A                                      COLOR(PNK)                          \r\n"
                                   "      ****";
  expectOnlyStatementChanged(source, before, lastOfMidasi,
                             "     A                                      COLOR(PNK)                          \r\n"
                             "     A*%%WB 11 REC CF04 CA03\r\n"
                             "      ****");
  testsupport::keepPicture(keys, TEST_OUTPUT_DIR, "road-designer-web-keys.png");
  testsupport::keepPicture(sizes, TEST_OUTPUT_DIR, "road-designer-web-sizes.png");
}

namespace {

// The record groups of a design are kept in its source as the designer's
// group lines: a source that has them, or that got its design page's group
// in the session, keeps them on every save, whatever else changed. Here
// CUSTLIST with the group the designer makes for it (SCREEN1: every
// record), as its first save writes it.
const std::string kCustlistWithItsGroup =
    "     A* Customer list: a subfile with its control record, a window,\n"
    "     A* two display sizes and help.\n"
    "     A*%%EC\n"
    "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
    "     A                                      PRINT\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A                                      CA12(12 'Cancel')\n"
    "     A                                      HELP\n"
    "     A          R CUSTSFL                   SFL\n"
    "     A            OPT            1A  B  7  3\n"
    "     A            CUSTNO         6Y 0O  7  7\n"
    "     A            CUSTNAME      30A  O  7 16\n"
    "     A            CITY          20A  O  7 49\n"
    "     A*%%GP SCREEN1    01\n"
    "     A          R CUSTCTL                   SFLCTL(CUSTSFL)\n"
    "     A                                      SFLSIZ(50)\n"
    "     A                                      SFLPAG(14)\n"
    "     A                                      OVERLAY\n"
    "     A  31                                  SFLDSP\n"
    "     A                                      SFLDSPCTL\n"
    "     A  32                                  SFLCLR\n"
    "     A  33                                  SFLEND(*MORE)\n"
    "     A          H                           HLPPNLGRP(CUSTLIST CUSTHELP)\n"
    "     A                                      HLPARA(1 1 6 80)\n"
    "     A                                  1  2'Customer list'\n"
    "     A                                  1 60DATE EDTCDE(Y)\n"
    "     A                                  3  2'Type option, press Enter.'\n"
    "     A                                  4  4'5=Display details'\n"
    "     A                                  6  2'Opt'\n"
    "     A                                  6  7'Number'\n"
    "     A                                  6 16'Name'\n"
    "     A                                  6 49'City'\n"
    "     A*%%GP SCREEN1    02\n"
    "     A          R DETAILWIN                 WINDOW(8 20 8 40)\n"
    "     A                                      OVERLAY\n"
    "     A                                  1  2'Customer details'\n"
    "     A            DETNO          6Y 0O  3  2\n"
    "     A            DETNAME       30A  B  4  2\n"
    "     A                                  6  2'F12=Cancel'\n"
    "     A*%%GP SCREEN1    03\n"
    "     A          R FOOTER\n"
    "     A                                      OVERLAY\n"
    "     A                                 23  2'F3=Exit   F12=Cancel'\n"
    "     A*%%GP SCREEN1    04\n";

// The same with a description of SCREEN1 and a second group of two records.
std::string withTwoGroups() {
  std::string text = kCustlistWithItsGroup;
  auto after = [&text](const std::string& line, const std::string& added) {
    const std::size_t at = text.find(line);
    if (at != std::string::npos) text.insert(at + line.size(), added);
  };
  after("     A* two display sizes and help.\n", "     A*%%GP SCREEN1    00Customer list screens\n");
  after("     A*%%GP SCREEN1    03\n", "     A*%%GP DETAILS    01\n");
  after("     A*%%GP SCREEN1    04\n", "     A*%%GP DETAILS    02\n");
  return text;
}

}  // namespace

// Indicators alone on a line before a field belong to nothing: the field
// after them is still a field of its record, with its own keyword, and a
// save with nothing changed writes every statement back.
TEST(DesignerSaveRoad, AFieldAfterIndicatorsAloneOnALineIsKeptWithItsKeyword) {
  testsupport::FreshAccount account("designer-save-orphan");
  const fs::path source = account.work() / "ORPHAN.dds";
  const std::string text = "     A          R REC1\n"
                           "     A            F1            10A  B  2  2\n"
                           "     A  04\n"
                           "     A            F2             5Y 0B  3  2EDTCDE(1)\n";
  std::ofstream(source) << text;
  const fs::path picture = account.work() / "orphan.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, 1920, 1200),
      "expect ORPHAN.dds\n"
      "click ORPHAN\n"
      "key Right\nkey Down\nkey Down\nkey Right\n"  // the record opened in the outline
      "expect F2\n"
      "key Down\nkey Down\nkey Down\nkey Right\n"  // F2 opened
      "expect EDTCDE\n"
      "shot " + picture.string() + "\n"
      "menu File > Save\n"
      "wait 500\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_EQ(withoutGroupLines(testsupport::readFile(source)), text);
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-orphan-indicators.png");
}

TEST(DesignerSaveRoad, TheRecordGroupLinesStayOnEverySave) {
  const std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  ASSERT_EQ(withoutGroupLines(kCustlistWithItsGroup), sample);
  const std::string twoGroups = withTwoGroups();
  // Each road starts on SCREEN1's design page, the workbook's second tab.
  const std::string onItsPage = "expect CUSTLIST.dds - Display File Designer\nwait 300\nclick AT 106 12 IN workbook\nwait 300\n";
  const std::string sizeChanged = "expect SFLSIZ\nclick 50\nkey Ctrl+A\ntype 30\nkey Enter\nwait 300\n";
  const std::string pasteRefused = "click CUSTLIST\nkey Right\nwait 300\nclick File keywords\nclick Details\nwait 300\n"
                                   "click DSPSIZ\nkey Ctrl+C\nclick CUSTSFL\nkey Ctrl+V\n"
                                   "expect The keyword DSPSIZ is not valid for a record.\nclick OK\nwait 300\n";
  auto sized = [](std::string text) {
    const std::size_t at = text.find("SFLSIZ(50)");
    if (at != std::string::npos) text.replace(at, 10, "SFLSIZ(30)");
    return text;
  };
  // Saved from the menu, or by its key once the box of a refused paste is
  // answered: the keyboard is the design's again.
  const std::string menuSave = "menu File > Save\n", keySave = "key Ctrl+S\n";
  struct Case {
    const char* what;
    std::string source, steps, save, saved;
  };
  const Case cases[] = {
      {"two groups, a keyword changed", twoGroups, sizeChanged, menuSave, sized(twoGroups)},
      {"two groups, a paste refused", twoGroups, pasteRefused, menuSave, twoGroups},
      {"two groups, nothing changed", twoGroups, "", menuSave, twoGroups},
      {"the design page's group, a keyword changed", sample, sizeChanged, menuSave, sized(kCustlistWithItsGroup)},
      {"the design page's group, nothing changed", sample, "", menuSave, kCustlistWithItsGroup},
      {"the design page's group, a paste refused, saved by its key", sample, pasteRefused, keySave,
       kCustlistWithItsGroup},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FreshAccount account("designer-save-groups");
    const fs::path source = account.work() / "CUSTLIST.dds";
    std::ofstream(source) << c.source;
    const testsupport::ScriptRun run = testsupport::runScript(
        account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, 1920, 1200),
        onItsPage + c.steps + c.save + "wait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(testsupport::readFile(source), c.saved);
  }
}
