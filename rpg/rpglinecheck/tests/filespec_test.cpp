// File description statements checked through ile_sc_check: the fixed
// columns, their combinations, the keywords of each device and the checks
// that need both.
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCase;
using linechecktest::LineCheck;

// A case given to run() is opened as a document of its own one line. Its briefs are compared as an
// ordered list, and the result code has to agree: kCheckClean for an empty list, kCheckMessages
// otherwise.
class FileLines : public LineCheck {
protected:
  // A file line from its columns 7-43 and keywords.
  static std::string file(const char* name, const char* columns17to43, const char* keywords = "") {
    // at() counts columns from 1 but the briefs count from 0, so the type in column 17 is start
    // 16, the device in column 36 is 35 and the first keyword in column 44 is 43. Later parts
    // overwrite earlier ones: a name of more than ten characters loses its tail to the text placed
    // at column 17. Without keywords the line is still padded to 43 columns.
    return at({{6, "F"}, {7, name}, {17, columns17to43}, {44, keywords}});
  }
};

// Blanks in these strings are significant, as each character stands for one column from 17 on. In
// "IF   F100          DISK" the length fills columns 23-25, the left of its five-column field, and
// gives 96 at 22+5; two blanks before the 100 move it to columns 25-27 and the line passes.
TEST_F(FileLines, FixedColumns) {
  // Messages are expected in the order they are stored, which is not column order: the SEQ line
  // gives 603 for column 34 before 618 for column 17. One wrong column can also bring several
  // messages: format X gives 572 for itself, 574 for the length field and 769 for the K.
  run({
      {file("CUSTMAS", "IF   E           K DISK"), {}},
      {file("QPRINT", "O    F  132        PRINTER", "OFLIND(*INOF)"), {}},
      {file("SALESIN", "IP   F   80        DISK"), {}},
      {file("ORDLIN", "IF   F   80     8AIDISK", "KEYLOC(1)"), {}},
      {file("HIST", "UF A F  100     6AIDISK", "KEYLOC(1)"), {}},
      {file("DSPF", "CF   E             WORKSTN", "SFILE(SFL01:RRN) INFDS(DSPINFO)"), {}},
      {file("TABFILE", "IT   F   10        DISK"), {}},
      // Everything blank but a keyword: the type becomes O (column 18
      // blank), so no designation message follows.
      {at({{6, "F"}, {44, "USROPN"}}),
       {"770@1:6+10", "581@1:35+7", "568@1:16+1", "572@1:21+1", "574@1:22+5"}},
      {file("QPRINT", "I    F  132        PRINTER"), {"618@1:16+1"}},
      {file("QPRINT", "OF   F  132        PRINTER"), {"602@1:17+1"}},
      {file("CUSTMAS", "IF   F  100        DISK"), {}},
      {file("CUSTMAS", "IF   F100          DISK"), {"96@1:22+5"}},
      {file("CUSTMAS", "IF   F00000        DISK"), {"574@1:22+5"}},
      {file("CUSTMAS", "IF   E  100      K DISK"), {"574@1:22+5"}},
      {file("CUSTMAS", "IF   F  100      AIDISK"), {"576@1:28+5"}},
      {file("CUSTMAS", "IF   F  100       IDISK"), {"817@1:33+1", "576@1:28+5"}},
      {file("CUSTMAS", "IF   F  100    17PIDISK"), {"818@1:33+1"}},
      {file("RAF", "IR   F   10     3 TDISK"), {"803@1:22+5", "867@1:6+10"}},
      {file("CUSTMAS", "IF   E           K DISKX"), {"581@1:35+7"}},
      {file("CUSTMAS", "XF   E           K DISK"), {"568@1:16+1"}},
      {file("CUSTMAS", "IX   E           K DISK"), {"667@1:17+1"}},
      {file("CUSTMAS", "I    E           K DISK"), {"674@1:17+1"}},
      {file("CUSTMAS", "IFE  E           K DISK"), {"607@1:18+1"}},
      {file("QPRINT", "O  A F  132        PRINTER"), {"594@1:19+1"}},
      {file("CUSTMAS", "IF  AE           K DISK"), {"608@1:20+1"}},
      {file("CUSTMAS", "IF   X           K DISK"), {"572@1:21+1", "574@1:22+5", "769@1:33+1"}},
      {file("CUSTMAS", "IF   E           KIDISK"), {"766@1:34+1"}},
      {file("CUSTMAS", "IF   E           K DISK   X"), {"584@1:42+1"}},
      {file("CUSTMAS", "UF   E           K SEQ"), {"603@1:33+1", "618@1:16+1"}},
      {file("'CUST'", "IF   E           K DISK"), {"567@1:6+6"}},
      {file("UDATE", "IF   E           K DISK"), {"776@1:6+5"}},
      // A SPECIAL file's refused address type skips the limits check.
      {file("SPECF", "IF   F  100L     A SPECIAL", "PGMNAME('X')"), {"596@1:33+1"}},
      {file("SPECF", "IF   F  100L       SPECIAL", "PGMNAME('X')"), {"605@1:27+1"}},
  });
}

