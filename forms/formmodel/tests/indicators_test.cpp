// Indicator conditions as an editable grid, and named indicator sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


// Drives indicator conditions and named indicator sets through their node classes.
// ConditionIndicatorNode unpacks a packed condition into rows of cells, takes edits there, and
// reaches the design when setIndicatorsToParent packs the grid back. IndicatorSetNode keeps a list
// in force and a staged one, and processAllInds applies or discards what is staged. A set meets a
// condition in evaluate, which reads the set's list against the grid. Watching nodes with a
// ChangeLog show which announcements each edit causes.
const char* const kIndicatorScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A          R PANEL\n"
    "     A            AMOUNT         9Y 2B  3  2\n"
    "     A  01N02                               DSPATR(RI)\n"
    "     A  03                                  DSPATR(HI)\n";

using Indicators = DesignTest;

// Indicator n is kept at states[n - 1], so numbers start at 1: setOf({3, 17}) marks states[2] and
// states[16]. With defaultOn set, the marked numbers are the exceptions, so setOf({5}, 1) means
// all on but 05.
IndicatorSetNode::IndicatorSet setOf(std::initializer_list<int> on, int defaultOn = 0) {
  IndicatorSetNode::IndicatorSet s;
  s.defaultOn = defaultOn;
  for (int n : on) s.states[n - 1] = 1;
  return s;
}

// A cell accepts what a user may type and settles it to a negate character and two digits. In "n5"
// the letter moves to the negate place and 5 is padded to 05. A bad negate character, 00 or a
// non-digit blanks the whole cell, as does an N without a number.
TEST(ConditionCells, AreNormalised) {
  struct Case {
    const char* number;
    char negate;
    const char* result;  // negate and two digits
  };
  const Case cases[] = {{"n5", ' ', "N05"}, {" 7", ' ', " 07"}, {"12", 'X', "   "}, {"00", ' ', "   "},
                        {"  ", 'N', "   "}, {"45", 'n', "N45"}, {"4A", ' ', "   "}, {"  ", ' ', "   "}};
  for (const Case& c : cases) {
    IndicatorNode::ConditionIndicator cell(c.number, c.negate);
    EXPECT_EQ(std::string(1, cell.negate) + std::string(cell.number, 2), c.result) << c.number;
  }
}

TEST_F(Indicators, ConditionIsEditedAsAGridAndWrittenBack) {
  loadText(kIndicatorScreen, kDisplay);
  ND_Keyword* ri = keyword(field("PANEL", "AMOUNT"), TK_DSPATR);
  ConditionIndicatorNode node(ri->condition.ind, reinterpret_cast<anynode*>(ri));
  // Row 0 holds the source's 01N02, so its second cell is the negated 02.
  EXPECT_EQ(node.conditionIndicator(0, 1).negate, 'N');
  IndicatorNode::ConditionIndicator or03("03", ' ');
  // Row 9 lies outside the grid: the call returns 0 and the write below still holds just the three
  // expected entries.
  EXPECT_EQ(node.setConditionIndicator(9, 0, or03), 0);
  EXPECT_EQ(node.setConditionIndicator(1, 0, or03), 1);
  // With nullptr the result goes to the parent given to the constructor, here the DSPATR keyword.
  node.setIndicatorsToParent(nullptr);
  const ND_Ind* written = ri->condition.ind;
  ASSERT_EQ(written->indCount, 3);
  // Each entry is a lead byte and two digits. The lead byte is 1 for 01, 3 for the negated 02
  // beside it, and 2 for 03, which opens the second row.
  const char expected[] = {1, '0', '1', 3, '0', '2', 2, '0', '3'};
  EXPECT_EQ(std::memcmp(written->indEntries, expected, sizeof expected), 0);
  // 01 and not 02, or 03.
  struct Case {
    std::initializer_list<int> on;
    int shown;
  };
  // Cells in a row must all hold, and one holding row is enough. {1, 2} fails because 02 breaks
  // the first row and 03 is off; {2, 3} passes through the second row alone.
  const Case cases[] = {{{1}, 1}, {{3}, 1}, {{1, 2}, 0}, {{}, 0}, {{2, 3}, 1}};
  for (const Case& c : cases) {
    ND_IndSet set{};
    IndicatorSetNode::IndicatorSet states = setOf(c.on);
    set.nodeType = NT_INDSET;
    IndicatorSetNode setNode(&set);
    // The 0 writes the list in force rather than a staged one, so evaluate sees it without a
    // processAllInds call.
    setNode.setInds(states, 0);
    EXPECT_EQ(ConditionIndicatorNode(ri->condition.ind, nullptr).evaluate(&set), c.shown);
  }
}

