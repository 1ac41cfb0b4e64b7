/*
 * Checks how nodes are chained, removed, deleted and copied, on a small tree that each test builds
 * afresh through the fixture. The first group works on the links themselves and on deletion, the
 * second on deep copies. Many tests note t.used() beforehand and compare it at the end, so a block
 * left behind shows up as a difference. decorate() hangs keywords, parameters, indicators, text
 * and reference data on fldA, so that a copy has owned blocks and inner pointers to reproduce.
 * RefusingAllocator makes memory run out part way, to show what state a failed request leaves.
 */
#include "forms/formworkspace/tests/treefixture.h"

namespace {

using nodetest::RefusingAllocator;
using nodetest::Tree;

TEST(NodeChains, AddLinksAfterTheGivenNodeBothWays) {
  // The tests lean on the fixture's shape: recA before recB, the fields fldA, fldB and fldC
  // chained under recA, and check as the head of recA's keywords.
  Tree t;
  // Records are doubly linked.
  EXPECT_EQ(t.recA->next, t.recB);
  EXPECT_EQ(t.recB->prev, t.recA);
  // Inserting between two records has to mend four links: both of the new node's, recA's next and
  // recB's prev.
  ND_Record* middle = t.addRecord(t.recA, "RECM");
  EXPECT_EQ(middle->nodeType, NT_RECORD);
  EXPECT_EQ(t.recA->next, middle);
  EXPECT_EQ(middle->prev, t.recA);
  EXPECT_EQ(middle->next, t.recB);
  EXPECT_EQ(t.recB->prev, middle);
  // Keywords are singly linked: no back link is kept.
  auto* second = static_cast<ND_Keyword*>(ND_Add(t.file, t.check, NT_KEYWORD));
  EXPECT_EQ(t.check->next, second);
  EXPECT_EQ(second->prev, nullptr);
  // Without a node to follow the new node stands alone.
  auto* alone = static_cast<anynode*>(ND_Add(t.file, nullptr, NT_HELP));
  EXPECT_EQ(alone->next, nullptr);
}

TEST(NodeChains, AddRefusesUnknownNodeTypes) {
  Tree t;
  // A refused add returns null and leaves the reason in the workspace's lastError, so the result
  // must be tested before use.
  EXPECT_EQ(ND_Add(t.file, nullptr, 10), nullptr);
  EXPECT_EQ(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_BAD_REQUEST));
  EXPECT_EQ(ND_Add(t.file, nullptr, 500), nullptr);
}

TEST(NodeChains, NodeLinkResetsTheLinksOfTheNodeType) {
  Tree t;
  auto* f = static_cast<ND_Field*>(ND_Crt(t.file, sizeof(ND_Field)));
  f->next = t.fldC;  // stale links of a reused block
  f->prev = t.fldA;
  // With no node to follow, NodeLink must clear both stale links; otherwise f would still lead
  // into the fixture's field chain.
  EXPECT_EQ(NodeLink(f, nullptr, NT_FIELD), f);
  EXPECT_EQ(f->nodeType, NT_FIELD);
  EXPECT_EQ(f->next, nullptr);
  EXPECT_EQ(f->prev, nullptr);
  NodeLink(f, t.fldC, NT_FIELD);  // behind the last field
  EXPECT_EQ(t.fldC->next, f);
  EXPECT_EQ(f->prev, t.fldC);
  // A node type that is not chained only gets its type.
  auto* ind = static_cast<ND_Ind*>(ND_Crt(t.file, sizeof(ND_Ind)));
  NodeLink(ind, t.fldA, NT_IND);
  EXPECT_EQ(ind->nodeType, NT_IND);
  // The indicator was offered fldA as predecessor, yet fldA still leads to fldB: the predecessor
  // of an unchained type is not touched.
  EXPECT_EQ(t.fldA->next, t.fldB);
  // Linking a node behind itself makes no loop.
  NodeLink(t.recB, t.recB, NT_RECORD);
  // recB was the last record, so its next has to stay null; a node that follows itself would keep
  // a walk along the chain from ever ending.
  EXPECT_EQ(t.recB->next, nullptr);
  EXPECT_EQ(NodeLink(nullptr, t.recA, NT_RECORD), nullptr);
}

TEST(NodeChains, ChainEnd) {
  Tree t;
  EXPECT_EQ(CH_End(t.fldA), t.fldC);
  // The end of a chain is its own end, and the null case below gives null, so callers need no
  // special case for one node or none.
  EXPECT_EQ(CH_End(t.fldC), t.fldC);
  EXPECT_EQ(CH_End(nullptr), nullptr);
}

