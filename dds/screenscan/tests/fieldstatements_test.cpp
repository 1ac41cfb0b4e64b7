// Field statements of a display record: named fields, constants and
// secondary locations, their positional entries and their diagnostics.
#include "scanfixture.h"

namespace {

using Findings = std::vector<ScanFinding>;

// Diagnostics of one field statement (line 2, after a record statement).
TEST_F(DisplayScan, PositionalEntriesOfAField) {
  // Expected columns count from 0, while dds() takes the form's columns, which count from 1: the
  // "X" put at 17 is expected at 16, and the five-character length entry from column 30 is
  // expected as 29 with length 5.
  struct Case {
    const char* what;
    std::string line;
    Findings expected;
    // Not the same as having findings: a wrong letter in column 17 is reported and the field stays
    // good, while decimals above 31 are reported and put the field in error.
    bool inError;
  };
  const Case cases[] = {
      {"valid output field", fld("F", "10", "A", "O", "3", "4"), {}, false},
      {"column 17 neither R, H nor blank", dds({{17, "X"}, {19, "F"}, {30, "    1"}, {38, "B"}, {39, "  1"}, {42, "  2"}}),
       {{7410, 2, 16, 1}}, false},
      {"column 18", dds({{18, "X"}, {19, "F"}, {30, "    1"}, {38, "B"}, {39, "  1"}, {42, "  2"}}),
       {{7415, 2, 17, 1}}, false},
      {"reference column", dds({{19, "F"}, {29, "X"}, {30, "    1"}, {38, "B"}, {39, "  1"}, {42, "  2"}}),
       {{7410, 2, 28, 1}}, false},
      {"display-size condition on a named field",
       dds({{9, "*DS3"}, {19, "F"}, {30, "    1"}, {38, "B"}, {39, "  1"}, {42, "  2"}}), {{7407, 2, 8, 8}}, false},
      {"usage not a usage letter", fld("F", "1", "A", "X", "1", "2"), {{7410, 2, 37, 1}}, false},
      {"decimals above 31", fld("F", "9", "Y", "B", "1", "2", "", "32"), {{7427, 2, 35, 2}}, true},
      {"length above 31 with decimals", fld("F", "32", "Y", "B", "1", "2", "", "2"), {{7426, 2, 29, 5}}, true},
      {"length below decimals", fld("F", "2", "Y", "B", "1", "2", "", "3"), {{7405, 2, 35, 2}}, true},
      {"hidden field without length", fld("F", "", "A", "H", "", ""), {{7401, 2, 29, 5}}, true},
      {"hidden date field without length", fld("F", "", "L", "H", "", ""), {}, false},
      {"hidden field with a location", fld("F", "1", "A", "H", "1", "2"), {{7443, 2, 38, 3}, {7443, 2, 41, 3}}, true},
      {"program field with a line", fld("F", "1", "A", "P", "1", ""), {{7443, 2, 38, 3}}, true},
      {"input field without position", fld("F", "1", "A", "I", "3", ""), {{7401, 2, 41, 3}}, true},
      {"first field without line and position", fld("F", "1", "A", "I", "", ""), {{7401, 2, 38, 6}}, true},
      {"message field with a location", fld("F", "1", "", "M", "3", "4"), {{7436, 2, 38, 3}, {7436, 2, 41, 3}}, false},
      {"message field with decimals", fld("F", "1", "", "M", "", "", "", "2"), {{7436, 2, 35, 2}}, false},
      {"message field without length", fld("F", "", "", "M", "", ""), {{7401, 2, 29, 5}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan({rec("REC1"), c.line});
    EXPECT_EQ(findings(), c.expected);
    ND_Field* f = field(record(0), 0);
    // A statement in error must still leave a field node in its record. A missing node ends the
    // test here instead of crashing the flag check.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ((f->nodeFlags & ND_IN_ERROR) != 0, c.inError);
    // A field in error puts its record in error, still usable.
    EXPECT_EQ(errorBits(record(0)), c.inError ? (ND_IN_ERROR | ND_KEPT) : 0);
    // The cases share file_, so the run is closed and the record list emptied before the next
    // scan. Otherwise a later case could find this case's REC1 and F in place of its own.
    closeRun();
    file_->firstRecord = nullptr;
  }
}

TEST_F(DisplayScan, MessageFieldStandsAtZeroZeroWithoutDataType) {
  scan({rec("REC1"), fld("F", "10", "A", "M", "3", "4")});
  ND_Field* f = field(record(0), 0);
  EXPECT_EQ(f->row[0], 0);
  EXPECT_EQ(f->col[0], 0);
  // Zero-based 34 is column 35. The table above leaves the data type of its message fields blank,
  // so this finding is checked here; has() leaves room for the findings on the location entries.
  EXPECT_TRUE(has({7436, 2, 34, 1}));  // the data type
}

TEST_F(DisplayScan, UsageNotGivenIsMarked) {
  // F leaves the usage blank and G writes B. The flag has to tell the two apart, so a written
  // usage may not set it.
  scan({rec("REC1"), fld("F", "1", "A", "", "1", "2"), fld("G", "1", "A", "B", "1", "5")});
  EXPECT_TRUE(field(record(0), 0)->fldFlags2 & FF2_USAGE_DEFAULT);
  EXPECT_FALSE(field(record(0), 1)->fldFlags2 & FF2_USAGE_DEFAULT);
}

TEST_F(DisplayScan, DuplicateFieldNameIsReportedAndKeptUsable) {
  scan({rec("REC1"), fld("F", "1", "A", "B", "1", "2"), fld("F", "1", "A", "B", "1", "5"), rec("REC2"),
        fld("F", "1", "A", "B", "1", "2")});
  EXPECT_EQ(findings(), (Findings{{5237, 3, 18, 10}}));
  // The duplicate is in error but still usable, unlike the field with an invalid name in the next
  // test, which carries ND_IN_ERROR alone.
  EXPECT_EQ(errorBits(field(record(0), 1)), ND_IN_ERROR | ND_KEPT);
  EXPECT_STREQ(field(record(0), 1)->fieldName, "F");
  EXPECT_EQ(errorBits(field(record(1), 0)), 0);  // names are unique per record
}

TEST_F(DisplayScan, BlankNameWithoutLocationIsAFieldWithAnInvalidName) {
  // With neither a name nor a line and position, the length, data type and usage have to be enough
  // to make this a field and not a constant.
  scan({rec("REC1"), dds({{30, "    1"}, {35, "A"}, {38, "B"}})});
  ND_Field* f = field(record(0), 0);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->constMarks & FMK_CONSTANT);
  // Equality and not a bit test: ND_KEPT has to be clear as well.
  EXPECT_EQ(errorBits(f), ND_IN_ERROR);
  // Asks just that something is reported; the message number is left open.
  EXPECT_FALSE(findings().empty());
}

TEST_F(DisplayScan, DateTimeAndTimestampFieldsGetTheirTypeAndDisplayLength) {
  struct Case {
    const char* type;
    uint8_t dataCode;
    uint8_t kind;
  };
  const Case cases[] = {{"L", 7, FT_DATE}, {"T", 8, FT_TIME}, {"Z", 9, FT_TIMESTAMP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The length entry is blank, so the scanner itself has to supply the length checked below.
    scan({rec("REC1"), fld("D", "", c.type, "B", "1", "2")});
    ND_Field* f = field(record(0), 0);
    EXPECT_EQ(f->fieldDataCode, c.dataCode);
    EXPECT_EQ(f->fieldKind, c.kind);
    // The expected length is worked out from the finished field and not written as a number. The
    // check after it rules out that both sides are merely 0.
    EXPECT_EQ(f->length, static_cast<int32_t>(QryDispLen(f)));
    EXPECT_GT(f->length, 0);
    closeRun();
    file_->firstRecord = nullptr;
  }
  // The counterpart without dates: type A gives code 0 and type Y with 0 decimals gives code 1, so
  // codes 7 to 9 stay with L, T and Z.
  scan({rec("REC1"), fld("C", "5", "A", "B", "1", "2"), fld("N", "5", "Y", "B", "1", "9", "", "0")});
  EXPECT_EQ(field(record(0), 0)->fieldDataCode, 0);
  EXPECT_EQ(field(record(0), 1)->fieldDataCode, 1);
}

TEST_F(DisplayScan, ConditionedFieldMarksItsRecord) {
  // The text " 01" starts at column 8, so that column stays blank and the indicator stands in 9
  // and 10. The condition belongs to the field, yet the record has to be marked too.
  scan({rec("REC1"), dds({{8, " 01"}, {19, "F"}, {30, "    1"}, {35, "A"}, {38, "B"}, {39, "  1"}, {42, "  2"}})});
  ND_Field* f = field(record(0), 0);
  ASSERT_NE(f->fieldIndicators, nullptr);
  EXPECT_EQ(record(0)->hasCondFields, 1);
}

TEST_F(DisplayScan, ConstantsAndTheirDiagnostics) {
  struct Case {
    const char* what;
    std::vector<std::string> source;
    Findings expected;
  };
  const Case cases[] = {
      {"constant in error with indicators", {rec("REC1"), dds({{8, " 01"}, {29, "R"}, {39, "  1"}, {42, "  2"}, {45, "'A'"}})},
       {{7417, 2, 28, 1}, {7428, 2, 8, 8}}},
      {"constant in error with indicators, INDARA", {kwd("INDARA"), rec("REC1"),
        dds({{8, " 01"}, {29, "R"}, {39, "  1"}, {42, "  2"}, {45, "'A'"}})},
       {{7417, 3, 28, 1}, {7892, 3, 8, 8}}},
      {"constant in a message subfile record", {rec("REC1", "SFL SFLMSGRCD(5)"), cnst("1", "2", "'A'")},
       {{7849, 2, 38, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scan(c.source);
    // Each expected finding has to be present, but others may stand beside it; the list is not
    // compared as a whole here.
    for (const ScanFinding& f : c.expected) EXPECT_TRUE(has(f)) << f;
    ND_Record* r = file_->firstRecord;
    ND_Field* constant = field(r, 0);
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(constant->constMarks & FMK_CONSTANT);
    EXPECT_TRUE(constant->nodeFlags & ND_IN_ERROR);
    closeRun();
    file_->firstRecord = nullptr;
    // Flags of the file outlive the emptied record list. The INDARA case is followed by one
    // without it, which must not start with flags left over.
    file_->fileFlagsA = 0;
  }
}

TEST_F(DisplayScan, FieldsOfTwoDisplaySizes) {
  // F has its primary location alone, while G is followed by a location for the second size.
  // Scanning both together also shows that G's location does not spread to F.
  scan({twoSizes(), rec("REC1"), fld("F", "1", "A", "B", "3", "4"), fld("G", "1", "A", "B", "5", "6"),
        dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}})});
  EXPECT_EQ(findings(), Findings{});
  ASSERT_STREQ(file_->dspSizes[1].name, "*DS4");
  ND_Field* f = field(record(0), 0);
  // Without a secondary location both sizes take the primary one.
  EXPECT_EQ(f->row[1], 3);
  EXPECT_EQ(f->col[1], 4);
  // The entries at index 1 are filled for both fields, so altLocation is what tells a stated
  // location from a copied one.
  EXPECT_EQ(f->altLocation, nullptr);
  ND_Field* g = field(record(0), 1);
  ASSERT_NE(g->altLocation, nullptr);
  // An index into dspSizes: entry 1 is the *DS4 checked above.
  EXPECT_EQ(g->altLocation->dspsizEntry, 1);
  EXPECT_EQ(g->altLocation->row, 20);
  EXPECT_EQ(g->altLocation->column, 100);
  EXPECT_EQ(g->row[1], 20);
  EXPECT_EQ(g->col[1], 100);
  // The secondary location goes to index 1 alone; index 0 keeps G's own line.
  EXPECT_EQ(g->row[0], 5);
  EXPECT_TRUE(g->fldFlags & 0x01);
  EXPECT_EQ(count(record(0)->recFields), 2);  // the location statement is no field
}

TEST_F(DisplayScan, SecondaryLocationStatementDiagnostics) {
  struct Case {
    const char* what;
    std::vector<std::string> sizes;
    std::vector<std::string> locations;  // after field F on line 3 (or 2 with one size)
    // Message numbers in the order they are reported, without their columns.
    std::vector<unsigned long> expected;
    // A finding does not by itself cost the location: a second one is refused with 7446 while the
    // first stays, and a bad column 7 or 8 is reported with the location kept. A missing line or a
    // keyword on the statement leaves none.
    bool located;
  };
  const std::string ds4 = dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}});
  const Case cases[] = {
      {"second location", {twoSizes()}, {ds4, ds4}, {7446}, true},
      {"names the primary size", {twoSizes()}, {dds({{9, "*DS3"}, {39, " 20"}, {42, " 10"}})}, {7445}, false},
      {"N with the primary name selects the secondary", {twoSizes()},
       {dds({{8, "N"}, {9, "*DS3"}, {39, " 20"}, {42, "100"}})}, {}, true},
      {"N with the only size", {}, {dds({{8, "N"}, {9, "*DS3"}, {39, " 20"}, {42, " 10"}})}, {7445}, false},
      {"unknown size name", {twoSizes()}, {dds({{9, "*DS9"}, {39, " 20"}, {42, " 10"}})}, {7412}, false},
      {"entries not allowed", {twoSizes()}, {dds({{9, "*DS4"}, {29, "R"}, {30, "    5"}, {38, "B"}, {39, " 20"}, {42, "100"}})},
       {7417, 7435, 7435}, true},
      {"line missing", {twoSizes()}, {dds({{9, "*DS4"}, {42, "100"}})}, {7401, 7406}, false},
      {"keywords on the statement", {twoSizes()}, {dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}, {45, "DSPATR(HI)"}})},
       {7595}, false},
      {"bad column 7 and 8", {twoSizes()}, {dds({{7, "OX"}, {9, "*DS4"}, {39, " 20"}, {42, "100"}})}, {7410, 7409}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> source = c.sizes;
    source.push_back(rec("REC1"));
    source.push_back(fld("F", "1", "A", "B", "3", "4"));
    for (const std::string& l : c.locations) source.push_back(l);
    scan(source);
    EXPECT_EQ(ids(), c.expected);
    ND_Field* f = field(record(0), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->altLocation != nullptr, c.located);
    // Error bits are checked for clean statements alone; the table does not say what a refused one
    // does to its field.
    if (c.expected.empty()) {
      EXPECT_EQ(errorBits(f), 0);
    }
    closeRun();
    file_->firstRecord = nullptr;
    // twoSizes() stands before the record, so the file's keywords and flags are cleared along with
    // the record list. The case with a single size follows cases with two and must not inherit
    // theirs.
    file_->fileKeywords = nullptr;
    file_->fileFlagsA = 0;
  }
}

