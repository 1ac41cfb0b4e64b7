// The multi-line edit offscreen, made from its record through the library's
// entries: its text changed whole, by line and by character within the text
// limit, its selection requested by start and end, its edit operations, and
// the switches and changes the application hears of.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/multilineedit.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// A version 5 record: text limit 20, dragging on, a CHANGE subroutine named
// (so the handlers are started).
constexpr const char* kNotesRecord =
    "Notes Win1 15 0 327680 %&Notes&% 10 200 300 150 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 10 0 0 0 0 0 1 0 0 20 0 1 "
    "1 CHANGE 0 NOTESCHANGED -1";

class MultiLineEdit : public ::testing::Test {
protected:
  struct Part {
    PControl* persistent = nullptr;
    PartDouble object;
  };

  controlkit::DControl* make(const char* type, const char* record, controlkit::DControl* parent) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0);
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component, &made, &options), 0);
    part->object.dcontrol = made;
    if (made) component.parts[made->partName()] = made;
    parts.push_back(std::move(part));
    return made;
  }

  void SetUp() override {
    frame = make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    notes = make("KAPESMultiLineEdit", kNotesRecord, frame);
    ASSERT_TRUE(frame && notes);
    QApplication::processEvents();
  }

  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }

  std::int32_t setText(const char* name, const std::string& text) {
    IString value(text);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return notes->setAttributeValue(name, &type, &value);
  }
  std::string text(const char* name = "TEXT") {
    IString value("unset");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(notes->queryAttributeValue(name, &type, &value), 0) << name;
    return value.str();
  }
  std::int32_t setNumber(const char* name, std::int32_t number) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return notes->setAttributeValue(name, &type, &number);
  }
  std::int32_t number(const char* name) {
    std::int32_t value = -999;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    EXPECT_EQ(notes->queryAttributeValue(name, &type, &value), 0) << name;
    return value;
  }

  void type(const QString& keys) {
    QWidget* widget = notes->window()->impl().widget;
    for (QChar c : keys) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
  controlkit::DControl* notes = nullptr;
};

TEST_F(MultiLineEdit, TakesItsSwitchesAndLimitFromTheRecord) {
  EXPECT_EQ(text("PARTTYPE"), "KAPESMultiLineEdit");
  EXPECT_EQ(number("TEXTLIMIT"), 20);
  EXPECT_EQ(number("DRAGENABLE"), 1);
  EXPECT_EQ(number("DROPENABLE"), 0);
  EXPECT_EQ(number("EDITABLE"), 1);
  // Once on, a switch stays on: 0 is refused, 1 again answers 0.
  EXPECT_EQ(setNumber("DROPENABLE", 0), 39);
  EXPECT_EQ(setNumber("DROPENABLE", 1), 0);
  EXPECT_EQ(setNumber("DROPENABLE", 1), 0);
  EXPECT_EQ(number("DROPENABLE"), 1);
  // Read-only rows refuse a set, write-only rows a query.
  EXPECT_EQ(setText("LINETEXT", "x"), 38);
  IString value;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(notes->queryAttributeValue("APPENDLINE", &type, &value), 38);
  EXPECT_EQ(setNumber("TEXT", 1), 28);
  EXPECT_EQ(setNumber("EDITABLE", 0), 0);
  EXPECT_TRUE(static_cast<IMultiLineEdit*>(notes->window())->isReadOnly());
}

