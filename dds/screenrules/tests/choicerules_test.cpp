// Selection fields, choices, push buttons and menu bars: choice numbers,
// mnemonics, choice texts and the fields and records the keywords name.
#include "dds/screenrules/tests/fieldrulerun.h"

namespace {

// Parameter type that number() puts on the leading number of CHOICE, MNUBARCHC, PSHBTNCHC and the
// other choice keywords built here.
constexpr par_type kChoiceNumber = 87;
constexpr par_type kQualifiedFile = 33;

// Gives every test one record REC with one field SEL. Tests call SetUp() again halfway to start
// over: the earlier findings are gone and record and field point at new nodes, so keyword pointers
// from before that call must not be used after it.
class ChoiceRules : public FieldRuleRun {
protected:
  void SetUp() override {
    FieldRuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "SEL", 3, 10, 1, 'B', 'Y');
  }
  // The cast limits n to the int16_t range; the tests stay within 0 to 100.
  ND_Parm* number(int n) { return numberParm(kChoiceNumber, static_cast<int16_t>(n)); }
  ND_Parm* text(const std::string& t) { return textParm(PAR_CHAR_LITERAL, t, CHAR_PAR); }
  // The apostrophes belong to the text, as they would in the source statement. Each call adds one
  // more CHOICE to the field, so two calls with one number make a repeat.
  ND_Keyword* choice(int n, const std::string& t = "'Save'") { return kwd(field, TK_CHOICE, {number(n), text(t)}); }
};

// A single > marks the character after it, and >> stands for a plain > that marks nothing.
// "S>a>>ve" passes with one mark and one doubled sign, while ">Sa>ve" fails with two marks. A mark
// with no character after it, or with a blank there, fails too.
TEST(Mnemonic, StateMachineOverChoiceTexts) {
  struct Case {
    const char* text;
    bool passes;
  };
  // The literals are split after \x1E because a hex escape takes in as many hex digits as follow:
  // written together, a and b would become part of the escape. No split is needed after \x1F,
  // since > is no hex digit.
  const Case cases[] = {
      {">>Save", true},     {"Sa>ve", true},  {">Save", true},     {"Save", true},   {"", true},
      {"Save >>all", true}, {">Sa>ve", false}, {"Save>", false},   {"> Save", false}, {">", false},
      {"S>a>>ve", true},    {"S>a>", false},   {"\x1E" "ab\x1F>x", true},
      {">\x1E" "ab\x1F", false},  // a mark before a double-byte run
      {"\x1E" "ab", true},        // an unclosed run ends with the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ChkMnemonic(c.text, static_cast<int>(std::strlen(c.text))), c.passes ? 1 : 0);
  }
}

TEST_F(ChoiceRules, ChoiceNumberRangeAndRepeats) {
  // 0 and 100 are both refused with 7453, while the 5 used further down is accepted.
  ND_Keyword* low = choice(0);
  ND_Keyword* high = choice(100);
  run(Rule261, low);
  run(Rule261, high);
  auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 7453u);
  EXPECT_EQ(f[0].insert1, "0");
  EXPECT_EQ(f[1].insert1, "100");
  // The number's fault is marked on the parameter and on the keyword that holds it.
  EXPECT_TRUE(softFlagged(low->firstParm));
  EXPECT_TRUE(softFlagged(low));

  SetUp();
  ND_Keyword* first = choice(5);
  ND_Keyword* second = choice(5);
  // The first CHOICE runs while its twin already stands in the field and still gets no finding.
  // The repeat is charged to the later keyword, so the order of the two in the field decides which
  // one is flagged.
  run(Rule261, first);
  run(Rule261, second);
  f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 7451u);
  EXPECT_EQ(f[0].insert1, "5");
  EXPECT_EQ(f[0].insert2, "CHOICE");
  EXPECT_EQ(f[0].line, lineOf(second));
  EXPECT_FALSE(inError(first));
}

