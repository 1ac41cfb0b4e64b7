/*
 * Gathers the dictionary entries, sorts them by first use and reports the undefined ones; a flag
 * on the entry prevents a second message, whichever of the two functions is called first.
 */
#include "rpg/rpgcheck/end/undefnames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/file/undefinedname.h"
#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {

namespace {

std::vector<dict_entry*>& candidates() {
  static std::vector<dict_entry*> list;
  return list;
}

void collect(dict_entry* e) { candidates().push_back(e); }

}  // namespace

bool report_undefined_entry(dict_entry* e) {
  if (e == nullptr || (e->flags2 & UNDEF_REPORTED) != 0 || !is_undefined_name(e)) return false;
  const std::string name(e->name, e->namelen);
  const char* values[] = {name.c_str()};
  issue_message(rpgmsg::kNotDefined, e->ref_col, e->ref_len, e->ref_stmt, 1, values);
  e->flags2 |= UNDEF_REPORTED;
  return true;
}

void report_undefined_names() {
  if (description_missing()) return;
  // Reported in the order of their first uses.
  candidates().clear();
  visit_entries(collect);
  std::vector<dict_entry*> list;
  // The swap leaves the shared list empty, ready for another run.
  list.swap(candidates());
  // Entries with the same statement and column keep the order in which they were visited.
  std::stable_sort(list.begin(), list.end(), [](const dict_entry* a, const dict_entry* b) {
    return a->ref_stmt != b->ref_stmt ? a->ref_stmt < b->ref_stmt : a->ref_col < b->ref_col;
  });
  for (dict_entry* e : list) report_undefined_entry(e);
}

}  // namespace rpgcheck
