// The guide docs/firstapp.md walked as written, from the staged programs on
// a fresh account: the designer started, a project made, an entry field, a
// push button, a static text and a list box dropped into its window and set
// in their notebooks, the button's press linked to its action subroutine,
// the subroutine written in the source editor, the project saved and built
// with the builder the designer starts, and the delivered application run.
// Each step's window is written as the guide's picture. The sample project
// staged with the samples is the one the guide ends with, and builds and
// runs as well.
#include <gtest/gtest.h>

#include <QImage>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testsupport/scriptrun.h"

namespace firstapp {

namespace fs = std::filesystem;

std::string picture(const std::string& name) { return (fs::path(PICTURES_DIR) / ("firstapp-" + name)).string(); }

// The palette entry the guide names, at its row in the default order: the
// first nineteen are clicked where they stand, a later one is reached with
// the arrow keys; the information line names the entry chosen.
std::string paletteEntry(const std::string& name, int row) {
  std::string keys;
  if (row < 19) {
    keys = "click AT 30 " + std::to_string(10 + 18 * row) + " IN palette\n";
  } else {
    keys = "click AT 30 10 IN palette\n";
    for (int i = 0; i < row; ++i) keys += "key Down\n";
  }
  return keys + "expect " + name + "\n";
}

// A part's settings notebook opened from the parts list: its name, and the
// text of the field that shows `textNow`; `more` runs before OK.
std::string settings(const std::string& item, const std::string& title, const std::string& name,
                     const std::string& newName, const std::string& textNow = "", const std::string& text = "",
                     const std::string& more = "") {
  std::string s = "popup " + item + "\nmenu Settings\nexpect " + title + "\nwait 300\nclick " + name +
                  "\nkey Ctrl+A\ntype " + newName + "\n";
  if (!textNow.empty()) s += "click " + textNow + "\nkey Ctrl+A\n" + (text.empty() ? "key Delete\n" : "type " + text + "\n");
  return s + more + "click OK\nwait 300\n";
}

// The lines the guide has the user type below the BEGACT line, and the
// field's definition at the top.
const std::vector<std::string> kSubroutine = {
    "     C     'NAMEFIELD'   GETATR    'TEXT'        Name",
    "     C                   IF        Name = *BLANKS",
    "     C     'STATUS'      SETATR    'LABEL'       'Type a name'",
    "     C                   ELSE",
    "     C     'NAMELIST'    SETATR    'ADDITEMEND'  Name",
    "     C                   EVAL      %SETATR('GREETWIN':'STATUS':'LABEL') =",
    "     C                             'Hello, ' + %TRIM(Name)",
    "     C     'NAMEFIELD'   SETATR    'TEXT'        ''",
    "     C                   ENDIF",
};
const char* kDefinition = "     D Name            S             30A";

bool programRuns(const testsupport::FreshAccount& account, const std::string& name) {
  for (int pid : account.programs()) {
    const std::string cmdline = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
    if (fs::path(cmdline.substr(0, cmdline.find('\0'))).filename() == name) return true;
  }
  return false;
}

void waitForTheBuilder(const testsupport::FreshAccount& account) {
  for (int i = 0; i < 600 && programRuns(account, "appbuilder"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(programRuns(account, "appbuilder"));
}

// The builder's options window and its end, as the guide shows them.
std::string builderScript(bool shots) {
  return "expect Options of the application build of\n" + (shots ? "shot " + picture("09-build.png") + "\n" : "") +
         "click Build\nexpect The build has completed successfully.\n" +
         (shots ? "shot " + picture("10-built.png") + "\n" : "") + "click OK\n";
}

// The delivered application: two names added, its window's picture.
testsupport::ScriptRun runDelivered(const testsupport::FreshAccount& account, const fs::path& program,
                                    const std::string& shot) {
  std::ofstream(account.path() / "events") << "text NAMEFIELD Ada\nclick ADDBUTTON\ntext NAMEFIELD Grace\n"
                                              "click ADDBUTTON\nwait 300\n";
  testsupport::ScriptStart app = account.start(
      program.string(), {"--events", (account.path() / "events").string(), "--shot", "GREETWIN", shot});
  app.folder = account.path() / ("run-" + program.parent_path().parent_path().filename().string());
  fs::create_directories(app.folder);
  app.workingDirectory = program.parent_path();
  return testsupport::runScript(app, "");
}

// What the application says and shows: the names read, the list holding
// them (dark text in the list's box), the status line greeting the last.
void expectGreeted(const testsupport::ScriptRun& ran, const std::string& shot) {
  EXPECT_EQ(ran.status, 0) << ran.err << ran.out;
  EXPECT_NE(ran.out.find("EVENT ADDBUTTON PRESS\nVALUE NAMEFIELD TEXT 'Ada'\nEVENT ADDBUTTON PRESS\n"
                         "VALUE NAMEFIELD TEXT 'Grace'\n"),
            std::string::npos)
      << ran.out;
  const QImage image(QString::fromStdString(shot));
  ASSERT_FALSE(image.isNull()) << shot;
  // The list stands at (20, 76) to (120, 176): its first two rows hold text.
  auto darkIn = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 22; x < 110; ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  EXPECT_GT(darkIn(78, 92), 10);
  EXPECT_GT(darkIn(92, 106), 10);
  EXPECT_EQ(darkIn(120, 170), 0);
}

TEST(KapedesignFirstApplicationRoad, TheGuideIsWalkedFromNothingToARunningApplication) {
  testsupport::FreshAccount account("kapedesign-firstapp-road");
  // The guide's folder in the home folder, where the designer is started.
  const fs::path work = account.home() / "greet";
  fs::create_directories(work);
  const fs::path builder = account.path() / "builder.ui";
  std::ofstream(builder) << builderScript(true);
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "design";
  fs::create_directories(start.folder);
  start.workingDirectory = work;
  start.timeoutSeconds = 180;
  start.environment.push_back({"OSTRIN_UI_CHILD_SCRIPT", builder.string()});

  std::string typed;
  for (const std::string& line : kSubroutine) typed += "key Enter\ntype " + line + "\n";
  const testsupport::ScriptRun designed = testsupport::runScript(
      start,
      // 1. Start the designer; 2. make the project.
      "expect Untitled\nwait 3500\nshot " + picture("01-start.png") +
          "\nclick AT 100 9 IN partslist\nmenu Project > Save\nexpect Save Project As\nkey Ctrl+A\n"
          "type ~/greet/greet.ivg\nshot " + picture("01-project.png") + "\nkey Enter\nexpect greet.ivg\n" +
          // 3. Drop the parts.
          paletteEntry("EntryField", 0) + "drag palette to glasspane AT 20 40\nwait 300\n" +
          paletteEntry("PushButton", 13) + "drag palette to glasspane AT 300 40\nwait 300\n" +
          paletteEntry("StaticText", 2) + "drag palette to glasspane AT 20 340\nwait 300\n" +
          paletteEntry("ListBox", 30) +
          "drag palette to glasspane AT 20 90\nwait 300\n"
          "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\nshot " + picture("02-parts.png") + "\n" +
          // 4. Set them in their notebooks.
          settings("WIN000000B FrameWindowCanvas", "Frame Window Settings", "WIN000000B", "GREETWIN",
                   "FrameWindowCanvas", "Greetings") +
          settings("ENT000000D", "Entry Field Settings", "ENT000000D", "NAMEFIELD") +
          settings("PSB000000E PushButton", "Push Button Settings", "PSB000000E", "ADDBUTTON",
                   "PushButton", "Add", "shot " + picture("03-notebook.png") + "\n") +
          settings("STT000000F StaticText", "Static Text Settings", "STT000000F", "STATUS",
                   "StaticText", "Type a name",
                   "click Size\nwait 300\nclick 110\nkey Ctrl+A\ntype 300\nshot " + picture("04-size.png") + "\n") +
          settings("LST0000010", "List Box Settings", "LST0000010", "NAMELIST") +
          "click GREETWIN Greetings\nwait 300\nshot " + picture("05-named.png") + "\n" +
          // 5. Link the press; 6. write the subroutine.
          "popup ADDBUTTON Add\nmenu Events > PRESS\nexpect BEGACT\nwait 300\nshot " + picture("06-linked.png") +
          "\nkey End\n" + typed + "key Ctrl+Home\ntype " + kDefinition + "\nkey Enter\nwait 300\nshot " +
          picture("07-subroutine.png") + "\n" +
          // 7. Save; 8. build.
          "click GREETWIN Greetings\nmenu Project > Save\nexpect The project was saved\nwait 300\n"
          "click GREETWIN Greetings\nmenu Project > Build\nwait 500\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);

  // The program source and the parts' definitions (their names among them)
  // are the sample's: the guide ends where the sample is.
  const std::string source = testsupport::readFile(work / "GREET.WZN");
  EXPECT_EQ(source, testsupport::readFile(fs::path(SAMPLES_DIR) / "GREET.WZN"));
  EXPECT_EQ(testsupport::readFile(work / "GREET.DUV"), testsupport::readFile(fs::path(SAMPLES_DIR) / "GREET.DUV"));
  for (const std::string& line : kSubroutine) EXPECT_NE(source.find(line + "\n"), std::string::npos) << line;
  EXPECT_EQ(source.rfind(std::string(kDefinition) + "\n", 0), 0u) << source;
  const fs::path target = work / "RT_WIN32";
  ASSERT_TRUE(fs::exists(target / "GREET")) << designed.err;

  // 9. Run it.
  const testsupport::ScriptRun ran = runDelivered(account, target / "GREET", picture("11-run.png"));
  expectGreeted(ran, picture("11-run.png"));
}

// The staged sample, copied to a folder of its own, builds with the builder
// alone and runs as the guide's does.
TEST(KapedesignFirstApplicationRoad, TheStagedSampleBuildsAndRuns) {
  testsupport::FreshAccount account("kapedesign-firstapp-road");
  const fs::path work = account.work() / "sample";
  fs::create_directories(work);
  for (const auto& e : fs::directory_iterator(SAMPLES_DIR)) fs::copy_file(e.path(), work / e.path().filename());
  // The builder's target folder, which the designer makes for its projects.
  fs::create_directory(work / "RT_WIN32");
  testsupport::ScriptStart build = account.start(APPBUILDER, {"greet.ivg"});
  build.folder = account.path() / "build";
  fs::create_directories(build.folder);
  build.workingDirectory = work;
  build.timeoutSeconds = 120;
  const testsupport::ScriptRun built = testsupport::runScript(build, builderScript(false));
  ASSERT_EQ(testsupport::scriptProblems(built, 0), "") << built.err << built.out;
  waitForTheBuilder(account);
  ASSERT_TRUE(fs::exists(work / "RT_WIN32" / "GREET")) << built.err << built.out;
  const fs::path shot = account.path() / "sample.png";
  expectGreeted(runDelivered(account, work / "RT_WIN32" / "GREET", shot.string()), shot.string());
}

// The sample with its files' extensions in small letters (its server
// definitions wholly so), opened in the designer and built from its Build
// command: the builder compiles the program source and the help source as
// they are named, delivers the user's files under the stub's name, and no
// second file is made beside them.
TEST(KapedesignFirstApplicationRoad, TheSampleInSmallLettersIsBuiltFromTheDesigner) {
  testsupport::FreshAccount account("kapedesign-firstapp-road");
  const fs::path work = account.work();
  for (const auto& e : fs::directory_iterator(SAMPLES_DIR)) {
    std::string name = e.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e.path().extension() == ".ODF") name = e.path().filename().string();  // the design, opened as named
    else if (e.path().extension() != ".RST") name = e.path().stem().string() + name.substr(name.rfind('.'));
    fs::copy_file(e.path(), work / name);
  }
  fs::create_directory(work / "RT_WIN32");
  const std::string own = testsupport::readFile(work / "greet.rst");
  ASSERT_NE(own, "");
  const fs::path builder = account.path() / "builder.ui";
  std::ofstream(builder) << builderScript(false);
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN, {"greet.ivg"});
  start.folder = account.path() / "design";
  fs::create_directories(start.folder);
  start.workingDirectory = work;
  start.timeoutSeconds = 150;
  start.environment.push_back({"OSTRIN_UI_CHILD_SCRIPT", builder.string()});
  const testsupport::ScriptRun designed = testsupport::runScript(
      start, "expect greet.ivg\nwait 2000\nclick GREETWIN Greetings\nmenu Project > Build\nwait 500\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(designed, 0), "") << designed.err << designed.out;
  waitForTheBuilder(account);
  const fs::path target = work / "RT_WIN32";
  ASSERT_TRUE(fs::exists(target / "GREET")) << designed.err << designed.out;
  EXPECT_EQ(testsupport::readFile(target / "GREET.RST"), own);
  EXPECT_TRUE(fs::is_regular_file(target / "GREET.HLP"));
  for (const char* twin : {"GREET.DUV", "GREET.RST", "GREET.WZN", "GREET.IPF", "GREET.WZF", "GREET.IPM"})
    EXPECT_FALSE(fs::exists(work / twin)) << twin;
  EXPECT_EQ(testsupport::readFile(work / "greet.rst"), own);
  const fs::path shot = account.path() / "small.png";
  expectGreeted(runDelivered(account, target / "GREET", shot.string()), shot.string());
}

}  // namespace firstapp
