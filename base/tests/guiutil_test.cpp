#include "base/toolbase.h"

#include <gtest/gtest.h>

#include "base/tests/testdirs.h"
#include "platform/classlib/gui/imenu.h"

namespace {

class GuiUtilTest : public ToolbaseTest {};

TEST_F(GuiUtilTest, ServerMenuGetsItsTwoItemsAgainOnEachCall) {
  IFrameWindow frame("Workbench", 1);
  IMenuBar menu(&frame);
  menu.addSubmenu(300, "Servers");
  UtilSetServerMenu(menu, 300, 310);
  UtilSetServerMenu(menu, 300, 310);
  EXPECT_EQ(menu.itemText(310).str(), "Active servers...");
  EXPECT_EQ(menu.itemText(312).str(), "Manage servers...");
  // Two items and one separator between them, however often the menu is
  // prepared; the separator has the id after the first item's.
  ASSERT_EQ(menu.numberOfItems(300), 3u);
  EXPECT_EQ(menu.itemIdAt(0, 300), 310u);
  EXPECT_EQ(menu.itemIdAt(1, 300), 311u);
  EXPECT_TRUE(menu.isItemSeparator(311));
  EXPECT_EQ(menu.itemIdAt(2, 300), 312u);

  // A plain item is made the submenu first.
  menu.addText(400, "Host");
  UtilSetServerMenu(menu, 400, 410);
  EXPECT_EQ(menu.numberOfItems(400), 3u);
  EXPECT_TRUE(menu.isItemSeparator(411));
  EXPECT_EQ(menu.itemText(412).str(), "Manage servers...");
}

TEST_F(GuiUtilTest, DialogFontIsTheSystemInterfaceFont) {
  const IFont font = UtilGetGUIDialogFont(nullptr);
  EXPECT_FALSE(font.name().isEmpty());
  EXPECT_GT(font.pointSize(), 0u);
}

TEST_F(GuiUtilTest, LoadersFillListsWithTheAssociationKeys) {
  IFrameWindow frame("Settings", 1);
  IListBox list(10, &frame);
  IComboBox combo(11, &frame);
  list.addAsLast("stale");
  MerrowProfile other("Other");
  EXPECT_EQ(other.loadSourceTypesListBox(&list), 0);
  EXPECT_EQ(list.count(), 0u);

  MerrowProfile settings("Application settings");
  EXPECT_EQ(settings._loadSourceTypes(&list, &combo), 1);
  EXPECT_EQ(list.count(), settings.numberOfKeys(MerrowProfile::applSourceTypeAssoc));
  EXPECT_EQ(combo.itemText(0).str(), "RPG");

  settings.addOrReplaceElementWithKey("SRC/*.RPG", IString("RPG"), MerrowProfile::applLocalPatternAssoc);
  settings.loadFilePatternsComboBox(&combo);
  // Host members first, then change-management parts, then local names with "\".
  EXPECT_EQ(combo.itemText(0).str(), "*/QRPGSRC(*)");
  EXPECT_NE(combo.locateText("SRC\\*.RPG"), IBaseListControl::notFound);
  EXPECT_EQ(combo.locateText("SRC/*.RPG"), IBaseListControl::notFound);
}

}  // namespace
