// The host-call guard: a quick call, a call given up (whose worker, ending
// later, writes nothing of the caller's), a call rescued by its event, the
// count-down dialog and its stop button, and the wait of a later host call
// for the turn that a given-up call still holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <chrono>
#include <thread>

#include "forms/formclient/hostguard/timeoutguard.h"
#include "forms/formextract/hostturn.h"
#include "forms/formmodel/referencefield.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/sync.h"

namespace {

using namespace std::chrono_literals;

// The caller's block, as the design model's extractions have one.
struct Extraction {
  int returnCode;
  char answer[16];
};

// What the workers of the tests share with them; reset by each test.
std::atomic<bool> release{false};
std::atomic<int> finished{0};
std::atomic<int> closed{0};
const char* eventName = nullptr;
// The workers that run; a test ends once its given-up ones have ended, so
// that none counts into the next test.
std::atomic<int> running{0};
struct Running {
  Running() { ++running; }
  ~Running() { --running; }
};

void quick(void* block) {
  const Running worker;
  auto* e = static_cast<Extraction*>(static_cast<CommunicationThreadBlock*>(block)->data);
  e->returnCode = 0;
  std::snprintf(e->answer, sizeof e->answer, "CUSTNO");
  ++finished;
}

// Hangs until released, then writes its results and reports an open request.
void hanging(void* raw) {
  const Running worker;
  auto* block = static_cast<CommunicationThreadBlock*>(raw);
  std::optional<plat::Event> event = eventName ? plat::Event::open(eventName) : std::nullopt;
  if (event) event->reset();
  while (!release) std::this_thread::sleep_for(5ms);
  auto* e = static_cast<Extraction*>(block->data);
  e->returnCode = 0;
  std::snprintf(e->answer, sizeof e->answer, "LATE");
  static char handle[] = "QDDSSRC.1";
  block->openHandle = handle;
  block->closeAfterExtract = 1;
  ++finished;
}

// A host call that holds the designer's turn until released.
void holdingTheTurn(void*) {
  const Running worker;
  const HostTurn turn;
  while (!release) std::this_thread::sleep_for(5ms);
  ++finished;
}

// Its host call returns at once (the event is set), then it reads for a while.
void slowReader(void* raw) {
  const Running worker;
  auto* block = static_cast<CommunicationThreadBlock*>(raw);
  std::optional<plat::Event> event = plat::Event::open(eventName);
  if (event) {
    event->reset();
    event->set();
  }
  std::this_thread::sleep_for(600ms);
  static_cast<Extraction*>(block->data)->returnCode = 0;
  ++finished;
}

class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    IApplication::current().dispatchEventsFromQueue();  // the application object, made on this (GUI) thread
    IApplication::current().setUserResourceLibrary("formmessages");  // the busy wheel's pictures
    release = false;
    finished = 0;
    closed = 0;
    eventName = nullptr;
    threadTimeoutDialog::setRequestCloser([](const char*) { ++closed; });
  }
  void TearDown() override {
    release = true;
    EXPECT_TRUE(IApplication::current().waitUntil([] { return running == 0; }, 5000)) << "a worker still runs";
    setModalAnswer(nullptr);
    threadTimeoutDialog::setRequestCloser(nullptr);
  }
  // Waits (serving the GUI) until n workers have finished.
  static bool workersFinished(int n) {
    return IApplication::current().waitUntil([n] { return finished >= n; }, 5000);
  }
};

TEST_F(Guard, ACallEndingWithinTheFirstWaitHandsBackItsResultsAndShowsNoDialog) {
  bool dialogShown = false;
  setModalAnswer([&](IFrameWindow& frame) {
    dialogShown = true;
    frame.dismiss(0);
  });
  Extraction e{3, ""};
  EXPECT_EQ(threadTimeoutDialog::runCommunicationThread(quick, e, nullptr, 10000, 2000), 1);
  EXPECT_EQ(e.returnCode, 0);
  EXPECT_STREQ(e.answer, "CUSTNO");
  EXPECT_FALSE(dialogShown);
}

// The design model's extractions wait under this guard: its thread function
// gets the model's own block and what it writes comes back to the caller.
TEST_F(Guard, TheModelsExtractionsRunUnderTheGuard) {
  CommunicationRunner runner = communicationRunner();
  ASSERT_NE(runner, nullptr);
  struct Block {
    int code;
    double weight;
  } block{3, 0.5};
  const auto work = [](void* data) {
    auto* b = static_cast<Block*>(data);
    b->code = b->weight > 0 ? 0 : 9;
  };
  EXPECT_EQ(runner(work, &block, sizeof block, "lumoDBRefExtractEvent", 10000, 2000), 1);
  EXPECT_EQ(block.code, 0);
}

