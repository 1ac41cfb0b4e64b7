// The file statements: each names a file and describes it in fixed columns
// and a keyword area (continued on lines whose columns 7-43 are blank). A
// statement is checked name first, then its columns, the external
// description, its keywords and its completion; after the last one the pass
// settles the primary file, record lengths and default overflow indicators.
#include "rpg/rpgcheck/file/filespec.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/deflists.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/fileformats.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

// Offsets count from zero while columns count from one: a name that starts two places into the
// field is recorded at offset 6 + 2 = 8, which is column 9.
constexpr int kNameAt = 6, kNameWidth = 10;  // columns 7-16
// OA-OG and OV in the indicator table.
constexpr int kFirstOverflowIndicator = 119, kLastOverflowIndicator = 126;

bool name_start(unsigned char c) { return std::isalpha(c) || c == '@' || c == '$' || c == '#'; }
bool name_char(unsigned char c) { return name_start(c) || std::isdigit(c) || c == '_'; }

// Lower ranks sort earlier: primary 0, secondary 1, every other designation 2. The const_cast is
// there because file_of takes a non-const entry; nothing is written through it.
int precedence(const dict_entry* file) {
  const int d = file_of(const_cast<dict_entry*>(file)).designation;
  return d == kDesignationPrimary ? 0 : d == kDesignationSecondary ? 1 : 2;
}

// Compares bytes over the shorter length, then lets the shorter name go first, so AB comes before
// ABC. Equal names give false both ways round, which decides where register_file puts a duplicate.
bool name_before(const dict_entry* a, const dict_entry* b) {
  const int n = std::memcmp(a->name, b->name, std::min(a->namelen, b->namelen));
  return n < 0 || (n == 0 && a->namelen < b->namelen);
}

// A nameless entry in error stands for a file whose name was refused.
dict_entry* substitute_file() {
  dict_entry* e = lookup_symbol("", 0, FILE_NAME);
  if (e->type != FILE_NAME) e = change_entry_kind(e, FILE_NAME);
  // The flag is what keeps a refused statement harmless: the external lookup, load_record_formats
  // and file_allows all turn away an entry that carries it, while the remaining checks still have
  // a file to work on.
  e->flags |= IN_ERROR;
  return e;
}

