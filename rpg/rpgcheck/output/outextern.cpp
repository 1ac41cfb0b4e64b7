// Output of externally described record formats: the field lines under such
// a record only select fields of the format (by name or with *ALL) and give
// them output indicators and blank-after; when the record ends, the whole
// format is described from its field list, one field descriptor per field.
// At the end of the pass the formats of files that write or update records
// get records of their own.
#include <cctype>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/lists/desclist.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {

namespace {

// Positions count from zero, so each constant is one less than the source column it stands for.
// The bare numbers in check_ext_field_line follow the same rule: position 43 is column 44.
constexpr int kFieldNameAt = 29, kFieldNameWidth = 14;  // columns 30-43
constexpr int kBlankAfterAt = 44;                       // column 45
// The direct search in find_ext_output_field passes over longer names, and describe_format_fields
// reports a bound name of 15 characters or more instead of describing it.
constexpr std::size_t kLongestProgramName = 14;

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can give.
char upper_at(int position) { return static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(position)))); }

// The text is taken by its stored length, not up to a terminator. A null entry gives an empty
// string.
std::string entry_name(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

// Returns null when there is no format or when its owner does not resolve to a file. Callers then
// work without renames, prefix or device rules.
dict_entry* format_file(dict_entry* format) {
  dict_entry* f = format ? resolve_alias_entry(format_of(format).file) : nullptr;
  return f && f->type == FILE_NAME ? f : nullptr;
}

// The program's name of an external field: the prefix replaces the first
// characters, "*IN" names stay as they are.
std::string program_name_of(dict_entry* file, const char* external) {
  // With prefix "AB" replacing one character, "CUSTNO" becomes "AB" + "USTNO" = "ABUSTNO". With
  // none replaced it becomes "ABCUSTNO". Renames are not looked at here, so callers must try
  // renamed_to first.
  std::string name = external;
  if (file == nullptr || name.compare(0, 3, "*IN") == 0) return name;
  const file_member& f = file_of(file);
  if (f.prefix_length == 0) return name;
  // The cut is capped at the name's size because substr throws when it starts past the end. A name
  // shorter than the replaced part becomes the prefix alone.
  const std::size_t cut = std::min<std::size_t>(f.prefix_replace, name.size());
  return std::string(f.prefix, f.prefix_length) + name.substr(cut);
}

// Looks up a rename from external to program name by exact comparison. Null means the field is not
// renamed. The returned text belongs to the rename pair and is not a copy.
const char* renamed_to(dict_entry* file, const char* external) {
  if (file == nullptr) return nullptr;
  for (rename_pair* p = file_of(file).renames; p; p = p->next)
    if (std::strcmp(p->external_name, external) == 0) return p->program_name;
  return nullptr;
}

// The opposite direction of renamed_to: from the program's name back to the external one.
const char* renamed_from(dict_entry* file, const std::string& program) {
  if (file == nullptr) return nullptr;
  for (rename_pair* p = file_of(file).renames; p; p = p->next)
    if (program == p->program_name) return p->external_name;
  return nullptr;
}

// Null means that the field was named at most once, and that line's indicators and blank-after are
// then kept in the node itself.
field_occurrence* last_occurrence(format_field_node* node) {
  field_occurrence* o = node->occurrences;
  while (o && o->next) o = o->next;
  return o;
}

// The first naming of a field uses the node; each further one appends an occurrence. A field named
// three times has its node and two occurrences. New ones go at the tail because
// check_ext_field_line stores the line's data in the last occurrence.
void name_node(format_field_node* node) {
  if (node->named) {
    auto* o = static_cast<field_occurrence*>(verifier_alloc(sizeof(field_occurrence), 1));
    if (field_occurrence* last = last_occurrence(node)) last->next = o;
    else node->occurrences = o;
  }
  node->named = 1;
}

// Returns the format's node that the line selects, or null. The entry is handed back separately
// because it can be set without a node, as for *ALL or a name that was reported, and the caller's
// blank-after checks and item count go by the entry.
format_field_node* find_ext_output_field(dict_entry*& entry) {
  output_pass_state& s = output_state();
  dict_entry* format = s.current_format;
  dict_entry* file = format_file(format);
  entry = nullptr;
  if (format == nullptr) {
    // No format is known (its description was not delivered): the name is
    // only read.
    colon_record colon;
    indexed_operand items[2];
    int extra = 0;
    parse_indexed_operands(kFieldNameAt, kFieldNameWidth, FIELD_NAME, 1, colon, items, &extra, false);
    entry = items[0].kind == kOperandName ? items[0].entry : nullptr;
    if (entry) entry->flags |= REFERENCED;
    return nullptr;
  }
  // Takes the first blank-delimited word of the name columns in upper case, so leading blanks do
  // not matter and an empty entry gives an empty word.
  std::string text;
  for (int i = 0; i < kFieldNameWidth; ++i) text += upper_at(kFieldNameAt + i);
  const std::size_t first = text.find_first_not_of(' ');
  std::string word = first == std::string::npos ? std::string() : text.substr(first);
  word = word.substr(0, word.find(' '));
  // The direct search of a file with a prefix.
  if (file && file_of(file).prefix_length > 0 && !word.empty() && word[0] != '*' &&
      text.find('(') == std::string::npos && renamed_from(file, word) == nullptr) {
    // *ALL has already selected the whole format, so a field named after it is refused.
    if (s.all_fields) {
      output_report(rpgmsg::kAfterAll, kFieldNameAt, kFieldNameWidth);
      return nullptr;
    }
    // The prefix is applied to each external name and the result compared with the word: under
    // prefix "AB" replacing one character, "ABUSTNO" finds "CUSTNO". Without a match control falls
    // through to the general parse below.
    for (format_field_node* n = format_of(format).fields; n; n = n->next) {
      const std::string program = program_name_of(file, n->name);
      if (program.size() > kLongestProgramName || program != word || n->excluded) continue;
      name_node(n);
      entry = n->entry;
      return n;
    }
  }
  // The general path serves files without a prefix, words that begin with an asterisk, entries
  // with a parenthesis, renamed fields, and words the direct search did not find.
  colon_record colon;
  indexed_operand items[2];
  int extra = 0;
  parse_indexed_operands(kFieldNameAt, kFieldNameWidth, FIELD_NAME, 1, colon, items, &extra, false);
  dict_entry* e = items[0].kind == kOperandName ? resolve_named_entry(items[0].entry) : nullptr;
  entry = e;
  if (e == nullptr) {
    output_report(rpgmsg::kFieldNameInvalid, kFieldNameAt, kFieldNameWidth);
    return nullptr;
  }
  e->flags |= REFERENCED;
  // Blank-after clears the field once it is written, so a B in that column makes this a changing
  // reference.
  if (xref_wanted() && e->namelen > 0)
    add_xref_reference(e, current_statement_number(), upper_at(kBlankAfterAt) == 'B' ? XREF_CHANGE : XREF_PLAIN);
  const std::string name = entry_name(e);
  switch (e->type) {
    case FILE_NAME:
    case FORMAT_NAME:
      output_report(rpgmsg::kFileAsField, kFieldNameAt, kFieldNameWidth);
      return nullptr;
    case FIELD_NAME:
    case CONSTANT_NAME: {
      if (s.all_fields) {
        output_report(rpgmsg::kAfterAll, kFieldNameAt, kFieldNameWidth);
        return nullptr;
      }
      const file_member* fm = file ? &file_of(file) : nullptr;
      // In a workstation or printer file without indara, indicators are part of the record.
      // describe_format_fields handles them itself, so an output line cannot select them.
      if (name.compare(0, 3, "*IN") == 0 && fm &&
          (fm->device == kDeviceWorkstn || fm->device == kDevicePrinter) && !fm->indara) {
        output_report(rpgmsg::kNotInFormat, kFieldNameAt, kFieldNameWidth);
        return nullptr;
      }
      // A name that comes from a rename is searched by its external name, any other by its
      // prefixed name. If CUSTNO is renamed to CUST, a line naming CUST compares "CUSTNO" with the
      // external names.
      const char* external = renamed_from(file, name);
      for (format_field_node* n = format_of(format).fields; n; n = n->next) {
        if (n->excluded) continue;
        const std::string program = external ? std::string(n->name) : program_name_of(file, n->name);
        if (program != (external ? std::string(external) : name)) continue;
        // The match was made through the unrenamed name of a field that has a rename. Only the new
        // name is accepted: with CUSTNO renamed to CUST, a line naming CUSTNO is reported.
        if (!external && renamed_to(file, n->name) != nullptr) {
          output_report(rpgmsg::kRenamedExternal, kFieldNameAt, kFieldNameWidth);
          return nullptr;
        }
        name_node(n);
        return n;
      }
      output_report(rpgmsg::kNotInFormat, kFieldNameAt, kFieldNameWidth);
      return nullptr;
    }
    // Names of these kinds end the search without a message from here.
    case SUBROUTINE_NAME:
    case LABEL_NAME:
    case PLIST_NAME:
    case 7:
    case EXCEPT_NAME:
      return nullptr;
    case FIGURATIVE_NAME:
      if (name == "*ALL") {
        // *ALL needs a known file that is not in error, and it must be the first item of the
        // record: an earlier *ALL or a counted field refuses it.
        if (file == nullptr || (file->flags & IN_ERROR) != 0) {
          output_report(rpgmsg::kAllInvalid, kFieldNameAt, kFieldNameWidth);
        } else if (s.all_fields || s.output_items > 0) {
          output_report(rpgmsg::kAfterAll, kFieldNameAt, kFieldNameWidth);
        } else {
          s.all_fields = 1;
          // The nodes are marked directly rather than through name_node, so no occurrences arise
          // and each field is still described once.
          for (format_field_node* n = format_of(format).fields; n; n = n->next) n->named = 1;
        }
      } else if (name == "*PLACE") {
        output_report(rpgmsg::kPlaceExternal, kFieldNameAt, kFieldNameWidth);
      } else {
        output_report(rpgmsg::kFieldNameInvalid, kFieldNameAt, kFieldNameWidth);
      }
      return nullptr;
    case BUILTIN_CALL:
      output_report(rpgmsg::kBuiltinNotAllowed, kFieldNameAt, kFieldNameWidth);
      return nullptr;
    default:
      output_report(rpgmsg::kFieldNameInvalid, kFieldNameAt, kFieldNameWidth);
      return nullptr;
  }
}

// The names are compared in upper case. check_ext_field_line refuses blank-after for them.
bool is_reserved_field(const std::string& name) {
  static const char* const kReserved[] = {"UDAY", "UMONTH", "UYEAR", "UDATE", "*DAY", "*MONTH", "*YEAR", "*DATE"};
  for (const char* r : kReserved)
    if (name == r) return true;
  return false;
}

// A new field's attributes from its external field; a size over the
// limits of its class is reported.
void give_external_attributes(field_member& f, const format_field_node* node) {
  f.data_class = node->data_class;
  f.intfmt = node->intfmt;
  f.decimals = node->decimals;
  f.length = node->length;
  // Under extbinint a field of format 2 without decimals becomes format 6 with 5 or 10 digits: a
  // length of 4 gives 5, a length of 9 gives 10. describe_external_field repeats this rule, and
  // the two must stay alike, or a field defined here would then conflict in length.
  if (node->data_class == 1 && node->intfmt == 2 && node->decimals == 0 && compile_options().extbinint) {
    f.intfmt = 6;
    f.length = node->length < 5 ? 5 : 10;
  }
  const output_pass_state& s = output_state();
  // Date and time lengths follow the formats and separators in the output state, not the length in
  // the external description. A timestamp has 26 characters.
  if (node->data_class == kClassDate) f.length = static_cast<std::uint32_t>(date_length(s.date_format, s.date_separator));
  if (node->data_class == kClassTime) f.length = static_cast<std::uint32_t>(time_length(s.time_format, s.time_separator));
  if (node->data_class == kClassTimestamp) f.length = 26;
  const std::uint32_t statement = output_state().record_statement;
  // The highest lengths that pass are 30 digits, 65535 characters, and 16383 for the two
  // double-byte classes. The checks only issue messages; the field keeps the attributes given
  // above.
  if (node->data_class == 1 && f.length >= 31) issue_message(rpgmsg::kNumericTooLong, 61, 5, statement, 0, nullptr);
  if (node->data_class == 2 && f.length >= 65536) issue_message(rpgmsg::kCharacterTooLong, 61, 5, statement, 0, nullptr);
  if (node->data_class == 3 && f.length >= 16384) issue_message(rpgmsg::kOutputGraphicTooLong, 61, 5, statement, 0, nullptr);
  if (node->data_class == 9 && f.length >= 16384) issue_message(rpgmsg::kOutputUcs2TooLong, 61, 5, statement, 0, nullptr);
}

// Finds the program's entry of an external field, giving a new field the
// external attributes.
dict_entry* bind_external_field(dict_entry* file, format_field_node* node) {
  std::string name;
  // A rename wins over the prefix and is taken as it stands, without the check for a period.
  if (const char* renamed = renamed_to(file, node->name)) {
    name = renamed;
  } else {
    const std::string external = node->name;
    const std::size_t replaced = file ? file_of(file).prefix_replace : 0;
    // The search starts after the characters that the prefix replaces. With two replaced, the
    // period of "A.NAME" disappears and is accepted, while the one in "AB.NAME" remains and is
    // reported.
    if (external.find('.', replaced) != std::string::npos) {
      const char* value = node->name;
      issue_message(rpgmsg::kQualifiedExternalName, 0, 0, output_state().record_statement, 1, &value);
      return nullptr;
    }
    name = program_name_of(file, node->name);
  }
  // The symbol lookup takes a 16-bit length, so a longer name would be cut by the cast.
  if (name.size() > 0xFFFF) return nullptr;
  dict_entry* e = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FIELD_NAME);
  e = resolve_named_entry(e);
  // Only an entry that is still undefined may change its kind. A defined one keeps it, and
  // describe_external_field marks the descriptor in error if it is neither a field nor a constant.
  if ((e->flags & DEFINED) == 0 && e->type != FIELD_NAME) e = change_entry_kind(e, FIELD_NAME);
  if (e->type == FIELD_NAME && (e->flags & DEFINED) == 0 && !node->attributes_unknown) {
    // A page number keeps the attributes of its word.
    if (is_page_name(name)) apply_page_word(e);
    else give_external_attributes(e->field(), node);
    e->def_stmt = output_state().record_statement;
    e->def_col = kFieldNameAt;
    e->def_len = kFieldNameWidth;
    complete_definition(e);
  }
  // Kept in the node so that the direct search in find_ext_output_field can hand the entry back.
  node->entry = e;
  return e;
}