TEST_F(Indicators, ClearingEveryCellRemovesTheCondition) {
  loadText(kIndicatorScreen, kDisplay);
  // The search starts after the first DSPATR, which is the RI one, and so finds the HI keyword
  // conditioned on 03.
  ND_Keyword* hi = QryKwdForEdit(keyword(field("PANEL", "AMOUNT"), TK_DSPATR)->next, TK_DSPATR, 1, nullptr);
  ChangeLog log;
  AnyNode watcher(reinterpret_cast<anynode*>(hi), &log);
  ConditionIndicatorNode node(hi->condition.ind, reinterpret_cast<anynode*>(hi));
  IndicatorNode::ConditionIndicator blank;
  // This condition has one entry, so blanking cell (0, 0) leaves the grid empty.
  node.setConditionIndicator(0, 0, blank);
  node.setIndicatorsToParent(nullptr);
  // An empty grid resets both the kind and the pointer; a kind left at indicators would promise a
  // condition that is no longer there.
  EXPECT_EQ(hi->condKind, COND_NONE);
  EXPECT_EQ(hi->condition.ind, nullptr);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1068});
  EXPECT_EQ(record("PANEL")->recChanged, 1);
}

TEST_F(Indicators, ConditionStartingInALaterRowPacksAsOr) {
  loadText(kIndicatorScreen, kDisplay);
  ConditionIndicatorNode node(nullptr, nullptr);
  IndicatorNode::ConditionIndicator ind("07", 'N');
  // Rows 0 and 1 stay empty, so packing has to cope with a condition that does not begin in the
  // first row.
  node.setConditionIndicator(2, 0, ind);
  node.compress();
  EXPECT_EQ(node.entries(), 1u);
  ND_Field* f = field("PANEL", "AMOUNT");
  // This node was built without a parent, so the target is passed here.
  node.setIndicatorsToParent(reinterpret_cast<anynode*>(f));
  ASSERT_NE(f->fieldIndicators, nullptr);
  // N07 gets lead byte 5, not the 3 that N02 had in the first row: its row is still packed as an
  // alternative.
  EXPECT_EQ(f->fieldIndicators->indEntries[0], 5);
  // Without a set 07 counts as off, so N07 holds.
  EXPECT_EQ(ConditionIndicatorNode(f->fieldIndicators, nullptr).evaluate(nullptr), 1);
  KwdDSZIndicatorNode second(1, nullptr);
  EXPECT_EQ(second.asString().str(), "*DS4");
  ND_Keyword* hi = keyword(f, TK_DSPATR);
  // The keyword carried an indicator condition until here. Setting a display size switches
  // condKind and stores the size index in condition.dsz.
  second.setIndicatorsToKeyword(hi);
  EXPECT_EQ(hi->condKind, COND_DSPSIZ);
  EXPECT_EQ(hi->condition.dsz, 1);
}

// A display-size condition hands back its own location record, so a caller
// reaches the row and column on the secondary size through the node.
TEST_F(Indicators, ADisplaySizeConditionGivesBackItsLocation) {
  ND_DspSiz location{};
  location.row = 26;
  location.column = 120;
  DSZIndicatorNode node(&location, nullptr);
  // The conversion yields the caller's own record, not a copy, so location must outlive the use of
  // the pointer.
  ND_DspSiz* back = node;
  EXPECT_EQ(back, &location);
  EXPECT_EQ(back->row, 26);
  EXPECT_EQ(back->column, 120);
  EXPECT_EQ(node.indType(), 2);
  EXPECT_EQ(node.asString().str(), "*DSZ");
}

