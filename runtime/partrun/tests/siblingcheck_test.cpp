// A button part whose VALIDATE is 1 asks its sibling fields before PRESS:
// an entry field whose value does not pass its check shows its message and
// gets the focus, and PRESS is not fired.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QCoreApplication>
#include <string>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

// A character field that takes "B" to "D" only, with its own message.
std::string checkedField(const char* message) {
  std::string record = testing::kFieldRecord;
  const std::string checks = "%&,&% %&&% 0 0 %&&% %&&% %&&% %&&%";
  record.replace(record.find(checks), checks.size(), std::string("%&,&% %&&% 2 0 %&&% %&B&% %&D&% %&") + message + "&%");
  return record;
}

const char* const kGraphicButton = "GPB Win1 8 0 0 20 90 64 48 0 1 1 %&&% 0 0 0 %&&% 0 1 PRESS 0 PRESSED -1";

TEST(SiblingCheck, AnInvalidSiblingStopsPressAndShowsItsMessage) {
  struct Case {
    const char* button;
    std::int32_t validate;
    const char* typed;
    const char* message;
    bool pressed;
    const char* shown;  // the message number or "TEXT" and the text shown, "" for none
  };
  const Case cases[] = {
      {"KAPESPushButton", 1, "Z", "", false, "1040 kapert.txm"},
      {"KAPESPushButton", 1, "Z", " *MSG0123", false, "TEXT resolved  *MSG0123"},
      {"KAPESPushButton", 1, "Z", "Out of range", false, "TEXT Out of range"},
      {"KAPESPushButton", 1, "Z", "  Out of range ", false, "TEXT   Out of range "},
      {"KAPESPushButton", 1, "Z", "   ", false, "1040 kapert.txm"},
      {"KAPESPushButton", 1, "Z", " *MSG12X", false, "TEXT resolved  *MSG12X"},
      {"KAPESPushButton", 1, "C", "", true, ""},
      {"KAPESPushButton", 0, "Z", "", true, ""},
      {"KAPESGraphicPushButton", 1, "Z", "", false, "1040 kapert.txm"},
      {"KAPESGraphicPushButton", 0, "Z", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.validate) + " " + c.typed + " " + c.message);
    testing::ComponentDouble component;
    testing::MadeParts made(component);
    controlkit::DControl* frame = made.make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    controlkit::DControl* field = made.make("KAPESEntryField", checkedField(c.message), frame);
    const std::string record = std::string(c.button) == "KAPESPushButton" ? testing::kButtonRecord : kGraphicButton;
    controlkit::DControl* button = made.make(c.button, record, frame);
    ASSERT_TRUE(frame && field && button);
    ASSERT_EQ(testing::setNumber(*button, "VALIDATE", c.validate), 0);
    frame->window()->show();
    // What the user typed, not a value the program set.
    field->window()->impl().widget->setProperty("text", QString(c.typed));
    const IColor back = field->window()->backgroundColor();
    component.events.clear();
    qobject_cast<QAbstractButton*>(button->window()->impl().widget.data())->click();
    QCoreApplication::processEvents();
    bool pressed = false;
    for (const std::string& e : component.events) pressed = pressed || e.find(" PRESS") != std::string::npos;
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(component.messages.empty() ? std::string() : component.messages.front(), c.shown);
    EXPECT_EQ(field->window()->backgroundColor(), back);
  }
}

// The click event a sender sends to the button's window presses it as the
// user's click does, its siblings checked first.
TEST(SiblingCheck, TheClickEventSentToTheButtonPressesIt) {
  for (const char* typed : {"C", "Z"}) {
    SCOPED_TRACE(typed);
    testing::ComponentDouble component;
    testing::MadeParts made(component);
    controlkit::DControl* frame = made.make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    controlkit::DControl* field = made.make("KAPESEntryField", checkedField(""), frame);
    controlkit::DControl* button = made.make("KAPESPushButton", testing::kButtonRecord, frame);
    ASSERT_TRUE(frame && field && button);
    ASSERT_EQ(testing::setNumber(*button, "VALIDATE", 1), 0);
    frame->window()->show();
    field->window()->impl().widget->setProperty("text", QString(typed));
    component.events.clear();
    button->window()->sendEvent(controlkit::kButtonClick, 0, 0);
    bool pressed = false;
    for (const std::string& e : component.events) pressed = pressed || e.find(" PRESS") != std::string::npos;
    EXPECT_EQ(pressed, std::string(typed) == "C");
    EXPECT_EQ(component.messages.size(), std::string(typed) == "C" ? 0u : 1u);
  }
}

