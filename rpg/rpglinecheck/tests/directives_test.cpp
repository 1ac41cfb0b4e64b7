// Compiler directives checked by ile_sc_check: the directive word, each
// directive's operands, and the embedded SQL delimiters.
#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::LineCase;
using linechecktest::LineCheck;

TEST_F(LineCheck, DirectivesAndTheirOperands) {
  const LineCase cases[] = {
      {at({{7, "/COPY"}, {13, "QRPGLESRC,CUSTDEFS"}}), {}},
      {at({{7, "/copy"}, {13, "qrpglesrc,custdefs"}}), {}},
      {at({{6, "C"}, {7, "/INCLUDE"}, {16, "MYLIB/QRPGLESRC,X"}}), {}},
      {at({{7, "/TITLE"}, {14, "Order entry"}}), {}},
      {at({{7, "/COPYX"}, {14, "QRPGLESRC,X"}}), {"106@1:6+74"}},
      {at({{7, "/PRINT"}}), {"106@1:6+74"}},
      {at({{6, "C/EXECUTE"}}), {"106@1:6+74"}},
      // /EJECT: columns 13-49 blank.
      {at({{7, "/EJECT"}}), {}},
      {at({{7, "/EJECT"}, {50, "note"}}), {}},
      {at({{7, "/EJECT"}, {49, "x"}}), {"107@1:12+37"}},
      // /SPACE: an optional count 1-112 in columns 14-16.
      {at({{7, "/SPACE"}}), {}},
      {at({{7, "/SPACE"}, {14, "3"}}), {}},
      {at({{7, "/SPACE"}, {14, "112"}}), {}},
      {at({{7, "/SPACE"}, {16, "3"}}), {"111@1:13+3"}},
      {at({{7, "/SPACE"}, {14, "113"}}), {"111@1:13+3"}},
      {at({{7, "/SPACE"}, {14, "0"}}), {"111@1:13+3"}},
      {at({{7, "/SPACE"}, {14, "2A"}}), {"111@1:13+3"}},
      {at({{7, "/SPACE"}, {14, "2"}, {20, "x"}}), {"107@1:16+33"}},
      // /DEFINE, /UNDEFINE: one condition name.
      {at({{7, "/DEFINE"}, {15, "DEBUG"}}), {}},
      {at({{7, "/UNDEFINE"}, {17, "DEBUG"}}), {}},
      {at({{7, "/DEFINE"}}), {"475@1:14+1"}},
      {at({{7, "/DEFINE"}, {15, "*DEBUG"}}), {"477@1:14+6"}},
      {at({{7, "/DEFINE"}, {15, "NOT"}}), {"477@1:14+3"}},
      {at({{7, "/DEFINE"}, {15, "9LIVES"}}), {"477@1:14+6"}},
      {at({{7, "/DEFINE"}, {15, "DEBUG TRACE"}}), {"107@1:19+61"}},
      // /IF, /ELSEIF: [NOT] DEFINED(name).
      {at({{7, "/IF DEFINED(DEBUG)"}}), {}},
      {at({{7, "/IF NOT DEFINED(DEBUG)"}}), {}},
      {at({{7, "/IF DEFINED ( DEBUG )"}}), {}},
      {at({{7, "/ELSEIF DEFINED(*ILERPG)"}}), {}},
      {at({{7, "/IF DEFINED DEBUG)"}}), {"142@1:17+1"}},
      {at({{7, "/IF DEFINED(DEBUG"}}), {"143@1:23+1"}},
      {at({{7, "/IF DEFINED()"}}), {"476@1:18+1"}},
      {at({{7, "/IF"}}), {"474@1:10+10"}},
      {at({{7, "/IF EXISTS(DEBUG)"}}), {"474@1:10+10"}},
      {at({{7, "/IF NOT"}}), {"474@1:14+10"}},
      {at({{7, "/IF DEFINED(DEBUG) X"}}), {"107@1:24+56"}},
      // /ELSE, /ENDIF, /EOF: nothing after the word up to column 80.
      {at({{7, "/ELSE"}}), {}},
      {at({{7, "/ENDIF"}, {81, "past column 80"}}), {}},
      {at({{7, "/ELSE"}, {20, "x"}}), {"107@1:12+68"}},
      {at({{7, "/ENDIF"}, {14, "x"}}), {"107@1:13+67"}},
      {at({{7, "/EOF"}, {12, "x"}}), {"107@1:11+69"}},
      // /FREE, /END-FREE: nothing after the word up to column 104.
      {at({{7, "/FREE"}}), {}},
      {at({{7, "/END-FREE"}}), {}},
      {at({{7, "/FREE"}, {100, "x"}}), {"107@1:12+92"}},
      {at({{7, "/END-FREE"}, {17, "x"}}), {"107@1:15+89"}},
      // The embedded SQL delimiters are no directives and give no message.
      {at({{6, "C/EXEC SQL"}}), {}},
      {at({{6, "C/END-EXEC"}}), {}},
  };
  run(cases);
}

// The statement walks run the same check quietly: a faulty directive line
// reports nothing there and ends the statement.
TEST_F(LineCheck, QuietDirectiveCheckRecordsNothing) {
  open({at({{6, "D"}, {7, "Rate"}, {24, "S"}, {39, "5P 3"}}), at({{7, "/SPACE"}, {14, "999"}}),
        at({{6, "D"}, {44, "INZ(1)"}})});
  EXPECT_EQ(check(3), kCheckClean);
  EXPECT_EQ(result.message_count, 0);
  EXPECT_EQ(result.main_line, line(3));
  // A valid /SPACE is passed over.
  open({at({{6, "D"}, {7, "Rate"}, {24, "S"}, {39, "5P 3"}}), at({{7, "/SPACE"}, {14, "2"}}),
        at({{6, "D"}, {44, "INZ(1)"}})});
  EXPECT_EQ(check(3), kCheckClean);
  EXPECT_EQ(result.main_line, line(1));
}

}  // namespace
