// Field statements of a logical record format: columns, keyword conflicts,
// attributes of CONCAT fields, float precision, FORMAT records and the limit
// of 8000 fields that each record format counts for itself.
#include "lfscantest.h"

namespace {

using Lines = std::vector<std::string>;

// Room for some 9,000 field nodes.
constexpr unsigned long kLargeNodeSpace = 16000000;

// A field line with entries in the positional columns 29-38.
std::string fieldLine(const std::string& name, const std::string& columns29to38,
                      const std::string& keywords = "") {
  // Index 28 is column 29, and replace throws when the position lies past the end of the string,
  // so the line must already reach that far. With " 00012F", column 29 stays blank, 00012 fills
  // columns 30-34 and F lands in column 35.
  std::string line = lfLine(' ', name, keywords);
  line.replace(28, columns29to38.size(), columns29to38);
  return line;
}

Lines manyFields(const std::string& record, int count) {
  Lines lines{lfLine('R', record, "PFILE(PF1)")};
  for (int i = 1; i <= count; ++i) lines.push_back(lfLine(' ', "F" + std::to_string(i)));
  return lines;
}

TEST_F(LogicalScan, FieldColumns) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<Reported> expected;
    uint8_t fieldBits;
  };
  std::string conditioned = lfLine(' ', "F1");
  // Index 7 is column 8, yet the message is expected over columns 7-16: the whole area before the
  // name type is reported, not just the three characters entered.
  conditioned.replace(7, 3, "N01");
  std::string column18 = lfLine(' ', "F1");
  column18[17] = 'X';
  const Case cases[] = {
      {"plain", fieldLine("F1", "R     B"), {}, kClean},
      {"X in column 17", lfLine('X', "F1"), {{7410, 2, 17, 1, ""}}, kHard},
      {"conditioned", conditioned, {{7416, 2, 7, 10, ""}}, kClean},
      {"column 18", column18, {{7415, 2, 18, 1, ""}}, kClean},
      {"bad reference column", fieldLine("F1", "Q"), {{7410, 2, 29, 1, ""}}, kClean},
      {"usage O", fieldLine("F1", "         O"), {{7410, 2, 38, 1, ""}}, kClean},
      {"a location", fieldLine("F1", "          003"), {{7416, 2, 39, 3, ""}}, kClean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan({lfLine('R', "R1", "PFILE(PF1)"), c.line});
    EXPECT_EQ(reported(), c.expected);
    ND_Field* f = record(0)->recFields;
    ASSERT_NE(f, nullptr);
    // Among these rows only a wrong name type in column 17 puts the field in error. The other bad
    // columns give one message each and leave the node clean, and in every row the field is still
    // built with its name and its record.
    EXPECT_EQ(errorBits(f), c.fieldBits);
    EXPECT_STREQ(f->fieldName, "F1");
    EXPECT_EQ(f->fieldRecord, record(0));
  }
}

TEST_F(LogicalScan, InvalidFieldNameIsMarked) {
  scan({lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "1F")});
  ND_Field* f = record(0)->recFields;
  ASSERT_NE(f, nullptr);
  // A name starting with a digit still yields a field node. It is in error without ND_KEPT, and
  // the bad name is reported just once.
  EXPECT_TRUE(f->fldFlags2 & FF2_NAME_INVALID);
  EXPECT_EQ(errorBits(f), kHard);
  EXPECT_EQ(ids().size(), 1u);
}

TEST_F(LogicalScan, ConflictingKeywordsAreFlaggedWithoutAMessage) {
  scan({lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1", "CONCAT(A B) SST(A 1 2)"),
        lfLine(' ', "F2", "RENAME(X) CONCAT(A B)")});
  EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
  ND_Field* f1 = record(0)->recFields;
  ASSERT_NE(f1, nullptr);
  ND_Keyword* concat = f1->fieldKeywords;
  EXPECT_EQ(concat->token, TK_LF_CONCAT);
  // The conflict shows only in the node bits. On F1 CONCAT is marked and SST stays clean; on F2
  // RENAME, again the first of the pair, is marked. ND_KEPT goes with the error bit, and the
  // marked keyword remains in the chain.
  EXPECT_EQ(errorBits(concat), kSoft);
  EXPECT_TRUE(concat->kwdStatus & KS_CHECKABLE);
  EXPECT_EQ(errorBits(concat->next), kClean) << "SST stays";
  ND_Keyword* rename = f1->next->fieldKeywords;
  EXPECT_EQ(rename->token, TK_LF_RENAME);
  EXPECT_EQ(errorBits(rename), kSoft);
}

TEST_F(LogicalScan, ConcatFieldHasNoAttributesOfItsOwn) {
  // The keyword area continues on a second line; the attributes are
  // reported on the field's own line.
  scan({lfLine('R', "R1", "PFILE(PF1)"), fieldLine("F1", " 00010A02", "CONCAT(A +"), lfKeywords("B)")});
  // The entries " 00010A02" put the length in columns 30-34, the type in 35 and the decimals in
  // 36-37, so three messages of widths 5, 1 and 2 are due.
  EXPECT_EQ(reported(), (std::vector<Reported>{{7440, 2, 30, 5, ""}, {7440, 2, 35, 1, ""}, {7440, 2, 36, 2, ""}}));
  ND_Field* f = record(0)->recFields;
  ASSERT_NE(f, nullptr);
  // The reported attributes must not survive in the node: the length of 10 is back to zero and its
  // mark is blank, while both CONCAT parameters, A and B, are still read across the continuation.
  EXPECT_EQ(f->length, 0);
  EXPECT_EQ(f->lenMark[1], ' ');
  ASSERT_NE(f->fieldKeywords, nullptr);
  EXPECT_EQ(chain(f->fieldKeywords->firstParm).size(), 2u);
}

