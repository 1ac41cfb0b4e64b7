// The list frames keep their options in the settings profile between runs:
// defaults for a missing section, what a closed frame writes, what a new
// frame reads back, and an incomplete section.
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace {

using listtest::ListTest;

std::string key(const char* section, const char* name) {
  MerrowProfile profile("Application settings", "ZOLCMERROW.INI");
  if (!profile.containsKeyName(name, section)) return "<none>";
  return profile.elementWithKey(name, section).str();
}

bool checked(unsigned long id) { return listWindowSlot(compileErrors)->menuBar()->isItemChecked(id); }

}  // namespace

TEST_F(ListTest, TheErrorListKeepsItsOptionsInTheProfileBetweenRuns) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  ASSERT_NE(errors(), nullptr);
  // No section yet: the defaults.
  EXPECT_EQ(errors()->container()->getSeverityFilter().str(), "WEST");
  EXPECT_FALSE(checked(listid::menuBar::kInformation));
  EXPECT_TRUE(checked(listid::menuBar::kRefreshWhenChanged));
  EXPECT_TRUE(checked(listid::menuBar::kInsertAllMessages));
  EXPECT_TRUE(checked(listid::menuBar::kButtonsPicturesOnly));

  // Information on, automatic refresh off, no insertion, pictures with text.
  for (unsigned long id : {1031ul, 1036ul, 1041ul, 1049ul}) ASSERT_TRUE(errors()->runCommand(id)) << id;
  ASSERT_EQ(QuilletEntry("CLOSE"), 0);
  ASSERT_EQ(errors(), nullptr);
  EXPECT_EQ(key("Error List", "Include Options"), "1 1 1 1 1 0");
  EXPECT_EQ(key("Error List", "Message Insertion Options"), "1 0 0");
  EXPECT_EQ(key("Error List", "Toolbar Options"), "1 1 1 0 0");
  EXPECT_EQ(key("Error List", "Auto Delete"), "1");
  EXPECT_EQ(key("Error List", "Submit in batch"), "<none>");

  // A new frame reads them back.
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  EXPECT_EQ(errors()->container()->getSeverityFilter().str(), "IWEST");
  EXPECT_EQ(errors()->container()->getAutoRefresh(), 0);
  EXPECT_EQ(errors()->container()->getMessageInsertionSetting(), insertNone);
  EXPECT_TRUE(checked(listid::menuBar::kInformation));
  EXPECT_FALSE(checked(listid::menuBar::kRefreshWhenChanged));
  EXPECT_TRUE(checked(listid::menuBar::kMarkOnly));
  EXPECT_FALSE(checked(listid::menuBar::kInsertAllMessages));
  EXPECT_TRUE(checked(listid::menuBar::kButtonsPicturesAndText));
  ASSERT_EQ(QuilletEntry("CLOSE"), 0);

  // Values of the wrong form are no error: their item stays unchecked, a
  // malformed edge leaves the frame where it is, and the rest is read.
  {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI");
    profile.addOrReplaceElementWithKey("Auto Delete", IString("yes"), "Error List");
    profile.addOrReplaceElementWithKey("Show on update", IString(""), "Error List");
    profile.addOrReplaceElementWithKey("LEFT", IString("wide"), "Error List");
  }
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  EXPECT_FALSE(checked(listid::menuBar::kAutoDeleteEventsFiles));
  EXPECT_FALSE(checked(listid::menuBar::kShowOnUpdate));
  EXPECT_EQ(errors()->container()->getSeverityFilter().str(), "IWEST");
  EXPECT_TRUE(checked(listid::menuBar::kMarkOnly));
  EXPECT_EQ(errors()->infoArea()->inactiveText().str().find("defaults"), std::string::npos);
  ASSERT_EQ(QuilletEntry("CLOSE"), 0);

  // A section without some of its keys: the defaults over what was read,
  // and the frame says so.
  {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI");
    profile.deleteElementWithKey("Show on update", "Error List");
  }
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  EXPECT_EQ(errors()->container()->getSeverityFilter().str(), "WEST");
  EXPECT_EQ(errors()->container()->getMessageInsertionSetting(), insertAll);
  EXPECT_FALSE(checked(listid::menuBar::kInformation));
  EXPECT_NE(errors()->infoArea()->inactiveText().str().find("defaults"), std::string::npos)
      << errors()->infoArea()->inactiveText().str();
}

TEST_F(ListTest, TheSearchResultNeverWritesTheErrorListsKeys) {
  ASSERT_EQ(QuilletEntry("SHOWFIND /P x"), 0);
  ListWindow* w = listWindowSlot(searchResults);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->container()->getSeverityFilter().str(), "IWEST");
  EXPECT_FALSE(w->menuBar()->isItemChecked(listid::menuBar::kSubmitInBatch));
  ASSERT_TRUE(w->runCommand(listid::menuBar::kSubmitInBatch));
  ASSERT_EQ(QuilletEntry("CLOSE"), 0);
  EXPECT_EQ(key("Multi-File Search", "Submit in batch"), "1");
  for (const char* name : {"Include Options", "Message Insertion Options", "Show on update"})
    EXPECT_EQ(key("Multi-File Search", name), "<none>") << name;
}
