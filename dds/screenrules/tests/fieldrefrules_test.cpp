// Keywords that name other fields of the record: CHOICE, FLDCSRPRG, MSGID
// and HLPID.
#include "dds/screenrules/tests/fieldrulerun.h"

namespace {

constexpr par_type kChoiceNumber = 87;
constexpr par_type kMsgPrefix = 20;
constexpr par_type kQualifiedFile = 33;

class FieldRefRules : public FieldRuleRun {
protected:
  void SetUp() override {
    FieldRuleRun::SetUp();
    record = addRecord("REC");
    field = addField(record, "SEL", 3, 10, 1, 'B', 'Y');
  }
  ND_Keyword* choice(int n, ND_Parm* text) {
    return kwd(field, TK_CHOICE, {numberParm(kChoiceNumber, static_cast<int16_t>(n)), text});
  }
};

TEST_F(FieldRefRules, ChoiceWithoutSelectionFieldIsReportedAlone) {
  ND_Keyword* k = choice(1, textParm(6, "'Sa>'", CHAR_PAR));
  run(Rule253, k);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7727});
  EXPECT_EQ(findings()[0].insert1, "CHOICE");
  EXPECT_EQ(findings()[0].insert2, "SEL");
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(FieldRefRules, ChoiceTextsAndTextFields) {
  struct Case {
    const char* text;      // a literal, or "&NAME"
    char usage;            // of the field CTEXT
    unsigned long expected;
  };
  const Case cases[] = {
      {"'Save >>all'", 'P', 0}, {"'>Save'", 'P', 0},  {"'S>ave'", 'P', 0},
      {"'Save>'", 'P', 7449},   {"'> Save'", 'P', 7449}, {"'>S>ave'", 'P', 7449},
      {"&CTEXT", 'P', 0},       {"&CTEXT", 'B', 5304}, {"&NOTHERE", 'P', 8002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    addField(record, "CTEXT", 0, 0, 20, c.usage, 'A');
    kwd(field, TK_SNGCHCFLD);
    ND_Parm* text = c.text[0] == '&' ? fieldNameParm(c.text) : textParm(6, c.text, CHAR_PAR);
    ND_Keyword* k = choice(3, text);
    run(Rule253, k);
    if (!c.expected) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), std::vector<unsigned long>{c.expected});
    const auto f = findings()[0];
    EXPECT_EQ(f.position, text->column);
    if (c.expected == 7449) {
      EXPECT_EQ(f.insert1, "3");
      EXPECT_TRUE(softFlagged(text));
    } else {
      EXPECT_EQ(f.insert1, c.text);
      EXPECT_FALSE(inError(text));
    }
    if (c.expected == 8002) {
      EXPECT_EQ(f.insert2, "CHOICE");
    }
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(FieldRefRules, MultipleChoiceNeedsAControlForEachChoiceNumber) {
  struct Case {
    int choiceNumber;
    bool reported;
  };
  const Case cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choiceNumber);
    SetUp();
    kwd(field, TK_MLTCHCFLD);
    kwd(field, TK_CHCCTL, {numberParm(kChoiceNumber, 1)});
    kwd(field, TK_CHCCTL, {numberParm(kChoiceNumber, 3)});
    // The lookup may start anywhere in the sorted order.
    ND_Keyword* k = choice(c.choiceNumber, textParm(6, "'Text'", CHAR_PAR));
    run(Rule253, k);
    if (!c.reported) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), std::vector<unsigned long>{5318});
    EXPECT_EQ(findings()[0].insert1, std::to_string(c.choiceNumber));
    EXPECT_TRUE(softFlagged(k->firstParm));
    EXPECT_TRUE(softFlagged(k));
  }
  // With the first CHCCTL in error the walk starts from the next usable one.
  SetUp();
  kwd(field, TK_MLTCHCFLD);
  ND_Keyword* three = kwd(field, TK_CHCCTL, {numberParm(kChoiceNumber, 3)});
  kwd(field, TK_CHCCTL, {numberParm(kChoiceNumber, 5)});
  three->nodeFlags |= ND_IN_ERROR;
  run(Rule253, choice(5, textParm(6, "'x'", CHAR_PAR)));
  EXPECT_TRUE(ids().empty());
}

