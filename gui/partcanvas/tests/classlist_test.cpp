// Class lists: repeat counts, entries of other parts, malformed lists and
// the bound on how many parts one list may make; parts made from a list
// stand in a column.
#include <gtest/gtest.h>

#include "gui/partcanvas/tests/editorfixture.h"

using canvastest::EditorFixture;

TEST(ClassList, EntriesRepeatCountsAndTheBound) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<std::string> parts;
  };
  const std::vector<std::string> hundred(100, "KAPESPushButton");
  const Case cases[] = {
      {"KAPESPushButton", true, {"KAPESPushButton"}},
      {"  3 KAPESPushButton KAPESEntryField ", true,
       {"KAPESPushButton", "KAPESPushButton", "KAPESPushButton", "KAPESEntryField"}},
      {"KAPES MYLIB MYPART 2 2 KAPESStaticText", true, {"KAPES MYLIB MYPART 2", "KAPESStaticText", "KAPESStaticText"}},
      {"", true, {}},
      {"100 KAPESPushButton", true, hundred},
      // More than the bound, in one count or together, is refused whole.
      {"101 KAPESPushButton", false, {}},
      {"60 KAPESPushButton 50 KAPESEntryField", false, {}},
      {"99999999999999999999 KAPESPushButton", false, {}},
      // Malformed: a count with nothing behind it, a short "KAPES" entry.
      {"KAPESPushButton 3", false, {}},
      {"KAPES MYLIB", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> out{"before"};
    EXPECT_EQ(parseClassList(out, c.text), c.ok);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.parts.begin(), c.parts.end());
    EXPECT_EQ(out, expected);
  }
}

TEST(ClassList, PartsOfOneListStandInAColumnFivePixelsApart) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  ASSERT_EQ(editor.createPartsAt("3 KAPESPushButton", QPoint(200, 100), 1), 1);
  const auto& children = f.glass("Client")->children();
  ASSERT_EQ(children.size(), 5u);
  int y = 100;
  for (std::size_t i = 2; i < 5; ++i) {
    const QRect r = children[i]->rectInDesign();
    EXPECT_EQ(r.topLeft(), QPoint(200, y));
    EXPECT_TRUE(children[i]->isSelected());
    y += r.height() + 5;
  }
  // One undo entry takes all three away.
  EXPECT_EQ(editor.undo(), 1);
  EXPECT_EQ(f.glass("Client")->children().size(), 2u);
  EXPECT_EQ(editor.redo(), 1);
  EXPECT_EQ(f.glass("Client")->children().size(), 5u);
}

TEST(ClassList, AListAskingForTooManyPartsIsRefusedWithAMessage) {
  EditorFixture f("ORDERS.ODF", "Orders");
  IDesedit& editor = f.editor();
  editor.setptargetGlass(f.glass("Client"));
  EXPECT_EQ(editor.createPartsAt("2000000 KAPESPushButton", QPoint(10, 10), 1), 0);
  EXPECT_FALSE(editor.drop(IDMItem("101 KAPESPushButton", {rendering::kCreatePart}), QPoint(10, 10)).accepted());
  EXPECT_EQ(f.glass("Client")->children().size(), 2u);
  ASSERT_EQ(editor.messages().size(), 2u);
  for (const std::string& m : editor.messages())
    EXPECT_EQ(m.rfind("The list asks for more parts than can be made at once (at most 100); nothing was made.", 0),
              0u)
        << m;
  EXPECT_EQ(editor.undoList().size(), 0u);
}