// Columns 7-16: the file's name and its entry.
void file_name() {
  file_statement_state& s = file_statement();
  const std::uint32_t stmt = current_statement_number();
  // The span covers the whole field until a name is found, and is then narrowed to the name
  // itself.
  s.name_span = {stmt, kNameAt, kNameWidth};
  std::string text;
  for (int i = 0; i < kNameWidth; ++i) text += line_char(kNameAt + i);
  const std::size_t first = text.find_first_not_of(' ');
  // Two pointers with different jobs: written is whatever entry the name led to, even if it is
  // then refused, and e is set only when the name is accepted as a file. A null e after the tests
  // therefore means refusal.
  dict_entry* written = nullptr;
  dict_entry* e = nullptr;
  if (first == std::string::npos) {
    file_report("RNF2292", kNameAt, kNameWidth, stmt);
  } else {
    std::size_t end = first;
    while (end < text.size() && text[end] != ' ') ++end;
    std::string name = text.substr(first, end - first);
    // Folding to upper case before the lookup makes names match whatever case they were typed in.
    // The cast to unsigned char matters because toupper is undefined for negative values.
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    s.name_span = {stmt, static_cast<std::uint16_t>(kNameAt + first), static_cast<std::uint16_t>(name.size())};
    // Text after the first blank also invalidates the name: in "AB CD" the name is AB, but CD is
    // found behind it. A name that fills all ten positions leaves nothing to search and passes
    // this part.
    bool valid = name_start(static_cast<unsigned char>(name[0])) &&
                 text.find_first_not_of(' ', end) == std::string::npos;
    for (char c : name) valid = valid && name_char(static_cast<unsigned char>(c));
    if (!valid) {
      file_report("RNF2002", s.name_span.column, s.name_span.length, stmt);
    } else {
      written = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FILE_NAME);
      // The alias is resolved before any flag or type is tested, so the tests below judge the
      // entry the name stands for.
      written = resolve_alias_entry(written);
      // The order of these tests picks the message. DEFINED comes first and separates a second
      // definition of a file from a clash with another kind of name. An entry that is already a
      // FILE_NAME but not yet DEFINED is accepted as it is.
      if ((written->flags & DEFINED) != 0) {
        if (written->type == FILE_NAME) file_report("RNF2026", s.name_span.column, s.name_span.length, stmt);
        else if (is_special_name(written->name, written->namelen))
          file_report("RNF2299", s.name_span.column, s.name_span.length, stmt, name.c_str());
        else file_report("RNF2293", s.name_span.column, s.name_span.length, stmt);
      } else if (written->type == FILE_NAME) {
        e = written;
      } else if (is_special_name(written->name, written->namelen)) {
        file_report("RNF2299", s.name_span.column, s.name_span.length, stmt, name.c_str());
      } else if ((written->flags & DECLARED) != 0) {
        file_report("RNF2283", s.name_span.column, s.name_span.length, stmt);
      } else if (written->type > PLACEHOLDER_NAME) {
        file_report("RNF2002", s.name_span.column, s.name_span.length, stmt);
      } else {
        e = change_entry_kind(written, FILE_NAME);
      }
    }
  }
  const bool refused = e == nullptr;
  if (refused) e = substitute_file();
  file_member& f = file_of(e);
  // The substitute entry gets no definition position and is not counted as a file.
  if (!refused) {
    e->flags |= DECLARED;
    e->def_stmt = stmt;
    e->def_col = s.name_span.column;
    e->def_len = s.name_span.length;
    // register_file later appends to the chain that runs through next_file, and walks over that
    // chain stop at null.
    f.next_file = nullptr;
    ++file_pass().file_count;
  }
  f.statement = stmt;
  // Called for its side effect: the details exist from here on.
  details_of(e);
  s.file = e;
  // The date and time formats start from the control options, before the keywords of this
  // statement are parsed.
  if ((e->flags & IN_ERROR) == 0) {
    const control_options& o = compile_options();
    f.datfmt = static_cast<std::uint8_t>(o.date_format);
    f.datsep = o.date_separator;
    f.timfmt = static_cast<std::uint8_t>(o.time_format);
    f.timsep = o.time_separator;
  }
  if (xref_wanted()) {
    // A refused name that was looked up still gets a plain reference. A blank or malformed name
    // was never looked up, so it leaves no reference at all.
    if (!refused) add_xref_reference(e, stmt, XREF_DEFINE);
    else if (written != nullptr) add_xref_reference(written, stmt, XREF_PLAIN);
  }
}

// The level check: the record formats the description offers.
void load_record_formats() {
  file_statement_state& s = file_statement();
  dict_entry* e = s.file;
  file_member& f = file_of(e);
  if (!f.external || file_in_error(e) || f.description_missing) return;
  described_format_list list;
  if (!read_described_formats(std::string(e->name, e->namelen), list)) {
    // The host found the file a moment ago: a failing description is a host
    // failure, not a missing file.
    if (state().system_name != "LOCAL") end_run_on_host_status(list.status);
    f.description_missing = 1;
    return;
  }
  // Appending through last keeps the formats in the order the description lists them.
  offered_format* last = nullptr;
  for (int i = 0; i < list.count; ++i) {
    // The loop never writes the next pointer of the final node, nor the last byte of name and
    // text, so the end of the list and the terminators of full-length strings rest on the storage
    // arriving zeroed.
    auto* node = static_cast<offered_format*>(verifier_alloc(sizeof(offered_format), 1));
    std::strncpy(node->name, list.names[i].c_str(), sizeof node->name - 1);
    node->fields = list.fields[i];
    node->keys = list.keys[i];
    node->description_flags = list.description_flags[i];
    std::strncpy(node->text, list.texts[i].c_str(), sizeof node->text - 1);
    std::memcpy(node->level_id, kLevelIdentifier, sizeof node->level_id);
    if (last) last->next = node;
    else details_of(e).offered = node;
    last = node;
  }
  f.key_count = list.key_count;
  f.key_length = list.key_length;
  f.unsupported_key = list.unsupported_key;
  // A description without formats puts the file in error and returns before external_found is set.
  if (list.count == 0) {
    file_report("RNF2058", s.name_span.column, s.name_span.length, s.name_span.statement);
    mark_file_in_error(e);
    return;
  }
  s.external_found = true;
  s.sln_format_flag = list.variable_start_line;
}

