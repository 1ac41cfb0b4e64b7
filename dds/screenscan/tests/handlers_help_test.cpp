// Help keywords and PRINT.
#include "handlerfixture.h"

namespace {

// Runs the handlers of the help keywords and of PRINT on single statements and checks what they
// return, report and link. A test builds its source with statement(), which gives back the
// keyword's table entry, passes that entry or the head of the keyword's parameter chain to the
// handler, and then reads findings(), parmKinds() and the shared scanRun. A fault shows up either
// as a returned message number, placed by scanRun.ParmPos, or as a finding the handler reported
// itself, mostly with -2 as the result. HLPARA and PRINT also rewrite minParms and maxParms in the
// entry to suit the form they met, so those counts are results as well.
class HelpHandlers : public HandlerRun {};

// The error flag is kept apart from the result because the two do not go together: HLPARA(5) and
// HLPARA(1 1 24) both return 7498, but the first sets ErrInKwParm and the second leaves it 0.
struct AreaCase {
  const char* text;
  int result;
  std::vector<HandlerFinding> reported;
  std::vector<int> kinds;
  int errInKwParm;
};

// Columns count from 0 here and the keyword starts at 44, so the first value after "HLPARA(" is at
// 51. A fault of one number is reported at that number, a fault of the area as a whole at the
// keyword: in HLPARA(1 1 28 133) the 28 is at 55, the 133 at 58, and 8103 follows at 44.
TEST_F(HelpHandlers, HelpAreaForms) {
  // Top and bottom line may be equal (27 1 27 132), but a bottom line above the top or a right
  // column left of the first gives 8103. The four numbers stay linked even then, so kinds is the
  // same for good and bad areas.
  const AreaCase cases[] = {
      {"HLPARA(1 1 24 80)", 0, {}, {50, 51, 52, 53}, 0},
      {"HLPARA(27 1 27 132)", 0, {}, {50, 51, 52, 53}, 0},
      {"HLPARA(5 1 3 80)", -2, {{8103, 44, 1, "", ""}}, {50, 51, 52, 53}, 1},
      {"HLPARA(1 9 24 8)", -2, {{8103, 44, 1, "", ""}}, {50, 51, 52, 53}, 1},
      {"HLPARA(0 1 24 80)", -2, {{7629, 51, 1, "", ""}, {8103, 44, 1, "", ""}}, {50, 51, 52, 53}, 1},
      {"HLPARA(1 1 28 133)", -2,
       {{7629, 55, 1, "", ""}, {8101, 58, 1, "", ""}, {8103, 44, 1, "", ""}}, {50, 51, 52, 53}, 1},
      {"HLPARA(*FLD FIELD1 3)", 0, {}, {2, 35, 87}, 0},
      {"HLPARA(*FLD FIELD1)", 0, {}, {2, 35}, 0},
      {"HLPARA(*CNST 5)", 0, {}, {2, 86}, 0},
      {"HLPARA(*RCD)", 0, {}, {2}, 0},
      {"HLPARA(*XYZ)", 7494, {}, {}, 1},
      {"HLPARA(5)", 7498, {}, {50}, 1},
      {"HLPARA(1 1 24)", 7498, {}, {50, 51, 52}, 0},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, TK_HLPARA, SPEC_HELP);
    // The handler narrows these counts to the form it finds, so a case starts from the widest
    // range, one to four values.
    e->minParms = 1;
    e->maxParms = 4;
    EXPECT_EQ(HandleHLPARA(&keyword_, e, ' ', nullptr), c.result);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(parmKinds(), c.kinds);
    EXPECT_EQ(scanRun.ErrInKwParm, c.errInKwParm);
  }
}

