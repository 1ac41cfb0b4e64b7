// Handlers, sent and posted events, the posted-event queue, timers, notifiers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/ithread.h"
#include "recorders.h"

namespace {

// Drives real windows through sent, posted and timer events and checks what the attached handlers
// and observers saw. A handler returning true ends the dispatch. A send returns the event's result
// to its caller, while a posted event waits until the test pumps the event loop with calls such as
// dispatchEventsFor or waitUntil. A test whose worker thread sends an event has to pump before it
// joins the worker, because the send completes on the GUI thread. This id comes to 1124, the
// number seen in the expected logs.
constexpr unsigned long kUserEvent = IMessageId::user + 100;

// Records each event it sees and answers with a fixed "handled".
class RecordingHandler : public IHandler {
public:
  RecordingHandler(std::string name, std::vector<std::string>& log, bool handles)
      : name_(std::move(name)), log_(log), handles_(handles) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Ids below the user range are left alone, so the window's own events neither reach the log
    // nor get stopped here.
    if (event.eventId() < IMessageId::user) return false;
    log_.push_back(name_ + ":" + std::to_string(event.eventId()) + ":" +
                   std::to_string(event.parameter1().asUnsignedLong()));
    // The doubled parameter proves that the result comes from this handler: 21 sent gives 42 back.
    // A handler that passes the event on leaves the result untouched.
    if (handles_) event.setResult(event.parameter1().asUnsignedLong() * 2);
    return handles_;
  }
private:
  std::string name_;
  // Held by reference, so the vector must outlive the handler.
  std::vector<std::string>& log_;
  bool handles_;
};

// All three handlers log the event because the two newer ones return false. The oldest, first,
// sees it last, and its true answer supplies the result.
TEST(Handlers, NewestHandlerSeesEventFirstAndHandledStopsTheDispatch) {
  IFrameWindow frame(IString("handlers"), 1);
  std::vector<std::string> log;
  RecordingHandler first("first", log, true), second("second", log, false), third("third", log, false);
  first.handleEventsFor(&frame);
  second.handleEventsFor(&frame);
  third.handleEventsFor(&frame);

  const IEventResult result = frame.sendEvent(kUserEvent, 21);
  EXPECT_EQ(result.asUnsignedLong(), 42u);
  const std::vector<std::string> expected{"third:1124:21", "second:1124:21", "first:1124:21"};
  EXPECT_EQ(log, expected);

  // A disabled handler is passed over; a detached one sees nothing.
  log.clear();
  // Still attached but switched off. With third detached as well, first is the only one left to
  // log the next event.
  second.disable();
  third.stopHandlingEventsFor(&frame);
  frame.sendEvent(kUserEvent, 1);
  EXPECT_EQ(log, std::vector<std::string>{"first:1124:1"});

  // Nobody handles it: no result, and the dispatch says so.
  first.stopHandlingEventsFor(&frame);
  // Built by hand and given to dispatch, since that call returns whether the event was handled,
  // where sendEvent gives back just the result. Only the disabled second is still attached by now.
  IEvent unhandled(&frame, kUserEvent, 5);
  EXPECT_FALSE(frame.dispatch(unhandled));
  EXPECT_EQ(unhandled.result().asUnsignedLong(), 0u);
}

// Covers both orders of destruction: first the handler goes before its window, then the window
// before its handler.
TEST(Handlers, HandlerDestroyedOrWindowDestroyedDetachesCleanly) {
  std::vector<std::string> log;
  auto frame = std::make_unique<IFrameWindow>(IString("gone"), 2);
  {
    RecordingHandler h("h", log, true);
    h.handleEventsFor(frame.get());
  }
  frame->sendEvent(kUserEvent, 1);  // the handler is gone: nothing runs
  EXPECT_TRUE(log.empty());

  RecordingHandler h("h", log, true);
  h.handleEventsFor(frame.get());
  frame.reset();  // the handler outlives the window without harm
  EXPECT_TRUE(log.empty());
}

