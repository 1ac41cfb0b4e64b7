// Display and printer files through the command-line verifier that lean on
// where the keyword tables let each keyword stand: valid sources written the
// way host programmers write them give no error, and the faults next to them
// are still reported.
#include "dds/ddsverify/tests/verifyrun.h"
#include "scanfixture.h"

namespace {

class KeywordRowsVerify : public DdsVerifyRun {
protected:
  // The findings of severity 20 or more on a source line (the run's own
  // messages, such as the printer rules being outside this system, stand on
  // no line).
  std::vector<DdsFinding> errors() const {
    std::vector<DdsFinding> found;
    for (const DdsFinding& f : findings())
      if (f.severity >= 20 && f.line > 0) found.push_back(f);
    return found;
  }
  std::string errorList() const {
    std::string text;
    for (const DdsFinding& f : errors())
      text += "  DDS" + std::to_string(f.id) + " line " + std::to_string(f.line) + " " + f.text + "\n";
    return text;
  }
};

// An order-entry display file: file-level help, a header record with word
// wrap that is overridden with PUTOVR, help identifiers on constants, both forms
// of RTNCSRLOC, date and time fields, a push-button field, a selection-list
// subfile with its control record, and a message subfile.
std::string orderEntryDisplay() {
  return ddsSourceText({
      kwd("DSPSIZ(24 80 *DS3)"),
      kwd("CA03(03 'Exit')"),
      kwd("HELP"),
      kwd("HLPFULL"),
      kwd("HLPPNLGRP(MAIN ORDHLP)"),
      rec("ORDHDR", "PUTOVR"),
      kwd("OVERLAY"),
      kwd("WRDWRAP"),
      kwd("HOME(90 'Home key')"),
      kwd("RTNCSRLOC(&CSRRCD &CSRFLD)"),
      kwd("RTNCSRLOC(*WINDOW &CSRROW &CSRCOL)"),
      fld("CSRRCD", "10", "A", "H", "", ""),
      fld("CSRFLD", "10", "A", "H", "", ""),
      fld("CSRROW", "3", "S", "H", "", "", "", "0"),
      fld("CSRCOL", "3", "S", "H", "", "", "", "0"),
      cnst("1", "2", "'Order entry'"),
      kwd("HLPID(1)"),
      cnst("1", "30", "'Customer'"),
      kwd("HLPID(2)"),
      fld("CUSNAM", "30", "A", "O", "1", "40", "OVRDTA"),
      dds({{9, "40"}, {45, "OVRATR"}}),
      dds({{9, "40"}, {45, "DSPATR(HI)"}}),
      fld("ORDDAT", "", "L", "B", "2", "2", "DATFMT(*MDY)"),
      kwd("DATSEP('/')"),
      kwd("MAPVAL(('01/01/40' *BLANK))"),
      fld("SHPDAT", "", "L", "B", "3", "2", "DATFMT(*ISO)"),
      fld("SAVDAT", "", "L", "H", "", "", "DATFMT(*YMD)"),
      kwd("DATSEP('-')"),
      fld("ORDTIM", "", "T", "B", "4", "2", "TIMFMT(*HMS)"),
      kwd("TIMSEP('.')"),
      fld("QTY", "5", "Y", "B", "5", "2", "RANGE(1 999)", "0"),
      kwd("CHKMSGID(ORD0001 ORDMSGF &ERRDTA)"),
      fld("ERRDTA", "10", "A", "P", "", ""),
      fld("NOTES", "60", "A", "B", "6", "2", "CNTFLD(30)"),
      kwd("WRDWRAP"),
      fld("PB", "2", "Y", "B", "9", "2", "PSHBTNFLD", "0"),
      kwd("PSHBTNCHC(1 '>Enter' ENTER)"),
      kwd("PSHBTNCHC(2 'F3=Exit' CA03)"),
      kwd("CHCAVAIL((*COLOR WHT))"),
      kwd("CHCUNAVAIL((*COLOR BLU))"),
      rec("LSTSFL", "SFL"),
      kwd("TEXT('Items to choose from')"),
      fld("CHC", "1", "Y", "H", "", "", "SFLCHCCTL", "0"),
      fld("ITEM", "20", "A", "O", "12", "4"),
      fld("OPT", "1", "A", "B", "12", "2", "SFLCSRPRG"),
      rec("LSTCTL", "SFLCTL(LSTSFL)"),
      kwd("TEXT('Item list')"),
      kwd("SFLSIZ(20)"),
      kwd("SFLPAG(5)"),
      kwd("SFLSNGCHC"),
      kwd("PRINT"),
      dds({{9, "31"}, {45, "SFLDSP"}}),
      kwd("SFLDSPCTL"),
      dds({{9, "32"}, {45, "SFLCLR"}}),
      dds({{9, "33"}, {45, "SFLEND(*MORE)"}}),
      fld("TOPRRN", "5", "S", "H", "", "", "SFLSCROLL", "0"),
      cnst("11", "2", "'Item'"),
      rec("MSGSFL", "SFL"),
      kwd("SFLMSGRCD(24)"),
      kwd("TEXT('Program messages')"),
      fld("MSGKEY", "", "", "", "", "", "SFLMSGKEY"),
      fld("PGMQ", "", "", "", "", "", "SFLPGMQ"),
      rec("MSGCTL", "SFLCTL(MSGSFL)"),
      kwd("SFLSIZ(2)"),
      kwd("SFLPAG(1)"),
      kwd("SFLDSP"),
      kwd("SFLDSPCTL"),
      kwd("SFLINZ"),
      dds({{8, "N03"}, {45, "SFLEND"}}),
      fld("PGMQ", "", "", "", "", "", "SFLPGMQ"),
  });
}

TEST_F(KeywordRowsVerify, EverydayDisplayKeywordsGiveNoError) {
  verify(orderEntryDisplay());
  ASSERT_FALSE(events().empty());
  EXPECT_TRUE(errors().empty()) << errorList();
  EXPECT_EQ(finding(7565), nullptr) << "TEXT is the user's note on a message subfile too";
}

// Small files that each use one keyword the way DDS allows it.
TEST_F(KeywordRowsVerify, SmallValidSourcesGiveNoError) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"DUP without parameters", {rec("REC1"), fld("QTY", "5", "Y", "B", "1", "2", "DUP", "0")}},
      {"word wrap for the whole file",
       {kwd("WRDWRAP"), rec("REC1"), fld("NOTES", "60", "A", "B", "1", "2", "CNTFLD(30)")}},
      {"file-level print and home keys with their texts",
       {kwd("PRINT"), kwd("HOME(90 'Home key')"), rec("REC1", "SETOF(91 'Reset')"),
        fld("F1", "5", "A", "B", "1", "2")}},
      {"the control field of a multiple-choice list",
       {rec("S1", "SFL"), fld("CHC", "1", "Y", "H", "", "", "SFLCHCCTL", "0"), fld("ITEM", "20", "A", "O", "5", "4"),
        rec("C1", "SFLCTL(S1)"), kwd("SFLSIZ(10)"), kwd("SFLPAG(5)"), kwd("SFLMLTCHC"), kwd("SFLDSP"),
        kwd("SFLDSPCTL")}},
      {"push buttons that start a new line, with and without their key",
       {rec("REC1"), fld("PB", "2", "Y", "B", "3", "2", "PSHBTNFLD", "0"), kwd("PSHBTNCHC(1 '>Save' ENTER)"),
        kwd("PSHBTNCHC(2 'F3=Exit' CA03 *SPACEB)"), kwd("PSHBTNCHC(3 'Cancel' *SPACEB)")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(ddsSourceText(c.lines));
    ASSERT_FALSE(events().empty());
    EXPECT_TRUE(errors().empty()) << errorList();
  }
}

