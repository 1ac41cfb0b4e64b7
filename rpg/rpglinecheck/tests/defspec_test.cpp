// Definition statements checked through ile_sc_check: the fixed columns of
// each definition type, the keywords, their combinations and parameters,
// and the checks that need both.
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCase;
using linechecktest::LineCheck;

class DefinitionLines : public LineCheck {
protected:
  // A definition line: name from column 7, type in 24-25, the columns
  // 26-43 as one text, keywords from 44.
  // The fixed fields as written: from (or a special word), to or length,
  // data type and decimal positions, each placed in its columns.
  struct fixed {
    std::string from, length, type, decimals;
  };
  static std::string def(const char* name, const char* type, const fixed& f = {}, const char* keywords = "") {
    const auto right = [](const std::string& text, int width) {
      return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
    };
    const std::string from = !f.from.empty() && f.from[0] == '*' ? f.from : right(f.from, 7);
    return at({{6, "D"}, {7, name}, {24, type}, {26, from}, {33, right(f.length, 7)}, {40, f.type},
               {41, right(f.decimals, 2)}, {44, keywords}});
  }
};

TEST_F(DefinitionLines, FixedColumns) {
  run({
      {def("Count", "S", {"", "10", "I", "0"}), {}},
      {def("Amount", "S", {"", "11", "P", "2"}, "INZ(1234.50)"), {}},
      {def("Name", "S", {"", "30", "A", ""}, "VARYING"), {}},
      {def("When", "S", {"", "", "D", ""}, "DATFMT(*USA) INZ(D'2024-02-29')"), {}},
      {def("Flag", "S", {"", "", "N", ""}, "INZ(*ON)"), {}},
      {def("Ptr", "S", {"", "", "*", ""}, "INZ(%ADDR(Buffer))"), {}},
      {def("MAX", "C", {}, "500"), {}},
      {def("Size", "C", {}, "%SIZE(Record_t)"), {}},
      {def("Customer", "DS", {}, "QUALIFIED INZ"), {}},
      {def("", "DS", {}, "INZ"), {}},
      {def("  Street", "", {"1", "30", "A", ""}), {}},
      {def("  Status", "", {"11", "15", "S", "0"}), {}},
      {def("  ItemNo", "", {"1", "6", "", ""}), {}},
      {def("  PgmStatus", "", {"*STATUS", "", "", ""}), {}},
      {def("  PgmName", "", {"  *PROC", "", "", ""}), {}},
      {def("GetPrice", "PR", {"", "11", "P", "2"}, "EXTPROC('GETPRICE')"), {}},
      {def("Main", "PR", {}, "EXTPGM('PARMS')"), {}},
      {def("", "PI", {}), {}},
      {def("  amount", "", {"", "11", "P", "2"}, "CONST"), {}},
      {def("  Text", "", {"", "80", "A", ""}, "CONST OPTIONS(*VARSIZE)"), {}},
      {def("Count", "DX", {"", "10", "I", "0"}), {"932@1:23+2"}},
      {def("Bin", "S", {"", "12", "B", "0"}), {"268@1:32+7"}},
      {def("Int", "S", {"", "7", "I", "0"}), {"314@1:32+7"}},
      {def("Int", "S", {"", "10", "I", "2"}), {"316@1:40+2"}},
      {def("Pkd", "S", {"", "11", "P", ""}), {"1080@1:40+2"}},
      {def("Pkd", "S", {"", "3", "P", "5"}), {"279@1:40+2"}},
      {def("Chr", "S", {"", "10", "A", "2"}), {"1079@1:40+2"}},
      {def("Chr", "S", {"", "10", "X", ""}), {"930@1:39+1"}},
      {def("Ptr", "S", {"", "10", "*", ""}), {"275@1:32+7"}},
      {def("Chr", "S", {"", "10", "Q", ""}), {"930@1:39+1"}},
      {def("Nothing", "S"), {"1041@1:6+15"}},
      {def("", "S", {"", "10", "A", ""}), {"931@1:6+15"}},
      {def("UDATE", "S", {"", "6", "S", "0"}), {"940@1:6+5"}},
      {def("Two Words", "S", {"", "10", "A", ""}), {"119@1:10+11"}},
      {def("Count", "S", {"1", "10", "I", "0"}), {"1164@1:25+7"}},
      {def("MAX", "C"), {"1326@1:6+15"}},
      {def("MAX", "C", {"", "5", "", ""}, "500"), {"1323@1:25+18"}},
      {def("Big", "DS", {"", "70000", "", ""}), {"1121@1:32+7"}},
      {at({{6, "D"}, {22, "E"}, {24, "DS"}}), {"1139@1:21+1"}},
      {at({{6, "D"}, {7, "Info"}, {23, "X"}, {24, "DS"}}), {"1126@1:22+1"}},
      {def("  Field", "", {"5", "8", "I", "0"}), {}},
      {def("  Field", "", {"5", "7", "I", "0"}), {"1183@1:6+15"}},
      {def("  Code", "", {"*STATIS", "", "", ""}), {"1186@1:25+14"}},
      {def("  Code", "", {"8", "5", "A", ""}), {"1182@1:32+7"}},
  });
}

