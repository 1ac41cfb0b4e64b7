// End-of-run check of the addresses that initial values take: a pointer
// initialised with %ADDR(name) needs that name defined somewhere in the
// program, and one whose address it may take.
#include <string>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/file/filedetails.h"

namespace rpgcheck {

namespace {

// A data structure of one occurrence that carries the special-value mark
// has no address an initial value may take.
void check_defined_target(dict_entry* owner, dict_entry* target) {
  if (target->type != FIELD_NAME || target->field().shape != SHAPE_AGGREGATE || (target->flags & IN_ERROR) != 0)
    return;
  const def_info* info = find_info(target);
  if (info == nullptr || (info->marks & MARK_SPECIAL_VALUE) == 0) return;
  if (info->occurs > 1 || (info->ds_marks & DS_MULTIPLE) != 0) return;
  const std::string name = entry_name(target);
  file_report("RNF0341", owner->def_col, owner->def_len, owner->def_stmt, name.c_str());
}

void check_address_targets(dict_entry* owner) {
  if (owner->type != FIELD_NAME) return;
  for (const keyed_node* n = owner->field().keyed_nodes; n != nullptr; n = n->next) {
    dict_entry* target = resolve_alias_entry(n->entry);
    if (target == nullptr || target->namelen == 0) continue;
    if ((target->flags & DEFINED) != 0) {
      // The initial value uses the name: it is not a name nothing uses.
      target->flags |= REFERENCED;
      check_defined_target(owner, target);
      continue;
    }
    // Reported once: as undefined elsewhere, or here for an earlier pointer.
    if ((target->flags & (DEFINED | IN_ERROR)) != 0 || (target->flags2 & UNDEF_REPORTED) != 0) continue;
    const std::string name = entry_name(target);
    if (target->ref_stmt != 0)
      file_report("RNF7451", target->ref_col, target->ref_len, target->ref_stmt, name.c_str());
    else
      file_report("RNF7451", owner->def_col, owner->def_len, owner->def_stmt, name.c_str());
    target->flags |= IN_ERROR;
    target->flags2 |= UNDEF_REPORTED;
  }
}

}  // namespace

void check_initial_addresses() { visit_entries(check_address_targets); }

}  // namespace rpgcheck