// A program field defined before must agree with the external field in
// type, length and decimal positions.
bool external_field_conflicts(dict_entry* entry, const format_field_node* node, std::uint32_t length) {
  const std::uint32_t statement = output_state().record_statement;
  // Under ALWNULL(*USRCTL) a null-capable field cannot be written from a
  // named constant.
  const bool null_checked = node->null_capable != 0 && state().opts.null_values == '3';
  if (entry->type == CONSTANT_NAME) {
    // The constant's value must be of the field's class and length.
    if (node->attributes_unknown) return false;
    constant_attributes a;
    // If the constant's attributes cannot be determined, there is nothing to compare and no
    // conflict is reported.
    if (!constant_value_attributes(entry, a)) return false;
    if (a.data_class != node->data_class) {
      issue_message(rpgmsg::kExternalType, 51, 1, statement, 0, nullptr);
      return true;
    }
    if (null_checked) {
      const std::string name = entry_name(entry);
      const char* values[] = {name.c_str()};
      issue_message(rpgmsg::kNullCapableConstant, kFieldNameAt, kFieldNameWidth, statement, 1, values);
      return true;
    }
    return external_size_differs(statement, a.length, length, a.data_class == 1, a.decimals, node->decimals);
  }
  if (entry->type != FIELD_NAME || node->attributes_unknown) return false;
  if (entry->field().shape == SHAPE_AGGREGATE) {
    // A data structure takes the length of a character field, no other.
    if (node->data_class != 2) {
      issue_message(rpgmsg::kExternalType, 51, 1, statement, 0, nullptr);
      return true;
    }
    // The length is passed to redef_ds_len instead of being compared, so a data structure of
    // another length is no conflict here.
    redef_ds_len(entry, source_position{statement, kFieldNameAt, kFieldNameWidth}, length);
    return false;
  }
  // A field without a definition has no attributes to compare yet.
  if ((entry->flags & DEFINED) == 0) return false;
  const field_member& f = entry->field();
  if (f.shape == 1 || f.shape == 2) {
    issue_message(rpgmsg::kExternalKind, kFieldNameAt, kFieldNameWidth, statement, 0, nullptr);
    return true;
  }
  if (f.data_class == 0) return false;
  // For a field of usage 'B' a character program field is accepted although the classes differ.
  // Its length is still compared below.
  if (f.data_class != node->data_class && !(node->usage == 'B' && f.data_class == 2)) {
    issue_message(rpgmsg::kExternalType, 51, 1, statement, 0, nullptr);
    return true;
  }
  // Lengths of these classes depend on the format in use, so agreement of the class is enough. The
  // test relies on their class numbers forming one range.
  if (node->data_class >= kClassDate && node->data_class <= kClassTimestamp) return false;
  if (external_size_differs(statement, f.length, length, node->data_class == 1, f.decimals, node->decimals)) return true;
  // A varying field converted to fixed length (CVTOPT) is fixed here.
  const bool string = node->data_class == 2 || node->data_class == 3 || node->data_class == 9;
  // A varying external field with kFieldConverted set counts as fixed, so a fixed program field
  // agrees with it and a varying one is reported.
  const bool external_varying = node->intfmt == FMT_VARYING && (node->field_flags & kFieldConverted) == 0;
  if (string && (f.intfmt == FMT_VARYING) != external_varying) {
    issue_message(rpgmsg::kVaryingOneSide, 64, 2, statement, 0, nullptr);
    return true;
  }
  return false;
}

}  // namespace

