/*
 * Checks how the model's query functions walk chains of nodes, and how nodes are dropped, locked,
 * named and looked up. Each test that needs nodes builds its own Tree, so flags, links and names
 * changed in one test do not reach another. Most walks are checked twice: once with the nodes
 * live, then again after ND_DROPPED is set on some of them. A dropped node stays linked, so the
 * tests tell raw links from live ones.
 */
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/tests/treefixture.h"

// Defined with C linkage, which carries no parameter types, so this declaration has to be kept in
// step with the definition by hand.
extern "C" int countLiveFieldsFromC(ND_Record* record);

namespace {

using nodetest::Tree;

TEST(ModelChainWalks, NextSkipsDroppedNodes) {
  Tree t;
  EXPECT_EQ(QryNxt(t.fldA), t.fldB);
  t.fldB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryNxt(t.fldA), t.fldC);
  EXPECT_EQ(QryNxtNode(t.fldA), t.fldB);  // the raw link
  t.fldC->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryNxt(t.fldA), nullptr);
  EXPECT_EQ(QryNxt(nullptr), nullptr);
  EXPECT_EQ(QryNxtNode(nullptr), nullptr);
}

TEST(ModelChainWalks, ListEntriesOfDroppedRecordsAreSkipped) {
  Tree t;
  // The second argument of ND_Add is the node to chain after. With null the node follows none, so
  // the test sets the parent's head pointer itself.
  auto* group = static_cast<ND_Group*>(ND_Add(t.file, nullptr, NT_GROUP));
  t.file->firstGroup = group;
  auto* e1 = static_cast<ND_RecLst*>(ND_Add(t.file, nullptr, NT_RECLST));
  auto* e2 = static_cast<ND_RecLst*>(ND_Add(t.file, e1, NT_RECLST));
  auto* e3 = static_cast<ND_RecLst*>(ND_Add(t.file, e2, NT_RECLST));
  group->grpRecords = e1;
  e1->rlsRecord = t.recA;
  e2->rlsRecord = t.recB;
  e3->rlsRecord = t.recA;
  t.recB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryNxt(e1), e3);  // e2 is live itself, but its record is not
  EXPECT_EQ(QryFirst(group, NT_RECLST), e1);
  // e1 and e3 both name recA, so this one flag takes out both entries; with recB already dropped,
  // no live entry is left.
  t.recA->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryFirst(group, NT_RECLST), nullptr);
}

TEST(ModelChainWalks, CallableFromC) {
  Tree t;
  t.fldB->nodeFlags |= ND_DROPPED;
  // Three fields less the dropped fldB leave two.
  EXPECT_EQ(countLiveFieldsFromC(t.recA), 2);
}

TEST(ModelChainWalks, LastAndFirstLiveNodes) {
  Tree t;
  EXPECT_EQ(QryLast(t.fldA), t.fldC);
  t.fldC->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryLast(t.fldA), t.fldB);
  EXPECT_EQ(QryLast(nullptr), nullptr);
  EXPECT_EQ(QryFirst(t.recA, NT_FIELD), t.fldA);
  t.fldA->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryFirst(t.recA, NT_FIELD), t.fldB);
  EXPECT_EQ(QryFirst(t.file, NT_RECORD), t.recA);
  EXPECT_EQ(QryFirst(t.file, NT_FIELD), nullptr);  // a file keeps no fields
  EXPECT_EQ(QryFirst(t.recA, NT_KEYWORD), t.check);
}

TEST(ModelChainWalks, PreviousLiveNode) {
  Tree t;
  // Doubly linked: back along prev.
  EXPECT_EQ(QryPrv(t.fldC, t.recA, NT_FIELD), t.fldB);
  t.fldB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryPrv(t.fldC, t.recA, NT_FIELD), t.fldA);
  EXPECT_EQ(QryPrv(t.fldA, t.recA, NT_FIELD), nullptr);
  // Singly linked: forward from the parent's first child.
  auto* k2 = static_cast<ND_Keyword*>(ND_Add(t.file, t.check, NT_KEYWORD));
  auto* k3 = static_cast<ND_Keyword*>(ND_Add(t.file, k2, NT_KEYWORD));
  // Keywords have no back link, so the walk runs check, k2, k3 from the record's head and answers
  // the last live node before k3.
  EXPECT_EQ(QryPrv(k3, t.recA, NT_KEYWORD), k2);
  EXPECT_EQ(QryPrv(t.check, t.recA, NT_KEYWORD), nullptr);
  // A type that is not chained.
  EXPECT_EQ(QryPrv(t.fldC, t.recA, NT_IND), nullptr);
}

