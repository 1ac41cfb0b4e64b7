// The GUI build checks typed lines through its own checker, found by name:
// the action subroutine and part attribute lines of its language pass, a
// faulty one is shown, and the ILE RPG build flags the same line as an
// unknown operation.
#include "rpg/rpgparser/tests/parserfixture.h"

using editor::View;

TEST_F(RpgParserTest, GuiBuildChecksTypedLinesWithItsOwnChecker) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  const std::string begact = rpg({{6, "C"}, {12, "PSBOK"}, {26, "BEGACT"}, {36, "PRESS"}, {50, "ORDWIN"}});
  const std::string endact = rpg({{6, "C"}, {26, "ENDACT"}});
  const std::string seton = rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}});
  View* v = open({seton, seton, seton}, "TOLQA400", (dirs.path() / "ORDWIN.GUI").string());
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  type(v, 1, begact);
  type(v, 3, endact);
  EXPECT_TRUE(ed().messages(v).empty());
  // The part attribute operations and built-in functions of its language.
  type(v, 2, rpg({{6, "C"}, {12, "'EF0001'"}, {26, "SETATR"}, {36, "'TEXT'"}, {50, "*BLANKS"}}));
  EXPECT_TRUE(ed().messages(v).empty());
  type(v, 2, rpg({{6, "C"}, {26, "EVAL"}, {36, "%SETATR('ORDWIN':'ST0001':'TEXT') = 'Saved'"}}));
  EXPECT_TRUE(ed().messages(v).empty());
  type(v, 2, rpg({{6, "C"}, {26, "IF"}, {36, "%GETATR('ORDWIN':'EF0001':'TEXT') = *BLANKS"}}));
  EXPECT_TRUE(ed().messages(v).empty());
  // A window without its event: the action line is faulty.
  type(v, 1, rpg({{6, "C"}, {12, "PSBOK"}, {26, "BEGACT"}, {50, "ORDWIN"}}));
  std::vector<editor::MessageInfo> shown = ed().messages(v);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].line, 1);
  EXPECT_EQ(shown[0].id.substr(0, 3), "RNV");
  EXPECT_EQ(shown[0].firstColumn, 36);
  // A statement both languages have is checked too.
  type(v, 1, begact);
  type(v, 2, rpg({{6, "X"}, {7, "NOT RPG"}}));
  shown = ed().messages(v);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].line, 2);

  View* ile = open({seton}, "RPGLE400", (dirs.path() / "ORDWIN.RPGLE").string());
  type(ile, 1, begact);
  ASSERT_EQ(ed().messages(ile).size(), 1u);
  EXPECT_EQ(ed().messages(ile)[0].id.substr(0, 3), "RNF");
}
