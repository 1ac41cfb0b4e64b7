// Alternative record names, user-defined records, right-to-left checking and
// the message-data field of the message-identifier keywords.
#include <gtest/gtest.h>

#include "dds/ddsverify/kwdhandlers.h"
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;

// The CHECK values as the keyword table codes them.
const uint16_t kValueRL = Schpmtab("RL", check_par)->token;
// Looked up when the program starts, before any test runs; the result is used at once, so the
// value must exist in check_par.
const uint16_t kValueRLTB = Schpmtab("RLTB", check_par)->token;

// Helpers for record-level names and CHECK values. The tests set the context with at() themselves
// and then call the rule, as the rules take no arguments.
class RecordNameRules : public RuleRun {
protected:
  // The literal is passed with its quotes, as it would stand in the source, so a test can also
  // pass malformed text.
  ND_Keyword* altname(ND_Record* r, const std::string& literal) {
    return kwd(r, TK_ALTNAME, {textParm(PAR_CHAR_LITERAL, literal, CHAR_PAR)});
  }
  ND_Keyword* check(void* owner, uint16_t value) { return kwd(owner, TK_CHECK, {specialParm(value)}); }
};

// ---- ALTNAME ----------------------------------------------------------------------

TEST_F(RecordNameRules, AlternativeNameEqualToAnEarlierOrOwnRecordName) {
  // Trailing blanks do not count: 'CUSTREC   ' equals the record name CUSTREC. When the equal name
  // is an earlier record's or the record's own, the keyword itself is reported and is no longer
  // checkable, and the insert keeps the literal as written, with quotes and blanks.
  for (const bool ownName : {false, true}) {
    SCOPED_TRACE(ownName ? "the record's own name" : "an earlier record's name");
    SetUp();
    if (!ownName) addRecord("CUSTREC");
    ND_Record* r = addRecord(ownName ? "CUSTREC" : "ORDERS");
    ND_Keyword* k = altname(r, "'CUSTREC   '");
    k->kwdStatus |= KS_CHECKABLE;
    at(r, nullptr, k);
    Rule114();
    ASSERT_EQ(ids(), Ids{8021});
    EXPECT_EQ(findings()[0].position, k->column);
    EXPECT_EQ(findings()[0].insert1, "'CUSTREC   '");
    EXPECT_TRUE(softFlagged(k));
    EXPECT_FALSE(checkable(k));
  }
}

// When the equal name comes later in the file, the later record takes the message and the flag,
// and the ALTNAME keyword stays free of error. The insert is then a single blank instead of the
// literal.
TEST_F(RecordNameRules, AlternativeNameEqualToALaterRecordNameFlagsThatRecord) {
  ND_Record* r = addRecord("ORDERS");
  ND_Keyword* k = altname(r, "'CUSTREC'");
  ND_Record* later = addRecord("CUSTREC");
  at(r, nullptr, k);
  Rule114();
  ASSERT_EQ(ids(), Ids{8021});
  const RuleFinding f = findings()[0];
  EXPECT_EQ(f.line, lineOf(later));
  EXPECT_EQ(f.position, 18u);
  EXPECT_EQ(f.length, 1u);
  EXPECT_EQ(f.insert1, " ");
  EXPECT_TRUE(softFlagged(later));
  EXPECT_FALSE(inError(k));
}

// The rule runs only for the first ALTNAME and looks ahead to the second. 'X' and 'X  ' are equal
// once trailing blanks are ignored; the later keyword is flagged, but not its record.
TEST_F(RecordNameRules, SameAlternativeNameTwice) {
  ND_Record* first = addRecord("ONE");
  ND_Keyword* k = altname(first, "'X'");
  ND_Record* second = addRecord("TWO");
  ND_Keyword* twin = altname(second, "'X  '");
  at(first, nullptr, k);
  Rule114();
  ASSERT_EQ(ids(), Ids{8021});
  EXPECT_EQ(findings()[0].line, lineOf(twin));
  EXPECT_EQ(findings()[0].insert1, "'X  '");
  EXPECT_TRUE(softFlagged(twin));
  EXPECT_FALSE(inError(k));
  EXPECT_FALSE(inError(second));
}

