// The node base, its mix-ins, the record functions and the keyword table on
// designs loaded from DDS source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "comm/recordlink/link/errorlog.h"

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


// CUSTNO can be found by its name and by its alias. CUSTNAME carries three DSPATR keywords, UL, RI
// and HI in that order, and RI alone is conditioned, by indicator 40. Several tests below depend
// on this order and count.
const char* const kAliasScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A          R CUSTREC\n"
    "     A            CUSTNO         7S 0B  3  2ALIAS(CUSTOMER_NUMBER)\n"
    "     A            CUSTNAME      30A  B  4  2\n"
    "     A                                      DSPATR(UL)\n"
    "     A  40                                  DSPATR(RI)\n"
    "     A                                      DSPATR(HI)\n";

using NodeBase = DesignTest;

// The name is checked from CUSTNAME's point of view against its siblings' names and aliases, and a
// clash is reported by a 0 result together with message 24018.
TEST_F(NodeBase, FieldNamesAreUniqueAgainstNamesAndAliases) {
  loadText(kAliasScreen, kDisplay);
  ND_Field* custno = field("CUSTREC", "CUSTNO");
  ND_Field* name = field("CUSTREC", "CUSTNAME");
  ASSERT_TRUE(custno && name);
  AnyNode node(reinterpret_cast<anynode*>(name));
  // Starts at 1 so that the expected 0 for a unique name proves the call resets it.
  unsigned message = 1;
  struct Case {
    const char* name;
    int unique;
  };
  // CUSTNAME counts as unique because the node does not clash with itself, and lower-case custno
  // does because the comparison respects case.
  const Case cases[] = {{"CUSTNO", 0}, {"CUSTOMER_NUMBER", 0}, {"CUSTNAME", 1}, {"custno", 1}, {"NEWNAME", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(node.isNameUnique(IString(c.name), &message), c.unique);
    EXPECT_EQ(message, c.unique ? 0u : 24018u);
  }
  // The ALIAS keyword tested as `self` does not find its own field by it.
  ND_Keyword* alias = keyword(custno, static_cast<tokens>(MapKwdID(file, TK_ALIAS)));
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(AnyNode::findName(record("CUSTREC")->recFields, "CUSTOMER_NUMBER", alias), nullptr);
  // A logically deleted sibling does not count.
  custno->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(node.isNameUnique(IString("CUSTNO"), &message), 1);
}

TEST_F(NodeBase, ChangeMarkClimbsToTheRecordAndStopsAtTheFile) {
  loadText(kAliasScreen, kDisplay);
  ND_Record* rec = record("CUSTREC");
  rec->recChanged = 0;
  // The mark starts at a keyword two levels below the record and passes through the field to reach
  // it.
  AnyNode(reinterpret_cast<anynode*>(keyword(field("CUSTREC", "CUSTNAME"), TK_DSPATR))).setChanged();
  EXPECT_EQ(rec->recChanged, 1);
  rec->recChanged = 0;
  // DSPSIZ belongs to the file, so there is no record on the way up and CUSTREC must stay
  // unmarked.
  AnyNode(reinterpret_cast<anynode*>(keyword(file, TK_DSPSIZ))).setChanged();
  EXPECT_EQ(rec->recChanged, 0);
}

// Two nodes observe the same record and share the notifier stored in it. The last argument of
// notifyWithData decides whether the sender hears its own change: 1030 with 0 reaches `other`
// alone, 1041 with 1 reaches both logs.
TEST_F(NodeBase, ObserversHearOthersAndSkipTheirOwnChangeOnce) {
  loadText(kAliasScreen, kDisplay);
  auto* rec = reinterpret_cast<anynode*>(record("CUSTREC"));
  ChangeLog mine, other;
  {
    AnyNode sender(rec, &mine);
    AnyNode listener(rec, &other);
    EXPECT_NE(rec->notifier, nullptr);
    EXPECT_EQ(rec->observerCount, 2u);
    const unsigned long before = DDSModel::changes();
    sender.notifyWithData(1030, rec, 0);  // not to itself
    sender.notifyWithData(1041, rec, 1);
    EXPECT_EQ(mine.ids(), std::vector<unsigned>{1041});
    EXPECT_EQ(other.ids(), (std::vector<unsigned>{1030, 1041}));
    // The model counts notifications, not deliveries: two calls add 2, although three deliveries
    // were logged.
    EXPECT_EQ(DDSModel::changes(), before + 2);
  }
  // The last observer gone, the notifier goes with it.
  EXPECT_EQ(rec->notifier, nullptr);
  EXPECT_EQ(rec->observerCount, 0u);
}

TEST_F(NodeBase, DestroyingARecordStopsEveryObserver) {
  loadText(kAliasScreen, kDisplay);
  auto* kw = reinterpret_cast<anynode*>(keyword(field("CUSTREC", "CUSTNAME"), TK_DSPATR));
  ChangeLog log;
  AnyNode watcher(kw, &log);
  AnyNode(kw).destroy();
  EXPECT_TRUE(log.changes.empty());  // 1082 stops the watcher, it reaches no update
  // UL was the first DSPATR and is the one destroyed, so the lookup now lands on RI, the second in
  // the source.
  EXPECT_EQ(keyword(field("CUSTREC", "CUSTNAME"), TK_DSPATR)->firstParm->parmValue.token, TK_VAL_RI);
}

TEST_F(NodeBase, SkipSpaceReferencesOnlyForTheirOwners) {
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  ND_Record* line = record("CHKBODY");
  // Serves as a recognisable address; each cell is expected to hold exactly this pointer after the
  // update.
  ND_Keyword marker{};
  struct Case {
    anynode* owner;
    tokens token;
    ND_Keyword** cell;
  };
  const Case cases[] = {{reinterpret_cast<anynode*>(line), TK_PRTF_SPACEA, &line->recSpaceAfter},
                        {reinterpret_cast<anynode*>(line), TK_PRTF_SKIPB, &line->recSkipBefore},
                        {reinterpret_cast<anynode*>(file), TK_PRTF_SKIPA, &file->skipA}};
  for (const Case& c : cases) {
    AnyNode(c.owner).updateSKIPSPACEFastpath(&marker, c.token);
    EXPECT_EQ(*c.cell, &marker);
  }
  // SPACEA has no cached reference on the file.
  ND_File before = *file;
  AnyNode(reinterpret_cast<anynode*>(file)).updateSKIPSPACEFastpath(&marker, TK_PRTF_SPACEA);
  EXPECT_EQ(std::memcmp(&before, file, sizeof before), 0);
}

// A forced message goes to the communication log under its number, "DDS"
// and four digits, before its text.
TEST_F(NodeBase, AForcedMessageIsLoggedUnderItsNumber) {
  // The log may already hold earlier messages, so its content is read before and after and just
  // the added part is searched.
  const std::string before = testsupport::readFile(DdmGlobal::errorLog().fileName());
  const IString text = FileNode().logMessage(1, 25042, nullptr, nullptr, nullptr, nullptr);
  ASSERT_GT(text.length(), 0u);
  const std::string after = testsupport::readFile(DdmGlobal::errorLog().fileName());
  // The smaller of the two sizes keeps substr within range if the log has become shorter in
  // between, since a start past the end would throw.
  const std::string added = after.substr(std::min(before.size(), after.size()));
  // Number 25042 is written as DDS5042, followed by a colon, a blank and the same text that
  // logMessage returned.
  EXPECT_NE(added.find("DDS5042: " + text.str()), std::string::npos) << added;
}

// File, record, field and keyword nodes each get an object that points back at them; a parameter
// has no class of its own and yields null.
TEST_F(NodeBase, FactoryMakesTheClassOfTheRecord) {
  loadText(kAliasScreen, kDisplay);
  struct Case {
    anynode* record;
    bool made;
  };
  ND_Field* f = field("CUSTREC", "CUSTNAME");
  const Case cases[] = {{reinterpret_cast<anynode*>(file), true},
                        {reinterpret_cast<anynode*>(record("CUSTREC")), true},
                        {reinterpret_cast<anynode*>(f), true},
                        {reinterpret_cast<anynode*>(keyword(f, TK_DSPATR)), true},
                        {reinterpret_cast<anynode*>(keyword(f, TK_DSPATR)->firstParm), false}};
  for (const Case& c : cases) {
    AnyNode* node = CreateNode(c.record);
    EXPECT_EQ(node != nullptr, c.made) << c.record->nodeType;
    if (node) {
      EXPECT_EQ(node->pnode(), c.record);
    }
    // The caller owns what CreateNode returns. Deleting the null of the parameter case does
    // nothing.
    delete node;
  }
}

// ---- Mix-ins ---------------------------------------------------------------

class KeywordOwner : public AnyNodeWithKeywords {
 public:
  using AnyNodeWithKeywords::AnyNodeWithKeywords;
  // Count the calls of the two hooks below, so that tests can tell how many keywords the mix-in
  // created or deleted, not just what the chain looks like.
  int created = 0, deleted = 0;
  void afterCreateKeyword(ND_Keyword*) override { ++created; }
  void afterDeleteKeyword(ND_Keyword*) override { ++deleted; }
};

TEST_F(NodeBase, CompositeKeywordIsTheFirstWithTheValue) {
  loadText(kAliasScreen, kDisplay);
  KeywordOwner name(reinterpret_cast<anynode*>(field("CUSTREC", "CUSTNAME")));
  // A non-null marker: the successful search must replace it, and the failed search for BL must
  // set the pointer to null instead of leaving the last match.
  ND_Parm* parm = reinterpret_cast<ND_Parm*>(1);
  ND_Keyword* ri = name.findCompositeKeyword(TK_DSPATR, TK_VAL_RI, &parm);
  ASSERT_NE(ri, nullptr);
  EXPECT_EQ(ri->condKind, COND_INDICATORS);
  EXPECT_EQ(parm->parmValue.token, TK_VAL_RI);
  EXPECT_EQ(name.findCompositeKeyword(TK_DSPATR, TK_VAL_BL, &parm), nullptr);
  EXPECT_EQ(parm, nullptr);
  KeywordSequence all;
  name.keywordsOfType(TK_DSPATR, all);
  // UL, RI and HI are all collected, so a condition on a keyword does not keep it out of the
  // sequence.
  EXPECT_EQ(all.numberOfElements(), 3u);
}

// Deletion has two stages. A live keyword is flagged and stays in its chain, where
// undeleteKeywords can revive it; one already flagged is unlinked. With one of three flagged
// beforehand, two remain, both flagged.
TEST_F(NodeBase, DeleteKeywordsMarksLiveOnesAndRemovesDeletedOnes) {
  loadText(kAliasScreen, kDisplay);
  ND_Field* f = field("CUSTREC", "CUSTNAME");
  KeywordOwner name(reinterpret_cast<anynode*>(f));
  ND_Keyword* first = name.findKeyword(TK_DSPATR);
  first->nodeFlags |= ND_DROPPED;  // deleted before, still in the chain
  name.deleteKeywords(TK_DSPATR);
  int inChain = 0;
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    if (k->token == TK_DSPATR) {
      ++inChain;
      EXPECT_TRUE(k->nodeFlags & ND_DROPPED);
    }
  EXPECT_EQ(inChain, 2);  // the deleted one went for good
  // The hook ran for the two live keywords and not for the one that had been deleted before.
  EXPECT_EQ(name.deleted, 2);
  KeywordSequence live;
  name.keywordsOfType(TK_DSPATR, live);
  EXPECT_EQ(live.numberOfElements(), 0u);
  // Clears the flag on the two still in the chain and reports each through the create hook, which
  // is why `created` becomes 2 without a new keyword.
  name.undeleteKeywords(TK_DSPATR);
  name.keywordsOfType(TK_DSPATR, live);
  EXPECT_EQ(live.numberOfElements(), 2u);
  EXPECT_EQ(name.created, 2);
}

TEST_F(NodeBase, KeywordCreatedInTheVocabularyOfTheFile) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  // recFields points at the first field of the record, so that field is the owner expected below.
  KeywordOwner first(reinterpret_cast<anynode*>(file->firstRecord->recFields));
  // The display-file token of a keyword becomes the physical-file one.
  ND_Keyword* k = first.createKeyword(TK_EDTCDE, 0, nullptr, 0);
  EXPECT_EQ(k->token, TK_PF_EDTCDE);
  EXPECT_EQ(k->kwdOwner, file->firstRecord->recFields);
  EXPECT_EQ(first.created, 1);
}

