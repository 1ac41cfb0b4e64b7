// The printer-file scan entry: statement order, record statements, the
// placeholder record, the classification of field statements, conditioned
// fields in error, reference fields and the file-level outcome.
#include <cstring>

#include "dds/printscan/tests/printscanfixture.h"

namespace {

// One row of the findings table. The expected list is compared whole and in order, so an extra,
// missing or reordered finding fails the row.
struct FindingsCase {
  const char* what;
  std::vector<std::string> lines;
  // An entry holds message number, zero-based column, width and statement line. The columns given
  // to prt are one-based: the Q it puts at 29 is expected at 28 with width 1.
  std::vector<Reported> expected;
};

// Name marks differ by message: the duplicate record REC1 is marked over its 4 letters, the
// duplicate field F1 over the 10 columns of the name entry. A missing length gives 7401, and
// option indicators on that field add 7428, or 7892 once the file has INDARA.
TEST_F(PrinterScan, StatementsReportTheirFaultsAtTheirColumns) {
  const FindingsCase cases[] = {
      {"a field before any record statement",
       {fieldLine("FLD1", "10", "2", "5"), recordLine("REC1")},
       {{7420, 16, 1, 1}}},
      {"only file-level keywords", {keywordLine("INDARA")}, {{5234, 0, 0, 1}}},
      {"duplicate record name, marked over the name",
       {recordLine("REC1"), recordLine("REC1")},
       {{5236, 18, 4, 2}}},
      {"duplicate field name in one record",
       {recordLine("REC1"), fieldLine("F1", "5", "1", "1"), fieldLine("F1", "5", "2", "1")},
       {{5237, 18, 10, 3}}},
      {"the same field name in two records is no duplicate",
       {recordLine("REC1"), fieldLine("F1", "5", "1", "1"), recordLine("REC2"),
        fieldLine("F1", "5", "1", "1")},
       {}},
      {"conditioning and positional entries on a record statement",
       {prt({{9, "01"},
             {17, "R"},
             {18, "X"},
             {19, "REC1"},
             {29, "Q"},
             {30, "   10"},
             {35, "A"},
             {36, "02"},
             {38, "O"},
             {39, "  2"},
             {42, "  3"}})},
       {{7438, 6, 10, 1},
        {7415, 17, 1, 1},
        {7410, 28, 1, 1},
        {7438, 29, 5, 1},
        {7438, 34, 1, 1},
        {7438, 35, 2, 1},
        {7438, 37, 1, 1},
        {7438, 38, 3, 1},
        {7438, 41, 3, 1}}},
      {"a name type other than R on a field statement",
       {recordLine("REC1"), prt({{17, "X"}, {19, "F1"}, {30, "    5"}, {39, "  1"}, {42, "  1"}})},
       {{7410, 16, 1, 2}}},
      {"column 18 of a field statement",
       {recordLine("REC1"), prt({{18, "Y"}, {19, "F1"}, {30, "    5"}, {39, "  1"}, {42, "  1"}})},
       {{7415, 17, 1, 2}}},
      {"reference column neither blank nor R",
       {recordLine("REC1"), prt({{19, "F1"}, {29, "Q"}, {30, "    5"}, {39, "  1"}, {42, "  1"}})},
       {{7410, 28, 1, 2}}},
      {"a field in error with option indicators",
       {recordLine("REC1"), prt({{9, "01"}, {19, "F1"}, {39, "  1"}, {42, "  1"}})},
       {{7401, 29, 5, 2}, {7428, 8, 8, 2}}},
      {"the same with INDARA in the file",
       {keywordLine("INDARA"), recordLine("REC1"), prt({{9, "01"}, {19, "F1"}, {39, "  1"}, {42, "  1"}})},
       {{7401, 29, 5, 3}, {7892, 8, 8, 3}}},
      {"an error-free conditioned field",
       {recordLine("REC1"), prt({{9, "01"}, {19, "F1"}, {30, "    5"}, {39, "  1"}, {42, "  1"}})},
       {}},
      {"a keyword statement with an odd column before the first record",
       {prt({{18, "X"}, {45, "SKIPB(3)"}}), recordLine("REC1")},
       {{7420, 16, 1, 1}, {7415, 17, 1, 1}, {7486, 44, 1, 1}}},
  };
  for (const FindingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected lists hold a row's own findings alone, with lines counted from 1, so nothing
    // may carry over from the row before.
    restart();
    scan(c.lines);
    EXPECT_EQ(reported(), c.expected);
  }
}

// Three statements come ahead of REC1 and land on record(0), which pushes REC1 to record(1) and F2
// to field(1, 0).
TEST_F(PrinterScan, StatementsBeforeTheFirstRecordGoToAPlaceholderRecord) {
  scan({prt({{17, "K"}, {45, "CPI(15)"}}), fieldLine("F1", "5", "1", "1"), keywordLine("UNDERLINE"),
        recordLine("REC1"), fieldLine("F2", "5", "1", "1")});
  ND_Record* placeholder = record(0);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_STREQ(placeholder->recName, "DUMMYREC");
  // Masking with both bits and comparing with one also checks that ND_KEPT is clear.
  EXPECT_EQ(placeholder->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
  // The placeholder stems from no source statement and therefore carries an empty line number.
  EXPECT_EQ(placeholder->linenum[0], '\0');
  // The level-17 keyword is kept on the placeholder, refused for its level.
  ASSERT_EQ(count(placeholder->recKeywords), 1);
  EXPECT_EQ(placeholder->recKeywords->token, TK_PRTF_CPI);
  EXPECT_TRUE(placeholder->recKeywords->nodeFlags & ND_IN_ERROR);
  ASSERT_NE(field(0, 0), nullptr);
  EXPECT_STREQ(field(0, 0)->fieldName, "F1");
  // The UNDERLINE statement follows F1, so its keyword goes to that field and the count on the
  // placeholder stays at one.
  EXPECT_EQ(count(field(0, 0)->fieldKeywords), 1);
  ASSERT_NE(record(1), nullptr);
  EXPECT_STREQ(record(1)->recName, "REC1");
  EXPECT_EQ(record(1)->prev, placeholder);
  EXPECT_STREQ(field(1, 0)->fieldName, "F2");
  // 7420 is expected once for the three early statements, not once per statement.
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7420, 7410, 7486}));
}

