// RPG members opened in the editor with the plug-ins loaded by name: the
// classes and colours of every layout, free-form statements word by word,
// the compile-time data region, upper-casing, the switches, the command
// letters and what the GUI build does differently.
#include <chrono>

#include "rpg/rpgparser/parserstate.h"
#include "rpg/rpgparser/tests/parserfixture.h"

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

using editor::View;
using Lines = std::vector<std::string>;

namespace {

// Bits of a line's class word. The lines checked here all carry kLine and may add others to it,
// and the whole word is compared, so a bit too many fails as well as a missing one. A BEGSR line,
// for example, is 0x90000000, kLine plus kSubroutine.
constexpr std::uint32_t kLine = 0x80000000u;
constexpr std::uint32_t kFlow = 0x40000000u;
constexpr std::uint32_t kComment = 0x20000000u;
constexpr std::uint32_t kSubroutine = 0x10000000u;

const std::string kCalcTemplate =
    "AABBBCDDFEEIIIIIIIIIIIIIILLLLLLLLLLHHHHHHHHHHHHHHIIIIIIIIIIIIIIJJJJJKKDDEEDDSSSSMMMMMMMMMMMMMMMMMMMM";

// Twenty columns wider than the template. The padding is blank, so the line does not get kComment
// although its columns 81-100 are coloured as comment.
std::string eval120() {
  std::string line = rpg({{6, "C"}, {26, "EVAL"}, {36, "TOTAL = TOTAL + AMOUNT"}});
  line.resize(120, ' ');
  return line;
}

}  // namespace

TEST_F(RpgParserTest, OpeningAMemberClassifiesAndColoursEveryLine) {
  // Set before the member is opened, because the opening parse already needs the value to decide
  // whether it colours.
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  const Lines member = {
      rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}}),                                            // 1
      rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),  // 2
      rpg({{6, "D"}, {7, "Months"}, {24, "S"}, {33, "9A"}, {44, "DIM(12) CTDATA"}}),    // 3
      rpg({{6, "C"}, {12, "A"}, {26, "IFEQ"}, {36, "B"}, {76, ""}}).substr(0, 40),     // 4
      eval120(),                                                                        // 5
      rpg({{6, "C"}, {26, "BEGSR"}}),                                                   // 6
      rpg({{6, "C"}, {7, "* a comment"}}),                                              // 7
      rpg({{7, "/COPY QRPGLESRC,PROTOS"}}),                                              // 8
      rpg({{7, "/FREE"}}),                                                              // 9
      rpg({{8, "if x = 1;"}}),                                                          // 10
      rpg({{7, "/END-FREE"}}),                                                          // 11
      rpg({{6, "C"}, {7, "/EXEC SQL"}}),                                                // 12
      rpg({{6, "P"}, {7, "GetPrice"}, {24, "B"}, {81, "changed"}}),                     // 13
      "**CTDATA MONTHS",                                                                // 14
      rpg({{6, "C"}, {26, "EVAL"}}),                                                    // 15
  };
  View* v = open(member);
  ASSERT_NE(v->doc->plugin, nullptr) << v->messageLine;
  struct Case {
    int line;
    std::uint32_t classes;
    std::string styles;  // the start of the line's styles
  };
  const Case cases[] = {
      {1, kLine, "AABBBCFFFFFFFFFFFFF"},
      {2, kLine, "AABBBCHHHHHHHHHHFGFGFGJJJJJFKKKKKGFGGGG"},
      {3, kLine, "AABBBCHHHHHHHHHHHHHHHFGFFJJJJJJJKKKKKKKGJJSFFFF"},
      {4, kLine | kFlow, kCalcTemplate.substr(0, 40)},
      {5, kLine, "AABBBCDDFEEIIIIIIIIIIIIIILLLLLLLLLLHHHHHHHHH"},
      {6, kLine | kSubroutine, "AABBBCDDFEEIIIIIIIIIIIIIILLLLL"},
      {7, kLine | kComment, "AABBBCMMMMMMMMMMM"},
      {8, kLine, "AABBBCPPPPPSQQQQQQQQQQQ"},
      {9, kLine, "AABBBCPPPPP"},
      {10, kLine | kFlow, "AABBBSSCC_______"},
      {11, kLine, "AABBBCPPPPPPPPP"},
      {12, kLine | 0x08000000u, "AABBBCXXXXXXXXX"},
      {13, kLine | kComment | kSubroutine | 0x04000000u, "AABBBCHHHHHHHHHHHHHHHSSGSSS"},
      {14, kLine, "RRRRRRRRRRRRRRR"},
      {15, kLine, "RRRRRRRRRRRRRRRRRRRRRRRRRRRRR"},
  };
  for (const Case& c : cases) {
    const editor::Line* l = v->doc->textLine(c.line);
    SCOPED_TRACE(std::to_string(c.line) + " [" + l->text + "]");
    EXPECT_EQ(l->classes, c.classes);
    // Styles run parallel to the text, one letter for each character: 40 for the line that was
    // cut, 120 for the padded one. The size is checked apart because the next comparison looks
    // only at the start of the styles.
    EXPECT_EQ(l->styles.size(), l->text.size());
    EXPECT_EQ(l->styles.substr(0, c.styles.size()), c.styles);
  }
  // Beyond column 100 no style.
  EXPECT_EQ(v->doc->textLine(5)->styles.substr(80), std::string(20, 'M') + std::string(20, '_'));
}