// A printer file without an overflow indicator gets the first free one.
void assign_default_overflow(dict_entry* file) {
  indicator_record* table = indicator_table();
  for (int n = kFirstOverflowIndicator; n <= kLastOverflowIndicator; ++n) {
    // A free indicator needs two things: no entry in the table yet, and no other file that already
    // holds its number, which the walk below checks. If none of the eight qualifies, the loop ends
    // and the file keeps overflow 0.
    if (table[n].entry != nullptr || table[n].indicator_class != kIndicatorOverflow) continue;
    bool taken = false;
    for (dict_entry* g = file_pass().first_defined; g; g = file_of(g).next_file) taken |= file_of(g).overflow == n;
    if (taken) continue;
    int number = 0;
    const char two[] = {table[n].name[0], table[n].name[1], 0};
    if (define_indicator_entry(two, number, -1) != 1) continue;
    mark_indicator_set(number);  // the printer sets it at overflow
    file_member& f = file_of(file);
    f.overflow = static_cast<std::uint8_t>(number);
    f.overflow_assigned = 1;
    details_of(file).flags |= kFlagOverflowDefault;
    // The entry was null when the loop tested it, so it is read again after the indicator has been
    // defined. It takes the file's statement as its place of definition because no source text
    // names it.
    if (dict_entry* ind = table[n].entry) {
      complete_definition(ind);
      ind->flags |= REFERENCED;
      ind->def_stmt = file->def_stmt;
    }
    const std::string indicator(two);
    const std::string name = entry_name(file);
    file_report("RNF2318", 0, 0, file->def_stmt, indicator.c_str(), name.c_str());
    return;
  }
}

std::uint32_t largest_end(const format_field_node* fields, char skip) {
  std::uint32_t out = 0;
  for (const format_field_node* n = fields; n; n = n->next)
    if (n->usage != static_cast<std::uint8_t>(skip) && n->end_position > out) out = n->end_position;
  return out;
}

}  // namespace

// ---- Shared helpers of the file checks ------------------------------------

file_details& details_of(dict_entry* file) {
  // Creates the details on first use, so even a query through this function may allocate. Later
  // calls return the same object.
  file_member& f = file_of(file);
  if (f.details == nullptr) f.details = static_cast<file_details*>(verifier_alloc(sizeof(file_details), 1));
  return *f.details;
}

// Reads the pointer directly instead of calling details_of, so asking about a file without details
// allocates nothing and returns an empty result.
file_named_structures named_structures_of(dict_entry* file) {
  const file_details* d = file_of(file).details;
  if (d == nullptr) return {};
  return {d->infds, d->indds, d->saveds};
}

// An unknown identifier is cached as 0 too, so a failed search is not repeated.
std::uint32_t file_message(const char* id) {
  static std::unordered_map<std::string, std::uint32_t> cache;
  const auto hit = cache.find(id);
  if (hit != cache.end()) return hit->second;
  const long n = find_message_number(id);
  const std::uint32_t number = n < 0 ? 0 : static_cast<std::uint32_t>(n);
  cache.emplace(id, number);
  return number;
}

