// The external description of a file and the completion of a file
// statement: which record formats the keywords keep, the subfiles, printer
// form defaults, the operations the columns allow, key lengths by record
// address type, and the start of a limits relation.
#include <cstring>
#include <string>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/fileformats.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

namespace {

// One row of the operation table: the sets of column values it matches
// (bit per value) and the operations it allows.
struct operation_row {
  // Each mask field is tested by shifting it right by the file's code and looking at the lowest
  // bit, so bit n stands for code n. A row matches when all six tests succeed.
  std::uint8_t types;         // bit per file type (I O U C)
  std::uint8_t designations;  // bit per designation (blank P S F T R)
  std::uint8_t limits;        // bit 0 blank, bit 1 L
  std::uint16_t ra_types;     // bit per record address type
  std::uint8_t additions;     // bit 0 blank, bit 1 A
  std::uint8_t devices;       // bit per device
  std::uint32_t operations;
};

// The bit order must follow the numeric codes that set_operations shifts by. U is 4, so it matches
// type code 2, because 4 >> 2 & 1 is 1. Renumbering the file types without changing these masks
// would select wrong rows.
constexpr std::uint8_t I = 1, O = 2, U = 4, C = 8;
constexpr std::uint8_t dBlank = 1, dP = 2, dS = 4, dF = 8, dT = 16, dR = 32;
constexpr std::uint8_t lBlank = 1, lL = 2;
// The sets cover the nine codes 0 to 8 of ra_type_code. raLetters leaves out only bit 0 (no type),
// and raNotK clears bit 7, which gives 0x17F.
constexpr std::uint16_t raAny = 0x1FF, raLetters = 0x1FE, raBlank = 1, raNotK = 0x1FF & ~(1u << kRaK);
constexpr std::uint8_t aBlank = 1, aA = 2;
constexpr std::uint8_t DISK = 1, PRINTER = 2, SEQ = 4, SPECIAL = 8, WORKSTN = 16;

// Builds the operation mask from bit numbers, so ops({1, 13, 16}) is 0x2 | 0x2000 | 0x10000 =
// 0x12002. The numbers share their numbering with the kOp constants that complete_file_description
// shifts into the same field.
constexpr std::uint32_t ops(std::initializer_list<int> bits) {
  std::uint32_t out = 0;
  for (int b : bits) out |= 1u << b;
  return out;
}

// No two rows match the same file, so their order carries no meaning; a new row should keep it
// that way, because the search stops at the first match. For example, an input DISK file with
// designation F, blank limits, no record address type and no addition takes the fifth row. With A
// for addition it takes the seventh, which only adds bit 10.
const operation_row kRows[] = {
    {I, dP | dS, lBlank, raAny, aBlank, DISK, ops({1, 13, 16})},
    {I, dP | dS | dR, lBlank, raAny, aA, DISK, ops({1, 10, 13, 16})},
    {I, dP | dS, lL, raLetters, aBlank, DISK, ops({1, 13, 16})},
    {I, dF, lBlank, raLetters, aBlank, DISK, ops({0, 1, 2, 3, 4, 6, 7, 8, 9, 16})},
    {I, dF, lBlank, raBlank, aBlank, DISK, ops({0, 1, 2, 4, 7, 8, 9, 16})},
    {I, dF, lBlank, raLetters, aA, DISK, ops({0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 16})},
    {I, dF, lBlank, raBlank, aA, DISK, ops({0, 1, 2, 4, 7, 8, 9, 10, 16})},
    {I, dF, lL, raAny, aBlank, DISK, ops({0, 1, 2, 16})},
    {U, dP | dS, lBlank, raAny, aBlank, DISK, ops({1, 11, 12, 13, 16})},
    {U, dP | dS, lBlank, raAny, aA, DISK, ops({1, 10, 11, 12, 13, 16})},
    {U, dP | dS, lL, raLetters, aBlank, DISK, ops({1, 11, 12, 13, 16})},
    {U, dF, lBlank, raLetters, aBlank, DISK, ops({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 16})},
    {U, dF, lBlank, raBlank, aBlank, DISK, ops({0, 1, 2, 4, 7, 8, 9, 11, 12, 16})},
    {U, dF, lBlank, raLetters, aA, DISK, ops({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16})},
    {U, dF, lBlank, raBlank, aA, DISK, ops({0, 1, 2, 4, 7, 8, 9, 10, 11, 12, 16})},
    {U, dF, lL, raLetters, aBlank, DISK, ops({0, 1, 2, 11, 12, 16})},
    {I, dR, lBlank, raNotK, aBlank, DISK, ops({0, 1, 16})},
    {O, dBlank, lBlank, raAny, aBlank | aA, DISK | PRINTER | SEQ | SPECIAL, ops({0, 1, 10, 14, 16})},
    {I, dP | dS, lBlank, raBlank, aBlank, SEQ | SPECIAL, ops({1, 13, 16})},
    {C, dP | dS, lBlank, raBlank, aBlank, SPECIAL, ops({1, 10, 13, 16})},
    {U, dP | dS, lBlank, raBlank, aBlank, SPECIAL, ops({1, 11, 12, 13, 16})},
    {I, dF, lBlank, raBlank, aBlank, SEQ | SPECIAL, ops({0, 1, 2, 16})},
    {C, dF, lBlank, raBlank, aBlank, SPECIAL, ops({0, 1, 2, 10, 16})},
    {U, dF, lBlank, raBlank, aBlank, SPECIAL, ops({0, 1, 2, 11, 12, 16})},
    {I, dR, lBlank, raBlank, aBlank, SEQ, ops({0, 1, 16})},
    {C, dT, lBlank, raBlank, aBlank, SEQ, ops({0, 1, 10, 16})},
    {I, dP | dS, lBlank, raBlank, aBlank, WORKSTN, ops({1, 13})},
    {C, dP | dS, lBlank, raBlank, aBlank, WORKSTN, ops({1, 10, 13})},
    {I, dF, lBlank, raBlank, aBlank, WORKSTN, ops({0, 1, 2})},
    {C, dF, lBlank, raBlank, aBlank, WORKSTN, ops({0, 1, 2, 10})},
    {O, dBlank, lBlank, raBlank, aBlank, WORKSTN, ops({0, 1, 10, 14})},
    {I, dR, lBlank, raBlank, aBlank, WORKSTN, ops({0, 1})},
};
// Guards against a row being lost or added unnoticed; the number has to change together with the
// table.
static_assert(std::size(kRows) == 32);

// Sets the operations of the file; false when no row matched.
bool set_operations(dict_entry* file) {
  // Reads the type, designation, addition and device from file_member but the limits and record
  // address type from file_details, so both must be filled from the columns before the call.
  const file_member& f = file_of(file);
  file_details& d = details_of(file);
  for (const operation_row& r : kRows) {
    if ((r.types >> f.type & 1) && (r.designations >> f.designation & 1) && (r.limits >> d.limits & 1) &&
        (r.ra_types >> d.ra_type & 1) && (r.additions >> f.addition & 1) && (r.devices >> f.device & 1)) {
      d.operations = r.operations;
      return true;
    }
  }
  // Clearing the mask does not end the check: the caller can still add operations or find one of
  // the further kinds that makes the file acceptable.
  d.operations = 0;
  return false;
}

// Supplies the entry for a format that is not kept, so that its node still points to a format
// entry. The flag is set after the kind change because change_entry_kind may hand back a different
// entry.
dict_entry* nameless_format() {
  dict_entry* e = lookup_symbol("", 0, FORMAT_NAME);
  if (e->type != FORMAT_NAME) e = change_entry_kind(e, FORMAT_NAME);
  e->flags |= IN_ERROR;
  return e;
}

// Settles the marks of each offered format, gives it an entry and chains the kept ones to the
// file, then resolves the pending SFILE pairs. The pairs come last because they look up format
// entries that the first loop defines.
void select_record_formats() {
  file_statement_state& s = file_statement();
  dict_entry* file = s.file;
  always_one(file);
  file_details& d = details_of(file);
  const std::string file_name = entry_name(file);
  const bool ignore = s.given[kKwIgnore] != 0, include = s.given[kKwInclude] != 0;
  int counted = 0;
  dict_entry* last = nullptr;
  for (offered_format* n = d.offered; n; n = n->next) {
    // IGNORE keeps whatever it did not name, INCLUDE drops whatever it did not name, and with
    // neither keyword everything is kept. With formats A, B and C and B marked ignored by IGNORE,
    // A and C become included here and B keeps its mark.
    if (ignore && !(n->marks & kFormatIgnored)) n->marks |= kFormatIncluded;
    else if (include && !(n->marks & kFormatIncluded)) n->marks |= kFormatIgnored;
    else if (!ignore && !include) n->marks |= kFormatIncluded;
    // A rename overrides an ignore mark. No entry is defined on this path, yet n->entry is read
    // further down, so the renamed format must already have its entry when this function starts.
    if (n->marks & kFormatRenamed) {
      n->marks |= kFormatIncluded;
      n->marks &= static_cast<std::uint8_t>(~kFormatIgnored);
    } else if (n->marks & kFormatIncluded && !(n->marks & kFormatIgnored)) {
      // A name with a period is reported and the format dropped before any symbol lookup is made
      // for it.
      if (std::strchr(n->name, '.') != nullptr) {
        file_report("RNF0624", 0, 0, file->def_stmt, n->name);
        n->marks &= static_cast<std::uint8_t>(~kFormatIncluded);
      } else {
        dict_entry* e = resolve_alias_entry(
            lookup_symbol(n->name, static_cast<std::uint16_t>(std::strlen(n->name)), FORMAT_NAME));
        // From here on a nonzero statement no longer proves that a keyword named this format,
        // since the file's own position now stands in for a missing one.
        if (n->keyword.statement == 0) n->keyword = {file->def_stmt, file->def_col, file->def_len};
        // The reference is recorded before the test for a clash, so a name that turns out to be
        // taken is cross-referenced too.
        if (xref_wanted()) add_xref_reference(e, file->def_stmt, XREF_PLAIN);
        // A name the program already defined or declared keeps its meaning: the clash is reported
        // and the offered format is dropped instead of overwriting the entry.
        if ((e->flags & (DEFINED | DECLARED)) == 0) {
          define_record_format_entry(e, n);
        } else {
          file_report("RNF2121", 0, 0, file->def_stmt, n->name, file_name.c_str());
          n->marks &= static_cast<std::uint8_t>(~kFormatIncluded);
        }
      }
    } else {
      n->marks &= static_cast<std::uint8_t>(~kFormatIncluded);
    }
    if (!(n->marks & kFormatIncluded) || (n->marks & kFormatIgnored && !(n->marks & kFormatRenamed))) {
      // Dropped formats still get an entry, and their marks are brought to one form, ignored and
      // not included. The heading code relies on this, as it tests only the ignored bit.
      define_record_format_entry(nameless_format(), n);
      n->marks = static_cast<std::uint8_t>((n->marks | kFormatIgnored) & ~kFormatIncluded);
      continue;
    }
    // The record format's fields, and the file's list of its formats.
    dict_entry* e = n->entry;
    format_member& m = format_of(e);
    m.fields = n->fields;
    m.text = n->text;
    // The link is reset before chaining, so the last kept format ends the list. The order is that
    // of the description.
    m.next_format = nullptr;
    if (last) format_of(last).next_format = e;
    else file_of(file).formats = e;
    last = e;
    // Formats in error stay in the chain but do not count. As an entry inherits the error state of
    // its file, a file already in error can end with a count of 0.
    if ((e->flags & IN_ERROR) == 0) ++counted;
  }
  // Subfiles.
  for (const auto& pair : s.sfile_pending) {
    dict_entry* e = find_symbol(pair.format.c_str(), static_cast<std::uint16_t>(pair.format.size()), FORMAT_NAME);
    if (e) e = resolve_alias_entry(e);
    // Comparing the owning file rejects a format of the same name that belongs to another file, as
    // well as names that are unknown or not formats.
    if (e == nullptr || e->type != FORMAT_NAME || format_of(e).file != file) {
      file_report("RNF2061", pair.span.column, pair.span.length, pair.span.statement, pair.format.c_str(),
                  file_name.c_str());
      continue;
    }
    auto* node = static_cast<subfile_node*>(verifier_alloc(sizeof(subfile_node), 1));
    node->format = e;
    node->rrn_field = pair.field;
    subfile_node** tail = &d.subfiles;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
    if (file_in_error(file)) e->flags |= IN_ERROR;
  }
  // The statement state is shared, so pairs left here would be resolved again by a later pass
  // through this function.
  s.sfile_pending.clear();
  // Without a found description an empty selection is expected, so it gets no message and counts
  // as selected. With one, formats_selected stays false and complete_file_description puts the
  // file in error.
  if (counted == 0 && s.external_found) {
    file_report("RNF2109", s.name_span.column, s.name_span.length, s.name_span.statement, file_name.c_str());
    s.formats_selected = false;
  } else {
    s.formats_selected = true;
  }
}

}  // namespace