TEST(NodeChains, RemoveUnlinksAndFreesOneNode) {
  Tree t;
  uint32_t before = t.used();
  ND_Field* extra = t.addField(t.recA, t.fldC, "FLDX");
  // The third argument is the predecessor, here fldC, whose next must fall back to null once the
  // extra field is gone.
  ND_Rmv(t.file, extra, t.fldC);
  EXPECT_EQ(t.fldC->next, nullptr);
  EXPECT_EQ(t.used(), before);
  // A middle node of a doubly linked chain.
  ND_Rmv(t.file, t.fldB, t.fldA);
  EXPECT_EQ(t.fldA->next, t.fldC);
  EXPECT_EQ(t.fldC->prev, t.fldA);
  // Doubly linked without the previous node given: the back link serves.
  ND_Record* middle = t.addRecord(t.recA, "RECM");
  // Records carry prev, so the predecessor can be found from the node. Keywords keep no back link
  // and offer no such way.
  ND_Rmv(t.file, middle, nullptr);
  EXPECT_EQ(t.recA->next, t.recB);
  EXPECT_EQ(t.recB->prev, t.recA);
}

TEST(NodeChains, DeleteTakesWhatHangsOnTheNode) {
  Tree t;
  uint32_t before = t.used();
  // This field is given chains, single records and plain blocks, nested several levels deep, so
  // deletion has to go through all three Owned kinds.
  ND_Field* doomed = t.addField(t.recA, t.fldC, "FLDD");
  auto* kw = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
  doomed->fieldKeywords = kw;
  auto* parm = static_cast<ND_Parm*>(ND_Add(t.file, nullptr, NT_PARM));
  kw->firstParm = parm;
  parm->parmValue.text = static_cast<char*>(ND_Crt(t.file, 12));
  parm->subParms = static_cast<ND_Parm*>(ND_Add(t.file, nullptr, NT_PARM));
  // forEachOwned offers parmValue.ptr whatever the parameter really holds, so deletion meets this
  // 5 as if it were an address and must not free it.
  parm->subParms->parmValue.num32 = 5;  // a number is no block
  // The kind must be set, because forEachOwned visits condition.ind just for COND_INDICATORS.
  // Without it the indicator record and its 9 bytes would stay allocated and the count below would
  // not match.
  kw->condKind = COND_INDICATORS;
  kw->condition.ind = static_cast<ND_Ind*>(ND_Add(t.file, nullptr, NT_IND));
  kw->condition.ind->indEntries = static_cast<char*>(ND_Crt(t.file, 9));
  doomed->fieldText = static_cast<ND_Fldtext*>(ND_Add(t.file, nullptr, NT_FLDTEXT));
  doomed->fieldText->text = static_cast<char*>(ND_Crt(t.file, 30));
  doomed->fieldRef = static_cast<ND_Ref*>(ND_Add(t.file, nullptr, NT_REF));
  doomed->constText = static_cast<char*>(ND_Crt(t.file, 5));
  static char literal[] = "not a block";
  doomed->dftText = literal;  // text the store does not own is left alone

  CH_Dlt(t.file, doomed, t.fldC, 1);
  EXPECT_EQ(t.fldC->next, nullptr);
  // Equal usage shows that the field and all that hung on it in the store were given back.
  EXPECT_EQ(t.used(), before);
  EXPECT_STREQ(literal, "not a block");
}

TEST(NodeChains, DeletingARecordTakesItsChains) {
  Tree t;
  uint32_t before = t.used();
  ND_Record* rec = t.addRecord(t.recB, "RECZ");
  ND_Field* fld = t.addField(rec, nullptr, "FLDZ");
  rec->recFields = fld;
  t.addField(rec, fld, "FLDY");
  fld->fieldKeywords = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
  auto* help = static_cast<ND_Help*>(ND_Add(t.file, nullptr, NT_HELP));
  rec->recHelps = help;
  help->helpKeywords = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
  rec->recComments = static_cast<ND_Comment*>(ND_Add(t.file, nullptr, NT_COMMENT));
  // A second comment behind the first makes deletion follow the chain rather than free just its
  // head.
  ND_Add(t.file, rec->recComments, NT_COMMENT);
  // The time stamp is the same node type as the comments but is held as a single record, not as a
  // chain.
  rec->timeStamp = static_cast<ND_Comment*>(ND_Add(t.file, nullptr, NT_COMMENT));
  rec->recKeyFields = static_cast<ND_Key*>(ND_Add(t.file, nullptr, NT_KEY));
  rec->respInds = static_cast<char*>(ND_Crt(t.file, 4));
  CH_Dlt(t.file, rec, t.recB, 1);
  EXPECT_EQ(t.recB->next, nullptr);
  EXPECT_EQ(t.used(), before);
}

