// Indicator texts across a file when one record is checked on its own: the
// file's keywords are checked with the file, so two texts for one indicator
// there are reported only by a check of the whole file.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using IndicatorTexts = RuleRun;

TEST_F(IndicatorTexts, FileKeywordsWithTwoTextsAreLeftToTheCheckOfTheFile) {
  ND_Record* r = addRecord("R1");
  addField(r, "F1", 2, 2);
  kwd(file(), TK_CA03, {numberParm(PAR_RESPONSE_IND, 3), textParm(PAR_CHAR_LITERAL, "'Exit'", CHAR_PAR)});
  ND_Keyword* twin =
      kwd(file(), TK_CF03, {numberParm(PAR_RESPONSE_IND, 3), textParm(PAR_CHAR_LITERAL, "'Again'", CHAR_PAR)});
  struct Case {
    int oneRecord;
    size_t reports;
  };
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.oneRecord ? "one record" : "the whole file");
    setFullVerify(!c.oneRecord);
    at(r);
    HandleIndicators(r, c.oneRecord);
    EXPECT_EQ(ids().size(), c.reports) << ::testing::PrintToString(findings());
    if (c.reports) {
      EXPECT_EQ(ids()[0], 7861u);
      EXPECT_EQ(findings()[0].line, lineOf(twin));
    }
    // Either way the second text is taken out of later checks.
    EXPECT_TRUE(inError(twin->firstParm->next));
  }
}

}  // namespace
