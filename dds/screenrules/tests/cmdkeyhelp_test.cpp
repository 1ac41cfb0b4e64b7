// Record-level command-key, help and print rules.
#include <gtest/gtest.h>

#include "dds/screenrules/tests/recordrulerun.h"

namespace {

using Ids = std::vector<unsigned long>;

// Adds command keys as token parameters, the form in which SFLDROP, SFLENTER, MNUCNL and MNUBARSW
// take their key in these tests.
class CommandKeyRules : public RecordRuleRun {
protected:
  ND_Parm* key(int token) { return tokenParm(PAR_TOKEN, static_cast<uint16_t>(token)); }
};

// ---- one key named twice -----------------------------------------------------

TEST_F(CommandKeyRules, CommandKeyNamedTwiceInTheRecord) {
  struct Case {
    const char* what;
    int earlier, earlierKey;
    int later, laterKey;  // laterKey 0: no parameter
    Ids expected;
    // Because the keyword starts out not checkable, true here means that the rule itself has set
    // the status.
    bool checkableAfter;  // the keyword starts not checkable
  };
  // CAnn and CFnn are the same key: two CA keys give 8159, a CA with a CF gives 7570. MNUBARSW
  // without a parameter counts as CA10, so it gets 8159 against CA10 and 7570 against CF10.
  // SFLDROP and SFLFOLD may share a key. 7520 follows only where the later keyword has a parameter
  // of its own.
  const Case cases[] = {
      {"SFLFOLD after SFLDROP with the same key", TK_SFLDROP, TK_CA05, TK_SFLFOLD, TK_CA05, {}, false},
      {"SFLENTER after SFLDROP with the same key stays checkable", TK_SFLDROP, TK_CA05, TK_SFLENTER,
       TK_CA05, {8159, 7520}, true},
      {"MNUCNL(CF12) after MNUBARSW(CA12)", TK_MNUBARSW, TK_CA12, TK_MNUCNL, TK_CF12, {7570, 7520}, false},
      {"MNUBARSW without key after MNUCNL(CA10)", TK_MNUCNL, TK_CA10, TK_MNUBARSW, 0, {8159}, false},
      {"MNUBARSW without key after MNUCNL(CF10)", TK_MNUCNL, TK_CF10, TK_MNUBARSW, 0, {7570}, false},
      {"different keys", TK_SFLDROP, TK_CA05, TK_SFLENTER, TK_CA06, {}, false},
      // SFLDROP without a parameter names no key; it must not match CA11,
      // whose number lies 24 above no key at all.
      {"a keyword naming no key", TK_SFLENTER, TK_CA11, TK_SFLDROP, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    kwd(record(), c.earlier, {key(c.earlierKey)});
    // A laterKey of 0 must give a keyword with no parameter at all, not one holding token 0.
    ND_Keyword* k = c.laterKey ? kwd(record(), c.later, {key(c.laterKey)}) : kwd(record(), c.later);
    run(Rule122, k);
    EXPECT_EQ(ids(), c.expected);
    EXPECT_EQ(inError(k), !c.expected.empty());
    EXPECT_EQ(checkable(k), c.checkableAfter);
    // With two findings the first points at the key parameter and the second at the keyword. With
    // one finding there is no parameter to point at, so it stands on the keyword.
    if (c.expected.size() == 2) {
      EXPECT_EQ(findings()[0].position, k->firstParm->column);
      EXPECT_EQ(findings()[1].position, k->column);
      // The keyword table starts at index 0 while the TK_ ids start at 1, hence the minus 1.
      EXPECT_EQ(findings()[1].insert1, std::string(keyword[c.later - 1].name));
    } else if (c.expected.size() == 1) {
      EXPECT_EQ(findings()[0].position, k->column);
    }
  }
}

// When the later keyword is conditioned by indicators, a third finding follows the usual two, and
// its number depends on whether the file has INDARA.
TEST_F(CommandKeyRules, DuplicateConditionedOnItsOwnStatementIsNotedToo) {
  for (const bool indara : {false, true}) {
    SCOPED_TRACE(indara ? "INDARA" : "no INDARA");
    SetUp();
    if (indara) file()->fileFlagsA |= FFA_INDARA;
    kwd(record(), TK_SFLDROP, {key(TK_CA05)});
    ND_Keyword* k = kwd(record(), TK_SFLENTER, {key(TK_CA05)});
    conditionByIndicators(k);
    run(Rule122, k);
    // The ul suffixes are needed: the choice is made at run time, and braces refuse to narrow such
    // an int to unsigned long.
    ASSERT_EQ(ids(), (Ids{8159, 7520, indara ? 5208ul : 7428ul}));
    // Counted from zero, 6 with length 10 covers source columns 7 to 16, the conditioning area,
    // not the keyword.
    EXPECT_EQ(findings()[2].position, 6u);
    EXPECT_EQ(findings()[2].length, 10u);
  }
}

// ---- RETKEY, RETCMDKEY --------------------------------------------------------

TEST_F(CommandKeyRules, KeysThatCannotBeRetained) {
  struct Case {
    const char* what;
    int retain;
    int fileKeyword, recordKeyword;  // 0: none
    bool indara;
    Ids expected;
    const char* insert;
  };
  // Each keyword refuses its own group. RETKEY clashes with HELP, ALTHELP and PRINT under 7702,
  // RETCMDKEY with CA03, MNUCNL and SFLENTER under 7703, and the crossed pairs pass. The insert
  // names the clashing keyword, except in the last row, where it is RETKEY itself.
  const Case cases[] = {
      {"RETKEY with file-level HELP", TK_RETKEY, TK_HELP, 0, true, {7702}, "HELP"},
      {"RETCMDKEY with file-level HELP", TK_RETCMDKEY, TK_HELP, 0, true, {}, ""},
      {"RETCMDKEY with file-level CA03", TK_RETCMDKEY, TK_CA03, 0, true, {7703}, "CA03"},
      {"RETKEY with file-level CA03", TK_RETKEY, TK_CA03, 0, true, {}, ""},
      {"RETKEY with file-level ALTHELP", TK_RETKEY, TK_ALTHELP, 0, true, {7702}, "ALTHELP"},
      {"RETCMDKEY with file-level MNUCNL", TK_RETCMDKEY, TK_MNUCNL, 0, true, {7703}, "MNUCNL"},
      {"RETKEY with record-level PRINT", TK_RETKEY, 0, TK_PRINT, true, {7702}, "PRINT"},
      {"RETCMDKEY with record-level SFLENTER", TK_RETCMDKEY, 0, TK_SFLENTER, true, {7703}, "SFLENTER"},
      {"RETCMDKEY with record-level PRINT", TK_RETCMDKEY, 0, TK_PRINT, true, {}, ""},
      {"RETKEY without INDARA", TK_RETKEY, 0, 0, false, {7705}, "RETKEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Set for the rows about other keywords, so that 7705 cannot mix into their findings.
    if (c.indara) file()->fileFlagsA |= FFA_INDARA;
    if (c.fileKeyword) kwd(file(), c.fileKeyword);
    ND_Keyword* k = kwd(record(), c.retain);
    // Switched on by hand so that the check below can see the rule take it away.
    k->kwdStatus |= KS_CHECKABLE;
    // This keyword is added after the retain keyword, so the rule has to look at the whole record
    // and not only at what comes before.
    if (c.recordKeyword) kwd(record(), c.recordKeyword);
    run(Rule110, k);
    ASSERT_EQ(ids(), c.expected);
    if (c.expected.empty()) continue;
    EXPECT_EQ(findings()[0].insert1, c.insert);
    EXPECT_TRUE(softFlagged(k));
    EXPECT_FALSE(checkable(k));
  }
}

TEST_F(CommandKeyRules, RetainRuleStandsBackForALargeFile) {
  setFullVerify(true);
  // Without the guard this RETKEY would be reported, since HELP stands at file level and INDARA is
  // not set. An empty result therefore shows that the rule did not check.
  file()->listLevel = 31;
  kwd(file(), TK_HELP);
  ND_Keyword* k = kwd(record(), TK_RETKEY);
  run(Rule110, k);
  EXPECT_TRUE(ids().empty());
}

// ---- HLPCMDKEY ----------------------------------------------------------------

TEST_F(CommandKeyRules, HelpCommandKeyNeedsAnUnconditionedKey) {
  // Only conditioned keys; one record key with a response indicator.
  ND_Keyword* fileKey = kwd(file(), TK_CA01);
  conditionByIndicators(fileKey);
  ND_Keyword* withResponse = kwd(record(), TK_CA03, {numberParm(PAR_RESPONSE_IND, 3)});
  // The key is now conditioned, so it cannot satisfy HLPCMDKEY; its response indicator is reported
  // separately.
  conditionByIndicators(withResponse);
  ND_Keyword* k = kwd(record(), TK_HLPCMDKEY);
  // 8162 comes first, on the response indicator of CA03. 8161 follows because neither level has an
  // unconditioned key. Neither finding puts a keyword in error.
  run(Rule134, k);
  ASSERT_EQ(ids(), (Ids{8162, 8161}));
  EXPECT_EQ(findings()[0].position, withResponse->firstParm->column);
  EXPECT_EQ(findings()[0].insert1, "CA03");
  EXPECT_EQ(findings()[1].insert1, "HLPCMDKEY");
  EXPECT_FALSE(inError(k));
  EXPECT_FALSE(inError(withResponse));
}

TEST_F(CommandKeyRules, UnconditionedKeyAtEitherLevelSatisfiesHelpCommandKey) {
  for (const bool atFileLevel : {true, false}) {
    SCOPED_TRACE(atFileLevel ? "file level" : "record level");
    SetUp();
    // ND_File and ND_Record pointers have no common type for the conditional operator, so both
    // arms are cast to void pointers.
    kwd(atFileLevel ? static_cast<void*>(file()) : static_cast<void*>(record()), TK_CF03);
    ND_Keyword* k = kwd(record(), TK_HLPCMDKEY);
    run(Rule134, k);
    EXPECT_TRUE(ids().empty());
  }
}

// ---- HLPRTN, HLPCLR, HLPSEQ ---------------------------------------------------

TEST_F(CommandKeyRules, HelpReturnNeedsHelpWithoutResponseIndicator) {
  struct Case {
    const char* what;
    bool fileHelp, fileHelpResponse, recordHelp, recordHelpResponse, retkey;
    Ids expected;
    bool stopped;
  };
  // HELP at either level will do, but with a response indicator it gives 7711. With no HELP at all
  // the result is 7712, unless RETKEY is present: then 7650 is reported and HLPRTN carries on,
  // neither in error nor made uncheckable.
  const Case cases[] = {
      {"file-level HELP", true, false, false, false, false, {}, false},
      {"file-level HELP(25)", true, true, false, false, false, {7711}, true},
      {"record-level HELP(25)", false, false, true, true, false, {7711}, true},
      {"no HELP", false, false, false, false, false, {7712}, true},
      {"no HELP but RETKEY", false, false, false, false, true, {7650}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.fileHelp) {
      ND_Keyword* h = kwd(file(), TK_HELP, {numberParm(PAR_RESPONSE_IND, 25)});
      // HELP is built with its indicator, and the chain is then cut to give a HELP without
      // parameters.
      if (!c.fileHelpResponse) h->firstParm = nullptr;
    }
    if (c.recordHelp) {
      ND_Keyword* h = kwd(record(), TK_HELP, {numberParm(PAR_RESPONSE_IND, 25)});
      if (!c.recordHelpResponse) h->firstParm = nullptr;
    }
    if (c.retkey) kwd(record(), TK_RETKEY);
    ND_Keyword* k = kwd(record(), TK_HLPRTN);
    // Starts out checkable, so that the last check can tell a stopped keyword from one that
    // carries on.
    k->kwdStatus |= KS_CHECKABLE;
    run(Rule109, k);
    ASSERT_EQ(ids(), c.expected);
    if (c.expected == Ids{7711} || c.expected == Ids{7712}) {
      EXPECT_EQ(findings()[0].insert1, "HLPRTN");
    }
    EXPECT_EQ(inError(k), c.stopped);
    EXPECT_EQ(checkable(k), !c.stopped);
  }
}

TEST_F(CommandKeyRules, HelpReturnWarnsOnEveryHelpArea) {
  kwd(file(), TK_HELP);
  ND_Help* first = addHelp(record());
  ND_Help* dropped = addHelp(record());
  // Stands between two live help areas: the rule must step over it and still reach the one behind
  // it.
  dropped->nodeFlags |= ND_DROPPED;
  ND_Help* second = addHelp(record());
  ND_Keyword* k = kwd(record(), TK_HLPRTN);
  run(Rule109, k);
  ASSERT_EQ(ids(), (Ids{7715, 7715}));
  EXPECT_EQ(findings()[0].line, lineOf(first));
  EXPECT_EQ(findings()[1].line, lineOf(second));
  // Counted from zero, this is source column 17, the type position of the help statement.
  EXPECT_EQ(findings()[0].position, 16u);
  EXPECT_EQ(findings()[0].insert1, " ");
  // The help areas are marked as kept but are not in error, so the finding does not take them out
  // of the file.
  for (ND_Help* h : {first, second}) {
    EXPECT_FALSE(inError(h));
    EXPECT_TRUE(h->nodeFlags & ND_KEPT);
  }
}

TEST_F(CommandKeyRules, ConditionedHelpReturnLeavesTheHelpAreasAlone) {
  kwd(file(), TK_HELP);
  addHelp(record());
  ND_Keyword* k = kwd(record(), TK_HLPRTN);
  // The indicators are the only difference from the setup that warns: file-level HELP and a help
  // area are both present.
  conditionByIndicators(k);
  run(Rule109, k);
  EXPECT_TRUE(ids().empty());
}

TEST_F(CommandKeyRules, HelpClearNeedsAHelpSpecification) {
  for (const bool withHelp : {false, true}) {
    SCOPED_TRACE(withHelp ? "with help" : "without help");
    SetUp();
    if (withHelp) addHelp(record());
    ND_Keyword* k = kwd(record(), TK_HLPCLR);
    run(Rule115, k);
    EXPECT_EQ(ids(), withHelp ? Ids{} : Ids{8045});
  }
}

TEST_F(CommandKeyRules, HelpSequenceUsedByAnEarlierRecord) {
  struct Case {
    const char* what;
    const char* group;
    int16_t number;
    bool reported;
  };
  // Group and number must both match. GRP1 with 20 and GRP2 with 10 each share one half with the
  // first record and pass.
  const Case cases[] = {
      {"same group and number", "GRP1", 10, true},
      {"same group, other number", "GRP1", 20, false},
      {"other group, same number", "GRP2", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Record* first = addRecord("FIRST");
    kwd(first, TK_HLPSEQ, {nameParm("GRP1", 54), numberParm(72, 10)});
    ND_Record* second = addRecord("SECOND");
    ND_Keyword* k = kwd(second, TK_HLPSEQ, {nameParm(c.group, 54), numberParm(72, c.number)});
    // The current position is the second record with no field, as for any record-level keyword.
    // FIRST then lies before it, where the rule looks for an earlier use.
    at(second, nullptr, k);
    Rule117();
    EXPECT_EQ(ids(), c.reported ? Ids{8036} : Ids{});
    // The finding and the flag go to the sequence number, the second parameter, and the keyword is
    // flagged along with it.
    EXPECT_EQ(softFlagged(k->firstParm->next), c.reported);
    EXPECT_EQ(softFlagged(k), c.reported);
    if (c.reported) {
      EXPECT_EQ(findings()[0].position, k->firstParm->next->column);
    }
  }
}

// ---- PRINT --------------------------------------------------------------------

TEST_F(CommandKeyRules, PrintAgainstOpenprtAndRetkey) {
  struct Case {
    const char* what;
    bool openprt, openprtKeptInError, retkey;
    Ids expected;
  };
  // OPENPRT counts against PRINT even when it is in error, as long as it is also marked kept.
  // RETKEY gives 7702, the same number that RETKEY gets when its own rule meets PRINT.
  const Case cases[] = {
      {"file-level OPENPRT", true, false, false, {7648}},
      {"OPENPRT in error but kept still counts", true, true, false, {7648}},
      {"RETKEY in the record", false, false, true, {7702}},
      {"neither", false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.openprt) {
      ND_Keyword* o = kwd(file(), TK_OPENPRT);
      if (c.openprtKeptInError) o->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    }
    ND_Keyword* retkey = c.retkey ? kwd(record(), TK_RETKEY) : nullptr;
    ND_Keyword* k = kwd(record(), TK_PRINT);
    run(Rule133, k);
    ASSERT_EQ(ids(), c.expected);
    // The two clashes blame different keywords: RETKEY takes the finding itself and PRINT stays
    // out of error, while OPENPRT puts PRINT in error.
    if (c.retkey) {
      EXPECT_EQ(findings()[0].line, lineOf(retkey));
      EXPECT_EQ(findings()[0].insert1, "PRINT");
      EXPECT_TRUE(softFlagged(retkey));
      EXPECT_FALSE(inError(k));
    } else {
      EXPECT_EQ(inError(k), c.openprt);
    }
  }
}

}  // namespace
