// End-of-run checks of single entries that only the whole program decides:
// the fields a key list names, the keywords of a file that name other
// entries or features, and the external names of IMPORT and EXPORT fields.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr int kKeyListType = 7;

bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

// A message naming `named` at the definition of `at`.
void report_named_at(const char* id, const dict_entry* at, const dict_entry* named) {
  const std::string name = entry_name(named);
  file_report(id, at->def_col, at->def_len, at->def_stmt, name.c_str());
}

void check_key_list(dict_entry* list) {
  if (list->type != kKeyListType || !is_defined(list)) return;
  const std::vector<key_field_record>* fields = key_fields_of(list);
  if (fields == nullptr) return;
  for (const key_field_record& k : *fields) {
    dict_entry* e = resolve_alias_entry(k.result);
    // A name nothing defines is reported as undefined; one defined as
    // something other than a field cannot be a key.
    if (!is_defined(e) || e->type == FIELD_NAME) continue;
    report_named_at("RNF7082", list, e);
    // The search-argument checks pass the refused key field by.
    const_cast<key_field_record&>(k).result = nullptr;
  }
}

// A message naming `named` at the file's keyword.
void report_at_keyword(const char* id, dict_entry* file, int keyword, const dict_entry* named,
                       const dict_entry* second = nullptr) {
  const std::string name = entry_name(named), other = entry_name(second);
  const source_position at = file_keyword_at(file, keyword);
  file_report(id, at.column, at.length, at.statement, name.c_str(), second != nullptr ? other.c_str() : nullptr);
}

}  // namespace

void check_rrn_field(dict_entry* file, dict_entry* field) {
  field = resolve_alias_entry(field);
  if (field == nullptr || (field->flags & IN_ERROR) != 0) return;
  const char* id = nullptr;
  if (is_defined(field) && field->type == FIELD_NAME) {
    const field_member& m = field->field();
    if (m.shape == SHAPE_ARRAY || m.shape == SHAPE_TABLE) id = "RNF7087";
    else if (m.data_class != CLASS_NUMERIC || m.decimals != 0) id = "RNF7006";
  } else if (is_defined(field)) {
    id = "RNF7006";
  } else {
    id = (field->flags & REFERENCED) != 0 ? "RNF7004" : "RNF7003";
  }
  if (id == nullptr) return;
  report_at_keyword(id, file, kKwRecno, field);
  field->flags |= IN_ERROR;  // reported: no later message about it
}

void check_device_keywords(dict_entry* file) {
  file_details& d = details_of(file);
  // Indicators saved for the device must lie below its response indicators.
  if (d.saveind != 0 && d.indicator_area == 'Y' && d.lowest_response_indicator != 0 &&
      d.saveind >= d.lowest_response_indicator) {
    report_at_keyword("RNF7100", file, kKwSaveind, file);
    mark_file_reported(file);
  }
  if (d.saveds != nullptr) {
    dict_entry* ds = resolve_alias_entry(d.saveds);
    if (!(is_defined(ds) && ds->type == FIELD_NAME && ds->field().shape == SHAPE_AGGREGATE))
      report_at_keyword("RNF7101", file, kKwSaveds, ds);
  }
}

void check_shared_keywords(dict_entry* file) {
  const file_member& f = file_of(file);
  file_details& d = details_of(file);
  if (d.related != nullptr && d.related->type == FILE_NAME) {
    file_details& r = details_of(d.related);
    if (((d.flags | r.flags) & kFlagUsropn) != 0) {
      d.flags |= kFlagUsropn;
      r.flags |= kFlagUsropn;
    }
  }
  if (f.device != kDeviceSpecial || d.plist == nullptr) return;
  dict_entry* list = resolve_alias_entry(d.plist);
  if (list == nullptr) return;
  if (list->type != PLIST_NAME) {
    report_at_keyword("RNF7267", file, kKwPlist, list);
    return;
  }
  const std::vector<parm_record>* parms = parm_records_of(list);
  if (parms == nullptr) return;
  for (const parm_record& p : *parms) {
    if (p.usage_kind != kParmUsageNotForSpecialFile) continue;
    report_at_keyword("RNF7265", file, kKwPlist, list, file);
    break;
  }
  if (parms->size() >= 252) report_at_keyword("RNF7613", file, kKwPlist, list, file);
}

void check_export_names() {
  const std::vector<std::string> procedures = exported_procedure_names();
  std::string main_name;
  if (!compile_options().nomain)
    for (char ch : state().member) main_name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const auto& [external, entry] : external_field_names()) {
    dict_entry* field = resolve_alias_entry(entry);
    def_info* info = field != nullptr ? find_info(field) : nullptr;
    if (info == nullptr || (info->marks & (MARK_EXPORTED | MARK_IMPORTED)) == 0) continue;
    // The main procedure and the exported procedures take their names as
    // symbols the module defines: a field can neither export one too nor
    // import it from elsewhere.
    if ((main_name.empty() || external != main_name) &&
        std::find(procedures.begin(), procedures.end(), external) == procedures.end())
      continue;
    const bool imported = (info->marks & MARK_IMPORTED) != 0;
    const std::string name = entry_name(field);
    file_report(imported ? "RNF7312" : "RNF7313", field->def_col, field->def_len, field->def_stmt, name.c_str(),
                external.c_str());
    info->marks &= imported ? ~MARK_IMPORTED : ~MARK_EXPORTED;
  }
}

void check_key_lists() { visit_entries(check_key_list); }

}  // namespace rpgcheck
