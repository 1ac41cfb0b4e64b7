// Record-level command keys, help titles and record keyword conflicts.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;


// Fixture for rules that take no arguments and read the current record and keyword from the
// context set by at(). SetUp adds one record, REC; tests that loop over a table call SetUp again
// for each row, which also renews the record pointer.
class RecordKwdRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    record = addRecord("REC");
  }
  // Makes a keyword that starts out checkable, so a test can see whether the rule withdraws that
  // mark. The owner may be the file or a record.
  ND_Keyword* checkableKwd(void* owner, int token, std::initializer_list<ND_Parm*> parms = {}) {
    ND_Keyword* k = kwd(owner, token, parms);
    k->kwdStatus |= KS_CHECKABLE;
    return k;
  }
  // Sets the context and calls the rule straight after, so the rule sees exactly this record and
  // keyword. A null record is passed for file-level keywords.
  void run(ND_Record* r, ND_Keyword* k, void (*rule)(void)) {
    at(r, nullptr, k);
    rule();
  }
  // A command-key keyword that names `key` as its first parameter.
  ND_Keyword* keyKeyword(void* owner, int token, uint16_t key) {
    return kwd(owner, token, {tokenParm(PAR_TOKEN, key)});
  }
  ND_Record* record = nullptr;
};

// The file assigns CF04 to the conversion. CA04 in one record and CF04 in the next both clash with
// it, so it is the key number 4 that counts and not the CA or CF form. Both runs share one file
// with no SetUp between them, since the test is about the order of the messages.
TEST_F(RecordKwdRules, ConversionKeyClashIsReportedFirstWith8012ThenWith7570) {
  kwd(file(), TK_IGCCNV, {tokenParm(PAR_TOKEN, TK_CF04), numberParm(PAR_NUMBER, 24)});
  ND_Keyword* ca04 = checkableKwd(record, TK_CA04);
  run(record, ca04, Rule144);
  ND_Record* second = addRecord("SECOND");
  ND_Keyword* cf04 = checkableKwd(second, TK_CF04);
  run(second, cf04, Rule144);
  ASSERT_EQ(ids(), (Ids{8012, 7570}));
  EXPECT_EQ(findings()[0].insert1, "CA04");
  EXPECT_EQ(findings()[0].line, lineOf(ca04));
  EXPECT_EQ(findings()[1].line, lineOf(cf04));
  EXPECT_TRUE(softFlagged(ca04));
  EXPECT_TRUE(checkable(ca04));
  EXPECT_TRUE(softFlagged(cf04));
}

TEST_F(RecordKwdRules, CommandKeyAlreadyAssigned) {
  struct Case {
    const char* what;
    int fileKeyword;
    uint16_t fileKey;  // 0: the keyword's own key
    int recordKey;
    unsigned long expected;
  };
  // CA03 against CF03 is a clash because one key gets two meanings, while CF03 at both levels is
  // accepted. A key named by MNUCNL clashes even in the same form, but one named by ALTPAGEDWN
  // does not. ALTHELP without a parameter counts as CA01, so CA01 is refused and CF01 passes.
  const Case cases[] = {
      {"CA03 at file level, CF03 here", TK_CA03, 0, TK_CF03, 7570},
      {"CF03 at file level, CF03 here", TK_CF03, 0, TK_CF03, 0},
      {"MNUCNL(CA05), CA05 here", TK_MNUCNL, TK_CA05, TK_CA05, 8153},
      {"ALTPAGEDWN(CA05), CA05 here", TK_ALTPAGEDWN, TK_CA05, TK_CA05, 0},
      {"ALTHELP (CA01), CF01 here", TK_ALTHELP, 0, TK_CF01, 0},
      {"ALTHELP (CA01), CA01 here", TK_ALTHELP, 0, TK_CA01, 8153},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // A row with a key of its own passes it as the parameter; a row with 0 creates the bare
    // keyword, whose key is then implied.
    if (c.fileKey) keyKeyword(file(), c.fileKeyword, c.fileKey);
    else kwd(file(), c.fileKeyword);
    ND_Keyword* k = checkableKwd(record, c.recordKey);
    run(record, k, Rule144);
    if (c.expected == 0) {
      EXPECT_TRUE(ids().empty());
      EXPECT_FALSE(inError(k));
      continue;
    }
    ASSERT_EQ(ids(), Ids{c.expected});
    EXPECT_TRUE(softFlagged(k));
    // These clashes make the keyword uncheckable, whereas the conversion clash with 8012 in the
    // test above leaves it checkable.
    EXPECT_FALSE(checkable(k));
  }
}

