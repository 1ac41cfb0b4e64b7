#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/websettingsnode.h"
#include "forms/formworkspace/tests/treefixture.h"
#include "platform/classlib/iexception.h"

namespace {

using nodetest::RefusingAllocator;
using nodetest::Tree;

// A small design that is the current file for the test's node objects.
class NodeClasses : public ::testing::Test {
 protected:
  void SetUp() override { AnyNode::setCurrentFile(t.file); }
  void TearDown() override { AnyNode::setCurrentFile(nullptr); }

  ND_Group* addGroup(ND_Group* after, const char* name) {
    auto* g = static_cast<ND_Group*>(ND_Add(t.file, after, NT_GROUP));
    nodetest::setName(g->grpName, name);
    if (!t.file->firstGroup) t.file->firstGroup = g;
    return g;
  }
  ND_RecLst* addEntry(ND_Group* group, ND_RecLst* after, ND_Record* record) {
    auto* e = static_cast<ND_RecLst*>(ND_Add(t.file, after, NT_RECLST));
    e->rlsRecord = record;
    e->rlsGroup = group;
    if (!group->grpRecords) group->grpRecords = e;
    return e;
  }

  Tree t;
};

TEST_F(NodeClasses, FileKindFollowsTheFileType) {
  const DDS_TYPES kinds[] = {DDS_DSPF, DDS_PRTF, DDS_ICF, DDS_LF, DDS_PF, DDS_NONE};
  for (uint8_t type = 0; type < 6; ++type) {
    SCOPED_TRACE(type);
    t.file->fileType = type;
    EXPECT_EQ(FileNode().ddsType(), kinds[type]);
  }
}

TEST_F(NodeClasses, FileNodeOverNoRecordStandsForTheCurrentFile) {
  FileNode current;
  EXPECT_EQ(static_cast<ND_File*>(current), t.file);
  EXPECT_EQ(current.nodeType(), NT_FILE);

  Tree other;
  FileNode named(other.file);  // becomes the current file
  EXPECT_EQ(static_cast<ND_File*>(FileNode()), other.file);
  AnyNode::setCurrentFile(t.file);
}

TEST_F(NodeClasses, FileRecordsSkipDroppedOnes) {
  FileNode file;
  EXPECT_EQ(file.numberOfRecords(), 2u);
  EXPECT_EQ(file.isEmpty(), 0);
  EXPECT_EQ(file.record(0UL), t.recA);
  EXPECT_EQ(file.recordName(1).str(), "RECB");
  EXPECT_EQ(file.recordName(2).str(), "");
  EXPECT_EQ(file.record(const_cast<char*>("RECB")), t.recB);
  EXPECT_EQ(file.record(const_cast<char*>("recb")), nullptr);  // names compare with case

  t.recA->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(file.numberOfRecords(), 1u);
  EXPECT_EQ(file.record(0UL), t.recB);
  EXPECT_EQ(file.record(const_cast<char*>("RECA")), nullptr);
  t.recB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(file.isEmpty(), 1);
}

TEST_F(NodeClasses, FileGroupsByPlaceAndName) {
  ND_Group* one = addGroup(nullptr, "SCREEN1");
  ND_Group* two = addGroup(one, "SCREEN2");
  FileNode file;
  EXPECT_EQ(file.group(0), one);
  EXPECT_EQ(file.group(1), two);
  EXPECT_EQ(file.group(2), nullptr);
  EXPECT_EQ(file.groupName(1).str(), "SCREEN2");
  EXPECT_EQ(file.groupName(5).str(), "");
  EXPECT_EQ(file.findGroup(const_cast<char*>("SCREEN2")), two);
  EXPECT_EQ(file.findGroup(const_cast<char*>("SCREEN")), nullptr);
}

TEST_F(NodeClasses, FileDescriptionIsReplacedAndCutToFiftyCharacters) {
  FileNode file;
  EXPECT_TRUE(file.description().isEmpty());
  IString first("Customer inquiry");
  file.setDescription(first, 1);
  EXPECT_EQ(file.description().str(), "Customer inquiry");
  IString longer(std::string(60, 'x'));
  file.setDescription(longer, 1);
  EXPECT_EQ(file.description().str(), std::string(50, 'x'));
  IString empty;
  file.setDescription(empty, 1);
  EXPECT_TRUE(file.description().isEmpty());
}

TEST_F(NodeClasses, GroupCommentLines) {
  ND_Group* g = addGroup(nullptr, "SCREEN1");
  GroupNode group(g);
  EXPECT_EQ(group.commentLength(), 54u);
  EXPECT_EQ(group.removeAllComments(), 0);  // nothing to delete

  group.addComment(IString("First line"));
  group.addComment(IString(""));
  group.addComment(IString(std::string(60, 'y')));
  ASSERT_NE(g->grpCmtChain, nullptr);
  EXPECT_STREQ(g->grpCmtChain->commentText, "First line");
  EXPECT_EQ(group.comment(0).str(), "First line");
  EXPECT_EQ(group.comment(1).str(), " ");  // an empty line reads as one blank
  EXPECT_EQ(group.comment(2).str(), std::string(54, 'y'));
  EXPECT_EQ(group.comment(3).str(), "");

  // A second node object over the same group sees and extends the same chain.
  GroupNode again(g);
  again.addComment(IString("Fourth"));
  EXPECT_EQ(again.comment(3).str(), "Fourth");

  EXPECT_EQ(again.removeAllComments(), 1);
  EXPECT_EQ(g->grpCmtChain, nullptr);
}

TEST_F(NodeClasses, GroupWithoutADesignRefusesComments) {
  ND_Group* g = addGroup(nullptr, "SCREEN1");
  AnyNode::setCurrentFile(nullptr);
  EXPECT_THROW(GroupNode(g).addComment(IString("x")), IInvalidRequest);
  EXPECT_EQ(g->grpCmtChain, nullptr);
}

TEST_F(NodeClasses, GroupCommentOutOfMemoryLeavesTheChain) {
  ND_Group* g = addGroup(nullptr, "SCREEN1");
  GroupNode group(g);
  group.addComment(IString("kept"));
  {
    RefusingAllocator refuse(0);
    EXPECT_THROW(group.addComment(IString("lost")), IOutOfMemory);
  }
  EXPECT_EQ(group.comment(0).str(), "kept");
  EXPECT_EQ(group.comment(1).str(), "");
}

TEST_F(NodeClasses, GroupRecordsSkipEmptyAndDroppedEntries) {
  ND_Group* g = addGroup(nullptr, "SCREEN1");
  GroupNode group(g);
  EXPECT_EQ(group.isEmpty(), 1);
  EXPECT_EQ(group.name().str(), "SCREEN1");
  EXPECT_EQ(group.parentNode(), reinterpret_cast<anynode*>(t.file));

  ND_RecLst* empty = addEntry(g, nullptr, nullptr);  // a place not filled yet
  EXPECT_EQ(group.isEmpty(), 1);
  ND_RecLst* b = addEntry(g, empty, t.recB);
  ND_RecLst* a = addEntry(g, b, t.recA);
  EXPECT_EQ(group.isEmpty(), 0);
  EXPECT_EQ(group.record(0UL), t.recB);
  EXPECT_EQ(group.record(1UL), t.recA);
  EXPECT_EQ(group.record(2UL), nullptr);
  EXPECT_EQ(group.recordName(1).str(), "RECA");
  EXPECT_EQ(group.record(const_cast<char*>("RECA")), t.recA);
  EXPECT_EQ(group.findRecord(t.recA, 0), a);

  t.recB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(group.record(0UL), t.recA);
  EXPECT_EQ(group.record(const_cast<char*>("RECB")), nullptr);
  // The live walk passes over the entry of a dropped record; the plain chain does not.
  EXPECT_EQ(group.findRecord(t.recB, 0), nullptr);
  EXPECT_EQ(group.findRecord(t.recB, 1), b);
  EXPECT_EQ(group.findRecord(nullptr, 1), nullptr);
}

TEST_F(NodeClasses, NewWebSettingsAreAppendedUnderTheirOwner) {
  ND_Group* g = addGroup(nullptr, "SCREEN1");
  WebSettingsNode first(reinterpret_cast<anynode*>(g));
  EXPECT_EQ(first.getType(), 0u);
  EXPECT_EQ(first.getValue().str(), "");
  EXPECT_EQ(first.parentNode(), reinterpret_cast<anynode*>(g));
  first.setType(5);
  first.setValue(IString("one"));
  WebSettingsNode second(reinterpret_cast<anynode*>(g));
  second.setValue(IString("two"));

  GroupNode group(g);
  ASSERT_EQ(group.getWebSettings(), static_cast<ND_WebSetting*>(first));
  EXPECT_EQ(g->webSettings->next, static_cast<ND_WebSetting*>(second));
  EXPECT_EQ(g->webSettings->next->prev, g->webSettings);

  WebSettingsNode wrapped(g->webSettings);
  EXPECT_EQ(wrapped.getType(), 5u);
  EXPECT_EQ(wrapped.getValue().str(), "one");
  wrapped.setValue(IString("replaced"));
  wrapped.setPermanent(1);
  EXPECT_STREQ(g->webSettings->wsValue, "replaced");
  EXPECT_EQ(wrapped.getPermanent(), 1);
  EXPECT_EQ(wrapped.pnode(), reinterpret_cast<anynode*>(g->webSettings));

  // A view that makes a setting hears of the changes announced on it.
  ChangeLog log;
  WebSettingsNode watched(reinterpret_cast<anynode*>(g), &log);
  AnyNode(watched.pnode()).notifyWithData(1090, nullptr, 1);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1090});
}

