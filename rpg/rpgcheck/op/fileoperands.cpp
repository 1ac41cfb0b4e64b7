// The operand checks of a file operation during the calculation analysis:
// the statement's operands and error bits handed to the search-argument and
// file-operand rules, the error bits taken back.
#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/op/searchargs.h"

namespace rpgcheck {

namespace {
// The N extender (no record lock) needs an update file.
constexpr std::uint16_t kExtenderN = 0x4;
}  // namespace

void check_file_operation_operands(dict_entry* file, dict_entry* format) {
  calc_now& c = current_calc();
  operand_check_state st;
  st.operation = c.operation;
  st.error_bits = c.errors;
  if (c.extenders & kExtenderN) {
    st.extender_flags = kExtenderNeedsUpdateFile;
    st.extender_span = c.position;
  }
  const std::uint32_t flags = opcode_table[c.operation].operation_flags;
  const source_position& factor2_at = group_slot(kGroupFactor2);
  int changed = 0;
  if (flags & operation_flag::kResultStructure)
    changed |= check_result_data_structure(st, file, c.operand[kGroupResult], group_slot(kGroupResult));
  if (flags & operation_flag::kInputOperation) {
    changed |= require_result_for_file(st, file, factor2_at, c.operand[kGroupResult] != nullptr);
    changed |= check_update_extender(st, file);
  }
  // WRITE and UPDATE of an externally described file name one of its
  // record formats; only the file's own name in factor 2 is refused.
  if (flags & operation_flag::kOutputOperation)
    changed |= reject_externally_described_file(st, c.operand[kGroupFactor2], factor2_at);
  if (flags & operation_flag::kSearchArgument)
    changed |= check_search_argument(st, c.operand[kGroupFactor1], group_slot(kGroupFactor1),
                                     format != nullptr ? format : file, factor2_at, file);
  if (changed != 0 || st.error_bits != c.errors) {
    c.errors = st.error_bits;
    c.changed = true;
  }
}

}  // namespace rpgcheck