TEST(Handlers, CommandFromPushButtonTravelsToTheFramesCommandHandler) {
  IFrameWindow frame(IString("commands"), 3);
  IMultiCellCanvas canvas(10, &frame);
  frame.setClient(&canvas);
  IPushButton ok(8504, &canvas, &canvas, IRectangle(), IString("OK"));
  ICheckBox box(8503, &canvas, &canvas, IRectangle(), IString("Do not show again"));

  CommandRecorder commands;
  struct Selections : ISelectHandler {
    std::vector<unsigned long> ids;
    bool selected(IControlEvent& e) override {
      ids.push_back(e.controlId());
      return true;
    }
  } selections;
  commands.handleEventsFor(&frame);
  // Attached to the check box itself, while the command recorder sits on the frame and relies on
  // the button's command travelling up through the canvas.
  selections.handleEventsFor(&box);

  ok.click();
  box.click();  // a check box is a selection, never a command
  // Parameter 1 is packed from two halves, the command id 77 and a source of 0, which the recorder
  // reports as menuSource.
  frame.sendEvent(IMessageId::command, IEventData(static_cast<unsigned short>(77), 0));

  EXPECT_EQ(commands.ids, (std::vector<unsigned long>{8504, 77}));
  EXPECT_EQ(commands.sources,
            (std::vector<ICommandEvent::Source>{ICommandEvent::pushButtonSource,
                                                ICommandEvent::menuSource}));
  EXPECT_EQ(selections.ids, std::vector<unsigned long>{8503});
}

// Five events are queued and three removed before the loop runs, so 1124 with parameter 1 and 1125
// with parameter 2 are what arrives, in posting order.
TEST(PostedEvents, ArriveOnceInOrderAndCanBeInspectedAndRemoved) {
  IFrameWindow frame(IString("posted"), 4);
  std::vector<std::string> log;
  RecordingHandler h("h", log, true);
  h.handleEventsFor(&frame);

  frame.postEvent(kUserEvent, 1);
  frame.postEvent(kUserEvent + 1, uint32_t(2));
  frame.postEvent(kUserEvent, 3);
  frame.postEvent(kUserEvent + 5, 4);
  frame.postEvent(kUserEvent, 3);
  EXPECT_TRUE(log.empty()) << "posted events wait for the event loop";
  EXPECT_TRUE(frame.isEventWaiting(kUserEvent + 1, kUserEvent + 1));
  // The range has both ends included. It spans 1126 to 1128 and so just misses the waiting 1129.
  EXPECT_FALSE(frame.isEventWaiting(kUserEvent + 2, kUserEvent + 4));

  EXPECT_EQ(frame.removeEvents(kUserEvent, IEventParameter1(3ul)), 2u);  // by id and parameter
  // The range 1128 to 1133 catches 1129 alone. The remaining 1124 and 1125 lie below it.
  EXPECT_EQ(frame.removeEvents(kUserEvent + 4, kUserEvent + 9), 1u);     // by id range
  IApplication::current().dispatchEventsFor(50);

  EXPECT_EQ(log, (std::vector<std::string>{"h:1124:1", "h:1125:2"}));
  EXPECT_FALSE(frame.isEventWaiting(0, 0xFFFFFFFF));
  IApplication::current().dispatchEventsFor(20);
  EXPECT_EQ(log.size(), 2u) << "each posted event arrives once";
}

