// The layout of RPG lines, classified on the editor's documents: fixed-form
// specifications, directives, SQL, compile-time data markers and free-form
// blocks; and the valid corpus, in which no line is left unknown.
#include <filesystem>
#include <fstream>

#include "rpg/rpgparser/parserstate.h"
#include "rpg/rpgparser/tests/parserfixture.h"

using namespace rpgparser;
using Lines = std::vector<std::string>;

namespace {

// Classifies every line of the member in order, as a parse does.
std::vector<LineLayout> classifyAll(editor::View* v) {
  std::vector<LineLayout> out;
  for (editor::Line* l : v->doc->textLines()) out.push_back(ClassifyLineText(&v->ctx, l, l->text.c_str()));
  return out;
}

}  // namespace

TEST_F(RpgParserTest, EachSpecificationLineGetsItsLayout) {
  struct Case {
    std::string text;
    LineLayout layout;
  };
  const Case cases[] = {
      {"** ", CompileTimeData},
      {"**CTDATA MONTHS", CompileTimeData},
      {"**ftrans ", CompileTimeData},
      {"**X", CommentLine},
      {rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}}), ControlSpec},
      {rpg({{6, "H"}, {7, "* control"}}), CommentLine},
      {rpg({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}), FileSpec},
      {rpg({{6, "F"}, {44, "RENAME(CUSTR:CUSTREC)"}}), FileKeywords},
      {rpg({{6, "D"}, {7, "Total"}, {24, "S"}, {33, "11P 2"}}), DefinitionSpec},
      {rpg({{6, "D"}, {44, "INZ('ABC')"}}), DefinitionKeywords},
      {rpg({{6, "D"}, {7, "CustomerBalanceTotal..."}}), DefinitionLongName},
      {rpg({{6, "D"}, {7, "CustomerBalance... S"}}), DefinitionSpec},
      {rpg({{6, "P"}, {7, "GetPrice"}, {24, "B"}}), ProcedureSpec},
      {rpg({{6, "P"}, {7, "GetCustomerPrice..."}}), ProcedureLongName},
      {rpg({{6, "I"}}), InputRecord},
      {rpg({{6, "I"}, {7, "CUSTREC"}, {21, "01"}}), InputExternalRecord},
      {rpg({{6, "I"}, {7, "CUSTREC"}, {17, "NS"}, {21, "01"}, {24, "1 C1"}}), InputRecord},
      {rpg({{6, "I"}, {16, "AND"}, {24, "2 C2"}}), InputRecordAndOr},
      {rpg({{6, "I"}, {16, " OR"}, {24, "2 C2"}}), InputRecordAndOr},
      {rpg({{6, "I"}, {37, "1"}, {42, "10"}, {49, "NAME"}}), InputField},
      {rpg({{6, "I"}, {21, "CUSNAM"}, {49, "NAME"}}), InputExternalField},
      {rpg({{6, "C"}, {12, "TOTAL"}, {26, "ADD"}, {36, "AMOUNT"}, {50, "TOTAL"}}), CalcSpec},
      {rpg({{6, "C"}, {26, "EVAL"}, {36, "TOTAL = TOTAL + 1"}}), CalcExtended},
      {rpg({{6, "C"}, {26, "IF(E)"}}), CalcExtended},
      {rpg({{6, "C"}, {26, "IF"}, {36, "A > B"}}), CalcExtended},
      {rpg({{6, "C"}, {12, "A"}, {26, "IFEQ"}, {36, "B"}}), CalcSpec},
      {rpg({{6, "C"}, {12, "A"}, {26, "DOUEQ"}, {36, "B"}}), CalcSpec},
      {rpg({{6, "C"}, {26, "FOR"}, {36, "I = 1 TO 10"}}), CalcExtended},
      {rpg({{6, "C"}, {36, "AND B = C"}}), CalcExtendedContinuation},
      {rpg({{6, "C"}}), CalcSpec},
      {rpg({{6, "C"}, {7, "/EXEC SQL"}}), SqlLine},
      {rpg({{6, "C"}, {7, "+ SELECT * FROM CUST"}}), SqlLine},
      {rpg({{6, "C"}, {7, "/END-EXEC"}}), SqlLine},
      {rpg({{6, "C"}, {7, "/COPY QRPGLESRC,PROTOS"}}), CompilerDirective},
      {rpg({{7, "/free"}}), CompilerDirective},
      {rpg({{7, "/END-FREE"}}), CompilerDirective},
      {rpg({{7, "/IF DEFINED(X)"}}), CompilerDirective},
      {rpg({{7, "/EJECT"}}), CompilerDirective},
      {rpg({{7, "/NOTADIRECTIVE"}}), UnknownLine},
      {rpg({{6, "O"}, {7, "QPRINT"}, {17, "E"}, {30, "HEADING"}}), OutputRecord},
      {rpg({{6, "O"}, {16, "AND"}, {21, "N99"}}), OutputRecordAndOr},
      {rpg({{6, "O"}, {7, "CUSTREC"}, {17, "E"}, {18, "ADD"}}), OutputRecordAddDel},
      {rpg({{6, "O"}, {30, "NAME"}, {47, "30"}}), OutputField},
      {rpg({{6, "O"}, {53, "'continued'"}}), OutputFieldContinuation},
      {rpg({{6, "O"}}), OutputRecord},
      {"", CommentLine},
      {rpg({{1, "00010"}, {7, "*"}, {8, " a comment"}}), CommentLine},
      {rpg({{1, "00010"}, {7, "hello"}}), UnknownLine},
      {rpg({{8, "// a comment"}}), CommentLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    editor::View* v = open({c.text});
    EXPECT_EQ(int{ClassifyLineText(&v->ctx, v->doc->textLine(1), c.text.c_str())}, int{c.layout});
    ed().closeAll();
  }
}

