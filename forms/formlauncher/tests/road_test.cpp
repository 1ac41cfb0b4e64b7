// The designer as a user walks it, from the staged program on a fresh
// account, driven by a UI script, on display and printer files written by
// others (no group comments of the designer's own): each opens on a design
// page. The pictures stay beside the test program.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>

#include "forms/formlauncher/tests/designcells.h"
#include "platform/testsupport/corpus.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;
// The corpus of real files beside the checkout.
const fs::path kCorpus = fs::path(REAL_CORPUS_DIR) / "dds";

struct Case {
  const char* kind;    // the corpus folder
  const char* file;    // a file of it without group comments
  const char* saveAs;  // the name the designer opens
  const char* group;   // the group made for it, shown on the design page
  bool toldOfComments = false;  // its comments of another designer are told of as it opens
};

// What the script answers when the file opens with the box that tells of
// comments of a kind the designer does not support.
std::string commentsTold(bool told) {
  return told ? "expect Comments of a kind the designer does not support are not shown in the design.\nclick OK\n" : "";
}

const Case kCases[] = {
    {"dspf", "029_depts.dspf", "DEPTS.dds", "SCREEN1"},
    {"dspf", "034_ordprfm.dspf", "ORDPRFM.dds", "SCREEN1"},
    {"dspf", "032_DWS0260FM.DSPF", "DWS0260.dds", "SCREEN1"},
    {"prtf", "011_RTVFDPR.PRTF", "RTVFDPR.prtf", "REPORT1"},
    {"prtf", "009_SPRDI008.PRTF", "SPRDI008.prtf", "REPORT1", true},
};

// The staged designer started in the account with `arguments`, on a screen
// of the usual size (the scripts' points in the design area lie in sight
// there; a smaller screen gives the area less room and scrolls it).
testsupport::ScriptStart designerStart(const testsupport::FreshAccount& account, std::vector<std::string> arguments) {
  return account.startOnScreen((kStage / "bin" / "formlauncher").string(), std::move(arguments), 1920, 1200);
}

// The script lines that open CUSTLIST's subfile record and type 20 over
// its SFLSIZ of 50 on the palette, ended with Enter.
const std::string kSubfileSizeTyped =
    "expect CUSTLIST.dds - Display File Designer\ndouble CUSTSFL\nexpect SFLSIZ\nclick 50\nkey Ctrl+A\ntype 20\nkey Enter\n";

// The staged designer on `source` in the account, played by `script`.
testsupport::ScriptRun runDesigner(testsupport::FreshAccount& account, const fs::path& source,
                                   const std::string& script) {
  return testsupport::runScript(designerStart(account, {source.string()}), script);
}

// The main window's dumps in a run's output, each up to the next one.
std::vector<std::string> windowDumps(const std::string& out) {
  std::vector<std::string> dumps;
  for (size_t at = out.find("QMainWindow"); at != std::string::npos;) {
    const size_t next = out.find("\nQMainWindow", at);
    dumps.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    at = next == std::string::npos ? next : next + 1;
  }
  return dumps;
}

// The roads that click cells of the design area start on a usual screen,
// where the rows they click lie in sight.
constexpr const designcells::Screen& kCellScreen = designcells::kUsual;

// The click on a cell of a display file's design, and of a printer file's.
std::string clickCell(int row, int col) { return designcells::clickCell(kCellScreen.display, row, col); }
std::string clickLine(int row, int col) { return designcells::clickCell(kCellScreen.printer, row, col); }
std::string doubleCell(int row, int col) { return "double" + clickCell(row, col).substr(5); }

// The staged designer on `source`, on that screen, played by `script`.
testsupport::ScriptRun runDesignerOnCells(testsupport::FreshAccount& account, const fs::path& source,
                                          const std::string& script) {
  return testsupport::runScript(
      account.startOnScreen((kStage / "bin" / "formlauncher").string(), {source.string()}, kCellScreen.width,
                            kCellScreen.height),
      script);
}

TEST(DesignerRoad, ARealFileWithoutGroupsOpensOnADesignPage) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    testsupport::FreshAccount account("designer-road");
    const fs::path source = account.work() / c.saveAs;
    ASSERT_TRUE(fs::exists(kCorpus / c.kind / c.file)) << "missing from the corpus: " << c.file;
    fs::copy_file(kCorpus / c.kind / c.file, source);
    const std::string before = testsupport::readFile(source);
    const std::string picture = (account.work() / "design.png").string();
    const testsupport::ScriptRun run = testsupport::runScript(
        designerStart(account, {source.string()}),
        commentsTold(c.toldOfComments) + "expect " + c.saveAs + "\n"
        "wait 500\n"
        "dump\n"
        "shot " + picture + "\n"
        "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    // The design page of the group made for the file is the current tab,
    // and making it is no change to save: the file stays as it was.
    EXPECT_NE(run.out.find(std::string("- tab \"") + c.group + "\" current"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("- tab \"Details\""), std::string::npos) << run.out;
    EXPECT_EQ(testsupport::readFile(source), before);
    // Nothing is written beside the source the user opened (the events of
    // the load went to the designer's work folder).
    for (const auto& entry : fs::directory_iterator(account.work())) {
      if (entry.path().extension() != ".png") {
        EXPECT_EQ(entry.path().filename(), c.saveAs);
      }
    }
    testsupport::keepPicture(account.work() / "design.png", TEST_OUTPUT_DIR,
                             std::string("road-designer-") + fs::path(c.saveAs).stem().string() + ".png");
  }
}

// Text in a colour of its own is drawn in the design colour of that
// position: blue, red and pink as the class library gives them, the
// default text green, all on the black of a display.
TEST(DesignerRoad, ColouredTextIsDrawnInItsDesignColour) {
  testsupport::FreshAccount account("designer-colours");
  const fs::path source = account.work() / "COLORS.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R SCREEN1\n"
                           "     A                                  2  2'Default green'\n"
                           "     A                                  3  2'Blue text'\n"
                           "     A                                      COLOR(BLU)\n"
                           "     A                                  4  2'Red text'\n"
                           "     A                                      COLOR(RED)\n"
                           "     A                                  5  2'Pink text'\n"
                           "     A                                      COLOR(PNK)\n";
  const fs::path picture = account.work() / "colours.png";
  const testsupport::ScriptRun run =
      runDesigner(account, source, "expect COLORS.dds\nwait 500\nshot " + picture.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  struct Shade {
    const char* what;
    QColor colour;
  } shades[] = {{"blue", QColor(0, 0, 255)},
                {"red", QColor(255, 0, 0)},
                {"pink", QColor(255, 0, 255)},
                {"green", QColor(0, 255, 0)}};
  for (const Shade& s : shades) {
    long seen = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) seen += shot.pixelColor(x, y) == s.colour ? 1 : 0;
    EXPECT_GT(seen, 20) << s.what << " text not drawn in its design colour";
  }
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-colours.png");
}

// The outline's pop-up comes by the mouse and by the keyboard (the menu key
// and Shift+F10, for the cursored object), and its items run: "Design" on a
// record shows a design page of its own, with the record and its subfile
// drawn where the source places them.
TEST(DesignerRoad, TheOutlinesPopUpComesByMouseAndKeyboardAndItsItemsRun) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-popup");
  const fs::path source = account.work() / "DEPTS.dds";
  fs::copy_file(kCorpus / "dspf" / "029_depts.dspf", source);
  const std::string before = testsupport::readFile(source);
  const std::string picture = (account.work() / "popup.png").string();
  const std::string design = (account.work() / "scratch.png").string();
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "popup DEPTS\n"
                                                 "expect Verify\n"
                                                 "dump\n"
                                                 "key Escape\n"
                                                 "expect-not Verify\n"
                                                 // The file, then its records: File keywords, SFLDTA, SFLCTL.
                                                 "click DEPTS\n"
                                                 "key Right\n"
                                                 "key Down\n"
                                                 "key Down\n"
                                                 "key Shift+F10\n"
                                                 "expect Design\n"
                                                 "key Escape\n"
                                                 "key Down\n"
                                                 "key Menu\n"
                                                 "expect Sort fields\n"
                                                 "shot " +
                                                     picture +
                                                     "\n"
                                                     "click Design\n"
                                                     "expect UNTITLED\n"
                                                     "dump\n"
                                                     "shot " +
                                                     design +
                                                     "\n"
                                                     // The group is a change: the user leaves without saving it.
                                                     "menu File > Close\n"
                                                     "click No\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- menu \"Record\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- tab \"UNTITLED\" current"), std::string::npos) << run.out;
  // The record and its subfile are drawn where the source places them.
  struct Element {
    const char* kind;
    const char* text;
    int row, column;
  };
  const Element elements[] = {
      {"constant", "Opt", 6, 6},
      {"constant", "ID", 6, 12},
      {"constant", "Name", 6, 16},
      {"field", "B", 7, 8},     // XSEL 1A B
      {"field", "OOO", 7, 12},  // XID 3A O
      {"field", "OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO", 7, 16},  // XNAME 38A O
  };
  for (const Element& e : elements) {
    const std::string line = std::string("- element ") + e.kind + " \"" + e.text + "\" row " + std::to_string(e.row) +
                             " column " + std::to_string(e.column) + " ";
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(testsupport::readFile(source), before);
  testsupport::keepPicture(account.work() / "popup.png", TEST_OUTPUT_DIR, "road-designer-popup.png");
  testsupport::keepPicture(account.work() / "scratch.png", TEST_OUTPUT_DIR, "road-designer-scratch.png");
}

// The outline's View pull-down offers Collapse all by its text, and
// choosing it closes the opened file: its records leave the tree.
TEST(DesignerRoad, TheOutlinesViewPullDownCollapsesTheTree) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-collapse");
  const fs::path source = account.work() / "DEPTS.dds";
  fs::copy_file(kCorpus / "dspf" / "029_depts.dspf", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "click DEPTS\n"
                                                 "key Right\n"
                                                 "expect SFLCTL\n"
                                                 "menu View > Collapse all\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- item \"DEPTS\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("- item \"SFLCTL\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("not found in resource library"), std::string::npos) << run.out;
}

// An element line of the script player's dump.
std::string elementLine(const char* kind, const char* text, int row, int column) {
  return std::string("- element ") + kind + " \"" + text + "\" row " + std::to_string(row) + " column " +
         std::to_string(column) + " ";
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The compiler's verdict on a saved source, run as the user would.
testsupport::ScriptRun verifySaved(testsupport::FreshAccount& account, const fs::path& source, const char* kind) {
  return testsupport::runScript(
      account.start((kStage / "bin" / "ddsverify").string(),
                    {kind, source.string() + ",,," + (account.work() / "saved.lst").string() + "," +
                               (account.work() / "saved.evt").string() + ";"}),
      "");
}

// A copy of a corpus file the user may write.
void copyForTheUser(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to);
  fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
}

// The design area's place in the window, as the script's dump gives it.
QRect designAreaIn(const std::string& dump) {
  std::smatch m;
  static const std::regex placed("\"designarea\" \"\" enabled (\\d+),(\\d+) (\\d+)x(\\d+)");
  if (!std::regex_search(dump, m, placed)) return QRect();
  return QRect(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]));
}

long differingPixels(const QImage& one, const QImage& other, const QRect& box) {
  long differing = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) differing += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
  return differing;
}

// View > Show > Outline fields outlines the named fields at once, and taken
// back, draws them plain again.
TEST(DesignerRoad, OutlineFieldsFromTheViewMenuRedrawsThePageAtOnce) {
  testsupport::FreshAccount account("designer-outlines");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const fs::path plain = account.work() / "plain.png", outlined = account.work() / "outlined.png",
                 again = account.work() / "again.png";
  // The item chosen, then a picture of the page.
  const std::string toggled = "menu View > Show > Outline fields\nwait 300\nshot ";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect CUSTLIST.dds - Display File Designer\n"
                                                 "double CUSTSFL\n"
                                                 "expect SFLSIZ\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "shot " + plain.string() + "\n" +
                                                 toggled + outlined.string() + "\n" +
                                                 toggled + again.string() + "\n"
                                                 "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  const QImage before(QString::fromStdString(plain.string())), after(QString::fromStdString(outlined.string())),
      back(QString::fromStdString(again.string()));
  ASSERT_FALSE(before.isNull() || after.isNull() || back.isNull());
  const QRect screen = designAreaIn(run.out);
  ASSERT_GT(screen.width(), 100) << run.out;
  ASSERT_EQ(after.size(), before.size());
  EXPECT_GT(differingPixels(before, after, screen), 100) << "the fields were not outlined at once";
  EXPECT_EQ(differingPixels(before, back, screen), 0) << "the outlines stayed when taken back";
  testsupport::keepPicture(outlined, TEST_OUTPUT_DIR, "road-designer-outlined.png");
}

// A click on a tool button of the tool bar or the palette gives the focus
// back to the design area: the Delete key after it takes the selected
// field away, and the saved file is without it.
TEST(DesignerRoad, AToolButtonClickGivesTheKeysBackToTheDesignArea) {
  // The palette's selection tool shows latched as "[Select]".
  for (const char* button : {"HI", "[Select]"}) {
    SCOPED_TRACE(button);
    testsupport::FreshAccount account("designer-toolfocus");
    const fs::path source = account.work() / "CUSTLIST.dds";
    copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
    const testsupport::ScriptRun run =
        runDesigner(account, source,
                    "expect CUSTLIST.dds - Display File Designer\nclick CUSTSFL\nwait 300\nclick 666666\nclick " +
                        std::string(button) + "\nkey Delete\nwait 300\ndump\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_EQ(run.out.find(elementLine("field", "666666", 7, 7)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(elementLine("field", "666666", 11, 23)), std::string::npos) << run.out;
    const std::string saved = testsupport::readFile(source);
    EXPECT_EQ(saved.find("CUSTNO         6Y 0O  7  7"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CUSTSFL"), std::string::npos) << saved;
  }
}

// The control record's keyword list keeps its subfile keywords under the
// subfile categories the box offers, each with keywords of its own; one
// taken from the display category reaches the saved record.
TEST(DesignerRoad, TheControlRecordsSubfileCategoriesListTheirKeywords) {
  testsupport::FreshAccount account("designer-kwdcategories");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const struct {
    const char* category;
    std::vector<const char*> listed, notListed;
  } cases[] = {
      {"Subfiles", {"SFLINZ", "SFLRNA"}, {"SFLDROP", "SFLMSG"}},
      {"Subfile display", {"SFLDROP", "SFLFOLD", "SFLLIN"}, {"SFLINZ", "SFLMSG", "SFLDSP"}},
      {"Subfile messages", {"SFLMSG", "SFLMSGID"}, {"SFLINZ", "SFLDROP"}},
  };
  std::string script =
      "expect CUSTLIST.dds - Display File Designer\nwait 300\nclick CUSTLIST\nkey Right\nwait 200\n"
      "click CUSTCTL\nkey Right\nwait 200\nclick Record keywords\nclick Details\nwait 300\n"
      "click Keyword list\nwait 300\nclick All keywords\n";
  for (const auto& c : cases) script += std::string("select ") + c.category + "\nwait 300\ndump\n";
  script += "select Subfile display\nwait 300\ndouble SFLDROP\nwait 300\nmenu File > Save\nwait 300\nquit\n";
  const testsupport::ScriptRun run = runDesigner(account, source, script);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  size_t from = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    const size_t shown = run.out.find(std::string("QComboBox \"\" \"") + c.category + "\"", from);
    ASSERT_NE(shown, std::string::npos) << run.out;
    // The dump lists the items above the box that names the category.
    const size_t dump = run.out.rfind("QMainWindow \"", shown);
    ASSERT_NE(dump, std::string::npos) << run.out;
    const std::string page = run.out.substr(dump, shown - dump);
    for (const char* text : c.listed)
      EXPECT_NE(page.find(std::string("- item \"") + text + "\""), std::string::npos) << text << page;
    for (const char* text : c.notListed)
      EXPECT_EQ(page.find(std::string("- item \"") + text + "\""), std::string::npos) << text << page;
    from = shown + 1;
  }
  const std::string saved = testsupport::readFile(source);
  const size_t control = saved.find("R CUSTCTL"), next = saved.find(" R ", saved.find("R CUSTCTL") + 1);
  ASSERT_NE(control, std::string::npos) << saved;
  EXPECT_NE(saved.substr(control, next - control).find("SFLDROP"), std::string::npos) << saved;
}

// The keyword list page: its category entry stands on the page's face
// colour, the colour between its Insert button and its caption; the list
// of keywords below keeps its own working colour.
TEST(DesignerRoad, TheKeywordListsEntryStandsOnThePageColour) {
  testsupport::FreshAccount account("designer-kwdcolours");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const fs::path picture = account.work() / "keywordlist.png";
  const testsupport::ScriptRun run = runDesigner(
      account, source,
      "expect CUSTLIST.dds - Display File Designer\nclick CUSTLIST\nkey Right\nwait 200\nclick File keywords\n"
      "wait 200\nclick Details\nwait 300\nclick Keyword list\nwait 300\ndump\nshot " + picture.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  // The places in the window of the widgets the dump lists as `line`.
  auto placesOf = [&](const std::string& line) {
    std::vector<QRect> places;
    const std::regex placed(line + " enabled (\\d+),(\\d+) (\\d+)x(\\d+)");
    for (auto m = std::sregex_iterator(run.out.begin(), run.out.end(), placed); m != std::sregex_iterator(); ++m)
      places.emplace_back(std::stoi((*m)[1]), std::stoi((*m)[2]), std::stoi((*m)[3]), std::stoi((*m)[4]));
    return places;
  };
  const std::vector<QRect> entries = placesOf("QLineEdit \"\" \"All keywords\""),
                           buttons = placesOf("QPushButton \"\" \"Insert\""), trees = placesOf("QTreeWidget \"\" \"\"");
  // The keyword list is the tree below the button, the outline the other.
  ASSERT_TRUE(entries.size() == 1 && buttons.size() == 1 && trees.size() == 2) << run.out;
  const QRect entry = entries[0], insert = buttons[0], list = trees[0].x() == insert.x() ? trees[0] : trees[1];
  const QImage shot(QString::fromStdString(picture.string()));
  ASSERT_FALSE(shot.isNull());
  const QColor face = shot.pixelColor(insert.right() + 5, insert.center().y());
  EXPECT_EQ(shot.pixelColor(entry.right() - 20, entry.center().y()), face);
  EXPECT_NE(shot.pixelColor(list.right() - 60, list.center().y()), face);
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-keywordlist.png");
}

// Each file's elements stand where its source places them: by line and
// position, a printed "+n" n positions behind the end of the field before
// it, a field by reference without its host as a placeholder of its name.
TEST(DesignerRoad, TheElementsStandWhereTheSourcePlacesThem) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  struct Element {
    const char* kind;
    const char* text;
    int row, column;
  };
  const struct {
    const char* kind;
    const char* file;
    const char* saveAs;
    std::vector<Element> elements;
    bool toldOfComments = false;
  } files[] = {
      {"dspf", "029_depts.dspf", "DEPTS.dds",
       {{"constant", "Departments", 2, 35}, {"constant", "F3=Exit", 3, 6}, {"constant", "Opt", 6, 6}}},
      {"dspf", "034_ordprfm.dspf", "ORDPRFM.dds", {{"constant", "PRODUCTO:", 10, 3}, {"constant", "F3=Salir", 22, 2}}},
      {"dspf", "032_DWS0260FM.DSPF", "DWS0260.dds",
       {{"constant", "F3=Salir", 22, 2}, {"constant", "F12=Inicializar", 22, 13}}},
      // A printed page's line n is row n + 1, under the page's top line.
      {"prtf", "011_RTVFDPR.PRTF", "RTVFDPR.prtf",
       {{"constant", "FILE DESCRIPTION", 2, 15}, {"constant", "DATE", 2, 100}, {"constant", "DATE", 2, 105},
        {"constant", "TIME", 2, 117}}},
      {"prtf", "002_ORD500O.PRTF", "ORD500O.prtf",
       {{"constant", "Company Sample", 6, 3},
        {"constant", "Customer Order", 6, 45},  // +28 behind the 14 of "Company Sample" at 3
        {"constant", "Customer", 9, 41},
        {"field", "<ORCUID>", 9, 50}},  // +1 behind "Customer"
       true},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    testsupport::FreshAccount account("designer-places");
    const fs::path source = account.work() / f.saveAs;
    copyForTheUser(kCorpus / f.kind / f.file, source);
    const std::string picture = (account.work() / "design.png").string();
    const testsupport::ScriptRun run = testsupport::runScript(
        designerStart(account, {source.string()}),
        commentsTold(f.toldOfComments) + "expect " + f.saveAs + "\nwait 300\ndump\nshot " + picture + "\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    for (const Element& e : f.elements)
      EXPECT_NE(run.out.find(elementLine(e.kind, e.text, e.row, e.column)), std::string::npos)
          << elementLine(e.kind, e.text, e.row, e.column);
    testsupport::keepPicture(account.work() / "design.png", TEST_OUTPUT_DIR,
                             std::string("road-places-") + fs::path(f.saveAs).stem().string() + ".png");
  }
}

// A selection field shows its choices in its rectangle, a single choice
// with its number after the field's own text, push buttons framed in one row
// without the field's text; a click on a choice selects its field, the
// field moved takes its choices along and is saved at its new place with its
// choices. On an emulated display the field's text goes too.
TEST(DesignerRoad, SelectionFieldsShowTheirChoicesAndMoveWithThem) {
  const std::string dds =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R PICKREC\n"
      "     A                                  1  2'Pick a colour'\n"
      "     A            COLOUR         2Y 0B  3  2SNGCHCFLD\n"
      "     A                                      CHOICE(1 'Red')\n"
      "     A                                      CHOICE(2 'Green')\n"
      "     A                                      CHOICE(3 '>Blue')\n"
      "     A            BUTTONS        2Y 0B  9  2PSHBTNFLD\n"
      "     A                                      PSHBTNCHC(1 'OK' ENTER)\n"
      "     A                                      PSHBTNCHC(2 'Cancel' CA12)\n";
  struct Shown {
    const char* kind;
    const char* text;
    int row, column;
  };
  const struct {
    const char* name;
    bool emulated;
    std::vector<Shown> shown, notShown;
  } displays[] = {
      {"plain", false,
       {{"field", "99", 3, 2}, {"choice", "1. Red", 3, 5}, {"choice", "2. Green", 4, 5}, {"choice", "3. Blue", 5, 5},
        {"choice", "OK", 11, 3}, {"choice", "Cancel", 11, 14}},
       {{"field", "99", 9, 2}, {"field", "99", 11, 2}, {"choice", "OK", 9, 3}}},
      {"emulated", true,
       {{"choice", "1. Red", 3, 4}, {"choice", "3. Blue", 5, 4}, {"choice", "OK", 11, 3}},
       {{"field", "99", 3, 2}}},
  };
  for (const auto& d : displays) {
    SCOPED_TRACE(d.name);
    testsupport::FreshAccount account("designer-choices");
    const fs::path source = account.work() / "CHC.dds";
    std::ofstream(source) << dds;
    if (d.emulated) {
      const fs::path registry = account.home() / ".config" / "ostrin" / "registry";
      fs::create_directories(registry);
      std::ofstream(registry / "current-user.reg")
          << "[Software\\Vantrel\\Ostrin Client Server for Tarsin\\Merrow Designer\\Settings]\n"
             "\"Emulate ENPTUI Display\" = number 1\n";
    }
    const std::string picture = (account.work() / "choices.png").string();
    const testsupport::ScriptRun run =
        runDesigner(account, source,
                    "expect CHC.dds - Display File Designer\nwait 300\n"
                    "click Cancel\nwait 200\nkey Shift+Down\nkey Shift+Down\nkey End\nwait 300\n"
                    "dump\nshot " + picture + "\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    for (const Shown& e : d.shown)
      EXPECT_NE(run.out.find(elementLine(e.kind, e.text, e.row, e.column)), std::string::npos)
          << elementLine(e.kind, e.text, e.row, e.column) << "\n" << run.out;
    for (const Shown& e : d.notShown)
      EXPECT_EQ(run.out.find(elementLine(e.kind, e.text, e.row, e.column)), std::string::npos)
          << elementLine(e.kind, e.text, e.row, e.column);
    // The current object is the field the choice belongs to.
    EXPECT_NE(run.out.find("\"BUTTONS\""), std::string::npos);
    const std::string saved = testsupport::readFile(source);
    EXPECT_NE(saved.find("     A            BUTTONS        2Y 0B 11  2PSHBTNFLD\n"), std::string::npos) << saved;
    for (const char* kept : {"CHOICE(1 'Red')", "CHOICE(3 '>Blue')", "PSHBTNCHC(1 'OK' ENTER)",
                             "PSHBTNCHC(2 'Cancel' CA12)", "     A            COLOUR         2Y 0B  3  2SNGCHCFLD\n"})
      EXPECT_NE(saved.find(kept), std::string::npos) << kept << "\n" << saved;
    testsupport::keepPicture(account.work() / "choices.png", TEST_OUTPUT_DIR,
                             std::string("road-choices-") + d.name + ".png");
  }
}

// The user's walk on a real display file: a constant moved with the
// keyboard, deleted with the Delete key and brought back with the tool
// bar's Undo; a field inserted from the outline's pop-up and one from the
// Insert menu; saved, the file verifies as cleanly as before and keeps the
// changes.
TEST(DesignerRoad, MoveDeleteUndoInsertAndSaveARealDisplayFile) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-walk");
  const fs::path source = account.work() / "DEPTS.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
  const std::string picture = (account.work() / "walk.png").string();
  // The outline's cursor to the file's SFLCTL (after File keywords and SFLDTA).
  const std::string toControlRecord = "click DEPTS\nkey Right\nkey Down\nkey Down\nkey Down\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n"
                                                 "click Departments\n"
                                                 "key Shift+Down\n"
                                                 "key Shift+Right\n"
                                                 "key Return\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "key Delete\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "click Undo\n"
                                                 "wait 200\n"
                                                 "dump\n" +
                                                     toControlRecord +
                                                     "key Shift+F10\n"
                                                     "expect Design\n"
                                                     "click New field\n"
                                                     "click Named field\n"
                                                     "wait 300\n" +
                                                     toControlRecord +
                                                     "menu Insert > Named field\n"
                                                     "wait 300\n"
                                                     "dump\n"
                                                     "shot " +
                                                     picture +
                                                     "\n"
                                                     "menu File > Save\n"
                                                     "wait 300\n"
                                                     "menu File > Close\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Moved one down and one right; gone while deleted; back by the undo.
  EXPECT_EQ(occurrences(run.out, elementLine("constant", "Departments", 3, 36)), 3u) << run.out;
  EXPECT_EQ(occurrences(run.out, elementLine("constant", "Departments", 2, 35)), 0u);
  EXPECT_EQ(occurrences(run.out, "\"Departments\""), 3u);
  EXPECT_NE(run.out.find("QToolButton \"\" \"Undo\" enabled"), std::string::npos);
  // The two new fields, each behind the last field of its record.
  EXPECT_NE(run.out.find(elementLine("field", "XXXXXXXXXX", 6, 21)), std::string::npos);
  EXPECT_NE(run.out.find(elementLine("field", "XXXXXXXXXX", 4, 28)), std::string::npos);
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("  3 36'Departments'"), std::string::npos) << saved;
  EXPECT_NE(saved.find("FIELD1        10   B  6 21"), std::string::npos) << saved;
  EXPECT_NE(saved.find("FIELD1        10   B  4 28"), std::string::npos) << saved;
  // The saved source verifies as the original does: without a message.
  const testsupport::ScriptRun verified = verifySaved(account, source, "-DSPF");
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("0 messages, highest severity 0"), std::string::npos) << verified.out;
  testsupport::keepPicture(account.work() / "walk.png", TEST_OUTPUT_DIR, "road-designer-walk.png");
}

// Ctrl with the caret keys pulls a rectangle from the caret's cell; the
// cancel key ends it, and what lies wholly inside joins the selection, which
// Delete then takes away as one step. The headings of the next rows stay.
TEST(DesignerRoad, TheCaretsRectangleJoinsItsObjectsToTheSelection) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-band");
  const fs::path source = account.work() / "DEPTS.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
  const std::string picture = (account.work() / "band.png").string();
  // From the first column of row 3 to column 27 of row 4, past the end of
  // "5=View 8=New Employee" (Ctrl+Left, Ctrl+Home and Ctrl+End are the
  // frame's shortcuts).
  std::string across;
  for (int i = 0; i < 26; ++i) across += "key Ctrl+Right\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n"
                                                 "click Departments\n"
                                                 "key Home\n"
                                                 "key Ctrl+Down\n"
                                                 "key Ctrl+Down\n" +
                                                     across +
                                                     "wait 200\n"
                                                     "shot " +
                                                     picture +
                                                     "\n"
                                                     "key Escape\n"
                                                     "key Delete\n"
                                                     "wait 200\n"
                                                     "dump\n"
                                                     "menu File > Save\n"
                                                     "wait 300\n"
                                                     "menu File > Close\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  for (const char* gone : {"Departments", "F3=Exit", "5=View 8=New Employee"})
    EXPECT_EQ(run.out.find(std::string("\"") + gone + "\""), std::string::npos) << gone << run.out;
  EXPECT_NE(run.out.find(elementLine("constant", "Opt", 6, 6)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_EQ(saved.find("'F3=Exit'"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("'Departments'"), std::string::npos) << saved;
  EXPECT_NE(saved.find("  6  6'Opt'"), std::string::npos) << saved;
  testsupport::keepPicture(account.work() / "band.png", TEST_OUTPUT_DIR, "road-designer-caret-rectangle.png");
}

// The user's lines of a file without help, as the designer saves them:
// its own comments ("A*%%") left out.
std::vector<std::string> userLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("     A*%%", 0) != 0) lines.push_back(line);
  return lines;
}

// Help made on FOOTER_FMT: the record gets a help specification of a help
// record and the file, which had no Help key, gets HELP at file level; every
// other line stays. From the outline's pop-up on the record the area is the
// whole record; from Insert > Help specification on the design page it is
// one row of ten columns at the caret, put there by the click on the
// constant, in the page's current record (the outline stays on the file).
struct HelpCase {
  const char* name;
  const char* steps;  // from the open design to the help made
  const char* area;   // the specification's area keyword
};

const HelpCase kHelpCases[] = {
    // The outline's cursor to FOOTER_FMT (after File keywords, SFLDTA, SFLCTL).
    {"outline", "click DEPTS\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Shift+F10\nclick Help area\n",
     "HLPARA(*RCD)"},
    {"designpage", "click F3=Exit\nwait 200\nmenu Insert > Help specification\n", "HLPARA(3 9 3 18)"},
};

TEST(DesignerRoad, HelpMadeOnARecordGivesTheFileItsHelpKey) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("designer-help");
    const fs::path source = account.work() / "DEPTS.dds";
    copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
    const std::string before = testsupport::readFile(source);
    ASSERT_EQ(before.find("HELP"), std::string::npos);
    const std::string picture = (account.work() / "help.png").string();
    const testsupport::ScriptRun run = runDesigner(account, source,
                                                   "expect SCREEN1\n"
                                                   "wait 300\n" +
                                                       std::string(c.steps) +
                                                       "wait 300\n"
                                                       "shot " +
                                                       picture +
                                                       "\n"
                                                       "menu File > Save\n"
                                                       "wait 300\n"
                                                       "menu File > Close\n"
                                                       "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    std::vector<std::string> expected = userLines(before);
    const std::string blank(38, ' ');
    const auto at = [&](const std::string& line) { return std::find(expected.begin(), expected.end(), line); };
    // HELP after the file's own keywords, the specification first in its record.
    expected.insert(at("     A          R SFLDTA                    SFL"), "     A" + blank + "HELP");
    const auto footer = at("     A          R FOOTER_FMT");
    ASSERT_NE(footer, expected.end());
    expected.insert(footer + 2, {"     A          H                           HLPRCD(RECORD1)", "     A" + blank + c.area});
    EXPECT_EQ(userLines(testsupport::readFile(source)), expected) << testsupport::readFile(source);
    testsupport::keepPicture(account.work() / "help.png", TEST_OUTPUT_DIR, "road-designer-help-" + std::string(c.name) + ".png");
  }
}