// Issues at most one message, and length comes first: 5 digits against 7 reports only the length,
// whatever the decimals. Equal lengths with 2 and 0 decimals report the decimals, if the caller
// asks for that comparison.
bool external_size_differs(std::uint32_t statement, std::uint32_t length, std::uint32_t external_length,
                           bool compare_decimals, int decimals, int external_decimals) {
  if (length != external_length) {
    issue_message(rpgmsg::kExternalLength, 61, 5, statement, 0, nullptr);
    return true;
  }
  if (compare_decimals && decimals != external_decimals) {
    issue_message(rpgmsg::kExternalDecimals, 64, 2, statement, 0, nullptr);
    return true;
  }
  return false;
}

namespace {

// The generated source that the lines of a described format are listed
// from while it is open (none without a listing).
source_entry*& generated_lines() {
  // One pointer for the whole verifier, null while no generated source is open.
  static source_entry* source = nullptr;
  return source;
}

// Opens and closes the generated source around the description of one format.
struct generated_listing {
  generated_listing() {
    if (state().listing && generated_lines() == nullptr) {
      generated_lines() = open_generated_source();
      // Set only by the object that really opened the source. An object created while one is
      // already open leaves it alone, in its destructor too.
      opened = generated_lines() != nullptr;
    }
  }
  ~generated_listing() {
    if (!opened) return;
    // Cleared before the test for an exception, so that no pointer to a dead source stays behind
    // in the static when the run is left.
    generated_lines() = nullptr;
    // A run that is being left resets its source stack itself.
    if (std::uncaught_exceptions() == 0) close_generated_source();
  }
  generated_listing(const generated_listing&) = delete;
  generated_listing& operator=(const generated_listing&) = delete;
  bool opened = false;
};

// Writes one descriptor for one naming of a field. The indicators, their errors and blank-after
// come from the caller because they differ between the node and its occurrences, while the
// attributes come from the node. If copies is given, the finished record is also appended there.
void describe_external_field(format_field_node* node, dict_entry* entry, bool output_all, const std::uint8_t* indicators,
                             std::uint8_t errors, bool blank_after, std::vector<position_record>* copies) {
  position_record& d = stamp_position_record(output_state().record_statement, 2);
  std::uint8_t bits = 0;
  // Bit 0x01 says that the field is written, 0x02 that it is blanked afterwards. A field that was
  // not selected still gets its descriptor, with 0x01 off.
  if (node->named || output_all) bits |= 0x01;
  if (blank_after) bits |= 0x02;
  d.put8(outdesc::kFieldBits, bits);
  std::uint8_t bits2 = 0x10;
  if (node->usage == 'B') bits2 |= 0x20;
  d.put8(outdesc::kFieldBits2, bits2);
  d.put_entry(outdesc::kFieldEntry, entry);
  d.put8(outdesc::kFieldClass, node->data_class);
  const bool integer = node->data_class == 1 && node->intfmt == 2 && node->decimals == 0 && compile_options().extbinint;
  d.put8(outdesc::kFieldFormat, integer ? 6 : node->intfmt);
  d.put8(outdesc::kFieldExtDecimals, node->decimals);
  d.put16(outdesc::kFieldNullCapable, node->null_capable);
  d.put32(outdesc::kFieldEnd, node->end_position);
  for (int i = 0; i < 6; ++i) d.put8(outdesc::kFieldIndicators + i, indicators[i]);
  d.put8(outdesc::kFieldErrors, errors);
  std::uint32_t length = node->length;
  if (integer) length = node->length < 5 ? 5 : 10;
  if (node->data_class == kClassTimestamp) length = 26;
  d.put32(outdesc::kFieldExtLength, length);
  // An entry of the wrong kind or with conflicting attributes is still described, but marked. The
  // 0x20 bit lies apart from the bits 0x02, 0x04 and 0x08 that check_ext_field_line passes for the
  // three indicators, so both can be present.
  if (entry == nullptr || (entry->type != FIELD_NAME && entry->type != CONSTANT_NAME)) {
    d.put16(outdesc::kError, 1);
    d.put8(outdesc::kFieldErrors, static_cast<std::uint8_t>(errors | 0x20));
  } else if (external_field_conflicts(entry, node, length)) {
    d.put16(outdesc::kError, 1);
    d.put8(outdesc::kFieldErrors, static_cast<std::uint8_t>(errors | 0x20));
  }
  if (entry && xref_wanted() && entry->namelen > 0) add_xref_reference(entry, output_state().record_statement, XREF_PLAIN);
  if (generated_lines() != nullptr) {
    // The generated line: a field that is not written is a comment line.
    list_generated_field_line(*node, entry_name(entry), node->name, (bits & 0x01) != 0 ? 1 : 0, false,
                              generated_lines());
  }
  emit_position_record(2);
  if (copies) copies->push_back(d);
}

void describe_format_fields(dict_entry* format, bool output_all, std::vector<position_record>* copies) {
  dict_entry* file = format_file(format);
  const bool indicators_in_record = file && (file_of(file).device == kDeviceWorkstn || file_of(file).device == kDevicePrinter) &&
                                    !file_of(file).indara;
  for (format_field_node* n = format_of(format).fields; n; n = n->next) {
    // Such an indicator field gets no descriptor. Its entry in the indicator table is only
    // completed as defined, provided the text after "*IN" parses as an indicator.
    if (indicators_in_record && std::strncmp(n->name, "*IN", 3) == 0) {
      int number = 0;
      if (parse_indicator_text(n->name + 3, number) == 1 && indicator_table()[number].entry)
        complete_definition(indicator_table()[number].entry);
      n->named = 1;
      continue;
    }
    // A field without an end position is left out entirely: it is neither bound nor described.
    if (n->end_position == 0) continue;
    // An excluded field gets a descriptor with its flags alone, without entry, class or length.
    if (n->excluded) {
      position_record& d = stamp_position_record(output_state().record_statement, 2);
      d.put8(outdesc::kFieldBits, (n->named || output_all) ? 1 : 0);
      d.put8(outdesc::kFieldBits2, static_cast<std::uint8_t>(0x10 | (n->usage == 'B' ? 0x20 : 0)));
      emit_position_record(2);
      if (copies) copies->push_back(d);
      continue;
    }
    dict_entry* entry = bind_external_field(file, n);
    if (entry == nullptr) {
      // Excluding the node keeps a later description of the format from binding the name and
      // issuing its message again. reset_format_field_marks does not undo it.
      n->excluded = 1;
      continue;
    }
    // Set as soon as one field is bound, even if its name is then found too long to be described.
    format_of(format).has_program_fields = 1;
    if (entry->namelen >= 15) {
      const std::string name = entry_name(entry);
      const char* value = name.c_str();
      issue_message(rpgmsg::kExternalNameLong, 0, 0, output_state().record_statement, 1, &value);
      continue;
    }
    // The node's own naming comes first, then the occurrences in source order. A field named three
    // times gives three descriptors, each with its own indicators and blank-after.
    describe_external_field(n, entry, output_all, n->indicators, n->indicator_errors, n->blank_after != 0, copies);
    for (field_occurrence* o = n->occurrences; o; o = o->next)
      describe_external_field(n, entry, output_all, o->indicators, o->indicator_errors, o->blank_after != 0, copies);
  }
}

// Emits the record descriptor, which must go out before the descriptors of its fields. Form 1
// carries the write number, any other form the update number.
void begin_format_output_record(dict_entry* format, int form) {
  position_record& r = stamp_position_record(output_state().record_statement, 0);
  r.put16(outdesc::kGroup, kGroupException);
  r.put_entry(outdesc::kRecordEntry, format);
  r.put16(outdesc::kGenerated, form);
  r.put32(outdesc::kRecordNumber, form == 1 ? format_of(format).write_number : format_of(format).update_number);
  emit_position_record(0);
}

}  // namespace