// Faults beside the valid uses: what the tables now allow is still refused
// where DDS refuses it, and the date and time rules run on L and T fields.
TEST_F(KeywordRowsVerify, FaultsNextToTheAllowedUsesAreReported) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int id;
    int line;
  };
  const std::string header = rec("REC1");
  const Case cases[] = {
      {"RTNCSRLOC twice in the same form",
       {header, kwd("RTNCSRLOC(&R1 &F1)"), kwd("RTNCSRLOC(&R1 &F1)"), fld("R1", "10", "A", "H", "", ""),
        fld("F1", "10", "A", "H", "", "")},
       7492, 3},
      {"HLPID on a named field", {header, fld("F1", "5", "A", "B", "1", "2", "HLPID(1)")}, 7552, 2},
      {"OVRDTA in a record without PUTOVR", {header, fld("F1", "5", "A", "O", "1", "2", "OVRDTA")}, 7615, 2},
      {"DATSEP with a standard date format",
       {header, fld("D1", "", "L", "B", "1", "2", "DATFMT(*ISO)"), kwd("DATSEP('-')")}, 7549, 3},
      {"DATFMT on a character field", {header, fld("C1", "10", "A", "B", "1", "2", "DATFMT(*MDY)")}, 7554, 2},
      {"TIMSEP with a standard time format",
       {header, fld("T1", "", "T", "B", "1", "2", "TIMFMT(*USA)"), kwd("TIMSEP(':')")}, 7549, 3},
      {"MAPVAL without pairs", {header, fld("D1", "", "L", "B", "1", "2", "MAPVAL(X)")}, 7494, 2},
      {"CHCAVAIL on a character field", {header, fld("C1", "5", "A", "B", "1", "2", "CHCAVAIL((*COLOR WHT))")},
       7554, 2},
      {"SFLCHCCTL on an input field",
       {rec("S1", "SFL"), fld("C1", "1", "Y", "B", "5", "2", "SFLCHCCTL", "0"), rec("C1", "SFLCTL(S1)"),
        kwd("SFLSIZ(10)"), kwd("SFLPAG(5)"), kwd("SFLDSP")},
       7552, 2},
      {"a push button's choice with a fifth value",
       {header, fld("PB", "2", "Y", "B", "3", "2", "PSHBTNFLD", "0"),
        kwd("PSHBTNCHC(1 'OK' CF12 *SPACEB *SPACEB)")},
       7516, 3},
      {"WRDWRAP in a help specification", {header, dds({{17, "H"}, {45, "HLPARA(1 1 2 80)"}}), kwd("WRDWRAP"),
                                          fld("F1", "5", "A", "B", "1", "2")},
       7486, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(ddsSourceText(c.lines));
    const DdsFinding* f = finding(c.id);
    ASSERT_NE(f, nullptr) << events();
    EXPECT_EQ(f->line, c.line);
  }
}

