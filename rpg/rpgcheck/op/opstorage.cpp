// The checks of data-structure, storage, call, data-area and device
// operations once every name is defined: CLEAR and RESET, OCCUR, LOOKUP,
// SORTA, ALLOC, REALLOC and DEALLOC, CALL and CALLB, DEFINE, DEBUG, DSPLY,
// DUMP, EXCEPT, IN, OUT and UNLOCK, COMMIT and ROLBK, POST, and the device
// operand of ACQ, NEXT, POST and REL.
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/op/opchecks.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

constexpr int kUnlock = 150, kIn = 90, kOut = 118;
constexpr int kWordDtaara = 2, kWordLock = 3, kWordOmit = 7, kWordNokey = 10;
constexpr std::uint32_t kMaxAllocation = 16776704;

// The run-wide facts of these checks.
struct storage_state {
  dict_entry* debug_file = nullptr;  // the file the first accepted DEBUG names
  std::map<std::string, dict_entry*> constants;  // named constants by upper-case name
  bool constants_gathered = false;
  std::set<std::string> fields;                  // defined fields by upper-case name
  std::map<std::string, dict_entry*> global_fields;  // defined fields of the global scope
  std::set<const dict_entry*> fields_checked;  // record formats whose fields CLEAR or RESET *ALL checked
};
storage_state& st() {
  static storage_state s;
  return s;
}

calc_now& now() { return current_calc(); }
dict_entry* entry(int group) { return resolve_alias_entry(now().operand[group]); }
bool present(int group) { return now().operand[group] != nullptr; }
bool defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }
bool is_field(const dict_entry* e) { return e != nullptr && e->type == FIELD_NAME; }
bool is_word(const dict_entry* e, int code) {
  return e != nullptr && e->type == FIGURATIVE_NAME && entry_code(e) == code;
}

void report(std::uint32_t message, int group, const dict_entry* named = nullptr) {
  const std::string name = operand_name(named);
  const char* value = name.c_str();
  const int count = named != nullptr ? 1 : 0;
  if (group < 0) {
    issue_message(message, 0, 0, now().statement, count, count > 0 ? &value : nullptr);
    return;
  }
  const source_position& at = group_slot(group);
  issue_message(message, at.column, at.length, at.statement, count, count > 0 ? &value : nullptr);
}
void report_error(std::uint32_t message, int group, const dict_entry* named = nullptr) {
  report(message, group, named);
  set_calc_error(group_error_bit(group));
}

const def_info* ds_info(dict_entry* e) {
  return is_field(e) && e->field().shape == SHAPE_AGGREGATE ? find_info(e) : nullptr;
}
bool multiple_occurrence(dict_entry* e) {
  const def_info* info = ds_info(e);
  return info != nullptr && (info->ds_marks & DS_MULTIPLE) != 0;
}
// A field that is, or lies in, a multiple-occurrence data structure.
bool in_multiple_occurrence(dict_entry* e) {
  return multiple_occurrence(e) || (is_field(e) && multiple_occurrence(e->field().owner));
}

bool whole_number_literal(dict_entry* e) {
  return e->type == NUMERIC_LITERAL && literal_of(e).decimals == 0 && (literal_of(e).marks & kLitFloat) == 0;
}
std::uint64_t numeric_literal_value(const dict_entry* e) {
  std::uint64_t v = 0;
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    const char c = e->name[i];
    if (c == '.' || c == ',') break;
    if (c >= '0' && c <= '9') v = v > 100000000000ULL ? v : v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return v;
}

// The named constants and the defined fields of the program by upper-case
// name, gathered once a run (the dictionary's name search has ended by now).
storage_state* gathering = nullptr;
void note_constant(dict_entry* e) {
  if (e->namelen == 0) return;
  if (e->type == CONSTANT_NAME) gathering->constants[upper(std::string(e->name, e->namelen))] = e;
  else if (e->type == FIELD_NAME && (e->flags & DEFINED) != 0) {
    gathering->fields.insert(upper(std::string(e->name, e->namelen)));
    if (e->scope == nullptr) gathering->global_fields[upper(std::string(e->name, e->namelen))] = e;
  } else if (e->type == ALIAS_NAME && e->scope == nullptr) {
    // A name whose entry changed kind stands for its new entry.
    dict_entry* target = resolve_alias_entry(e);
    if (is_field(target) && (target->flags & DEFINED) != 0)
      gathering->global_fields.emplace(upper(std::string(e->name, e->namelen)), target);
  }
}
void gather_program_names() {
  storage_state& s = st();
  if (s.constants_gathered) return;
  gathering = &s;
  visit_entries(note_constant);
  gathering = nullptr;
  s.constants_gathered = true;
}
const std::map<std::string, dict_entry*>& program_constants() {
  gather_program_names();
  return st().constants;
}

