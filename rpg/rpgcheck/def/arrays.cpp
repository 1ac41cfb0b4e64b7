// Arrays and tables: the array keywords (CTDATA, FROMFILE, TOFILE, PERRCD,
// ALT, EXTFMT, ASCEND, DESCEND) need DIM and suit only some kinds of array,
// an alternating array pairs with a compile-time or pre-run-time one, a name
// beginning TAB makes a table, and IMPORT and EXPORT names are unique.
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/defkeywords.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

struct array_record {
  int kind = 0;               // 0 run-time, 1 pre-run-time, 2 compile-time
  int sequence = 0;           // 1 ASCEND, 2 DESCEND
  std::uint32_t perrcd = 1;
  dict_entry* alternating = nullptr;  // the partner this one names by ALT
  bool is_alternating = false;        // named by another array's ALT
  bool has_partner = false;
  char extfmt = 0;                    // EXTFMT letter, 0 none
  dict_entry* from_file = nullptr;    // FROMFILE, TOFILE
  dict_entry* to_file = nullptr;
  bool initialised_storage = false;   // its storage starts out with compile-time data
};

struct pending_alt {
  dict_entry* array;
  source_position at;
};

struct array_state {
  std::map<dict_entry*, array_record> arrays;
  // ALT checks that wait for a partner whose statement defined it but has
  // not yet set up its array keywords.
  std::multimap<dict_entry*, pending_alt> pending_alts;
  std::vector<dict_entry*> compile_time;
  std::vector<dict_entry*> loaded;  // compile-time and pre-run-time arrays
  std::map<std::string, dict_entry*> external_names;
  // The names of the named constants that IMPORT and EXPORT wait for, by
  // entry and keyword.
  std::map<std::pair<dict_entry*, int>, std::string> pending_external_names;
  // PERRCD counts that wait for a named constant.
  std::vector<std::pair<dict_entry*, source_position>> pending_perrcd;
};

// One run's (a part of the run context).
array_state& as() { return current_run().part<array_state>(); }

std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

// Reports a keyword of the current statement that cannot stand, and rejects it.
void report_keyword(int keyword, std::uint32_t message, const dict_entry* e = nullptr) {
  definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, keyword)) return;
  const source_position& at = k.positions[keyword];
  const std::string word = definition_keyword_name(keyword), name = name_of(e);
  const char* values[] = {word.c_str(), name.c_str()};
  issue_message(message, at.column, at.length, at.statement, e ? 2 : 1, values);
  k.rejected[keyword] = 1;
}

bool whole_number(dict_entry* operand, long double low, long double high, long double& value) {
  return operand && literal_number_value(operand, value) && value >= low && value <= high &&
         value == static_cast<long double>(static_cast<long long>(value));
}

bool is_array(dict_entry* e) {
  e = resolve_alias_entry(e);
  return e && e->type == FIELD_NAME && (e->field().shape == SHAPE_ARRAY || e->field().shape == SHAPE_TABLE);
}

void run_check_alt(dict_entry* operand, dict_entry* array, source_position at, source_position, std::int32_t,
                   std::int32_t);

