#include "verifyrun.h"

namespace {

using VerifyRunTest = DdsVerifyRun;

// Printer, physical and logical files run through the scanner and checker
// of their kind to the end: a valid source gets no error, a fault the
// checker knows gets its message on its line.
TEST_F(VerifyRunTest, EveryFileKindRunsItsScannerAndChecker) {
  const std::string record = ddsStatement({{17, "R"}, {19, "REC1"}});
  struct Case {
    const char* name;
    const char* kind;
    std::string source;
    std::vector<int> expected;  // message numbers, in order
    int line;                   // line of the last one
  };
  const Case cases[] = {
      {"valid physical file", "PF",
       record + "\n" + ddsStatement({{19, "AMOUNT"}, {34, "9P 2"}, {45, "EDTCDE(J)"}}) + "\n" +
           ddsStatement({{17, "K"}, {19, "AMOUNT"}, {45, "DESCEND"}}) + "\n",
       {}, 0},
      {"physical field with EDTCDE and EDTWRD", "PF",
       record + "\n" + ddsStatement({{19, "AMOUNT"}, {34, "9P 2"}, {45, "EDTCDE(J)"}}) + "\n" +
           ddsStatement({{45, "EDTWRD('      .  ')"}}) + "\n",
       {7580}, 2},
      {"printer date separator with a standard format", "PRTF",
       record + "\n" + ddsStatement({{19, "DUEDATE"}, {35, "L"}, {39, "  2  2"}, {45, "DATFMT(*ISO)"}}) + "\n" +
           ddsStatement({{45, "DATSEP('/')"}}) + "\n",
       {7549}, 3},
      // The based-on file needs the host, which is not reachable: a warning
      // that nothing checked it; the key-field rules run all the same.
      {"logical key field with ABSVAL and SIGNED", "LF",
       ddsStatement({{17, "R"}, {19, "REC1"}, {45, "PFILE(CUSTMAST)"}}) + "\n" +
           ddsStatement({{17, "K"}, {19, "CUSNO"}, {45, "ABSVAL SIGNED"}}) + "\n",
       {5160, 7586}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify(c.source, c.kind), 0);
    EXPECT_EQ(ids(), c.expected) << events();
    if (!c.expected.empty()) {
      EXPECT_EQ(findings().back().line, c.line) << events();
    }
    closeDDSVerifier();
  }
}

}  // namespace
