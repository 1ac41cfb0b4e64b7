// Command keys, mouse buttons and values of a keyword's value table.
#include "handlerfixture.h"

namespace {

// Checks handlers whose values come from a fixed set: command keys, mouse events and the value
// tables of keywords. statement() prepares the keyword node and its table entry, the handler reads
// the values through scanRun and links what it accepts from keyword_.firstParm, and the test reads
// the chain back. The entry is input too: its maxParms decides whether a second or fourth value
// has a place, so some tests set it between statement() and the call. Accepted values before a bad
// one generally stay linked, which is why the tests compare the chain on failures as well.
class KeyHandlers : public HandlerRun {};

// A storedKey of 0 demands an empty chain, so it belongs to the refused rows and to ALTHELP
// without a list.
struct KeyCase {
  const char* text;
  unsigned token;
  int result;
  std::vector<HandlerFinding> reported;
  unsigned storedKey;  // token of the stored key; 0 none
};

// Which keys suit depends on the keyword: ALTHELP takes CA03 but not CF01, ALTPAGEUP takes CF07,
// ALTPAGEDWN refuses CA01, and SFLDROP takes both sorts. A value that is no name at all (03) gives
// 7510; a name that is no command key gives 7494, even when it is a keyword such as CHECK. ALTHELP
// may go without a list, SFLDROP may not.
TEST_F(KeyHandlers, CommandKeyMustSuitTheKeyword) {
  const KeyCase cases[] = {
      {"ALTHELP", TK_ALTHELP, 0, {}, 0},
      {"ALTHELP(CA03)", TK_ALTHELP, 0, {}, TK_CA03},
      {"ALTHELP(CF01)", TK_ALTHELP, -2, {{7494, 52, 1, "", ""}}, 0},
      {"ALTPAGEDWN(CA01)", TK_ALTPAGEDWN, -2, {{7494, 55, 1, "", ""}}, 0},
      {"ALTPAGEUP(CF07)", TK_ALTPAGEUP, 0, {}, TK_CF07},
      {"SFLDROP(CA03)", TK_SFLDROP, 0, {}, TK_CA03},
      {"SFLDROP(CF03)", TK_SFLDROP, 0, {}, TK_CF03},
      {"SFLDROP(03)", TK_SFLDROP, -2, {{7510, 52, 1, "", ""}}, 0},
      {"SFLDROP(XYZ)", TK_SFLDROP, -2, {{7494, 52, 1, "", ""}}, 0},
      {"SFLDROP(CHECK)", TK_SFLDROP, -2, {{7494, 52, 1, "", ""}}, 0},
      {"SFLDROP()", TK_SFLDROP, 7512, {}, 0},
      {"SFLDROP", TK_SFLDROP, 7498, {}, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, c.token, SPEC_RECORD);
    EXPECT_EQ(HandleCmdKeys(&keyword_.firstParm, e), c.result);
    EXPECT_EQ(findings(), c.reported);
    if (c.storedKey) {
      ASSERT_EQ(parms().size(), 1u);
      EXPECT_EQ(parms()[0]->parmType, PAR_TOKEN);
      EXPECT_EQ(parms()[0]->parmValue.token, c.storedKey);
    } else {
      EXPECT_TRUE(parms().empty());
    }
    // The flag is checked just for faults the handler reported itself; for a returned message
    // number this test leaves it open.
    if (c.result == -2) {
      EXPECT_EQ(scanRun.ErrInKwParm, 1);
    }
  }
}

// The indicator is read because the entry has room for a second value. Both faults and nodes are
// kept apart by value: with CA12 at 51 and XX at 56, the finding is at 56 and the key remains
// linked.
TEST_F(KeyHandlers, MenuCancelTakesAnIndicatorWhenTheEntryAllowsTwo) {
  keyword_table* e = statement("MNUCNL(CA12 35)", TK_MNUCNL, SPEC_RECORD);
  // This must come after statement(), which supplies the entry, and before the handler, which
  // reads the maximum from it.
  e->maxParms = 2;
  EXPECT_EQ(HandleCmdKeys(&keyword_.firstParm, e), 0);
  const auto stored = parms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->parmValue.token, TK_CA12);
  EXPECT_EQ(stored[1]->parmType, PAR_RESPONSE_IND);
  EXPECT_EQ(stored[1]->parmValue.num16, 35);

