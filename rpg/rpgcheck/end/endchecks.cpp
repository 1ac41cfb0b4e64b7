// The checks at the end of a run, once every statement is read: the
// definitions are completed, the input fields, calculation operands and
// output lines are checked in every scope, and then what only the whole
// program decides: files whose keywords name unsuitable entries or whose use
// contradicts their description, and the blocking of sequential files.
#include "rpg/rpgcheck/end/endchecks.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/calcoperands.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/op/moveaindicators.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opslots.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/end/undefnames.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// A file already reported: the later file checks pass it by.
std::set<dict_entry*>& reported_files() {
  static std::set<dict_entry*> files;
  return files;
}

std::string name_of(const dict_entry* e) { return e == nullptr ? std::string() : std::string(e->name, e->namelen); }

// A message about a file at its file statement, with its name.
void file_message_at(std::uint32_t message, dict_entry* file, const std::string* second = nullptr,
                     const std::string* third = nullptr) {
  const std::string name = name_of(file);
  const char* values[3] = {nullptr, nullptr, nullptr};
  int count = 0;
  if (third != nullptr) {
    values[count++] = third->c_str();
    values[count++] = second != nullptr ? second->c_str() : "";
  }
  values[count++] = name.c_str();
  issue_message(message, 0, 0, file_of(file).statement, count, values);
}

// A keyword's entry at the keyword, named.
void entry_message_at(std::uint32_t message, dict_entry* file, int keyword, dict_entry* named) {
  const std::string name = name_of(named);
  const char* value = name.c_str();
  const source_position at = file_keyword_at(file, keyword);
  issue_message(message, at.column, at.length, at.statement, 1, &value);
}

bool defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

bool defined_data_structure(dict_entry* e) {
  return defined(e) && e->type == FIELD_NAME && e->field().shape == SHAPE_AGGREGATE;
}

std::uint32_t structure_length(dict_entry* ds) {
  const def_info* info = find_info(ds);
  if (info != nullptr && info->stated_length > 0) return info->stated_length;
  return ds->field().length > 0 ? ds->field().length : ds->field().byte_size;
}

bool used(std::uint32_t usage, int operation) { return (usage & (1u << operation)) != 0; }

// A field that DEFINE made the local data area or the program's
// initialisation parameters: one that nothing else defines takes the whole
// area (1024 and 2000 characters); one defined elsewhere must be character
// and no longer than the area.
void check_data_area_fields() {
  for (const data_area_node& n : data_area_list()) {
    dict_entry* field = n.field;
    if (field == nullptr) continue;
    const std::string external(n.external_name, 4);
    const std::uint32_t limit = external == "*LDA" ? 1024 : external == "*PDA" ? 2000 : 0;
    if (limit == 0) continue;
    if (!defined(field)) {
      const source_position at{field->ref_stmt, field->ref_col, field->ref_len};
      apply_def_attributes(field, at, CLASS_CHARACTER, FMT_DEFAULT, 0, static_cast<std::int32_t>(limit), 0, 0);
      complete_definition(field);
      continue;
    }
    const std::string name = name_of(field);
    if (field->field().data_class != CLASS_CHARACTER) {
      const char* value = name.c_str();
      issue_message(rpgmsg::kDataAreaNotCharacter, field->def_col, field->def_len, field->def_stmt, 1, &value);
      field->field().item_flags = static_cast<std::uint8_t>(field->field().item_flags & ~ITEM_DATA_AREA);
    } else if (field->field().length > limit) {
      const std::string length = std::to_string(field->field().length);
      const char* values[2] = {length.c_str(), name.c_str()};
      issue_message(rpgmsg::kDataAreaTooLong, field->def_col, field->def_len, field->def_stmt, 2, values);
      field->field().length = limit;
    }
  }
}

bool is_compile_time_array(dict_entry* e) {
  for (dict_entry* a : compile_time_arrays())
    if (a == e) return true;
  return false;
}

bool data_area_field(dict_entry* e) {
  if (e->field().item_flags & ITEM_DATA_AREA) return true;
  const def_info* info = e->field().shape == SHAPE_AGGREGATE ? find_info(e) : nullptr;
  return info != nullptr && (info->ds_marks & DS_DATA_AREA) != 0;
}

