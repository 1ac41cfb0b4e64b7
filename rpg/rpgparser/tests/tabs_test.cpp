// TAB and BACKTAB follow the fields of the cursor line's layout and go on to
// the next or previous line at the ends.
#include "rpg/rpgparser/tests/parserfixture.h"

using editor::View;

TEST_F(RpgParserTest, TabAndBacktabStopAtTheFieldsOfTheLayout) {
  const std::vector<std::string> member = {
      rpg({{6, "C"}, {12, "A"}, {26, "ADD"}, {36, "B"}, {50, "C"}}),  // 1 CalcSpec
      rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}}),        // 2 FileSpec
      "**CTDATA T",                                                    // 3
      rpg({{6, "C"}, {26, "ADD"}}),                                    // 4 data, whatever it looks like
  };
  struct Case {
    const char* docType;
    int line;
    unsigned short from;
    const char* command;
    unsigned short to;
  };
  const Case cases[] = {
      {"RPGLE400", 1, 3, "T", 6},     {"RPGLE400", 1, 6, "T", 7},     {"RPGLE400", 1, 12, "T", 26},
      {"RPGLE400", 1, 81, "T", 100},  {"RPGLE400", 1, 7, "B", 6},     {"RPGLE400", 1, 30, "B", 26},
      {"RPGLE400", 1, 6, "B", 1},     {"RPGLE400", 2, 18, "T", 19},   {"TOLQA400", 2, 18, "T", 20},
      {"RPGLE400", 4, 2, "T", 4},     {"RPGLE400", 4, 7, "B", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.docType) + " line " + std::to_string(c.line) + " column " + std::to_string(c.from) +
                 " " + c.command);
    View* v = open(member, c.docType, (dirs.path() / (std::string("M.") + c.docType)).string());
    ed().moveCursor(v, v->doc->textLine(c.line), c.from);
    EXPECT_EQ(run(v, c.command, v->doc->textLine(c.line)), 0);
    EXPECT_EQ(v->cursor, v->doc->textLine(c.line));
    EXPECT_EQ(v->column, c.to);
    ed().closeAll();
  }
}

TEST_F(RpgParserTest, TabAtTheEndsMovesToTheNextOrPreviousLine) {
  View* v = open({rpg({{6, "C"}, {26, "ADD"}}), rpg({{6, "C"}, {26, "SUB"}})});
  ed().moveCursor(v, v->doc->textLine(1), 100);
  EXPECT_EQ(run(v, "T", v->doc->textLine(1)), 0);
  EXPECT_EQ(v->cursor, v->doc->textLine(2));
  EXPECT_EQ(v->column, 1);
  // On the last line the cursor stays.
  ed().moveCursor(v, v->doc->textLine(2), 100);
  EXPECT_EQ(run(v, "T", v->doc->textLine(2)), 0);
  EXPECT_EQ(v->cursor, v->doc->textLine(2));
  EXPECT_EQ(v->column, 100);
  // BACKTAB at column 1 without a prefix area goes to the end of the line above.
  ed().execute(v, nullptr, "SET PREFIXSHOW OFF");
  ed().moveCursor(v, v->doc->textLine(2), 1);
  EXPECT_EQ(run(v, "B", v->doc->textLine(2)), 0);
  EXPECT_EQ(v->cursor, v->doc->textLine(1));
  EXPECT_EQ(v->column, 100);
  // ... and on the first line it does nothing.
  ed().moveCursor(v, v->doc->textLine(1), 1);
  EXPECT_EQ(run(v, "B", v->doc->textLine(1)), 0);
  EXPECT_EQ(v->cursor, v->doc->textLine(1));
  EXPECT_EQ(v->column, 1);
}
