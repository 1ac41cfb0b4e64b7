// Maximize and Restore of the designed window through designedit scripts on
// the staged program: the saved frame's rectangle after each script, and
// undo back to the opening rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

class WindowState : public ::testing::Test {
protected:
  // The designed window's stored "LEFT BOTTOM WIDTH HEIGHT" after the script.
  std::string frameAfter(const std::string& script) {
    const fs::path file = account.work() / "ORDERS.ODF";
    fs::copy_file(testsupport::buildPath("../gui/partcanvas/tests/fixtures/ORDERS.ODF"), file,
                  fs::copy_options::overwrite_existing);
    std::ofstream(account.work() / "edit.txt") << script;
    testsupport::ScriptStart s = account.start(testsupport::buildPath("stage/bin/designedit"),
                                               {"ORDERS.ODF", "Orders", "--script", "edit.txt", "--save"});
    const testsupport::ScriptRun run = testsupport::runScript(s, "");
    EXPECT_EQ(run.status, 0) << run.err;
    fs::remove(account.work() / "edit.txt");
    testsupport::ScriptStart dump =
        account.start(testsupport::buildPath("tests/designdoc"), {"attrtext", file.string()});
    const testsupport::ScriptRun listed = testsupport::runScript(dump, "");
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream in(line);
      std::string w[9];
      for (std::string& word : w) in >> word;
      if (w[0] == "Orders" && w[2] == "10") return w[5] + " " + w[6] + " " + w[7] + " " + w[8];
    }
    return "";
  }
  testsupport::FreshAccount account{"windowstate"};
};

TEST_F(WindowState, MaximizeAndRestoreAreUndoableMoves) {
  const std::string opening = "0 0 400 300";
  const std::string maximized = frameAfter("command Maximize\n");
  EXPECT_EQ(maximized.rfind("0 0 ", 0), 0u) << maximized;
  EXPECT_NE(maximized, opening);

  const struct {
    const char* script;
    std::string expected;
  } cases[] = {
      {"command Maximize\nundo\n", opening},
      {"command Maximize\nundo\nredo\n", maximized},
      {"command Maximize\ncommand Restore\n", opening},
      // Restore of a window that is not maximized only beeps.
      {"command Restore\n", opening},
      // The second Maximize records nothing: one undo reaches the opening.
      {"command Maximize\ncommand Maximize\nundo\n", opening},
      {"command Maximize\ncommand Restore\nundo\n", maximized},
  };
  for (const auto& c : cases) EXPECT_EQ(frameAfter(c.script), c.expected) << c.script;
}

}  // namespace