// A bad third value after *FLD is reported but does not fail the keyword. FIELD1 starts at 56 and
// the 100 at 63, which is where 8103 is placed; the result is still 0, and ParCnt stays at the two
// values that were kept.
TEST_F(HelpHandlers, HelpAreaCountsFollowTheForm) {
  keyword_table* e = statement("HLPARA(*FLD FIELD1 100)", TK_HLPARA, SPEC_HELP);
  EXPECT_EQ(HandleHLPARA(&keyword_, e, ' ', nullptr), 0);
  EXPECT_EQ(findings(), (std::vector<HandlerFinding>{{8103, 63, 1, "", ""}}));
  EXPECT_EQ(parms().size(), 2u) << "the bad choice number is not kept";
  EXPECT_EQ(scanRun.ParCnt, 2);
  EXPECT_EQ(e->minParms, 2);
  EXPECT_EQ(e->maxParms, 3);

  // *RCD stands alone, so the maximum drops to 1, whereas four numbers must be exactly four.
  e = statement("HLPARA(*RCD)", TK_HLPARA, SPEC_HELP);
  HandleHLPARA(&keyword_, e, ' ', nullptr);
  EXPECT_EQ(e->maxParms, 1);

  e = statement("HLPARA(1 1 24 80)", TK_HLPARA, SPEC_HELP);
  HandleHLPARA(&keyword_, e, ' ', nullptr);
  EXPECT_EQ(e->minParms, 4);
  EXPECT_EQ(e->maxParms, 4);

  // A single name: the first value's own fault is returned.
  e = statement("HLPARA(ABC)", TK_HLPARA, SPEC_HELP);
  EXPECT_EQ(HandleHLPARA(&keyword_, e, ' ', nullptr), 7510);
  EXPECT_EQ(scanRun.ParmPos, 51);
}

// The values of these keywords are fixed by position, so kinds also shows how far a handler got. A
// wrong value is reported and gives -2, a missing one gives 7498 with nothing reported; in
// HLPSEQ(GRP1 100) and HLPSEQ(GRP1) the group name stays linked either way.
TEST_F(HelpHandlers, FixedFormHelpKeywords) {
  struct {
    const char* text;
    unsigned token;
    int result;
    std::vector<int> kinds;
    size_t reported;
  } cases[] = {
      {"HLPRCD(RECORD1)", TK_HLPRCD, 0, {34}, 0},
      {"HLPRCD(RECORD1 LIB/FILE)", TK_HLPRCD, 0, {34, 31}, 0},
      {"HLPRCD('R')", TK_HLPRCD, -2, {}, 1},
      {"HLPSEQ(GRP1 5)", TK_HLPSEQ, 0, {54, 72}, 0},
      {"HLPSEQ(GRP1 100)", TK_HLPSEQ, -2, {54}, 1},
      {"HLPSEQ(GRP1)", TK_HLPSEQ, 7498, {54}, 0},
      {"HLPDOC(LBL DOC FLR)", TK_HLPDOC, 0, {74, 75, 78}, 0},
      {"HLPPNLGRP(LBL LIB/GRP)", TK_HLPPNLGRP, 0, {29, 31}, 0},
      {"HLPSCHIDX(LIB/IDX)", TK_HLPSCHIDX, 0, {31}, 0},
      {"HLPSCHIDX", TK_HLPSCHIDX, 7498, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    statement(c.text, c.token, SPEC_HELP);
    // The handlers get the address of the chain's head, so that they can link the first node
    // themselves.
    ND_Parm** slot = &keyword_.firstParm;
    int rc = 0;
    switch (c.token) {
      case TK_HLPRCD: rc = HandleHLPRCD(slot); break;
      case TK_HLPSEQ: rc = HandleHLPSEQ(slot); break;
      case TK_HLPDOC: rc = HandleHLPDOC(slot); break;
      case TK_HLPPNLGRP: rc = HandleHLPPNLGRP(slot); break;
      // HLPSCHIDX has no label of its own: a row added with a new token ends up here unless it
      // gets its own case.
      default: rc = HandleHLPSCHIDX(slot); break;
    }
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(parmKinds(), c.kinds);
    EXPECT_EQ(findings().size(), c.reported);
  }
  // A qualified name makes one node whose text keeps the library and the slash; it is not split in
  // two.
  statement("HLPRCD(RECORD1 LIB/FILE)", TK_HLPRCD, SPEC_HELP);
  HandleHLPRCD(&keyword_.firstParm);
  EXPECT_EQ(textOf(parms()[1]), "LIB/FILE");
}

// *LIST is stored by token as a special value, another name as text of type 14. The value is at 44
// + 9 = 53.
TEST_F(HelpHandlers, HelpShelf) {
  keyword_table* e = statement("HLPSHELF(*LIST)", TK_HLPSHELF, SPEC_FILE);
  EXPECT_EQ(HandleHLPSHELF(&keyword_, e), 0);
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->parmType, PAR_SPECIAL_VALUE);
  EXPECT_EQ(parms()[0]->parmValue.token, TK_STAR_LIST);
  EXPECT_EQ(parms()[0]->column, 53u);
  EXPECT_EQ(scanRun.ParCnt, 1);

  e = statement("HLPSHELF(SHELF1)", TK_HLPSHELF, SPEC_FILE);
  EXPECT_EQ(HandleHLPSHELF(&keyword_, e), 0);
  EXPECT_EQ(parms()[0]->parmType, 14);
  EXPECT_EQ(textOf(parms()[0]), "SHELF1");

  e = statement("HLPSHELF()", TK_HLPSHELF, SPEC_FILE);
  EXPECT_EQ(HandleHLPSHELF(&keyword_, e), 7498);
}

