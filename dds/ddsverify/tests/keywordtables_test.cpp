// The keyword and parameter-value tables: order, ids, synonyms, telling
// rows of each file kind, the lists behind value tables, and the lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/scanstate.h"

namespace {

// One keyword table with the number of its rows, the UNKNOWN row included. The id of a row is
// firstToken plus its index, so the order of the rows is part of what the tables promise.
struct Table {
  const char* name;
  const keyword_table* entries;
  int count;
  unsigned firstToken;
};

// The four file kinds have tables of their own, and the same name may carry a different token in
// each.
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
// A synonym keeps its own row and position, but its token is that of another row. AUTO stands at
// index 9 of the display table, yet carries TK_CHECK. A new synonym has to be added here, or the
// id check below takes its token for a wrong one.
const Synonym kSynonyms[] = {
    {keyword, "AUTO", TK_CHECK},         {keyword, "CMP", TK_COMP},
    {keyword, "ROLLDOWN", TK_PAGEUP},    {keyword, "ROLLUP", TK_PAGEDOWN},
    {keyword, "SETOFF", TK_SETOF},       {TF_keyword, "MAPVAL", TK_MAPVAL},
    {PF_keyword, "CMP", TK_PF_COMP},     {LF_keyword, "CMP", TK_LF_COMP},
};

// The table is compared as well as the name, because CMP is in three tables with three different
// tokens. The result 0 means "not a synonym"; no row has the id 0.
unsigned synonymToken(const keyword_table* table, const char* name) {
  for (const Synonym& s : kSynonyms)
    if (s.table == table && std::strcmp(s.name, name) == 0) return s.token;
  return 0;
}

TEST(KeywordTables, SortedWithUnknownLastAndIdsByPosition) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    // The bound leaves out the last pair, since UNKNOWN stands at the end whatever its name: in
    // the display table it follows WRDWRAP. The strict comparison also rules out a name that
    // occurs twice.
    for (int i = 0; i + 2 < t.count; ++i)
      EXPECT_LT(std::strcmp(t.entries[i].name, t.entries[i + 1].name), 0) << t.entries[i].name;
    const keyword_table& unknown = t.entries[t.count - 1];
    EXPECT_STREQ(unknown.name, "UNKNOWN");
    // All level bits are set and 0 to 32767 parameters are allowed, so neither the place nor the
    // parameter count can turn an unknown keyword down.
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
      // For an ordinary row the token follows from the position. A row put in or taken out shifts
      // the ids of the rows behind it, and the token constants have to move along.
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
  // TK_PF_START belongs to no row; the physical table begins at TK_PF_ABSVAL.
  EXPECT_EQ(KeywordEntryOfToken(TK_PF_START), nullptr);
  // Display ids begin at 1, so the row of id 69 is at index 68. The fixed number makes a shifted
  // id show up even when table and constants have moved together.
  EXPECT_STREQ(keyword[TK_CHGINPDFT - 1].name, "CHGINPDFT");
  EXPECT_EQ(TK_CHGINPDFT, 69);
}

// Rows given for each file kind, checked field by field.
struct Row {
  // An expected row, compared in full. The value table is compared by address, so an equal copy
  // would not pass; null means that the keyword has no value table.
  const keyword_table* table;
  int count;
  const char* name;
  uint16_t levels, options;
  int16_t minParms, maxParms;
  uint8_t kinds, usages;
  uint16_t types, extra;
  const par_table* parms;
};

// The level word is a sum of places: 0x2022 of WINDOW is 0x0002 plus 0x0020, the ordinary and the
// control record, plus 0x2000. AUTO and CHECK share a token but differ in parameter limits, 2
// against 10, and in their value tables, so they cannot be exchanged.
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
  // The indexes are written out on purpose: CHECK at 67 and AUTO at 9 both carry TK_CHECK, so the
  // token alone does not tell which of the two rows was used.
  EXPECT_STREQ(keyword[67].name, "CHECK");
  EXPECT_STREQ(keyword[9].name, "AUTO");
  EXPECT_EQ(keyword[9].token, TK_CHECK);
  EXPECT_EQ(keyword[9].parms, auto_par);
  std::string values;
  // A row with a null name ends the list. Each value adds a blank after itself, hence the blank at
  // the end of the expected text.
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
  // Behind the colours there is an empty list: the pointer can be read, but its first name is
  // already null.
  EXPECT_EQ(ParListAfter(wdwtitle_par, 4)[0].name, nullptr);
  EXPECT_STREQ(ParListAfter(chcavail_par, 2)[6].name, "PNK");
}

