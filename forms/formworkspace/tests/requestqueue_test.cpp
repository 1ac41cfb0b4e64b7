// The workspace's request server: reads and saves of corpus designs run on
// its worker thread, their completions come back to the window thread in the
// order they were queued, and closing a design cancels what it queued.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/requestqueue.h"
#include "platform/classlib/gui/guithread.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

// A node space for one display-file design.
struct Design {
  // SetFileType sets the kind bits and leaves the type number to be stored separately, so both are
  // set before a read is queued.
  Design() {
    unsigned long rc = 0;
    char b1[260] = {}, b2[260] = {};
    file = SP_Crt(4u << 20, &rc, b1, b2, 0, 0, nullptr);
    SetFileType(file, SRC_DSPF);
    file->fileType = SRC_DSPF;
  }
  // The worker writes into this space, so a request on it must be finished or cancelled before the
  // Design goes.
  ~Design() { SP_Fre(file); }
  // A copy would free the same space a second time.
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
  // Walks the list without a lock, so call it once the read has completed.
  int records() const {
    int n = 0;
    for (ND_Record* r = file->firstRecord; r; r = r->next) ++n;
    return n;
  }
  ND_File* file = nullptr;
};

fs::path corpus(const char* name) { return fs::path(DDS_CORPUS) / "dspf" / name; }

// Handed to wait and cancel, which block the window thread, so that sends addressed to it can
// still be delivered meanwhile.
std::function<void()> guiPump() {
  return [] { deliverPendingSends(); };
}

// A completion sent this way runs when the window thread next handles its events, not on the
// worker.
wsrequests::Poster toGui() {
  return [](std::function<void()> fn) { postToGuiThread(std::move(fn)); };
}

struct RequestQueueTest : ::testing::Test {
  testsupport::UserDirs dirs{"wsqueue"};
  // The window thread's application exists before a worker posts to it.
  void SetUp() override { ensureApplication(); }
  // Lets the window thread run until the condition holds.
  bool until(const std::function<bool()>& condition) {
    // The limit makes a lost completion fail the test instead of hanging it.
    return IApplication::current().waitUntil(condition, 20000);
  }
};

TEST_F(RequestQueueTest, ReadsRunOffTheWindowThreadAndCompleteInQueueOrder) {
  const char* names[] = {"CUSTINQ.dds", "ORDHDR.dds", "MAINMNU.dds", "ACCTBAL.dds", "CONTACT.dds"};
  std::vector<std::unique_ptr<Design>> designs;
  // Sized in advance because the requests keep pointers to its elements; growing the vector later
  // would move them.
  std::vector<ws_read_result> found(std::size(names));
  std::vector<std::string> completed;
  // Written on the worker and read here, hence atomic. It can go from true to false but not back,
  // so one wrong thread is enough to fail.
  std::atomic<bool> offThread{true};
  const std::thread::id gui = std::this_thread::get_id();
  // The address alone identifies the owner; the value is not used.
  int owner = 0;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    designs.push_back(std::make_unique<Design>());
    ND_File* file = designs.back()->file;
    // The read itself must not run on the window thread.
    wsrequests::queue(&owner, [&offThread, gui] {
      if (std::this_thread::get_id() == gui) offThread = false;
      return 0;
    });
    wsrequests::queueRead(&owner, file, corpus(names[i]).string(), std::string(), &found[i],
                          [&completed, &names, i, gui](int rc) {
                            EXPECT_EQ(std::this_thread::get_id(), gui);
                            EXPECT_EQ(rc, 0) << names[i];
                            completed.push_back(names[i]);
                          },
                          toGui());
  }
  // Completions need this thread to handle events, so none has run yet.
  EXPECT_GT(wsrequests::busy(), 0u);
  ASSERT_TRUE(until([&] { return completed.size() == std::size(names); })) << completed.size() << " done";
  EXPECT_TRUE(offThread);
  EXPECT_EQ(completed, std::vector<std::string>(std::begin(names), std::end(names)));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_GT(designs[i]->records(), 0) << names[i];
    EXPECT_GE(found[i].messagesWritten, 0) << names[i] << " was read to its end";
  }
  // Requests without a completion give their result to wait, fully read.
  Design design;
  ws_read_result waited{};
  const wsrequests::Ticket t =
      wsrequests::queueRead(&owner, design.file, corpus("ORDHDR.dds").string(), std::string(), &waited);
  EXPECT_EQ(wsrequests::wait(t, guiPump()), 0);
  // The second design came from the same ORDHDR source, so both reads must give the same number of
  // records.
  EXPECT_EQ(design.records(), designs[1]->records());
  EXPECT_EQ(waited.messagesWritten, found[1].messagesWritten);
  EXPECT_EQ(wsrequests::wait(t), WS_RC_BAD_REQUEST) << "a result is taken once";
  EXPECT_EQ(wsrequests::busy(), 0u);
}

