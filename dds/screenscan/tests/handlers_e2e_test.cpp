// Parameter faults found by the handlers, seen through the whole verifier:
// message, line, marked column and severity in the events file.
#include "dds/ddsverify/tests/verifyrun.h"

namespace {

// A display-file statement: name from column 19, column 17 kind, keyword
// text from column 45, and further entries at given columns.
std::string statement(const std::string& name, char kind, const std::string& keywords,
                      std::initializer_list<std::pair<int, std::string>> more = {}) {
  std::string line = ddsStatement({{17, std::string(1, kind)}, {19, name}});
  for (const auto& [column, text] : more) line = ddsLine(column, text, line);
  return ddsLine(45, keywords, line) + "\n";
}

struct EndToEndCase {
  const char* what;
  std::string source;
  int id;
  int line;
  int startColumn;  // 1-based, as the events file gives it
  int severity;
};

class HandlerFindings : public DdsVerifyRun {};

TEST_F(HandlerFindings, ParameterFaultsReachTheEventsFile) {
  const std::string field = statement("FLD1", ' ', "", {{30, "   10"}, {38, "B"}, {39, "  2"}, {42, "  2"}});
  const EndToEndCase cases[] = {
      {"window lines", statement("", ' ', "DSPSIZ(*DS3)") + statement("WIN1", 'R', "WINDOW(1 1 26 40)") + field,
       8169, 2, 56, 20},
      {"attribute twice", statement("REC1", 'R', "") + field + statement("", ' ', "DSPATR(HI HI)"), 7518, 3, 55,
       20},
      {"same size twice", statement("", ' ', "DSPSIZ(24 80 24 80)") + statement("REC1", 'R', "") + field, 7540, 1,
       58, 20},
      {"value mapping", statement("REC1", 'R', "") + field + statement("", ' ', "MAPVAL(X)"), 7494, 3, 52, 20},
      // A table keyword's only value at the wrong level is marked at the
      // keyword, one of several at the value.
      {"lone value level", statement("REC1", 'R', "") + field + statement("", ' ', "CHECK(RLTB)"), 7486, 3, 45, 20},
      {"second value level", statement("REC1", 'R', "") + field + statement("", ' ', "CHECK(ME RLTB)"), 7486, 3, 54,
       20},
      {"border length", statement("WIN1", 'R', "WINDOW(1 1 10 40)") + statement("", ' ', "WDWBORDER((*CHAR '++'))") +
           field,
       8178, 2, 62, 20},
      {"choice number", statement("REC1", 'R', "") +
           statement("FLD1", ' ', "SNGCHCFLD", {{30, "    2"}, {35, "Y"}, {36, " 0"}, {38, "B"}, {39, "  2"}, {42, "  2"}}) +
           statement("", ' ', "CHOICE(100 'x')"),
       7453, 3, 52, 20},
  };
  for (const EndToEndCase& c : cases) {
    SCOPED_TRACE(c.what);
    verify(c.source);
    const DdsFinding* f = finding(c.id);
    ASSERT_NE(f, nullptr) << events();
    EXPECT_EQ(f->line, c.line);
    EXPECT_EQ(f->startColumn, c.startColumn);
    EXPECT_EQ(f->severity, c.severity);
    EXPECT_FALSE(f->text.empty());
  }
}

// A MAPVAL entry that is not a pair, or a pair short of its system value, is
// reported once at the entry: the list is not also empty or short.
TEST_F(HandlerFindings, RefusedValueMappingIsReportedOnce) {
  const std::string record = statement("REC1", 'R', "");
  const std::string dateField = statement("D1", ' ', "", {{35, "L"}, {38, "B"}, {39, "  2"}, {42, "  2"}});
  const struct {
    const char* keyword;
    std::vector<int> columns;  // of the 7494s, 1-based
  } cases[] = {
      {"MAPVAL(X)", {52}},
      {"MAPVAL(('A'))", {52}},
      {"MAPVAL(X Y)", {52, 54}},
      {"MAPVAL(('A' *BLANK) Z)", {65}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(verifyWithProgram(record + dateField + statement("", ' ', c.keyword)), 1);
    std::vector<int> columns;
    for (const DdsFinding& f : findings()) {
      EXPECT_EQ(f.id, 7494) << events();
      EXPECT_EQ(f.line, 3);
      columns.push_back(f.startColumn);
    }
    EXPECT_EQ(columns, c.columns) << events();
  }
}

// A selection field takes as many options as its keyword allows (seven for a
// single choice, five for a multiple choice); one more is too many. A
// refused value in a list of one is not also reported as a list left short.
TEST_F(HandlerFindings, SelectionFieldOptionLimitsThroughProgram) {
  const std::string head = statement("REC1", 'R', "") +
                           statement("FLD1", ' ', "", {{30, "    2"}, {35, "Y"}, {36, " 0"}, {38, "B"}, {39, "  2"}, {42, "  2"}});
  const std::string choice = statement("", ' ', "CHOICE(1 'One')");
  const struct {
    const char* what;
    std::vector<std::string> keyword;  // its lines, each but the last ended by "+"
    std::vector<int> ids;              // of the keyword's own lines, in order
  } cases[] = {
      {"single choice, seven", {"SNGCHCFLD(*RSTCSR *SLTIND *AUTOSLT +", "*AUTOENT (*NUMCOL 2) (*NUMROW 2) +", "(*GUTTER 3))"}, {}},
      {"single choice, eight",
       {"SNGCHCFLD(*RSTCSR *SLTIND *AUTOSLT +", "*AUTOENT (*NUMCOL 2) (*NUMROW 2) +", "(*GUTTER 3) *NORSTCSR)"},
       {7516}},
      {"multiple choice, five", {"MLTCHCFLD(*RSTCSR *SLTIND +", "(*NUMCOL 2) (*NUMROW 2) (*GUTTER 3))"}, {}},
      {"multiple choice, six", {"MLTCHCFLD(*RSTCSR *SLTIND +", "(*NUMCOL 2) (*NUMROW 2) +", "(*GUTTER 3) *NORSTCSR)"},
       {7516}},
      {"refused count alone", {"SNGCHCFLD((*NUMCOL 0))"}, {7520, 7629}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string keyword;
    for (const std::string& l : c.keyword) keyword += statement("", ' ', l);
    verifyWithProgram(head + keyword + choice);
    const int keywordEnd = 2 + static_cast<int>(c.keyword.size());
    std::vector<int> ids;
    for (const DdsFinding& f : findings())
      if (f.line > 2 && f.line <= keywordEnd) ids.push_back(f.id);
    EXPECT_EQ(ids, c.ids) << events();
  }
}

}  // namespace