TEST(KeywordTables, CommandKeyValuesCarryCodes) {
  // Gives -1 for a name that is not in the table, which none of the expected codes is, so a
  // missing value fails the comparison.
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
  // An upper-case name that is not in the table, longer or shorter than a real one, gets
  // TK_UNKNOWN. A lower-case name or one that starts with '*' gets no entry at all, so callers
  // have to expect null as well.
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

// Every name of every table (but the UNKNOWN row out of order at its end)
// finds its own entry, also through a part of the table; a name that differs from an entry in one character,
// or by one character more or less, finds the entry of that name or none.
// Long names reach past the two words a look-up compares first.
TEST(KeywordLookup, EveryNameFindsItsEntryAndNoNearMissFindsIt) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    // The half count shows that the look-up keeps to the count it is given and still finds the
    // rows at the edges of the shorter range.
    for (int count : {t.count, t.count / 2}) {
      for (int i = 0; i < count; ++i) {
        const std::string name = t.entries[i].name;
        // Only the UNKNOWN row at the end of the full table is passed over; the half count never
        // gets that far.
        if (i == t.count - 1) continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(Schkytab(name.c_str(), t.entries, count), &t.entries[i]);
        std::vector<std::string> misses = {name + "X", name.substr(0, name.size() - 1)};
        for (size_t at = 0; at < name.size(); ++at) {
          std::string changed = name;
          changed[at] = changed[at] == 'Q' ? 'R' : 'Q';
          misses.push_back(changed);
        }
        for (const std::string& miss : misses) {
          const keyword_table* e = Schkytab(miss.c_str(), t.entries, count);
          ASSERT_NE(e, nullptr) << miss;
          // A near miss may be a keyword in its own right: SETOFF without its last letter is
          // SETOF. The entry found then has to carry exactly the name that was looked up.
          if (e != &UnknownKwEntry) {
            EXPECT_STREQ(e->name, miss.c_str());
          }
        }
      }
    }
    const std::string longName = std::string(t.entries[0].name) + "ABCDEFGHIJKLMNOPQRS";
    EXPECT_EQ(Schkytab(longName.c_str(), t.entries, t.count), &UnknownKwEntry);
  }
}


// ---- Where each keyword may stand ------------------------------------------
//
// The rows of the tables against what DDS says of each keyword and where the
// scanners and the display-file rules use it. A row edit that contradicts a
// line here turns into a false report (or a missed one) on real sources.

// Display-file level bits.
constexpr uint16_t kFile = 0x0001, kRecord = 0x0002, kField = 0x0004, kHelp = 0x0008;
// The places are single bits, so one row can allow several of them: CHECK has 0x5EF7, which leaves
// out help (0x0008), the menu-bar record (0x0100) and 0x2000.
constexpr uint16_t kSflRecord = 0x0010, kCtlRecord = 0x0020, kMsgRecord = 0x0040, kUserRecord = 0x0080;
constexpr uint16_t kMenuRecord = 0x0100, kSflField = 0x0200, kCtlField = 0x0400, kMsgField = 0x0800;
constexpr uint16_t kMenuField = 0x1000, kNotInPulldown = 0x2000, kSelectionField = 0x4000;
// These masks add up to 0x01F2 for records and 0x1E04 for fields. The file and help bits are in
// neither.
constexpr uint16_t kAnyRecord = kRecord | kSflRecord | kCtlRecord | kMsgRecord | kUserRecord | kMenuRecord;
constexpr uint16_t kAnyField = kField | kSflField | kCtlField | kMsgField | kMenuField;
constexpr uint16_t kFields = kField | kSflField | kCtlField;  // fields of records that show fields
// Field kinds and usages.
constexpr uint8_t kNamed = 0x01, kConst = 0x02, kNumeric = 0x04, kChar = 0x08;
// Input and both together are 0x09, the usages of VALUES. The value 0x0F takes in the first four
// and leaves out hidden fields.
constexpr uint8_t kInput = 0x01, kBlank = 0x02, kOutput = 0x04, kBoth = 0x08, kHidden = 0x10;

