// The message subfile page over a realistic display file: SFLMSGRCD, the
// SFLMSGKEY and SFLPGMQ fields and the queue lengths of the record and its
// control record are shown, and the line, the lengths and the control
// record's queue are written.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/props/pages.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/sheetpages/nodepages/tests/pagechecks.h"

namespace {


class MessageSubfileTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/ADJWIN.dds", kDisplay);
    node = std::make_unique<RecordNode>(record("ADJMSG"));
    page = std::make_unique<MessageSubfilePage>(pageid::messageSubfile, &frame, *node);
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

using P = MessageSubfilePage;

TEST_F(MessageSubfileTest, TheKeywordsAreShown) {
  EXPECT_EQ(page->spin(P::lineId).value(), 10);
  EXPECT_EQ(page->spin(P::lineId).upper(), 24);
  EXPECT_FALSE(page->box(P::secondBoxId).isEnabled());  // one display size
  EXPECT_STREQ(page->box(P::secondBoxId).text().c_str(), "Own value for 27 x 132");  // the other size
  EXPECT_STREQ(page->entry(P::keyFieldId).text().c_str(), "AMKEY");
  EXPECT_STREQ(page->entry(P::queueFieldId).text().c_str(), "AMPGMQ");
  EXPECT_EQ(page->lengths(P::queueLengthId).selection(), 2u);  // ILE
  EXPECT_TRUE(page->box(P::controlQueueBoxId).isSelected());
  EXPECT_STREQ(page->entry(P::controlQueueFieldId).text().c_str(), "AMPGMQ");
  EXPECT_EQ(page->lengths(P::controlQueueLengthId).selection(), 2u);
}

TEST_F(MessageSubfileTest, TheLineTheLengthsAndTheControlQueueAreWritten) {
  page->spin(P::lineId).spinTo(12);
  leave(page->spin(P::lineId));
  EXPECT_NE(recordText("ADJMSG").find("SFLMSGRCD(12)"), std::string::npos) << recordText("ADJMSG");
  page->lengths(P::queueLengthId).select(1);  // OPM
  EXPECT_NE(recordText("ADJMSG").find("SFLPGMQ(10)"), std::string::npos) << recordText("ADJMSG");
  page->lengths(P::queueLengthId).select(0);  // no length
  EXPECT_EQ(recordText("ADJMSG").find("SFLPGMQ("), std::string::npos) << recordText("ADJMSG");
  EXPECT_NE(recordText("ADJMSG").find("SFLPGMQ"), std::string::npos) << recordText("ADJMSG");

  page->box(P::controlQueueBoxId).click();  // the control record's queue goes
  EXPECT_EQ(recordText("ADJMCT").find("SFLPGMQ"), std::string::npos) << recordText("ADJMCT");
  EXPECT_FALSE(page->entry(P::controlQueueFieldId).isEnabled());
  EXPECT_FALSE(page->lengths(P::controlQueueLengthId).isEnabled());
  page->lengths(P::controlQueueLengthId).select(1);  // no queue field: nothing written
  EXPECT_EQ(recordText("ADJMCT").find("SFLPGMQ"), std::string::npos) << recordText("ADJMCT");

  expectShownWhole(frame, page.get(), ISize(460, 260),
                   {&page->spin(P::lineId), &page->lengths(P::queueLengthId), &page->lengths(P::controlQueueLengthId)},
                   "messagesubfile.png");
}

}  // namespace
