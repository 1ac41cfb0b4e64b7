// The keyword dispatcher: the marks some keywords leave, the keywords that
// refuse their place, the order of choice keywords and the keyword-table
// limits that some keywords change.
#include "scanfixture.h"
#include "dds/screenscan/handlers.h"

namespace {

using Findings = std::vector<ScanFinding>;

// CHGINPDFT stands on the file, the record and the field at once, and each level keeps its mark in
// a flag byte of its own: fileKind[1], recCheckFlags and fldFlags2.
TEST_F(DisplayScan, KeywordsThatMarkTheirOwner) {
  scan({kwd("INDARA CHGINPDFT"), rec("REC1", "ASSUME CHGINPDFT"), fld("F", "5", "A", "B", "1", "2", "CHGINPDFT")});
  EXPECT_EQ(findings(), Findings{});
  EXPECT_TRUE(file_->fileFlagsA & FFA_INDARA);
  EXPECT_TRUE(file_->fileKind[1] & FK1_CHGINPDFT);
  EXPECT_TRUE(record(0)->recFlags & RF_ASSUME);
  EXPECT_TRUE(record(0)->recCheckFlags & RCK_CHGINPDFT);
  EXPECT_TRUE(field(record(0), 0)->fldFlags2 & FF2_CHGINPDFT);
}

TEST_F(DisplayScan, SecondDspsizIsRefusedButKept) {
  scan({kwd("DSPSIZ(24 80 *DS3)"), kwd("DSPSIZ(27 132 *DS4)"), rec("REC1")});
  ASSERT_EQ(count(file_->fileKeywords), 2);
  // The refused keyword stays in the file's chain behind the first one, marked in error, while
  // dspsizCount shows that its size was not added.
  ND_Keyword* second = file_->fileKeywords->next;
  EXPECT_TRUE(second->nodeFlags & ND_IN_ERROR);
  // Findings count columns from 0, so a keyword written in column 45 is reported at 44.
  EXPECT_TRUE(has({7492, 2, 44, 1}));
  EXPECT_EQ(file_->dspsizCount, 1);
}

TEST_F(DisplayScan, DeletedChecksAndReferenceKeywordsNeedAReferenceField) {
  struct Case {
    const char* what;
    std::string line;
    bool refused;
  };
  const Case cases[] = {
      {"DLTEDT on a named field", fld("F", "5", "Y", "B", "1", "2", "DLTEDT", "0"), true},
      {"DLTCHK on a reference field", dds({{19, "F"}, {29, "R"}, {38, "B"}, {39, "  1"}, {42, "  2"}, {45, "DLTCHK"}}), false},
      {"REFFLD on a named field", fld("F", "5", "A", "B", "1", "2", "REFFLD(OTHER)"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan({rec("REC1"), c.line});
    EXPECT_EQ(has({7593, 2, 44, 1}), c.refused);
    // The cases share one file node: dropping its record chain keeps the last case's records out
    // of the next scan.
    closeRun();
    file_->firstRecord = nullptr;
  }
}

TEST_F(DisplayScan, ChoicesAreOrderedByNumber) {
  scan({rec("MENU1"), fld("CHC", "2", "Y", "B", "1", "2", "SNGCHCFLD", "0"), kwd("CHOICE(3 'Third')"),
        kwd("CHOICE(1 'First')"), kwd("CHOICE(3 'Other third')"), kwd("CHOICE(2 'Second')")});
  ND_Field* f = field(record(0), 0);
  // Collected in source order, so the indexes stand for the numbers 3, 1, 3 and 2.
  std::vector<ND_Keyword*> choices;
  for (ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    if (k->token == TK_CHOICE) choices.push_back(k);
  ASSERT_EQ(choices.size(), 4u);
  for (ND_Keyword* k : choices) ASSERT_EQ(errorBits(k), 0) << k->linenum;
  // Sorted walk from the lowest: 1, 2, 3 (the first written), 3 (the later).
  ND_Keyword* lowest = choices[0];
  while (lowest->prevSorted) lowest = lowest->prevSorted;
  std::vector<ND_Keyword*> sorted;
  // The limit of 10 ends the walk even if the sorted links form a loop.
  for (ND_Keyword* k = lowest; k && sorted.size() < 10; k = k->nextSorted) sorted.push_back(k);
  EXPECT_EQ(sorted, (std::vector<ND_Keyword*>{choices[1], choices[3], choices[0], choices[2]}));
}

TEST_F(DisplayScan, UsrdspmgtLetsChangeStandWithoutParameters) {
  scan({rec("REC1", "CHANGE")});
  // Read before the run is closed and the chains are dropped, because the second scan puts another
  // tree on the same file node.
  const bool refusedBefore = record(0)->recKeywords && (record(0)->recKeywords->nodeFlags & ND_IN_ERROR);
  closeRun();
  file_->firstRecord = nullptr;
  // The file keywords go as well as the records, so USRDSPMGT in the next source is the only one
  // on the node.
  file_->fileKeywords = nullptr;
  scan({kwd("USRDSPMGT"), rec("REC1", "CHANGE")});
  ASSERT_NE(record(0)->recKeywords, nullptr);
  EXPECT_TRUE(refusedBefore);
  EXPECT_EQ(record(0)->recKeywords->nodeFlags & ND_IN_ERROR, 0);
  // A new scan starts from the table's own limits again.
  closeRun();
  file_->firstRecord = nullptr;
  file_->fileKeywords = nullptr;
  scan({rec("REC1", "CHANGE")});
  EXPECT_TRUE(record(0)->recKeywords->nodeFlags & ND_IN_ERROR);
}

TEST_F(DisplayScan, PreCheckOfASpecialValueTestsTheLevelOnly) {
  scanRun.SpecType = SPEC_FIELD;
  const par_table* hiValue = nullptr;
  for (const par_table* p = dspatr_par; p->name; ++p)
    if (std::string(p->name) == "HI") hiValue = p;
  ASSERT_NE(hiValue, nullptr);
  // Within a field's special values the indicator condition is no ground for refusal. With
  // SPEC_NONE the same entry is refused with 7486 even without a condition.
  EXPECT_EQ(KwdPreCheck(hiValue, 1, COND_INDICATORS), 0u);
  scanRun.SpecType = SPEC_NONE;
  EXPECT_EQ(KwdPreCheck(hiValue, 1, COND_NONE), 7486u);
}

}  // namespace