// What is expected of a display keyword, as a minimum: a level, kind or usage bit that is named in
// neither allowed nor refused is not checked, and a 0 for kinds or usages checks nothing. The
// parameter limits have to match exactly.
struct Placement {
  const char* name;
  uint16_t allowed;  // level bits that must all be set
  uint16_t refused;  // level bits that must be clear
  int indicators;    // 1 option indicators allowed, 0 refused, -1 either
  int16_t minParms, maxParms;
  uint8_t kinds;   // field-kind bits that must be set
  uint8_t usages;  // usage bits that must be set
};

// Synonyms such as SETOF and SETOFF are listed one by one, because each has a row of its own that
// could be changed without the other.
const Placement kDisplayPlacements[] = {
    // The override keywords of PUTOVR stand on the fields they override.
    {"OVRATR", kRecord | kCtlRecord | kFields, 0, 1, 0, 0, kNamed | kConst | kNumeric | kChar, kInput | kOutput | kBoth},
    {"OVRDTA", kRecord | kCtlRecord | kFields, 0, 1, 0, 0, kNamed | kConst | kNumeric | kChar, kOutput | kBoth | kBlank},
    {"SFLCSRPRG", kSflField, 0, -1, 0, 0, kNamed | kNumeric | kChar, kInput | kOutput | kBoth},
    // The identifier that HLPARA(*CNST n) names stands on a constant.
    {"HLPID", kField | kSflField | kCtlField, kFile | kRecord, -1, 1, 1, kConst, kBlank},
    {"WRDWRAP", kFile | kRecord | kSflRecord | kCtlRecord | kFields, 0, -1, 0, 0, kNamed | kChar, kInput | kBoth},
    {"HLPFULL", kFile | kHelp, 0, -1, 0, 0, 0, 0},
    // Push buttons and selection fields are numeric (Y) fields.
    {"CHCAVAIL", kFields | kSelectionField, 0, 1, 1, 2, kNamed | kNumeric, kInput | kBoth},
    {"CHCSLT", kFields | kSelectionField, 0, 1, 1, 2, kNamed | kNumeric, kInput | kBoth},
    {"CHCUNAVAIL", kFields | kSelectionField, 0, 1, 1, 2, kNamed | kNumeric, kInput | kBoth},
    {"RTNCSRLOC", kRecord | kCtlRecord, 0, 0, 2, 5, 0, 0},
    {"TEXT", kFile | kAnyRecord | kAnyField | kSelectionField, kNotInPulldown | kHelp, 0, 1, 1,
     kNamed | kConst | kNumeric | kChar, kInput | kBlank | kOutput | kBoth | kHidden},
    // The control field of a selection-list subfile, and the scroll field of
    // its control record, are hidden fields without parameters.
    {"SFLCHCCTL", kSflField, 0, 0, 0, 2, kNamed | kNumeric, kHidden},
    {"SFLSCROLL", kCtlField, 0, -1, 0, 0, kNamed | kNumeric, kHidden},
    // Date (L) and time (T) fields are of a non-character data class, and
    // may be hidden.
    {"DATFMT", kFields, 0, 0, 1, 1, kNamed | kNumeric | kChar, kInput | kOutput | kBoth | kHidden},
    {"DATSEP", kFields, 0, 0, 1, 1, kNamed | kNumeric | kChar, kInput | kOutput | kBoth | kHidden},
    {"TIMFMT", kFields, 0, 0, 1, 1, kNamed | kNumeric | kChar, kInput | kOutput | kBoth | kHidden},
    {"TIMSEP", kFields, 0, 0, 1, 1, kNamed | kNumeric | kChar, kInput | kOutput | kBoth | kHidden},
    {"MAPVAL", kFields, 0, -1, 1, 100, kNamed | kNumeric | kChar, kInput | kOutput | kBoth},
    // Parameters a user may leave out, or add.
    {"DUP", kFields, 0, 1, 0, 2, kNamed, kInput | kBoth},
    {"HOME", kFile | kRecord | kCtlRecord, 0, 1, 0, 2, 0, 0},
    {"CLEAR", kFile | kRecord | kCtlRecord, 0, 1, 0, 2, 0, 0},
    {"SETOF", kRecord | kCtlRecord, 0, 1, 1, 2, 0, 0},
    {"SETOFF", kRecord | kCtlRecord, 0, 1, 1, 2, 0, 0},
    {"CHKMSGID", kFields, 0, -1, 2, 3, kNamed, kInput | kBoth},
    {"PRINT", kFile | kRecord | kCtlRecord, 0, 1, 0, 2, 0, 0},
    {"DSPRL", kFile, kAnyField, -1, 0, 0, 0, 0},
    {"INDTXT", kFile | kRecord | kSflRecord | kCtlRecord | kFields, 0, 0, 2, 2, kNamed | kConst, 0},
    {"CHRID", kFile | kRecord | kSflRecord | kCtlRecord | kFields, 0, -1, 0, 0, kNamed | kChar, 0},
    {"NOCCSID", kFile | kRecord | kSflRecord | kCtlRecord | kFields, 0, -1, 0, 0, kNamed | kChar, 0},
    {"ENTFLDATR", kFile | kRecord | kCtlRecord | kFields, 0, 1, 0, 3, kNamed, kInput | kBoth},
    // Subfile, message-subfile, user-defined and menu-bar keywords.
    {"SFL", kRecord, 0, -1, 0, 0, 0, 0},
    {"SFLEND", kCtlRecord, kRecord | kSflRecord, 1, 0, 2, 0, 0},
    {"SFLMSGRCD", kMsgRecord, kRecord | kCtlRecord, 0, 1, 1, 0, 0},
    {"SFLNXTCHG", kSflField, 0, 1, 0, 0, kNamed, kInput | kBoth},
    {"USRDFN", kRecord | kUserRecord, 0, -1, 0, 0, 0, 0},
    {"MNUBAR", kMenuRecord, kRecord, -1, 0, 1, 0, 0},
    {"MNUBARCHC", kMenuField, 0, 1, 3, 4, kNamed | kNumeric, kInput | kBoth},
    {"MNUBARSEP", kMenuField, 0, 1, 0, 3, kNamed | kNumeric, kInput | kBoth},
    {"SNGCHCFLD", kField | kCtlField | kSelectionField, 0, -1, 0, 7, kNamed | kNumeric, kInput | kBoth},
    {"MLTCHCFLD", kField | kCtlField | kSelectionField, 0, -1, 0, 5, kNamed | kNumeric, kInput | kBoth},
    {"PSHBTNFLD", kField | kCtlField | kSelectionField, 0, -1, 0, 3, kNamed | kNumeric, kInput | kBoth},
    {"PSHBTNCHC", kField | kCtlField | kSelectionField, 0, 1, 2, 4, kNamed | kNumeric, kInput | kBoth},
};

