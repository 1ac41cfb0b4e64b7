// The creators of the list, text, value, menu and subfile parts, reached
// through the library's entries with a double of the run-time side: each
// type made from a record as the designer writes it, what the record sets
// on the live part, and the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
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

// Records of a data-entry window, each under the part named beside it.
struct RecordRow {
  const char* type;
  const char* parent;
  const char* record;
};

const RecordRow kEntryRecords[] = {
    {"KAPESListBox", "MAIN",
     "CITIES MAIN 5 0 131072 10 160 200 100 0 0 0 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 1 SELECT 2 "
     "LISTSEL -1"},
    {"KAPESMultiLineEdit", "MAIN",
     "NOTES MAIN 4 0 327680 %&Notes&% 10 180 300 120 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 10 0 0 0 0 0 1 1 0 40 0 1 0"},
    {"KAPESSpinButton", "MAIN",
     "COPIES MAIN 7 0 131072 440 160 80 24 0 0 0 0 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 1 0"},
    {"KAPESOutlineBox", "MAIN", "BOX MAIN 3 0 196608 5 190 310 140 0 0 0 0 1 0"},
    {"KAPESSlider", "MAIN",
     "LEVEL MAIN 6 0 65536 220 160 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 5 0 0"},
    {"KAPESMessageSubfile", "MAIN", "MSGS MAIN 8 0 131072 40 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 1 0 0"},
    {"KAPESStatusBar", "MAIN", "STATUS MAIN 9 0 393216 0 6000 4000 0 0 0 0"},
    {"KAPESMenuBar", "MAIN", "BAR MAIN 10 0 196608 0 0 0 0 1 1 0"},
    {"KAPESMenuItem", "BAR", "EDIT MAIN 11 0 131072 0 0 0 0 1 %&&% 0 %&~Edit&% 0 0 0"},
    {"KAPESSubmenu", "EDIT", "EDITMENU MAIN 12 0 196608 11 0"},
    {"KAPESMenuItem", "EDITMENU", "CLEAR MAIN 13 0 131072 0 0 0 0 0 %&&% 0 %&~Clear&% 0 0 0"},
    {"KAPESPopUpMenu", "MAIN", "POP MAIN 14 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0"},
    {"KAPESSubfile", "MAIN", "ORDERS MAIN 15 0 0 330 410 300 200 0 1 1 %&&% 0 0 1 0 0"},
    {"KAPESSubfileEntryField", "ORDERS",
     "NUM ORDERS 16 0 65536 0 5 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NUM %&Number&% 0 1 0 0"},
};

class Creators : public ::testing::Test {
protected:
  struct Part {
    PControl* persistent = nullptr;
    PartDouble object;
  };

  // 0 and the part, or the entry's code.
  std::int32_t make(const char* type, const char* record, const char* parentName, controlkit::DControl** made) {
    auto part = std::make_unique<Part>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0) << type;
    if (!part->persistent) return 2;
    part->persistent->restore(record);
    part->object.pcontrol = part->persistent;
    controlkit::DControl* parent = nullptr;
    if (*parentName) {
      parent = component.parts[parentName];
      EXPECT_TRUE(parent) << parentName;
    }
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    *made = nullptr;
    std::int32_t code =
        createDynamicControl(type, &part->object, "MAIN", parent, frame ? frame : parent, &component, made, &options);
    part->object.dcontrol = *made;
    if (*made) component.parts[(*made)->partName()] = *made;
    parts.push_back(std::move(part));
    return code;
  }

  void SetUp() override {
    ASSERT_EQ(make("KAPESFrameWindow", testing::kFrameRecord, "", &frame), 0);
    component.parts["MAIN"] = frame;
  }

  void TearDown() override {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }

  std::string text(controlkit::DControl& part, const char* attribute) {
    IString value;
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    EXPECT_EQ(part.queryAttributeValue(attribute, &type, &value), 0) << attribute;
    return value.str();
  }

  controlkit::DControl* made(const char* type) {
    for (const RecordRow& row : kEntryRecords) {
      if (std::string(row.type) != type) continue;
      controlkit::DControl* part = nullptr;
      EXPECT_EQ(make(row.type, row.record, row.parent, &part), 0) << type;
      return part;
    }
    return nullptr;
  }

  ComponentDouble component;
  std::vector<std::unique_ptr<Part>> parts;
  controlkit::DControl* frame = nullptr;
};