// Help made on the design page of a file whose default display size is the
// wide one: the saved area keyword holds the area, one row of ten columns
// at the caret the click put in the middle of the constant. An area may lie
// on the record's fields, so no overlap is announced for it.
TEST(DesignerRoad, HelpMadeWhereTheWideSizeIsTheDefaultKeepsItsArea) {
  testsupport::FreshAccount account("designer-widehelp");
  const fs::path source = account.work() / "WIDE.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(27 132 *DS4 24 80 *DS3)\n"
                           "     A          R SCREEN1\n"
                           "     A                                  3  9'Wide screen'\n";
  const std::string picture = (account.work() / "widehelp.png").string();
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect SCREEN1\nwait 300\nclick Wide screen\nwait 200\n"
                                                 "menu Insert > Help specification\nwait 300\nshot " +
                                                     picture + "\ndump\nmenu File > Save\nwait 300\nmenu File > Close\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("Wide screen"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("would overlap"), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("HLPRCD(RECORD1)\n     A                                      HLPARA(3 14 3 23)\n"),
            std::string::npos)
      << saved;
  testsupport::keepPicture(account.work() / "widehelp.png", TEST_OUTPUT_DIR, "road-designer-help-wide-default.png");
}

// A field that refers to a field of the same source, made from the
// outline's pop-up on a real display file: it refers to the first named
// field before it (the subfile's RRN), takes its name, and the saved file
// verifies without a message.
// The designer on the account's copy of DEPTS: the outline's cursor to the
// file's SFLCTL (after File keywords and SFLDTA), its pop-up's New field >
// `item`, then the lines `then` before the file is saved and closed.
testsupport::ScriptRun newFieldFromTheOutline(testsupport::FreshAccount& account, const fs::path& source,
                                              const std::string& item, const std::string& then) {
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
  return runDesigner(account, source,
                     "expect DEPTS.dds\n"
                     "wait 300\n"
                     "click DEPTS\nkey Right\nkey Down\nkey Down\nkey Down\n"
                     "key Shift+F10\n"
                     "expect Design\n"
                     "click New field\n"
                     "click " +
                         item +
                         "\n"
                         "wait 300\n" +
                         then +
                         "menu File > Save\n"
                         "wait 300\n"
                         "menu File > Close\n"
                         "quit\n");
}

TEST(DesignerRoad, ASourceReferenceFieldMadeFromTheOutlineIsSavedAndVerifies) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-srcref");
  const fs::path source = account.work() / "DEPTS.dds";
  const std::string before = testsupport::readFile(kCorpus / "dspf" / "029_depts.dspf");
  const std::string picture = (account.work() / "srcref.png").string();
  const testsupport::ScriptRun run =
      newFieldFromTheOutline(account, source, "System field", "dump\nshot " + picture + "\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Drawn as the zoned field it refers to, behind the control record's last field.
  EXPECT_NE(run.out.find(elementLine("field", "9999", 6, 21)), std::string::npos) << run.out;
  std::vector<std::string> expected = userLines(before);
  const auto control = std::find(expected.begin(), expected.end(), "     A          R FOOTER_FMT");
  ASSERT_NE(control, expected.end());
  expected.insert(control, "     A            RRN       R        B  6 21REFFLD(SFLDTA/RRN *SRC)");
  const std::string saved = testsupport::readFile(source);
  EXPECT_EQ(userLines(saved), expected) << saved;
  const testsupport::ScriptRun verified = verifySaved(account, source, "-DSPF");
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("0 messages, highest severity 0"), std::string::npos) << verified.out;
  testsupport::keepPicture(account.work() / "srcref.png", TEST_OUTPUT_DIR, "road-designer-srcref.png");
}

// A database reference field and a message constant made from the
// outline's pop-up without a host: the reference refers to the creation
// default's field, the constant takes the default's message; both are saved.
TEST(DesignerRoad, AReferenceFieldAndAMessageConstantMadeWithoutAHostAreSaved) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  const struct {
    const char* item;
    const char* line;  // in the saved source
  } kinds[] = {{"Reference field...", "ORDER     R        B  6 21REFFLD(INVREC/ORDER QGPL/QINVREC)"},
               {"Message constant", "  6 21MSGCON(50 CAE9070 QCPFMSG)"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.item);
    testsupport::FreshAccount account("designer-newfield");
    const fs::path source = account.work() / "DEPTS.dds";
    const testsupport::ScriptRun run = newFieldFromTheOutline(account, source, k.item, "");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(source);
    EXPECT_NE(saved.find(k.line), std::string::npos) << saved;
  }
}

// The workbench's default server ("<SERVER>") in the account's settings
// store, as the workbench sets it, while the object lives: the store lives
// while a process holds it, so a child of this one holds it. The store
// library keeps where its store is from its first load in a process, so no
// earlier test's account can take the setting.
class WorkbenchDefaultServer {
 public:
  WorkbenchDefaultServer(const testsupport::FreshAccount& account, const char* setting) {
    int answer[2];
    if (::pipe(answer) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(answer[0]);
      ::setenv("XDG_RUNTIME_DIR", (account.path() / "run").c_str(), 1);
      ::unsetenv("OSTRIN_RUNTIME_DIR");
      void* store = ::dlopen((kStage / "lib" / "liblinkconfig.so").c_str(), RTLD_NOW | RTLD_LOCAL);
      auto set = store ? reinterpret_cast<int (*)(const char*)>(::dlsym(store, "ccSetDefaultServerSetting")) : nullptr;
      const char done = set && set(setting) == 0 ? 'y' : 'n';
      if (::write(answer[1], &done, 1) != 1) ::_exit(1);
      for (;;) ::pause();  // holds the store until the test ends it
    }
    ::close(answer[1]);
    char done = 'n';
    set_ = child_ > 0 && ::read(answer[0], &done, 1) == 1 && done == 'y';
    ::close(answer[0]);
  }
  ~WorkbenchDefaultServer() {
    if (child_ <= 0) return;
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
  }
  WorkbenchDefaultServer(const WorkbenchDefaultServer&) = delete;
  WorkbenchDefaultServer& operator=(const WorkbenchDefaultServer&) = delete;
  bool isSet() const { return set_; }

 private:
  pid_t child_ = -1;
  bool set_ = false;
};

// Database reference fields chosen by name on a served host: the outline's
// New field > Reference > Reference list... opens the host browser, which
// goes down from the server to a library, a described file and its record
// format; two of its fields are chosen, and each becomes a reference field
// at the new field's place, the second a blank past the first's end (its
// length as the design holds it: a local design asks no host for it). A
// browser cancelled first makes nothing. The saved source holds the two new
// lines and nothing else changed.
TEST(DesignerRoad, ReferenceFieldsChosenOnTheHostAreMadeAtTheNewFieldsPlace) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-reflist");
  testsupport::ServedHost host(account, kStage / "bin",
                               {{"MYLIB/QDDSSRC(REFS)", "PF", (kStage / "samples" / "refs.dds").string()}});
  ASSERT_EQ(host.problems(), "");
  WorkbenchDefaultServer server(account, "<DEVHOST>");
  ASSERT_TRUE(server.isSet());
  const fs::path source = account.work() / "DEPTS.dds";
  const std::string before = testsupport::readFile(kCorpus / "dspf" / "029_depts.dspf");
  const fs::path shots = account.work();
  const testsupport::ScriptRun run = newFieldFromTheOutline(
      account, source, "Reference",
      "click Reference list...\n"
      "expect Chosen fields:\n"
      "click Cancel\n"
      "wait 300\n"
      "key Shift+F10\n"
      "expect Design\n"
      "click New field\n"
      "click Reference\n"
      "click Reference list...\n"
      "expect Chosen fields:\n"
      "type <DEVHOST>\n"
      "click List host names\n"
      "double <DEVHOST>MYLIB/\n"
      "double <DEVHOST>MYLIB/REFS/\n"
      "double <DEVHOST>MYLIB/REFS/REFR/\n"
      "expect <DEVHOST>MYLIB/REFS/REFR/BALANCE\n"
      "double <DEVHOST>MYLIB/REFS/REFR/CUSTNO\n"
      "double <DEVHOST>MYLIB/REFS/REFR/CUSTNAME\n"
      "shot " + (shots / "reflist.png").string() + "\n"
      "click OK\n"
      "wait 500\n"
      "shot " + (shots / "reflist-made.png").string() + "\n");
  host.stop();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::vector<std::string> expected = userLines(before);
  const auto control = std::find(expected.begin(), expected.end(), "     A          R FOOTER_FMT");
  ASSERT_NE(control, expected.end());
  // The design has no server of its own: the fields take their definitions
  // from the default one, so the name follows the seven-digit number.
  expected.insert(control, {"     A            CUSTNO    R        B  6 21REFFLD(REFR/CUSTNO MYLIB/REFS)",
                            "     A            CUSTNAME  R        B  6 29REFFLD(REFR/CUSTNAME MYLIB/REFS)"});
  const std::string saved = testsupport::readFile(source);
  EXPECT_EQ(userLines(saved), expected) << saved;
  testsupport::keepPicture(shots / "reflist.png", TEST_OUTPUT_DIR, "road-designer-reflist.png");
  testsupport::keepPicture(shots / "reflist-made.png", TEST_OUTPUT_DIR, "road-designer-reflist-made.png");
}

// The File menu's way into the source edit view and back: "Edit source"
// brings the source page up in its edit mode, after which the menu offers
// "Return to design" in its place; that ends the edit mode again. With
// nothing typed the design has no change: it closes without a question.
TEST(DesignerRoad, TheFileMenuEntersAndLeavesTheSourceEditView) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-sourceedit");
  const fs::path source = account.work() / "DEPTS.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
  const std::string picture = (account.work() / "sourceedit.png").string();
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n"
                                                 "menu File\ndump\nkey Escape\n"
                                                 "menu File > Edit source\n"
                                                 "wait 800\n"
                                                 "menu File\ndump\nkey Escape\n"
                                                 "shot " +
                                                     picture +
                                                     "\n"
                                                     "menu File > Return to design\n"
                                                     "wait 800\n"
                                                     "dump\n"
                                                     "menu File > Close\n"
                                                     "wait 500\n"
                                                     "dump\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The three dumps in their order: the design, the edit mode, the design again.
  const size_t first = run.out.find("- menu \"Edit source\"");
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("- menu \"Return to design\""), run.out.find("- menu \"Return to design\"", first));
  const size_t editing = run.out.find("QPushButton \"\" \"Edit\" disabled", first);
  ASSERT_NE(editing, std::string::npos) << run.out;
  const size_t offered = run.out.find("- menu \"Return to design\"", first);
  ASSERT_NE(offered, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("- menu \"Edit source\"", first + 1), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- tab \"Source\" current", editing), std::string::npos);
  EXPECT_NE(run.out.find("- tab \"Details\" current", offered), std::string::npos) << run.out;
  // The last dump: the frame without a file, no box asking to save.
  const std::string closed = run.out.substr(run.out.rfind("\nQMainWindow"));
  EXPECT_EQ(closed.find("QMessageBox"), std::string::npos) << closed;
  EXPECT_EQ(closed.find("- tab \"Details\""), std::string::npos) << closed;
  testsupport::keepPicture(account.work() / "sourceedit.png", TEST_OUTPUT_DIR, "road-designer-sourceedit.png");
}

// While the source is edited the design cannot be reached: the workbook
// holds only the source and listing tabs and the lower notebook its text
// page and the error list. A field placed before and a line typed in the
// source both reach the saved file; back in the design its tabs return.
TEST(DesignerRoad, TheDesignIsOutOfReachWhileItsSourceIsEdited) {
  testsupport::FreshAccount account("designer-sourceonly");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const std::string picture = (account.work() / "sourceonly.png").string();
  const std::string added = "     A                                      CA05(05 'Refresh')";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect SCREEN1\n"
                                                 "wait 300\n"
                                                 "menu Insert > Named field\n"
                                                 "wait 300\n"
                                                 "menu File > Edit source\n"
                                                 "wait 800\n"
                                                 "dump\n"
                                                 "shot " + picture + "\n"
                                                 // Behind the file's CA12 line, the seventh.
                                                 "click AT 100 100 IN editarea\n"
                                                 "key Ctrl+Home\n"
                                                 "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
                                                 "key End\n"
                                                 "key Enter\n"
                                                 "type " + added + "\n"
                                                 "menu File > Return to design\n"
                                                 "wait 800\n"
                                                 "dump\n"
                                                 "menu File > Save\n"
                                                 "wait 300\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const size_t back = run.out.find("\nQMainWindow", 1);
  ASSERT_NE(back, std::string::npos) << run.out;
  const std::string editing = run.out.substr(0, back), design = run.out.substr(back);
  for (const char* tab : {"- tab \"Source\" current", "- tab \"Listing\"", "- tab \"Text\"", "- tab \"Error List\" current",
                          "- menu \"Insert\" disabled"})
    EXPECT_NE(editing.find(tab), std::string::npos) << tab << editing;
  for (const char* tab : {"- tab \"SCREEN1\"", "- tab \"Details\"", "- tab \"Web Settings\"", "- tab \"Comments\""}) {
    EXPECT_EQ(editing.find(tab), std::string::npos) << tab << editing;
    EXPECT_NE(design.find(tab), std::string::npos) << tab << design;
  }
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("     A                                      CA12(12 'Cancel')\n" + added + "\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("     A            FIELD1        10   B  1  2"), std::string::npos) << saved;
  testsupport::keepPicture(account.work() / "sourceonly.png", TEST_OUTPUT_DIR, "road-designer-source-only.png");
}

// File > Open in a designer without a file shows the dialog library's file
// dialog (the name typed, hosts' members listed below a typed system), and
// the name chosen there opens in this designer with its design page. The
// source type typed in the dialog is the design's kind, whatever the name's
// extension would say.
TEST(DesignerRoad, FileOpenChoosesTheDesignInTheDialogLibrarysFileDialog) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  for (const char* name : {"DEPTS.src", "DEPTS.prtf"}) {
    SCOPED_TRACE(name);
    testsupport::FreshAccount account("designer-open");
    const fs::path source = account.work() / name;
    copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
    const std::string picture = (account.work() / "open.png").string();
    const testsupport::ScriptRun run = testsupport::runScript(
        designerStart(account, {}),
        "wait 500\n"
        "menu File > Open...\n"
        "expect File to open:\n"
        "dump\n"
        "shot " + picture + "\n"
        "type " + source.string() + "\n"
        // Past the host list's button and list to the source type.
        "key Tab\nkey Tab\nkey Tab\n"
        "type DSPF\n"
        "dump\n"
        "click OK\n"
        "expect SCREEN1\n"
        "wait 300\n"
        "dump\n"
        "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_NE(run.out.find("QPushButton \"\" \"List host names\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("QLineEdit \"\" \"DSPF\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"" + source.string() + " - Display File Designer\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(elementLine("constant", "Departments", 2, 35)), std::string::npos);
    testsupport::keepPicture(account.work() / "open.png", TEST_OUTPUT_DIR, "road-designer-open.png");
  }
}