  e = statement("MNUCNL(CA12 XX)", TK_MNUCNL, SPEC_RECORD);
  e->maxParms = 2;
  EXPECT_EQ(HandleCmdKeys(&keyword_.firstParm, e), -2);
  ASSERT_EQ(findings().size(), 1u);
  EXPECT_EQ(findings()[0].column, 56u);
  EXPECT_EQ(scanRun.ErrInKwParm, 0) << "the key stands; only the indicator is wrong";
  EXPECT_EQ(parms().size(), 1u);
}

// Three faults, three ways out: a CA key is reported at 51 and gives -2, a line number out of
// range is returned as 7629 with its place in ParmPos, and a missing line number is returned as
// 7512.
TEST_F(KeyHandlers, DoubleByteConversionNamesAFunctionKeyAndALine) {
  statement("IGCCNV(CF01 5)", TK_IGCCNV, SPEC_FILE);
  EXPECT_EQ(HandleIGCCNV(&keyword_.firstParm, TK_IGCCNV), 0);
  auto stored = parms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->parmValue.token, TK_CF01);
  EXPECT_EQ(stored[1]->parmType, PAR_NUMBER);
  EXPECT_EQ(stored[1]->parmValue.num16, 5);

  statement("IGCCNV(CA01 5)", TK_IGCCNV, SPEC_FILE);
  EXPECT_EQ(HandleIGCCNV(&keyword_.firstParm, TK_IGCCNV), -2);
  // Earlier statements of this test may have left findings, so the last one is compared and not
  // the whole list.
  EXPECT_EQ(findings().back(), (HandlerFinding{7494, 51, 1, "", ""}));

  statement("IGCCNV(CF01 30)", TK_IGCCNV, SPEC_FILE);
  EXPECT_EQ(HandleIGCCNV(&keyword_.firstParm, TK_IGCCNV), 7629);
  // CF01 fills columns 51 to 54, so the 30 starts at 56.
  EXPECT_EQ(scanRun.ParmPos, 56);

  statement("IGCCNV(CF01)", TK_IGCCNV, SPEC_FILE);
  EXPECT_EQ(HandleIGCCNV(&keyword_.firstParm, TK_IGCCNV), 7512);
}

// parmPos is compared only when result is not 0, so accepted rows carry -1 as a filler.
struct MouseCase {
  const char* text;
  int result;
  int parmPos;                 // where a returned number is reported
  std::vector<int> kinds;      // parmType of the stored values
};

// The order is one or two events (type 91), a key (92) and an optional queue value (2). A value is
// judged by the place it stands in: *URP is refused as a third value because a key is due after
// two events, and *QUEUE is refused directly after an event. In "*ULP *ULD *URP" the values start
// at 51, 56 and 61, so ParmPos is 61 and the two events stay linked.
TEST_F(KeyHandlers, MouseButtonValuesByPosition) {
  const MouseCase cases[] = {
      {"MOUBTN(*ULP CF03 *QUEUE)", 0, -1, {91, 92, 2}},
      {"MOUBTN(*ULP *ULD CF03 *NOQUEUE)", 0, -1, {91, 91, 92, 2}},
      {"MOUBTN(*ULP ENTER)", 0, -1, {91, 92}},
      {"MOUBTN(CF03)", 7494, 51, {}},
      {"MOUBTN(*ULP *QUEUE)", 7494, 56, {91}},
      {"MOUBTN(*ULP *ULD *URP)", 7494, 61, {91, 91}},
      {"MOUBTN(*ULP CF03 CF04)", 7494, 61, {91, 92}},
      {"MOUBTN(*ULP XX)", 7494, 56, {91}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.text);
    keyword_table* e = statement(c.text, TK_MOUBTN, SPEC_RECORD);
    e->maxParms = 4;  // two events, a key and a queue value
    EXPECT_EQ(HandleMOUBTN(&keyword_, e), c.result);
    if (c.result) {
      EXPECT_EQ(scanRun.ParmPos, c.parmPos);
    }
    EXPECT_EQ(parmKinds(), c.kinds);
  }
  statement("MOUBTN(*ULP CF03 *QUEUE)", TK_MOUBTN, SPEC_RECORD);
  entry_.maxParms = 4;
  HandleMOUBTN(&keyword_, &entry_);
  // Events and keys are stored as a small code, the queue value as a token, so a reader of the
  // chain must look at parmType before choosing the member of parmValue.
  EXPECT_EQ(parms()[0]->parmValue.code, 1) << "*ULP";
  EXPECT_EQ(parms()[1]->parmValue.code, 27) << "CF03";
  EXPECT_EQ(parms()[2]->parmValue.token, TK_STAR_QUEUE);
}

