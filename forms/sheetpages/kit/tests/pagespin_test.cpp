// Spin buttons of the node and keyword pages: a value typed beyond the
// range is named with its limits (the box keeps it), sounds on a node page
// and turns the box to the error look only when the result changes; the
// range spin puts it back within the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/tests/kitmessages.h"
#include "forms/sheetpages/paramguis/pagespin.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"

namespace {

class PageSpinTest : public KitMessagesTest {
 protected:
  IFrameWindow frame{IString("spins"), 0x1590};
  IMultiCellCanvas canvas{0x1591, &frame, &frame};
};

TEST_F(PageSpinTest, ANodePageSpinNamesAValueOutOfRangeSoundsAndShowsTheErrorLook) {
  PageSpinButton spin(774, &canvas, 2, 1, 27, 24);
  const IColor normal = spin.backgroundColor();
  shown.clear();
  // value typed, message, sounds, look changed
  struct Row { long value; unsigned code; int beeps; bool errorLook; } rows[] = {
      {28, 24025, 1, true}, {30, 24025, 1, true}, {27, 0, 0, false}, {0, 24025, 1, true}, {1, 0, 0, false}};
  for (const Row& r : rows) {
    const unsigned long before = IApplication::beepCount();
    shown.clear();
    spin.spinTo(r.value);
    EXPECT_EQ(spin.value(), r.value);
    ASSERT_EQ(shown, std::vector<unsigned>{r.code}) << r.value;
    EXPECT_EQ(IApplication::beepCount() - before, static_cast<unsigned long>(r.beeps)) << r.value;
    EXPECT_EQ(spin.isLastValid(), r.errorLook ? 0 : 1);
    EXPECT_EQ(spin.backgroundColor() != normal, r.errorLook) << r.value;
  }
  spin.spinTo(28);
  EXPECT_EQ(inserts, (std::vector<std::string>{"28", "1", "27", ""}));
  // A disabled box shows no error look, whatever its value.
  spin.spinTo(5);
  spin.disable();
  spin.spinTo(40);
  EXPECT_EQ(spin.backgroundColor(), normal);
}

// A range spin button puts a value beyond its range back within it, with
// neither a message nor a sound, and takes any value within it as it is.
TEST_F(PageSpinTest, ARangeSpinPutsAValueBeyondItsRangeBackWithinIt) {
  RangeSpinButton spin(0x1593, &canvas, 3, 1, 99, 1);
  const unsigned long before = IApplication::beepCount();
  shown.clear();
  struct Row { long set, shown; } rows[] = {{150, 99}, {99, 99}, {100, 99}, {0, 1}, {42, 42}, {1, 1}};
  for (const Row& r : rows) {
    spin.spinTo(r.set);
    EXPECT_EQ(spin.value(), r.shown) << r.set;
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(IApplication::beepCount(), before);
  // Made with a value beyond its range, it starts at the highest.
  RangeSpinButton high(0x1594, &canvas, 2, 1, 24, 30);
  EXPECT_EQ(high.value(), 24);
}

TEST_F(PageSpinTest, AKeywordPageSpinNamesTheValueButNeitherSoundsNorChangesItsLook) {
  KeywordSpinButton spin(0x1592, &canvas, 3, 1, 255, 10);
  const IColor normal = spin.backgroundColor();
  const unsigned long before = IApplication::beepCount();
  shown.clear();
  spin.spinTo(256);
  spin.spinTo(255);
  EXPECT_EQ(shown, (std::vector<unsigned>{24025, 0}));
  EXPECT_EQ(IApplication::beepCount(), before);
  EXPECT_EQ(spin.backgroundColor(), normal);
}

}  // namespace
