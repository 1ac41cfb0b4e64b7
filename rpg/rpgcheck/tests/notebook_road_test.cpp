// The verify options notebook as a user walks it: the staged editor on a
// fresh account, "RPGOD" typed on its command line, the notebook driven by a
// UI script. The lines per page are a spin field whose buttons stay within 1
// to 120; a number typed outside them, or an emptied field, is refused with
// its message and never taken in place of what was typed; the number taken
// is kept for the next notebook; the editor ends with its own status after
// the notebook, OK or Cancel. The pictures stay beside the test program.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStage = STAGE_DIR;

const std::string kRefused = "expect The lines per page must be a number from 1 to 120.";

// Script lines, one a line.
std::string lines(std::initializer_list<std::string> each) {
  std::string script;
  for (const std::string& line : each) script += line + "\n";
  return script;
}

// The texts the lines-per-page spin field shows in the dumps of a run, in order.
std::vector<std::string> spinTexts(const std::string& out) {
  std::vector<std::string> seen;
  const std::regex spin("QSpinBox \"[^\"]*\" \"([^\"]*)\"");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), spin); it != std::sregex_iterator(); ++it)
    seen.push_back((*it)[1]);
  return seen;
}

class VerifyOptionsRoad : public ::testing::Test {
protected:
  void SetUp() override {
    fs::copy_file(kStage / "samples" / "hello.rpgle", account_.work() / "hello.rpgle");
  }
  void TearDown() override {
    testsupport::runScript(account_.start((kStage / "bin" / "hostdaemon").string(), {"/exit"}), "");
  }
  // The editor on the sample with the notebook opened first.
  testsupport::ScriptRun notebook(const std::string& steps) {
    return testsupport::runScript(account_.start((kStage / "bin" / "merrowedit").string(), {"hello.rpgle"}),
                                  lines({"click Command", "type RPGOD", "key Enter", "expect ILE RPG Verify Options"}) +
                                      steps);
  }
  std::string picture(const char* name) const { return (account_.work() / name).string(); }
  void keep(const char* name, const char* as) const {
    testsupport::keepPicture(account_.work() / name, TEST_OUTPUT_DIR, as);
  }
  std::string profile() const {
    return testsupport::readFile(account_.home() / ".config" / "ostrin" / "registry" / "current-user.reg");
  }
  testsupport::FreshAccount account_{"rpgnotebook-road"};
};

TEST_F(VerifyOptionsRoad, LinesPerPageAreASpinFieldWithinItsRangeAndAnOutsideNumberIsRefused) {
  // After a refusal the field has the focus with its text selected: what is
  // typed next replaces it.
  const testsupport::ScriptRun first = notebook(lines({
      "click Create a listing", "click 60", "key Ctrl+A", "type 0", "click OK", kRefused,
      "shot " + picture("refused.png"), "click OK",
      "type 121", "click OK", kRefused, "click OK",
      "type 120", "key Up", "dump", "key Ctrl+A", "type 1", "key Down", "dump",
      "key Ctrl+A", "type 66", "click OK", "expect-not ILE RPG Verify Options", "quit",
  }));
  ASSERT_EQ(testsupport::scriptProblems(first, 0), "");
  keep("refused.png", "road-rpg-notebook-refused.png");
  keep("refused-2.png", "road-rpg-notebook-refused-2.png");
  // The buttons stop at the ends of the range.
  EXPECT_EQ(spinTexts(first.out), (std::vector<std::string>{"120", "1"})) << first.out;
  // Only the number accepted was kept, in the notebook's own option text.
  const std::string kept = "\"PV_OPTION_K3\" = string \"OUTPUT(*YES) LPPAGE(66) UCACHE(*NO)\"";
  EXPECT_NE(profile().find(kept), std::string::npos) << profile();

  // The next notebook starts from it. An emptied field keeps no number it
  // held before: it is refused as it stands.
  const testsupport::ScriptRun second = notebook(lines({
      "dump", "shot " + picture("listing.png"),
      "click 66", "key Ctrl+A", "key Backspace", "click OK", kRefused, "click OK",
      "click Cancel", "expect-not ILE RPG Verify Options", "quit",
  }));
  ASSERT_EQ(testsupport::scriptProblems(second, 0), "");
  keep("listing.png", "road-rpg-notebook-listing.png");
  EXPECT_EQ(spinTexts(second.out), (std::vector<std::string>{"66"})) << second.out;
  EXPECT_NE(profile().find(kept), std::string::npos) << profile();
}

// The combination boxes are as wide as their characters: INDENT 5, ALWNULL,
// SRTSEQ and LANGID 10 (LANGID at least, its longest language name
// needs more), DEFINE 50; none is stretched across its page.
TEST_F(VerifyOptionsRoad, CombinationBoxesAreAsWideAsTheirCharacters) {
  const testsupport::ScriptRun run = notebook(lines({
      "click Create a listing", "dump", "shot " + picture("listing-boxes.png"),
      "click Conditions", "dump", "shot " + picture("conditions-boxes.png"),
      "click Data", "dump", "shot " + picture("data-boxes.png"),
      "click Cancel", "expect-not ILE RPG Verify Options", "quit",
  }));
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "");
  keep("listing-boxes.png", "road-rpg-notebook-listing-boxes.png");
  keep("conditions-boxes.png", "road-rpg-notebook-conditions-boxes.png");
  keep("data-boxes.png", "road-rpg-notebook-data-boxes.png");
  // Per label: the width of the box's text field and the box's right edge;
  // and the right edge of the controls' lines.
  struct box {
    int text = 0, right = 0;
  };
  std::map<std::string, box> boxes;
  const std::regex labelled(
      R"re(QLabel "" "([^"]*)" \w+ \d+,\d+ \d+x\d+\n\s*QComboBox "" "[^"]*" \w+ (\d+),\d+ (\d+)x\d+\n)re"
      R"re(\s*QLineEdit "" "[^"]*" \w+ \d+,\d+ (\d+)x)re");
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), labelled); it != std::sregex_iterator(); ++it)
    boxes[(*it)[1]] = {std::stoi((*it)[4]), std::stoi((*it)[2]) + std::stoi((*it)[3])};
  std::smatch row;
  ASSERT_TRUE(std::regex_search(run.out, row,
                                std::regex(R"re(QWidget "" "" \w+ (\d+),\d+ (\d+)x\d+\n\s*QLabel "" "Indentation)re")));
  const int lineRight = std::stoi(row[1]) + std::stoi(row[2]);
  for (const char* label : {"Indentation mark:", "Name:", "Allow null values:", "Sort sequence:", "Library:",
                            "Language identifier:"})
    ASSERT_EQ(boxes.count(label), 1u) << label << "\n" << run.out;
  const double ten = boxes["Allow null values:"].text;
  EXPECT_NEAR(boxes["Indentation mark:"].text / ten, 0.5, 0.15);
  EXPECT_EQ(boxes["Sort sequence:"].text, ten);
  EXPECT_EQ(boxes["Library:"].text, ten);
  EXPECT_GE(boxes["Language identifier:"].text, ten);
  EXPECT_NEAR(boxes["Name:"].text / ten, 5.0, 1.0);
  // DEFINE's buttons stand behind its box; the others have the line alone.
  for (const auto& [label, b] : boxes) {
    if (label == "Name:") continue;
    EXPECT_LT(b.right, lineRight - 100) << label;
  }
}

}  // namespace
