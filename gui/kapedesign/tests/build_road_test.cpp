// The designer-made application as a user builds it: the staged designer
// on a fresh account, a push button and an entry field dropped from the
// palette into the new project's window, the project saved and built with
// the Build command; the builder it starts asks for the build options,
// builds and says so (its windows driven by the script handed on to it);
// the delivered
// application started under its name shows the window with the button
// and the entry field where the designer placed them.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/kapedesign/tests/rpglines.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string shotOf(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// The palette's rows in its default order; the entry field is the first,
// the push button the fourteenth.
std::string paletteRow(int row) { return "click AT 30 " + std::to_string(10 + 18 * row) + " IN palette\n"; }

bool programRuns(const testsupport::FreshAccount& account, const std::string& name) {
  for (int pid : account.programs()) {
    const std::string cmdline = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (fs::path(cmdline.substr(0, cmdline.find('\0'))).filename() == name) return true;
  }
  return false;
}

// The staged designer on the account, in its work folder; the builder its
// Build command starts plays the script given.
testsupport::ScriptStart designerStart(const testsupport::FreshAccount& account, const std::string& builderScript) {
  const fs::path script = account.path() / "builder.ui";
  std::ofstream(script) << builderScript;
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "design";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 150;
  start.environment.push_back({"OSTRIN_UI_CHILD_SCRIPT", script.string()});
  return start;
}

// Saves the project under the name and builds it.
std::string saveAndBuild(const std::string& project) {
  return "click AT 100 9 IN partslist\nmenu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + project +
         "\nkey Enter\nexpect " + fs::path(project).filename().string() +
         "\nclick AT 100 9 IN partslist\nmenu Project > Build\nwait 500\nquit\n";
}