TEST_F(Creators, EveryTypeIsMadeFromItsRecordUnderItsParent) {
  for (const RecordRow& row : kEntryRecords) {
    TControl* descriptor = nullptr;
    ASSERT_EQ(createStaticControl(row.type, &descriptor), 0) << row.type;
    EXPECT_STREQ(descriptor->queryTypeName(), row.type);
    controlkit::DControl* part = nullptr;
    ASSERT_EQ(make(row.type, row.record, row.parent, &part), 0) << row.type;
    ASSERT_TRUE(part) << row.type;
    const std::string name(row.record, std::string(row.record).find(' '));
    EXPECT_STREQ(part->partName(), name.c_str());
    EXPECT_EQ(text(*part, "PARTTYPE"), row.type);
    EXPECT_EQ(part->partObject(), &parts.back()->object);
  }
}

TEST_F(Creators, ARecordOfAnotherTypeMakesNothing) {
  // The persistent part holds a push button's record: every creator answers
  // 1 and leaves no live part behind.
  PControl* button = nullptr;
  ASSERT_EQ(createPersistentControl("KAPESPushButton", &button), 0);
  button->restore(testing::kButtonRecord);
  PartDouble object;
  object.pcontrol = button;
  const std::size_t live = DControlBase::liveCount();
  for (const RecordRow& row : kEntryRecords) {
    controlkit::DControl* part = nullptr;
    EXPECT_EQ(createDynamicControl(row.type, &object, "MAIN", frame, frame, &component, &part, nullptr), 1)
        << row.type;
    EXPECT_EQ(part, nullptr);
  }
  EXPECT_EQ(DControlBase::liveCount(), live);
  destroyPersistentControl(button);
}

TEST_F(Creators, TheMultiLineEditTakesItsLimitAndDragSettingAndKeepsItsTextWithinTheLimit) {
  controlkit::DControl* notes = made("KAPESMultiLineEdit");
  ASSERT_TRUE(notes);
  EXPECT_EQ(number(*notes, "DRAGENABLE"), 1);
  EXPECT_EQ(number(*notes, "DROPENABLE"), 1);
  EXPECT_EQ(number(*notes, "EDITABLE"), 1);
  // Dragging only goes on.
  EXPECT_EQ(setNumber(*notes, "DRAGENABLE", 0), 39);

  // Appends, inserts and the whole text; the record's limit is 40.
  struct Step {
    const char* attribute;
    std::uint32_t insertAt;
    const char* value;
    const char* text;
  };
  const Step steps[] = {
      {"ADDLINE", 0, "a", "a"},
      {"ADDLINE", 0, "bc", "a\r\nbc"},
      {"INSERTTEXT", 2, "X", "aX\r\nbc"},
      {"INSERTTEXT", 9, "end", "aX\r\nbc  end"},
      {"TEXT", 0, "one\r\ntwo", "one\r\ntwo"},
      {"TEXT", 0, "0123456789012345678901234567890123456789TOO LONG", "0123456789012345678901234567890123456789"},
      {"ADDLINE", 0, "more", "0123456789012345678901234567890123456789"},
  };
  for (const Step& s : steps) {
    if (s.insertAt) {
      ASSERT_EQ(setNumber(*notes, "INSERTPOS", static_cast<std::int32_t>(s.insertAt)), 0);
    }
    ASSERT_EQ(setText(*notes, s.attribute, s.value), 0) << s.attribute << " " << s.value;
    EXPECT_EQ(text(*notes, "TEXT"), s.text) << s.attribute << " " << s.value;
  }

  // The limit counts characters, not bytes.
  std::string accented;
  for (int i = 0; i < 45; ++i) accented += "\xc3\xa9";
  ASSERT_EQ(setText(*notes, "TEXT", accented), 0);
  EXPECT_EQ(text(*notes, "TEXT"), accented.substr(0, 80));
  ASSERT_EQ(setText(*notes, "TEXT", "0123456789012345678901234567890123456789"), 0);

  // An insert far past the end is refused and changes nothing.
  ASSERT_EQ(setNumber(*notes, "INSERTPOS", 2000000), 0);
  EXPECT_EQ(setText(*notes, "INSERTTEXT", "x"), 39);
  EXPECT_EQ(text(*notes, "TEXT"), "0123456789012345678901234567890123456789");

  ASSERT_EQ(setText(*notes, "TEXT", "a\r\nb"), 0);
  EXPECT_EQ(text(*notes, "TEXTLINE"), "a b");
  EXPECT_EQ(number(*notes, "LINECOUNT"), 2);
  ASSERT_EQ(setNumber(*notes, "LINENUMBER", 2), 0);
  EXPECT_EQ(text(*notes, "LINETEXT"), "b");
  ASSERT_EQ(setNumber(*notes, "LINENUMBER", 3), 0);
  EXPECT_EQ(text(*notes, "LINETEXT"), "");

  ASSERT_EQ(setNumber(*notes, "EDITABLE", 0), 0);
  EXPECT_EQ(number(*notes, "EDITABLE"), 0);
}

