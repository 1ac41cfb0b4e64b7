// Printer sources through the real verifier, which loads this library by
// name: the events file's records of the scanner's findings, with the texts
// and severities of the scanner's own message numbers.
#include <map>

#include "dds/ddsverify/tests/verifyrun.h"
#include "dds/printscan/tests/printscanfixture.h"

namespace {

class PrinterVerify : public DdsVerifyRun {
 protected:
  // The scanner's findings; the run's own end messages (the printer rules
  // are not loaded, the verify ended) are left out.
  std::vector<DdsFinding> scannerFindings() const {
    std::vector<DdsFinding> out;
    for (const DdsFinding& f : findings())
      if (f.id != 13 && f.id != 15) out.push_back(f);
    return out;
  }
};

TEST_F(PrinterVerify, FindingsReachTheEventsFileWithTheirColumns) {
  verify(ddsSourceText({recordLine("INVOICE", "SKIPB(3)"), fieldLine("CUSTNO", "6", "2", "5"),
                 fieldLine("AMOUNT", "9", "", "+2", "COLOR(WHT)"), recordLine("INVOICE")}),
         "PRTF");
  struct Expected {
    int id, line, start, end;
    char severity;
  };
  const Expected expected[] = {{7520, 3, 45, 45, 'E'}, {8027, 3, 51, 51, 'E'}, {5236, 4, 19, 25, 'E'}};
  const std::vector<DdsFinding> got = scannerFindings();
  ASSERT_EQ(got.size(), std::size(expected)) << events();
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(got[i]);
    EXPECT_EQ(got[i].id, expected[i].id);
    EXPECT_EQ(got[i].line, expected[i].line);
    EXPECT_EQ(got[i].startColumn, expected[i].start);
    EXPECT_EQ(got[i].endColumn, expected[i].end);
    EXPECT_EQ(got[i].severityLetter, expected[i].severity);
  }
}

TEST_F(PrinterVerify, TheScannersOwnMessagesHaveTextsAndSeverities) {
  const std::string definition = "X'000000000000000000'";
  verify(ddsSourceText({recordLine("REC1", "DFNLIN(*VRT 60 5 10)"), recordLine("REC2", "DFNCHR(X'C1' X'C2' +"),
                 keywordLine(definition + ")"), recordLine("REC3", "DFNCHR(" + definition + " +"),
                 keywordLine("X'C1' " + definition + ")"), recordLine("REC4"),
                 fieldLine("F1", "5", "1", "1", "COLOR(WHT) DLTEDT"),
                 fieldLine("F2", "5", "2", "1", "BARCODE(CODE128 2 *NOAST)"),
                 fieldLine("F3", "5", "3", "1", "BARCODE(CODE128 2 *AST)"),
                 fieldLine("F4", "5", "4", "1", "BARCODE(CODE3OF9 2 *HRI +"), keywordLine("*NOHRI)")}),
         "PRTF");
  const std::map<int, char> severities{{5204, 'E'}, {5206, 'E'}, {7593, 'E'}, {7842, 'W'},
                                       {8027, 'E'}, {8105, 'E'}, {8106, 'W'}, {8112, 'E'}};
  for (const auto& [id, letter] : severities) {
    SCOPED_TRACE(id);
    const DdsFinding* f = finding(id);
    ASSERT_NE(f, nullptr) << events();
    EXPECT_EQ(f->severityLetter, letter);
    EXPECT_EQ(f->text.find("DDS"), std::string::npos) << f->text;  // a text of its own, not the stand-in
  }
}

}  // namespace