void check_alt_for_real(dict_entry* operand, dict_entry* array, const source_position& at) {
  dict_entry* o = resolve_alias_entry(operand);
  dict_entry* a = resolve_alias_entry(array);
  if (!is_array(a)) return;
  auto found = as().arrays.find(o);
  if (!is_array(o) || found == as().arrays.end() || found->second.kind == 0) {
    const std::string name = name_of(o);
    const char* values[] = {name.c_str()};
    issue_message(rpgmsg::kBadAlt, at.column, at.length, at.statement, 1, values);
    return;
  }
  array_record& partner = found->second;
  if (partner.has_partner) {
    issue_message(rpgmsg::kAltTwice, at.column, at.length, at.statement, 0, nullptr);
    return;
  }
  // The alternating array's data is read from the partner's records: a
  // compile-time numeric one in S, L or R, a pre-run-time UCS-2 one in C.
  array_record& own = as().arrays[a];
  const std::uint16_t own_class = a->field().data_class;
  if (partner.kind == 2 && own_class == CLASS_NUMERIC && own.extfmt != 0 && own.extfmt != 'S' &&
      own.extfmt != 'L' && own.extfmt != 'R') {
    const std::string letter(1, own.extfmt), name = name_of(a);
    const char* values[] = {letter.c_str(), name.c_str()};
    issue_message(rpgmsg::kCtdataExtfmt, at.column, at.length, at.statement, 2, values);
    own.extfmt = 0;
  }
  // Objects exist only at run time: an object array alternates with none,
  // and the operand stays free for another array.
  if (own_class == CLASS_OBJECT) {
    issue_message(rpgmsg::kObjectArrayKind, at.column, at.length, at.statement, 0, nullptr);
    own.is_alternating = false;
    return;
  }
  def_info& ai = info_of(a);
  const def_info& oi = info_of(o);
  if (oi.dims[0] && ai.dims[0] != oi.dims[0]) {
    const std::string first = name_of(a), second = name_of(o);
    const char* values[] = {first.c_str(), second.c_str()};
    issue_message(rpgmsg::kAltDimension, at.column, at.length, at.statement, 2, values);
    ai.dims[0] = oi.dims[0];
  }
  if (partner.kind == 1 && own_class == CLASS_UCS2 && own.extfmt != 'C') {
    issue_message(rpgmsg::kUcs2ArrayExtfmt, at.column, at.length, at.statement, 0, nullptr);
    own.extfmt = 'C';
  }
  partner.has_partner = true;
  partner.alternating = a;
}

void run_check_alt(dict_entry* operand, dict_entry* array, source_position at, source_position, std::int32_t,
                   std::int32_t) {
  dict_entry* o = resolve_alias_entry(operand);
  if (!(o->flags & DEFINED)) {
    queue_deferred_check(run_check_alt, "check_alt", o, array, at, nullptr, 0, 0);
    return;
  }
  if (is_array(o) && as().arrays.find(o) == as().arrays.end()) {
    as().pending_alts.emplace(o, pending_alt{array, at});
    return;
  }
  check_alt_for_real(o, array, at);
}

// The external format suits the array: a numeric letter a numeric array
// (F a float one, a float one only F, B at most 9 digits), C a UCS-2 array.
// A letter that does not suit is reported and not used.
bool extfmt_suits(dict_entry* e, char letter) {
  const field_member& m = e->field();
  if (!(e->flags & DEFINED)) return true;
  const source_position& at = definition_keywords().positions[kKwExtfmt];
  auto refuse = [&](std::uint32_t message) {
    issue_message(message, at.column, at.length, at.statement, 0, nullptr);
    return false;
  };
  if (letter == 'C') return m.data_class == CLASS_UCS2 || refuse(rpgmsg::kExtfmtNotNumeric);
  if (m.data_class != CLASS_NUMERIC) return refuse(rpgmsg::kExtfmtNotNumeric);
  if (letter == 'F') return m.intfmt == FMT_FLOAT || refuse(rpgmsg::kExtfmtFloatNotFloat);
  if (m.intfmt == FMT_FLOAT) return refuse(rpgmsg::kExtfmtFloatNeeded);
  if (letter == 'B' && m.length > 9) return refuse(rpgmsg::kExtfmtBinaryDigits);
  if ((letter == 'I' || letter == 'U') && m.length > 20) return refuse(rpgmsg::kExtfmtLetter);
  return true;
}

// PERRCD's count: a whole number from 1 to 65,535, which only an array
// loaded from records can use.
void settle_perrcd(dict_entry* operand, dict_entry* array, source_position at, source_position keyword_at,
                   std::int32_t, std::int32_t) {
  long double value = 0;
  if (!whole_number(resolve_alias_entry(operand), 1, 65535, value)) {
    issue_message(rpgmsg::kBadPerrcd, at.column, at.length, at.statement, 0, nullptr);
    return;
  }
  dict_entry* a = resolve_alias_entry(array);
  auto found = as().arrays.find(a);
  if (found == as().arrays.end()) return;
  if (found->second.kind == 0) {
    const std::string word = definition_keyword_name(kKwPerrcd), name = name_of(a);
    const char* values[] = {word.c_str(), name.c_str()};
    issue_message(rpgmsg::kNotForKind, keyword_at.column, keyword_at.length, keyword_at.statement, 2, values);
    return;
  }
  found->second.perrcd = static_cast<std::uint32_t>(value);
}

}  // namespace