const keyword_table* displayEntry(const char* name) {
  const keyword_table* e = Schkytab(name, keyword, KEYWORD_COUNT);
  return e == &UnknownKwEntry ? nullptr : e;
}

TEST(KeywordTables, DisplayRowsAllowWhereTheKeywordStands) {
  for (const Placement& p : kDisplayPlacements) {
    SCOPED_TRACE(p.name);
    const keyword_table* e = displayEntry(p.name);
    ASSERT_NE(e, nullptr);
    // The bits wanted must all be there, not just some. WRDWRAP asks for 0x0637, so a row that
    // lost only the control-field bit 0x0400 would fail.
    EXPECT_EQ(e->levels & p.allowed, p.allowed) << std::hex << e->levels;
    // SFLEND must have the control-record bit 0x0020 but neither 0x0002 nor 0x0010, so it stays
    // off ordinary and subfile records.
    EXPECT_EQ(e->levels & p.refused, 0) << std::hex << e->levels;
    // The value -1 leaves the option bit open; 0 and 1 demand that it is clear or set.
    if (p.indicators >= 0) { EXPECT_EQ((e->options & 0x0001) != 0, p.indicators == 1); }
    EXPECT_EQ(e->minParms, p.minParms);
    EXPECT_EQ(e->maxParms, p.maxParms);
    EXPECT_EQ(e->fieldKinds & p.kinds, p.kinds) << std::hex << int(e->fieldKinds);
    EXPECT_EQ(e->usages & p.usages, p.usages) << std::hex << int(e->usages);
  }
}

