// The timer part through the library's entries with a double of the
// run-time side: it ticks only once started, every interval x multiplier,
// counts while paused without firing, drops what falls while the selection
// box is shown, and tells linked parts its count.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::PartDouble;
using testing::setNumber;
using testing::setText;

// Left 10, bottom 40, visible, no link, 100 ms, multiplier 3, TICK runs TICKED.
const char* const kTimerRecord = "CLOCK Win1 9 0 196608 10 40 1 %&&% 1 100 3 1 TICK 0 TICKED -1";
const char* const kSliderRecord =
    "LEVEL Win1 6 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 5 0 0";

class TimerPart : public ::testing::Test {
protected:
  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent) {
    return made_.make(type, record, parent);
  }
  void SetUp() override {
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    timer = make("KAPESTimer", kTimerRecord, frame);
    ASSERT_TRUE(timer);
  }
  std::size_t ticks() const {
    return static_cast<std::size_t>(std::count(component.events.begin(), component.events.end(), "EVENT CLOCK TICK"));
  }
  // Runs the event loop for `ms`, or until `enough` ticks have come.
  void runFor(int ms, std::size_t enough = 1000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && ticks() < enough) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }

  ComponentDouble component;
  testing::MadeParts made_{component};
  controlkit::DControl *frame = nullptr, *timer = nullptr;
};

TEST_F(TimerPart, TicksComeOnlyOnceStartedEveryIntervalTimesTheMultiplier) {
  runFor(400);
  EXPECT_EQ(ticks(), 0u);
  EXPECT_EQ(number(*timer, "INTERVAL"), 100);
  QElapsedTimer clock;
  clock.start();
  ASSERT_EQ(setNumber(*timer, "TIMERMODE", 1), 0);
  runFor(5000, 3);
  ASSERT_EQ(ticks(), 3u);
  // Three intervals of 100 ms a tick: never sooner than about 900 ms.
  EXPECT_GE(clock.elapsed(), 850);
  EXPECT_EQ(number(*timer, "TICKCOUNT"), 3);
  ASSERT_EQ(setNumber(*timer, "TIMERMODE", 2), 0);
  runFor(500);
  EXPECT_EQ(ticks(), 3u);
}

TEST_F(TimerPart, APausedTimerCountsWithoutFiringAndResumesItsCount) {
  ASSERT_EQ(setNumber(*timer, "MULTIPLIER", 1), 0);
  ASSERT_EQ(setNumber(*timer, "TIMERMODE", 1), 0);
  runFor(5000, 2);
  ASSERT_EQ(setNumber(*timer, "TIMERMODE", 3), 0);
  const std::size_t fired = ticks();
  runFor(450);
  EXPECT_EQ(ticks(), fired);
  const std::int32_t counted = number(*timer, "TICKCOUNT");
  EXPECT_GT(counted, static_cast<std::int32_t>(fired));
  ASSERT_EQ(setNumber(*timer, "TIMERMODE", 1), 0);  // resumes: the count goes on
  runFor(5000, fired + 1);
  EXPECT_GT(number(*timer, "TICKCOUNT"), counted);
  // While the selection box shows, nothing is counted or fired.
  component.boxShown = true;
  const std::int32_t before = number(*timer, "TICKCOUNT");
  const std::size_t firedBefore = ticks();
  runFor(450);
  EXPECT_EQ(number(*timer, "TICKCOUNT"), before);
  EXPECT_EQ(ticks(), firedBefore);
}

TEST_F(TimerPart, ValuesOutsideTheRangesAreRefused) {
  struct Case {
    const char* name;
    std::int32_t value;
    std::int32_t code;
  };
  const Case cases[] = {{"INTERVAL", 50, 39}, {"INTERVAL", 65535, 0}, {"MULTIPLIER", 0, 39},
                        {"TIMERMODE", 4, 39}, {"TIMERMODE", 0, 39},   {"VISIBLE", 2, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(setNumber(*timer, c.name, c.value), c.code);
  }
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::int32_t value = 0;
  EXPECT_EQ(timer->queryAttributeValue("MULTIPLIER", &type, &value), 38);
}

// The record's point is the picture's top left corner; BOTTOM is that
// corner's y plus the picture's 32 pixels, as an entry field's bottom edge
// beside it: the timer at 44 stands on the same line as a field at 76.
// A record's interval or multiplier past the timer's range runs at the
// nearer bound.
TEST_F(TimerPart, ItsBottomIsItsPicturesAndItsRecordsRangesAreKept) {
  controlkit::DControl* placed =
      make("KAPESTimer", "BEAT Win1 10 0 393216 300 44 1 %&&% 1 70000 70000 0", frame);
  ASSERT_TRUE(placed);
  EXPECT_EQ(number(*placed, "TOP", controlkit::VUV_LONG), 44);
  EXPECT_EQ(number(*placed, "BOTTOM", controlkit::VUV_LONG), 76);
  EXPECT_EQ(number(*placed, "LEFT", controlkit::VUV_LONG), 300);
  EXPECT_EQ(number(*placed, "INTERVAL"), 65535);
  ASSERT_EQ(setNumber(*placed, "BOTTOM", 100, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*placed, "TOP", controlkit::VUV_LONG), 68);
  controlkit::DControl* quick = make("KAPESTimer", "QUICK Win1 11 0 393216 0 0 1 %&&% 1 5 0 0", frame);
  ASSERT_TRUE(quick);
  EXPECT_EQ(number(*quick, "INTERVAL"), 100);
}

TEST_F(TimerPart, ALinkedSliderFollowsTheTickCount) {
  controlkit::DControl* slider = make("KAPESSlider", kSliderRecord, frame);
  ASSERT_TRUE(slider);
  ASSERT_EQ(setText(*timer, "ADDLINK", "Win1|LEVEL"), 0);
  ASSERT_EQ(setNumber(*timer, "TICKCOUNT", 7), 0);
  runFor(200);
  EXPECT_EQ(number(*slider, "VALUE", controlkit::VUV_LONG), 7);
}

}  // namespace
}  // namespace partrun
