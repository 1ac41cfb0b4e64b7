// Entries that the design model binds by name: the facts of one keyword of
// the vocabulary, and the check of one keyword pasted into a design.
#include <cstring>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/scanstate.h"
#include "dds/ddsverify/sourcetext.h"
#include "forms/formmodel/verifierentries.h"
#include "platform/win/exports.h"

namespace {

struct Vocabulary {
  DDS_TYPES kind;
  unsigned first;
};
constexpr Vocabulary kVocabularies[] = {
    {DDS_DSPF, TK_ALARM}, {DDS_PRTF, TK_PRTF_ALIAS}, {DDS_PF, TK_PF_ABSVAL}, {DDS_LF, TK_LF_ABSVAL}};

// The designer's node kinds: file 1, record 2, field 4, key 8, join 16,
// select/omit 32, help 64.
uint8_t nodeKindsOf(DDS_TYPES kind, uint16_t levels) {
  uint8_t kinds = 0;
  switch (kind) {
    case DDS_DSPF:
      if (levels & LVL_DSP_FILE) kinds |= 1;
      if (levels & LVL_DSP_RECORD) kinds |= 2;
      if (levels & LVL_DSP_FIELD) kinds |= 4;
      if (levels & LVL_DSP_HELP) kinds |= 64;
      break;
    case DDS_PRTF:
      if (levels & LVL_PRT_FILE) kinds |= 1;
      if (levels & LVL_PRT_RECORD) kinds |= 2;
      if (levels & LVL_PRT_FIELD) kinds |= 4;
      break;
    default:
      if (levels & LVL_DB_FILE) kinds |= 1;
      if (levels & LVL_DB_RECORD) kinds |= 2;
      if (levels & LVL_DB_FIELD) kinds |= 4;
      if (levels & LVL_DB_KEY) kinds |= 8;
      if (levels & LVL_DB_JOIN) kinds |= 16;
      if (levels & LVL_DB_SLTOMT) kinds |= 32;
      break;
  }
  return kinds;
}

// The field masks of a keyword or of one of its values in the designer's
// bits (see KWDFIELDMASKS).
template <class Entry>
void fieldMasksOf(DDS_TYPES kind, const Entry& e, LUMOKWDFACTS* facts) {
  facts->recordKinds = 0xFF;
  if (kind == DDS_DSPF) {
    facts->recordKinds = 0;
    const struct {
      uint16_t level;
      uint8_t bit;
    } records[] = {{0x0004, 16}, {0x0200, 1}, {0x0400, 2}, {0x0800, 4}, {0x0080, 8}, {0x1000, 32}};
    for (const auto& r : records)
      if (e.levels & r.level) facts->recordKinds = static_cast<uint8_t>(facts->recordKinds | r.bit);
  }
  const struct {
    uint8_t usages;
    uint8_t bit;
  } usages[] = {{KU_INPUT, 1},  {KU_BLANK | KU_OUTPUT, 2}, {KU_BLANK | KU_BOTH | KU_NEITHER, 4},
                {KU_HIDDEN, 8}, {KU_MESSAGE, 16},          {KU_PROGRAM, 32}};
  for (const auto& u : usages)
    if (e.usages & u.usages) facts->usages = static_cast<uint8_t>(facts->usages | u.bit);
  // Keyboard shifts restrict display files only.
  facts->shifts = 0xFFFF;
  if (kind == DDS_DSPF) {
    facts->shifts = 0;
    const struct {
      uint16_t shift;
      uint16_t bit;
    } shifts[] = {{SH_A, 1},   {SH_N, 2},   {SH_S, 4},   {SH_X, 8},     {SH_Y, 16},    {SH_W, 32},   {SH_I, 64},
                  {SH_F, 128}, {SH_D, 256}, {SH_M, 512}, {SH_J, 2048}, {SH_E, 4096}, {SH_O, 8192}, {SH_G, 16384}};
    for (const auto& sh : shifts)
      if (e.dataTypes & sh.shift) facts->shifts = static_cast<uint16_t>(facts->shifts | sh.bit);
  }
  // Constants; named fields of character data (character, graphic, double-
  // byte capable); named fields of any other data type, as the verifier's
  // usage and shift check tells them apart. Date, time and timestamp fields
  // are written as character data in display and printer files: either
  // kind of data takes them.
  constexpr uint32_t kConstants = 1 | 2 | 4 | 8 | 16 | 32 | 512;
  constexpr uint32_t kCharacter = 64 | 65536 | 8192 | 16384 | 32768;
  constexpr uint32_t kOtherData = 128 | 256 | 1024 | 2048 | 4096 | 8192 | 16384 | 32768;
  if (e.fieldKinds & KFK_CONSTANT) facts->fieldKinds |= kConstants;
  if (e.fieldKinds & KFK_NAMED) {
    if (e.fieldKinds & KFK_CHARACTER) facts->fieldKinds |= kCharacter;
    if (e.fieldKinds & KFK_NUMERIC) facts->fieldKinds |= kOtherData;
  }
}

}  // namespace