// Conditioning a keyword tells the field what the keyword's own change
// would: a keyword its views show comes as 1072 with the keyword, another
// not at all; never as the field's own condition (1068).
TEST_F(Indicators, ConditioningAKeywordTellsTheFieldAsTheKeywordsChange) {
  loadText("     A          R PANEL\n"
           "     A            AMOUNT         9Y 2B  3  2DSPATR(RI)\n"
           "     A                                      CHECK(FE)\n",
           kDisplay);
  ND_Field* amount = field("PANEL", "AMOUNT");
  struct Row {
    tokens token;
    std::vector<unsigned> heard;
  } rows[] = {{TK_DSPATR, {changeid::kKeywordChanged}}, {TK_CHECK, {}}};
  for (const Row& r : rows) {
    ND_Keyword* conditioned = keyword(amount, r.token);
    ASSERT_NE(conditioned, nullptr) << r.token;
    ChangeLog log;
    // The watcher sits on the field while the edit is made on the keyword, so the log shows what
    // is passed up to the owner.
    AnyNode watcher(reinterpret_cast<anynode*>(amount), &log);
    ConditionIndicatorNode node(nullptr, reinterpret_cast<anynode*>(conditioned));
    IndicatorNode::ConditionIndicator on("04", ' ');
    node.setConditionIndicator(0, 0, on);
    node.setIndicatorsToParent(nullptr);
    EXPECT_EQ(conditioned->condKind, COND_INDICATORS) << r.token;
    // CHECK must stay silent here even though its condition was written, as condKind just showed.
    EXPECT_EQ(log.ids(), r.heard) << r.token;
    for (const auto& change : log.changes) EXPECT_EQ(change.second, conditioned);
  }
}

TEST_F(Indicators, ADisplaySizeConditionGivesItsSizeAndValue) {
  loadText(kIndicatorScreen, kDisplay);
  IndicatorNode::DisplaysizeIndicator primary(IndicatorNode::kPrimarySize);
  // The pair is columns first, the reverse of DSPSIZ(24 80).
  EXPECT_EQ(primary.size(), (std::pair<int, int>{80, 24}));
  EXPECT_EQ(primary.displaySize(), IndicatorNode::kPrimarySize);
  primary.setDisplaySize(IndicatorNode::kSecondSize);
  EXPECT_EQ(primary.displaySize(), IndicatorNode::kSecondSize);
  // kFirstSize yields no dimensions in this design, so it cannot stand in for kPrimarySize.
  EXPECT_EQ(IndicatorNode::DisplaysizeIndicator(IndicatorNode::kFirstSize).size(), (std::pair<int, int>{0, 0}));
}

TEST_F(Indicators, TooManyIndicatorsInOneConditionIsRefused) {
  loadText(kIndicatorScreen, kDisplay);
  char entries[30];
  // Fills 30 bytes with ten entries, 10 to 19. The shared lead byte 1 keeps them in one row.
  for (int i = 0; i < 10; ++i) entries[3 * i] = 1, entries[3 * i + 1] = '1', entries[3 * i + 2] = static_cast<char>('0' + i);
  ND_Ind ind{};
  ind.indCount = 10;
  ind.indEntries = entries;
  ConditionIndicatorNode node(&ind, nullptr);
  // The constructor accepts the long condition; expand refuses it. What is thrown is a const
  // char*, which a handler for std::exception would not catch.
  EXPECT_THROW(node.expand(), const char*);
}