// Searches the list of the file statement being checked, by the exact name the description offered
// and not by the name of the entry. Returns null when nothing matches.
offered_format* find_record_format(const std::string& name) {
  for (offered_format* n = details_of(file_statement().file).offered; n; n = n->next)
    if (name == n->name) return n;
  return nullptr;
}

// Turns an entry into a defined record format of the current file and links node and entry. The
// file comes from the statement state, so this works only while that file's statement is being
// checked.
void define_record_format_entry(dict_entry* entry, offered_format* node) {
  dict_entry* file = file_statement().file;
  // All later writes go through e, because changing the kind may yield another entry than the one
  // passed in.
  dict_entry* e = entry->type == FORMAT_NAME ? entry : change_entry_kind(entry, FORMAT_NAME);
  e->flags |= DEFINED;
  e->def_stmt = file->def_stmt;
  // Points at the keyword operand that named the format, or at the file name when no keyword did.
  // The statement number is the file's in both cases.
  e->def_col = node->keyword.statement ? node->keyword.column : file->def_col;
  e->def_len = node->keyword.statement ? node->keyword.length : file->def_len;
  node->entry = e;
  format_member& m = format_of(e);
  m.file = file;
  m.fields = node->fields;
  m.keys = node->keys;
  m.description_flags = node->description_flags;
  const file_member& f = file_of(file);
  // The condition groups as (update or addition) ? 1 : 0, so an input file with A for addition
  // also gets 1.
  m.add_delete_allowed = f.type == kFileUpdate || f.addition ? 1 : 0;
  if (file_in_error(file)) e->flags |= IN_ERROR;
}

