// DSPSIZ fills the file's display-size table; DSPMOD names a display-size
// condition; WINDOW defines or refers to a window.
#include "handlerfixture.h"

namespace {

// Calls the handlers of DSPSIZ, DSPMOD and WINDOW directly on one keyword and checks what they
// leave behind. A call to statement() has to come first: it prepares keyword_ and returns the
// keyword's table entry, whose parameter counts the DSPSIZ and WINDOW handlers adjust to the form
// they find. The tests then compare the return value, the findings and the parameters that remain,
// and for DSPSIZ the size table in file_. WINDOW takes its limits from the primary size of the
// file, or from the size that conditions the keyword.
class SizeHandlers : public HandlerRun {};

// Slot 0 of the size table belongs to 24 by 80 and slot 1 to 27 by 132, whatever order the
// statement uses.
struct SizeCase {
  const char* text;
  // Zero accepts the statement. A positive result is a message number returned without a finding,
  // while -2 means the handler has already reported its findings itself.
  int result;
  std::vector<HandlerFinding> reported;
  uint16_t count;
  // Slot of the size written first; compared only when count is not zero.
  uint8_t primary;
  const char* name0;
  // Place of the size in the statement, counted from 1, or 0 for an empty slot. DSPSIZ(27 132 24
  // 80) gives slot 0 the code 2, slot 1 the code 1, and primary 1.
  uint16_t code0;
  const char* name1;
  uint16_t code1;
};

TEST_F(SizeHandlers, DisplaySizesFillTheFilesTable) {
  // The keyword starts at column 44, so its first value is at 51. In DSPSIZ(24 80 *DS4 27 132) the
  // number 27 is at 62: its size would get the default name *DS4, which the first size has taken,
  // so 7540 points there.
  const SizeCase cases[] = {
      {"DSPSIZ(*DS3)", 0, {}, 1, 0, "*DS3", 1, "", 0},
      {"DSPSIZ(*DS4)", 0, {}, 1, 1, "", 0, "*DS4", 1},
      {"DSPSIZ(*DS4 *DS3)", 0, {}, 2, 1, "*DS3", 2, "*DS4", 1},
      {"DSPSIZ(*DS3 *DS3)", 7540, {}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(*DS3 *XX)", 7538, {}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(* *DS4)", -2, {{7633, 51, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(*DS5 *DS6)", -2, {{7538, 51, 1, "", ""}, {7538, 56, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(24 80)", 0, {}, 1, 0, "*DS3", 1, "", 0},
      {"DSPSIZ(24 80 *NORMAL 27 132 *WIDE)", 0, {}, 2, 0, "*NORMAL", 1, "*WIDE", 2},
      {"DSPSIZ(27 132 24 80)", 0, {}, 2, 1, "*DS3", 2, "*DS4", 1},
      {"DSPSIZ(24 81)", -2, {{7634, 54, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(24 80 24 80)", -2, {{7540, 57, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(24 80 *A 27 132 *A)", -2, {{7540, 67, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(24 80 *DS4 27 132)", -2, {{7540, 62, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(24 80 27 132 5)", -2, {{7638, 64, 1, "", ""}}, 0, 0, "", 0, "", 0},
      {"DSPSIZ(24)", 7498, {}, 0, 0, "", 0, "", 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Rejected rows expect a count of 0, so no size from the row before may remain in the table.
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, TK_DSPSIZ, SPEC_FILE);
    EXPECT_EQ(HandleDSPSIZ(&keyword_.firstParm, e), c.result);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(file_->dspsizCount, c.count);
    EXPECT_STREQ(file_->dspSizes[0].name, c.name0);
    EXPECT_STREQ(file_->dspSizes[1].name, c.name1);
    EXPECT_EQ(file_->dspSizes[0].defined, c.code0);
    EXPECT_EQ(file_->dspSizes[1].defined, c.code1);
    if (c.count) {
      EXPECT_EQ(file_->primaryDspsiz, c.primary);
      if (c.code0) {
        EXPECT_EQ(file_->dspSizes[0].rows * 1000 + file_->dspSizes[0].columns, 24080);
      }
      if (c.code1) {
        EXPECT_EQ(file_->dspSizes[1].rows * 1000 + file_->dspSizes[1].columns, 27132);
      }
    }
  }
}

TEST_F(SizeHandlers, SpecialSizesNarrowTheParameterCount) {
  keyword_table* e = statement("DSPSIZ(*DS3 *DS4)", TK_DSPSIZ, SPEC_FILE);
  EXPECT_EQ(HandleDSPSIZ(&keyword_.firstParm, e), 0);
  EXPECT_EQ(e->minParms, 1);
  EXPECT_EQ(e->maxParms, 2);
  ASSERT_EQ(parms().size(), 2u);
  EXPECT_EQ(parms()[1]->parmType, 76);
  EXPECT_EQ(textOf(parms()[1]), "*DS4");

  e = statement("DSPSIZ(24 80 27 132)", TK_DSPSIZ, SPEC_FILE);
  EXPECT_EQ(HandleDSPSIZ(&keyword_.firstParm, e), 0);
  // Two sizes of three values each: rows, columns and an optional name. The maximum is 6 although
  // only four values were written.
  EXPECT_EQ(e->maxParms, 6);
}

TEST_F(SizeHandlers, DisplayModeNamesAConditionWithAnAsterisk) {
  struct {
    const char* text;
    int result;
    std::vector<HandlerFinding> reported;
    int parmPos;
  } cases[] = {
      {"DSPMOD(*WIDE)", 0, {}, 51},
      {"DSPMOD(*ABCDEFGH)", 7534, {}, 51},
      {"DSPMOD(*)", 7534, {}, 51},
      {"DSPMOD(WIDE)", -2, {{8016, 51, 1, "", ""}}, 51},
      {"DSPMOD(5)", 7510, {}, 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    statement(c.text, TK_DSPMOD, SPEC_RECORD);
    EXPECT_EQ(HandleDSPMOD(&keyword_.firstParm), c.result);
    EXPECT_EQ(findings(), c.reported);
    // The position stays on the first value, whether or not the name is accepted.
    EXPECT_EQ(scanRun.ParmPos, c.parmPos);
    // A refused value leaves no parameter behind.
    EXPECT_EQ(parms().size(), c.result == 0 ? 1u : 0u);
  }
}

struct WindowCase {
  const char* text;
  uint8_t primary;
  int result;
  std::vector<HandlerFinding> reported;
  // Parameter types left after the call, in order. A refused option is dropped from the list, but
  // the values after it keep the types of their places: WINDOW(*XYZ 1 1 1) leaves 51, 83, 84.
  std::vector<int> kinds;
};

TEST_F(SizeHandlers, WindowFormsAndLimits) {
  // A bad value is reported at its own column, such as 55 for the 26 in WINDOW(1 1 26 40). When
  // values are missing there is nothing to point at, so the finding stands on the keyword at 44.
  const WindowCase cases[] = {
      {"WINDOW(*DFT 10 40)", 0, 0, {}, {2, 83, 84}},
      {"WINDOW(2 5 10 40)", 0, 0, {}, {50, 51, 83, 84}},
      {"WINDOW(&L &P 9 40 *MSGLIN *RSTCSR)", 0, 0, {}, {68, 68, 83, 84, 2, 2}},
      {"WINDOW(*DFT 10 40 *MSGLIN)", 0, 0, {}, {2, 83, 84, 2}},
      {"WINDOW(2 5 10)", 0, -2, {{8180, 44, 1, "", ""}}, {50, 51, 83}},
      {"WINDOW(2)", 0, -2, {{7542, 44, 1, "", ""}}, {50}},
      {"WINDOW(1 1 26 40)", 0, -2, {{8169, 55, 1, "26", "24x80"}}, {50, 51, 83, 84}},
      {"WINDOW(1 1 10 129)", 1, -2, {{8171, 58, 1, "129", "27x132"}}, {50, 51, 83, 84}},
      {"WINDOW(0 1 10 40)", 0, -2, {{7629, 51, 1, "", ""}}, {50, 51, 83, 84}},
      {"WINDOW(1 133 10 40)", 0, -2, {{8101, 53, 1, "", ""}}, {50, 51, 83, 84}},
      {"WINDOW(*XYZ 1 1 1)", 0, -2, {{7494, 51, 1, "", ""}}, {51, 83, 84}},
      {"WINDOW(1 1 10 40 *DFT)", 0, -2, {{7494, 61, 1, "", ""}}, {50, 51, 83, 84}},
      {"WINDOW(*DFT 10 40 40)", 0, -2, {{7494, 62, 1, "", ""}}, {2, 83, 84}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    file_->primaryDspsiz = c.primary;
    keyword_table* e = statement(c.text, TK_WINDOW, SPEC_RECORD);
    EXPECT_EQ(HandleWINDOW(&keyword_, e), c.result);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(parmKinds(), c.kinds);
  }
}

TEST_F(SizeHandlers, WindowCountsFollowTheForm) {
  keyword_table* e = statement("WINDOW(*DFT 10 40)", TK_WINDOW, SPEC_RECORD);
  EXPECT_EQ(HandleWINDOW(&keyword_, e), 0);
  EXPECT_EQ(e->minParms, 3);
  EXPECT_EQ(e->maxParms, 3) << "the values read";

  e = statement("WINDOW(WDWREC)", TK_WINDOW, SPEC_RECORD);
  EXPECT_EQ(HandleWINDOW(&keyword_, e), 0);
  EXPECT_EQ(e->minParms, 1);
  EXPECT_EQ(e->maxParms, 1);
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->parmType, PAR_REF_RECORD_NAME);

  // Too few values lower the minimum to what was read, so that the count
  // check does not report the same fault again.
  e = statement("WINDOW(2 5 10)", TK_WINDOW, SPEC_RECORD);
  EXPECT_EQ(HandleWINDOW(&keyword_, e), -2);
  EXPECT_EQ(e->minParms, 3);
  EXPECT_EQ(scanRun.ErrInKwParm, 1);

  // A wrong option marks the keyword in error.
  e = statement("WINDOW(1 1 10 40 *DFT)", TK_WINDOW, SPEC_RECORD);
  HandleWINDOW(&keyword_, e);
  // Both bits are masked so that the test also fails if ND_KEPT is set beside the error.
  EXPECT_EQ(keyword_.nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
}

TEST_F(SizeHandlers, ADisplaySizeConditionedWindowUsesItsOwnSize) {
  useFile(DDS_DSPF);
  file_->primaryDspsiz = 0;
  keyword_table* e = statement("WINDOW(1 1 26 40)", TK_WINDOW, SPEC_RECORD);
  keyword_.condKind = COND_DSPSIZ;
  keyword_.condition.dsz = 1;
  EXPECT_EQ(HandleWINDOW(&keyword_, e), -2);
  ASSERT_EQ(findings().size(), 1u);
  // A height of 26 is refused for 24x80 as well, so only the size named in the message proves that
  // the condition, and not the primary size, set the limit.
  EXPECT_EQ(findings()[0].insert2, "27x132");
}

}  // namespace