// Both sources give 5234 and no record; what separates them is ND_KEPT, expected when file-level
// keywords were read.
TEST_F(PrinterScan, FileWithoutRecordsIsFlagged) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    uint8_t flags;
    int fileKeywords;
  };
  const Case cases[] = {
      {"empty source: in error only", {}, ND_IN_ERROR, 0},
      {"file-level keywords only: in error and recoverable",
       {keywordLine("INDARA"), keywordLine("REF(LIB/FILE)")},
       ND_IN_ERROR | ND_KEPT,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    scan(c.lines);
    EXPECT_EQ(file_->nodeFlags & (ND_IN_ERROR | ND_KEPT), c.flags);
    EXPECT_EQ(file_->firstRecord, nullptr);
    EXPECT_EQ(count(file_->fileKeywords), c.fileKeywords);
    EXPECT_EQ(ids(), (std::vector<unsigned long>{5234}));
  }
}

// A record named like the member gets 5235 but stays free of error, while a repeated record name
// gets 5236 and puts the later record in error.
TEST_F(PrinterScan, RecordNamesAgainstTheMemberAndEachOther) {
  char member[] = "MYLIB/QDDSSRC(INVOICE)";
  file_->sourceName = member;
  file_->sourceNameKind = 2;
  scan({recordLine("INVOICE"), recordLine("LINES"), recordLine("LINES")});
  // 5235 marks the 10 columns of the name entry, 5236 just the 5 letters of LINES, on the third
  // statement.
  EXPECT_EQ(reported(), (std::vector<Reported>{{5235, 18, 10, 1}, {5236, 18, 5, 3}}));
  // Both records are built; only the duplicate is in error, and not kept.
  ASSERT_NE(record(2), nullptr);
  EXPECT_STREQ(record(0)->recName, "INVOICE");
  EXPECT_EQ(record(0)->nodeFlags & ND_IN_ERROR, 0);
  EXPECT_EQ(record(2)->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
}

// Five field statements give four fields. The blank one takes no place in the chain, so field(0,
// 2) comes from the fourth statement and field(0, 3) from the fifth.
TEST_F(PrinterScan, FieldStatementsAreClassifiedByColumns18To39) {
  scan({recordLine("REC1"), prt({{39, "  1"}, {42, "  1"}, {45, "'TOTAL'"}}),  // constant
        prt({{19, "F1"}, {30, "    5"}, {39, "  2"}, {42, "  1"}}),            // named
        prt({{50, ""}}),                                                       // nothing from column 19 on
        prt({{38, "O"}, {39, "  3"}, {42, "  1"}}),  // an entry up to 39: named, no name
        prt({{19, "F2"}, {30, "    5"}, {39, "  4"}, {42, "  1"}})});
  const ND_Field* constant = field(0, 0);
  ASSERT_NE(constant, nullptr);
  EXPECT_TRUE(constant->constMarks & FMK_CONSTANT);
  EXPECT_EQ(constant->fieldName[0], '\0');
  ASSERT_NE(constant->fieldKeywords, nullptr);
  // A bare literal at column 45 is stored as a DFT keyword on the field.
  EXPECT_EQ(constant->fieldKeywords->token, TK_PRTF_DFT);
  EXPECT_STREQ(field(0, 1)->fieldName, "F1");
  EXPECT_FALSE(field(0, 1)->constMarks & FMK_CONSTANT);
  // The statement blank from column 19 built nothing; the nameless entry
  // statement is a named field whose name is refused.
  const ND_Field* nameless = field(0, 2);
  ASSERT_NE(nameless, nullptr);
  EXPECT_FALSE(nameless->constMarks & FMK_CONSTANT);
  EXPECT_EQ(nameless->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
  EXPECT_STREQ(field(0, 3)->fieldName, "F2");
  EXPECT_EQ(field(0, 4), nullptr);
  EXPECT_EQ(field(0, 1)->prev, constant);
  EXPECT_EQ(field(0, 1)->fieldRecord, record(0));
}

// hasCondFields depends on the field's own outcome: the same indicators count with a length at 30
// and do not count when it is missing. The record flags tell the failures apart: a field in error
// leaves the record recoverable, bad indicators such as 0A do not.
TEST_F(PrinterScan, ConditionedFieldsMarkTheRecordOnlyWhenErrorFree) {
  struct Case {
    const char* what;
    std::vector<std::string> fields;
    int32_t hasCondFields;
    uint8_t recordFlags;
  };
  const Case cases[] = {
      {"conditioned field without error",
       {prt({{9, "01"}, {19, "F1"}, {30, "    5"}, {39, "  1"}, {42, "  1"}})},
       1,
       0},
      {"conditioned field in error",
       {prt({{9, "01"}, {19, "F1"}, {39, "  1"}, {42, "  1"}})},
       0,
       ND_IN_ERROR | ND_KEPT},
      {"unconditioned field", {fieldLine("F1", "5", "1", "1")}, 0, 0},
      {"bad conditioning puts the record in error",
       {prt({{9, "0A"}, {19, "F1"}, {30, "    5"}, {39, "  1"}, {42, "  1"}})},
       0,
       ND_IN_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    std::vector<std::string> lines{recordLine("REC1")};
    lines.insert(lines.end(), c.fields.begin(), c.fields.end());
    scan(lines);
    ASSERT_NE(record(0), nullptr);
    EXPECT_EQ(record(0)->hasCondFields, c.hasCondFields);
    EXPECT_EQ(record(0)->nodeFlags & (ND_IN_ERROR | ND_KEPT), c.recordFlags);
  }
}

// The field has no length, yet 95 is the sole finding: with R at 29 the 7401 of an ordinary field
// without length is not expected.
TEST_F(PrinterScan, ReferenceFieldWithoutHostIsMarkedRecoverable) {
  scan({recordLine("REC1"), prt({{19, "F1"}, {29, "R"}, {39, "  1"}, {42, "  1"}})}, 3);
  EXPECT_EQ(reported(), (std::vector<Reported>{{95, 28, 1, 2}}));
  ASSERT_NE(field(0, 0), nullptr);
  EXPECT_EQ(field(0, 0)->reference, 'R');
  EXPECT_EQ(field(0, 0)->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_KEPT);
}

// The source has 43 statements: one file keyword, six records and 36 conditioned fields with two
// keywords each. Whatever the size of the node space, the scan must end with severity 50.
TEST_F(PrinterScan, RefusedNodeMemoryEndsTheScanCleanly) {
  std::vector<std::string> lines{keywordLine("INDARA")};
  for (int r = 0; r < 6; ++r) {
    lines.push_back(recordLine("REC" + std::to_string(r), "SKIPB(1)"));
    for (int f = 0; f < 6; ++f)
      lines.push_back(prt({{9, "01"},
                           {19, "F" + std::to_string(f)},
                           {30, "    5"},
                           {39, std::to_string(f + 1)},
                           {42, "  1"},
                           {45, "UNDERLINE COLOR(RED)"}}));
  }
  // Node spaces too small for the source, each running out at another place.
  for (unsigned long size : {1200ul, 1600ul, 2400ul, 3200ul, 4800ul, 6400ul}) {
    SCOPED_TRACE(size);
    restart();
    unsigned long rc = 0;
    char b1[64] = "", b2[64] = "";
    ND_File* small = SP_Crt(size, &rc, b1, b2, 0, 0, nullptr);
    // Even the smallest space must hold the file node itself, so that the refusal comes later,
    // during the scan.
    ASSERT_NE(small, nullptr);
    prepareFile(small);
    std::swap(file_, small);
    scan(lines);
    // Without this second swap, small would still point to the fixture's own file and SP_Fre would
    // free that one.
    std::swap(file_, small);
    EXPECT_EQ(ddsDiags->getHighestSeverity(), 50);
    SP_Fre(small);
  }
}

}  // namespace

namespace {

// The comment ahead of the first record goes to the file, those in between to the record or field
// that follows, and the last, with no node after it, to trailingComments.
TEST_F(PrinterScan, CommentsStayWithTheNextNode) {
  const std::string comment = "     A* ";
  scan({comment + "about the file", recordLine("REC1"), comment + "about REC2", recordLine("REC2"),
        comment + "about F1", fieldLine("F1", "5", "1", "1"), comment + "at the end"},
       0);
  // A missing comment becomes the text (none), so the search fails with a readable message instead
  // of reading through a null pointer.
  auto text = [](const ND_Comment* c) { return c ? std::string(c->commentText) : std::string("(none)"); };
  ASSERT_NE(record(1), nullptr);
  ASSERT_NE(field(1, 0), nullptr);
  EXPECT_NE(text(file_->fileComments).find("about the file"), std::string::npos) << text(file_->fileComments);
  EXPECT_NE(text(record(1)->recComments).find("about REC2"), std::string::npos)
      << text(record(1)->recComments);
  EXPECT_NE(text(field(1, 0)->fieldComments).find("about F1"), std::string::npos);
  EXPECT_NE(text(file_->trailingComments).find("at the end"), std::string::npos);
}

}  // namespace