TEST_F(DisplayScan, SecondaryLocationNeverClearsAnEarlierError) {
  scan({twoSizes(), rec("REC1"), fld("F", "1", "A", "I", "3", ""), dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}})});
  ND_Field* f = field(record(0), 0);
  EXPECT_TRUE(f->nodeFlags & ND_IN_ERROR);  // its position is missing
}

TEST_F(DisplayScan, KeywordsOfASecondaryLocationStatementJoinTheFieldInError) {
  scan({twoSizes(), rec("REC1"), fld("F", "1", "A", "B", "3", "4", "DSPATR(RI)"),
        dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}, {45, "DSPATR(HI)"}})});
  // RI comes from the field's own statement and HI from the location statement. HI has to join the
  // chain behind RI, so the count is 2 even though it is refused.
  ND_Field* f = field(record(0), 0);
  ASSERT_EQ(count(f->fieldKeywords), 2);
  EXPECT_EQ(errorBits(f->fieldKeywords), 0);
  // Just the second keyword is in error, and without ND_KEPT, so it does not count as usable.
  EXPECT_EQ(errorBits(f->fieldKeywords->next), ND_IN_ERROR);
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(DisplayScan, SecondaryLocationNotAllowedForHiddenAndMessageFields) {
  scan({twoSizes(), rec("REC1"), fld("H", "1", "A", "H", "", ""), dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}})});
  EXPECT_EQ(findings(), (Findings{{7447, 4, 8, 8}}));
  EXPECT_EQ(field(record(0), 0)->altLocation, nullptr);
}

TEST_F(DisplayScan, DisplaySizeLineRightAfterARecordContinuesItsKeywords) {
  // Outside a field, a line conditioned by a display size with a blank name
  // continues the keyword area; its positional entries are refused.
  scan({twoSizes(), rec("REC1", "OVERLAY"), dds({{9, "*DS4"}, {39, " 20"}, {42, "100"}, {45, "PUTOVR"}}),
        fld("F", "1", "A", "B", "3", "4")});
  // PUTOVR cannot be conditioned by a display size.
  EXPECT_EQ(findings(), (Findings{{7431, 3, 38, 3}, {7431, 3, 41, 3}, {7444, 3, 8, 8}}));
  EXPECT_EQ(tokensOf(record(0)->recKeywords), (std::vector<unsigned>{TK_OVERLAY, TK_PUTOVR}));
  // The keyword stays, without the condition, marked as warned.
  EXPECT_EQ(errorBits(record(0)->recKeywords->next), ND_KEPT);
  EXPECT_EQ(record(0)->recKeywords->next->condKind, COND_NONE);
  // The refused line and position must not make a field of their own: the record's first field is
  // F from the following statement.
  EXPECT_STREQ(field(record(0), 0)->fieldName, "F");
}

}  // namespace
