// Subfile page and subfile-control record rules.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;

class SflPageRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    subfile = addRecord("SFLREC", REC_SFL);
    kwd(subfile, TK_SFL);
    control = addRecord("SFLCTLREC", REC_SFLCTL);
    kwd(control, TK_SFLCTL, {nameParm("SFLREC")});
  }
  // The subfile record's place on display size i: first line, lines per
  // record, side by side, ends in the last column.
  void subfileAt(int i, int firstLine, int lineCount, int perLine = 0, bool endsAtLineEnd = false) {
    ND_LayoutFigures& f = subfile->layoutFigures[i];
    f.firstLine = static_cast<int16_t>(firstLine);
    f.lineCount = static_cast<int16_t>(lineCount);
    f.lastLine = static_cast<int16_t>(firstLine + lineCount - 1);
    f.recordsPerLine = static_cast<int16_t>(perLine);
    f.endsAtLineEnd = endsAtLineEnd;
  }
  void controlAt(int i, int firstLine, int lastLine) {
    control->layoutFigures[i].firstLine = static_cast<int16_t>(firstLine);
    control->layoutFigures[i].lastLine = static_cast<int16_t>(lastLine);
    control->layoutFigures[i].lineCount = static_cast<int16_t>(lastLine - firstLine + 1);
  }
  // SFLPAG and SFLSIZ values as the record pass stores them.
  void pageAndSize(int i, int page, int size) {
    control->dszInfo[i] = static_cast<uint16_t>(page);
    control->dszInfo[2 + i] = static_cast<uint16_t>(size);
  }
  ND_Keyword* sflpagKwd(int page) {
    ND_Keyword* k = kwd(control, TK_SFLPAG, {numberParm(PAR_NUMBER, static_cast<int16_t>(page))});
    k->kwdStatus |= KS_CHECKABLE;
    return k;
  }
  void run(ND_Record* r, ND_Keyword* k, void (*rule)(void)) {
    at(r, nullptr, k);
    rule();
  }
  ND_Record* subfile = nullptr;
  ND_Record* control = nullptr;
};

TEST_F(SflPageRules, ControlKeywordOutsideSubfileControlRecord) {
  struct Case {
    const char* what;
    int condition;  // 0 none, 1 indicators on its own line, 2 display size
    bool indara;
    Ids expected;
  };
  const Case cases[] = {
      {"unconditioned", 0, false, {7571}},
      {"indicators", 1, false, {7571, 7428}},
      {"indicators with INDARA", 1, true, {7571, 5208}},
      {"display size", 2, false, {7571, 7444}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.indara) file()->fileFlagsA |= FFA_INDARA;
    ND_Record* plain = addRecord("PLAIN");
    ND_Keyword* k = kwd(plain, TK_SFLDSP);
    k->kwdStatus |= KS_CHECKABLE;
    if (c.condition == 1) conditionByIndicators(k);
    if (c.condition == 2) conditionBySize(k, 1);
    run(plain, k, Rule143);
    ASSERT_EQ(ids(), c.expected);
    EXPECT_EQ(findings()[0].insert1, "SFLDSP");
    if (c.expected.size() > 1) {
      EXPECT_EQ(findings()[1].position, 6u);
      EXPECT_EQ(findings()[1].length, 10u);
      EXPECT_EQ(findings()[1].line, lineOf(k));
    }
    EXPECT_TRUE(softFlagged(k));
    EXPECT_FALSE(checkable(k));
  }
  SetUp();
  ND_Keyword* ok = kwd(control, TK_SFLDSP);
  run(control, ok, Rule143);
  EXPECT_TRUE(ids().empty());
}

TEST_F(SflPageRules, SflrnaNeedsSflinzAndDoesNothingForMessageSubfile) {
  kwd(subfile, TK_SFLMSGRCD, {numberParm(PAR_NUMBER, 24)});
  ND_Keyword* k = kwd(control, TK_SFLRNA);
  run(control, k, Rule146);
  ASSERT_EQ(ids(), (Ids{7578, 7565}));
  EXPECT_EQ(findings()[0].insert1, "SFLRNA");
  EXPECT_EQ(findings()[1].insert1, "SFLRNA");
  EXPECT_TRUE(softFlagged(k));
}