TEST_F(FieldRefRules, CursorProgressionNeedsAnInputField) {
  struct Case {
    const char* target;
    char usage;
    unsigned long expected;
  };
  const Case cases[] = {{"NEXT", 'I', 0}, {"NEXT", 'B', 0}, {"NEXT", 'O', 5319}, {"GONE", 'I', 8002}};
  for (const Case& c : cases) {
    SetUp();
    addField(record, "NEXT", 4, 2, 5, c.usage, 'A');
    ND_Keyword* k = kwd(field, TK_FLDCSRPRG, {textParm(35, c.target, NAME_PAR)});
    run(Rule252, k);
    if (!c.expected) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), std::vector<unsigned long>{c.expected});
    EXPECT_EQ(findings()[0].insert1, c.target);
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(FieldRefRules, MessageIdFields) {
  struct Case {
    bool prefix;
    int32_t idLength;
    std::vector<unsigned long> expected;
  };
  const Case cases[] = {{true, 4, {}}, {true, 7, {8032}}, {false, 7, {}}, {false, 4, {8032}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idLength);
    SetUp();
    addField(record, "NUM", 0, 0, c.idLength, 'P', 'A');
    ND_Keyword* k = c.prefix ? kwd(field, TK_MSGID, {textParm(kMsgPrefix, "USR", NAME_PAR), fieldNameParm("&NUM"),
                                                     textParm(kQualifiedFile, "MSGF", NAME_PAR)})
                             : kwd(field, TK_MSGID, {fieldNameParm("&NUM"), textParm(kQualifiedFile, "MSGF", NAME_PAR)});
    run(Rule231, k);
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(inError(k), !c.expected.empty());
  }
}

TEST_F(FieldRefRules, MessageFileFieldsOfAQualifiedName) {
  addField(record, "ID", 0, 0, 7, 'H', 'A');
  addField(record, "LIB", 0, 0, 10, 'P', 'A');
  addField(record, "FILE", 0, 0, 8, 'P', 'A');
  ND_Parm* qualified = textParm(kQualifiedFile, "&LIB/&FILE", NAME_PAR);
  ND_NamePos pos{};
  std::strcpy(pos.linenum, "88");
  pos.column = 60;
  qualified->namePosition = &pos;
  ND_Keyword* k = kwd(field, TK_MSGID, {fieldNameParm("&ID"), qualified});
  run(Rule231, k);
  auto f = findings();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].id, 8032u);
  EXPECT_EQ(f[0].insert1, "&LIB/&FILE");
  EXPECT_EQ(f[0].position, 60u);
  EXPECT_EQ(f[0].line, 88u);
  EXPECT_TRUE(softFlagged(k));

  // A file field of length 2 serves too; a missing one is reported.
  SetUp();
  addField(record, "F2", 0, 0, 2, 'B', 'A');
  ND_Keyword* k2 = kwd(field, TK_MSGID, {textParm(kQualifiedFile, "&F2", NAME_PAR),
                                         textParm(kQualifiedFile, "&NONE", NAME_PAR)});
  run(Rule231, k2);  // the last file parameter is the one checked
  ASSERT_EQ(ids(), std::vector<unsigned long>{8002});
  EXPECT_EQ(findings()[0].insert1, "&NONE");
  EXPECT_EQ(findings()[0].insert2, "MSGID");
}

TEST_F(FieldRefRules, HelpIdRepeatedByAnEarlierConstant) {
  ND_Field* first = addConstant(record, 1, 1);
  kwd(first, TK_HLPID, {numberParm(12, 5)});
  ND_Field* second = addConstant(record, 2, 1);
  ND_Keyword* k = kwd(second, TK_HLPID, {numberParm(12, 5)});
  file()->listLevel = 30;
  run(Rule251, k, second);
  ASSERT_EQ(ids(), std::vector<unsigned long>{7470});
  EXPECT_EQ(findings()[0].position, k->firstParm->column);
  EXPECT_TRUE(softFlagged(k->firstParm));
  EXPECT_TRUE(softFlagged(k));

  SetUp();
  first = addConstant(record, 1, 1);
  kwd(first, TK_HLPID, {numberParm(12, 5)});
  second = addConstant(record, 2, 1);
  setFullVerify(true);
  file()->listLevel = 30;
  run(Rule251, kwd(second, TK_HLPID, {numberParm(12, 5)}), second);
  EXPECT_TRUE(ids().empty());
}

}  // namespace