TEST_F(RecordKwdRules, AssignedKeyConditionedOnItsOwnLineGetsTheIndicatorNote) {
  kwd(file(), TK_CA03);
  ND_Keyword* k = checkableKwd(record, TK_CF03);
  conditionByIndicators(k);
  run(record, k, Rule144);
  ASSERT_EQ(ids(), (Ids{7570, 7428}));
  // The note points at columns 6 to 15 of the line, where the indicators are, and not at the
  // keyword.
  EXPECT_EQ(findings()[1].position, 6u);
  EXPECT_EQ(findings()[1].length, 10u);
}

TEST_F(RecordKwdRules, KeywordsThatAnotherRecordKeywordExcludes) {
  // Which first parameter the visited keyword gets. The enumerators kRl and kRltb only pick a
  // case; kRL and kRLTB in the switch below are the token values.
  enum Parm { kNone, kResponse, kRl, kRltb, kEr };
  struct Case {
    const char* what;
    int keyword;
    Parm parm;
    int other;
    void (*rule)(void);
    unsigned long expected;
    const char* insert;
  };
  // Some rows turn on the parameter: HELP clashes with HLPRTN only when it has a response
  // indicator, and CHECK clashes with USRDFN for RL and RLTB but not for ER.
  const Case cases[] = {
      {"ASSUME with CLRL", TK_ASSUME, kNone, TK_CLRL, Rule148, 7626, "CLRL"},
      {"KEEP with SLNO", TK_KEEP, kNone, TK_SLNO, Rule149, 7627, "SLNO"},
      {"HELP(25) with HLPRTN", TK_HELP, kResponse, TK_HLPRTN, Rule150, 7711, "HLPRTN"},
      {"HELP with HLPRTN", TK_HELP, kNone, TK_HLPRTN, Rule150, 0, ""},
      {"PUTOVR with PUTRETAIN", TK_PUTOVR, kNone, TK_PUTRETAIN, Rule151, 7585, ""},
      {"RTNDTA with UNLOCK", TK_RTNDTA, kNone, TK_UNLOCK, Rule152, 7624, ""},
      {"CHECK(RL) with USRDFN", TK_CHECK, kRl, TK_USRDFN, Rule153, 7610, "USRDFN"},
      {"CHECK(RLTB) with USRDFN", TK_CHECK, kRltb, TK_USRDFN, Rule153, 7610, "USRDFN"},
      {"CHECK(ER) with USRDFN", TK_CHECK, kEr, TK_USRDFN, Rule153, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Keyword* other = kwd(record, c.other);
    ND_Keyword* k = kwd(record, c.keyword);
    switch (c.parm) {
      case kNone: break;
      case kResponse: k->firstParm = numberParm(PAR_RESPONSE_IND, 25); break;
      case kRl: k->firstParm = specialParm(kRL); break;
      case kRltb: k->firstParm = specialParm(kRLTB); break;
      case kEr: k->firstParm = specialParm(TK_VAL_ER); break;
    }
    run(record, k, c.rule);
    if (c.expected == 0) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{c.expected});
    // The message and the flag go to the other keyword, although the rule is run for k, and k
    // itself stays free of error.
    EXPECT_EQ(findings()[0].line, lineOf(other));
    EXPECT_EQ(findings()[0].insert1, c.insert);
    EXPECT_TRUE(softFlagged(other));
    EXPECT_FALSE(inError(k));
  }
}

// Rule149 is the rule that reports KEEP with SLNO in the table above; here, with full verify on
// and list level 21, it reports nothing.
TEST_F(RecordKwdRules, KeepStandsBackForLargeFilesInFullVerify) {
  setFullVerify(true);
  file()->listLevel = 21;
  kwd(record, TK_CLRL, {specialParm(300)});
  run(record, kwd(record, TK_KEEP), Rule149);
  EXPECT_TRUE(ids().empty());
}

// This is a warning on the record, not on LOCK: the record is kept but not in error, and the
// position is that of the record's name, 18 with length 10. Either a message subfile or FRCDTA in
// the record is enough to avoid it.
TEST_F(RecordKwdRules, LockWithoutFrcdtaWarnsOnTheRecordName) {
  ND_Keyword* lock = kwd(record, TK_LOCK);
  run(record, lock, Rule164);
  ASSERT_EQ(ids(), Ids{8111});
  EXPECT_EQ(findings()[0].line, lineOf(record));
  EXPECT_EQ(findings()[0].position, 18u);
  EXPECT_EQ(findings()[0].length, 10u);
  EXPECT_FALSE(inError(record));
  EXPECT_TRUE(record->nodeFlags & ND_KEPT);

  for (bool messageSubfile : {true, false}) {
    SetUp();
    // Must come after SetUp, which has just made a new record; a type set earlier would be on the
    // old one.
    if (messageSubfile) record->recType = REC_SFLMSG;
    else kwd(record, TK_FRCDTA);
    run(record, kwd(record, TK_LOCK), Rule164);
    EXPECT_TRUE(ids().empty());
  }
}

