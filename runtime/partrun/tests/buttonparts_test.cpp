// The radio button and group box parts offscreen: labels with their
// mnemonic, the check state within the group, and both as link sources and
// targets.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/buttonparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

using testing::number;
using testing::setNumber;
using testing::setText;

// The fixture builds three radio buttons of one group and a group box around them directly from
// their descriptors, without records. The tests write attributes or click the buttons and read the
// outcome from the parts and from the events that the component double has collected.
class ButtonParts : public ::testing::Test {
protected:
  void SetUp() override {
    frame = std::make_unique<IWindow>(1, nullptr);
    for (int i = 0; i < 3; ++i) {
      // Each button is 24 high in steps of 30, so the second spans 40 to 64 and none overlap. The
      // first alone gets a field name, which IOFIELD answers later.
      radios.push_back(std::make_unique<RadioButtonDControl>(
          descriptorOf(controlkit::ClassEnum::RadioButton), &objects[i], "Win1", "R" + std::to_string(i + 1),
          static_cast<std::uint32_t>(60 + i), frame.get(), frame.get(), i == 0 ? IString("PAYKIND") : IString(),
          IRectangle(10, 10 + 30 * i, 150, 34 + 30 * i), &component));
      objects[i].dcontrol = radios.back().get();
      radios.back()->enableActions(1);
    }
    box = std::make_unique<GroupBoxDControl>(descriptorOf(controlkit::ClassEnum::GroupBox), &objects[3], "Win1",
                                             "Box", 70, frame.get(), frame.get(), IRectangle(0, 0, 200, 120),
                                             &component);
    objects[3].dcontrol = box.get();
    box->enableActions(1);
  }

  // Members go in reverse order: the parts are destroyed before the frame, the part doubles and
  // the component whose addresses they were given.
  ComponentDouble component;
  PartDouble objects[4];
  std::unique_ptr<IWindow> frame;
  std::vector<std::unique_ptr<RadioButtonDControl>> radios;
  std::unique_ptr<GroupBoxDControl> box;
};

TEST_F(ButtonParts, ARadioButtonIsCheckedWithinItsGroup) {
  RadioButtonDControl& first = *radios[0];
  RadioButtonDControl& second = *radios[1];
  // The second button is checked first, so that checking the first has a button to uncheck.
  ASSERT_EQ(setNumber(second, "CHECKED", 1), 0);
  ASSERT_EQ(setNumber(first, "CHECKED", 1), 0);
  EXPECT_EQ(number(first, "CHECKED"), 1);
  EXPECT_EQ(number(second, "CHECKED"), 0);
  EXPECT_EQ(number(first, "SELINDEX"), 1);
  // Set by the program: no SELECT.
  EXPECT_TRUE(component.events.empty());
  // The descriptor's rules take only 0 and 1.
  EXPECT_EQ(setNumber(first, "CHECKED", 2), 39);
  // The refused 2 has not touched the state; the button still holds the 1 written before.
  EXPECT_EQ(number(first, "CHECKED"), 1);
  ASSERT_EQ(setNumber(first, "CHECKED", 0), 0);
  EXPECT_EQ(number(first, "CHECKED"), 0);
  struct Case {
    const char* text;
    std::int32_t checked;
  };
  // Blanks around the text are ignored, but "11" is not taken for 1. The expected states alternate
  // from an unchecked start, so a write without effect would show.
  for (const Case& c : {Case{" 1 ", 1}, Case{"11", 0}, Case{"1", 1}, Case{"", 0}}) {
    ASSERT_EQ(setText(second, "TEXT", c.text), 0);
    EXPECT_EQ(number(second, "CHECKED"), c.checked) << "'" << c.text << "'";
  }
  // The user's choice fires SELECT and tells the linked parts.
  second.addLinkTarget(box.get());
  radios[2]->button().click();
  second.button().click();
  // The event list is not cleared before this, so the exact match also proves that the TEXT writes
  // fired nothing. R3 has no link target and loses its check without an event.
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT R3 SELECT", "EVENT R2 SELECT", "EVENT Box LINK"}));
  EXPECT_EQ(number(*radios[2], "CHECKED"), 0);
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  std::int32_t value = 0;
  // A link query answers 1 when it delivers a value, while queryAttributeValue answers 0 for
  // success.
  ASSERT_EQ(second.queryLinkAttributeValue("VALUE", &longType, &value), 1);
  EXPECT_EQ(value, 1);
  IString field;
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  ASSERT_EQ(first.queryAttributeValue("IOFIELD", &stringType, &field), 0);
  EXPECT_EQ(field.str(), "PAYKIND");
  EXPECT_EQ(setText(first, "ADDLINK", "Win1|Box"), 2);
}

TEST_F(ButtonParts, LabelsTakeTheirMnemonicAndTravelOverLinks) {
  radios[0]->setLabel(IString("~Cash"));
  EXPECT_EQ(radios[0]->button().text().str(), "&Cash");
  // The group box passes each new label on; a new target hears it at once.
  ASSERT_EQ(setText(*box, "LABEL", "123"), 0);
  // The second group box needs a part double of its own, as the fixture's four are taken.
  PartDouble otherObject;
  GroupBoxDControl other(descriptorOf(controlkit::ClassEnum::GroupBox), &otherObject, "Win1", "Other", 71,
                         frame.get(), frame.get(), IRectangle(0, 130, 200, 200), &component);
  otherObject.dcontrol = &other;
  box->addLinkTarget(&other);
  IString label;
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  ASSERT_EQ(other.queryAttributeValue("LABEL", &stringType, &label), 0);
  EXPECT_EQ(label.str(), "123");
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  std::int32_t value = 0;
  // A label of digits alone also travels as a number: "123" gives 123.
  ASSERT_EQ(box->queryLinkAttributeValue("VALUE", &longType, &value), 1);
  EXPECT_EQ(value, 123);
  // The target receives the label after the component has resolved it and the "~" has become "&",
  // not the text that was set.
  ASSERT_EQ(setText(*box, "LABEL", " *MSG0004 ~Totals"), 0);
  ASSERT_EQ(other.queryAttributeValue("LABEL", &stringType, &label), 0);
  EXPECT_EQ(label.str(), "resolved  *MSG0004 &Totals");
  // The 7 is a marker: a label that is no number makes the query answer 0 and leaves the caller's
  // value alone.
  value = 7;
  EXPECT_EQ(box->queryLinkAttributeValue("VALUE", &longType, &value), 0);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(setNumber(*box, "REFRESH", 2), 0);
  EXPECT_EQ(setText(*box, "ALLOWLINK", "1"), 2);
}

}  // namespace
}  // namespace partrun
