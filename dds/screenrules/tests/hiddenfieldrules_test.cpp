// Message subfile records, cursor-return and subfile-mode fields, the
// selection count of a multiple-choice subfile and the menu-bar display.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;


// A hidden field a test record holds.
struct Field {
  const char* name;
  char type;
  int length;
};

// The rules take no arguments: a test builds nodes under the record, run() sets the position and
// calls the rule, and the findings are read back. Tests that loop over cases call SetUp() by hand,
// so node pointers from an earlier pass must not be used again.
class HiddenFieldRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    record = addRecord("REC");
  }
  // The owner is cast to a record without a check, so the keyword must have been created on a
  // record, not on a field or the file.
  void run(ND_Keyword* k, void (*rule)(void)) {
    at(static_cast<ND_Record*>(k->kwdOwner), nullptr, k);
    rule();
  }
  ND_Record* record = nullptr;
};

// A message subfile record followed by its control record.
class MessageSubfileRules : public HiddenFieldRules {
protected:
  // The base SetUp() has to run first, because it creates the record that is turned into a message
  // subfile here. SFL is added before SFLMSGRCD since one test drops the head of the keyword list
  // and means SFL. KS_CHECKABLE is set by hand so that the same test can see it cleared.
  void SetUp() override {
    HiddenFieldRules::SetUp();
    record->recType = REC_SFLMSG;
    std::strcpy(record->recName, "MSGSFL");
    kwd(record, TK_SFL);
    sflmsgrcd = kwd(record, TK_SFLMSGRCD, {numberParm(PAR_NUMBER, 24)});
    sflmsgrcd->kwdStatus |= KS_CHECKABLE;
  }
  // The keyword is what tells Rule142 which field this is; the name plays no part, and the order
  // test calls all its fields "F".
  ND_Field* messageField(const char* name, int firstKeyword) {
    ND_Field* f = addField(record, name, -2, -2, 4, 'H', 'A');
    kwd(f, firstKeyword);
    return f;
  }
  ND_Keyword* sflmsgrcd = nullptr;
};