// The nodes belong to the format and are shared by all its output records, so the marks of one
// record must be cleared before the next is described. The excluded mark and the bound entry stay.
void reset_format_field_marks(dict_entry* format) {
  if (format == nullptr || format->type != FORMAT_NAME) return;
  for (format_field_node* n = format_of(format).fields; n; n = n->next) {
    n->named = 0;
    n->blank_after = 0;
    std::memset(n->indicators, 0, sizeof n->indicators);
    n->indicator_errors = 0;
    n->occurrences = nullptr;  // occurrence records are run memory, released with the run
  }
}

void check_ext_field_line(bool generated) {
  std::uint8_t indicators[6] = {};
  std::uint8_t errors = 0;
  if (!columns_blank(20, 9)) {
    // Three groups of three positions: one position, then a two-character indicator. For i = 1
    // they are position 23 and positions 24-25, with error bit 0x04 and bytes 2 and 3 of the
    // array.
    for (int i = 0; i < 3; ++i)
      parse_output_indicator(kOutputField, 20 + 3 * i, 21 + 3 * i, static_cast<std::uint8_t>(1 << (i + 1)),
                             indicators + 2 * i, errors, generated);
  }
  dict_entry* entry = nullptr;
  format_field_node* node = find_ext_output_field(entry);
  // If the search has just appended an occurrence, it is the last one and belongs to this line.
  // Writing to the node instead would overwrite the indicators of the first naming.
  field_occurrence* occurrence = node ? last_occurrence(node) : nullptr;
  if (node) {
    std::memcpy(occurrence ? occurrence->indicators : node->indicators, indicators, sizeof indicators);
    (occurrence ? occurrence->indicator_errors : node->indicator_errors) = errors;
  }
  // Edit code, end position, data format and constant must be blank, as the format's description
  // settles them. Each is reported separately, and the line is still processed.
  if (line_char(43) != ' ') output_report(rpgmsg::kExternalEditCode, 43, 1);
  const char blank = upper_at(kBlankAfterAt);
  bool blank_after = false;
  if (blank != ' ' && blank != 'B') {
    output_report(rpgmsg::kBlankAfterEntry, kBlankAfterAt, 1);
  } else if (blank == 'B' && entry) {
    const std::string name = entry_name(entry);
    if (entry->type == CONSTANT_NAME) {
      output_report(rpgmsg::kBlankAfterConstant, kBlankAfterAt, 1);
    } else if (is_look_ahead_field(entry)) {
      output_report(rpgmsg::kBlankAfterLookAhead, kBlankAfterAt, 1);
    } else if (name == "*ALL") {
      output_report(rpgmsg::kBlankAfterAll, kBlankAfterAt, 1);
    } else if (is_reserved_field(name)) {
      output_report(rpgmsg::kBlankAfterReserved, kBlankAfterAt, 1);
    } else {
      blank_after = true;
    }
  }
  // Stored even when false, so a refused B leaves blank-after off.
  if (node) (occurrence ? occurrence->blank_after : node->blank_after) = blank_after ? 1 : 0;
  if (!columns_blank(46, 5)) output_report(rpgmsg::kExternalEndPosition, 46, 5);
  if (line_char(51) != ' ') output_report(rpgmsg::kExternalDataFormat, 51, 1);
  if (!columns_blank(52, 28)) output_report(rpgmsg::kExternalConstant, 52, 28);
  // The count makes a later *ALL in the same record invalid. A line that found an entry counts
  // even if it was reported.
  if (entry) ++output_state().output_items;
}

