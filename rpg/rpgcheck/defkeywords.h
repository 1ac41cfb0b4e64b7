// The keyword area of a definition statement. Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/dictionary.h"

namespace rpgcheck {

// Keyword indexes; TEMPLATE follows the classic 39.
enum definition_keyword : int {
  kKwAlign = 0, kKwAlt, kKwAltseq, kKwAscend, kKwBased, kKwCcsid, kKwClass, kKwConst, kKwCtdata, kKwDatfmt,
  kKwDescend, kKwDim, kKwDtaara, kKwExport, kKwExtfld, kKwExtfmt, kKwExtname, kKwExtpgm, kKwExtproc, kKwFromfile,
  kKwImport, kKwInz, kKwLike, kKwLikeds, kKwNoopt, kKwOccurs, kKwOpdesc, kKwOptions, kKwOverlay, kKwPackeven,
  kKwPerrcd, kKwPrefix, kKwProcptr, kKwQualified, kKwStatic, kKwTimfmt, kKwTofile, kKwValue, kKwVarying,
  kKwTemplate,
  kDefinitionKeywordCount,
};

// Kinds of definition, selecting the keywords accepted.
enum definition_kind : int {
  kKindStandalone = 0, kKindDataStructure = 1, kKindSubfield = 2, kKindExternalSubfield = 3, kKindConstant = 4,
  kKindPrototype = 5, kKindInterface = 6, kKindParameter = 7,
};

constexpr int kMaxKeywordParams = 4;

// The keywords met on one definition and what their parameters gave.
struct definition_keyword_state {
  std::uint16_t met[kDefinitionKeywordCount];
  std::uint16_t rejected[kDefinitionKeywordCount];
  std::uint16_t repeated[kDefinitionKeywordCount];
  source_position positions[kDefinitionKeywordCount];
  dict_entry* values[kDefinitionKeywordCount][kMaxKeywordParams];
  source_position value_positions[kDefinitionKeywordCount][kMaxKeywordParams];
  int counts[kDefinitionKeywordCount];
  std::uint32_t words[kDefinitionKeywordCount];  // bit per word of a word list
};

const char* definition_keyword_name(int keyword);
definition_keyword_state& definition_keywords();
// Parses the keyword area of the current definition statement for a kind.
void parse_definition_keywords(int kind);
// A keyword counts as given when it was met and not rejected.
inline bool keyword_given(const definition_keyword_state& s, int k) { return s.met[k] && !s.rejected[k]; }

}  // namespace rpgcheck
