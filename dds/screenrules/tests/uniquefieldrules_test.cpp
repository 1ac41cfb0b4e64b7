// Alias names, once-per-record subfile field keywords and SFLPGMQ placement.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;

// Each test starts with one ordinary record, REC, and builds its fields and keywords before any
// rule runs, so a rule can look at later fields as well as earlier ones.
class UniqueFieldRules : public RuleRun {
protected:
  void SetUp() override {
    // The base set-up comes first because addRecord works on the run it prepares. Tests that loop
    // call SetUp again, which also points `record` at the new run's record.
    RuleRun::SetUp();
    record = addRecord("REC");
  }
  ND_Keyword* alias(ND_Field* f, const char* text) { return kwd(f, TK_ALIAS, {nameParm(text, PAR_FIELD_NAME)}); }
  void run(ND_Field* f, ND_Keyword* k, void (*rule)(void)) {
    // A keyword or field already in error is passed over. When two keywords clash and the first
    // run flags the later one, the second run returns here and the clash is counted once. An error
    // on the record alone does not stop the call.
    if (inError(k) || inError(f)) return;
    at(f->fieldRecord, f, k);
    rule();
  }
  ND_Record* record = nullptr;
};

TEST_F(UniqueFieldRules, AliasEqualToOwnOrEarlierFieldNameIsReportedOnTheAlias) {
  // CUSTNO is the field's own name and FIRST that of an earlier field. Both clashes are blamed on
  // the alias, at its parameter.
  for (const char* name : {"CUSTNO", "FIRST"}) {
    SCOPED_TRACE(name);
    SetUp();
    addField(record, "FIRST", 1, 2);
    ND_Field* f = addField(record, "CUSTNO", 2, 2);
    ND_Keyword* k = alias(f, name);
    run(f, k, Rule200);
    ASSERT_EQ(ids(), Ids{5237});
    EXPECT_EQ(findings()[0].position, k->firstParm->column);
    EXPECT_EQ(findings()[0].line, lineOf(k));
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(UniqueFieldRules, AliasEqualToLaterFieldNameIsReportedOnThatFieldsName) {
  ND_Field* a = addField(record, "A", 1, 2);
  ND_Keyword* k = alias(a, "X");
  // X is added after the alias, and that order moves the blame: the finding marks X's name, offset
  // 18 for 10 columns, and flags X and the record while the alias keyword stays out of error.
  ND_Field* x = addField(record, "X", 2, 2);
  run(a, k, Rule200);
  ASSERT_EQ(ids(), Ids{5237});
  EXPECT_EQ(findings()[0].line, lineOf(x));
  EXPECT_EQ(findings()[0].position, 18u);
  EXPECT_EQ(findings()[0].length, 10u);
  EXPECT_TRUE(softFlagged(x));
  EXPECT_TRUE(softFlagged(record));
  EXPECT_FALSE(inError(k));
}

TEST_F(UniqueFieldRules, SameAliasOnTwoFieldsFlagsTheLaterKeyword) {
  ND_Field* a = addField(record, "A", 1, 2);
  ND_Keyword* first = alias(a, "X");
  ND_Field* b = addField(record, "B", 2, 2);
  ND_Keyword* second = alias(b, "X");
  run(a, first, Rule200);
  run(b, second, Rule200);
  ASSERT_EQ(ids(), Ids{5237});
  EXPECT_EQ(findings()[0].line, lineOf(second));
  EXPECT_EQ(findings()[0].position, second->firstParm->column);
  EXPECT_TRUE(softFlagged(second));
  EXPECT_FALSE(inError(first));
}

TEST_F(UniqueFieldRules, InheritedLaterAliasIsMarkedAtTheReference) {
  ND_Field* a = addField(record, "A", 1, 2);
  ND_Keyword* first = alias(a, "X");
  ND_Field* b = addField(record, "B", 2, 2);
  ND_Keyword* second = alias(b, "X");
  // This flag makes the second alias count as inherited. The finding then goes to the line of
  // field B, at offset 28, the column right after the ten-column name, while the soft flag still
  // lands on the keyword.
  second->nodeFlags |= ND_CHAIN_END;
  run(a, first, Rule200);
  ASSERT_EQ(ids(), Ids{5237});
  EXPECT_EQ(findings()[0].line, lineOf(b));
  EXPECT_EQ(findings()[0].position, 28u);
  EXPECT_TRUE(softFlagged(second));
}

TEST_F(UniqueFieldRules, ReferencedFieldInErrorIsNotCompared) {
  ND_Field* ref = addField(record, "REFD", 1, 2);
  ref->reference = 'R';
  // The alias equals this field's name, which would normally give 5237. The error on the
  // referenced field takes it out of the comparison.
  ref->nodeFlags |= ND_IN_ERROR;
  ND_Field* f = addField(record, "F", 2, 2);
  ND_Keyword* k = alias(f, "REFD");
  run(f, k, Rule200);
  EXPECT_TRUE(ids().empty());
}

TEST_F(UniqueFieldRules, SubfileKeywordsOnOneFieldOnly) {
  struct Case {
    int token;
    unsigned long message;
  };
  // Message 0 means that the keyword may be repeated. SFLROLVAL and SFLSCROLL share 7843, and
  // SFLPGMQ is the one whose repeat also flags the field and the record.
  const Case cases[] = {{TK_SFLRCDNBR, 7841}, {TK_SFLROLVAL, 7843}, {TK_SFLSCROLL, 7843},
                        {TK_SFLPGMQ, 7848}, {TK_NOCCSID, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    SetUp();
    std::vector<ND_Field*> fields;
    std::vector<ND_Keyword*> keywords;
    for (const char* name : {"F1", "F2", "F3", "F4", "F5"}) fields.push_back(addField(record, name, 1, 2));
    // The keyword sits on F3 and F5 with a bare field between them, so the search has to go past
    // fields without it. The later keyword takes the blame.
    keywords.push_back(kwd(fields[2], c.token));
    keywords.push_back(kwd(fields[4], c.token));
    run(fields[2], keywords[0], Rule209);
    run(fields[4], keywords[1], Rule209);
    if (c.message == 0) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{c.message});
    EXPECT_EQ(findings()[0].line, lineOf(keywords[1]));
    EXPECT_TRUE(softFlagged(keywords[1]));
    EXPECT_FALSE(inError(keywords[0]));
    EXPECT_EQ(softFlagged(fields[4]), c.token == TK_SFLPGMQ);
    EXPECT_EQ(softFlagged(record), c.token == TK_SFLPGMQ);
  }
}

TEST_F(UniqueFieldRules, NameLevelAboveThirtyStopsNameRulesInFullVerify) {
  setFullVerify(true);
  // Both rules have something to find: the alias equals its own field name and SFLRCDNBR stands on
  // two fields. At level 31 in a full verify neither is reported.
  file()->listLevel = 31;
  ND_Field* f = addField(record, "X", 1, 2);
  ND_Keyword* k = alias(f, "X");
  ND_Field* g = addField(record, "G", 2, 2);
  ND_Keyword* r1 = kwd(f, TK_SFLRCDNBR);
  kwd(g, TK_SFLRCDNBR);
  run(f, k, Rule200);
  run(f, r1, Rule209);
  EXPECT_TRUE(ids().empty());
}

// SFLPGMQ in a subfile-control record: needs a message subfile before it
// with the same queue length, and SFLINZ in the control record.
TEST_F(UniqueFieldRules, SflpgmqInControlRecord) {
  // A length of 0 stands for SFLPGMQ without a parameter, which counts as 10: it agrees with
  // another 0 but not with 276, hence 8195. The second row lacks all three partners and gets 7837,
  // 8195 and 7848 in that order.
  struct Case {
    const char* what;
    bool messageSubfile;   // the subfile record has SFLMSGRCD
    int subfileLength;     // its SFLPGMQ length; 0 none given, -1 no SFLPGMQ field
    int controlLength;     // 0: none given
    bool sflinz;
    Ids expected;
  };
  const Case cases[] = {
      {"complete", true, 0, 0, true, {}},
      {"no SFLMSGRCD, no queue field, no SFLINZ", false, -1, 0, false, {7837, 8195, 7848}},
      {"276 against 10", true, 0, 276, true, {8195}},
      {"276 against 276", true, 276, 276, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The record from SetUp is turned into the subfile, so it comes before CTL, where the rule
    // looks for it.
    ND_Record* subfile = record;
    subfile->recType = REC_SFL;
    if (c.messageSubfile) kwd(subfile, TK_SFLMSGRCD, {numberParm(PAR_NUMBER, 24)});
    ND_Field* key = addField(subfile, "KEY", 0, 0, 4, 'H', 'A');
    kwd(key, TK_SFLMSGKEY);
    if (c.subfileLength >= 0) {
      ND_Field* queue = addField(subfile, "QUEUE", 0, 0, 10, 'P', 'A');
      if (c.subfileLength > 0) kwd(queue, TK_SFLPGMQ, {numberParm(PAR_NUMBER, static_cast<int16_t>(c.subfileLength))});
      else kwd(queue, TK_SFLPGMQ);
    }
    ND_Record* control = addRecord("CTL", REC_SFLCTL);
    if (c.sflinz) kwd(control, TK_SFLINZ);
    ND_Field* queue = addField(control, "PGMQ", -2, -2, 10, 'P', 'A');
    ND_Keyword* k = c.controlLength ? kwd(queue, TK_SFLPGMQ, {numberParm(PAR_NUMBER, static_cast<int16_t>(c.controlLength))})
                                    : kwd(queue, TK_SFLPGMQ);
    k->kwdStatus |= KS_CHECKABLE;
    at(control, queue, k);
    Rule206();
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(softFlagged(k), !c.expected.empty());
    EXPECT_EQ(softFlagged(control), !c.expected.empty());
    EXPECT_EQ(checkable(k), c.expected.empty());
  }
}

TEST_F(UniqueFieldRules, SflpgmqOutsideMessageSubfileRecords) {
  for (bool located : {true, false}) {
    SCOPED_TRACE(located ? "located field" : "field without location");
    SetUp();
    ND_Field* f = addField(record, "PGMQ", located ? 3 : -2, located ? 5 : -2, 10, 'P', 'A');
    ND_Keyword* k = kwd(f, TK_SFLPGMQ);
    k->kwdStatus |= KS_CHECKABLE;
    at(record, f, k);
    Rule206();
    // A location on the field adds 7840, placed on offsets 38 to 43 of its line, where line and
    // column are written, and flags the field. 7837 follows with or without a location, so the
    // keyword and record are flagged in both passes.
    if (located) {
      ASSERT_EQ(ids(), (Ids{7840, 7837}));
      EXPECT_EQ(findings()[0].position, 38u);
      EXPECT_EQ(findings()[0].length, 6u);
      EXPECT_EQ(findings()[0].line, lineOf(f));
    } else {
      ASSERT_EQ(ids(), Ids{7837});
    }
    EXPECT_EQ(findings().back().insert1, "SFLPGMQ");
    EXPECT_EQ(softFlagged(f), located);
    EXPECT_TRUE(softFlagged(record));
    EXPECT_TRUE(softFlagged(k));
    EXPECT_FALSE(checkable(k));
  }
  SetUp();
  kwd(record, TK_SFLMSGRCD, {numberParm(PAR_NUMBER, 24)});
  ND_Field* f = addField(record, "PGMQ", 3, 5, 10, 'P', 'A');
  at(record, f, kwd(f, TK_SFLPGMQ));
  Rule206();
  EXPECT_TRUE(ids().empty());
}

}  // namespace
