// The subfile grid window walked as a user walks it: the gallery's --grid
// form run from the build tree on a fresh account, driven by a UI script
// (a double-click opens a cell's editor, typing and Tab move through the
// record, a heading click sorts), and what the program prints when it ends.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <sstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
  long heading = 0, row = 0;
  std::map<std::string, long> column;  // the middle of each column
};

Layout layoutOf(const std::string& out) {
  Layout l;
  std::istringstream lines(out);
  std::string word;
  while (lines >> word) {
    if (word == "heading") {
      lines >> l.heading >> word >> l.row;
    } else if (word == "column") {
      std::string name;
      lines >> name >> l.column[name];
    }
  }
  return l;
}

class GridRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun grid(const std::string& script) {
    return testsupport::runScript(account_.start(CONTROLGALLERY, {"--grid"}), script);
  }
  testsupport::FreshAccount account_{"grid-road"};
};

TEST_F(GridRoad, ACellEditedByKeysAndAHeadingClickShowInTheRecordsPrinted) {
  const testsupport::ScriptRun first = grid("quit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  const Layout at = layoutOf(first.out);
  ASSERT_GT(at.row, 0) << first.out;
  ASSERT_EQ(at.column.size(), 4u) << first.out;
  const auto rowY = [&](int row) { return std::to_string(row * at.row + at.row / 2); };

  const std::string script = "double AT " + std::to_string(at.column.at("NAME")) + " " + rowY(1) +
                             " IN rows\n"
                             "type Renamed\n"
                             "key Tab\n"
                             "type 4000\n"
                             "key Enter\n"
                             "shot grid-edited.png\n"
                             "click AT " + std::to_string(at.column.at("BAL")) + " " + std::to_string(at.heading / 2) +
                             " IN headings\n"
                             "shot grid-sorted.png\n"
                             "quit\n";
  const testsupport::ScriptRun run = grid(script);
  ASSERT_EQ(run.status, 0) << run.err;
  // Sorted by balance: 1250, 3824, then the 4000 typed into record 102.
  const std::string records = run.out.substr(run.out.find("record "));
  EXPECT_EQ(records.substr(0, 3 * 44),
            "record 00101Harbour Supplies  0001250Open  \n"
            "record 00103Quay Traders      0003824Open  \n"
            "record 00102Renamed           0004000Held  \n");
  EXPECT_NE(run.out.find("\nchanged 00102Renamed           0004000Held  \n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("changed 00101"), std::string::npos);
  for (const char* shot : {"grid-edited.png", "grid-sorted.png"}) {
    EXPECT_FALSE(QImage((account_.work() / shot).string().c_str()).isNull()) << shot;
    testsupport::keepPicture(account_.work() / shot, TEST_OUTPUT_DIR, shot);
  }
}

// The gallery's grid shots: each written, and the colours one shows the
// heading band, the one red cell and the selected row in their colours.
TEST_F(GridRoad, TheGalleryDrawsTheGridInItsStates) {
  const fs::path out = account_.work() / "shots";
  const testsupport::ScriptRun run = testsupport::runScript(account_.start(CONTROLGALLERY, {out.string()}), "");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* shot : {"grid-headings", "grid-toolbar", "grid-edit", "grid-valuelist", "grid-colours"})
    EXPECT_NE(run.out.find(std::string(shot) + " 440 230\n"), std::string::npos) << shot;
  const QImage colours((out / "grid-colours.png").string().c_str());
  ASSERT_FALSE(colours.isNull());
  std::map<QRgb, int> count;
  for (int y = 0; y < colours.height(); ++y)
    for (int x = 0; x < colours.width(); ++x) ++count[colours.pixel(x, y) & 0xFFFFFF];
  EXPECT_GT(count[qRgb(40, 60, 110) & 0xFFFFFF], 2000);   // the heading band
  EXPECT_GT(count[qRgb(200, 30, 30) & 0xFFFFFF], 500);    // one cell's background
  EXPECT_GT(count[qRgb(255, 240, 200) & 0xFFFFFF], 500);  // one row's background
}

}  // namespace

namespace {

TEST(GridPopUpRoad, ARightClickOnARecordPopsUpTheOwnersMenuAndTheChoiceNamesThatRecord) {
  testsupport::FreshAccount account{"grid-popup-road"};
  const testsupport::ScriptRun run = testsupport::runScript(account.start(CONTROLGALLERY, {"--grid"}),
                                                            "popup Quay Traders\n"
                                                            "click Copy row\n"
                                                            "popup 10259\n"
                                                            "key Escape\n"
                                                            "popup Tern Marine\n"
                                                            "click Delete record\n"
                                                            "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // Escape closes the menu without a choice; nothing in the rows changed.
  EXPECT_NE(run.out.find("\nmenu Copy row record 3\nmenu Delete record record 10\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("menu Open record"), std::string::npos);
  EXPECT_EQ(run.out.find("changed "), std::string::npos);
}

}  // namespace