TEST(PostedEvents, EventPostedFromWorkerThreadArrivesOnGuiThread) {
  IFrameWindow frame(IString("threads"), 5);
  struct ThreadCheck : IHandler {
    std::thread::id seenOn;
    std::vector<unsigned long> params;
    bool dispatchHandlerEvent(IEvent& e) override {
      if (e.eventId() != kUserEvent) return false;
      seenOn = std::this_thread::get_id();
      params.push_back(e.parameter1().asUnsignedLong());
      e.setResult(e.parameter1().asUnsignedLong() + 1);
      return true;
    }
  } check;
  check.handleEventsFor(&frame);

  // Taken on the GUI thread, so that the worker needs nothing but the handle to reach the window.
  const IWindowHandle handle = frame.handle();
  unsigned long sentResult = 0;
  // Atomic because the GUI thread polls it while the worker runs. The plain sentResult is read
  // only after the join.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    handle.postEvent(kUserEvent, 10);
    handle.postEvent(kUserEvent, 11);
    sentResult = handle.sendEvent(kUserEvent, 12).asUnsignedLong();  // waits for the GUI thread
    done = true;
  });
  // Pumps the loop while the worker is blocked in its send. Joining first would leave both threads
  // waiting for each other.
  EXPECT_TRUE(IApplication::current().waitUntil([&] { return done.load(); }, 5000));
  worker.join();
  EXPECT_EQ(check.seenOn, std::this_thread::get_id());
  // The send came after two posts from the same thread and does not overtake them.
  EXPECT_EQ(check.params, (std::vector<unsigned long>{10, 11, 12}));
  EXPECT_EQ(sentResult, 13u);
}

TEST(PostedEvents, HandlerExceptionsStayOutOfTheEventLoopButReachASendingThread) {
  IFrameWindow frame(IString("throws"), 5);
  struct Thrower : IHandler {
    int seen = 0;
    bool dispatchHandlerEvent(IEvent& e) override {
      if (e.eventId() != kUserEvent) return false;
      // Counted before the throw, so the test can tell that a failing call took place.
      ++seen;
      ITHROW(IInvalidRequest("handler failed"));
    }
  } thrower;
  thrower.handleEventsFor(&frame);
  frame.postEvent(kUserEvent);
  frame.postEvent(kUserEvent);
  // Reaching 2 shows that the second event was still delivered after the first one's handler
  // threw.
  EXPECT_TRUE(IApplication::current().waitUntil([&] { return thrower.seen == 2; }, 2000));

  bool caught = false;
  std::thread worker([&] {
    try {
      frame.handle().sendEvent(kUserEvent);
    } catch (const IInvalidRequest&) {
      caught = true;
    }
  });
  // The worker's send needs this thread to run the handler. The exception then surfaces in the
  // worker's call, and the join makes caught readable here.
  IApplication::current().waitUntil([&] { return thrower.seen == 3; }, 2000);
  worker.join();
  EXPECT_TRUE(caught);
}

// Changing the title and showing the frame must leave its handle unchanged. Once the frame is
// destroyed, a lookup gives null, a post returns false and a send throws.
TEST(WindowHandles, StayTheSameAndNameOnlyLiveWindows) {
  IWindowHandle stale;
  {
    IFrameWindow frame(IString("handle"), 6);
    const IWindowHandle h = frame.handle();
    EXPECT_TRUE(h.isValid());
    EXPECT_EQ(IWindow::windowWithHandle(h), &frame);
    frame.setText(IString("renamed"));
    frame.show();
    EXPECT_EQ(frame.handle(), h);
    stale = h;
  }
  EXPECT_EQ(IWindow::windowWithHandle(stale), nullptr);
  EXPECT_FALSE(stale.postEvent(kUserEvent));
  EXPECT_THROW(stale.sendEvent(kUserEvent), IAccessError);
}