// The count follows the last value given: v2 makes it two even when v1 is null, so a single value
// has to be passed as v1.
void file_report(const char* id, int column, int length, std::uint32_t statement, const char* v1, const char* v2) {
  const char* values[] = {v1, v2};
  const int count = v2 ? 2 : v1 ? 1 : 0;
  issue_message(file_message(id), static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length), statement,
                count, values);
}

std::string entry_name(const dict_entry* e) { return e && e->name ? std::string(e->name, e->namelen) : std::string(); }

file_statement_state& file_statement() { return current_run().part<file_statement_state>(); }

file_pass_state& file_pass() { return current_run().part<file_pass_state>(); }

// Null counts as in error, so callers can test before they have a file. mark_file_in_error has no
// such guard.
bool file_in_error(dict_entry* file) { return file == nullptr || (file->flags & IN_ERROR) != 0; }
void mark_file_in_error(dict_entry* file) { file->flags |= IN_ERROR; }

void add_file_use(dict_entry* file, std::uint32_t statement, std::uint16_t kind) {
  // One node for each use kind: the first keyword of the kind stands for it.
  add_unique_pair(&details_of(file).uses, 0, statement, static_cast<std::uint8_t>(kind));
}

// Links the file into four chains, each using one link field in the file, so a file must be
// registered only once. The designation has to be settled first, because its precedence is read
// here.
void register_file(dict_entry* file) {
  file_pass_state& p = file_pass();
  file_details& d = details_of(file);
  // File list: by precedence, in order of definition within one precedence.
  if (p.order_first == nullptr || precedence(file) < precedence(p.order_first)) {
    d.next_in_order = p.order_first;
    p.order_first = file;
  } else {
    dict_entry* at = p.order_first;
    // The <= steps past files of equal rank: with a primary P and a secondary S1 in the list, a
    // new secondary S2 lands after S1.
    while (details_of(at).next_in_order && precedence(details_of(at).next_in_order) <= precedence(file))
      at = details_of(at).next_in_order;
    d.next_in_order = details_of(at).next_in_order;
    details_of(at).next_in_order = file;
  }
  // This chain is pushed at the front, so it runs from the newest file to the oldest.
  d.next_defined = p.newest;
  p.newest = file;
  d.file_number = p.file_counter++;
  // A file whose name equals one already in the list goes in front of it, here and in the loop
  // below.
  if (p.by_name == nullptr || !name_before(p.by_name, file)) {
    d.next_by_name = p.by_name;
    p.by_name = file;
  } else {
    dict_entry* at = p.by_name;
    while (details_of(at).next_by_name && name_before(details_of(at).next_by_name, file))
      at = details_of(at).next_by_name;
    d.next_by_name = details_of(at).next_by_name;
    details_of(at).next_by_name = file;
  }
  // The list the input and output checks walk, in order of definition.
  if (p.last_defined) file_of(p.last_defined).next_file = file;
  else p.first_defined = file;
  p.last_defined = file;
}

// The operation number is a bit position: with operations 5 (binary 101), operation 2 is allowed
// and operation 1 is not.
bool file_allows(dict_entry* file, int operation) {
  if (file == nullptr || file->type != FILE_NAME || file_in_error(file)) return false;
  return (details_of(file).operations >> operation & 1u) != 0;
}

// The member pointer chooses which keyword is compared. The field must not be null, since null
// would match a file that lacks the keyword.
bool named_by_file_keyword(const dict_entry* field, dict_entry* file_details::*keyword) {
  for (dict_entry* e = first_file(); e != nullptr; e = file_of(e).next_file)
    if (details_of(e).*keyword == field) return true;
  return false;
}

bool named_by_commit(const dict_entry* field) { return named_by_file_keyword(field, &file_details::commit); }
bool named_by_oflind(const dict_entry* field) { return named_by_file_keyword(field, &file_details::oflind); }