// A field that checks its value when it is left keeps the focus with its
// message while the value is invalid (the field the focus went to checks
// nothing meanwhile), and lets it go once the value is valid; a field with
// auto-select has its whole text selected when it gets the focus.
TEST(SiblingCheck, AFieldCheckedOnLeavingKeepsTheFocusUntilItsValueIsValid) {
  testing::ComponentDouble component;
  testing::MadeParts made(component);
  controlkit::DControl* frame = made.make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
  auto* checked = dynamic_cast<EntryFieldDControl*>(made.make("KAPESEntryField", checkedField(""), frame));
  auto* other = dynamic_cast<EntryFieldDControl*>(made.make("KAPESEntryField", checkedField(""), frame));
  ASSERT_TRUE(frame && checked && other);
  checked->setLeaveChecks(1, 0);
  other->setLeaveChecks(1, 0);
  other->setAutoSelect(1);
  frame->window()->show();
  QWidget* frameWidget = frame->window()->impl().widget;
  frameWidget->activateWindow();
  QApplication::setActiveWindow(frameWidget);
  QWidget* a = checked->window()->impl().widget;
  QWidget* b = other->window()->impl().widget;
  b->setProperty("text", QString("C"));
  a->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(a->hasFocus());
  a->setProperty("text", QString("Z"));
  component.messages.clear();
  b->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(component.messages, (std::vector<std::string>{"1040 kapert.txm"}));
  EXPECT_TRUE(a->hasFocus());

  // Left while no window of the program takes the focus (the user went to
  // another program), the field lets it go with no message.
  component.messages.clear();
  a->clearFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(component.messages.empty());
  EXPECT_FALSE(a->hasFocus());
  a->setFocus();
  QCoreApplication::processEvents();
  ASSERT_TRUE(a->hasFocus());

  // Told by event 2027 with 1 to ignore its leaving, the field lets the
  // focus go with its invalid value and no message; with 2 it checks again.
  IWindow* aWindow = checked->window();
  component.messages.clear();
  aWindow->sendEvent(controlkit::kEnteredDataInvalid, 1, 0);
  b->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(component.messages.empty());
  EXPECT_TRUE(b->hasFocus());
  EXPECT_EQ(aWindow->sendEvent(controlkit::kEnteredDataInvalid, 0, 0).asUnsignedLong(), 1u) << "still invalid";
  aWindow->sendEvent(controlkit::kEnteredDataInvalid, 2, 0);
  a->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(component.messages.empty());
  b->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(component.messages, (std::vector<std::string>{"1040 kapert.txm"}));
  EXPECT_TRUE(a->hasFocus());
  // The field the focus went to, invalid too, checks nothing meanwhile:
  // one message, the first field's.
  b->setProperty("text", QString("Y"));
  component.messages.clear();
  b->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(component.messages, (std::vector<std::string>{"1040 kapert.txm"}));
  EXPECT_TRUE(a->hasFocus());
  b->setProperty("text", QString("C"));

  a->setProperty("text", QString("C"));
  component.messages.clear();
  b->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(component.messages.empty());
  EXPECT_TRUE(b->hasFocus());
  auto* line = qobject_cast<QLineEdit*>(b);
  if (!line) line = b->findChild<QLineEdit*>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->selectedText(), QString("C"));

  // With the cursor at the end (and no auto-select) the cursor stands after
  // the text on arrival; DRAGENABLE, once set, answers 1.
  auto* firstLine = qobject_cast<QLineEdit*>(a);
  if (!firstLine) firstLine = a->findChild<QLineEdit*>();
  ASSERT_TRUE(firstLine);
  VUV_ATTR_TYPE ulong = controlkit::VUV_ULONG;
  std::int32_t one = 1;
  ASSERT_EQ(checked->setAttributeValue("CSRATEND", &ulong, &one), 0);
  ASSERT_EQ(checked->setAttributeValue("DRAGENABLE", &ulong, &one), 0);
  std::int32_t drag = 0;
  ASSERT_EQ(checked->queryAttributeValue("DRAGENABLE", &ulong, &drag), 0);
  EXPECT_EQ(drag, 1);
  a->setProperty("text", QString("CC"));
  firstLine->setCursorPosition(0);
  a->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(firstLine->cursorPosition(), 2);

  // Reading the value of an invalid field shows the message too.
  a->setProperty("text", QString("Z"));
  component.messages.clear();
  IString stored;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(checked->queryAttributeValue("STOREDVAL", &type, &stored), 39);
  EXPECT_EQ(component.messages, (std::vector<std::string>{"1040 kapert.txm"}));
}

}  // namespace
}  // namespace partrun