// Without *ALL, CLEAR and RESET touch the fields the program writes: a
// record of input-only fields has none.
bool format_has_output_fields(dict_entry* format) {
  for (const format_field_node* f = format_of(format).fields; f != nullptr; f = f->next)
    if (f->usage != 'I' && !f->excluded) return true;
  return false;
}

void report_format(std::uint32_t message, dict_entry* format) {
  const std::string file = operand_name(format_of(format).file), record = operand_name(format);
  const char* values[2] = {file.c_str(), record.c_str()};
  const source_position& at = group_slot(kGroupResult);
  issue_message(message, at.column, at.length, at.statement, 2, values);
}

// The program's field of a field of the record format, or none.
dict_entry* record_field_entry(dict_entry* file, const format_field_node* f) {
  dict_entry* bound = resolve_alias_entry(f->entry);
  if (is_field(bound)) return bound;
  gather_program_names();
  const auto found = st().global_fields.find(upper(external_field_program_name(file, f->name)));
  return found != st().global_fields.end() ? found->second : nullptr;
}

// A field of the record that the program made a named constant cannot be
// cleared or reset (one message a statement); a field marked as one the
// program may not change is named and left as it is.
void check_record_field_kinds(dict_entry* format) {
  dict_entry* file = format_of(format).file;
  bool constant_reported = false;
  for (const format_field_node* f = format_of(format).fields; f != nullptr; f = f->next) {
    if (f->excluded) continue;
    const std::string name = external_field_program_name(file, f->name);
    dict_entry* field = record_field_entry(file, f);
    if (field != nullptr && (field->field().marks[0] & FIELD_EXTERNAL) != 0) {
      const std::string record = operand_name(format);
      const char* values[2] = {record.c_str(), name.c_str()};
      const source_position& at = group_slot(kGroupResult);
      issue_message(rpgmsg::kClearFieldNotModifiable, at.column, at.length, at.statement, 2, values);
    }
    if (!constant_reported && program_constants().count(upper(name)) != 0) {
      report_error(rpgmsg::kFormatFieldConstant, kGroupResult);
      constant_reported = true;
    }
  }
}

// The last entry of the chain of subfields a field overlays (the field
// itself when it overlays none).
dict_entry* overlay_chain_end(dict_entry* e) {
  for (int guard = 0; guard < 256 && is_field(e); ++guard) {
    dict_entry* over = resolve_alias_entry(e->field().overlaid);
    if (!is_field(over) || over == e || over == e->field().owner) break;
    e = over;
  }
  return e;
}
void mark_reset(dict_entry* e, bool chain_end) {
  if (!is_field(e)) return;
  e->field().marks[0] |= FIELD_RESET;
  if (chain_end) overlay_chain_end(e)->field().marks[0] |= FIELD_RESET;
}

// With the RESET-coverage option, the fields of the record format that a
// RESET restores: without *ALL the output-capable ones, with *ALL every
// one, and key fields only without *NOKEY.
void mark_reset_coverage(dict_entry* format, bool all, bool nokey) {
  dict_entry* file = format_of(format).file;
  for (const format_field_node* f = format_of(format).fields; f != nullptr; f = f->next) {
    if (f->excluded || (!all && f->usage == 'I') || (nokey && f->key_field)) continue;
    dict_entry* field = record_field_entry(file, f);
    if (field != nullptr) mark_reset(field, in_multiple_occurrence(field));
  }
}

// CLEAR and RESET with *ALL change every field of the record, so each must
// be a program field: one the program defines, an input field of a file the
// program reads (its input lines define it), or a field the record writes
// (writing the record defines it). A field whose name cannot be a program
// name is none; indicators in a separate indicator area are not part of the
// record.
bool field_has_program_entry(dict_entry* file, const format_field_node* f) {
  const std::string name = external_field_program_name(file, f->name);
  if (name.compare(0, 3, "*IN") == 0 && details_of(file).indicator_area == 'Y') return true;
  gather_program_names();
  const std::string key = upper(name);
  if (st().fields.count(key) != 0 || st().constants.count(key) != 0) return true;
  const std::size_t replaced = file_of(file).prefix_length != 0 ? file_of(file).prefix_replace : 0;
  const bool nameable = name.size() < 15 && std::string(f->name).find('.', replaced) == std::string::npos;
  const bool read = file_of(file).type != kFileOutput;
  return nameable && (f->usage != 'I' || read);
}

