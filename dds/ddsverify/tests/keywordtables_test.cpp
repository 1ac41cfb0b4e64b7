// The keyword and parameter-value tables: order, ids, synonyms, telling
// rows of each file kind, the lists behind value tables, and the lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/scanstate.h"

namespace {

struct Table {
  const char* name;
  const keyword_table* entries;
  int count;
  unsigned firstToken;
};

const Table kTables[] = {
    {"display", keyword, KEYWORD_COUNT, TK_ALARM},
    {"printer", TF_keyword, TF_KEYWORD_COUNT, TK_PRTF_ALIAS},
    {"physical", PF_keyword, PF_KEYWORD_COUNT, TK_PF_ABSVAL},
    {"logical", LF_keyword, LF_KEYWORD_COUNT, TK_LF_ABSVAL},
};

// Synonyms and the token they carry.
struct Synonym {
  const keyword_table* table;
  const char* name;
  unsigned token;
};
const Synonym kSynonyms[] = {
    {keyword, "AUTO", TK_CHECK},         {keyword, "CMP", TK_COMP},
    {keyword, "ROLLDOWN", TK_PAGEUP},    {keyword, "ROLLUP", TK_PAGEDOWN},
    {keyword, "SETOFF", TK_SETOF},       {TF_keyword, "MAPVAL", TK_MAPVAL},
    {PF_keyword, "CMP", TK_PF_COMP},     {LF_keyword, "CMP", TK_LF_COMP},
};

unsigned synonymToken(const keyword_table* table, const char* name) {
  for (const Synonym& s : kSynonyms)
    if (s.table == table && std::strcmp(s.name, name) == 0) return s.token;
  return 0;
}

TEST(KeywordTables, SortedWithUnknownLastAndIdsByPosition) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    for (int i = 0; i + 2 < t.count; ++i)
      EXPECT_LT(std::strcmp(t.entries[i].name, t.entries[i + 1].name), 0) << t.entries[i].name;
    const keyword_table& unknown = t.entries[t.count - 1];
    EXPECT_STREQ(unknown.name, "UNKNOWN");
    EXPECT_EQ(unknown.levels, 0xFFFF);
    EXPECT_EQ(unknown.options, 0x0005);
    EXPECT_EQ(unknown.minParms, 0);
    EXPECT_EQ(unknown.maxParms, 32767);
    for (int i = 0; i < t.count; ++i) {
      const keyword_table& e = t.entries[i];
      SCOPED_TRACE(e.name);
      EXPECT_LE(std::strlen(e.name), 10u);
      EXPECT_LE(e.minParms, e.maxParms);
      const unsigned synonym = synonymToken(t.entries, e.name);
      EXPECT_EQ(e.token, synonym ? synonym : t.firstToken + i);
      EXPECT_TRUE(e.extraFlags == 1 || e.extraFlags == 3);
    }
  }
}

TEST(KeywordTables, NamesMatchTheTokenVocabulary) {
  // Every non-synonym entry is reached back by its id.
  for (const Table& t : kTables)
    for (int i = 0; i < t.count; ++i)
      EXPECT_EQ(KeywordEntryOfToken(t.firstToken + i), &t.entries[i]);
  EXPECT_EQ(KeywordEntryOfToken(0), nullptr);
  EXPECT_EQ(KeywordEntryOfToken(TK_PF_START), nullptr);
  EXPECT_STREQ(keyword[TK_CHGINPDFT - 1].name, "CHGINPDFT");
  EXPECT_EQ(TK_CHGINPDFT, 69);
}

// Rows given for each file kind, checked field by field.
struct Row {
  const keyword_table* table;
  int count;
  const char* name;
  uint16_t levels, options;
  int16_t minParms, maxParms;
  uint8_t kinds, usages;
  uint16_t types, extra;
  const par_table* parms;
};

