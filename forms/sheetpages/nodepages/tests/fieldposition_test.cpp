// The field position group on printer fields of a realistic printer file:
// the field's own spacing and skipping keywords are shown and written in a
// record placed after the one before it, and are off in a record placed by
// lines.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"
#include "forms/sheetpages/props/pages.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

class PrinterPositionTest : public DesignTest {
 protected:
  void SetUp() override { loadCorpus("prtf/INVOICE.dds", kPrinter); }
  void TearDown() override {
    group.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void show(const char* recordName, const char* fieldName) {
    group.reset();
    node = std::make_unique<FieldNode>(field(recordName, fieldName), &log);
    group = std::make_unique<FieldPositionGroup>(&frame, *node);
  }
  ChangeLog log;
  IFrameWindow frame{IString("Position"), 0x15e0};
  std::unique_ptr<FieldNode> node;
  std::unique_ptr<FieldPositionGroup> group;
};

TEST_F(PrinterPositionTest, TheFieldsSpacingIsShownAndWritten) {
  show("INVADR", "BILNAM");  // 30A, position 2, SPACEB(2); INVADR is spaced
  SpacingSkippingGroup* spacing = group->spacing();
  ASSERT_NE(spacing, nullptr);
  EXPECT_TRUE(spacing->present(TK_PRTF_SPACEB)->isSelected());
  EXPECT_EQ(spacing->lines(TK_PRTF_SPACEB)->value(), 2);
  EXPECT_FALSE(spacing->present(TK_PRTF_SKIPB)->isSelected());
  EXPECT_FALSE(spacing->lines(TK_PRTF_SKIPB)->isEnabled());
  EXPECT_TRUE(spacing->isEnabled());

  spacing->lines(TK_PRTF_SPACEB)->spinTo(3);
  leave(*spacing->lines(TK_PRTF_SPACEB));
  spacing->present(TK_PRTF_SPACEA)->click();
  spacing->lines(TK_PRTF_SPACEA)->spinTo(1);
  leave(*spacing->lines(TK_PRTF_SPACEA));
  const std::string line = linesWith(source(), "BILNAM");
  EXPECT_NE(line.find("SPACEB(3)"), std::string::npos) << source();
  EXPECT_NE(source().find("SPACEA(1)", source().find("BILNAM")), std::string::npos) << source();

  frame.setClient(group.get());
  frame.sizeTo(ISize(420, 320));
  frame.show();
  EXPECT_TRUE(saveWindowAsPng(frame, "printerposition.png"));
  const std::string written = source();
  group.reset();
  node.reset();
  loadText(written, kPrinter);
  FieldNode reread(field("INVADR", "BILNAM"));
  ND_Keyword* spaceB = reread.findKeyword(TK_PRTF_SPACEB);
  ASSERT_NE(spaceB, nullptr);
  EXPECT_EQ(spaceB->firstParm->parmValue.num16, 3);
}

TEST_F(PrinterPositionTest, ARecordPlacedByLinesTakesNoFieldSpacing) {
  // The labels without their skip: LABEL's fields stand at fixed lines.
  std::ifstream corpus(std::string(DDS_CORPUS) + "/prtf/CUSTLBL.dds");
  std::string text((std::istreambuf_iterator<char>(corpus)), std::istreambuf_iterator<char>());
  const size_t skip = text.find("SKIPB(1)");
  ASSERT_NE(skip, std::string::npos);
  text.replace(skip, 8, std::string(8, ' '));
  loadText(text, kPrinter);
  show("LABEL", "ADDR2");
  frame.setClient(group.get());
  frame.show();
  ASSERT_NE(group->spacing(), nullptr);
  EXPECT_FALSE(group->spacing()->isEnabled());
  EXPECT_FALSE(group->spacing()->isVisible());
  EXPECT_TRUE(group->rowOf(0)->isVisible());
  EXPECT_TRUE(group->rowOf(0)->isEnabled());
  EXPECT_TRUE(group->absolute()->isEnabled());
  // A refresh that changes nothing leaves the controls as they are until
  // forced.
  static_cast<IWindow*>(group->spacing())->show();
  group->refreshControls(0);
  EXPECT_TRUE(group->spacing()->isVisible());
  group->refreshControls(1);
  EXPECT_FALSE(group->spacing()->isVisible());
}

}  // namespace
