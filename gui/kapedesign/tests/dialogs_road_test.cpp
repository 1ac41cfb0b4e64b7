// The staged designer's dialogs as a user walks them on a fresh account:
// the tab order of a window's parts changed and saved, the preferences
// with the default server chosen (the project's server definitions follow
// it), the project and product information, and all of it found again at
// the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

testsupport::ScriptStart dialogsRun(const testsupport::FreshAccount& account, const std::string& run,
                                     std::vector<std::string> arguments = {}) {
  return designerStart(account, run, std::move(arguments), 120);
}

std::string dialogPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// Every one of the lines is in the text.
void expectAll(const std::string& text, std::initializer_list<const char*> lines) {
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(KapedesignDialogsRoad, TabOrderPreferencesAndProjectInformationAreKept) {
  testsupport::FreshAccount account("kapedesign-dialogs-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";

  // A new project: an entry field and a push button dropped on its window,
  // saved under a name; the push button goes first in the tab order and
  // loses its tab stop; the default server is chosen.
  const testsupport::ScriptRun first = testsupport::runScript(
      dialogsRun(account, "first"),
      "expect Untitled\nwait 3500\n"
      "click AT 30 10 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n"
      "click AT 30 244 IN palette\ndrag palette to glasspane AT 40 350\nwait 300\n"
      "click WIN000000B FrameWindowCanvas\n"
      "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop + "\nkey Enter\nexpect shop.ivg\n"
      "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\n"
      "popup CNV000000C\nclick Tab order...\nexpect Tab Order\n"
      "shot " + dialogPicture("kapedesign-taborder.png") + "\n"
      "click PSB000000E\nkey Ctrl+Up\n"
      "key Shift+F10\nclick Tab stop on or off\n"
      "shot " + dialogPicture("kapedesign-taborder-changed.png") + "\n"
      "click OK\n"
      "click WIN000000B FrameWindowCanvas\ndump\nmenu Project > Save\nwait 300\n"
      "menu Options > User preferences...\nexpect User Preferences\n"
      "click Show all notebook tabs\n"
      "click AT 20 10 IN servername\ntype myhost\n"
      "click AT 20 10 IN serveralias\ntype qsys1\n"
      "click TCP/IP\n"
      "shot " + dialogPicture("kapedesign-preferences.png") + "\n"
      "click OK\nexpect-not User Preferences\n"
      "click WIN000000B FrameWindowCanvas\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // The parts list shows the new order at once.
  EXPECT_NE(first.out.find("item \"PSB000000E PushButton\" row 0 column 0 level 2"), std::string::npos)
      << first.out;
  expectAll(testsupport::readFile(profile), {"Show all tabs=1\n", "DefaultServerName=myhost\n",
                                             "DefaultServerAlias=QSYS1\n", "DefaultServerProtocol=1\n",
                                             "Taborder Rect="});

  // The next start on the project: its new server definitions name the
  // default server; the tab order and the preferences are as they were
  // left; the server changed to SNA and a new alias rewrite the project's
  // definitions; the information names the project.
  const fs::path rst = account.work() / "SHOP.RST";
  const testsupport::ScriptRun again = testsupport::runScript(
      dialogsRun(account, "again", {shop}),
      "expect shop.ivg\n"
      "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\n"
      "popup CNV000000C\nclick Tab order...\nexpect Tab Order\ndump\nclick Cancel\n"
      "click WIN000000B FrameWindowCanvas\n"
      "menu Options > User preferences...\nexpect User Preferences\nexpect QSYS1\nexpect myhost\n"
      "click SNA (APPC)\nclick AT 20 10 IN serveralias\nkey Ctrl+A\ntype qsys2\n"
      "click OK\nexpect-not User Preferences\n"
      "click WIN000000B FrameWindowCanvas\n"
      "menu Help > Project and product version...\nexpect Project and Product Information\nexpect SHOP\n"
      "shot " + dialogPicture("kapedesign-projectinfo.png") + "\n"
      "click OK\n"
      // Cancel put the marks back, and so changed the parts: saved before the end.
      "click WIN000000B FrameWindowCanvas\nmenu Project > Save\nwait 300\nquit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  // The push button first, without its tab stop; the entry field keeps its.
  expectAll(again.out, {"\"PSB000000E\" row 0", "\"ENT000000D\" row 1", "\"X\" row 1 column 3"});
  EXPECT_EQ(again.out.find("\"X\" row 0 column 3"), std::string::npos) << again.out;
  expectAll(testsupport::readFile(profile),
            {"DefaultServerAlias=QSYS2\n", "DefaultServerProtocol=0\n", "User preferences dialog position="});
  expectAll(testsupport::readFile(rst), {"DEFINE_SERVER  SERVER_ALIAS_NAME( QSYS2 )\n",
                                         "REMOTE_LOCATION_NAME( myhost )\n", "NETWORK_PROTOCOL(*SNA)\n"});
}

// The preferences refuse an alias without a server and an alias that is no
// host name; the second box has a Help button that shows the alias's help
// and leaves the box open; nothing of the server is stored.
TEST(KapedesignDialogsRoad, ABadServerAliasIsToldWithItsHelp) {
  testsupport::FreshAccount account("kapedesign-alias-road");
  const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
  const testsupport::ScriptRun run = testsupport::runScript(
      dialogsRun(account, "alias"),
      "expect Untitled\nwait 2000\n"
      "click WIN000000B FrameWindowCanvas\n"
      "menu Options > User preferences...\nexpect User Preferences\n"
      "click AT 20 10 IN serveralias\ntype qsys1\nclick OK\n"
      "expect A server alias needs the name of its server.\nkey Enter\n"
      "click AT 20 10 IN servername\ntype myhost\n"
      "click AT 20 10 IN serveralias\nkey Ctrl+A\ntype 1bad\nclick OK\n"
      "expect (6231-16950)\ndump\n"
      "shot " + dialogPicture("kapedesign-preferences-alias.png") + "\n"
      "click Help\nexpect Server alias not valid\n"
      "shot " + dialogPicture("kapedesign-preferences-alias-help.png") + "\n"
      "expect (6231-16950)\nclick OK\nexpect User Preferences\nexpect 1BAD\n"
      "click Cancel\nexpect-not User Preferences\n"
      "click WIN000000B FrameWindowCanvas\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The box of the bad alias: OK and Help.
  const std::size_t box = run.out.find("\"The server alias is not a valid host name");
  ASSERT_NE(box, std::string::npos) << run.out;
  const std::string buttons = run.out.substr(box, 400);
  expectAll(buttons, {"QPushButton \"\" \"OK\"", "QPushButton \"\" \"Help\""});
  const std::string stored = testsupport::readFile(profile);
  EXPECT_EQ(stored.find("DefaultServerName=myhost"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("DefaultServerAlias=1BAD"), std::string::npos) << stored;
}

}  // namespace

namespace {

// Project > Project organizer...: the open dialog, and the organizer
// started on the chosen project file with "/GUI", the name one argument
// however it is spelt; Cancel starts nothing.
TEST(KapedesignDialogsRoad, TheProjectOrganizerStartsOnTheChosenProjectFile) {
  testsupport::FreshAccount account("kapedesign-organizer-road");
  // An organizer of the user's path that notes each start: its arguments,
  // each followed by "|", one start to a line.
  const fs::path bin = account.path() / "bin", starts = account.path() / "organizer-starts";
  fs::create_directories(bin);
  std::ofstream(bin / "kapeporg") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done >> '" << starts.string()
                                  << "'\necho >> '" << starts.string() << "'\n";
  fs::permissions(bin / "kapeporg", fs::perms::owner_all);
  testsupport::ScriptStart start = dialogsRun(account, "organizer");
  const char* path = std::getenv("PATH");
  start.environment.emplace_back("PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
  const std::string shop = (account.work() / "my shop.ivg").string();
  const std::string shot = dialogPicture("kapedesign-organizer-open.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 2000\nclick WIN000000B FrameWindowCanvas\n"
             "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop + "\nkey Enter\nexpect my shop.ivg\n"
             "click WIN000000B FrameWindowCanvas\nmenu Project > Project organizer...\nexpect Open Project\nclick Cancel\nexpect-not Open Project\n"
             "click WIN000000B FrameWindowCanvas\nmenu Project > Project organizer...\nexpect Open Project\nkey Ctrl+A\ntype " + shop +
             "\nshot " + shot + "\nkey Enter\nexpect-not Open Project\nwait 1000\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.out;
  for (int i = 0; i < 50 && testsupport::readFile(starts).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(testsupport::readFile(starts), shop + "|/GUI|\n");
}

}  // namespace
