// Routing of the pages' user messages and their removal from the queue.
#include <gtest/gtest.h>

#include <vector>

#include "forms/formclient/messages/usermessages.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// A page that records the user messages it is handed.
struct Page : UserMessageHandler {
  std::vector<std::pair<unsigned long, unsigned long>> seen;
  // Answering true marks the event as handled; the routing test relies on it, since it expects
  // dispatchHandlerEvent to answer true for the ids that get here.
  bool userMessage(IEvent& event) override {
    seen.emplace_back(event.eventId(), event.parameter1().asUnsignedLong());
    return true;
  }
};

class UserMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    IApplication::current().dispatchEventsFromQueue();  // the application object, made on this (GUI) thread
    page.handleEventsFor(&window);
  }
  void TearDown() override { page.stopHandlingEventsFor(&window); }
  // Delivers what is queued.
  void deliver() { IApplication::current().dispatchEventsFor(50); }

  // Declared before page, so page is destroyed first; TearDown detaches the handler while both
  // still exist.
  IFrameWindow window{IString("page")};
  Page page;
};

TEST_F(UserMessages, OnlyTheUserRangeAndTheMouseActivationReachThePage) {
  // Pairs on both sides of each limit: 1026 and 1278 are the first and last ids let through, 1025
  // and 1279 fall just outside, and 33 passes on its own while 34 does not.
  struct Case {
    unsigned long id;
    bool reaches;
  } cases[] = {{1025, false}, {1026, true}, {1278, true}, {1279, false}, {33, true}, {34, false}};
  for (const Case& c : cases) {
    page.seen.clear();
    IEvent event(&window, c.id, 7, 0);
    EXPECT_EQ(page.dispatchHandlerEvent(event), c.reaches) << c.id;
    EXPECT_EQ(page.seen.size(), c.reaches ? 1u : 0u) << c.id;
  }
}

TEST_F(UserMessages, RemovingARangeLeavesTheOtherNumbersQueued) {
  UserMessageHandler::post(&window, UserMessageHandler::kRefreshDetails, -1);
  UserMessageHandler::post(&window, UserMessageHandler::kRevisitObjects);
  UserMessageHandler::post(&window, UserMessageHandler::kRefreshDetails, 4);
  // The same id as both ends makes a range of one number. Both refresh messages go, whatever their
  // data (-1 and 4), and the one posted between them stays.
  page.removeUserMessages(&window, UserMessageHandler::kRefreshDetails, UserMessageHandler::kRefreshDetails);
  deliver();
  ASSERT_EQ(page.seen.size(), 1u);
  EXPECT_EQ(page.seen[0].first, 1127u);
}

TEST_F(UserMessages, RemovingByDataStopsAtTheFirstMessageWithOtherData) {
  char a = 'a', b = 'b';
  const auto node = [](char* p) { return IEventParameter1(static_cast<const void*>(p)); };
  struct Case {
    const char* what;
    std::vector<char*> queued;
    int all;
    // Not a count of removals: taking one message answers 1, but the run of two taken with all set
    // answers 0, as does taking nothing.
    int answer;
    std::vector<char*> left;
  } cases[] = {
      {"first matches, one taken", {&a, &a, &b}, 0, 1, {&a, &b}},
      {"all: the run of matches taken", {&a, &a, &b, &a}, 1, 0, {&b, &a}},
      {"first differs: nothing taken", {&b, &a}, 1, 0, {&b, &a}},
      {"none queued", {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page.seen.clear();
    for (char* p : c.queued) UserMessageHandler::post(&window, UserMessageHandler::kNodeChanged, node(p));
    EXPECT_EQ(page.removeUserMessageWithData(&window, UserMessageHandler::kNodeChanged, &a, c.all), c.answer);
    // Delivery shows what survived, in queue order, and empties the queue for the next case.
    deliver();
    std::vector<char*> left;
    for (const auto& s : page.seen) left.push_back(reinterpret_cast<char*>(s.second));
    EXPECT_EQ(left, c.left);
  }
}

}  // namespace