TEST_F(ChoiceRules, KeywordsThatNeedAChoiceKeyword) {
  struct Case {
    int id;
    std::vector<int> present;
    unsigned long expected;  // 0: passes
  };
  // The keywords differ in what satisfies them. A push button is enough for CHCUNAVAIL and
  // CHCAVAIL but not for CHCACCEL, and CHCSLT refuses it with 7728 instead of 7729. MNUBARSEP does
  // not accept a plain CHOICE.
  const Case cases[] = {
      {TK_CHCUNAVAIL, {}, 7729},
      {TK_CHCUNAVAIL, {TK_PSHBTNCHC}, 0},
      {TK_CHCACCEL, {TK_PSHBTNCHC}, 7729},
      {TK_CHCACCEL, {TK_CHOICE}, 0},
      {TK_CHCAVAIL, {TK_PSHBTNCHC}, 0},
      {TK_CHCSLT, {TK_PSHBTNCHC}, 7728},
      {TK_CHCSLT, {TK_MNUBARCHC}, 0},
      {TK_MNUBARSEP, {TK_CHOICE}, 7730},
      {TK_MNUBARSEP, {TK_MNUBARCHC}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each row needs its own field, or the choice keywords of earlier rows would satisfy later
    // ones.
    SetUp();
    for (int id : c.present) kwd(field, id, {number(1)});
    ND_Keyword* k = kwd(field, c.id, {number(1)});
    // One table serves three rules; CHCUNAVAIL and CHCACCEL are the ids left for Rule268.
    void (*rule)() = c.id == TK_MNUBARSEP ? Rule258 : (c.id == TK_CHCAVAIL || c.id == TK_CHCSLT) ? Rule263 : Rule268;
    run(rule, k);
    if (!c.expected) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    const auto f = findings();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].id, c.expected);
    EXPECT_EQ(f[0].insert2, "SEL");
    EXPECT_TRUE(softFlagged(k));
  }
}

