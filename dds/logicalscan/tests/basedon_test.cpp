// Based-on files of a record format: PFILE and JFILE looked up through the
// extraction library, the file kind, FORMAT, and the limit of 32 files that
// each record format counts for itself.
#include "lfscantest.h"

namespace {

using Lines = std::vector<std::string>;

// Covers the ways takePhysicalFiles and the JFILE branch set the kind. With two records, R1 first
// sets FK0_SINGLE_FORMAT; R2 finds it set and replaces it with FK0_MULTI_FORMAT.
TEST_F(LogicalScan, FileKindFollowsTheRecordsAndTheirFiles) {
  struct Case {
    const char* what;
    Lines lines;
    uint8_t kind;
  };
  const Case cases[] = {
      {"one record, one file", {lfLine('R', "R1", "PFILE(A)")}, FK0_SINGLE_FORMAT},
      {"one record, two files", {lfLine('R', "R1", "PFILE(A B)")}, FK0_MULTI_FORMAT},
      {"two records", {lfLine('R', "R1", "PFILE(A)"), lfLine('R', "R2", "PFILE(B)")}, FK0_MULTI_FORMAT},
      {"a join record", {lfLine('R', "R1", "JFILE(A B)"), lfLine('J', "", "JOIN(1 2)"), lfLine(' ', "F1")},
       FK0_JOIN_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan(c.lines);
    // The mask keeps the three kind bits only, and comparing for equality also proves that the
    // other two are off.
    EXPECT_EQ(file_->fileKind[0] & (FK0_SINGLE_FORMAT | FK0_MULTI_FORMAT | FK0_JOIN_FILE), c.kind);
    EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
  }
}

// The later PFILE stands behind TEXT, so the merge has to step over another keyword and unlink
// only its own. The files keep their order, with C last.
TEST_F(LogicalScan, PfileKeywordsOfOneRecordAreMergedIntoTheFirst) {
  scan({lfLine('R', "R1", "PFILE(A B) TEXT('x')"), lfKeywords("PFILE(LIB/C)")});
  ND_Record* rec = record(0);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(tokensOf(rec->recKeywords), (std::vector<uint16_t>{TK_LF_PFILE, TK_LF_TEXT}));
  std::vector<std::string> names;
  for (ND_Parm* p = rec->recKeywords->firstParm; p; p = p->next) names.push_back(p->parmValue.text);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "LIB/C"}));
  EXPECT_EQ(errorBits(rec), kClean);
  // One call for each file: two for the first keyword and one for the second, so merging looks
  // nothing up twice.
  EXPECT_EQ(extraction_.fileCalls, 3);
}

// The first keyword brings the count to 20, within 32, and the second to 40, so the second is the
// one reported. It is not merged, which is why the first still lists 20 files at the end.
TEST_F(LogicalScan, MoreThan32FilesInOneRecordAreReportedAtTheKeywordThatPassesTheLimit) {
  Lines lines = continuedLines("R1", "PFILE(" + nameList("A", 20) + ")");
  const Lines second = continuedLines("", "PFILE(" + nameList("B", 20) + ")");
  lines.insert(lines.end(), second.begin(), second.end());
  scan(lines);
  ASSERT_EQ(count(7961), 1) << ::testing::PrintToString(reported());
  ND_Record* rec = record(0);
  const auto keywords = chain(rec->recKeywords);
  ASSERT_EQ(keywords.size(), 2u) << "the keyword over the limit stays";
  for (const Reported& r : reported()) {
    if (r.id == 7961) {
      // linenum is text, so it is converted before it is compared with the reported line number.
      EXPECT_EQ(r.line, std::stoul(std::string(keywords[1]->linenum)));
    }
  }
  EXPECT_EQ(keywords[1]->nodeFlags & ND_IN_ERROR, ND_IN_ERROR);
  EXPECT_TRUE(keywords[1]->kwdStatus & KS_CHECKABLE);
  EXPECT_EQ(chain(keywords[0]->firstParm).size(), 20u);
}

// The mend: each record format counts its own based-on files, so many
// records with many files each report nothing.
TEST_F(LogicalScan, TheFileLimitCountsEachRecordFormatAlone) {
  // The three records name 90 files together but 30 each. Without the reset in startRecordCounts
  // the second record would already reach 60 and pass 32.
  Lines lines;
  for (int r = 1; r <= 3; ++r) {
    const Lines record = continuedLines("REC" + std::to_string(r), "PFILE(" + nameList("F", 30) + ")");
    lines.insert(lines.end(), record.begin(), record.end());
  }
  scan(lines);
  EXPECT_EQ(count(7961), 0) << ::testing::PrintToString(reported());
  for (int r = 0; r < 3; ++r) {
    ASSERT_NE(record(r), nullptr);
    EXPECT_EQ(errorBits(record(r)), kClean);
  }
}

