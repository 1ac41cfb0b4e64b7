#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include "gui/appbuilder/buildblock.h"
#include "gui/appbuilder/buildmessages.h"
#include "gui/appbuilder/completion.h"
#include "gui/appbuilder/statusdialog.h"
#include "platform/classlib/gui/classlibgui.h"
#include "gui/appbuilder/tests/testhelpers.h"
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
  // An application font of another size, so that the designer's shows.
  const QFont applicationFont = QApplication::font();
  QFont large = applicationFont;
  large.setPointSize(15);
  QApplication::setFont(large);
  struct RestoreFont {
    QFont font;
    ~RestoreFont() { QApplication::setFont(font); }
  } restore{applicationFont};
  WindowProject project;
  project.settings.helpRefresh = true;
  project.settings.helpCache = true;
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
  // The designer's display font, down to the output control.
  EXPECT_EQ(dialog.windowWithId(appbuilder::kStatusOutputId)->font().pointSize(), 9);
  const char* png = std::getenv("APPBUILDER_PNG");
  if (png) {
    EXPECT_TRUE(saveWindowAsPng(dialog, png));
  }
}

// The help indicators follow the refresh and the cache flags, the cache's
// also without a folder; a batch build's window is minimized, and every
// build's window carries the builder's icon.
TEST(StatusDialog, IndicatorsFollowTheHelpFlagsAndABatchWindowIsMinimized) {
  struct Case {
    bool refresh, cache, batch;
    const char* folder;
    const char* first;   // indicator 8103's text, nullptr for none
    const char* second;  // indicator 8104's
  };
  const std::string refreshed = appbuilder::builderText(appbuilder::kTextHelpRefresh);
  const std::string cached = appbuilder::builderText(appbuilder::kTextHelpCache);
  const Case cases[] = {
      {false, false, false, "", nullptr, nullptr},
      {true, false, true, "", refreshed.c_str(), nullptr},
      {false, true, false, "", cached.c_str(), nullptr},
      {false, true, true, "/help cache", cached.c_str(), nullptr},
      {true, true, false, "", refreshed.c_str(), cached.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.refresh) + std::to_string(c.cache) + std::to_string(c.batch) + c.folder);
    WindowProject project;
    project.settings.helpRefresh = c.refresh;
    project.settings.helpCache = c.cache;
    project.settings.helpCacheDir = c.folder;
    project.settings.batch = c.batch;
    plat::replaceFile(project.dir.path() / "MAKEFILE", "all:\n\t@echo built\n");
    StatusDialog dialog("Build", project.settings, project.block, windowLauncher(), project.endedHandler());
    EXPECT_EQ(dialog.isMinimized(), c.batch);
    EXPECT_TRUE(dialog.hasIcon());
    auto textOf = [&](unsigned long id) -> std::optional<std::string> {
      IWindow* window = dialog.windowWithId(id);
      if (!window) return std::nullopt;
      return window->text().str();
    };
    EXPECT_EQ(textOf(appbuilder::kStatusIndicator1Id), c.first ? std::optional<std::string>(c.first) : std::nullopt);
    EXPECT_EQ(textOf(appbuilder::kStatusIndicator2Id), c.second ? std::optional<std::string>(c.second) : std::nullopt);
    ASSERT_TRUE(IApplication::current().waitUntil([&] { return project.result.has_value(); }, 20000));
  }
}