TEST_F(LogicalScan, FloatFieldsOfTenDigitsOrMoreNeedDoublePrecision) {
  struct Case {
    const char* what;
    std::string line;
    uint8_t fieldBits;
    bool reported;  // 7635 over the length columns
  };
  // The limit lies between nine and ten digits. A length of 12 needs FLTPCN(*DOUBLE), and leaving
  // FLTPCN out counts the same as *SINGLE; a length of 9 passes without the keyword.
  const Case cases[] = {
      {"no FLTPCN", fieldLine("F1", " 00012F"), kHard, true},
      {"single", fieldLine("F1", " 00012F", "FLTPCN(*SINGLE)"), kHard, true},
      {"double", fieldLine("F1", " 00012F", "FLTPCN(*DOUBLE)"), kClean, false},
      {"nine digits", fieldLine("F1", " 00009F"), kClean, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan({lfLine('R', "R1", "PFILE(PF1)"), c.line});
    if (c.reported) {
      ASSERT_EQ(reported().size(), 1u) << ::testing::PrintToString(reported());
      EXPECT_EQ(reported()[0].column, 30u);
      EXPECT_EQ(reported()[0].width, 5u);
    } else {
      EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
    }
    ASSERT_NE(record(0)->recFields, nullptr);
    EXPECT_EQ(errorBits(record(0)->recFields) & c.fieldBits, c.fieldBits);
  }
}

TEST_F(LogicalScan, KeywordThatDoesNotFitTheDataTypeIsReportedAtTheKeyword) {
  scan({lfLine('R', "R1", "PFILE(PF1)"), fieldLine("F1", " 00005P00", "TEXT('t') VARLEN")});
  ASSERT_EQ(reported().size(), 1u) << ::testing::PrintToString(reported());
  // TEXT('t') takes columns 45-53 and column 54 is blank, so VARLEN starts in column 55. The
  // message points there and not at the packed type in column 35 that it conflicts with.
  EXPECT_EQ(reported()[0].column, 55u);
  ND_Keyword* varlen = record(0)->recFields->fieldKeywords->next;
  EXPECT_EQ(varlen->token, TK_LF_VARLEN);
  EXPECT_EQ(varlen->nodeFlags & ND_IN_ERROR, ND_IN_ERROR);
  EXPECT_TRUE(varlen->kwdStatus & KS_PARM_ERROR);
}

TEST_F(LogicalScan, FieldsOfAFormatRecordAreNotAllowed) {
  scan({lfLine('R', "R1", "FORMAT(PF1) PFILE(PF1)"), lfLine(' ', "F1"), lfLine(' ', "F2"), lfLine('K', "F1")});
  // Two fields are refused but only the first is reported, over columns 17-28, the name type
  // through the name. The loop below checks that both nodes carry the mark.
  EXPECT_EQ(reported(), (std::vector<Reported>{{7920, 2, 17, 12, ""}}));
  for (ND_Field* f : chain(record(0)->recFields)) {
    EXPECT_TRUE(f->fldFlags2 & FF2_NOT_ALLOWED);
    EXPECT_EQ(errorBits(f), kHard);
  }
  // The refusal covers fields only; the key field after them is still attached to the record.
  EXPECT_EQ(chain(record(0)->recKeyFields).size(), 1u);
}

// The mend: each record format counts its own fields against the limit of
// 8000, so later records do not report a false limit.
TEST_F(LogicalScan, TheFieldLimitCountsEachRecordFormatAlone) {
  freshRun(kLargeNodeSpace);
  // Each record stays under 8000 but together they hold 9000 fields, so a count carried over from
  // R1 would raise message 94 inside R2.
  Lines lines = manyFields("R1", 4500);
  const Lines second = manyFields("R2", 4500);
  lines.insert(lines.end(), second.begin(), second.end());
  scan(lines);
  EXPECT_EQ(count(94), 0);
  EXPECT_EQ(chain(record(1)->recFields).size(), 4500u);
}

TEST_F(LogicalScan, MoreThan8000FieldsInOneRecordEndTheRecordOnce) {
  freshRun(kLargeNodeSpace);
  Lines lines = manyFields("R1", 8003);
  lines.push_back(lfLine('K', "F1"));
  lines.push_back(lfLine('R', "R2", "PFILE(PF1)"));
  lines.push_back(lfLine(' ', "G1"));
  scan(lines);
  EXPECT_EQ(reported(), (std::vector<Reported>{{94, 8002, 17, 1, ""}}));
  EXPECT_EQ(chain(record(0)->recFields).size(), 8000u);
  EXPECT_EQ(record(0)->recKeyFields, nullptr) << "the rest of the record is skipped";
  ASSERT_NE(record(1), nullptr);
  // Skipping ends at the next record statement, so R2 is scanned normally and gets its field G1.
  EXPECT_EQ(chain(record(1)->recFields).size(), 1u);
}

}  // namespace