TEST_F(Creators, TheMultiLineEditSelectsOnceStartAndEndAgree) {
  controlkit::DControl* notes = made("KAPESMultiLineEdit");
  ASSERT_TRUE(notes);
  ASSERT_EQ(setText(*notes, "TEXT", "abcdefgh"), 0);
  // Nothing selected: both answer 0, whatever was set.
  EXPECT_EQ(number(*notes, "SELSTART"), 0);
  EXPECT_EQ(number(*notes, "SELEND"), 0);
  // The end stays 100000 until set: from the third character to the end.
  ASSERT_EQ(setNumber(*notes, "SELSTART", 3), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 3);
  EXPECT_EQ(number(*notes, "SELEND"), 8);
  // An end before the start is only kept.
  ASSERT_EQ(setNumber(*notes, "SELSTART", 6), 0);
  ASSERT_EQ(setNumber(*notes, "SELEND", 4), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 6);
  ASSERT_EQ(setNumber(*notes, "SELSTART", 2), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 2);
  EXPECT_EQ(number(*notes, "SELEND"), 3);
  // A selection over a line break counts the break as one character.
  ASSERT_EQ(setText(*notes, "TEXT", "ab\r\ncd"), 0);
  ASSERT_EQ(setNumber(*notes, "SELSTART", 1), 0);
  ASSERT_EQ(setNumber(*notes, "SELEND", 5), 0);
  EXPECT_EQ(number(*notes, "SELSTART"), 1);
  EXPECT_EQ(number(*notes, "SELEND"), 4);
}

TEST_F(Creators, TheMultiLineEditRoutesChangeOnTheUsersEditsOnlyOnceItHasActions) {
  // Without actions in its record the part routes no CHANGE.
  controlkit::DControl* quiet = made("KAPESMultiLineEdit");
  ASSERT_TRUE(quiet);
  // The user's edit, as the window takes it.
  auto type = [](controlkit::DControl& part, QChar c) {
    qobject_cast<QPlainTextEdit*>(part.window()->impl().widget.data())->insertPlainText(QString(c));
  };
  component.events.clear();
  type(*quiet, 'x');
  EXPECT_EQ(component.events, std::vector<std::string>());

  std::string record = kEntryRecords[1].record;
  record.replace(0, 5, "MEMO");
  record.replace(record.size() - 1, 1, "1 CHANGE 2 MEMOCHG -1");
  controlkit::DControl* memo = nullptr;
  ASSERT_EQ(make("KAPESMultiLineEdit", record.c_str(), "MAIN", &memo), 0);
  component.events.clear();
  ASSERT_EQ(setText(*memo, "TEXT", "set by the program"), 0);
  ASSERT_EQ(setText(*memo, "ADDLINE", "and a line"), 0);
  EXPECT_EQ(component.events, std::vector<std::string>());
  type(*memo, 'y');
  EXPECT_EQ(component.events, (std::vector<std::string>{"EVENT MEMO CHANGE"}));
  EXPECT_EQ(text(*memo, "TEXTLINE"), "yset by the program and a line");
}

TEST_F(Creators, TheOutlineBoxTakesItsPlaceAndNoLinks) {
  controlkit::DControl* box = made("KAPESOutlineBox");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->linksEnabled(), 0);
  EXPECT_EQ(number(*box, "LEFT", controlkit::VUV_LONG), 5);
  EXPECT_EQ(number(*box, "TOP", controlkit::VUV_LONG), 50);
  EXPECT_EQ(number(*box, "HEIGHT", controlkit::VUV_LONG), 140);
  ASSERT_EQ(setNumber(*box, "BOTTOM", 300, controlkit::VUV_LONG), 0);
  EXPECT_EQ(number(*box, "TOP", controlkit::VUV_LONG), 160);
  EXPECT_EQ(setNumber(*box, "REFRESH", 2), 0);
  EXPECT_EQ(setNumber(*box, "REFRESH", 1), 0);
  // The type answers only its own attributes.
  EXPECT_EQ(setText(*box, "ADDLINK", "MAIN|NOTES"), 2);
  EXPECT_EQ(setNumber(*box, "ENABLED", 0), 2);
}

}  // namespace
}  // namespace partrun