TEST(NodeChains, DeletingAKeywordKeepsTheSameTokenChainWhole) {
  Tree t;
  auto* k2 = static_cast<ND_Keyword*>(ND_Add(t.file, t.check, NT_KEYWORD));
  auto* k3 = static_cast<ND_Keyword*>(ND_Add(t.file, k2, NT_KEYWORD));
  // nextSorted and prevSorted form a second order through the same keywords, separate from next.
  // Deleting k2 has to close the gap in both, or check and k3 would keep pointers to a freed node.
  t.check->nextSorted = k2;
  k2->prevSorted = t.check;
  k2->nextSorted = k3;
  k3->prevSorted = k2;
  CH_Dlt(t.file, k2, t.check, 1);
  EXPECT_EQ(t.check->next, k3);
  EXPECT_EQ(t.check->nextSorted, k3);
  EXPECT_EQ(k3->prevSorted, t.check);
}

TEST(NodeChains, TheFileNodeGoesOnlyWithItsSpace) {
  Tree t;
  uint32_t before = t.used();
  // Deleting the file node through CH_Dlt must change nothing: usage stays the same and the node
  // keeps its type.
  CH_Dlt(t.file, t.file, nullptr, 1);
  EXPECT_EQ(t.used(), before);
  EXPECT_EQ(t.file->nodeType, NT_FILE);
}

TEST(NodeChains, ListDeleteEndsTheChainBeforeTheDeletedPart) {
  Tree t;
  uint32_t before = t.used();
  ND_Field* tail = t.addField(t.recA, t.fldC, "FLDT");
  t.addField(t.recA, tail, "FLDU");
  // Deletes from tail to the end of the chain, here FLDT and FLDU, with no owner given.
  LL_Dlt(t.file, tail, nullptr);
  EXPECT_EQ(t.fldC->next, nullptr);  // doubly linked: the back link finds it
  EXPECT_EQ(t.used(), before);
  // Singly linked from the head: the owner's head is emptied.
  ND_Add(t.file, t.check, NT_KEYWORD);
  // Keywords have no back link, so the owner is passed to let its head pointer be cleared;
  // otherwise recKeywords would point at freed nodes.
  LL_Dlt(t.file, t.recA->recKeywords, t.recA);
  EXPECT_EQ(t.recA->recKeywords, nullptr);
  LL_Dlt(t.file, nullptr, nullptr);
}

TEST(NodeChains, KeywordDeleteFindsTheRealPredecessor) {
  Tree t;
  auto* k2 = static_cast<ND_Keyword*>(ND_Add(t.file, t.check, NT_KEYWORD));
  auto* k3 = static_cast<ND_Keyword*>(ND_Add(t.file, k2, NT_KEYWORD));
  ND_Keyword* next = nullptr;
  // The chain is check, k2, k3, and the predecessor passed is really the successor. Trusting it
  // would leave check pointing at the freed k2. The last argument receives the keyword after the
  // deleted one, so a caller can go on from there.
  Dlt_Kwd(t.file, reinterpret_cast<anynode*>(t.recA), k2, k3 /* wrong */, &next);
  EXPECT_EQ(next, k3);
  EXPECT_EQ(t.check->next, k3);
  // The head keyword: the owner's head moves on.
  Dlt_Kwd(t.file, reinterpret_cast<anynode*>(t.recA), t.check, nullptr, &next);
  EXPECT_EQ(t.recA->recKeywords, k3);
  EXPECT_EQ(next, k3);
}

TEST(NodeChains, RefusedMemoryMidwayLeavesTheChainUsable) {
  Tree t;
  ND_Field* last = t.fldC;
  {
    // The argument is the number of grants before memory is refused. At least one add must succeed
    // and one must fail for the checks below to hold.
    RefusingAllocator refuse(2);
    for (int i = 0; i < 5; ++i) {
      auto* f = static_cast<ND_Field*>(ND_Add(t.file, last, NT_FIELD));
      if (!f) break;
      last = f;
    }
  }
  EXPECT_EQ(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_NO_MEMORY));
  // The chain has to end at the last field that was really added, with no trace of the failed one.
  EXPECT_EQ(CH_End(t.fldA), last);
  EXPECT_NE(last, t.fldC);
}

}  // namespace