TEST_F(RpgParserTest, FreeFormStatementsAreStyledWordByWord) {
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  const Lines member = {
      rpg({{7, "/FREE"}}),
      rpg({{8, "chain custno custmast;"}}),
      rpg({{8, "clear *nokey *all custrec;"}}),
      rpg({{8, "eval total = total +"}}),
      rpg({{8, "       amount // add it"}}),
      rpg({{8, "       + tax;"}}),
      rpg({{8, "read(e) custmast custds; // next"}}),
      rpg({{8, "dsply 'Hello';"}}),
      rpg({{8, "x = 'a b' + y;"}}),
      rpg({{7, "/END-FREE"}}),
  };
  View* v = open(member);
  struct Case {
    int line;
    std::string styles;
  };
  const Case cases[] = {
      {2, "AABBBSSCCCCC_IIIIII_HHHHHHHH_"},
      {3, "AABBBSSCCCCC_IIIIII_HHHH_IIIIIII_"},
      {4, "AABBBSSCCCC________________"},
      {5, "AABBBSS______________MMMMMMMMM"},
      {6, "AABBBSS_____________"},
      {7, "AABBBSSCCCCCCC_HHHHHHHH_IIIIII__MMMMMMM"},
      {8, "AABBBSSCCCCC_IIIIIII_"},
      {9, "AABBBSS______________"},
  };
  for (const Case& c : cases) {
    const editor::Line* l = v->doc->textLine(c.line);
    SCOPED_TRACE(std::to_string(c.line) + " [" + l->text + "]");
    EXPECT_EQ(l->styles, c.styles);
  }
}