TEST_F(RecordNameRules, NamesThatDoNotClash) {
  struct Case {
    const char* what;
    const char* literal;
  };
  // The first three rows leave no name to compare: two quotes with nothing between them, one quote
  // alone, and an empty text. The last two show that whole names are compared, so neither CUSTRECX
  // nor CUST equals CUSTREC.
  const Case cases[] = {
      {"empty name", "''"},
      {"a text too short for its quotes", "'"},
      {"no text at all", ""},
      {"a longer name", "'CUSTRECX'"},
      {"a prefix of a record name", "'CUST'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addRecord("CUSTREC");
    ND_Record* r = addRecord("ORDERS");
    ND_Keyword* k = altname(r, c.literal);
    // Added after the keyword so that the rule has records to compare on both sides, CUSTREC
    // before and LATER after.
    addRecord("LATER");
    at(r, nullptr, k);
    Rule114();
    EXPECT_TRUE(ids().empty());
  }
}

// ---- USRDFN, CHECK(RL) -------------------------------------------------------------

TEST_F(RecordNameRules, UserDefinedRecordHasNoFields) {
  ND_Record* r = addRecord("USER", REC_USRDFN);
  ND_Field* a = addField(r, "A", 1, 2);
  ND_Field* dropped = addField(r, "D", 2, 2);
  dropped->nodeFlags |= ND_DROPPED;
  ND_Field* b = addField(r, "B", 3, 2);
  at(r, nullptr, kwd(r, TK_USRDFN));
  Rule125();
  ASSERT_EQ(ids(), (Ids{7834, 7834}));
  EXPECT_EQ(findings()[0].line, lineOf(a));
  EXPECT_EQ(findings()[1].line, lineOf(b));
  EXPECT_EQ(findings()[0].position, 18u);
  EXPECT_TRUE(softFlagged(a));
  EXPECT_TRUE(softFlagged(b));
  EXPECT_TRUE(softFlagged(r));
}

TEST_F(RecordNameRules, UserDefinedRecordRefusesRightToLeftChecking) {
  struct Case {
    const char* what;
    uint16_t fileFirst, fileSecond, record;  // 0: no such CHECK
    bool reported;
  };
  // On the first file-level CHECK both RL and RLTB count, but on a later one only RL does; the two
  // rows that start with AB show the difference. At record level the table tries RL as reported
  // and ME as accepted.
  const Case cases[] = {
      {"file-level CHECK(RLTB)", kValueRLTB, 0, 0, true},
      {"file-level CHECK(RL)", kValueRL, 0, 0, true},
      {"file-level CHECK(RL) on a later CHECK", TK_VAL_AB, kValueRL, 0, true},
      {"file-level CHECK(RLTB) only on a later CHECK", TK_VAL_AB, kValueRLTB, 0, false},
      {"record-level CHECK(RL)", 0, 0, kValueRL, true},
      {"no right-to-left checking", TK_VAL_AB, 0, TK_VAL_ME, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.fileFirst) check(file(), c.fileFirst);
    if (c.fileSecond) check(file(), c.fileSecond);
    ND_Record* r = addRecord("USER", REC_USRDFN);
    if (c.record) check(r, c.record);
    ND_Keyword* k = kwd(r, TK_USRDFN);
    k->kwdStatus |= KS_CHECKABLE;
    at(r, nullptr, k);
    Rule101();
    ASSERT_EQ(ids(), c.reported ? Ids{7610} : Ids{});
    EXPECT_EQ(checkable(k), !c.reported);
    if (c.reported) {
      EXPECT_EQ(findings()[0].insert1, "USRDFN");
    }
  }
}

TEST_F(RecordNameRules, RecordLevelRightToLeftIsRememberedUnlessTheFileHasIt) {
  for (const bool fileLevel : {false, true}) {
    SCOPED_TRACE(fileLevel ? "file has CHECK(RL)" : "file without CHECK(RL)");
    SetUp();
    // The flag is set directly and no file-level CHECK keyword is built, so the outcome shows that
    // Rule100 goes by this flag.
    if (fileLevel) file()->fileCheckFlags |= 0x80;
    ND_Record* r = addRecord("R");
    ND_Keyword* k = check(r, kValueRL);
    at(r, nullptr, k);
    Rule100();
    // The record remembers right-to-left checking only when the file does not already have it; in
    // neither case is there a message.
    EXPECT_EQ((r->recFlags & RF_CHECK_RL) != 0, !fileLevel);
    EXPECT_TRUE(ids().empty());
  }
}

// ---- message-data fields ------------------------------------------------------------

TEST_F(RecordNameRules, MessageDataFieldMustBeCharacterOfUsageP) {
  // Describes the field that the third ERRMSGID parameter should find. The rows that leave out
  // unresolvedReference get false.
  struct Case {
    const char* what;
    const char* fieldName;
    char usage;
    char type;
    unsigned long expected;
    bool unresolvedReference = false;
  };
  // An existing field of the wrong usage or type gives 8107, and a missing one gives 8002. For the
  // unresolved references the blank type is ignored, so usage P passes and usage B is still
  // refused.
  const Case cases[] = {
      {"character field of usage P", "MSGDTA", 'P', 'A', 0},
      {"usage B", "MSGDTA", 'B', 'A', 8107},
      {"zoned field", "MSGDTA", 'P', 'S', 8107},
      {"no such field", "OTHER", 'P', 'A', 8002},
      // A reference no host resolved has no type of its own yet; its usage counts.
      {"unresolved reference of usage P", "MSGDTA", 'P', ' ', 0, true},
      {"unresolved reference of usage B", "MSGDTA", 'B', ' ', 8107, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Record* r = addRecord("R");
    ND_Field* data = addField(r, c.fieldName, 0, 0, 10, c.usage, c.type);
    if (c.type == 'S') data->fieldDataCode = 1;
    if (c.unresolvedReference) {
      // Both marks are set: the field refers to another one, and that reference is still
      // unresolved.
      data->reference = 'R';
      data->compFlags |= FCF_REFERENCE_UNRESOLVED;
    }
    ND_Field* f = addField(r, "FLD", 3, 2);
    ND_Keyword* k = kwd(f, TK_ERRMSGID, {nameParm("MSG0001", 20), nameParm("MSGF", 33),
                                         fieldNameParm("&MSGDTA")});
    k->kwdStatus |= KS_CHECKABLE;
    at(r, f, k);
    Rule121();
    ASSERT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
    if (!c.expected) continue;
    // The third parameter names the field. It is written with an ampersand, which is not part of
    // the field's name, and the message repeats it as written.
    ND_Parm* p = k->firstParm->next->next;
    EXPECT_EQ(findings()[0].position, p->column);
    EXPECT_EQ(findings()[0].line, lineOf(k));
    EXPECT_EQ(findings()[0].insert1, "&MSGDTA");
    EXPECT_EQ(findings()[0].insert2, "ERRMSGID");
    EXPECT_TRUE(softFlagged(k));
    EXPECT_TRUE(checkable(k));
  }
}

// With ND_CHAIN_END set and the field a reference, the message goes to the field's line at
// position 28 with length 1, whereas the test above expects the keyword's own line and the
// parameter's column.
TEST_F(RecordNameRules, MessageDataOfAnInheritedKeywordIsMarkedOnTheField) {
  ND_Record* r = addRecord("R");
  ND_Field* f = addField(r, "FLD", 3, 2);
  f->reference = 'R';
  ND_Keyword* k = kwd(f, TK_ERRMSGID, {nameParm("MSG0001", 20), nameParm("MSGF", 33),
                                       fieldNameParm("&NOSUCH")});
  // This mark is what makes the keyword count as inherited in both halves of the test.
  k->nodeFlags |= ND_CHAIN_END;
  at(r, f, k);
  Rule121();
  ASSERT_EQ(ids(), Ids{8002});
  EXPECT_EQ(findings()[0].line, lineOf(f));
  EXPECT_EQ(findings()[0].position, 28u);
  EXPECT_EQ(findings()[0].length, 1u);

  // Without a current field nothing is reported, but the keyword is flagged.
  SetUp();
  r = addRecord("R");
  k = kwd(r, TK_SFLMSGID, {nameParm("MSG0001", 20), nameParm("MSGF", 33), fieldNameParm("&NOSUCH")});
  k->nodeFlags |= ND_CHAIN_END;
  // With no current field there is no place for the message, so the flag on the keyword is the
  // only trace of the failure.
  at(r, nullptr, k);
  Rule121();
  EXPECT_TRUE(ids().empty());
  EXPECT_TRUE(softFlagged(k));
}

// Each pass sets just one of the two conditions, so either is enough by itself to silence the rule
// for &NOSUCH, a name that no field in the record has.
TEST_F(RecordNameRules, MessageDataRuleStandsBackForALargeFileOrAKeywordInError) {
  for (const bool largeFile : {true, false}) {
    SCOPED_TRACE(largeFile ? "large file" : "keyword in error");
    SetUp();
    ND_Record* r = addRecord("R");
    ND_Keyword* k = kwd(r, TK_SFLMSGID, {nameParm("MSG0001", 20), nameParm("MSGF", 33),
                                         fieldNameParm("&NOSUCH")});
    if (largeFile) {
      setFullVerify(true);
      // The level used here is 31, higher than the 21 in the tests of Rule124 and Rule149.
      file()->listLevel = 31;
    } else {
      k->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    }
    at(r, nullptr, k);
    Rule121();
    EXPECT_TRUE(ids().empty());
  }
}

}  // namespace
