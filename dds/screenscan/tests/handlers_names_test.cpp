// Name and number keywords: one value with a keyword range, and lists of
// record or field names.
#include "handlerfixture.h"

namespace {

// Checks the handlers that read a single number or name and those that read lists of names. Each
// statement is built first and the handler then takes its values from scanRun, linking a node per
// accepted value. Three things are compared because they can differ: the nodes linked, the number
// of values counted in scanRun.ParCnt, and whether a fault was returned or reported. Where a
// handler stops reading matters too, since later checks go on from that place.
class NameHandlers : public HandlerRun {};

struct NumberCase {
  const char* text;
  unsigned token;
  int result;
  int parmType;  // of the stored node; -1 none
  int value;
};

// The range belongs to the keyword, so the same 0 is stored for MSGLOC and SFLSIZ but returned as
// 7556 for SFLPAG. A refused number leaves no node, and a missing list and an empty one both give
// 7498.
TEST_F(NameHandlers, OneNumberOrNameWithTheKeywordsRange) {
  const NumberCase cases[] = {
      {"HLPID(5)", TK_HLPID, 0, 86, 5},
      {"HLPID(1000)", TK_HLPID, 7494, -1, 0},
      {"MSGLOC(0)", TK_MSGLOC, 0, 12, 0},  // the semantic rules judge it
      {"CNTFLD(133)", TK_CNTFLD, 7494, -1, 0},
      {"SFLPAG(0)", TK_SFLPAG, 7556, -1, 0},
      {"SFLLIN(3)", TK_SFLLIN, 0, 12, 3},
      {"SFLSIZ(0)", TK_SFLSIZ, 0, 59, 0},   // no SFLSIZ range in the scanner
      {"SFLSIZ(&SIZE)", TK_SFLSIZ, 0, 68, 0},
      {"HLPID", TK_HLPID, 7498, -1, 0},
      {"HLPID()", TK_HLPID, 7498, -1, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    statement(c.text, c.token);
    int rc = 0;
    // SFLSIZ has a handler of its own, which also accepts a field in place of the number.
    if (c.token == TK_SFLSIZ)
      rc = HandleSFLSIZ(&keyword_.firstParm);
    else
      rc = HandleNumParm(&keyword_.firstParm, static_cast<tokens>(c.token));
    EXPECT_EQ(rc, c.result);
    const auto stored = parms();
    if (c.parmType < 0) {
      EXPECT_TRUE(stored.empty());
      // A refused value must mark the parameters as wrong; with 7498 there was no value to refuse,
      // so the flag is not checked.
      if (c.result != 7498) {
        EXPECT_EQ(scanRun.ErrInKwParm, 1);
      }
      continue;
    }
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->parmType, c.parmType);
    // A field node holds its name as text, with the ampersand; the other nodes hold a number.
    if (c.parmType == 68)
      EXPECT_EQ(textOf(stored[0]), "&SIZE");
    else
      EXPECT_EQ(stored[0]->parmValue.num16, c.value);
    EXPECT_EQ(scanRun.ParCnt, 1);
  }
}

// A quoted name is not taken as a record name. The fault is returned with ParmPos at 51, the
// opening quote, and nothing is linked.
TEST_F(NameHandlers, SubfileControlNamesItsSubfileRecord) {
  statement("SFLCTL(SFL1)", TK_SFLCTL, SPEC_RECORD);
  EXPECT_EQ(HandleSFLCTL(&keyword_.firstParm), 0);
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->parmType, PAR_RECORD_NAME);
  EXPECT_EQ(textOf(parms()[0]), "SFL1");

  statement("SFLCTL('SFL1')", TK_SFLCTL, SPEC_RECORD);
  EXPECT_EQ(HandleSFLCTL(&keyword_.firstParm), 7510);
  EXPECT_EQ(scanRun.ParmPos, 51);
  EXPECT_TRUE(findings().empty()) << "returned, not reported";
}

