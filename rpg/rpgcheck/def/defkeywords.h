// The keyword area of a definition statement. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"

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
  // A parameter that is a built-in call whose value varies at run time.
  bool varying_call[kDefinitionKeywordCount][kMaxKeywordParams];
  std::uint32_t words[kDefinitionKeywordCount];  // bit per word of a word list
  // What the DTAARA and PREFIX parameters gave.
  dict_entry* data_area;       // the data area's entry ("!" and its name)
  bool local_data_area;        // DTAARA(*LDA)
  bool program_data_area;      // DTAARA(*PDA)
  std::string prefix;
  int prefix_replace;          // leading characters the prefix replaces (0-9)
  // EXTPROC: 1 a procedure name, 2 *CL/*CWIDEN/*CNOWIDEN, 3 *JAVA; the
  // linkage number (1 *JAVA, 2 *CNOWIDEN, 3 *CWIDEN, 4 *CL); a constructor.
  // The texts of EXTNAME (file, record format) and EXTFLD, upper-cased.
  std::string extname_file;
  std::string extname_format;
  std::string extfld;
  int extproc_linkage;
  int extproc_linkage_number;
  bool extproc_constructor;
  // INZ(%ADDR(name(i:j:k))): the addressed entry and its index values (1 when
  // not given).
  dict_entry* inz_address_target;
  std::uint32_t inz_address_indexes[3];
};

// Checks the DTAARA, PREFIX, FROMFILE and TOFILE parameters of the current
// definition and records what they give.
void check_dtaara_prefix_parameters();
// Checks the EXTPROC parameters of a prototype: the linkage word, the
// procedure name, and a Java method's class and method names.
void check_extproc_parameters();

const char* definition_keyword_name(int keyword);
definition_keyword_state& definition_keywords();
// Parses the keyword area of the current definition statement for a kind.
void parse_definition_keywords(int kind);
// A keyword counts as given when it was met and not rejected.
inline bool keyword_given(const definition_keyword_state& s, int k) { return s.met[k] && !s.rejected[k]; }

}  // namespace rpgcheck