// One designer shows one design after another: the source edited and handed
// back replaces the design in the same frame, and after Close another file
// opens there. Each time the lower notebook's Text page follows the record
// chosen in the outline of the design now shown.
TEST(DesignerRoad, DesignsOneAfterAnotherInOneDesignerShowTheirOwnNodes) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-two-files");
  const fs::path first = account.work() / "DEPTS.dds", second = account.work() / "ORDPRFM.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", first);
  copyForTheUser(kCorpus / "dspf" / "034_ordprfm.dspf", second);
  const std::string picture = (account.work() / "second.png").string();
  // The outline's cursor to the file's first record (after File keywords).
  auto firstRecord = [](const char* file) {
    return std::string("click ") + file + "\nkey Right\nkey Down\nkey Down\nwait 300\n";
  };
  const testsupport::ScriptRun run = runDesigner(account, first,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n" +
                                                     firstRecord("DEPTS") +
                                                     "dump\n"
                                                     "menu File > Edit source\n"
                                                     "wait 800\n"
                                                     "menu File > Return to design\n"
                                                     "wait 800\n"
                                                     "dump\n"
                                                     "menu File > Close\n"
                                                     "wait 500\n"
                                                     "menu File > Open...\n"
                                                     "expect File to open:\n"
                                                     "type " + second.string() + "\n"
                                                     "key Tab\nkey Tab\nkey Tab\n"
                                                     "type DSPF\n"
                                                     "click OK\n"
                                                     "expect ORDPRFM.dds\n"
                                                     "wait 300\n"
                                                     "click FMT01\n"
                                                     "wait 300\n"
                                                     "dump\n"
                                                     "shot " + picture + "\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The Text page in each of the three dumps: the record chosen, the file
  // of the design handed back, the record chosen in the second file.
  const std::string text = "QPlainTextEdit \"\" \"";
  const size_t second1 = run.out.find("\nQMainWindow", 1), third = run.out.find("\nQMainWindow", second1 + 1);
  ASSERT_NE(third, std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(0, second1).find(text + "SFLDTA\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(second1, third - second1).find(text + "DEPTS\""), std::string::npos) << run.out;
  const std::string last = run.out.substr(third);
  EXPECT_NE(last.find("\"" + second.string() + " - Display File Designer\""), std::string::npos) << last;
  EXPECT_NE(last.find(text + "FMT01\""), std::string::npos) << last;
  EXPECT_NE(last.find("- tab \"Text\" current"), std::string::npos) << last;
  testsupport::keepPicture(account.work() / "second.png", TEST_OUTPUT_DIR, "road-designer-second-file.png");
}

// In a printer record's details list the properties come for the row
// chosen (not for the outline's record) and follow the next row chosen;
// a click on the design page after the outline had the keyboard gives the
// keys to the design area.
TEST(DesignerRoad, ThePrinterDetailsListAndDesignAreaTakeTheKeyboardFromTheOutline) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-printer-focus");
  const fs::path source = account.work() / "RTVFDPR.prtf";
  copyForTheUser(kCorpus / "prtf" / "011_RTVFDPR.PRTF", source);
  const std::string picture = (account.work() / "properties.png").string();
  // The outline's cursor to the record HEADER (after File keywords).
  const std::string toHeader = "click RTVFDPR\nkey Right\nkey Down\nkey Down\nwait 300\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect RTVFDPR.prtf\n"
                                                 "wait 300\n" +
                                                     toHeader +
                                                     "click FILE DESCRIPTION\n"
                                                     "key Shift+Right\n"
                                                     "key Return\n"
                                                     "wait 200\n"
                                                     "dump\n"
                                                     "click Details\n"
                                                     "click RTVFDPR\n"
                                                     "key Down\n"
                                                     "key Down\n"
                                                     "wait 300\n"
                                                     "click FILE DESCRIP...\n"
                                                     "key F4\n"
                                                     "wait 300\n"
                                                     "dump\n"
                                                     "shot " +
                                                     picture +
                                                     "\n"
                                                     "click SPNAME\n"
                                                     "wait 300\n"
                                                     "click Description:\n"
                                                     "dump\n"
                                                     "click Details\n"
                                                     "menu File > Save\n"
                                                     "wait 300\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const size_t constant = run.out.find("QLineEdit \"\" \"FILE DESCRIPTION\"");
  const size_t field = run.out.find("QLineEdit \"\" \"SPNAME\"");
  ASSERT_NE(constant, std::string::npos) << run.out;
  ASSERT_NE(field, std::string::npos) << run.out;
  EXPECT_LT(constant, field);
  EXPECT_EQ(run.out.find("\"Record properties\""), std::string::npos);
  // The constant moved one right by the keys (line 1 is row 2, under the
  // page's top line).
  EXPECT_NE(run.out.find(elementLine("constant", "FILE DESCRIPTION", 2, 16)), std::string::npos) << run.out;
  // Saved, the move is in the source: the constant one position further.
  EXPECT_NE(testsupport::readFile(source).find("  16'FILE DESCRIPTION'"), std::string::npos)
      << testsupport::readFile(source);
  const testsupport::ScriptRun verified = verifySaved(account, source, "-PRTF");
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  testsupport::keepPicture(account.work() / "properties.png", TEST_OUTPUT_DIR, "road-printer-properties.png");
}

// A printed constant moved by the keys onto another line of its record's
// page prints there and is saved so; one moved before its record's skip
// stays where it is.
TEST(DesignerRoad, APrintedConstantMovesToAnotherLineOfItsPage) {
  testsupport::FreshAccount account("designer-printer-line");
  const fs::path source = account.work() / "ORDHEAD.prtf";
  std::ofstream(source) << "     A          R HEAD                      SKIPB(3)\n"
                           "     A                                  3  2'Orders'\n"
                           "     A                                  5  2'Customer'\n"
                           "     A            CUSNAM        30A     5 12\n"
                           "     A                                  7  2'Total'\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect ORDHEAD.prtf\n"
                                                 "wait 300\n"
                                                 "click Customer\n"
                                                 "key Shift+Up\n"
                                                 "key Return\n"
                                                 "wait 200\n"
                                                 "click Orders\n"
                                                 "key Shift+Up\n"
                                                 "key Return\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "menu File > Save\n"
                                                 "wait 300\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Line n of the page is row n + 1.
  EXPECT_NE(run.out.find(elementLine("constant", "Customer", 5, 2)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(elementLine("constant", "Orders", 4, 2)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("  4  2'Customer'"), std::string::npos) << saved;
  EXPECT_NE(saved.find("  3  2'Orders'"), std::string::npos) << saved;
  EXPECT_NE(saved.find("CUSNAM        30A     5 12"), std::string::npos) << saved;
}

// A printed record's spacing keywords move its lines only when they hold
// under the record's named indicator set: with a set that has only 02 on,
// the record's and its field's spaces conditioned on 01 are left out and
// the record prints on the line after the one before it.
TEST(DesignerRoad, SpacingConditionedOffByTheRecordsIndicatorSetDoesNotSpace) {
  testsupport::FreshAccount account("designer-printer-conditioned");
  const fs::path source = account.work() / "PRT2.prtf";
  std::ofstream(source) << "     A          R HEAD                      SPACEA(1)\n"
                           "     A                                     2'TITLE'\n"
                           "     A          R DETAIL\n"
                           "     A  01                                  SPACEB(5)\n"
                           "     A                                     2'DETAIL LINE'\n"
                           "     A                                    45'SECOND'\n"
                           "     A  01                                  SPACEB(2)\n"
                           "     A  01                                30'CONDTEXT'\n";
  const std::string before = testsupport::readFile(source);
  const fs::path shot = account.work() / "conditioned.png";
  const testsupport::ScriptRun run = runDesignerOnCells(account, source,
                                                        "expect PRT2.prtf\n"
                                                        "wait 300\n"
                                                        "dump\n"
                                                        "click HEAD\n"
                                                        "select DETAIL\n"
                                                        "wait 200\n"
                                                        "key F10\n"
                                                        "expect Named Indicators\n"
                                                        "type S\n"
                                                        "click Add\n"
                                                        "click 02\n"
                                                        "click OK\n"
                                                        "wait 300\n"
                                                        "dump\n"
                                                        "shot " +
                                                            shot.string() +
                                                            "\n"
                                                            // Back to no set from the View menu.
                                                            "menu View > Indicator set > *NONE\n"
                                                            "wait 300\n"
                                                            "dump\n"
                                                            "menu File > Exit\n"
                                                            "expect The design has unsaved changes. Save them now?\n"
                                                            "click No\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The window's three dumps.
  const std::vector<std::string> dumps = windowDumps(run.out);
  ASSERT_EQ(dumps.size(), 3u) << run.out;
  // Without a set every condition holds: 5 lines before the record, 2 more
  // before its second field (line n of the page is row n + 1).
  for (size_t unset : {0u, 2u}) {
    EXPECT_NE(dumps[unset].find(elementLine("constant", "DETAIL LINE", 8, 2)), std::string::npos) << dumps[unset];
    EXPECT_NE(dumps[unset].find(elementLine("constant", "SECOND", 10, 45)), std::string::npos) << dumps[unset];
  }
  // Under the set (01 off) the record follows HEAD's one space.
  const std::string& after = dumps[1];
  EXPECT_NE(after.find(elementLine("constant", "DETAIL LINE", 3, 2)), std::string::npos) << after;
  EXPECT_NE(after.find(elementLine("constant", "SECOND", 3, 45)), std::string::npos) << after;
  EXPECT_NE(after.find(elementLine("constant", "        ", 3, 30)), std::string::npos) << after;
  EXPECT_EQ(testsupport::readFile(source), before);
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-printer-conditioned.png");
}

// A line added below a spaced record without fields, on its last line,
// is one more line of its space after: the record after it moves down a
// row and the source keeps one SPACEA with the new count. Ctrl+Return in a
// printer file adds a line as Selected > Add a line does.
TEST(DesignerRoad, ALineAddedToASpacedRecordWithoutFieldsGrowsItsSpace) {
  testsupport::FreshAccount account("designer-printer-space");
  const fs::path source = account.work() / "SP.prtf";
  std::ofstream(source) << "     A          R HDR\n"
                           "     A                                  1  2'Title'\n"
                           "     A          R SPC                       SPACEA(1)\n"
                           "     A          R TAIL                      SPACEB(1)\n"
                           "     A                                     2'End'\n";
  const fs::path shot = account.work() / "space.png";
  const testsupport::ScriptRun run = runDesignerOnCells(account, source,
                                                        "expect SP.prtf\n"
                                                        "wait 300\n"
                                                        "click HDR\n"
                                                        "select SPC\n"
                                                        "wait 200\n" +
                                                            clickLine(3, 10) +
                                                            "menu Selected > Add a line\n"
                                                            "wait 300\n"
                                                            "dump\n"
                                                            "key Ctrl+Return\n"
                                                            "wait 300\n"
                                                            "dump\n"
                                                            "shot " +
                                                            shot.string() +
                                                            "\n"
                                                            "key Ctrl+S\n"
                                                            "wait 300\n"
                                                            "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Line n of the page is row n + 1: 'End' went from line 3 to line 4,
  // then to line 5.
  const size_t second = run.out.find("QMainWindow", run.out.find(elementLine("constant", "Title", 2, 2)));
  ASSERT_NE(second, std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(0, second).find(elementLine("constant", "End", 5, 2)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(elementLine("constant", "End", 6, 2), second), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("     A          R SPC                       SPACEA(3)\n"), std::string::npos) << saved;
  EXPECT_EQ(occurrences(saved, "SPACEA("), 1u) << saved;
  EXPECT_NE(saved.find("     A          R TAIL                      SPACEB(1)\n"), std::string::npos) << saved;
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-printer-space.png");
}

// The pull-downs the page fills hold its items and leave the menu bar as
// it was; Selected > Design designs the record chosen in the outline.
TEST(DesignerRoad, ThePullDownsHoldThePagesItemsAndSelectedDesigns) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-menus");
  const fs::path source = account.work() / "DEPTS.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n"
                                                 "menu Edit\n"
                                                 "expect Select all\n"
                                                 "key Escape\n"
                                                 "menu Edit\n"
                                                 "expect Select all\n"
                                                 "key Escape\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "click DEPTS\n"
                                                 "key Right\n"
                                                 "key Down\n"
                                                 "key Down\n"
                                                 "menu Selected > Design\n"
                                                 "expect UNTITLED\n"
                                                 "dump\n"
                                                 "menu File > Close\n"
                                                 "click No\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  for (const char* pullDown : {"File", "Edit", "View", "Insert", "Selected", "Tools", "Options", "Help"})
    EXPECT_NE(run.out.find(std::string("- menu \"") + pullDown + "\""), std::string::npos) << pullDown;
  // Opened twice, Edit's items stay inside it.
  EXPECT_EQ(run.out.find("    - menu \"Select all"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- tab \"UNTITLED\" current"), std::string::npos) << run.out;
}

// A temporary folder whose name holds a blank: the designer starts (its help
// library made there is one name), the source page verifies and the edit
// mode shows the design's source, not an empty file named by the name's
// first word.
TEST(DesignerRoad, TheSourcePageShowsTheSourceFromATemporaryFolderWithABlank) {
  testsupport::FreshAccount account("designer-blanktmp");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const fs::path spaced = account.path() / "tmp with blank";
  fs::create_directories(spaced);
  testsupport::ScriptStart start = designerStart(account, {source.string()});
  for (auto& [name, value] : start.environment)
    if (name == "TMPDIR") value = spaced.string();
  const testsupport::ScriptRun run = testsupport::runScript(start,
                                                            "expect SCREEN1\n"
                                                            "click Source\n"
                                                            "expect CUSTLIST verified\n"
                                                            "menu File > Edit source\n"
                                                            "wait 800\n"
                                                            "expect SFLCTL(CUSTSFL)\n"
                                                            "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
}

// The Source tab turned to after a change on the design page (saved, so
// that the quit asks nothing): its editor shows the design as it is now.
TEST(DesignerRoad, TheSourceTabShowsTheDesignAsChanged) {
  testsupport::FreshAccount account("designer-sourcetab");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const fs::path picture = account.work() / "sourcetab.png";
  // The workbook's tabs: Details, SCREEN1, Source, Listing; the point lies
  // on the third.
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 kSubfileSizeTyped +
                                                 "wait 200\n"
                                                 "key Ctrl+S\n"
                                                 "wait 500\n"
                                                 "click AT 180 12 IN workbook\n"
                                                 "expect SFLSIZ(20)\n"
                                                 "expect-not SFLSIZ(50)\n"
                                                 "dump\n"
                                                 "shot " + picture.string() + "\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- tab \"Source\" current"), std::string::npos) << run.out;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-sourcetab.png");
}

// The Source page verifies the design; its listing lies in the source's work
// folder and the Listing page shows it, on a fresh account where nothing was
// verified before (the load's own run writes no listing).
TEST(DesignerRoad, TheSourcePagesVerifyWritesTheListingTheListingPageShows) {
  testsupport::FreshAccount account("designer-listing");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect SCREEN1\n"
                                                 "click Source\n"
                                                 "expect CUSTLIST verified\n"
                                                 "click Listing\n"
                                                 "expect Source statement\n"
                                                 "dump\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_EQ(run.out.find("DDS0003"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("File CUSTLIST"), std::string::npos) << run.out;
  // Nothing is written beside the source.
  for (const auto& entry : fs::directory_iterator(account.work()))
    EXPECT_EQ(entry.path().filename(), "CUSTLIST.dds") << entry.path();
}

// The record combo of the design page's tool bar: in the rename mode a
// character no name may hold is not typed, a name another record has is
// told of while typed, and the name is taken when the focus leaves; out of
// it a letter moves to the next record that begins with it.
TEST(DesignerRoad, TheRecordCombosNameIsCheckedAsTypedAndTakenWhenTheFocusLeaves) {
  testsupport::FreshAccount account("designer-recordcombo");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect CUSTLIST.dds - Display File Designer\n"
                                                 "double CUSTSFL\n"
                                                 "wait 300\n"
                                                 "click CUSTSFL\n"
                                                 "key Ctrl+A\n"
                                                 "type cust new\n"
                                                 "dump\n"
                                                 "key Tab\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "click CUSTNEW\n"
                                                 "key Ctrl+A\n"
                                                 "type custctl\n"
                                                 "expect A field of this name or alias exists already.\n"
                                                 "key Tab\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "click [Ren]\n"
                                                 "wait 200\n"
                                                 "click CUSTNEW\n"
                                                 "key c\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "key c\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "key c\n"
                                                 "wait 300\n"
                                                 "click Ren\n"
                                                 "wait 200\n"
                                                 "click CUSTCTL\n"
                                                 "key Ctrl+A\n"
                                                 "type ctlnew\n"
                                                 "key Tab\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "menu File > Save\n"
                                                 "wait 300\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The record combo is the tool bar's box 115 wide; what each dump shows in it.
  std::vector<std::string> shown;
  const std::regex box("QComboBox \"\" \"([^\"]*)\" enabled [0-9]+,[0-9]+ 115x");
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), box); it != std::sregex_iterator(); ++it)
    shown.push_back((*it)[1]);
  EXPECT_EQ(shown, (std::vector<std::string>{"custnew", "CUSTNEW", "CUSTNEW", "CUSTCTL", "CUSTNEW", "CTLNEW"}))
      << "the blank is not typed; Tab renames; a taken name is refused; c moves on and wraps; the record it "
         "moved to is the current one, renamed";
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("R CUSTNEW"), std::string::npos) << saved;
  EXPECT_NE(saved.find("R CTLNEW"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("R CUSTSFL"), std::string::npos) << saved;
}

}  // namespace

// An option the designer does not know is its own box, before the frame,
// with the text of the message and no severity mark; once answered the
// designer starts as usual.
TEST(DesignerRoad, AnUnknownOptionIsTheDesignersOwnBoxBeforeTheFrame) {
  testsupport::FreshAccount account("designer-option");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account, {"/FOO"}),
      "dump\n"
      "click OK\n"
      "expect Display File Designer\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const auto box = run.out.find("These options are not known and were ignored: /FOO");
  const auto frame = run.out.find("Display File Designer");
  ASSERT_NE(box, std::string::npos) << run.out;
  EXPECT_TRUE(frame == std::string::npos || box < frame) << "the frame came before the box:\n" << run.out;
  EXPECT_EQ(run.out.find("\"W These"), std::string::npos) << run.out;
}

// A source with a line the designer does not understand opens with the
// user told of it, in a box and in the information area.
TEST(DesignerRoad, LinesTheDesignLeavesOutAreToldWhenTheFileOpens) {
  testsupport::FreshAccount account("designer-dropped");
  const fs::path source = account.work() / "DROP.dds";
  {
    std::ofstream out(source);
    out << "     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R REC1\n"
           "     A                                      NOTAKEYWORD(1)\n"
           "     A                                  1  2'Hello'\n";
  }
  const std::string text = "Some lines of the source are not understood by the designer";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect " + text +
                                                     "\n"
                                                     "dump\n"
                                                     "click OK\n"
                                                     "expect DROP.dds\n"
                                                     "expect " +
                                                     text +
                                                     "\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("QMessageBox"), std::string::npos) << run.out;
}

// The palette turned off in the designer's settings leaves the design page
// the dialog closes on, and the choice is kept for the next start.
TEST(DesignerRoad, ThePaletteTurnedOffInTheSettingsLeavesTheDesignPage) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-settings");
  const fs::path source = account.work() / "DEPTS.dds";
  fs::copy_file(kCorpus / "dspf" / "029_depts.dspf", source);
  const std::string picture = (account.work() / "nopalette.png").string();
  const std::string designs = "expect DEPTS.dds\nwait 300\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 designs +
                                                     "expect Named field\n"
                                                     "click Settings\n"
                                                     "expect Designer Settings\n"
                                                     "click Design\n"
                                                     "click Show the palette\n"
                                                     "click OK\n"
                                                     "expect-not Named field\n"
                                                     "expect Departments\n"
                                                     "shot " +
                                                     picture +
                                                     "\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const testsupport::ScriptRun again = runDesigner(account, source, designs + "expect-not Named field\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(again, 0), "");
  testsupport::keepPicture(account.work() / "nopalette.png", TEST_OUTPUT_DIR, "road-designer-nopalette.png");
}

// At the frame's first size every button of its tool bar lies inside the
// window: the buttons wrap into a second row where one row is too wide.
TEST(DesignerRoad, EveryToolBarButtonIsInSightAtTheFramesFirstSize) {
  testsupport::FreshAccount account("designer-toolbar-fit");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const fs::path picture = account.work() / "toolbar.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      account.startOnSmallestScreen((kStage / "bin" / "formlauncher").string(), {source.string()}),
      "expect CUSTLIST.dds - Display File Designer\nwait 300\ndump\nshot " + picture.string() + "\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::regex frame(R"(QMainWindow "" "[^"]*CUSTLIST\.dds - Display File Designer" enabled -?\d+,-?\d+ (\d+)x)");
  std::smatch frameSize;
  ASSERT_TRUE(std::regex_search(run.out, frameSize, frame)) << run.out;
  const int width = std::stoi(frameSize[1]);
  for (const char* text : {"New display file", "Open", "Save", "Outline", "Source", "Properties", "Keyword",
                           "Settings", "Help search", "Help"}) {
    SCOPED_TRACE(text);
    const std::regex button("QToolButton \"\" \"" + std::string(text) + R"(" \w+ (-?\d+),-?\d+ (\d+)x)");
    std::smatch at;
    ASSERT_TRUE(std::regex_search(run.out, at, button)) << run.out;
    EXPECT_GE(std::stoi(at[1]), 0);
    EXPECT_LE(std::stoi(at[1]) + std::stoi(at[2]), width);
  }
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-toolbar-fit.png");
}

// The design page's tool bar on the smallest screen, for both kinds of
// file: every button of it lies in sight inside the page's strip (the
// kind's own buttons go below the others), and the strip has no scroll bar.
TEST(DesignerRoad, EveryDesignToolBarButtonIsInSightOnTheSmallestScreen) {
  struct File {
    fs::path from;
    const char* name;
    const char* group;
    std::vector<const char*> kindButtons;  // some buttons of the kind's own
  };
  std::vector<File> files = {{kStage / "samples" / "CUSTLIST.dds", "CUSTLIST.dds", "SCREEN1", {"I", "B", "Fld", "=", "...", "HI", "PC"}}};
  if (testsupport::haveRealCorpus(kCorpus))
    files.push_back({kCorpus / "prtf" / "011_RTVFDPR.PRTF", "RTVFDPR.prtf", "REPORT1", {"Fld", "+L", "-L", "=", "...", "HI", "UL"}});
  for (const File& f : files) {
    SCOPED_TRACE(f.name);
    testsupport::FreshAccount account("designer-designtools-fit");
    const fs::path source = account.work() / f.name;
    copyForTheUser(f.from, source);
    const fs::path picture = account.work() / "designtools.png";
    const testsupport::ScriptRun run = testsupport::runScript(
        account.startOnSmallestScreen((kStage / "bin" / "formlauncher").string(), {source.string()}),
        "expect " + std::string(f.group) + "\nwait 300\ndump\nshot " + picture.string() + "\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    // The strip's lines of the dump: its own, then those indented deeper.
    const std::regex place(R"re((\s*)(\S+) "([^"]*)" "([^"]*)" \w+ (-?\d+),(-?\d+) (\d+)x(\d+))re");
    std::istringstream lines(run.out);
    std::string line;
    long left = 0, top = 0, right = 0, bottom = 0;
    std::size_t depth = std::string::npos;
    std::vector<std::string> shown;
    while (std::getline(lines, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, place)) continue;
      if (depth == std::string::npos) {
        if (m[3] != "designtools") continue;
        depth = static_cast<std::size_t>(m[1].length());
        left = std::stol(m[5]), top = std::stol(m[6]);
        right = left + std::stol(m[7]), bottom = top + std::stol(m[8]);
        continue;
      }
      if (static_cast<std::size_t>(m[1].length()) <= depth) break;
      EXPECT_NE(m[2], "QScrollBar") << line;
      if (m[2] != "QPushButton") continue;
      const long x = std::stol(m[5]), y = std::stol(m[6]);
      EXPECT_GE(x, left) << line;
      EXPECT_GE(y, top) << line;
      EXPECT_LE(x + std::stol(m[7]), std::min(right, 1024L)) << line;
      EXPECT_LE(y + std::stol(m[8]), bottom) << line;
      shown.push_back(m[4]);
    }
    ASSERT_NE(depth, std::string::npos) << run.out;
    // The buttons looked at are those of the bar, left and right.
    std::vector<const char*> wanted = {"Grp", "Rec", "Ind", "<", ">", "A", "S"};
    wanted.insert(wanted.end(), f.kindButtons.begin(), f.kindButtons.end());
    for (const char* text : wanted)
      EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(text)), shown.end()) << text;
    testsupport::keepPicture(picture, TEST_OUTPUT_DIR, std::string("road-designtools-fit-") + f.group + ".png");
  }
}

