// Opening DDS members, line kinds with their classes and colours, the
// switches, upper-casing, tab stops, help on the token and the dispatcher.
#include "dds/ddsparser/parserstate.h"
#include "dds/ddsparser/tests/parserfixture.h"

using editor::Line;
using editor::View;
using Lines = std::vector<std::string>;

namespace {

// Class words are filled from the top bit down, in the order of the names in the SET CLASSES
// command tested below: SPACE is the highest bit, COMMENT the next, FILEKWD the third. A comment
// line carries both of the first two bits.
constexpr std::uint32_t kSpace = 0x80000000u;
constexpr std::uint32_t kComment = 0xC0000000u;
// Kind 4, a file keyword line, takes the third bit from the top, and each following kind moves one
// bit down. Kind 5 gives 0x80000000 | 0x10000000 = 0x90000000. A kind below 4 would shift by a
// negative count, so comments use kComment instead.
std::uint32_t bitOf(int kind) { return kSpace | (0x20000000u >> (kind - 4)); }

// The numbers at the right are the line kinds passed to bitOf. The order matters twice: a keyword
// line takes its kind from the record, field or help line above it, and the tests address these
// lines by position, for example 4 for the field and 6 for the comment. An inserted line would
// shift them all.
const Lines kSampleDisplayFile = {
    dds({{6, "A"}, {45, "DSPSIZ(24 80 *DS3)"}}),                                   // 4 file keyword
    dds({{6, "A"}, {17, "R"}, {19, "SCREEN1"}}),                                   // 5 record
    dds({{6, "A"}, {45, "CF03(03 'Exit')"}}),                                      // 6 record keyword
    dds({{6, "A"}, {19, "NAME"}, {33, "10A"}, {38, "B"}, {39, "  5"}, {42, " 10"}}),  // 7 field
    dds({{6, "A"}, {45, "COLHDG('Name')"}}),                                       // 8 field keyword
    dds({{6, "A"}, {7, "*"}, {9, "a comment"}}),                                   // 2 comment
    dds({{6, "A"}, {7, "*%%TS  SD  20261217"}}),                                   // 3 special comment
    dds({{6, "A"}, {17, "H"}}),                                                    // 9 help
    dds({{6, "A"}, {45, "HLPARA(1 1 2 80)"}}),                                     // 10 help keyword
};

}  // namespace

TEST_F(ParserTest, OpeningADisplayFileClassifiesAndColoursEveryLine) {
  // Set before the open, because the colouring done while opening is what the test looks at.
  ed().setVariable(nullptr, "GLOBAL.DDS_TOKEN_HILITE", "1");
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  // The parser's own E command is registered to run when a line changes.
  EXPECT_EQ(v->doc->elementChangeExit, "ZOLSLX E");
  const auto rulers = sent("SET RULERTEXT");
  ASSERT_EQ(rulers.size(), 1u);
  EXPECT_NE(rulers[0].find("AN01N02N03T.Name"), std::string::npos) << rulers[0];

  struct Case {
    int line;
    std::uint32_t classes;
  };
  const Case cases[] = {{1, bitOf(4)}, {2, bitOf(5)}, {3, bitOf(6)},   {4, bitOf(7)}, {5, bitOf(8)},
                        {6, kComment}, {7, kComment}, {8, bitOf(9)},   {9, bitOf(10)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kSampleDisplayFile[c.line - 1]);
    EXPECT_EQ(v->doc->textLine(c.line)->classes, c.classes);
    // Styles hold one character for each character of the text, so a style index is the column
    // minus 1.
    EXPECT_EQ(v->doc->textLine(c.line)->styles.size(), kSampleDisplayFile[c.line - 1].size());
  }
  // The field line gets the columns of a field with a location.
  EXPECT_EQ(v->doc->textLine(4)->styles, "AAAAABCDEEDEEDEE__LLLLLLLLLLPQQQQQRSSTUUUVVV");
  EXPECT_EQ(v->doc->textLine(6)->styles.substr(0, 9), "AAAAABCCC");
  // Index 40 is column 41: four unstyled columns, then one Z for each of the 16 characters of
  // HLPARA(1 1 2 80), which starts in column 45.
  EXPECT_EQ(v->doc->textLine(9)->styles.substr(40), "____ZZZZZZZZZZZZZZZZ");
}