namespace {

// Bounded by the array size, so text that fills its array without a terminating zero is not read
// past the end.
std::string name_text(const char* name, std::size_t size) { return std::string(name, strnlen(name, size)); }

// Fills the part common to both headings. The EXTFILE entry, when given, supplies the external
// name; otherwise the program's own file name serves for both.
external_heading heading_of(dict_entry* file) {
  external_heading h;
  h.program_name = entry_name(file);
  const file_details& d = details_of(file);
  h.file = d.extfile != nullptr ? entry_name(d.extfile) : h.program_name;
  h.library = name_text(d.library, sizeof d.library);
  return h;
}

}  // namespace

// Depends on the final marks, so it has to run after select_record_formats; before that, formats
// that are yet to be dropped would be listed.
void list_file_heading(dict_entry* file) {
  if (file == nullptr) return;
  external_heading h = heading_of(file);
  for (const offered_format* n = details_of(file).offered; n != nullptr; n = n->next)
    if (!(n->marks & kFormatIgnored)) h.formats.push_back(name_text(n->name, sizeof n->name));
  list_external_heading_block(h, top_source_id());
}

void list_record_heading(dict_entry* file, dict_entry* format, int source_id) {
  if (file == nullptr || format == nullptr) return;
  external_heading h = heading_of(file);
  h.record = true;
  // Replaces the file name set by heading_of with the format's name in the program. The loop below
  // adds the name in the description, so a renamed format shows both.
  h.program_name = entry_name(format);
  for (const offered_format* n = details_of(file).offered; n != nullptr; n = n->next) {
    if (n->entry != format) continue;
    h.formats.push_back(name_text(n->name, sizeof n->name));
    h.format_text = name_text(n->text, sizeof n->text);
  }
  list_external_heading_block(h, source_id);
}