// The keywords the display-file rules check at each level: the table must
// let the scanner take them there (file 0x0001; record any of 0x01F2; field
// any of 0x1E04; help 0x0008).
TEST(KeywordTables, DisplayRowsAllowEveryLevelTheRulesCheck) {
  // One common bit is enough here, unlike in Placement. The lists do not say which kind of record
  // or field takes the keyword, only that the level is not closed to it altogether.
  struct Level {
    const char* what;
    uint16_t anyOf;
    std::vector<const char*> names;
  };
  // A keyword checked at several levels stands in each of their lists: CHECK is under file, record
  // and field. When a rule starts to look for a keyword at a new level, its name belongs in that
  // list.
  const Level levels[] = {
      {"file", kFile,
       {
    "ALTHELP", "ALTPAGEDWN", "ALTPAGEUP", "ALWGPH", "CA01", "CA24", "CF01", "CF24", "CHECK",
    "CHGINPDFT", "CLEAR", "CSRINPONLY", "DSPRL", "DSPSIZ", "ERRSFL", "HELP", "HLPDOC", "HLPFULL",
    "HLPPNLGRP", "HLPRCD", "HLPRTN", "HLPSCHIDX", "HLPSHELF", "HLPTITLE", "HOME", "IGCCNV",
    "INDARA", "INVITE", "MNUBARSW", "MNUCNL", "MOUBTN", "MSGALARM", "MSGLOC", "OPENPRT", "PAGEDOWN",
    "PAGEUP", "PASSRCD", "PRINT", "REF", "ROLLDOWN", "ROLLUP", "USRDSPMGT", "VALNUM", "VLDCMDKEY",
    "WDWBORDER", "WRDWRAP"
       }},
      {"record", kAnyRecord,
       {
    "ALARM", "ALTNAME", "ALWGPH", "ALWROL", "ASSUME", "BLINK", "CA01", "CA24", "CF01", "CF24",
    "CHANGE", "CHECK", "CHGINPDFT", "CLEAR", "CLRL", "CSRINPONLY", "CSRLOC", "DSPMOD", "ERASE",
    "ERASEINP", "FRCDTA", "GETRETAIN", "HELP", "HLPCLR", "HLPCMDKEY", "HLPRTN", "HLPSEQ",
    "HLPTITLE", "HOME", "INDTXT", "INVITE", "INZINP", "INZRCD", "KEEP", "LOCK", "LOGINP", "LOGOUT",
    "MDTOFF", "MNUBAR", "MNUBARDSP", "MNUBARSW", "MNUCNL", "MOUBTN", "MSGALARM", "OVERLAY",
    "OVRATR", "OVRDTA", "PAGEDOWN", "PAGEUP", "PRINT", "PROTECT", "PULLDOWN", "PUTOVR", "PUTRETAIN",
    "RETCMDKEY", "RETKEY", "RETLCKSTS", "RMVWDW", "ROLLDOWN", "ROLLUP", "RTNCSRLOC", "RTNDTA",
    "SETOF", "SETOFF", "SFL", "SFLCLR", "SFLCSRRRN", "SFLCTL", "SFLDLT", "SFLDROP", "SFLDSP",
    "SFLDSPCTL", "SFLEND", "SFLENTER", "SFLFOLD", "SFLINZ", "SFLLIN", "SFLMLTCHC", "SFLMODE",
    "SFLMSG", "SFLMSGID", "SFLMSGRCD", "SFLNXTCHG", "SFLPAG", "SFLRNA", "SFLRTNSEL", "SFLSIZ",
    "SFLSNGCHC", "SLNO", "TEXT", "UNLOCK", "USRDFN", "USRRSTDSP", "VALNUM", "VLDCMDKEY",
    "WDWBORDER", "WDWTITLE", "WINDOW", "WRDWRAP"
       }},
      {"field", kField | kSflField | kCtlField | kMsgField | kMenuField,
       {
    "ALIAS", "BLANKS", "BLKFOLD", "CHANGE", "CHCACCEL", "CHCAVAIL", "CHCCTL", "CHCSLT",
    "CHCUNAVAIL", "CHECK", "CHGINPDFT", "CHKMSGID", "CHOICE", "CHRID", "CMP", "CNTFLD", "COLOR",
    "COMP", "DATE", "DATFMT", "DATSEP", "DFT", "DFTVAL", "DLTCHK", "DLTEDT", "DSPATR", "DUP",
    "EDTCDE", "EDTMSK", "EDTWRD", "ENTFLDATR", "ERRMSG", "ERRMSGID", "FLDCSRPRG", "FLTFIXDEC",
    "FLTPCN", "HLPID", "IGCALTTYP", "INDTXT", "MAPVAL", "MLTCHCFLD", "MNUBARCHC", "MNUBARSEP",
    "MSGCON", "MSGID", "NOCCSID", "OVRATR", "OVRDTA", "PSHBTNCHC", "PSHBTNFLD", "PUTRETAIN",
    "RANGE", "REFFLD", "SFLCHCCTL", "SFLCSRPRG", "SFLMSGKEY", "SFLPGMQ", "SFLRCDNBR", "SFLROLVAL",
    "SFLSCROLL", "SNGCHCFLD", "SYSNAME", "TEXT", "TIME", "TIMFMT", "TIMSEP", "USER", "VALNUM",
    "VALUES", "WRDWRAP"
       }},
      {"help", kHelp, {
    "HLPARA", "HLPBDY", "HLPDOC", "HLPEXCLD", "HLPPNLGRP", "HLPRCD"
       }},
  };
  for (const Level& l : levels)
    for (const char* name : l.names) {
      // The level is part of the trace because the same name can fail in one list and pass in
      // another.
      SCOPED_TRACE(std::string(l.what) + " " + name);
      const keyword_table* e = displayEntry(name);
      ASSERT_NE(e, nullptr);
      // For ALARM, 0x2022 and 0x01F2 have 0x0022 in common, so it passes as a record keyword. The
      // file mask 0x0001 would leave 0, and the scanner could not take it there.
      EXPECT_NE(e->levels & l.anyOf, 0) << std::hex << e->levels;
    }
}