TEST_F(Guard, AGivenUpCallNeverWritesIntoTheCallersBlockAndClosesItsRequestWhenDone) {
  Extraction e{3, "preset"};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(threadTimeoutDialog::runCommunicationThread(hanging, e, nullptr, 300, 100), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(closed, 0);  // the worker still holds its request
  // The worker ends later: it writes into its own copy, and closes its request.
  release = true;
  ASSERT_TRUE(workersFinished(1));
  EXPECT_TRUE(IApplication::current().waitUntil([] { return closed == 1; }, 2000));
  EXPECT_EQ(e.returnCode, 3);
  EXPECT_STREQ(e.answer, "preset");
}

TEST_F(Guard, TheStopButtonGivesUpAtOnceAndTheCountDownShowsTenthsCutNotRounded) {
  IString firstShown;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* seconds = dynamic_cast<IStaticText*>(frame.windowWithId(946));
    if (seconds) firstShown = seconds->text();
    // The busy wheel turns one picture a tick, one picture shown at a time.
    const auto shownPicture = [&frame] {
      int shown = -1, count = 0;
      std::vector<IWindow*> pictures = frame.windowWithId(942)->children();
      for (IWindow* w : pictures)
        if (w->id() == 947) {
          if (w->isVisible()) shown = shown < 0 ? count : 99;
          ++count;
        }
      return count == 5 ? shown : -count;
    };
    EXPECT_EQ(shownPicture(), 4) << "the last picture until the first tick";
    auto& dialog = dynamic_cast<threadTimeoutDialog&>(frame);
    dialog.tick();
    EXPECT_EQ(shownPicture(), 0);
    dialog.tick();
    EXPECT_EQ(shownPicture(), 1);
    for (int i = 0; i < 4; ++i) dialog.tick();
    EXPECT_EQ(shownPicture(), 0) << "after the last picture the first again";
    EXPECT_TRUE(saveWindowAsPng(frame, IString((std::filesystem::path(TEST_OUTPUT_DIR) / "timeoutguard.png").string())));
    // The frame fits its canvases: sides of 15 and a top of 10 around the
    // wheel and its message, 10 under them, then the count-down row with 5
    // between the label and the seconds, 20 before the button and 10 under
    // it; in the wheel's canvas the message 5 beside the wheel.
    {
      const IRectangle client = frame.windowWithId(941)->rect(), inner = frame.windowWithId(942)->rect(),
                       caption = frame.windowWithId(945)->rect(), value = frame.windowWithId(946)->rect(),
                       stop = frame.windowWithId(943)->rect(), wait = frame.windowWithId(944)->rect();
      const ISize wheel = frame.windowWithId(942)->windowWithId(947)->size();
      EXPECT_EQ(inner.minX(), 15);
      EXPECT_EQ(inner.minY(), 10);
      EXPECT_EQ(caption.minX(), 15);
      EXPECT_EQ(caption.minY(), inner.maxY() + 10);
      EXPECT_EQ(value.minX(), caption.maxX() + 5);
      EXPECT_GE(stop.minX(), value.maxX() + 20);
      EXPECT_EQ(client.width(), std::max(inner.maxX(), stop.maxX()) + 15);
      EXPECT_EQ(client.height(), std::max({caption.maxY(), value.maxY(), stop.maxY()}) + 10);
      EXPECT_EQ(wait.minX(), wheel.width() + 5);
    }
    if (auto* stop = dynamic_cast<IPushButton*>(frame.windowWithId(943))) stop->click();
  });
  Extraction e{3, "preset"};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(threadTimeoutDialog::runCommunicationThread(hanging, e, nullptr, 100000, 50), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(firstShown.str(), "100.0");
  EXPECT_EQ(e.returnCode, 3);
  struct Case {
    float seconds;
    const char* shown;
  } cases[] = {{9.9f, "9.9"}, {9.96f, "9.9"}, {0.1f, "0.1"}, {10.0f, "10.0"}};
  for (const Case& c : cases) EXPECT_EQ(threadTimeoutDialog::secondsText(c.seconds).str(), c.shown) << c.seconds;
}