TEST_F(RpgParserTest, CompileTimeDataFollowsItsMarkerLine) {
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  const Lines member = {
      rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}}),
      rpg({{6, "C"}, {26, "RETURN"}}),
      rpg({{6, "C"}, {12, "A"}, {26, "ADD"}, {36, "B"}}),
      rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}),
  };
  View* v = open(member);
  EXPECT_EQ(v->doc->textLine(3)->styles.substr(0, 6), "AABBBC");
  // Typing a marker re-parses from it to the end: the lines below are data.
  type(v, 2, "** ");
  // Two asterisks and a blank are enough for a marker, and the marker line itself is styled as
  // data too.
  for (int n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(v->doc->textLine(n)->classes, kLine);
    EXPECT_EQ(v->doc->textLine(n)->styles, std::string(v->doc->textLine(n)->text.size(), 'R'));
  }
  // Typing over a data line leaves it data.
  type(v, 3, rpg({{6, "C"}, {26, "EXSR"}, {36, "SUB1"}}));
  EXPECT_EQ(v->doc->textLine(3)->classes, kLine);
  EXPECT_EQ(v->doc->textLine(3)->styles.substr(0, 6), "RRRRRR");
  // The marker turned back into source: the lines below are source again.
  type(v, 2, rpg({{6, "C"}, {26, "RETURN"}}));
  EXPECT_EQ(v->doc->textLine(2)->styles.substr(0, 6), "AABBBC");
  // This is the EXSR line typed while it was data. Nobody touched it since, so kFlow shows that
  // its class was worked out afresh when the region ended.
  EXPECT_EQ(v->doc->textLine(3)->classes, kLine | kFlow);
  EXPECT_EQ(v->doc->textLine(4)->styles.substr(0, 6), "AABBBC");
  // Deleting a marker line: what followed it is source again.
  type(v, 3, "**CTDATA TAB");
  EXPECT_EQ(v->doc->textLine(4)->styles.substr(0, 6), "RRRRRR");
  ed().userDeleteLine(v, v->doc->textLine(3));
  // The parse that the deletion calls for is pending work and has to run before the check. The
  // SETON line has moved up from 4 to 3.
  ed().runPending(v);
  EXPECT_EQ(v->doc->textLine(3)->styles.substr(0, 6), "AABBBC");
}

TEST_F(RpgParserTest, TypedLinesAreUpperCasedByTheirColumns) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_UPPER", "1");
  const Lines member = {
      rpg({{6, "C"}, {26, "SETON"}}),
      rpg({{6, "D"}, {7, "Title"}, {24, "C"}}),
      rpg({{6, "C"}, {26, "SETON"}}),
      rpg({{7, "/FREE"}}),
      rpg({{8, "x = 1;"}}),
      rpg({{7, "/END-FREE"}}),
      rpg({{6, "C"}, {26, "SETON"}}),
  };
  View* v = open(member);
  // Nothing was changed by the opening parse.
  EXPECT_EQ(v->doc->textLine(2)->text, member[1]);
  struct Case {
    int line;
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {2, rpg({{6, "d"}, {7, "title"}, {24, "c"}, {44, "const('Mixed Case')"}}),
       rpg({{6, "D"}, {7, "TITLE"}, {24, "C"}, {44, "CONST('Mixed Case')"}})},
      {3, rpg({{1, "abcde"}, {6, "c"}, {7, "* keep this text"}}), rpg({{1, "ABCDE"}, {6, "C"}, {7, "* keep this text"}})},
      // The compared characters of the record codes (columns 30, 38, 46) stay as typed.
      {1, rpg({{6, "i"}, {7, "rec"}, {17, "ns"}, {21, "01"}, {27, "1 ca"}, {35, "2 cb"}, {43, "3 cc"}}),
       rpg({{6, "I"}, {7, "REC"}, {17, "NS"}, {21, "01"}, {27, "1 Ca"}, {35, "2 Cb"}, {43, "3 Cc"}})},
      {5, rpg({{8, "name = 'abc'; // keep"}}), rpg({{8, "NAME = 'abc'; // keep"}})},
      {7, "**ctdata months", "**CTDATA months"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type(v, c.line, c.typed);
    EXPECT_EQ(v->doc->textLine(c.line)->text, c.stored);
  }
}

// A free-form statement is upper-cased line by line up to its end, but not
// past a show line (a format line the user inserted).
TEST_F(RpgParserTest, FreeStatementUpperCasingStopsAtAShowLine) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_UPPER", "1");
  const Lines member = {
      rpg({{7, "/FREE"}}),
      rpg({{8, "x = 1;"}}),
      rpg({{8, "y = 2;"}}),
      rpg({{8, "z = 3;"}}),
      rpg({{7, "/END-FREE"}}),
  };
  View* v = open(member);
  EXPECT_EQ(run(v, "FC", v->doc->textLine(4)), 1);
  ASSERT_EQ(v->doc->textLine(4)->text, member[3]);
  // Line 3 begins a statement that goes on past the show line.
  type(v, 3, rpg({{8, "total = a"}}));
  EXPECT_EQ(v->doc->textLine(3)->text, rpg({{8, "TOTAL = A"}}));
  // "total = a" has no semicolon, so the statement runs on into this line. Without the show line
  // between them it would be upper-cased too.
  EXPECT_EQ(v->doc->textLine(4)->text, member[3]);
}

