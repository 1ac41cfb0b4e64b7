// The text spin button offscreen, made from its record through the library's
// entries: the record's kind picks the numeric or the text spin button; texts
// added, removed and spun through; the values offered to linked parts and the
// position taken from one.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/textspinbutton.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// Version 2 spin button records ending in the kind (0 texts, 1 numbers) and
// a SPINEND subroutine, or the subroutines given.
std::string spinRecord(const char* name, int kind, const char* links = "1 SPINEND 0 CHOSEN -1") {
  // The kind sits directly before the links, which open with their own count: kind 1 with the
  // default links ends the record in "1 1 SPINEND 0 CHOSEN -1".
  return std::string(name) + " Win1 8 0 131072 440 440 80 24 0 0 0 0 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 " +
         std::to_string(kind) + " " + links;
}

// Each test gets a frame holding one spin button of each kind. The text and box helpers work on
// the text one, colours; the number helpers take either.
class TextSpinButton : public ::testing::Test {
protected:
  // Held through a pointer in the list, so the address of object given to the library stays the
  // same when the list grows.
  struct Part {
    PControl* persistent = nullptr;
    PartDouble object;
  };

  // Restores the persistent control from the record before the dynamic one is made, because the
  // dynamic control is created from the object that carries it. Failures are only noted here, as a
  // fatal assertion needs a void function; callers must check the result for null.
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0);
    part->persistent->restore(record.c_str());
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component, &made, &options), 0);
    part->object.dcontrol = made;
    // Entered by part name, so that the component double can find the part.
    if (made) component.parts[made->partName()] = made;
    parts.push_back(std::move(part));
    return made;
  }

  void SetUp() override {
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    colours = make("KAPESSpinButton", spinRecord("Colours", 0), frame);
    copies = make("KAPESSpinButton", spinRecord("Copies", 1), frame);
    ASSERT_TRUE(frame && colours && copies);
    // Fills positions 0 to 2 in this order; the tests below count on Red, Green, Blue.
    for (const char* text : {"Red", "Green", "Blue"}) ASSERT_EQ(setText("ADDTEXT", text), 0);
  }

  void TearDown() override {
    // Last made goes first, so both spin buttons are gone before their parent frame, and each
    // dynamic control before its persistent one.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }

  std::int32_t setText(const char* name, const char* text) {
    IString value(text);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return colours->setAttributeValue(name, &type, &value);
  }
  std::string text() {
    // A query that reports success but writes nothing leaves "unset", which no test expects.
    IString value("unset");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(colours->queryAttributeValue("TEXT", &type, &value), 0);
    return value.str();
  }
  // The type must match the attribute: the tests pass VUV_LONG for VALUE, MINIMUM and MAXIMUM, and
  // leave the default for ALIGNMENT, READONLY and REMOVETEXT.
  std::int32_t setNumber(controlkit::DControl* part, const char* name, std::int32_t number,
                         VUV_ATTR_TYPE type = controlkit::VUV_ULONG) {
    return part->setAttributeValue(name, &type, &number);
  }
  std::int32_t number(controlkit::DControl* part, const char* name, VUV_ATTR_TYPE type = controlkit::VUV_ULONG) {
    std::int32_t value = -999;
    EXPECT_EQ(part->queryAttributeValue(name, &type, &value), 0) << name;
    return value;
  }
  // The cast is unchecked and holds only while colours has kind 0; the first test proves that with
  // a dynamic cast.
  ITextSpinButton& box() { return static_cast<TextSpinButtonDControl*>(colours)->spinButton(); }

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
  controlkit::DControl* colours = nullptr;
  controlkit::DControl* copies = nullptr;
};

TEST_F(TextSpinButton, TheKindPicksTheSpinButtonAndTheTextOneRefusesAValue) {
  EXPECT_NE(dynamic_cast<TextSpinButtonDControl*>(colours), nullptr);
  EXPECT_NE(dynamic_cast<SpinButtonDControl*>(copies), nullptr);
  // Each refuses what belongs to the other.
  EXPECT_EQ(setNumber(colours, "VALUE", 2, controlkit::VUV_LONG), 39);
  // Reading stays allowed where setting is refused: the query succeeds and gives 0, not the 2
  // tried above.
  EXPECT_EQ(number(colours, "VALUE", controlkit::VUV_LONG), 0);
  IString red("Red");
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(copies->setAttributeValue("ADDTEXT", &type, &red), 39);

  EXPECT_EQ(setNumber(colours, "ALIGNMENT", 4), 39);
  ASSERT_EQ(setNumber(colours, "ALIGNMENT", 3), 0);
  EXPECT_EQ(number(colours, "ALIGNMENT"), 3);
  EXPECT_EQ(setNumber(colours, "READONLY", 2), 39);
  ASSERT_EQ(setNumber(colours, "READONLY", 1), 0);
  EXPECT_EQ(number(colours, "READONLY"), 1);
  // Asks the control itself, so the attribute is shown to reach it and not merely to be stored.
  EXPECT_TRUE(box().isReadOnly());
}

