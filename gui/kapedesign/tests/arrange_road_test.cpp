// Arranging parts in the staged designer on a fresh account: two push
// buttons dropped on a new window's canvas, the first clicked, the cursor
// walked to the second and that one added with Ctrl+Space; Align left then
// (from the cursored part's pop-up menu) brings the first to the left edge
// of the cursored one, and the saved design holds both at that edge.
#include <gtest/gtest.h>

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

TEST(KapedesignArrangeRoad, AlignLeftAfterTheSelectionChangesFollowsTheCursoredPart) {
  testsupport::FreshAccount account("kapedesign-arrange-road");
  const testsupport::ScriptStart start = designerStart(account);
  const std::string shop = (account.work() / "shop.ivg").string();
  const std::string window = "click WIN000000B FrameWindowCanvas\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + window +
                 "menu Project > New\nwait 3000\n"
                 "click AT 30 244 IN palette\ndrag palette to glasspane AT 40 350\nwait 500\n" + window +
                 "click AT 30 244 IN palette\ndrag palette to glasspane AT 200 300\nwait 500\n" + window +
                 "click AT 50 360 IN glasspane\nwait 300\nkey Tab\nkey Ctrl+Space\nwait 300\n"
                 "key Shift+F10\nwait 300\nmenu Align left\nwait 500\n" + window +
                 "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                 "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;

  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  const std::vector<std::string> lefts = buttonLefts(dumped.out);
  ASSERT_EQ(lefts.size(), 2u) << dumped.out;
  // Dropped at 40 and 200: the first comes to the second, the cursored one.
  EXPECT_EQ(lefts, (std::vector<std::string>{"Left=200", "Left=200"})) << dumped.out;
}

}  // namespace