namespace {

using nodetest::RefusingAllocator;
using nodetest::Tree;

// FLDA gets: COLOR(BLU) and a second COLOR conditioned on indicator 30, a
// sample text and reference information.
void decorate(Tree& t) {
  auto* c1 = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
  auto* c2 = static_cast<ND_Keyword*>(ND_Add(t.file, c1, NT_KEYWORD));
  // Both keywords share a token, which is why they are also joined through nextSorted and
  // prevSorted below.
  c1->token = c2->token = TK_COLOR;
  c1->kwdOwner = c2->kwdOwner = t.fldA;
  c1->nextSorted = c2;
  c2->prevSorted = c1;
  t.fldA->fieldKeywords = c1;
  auto* p = static_cast<ND_Parm*>(ND_Add(t.file, nullptr, NT_PARM));
  p->parmType = PAR_CHAR_LITERAL;
  // Four bytes hold "BLU" and its terminator. This text is a block of the store, whereas q below
  // keeps its value as a token, which a copy carries over as it is.
  p->parmValue.text = static_cast<char*>(ND_Crt(t.file, 4));
  std::strcpy(p->parmValue.text, "BLU");
  c1->firstParm = p;
  auto* q = static_cast<ND_Parm*>(ND_Add(t.file, nullptr, NT_PARM));
  q->parmType = PAR_SPECIAL_VALUE;
  q->parmValue.token = TK_VAL_BLU;
  c2->firstParm = q;
  c2->condKind = COND_INDICATORS;
  c2->condition.ind = static_cast<ND_Ind*>(ND_Add(t.file, nullptr, NT_IND));
  c2->condition.ind->indEntries = static_cast<char*>(ND_Crt(t.file, 3));
  // The literal is split because "\x0130" would read the digits as part of the hex escape. The
  // three bytes have no terminator, so they are compared with memcmp and not as a string.
  std::memcpy(c2->condition.ind->indEntries, "\x01" "30", 3);
  c2->condition.ind->indCount = 1;
  auto* text = static_cast<ND_Fldtext*>(ND_Add(t.file, nullptr, NT_FLDTEXT));
  text->owner = t.fldA;
  text->text = static_cast<char*>(ND_Crt(t.file, 6));
  std::strcpy(text->text, "XXXXX");
  t.fldA->fieldText = text;
  t.fldA->fieldRef = static_cast<ND_Ref*>(ND_Add(t.file, nullptr, NT_REF));
  std::strcpy(t.fldA->fieldRef->refFileName, "CUSTMAST");
  t.fldA->skipA = c2;  // a pointer into its own keyword chain
}

TEST(NodeCopy, FieldCopyIsDeepAndUnlinked) {
  Tree t;
  decorate(t);
  uint32_t before = t.used();
  auto* copy = static_cast<ND_Field*>(CH_Cpy(t.file, t.fldA));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(copy->prev, nullptr);
  EXPECT_STREQ(copy->fieldName, "FLDA");
  // fieldRecord is an Owner link, which keeps its target when that lies outside the copied part.
  EXPECT_EQ(copy->fieldRecord, t.recA);  // the owner outside the copy stays
  ND_Keyword* c1 = copy->fieldKeywords;
  ASSERT_NE(c1, nullptr);
  ND_Keyword* c2 = c1->next;
  ASSERT_NE(c2, nullptr);
  EXPECT_NE(c1, t.fldA->fieldKeywords);
  // An Owner link whose target was copied too must move to the new node, so c1 belongs to the copy
  // and not to fldA.
  EXPECT_EQ(c1->kwdOwner, copy);
  EXPECT_EQ(c1->nextSorted, c2);
  EXPECT_EQ(c2->prevSorted, c1);
  // The addresses must differ while the texts match; sharing the block would let deleting the copy
  // destroy the source's text.
  EXPECT_NE(c1->firstParm->parmValue.text, t.fldA->fieldKeywords->firstParm->parmValue.text);
  EXPECT_STREQ(c1->firstParm->parmValue.text, "BLU");
  EXPECT_EQ(c2->firstParm->parmValue.token, TK_VAL_BLU);
  ASSERT_NE(c2->condition.ind, t.fldA->fieldKeywords->next->condition.ind);
  EXPECT_EQ(std::memcmp(c2->condition.ind->indEntries, "\x01" "30", 3), 0);
  // In the source skipA names the second COLOR, so in the copy it has to name the copied second
  // COLOR.
  EXPECT_EQ(copy->skipA, c2);
  EXPECT_EQ(copy->fieldText->owner, copy);
  EXPECT_STREQ(copy->fieldText->text, "XXXXX");
  EXPECT_STREQ(copy->fieldRef->refFileName, "CUSTMAST");
  CH_Dlt(t.file, copy, nullptr, 1);
  EXPECT_EQ(t.used(), before);
  EXPECT_STREQ(t.fldA->fieldKeywords->firstParm->parmValue.text, "BLU");  // the source is whole
}

TEST(NodeCopy, KeywordCopyLeavesTheSameTokenChainOfTheSource) {
  Tree t;
  decorate(t);
  ND_Keyword* second = t.fldA->fieldKeywords->next;
  auto* copy = static_cast<ND_Keyword*>(CH_Cpy(t.file, second));
  ASSERT_NE(copy, nullptr);
  // The first COLOR is not part of this copy. A Sibling link that leads outside ends in null,
  // while the Owner link checked next keeps fldA.
  EXPECT_EQ(copy->prevSorted, nullptr);
  EXPECT_EQ(copy->kwdOwner, t.fldA);
  EXPECT_EQ(t.fldA->fieldKeywords->nextSorted, second);
}

TEST(NodeCopy, RecordCopyPointsIntoItself) {
  Tree t;
  decorate(t);
  t.recA->recSkipBefore = t.check;
  t.recA->recWindow[0].wdwKeyword = t.check;
  auto* copy = static_cast<ND_Record*>(CH_Cpy(t.file, t.recA));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->prev, nullptr);
  // check heads recA's keyword chain, so pointers to it must become pointers to the head of the
  // copied chain.
  EXPECT_EQ(copy->recSkipBefore, copy->recKeywords);
  EXPECT_EQ(copy->recWindow[0].wdwKeyword, copy->recKeywords);
  ND_Field* f = copy->recFields;
  int count = 0;
  // prev trails one step behind f, so this checks the back links as well, starting with null at
  // the first field.
  for (ND_Field* prev = nullptr; f; prev = f, f = f->next, ++count) {
    EXPECT_EQ(f->fieldRecord, copy);
    EXPECT_EQ(f->prev, prev);
  }
  EXPECT_EQ(count, 3);
}

