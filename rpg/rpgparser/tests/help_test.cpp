// Help on what stands under the cursor: the panel of the column, of the
// operation code or of the kind of definition or file, from the token file
// of the plug-in; and the help of a message on a message line.
#include "rpg/rpgparser/tests/parserfixture.h"

using editor::View;

TEST_F(RpgParserTest, HelpShowsThePanelOfWhatIsUnderTheCursor) {
  const std::vector<std::string> member = {
      rpg({{6, "C"}, {12, "A"}, {26, "SETON"}, {71, "LR"}}),                 // 1
      rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}}),                          // 2
      rpg({{6, "D"}, {7, "Cust"}, {24, "DS"}, {81, "note"}}),                // 3
      rpg({{6, "D"}, {9, "Name"}, {33, "30A"}}),                             // 4
      rpg({{6, "D"}, {7, "GetPrice"}, {24, "PR"}, {33, "7P 2"}}),            // 5
      rpg({{6, "D"}, {9, "Item"}, {33, "10A"}}),                             // 6
      rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {36, "DISK"}}),  // 7
      rpg({{7, "/FREE"}}),                                                   // 8
      rpg({{8, "chain key custmast;"}}),                                     // 9
      rpg({{7, "/END-FREE"}}),                                               // 10
  };
  View* v = open(member);
  struct Case {
    int line;
    unsigned short column;
    const char* panel;
  };
  const Case cases[] = {
      {1, 3, "13067"},   // sequence number
      {1, 6, "13059"},   // the specification letter: the layout's own panel
      {1, 30, "14134"},  // SETON, wherever the cursor is in the statement
      {2, 50, "14070"},  // EVAL
      {3, 85, "13218"},  // the comment columns
      {4, 10, "13230"},  // a sub-field of a data structure
      {6, 10, "13249"},  // a parameter of a prototype
      {7, 10, "13242"},  // an externally described file
      {9, 20, "14032"},  // CHAIN in free form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
    ed().commandLog.clear();
    ed().moveCursor(v, v->doc->textLine(c.line), c.column);
    EXPECT_EQ(run(v, "H", v->doc->textLine(c.line)), 0);
    EXPECT_EQ(sent("MERROW"), std::vector<std::string>{std::string("MERROW { 3 ZOLRILSH.IDM ") + c.panel});
  }
}

TEST_F(RpgParserTest, HelpOnAMessageLineShowsTheMessagesHelp) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  View* v = open({rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})});
  type(v, 1, rpg({{6, "X"}, {7, "NOT RPG"}}));
  auto* message = static_cast<editor::Line*>(v->doc->textLine(1)->next);
  ASSERT_TRUE(message && message->show);
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "H", message), 0);
  EXPECT_EQ(sent("MERROW"), std::vector<std::string>{"MERROW { 4 ZOLRNF40.IDM RNF0257"});
}

// A label is found both as a label reference and as the hash-table index of
// its own entry, which is what a word's look-up answers; a label the file
// does not have (entry 0) matches nothing.
TEST(TokenLabels, ALabelIsKnownByItsReferenceAndByItsEntry) {
  const unsigned short values[] = {0, 0, 7, 0};  // label 2 at entry 7; labels 1 and 3 absent
  const auto saved = Lscb.table.labelHashVals;
  const auto savedCount = Lscb.labelCount;
  Lscb.table.labelHashVals = const_cast<unsigned short*>(values);
  Lscb.labelCount = 4;
  struct Case {
    std::uint32_t token, label;
    bool is;
  } cases[] = {
      {labelToken(2), 2, true}, {7, 2, true},  {8, 2, false}, {labelToken(7), 2, false},
      {0, 1, false},            {0, 3, false}, {7, 9, false}, {labelToken(9), 9, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLabelToken(c.token, c.label), c.is) << c.token << " " << c.label;
  Lscb.table.labelHashVals = saved;
  Lscb.labelCount = savedCount;
}
