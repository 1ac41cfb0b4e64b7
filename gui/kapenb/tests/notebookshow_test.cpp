// notebookshow from its command line, in a fresh account: one picture per
// page of a part's notebook, the design file left as it was.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::runScript;

namespace {

// Runs the notebookshow program on a copy of the fixture controls.odf and judges it by its exit
// status, its output and the files it leaves. The arguments are the design file, a window, a part
// and the directory for the pictures. One test pins the page list of a single part, one counts the
// pictures for a range of parts, and one checks that a wrong name is refused.
const fs::path kFixtures = fs::path(PARTMODEL_SOURCE_DIR) / "tests" / "fixtures";

TEST(NotebookShow, WritesOnePicturePerPageAndLeavesTheDesign) {
  struct Case {
    const char* part;
    const char* pages;  // the output lines, in page order
  };
  // Each line is a picture's file name, a blank and the page's name; the leading 01 to 11 rises
  // with the page order.
  const Case cases[] = {
      {"Customer1",
       "01-17210.png General\n02-17340.png Size\n03-17420.png Reference\n04-17150.png Options\n"
       "05-17110.png Data\n06-17170.png Format\n07-17650.png Validation\n08-17470.png Names\n"
       "09-17200.png Font\n10-17050.png Colour\n11-19100.png Notes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    FreshAccount account("notebookshow");
    fs::copy_file(kFixtures / "controls.odf", account.work() / "controls.odf");
    // Read before the run, so that the comparison below catches any byte the program changes in
    // the design.
    const std::string before = plat::readFileBytes(account.work() / "controls.odf");
    const testsupport::ScriptRun run =
        runScript(account.start(NOTEBOOKSHOW, {"controls.odf", "Controls1", c.part, "pages"}), "");
    // Stops here on a failure, since the directory iterator below throws when there is no pages
    // directory.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.pages);
    EXPECT_EQ(plat::readFileBytes(account.work() / "controls.odf"), before);
    // The iterator gives the files in no fixed order, so the page order is checked by the output
    // alone.
    for (const auto& file : fs::directory_iterator(account.work() / "pages")) {
      SCOPED_TRACE(file.path().filename().string());
      QImage image(QString::fromStdString(file.path().string()));
      ASSERT_FALSE(image.isNull());
      EXPECT_GE(image.width(), 300);
      // The part goes into the name, as in notebookshow_Customer1_01-17210.png, to keep the
      // pictures of different parts apart.
      testsupport::keepPicture(file.path(), fs::path(NOTEBOOKSHOW).parent_path(),
                               "notebookshow_" + std::string(c.part) + "_" + file.path().filename().string());
    }
  }
}

// One part of each class of the fixture: as many pictures as its notebook
// has pages.
TEST(NotebookShow, EveryClassOfTheFixtureGetsAPicturePerPage) {
  struct Case {
    const char* part;
    std::size_t pages;
  };
  const Case cases[] = {
      {"Controls1", 7}, {"MenuBar1", 2},  {"File", 3},       {"Label1", 8},     {"Ok1", 7},        {"Pic1", 5},
      {"Check1", 7},    {"Radio1", 6},    {"Combo1", 9},     {"Spin1", 6},      {"List1", 8},      {"Notes1", 6},
      {"Group1", 5},    {"Outline1", 4},  {"Slider1", 9},    {"Progress1", 4},  {"HScroll1", 4},   {"VScroll1", 4},
      {"Notebook1", 6}, {"Page1", 2},     {"Container1", 8}, {"Subfile1", 8},   {"Image1", 6},     {"Media1", 6},
      {"Calendar1", 7}, {"Graph1", 7},    {"Timer1", 5},     {"Audio1", 5},     {"Status1", 3},
  };
  // One account serves all the parts, so each run writes to a directory named after its part and
  // the counts stay separate.
  FreshAccount account("notebookshow");
  fs::copy_file(kFixtures / "controls.odf", account.work() / "controls.odf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const fs::path out = account.work() / c.part;
    // The part's name is passed twice, as the part and as the output directory. In the first case
    // Controls1 is also the window itself.
    const testsupport::ScriptRun run =
        runScript(account.start(NOTEBOOKSHOW, {"controls.odf", "Controls1", c.part, c.part}), "");
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t pictures = 0;
    for (const auto& file : fs::directory_iterator(out)) {
      ++pictures;
      testsupport::keepPicture(file.path(), fs::path(NOTEBOOKSHOW).parent_path(),
                               "notebookshow_" + std::string(c.part) + "_" + file.path().filename().string());
    }
    // Counts every entry of the directory, so a stray file fails the case as a missing picture
    // does.
    EXPECT_EQ(pictures, c.pages) << run.out;
  }
}

TEST(NotebookShow, RefusesAMissingWindowOrPart) {
  FreshAccount account("notebookshow");
  fs::copy_file(kFixtures / "controls.odf", account.work() / "controls.odf");
  struct Case {
    const char* window;
    const char* part;
    const char* message;
  };
  // Each case has just one wrong name, so the message shows which of the two lookups failed.
  for (const Case& c : {Case{"NoSuch", "Customer1", "no window named \"NoSuch\""},
                        Case{"Controls1", "NoSuch", "no part named \"NoSuch\""}}) {
    const testsupport::ScriptRun run =
        runScript(account.start(NOTEBOOKSHOW, {"controls.odf", c.window, c.part, "pages"}), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Checked after both runs: a refusal must come before the output directory is made.
  EXPECT_FALSE(fs::exists(account.work() / "pages"));
}

}  // namespace
