// The message bus between two processes of the same user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/process.h"
#include "platform/win/sharedmemory.h"

namespace {

class MessageBus : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    block_ = "/SHAREMEM/classgui" + std::to_string(::getpid());
    IMessageBus::setSendTimeout(5000);
  }
  void TearDown() override {
    if (peer_ && peer_->running()) peer_->kill();
    peer_.reset();
  }
  // Starts the peer in a mode and waits until it said "ready" (server modes).
  void startPeer(const std::string& mode, bool waitReady) {
    plat::ProcessOptions options;
    options.redirectOutput = waitReady;
    peer_ = plat::Process::start(MSGBUS_PEER, {mode, block_}, options);
    if (waitReady) {
      char buffer[16] = {};
      ASSERT_GT(peer_->output().read(buffer, 6), 0u);
      ASSERT_EQ(std::string(buffer, 5), "ready");
    }
  }
  IWindowHandle peerHandle() {
    auto block = plat::SharedMemory::open(block_);
    if (!block) {
      ADD_FAILURE() << "the peer published no handle";
      return IWindowHandle();
    }
    const auto* p = static_cast<const unsigned char*>(block->data());
    return IWindowHandle(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                         uint32_t(p[3]) << 24);
  }
  testsupport::UserDirs dirs_{"classgui_bus"};
  const std::filesystem::path runtime_ = dirs_.runtimeDir();
  std::string block_;
  std::optional<plat::Process> peer_;
};

TEST_F(MessageBus, OtherProcessPostsAndSendsToAPublishedWindow) {
  IFrameWindow frame(IString("bus"), 1);
  struct Recorder : IHandler {
    std::vector<std::tuple<unsigned long, unsigned long, unsigned long>> seen;
    bool dispatchHandlerEvent(IEvent& e) override {
      if (e.eventId() < IMessageId::user) return false;
      seen.emplace_back(e.eventId(), e.parameter1().asUnsignedLong(), e.parameter2().asUnsignedLong());
      e.setResult(e.parameter1().asUnsignedLong() * 2);
      return true;
    }
  } recorder;
  recorder.handleEventsFor(&frame);
  IMessageBus::registerWindow(frame);
  EXPECT_TRUE(IMessageBus::isRegistered(frame));

  // The socket is the owner's alone.
  bool sawSocket = false;
  for (const auto& entry : std::filesystem::directory_iterator(runtime_)) {
    struct stat st {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    if (!S_ISSOCK(st.st_mode)) continue;
    sawSocket = true;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  EXPECT_TRUE(sawSocket);

  auto block = plat::SharedMemory::create(block_, 4);
  auto* p = static_cast<unsigned char*>(block.data());
  const uint32_t h = frame.handle();
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(h >> (8 * i));

  startPeer("client", false);
  std::optional<int> exitCode;
  ASSERT_TRUE(IApplication::current().waitUntil(
      [&] { return (exitCode = peer_->wait(std::chrono::milliseconds(0))).has_value(); }, 15000));
  EXPECT_EQ(*exitCode, 0) << "the peer's send got the window's answer";
  IApplication::current().dispatchEventsFor(50);
  const std::vector<std::tuple<unsigned long, unsigned long, unsigned long>> expected{
      {5008, 1, 100}, {5009, 2, 101}, {5010, 3, 102}, {15015, 20, 0}};
  EXPECT_EQ(recorder.seen, expected);

  IMessageBus::unregisterWindow(frame);
  EXPECT_FALSE(IMessageBus::isRegistered(frame));
}

TEST_F(MessageBus, WindowOfAnotherProcessAnswersUntilThatProcessDies) {
  startPeer("server", true);
  const IWindowHandle target = peerHandle();
  EXPECT_EQ(IWindow::windowWithHandle(target), nullptr) << "not a window of this process";
  EXPECT_TRUE(target.isWindow());
  EXPECT_EQ(target.sendEvent(IMessageId::user + 1, 21).asUnsignedLong(), 42u);
  EXPECT_TRUE(target.postEvent(8888));

  peer_->kill();
  peer_->wait();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(target.sendEvent(8888), IAccessError);
  EXPECT_FALSE(target.postEvent(8888));
  EXPECT_FALSE(target.isWindow());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(MessageBus, WindowsOfTwoProcessesMaySendToEachOtherWhileSending) {
  IFrameWindow frame(IString("caller"), 1);
  struct Answer : IHandler {
    bool dispatchHandlerEvent(IEvent& e) override {
      if (e.eventId() != 9001) return false;
      e.setResult(7);
      return true;
    }
  } answer;
  answer.handleEventsFor(&frame);
  IMessageBus::registerWindow(frame);
  startPeer("server", true);
  const IWindowHandle target = peerHandle();
  // The peer's handler sends 9001 back to us before it answers 9000.
  EXPECT_EQ(target.sendEvent(9000, static_cast<unsigned long>(frame.handle().asUnsigned()))
                .asUnsignedLong(),
            8u);
}

TEST_F(MessageBus, SendToAProcessThatStopsAnsweringFailsAfterTheTimeOut) {
  startPeer("hang", true);
  const IWindowHandle target = peerHandle();
  IMessageBus::setSendTimeout(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(target.sendEvent(IMessageId::user + 1, 1), IAccessError);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST_F(MessageBus, ParametersTravelAs32BitValues) {
  startPeer("server", true);  // its window answers twice the first parameter
  const IWindowHandle target = peerHandle();
  EXPECT_EQ(target.sendEvent(IMessageId::user, -21L).asLong(), -42);
  EXPECT_EQ(target.sendEvent(IMessageId::user, 0x7FFFFFFFul).asUnsignedLong(), 0xFFFFFFFEul);
  EXPECT_THROW(target.sendEvent(IMessageId::user, IEventData(0x100000000ul)), IInvalidParameter);
  EXPECT_THROW(target.sendEvent(IMessageId::user, 0, IEventData(-0x80000001L)), IInvalidParameter);
}

}  // namespace