TEST_F(ParserTest, LineKindsFollowTheSourceType) {
  struct Case {
    const char* docType;
    Lines lines;
    std::vector<std::uint32_t> classes;
  };
  // In the logical file, EARLY stands before any record and gets the SPACE bit alone. The first
  // NAME follows a K line but still counts as a field of the record, kind 7, while the second
  // follows an S line and becomes kind 15. In the physical file, a keyword line below a K line is
  // a key keyword, kind 12.
  const Case cases[] = {
      // A help line in a printer file is a keyword line of the record above.
      {"PRTF400",
       {dds({{6, "A"}, {17, "R"}, {19, "LINE1"}}), dds({{6, "A"}, {17, "H"}}), dds({{6, "A"}, {19, "FLD"}, {30, "5"}})},
       {bitOf(5), bitOf(6), bitOf(7)}},
      {"PF400",
       {dds({{6, "A"}, {45, "UNIQUE"}}), dds({{6, "A"}, {17, "R"}, {19, "CUSREC"}}),
        dds({{6, "A"}, {19, "CUSNO"}, {30, "    5S 0"}}), dds({{6, "A"}, {17, "K"}, {19, "CUSNO"}}),
        dds({{6, "A"}, {45, "DESCEND"}})},
       {bitOf(4), bitOf(5), bitOf(7), bitOf(11), bitOf(12)}},
      // Field lines of a logical file belong to the nearest R, S or O line.
      {"LF400",
       {dds({{6, "A"}, {19, "EARLY"}}), dds({{6, "A"}, {17, "R"}, {19, "CUSREC"}, {45, "PFILE(CUS)"}}),
        dds({{6, "A"}, {19, "CUSNO"}}), dds({{6, "A"}, {17, "K"}, {19, "CUSNO"}}), dds({{6, "A"}, {19, "NAME"}}),
        dds({{6, "A"}, {17, "S"}, {19, "CUSNO"}, {45, "COMP(GT 0)"}}), dds({{6, "A"}, {19, "NAME"}}),
        dds({{6, "A"}, {17, "J"}}), dds({{6, "A"}, {45, "JFLD(A B)"}})},
       {kSpace, bitOf(5), bitOf(7), bitOf(11), bitOf(7), bitOf(15), bitOf(15), bitOf(13), bitOf(14)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docType);
    View* v = open(c.lines, c.docType, (tmp() / (std::string("M.") + c.docType)).string());
    ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
    // Editor lines count from 1, the vectors from 0.
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(v->doc->textLine(static_cast<long>(i + 1))->classes, c.classes[i]) << c.lines[i];
    ed().closeAll();
  }
}

// The fixture's profile does name the parser for SRC400, so the refusal is not the result of an
// unknown document type.
TEST_F(ParserTest, ANonDdsDocumentTypeIsRefusedAtTheOpen) {
  View* v = open({"anything"}, "SRC400", (tmp() / "x.src").string());
  EXPECT_EQ(v->doc->plugin, nullptr);
  // Must stop the test here, since back() on an empty vector is undefined.
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find("not DDS source"), std::string::npos) << boxes.back();
}