// RNF7115 once for a record format with a field that is no program field.
void check_record_fields(dict_entry* format) {
  if (!st().fields_checked.insert(format).second) return;
  dict_entry* file = format_of(format).file;
  for (const format_field_node* f = format_of(format).fields; f != nullptr; f = f->next) {
    if (f->excluded || field_has_program_entry(file, f)) continue;
    report_format(rpgmsg::kFormatIncomplete, format);
    mark_block_erroneous();
    return;
  }
}

bool defined_format(dict_entry* e) {
  return e != nullptr && e->type == FORMAT_NAME && defined(e) && format_of(e).file != nullptr;
}

// CLEAR and RESET both: the record format's file, *NOKEY and *ALL.
void check_clear_reset() {
  if (!calc_valid(kGroupResult)) return;
  dict_entry* target = entry(kGroupResult);
  const bool nokey = present(kGroupFactor1) && is_word(entry(kGroupFactor1), kWordNokey);
  if (target->type == FORMAT_NAME) {
    dict_entry* file = format_of(target).file;
    if (file == nullptr) {
      report_error(rpgmsg::kFormatWithoutFile, kGroupResult);
      return;
    }
    // Without key information in the record, *NOKEY has nothing to leave out.
    if (nokey && calc_valid(kGroupFactor1) && file_of(file).device != kDeviceDisk)
      report_error(rpgmsg::kNokeyExpected, kGroupFactor1);
    return;
  }
  if (!is_field(target)) return;
  if (nokey && calc_valid(kGroupFactor1)) report_error(rpgmsg::kNokeyExpected, kGroupFactor1);
  if (calc_valid(kGroupFactor2) && is_word(entry(kGroupFactor2), 0) && defined(target) &&
      !in_multiple_occurrence(target))
    report_error(rpgmsg::kAllExpected, kGroupFactor2);
}

bool any_data_area_found = false;

// The file whose INFDS a data structure is, or none.
dict_entry* file_of_infds(dict_entry* ds) {
  for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file)
    if (resolve_alias_entry(details_of(f).infds) == ds) return f;
  return nullptr;
}

bool data_area(dict_entry* e) {
  if (!is_field(e)) return false;
  if (e->field().item_flags & ITEM_DATA_AREA) return true;
  const def_info* info = ds_info(e);
  return info != nullptr && (info->ds_marks & DS_DATA_AREA) != 0;
}
// The local data area: a data structure of type U, or a field DEFINE made
// the *LDA; program initialisation parameters: a DEFINE of *PDA.
// The name of the data area a field or data structure is: the one its
// definition names, or the one DEFINE gave it; empty for none.
std::string data_area_name(dict_entry* e) {
  for (const definition_data_area& d : definition_data_areas())
    if (d.entry == e) return d.name;
  for (const data_area_node& n : data_area_list())
    if (n.field == e) return std::string(n.external_name, 4);
  return std::string();
}
bool local_data_area(dict_entry* e) {
  const def_info* info = ds_info(e);
  if (info != nullptr && (info->ds_marks & DS_LOCAL_DATA_AREA) != 0) return true;
  return data_area_name(e) == "*LDA";
}
void note_data_area(dict_entry* e) {
  if (!any_data_area_found && data_area(e)) any_data_area_found = true;
}
bool program_defines_data_area() {
  if (!data_area_list().empty() || !definition_data_areas().empty()) return true;
  any_data_area_found = false;
  visit_entries(note_data_area);
  return any_data_area_found;
}

bool program_parameters(dict_entry* e) { return data_area_name(e) == "*PDA"; }

// The use an accepted IN, OUT or UNLOCK makes of a data area: read with a
// lock, or written without one or unlocked.
void mark_data_area_use(dict_entry* area, int operation, bool lock) {
  if (operation == kIn && lock) area->field().data_area_marks |= DATA_AREA_READ_LOCKED;
  else if ((operation == kOut && !lock) || operation == kUnlock) area->field().data_area_marks |= DATA_AREA_WRITTEN;
}
// *DTAARA names every data area of the program that can be locked.
int marking_operation = 0;
bool marking_lock = false;
void mark_lockable_data_area(dict_entry* e) {
  if (data_area(e) && !local_data_area(e) && !program_parameters(e))
    mark_data_area_use(e, marking_operation, marking_lock);
}

}  // namespace

void reset_storage_checks() { st() = storage_state{}; }

void check_clear() {
  if (calc_valid(kGroupResult) && defined_format(entry(kGroupResult))) {
    dict_entry* format = entry(kGroupResult);
    if (calc_valid(kGroupFactor2)) check_record_fields(format);
    // With *ALL every field is cleared; without it the fields the record writes.
    if (calc_valid(kGroupFactor2) || format_has_output_fields(format)) check_record_field_kinds(format);
    else report_format(rpgmsg::kFormatNotClearable, format);
  }
  check_clear_reset();
}