// What may not be a parameter of the program entry: the first rule that
// applies gives its message; 0 when the field may be one.
std::uint32_t entry_parameter_refusal(dict_entry* field) {
  const def_info* info = find_info(field);
  const std::uint32_t marks = info != nullptr ? info->marks : 0;
  if (field->field().owner != nullptr || is_compile_time_array(field)) return rpgmsg::kEntryParmNotAllowed;
  if (field->field().basing_pointer != nullptr) return rpgmsg::kEntryParmBased;
  if (marks & MARK_EXPORTED) return rpgmsg::kEntryParmExported;
  if (marks & MARK_IMPORTED) return rpgmsg::kEntryParmImported;
  if (marks & MARK_INZ) return rpgmsg::kEntryParmInitialised;
  if (data_area_field(field)) return rpgmsg::kEntryParmDataArea;
  if (field->field().shape == SHAPE_AGGREGATE && info != nullptr) {
    if (info->ds_marks & (DS_FILE_INFO | DS_PROGRAM_STATUS)) return rpgmsg::kEntryParmNotAllowed;
    for (dict_entry* sub = info->first_sub; sub != nullptr;) {
      const def_info* si = find_info(sub);
      if (is_compile_time_array(sub) || (si != nullptr && (si->marks & MARK_INZ)) || data_area_field(sub))
        return rpgmsg::kEntryParmNotAllowed;
      sub = si != nullptr ? si->next_sub : nullptr;
    }
  }
  return 0;
}

void parm_message(std::uint32_t message, const parm_record& p) {
  issue_message(message, 0, 0, p.statement, 0, nullptr);
}

// A PARM of a parameter list, once every name is defined.
void check_parm_record(const parm_record& p, bool entry_list) {
  if (p.failed || p.result == nullptr) return;
  dict_entry* result = resolve_alias_entry(p.result);
  if (result == nullptr || !defined(result)) return;
  // The values passed in and out go through the parameter: one type.
  for (dict_entry* factor : {p.factor1, p.factor2}) {
    dict_entry* f = resolve_alias_entry(factor);
    if (f == nullptr || !defined(f)) continue;
    const std::uint32_t a = type_class_mask(f), b = type_class_mask(result);
    if (a != 0 && b != 0 && (a & b) == 0) parm_message(rpgmsg::kParmFactorType, p);
    else check_ccsid_match(f, result, p.statement);
  }
  if (result->type != FIELD_NAME) return;
  if ((result->namelen > 0 && result->name[0] == '*') || result->field().shape == SHAPE_TABLE) {
    parm_message(rpgmsg::kParmNotField, p);
    return;
  }
  if (!entry_list) return;
  const std::uint32_t refusal = entry_parameter_refusal(result);
  if (refusal != 0) parm_message(refusal, p);
}

void check_parameter_lists() {
  dict_entry* entry = entry_parm_list();
  for (dict_entry* list : parameter_lists()) {
    const std::vector<parm_record>* parms = parm_records_of(list);
    if (parms == nullptr) continue;
    for (const parm_record& p : *parms) check_parm_record(p, list == entry);
  }
}

// Indicators that end the program when set: the halt indicators H1-H9, RT
// and LR, set in a column or named as *INxx.
void note_ending_indicators() {
  const indicator_record* table = indicator_table();
  for (int n = 1; n < kIndicatorRecords; ++n) {
    const indicator_record& r = table[n];
    if (r.indicator_class != kIndicatorHalt && r.indicator_class != kIndicatorReturn &&
        r.indicator_class != kIndicatorLastRecord)
      continue;
    const char name[] = {'*', 'I', 'N', r.name[0], r.name[1]};
    const dict_entry* named = find_symbol(name, sizeof name, FIELD_NAME);
    if ((r.entry != nullptr && defined(r.entry)) || (r.flags & kIndicatorDefinedFirst) != 0 || named != nullptr)
      note_ending_indicator();
  }
}

// The size of one element of an array in its data records, by the external
// format of its data (the EXTFMT letter; 0 the array's own form).
std::uint32_t element_size(dict_entry* array, char external_format) {
  field_member& f = array->field();
  if (f.data_class == CLASS_NUMERIC) {
    const std::uint32_t digits = f.length;
    if (f.intfmt == FMT_FLOAT) return external_format == 'F' ? f.byte_size : entry_converted_length(array);
    switch (external_format) {
      case 'P': return digits / 2 + 1;
      case 'B': return digits <= 4 ? 2 : 4;
      case 'L': case 'R': return digits + 1;
      case 'I': case 'U': return digits <= 5 ? 2 : digits <= 10 ? 4 : 8;
      default: return digits;
    }
  }
  if (f.data_class == CLASS_CHARACTER || f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2)
    return entry_byte_size(array, 0);
  return f.length;
}

