// End-of-run checks that read marks of single entries: the parameters a
// procedure receives by address, and, in a module without a main
// procedure, names whose export was asked for but not carried out.
#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/file/filedetails.h"

namespace rpgcheck {

namespace {

bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

std::uint32_t marks_of(dict_entry* e) {
  const def_info* info = e != nullptr && e->type == FIELD_NAME ? find_info(e) : nullptr;
  return info != nullptr ? info->marks : 0;
}

void report_at_definition(const char* id, dict_entry* e) {
  const std::string name = entry_name(e);
  file_report(id, e->def_col, e->def_len, e->def_stmt, name.c_str());
}

void check_prototype_entry(dict_entry* prototype) {
  if (prototype->type == PROTOTYPE_NAME && prototype->def_stmt != 0) check_prototype_parameters(prototype);
}

}  // namespace

void check_prototype_parameters(dict_entry* prototype) {
  for (dict_entry* field : prototype_interface_parameters(prototype)) {
    field = resolve_alias_entry(field);
    if (!is_defined(field) || (field->flags & IN_ERROR) != 0) continue;
    if ((marks_of(field) & MARK_BY_ADDRESS) == 0) continue;
    report_at_definition("RNF7309", field);
    field->flags |= IN_ERROR;
  }
}

void check_all_prototype_parameters() { visit_entries(check_prototype_entry); }

void check_nomain_exports() {
  if (!compile_options().nomain) return;
  for (const auto& [external, entry] : external_field_names()) {
    dict_entry* field = resolve_alias_entry(entry);
    if (field == nullptr) continue;
    const std::uint32_t marks = marks_of(field);
    if ((marks & MARK_EXPORT_REQUEST) != 0 && (marks & MARK_EXPORT_DONE) == 0)
      report_at_definition("RNF7539", field);
  }
}

}  // namespace rpgcheck
