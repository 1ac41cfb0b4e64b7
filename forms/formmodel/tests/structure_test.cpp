// Moves, logical deletion with undo, physical deletion and duplication on
// designs loaded from DDS source.
#include <gtest/gtest.h>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/settings.h"

namespace {


// An order screen: a header, a subfile with its control record, a footer.
const char* const kOrderScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A          R HEAD\n"
    "     A                                  1 30'Orders'\n"
    "     A          R ORDLSFL                   SFL\n"
    "     A            LITEM         15A  O  6  6\n"
    "     A          R ORDLCTL                   SFLCTL(ORDLSFL)\n"
    "     A                                      SFLSIZ(0100)\n"
    "     A                                      SFLPAG(0015)\n"
    "     A                                      SFLDSP\n"
    "     A                                  5  6'Item'\n"
    "     A          R FOOT\n"
    "     A                                 23  2'F3=Exit'\n";

class Structure : public DesignTest {
 protected:
  void SetUp() override { loadText(kOrderScreen, kDisplay); }
  AnyNode node(const char* recordName) { return AnyNode(reinterpret_cast<anynode*>(record(recordName))); }
};

TEST_F(Structure, MovesKeepTheSubfilePairTogether) {
  struct Case {
    const char* record;
    bool down;
    int result;
    const char* order;
  };
  const Case cases[] = {
      {"FOOT", true, 1, "FOOT HEAD ORDLSFL ORDLCTL"},     // last becomes first
      {"ORDLSFL", true, 1, "HEAD FOOT ORDLSFL ORDLCTL"},  // the pair passes FOOT
      {"ORDLCTL", true, 1, "HEAD FOOT ORDLSFL ORDLCTL"},  // asks its subfile record
      {"ORDLCTL", false, 1, "ORDLSFL ORDLCTL HEAD FOOT"},
      {"FOOT", false, 1, "HEAD FOOT ORDLSFL ORDLCTL"},    // passes the whole pair
      {"HEAD", false, 1, "ORDLSFL ORDLCTL FOOT HEAD"},    // first becomes last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + (c.down ? " down" : " up"));
    loadText(kOrderScreen, kDisplay);
    ChangeLog log;
    FileNode watcher(file, &log);
    AnyNode n = node(c.record);
    EXPECT_EQ(c.down ? n.moveDown() : n.moveUp(), c.result);
    EXPECT_EQ(recordNames(), c.order);
    EXPECT_EQ(log.ids(), std::vector<unsigned>{1030});
    EXPECT_EQ(record("ORDLCTL")->prev, record("ORDLSFL"));
  }
}

TEST_F(Structure, AloneInItsChainNothingMoves) {
  loadText("     A          R ONLY\n     A                                  1  2'x'\n", kDisplay);
  ChangeLog log;
  FileNode watcher(file, &log);
  EXPECT_EQ(node("ONLY").moveUp(), 1);
  EXPECT_EQ(node("ONLY").moveDown(), 0);
  EXPECT_TRUE(log.changes.empty());
}

TEST_F(Structure, DeletingASubfileRecordTakesItsControlRecordAndUndoBringsBoth) {
  ChangeLog log;
  FileNode watcher(file, &log);
  node("ORDLSFL").logicallyDelete(file, 0);
  EXPECT_EQ(recordNames(), "HEAD FOOT");
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1041, 1041}));
  EXPECT_EQ(CommonView::undoStack.typeOfTopObject(), 1);
  // A second deletion of a deleted record changes nothing and records nothing.
  const std::size_t steps = CommonView::undoStack.steps();
  node("ORDLSFL").logicallyDelete(file, 0);
  node("HEAD").logicallyDelete(nullptr, 0);
  EXPECT_EQ(CommonView::undoStack.steps(), steps);
  log.changes.clear();
  CommonView::undoStack.undo();
  EXPECT_EQ(recordNames(), "HEAD ORDLSFL ORDLCTL FOOT");
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1039, 1039}));
}

TEST_F(Structure, CommittedDeletionDestroysTheRecordAndItsGroupEntries) {
  GroupNode group(static_cast<ND_Group*>(nullptr));
  group.addRecord(record("HEAD"), 0);
  group.addRecord(record("ORDLCTL"), 0);  // brings its subfile record first
  EXPECT_EQ(group.recordName(0).str(), "HEAD");
  EXPECT_EQ(group.recordName(1).str(), "ORDLSFL");
  EXPECT_EQ(group.recordName(2).str(), "ORDLCTL");
  ND_Record* head = record("HEAD");
  node("HEAD").logicallyDelete(file, 0);
  CommonView::undoStack.removeAll();
  for (ND_Record* r = file->firstRecord; r; r = r->next) EXPECT_NE(r, head);
  EXPECT_EQ(group.recordName(0).str(), "ORDLSFL");
  EXPECT_EQ(group.findRecord(head, 1), nullptr);
  EXPECT_THROW(AnyNode(reinterpret_cast<anynode*>(file)).destroy(nullptr), const char*);
}

TEST_F(Structure, DuplicatedSubfilePairFollowsItsSourceWithNewNames) {
  Settings::setDefaultRecordNamePrefix(IString("RECORD"));
  ChangeLog log;
  FileNode watcher(file, &log);
  anynode* copy = node("ORDLSFL").duplicate(1, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(recordNames(), "HEAD ORDLSFL ORDLCTL RECORD1 RECORD1CTL FOOT");
  EXPECT_EQ(copy, reinterpret_cast<anynode*>(record("RECORD1")));
  EXPECT_EQ(record("RECORD1CTL")->prev, record("RECORD1"));
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1039, 1039}));
}