void check_reset() {
  dict_entry* reset_item = nullptr;
  dict_entry* reset_format = nullptr;
  if (calc_valid(kGroupResult) && is_field(entry(kGroupResult)) && defined(entry(kGroupResult))) {
    dict_entry* item = entry(kGroupResult);
    dict_entry* owner = item->field().owner;
    const def_info* info = find_info(item);
    const def_info* owner_info = owner != nullptr ? find_info(owner) : nullptr;
    const bool based = item->field().basing_pointer != nullptr ||
                       (owner != nullptr && owner->field().basing_pointer != nullptr);
    const bool imported = (info != nullptr && (info->marks & MARK_IMPORTED)) ||
                          (owner_info != nullptr && (owner_info->marks & MARK_IMPORTED));
    const bool exported = (info != nullptr && (info->marks & MARK_EXPORTED)) ||
                          (owner_info != nullptr && (owner_info->ds_marks & DS_EXTERNAL));
    // RESET restores the initial value kept in this program's storage.
    if (based || imported) {
      report(rpgmsg::kBasedOrImported, -1);
      set_calc_error(calc_error::kResult);
    } else if (exported) {
      report_error(rpgmsg::kExternalDefinition, kGroupResult, item);
    } else {
      reset_item = item;
    }
  } else if (calc_valid(kGroupResult) && defined_format(entry(kGroupResult))) {
    dict_entry* format = entry(kGroupResult);
    check_record_field_kinds(format);
    if (!calc_valid(kGroupFactor2) && !format_has_output_fields(format))
      report_format(rpgmsg::kFormatNotClearable, format);
    else if (calc_valid(kGroupFactor2))
      check_record_fields(format);
    reset_format = format;
  }
  check_clear_reset();
  // What an accepted RESET restores: the item (and the subfield its overlay
  // chain ends in), and with the coverage option the record's fields.
  if (!calc_valid(kGroupResult)) return;
  if (reset_item != nullptr) mark_reset(reset_item, true);
  if (reset_format != nullptr && state().opts.reset_coverage == '1' && now().erroneous == 0)
    mark_reset_coverage(reset_format, calc_valid(kGroupFactor2),
                        present(kGroupFactor1) && is_word(entry(kGroupFactor1), kWordNokey));
}

void check_occur() {
  if (!calc_valid(kGroupFactor2)) return;
  dict_entry* ds = entry(kGroupFactor2);
  if (!defined(ds)) return;
  if (!multiple_occurrence(ds)) {
    report(rpgmsg::kNotMultipleOccurrence, -1);
    mark_block_erroneous();
    return;
  }
  if (calc_valid(kGroupFactor1)) {
    dict_entry* occurrence = entry(kGroupFactor1);
    const std::uint32_t count = ds_info(ds)->occurs;
    if (is_field(occurrence) && occurrence->field().shape == SHAPE_AGGREGATE) {
      if (!multiple_occurrence(occurrence)) report_error(rpgmsg::kBadOccurrence, kGroupFactor1);
    } else if (occurrence->type == NUMERIC_LITERAL) {
      if (!whole_number_literal(occurrence) || (literal_of(occurrence).marks & (kLitZero | kLitNegative)))
        report_error(rpgmsg::kBadOccurrence, kGroupFactor1);
      else if (count > 0 && numeric_literal_value(occurrence) > count)
        report_error(rpgmsg::kOccurrenceTooHigh, kGroupFactor1);
    } else if ((type_class_mask(occurrence) & kClassBitNumeric) == 0) {
      report_error(rpgmsg::kBadOccurrence, kGroupFactor1);
    } else if (expect_whole_number_operand(occurrence, group_slot(kGroupFactor1)) != 0) {
      set_calc_error(calc_error::kFactor1);
    }
  }
  if (calc_valid(kGroupResult) && expect_whole_number_operand(entry(kGroupResult), group_slot(kGroupResult)) != 0)
    set_calc_error(calc_error::kResult);
}

namespace {

// A character item compared under the alternate collating sequence: one
// not defined with ALTSEQ(*NONE).
bool follows_altseq(dict_entry* e) {
  const def_info* i = is_field(e) ? find_info(e) : nullptr;
  return i == nullptr || (i->marks & MARK_NO_ALTSEQ) == 0;
}

}  // namespace

