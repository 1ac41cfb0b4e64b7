// The state of one definition statement, shared by the statement check and
// its keyword handlers.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "rpg/rpglinecheck/checkstate.h"

namespace rlc {

enum definition_keyword {
  kAlign, kAlt, kAltseq, kAscend, kBased, kCcsid, kClass, kConst, kCtdata, kDatfmt, kDescend, kDim, kDtaara,
  kExport, kExtfld, kExtfmt, kExtname, kExtpgm, kExtproc, kFromfile, kImport, kInz, kLike, kLikeds, kNoopt,
  kOccurs, kOpdesc, kOptions, kOverlay, kPackeven, kPerrcd, kPrefix, kProcptr, kQualified, kStatic, kTemplate,
  kTimfmt, kTofile, kValue, kVarying, kDefinitionKeywords
};

// Data types and numeric subtypes.
enum data_type { kTypeNone, kTypeNumeric, kTypeCharacter, kTypeGraphic, kTypePointer, kTypeDate, kTypeTime,
                 kTypeTimestamp, kTypeProcPointer, kTypeUcs2, kTypeObject };
enum numeric_subtype { kZoned = 0, kPacked = 1, kBinary = 2, kInteger = 9, kUnsigned = 10, kFloat = 11,
                       kIndicator = 13, kTimestampSub = 14, kNoSubtype = 43 };
// Definition types.
enum definition_kind { kDefBlank, kDefStandalone, kDefConstant, kDefStructure, kDefPrototype, kDefInterface };

// OPTIONS values.
enum : std::uint8_t { kOptOmit = 1, kOptNopass = 2, kOptVarsize = 4, kOptString = 8, kOptRightadj = 16 };

struct definition_state {
  // definition_attrs
  int length_kind = 0;  // 0 none, 1 relative, 2 absolute
  bool length_given = false, decimals_given = false, positions_given = false, special_positions = false;
  int type = kTypeNone, subtype = kNoSubtype;
  bool type_letter = false;  // column 40 held a type
  std::int32_t length = 0, from = 0, to = 0, relative = 0, decimals = 0;

  name_record* name = nullptr;
  source_pos name_pos{};
  int kind = kDefBlank;
  bool ds_external = false, ds_status = false, ds_data_area = false, in_structure = false;
  bool external_subfield = false;
  int array_kind = 0;

  std::uint8_t seen[kDefinitionKeywords]{};
  std::uint8_t errors[kDefinitionKeywords]{};
  std::uint8_t once[kDefinitionKeywords]{};
  std::uint8_t duplicate[kDefinitionKeywords]{};
  source_pos pos[kDefinitionKeywords]{};

  std::uint8_t options = 0;
  source_pos option_pos[5]{};
  int extproc_form = 0, extproc_count = 0;
  bool java = false, constructor = false;
  name_record* extproc_class = nullptr;
  name_record* class_name = nullptr;
  char extfmt = 0;
  std::int32_t dim = 0;
  bool dim_number = false, dim_star = false;
  std::int32_t perrcd = 0;
  name_record* inz = nullptr;
  source_pos inz_pos{};
  bool inz_system = false, inz_procedure_address = false, inz_data_address = false;
  name_record* like = nullptr;
  name_record* overlay = nullptr;
  int data_area = 0;  // 1 *LDA, 2 *PDA
  std::uint16_t date_format = 0, time_format = 0;
  char date_separator = 0, time_separator = 0;
  bool date_format_given = false, time_format_given = false;
  std::unordered_map<const name_record*, std::uint8_t> roles;
  // The line whose fixed columns are checked (the keywords may read on).
  tele* main_line = nullptr;
  std::int32_t main_index = 0;
  bool return_value = false;  // prototype or interface columns 33-42 given
};
extern definition_state ds;

bool keyword_ok(int k);  // seen without error
const char* definition_keyword_name(int k);
void check_definition_keywords();
// The initial value against the attributes a LIKE name gave the definition.
void check_like_initial_value();

}  // namespace rlc