// One missing choice gives two findings: 5312 on the field's name and 7729 on the keyword that
// needs the choice. Both nodes end up flagged.
TEST_F(ChoiceRules, SelectionFieldWithoutChoiceMarksTheFieldNameAndTheKeyword) {
  ND_Keyword* k = kwd(field, TK_MLTCHCFLD);
  run(Rule260, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 5312u);
  // Positions here count from zero, so 18 is source column 19, where the ten-column name area
  // begins.
  EXPECT_EQ(f[0].position, 18u);
  EXPECT_EQ(f[0].length, 10u);
  EXPECT_EQ(f[0].line, lineOf(field));
  EXPECT_EQ(f[1].id, 7729u);
  EXPECT_EQ(f[1].insert1, "MLTCHCFLD");
  EXPECT_TRUE(softFlagged(field));
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(ChoiceRules, SingleChoiceWithMultipleChoiceAndAutoEnter) {
  kwd(field, TK_MLTCHCFLD);
  ND_Keyword* k = kwd(field, TK_SNGCHCFLD, {specialParm(kAUTOENT)});
  run(Rule267, k);
  EXPECT_EQ(ids(), std::vector<unsigned long>{7668});

  SetUp();
  // The finding for this pair lands on CHECK, although the rule runs for SNGCHCFLD.
  ND_Keyword* chk = kwd(field, TK_CHECK, {specialParm(TK_VAL_ER)});
  k = kwd(field, TK_SNGCHCFLD, {specialParm(kAUTOENT)});
  run(Rule272, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{5326});
  EXPECT_EQ(findings()[0].line, lineOf(chk));
  EXPECT_TRUE(softFlagged(chk));

  // In a full verify only up to name-count level 20.
  SetUp();
  setFullVerify(true);
  // At level 30 the rule is silent, although AUTO(RA) with AUTOENT is a pair it refuses. Lowering
  // the level to 20 on the same nodes brings the finding back, so the level alone made the
  // difference.
  file()->listLevel = 30;
  kwd(field, TK_AUTO, {specialParm(kRA)});
  run(Rule272, kwd(field, TK_SNGCHCFLD, {specialParm(kAUTOENT)}));
  EXPECT_TRUE(ids().empty());
  file()->listLevel = 20;
  // AUTO was added first, so the second keyword in the field's chain is the SNGCHCFLD that has
  // just run.
  run(Rule272, field->fieldKeywords->next);
  EXPECT_EQ(ids(), std::vector<unsigned long>{5326});
}

// CHCSLT passes when the record is a menu bar, or when its PULLDOWN carries NOSLTIND; with
// neither, 7472 is reported.
TEST_F(ChoiceRules, ChcsltNeedsMenuBarOrNoSelectionIndicator) {
  ND_Keyword* k = kwd(field, TK_CHCSLT);
  run(Rule266, k);
  EXPECT_EQ(ids(), std::vector<unsigned long>{7472});

  SetUp();
  kwd(record, TK_PULLDOWN, {specialParm(kNOSLTIND)});
  run(Rule266, kwd(field, TK_CHCSLT));
  SetUp();
  record->recType = REC_MNUBAR;
  run(Rule266, kwd(field, TK_CHCSLT));
  EXPECT_TRUE(ids().empty());
}

TEST_F(ChoiceRules, AcceleratorAndControlNeedTheirChoiceNumber) {
  // The field has no choice at all, so number 2 cannot be matched.
  ND_Keyword* accel = kwd(field, TK_CHCACCEL, {number(2)});
  run(Rule262, accel);
  ASSERT_EQ(ids(), std::vector<unsigned long>{5307});

  SetUp();
  record->recFlagsC |= RFC_PULLDOWN;
  choice(1);
  // Number 3 exists only on a push button, which shows that CHCCTL finds its number there as well
  // as on CHOICE. Number 2 lies between the existing 1 and 3 and belongs to neither.
  kwd(field, TK_PSHBTNCHC, {number(3)});
  ND_Keyword* found = kwd(field, TK_CHCCTL, {number(3)});
  ND_Keyword* missing = kwd(field, TK_CHCCTL, {number(2)});
  run(Rule262, found);
  run(Rule262, missing);
  ASSERT_EQ(ids(), std::vector<unsigned long>{5305});
  EXPECT_EQ(findings()[0].line, lineOf(missing));
}

TEST_F(ChoiceRules, ChoiceControlAndMessageFields) {
  struct Case {
    int id;
    char ctlShift;
    std::vector<unsigned long> expected;
  };
  const Case cases[] = {
      {TK_CHCCTL, 'Y', {}},
      {TK_CHCCTL, 'A', {5309}},
      {TK_SFLCHCCTL, 'Y', {5310}},  // CTL is checked as a message-identifier field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SetUp();
    ND_Field* ctl = addField(record, "CTL", 0, 0, 1, 'H', c.ctlShift);
    // Kept in step with the shift by hand: 1 for 'Y', 0 for 'A'.
    ctl->fieldDataCode = c.ctlShift == 'Y' ? 1 : 0;
    addField(record, "MSGID", 0, 0, 7, 'P', 'A');
    ND_Keyword* k = kwd(field, c.id, {number(1), fieldNameParm("&CTL"), fieldNameParm("&MSGID")});
    // SFLCHCCTL is tested without a choice number. Moving the head of the chain drops it, and &CTL
    // becomes the first parameter.
    if (c.id == TK_SFLCHCCTL) k->firstParm = k->firstParm->next;
    run(Rule255, k);
    EXPECT_EQ(ids(), c.expected);
    if (!c.expected.empty()) {
      EXPECT_EQ(findings()[0].insert1, "CTL");
    }
  }
}

TEST_F(ChoiceRules, QualifiedMessageFileFieldsOfChoiceControl) {
  addField(record, "LIB", 0, 0, 10, 'P', 'A');
  addField(record, "FILE", 0, 0, 8, 'P', 'A');
  // The first parameter names two fields in one text, and each is looked up by itself: LIB with
  // length 10 passes, FILE with length 8 gets 5310. The second parameter names a field that does
  // not exist. The inserts carry the names without the ampersand.
  ND_Keyword* k = kwd(field, TK_SFLCHCCTL, {textParm(kQualifiedFile, "&LIB/&FILE", NAME_PAR),
                                            textParm(kQualifiedFile, "&NOPE", NAME_PAR)});
  run(Rule255, k);
  const auto f = findings();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, 5310u);
  EXPECT_EQ(f[0].insert1, "FILE");
  EXPECT_EQ(f[1].id, 8002u);
  EXPECT_EQ(f[1].insert1, "NOPE");
  EXPECT_EQ(f[1].insert2, "SFLCHCCTL");
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(ChoiceRules, MenuBarChoice) {
  record->recType = REC_MNUBAR;
  ND_Record* pulldown = addRecord("PULL");
  pulldown->recFlagsC |= RFC_PULLDOWN;
  addRecord("PLAIN");
  ND_Field* ret = addField(record, "RET", 0, 0, 2, 'H', 'Y');

  // Everything fits: PULL is a pulldown record, the text has one mark before a letter, and RET is
  // a hidden field of length 2 without decimals.
  ND_Keyword* good = kwd(field, TK_MNUBARCHC, {number(1), nameParm("PULL"), text("'>File'"), fieldNameParm("&RET")});
  run(Rule257, good);
  EXPECT_TRUE(ids().empty());
  // The rule also stores the width of the text on the keyword, so a passing run has a result to
  // check beyond the absence of findings.
  EXPECT_EQ(good->choiceTextLength, ChoiceTextWidth("'>File'"));

  // Three separate faults in one keyword: PLAIN is no pulldown record, the mark ends the text, and
  // RET gets a decimal position. None hides another, and the findings come in parameter order. RET
  // is changed only after the good keyword has run, since both keywords share it.
  ND_Keyword* bad = kwd(field, TK_MNUBARCHC, {number(2), nameParm("PLAIN"), text("'Fi>'"), fieldNameParm("&RET")});
  ret->decimals = 1;
  run(Rule257, bad);
  const auto f = findings();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].id, 7456u);
  EXPECT_EQ(f[0].insert1, "PLAIN");
  EXPECT_EQ(f[1].id, 7449u);
  EXPECT_EQ(f[1].insert1, "2");
  EXPECT_EQ(f[2].id, 5308u);
  EXPECT_TRUE(softFlagged(bad));

  // The fresh record is no menu bar. Only 7462 is reported, although record X does not exist
  // either, so the rule goes no further.
  SetUp();
  run(Rule257, kwd(field, TK_MNUBARCHC, {number(1), nameParm("X"), text("'A'")}));
  EXPECT_EQ(ids(), std::vector<unsigned long>{7462});
}

