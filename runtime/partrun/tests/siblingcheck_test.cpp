// A button part whose VALIDATE is 1 asks its sibling fields before PRESS:
// an entry field whose value does not pass its check shows its message and
// gets the focus, and PRESS is not fired.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <string>

#include "platform/classlib/gui/windowimpl.h"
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
      {"KAPESPushButton", 1, "Z", "*MSG0123", false, "123 kapert.txm"},
      {"KAPESPushButton", 1, "Z", "Out of range", false, "TEXT Out of range"},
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

}  // namespace
}  // namespace partrun