void waitForTheBuilder(const testsupport::FreshAccount& account) {
  for (int i = 0; i < 600 && programRuns(account, "appbuilder"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(programRuns(account, "appbuilder"));
}

// The delivered application started under its name in its target folder:
// it plays the events and writes the window's picture.
testsupport::ScriptRun runDelivered(const testsupport::FreshAccount& account, const fs::path& program,
                                    const std::string& events, const std::string& window, const std::string& shot) {
  std::ofstream(account.path() / "events") << events;
  testsupport::ScriptStart app =
      account.start(program.string(), {"--events", (account.path() / "events").string(), "--shot", window, shot});
  app.folder = account.path() / "app";
  fs::create_directories(app.folder);
  app.workingDirectory = program.parent_path();
  return testsupport::runScript(app, "");
}

TEST(KapedesignBuildRoad, ADesignedWindowIsBuiltFromTheDesignerAndRuns) {
  testsupport::FreshAccount account("kapedesign-build-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  testsupport::ScriptStart start =
      designerStart(account, "expect Options of the application build of\nshot " +
                                 shotOf("kapedesign-build-options.png") +
                                 "\nclick Build\nexpect The build has completed successfully.\nshot " +
                                 shotOf("kapedesign-build-done.png") + "\nclick OK\n");
  // The day's product picture goes first; the button is dropped into the
  // window, the project saved under a name and built.
  const testsupport::ScriptRun designed = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + paletteRow(13) +
                 "drag palette to glasspane AT 40 350\nwait 300\n" + paletteRow(0) +
                 "drag palette to glasspane AT 40 300\nwait 300\n"
                 // The button and the window get names of the program's kind in
                 // their settings; the entry field keeps its default name.
                 "click WIN000000B FrameWindowCanvas\nclick AT 10 9 IN partslist\nwait 300\n"
                 "click AT 30 27 IN partslist\nwait 300\npopup PSB000000D PushButton\nmenu Settings\n"
                 "expect Push Button Settings\nclick PSB000000D\nkey Ctrl+A\ntype OKBUTTON\nclick OK\n"
                 "wait 300\npopup WIN000000B FrameWindowCanvas\nmenu Settings\nwait 1000\n"
                 "click WIN000000B\nkey Ctrl+A\ntype SHOPWIN\nclick OK\nwait 300\n"
                 // The button's press sets its text (the list shows the new names).
                 "popup OKBUTTON PushButton\nmenu Events > PRESS\nexpect " + actionLine("OKBUTTON", "PRESS", "SHOPWIN") +
                 "\nkey End\n" +
                 typed({calcLine("'OKBUTTON'", "SETATR", "'LABEL'", "'Ordered'"),
                        calcLine("", "IF", "%GETATR('SHOPWIN':'OKBUTTON':'LABEL') <> ''"), calcLine("", "ENDIF"),
                        calcLine("", "EVAL", "%SETATR('SHOPWIN':'ENT000000E':'TEXT')"),
                        calcLine("", "", "  = 'A100'"),
                        calcLine("", "IF", "%GETATR('SHOPWIN':'ENT000000E':'TEXT')"),
                        calcLine("", "", "  = 'A100'"), calcLine("'pressed'", "DSPLY", "*EXT"), calcLine("", "ENDIF")}) +
                 "wait 300\n"
                 "shot " + shotOf("kapedesign-build-source.png") + "\n"
                 "shot " + shotOf("kapedesign-build-design.png") + "\n"
                 "click AT 100 8 IN designcaption\nwait 300\nshot " + shotOf("kapedesign-build-frame.png") + "\n" +
                 saveAndBuild(shop));
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);
  const fs::path target = account.work() / "RT_WIN32";
  for (const char* name : {"SHOP.DUV", "SHOP.act", "libSHOP.so"})
    EXPECT_TRUE(fs::is_regular_file(target / name)) << name << "\n" << designed.err;
  EXPECT_FALSE(fs::exists(account.work() / "_TMP_"));
  EXPECT_FALSE(fs::exists(account.work() / "MAKEFILE"));
  ASSERT_TRUE(fs::exists(target / "SHOP"));

  // The delivered application shows the designed window with its button
  // and its entry field, whose text the press sets.
  const testsupport::ScriptRun ran = runDelivered(account, target / "SHOP", "click OKBUTTON\nwait 300\n", "SHOPWIN",
                                                  shotOf("kapedesign-build-application.png"));
  EXPECT_EQ(ran.status, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("EVENT OKBUTTON PRESS\nVALUE OKBUTTON LABEL 'Ordered'\nVALUE ENT000000E TEXT 'A100'\npressed\n"),
            std::string::npos)
      << ran.out;
  // The parts stand near the window's bottom, where the designer put them
  // (20 and 74 above the canvas's bottom edge): in the shot's left band
  // the first and last rows that are not the window's background.
  const QImage shot(QString::fromStdString(shotOf("kapedesign-build-application.png")));
  ASSERT_FALSE(shot.isNull());
  const QRgb background = shot.pixel(shot.width() - 5, 5);
  // The canvas keeps its default colour in the design window as in the
  // application.
  const QImage design(QString::fromStdString(shotOf("kapedesign-build-frame.png")));
  ASSERT_FALSE(design.isNull());
  EXPECT_EQ(design.pixel(design.width() - 20, 60), background);
  int first = -1, last = -1;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 30; x < 180; ++x)
      if (shot.pixel(x, y) != background) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  EXPECT_GT(first, shot.height() / 2);
  EXPECT_GT(last, shot.height() - 60);
}

// The rows of a picture that a part with a drawn border takes in a band of
// columns: the first and the last row (top to bottom) in which some pixel
// differs from the background, or -1 and -1.
struct Rows {
  int first = -1, last = -1;
};
Rows rowsOfParts(const QImage& shot, int top, int bottom, int fromX, int toX, QRgb background) {
  Rows r;
  for (int y = top; y < bottom; ++y)
    for (int x = fromX; x < toX; ++x)
      if (shot.pixel(x, y) != background) {
        if (r.first < 0) r.first = y;
        r.last = y;
        break;
      }
  return r;
}