TEST_F(MultiLineEdit, TextChangesKeepLineBreaksAndTheLimit) {
  struct Step {
    const char* name;
    std::int32_t insertAt;  // INSERTPOS first when not 0
    const char* value;
    const char* text;       // the whole text after the step
  };
  const Step steps[] = {
      {"APPENDLINE", 0, "a", "a"},  // no leading line break on an empty window
      {"APPENDLINE", 0, "bc", "a\r\nbc"},
      {"INSERTTEXT", 2, "X", "aX\r\nbc"},
      {"INSERTTEXT", 10, "Z", "aX\r\nbc   Z"},  // past the end: padded with blanks
      {"ADDTEXT", 0, ">", ">aX\r\nbc   Z"},
      {"APPENDLINE", 0, "0123456789", ">aX\r\nbc   Z\r\n0123456"},
      {"TEXT", 0, "0123456789abcdefghi", "0123456789abcdefghi"},
      {"APPENDLINE", 0, "x", "0123456789abcdefghi"},  // half a line break is dropped
      {"TEXT", 0, "one\r\ntwo\r\nthree four five six", "one\r\ntwo\r\nthree four"},
      {"INSERTTEXT", 1, "123", "123one\r\ntwo\r\nthree f"},
  };
  for (const Step& s : steps) {
    if (s.insertAt) {
      ASSERT_EQ(setNumber("INSERTPOS", s.insertAt), 0);
    }
    ASSERT_EQ(setText(s.name, s.value), 0) << s.name << " " << s.value;
    EXPECT_EQ(text(), s.text) << s.name << " " << s.value;
  }
  // The window holds the lines parted by a line feed alone.
  EXPECT_EQ(static_cast<IMultiLineEdit*>(notes->window())->text().str(), "123one\ntwo\nthree f");
  EXPECT_EQ(number("TEXTLENGTH"), 20);

  ASSERT_EQ(setText("TEXT", "a\r\nb"), 0);
  EXPECT_EQ(text("ONELINE"), "a b");
  EXPECT_EQ(number("LINECOUNT"), 2);
  ASSERT_EQ(setNumber("LINENUMBER", 2), 0);
  EXPECT_EQ(text("LINETEXT"), "b");
  ASSERT_EQ(setText("PUTLINE", "second"), 0);
  EXPECT_EQ(text(), "a\r\nsecond");
  // A line past the last one has no text and takes none; line 0 is refused.
  ASSERT_EQ(setNumber("LINENUMBER", 5), 0);
  EXPECT_EQ(text("LINETEXT"), "");
  ASSERT_EQ(setText("PUTLINE", "lost"), 0);
  EXPECT_EQ(text(), "a\r\nsecond");
  EXPECT_EQ(setNumber("LINENUMBER", 0), 39);
}

TEST_F(MultiLineEdit, SelectionFollowsStartAndEndOnceTheyAgree) {
  ASSERT_EQ(setText("TEXT", "abcdefghij"), 0);
  EXPECT_EQ(number("SELSTART"), 0);
  EXPECT_EQ(number("SELEND"), 0);
  // The end still stands at 100000: from the fifth character to the end.
  ASSERT_EQ(setNumber("SELSTART", 5), 0);
  EXPECT_EQ(number("SELSTART"), 5);
  EXPECT_EQ(number("SELEND"), 10);
  EXPECT_EQ(text("SELTEXT"), "efghij");
  // An end before the start is only kept, until a start before it comes.
  ASSERT_EQ(setNumber("SELEND", 3), 0);
  EXPECT_EQ(text("SELTEXT"), "efghij");
  ASSERT_EQ(setNumber("SELSTART", 2), 0);
  EXPECT_EQ(text("SELTEXT"), "bc");

  // The selection operations work on a selection only; undo takes a
  // change back.
  ASSERT_EQ(setNumber("DELETE", 1), 0);
  EXPECT_EQ(text(), "adefghij");
  EXPECT_EQ(number("SELSTART"), 0);
  ASSERT_EQ(setNumber("DELETE", 1), 0);
  EXPECT_EQ(text(), "adefghij");
  EXPECT_EQ(number("CANUNDO"), 1);
  ASSERT_EQ(setNumber("UNDO", 1), 0);
  EXPECT_EQ(text(), "abcdefghij");
  EXPECT_EQ(setNumber("UNDO", 0), 39);

  ASSERT_EQ(setNumber("CURSORPOS", 4), 0);
  EXPECT_EQ(number("CURSORPOS"), 4);
  ASSERT_EQ(setText("TEXT", "one\r\ntwo\r\nthree"), 0);
  ASSERT_EQ(setNumber("CURSORLINE", 0), 0);  // 0: the last line
  EXPECT_EQ(number("CURSORLINE"), 3);
  ASSERT_EQ(setNumber("CURSORLINE", 2), 0);
  EXPECT_EQ(number("CURSORLINE"), 2);
  EXPECT_EQ(number("CURSORPOS"), 4);
}

TEST_F(MultiLineEdit, TypingFiresChangeWithinTheLimit) {
  component.events.clear();
  type("Hello");
  EXPECT_EQ(text(), "Hello");
  EXPECT_EQ(component.events.size(), 5u);
  for (const std::string& e : component.events) EXPECT_EQ(e, "EVENT Notes CHANGE");
  type(" a line that is too long");
  EXPECT_EQ(text().size(), 20u);
}

}  // namespace
}  // namespace partrun
