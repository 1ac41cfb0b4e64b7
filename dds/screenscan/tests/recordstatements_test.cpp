// Record and help statements, the statements before the first record, the
// default display size, and the end of a scan.
#include "dds/ddsverify/ddsverify.h"
#include "scanfixture.h"

namespace {

using Findings = std::vector<ScanFinding>;

// Covers the whole tree of a correct source: keywords hang on the file, record or field they
// follow, and siblings are linked both ways through next and prev. Since the expected findings are
// empty, a new check that reports anything on these plain statements fails here first.
TEST_F(DisplayScan, RecordsFieldsAndKeywordsAreChainedInOrder) {
  scan({kwd("INDARA"), rec("REC1", "OVERLAY"), fld("FLD1", "10", "A", "B", "2", "3"),
        fld("FLD2", "5", "S", "O", "2", "20", "", "0"), rec("REC2"), cnst("1", "2", "'Title'")});
  EXPECT_EQ(findings(), Findings{});
  ASSERT_EQ(count(file_->firstRecord), 2);
  ND_Record* r1 = record(0);
  ND_Record* r2 = record(1);
  EXPECT_STREQ(r1->recName, "REC1");
  EXPECT_STREQ(r2->recName, "REC2");
  EXPECT_EQ(r2->prev, r1);
  EXPECT_EQ(r1->nodeType, NT_RECORD);
  EXPECT_STREQ(r1->linenum, "2");
  EXPECT_EQ(tokensOf(file_->fileKeywords), std::vector<unsigned>{TK_INDARA});
  EXPECT_EQ(tokensOf(r1->recKeywords), std::vector<unsigned>{TK_OVERLAY});
  ASSERT_EQ(count(r1->recFields), 2);
  ND_Field* f2 = field(r1, 1);
  EXPECT_EQ(f2->prev, field(r1, 0));
  EXPECT_EQ(f2->fieldRecord, r1);
  EXPECT_EQ(f2->row[0], 2);
  EXPECT_EQ(f2->col[0], 20);
  EXPECT_EQ(f2->fieldUse, 'O');
  ND_Field* title = field(r2, 0);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->constMarks & FMK_CONSTANT);
  // A quoted text without a keyword name is stored as a DFT keyword of the constant.
  EXPECT_EQ(tokensOf(title->fieldKeywords), std::vector<unsigned>{TK_DFT});
  EXPECT_EQ(errorBits(file_), 0);
}

TEST_F(DisplayScan, OneDefaultDisplaySizeWithoutDspsiz) {
  scan({rec("REC1")});
  EXPECT_EQ(file_->dspsizCount, 1);
  EXPECT_STREQ(file_->dspSizes[0].name, "*DS3");
  EXPECT_EQ(file_->dspSizes[0].rows, 24);
  EXPECT_EQ(file_->dspSizes[0].columns, 80);
  // An empty name marks the first unused entry of the size table, so exactly one size was set up.
  EXPECT_EQ(file_->dspSizes[1].name[0], 0);
  EXPECT_EQ(file_->primaryDspsiz, 0);
}

