// The design window of the staged designer keeps up with the settings a
// new user changes in the parts' notebooks: a static text's new text shows
// at once, without the window being opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string settingsPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

TEST(KapedesignDesignSettingsRoad, AStaticTextsNewTextShowsInTheDesignAtOnce) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  testsupport::ScriptStart start = account.start(KAPEDESIGN, {});
  start.folder = account.path() / "design";
  fs::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  // The static text is the palette's third row.
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3000\nclick AT 30 46 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n"
             "click FRAMEWINDOWCANVAS000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
             "double STATICTEXT000000D StaticText\nexpect Static Text Settings\n"
             "key Tab\nkey Ctrl+A\ntype Hello there\nclick OK\nexpect-not Static Text Settings\n"
             "click AT 100 8 IN designcaption\nwait 300\ndump\nshot " +
                 settingsPicture("kapedesign-statictext-changed.png") +
                 "\nclick FRAMEWINDOWCANVAS000000B FrameWindowCanvas\nmenu Project > Exit\n"
                 "expect Save it under a name?\nclick No\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t design = run.out.find("QWidget \"designframe\"");
  ASSERT_NE(design, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLabel \"\" \"Hello there\"", design), std::string::npos) << run.out.substr(design);
  EXPECT_EQ(run.out.find("QLabel \"\" \"StaticText\"", design), std::string::npos) << run.out.substr(design);
}

}  // namespace