// The fixed columns decide which keywords a line may have, so a keyword is tried on more than one
// kind of line. PREFIX passes with format E and gives 832 with F; OFLIND(*INOA) passes with F and
// gives 582 with E.
TEST_F(FileLines, Keywords) {
  // A keyword's start is 43 plus its offset in the keyword text: in "FORMLEN(66) FORMOFL(70)" the
  // 70 is at offset 20, hence 63+2. Quotes count in the length, so eleven letters in quotes give
  // 13. When a needed keyword is absent there is nothing of it to point at: FORMLEN without
  // FORMOFL is marked on FORMLEN, and SPECIAL without PGMNAME on the file name field.
  run({
      {file("CUSTMAS", "UF   E           K DISK", "USROPN EXTFILE('MYLIB/CUSTMAS')"), {}},
      {file("CUSTMAS", "UF   E           K DISK", "COMMIT(CMTFLAG) BLOCK(*NO)"), {}},
      {file("CUSTMAS", "IF   E           K DISK", "EXTMBR('*first') RENAME(CR:CUSTREC)"), {}},
      {file("CUSTMAS", "IF   E           K DISK", "PREFIX(CM_) IGNORE(HIST) INFSR(*PSSR)"), {}},
      {file("CUSTMAS", "IF   E           K DISK", "USROPN USROPN"), {"839@1:50+6"}},
      {file("CUSTMAS", "IF   E           K DISK", "IGNORE(A) IGNORE(B)"), {}},
      {file("CUSTMAS", "IF   E           K DISK", "IGNORE(A) INCLUDE(B)"), {"847@1:53+7"}},
      {file("CUSTMAS", "IF   F  100        DISK", "PREFIX(X)"), {"832@1:43+6"}},
      {file("CUSTMAS", "IF   F  100        DISK", "KEYLOC(5)"), {"777@1:43+6"}},
      {file("QPRINT", "O    F  132        PRINTER", "FORMLEN(66) FORMOFL(70)"), {"800@1:63+2"}},
      {file("QPRINT", "O    F  132        PRINTER", "FORMLEN(66)"), {"802@1:43+7"}},
      {file("DSPF", "CF   E             WORKSTN", "SFILE(SFL01:RRN) SFILE(SFL01:RRN2)"), {"643@1:66+5"}},
      {file("CUSTMAS", "IF   E           K DISK", "INFDS(INFO)"), {}},
      {file("DSPF", "CF   E             WORKSTN", "INFDS(INFO) SAVEDS(INFO)"), {"757@1:62+4"}},
      {file("CUSTMAS", "IF   E           K DISK", "EXTMBR('ABCDEFGHIJK')"), {"660@1:50+13"}},
      {file("SPECF", "IF   F  100        SPECIAL"), {"841@1:6+10"}},
      {file("CUSTMAS", "IF   F  100        DISK", "BLOCK(*YES) RECNO(RRN)"), {"851@1:55+5"}},
      {file("CUSTMAS", "IF   E           K DISK", "SFILE(A:B)"), {"822@1:43+5"}},
      {file("CUSTMAS", "IF   E           K DISK", "BLOCK(*MAYBE)"), {"755@1:49+6", "434@1:55+1"}},
      {file("CUSTMAS", "IF   E           K DISK", "DATFMT(*ISO)"), {"834@1:43+6"}},
      {file("CUSTMAS", "IF   F  100        DISK", "DATFMT(*HMS)"), {"442@1:50+4"}},
      {file("QPRINT", "O    F  132        PRINTER", "OFLIND(*INOA)"), {}},
      {file("QPRINT", "O    F  132        PRINTER", "OFLIND(*INL1)"), {"582@1:50+5"}},
      {file("QPRINT", "O    E             PRINTER", "OFLIND(*INOA)"), {"582@1:50+5"}},
      {file("CUSTMAS", "IF   E           K DISK", "INFSR(SR1) INFDS(SR1)"), {"757@1:60+3"}},
      {file("CUSTMAS", "IF   E           K DISK", "RENAME(CUSTR:UDATE)"), {"775@1:56+5"}},
      {file("CUSTMAS", "IF   E           K DISK", "PREFIX(' CM_')"), {"95@1:50+6"}},
      // Zero is no key location and no indicator count.
      {file("ORDLIN", "IF   F   80     8AIDISK", "KEYLOC(0)"), {"587@1:50+1"}},
      {file("DSPF", "CF   E             WORKSTN", "MAXDEV(*FILE) SAVEIND(0)"), {"784@1:65+1"}},
      {file("DSPF", "CF   E             WORKSTN", "MAXDEV(*FILE) SAVEIND(1)"), {}},
      // Format names are one name whatever their case.
      {file("CUSTMAS", "IF   E           K DISK", "INCLUDE(fmt) INCLUDE(FMT)"), {"786@1:64+3"}},
  });
}

