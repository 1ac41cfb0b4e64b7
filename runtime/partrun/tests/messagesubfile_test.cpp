// The live message subfile part offscreen: lines added by number and by
// text with their variables filled, lines that are not there refused, the
// selection offered to linked parts.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/iframe.h"
#include "runtime/partrun/controls/messagesubfile.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// The text is taken apart at blanks and joined again with single ones, with "%n" standing for the
// n-th word. A number without a word gives an empty word: in the middle its blanks remain, as in
// "Between  and ONE", but at the start it leaves none, as in "%0 %9 end". A number too large for
// 32 bits also counts as having no word.
TEST(MessageSubfileText, FillsVariablesWordByWord) {
  struct Case {
    const char* text;
    const char* words;
    const char* filled;
  };
  const Case cases[] = {
      {"File %2 not found in %1", "LIBA FILEB", "File FILEB not found in LIBA"},
      {"Between %3 and  %1.", "ONE TWO", "Between  and ONE"},  // "%1." drops what follows the number
      {"%0 %9 end", "A B", "end"},
      {"  padded   words  ", "", "padded words"},
      {"", "A", ""},
      {"%99999999999 kept", "A", "kept"},
  };
  for (const Case& c : cases) EXPECT_EQ(fillSubstitutions(IString(c.text), IString(c.words)).str(), c.filled) << c.text;
}

// The part is declared last and so destroyed first, before the window, double and component it
// points to.
class MessageSubfile : public ::testing::Test {
protected:
  void SetUp() override {
    frame = std::make_unique<IWindow>(1, nullptr);
    part = std::make_unique<MessageSubfileDControl>(descriptorOf(controlkit::ClassEnum::MessageSubfile), &object,
                                                    "Win1", "Msgs", 12, frame.get(), &component);
    object.dcontrol = part.get();
    part->enableActions(1);
  }
  std::int32_t setNumber(const char* name, std::int32_t value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return part->setAttributeValue(name, &type, &value);
  }
  std::int32_t setText(const char* name, const char* value) {
    IString text(value);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return part->setAttributeValue(name, &type, &text);
  }
  // The caller supplies the starting value, so a test can see whether a refused query left it
  // alone.
  std::int32_t queryNumber(const char* name, std::int32_t& value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return part->queryAttributeValue(name, &type, &value);
  }
  // Starting from "unset" tells an empty answer from no answer; the text is handed back even when
  // the query is refused.
  std::int32_t queryText(const char* name, std::string& value) {
    IString text("unset");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    std::int32_t code = part->queryAttributeValue(name, &type, &text);
    value = text.str();
    return code;
  }
  // 99 is no index these tests use, so it shows if nothing was written. Without a selection the
  // query still answers 1 and gives -1.
  std::int32_t linkIndex() {
    std::int32_t index = 99;
    VUV_ATTR_TYPE type = controlkit::VUV_LONG;
    EXPECT_EQ(part->queryLinkAttributeValue("INDEX", &type, &index), 1);
    return index;
  }

  ComponentDouble component;
  PartDouble object;
  std::unique_ptr<IWindow> frame;
  std::unique_ptr<MessageSubfileDControl> part;
};

TEST_F(MessageSubfile, AddsReadsAndRefusesLinesThatAreNotThere) {
  // The words have to be set before the text is added, since they fill its variables: %2 becomes
  // FILEB and %1 becomes LIBA.
  ASSERT_EQ(setText("MSGSUBTEXT", "LIBA FILEB"), 0);
  ASSERT_EQ(setText("ADDMSGTEXT", "File %2 in %1"), 0);
  // 99999 is the highest message number taken; 100000 is refused and adds no line.
  ASSERT_EQ(setNumber("ADDMSGID", 99999), 0);
  EXPECT_EQ(setNumber("ADDMSGID", 100000), 39);
  // An empty text still adds a line, which makes the count 3.
  ASSERT_EQ(setText("ADDMSGTEXT", ""), 0);
  std::int32_t count = 0;
  ASSERT_EQ(queryNumber("COUNT", count), 0);
  EXPECT_EQ(count, 3);
  std::string line;
  // No INDEX has been set yet, and the first line is read. INDEX counts from 1, so 2 below gives
  // the message line.
  ASSERT_EQ(queryText("GETITEM", line), 0);
  EXPECT_EQ(line, "File FILEB in LIBA");
  setNumber("INDEX", 2);
  ASSERT_EQ(queryText("GETITEM", line), 0);
  EXPECT_EQ(line, "message 99999");

  // Past the last line: never asked of the list.
  setNumber("INDEX", 4);
  EXPECT_EQ(queryText("GETITEM", line), 6);
  EXPECT_EQ(line, "");
  std::int32_t selected = 7;
  // Nothing is selected: the query is refused and the 7 stays as it was.
  EXPECT_EQ(queryNumber("SELECTED", selected), 39);
  EXPECT_EQ(selected, 7);
  EXPECT_EQ(setNumber("REMOVEMSG", 4), 39);
  EXPECT_EQ(setNumber("INDEX", 0), 39);
  EXPECT_EQ(setNumber("DRAGENABLE", 0), 39);
  ASSERT_EQ(queryNumber("COUNT", count), 0);
  EXPECT_EQ(count, 3);

  ASSERT_EQ(setNumber("REMOVEMSG", 1), 0);
  setNumber("INDEX", 1);
  ASSERT_EQ(queryText("GETITEM", line), 0);
  EXPECT_EQ(line, "message 99999");

  // Adding by number needs a component; without one the part answers 24.
  MessageSubfileDControl noComponent(descriptorOf(controlkit::ClassEnum::MessageSubfile), &object, "Win1", "Bare",
                                     13, frame.get(), nullptr);
  std::int32_t number = 5;
  VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
  EXPECT_EQ(noComponent.setAttributeValue("ADDMSGID", &type, &number), 24);
}

