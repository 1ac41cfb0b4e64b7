// The progress bar and animation records and the live progress bar through
// the library's entries: defaults of older records, range, step, position
// and stepping, and the refusals.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <memory>
#include <string>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/progresspart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;
using testing::setNumber;

TEST(GaugeRecords, OlderRecordsTakeTheDefaultsOfTheFieldsTheyLack) {
  struct Case {
    const char* type;
    const char* record;
    std::uint32_t visible;
    const char* uname;
    std::uint32_t uvalue;
    std::uint32_t entries;
  };
  const Case cases[] = {
      {"KAPESProgressBar", "P Win1 8 0 196608 10 50 200 20 1 CREATE 0 GO -1", 1, "PBRANGE", 100, 1},
      {"KAPESProgressBar", "P Win1 8 0 262144 10 50 200 20 0 50 5 0", 0, "PBSTEPSIZE", 5, 0},
      {"KAPESAnimationControl", "A Win1 9 0 196608 10 50 0", 1, "STYLES", 8, 0},
      {"KAPESAnimationControl", "A Win1 9 0 262144 10 50 0 4 %&&% 0", 0, "STYLES", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControl* part = nullptr;
    ASSERT_EQ(createPersistentControl(c.type, &part), 0);
    part->restore(c.record);
    EXPECT_EQ(part->queryULongAttribute("VISIBLE", 0), c.visible);
    EXPECT_EQ(part->queryULongAttribute(c.uname, 0), c.uvalue);
    EXPECT_EQ(part->namedValueCount(), c.entries);
    EXPECT_EQ(part->queryLongAttribute("LEFT", 0), 10);
    destroyPersistentControl(part);
  }
  PControl* animation = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESAnimationControl", &animation), 0);
  animation->restore("A Win1 9 0 262144 10 50 1 8 %&clip.avi&% 0");
  EXPECT_STREQ(animation->queryStringAttribute("FILENAME", 0), "clip.avi");
  EXPECT_THROW(animation->queryLongAttribute("WIDTH", 0), PControl::ExUnknownAttribute);
  destroyPersistentControl(animation);
}

TEST(ProgressBarPart, StepsByItsStepStartsOverPastTheEndAndRefusesBadValues) {
  ComponentDouble component;
  PartDouble frameObject, barObject;
  PControl* framePersistent = nullptr;
  PControl* barPersistent = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESFrameWindow", &framePersistent), 0);
  framePersistent->restore(testing::kFrameRecord);
  frameObject.pcontrol = framePersistent;
  CREATEDCONTROLOPTIONS top;
  top.fWindowPart = 1;
  controlkit::DControl* frame = nullptr;
  ASSERT_EQ(createDynamicControl("KAPESFrameWindow", &frameObject, "Win1", nullptr, nullptr, &component, &frame, &top), 0);
  ASSERT_EQ(createPersistentControl("KAPESProgressBar", &barPersistent), 0);
  barPersistent->restore("PROG Win1 8 0 262144 10 50 200 20 1 50 20 0");
  barObject.pcontrol = barPersistent;
  CREATEDCONTROLOPTIONS child;
  child.fWindowPart = 0;
  controlkit::DControl* made = nullptr;
  ASSERT_EQ(createDynamicControl("KAPESProgressBar", &barObject, "Win1", frame, frame, &component, &made, &child), 0);
  auto* bar = dynamic_cast<ProgressBarDControl*>(made);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->bar().maximum(), 50u);
  EXPECT_EQ(bar->step(), 20u);
  struct Case {
    const char* name;
    std::int32_t value;
    std::int32_t code;
    unsigned long position, maximum;
  };
  // A range keeps its low 16 bits: 70000 is 4464, 65536 an empty bar.
  const Case cases[] = {{"PBSTEP", 1, 0, 20, 50},         {"PBSTEP", 1, 0, 40, 50},      {"PBSTEP", 1, 0, 0, 50},
                        {"PBSTEP", 2, 39, 0, 50},         {"PBPOSITION", 45, 0, 45, 50}, {"PBRANGE", 70000, 0, 45, 4464},
                        {"PBPOSITION", 5000, 0, 4464, 4464}, {"PBRANGE", 65536, 0, 0, 0}, {"PBPOSITION", 3, 0, 0, 0},
                        {"PBRANGE", 30, 0, 0, 30},        {"PBPOSITION", 45, 0, 30, 30}, {"PBSTEPSIZE", 7, 0, 30, 30},
                        {"PBSTEP", 1, 0, 0, 30},          {"PBSTEP", 1, 0, 7, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    EXPECT_EQ(setNumber(*bar, c.name, c.value), c.code);
    EXPECT_EQ(bar->bar().value(), c.position);
    EXPECT_EQ(bar->bar().maximum(), c.maximum);
  }
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  std::int32_t value = 0;
  EXPECT_EQ(bar->queryAttributeValue("PBRANGE", &type, &value), 38);
  destroyDynamicControl(made);
  destroyPersistentControl(barPersistent);
  destroyDynamicControl(frame);
  destroyPersistentControl(framePersistent);
}

}  // namespace
}  // namespace partrun