void check_lookup() {
  if (!calc_valid(kGroupFactor2)) return;
  calc_now& c = now();
  dict_entry* array = entry(kGroupFactor2);
  if (!defined(array)) return;
  const std::uint16_t shape = is_field(array) ? array->field().shape : 0;
  if (shape != SHAPE_ARRAY && shape != SHAPE_TABLE) {
    report(rpgmsg::kLookupNotArray, kGroupFactor2);
    mark_block_erroneous();
    return;
  }
  array_facts facts{};
  const bool known = find_array_facts(array, facts);
  // LOOKUP sets an array's index to the element found: the index must be a
  // field the program may change.
  dict_entry* index = resolve_alias_entry(c.extra[kGroupFactor2][0]);
  if (shape == SHAPE_ARRAY && is_field(index) && !calc_has_error(calc_error::kFactor2Index) &&
      (index->field().item_flags & ITEM_NOT_MODIFIABLE) != 0) {
    const source_position& at = c.slots[kGroupFactor2 * 4 + 1];
    issue_message(rpgmsg::kLookupIndexProtected, at.column, at.length, at.statement, 0, nullptr);
    set_calc_error(calc_error::kFactor2Index);
  }
  // Under an alternate collating sequence, a search argument that follows it
  // cannot be compared with an array sequenced without it.
  const control_options& control = compile_options();
  if (known && facts.sequence != 0 && (control.altseq_src || control.altseq_ext) && calc_valid(kGroupFactor1) &&
      !follows_altseq(array) && (type_class_mask(entry(kGroupFactor1)) & kClassBitCharacter) != 0 &&
      follows_altseq(entry(kGroupFactor1))) {
    report(rpgmsg::kLookupAltseqMixed, kGroupFactor2);
    mark_block_erroneous();
  }
  // High and low mean "nearest above or below": only a sequenced array has them.
  if (known && facts.sequence == 0 && (c.indicators[0] != 0 || c.indicators[1] != 0) &&
      !calc_has_error(calc_error::kHigh) && !calc_has_error(calc_error::kLow)) {
    issue_message(rpgmsg::kUnsequencedHighLow, 70, 4, c.statement, 0, nullptr);
    set_calc_error(calc_error::kHigh | calc_error::kLow);
  }
  if (calc_valid(kGroupResult)) {
    dict_entry* second = entry(kGroupResult);
    if (defined(second)) {
      if (!is_field(second) || second->field().shape != SHAPE_TABLE) {
        report_error(rpgmsg::kResultNotTable, kGroupResult);
      } else if (shape == SHAPE_TABLE) {
        array_facts other{};
        const def_info* a = find_info(array);
        const def_info* b = find_info(second);
        if (a != nullptr && b != nullptr && a->dims[0] != b->dims[0] && find_array_facts(second, other))
          report_error(rpgmsg::kTableCounts, kGroupResult);
      }
    }
  }
  if (calc_valid(kGroupFactor1) && calc_valid(kGroupFactor2)) {
    // A figurative constant needs a class of the array's; any other search
    // argument needs the array's type.
    const bool figurative = entry(kGroupFactor1)->type == FIGURATIVE_CONSTANT;
    if (check_class_overlap(entry(kGroupFactor1), array, group_slot(kGroupFactor2),
                            figurative ? rpgmsg::kFactorTypesDiffer : rpgmsg::kLookupTypesDiffer) != 0) {
      mark_block_erroneous();
    } else if (c.erroneous == 0 && check_ccsid_match(entry(kGroupFactor1), array, c.statement) != 0) {
      mark_block_erroneous();
    }
  }
}

void check_sorta() {
  if (calc_valid(kGroupFactor2) && (type_class_mask(entry(kGroupFactor2)) & kClassBitProcptr) != 0) {
    report(rpgmsg::kOrderedProcPointers, -1);
    mark_block_erroneous();
  }
}

namespace {

bool pointer_result() {
  if (calc_has_error(calc_error::kResult) || !present(kGroupResult) || !defined(entry(kGroupResult))) {
    mark_block_erroneous();
    return false;
  }
  dict_entry* result = entry(kGroupResult);
  if (!is_field(result) || result->field().data_class != CLASS_POINTER) {
    report(rpgmsg::kNotPointer, kGroupResult, result);
    mark_block_erroneous();
    return false;
  }
  return true;
}

}  // namespace

void check_alloc() {
  if (now().erroneous != 0) return;
  if (!pointer_result()) return;
  if (!calc_valid(kGroupFactor2) || !defined(entry(kGroupFactor2))) return;
  dict_entry* size = entry(kGroupFactor2);
  if (expect_whole_number_operand(size, group_slot(kGroupFactor2)) != 0) {
    mark_block_erroneous();
    return;
  }
  const bool bad = size->type == FIGURATIVE_CONSTANT ||
                   (size->type == NUMERIC_LITERAL &&
                    (!whole_number_literal(size) || (literal_of(size).marks & (kLitZero | kLitNegative)) ||
                     numeric_literal_value(size) > kMaxAllocation));
  if (bad) {
    report(rpgmsg::kBadSize, kGroupFactor2, size);
    mark_block_erroneous();
  }
}

