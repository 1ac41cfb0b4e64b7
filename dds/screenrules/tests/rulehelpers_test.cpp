// The shared helpers of the rules: key translation, sorted-keyword walk,
// continued-entry rectangles, the double-byte wrap test, SLNO's line, choice
// text widths, earlier help identifiers and MAPVAL date and time values.
#include "dds/screenrules/tests/rulefixture.h"

namespace {

// Tokens outside the CA range come back unchanged, so a caller can pass whatever key token it has,
// a CF key or Help included, without testing it first.
TEST(XlateToken, MapsEachCaKeyToTheCfKeyOfTheSameNumber) {
  EXPECT_EQ(XlateToken(TK_CA01), TK_CF01);
  EXPECT_EQ(XlateToken(TK_CA12), TK_CF12);
  EXPECT_EQ(XlateToken(TK_CA24), TK_CF24);
  EXPECT_EQ(XlateToken(TK_CF05), TK_CF05);
  EXPECT_EQ(XlateToken(TK_HELP), TK_HELP);
}

TEST(CalcCntFldRect, RoundsRowsUpAndNeverDividesByZero) {
  struct Case { uint16_t length, width, rows, columns; };
  // 100 positions on 30 columns fill three rows and leave 10 over, hence 4 rows, while 90 fill
  // exactly 3. A width of 0 is taken as one column, so 5 positions give 5 rows of 1.
  const Case cases[] = {{100, 30, 4, 30}, {90, 30, 3, 30}, {1, 30, 1, 30}, {5, 0, 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << "/" << c.width);
    uint16_t rows = 0, columns = 0;
    CalcCntFldRect(c.length, c.width, &rows, &columns);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(columns, c.columns);
  }
}

TEST(ChkDbcsWrap, FindsTheFirstHalfOfACharacterInTheLastColumn) {
  struct Case { const char* name; std::string text; int16_t start, width; int expected; };
  // The literals are joined at run time because a hex escape takes in every hex digit after it:
  // "\x1EAB" would be read as one escape, swallowing the A and B.
  const std::string oneChar = std::string("\x1E") + "AB" + "\x1F";
  // The opening and closing marks take a column each. From column 9 of 10 the mark stands at 9 and
  // "A" at 10, so "B" would go to the next row: split. In the row after nine single-byte letters
  // the mark itself takes column 10, and the pair starts the next row whole. From column 7, "AB"
  // takes 8 and 9, and "C" lands on 10 without its "D".
  const Case cases[] = {
      {"first half in last column", oneChar, 9, 10, 1},
      {"fits on a wider line", oneChar, 9, 12, 0},
      {"single-byte text never splits", "ABCDEFGHIJKLMNOP", 1, 5, 0},
      {"empty text", "", 1, 10, 0},
      {"after a wrapped single-byte part", std::string("ABCDEFGHI") + oneChar, 1, 10, 0},
      {"second character lands on the edge", std::string("\x1E") + "ABCD" + "\x1F", 7, 10, 1},
      {"unclosed run ends with the text", std::string("\x1E") + "AB", 1, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChkDbcsWrap(c.text.data(), static_cast<int16_t>(c.text.size()), c.start, c.width), c.expected);
  }
  // The length of 4 is ignored when there is no text to read.
  EXPECT_EQ(ChkDbcsWrap(nullptr, 4, 1, 10), 0);
}

using RuleHelpers = RuleRun;

// A parameter names a program-to-system field as "&NAME" (any text kind
// but a literal), or in either part of a qualified name or message file;
// only the whole name after the "&" counts.
TEST_F(RuleHelpers, KeywordRefersToAFieldByItsWholeName) {
  struct Case {
    par_type kind;
    const char* text;
    bool names;
  };
  // In the PAR_FIELD_NAME row the first character is "X" and the name still matches, so a match
  // there does not hang on finding "&". Near misses one letter longer or shorter guard against a
  // prefix compare.
  const Case cases[] = {
      {PAR_PROGRAM_FIELD, "&PGMFLD", true},  {PAR_PROGRAM_FIELD, "&PGMFLD2", false},
      {PAR_PROGRAM_FIELD, "&PGMFL", false},  {PAR_PROGRAM_FIELD, "&", false},
      {PAR_FIELD_NAME, "XPGMFLD", true},     {PAR_CHAR_LITERAL, "&PGMFLD", false},
      {PAR_QUALIFIED_NAME, "&PGMFLD/LIB", true}, {PAR_QUALIFIED_NAME, "LIB/&PGMFLD", true},
      {PAR_QUALIFIED_NAME, "LIB/PGMFLD", false}, {PAR_QUALIFIED_NAME, "&PGMFLD", true},
      {PAR_QUALIFIED_NAME, "/&PGMFLD", true},    {PAR_QUALIFIED_NAME, "&/PGMFLD", false},
      // A message file, [library/]file: either part.
      {33, "&PGMFLD/&MSGF", true}, {33, "&LIB/&PGMFLD", true}, {33, "&PGMFLD", true}, {33, "PGMFLD/MSGF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ND_Keyword* chain = nullptr;
    // The name stands second, behind a number, so the search has to go past the first parameter.
    // The chain starts empty for each case, which keeps the keywords of earlier cases out of it.
    ND_Keyword* k = addKeyword(&chain, TK_SFLMSGID, {textParm(PAR_NUMBER, "12", NUM_PAR),
                                                     textParm(c.kind, c.text, NAME_PAR)});
    EXPECT_EQ(KwdRefersToFld(k, "PGMFLD"), c.names ? 1 : 0);
  }
}

TEST_F(RuleHelpers, NextSortedKwdPassesOverDroppedTwins) {
  ND_Record* r = addRecord("REC");
  ND_Field* f = addField(r, "FLD", 2, 2);
  ND_Keyword* a = kwd(f, TK_MNUBARCHC);
  ND_Keyword* b = kwd(f, TK_MNUBARCHC);
  ND_Keyword* c = kwd(f, TK_MNUBARCHC);
  // kwd() has already linked the three as a, b, c through nextSorted. Dropping b leaves those
  // links alone, so the walk itself must step over it.
  b->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(NextSortedKwd(a), c);
  EXPECT_EQ(NextSortedKwd(c), nullptr);
  EXPECT_EQ(NextSortedKwd(nullptr), nullptr);
}

TEST_F(RuleHelpers, SlnoLineIsRecordedOnlyInAFullVerify) {
  ND_Record* r = addRecord("REC");
  ND_Keyword* k = kwd(r, TK_SLNO, {numberParm(PAR_NUMBER, 5)});
  // Rule162 takes no arguments: it finds its record and keyword through the current-node pointers,
  // which must be set before each call that is to look at another keyword.
  at(r, nullptr, k);
  Rule162();
  EXPECT_EQ(r->slno, 0);
  setFullVerify(true);
  Rule162();
  EXPECT_EQ(r->slno, 5);
  ND_Keyword* variable = kwd(r, TK_SLNO, {specialParm(TK_STAR_VAR)});
  // The 5 from the previous call would otherwise still be there. Starting from 0, the check below
  // shows that a special value in place of a number records no line.
  r->slno = 0;
  at(r, nullptr, variable);
  Rule162();
  EXPECT_EQ(r->slno, 0);
  EXPECT_TRUE(ids().empty());
}

TEST(ChoiceTextWidth, CountsAMarkAndItsCharacterAsOnePosition) {
  struct Case { const char* text; int width; };
  // The enclosing quotes do not count, and text without quotes is measured whole. In 'Sa>ve as'
  // the mark and "v" share one position, giving 7; in 'A>>B' the second ">" is the character
  // marked by the first, giving 3.
  const Case cases[] = {{"'Open'", 4}, {"'>Open'", 4}, {"'Sa>ve as'", 7}, {"''", 0}, {"'A>>B'", 3},
                        {"Plain", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ChoiceTextWidth(c.text), c.width);
  }
  EXPECT_EQ(ChoiceTextWidth(nullptr), 0);
}

TEST_F(RuleHelpers, ChkCnstHlpIdLooksOnlyAtUsableConstantsBeforeTheStop) {
  ND_Record* r = addRecord("REC");
  // Each field carries an identifier of its own (7, 8, 9), so every lookup below can fail for one
  // reason only.
  ND_Field* named = addField(r, "NAMED", 1, 2);
  kwd(named, TK_HLPID, {numberParm(PAR_NUMBER, 7)});
  ND_Field* inError = addConstant(r, 2, 2);
  kwd(inError, TK_HLPID, {numberParm(PAR_NUMBER, 8)});
  // Set without ND_KEPT, which the fixture reads as no longer usable.
  inError->nodeFlags |= ND_IN_ERROR;
  ND_Field* constant = addConstant(r, 3, 2);
  kwd(constant, TK_HLPID, {numberParm(PAR_NUMBER, 9)});
  ND_Field* current = addConstant(r, 4, 2);

  EXPECT_EQ(ChkCnstHlpId(r->recFields, current, 9), 1);
  EXPECT_EQ(ChkCnstHlpId(r->recFields, current, 7), 0);  // not a constant
  EXPECT_EQ(ChkCnstHlpId(r->recFields, current, 8), 0);  // in error
  EXPECT_EQ(ChkCnstHlpId(r->recFields, constant, 9), 0);  // the stop is not looked at
  // The helper just answers 1 or 0; reporting a duplicate is left to its caller.
  EXPECT_TRUE(ids().empty());
}

class MapvalValue : public RuleRun {
protected:
  // A date or time field whose text as shown is `pattern`.
  ND_Field* fieldShowing(const char* pattern) {
    ND_Record* r = addRecord("REC");
    ND_Field* f = addField(r, "DATEFLD", 2, 2, static_cast<int>(std::strlen(pattern)), 'B', 'L');
    // addField() files shift "L" under character, so the kind is set afterwards. It is FT_DATE for
    // the time and timestamp patterns too, which leaves the pattern to tell the formats apart.
    f->fieldKind = FT_DATE;
    text_.nodeType = NT_FLDTEXT;
    // texts_ holds the copy of the pattern that text_.text points into.
    texts_.emplace_back(pattern);
    text_.text = texts_.back().data();
    f->fieldText = &text_;
    at(r, f);
    return f;
  }
  // One node serves all fields of a test: another call changes the text that earlier fields show
  // as well, so work with the latest field.
  ND_Fldtext text_{};
};

TEST_F(MapvalValue, LiteralsAreCheckedAgainstTheFieldsPattern) {
  struct Case { const char* pattern; const char* literal; unsigned message; };
  // 5117 means the literal does not have the pattern's shape (wrong separator, or a digit
  // missing), 5118 that the shape fits but a value is out of range. Leap years follow the full
  // rule: 2000 has a 29 February, 2100 has none, and day 366 needs a leap year. Hour 24 passes
  // with zero minutes and seconds, but 24:00:01 does not; on the 12-hour clock hour 00 is refused.
  const Case cases[] = {
      {"MM/DD/YY", "'12/31/99'", 0},
      {"MM/DD/YY", "'13/31/99'", 5118},
      {"MM/DD/YY", "'12-31-99'", 5117},
      {"MM/DD/YY", "'1/31/99'", 5117},
      {"YYYY-MM-DD", "'0000-01-01'", 5118},
      {"YYYY-MM-DD", "'0001-01-01'", 0},
      {"YYYY-MM-DD", "'9999-12-31'", 0},
      {"YYYY-MM-DD", "'2024-02-29'", 0},
      {"YYYY-MM-DD", "'2023-02-29'", 5118},
      {"YYYY-MM-DD", "'2000-02-29'", 0},
      {"YYYY-MM-DD", "'2100-02-29'", 5118},
      {"YYYY-MM-DD", "'2024-04-31'", 5118},
      {"MM/DD/YY", "'02/29/40'", 0},
      {"MM/DD/YY", "'02/29/39'", 5118},
      {"YYYYDDD", "'2024366'", 0},
      {"YYYYDDD", "'2023366'", 5118},
      {"YYYYDDD", "'2024365'", 0},
      {"YY/DDD", "'24/366'", 0},
      {"HH:MM:SS", "'24:00:00'", 0},
      {"HH:MM:SS", "'24:00:01'", 5118},
      {"HH:MM:SS", "'25:00:00'", 5118},
      {"HH:MM:SS", "'23:59:59'", 0},
      {"HH:MM:SS", "'23:60:00'", 5118},
      {"HH:MM:SS", "'23:59:60'", 5118},
      {"HH:MM AM", "'00:30 AM'", 5118},
      {"HH:MM AM", "'12:30 XM'", 5118},
      {"HH:MM AM", "'12:30 PM'", 0},
      {"YYYY-MM-DD-HH.MM.SS.MMMMMM", "'2024-12-31-23.59.59.999999'", 0},
      {"YYYY-MM-DD-HH.MM.SS.MMMMMM", "'2024-13-31-23.59.59.000000'", 5118},
      {"YYYY-MM-DD-HH.MM.SS.MMMMMM", "'2024-12-31-23.61.59.000000'", 5118},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.literal);
    fieldShowing(c.pattern);
    ND_Parm* p = textParm(PAR_CHAR_LITERAL, c.literal, CHAR_PAR, 55);
    // Findings pile up over the cases of one test, so each case is judged by what it adds.
    const size_t before = findings().size();
    EXPECT_EQ(ChkMapValParm(p), c.message);
    if (c.message) {
      ASSERT_EQ(findings().size(), before + 1);
      const RuleFinding f = findings().back();
      EXPECT_EQ(f.id, c.message);
      EXPECT_EQ(f.position, 55u);
      // The mark covers one position at the parameter's column, not the whole literal.
      EXPECT_EQ(f.length, 1u);
      EXPECT_TRUE(softFlagged(p));
    } else {
      EXPECT_EQ(findings().size(), before);
      EXPECT_FALSE(inError(p));
    }
  }
}

TEST_F(MapvalValue, SpecialValuesOtherThanBlankAndCurAreOutOfRange) {
  fieldShowing("MM/DD/YY");
  EXPECT_EQ(ChkMapValParm(specialParm(TK_STAR_CUR)), 0u);
  EXPECT_EQ(ChkMapValParm(specialParm(TK_STAR_BLANK)), 0u);
  ND_Parm* other = specialParm(TK_STAR_DFT);
  EXPECT_EQ(ChkMapValParm(other), 5118u);
  EXPECT_TRUE(softFlagged(other));
  ND_Parm* number = numberParm(PAR_NUMBER, 3);
  EXPECT_EQ(ChkMapValParm(number), 5118u);
  // Two findings for four calls: the two accepted values left nothing behind.
  EXPECT_EQ(ids(), (std::vector<unsigned long>{5118, 5118}));
}

}  // namespace
