// The message subfile page over a realistic display file: SFLMSGRCD, the
// SFLMSGKEY and SFLPGMQ fields and the queue lengths of the record and its
// control record are shown, and the line, the lengths and the control
// record's queue are written.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/nodepages/messagesubfile.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class MessageSubfileTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/ADJWIN.dds", kDisplay);
    node = std::make_unique<RecordNode>(record("ADJMSG"));
    page = std::make_unique<MessageSubfilePage>(&frame, node.get());
    page->refreshPage(1025, nullptr);
  }
  void TearDown() override {
    page.reset();
    node.reset();
    DesignTest::TearDown();
  }
  // The statements from record name on to the next record.
  std::string recordText(const char* name) {
    const std::string text = source();
    const size_t at = text.find(std::string("R ") + name);
    return text.substr(at, text.find("          R ", at + 2) - at);
  }
  IFrameWindow frame{IString("Messages"), 0x1620};
  std::unique_ptr<RecordNode> node;
  std::unique_ptr<MessageSubfilePage> page;
};

TEST_F(MessageSubfileTest, TheKeywordsAreShown) {
  EXPECT_EQ(page->primaryLine().value(), 10);
  EXPECT_EQ(page->primaryLine().upper(), 24);
  EXPECT_FALSE(page->secondarySwitch().isEnabled());  // one display size
  EXPECT_STREQ(page->keyField().text().c_str(), "AMKEY");
  EXPECT_STREQ(page->queueField().text().c_str(), "AMPGMQ");
  EXPECT_EQ(page->queueLength().selection(), 2u);  // ILE
  EXPECT_TRUE(page->controlSwitch().isSelected());
  EXPECT_STREQ(page->controlQueueField().text().c_str(), "AMPGMQ");
  EXPECT_EQ(page->controlQueueLength().selection(), 2u);
}

TEST_F(MessageSubfileTest, TheLineTheLengthsAndTheControlQueueAreWritten) {
  page->primaryLine().spinTo(12);
  EXPECT_NE(recordText("ADJMSG").find("SFLMSGRCD(12)"), std::string::npos) << recordText("ADJMSG");
  page->queueLength().select(1);  // OPM
  EXPECT_NE(recordText("ADJMSG").find("SFLPGMQ(10)"), std::string::npos) << recordText("ADJMSG");
  page->queueLength().select(0);  // no length
  EXPECT_EQ(recordText("ADJMSG").find("SFLPGMQ("), std::string::npos) << recordText("ADJMSG");
  EXPECT_NE(recordText("ADJMSG").find("SFLPGMQ"), std::string::npos) << recordText("ADJMSG");

  page->controlSwitch().click();  // the control record's queue goes
  EXPECT_EQ(recordText("ADJMCT").find("SFLPGMQ"), std::string::npos) << recordText("ADJMCT");
  EXPECT_STREQ(page->controlQueueField().text().c_str(), "");
  EXPECT_FALSE(page->controlQueueLength().isEnabled());
  page->controlQueueLength().select(1);  // no queue field: nothing written
  EXPECT_EQ(recordText("ADJMCT").find("SFLPGMQ"), std::string::npos) << recordText("ADJMCT");

  expectShownWhole(frame, page.get(), ISize(460, 260),
                   {&page->primaryLine(), &page->queueLength(), &page->controlQueueLength()}, "messagesubfile.png");
}

}  // namespace
