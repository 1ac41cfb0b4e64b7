// Record nodes and the record kinds the designer creates.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formshell/settings.h"

namespace {


class Records : public DesignTest {
 protected:
  void SetUp() override { Settings::setDefaultRecordNamePrefix(IString("RECORD")); }
  std::string keywordsOf(ND_Record* r) {
    std::string out;
    for (ND_Keyword* k = r->recKeywords; k; k = k->next)
      out += (out.empty() ? "" : " ") + KeywordNode(k).asText().str();
    return out;
  }
};

TEST_F(Records, NewSubfileComesWithItsControlRecord) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  ChangeLog log;
  FileNode watcher(file, &log);
  SFLRecord subfile;
  EXPECT_EQ(recordNames(), "ORDLSFL ORDLCTL RECORD1 RECORD1CTL");
  ND_Record* control = record("RECORD1CTL");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->prev, record("RECORD1"));
  EXPECT_EQ(keywordsOf(record("RECORD1")), "SFL()");
  EXPECT_EQ(keywordsOf(control), "SFLCTL(RECORD1) SFLSIZ(6) SFLPAG(6) SFLDSP() SFLDSPCTL()");
  EXPECT_EQ(control->dszInfo[0], 6);
  EXPECT_EQ(control->dszInfo[3], 6);
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1039, 1039}));
  EXPECT_EQ(RecordNode(record("ORDLSFL")).nextNonSFLRecord(), record("ORDLCTL"));
  EXPECT_EQ(RecordNode(record("ORDLCTL")).nextNonSFLRecord(), control);  // passes the new pair
  // A new name of the subfile record reaches its control record's keyword.
  SFLCTLRecord(control).updateSFLCTLKwd("LINES", 0);
  EXPECT_EQ(keywordsOf(control).substr(0, 13), "SFLCTL(LINES)");
}

// Whichever node renames a subfile record, its control record's SFLCTL
// names the new name, and the keyword's change is told; a control record's
// or another record's new name leaves every SFLCTL as it was.
TEST_F(Records, ARenamedSubfileIsNamedByItsControlRecord) {
  const char* pairs =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R ORDSFL                    SFL\n"
      "     A            ITEM          10A  O  5  2\n"
      "     A          R ORDCTL                    SFLCTL(ORDSFL)\n"
      "     A                                      SFLSIZ(0010)\n"
      "     A                                      SFLPAG(0005)\n"
      "     A                                      SFLDSP\n"
      "     A          R MSGSFL                    SFL\n"
      "     A                                      SFLMSGRCD(24)\n"
      "     A            MSGKEY                    SFLMSGKEY\n"
      "     A            PGMQ                      SFLPGMQ(276)\n"
      "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"
      "     A                                      SFLDSP\n"
      "     A                                      SFLDSPCTL\n"
      "     A                                      SFLINZ\n"
      "     A                                      SFLSIZ(0010)\n"
      "     A                                      SFLPAG(0001)\n"
      "     A            PGMQ                      SFLPGMQ(276)\n"
      "     A          R OTHER\n";
  struct Case {
    const char* record;
    const char* name;
    bool throughBase;  // the node a page holds: the record's node as its base
    const char* sflctl;  // the SFLCTL lines afterwards
  } const cases[] = {
      {"ORDSFL", "LINESFL", false,
       "     A          R ORDCTL                    SFLCTL(LINESFL)\n"
       "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"},
      {"MSGSFL", "MESSAGES", true,
       "     A          R ORDCTL                    SFLCTL(ORDSFL)\n"
       "     A          R MSGCTL                    SFLCTL(MESSAGES)\n"},
      {"ORDCTL", "LINECTL", false,
       "     A          R LINECTL                   SFLCTL(ORDSFL)\n"
       "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"},
      {"OTHER", "ORDSFL2", true,
       "     A          R ORDCTL                    SFLCTL(ORDSFL)\n"
       "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    loadText(pairs, kDisplay);
    ND_Record* renamed = record(c.record);
    const bool isSubfile = renamed->recType == REC_SFL || renamed->recType == REC_SFLMSG;
    // The SFLCTL keyword of the record after the renamed one, if any.
    ND_Keyword* sflctl = renamed->next ? RecordNode(renamed->next).findKeyword(TK_SFLCTL) : nullptr;
    ChangeLog log;
    KeywordNode watcher(sflctl, &log);
    if (c.throughBase) {
      std::unique_ptr<AnyNode> node(CreateNode(reinterpret_cast<anynode*>(renamed)));
      node->setName(IString(c.name), 0);
    } else {
      RecordNode(renamed).setName(IString(c.name), 1);
    }
    EXPECT_STREQ(renamed->recName, c.name);
    EXPECT_EQ(linesWith(source(), "SFLCTL("), c.sflctl);
    const std::vector<unsigned> ids = log.ids();
    const bool told = std::find(ids.begin(), ids.end(), 1072u) != ids.end();
    EXPECT_EQ(told, sflctl && isSubfile) << "the control record's keyword change";
  }
}

TEST_F(Records, MessageSubfileAndItsKinds) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  SFLMSGRecord messages;
  ND_Record* r = messages;
  RecordNode control(r->next);
  EXPECT_EQ(control.recordType(), static_cast<unsigned>(REC_SFLCTL));
  EXPECT_EQ(control.rcdType(), static_cast<unsigned>(REC_SFLMSGCTL));
  EXPECT_EQ(control.isSFLMSGCTL(), 1);
  EXPECT_EQ(RecordNode(record("ORDLCTL")).isSFLMSGCTL(), 0);
  EXPECT_EQ(RecordNode(r).canHaveFields(), 0);
  int marks = 0;
  for (ND_Field* f = r->recFields; f; f = f->next) marks |= f->fieldMarksC;
  EXPECT_EQ(marks, FMC_SFLMSGKEY | FMC_SFLPGMQ);
  EXPECT_EQ(r->sflMsgLine[0], 24);
}