// The palette's subfile values as a user gives them: a new SFLSIZ typed
// over the old one and ended with Enter, then SFLPAG stepped up by its
// arrow key. The file saved holds the two values; the digit typed first is
// no subfile size of its own (taken, it would have lowered SFLPAG to 2).
TEST(DesignerRoad, SubfileValuesTypedOnThePaletteAreSavedAsTyped) {
  testsupport::FreshAccount account("designer-palette-values");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const std::string before = testsupport::readFile(source);
  ASSERT_NE(before.find("SFLSIZ(50)"), std::string::npos);
  ASSERT_NE(before.find("SFLPAG(14)"), std::string::npos);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 kSubfileSizeTyped +
                                                 "click 14\n"
                                                 "key Up\n"
                                                 "wait 200\n"
                                                 "key Ctrl+S\n"
                                                 "wait 500\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("SFLSIZ(20)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("SFLPAG(15)"), std::string::npos) << saved;
  EXPECT_EQ(occurrences(saved, "SFLPAG("), 1u) << saved;
}

// The palette's subfile spins take their limits from what is shown: SFLLIN
// up to 77 on the 24 x 80 size (a third digit of 100 not taken), up to 129
// with the file's 27 x 132 size shown (the copy for that size saved), and
// SFLPAG no larger than the subfile size the palette shows, 1 when the
// control record has none (a larger page refused and not saved).
TEST(DesignerRoad, ThePaletteLimitsFollowTheSizeAndSubfileShown) {
  struct Limit {
    const char* name;
    bool withoutSize;     // the SFLSIZ line taken out of the sample
    const char* showing;  // the script lines that show the size wanted
    const char* spin;     // the lines that reach the spin from SFLPAG's "14"
    const char* typed;
    const char* kept;     // what the saved file holds
    const char* absent;   // what it does not
  };
  const Limit limits[] = {
      {"spacing on the wide size", false, "menu View > Secondary display size\nwait 300\n", "key Tab\n", "100",
       "     A  *DS4                                SFLLIN(100)\n", "SFLLIN(10)"},
      {"spacing on the usual size", false, "", "key Tab\n", "100", "SFLLIN(10)\n", "SFLLIN(100)"},
      {"spacing at the usual limit", false, "", "key Tab\n", "77", "     A                                      SFLLIN(77)\n",
       "*DS4                                SFLLIN"},
      {"page without a subfile size", true, "", "", "5", "SFLPAG(14)", "SFLPAG(5)"},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.name);
    testsupport::FreshAccount account("designer-palette-limits");
    const fs::path source = account.work() / "CUSTLIST.dds";
    std::string sample = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
    if (l.withoutSize) {
      const size_t at = sample.find("     A                                      SFLSIZ(50)\n");
      ASSERT_NE(at, std::string::npos);
      sample.erase(at, sample.find('\n', at) + 1 - at);
    }
    std::ofstream(source) << sample;
    const testsupport::ScriptRun run =
        runDesigner(account, source,
                    std::string("expect CUSTLIST.dds - Display File Designer\ndouble CUSTSFL\nexpect SFLSIZ\n") +
                        l.showing + "click 14\n" + l.spin + "key Ctrl+A\ntype " + l.typed +
                        "\nkey Enter\nwait 300\nkey Ctrl+S\nwait 500\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(source);
    EXPECT_NE(saved.find(l.kept), std::string::npos) << saved;
    EXPECT_EQ(saved.find(l.absent), std::string::npos) << saved;
    EXPECT_EQ(occurrences(saved, "SFLPAG("), 1u) << saved;
  }
}

// Typed on the design page, a character comes whole: a double-byte one
// goes between its shift markers, one only the workstation's single-byte
// page has takes its byte there, and one neither page has is refused with
// its message. Saved, the constant holds what was typed.
TEST(DesignerRoad, TypingOnTheDesignPageTakesDoubleByteCharactersWhole) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-typing");
  const fs::path source = account.work() / "DEPTS.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);
  const std::string picture = (account.work() / "typed.png").string();
  // Row 4, column 40: an empty cell behind "5=View 8=New Employee".
  const testsupport::ScriptRun run = runDesignerOnCells(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n" +
                                                 clickCell(4, 40) +
                                                 "type A\xE6\xBC\xA2"
                                                 "B\xE2\x82\xAC\n"
                                                 "type \xE0\xB8\x81\n"
                                                 "expect has no form in the code page\n"
                                                 "key Return\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "shot " +
                                                     picture +
                                                     "\n"
                                                     "menu File > Save\n"
                                                     "wait 300\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The run's markers stand as blanks in their cells, the character on the
  // first of its two.
  EXPECT_NE(run.out.find(elementLine("constant", "A \xE6\xBC\xA2 B\xE2\x82\xAC", 4, 40)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("  4 40'A\xE6\xBC\xA2" "B\xE2\x82\xAC'\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("\xE0\xB8\x81"), std::string::npos);
  EXPECT_EQ(saved.find('?'), std::string::npos) << saved;
  testsupport::keepPicture(account.work() / "typed.png", TEST_OUTPUT_DIR, "road-designer-typed.png");
}

// Digits typed over a field with an edit code give it their length: the
// edit mask the code gave is made for that length, a mask the user wrote
// is saved as written.
TEST(DesignerRoad, DigitsTypedOverAnEditCodeFieldTakeTheCodesMaskAlong) {
  const struct {
    const char* what;
    const char* mask;
    const char* saved;
  } cases[] = {
      {"the code's mask", "' &   &   '", "EDTMSK(' &   ')"},
      {"the user's mask", "'&    &   '", "EDTMSK('&    &   ')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FreshAccount account("designer-editmask");
    const fs::path source = account.work() / "MSK.dds";
    std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                             "     A          R ENTRY\n"
                             "     A            QTY            7Y 0B  5  2EDTCDE(1)\n"
                             "     A                                      EDTMSK(" << c.mask << ")\n";
    const std::string picture = (account.work() / "typed.png").string();
    const testsupport::ScriptRun run = runDesignerOnCells(
        account, source,
        "expect MSK.dds\nwait 300\n" + clickCell(5, 2) +
            "type 1234\nkey Delete\nkey Delete\nkey Delete\nkey Delete\nkey Delete\nkey Enter\nwait 300\ndump\n"
            "shot " + picture + "\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_NE(run.out.find(elementLine("field", "1,234", 5, 2)), std::string::npos) << run.out;
    const std::string saved = testsupport::readFile(source);
    EXPECT_NE(saved.find("     A            QTY            4Y 0B  5  2EDTCDE(1)\n"
                         "     A                                      " + std::string(c.saved) + "\n"),
              std::string::npos)
        << saved;
    if (c.saved == cases[0].saved) testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-editmask.png");
  }
}

// The caret cell the frame's status line shows in a dump ("7,11").
std::string shownCaretCell(const std::string& dump) {
  std::smatch cell;
  return std::regex_search(dump, cell, std::regex("QLabel \"\" \"([0-9]+,[0-9]+)\" ")) ? cell[1].str() : "";
}

// Backspace on a text's first character moves the caret a cell left and
// takes nothing, and goes on left from there; in a running entry it ends
// the entry first. On a number with an edit
// mask, Delete and Backspace leave its digits and edit characters as they
// stand (the caret moving as usual); its decimal point alone goes, and the
// field then has no decimals.
TEST(DesignerRoad, BackspaceBeforeATextMovesTheCaretAndAMaskedNumberKeepsItsDigits) {
  testsupport::FreshAccount account("designer-backspace");
  const fs::path source = account.work() / "KEY.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R ENTRY\n"
                           "     A                                  5 10'ABC'\n"
                           "     A            AMT            7Y 2B  7 10EDTCDE(3)\n"
                           "     A                                      EDTMSK('     &  ')\n";
  auto rights = [](int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "key Right\n";
    return keys;
  };
  const std::string picture = (account.work() / "deleted.png").string();
  // From empty cells left of them the arrows bring the caret onto the
  // texts with nothing selected.
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source,
      "expect KEY.dds\nwait 300\n" + clickCell(5, 5) + rights(5) +
          "wait 100\ndump\nkey Backspace\nwait 200\ndump\nkey Backspace\nwait 200\ndump\n" + rights(2) +
          "type Z\nkey Backspace\nkey Backspace\nwait 300\ndump\n" + clickCell(7, 5) +
          rights(7) + "key Delete\nkey Backspace\nwait 200\ndump\n" + rights(4) +
          "key Delete\nwait 300\ndump\nshot " + picture + "\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::vector<std::string> dumps = windowDumps(run.out);
  ASSERT_EQ(dumps.size(), 6u) << run.out;
  const char* cells[] = {"5,10", "5,9", "5,8", "5,9", "7,11", "7,15"};
  for (size_t i = 0; i < dumps.size(); ++i) EXPECT_EQ(shownCaretCell(dumps[i]), cells[i]) << i << "\n" << dumps[i];
  EXPECT_NE(dumps[2].find(elementLine("constant", "ABC", 5, 10)), std::string::npos) << dumps[2];
  // A Z typed over the A and taken back again: the next Backspace ends the
  // entry, which has taken the A away.
  EXPECT_NE(dumps[3].find(elementLine("constant", "BC", 5, 10)), std::string::npos) << dumps[3];
  EXPECT_NE(dumps[4].find(elementLine("field", "99999.99", 7, 10)), std::string::npos) << dumps[4];
  EXPECT_NE(dumps[5].find(elementLine("field", "9999999", 7, 10)), std::string::npos) << dumps[5];
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("     A                                  5 10'BC'\n"
                       "     A            AMT            7Y 0B  7 10EDTCDE(3)\n"
                       "     A                                      EDTMSK('       ')\n"),
            std::string::npos)
      << saved;
  // The mask follows the field's new editing: the design verifies.
  const testsupport::ScriptRun verified = verifySaved(account, source, "-DSPF");
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-deleted.png");
}

// A character deleted in place, from a constant and from a field's sample,
// is one undo step each: the tool bar's Undo brings the text back, and the
// saved source is the one opened.
TEST(DesignerRoad, ACharacterDeletedInPlaceComesBackWithUndo) {
  testsupport::FreshAccount account("designer-deleteundo");
  const fs::path source = account.work() / "DLU.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R ENTRY\n"
                           "     A                                  5 10'ABC'\n"
                           "     A            NAME          10A  B  7 10\n";
  const std::string before = testsupport::readFile(source);
  const std::string rights = "key Right\nkey Right\nkey Right\nkey Right\nkey Right\n";
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source,
      "expect DLU.dds\nwait 300\n" + clickCell(5, 5) + rights + "key Delete\nwait 200\ndump\nclick Undo\nwait 200\n"
          "dump\n" + clickCell(7, 5) + rights + "key Delete\nwait 200\ndump\nclick Undo\nwait 200\ndump\n"
          "menu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::vector<std::string> dumps = windowDumps(run.out);
  ASSERT_EQ(dumps.size(), 4u) << run.out;
  EXPECT_NE(dumps[0].find(elementLine("constant", "BC", 5, 10)), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("QToolButton \"\" \"Undo\" enabled"), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[1].find(elementLine("constant", "ABC", 5, 10)), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[2].find(elementLine("field", "BBBBBBBBB", 7, 10)), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[2].find("QToolButton \"\" \"Undo\" enabled"), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[3].find(elementLine("field", "BBBBBBBBBB", 7, 10)), std::string::npos) << dumps[3];
  // The statements as they were; the designer adds only its own marks.
  EXPECT_EQ(userLines(testsupport::readFile(source)), userLines(before));
}

// Quitting during an in-place edit on the design page: with nothing typed
// the designer ends; with a text typed over part of a constant, the end of
// the edit is a change, the save question comes, and the answer decides
// what the file holds. Each run ends by itself with status 0.
TEST(DesignerRoad, QuittingDuringAnInPlaceEditEndsOrAsksToSave) {
  struct Quit {
    const char* name;
    const char* steps;   // after the click into the constant
    bool changed;        // the saved file holds the typed text
  } const quits[] = {
      {"nothing typed", "quit\n", false},
      {"typed, not saved", "type XY\nwait 200\nmenu File > Exit\nexpect The design has unsaved changes. Save them now?\nclick No\n",
       false},
      {"typed, saved", "type XY\nwait 200\nmenu File > Exit\nexpect The design has unsaved changes. Save them now?\nclick Yes\n",
       true},
  };
  for (const Quit& q : quits) {
    SCOPED_TRACE(q.name);
    testsupport::FreshAccount account("designer-quitedit");
    const fs::path source = account.work() / "ORDERR.dds";
    copyForTheUser(kStage / "samples" / "ORDERR.dds", source);
    const std::string before = testsupport::readFile(source);
    // Row 1, column 31: inside 'Order Inquiry', which starts at column 30.
    const testsupport::ScriptRun run = runDesignerOnCells(
        account, source, "expect Some lines of the source\nclick OK\nwait 300\n" + clickCell(1, 31) + "wait 300\n" + q.steps);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(source);
    if (q.changed) {
      EXPECT_NE(saved.find("'OXYer Inquiry'"), std::string::npos) << saved;
    } else {
      EXPECT_EQ(saved, before);
    }
  }
}

// The design area follows its view port: the outline hidden, the port is
// wider and the fitted cells grow, ending the entry being typed (its text a
// constant in its cell); a zoom step keeps its cells when the outline shows
// again. Each dump gives the cell by the "Departments" constant (row 2,
// column 35, 11 cells).
TEST(DesignerRoad, TheDesignAreaFitsItsCellsToTheViewPort) {
  testsupport::FreshAccount account("designer-port");
  const fs::path source = account.work() / "DEPTS.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R REC1\n"
                           "     A                                  2 35'Departments'\n";
  const std::string picture = (account.work() / "port.png").string();
  // Row 5, column 40: an empty cell.
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source,
      "expect DEPTS.dds\nclick REC1\nwait 300\ndump\n" + clickCell(5, 40) + "type Q\nclick Outline\nwait 300\ndump\n" +
          clickCell(1, 2) + "key Alt+PageDown\nwait 300\ndump\nclick Outline\nwait 300\ndump\nshot " + picture +
          "\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::vector<designcells::Cell> cells;
  const std::regex placed(elementLine("constant", "Departments", 2, 35) + "at ([0-9]+),([0-9]+) ([0-9]+)x([0-9]+)");
  for (std::sregex_iterator m(run.out.begin(), run.out.end(), placed), end; m != end; ++m) {
    const designcells::Cell cell{std::stoi((*m)[3]) / 11, std::stoi((*m)[4])};
    EXPECT_EQ(std::stoi((*m)[1]), 34 * cell.width);
    EXPECT_EQ(std::stoi((*m)[2]), cell.height);
    cells.push_back(cell);
  }
  ASSERT_EQ(cells.size(), 4u) << run.out;
  EXPECT_EQ(cells[0].width, kCellScreen.display.width);
  EXPECT_EQ(cells[0].height, kCellScreen.display.height);
  EXPECT_GT(cells[1].width, cells[0].width) << "the wider port fits larger cells";
  EXPECT_GT(cells[1].height, cells[0].height);
  EXPECT_GT(cells[2].width, cells[1].width) << "a zoom step";
  EXPECT_EQ(cells[3].width, cells[2].width) << "the step's cells stay in the narrower port";
  EXPECT_EQ(cells[3].height, cells[2].height);
  // The entry typed before the port grew is a constant drawn in the new cells.
  EXPECT_NE(run.out.find(elementLine("constant", "Q", 5, 40) + "at " + std::to_string(39 * cells[1].width) + "," +
                         std::to_string(4 * cells[1].height) + " "),
            std::string::npos)
      << run.out;
  EXPECT_NE(testsupport::readFile(source).find("  5 40'Q'\n"), std::string::npos) << testsupport::readFile(source);
  testsupport::keepPicture(account.work() / "port.png", TEST_OUTPUT_DIR, "road-designer-port.png");
}

// The saved source verifies as the original does: the same highest
// severity.
int highestSeverity(testsupport::FreshAccount& account, const char* kind, const fs::path& source) {
  const testsupport::ScriptRun verified = testsupport::runScript(
      account.start((kStage / "bin" / "ddsverify").string(),
                    {kind, source.string() + ",,," + (account.work() / "verify.lst").string() + "," +
                               (account.work() / "verify.evt").string() + ";"}),
      "");
  const size_t at = verified.out.find("highest severity ");
  fs::remove(account.work() / "verify.lst");
  fs::remove(account.work() / "verify.evt");
  return at == std::string::npos ? -1 : std::atoi(verified.out.c_str() + at + 17);
}

// A walk on the user's copy of a corpus file in a fresh account: the
// verifier's highest severity for it before the walk is at hand, to be
// kept by the save.
struct CorpusWalk {
  CorpusWalk(const char* accountName, const char* kind, const char* file, const char* saveAs, const char* verifier)
      : account(accountName), source(account.work() / saveAs), verifyAs(verifier) {
    copyForTheUser(kCorpus / kind / file, source);
    before = highestSeverity(account, verifyAs, source);
  }
  int severityNow() { return highestSeverity(account, verifyAs, source); }
  testsupport::FreshAccount account;
  fs::path source;
  const char* verifyAs;
  int before = -1;
};

// A keyword set on its page of the properties notebook: the constant's
// colour chosen on the Colors page takes the place of the one it had, and
// the save writes it.
TEST(DesignerRoad, AKeywordSetOnItsNotebookPageIsSaved) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-keyword", "dspf", "029_depts.dspf", "DEPTS.dds", "-DSPF");
  testsupport::FreshAccount& account = walk.account;
  const fs::path& source = walk.source;
  ASSERT_GE(walk.before, 0);
  const std::string picture = (account.work() / "colors.png").string();
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n"
                                                 "click Departments\n"
                                                 "key F4\n"
                                                 "expect Field properties\n"
                                                 "click Colors\n"
                                                 "click COLOR(WHT)\n"
                                                 "click RED\n"
                                                 "click Change\n"
                                                 "expect COLOR(RED)\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "shot " +
                                                     picture +
                                                     "\n"
                                                     "click SCREEN1\n"
                                                     "menu File > Save\n"
                                                     "wait 300\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- item \"COLOR(RED)\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("- item \"COLOR(WHT)\""), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  const size_t constant = saved.find("  2 35'Departments'");
  ASSERT_NE(constant, std::string::npos) << saved;
  const std::string statement = saved.substr(constant, saved.find("     A                                  4  6", constant) - constant);
  EXPECT_NE(statement.find("COLOR(RED)"), std::string::npos) << statement;
  EXPECT_NE(statement.find("DSPATR(UL)"), std::string::npos) << statement;
  EXPECT_EQ(statement.find("COLOR(WHT)"), std::string::npos) << statement;
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(account.work() / "colors.png", TEST_OUTPUT_DIR, "road-designer-colors.png");
}

// The user's walk on a real printer file: a constant deleted with the
// Delete key and brought back with the tool bar's Undo, a field inserted
// from the outline's pop-up behind the record's last field; saved, the
// file verifies as the original does.
TEST(DesignerRoad, DeleteUndoAndInsertInARealPrinterFile) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-printer-walk", "prtf", "011_RTVFDPR.PRTF", "RTVFDPR.prtf", "-PRTF");
  testsupport::FreshAccount& account = walk.account;
  const fs::path& source = walk.source;
  ASSERT_GE(walk.before, 0);
  const std::string picture = (account.work() / "walk.png").string();
  // The outline's cursor to the record HEADER (after File keywords).
  const std::string toHeader = "click RTVFDPR\nkey Right\nkey Down\nkey Down\nwait 300\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect RTVFDPR.prtf\n"
                                                 "wait 300\n"
                                                 "click FILE DESCRIPTION\n"
                                                 "key Delete\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "click Undo\n"
                                                 "wait 200\n"
                                                 "dump\n" +
                                                     toHeader +
                                                     "key Shift+F10\n"
                                                     "expect Design\n"
                                                     "click New field\n"
                                                     "click Named field\n"
                                                     "wait 300\n"
                                                     "dump\n"
                                                     "shot " +
                                                     picture +
                                                     "\n"
                                                     "menu File > Save\n"
                                                     "wait 300\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Gone while deleted, back by the undo.
  EXPECT_EQ(occurrences(run.out, elementLine("constant", "FILE DESCRIPTION", 2, 15)), 2u) << run.out;
  EXPECT_EQ(occurrences(run.out, "\"FILE DESCRIPTION\""), 2u);
  // The new field behind TIME (position 117, 8 long) with a blank between.
  EXPECT_NE(run.out.find(elementLine("field", "XXXXXXXXXX", 2, 126)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("                                    15\n"
                       "     A                                      'FILE DESCRIPTION'\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("FIELD1        10   O   126\n"), std::string::npos) << saved;
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(account.work() / "walk.png", TEST_OUTPUT_DIR, "road-printer-walk.png");
}

// The design page of RTVFDPR with the outline's cursor on the record
// HEADER (which gives the Insert menu its items and makes it the current
// record), then `steps` on the page, a dump, a shot, the save.
testsupport::ScriptRun walkOnHeader(CorpusWalk& walk, const std::string& steps, const std::string& picture) {
  return testsupport::runScript(
      designerStart(walk.account, {walk.source.string()}),
      "expect RTVFDPR.prtf\n"
      "wait 300\n"
      "click RTVFDPR\nkey Right\nkey Down\nkey Down\nwait 300\n" +
          steps +
          "wait 300\n"
          "dump\n"
          "shot " + picture + "\n"
          "menu File > Save\n"
          "wait 300\n"
          "quit\n");
}

// The caret from the constant FILE DESCRIPTION to an empty cell on
// HEADER's line.
std::string rightOfFileDescription() {
  std::string steps = "click FILE DESCRIPTION\n";
  for (int i = 0; i < 30; ++i) steps += "key Right\n";
  return steps;
}

// What went to a column of HEADER's line, `length` long: between the
// constant the caret was on and the constant DATE; saved with the column in
// the position's columns, no line of its own (HEADER is spaced by its
// keywords), between the constants it prints between.
void expectPlacedOnHeadersLine(const std::string& saved, const std::string& what, int column, int length) {
  EXPECT_GT(column, 31) << "right of the constant the caret was on";
  EXPECT_LT(column + length, 100) << "left of the constant DATE";
  const size_t at = saved.find(what);
  ASSERT_NE(at, std::string::npos) << saved;
  const size_t lineStart = saved.rfind('\n', at) + 1;
  const std::string line = saved.substr(lineStart, saved.find('\n', at) - lineStart);
  ASSERT_GE(line.size(), 44u) << line;
  const std::string digits = std::to_string(column);
  EXPECT_EQ(line.substr(38, 3), "   ") << "no line: " << line;
  EXPECT_EQ(line.substr(41, 3), std::string(3 - digits.size(), ' ') + digits) << line;
  EXPECT_LT(saved.find("'FILE DESCRIPTION'"), at) << saved;
  EXPECT_GT(saved.find("'DATE'"), at) << saved;
}

// On a printer file's design page a field inserted from the Insert menu
// goes to the caret: refused, with a word in the information area, below
// the lines the records print on; on a record's line it stands at the
// caret's column and is saved there, among the record's fields in print
// order.
TEST(DesignerRoad, AFieldInsertedOnAPrintedPageGoesToTheCaretOnTheRecordsLine) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-printer-insert", "prtf", "011_RTVFDPR.PRTF", "RTVFDPR.prtf", "-PRTF");
  ASSERT_GE(walk.before, 0);
  const fs::path shot = walk.account.work() / "insert.png";
  const testsupport::ScriptRun run = walkOnHeader(walk,
                                                  "click FILE DESCRIPTION\n"
                                                  "key Down\n"
                                                  "key Down\n"
                                                  "menu Insert > Named field\n"
                                                  "wait 300\n"
                                                  "dump\n" +
                                                      rightOfFileDescription() + "menu Insert > Named field\n",
                                                  shot.string());
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const size_t refused = run.out.find("No record prints on that line");
  ASSERT_NE(refused, std::string::npos) << run.out;
  const std::string made = std::string("- element field \"XXXXXXXXXX\" row 2 column ");
  // The new field of the second dump (SPNAME at column 1 is drawn alike).
  int column = 0;
  for (size_t at = run.out.find(made, refused); at != std::string::npos && column <= 1; at = run.out.find(made, at + 1))
    column = std::atoi(run.out.c_str() + at + made.size());
  expectPlacedOnHeadersLine(testsupport::readFile(walk.source), "FIELD1        10   O", column, 10);
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-printer-insert.png");
}

// A constant typed on a printer file's design page is placed as an
// inserted field: below the lines the records print on its first key is
// refused, with a word in the information area, and nothing is typed; on a record's
// line it stands at the caret's column and is saved among the record's
// fields in print order.
TEST(DesignerRoad, AConstantTypedOnAPrintedPageGoesWhereANewFieldWould) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-printer-typed", "prtf", "011_RTVFDPR.PRTF", "RTVFDPR.prtf", "-PRTF");
  ASSERT_GE(walk.before, 0);
  const fs::path shot = walk.account.work() / "typed.png";
  const testsupport::ScriptRun run = walkOnHeader(walk,
                                                  "click FILE DESCRIPTION\n"
                                                  "key Down\n"
                                                  "key Down\n"
                                                  "type Due\n"
                                                  "expect No record prints on that line\n"
                                                  "wait 200\n" +
                                                      rightOfFileDescription() + "type Due\nkey Return\n",
                                                  shot.string());
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string made = "- element constant \"Due\" row 2 column ";
  const size_t at = run.out.find(made);
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(made, at + 1), std::string::npos) << "one constant, the refused one dropped";
  const int column = std::atoi(run.out.c_str() + at + made.size());
  expectPlacedOnHeadersLine(testsupport::readFile(walk.source), "'Due'", column, 3);
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-printer-typed.png");
}

namespace {

// The lines of a source without the designer's own comment lines.
std::vector<std::string> statementLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("     A*%%", 0) != 0) lines.push_back(line);
  return lines;
}

}  // namespace