const Row kRows[] = {
    {keyword, KEYWORD_COUNT, "ALARM", 0x2022, 0x0011, 0, 0, 0x00, 0x00, 0x0000, 3, nullptr},
    {keyword, KEYWORD_COUNT, "AUTO", 0x4E04, 0x0001, 1, 2, 0x0D, 0x0F, 0x7FFF, 3, auto_par},
    {keyword, KEYWORD_COUNT, "CHECK", 0x5EF7, 0x0001, 1, 10, 0x0D, 0x0F, 0x7FFF, 3, check_par},
    {keyword, KEYWORD_COUNT, "DSPSIZ", 0x0001, 0x0010, 1, 6, 0x00, 0x00, 0x0000, 1, nullptr},
    {keyword, KEYWORD_COUNT, "ERASE", 0x2022, 0x0001, 1, 20, 0x00, 0x00, 0x0000, 3, nullptr},
    {keyword, KEYWORD_COUNT, "VALUES", 0x0E04, 0x0010, 1, 100, 0x0D, 0x09, 0x7F7F, 3, nullptr},
    {keyword, KEYWORD_COUNT, "WINDOW", 0x2022, 0x0004, 1, 6, 0x00, 0x00, 0x0000, 3, window_par},
    {keyword, KEYWORD_COUNT, "HLPARA", 0x0088, 0x0004, 1, 4, 0x00, 0x00, 0x0000, 1, hlpara_par},
    {TF_keyword, TF_KEYWORD_COUNT, "BARCODE", 0x0004, 0x0010, 1, 8, 0x0F, 0x06, 0x4003, 3, TF_barcode_par},
    {TF_keyword, TF_KEYWORD_COUNT, "DFNLIN", 0x0002, 0x0001, 4, 4, 0x00, 0x00, 0x0000, 3, TF_dfnlin_par},
    {TF_keyword, TF_KEYWORD_COUNT, "SKIPB", 0x0007, 0x0011, 1, 1, 0x0F, 0x06, 0x7083, 3, nullptr},
    {PF_keyword, PF_KEYWORD_COUNT, "DATFMT", 0x0004, 0x0010, 1, 1, 0x0D, 0x08, 0x0020, 1, PF_datfmt_par},
    {PF_keyword, PF_KEYWORD_COUNT, "UNIQUE", 0x0001, 0x0010, 0, 1, 0x00, 0x00, 0x0000, 1, PF_unique_par},
    {PF_keyword, PF_KEYWORD_COUNT, "VARLEN", 0x0004, 0x0010, 0, 1, 0x09, 0x08, 0x3C18, 1, nullptr},
    {LF_keyword, LF_KEYWORD_COUNT, "COMP", 0x0024, 0x3D7F, 2, 2, 0x0D, 0x08, 0x3C0F, 1, LF_comp_par},
    {LF_keyword, LF_KEYWORD_COUNT, "JFILE", 0x0002, 0x0010, 2, 32, 0x00, 0x00, 0x0000, 1, nullptr},
    {LF_keyword, LF_KEYWORD_COUNT, "SST", 0x0004, 0x0010, 2, 3, 0x0D, 0x81, 0x3C18, 1, nullptr},
};

TEST(KeywordTables, GivenRowsOfEachFileKind) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    const keyword_table* e = Schkytab(r.name, r.table, r.count);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e, &UnknownKwEntry);
    EXPECT_EQ(e->levels, r.levels);
    EXPECT_EQ(e->options, r.options);
    EXPECT_EQ(e->minParms, r.minParms);
    EXPECT_EQ(e->maxParms, r.maxParms);
    EXPECT_EQ(e->fieldKinds, r.kinds);
    EXPECT_EQ(e->usages, r.usages);
    EXPECT_EQ(e->dataTypes, r.types);
    EXPECT_EQ(e->extraFlags, r.extra);
    EXPECT_EQ(e->parms, r.parms);
  }
}

TEST(KeywordTables, AutoIsACheckKeywordWithItsOwnValues) {
  EXPECT_STREQ(keyword[67].name, "CHECK");
  EXPECT_STREQ(keyword[9].name, "AUTO");
  EXPECT_EQ(keyword[9].token, TK_CHECK);
  EXPECT_EQ(keyword[9].parms, auto_par);
  std::string values;
  for (const par_table* v = auto_par; v->name; ++v) values += std::string(v->name) + " ";
  EXPECT_EQ(values, "RA RAB RAZ ");
}

