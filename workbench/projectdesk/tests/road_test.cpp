// The organizer as a new user walks it, from the staged program on a fresh
// account, driven by a UI script against the stand-in host: a first project
// created, a filter on a host library listed, the shipped Compile of a
// member's pop-up menu run, the program made, with the host's messages in the
// command monitor; the shipped Verify of a local file; the Filters
// commands on local folders; and a project that does not exist named on the
// command line. The pictures stay
// beside the test program.
#include <gtest/gtest.h>

#include "platform/testsupport/scriptrun.h"

#include <QColor>
#include <QImage>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

class OrganizerRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun desk(const std::vector<std::string>& arguments, const std::string& script) {
    return testsupport::runScript(account_.start((kStage / "bin" / "projectdesk").string(), arguments), script);
  }
  std::string picture(const char* name) const { return (account_.work() / name).string(); }
  // The folder "sources" of the work folder with a small RPG source under
  // each name.
  fs::path sourcesWith(std::initializer_list<const char*> names) const {
    const fs::path sources = account_.work() / "sources";
    fs::create_directories(sources);
    for (const char* name : names) std::ofstream(sources / name) << "     C                   EVAL      *INLR = *ON\n";
    return sources;
  }
  // The folder "big" of the work folder with 20,000 empty sources: its
  // listing runs long enough for a user's next clicks.
  fs::path bigFolder() const {
    const fs::path big = account_.work() / "big";
    fs::create_directories(big);
    for (int i = 0; i < 20000; ++i) std::ofstream(big / ("p" + std::to_string(i) + ".rpgle"));
    return big;
  }
  // The organizer on the project PAY, whose one filter is on the big
  // folder, chosen at once; then the script's lines.
  testsupport::ScriptRun onBigFolder(const std::string& lines) {
    const std::string filter = bigFolder().string() + "\\*.rpgle";
    fs::create_directories(projects());
    std::ofstream(projects() / "PAY.WPJ") << "TYPE: MERROW_PROJECT\nFILTER: LOC " << filter << "\n";
    return desk({"PAY"}, "expect PAY - Project Organizer\nclick " + filter + "\n" + lines);
  }
  // The script lines that make a new project, its options left as they are.
  static std::string newProject(const std::string& name) {
    return "menu Project > New...\n"
           "type " + name + "\n"
           "click OK\n"
           "expect Local directory\n"
           "click OK\n"
           "expect " + name + " - Project Organizer\n";
  }
  // The script lines that make a new project and add a filter on the folder.
  static std::string newProjectOnFolder(const std::string& name, const fs::path& folder) {
    return newProject(name) +
           "menu Filters > Add local files...\n"
           "expect Add Local Files to Project\n"
           "key Ctrl+A\n"
           "type " + folder.string() + "\n"
           "click OK\n";
  }
  // The project PAY with its `options` lines and one filter, on a folder
  // of two sources. Returns the folder.
  fs::path payProject(const std::string& options) const {
    const fs::path sources = sourcesWith({"prog1.rpgle", "prog2.rpgle"});
    fs::create_directories(projects());
    std::ofstream(projects() / "PAY.WPJ") << "TYPE: MERROW_PROJECT\n"
                                          << options << "FILTER: LOC " << sources.string() << "\\*\n";
    return sources;
  }
  void keep(const char* name, const char* as) const {
    testsupport::keepPicture(account_.work() / name, TEST_OUTPUT_DIR, as);
  }
  fs::path settings() const { return account_.home() / ".config" / "ostrin"; }
  fs::path data() const { return account_.home() / ".local" / "share" / "ostrin"; }
  // The organizer's temporary files: a private folder in the account's
  // temporary directory.
  fs::path temporary() const { return account_.path() / "tmp" / ("ostrin-tmp-" + std::to_string(::geteuid())); }
  // The projects folder: the user's data, in the data home.
  fs::path projects() const { return account_.home() / ".local" / "share" / "ostrin" / "PROJECTS" / "Merrow Projects"; }
  // The communication daemon the host requests started ends with the test.
  void TearDown() override {
    testsupport::runScript(account_.start((kStage / "bin" / "hostdaemon").string(), {"/exit"}), "");
  }
  testsupport::FreshAccount account_{"organizer-road"};
};