// A number on a keyword page of a real printer file: the drawer of a record
// spun up by the spin button's arrow key on its page (reached from the
// record's keywords in the details list) is written at once and saved; the
// record's statement is the only one written anew.
TEST(DesignerRoad, ANumberSpunOnAKeywordPageIsWrittenAndSaved) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-printer-drawer", "prtf", "010_SPRDI008_.PRTF", "SPRDI008.prtf", "-PRTF");
  ASSERT_GE(walk.before, 0);
  const std::string before = testsupport::readFile(walk.source);
  const fs::path shot = walk.account.work() / "drawer.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(walk.account, {walk.source.string()}),
      "expect SPRDI008.prtf\n"
      "click OK\n"
      "wait 300\n"
      // The outline's cursor to the keywords of the record HEADER.
      "click SPRDI008\nkey Right\nwait 200\nkey Down\nwait 200\nkey Down\nwait 200\nkey Right\nwait 300\n"
      "key Down\nwait 200\n"
      "click Details\n"
      "wait 300\n"
      "click DRAWER\n"
      "key F4\n"
      "expect Keyword properties\n"
      "click 2\n"
      "key Up\n"
      "wait 300\n"
      "dump\n"
      "shot " + shot.string() + "\n"
      "click Details\n"
      "expect 3\n"
      "menu File > Save\n"
      "wait 300\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("QSpinBox \"\" \"3\" enabled"), std::string::npos) << run.out;
  std::vector<std::string> expected = statementLines(before);
  const auto header = std::find(expected.begin(), expected.end(), "     A          R HEADER");
  ASSERT_NE(header, expected.end());
  ASSERT_EQ(header[1], "     A                                      DRAWER(2)");
  *header = "     A          R HEADER                    DRAWER(3)";
  expected.erase(header + 1);
  std::vector<std::string> saved = statementLines(testsupport::readFile(walk.source));
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-printer-drawer.png");
}

// A keyword with no page of its own (the subfile control record's SFLEND,
// conditioned by an indicator) is edited as its name and parameter text on
// its Keyword page, beside its Indicators page; the parameter typed there is
// saved in its statement, the only one written anew.
TEST(DesignerRoad, AKeywordsParametersTypedOnItsKeywordPageAreSaved) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-keyword-basics", "dspf", "007_DSPSVRTIMD.DSPF", "DSPSVRTIM.dds", "-DSPF");
  ASSERT_GE(walk.before, 0);
  const std::string before = testsupport::readFile(walk.source);
  const fs::path shot = walk.account.work() / "basics.png";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(walk.account, {walk.source.string()}),
      "expect DSPSVRTIM.dds\n"
      "wait 300\n"
      // The outline's cursor to the keywords of the record SFLCTL.
      "click DSPSVRTIM\nkey Right\nwait 200\nkey Down\nwait 200\nkey Down\nwait 200\nkey Down\nwait 200\n"
      "key Down\nwait 200\nkey Right\nwait 300\nkey Down\nwait 200\n"
      "click Details\n"
      "wait 300\n"
      "click SFLEND\n"
      "key F4\n"
      "expect Keyword properties\n"
      "expect Indicators\n"
      "click SFLEND\n"
      "key Tab\n"
      "type *MORE\n"
      "key Tab\n"
      "wait 300\n"
      "dump\n"
      "shot " + shot.string() + "\n"
      "click Details\n"
      "expect *MORE\n"
      "click SCREEN1\n"
      "menu File > Save\n"
      "wait 300\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("QLineEdit \"\" \"SFLEND\" enabled"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLineEdit \"\" \"*MORE\" enabled"), std::string::npos) << run.out;
  std::vector<std::string> expected = statementLines(before);
  // The file's lines end in CR LF, which the save keeps.
  const auto sflend = std::find(expected.begin(), expected.end(), "     A  32                                  SFLEND\r");
  ASSERT_NE(sflend, expected.end());
  *sflend = "     A  32                                  SFLEND(*MORE)\r";
  EXPECT_EQ(statementLines(testsupport::readFile(walk.source)), expected);
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-designer-keyword-basics.png");
}

// A message identifier typed on the CHKMSGID page of a real display file
// (reached from the field's keywords in the outline) is checked as one: a
// text that is none is refused with a message that quotes it and the
// stored identifier comes back; a good one is written upper case and saved.
// The message file's library on the same page is checked as a name the
// same way when it is left.
TEST(DesignerRoad, AMessageIdentifierTypedOnItsKeywordPageIsCheckedAndSaved) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  const struct {
    const char* name;
    const char* steps;    // on the open page
    const char* written;  // the keyword saved
  } cases[] = {{"identifier",
                "expect Message identifier\n"
                "click ERR0001\nkey Ctrl+A\ntype err01\nkey Tab\n"
                "expect ERR01 is not a message identifier\n"
                "expect ERR0001\n"
                "click ERR0001\nkey Ctrl+A\ntype err0a01\nkey Tab\n"
                "expect ERR0A01\n",
                "CHKMSGID(ERR0A01 *LIBL/CDMSGF01)"},
               {"library",
                "expect Library\n"
                "click *LIBL\nkey Ctrl+A\ntype *nope\nkey Tab\n"
                "expect The name *NOPE must begin with a letter or $, # or @.\n"
                "expect *LIBL\n"
                "click *LIBL\nkey Ctrl+A\ntype msglib\nkey Tab\n"
                "expect MSGLIB\n",
                "CHKMSGID(ERR0001 MSGLIB/CDMSGF01)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CorpusWalk walk("designer-message-id", "dspf", "039_CDCUS03D.dspf", "CDCUS03D.dds", "-DSPF");
    ASSERT_GE(walk.before, 0);
    const std::string before = testsupport::readFile(walk.source);
    const testsupport::ScriptRun run = testsupport::runScript(designerStart(walk.account, {walk.source.string()}),
                                                              "expect CDCUS03D.dds\n"
                                                              "wait 300\n"
                                                              "click CDCUS03D\nkey Right\nwait 200\n"
                                                              "click SFL1\nkey Right\nwait 200\n"
                                                              "click OPTION\nkey Right\nwait 200\n"
                                                              "click CHKMSGID\n"
                                                              "key F4\n"
                                                              "expect Keyword properties\n" +
                                                                  std::string(c.steps) +
                                                                  "wait 300\n"
                                                                  "dump\n"
                                                                  "click SCREEN1\n"
                                                                  "menu File > Save\n"
                                                                  "wait 300\n"
                                                                  "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    std::vector<std::string> expected = statementLines(before);
    const std::string blank(38, ' ');
    const auto check = std::find(expected.begin(), expected.end(), "     A" + blank + "CHKMSGID(ERR0001 *LIBL/CDMSGF01)");
    ASSERT_NE(check, expected.end());
    *check = "     A" + blank + c.written;
    EXPECT_EQ(statementLines(testsupport::readFile(walk.source)), expected);
    EXPECT_EQ(walk.severityNow(), walk.before);
  }
}

// A help specification opened from its row of the details list by a double
// click shows its own notebook (help text, help area, styles), not its
// record's; the first row of its area for the primary display size, spun up
// on the help area page, is saved, and the saved source differs from the
// one read in that line alone (the rewritten statement's lines lose their
// trailing blanks, which are no part of them).
TEST(DesignerRoad, AHelpAreaRowChangedInTheHelpSpecificationsNotebookIsSaved) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-help-area", "dspf", "003_DSPF2A.DSPF", "DSPF2A.dds", "-DSPF");
  ASSERT_GE(walk.before, 0);
  const std::string before = testsupport::readFile(walk.source);
  const fs::path textPage = walk.account.work() / "helptext.png", areaPage = walk.account.work() / "helparea.png";
  const std::string shown = "6, 1, 24, 132 (6, 1, 22, 80)", changed = "7, 1, 24, 132 (6, 1, 22, 80)";
  std::string toFolder = "click DSPF2A\nkey Right\nwait 200\n";
  // The outline's cursor to the record MEICTL, opened, then to its folder
  // of help specifications, whose rows the details list shows.
  for (int i = 0; i < 10; ++i) toFolder += "key Down\nwait 100\n";
  toFolder += "key Right\nwait 300\nkey Down\nwait 100\nkey Down\nwait 300\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(walk.account, {walk.source.string()}),
      "expect DSPF2A.dds\n"
      "wait 300\n" +
          toFolder +
          "click Details\n"
          "wait 300\n"
          "double " + shown + "\n"
          "expect Help specification properties\n"
          "expect HLPBDY\n"
          "dump\n"
          "shot " + textPage.string() + "\n"
          "click Help area\n"
          "click 6\n"
          "key Up\n"
          "key Tab\n"
          "wait 300\n"
          "dump\n"
          "shot " + areaPage.string() + "\n"
          "click Details\n"
          "expect " + changed + "\n"
          "menu File > Save\n"
          "wait 300\n"
          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // Its own notebook: the help text page of the help record, then the
  // area of the primary display size with the row spun up.
  EXPECT_NE(run.out.find("- tab \"Help text\" current"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLineEdit \"\" \"HLPD1\" enabled"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\"Record properties\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- tab \"Help area\" current"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QSpinBox \"\" \"7\" enabled"), std::string::npos) << run.out;
  // Every line as read but those of the help specification's statement,
  // written anew: the same text without the trailing blanks, CR LF kept.
  std::vector<std::string> expected = statementLines(before);
  const auto area = std::find_if(expected.begin(), expected.end(), [](const std::string& l) {
    return l.rfind("     A  *DS4                                HLPARA(6 1 24 132) ", 0) == 0;
  });
  ASSERT_NE(area, expected.end());
  ASSERT_GT(area - expected.begin(), 0);
  ASSERT_LT(area + 3, expected.end());
  ASSERT_EQ(area[3].rfind("     A                                      HLPBDY ", 0), 0u) << area[3];
  *area = "     A  *DS4                                HLPARA(7 1 24 132)\r";
  for (auto l = area - 1; l <= area + 3; ++l) {
    ASSERT_EQ(l->back(), '\r');
    l->pop_back();
    while (!l->empty() && l->back() == ' ') l->pop_back();
    *l += '\r';
  }
  EXPECT_EQ(statementLines(testsupport::readFile(walk.source)), expected);
  EXPECT_EQ(walk.severityNow(), walk.before);
  testsupport::keepPicture(textPage, TEST_OUTPUT_DIR, "road-designer-help-text.png");
  testsupport::keepPicture(areaPage, TEST_OUTPUT_DIR, "road-designer-help-area.png");
}

// A click on the outline makes it the view the frame's commands act on:
// F4 there shows the properties of the outline's item (the file), not of
// the record the design page shows.
TEST(DesignerRoad, TheOutlineClickedTakesThePropertiesKey) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-outline-focus");
  const fs::path source = account.work() / "DSPF2A.dds";
  copyForTheUser(kCorpus / "dspf" / "003_DSPF2A.DSPF", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DSPF2A.dds\n"
                                                 "wait 300\n"
                                                 "click DSPF2A\n"
                                                 "key F4\n"
                                                 "expect File properties\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
}

// The REF keyword's page browses the workbench's served host: Browse opens
// the host browser over the default server, which goes down to a library,
// a described file and its record format; OK takes the three names into the
// page's fields, Apply writes them into the keyword, and the save writes
// the file-level REF anew and leaves every other line as it was.
TEST(DesignerRoad, TheReferencePagesBrowseChoosesTheFileOnTheServedHost) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  CorpusWalk walk("designer-ref-browse", "dspf", "018_CUS301D.DSPF", "CUS301D.dds", "-DSPF");
  testsupport::ServedHost host(walk.account, kStage / "bin",
                               {{"MYLIB/QDDSSRC(REFS)", "PF", (kStage / "samples" / "refs.dds").string()}});
  ASSERT_EQ(host.problems(), "");
  WorkbenchDefaultServer server(walk.account, "<DEVHOST>");
  ASSERT_TRUE(server.isSet());
  const std::string before = testsupport::readFile(walk.source);
  const fs::path shots = walk.account.work();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(walk.account, {walk.source.string()}),
      "expect CUS301D.dds\n"
      "wait 300\n"
      "click CUS301D\nkey Right\nwait 200\nkey Down\nwait 200\n"
      "click Details\n"
      "wait 300\n"
      "click REF\n"
      "key F4\n"
      "expect Keyword properties\n"
      "click Browse...\n"
      "expect Chosen fields:\n"
      "type <DEVHOST>\n"
      "click List host names\n"
      "double <DEVHOST>MYLIB/\n"
      "double <DEVHOST>MYLIB/REFS/\n"
      "double <DEVHOST>MYLIB/REFS/REFR/\n"
      "expect <DEVHOST>MYLIB/REFS/REFR/BALANCE\n"
      "shot " + (shots / "refbrowse.png").string() + "\n"
      "click OK\n"
      "wait 300\n"
      "expect MYLIB\n"
      "expect REFR\n"
      "shot " + (shots / "refpage.png").string() + "\n"
      "click Apply\n"
      "wait 300\n"
      "click CUS301D\n"
      "menu File > Save\n"
      "wait 300\n"
      "quit\n");
  host.stop();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::vector<std::string> expected = statementLines(before);
  const auto ref = std::find(expected.begin(), expected.end(), "     A                                      REF(*LIBL/CUSTOMER)");
  ASSERT_NE(ref, expected.end());
  *ref = "     A                                      REF(MYLIB/REFS REFR)";
  EXPECT_EQ(statementLines(testsupport::readFile(walk.source)), expected);
  testsupport::keepPicture(shots / "refbrowse.png", TEST_OUTPUT_DIR, "road-designer-refbrowse.png");
  testsupport::keepPicture(shots / "refpage-2.png", TEST_OUTPUT_DIR, "road-designer-refpage.png");
}

namespace {

// A display file with one message constant (of QCPFMSG), as written.
const char kMessageConstantSource[] = "     A                                      DSPSIZ(24 80 *DS3)\n"
                                      "     A          R REC1\n"
                                      "     A                                  6 21MSGCON(50 CAE9070 QCPFMSG)\n";

// The staged designer on MSG.dds in the account, that source, with the
// stand-in host serving and the workbench's default server set: `script`
// is played from the Browse dialog of the constant's properties on, with
// the dialog's name field focused; empty when the host or server could
// not be set up.
testsupport::ScriptRun browseMessageFiles(testsupport::FreshAccount& account, const std::string& script) {
  const fs::path source = account.work() / "MSG.dds";
  std::ofstream(source) << kMessageConstantSource;
  testsupport::ServedHost host(account, kStage / "bin",
                               {{"MYLIB/QDDSSRC(REFS)", "PF", (kStage / "samples" / "refs.dds").string()}});
  EXPECT_EQ(host.problems(), "");
  WorkbenchDefaultServer server(account, "<DEVHOST>");
  EXPECT_TRUE(server.isSet());
  if (!host.problems().empty() || !server.isSet()) return {};
  testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account, {source.string()}),
      "expect MSG.dds\nwait 300\nclick MSG\nkey Right\nwait 200\nclick REC1\nclick Details\nwait 300\n"
      "click MSGCON\nkey F4\nexpect Field properties\nclick Browse...\n"
      "expect Library and object of type *MSGF:\n" + script);
  host.stop();
  return run;
}

}  // namespace

// A message constant's Browse chooses among the host's message files: the
// dialog says it lists objects of type *MSGF and has neither chosen fields
// nor a source type.
TEST(DesignerRoad, AMessageConstantsBrowseListsMessageFiles) {
  testsupport::FreshAccount account("designer-msgf-browse");
  const fs::path shot = account.work() / "msgfbrowse.png";
  const testsupport::ScriptRun run = browseMessageFiles(
      account, "expect-not Chosen fields:\nexpect-not Source type:\n"
               "type <DEVHOST>MYLIB/USRMSG\nshot " + shot.string() + "\nclick Cancel\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-designer-msgfbrowse.png");
}

// OK on a message file the host does not have: the file is the constant's
// all the same, the properties line says the host cannot be reached for
// it, and the change is the user's to keep or drop as the designer ends:
// No leaves the source as it was, Yes saves the constant with that file.
TEST(DesignerRoad, AMessageFileChosenThatTheHostCannotReachIsSaidAndTheDesignerEndsAsAsked) {
  struct Case {
    const char* answer;
    const char* msgcon;  // the constant's keyword in the source after the end
  };
  const Case cases[] = {{"No", "MSGCON(50 CAE9070 QCPFMSG)"}, {"Yes", "MSGCON(50 CAE9070 MYLIB/USRMSG)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    testsupport::FreshAccount account("designer-msgf-ok");
    const fs::path shot = account.work() / "msgfok.png";
    const testsupport::ScriptRun run = browseMessageFiles(
        account, "type <DEVHOST>MYLIB/USRMSG\nclick OK\n"
                 "expect The host cannot be reached for MYLIB/USRMSG.\nexpect USRMSG\nshot " + shot.string() + "\n"
                 "menu File > Exit\nexpect The design has unsaved changes. Save them now?\nclick " + c.answer + "\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string after = testsupport::readFile(account.work() / "MSG.dds");
    EXPECT_NE(after.find(std::string("6 21") + c.msgcon + "\n"), std::string::npos) << after;
    if (std::string(c.answer) == "No") {
      EXPECT_EQ(after, kMessageConstantSource);
    }
    testsupport::keepPicture(shot, TEST_OUTPUT_DIR, std::string("road-designer-msgf-") + c.answer + ".png");
  }
}

// Select all on the Details page selects every row of its list, by Ctrl+A
// and by Edit > Select all; Deselect all leaves none selected. A row's
// pop-up runs its commands (Properties... shows the row's keyword).
TEST(DesignerRoad, SelectAllOnTheDetailsPageSelectsEveryRow) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-select-all");
  const fs::path source = account.work() / "CUS301D.dds";
  copyForTheUser(kCorpus / "dspf" / "018_CUS301D.DSPF", source);
  const fs::path shot = account.work() / "selectall.png";
  const std::string open =
      "expect CUS301D.dds\n"
      "wait 300\n"
      "click CUS301D\nkey Right\nwait 200\nkey Down\nwait 200\n"
      "click Details\n"
      "wait 300\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 open +
                                                     // A row's pop-up carries its commands to the frame.
                                                     "popup PRINT\n"
                                                     "click Properties...\n"
                                                     "expect Keyword properties\n"
                                                     "click ERRSFL\n"
                                                     "click INDARA\n"
                                                     "key Ctrl+A\n"
                                                     "wait 200\n"
                                                     "dump\n"
                                                     "shot " + shot.string() + "\n"
                                                     "menu Edit > Deselect all\n"
                                                     "wait 200\n"
                                                     "dump\n"
                                                     "menu Edit > Select all\n"
                                                     "wait 200\n"
                                                     "dump\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The three dumps, each cut at the next one.
  const std::vector<std::string> dumps = windowDumps(run.out);
  ASSERT_EQ(dumps.size(), 3u) << run.out;
  const char* const rows[] = {"DSPSIZ", "REF", "INDARA", "PRINT", "ERRSFL", "CA03", "CA12"};
  for (std::size_t d = 0; d < dumps.size(); ++d) {
    SCOPED_TRACE(d);
    for (const char* row : rows) {
      const std::string item = "- item \"" + std::string(row) + "\" row ";
      const std::size_t at = dumps[d].find(item);
      ASSERT_NE(at, std::string::npos) << row;
      const std::string line = dumps[d].substr(at, dumps[d].find('\n', at) - at);
      EXPECT_EQ(line.find(" selected") != std::string::npos, d != 1) << line;
    }
  }
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-designer-select-all.png");
}

namespace {

// The width of the first widget of a class in a script dump ("... 0,44 144x734").
long dumpedWidth(const std::string& out, const std::string& widgetClass) {
  const size_t at = out.find(widgetClass + " ");
  if (at == std::string::npos) return -1;
  const size_t end = out.find('\n', at);
  const std::string line = out.substr(at, end - at);
  const size_t by = line.rfind('x');
  const size_t space = line.rfind(' ', by);
  return by == std::string::npos || space == std::string::npos ? -1 : std::stol(line.substr(space + 1, by - space - 1));
}

}  // namespace

// On the file's command-keys page a key's keyword is taken away with
// "None", and a key made CA has no response indicator until the user gives
// it one; the saved source changes only there. The outline opens wide
// enough for the names it shows.
TEST(DesignerRoad, ACommandKeyIsRemovedWithNoneAndANewKeyHasNoIndicator) {
  if (!testsupport::haveRealCorpus(kCorpus)) return;
  testsupport::FreshAccount account("designer-commandkeys");
  const fs::path source = account.work() / "DEPTS.dds";
  copyForTheUser(kCorpus / "dspf" / "029_depts.dspf", source);  // CA03(03)
  const std::string before = testsupport::readFile(source);
  const std::string picture = (account.work() / "keys.png").string();
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect DEPTS.dds\n"
                                                 "wait 300\n"
                                                 "dump\n"
                                                 "click DEPTS\n"
                                                 "key F4\n"
                                                 "expect File properties\n"
                                                 "click Command keys\n"
                                                 "wait 300\n"
                                                 "click F3\n"
                                                 "wait 200\n"
                                                 "click None\n"
                                                 "wait 200\n"
                                                 "click F5\n"
                                                 "wait 200\n"
                                                 "click CA\n"
                                                 "wait 200\n"
                                                 "dump\n"
                                                 "shot " +
                                                     picture +
                                                     "\n"
                                                     "click DEPTS\n"
                                                     "wait 200\n"
                                                     "menu File > Save\n"
                                                     "wait 500\n"
                                                     "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The outline shows "SCREEN1" whole.
  EXPECT_NE(run.out.find("- item \"SCREEN1\""), std::string::npos) << run.out;
  EXPECT_GE(dumpedWidth(run.out, "QTreeWidget"), 100) << run.out;
  // The page's row shows the key as the source writes it.
  EXPECT_NE(run.out.find("\"CA05\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("CA05()"), std::string::npos) << run.out;
  std::vector<std::string> expected = statementLines(before);
  const auto key = std::find_if(expected.begin(), expected.end(),
                                [](const std::string& l) { return l.find("CA03(03)") != std::string::npos; });
  ASSERT_NE(key, expected.end());
  // CA05 takes the place of CA03, without a response indicator.
  *key = "     A                                      CA05" + std::string(key->back() == '\r' ? "\r" : "");
  EXPECT_EQ(statementLines(testsupport::readFile(source)), expected) << testsupport::readFile(source);
  testsupport::keepPicture(account.work() / "keys.png", TEST_OUTPUT_DIR, "road-designer-commandkeys.png");
}

// The pop-up menus the script player printed, in order: the items of each.
std::vector<std::vector<std::string>> popUpItems(const std::string& out) {
  std::vector<std::vector<std::string>> menus;
  std::istringstream lines(out);
  bool inMenu = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("QMenu ", 0) == 0) {
      menus.emplace_back();
      inMenu = true;
    } else if (inMenu && line.rfind("  - menu \"", 0) == 0) {
      menus.back().push_back(line.substr(10, line.size() - 11));
    } else if (line.rfind("  ", 0) != 0) {
      inMenu = false;
    }
  }
  return menus;
}

// The records page of a display file: a record's time stamp gives its Date
// column, and each record's pop-up offers the design-lines, field and
// help-area items only where fields can go (not in a message subfile).
TEST(DesignerRoad, TheRecordsPageShowsDatesAndPopUpsByWhatTheRecordTakes) {
  testsupport::FreshAccount account("designer-records");
  const fs::path source = account.work() / "MSGS.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R MSGSFL                    SFL\n"
                           "     A                                      SFLMSGRCD(24)\n"
                           "     A            MSGKEY                    SFLMSGKEY\n"
                           "     A            PGMQ                      SFLPGMQ\n"
                           "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"
                           "     A                                      SFLSIZ(10)\n"
                           "     A                                      SFLPAG(1)\n"
                           "     A                                      SFLDSP\n"
                           "     A                                      SFLDSPCTL\n"
                           "     A                                      SFLINZ\n"
                           "     A  40                                  SFLEND\n"
                           "     A            PGMQ                      SFLPGMQ\n"
                           "     A          R SCREEN\n"
                           "     A*%%TS  SD  20261231  101500  MSGS        REL-V5.1    Tester\n"
                           "     A                                  1  2'Title'\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect MSGS.dds - Display File Designer\n"
                                                 "click MSGS\n"
                                                 "click Details\n"
                                                 "expect SCREEN\n"
                                                 "dump\n"
                                                 "popup MSGSFL\n"
                                                 "expect Properties...\n"
                                                 "dump\n"
                                                 "key Escape\n"
                                                 "popup SCREEN\n"
                                                 "expect Sort fields\n"
                                                 "dump\n"
                                                 "key Escape\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- item \"20261231\" row 2 column 3"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- item \"\" row 0 column 3"), std::string::npos) << run.out;
  const std::vector<std::vector<std::string>> menus = popUpItems(run.out);
  ASSERT_EQ(menus.size(), 2u) << run.out;
  auto has = [](const std::vector<std::string>& menu, const char* item) {
    return std::find(menu.begin(), menu.end(), item) != menu.end();
  };
  for (const char* item : {"Sort fields", "New field", "Help area"}) {
    SCOPED_TRACE(item);
    EXPECT_FALSE(has(menus[0], item)) << "a message subfile takes no fields";
    EXPECT_TRUE(has(menus[1], item));
  }
  for (const auto& menu : menus) EXPECT_TRUE(has(menu, "Select all")) << "a row of a details list";
}