TEST(ModelChainWalks, ChainKindsOfTheNodeTypes) {
  // The table is a string with one character per node type, so a type added without its character
  // fails here.
  EXPECT_EQ(std::strlen(nodeChainKinds), static_cast<size_t>(NT_COUNT));
  EXPECT_EQ(nodeChainKinds[NT_RECORD], '2');
  EXPECT_EQ(nodeChainKinds[NT_KEYWORD], '1');
  EXPECT_EQ(nodeChainKinds[NT_FILE], '0');
  EXPECT_EQ(NodeChainKind(NT_WEBSETTING), 2);
  EXPECT_EQ(NodeChainKind(400), 0);
}

TEST(ModelChainWalks, HeaderCells) {
  Tree t;
  // The answer is the address of the head pointer, not the node it points to, so a caller can
  // replace the first node through it.
  EXPECT_EQ(QryHdrPtr(t.file, NT_RECORD), reinterpret_cast<void**>(&t.file->firstRecord));
  EXPECT_EQ(QryHdrPtr(t.recA, NT_FIELD), reinterpret_cast<void**>(&t.recA->recFields));
  EXPECT_EQ(keywordHeadCell(t.fldA), reinterpret_cast<void**>(&t.fldA->fieldKeywords));
  EXPECT_EQ(keywordHeadCell(t.check), nullptr);
  EXPECT_EQ(QryHdrPtr(t.fldA, NT_RECORD), nullptr);
  EXPECT_EQ(QryHdrPtr(nullptr, NT_RECORD), nullptr);
}

TEST(NodeHeader, DropAndLock) {
  Tree t;
  // 3 is binary 11, so the node is dropped; 2 below is binary 10, and its clear low bit brings the
  // node back.
  DltNode(t.fldB, 3);  // the low bit counts
  EXPECT_EQ(t.fldB->nodeFlags & ND_DROPPED, ND_DROPPED);
  DltNode(t.fldB, 2);
  EXPECT_EQ(t.fldB->nodeFlags & ND_DROPPED, 0);
  LockNode(t.fldB);
  LockNode(t.fldB);
  UnLockNode(t.fldB);
  // Locks are counted: two taken and one released leave one.
  EXPECT_EQ(QryNodeLock(t.fldB), 1);
  EXPECT_EQ(QryNodeLock(nullptr), 0);
  EXPECT_EQ(QryNodeType(t.fldB), NT_FIELD);
}

TEST(NodeNames, NameOfEachNamedNode) {
  Tree t;
  char buffer[ND_NAME_LEN];
  EXPECT_STREQ(QryName(t.recA, buffer), "RECA");
  EXPECT_STREQ(QryName(t.fldB, buffer), "FLDB");
  EXPECT_STREQ(QryName(t.check, buffer), "");
  EXPECT_STREQ(QryName(nullptr, buffer), "");
}

TEST(NodeNames, GeneratedNameIsFreeInTheChain) {
  Tree t;
  char buffer[ND_NAME_LEN];
  EXPECT_STREQ(GenName(t.file, t.fldA, const_cast<char*>("FLD"), buffer), "FLD1");
  nodetest::setName(t.fldB->fieldName, "FLD1");
  nodetest::setName(t.fldC->fieldName, "FLD2");
  EXPECT_STREQ(GenName(t.file, t.fldA, const_cast<char*>("FLD"), buffer), "FLD3");
  // A dropped node still holds its name: it may come back.
  t.fldB->nodeFlags |= ND_DROPPED;
  EXPECT_STREQ(GenName(t.file, t.fldA, const_cast<char*>("FLD"), buffer), "FLD3");
  // The prefix gives way to the number.
  nodetest::setName(t.fldA->fieldName, "ABCDEFGHI1");
  // Ten characters are the limit here: the twelve-letter prefix is cut to nine to make room for
  // the digit, and 1 is already taken by fldA.
  EXPECT_STREQ(GenName(t.file, t.fldA, const_cast<char*>("ABCDEFGHIJKL"), buffer), "ABCDEFGHI2");
  EXPECT_STREQ(GenName(t.file, nullptr, const_cast<char*>("COND"), buffer), "COND1");
}

TEST(NodeNames, RecordByName) {
  Tree t;
  EXPECT_EQ(QryRcdPtr(t.file, "RECB"), t.recB);
  EXPECT_EQ(QryRcdPtr(t.file, "*FIRST"), t.recA);
  EXPECT_EQ(QryRcdPtr(t.file, "REC"), nullptr);
  t.recB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryRcdPtr(t.file, "RECB"), nullptr);
  // Lookup by name passes over the dropped record, but a pointer still held to it can be asked for
  // its state.
  EXPECT_EQ(QryRecDel(t.recB), 1);
  EXPECT_EQ(QryRecDel(t.recA), 0);
  t.recA->recType = REC_SFLCTL;
  EXPECT_EQ(QryRecType(t.recA), REC_SFLCTL);
}

}  // namespace
