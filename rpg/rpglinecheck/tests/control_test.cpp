// Control statements checked through ile_sc_check: the keywords, their
// values, and statements over several H lines.
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

struct ControlCase {
  const char* keywords;
  briefs_t expected;
};

TEST_F(LineCheck, ControlKeywordsAndTheirValues) {
  const ControlCase cases[] = {
      {"DFTACTGRP(*NO) ACTGRP('QILE') OPTION(*SRCSTMT:*NODEBUGIO)", {}},
      {"NOMAIN DATFMT(*ISO) TIMFMT(*HMS:) DATEDIT(*YMD/)", {}},
      {"CCSID(*GRAPH:65535) CCSID(*UCS2:13488) BNDDIR('QC2LE':'MYLIB/MYDIR')", {}},
      {"DECEDIT('0,') CURSYM('$') TEXT(*BLANK) COPYNEST(32) GENLVL(20) INTPREC(10)", {}},
      {"ALWNULL(*USRCTL) AUT(*USE) SRTSEQ(*LANGIDSHR) LANGID(*JOBRUN)", {}},
      {"AUT(*ALL)", {}},
      {"AUT(*NONE)", {"531@1:10+5"}},
      {"USRPRF(*OWNER) THREAD(*SERIALIZE) SRTSEQ('QSYS/QLA10025')", {}},
      {"OPTION(*XREF:*NOXREF)", {"533@1:19+7"}},
      {"CCSID(*GRAPH:65535) CCSID(*GRAPH:37)", {"495@1:32+6"}},
      {"DATEDIT(*YMD) DATEDIT(*DMY)", {"503@1:20+7"}},
      {"INTPREC(30)", {"543@1:14+2"}},
      {"GENLVL(21)", {"532@1:13+2"}},
      {"COPYNEST(0)", {"510@1:15+1"}},
      {"DECEDIT('1.')", {"504@1:14+4"}},
      {"TEXT(*BLANKS)", {"541@1:11+7"}},
      {"NOMAIN(1)", {"502@1:12+1", "502@1:13+1", "456@1:14+1"}},
      {"DFTACTGRP", {"428@1:6+9"}},
      // An unknown word is a parameter of the wrong kind; the parser then
      // recovers up to the next keyword.
      {"DFTACTGRP(*MAYBE)", {"517@1:16+6", "434@1:22+1"}},
      {"DFTACTGRP(*DATE)", {"517@1:16+5"}},
      {"DATFMT(*HMS)", {"442@1:13+4"}},
      {"DATFMT(*CYMD)", {"447@1:13+5"}},
      {"DATFMT(*ISO0)", {"449@1:13+5"}},
      // A period follows *ISO as a time separator, which no date takes.
      {"DATFMT(*ISO.)", {"443@1:13+5"}},
      {"DATEDIT(*ISO)", {"493@1:14+4"}},
      {"TIMFMT(*MDY)", {"444@1:13+4"}},
      {"ACTGRP('MY GROUP')", {"464@1:13+10"}},
      {"ACTGRP('ABCDEFGHIJK')", {"467@1:13+13"}},
      {"ACTGRP('')", {"519@1:13+2"}},
      {"BNDDIR(QC2LE)", {"518@1:13+5"}},
      {"CURSYM('C')", {"491@1:13+3"}},
      {"INDENT('ABC')", {"540@1:13+5"}},
      {"DATFMT(*ISO) SOMETHING(1)", {"502@1:19+9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keywords);
    open({at({{6, "H"}, {7, c.keywords}})});
    const int code = check(1);
    EXPECT_EQ(briefs(), c.expected);
    EXPECT_EQ(code, c.expected.empty() ? kCheckClean : kCheckMessages);
  }
}

TEST_F(LineCheck, ControlStatementOverSeveralLines) {
  open({
      at({{6, "H"}, {7, "DFTACTGRP(*NO)"}}),
      at({{6, "H"}, {7, "DFTACTGRP(*YES) OPTION(*SRCSTMT"}}),
      at({{6, "H"}, {7, ":*SRCSTMT)"}}),
      at({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
  });
  for (long given : {1L, 2L, 3L}) {
    SCOPED_TRACE(given);
    EXPECT_EQ(check(given), kCheckMessages);
    // A keyword given again on a later line, a pair value given twice.
    EXPECT_EQ(briefs(), (briefs_t{"503@2:6+9", "533@3:7+8"}));
    EXPECT_EQ(range(), (std::vector<long>{1, 1, 3, 4}));
  }
}

}  // namespace
