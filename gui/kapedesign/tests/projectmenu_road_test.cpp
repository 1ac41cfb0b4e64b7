// The Project, View and Host menus of the staged designer on a fresh
// account, one project through them all: its button's press linked to an
// action subroutine and saved; started again on the project, Save as...
// left with Esc, the action subroutine dialog listing and marking the
// linked subroutine, the build flow's three dialogs, Compile showing the
// compiler's message in the error list, the parts-list views, and the host
// information and server logon tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "gui/kapedesign/tests/rpglines.h"
#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace projectmenuroad {
namespace {

namespace fs = std::filesystem;

std::string picture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

std::string designCommand(const testsupport::FreshAccount& account, std::vector<std::string> arguments) {
  testsupport::ScriptStart s = account.start(DESIGNCMD, std::move(arguments));
  s.folder = account.path() / "cmd";
  fs::create_directories(s.folder);
  const testsupport::ScriptRun run = testsupport::runScript(s, "");
  return run.status == 0 ? run.out : "";
}

testsupport::ScriptStart designer(const testsupport::FreshAccount& account, const std::string& run,
                                     std::vector<std::string> arguments = {}) {
  return designerStart(account, run, std::move(arguments), 150);
}

TEST(KapedesignProjectMenuRoad, EveryProjectItemDoesItsWorkOnAFreshAccount) {
  testsupport::FreshAccount account("kapedesign-project-road");
  const fs::path shop = account.work() / "shop.ivg";

  // The project made: a button on the window, both renamed by the command
  // interface, its press linked from the Selected menu, saved.
  auto first = std::async(std::launch::async, [&] {
    return testsupport::runScript(designer(account, "first"),
                                  "expect Untitled\nwait 6000\nclick ORD FrameWindowCanvas\nkey Right\nkey Down\n"
                                  "key Right\nexpect OKB PushButton\nclick OKB PushButton\n"
                                  "menu Selected > Events > PRESS\nexpect " + actionLine("OKB", "PRESS", "ORD") + "\n"
                                  "click ORD FrameWindowCanvas\nmenu Project > Save\nexpect The project was saved\n"
                                  "wait 300\nquit\n");
  });
  bool answered = false;
  for (int i = 0; i < 150 && !answered; ++i) {
    answered = !designCommand(account, {"project", "get", "projectfilename"}).empty();
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_TRUE(answered);
  ASSERT_EQ(designCommand(account, {"project", "saveas", shop.string()}), "0\n1\n");
  ASSERT_EQ(designCommand(account, {"part", "createchild", "11.12 KAPESPushButton"}), "0\n11.12.13\n");
  ASSERT_EQ(designCommand(account, {"part", "setname", "11.12.13 OKB"}), "0\n1\n");
  ASSERT_EQ(designCommand(account, {"part", "setname", "11 ORD"}), "0\n1\n");
  const testsupport::ScriptRun made = first.get();
  ASSERT_EQ(testsupport::scriptProblems(made, 0), "") << made.err << made.out;
  const fs::path source = account.work() / "SHOP.WZN";
  ASSERT_NE(testsupport::readFile(source).find(actionLine("OKB", "PRESS", "ORD")), std::string::npos);

  // A statement the compiler does not know, in the subroutine (its last
  // line closes it).
  std::string text = testsupport::readFile(source);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text.insert(text.rfind('\n') + 1, "WRONG\n");
  std::ofstream(source) << text << "\n";

  const std::string main = "click ORD FrameWindowCanvas\n";
  const std::string views = picture("kapedesign-view-details.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      designer(account, "second", {shop.string()}),
      "expect shop.ivg\n" + main +
          // Esc leaves the save dialog, nothing saved.
          "menu Project > Save as...\nexpect Save Project As\nkey Escape\nexpect-not Save Project As\n" + main +
          // The action subroutines of the program source, the linked one
          // marked once its part event is chosen.
          "menu Project > Action subroutines...\nexpect OKB+PRESS+ORD\nclick ORD\nwait 300\nclick OKB\nwait 300\n"
          "click * PRESS\nwait 300\nexpect * OKB+PRESS+ORD\nshot " +
          picture("kapedesign-action-subroutines.png") + "\nclick Close\nwait 300\n" + main +
          // The build flow's dialogs: OK stores, Esc leaves.
          "menu Project > Build options...\nexpect Options of the build:\nkey Ctrl+A\ntype /GL 12 /Ti\nshot " +
          picture("kapedesign-build-options.png") + "\nkey Enter\nexpect-not Options of the build:\n" + main +
          "menu Project > Java build options...\nexpect Options of the build:\ntype /JC\nkey Escape\n"
          "expect-not Options of the build:\n" + main +
          "menu Project > Command parameters...\nexpect Parameters of the application\ntype A B\nclick OK\n"
          "expect-not Parameters of the application\n" + main +
          // Compile: the compiler's message in the error list.
          "menu Project > Compile\nexpect GUI0006E not a specification of a fixed-form RPG source: WRONG\nshot " +
          picture("kapedesign-compile-errors.png") + "\n" + main +
          "menu Project\ndump\nkey Escape\n" + main +
          // The parts-list views: windows only (no key opens a window's
          // parts there), then the tree by text.
          "key Right\nkey Down\nkey Right\nexpect OKB PushButton\nmenu View > Parts list by name\n"
          "expect-not OKB PushButton\n" + main + "key Ctrl+*\nkey Right\nkey Down\nkey Right\nwait 300\n"
          "expect-not OKB PushButton\nexpect ORD FrameWindowCanvas\n" + main + "menu View > Parts list details\n" + main +
          "key Right\nkey Down\nkey Right\nexpect OKB PushButton\nshot " + views + "\n" + main +
          // The host tools of the project's server definitions.
          "menu Host > Host information...\nexpect The server definitions define no server.\nshot " +
          picture("kapedesign-host-information.png") + "\n" + main +
          "menu Host > Server logon...\nexpect No server is defined.\n" + main + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // Java debug has no debugger here: disabled.
  EXPECT_NE(run.out.find("- menu \"Java debug\" disabled"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- menu \"Compile\"\n"), std::string::npos) << run.out;

  const std::string project = testsupport::readFile(shop);
  EXPECT_NE(project.find("buildoptions=/GL 12 /Ti\n"), std::string::npos) << project;
  EXPECT_EQ(project.find("buildoptionsjava="), std::string::npos) << project;
  EXPECT_NE(project.find("parameters=A B\n"), std::string::npos) << project;
  // The compile's language library went again; the save dialog saved nothing.
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.act"));
  EXPECT_FALSE(fs::exists(account.work() / "_TMP_"));

}

// Show listing is offered once a build left its listing beside the project
// file, and opens it in the source editor, read-only.
TEST(KapedesignProjectMenuRoad, ShowListingOpensTheBuildsListingInTheSourceEditor) {
  testsupport::FreshAccount account("kapedesign-listing-road");
  const fs::path shop = account.work() / "shop.ivg";
  const std::string main = "click AT 100 9 IN partslist\n";
  const testsupport::ScriptRun before = testsupport::runScript(
      designer(account, "before"), "expect Untitled\nwait 3000\n" + main +
                                       "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
                                       shop.string() + "\nkey Enter\nexpect shop.ivg\n" + main +
                                       "menu Project\ndump\nkey Escape\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(before, 0), "") << before.err << before.out;
  EXPECT_NE(before.out.find("- menu \"Show listing\" disabled"), std::string::npos) << before.out;

  std::ofstream(account.work() / "SHOP.lst") << "LISTING OF SHOP\n     1 FIRST LINE OF THE LISTING\n";
  const fs::path shown = picture("kapedesign-show-listing.png");
  fs::remove(shown);
  const fs::path editorScript = account.path() / "listing.ui";
  std::ofstream(editorScript) << "expect FIRST LINE OF THE LISTING\ndump\nshot " << shown.string() << "\nquit\n";
  testsupport::ScriptStart start = designer(account, "after", {shop.string()});
  start.environment.push_back({"OSTRIN_UI_CHILD_SCRIPT", editorScript.string()});
  const testsupport::ScriptRun after = testsupport::runScript(
      start, "expect shop.ivg\n" + main + "menu Project\ndump\nkey Escape\n" + main +
                 "menu Project > Show listing\nwait 3000\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(after, 0), "") << after.err << after.out;
  EXPECT_NE(after.out.find("- menu \"Show listing\"\n"), std::string::npos) << after.out;
  // The editor shows the listing (its picture is written once it does).
  for (int i = 0; i < 100 && !fs::exists(shown); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(fs::exists(shown));
  EXPECT_EQ(testsupport::readFile(account.work() / "SHOP.lst"),
            "LISTING OF SHOP\n     1 FIRST LINE OF THE LISTING\n");
}

}  // namespace
}  // namespace projectmenuroad