// The elements of a compile-time or pre-run-time array (and of the array
// it alternates with) must fit its data records: the 100 characters of the
// compile-time data or the records of its FROMFILE, and those of its TOFILE.
void check_array_records() {
  constexpr std::uint32_t kCompileTimeRecord = 100;
  for (dict_entry* array : loaded_arrays()) {
    array_facts facts{};
    if (!defined(array) || array->type != FIELD_NAME || !find_array_facts(array, facts) || facts.alternating_mark)
      continue;
    const auto record_of = [](dict_entry* file) {
      return file != nullptr && file->type == FILE_NAME && !file_in_error(file) ? file_of(file).record_length : 0u;
    };
    std::uint32_t record_length = facts.kind == 2 ? kCompileTimeRecord : record_of(facts.from_file);
    if (const std::uint32_t to = record_of(facts.to_file); to != 0 && (record_length == 0 || to < record_length))
      record_length = to;
    if (record_length == 0) continue;
    std::uint32_t size = element_size(array, facts.extfmt);
    array_facts partner{};
    if (facts.alternating != nullptr && find_array_facts(facts.alternating, partner))
      size += element_size(facts.alternating, partner.extfmt);
    const std::string name = name_of(array);
    const char* value = name.c_str();
    // An element that no record holds leaves the array without data to
    // load; elements per record that no record holds are read one a record.
    if (size > record_length) {
      issue_message(rpgmsg::kElementTooLong, array->def_col, array->def_len, array->def_stmt, 1, &value);
      drop_compile_time_kind(array);
    } else if (size * std::max<std::uint32_t>(facts.perrcd, 1) > record_length) {
      issue_message(rpgmsg::kRecordTooShort, array->def_col, array->def_len, array->def_stmt, 1, &value);
      read_one_per_record(array);
    }
  }
}

// A data structure two of whose subfields with INZ share storage: the
// later value overwrites the earlier one (a note, once a structure).
void check_initialised_overlap(dict_entry* ds) {
  if (ds->type != FIELD_NAME || !defined(ds) || ds->field().shape != SHAPE_AGGREGATE) return;
  const def_info* i = find_info(ds);
  if (i == nullptr) return;
  std::vector<dict_entry*> initialised;
  for (dict_entry* sub = i->first_sub; sub != nullptr; sub = info_of(sub).next_sub) {
    dict_entry* s = resolve_alias_entry(sub);
    const def_info* si = find_info(s);
    if (defined(s) && si != nullptr && (si->marks & MARK_INZ) != 0) initialised.push_back(s);
  }
  for (std::size_t a = 0; a < initialised.size(); ++a) {
    for (std::size_t b = a + 1; b < initialised.size(); ++b) {
      if (!operands_overlap(initialised[a], nullptr, initialised[b], nullptr, 1)) continue;
      issue_message(rpgmsg::kInitialisedOverlap, ds->def_col, ds->def_len, ds->def_stmt, 0, nullptr);
      return;
    }
  }
}

// A pointer whose basing pointers lead back to it: the first pointer of
// the circle is reported and its basing pointer cut, so the circle is
// reported once.
void check_basing_loop(dict_entry* field) {
  if (field->type != FIELD_NAME || !defined(field) || field->field().data_class != CLASS_POINTER) return;
  std::set<dict_entry*> seen{field};
  for (dict_entry* p = resolve_alias_entry(field->field().basing_pointer); p != nullptr && p->type == FIELD_NAME;
       p = resolve_alias_entry(p->field().basing_pointer)) {
    if (seen.count(p) == 0) {
      seen.insert(p);
      continue;
    }
    const std::string name = name_of(field);
    const char* value = name.c_str();
    issue_message(rpgmsg::kBasingLoop, field->def_col, field->def_len, field->def_stmt, 1, &value);
    field->field().basing_pointer = nullptr;
    return;
  }
}

}  // namespace

bool file_reported(dict_entry* file) { return reported_files().count(file) != 0; }
void mark_file_reported(dict_entry* file) { reported_files().insert(file); }

source_position file_keyword_at(dict_entry* file, int keyword) {
  const source_position& at = details_of(file).keywords[keyword];
  if (at.statement != 0) return at;
  return source_position{file_of(file).statement, 0, 0};
}