dict_entry* first_file() { return file_pass().first_defined; }
dict_entry* first_file_in_order() { return file_pass().order_first; }

dict_entry* file_without_description() {
  for (dict_entry* e = first_file(); e; e = file_of(e).next_file)
    if (file_of(e).description_missing) return e;
  return nullptr;
}

void file_spec_statement(run_context& run) {
  // The helpers called below find their state through current_run(), so run has to be the current
  // run.
  file_pass_state& p = run.part<file_pass_state>();
  run_state& st = run.state();
  if (!p.started) {
    p.started = true;
    if (st.listing) list_statements_apart();
  }
  // The messages of the statements before are listed under them, and this
  // statement is listed before it is checked, so that its own messages
  // carry markers and list under it.
  list_error_markers();
  list_current_line();
  // A blank statement is listed but creates no file, though it still counts as the start of the
  // pass.
  if (columns_blank(6, 74)) return;
  file_statement_state& s = file_statement();
  // The keyword state goes on from statement to statement with its flags
  // cleared (the spans stay); the rest of the statement's state starts afresh.
  reset_file_keyword_state();
  file_statement_state next;
  // The spans are copied out before the assignment below replaces the whole state.
  for (int k = 0; k < kFileKeywordCount; ++k) next.spans[k] = s.spans[k];
  s = std::move(next);
  // The name must come first: it sets s.file, which the steps after it work on. The formats are
  // loaded before the keywords are parsed.
  file_name();
  file_spec_columns();
  check_column_consistency();
  if (file_of(s.file).external && !file_in_error(s.file)) locate_external_file();
  load_record_formats();
  parse_file_keywords();
  complete_file_description();
}

void finish_file_specs() {
  file_pass_state& p = file_pass();
  // Runs once, and not at all if no file statement was seen, so either entry point may be called,
  // in any order.
  if (!p.started || p.finished) return;
  p.finished = true;
  // The list is kept by precedence, so a secondary file at its head means no primary stands in it.
  // Promoting the head leaves the order intact.
  if (p.primary == nullptr && p.order_first != nullptr &&
      file_of(p.order_first).designation == kDesignationSecondary) {
    p.primary = p.order_first;
    file_of(p.primary).designation = kDesignationPrimary;
    file_report("RNF2025", 0, 0, current_statement_number());
  }
  for (dict_entry* e = p.order_first; e; e = details_of(e).next_in_order) {
    file_member& f = file_of(e);
    // A length that is already set is kept. Otherwise an external file without formats gets a
    // fixed length, and the rest take their longest record: input ending at 80 and output at 132
    // give 132. With no formats it stays 0.
    if (f.record_length == 0) {
      if (f.formats == nullptr && f.external) {
        f.record_length = f.device == kDeviceSpecial ? 99999 : 32766;
      } else {
        for (dict_entry* fmt = f.formats; fmt; fmt = format_of(fmt).next_format) {
          const std::uint32_t out = largest_end(format_of(fmt).fields, 'I');
          const std::uint32_t in = largest_end(format_of(fmt).fields, 'O');
          const std::uint32_t larger = std::max(out, in);
          if (larger > f.record_length) f.record_length = larger;
        }
      }
    }
    // The walk goes by precedence, so a primary printer file gets its indicator before the others.
    if (f.device == kDevicePrinter && !f.external && f.overflow == 0 && !f.overflow_named &&
        details_of(e).oflind == nullptr && !file_in_error(e))
      assign_default_overflow(e);
  }
  p.overflow_assigned = true;
}

void assign_overflow_indicators() { finish_file_specs(); }

bool file_listed_with_keys(dict_entry* file) {
  if (file == nullptr || file->type != FILE_NAME) return false;
  const file_details& d = details_of(file);
  return d.access_class == kAccessByKey && d.ra_type == kRaK;
}

}  // namespace rpgcheck