// A window designed with an entry field near the top of its client area and
// one near the bottom is built and run: in the delivered window both fields
// stand as far from the client area's top and bottom edges as in the design
// window, whose client area lies below the frame's title bar.
TEST(KapedesignBuildRoad, PartsKeepTheirDistancesFromTheClientEdges) {
  testsupport::FreshAccount account("kapedesign-build-road");
  testsupport::ScriptStart start = designerStart(
      account, "expect Options of the application build of\nclick Build\n"
               "expect The build has completed successfully.\nclick OK\n");
  // A button away from the fields holds the program's one subroutine.
  const testsupport::ScriptRun designed = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + paletteRow(13) + "drag palette to glasspane AT 300 180\nwait 300\n" +
                 paletteRow(0) + "drag palette to glasspane AT 40 30\nwait 300\n" + paletteRow(0) +
                 "drag palette to glasspane AT 40 360\nwait 300\n"
                 "click WIN000000B FrameWindowCanvas\nclick AT 10 9 IN partslist\nwait 300\n"
                 "popup WIN000000B FrameWindowCanvas\nmenu Settings\nwait 1000\n"
                 "click WIN000000B\nkey Ctrl+A\ntype EDGEWIN\nclick OK\nwait 300\n"
                 "shot " + shotOf("kapedesign-edges-design.png") + "\n"
                 "click AT 30 27 IN partslist\nwait 300\npopup PSB000000D PushButton\n"
                 "menu Events > PRESS\nexpect BEGACT\nkey End\n" + typed({calcLine("'pressed'", "DSPLY", "*EXT")}) +
                 "wait 300\n" +
                 saveAndBuild((account.work() / "edges.ivg").string()));
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);
  const fs::path target = account.work() / "RT_WIN32";
  ASSERT_TRUE(fs::exists(target / "EDGES")) << designed.err;
  const testsupport::ScriptRun ran =
      runDelivered(account, target / "EDGES", "wait 300\n", "EDGEWIN", shotOf("kapedesign-edges-application.png"));
  EXPECT_EQ(ran.status, 0) << ran.err << ran.out;

  // The delivered window is its client area: the fields' rows in the left
  // band, above and below its middle.
  const QImage shot(QString::fromStdString(shotOf("kapedesign-edges-application.png")));
  ASSERT_FALSE(shot.isNull());
  const int height = shot.height();
  const QRgb runBackground = shot.pixel(shot.width() - 5, height / 2);
  const Rows runTop = rowsOfParts(shot, 0, height / 2, 30, 180, runBackground);
  const Rows runBottom = rowsOfParts(shot, height / 2, height, 30, 180, runBackground);
  ASSERT_GE(runTop.first, 0);
  ASSERT_GE(runBottom.first, 0);

  // The design window stands in the sizing frame below the caption, from
  // the first row under the caption's band down to the frame's line below
  // it (scanned in a column the caption shows no text in).
  const QImage design(QString::fromStdString(shotOf("kapedesign-edges-design.png")));
  ASSERT_FALSE(design.isNull());
  const int column = 300;
  const QRgb caption = design.pixel(column, 12);
  int windowTop = 12;
  while (windowTop < design.height() && design.pixel(column, windowTop) == caption) ++windowTop;
  int windowBottom = design.height() - 2;
  const QRgb margin = design.pixel(column, windowBottom);
  while (windowBottom > windowTop && design.pixel(column, windowBottom) == margin) --windowBottom;
  // The frame's rectangle holds its title bar above the client area: the
  // delivered client area is that much lower than the rectangle.
  const int title = windowBottom - windowTop - height;
  EXPECT_GT(title, 5);
  EXPECT_LT(title, 40);
  const int clientTop = windowTop + title;
  const QRgb designBackground = design.pixel(400, windowBottom - 30);
  const int middle = (clientTop + windowBottom) / 2;
  const Rows designTop = rowsOfParts(design, clientTop, middle, 30, 180, designBackground);
  const Rows designBottom = rowsOfParts(design, middle, windowBottom - 1, 30, 180, designBackground);
  // Each field as far from the client area's top and bottom edges as designed.
  EXPECT_EQ(runTop.first, designTop.first - clientTop);
  EXPECT_EQ(runTop.last, designTop.last - clientTop);
  EXPECT_EQ(height - runBottom.last, windowBottom - designBottom.last);
  EXPECT_EQ(height - runBottom.first, windowBottom - designBottom.first);
  EXPECT_LT(height - runBottom.last, 30);
}

// A design whose button's subroutine names a part no window holds: its
// build fails with an error record. A short window name leaves room for the
// subroutine's.
std::string badSubroutineDesign() {
  return "expect Untitled\nwait 3500\n" + paletteRow(13) +
         "drag palette to glasspane AT 40 350\nwait 300\n"
         "click WIN000000B FrameWindowCanvas\nclick AT 10 9 IN partslist\nwait 300\n"
         "click AT 30 27 IN partslist\nwait 300\n"
         "popup WIN000000B FrameWindowCanvas\nmenu Settings\nwait 1000\n"
         "click WIN000000B\nkey Ctrl+A\ntype BADWIN\nclick OK\nwait 300\n"
         "popup PSB000000D PushButton\nmenu Events > PRESS\nexpect BEGACT\nkey End\n" +
         typed({calcLine("'NOSUCH'", "SETATR", "'TEXT'", "'x'")}) + "wait 300\n";
}

