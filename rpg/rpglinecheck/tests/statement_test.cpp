// Statement boundaries through ile_sc_check: where a statement starts, how
// far it reaches and which lines the walk read, reported as line numbers
// {first line, main line, last statement line, last line read}.
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;
using range_t = std::vector<long>;

// The asterisk in column 7 makes this a comment line whatever the form letter is.
const std::string kComment = at({{6, "D"}, {7, "*"}, {8, "comment"}});

TEST_F(LineCheck, KeywordContinuationIsCheckedFromItsDefinitionLine) {
  open({
      at({{6, "H"}, {7, "DFTACTGRP(*NO)"}}),                           // 1
      at({{6, "D"}, {7, "Total"}, {24, "S"}, {39, "9P 2"}}),            // 2
      at({{6, "D"}, {44, "INZ(0)"}}),                                   // 3
      kComment,                                                         // 4
      at({{6, "D"}, {44, "STATIC"}}),                                   // 5
      at({{6, "D"}, {7, "Next"}, {24, "S"}, {39, "5I 0"}}),             // 6
  });
  struct Case {
    // The line the check is asked for, counted from 1.
    long given;
    range_t expected;
  };
  const Case cases[] = {
      // The walk stops on the H line above the definition.
      {5, {1, 2, 5, 6}},
      {3, {1, 2, 5, 6}},
      {2, {1, 2, 5, 6}},
      // Its own definition line: nothing above it belongs to it.
      {6, {5, 6, 6, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(check(c.given), kCheckClean) << ::testing::PrintToString(briefs());
    EXPECT_EQ(range(), c.expected);
  }
}

// With no line above or below to look at, the first line equals the main line and the last line
// read equals the last statement line. Starting from the definition or from its keyword line makes
// no difference.
TEST_F(LineCheck, DefinitionOnTheFirstLineStopsAtTheTop) {
  open({at({{6, "D"}, {7, "First"}, {24, "S"}, {39, "5P 0"}, {44, "INZ(1)"}}), at({{6, "D"}, {44, "STATIC"}})});
  EXPECT_EQ(check(2), kCheckClean);
  EXPECT_EQ(range(), (range_t{1, 1, 2, 2}));
  EXPECT_EQ(check(1), kCheckClean);
  EXPECT_EQ(range(), (range_t{1, 1, 2, 2}));
}

TEST_F(LineCheck, LongNamesContinuedWithPeriodsStartAtTheirFirstLine) {
  open({
      at({{6, "D"}, {7, "CustomerAccount..."}}),                          // 1
      at({{6, "D"}, {7, "BalanceOverdue..."}}),                           // 2
      at({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "9P 2"}}),             // 3
      at({{6, "D"}, {7, "Earlier..."}}),                                  // 4
      kComment,                                                           // 5
      at({{6, "D"}, {7, "Later..."}}),                                    // 6
      at({{6, "D"}, {7, "Name"}, {24, "S"}, {38, "10A"}}),                // 7
  });
  // The continued name lines themselves have a set fixed part; the check of
  // the line that ends the name walks up to the name's first line.
  EXPECT_EQ(check(3), kCheckClean);
  EXPECT_EQ(result.main_line, line(1));
  // A comment between two such lines ends the walk.
  EXPECT_EQ(check(7), kCheckClean) << ::testing::PrintToString(briefs());
  // The name begins at "Later...", so "Earlier..." above the comment is not joined to it.
  EXPECT_EQ(result.main_line, line(6));
}

TEST_F(LineCheck, ControlStatementIsTheWholeRunOfHLines) {
  open({
      at({{6, "H"}, {7, "DFTACTGRP(*NO)"}}),
      at({{6, "H"}, {7, "ACTGRP('QILE')"}}),
      at({{7, "/TITLE"}, {14, "Control"}}),
      at({{6, "H"}, {7, "OPTION(*SRCSTMT)"}}),
      at({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
  });
  EXPECT_EQ(check(4), kCheckClean);
  EXPECT_EQ(result.main_line, line(1));
  EXPECT_EQ(number(result.last_statement_line), 4);
  EXPECT_EQ(number(result.last_line_read), 5);
}

TEST_F(LineCheck, ExtendedFactorTwoContinuesOnBlankCalculationLines) {
  open({
      at({{6, "C"}, {26, "EVAL"}, {36, "Total = Total +"}}),      // 1
      at({{6, "C"}, {36, "Amount * Rate"}}),                      // 2
      at({{6, "C"}, {26, "SETON"}, {71, "LR"}}),                  // 3
      at({{6, "C"}, {36, "Stray"}}),                              // 4
  });
  EXPECT_EQ(check(2), kCheckClean);
  EXPECT_EQ(range(), (range_t{1, 1, 2, 3}));
  // Below an operation without an extended factor 2 a blank-fixed line
  // stands alone: a statement without an operation.
  EXPECT_EQ(check(4), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"1671@4:8+3"}));
  EXPECT_EQ(number(result.main_line), 4);
}

TEST_F(LineCheck, ShowLinesArePassedOverAndCopyEndsTheStatement) {
  open({
      at({{6, "D"}, {7, "Rate"}, {24, "S"}, {39, "5P 3"}}),  // 1
      at({{6, "D"}, {44, "INZ(1)"}}),                        // 2
      at({{7, "/COPY"}, {13, "QRPGLESRC,DEFS"}}),            // 3
      at({{6, "D"}, {44, "INZ(2)"}}),                        // 4
  });
  // The inserted line is one the editor only shows. It takes no number, so the expected range
  // below is the same as without it, and it does not part INZ from its definition.
  view->doc->insertAfter(static_cast<editor::Line*>(line(1)), "message shown under line 1", true);
  EXPECT_EQ(check(2), kCheckClean);
  EXPECT_EQ(range(), (range_t{1, 1, 2, 3}));
  EXPECT_EQ(check(4), kCheckClean) << ::testing::PrintToString(briefs());
  EXPECT_EQ(result.main_line, line(4));
}

TEST_F(LineCheck, SingleLineFlagReadsNoOtherLine) {
  open({at({{6, "D"}, {7, "Rate"}, {24, "S"}, {39, "5P 3"}}), at({{6, "D"}, {44, "INZ(1)"}}),
        at({{6, "D"}, {44, "STATIC"}})});
  EXPECT_EQ(check(2, 1), kCheckClean);
  EXPECT_EQ(range(), (range_t{2, 2, 2, 2}));
}

// The embedded statement runs from /EXEC SQL to /END-EXEC with both lines included, and its SQL
// text gives no messages. The EVAL and SETON lines around it stay outside.
TEST_F(LineCheck, EmbeddedSqlRangeRunsFromExecToEndExec) {
  open({
      at({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}}),         // 1
      at({{6, "C/EXEC SQL"}}),                             // 2
      at({{6, "C+"}, {9, "SELECT NAME INTO :Name"}}),       // 3
      at({{6, "C+"}, {9, "FROM CUSTMAST"}}),                // 4
      at({{6, "C/END-EXEC"}}),                             // 5
      at({{6, "C"}, {26, "SETON"}, {71, "LR"}}),           // 6
  });
  for (long given : {2L, 3L, 4L}) {
    SCOPED_TRACE(given);
    EXPECT_EQ(check(given), kCheckClean);
    EXPECT_EQ(result.message_count, 0);
    EXPECT_EQ(number(result.main_line), 2);
    EXPECT_EQ(number(result.last_statement_line), 5);
  }
  // The closing line also leads back to the opening one.
  EXPECT_EQ(check(5), kCheckClean);
  EXPECT_EQ(number(result.main_line), 2);
}

TEST_F(LineCheck, SqlContinuationWithoutExecStartsAtTheTopmostPlusLine) {
  open({
      at({{6, "C"}, {26, "SETON"}, {71, "LR"}}),
      at({{6, "C+"}, {9, "SELECT 1"}}),
      at({{6, "C+"}, {9, "FROM X"}}),
  });
  EXPECT_EQ(check(3), kCheckClean);
  EXPECT_EQ(number(result.main_line), 2);
  EXPECT_EQ(number(result.last_statement_line), 3);
}

}  // namespace
