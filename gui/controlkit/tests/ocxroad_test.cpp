// The OCX container walked as a user walks it: the gallery's --ocx form run
// from the build tree on a fresh account, driven by UI scripts: File >
// Insert Object... with a control chosen in the dialog, the control's menu
// merged into the frame's menu bar, a cancelled dialog, and the project file
// the parts are saved in, which a second run adds to; the active control's
// accelerators, its property pages and context help.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/testsupport/scriptrun.h"
#include "platform/win/filedata.h"

namespace {

class OcxRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun container(const std::string& script) {
    return testsupport::runScript(account_.start(CONTROLGALLERY, {"--ocx"}), script);
  }
  // The Insert Object dialog opened from the menu, then the lines in it.
  static std::string insert(const std::string& inTheDialog) { return "menu File > Insert Object...\n" + inTheDialog; }
  std::string project() const { return plat::readFileBytes(account_.work() / "Gallery.VCX"); }
  testsupport::FreshAccount account_{"ocx-road"};
};

TEST_F(OcxRoad, InsertObjectAddsTheChosenControlWhoseMenuJoinsTheFramesAndCancelAddsNothing) {
  const testsupport::ScriptRun run = container(insert("shot ocx-insert.png\nclick Plenvo.Lamp\nclick OK\n") +
                                               "menu Lamp > Toggle\nshot ocx-road.png\n" + insert("click Cancel\n") +
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("inserted Plenvo.Lamp as 1100\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not inserted: no control was inserted\n"), std::string::npos) << run.out;
  // The lamp was switched on through its menu in the frame's menu bar.
  EXPECT_NE(run.out.find("part 1100 Plenvo.Lamp On=1 Label=Lamp\n"), std::string::npos) << run.out;
  EXPECT_EQ(project(), "VCX 2\n[1100] Plenvo.Lamp\nOn=1\nLabel=Lamp\n\n");
  for (const char* shot : {"ocx-insert.png", "ocx-road.png"}) {
    EXPECT_FALSE(QImage((account_.work() / shot).string().c_str()).isNull()) << shot;
    testsupport::keepPicture(account_.work() / shot, TEST_OUTPUT_DIR, shot);
  }

  // A second run keeps the stored part and adds the next one beside it.
  const testsupport::ScriptRun again =
      container(insert("click Plenvo.Gauge\nclick OK\n") + "menu Gauge > Reset\nquit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("inserted Plenvo.Gauge as 1101\n"), std::string::npos) << again.out;
  const std::string stored = project();
  EXPECT_NE(stored.find("[1100] Plenvo.Lamp\nOn=1\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("[1101] Plenvo.Gauge\n"), std::string::npos) << stored;
}

TEST_F(OcxRoad, TheActiveControlTakesItsKeysShowsItsPropertyPagesAndFollowsContextHelp) {
  const testsupport::ScriptRun run = container(
      insert("click Plenvo.Gauge\nclick OK\n") +
      // Ctrl+Up and Ctrl+Down step the active gauge: 10, 20, 10, 20.
      "key Ctrl+Up\nkey Ctrl+Up\nkey Ctrl+Down\nkey Ctrl+Up\n"
      // A refused value keeps the dialog up and names it; the corrected one
      // is written with OK.
      "menu File > Properties...\ntype x\nclick Apply\nexpect Value: not a number: \"20x\"\n"
      "shot ocx-properties.png\nkey Backspace\nkey Backspace\ntype 5\nclick OK\n"
      // Shift+F1 puts the gauge in context help (a question mark), Escape
      // takes it out; a cancelled dialog changes nothing.
      "key Shift+F1\nshot ocx-help.png\nkey Escape\n"
      "menu File > Properties...\ntype 9\nclick Cancel\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("properties of 1100: OK\nproperties of 1100: cancelled\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("part 1100 Plenvo.Gauge Value=25 Caption=Gauge"), std::string::npos) << run.out;
  EXPECT_EQ(project().find("VCX 2\n[1100] Plenvo.Gauge\nValue=25\n"), 0u) << project();
  for (const char* shot : {"ocx-properties.png", "ocx-help.png"}) {
    EXPECT_FALSE(QImage((account_.work() / shot).string().c_str()).isNull()) << shot;
    testsupport::keepPicture(account_.work() / shot, TEST_OUTPUT_DIR, shot);
  }
}

}  // namespace