TEST_F(Indicators, SetsStageTheirChangesUntilAppliedOrDiscarded) {
  loadText(kIndicatorScreen, kDisplay);
  ND_IndSet* kept = IndicatorSetNode::createIndicatorSetNode(IString("KEPT"), setOf({3, 17}), 0);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->setIndicators->indCount, 2);
  // Digits start at offsets 1 and 4 because a lead byte precedes each pair.
  EXPECT_EQ(std::string(kept->setIndicators->indEntries + 1, 2), "03");
  EXPECT_EQ(std::string(kept->setIndicators->indEntries + 4, 2), "17");
  IndicatorSetNode keptNode(kept);
  // Staged: the dialog's list, with every indicator on but 05.
  IndicatorSetNode::IndicatorSet staged = setOf({5}, 1);
  keptNode.setInds(staged, 1);
  EXPECT_EQ(keptNode.getInds(0).states[2], 1);  // the list in force is unchanged
  // The staged list was given as exceptions, but reads back as plain states: 05 off, 01 on.
  EXPECT_EQ(keptNode.getInds(1).states[4], 0);
  EXPECT_EQ(keptNode.getInds(1).states[0], 1);
  ND_IndSet* fresh = IndicatorSetNode::createIndicatorSetNode(IString("FRESH"), setOf({1}), 1);
  ASSERT_NE(fresh, nullptr);
  IndicatorSetNode::processAllInds(1);  // discard
  // FRESH was created staged, so the discard takes it out of the design's chain and leaves KEPT
  // alone there.
  EXPECT_EQ(file->firstIndSet, kept);
  EXPECT_EQ(kept->next, nullptr);
  EXPECT_EQ(keptNode.getInds(1).states[2], 1);  // the staged list went
  // The discard dropped the earlier staging, so the list is staged again before it is applied.
  keptNode.setInds(staged, 1);
  IndicatorSetNode::processAllInds(0);  // apply
  EXPECT_EQ(keptNode.getInds(0).defaultOn, 1);
  EXPECT_EQ(keptNode.getInds(0).states[4], 0);
  // Removal is staged too: the set leaves the chain at the next apply.
  keptNode.markRemoved();
  IndicatorSetNode::processAllInds(0);
  EXPECT_EQ(QryFirst(file, NT_INDSET), nullptr);
}

TEST_F(Indicators, SetIsUsedWhenAGroupEntryRefersToIt) {
  loadText(kIndicatorScreen, kDisplay);
  ND_IndSet* set = IndicatorSetNode::createIndicatorSetNode(IString("PREVIEW"), setOf({1}), 0);
  IndicatorSetNode node(set);
  EXPECT_EQ(node.isUsed(), 0);
  // The cast picks the constructor that takes a group; with null the node still accepts records.
  GroupNode group(static_cast<ND_Group*>(nullptr));
  group.addRecord(record("PANEL"), 0);
  // The reference from the group entry is what makes the set used; creating the set was not
  // enough.
  group.findRecord(record("PANEL"), 0)->rlsIndSet = set;
  EXPECT_EQ(node.isUsed(), 1);
  // Without a design page there is no current entry to choose a set for.
  EXPECT_EQ(node.setCurrent(set), 0);
  EXPECT_EQ(IndicatorSetNode::current(), nullptr);
}

TEST(ReferenceNodes, NameIsTheReferencedField) {
  ND_Ref ref{};
  ref.nodeType = NT_REF;
  std::strcpy(ref.refFieldName, "CMNAME");
  std::strcpy(ref.refFileName, "CUSTMAST");
  std::strcpy(ref.refLibrary, "*LIBL");
  ReferenceNode node(&ref);
  EXPECT_EQ(node.name().str(), "CMNAME");
  EXPECT_EQ(node.field().str(), node.name().str());
  EXPECT_EQ(node.file().str(), "CUSTMAST");
  // A reference that names a file is not one to a field in the same source.
  EXPECT_EQ(node.isSourceReference(), 0);
}

}  // namespace

namespace {

// A change the set has no rule for is announced on the set for its other
// observers; the announcing node does not hear it, even when asked to.
TEST_F(Indicators, AnotherChangeIsAnnouncedOnTheSetWithoutTheAnnouncer) {
  loadText(kIndicatorScreen, kDisplay);
  ND_IndSet* set = IndicatorSetNode::createIndicatorSetNode(IString("SHOWN"), setOf({3}), 0);
  ASSERT_NE(set, nullptr);
  ChangeLog own, other;
  // Both nodes observe the same set record but keep separate logs, so the announcer's silence can
  // be told from the listener's.
  IndicatorSetNode announcer(set, &own);
  IndicatorSetNode listener(set, &other);
  announcer.notifyWithData(changeid::kDescriptionChanged, set, 1);
  EXPECT_TRUE(own.changes.empty());
  ASSERT_EQ(other.ids(), std::vector<unsigned>{changeid::kDescriptionChanged});
}

}  // namespace