TEST_F(ChoiceRules, ChoiceTextWidthLimitFollowsTheDisplaySizes) {
  record->recType = REC_MNUBAR;
  // 77 characters between the apostrophes. The 128 allowed on a 132-column screen leaves a margin
  // of 4; the same margin on 80 columns gives 76, one less than this text.
  const std::string wide = "'" + std::string(77, 'x') + "'";
  ND_Keyword* k = kwd(field, TK_MNUBARCHC, {number(1), nameParm("X"), text(wide)});
  // ChkChoiceText is called directly, so the current record, field and keyword have to be set
  // first.
  at(record, field, k);
  ChkChoiceText(k->firstParm->next->next, 1);
  ASSERT_EQ(ids(), std::vector<unsigned long>{5314});
  EXPECT_EQ(findings()[0].insert2, "24x80");

  // A file whose only display size is 27x132: the limit is 128.
  SetUp();
  record->recType = REC_MNUBAR;
  // The three settings belong together: the first size goes off, the second comes on, and the
  // primary index must point at the one that is defined.
  file()->dspSizes[0].defined = 0;
  file()->dspSizes[1].defined = 1;
  file()->primaryDspsiz = 1;
  k = kwd(field, TK_MNUBARCHC, {number(1), nameParm("X"), text(wide)});
  at(record, field, k);
  ChkChoiceText(k->firstParm->next->next, 1);
  EXPECT_TRUE(ids().empty());
  // The stored width leaves out the two apostrophes of the 79-character literal.
  EXPECT_EQ(k->choiceTextLength, 77);
}

