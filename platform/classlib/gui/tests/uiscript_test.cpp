// The UI script player driving the playground program from its own start:
// every line kind, a modal dialog and a message box answered by their
// buttons, the dump of the window against its golden text, the shots of
// every window, and the lines that cannot be carried out (status 3, the
// line's number and what stood in the way, the waits bounded).
#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <sstream>

#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

// The "seen:" lines of the playground's output, in order.
std::vector<std::string> seenLines(const std::string& out) {
  std::vector<std::string> seen;
  std::istringstream in(out);
  // Only a prefix at position 0 counts, so a line that merely mentions "seen: " further on is left
  // out. The prefix is six characters long: "seen: pressed 1" gives "pressed 1".
  for (std::string line; std::getline(in, line);)
    if (line.rfind("seen: ", 0) == 0) seen.push_back(line.substr(6));
  return seen;
}

// Each test gets its own fixture and with it a fresh dir_. Tests that need to set more than the
// folder fill in a ScriptStart themselves.
class UiScript : public ::testing::Test {
protected:
  // Touches no member, only its arguments and locals, because the table test below calls it from
  // several threads at once. Runs that overlap each pass a folder of their own rather than dir_.
  testsupport::ScriptRun play(const std::string& script, const fs::path& folder) {
    testsupport::ScriptStart start;
    start.program = UIPLAYGROUND;
    start.folder = folder;
    return testsupport::runScript(start, script);
  }
  testsupport::ScriptRun play(const std::string& script) { return play(script, dir_.path()); }
  testsupport::UserDirs dir_{"uiscript"};
};

