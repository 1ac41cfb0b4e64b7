// The host tools of a main window in the test's process: a tool that keeps
// one window is brought forward through the handle its block publishes,
// and only when that handle names a live window; tools and books that are
// not installed are reported, never looked for on the path.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "gui/kapedesign/tests/testwindow.h"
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
    forward = window->hostToolsCommand(15334) && !window->isEnabled();
    IWindowHandle(handle).postEvent(IMessageId::command, 2, 0);
  });
  EXPECT_TRUE(window->hostToolsCommand(15334));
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

}  // namespace
