// A drag item as the text a drag carries: its two names, renderings,
// operation and process come back as they went, from the four-line form
// and from the form with a source name of its own.
#include <gtest/gtest.h>

#include "platform/classlib/gui/idragitem.h"

namespace {

TEST(DragItemText, BothNamesComeBackAndAFourLineItemNamesItsSourceByItsName) {
  IDMItem browser("MAIN.FrameWindow HELP.FrameWindow", {"V4R2_BrowserItem"}, IDMItem::kOpCopy);
  browser.setSourceName("/home/me/other project/OTHER.ODF");
  browser.setSourceProcess(4711);
  const std::optional<IDMItem> back = IDMItem::fromText(browser.toText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name(), "MAIN.FrameWindow HELP.FrameWindow");
  EXPECT_EQ(back->sourceName(), "/home/me/other project/OTHER.ODF");
  EXPECT_TRUE(back->hasRendering("V4R2_BrowserItem"));
  EXPECT_EQ(back->operation(), IDMItem::kOpCopy);
  EXPECT_EQ(back->sourceProcess(), 4711);
  EXPECT_FALSE(back->fromThisProcess());

  // The form without a source line: both names are the one name.
  const std::optional<IDMItem> plain =
      IDMItem::fromText("process=1\noperation=0\nrenderings=V4R2_CreateOrmelPart\nname=KAPESPushButton\n");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->sourceName(), "KAPESPushButton");
  EXPECT_EQ(plain->toText().find("source="), std::string::npos);

  // A source line that never ends is no item.
  EXPECT_FALSE(IDMItem::fromText("process=1\noperation=0\nrenderings=\nname=A\nsource=B"));
}

}  // namespace
