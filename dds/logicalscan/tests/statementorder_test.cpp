// The order of a logical file's statements: file keywords, record formats,
// and in each record join specifications, fields, key fields and select/omit
// specifications; the placeholder record; record names.
#include "lfscantest.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(LogicalScan, EmptySourceMarksTheFileWithoutAMessage) {
  scan({});
  EXPECT_EQ(file_->nodeFlags & ND_IN_ERROR, ND_IN_ERROR);
  EXPECT_EQ(file_->firstRecord, nullptr);
  EXPECT_EQ(ids(), std::vector<unsigned>{});  // the flag alone says so
}

TEST_F(LogicalScan, FileKeywordsWithoutRecordsGiveNoMessage) {
  scan({lfKeywords("UNIQUE"), lfKeywords("DYNSLT")});
  // The two keyword statements end up in one chain, in source order.
  EXPECT_EQ(tokensOf(file_->fileKeywords), (std::vector<uint16_t>{TK_LF_UNIQUE, TK_LF_DYNSLT}));
  EXPECT_EQ(file_->firstRecord, nullptr);
  EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
}

TEST_F(LogicalScan, StatementsBeforeTheFirstRecordGoToAPlaceholderRecord) {
  scan({lfLine(' ', "FLD1"), lfLine('K', "FLD1"), lfLine('S', "FLD1", "COMP(EQ 5)"),
        lfLine('R', "REC1", "PFILE(PF1)"), lfLine(' ', "FLD2")});
  EXPECT_EQ(ids(), (std::vector<unsigned>{7420}));
  EXPECT_EQ(reported()[0], (Reported{7420, 1, 17, 1, ""}));
  ND_Record* dummy = record(0);
  ASSERT_NE(dummy, nullptr);
  EXPECT_STREQ(dummy->recName, "DUMMYREC");
  EXPECT_EQ(errorBits(dummy), kHard);
  // The comparison is for equality, so any further check flag on the placeholder fails the test
  // too.
  EXPECT_EQ(dummy->recCheckFlags, RCK_PLACEHOLDER | RCK_BASED_ON_ERROR);
  ASSERT_EQ(chain(dummy->recFields).size(), 1u);
  EXPECT_TRUE(dummy->recFields->fldFlags2 & FF2_NOT_ALLOWED);
  EXPECT_EQ(errorBits(dummy->recFields), kHard);
  ASSERT_NE(dummy->recKeyFields, nullptr);
  // Masking and comparing with 0x28 demands both bits; a plain truth test would pass with one of
  // them.
  EXPECT_EQ(dummy->recKeyFields->keyFlags & 0x28, 0x28) << "out of order and never usable";
  ASSERT_NE(dummy->recSelectOmits, nullptr);
  EXPECT_TRUE(dummy->recSelectOmits->soFlags & SO_OUT_OF_ORDER);
  // The next record starts clean.
  ND_Record* rec = record(1);
  ASSERT_NE(rec, nullptr);
  EXPECT_STREQ(rec->recName, "REC1");
  // The placeholder is an ordinary member of the record chain, so the first real record links back
  // to it.
  EXPECT_EQ(rec->prev, dummy);
  ASSERT_NE(rec->recFields, nullptr);
  EXPECT_EQ(rec->recFields->fldFlags2 & FF2_NOT_ALLOWED, 0);
  EXPECT_EQ(errorBits(rec->recFields), kClean);
}

