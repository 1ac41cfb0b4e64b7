// Search arguments and file operands of file operations: factor 1 (a
// field, literal, figurative constant or key list) against the key the
// file declares or the key fields of its record format, and the result data
// structure and operation extenders of input and output operations.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/calc/opslots.h"

namespace rpgcheck {

struct format_key;
struct key_field_record;

// Key types of a file: what its statement declares for a search argument.
enum file_key_type : int {
  kKeyRecordNumber = 0, kKeyCharacter = 1, kKeyPacked = 2, kKeyDate = 3, kKeyTime = 4, kKeyTimestamp = 5,
  kKeyGraphic = 6, kKeyFormatFields = 7, kKeyNumeric = 8,
};
int file_key_type(dict_entry* file);

// A key's attributes against an operand's: 0 match, 1 length differs, 2
// type differs, 3 decimals differ, 4 CCSIDs differ. converted: the key field
// was converted by CVTOPT (a character operand may stand for it).
int compare_key_attributes(int key_type, std::uint32_t key_length, int key_decimals, std::int32_t key_ccsid,
                           int operand_type, std::uint32_t operand_length, int operand_decimals,
                           std::int32_t operand_ccsid, bool converted);

std::uint32_t key_operand_length(dict_entry* operand, dict_entry* file, int mode);
int check_search_argument(operand_check_state& state, dict_entry* factor1, const operand_span& factor1_span,
                          dict_entry* factor2, const operand_span& factor2_span, dict_entry* file);
int check_key_list_argument(operand_check_state& state, dict_entry* factor1, std::uint32_t factor1_classes,
                            dict_entry* factor2, dict_entry* file);
int compare_with_key_field(const format_key* key, dict_entry* operand, int operand_type, std::uint32_t message,
                           std::uint32_t operand_length, int operand_decimals);
void check_key_null_use(dict_entry* file, const format_key* key, key_field_record& kfld);
void check_argument_null_use(dict_entry* file, const format_key* key);
int reject_externally_described_file(operand_check_state& state, dict_entry* file, const operand_span& span);
int require_result_for_file(operand_check_state& state, dict_entry* file, const operand_span& span,
                            bool result_present);
int check_update_extender(operand_check_state& state, dict_entry* file);
int check_result_data_structure(operand_check_state& state, dict_entry* file, dict_entry* result,
                                const operand_span& span);

}  // namespace rpgcheck
