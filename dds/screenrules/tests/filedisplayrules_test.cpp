// The message line (MSGLOC) per display size when the same design is checked
// again: a negated size condition is turned into the size it selects once,
// and a second check must find the same size.
#include <cstring>

#include "dds/screenrules/tests/rulefixture.h"

namespace {

using MessageLocationRecheck = RuleRun;

TEST_F(MessageLocationRecheck, NegatedSizeConditionKeepsItsSizeWhenCheckedAgain) {
  useSizes(2);  // *DS3 primary, *DS4 secondary
  addRecord("R1");
  // N*DS4 MSGLOC(20) selects the *DS3 size; *DS4 MSGLOC(26) the other one.
  KwdDspsizCond negatedName{};
  std::strcpy(negatedName.condName, "*DS4");
  negatedName.notFlag = 'N';
  KwdDspsizCond wideName{};
  std::strcpy(wideName.condName, "*DS4");
  wideName.notFlag = ' ';
  ND_Keyword* negated = kwd(file(), TK_MSGLOC, {numberParm(PAR_NUMBER, 20)});
  negated->condKind = COND_DSPSIZ;
  negated->condSizeName = &negatedName;
  negated->condition.dsz = 0;
  ND_Keyword* wide = kwd(file(), TK_MSGLOC, {numberParm(PAR_NUMBER, 26)});
  wide->condKind = COND_DSPSIZ;
  wide->condSizeName = &wideName;
  wide->condition.dsz = 1;

  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "the first, full check" : "the design checked again");
    setFullVerify(full);
    InterSemChk = full ? 0 : 1;
    file()->msgloc[0] = file()->msgloc[1] = 0;
    for (ND_Keyword* k : {negated, wide}) {
      at(nullptr, nullptr, k);
      Rule002();
    }
    EXPECT_TRUE(ids().empty()) << ::testing::PrintToString(findings());
    EXPECT_STREQ(negatedName.condName, "*DS3");
    EXPECT_EQ(negated->condition.dsz, 0);
    EXPECT_EQ(file()->msgloc[0], 20);
    EXPECT_EQ(file()->msgloc[1], 26);
  }
}

}  // namespace