TEST_F(MessageSubfile, OffersTheSelectionAndNotifiesLinksOnlyOnEnter) {
  // The texts are chosen for the VALUE queries below: "10" can be offered as a number, "twenty"
  // cannot.
  for (const char* text : {"10", "twenty", "30"}) setText("ADDMSGTEXT", text);
  EXPECT_EQ(linkIndex(), -1);
  // The list and the link's INDEX count from 0, unlike the INDEX attribute, which counts from 1.
  part->list().select(0);
  EXPECT_EQ(linkIndex(), 0);
  std::int32_t value = 0;
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  ASSERT_EQ(part->queryLinkAttributeValue("VALUE", &longType, &value), 1);
  EXPECT_EQ(value, 10);
  part->list().select(1);
  EXPECT_EQ(part->queryLinkAttributeValue("VALUE", &longType, &value), 0);
  VUV_ATTR_TYPE stringType = controlkit::VUV_STRING;
  EXPECT_EQ(part->queryLinkAttributeValue("VALUE", &stringType, &value), 0);

  // A second message subfile is linked: a selection tells it nothing, Enter does.
  PartDouble targetObject;
  MessageSubfileDControl target(descriptorOf(controlkit::ClassEnum::MessageSubfile), &targetObject, "Win1", "Copy",
                                14, frame.get(), &component);
  targetObject.dcontrol = &target;
  target.enableActions(1);
  part->addLinkTarget(&target);
  // Emptied after linking, so that only the selection and Enter are recorded. The target's LINK
  // comes after the source's own ENTER.
  component.events.clear();
  part->list().select(2);
  part->list().enterItem(2);
  EXPECT_EQ(component.events,
            (std::vector<std::string>{"EVENT Msgs SELECT", "EVENT Msgs ENTER", "EVENT Copy LINK"}));
  // After a removal with 0 no line is selected any more, so the link index is back at -1.
  setNumber("REMOVEMSG", 0);
  EXPECT_EQ(linkIndex(), -1);
}

// The lines stand below the frame's client area; HEIGHT asks the frame for
// the new height of that extension.
TEST(MessageSubfileExtension, TakesItsHeightFromTheFrame) {
  testing::ComponentDouble component;
  testing::PartDouble object;
  IFrameWindow frame(1, nullptr, nullptr, IRectangle(0, 0, 300, 200));
  MessageSubfileDControl part(descriptorOf(controlkit::ClassEnum::MessageSubfile), &object, "Win1", "Msgs", 12, &frame,
                              &component);
  // Starts at 40, so the 60 read back later can only come from the change of HEIGHT.
  frame.addExtension(part.window(), IFrameWindow::belowClient, 40);
  frame.show();
  QApplication::processEvents();
  std::int32_t height = 60;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  ASSERT_EQ(part.setAttributeValue("HEIGHT", &type, &height), 0);
  // Lets the frame finish its layout before the height is read back.
  QApplication::processEvents();
  std::int32_t now = 0;
  ASSERT_EQ(part.queryAttributeValue("HEIGHT", &type, &now), 0);
  EXPECT_EQ(now, 60);
  // Taken out while both still exist, because the part is declared after the frame and destroyed
  // before it.
  frame.removeExtension(part.window());
}

}  // namespace
}  // namespace partrun
