// The rule driver end to end: small display files through the command-line
// verifier, with the findings of the driver's own passes in the events file.
#include "dds/ddsverify/tests/verifyrun.h"

namespace {

std::string statement(const std::string& nameArea, const std::string& keywords = "") {
  return ddsStatement({{17, nameArea}, {45, keywords}});
}

class DriverVerify : public DdsVerifyRun {};

TEST_F(DriverVerify, FindingsOfThePassesReachTheEventsFile) {
  struct Case {
    const char* name;
    std::string dds;
    int id;
    int line;
    int column;  // 1-based, as the events file gives it
    char severity;
  };
  const Case cases[] = {
      {"mouse event twice in a record",
       ddsSourceText({statement("R REC1"), statement("", "MOUBTN(*ULP CF01)"), statement("", "MOUBTN(*ULP CF02)"),
                      statement("  FLD1          10A  B  2  2")}),
       5324, 3, 45, 'E'},
      {"window title without text",
       ddsSourceText({statement("R WDW1", "WINDOW(5 10 8 30)"), statement("", "WDWTITLE((*COLOR BLU))"),
                      statement("  FLD1          10A  B  2  2")}),
       7476, 2, 45, 'E'},
      {"menu bar that nothing shows",
       ddsSourceText({statement("R MENUBAR1", "MNUBAR"), statement("  MNUFLD         2Y 0B  1  2"),
                      statement("", "MNUBARCHC(1 PD1 'File')"), statement("R PD1", "PULLDOWN"),
                      statement("  FLD1          10A  B  1  2")}),
       7474, 1, 19, 'W'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    verify(c.dds);
    expectFindingAt(c.id, c.line, c.column, c.severity);
  }
}

TEST_F(DriverVerify, ACleanFileHasNoFindings) {
  verify(ddsSourceText({statement("R REC1"), statement("", "MOUBTN(*ULP CF01)"), statement("  FLD1          10A  B  2  2")}));
  EXPECT_TRUE(findings().empty()) << events();
}

}  // namespace
