// Display-file sources through the command-line verifier: the scanner's
// findings as the events file records them (columns from 1), with their
// severities. The rules that run after the scan may add findings of their
// own; each expected finding must be there.
#include "dds/ddsverify/tests/verifyrun.h"
#include "scanfixture.h"

namespace {

class DisplayVerify : public DdsVerifyRun {
protected:
  bool found(const DdsFinding& wanted) const {
    for (const DdsFinding& f : findings())
      if (f.id == wanted.id && f.line == wanted.line && f.startColumn == wanted.startColumn &&
          f.endColumn == wanted.endColumn && f.severity == wanted.severity)
        return true;
    return false;
  }
};

TEST_F(DisplayVerify, ScannerFindingsInTheEventsFile) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<DdsFinding> expected;  // id, line, start, end, severity
  };
  auto finding = [](int id, int line, int start, int end, int severity) {
    DdsFinding f;
    f.id = id;
    f.line = line;
    f.startColumn = start;
    f.endColumn = end;
    f.severity = severity;
    return f;
  };
  const Case cases[] = {
      {"duplicate record and field names",
       ddsSourceText({rec("REC1"), fld("F", "1", "A", "B", "1", "2"), fld("F", "1", "A", "B", "1", "5"), rec("REC1")}),
       {finding(5237, 3, 19, 28, 20), finding(5236, 4, 19, 28, 20)}},
      {"field before the first record", ddsSourceText({fld("F", "1", "A", "B", "1", "2"), rec("REC1")}),
       {finding(7420, 1, 17, 17, 20)}},
      {"no record format", ddsSourceText({kwd("INDARA")}), {finding(5234, 1, 0, 0, 20)}},
      {"help after fields", ddsSourceText({rec("REC1"), fld("F", "1", "A", "B", "1", "2"), dds({{17, "H"}, {45, "HLPRCD(H1)"}})}),
       {finding(7913, 3, 17, 17, 20)}},
      {"second secondary location",
       ddsSourceText({twoSizes(), rec("REC1"), fld("F", "1", "A", "B", "1", "2"), dds({{9, "*DS4"}, {39, "  3"}, {42, "  4"}}),
                      dds({{9, "*DS4"}, {39, "  5"}, {42, "  6"}})}),
       {finding(7446, 5, 9, 16, 20)}},
      {"keyword name too long", ddsSourceText({rec("REC1", "OVERLAYOVERLAY")}), {finding(7482, 1, 45, 45, 20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.text);
    for (const DdsFinding& f : c.expected) EXPECT_TRUE(found(f)) << "missing " << f << "\n" << events();
  }
}

}  // namespace
