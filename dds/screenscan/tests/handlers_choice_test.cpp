// Selection fields, choices and menu bars.
#include "handlerfixture.h"

namespace {

// These handlers run with Pass1 at 1, as statement() leaves it, whereas AttrHandlers clears it
// before the call.
class ChoiceHandlers : public HandlerRun {};

TEST_F(ChoiceHandlers, SelectionFieldGroupsHoldTheirNumber) {
  keyword_table* e = statement("SNGCHCFLD((*NUMCOL 3) *AUTOENT)", TK_SNGCHCFLD);
  EXPECT_EQ(HandleSelectionFld(&keyword_, e), 0);
  EXPECT_TRUE(findings().empty());
  const auto stored = parms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->parmType, PAR_SPECIAL_VALUE);
  // Expected tokens are looked up in the keyword's own tables and not written as numbers: the
  // group's name in the list after the first, the single option *AUTOENT in the first.
  EXPECT_EQ(stored[0]->parmValue.token, Schpmtab("*NUMCOL", ParListAfter(sngchcfld_par, 1))->token);
  ASSERT_NE(stored[0]->subParms, nullptr);
  EXPECT_EQ(stored[0]->subParms->parmValue.num16, 3);
  EXPECT_EQ(stored[0]->subParms->next, nullptr);
  // Zero-based column of the number itself: the statement starts at 44 and 19 characters stand
  // before the 3.
  EXPECT_EQ(stored[0]->subParms->column, 63u);
  EXPECT_EQ(stored[1]->parmValue.token, Schpmtab("*AUTOENT", sngchcfld_par)->token);
  EXPECT_EQ(scanRun.ParCnt, 2);
}