TEST_F(ParserTest, ChangedLinesAreUpperCasedOutsideTheirLiterals) {
  ed().setVariable(nullptr, "GLOBAL.DDS_AUTO_UPPER", "1");
  View* v = open({dds({{6, "A"}, {17, "R"}, {19, "REC"}}), dds({{6, "A"}, {19, "FLD"}, {30, "   10A"}}),
                  dds({{6, "A"}, {45, "TEXT('first part"}, {80, "+"}}), dds({{6, "A"}, {45, "second')"}})});
  ASSERT_NE(v->doc->plugin, nullptr);
  // The same line object is used before and after the edit, since the edit changes its text in
  // place.
  Line* field = v->doc->textLine(2);
  ed().userSetText(v, field, dds({{6, "a"}, {19, "name"}, {30, "   10a"}, {45, "colhdg('Name') text('x')"}, {82, "tail"}}));
  // The edit is only processed here, so the text must not be compared earlier. Beyond the
  // literals, the text from column 82 on also keeps its case, because it lies behind the statement
  // columns.
  ed().runPending(v);
  EXPECT_EQ(field->text, dds({{6, "A"}, {19, "NAME"}, {30, "   10A"}, {45, "COLHDG('Name') TEXT('x')"}, {82, "tail"}}));

  // A literal continued on the next line stays as typed on both lines.
  Line* second = v->doc->textLine(4);
  ed().userSetText(v, second, dds({{6, "a"}, {45, "second') colhdg('x')"}}));
  ed().runPending(v);
  EXPECT_EQ(v->doc->textLine(3)->text, dds({{6, "A"}, {45, "TEXT('first part"}, {80, "+"}}));
  EXPECT_EQ(second->text, dds({{6, "A"}, {45, "second') COLHDG('x')"}}));

  // A comment changes in its first six columns only.
  ed().userSetText(v, second, dds({{1, "abcde"}, {6, "a"}, {7, "* lower"}}));
  ed().runPending(v);
  EXPECT_EQ(second->text, dds({{1, "ABCDE"}, {6, "A"}, {7, "* lower"}}));
}

TEST_F(ParserTest, TokenHighlightingTogglesWithItsMenuMarkAndGlobal) {
  ed().setVariable(nullptr, "GLOBAL.DDS_TOKEN_HILITE", "1");
  // Gives the parser the menu item whose check mark it must keep in step with the switch.
  ed().setVariable(nullptr, "GLOBAL.DDS_TOKEN_MENU_ID", "77");
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_TRUE(v->menuChecks[77]);
  EXPECT_EQ(run(v, "Z"), 0);
  EXPECT_FALSE(v->menuChecks[77]);
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.DDS_TOKEN_HILITE"), "0");
  // Switching off resets lines that were already coloured, so that every style is an underscore.
  EXPECT_TRUE(v->doc->textLine(4)->styles.find_first_not_of('_') == std::string::npos);
  // The command letter works in lower case too.
  EXPECT_EQ(run(v, "z"), 0);
  EXPECT_TRUE(v->menuChecks[77]);
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.DDS_TOKEN_HILITE"), "1");
  EXPECT_EQ(v->doc->textLine(4)->styles.substr(0, 6), "AAAAAB");
  // TearDown does not clear this variable, so it is emptied here and does not reach the tests that
  // follow.
  ed().setVariable(nullptr, "GLOBAL.DDS_TOKEN_MENU_ID", "");
}

TEST_F(ParserTest, TabAndBacktabMoveAlongTheStopsOfTheLineKind) {
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  Line* field = v->doc->textLine(4);
  // Column 20 lies inside the name, so the first tab must go to the next stop, 29, and not to the
  // start of a column group already entered.
  ed().moveCursor(v, field, 20);
  std::vector<int> columns;
  for (int i = 0; i < 8; ++i) {
    // Each tab starts from the column the one before it reached, so the eight results form one
    // chain up to the keyword column 45.
    run(v, "T", field);
    columns.push_back(v->column);
  }
  EXPECT_EQ(columns, (std::vector<int>{29, 30, 35, 36, 38, 39, 42, 45}));
  run(v, "T", field);  // behind the last stop: the next line
  EXPECT_EQ(v->cursor, v->doc->textLine(5));
  EXPECT_EQ(v->column, 1);

  struct Case {
    int line;
    int from;
    const char* command;
    int to;
  };
  // The stops depend on the line kind. Backtab from column 45 goes to 8 on the keyword line,
  // without stopping at the name, length or location columns that a field line has. Backtab from
  // 7, the first stop, ends in column 1 of the same line.
  const Case cases[] = {
      {2, 18, "T", 19},  // record line
      {2, 3, "T", 7},    // before column 7
      {6, 12, "T", 20},  // comments use the default row
      {4, 30, "B", 29},
      {4, 19, "B", 8},
      {4, 7, "B", 1},
      {5, 45, "B", 8},  // a conditioned keyword line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + c.command + std::to_string(c.from));
    Line* line = v->doc->textLine(c.line);
    ed().moveCursor(v, line, static_cast<unsigned short>(c.from));
    run(v, c.command, line);
    EXPECT_EQ(v->cursor, line);
    EXPECT_EQ(v->column, c.to);
  }
}