TEST_F(Records, WhichRecordsTakeFields) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  RecordNode customer(record("CUSTREC"));
  EXPECT_EQ(customer.canHaveFields(), 1);
  customer.createKeyword(TK_PF_FORMAT, 0, nullptr, 0);
  EXPECT_EQ(customer.canHaveFields(), 0);
  EXPECT_EQ(customer.keyedFieldName(0).str(), "CUSNO");
  EXPECT_EQ(customer.keyedFieldName(1).str(), "");
  EXPECT_EQ(customer.unkeyedFieldName(0).str(), "CUSNAM");
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  EXPECT_EQ(RecordNode(record("CHKSTUB")).canHaveFields(), 1);
}

TEST_F(Records, PrinterRecordSpacing) {
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  PRTFRecord bare(0);
  EXPECT_EQ(static_cast<ND_Record*>(bare)->recKeywords, nullptr);
  PRTFRecord spaced(1);  // the creation default spaces 2 lines before
  ND_Record* r = spaced;
  ASSERT_NE(r->recSpaceBefore, nullptr);
  EXPECT_EQ(keywordsOf(r), "SPACEB(2)");
  EXPECT_EQ(spaced.currentSettings().SPACEB(), 2u);
  spaced.changeToSettings(PRTFRecordSettings(0, 0, 3, 0));  // skip to line 3 after, nothing else
  EXPECT_EQ(r->recSpaceBefore, nullptr);
  ASSERT_NE(r->recSkipAfter, nullptr);
  EXPECT_EQ(keywordsOf(r), "SKIPA(3)");
  spaced.changeToSettings(PRTFRecordSettings(0, 0, 0, 0));
  EXPECT_EQ(r->recSkipAfter, nullptr);
  EXPECT_EQ(keywordsOf(r), "");
}

TEST_F(Records, FieldChainInDisplayOrder) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  ND_Record* control = record("ORDLCTL");
  // The title (row 1) goes last in the chain; sorting puts it first again.
  ND_Field* title = control->recFields;
  MovObj(control, title, CH_End(control->recFields));
  ASSERT_NE(control->recFields, title);
  ChangeLog log;
  RecordNode node(control, &log);
  node.sortFieldChain();
  EXPECT_EQ(control->recFields, title);
  EXPECT_EQ(title->next->row[0], 5);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1043});

  // A printer record spaced by its keywords prints its fields in chain
  // order, whatever lines they name.
  loadText("     A          R SPACED                    SPACEB(1)\n"
           "     A            FIRST         10A     4  5\n"
           "     A            SECOND        10A     4 20\n",
           kPrinter);
  ND_Record* spaced = record("SPACED");
  ND_Field* first = spaced->recFields;
  MovObj(spaced, first, CH_End(spaced->recFields));
  ASSERT_NE(spaced->recFields, first);
  RecordNode(spaced).sortFieldChain();
  EXPECT_NE(spaced->recFields, first);
}

// The user's sort and the workspace's give one order: by line and
// position, a hidden field last (two fields at one place, which the loader
// here refuses, are the designer road's). A field moved behind the display
// order's back is still sorted, and every field stays in the record.
TEST_F(Records, BothSortsGiveTheDisplayOrderAndKeepEveryField) {
  const char* text =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R REC1\n"
      "     A            FLDA           5A  B  5  2\n"
      "     A            HIDX           5A  H\n"
      "     A            FLDC           5A  B  2 10\n"
      "     A            FLDB           5A  B  2  2\n";
  auto names = [](ND_Record* r) {
    std::vector<std::string> order;
    for (ND_Field* f = r->recFields; f; f = f->next) order.push_back(f->fieldName);
    return order;
  };
  const std::vector<std::string> sorted{"FLDB", "FLDC", "FLDA", "HIDX"};
  loadText(text, kDisplay);
  SortFlds(file, record("REC1"));
  EXPECT_EQ(names(record("REC1")), sorted);
  loadText(text, kDisplay);
  RecordNode(record("REC1")).sortFieldChain();
  EXPECT_EQ(names(record("REC1")), sorted);
  // FLDA's line changed without the display order hearing of it.
  record("REC1")->recFields->next->next->row[0] = 1;
  RecordNode(record("REC1")).sortFieldChain();
  EXPECT_EQ(names(record("REC1")), (std::vector<std::string>{"FLDA", "FLDB", "FLDC", "HIDX"}));
}

}  // namespace
