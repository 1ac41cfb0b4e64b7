// The table of part types: numbers, names and the event texts agree with
// each other, so that every reader of the table sees one consistent type.
#include "gui/controlkit/parttypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using controlkit::ClassEnum;
using controlkit::kPartTypes;

std::vector<std::string> words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(PartTypes, NumbersRiseAndSkipTheUnusedOnes) {
  int last = -1;
  for (const auto& row : kPartTypes) {
    const int value = static_cast<int>(row.type);
    EXPECT_GT(value, last) << row.name;
    last = value;
  }
  for (int unused : {11, 19, 24, 27, 33})
    EXPECT_EQ(controlkit::partType(static_cast<ClassEnum>(unused)), nullptr) << unused;
  EXPECT_EQ(controlkit::partType(ClassEnum::NoPartType), nullptr);
  EXPECT_EQ(controlkit::partType(ClassEnum::TextSpinButton), nullptr);
}

TEST(PartTypes, ClassNamesAreTheEnumeratorBehindKapes) {
  for (const auto& row : kPartTypes) {
    EXPECT_EQ(row.className, "KAPES" + std::string(row.name));
    const auto* found = controlkit::partTypeNamed(row.className);
    ASSERT_NE(found, nullptr) << row.className;
    EXPECT_EQ(found->type, row.type);
  }
  EXPECT_EQ(controlkit::partTypeNamed("KAPESentryfield"), nullptr);  // exact names
  EXPECT_EQ(controlkit::partType(ClassEnum::JavaBean)->className, "KAPESJavaBean");
  EXPECT_EQ(controlkit::partType(ClassEnum::EntryField)->descriptorClass, "EntryFieldTControl");
}

// A default name tells the part's type: three capitals of its own.
TEST(PartTypes, EachTypeHasDefaultNameLettersOfItsOwn) {
  std::set<std::string_view> taken;
  for (const auto& row : kPartTypes) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(row.defaultNameText.size(), 3u);
    for (char c : row.defaultNameText) EXPECT_TRUE(c >= 'A' && c <= 'Z') << row.defaultNameText;
    EXPECT_TRUE(taken.insert(row.defaultNameText).second) << row.defaultNameText;
  }
}

// Every appended event-attribute entry names an event of its own type (the
// spelling may differ in case only: the descriptors compare upper case), and
// every type with events has Create and Destroy.
TEST(PartTypes, EventAttributeEntriesNameEventsOfTheirType) {
  for (const auto& row : kPartTypes) {
    SCOPED_TRACE(std::string(row.name));
    std::set<std::string> events;
    for (const std::string& e : words(row.events)) events.insert(upper(e));
    if (!row.events.empty()) {
      EXPECT_TRUE(events.count("CREATE"));
      EXPECT_TRUE(events.count("DESTROY"));
    }
    for (const std::string& entry : words(row.eventAttributes)) {
      const std::string event = upper(entry.substr(0, entry.find('/')));
      EXPECT_TRUE(events.count(event)) << entry;
      EXPECT_NE(entry.find('/'), std::string::npos) << entry;
    }
  }
}

TEST(PartTypes, TextsKeepTheirBlanksAndSpellings) {
  // The combo box's run of blanks and the frame window's two spellings are
  // part of the stored texts.
  const auto* combo = controlkit::partType(ClassEnum::ComboBox);
  EXPECT_NE(combo->events.find("KeyPress                    LostFocus"), std::string_view::npos);
  EXPECT_EQ(words(combo->events).size(), 15u);
  const auto* frame = controlkit::partType(ClassEnum::FrameWindow);
  EXPECT_NE(frame->events.find("Deactivate"), std::string_view::npos);
  EXPECT_NE(frame->eventAttributes.find("DeActivate/EventName"), std::string_view::npos);
  // The subfile's pop-up entry carries no event name.
  const auto* subfile = controlkit::partType(ClassEnum::Subfile);
  EXPECT_NE(subfile->eventAttributes.find("PopUp/Index/ColNumber/MouseX/MouseY PageTop"), std::string_view::npos);
  EXPECT_TRUE(controlkit::partType(ClassEnum::PopUpMenu)->events.empty());
}

}  // namespace