const std::vector<dict_entry*>& compile_time_arrays() { return as().compile_time; }
const std::vector<dict_entry*>& loaded_arrays() { return as().loaded; }
const std::map<std::string, dict_entry*>& external_field_names() { return as().external_names; }

void report_undefined_perrcd() {
  for (const auto& [constant, at] : as().pending_perrcd)
    if (!(resolve_alias_entry(constant)->flags & DEFINED))
      issue_message(rpgmsg::kBadPerrcd, at.column, at.length, at.statement, 0, nullptr);
  as().pending_perrcd.clear();
}

void drop_compile_time_kind(dict_entry* array) {
  auto found = as().arrays.find(resolve_alias_entry(array));
  if (found == as().arrays.end()) return;
  array_record& r = found->second;
  r.kind = 0;
  r.initialised_storage = false;
  if (r.alternating == nullptr) return;
  auto partner = as().arrays.find(resolve_alias_entry(r.alternating));
  if (partner == as().arrays.end()) return;
  partner->second.is_alternating = false;
  partner->second.initialised_storage = false;
}

void share_initialised_storage(dict_entry* array) {
  auto found = as().arrays.find(resolve_alias_entry(array));
  if (found == as().arrays.end() || found->second.alternating == nullptr) return;
  auto partner = as().arrays.find(resolve_alias_entry(found->second.alternating));
  if (partner != as().arrays.end()) partner->second.initialised_storage = found->second.initialised_storage;
}

void read_one_per_record(dict_entry* array) {
  auto found = as().arrays.find(resolve_alias_entry(array));
  if (found != as().arrays.end()) found->second.perrcd = 1;
}

bool find_array_facts(dict_entry* e, array_facts& out) {
  auto found = as().arrays.find(resolve_alias_entry(e));
  if (found == as().arrays.end()) return false;
  const array_record& r = found->second;
  out = array_facts{r.kind,   r.sequence,  r.perrcd,  r.alternating,          r.is_alternating,
                    r.extfmt, r.from_file, r.to_file, r.initialised_storage};
  return true;
}

void copy_array_record(dict_entry* source, dict_entry* copy) {
  const auto found = as().arrays.find(resolve_alias_entry(source));
  if (found == as().arrays.end()) return;
  const array_record from = found->second;
  array_record& r = as().arrays[resolve_alias_entry(copy)];
  r.sequence = from.sequence;
  r.extfmt = from.extfmt;
}

dict_entry* array_named_by_alt(dict_entry* e) {
  dict_entry* const array = resolve_alias_entry(e);
  for (const auto& [named, r] : as().arrays)
    if (r.alternating == array) return named;
  return nullptr;
}