// Outside a LOCAL system the whole task goes to the host routine. Locally, only the indicator area
// setting is taken from the list read here; the formats in it are discarded with the variable.
void locate_external_file() {
  file_statement_state& s = file_statement();
  dict_entry* file = s.file;
  file_member& f = file_of(file);
  file_details& d = details_of(file);
  if (state().system_name != "LOCAL") {
    locate_host_file();
    return;
  }
  // A local run finds the description member beside the source; the
  // member's folder stands for the library.
  described_format_list list;
  if (!read_described_formats(entry_name(file), list)) {
    // A missing member is only recorded in the file, without a message here, and the library and
    // indicator area stay as they were.
    f.description_missing = 1;
    return;
  }
  std::strncpy(d.library, "*LIBL", sizeof d.library - 1);
  // Other devices leave indicator_area at 0, which means the question was not asked, as opposed to
  // an answer of 'N'.
  if (f.device == kDevicePrinter || f.device == kDeviceWorkstn) {
    if (list.indicator_area) {
      d.indicator_area = 'Y';
      f.indara = 1;
    } else {
      d.indicator_area = 'N';
      d.flags |= kFlagPassNoind;
    }
  }
}

// Reports inconsistent lengths and replaces them with usable values, so that each later test works
// on corrected numbers. The order matters: the key length is settled first, then the record
// length, then the key location.
void check_key_length_by_type(dict_entry* file) {
  file_member& f = file_of(file);
  file_details& d = details_of(file);
  const std::uint32_t stmt = file->def_stmt;
  if (d.ra_type == kRaP && d.key_length > 16) {
    file_report("RNF2354", 33, 1, stmt);
    d.ra_type = kRaA;
  } else if (d.ra_type == kRaD || d.ra_type == kRaT || d.ra_type == kRaZ) {
    // If the format calls for 10 positions and the statement gave 8, the message carries 10 and
    // key_length becomes 10. Type Z reports without a length, since its format is fixed here.
    const int expected = d.ra_type == kRaD   ? date_length(f.datfmt, f.datsep)
                         : d.ra_type == kRaT ? time_length(f.timfmt, f.timsep)
                                             : timestamp_length(FMT_ISO, '-');
    if (d.key_length != expected) {
      const std::string text = std::to_string(expected);
      if (d.ra_type == kRaZ) file_report("RNF2323", 28, 5, stmt);
      else file_report(d.ra_type == kRaD ? "RNF2321" : "RNF2322", 28, 5, stmt, text.c_str());
      d.key_length = expected;
    }
  }
  if (d.organisation == kOrgIndexed) {
    // The casts to a signed 64-bit type avoid comparing signed with unsigned values and keep the
    // sums below from overflowing.
    if (static_cast<std::int64_t>(f.record_length) < d.key_length) {
      file_report("RNF2419", 22, 5, stmt);
      f.record_length = static_cast<std::uint32_t>(d.key_length);
    }
    // Key locations count from 1: a key of length 10 at 41 ends at 41 + 10 - 1 = 50, so a record
    // of 49 is too short. Falling back to location 1 fits, because the record was just made at
    // least as long as the key.
    if (d.key_location > 0 &&
        static_cast<std::int64_t>(f.record_length) < static_cast<std::int64_t>(d.key_location) + d.key_length - 1) {
      file_report("RNF2044", 22, 5, stmt);
      d.key_location = 1;
    }
  }
  // Such a record must hold two keys: with a key length of 10, a record length of 18 is raised to
  // 20. complete_file_description calls this function only for indexed files, so this branch is
  // not taken on that path.
  if (f.designation == kDesignationRecordAddress && d.organisation == kOrgNone &&
      static_cast<std::int64_t>(f.record_length) < 2 * static_cast<std::int64_t>(d.key_length)) {
    file_report("RNF2089", 22, 5, stmt);
    f.record_length = static_cast<std::uint32_t>(2 * d.key_length);
  }
}

