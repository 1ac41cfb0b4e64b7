// What a new user meets first in the staged designer on a fresh account:
// names typed in the Save As dialog read as a shell reads them, one entry
// in Recent projects for one project, no save question for a project nobody
// touched, the parts list following a notebook while the design window is
// closed, and the Help menu's web pages opened by the desktop's opener or
// said why not.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string newUserPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// The main window takes the menus again through its parts list.
const std::string kBack = "click AT 100 9 IN partslist\n";

// The untitled project saved under the name typed in Save As.
std::string saveAs(const std::string& typed, const std::string& shown) {
  return "expect Untitled\nwait 3000\n" + kBack + "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
         typed + "\nkey Enter\nexpect " + shown + "\nwait 500\n";
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST(KapedesignNewUserRoad, TypedNamesAreReadAsTheShellReadsThemAndListedOnce) {
  testsupport::FreshAccount account("kapedesign-newuser-road");
  // "~" is the home folder, as the guide's example has it.
  fs::create_directories(account.home() / "greet");
  const testsupport::ScriptRun home =
      testsupport::runScript(designerStart(account, "home"), saveAs("~/greet/greet.ivg", "greet.ivg") + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(home, 0), "") << home.err << home.out;
  EXPECT_TRUE(fs::is_regular_file(account.home() / "greet" / "greet.ivg"));
  EXPECT_TRUE(fs::is_regular_file(account.home() / "greet" / "GREET.ODF"));

  // A bare name lands in the folder the designer was started in, which the
  // dialog shows.
  const std::string dialog = newUserPicture("kapedesign-newuser-saveas.png");
  const testsupport::ScriptRun bare = testsupport::runScript(
      designerStart(account, "bare"), "expect Untitled\nwait 3000\n" + kBack +
                                          "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype shop.ivg\n"
                                          "dump\nshot " + dialog + "\nkey Enter\nexpect shop.ivg\nwait 500\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(bare, 0), "") << bare.err << bare.out;
  EXPECT_NE(bare.out.find((account.work() / "*.ivg").string()), std::string::npos) << bare.out;
  EXPECT_TRUE(fs::is_regular_file(account.work() / "shop.ivg"));
  EXPECT_TRUE(fs::is_regular_file(account.work() / "SHOP.ODF"));

  // Opened again by its relative name, the project is still one entry of
  // Recent projects, by its full name.
  const testsupport::ScriptRun again = testsupport::runScript(
      designerStart(account, "again", {"shop.ivg"}),
      "expect shop.ivg\nwait 3000\n" + kBack + "menu Project\nwait 300\ndump\nkey Escape\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(again, 0), "") << again.err << again.out;
  EXPECT_EQ(count(again.out, "shop.ivg\"\n"), 1u) << again.out;
  EXPECT_NE(again.out.find(" " + (account.work() / "shop.ivg").string() + "\""), std::string::npos) << again.out;
  EXPECT_NE(again.out.find(" " + (account.home() / "greet" / "greet.ivg").string() + "\""), std::string::npos)
      << again.out;
}

TEST(KapedesignNewUserRoad, NewAfterAnUntouchedNonGuiProjectAsksNothing) {
  testsupport::FreshAccount account("kapedesign-newuser-road");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account), "expect Untitled\nwait 3000\n" + kBack +
                                  "menu Project > New non-GUI\nwait 2000\nclick AT 300 200 IN partslist\n"
                                  "menu Project > New\nwait 2000\ndump\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_EQ(run.out.find("Save it under a name?"), std::string::npos) << run.out;
  // The new project has its window's design window again.
  EXPECT_NE(run.out.find("QWidget \"designframe\""), std::string::npos) << run.out;
}

TEST(KapedesignNewUserRoad, ThePartsListShowsANotebooksTextWhileTheDesignWindowIsClosed) {
  testsupport::FreshAccount account("kapedesign-newuser-road");
  const std::string list = newUserPicture("kapedesign-newuser-partslist.png");
  // Shift+F10 on the design window's title opens the window's pop-up menu.
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\nclick AT 30 244 IN palette\ndrag palette to glasspane AT 40 60\nwait 300\n"
      "click AT 250 5 IN glasspane\nkey Shift+F10\nwait 300\nmenu Close\nwait 1000\n"
      "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
      "popup PSB000000D PushButton\nmenu Settings\nexpect Push Button Settings\nwait 300\n"
      "click PushButton\nkey Ctrl+A\ntype Go\nclick OK\nwait 500\ndump\nshot " + list + "\n" + kBack +
          "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("- item \"PSB000000D Go\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("- item \"PSB000000D PushButton\"", run.out.find("Push Button Settings")),
            std::string::npos)
      << run.out;
}

TEST(KapedesignNewUserRoad, HelpWebPagesOpenThroughTheDesktopsOpenerOrSayWhyNot) {
  testsupport::FreshAccount account("kapedesign-newuser-road");
  // An opener that notes the address it was given.
  const fs::path bin = account.path() / "bin";
  fs::create_directories(bin);
  const fs::path opened = account.path() / "opened";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" >> " << opened.string() << "\n";
  ::chmod((bin / "xdg-open").c_str(), 0755);
  testsupport::ScriptStart withOpener = designerStart(account, "opener");
  withOpener.environment.push_back({"PATH", bin.string() + ":/usr/bin:/bin"});
  const testsupport::ScriptRun shown = testsupport::runScript(
      withOpener, "expect Untitled\nwait 3000\n" + kBack + "menu Help > Product home page\nwait 500\n" + kBack +
                      "menu Help > Support page\nwait 1000\ndump\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(shown, 0), "") << shown.err << shown.out;
  EXPECT_EQ(shown.out.find("cannot be opened"), std::string::npos) << shown.out;
  EXPECT_EQ(testsupport::readFile(opened),
            "https://ostrin.example/software/ad/plenvo\nhttps://ostrin.example/software/ad/plenvo/support\n");

  // Without an opener the page says why it does not show.
  const fs::path empty = account.path() / "nobin";
  fs::create_directories(empty);
  testsupport::ScriptStart without = designerStart(account, "without");
  without.environment.push_back({"PATH", empty.string()});
  const std::string box = newUserPicture("kapedesign-newuser-noopener.png");
  const testsupport::ScriptRun told = testsupport::runScript(
      without, "expect Untitled\nwait 3000\n" + kBack +
                   "menu Help > Download page\nexpect The web page cannot be opened\ndump\nshot " + box +
                   "\nkey Enter\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(told, 0), "") << told.err << told.out;
  EXPECT_NE(told.out.find("The web page cannot be opened: "
                          "https://ostrin.example/software/ad/plenvo/download/downwind.htm: the program xdg-open"),
            std::string::npos)
      << told.out;
}

}  // namespace
