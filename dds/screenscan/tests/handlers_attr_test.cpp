// Attribute-group keywords: groups taken apart into a group node with its
// values below it, and single options.
#include "handlerfixture.h"

namespace {

class AttrHandlers : public HandlerRun {
protected:
  // Runs the handler as the dispatcher does: without parameter nodes
  // being created except where the handler asks for them.
  int run(const char* text, unsigned token, SpecLevels level = SPEC_RECORD) {
    // Done for each run, because statement() does not empty the collected diagnostics and the
    // tests compare findings() as a whole after a run.
    useFile(DDS_DSPF);
    keyword_table* e = statement(text, token, level);
    // Has to follow statement(), which sets Pass1 to 1. The handler may change it while it works
    // but has to put it back before it returns.
    scanRun.Pass1 = 0;
    const int rc = HandleAttrKwds(&keyword_, e);
    EXPECT_EQ(scanRun.Pass1, 0) << "Pass1 is left as the dispatcher set it";
    scanRun.Pass1 = 1;
    return rc;
  }
  // The stored literal of the first group.
  std::string literal() const {
    const auto stored = parms();
    // Two situations share this answer: no group was stored, or the group has no value below it,
    // as for (*CHAR) alone.
    if (stored.empty() || !stored[0]->subParms) return "<none>";
    return textOf(stored[0]->subParms);
  }
};

TEST_F(AttrHandlers, CharacterGroupsTakeTheKeywordsLength) {
  // WDWBORDER wants 8 characters and MNUBARSEP one. A wrong length gives -2, yet a value of the
  // right length is stored: '++' is filled up with .:::.: to 8, '123456789' loses its 9, and ''
  // becomes '-'. The statement starts at zero-based 44 and 17 characters precede the literal, so
  // it is reported at 61.
  struct {
    const char* text;
    unsigned token;
    int result;
    std::string stored;
    std::vector<HandlerFinding> reported;
  } cases[] = {
      {"WDWBORDER((*CHAR '12345678'))", TK_WDWBORDER, 0, "'12345678'", {}},
      {"WDWBORDER((*CHAR '++'))", TK_WDWBORDER, -2, "'++.:::.:'", {{8178, 61, 1, "WDWBORDER", ""}}},
      {"WDWBORDER((*CHAR '123456789'))", TK_WDWBORDER, -2, "'12345678'", {{8178, 61, 1, "WDWBORDER", ""}}},
      {"MNUBARSEP((*CHAR ''))", TK_MNUBARSEP, -2, "'-'", {{8178, 61, 1, "MNUBARSEP", ""}}},
      {"MNUBARSEP((*CHAR '='))", TK_MNUBARSEP, 0, "'='", {}},
      // An open literal is refused once, by the group's check.
      {"WDWBORDER((*CHAR 'AB))", TK_WDWBORDER, -2, "'AB", {{7510, 61, 1, "", ""}}},
      {"WDWBORDER((*CHAR &BRD))", TK_WDWBORDER, 0, "&BRD", {}},
      {"WDWBORDER((*CHAR))", TK_WDWBORDER, -2, "<none>", {{8167, 54, 1, "WDWBORDER", "*CHAR"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const bool field = c.token == TK_MNUBARSEP;
    EXPECT_EQ(run(c.text, c.token, field ? SPEC_FIELD : SPEC_RECORD), c.result);
    EXPECT_EQ(findings(), c.reported);
    EXPECT_EQ(literal(), c.stored);
    ASSERT_FALSE(parms().empty());
    // The group node is the same in each case, even when its value is refused or absent.
    EXPECT_EQ(parms()[0]->parmType, PAR_SPECIAL_VALUE);
    EXPECT_EQ(parms()[0]->parmValue.token, TK_STAR_CHAR);
  }
}

TEST_F(AttrHandlers, AWrongLengthKeepsBothNodesUsable) {
  EXPECT_EQ(run("WDWBORDER((*CHAR '++'))", TK_WDWBORDER), -2);
  const ND_Parm* group = parms()[0];
  // Group and literal both carry both bits: the length was reported, but the adjusted literal can
  // still be used. The checks below make sure it is otherwise an ordinary character literal.
  EXPECT_EQ(group->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR | ND_KEPT);
  EXPECT_EQ(group->subParms->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR | ND_KEPT);
  EXPECT_EQ(group->subParms->parmType, PAR_CHAR_LITERAL);
  EXPECT_EQ(group->subParms->parmForm, CHAR_PAR);
  EXPECT_TRUE(group->subParms->parmFlags2 & PF2_LITERAL);
}

TEST_F(AttrHandlers, TitleTextAndOptions) {
  // A doubled apostrophe inside the literal is stored as one and the enclosing ones stay, so
  // 'I''s' becomes 'I's'.
  EXPECT_EQ(run("WDWTITLE((*TEXT 'I''s') *LEFT *TOP)", TK_WDWTITLE), 0);
  EXPECT_TRUE(findings().empty());
  const auto stored = parms();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]->parmValue.token, TK_STAR_TEXT);
  EXPECT_EQ(textOf(stored[0]->subParms), "'I's'");
  EXPECT_EQ(stored[1]->parmValue.token, TK_STAR_LEFT);
  EXPECT_EQ(stored[2]->parmValue.token, TK_STAR_TOP);
  // A group counts as one parameter and the text inside it is not counted: group, *LEFT and *TOP
  // make 3.
  EXPECT_EQ(scanRun.ParCnt, 3);

  // *LEFT and *RIGHT exclude each other. The later one is refused at its own column and gets no
  // node, while the first stays.
  EXPECT_EQ(run("WDWTITLE(*LEFT *RIGHT)", TK_WDWTITLE), -2);
  EXPECT_EQ(findings(), (std::vector<HandlerFinding>{{7494, 59, 1, "", ""}}));
  EXPECT_EQ(parms().size(), 1u);
}

TEST_F(AttrHandlers, GroupErrors) {
  // A fault inside a group is reported at the group's opening parenthesis and not at the value: 53
  // for the first group of CHCAVAIL, and 66 for the second, which follows 12 characters and a
  // blank. Single options are reported where they stand, as *NOCURSOR at 62.
  struct {
    const char* text;
    unsigned token;
    std::vector<HandlerFinding> reported;
  } cases[] = {
      {"ENTFLDATR(*CURSOR *NOCURSOR)", TK_ENTFLDATR, {{7494, 62, 1, "", ""}}},
      {"CHCAVAIL((*COLOR BLU) (*COLOR RED))", TK_CHCAVAIL, {{7494, 66, 1, "", ""}}},
      {"CHCAVAIL((*COLOR))", TK_CHCAVAIL, {{8167, 53, 1, "CHCAVAIL", "*COLOR"}}},
      {"CHCAVAIL((*COLOR 5))", TK_CHCAVAIL, {{7510, 53, 1, "", ""}}},
      {"CHCAVAIL((*COLOR XYZ))", TK_CHCAVAIL, {{7494, 53, 1, "", ""}}},
      {"CHCAVAIL((*COLOR BLU RED))", TK_CHCAVAIL, {{8176, 53, 1, "CHCAVAIL", "*COLOR"}}},
      {"CHCAVAIL((*DSPATR HI HI))", TK_CHCAVAIL, {{8167, 53, 1, "CHCAVAIL", "HI"}}},
      // Every value of an attribute group is reported.
      {"CHCAVAIL((*DSPATR XX HI HI))", TK_CHCAVAIL, {{7494, 53, 1, "", ""}, {8167, 53, 1, "CHCAVAIL", "HI"}}},
      {"CHCAVAIL((*XYZ BLU))", TK_CHCAVAIL, {{7494, 53, 1, "", ""}}},
      {"CHCAVAIL(*COLOR)", TK_CHCAVAIL, {{7494, 53, 1, "", ""}}},
      {"CHCAVAIL(*LEFT)", TK_CHCAVAIL, {{7494, 53, 1, "", ""}}},
      {"WDWBORDER((*TEXT 'A'))", TK_WDWBORDER, {{7494, 54, 1, "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(run(c.text, c.token, c.token == TK_WDWBORDER ? SPEC_RECORD : SPEC_FIELD), -2);
    EXPECT_EQ(findings(), c.reported);
  }
}

TEST_F(AttrHandlers, AttributesAndColourBelowTheirGroups) {
  EXPECT_EQ(run("WDWBORDER((*DSPATR HI) (*COLOR BLU))", TK_WDWBORDER), 0);
  EXPECT_TRUE(findings().empty());
  const auto stored = parms();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->parmValue.token, TK_STAR_DSPATR);
  // Walks the chain below the group. A size of 1 shows that the colour went below its own group
  // and was not appended to the attributes.
  const auto attrs = parms(stored[0]->subParms);
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_EQ(attrs[0]->parmValue.token, TK_VAL_HI);
  EXPECT_EQ(stored[1]->parmValue.token, TK_STAR_COLOR);
  EXPECT_EQ(stored[1]->subParms->parmValue.token, TK_VAL_BLU);
  EXPECT_EQ(stored[1]->subParms->parmType, PAR_SPECIAL_VALUE);
}

TEST_F(AttrHandlers, NoGoodGroupLeavesTheParametersInError) {
  run("CHCAVAIL((*XYZ BLU))", TK_CHCAVAIL, SPEC_FIELD);
  // One group less one error leaves no good group. The node is then in error without ND_KEPT,
  // unlike the literal of a wrong length above.
  EXPECT_EQ(scanRun.ErrInKwParm, 1);
  EXPECT_EQ(parms()[0]->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);

  // Two groups less one error leave one.
  run("CHCAVAIL((*COLOR BLU) (*XYZ))", TK_CHCAVAIL, SPEC_FIELD);
  EXPECT_EQ(scanRun.ErrInKwParm, 0) << "one group is good";

  // Each error counts one group less: two errors in one group outweigh the good one.
  run("CHCSLT((*DSPATR X Y)(*COLOR BLU))", TK_CHCSLT, SPEC_FIELD);
  EXPECT_EQ(scanRun.ErrInKwParm, 1);
}

TEST_F(AttrHandlers, ValuesBeyondTheMaximumAreLeftForTheCountCheck) {
  // CHCSLT takes two groups; the third value is not swallowed.
  keyword_table* e = statement("CHCSLT((*COLOR RED) (*DSPATR HI) X)", TK_CHCSLT, SPEC_FIELD);
  // The handler is called directly, since run() would set Pass1 back to 1 before the read further
  // down.
  scanRun.Pass1 = 0;
  EXPECT_EQ(HandleAttrKwds(&keyword_, e), 0);
  // The count stops at the two groups and the result is 0, so the surplus value is no error at
  // this point.
  EXPECT_EQ(scanRun.ParCnt, 2);
  int position = 0;
  ParmType kind = NAME_PAR;
  // Reading on from where the handler stopped has to give X, which shows that the handler did not
  // consume it.
  ASSERT_EQ(scanRun.GetParameter(&position, &kind), 0);
  EXPECT_STREQ(scanRun.KeywdData, "X");
}

}  // namespace
