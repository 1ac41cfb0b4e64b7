// The ruler follows the cursor line (with its tab fields when asked), and
// format lines are inserted into the member as show lines.
#include "rpg/rpgparser/tests/parserfixture.h"

using editor::View;

namespace {

const std::string kOutputFieldRuler =
    ".....O..............N01N02N03Field+++++++++YB.End++PConstant/Editword/DTformat++Comments++++++++++++";
const std::string kCalcRuler =
    ".....CL0N01Factor1+++++++Opcode(E)+Factor2+++++++Result++++++++Len++D+HiLoEq....Comments++++++++++++";

}  // namespace

TEST_F(RpgParserTest, TheRulerAndFieldsFollowTheCursorLine) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_RULER", "1");
  ed().setVariable(nullptr, "Global.Fields", "on");
  const std::vector<std::string> member = {
      rpg({{6, "O"}, {30, "NAME"}, {47, "30"}}),
      rpg({{6, "C"}, {7, "* comment"}}),
      "** ",
      rpg({{6, "C"}, {26, "ADD"}}),
  };
  View* v = open(member);
  struct Case {
    int line;
    std::string ruler;
    std::string fields;
  };
  // The cursor starts on the first line: each case moves it to another.
  const Case cases[] = {
      {2, ".........1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",
       "FIELDS 1 "},
      {1, kOutputFieldRuler, "FIELDS 21 30 44 45 47 52 53 81 "},
      {4, "** .+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....+....0",
       "FIELDS 1 4 6 10 20 30 40 50 60 70 80 90 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ed().commandLog.clear();
    ed().moveCursor(v, v->doc->textLine(c.line), 1);
    ed().runPending(v);
    EXPECT_EQ(sent("SET RULERTEXT"), std::vector<std::string>{"SET RULERTEXT " + c.ruler});
    EXPECT_EQ(sent("SET FIELDS"), std::vector<std::string>{"SET " + c.fields});
  }
  ed().setVariable(nullptr, "Global.Fields", "");
}

TEST_F(RpgParserTest, FormatLinesAreInsertedAsShowLines) {
  const std::string add = rpg({{6, "C"}, {26, "ADD"}});
  const std::string sub = rpg({{6, "C"}, {26, "SUB"}});
  View* v = open({add, sub});
  // What the document holds: show lines with their prefix entry, text lines cut to 12.
  auto lines = [&] {
    std::vector<std::string> out;
    for (tele* e = v->doc->rec.head.next; e; e = e->next) {
      auto* l = static_cast<editor::Line*>(e);
      out.push_back((l->show ? "show " + l->prefixEntry + " " : std::string()) + l->text.substr(0, 12));
    }
    return out;
  };
  const std::string calc = "show FMTC " + kCalcRuler.substr(0, 12);
  // F on the first line puts the format line before it; the line stays the
  // same element.
  editor::Line* first = v->doc->textLine(1);
  EXPECT_EQ(run(v, "F", v->doc->textLine(1)), 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{calc, add.substr(0, 12), sub.substr(0, 12)}));
  EXPECT_EQ(v->doc->textLine(1), first);
  // F on a line below a format line replaces it; FD gives the definition's.
  EXPECT_EQ(run(v, "FD", v->doc->textLine(1)), 1);
  const std::string definition = "show FMTD .....DName++";
  EXPECT_EQ(lines(), (std::vector<std::string>{definition, add.substr(0, 12), sub.substr(0, 12)}));
  // An unknown code inserts nothing.
  EXPECT_EQ(run(v, "FQQ", v->doc->textLine(2)), 0);
  EXPECT_EQ(lines().size(), 3u);
  // On a show line the command is refused with a message.
  v->messageLine.clear();
  ed().moveCursor(v, static_cast<editor::Line*>(v->doc->rec.head.next), 1);
  run(v, "F", static_cast<editor::Line*>(v->doc->rec.head.next));
  EXPECT_EQ(v->messageLine, "Prefix command not allowed on this line");
  EXPECT_EQ(lines().size(), 3u);
}