TEST_F(RpgParserTest, LinesInsideAFreeFormBlockAreFreeCalc) {
  const Lines member = {
      rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}}),  // 1
      rpg({{7, "/FREE"}}),                            // 2
      rpg({{8, "chain custno custmast;"}}),            // 3
      "",                                              // 4
      rpg({{8, "// note"}}),                           // 5
      rpg({{8, "x = y +"}}),                           // 6
      rpg({{7, "/END-FREE"}}),                         // 7
      rpg({{8, "x = 1;"}}),                            // 8
      rpg({{8, "// after"}}),                          // 9
  };
  editor::View* v = open(member);
  const std::vector<LineLayout> expected = {CalcExtended, CompilerDirective, FreeCalc, FreeCalc,        FreeCalc,
                                            FreeCalc,     CompilerDirective, UnknownLine, CommentLine};
  EXPECT_EQ(classifyAll(v), expected);
  // The block state follows the last lines seen, and the flag the last answer.
  EXPECT_EQ(LastFreeLine(&v->ctx), v->doc->textLine(2));
  EXPECT_EQ(LastEndFreeLine(&v->ctx), v->doc->textLine(7));
  ClassifyLineText(&v->ctx, v->doc->textLine(3), v->doc->textLine(3)->text.c_str());
  EXPECT_TRUE(GetFreeFormFlag());
  // A line the editor removed is never given back as the block's start.
  ed().userDeleteLine(v, v->doc->textLine(2));
  EXPECT_EQ(LastFreeLine(&v->ctx), nullptr);
  EXPECT_EQ(LastEndFreeLine(&v->ctx), v->doc->textLine(6));
}

TEST_F(RpgParserTest, NoLineOfTheValidCorpusIsLeftUnknown) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(RPG_CORPUS_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".rpgle" && ext != ".sqlrpgle")) continue;
    ++files;
    std::ifstream in(entry.path());
    Lines lines;
    for (std::string l; std::getline(in, l);) {
      // A member on the host has no byte-order mark; a PC copy may.
      if (lines.empty() && l.rfind("\xEF\xBB\xBF", 0) == 0) l.erase(0, 3);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
    editor::View* v = open(lines, "RPGLE400", entry.path().string());
    const std::vector<LineLayout> layouts = classifyAll(v);
    bool data = false;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      data = data || layouts[i] == CompileTimeData;
      if (data) continue;  // the tables' contents are not source
      EXPECT_NE(int{layouts[i]}, int{UnknownLine}) << entry.path().filename() << ":" << i + 1 << " [" << lines[i] << "]";
    }
    ed().closeAll();
  }
  EXPECT_GT(files, 30u);
}
