// The designer's save as a user walks it, from the staged program on a fresh
// account, driven by a UI script: a real file written by others (CR LF line
// ends, blanks to column 80, text the workstation's code page cannot hold)
// is opened, one field is changed on a design page and the file is saved.
// The changed field's statement is written anew; every other byte stays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

// The text with the one statement replaced.
std::string withStatement(std::string text, const std::string& was, const std::string& becomes) {
  const std::size_t at = text.find(was);
  EXPECT_NE(at, std::string::npos) << was;
  if (at != std::string::npos) text.replace(at, was.size(), becomes);
  return text;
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
      account.start((kStage / "bin" / "formlauncher").string(), {source.string()}),
      kToLibfileOnItsPage + steps +
      "click Save\n"
      "wait 500\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_EQ(withoutGroupLines(testsupport::readFile(source)),
            withoutGroupLines(withStatement(before, kLibfileAsRead, becomes)));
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
  const testsupport::Look strip{70, 72, 1160, 50, testsupport::Look::noBlue};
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
    // A single-choice selection field: the cursor restored after a choice.
    {"010_OFSEARCHD.DSPF", "OFSEARCHD.dds",
     "key Right\nkey Down\nkey Down\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
     "key Down\nkey Down\nkey Down\n",
     "SNGCHCFLD", "click Restore cursor\n",
     "     A N60        SEARCHTGT      2Y 0B  3 59SNGCHCFLD((*NUMCOL 2) (*GUTTER 2))\r\n",
     "     A N60        SEARCHTGT      2Y 0B  3 59SNGCHCFLD((*NUMCOL 2) (*GUTTER 2) *-\r\n"
     "     A                                      RSTCSR)\r\n"},
    // A record's mouse button: its events queued.
    {"008_JMAP.DSPF", "JMAP.dds", "key Right\nkey Down\nkey Down\nkey Right\nkey Down\n", "MOUBTN",
     "click Queue the events\n",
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
        account.start((kStage / "bin" / "formlauncher").string(), {source.string()}),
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
    const std::string expected = withStatement(before, c.was, c.becomes);
    EXPECT_EQ(withoutGroupLines(testsupport::readFile(source)), withoutGroupLines(expected));
    testsupport::keepPicture(account.work() / "keyword.png", TEST_OUTPUT_DIR,
                             "road-designer-keyword-" + std::string(c.keyword) + ".png");
  }
}

}  // namespace