// Too few names are the handler's concern, too many are not: one name gives 7498 although its node
// is already linked, and three names give 0 after two are read.
TEST_F(NameHandlers, CursorLocationNeedsExactlyTwoFields) {
  keyword_table* e = statement("CSRLOC(ROW)", TK_CSRLOC, SPEC_RECORD);
  EXPECT_EQ(HandleNameParms(&keyword_.firstParm, e), 7498);
  ASSERT_EQ(parms().size(), 1u) << "the name is stored before the count is judged";
  EXPECT_EQ(parms()[0]->parmType, PAR_FIELD_NAME);

  // The third name is left for the count check of the keyword area.
  e = statement("CSRLOC(ROW COL EXTRA)", TK_CSRLOC, SPEC_RECORD);
  EXPECT_EQ(HandleNameParms(&keyword_.firstParm, e), 0);
  EXPECT_EQ(scanRun.ParCnt, 2);
  EXPECT_EQ(parms().size(), 2u);
  // Reading on from where the handler stopped must give the third name. If the handler had
  // consumed it, the surplus value would go unnoticed by the later count.
  int position = 0;
  ParmType kind = NAME_PAR;
  ASSERT_EQ(scanRun.GetParameter(&position, &kind), 0);
  EXPECT_STREQ(scanRun.KeywdData, "EXTRA");
}

// "ERASE(" puts REC1 at 50 and the literal at 55, where 7510 is reported. ParCnt is 3 although two
// nodes are linked, because the refused value is counted too, so it must not be used as the length
// of the chain.
TEST_F(NameHandlers, ABadNameIsReportedAndTheRestStillRead) {
  keyword_table* e = statement("ERASE(REC1 'X' REC2)", TK_ERASE, SPEC_RECORD);
  EXPECT_EQ(HandleNameParms(&keyword_.firstParm, e), -2);
  EXPECT_EQ(findings(), (std::vector<HandlerFinding>{{7510, 55, 1, "", ""}}));
  const auto stored = parms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->parmType, PAR_REF_RECORD_NAME);
  EXPECT_EQ(textOf(stored[1]), "REC2");
  EXPECT_EQ(scanRun.ParCnt, 3);
}

// The table value *MOUSE is accepted in first place; behind &RCD, at column 59, it is reported as
// 7494 and only the field stays linked.
TEST_F(NameHandlers, ReturnFieldsTakeASpecialValueOnlyFirst) {
  keyword_table* e = statement("RTNCSRLOC(*MOUSE &RCD &FLD)", TK_RTNCSRLOC, SPEC_RECORD);
  EXPECT_EQ(HandleReturnFlds(&keyword_, e), 0);
  auto stored = parms();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]->parmType, PAR_SPECIAL_VALUE);
  EXPECT_EQ(stored[0]->parmValue.token, Schpmtab("*MOUSE", rtncsrloc_par)->token);
  EXPECT_EQ(stored[1]->parmType, 68);
  EXPECT_EQ(textOf(stored[2]), "&FLD");

  e = statement("RTNCSRLOC(&RCD *MOUSE)", TK_RTNCSRLOC, SPEC_RECORD);
  EXPECT_EQ(HandleReturnFlds(&keyword_, e), -2);
  EXPECT_EQ(findings(), (std::vector<HandlerFinding>{{7494, 59, 1, "", ""}}));
  EXPECT_EQ(parms().size(), 1u);
  EXPECT_EQ(scanRun.ErrInKwParm, 1) << "ParValidate marks the refused value";

  // Nothing accepted: the keyword's parameters are in error.
  useFile(DDS_DSPF);
  // RRN lacks the ampersand of a field, so the single value is refused and the chain stays empty.
  e = statement("SFLCSRRRN(RRN)", TK_SFLCSRRRN, SPEC_RECORD);
  EXPECT_EQ(HandleReturnFlds(&keyword_, e), -2);
  EXPECT_EQ(scanRun.ErrInKwParm, 1);
  EXPECT_TRUE(parms().empty());
}

}  // namespace
