// SFLLIN and SFLMSGRCD: once per display size, kept per display size, and
// measured against the screen or the window.
#include <gtest/gtest.h>

#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;

// ---- SFLLIN -------------------------------------------------------------------

class SubfileLineRules : public RuleRun {
protected:
  // A one-line subfile record of `length` positions from `column` of line 5
  // on an 80-column screen, its control record and SFLLIN(spacing) on it.
  ND_Keyword* sfllin(int16_t spacing, int length = 20, int column = 2, rec_type subfileKind = REC_SFL) {
    ND_Record* s = addRecord("S", subfileKind);
    ND_LayoutFigures& lf = s->layoutFigures[0];
    lf.firstLine = lf.lastLine = 5;
    lf.firstPos = static_cast<int16_t>(4 * 80 + column);
    lf.lastPos = static_cast<int16_t>(lf.firstPos + length - 1);
    ctl_ = addRecord("C", REC_SFLCTL);
    ND_Keyword* k = kwd(ctl_, TK_SFLLIN, {numberParm(PAR_NUMBER, spacing)});
    k->kwdStatus |= KS_CHECKABLE;
    at(ctl_, nullptr, k);
    return k;
  }
  ND_Record* ctl_ = nullptr;
};

TEST_F(SubfileLineRules, TwoSubfileColumnsMustFitTheLine) {
  struct Case {
    const char* what;
    int length;
    Ids expected;
  };
  const Case cases[] = {
      {"3 + 2 x 20 + 2 - 1 = 44 fits", 20, {}},
      {"3 + 2 x 39 + 2 - 1 = 82 does not", 39, {7844}},
      {"3 + 2 x 40 + 2 - 1 = 84 does not", 40, {7844}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Keyword* k = sfllin(3, c.length);
    Rule137();
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(ctl_->sfllin[0], 3u);
    EXPECT_EQ(checkable(k), c.expected.empty());
  }
}

TEST_F(SubfileLineRules, WindowWidthStandsForTheScreenWidth) {
  ND_Keyword* k = sfllin(3, 20);
  ctl_->recFlagsC |= RFC_WINDOW;
  ctl_->recWindow[0].wdwPositions = 40;
  Rule137();
  // Start column 322 % 40 = 2: 3 + 40 + 2 - 1 = 44 > 40.
  EXPECT_EQ(ids(), Ids{7844});
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(SubfileLineRules, WindowWithoutWidthIsNotMeasured) {
  // A window entry of no positions must not divide by zero.
  sfllin(3, 20);
  ctl_->recFlagsC |= RFC_WINDOW;
  Rule137();
  EXPECT_TRUE(ids().empty());
}

TEST_F(SubfileLineRules, SubfileOfTwoLinesCannotStandSideBySide) {
  ND_Keyword* k = sfllin(3);
  ctl_->prev->layoutFigures[0].lastLine = 6;
  Rule137();
  EXPECT_EQ(ids(), Ids{7816});
  EXPECT_TRUE(softFlagged(k));
  EXPECT_TRUE(checkable(k));
}

TEST_F(SubfileLineRules, MessageSubfileRefusesSfllinAfterItsValueIsKept) {
  ND_Keyword* k = sfllin(3, 20, 2, REC_SFLMSG);
  Rule137();
  EXPECT_EQ(ids(), Ids{7845});
  EXPECT_EQ(ctl_->sfllin[0], 3u);
  EXPECT_FALSE(checkable(k));
}

TEST_F(SubfileLineRules, SecondSfllinForTheSameDisplaySize) {
  struct Case {
    const char* what;
    bool conditionSecond;
    bool full;
    Ids expected;
  };
  const Case cases[] = {
      {"second unconditioned", false, false, {5153}},
      {"second conditioned by the same size", true, false, {7550}},
      {"full verify: a value already kept", false, true, {5153}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    setFullVerify(c.full);
    ND_Keyword* first = sfllin(3);
    if (c.full) ctl_->sfllin[0] = 3;
    ND_Keyword* second = kwd(ctl_, TK_SFLLIN, {numberParm(PAR_NUMBER, 4)});
    if (c.conditionSecond) conditionBySize(second, 0);
    (void)first;
    at(ctl_, nullptr, second);
    Rule137();
    ASSERT_EQ(ids(), c.expected);
    EXPECT_EQ(findings()[0].insert1, "SFLLIN");
    EXPECT_TRUE(softFlagged(second));
    EXPECT_EQ(ctl_->sfllin[0], c.full ? 3u : 0u);
  }
}

// ---- SFLMSGRCD ----------------------------------------------------------------

class MessageLineRules : public RuleRun {
protected:
  ND_Keyword* sflmsgrcd(int16_t line, int size = -1) {
    if (!rec_) rec_ = addRecord("MSG", REC_SFLMSG);
    ND_Keyword* k = kwd(rec_, TK_SFLMSGRCD, {numberParm(PAR_NUMBER, line)});
    k->kwdStatus |= KS_CHECKABLE;
    if (size >= 0) conditionBySize(k, static_cast<uint16_t>(size));
    return k;
  }
  void run(ND_Keyword* k) {
    at(rec_, nullptr, k);
    Rule136();
  }
  ND_Record* rec_ = nullptr;
};

TEST_F(MessageLineRules, LineMustLieWithinTheUsableLines) {
  struct Case {
    const char* what;
    uint8_t layout;
    int16_t windowLines;
    bool noMessageLine;
    int16_t line;
    bool reported;
  };
  const Case cases[] = {
      {"last screen line", 0, 0, false, 24, false},
      {"beyond the screen", 0, 0, false, 25, true},
      {"window: the last line is the message line", RFC_WINDOW, 10, false, 10, true},
      {"window: line above the message line", RFC_WINDOW, 10, false, 9, false},
      {"window without message line", RFC_WINDOW, 10, true, 10, false},
      {"pull-down window: every line", RFC_PULLDOWN, 10, false, 10, false},
      {"pull-down window: beyond", RFC_PULLDOWN, 10, false, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    rec_ = nullptr;
    ND_Keyword* k = sflmsgrcd(c.line);
    rec_->recFlagsC = c.layout;
    rec_->recWindow[0].wdwLines = c.windowLines;
    if (c.noMessageLine) rec_->recWindow[0].wdwFlags |= WDW_NO_MSG_LINE;
    run(k);
    EXPECT_EQ(ids(), c.reported ? Ids{7847} : Ids{});
    if (c.reported) {
      EXPECT_EQ(findings()[0].position, k->column);
    }
    EXPECT_EQ(softFlagged(rec_), c.reported);
    EXPECT_FALSE(inError(k));
    EXPECT_EQ(rec_->sflmsgrcd[0], static_cast<uint16_t>(c.line));
    EXPECT_EQ(rec_->layoutFigures[0].firstLine, c.line);
    EXPECT_EQ(rec_->layoutFigures[0].lineCount, 1);
  }
}

TEST_F(MessageLineRules, PrimaryLineIsCarriedOverToTheSecondarySize) {
  useSizes(2);
  run(sflmsgrcd(20));
  EXPECT_TRUE(ids().empty());
  EXPECT_EQ(rec_->sflmsgrcd[1], 20u);
  EXPECT_EQ(rec_->layoutFigures[1].firstLine, 20);
  EXPECT_EQ(rec_->layoutFigures[1].lineCount, 1);
}

TEST_F(MessageLineRules, PrimaryLineBeyondTheSmallerSecondarySize) {
  useSizes(2, 1);  // 27 x 132 primary, 24 x 80 secondary
  run(sflmsgrcd(26));
  ASSERT_EQ(ids(), Ids{7847});
  EXPECT_EQ(findings()[0].line, lineOf(rec_));
  EXPECT_EQ(findings()[0].position, 18u);
  EXPECT_EQ(findings()[0].length, 10u);
  EXPECT_TRUE(softFlagged(rec_));
  EXPECT_EQ(rec_->sflmsgrcd[0], 0u);
}

TEST_F(MessageLineRules, OnlyASecondarySizeLineLeavesThePrimaryWithout) {
  useSizes(2);
  run(sflmsgrcd(20, 1));
  ASSERT_EQ(ids(), Ids{7846});
  EXPECT_EQ(findings()[0].line, lineOf(rec_));
  EXPECT_TRUE(softFlagged(rec_));
  EXPECT_EQ(rec_->sflmsgrcd[1], 20u);
}

TEST_F(MessageLineRules, ClosingTestWaitsForTheLastSflmsgrcd) {
  useSizes(2);
  ND_Keyword* secondary = sflmsgrcd(22, 1);
  sflmsgrcd(20);
  run(secondary);
  EXPECT_TRUE(ids().empty());
}

TEST_F(MessageLineRules, RepeatedSflmsgrcd) {
  struct Case {
    const char* what;
    int firstSize, secondSize;  // -1: unconditioned
    Ids expected;
  };
  const Case cases[] = {
      {"two unconditioned", -1, -1, {5153}},
      {"conditioned by the primary size after unconditioned", -1, 0, {7550}},
      {"unconditioned after conditioned by the primary size", 0, -1, {7550}},
      {"conditioned by the secondary size after unconditioned", -1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useSizes(2);
    rec_ = nullptr;
    sflmsgrcd(20, c.firstSize);
    rec_->sflmsgrcd[0] = 20;
    ND_Keyword* second = sflmsgrcd(21, c.secondSize);
    run(second);
    EXPECT_EQ(ids(), c.expected);
    if (!c.expected.empty()) {
      EXPECT_EQ(findings()[0].insert1, "SFLMSGRCD");
      EXPECT_TRUE(softFlagged(second));
      EXPECT_FALSE(checkable(second));
      EXPECT_EQ(rec_->sflmsgrcd[0], 20u);
    }
  }
}

TEST_F(MessageLineRules, QuietRecheckOnlyKeepsTheValues) {
  InSflMsgRecheck = 1;
  ND_Keyword* first = sflmsgrcd(30, 1);  // for an undefined size: not measured
  ND_Keyword* second = sflmsgrcd(25);
  ND_Keyword* third = sflmsgrcd(26);
  run(first);
  run(second);
  run(third);
  EXPECT_TRUE(ids().empty());
  for (const void* node : {static_cast<const void*>(rec_), static_cast<const void*>(first),
                           static_cast<const void*>(second), static_cast<const void*>(third)})
    EXPECT_FALSE(inError(node));
  EXPECT_EQ(rec_->sflmsgrcd[0], 25u);
  EXPECT_EQ(rec_->sflmsgrcd[1], 30u);
}

}  // namespace
