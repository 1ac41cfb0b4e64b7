// The host tools of a main window in the test's process: a tool that keeps
// one window is brought forward through the handle its block publishes,
// and only when that handle names a live window; tools and books that are
// not installed are reported, never looked for on the path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/tests/testwindow.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sharedmemory.h"

namespace {

class Activations : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::activate) return false;
    ++count;
    return true;
  }
  int count = 0;
};

void publish(plat::SharedMemory& block, std::uint32_t handle) { std::memcpy(block.data(), &handle, 4); }

// The window handle a tool's block publishes; 0 without the block.
std::uint32_t publishedHandle(const std::string& key) {
  const auto block = plat::SharedMemory::open("SHAREMEM_" + key);
  std::uint32_t handle = 0;
  if (block) std::memcpy(&handle, block->data(), 4);
  return handle;
}

TEST(HostTools, ARunningToolComesForwardThroughItsPublishedWindow) {
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->bringToolForward("DEFINETCPSERVERS"), 0);  // not running

  IFrameWindow tool("server list");
  Activations heard;
  heard.handleEventsFor(&tool);
  plat::SharedMemory block = plat::SharedMemory::create("SHAREMEM_DEFINETCPSERVERS", 4);
  publish(block, tool.handle().asUnsigned());
  EXPECT_EQ(window->bringToolForward("DEFINETCPSERVERS"), 1);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_EQ(heard.count, 1);
  // A handle that names no window is not used; the block still counts.
  publish(block, tool.handle().asUnsigned() + 1000);
  EXPECT_EQ(window->bringToolForward("DEFINETCPSERVERS"), 1);
  IApplication::current().dispatchEventsFor(100);
  EXPECT_EQ(heard.count, 1);
  heard.stopHandlingEventsFor(&tool);
}

// The server list tool runs modally for the main window and publishes its
// window while it runs; a second choice only brings it forward.
TEST(HostTools, TheServerListToolPublishesItsWindowWhileItRuns) {
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  bool published = false, forward = false;
  QTimer::singleShot(800, [&] {
    const auto block = plat::SharedMemory::open("SHAREMEM_DEFINETCPSERVERS");
    if (!block) return;
    std::uint32_t handle = 0;
    std::memcpy(&handle, block->data(), 4);
    published = IWindowHandle(handle).isWindow();
    forward = window->hostToolsCommand(kapeid::mainMenu::kServerList) && !window->isEnabled();
    IWindowHandle(handle).postEvent(IMessageId::command, 2, 0);
  });
  EXPECT_TRUE(window->hostToolsCommand(kapeid::mainMenu::kServerList));
  EXPECT_TRUE(published);
  EXPECT_TRUE(forward);
  EXPECT_TRUE(window->isEnabled());
  EXPECT_FALSE(plat::SharedMemory::open("SHAREMEM_DEFINETCPSERVERS").has_value());
}

TEST(HostTools, ToolsAndBooksThatAreNotInstalledAreReported) {
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  // A program of that name on the path is not taken for the installed one.
  testsupport::TempDir path("hosttools");
  for (const char* name : {"hexlocons", "merrowhelp"}) {
    std::ofstream(path.path() / name) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(path.path() / name, std::filesystem::perms::owner_all);
  }
  testsupport::ScopedEnv onPath{"PATH", path.path().string()};
  EXPECT_FALSE(window->startInstalledTool("hexlocons", {}));
  for (unsigned long id : {15351ul, 15806ul, 15810ul, 15816ul}) EXPECT_TRUE(window->hostToolsCommand(id)) << id;
  EXPECT_FALSE(window->hostToolsCommand(15807));
}