// One handler serves both keywords, and the caller passes the value table and the token that go
// with each other. A value from the table is stored by token, a line by number; 28 is out of
// range, is returned as 7629 and leaves no node.
TEST_F(KeyHandlers, ClearLineAndStartingLineTakeAValueOrALine) {
  statement("CLRL(*END)", TK_CLRL, SPEC_RECORD);
  EXPECT_EQ(HandleCLRLorSLNO(&keyword_.firstParm, clrl_par, 0, TK_CLRL), 0);
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->parmType, PAR_SPECIAL_VALUE);
  // The expected token is looked up in the same table the handler was given, so this line holds if
  // the table's tokens are renumbered.
  EXPECT_EQ(parms()[0]->parmValue.token, Schpmtab("*END", clrl_par)->token);

  statement("SLNO(5)", TK_SLNO, SPEC_RECORD);
  EXPECT_EQ(HandleCLRLorSLNO(&keyword_.firstParm, slno_par, 0, TK_SLNO), 0);
  EXPECT_EQ(parms()[0]->parmValue.num16, 5);

  statement("CLRL(28)", TK_CLRL, SPEC_RECORD);
  EXPECT_EQ(HandleCLRLorSLNO(&keyword_.firstParm, clrl_par, 0, TK_CLRL), 7629);
  EXPECT_TRUE(parms().empty());

  // A table value is subject to its own level.
  statement("CLRL(*END)", TK_CLRL, SPEC_FIELD);
  EXPECT_EQ(HandleCLRLorSLNO(&keyword_.firstParm, clrl_par, 0, TK_CLRL), 7486);
  // "CLRL(" is five characters long, so the refused *END is at 44 + 5 = 49.
  EXPECT_EQ(scanRun.ParmPos, 49);
}

// keywordFlags holds the expected state of ND_IN_ERROR and ND_KEPT alone; other bits of nodeFlags
// are not judged.
struct TableCase {
  const char* text;
  unsigned token;
  SpecLevels level;
  int result;
  std::vector<HandlerFinding> reported;
  std::vector<const char*> stored;  // names of the stored table values, "&" for a field
  uint8_t keywordFlags;
};

