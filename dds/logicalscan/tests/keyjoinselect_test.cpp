// Join specifications, key fields and select/omit specifications.
#include "lfscantest.h"

namespace {

using Lines = std::vector<std::string>;

// Bits of keyFlags that the usability test looks at. They combine: an invalid name gives 0x01 |
// 0x20 = 0x21, and a key out of order gives 0x20 | 0x08 = 0x28.
constexpr uint8_t kKeyNameInvalid = 0x01;
constexpr uint8_t kKeyNotUsable = 0x20;
constexpr uint8_t kKeyOutOfOrder = 0x08;

TEST_F(LogicalScan, SelectOmitRunsAndTheirAndContinuations) {
  scan({lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1"), lfLine('S', "F1", "COMP(EQ 1)"),
        lfLine(' ', "F2", "COMP(GT 2)"), lfLine(' ', "F3", "VALUES(1 2)"), lfLine('O', "F4", "CMP(NE 5)"),
        lfLine('X', "F5", "ALL")});
  const auto specs = chain(record(0)->recSelectOmits);
  ASSERT_EQ(specs.size(), 5u);
  // A blank name type after S or O continues that specification: it takes over the select bit and
  // adds SO_AND. O has no bit of its own, so it reads 0. The wrong type X on the last line is
  // treated as a continuation of the O, hence SO_AND alone.
  const uint8_t expected[] = {SO_SELECT, SO_SELECT | SO_AND, SO_SELECT | SO_AND, 0, SO_AND};
  const char* names[] = {"F1", "F2", "F3", "F4", "F5"};
  for (size_t i = 0; i < specs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(specs[i]->soFlags, expected[i]);
    EXPECT_STREQ(specs[i]->soName, names[i]);
  }
  EXPECT_EQ(chain(record(0)->recFields).size(), 1u) << "blank name types after S are no fields";
  EXPECT_EQ(specs[3]->soKeywords->token, TK_LF_COMP) << "CMP is stored as COMP";
  EXPECT_EQ(errorBits(specs[4]), kHard);
  EXPECT_EQ(reported(), (std::vector<Reported>{{7410, 7, 17, 1, ""}}));
}

TEST_F(LogicalScan, SelectOmitNames) {
  struct Case {
    const char* what;
    std::string line;
    const char* name;
    bool nameInvalid;
    size_t messages;
  };
  const Case cases[] = {
      {"ALL without a name", lfLine('O', "", "ALL"), "", false, 0},
      {"a blank name without ALL", lfLine('S', "", "COMP(EQ 1)"), "          ", true, 1},
      {"an invalid name", lfLine('S', "1X", "COMP(EQ 1)"), "1X", true, 1},
      {"positional entries", [] {
         std::string l = lfLine('S', "F1", "COMP(EQ 1)");
         // Index 33 is column 34, the last of the length columns. The entry costs one message but
         // does not make the name invalid.
         l[33] = '5';
         return l;
       }(), "F1", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan({lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1"), c.line});
    ND_Sltomt* s = record(0)->recSelectOmits;
    ASSERT_NE(s, nullptr);
    // Only as many characters as the expected name has are compared, so anything stored after them
    // is not checked. The row without ALL expects ten blanks, the full width of the name columns
    // 19-28.
    EXPECT_EQ(std::string(s->soName).substr(0, std::strlen(c.name)), c.name);
    EXPECT_EQ((s->soFlags & SO_NAME_INVALID) != 0, c.nameInvalid);
    EXPECT_EQ(reported().size(), c.messages) << ::testing::PrintToString(reported());
  }
}

TEST_F(LogicalScan, KeyFieldUsability) {
  struct Case {
    const char* what;
    Lines lines;
    uint8_t keyFlags;
    uint8_t keyBits;
  };
  const Case cases[] = {
      {"a key field", {lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1"), lfLine('K', "F1", "DESCEND")}, 0,
       kClean},
      {"an invalid name", {lfLine('R', "R1", "PFILE(PF1)"), lfLine('K', "1F")}, kKeyNameInvalid | kKeyNotUsable,
       kHard},
      {"in the placeholder record", {lfLine(' ', "F1"), lfLine('K', "F1")}, kKeyNotUsable | kKeyOutOfOrder, kHard},
      {"after a select/omit",
       {lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1"), lfLine('S', "F1", "ALL"), lfLine('K', "F1")},
       kKeyNotUsable | kKeyOutOfOrder, kHard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freshRun();
    scan(c.lines);
    // In the row that starts with a field statement, record 0 is the placeholder the scanner made
    // to hold it. Keys there, like keys after a select/omit, are still built and linked to their
    // record, but marked out of order and not usable.
    ND_Key* k = record(0)->recKeyFields;
    ASSERT_NE(k, nullptr);
    // The mask keeps other bits of keyFlags out of the comparison.
    EXPECT_EQ(k->keyFlags & (kKeyNameInvalid | kKeyNotUsable | kKeyOutOfOrder), c.keyFlags);
    EXPECT_EQ(errorBits(k), c.keyBits);
    EXPECT_EQ(k->keyRecord, record(0));
  }
}

TEST_F(LogicalScan, KeyFieldPositionalEntries) {
  std::string key = lfLine('K', "F1");
  // Index 29 is column 30, so the digits fill the length columns 30-34, and index 37 is the usage
  // column 38. Each entry gets its own message, and the key keeps its name.
  key.replace(29, 5, "00005");
  key[37] = 'B';
  scan({lfLine('R', "R1", "PFILE(PF1)"), lfLine(' ', "F1"), key});
  EXPECT_EQ(reported(), (std::vector<Reported>{{7442, 3, 30, 5, ""}, {7442, 3, 38, 1, ""}}));
  EXPECT_STREQ(record(0)->recKeyFields->keyName, "F1");
}

TEST_F(LogicalScan, JoinSpecificationColumns) {
  std::string named = lfLine('J', "NAME", "JOIN(1 2)");
  named[28] = 'R';
  scan({lfLine('R', "R1", "JFILE(A B)"), named, lfLine('J', "", "JFLD(F1 F2)"), lfLine(' ', "F1")});
  // The name is reported over its full ten columns, 19-28, although NAME fills only four. The
  // reference entry in column 29 is a separate message.
  EXPECT_EQ(reported(), (std::vector<Reported>{{7683, 2, 19, 10, ""}, {7410, 2, 29, 1, ""}}));
  const auto joins = chain(record(0)->recJoins);
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(tokensOf(joins[0]->joinKeywords), (std::vector<uint16_t>{TK_LF_JOIN}));
  EXPECT_EQ(tokensOf(joins[1]->joinKeywords), (std::vector<uint16_t>{TK_LF_JFLD}));
  // Keywords of a join specification belong to the join node, not to the record or to the join
  // before it.
  EXPECT_EQ(joins[1]->joinKeywords->kwdOwner, joins[1]);
}

}  // namespace