void generate_format_output(dict_entry* format, bool output_all, bool keep_copies) {
  (void)keep_copies;
  if (format == nullptr || format->type != FORMAT_NAME) return;
  if (xref_wanted() && format->namelen > 0) add_xref_reference(format, output_state().record_statement, XREF_PLAIN);
  // A named object, so the generated source stays open until the function returns and the lines of
  // all fields go into it.
  const generated_listing listing;
  describe_format_fields(format, output_all, nullptr);
}

void generate_format_outputs() {
  output_pass_state& s = output_state();
  // The records described here come from no output line of the source: the
  // fields they define are generated, like those of the input lines.
  s.record_statement = 0;
  for (dict_entry* file = first_file(); file; file = file_of(file).next_file) {
    const file_member& fm = file_of(file);
    for (dict_entry* format = fm.formats; format; format = format_of(format).next_format) {
      format_member& m = format_of(format);
      // A number of 0 means that none has been given. The counter is raised before use, so a
      // format keeps a number it already has and new ones are never 0 when counting from 0.
      if (m.write_number == 0 && (fm.usage & (kFileRecordsWritten | kFileRecordsAdded)) != 0) {
        format->flags |= REFERENCED;
        m.write_number = ++s.output_number;
      }
      // Unlike the write case, this does not mark the format as referenced. A format that is only
      // updated and not referenced elsewhere gets a number but no record below.
      if (m.update_number == 0 && (fm.usage & kFileRecordsUpdated) != 0) m.update_number = ++s.output_number;
      // Only a format that the program writes or updates gets a record here;
      // the records of the output lines were described at their end.
      if ((format->flags & REFERENCED) == 0 || (m.write_number == 0 && m.update_number == 0)) continue;
      // Clears what the source's output lines left in the nodes, so their indicators and extra
      // occurrences do not enter these records.
      reset_format_field_marks(format);
      const generated_listing listing;
      if (m.write_number && m.update_number) {
        // The fields are described once under the write record, and the same descriptors are
        // repeated under the update record. Describing them twice would issue their messages and
        // add their cross-references twice.
        std::vector<position_record> copies;
        begin_format_output_record(format, 1);
        describe_format_fields(format, true, &copies);
        begin_format_output_record(format, 2);
        for (const auto& c : copies) emit_position_copy(c);
      } else {
        begin_format_output_record(format, m.write_number ? 1 : 2);
        describe_format_fields(format, true, nullptr);
      }
    }
  }
}

// Gives the same name as bind_external_field, rename before prefix, but without its checks for a
// period or the length, and without touching the dictionary. With a null file the external name
// comes back unchanged.
std::string external_field_program_name(dict_entry* file, const char* external) {
  if (const char* renamed = renamed_to(file, external)) return renamed;
  return program_name_of(file, external);
}

}  // namespace rpgcheck