// Printer bits: file, record and field level; option indicators.
constexpr uint16_t kPFile = 0x0001, kPRecord = 0x0002, kPField = 0x0004;

// The expected printer row. Levels and the two kind bits have to match exactly; the usages are a
// minimum. Kinds and usages are 0 for keywords that do not stand on a field.
struct PrinterRow {
  const char* name;
  uint16_t levels;
  int indicators;
  int16_t minParms, maxParms;
  uint8_t kinds;   // named 0x01, constant 0x02
  uint8_t usages;  // blank and O
};

// Every printer keyword as the printer scanner relies on it.
const PrinterRow kPrinterRows[] = {
    {"ALIAS", kPField, 0, 1, 1, kNamed, kBlank|kOutput},
    {"BARCODE", kPField, 0, 1, 8, kNamed|kConst, kBlank|kOutput},
    {"BLKFOLD", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"BOX", kPRecord, 1, 5, 6, 0, 0},  // the line colour is optional
    {"CDEFNT", kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"CHRID", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"CHRSIZ", kPRecord|kPField, 0, 2, 2, kNamed|kConst, kBlank|kOutput},
    {"COLOR", kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"CPI", kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"CVTDTA", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"DATE", kPField, 0, 0, 2, kConst, kBlank|kOutput},
    {"DATFMT", kPField, 0, 1, 1, kNamed, kBlank|kOutput},
    {"DATSEP", kPField, 0, 1, 1, kNamed, kBlank|kOutput},
    {"DFNCHR", kPFile|kPRecord, 1, 2, 100, 0, 0},
    {"DFNLIN", kPRecord, 1, 4, 4, 0, 0},
    {"DFT", kPField, 0, 1, 1, kConst, kBlank|kOutput},
    {"DLTEDT", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"DRAWER", kPRecord, 1, 1, 1, 0, 0},
    {"EDTCDE", kPField, 0, 1, 2, kNamed|kConst, kBlank|kOutput},
    {"EDTWRD", kPField, 0, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"ENDPAGE", kPRecord, 1, 0, 0, 0, 0},
    {"FLTFIXDEC", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"FLTPCN", kPField, 0, 1, 1, kNamed, kBlank|kOutput},
    {"FNTCHRSET", kPRecord|kPField, 0, 2, 2, kNamed|kConst, kBlank|kOutput},
    {"FONT", kPRecord|kPField, 1, 1, 2, kNamed|kConst, kBlank|kOutput},
    {"GDF", kPRecord, 1, 7, 7, 0, 0},
    {"HIGHLIGHT", kPRecord|kPField, 1, 0, 0, kNamed|kConst, kBlank|kOutput},
    {"IGCALTTYP", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"IGCANKCNV", kPField, 0, 0, 0, kNamed, kBlank|kOutput},
    {"IGCCDEFNT", kPRecord|kPField, 1, 1, 1, kNamed, kBlank|kOutput},
    {"IGCCHRRTT", kPRecord|kPField, 0, 0, 0, kNamed|kConst, kBlank|kOutput},
    {"INDARA", kPFile, 0, 0, 0, 0, 0},
    {"INDTXT", kPFile|kPRecord|kPField, 0, 2, 2, kNamed|kConst, kBlank|kOutput},
    {"LINE", kPRecord, 1, 5, 6, 0, 0},  // the line colour is optional
    {"LPI", kPRecord, 0, 1, 1, 0, 0},
    {"MAPVAL", kPField, 0, 1, 100, kNamed, kBlank|kOutput},
    {"MSGCON", kPField, 0, 3, 3, kConst, kBlank|kOutput},
    {"OVERLAY", kPRecord, 1, 3, 3, 0, 0},
    {"PAGNBR", kPField, 1, 0, 0, kConst, kBlank|kOutput},
    {"PAGRTT", kPRecord, 1, 1, 1, 0, 0},
    {"PAGSEG", kPRecord, 1, 3, 3, 0, 0},
    {"POSITION", kPField, 1, 2, 2, kNamed, kBlank|kOutput},
    {"PRTQLTY", kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"REF", kPFile, 0, 1, 2, 0, 0},
    {"REFFLD", kPField, 0, 1, 2, kNamed, kBlank|kOutput},
    {"SKIPA", kPFile|kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"SKIPB", kPFile|kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"SPACEA", kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"SPACEB", kPRecord|kPField, 1, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"TEXT", kPRecord|kPField, 0, 1, 1, kNamed|kConst, kBlank|kOutput},
    {"TIME", kPField, 0, 0, 0, kConst, kBlank|kOutput},
    {"TIMFMT", kPField, 0, 1, 1, kNamed, kBlank|kOutput},
    {"TIMSEP", kPField, 0, 1, 1, kNamed, kBlank|kOutput},
    {"TRNSPY", kPField, 0, 0, 0, kNamed|kConst, kBlank|kOutput},
    {"TXTRTT", kPField, 1, 1, 1, kNamed, kBlank|kOutput},
    {"UNDERLINE", kPField, 1, 0, 0, kNamed|kConst, kBlank|kOutput},
};