// A window owned by a tool window is its transient window, off the task
// list with it; owned by another window, or by none, it is listed again.
TEST(WindowOwners, AToolWindowsOwnedFramesAreItsTransientWindows) {
  IFrameWindow tools(1000, nullptr, nullptr, IRectangle(), IFrameWindow::defaultStyle() | IFrameWindow::toolWindow);
  IFrameWindow plain(IString("plain"), 2);
  IFrameWindow owned(3, nullptr, &tools);
  QWidget* toolWidget = tools.impl().widget;
  QWidget* ownedWidget = owned.impl().widget;
  EXPECT_EQ(toolWidget->windowType(), Qt::Tool);
  EXPECT_EQ(ownedWidget->windowType(), Qt::Window);
  const struct {
    const char* what;
    IWindow* owner;
    bool transient;
  } steps[] = {{"another owner", &plain, false}, {"the tool window again", &tools, true}, {"no owner", nullptr, false}};
  // The owned frame has not been shown, yet its native window must exist already. The checks below
  // dereference it.
  ASSERT_NE(ownedWidget->windowHandle(), nullptr);
  EXPECT_EQ(ownedWidget->windowHandle()->transientParent(), toolWidget->windowHandle()) << "made owned";
  // Each step changes the expected parent, from the tool window to none, back again, and to none
  // once more, so a setOwner that did nothing would fail.
  for (const auto& step : steps) {
    owned.setOwner(step.owner);
    EXPECT_EQ(ownedWidget->windowHandle()->transientParent(), step.transient ? toolWidget->windowHandle() : nullptr)
        << step.what;
  }
  // A frame owned by a plain window is listed as it was.
  IFrameWindow listed(4, nullptr, &plain);
  listed.show();
  ASSERT_NE(listed.impl().widget->windowHandle(), nullptr);
  EXPECT_EQ(listed.impl().widget->windowHandle()->transientParent(), nullptr);
}

// The window system's activation of a top-level frame reaches its handlers
// as IMessageId::activate: 1 for the frame that became active, 0 for the
// one that stopped being it, parameter 2 marking the system's change. A
// frame inside another's client area is never activated on its own.
TEST(Activation, TheWindowSystemsActivationReachesTheFramesHandlers) {
  struct Activations : IHandler {
    std::vector<std::pair<unsigned long, unsigned long>> seen;
    int comeForward = 0;
    bool dispatchHandlerEvent(IEvent& event) override {
      // Tested first, so an activate event that is a request to come forward is counted here and
      // stays out of seen.
      if (event.isComeForwardRequest()) ++comeForward;
      else if (event.eventId() == IMessageId::activate)
        seen.emplace_back(event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong());
      // Only watches: the event goes on to whatever else handles it.
      return false;
    }
  };
  IFrameWindow first(IString("first"), 11), second(IString("second"), 12);
  IFrameWindow inner(13, &first, nullptr, IRectangle(0, 0, 50, 50));
  Activations a, b, c;
  a.handleEventsFor(&first);
  b.handleEventsFor(&second);
  c.handleEventsFor(&inner);
  first.show();
  second.show();
  inner.show();
  const auto activate = [](IFrameWindow& frame) {
    QWidget* w = frame.impl().widget;
    w->activateWindow();
    // Activation comes from the window system with a delay, so events are processed for up to 50
    // rounds. The extra round afterwards delivers what is still queued.
    for (int i = 0; i < 50 && !w->isActiveWindow(); ++i) QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(w->isActiveWindow());
  };
  activate(first);
  // Drops what showing the frames and activating the first one recorded, leaving just the switch
  // from first to second to compare.
  a.seen.clear();
  b.seen.clear();
  activate(second);
  using Seen = std::vector<std::pair<unsigned long, unsigned long>>;
  EXPECT_EQ(a.seen, (Seen{{0, 1}}));
  EXPECT_EQ(b.seen, (Seen{{1, 1}}));
  EXPECT_TRUE(c.seen.empty());
  // The system's changes are never taken for a request to come forward; a
  // posted one is.
  EXPECT_EQ(a.comeForward + b.comeForward + c.comeForward, 0);
  // Parameter 2 is 0 here, unlike the 1 that marks the system's own changes, and that makes it a
  // request to come forward.
  first.postEvent(IMessageId::activate, 1, 0);
  for (int i = 0; i < 50 && a.comeForward == 0; ++i) QApplication::processEvents();
  EXPECT_EQ(a.comeForward, 1);
  a.stopHandlingEventsFor(&first);
  b.stopHandlingEventsFor(&second);
  c.stopHandlingEventsFor(&inner);
}