// The field fills the spin button: the pointer moving over it, coming and
// going, and a right click on it are the part's, for both kinds.
TEST_F(TextSpinButton, ThePointerOverTheFieldIsOverThePart) {
  const char* const links = "3 MOUSEENTER 0 IN -1 MOUSEEXIT 0 OUT -1 POPUP 0 MENU -1";
  std::vector<controlkit::DControl*> spins;
  for (const auto& [name, kind] : {std::pair{"Texts", 0}, std::pair{"Numbers", 1}}) {
    spins.push_back(make("KAPESSpinButton", spinRecord(name, kind, links), frame));
    ASSERT_NE(spins.back(), nullptr);
  }
  // Drops whatever the making of the parts fired, leaving only the pointer's events to compare.
  component.events.clear();
  // The action takes the request: the box's own menu stays away.
  component.handles = 1;
  for (controlkit::DControl* spin : spins) {
    auto* field = spin->window()->impl().widget->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(field, &move);
    // The release and the menu request below together give one POPUP for each part, not two.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(field, &right);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(3, 3), field->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(field, &request);
  }
  // Texts gets its MOUSEEXIT only when the pointer first moves over Numbers. Nothing moves after
  // that, so Numbers has no exit.
  EXPECT_EQ(component.events,
            (std::vector<std::string>{"EVENT Texts MOUSEENTER", "EVENT Texts MOUSEMOVE", "EVENT Texts POPUP",
                                      "EVENT Texts MOUSEEXIT", "EVENT Numbers MOUSEENTER", "EVENT Numbers MOUSEMOVE",
                                      "EVENT Numbers POPUP"}));
}

TEST_F(TextSpinButton, SpinsThroughItsTextsAndRemovesThemByPosition) {
  EXPECT_EQ(text(), "Red");
  auto* widget = static_cast<QAbstractSpinBox*>(colours->window()->impl().widget.data());
  component.events.clear();
  widget->stepBy(1);
  EXPECT_EQ(text(), "Green");
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT Colours SPINUP", "EVENT Colours CHANGE",
                                                        "EVENT Colours SPINEND"}));
  // From position 1 five steps would lead to 6; the list ends at 2.
  widget->stepBy(5);  // the arrows stop at the last text
  EXPECT_EQ(text(), "Blue");

  // A text of its own, not in the list, stands as it is.
  ASSERT_EQ(setText("TEXT", "Mauve"), 0);
  EXPECT_EQ(text(), "Mauve");

  // REMOVETEXT counts from 1, so 2 takes out Green. textAt counts from 0, so Blue is then at 1.
  ASSERT_EQ(setNumber(colours, "REMOVETEXT", 2), 0);
  ASSERT_EQ(box().count(), 2u);
  EXPECT_EQ(box().textAt(1).str(), "Blue");
  // Only two texts are left: position 3 gives code 6 and the list stays as it was.
  EXPECT_EQ(setNumber(colours, "REMOVETEXT", 3), 6);
  EXPECT_EQ(box().count(), 2u);
  // Zero is no position here but empties the whole list.
  ASSERT_EQ(setNumber(colours, "REMOVETEXT", 0), 0);
  EXPECT_EQ(box().count(), 0u);
}

TEST_F(TextSpinButton, OffersItsKeptMinimumToLinkedPartsAndTakesAPosition) {
  ASSERT_EQ(setNumber(colours, "MINIMUM", 4, controlkit::VUV_LONG), 0);
  ASSERT_EQ(setNumber(colours, "MAXIMUM", 9, controlkit::VUV_LONG), 0);
  struct Offer {
    const char* name;
    std::int32_t value;
  };
  // VALUE and INDEX both offer the kept minimum, 4, and not the position shown. The link query
  // answers 1 when it has a value, unlike the attribute query, whose success is 0.
  for (const Offer& o : {Offer{"VALUE", 4}, Offer{"INDEX", 4}, Offer{"MINIMUM", 4}, Offer{"MAXIMUM", 9}}) {
    std::int32_t value = -1;
    VUV_ATTR_TYPE type = controlkit::VUV_LONG;
    EXPECT_EQ(colours->queryLinkAttributeValue(o.name, &type, &value), 1) << o.name;
    EXPECT_EQ(value, o.value) << o.name;
  }
  // The part's own VALUE is still 0; the 4 is seen through the link query alone.
  EXPECT_EQ(number(colours, "VALUE", controlkit::VUV_LONG), 0);
  IString shown;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  ASSERT_EQ(colours->queryLinkAttributeValue("STRING", &type, &shown), 1);
  EXPECT_EQ(shown.str(), "Red");

  // The numeric spin button at 2 linked to it: the text at position 2 shows.
  ASSERT_EQ(setNumber(copies, "MAXIMUM", 5, controlkit::VUV_LONG), 0);
  // The maximum is raised first because the numeric spin button takes a value beyond its range as
  // the nearest end.
  ASSERT_EQ(setNumber(copies, "VALUE", 2, controlkit::VUV_LONG), 0);
  copies->addLinkTarget(colours);
  // Lets any queued events be handled before the text is read.
  QApplication::processEvents();
  // A position taken from a link counts from 0: 2 is Blue, where REMOVETEXT 2 means Green.
  EXPECT_EQ(text(), "Blue");
}

}  // namespace
}  // namespace partrun