// These requests have no owner and no completion, so wait is what collects their results.
TEST_F(RequestQueueTest, ASavedDesignReadsBackAndAFailedSaveTellsWhy) {
  Design design;
  ASSERT_EQ(wsrequests::wait(wsrequests::queueRead(nullptr, design.file, corpus("CUSTINQ.dds").string(), "",
                                                   nullptr)),
            0);
  const fs::path saved = dirs.path() / "CUSTINQ.dds";
  EXPECT_EQ(wsrequests::wait(wsrequests::queueSave(nullptr, design.file, saved.string(), 0)), WS_RC_OK);
  Design again;
  EXPECT_EQ(wsrequests::wait(wsrequests::queueRead(nullptr, again.file, saved.string(), "", nullptr)), 0);
  EXPECT_EQ(again.records(), design.records());

  // errno belongs to one thread, so the worker's value has to be carried over. Clearing it first
  // shows that ENOENT comes from this save, whose folder was not created.
  errno = 0;
  const fs::path nowhere = dirs.path() / "missing" / "X.dds";
  EXPECT_EQ(wsrequests::wait(wsrequests::queueSave(nullptr, design.file, nowhere.string(), 0)),
            WS_RC_WRITE_FAILED);
  EXPECT_EQ(errno, ENOENT) << "the worker's reason reaches the caller";
}

// The design is dated by the source it was read from (the compiler reads a
// copy of it).
TEST_F(RequestQueueTest, AReadDesignIsDatedByItsSource) {
  // A copy, because the test changes the date and the corpus file must keep its own.
  const fs::path source = dirs.path() / "CUSTINQ.dds";
  fs::copy_file(corpus("CUSTINQ.dds"), source);
  // Forty days back, so the time of the test run or of a fresh copy cannot pass for the source's
  // date.
  const auto changed = fs::last_write_time(source) - std::chrono::hours(24 * 40);
  fs::last_write_time(source, changed);
  // stat gives seconds in the same form as dateTime, while the filesystem clock may count from
  // another starting point.
  struct stat st {};
  ASSERT_EQ(::stat(source.c_str(), &st), 0);
  Design design;
  ASSERT_EQ(wsrequests::wait(wsrequests::queueRead(nullptr, design.file, source.string(), "", nullptr)), 0);
  EXPECT_EQ(design.file->dateTime, static_cast<uint32_t>(st.st_mtime));
}

TEST_F(RequestQueueTest, ClosingADesignCancelsWhatItQueued) {
  int closed = 0, other = 0;
  std::promise<void> gate;
  // Shared because the request is stored as a copyable function, and a plain future cannot be
  // copied.
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<int> ran{0};
  // Another design's long request holds the worker.
  wsrequests::queue(&other, [open] {
    open.wait();
    return 0;
  });
  Design a, b;
  std::vector<std::string> completed;
  wsrequests::queueRead(&closed, a.file, corpus("CUSTINQ.dds").string(), "", nullptr,
                        [&](int) { completed.push_back("closed"); }, toGui());
  const wsrequests::Ticket waited = wsrequests::queue(&closed, [&ran] {
    ++ran;
    return 0;
  });
  wsrequests::queueRead(&other, b.file, corpus("ORDHDR.dds").string(), "", nullptr,
                        [&](int rc) { completed.push_back("other " + std::to_string(rc)); }, toGui());
  // The worker is still held by the other owner here. Cancel must return without waiting for that
  // request, since the gate opens only afterwards.
  wsrequests::cancel(&closed, guiPump());
  gate.set_value();
  ASSERT_TRUE(until([&] { return !completed.empty() && wsrequests::busy() == 0; }));
  // Handles events a little longer, so a completion that was wrongly kept would show up.
  IApplication::current().dispatchEventsFor(50);
  EXPECT_EQ(completed, std::vector<std::string>{"other 0"});
  // A cancelled request without a completion keeps its ticket, which now answers with the cancel
  // code.
  EXPECT_EQ(wsrequests::wait(waited), WS_RC_CANCELLED);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(a.records(), 0) << "a cancelled read never ran";

  // A running request ends before cancel returns; its completion is dropped.
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> go = release.get_future().share();
  bool delivered = false;
  wsrequests::queue(&closed, [&started, go] {
    started.set_value();
    go.wait();
    return 0;
  }, [&delivered](int) { delivered = true; }, toGui());
  // Makes sure the request is running, as one still queued would simply be removed.
  started.get_future().wait();
  // Cancel blocks this thread, so another one has to release the request. The delay gives cancel
  // time to start waiting.
  std::thread releaser([&release] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release.set_value();
  });
  wsrequests::cancel(&closed, guiPump());
  EXPECT_EQ(wsrequests::busy(), 0u) << "cancel waits for the running request";
  releaser.join();
  // Gives a completion already posted the chance to run, so the check below means something.
  IApplication::current().dispatchEventsFor(50);
  EXPECT_FALSE(delivered);
}

}  // namespace
