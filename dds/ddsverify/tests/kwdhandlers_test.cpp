/*
 * Runs the keyword parameter handlers on prepared parameters instead of source text, and checks
 * the codes they return, the messages they report and the parameter nodes they build. A test fills
 * a global queue through given(), and the handler draws from it through scanRun.GetParameter,
 * which the fixture points at fakeReader. The fake leaves its answer in the shared scanRun buffer
 * as well as in its out-parameters. The queue has to be filled before the handler is called, and
 * tests that switch to another file kind set scanRun.OpenBracePresent again after useFile().
 */
#include "dds/ddsverify/kwdhandlers.h"

#include <deque>

#include "checkfixture.h"

namespace {

// Parameters that the handlers read, in order, as the reader would cut them.
struct Given {
  std::string text;
  ParmType type;
};
std::deque<Given> gParameters;
int gColumn = 50;

// Takes one parameter from the front per call. Once the queue is empty it answers with empty text,
// length 0 and NAME_PAR but still returns 0, so a handler meets a missing parameter and not a
// failed read.
int fakeReader(int* position, ParmType* type) {
  if (gParameters.empty()) {
    scanRun.KeywdData[0] = 0;
    scanRun.LenKeywdData = 0;
    *position = gColumn;
    *type = NAME_PAR;
    return 0;
  }
  const Given g = gParameters.front();
  gParameters.pop_front();
  std::memcpy(scanRun.KeywdData, g.text.data(), g.text.size());
  scanRun.KeywdData[g.text.size()] = 0;
  scanRun.LenKeywdData = static_cast<int>(g.text.size());
  scanRun.DelimeterPos = -1;
  *position = gColumn;
  // The extra 1 leaves room for a separator: "03" at column 50 puts the next parameter at column
  // 53.
  gColumn += static_cast<int>(g.text.size()) + 1;
  *type = g.type;
  return 0;
}

class HandlersTest : public CheckRun {
protected:
  void SetUp() override {
    CheckRun::SetUp();
    // scanRun is global and outlives the test, so TearDown has to put this reader back or later
    // tests would read from the queue.
    savedReader_ = scanRun.GetParameter;
    scanRun.GetParameter = fakeReader;
    scanRun.OpenBracePresent = 1;
    gColumn = 50;
    gParameters.clear();
  }
  void TearDown() override {
    scanRun.GetParameter = savedReader_;
    scanRun.OpenBracePresent = 0;
    gParameters.clear();
    CheckRun::TearDown();
  }
  // Replaces whatever an earlier handler call left unread, so one test can run several cases.
  // gColumn is not reset here and keeps counting.
  void given(std::initializer_list<Given> parameters) { gParameters.assign(parameters); }

  std::vector<ND_Parm*> chain(ND_Parm* first) {
    std::vector<ND_Parm*> all;
    for (; first; first = first->next) all.push_back(first);
    return all;
  }

  GetParmFunction savedReader_ = nullptr;
};

TEST_F(HandlersTest, CommandKeyWithoutParenthesesFollowsTheMinimum) {
  const keyword_table* ca03 = KeywordEntryOfToken(TK_CA03);
  ASSERT_NE(ca03, nullptr);
  scanRun.OpenBracePresent = 0;
  ND_Parm* first = nullptr;
  EXPECT_EQ(Key2Parm(ca03, &first), ca03->minParms ? 7498 : 0);
}

TEST_F(HandlersTest, EmptyIndicatorPointsBeforeIt) {
  const keyword_table* ca03 = KeywordEntryOfToken(TK_CA03);
  given({});
  gColumn = 49;
  ND_Parm* first = nullptr;
  EXPECT_EQ(Key2Parm(ca03, &first), 7512);
  // One less than the column the reader gave, 49.
  EXPECT_EQ(scanRun.ParmPos, 48);
}

TEST_F(HandlersTest, IndicatorAndText) {
  const keyword_table* ca03 = KeywordEntryOfToken(TK_CA03);
  given({{"03", NUM_PAR}, {"'Exit'", CHAR_PAR}});
  ND_Parm* first = nullptr;
  EXPECT_EQ(Key2Parm(ca03, &first), 0);
  const auto parms = chain(first);
  ASSERT_EQ(parms.size(), 2u);
  EXPECT_EQ(parms[0]->parmType, 23);
  // The indicator is stored as a number, so "03" becomes 3, while the literal below keeps its
  // quotes.
  EXPECT_EQ(parms[0]->parmValue.num16, 3);
  EXPECT_EQ(parms[1]->parmType, 6);
  EXPECT_STREQ(parms[1]->parmValue.text, "'Exit'");
}

TEST_F(HandlersTest, EditCodeWithOptionItDoesNotTake) {
  given({{"Y", NAME_PAR}, {"*", NAME_PAR}});
  ND_Parm* first = nullptr;
  // Here the message number goes to the report list and the handler returns -2, unlike Key2Parm,
  // which returns the number itself. Both parameters stay in the chain, with just the second
  // marked.
  EXPECT_EQ(KeyMsgPar(&first, TK_EDTCDE), -2);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7536});
  const auto parms = chain(first);
  ASSERT_EQ(parms.size(), 2u);
  EXPECT_TRUE(parms[1]->nodeFlags & ND_IN_ERROR);
  EXPECT_FALSE(parms[1]->nodeFlags & ND_KEPT);

  useFile(DDS_DSPF);
  scanRun.OpenBracePresent = 1;
  given({{"J", NAME_PAR}, {"*", NAME_PAR}});
  first = nullptr;
  EXPECT_EQ(KeyMsgPar(&first, TK_EDTCDE), 0);
  EXPECT_TRUE(reported().empty());
}

