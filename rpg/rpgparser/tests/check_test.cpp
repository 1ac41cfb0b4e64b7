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