TEST_F(OrganizerRoad, AFirstProjectListsAHostLibraryAndCompilesAMemberFromItsPopupMenu) {
  const fs::path source = account_.work() / "prog1.rpgle";
  std::ofstream(source) << "     H DFTACTGRP(*NO)\n     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account_, kStage / "bin", {{"MYLIB/QRPGLESRC(PROG1)", "RPGLE", source.string()}});
  ASSERT_EQ(host.problems(), "");

  const testsupport::ScriptRun run = desk(
      {},
      "menu Project > New...\n"
      "type MYPROJ\n"
      "click OK\n"
      // A new project opens its options first.
      "expect Local directory\n"
      "click OK\n"
      "expect MYPROJ - Project Organizer\n"
      // The local files dialog starts in the project's local directory.
      "menu Filters > Add local files...\n"
      "expect " + (data() / "local").string() + "\n"
      "click Cancel\n"
      "expect MYPROJ - Project Organizer\n"
      "menu Filters > Add members...\n"
      "click <>\n"
      "key Ctrl+A\n"
      "type <DEVHOST>\n"
      "key Tab\n"
      "type QRPGLESRC\n"
      "key Tab\n"
      "key Ctrl+A\n"
      "type MYLIB\n"
      "click OK\n"
      "expect PROG1\n"
      "shot " + picture("listed.png") + "\n"
      "popup PROG1\n"
      "menu Compile\n"
      "expect Commands to run\n"
      "shot " + picture("confirm.png") + "\n"
      "click OK\n"
      // The host's answer in the monitor: the shipped command names the
      // program in the member's library, and the host makes it.
      "expect <DEVHOST> CRTBNDRPG PGM(MYLIB/PROG1) SRCFILE(MYLIB/QRPGLESRC) SRCMBR(PROG1)\n"
      "expect CPC5D07 Program PROG1 created in library MYLIB.\n"
      "expect-not Compile failed\n"
      "shot " + picture("compiled.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("listed.png", "road-organizer-listed.png");
  keep("confirm.png", "road-organizer-confirm.png");
  keep("compiled.png", "road-organizer-compiled.png");
  host.stop();

  // The project was written into the projects folder the first start made,
  // its local directory named with the platform's separator; the compile
  // collected the member's name.
  const std::string project =
      testsupport::readFile(projects() / "MYPROJ.WPJ");
  EXPECT_NE(project.find("OPTION: LOCALDIR    " + (data() / "local").string() + "\n"), std::string::npos)
      << project;
  EXPECT_NE(project.find("FILTER: MBR <DEVHOST>MYLIB/QRPGLESRC(*)"), std::string::npos) << project;
  EXPECT_TRUE(fs::is_directory(data() / "local"));
  EXPECT_NE(testsupport::readFile(temporary() / "NAMES.LST").find("PROG1"), std::string::npos);
  // The settings folder holds settings only: no projects, local files or
  // temporary files.
  for (const char* folder : {"PROJECTS", "local", "tmp"}) EXPECT_FALSE(fs::exists(settings() / folder)) << folder;
}

// The shipped Verify of a local file's pop-up menu: the command names the
// file whole and the workbench's own verifier, which the interpreter finds
// though the user's PATH does not name the workbench's programs. The dialog
// before it shows the action's template as written, "&" included.
TEST_F(OrganizerRoad, TheShippedVerifyOfALocalFileRunsTheWorkbenchsVerifierOnIt) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  const testsupport::ScriptRun run = desk(
      {},
      newProjectOnFolder("LOCALS", sources) +
      "expect prog1.rpgle\n"
      "popup prog1.rpgle\n"
      "menu Verify\n"
      "expect rpgverify " + (sources / "prog1.rpgle").string() + "\n"
      "expect rpgverify \"&F\"\n"
      "dump\n"
      "shot " + picture("verify-run.png") + "\n"
      "click OK\n"
      "expect prog1.rpgle: 0 messages, highest severity 0\n"
      "expect Verify ended.\n"
      "shot " + picture("verified.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.out.find("QLabel \"\" \"rpgverify \\\"&F\\\"\""), std::string::npos) << run.out;
  keep("verify-run.png", "road-organizer-verify-run.png");
  keep("verified.png", "road-organizer-verified.png");
}

// A row's Properties, chosen from its pop-up menu, opens the dialog on the
// row; Cancel leaves it as it was and says nothing was chosen.
TEST_F(OrganizerRoad, ARowsPopupMenuOpensItsProperties) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  const testsupport::ScriptRun run = desk(
      {},
      newProjectOnFolder("PROPS", sources) +
      "expect prog1.rpgle\n"
      "popup prog1.rpgle\n"
      "menu Properties...\n"
      "expect Host origin\n"
      "expect " + (sources / "prog1.rpgle").string() + "\n"
      "shot " + picture("properties.png") + "\n"
      "click Cancel\n"
      "expect The request was cancelled.\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_TRUE(fs::exists(sources / "prog1.rpgle"));
  keep("properties.png", "road-organizer-properties.png");
}

// A description given in a row's Properties is the file's, whatever name
// the project reached it by: set on a folder's linked name, it shows in the
// Properties of another project that lists the folder by its own name.
TEST_F(OrganizerRoad, ADescriptionSetThroughALinkedFolderIsTheFilesUnderItsOwnName) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  const fs::path linked = account_.work() / "linked";
  fs::create_directory_symlink(sources, linked);
  const testsupport::ScriptRun run = desk(
      {},
      newProjectOnFolder("LINKED", linked) +
      "expect prog1.rpgle\n"
      "popup prog1.rpgle\n"
      "menu Properties...\n"
      "expect Host origin\n"
      "click prog1.rpgle\n"
      "key Tab\n"
      "key Tab\n"
      "key Tab\n"
      "type Payroll run\n"
      "shot " + picture("described.png") + "\n"
      "click OK\n"
      "menu Project > New...\n"
      "key Ctrl+A\n"
      "type OWN\n"
      "click OK\n"
      "expect Local directory\n"
      "click OK\n"
      "expect OWN - Project Organizer\n"
      "menu Filters > Add local files...\n"
      "expect Add Local Files to Project\n"
      "key Ctrl+A\n"
      "type " + sources.string() + "\n"
      "click OK\n"
      "expect prog1.rpgle\n"
      "popup prog1.rpgle\n"
      "menu Properties...\n"
      "expect " + sources.string() + "\n"
      "expect Payroll run\n"
      "shot " + picture("described-own.png") + "\n"
      "click Cancel\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("described.png", "road-organizer-description-linked.png");
  keep("described-own.png", "road-organizer-description-own.png");
}

// The items of each pop-up menu that a "dump" printed while it was open.
std::vector<std::vector<std::string>> dumpedMenus(const std::string& out) {
  std::vector<std::vector<std::string>> menus;
  bool inMenu = false;
  std::istringstream lines(out);
  const std::string item = "  - menu \"";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("QMenu ", 0) == 0) {
      menus.emplace_back();
      inMenu = true;
    } else if (inMenu && line.rfind(item, 0) == 0) {
      menus.back().push_back(line.substr(item.size(), line.find('"', item.size()) - item.size()));
    } else {
      inMenu = false;
    }
  }
  return menus;
}