TEST_F(NodeClasses, WebSettingsOnEveryOwnerKind) {
  anynode* owners[] = {reinterpret_cast<anynode*>(t.file), reinterpret_cast<anynode*>(t.recA),
                       reinterpret_cast<anynode*>(t.fldB)};
  for (anynode* owner : owners) {
    SCOPED_TRACE(owner->nodeType);
    WebSettingsNode setting(owner);
    setting.setValue(IString("v"));
    EXPECT_EQ(setting.parentNode(), owner);
  }
  EXPECT_EQ(t.file->webSettings->wsOwner, t.file);
  EXPECT_EQ(t.recA->webSettings->wsOwner, t.recA);
  EXPECT_EQ(t.fldB->webSettings->wsOwner, t.fldB);
}

TEST_F(NodeClasses, WebSettingRefusals) {
  // A keyword keeps no web settings.
  EXPECT_THROW(WebSettingsNode(reinterpret_cast<anynode*>(t.check)), IInvalidRequest);
  EXPECT_THROW(WebSettingsNode(static_cast<anynode*>(nullptr)), IInvalidRequest);

  WebSettingsNode setting(reinterpret_cast<anynode*>(t.recA));
  setting.setValue(IString("old"));
  {
    RefusingAllocator refuse(0);
    EXPECT_THROW(WebSettingsNode(reinterpret_cast<anynode*>(t.recA)), IOutOfMemory);
    EXPECT_THROW(setting.setValue(IString("new")), IOutOfMemory);
  }
  EXPECT_EQ(setting.getValue().str(), "old");  // the value held before stays
  EXPECT_EQ(t.recA->webSettings->next, nullptr);
}

}  // namespace