TEST_F(SflPageRules, SizeFieldMustBeFiveDigitProgramToSystemField) {
  for (int digits : {5, 4}) {
    SCOPED_TRACE(digits);
    SetUp();
    addField(control, "NBR", -2, -2, digits, 'P', 'S');
    ND_Keyword* k = kwd(control, TK_SFLSIZ, {fieldNameParm("&NBR")});
    run(control, k, Rule171);
    if (digits == 5) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{5327});
    EXPECT_EQ(findings()[0].insert1, "NBR");
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(SflPageRules, PageMustFitBelowTheFirstSubfileLine) {
  struct Case {
    const char* what;
    int windowLines;  // 0: no window
    bool noMessageLine;
    int firstLine;
    int page;
    bool endsAtLineEnd;
    Ids expected;
  };
  const Case cases[] = {
      {"20 from line 5 fills 24 lines", 0, false, 5, 20, false, {}},
      {"and ends in the last column", 0, false, 5, 20, true, {8008}},
      {"21 from line 5", 0, false, 5, 21, false, {7817}},
      {"window of 10 keeps its message line", 10, false, 1, 10, false, {7817}},
      {"window of 10 with 9", 10, false, 1, 9, false, {}},
      {"window of 10 without message line", 10, true, 1, 10, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.windowLines) {
      control->recFlagsC |= RFC_WINDOW;
      control->recWindow[0].wdwLines = static_cast<int16_t>(c.windowLines);
      if (c.noMessageLine) control->recWindow[0].wdwFlags |= WDW_NO_MSG_LINE;
    }
    subfileAt(0, c.firstLine, 1, 0, c.endsAtLineEnd);
    pageAndSize(0, c.page, 100);
    ND_Keyword* k = sflpagKwd(c.page);
    run(control, k, Rule145);
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(softFlagged(k), !c.expected.empty());
    EXPECT_EQ(softFlagged(control), !c.expected.empty());
  }
}

TEST_F(SflPageRules, PrimaryPageIsTakenOverForTheSecondarySizeWhenItFits) {
  for (bool fits : {true, false}) {
    SCOPED_TRACE(fits ? "fits" : "does not fit");
    SetUp();
    useSizes(2, 0);
    subfileAt(0, 3, 1);
    subfileAt(1, fits ? 3 : 10, fits ? 1 : 2);
    pageAndSize(0, 10, 50);
    pageAndSize(1, 0, 50);
    ND_Keyword* k = sflpagKwd(10);
    run(control, k, Rule145);
    if (fits) {
      EXPECT_TRUE(ids().empty());
      EXPECT_EQ(control->dszInfo[1], 10);
    } else {
      ASSERT_EQ(ids(), Ids{7817});
      EXPECT_EQ(findings()[0].line, lineOf(control));
      EXPECT_EQ(findings()[0].position, 18u);
      EXPECT_EQ(control->dszInfo[1], 0);
      EXPECT_TRUE(softFlagged(control));
      EXPECT_FALSE(inError(k));
    }
  }
}

TEST_F(SflPageRules, ConditionedSubfileFieldsNeedAPageOfWholeRecords) {
  subfile->hasCondFields = 1;
  subfileAt(0, 3, 4);
  pageAndSize(0, 2, 2);
  ND_Keyword* k = sflpagKwd(2);
  run(control, k, Rule145);
  ASSERT_EQ(ids(), Ids{7884});
  EXPECT_TRUE(softFlagged(k));
  EXPECT_FALSE(checkable(k));
}

TEST_F(SflPageRules, SizeBelowPageIsRaisedToThePageInFullVerify) {
  for (bool full : {false, true}) {
    SCOPED_TRACE(full ? "full verify" : "editor check");
    SetUp();
    setFullVerify(full);
    ND_Keyword* page = sflpagKwd(10);
    ND_Keyword* size = kwd(control, TK_SFLSIZ, {numberParm(PAR_NUMBER, 5)});
    pageAndSize(0, 10, 5);
    run(control, page, Rule155);
    ASSERT_EQ(ids(), Ids{7813});
    EXPECT_EQ(findings()[0].line, lineOf(size));
    EXPECT_TRUE(softFlagged(size));
    EXPECT_FALSE(inError(page));
    EXPECT_EQ(size->firstParm->parmValue.num16, full ? 10 : 5);
    EXPECT_EQ(control->dszInfo[2], full ? 10 : 5);
  }
}

TEST_F(SflPageRules, RaisingTheSizeNeverOverwritesAFieldNameParameter) {
  setFullVerify(true);
  ND_Keyword* page = sflpagKwd(10);
  ND_Keyword* size = kwd(control, TK_SFLSIZ, {fieldNameParm("&NBR")});
  const char* text = size->firstParm->parmValue.text;
  pageAndSize(0, 10, 5);
  run(control, page, Rule155);
  EXPECT_EQ(ids(), Ids{7813});
  EXPECT_EQ(size->firstParm->parmValue.text, text);
  EXPECT_EQ(control->dszInfo[2], 10);
}

TEST_F(SflPageRules, SizeMustEqualPageWithConditionedSubfileFields) {
  subfile->hasCondFields = 1;
  ND_Keyword* page = sflpagKwd(10);
  ND_Keyword* size = kwd(control, TK_SFLSIZ, {numberParm(PAR_NUMBER, 20)});
  pageAndSize(0, 10, 20);
  run(control, page, Rule155);
  ASSERT_EQ(ids(), Ids{7814});
  EXPECT_EQ(findings()[0].line, lineOf(size));
  EXPECT_TRUE(softFlagged(size));
  EXPECT_TRUE(softFlagged(control));
}

TEST_F(SflPageRules, ControlRecordInsideTheSubfileAreaIsReportedOnce) {
  useSizes(2, 0);
  for (int i : {0, 1}) {
    subfileAt(i, 5, 1);
    controlAt(i, 10, 10);
    pageAndSize(i, 10, 20);
  }
  run(control, control->recKeywords, Rule147);
  ASSERT_EQ(ids(), Ids{7812});
  EXPECT_EQ(findings()[0].line, lineOf(control));
  EXPECT_EQ(findings()[0].position, 18u);
  EXPECT_TRUE(softFlagged(control));

  SetUp();
  subfileAt(0, 5, 1);
  controlAt(0, 1, 4);
  pageAndSize(0, 10, 20);
  run(control, control->recKeywords, Rule147);
  EXPECT_TRUE(ids().empty());
}

}  // namespace