TEST(KeywordTables, PrinterRowsAsTheScannerReliesOnThem) {
  // One row for each printer keyword except UNKNOWN. A keyword added to the table fails here until
  // its row is added too, so it cannot slip in unchecked.
  ASSERT_EQ(std::size(kPrinterRows), static_cast<size_t>(TF_KEYWORD_COUNT - 1));
  for (const PrinterRow& r : kPrinterRows) {
    SCOPED_TRACE(r.name);
    const keyword_table* e = Schkytab(r.name, TF_keyword, TF_KEYWORD_COUNT);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e, &UnknownKwEntry);
    // Only the three printer levels are compared; a higher bit in the word would not be noticed.
    EXPECT_EQ(e->levels & 0x0007, r.levels);
    // SKIPB has options 0x0011 and so takes option indicators, while BARCODE with 0x0010 does not.
    EXPECT_EQ((e->options & 0x0001) != 0, r.indicators == 1);
    EXPECT_EQ(e->minParms, r.minParms);
    EXPECT_EQ(e->maxParms, r.maxParms);
    // The kinds of BARCODE are 0x0F, and the mask leaves 0x03, named and constant. The numeric and
    // character bits are not looked at here.
    EXPECT_EQ(e->fieldKinds & 0x03, r.kinds);
    EXPECT_EQ(e->usages & r.usages, r.usages);
  }
}

// Logical-file bits: file, record, field, key field, join, select/omit.
constexpr uint16_t kLFile = 0x0001, kLRecord = 0x0002, kLField = 0x0004, kLKey = 0x0008, kLJoin = 0x0010,
                   kLSelect = 0x0020;

// The expected logical-file row. Nothing is masked, so an extra level or option bit fails just as
// a missing one does.
struct LogicalRow {
  const char* name;
  uint16_t levels;
  uint16_t options;
  int16_t minParms, maxParms;
};