TEST_F(UiScript, EveryLineKindReachesTheControlsAsAUserWouldDoIt) {
  const fs::path shot = dir_.path() / "playground";
  // Some lines check more than themselves. "expect-not Done later" stands before "click Later", so
  // the text found afterwards must come from that click. "click C1" and "double B1" name text
  // drawn inside the cells control, not a control of its own.
  const testsupport::ScriptRun run = play(
      "# the controls one by one\n"
      "\n"
      "menu Edit > Mark > Second\n"
      "click Press\n"
      "click Press\n"
      "click Check me\n"
      "click Blue\n"
      "click AT 5 5 IN entry\n"
      "type Hello World\n"
      "expect Hello World\n"
      "click beta\n"
      "key Down\n"
      "select alpha\n"
      "double gamma\n"
      "click one\n"
      "click three\n"
      "select two\n"
      "click Details\n"
      "double Leaf\n"
      "click AT 50 25 IN cells\n"
      "click C1\n"
      "double B1\n"
      "popup A1\n"
      "click Paste\n"
      "popup A2\n"
      "menu Cut\n"
      "expect-not Done later\n"
      "click Later\n"
      "expect Done later\n"
      "wait 50\n"
      "shot " + shot.string() + ".png\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 4), "");
  // The whole list is compared, so a missing, extra or reordered event fails. One script line may
  // give two entries: "double gamma" gives "list gamma" and then "list entered gamma". Others give
  // none, as "click Details" and "click one" do. "key Down" after "click beta" moves the list on
  // to gamma.
  EXPECT_EQ(seenLines(run.out),
            (std::vector<std::string>{"mark second", "pressed 1", "pressed 2", "check on", "colour blue",
                                      "list beta", "list gamma", "list alpha", "list gamma", "list entered gamma",
                                      "combo three", "combo two", "tree cursor Leaf", "tree entered Leaf",
                                      "cells clicked at 50 25 in B2", "cells clicked at 100 10 in C1",
                                      "cells clicked at 60 10 in B1", "cells double-clicked", "popup paste",
                                      "popup cut", "later done", "ended"}));
  EXPECT_TRUE(fs::exists(shot.string() + ".png"));
  testsupport::keepPicture(shot.string() + ".png", TEST_OUTPUT_DIR, "uiscript-playground.png");
}

// The script must go on while a modal window is still waiting. If "click Ask" held the script up
// until the box was closed, the "click Yes" that closes it would never be reached.
TEST_F(UiScript, ModalDialogsAndMessageBoxesAreAnsweredByTheirControls) {
  // Kept without its extension, since the second window's picture puts "-2" before it: modal.png
  // and modal-2.png.
  const fs::path shot = dir_.path() / "modal";
  const testsupport::ScriptRun run = play(
      "click Ask\n"
      "expect Go on?\n"
      "click Yes\n"
      "click Ask\n"
      "click No\n"
      "menu File > Open...\n"
      "type report.txt\n"
      "shot " + shot.string() + ".png\n"
      "key Enter\n"
      "menu File > Open...\n"
      "click Cancel\n"
      "menu File > Quit\n");
  // There is no quit line here. The program's own Quit item ends the run, and the status is 4 just
  // as in the test that ends with quit.
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_EQ(seenLines(run.out), (std::vector<std::string>{"answer yes", "answer no", "opened report.txt",
                                                          "open cancelled", "quit chosen", "ended"}));
  // The dialog is the active window, the frame behind it the second one.
  EXPECT_TRUE(fs::exists(shot.string() + ".png"));
  EXPECT_TRUE(fs::exists(shot.string() + "-2.png"));
  for (const char* suffix : {".png", "-2.png"})
    testsupport::keepPicture(shot.string() + suffix, TEST_OUTPUT_DIR, std::string("uiscript-modal") + suffix);
}

TEST_F(UiScript, TheDumpListsWidgetsTabsItemsAndDrawnElements) {
  const testsupport::ScriptRun run = play("click Details\ndump\nquit\n");
  // Stops here on a bad status, so that the output of a failed run is neither compared nor written
  // out as a new dump.
  ASSERT_EQ(run.status, 4) << run.err;
  std::string dump;
  std::istringstream in(run.out);
  // The output mixes the playground's reports with the dump, so every line that is not a report is
  // taken as dump. getline drops the line end, which is put back to match the golden text.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("seen: ", 0) != 0) dump += line + "\n";
  const std::string golden = testsupport::readFile(fs::path(FIXTURES_DIR) / "playground.dump");
  EXPECT_EQ(dump, golden);
  // On a mismatch the actual dump is left in the output folder, ready to be compared with the
  // golden file, which itself stays untouched.
  if (dump != golden) std::ofstream(fs::path(TEST_OUTPUT_DIR) / "playground.dump") << dump;
}

TEST_F(UiScript, ALineThatCannotBeCarriedOutEndsTheProgramWithItsLineAndStatus3) {
  struct Case {
    const char* script;
    const char* message;
    // The lower bound is inclusive and the upper one exclusive. The lower bound proves that the
    // player kept waiting for the control or text instead of giving up at its first look.
    double atLeast, below;  // seconds the run may take
  };
  const Case cases[] = {
      {"# first\nbogus line\n", "ui-script: line 2: unknown line 'bogus line'\n", 0, 5},
      {"wait 10001\n", "ui-script: line 1: wait takes 0 to 10000 milliseconds\n", 0, 5},
      {"key Hyper+X\n", "ui-script: line 1: unknown key 'Hyper+X'\n", 0, 5},
      {"click AT 1 two IN cells\n", "ui-script: line 1: click AT needs X Y as numbers\n", 0, 5},
      {"move 10\n", "ui-script: line 1: move needs X Y as numbers\n", 0, 5},
      {"click Press\nclick Nowhere\n", "ui-script: line 2: nothing shows 'Nowhere'\n", 9.5, 14},
      {"click Never\n", "ui-script: line 1: 'Never' is disabled\n", 9.5, 14},
      {"menu File > Nothing\n", "ui-script: line 1: no item 'Nothing' in 'File'\n", 9.5, 14},
      {"click AT 1 1 IN nowhere\n", "ui-script: line 1: no control named 'nowhere' is shown\n", 9.5, 14},
      {"expect Nothing like it\n", "ui-script: line 1: no window shows 'Nothing like it'\n", 4.5, 9},
      {"expect-not Press\n", "ui-script: line 1: a window still shows 'Press'\n", 4.5, 9},
      {"drop /tmp/x.item to cells\n", "ui-script: line 1: drop needs FILE on NAME [AT X Y] [key KEY]\n", 0, 5},
      {"drag a to b AT 1 2 key Hyper+F1\n", "ui-script: line 1: unknown key 'Hyper+F1'\n", 0, 5},
      {"drop /nonexistent/x.item on cells\n", "ui-script: line 1: '/nonexistent/x.item' holds no drag item\n", 9.5,
       14},
  };
  // Declared before the futures and so destroyed after them. The destructor of a future from
  // std::async waits for its task, so no folder goes away while a program still runs in it, even
  // if the test leaves early.
  std::vector<std::unique_ptr<testsupport::TempDir>> folders;
  std::vector<std::future<testsupport::ScriptRun>> runs;
  for (const Case& c : cases) {
    folders.push_back(std::make_unique<testsupport::TempDir>("uiscript-case"));
    // std::launch::async makes the runs overlap. One after another, the lower bounds alone would
    // add up to 5 x 9.5 + 2 x 4.5 = 56.5 seconds. The reference f stays good when the vector
    // grows, because only the unique_ptr moves, not the folder.
    runs.push_back(std::async(std::launch::async, [this, &c, &f = *folders.back()] { return play(c.script, f.path()); }));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The checks are the same lines for every case, so the script is added to a failure message to
    // tell which one failed.
    SCOPED_TRACE(cases[i].script);
    const testsupport::ScriptRun run = runs[i].get();
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(testsupport::playerErrors(run.err), cases[i].message);
    EXPECT_GE(run.seconds, cases[i].atLeast);
    EXPECT_LT(run.seconds, cases[i].below);
  }
}

// A window shown without the activation while the program starts is not
// its first window: the script waits for the frame.
TEST_F(UiScript, AStartUpWindowShownWithoutActivationIsNotTheFirstWindow) {
  testsupport::ScriptStart start;
  start.program = UIPLAYGROUND;
  start.folder = dir_.path();
  start.environment = {{"UIPLAYGROUND_STARTING", "1"}};
  // The dump comes first, with no wait before it: had the script started on the start-up window,
  // that window would be in the output.
  const testsupport::ScriptRun run = testsupport::runScript(start, "dump\nclick Press\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(run, 4), "");
  EXPECT_EQ(run.out.find("\"starting\""), std::string::npos) << run.out;
  // Keeps the check above from passing on an empty dump. The report "pressed 1" has a small p, so
  // it cannot satisfy this search.
  EXPECT_NE(run.out.find("Press"), std::string::npos);
  EXPECT_EQ(seenLines(run.out), (std::vector<std::string>{"pressed 1", "ended"}));
}

TEST_F(UiScript, TheProgramRunsOnAfterAScriptWithoutQuit) {
  testsupport::ScriptStart start;
  start.program = UIPLAYGROUND;
  start.folder = dir_.path();
  // Nothing in the script ends the program, so this limit does, and reaching it is the expected
  // outcome. It is also roughly the time the test takes.
  start.timeoutSeconds = 4;
  const testsupport::ScriptRun run = testsupport::runScript(start, "click Press\n");
  EXPECT_TRUE(run.timedOut);
  // No "ended" here, unlike after quit: the program was still running when the time was up.
  EXPECT_EQ(seenLines(run.out), std::vector<std::string>{"pressed 1"});
}

}  // namespace
