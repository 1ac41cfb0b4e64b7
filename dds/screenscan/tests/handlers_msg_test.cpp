// Message keywords, the special fields of a message subfile and MAPVAL.
#include "handlerfixture.h"

namespace {

// Checks the message keywords, the two keywords for the special fields of a message subfile, and
// MAPVAL. The handlers for message ids find out which form was written and set the entry's counts
// to match, so the tests look at the entry as well as the parameter chain. The message subfile
// handler also judges and changes the field that carries the keyword, which is why field_ must be
// filled before it is called. MAPVAL alone builds nested nodes, with one value hanging below
// another.
class MsgHandlers : public HandlerRun {};

// The id may be one value or two. USR 0001 is prefix and number and needs a file as third value,
// USR0001 is a whole id and needs two values, *NONE stands alone; a field can replace the number
// or the whole id. MSGID(USR0001) therefore sets the count to 2 before it returns 7498 for the
// missing file.
TEST_F(MsgHandlers, MessageIdFormsSetTheParameterCount) {
  struct {
    const char* text;
    int result;
    int count;  // minParms = maxParms afterwards; 0 unchanged
    std::vector<int> kinds;
  } cases[] = {
      {"MSGID(*NONE)", 0, 1, {2}},
      {"MSGID(USR 0001 QUSRMSG)", 0, 3, {20, 21, 33}},
      {"MSGID(USR &NBR QUSRMSG)", 0, 3, {20, 68, 33}},
      {"MSGID(USR0001 QUSRMSG)", 0, 2, {19, 33}},
      {"MSGID(USR0001 LIB/MSGF)", 0, 2, {19, 33}},
      {"MSGID(&ID *USR1)", 0, 2, {68, 2}},
      {"MSGID(USR0001)", 7498, 2, {19}},
      {"MSGID", 7498, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    keyword_table* e = statement(c.text, TK_MSGID);
    // The handler writes to the entry through e, so a copy is taken first; rows with count 0 are
    // compared with it and must find the entry unchanged.
    const keyword_table original = *e;
    EXPECT_EQ(HandleMSGID(e, &keyword_.firstParm), c.result);
    EXPECT_TRUE(findings().empty());
    EXPECT_EQ(e->minParms, c.count ? c.count : original.minParms);
    EXPECT_EQ(e->maxParms, c.count ? c.count : original.maxParms);
    EXPECT_EQ(parmKinds(), c.kinds);
  }
}

// After id and file come an optional indicator and an optional field. The maximum follows what is
// found: 3 when the field comes directly, 4 when an indicator stands before it.
TEST_F(MsgHandlers, ErrorMessageIdWithIndicatorAndField) {
  keyword_table* e = statement("ERRMSGID(USR0001 MSGF &DATA)", TK_ERRMSGID);
  EXPECT_EQ(HandleERRMSGIDorSFLMSGID(&keyword_.firstParm, e), 0);
  EXPECT_EQ(parmKinds(), (std::vector<int>{19, 33, 68}));
  EXPECT_EQ(e->maxParms, 3);

  e = statement("ERRMSGID(USR0001 MSGF 40 &D)", TK_ERRMSGID);
  EXPECT_EQ(HandleERRMSGIDorSFLMSGID(&keyword_.firstParm, e), 0);
  EXPECT_EQ(parmKinds(), (std::vector<int>{19, 33, 23, 68}));
  EXPECT_EQ(parms()[2]->parmValue.num16, 40);
  EXPECT_EQ(e->maxParms, 4);

  e = statement("SFLMSGID(USR0001)", TK_SFLMSGID, SPEC_RECORD);
  EXPECT_EQ(HandleERRMSGIDorSFLMSGID(&keyword_.firstParm, e), 7498);

  e = statement("ERRMSGID(USR0001 MSGF XX &D)", TK_ERRMSGID);
  EXPECT_EQ(HandleERRMSGIDorSFLMSGID(&keyword_.firstParm, e), -2);
  ASSERT_EQ(findings().size(), 1u);
  // The values start at 53, 61 and 66. XX is reported and skipped, and the field behind it is
  // still linked, so the chain below lacks type 23 but not 68.
  EXPECT_EQ(findings()[0].column, 66u);
  EXPECT_EQ(parmKinds(), (std::vector<int>{19, 33, 68}));
}

// A length of -9998 and a row or column of -2 stand for columns left blank, as the first row of
// the table shows.
struct FieldShapeCase {
  const char* name;
  char usage;
  char reference;
  int32_t length;
  char dataType;
  int16_t row;
  char decimals;
  std::vector<HandlerFinding> reported;
  bool fieldInError;
};

// The finding covers the filled columns, counted from 0: usage at 37, length at 29 for 5, data
// type at 34, decimals at 35 for 2, location at 38 for 3. Usage H is accepted, and with it a
// length, a data type and a location, but a decimals entry is still reported.
TEST_F(MsgHandlers, MessageSubfileFieldsKeepTheirColumnsBlank) {
  const FieldShapeCase cases[] = {
      {"all blank", ' ', ' ', -9998, ' ', -2, ' ', {}, false},
      {"usage B", 'B', ' ', -9998, ' ', -2, ' ', {{7433, 37, 1, "", ""}}, true},
      {"a length", ' ', ' ', 5, ' ', -2, ' ', {{7433, 29, 5, "", ""}}, true},
      {"a data type", ' ', ' ', -9998, 'A', -2, ' ', {{7433, 34, 1, "", ""}}, true},
      {"a location", ' ', ' ', -9998, ' ', 3, ' ', {{7433, 38, 3, "", ""}}, true},
      {"decimals", 'H', ' ', -9998, ' ', -2, '=', {{7433, 35, 2, "", ""}}, true},
      {"hidden with a length", 'H', ' ', 5, 'A', 3, ' ', {}, false},
      // The reference is removed without making the field wrong.
      {"a reference", ' ', 'R', -9998, ' ', -2, ' ', {{7433, 28, 1, "", ""}}, false},
  };
  for (const FieldShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    useFile(DDS_DSPF);
    field_.fieldUse = c.usage;
    field_.reference = c.reference;
    field_.length = c.length;
    field_.fieldShiftChar = c.dataType;
    field_.row[0] = c.row;
    // The column stays blank in all rows, so a row number by itself is enough to count as a
    // location.
    field_.col[0] = -2;
    field_.decMark[1] = c.decimals;
    std::strcpy(field_.linenum, "7");
    keyword_table* e = statement("SFLPGMQ", TK_SFLPGMQ);
    // The result is 0 even when the field's columns are wrong: the fault is recorded as a finding
    // and on the field node, not as a failure of the keyword.
    EXPECT_EQ(HandleSFLMSGKEYorSFLPGMQ(SPEC_FIELD, &keyword_, e, 0), 0);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(bool(field_.nodeFlags & ND_IN_ERROR), c.fieldInError);
    // The reference must be blank after the call whether or not the case began with one.
    EXPECT_EQ(field_.reference, ' ');
    EXPECT_EQ(field_.fieldShiftChar, c.dataType) << "restored after the placement check";
  }
}

TEST_F(MsgHandlers, MessageSubfileKeywordParameters) {
  // The field's columns are blanked so that the results below come from the parameters and the
  // level, not from the field.
  field_.fieldUse = ' ';
  field_.length = -9998;
  field_.fieldShiftChar = ' ';
  field_.row[0] = field_.col[0] = -2;
  field_.decMark[1] = ' ';
  // SFLMSGKEY takes no value (7516) and is refused at record level (7486). SFLPGMQ may have one:
  // 10 is stored, 11 gives 7494, and an empty list gives 7498.
  keyword_table* e = statement("SFLMSGKEY(1)", TK_SFLMSGKEY);
  EXPECT_EQ(HandleSFLMSGKEYorSFLPGMQ(SPEC_FIELD, &keyword_, e, 0), 7516);
  e = statement("SFLMSGKEY", TK_SFLMSGKEY, SPEC_RECORD);
  EXPECT_EQ(HandleSFLMSGKEYorSFLPGMQ(SPEC_RECORD, &keyword_, e, 0), 7486);
  e = statement("SFLPGMQ(10)", TK_SFLPGMQ);
  EXPECT_EQ(HandleSFLMSGKEYorSFLPGMQ(SPEC_FIELD, &keyword_, e, 0), 0);
  ASSERT_EQ(parms().size(), 1u);
  EXPECT_EQ(parms()[0]->parmValue.num16, 10);
  e = statement("SFLPGMQ(11)", TK_SFLPGMQ);
  EXPECT_EQ(HandleSFLMSGKEYorSFLPGMQ(SPEC_FIELD, &keyword_, e, 0), 7494);
  e = statement("SFLPGMQ()", TK_SFLPGMQ);
  EXPECT_EQ(HandleSFLMSGKEYorSFLPGMQ(SPEC_FIELD, &keyword_, e, 0), 7498);
}

// Counting from 44, the first pair opens at 51 and the second at 64, so 'X' is at 65 and 'Y' at
// 69. ParCnt counts pairs, not single values, and is 2 here.
TEST_F(MsgHandlers, ValueMappingPairs) {
  keyword_table* e = statement("MAPVAL((' ' *BLANK) ('X' 'Y'))", TK_MAPVAL);
  EXPECT_EQ(HandleMAPVAL(&keyword_, e), 0);
  EXPECT_TRUE(findings().empty());
  // One parameter per pair: the program value, holding the system value.
  const auto stored = parms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->parmType, PAR_CHAR_LITERAL);
  EXPECT_EQ(textOf(stored[0]), "' '");
  ASSERT_NE(stored[0]->subParms, nullptr);
  EXPECT_EQ(stored[0]->subParms->parmType, PAR_SPECIAL_VALUE);
  EXPECT_EQ(stored[0]->subParms->parmValue.token, TK_STAR_BLANK);
  EXPECT_EQ(textOf(stored[1]), "'X'");
  ASSERT_NE(stored[1]->subParms, nullptr);
  EXPECT_EQ(textOf(stored[1]->subParms), "'Y'");
  EXPECT_EQ(stored[1]->subParms->column, 69u);
  // The system value ends its own chain; the next pair is reached through the program value's
  // node.
  EXPECT_EQ(stored[1]->subParms->next, nullptr);
  EXPECT_EQ(scanRun.ParCnt, 2);

  // Faults are placed where the entry starts, for a pair at its opening parenthesis. An incomplete
  // pair leaves no node, not even for 'A', while a complete pair before a bad entry is kept: Z is
  // at 61 and one node remains.
  struct {
    const char* text;
    std::vector<HandlerFinding> reported;
    size_t nodes;
  } bad[] = {
      {"MAPVAL(X)", {{7494, 51, 1, "", ""}}, 0},
      {"MAPVAL(('A'))", {{7494, 51, 1, "", ""}}, 0},
      {"MAPVAL(('A' 'B') Z)", {{7494, 61, 1, "", ""}}, 1},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    useFile(DDS_DSPF);
    e = statement(c.text, TK_MAPVAL);
    EXPECT_EQ(HandleMAPVAL(&keyword_, e), -2);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(parms().size(), c.nodes);
  }
}

}  // namespace
