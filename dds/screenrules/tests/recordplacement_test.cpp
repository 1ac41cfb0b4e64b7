// Record placement rules: SLNO, ALWROL, CLRL, ASSUME, DSPMOD and CSRLOC.
#include <gtest/gtest.h>

#include "dds/screenrules/tests/recordrulerun.h"

namespace {

using Ids = std::vector<unsigned long>;

// Most tests here loop over a table and call SetUp() again for each case. That call sets rec_ back
// to null, so the next record() builds a new REC and nothing put on the previous record carries
// over.
class PlacementRules : public RecordRuleRun {
protected:
  // Goes through record(), so it creates the record if the test has not added a field yet. The
  // keyword always lands on the same record as fields added with record() or rec_.
  ND_Keyword* slno(int16_t lines) { return kwd(record(), TK_SLNO, {numberParm(PAR_NUMBER, lines)}); }
};

// ---- ALWROL, CLRL, SLNO ------------------------------------------------------

TEST_F(PlacementRules, RollAndClearKeywordsAgainstTheRecord) {
  // kPassUsable is a PASSRCD without any error mark. kPassKept is one that carries both
  // ND_IN_ERROR and ND_KEPT, the only state in which the kind of check, partial or full, changes
  // the result.
  enum PassKind { kNoPass, kPassUsable, kPassKept };
  struct Case {
    const char* what;
    int keyword;
    int other;  // 0: none
    PassKind pass;
    bool full;
    unsigned long expected;
  };
  // An expected value of 0 means no finding at all. The two window rows show that the keywords
  // differ: ALWROL is refused in a window record with 7660, while CLRL passes there.
  const Case cases[] = {
      {"ALWROL with ASSUME", TK_ALWROL, TK_ASSUME, kNoPass, false, 7626},
      {"CLRL with KEEP", TK_CLRL, TK_KEEP, kNoPass, false, 7627},
      {"ALWROL in a window record", TK_ALWROL, TK_WINDOW, kNoPass, false, 7660},
      {"CLRL in a window record", TK_CLRL, TK_WINDOW, kNoPass, false, 0},
      {"SLNO in the record PASSRCD names", TK_SLNO, 0, kPassUsable, false, 7890},
      {"PASSRCD in error but kept counts in a partial check", TK_SLNO, 0, kPassKept, false, 7890},
      {"PASSRCD in error does not count in a full verify", TK_SLNO, 0, kPassKept, true, 0},
      {"nothing against it", TK_ALWROL, 0, kNoPass, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    setFullVerify(c.full);
    if (c.pass != kNoPass) {
      // PASSRCD is a file-level keyword and has to name REC, the name that record() gives its
      // record. Only then does it count against SLNO.
      ND_Keyword* p = kwd(file(), TK_PASSRCD, {nameParm("REC", 34)});
      if (c.pass == kPassKept) p->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    }
    if (c.other) kwd(record(), c.other);
    ND_Keyword* k = kwd(record(), c.keyword);
    // Set before the rule runs, so that the check after it can show the rule taking the mark away.
    // Without it, checkable(k) could be false for a reason that has nothing to do with the
    // finding.
    k->kwdStatus |= KS_CHECKABLE;
    run(Rule102, k);
    ASSERT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
    // A reported keyword stops being checkable, which also keeps later rules of its row from
    // running. A keyword without a finding keeps the mark.
    EXPECT_EQ(checkable(k), c.expected == 0);
    if (c.expected) {
      // The keyword table is indexed by token minus one, so token 1 stands in slot 0.
      EXPECT_EQ(findings()[0].insert1, std::string(keyword[c.keyword - 1].name));
    }
  }
}

// ---- SLNO moving fields ----------------------------------------------------------

TEST_F(PlacementRules, StartingLineMustKeepFieldsOnTheScreen) {
  struct Case {
    const char* what;
    int row, column, length;
    int16_t lines;
    unsigned long expected;
  };
  // SLNO(n) moves a field down by n - 1 lines. Its last position is then (line - 1) x 80 + column
  // + length - 1: for row 20, column 75 and SLNO(5) that is 23 x 80 + 75 + 9 = 1924, past the 1920
  // positions of a 24 x 80 screen. The line is tested first, and a line past 24 gives 7888 alone,
  // without a second finding for the end position.
  const Case cases[] = {
      {"20 + 5 - 1 = 24 fits", 20, 2, 10, 5, 0},
      {"21 + 5 - 1 = 25 is off the screen", 21, 2, 10, 5, 7888},
      {"line 24: 1915 + 9 = 1924 > 1920", 20, 75, 10, 5, 7889},
      {"line 24: 1911 + 9 = 1920 fits", 20, 71, 10, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Field* f = addField(record(), "F", c.row, c.column, c.length);
    run(Rule131, slno(c.lines));
    ASSERT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
    EXPECT_EQ(softFlagged(f), c.expected != 0);
    // The error belongs to the field, but the record that holds it is flagged along with it.
    EXPECT_EQ(softFlagged(rec_), c.expected != 0);
    if (!c.expected) continue;
    const RuleFinding found = findings()[0];
    EXPECT_EQ(found.line, lineOf(f));
    // The position counts from 0, so 38 is column 39 of the field's statement, where the line
    // number starts. A bad line marks only its three columns; a field that runs off the end marks
    // line and position together, six columns.
    EXPECT_EQ(found.position, 38u);
    EXPECT_EQ(found.length, c.expected == 7888 ? 3u : 6u);
  }
}

TEST_F(PlacementRules, FieldAtTheFirstPositionOfTheScreen) {
  struct Case {
    const char* what;
    bool var;
    int16_t lines;
    unsigned long expected;
    bool recordFlagged;
  };
  const Case cases[] = {
      {"SLNO(*VAR)", true, 0, 7824, false},
      {"SLNO(1)", false, 1, 7831, true},
      {"SLNO(3)", false, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Field* f = addField(record(), "F", 1, 1, 10);
    ND_Keyword* k = c.var ? kwd(record(), TK_SLNO, {specialParm(TK_STAR_VAR)}) : slno(c.lines);
    run(Rule131, k);
    ASSERT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
    EXPECT_EQ(softFlagged(f), c.expected != 0);
    // Unlike the fixed line number, *VAR flags only the field and leaves the record as it was.
    EXPECT_EQ(softFlagged(rec_), c.recordFlagged);
    if (c.expected) {
      EXPECT_EQ(findings()[0].length, 6u);
    }
  }
}

TEST_F(PlacementRules, StartingLineOnTheSmallerSecondarySize) {
  // Primary 27 x 132, secondary 24 x 80: line 22 + 4 - 1 = 25 fits only the
  // primary screen.
  struct Case {
    const char* what;
    bool full;
    bool ownLocation;
    bool reported;
  };
  // What decides is whether the field has a secondary location of its own. If it has, the misfit
  // is an error; if not, the field is just left out on the secondary size.
  const Case cases[] = {
      {"no location of its own", false, false, false},
      {"own secondary location, partial check", false, true, true},
      {"own secondary location statement, full verify", true, true, true},
      {"full verify without a location statement", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useSizes(2, 1);
    setFullVerify(c.full);
    ND_Field* f = addField(record(), "F", 22, 2, 10);
    // The field only gets a pointer to this local, so it has to stay alive until the rule has run
    // and the finding has been compared.
    ND_DspSiz location{};
    std::strcpy(location.linenum, "77");
    // The two kinds of check learn of a secondary location in different ways: a full verify from
    // the location statement hung on the field, a partial check from a bit in the field's flags.
    if (c.ownLocation) {
      if (c.full)
        f->altLocation = &location;
      else
        f->fldFlags |= 0x01;
    }
    run(Rule131, slno(4));
    ASSERT_EQ(ids(), c.reported ? Ids{7888} : Ids{});
    // Omitting and reporting exclude each other: a field is either marked as omitted on the
    // secondary size or gets 7888.
    EXPECT_EQ((f->dataTypeFlags & FDT_OMITTED_ON_SECONDARY) != 0, !c.reported);
    EXPECT_EQ(softFlagged(f), c.reported);
    if (c.reported) {
      EXPECT_EQ(findings()[0].line, c.full ? 77ul : 0ul);
    }
  }
}

TEST_F(PlacementRules, WindowAreasStandForTheScreen) {
  struct Case {
    const char* what;
    uint8_t layout;
    bool noMessageLine;
    int row, column, length;
    unsigned long expected;
  };
  // A window of 10 lines and 30 positions.
  const Case cases[] = {
      {"pull-down: line 7 of 7, 6 x 24 + 20 + 4 = 168 fits", RFC_PULLDOWN, false, 7, 20, 5, 0},
      {"pull-down: 6 x 24 + 21 + 4 = 169 does not", RFC_PULLDOWN, false, 7, 21, 5, 7889},
      {"pull-down: line 8 of 7", RFC_PULLDOWN, false, 8, 2, 5, 7888},
      {"window: line 10 is the message line", RFC_WINDOW, false, 10, 2, 5, 7888},
      {"window without message line: line 10", RFC_WINDOW, true, 10, 2, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // record() has to come first: it creates the record that the following lines reach through
    // rec_, which is null after SetUp().
    record()->recFlagsC = c.layout;
    // Of these 10 x 30, a pull-down leaves 7 lines of 24 positions for fields, 168 in all. A plain
    // window loses only its last line, to messages, unless WDW_NO_MSG_LINE is set.
    rec_->recWindow[0].wdwLines = 10;
    rec_->recWindow[0].wdwPositions = 30;
    if (c.noMessageLine) rec_->recWindow[0].wdwFlags |= WDW_NO_MSG_LINE;
    addField(rec_, "F", c.row, c.column, c.length);
    // SLNO(1) moves nothing, so the rows in the table are the lines that get checked.
    run(Rule131, slno(1));
    EXPECT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
  }
}

TEST_F(PlacementRules, ContinuedFieldCoversItsWholeRectangle) {
  // Three lines of 20 positions from line 22: 21 x 80 + 1 + 2 x 80 + 19 = 1860
  // fits; from line 23 (1940) it does not.
  for (const int row : {22, 23}) {
    SCOPED_TRACE(row);
    SetUp();
    ND_Field* f = addField(record(), "F", row, 1, 60);
    f->lineCount = 3;
    f->cntfldWidth = 20;
    kwd(f, TK_CNTFLD, {numberParm(PAR_NUMBER, 20)});
    run(Rule131, slno(1));
    EXPECT_EQ(ids(), row == 22 ? Ids{} : Ids{7889});
  }
}

// ---- ASSUME -----------------------------------------------------------------------

TEST_F(PlacementRules, AssumedRecordMustShowSomething) {
  struct Case {
    const char* what;
    int other;
    char usage;
    Ids expected;
  };
  // Hidden fields alone give the record nothing to show, hence 7819. A user-defined record is
  // exempt even with the same hidden field, and one output field is enough for an ordinary record.
  const Case cases[] = {
      {"in a window record", TK_WINDOW, 'B', {7660}},
      {"only hidden fields", 0, 'H', {7819}},
      {"user-defined record", TK_USRDFN, 'H', {}},
      {"an output field", 0, 'O', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.other) kwd(record(), c.other);
    addField(record(), "F", 3, 2, 10, c.usage);
    ND_Keyword* k = kwd(record(), TK_ASSUME);
    run(Rule123, k);
    ASSERT_EQ(ids(), c.expected);
    if (c.expected == Ids{7819}) {
      // 7819 is placed on the record's line, since it is the record that lacks a field to show;
      // 7660 names the keyword instead.
      EXPECT_EQ(findings()[0].line, lineOf(rec_));
      EXPECT_TRUE(softFlagged(rec_));
    }
    if (c.expected == Ids{7660}) {
      EXPECT_EQ(findings()[0].insert1, "ASSUME");
    }
  }
}

TEST_F(PlacementRules, AssumedRecordsMustNotShareLines) {
  struct Case {
    const char* what;
    int16_t otherFirst, otherLast;
    bool otherInError;
    bool reported;
  };
  const Case cases[] = {
      {"lines 10-12 and 12-15", 12, 15, false, true},
      {"lines 10-12 and 8-10", 8, 10, false, true},
      {"lines 10-12 and 13-15", 13, 15, false, false},
      {"other record in error", 12, 15, true, false},
      {"other record without located fields", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ND_Record* other = addRecord("OTHER");
    kwd(other, TK_ASSUME);
    other->layoutFigures[0].firstLine = c.otherFirst;
    other->layoutFigures[0].lastLine = c.otherLast;
    // A record in error is left out of the comparison even though ND_KEPT is set as well.
    if (c.otherInError) other->nodeFlags |= ND_IN_ERROR | ND_KEPT;
    ND_Record* mine = addRecord("MINE");
    mine->layoutFigures[0].firstLine = 10;
    mine->layoutFigures[0].lastLine = 12;
    ND_Keyword* k = kwd(mine, TK_ASSUME);
    // run() would make rec_ the current record, so this test sets MINE as current itself and calls
    // the rule directly.
    at(mine, nullptr, k);
    Rule106();
    ASSERT_EQ(ids(), c.reported ? Ids{7818} : Ids{});
    if (!c.reported) continue;
    EXPECT_EQ(findings()[0].line, lineOf(mine));
    EXPECT_EQ(findings()[0].insert1, "MINE");
    EXPECT_EQ(findings()[0].insert2, "OTHER");
    // 7818 is a warning: the record gets ND_KEPT but no error mark, so other checks still treat it
    // as good.
    EXPECT_FALSE(inError(mine));
    EXPECT_TRUE(mine->nodeFlags & ND_KEPT);
  }
}

// ---- DSPMOD, CSRLOC ---------------------------------------------------------------

TEST_F(PlacementRules, DisplayModeNamesTheOtherSize) {
  struct Case {
    const char* what;
    int sizes;
    const char* name;
    bool conditioned;
    unsigned long expected;
  };
  // With a single size, DSPMOD is refused whatever it names. With two, the primary size may be
  // named only without indicators, the secondary one freely, and a third name is in neither.
  const Case cases[] = {
      {"one display size", 1, "*DS4", false, 8014},
      {"the primary size, conditioned by indicators", 2, "*DS3", true, 8030},
      {"the primary size, unconditioned", 2, "*DS3", false, 0},
      {"the secondary size", 2, "*DS4", false, 0},
      {"neither size", 2, "*DS5", false, 8016},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    useSizes(c.sizes);
    ND_Keyword* k = kwd(record(), TK_DSPMOD, {nameParm(c.name, 11)});
    if (c.conditioned) conditionByIndicators(k);
    run(Rule140, k);
    ASSERT_EQ(ids(), c.expected ? Ids{c.expected} : Ids{});
    EXPECT_EQ(softFlagged(k), c.expected != 0);
    if (c.expected) {
      // The finding points at the size name, although the flag tested above is on the keyword.
      EXPECT_EQ(findings()[0].position, k->firstParm->column);
    }
  }
}

TEST_F(PlacementRules, CursorLocationNamesTwoHiddenThreeDigitFields) {
  struct Case {
    const char* what;
    const char* second;
    Ids expected;
    const char* insert;
  };
  const Case cases[] = {
      {"two good fields", "COL", {}, ""},
      {"the same field twice", "ROW", {7883}, ""},
      {"an output field", "OUT", {7880}, "OUT"},
      {"no such field", "NOSUCH", {8002}, "NOSUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const char* name : {"ROW", "COL"}) {
      ND_Field* f = addField(record(), name, 0, 0, 3, 'H', 'S');
      f->fieldDataCode = 1;
    }
    // OUT matches the other two in length and type, so its output usage is what makes it unfit.
    ND_Field* out = addField(record(), "OUT", 2, 2, 3, 'O', 'S');
    out->fieldDataCode = 1;
    ND_Keyword* k = kwd(record(), TK_CSRLOC, {nameParm("ROW", 35), nameParm(c.second, 35)});
    run(Rule108, k);
    ASSERT_EQ(ids(), c.expected);
    if (c.expected.empty()) continue;
    // In each failing case the second name is the bad one. The finding and the flag must go there,
    // and the first parameter must stay clean, although the keyword as a whole is flagged.
    ND_Parm* second = k->firstParm->next;
    EXPECT_EQ(findings()[0].position, second->column);
    EXPECT_EQ(findings()[0].insert1, c.insert);
    if (c.expected == Ids{8002}) {
      EXPECT_EQ(findings()[0].insert2, "CSRLOC");
    }
    EXPECT_TRUE(softFlagged(second));
    EXPECT_FALSE(inError(k->firstParm));
    EXPECT_TRUE(softFlagged(k));
  }
}

}  // namespace