// Every duplicate of a subfile pair is a pair of its own: its control record
// is named after the new subfile record and names it in SFLCTL, no two
// records share a name (a long name gives way to a default one), and the
// written source verifies as a design again.
TEST_F(Structure, DuplicatedSubfilePairsAreValidPairsOfTheirOwn) {
  const struct {
    const char* prefix;
    const char* duplicated;
    const char* order;
    std::vector<std::pair<const char*, const char*>> pairs;  // control copy, its subfile
  } cases[] = {
      {"SUBFILE", "ORDLSFL", "HEAD ORDLSFL ORDLCTL SUBFILE2 SUBFILE2CT SUBFILE1 SUBFILE1CT FOOT",
       {{"SUBFILE1CT", "SUBFILE1"}, {"SUBFILE2CT", "SUBFILE2"}}},
      // Asked of the control record: the same pairs.
      {"RECORD", "ORDLCTL", "HEAD ORDLSFL ORDLCTL RECORD2 RECORD2CTL RECORD1 RECORD1CTL FOOT",
       {{"RECORD1CTL", "RECORD1"}, {"RECORD2CTL", "RECORD2"}}},
      // "ABCDEFGHI1" with "CTL" cut to a name's length is the subfile's own name.
      {"ABCDEFGHI", "ORDLSFL", "HEAD ORDLSFL ORDLCTL ABCDEFGHI3 ABCDEFGHI4 ABCDEFGHI1 ABCDEFGHI2 FOOT",
       {{"ABCDEFGHI2", "ABCDEFGHI1"}, {"ABCDEFGHI4", "ABCDEFGHI3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    loadText(kOrderScreen, kDisplay);
    Settings::setDefaultRecordNamePrefix(IString(c.prefix));
    ASSERT_NE(node(c.duplicated).duplicate(1, nullptr), nullptr);
    ASSERT_NE(node(c.duplicated).duplicate(1, nullptr), nullptr);
    EXPECT_EQ(recordNames(), c.order);
    const std::string written = source();
    EXPECT_NE(written.find("R ORDLCTL                   SFLCTL(ORDLSFL)"), std::string::npos) << written;
    for (const auto& [control, subfile] : c.pairs) {
      ASSERT_NE(record(control), nullptr) << control;
      EXPECT_EQ(record(control)->prev, record(subfile)) << control;
      EXPECT_NE(written.find("SFLCTL(" + std::string(subfile) + ")"), std::string::npos) << written;
    }
    EXPECT_EQ(written.find("SFLCTL(ORDLSFL)"), written.rfind("SFLCTL(ORDLSFL)")) << written;
    // Read back by the verifier, the pairs stand and the names are the same.
    loadText(written, kDisplay);
    EXPECT_EQ(recordNames(), c.order);
    for (const auto& [control, subfile] : c.pairs) EXPECT_EQ(record(control)->prev, record(subfile)) << control;
  }
}

TEST_F(Structure, DuplicatedGroupHoldsTheSameRecordsSilently) {
  GroupNode group(static_cast<ND_Group*>(nullptr));
  group.addRecord(record("FOOT"), 0);
  group.addRecord(record("HEAD"), 0);
  ChangeLog log;
  FileNode watcher(file, &log);
  auto* copy = reinterpret_cast<ND_Group*>(AnyNode(group.pnode()).duplicate(1, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, static_cast<ND_Group*>(group));
  GroupNode copied(copy);
  EXPECT_EQ(copied.recordName(0).str(), "FOOT");
  EXPECT_EQ(copied.recordName(1).str(), "HEAD");
  EXPECT_STRNE(copy->grpName, static_cast<ND_Group*>(group)->grpName);
}

TEST_F(Structure, KeywordsWithoutATableEntryStayUnlessForced) {
  // SFLCTL is edited as a property of its record, not as a keyword.
  ND_Keyword* sflctl = keyword(record("ORDLCTL"), TK_SFLCTL);
  ASSERT_NE(sflctl, nullptr);
  AnyNode(reinterpret_cast<anynode*>(sflctl)).logicallyDelete(record("ORDLCTL"), 0);
  EXPECT_FALSE(sflctl->nodeFlags & ND_DROPPED);
  AnyNode(reinterpret_cast<anynode*>(sflctl)).logicallyDelete(record("ORDLCTL"), 1);
  EXPECT_TRUE(sflctl->nodeFlags & ND_DROPPED);
  EXPECT_EQ(record("ORDLCTL")->recChanged, 1);
}

TEST_F(Structure, DeletingAKeyFieldOfAPhysicalFileDeletesItsKeyFirst) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  Settings::setUndoDepth(10);  // both deletions stay undoable
  ND_Record* rec = record("CUSTREC");
  ND_Key* key = rec->recKeyFields;
  ASSERT_NE(key, nullptr);
  ChangeLog log;
  AnyNode watcher(reinterpret_cast<anynode*>(rec), &log);
  AnyNode(reinterpret_cast<anynode*>(field("CUSTREC", "CUSNO"))).logicallyDelete(rec, 0);
  EXPECT_TRUE(key->nodeFlags & ND_DROPPED);
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1079, 1059}));
  EXPECT_EQ(CommonView::undoStack.steps(), 2u);
}

}  // namespace