// The two tools of the host information library keep one window each:
// published while open, brought forward on the next command instead of a
// second one, given up when closed so that the next command makes a new one.
TEST(HostTools, TheHostInformationToolsKeepOneWindowUntilClosed) {
  testsupport::ScopedEnv libraries{"OSTRIN_LIBRARY_PATH", HOSTINFO_DIR};
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  const std::string definitions = (window->projectBase() + ".RST").str();
  std::ofstream(definitions) << "// DEFINE_SERVER  SERVER_ALIAS_NAME( OurTarsin )\n"
                                "DEFINE_SERVER  SERVER_ALIAS_NAME( QSYS1 )\n  REMOTE_LOCATION_NAME( myhost )\n"
                                "DEFINE_SERVER  SERVER_ALIAS_NAME( QSYS2 )\n  REMOTE_LOCATION_NAME( other )\n";
  struct Tool {
    unsigned long command;
    std::string key;
    IFrameWindow* (MainWindow::*window)();
  };
  const Tool tools[] = {
      {kapeid::mainMenu::kHostInformation, MainWindow::hostInfoKey(definitions), &MainWindow::hostInformationWindow},
      {kapeid::mainMenu::kServerLogon, "DEFINESEVERLOGON", &MainWindow::serverLogonWindow}};
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.command);
    EXPECT_TRUE(window->hostToolsCommand(tool.command));
    IFrameWindow* first = ((*window).*tool.window)();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(publishedHandle(tool.key), first->handle().asUnsigned());
    EXPECT_TRUE(window->hostToolsCommand(tool.command));
    EXPECT_EQ(((*window).*tool.window)(), first);
    first->close();
    IApplication::current().dispatchEventsFor(100);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(publishedHandle(tool.key), 0u);
    window->hostToolsCommand(tool.command);
    ASSERT_NE(((*window).*tool.window)(), nullptr);
    EXPECT_TRUE(((*window).*tool.window)()->isVisible());
  }
  // The notebook has a page per server block; the commented one is none.
  auto* notebook = dynamic_cast<INotebook*>(window->hostInformationWindow()->client());
  ASSERT_NE(notebook, nullptr);
  ASSERT_EQ(notebook->totalPages(), 2u);
  EXPECT_EQ(notebook->tabText(0).str(), "QSYS1");
  EXPECT_EQ(notebook->tabText(1).str(), "QSYS2");
  // Another project's definitions have a block of their own.
  EXPECT_NE(MainWindow::hostInfoKey(definitions), MainWindow::hostInfoKey(definitions + "X"));
  window.reset();
  std::filesystem::remove(definitions);
}

TEST(HostTools, AHostInformationFailureIsShownAndTheFrameEnabledAgain) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  const std::string definitions = (window->projectBase() + ".RST").str();
  std::filesystem::remove(definitions);
  // Without the library, then with it and no server definitions to read.
  for (const std::string& libraries : {std::string(), std::string(HOSTINFO_DIR)}) {
    testsupport::ScopedEnv path{"OSTRIN_LIBRARY_PATH", libraries};
    testing::internal::CaptureStderr();
    EXPECT_TRUE(window->hostToolsCommand(kapeid::mainMenu::kHostInformation));
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("The host information cannot be shown: "), std::string::npos) << shown;
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->hostInformationWindow(), nullptr);
  }
}

// The host import wizard runs modally with the frame disabled meanwhile.
TEST(HostTools, TheHostImportWizardRunsModallyWithTheFrameDisabled) {
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  bool shown = false, disabled = false;
  QTimer::singleShot(500, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "hostimportwizard" && w->isVisible()) shown = true;
    disabled = !window->isEnabled();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "hostimportwizard") w->close();
  });
  EXPECT_TRUE(window->hostToolsCommand(kapeid::mainMenu::kHostImportWizard));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(window->isEnabled());
}

// The project in the project organizer: refused while the project is
// untitled, offered once it has a name (the road test opens it).
TEST(HostTools, TheProjectOrganizerIsOfferedOnlyForANamedProject) {
  IApplication::current().setUserResourceLibrary("KAPERC");
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->mainMenu().isItemEnabled(kapeid::mainMenu::kOpenInProjectOrganizer));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(window->hostToolsCommand(kapeid::mainMenu::kOpenInProjectOrganizer));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("The command is not available now."), std::string::npos) << shown;

  testsupport::TempDir folder("organizer");
  // The save names the project even where the code library's part of it
  // fails in this process (the road test walks the whole save).
  window->saveProjectAs((folder.path() / "shop.ivg").string().c_str());
  ASSERT_FALSE(window->isTemporaryProject());
  window->updateProjectMenuItem();
  EXPECT_TRUE(window->mainMenu().isItemEnabled(kapeid::mainMenu::kOpenInProjectOrganizer));
  window.reset();
}

}  // namespace