// A project without OCX parts saves no part storage. One that has a
// storage, opened again and built without a change: the build writes the
// storage first (a storage of the first version is there in the second).
TEST(KapedesignBuildRoad, AnUnchangedProjectWritesItsPartStorageBeforeTheBuild) {
  testsupport::FreshAccount account("kapedesign-build-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const fs::path storage = account.work() / "SHOP.VCX";
  testsupport::ScriptStart first = designerStart(account, "");
  const std::string save = saveAndBuild(shop);
  const testsupport::ScriptRun saved =
      testsupport::runScript(first, "expect Untitled\nwait 3500\n" + save.substr(0, save.find("click AT 100 9", 1)) +
                                        "wait 300\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(saved, 0), "") << saved.err << saved.out;
  ASSERT_FALSE(fs::exists(storage));
  std::ofstream(storage, std::ios::binary) << "VCX 1\n";

  testsupport::ScriptStart again =
      designerStart(account, "expect Options of the application build of\nclick Cancel\n");
  again.arguments.push_back(shop);
  const testsupport::ScriptRun built = testsupport::runScript(
      again, "expect shop\nwait 3500\nclick AT 100 9 IN partslist\nmenu Project > Build\nwait 1500\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(built, 0), "") << built.err << built.out;
  waitForTheBuilder(account);
  std::ifstream written(storage, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()), "VCX 2\n");
}

// A press subroutine that names a part the window does not hold fails the
// build; the builder says so, and what the build made in the work folder
// goes with it: the temporary folder and the makefile. Its trace stays.
TEST(KapedesignBuildRoad, AFailedBuildLeavesTheWorkFolderAsItWas) {
  testsupport::FreshAccount account("kapedesign-build-road");
  testsupport::ScriptStart start =
      designerStart(account, "expect Options of the application build of\nclick Build\n"
                             "expect The build has failed. Select OK to see the errors.\nshot " +
                                 shotOf("kapedesign-build-failed.png") + "\nclick Cancel\n");
  const testsupport::ScriptRun designed = testsupport::runScript(
      start, badSubroutineDesign() + saveAndBuild((account.work() / "bad.ivg").string()));
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);
  EXPECT_TRUE(fs::exists(account.work() / "BAD.TRC"));
  EXPECT_FALSE(fs::exists(account.work() / "RT_WIN32" / "BAD.act"));
  EXPECT_FALSE(fs::exists(account.work() / "_TMP_"));
  EXPECT_FALSE(fs::exists(account.work() / "MAKEFILE"));
}

// OK on the builder's failure message, with the designer holding the
// project open: the designer shows the build's errors in the source
// editor's error list, and the builder starts no editor of its own.
TEST(KapedesignBuildRoad, TheErrorsOfAFailedBuildShowInTheDesigner) {
  testsupport::FreshAccount account("kapedesign-build-road");
  testsupport::ScriptStart start =
      designerStart(account, "expect Options of the application build of\nclick Build\n"
                             "expect The build has failed. Select OK to see the errors.\nclick OK\n");
  const std::string build = saveAndBuild((account.work() / "bad.ivg").string());
  const testsupport::ScriptRun designed = testsupport::runScript(
      start, badSubroutineDesign() +
                 build.substr(0, build.rfind("wait 500")) + "wait 10000\n"
                 "expect GUI0010E the part NOSUCH is not in the windows of the subroutine\nshot " +
                 shotOf("kapedesign-build-errors.png") + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);
  EXPECT_FALSE(programRuns(account, "merrowedit"));
}

// The palette's row of an entry past the ones shown: from the last row
// (the notebook page with a canvas), that many rows up.
std::string paletteRowFromEnd(int up) {
  std::string keys = paletteRow(0) + "key End\n";
  for (int i = 0; i < up; ++i) keys += "key Up\n";
  return keys;
}

// The window and the part get short names, and the part a subroutine (a
// program to build): its window lists it under the canvas.
std::string namedWithSubroutine(const std::string& window, const std::string& part, const std::string& listed,
                                const std::string& event, std::initializer_list<std::string> lines) {
  std::string script = "click WIN000000B FrameWindowCanvas\nclick AT 10 9 IN partslist\nwait 300\n"
                       "popup WIN000000B FrameWindowCanvas\nmenu Settings\nwait 1000\n"
                       "click WIN000000B\nkey Ctrl+A\ntype " + window + "\nclick OK\nwait 300\n"
                       "click AT 30 27 IN partslist\nwait 300\n"
                       "popup " + listed + "\nmenu Events > " + event + "\nexpect " + actionLine(part, event, window) +
                       "\nkey End\n";
  return script + typed(lines) + "wait 300\n";
}

bool ink(QRgb p) { return qGray(p) < 110; }
// The columns of a band of rows with a pixel the test takes.
std::vector<int> columnsWith(const QImage& shot, int top, int bottom, int left, int right, bool (*takes)(QRgb)) {
  std::vector<int> columns;
  for (int x = std::max(left, 0); x < std::min(right, shot.width()); ++x)
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height()); ++y)
      if (takes(shot.pixel(x, y))) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// One drawn or non-visual part made in the designer, built and run: its
