// Values that the scan leaves on the nodes for the later checks, through the
// real verifier: relative positions after the previous field, display
// lengths (EDTMSK, SLNO), field kinds, constant lengths, the record buffers'
// indicators in the expanded listing, and reference fields whose referenced
// attributes cannot be had offline.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "dds/ddsverify/tests/verifyrun.h"
#include "dds/screenrules/tests/ddssource.h"

namespace {

using namespace ddssource;
using ScanValuesVerify = DdsVerifyRun;

// Findings of severity 20 or more.
std::vector<DdsFinding> errors(const std::vector<DdsFinding>& all) {
  std::vector<DdsFinding> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out), [](const DdsFinding& f) { return f.severity >= 20; });
  return out;
}

// Errors of the statements themselves (20 and 30): a printer file also gets
// the terminal message that its semantic checker is not part of the system.
std::vector<DdsFinding> statementErrors(const std::vector<DdsFinding>& all) {
  std::vector<DdsFinding> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [](const DdsFinding& f) { return f.severity >= 20 && f.severity < 40; });
  return out;
}

std::string describe(const std::vector<DdsFinding>& findings) {
  std::ostringstream out;
  for (const DdsFinding& f : findings) out << f << "\n";
  return out.str();
}

// A printer or display statement placed after the previous field: name (or
// blank for a constant), length and type, "+n" and a keyword.
std::string relative(const std::string& name, const std::string& lengthAndType, const std::string& plus,
                     const std::string& keyword = "") {
  return stmt({{19, name}, {30, lengthAndType}, {42, plus}, {45, keyword}});
}