// The missing record format is one finding for the file as a whole, hence column 0 and width 0.
// ND_KEPT joins ND_IN_ERROR only in the case whose source has file keywords; the default display
// size is set in both.
TEST_F(DisplayScan, SourceWithoutRecordFormat) {
  struct Case {
    const char* what;
    std::vector<std::string> source;
    uint8_t fileBits;
  };
  const Case cases[] = {
      {"empty source", {}, ND_IN_ERROR},
      {"only file keywords", {kwd("INDARA"), kwd("PRINT")}, ND_IN_ERROR | ND_KEPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan(c.source);
    EXPECT_EQ(ids(), std::vector<unsigned long>{5234});
    EXPECT_EQ(findings()[0].column, 0u);
    EXPECT_EQ(findings()[0].width, 0u);
    EXPECT_EQ(file_->firstRecord, nullptr);
    EXPECT_EQ(errorBits(file_), c.fileBits);
    EXPECT_STREQ(file_->dspSizes[0].name, "*DS3");
    closeRun();
    // The error bits would otherwise stay on the shared file node and spoil the next case's
    // comparison.
    file_->nodeFlags = 0;
    file_->fileKeywords = nullptr;
  }
}

TEST_F(DisplayScan, StatementsBeforeTheFirstRecordGoToAPlaceholderRecord) {
  scan({fld("FLD1", "10", "A", "B", "2", "3"), kwd("CA03(03)"), rec("REC1")});
  ASSERT_FALSE(findings().empty());
  // Column 16 counted from 0 is column 17, where the statement type stands. Only the first finding
  // is pinned down, so later ones may change without breaking the test.
  EXPECT_EQ(findings()[0], (ScanFinding{7420, 1, 16, 1}));
  ND_Record* dummy = record(0);
  ASSERT_NE(dummy, nullptr);
  EXPECT_STREQ(dummy->recName, "DUMMYREC");
  EXPECT_TRUE(dummy->nodeFlags & ND_IN_ERROR);
  ASSERT_NE(field(dummy, 0), nullptr);
  EXPECT_STREQ(field(dummy, 0)->fieldName, "FLD1");
  // The keyword line continues the field's keyword area.
  EXPECT_EQ(tokensOf(field(dummy, 0)->fieldKeywords), std::vector<unsigned>{TK_CA03});
  // The real record follows the placeholder in the chain, so its index is 1 here and not 0.
  EXPECT_STREQ(record(1)->recName, "REC1");
  EXPECT_EQ(record(1)->prev, dummy);
}

TEST_F(DisplayScan, RecordKeywordsBeforeTheFirstRecordAreRefused) {
  // Columns 17-44 blank after a help statement: a record-level keyword
  // statement, which no keyword may use before the first record.
  scan({dds({{17, "H"}, {45, "HLPRCD(HLP1)"}}), dds({{17, "X"}, {45, "SLNO(05)"}}), rec("REC1")});
  EXPECT_EQ(findings().front(), (ScanFinding{7420, 1, 16, 1}));
  EXPECT_TRUE(reported(7410));
  ND_Record* dummy = record(0);
  ASSERT_NE(dummy, nullptr);
  ASSERT_NE(dummy->recHelps, nullptr);
  EXPECT_TRUE(dummy->recHelps->nodeFlags & ND_IN_ERROR);  // out of place
  // QueryKeywd returns nothing although SLNO heads the chain, because the keyword there is in
  // error. A refused keyword therefore has to be checked through the chain itself, as the next
  // lines do.
  ND_Keyword* slno = QueryKeywd(dummy->recKeywords, TK_SLNO);
  ASSERT_EQ(slno, nullptr);
  ASSERT_NE(dummy->recKeywords, nullptr);
  EXPECT_EQ(dummy->recKeywords->token, TK_SLNO);
  EXPECT_TRUE(dummy->recKeywords->nodeFlags & ND_IN_ERROR);
  EXPECT_TRUE(reported(7486));
}

TEST_F(DisplayScan, SecondaryLocationBeforeAnyRecordGetsAPlaceholderField) {
  // A line with only a display size and a location adds a second place to the field before it.
  // Here there is neither a field nor a record, so the scanner makes both, DUMMYFLD inside
  // DUMMYREC.
  scan({dds({{9, "*DS4"}, {39, "  5"}, {42, " 10"}}), rec("REC1")});
  EXPECT_EQ(findings().front(), (ScanFinding{7420, 1, 16, 1}));
  ND_Record* dummy = record(0);
  ASSERT_NE(dummy, nullptr);
  EXPECT_STREQ(dummy->recName, "DUMMYREC");
  ND_Field* placeholder = field(dummy, 0);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_STREQ(placeholder->fieldName, "DUMMYFLD");
  EXPECT_TRUE(placeholder->nodeFlags & ND_IN_ERROR);
  EXPECT_EQ(placeholder->fieldRecord, dummy);
}

// Both bad records stay in the chain, but with different bits: a duplicate name is in error and
// kept, an invalid one is only in error.
TEST_F(DisplayScan, RecordNameChecks) {
  struct Case {
    const char* what;
    std::vector<std::string> source;
    Findings expected;
    uint8_t secondRecordBits;
  };
  const Case cases[] = {
      {"duplicate name", {rec("REC1"), rec("REC1")}, {{5236, 2, 18, 10}}, ND_IN_ERROR | ND_KEPT},
      {"invalid name", {rec("REC1"), rec("1REC")}, {}, ND_IN_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan(c.source);
    ND_Record* second = record(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(errorBits(second), c.secondRecordBits);
    for (const ScanFinding& f : c.expected) EXPECT_TRUE(reported(f.id)) << f;
    // The invalid name lists no expected finding, so that case checks the record's bits alone.
    if (!c.expected.empty()) {
      EXPECT_EQ(findings().front(), c.expected.front());
    }
    closeRun();
    file_->firstRecord = nullptr;
  }
}

TEST_F(DisplayScan, InvalidRecordNameKeepsFieldNamesPerRecord) {
  // The record with the invalid name has fields named like those of the
  // record before it: no duplicate is reported for them.
  scan({rec("REC1"), fld("FLD1", "1", "A", "B", "1", "2"), rec("1BAD"), fld("FLD1", "1", "A", "B", "1", "2")});
  // Asks for the duplicate-field id only, so whatever the bad record name itself reports does not
  // matter here.
  EXPECT_FALSE(reported(5237));
}

TEST_F(DisplayScan, RecordNamedLikeTheSourceMember) {
  static char member[] = "MYLIB/QDDSSRC(MYREC)";
  file_->sourceName = member;
  file_->sourceNameKind = 2;
  scan({rec("MYREC"), rec("OTHER")});
  // The name is compared with the member in parentheses, MYREC. The finding leaves the record
  // without error bits, so it stays usable, and OTHER is not reported.
  EXPECT_EQ(findings(), (Findings{{5235, 1, 18, 10}}));
  EXPECT_STREQ(record(0)->recName, "MYREC");
  EXPECT_EQ(errorBits(record(0)), 0);
}

TEST_F(DisplayScan, NamesUncheckedAboveListLevel30OfAWholeFileCompile) {
  file_->listLevel = 31;
  file_->fileKind[1] |= FK1_FULL_VERIFY;
  // The source repeats a field name and a record name, which at a lower list level would be
  // reported.
  scan({rec("REC1"), fld("F", "1", "A", "B", "1", "2"), fld("F", "1", "A", "B", "1", "5"), rec("REC1")});
  EXPECT_EQ(findings(), Findings{});
  EXPECT_EQ(errorBits(record(1)), 0);
}

// The verifier's own scan entry marks the scan as one of the whole file:
// names of a file whose node was prepared with a list level above 30 go
// unchecked, those of a lower level are checked.
TEST_F(DisplayScan, TheVerifiersScanChecksNamesUpToListLevel30) {
  struct Case {
    unsigned char listLevel;
    Findings expected;
  };
  const Case cases[] = {
      {31, {}},
      {255, {}},
      {30, {{5236, 2, 18, 10}}},
      {0, {{5236, 2, 18, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.listLevel));
    // The steps of scan() are written out here because scan() sets FK1_FULL_VERIFY itself, and
    // this test has to see scandds set it.
    openRun(ddsSourceText({rec("REC1"), rec("REC1")}), false, 0, 0, 0);
    static char name[] = "SCREEN";
    static char local[] = "/S2";
    InitFileNd(file_, name, local, nullptr, c.listLevel, 0, 0, 0);
    SetFileType(file_, SRC_DSPF);
    ResetScannerCore();
    scandds(file_);
    EXPECT_TRUE(file_->fileKind[1] & FK1_FULL_VERIFY);
    // 30 is the last level that is checked and 31 the first that is not. The duplicate record is
    // linked in either case, so the count below is 2 throughout.
    EXPECT_EQ(findings(), c.expected);
    EXPECT_EQ(count(file_->firstRecord), 2);
    closeRun();
    file_->firstRecord = nullptr;
    // Cleared so that the next round shows the mark being set anew and not left over.
    file_->fileKind[1] = 0;
  }
}

// The cases with two keywords fix which one decides: SFL goes before SFLCTL, USRDFN before SFL,
// and SFLMSGRCD turns an SFL record into REC_SFLMSG. A record with none of the deciding keywords
// is a plain REC_RECORD.
TEST_F(DisplayScan, RecordKindFromItsKeywords) {
  struct Case {
    const char* keywords;
    uint8_t kind;
  };
  const Case cases[] = {
      {"SFL SFLMSGRCD(5)", REC_SFLMSG},
      {"SFL", REC_SFL},
      {"SFL SFLCTL(REC0)", REC_SFL},
      {"SFLCTL(REC0)", REC_SFLCTL},
      {"USRDFN SFL", REC_USRDFN},
      {"MNUBAR", REC_MNUBAR},
      {"OVERLAY", REC_RECORD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    // REC0 comes first so that SFLCTL(REC0) names a record that exists. Findings are not compared,
    // only the kind.
    scan({rec("REC0"), rec("REC1", c.keywords)});
    ASSERT_NE(record(1), nullptr);
    EXPECT_EQ(record(1)->recType, c.kind);
    closeRun();
    file_->firstRecord = nullptr;
  }
}

// The statements are built with columns from 1 and the findings count from 0, so an "X" in column
// 18 is expected at 17. A refused entry is reported over its whole field: indicators written in
// column 8 give column 6 and width 10, the full condition area.
TEST_F(DisplayScan, EntriesNotAllowedOnRecordAndHelpStatements) {
  struct Case {
    const char* what;
    std::string line;
    Findings expected;
  };
  const Case cases[] = {
      {"record: column 18", dds({{17, "R"}, {18, "X"}, {19, "REC2"}}), {{7415, 2, 17, 1}}},
      {"record: reference", dds({{17, "R"}, {19, "REC2"}, {29, "R"}}), {{7410, 2, 28, 1}}},
      {"record: length and usage", dds({{17, "R"}, {19, "REC2"}, {30, "   10"}, {38, "B"}}),
       {{7438, 2, 29, 5}, {7438, 2, 37, 1}}},
      {"record: indicators", dds({{8, "N01"}, {17, "R"}, {19, "REC2"}}), {{7438, 2, 6, 10}}},
      {"record: display-size condition", dds({{7, "AX*DS4"}, {17, "R"}, {19, "REC2"}}),
       {{7407, 2, 8, 8}, {7410, 2, 7, 1}, {7409, 2, 6, 1}}},
      {"help: name and location", dds({{17, "H"}, {19, "HELP1"}, {39, "  1"}}),
       {{7531, 2, 18, 10}, {7531, 2, 38, 3}}},
      {"help: indicators", dds({{8, " 01"}, {17, "H"}}), {{7531, 2, 6, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan({rec("REC1"), c.line});
    // Compares the complete list, so the order of the findings counts too, as in the display-size
    // case with its three.
    EXPECT_EQ(findings(), c.expected);
    closeRun();
    file_->firstRecord = nullptr;
  }
}

TEST_F(DisplayScan, HelpStatementsInPlaceAndAfterFields) {
  scan({rec("REC1", "HELP"), dds({{17, "H"}, {45, "HLPRCD(HLP1)"}}), dds({{17, "H"}, {45, "HLPRCD(HLP2)"}}),
        fld("FLD1", "1", "A", "B", "1", "2"), dds({{17, "H"}, {45, "HLPRCD(HLP3)"}})});
  EXPECT_EQ(findings(), (Findings{{7913, 5, 16, 1}}));
  ND_Record* r = record(0);
  ASSERT_EQ(count(r->recHelps), 3);
  ND_Help* first = r->recHelps;
  EXPECT_EQ(first->nodeType, NT_HELP);
  EXPECT_EQ(first->helpOwner, r);
  EXPECT_EQ(first->helpKind, HLP_NONE);
  EXPECT_EQ(errorBits(first), 0);
  EXPECT_EQ(tokensOf(first->helpKeywords), std::vector<unsigned>{TK_HLPRCD});
  EXPECT_EQ(errorBits(first->next), 0);
  // The refused help node is still chained to the record, so a walk over recHelps has to look at
  // the error bit.
  EXPECT_TRUE(first->next->next->nodeFlags & ND_IN_ERROR);
  // The field after the help statements still belongs to the record.
  EXPECT_EQ(count(r->recFields), 1);
}

TEST_F(DisplayScan, SlnoSetsTheRecordFlag) {
  scan({rec("REC1", "SLNO(05)")});
  EXPECT_TRUE(record(0)->recFlags & RF_SLNO);
}

TEST_F(DisplayScan, FailedNodeAllocationEndsTheScanCleanly) {
  // A node store that holds the file node and a few records only.
  SP_Fre(file_);
  unsigned long rc = 0;
  char b1[256], b2[256];
  file_ = SP_Crt(4096, &rc, b1, b2, 0, 0, nullptr);
  ASSERT_NE(file_, nullptr);
  std::vector<std::string> source{kwd("INDARA")};
  // Each round needs nodes for a record, a field and their keywords, far more in total than the
  // small store can hold.
  for (int i = 0; i < 200; ++i) {
    source.push_back(rec("R" + std::to_string(i), "OVERLAY"));
    source.push_back(fld("F" + std::to_string(i), "10", "A", "B", "2", "3", "DSPATR(HI)"));
  }
  scan(source);
  EXPECT_GE(ddsDiags->getHighestSeverity(), 50);
  // What was built before the store ran out stays linked and readable.
  int records = 0;
  // The limit of 1000 ends the walk if the broken-off scan left a loop in the chain.
  for (ND_Record* r = file_->firstRecord; r && records < 1000; r = r->next) ++records;
  // Fewer than 200 records proves that the store really ran out; with a larger store the test
  // would no longer exercise the failure.
  EXPECT_LT(records, 200);
}

}  // namespace