// The mapped values of a date or time field are checked against its format
// and separator, value by value: the program value and the system value of
// each pair. The expanded listing shows the pairs as written.
TEST_F(KeywordRowsVerify, MapvalPairsAreCheckedAgainstTheDateFormat) {
  verify(ddsSourceText({rec("REC1"), fld("D1", "", "L", "B", "1", "2", "DATFMT(*MDY)"),
                        kwd("MAPVAL(('01/01/40' *BLANK) +"), kwd("('12/31/39' *CUR))"),
                        fld("T1", "", "T", "B", "2", "2", "TIMFMT(*HMS)"), kwd("TIMSEP('.')"),
                        kwd("MAPVAL(('00.00.00' *BLANK))")}));
  EXPECT_TRUE(errors().empty()) << errorList();
  // Once in the source, once in the expanded source.
  const std::string pair = "MAPVAL(('00.00.00' *BLANK))";
  const size_t first = listing().find(pair);
  ASSERT_NE(first, std::string::npos) << listing();
  EXPECT_NE(listing().find(pair, first + 1), std::string::npos) << listing();
  verify(ddsSourceText({rec("REC1"), fld("D1", "", "L", "B", "1", "2", "DATFMT(*MDY)"),
                        kwd("MAPVAL(('2040-01-01' *BLANK))")}));
  ASSERT_EQ(errors().size(), 1u) << errorList();
  EXPECT_EQ(errors()[0].line, 3);
  EXPECT_EQ(errors()[0].startColumn, 53);
}

// A report with the date, time and page number edited, boxes with and
// without a line colour, and date and time fields.
TEST_F(KeywordRowsVerify, PrinterSystemFieldsEditedAndBoxesGiveNoError) {
  verify(ddsSourceText({
             rec("HEADER", "SKIPB(1)"),
             cnst("", "2", "'Order report'"),
             cnst("", "60", "DATE"),
             kwd("EDTCDE(Y)"),
             cnst("", "70", "TIME"),
             kwd("EDTWRD('  :  :  ')"),
             cnst("", "100", "PAGNBR"),
             kwd("EDTCDE(Z)"),
             rec("FRAME"),
             kwd("BOX(0.5 0.5 3.5 8.5 *NARROW)"),
             kwd("BOX(1 1 10 5 0.1 (*COLOR RED))"),
             kwd("BOX(&TOP &LEFT &BOT &RIGHT *MEDIUM)"),
             fld("TOP", "5", "S", "P", "", "", "", "3"),
             fld("LEFT", "5", "S", "P", "", "", "", "3"),
             fld("BOT", "5", "S", "P", "", "", "", "3"),
             fld("RIGHT", "5", "S", "P", "", "", "", "3"),
             rec("DETAIL", "SPACEA(1)"),
             fld("ORDNO", "7", "S", "", "", "2", "EDTCDE(Z)", "0"),
             fld("ODATE", "", "L", "", "", "12", "DATFMT(*MDY)"),
             kwd("DATSEP('/')"),
             fld("OTIME", "", "T", "", "", "24", "TIMFMT(*HMS)"),
         }),
         "PRTF");
  ASSERT_FALSE(events().empty());
  EXPECT_TRUE(errors().empty()) << errorList();
}

TEST_F(KeywordRowsVerify, PrinterBoxWithTooManyValuesIsReported) {
  verify(ddsSourceText({rec("FRAME"), kwd("BOX(1 1 10 5 *NARROW (*COLOR RED) X)"), fld("F1", "5", "A", "", "", "2")}),
         "PRTF");
  const DdsFinding* f = finding(7516);
  ASSERT_NE(f, nullptr) << events();
  EXPECT_EQ(f->line, 2);
}

}  // namespace