void setup_array_keywords(dict_entry* e) {
  definition_keyword_state& k = definition_keywords();
  if (!is_array(e)) {
    for (int w : {kKwAscend, kKwCtdata, kKwDescend, kKwPerrcd, kKwExtfmt, kKwFromfile, kKwTofile, kKwAlt}) {
      report_keyword(w, rpgmsg::kNeedsDim);
    }
    return;
  }
  dict_entry* const array = resolve_alias_entry(e);
  array_record& r = as().arrays[array];
  r = array_record{};
  const bool has_extfmt =
      keyword_given(k, kKwExtfmt) && k.values[kKwExtfmt][0] && k.values[kKwExtfmt][0]->namelen > 0;
  const char letter =
      has_extfmt ? static_cast<char>(std::toupper(static_cast<unsigned char>(k.values[kKwExtfmt][0]->name[0]))) : 0;
  // The array's kind decides whether its external format stands; a format
  // that stands must then suit the array.
  auto take_extfmt = [&] {
    if (letter && extfmt_suits(e, letter)) r.extfmt = letter;
  };
  if (keyword_given(k, kKwAlt)) {
    r.is_alternating = true;
    take_extfmt();
    if (k.values[kKwAlt][0]) run_check_alt(k.values[kKwAlt][0], e, k.value_positions[kKwAlt][0], {}, 0, 0);
  } else if (keyword_given(k, kKwFromfile)) {
    r.kind = 1;
    take_extfmt();
  } else if (keyword_given(k, kKwCtdata)) {
    r.kind = 2;
    // Compile-time data is written in the source: a numeric format other
    // than zoned or a sign of its own cannot be.
    if (letter && std::strchr("BFIPU", letter)) {
      const std::string format(1, letter), name = name_of(e);
      const char* values[] = {format.c_str(), name.c_str()};
      const source_position& at = k.positions[kKwExtfmt];
      issue_message(rpgmsg::kCtdataExtfmt, at.column, at.length, at.statement, 2, values);
    } else {
      take_extfmt();
    }
  } else {
    report_keyword(kKwExtfmt, rpgmsg::kNotForKind, e);
    report_keyword(kKwTofile, rpgmsg::kNotForKind, e);
  }
  if (keyword_given(k, kKwAscend)) r.sequence = 1;
  if (keyword_given(k, kKwDescend)) r.sequence = 2;
  // An array over another array is in that one's order.
  if (dict_entry* over = resolve_alias_entry(array->field().overlaid);
      over != nullptr && over != array->field().owner && is_array(over)) {
    if (auto found = as().arrays.find(over); found != as().arrays.end()) r.sequence = found->second.sequence;
  }
  if (keyword_given(k, kKwPerrcd)) {
    dict_entry* operand = resolve_alias_entry(k.values[kKwPerrcd][0]);
    const source_position& at = k.value_positions[kKwPerrcd][0];
    if (operand && !(operand->flags & DEFINED)) {
      // A named constant still to come: the count waits for it.
      queue_deferred_check(settle_perrcd, "check_perrcd", operand, array, at, &k.positions[kKwPerrcd], 0, 0);
      as().pending_perrcd.emplace_back(operand, at);
    } else {
      settle_perrcd(operand, array, at, k.positions[kKwPerrcd], 0, 0);
    }
  }
  // A UCS-2 array loaded before the run is read in its own representation.
  if (r.kind == 1 && e->field().data_class == CLASS_UCS2 && r.extfmt != 'C') {
    const source_position& at = k.positions[kKwFromfile];
    issue_message(rpgmsg::kUcs2ArrayExtfmt, at.column, at.length, at.statement, 0, nullptr);
    r.extfmt = 'C';
  }
  // Pointers are never loaded from data.
  const std::uint16_t c = e->field().data_class;
  if ((c == CLASS_POINTER || c == CLASS_PROCPTR) && (r.kind != 0 || r.is_alternating)) {
    const std::string name = name_of(e);
    const char* values[] = {name.c_str()};
    const source_position at{e->ref_stmt, e->ref_col, e->ref_len};
    issue_message(rpgmsg::kPointerArrayKind, at.column, at.length, at.statement, 1, values);
    r.kind = 0;
    r.is_alternating = false;
  }
  // Objects exist only at run time: an object array (LIKE an object field)
  // cannot be loaded from data, nor alternate with another array (which
  // the ALT check reports).
  if (c == CLASS_OBJECT && (r.kind != 0 || r.is_alternating)) {
    const source_position at{e->ref_stmt, e->ref_col, e->ref_len};
    if (r.kind != 0) issue_message(rpgmsg::kObjectArrayKind, at.column, at.length, at.statement, 0, nullptr);
    r.kind = 0;
    r.is_alternating = false;
    r.alternating = nullptr;
  }
  if (r.kind == 1 && k.values[kKwFromfile][0]) r.from_file = resolve_alias_entry(k.values[kKwFromfile][0]);
  if (r.kind != 0 && keyword_given(k, kKwTofile) && k.values[kKwTofile][0])
    r.to_file = resolve_alias_entry(k.values[kKwTofile][0]);
  if (r.kind == 2) {
    r.initialised_storage = true;
    as().compile_time.push_back(array);
  }
  if (r.kind != 0) as().loaded.push_back(array);
  // Arrays defined earlier whose ALT names this one.
  auto [first, last] = as().pending_alts.equal_range(array);
  std::vector<pending_alt> waiting;
  for (auto it = first; it != last; ++it) waiting.push_back(it->second);
  as().pending_alts.erase(first, last);
  for (const pending_alt& w : waiting) check_alt_for_real(e, w.array, w.at);
}