extern "C" {

PLAT_EXPORT int lumoKeywordFacts(unsigned token, LUMOKWDFACTS* facts) {
  if (!facts) return 0;
  for (const Vocabulary& v : kVocabularies) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(v.kind, &count);
    if (!table || token < v.first || token >= v.first + static_cast<unsigned>(count)) continue;
    const keyword_table& entry = table[token - v.first];
    std::memset(facts, 0, sizeof *facts);
    std::strncpy(facts->name, entry.name ? entry.name : "", sizeof facts->name - 1);
    facts->fileKind = static_cast<uint8_t>(v.kind);
    facts->unknown = token == v.first + static_cast<unsigned>(count) - 1 ? 1 : 0;
    facts->nodeKinds = facts->unknown ? 0x7F : nodeKindsOf(v.kind, entry.levels);
    facts->condFlags = static_cast<uint8_t>(((entry.options & KWO_OPTION_INDICATORS) ? 1 : 0) |
                                            ((entry.options & KWO_DSPSIZ_CONDITION) ? 2 : 0));
    facts->minParms = entry.minParms;
    facts->maxParms = entry.maxParms;
    if (facts->unknown) {
      facts->recordKinds = 0xFF;
      facts->usages = 0xFF;
      facts->shifts = 0xFFFF;
      facts->fieldKinds = 0xFFFFFFFFu;
    } else {
      fieldMasksOf(v.kind, entry, facts);
    }
    return 1;
  }
  return 0;
}

PLAT_EXPORT int lumoKeywordValueFacts(unsigned token, unsigned valueToken, LUMOKWDFACTS* facts) {
  if (!lumoKeywordFacts(token, facts) || facts->unknown) return 0;
  for (const Vocabulary& v : kVocabularies) {
    int count = 0;
    const keyword_table* table = KeywordTableOfKind(v.kind, &count);
    if (!table || token < v.first || token >= v.first + static_cast<unsigned>(count)) continue;
    for (const par_table* value = table[token - v.first].parms; value && value->name; ++value) {
      if (value->token != valueToken) continue;
      facts->recordKinds = facts->usages = 0;
      facts->shifts = 0;
      facts->fieldKinds = 0;
      fieldMasksOf(v.kind, *value, facts);
      return 1;
    }
  }
  return 0;
}

PLAT_EXPORT const char* lumoValueName(unsigned keywordToken, unsigned valueToken) {
  if (const char* name = KeywordValueName(keywordToken, static_cast<int>(valueToken))) return name;
  // A selection field's layout groups ((*NUMCOL 2), (*GUTTER 3)) are the
  // values of the keyword's second list.
  if (keywordToken == TK_SNGCHCFLD || keywordToken == TK_MLTCHCFLD || keywordToken == TK_PSHBTNFLD) {
    const keyword_table* entry = KeywordEntryOfToken(keywordToken);
    if (const par_table* v = entry ? ValueEntryOfToken(ParListAfter(entry->parms, 1), static_cast<int>(valueToken)) : nullptr)
      return v->name;
  }
  // A value of a group's sub-list: MNUBARSEP's (*COLOR BLU).
  return SourceValueName(static_cast<int>(keywordToken), static_cast<int>(valueToken));
}

PLAT_EXPORT int lumoPastedKWDVerifier(const char* designName, ND_File* file, ND_Keyword* keyword,
                                      anynode* owner) {
  ddsFileInfo info;
  info.sourceName = IString(designName ? designName : "");
  return lumoKWDVerifier(&info, file, keyword, owner);
}

}  // extern "C"