void check_dealloc() { pointer_result(); }

namespace {

// The parameter list in the result of CALL or CALLB: a defined list within
// its limit, or RNF7054.
void check_call_list(std::uint32_t limit, std::uint32_t too_many, bool bound) {
  if (!calc_valid(kGroupResult)) return;
  dict_entry* list = entry(kGroupResult);
  if (list == nullptr || list->type != PLIST_NAME || !defined(list)) {
    report_error(rpgmsg::kNotParameterList, kGroupResult, list);
    return;
  }
  const std::vector<parm_record>* parms = parm_records_of(list);
  if (parms == nullptr) return;
  if (!bound) {
    // Only a bound call can leave a parameter out (*OMIT).
    for (const parm_record& p : *parms) {
      dict_entry* r = resolve_alias_entry(p.result);
      if (r != nullptr && r->type == FIGURATIVE_NAME) {
        report(rpgmsg::kCallListNotValid, kGroupResult);
        mark_block_erroneous();
        return;
      }
    }
  }
  if (bound) {
    for (const parm_record& p : *parms) {
      dict_entry* r = resolve_alias_entry(p.result);
      if (r != nullptr && r->type == FIGURATIVE_NAME && !is_word(r, kWordOmit)) {
        report(rpgmsg::kSpecialParameter, kGroupResult);
        mark_block_erroneous();
        return;
      }
    }
  }
  if (parms->size() > limit) {
    report(too_many, kGroupResult);
    mark_block_erroneous();
  }
}

}  // namespace

void check_call() {
  if (calc_valid(kGroupFactor2) && expect_character_operand(entry(kGroupFactor2), group_slot(kGroupFactor2)) != 0)
    set_calc_error(calc_error::kFactor2);
  check_call_list(255, rpgmsg::kCallTooManyParms, false);
}

void check_callb() {
  if (calc_valid(kGroupFactor2)) {
    dict_entry* target = entry(kGroupFactor2);
    if (is_field(target) && expect_procptr_operand(target, group_slot(kGroupFactor2)) != 0)
      set_calc_error(calc_error::kFactor2);
  }
  check_call_list(399, rpgmsg::kCallbTooManyParms, true);
}

void check_define() {
  if (!present(kGroupFactor1) || !is_word(entry(kGroupFactor1), kWordDtaara)) return;
  if (!calc_valid(kGroupResult) || calc_has_error(calc_error::kFactor2)) return;
  dict_entry* field = entry(kGroupResult);
  if (!is_field(field) || !defined(field)) return;
  std::uint32_t message = 0;
  if (field->field().shape == SHAPE_TABLE) message = rpgmsg::kLikeTable;
  else if (field->field().data_class != CLASS_NUMERIC && field->field().data_class != CLASS_CHARACTER)
    message = rpgmsg::kDataAreaType;
  else if (field->field().data_class == CLASS_NUMERIC && field->field().intfmt == FMT_FLOAT)
    message = rpgmsg::kDataAreaFloat;
  if (message == 0) return;
  report_error(message, kGroupResult, message == rpgmsg::kLikeTable ? nullptr : field);
  drop_data_area(field);
}

void check_debug() {
  if (calc_valid(kGroupFactor1)) {
    dict_entry* id = entry(kGroupFactor1);
    std::uint32_t length = 0;
    int decimals = 0, format = 0;
    std::uint8_t separator = 0;
    const std::uint32_t classes = operand_attributes(id, &length, &decimals, &format, &separator);
    const bool graphic = (classes & kClassBitGraphic) != 0 && (classes & kClassBitCharacter) == 0;
    if (length > (graphic ? 3u : 8u)) report_error(rpgmsg::kDebugIdLength, kGroupFactor1, id);
  }
  if (!calc_valid(kGroupFactor2)) return;
  // The debug records go to one output file of at least 80 characters a record.
  dict_entry* file = entry(kGroupFactor2);
  const bool usable = file->type == FILE_NAME && defined(file) && file_allows(file, kOpOutputFile) &&
                      file_of(file).record_length >= 80;
  if (!usable || (st().debug_file != nullptr && st().debug_file != file)) {
    report_error(rpgmsg::kDebugFile, kGroupFactor2);
    return;
  }
  st().debug_file = file;
  if (now().erroneous == 0) record_debug_usage(file);
}