// The counts are those left in the entry after the call, and they are checked for refused lists
// too.
struct PrintCase {
  const char* text;
  SpecLevels level;
  int result;
  std::vector<int> kinds;
  int16_t minParms, maxParms;
};

// The first value decides the counts. A number opens the form with an optional text, 1 to 2, and
// this holds even for the refused 100; a file name or *PGM allows one value; no list or an empty
// one leaves 0 and 0. *PGM is taken at record level but gives 7486 at field level.
TEST_F(HelpHandlers, PrintForms) {
  const PrintCase cases[] = {
      {"PRINT", SPEC_RECORD, 0, {}, 0, 0},
      {"PRINT()", SPEC_RECORD, 7512, {}, 0, 0},
      {"PRINT(05 'TEXT')", SPEC_RECORD, 0, {23, 6}, 1, 2},
      {"PRINT(05)", SPEC_RECORD, 0, {23}, 1, 2},
      {"PRINT(MYLIB/MYPRTF)", SPEC_RECORD, 0, {31}, 1, 1},
      {"PRINT(*PGM)", SPEC_RECORD, 0, {2}, 1, 1},
      {"PRINT(*PGM)", SPEC_FIELD, 7486, {}, 1, 1},
      {"PRINT(100)", SPEC_RECORD, 7606, {}, 1, 2},  // not an indicator
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, TK_PRINT, c.level);
    EXPECT_EQ(HandlePRINT(e, &keyword_.firstParm, 0), c.result);
    EXPECT_EQ(parmKinds(), c.kinds);
    EXPECT_EQ(e->minParms, c.minParms);
    EXPECT_EQ(e->maxParms, c.maxParms);
  }
  statement("PRINT(05 'TEXT')", TK_PRINT, SPEC_RECORD);
  HandlePRINT(&entry_, &keyword_.firstParm, 0);
  // The indicator is stored as a number, so 05 becomes 5, while the literal keeps its quotes.
  EXPECT_EQ(parms()[0]->parmValue.num16, 5);
  EXPECT_EQ(textOf(parms()[1]), "'TEXT'");

  statement("PRINT(*PGM)", TK_PRINT, SPEC_FIELD);
  HandlePRINT(&entry_, &keyword_.firstParm, 0);
  // A returned level fault points at the value, 44 + 6 = 50, not at the keyword.
  EXPECT_EQ(scanRun.ParmPos, 50);
}

}  // namespace
