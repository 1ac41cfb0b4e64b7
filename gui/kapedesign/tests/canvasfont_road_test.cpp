// The default part font of the preferences, as a user sets it in the staged
// designer on a fresh account: chosen in the font dialog, it is the font of
// the canvas of the next new window; a button dropped on the canvas shows
// in it, the canvas's font page has it as its own font, and the saved
// design and the run-time record of the canvas carry it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string canvasFontPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

TEST(KapedesignCanvasFontRoad, ANewWindowsCanvasTakesThePreferencesPartFont) {
  testsupport::FreshAccount account("kapedesign-canvasfont-road");
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN);
  start.folder = account.path() / "design";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  const std::string shop = (account.work() / "shop.ivg").string();
  const std::string window = "click WIN000000B FrameWindowCanvas\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + window +
                 "menu Options > User preferences...\nexpect User Preferences\n"
                 "click Font...\nexpect Part font - GUI Designer\nclick DejaVu Serif\n"
                 "click AT 20 8 IN qt_spinbox_lineedit\nkey Ctrl+A\ntype 16\nclick Bold\nclick OK\n"
                 "expect DejaVu Serif\nclick OK\nexpect-not User Preferences\n" + window +
                 // The new project's window and its canvas are made now; the
                 // push button, the palette's fourteenth row, goes on it.
                 "menu Project > New\nwait 3000\nclick AT 30 244 IN palette\n"
                 "drag palette to glasspane AT 40 350\nwait 500\n"
                 "shot " + canvasFontPicture("kapedesign-canvasfont.png") + "\n" + window +
                 "key Right\nkey Down\nmenu Selected > Settings\nexpect Canvas Settings\nclick Font\nwait 300\n"
                 "shot " + canvasFontPicture("kapedesign-canvasfont-page.png") + "\ndump\n"
                 "key Alt+O\nexpect-not Canvas Settings\n" + window +
                 "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                 "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("QRadioButton \"\" \"Own font\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLineEdit \"\" \"16 . DejaVu Serif\""), std::string::npos) << run.out;

  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  const std::size_t canvas = dumped.out.find("  KAPESCanvas\n");
  ASSERT_NE(canvas, std::string::npos) << dumped.out;
  const std::string stored = dumped.out.substr(canvas, dumped.out.find("FileName=", canvas) - canvas);
  EXPECT_NE(stored.find("MinorVersion=00060000\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("FontName0=DejaVu Serif\n    FontFlags0=00000001\n    FontSize0=16\n"), std::string::npos)
      << stored;
  // The run-time record of the canvas holds the font group, not the default one.
  const std::string record = testsupport::readFile(account.work() / "SHOP.DUV");
  EXPECT_NE(record.find("CNV000000C WIN000000B 12 600 393216 0 386 500 386 1 1 16777215 0 "
                        "%&DejaVu Serif&% 1 0 16 0 0 0 0 0 "),
            std::string::npos)
      << record;
}

}  // namespace