TEST(NodeCopy, CopyIntoAnotherSpaceOutlivesTheSource) {
  ND_File* target = nullptr;
  ND_Field* copy = nullptr;
  unsigned long rc = 0;
  target = SP_Crt(1 << 20, &rc, nullptr, nullptr, 0, 0, nullptr);
  ASSERT_NE(target, nullptr);
  {
    Tree t;
    decorate(t);
    static char shared[] = "not a block";
    t.fldA->dftText = shared;
    // The first argument names the space that receives the copy, here a different one from the
    // source's.
    copy = static_cast<ND_Field*>(CH_Cpy(target, t.fldA));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dftText, shared);  // not the store's: shared, not copied
  }
  // The source tree has gone out of scope by now, so these texts can be read just because the copy
  // has blocks of its own.
  EXPECT_STREQ(copy->fieldKeywords->firstParm->parmValue.text, "BLU");
  EXPECT_STREQ(copy->fieldText->text, "XXXXX");
  SP_Fre(target);
}

TEST(NodeCopy, RefusedMemoryLeavesNoHalfCopy) {
  Tree t;
  decorate(t);
  uint32_t before = t.used();
  bool succeeded = false;
  // Each pass grants one more allocation than the last, so the failure moves one step further into
  // the copy until it succeeds. The limit of 60 keeps the loop finite.
  for (int grants = 0; grants < 60 && !succeeded; ++grants) {
    SCOPED_TRACE(grants);
    void* copy = nullptr;
    {
      RefusingAllocator refuse(grants);
      copy = CH_Cpy(t.file, t.recA);
    }
    if (copy) {
      succeeded = true;
      CH_Dlt(t.file, copy, nullptr, 1);
    } else {
      EXPECT_NE(t.file->workspace->lastError, static_cast<uint32_t>(ND_RC_OK));
    }
    // Holds for both outcomes: a finished copy has just been deleted, and a failed one must have
    // released whatever it had already built.
    EXPECT_EQ(t.used(), before);
  }
  // Without this the test could pass with failed copies alone.
  EXPECT_TRUE(succeeded);
  // A file node cannot be copied, and neither can null; both give null.
  EXPECT_EQ(CH_Cpy(t.file, t.file), nullptr);
  EXPECT_EQ(CH_Cpy(t.file, nullptr), nullptr);
}

}  // namespace
