// The scroll bar parts through the library's entries with a double of the
// run-time side: the record's direction names the type, the range, page
// and position, line and page steps at the ends, SCROLL with its POSITION.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/controls/scrollbarpart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::PartDouble;
using testing::setNumber;

// Left 300, bottom 200, 20 x 150, enabled, visible, no further styles,
// range 10, page 5, vertical.
const char* const kBarRecord = "BAR Win1 7 0 393216 300 200 20 150 1 1 0 0 10 5 1 0";

TEST(ScrollBarRecord, TheDirectionNamesTheTypeAndOnlyTheListedNamesAnswer) {
  struct Case {
    const char* made;
    const char* record;
    const char* type;
  };
  const Case cases[] = {{"KAPESHScrollBar", "B Win1 7 0 393216 0 0 20 100 1 1 0 0 100 10 1 0", "KAPESVScrollBar"},
                        {"KAPESVScrollBar", "B Win1 7 0 0 0 0 100 20 1 0 1 1 100 10 0 0", "KAPESHScrollBar"},
                        {"KAPESHScrollBar", "B Win1 7 0 327680 0 0 20 100 1 1 0 0 100 10 -1 -2", "KAPESVScrollBar"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl(c.made, &part), 0);
    EXPECT_STREQ(part->queryStringAttribute("PARTTYPE", 0), "");
    part->restore(c.record);
    EXPECT_STREQ(part->queryStringAttribute("PARTTYPE", 0), c.type);
    EXPECT_EQ(part->queryULongAttribute("RANGE", 0), 100u);
    EXPECT_EQ(part->queryULongAttribute("PAGESIZE", 0), 10u);
    EXPECT_THROW(part->queryLongAttribute("RANGE", 0), PControl::ExUnknownAttribute);
    EXPECT_THROW(part->queryULongAttribute("ENABLED", 0), PControl::ExUnknownAttribute);
    EXPECT_EQ(part->namedValueCount(), 0u);
    destroyPersistentControl(part);
  }
  // A record cut anywhere before its last field, the count of named values
  // included, is refused.
  const std::string whole = kBarRecord;
  for (std::size_t cut : {whole.rfind(' '), whole.rfind(' ', whole.rfind(' ') - 1), whole.find(" 10 5")}) {
    SCOPED_TRACE(whole.substr(0, cut));
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl("KAPESHScrollBar", &part), 0);
    EXPECT_THROW(part->restore(whole.substr(0, cut).c_str()), PControl::ExBadPersistentData);
    destroyPersistentControl(part);
  }
}

class ScrollBarPart : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(createPersistentControl("KAPESFrameWindow", &framePersistent), 0);
    framePersistent->restore(testing::kFrameRecord);
    frameObject.pcontrol = framePersistent;
    CREATEDCONTROLOPTIONS topLevel;
    topLevel.fWindowPart = 1;
    ASSERT_EQ(createDynamicControl("KAPESFrameWindow", &frameObject, "Win1", nullptr, nullptr, &component, &frame,
                                   &topLevel),
              0);
    ASSERT_EQ(createPersistentControl("KAPESHScrollBar", &barPersistent), 0);
    barPersistent->restore(kBarRecord);
    barObject.pcontrol = barPersistent;
    CREATEDCONTROLOPTIONS child;
    child.fWindowPart = 0;
    ASSERT_EQ(createDynamicControl("KAPESHScrollBar", &barObject, "Win1", frame, frame, &component, &bar, &child), 0);
    frameObject.dcontrol = frame;
    barObject.dcontrol = bar;
  }
  void TearDown() override {
    destroyDynamicControl(bar);
    destroyPersistentControl(barPersistent);
    destroyDynamicControl(frame);
    destroyPersistentControl(framePersistent);
  }
  std::size_t scrolls() const {
    std::size_t n = 0;
    for (const auto& e : component.events) n += e == "EVENT BAR SCROLL";
    return n;
  }

  ComponentDouble component;
  PControl *framePersistent = nullptr, *barPersistent = nullptr;
  PartDouble frameObject, barObject;
  controlkit::DControl *frame = nullptr, *bar = nullptr;
};

// The record's first style flag makes the bar a tab stop; without it the
// bar takes no focus.
TEST_F(ScrollBarPart, TheRecordsFirstStyleFlagMakesATabStop) {
  EXPECT_FALSE(static_cast<ScrollBarDControl*>(bar)->bar().isTabStop());
  PControl* persistent = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESHScrollBar", &persistent), 0);
  persistent->restore("TAB Win1 8 0 393216 300 200 20 150 1 1 1 1 10 5 1 0");
  PartDouble object;
  object.pcontrol = persistent;
  CREATEDCONTROLOPTIONS child;
  controlkit::DControl* made = nullptr;
  ASSERT_EQ(createDynamicControl("KAPESHScrollBar", &object, "Win1", frame, frame, &component, &made, &child), 0);
  EXPECT_TRUE(static_cast<ScrollBarDControl*>(made)->bar().isTabStop());
  destroyDynamicControl(made);
  destroyPersistentControl(persistent);
}

TEST_F(ScrollBarPart, StepsStopAtTheEndsAndEveryMoveFiresScrollWithItsPosition) {
  IString type;
  VUV_ATTR_TYPE text = controlkit::VUV_STRING;
  ASSERT_EQ(bar->queryAttributeValue("PARTTYPE", &text, &type), 0);
  EXPECT_EQ(type, "KAPESVScrollBar");
  EXPECT_EQ(number(*bar, "RANGE"), 10);
  EXPECT_EQ(number(*bar, "PAGESIZE"), 5);
  EXPECT_EQ(number(*bar, "POSITION"), 1);
  struct Step {
    const char* name;
    std::int32_t from;
    std::int32_t to;
  };
  const Step steps[] = {{"NEXTPAGE", 8, 10}, {"NEXTPAGE", 2, 7}, {"PREVPAGE", 3, 1}, {"PREVPAGE", 9, 4},
                        {"PREVLINE", 1, 1},  {"NEXTLINE", 10, 10}, {"NEXTLINE", 4, 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + " from " + std::to_string(s.from));
    ASSERT_EQ(setNumber(*bar, "POSITION", s.from), 0);
    const std::size_t before = scrolls();
    ASSERT_EQ(setNumber(*bar, s.name, 1), 0);
    EXPECT_EQ(number(*bar, "POSITION"), s.to);
    EXPECT_EQ(scrolls(), before + 1);
    EXPECT_EQ(component.positions.back(), s.to);
  }
  ASSERT_EQ(setNumber(*bar, "RANGE", 40), 0);
  EXPECT_EQ(number(*bar, "RANGE"), 40);
  ASSERT_EQ(setNumber(*bar, "POSITION", 33), 0);
  EXPECT_EQ(component.positions.back(), 33);
  EXPECT_EQ(setNumber(*bar, "NEXTPAGE", 2), 39);
  EXPECT_EQ(setNumber(*bar, "HEIGHT", -1, controlkit::VUV_LONG), 39);
  // FOCUS takes any value, WIDTH a negative one too.
  EXPECT_EQ(setNumber(*bar, "FOCUS", 0), 0);
  EXPECT_EQ(setNumber(*bar, "WIDTH", -5, controlkit::VUV_LONG), 0);
}

}  // namespace
}  // namespace partrun