// A right click on a row that is not selected adds it to the selection, and
// the row menu follows all the selected rows: an action only some of them
// take is not offered, and one chosen acts on every row.
TEST_F(OrganizerRoad, ARightClickAddsTheRowToTheSelectionAndTheMenuFollowsAllSelectedRows) {
  const fs::path sources = sourcesWith({"prog1.rpgle", "prog2.rpgle"});
  std::ofstream(sources / "notes.txt") << "notes\n";
  const testsupport::ScriptRun run = desk(
      {},
      newProjectOnFolder("PICK", sources) +
      "expect notes.txt\n"
      "click prog1.rpgle\n"
      "popup notes.txt\n"
      "expect Browse\n"
      "dump\n"
      "key Escape\n"
      "click prog1.rpgle\n"
      "popup prog2.rpgle\n"
      "expect Verify\n"
      "dump\n"
      "shot " + picture("picked.png") + "\n"
      "menu Verify\n"
      "expect rpgverify " + (sources / "prog1.rpgle").string() + "\n"
      "click OK\n"
      "expect prog1.rpgle: 0 messages, highest severity 0\n"
      "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.out;
  keep("picked.png", "road-organizer-picked.png");
  const std::vector<std::string> fixed = {"Copy...", "Move...", "Rename...", "Delete...", "Refresh", "Properties..."};
  std::vector<std::string> both = fixed, rpg = fixed;
  both.insert(both.end(), {"Edit", "Browse"});
  rpg.insert(rpg.end(), {"Edit", "Browse", "Verify"});
  EXPECT_EQ(dumpedMenus(run.out), (std::vector<std::vector<std::string>>{both, rpg})) << run.out;
  // Verify collects: it runs once, with the names of both selected rows.
  const std::string names = testsupport::readFile(temporary() / "NAMES.LST");
  EXPECT_NE(names.find((sources / "prog1.rpgle").string()), std::string::npos) << names;
  EXPECT_NE(names.find((sources / "prog2.rpgle").string()), std::string::npos) << names;
}

// Local rows and a member right-clicked beside them are two kinds: the row
// menu keeps neither the local files' items nor any level's actions.
TEST_F(OrganizerRoad, ALocalRowAndAMemberSelectedTogetherOfferNoActions) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  testsupport::ServedHost host(account_, kStage / "bin", {{"MYLIB/QRPGLESRC(PROG2)", "RPGLE", (sources / "prog1.rpgle").string()}});
  ASSERT_EQ(host.problems(), "");
  fs::create_directories(projects());
  std::ofstream(projects() / "MIXED.WPJ") << "TYPE: MERROW_PROJECT\nOPTION: SHOW        ALL\nFILTER: LOC "
                                          << sources.string() << "\\*\nFILTER: MBR <DEVHOST>MYLIB/QRPGLESRC(*)\n";
  const testsupport::ScriptRun run = desk({"MIXED"},
                                          "expect MIXED - Project Organizer\n"
                                          "expect PROG2\n"
                                          "popup PROG2\n"
                                          "expect Compile\n"
                                          "dump\n"
                                          "key Escape\n"
                                          "click prog1.rpgle\n"
                                          "popup PROG2\n"
                                          "expect Properties...\n"
                                          "dump\n"
                                          "key Escape\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  host.stop();
  const std::vector<std::vector<std::string>> menus = dumpedMenus(run.out);
  ASSERT_EQ(menus.size(), 2u) << run.out;
  EXPECT_NE(std::find(menus[0].begin(), menus[0].end(), "Compile"), menus[0].end()) << run.out;
  EXPECT_EQ(menus[1], (std::vector<std::string>{"Refresh", "Properties..."})) << run.out;
}

// A member filter over a generic library lists, when it is chosen, the
// members of its file in each library that holds it, and expands into those
// libraries, as the host's check of each file answers: a library without
// that file comes neither into the rows nor into the tree.
TEST_F(OrganizerRoad, AGenericLibraryFilterExpandsIntoTheLibrariesThatHoldItsFile) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  const std::string source = (sources / "prog1.rpgle").string();
  testsupport::ServedHost host(account_, kStage / "bin",
                               {{"MYLIB/QRPGLESRC(PROG1)", "RPGLE", source},
                                {"MYOTHER/QDDSSRC(SCREEN)", "DSPF", source},
                                {"MYTHIRD/QRPGLESRC(PROG3)", "RPGLE", source}});
  ASSERT_EQ(host.problems(), "");
  fs::create_directories(projects());
  std::ofstream(projects() / "GEN.WPJ") << "TYPE: MERROW_PROJECT\nFILTER: MBR <DEVHOST>MY*/QRPGLESRC(*ALL)\n";
  const testsupport::ScriptRun run = desk({"GEN"},
                                          "expect GEN - Project Organizer\n"
                                          "click <DEVHOST>MY*/QRPGLESRC(*ALL)\n"
                                          "expect 2 items are listed for <DEVHOST>MY*/QRPGLESRC(*ALL)\n"
                                          "expect PROG1\n"
                                          "expect PROG3\n"
                                          "expect-not SCREEN\n"
                                          "shot " + picture("generic-rows.png") + "\n"
                                          "click Expand\n"
                                          "expect <DEVHOST>MYTHIRD/QRPGLESRC(*ALL)\n"
                                          "expect <DEVHOST>MYLIB/QRPGLESRC(*ALL)\n"
                                          "expect-not <DEVHOST>MYOTHER/QRPGLESRC(*ALL)\n"
                                          "shot " + picture("generic.png") + "\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  host.stop();
  keep("generic-rows.png", "road-organizer-generic-library-rows.png");
  keep("generic.png", "road-organizer-generic-library.png");
}

// The organizer starts the communication daemon as it starts, before any
// host request; the daemon outlives it.
TEST_F(OrganizerRoad, TheStartRunsTheCommunicationDaemon) {
  EXPECT_EQ(testsupport::scriptProblems(desk({}, "expect Project Organizer\nquit\n"), 0), "");
  int daemons = 0;
  for (int pid : account_.programs())
    daemons += testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline").find("hostdaemon") != std::string::npos;
  EXPECT_EQ(daemons, 1);
}

// The project named NEW on the command line starts a new project; its
// listing names itself over the rows and its count below them.
TEST_F(OrganizerRoad, TheProjectNamedNewStartsANewProjectWhoseListingIsTitledAndCounted) {
  const fs::path sources = sourcesWith({"prog1.rpgle", "prog2.rpgle"});
  const testsupport::ScriptRun run = desk(
      {"NEW"},
      "expect New Project\n"
      "type FRESH\n"
      "click OK\n"
      "expect Local directory\n"
      "click OK\n"
      "expect FRESH - Project Organizer\n"
      "menu Filters > Add local files...\n"
      "expect Add Local Files to Project\n"
      "key Ctrl+A\n"
      "type " + sources.string() + "\n"
      "click OK\n"
      "expect prog2.rpgle\n"
      "expect 2 items are listed for <LOCAL>" + sources.string() + "\n"
      "expect Items of <LOCAL>" + sources.string() + "\n"
      "shot " + picture("titled.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_TRUE(fs::exists(projects() / "FRESH.WPJ"));
  EXPECT_FALSE(fs::exists(projects() / "NEW.WPJ"));
  keep("titled.png", "road-organizer-titled.png");
}

TEST_F(OrganizerRoad, AProjectThatShowsAllListsEveryFilterAsItOpens) {
  const fs::path work = account_.work();
  for (const char* folder : {"one", "two"}) {
    fs::create_directories(work / folder);
    std::ofstream(work / folder / (std::string(folder) + ".rpgle")) << "     C                   EVAL      *INLR = *ON\n";
  }
  fs::create_directories(projects());
  const std::string project = "TYPE: MERROW_PROJECT\nOPTION: SHOW        ALL\nFILTER: LOC " + (work / "one").string() +
                              "\\*\nFILTER: LOC " + (work / "two").string() + "\\*\n";
  std::ofstream(projects() / "EVERY.WPJ") << project;
  const testsupport::ScriptRun run = desk({"EVERY"},
                                          "expect EVERY - Project Organizer\n"
                                          "expect one.rpgle\n"
                                          "expect two.rpgle\n"
                                          "shot " + picture("all.png") + "\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_EQ(testsupport::readFile(projects() / "EVERY.WPJ"), project);
  keep("all.png", "road-organizer-all.png");
}

// The Filters commands on a project of local folders: a filter added or
// pasted goes right after the current filter; a folder listed under a
// filter offers neither Change nor Remove, in the menu bar as in its pop-up
// menu, so its filter stays in the project; Remove and Change act on the
// current filter itself; the duplicate check tells folders apart by case.
TEST_F(OrganizerRoad, FilterCommandsActOnTheCurrentFilterAndKeepTheProjectFileInTreeOrder) {
  const fs::path work = account_.work();
  for (const char* folder : {"one", "two", "three", "ONE"}) {
    fs::create_directories(work / folder);
    std::ofstream(work / folder / (std::string(folder) + ".rpgle")) << "     C                   EVAL      *INLR = *ON\n";
  }
  fs::create_directories(work / "one" / "sub");
  std::ofstream(work / "one" / "sub" / "deep.rpgle") << "     C                   EVAL      *INLR = *ON\n";
  const std::string w = work.string();
  // A folder typed with a backslash at its end: its filter lists the files,
  // its subfolders are listed under it in the tree.
  auto addLocal = [](const std::string& folder) {
    return "menu Filters > Add local files...\n"
           "expect Add Local Files to Project\n"
           "key Ctrl+A\n"
           "type " + folder + "\\\n"
           "click OK\n";
  };
  const std::string one = w + "/one\\*", sub = w + "/one\\sub\\*";
  const testsupport::ScriptRun run = desk(
      {},
      "menu Project > New...\n"
      "type ROAD\n"
      "click OK\n"
      "expect Local directory\n"
      "click OK\n"
      "expect ROAD - Project Organizer\n" +
      addLocal(w + "/one") + "expect one.rpgle\n" +
      addLocal(w + "/two") + "expect two.rpgle\n" +
      // With the first filter current the third goes after it.
      "click " + one + "\n" +
      addLocal(w + "/three") + "expect three.rpgle\n"
      "click " + one + "\n"
      "expect 1 items are listed for <LOCAL>" + one + ".\n"
      "double " + one + "\n"
      "click " + sub + "\n"
      "expect deep.rpgle\n"
      "menu Filters\n"
      "dump\n"
      "key Escape\n"
      "popup " + sub + "\n"
      "dump\n"
      "key Escape\n"
      "shot " + picture("folder.png") + "\n"
      // The folder copied and pasted with its filter current: named in the
      // information area, not listed, placed after that filter.
      "menu Filters > Copy\n"
      "double " + one + "\n"
      "click " + one + "\n"
      "menu Filters > Paste\n"
      "expect " + sub + "\n"
      "expect-not deep.rpgle\n"
      "dump\n"
      "shot " + picture("pasted.png") + "\n"
      "click " + w + "/three\\*\n"
      "menu Filters > Remove\n"
      "expect The items of " + w + "/three\\* were taken out of the list.\n"
      "click " + w + "/two\\*\n"
      "menu Filters > Change...\n"
      "expect Change Local File Filter\n"
      "key Ctrl+A\n"
      "type " + w + "/three\\\n"
      "click OK\n"
      // Listing the current filter only, the changed one is not listed
      // again until the cursor comes back to it.
      "expect-not three.rpgle\n"
      "click " + one + "\n"
      "click " + w + "/three\\*\n"
      "expect three.rpgle\n" +
      addLocal(w + "/one") +
      "expect " + one + " is there already.\n"
      "shot " + picture("taken.png") + "\n"
      "click OK\n"
      "click Cancel\n" +
      addLocal(w + "/ONE") + "expect ONE.rpgle\n"
      "shot " + picture("filters.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  for (const std::string name : {"folder", "pasted", "taken", "filters"})
    keep((name + ".png").c_str(), ("road-organizer-" + name + ".png").c_str());
  // On the listed folder the menu bar and the pop-up menu both leave out
  // Change and Remove.
  for (const char* item : {"- menu \"Change...\" disabled\n", "- menu \"Remove\" disabled\n"}) {
    const size_t first = run.out.find(item);
    ASSERT_NE(first, std::string::npos) << item << run.out;
    EXPECT_NE(run.out.find(item, first + 1), std::string::npos) << item;
  }
  // The pasted folder's text is in the information area.
  EXPECT_NE(run.out.find("QLabel \"status\" \"" + w + "/one\\\\sub\\\\*\""), std::string::npos) << run.out;
  const std::string project = testsupport::readFile(projects() / "ROAD.WPJ");
  EXPECT_EQ(project.substr(project.find("FILTER:")),
            "FILTER: NEW New parts\n"
            "FILTER: LOC " + one + "\n"
            "FILTER: LOC " + sub + "\n"
            "FILTER: LOC " + w + "/three\\*\n"
            "FILTER: LOC " + w + "/ONE\\*\n");
}

// The tree's pop-up menu as the resource lays it out: the Add items in their
// submenu, whose commands reach the window, and the mnemonics at work.
TEST_F(OrganizerRoad, TheTreesPopupMenuOffersItsAddSubmenuAndMnemonics) {
  const fs::path folder = account_.work() / "one";
  fs::create_directories(folder);
  const std::string filter = folder.string() + "\\*";
  const testsupport::ScriptRun run = desk(
      {},
      "menu Project > New...\n"
      "type MENU\n"
      "click OK\n"
      "expect Local directory\n"
      "click OK\n"
      "expect MENU - Project Organizer\n"
      "popup New parts\n"
      "dump\n"
      "menu Add\n"
      "shot " + picture("popup.png") + "\n"
      "dump\n"
      "menu Local files...\n"
      "expect Add Local Files to Project\n"
      "key Ctrl+A\n"
      "type " + folder.string() + "\\\n"
      "click OK\n"
      "expect " + filter + "\n"
      "popup " + filter + "\n"
      "key h\n"
      "expect Change Local File Filter\n"
      "click Cancel\n"
      "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  // The window with the item framed while its menu is up.
  keep("popup.png", "road-organizer-tree-popup.png");
  // The first dump shows the top level only: Add, not what it holds; the
  // second the open submenu too.
  const size_t second = run.out.find("- menu \"Quick add...\"");
  ASSERT_NE(second, std::string::npos) << run.out;
  const size_t add = run.out.find("- menu \"Add\"");
  ASSERT_LT(add, second) << run.out;
  EXPECT_NE(run.out.find("- menu \"Options...\""), std::string::npos);
  EXPECT_EQ(run.out.rfind("- menu \"Local files...\"", add), std::string::npos) << run.out;
  EXPECT_NE(testsupport::readFile(projects() / "MENU.WPJ").find("FILTER: LOC " + filter + "\n"), std::string::npos);
}

// The Add dialogs offer the servers of the host request layer: <S> in a
// host dialog, <S/PLX> in a change-management one, whole though longer than
// what the field lets a user type; a filter changed keeps its server.
TEST_F(OrganizerRoad, TheAddDialogsOfferTheHostsServersAndAChangedFilterKeepsItsServer) {
  const fs::path source = account_.work() / "prog1.rpgle";
  std::ofstream(source) << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account_, kStage / "bin", {{"MYLIB/QRPGLESRC(PROG1)", "RPGLE", source.string()}});
  ASSERT_EQ(host.problems(), "");
  fs::create_directories(data() / "hostfs" / ".plx");
  std::ofstream(data() / "hostfs" / ".plx" / "PARTS") << "SHOP\tDEV\tRPGLE\tPROG1\tMYLIB\tQRPGLESRC\t\tOrder entry\n";

  const testsupport::ScriptRun run = desk(
      {},
      "menu Project > New...\n"
      "type PLXP\n"
      "click OK\n"
      "expect Local directory\n"
      "click OK\n"
      "expect PLXP - Project Organizer\n"
      "menu Filters > Add members...\n"
      "click <>\n"
      "select <DEVHOST>\n"
      "click Cancel\n"
      "menu Filters > Add change-managed parts...\n"
      "click </PLX>\n"
      "select <DEVHOST/PLX>\n"
      "key Tab\n"
      "type shop\n"
      "key Tab\n"
      "key Ctrl+A\n"
      "type dev\n"
      "click OK\n"
      "expect PROG1\n"
      "click <DEVHOST/PLX>SHOP/DEV/*/*\n"
      "menu Filters > Change...\n"
      "expect *NONE\n"
      "dump\n"
      "click Cancel\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  host.stop();
  EXPECT_NE(run.out.find("QComboBox \"\" \"<DEVHOST/PLX>\""), std::string::npos) << run.out;
  // The options group: its two boxes, the part-list text, the part-list row.
  auto top = [&](const std::string& text) {
    const size_t line = run.out.find("\"" + text + "\" enabled ");
    if (line == std::string::npos) return -1;
    const size_t comma = run.out.find(',', line);
    return std::stoi(run.out.substr(comma + 1));
  };
  EXPECT_LT(top("Scan the group's path"), top("Source parts only"));
  EXPECT_LT(top("Source parts only"), top("Only the parts that a part list names:")) << run.out;
  EXPECT_LT(top("Only the parts that a part list names:"), top("Part list:"));
  EXPECT_NE(testsupport::readFile(projects() / "PLXP.WPJ").find("FILTER: PRT <DEVHOST/PLX>SHOP/DEV/*/*\n"),
            std::string::npos);
}

// The List button of an Add dialog browses the host: the members of a file
// of the stand-in host are listed, one picked, and OK fills the dialog's
// server, file, library and member from it.
TEST_F(OrganizerRoad, TheListOfAnAddDialogListsTheHostsMembersAndThePickedOneFillsTheFields) {
  const fs::path source = account_.work() / "prog.rpgle";
  std::ofstream(source) << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account_, kStage / "bin",
                               {{"MYLIB/QRPGLESRC(PROG1)", "RPGLE", source.string()},
                                {"MYLIB/QRPGLESRC(PROG2)", "RPGLE", source.string()}});
  ASSERT_EQ(host.problems(), "");
  const testsupport::ScriptRun run = desk({}, newProject("LST") +
                                          "menu Filters > Add members...\n"
                                          "click List...\n"
                                          "expect Choose from the Host\n"
                                          "type <DEVHOST>MYLIB/QRPGLESRC(\n"
                                          "click List host names\n"
                                          "expect <DEVHOST>MYLIB/QRPGLESRC(PROG1)\n"
                                          "double <DEVHOST>MYLIB/QRPGLESRC(PROG2)\n"
                                          "click OK\n"
                                          "expect-not Choose from the Host\n"
                                          "dump\n"
                                          "click Cancel\n"
                                          "quit\n");
  host.stop();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  for (const char* field : {"<DEVHOST>", "QRPGLESRC", "MYLIB", "PROG2"})
    EXPECT_NE(run.out.find(std::string("QLineEdit \"\" \"") + field + "\""), std::string::npos) << field << run.out;
}

// The list of an Add dialog starts on the server the dialog names: "List
// host names" lists the file's members at once, without the server typed
// again in the list.
TEST_F(OrganizerRoad, TheListOfAnAddDialogStartsOnTheDialogsServer) {
  const fs::path source = account_.work() / "prog.rpgle";
  std::ofstream(source) << "     C                   EVAL      *INLR = *ON\n";
  testsupport::ServedHost host(account_, kStage / "bin", {{"MYLIB/QRPGLESRC(PROG1)", "RPGLE", source.string()}});
  ASSERT_EQ(host.problems(), "");
  const testsupport::ScriptRun run = desk({}, newProject("LSS") +
                                          "menu Filters > Add members...\n"
                                          "click <>\n"
                                          "select <DEVHOST>\n"
                                          "key Tab\n"
                                          "type QRPGLESRC\n"
                                          "key Tab\n"
                                          "key Ctrl+A\n"
                                          "type MYLIB\n"
                                          "click List...\n"
                                          "expect Choose from the Host\n"
                                          "expect <DEVHOST>MYLIB/QRPGLESRC(*)\n"
                                          "click List host names\n"
                                          "expect <DEVHOST>MYLIB/QRPGLESRC(PROG1)\n"
                                          "expect-not Type a host system as <SYSTEM> to list its names.\n"
                                          "shot " + picture("started.png") + "\n"
                                          "click Cancel\n"
                                          "expect-not Choose from the Host\n"
                                          "click Cancel\n"
                                          "quit\n");
  host.stop();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("started.png", "road-organizer-list-on-server.png");
}

// A typed host command that starts with "?" shows its prompter over the
// window while the run waits in the background: OK runs the prompted
// command on the host, Cancel runs nothing and the run ends as failed, and
// the program quits while a prompter is up.
TEST_F(OrganizerRoad, ATypedCommandWithAQuestionMarkIsPromptedAndOkRunsItCancelRunsNothing) {
  testsupport::ServedHost host(account_, kStage / "bin", {});
  ASSERT_EQ(host.problems(), "");
  const fs::path hostRoot = data() / "hostfs";
  const testsupport::ScriptRun run = desk({},
                                          "expect Project Organizer\n"
                                          "click AT 20 8 IN entryCommand\n"
                                          "type <DEVHOST>?CRTLIB LIB(PROMPTOK)\n"
                                          "click Run\n"
                                          "expect Create library\n"
                                          "expect PROMPTOK\n"
                                          "shot " + picture("prompt.png") + "\n"
                                          "click OK\n"
                                          "expect Library PROMPTOK created.\n"
                                          "shot " + picture("prompted.png") + "\n"
                                          "click AT 20 8 IN entryCommand\n"
                                          "key Ctrl+A\n"
                                          "type <DEVHOST>?CRTLIB LIB(PROMPTNO)\n"
                                          "click Run\n"
                                          "expect Create library\n"
                                          "click Cancel\n"
                                          "expect-not Create library\n"
                                          "expect-not Library PROMPTNO created.\n"
                                          "shot " + picture("cancelled.png") + "\n"
                                          // Quitting while the prompter waits ends the
                                          // program without running the command.
                                          "click AT 20 8 IN entryCommand\n"
                                          "key Ctrl+A\n"
                                          "type <DEVHOST>?CRTLIB LIB(PROMPTQ)\n"
                                          "click Run\n"
                                          "expect Create library\n"
                                          "quit\n");
  host.stop();
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_LT(run.seconds, 20.0);
  EXPECT_TRUE(fs::is_directory(hostRoot / "PROMPTOK")) << run.err;
  for (const char* library : {"PROMPTNO", "PROMPTQ"}) EXPECT_FALSE(fs::exists(hostRoot / library)) << library;
  EXPECT_EQ(run.err.find("QBasicTimer"), std::string::npos) << run.err;
  keep("prompt.png", "road-organizer-prompt.png");
  keep("prompted.png", "road-organizer-prompted.png");
  keep("cancelled.png", "road-organizer-prompt-cancelled.png");
}

// Both boxes of the command entry bar stand on the dialog background: the
// command box's entry area shows the colour the window shows between the
// boxes, not the white of an entry field.
TEST_F(OrganizerRoad, TheEntryBarsBoxesStandOnTheDialogBackground) {
  const testsupport::ScriptRun run = desk({}, "expect Project Organizer\n"
                                              "dump\n"
                                              "shot " + picture("entrybar.png") + "\n"
                                              "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  // The place of a control in the dump: "x,y wxh" at the end of its line.
  const auto place = [&run](const std::string& name) {
    const size_t at = run.out.find("\"" + name + "\"");
    int x = 0, y = 0, w = 0, h = 0;
    if (at != std::string::npos) {
      const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
      std::sscanf(line.c_str() + line.rfind(' ', line.rfind(' ') - 1) + 1, "%d,%d %dx%d", &x, &y, &w, &h);
    }
    return std::array<int, 4>{x, y, w, h};
  };
  const auto server = place("entryServer"), command = place("entryCommand");
  ASSERT_GT(server[2], 0) << run.out;
  ASSERT_GT(command[2], 0) << run.out;
  const QImage shot(QString::fromStdString(picture("entrybar.png")));
  ASSERT_FALSE(shot.isNull());
  const QColor background = shot.pixelColor((server[0] + server[2] + command[0]) / 2, command[1] + command[3] / 2);
  const QColor entryArea = shot.pixelColor(command[0] + command[2] / 2, command[1] + command[3] / 2);
  EXPECT_EQ(entryArea.name(), background.name());
  EXPECT_NE(entryArea, QColor(Qt::white));
  keep("entrybar.png", "road-organizer-entry-bar.png");
}

// The window's keys act wherever the focus is but in the command box, whose
// keys are its own while it has the focus.
TEST_F(OrganizerRoad, TheWindowsKeysRestWhileTheCommandBoxHasTheFocus) {
  const testsupport::ScriptRun run = desk({},
                                          "expect Project Organizer\n"
                                          "click AT 20 8 IN entryCommand\n"
                                          "type ab\n"
                                          "key Ctrl+N\n"
                                          "expect-not New Project\n"
                                          "click AT 20 20 IN tree\n"
                                          "key Ctrl+N\n"
                                          "expect New Project\n"
                                          "click Cancel\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
}

// The columns dialog decides over the project's switches: a project that
// shows neither the location nor the date gets both once the user changes
// the columns and presses OK, as both stand in the shown list.
TEST_F(OrganizerRoad, TheColumnsOkedInTheDialogComeIntoTheViewWhateverTheProjectsSwitches) {
  const fs::path sources = payProject("OPTION: SHOWCONTEXT N\n");
  const testsupport::ScriptRun run = desk({"PAY"},
                                          "expect PAY - Project Organizer\n"
                                          "click " + sources.string() + "\\*\n"
                                          "expect prog2.rpgle\n"
                                          "expect Description\n"
                                          "expect-not Location\n"
                                          "expect-not Last changed\n"
                                          "menu View > Columns...\n"
                                          "click Description\n"
                                          "click Hide >>\n"
                                          "click OK\n"
                                          "expect Location\n"
                                          "expect Last changed\n"
                                          "expect-not Description\n"
                                          "shot " + picture("columns.png") + "\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("columns.png", "road-organizer-columns.png");
}

// A listing stopped while it reads a large folder keeps the rows read so far
// and ends with the cancelled text, as a stopped Refresh does.
TEST_F(OrganizerRoad, AStoppedListingEndsWithTheCancelledText) {
  const testsupport::ScriptRun run = onBigFolder("click Stop\n"
                                                 "expect The request was cancelled.\n"
                                                 "expect-not The listing was stopped.\n"
                                                 "shot " + picture("stopped.png") + "\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("stopped.png", "road-organizer-stopped.png");
}

// Refresh stopped while it lists every filter again keeps the rows read so
// far and ends with the cancelled text, not with the listing's.
TEST_F(OrganizerRoad, AStoppedRefreshEndsWithTheCancelledText) {
  // The first listing of the big folder ends before Refresh is chosen: up to
  // 15 s, as a loaded or instrumented build lists it slowly.
  const testsupport::ScriptRun run = onBigFolder("wait 10000\n"
                                                 "expect 20000 items are listed for\n"
                                                 "menu List > Refresh\n"
                                                 "click Stop\n"
                                                 "expect The request was cancelled.\n"
                                                 "expect-not 20000 items are listed for\n"
                                                 "shot " + picture("refresh-stopped.png") + "\n"
                                                 "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("refresh-stopped.png", "road-organizer-refresh-stopped.png");
}

// A filter expanded while its own listing still runs stays collapsed, and
// the tool bar says so: Expand stays offered, Collapse does not; once the
// listing ended it expands.
TEST_F(OrganizerRoad, AFilterExpandedWhileTheWindowIsBusyStaysCollapsed) {
  const fs::path big = bigFolder();
  fs::create_directories(big / "sub");
  fs::create_directories(projects());
  const std::string filter = big.string() + "\\*.rpgle", sub = big.string() + "\\sub\\*.rpgle";
  std::ofstream(projects() / "PAY.WPJ") << "TYPE: MERROW_PROJECT\nFILTER: LOC " << filter << "\n";
  const testsupport::ScriptRun run = desk({"PAY"},
                                          "expect PAY - Project Organizer\n"
                                          "click " + filter + "\n"
                                          "click Expand\n"
                                          "dump\n"
                                          "shot " + picture("busy.png") + "\n"
                                          "click Stop\n"
                                          "expect The request was cancelled.\n"
                                          "click Expand\n"
                                          "expect " + sub + "\n"
                                          "dump\n"
                                          "shot " + picture("expanded.png") + "\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("busy.png", "road-organizer-busy-expand.png");
  keep("expanded.png", "road-organizer-busy-expanded.png");
  // Each dump: whether the subfolder shows under the filter, and the two
  // buttons' states.
  std::string subShown = sub;
  for (size_t at = 0; (at = subShown.find('\\', at)) != std::string::npos; at += 2) subShown.insert(at, 1, '\\');
  std::vector<std::string> seen;
  const std::string window = "QMainWindow \"\" \"PAY - Project Organizer\"";
  for (size_t at = run.out.find(window); at != std::string::npos;) {
    const size_t next = run.out.find(window, at + 1);
    const std::string dump = run.out.substr(at, next == std::string::npos ? std::string::npos : next - at);
    std::string state = dump.find("\"" + subShown + "\"") != std::string::npos ? "open" : "closed";
    for (const char* button : {"\"Collapse\" ", "\"Expand\" "}) {
      const size_t b = dump.find(button) + std::string(button).size();
      state += " " + dump.substr(b, dump.find(' ', b) - b);
    }
    seen.push_back(state);
    at = next;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"closed disabled enabled", "open enabled disabled"})) << run.out;
}

// The tool bar's Collapse and Expand follow the tree: a folder collapsed by
// its mark while one of its subfolders is current, and an expanded filter
// changed to another folder, each leave the filter current and collapsed.
TEST_F(OrganizerRoad, CollapseAndExpandFollowACollapsedOrChangedFilter) {
  const fs::path work = account_.work();
  fs::create_directories(work / "one" / "sub");
  fs::create_directories(work / "two" / "deeper");
  std::ofstream(work / "one" / "sub" / "deep.rpgle") << "     C                   EVAL      *INLR = *ON\n";
  fs::create_directories(projects());
  const std::string one = work.string() + "/one\\*", sub = work.string() + "/one\\sub\\*";
  std::ofstream(projects() / "PAY.WPJ") << "TYPE: MERROW_PROJECT\nFILTER: LOC " << one << "\n";
  const testsupport::ScriptRun run = desk({"PAY"},
                                          "expect PAY - Project Organizer\n"
                                          "click " + one + "\n"
                                          "click Expand\n"
                                          "click " + sub + "\n"
                                          "expect deep.rpgle\n"
                                          "dump\n"
                                          // The mark before the filter, as a user clicks it.
                                          "click AT 10 45 IN tree\n"
                                          "wait 300\n"
                                          "dump\n"
                                          "shot " + picture("collapsed.png") + "\n"
                                          "click Expand\n"
                                          "expect " + sub + "\n"
                                          "dump\n"
                                          "menu Filters > Change...\n"
                                          "expect Change Local File Filter\n"
                                          "key Ctrl+A\n"
                                          "type " + work.string() + "/two\\\n"
                                          "click OK\n"
                                          "expect " + work.string() + "/two\\*\n"
                                          "dump\n"
                                          "shot " + picture("changed.png") + "\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("collapsed.png", "road-organizer-collapsed.png");
  keep("changed.png", "road-organizer-changed.png");
  // Each dump: the current tree item, then the two buttons' states.
  std::vector<std::string> seen;
  for (size_t at = run.out.find("QTreeWidget \"tree\""); at != std::string::npos;
       at = run.out.find("QTreeWidget \"tree\"", at + 1)) {
    const size_t selected = run.out.find(" selected\n", at);
    const size_t start = run.out.rfind("- item \"", selected) + 8;
    std::string state = run.out.substr(start, run.out.find('"', start) - start);
    for (const char* button : {"\"Collapse\" ", "\"Expand\" "}) {
      const size_t b = run.out.find(button, at) + std::string(button).size();
      state += " " + run.out.substr(b, run.out.find(' ', b) - b);
    }
    seen.push_back(state);
  }
  const std::string oneShown = work.string() + "/one\\\\*", subShown = work.string() + "/one\\\\sub\\\\*";
  const std::string twoShown = work.string() + "/two\\\\*";
  EXPECT_EQ(seen, (std::vector<std::string>{subShown + " disabled disabled", oneShown + " disabled enabled",
                                            oneShown + " enabled disabled", twoShown + " disabled enabled"}))
      << run.out;
}

// Rows copied after the columns were put in another order come out in the
// view's order: the date moved up before the location is copied before it.
TEST_F(OrganizerRoad, CopiedRowsFollowTheColumnsAsTheViewOrdersThem) {
  const fs::path sources = payProject("OPTION: SHOWDATE    Y\n");
  std::string moves;
  for (int i = 0; i < 6; ++i) moves += "click Move up\n";  // from below Access key to below Keyword / text
  const testsupport::ScriptRun run = desk({"PAY"},
                                          "expect PAY - Project Organizer\n"
                                          "click " + sources.string() + "\\*\n"
                                          "expect prog2.rpgle\n"
                                          "menu View > Columns...\n"
                                          "click Last changed\n" + moves +
                                          "click OK\n"
                                          "expect prog2.rpgle\n"
                                          "menu List > Select all\n"
                                          "menu List > Copy rows\n"
                                          "click AT 10 10 IN entryCommand\n"
                                          "key Ctrl+V\n"
                                          "dump\n"
                                          "shot " + picture("copied.png") + "\n"
                                          "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("copied.png", "road-organizer-copied.png");
  // The command box holds the pasted rows: each name, then its date and
  // time, then its folder.
  const size_t at = run.out.find("QLineEdit \"\" \"prog1.rpgle ");
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::string pasted = run.out.substr(at, run.out.find('\n', at) - at);
  const size_t time = pasted.find(':'), folder = pasted.find(sources.string());
  ASSERT_NE(folder, std::string::npos) << pasted;
  EXPECT_LT(time, folder) << pasted;
}

// The Project menu offers Import and Export; a copy kept as a local file
// takes the extension ".WPJ", and read back in it comes into the projects
// folder under its own name and is the open project. Reading in a copy whose
// name the folder holds asks first; No leaves the file as it was.
TEST_F(OrganizerRoad, AProjectCopyIsKeptAsALocalFileAndReadBackIn) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  const fs::path copies = account_.work() / "copies";
  fs::create_directories(copies);
  const std::string kept = (copies / "KEEP.WPJ").string();
  const testsupport::ScriptRun run = desk({}, newProjectOnFolder("P1", sources) +
                                                  "menu Project > Export...\n"
                                                  "expect Keep a Project Copy\n"
                                                  "expect Project copy\n"
                                                  "key Ctrl+A\n"
                                                  "type <LOCAL>" + (copies / "KEEP.txt").string() + "\n"
                                                  "shot " + picture("export.png") + "\n"
                                                  "click OK\n"
                                                  "expect The project was copied to " + kept + ".\n"
                                                  "shot " + picture("exported.png") + "\n"
                                                  "menu Project > Import...\n"
                                                  "expect Read a Project Copy\n"
                                                  "key Ctrl+A\n"
                                                  "type <LOCAL>" + kept + "\n"
                                                  "click OK\n"
                                                  "expect KEEP - Project Organizer\n"
                                                  "expect The project copy " + kept + " was read in.\n"
                                                  "expect " + sources.string() + "/*\n"
                                                  "shot " + picture("imported.png") + "\n"
                                                  "menu Project > Import...\n"
                                                  "key Ctrl+A\n"
                                                  "type " + kept + "\n"
                                                  "click OK\n"
                                                  "expect already exists\n"
                                                  "shot " + picture("replace.png") + "\n"
                                                  "click No\n"
                                                  "expect The request was cancelled.\n"
                                                  "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_FALSE(fs::exists(copies / "KEEP.txt"));
  const std::string copy = testsupport::readFile(kept);
  EXPECT_NE(copy.find("TYPE: MERROW_PROJECT\n"), std::string::npos) << copy;
  EXPECT_NE(copy.find("FILTER: LOC " + sources.string() + "/*\n"), std::string::npos) << copy;
  EXPECT_EQ(testsupport::readFile(projects() / "KEEP.WPJ"), copy);
  EXPECT_EQ(testsupport::readFile(projects() / "P1.WPJ"), copy);
  // Every file was written whole: no temporary file stays beside one.
  for (const fs::path& folder : {copies, projects()})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().extension(), ".WPJ") << entry.path();
  keep("export.png", "road-organizer-export.png");
  keep("exported.png", "road-organizer-exported.png");
  keep("imported.png", "road-organizer-imported.png");
  keep("replace.png", "road-organizer-import-replace.png");
}

// A saved project is marked as a project under its own name: a filter on
// the projects folder lists it, and its properties give its description.
// The file built beside it during the save leaves nothing in the settings.
TEST_F(OrganizerRoad, ASavedProjectKeepsItsTypeAndDescriptionUnderItsOwnName) {
  const fs::path sources = sourcesWith({"prog1.rpgle"});
  fs::create_directories(projects());
  const testsupport::ScriptRun run = desk(
      {},
      newProjectOnFolder("KEPT", sources) +
      "expect prog1.rpgle\n"
      "menu Filters > Add local files...\n"
      "expect Add Local Files to Project\n"
      "key Ctrl+A\n"
      "type " + projects().string() + "\n"
      "click OK\n"
      "expect KEPT.WPJ\n"
      "popup KEPT.WPJ\n"
      "menu Properties...\n"
      "expect Host origin\n"
      "dump\n"
      "shot " + picture("project-properties.png") + "\n"
      "click Cancel\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  // The type box and the description field.
  EXPECT_NE(run.out.find("QComboBox \"\" \"WPJ\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLineEdit \"\" \"Merrow Project\""), std::string::npos) << run.out;
  keep("project-properties.png", "road-organizer-project-properties.png");
  std::string store;
  for (const auto& entry : fs::directory_iterator(settings() / "registry")) store += testsupport::readFile(entry.path());
  EXPECT_EQ(store.find(".saving"), std::string::npos) << store;
  const std::string project = fs::canonical(projects() / "KEPT.WPJ").string();
  EXPECT_NE(store.find(project), std::string::npos) << store;
}

TEST_F(OrganizerRoad, AProjectThatDoesNotExistIsNamedInABoxOverThePaintedWindow) {
  const testsupport::ScriptRun run = desk({"NOPROJ"},
                                          "expect does not exist.\n"
                                          "shot " + picture("missing.png") + "\n"
                                          "click OK\n"
                                          "expect Project Organizer\n"
                                          "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 0), "");
  EXPECT_NE(run.err.find("NOPROJ.WPJ does not exist."), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(projects() / "NOPROJ.WPJ"));
  keep("missing.png", "road-organizer-missing.png");
  keep("missing-2.png", "road-organizer-missing-2.png");
}

}  // namespace
