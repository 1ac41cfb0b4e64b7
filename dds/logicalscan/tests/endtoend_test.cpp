// Whole compiles of small logical-file sources through the command-line
// verifier: the events file's findings, with severities.
#include "dds/ddsverify/tests/verifyrun.h"
#include "lfscantest.h"

namespace {

class LogicalVerify : public DdsVerifyRun {
protected:
  void SetUp() override {
    DdsVerifyRun::SetUp();
    setLogicalFileExtraction(&extraction_);
  }
  void TearDown() override {
    setLogicalFileExtraction(nullptr);
    DdsVerifyRun::TearDown();
  }
  FakeExtraction extraction_;
};

// A finding as the table states it: id, line, first column, severity.
struct Expected {
  int id;
  int line;
  int column;
  char severity;
};

// Forty files in two PFILE keywords of 20, as two records or as one.
std::vector<std::string> twentyFilesTwice(const std::string& first, const std::string& second) {
  std::vector<std::string> lines = continuedLines(first, "PFILE(" + nameList("P", 20) + ")");
  const std::vector<std::string> more = continuedLines(second, "PFILE(" + nameList("Q", 20) + ")");
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

TEST_F(LogicalVerify, FindingsOfSmallSources) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Expected> expected;
  };
  const Case cases[] = {
      {"no based-on file", {lfLine('R', "R1", "TEXT('x')"), lfLine(' ', "F1")}, {{7529, 1, 17, 'E'}}},
      {"a field after a key field",
       {lfLine('R', "R1", "PFILE(A)"), lfLine(' ', "F1"), lfLine('K', "F1"), lfLine(' ', "F2")},
       {{7913, 4, 17, 'E'}}},
      {"join files in descending order",
       {lfLine('R', "R1", "JFILE(A B)"), lfLine('J', "", "JOIN(3 2)"), lfLine(' ', "F1")},
       {{7616, 2, 45, 'E'}, {5257, 2, 50, 'E'}}},
      {"a field before the first record", {lfLine(' ', "F1"), lfLine('R', "R1", "PFILE(A)")},
       {{7420, 1, 17, 'E'}}},
      {"forty files in two records", twentyFilesTwice("R1", "R2"), {}},
      {"forty files in one record", twentyFilesTwice("R1", ""), {{7961, 4, 45, 'E'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verify(ddsSourceText(c.lines), "LF");
    std::vector<Expected> got;
    for (const DdsFinding& f : findings())
      if (f.line > 0) got.push_back({f.id, f.line, f.startColumn, f.severityLetter});
    ASSERT_EQ(got.size(), c.expected.size()) << events();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].id, c.expected[i].id);
      EXPECT_EQ(got[i].line, c.expected[i].line);
      EXPECT_EQ(got[i].column, c.expected[i].column);
      EXPECT_EQ(got[i].severity, c.expected[i].severity);
    }
  }
}

// Without a host, each based-on file gets one warning that no host checked
// it, and nothing in error follows from it.
TEST_F(LogicalVerify, BuiltInExtractionWarnsThatNoHostChecked) {
  setLogicalFileExtraction(nullptr);
  verify(lfLine('R', "R1", "PFILE(LIB/A)") + "\n" + lfLine(' ', "F1") + "\n", "LF");
  const DdsFinding* notChecked = finding(5160);
  ASSERT_NE(notChecked, nullptr) << events();
  EXPECT_EQ(notChecked->line, 1);
  EXPECT_EQ(notChecked->startColumn, 55);
  EXPECT_EQ(notChecked->severityLetter, 'W');
  for (const DdsFinding& f : findings()) EXPECT_LT(f.severity, 20) << f.id;
}

}  // namespace
