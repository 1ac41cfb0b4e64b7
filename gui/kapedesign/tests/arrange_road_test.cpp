// Arranging parts in the staged designer on a fresh account: two push
// buttons dropped on a new window's canvas, the first clicked, the cursor
// walked to the second and that one added with Ctrl+Space; Align left then
// (from the cursored part's pop-up menu) brings the first to the left edge
// of the cursored one, and the saved design holds both at that edge.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

// The Left= values of the push buttons in a design's dump, in part order.
std::vector<std::string> buttonLefts(const std::string& dump) {
  std::vector<std::string> lefts;
  for (std::size_t at = dump.find("    KAPESPushButton\n"); at != std::string::npos;
       at = dump.find("    KAPESPushButton\n", at + 1)) {
    const std::size_t left = dump.find("Left=", at);
    if (left == std::string::npos) break;
    lefts.push_back(dump.substr(left, dump.find('\n', left) - left));
  }
  return lefts;
}

constexpr const char* kWindow = "click WIN000000B FrameWindowCanvas\n";
constexpr const char* kDropButton = "click AT 30 244 IN palette\ndrag palette to glasspane AT ";

// The steps played on a new project in the staged designer, then the project
// saved as shop.ivg and the designer ended; the saved design's dump.
testsupport::ScriptRun playSavedAndDumped(const testsupport::FreshAccount& account, const std::string& run,
                                          const std::string& steps) {
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun played = testsupport::runScript(
      designerStart(account, run), "expect Untitled\nwait 3500\n" + std::string(kWindow) + steps + kWindow +
                                       "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                                       "\nkey Enter\nexpect shop.ivg\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(played, 0), "") << played.err << played.out;
  return testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
}

TEST(KapedesignArrangeRoad, AlignLeftAfterTheSelectionChangesFollowsTheCursoredPart) {
  testsupport::FreshAccount account("kapedesign-arrange-road");
  const std::string window = kWindow;
  const testsupport::ScriptRun dumped = playSavedAndDumped(
      account, "design",
      "menu Project > New\nwait 3000\n" + std::string(kDropButton) + "40 350\nwait 500\n" + window +
          kDropButton + "200 300\nwait 500\n" + window +
          "click AT 50 360 IN glasspane\nwait 300\nkey Tab\nkey Ctrl+Space\nwait 300\n"
          "key Shift+F10\nwait 300\nmenu Align left\nwait 500\n");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  const std::vector<std::string> lefts = buttonLefts(dumped.out);
  ASSERT_EQ(lefts.size(), 2u) << dumped.out;
  // Dropped at 40 and 200: the first comes to the second, the cursored one.
  EXPECT_EQ(lefts, (std::vector<std::string>{"Left=200", "Left=200"})) << dumped.out;
}

// A window made larger on its Size page keeps its parts where they show: the
// saved design holds the window's new size and the push button on its
// canvas where it was dropped, and the run-time record lays the canvas over
// the window's whole client area, the button at the same distance from the
// canvas's top.
TEST(KapedesignArrangeRoad, AWindowSizedOnItsSizePageKeepsItsPartsWhereTheyShow) {
  testsupport::FreshAccount account("kapedesign-sized-road");
  const testsupport::ScriptRun dumped = playSavedAndDumped(
      account, "sized",
      std::string(kDropButton) + "40 350\nwait 500\n" + kWindow +
          "menu Selected > Settings\nexpect Frame Window Settings\nclick Size\nwait 300\n"
          "key Tab\nkey Tab\nkey Ctrl+A\ntype 500\nkey Tab\nkey Ctrl+A\ntype 450\nclick OK\n"
          "expect-not Frame Window Settings\n");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_EQ(dumped.out.find("KAPESFrameWindowCanvas\n  MinorVersion=00060000\n  Width=500\n  Height=450\n"), 0u)
      << dumped.out;
  EXPECT_EQ(buttonLefts(dumped.out), std::vector<std::string>{"Left=40"}) << dumped.out;
  const std::size_t button = dumped.out.find("    KAPESPushButton\n");
  ASSERT_NE(button, std::string::npos) << dumped.out;
  const std::size_t bottomAt = dumped.out.find("Bottom=", button) + 7;
  const long bottom = std::stol(dumped.out.substr(bottomAt, dumped.out.find('\n', bottomAt) - bottomAt));
  // The run-time record: the canvas over the client area, 500 wide; the
  // button 40 in, its top as far below the canvas's top as before.
  const std::string record = testsupport::readFile(account.work() / "SHOP.DUV");
  const std::string canvasHead = "CNV000000C WIN000000B 12 600 393216 0 ";
  const std::size_t canvas = record.find(canvasHead);
  ASSERT_NE(canvas, std::string::npos) << record;
  long canvasBottom = 0, canvasWidth = 0, canvasHeight = 0;
  ASSERT_EQ(std::sscanf(record.c_str() + canvas + canvasHead.size(), "%ld %ld %ld", &canvasBottom, &canvasWidth,
                        &canvasHeight),
            3)
      << record;
  EXPECT_EQ(canvasWidth, 500) << record;
  EXPECT_EQ(canvasBottom, canvasHeight) << record;
  const std::size_t pushButton = record.find("PSB000000D WIN000000B ");
  ASSERT_NE(pushButton, std::string::npos) << record;
  long x = 0, y = 0;
  ASSERT_EQ(std::sscanf(record.c_str() + record.find("%&&% ", pushButton) + 5, "%ld %ld", &x, &y), 2) << record;
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, canvasHeight - bottom) << record;
}

}  // namespace

// Mark inside from the keys alone: two push buttons on a new window's
// canvas; from the canvas's pop-up menu the user first places the start of
// the band right of the first button (Ctrl+Page Down steps right), then
// grows the band over the second one (Page Down steps down); Delete then
// takes the marked button away and the first one stays.
TEST(KapedesignArrangeRoad, MarkInsideStartsTheBandWhereTheKeysPlacedIt) {
  testsupport::FreshAccount account("kapedesign-mark-road");
  const std::string window = kWindow;
  const std::string picture = (std::filesystem::path(PICTURES_DIR) / "kapedesign-mark-inside.png").string();
  const testsupport::ScriptRun dumped = playSavedAndDumped(
      account, "mark",
      "menu Project > New\nwait 3000\n" + std::string(kDropButton) + "40 350\nwait 500\n" + window + kDropButton +
          "200 300\nwait 500\n" + window +
          "click AT 330 120 IN glasspane\nwait 300\nkey Shift+F10\nwait 300\nmenu Mark inside\n"
          "key Ctrl+PageDown\nkey Ctrl+PageDown\nkey Ctrl+PageDown\nkey Ctrl+PageDown\nkey Enter\n"
          "key Ctrl+PageDown\nkey Ctrl+PageDown\nkey Ctrl+PageDown\nkey Ctrl+PageDown\nkey Ctrl+PageDown\n"
          "key PageDown\nkey PageDown\nkey PageDown\nkey PageDown\nkey PageDown\nkey PageDown\nkey PageDown\n"
          "key PageDown\nkey PageDown\nkey PageDown\nkey Enter\nwait 300\nshot " + picture +
          "\nkey Delete\nexpect Delete the selected part?\nclick Yes\nwait 500\n");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  EXPECT_EQ(buttonLefts(dumped.out), std::vector<std::string>{"Left=40"}) << dumped.out;
}