TEST_F(RpgParserTest, SwitchesFollowTheirVariablesAndToggle) {
  struct Case {
    const char* value;
    bool on;
  };
  // Of these values just "1" means on; another number, a word and the empty value mean off.
  for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"yes", false}, Case{"", false}}) {
    SCOPED_TRACE(c.value);
    ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", c.value);
    ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_RULER", c.value);
    View* v = open({rpg({{6, "C"}, {26, "SETON"}})});
    EXPECT_EQ(!v->doc->textLine(1)->styles.empty(), c.on);
    EXPECT_EQ(v->doc->elementChangeExit, c.on ? "RPGLEX Q" : "");
    ed().closeAll();
  }
  // Closing all documents clears the variables, so both are set again for the next open.
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_RULER", "1");
  View* v = open({rpg({{6, "C"}, {26, "SETON"}})});
  // Z flips the highlighting and R the ruler exit. Either one acts on the open document at once
  // and is written back to its variable as 1 or 0, so both places are checked.
  EXPECT_EQ(run(v, "Z"), 0);
  EXPECT_TRUE(v->doc->textLine(1)->styles.find_first_not_of('_') == std::string::npos);
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.RPG_TOKEN_HILITE"), "0");
  EXPECT_EQ(run(v, "Z"), 0);
  EXPECT_EQ(v->doc->textLine(1)->styles.substr(0, 6), "AABBBC");
  EXPECT_EQ(run(v, "R"), 0);
  EXPECT_EQ(v->doc->elementChangeExit, "");
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.RPG_AUTO_RULER"), "0");
  // The letter is accepted in lower case as well.
  EXPECT_EQ(run(v, "r"), 0);
  EXPECT_EQ(v->doc->elementChangeExit, "RPGLEX Q");
}