// Parameter limits can differ from those of the same keyword in another file kind: VARLEN takes
// none here but up to one in the physical table. CMP and COMP are separate rows with the same
// values and have to be changed together.
const LogicalRow kLogicalRows[] = {
    {"ABSVAL", kLKey, 0x0010, 0, 0},
    {"ALIAS", kLField, 0x0010, 1, 1},
    {"ALL", kLSelect, 0x0010, 0, 0},
    {"ALTSEQ", kLFile, 0x0010, 1, 2},
    {"CHECK", kLField, 0x0000, 1, 4},
    {"CHKMSGID", kLField, 0x0010, 2, 3},
    {"CMP", kLField|kLSelect, 0x3D7F, 2, 2},
    {"COLHDG", kLField, 0x0010, 1, 3},
    {"COMP", kLField|kLSelect, 0x3D7F, 2, 2},
    {"CONCAT", kLField, 0x0010, 2, 32766},
    {"DATFMT", kLField, 0x0010, 1, 1},
    {"DATSEP", kLField, 0x0010, 1, 1},
    {"DESCEND", kLKey, 0x0010, 0, 0},
    {"DIGIT", kLKey, 0x0010, 0, 0},
    {"DYNSLT", kLFile, 0x0010, 0, 0},
    {"EDTCDE", kLField, 0x0010, 1, 2},
    {"EDTWRD", kLField, 0x0010, 1, 1},
    {"FCFO", kLFile, 0x0010, 0, 0},
    {"FIFO", kLFile, 0x0010, 0, 0},
    {"FLTPCN", kLField, 0x0010, 1, 1},
    {"FORMAT", kLRecord, 0x0010, 1, 1},
    {"JDFTVAL", kLFile, 0x0010, 0, 0},
    {"JDUPSEQ", kLJoin, 0x0000, 1, 2},
    {"JFILE", kLRecord, 0x0010, 2, 32},
    {"JFLD", kLJoin, 0x0000, 2, 2},
    {"JOIN", kLJoin, 0x0010, 2, 2},
    {"JREF", kLField, 0x0010, 1, 1},
    {"LIFO", kLFile, 0x0010, 0, 0},
    {"NOALTSEQ", kLKey, 0x0010, 0, 0},
    {"PFILE", kLRecord, 0x0000, 1, 32},
    {"RANGE", kLField|kLSelect, 0x3D7F, 2, 2},
    {"REFACCPTH", kLFile, 0x0010, 1, 1},
    {"REFSHIFT", kLField, 0x0010, 1, 1},
    {"RENAME", kLField, 0x0010, 1, 1},
    {"SIGNED", kLKey, 0x0010, 0, 0},
    {"SST", kLField, 0x0010, 2, 3},
    {"TEXT", kLRecord|kLField, 0x0010, 1, 1},
    {"TIMFMT", kLField, 0x0010, 1, 1},
    {"TIMSEP", kLField, 0x0010, 1, 1},
    {"TRNTBL", kLField, 0x0010, 1, 1},
    {"UNIQUE", kLFile, 0x0010, 0, 1},
    {"UNSIGNED", kLKey, 0x0010, 0, 0},
    {"VALUES", kLField|kLSelect, 0x3D7F, 1, 100},
    {"VARLEN", kLField, 0x0010, 0, 0},
    {"ZONE", kLKey, 0x0010, 0, 0},
};

TEST(KeywordTables, LogicalRowsAsTheScannerReliesOnThem) {
  // As with the printer table, each keyword but UNKNOWN needs its row here. The sizes are compared
  // before the loop, since the loop alone would not miss a keyword left out of the list.
  ASSERT_EQ(std::size(kLogicalRows), static_cast<size_t>(LF_KEYWORD_COUNT - 1));
  for (const LogicalRow& r : kLogicalRows) {
    SCOPED_TRACE(r.name);
    const keyword_table* e = Schkytab(r.name, LF_keyword, LF_KEYWORD_COUNT);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e, &UnknownKwEntry);
    // The whole word counts: COMP must be exactly 0x0024, field and select/omit.
    EXPECT_EQ(e->levels, r.levels);
    // Compared as one value and not bit by bit, so a change to one option bit in the table has to
    // be repeated in this list.
    EXPECT_EQ(e->options, r.options);
    EXPECT_EQ(e->minParms, r.minParms);
    EXPECT_EQ(e->maxParms, r.maxParms);
  }
}

}  // namespace
