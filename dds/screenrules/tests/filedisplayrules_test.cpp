// The message line (MSGLOC) per display size when the same design is checked
// again: a negated size condition is turned into the size it selects once,
// and a second check must find the same size.
#include <cstring>
#include <vector>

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
    scanRun.InterSemChk = full ? 0 : 1;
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

TEST_F(MessageLocationRecheck, SizeConditionMustNameASizeOfTheFile) {
  // A design checked keyword by keyword: no scanner has seen the condition
  // name, so the rule is the one to refuse it.
  struct Case {
    const char* what;
    int sizes;
    const char* condition;
    unsigned long id;  // 0: accepted
  };
  const Case cases[] = {
      {"the wide size in a file of one size", 1, "*DS4", 7412},
      {"a size the file does not have", 2, "*DS5", 7445},
      {"the secondary size", 2, "*DS4", 0},
      {"the primary size", 1, "*DS3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetCheckState();
    useSizes(c.sizes);
    setFullVerify(false);
    scanRun.InterSemChk = 1;
    file()->msgloc[0] = file()->msgloc[1] = 0;
    const std::size_t before = findings().size();
    KwdDspsizCond name{};
    std::strcpy(name.condName, c.condition);
    name.notFlag = ' ';
    ND_Keyword* k = kwd(file(), TK_MSGLOC, {numberParm(PAR_NUMBER, 20)});
    k->condKind = COND_DSPSIZ;
    k->condSizeName = &name;
    at(nullptr, nullptr, k);
    Rule002();
    const std::vector<RuleFinding> all = findings();
    const std::vector<RuleFinding> now(all.begin() + static_cast<long>(before), all.end());
    if (c.id) {
      ASSERT_EQ(now.size(), 1u) << ::testing::PrintToString(now);
      EXPECT_EQ(now[0].id, c.id);
      EXPECT_EQ(now[0].position, 8u);
      EXPECT_EQ(now[0].length, 8u);
      EXPECT_TRUE(inError(k));
    } else {
      EXPECT_TRUE(now.empty()) << ::testing::PrintToString(now);
      EXPECT_FALSE(inError(k));
    }
    file()->fileKeywords = nullptr;
  }
}

}  // namespace