// Statements as users write them: none gives a message.
TEST_F(FileLines, ValidStatementsGiveNoMessage) {
  std::vector<LineCase> cases;
  // Each line is checked without the others, so RAFDATA(CUSTMAS) has to pass although its document
  // holds no statement for CUSTMAS.
  for (const std::string& line : {
           file("CUSTMAS", "IF   E           K DISK", "RENAME(CUSTR:CUSTREC) PREFIX('C_')"),
           file("CUSTMAS", "UF A E           K DISK", "COMMIT INFDS(FileInfo) INFSR(*PSSR)"),
           file("ORDERS", "O    E             DISK", "BLOCK(*YES)"),
           file("HISTORY", "IF   E             DISK", "EXTFILE(HistName) EXTMBR(HistMbr)"),
           file("DSPF", "CF   E             WORKSTN", "SFILE(SFL01:Rrn) INDDS(Indicators)"),
           file("DSPF", "CF   E             WORKSTN", "MAXDEV(*FILE) DEVID(WsId) SAVEIND(50)"),
           file("QPRINT", "O    F  132        PRINTER", "OFLIND(*INOF) FORMLEN(66) FORMOFL(60)"),
           file("QPRINT", "O    F  132        PRINTER", "PRTCTL(Ctl:*COMPAT)"),
           file("SPECF", "IF   F  100        SPECIAL", "PGMNAME('RDSPEC') PLIST(SpecParms)"),
           file("RAFILE", "IR   F    8     4A DISK", "RAFDATA(CUSTMAS)"),
           file("ADDRS", "IR   F    3     3 TDISK", "RAFDATA(CUSTMAS)"),
           file("CUSTMAS", "IF   E           K DISK", "IGNORE(HIST:OLD)"),
           file("KEYED", "IF   F  100     8AIDISK", "KEYLOC(5)"),
           file("DATES", "IF   F   50    10DIDISK", "DATFMT(*ISO)"),
       })
    cases.push_back({line, {}});
  // The vector goes to the span overload of run(); the empty expected lists make it demand
  // kCheckClean for each line.
  run(cases);
}

TEST_F(FileLines, ContinuationLinesCarryKeywords) {
  // USROPN stands once on each continuation line, so the duplicate shows up only if the keywords
  // of both lines are taken as one statement.
  open({file("DSPF", "CF   E             WORKSTN", "SFILE(SFL01:RRN)"), at({{6, "F"}, {44, "INFDS(INFO) USROPN"}}),
        at({{6, "F"}, {44, "USROPN"}})});
  // The given line is the middle one: the check needs the file line above it and the last line
  // below it to find the fault.
  EXPECT_EQ(check(2), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"839@3:43+6"}));
  // The continuation line checked alone is not a statement of its own.
  EXPECT_EQ(check(3, 1), kCheckClean);
}

}  // namespace