TEST_F(ScanValuesVerify, RelativePositionAfterAValidFieldIsAccepted) {
  struct Case {
    const char* what;
    const char* kind;
    std::string source;
  };
  const Case cases[] = {
      {"display field and constant", "DSPF",
       rec("PROMPT") + fld("CUSTNO", "    6Y 0", 'B', 3, 2, "EDTCDE(Z)") + relative("CUSTNM", "   30A", " +2") +
           relative("", "", " +1", "'(name)'")},
      {"display constant after a constant", "DSPF",
       rec("PROMPT") + stmt({{39, "  1  2"}, {45, "'Customer'"}}) + relative("", "", " +1", "'inquiry'")},
      {"printer field and constant", "PRTF",
       rec("DETAIL", "SPACEA(1)") + stmt({{19, "CUSTNO"}, {30, "    6S 0"}, {42, "  2"}}) +
           relative("CUSTNM", "   30A", " +2") + relative("", "", " +3", "'Page'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.source, c.kind);
    EXPECT_TRUE(statementErrors(findings()).empty()) << describe(findings());
  }
}

TEST_F(ScanValuesVerify, RelativePositionWithoutAPreviousFieldIsReported) {
  for (const char* kind : {"DSPF", "PRTF"}) {
    SCOPED_TRACE(kind);
    verify(rec("REC1") + relative("FIRST", "   10A", " +3") + relative("", "", " +1", "'after'"), kind);
    const DdsFinding* f = finding(7829);
    ASSERT_NE(f, nullptr) << events();
    EXPECT_EQ(f->line, 2);
    EXPECT_EQ(f->startColumn, 39);
    EXPECT_EQ(f->endColumn, 44);
  }
}

TEST_F(ScanValuesVerify, EditMaskIsHeldAgainstTheEditedLength) {
  struct Case {
    const char* what;
    std::string field;
    std::string mask;
    bool fits;
  };
  // A 6-digit date with EDTCDE(Y) shows 8 positions (two separators); a
  // 7,2 amount with EDTCDE(J) shows 10 (comma, decimal point, minus sign).
  const Case cases[] = {
      {"date with EDTCDE(Y)", fld("ORDDAT", "    6Y 0", 'B', 2, 2, "EDTCDE(Y)"), "EDTMSK('  &  &  ')", true},
      {"amount with EDTCDE(J)", fld("AMOUNT", "    7Y 2", 'B', 2, 2, "EDTCDE(J)"), "EDTMSK('  &   &  &')", true},
      {"mask one position short", fld("ORDDAT", "    6Y 0", 'B', 2, 2, "EDTCDE(Y)"), "EDTMSK('  &  & ')", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(rec("ORDER") + c.field + kw(c.mask));
    if (c.fits) {
      EXPECT_TRUE(errors(findings()).empty()) << describe(findings());
    } else {
      EXPECT_EQ(ids(), std::vector<int>{7468}) << events();
    }
  }
}

TEST_F(ScanValuesVerify, SlnoMovesALongFieldPastTheEndOfTheScreen) {
  // Line 20 + 5 - 1 = 24; the field starts at 23 x 80 + 75 = 1915 and its
  // ten positions end beyond 24 x 80 = 1920. At position 70 it still fits.
  verify(rec("TRAILER", "SLNO(5)") + kw("OVERLAY") + fld("TOTAL", "   10A", 'O', 20, 75));
  // The only record is in error, so the file has none usable (5238).
  ASSERT_EQ(ids(), (std::vector<int>{7889, 5238})) << events();
  EXPECT_EQ(findings()[0].line, 3);
  EXPECT_EQ(findings()[0].startColumn, 39);

  verify(rec("TRAILER", "SLNO(5)") + kw("OVERLAY") + fld("TOTAL", "   10A", 'O', 20, 70));
  EXPECT_TRUE(findings().empty()) << events();
}

TEST_F(ScanValuesVerify, ExpandedListingShowsBufferIndicatorsAndPositions) {
  // Seven option indicators and two response indicators: the output buffer
  // holds the seven, so the first field's output position is 8; its input
  // position follows the two response indicators.
  std::string source = stmt({{45, "CA03(03 'Exit')"}}) + rec("PROMPT", "CF05(05)");
  source += stmt({{9, "40"}, {19, "CUSTNO"}, {30, "    6Y 0"}, {38, "B"}, {39, "  3  2"}});
  for (int i = 1; i < 7; ++i) {
    const std::string indicator = std::to_string(40 + i);
    source += stmt({{9, indicator}, {19, "NOTE" + indicator}, {30, "    2A"}, {38, "O"}, {39, rightAligned(std::to_string(4 + i), 3)}, {42, "  2"}});
  }
  source += stmt({{39, "  1  2"}, {45, "'Press Enter'"}});
  verify(source);
  ASSERT_TRUE(findings().empty()) << events();

  const std::string& l = listing();
  EXPECT_NE(l.find("*IN40 0001"), std::string::npos) << l;
  EXPECT_NE(l.find("*IN46 0007"), std::string::npos) << l;
  EXPECT_NE(l.find("*IN03 0001"), std::string::npos) << l;
  EXPECT_NE(l.find("*IN05 0002"), std::string::npos) << l;
  // The field's line: length 6, output position 8, input position 3.
  const size_t expanded = l.find("Expanded source");
  ASSERT_NE(expanded, std::string::npos) << l;
  const size_t at = l.find("CUSTNO", expanded);
  ASSERT_NE(at, std::string::npos) << l;
  const std::string line = l.substr(l.rfind('\n', at) + 1, l.find('\n', at) - l.rfind('\n', at) - 1);
  ASSERT_GE(line.size(), 117u) << line;
  EXPECT_EQ(line.substr(91, 5), "    6") << line;
  EXPECT_EQ(line.substr(104, 5), "    8") << line;
  EXPECT_EQ(line.substr(112, 5), "    3") << line;
  // The constant's length is that of its text.
  const size_t constant = l.find("'Press Enter'", expanded);
  ASSERT_NE(constant, std::string::npos) << l;
  const std::string constantLine = l.substr(l.rfind('\n', constant) + 1, l.find('\n', constant) - l.rfind('\n', constant) - 1);
  ASSERT_GE(constantLine.size(), 96u) << constantLine;
  EXPECT_EQ(constantLine.substr(91, 5), "   11") << constantLine;
}

TEST_F(ScanValuesVerify, ReferenceIntoTheSameSourceTakesTheReferencedAttributes) {
  // No REF keyword: "R" fields refer to earlier fields of the same source.
  verify(rec("ORDER") + fld("CUSTNM", "   30A", 'O', 2, 2) + fld("AMOUNT", "    7Y 2", 'O', 3, 2, "EDTCDE(J)") +
         stmt({{19, "SHPNAM"}, {29, "R"}, {38, "B"}, {39, "  4  2"}, {45, "REFFLD(CUSTNM)"}}) +
         stmt({{19, "TOTAL"}, {29, "R"}, {30, "   +2"}, {38, "B"}, {39, "  5  2"}, {45, "REFFLD(AMOUNT)"}}) +
         kw("EDTCDE(J)") + kw("EDTMSK('  &  &  &  & ')"));
  EXPECT_TRUE(findings().empty()) << events();
}

TEST_F(ScanValuesVerify, UnresolvedReferenceGivesOneWarningAndNoCascade) {
  // Without a host the referenced file cannot be read: each reference field
  // gets its warning, and the keywords that depend on the referenced type,
  // length and decimal positions are left unchecked.
  const std::string display =
      stmt({{45, "REF(CUSTMAST)"}}) + rec("CUSTREC") +
      stmt({{19, "CUSTNO"}, {29, "R"}, {38, "B"}, {39, "  2  2"}, {45, "RANGE(1 999999)"}}) +
      stmt({{19, "BALANCE"}, {29, "R"}, {38, "O"}, {39, "  3  2"}, {45, "EDTCDE(J)"}}) +
      stmt({{19, "CREDIT"}, {29, "R"}, {30, "   +2"}, {38, "B"}, {39, "  4  2"}, {45, "EDTWRD('   ,  0.  ')"}}) +
      stmt({{19, "STATUS"}, {29, "R"}, {38, "B"}, {39, "  5  2"}, {45, "VALUES('A' 'C')"}}) +
      stmt({{19, "NAME2"}, {29, "R"}, {38, "B"}, {39, "  6  2"}, {45, "REFFLD(CUSTREC/NAME MYLIB/CUSTF)"}}) +
      stmt({{19, "ORDAMT"}, {29, "R"}, {38, "B"}, {39, "  7  2"}, {45, "COMP(GT 0)"}}) + kw("EDTCDE(1)") +
      kw("EDTMSK(' &   &   ')");
  verify(display);
  EXPECT_TRUE(errors(findings()).empty()) << describe(findings());
  const std::vector<int> warned = ids();
  EXPECT_EQ(std::count(warned.begin(), warned.end(), 95), 6) << events();

  // Hidden fields named by record keywords, a continued entry field and a
  // date field, all taking their attributes from the referenced file.
  const std::string hidden =
      stmt({{45, "REF(CUSTMAST)"}}) + rec("SFL1", "SFL") +
      stmt({{19, "CUSNO"}, {29, "R"}, {38, "O"}, {39, "  8  6"}, {45, "EDTCDE(Z)"}}) + rec("CTL1", "SFLCTL(SFL1)") +
      kw("SFLPAG(10) SFLSIZ(100)") + kw("SFLDSP SFLDSPCTL") + kw("SFLCSRRRN(&CSRRRN)") +
      kw("RTNCSRLOC(&CSRREC &CSRFLD)") + kw("CSRLOC(ROW COL)") +
      stmt({{19, "CSRRRN"}, {29, "R"}, {38, "H"}}) + stmt({{19, "CSRREC"}, {29, "R"}, {38, "H"}}) +
      stmt({{19, "CSRFLD"}, {29, "R"}, {38, "H"}}) + stmt({{19, "ROW"}, {29, "R"}, {38, "H"}}) +
      stmt({{19, "COL"}, {29, "R"}, {38, "H"}}) +
      stmt({{19, "NOTES"}, {29, "R"}, {38, "B"}, {39, "  3 10"}, {45, "CNTFLD(40)"}}) +
      stmt({{19, "BDATE"}, {29, "R"}, {38, "B"}, {39, "  4 10"}, {45, "DATFMT(*ISO)"}});
  verify(hidden);
  EXPECT_TRUE(errors(findings()).empty()) << describe(findings());

  const std::string printer = stmt({{45, "REF(CUSTMAST)"}}) + rec("DETAIL", "SPACEA(1)") +
                              stmt({{19, "CUSTNO"}, {29, "R"}, {42, "  2"}}) +
                              stmt({{19, "BALANCE"}, {29, "R"}, {42, " +2"}, {45, "EDTCDE(J)"}});
  verify(printer, "PRTF");
  const std::vector<int> found = ids();
  EXPECT_EQ(std::count(found.begin(), found.end(), 95), 2) << events();
  EXPECT_TRUE(statementErrors(findings()).empty()) << describe(findings());
}

}  // namespace