TEST_F(RecordKwdRules, HelpTitleNeedsHelpAndAPanelGroup) {
  ND_Keyword* title = checkableKwd(record, TK_HLPTITLE, {textParm(PAR_CHAR_LITERAL, "'Title'", CHAR_PAR)});
  // With no help specification in the record, Rule160 reports 8045 and the title is no longer
  // checkable.
  run(record, title, Rule160);
  ASSERT_EQ(ids(), Ids{8045});
  EXPECT_EQ(findings()[0].insert1, "HLPTITLE");
  EXPECT_TRUE(softFlagged(title));
  EXPECT_FALSE(checkable(title));

  struct Case {
    const char* what;
    int panelGroupAt;  // 0 none, 1 file, 2 help specification, 3 dropped help specification
    bool reported;
  };
  const Case cases[] = {{"none", 0, true}, {"file", 1, false}, {"help", 2, false}, {"dropped help", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Every row has one live help specification, so Rule160 passes and whatever is reported comes
    // from Rule161.
    ND_Help* help = addHelp(record);
    if (c.panelGroupAt == 1) kwd(file(), TK_HLPPNLGRP, {nameParm("PANELS")});
    if (c.panelGroupAt >= 2) {
      // The dropped case puts the panel group on a second help specification and leaves the first
      // one live without a group. The group must then not count, and 8043 is expected just as with
      // no group at all.
      ND_Help* withGroup = c.panelGroupAt == 3 ? addHelp(record) : help;
      kwd(withGroup, TK_HLPPNLGRP, {nameParm("PANELS")});
      if (c.panelGroupAt == 3) withGroup->nodeFlags |= ND_DROPPED;
    }
    ND_Keyword* k = checkableKwd(record, TK_HLPTITLE, {textParm(PAR_CHAR_LITERAL, "'Title'", CHAR_PAR)});
    run(record, k, Rule160);
    run(record, k, Rule161);
    EXPECT_EQ(ids(), c.reported ? Ids{8043} : Ids{});
    EXPECT_EQ(checkable(k), !c.reported);
  }
}

// Rule159 is run once, for the last title, and judges it against the titles before it. A single
// unconditioned title among several is enough for 5231. Fifteen conditioned titles pass, and the
// sixteenth gets 8116. The note 7428 follows whenever the last title has indicators, so {0, 1}
// gives two messages and {1, 0} gives one.
TEST_F(RecordKwdRules, HelpTitlesUnconditionedAloneAndAtMostFifteen) {
  struct Case {
    const char* what;
    std::vector<int> conditions;  // per title: 0 unconditioned, 1 indicators on its own line
    Ids lastExpected;
  };
  const Case cases[] = {
      {"two unconditioned", {0, 0}, {5231}},
      {"conditioned after unconditioned", {0, 1}, {5231, 7428}},
      {"unconditioned after conditioned", {1, 0}, {5231}},
      {"two conditioned", {1, 1}, {}},
      {"fifteen conditioned", std::vector<int>(15, 1), {}},
      {"sixteen conditioned", std::vector<int>(16, 1), {8116, 7428}},
  };
  for (bool fileLevel : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fileLevel ? " at file level" : " in a record"));
      SetUp();
      // The cast brings both arms of the conditional to void*, as file and record are pointers to
      // different types.
      void* owner = fileLevel ? static_cast<void*>(file()) : record;
      std::vector<ND_Keyword*> titles;
      for (int condition : c.conditions) {
        ND_Keyword* k = checkableKwd(owner, TK_HLPTITLE, {textParm(PAR_CHAR_LITERAL, "'T'", CHAR_PAR)});
        if (condition) conditionByIndicators(k);
        titles.push_back(k);
      }
      // At file level the rule runs with no current record, and the expected messages are the same
      // as in a record.
      run(fileLevel ? nullptr : record, titles.back(), Rule159);
      ASSERT_EQ(ids(), c.lastExpected);
      if (c.lastExpected.empty()) continue;
      EXPECT_EQ(findings()[0].line, lineOf(titles.back()));
      EXPECT_TRUE(softFlagged(titles.back()));
      EXPECT_FALSE(checkable(titles.back()));
    }
  }
}

}  // namespace