// palette row, where it is dropped (its top left corner in the window's
// client area, 14 rows below the design pane's top), what the design sets,
// and what the delivered window shows.
struct DesignedPart {
  const char* project;
  const char* window;
  std::string design;
  void (*judge)(const QImage& shot, const QImage& design);
};

// The dark pixels of a rectangle of a picture.
int inkIn(const QImage& shot, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < std::min(bottom, shot.height()); ++y)
    for (int x = left; x < std::min(right, shot.width()); ++x) count += ink(shot.pixel(x, y)) ? 1 : 0;
  return count;
}

void runDesignedPart(const DesignedPart& c) {
  SCOPED_TRACE(c.project);
  testsupport::FreshAccount account("kapedesign-build-road");
  testsupport::ScriptStart start = designerStart(
      account, "expect Options of the application build of\nclick Build\n"
               "expect The build has completed successfully.\nclick OK\n");
  const std::string lower = c.project;
  std::string upper = lower;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const testsupport::ScriptRun designed = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + c.design + "shot " + shotOf(("kapedesign-" + lower + "-design.png").c_str()) +
                 "\n" + saveAndBuild((account.work() / (lower + ".ivg")).string()));
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);
  const fs::path target = account.work() / "RT_WIN32";
  ASSERT_TRUE(fs::exists(target / upper)) << designed.err;
  const std::string shot = shotOf(("kapedesign-" + lower + "-application.png").c_str());
  const testsupport::ScriptRun ran = runDelivered(account, target / upper, "wait 500\n", c.window, shot);
  EXPECT_EQ(ran.status, 0) << ran.err << ran.out;
  const QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  // The design window is the shot that is no main window: the frame the
  // designer draws.
  QImage design;
  for (const char* more : {"-2.png", "-3.png"}) {
    const QImage other(QString::fromStdString(shotOf(("kapedesign-" + lower + "-design" + more).c_str())));
    if (!other.isNull() && other.width() < 600) design = other;
  }
  c.judge(picture, design);
}