// Out-of-order statements in a record: the first is reported, once.
TEST_F(LogicalScan, StatementOrderWithinARecord) {
  struct Case {
    const char* what;
    Lines body;  // after "R REC1 PFILE(PF1)" on line 1
    std::vector<Reported> expected;
    // A field or join that comes too late puts the record in hard error, a late key field in soft
    // error.
    uint8_t recordBits;
  };
  const Case cases[] = {
      {"the required order", {lfLine('J', "", ""), lfLine(' ', "F1"), lfLine('K', "F1"), lfLine('S', "F1", "ALL")},
       {}, kClean},
      {"fields after a key field, twice",
       {lfLine(' ', "F1"), lfLine('K', "F1"), lfLine(' ', "F2"), lfLine('K', "F2"), lfLine(' ', "F3")},
       {{7913, 4, 17, 1, ""}}, kHard},
      {"a key field after a select",
       {lfLine(' ', "F1"), lfLine('S', "F1", "ALL"), lfLine('K', "F1")},
       {{7913, 4, 17, 1, ""}}, kSoft},
      {"a join after a field", {lfLine(' ', "F1"), lfLine('J', "")}, {{7913, 3, 17, 1, ""}}, kHard},
      {"select right after fields", {lfLine(' ', "F1"), lfLine('O', "F1", "ALL")}, {}, kClean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    Lines lines{lfLine('R', "REC1", "PFILE(PF1)")};
    lines.insert(lines.end(), c.body.begin(), c.body.end());
    scan(lines);
    // Other messages these sources may give are filtered out, so the comparison covers the order
    // message 7913 alone: its place, and that it comes no more than once.
    std::vector<Reported> order;
    for (const Reported& r : reported())
      if (r.id == 7913) order.push_back(r);
    EXPECT_EQ(order, c.expected);
    ASSERT_NE(record(0), nullptr);
    EXPECT_EQ(errorBits(record(0)), c.recordBits);
  }
}

TEST_F(LogicalScan, OutOfOrderNodesAreBuiltAndMarked) {
  scan({lfLine('R', "REC1", "PFILE(PF1)"), lfLine(' ', "F1"), lfLine('K', "F1"), lfLine(' ', "F2"),
        lfLine('K', "F2")});
  ND_Record* rec = record(0);
  const auto fields = chain(rec->recFields);
  // The sizes are asserted, not just expected, because the lines below index into the vectors.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->fldFlags2 & FF2_NOT_ALLOWED, 0);
  EXPECT_NE(fields[1]->fldFlags2 & FF2_NOT_ALLOWED, 0);
  EXPECT_EQ(fields[1]->prev, fields[0]);
  const auto keys = chain(rec->recKeyFields);
  ASSERT_EQ(keys.size(), 2u);
  // The first key field comes in the required order, right after F1, and must stay untouched by
  // the disorder behind it.
  EXPECT_EQ(keys[0]->keyFlags, 0);
  EXPECT_EQ(errorBits(keys[0]), kClean);
  // Keys of a later round are not usable.
  EXPECT_EQ(keys[1]->keyFlags & 0x28, 0x28);
  EXPECT_EQ(errorBits(keys[1]), kHard);
}

TEST_F(LogicalScan, RecordNames) {
  // The source name has to be set before the scan. It matches the record name without its suffix:
  // CUSTLF.dds against CUSTLF.
  sourceName_ = "CUSTLF.dds";
  scan({lfLine('R', "CUSTLF", "PFILE(PF1)"), lfLine('R', "REC2", "PFILE(PF1)"),
        lfLine('R', "REC2", "PFILE(PF1)"), lfLine('R', "1BAD", "PFILE(PF1)")});
  const std::vector<Reported> all = reported();
  // The invalid name 1BAD must add at least one message to the two checked by number; its number
  // is left open, so the total is a lower bound.
  ASSERT_GE(all.size(), 3u);
  // The message for the source's name marks ten columns from column 19, although CUSTLF has six
  // letters; the duplicate below marks just the four letters of REC2.
  EXPECT_EQ(all[0], (Reported{5235, 1, 19, 10, ""}));
  EXPECT_EQ(count(5236), 1);
  for (const Reported& r : all) {
    if (r.id == 5236) {
      EXPECT_EQ(r, (Reported{5236, 3, 19, 4, ""}));
    }
  }
  EXPECT_EQ(errorBits(record(0)), kClean) << "named like the source: reported, still built";
  EXPECT_EQ(errorBits(record(1)), kClean);
  EXPECT_EQ(errorBits(record(2)), kSoft) << "a duplicate stays recoverable";
  EXPECT_STREQ(record(2)->recName, "REC2");
  EXPECT_EQ(errorBits(record(3)), kHard) << "an invalid name does not";
}

TEST_F(LogicalScan, JoinRecordWithoutFieldsIsInErrorButRecoverable) {
  scan({lfLine('R', "JREC", "JFILE(PF1 PF2)"), lfLine('J', "", "JOIN(1 2)"),
        lfLine('J', "", "JFLD(A B)"), lfLine('R', "JREC2", "JFILE(PF1 PF2)")});
  ND_Record* rec = record(0);
  EXPECT_EQ(errorBits(rec), kSoft);
  // Each J statement gives one join node, so JOIN and JFLD on separate J statements make two.
  EXPECT_EQ(chain(rec->recJoins).size(), 2u);
  // A second join record is refused without a message of its own.
  EXPECT_EQ(count(7529), 0) << ::testing::PrintToString(reported());
  EXPECT_EQ(errorBits(record(1)), kHard);
  EXPECT_TRUE(record(1)->recCheckFlags & RCK_BASED_ON_ERROR);
}

TEST_F(LogicalScan, CommentsGoToTheNextNodeAndTheEnd) {
  scan({"      * first comment", lfLine('R', "REC1", "PFILE(PF1)"), "      * about F1", lfLine(' ', "F1"),
        "      * trailing"},
       0);
  ASSERT_NE(record(0), nullptr);
  ASSERT_NE(record(0)->recFields, nullptr);
  EXPECT_NE(record(0)->recFields->fieldComments, nullptr);
  // No node follows the last comment, so the file itself has to take it.
  EXPECT_NE(file_->trailingComments, nullptr);
}

}  // namespace
