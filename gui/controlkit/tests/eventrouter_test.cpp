// Part events routed to a recording component, their attributes, and the
// window event handlers the run time derives from.
#include "gui/controlkit/events/eventrouter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"

namespace {

using namespace controlkit;

// A dynamic control the doubles hand out; never read.
DControl* const kSomeControl = reinterpret_cast<DControl*>(0x1000);

struct RecordingPart : PartObject {
  DControl* control = kSomeControl;
  DControl* queryDControl() override { return control; }
  partrun::PControl* persistentPart() override { return nullptr; }
};

struct RecordingComponent : ComponentObject {
  struct Seen {
    std::string event, object, parent;
  };
  std::vector<Seen> seen;
  std::int32_t answer = 7;
  std::int32_t processEvent(DEvent& e) override {
    seen.push_back({e.queryEventName(), e.queryObjectName(), e.queryParentObjectName()});
    return answer;
  }
};

IEvent windowEvent(unsigned long id, unsigned long p1 = 0, unsigned long p2 = 0) {
  return IEvent(nullptr, id, p1, p2);
}

std::int32_t route(EventRouter& router, const char* name) {
  VNullEvent e(name, windowEvent(1));
  return router.routeEvent(e);
}

TEST(EventRouting, OnlyLifeEventsPassUntilActionsAreEnabled) {
  RecordingPart part;
  RecordingComponent component;
  EventRouter router("FRAME1", "SUBFILE1", &part, &component);
  struct Step {
    int enable;  // -1: leave as it is
    const char* event;
    std::int32_t answer;
  };
  const Step steps[] = {
      {-1, "CREATE", 7}, {-1, "DESTROY", 7}, {-1, "OPENEDIT", 0}, {-1, "create", 0},
      {1, "OPENEDIT", 7}, {1, "create", 7},  {2, "OPENEDIT", 0},  {0, "CREATE", 7},
  };
  std::size_t calls = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.enable) + s.event);
    if (s.enable >= 0) router.enableActions(s.enable);
    EXPECT_EQ(route(router, s.event), s.answer);
    if (s.answer) ++calls;
    EXPECT_EQ(component.seen.size(), calls);
  }
  ASSERT_FALSE(component.seen.empty());
  EXPECT_EQ(component.seen[0].object, "SUBFILE1");
  EXPECT_EQ(component.seen[0].parent, "FRAME1");
}

TEST(EventRouting, EventsAreStampedAlsoWithoutAComponent) {
  RecordingPart part;
  EventRouter router("FRAME1", "EF1", &part, nullptr);
  VNullEvent e("CREATE", windowEvent(1));
  EXPECT_EQ(router.routeEvent(e), 0);
  EXPECT_STREQ(e.queryObjectName(), "EF1");
  EXPECT_STREQ(e.queryParentObjectName(), "FRAME1");
  EXPECT_EQ(e.queryPartObject(), &part);
  EXPECT_EQ(e.queryDControl(), kSomeControl);
}