// A format line is no change of the member: QUIT still ends the document.
// A member changed before stays changed, an edit after the format line
// counts, and the lines IF adds for typing are changes of their own.
TEST_F(RpgParserTest, AFormatLineLeavesAnUnchangedMemberUnchanged) {
  const std::string add = rpg({{6, "C"}, {26, "ADD"}});
  const std::string sub = rpg({{6, "C"}, {26, "SUB"}});
  struct Case {
    const char* what;
    std::vector<std::string> commands;  // on line 1 but where a number leads: "2 F"
    bool editBefore, editAfter;
    bool changed;
  } const cases[] = {
      {"F on the first line", {"F"}, false, false, false},
      {"F on a later line", {"2 F"}, false, false, false},
      {"F then FD replacing it", {"F", "FD"}, false, false, false},
      {"FC on the first line", {"FC"}, false, false, false},
      {"a member changed before", {"F"}, true, false, true},
      {"an edit after the format line", {"F"}, false, true, true},
      {"IF adds a line to type on", {"IF"}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View* v = open({add, sub});
    if (c.editBefore) type(v, 2, rpg({{6, "C"}, {26, "MULT"}}));
    for (const std::string& command : c.commands) {
      const long line = command[0] == '2' ? 2 : 1;
      ed().moveCursor(v, v->doc->textLine(line), 1);
      EXPECT_EQ(run(v, command.substr(line == 2 ? 2 : 0), v->doc->textLine(line)), 1);
    }
    if (c.editAfter) type(v, 1, rpg({{6, "C"}, {26, "Z-ADD"}}));
    EXPECT_EQ(ed().query(v, nullptr, "MODIFIED"), c.changed ? "ON" : "OFF");
    EXPECT_EQ(ed().execute(v, nullptr, "QUIT") == kEditOk, !c.changed);
    ed().closeAll();
  }
}

TEST_F(RpgParserTest, PrefixCommandIfInsertsBelowAndAddsLines) {
  const std::string add = rpg({{6, "C"}, {26, "ADD"}});
  View* v = open({add});
  ed().execute(v, nullptr, "READONLY ON");
  // Browse mode refuses the prefix command.
  EXPECT_EQ(run(v, "IF", v->doc->textLine(1)), 0);
  ed().execute(v, nullptr, "READONLY OFF");
  ed().moveCursor(v, v->doc->textLine(1), 1);
  EXPECT_EQ(run(v, "IF", v->doc->textLine(1)), 1);
  std::vector<std::string> shown;
  for (tele* e = v->doc->rec.head.next; e; e = e->next) {
    auto* l = static_cast<editor::Line*>(e);
    shown.push_back((l->show ? "show " + l->prefixEntry + " " : std::string()) + l->text.substr(0, 12));
  }
  // The format line below the line, then a new line of two blanks for the user to type on.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], add.substr(0, 12));
  EXPECT_EQ(shown[1], "show FMTC " + kCalcRuler.substr(0, 12));
  EXPECT_EQ(shown[2].find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(v->column, 6);
}

TEST_F(RpgParserTest, ACountTypedWithIfAddsThatManyLines) {
  const std::string add = rpg({{6, "C"}, {26, "ADD"}});
  View* v = open({add});
  ed().execute(v, v->doc->textLine(1), "SET PREFIXENTRY IFCX12");
  ed().moveCursor(v, v->doc->textLine(1), 1);
  EXPECT_EQ(run(v, "IFCX9", v->doc->textLine(1)), 1);
  // The prefix entry is cleared; the extended-factor-2 format line stands
  // below the line, followed by the 12 lines asked for.
  EXPECT_EQ(ed().query(v, v->doc->textLine(1), "PREFIXENTRY").find_first_not_of(' '), std::string::npos);
  auto* format = static_cast<editor::Line*>(v->doc->textLine(1)->next);
  ASSERT_TRUE(format && format->show);
  EXPECT_EQ(format->prefixEntry, "FMTCX");
  EXPECT_EQ(format->text.substr(0, 40), ".....CL0N01Factor1+++++++Opcode(E)+Exten");
  EXPECT_EQ(v->doc->textLines().size(), 13u);
  EXPECT_EQ(v->column, 6);
}