TEST_F(RpgParserTest, CommandLettersReachTheirPlaces) {
  View* v = open({rpg({{6, "C"}, {26, "SETON"}}), rpg({{6, "C"}, {26, "SETOFF"}})});
  struct Case {
    const char* command;
    int result;
    const char* message;  // shown on the message line, "" for none, null: not looked at
  };
  // The result is -1 for an unknown letter and 0 for a handled one. PZZ and IFQQ still give 0
  // without a message, and leading blanks are skipped.
  const Case cases[] = {
      {"X", -1, ""},       {"1", 0, ""},          {"PZZ", 0, ""},      {"IFQQ", 0, ""}, {"p", 0, ""},
      {"L", 0, nullptr},   {"H", 0, nullptr},          {"   S", 0, ""},      {"W", 0, ""},    {"A", 0, ""},
  };
  // A prompt's page is closed at once.
  setModalAnswer([](IFrameWindow& frame) { frame.close(); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Emptied before each command, so that a message left by the previous one is not taken for its
    // own.
    v->messageLine.clear();
    EXPECT_EQ(run(v, c.command, v->doc->textLine(1)), c.result);
    if (c.message) {
      EXPECT_EQ(v->messageLine, c.message);
    }
  }
  setModalAnswer({});
  // Help on the plug-in.
  ed().commandLog.clear();
  run(v, "L");
  EXPECT_EQ(sent("MERROW"), std::vector<std::string>{"MERROW { 3 ZOLRILSH.IDM 12698"});
  // Browse mode refuses the prefix commands with their messages.
  ed().execute(v, nullptr, "READONLY ON");
  for (const auto& [command, message] :
       {std::pair<const char*, const char*>{"P", "Prefix command not allowed in Browse mode"},
        {"IP", "Prefix Command Invalid in Browse Mode"},
        {"D", ""}}) {
    SCOPED_TRACE(command);
    v->messageLine.clear();
    // A refused command returns 0 just as an accepted one does, so the message is the only sign of
    // the refusal.
    EXPECT_EQ(run(v, command, v->doc->textLine(1)), 0);
    EXPECT_EQ(v->messageLine, message);
  }
}

TEST_F(RpgParserTest, HostAliasComesFromTheDocumentName) {
  struct Case {
    std::string name;
    const char* alias;
  };
  // The alias runs from the leading < to the first / or >. Without the < or without a closing > it
  // is LOCAL. The 26 letters are cut to 19, A to S, which take 20 bytes with the ending null.
  const Case cases[] = {
      {"<SYS1>MYLIB/QRPGLESRC(PGM).RPGLE", "SYS1"},
      {"<SYS1/PLX>MYLIB/QRPGLESRC(PGM).RPGLE", "SYS1"},
      {"/home/user/pgm.rpgle", "LOCAL"},
      {"<SYS1 no end", "LOCAL"},
      {"<ABCDEFGHIJKLMNOPQRSTUVWXYZ>LIB/FILE(MBR)", "ABCDEFGHIJKLMNOPQRS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View* v = ed().open(c.name, {""}, "", "SRC");
    // Eight bytes longer than the size a caller has to provide, and filled with '#', so that a
    // write past that size shows as a changed byte.
    char buffer[kHostAliasSize + 8];
    std::memset(buffer, '#', sizeof buffer);
    getHostAlias(&v->ctx, buffer);
    EXPECT_STREQ(buffer, c.alias);
    EXPECT_EQ(buffer[kHostAliasSize], '#');  // nothing written past the caller's buffer
    ed().closeAll();
  }
}

TEST_F(RpgParserTest, TheGuiBuildDiffersWhereItsLanguageDoes) {
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_RULER", "1");
  const Lines member = {
      rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
      rpg({{6, "P"}, {7, "GetPrice"}, {24, "B"}}),
      rpg({{6, "C"}, {7, "/EXEC SQL"}}),
      rpg({{6, "C"}, {26, "BEGACT"}}),
      rpg({{6, "C"}, {26, "DOU"}, {36, "X"}}),
      rpg({{7, "/FREE"}}),
      rpg({{8, "x = 1;"}}),
  };
  struct Case {
    int line;
    std::uint32_t rpg;
    std::uint32_t gui;
    std::string rpgStyles;
    std::string guiStyles;
  };
  // The same bit can mean different things in the two builds, so code that tests a class must know
  // which build set it: 0x08000000 is /EXEC SQL in the RPG build but BEGACT in the GUI build, and
  // 0x04000000 is the start of a procedure in the one and /EXEC SQL in the other. On the F line
  // the GUI build has S in columns 19, 21 and 28-33.
  const Case cases[] = {
      {1, kLine, kLine, "AABBBCHHHHHHHHHHFGFGFGJJJJJFKKKKK", "AABBBCHHHHHHHHHHFGSGSGJJJJJSSSSSS"},
      {2, kLine | kSubroutine | 0x04000000u, kLine | 0x02000000u, "AABBBCHHH", "AABBBCHHH"},
      {3, kLine | 0x08000000u, kLine | 0x04000000u, "AABBBCXXX", "AABBBCXXX"},
      {4, kLine, kLine | 0x08000000u, "AABBBCDDF", "AABBBCDDF"},
      // DOU followed by a blank is extended in both; only the GUI build knows no /FREE.
      {5, kLine | kFlow, kLine | kFlow, "AABBBCDDFEEIIIIIIIIIIIIIILLLLLLLLLLH", "AABBBCDDFEEIIIIIIIIIIIIIILLLLLLLLLLH"},
      {6, kLine, kLine, "AABBBCPPPPP", ""},
      {7, kLine, kLine, "AABBBSS", "______"},
  };
  View* r = open(member, "RPGLE400");
  View* g = open(member, "TOLQA400", (dirs.path() / "GUI.TOLQA").string());
  ASSERT_NE(g->doc->plugin, nullptr) << g->messageLine;
  EXPECT_EQ(g->doc->elementChangeExit, "GUILEX Q");
  for (const Case& c : cases) {
    SCOPED_TRACE(member[c.line - 1]);
    EXPECT_EQ(r->doc->textLine(c.line)->classes, c.rpg);
    EXPECT_EQ(g->doc->textLine(c.line)->classes, c.gui);
    EXPECT_EQ(r->doc->textLine(c.line)->styles.substr(0, c.rpgStyles.size()), c.rpgStyles);
    // An empty expected string compares nothing, so for the /FREE line only the class is checked
    // in the GUI build.
    EXPECT_EQ(g->doc->textLine(c.line)->styles.substr(0, c.guiStyles.size()), c.guiStyles);
  }
  // The GUI build's own letters.
  struct Letter {
    const char* command;
    int rpg;
    int gui;
  };
  // A prompt's page is closed at once.
  setModalAnswer([](IFrameWindow& frame) { frame.close(); });
  // W is known to the RPG build alone, and F gives 1 there but 0 in the GUI build; the other two
  // agree.
  for (const Letter& l : {Letter{"W", 0, -1}, Letter{"F", 1, 0}, Letter{"PZZ", 0, 0}, Letter{"G", -1, -1}}) {
    SCOPED_TRACE(l.command);
    EXPECT_EQ(run(r, l.command, r->doc->textLine(1)), l.rpg);
    EXPECT_EQ(run(g, l.command, g->doc->textLine(1)), l.gui);
  }
  setModalAnswer({});
  ed().commandLog.clear();
  ed().moveCursor(g, g->doc->textLine(1), 3);
  run(g, "H", g->doc->textLine(1));
  EXPECT_EQ(sent("MERROW"), std::vector<std::string>{"MERROW { 4 KAPEILSH.IDM 13067"});
}

TEST_F(RpgParserTest, AStopDuringAParseSwitchesHighlightingOff) {
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  const Lines member = {rpg({{6, "C"}, {26, "SETON"}}), rpg({{6, "C"}, {26, "SETOFF"}}), rpg({{6, "C"}, {26, "ADD"}})};
  View* v = open(member);
  EXPECT_EQ(v->doc->textLine(3)->styles.substr(0, 6), "AABBBC");
  // Raised before A, so the parse that A starts finds the stop waiting. A still returns 0, since a
  // stop costs the colours and not the parse.
  ed().requestStop();
  EXPECT_EQ(run(v, "A"), 0);
  // The parse went on, without colours: every style is gone.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(v->doc->textLine(n)->styles.find_first_not_of('_'), std::string::npos);
    EXPECT_EQ(v->doc->textLine(n)->classes, kLine);
  }
  // The switch is off: toggling turns the colours on again.
  *ed().stopFlag() = 0;
  EXPECT_EQ(run(v, "Z"), 0);
  EXPECT_EQ(v->doc->textLine(3)->styles.substr(0, 6), "AABBBC");
  // Reading 1 here also proves that the stop had put the switch off: from on, Z would have left 0.
  EXPECT_EQ(ed().query(v, nullptr, "GLOBAL.RPG_TOKEN_HILITE"), "1");
}

TEST_F(RpgParserTest, ALargeMemberOpensInReasonableTime) {
  ed().setVariable(nullptr, "GLOBAL.RPG_TOKEN_HILITE", "1");
  // The member grows to 6203 lines, with a long free-form, fixed-form and data region, so a cost
  // that rises steeply with the length of a region would show in the time.
  Lines member = {rpg({{7, "/FREE"}})};
  for (int i = 0; i < 4000; ++i) member.push_back(rpg({{8, "total = total + amount(" + std::to_string(i % 9 + 1) + ");"}}));
  member.push_back(rpg({{7, "/END-FREE"}}));
  for (int i = 0; i < 2000; ++i) member.push_back(rpg({{6, "C"}, {26, "ADD"}, {36, "X"}}));
  member.push_back("**CTDATA TABLE");
  for (int i = 0; i < 200; ++i) member.push_back("ENTRY" + std::to_string(i));
  // Only the open is timed, not the building of the member.
  const auto start = std::chrono::steady_clock::now();
  View* v = open(member);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(v->doc->textLine(2000)->styles.substr(0, 7), "AABBBSS");
  // the sanitizers slow every step tenfold
  constexpr long kLimit = testsupport::kAddressSanitized ? 30000 : 3000;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), kLimit);
}