void check_file_entry(dict_entry* file) {
  if (file == nullptr || file->namelen == 0 || !defined(file)) return;
  file_member& f = file_of(file);
  file_details& d = details_of(file);
  note_file_indicators(file);
  for (dict_entry** link : {&d.related, &d.recno, &d.infds, &d.indds, &d.infsr, &d.plist, &f.prtctl, &d.sln,
                            &d.devid, &d.saveds})
    *link = resolve_alias_entry(*link);
  // The largest record a file of its device can have.
  const bool special = f.device == kDeviceSpecial;
  const std::uint32_t limit = special ? 99999 : 32766;
  if (f.record_length > limit) {
    const std::string length = std::to_string(f.record_length), most = std::to_string(limit);
    file_message_at(rpgmsg::kRecordTooLong, file, &most, &length);
    reported_files().insert(file);
  }
  check_limits_file(file);
  if (f.prtctl != nullptr) {
    if (!defined_data_structure(f.prtctl)) {
      entry_message_at(rpgmsg::kPrtctlNotStructure, file, kKwPrtctl, f.prtctl);
    } else if (reported_files().count(file) == 0) {
      const bool compat = (d.flags & kFlagPrtctlCompat) != 0;
      if (structure_length(f.prtctl) < (compat ? 9u : 15u)) {
        file_message_at(compat ? rpgmsg::kPrtctlCompatShort : rpgmsg::kPrtctlShort, file);
        reported_files().insert(file);
      }
    }
  }
  if (d.indds != nullptr) {
    const def_info* info = defined_data_structure(d.indds) ? find_info(d.indds) : nullptr;
    if (info != nullptr && (info->ds_marks & DS_INDICATOR) == 0 && (info->marks & MARK_INDICATOR_DS) == 0) {
      d.indds = nullptr;
    } else if (info == nullptr) {
      entry_message_at(rpgmsg::kInddsNotStructure, file, kKwIndds, d.indds);
    }
  }
  // Relative record numbers: of every subfile of a described display
  // file, else the RECNO field.
  if (f.device == kDeviceWorkstn && f.external != 0) {
    for (subfile_node* n = d.subfiles; n != nullptr; n = n->next) check_rrn_field(file, n->rrn_field);
  } else if (d.recno != nullptr) {
    check_rrn_field(file, d.recno);
  }
  if (d.infds != nullptr && !defined_data_structure(d.infds))
    entry_message_at(rpgmsg::kInfdsNotStructure, file, kKwInfds, d.infds);
  check_device_keywords(file);
  if (d.infsr != nullptr && !(d.infsr->type == SUBROUTINE_NAME && defined(d.infsr)))
    entry_message_at(rpgmsg::kInfsrNotSubroutine, file, kKwInfsr, d.infsr);
  check_shared_keywords(file);
  check_file_notes(file);
}

void check_files() {
  for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file) {
    if (file->namelen == 0 || !defined(file)) continue;
    file_member& f = file_of(file);
    file_details& d = details_of(file);
    const std::uint32_t usage = file_operations_used(file);
    // A file the program opens itself must be opened somewhere.
    if (reported_files().count(file) == 0 && (d.flags & kFlagUsropn) != 0 && !used(usage, kOpOpen)) {
      file_message_at(rpgmsg::kNeverOpened, file);
      reported_files().insert(file);
    }
    if (compile_options().nomain && reported_files().count(file) == 0 && !used(usage, kUsedClose))
      file_message_at(rpgmsg::kNeverClosed, file);
    check_unused_file(file, usage);
    set_file_access_class(file, usage);
    if (reported_files().count(file) != 0) continue;
    // Blocking: records of a sequential input or output file are read or
    // written in blocks unless the program positions in it or reads back.
    const bool one_format = f.external == 0 || (f.formats != nullptr && format_of(f.formats).next_format == nullptr);
    const bool kind = f.type == kFileOutput || (f.type == kFileCombined && f.designation == kDesignationTable) ||
                      (f.type == kFileInput && f.addition == 0 && d.related == nullptr);
    if ((f.device != kDeviceDisk && f.device != kDeviceSeq) || d.recno != nullptr || !one_format || !kind) continue;
    const bool backwards = used(usage, kOpReade) || used(usage, kOpReadp) || used(usage, kOpReadpe);
    if ((d.flags & kFlagBlockGiven) != 0) {
      if ((d.flags & kFlagBlocking) != 0 && backwards) file_message_at(rpgmsg::kBlockedReadBack, file);
    } else if (!backwards && !used(usage, kOpSetll) && !used(usage, kOpSetgt) && !used(usage, kOpChain)) {
      d.flags |= kFlagBlocking;
      file_report("RNF7086", 0, 0, f.statement, name_of(file).c_str());
    }
  }
}

void final_passes() {
  reported_files().clear();
  reset_indicator_run_flags();
  define_input_fields();
  finish_procedures();
  finish_definitions();
  check_data_area_fields();
  for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file) check_file_entry(file);
  resolve_indicators();
  deferred_movea_pass();
  visit_entries(check_record_format_entry);
  check_array_records();
  visit_entries(check_basing_loop);
  visit_entries(check_initialised_overlap);
  check_parameter_lists();
  check_key_lists();
  check_all_prototype_parameters();
  check_input_fields();
  check_calc_operands();
  check_output_lines(check_index_operand);
  check_files();
  check_nomain_exports();
  check_export_names();
  report_undefined_names();
  check_initial_addresses();
  check_unreferenced_entries();
  note_ending_indicators();
  check_indicators();
  check_ending();
}

}  // namespace rpgcheck