TEST_F(DefinitionLines, KeywordsTogether) {
  run({
      {def("Arr", "S", {"", "10", "A", ""}, "DIM(10) DIM(20)"), {"937@1:51+3"}},
      {def("Arr", "S", {"", "10", "A", ""}, "DIM(10) ASCEND DESCEND"), {"948@1:58+7"}},
      {def("Fld", "S", {"", "10", "A", ""}, "IMPORT NOOPT"), {"957@1:50+5"}},
      {def("Fld", "S", {"", "10", "A", ""}, "NOOPT IMPORT"), {}},
      {def("Fld", "S", {"", "10", "A", ""}, "OVERLAY(X)"), {"1163@1:43+7"}},
      {def("Fld", "S", {"", "10", "A", ""}, "UNKNOWN"), {"934@1:43+7"}},
      {def("Arr", "S", {"", "10", "A", ""}, "CTDATA"), {"1025@1:43+6"}},
      {def("Arr", "S", {"", "10", "A", ""}, "DIM(10) PERRCD(5)"), {"979@1:51+6"}},
      {def("Arr", "S", {"", "5", "P", "0"}, "DIM(10) CTDATA EXTFMT(P)"), {"1074@1:58+6"}},
      {def("TABX", "S", {"", "10", "A", ""}, "DIM(10) BASED(P)"), {"1093@1:51+5"}},
      {def("Arr", "S", {"", "200", "A", ""}, "DIM(10) CTDATA PERRCD(1)"), {"1057@1:32+7", "1044@1:58+6"}},
      {def("Arr", "S", {"", "30", "A", ""}, "DIM(10) CTDATA PERRCD(4)"), {"1044@1:58+6"}},
      {def("Ptr", "S", {"", "", "*", ""}, "DIM(5) CTDATA"), {"1085@1:50+6"}},
      {def("Orders", "DS", {}, "QUALIFIED DIM(20)"), {}},
      {def("Batch", "DS", {}, "LIKEDS(Order_t) DIM(5)"), {}},
      {def("Order_t", "DS", {}, "QUALIFIED TEMPLATE"), {}},
      // Those are taken in the order real programs write them; the other
      // order is refused, and TEMPLATE belongs to a data structure only.
      {def("Batch", "DS", {}, "DIM(5) LIKEDS(Order_t)"), {"951@1:50+6"}},
      {def("Orders", "DS", {}, "DIM(20) QUALIFIED"), {"951@1:51+9"}},
      {def("Fld", "S", {"", "10", "A", ""}, "TEMPLATE"), {"1163@1:43+8"}},
      {def("Orders", "DS", {}, "DIM(5) ALIGN"), {"951@1:50+5"}},
      {def("Orders", "DS", {}, "ALIGN DIM(5)"), {"1011@1:49+3"}},
      {def("Pgm", "PR", {}, "EXTPROC(*JAVA:'cls':'meth') OPDESC"), {"1313@1:71+6"}},
      {def("Pgm", "PR", {"", "10", "A", ""}, "EXTPGM('PGM')"), {"1226@1:43+6"}},
      {def("Pgm", "PR", {}, "DIM(5)"), {"1258@1:43+3"}},
      {def("Pgm", "PR", {}, "STATIC"), {"1331@1:43+6"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DATFMT(*ISO)"), {"1088@1:43+6"}},
      {def("Fld", "S", {"", "10", "P", "0"}, "CCSID(13488)"), {"1300@1:43+5"}},
      {def("Day", "S", {"", "7", "D", ""}), {"301@1:32+7"}},
      // A length from positions is checked as well, at the positions.
      {def("  SubD", "", {"1", "11", "D", ""}), {"301@1:25+14"}},
      {def("  SubD", "", {"1", "10", "D", ""}), {}},
      {def("  SubT", "", {"1", "9", "T", ""}), {"303@1:25+14"}},
      {def("  SubZ", "", {"1", "20", "Z", ""}), {"305@1:25+14"}},
      {def("  SubZ", "", {"1", "26", "Z", ""}), {}},
      {def("  p", "", {"", "10", "P", "0"}, "OPTIONS(*STRING)"), {"991@1:51+7", "990@1:51+7"}},
      {def("  p", "", {"", "10", "A", ""}, "VALUE OPTIONS(*OMIT)"), {"1224@1:57+5"}},
      {def("  p", "", {"", "10", "A", ""}, "OPTIONS(*OMIT:*OMIT)"), {"1215@1:57+5"}},
      {def("  p", "", {"", "10", "A", ""}, "CONST OPTIONS(*STRING)"), {"991@1:57+7"}},
      // A line of a subfield or parameter may be either: INZ after OPTIONS
      // conflicts with it (the verifier, knowing a parameter, refuses INZ
      // there); EXPORT belongs to neither.
      {def("  p", "", {"", "10", "A", ""}, "OPTIONS(*NOPASS) INZ(X)"), {"1209@1:60+3"}},
      {def("  p", "", {"", "10", "A", ""}, "OPTIONS(*NOPASS) EXPORT"), {"1219@1:60+6"}},
      {def("Fld", "S", {"", "10", "P", "0"}, "VARYING"), {"999@1:43+7"}},
      {def("Fld", "S", {"", "10", "A", ""}, "LIKE(Other)"), {"1037@1:43+4"}},
      {def("Fld", "S", {}, "LIKE(Fld)"), {"1070@1:48+3"}},
      // Only FROMFILE limits its file name to 10 characters.
      {def("Arr", "S", {"", "10", "A", ""}, "DIM(10) FROMFILE(ARRAYFILE01)"), {"1050@1:60+11"}},
      {def("Arr", "S", {"", "10", "A", ""}, "DIM(9) CTDATA TOFILE(ARRAYFILE01)"), {}},
      {def("Ds", "DS", {}, "LIKEDS(Ds)"), {"1012@1:50+2"}},
      // A parameter or subfield may take the item of its own name, and a
      // subfield may take a structure and then overlay another (not the
      // other way round).
      {def("  Fld", "", {}, "CONST LIKE(Fld)"), {}},
      {def("  Ds", "", {}, "LIKEDS(Ds)"), {}},
      {def("  Addr", "", {}, "LIKEDS(Addr_t) OVERLAY(Raw)"), {}},
      {def("  Addr", "", {}, "OVERLAY(Raw) LIKEDS(Addr_t)"), {"981@1:56+6"}},
      {def("Fld", "S", {"", "10", "A", ""}, "BASED(Fld)"), {"1071@1:49+3"}},
      {def("  Fld", "", {"1", "10", "A", ""}, "OVERLAY(Ds)"), {"1200@1:43+7"}},
      {def("Ds", "DS", {}, "DIM(5) QUALIFIED OCCURS(3)"), {"951@1:50+9", "951@1:60+6"}},
  });
}

TEST_F(DefinitionLines, ParameterValues) {
  run({
      {def("Fld", "S", {"", "10", "A", ""}, "DIM(0)"), {"1061@1:47+1"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DIM(32768)"), {"1061@1:47+5"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DIM(MAX_ITEMS)"), {}},
      {def("Fld", "S", {"", "10", "A", ""}, "EXTFMT(X)"), {"1058@1:50+1"}},
      {def("Arr", "S", {"", "10", "A", ""}, "DIM(2) CTDATA EXTFMT(X)"), {"1058@1:64+1"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DTAARA(*LDA)"), {}},
      {def("Fld", "S", {"", "2000", "A", ""}, "DTAARA(*LDA)"), {"1132@1:50+4"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DTAARA(*XYZ)"), {"969@1:50+4"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DTAARA(MYAREA)"), {}},
      {def("Fld", "S", {"", "10", "A", ""}, "DTAARA(AVERYLONGNAME)"), {"971@1:50+13"}},
      {def("Fld", "S", {"", "10", "A", ""}, "EXPORT('ext_name')"), {}},
      {def("Fld", "S", {"", "10", "A", ""}, "EXPORT(X'C100')"), {"1289@1:50+7"}},
      {def("Fld", "S", {"", "10", "A", ""}, "CCSID(*DFT)"), {"1300@1:43+5"}},
      {def("Fld", "S", {"", "10", "C", ""}, "CCSID(65536)"), {"1298@1:49+5"}},
      {def("Pgm", "PR", {}, "EXTPROC(*JAVA:'cls')"), {"1303@1:43+7"}},
      {def("Pgm", "PR", {}, "EXTPROC(*XYZ)"), {"1216@1:51+4", "434@1:55+1"}},
      {def("Pgm", "PR", {}, "EXTPROC(*NEW)"), {"1309@1:51+4"}},
      {def("Pgm", "PR", {}, "EXTPROC(*CL)"), {"1303@1:43+7"}},
      {def("Pgm", "PR", {}, "EXTPROC(*CL:'pgm')"), {}},
      {def("Fld", "S", {"", "3", "I", "0"}, "INZ(127)"), {}},
      {def("Fld", "S", {"", "3", "I", "0"}, "INZ(128)"), {"1030@1:47+3"}},
      {def("Fld", "S", {"", "3", "I", "0"}, "INZ(-128)"), {}},
      {def("Fld", "S", {"", "10", "U", "0"}, "INZ(4294967295)"), {}},
      {def("Fld", "S", {"", "10", "U", "0"}, "INZ(4294967296)"), {"1030@1:47+10"}},
      {def("Fld", "S", {"", "5", "P", "2"}, "INZ(1234.5)"), {"1030@1:47+6"}},
      {def("Fld", "S", {"", "5", "P", "2"}, "INZ(1.234)"), {"1091@1:47+5"}},
      {def("Fld", "S", {"", "10", "I", "0"}, "INZ(1.5)"), {"1069@1:47+3"}},
      {def("Fld", "S", {"", "3", "A", ""}, "INZ('ABCD')"), {"1030@1:47+6"}},
      {def("Fld", "S", {"", "3", "A", ""}, "INZ(5)"), {"1028@1:47+1"}},
      {def("Fld", "S", {"", "", "D", ""}, "INZ(T'12.00.00')"), {"1028@1:47+11"}},
      {def("Fld", "S", {"", "", "N", ""}, "INZ('2')"), {"1028@1:47+3"}},
      {def("Fld", "S", {"", "", "Z", ""}, "INZ(*SYS)"), {}},
      {def("Fld", "S", {"", "", "Z", ""}, "INZ(*SYS) EXPORT"), {"1034@1:47+4"}},
      {def("Ds", "DS", {}, "INZ(*LIKEDS)"), {"1143@1:47+7"}},
      {def("Ds", "DS", {}, "INZ(5)"), {"1143@1:47+1"}},
      {def("Fld", "S", {"", "10", "A", ""}, "DATFMT(*HMS)"), {"442@1:50+4"}},
      {def("Fld", "S", {"", "", "T", ""}, "TIMFMT(*MDY)"), {"444@1:50+4"}},
      {def("  sub", "", {"", "10", "A", ""}, "OVERLAY(Ds:0)"), {}},
      {def("  sub", "", {"", "10", "A", ""}, "OVERLAY(Ds:*NEXT)"), {}},
      {def("  sub", "", {"", "10", "A", ""}, "OVERLAY(Ds:-1)"), {"1082@1:54+2"}},
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(F) PREFIX(XY_:2)"}}), {}},
      // The file may be qualified by its library, also in a literal.
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME('MYLIB/CUSTFILE')"}}), {}},
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(MYLIB/CUSTFILE)"}}), {}},
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(MYLIB/)"}}), {"976@1:51+6"}},
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(A/B/C)"}}), {"976@1:51+5"}},
      // A data area named by a literal is a later form the verifier reports too.
      {def("Fld", "S", {"", "10", "A", ""}, "DTAARA('LASTORDNO')"), {"971@1:50+11"}},
      {def("Ds", "DS", {}, "PREFIX(XY_:2)"), {"1148@1:43+6"}},
      // A name in a literal that is not left-adjusted is a warning; the name
      // is still taken.
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(CUST) PREFIX(' XY')"}}), {"95@1:64+5"}},
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(CUST) PREFIX('X Y')"}}), {"1152@1:64+5"}},
      {at({{6, "D"}, {7, "Ds"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(F) PREFIX(XY_:12)"}}), {"1284@1:65+2"}},
  });
}

// LIKE of a name whose attributes the statement itself knows: an indicator
// name makes an indicator, PAGE and date names a number without decimal
// positions; the initial value is judged against those attributes.
TEST_F(DefinitionLines, LikeOfIndicatorPageAndDateNames) {
  run({
      {def("Flag", "S", {"", "", "", ""}, "LIKE(*IN01) INZ(*ON)"), {}},
      {def("Flag", "S", {"", "", "", ""}, "LIKE(*IN01) INZ('2')"), {"1028@1:59+3"}},
      {def("Flag", "S", {"", "", "", ""}, "INZ('1') LIKE(*IN99)"), {}},
      {def("Flag", "S", {"", "+1", "", ""}, "LIKE(*IN01)"), {"313@1:43+4"}},
      {def("Pg", "S", {"", "", "", ""}, "LIKE(PAGE) INZ(9999)"), {}},
      {def("Pg", "S", {"", "", "", ""}, "LIKE(PAGE) INZ(10000)"), {"1030@1:58+5"}},
      {def("Pg", "S", {"", "+2", "", ""}, "LIKE(PAGE1) INZ(100000)"), {}},
      {def("Pg", "S", {"", "", "", ""}, "LIKE(PAGE) INZ('A')"), {"1028@1:58+3"}},
      {def("Pg", "S", {"", "", "", ""}, "LIKE(PAGE) INZ(1.5)"), {"1091@1:58+3"}},
      {def("Today", "S", {"", "", "", ""}, "LIKE(UDATE) INZ(123456)"), {}},
      {def("Today", "S", {"", "", "", ""}, "LIKE(UDATE) INZ(1234567)"), {"1030@1:59+7"}},
      {def("Pg", "S", {"", "", "", ""}, "LIKE(PAGE) DTAARA(*LDA)"), {"969@1:54+6"}},
      {def("Pg", "S", {"", "", "", ""}, "DTAARA(*PDA) LIKE(PAGE2)"), {"969@1:43+6"}},
      {def("Pg", "S", {"", "", "", ""}, "LIKE(PAGE) DTAARA(MYAREA)"), {}},
      {def("Copy", "S", {"", "", "", ""}, "LIKE(Amount) DTAARA(*LDA)"), {}},
      {def("Copy", "S", {"", "", "", ""}, "LIKE(Amount) INZ('text')"), {}},
      {def("Copy", "S", {"", "", "", ""}, "LIKE('Amount')"), {"1038@1:48+8"}},
  });
}

// Forms the verifier takes beside the faulty forms next to them: *HIVAL and
// *LOVAL on dates, times and timestamps; LIKEDS as a return value; a Java
// constructor's object of its EXTPROC class.
TEST_F(DefinitionLines, ValuesAndReturnsTheVerifierTakes) {
  run({
      {def("Low", "S", {"", "", "D", ""}, "INZ(*LOVAL)"), {}},
      {def("High", "S", {"", "", "T", ""}, "INZ(*HIVAL)"), {}},
      {def("Low", "S", {"", "", "Z", ""}, "INZ(*LOVAL)"), {}},
      {def("Blank", "S", {"", "", "Z", ""}, "INZ(*BLANKS)"), {"1028@1:47+7"}},
      {def("Zero", "S", {"", "", "D", ""}, "INZ(*ZEROS)"), {"1028@1:47+6"}},
      {def("Rows", "PR", {}, "LIKEDS(Row) DIM(20)"), {}},
      {def("Rows", "PR", {}, "DIM(20)"), {"1258@1:43+3"}},
      {def("NewFile", "PR", {"", "", "O", ""}, "EXTPROC(*JAVA:'a.F':*CONSTRUCTOR)"), {}},
      {def("GetFile", "PR", {"", "", "O", ""}, "EXTPROC(*JAVA:'a.F':'get')"), {"1335@1:6+15"}},
  });
}

// Statements as users write them: none gives a message.
TEST_F(DefinitionLines, ValidStatementsGiveNoMessage) {
  std::vector<LineCase> cases;
  for (const std::string& line : {
           def("Blanks", "S", {"", "10", "A", ""}, "INZ(*BLANKS)"),
           def("High", "S", {"", "10", "P", "0"}, "INZ(*HIVAL)"),
           def("Neg", "S", {"", "5", "P", "2"}, "INZ(-1.5)"),
           def("Small", "S", {"", "10", "I", "0"}, "INZ(-1)"),
           def("Ptr", "S", {"", "", "*", ""}, "INZ(*NULL)"),
           def("ProcP", "S", {"", "", "*", ""}, "PROCPTR INZ(%PADDR('X'))"),
           def("Arr", "S", {"", "10", "A", ""}, "DIM(100) ASCEND"),
           def("Tab", "S", {"", "3", "A", ""}, "DIM(12) CTDATA PERRCD(12)"),
           def("Copy", "S", {"", "", "", ""}, "LIKE(Arr) INZ(0)"),
           def("Rel", "S", {"", "+2", "", ""}, "LIKE(Amount)"),
           def("DueDate", "S", {"", "", "D", ""}, "DATFMT(*MDY/)"),
           def("Stamp", "S", {"", "", "Z", ""}, "INZ(Z'2024-01-31-08.15.00.000000')"),
           def("Text", "C", {}, "'Total:'"),
           def("Minus", "C", {}, "-1"),
           def("Hex", "C", {}, "X'00'"),
           def("Buffer", "DS", {"", "100", "", ""}),
           def("Dyn", "DS", {}, "BASED(Ptr) QUALIFIED"),
           at({{6, "D"}, {7, "Psds"}, {23, "S"}, {24, "DS"}, {44, "NOOPT"}}),
           at({{6, "D"}, {7, "Vendor"}, {22, "E"}, {24, "DS"}, {44, "EXTNAME(VENDMAST:VENDR) PREFIX(V_)"}}),
           at({{6, "D"}, {7, "  VName"}, {22, "E"}, {44, "EXTFLD(VNNAME)"}}),
           def("  Part", "", {"", "3", "A", ""}, "OVERLAY(Buffer:1)"),
           def("GetName", "PR", {"", "30", "A", ""}, "EXTPROC('getName')"),
           def("  Id", "", {"", "10", "I", "0"}, "VALUE"),
           def("  Opt", "", {"", "10", "A", ""}, "OPTIONS(*NOPASS:*OMIT) CONST"),
           def("  Str", "", {"", "", "*", ""}, "VALUE OPTIONS(*STRING)"),
       })
    cases.push_back({line, {}});
  run(cases);
}

TEST_F(DefinitionLines, StatementsOverSeveralLines) {
  open({at({{6, "D"}, {7, "CalculateOrderTotal..."}}),
        at({{6, "D"}, {24, "PR"}, {33, "     11P 2"}}),
        at({{6, "D"}, {44, "EXTPROC('CALCTOTAL')"}}),
        at({{6, "D"}, {44, "EXTPROC('AGAIN')"}})});
  EXPECT_EQ(check(2), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"937@4:43+7"}));
  // With the single-line flag (a range check passes each statement's
  // first line) the continuation lines are still read; a continuation
  // line checked alone is no statement.
  EXPECT_EQ(check(1, 1), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"937@4:43+7"}));
  EXPECT_EQ(check(3, 1), kCheckClean);
}

// A name continued with "..." goes on in columns 7-21 of the next line only:
// the rest of that line is the statement's, here a constant's literal that
// itself continues.
TEST_F(DefinitionLines, LongNameEndsWhereItsNextLineHasNoName) {
  open({at({{6, "D"}, {7, "ClassName..."}}), at({{6, "D"}, {24, "C"}, {44, "'org.sample-"}}),
        at({{6, "D"}, {44, ".Workbook'"}})});
  for (long n : {1, 2, 3}) {
    EXPECT_EQ(check(n), kCheckClean) << n;
    EXPECT_EQ(briefs(), briefs_t{}) << n;
  }
  // Text after the name's continuation in its columns is still reported.
  open({at({{6, "D"}, {7, "LongName..."}}), at({{6, "D"}, {7, "Part X"}, {24, "S"}, {33, "     10"}})});
  EXPECT_EQ(check(2), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"119@2:11+10"}));
}


}  // namespace
