#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include "gui/appbuilder/buildblock.h"
#include "gui/appbuilder/statusdialog.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using appbuilder::BuildSettings;
using appbuilder::StatusDialog;

namespace {

struct WindowProject {
  testsupport::ScopedEnv lib{"LIB"};
  testsupport::TempDir dir{"appbuilder-win"};
  BuildSettings settings;
  plat::SharedMemory block;
  std::optional<int> result;
  bool stopped = false;
  bool endedOnWindowThread = false;

  WindowProject()
      : block(plat::SharedMemory::create(appbuilder::buildBlockName((dir.path() / "orders.prj").string()),
                                         appbuilder::kBuildBlockSize)) {
    settings.projectDir = dir.path();
    settings.fileStub = "orders";
    settings.projectArgument = (dir.path() / "orders.prj").string();
    settings.projectTitle = "Orders";
    settings.application = true;
    settings.runtimeDir = dir.path() / "rt";
    appbuilder::buildResult(block).store(77);  // a stale result from an earlier build
  }
  StatusDialog::EndedHandler endedHandler() {
    const std::thread::id windowThread = std::this_thread::get_id();
    return [this, windowThread](int r, bool s, const fs::path&) {
      result = r;
      stopped = s;
      endedOnWindowThread = std::this_thread::get_id() == windowThread;
    };
  }
};

fs::path windowLauncher() { return fs::path(STAGE_DIR) / "bin" / "kapecspw"; }

}  // namespace

TEST(StatusDialog, ShowsTheOutputAndHandsTheResultToTheWindowThread) {
  WindowProject project;
  project.settings.helpRefresh = true;
  project.settings.helpCacheDir = (project.dir.path() / "cache").string();
  plat::replaceFile(project.dir.path() / "MAKEFILE",
                    "all:\n\t@echo compiling ORDERS.WZN\n\t@echo ORDERS: 0 messages, highest severity 0\n");
  StatusDialog dialog("Application build (default) - Orders", project.settings, project.block,
                      windowLauncher(), project.endedHandler());
  ASSERT_TRUE(IApplication::current().waitUntil([&] { return project.result.has_value(); }, 20000));
  EXPECT_EQ(project.result, 0);
  EXPECT_FALSE(project.stopped);
  EXPECT_TRUE(project.endedOnWindowThread);
  EXPECT_TRUE(dialog.done());
  EXPECT_EQ(dialog.outputText(), "compiling ORDERS.WZN\nORDERS: 0 messages, highest severity 0\n");
  EXPECT_GE(dialog.rect().width(), 600);
  EXPECT_GE(dialog.rect().height(), 400);
  const char* png = std::getenv("APPBUILDER_PNG");
  if (png) {
    EXPECT_TRUE(saveWindowAsPng(dialog, png));
  }
}

// The close box while the build runs stops it, and the window stays until
// the build has ended; then a close is let through.
TEST(StatusDialog, CloseWhileRunningStopsTheBuild) {
  WindowProject project;
  plat::replaceFile(project.dir.path() / "MAKEFILE", "all:\n\t@echo started; sleep 30\n");
  StatusDialog dialog("Build", project.settings, project.block, windowLauncher(), project.endedHandler());
  ASSERT_TRUE(IApplication::current().waitUntil(
      [&] { return dialog.outputText().find("started") != std::string::npos; }, 20000));
  dialog.close();
  ASSERT_TRUE(IApplication::current().waitUntil([&] { return project.result.has_value(); }, 20000));
  EXPECT_TRUE(project.stopped);
  EXPECT_NE(project.result, 0);
  EXPECT_TRUE(dialog.isVisible());
  dialog.close();
  IApplication::current().waitUntil([&] { return !dialog.isVisible(); }, 5000);
  EXPECT_FALSE(dialog.isVisible());
}