TEST_F(ChoiceRules, ChoiceTextFromAField) {
  struct Case {
    char usage;
    char shift;
    int32_t length;
    unsigned long expected;
  };
  // Only the first row passes. Each of the others changes one thing about it: the usage, a length
  // too wide for the screen, or the shift.
  const Case cases[] = {
      {'P', 'A', 20, 0}, {'B', 'A', 20, 5306}, {'P', 'A', 80, 5314}, {'P', 'O', 20, 5306},
  };
  for (const Case& c : cases) {
    SetUp();
    addField(record, "TXT", 0, 0, c.length, c.usage, c.shift);
    ND_Keyword* k = kwd(field, TK_MNUBARCHC, {number(1), nameParm("X"), fieldNameParm("&TXT")});
    at(record, field, k);
    ChkChoiceText(k->firstParm->next->next, 1);
    if (!c.expected) {
      EXPECT_TRUE(ids().empty());
      // With a field the text is not known in advance, so the field's length counts as the width.
      EXPECT_EQ(k->choiceTextLength, c.length);
    } else {
      EXPECT_EQ(ids(), std::vector<unsigned long>{c.expected});
    }
  }
  SetUp();
  ND_Keyword* k = kwd(field, TK_MNUBARCHC, {number(1), nameParm("X"), fieldNameParm("&GONE")});
  at(record, field, k);
  ChkChoiceText(k->firstParm->next->next, 1);
  ASSERT_EQ(ids(), std::vector<unsigned long>{8002});
  // Unlike the message-file names above, this insert keeps the ampersand.
  EXPECT_EQ(findings()[0].insert1, "&GONE");
}

TEST_F(ChoiceRules, PushButtonAndAcceleratorFields) {
  addField(record, "PGM", 0, 0, 10, 'P', 'A');
  addField(record, "INP", 0, 0, 10, 'I', 'A');
  ND_Keyword* good = kwd(field, TK_PSHBTNCHC, {number(1), fieldNameParm("&PGM")});
  ND_Keyword* wrong = kwd(field, TK_PSHBTNCHC, {number(2), fieldNameParm("&INP")});
  run(Rule270, good);
  run(Rule270, wrong);
  ASSERT_EQ(ids(), std::vector<unsigned long>{5323});
  EXPECT_TRUE(softFlagged(wrong->firstParm->next));

  SetUp();
  addField(record, "INP", 0, 0, 10, 'I', 'A');
  kwd(field, TK_MLTCHCFLD);
  // Three findings from one run, in this order: the clash with MLTCHCFLD, the input-only field
  // INP, and the undefined field NONE. Here the flags go to the keyword and the field, and the INP
  // parameter itself stays out of error.
  ND_Keyword* accel = kwd(field, TK_CHCACCEL, {number(1), fieldNameParm("&INP"), fieldNameParm("&NONE")});
  run(Rule254, accel);
  EXPECT_EQ(ids(), (std::vector<unsigned long>{7668, 5316, 8002}));
  EXPECT_EQ(findings()[2].insert2, "CHCACCEL");
  EXPECT_TRUE(softFlagged(accel));
  EXPECT_TRUE(softFlagged(field));
  EXPECT_FALSE(inError(accel->firstParm->next));
}

}  // namespace
