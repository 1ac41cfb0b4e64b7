// The checks of single operations that one calculation statement decides
// by itself, run as soon as its operands are read: literal values and
// special words of the operation's factors, extenders, resulting
// indicators, the order of operations in parameter and key lists, and the
// facts later checks need (parameter lists, data areas, subroutines).
// Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/calc/operationchecks.h"
#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// One PARM of a parameter list, kept for the end-of-run checks.
struct parm_record {
  dict_entry* factor1 = nullptr;
  dict_entry* factor2 = nullptr;
  dict_entry* result = nullptr;
  dict_entry* result_index = nullptr;
  std::uint32_t statement = 0;
  source_position factor1_at{}, factor2_at{}, result_at{};
  bool failed = false;
  // How the parameter is used; no statement sets it yet.
  std::uint8_t usage_kind = 0;
};
// A parameter of this use cannot be passed to a SPECIAL file's routine.
constexpr std::uint8_t kParmUsageNotForSpecialFile = 86;

// One KFLD of a key list.
struct key_field_record {
  dict_entry* result = nullptr;
  dict_entry* result_index = nullptr;
  dict_entry* factor2 = nullptr;
  std::uint32_t statement = 0;
};

// One field that DEFINE made a data area.
struct data_area_node {
  dict_entry* field = nullptr;
  char external_name[11] = {};  // blank padded to 10
  bool used = false;
};


// What the checks recorded, for the end-of-run checks.
const std::vector<parm_record>* parm_records_of(dict_entry* list);
// The parameter lists that PARMs were recorded for, in order of their first PARM.
const std::vector<dict_entry*>& parameter_lists();
dict_entry* entry_parm_list();
const std::vector<key_field_record>* key_fields_of(dict_entry* list);
const std::vector<data_area_node>& data_area_list();
// The field is no data area after all: out of the lists, its marks cleared.
void drop_data_area(dict_entry* field);
bool close_all_seen();

}  // namespace rpgcheck