// A calendar, a graph with two bars, a notebook with two tabs and a timer,
// each designed in the designer, built and run: the delivered window shows
// the calendar's title of the month, the bars, the tab texts and the timer
// where the design put them.
TEST(KapedesignBuildRoad, DrawnAndNonVisualPartsShowAsDesigned) {
  const DesignedPart cases[] = {
      // The calendar at (20, 6): its title of the month and the year
      // between the month arrows, and the month and year lists beside
      // them, as the design window shows them.
      {"days", "CALWIN",
       paletteRow(5) + "drag palette to glasspane AT 20 20\nwait 500\n" +
           namedWithSubroutine("CALWIN", "CAL000000D", "CAL000000D MMONTH YYEAR", "CLICK", {calcLine("'day'", "DSPLY", "*EXT")}),
       [](const QImage& shot, const QImage& design) {
         // The title's row below the part's top edge (and the design's
         // sizing handles), the lists in it; the design window's client
         // area begins 40 rows down and 8 columns in.
         ASSERT_FALSE(design.isNull());
         const int run = inkIn(shot, 20, 6 + 7, 20 + 350, 6 + 20);
         const int designed = inkIn(design, 28, 46 + 7, 28 + 350, 46 + 20);
         EXPECT_GT(designed, 150);
         EXPECT_NEAR(run, designed, designed / 10);
       }},
      // The graph at (20, 6), 250 by 150, its bars built when it is made:
      // two bars of the second one's height twice the first one's.
      {"sales", "SALESWIN",
       paletteRow(4) + "drag palette to glasspane AT 20 20\nwait 500\n" +
           namedWithSubroutine("SALESWIN", "GRF000000D", "GRF000000D Graph", "CREATE",
                               {calcLine("'GRF000000D'", "SETATR", "'NEWGRAPH'", "1"),
                                calcLine("'GRF000000D'", "SETATR", "'DATUMGROUP'", "1"),
                                calcLine("'GRF000000D'", "SETATR", "'DATUMINDEX'", "1"),
                                calcLine("'GRF000000D'", "SETATR", "'DATUMVALUE'", "40"),
                                calcLine("'GRF000000D'", "SETATR", "'DATUMINDEX'", "2"),
                                calcLine("'GRF000000D'", "SETATR", "'DATUMVALUE'", "80"),
                                calcLine("'GRF000000D'", "SETATR", "'BUILDGRAPH'", "1")}) +
           "popup GRF000000D Graph\nmenu Settings\nwait 1000\nclick Options\nclick Bars\nshot " +
           shotOf("kapedesign-sales-options.png") + "\nclick OK\nwait 300\n",
       [](const QImage& shot, const QImage&) {
         // The plot right of the y axis and above the x axis (the legend,
         // the tick labels and the axis titles outside it): each bar a run
         // of columns whose top edge, the highest pixel that is no
         // background, stands well above the axis (a bar may be filled in
         // the background's own colour, inside its outline).
         const QRgb background = shot.pixel(shot.width() - 5, shot.height() - 5);
         struct Bar {
           int last, height;
         };
         std::vector<Bar> bars;
         for (int x = 95; x < 265; ++x) {
           int h = 0;
           for (int y = 20; y < 108 && h == 0; ++y)
             if (shot.pixel(x, y) != background) h = 108 - y;
           if (h < 10) continue;
           if (!bars.empty() && bars.back().last + 1 == x) bars.back() = {x, std::max(bars.back().height, h)};
           else bars.push_back({x, h});
         }
         ASSERT_EQ(bars.size(), 2u);
         // The second value is twice the first.
         EXPECT_NEAR(bars[1].height, 2 * bars[0].height, 6);
       }},
      // The notebook at (20, 6) with two pages, "First" and "Second": the
      // tab strip shows their texts.
      {"pages", "PAGESWIN",
       paletteRowFromEnd(2) + "drag palette to glasspane AT 20 20\nwait 500\n" + paletteRowFromEnd(0) +
           "drag palette to glasspane AT 100 100\nwait 500\n" + paletteRowFromEnd(0) +
           "drag palette to glasspane AT 100 100\nwait 500\n" +
           namedWithSubroutine("PAGESWIN", "NBK000000D", "NBK000000D", "CREATE", {calcLine("'book'", "DSPLY", "*EXT")}) +
           "click AT 50 45 IN partslist\nwait 300\n"
           // A new page's tab text is "Page".
           "popup NPC000000F Page\nmenu Settings\nwait 1000\n"
           "click Page\nkey Ctrl+A\ntype First\nclick OK\nwait 500\n"
           "popup NPC0000011 Page\nmenu Settings\nwait 1000\n"
           "click Page\nkey Ctrl+A\ntype Second\nclick OK\nwait 500\n",
       [](const QImage& shot, const QImage&) {
         // "First" in the first tab, "Second" in the one beside it.
         EXPECT_GT(columnsWith(shot, 10, 26, 26, 66, ink).size(), 15u);
         EXPECT_GT(columnsWith(shot, 10, 26, 74, 134, ink).size(), 25u);
       }},
      // The timer at (260, 86): its picture's top left corner there.
      {"tick", "TICKWIN",
       paletteRowFromEnd(12) + "drag palette to glasspane AT 260 100\nwait 500\n" +
           namedWithSubroutine("TICKWIN", "TMR000000D", "TMR000000D", "TICK", {calcLine("'tick'", "DSPLY", "*EXT")}),
       [](const QImage& shot, const QImage&) {
         const QRgb background = shot.pixel(shot.width() - 5, shot.height() - 5);
         int left = shot.width(), top = shot.height();
         for (int y = 0; y < shot.height(); ++y)
           for (int x = 0; x < shot.width(); ++x)
             if (shot.pixel(x, y) != background) {
               left = std::min(left, x);
               top = std::min(top, y);
             }
         EXPECT_NEAR(left, 260, 2);
         EXPECT_NEAR(top, 86, 2);
       }},
  };
  for (const DesignedPart& c : cases) runDesignedPart(c);
}

}  // namespace