TEST_F(ParserTest, FieldColumnsAreSentOnlyWhenTheEditorFieldsAreOn) {
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  // The open sends commands of its own, so the log is emptied to leave only those of the E
  // command.
  ed().commandLog.clear();
  run(v, "E", v->doc->textLine(4));
  EXPECT_TRUE(sent("SET FIELDS").empty());
  ed().setVariable(nullptr, "GLOBAL.FIELDS", "ON");
  run(v, "E", v->doc->textLine(4));
  run(v, "E", v->doc->textLine(6));
  // The numbers are the start columns of a field line, ending with 81, the first column behind the
  // statement. The comment line sends an empty list, which clears the columns of the line before.
  // The comparison is exact, so both trailing blanks of the second command count.
  EXPECT_EQ(sent("SET FIELDS"),
            (Lines{"SET FIELDS 7 8 17 19 29 30 35 36 38 39 42 45 81", "SET FIELDS  "}));
}

TEST_F(ParserTest, HelpOnTheTokenAtTheCursorShowsItsPanel) {
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  struct Case {
    int line;
    int column;
    const char* expected;  // the help request, or "" for none
  };
  // The column decides, not its content: column 17 of the field line is blank and still has a
  // panel. COLHDG fills columns 45 to 50, so 47 is in the keyword and 52 is behind its opening
  // parenthesis, and both lead to the same panel.
  const Case cases[] = {
      {5, 47, "MERROW { 1 ZOLSR400.IDM 25609"},  // COLHDG, inside the keyword
      {5, 52, "MERROW { 1 ZOLSR400.IDM 25609"},  // inside its parentheses
      {4, 35, "MERROW { 1 ZOLSR400.IDM 25511"},  // the data type column
      {4, 17, "MERROW { 1 ZOLSR400.IDM 25506"},  // the name type column
      {6, 50, "MERROW { 1 ZOLSR400.IDM 25503"},  // comment text
      {4, 81, ""},                               // behind the statement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
    // Emptied for each row, otherwise the request of the row before would be counted again.
    ed().commandLog.clear();
    ed().moveCursor(v, v->doc->textLine(c.line), static_cast<unsigned short>(c.column));
    // The command also answers 0 when there is nothing to show, so only the log tells the two
    // outcomes apart.
    EXPECT_EQ(run(v, "H", v->doc->textLine(c.line)), 0);
    const auto help = sent("MERROW");
    if (*c.expected) {
      ASSERT_EQ(help.size(), 1u);
      EXPECT_EQ(help[0], c.expected);
    } else {
      EXPECT_TRUE(help.empty());
    }
  }
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "LC"), 0);
  EXPECT_EQ(sent("MERROW"), (Lines{"MERROW { 1 ZOLSC400.IDM 27800"}));
}

TEST_F(ParserTest, TheDispatcherReadsOnlyTheFirstCharacters) {
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  // Unknown letters answer -1, which sets them apart from the commands that ran. An L with no
  // second letter, or with one that means nothing, still answers 0, as does YX.
  for (const char* unknown : {"J", "K", "M", "N", "2", "9", "?"}) EXPECT_EQ(run(v, unknown), -1) << unknown;
  EXPECT_EQ(run(v, "L"), 0);
  EXPECT_EQ(run(v, "LX"), 0);
  EXPECT_EQ(run(v, "YX"), 0);
  // A text far longer than the parser's private copy is read safely.
  ed().commandLog.clear();
  // Leading blanks are skipped, the letter may be lower case, and the long rest is ignored, so
  // this acts as Q: it answers 1 and sends the ruler of the field line.
  EXPECT_EQ(run(v, "   q" + std::string(5000, 'x'), v->doc->textLine(4)), 1);
  const auto rulers = sent("SET RULERTEXT");
  ASSERT_EQ(rulers.size(), 1u);
  EXPECT_NE(rulers[0].find("Field+++++"), std::string::npos);
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "1"), 0);
  // The order of the names fixes the bits that bitOf computes: SELO is the fourteenth name and
  // kind 15, and 0x20000000 >> 11 is the fourteenth bit from the top. A name added in the middle
  // would move the bits of all those behind it.
  EXPECT_EQ(sent("SET CLASSES"),
            (Lines{"SET CLASSES SPACE COMMENT FILEKWD REC RECKWD FLD FLDKWD HELP HELPKWD KEY KEYKWD JOIN JOINKWD SELO"}));
}