TEST(EventRouting, APartWithoutDynamicControlIsDroppedWithATrace) {
  testsupport::TempDir dir("router");
  const std::string log = (dir.path() / "trace.log").string();
  testsupport::ScopedEnv trace("OSTRIN_TRACE", log);
  RecordingPart part;
  part.control = nullptr;
  RecordingComponent component;
  EventRouter router("FRAME1", "SUBFILE1", &part, &component);
  EXPECT_EQ(route(router, "CREATE"), 0);
  EXPECT_TRUE(component.seen.empty());
  EventRouter noPart("FRAME1", "LOST", nullptr, &component);
  EXPECT_EQ(route(noPart, "CREATE"), 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("CREATE of SUBFILE1 dropped"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("CREATE of LOST dropped"), std::string::npos);
}

TEST(EventAttributes, SubfileAndNullCarriers) {
  VSubfileEvent sub("OPENEDIT", windowEvent(2125, 3, 42));
  VNullEvent null("CREATE", windowEvent(2028, 3, 42));
  struct Case {
    DEvent* event;
    const char* name;
    VUV_ATTR_TYPE asked;
    VUV_ATTR_TYPE type;
    std::int32_t answered;
    std::uint32_t number;
  };
  const Case cases[] = {
      {&sub, "INDEX", VUV_ULONG, VUV_ULONG, 1, 42},  {&sub, "COLNUMBER", VUV_ULONG, VUV_ULONG, 1, 3},
      {&sub, "INDEX", VUV_LONG, VUV_ULONG, 0, 99},   {&sub, "index", VUV_ULONG, VUV_NONE, 0, 99},
      {&sub, "EVENTNAME", VUV_ULONG, VUV_STRING, 0, 99}, {&null, "INDEX", VUV_ULONG, VUV_NONE, 0, 99},
      {&null, "COLNUMBER", VUV_ULONG, VUV_NONE, 0, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t value = 99;
    EXPECT_EQ(c.event->queryAttributeValue(c.name, c.asked, &value), c.answered);
    EXPECT_EQ(value, c.number);
    EXPECT_EQ(c.event->queryAttributeType(c.name), c.type);
  }
  for (DEvent* e : {static_cast<DEvent*>(&sub), static_cast<DEvent*>(&null)}) {
    IString name;
    EXPECT_EQ(e->queryAttributeValue("EVENTNAME", VUV_STRING, &name), 1);
    EXPECT_EQ(name, e->queryEventName());
  }
  EXPECT_EQ(sub.event().eventId(), 2125u);
}

TEST(EventRouting, CreateAndDestroyNotificationsBecomePartEvents) {
  RecordingPart part;
  RecordingComponent component;
  EventRouter router("FRAME1", "PB1", &part, &component);
  VCreateDestroyHandler handler(&router);
  IEvent created = windowEvent(kPartCreated);
  EXPECT_TRUE(handler.dispatchHandlerEvent(created));
  EXPECT_EQ(created.result().asUnsignedLong(), 1u);
  IEvent destroying = windowEvent(kPartDestroying);
  EXPECT_TRUE(handler.dispatchHandlerEvent(destroying));
  EXPECT_FALSE(handler.isEnabled());
  ASSERT_EQ(component.seen.size(), 2u);
  EXPECT_EQ(component.seen[0].event, "CREATE");
  EXPECT_EQ(component.seen[1].event, "DESTROY");
  IEvent other = windowEvent(2053);
  EXPECT_FALSE(handler.dispatchHandlerEvent(other));

  VCreateDestroyHandler lone(nullptr);
  IEvent alone = windowEvent(kPartDestroying);
  EXPECT_TRUE(lone.dispatchHandlerEvent(alone));  // handled, nothing routed
  EXPECT_TRUE(lone.isEnabled());
}

TEST(ControlEventHandlers, DispatchToTheirVirtuals) {
  struct Audio : AAudioHandler {
    std::string calls;
    bool completed(IEvent&) override { calls += "C"; return true; }
    bool aborted(IEvent&) override { calls += "A"; return true; }
  } audio;
  for (unsigned long code : {1ul, 4ul, 2ul, 8ul}) {
    IEvent e = windowEvent(kMciNotify, code);
    EXPECT_EQ(audio.dispatchHandlerEvent(e), code == 1 || code == 4);
  }
  EXPECT_EQ(audio.calls, "CA");

  struct Frame : AChildFrameHandler {
    int state = -1;
    bool setActiveWindow(IEvent&, int s) override { state = s; return true; }
  } frame;
  IEvent activate = windowEvent(kActivate, 2);
  EXPECT_FALSE(frame.dispatchHandlerEvent(activate));
  EXPECT_EQ(frame.state, 2);
  IEvent child = windowEvent(kChildFrameEvent, 5);
  EXPECT_TRUE(AChildFrameHandler().dispatchHandlerEvent(child));

  struct Invalid : AEnteredDataInvalidHandler {
    int ignoring = -1;
    int answer = 0;
    int isEnteredDataInvalid(IEvent&) override { return answer; }
    void ignoreLostFocus(int on) override { ignoring = on; }
  } invalid;
  IEvent on = windowEvent(kEnteredDataInvalid, 1);
  EXPECT_TRUE(invalid.dispatchHandlerEvent(on));
  EXPECT_EQ(invalid.ignoring, 1);
  IEvent off = windowEvent(kEnteredDataInvalid, 2);
  EXPECT_TRUE(invalid.dispatchHandlerEvent(off));
  EXPECT_EQ(invalid.ignoring, 0);
  IEvent ask = windowEvent(kEnteredDataInvalid, 3);
  EXPECT_FALSE(AEnteredDataInvalidHandler().dispatchHandlerEvent(ask));
  EXPECT_EQ(ask.result().asUnsignedLong(), 0u);
  invalid.answer = 1;
  EXPECT_TRUE(invalid.dispatchHandlerEvent(ask));
  EXPECT_EQ(ask.result().asUnsignedLong(), 1u);

  struct Drop : PlxTargetDropHandler {
    std::string text;
    bool drop(ZAZTargetDropEvent& e) override {
      text = e.text().str();
      return true;
    }
  } drop;
  const ZAZTargetDropEvent sent(windowEvent(1), windowEvent(2), "CUSTNO");
  IEvent dropped = windowEvent(kTargetDrop, 0, reinterpret_cast<unsigned long>(&sent));
  EXPECT_FALSE(drop.dispatchHandlerEvent(dropped));
  EXPECT_EQ(drop.text, "CUSTNO");
  EXPECT_EQ(sent.text(), "CUSTNO");

  struct Button : AButtonHandler {
    int clicks = 0;
    bool clicked(IEvent&) override { return ++clicks; }
  } button;
  IEvent click = windowEvent(kButtonClick);
  EXPECT_TRUE(button.dispatchHandlerEvent(click));
  IEvent press = windowEvent(kLeftButtonDown);
  EXPECT_FALSE(button.dispatchHandlerEvent(press));
  EXPECT_EQ(button.clicks, 1);
}

}  // namespace