TEST_F(NodeBase, CommentLines) {
  loadText("     A* The customer screen\n     A*\n" + std::string(kAliasScreen), kDisplay);
  FileNode fileNode;
  EXPECT_EQ(fileNode.commentLength(), 73u);
  KeywordOwner rec(reinterpret_cast<anynode*>(record("CUSTREC")));
  // The two comment lines stand ahead of the record in the source and do not belong to it, so
  // there is nothing to remove yet.
  EXPECT_EQ(rec.removeAllComments(), 0);
  rec.addComment(IString("one"));
  // An empty comment is stored as a single blank. That keeps it apart from an index past the end,
  // for which comment(2) returns an empty string.
  rec.addComment(IString(""));
  EXPECT_EQ(rec.comment(0).str(), "one");
  EXPECT_EQ(rec.comment(1).str(), " ");
  EXPECT_EQ(rec.comment(2).str(), "");
  // The result says whether something was removed; it is not a count, as two comments were
  // present.
  EXPECT_EQ(rec.removeAllComments(), 1);
  EXPECT_EQ(record("CUSTREC")->recComments, nullptr);
}

// ---- Record functions --------------------------------------------------------

TEST_F(NodeBase, OneBitSettersReadTheirArgumentTheirOwnWay) {
  // Each setter is driven through the same steps: set 1, then 2, then 0, reading the bit back
  // after each. The table exists because the setters disagree about 2.
  loadText(kAliasScreen, kDisplay);
  ND_Record* r = record("CUSTREC");
  struct Case {
    const char* what;
    // Both take record and file, although each setter needs just one of them, so that lambdas
    // without captures fit one pointer type.
    void (*set)(ND_Record*, ND_File*, int);
    int (*query)(ND_Record*, ND_File*);
    int two;  // what an argument of 2 leaves
  };
  const Case cases[] = {
      {"omit all", [](ND_Record* r, ND_File*, int v) { SetOmitALL(r, v); }, [](ND_Record* r, ND_File*) { return QryOmitALL(r); }, 0},
      {"brand new", [](ND_Record* r, ND_File*, int v) { SetRecBrandNew(r, v); }, [](ND_Record* r, ND_File*) { return QryRecBrandNew(r); }, 0},
      {"workfile", [](ND_Record*, ND_File* f, int v) { SetWorkfileBit(f, v); }, [](ND_Record*, ND_File* f) { return QryWorkfileBit(f); }, 1},
      {"locked", [](ND_Record*, ND_File* f, int v) { SetFileLocked(f, static_cast<unsigned short>(v)); }, [](ND_Record*, ND_File* f) { return QryFileLocked(f); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(r, file, 1);
    EXPECT_EQ(c.query(r, file), 1);
    // The bit is still on from the step before, so a result of 0 means that 2 switched it off. The
    // workfile setter is the one that takes 2 as on.
    c.set(r, file, 2);
    EXPECT_EQ(c.query(r, file), c.two);
    c.set(r, file, 0);
    EXPECT_EQ(c.query(r, file), 0);
  }
  SetRecTitlePending(r, 1);
  EXPECT_EQ(QryRecTitlePending(r), 1);
  // Reading the pending mark also clears it, so a caller gets the 1 once and must keep it if it is
  // needed again.
  EXPECT_EQ(QryRecTitlePending(r), 0);
}

TEST_F(NodeBase, DisplaySizesAndPageWidth) {
  loadCorpus("dspf/WIDEINQ.dds", kDisplay);
  _ROWCOL size{};
  const unsigned short index = QryFilMaxDSZ(file, &size);
  EXPECT_EQ(size.row, 27);
  EXPECT_EQ(size.col, 132);
  EXPECT_EQ(index, 1);
  // With neither size defined the query falls back to 24 by 80 and index 0, where before it chose
  // the 27 by 132 entry at index 1.
  file->dspSizes[0].defined = file->dspSizes[1].defined = 0;
  EXPECT_EQ(QryFilMaxDSZ(file, &size), 0);
  EXPECT_EQ(size.row, 24);
  EXPECT_EQ(size.col, 80);
  // Widths are held between 20 and 378: 10 is raised to 20, 400 is lowered to 378, and 132 passes
  // unchanged.
  for (auto [asked, stored] : {std::pair{10, 20}, {400, 378}, {132, 132}}) {
    SetPageWidth(file, static_cast<unsigned short>(asked));
    EXPECT_EQ(QryPageWidth(file), stored);
  }
}

TEST_F(NodeBase, SubfileFiguresMoveOnlyIntoEmptySlots) {
  loadCorpus("dspf/ORDSCRL.dds", kDisplay);
  ND_Record* r = record("ORDLCTL");
  // The slots work as the pairs 0 and 1, 2 and 3. In the first the target is 0, so the 5 moves and
  // leaves 0 behind; in the second it already holds 3, so neither 7 nor 3 changes.
  r->dszInfo[0] = 5, r->dszInfo[1] = 0, r->dszInfo[2] = 7, r->dszInfo[3] = 3;
  ChgRecordInfo(r, 1);
  EXPECT_EQ(r->dszInfo[0], 0);
  EXPECT_EQ(r->dszInfo[1], 5);
  EXPECT_EQ(r->dszInfo[2], 7);
  EXPECT_EQ(r->dszInfo[3], 3);
}

TEST_F(NodeBase, HelpAreaSlotsStayConsistent) {
  // Zeroed structures on the stack are enough here, as the call works on the help node and the
  // keywords passed to it without a loaded design.
  ND_Help help{};
  ND_Keyword first{}, second{};
  ResetHLPARAPtrs(&help, &first, 0, 0);
  ResetHLPARAPtrs(&help, &second, 1, 0);
  // With a different keyword in each slot, each one has to be tied to its display size.
  EXPECT_EQ(first.condKind, COND_DSPSIZ);
  EXPECT_EQ(second.condKind, COND_DSPSIZ);
  // The last argument 1 takes the keyword out of slot 1. The remaining one then fills both slots
  // and loses its display-size condition, because it now serves both sizes.
  EXPECT_EQ(ResetHLPARAPtrs(&help, &second, 1, 1), 1);
  EXPECT_EQ(help.helpAreaKwd[0], &first);
  EXPECT_EQ(help.helpAreaKwd[1], &first);
  EXPECT_EQ(first.condKind, COND_NONE);
}

TEST_F(NodeBase, SameKeywordIsFoundAcrossVocabularies) {
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  // Asks with the display-file token and gets the printer-file keyword of the same name, so the
  // match is not made on the raw token value.
  ND_Keyword* edit = QryKwdErr(field("CHKSTUB", "CCHKNO")->fieldKeywords, TK_EDTWRD, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->token, TK_PRTF_EDTWRD);
  // DSPATR has no counterpart on this field, so the search runs through the chain and returns
  // null.
  EXPECT_EQ(QryKwdErr(field("CHKSTUB", "CCHKNO")->fieldKeywords, TK_DSPATR, nullptr), nullptr);
}

// ---- The keyword table ------------------------------------------------------

TEST(KeywordTable, VisibilityAndValidity) {
  // A row pairs one token with one node type and one file kind, so a token that needs several
  // combinations, such as HLPARA, appears more than once.
  struct Case {
    tokens token;
    bool visible;
    short nodeType;
    bool validForNode;
    DDS_TYPES kind;
    bool validForKind;
  };
  const Case cases[] = {
      {TK_SFL, false, NT_RECORD, false, DDS_DSPF, false},
      {TK_SFLCTL, false, NT_RECORD, false, DDS_DSPF, false},
      {TK_TEXT, false, NT_FIELD, false, DDS_DSPF, false},
      {TK_HLPARA, true, NT_HELP, true, DDS_DSPF, true},
      {TK_HLPARA, true, NT_FIELD, false, DDS_PRTF, false},
      {TK_UNKNOWN, true, NT_KEY, true, DDS_LF, true},
      {TK_PF_UNKNOWN, true, NT_SLTOMT, true, DDS_PRTF, true},
      {TK_ALTHELP, true, NT_KEYWORD, true, DDS_DSPF, true},  // as at file level
      {TK_DSPATR, true, NT_PARM, false, DDS_DSPF, true},
      {TK_DSPATR, true, NT_FIELD, true, DDS_PF, false},
      {TK_PRTF_ALIAS, true, NT_FIELD, true, DDS_DSPF, true},  // shares the display entry
      {TK_PF_DESCEND, true, NT_KEY, true, DDS_PF, true},
      {TK_INVALID, false, NT_FILE, false, DDS_DSPF, false},
      {static_cast<tokens>(600), false, NT_FILE, false, DDS_ICF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(keywordName(c.token));
    SCOPED_TRACE(static_cast<int>(c.token));
    // Visibility is compared with exactly 1 or 0. The two validity calls are tested against zero
    // instead, since a valid answer need not be 1.
    EXPECT_EQ(isKeywordVisible(c.token), c.visible ? 1 : 0);
    EXPECT_EQ(isKeywordValidForNodeType(c.token, c.nodeType) != 0, c.validForNode);
    EXPECT_EQ(isKeywordValidForDDSType(c.token, c.kind) != 0, c.validForKind);
  }
}

// A help specification takes the help-area keywords and nothing else, and
// those keywords go on no other node; a select/omit specification takes the
// comparison keywords.
TEST(KeywordTable, HelpAndSelectOmitSpecificationsTakeTheirOwnKeywords) {
  struct Row {
    tokens token;
    const char* levels;  // file, record, field, key field, select/omit, help: 'x' valid
  };
  const Row rows[] = {
      {TK_HLPARA, ".....x"},  {TK_HLPBDY, ".....x"},    {TK_HLPEXCLD, ".....x"},
      {TK_HLPPNLGRP, "xx...."}, {TK_HLPRCD, "xx...."},  {TK_HLPDOC, "xx...."},
      {TK_COMP, "..x.x."},    {TK_RANGE, "..x.x."},     {TK_VALUES, "..x.x."},
      {TK_PF_COMP, "..x.x."}, {TK_PF_RANGE, "..x.x."},  {TK_PF_VALUES, "..x.x."},
      {TK_UNKNOWN, "xxxxxx"}, {TK_PF_DESCEND, "...x.."}, {TK_DSPATR, "..x..."},
  };
  // The order must match the columns of `levels` above, because the answer string is built by
  // position. COMP, for example, gives ..x.x. for field and select/omit.
  const short levels[] = {NT_FILE, NT_RECORD, NT_FIELD, NT_KEY, NT_SLTOMT, NT_HELP};
  for (const Row& r : rows) {
    std::string got;
    for (short l : levels) got += isKeywordValidForNodeType(r.token, l) ? 'x' : '.';
    EXPECT_EQ(got, r.levels) << keywordName(r.token) << " " << static_cast<int>(r.token);
  }
  // The validity answer is the node kind's bit itself.
  EXPECT_EQ(isKeywordValidForNodeType(TK_HLPARA, NT_HELP), 64);
  EXPECT_EQ(isKeywordValidForNodeType(TK_PF_COMP, NT_SLTOMT), 32);
}

// Each token answers with its own row: its own file kind and levels, not
// those of the keywords of the same name in other file kinds. Printer
// keywords without a row of their own answer with the display-file row.
TEST(KeywordTable, EachTokenAnswersByItsOwnRow) {
  struct Row {
    tokens token;
    const char* levels;  // file, record, field, key field, help: 'x' valid
    const char* kinds;   // display, printer, physical, logical, ICF
  };
  // EDTCDE shows sharing: the display and printer tokens both answer xx..., while the physical and
  // logical ones have rows of their own. EDTWRD is the contrast, with separate rows for display
  // and printer.
  const Row rows[] = {
      {TK_CHECK, "xxx..", "x...."},
      {TK_PF_CHECK, "..x..", "..x.."},
      {TK_LF_CHECK, "..x..", "...x."},
      {TK_ALIAS, "..x..", "xx..."},
      {TK_PRTF_ALIAS, "..x..", "xx..."},
      {TK_PF_ALIAS, "..x..", "..x.."},
      {TK_EDTCDE, "..x..", "xx..."},
      {TK_PRTF_EDTCDE, "..x..", "xx..."},
      {TK_PF_EDTCDE, "..x..", "..x.."},
      {TK_LF_EDTCDE, "..x..", "...x."},
      {TK_PRTF_EDTWRD, "..x..", ".x..."},
      {TK_EDTWRD, "..x..", "x...."},
      {TK_PF_DESCEND, "...x.", "..x.."},
      {TK_LF_UNKNOWN, "xxxxx", "xxxxx"},
  };
  // Here the fifth column is help and select/omit is left out, so level strings cannot be carried
  // over from the table in the test above.
  const short levels[] = {NT_FILE, NT_RECORD, NT_FIELD, NT_KEY, NT_HELP};
  const DDS_TYPES kinds[] = {DDS_DSPF, DDS_PRTF, DDS_PF, DDS_LF, DDS_ICF};
  for (const Row& r : rows) {
    // Both strings start empty for every row and gain one character per level or kind, so a
    // failure prints the full pattern beside the expected one.
    std::string gotLevels, gotKinds;
    for (short l : levels) gotLevels += isKeywordValidForNodeType(r.token, l) ? 'x' : '.';
    for (DDS_TYPES k : kinds) gotKinds += isKeywordValidForDDSType(r.token, k) ? 'x' : '.';
    EXPECT_EQ(gotLevels, r.levels) << keywordName(r.token) << " " << static_cast<int>(r.token);
    EXPECT_EQ(gotKinds, r.kinds) << keywordName(r.token) << " " << static_cast<int>(r.token);
  }
  // The shared rows are one entry; same-named keywords of other kinds are not.
  EXPECT_EQ(keywordTableEntry(TK_PRTF_ALIAS), keywordTableEntry(TK_ALIAS));
  EXPECT_NE(keywordTableEntry(TK_PF_CHECK), keywordTableEntry(TK_CHECK));
  EXPECT_NE(keywordTableEntry(TK_LF_CHECK), keywordTableEntry(TK_PF_CHECK));
  // The entry found carries the token that was asked for, which shows that the lookup did not stop
  // at another CHECK row.
  EXPECT_EQ(keywordTableEntry(TK_PF_CHECK)->token, static_cast<uint32_t>(TK_PF_CHECK));
}

}  // namespace