TEST_F(ParserTest, TheRulerIsCutToTheTextLimit) {
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  ASSERT_EQ(ed().execute(v, nullptr, "SET TEXTLIMIT 40"), 0);
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "Q", v->doc->textLine(4)), 1);
  const auto rulers = sent("SET RULERTEXT");
  ASSERT_EQ(rulers.size(), 1u);
  // Exactly 40 characters remain, so the cut falls inside the heading of the line number columns
  // and only "Li" is left of it.
  EXPECT_EQ(rulers[0], "SET RULERTEXT ....+.AN01N02N03..Field+++++RLen++TDpBLi");
  // A limit of 0 leaves the ruler text empty.
  v->doc->textLimit = 0;
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "Q", v->doc->textLine(4)), 1);
  // The command is still sent, with its trailing blank and no text.
  EXPECT_EQ(sent("SET RULERTEXT"), (Lines{"SET RULERTEXT "}));
}

TEST_F(ParserTest, AStopDuringTheTotalParseLeavesTheRestUncoloured) {
  ed().setVariable(nullptr, "GLOBAL.DDS_TOKEN_HILITE", "1");
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  ed().requestStop();
  EXPECT_EQ(run(v, "A"), 0);
  EXPECT_EQ(v->doc->textLine(9)->classes, bitOf(10));  // every line still classified
  EXPECT_TRUE(v->doc->textLine(9)->styles.find_first_not_of('_') == std::string::npos);
  ed().commandLog.clear();
  run(v, "Z");  // highlighting was switched off: Z turns it on again
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.DDS_TOKEN_HILITE"), "1");
}

TEST_F(ParserTest, StyleColoursComeFromTheEditorsStyleParameter) {
  View* v = open(kSampleDisplayFile);
  ASSERT_NE(v->doc->plugin, nullptr);
  struct Case {
    const char* value;
    int after, before;  // class-library colours of the two numbers
  };
  // Colour number 7 is colour value 11, number 15 is 3.
  const Case cases[] = {{"REVERSE 07/15", 11, 3}, {"07/15", 3, 11}};
  for (const Case& c : cases) {
    ed().setVariable(v, "FONT.?", c.value);
    EXPECT_EQ(ddsparser::styleColorAfterSlash(&v->ctx, "FONT.?"), c.after) << c.value;
    EXPECT_EQ(ddsparser::styleColorBeforeSlash(&v->ctx, "FONT.?"), c.before) << c.value;
  }
  // No slash throws an int, a colour outside 1 to 16 an unsigned.
  ed().setVariable(v, "FONT.?", "0715");
  // The two failures are told apart by the type thrown alone, so a handler for int does not catch
  // the unsigned one.
  EXPECT_THROW(ddsparser::styleColorAfterSlash(&v->ctx, "FONT.?"), int);
  EXPECT_THROW(ddsparser::styleColorBeforeSlash(&v->ctx, "FONT.?"), int);
  // 17 is just above the range and 00 just below it.
  for (const char* bad : {"07/17", "07/00"}) {
    ed().setVariable(v, "FONT.?", bad);
    EXPECT_THROW(ddsparser::styleColorAfterSlash(&v->ctx, "FONT.?"), unsigned) << bad;
  }
  ed().setVariable(v, "FONT.?", "00/07");
  EXPECT_THROW(ddsparser::styleColorBeforeSlash(&v->ctx, "FONT.?"), unsigned);
  EXPECT_EQ(ddsparser::styleColorAfterSlash(&v->ctx, "FONT.?"), 11);  // only the number read counts
  ed().setVariable(v, "FONT.?", "");
}
