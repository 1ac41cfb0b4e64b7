// Keyword queries over small node chains built in place.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>

#include "dds/ddsverify/kwdqueries.h"

namespace {

// Builds keywords and parameters that live as long as the test.
class Chain {
public:
  // Appends a keyword to the chain and links `parms` under it in the order given. A parameter node
  // has a single next pointer, so it must not be handed to two keywords.
  ND_Keyword* keyword(tokens token, uint8_t flags = 0, std::initializer_list<ND_Parm*> parms = {}) {
    ND_Keyword& k = keywords_.emplace_back();
    k.nodeType = NT_KEYWORD;
    k.token = token;
    k.nodeFlags = flags;
    // Points at the link to fill next, so the first parameter needs no special case and an empty
    // list leaves firstParm as it was.
    ND_Parm** link = &k.firstParm;
    for (ND_Parm* p : parms) {
      *link = p;
      link = &p->next;
    }
    if (last_) last_->next = &k;
    last_ = &k;
    if (!first_) first_ = &k;
    return &k;
  }
  // A parameter of `kind` holding a token or number.
  ND_Parm* parm(uint8_t kind, uint16_t value, uint8_t flags = 0) {
    ND_Parm& p = parms_.emplace_back();
    p.nodeType = NT_PARM;
    p.parmType = kind;
    p.parmValue.token = value;
    p.nodeFlags = flags;
    return &p;
  }
  void restart() { first_ = last_ = nullptr; }
  ND_Keyword* first() const { return first_; }

private:
  // Nodes point at one another, and a deque keeps its elements in place when it grows at the end.
  // A vector would move them and leave the links dangling.
  std::deque<ND_Keyword> keywords_;
  std::deque<ND_Parm> parms_;
  ND_Keyword* first_ = nullptr;
  ND_Keyword* last_ = nullptr;
};

// On a keyword this flag marks one that was not written in the source. QueryDupKwd does not count
// it, and ChkUsageAndShift lets it pass even on a hidden field.
constexpr uint8_t kInherited = ND_CHAIN_END;

// The chain puts the doubtful keywords first, so the node a finder returns shows which states it
// skips. QueryKwd passes over all nodes in error, QueryKeywd and QueryKwdSem accept one that is
// also ND_KEPT, and QueryKwdBon skips that one but accepts a soft error. The dropped node is never
// the answer.
TEST(KeywordQueries, AcceptanceRulesOfTheFinders) {
  Chain c;
  ND_Keyword* kept = c.keyword(TK_COLOR, ND_IN_ERROR | ND_KEPT);
  c.keyword(TK_COLOR, ND_DROPPED);
  ND_Keyword* soft = c.keyword(TK_COLOR, ND_IN_ERROR);
  soft->kwdStatus = KS_SOFT_ERROR;
  ND_Keyword* inherited = c.keyword(TK_COLOR, kInherited);
  ND_Keyword* dspatr = c.keyword(TK_DSPATR);

  EXPECT_EQ(QueryKwd(c.first(), TK_COLOR), inherited);
  EXPECT_EQ(QueryKeywd(c.first(), TK_COLOR), kept);
  EXPECT_EQ(QueryKwdSem(c.first(), TK_COLOR), kept);
  EXPECT_EQ(QueryKwdBon(c.first(), TK_COLOR), soft);
  // Chain order decides, not argument order: TK_DSPATR is named first, but the inherited TK_COLOR
  // stands earlier in the chain. The count must equal the number of tokens that follow it.
  EXPECT_EQ(QueryMultiKwds(c.first(), 2, TK_DSPATR, TK_COLOR), inherited);
  // The inline walk the field checks use answers as QueryMultiKwds does.
  EXPECT_EQ(QueryAnyKwd(c.first(), TK_DSPATR, TK_COLOR), inherited);
  EXPECT_EQ(QueryAnyKwd(c.first(), TK_DSPATR, TK_EDTCDE), dspatr);
  EXPECT_EQ(QueryAnyKwd(c.first(), TK_TEXT, TK_EDTCDE, TK_EDTWRD, TK_DFT), nullptr);
  EXPECT_EQ(QueryMultiKwdsIE(c.first(), 3, TK_EDTCDE, TK_DSPATR, TK_COLOR), kept);
  EXPECT_EQ(QueryKwd(c.first(), TK_DSPATR), dspatr);
  EXPECT_EQ(QueryKwd(c.first(), TK_TEXT), nullptr);
  EXPECT_EQ(QueryKwd(nullptr, TK_TEXT), nullptr);
  // An inherited keyword is no duplicate; one written in the source is.
  EXPECT_EQ(QueryDupKwd(c.first(), nullptr, TK_COLOR), 0);
  ND_Keyword* written = c.keyword(TK_COLOR);
  // The keyword passed as second argument is left out of the search, so it is not a duplicate of
  // itself; with nullptr the same node is found.
  EXPECT_EQ(QueryDupKwd(c.first(), written, TK_COLOR), 0);
  EXPECT_EQ(QueryDupKwd(c.first(), nullptr, TK_COLOR), 1);
}

TEST(KeywordQueries, CommandKeyOfAKeyword) {
  Chain c;
  struct Case {
    ND_Keyword* keyword;
    tokens key;
  };
  // Without a usable parameter some keywords fall back to a fixed key, such as TK_CF07 for
  // TK_ALTPAGEUP, while a token parameter overrides it. A dropped parameter counts as absent, so
  // TK_ALTHELP with a dropped TK_CA05 still gives TK_CA01. TK_IGCCNV gives TK_INVALID even when it
  // names a key.
  const Case cases[] = {
      {c.keyword(TK_ALTPAGEUP), TK_CF07},
      {c.keyword(TK_ALTPAGEUP, 0, {c.parm(PAR_TOKEN, TK_CF12)}), TK_CF12},
      {c.keyword(TK_ALTPAGEDWN), TK_CF08},
      {c.keyword(TK_ALTHELP), TK_CA01},
      {c.keyword(TK_MNUBARSW), TK_CA10},
      {c.keyword(TK_MNUCNL), TK_CA12},
      {c.keyword(TK_CA03), TK_CA03},
      {c.keyword(TK_CF24, 0, {c.parm(PAR_RESPONSE_IND, 24)}), TK_CF24},
      {c.keyword(TK_IGCCNV, 0, {c.parm(PAR_TOKEN, TK_CF01)}), TK_INVALID},
      {c.keyword(TK_IGCCNV), TK_INVALID},
      {c.keyword(TK_ALTHELP, 0, {c.parm(PAR_TOKEN, TK_CA05, ND_DROPPED)}), TK_CA01},
      {c.keyword(TK_TEXT), TK_INVALID},
  };
  for (const Case& k : cases) EXPECT_EQ(QueryKwdCmd(k.keyword), k.key) << k.keyword->token;
  // Picks the TK_CF24 case by its index, so a case inserted above it shifts this number.
  ND_Keyword* ca = cases[7].keyword;
  EXPECT_EQ(QueryKwdResp(ca->firstParm), 24);
}

TEST(KeywordQueries, DuplicateCommandKeysInTheFile) {
  ND_File file{};
  ND_Record r1{}, r2{};
  file.firstRecord = &r1;
  r1.next = &r2;
  Chain fileLevel;
  fileLevel.keyword(TK_CA03);
  file.fileKeywords = fileLevel.first();
  Chain rec1;
  rec1.keyword(TK_CA05);
  r1.recKeywords = rec1.first();
  Chain rec2;
  ND_Keyword* cf03 = rec2.keyword(TK_CF03);
  ND_Keyword* ca05 = rec2.keyword(TK_CA05);
  r2.recKeywords = rec2.first();

  int first = -1, second = -1;
  // CA03 and CF03 clash because they share the key number. The second output is 1 for such a mixed
  // pair and 0 when both sides are the same token; the first is 1 for a match among the file
  // keywords and 0 for one in a record.
  EXPECT_EQ(FlagDupCmdKwd(&file, cf03, TK_CF03, &first, &second), file.fileKeywords);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(FlagDupCmdKwd(&file, ca05, TK_CA05, &first, &second), r1.recKeywords);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  second = -1;
  EXPECT_EQ(FlagDupCmdKwd(&file, ca05, TK_CA07, &first, &second), nullptr);
  // With no match the first output is 1 as well and the second is left untouched, so both mean
  // something only when the result is not null.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, -1);

  // A file-level ALTHELP without a key stands for CA01.
  Chain help;
  ND_Keyword* althelp = help.keyword(TK_ALTHELP);
  file.fileKeywords = help.first();
  EXPECT_EQ(FlagDupCmdKwd(&file, ca05, TK_CA01, &first, &second), althelp);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST(KeywordQueries, DuplicateCommandKeysInARecord) {
  ND_Record record{};
  Chain c;
  c.keyword(TK_CA03);  // not one of the record keywords looked at
  ND_Keyword* drop = c.keyword(TK_SFLDROP, 0, {c.parm(PAR_TOKEN, TK_CF03)});
  ND_Keyword* stop = c.keyword(TK_SFLENTER, 0, {c.parm(PAR_TOKEN, TK_CA04)});
  record.recKeywords = c.first();
  int other = -1;
  EXPECT_EQ(FlagDupCmdInRec(&record, nullptr, TK_CA03, &other), drop);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(FlagDupCmdInRec(&record, nullptr, TK_CF03, &other), drop);
  EXPECT_EQ(other, 0);
  other = -1;
  // The keyword being checked is skipped, so its own TK_CA04 is no clash and the output keeps its
  // -1.
  EXPECT_EQ(FlagDupCmdInRec(&record, stop, TK_CA04, &other), nullptr);
  EXPECT_EQ(other, -1);
}

TEST(KeywordQueries, ParameterValues) {
  Chain c;
  ND_Keyword* check1 = c.keyword(TK_CHECK, 0, {c.parm(PAR_SPECIAL_VALUE, TK_VAL_ER), c.parm(PAR_SPECIAL_VALUE, TK_VAL_FE)});
  ND_Keyword* check2 = c.keyword(TK_CHECK, 0, {c.parm(PAR_SPECIAL_VALUE, TK_VAL_ME), c.parm(PAR_SPECIAL_VALUE, TK_VAL_FE)});
  EXPECT_EQ(QuerySysParm(check1->firstParm, TK_VAL_FE), check1->firstParm->next);
  EXPECT_EQ(QuerySysParm(check1->firstParm, TK_VAL_ME), nullptr);
  EXPECT_EQ(QuerySysDefParm(c.first(), TK_CHECK, TK_VAL_ME), 1);
  EXPECT_EQ(QuerySysDefParm(c.first(), TK_CHECK, TK_VAL_LC), 0);
  // The result is the repeated parameter inside the keyword being checked, not the earlier one it
  // repeats. Only keywords before it count: check1 gives nullptr below although check2 also holds
  // TK_VAL_FE.
  EXPECT_EQ(FlagDupSysParm(c.first(), check2), check2->firstParm->next);
  EXPECT_EQ(FlagDupSysParm(c.first(), check1), nullptr);
  // A parameter of another kind holds no token, whatever its bits are.
  ND_Keyword* check3 = c.keyword(TK_CHECK, 0, {c.parm(PAR_CHAR_LITERAL, TK_VAL_ER)});
  EXPECT_EQ(FlagDupSysParm(c.first(), check3), nullptr);
  // TK_CHECK counts as a validity check only through certain values: TK_VAL_ER, TK_VAL_FE and
  // TK_VAL_ME do not make it one, TK_VAL_VN does.
  EXPECT_EQ(QueryValChkKwd(c.first()), 0);
  c.keyword(TK_CHECK, 0, {c.parm(PAR_SPECIAL_VALUE, TK_VAL_VN)});
  EXPECT_EQ(QueryValChkKwd(c.first()), 1);

  Chain values;
  values.keyword(TK_VALUES, ND_DROPPED);
  EXPECT_EQ(QueryValChkKwd(values.first()), 0);
  values.keyword(TK_PF_RANGE);
  EXPECT_EQ(QueryValChkKwd(values.first()), 1);
}

TEST(KeywordQueries, NthParameterStopsAtAShortKeyword) {
  Chain c;
  c.keyword(TK_SFLMSGID, 0, {c.parm(PAR_NUMBER, 1), c.parm(PAR_NUMBER, 2)});
  c.keyword(TK_SFLMSGID, 0, {c.parm(PAR_NUMBER, 1), c.parm(PAR_NUMBER, 2), c.parm(PAR_NUMBER, 7)});
  // Positions count from 1. The first keyword has no third parameter, and the search ends there
  // with 0 instead of going on to the second keyword, whose third parameter is 7.
  EXPECT_EQ(QueryKwdTokPrmVal(c.first(), nullptr, TK_SFLMSGID, 3, 7), 0);
  EXPECT_EQ(QueryKwdTokPrmVal(c.first(), nullptr, TK_SFLMSGID, 2, 2), 1);
  Chain negative;
  // The 16 stored bits are compared as a signed number, so 0xFFFF matches -1.
  negative.keyword(TK_SFLMSGID, 0, {negative.parm(PAR_NUMBER, 0xFFFF)});
  EXPECT_EQ(QueryKwdTokPrmVal(negative.first(), nullptr, TK_SFLMSGID, 1, -1), 1);
}

TEST(KeywordQueries, ConditionsOfRepeatedKeywords) {
  Chain c;
  ND_Keyword* a = c.keyword(TK_SFLPAG);
  a->condKind = COND_DSPSIZ;
  a->condition.dsz = 1;
  ND_Keyword* b = c.keyword(TK_SFLPAG);
  b->condKind = COND_DSPSIZ;
  b->condition.dsz = 2;
  ND_Keyword* d = c.keyword(TK_SFLPAG);
  // The condition 2 of b differs from the 1 of a, so the same keyword may stand twice. An
  // unconditioned keyword such as d is judged by the default passed as last argument.
  EXPECT_EQ(ChkDupCondKeywd(c.first(), b, 0), 0);
  EXPECT_EQ(ChkDupCondKeywd(c.first(), d, 2), 1);  // the default condition is that of b
  // d is the first keyword without a condition and does not count against itself; e, added after
  // it, finds d.
  EXPECT_EQ(DftCondSpecified(c.first(), d), 0);
  ND_Keyword* e = c.keyword(TK_SFLPAG);
  EXPECT_EQ(DftCondSpecified(c.first(), e), 1);
}

TEST(KeywordQueries, NamesAreComparedExactly) {
  ND_Field f1{}, f2{}, f3{};
  std::strcpy(f1.fieldName, "CUSTNO");
  std::strcpy(f2.fieldName, "custnm");
  std::strcpy(f3.fieldName, "CUSTNM");
  f1.next = &f2;
  f2.next = &f3;
  EXPECT_EQ(QueryFldName(&f1, nullptr, "CUSTNM"), &f3);
  // Leaving out f3 leaves only "custnm", which differs in case and so does not match.
  EXPECT_EQ(QueryFldName(&f1, &f3, "CUSTNM"), nullptr);
  // A field in error can still be found by name; a dropped one cannot.
  f3.nodeFlags = ND_IN_ERROR;
  EXPECT_EQ(QueryFldName(&f1, nullptr, "CUSTNM"), &f3);
  f3.nodeFlags = ND_DROPPED;
  EXPECT_EQ(QueryFldName(&f1, nullptr, "CUSTNM"), nullptr);
  ND_Record r1{}, r2{};
  std::strcpy(r1.recName, "HEADER");
  std::strcpy(r2.recName, "DETAIL");
  r1.next = &r2;
  EXPECT_EQ(QueryRecName(&r1, nullptr, "DETAIL"), &r2);
  EXPECT_EQ(QueryRecName(&r1, nullptr, "Detail"), nullptr);
}

// Each case gives a keyword, the special value it carries or TK_INVALID, and the field it stands
// on. 7552 is the answer for a wrong usage and 7554 for a wrong shift or data class. Usage is
// checked first: the hidden field with shift Z gives 7552, not 7554.
TEST(KeywordQueries, UsageAndShiftOfAKeywordOnAField) {
  struct Case {
    const char* what;
    tokens keyword;
    tokens value;
    char usage;
    char shift;
    uint8_t dataClass;
    uint8_t flags;
    unsigned long result;
  };
  const Case cases[] = {
      {"hidden field, wrong shift too", TK_COLOR, TK_INVALID, 'H', 'Z', 0, 0, 7552},
      {"output field", TK_COLOR, TK_INVALID, 'O', 'A', 0, 0, 0},
      {"inherited keyword", TK_COLOR, TK_INVALID, 'H', 'A', 0, kInherited, 0},
      {"edit code on Y", TK_EDTCDE, TK_INVALID, 'O', 'Y', 1, 0, 0},
      {"edit code on X", TK_EDTCDE, TK_INVALID, 'O', 'X', 1, 0, 7554},
      {"edit code on character data", TK_EDTCDE, TK_INVALID, 'O', ' ', 0, 0, 7554},
      {"edit code on input", TK_EDTCDE, TK_INVALID, 'I', 'Y', 1, 0, 7552},
      {"CHECK(VN) on N", TK_CHECK, TK_VAL_VN, 'B', 'N', 0, 0, 0},
      {"CHECK(VN) on Y", TK_CHECK, TK_VAL_VN, 'B', 'Y', 0, 0, 7554},
      {"CHECK(LC) on numeric data", TK_CHECK, TK_VAL_LC, 'I', 'A', 1, 0, 7554},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ND_Keyword k{};
    k.token = c.keyword;
    k.nodeFlags = c.flags;
    ND_Field f{};
    f.fieldUse = c.usage;
    f.fieldShiftChar = c.shift;
    f.fieldDataCode = c.dataClass;
    f.decMark[0] = f.decMark[1] = ' ';
    EXPECT_EQ(ChkUsageAndShift(&k, c.value, &f), c.result);
  }
}

// Only some tokens have a display counterpart to map to. TK_PRTF_DATE, TK_PF_DFT, TK_LF_COLHDG and
// TK_PF_DATFMT come back unchanged, as does TK_DSPATR, so a caller cannot take the result to be a
// display token.
TEST(KeywordQueries, TokensOfOtherFileKindsMapToDisplayTokens) {
  struct Case {
    tokens from;
    tokens to;
  };
  const Case cases[] = {
      {TK_PF_ALIAS, TK_ALIAS},   {TK_LF_TEXT, TK_TEXT},     {TK_PRTF_EDTWRD, TK_EDTWRD},
      {TK_PF_REFFLD, TK_REFFLD}, {TK_PRTF_COLOR, TK_COLOR}, {TK_LF_VALUES, TK_VALUES},
      {TK_PRTF_DATE, TK_PRTF_DATE}, {TK_PF_DFT, TK_PF_DFT}, {TK_LF_COLHDG, TK_LF_COLHDG},
      {TK_PF_DATFMT, TK_PF_DATFMT}, {TK_DSPATR, TK_DSPATR},
  };
  for (const Case& c : cases) EXPECT_EQ(MapKwdToken(c.from), c.to) << c.from;
}

}  // namespace
