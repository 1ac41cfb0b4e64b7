// The keyword area: keyword nodes, constants' literals, the conditioning of
// each line, continuation lines, and the diagnostics of keyword words.
#include "scanfixture.h"

namespace {

using Findings = std::vector<ScanFinding>;
using Tokens = std::vector<unsigned>;

// Scans short display-file sources and checks the tree and the findings that result. scan() takes
// the source lines in order, and the tests then walk from file_ to its keywords, records and
// fields, and from a field to its linked list of keywords. Findings carry the message number,
// source line and column, so moving a line in a source changes the expected values. A test that
// scans more than once has to close the run and empty the lists of file_ before the next scan.
TEST_F(DisplayScan, ConstantTextBecomesADftKeyword) {
  scan({rec("REC1"), cnst("1", "2", "'ABC'")});
  ND_Field* c = field(record(0), 0);
  ASSERT_NE(c, nullptr);
  ND_Keyword* dft = c->fieldKeywords;
  ASSERT_NE(dft, nullptr);
  EXPECT_EQ(dft->token, TK_DFT);
  EXPECT_EQ(dft->column, 44);
  EXPECT_EQ(dft->kwdOwner, c);
  ASSERT_NE(dft->firstParm, nullptr);
  EXPECT_EQ(dft->firstParm->next, nullptr);
  EXPECT_EQ(errorBits(dft), 0);
  EXPECT_EQ(findings(), Findings{});
}

// A word that cannot be a keyword name at all leaves no node. A well-formed but unknown name stays
// in the list as TK_UNKNOWN, and a known keyword at the wrong level keeps its own token; both are
// marked in error. DSPATRIBUTE has 11 letters, one more than allowed.
TEST_F(DisplayScan, KeywordWordDiagnostics) {
  struct Case {
    const char* what;
    std::string line;
    Findings expected;
    Tokens tokens;  // of the field's keywords
  };
  const Case cases[] = {
      {"unterminated literal", cnst("1", "2", "'ABC"), {{7508, 2, 44, 1}, {7520, 2, 44, 1}, {7596, 2, 44, 1}}, {}},
      {"name longer than 10", fld("F", "1", "A", "B", "1", "2", "DSPATRIBUTE"), {{7482, 2, 44, 1}}, {}},
      {"word beginning with a digit", fld("F", "1", "A", "B", "1", "2", "1DSPATR"), {{7484, 2, 44, 1}}, {}},
      {"misspelt keyword", fld("F", "1", "A", "B", "1", "2", "COLOUR(BLU)"), {{7484, 2, 44, 1}}, {TK_UNKNOWN}},
      {"keyword at the wrong level", fld("F", "1", "A", "B", "1", "2", "CA03"), {{7486, 2, 44, 1}}, {TK_CA03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan({rec("REC1"), c.line});
    EXPECT_EQ(findings(), c.expected);
    ND_Field* f = field(record(0), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(tokensOf(f->fieldKeywords), c.tokens);
    // Three of the rows leave the field without a keyword, so there is no node to test for them.
    if (f->fieldKeywords) {
      EXPECT_TRUE(f->fieldKeywords->nodeFlags & ND_IN_ERROR);
    }
    closeRun();
    // record(0) has to be the record of the next case, so the list is emptied before the next
    // scan.
    file_->firstRecord = nullptr;
  }
}

TEST_F(DisplayScan, CommandKeyAllowedAtFileLevelOnly) {
  scan({kwd("CA03(03)"), rec("REC1"), fld("F", "1", "A", "B", "1", "2", "CA03(03)")});
  EXPECT_EQ(findings(), (Findings{{7486, 3, 44, 1}}));
  EXPECT_EQ(errorBits(file_->fileKeywords), 0);
  ND_Keyword* onField = field(record(0), 0)->fieldKeywords;
  EXPECT_EQ(errorBits(onField), ND_IN_ERROR);
  EXPECT_EQ(onField->firstParm, nullptr);  // its parameters were not read as a command key's
  // The flag tells that part of the source did not reach the tree. It is also set when only a
  // condition is lost and the keyword itself stays.
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(DisplayScan, IndicatorsConditionOnlyTheirLine) {
  scan({rec("REC1"), fld("F", "1", "A", "B", "1", "2", "DSPATR(HI)"),
        dds({{8, " 01"}, {45, "DSPATR(RI) COLOR(RED)"}}), kwd("DSPATR(UL)")});
  EXPECT_EQ(findings(), Findings{});
  ND_Keyword* k = field(record(0), 0)->fieldKeywords;
  ASSERT_EQ(count(k), 4);
  ND_Keyword* hi = keywordAt(k, 0);
  ND_Keyword* ri = keywordAt(k, 1);
  ND_Keyword* color = keywordAt(k, 2);
  ND_Keyword* ul = keywordAt(k, 3);
  EXPECT_EQ(hi->condKind, COND_NONE);
  EXPECT_EQ(ri->condKind, COND_INDICATORS);
  EXPECT_EQ(color->condKind, COND_INDICATORS);
  EXPECT_EQ(ul->condKind, COND_NONE);
  ASSERT_NE(ri->condition.ind, nullptr);
  ASSERT_NE(color->condition.ind, nullptr);
  // The second keyword of the line gets a copy of the list.
  EXPECT_NE(ri->condition.ind, color->condition.ind);
  EXPECT_EQ(color->condition.ind->indCount, ri->condition.ind->indCount);
  EXPECT_STREQ(ri->linenum, "3");
  EXPECT_EQ(ul->condition.ind, nullptr);
}

TEST_F(DisplayScan, IndicatorsOnAKeywordThatCannotHaveThem) {
  scan({dds({{8, " 01"}, {45, "INDARA"}}), rec("REC1")});
  // Columns in findings count from 0, so the keyword at position 45 is reported at 44. The finding
  // points at the keyword, not at the indicator.
  EXPECT_EQ(findings(), (Findings{{7488, 1, 44, 1}}));
  ND_Keyword* indara = file_->fileKeywords;
  ASSERT_NE(indara, nullptr);
  // The keyword survives without its condition and so applies unconditionally.
  EXPECT_EQ(indara->condKind, COND_NONE);
  EXPECT_EQ(indara->condition.ind, nullptr);
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(DisplayScan, IndicatorsWithNothingAfterThem) {
  scan({rec("REC1"), fld("F", "1", "A", "B", "1", "2"), dds({{8, " 01"}})});
  // Column 6 is the start of the condition area, ahead of the indicator itself. has() allows other
  // findings beside this one.
  EXPECT_TRUE(has({7428, 3, 6, 10}));
}

TEST_F(DisplayScan, IndicatorLinesBeforeAFieldConditionThatField) {
  scan({rec("REC1"), fld("F", "1", "A", "B", "1", "2"), dds({{8, " 01"}}),
        dds({{11, " 02"}, {19, "G"}, {30, "    1"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, "  5"}})});
  EXPECT_EQ(findings(), Findings{});
  ND_Field* g = field(record(0), 1);
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->fieldIndicators, nullptr);
  EXPECT_EQ(g->fieldIndicators->indCount, 2);
  // The waiting indicator must not be attached to F, although F's keyword area was still open to
  // continuation lines.
  EXPECT_EQ(field(record(0), 0)->fieldKeywords, nullptr);
}

TEST_F(DisplayScan, DisplaySizeConditionOfAContinuationLine) {
  // The second name is not among the file's sizes. It is reported at column 8, where the name
  // stands, and its keyword is kept without a condition.
  scan({twoSizes(), rec("CTL1", "SFLCTL(SFL1)"), dds({{9, "*DS4"}, {45, "SFLPAG(10)"}}),
        dds({{9, "*DS9"}, {45, "SFLSIZ(20)"}})});
  EXPECT_EQ(findings(), (Findings{{7445, 4, 8, 8}}));
  ND_Keyword* pag = QueryKeywd(record(0)->recKeywords, TK_SFLPAG);
  ASSERT_NE(pag, nullptr);
  EXPECT_EQ(pag->condKind, COND_DSPSIZ);
  // The index of the size in the file's table: *DS4 is 1 and *DS3 is 0.
  EXPECT_EQ(pag->condition.dsz, 1);
  ASSERT_NE(pag->condSizeName, nullptr);
  EXPECT_STREQ(pag->condSizeName->condName, "*DS4");
  EXPECT_EQ(pag->condSizeName->notFlag, ' ');
  ND_Keyword* siz = QueryKeywd(record(0)->recKeywords, TK_SFLSIZ);
  ASSERT_NE(siz, nullptr);
  EXPECT_EQ(siz->condKind, COND_NONE);  // an unknown name: the condition is lost
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(DisplayScan, NegatedDisplaySizeConditionSelectsTheOtherSize) {
  scan({twoSizes(), rec("CTL1", "SFLCTL(SFL1)"), dds({{8, "N"}, {9, "*DS4"}, {45, "SFLPAG(10)"}})});
  EXPECT_EQ(findings(), Findings{});
  ND_Keyword* pag = QueryKeywd(record(0)->recKeywords, TK_SFLPAG);
  ASSERT_NE(pag, nullptr);
  // The negation is resolved during the scan. With two sizes, not *DS4 can only mean *DS3, so the
  // keyword stores index 0 and the name of that other size.
  EXPECT_EQ(pag->condition.dsz, 0);
  ASSERT_NE(pag->condSizeName, nullptr);
  EXPECT_STREQ(pag->condSizeName->condName, "*DS3");
}

TEST_F(DisplayScan, DisplaySizeConditionWithoutKeyword) {
  scan({twoSizes(), rec("REC1", "OVERLAY"), dds({{9, "*DS4"}})});
  // The condition does not reach back to OVERLAY on the line before; it needs a keyword on its own
  // line.
  EXPECT_EQ(findings(), (Findings{{7448, 3, 8, 8}}));
}

TEST_F(DisplayScan, DisplaySizeConditionOnFileLevelLineBeforeTheSizesAreKnown) {
  // The file has no display size while its own keywords are read: the
  // condition record keeps the name as written.
  scan({dds({{9, "*DS3"}, {45, "MSGLOC(24)"}}), rec("REC1")});
  ND_Keyword* msgloc = QueryKeywd(file_->fileKeywords, TK_MSGLOC);
  ASSERT_NE(msgloc, nullptr);
  // The index dsz is not compared here, because there is no size yet for it to refer to.
  EXPECT_EQ(msgloc->condKind, COND_DSPSIZ);
  ASSERT_NE(msgloc->condSizeName, nullptr);
  EXPECT_STREQ(msgloc->condSizeName->condName, "*DS3");
}

TEST_F(DisplayScan, LowerBecomesCheckLcAndCheckValuesAreSplit) {
  scan({rec("REC1"), fld("F", "5", "A", "B", "1", "2", "LOWER CHECK(ME FE)")});
  ND_Keyword* k = field(record(0), 0)->fieldKeywords;
  // LOWER gives one CHECK and CHECK(ME FE) gives two, so later code finds a single value in each
  // node.
  EXPECT_EQ(tokensOf(k), (Tokens{TK_CHECK, TK_CHECK, TK_CHECK}));
  ASSERT_NE(k->firstParm, nullptr);
  EXPECT_EQ(k->firstParm->parmValue.token, TK_VAL_LC);
  EXPECT_EQ(k->firstParm->parmType, PAR_SPECIAL_VALUE);
  // LC does not occur in the source, so the value takes the column of the word LOWER.
  EXPECT_EQ(k->firstParm->column, k->column);
  for (ND_Keyword* c = k; c; c = c->next) {
    EXPECT_EQ(count(c->firstParm), 1);
  }
}

TEST_F(DisplayScan, KeywordAreaOverSeveralLines) {
  scan({rec("REC1"), fld("F", "5", "A", "B", "1", "2", "DSPATR(HI)"), kwd("COLOR(BLU)"), kwd("TEXT('A text')"),
        fld("G", "5", "A", "B", "1", "9")});
  EXPECT_EQ(findings(), Findings{});
  ND_Field* f = field(record(0), 0);
  EXPECT_EQ(tokensOf(f->fieldKeywords), (Tokens{TK_DSPATR, TK_COLOR, TK_TEXT}));
  EXPECT_STREQ(keywordAt(f->fieldKeywords, 1)->linenum, "3");
  // The field also points directly at its TEXT keyword, besides having it in the list.
  EXPECT_NE(f->textKwd, nullptr);
  EXPECT_EQ(count(record(0)->recFields), 2);
}

TEST_F(DisplayScan, KeywordParametersContinuedOnTheNextLine) {
  scan({rec("REC1"), fld("F", "5", "A", "B", "1", "2", "TEXT('Part one -"), kwd("part two')"),
        fld("G", "5", "A", "B", "1", "9")});
  EXPECT_EQ(findings(), Findings{});
  ND_Keyword* text = field(record(0), 0)->fieldKeywords;
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->firstParm, nullptr);
  // Looks only for the second part, so the spacing at the join is not fixed by this test.
  EXPECT_NE(std::string(text->firstParm->parmValue.text).find("part two"), std::string::npos);
  EXPECT_EQ(count(record(0)->recFields), 2);
}

TEST_F(DisplayScan, StatementEndingInsideAKeywordsParameters) {
  // The continuation character is followed by a new field statement.
  scan({rec("REC1"), fld("F", "5", "A", "B", "1", "2", "TEXT('Part one' +"), fld("G", "5", "A", "B", "1", "9")});
  ND_Field* f = field(record(0), 0);
  ASSERT_NE(f->fieldKeywords, nullptr);
  // The field statement for G ends the open parameter list; its text is not taken as a
  // continuation of the literal.
  EXPECT_TRUE(f->fieldKeywords->nodeFlags & ND_IN_ERROR);
  // The next statement is still read as a field of the record.
  ASSERT_EQ(count(record(0)->recFields), 2);
  EXPECT_STREQ(field(record(0), 1)->fieldName, "G");
}

}  // namespace

namespace {

TEST_F(DisplayScan, KeywordEndedInsideItsParameters) {
  struct Case {
    const char* what;
    std::vector<std::string> source;
    // The message depends on the keyword: 7520 for TEXT and COLOR, 7636 for DSPSIZ and 7616 for
    // MSGCON. It stands on the line and column of the keyword, not where the source breaks off.
    ScanFinding ended;
    bool fieldInError;
  };
  const Case cases[] = {
      {"TEXT", {rec("REC1"), fld("F", "5", "A", "B", "1", "2", "TEXT('abc' +")}, {7520, 2, 44, 1}, false},
      {"COLOR without its parenthesis", {rec("REC1"), fld("F", "5", "A", "B", "1", "2", "COLOR(BLU")},
       {7520, 2, 44, 1}, false},
      {"DSPSIZ", {kwd("DSPSIZ(24 80 +"), rec("R")}, {7636, 1, 44, 1}, false},
      {"MSGCON puts its field in error", {rec("REC1"), fld("F", "5", "A", "B", "1", "2", "MSGCON(10 +")},
       {7616, 2, 44, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan(c.source);
    EXPECT_TRUE(has(c.ended)) << ::testing::PrintToString(findings());
    // Record R in the DSPSIZ case has no field, so the keyword to check is the one at file level.
    // In the other cases the field's own keyword replaces it.
    ND_Keyword* k = file_->fileKeywords;
    if (ND_Field* f = field(record(0), 0)) {
      k = f->fieldKeywords;
      // The keyword is in error in every case, but only MSGCON passes the error on to its field.
      EXPECT_EQ(errorBits(f) != 0, c.fieldInError);
    }
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(errorBits(k), ND_IN_ERROR);
    closeRun();
    file_->firstRecord = nullptr;
    // The DSPSIZ case leaves a keyword at file level, so this list is emptied along with the
    // records.
    file_->fileKeywords = nullptr;
  }
}

}  // namespace