// Of the system menu only Close stops the wait; moving or sizing the
// count-down leaves it counting.
TEST_F(Guard, OnlyTheSystemMenusCloseGivesUp) {
  bool stillShown = false;
  setModalAnswer([&](IFrameWindow& frame) {
    for (unsigned long other : {IMessageId::move, IMessageId::size}) frame.sendEvent(IMessageId::systemCommand, other, 0);
    IApplication::current().dispatchEventsFromQueue();
    stillShown = frame.isVisible();
    frame.sendEvent(IMessageId::systemCommand, IMessageId::close, 0);
  });
  Extraction e{3, "preset"};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(threadTimeoutDialog::runCommunicationThread(hanging, e, nullptr, 100000, 50), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(e.returnCode, 3);
}

TEST_F(Guard, OnceTheEventIsSetTheWorkerIsWaitedForBeyondTheCountDown) {
  eventName = "timeoutguard.test.event";
  Extraction e{3, ""};
  EXPECT_EQ(threadTimeoutDialog::runCommunicationThread(slowReader, e, eventName, 200, 50), 1);
  EXPECT_EQ(e.returnCode, 0);
}

TEST_F(Guard, AHostCallOnTheGuiThreadWaitsUnderTheCountDownForTheTurnAGivenUpCallStillHolds) {
  Extraction e{3, ""};
  ASSERT_EQ(threadTimeoutDialog::runCommunicationThread(holdingTheTurn, e, nullptr, 200, 50), 0);
  // The given-up call still holds the turn: a later one waits its count-down
  // out, serving the GUI meanwhile, and goes without.
  auto start = std::chrono::steady_clock::now();
  {
    const HostTurn later(300);
    EXPECT_FALSE(later.held());
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // Once the given-up call ends, the waiting one has the turn, well before its count-down ends.
  std::thread ender([] {
    std::this_thread::sleep_for(300ms);
    release = true;
  });
  start = std::chrono::steady_clock::now();
  {
    const HostTurn later(10000);
    EXPECT_TRUE(later.held());
    EXPECT_EQ(finished, 1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  ender.join();
  // The turn is free again, for any thread.
  std::thread other([] { EXPECT_TRUE(HostTurn(0).held()); });
  other.join();
}

// A host's list of names, one request at a time: it answers the lines at
// once, or holds each read until released.
class HeldLists : public HostListSource {
 public:
  explicit HeldLists(bool hold) : hold_(hold) {}
  int open(const std::string&, unsigned long, const std::string& text) override {
    EXPECT_FALSE(opened_.exchange(true)) << "a second request while one reads";
    left_ = {text + ".A", text + ".B"};
    return 0;
  }
  int read(std::string& line) override {
    while (hold_ && !release) std::this_thread::sleep_for(5ms);
    if (left_.empty()) return 260;
    line = left_.front();
    left_.erase(left_.begin());
    return 0;
  }
  void close() override {
    opened_ = false;
    ++closed;
  }

 private:
  bool hold_;
  std::atomic<bool> opened_{false};
  std::vector<std::string> left_;
};

// The record and field lists of the design's host file are asked under the
// guard: a quick answer comes back with no dialog; one that hangs is given up
// from the count-down, leaves the list as it was, and the next request waits
// for it to let the host's list go.
TEST_F(Guard, AHostListRequestRunsUnderTheGuardAndAHangingOneIsGivenUpFromTheCountDown) {
  bool dialogShown = false;
  setModalAnswer([&](IFrameWindow& frame) {
    dialogShown = true;
    if (auto* stop = dynamic_cast<IPushButton*>(frame.windowWithId(943))) stop->click();
  });
  HeldLists quickLists(false);
  setHostListSource(&quickLists, "MYSRV");
  std::vector<std::string> lines{"before"};
  EXPECT_EQ(runHostListRequest(kRecordListRequest, "LIB/FILE", lines, 0), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"LIB/FILE.A", "LIB/FILE.B"}));
  EXPECT_FALSE(dialogShown);

  HeldLists hanging(true);
  setHostListSource(&hanging, "MYSRV");
  lines = {"before"};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runHostListRequest(kFieldListRequest, "FILE", lines, 0), ExtractReturnCode::kTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(lines, std::vector<std::string>{"before"});
  // The given-up request still reads; the next one waits under the
  // count-down for it, then has the list to itself.
  dialogShown = false;
  setModalAnswer([&](IFrameWindow&) {
    dialogShown = true;
    release = true;  // the host answers while the count-down runs
  });
  EXPECT_EQ(runHostListRequest(kFieldListRequest, "NEXT", lines, 0), 0);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(lines, (std::vector<std::string>{"NEXT.A", "NEXT.B"}));
  EXPECT_TRUE(IApplication::current().waitUntil([] { return running == 0; }, 5000));
  setHostListSource(nullptr, "");
}

// The guard logs a given-up call in the shared error log: the user's folders
// are the run's own, so the log goes with them.
class OwnUserDirs : public ::testing::Environment {
public:
  void SetUp() override { dirs_.emplace("hostguard"); }
  void TearDown() override { dirs_.reset(); }

private:
  std::optional<testsupport::UserDirs> dirs_;
};
const auto* const ownUserDirs = ::testing::AddGlobalTestEnvironment(new OwnUserDirs);

}  // namespace
