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
    page = std::make_unique<MessageSubfilePage>(&frame, *node);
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

// A name typed for a carrier field: another field of the record takes the
// keyword over, a new name renames the carrier or, with none, makes a new
// field, and an empty name leaves no field carrying it. The queue takes the
// length chosen beside it; the control record's queue, once taken away,
// comes back the same way.
TEST_F(MessageSubfileTest, ANameTypedAssignsTheFieldThatCarriesTheKeyword) {
  struct Step {
    unsigned long entry;
    int lengthItem;  // chosen first in the box beside a queue entry; -1 none
    const char* typed;
    const char* expected;  // in the record's source; "" nothing
    const char* gone;      // no longer in it
    int lengthAfter;       // the item the box shows after; -1 not asked
  } steps[] = {
      {P::keyFieldId, -1, "amkey2", "AMKEY2                    SFLMSGKEY", "AMKEY ", -1},
      {P::keyFieldId, -1, "AMPGMQ", "SFLPGMQ(276)\n     A                                      SFLMSGKEY",
       "AMKEY2                    SFLMSGKEY", -1},
      {P::keyFieldId, -1, "", "AMPGMQ                    SFLPGMQ(276)\n", "SFLMSGKEY", -1},
      {P::keyFieldId, -1, "MSGKEY", "MSGKEY                    SFLMSGKEY", "MSGKEY    \n", -1},
      {P::queueFieldId, 1, "", "", "SFLPGMQ", 0},
      {P::queueFieldId, 2, "PGMQ", "PGMQ                      SFLPGMQ(276)", "AMPGMQ                    SFL", 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    if (s.lengthItem >= 0) page->lengths(P::queueLengthId).select(static_cast<unsigned long>(s.lengthItem));
    page->entry(s.entry).setText(IString(s.typed));
    leave(page->entry(s.entry));
    page->refreshPage(1072, nullptr);
    const std::string text = recordText("ADJMSG");
    if (*s.expected) {
      EXPECT_NE(text.find(s.expected), std::string::npos) << text;
    }
    EXPECT_EQ(text.find(s.gone), std::string::npos) << text;
    if (s.lengthAfter >= 0) {
      EXPECT_EQ(page->lengths(P::queueLengthId).selection(), static_cast<unsigned long>(s.lengthAfter));
    }
  }

  page->box(P::controlQueueBoxId).click();
  EXPECT_EQ(recordText("ADJMCT").find("SFLPGMQ"), std::string::npos) << recordText("ADJMCT");
  page->box(P::controlQueueBoxId).click();
  page->lengths(P::controlQueueLengthId).select(2);  // ILE, with no field yet: nothing written
  EXPECT_EQ(recordText("ADJMCT").find("SFLPGMQ"), std::string::npos) << recordText("ADJMCT");
  page->entry(P::controlQueueFieldId).setText(IString("AMPGMQ"));
  leave(page->entry(P::controlQueueFieldId));
  EXPECT_NE(recordText("ADJMCT").find("AMPGMQ                    SFLPGMQ(276)"), std::string::npos)
      << recordText("ADJMCT");
  // With the fields that carry nothing gone, the verifier takes the new
  // fields as they were written.
  for (const char* name : {"AMKEY2", "AMPGMQ"}) FieldNode(field("ADJMSG", name)).logicallyDelete(record("ADJMSG"), 1);
  loadText(source(), kDisplay);
}

// The page starts at line 24, shows a field renamed elsewhere at any
// change and takes its own help.
TEST_F(MessageSubfileTest, ThePageStartsAtLine24AndFollowsEveryChange) {
  RecordNode plain(record("ADJMCT"));
  MessageSubfilePage fresh(&frame, plain);
  EXPECT_EQ(fresh.spin(P::lineId).value(), 24);
  EXPECT_EQ(fresh.spin(P::secondLineId).value(), 24);
  EXPECT_EQ(page->helpId(), 28052u);
  FieldNode(page->findSFLMSGKEYField()).setName(IString("KEYNEW"), 0);
  page->refreshPage(1062, nullptr);
  EXPECT_STREQ(page->entry(P::keyFieldId).text().c_str(), "KEYNEW");
}

}  // namespace
