// Window record rules: WINDOW against the display sizes, window-only
// keywords, and the window title.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

using Ids = std::vector<unsigned long>;

// Checks the window rules against a record whose window data is made by hand. The recWindow
// entries and the WINDOW keyword are separate inputs: ownWindow() writes an entry, window() adds a
// keyword, and neither follows from the other, so a test must supply whichever of them its rule
// reads. run() then points the scan at the keyword and calls the rule, and the test reads the
// findings and flags. Multi-case tests call SetUp() again in each pass to drop the earlier record
// and findings.
class WindowRules : public RuleRun {
protected:
  void SetUp() override {
    RuleRun::SetUp();
    record = addRecord("WIN");
    // The set-up pass that would set this bit does not run in these tests, so the record is made a
    // window record here. The test of window-only keywords clears it again.
    record->recFlagsC |= RFC_WINDOW;
  }
  // The window entry of display size `i` as the set-up pass leaves it.
  void ownWindow(ND_Record* r, int i, uint8_t more = 0, int lines = 10, int positions = 30) {
    // The flags are assigned, not added, so a second call replaces the first. The size stays 10 by
    // 30 unless given, whatever the keyword says; when a Rule165 test expects "23" as an insert,
    // that number can only come from the keyword's parameters.
    r->recWindow[i].wdwFlags = static_cast<uint8_t>(WDW_DEFINED | WDW_POSITIONED | more);
    r->recWindow[i].wdwLines = static_cast<int16_t>(lines);
    r->recWindow[i].wdwPositions = static_cast<int16_t>(positions);
  }
  // WINDOW(startLine startPos lines positions), all numbers.
  ND_Keyword* window(int startLine, int startPos, int lines, int positions) {
    return kwd(record, TK_WINDOW,
               {numberParm(PAR_WINDOW_LINE, static_cast<int16_t>(startLine)),
                numberParm(PAR_WINDOW_POS, static_cast<int16_t>(startPos)),
                numberParm(PAR_WINDOW_LINES, static_cast<int16_t>(lines)),
                numberParm(PAR_WINDOW_POSITIONS, static_cast<int16_t>(positions))});
  }
  // The rule is called even if `k` is already in error, and with no current field because these
  // are record keywords.
  void run(ND_Keyword* k, void (*rule)(void)) {
    at(record, nullptr, k);
    rule();
  }
  // Counts from 1: for n = 3 the loop steps at 2 and at 1 and stops at 0, on the third parameter.
  // It returns null past the end of the list, and the first parameter for n of 1 or less.
  static ND_Parm* nth(ND_Keyword* k, int n) {
    ND_Parm* p = k->firstParm;
    while (p && --n > 0) p = p->next;
    return p;
  }
  ND_Record* record = nullptr;
};

