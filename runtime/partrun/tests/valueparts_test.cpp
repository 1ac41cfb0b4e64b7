// The slider and the numeric spin button offscreen: values mapped to the
// arm and kept within their limits, the moves fired as events, linked parts
// told and values taken from them, and the refusals of the checks.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QSlider>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/valueparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

std::int32_t setLong(controlkit::DControl& part, const char* name, std::int32_t value,
                     VUV_ATTR_TYPE type = controlkit::VUV_LONG) {
  return part.setAttributeValue(name, &type, &value);
}
std::int32_t getLong(controlkit::DControl& part, const char* name, VUV_ATTR_TYPE type = controlkit::VUV_LONG) {
  std::int32_t value = -999;
  EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0) << name;
  return value;
}

class ValueParts : public ::testing::Test {
protected:
  void SetUp() override {
    frame = std::make_unique<IWindow>(1, nullptr);
    slider = std::make_unique<SliderDControl>(descriptorOf(controlkit::ClassEnum::Slider), &sliderObject, "Win1",
                                              "Volume", 20, frame.get(), frame.get(), IRectangle(0, 0, 200, 40), 11,
                                              &component);
    sliderObject.dcontrol = slider.get();
    slider->enableActions(1);
    spin = std::make_unique<SpinButtonDControl>(descriptorOf(controlkit::ClassEnum::SpinButton), &spinObject, "Win1",
                                                "Copies", 21, frame.get(), frame.get(), IRectangle(0, 50, 80, 74),
                                                &component);
    spinObject.dcontrol = spin.get();
    spin->attachOptionalHandlers();
    spin->enableActions(1);
  }

  ComponentDouble component;
  PartDouble sliderObject, spinObject;
  std::unique_ptr<IWindow> frame;
  std::unique_ptr<SliderDControl> slider;
  std::unique_ptr<SpinButtonDControl> spin;
};

TEST_F(ValueParts, TheSliderMapsItsValueToTheArmAndBack) {
  struct Case {
    std::int32_t set, value;
    unsigned long tick;
  };
  const Case cases[] = {{50, 50, 5}, {100, 100, 10}, {0, 0, 0}, {-20, 0, 0}, {250, 100, 10}, {34, 34, 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(setLong(*slider, "VALUE", c.set), 0);
    EXPECT_EQ(getLong(*slider, "VALUE"), c.value) << c.set;
    EXPECT_EQ(slider->slider().armTickOffset(), c.tick) << c.set;
  }
  // The user drags the arm to tick 3: VALUE follows, CHANGE fires once.
  component.events.clear();
  static_cast<QSlider*>(slider->slider().impl().widget.data())->setValue(7);
  EXPECT_EQ(getLong(*slider, "VALUE"), 70);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Volume CHANGE"}));

  // A minimum above the requested maximum is kept for later.
  ASSERT_EQ(setLong(*slider, "MINIMUM", 200), 0);
  EXPECT_EQ(getLong(*slider, "MINIMUM"), 0);
  ASSERT_EQ(setLong(*slider, "MAXIMUM", 300), 0);
  EXPECT_EQ(getLong(*slider, "MINIMUM"), 200);
  EXPECT_EQ(getLong(*slider, "MAXIMUM"), 300);
  // The arm stayed on tick 7: the value is read from it under the new limits.
  EXPECT_EQ(getLong(*slider, "VALUE"), 270);
  EXPECT_EQ(slider->setLimits(5, 5), 0);

  struct Refusal {
    const char* name;
    std::int32_t value;
    VUV_ATTR_TYPE type;
  };
  const Refusal refusals[] = {{"MAXIMUM", 70000, controlkit::VUV_LONG}, {"MINIMUM", -40000, controlkit::VUV_LONG},
                              {"FOCUS", 0, controlkit::VUV_ULONG},      {"ENABLED", 2, controlkit::VUV_ULONG},
                              {"BACKCOLOR", 16, controlkit::VUV_LONG},  {"TICKNUMBER", 0, controlkit::VUV_ULONG}};
  for (const Refusal& r : refusals) EXPECT_EQ(setLong(*slider, r.name, r.value, r.type), 39) << r.name;
  EXPECT_EQ(setLong(*slider, "VALUE", 5, controlkit::VUV_ULONG), 28);
  EXPECT_EQ(getLong(*slider, "MAXIMUM"), 300);

  // Tick labels exist for the increments only.
  IString label("tick four");
  VUV_ATTR_TYPE text = controlkit::VUV_STRING;
  ASSERT_EQ(setLong(*slider, "TICKNUMBER", 4, controlkit::VUV_ULONG), 0);
  ASSERT_EQ(slider->setAttributeValue("TICKLABELS", &text, &label), 0);
  IString read;
  ASSERT_EQ(slider->queryAttributeValue("TICKLABELS", &text, &read), 0);
  EXPECT_EQ(read.str(), "tick four");
  ASSERT_EQ(setLong(*slider, "TICKNUMBER", 12, controlkit::VUV_ULONG), 0);
  EXPECT_EQ(slider->setAttributeValue("TICKLABELS", &text, &label), 6);
  IString untouched("kept");
  EXPECT_EQ(slider->queryAttributeValue("TICKLABELS", &text, &untouched), 0);
  EXPECT_EQ(untouched.str(), "kept");
}

TEST_F(ValueParts, LinkedPartsHearOfMovesAndPassTheirValues) {
  // The spin button linked to the slider takes the slider's value at once
  // and after each move of the arm, while it lies in the spin range.
  ASSERT_EQ(setLong(*spin, "MAXIMUM", 100), 0);
  slider->addLinkTarget(spin.get());
  EXPECT_EQ(getLong(*spin, "VALUE"), 50);
  ASSERT_EQ(setLong(*slider, "VALUE", 80), 0);
  EXPECT_EQ(getLong(*spin, "VALUE"), 80);
  component.events.clear();
  // Setting the value of the arm's own tick moves nothing: nobody is told.
  ASSERT_EQ(setLong(*slider, "VALUE", 81), 0);
  EXPECT_TRUE(component.events.empty());
  ASSERT_EQ(setLong(*spin, "MAXIMUM", 60), 0);
  ASSERT_EQ(setLong(*slider, "VALUE", 100), 0);
  EXPECT_EQ(getLong(*spin, "VALUE"), 60);  // 100 lies outside 0..60: not taken

  // The slider takes a spin button's value when linked (60: tick 6) and
  // when its arrows stop (59, still tick 6: the spin button is not told back).
  spin->addLinkTarget(slider.get());
  EXPECT_EQ(getLong(*slider, "VALUE"), 60);
  auto* box = static_cast<QAbstractSpinBox*>(spin->spinButton().impl().widget.data());
  component.events.clear();
  box->stepDown();
  EXPECT_EQ(getLong(*spin, "VALUE"), 59);
  EXPECT_EQ(getLong(*slider, "VALUE"), 59);
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Copies SPINDOWN", "EVENT Copies CHANGE",
                                                         "EVENT Copies SPINEND", "EVENT Volume LINK"}));
}

