// The texts the GUI build shows: its checker's messages come with their text
// from its message library, and help at the cursor names a panel that its
// help library holds.
#include "rpg/rpgparser/tests/parserfixture.h"

#include "platform/classlib/gui/ihelpwin.h"

using editor::View;

namespace {

// The one message a view shows, or an empty one when it shows none or more.
editor::MessageInfo shownFor(const std::vector<editor::MessageInfo>& shown) {
  return shown.size() == 1 ? shown[0] : editor::MessageInfo{};
}

}  // namespace

TEST_F(RpgParserTest, GuiBuildShowsCheckerMessagesWithTheirTexts) {
  const std::string seton = rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}});
  struct Case {
    const char* what;
    std::string line;
    const char* id;    // the id the GUI build shows
    const char* text;  // a part of its text
    bool shared;       // the ILE RPG build gives the same text
  };
  const Case cases[] = {
      {"attribute set without its value", rpg({{6, "C"}, {12, "'EF0001'"}, {26, "SETATR"}, {36, "'TEXT'"}}),
       "RNV5030", "result field is required", false},
      {"unknown specification", rpg({{6, "X"}, {7, "NOT RPG"}}), "RNV0257", "specification type", true},
      {"substring beyond a literal, with two values",
       rpg({{6, "D"}, {7, "Value"}, {24, "C"}, {44, "%SUBST('abcde':6)"}}), "RNV0364", "start 6, length 5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing every document clears the editor's globals.
    ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
    View* gui = open({seton}, "TOLQA400", (dirs.path() / "ORDWIN.GUI").string());
    type(gui, 1, c.line);
    const editor::MessageInfo m = shownFor(ed().messages(gui));
    EXPECT_EQ(m.id, c.id);
    EXPECT_NE(m.text.find(c.text), std::string::npos) << m.text;
    for (const char* placeholder : {"%1", "%2", "&1", "&2"})
      EXPECT_EQ(m.text.find(placeholder), std::string::npos) << m.text;
    if (c.shared) {
      View* ile = open({seton}, "RPGLE400", (dirs.path() / "ORDWIN.RPGLE").string());
      type(ile, 1, c.line);
      const editor::MessageInfo same = shownFor(ed().messages(ile));
      EXPECT_EQ(same.id, "RNF" + std::string(c.id).substr(3));
      EXPECT_EQ(same.text, m.text);
    }
    ed().closeAll();
  }
}

TEST_F(RpgParserTest, HelpAtTheCursorNamesAPanelOfTheHelpLibrary) {
  struct Case {
    const char* docType;
    std::string line;
    unsigned short column;
    const char* command;  // the help command up to the panel number
    const char* title;    // a part of the panel's text
  };
  const Case cases[] = {
      {"RPGLE400", rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}}), 28, "MERROW { 3 ZOLRILSH.IDM ", "SETON"},
      {"RPGLE400", rpg({{6, "C"}, {26, "EVAL"}, {36, "X = %TRIM(Y)"}}), 42, "MERROW { 3 ZOLRILSH.IDM ", "EVAL"},
      {"RPGLE400", rpg({{6, "D"}, {7, "Cust"}, {24, "DS"}, {44, "QUALIFIED"}}), 46, "MERROW { 3 ZOLRILSH.IDM ",
       "Entry of the statement"},
      {"TOLQA400", rpg({{6, "C"}, {26, "CHAIN"}, {36, "CUSTMAST"}}), 27, "MERROW { 4 KAPEILSH.IDM ", "CHAIN"},
      {"TOLQA400", rpg({{6, "C"}, {12, "PSBOK"}, {26, "BEGACT"}, {36, "PRESS"}, {50, "ORDWIN"}}), 30,
       "MERROW { 4 KAPEILSH.IDM ", "BEGACT"},
      {"TOLQA400", rpg({{6, "C"}, {12, "'EF0001'"}, {26, "SETATR"}, {36, "'TEXT'"}, {50, "Name"}}), 28,
       "MERROW { 4 KAPEILSH.IDM ", "Sets an attribute of a part"},
      {"TOLQA400", rpg({{6, "C"}, {12, "'EF0001'"}, {26, "GETATR"}, {36, "'TEXT'"}, {50, "Name"}}), 28,
       "MERROW { 4 KAPEILSH.IDM ", "Reads an attribute of a part"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool gui = std::string(c.docType) == "TOLQA400";
    View* v = open({c.line}, c.docType, (dirs.path() / (gui ? "HELP.GUI" : "HELP.RPGLE")).string());
    ed().commandLog.clear();
    ed().moveCursor(v, v->doc->textLine(1), c.column);
    EXPECT_EQ(run(v, "H", v->doc->textLine(1)), 0);
    const std::vector<std::string> commands = sent("MERROW");
    ASSERT_EQ(commands.size(), 1u);
    const std::string prefix = c.command;
    ASSERT_EQ(commands[0].substr(0, prefix.size()), prefix);
    const unsigned long panel = std::stoul(commands[0].substr(prefix.size()));
    // The help file the command names, from the install tree's help folder.
    const std::string file = prefix.substr(11, prefix.size() - 12);
    IHTMLHelpWindow help(IHTMLHelpWindow::Settings{"", file.c_str()});
    ASSERT_TRUE(help.hasPanel(panel)) << commands[0];
    EXPECT_NE(std::string(help.panelText(panel)).find(c.title), std::string::npos);
    ed().closeAll();
  }
}

TEST_F(RpgParserTest, HelpOnAGuiMessageLineFindsTheMessagesPanel) {
  ed().setVariable(nullptr, "GLOBAL.RPG_AUTO_SYNTAX", "1");
  View* v = open({rpg({{6, "C"}, {26, "SETON"}, {71, "LR"}})}, "TOLQA400", (dirs.path() / "ORDWIN.GUI").string());
  type(v, 1, rpg({{6, "X"}, {7, "NOT RPG"}}));
  auto* message = static_cast<editor::Line*>(v->doc->textLine(1)->next);
  ASSERT_TRUE(message && message->show);
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "H", message), 0);
  EXPECT_EQ(sent("MERROW"), std::vector<std::string>{"MERROW { 3 ZOLRNV40.IDM RNV0257"});
  for (const char* file : {"ZOLRNV40.IDM", "ZOLRNF40.IDM"}) {
    IHTMLHelpWindow help(IHTMLHelpWindow::Settings{"", file});
    ASSERT_TRUE(help.hasPanel(257)) << file;
    EXPECT_NE(std::string(help.panelText(257)).find("specification type"), std::string::npos);
  }
}