TEST(KeywordTables, ValueListsBehindTheirTable) {
  // MSGID's special value, then the message-file kinds.
  const par_table* kinds = ParListAfter(msgid_par, 1);
  ASSERT_NE(kinds, nullptr);
  EXPECT_STREQ(kinds[0].name, "*USR1");
  EXPECT_STREQ(kinds[5].name, "*SYS2");
  EXPECT_EQ(kinds[6].name, nullptr);
  // WDWTITLE: positions, then title parts, attributes and colours.
  EXPECT_STREQ(ParListAfter(wdwtitle_par, 1)[0].name, "*TEXT");
  EXPECT_STREQ(ParListAfter(wdwtitle_par, 2)[0].name, "BL");
  EXPECT_STREQ(ParListAfter(wdwtitle_par, 3)[0].name, "BLU");
  EXPECT_EQ(ParListAfter(wdwtitle_par, 4)[0].name, nullptr);
  EXPECT_STREQ(ParListAfter(chcavail_par, 2)[6].name, "PNK");
}

TEST(KeywordTables, CommandKeyValuesCarryCodes) {
  auto codeOf = [](const par_table* table, const char* name) -> int {
    for (const par_table* v = table; v->name; ++v)
      if (std::strcmp(v->name, name) == 0) return v->token;
    return -1;
  };
  EXPECT_EQ(codeOf(moubtn_par, "*SRD"), 18);
  EXPECT_EQ(codeOf(moubtn_par, "CA01"), 1);
  EXPECT_EQ(codeOf(moubtn_par, "CF24"), 48);
  EXPECT_EQ(codeOf(moubtn_par, "E15"), 71);
  EXPECT_EQ(codeOf(moubtn_par, "*NOQUEUE"), TK_STAR_NOQUEUE);
  EXPECT_EQ(codeOf(pshbtnchc_par, "*SPACEB"), 320);
  EXPECT_EQ(codeOf(pshbtnchc_par, "CLEAR"), 55);
  EXPECT_EQ(codeOf(TF_barcode_par, "*WIDTH"), TK_PRTF_STAR_WIDTH);
  EXPECT_EQ(codeOf(TF_color_par, "BRN"), TK_PRTF_VAL_BRN);
}

TEST(KeywordLookup, FindsKnownNamesAndStandsInForUnknownOnes) {
  struct Case {
    const char* name;
    const keyword_table* table;
    int count;
    unsigned token;  // 0: no entry at all
  };
  const Case cases[] = {
      {"ALARM", keyword, KEYWORD_COUNT, TK_ALARM},
      {"WRDWRAP", keyword, KEYWORD_COUNT, TK_WRDWRAP},
      {"AUTO", keyword, KEYWORD_COUNT, TK_CHECK},
      {"CHECKX", keyword, KEYWORD_COUNT, TK_UNKNOWN},
      {"CHEC", keyword, KEYWORD_COUNT, TK_UNKNOWN},
      {"UNKNOWN", keyword, KEYWORD_COUNT, TK_UNKNOWN},
      {"FOO", TF_keyword, TF_KEYWORD_COUNT, TK_UNKNOWN},
      {"SPACEB", TF_keyword, TF_KEYWORD_COUNT, TK_PRTF_SPACEB},
      {"ZONE", LF_keyword, LF_KEYWORD_COUNT, TK_LF_ZONE},
      {"alarm", keyword, KEYWORD_COUNT, 0},
      {"*NONE", keyword, KEYWORD_COUNT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const keyword_table* e = Schkytab(c.name, c.table, c.count);
    if (!c.token) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->token, c.token);
    if (e == &UnknownKwEntry) {
      EXPECT_STREQ(UnknownKwName, c.name);
    }
  }
}

}  // namespace