TEST_F(ValueParts, TheSpinButtonKeepsItsRangeAndRefusesTexts) {
  EXPECT_EQ(getLong(*spin, "MINIMUM"), 0);
  EXPECT_EQ(getLong(*spin, "MAXIMUM"), 1);
  ASSERT_EQ(setLong(*spin, "MAXIMUM", 500), 0);
  EXPECT_EQ(spin->spinButton().limit(), 3u);
  ASSERT_EQ(setLong(*spin, "MINIMUM", -1000), 0);
  EXPECT_EQ(spin->spinButton().lower(), -1000);
  EXPECT_EQ(spin->spinButton().upper(), 500);
  EXPECT_EQ(spin->spinButton().limit(), 3u);  // the maximum's characters
  // The user types no more than that; the program's value shows whole.
  auto* box = qobject_cast<QSpinBox*>(spin->window()->impl().widget.data());
  ASSERT_TRUE(box);
  auto* field = box->findChild<QLineEdit*>();
  ASSERT_TRUE(field);
  field->selectAll();
  // "-100" lies in the range but is one character too many.
  for (const char* typed : {"-", "1", "0", "0"}) {
    QKeyEvent key(QEvent::KeyPress, typed[0] == '-' ? Qt::Key_Minus : Qt::Key_0 + (typed[0] - '0'), Qt::NoModifier,
                  QString(typed));
    QApplication::sendEvent(box, &key);
  }
  EXPECT_EQ(field->text(), "-10");
  ASSERT_EQ(setLong(*spin, "VALUE", -1000), 0);
  EXPECT_EQ(box->text(), "-1000");
  // A value beyond the range is taken as the nearest end of it.
  for (const auto& [set, kept] : {std::pair{9000, 500}, std::pair{-5000, -1000}, std::pair{7, 7}}) {
    ASSERT_EQ(setLong(*spin, "VALUE", set), 0) << set;
    EXPECT_EQ(getLong(*spin, "VALUE"), kept) << set;
  }
  // A maximum below the minimum is only stored.
  ASSERT_EQ(setLong(*spin, "MINIMUM", 10), 0);
  ASSERT_EQ(setLong(*spin, "MAXIMUM", 5), 0);
  EXPECT_EQ(spin->spinButton().upper(), 500);
  EXPECT_EQ(getLong(*spin, "MAXIMUM"), 5);

  IString text("ten");
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  EXPECT_EQ(spin->setAttributeValue("TEXT", &stringType, &text), 39);
  EXPECT_EQ(spin->setAttributeValue("ADDTEXT", &stringType, &text), 39);
  EXPECT_EQ(setLong(*spin, "REMOVETEXT", 1, controlkit::VUV_ULONG), 39);
  EXPECT_EQ(setLong(*spin, "ALIGNMENT", 4, controlkit::VUV_ULONG), 39);
  EXPECT_EQ(setLong(*spin, "READONLY", 2, controlkit::VUV_ULONG), 39);
  EXPECT_EQ(setLong(*spin, "MAXIMUM", 70000), 39);
  EXPECT_EQ(setLong(*spin, "ADDLINK", 1), 2);
  std::int32_t value = 0;
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  EXPECT_EQ(spin->queryLinkAttributeValue("STRING", &longType, &value), 0);
}

}  // namespace
}  // namespace partrun