TEST_F(WindowRules, SizeAndPlaceMustFitTheDisplay) {
  struct Case {
    const char* what;
    int primary;  // index of the file's only display size
    int startLine, startPos, lines, positions;
    unsigned long expected;
    int markedParm;  // 1-based parameter the finding marks
    std::vector<std::string> inserts;
  };
  // The fitting cases sit right on the limits. On 24x80, 1 + 22 = 23 and 2 + 75 = 77 pass, while
  // one line lower gives 24 and one position further right gives 78, and both are reported as
  // 8182. On 27x132 the same margins allow 1 + 25 = 26 and 2 + 127 = 129.
  const Case cases[] = {
      {"fits 24x80", 0, 1, 2, 22, 75, 0, 0, {}},
      {"23 lines", 0, 1, 2, 23, 75, 8169, 3, {"23", "24x80", "0", ""}},
      {"ends below line 23", 0, 2, 2, 22, 75, 8182, 1, {"24x80", "0", "0", ""}},
      {"ends right of position 77", 0, 1, 3, 22, 75, 8182, 2, {"24x80", "0", "0", ""}},
      {"77 positions", 0, 2, 2, 10, 77, 8171, 4, {"77", "24x80", "0", ""}},
      {"corner", 0, 1, 1, 10, 30, 8173, 1, {"WIN", "24x80", "0", ""}},
      {"fits 27x132", 1, 1, 2, 25, 127, 0, 0, {}},
      {"26 lines on 27x132", 1, 1, 2, 26, 100, 8169, 3, {"26", "27x132", "0", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useSizes(1, c.primary);
    // The entry must go in the slot of the file's only size, so the 27x132 cases fill slot 1
    // instead of slot 0.
    ownWindow(record, c.primary);
    ND_Keyword* k = window(c.startLine, c.startPos, c.lines, c.positions);
    run(k, Rule165);
    if (c.expected == 0) {
      EXPECT_TRUE(ids().empty());
      EXPECT_FALSE(inError(k));
      continue;
    }
    ASSERT_EQ(ids(), Ids{c.expected});
    const RuleFinding f = findings()[0];
    EXPECT_EQ(f.position, nth(k, c.markedParm)->column);
    EXPECT_EQ((std::vector<std::string>{f.insert1, f.insert2, f.insert3, f.insert4}), c.inserts);
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(WindowRules, DefaultPlaceAndStartFieldsAreNotCheckedForEndOrCorner) {
  ownWindow(record, 0, WDW_DEFAULT_POS);
  ND_Keyword* dft = kwd(record, TK_WINDOW,
                        {specialParm(TK_STAR_DFT), numberParm(PAR_WINDOW_LINES, 22),
                         numberParm(PAR_WINDOW_POSITIONS, 76)});
  // With a numeric start at position 2, this width would end at 2 + 76 = 78, past the limit of 77.
  // The empty result therefore shows that a default place is not measured.
  run(dft, Rule165);
  EXPECT_TRUE(ids().empty());

  SetUp();
  ownWindow(record, 0);
  // A row and column of -2 mean that the field has no location on the display.
  addField(record, "L", -2, -2, 3, 'P', 'S');
  addField(record, "P", -2, -2, 3, 'P', 'S');
  ND_Keyword* fields = kwd(record, TK_WINDOW,
                           {fieldNameParm("&L"), fieldNameParm("&P"), numberParm(PAR_WINDOW_LINES, 22),
                            numberParm(PAR_WINDOW_POSITIONS, 76)});
  run(fields, Rule165);
  EXPECT_TRUE(ids().empty());
}

TEST_F(WindowRules, StartFieldsMustBeThreeDigitProgramToSystemFields) {
  struct Case {
    const char* what;
    bool exists;
    char usage;
    int length;
    unsigned long expected;
  };
  const Case cases[] = {{"usage B", true, 'B', 3, 8183}, {"4 digits", true, 'P', 4, 8183}, {"missing", false, 'P', 3, 8002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ownWindow(record, 0);
    if (c.exists) addField(record, "L", -2, -2, c.length, c.usage, 'S');
    // The position field is valid in all three cases, so the one finding must be about &L.
    addField(record, "P", -2, -2, 3, 'P', 'S');
    ND_Keyword* k = kwd(record, TK_WINDOW,
                        {fieldNameParm("&L"), fieldNameParm("&P"), numberParm(PAR_WINDOW_LINES, 10),
                         numberParm(PAR_WINDOW_POSITIONS, 30)});
    run(k, Rule165);
    ASSERT_EQ(ids(), Ids{c.expected});
    EXPECT_EQ(findings()[0].insert1, "&L");
    if (c.expected == 8002) {
      EXPECT_EQ(findings()[0].insert2, "WINDOW");
    }
    EXPECT_EQ(findings()[0].position, k->firstParm->column);
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(WindowRules, WindowForOneOfTwoSizesIsMeasuredAgainst24x80) {
  useSizes(2, 0);
  ownWindow(record, 1);
  // A window of 23 lines would fit 27x132, where 25 are allowed, but not 24x80, where 22 are. The
  // finding thus proves which size was used, although both the entry and the condition name size
  // 1.
  ND_Keyword* k = window(1, 2, 23, 75);
  conditionBySize(k, 1);
  run(k, Rule165);
  ASSERT_EQ(ids(), Ids{8169});
  EXPECT_EQ(findings()[0].insert2, "24x80");
}

TEST_F(WindowRules, ReferenceNeedsARecordWithItsOwnWindow) {
  struct Case {
    const char* what;
    int otherWindowAt;  // -1 none
    bool reported;
  };
  // A window for the other size is enough: the third case looks for size 0, finds the named
  // record's window in slot 1 and reports nothing.
  const Case cases[] = {{"no window", -1, true}, {"same size", 0, false}, {"other size only", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useSizes(2, 0);
    ND_Record* other = addRecord("OTHERREC");
    if (c.otherWindowAt >= 0) ownWindow(other, c.otherWindowAt);
    // Defined without WDW_POSITIONED is how an entry looks when its window comes from another
    // record, the one named in refName.
    record->recWindow[0].wdwFlags = WDW_DEFINED;
    std::strcpy(record->recWindow[0].refName, "OTHERREC");
    ND_Keyword* k = kwd(record, TK_WINDOW, {nameParm("OTHERREC")});
    run(k, Rule165);
    if (!c.reported) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{8184});
    EXPECT_EQ(findings()[0].insert1, "OTHERREC");
    EXPECT_EQ(findings()[0].insert2, "24x80");
    EXPECT_EQ(findings()[0].position, k->firstParm->column);
    EXPECT_TRUE(softFlagged(k));
  }
}

TEST_F(WindowRules, FindWdwRecordSkipsRecordsInErrorAndPicksTheUsableEntry) {
  useSizes(2, 0);
  // Two records share the name, and the one in error comes first, so a search that stopped at the
  // first match would return the wrong record.
  ND_Record* broken = addRecord("TARGET");
  ownWindow(broken, 0);
  broken->nodeFlags |= ND_IN_ERROR;
  ND_Record* target = addRecord("TARGET");
  ownWindow(target, 1);
  // 9 is no valid slot, which makes it visible that the call wrote the index. Slot 0 of the target
  // is still empty, so a search for size 0 falls through to slot 1.
  uint16_t found = 9;
  EXPECT_EQ(FindWdwRecord(file(), "TARGET", 0, &found), target);
  EXPECT_EQ(found, 1);
  target->recWindow[0].wdwFlags = WDW_DEFINED;  // a reference of its own for size 0
  // Now that slot 0 is defined, the search no longer falls through to slot 1: an entry that is
  // itself a reference cannot serve, and the result is null. Size 1 is still found.
  EXPECT_EQ(FindWdwRecord(file(), "TARGET", 0, &found), nullptr);
  EXPECT_EQ(FindWdwRecord(file(), "TARGET", 1, &found), target);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(FindWdwRecord(file(), "NOSUCH", 0, &found), nullptr);
}

TEST_F(WindowRules, RepeatedWindowEndsTheChecks) {
  struct Case {
    const char* what;
    int size1, size2;  // -1 unconditioned, else the display-size condition
    unsigned long expected;
  };
  const Case cases[] = {{"two unconditioned", -1, -1, 5153}, {"same size twice", 1, 1, 7550}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useSizes(2, 0);
    ownWindow(record, 0);
    ownWindow(record, 1);
    ND_Keyword* first = window(2, 2, 10, 30);
    ND_Keyword* second = window(1, 1, 30, 30);  // would also break the size rules
    for (auto [k, size] : {std::pair{first, c.size1}, std::pair{second, c.size2}}) {
      if (size >= 0) {
        conditionBySize(k, static_cast<uint16_t>(size));
      }
    }
    second->kwdStatus |= KS_CHECKABLE;
    // Only the second keyword gets a row. Its 30 lines and its start at 1,1 would bring 8169 or
    // 8173, so a list with one number shows that the rule stopped at the repetition.
    run(second, Rule165);
    ASSERT_EQ(ids(), Ids{c.expected});
    EXPECT_EQ(findings()[0].insert1, "WINDOW");
    EXPECT_EQ(findings()[0].line, lineOf(second));
    EXPECT_TRUE(softFlagged(second));
    EXPECT_FALSE(checkable(second));
  }
}

TEST_F(WindowRules, PasswordRecordWindowWarnsAndIsStillMeasured) {
  kwd(file(), TK_PASSRCD, {nameParm("WIN")});
  ownWindow(record, 0);
  ND_Keyword* k = window(1, 2, 23, 75);
  run(k, Rule165);
  // The order matters: the warning about the password record comes first, then the size finding
  // for 23 lines.
  ASSERT_EQ(ids(), (Ids{7890, 8169}));
  EXPECT_EQ(findings()[0].insert1, "WINDOW");

  SetUp();
  kwd(file(), TK_PASSRCD, {nameParm("WIN")});
  ownWindow(record, 0);
  // This window breaks no size rule, because the 8169 of the first half flags the keyword and
  // would hide what the warning alone does: it leaves the keyword out of error but sets ND_KEPT.
  ND_Keyword* fine = window(2, 2, 10, 30);
  run(fine, Rule165);
  ASSERT_EQ(ids(), Ids{7890});
  EXPECT_FALSE(inError(fine));
  EXPECT_TRUE(fine->nodeFlags & ND_KEPT);
}

TEST_F(WindowRules, WindowOnlyKeywords) {
  // Without RFC_WINDOW the record is no window record, which is what makes RMVWDW reportable.
  // SetUp() below puts the bit back, so the second half sees a window record.
  record->recFlagsC = 0;
  ND_Keyword* rmvwdw = kwd(record, TK_RMVWDW);
  rmvwdw->kwdStatus |= KS_CHECKABLE;
  run(rmvwdw, Rule166);
  ASSERT_EQ(ids(), Ids{7657});
  EXPECT_EQ(findings()[0].insert1, "RMVWDW");
  EXPECT_TRUE(softFlagged(rmvwdw));
  EXPECT_FALSE(checkable(rmvwdw));

  SetUp();
  ND_Keyword* usr = kwd(record, TK_USRRSTDSP);
  run(usr, Rule166);
  EXPECT_TRUE(ids().empty());
}

TEST_F(WindowRules, BorderOfAWindowTakenFromAnotherRecordWarns) {
  // The entry lacks WDW_POSITIONED, so the window is not the record's own; ownWindow() in the
  // second half sets that bit and the warning goes away.
  record->recWindow[0].wdwFlags = WDW_DEFINED;
  std::strcpy(record->recWindow[0].refName, "OTHER");
  ND_Keyword* k = kwd(record, TK_WDWBORDER);
  run(k, Rule167);
  ASSERT_EQ(ids(), Ids{8175});
  EXPECT_FALSE(inError(k));
  EXPECT_TRUE(k->nodeFlags & ND_KEPT);

  SetUp();
  ownWindow(record, 0);
  run(kwd(record, TK_WDWBORDER), Rule167);
  EXPECT_TRUE(ids().empty());
}

TEST_F(WindowRules, TitleMustFitTheWindowWidth) {
  struct Case {
    const char* what;
    bool fieldTitle;
    const char* text;   // quoted text, or "&T"
    char usage;         // of field T; 0 no field
    int length;         // of field T
    unsigned long expected;
  };
  const Case cases[] = {
      {"long text", false, "'A long title'", 0, 0, 7477},
      {"ten characters", false, "'ABCDEFGHIJ'", 0, 0, 0},
      {"wide field", true, "&T", 'P', 12, 7477},
      {"field of usage B", true, "&T", 'B', 5, 8107},
      {"missing field", true, "&T", 0, 0, 8002},
      {"fitting field", true, "&T", 'P', 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The window is 10 positions wide. 'A long title' has 12 characters and is reported, while
    // 'ABCDEFGHIJ' has exactly 10 and fits, so the quotes do not count towards the width.
    ownWindow(record, 0, 0, 5, 10);
    if (c.usage) addField(record, "T", -2, -2, c.length, c.usage, 'A');
    ND_Parm* text = specialParm(TK_STAR_TEXT);
    ND_Parm* value = c.fieldTitle ? fieldNameParm(c.text) : textParm(PAR_CHAR_LITERAL, c.text, CHAR_PAR);
    // Findings are expected at the title value and not at *TEXT, so the value gets a column of its
    // own that can be recognised.
    value->column = 60;
    // The title hangs below *TEXT as a sub-parameter; it is not a second parameter of the keyword.
    text->subParms = value;
    ND_Keyword* k = kwd(record, TK_WDWTITLE, {text});
    // This has to wait until kwd() has made the keyword, since the line number is copied from it.
    std::strcpy(value->linenum, k->linenum);
    run(k, Rule170);
    if (c.expected == 0) {
      EXPECT_TRUE(ids().empty());
      continue;
    }
    ASSERT_EQ(ids(), Ids{c.expected});
    EXPECT_EQ(findings()[0].position, 60u);
    if (c.expected != 7477) {
      EXPECT_EQ(findings()[0].insert1, "&T");
      EXPECT_EQ(findings()[0].insert2, "WDWTITLE");
    }
    EXPECT_TRUE(softFlagged(k));
    // The value itself is flagged only when it names a missing field. For a wrong width or usage
    // the flag stops at the keyword.
    EXPECT_EQ(softFlagged(value), c.expected == 8002);
  }
}

TEST_F(WindowRules, TitleNeedsTheRecordsOwnWindow) {
  // RFC_WINDOW is still set from SetUp(), yet 7475 is expected: the rule must judge by the entry,
  // which is not positioned and so is not the record's own window.
  record->recWindow[0].wdwFlags = WDW_DEFINED;
  ND_Keyword* k = kwd(record, TK_WDWTITLE, {specialParm(TK_STAR_TEXT)});
  run(k, Rule170);
  ASSERT_EQ(ids(), Ids{7475});
  EXPECT_TRUE(softFlagged(k));
}

}  // namespace
