// Changed lines checked by the line checker as they are typed: its findings
// show as messages under the statement and go when the line is mended.
#include "rpg/rpgparser/tests/parserfixture.h"

using editor::View;

TEST_F(RpgParserTest, ATypedLineIsCheckedAndItsMessageShown) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  View* v = open({rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}}), rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})});
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  EXPECT_TRUE(ed().messages(v).empty());
  type(v, 2, rpg({{6, "X"}, {7, "NOT RPG"}}));
  const std::vector<editor::MessageInfo> shown = ed().messages(v);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].line, 2);
  EXPECT_EQ(shown[0].id, "RNF0257");
  EXPECT_EQ(shown[0].severity, 'E');
  EXPECT_EQ(shown[0].text, "The specification type is out of sequence or not valid.");
  // Mended, the line's message goes.
  type(v, 2, rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}));
  EXPECT_TRUE(ed().messages(v).empty());
}

TEST_F(RpgParserTest, CheckCommandsCoverTheSelectionAndTheMember) {
  View* v = open({rpg({{6, "X"}, {7, "ONE"}}), rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}), rpg({{6, "X"}, {7, "TWO"}}),
                  "**CTDATA T", rpg({{6, "X"}, {7, "DATA"}})});
  // Without automatic checking, nothing is checked while typing.
  EXPECT_TRUE(ed().messages(v).empty());
  EXPECT_EQ(run(v, "S", v->doc->textLine(3)), 0);
  ASSERT_EQ(ed().messages(v).size(), 1u);
  EXPECT_EQ(ed().messages(v)[0].line, 3);
  // The whole member: the compile-time data is never sent to the checker.
  EXPECT_EQ(run(v, "W", v->doc->textLine(1)), 0);
  std::vector<long> lines;
  for (const auto& m : ed().messages(v)) lines.push_back(m.line);
  EXPECT_EQ(lines, (std::vector<long>{1, 3}));
}

TEST_F(RpgParserTest, ClosingOneOfTwoMembersKeepsTheCheckerForTheOther) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  const std::vector<std::string> lines = {rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})};
  View* first = open(lines, "RPGLE400", (dirs.path() / "ONE.RPGLE").string());
  View* second = open(lines, "RPGLE400", (dirs.path() / "TWO.RPGLE").string());
  ed().close(first);
  type(second, 1, rpg({{6, "X"}, {7, "NOT RPG"}}));
  ASSERT_EQ(ed().messages(second).size(), 1u);
  EXPECT_EQ(ed().messages(second)[0].id, "RNF0257");
}

TEST_F(RpgParserTest, TypingAfterTheFreeLineWasDeletedReadsNoRemovedLine) {
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  View* v = open({rpg({{7, "/FREE"}}), rpg({{8, "x = 1;"}}), rpg({{8, "y = 2;"}}), rpg({{7, "/END-FREE"}})});
  EXPECT_EQ(v->doc->textLine(2)->styles.substr(0, 7), "AABBBSS");
  ed().userDeleteLine(v, v->doc->textLine(1));
  ed().runPending(v);
  // No block any more: the lines are unknown, and colourless.
  type(v, 1, rpg({{8, "x = 3;"}}));
  EXPECT_EQ(v->doc->textLine(1)->classes, 0x80000000u);
  EXPECT_EQ(v->doc->textLine(1)->styles.find_first_not_of('_'), std::string::npos);
}

// A statement continued on the lines below is checked whole whichever of its
// lines is typed: the message of its first line goes when the continuation
// that completes it is typed, and comes back when the continuation loses it.
TEST_F(RpgParserTest, TypingAContinuationLineChecksItsStatementWithItsFirstLine) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  const std::string declared = rpg({{6, "D"}, {7, "X"}, {24, "S"}, {36, "5P 0"}});
  const std::string evalOpen = rpg({{6, "C"}, {26, "EVAL"}, {36, "X ="}});
  const std::string last = rpg({{6, "C"}, {26, "EVAL"}, {36, "*INLR = *ON"}});
  View* v = open({declared, evalOpen, last});
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  type(v, 2, evalOpen);
  type(v, 2, evalOpen + " ");
  ASSERT_EQ(ed().messages(v).size(), 1u);
  EXPECT_EQ(ed().messages(v)[0].line, 2);
  EXPECT_EQ(ed().messages(v)[0].id, "RNF5358");

  // The user opens a line below and types the rest of the assignment there.
  editor::Line* below = ed().userInsertLine(v, v->doc->textLine(2), "");
  ed().runPending(v);
  ed().userSetText(v, below, rpg({{6, "C"}, {36, "X + 1"}}));
  ed().runPending(v);
  EXPECT_TRUE(ed().messages(v).empty()) << ed().messages(v)[0].line << " " << ed().messages(v)[0].text;

  // Emptied again, the continuation leaves the first line without a value.
  type(v, 3, rpg({{6, "C"}}));
  ASSERT_EQ(ed().messages(v).size(), 1u);
  EXPECT_EQ(ed().messages(v)[0].line, 2);

  // Typed on the first line, the statement is read with its continuation.
  type(v, 3, rpg({{6, "C"}, {36, "X + 1"}}));
  EXPECT_TRUE(ed().messages(v).empty());
  type(v, 2, rpg({{6, "C"}, {26, "EVAL"}, {36, "X = X *"}}));
  EXPECT_TRUE(ed().messages(v).empty()) << ed().messages(v)[0].line << " " << ed().messages(v)[0].text;
}

// A statement that ends before an empty line of its form is followed by the
// next statement: checking the first (typed, or the whole member) neither
// takes the next one's message away nor passes over that statement.
TEST_F(RpgParserTest, TheStatementAfterAnEmptyLineKeepsItsOwnMessages) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  const std::string evalOpen = rpg({{6, "C"}, {26, "EVAL"}, {36, "X ="}});
  const std::string unknown = rpg({{6, "C"}, {26, "FROB"}, {36, "X"}});
  View* v = open({evalOpen, rpg({{6, "C"}}), unknown});
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  auto linesWithMessages = [&] {
    std::vector<long> lines;
    for (const auto& m : ed().messages(v)) lines.push_back(m.line);
    return lines;
  };
  type(v, 3, unknown + " ");
  EXPECT_EQ(linesWithMessages(), (std::vector<long>{3}));
  type(v, 1, evalOpen + " ");
  EXPECT_EQ(linesWithMessages(), (std::vector<long>{1, 3}));
  EXPECT_EQ(run(v, "W", v->doc->textLine(1)), 0);
  EXPECT_EQ(linesWithMessages(), (std::vector<long>{1, 3}));
}