// A bad value is mostly reported, skipped and followed by the next one, so the result is 0 with
// both flags set: DSPATR(5 HI) still stores HI. If nothing is left, as for COLOR(XYZ), the result
// is 7498 on top of the finding. A repeated value or a wrong SFLEND combination gives -2 with
// ND_KEPT alone. A field in second place is reported at 54 but linked all the same.
TEST_F(KeyHandlers, TableValues) {
  const TableCase cases[] = {
      {"DSPATR(HI RI)", TK_DSPATR, SPEC_FIELD, 0, {}, {"HI", "RI"}, 0},
      {"DSPATR(HI HI)", TK_DSPATR, SPEC_FIELD, -2, {{7518, 54, 1, "", ""}}, {"HI"}, ND_KEPT},
      {"DSPATR(&ATR HI)", TK_DSPATR, SPEC_FIELD, 0, {{7516, 56, 1, "", ""}}, {"&"}, ND_IN_ERROR | ND_KEPT},
      {"DSPATR(HI &ATR)", TK_DSPATR, SPEC_FIELD, 0, {{7494, 54, 1, "", ""}}, {"HI", "&"}, ND_IN_ERROR | ND_KEPT},
      {"DSPATR(5 HI)", TK_DSPATR, SPEC_FIELD, 0, {{7510, 51, 1, "", ""}}, {"HI"}, ND_IN_ERROR | ND_KEPT},
      {"COLOR(XYZ)", TK_COLOR, SPEC_FIELD, 7498, {{7494, 50, 1, "", ""}}, {}, ND_IN_ERROR | ND_KEPT},
      {"DATSEP('/')", TK_DATSEP, SPEC_FIELD, 0, {}, {"'/'"}, 0},
      {"DATFMT('/')", TK_DATFMT, SPEC_FIELD, 7498, {{7510, 51, 1, "", ""}}, {}, ND_IN_ERROR | ND_KEPT},
      // The only value at the wrong level goes back to the dispatcher, which
      // reports it at the keyword; beside another value it is the value's.
      {"CHECK(RLTB)", TK_CHECK, SPEC_FIELD, 7486, {}, {}, 0},
      {"CHECK(ME RLTB)", TK_CHECK, SPEC_FIELD, 0, {{7486, 53, 1, "", ""}}, {"ME"}, ND_IN_ERROR | ND_KEPT},
      {"CHECK(RLTB ME)", TK_CHECK, SPEC_FIELD, 0, {{7486, 50, 1, "", ""}}, {"ME"}, ND_IN_ERROR | ND_KEPT},
      {"CHECK(RLTB)", TK_CHECK, SPEC_FILE, 0, {}, {"RLTB"}, 0},
      {"SFLMLTCHC(&CHC *RSTCSR)", TK_SFLMLTCHC, SPEC_RECORD, 0, {}, {"&", "*RSTCSR"}, 0},
      {"SFLEND(*SCRBAR *MORE)", TK_SFLEND, SPEC_RECORD, 0, {}, {"*SCRBAR", "*MORE"}, 0},
      {"SFLEND(*MORE *SCRBAR)", TK_SFLEND, SPEC_RECORD, -2, {{7494, 57, 1, "", ""}}, {"*MORE"}, ND_KEPT},
      {"SFLEND(*PLUS *MORE)", TK_SFLEND, SPEC_RECORD, -2, {{7494, 57, 1, "", ""}}, {"*PLUS"}, ND_KEPT},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, c.token, c.level);
    // SFLEND goes through a handler of its own because the order of its values counts: *SCRBAR
    // *MORE is accepted, *MORE *SCRBAR is refused at the second value, column 57.
    const int rc = c.token == TK_SFLEND ? HandleSFLEND(e, &keyword_.firstParm, TK_SFLEND, 0)
                                        : HandleTableParms(e, &keyword_.firstParm, static_cast<tokens>(c.token), 0);
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(findings(), c.reported);
    std::vector<std::string> stored;
    for (ND_Parm* p : parms()) {
      // Type 68 is a field given with an ampersand. It has no token to look up in the table, so it
      // is noted as "&".
      if (p->parmType == 68) {
        stored.push_back("&");
        continue;
      }
      // The name is found by walking the entry's table up to the entry without a name. A token
      // that is not in the table leaves "?", which matches no expected row. The walk does not stop
      // at a hit, so of two names sharing a token the last one counts.
      std::string name = "?";
      for (const par_table* v = e->parms; v->name; ++v)
        if (v->token == p->parmValue.token) name = v->name;
      stored.push_back(name);
    }
    // The expected names are turned into strings first, so that text is compared and not pointers.
    EXPECT_EQ(stored, std::vector<std::string>(c.stored.begin(), c.stored.end()));
    EXPECT_EQ(keyword_.nodeFlags & (ND_IN_ERROR | ND_KEPT), c.keywordFlags);
    // A keyword refused with -2 must still be marked as fit for the later checks.
    if (c.result == -2) {
      EXPECT_TRUE(keyword_.kwdStatus & KS_CHECKABLE);
    }
  }
}

// The same handler gives different results for a missing list: ERASEINP is complete without one,
// COLOR needs a value and returns 7498.
TEST_F(KeyHandlers, ATableKeywordThatMayStandAloneNeedsNoList) {
  keyword_table* e = statement("ERASEINP", TK_ERASEINP, SPEC_RECORD);
  EXPECT_EQ(HandleTableParms(e, &keyword_.firstParm, TK_ERASEINP, 0), 0);
  e = statement("COLOR", TK_COLOR, SPEC_FIELD);
  EXPECT_EQ(HandleTableParms(e, &keyword_.firstParm, TK_COLOR, 0), 7498);
}

}  // namespace