// Finishes a statement once its columns and keywords are read. Formats come first, since the
// subfile list they produce decides operations below and their outcome decides whether the file is
// put in error.
void complete_file_description() {
  file_statement_state& s = file_statement();
  dict_entry* file = s.file;
  file_member& f = file_of(file);
  file_details& d = details_of(file);
  // 1.
  if (f.external) select_record_formats();
  // 2. Printer form.
  if (f.device == kDevicePrinter && (d.form_length == 0 || d.form_overflow == 0)) {
    // With neither value given the form is 66 lines with overflow at 60. With only one given, the
    // other copies it after a message, so an overflow line of 50 alone yields a form length of 50.
    if (d.form_length == 0 && d.form_overflow == 0) {
      d.form_length = 66;
      d.form_overflow = 60;
    } else if (d.form_length == 0) {
      file_report("RNF2336", s.spans[kKwFormofl].column, s.spans[kKwFormofl].length, s.spans[kKwFormofl].statement);
      d.form_length = d.form_overflow;
    } else {
      file_report("RNF2337", s.spans[kKwFormlen].column, s.spans[kKwFormlen].length, s.spans[kKwFormlen].statement);
      d.form_overflow = d.form_length;
    }
  }
  // 3.-6. Operations.
  bool any = set_operations(file);
  // This may turn type P into A after the row was chosen, which does no harm: each record address
  // set in the table holds both or neither.
  if (d.organisation == kOrgIndexed) check_key_length_by_type(file);
  // EXFMT is added outside the table because it depends on the file being externally described,
  // which the rows do not test.
  if (f.device == kDeviceWorkstn && f.type == kFileCombined && f.designation == kDesignationFullProcedural &&
      f.external) {
    d.operations |= 1u << kOpExfmt;
    any = true;
  }
  if ((f.type == kFileInput || f.type == kFileCombined) && f.designation == kDesignationTable && !f.external) {
    d.kinds |= kKindProgramTable;
    any = true;
  }
  if ((f.type == kFileOutput || f.type == kFileCombined) && d.organisation == kOrgNone) {
    d.kinds |= kKindOutputNoOrg;
    any = true;
  }
  if (f.type == kFileInput && f.designation == kDesignationRecordAddress) {
    d.kinds |= kKindRecordAddressInput;
    any = true;
  }
  if ((f.type == kFileInput || f.type == kFileUpdate) && f.designation != kDesignationTable) {
    d.kinds |= kKindReadable;
    any = true;
  }
  if (f.device == kDeviceWorkstn) {
    // Subfile operations are added to those of the row and need the list that
    // select_record_formats filled.
    if (d.subfiles != nullptr)
      d.operations |= 1u << kOpChain | 1u << kOpReadc | 1u << kOpUpdate | 1u << kOpWrite;
    d.operations |= 1u << kOpAcq | 1u << kOpRel;
    if (s.given[kKwDevid] || s.given[kKwSaveds] || s.given[kKwSaveind] || d.maxdev == 1) d.operations |= 1u << kOpNext;
  }
  // Reached when neither a row nor a further kind applied, for instance for an indexed combined
  // DISK file with designation F.
  if (!any) file_report("RNF0099", 0, 0, current_statement_number(), "HDLF-01");
  // 7.
  if (f.external && !file_in_error(file)) {
    if (s.external_found && state().listing) {
      list_error_markers();
      list_file_heading(file);
    }
    // Comes after the heading, so a file whose formats were all rejected is still listed before it
    // is marked in error.
    if (!s.formats_selected && s.external_found) mark_file_in_error(file);
  }
  // 8.
  d.size = f.device == kDeviceDisk && d.key_length > 128 ? d.key_length + 400
           : f.device == kDeviceWorkstn                  ? 684
                                                         : 528;
  // 9. Record-address files.
  const bool rafdata_good = s.given[kKwRafdata] && !s.errors[kKwRafdata];
  // RAFDATA counts only when it was given without errors, so a record-address file with a faulty
  // RAFDATA gets this message too.
  if (!rafdata_good) {
    if (f.designation == kDesignationRecordAddress) {
      file_report("RNF2559", s.name_span.column, s.name_span.length, s.name_span.statement);
      mark_file_in_error(file);
    }
  } else if (f.designation == kDesignationRecordAddress && d.organisation == kOrgNone && s.rafdata_file) {
    proc_rafdata_limits_rel(s.rafdata_file, file, s.rafdata_span, s.name_span, 0, 0);
  }
  // 10.
  if (f.external && d.offered && d.offered->next && (d.flags & kFlagBlockGiven) && (d.flags & kFlagBlocking)) {
    // The test looks at the offered formats, not the kept ones, so a second format that IGNORE
    // dropped still turns blocking off.
    const std::string name = entry_name(file);
    file_report("RNF2272", s.name_span.column, s.name_span.length, s.name_span.statement, name.c_str());
    d.flags &= ~kFlagBlocking;
  }
  // 11.
  if ((file->flags & IN_ERROR) == 0 || file->name != nullptr) {
    // A file entry without a name is left out of the definition step.
    if (file->namelen != 0) complete_definition(file);
  }
}

}  // namespace rpgcheck