void check_table_definition(dict_entry* e) {
  if (!is_array(e) || e->namelen <= 2 || std::memcmp(e->name, "TAB", 3) != 0) return;
  const std::uint16_t c = e->field().data_class;
  const std::string name = name_of(e);
  const char* values[] = {name.c_str()};
  const source_position at{e->ref_stmt, e->ref_col, e->ref_len};
  if (c == CLASS_POINTER || c == CLASS_PROCPTR) {
    issue_message(rpgmsg::kPointerTable, at.column, at.length, at.statement, 1, values);
  }
  if (e->field().basing_pointer) {
    issue_message(rpgmsg::kBasedTable, at.column, at.length, at.statement, 1, values);
    e->field().basing_pointer = nullptr;
  }
  e->field().shape = SHAPE_TABLE;
}

bool check_occurs(dict_entry* operand, const source_position& at, std::uint32_t& count) {
  long double value = 0;
  if (!whole_number(operand, 1, 32767, value)) {
    issue_message(rpgmsg::kBadOccurs, at.column, at.length, at.statement, 0, nullptr);
    return false;
  }
  count = static_cast<std::uint32_t>(value);
  return true;
}

void register_external_name(const std::string& text, const source_position& at, dict_entry* e) {
  auto [it, inserted] = as().external_names.emplace(text, e);
  if (inserted) return;
  const char* values[] = {text.c_str()};
  issue_message(rpgmsg::kExternalTwice, at.column, at.length, at.statement, 1, values);
  info_of(e).marks &= ~(MARK_EXPORTED | MARK_IMPORTED);
}

namespace {

// The external name an entry's IMPORT or EXPORT gives: a non-empty one is
// registered, an empty one leaves the entry neither imported nor exported.
void take_external_name(const std::string& text, const source_position& at, dict_entry* e) {
  if (text.empty()) info_of(e).marks &= ~(MARK_EXPORTED | MARK_IMPORTED);
  else register_external_name(text, at, e);
}

// The named constant of an IMPORT or EXPORT is defined now: a character or
// hexadecimal value is the external name; anything else is refused and the
// entry's own name is used.
void settle_external_name(dict_entry* constant, dict_entry* e, source_position at, source_position name_at,
                          std::int32_t keyword, std::int32_t) {
  std::string text;
  if (literal_text_value(constant, text)) return take_external_name(text, at, e);
  auto pending = as().pending_external_names.find({e, keyword});
  const std::string name = pending != as().pending_external_names.end() ? pending->second : std::string();
  const char* values[] = {name.c_str()};
  issue_message(keyword == kKwExport ? rpgmsg::kExportName : rpgmsg::kImportName, at.column, at.length,
                at.statement, 1, values);
  take_external_name(name_of(e), name_at, e);
}

}  // namespace

void check_import_export(dict_entry* e, const source_position& name_at) {
  definition_keyword_state& k = definition_keywords();
  for (int w : {kKwImport, kKwExport}) {
    if (!keyword_given(k, w)) continue;
    dict_entry* given = k.values[w][0];
    dict_entry* operand = resolve_alias_entry(given);
    const source_position& at = k.value_positions[w][0];
    if (operand && operand->type <= PLACEHOLDER_NAME && !(operand->flags & DEFINED)) {
      as().pending_external_names[{e, w}] = name_of(given);
      queue_deferred_check(settle_external_name, "check_import_export", operand, e, at, &name_at, w, 0);
      continue;
    }
    std::string text;
    if (operand && literal_text_value(operand, text)) take_external_name(text, at, e);
    else take_external_name(name_of(e), name_at, e);
  }
}

}  // namespace rpgcheck