TEST_F(MessageSubfileRules, FieldsMustBeTheKeyFieldThenTheQueueField) {
  struct Case {
    const char* what;
    std::vector<int> firstKeywords;
    Ids expected;
  };
  const Case cases[] = {
      {"key, queue", {TK_SFLMSGKEY, TK_SFLPGMQ}, {}},
      {"queue, key", {TK_SFLPGMQ, TK_SFLMSGKEY}, {7838, 7839}},
      {"key, queue, extra", {TK_SFLMSGKEY, TK_SFLPGMQ, TK_DSPATR}, {5136}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The control record has to be there, or 7836 would be reported and spoil the exact comparison
    // of ids.
    addRecord("CTL", REC_SFLCTL);
    std::vector<ND_Field*> fields;
    for (int first : c.firstKeywords) fields.push_back(messageField("F", first));
    run(sflmsgrcd, Rule142);
    EXPECT_EQ(ids(), c.expected);
    // The findings point at the record even though its fields are at fault.
    for (const RuleFinding& f : findings()) {
      EXPECT_EQ(f.line, lineOf(record));
      EXPECT_EQ(f.position, 18u);
    }
    // A surplus third field is in error itself and flags the record hard. Fields in the wrong
    // order flag the record only softly, and the correct pair must leave it without that flag.
    if (c.firstKeywords.size() == 3) {
      EXPECT_TRUE(inError(fields[2]));
      EXPECT_TRUE(hardFlagged(record));
    } else {
      EXPECT_EQ(softFlagged(record), !c.expected.empty());
    }
  }
}

TEST_F(MessageSubfileRules, DroppedFieldsKeepTheirNumber) {
  addRecord("CTL", REC_SFLCTL);
  ND_Field* dropped = messageField("OLD", TK_SFLMSGKEY);
  // The dropped key field still takes the first place, so QUEUE is judged as the second field and
  // passes. Only the first place is reported, with 7838; the swapped pair above gives 7839 as
  // well.
  dropped->nodeFlags |= ND_DROPPED;
  messageField("QUEUE", TK_SFLPGMQ);
  run(sflmsgrcd, Rule142);
  EXPECT_EQ(ids(), Ids{7838});
}

TEST_F(MessageSubfileRules, MustBeFollowedByItsControlRecord) {
  for (bool last : {false, true}) {
    SCOPED_TRACE(last ? "last record" : "followed by an ordinary record");
    SetUp();
    messageField("KEY", TK_SFLMSGKEY);
    messageField("QUEUE", TK_SFLPGMQ);
    ND_Record* next = last ? nullptr : addRecord("OTHER");
    run(sflmsgrcd, Rule142);
    ASSERT_EQ(ids(), Ids{7836});
    EXPECT_EQ(findings()[0].line, lineOf(record));
    EXPECT_EQ(findings()[0].position, 18u);
    EXPECT_TRUE(softFlagged(record));
    EXPECT_TRUE(record->recCheckFlags & RCK_RULE_ERR_PENDING);
    // The record that follows is marked along with the message subfile; when there is none, the
    // rule has to cope with the end of the list.
    if (next) {
      EXPECT_TRUE(softFlagged(next));
      EXPECT_TRUE(next->recCheckFlags & RCK_RULE_ERR_PENDING);
    }
  }
}

TEST_F(MessageSubfileRules, NeedsTheSubfileKeyword) {
  // No control record follows either, yet 7566 is the only id expected: without SFL the rule does
  // not go on to report 7836.
  record->recKeywords->nodeFlags |= ND_DROPPED;  // the SFL keyword
  messageField("KEY", TK_SFLMSGKEY);
  messageField("QUEUE", TK_SFLPGMQ);
  run(sflmsgrcd, Rule142);
  ASSERT_EQ(ids(), Ids{7566});
  EXPECT_EQ(findings()[0].insert1, "SFLMSGRCD");
  EXPECT_TRUE(softFlagged(sflmsgrcd));
  EXPECT_FALSE(checkable(sflmsgrcd));
  EXPECT_TRUE(record->recCheckFlags & RCK_RULE_ERR_PENDING);
}

TEST_F(HiddenFieldRules, CursorLocationFields) {
  struct Case {
    const char* what;
    int keyword;
    uint16_t firstToken;  // 0: the first parameter is a field
    std::vector<const char*> parms;
    std::vector<Field> fields;
    Ids expected;
    const char* insert;
  };
  // These are the accepted shapes: zoned fields of 3 digits for rows and columns, names of 10
  // characters and a zoned position of 4 digits. The failing cases change one field or leave
  // parameters out, such as a FLD of 8 characters for 5104.
  const std::vector<Field> rowsAndColumns = {{"R", 'S', 3}, {"C", 'S', 3}, {"R2", 'S', 3}, {"C2", 'S', 3}};
  const std::vector<Field> names = {{"REC", 'A', 10}, {"FLD", 'A', 10}, {"POS", 'S', 4}};
  const Case cases[] = {
      {"*WINDOW with one field", TK_RTNCSRLOC, kStarWindow, {"&R"}, rowsAndColumns, {7498}, ""},
      {"*MOUSE with four fields", TK_RTNCSRLOC, kStarMouse, {"&R", "&C", "&R2", "&C2"}, rowsAndColumns, {}, ""},
      {"*MOUSE with a 2-digit field", TK_RTNCSRLOC, kStarMouse, {"&R", "&C", "&R2", "&C2"},
       {{"R", 'S', 3}, {"C", 'S', 3}, {"R2", 'S', 2}, {"C2", 'S', 3}}, {5321}, "R2"},
      {"record and field names", TK_RTNCSRLOC, 0, {"&REC", "&FLD", "&POS"}, names, {}, ""},
      {"*RECNAME, record and field names", TK_RTNCSRLOC, TK_STAR_RECNAME, {"&REC", "&FLD", "&POS"}, names, {}, ""},
      {"record name only", TK_RTNCSRLOC, 0, {"&REC"}, names, {7498}, ""},
      {"short field name", TK_RTNCSRLOC, 0, {"&REC", "&FLD"}, {{"REC", 'A', 10}, {"FLD", 'A', 8}}, {5104}, "FLD"},
      {"zoned record name", TK_RTNCSRLOC, 0, {"&REC", "&FLD"}, {{"REC", 'S', 10}, {"FLD", 'A', 10}}, {5101}, "REC"},
      {"wide position", TK_RTNCSRLOC, 0, {"&REC", "&FLD", "&POS"}, {{"REC", 'A', 10}, {"FLD", 'A', 10}, {"POS", 'S', 5}},
       {5105}, "POS"},
      {"subfile mode", TK_SFLMODE, 0, {"&MODE"}, {{"MODE", 'A', 1}}, {}, ""},
      {"record number of 4", TK_SFLCSRRRN, 0, {"&RRN"}, {{"RRN", 'S', 4}}, {5102}, "RRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const Field& f : c.fields) addField(record, f.name, -2, -2, f.length, 'H', f.type);
    ND_Keyword* k = kwd(record, c.keyword);
    // The slot is the address of the link to fill next, so the optional special value and the
    // fields are appended by the same steps, without a special case for the first parameter.
    ND_Parm** slot = &k->firstParm;
    if (c.firstToken) {
      *slot = specialParm(c.firstToken);
      slot = &(*slot)->next;
    }
    for (const char* text : c.parms) {
      *slot = fieldNameParm(text);
      std::strcpy((*slot)->linenum, k->linenum);
      slot = &(*slot)->next;
    }
    run(k, Rule169);
    ASSERT_EQ(ids(), c.expected);
    if (!c.expected.empty() && c.expected[0] != 7498) {
      EXPECT_EQ(findings()[0].insert1, c.insert);
    }
    EXPECT_EQ(softFlagged(k), !c.expected.empty());
  }
}

TEST_F(HiddenFieldRules, SubfileModeFieldOfUsageP) {
  // The same one-character field passes with usage H in the table above, so 5103 can only come
  // from the usage P.
  addField(record, "MODE", -2, -2, 1, 'P', 'A');
  ND_Keyword* k = kwd(record, TK_SFLMODE, {fieldNameParm("&MODE")});
  run(k, Rule169);
  ASSERT_EQ(ids(), Ids{5103});
  EXPECT_EQ(findings()[0].insert1, "MODE");
  EXPECT_EQ(findings()[0].position, k->firstParm->column);
}

TEST_F(HiddenFieldRules, SelectionCountIsTheFirstFieldParameter) {
  for (int digits : {4, 3}) {
    SCOPED_TRACE(digits);
    SetUp();
    addField(record, "NBR", -2, -2, digits, 'H', 'Y');
    // The count is the second parameter but the first that names a field. With 3 digits the
    // finding and the mark must land on it, and the special value before it must stay unmarked.
    ND_Keyword* k = kwd(record, TK_SFLMLTCHC, {specialParm(kStarSltind), fieldNameParm("&NBR")});
    run(k, Rule172);
    if (digits == 4) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{5331});
    EXPECT_EQ(findings()[0].insert1, "NBR");
    EXPECT_EQ(findings()[0].position, k->firstParm->next->column);
    EXPECT_TRUE(softFlagged(k->firstParm->next));
    EXPECT_FALSE(inError(k->firstParm));
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(HiddenFieldRules, MenuBarDisplayFromAnOrdinaryRecord) {
  struct Case {
    const char* what;
    bool menuBarRecord;
    Field choice;
    Field pulldown;
    Ids expected;
    const char* insert;
    // Counted from 1: for 3 the loop below takes two steps from the first parameter and reaches
    // &PULLINP. The 0 of the accepted case is not used, as that case ends before the loop.
    int markedParm;
  };
  const Case cases[] = {
      {"all right", true, {"CHOICE", 'Y', 2}, {"PULLINP", 'S', 2}, {}, "", 0},
      {"not a menu bar", false, {"CHOICE", 'Y', 2}, {"PULLINP", 'S', 2}, {5311}, "MENUBAR", 1},
      {"zoned choice", true, {"CHOICE", 'S', 2}, {"PULLINP", 'S', 2}, {5317}, "&CHOICE", 2},
      {"3-digit pull-down input", true, {"CHOICE", 'Y', 2}, {"PULLINP", 'S', 3}, {5302}, "&PULLINP", 3},
      {"missing choice field", true, {"OTHER", 'Y', 2}, {"PULLINP", 'S', 2}, {8002}, "&CHOICE", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addRecord("MENUBAR", c.menuBarRecord ? REC_MNUBAR : REC_RECORD);
    addField(record, c.choice.name, -2, -2, c.choice.length, 'H', c.choice.type);
    addField(record, c.pulldown.name, -2, -2, c.pulldown.length, 'H', c.pulldown.type);
    ND_Keyword* k = kwd(record, TK_MNUBARDSP,
                        {nameParm("MENUBAR"), fieldNameParm("&CHOICE"), fieldNameParm("&PULLINP")});
    run(k, Rule168);
    ASSERT_EQ(ids(), c.expected);
    if (c.expected.empty()) continue;
    ND_Parm* marked = k->firstParm;
    for (int i = 1; i < c.markedParm; ++i) marked = marked->next;
    EXPECT_EQ(findings()[0].insert1, c.insert);
    if (c.expected[0] == 8002) {
      EXPECT_EQ(findings()[0].insert2, "MNUBARDSP");
    }
    EXPECT_EQ(findings()[0].position, marked->column);
    EXPECT_TRUE(softFlagged(marked));
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(HiddenFieldRules, MenuBarDisplayFormsByRecordKind) {
  struct Case {
    const char* what;
    rec_type kind;
    bool window;
    int form;  // 0 no parameters, 1 field, 2 record name
    Ids expected;
  };
  const Case cases[] = {
      {"window record", REC_RECORD, true, 2, {7660}},
      {"ordinary record without parameters", REC_RECORD, false, 0, {7600}},
      {"ordinary record with a field", REC_RECORD, false, 1, {7600}},
      {"menu bar without parameters", REC_MNUBAR, false, 0, {}},
      {"menu bar with a field", REC_MNUBAR, false, 1, {}},
      {"menu bar with a record name", REC_MNUBAR, false, 2, {7600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    record->recType = static_cast<uint8_t>(c.kind);
    if (c.window) kwd(record, TK_WINDOW, {numberParm(PAR_WINDOW_LINE, 2)});
    addField(record, "PULLINP", -2, -2, 2, 'H', 'S');
    // No record called MENUBAR exists in this test, and still 7600 or 7660 is the only id expected
    // where the name is given. The form is thus refused for the kind of record before the name is
    // looked up.
    ND_Keyword* k = c.form == 0   ? kwd(record, TK_MNUBARDSP)
                    : c.form == 1 ? kwd(record, TK_MNUBARDSP, {fieldNameParm("&PULLINP")})
                                  : kwd(record, TK_MNUBARDSP, {nameParm("MENUBAR"), fieldNameParm("&PULLINP")});
    run(k, Rule168);
    ASSERT_EQ(ids(), c.expected);
    if (!c.expected.empty() && c.expected[0] == 7660) {
      EXPECT_EQ(findings()[0].insert1, "MNUBARDSP");
    }
    EXPECT_EQ(softFlagged(k), !c.expected.empty());
  }
}

}  // namespace