// F1 in a designer dialog, and its Help button, show the help panel of
// where the focus is (from a help library found along HELP): in the
// settings dialog each notebook page has its own, the dialog's buttons the
// dialog's.
TEST(DesignerRoad, ADialogsHelpComesByF1AndByItsHelpButton) {
  testsupport::FreshAccount account("designer-dialoghelp");
  const fs::path help = account.path() / "help";
  fs::create_directories(help);
  std::ofstream(help / "ZOLDH400.IDM") << ".panel 28085 Designer settings\n<p>The settings of the designer.</p>\n"
                                          ".panel 28086 General settings\n<p>Tool bars, fly-over help, cache.</p>\n"
                                          ".panel 28087 Saving settings\n<p>Autosave and sequence numbers.</p>\n"
                                          ".panel 28088 Design settings\n<p>The design page.</p>\n";
  const fs::path source = account.work() / "CUSTLIST.dds";
  fs::copy_file(kStage / "samples" / "CUSTLIST.dds", source);
  struct Ask {
    const char* steps;
    const char* panel;
  } asks[] = {
      {"key F1\n", "General settings"},
      {"click Help\n", "General settings"},
      {"click Saving\nkey F1\n", "Saving settings"},
      {"click Saving\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey F1\n", "Saving settings"},
      {"click Design\nclick Help\n", "Design settings"},
      {"click Saving\nclick General\nkey F1\n", "General settings"},
      {"click Saving\nkey Tab\nkey F1\n", "Designer settings"},
  };
  for (const Ask& ask : asks) {
    SCOPED_TRACE(ask.steps);
    testsupport::ScriptStart start = designerStart(account, {source.string()});
    start.environment.emplace_back("HELP", help.string());
    const testsupport::ScriptRun run = testsupport::runScript(start,
                                                              "expect CUSTLIST.dds - Display File Designer\n"
                                                              "menu Options > Settings...\n"
                                                              "expect Help\n" +
                                                                  std::string(ask.steps) + "expect Help - " +
                                                                  ask.panel +
                                                                  "\n"
                                                                  "quit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  }
}

// A sequence start the settings dialog refuses is told by the designer's
// message, without its severity letter; the dialog stays open.
TEST(DesignerRoad, TheSettingsDialogTellsARefusedSequenceStart) {
  testsupport::FreshAccount account("designer-settingsstart");
  const fs::path source = account.work() / "CUSTLIST.dds";
  fs::copy_file(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect CUSTLIST.dds - Display File Designer\n"
                                                 "menu Options > Settings...\n"
                                                 "click Saving\n"
                                                 "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
                                                 "key Ctrl+A\n"
                                                 "key Delete\n"
                                                 "click OK\n"
                                                 "expect The sequence start must be\n"
                                                 "dump\n"
                                                 "click OK\n"
                                                 "expect Designer Settings\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("\"The sequence start must be a number above 0 of at most 7 digits.\""), std::string::npos)
      << run.out;
}

// The file dialogs of a design get the design source types (open) and the
// designs' filter group (open and save as).
TEST(DesignerRoad, TheFileDialogsOfferTheDesignTypesAndTheirFilterGroup) {
  testsupport::FreshAccount account("designer-filedialogs");
  const fs::path source = account.work() / "CUSTLIST.dds";
  fs::copy_file(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect CUSTLIST.dds - Display File Designer\n"
                                                 "menu File > Open...\n"
                                                 "expect File to open:\n"
                                                 "dump\n"
                                                 "click Cancel\n"
                                                 "menu File > Save as...\n"
                                                 "expect Save as:\n"
                                                 "dump\n"
                                                 "click Cancel\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const size_t saveAs = run.out.find("\"Save as:\"");
  ASSERT_NE(saveAs, std::string::npos) << run.out;
  const std::string open = run.out.substr(0, saveAs), save = run.out.substr(saveAs);
  const std::string types = "\"Source types: DSPF PF PRTF\"", group = "\"Filter group: <DDS> DSPF PF PRTF\"";
  EXPECT_NE(open.find(types), std::string::npos) << open;
  EXPECT_NE(open.find(group), std::string::npos) << open;
  EXPECT_EQ(save.find(types), std::string::npos) << save;
  EXPECT_NE(save.find(group), std::string::npos) << save;
}

namespace {

// A field copied and pasted with the keyboard at another place of the page:
// on a display file at the caret's row and column, on a printer file's
// spaced record at the caret's column of the record's line.
TEST(DesignerRoad, AFieldPastedAtTheCaretIsSavedThere) {
  struct PasteCase {
    const char* name;
    const char* file;
    const char* source;
    std::string steps;
    const char* pasted;
  };
  const PasteCase cases[] = {
      {"display file", "PD.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n",
       "click REC1\nwait 300\n" + clickCell(5, 3) + "key Ctrl+C\n" + clickCell(19, 7), "10A  B 19  7"},
      {"spaced printer record", "PP.prtf",
       "     A          R HDR                       SKIPB(1)\n"
       "     A                                     2'Title'\n"
       "     A                                      SPACEA(2)\n"
       "     A          R DTL                       SPACEA(1)\n"
       "     A            F1            10A        5\n"
       "     A            F2             5A       20\n",
       clickLine(4, 21) + "key Ctrl+C\n" + clickLine(4, 45), " 5A       45"},
      // In its own design a field keeps its reference to a field of the source.
      {"reference to the source", "PR.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n"
       "     A            FLD2      R        B  7  2REFFLD(FLD1 *SRC)\n",
       "click REC1\nwait 300\n" + clickCell(7, 3) + "key Ctrl+C\n" + clickCell(19, 7),
       "FLD21     R        B 19  7REFFLD(FLD1 *SRC)\n"},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("road-paste");
    const fs::path path = account.work() / c.file;
    std::ofstream(path) << c.source;
    const testsupport::ScriptRun run =
        runDesignerOnCells(account, path,
                    std::string("expect ") + c.file + "\nwait 300\n" + c.steps +
                        "key Ctrl+V\nwait 300\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(path);
    EXPECT_NE(saved.find(c.pasted), std::string::npos) << saved;
  }
}

// A field written "+n" behind the one before it, moved by the keyboard or
// spread over its row, is saved where the user put it: relative where its
// gap allows, else with its own line and column; the field written behind
// a moved one keeps its place.
TEST(DesignerRoad, MovedFieldsAreSavedWhereTheyStand) {
  const char* source =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLDA           5A  B  5  2\n"
      "     A            FLDB           5A  B    +3\n";
  struct Case {
    const char* what;
    std::string steps;
    const char* flda;
    const char* fldb;
  };
  const Case cases[] = {
      {"down a row", clickCell(5, 12) + "key Shift+Down\n", "FLDA           5A  B  5  2\n",
       "FLDB           5A  B  6 10\n"},
      {"right along its row", clickCell(5, 12) + "key Shift+Right\n", "FLDA           5A  B  5  2\n",
       "FLDB           5A  B    +4\n"},
      {"the field before it moved", clickCell(5, 3) + "key Shift+Right\n",
       "FLDA           5A  B  5  3\n", "FLDB           5A  B    +2\n"},
      {"spread evenly", clickCell(5, 3) + "key Ctrl+A\nkey Shift+Alt+Down\n",
       "FLDA           5A  B  5 25\n", "FLDB           5A  B   +23\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FreshAccount account("road-relative-move");
    const fs::path path = account.work() / "RM.dds";
    std::ofstream(path) << source;
    const testsupport::ScriptRun run =
        runDesignerOnCells(account, path,
                    std::string("expect RM.dds\nwait 300\nclick REC1\nwait 300\n") + c.steps +
                        "wait 300\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(path);
    EXPECT_NE(saved.find(c.flda), std::string::npos) << saved;
    EXPECT_NE(saved.find(c.fldb), std::string::npos) << saved;
  }
}

// A reference field's description is edited on its Definition page and
// saved as its TEXT.
TEST(DesignerRoad, AReferenceFieldsDescriptionIsEditedOnItsDefinitionPage) {
  testsupport::FreshAccount account("road-reference-text");
  const fs::path path = account.work() / "RD.dds";
  std::ofstream(path) << "     A          R REC1\n"
                         "     A            FLD1          10A  B  5  2\n"
                         "     A            FLD2      R        B  7  2REFFLD(FLD1 *SRC)\n"
                         "     A                                      TEXT('Old text')\n";
  const std::string picture = (account.work() / "definition.png").string();
  const testsupport::ScriptRun run =
      runDesignerOnCells(account, path,
                  "expect RD.dds\nwait 300\nclick REC1\nwait 300\n" + doubleCell(7, 3) + "wait 500\n"
                  "click Definition\nwait 300\nclick Old text\nkey Ctrl+A\ntype Shipped quantity\nkey Tab\n"
                  "wait 300\nshot " + picture + "\nclick REC1\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string saved = testsupport::readFile(path);
  EXPECT_NE(saved.find("REFFLD(FLD1 *SRC)\n     A                                      TEXT('Shipped quantity')\n"),
            std::string::npos)
      << saved;
  testsupport::keepPicture(account.work() / "definition.png", TEST_OUTPUT_DIR, "road-reference-definition.png");
}

// On the Details page a paste goes beside the first selected row, wherever
// the cursor is: Ctrl+Down moves the cursor on and leaves the selection.
TEST(DesignerRoad, APasteOnTheDetailsPageGoesBesideTheFirstSelectedRow) {
  struct Case {
    const char* what;
    const char* choose;  // after the copy of F3
    const char* fields;  // the record's fields as saved, in order
  };
  const Case cases[] = {
      {"cursor on the selected row", "click F1\n", "F1 F31 F2 F3"},
      {"cursor moved off the selected row", "click F1\nkey Ctrl+Down\n", "F1 F31 F2 F3"},
      {"two rows selected, cursor on the second", "click F1\nkey Shift+Down\n", "F1 F31 F2 F3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FreshAccount account("road-paste-details");
    const fs::path path = account.work() / "PD.dds";
    std::ofstream(path) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R REC1\n"
                           "     A            F1            10A  B  5  2\n"
                           "     A            F2            10A  B  6  2\n"
                           "     A            F3            10A  B  7  2\n";
    const testsupport::ScriptRun run = runDesigner(
        account, path,
        std::string("expect PD.dds\nwait 300\nclick PD\nkey Right\nwait 200\nkey Down\nkey Down\nwait 200\nclick Details\n"
                    "wait 300\nclick F3\nkey Ctrl+C\n") +
            c.choose + "wait 200\nkey Ctrl+V\nwait 300\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    std::string fields;
    for (const std::string& line : statementLines(testsupport::readFile(path)))
      if (line.size() > 19 && line[16] == ' ' && line[18] != ' ')
        fields += (fields.empty() ? "" : " ") + line.substr(18, line.find(' ', 18) - 18);
    EXPECT_EQ(fields, c.fields) << testsupport::readFile(path);
  }
}

// The Edit pull-down of a design page: Paste only with something of the
// designer's on the clipboard; on a page without records nothing to cut,
// copy, paste or select.
TEST(DesignerRoad, TheDesignPagesEditPullDownOffersWhatThePageAndTheClipboardHold) {
  const char* withRecord =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLD1          10A  B  5  2\n"
      "     A                                  7  2'City'\n";
  struct EditCase {
    const char* name;
    const char* source;
    const char* steps;
    std::vector<const char*> items;
  };
  const EditCase cases[] = {
      {"nothing copied", withRecord, "click REC1\nwait 300\n",
       {"- menu \"Paste\" disabled", "- menu \"Select all\"\n"}},
      {"a constant copied", withRecord, "click REC1\nwait 300\nclick City\nkey Ctrl+C\nwait 200\n",
       {"- menu \"Paste\"\n"}},
      {"no records", "     A                                      DSPSIZ(24 80 *DS3)\n", "",
       {"- menu \"Cut\" disabled", "- menu \"Copy\" disabled", "- menu \"Paste\" disabled",
        "- menu \"Delete\" disabled", "- menu \"Select all\" disabled", "- menu \"Deselect all\" disabled"}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("road-edit-menu");
    const fs::path path = account.work() / "EM.dds";
    std::ofstream(path) << c.source;
    const testsupport::ScriptRun run =
        runDesigner(account, path, std::string("expect EM.dds\nwait 300\n") + c.steps + "menu Edit\ndump\nkey Escape\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string menu = run.out.substr(std::min(run.out.rfind("\nQMenu "), run.out.size()));
    for (const char* item : c.items) EXPECT_NE(menu.find(item), std::string::npos) << item << "\n" << menu;
  }
}

// A right click on a design page opens the pop-up of what it hit, at the
// pointer, and its items run: Delete on a constant removes it from the
// saved source.
TEST(DesignerRoad, TheDesignPagesPopUpComesAtTheClickAndItsItemsRun) {
  testsupport::FreshAccount account("road-design-popup");
  const fs::path path = account.work() / "PU.dds";
  std::ofstream(path) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                         "     A          R REC1\n"
                         "     A            FLD1          10A  B  5  2\n"
                         "     A                                  7  2'City'\n";
  const testsupport::ScriptRun run = runDesigner(account, path,
                                                 "expect PU.dds\nwait 300\nclick REC1\nwait 300\n"
                                                 "popup City\nexpect Properties...\ndump\nclick Delete\nwait 300\n"
                                                 "menu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- menu \"Convert to a field\""), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(path);
  EXPECT_EQ(saved.find("'City'"), std::string::npos) << saved;
  EXPECT_NE(saved.find("FLD1          10A  B  5  2"), std::string::npos) << saved;
}

// Constants converted through Selected > Convert to a field and saved: each
// sample is read as it stands, its leading blanks part of a date or an
// edit; a constant of blanks becomes a character field; a printer file's
// graphic literal a graphic field. The cell clicked is the constant's, in
// column 4 (a printer page's line n is row n + 1).
TEST(DesignerRoad, ConstantsConvertedToFieldsTakeTheirKindFromTheSampleAsItStands) {
  const struct {
    const char* name;
    const char* file;
    const char* source;
    int firstRow;  // the design page's row of the first constant
    std::vector<const char*> saved;
  } cases[] = {
      {"display", "CONV.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A                                  2  2' 1/31/99'\n"
       "     A                                  3  2'12/31/99'\n"
       "     A                                  4  2'   '\n"
       "     A                                  5  2'  Input'\n"
       "     A                                  6  2'Input'\n"
       "     A                                  7  2'  12345'\n"
       "     A                                  8  2' 12-34'\n",
       2,
       {"FIELD1         5Y 0B  2  2EDTCDE(Y)", "FIELD2         6Y 0B  3  2EDTCDE(Y)", "FIELD3         3A  B  4  2",
        "FIELD4         7A  B  5  2", "FIELD5         5A  I  6  2", "FIELD6         5Y 0B  7  2EDTCDE(3)",
        // An edit word has a blank for each digit, none for a leading blank.
        "FIELD7         4Y 0B  8  2EDTWRD('  -  ')"}},
      {"printer graphic", "CONV.prtf",
       "     A          R REC1\n"
       "     A                                  2  2G'\x1e" "AABB\x1f'\n",
       3,
       {"FIELD1         2G  O  2  2", "%%SN FIELD1     \x1e" "AABB\x1f"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("road-convert");
    const fs::path path = account.work() / c.file;
    std::ofstream(path) << c.source;
    std::string script = std::string("expect ") + c.file + "\nwait 500\n";
    const bool printer = path.extension() == ".prtf";
    for (size_t i = 0; i < c.saved.size(); ++i) {
      if (std::string(c.saved[i]).rfind("%%", 0) == 0) continue;
      const int row = c.firstRow + int(i);
      script += (printer ? clickLine(row, 4) : clickCell(row, 4)) + "menu Selected > Convert to a field\nwait 200\n";
    }
    script += "menu File > Save\nwait 300\nquit\n";
    const testsupport::ScriptRun run = runDesignerOnCells(account, path, script);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(path);
    for (const char* line : c.saved) EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    // No constant is left: none is written after its place.
    EXPECT_FALSE(std::regex_search(saved, std::regex("[0-9]G?'"))) << saved;
  }
}

// Fields copied in a design of another kind (the design closed, the other
// opened in the same designer) and pasted at the caret: a physical file's
// go to row 2, column 1 of a display page and to the caret's column of a
// spaced printer record's line; a printer file's keep their rows moved by
// the caret's onto a display page, or go to row 2 when their record is
// spaced (its rows are no rows).
TEST(DesignerRoad, FieldsOfAnotherKindPastedAtTheCaretLandWhereTheirKindPutsThem) {
  const char* display =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLD1          10A  B  5  2\n";
  const char* spaced =
      "     A          R HDR                       SKIPB(1)\n"
      "     A                                     2'Title'\n"
      "     A                                      SPACEA(2)\n"
      "     A          R DTL                       SPACEA(1)\n"
      "     A            F1            10A        5\n"
      "     A            F2             5A       20\n";
  const char* physical =
      "     A          R PFREC\n"
      "     A            PFLD1         10A\n"
      "     A            PFLD2          5S 0\n";
  const char* fixedRows =
      "     A          R DTL\n"
      "     A            F3             5A     6 20\n";
  struct KindCase {
    const char* name;
    const char* from;
    const char* fromSource;
    std::string copy;  // selects the fields to copy
    const char* to;
    const char* toSource;
    std::string caret;  // puts the caret where they go
    const char* pasted;
  };
  const KindCase cases[] = {
      {"physical to display", "PF.pf", physical, "click PFLD1\n", "TD.dds", display,
       "click REC1\nwait 300\n" + clickCell(19, 7), "PFLD1         10A  B  2  1\n"},
      {"physical to a spaced printer record", "PF.pf", physical, "click PFLD1\n", "TP.prtf", spaced,
       clickLine(4, 45), "PFLD1         10A  O    45\n"},
      {"spaced printer record to display", "SP.prtf", spaced, clickLine(4, 21), "TD.dds", display,
       "click REC1\nwait 300\n" + clickCell(19, 7), "F2             5A     2  7\n"},
      // Another design has no field of the source to refer to: the reference goes.
      {"reference to the source to another display", "RF.dds",
       "     A                                      DSPSIZ(24 80 *DS3)\n"
       "     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n"
       "     A            FLD2      R        B  7  2REFFLD(FLD1 *SRC)\n",
       "click REC1\nwait 300\n" + clickCell(7, 3), "TD.dds", display, "click REC1\nwait 300\n" + clickCell(19, 7),
       "FLD2          10   B 19  7\n"},
      {"printer rows to display", "FR.prtf", fixedRows, clickLine(7, 21), "TD.dds", display,
       "click REC1\nwait 300\n" + clickCell(19, 7), "F3             5A    19  7\n"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("road-paste-kinds");
    const fs::path from = account.work() / c.from, to = account.work() / c.to;
    std::ofstream(from) << c.fromSource;
    std::ofstream(to) << c.toSource;
    const testsupport::ScriptRun run = runDesignerOnCells(
        account, from,
        std::string("expect ") + c.from + "\nwait 300\n" + c.copy + "key Ctrl+C\nwait 200\nmenu File > Close\nwait 300\n" +
            "menu File > Open...\nexpect File to open:\ntype " + to.string() + "\nkey Enter\nexpect " + c.to +
            "\nwait 300\n" + c.caret + "key Ctrl+V\nwait 300\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(to);
    EXPECT_NE(saved.find(c.pasted), std::string::npos) << saved;
  }
}

// A physical file's field copied in the outline and pasted onto its record
// is a field of its kind there, as it was read: the paste takes it under a
// name of its own and the save writes it behind the record's fields.
TEST(DesignerRoad, APhysicalFieldPastedIntoItsOwnFileIsSaved) {
  struct Case {
    const char* field;
    const char* pasted;
  };
  const Case cases[] = {{"CUSTNAM", "     A            CUSTNAM1      30A\n     A          K CUSTNO\n"},
                        {"CUSTNO", "     A            CUSTNO1        6S 0\n     A          K CUSTNO\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    testsupport::FreshAccount account("road-paste-pf");
    const fs::path path = account.work() / "CUST.pf";
    std::ofstream(path) << "     A          R PFREC\n"
                           "     A            CUSTNO         6S 0\n"
                           "     A            CUSTNAM       30A\n"
                           "     A          K CUSTNO\n";
    const testsupport::ScriptRun run =
        runDesigner(account, path,
                    std::string("expect CUST.pf\nwait 300\nclick PFREC\nkey Right\nwait 300\nclick ") + c.field +
                        "\nkey Ctrl+C\nclick PFREC\nkey Ctrl+V\nwait 300\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(path);
    EXPECT_NE(saved.find(c.pasted), std::string::npos) << saved;
  }
}

// A file keyword pasted onto a record is refused in a box of its own over
// the view, which the user closes; the record is saved without it.
TEST(DesignerRoad, AKeywordRefusedByAPasteIsShownInABox) {
  testsupport::FreshAccount account("road-paste-refused");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run =
      runDesigner(account, source,
                  "expect CUSTLIST.dds - Display File Designer\nclick CUSTLIST\nkey Right\nwait 300\n"
                  "click File keywords\nclick Details\nwait 300\nclick DSPSIZ\nkey Ctrl+C\nclick CUSTSFL\n"
                  "key Ctrl+V\nexpect The keyword DSPSIZ is not valid for a record.\ndump\nclick OK\nwait 300\n"
                  "expect-not The keyword DSPSIZ is not valid for a record.\nmenu File > Save\nwait 300\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("QMessageBox"), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  const std::size_t record = saved.find("R CUSTSFL"), next = saved.find("R CUSTCTL");
  ASSERT_TRUE(record != std::string::npos && next != std::string::npos) << saved;
  EXPECT_EQ(saved.substr(record, next - record).find("DSPSIZ"), std::string::npos) << saved;
}

// A physical file's field pasted into a display or printer file: onto a
// display record (from the outline, or on its design page where the field
// has no place to keep) it lands at row 2, column 1, with its usage made B
// and drawn there as a field of its own length; on a printer page's line
// at the caret's column.
TEST(DesignerRoad, APhysicalFieldPastedIntoADisplayOrPrinterFileLandsAtItsPlace) {
  struct Case {
    const char* what;
    const char* file;
    const char* type;
    const char* source;
    std::string paste;
    const char* drawn;  // the element drawn for it
    const char* saved;
  };
  const Case cases[] = {
      {"outline of a display file", "SCR.dds", "DSPF",
       "     A                                      DSPSIZ(24 80 *DS3)\n     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n",
       // The outline's cursor to the record (after File keywords), the paste there.
       "click SCR\nkey Right\nkey Down\nkey Down\nwait 200\nkey Ctrl+V\nwait 300\nclick SCREEN1\n",
       "- element field \"[A-Z]{30}\" row 2 column 1 ", "     A            CUSTNAM       30A  B  2  1\n"},
      {"design page of a display file", "SCR.dds", "DSPF",
       "     A                                      DSPSIZ(24 80 *DS3)\n     A          R REC1\n"
       "     A            FLD1          10A  B  5  2\n",
       "click REC1\nwait 300\n" + clickCell(19, 7) + "key Ctrl+V\n",
       "- element field \"[A-Z]{30}\" row 2 column 1 ", "     A            CUSTNAM       30A  B  2  1\n"},
      {"printer line", "PP.prtf", "PRTF",
       "     A          R DTL                       SPACEA(1)\n     A            F1            10A        5\n",
       clickLine(2, 45) + "key Ctrl+V\n", "- element field \"[A-Z]{30}\" row 2 column 45 ",
       "     A            CUSTNAM       30A  O    45\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::FreshAccount account("road-paste-pf-into");
    const fs::path physical = account.work() / "CUST.pf", target = account.work() / c.file;
    std::ofstream(physical) << "     A          R PFREC\n"
                               "     A            CUSTNAM       30A\n";
    std::ofstream(target) << c.source;
    const testsupport::ScriptRun run = runDesignerOnCells(
        account, physical,
        "expect CUST.pf\nwait 300\nclick PFREC\nkey Right\nwait 300\nclick CUSTNAM\nkey Ctrl+C\n"
        "menu File > Close\nwait 300\nmenu File > Open...\nexpect File to open:\ntype " + target.string() +
            "\nkey Tab\nkey Tab\nkey Tab\ntype " + c.type + "\nclick OK\nexpect " + c.file + "\nwait 500\n" +
            c.paste + "wait 300\ndump\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_TRUE(std::regex_search(run.out, std::regex(c.drawn))) << run.out;
    const std::string saved = testsupport::readFile(target);
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
  }
}

// The items of a record's pop-up and of a field's Selected pull-down say
// what they do: "Sort fields" puts the record's fields in the order of their
// places, "Duplicate" stands beside "Delete", and "Field properties..."
// opens the field's properties window.
TEST(DesignerRoad, TheSortDuplicateAndFieldPropertiesItemsDoWhatTheySay) {
  testsupport::FreshAccount account("road-menu-texts");
  const fs::path path = account.work() / "SORT.dds";
  std::ofstream(path) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                         "     A          R REC1\n"
                         "     A            FLD2          10A  B  8  2\n"
                         "     A            FLD1          10A  O  3  2\n";
  const testsupport::ScriptRun run = runDesigner(
      account, path,
      "expect SORT.dds\nwait 300\nclick SORT\nkey Right\nwait 200\npopup REC1\nexpect Sort fields\ndump\n"
      "click Sort fields\nwait 300\nmenu File > Save\nwait 300\nclick REC1\nkey Right\nwait 300\nclick FLD1\n"
      "menu Selected > Field properties...\nexpect Field properties\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::vector<std::vector<std::string>> menus = popUpItems(run.out);
  ASSERT_EQ(menus.size(), 1u) << run.out;
  const std::vector<std::string>& items = menus[0];
  const auto at = [&items](const char* item) { return std::find(items.begin(), items.end(), item) - items.begin(); };
  EXPECT_LT(at("Sort fields"), static_cast<long>(items.size())) << run.out;
  EXPECT_EQ(at("Duplicate"), at("Delete") + 1) << run.out;
  EXPECT_EQ(at("Delete all"), static_cast<long>(items.size())) << run.out;
  const std::string saved = testsupport::readFile(path);
  EXPECT_LT(saved.find("FLD1"), saved.find("FLD2")) << saved;
}

// A subfile pair duplicated twice from the outline's pop-up gives two new
// pairs: each control record named after its new subfile record and naming
// it in SFLCTL; the saved file verifies without a message.
TEST(DesignerRoad, ASubfilePairDuplicatedFromTheOutlineIsSavedAsNewPairsThatVerify) {
  testsupport::FreshAccount account("road-duplicate-pair");
  const fs::path path = account.work() / "PAIRS.dds";
  std::ofstream(path) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                         "     A          R ORDLSFL                   SFL\n"
                         "     A            LITEM         15A  O  6  6\n"
                         "     A          R ORDLCTL                   SFLCTL(ORDLSFL)\n"
                         "     A                                      SFLSIZ(0100)\n"
                         "     A                                      SFLPAG(0015)\n"
                         "     A                                      SFLDSP\n"
                         "     A                                  5  6'Item'\n";
  const testsupport::ScriptRun run = runDesigner(
      account, path,
      "expect PAIRS.dds\nwait 300\nclick PAIRS\nkey Right\nwait 200\npopup ORDLSFL\nclick Duplicate\nwait 300\n"
      "popup ORDLSFL\nclick Duplicate\nwait 300\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string saved = testsupport::readFile(path);
  for (const char* line : {"R ORDLCTL                   SFLCTL(ORDLSFL)", "R RECORD1CTL                SFLCTL(RECORD1)",
                           "R RECORD2CTL                SFLCTL(RECORD2)"})
    EXPECT_EQ(occurrences(saved, line), 1u) << line << "\n" << saved;
  EXPECT_EQ(occurrences(saved, "SFLCTL("), 3u) << saved;
  const testsupport::ScriptRun verified = verifySaved(account, path, "-DSPF");
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("0 messages, highest severity 0"), std::string::npos) << verified.out;
}

// A subfile record renamed by the record combo of its design page or on
// the basics page of its properties (opened from the outline) is named by
// its control record's SFLCTL in the saved source, which verifies.
TEST(DesignerRoad, ARenamedSubfileRecordIsSavedWithItsControlRecordNamingIt) {
  const char* pair = "     A                                      DSPSIZ(24 80 *DS3)\n"
                     "     A          R ITEMSFL                   SFL\n"
                     "     A            ICODE          6A  O  4  2\n"
                     "     A            IDESC         30A  O  4 10\n"
                     "     A          R ITEMCTL                   SFLCTL(ITEMSFL)\n"
                     "     A                                      SFLSIZ(0050)\n"
                     "     A                                      SFLPAG(0010)\n"
                     "     A                                      SFLDSPCTL\n"
                     "     A                                      SFLDSP\n"
                     "     A                                  2  2'Items'\n";
  struct Road {
    const char* name;
    const char* steps;  // from the open file to the typed name taken
  } const roads[] = {
      {"record combo", "double ITEMSFL\nwait 300\nclick ITEMSFL\nkey Ctrl+A\ntype linesfl\nkey Tab\nwait 300\n"},
      {"basics page", "click PAIRS\nkey Right\nwait 200\nclick ITEMSFL\nkey F4\nexpect Record properties\nwait 500\n"
                      "click ITEMSFL\nkey Ctrl+A\ntype linesfl\nkey Tab\nwait 300\nclick PAIRS\nwait 200\n"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    testsupport::FreshAccount account("road-rename-subfile");
    const fs::path path = account.work() / "PAIRS.dds";
    std::ofstream(path) << pair;
    const testsupport::ScriptRun run = runDesigner(
        account, path, std::string("expect PAIRS.dds\nwait 300\n") + road.steps + "menu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::string saved = testsupport::readFile(path);
    EXPECT_EQ(occurrences(saved, "R LINESFL                   SFL\n"), 1u) << saved;
    EXPECT_EQ(occurrences(saved, "R ITEMCTL                   SFLCTL(LINESFL)\n"), 1u) << saved;
    EXPECT_EQ(saved.find("ITEMSFL"), std::string::npos) << saved;
    const testsupport::ScriptRun verified = verifySaved(account, path, "-DSPF");
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find("0 messages, highest severity 0"), std::string::npos) << verified.out;
  }
}

// The Key fields submenu of the outline's pop-ups lists the record's fields
// in their order, the keyed ones checked, and the field chosen there has its
// key switched: on for a field without one, off for a key field.
TEST(DesignerRoad, AFieldChosenInAPopUpsKeyFieldsSwitchesItsKey) {
  struct KeyCase {
    const char* name;
    const char* steps;  // from the expanded record to the chosen field
    bool custnoKeyed, custnameKeyed;
  };
  const KeyCase cases[] = {
      {"the record's pop-up, a field without a key", "popup CUSTR\nmenu Key fields\ndump\nmenu CUSTNAME\n", true, true},
      {"the record's pop-up, the key field", "popup CUSTR\nmenu Key fields\ndump\nmenu CUSTNO\n", false, false},
      {"the key fields' pop-up, a field without a key", "popup Key fields\nmenu Key fields\ndump\nmenu CUSTNAME\n",
       true, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("road-key-fields");
    const fs::path path = account.work() / "CUSTPF.pf";
    std::ofstream(path) << "     A          R CUSTR\n"
                           "     A            CUSTNO         7P 0\n"
                           "     A            CUSTNAME      30A\n"
                           "     A          K CUSTNO\n";
    const testsupport::ScriptRun run =
        runDesigner(account, path,
                    std::string("expect CUSTPF\nwait 300\nclick CUSTR\nkey Right\nwait 300\n") + c.steps +
                        "wait 300\nclick CUSTR\nmenu File > Save\nwait 300\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_NE(run.out.find("  - menu \"CUSTNO\" checked\n  - menu \"CUSTNAME\"\n"), std::string::npos) << run.out;
    const std::string saved = testsupport::readFile(path);
    EXPECT_EQ(saved.find("K CUSTNO") != std::string::npos, c.custnoKeyed) << saved;
    EXPECT_EQ(saved.find("K CUSTNAME") != std::string::npos, c.custnameKeyed) << saved;
    EXPECT_NE(saved.find("CUSTNAME      30A"), std::string::npos) << saved;
  }
}

// The File pull-down offers the two checkpoint dialogs and Tools the program
// generator's items, no placeholder: an untitled design takes no checkpoint,
// a named one does; neither a local file nor an untitled one is generated.
// Tools also holds the workbench's servers, whose first item starts the
// server console.
TEST(DesignerRoad, TheFileAndToolsPullDownsHoldTheCheckpointsTheGeneratorAndTheServers) {
  struct MenuCase {
    const char* name;
    bool untitled;
    const char* checkpoint;
  };
  const MenuCase cases[] = {
      {"untitled", true, "- menu \"Make a checkpoint...\" disabled"},
      {"named", false, "- menu \"Make a checkpoint...\"\n"},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("road-menus");
    const fs::path path = account.work() / "MN.dds";
    std::ofstream(path) << "     A                                      DSPSIZ(24 80 *DS3)\n     A          R REC1\n";
    const std::string steps = std::string(c.untitled ? "wait 500\nmenu File > New display file\n" : "expect MN.dds\n") +
                              "wait 500\nmenu File\ndump\nkey Escape\nmenu Tools\ndump\nkey Escape\n" +
                              "menu Tools > Servers\ndump\nkey Escape\nkey Escape\n" +
                              "menu Tools > Servers > Active servers...\nwait 500\n" +
                              (c.untitled ? "menu File > Close\nclick No\n" : "") + "quit\n";
    const testsupport::ScriptRun run =
        c.untitled ? testsupport::runScript(designerStart(account, {}), steps)
                   : runDesigner(account, path, steps);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    EXPECT_NE(run.out.find(c.checkpoint), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("- menu \"Restore a checkpoint...\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("- menu \"Program generator\" disabled"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("- menu \"(none)\""), std::string::npos) << run.out;
    for (const char* item : {"Servers", "Active servers...", "Manage servers..."})
      EXPECT_NE(run.out.find(std::string("- menu \"") + item + "\"\n"), std::string::npos) << item << run.out;
    EXPECT_NE(run.out.find("serverconsole: no console window on this machine"), std::string::npos) << run.out;
  }
}

// The lower notebook's error list is the error list's own list: the
// messages grouped under their file, the pop-up menu of a message with the
// list's items, its commands carried out (a message removed), and a message
// double-clicked turning the workbook to the source page with the message
// shown at its line; the file stays as it was.
TEST(DesignerRoad, TheErrorListGroupsTheMessagesAndADoubleClickShowsTheSource) {
  testsupport::FreshAccount account("road-errorlist");
  const fs::path source = account.work() / "ORDERR.dds";
  copyForTheUser(kStage / "samples" / "ORDERR.dds", source);
  const std::string before = testsupport::readFile(source);
  const std::string first = "DDS7554E The keyword is not allowed for the data type or keyboard shift of the field.";
  const std::string second = "DDS7552E The keyword is not allowed for the usage of the field.";
  const fs::path picture = account.work() / "errorlist.png";
  const testsupport::ScriptRun run = runDesigner(
      account, source,
      "expect Some lines of the source\nclick OK\nwait 300\nclick Source\nwait 1500\n"
      "click Error List\nwait 300\ndump\npopup " + second + "\nwait 300\ndump\nclick Remove\nwait 300\ndump\n"
      "double " + first + "\nwait 500\ndump\nshot " + picture.string() + "\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::vector<std::string> dumps = windowDumps(run.out);
  ASSERT_EQ(dumps.size(), 4u) << run.out;
  // The file's row, its messages one level below it in line order.
  const std::string file = "- item \"ORDERR\" row 0 column 0";
  const size_t list = dumps[0].find(file, dumps[0].find("QTreeWidget", dumps[0].find("QTreeWidget") + 1));
  ASSERT_NE(list, std::string::npos) << dumps[0];
  const size_t one = dumps[0].find("- item \"" + first + "\" row 0 column 0 level 1", list);
  const size_t two = dumps[0].find("- item \"" + second + "\" row 1 column 0 level 1", list);
  EXPECT_NE(one, std::string::npos) << dumps[0];
  EXPECT_NE(two, std::string::npos) << dumps[0];
  EXPECT_LT(one, two) << dumps[0];
  EXPECT_NE(dumps[0].find("- tab \"Error List\" current"), std::string::npos) << dumps[0];
  // The message's pop-up menu.
  const size_t menu = dumps[1].find("\nQMenu ");
  ASSERT_NE(menu, std::string::npos) << dumps[1];
  std::string items;
  std::istringstream lines(dumps[1].substr(menu + 1));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  - menu ", 0) == 0) items += line.substr(9) + "\n";
  EXPECT_EQ(items, "\"Open\"\n\"Message help\"\n\"Insert into source\"\n\"Remove\"\n\"Copy\"\n") << dumps[1];
  // Removed from the list, the other messages kept.
  EXPECT_EQ(dumps[2].find(second), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[2].find("- item \"" + first + "\""), std::string::npos) << dumps[2];
  // The source page at the message's line, the message shown beside it.
  EXPECT_NE(dumps[3].find("- tab \"Source\" current"), std::string::npos) << dumps[3];
  EXPECT_TRUE(std::regex_search(dumps[3], std::regex("- element message \" *" + first.substr(0, 8) + "[^\"]*\" row 12 ")))
      << dumps[3];
  EXPECT_EQ(testsupport::readFile(source), before);
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-errorlist.png");
}

// The lower notebook's Web Settings page carries its refresh button, at the
// top left with or without a node's settings shown; refreshed, the file's
// settings stay shown.
TEST(DesignerRoad, TheWebSettingsPageRefreshesByItsButton) {
  testsupport::FreshAccount account("road-websettings");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect CUSTLIST.dds\nwait 300\nclick Web Settings\nwait 300\ndump\n"
                                                 "click SCREEN1\nwait 300\nclick CUSTLIST\nwait 300\n"
                                                 "click Refresh\nwait 300\ndump\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const size_t second = run.out.find("QMainWindow", run.out.find("QMainWindow") + 1);
  ASSERT_NE(second, std::string::npos) << run.out;
  for (const std::string& dump : {run.out.substr(0, second), run.out.substr(second)})
    EXPECT_TRUE(std::regex_search(dump, std::regex("QPushButton \"\" \"Refresh\" enabled [0-9]+,[0-9]+ 80x22"))) << dump;
  EXPECT_NE(run.out.find("QSplitter", second), std::string::npos) << run.out.substr(second);
}

// The file's Web Settings panel has the dialog face, not a grey of its own;
// a field's "HTML before and after" panel is a notebook of three pages, and
// each page shows the field's setting of its type once it is turned to.
TEST(DesignerRoad, WebSettingsPanelsShowTheirSettingsAndTheHtmlPagesLoadWhenTurnedTo) {
  testsupport::FreshAccount account("road-webpanels");
  const fs::path source = account.work() / "CUSTLIST.dds";
  std::string text = testsupport::readFile(kStage / "samples" / "CUSTLIST.dds");
  const std::string field = "     A            CUSTNAME      30A  O  7 16\n";
  const size_t at = text.find(field);
  ASSERT_NE(at, std::string::npos) << text;
  text.insert(at + field.size(), "     A*%%WB 6 FLD <b>\n     A*%%WB 7 FLD </b>\n");
  std::ofstream(source) << text;
  const fs::path filePicture = account.work() / "filepanel.png", htmlPicture = account.work() / "htmlpanel.png";
  const testsupport::ScriptRun run =
      runDesigner(account, source,
                  "expect CUSTLIST.dds\nwait 300\nclick Web Settings\nwait 300\nclick SCREEN1\nwait 300\n"
                  "click CUSTLIST\nwait 300\nclick Function key labels\nwait 300\ndump\nshot " +
                      filePicture.string() +
                      "\nclick SCREEN1\nkey Right\nwait 300\nclick CUSTSFL\nkey Right\nwait 300\nclick CUSTNAME\n"
                      "wait 300\nclick HTML before and after\nwait 300\ndump\nclick After\nwait 300\ndump\nshot " +
                      htmlPicture.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::vector<std::string> dumps = windowDumps(run.out);
  ASSERT_EQ(dumps.size(), 3u) << run.out;

  // The panel's face around its editor: the dialog colour of the window
  // (as beside the workbook's tabs), not the library's pale grey.
  std::smatch label, tabs;
  ASSERT_TRUE(std::regex_search(dumps[0], label,
                                std::regex("QLabel \"\" \"Function keys and their labels\" enabled ([0-9]+),([0-9]+)")))
      << dumps[0];
  const std::string workbook = dumps[0].substr(dumps[0].find("QTabWidget \"workbook\""));
  ASSERT_TRUE(std::regex_search(workbook, tabs,
                                std::regex("QTabBar \"qt_tabwidget_tabbar\" \"\" enabled ([0-9]+),([0-9]+) ([0-9]+)x")))
      << workbook;
  const QImage shot(QString::fromStdString(filePicture.string()));
  ASSERT_FALSE(shot.isNull());
  const QColor panelFace = shot.pixelColor(std::stoi(label[1]) - 8, std::stoi(label[2]) - 8);
  const QColor windowFace = shot.pixelColor(std::stoi(tabs[1]) + std::stoi(tabs[3]) + 10, std::stoi(tabs[2]) + 5);
  EXPECT_NE(panelFace, QColor(204, 204, 204));
  EXPECT_EQ(panelFace.name().toStdString(), windowFace.name().toStdString());

  // The notebook opens on "Before" with its setting; "After" shows its own
  // once turned to.
  for (const char* tab : {"- tab \"Before\" current", "- tab \"After\"\n", "- tab \"In place\""})
    EXPECT_NE(dumps[1].find(tab), std::string::npos) << tab << dumps[1];
  EXPECT_NE(dumps[1].find("QPlainTextEdit \"\" \"<b>\""), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[2].find("- tab \"After\" current"), std::string::npos) << dumps[2];
  EXPECT_NE(dumps[2].find("QPlainTextEdit \"\" \"</b>\""), std::string::npos) << dumps[2];
  // Looking changes nothing in the source.
  EXPECT_EQ(testsupport::readFile(source), text);
  testsupport::keepPicture(filePicture, TEST_OUTPUT_DIR, "road-designer-webpanel-file.png");
  testsupport::keepPicture(htmlPicture, TEST_OUTPUT_DIR, "road-designer-webpanel-html.png");
}

// A record with a start line keeps its rows as the source writes them, from
// its first line: the field page shows the row the source gives, a field
// moves up to the record's first line, and the saved source has it there.
TEST(DesignerRoad, AStartLinesRecordKeepsItsRowsAndItsFieldsMove) {
  testsupport::FreshAccount account("designer-slno");
  const fs::path source = account.work() / "SLNO.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R BOTTOM                    SLNO(5)\n"
                           "     A                                  1  2'Top of record'\n"
                           "     A            AMT            5Y 0B  2 10\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect SLNO.dds\nwait 300\nclick BOTTOM\nwait 300\n"
                                                 "click 99999\nkey F4\nwait 800\ndump\nkey Escape\nwait 300\n"
                                                 "click 99999\nkey Shift+Up\nkey Shift+Right\nkey Return\nwait 300\n"
                                                 "dump\nmenu File > Save\nwait 300\nmenu File > Close\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The properties window: the field's row, 2 as written (not 2 - 4), in
  // the spin button under the "Row" label.
  std::smatch label;
  ASSERT_TRUE(std::regex_search(run.out, label, std::regex("QLabel \"\" \"Row\" enabled ([0-9]+),"))) << run.out;
  EXPECT_TRUE(std::regex_search(run.out, std::regex("QSpinBox \"\" \"2\" enabled " + label[1].str() + ",")))
      << run.out;
  EXPECT_NE(run.out.find(elementLine("field", "99999", 1, 11)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("SLNO(5)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("5Y 0B  1 11"), std::string::npos) << saved;
  EXPECT_NE(saved.find("  1  2'Top of record'"), std::string::npos) << saved;
}

// A record with a start line and one help specification, and the outline's
// way down to that specification.
constexpr const char kStartLineHelp[] = "     A                                      DSPSIZ(24 80 *DS3)\n"
                                        "     A                                      HELP\n"
                                        "     A          R BOTTOM                    SLNO(5)\n"
                                        "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
                                        "     A                                      HLPARA(2 1 3 80)\n"
                                        "     A                                  1  2'Bottom'\n";

std::string toStartLineHelp() {
  std::string keys = "expect SL.dds\nwait 300\ndump\nclick SL\nkey Right\nwait 200\n";
  for (int i = 0; i < 4; ++i) keys += "key Down\n";
  keys += "key Right\nwait 200\nkey Down\nkey Right\nwait 200\nkey Down\nkey Down\nkey Right\nwait 200\nkey Down\n";
  return keys + "double AREA\nexpect Help specification properties\nwait 300\n";
}

// The help area of a start line's record counts its rows from the record's
// first line, as the source writes them and as its fields do: the page
// shows the written rows, the design area draws the area there, and a row
// spun up is saved as the page shows it (not moved by the start line).
TEST(DesignerRoad, AStartLinesHelpAreaKeepsItsRowsAsWritten) {
  testsupport::FreshAccount account("designer-slno-help");
  const fs::path source = account.work() / "SL.dds";
  std::ofstream(source) << kStartLineHelp;
  const fs::path picture = account.work() / "helparea.png";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 toStartLineHelp() +
                                                     "click Help area\nwait 300\ndump\nshot " + picture.string() +
                                                     "\nclick 2\nkey Up\nkey Tab\nwait 300\nclick SL\n"
                                                     "menu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("- element help area \"\" row 2 column 1 "), std::string::npos) << run.out;
  const std::pair<const char*, const char*> rows[] = {{"Row", "2"}, {"Bottom row", "3"}};
  for (const auto& [label, value] : rows) {
    std::smatch at;
    ASSERT_TRUE(std::regex_search(run.out, at, std::regex(std::string("QLabel \"\" \"") + label + "\" enabled [0-9]+,([0-9]+) ")))
        << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(std::string("QSpinBox \"\" \"") + value + "\" enabled [0-9]+," +
                                                          at[1].str() + " ")))
        << label << "\n" << run.out;
  }
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("HLPARA(3 1 3 80)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("SLNO(5)\n"), std::string::npos) << saved;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-slno-help-area.png");
}

// The help text page: its indicators button opens the help keyword's
// indicators dialog, and the HLPBDY and HLPEXCLD boxes are open only to the
// kinds of help they go with (HLPBDY: record and panel-group help;
// HLPEXCLD: panel-group help).
TEST(DesignerRoad, TheHelpTextPageOpensTheIndicatorsAndOffersTheOptionsOfItsKind) {
  testsupport::FreshAccount account("designer-help-text");
  const fs::path source = account.work() / "SL.dds";
  std::ofstream(source) << kStartLineHelp;
  const testsupport::ScriptRun run = runDesigner(
      account, source,
      toStartLineHelp() +
          "dump\nclick Option indicators of the keyword\nexpect Indicators\nclick Cancel\nwait 300\nclick Help text\n"
          "click Panel group help\nwait 200\nclick Document help\nwait 300\ndump\n"
          "click Document help\nwait 200\nclick Record help\nwait 300\ndump\n"
          "click SL\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::vector<std::string> pages;
  for (size_t at = run.out.find("QMainWindow \"\" \"Help specification properties\""); at != std::string::npos;) {
    const size_t next = run.out.find("QMainWindow", at + 1);
    pages.push_back(run.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = run.out.find("QMainWindow \"\" \"Help specification properties\"", at + 1);
  }
  ASSERT_EQ(pages.size(), 3u) << run.out;
  const struct {
    const char* kind;
    bool body, excluded;
  } shown[] = {{"panel group", true, true}, {"document", false, false}, {"record", true, false}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(shown[i].kind);
    auto state = [](bool on) { return std::string(on ? " enabled " : " disabled "); };
    EXPECT_NE(pages[i].find("QCheckBox \"\" \"HLPBDY\"" + state(shown[i].body)), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("QCheckBox \"\" \"HLPEXCLD\"" + state(shown[i].excluded)), std::string::npos) << pages[i];
    EXPECT_NE(pages[i].find("QPushButton \"\" \"Option indicators of the keyword\" enabled"), std::string::npos)
        << pages[i];
  }
  EXPECT_NE(testsupport::readFile(source).find("HLPRCD("), std::string::npos) << testsupport::readFile(source);
}

}  // namespace

namespace {

// The comments page takes the designer's edit commands for its text: a line
// typed and cut there is gone from the text and pasted back, never cutting
// the selected node; the text reaches the record's comments when another
// node is chosen, and the save writes it above the record.
TEST(DesignerRoad, TheCommentsPageCutsAndPastesItsOwnText) {
  testsupport::FreshAccount account("road-comments");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect CUSTLIST.dds\nwait 300\nclick Comments\nwait 300\n"
                                                 "click AT 30 10 IN comments\ntype Sale items\nkey Shift+Home\n"
                                                 "menu Edit > Cut\nwait 200\ndump\n"
                                                 "type Kept:\nmenu Edit > Paste\nwait 200\n"
                                                 "click SCREEN1\nwait 300\nmenu File > Save\nwait 500\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("QPlainTextEdit \"comments\" \"\" enabled"), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  const std::size_t comment = saved.find("A*Kept:Sale items\n");
  ASSERT_NE(comment, std::string::npos) << saved;
  EXPECT_NE(saved.find("R CUSTSFL", comment), std::string::npos) << saved;
  EXPECT_EQ(occurrences(saved, "Sale items"), 1u) << saved;
}

// A field that wraps at the display's right edge moves like any other, and
// moved past a row's start or end it goes on on the row above or below; one
// at the screen's first cell stays where it is.
TEST(DesignerRoad, AWrappingFieldMovesAndAFieldMovedOverTheEdgeWraps) {
  testsupport::FreshAccount account("designer-wrap");
  const fs::path source = account.work() / "WRAP.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R REC1\n"
                           "     A            FLDW         100A  O  5 41\n"
                           "     A            FLDB          90A  O  8  1\n"
                           "     A            FLDC          10A  O  9 80\n"
                           "     A            FLDE          90A  O  1  1\n";
  struct MoveCase {
    int row;  // a cell of the field
    int col;
    const char* key;
    const char* saved;
  };
  const MoveCase cases[] = {
      {5, 41, "Shift+Up", "FLDW         100A  O  4 41"},
      {8, 1, "Shift+Left", "FLDB          90A  O  7 80"},
      {9, 80, "Shift+Right", "FLDC          10A  O 10  1"},
      {1, 1, "Shift+Left", "FLDE          90A  O  1  1"},
  };
  std::string script = "expect WRAP.dds - Display File Designer\nclick REC1\nwait 300\n";
  for (const MoveCase& c : cases)
    script += clickCell(c.row, c.col) + "key " + c.key + "\nkey Enter\nwait 200\n";
  const testsupport::ScriptRun run = runDesignerOnCells(account, source, script + "menu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::string saved = testsupport::readFile(source);
  for (const MoveCase& c : cases) EXPECT_NE(saved.find(c.saved), std::string::npos) << c.saved << "\n" << saved;
}

// A window's line 1, position 1 is the cell right of its left border and
// the border's attribute: a field moved there is taken and drawn there, and
// one moved further left onto the attribute column is refused.
TEST(DesignerRoad, AWindowsFieldMovesToItsFirstPositionButNotOntoItsBorder) {
  testsupport::FreshAccount account("designer-window-move");
  const fs::path source = account.work() / "WM.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R WIN1                      WINDOW(5 10 6 30)\n"
                           "     A            FLDA           5A  B  2  2\n"
                           "     A            FLDB           5A  B  4  1\n";
  const fs::path picture = account.work() / "moved.png";
  // WINDOW(5 10 ...): the border in column 10, its attribute in 11, the
  // window's position 1 in 12.
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source,
      "expect WM.dds - Display File Designer\nclick WIN1\nwait 300\n" + clickCell(7, 13) +
          "key Shift+Left\nkey Enter\nwait 200\n" + clickCell(9, 12) + "key Shift+Left\nkey Enter\nwait 200\n" +
          "dump\nshot " + picture.string() + "\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find(elementLine("field", "BBBBB", 7, 12)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(elementLine("field", "BBBBB", 9, 12)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("FLDA           5A  B  2  1\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("FLDB           5A  B  4  1\n"), std::string::npos) << saved;
  testsupport::keepPicture(picture.string(), TEST_OUTPUT_DIR, "road-window-field-first-position.png");
}

// A field made in a window record from the outline's pop-up takes the
// window's first cell: line 1, position 1, drawn just inside the border
// (WINDOW(5 10 ...): border in column 10, attribute in 11, position 1 in 12).
// Behind a field it keeps one position between them.
TEST(DesignerRoad, ANewFieldOfAWindowRecordStartsInsideItsBorder) {
  testsupport::FreshAccount account("designer-window-new");
  const fs::path source = account.work() / "WN.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R WIN1                      WINDOW(5 10 6 30)\n"
                           "     A          R WIN2                      WINDOW(5 10 6 30)\n"
                           "     A            FLDA           5A  B  2  1\n";
  const fs::path picture = account.work() / "new.png";
  const std::string newField = "key Shift+F10\nexpect Design\nclick New field\nclick Named field\nwait 300\n";
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source,
      // The outline's cursor to WIN1 (after File keywords), then to WIN2.
      "expect WN.dds - Display File Designer\nwait 300\nclick WN\nkey Right\nkey Down\nkey Down\n" + newField +
          "dump\nshot " + picture.string() + "\nclick WN\nkey Down\nkey Down\nkey Down\n" + newField +
          "dump\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find(elementLine("field", "XXXXXXXXXX", 6, 12)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(elementLine("field", "XXXXXXXXXX", 7, 18)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("R WIN1                      WINDOW(5 10 6 30)\n"
                       "     A            FIELD1        10   B  1  1\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("FLDA           5A  B  2  1\n     A            FIELD1        10   B  2  7\n"), std::string::npos)
      << saved;
  testsupport::keepPicture(picture.string(), TEST_OUTPUT_DIR, "road-window-new-field.png");
}

// A window record's help areas count their lines and positions as its
// fields do: the area written over FLDA is drawn on FLDA, and one made at an
// empty cell of line 4, position 1 is saved there. The written area stays
// as it was.
TEST(DesignerRoad, AWindowsHelpAreasLieWhereItsFieldsDo) {
  testsupport::FreshAccount account("designer-window-help");
  const fs::path source = account.work() / "WH.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A                                      HELP\n"
                           "     A          R WIN1                      WINDOW(5 10 6 30)\n"
                           "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
                           "     A                                      HLPARA(2 1 2 5)\n"
                           "     A            FLDA           5A  B  2  1\n";
  const fs::path picture = account.work() / "help.png";
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source,
      "expect WH.dds - Display File Designer\nwait 300\n" + clickCell(9, 12) +
          "menu Insert > Help specification\nwait 300\ndump\nshot " + picture.string() +
          "\nmenu File > Save\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find(elementLine("field", "BBBBB", 7, 12)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(elementLine("help area", "", 7, 12)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(elementLine("help area", "", 9, 12)), std::string::npos) << run.out;
  const std::string saved = testsupport::readFile(source);
  EXPECT_NE(saved.find("HLPPNLGRP(AREA APPHLP)\n     A                                      HLPARA(2 1 2 5)\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("HLPARA(4 1 4 10)\n"), std::string::npos) << saved;
  testsupport::keepPicture(picture.string(), TEST_OUTPUT_DIR, "road-window-help-area.png");
}

// The frame's place as the designer's profile holds it: left, bottom,
// right and top (empty when the profile holds none).
std::vector<long> storedFramePlace(const testsupport::FreshAccount& account) {
  const std::string profile =
      testsupport::readFile(account.home() / ".config" / "ostrin" / "registry" / "current-user.reg");
  const std::size_t section = profile.find("\\Merrow Designer\\Settings]\n");
  if (section == std::string::npos) return {};
  const std::string values = profile.substr(section, profile.find("\n[", section) - section);
  std::vector<long> place;
  for (const char* key : {"LEFT", "BOTTOM", "RIGHT", "TOP"}) {
    std::smatch m;
    if (!std::regex_search(values, m, std::regex("\"" + std::string(key) + "\" = number (-?[0-9]+)"))) return {};
    place.push_back(std::stol(m[1]));
  }
  return place;
}

// A frame the user moved (no resize) opens where it was left: the place is
// stored as the designer ends, and the next start comes up there (its own
// end stores the same place again). The screen is larger than the frame.
TEST(DesignerRoad, AMovedFrameOpensWhereItWasLeft) {
  testsupport::FreshAccount account("designer-place");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  // The place the user had given the frame before: 1400 x 800 at 100 100.
  const fs::path registry = account.home() / ".config" / "ostrin" / "registry";
  fs::create_directories(registry);
  std::ofstream(registry / "current-user.reg")
      << "[Software\\Vantrel\\Ostrin Client Server for Tarsin\\Merrow Designer\\Settings]\n"
         "\"LEFT\" = number 100\n\"BOTTOM\" = number 100\n\"RIGHT\" = number 1500\n\"TOP\" = number 900\n";
  auto start = [&](const std::string& script) {
    return testsupport::runScript(designerStart(account, {source.string()}),
                                  "expect CUSTLIST.dds - Display File Designer\nwait 300\n" + script + "quit\n");
  };
  const testsupport::ScriptRun moved = start("move 300 200\nwait 300\n");
  EXPECT_EQ(testsupport::scriptProblems(moved, 0), "");
  const std::vector<long> left = storedFramePlace(account);
  ASSERT_EQ(left.size(), 4u);
  // The frame's corner is where it was dragged (inside the window system's
  // frame margins); its size stays.
  EXPECT_GE(left[0], 300);
  EXPECT_LT(left[0], 320);
  EXPECT_GE(left[1], 200);
  EXPECT_LT(left[1], 220);
  EXPECT_EQ(left[2] - left[0], 1400);
  EXPECT_EQ(left[3] - left[1], 800);
  const testsupport::ScriptRun again = start("");
  EXPECT_EQ(testsupport::scriptProblems(again, 0), "");
  EXPECT_EQ(storedFramePlace(account), left);
}

// The place and size of the first widget of `kind` named `name` whose text
// matches the pattern `text` in a dump: x, y, width, height (empty when
// none is listed).
std::vector<long> dumpedPlace(const std::string& dump, const std::string& kind, const std::string& name,
                              const std::string& text) {
  std::smatch m;
  const std::regex line(kind + " \"" + name + "\" \"" + text + "\" (?:enabled|disabled) (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)");
  if (!std::regex_search(dump, m, line)) return {};
  return {std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4])};
}

// On a small screen the frame with a file open fits the screen: the design
// page's tool bar keeps its controls whole in a strip that scrolls sideways
// where even its wrapped rows are too wide (a click on its scroll bar brings
// the last arrange button into sight), and the frame's own tool bar keeps
// its buttons whole. From the smallest usual screen on the strip has room
// for the whole bar and no scroll bar.
TEST(DesignerRoad, TheFrameFitsTheScreenWithTheDesignToolsReachable) {
  struct Screen {
    long width, height;
    bool scrolls;
  };
  for (const Screen& screen : {Screen{800, 800, true}, Screen{1024, 768, false}, Screen{1920, 1200, false}}) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(size);
    testsupport::FreshAccount account("designer-screen");
    const fs::path source = account.work() / "CUSTLIST.dds";
    copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
    const testsupport::ScriptStart designer = account.startOnScreen((kStage / "bin" / "formlauncher").string(),
                                                                    {source.string()}, screen.width, screen.height);
    // The scroll bar lies under the bar's wrapped rows, in the strip's last
    // rows; two clicks near its right end page it to the end.
    const std::string scroll = screen.scrolls ? "click AT 516 109 IN designtools\nclick AT 516 109 IN designtools\n" : "";
    const testsupport::ScriptRun run = testsupport::runScript(
        designer, "expect CUSTLIST.dds - Display File Designer\nwait 300\ndump\nshot " +
                      (account.work() / "screen.png").string() + "\n" + scroll + "wait 200\ndump\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
    const std::size_t second = run.out.find("QMainWindow", 1);
    ASSERT_NE(second, std::string::npos) << run.out;
    const std::string first = run.out.substr(0, second), after = run.out.substr(second);
    const std::vector<long> frame = dumpedPlace(first, "QMainWindow", "", "[^\"]*CUSTLIST\\.dds - Display File Designer");
    ASSERT_EQ(frame.size(), 4u) << first;
    EXPECT_LE(frame[2], screen.width);
    EXPECT_LE(frame[3], screen.height);
    const std::vector<long> strip = dumpedPlace(first, "QScrollArea", "designtools", "");
    ASSERT_EQ(strip.size(), 4u) << first;
    // A horizontal scroll bar shows within the strip only when it scrolls.
    bool stripBar = false;
    const std::regex bars("qt_scrollarea_hcontainer\" \"\" enabled (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)");
    for (std::sregex_iterator it(first.begin(), first.end(), bars), none; it != none; ++it)
      stripBar = stripBar || (std::stol((*it)[1]) == strip[0] && std::stol((*it)[2]) < strip[1] + strip[3] &&
                              std::stol((*it)[2]) >= strip[1]);
    EXPECT_EQ(stripBar, screen.scrolls);
    // The last arrange button: out of sight at first on the small screen,
    // within the strip once it has scrolled.
    const std::vector<long> before = dumpedPlace(first, "QPushButton", "", "="),
                            end = dumpedPlace(after, "QPushButton", "", "=");
    ASSERT_EQ(before.size(), 4u);
    ASSERT_EQ(end.size(), 4u);
    EXPECT_EQ(before[0] + before[2] > strip[0] + strip[2], screen.scrolls);
    EXPECT_GE(end[0], strip[0]);
    EXPECT_LE(end[0] + end[2], strip[0] + strip[2]);
    // The frame's tool bar keeps its buttons whole however narrow it is.
    const std::vector<long> button = dumpedPlace(first, "QToolButton", "", "New display file");
    ASSERT_EQ(button.size(), 4u);
    EXPECT_GT(button[2], 100);
    testsupport::keepPicture(account.work() / "screen.png", TEST_OUTPUT_DIR, "road-designer-screen-" + size + ".png");
  }
}

// View > Outline hides the outline and shows it again; each time the
// workbook keeps 60 % of the right pane's height and the lower notebook the
// rest.
TEST(DesignerRoad, TheOutlineToggleLeavesTheWorkbookSixtyPercentOfTheRightPane) {
  testsupport::FreshAccount account("designer-outline");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const fs::path shot = account.work() / "outline.png";
  const testsupport::ScriptRun run = runDesignerOnCells(account, source,
                                                        "expect CUSTLIST.dds - Display File Designer\n"
                                                        "wait 300\n"
                                                        "menu View > Outline\n"
                                                        "wait 300\n"
                                                        "dump\n"
                                                        "shot " + shot.string() + "\n"
                                                        "menu View > Outline\n"
                                                        "wait 300\n"
                                                        "dump\n"
                                                        "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const std::size_t second = run.out.find("QMainWindow", 1);
  ASSERT_NE(second, std::string::npos) << run.out;
  for (const std::string& dump : {run.out.substr(0, second), run.out.substr(second)}) {
    const std::vector<long> book = dumpedPlace(dump, "QTabWidget", "workbook", "");
    const std::vector<long> lower = dumpedPlace(dump, "QTabWidget", "", "");
    ASSERT_EQ(book.size(), 4u) << dump;
    ASSERT_EQ(lower.size(), 4u) << dump;
    EXPECT_LT(book[1], lower[1]) << dump;
    EXPECT_NEAR(double(book[3]) / double(book[3] + lower[3]), 0.6, 0.02) << book[3] << " " << lower[3];
  }
  testsupport::keepPicture(shot, TEST_OUTPUT_DIR, "road-designer-outline-hidden.png");
}

// The designer's help window is titled as the designer: the help index
// shows under "Display File Designer".
TEST(DesignerRoad, TheHelpWindowIsTitledAsTheDesigner) {
  testsupport::FreshAccount account("designer-helptitle");
  const fs::path source = account.work() / "CUSTLIST.dds";
  copyForTheUser(kStage / "samples" / "CUSTLIST.dds", source);
  const testsupport::ScriptRun run =
      runDesigner(account, source,
                  "expect CUSTLIST.dds - Display File Designer\nmenu Help > Help index\n"
                  "expect Display File Designer - Help contents\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
}

}  // namespace

// A printer page is drawn down to its page's last line: a file of the
// usual page length whose one record prints on line 2 shows 67 rows (the
// page-top line and the 66 lines of the page), not only the lines the
// record prints on.
TEST(DesignerRoad, APrinterPageIsDrawnDownToItsLastLine) {
  testsupport::FreshAccount account("designer-page");
  const fs::path source = account.work() / "SMALL.prtf";
  {
    std::ofstream out(source);
    out << "     A          R LINES\n"
           "     A                                  2 10'HELLO'\n";
  }
  const fs::path picture = account.work() / "page.png";
  const testsupport::ScriptRun run = runDesignerOnCells(
      account, source, "expect SMALL.prtf\nwait 500\ndump\nshot " + picture.string() + "\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  const QRect area = designAreaIn(run.out);
  ASSERT_FALSE(area.isNull()) << run.out;
  EXPECT_EQ(area.height(), 67 * kCellScreen.printer.height) << run.out;
  testsupport::keepPicture(picture, TEST_OUTPUT_DIR, "road-designer-page.png");
}

namespace {

// "Sort fields" from a record's outline pop-up puts the record's fields in
// display order and the save writes them so: by line and position, of two
// fields at one place the later first, a hidden field after all the fields
// that have a place.
TEST(DesignerRoad, SortFieldsPutsTheRecordsFieldsInDisplayOrder) {
  testsupport::FreshAccount account("designer-sort");
  const fs::path source = account.work() / "SORTME.dds";
  std::ofstream(source) << "     A                                      DSPSIZ(24 80 *DS3)\n"
                           "     A          R REC1\n"
                           "     A            FLDA           5A  B  5  2\n"
                           "     A            HIDX           5A  H\n"
                           "     A            FLDB           5A  B  2  2\n"
                           "     A            FLDC           5A  B  2  2\n";
  const testsupport::ScriptRun run = runDesigner(account, source,
                                                 "expect SORTME.dds\nwait 300\nclick SCREEN1\nkey Right\n"
                                                 "wait 200\nclick REC1\npopup REC1\nexpect Sort fields\n"
                                                 "click Sort fields\nwait 300\nkey Ctrl+S\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  std::vector<std::string> order;
  std::istringstream lines(testsupport::readFile(source));
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 22 && line[16] == ' ' && line[18] != ' ') order.push_back(line.substr(18, 4));
  EXPECT_EQ(order, (std::vector<std::string>{"FLDC", "FLDB", "FLDA", "HIDX"})) << testsupport::readFile(source);
}

}  // namespace

// A checkpoint made from the File pull-down is listed for restoring; with
// no line chosen, Restore is pressable and only closes the dialog, leaving
// the design as it was.
TEST(DesignerRoad, RestoreWithNoCheckpointChosenClosesTheListAndRestoresNothing) {
  testsupport::FreshAccount account("road-checkpoints");
  const fs::path path = account.work() / "CK.dds";
  const std::string source = "     A                                      DSPSIZ(24 80 *DS3)\n     A          R REC1\n";
  std::ofstream(path) << source;
  const testsupport::ScriptRun run =
      runDesigner(account, path,
                  "expect CK.dds\nwait 500\nmenu File > Make a checkpoint...\nwait 300\ntype Before\nkey Enter\n"
                  "wait 300\nmenu File > Restore a checkpoint...\nwait 300\ndump\nclick Restore\nwait 300\n"
                  "expect-not Restore\nmenu File > Close\nwait 300\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.out;
  EXPECT_NE(run.out.find("- item \"Before\" row 0 column 0\n"), std::string::npos) << "listed, not chosen" << run.out;
  EXPECT_NE(run.out.find("\"Restore\" enabled"), std::string::npos) << run.out;
  EXPECT_EQ(testsupport::readFile(path), source);
}
