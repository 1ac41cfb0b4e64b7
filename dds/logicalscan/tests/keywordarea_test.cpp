// The keyword area of logical-file statements and the parameter handlers of
// the scanner's own keywords.
#include "dds/ddsverify/parvalidate.h"
#include "lfscantest.h"

namespace {

using Lines = std::vector<std::string>;

// A record with one field carrying `keywords`; the field is line 2.
Lines onField(const std::string& keywords) {
  return {lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1", keywords)};
}

ND_Keyword* fieldKeywords(ND_Record* record) {
  // Null stands for no record, no field or no keywords alike, so callers check the result before
  // using it.
  return record && record->recFields ? record->recFields->fieldKeywords : nullptr;
}

std::vector<std::string> parmTexts(ND_Keyword* k) {
  std::vector<std::string> out;
  // The parameter's kind decides which member of parmValue is read: text kinds give their text,
  // others their number in decimal. A null keyword gives an empty list.
  for (ND_Parm* p = k ? k->firstParm : nullptr; p; p = p->next)
    out.push_back(ParmKindHoldsText(p->parmType) && p->parmValue.text ? p->parmValue.text
                                                                      : std::to_string(p->parmValue.num16));
  return out;
}

TEST_F(LogicalScan, KeywordsOfAField) {
  struct Case {
    const char* what;
    std::string keywords;
    std::vector<uint16_t> tokens;
    std::vector<Reported> expected;
    uint8_t firstKeywordBits;
  };
  // Words that fail as names, by a leading digit or by an eleventh letter, leave no node, so TEXT
  // becomes the first keyword. A well-formed but unknown word does get a node, TK_LF_UNKNOWN, in
  // error but kept. The second TEXT starts in column 55, after nine characters and a blank, and
  // both stay in the chain.
  const Case cases[] = {
      {"CMP is stored as COMP", "CMP(EQ 5)", {TK_LF_COMP}, {}, kClean},
      {"a second TEXT", "TEXT('a') TEXT('b')", {TK_LF_TEXT, TK_LF_TEXT}, {{7492, 2, 55, 1, ""}}, kClean},
      {"a file keyword on a field", "UNIQUE", {TK_LF_UNIQUE}, {{7486, 2, 45, 1, ""}}, kHard},
      {"an unknown word", "NOSUCH(1 2)", {TK_LF_UNKNOWN}, {{7484, 2, 45, 1, ""}}, kSoft},
      {"a word that is no name", "1ABC TEXT('t')", {TK_LF_TEXT}, {{7484, 2, 45, 1, ""}}, kClean},
      {"a name of eleven letters", "ABCDEFGHIJK TEXT('t')", {TK_LF_TEXT}, {{7482, 2, 45, 1, ""}}, kClean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan(onField(c.keywords));
    EXPECT_EQ(tokensOf(fieldKeywords(record(0))), c.tokens);
    EXPECT_EQ(reported(), c.expected);
    // Runs only when a keyword was built. The bits compared are those of the first node, which in
    // the rows with a dropped word is the TEXT that follows it.
    if (ND_Keyword* k = fieldKeywords(record(0))) {
      EXPECT_EQ(errorBits(k), c.firstKeywordBits);
      EXPECT_EQ(k->kwdOwner, record(0)->recFields);
    }
  }
}

// The code each value stores in its parameter, as the later checks and the
// source writer read it back.
TEST_F(LogicalScan, ValuesStoreTheirCodes) {
  struct Case {
    const char* keywords;
    uint16_t code;
  };
  // Values are stored as codes, not as their text: even a quoted separator such as '/' becomes a
  // number, 430. Only the first parameter is compared, so in COMP(GE 5) the 7 belongs to GE and
  // the 5 is not looked at.
  const Case cases[] = {
      {"COMP(EQ 5)", 0},       {"CMP(NL 5)", 3},         {"COMP(GE 5)", 7},         {"DATFMT(*DMY)", 416},
      {"DATFMT(*ISO)", 418},   {"DATFMT(*JOB)", 420},    {"DATFMT(*YMD)", 424},     {"DATSEP(' ')", 425},
      {"DATSEP(*JOB)", 427},   {"DATSEP('/')", 430},     {"FLTPCN(*SINGLE)", 293},  {"FLTPCN(*DOUBLE)", 294},
      {"TIMSEP(' ')", 449},    {"TIMSEP(':')", 450},     {"TIMSEP(*JOB)", 452},     {"TIMSEP('.')", 453},
      {"TIMFMT(*HMS)", 445},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    freshRun();
    scan(onField(c.keywords));
    ND_Keyword* k = fieldKeywords(record(0));
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->firstParm, nullptr);
    EXPECT_EQ(k->firstParm->parmValue.token, c.code);
  }
}

TEST_F(LogicalScan, WordsThatAreNoNamesDropTheSource) {
  scan(onField("1ABC"));
  // Beyond the message, a word that is no name sets a flag on the whole file node, not on the
  // field or a keyword.
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(LogicalScan, KeywordAreaContinuesOverBlankPositionalColumns) {
  std::string notContinuation = lfKeywords("ALIAS(X)");
  notContinuation[37] = 'B';
  scan({lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1", "TEXT('t')"), lfKeywords("COLHDG('a')"),
        notContinuation});
  const auto fields = chain(record(0)->recFields);
  ASSERT_EQ(fields.size(), 2u) << "a line with entries in columns 7-44 is a new statement";
  EXPECT_EQ(tokensOf(fields[0]->fieldKeywords), (std::vector<uint16_t>{TK_LF_TEXT, TK_LF_COLHDG}));
  EXPECT_EQ(fields[0]->fieldKeywords->next->linenum, std::string("3"));
}

TEST_F(LogicalScan, CheckWithSeveralValuesIsSplit) {
  scan(onField("CHECK(ME VN)"));
  ND_Keyword* k = fieldKeywords(record(0));
  // One CHECK with two values becomes two CHECK nodes, the first left with a single parameter.
  EXPECT_EQ(tokensOf(k), (std::vector<uint16_t>{TK_LF_CHECK, TK_LF_CHECK}));
  EXPECT_EQ(chain(k->firstParm).size(), 1u);
}

TEST_F(LogicalScan, KeywordsBrokenOffInsideTheirParameters) {
  struct Case {
    const char* what;
    Lines lines;
    unsigned message;
    const char* insert;
    bool recordInError;
  };
  const Case cases[] = {
      {"PFILE", {lfLine('R', "R1", "PFILE(1BAD)"), lfLine(' ', "F1")}, 7616, "PFILE", true},
      {"FORMAT", {lfLine('R', "R1", "FORMAT(1BAD) PFILE(B)"), lfLine(' ', "F1")}, 7520, "FORMAT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan(c.lines);
    bool found = false;
    // The bad name may bring messages of its own, so the loop looks for the one that names the
    // keyword and ignores the rest.
    for (const Reported& r : reported())
      if (r.id == c.message) {
        found = true;
        EXPECT_EQ(r.column, 45u);
        EXPECT_EQ(r.insert, c.insert);
      }
    EXPECT_TRUE(found) << ::testing::PrintToString(reported());
    // The broken keyword is written first in each row, so it is the head of the record's keyword
    // chain. The error must reach the record as well.
    EXPECT_EQ(record(0)->recKeywords->nodeFlags & ND_IN_ERROR, ND_IN_ERROR);
    EXPECT_EQ((record(0)->nodeFlags & ND_IN_ERROR) != 0, c.recordInError);
  }
}

TEST_F(LogicalScan, JoinNumbers) {
  struct Case {
    const char* join;
    bool ascendingReported;
    std::vector<std::string> values;
  };
  // Only numbers are checked for ascending order; the names A and B pass. The values stay in the
  // order written even when reported, so JOIN(3 2) still reads back as 3, 2.
  const Case cases[] = {
      {"JOIN(3 2)", true, {"3", "2"}},
      {"JOIN(1 2)", false, {"1", "2"}},
      {"JOIN(A B)", false, {"A", "B"}},
      {"JOIN(1)", false, {"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.join);
    freshRun();
    scan({lfLine('R', "R1", "JFILE(A B)"), lfLine('J', "", c.join), lfLine(' ', "F1")});
    EXPECT_EQ(count(5257), c.ascendingReported ? 1 : 0) << ::testing::PrintToString(reported());
    for (const Reported& r : reported()) {
      if (r.id == 5257) {
        // JOIN( takes columns 45-49, so the message stands at the first number, in column 50.
        EXPECT_EQ(r, (Reported{5257, 2, 50, 1, ""}));
      }
    }
    ND_Keyword* join = record(0)->recJoins->joinKeywords;
    EXPECT_EQ(parmTexts(join), c.values);
    if (c.values.size() == 1) {
      EXPECT_GT(reported().size(), 0u) << "the count check reports the missing value";
    }
  }
}

TEST_F(LogicalScan, HandlerParameters) {
  struct Case {
    const char* what;
    std::string keywords;
    std::vector<std::string> values;
    std::vector<Reported> expected;
    uint8_t keywordBits;
  };
  const Case cases[] = {
      {"SST without a length", "SST(NAME 5)", {"NAME", "5"}, {}, kClean},
      // The bad name is reported; the keyword ends in error for it.
      {"CONCAT with a bad middle name", "CONCAT(A 1B C)", {"A", "C"}, {}, kHard},
      {"RENAME", "RENAME(OTHER)", {"OTHER"}, {}, kClean},
      {"JREF by number", "JREF(2)", {"2"}, {}, kClean},
      {"JREF by name", "JREF(PF1)", {"PF1"}, {}, kClean},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan(onField(c.keywords));
    ND_Keyword* k = fieldKeywords(record(0));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(parmTexts(k), c.values);
    std::vector<Reported> all = reported();
    // The row is picked by the word CONCAT in its label, and its `expected` list is not read. A
    // new row with that word in its label would be held to these same two messages.
    if (std::string(c.what).find("CONCAT") != std::string::npos) {
      ASSERT_EQ(all.size(), 2u) << ::testing::PrintToString(all);
      // CONCAT( takes columns 45-51, A is in 52 and the bad 1B starts in 54. Reading goes on after
      // it, which is why C is still stored, and the second message then stands at the keyword
      // itself.
      EXPECT_EQ(all[0].column, 54u) << "reported at the bad name";
      EXPECT_EQ(all[1], (Reported{7520, 2, 45, 1, "CONCAT"}));
    } else {
      EXPECT_EQ(all, c.expected);
    }
    EXPECT_EQ(errorBits(k), c.keywordBits);
  }
}

TEST_F(LogicalScan, SubstringWithoutStartIsInError) {
  scan(onField("SST(NAME)"));
  ND_Keyword* k = fieldKeywords(record(0));
  ASSERT_NE(k, nullptr);
  // Unlike the length, the start position is required. Only the error bit is tested here; whether
  // the node is also kept is left open.
  EXPECT_EQ(k->nodeFlags & ND_IN_ERROR, ND_IN_ERROR);
  EXPECT_FALSE(reported().empty());
}

TEST_F(LogicalScan, JoinDuplicateSequence) {
  struct Case {
    const char* keywords;
    std::vector<Reported> expected;
    size_t parms;
  };
  // JDUPSEQ( takes columns 45-52, so the first value starts in column 53 and *ASCEND after FLD in
  // 57. Parameters read before the refused value stay: FLD remains in the second row, nothing in
  // the third.
  const Case cases[] = {
      {"JDUPSEQ(FLD *DESCEND)", {}, 2},
      // A refused value puts the keyword in error: 7616 at the keyword.
      {"JDUPSEQ(FLD *ASCEND)", {{7494, 3, 57, 1, ""}, {7616, 3, 45, 1, ""}}, 1},
      {"JDUPSEQ('X')", {{7510, 3, 53, 1, ""}, {7616, 3, 45, 1, ""}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords);
    freshRun();
    scan({lfLine('R', "R1", "JFILE(A B)"), lfLine('J', "", "JOIN(1 2)"), lfLine('J', "", c.keywords),
          lfLine(' ', "F1")});
    const auto joins = chain(record(0)->recJoins);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(chain(joins[1]->joinKeywords->firstParm).size(), c.parms);
    std::vector<Reported> fromJdupseq;
    for (const Reported& r : reported())
      if (r.line == 3) fromJdupseq.push_back(r);
    EXPECT_EQ(fromJdupseq, c.expected);
  }
}

TEST_F(LogicalScan, FileListsOfPfile) {
  scan({lfLine('R', "R1", "PFILE(LIB/A B)")});
  EXPECT_TRUE(reported().empty()) << ::testing::PrintToString(reported());
  // A qualified name stays one parameter, library and slash included. The extraction double finds
  // both files because no status is set for them, so the record stays clean.
  EXPECT_EQ(parmTexts(record(0)->recKeywords), (std::vector<std::string>{"LIB/A", "B"}));
  EXPECT_EQ(errorBits(record(0)), kClean);
}

}  // namespace
