// End-of-run notes: what the program defines and never uses, record formats
// nothing names, files whose description asks for more than the program
// gives, and whether the program can end at all. These are notes: a valid
// program may get them.
#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/end/endchecks.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/def/procspec.h"

namespace rpgcheck {

namespace {

constexpr int kKeyListType = 7;

bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

// Entries used under another name: the structures and subfields a
// qualified name passes through (its uses mark the qualified entry), and
// the sources of LIKE and LIKEDS with the subfields LIKEDS copies.
struct used_elsewhere {
  std::set<const dict_entry*> entries;
  std::set<std::string> names;
};
used_elsewhere& used() {
  static used_elsewhere u;
  return u;
}

void collect_used(dict_entry* e) {
  if ((e->flags & REFERENCED) != 0 && e->type == FIELD_NAME) {
    const std::string name = entry_name(e);
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      used().names.insert(name.substr(0, dot));
    const std::size_t last = name.rfind('.');
    if (last != std::string::npos) used().names.insert(name.substr(last + 1));
  }
  const def_info* info = e->type == FIELD_NAME ? find_info(e) : nullptr;
  if (info == nullptr) return;
  if (dict_entry* like = resolve_alias_entry(info->like_source)) used().entries.insert(like);
  dict_entry* source = resolve_alias_entry(info->likeds_source);
  if (source == nullptr) return;
  used().entries.insert(source);
  const def_info* si = source->type == FIELD_NAME ? find_info(source) : nullptr;
  for (dict_entry* sub = si != nullptr ? si->first_sub : nullptr; sub != nullptr;) {
    used().entries.insert(sub);
    const def_info* next = find_info(sub);
    sub = next != nullptr ? next->next_sub : nullptr;
  }
}

// RNF7031 once for an entry defined by a statement and never referenced.
void note_unreferenced(dict_entry* e) {
  if ((e->flags & (REFERENCED | IN_ERROR)) != 0 || (e->flags2 & UNREF_REPORTED) != 0 || e->def_stmt == 0) return;
  if (used().entries.count(e) != 0 || used().names.count(entry_name(e)) != 0) return;
  e->flags2 |= UNREF_REPORTED;
  // An array loaded from or written to a file names that file instead.
  array_facts facts{};
  if (e->type == FIELD_NAME && find_array_facts(e, facts)) {
    dict_entry* file = facts.from_file != nullptr ? facts.from_file : facts.to_file;
    if (file != nullptr && is_defined(file)) {
      const std::string file_name = entry_name(file);
      const char* values[] = {file_name.c_str()};
      issue_message(rpgmsg::kUnusedArrayFile, e->def_col, e->def_len, e->def_stmt, 1, values);
      return;
    }
  }
  const std::string name = entry_name(e);
  report_unreferenced_entry(name.c_str(), e->type, entry_position{e->def_stmt, e->def_col, e->def_len});
}

void check_unreferenced(dict_entry* e) {
  if (!is_defined(e) || e->namelen == 0 || e->name[0] == '*') return;
  switch (e->type) {
    case FIELD_NAME:
      // Special words and named indicators are the system's, not the program's.
      if ((e->field().item_flags & (ITEM_SPECIAL_WORD | ITEM_NAMED_INDICATOR)) != 0) return;
      note_unreferenced(e);
      break;
    case SUBROUTINE_NAME:
    case LABEL_NAME:
    case EXCEPT_NAME:
    case kKeyListType:
      note_unreferenced(e);
      break;
    case PROTOTYPE_NAME: {
      // The main procedure (its interface is here) and an exported
      // procedure are called from outside the module.
      const std::vector<std::string> exported = exported_procedure_names();
      if (!prototype_has_interface(e) && std::find(exported.begin(), exported.end(), entry_name(e)) == exported.end())
        note_unreferenced(e);
      break;
    }
    case PLIST_NAME:
      // The program's entry list is used by whoever calls the program.
      if (e != entry_parm_list()) note_unreferenced(e);
      break;
    default:
      break;
  }
}

// A record format of a full-procedural file that no statement names.
void check_record_format(dict_entry* format) {
  if (format->type != FORMAT_NAME || !is_defined(format) || (format->flags & (REFERENCED | IN_ERROR)) != 0) return;
  dict_entry* file = format_of(format).file;
  if (file == nullptr || (file->flags & IN_ERROR) != 0 || file_reported(file)) return;
  const std::uint8_t designation = file_of(file).designation;
  if (designation == kDesignationPrimary || designation == kDesignationSecondary) return;
  file_report("RNF7066", 0, 0, format->def_stmt, entry_name(format).c_str());
}

}  // namespace

void check_file_notes(dict_entry* file) {
  const file_member& f = file_of(file);
  const std::uint32_t statement = f.statement;
  const std::string name = entry_name(file);
  // A primary or secondary file is read by the cycle through its input
  // specifications.
  if ((f.designation == kDesignationPrimary || f.designation == kDesignationSecondary) &&
      !file_has_input_records(file))
    file_report("RNF7430", 0, 0, statement, name.c_str());
  // Indicators go to and from the device (not known while the description is missing).
  if (f.device == kDeviceWorkstn && f.description_missing == 0 && (details_of(file).flags & kFlagPassNoind) == 0)
    file_report("RNF7089", 0, 0, statement, name.c_str());
}

void check_unused_file(dict_entry* file, std::uint32_t usage) {
  const file_member& f = file_of(file);
  // Without its description the names of its formats are not known.
  if ((file->flags & IN_ERROR) != 0 || (file->flags2 & UNREF_REPORTED) != 0 || f.description_missing != 0) return;
  bool unused = false;
  if (f.designation == kDesignationPrimary || f.designation == kDesignationSecondary) {
    unused = !file_has_input_records(file);
  } else if (f.designation == kDesignationNone || f.designation == kDesignationFullProcedural) {
    // Reading, writing and positioning use the file, by its name or by a
    // record format's; so do input records, output lines and the
    // definitions that name it (they mark it referenced).
    std::uint32_t reads = 0;
    for (const int op : std::initializer_list<int>{kOpRead, kOpReade, kOpReadp, kOpReadc, kOpReadpe, kOpChain, kOpSetll, kOpSetgt, kOpWrite, kOpUpdate,
                   kOpDelete, kOpExfmt, kUsedDeleteByKey, kUsedDebug})
      reads |= 1u << op;
    bool format_used = false;
    for (dict_entry* r = f.formats; r != nullptr && !format_used; r = format_of(r).next_format)
      format_used = (r->flags & REFERENCED) != 0;
    unused = (usage & reads) == 0 && (file->flags & REFERENCED) == 0 && !format_used && !file_has_input_records(file);
  }
  if (!unused) return;
  const std::string name = entry_name(file);
  const std::uint32_t statement = file->def_stmt != 0 ? file->def_stmt : f.statement;
  report_unreferenced_entry(name.c_str(), file->type, entry_position{statement, 0, 0});
  file->flags2 |= UNREF_REPORTED;
}

void check_unreferenced_entries() {
  used() = used_elsewhere{};
  visit_entries(collect_used);
  visit_entries(check_unreferenced);
  visit_entries(check_record_format);
}

void check_ending() {
  if (!compile_options().nomain) check_program_can_end();
}

}  // namespace rpgcheck