void check_dsply() {
  calc_now& c = now();
  if (calc_valid(kGroupFactor1) &&
      reject_pointer_operand(entry(kGroupFactor1), group_slot(kGroupFactor1), rpgmsg::kDsplyPointer1) != 0)
    set_calc_error(calc_error::kFactor1);
  if (calc_valid(kGroupResult) &&
      reject_pointer_operand(entry(kGroupResult), group_slot(kGroupResult), rpgmsg::kDsplyPointerResult) != 0)
    set_calc_error(calc_error::kResult);
  if (calc_valid(kGroupFactor2) && expect_character_operand(entry(kGroupFactor2), group_slot(kGroupFactor2)) != 0)
    set_calc_error(calc_error::kFactor2);
  if (c.erroneous != 0) return;
  // The message and the response share one line of the display.
  auto shown = [](int group) -> std::uint32_t {
    if (!calc_valid(group)) return 0;
    dict_entry* e = entry(group);
    if (e->type == FIGURATIVE_NAME) return 0;
    std::uint32_t length = 0;
    int decimals = 0, format = 0;
    std::uint8_t separator = 0;
    const std::uint32_t classes = operand_attributes(e, &length, &decimals, &format, &separator);
    if (is_field(e) && (classes & (kClassBitGraphic | kClassBitUcs2))) return 2 * length;
    if (is_field(e) && e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_FLOAT)
      return e->field().byte_size == 4 ? 14 : 23;
    return length;
  };
  if (shown(kGroupFactor1) + shown(kGroupResult) >= 53) {
    // A message without a response is cut to the line: a note naming it.
    // A response needs its place beside the message: an error.
    if (!calc_valid(kGroupResult) && calc_valid(kGroupFactor1)) {
      report(rpgmsg::kDsplyTooLong, -1, entry(kGroupFactor1));
      return;
    }
    report(rpgmsg::kDsplyTooLong, -1);
    mark_block_erroneous();
  }
}

void check_dump() {
  if (!calc_valid(kGroupFactor1)) return;
  dict_entry* id = entry(kGroupFactor1);
  const bool text = id->type == CHAR_LITERAL || id->type == HEX_LITERAL || id->type == GRAPHIC_LITERAL ||
                    (is_field(id) && (id->field().data_class == CLASS_CHARACTER || id->field().data_class == 3));
  if (!text) {
    report_error(rpgmsg::kFactor1NotValid, kGroupFactor1, id);
    return;
  }
  std::uint32_t length = 0;
  int decimals = 0, format = 0;
  std::uint8_t separator = 0;
  operand_attributes(id, &length, &decimals, &format, &separator);
  if (id->type == GRAPHIC_LITERAL || (is_field(id) && id->field().data_class == 3)) length = 2 * length + 4;
  if (length > 132) report_error(rpgmsg::kDumpIdLength, kGroupFactor1);
}

// A subprocedure cannot write to a file whose errors go to an INFSR
// subroutine of the main procedure.
void check_except_file(dict_entry* name) {
  if (now().main_scope) return;
  dict_entry* file = except_of(name).file;
  if (file == nullptr || details_of(file).infsr == nullptr) return;
  report_infsr_file(file);
  mark_block_erroneous();
}

void check_except() {
  if (!present(kGroupFactor2)) {
    if (output_state().unnamed_except == nullptr) {
      report(rpgmsg::kNoUnnamedExcept, kGroupFactor2);
      set_calc_error(calc_error::kFactor2);
    } else {
      // The unnamed exception records are used (their end-of-run check reads it).
      output_state().unnamed_except->flags |= REFERENCED;
      check_except_file(output_state().unnamed_except);
    }
    return;
  }
  if (calc_has_error(calc_error::kFactor2)) {
    mark_block_erroneous();
    return;
  }
  dict_entry* name = entry(kGroupFactor2);
  // An EXCEPT name whose records were all refused writes nothing.
  if (name == nullptr || name->type != EXCEPT_NAME || !defined(name) ||
      except_of(name).normal_uses + except_of(name).overflow_uses == 0) {
    report_error(rpgmsg::kNotExceptName, kGroupFactor2, name);
    return;
  }
  name->flags |= REFERENCED;
  check_except_file(name);
}