TEST_F(ChoiceHandlers, SelectionFieldErrors) {
  struct {
    const char* text;
    // A message number such as 7498 is returned and not reported, so "SNGCHCFLD()" leaves the
    // findings empty. The faults that the handler reports itself return -2.
    int result;
    std::vector<HandlerFinding> reported;
    size_t nodes;
  } cases[] = {
      {"SNGCHCFLD", 0, {}, 0},
      {"SNGCHCFLD()", 7498, {}, 0},
      // The group is flagged and the number's own fault reported.
      {"SNGCHCFLD((*NUMCOL 0))", -2, {{7629, 63, 1, "", ""}}, 1},
      {"SNGCHCFLD((*NUMXX 3))", -2, {{7494, 54, 1, "", ""}}, 0},
      {"SNGCHCFLD(*XYZ *AUTOENT)", -2, {{7494, 54, 1, "", ""}}, 1},
      {"SNGCHCFLD(XYZ *AUTOENT)", -2, {{7494, 54, 1, "", ""}}, 1},
      // Only the wrong value is reported, not the good one after it.
      {"MLTCHCFLD(*XYZ *RSTCSR)", -2, {{7494, 54, 1, "", ""}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    const unsigned token = c.text[0] == 'M' ? TK_MLTCHCFLD : TK_SNGCHCFLD;
    keyword_table* e = statement(c.text, token);
    EXPECT_EQ(HandleSelectionFld(&keyword_, e), c.result);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(parms().size(), c.nodes);
  }
  // Run again because keyword_ now holds the last case of the table. The group with the bad number
  // keeps its node, but in error and without ND_KEPT.
  statement("SNGCHCFLD((*NUMCOL 0))", TK_SNGCHCFLD);
  HandleSelectionFld(&keyword_, &entry_);
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
}

struct ChoiceCase {
  const char* text;
  unsigned token;
  int result;
  std::vector<HandlerFinding> reported;
  // The parmType values in order; 87 is the choice number, as CHOICE(1) shows. CHOICE(100 'x') has
  // just 6: the refused number gets no node, but the text after it is still read.
  std::vector<int> kinds;
  // Does not follow from the result: -2 goes with 0 for CHOICE(100 'x') and for the unknown option
  // XX, but with 1 for CHOICE(1 X), where no valid text is found.
  int errInKwParm;
};

TEST_F(ChoiceHandlers, ChoicesNumberTextAndOptions) {
  const ChoiceCase cases[] = {
      {"CHOICE(1 'Opt')", TK_CHOICE, 0, {}, {87, 6}, 0},
      {"CHOICE(2 &TXT *SPACEB)", TK_CHOICE, 0, {}, {87, 68, 2}, 0},
      {"CHOICE(100 'x')", TK_CHOICE, -2, {{7453, 51, 1, "100", ""}}, {6}, 0},
      {"CHOICE(1)", TK_CHOICE, 7498, {}, {87}, 1},
      {"CHOICE(1 X)", TK_CHOICE, -2, {{7510, 53, 1, "", ""}}, {87}, 1},
      {"PSHBTNCHC(1 'OK' CF12)", TK_PSHBTNCHC, 0, {}, {87, 6, 92}, 0},
      {"PSHBTNCHC(1 'OK' XX)", TK_PSHBTNCHC, -2, {{7494, 61, 1, "", ""}}, {87, 6}, 0},
      {"CHCACCEL(1 'F')", TK_CHCACCEL, 0, {}, {87, 6}, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, c.token);
    // The handler gets the address of the chain's head. statement() has zeroed keyword_, so each
    // case starts with an empty chain.
    EXPECT_EQ(HandleChoices(&keyword_.firstParm, e), c.result);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(parmKinds(), c.kinds);
    EXPECT_EQ(scanRun.ErrInKwParm, c.errInKwParm);
  }
  statement("PSHBTNCHC(1 'OK' CF12)", TK_PSHBTNCHC);
  HandleChoices(&keyword_.firstParm, &entry_);
  EXPECT_EQ(parms()[2]->parmValue.code, 36) << "CF12 as a key code";
}

TEST_F(ChoiceHandlers, ChoiceControlNeedsAMessageFile) {
  keyword_table* e = statement("SFLCHCCTL(ABC0001)", TK_SFLCHCCTL);
  // A message identifier without a file is reported at the identifier. Its node stays in the
  // chain, in error and not marked as usable.
  EXPECT_EQ(HandleCHCCTLorSFLCHCCTL(&keyword_, e), -2);
  EXPECT_EQ(findings(), (std::vector<HandlerFinding>{{7464, 54, 1, "", ""}}));
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);

  e = statement("CHCCTL(1 &FLD ABC0001 MSGF)", TK_CHCCTL);
  EXPECT_EQ(HandleCHCCTLorSFLCHCCTL(&keyword_, e), 0);
  EXPECT_EQ(parmKinds(), (std::vector<int>{87, 68, 19, 33}));
  EXPECT_EQ(scanRun.ErrInKwParm, 0);

  // Identifier and file may be left out together. The number without a field is too little, as the
  // last statement shows: it returns 7498 and sets ErrInKwParm.
  e = statement("CHCCTL(1 &FLD)", TK_CHCCTL);
  EXPECT_EQ(HandleCHCCTLorSFLCHCCTL(&keyword_, e), 0);
  EXPECT_EQ(parms().size(), 2u);

  e = statement("CHCCTL(1)", TK_CHCCTL);
  EXPECT_EQ(HandleCHCCTLorSFLCHCCTL(&keyword_, e), 7498);
  EXPECT_EQ(scanRun.ErrInKwParm, 1);
}

TEST_F(ChoiceHandlers, MenuBarChoiceAndDisplay) {
  statement("MNUBARCHC(1 PULL1 'File')", TK_MNUBARCHC);
  EXPECT_EQ(HandleMNUBARCHC(&keyword_.firstParm, &entry_), 0);
  EXPECT_EQ(parmKinds(), (std::vector<int>{87, 34, 6}));

  statement("MNUBARCHC(0 PULL1 'F' &RTN)", TK_MNUBARCHC);
  EXPECT_EQ(HandleMNUBARCHC(&keyword_.firstParm, &entry_), -2);
  EXPECT_EQ(findings(), (std::vector<HandlerFinding>{{7453, 54, 1, "0", ""}}));
  EXPECT_EQ(parms().size(), 3u) << "the later values are still read";
  // The refused 0 gets no node but is still counted, so three nodes stand against a count of 4.
  EXPECT_EQ(scanRun.ParCnt, 4);

  keyword_table* e = statement("MNUBARDSP(&FLD)", TK_MNUBARDSP, SPEC_RECORD);
  EXPECT_EQ(HandleMNUBARDSP(&keyword_.firstParm, e), 0);
  // The handler writes the limits of the form it found into the entry: 0 to 1 for a lone field, 2
  // to 3 when a record name comes first. It therefore needs a writable copy, which statement()
  // fills from the table again before each form.
  EXPECT_EQ(e->minParms, 0);
  EXPECT_EQ(e->maxParms, 1);

  e = statement("MNUBARDSP(MENU &CHC &PULL)", TK_MNUBARDSP, SPEC_RECORD);
  EXPECT_EQ(HandleMNUBARDSP(&keyword_.firstParm, e), 0);
  EXPECT_EQ(e->minParms, 2);
  EXPECT_EQ(e->maxParms, 3);
  EXPECT_EQ(parms().size(), 3u);

  // Without parameters the minimum has to be 0 too, so that the bare keyword is not held to the
  // two values of the record form.
  e = statement("MNUBARDSP", TK_MNUBARDSP, SPEC_RECORD);
  EXPECT_EQ(HandleMNUBARDSP(&keyword_.firstParm, e), 0);
  EXPECT_EQ(e->minParms, 0);
}

}  // namespace