TEST_F(LogicalScan, FileStatusesFromTheHost) {
  struct Case {
    EXTRC status;
    unsigned message;  // 0: none
    bool recordInError;
  };
  // The rows sample the cases of reportFileStatus: 5 and 7 share one message, 63 and 64 only warn,
  // and 99 takes the default branch, which reports nothing.
  const Case cases[] = {
      {0, 0, false},     {5, 7902, true},   {7, 7902, true},   {10, 5247, true}, {13, 5246, true},
      {18, 7962, true},  {63, 5160, false}, {64, 5162, false}, {65, 5163, true}, {80, 5161, true},
      {99, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    freshRun();
    // Only the second file gets a status, so a single message is expected and it must point past
    // the first file.
    extraction_.statuses["LIB/MISSING"] = c.status;
    scan({lfLine('R', "R1", "PFILE(A LIB/MISSING)")});
    const std::vector<Reported> all = reported();
    if (c.message) {
      // The keywords start at column 45: PFILE( fills 45 to 50, A is at 51 and LIB/ fills 53 to
      // 56, so MISSING begins at 57.
      ASSERT_EQ(all.size(), 1u) << ::testing::PrintToString(all);
      // Marked at the file-name part of the qualified name.
      EXPECT_EQ(all[0], (Reported{c.message, 1, 57, 1, ""}));
    } else {
      EXPECT_TRUE(all.empty()) << ::testing::PrintToString(all);
    }
    ND_Record* rec = record(0);
    EXPECT_EQ(errorBits(rec), c.recordInError ? kHard : kClean);
    EXPECT_EQ((rec->recCheckFlags & RCK_BASED_ON_ERROR) != 0, c.recordInError);
  }
}

// The exception thrown by the lookup must arrive as EXTRC_LF_UNRESOLVED. CheckBasedOnFiles then
// reports once at the keyword instead of file by file: TEXT('t') and a blank fill columns 45 to
// 54, so PFILE stands at 55.
TEST_F(LogicalScan, UnresolvedFileListIsReportedAtTheKeyword) {
  struct Unresolved : FakeExtraction {
    EXTRC basedOnFile(ND_File*, ND_Record*, ND_Keyword*, char, ND_Parm*) override { throw 1; }
  } unresolved;
  setLogicalFileExtraction(&unresolved);
  scan({lfLine('R', "R1", "TEXT('t') PFILE(A)")});
  EXPECT_EQ(reported(), (std::vector<Reported>{{95, 1, 55, 1, ""}}));
  EXPECT_EQ(errorBits(record(0)), kHard);
}

// Mode 3 lies above kLastExtractingMode, which is 2, so neither PFILE nor FORMAT is looked up.
// Status 5 for A would give message 7902 if it were asked for.
TEST_F(LogicalScan, NoHostIsAskedWhenOnlyOptionsAreRead) {
  extraction_.statuses["A"] = 5;
  scan({lfLine('R', "R1", "PFILE(A)"), lfLine('R', "R2", "FORMAT(LIB/X) PFILE(B)")}, 3);
  EXPECT_EQ(extraction_.fileCalls, 0);
  EXPECT_EQ(extraction_.formatCalls, 0);
  EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
}

TEST_F(LogicalScan, RecordWithoutBasedOnFiles) {
  scan({lfLine('R', "R1", "TEXT('no files')"), lfLine(' ', "F1")});
  EXPECT_EQ(reported(), (std::vector<Reported>{{7529, 1, 17, 1, ""}}));
  EXPECT_EQ(errorBits(record(0)), kHard);
  EXPECT_TRUE(record(0)->recCheckFlags & RCK_BASED_ON_ERROR);
  EXPECT_TRUE(file_->fileKind[0] & FK0_SINGLE_FORMAT);
}

TEST_F(LogicalScan, FormatRecords) {
  struct Case {
    const char* what;
    Lines lines;
    EXTRC code;
    std::vector<unsigned> messages;
    uint8_t recordBits;
    int formatCalls;
  };
  // The last row sets code 5 as well, but JFILE in the same record skips the FORMAT lookup, so no
  // message and no call are expected.
  const Case cases[] = {
      {"found", {lfLine('R', "R1", "FORMAT(LIB/PF1) PFILE(PF1)")}, 0, {}, kClean, 1},
      {"not found", {lfLine('R', "R1", "FORMAT(LIB/PF1) PFILE(PF1)")}, 5, {7902}, kHard, 1},
      {"host only warns", {lfLine('R', "R1", "FORMAT(LIB/PF1) PFILE(PF1)")}, 63, {5160}, kClean, 1},
      {"ignored beside JFILE",
       {lfLine('R', "R1", "FORMAT(PF1) JFILE(A B)"), lfLine('J', "", "JOIN(1 2)"), lfLine(' ', "F1")}, 5, {},
       kClean, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    extraction_.formatCode = c.code;
    scan(c.lines);
    EXPECT_EQ(ids(), c.messages);
    EXPECT_EQ(errorBits(record(0)), c.recordBits);
    EXPECT_EQ(extraction_.formatCalls, c.formatCalls);
  }
}

// 1BAD is no valid name, so the PFILE keyword is in error and ScanLogicalRecord passes usable as
// 0. That alone marks the record, even though the lookup of A succeeds.
TEST_F(LogicalScan, APfileInErrorPutsTheRecordInError) {
  scan({lfLine('R', "R1", "PFILE(A 1BAD)")});
  EXPECT_FALSE(reported().empty());
  EXPECT_EQ(errorBits(record(0)), kHard);
  EXPECT_TRUE(record(0)->recCheckFlags & RCK_BASED_ON_ERROR);
}

}  // namespace

namespace {

// The comment line stands before the second PFILE and belongs to it. The merge frees that keyword,
// so its comments must first move to the end of the first keyword's chain.
TEST_F(LogicalScan, CommentsOfAMergedPfileStay) {
  scan({lfLine('R', "R1", "PFILE(A)"), "      * the second list", lfKeywords("PFILE(B)")}, 0);
  ND_Keyword* pfile = record(0)->recKeywords;
  ASSERT_NE(pfile, nullptr);
  EXPECT_EQ(pfile->next, nullptr);
  EXPECT_NE(pfile->kwdComments, nullptr);
}

}  // namespace