void check_data_area_op() {
  if (!calc_valid(kGroupFactor2)) return;
  calc_now& c = now();
  dict_entry* area = entry(kGroupFactor2);
  const bool lock = present(kGroupFactor1) && is_word(entry(kGroupFactor1), kWordLock);
  if (is_word(area, kWordDtaara)) {
    if (!program_defines_data_area()) {
      report(rpgmsg::kNoDataAreas, -1);
      mark_block_erroneous();
    }
    if (c.erroneous == 0) {
      marking_operation = c.operation;
      marking_lock = lock;
      visit_entries(mark_lockable_data_area);
    }
    return;
  }
  if (!is_field(area) || !defined(area)) return;
  if (!data_area(area)) {
    report_error(c.operation == kUnlock ? rpgmsg::kUnlockNotDataArea : rpgmsg::kNotDataArea, kGroupFactor2,
                 area);
    return;
  }
  // The local data area is never locked; the program's parameters are read only.
  if (local_data_area(area)) {
    if ((c.operation == kIn || c.operation == kOut) && lock) report_error(rpgmsg::kLockLocal, kGroupFactor1);
    else if (c.operation == kUnlock) report_error(rpgmsg::kUnlockLocal, kGroupFactor2);
  } else if (program_parameters(area)) {
    if (c.operation == kIn && lock) report_error(rpgmsg::kLockLocal, kGroupFactor1);
    else if (c.operation == kOut || c.operation == kUnlock) report_error(rpgmsg::kProgramParametersLocked, kGroupFactor2);
  }
  if (c.erroneous == 0 && calc_valid(kGroupFactor2) && (!lock || calc_valid(kGroupFactor1)))
    mark_data_area_use(area, c.operation, lock);
}

void check_unlock() {
  if (calc_valid(kGroupFactor2) && entry(kGroupFactor2)->type == FILE_NAME) {
    dict_entry* file = entry(kGroupFactor2);
    if (defined(file) && (file_of(file).type != kFileUpdate || file_of(file).device != kDeviceDisk))
      report_error(rpgmsg::kUnlockNotUpdateDisk, kGroupFactor2);
    return;
  }
  check_data_area_op();
}

void check_commit() {
  bool commit = false;
  for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file)
    commit = commit || (details_of(f).flags & kFlagCommit) != 0;
  if (!commit) report(rpgmsg::kNoCommitFile, -1);
  if (calc_valid(kGroupFactor1) &&
      (type_class_mask(entry(kGroupFactor1)) & (kClassBitPointer | kClassBitProcptr)) != 0 &&
      is_field(entry(kGroupFactor1)))
    report_error(rpgmsg::kCommitPointer, kGroupFactor1, entry(kGroupFactor1));
}

void check_post() {
  dict_entry* file = nullptr;
  const bool file_given = calc_valid(kGroupFactor2) && entry(kGroupFactor2)->type == FILE_NAME;
  if (file_given) {
    file = entry(kGroupFactor2);
    if (details_of(file).infds == nullptr) {
      report_error(rpgmsg::kPostNoInfds, kGroupFactor2);
      file = nullptr;
    }
  }
  bool result_valid = calc_valid(kGroupResult);
  if (result_valid) {
    dict_entry* ds = entry(kGroupResult);
    dict_entry* owner = file_of_infds(ds);
    if (owner == nullptr) {
      report_error(rpgmsg::kPostNotInfds, kGroupResult);
      result_valid = false;
    } else if (file_given && file != nullptr && owner != file) {
      report_error(rpgmsg::kPostOtherInfds, kGroupResult);
      result_valid = false;
    } else if (!file_given) {
      file = owner;
    }
  }
  if (!calc_valid(kGroupFactor2) && !result_valid) {
    report(rpgmsg::kPostNothing, -1);
    mark_block_erroneous();
    return;
  }
  if (file != nullptr && calc_valid(kGroupFactor1) && file_of(file).device != kDeviceWorkstn)
    report_error(file_given ? rpgmsg::kPostNotWorkstn : rpgmsg::kPostInfdsNotWorkstn, kGroupFactor1);
}

void check_device_operand() {
  if (!calc_valid(kGroupFactor1) || !defined(entry(kGroupFactor1))) return;
  dict_entry* device = entry(kGroupFactor1);
  std::uint32_t message = 0;
  if (is_field(device) && device->field().data_class == CLASS_CHARACTER) {
    if (device->field().length > 10) message = rpgmsg::kDeviceTooLong;
  } else if (device->type == CHAR_LITERAL || device->type == HEX_LITERAL) {
    std::uint32_t length = 0;
    int decimals = 0, format = 0;
    std::uint8_t separator = 0;
    operand_attributes(device, &length, &decimals, &format, &separator);
    if (length > 10) message = rpgmsg::kDeviceTooLong;
  } else if (!(device->type == FIGURATIVE_CONSTANT && entry_code(device) == kFigBlank)) {
    message = rpgmsg::kFactor1NotValid;
  }
  if (message == 0) return;
  report_error(message, kGroupFactor1, device);
  mark_block_erroneous();
}

}  // namespace rpgcheck