// Output that comes in blocks goes to the end of the area: the view follows
// the end until the user scrolls elsewhere and stays there while more
// comes; a character split between two blocks arrives whole, and the area
// holds the whole output at the end.
TEST(StatusDialog, OutputKeepsTheUsersViewAndArrivesWhole) {
  WindowProject project;
  std::string makefile = "all:\n";
  for (int n = 1; n <= 60; ++n) makefile += "\t@echo line " + std::to_string(n) + "\n";
  // The rest waits until the test has moved the view, however slow the
  // machine: the build goes on once the test leaves its mark (or after 20 s).
  const std::string go = (project.dir.path() / "go").string();
  makefile += "\t@n=0; while [ ! -f '" + go + "' ] && [ $$n -lt 400 ]; do sleep 0.05; n=$$((n+1)); done\n";
  makefile += "\t@printf 'caf\\303'\n\t@sleep 0.3\n\t@printf '\\251 made\\n'\n";
  for (int n = 61; n <= 70; ++n) makefile += "\t@echo line " + std::to_string(n) + "\n";
  plat::replaceFile(project.dir.path() / "MAKEFILE", makefile);
  StatusDialog dialog("Build", project.settings, project.block, windowLauncher(), project.endedHandler());
  auto* output = dynamic_cast<IMultiLineEdit*>(dialog.windowWithId(appbuilder::kStatusOutputId));
  ASSERT_NE(output, nullptr);
  IApplication& app = IApplication::current();
  ASSERT_TRUE(app.waitUntil([&] { return output->text().str().find("line 60\n") != std::string::npos; }, 20000));
  EXPECT_GT(output->topLine(), 30u) << "the view follows the end";
  output->setTopLine(5);
  plat::replaceFile(project.dir.path() / "go", "");
  ASSERT_TRUE(app.waitUntil([&] { return output->text().str().find("café made\n") != std::string::npos; }, 20000))
      << output->text().str();
  EXPECT_EQ(output->topLine(), 5u) << "the view stays where the user put it";
  ASSERT_TRUE(app.waitUntil([&] { return project.result.has_value(); }, 20000));
  EXPECT_EQ(output->text().str(), dialog.outputText());
  EXPECT_NE(dialog.outputText().find("line 60\ncafé made\nline 61\n"), std::string::npos) << dialog.outputText();
  EXPECT_GT(output->topLine(), 40u) << "the end is in sight once the build has ended";
}

// A long output ends with its last ten lines in sight.
TEST(StatusDialog, TheEndOfALongOutputIsInSight) {
  WindowProject project;
  std::string makefile = "all:\n";
  for (int n = 1; n <= 30; ++n) makefile += "\t@echo line " + std::to_string(n) + "\n";
  plat::replaceFile(project.dir.path() / "MAKEFILE", makefile);
  StatusDialog dialog("Build", project.settings, project.block, windowLauncher(), project.endedHandler());
  ASSERT_TRUE(IApplication::current().waitUntil([&] { return project.result.has_value(); }, 20000));
  auto* output = dynamic_cast<IMultiLineEdit*>(dialog.windowWithId(appbuilder::kStatusOutputId));
  ASSERT_NE(output, nullptr);
  // Scrolled down (as far as the view lets a tall area go).
  EXPECT_GT(output->topLine(), 0u) << output->numberOfLines();
  EXPECT_LE(output->topLine(), output->numberOfLines() - 10);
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


// The whole end of a build in batch mode, from the launcher to the exit
// code: a launcher that fails or cannot be started is a failed build and
// delivers nothing from _TMP_.
TEST(StatusDialog, ExitCodeFromTheLauncherThroughTheCompletion) {
  struct Case {
    const char* name;
    const char* launcher;  // nullptr: no such program
    int exitCode;
  };
  const Case cases[] = {
      {"ends 0", "echo built\nexit 0\n", 0},
      {"ends 1", "echo failed\nexit 1\n", 1},
      {"cannot start", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowProject project;
    BuildSettings& s = project.settings;
    s.batch = true;
    s.targetDir = s.projectDir / "RT_WIN32";
    s.productDir = project.dir.path() / "product";
    fs::create_directories(s.targetDir);
    fs::create_directories(s.tempDir());
    plat::replaceFile(s.tempDir() / "orders.DLL", "library");
    fs::path launcher = project.dir.path() / "no-such-launcher";
    if (c.launcher) {
      launcher = appbuildertest::writeScript(project.dir.path() / "launcher", c.launcher);
    }
    const appbuilder::CompletionTools tools{"/bin/true", "kape2evt", "editor"};
    appbuildertest::QuietUi ui;
    bool completed = false;
    StatusDialog dialog("Build", s, project.block, launcher,
                        [&](int result, bool stopped, const fs::path& trace) {
                          appbuilder::completeBuild(s, ui, tools, result, stopped, trace);
                          completed = true;
                        });
    ASSERT_TRUE(IApplication::current().waitUntil([&] { return completed; }, 20000));
    EXPECT_EQ(s.resultCode, c.exitCode) << ui.reports << dialog.outputText();
    EXPECT_EQ(fs::exists(s.targetDir / "ORDERS.DLL"), c.exitCode == 0);
    EXPECT_FALSE(fs::exists(s.tempDir()));
  }
}