TEST_F(HandlersTest, ComparisonOperatorAndValue) {
  const keyword_table* comp = KeywordEntryOfToken(TK_COMP);
  ASSERT_NE(comp, nullptr);
  given({{"XX", NAME_PAR}, {"5", NUM_PAR}});
  ND_Parm* first = nullptr;
  // An unknown operator gives 7494; a known one with no value after it gives 7498.
  EXPECT_EQ(CompParmChk(comp, &first, nullptr, nullptr), 7494);

  given({{"EQ", NAME_PAR}});
  first = nullptr;
  EXPECT_EQ(CompParmChk(comp, &first, nullptr, nullptr), 7498);

  given({{"GT", NAME_PAR}, {"5", NUM_PAR}});
  first = nullptr;
  EXPECT_EQ(CompParmChk(comp, &first, nullptr, nullptr), 0);
  const auto parms = chain(first);
  ASSERT_EQ(parms.size(), 2u);
  EXPECT_EQ(parms[0]->parmType, 13);
  // The node holds the operator as an index into the keyword's own parameter table, not as text.
  EXPECT_STREQ(comp->parms[parms[0]->parmValue.code].name, "GT");
  EXPECT_STREQ(parms[1]->parmValue.text, "5");
}

TEST_F(HandlersTest, SelectOmitComparisonWithNull) {
  useFile(DDS_LF);
  scanRun.OpenBracePresent = 1;
  scanRun.SpecType = SPEC_SLTOMT;
  const keyword_table* comp = KeywordEntryOfToken(TK_LF_COMP);
  ASSERT_NE(comp, nullptr);
  given({{"EQ", NAME_PAR}, {"*NULL", NAME_PAR}});
  ND_Parm* first = nullptr;
  EXPECT_EQ(CompParmChk(comp, &first, nullptr, nullptr), 0);
  const auto parms = chain(first);
  ASSERT_EQ(parms.size(), 2u);
  EXPECT_EQ(parms[1]->parmType, 2);
  // *NULL is stored as a token with its own parameter type, where an ordinary value such as 5 is
  // kept as text.
  EXPECT_EQ(parms[1]->parmValue.token, TK_LF_STAR_NULL);
}

TEST_F(HandlersTest, ValueKindsMustAgree) {
  const keyword_table* range = KeywordEntryOfToken(TK_RANGE);
  given({{"1", NUM_PAR}, {"'A'", CHAR_PAR}});
  ND_Parm* first = nullptr;
  EXPECT_EQ(RangeParmChk(&first, range), 7546);
  // A mismatch between the values is placed at the keyword, not at either value.
  EXPECT_EQ(scanRun.ParmPos, keyword_.column);

  const keyword_table* values = KeywordEntryOfToken(TK_VALUES);
  given({{"1", NUM_PAR}, {"2", NUM_PAR}, {"'A'", CHAR_PAR}});
  // ValueParmChk hangs the parameters on the keyword itself, so each case starts from an empty
  // chain.
  keyword_.firstParm = nullptr;
  EXPECT_EQ(ValueParmChk(&keyword_, values), 7546);

  given({{"'A'", CHAR_PAR}, {"'B'", CHAR_PAR}});
  keyword_.firstParm = nullptr;
  EXPECT_EQ(ValueParmChk(&keyword_, values), 0);
  EXPECT_EQ(chain(keyword_.firstParm).size(), 2u);
}

TEST_F(HandlersTest, RepeatedDatabaseValueIsKeptMarked) {
  useFile(DDS_LF);
  scanRun.OpenBracePresent = 1;
  const keyword_table* check = KeywordEntryOfToken(TK_LF_CHECK);
  ASSERT_NE(check, nullptr);
  ASSERT_NE(check->parms, nullptr);
  // Taken from the table's first entry, so the test holds whichever value that is.
  const std::string code = check->parms[0].name;
  given({{code, NAME_PAR}, {code, NAME_PAR}});
  ND_Parm* first = nullptr;
  EXPECT_EQ(DBKeySysPar(check, &first), -2);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7518});
  const auto parms = chain(first);
  ASSERT_EQ(parms.size(), 2u) << "both values are kept";
  EXPECT_FALSE(parms[0]->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(parms[1]->nodeFlags & ND_IN_ERROR);

  useFile(DDS_LF);
  scanRun.OpenBracePresent = 1;
  given({{"QQ", NAME_PAR}});
  first = nullptr;
  EXPECT_EQ(DBKeySysPar(check, &first), -2);
  EXPECT_EQ(reported(), std::vector<unsigned long>{7494});
}

TEST(ParameterTables, SearchByExactName) {
  // Schpmtab gets no count; the empty last entry closes the table.
  const par_table table[] = {{"EQ", 0, 0, 0, 0, 0, 1, 0}, {"NE", 0, 0, 0, 0, 0, 2, 0}, {}};
  EXPECT_EQ(Schpmtab("NE", table), &table[1]);
  // Neither a prefix of an entry nor a longer name that begins with one may match.
  EXPECT_EQ(Schpmtab("N", table), nullptr);
  EXPECT_EQ(Schpmtab("NEX", table), nullptr);
}

}  // namespace