TEST(Timers, WindowTimerAndCallbackTimerTick) {
  IFrameWindow frame(IString("timers"), 7);
  struct Ticks : IHandler {
    int count = 0;
    bool dispatchHandlerEvent(IEvent& e) override {
      // Parameter 1 carries the timer's id, so ticks of other timers on the frame would not count.
      if (e.eventId() == IMessageId::timer && e.parameter1().asUnsignedLong() == 9) ++count;
      return false;
    }
  } ticks;
  ticks.handleEventsFor(&frame);
  frame.startTimer(9, 10);
  int calls = 0;
  // Runs from its construction on, without a start call, and needs no window or handler.
  ITimer timer([&] { ++calls; }, 10);
  EXPECT_TRUE(IApplication::current().waitUntil([&] { return ticks.count >= 2 && calls >= 2; }, 3000));
  frame.stopTimer(9);
  timer.stop();
  const int stoppedAt = ticks.count;
  // Pumps for four times the 10 ms interval. A window timer that was still running would raise the
  // count.
  IApplication::current().dispatchEventsFor(40);
  EXPECT_EQ(ticks.count, stoppedAt);
}

// The title change sends textId by itself and the custom id is sent by hand. The third
// notification comes while notification is disabled and is dropped, which leaves two.
TEST(Notifiers, ObserversHearNotificationIdsByIdentity) {
  static const INotificationId customId = "custom";
  IFrameWindow frame(IString("notify"), 8);
  struct Watcher : IObserver {
    std::vector<INotificationId> seen;
    IObserver& dispatchNotificationEvent(const INotificationEvent& e) override {
      seen.push_back(e.notificationId());
      return *this;
    }
  } watcher;
  watcher.handleNotificationsFor(frame);
  frame.setText(IString("new title"));
  frame.notifyObservers(customId, 5);
  frame.disableNotification();
  frame.notifyObservers(customId);
  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[0], IWindow::textId);
  EXPECT_EQ(watcher.seen[1], customId);
}

}  // namespace

namespace {

TEST(MessageLoops, ThreadMessageLoopRunsUntilTheThreadIsStopped) {
  IApplication::current().dispatchEventsFromQueue();  // the application exists
  std::atomic<bool> looping{false};
  IThread thread;
  thread.start(
      [](void* flag) {
        ICurrentThread& me = IThread::current();
        me.initializeGUI();
        // Set before the loop is entered, as processMsgs does not return until the thread is
        // stopped.
        static_cast<std::atomic<bool>*>(flag)->store(true);
        me.processMsgs();
      },
      &looping);
  // Waits for the flag at most 200 times 10 ms, about two seconds, so a thread that never starts
  // fails the test instead of hanging it.
  for (int i = 0; i < 200 && !looping; ++i) IThread::current().sleep(10);
  ASSERT_TRUE(looping);
  // The flag is raised just before processMsgs, so this pause gives the thread time to get into
  // its loop.
  IThread::current().sleep(20);
  EXPECT_FALSE(IThread::current().waitFor(thread, 50)) << "the loop runs until stopped";
  thread.stop();
  EXPECT_TRUE(IThread::current().waitFor(thread, 3000));
}

}  // namespace

namespace {

TEST(Application, RunEndsWhenTheLastFrameWindowCloses) {
  IFrameWindow main(IString("main"), 1), second(IString("second"), 2);
  main.show();
  second.show();
  int closed = 0;
  // The first tick closes the second frame, the next one closes main. The loop has to survive the
  // first close for the count to reach 2.
  ITimer closer([&] {
    if (closed == 0) second.close();
    if (closed == 1) main.close();
    ++closed;
  }, 20);
  bool gaveUp = false;
  // Ends the loop after five seconds if closing the frames did not, so that a failure shows as
  // gaveUp and not as a hang.
  ITimer guard([&] {
    gaveUp = true;
    IApplication::current().exit();
  }, 5000);
  IApplication::current().run();
  EXPECT_FALSE(gaveUp);
  EXPECT_GE(closed, 2) << "closing the second frame alone did not end the loop";
  EXPECT_FALSE(main.isVisible());
}

}  // namespace
