// Entries that the design model binds by name: the facts of one keyword of
// the vocabulary, and the check of one keyword pasted into a design.
#include <cstring>

#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/scanstate.h"
#include "forms/formmodel/verifierentries.h"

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

}  // namespace

extern "C" {

int lumoKeywordFacts(unsigned token, LUMOKWDFACTS* facts) {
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
    return 1;
  }
  return 0;
}

const char* lumoValueName(unsigned keywordToken, unsigned valueToken) {
  return KeywordValueName(keywordToken, static_cast<int>(valueToken));
}

int lumoPastedKWDVerifier(const char* designName, ND_File* file, ND_Keyword* keyword,
                                      anynode* owner) {
  ddsFileInfo info;
  info.sourceName = IString(designName ? designName : "");
  return lumoKWDVerifier(&info, file, keyword, owner);
}

}  // extern "C"
