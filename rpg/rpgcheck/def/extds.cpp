// Externally described data structures: the subfields come from the fields
// of a record format of a file description (EXTNAME, or the structure's own
// name), named through PREFIX, renamed by EXTFLD on an external subfield
// line, and laid out at the positions the record gives them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/deflists.h"
#include "rpg/rpgcheck/def/defkeywords.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {

namespace {

constexpr std::size_t kMaxName = 4096;
// Columns (counted from 0) of a generated subfield line: the name (column 8)
// and the INZ parameter (column 49).
constexpr int kGeneratedNameColumn = 7;
constexpr int kGeneratedInzColumn = 48;

// The external structure being defined.
struct external_ds {
  dict_entry* ds = nullptr;
  format_field_node* fields = nullptr;
  std::string file;
  std::string format;
  std::string format_text;  // the description's text of the format
  std::string prefix;
  int replace = 0;
  source_position at{};
  std::map<const format_field_node*, dict_entry*> named;  // by an external subfield line
  bool external_defaults = false;  // INZ(*EXTDFT): the subfields start with the description's defaults
  source_position inz_at{};        // the INZ parameter
  // Where messages about the subfield being made point: its first generated
  // line (the name from column 8 for a generated subfield, columns 7-21 for
  // one a line defined or a filler).
  source_position line_at{};
  // The statement of the subfield's first generated line; the line is not
  // listed yet while `line_listed` is false.
  std::uint32_t line_statement = 0;
  bool line_listed = false;
  source_entry* lines = nullptr;  // the generated source the lines are records of
};

// One run's (a part of the run context).
external_ds& ext() { return current_run().part<external_ds>(); }

std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

// A file name parameter: a library qualifier and apostrophes are dropped.
std::string object_part(std::string text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
  const std::size_t slash = text.rfind('/');
  if (slash != std::string::npos) text = text.substr(slash + 1);
  return upper(text);
}

// The fields of a record format (the first one when none is named): of a
// file whose description the file statements brought in, or else asked for
// by the file's name (a structure may describe itself by any file).
format_field_node* record_format_fields(const std::string& file, const std::string& format, std::string& text) {
  dict_entry* f = find_global_symbol(file.c_str(), static_cast<std::uint16_t>(file.size()), FILE_NAME);
  f = f ? resolve_alias_entry(f) : nullptr;
  if (f != nullptr && f->type == FILE_NAME && (f->flags & DEFINED) && file_of(f).formats != nullptr) {
    for (dict_entry* r = file_of(f).formats; r != nullptr; r = format_of(r).next_format) {
      if (!format.empty() && name_of(r) != format) continue;
      const format_member& m = format_of(r);
      text = m.text != nullptr ? m.text : "";
      return m.fields;
    }
    return nullptr;
  }
  return read_format_fields(file, format, nullptr, &text);
}

// The name of the first record format of a file the file statements described.
std::string first_format_name(const std::string& file) {
  dict_entry* f = find_global_symbol(file.c_str(), static_cast<std::uint16_t>(file.size()), FILE_NAME);
  f = f ? resolve_alias_entry(f) : nullptr;
  if (f == nullptr || f->type != FILE_NAME || file_of(f).formats == nullptr) return {};
  return name_of(file_of(f).formats);
}

std::uint32_t field_bytes(const format_field_node& x) {
  switch (x.data_class) {
    case CLASS_NUMERIC:
      switch (x.intfmt) {
        case FMT_PACKED:
          return x.length / 2 + 1;
        case FMT_BINARY:
          return x.length < 5 ? 2 : (x.length < 10 ? 4 : 8);
        case FMT_INTEGER:
        case FMT_UNSIGNED:
          return x.length <= 3 ? 1 : x.length <= 5 ? 2 : x.length <= 10 ? 4 : 8;
        case FMT_FLOAT:
          return x.length <= 9 ? 4 : 8;
        default:
          return x.length;
      }
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
      return 2 * x.length;
    case CLASS_DATE:
      return 10;
    case CLASS_TIME:
      return 8;
    case CLASS_TIMESTAMP:
      return 26;
    default:
      return x.length;
  }
}

// A place on the generated line of the subfield being made.
source_position generated_line_at(int column, std::size_t length) {
  return source_position{ext().line_statement, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length)};
}

// A new statement for a generated line: the events file places it on the
// structure's own line, where the description was asked for.
std::uint32_t new_generated_statement() {
  const std::uint32_t statement = ++state().statements_numbered;
  map_statement_as(statement, ext().at.statement);
  return statement;
}

dict_entry* unnamed_subfield() {
  dict_entry* e = lookup_symbol("", 0, FIELD_NAME);
  e->flags |= DECLARED;
  return e;
}

void report_values(std::uint32_t message, const source_position& at, std::initializer_list<std::string> texts) {
  const char* values[8] = {};
  int n = 0;
  for (const std::string& t : texts) {
    if (n < 8) values[n++] = t.c_str();
  }
  issue_message(message, at.column, at.length, at.statement, n, values);
}

}  // namespace

bool converted_to_character(const format_field_node& x) {
  return (x.field_flags & kFieldConverted) != 0 &&
         !(x.format_code == FMT_VARYING && x.data_class == CLASS_CHARACTER && x.length + 2 == x.byte_length);
}

std::uint32_t conversion_note(const format_field_node& field) {
  const bool varying = field.intfmt == FMT_VARYING || field.format_code == FMT_VARYING;
  switch (field.data_class) {
    case CLASS_CHARACTER: return rpgmsg::kNoteCharacter;
    case CLASS_GRAPHIC:
    case CLASS_UCS2: return varying ? rpgmsg::kNoteVaryingGraphic : rpgmsg::kNoteGraphic;
    case CLASS_DATE: return rpgmsg::kNoteDate;
    case CLASS_TIME: return rpgmsg::kNoteTime;
    case CLASS_TIMESTAMP: return rpgmsg::kNoteTimestamp;
    default: return 0;
  }
}

described_attributes described_field_attributes(const format_field_node& x) {
  described_attributes a;
  a.data_class = x.data_class;
  a.format = x.intfmt;
  a.length = static_cast<std::int32_t>(x.length);
  a.decimals = x.decimals;
  a.bytes = field_bytes(x);
  if (a.data_class == CLASS_NUMERIC && a.format == FMT_BINARY && a.decimals == 0 && compile_options().extbinint) {
    a.format = FMT_INTEGER;
    a.length = x.length <= 4 ? 5 : 10;
  }
  if (a.data_class == CLASS_NUMERIC && a.format == FMT_FLOAT) a.length = static_cast<std::int32_t>(a.bytes);
  if (a.data_class == CLASS_DATE || a.data_class == CLASS_TIME) {
    // The description's own format and separator.
    a.format = x.type_letter != 0 ? x.format_code : static_cast<std::uint8_t>(FMT_ISO);
    a.separator = x.type_letter != 0 ? x.separator : (a.data_class == CLASS_DATE ? '-' : '.');
  }
  if (a.data_class == CLASS_TIMESTAMP) a.format = FMT_ISO;
  if (a.data_class != CLASS_NUMERIC && a.data_class != CLASS_DATE && a.data_class != CLASS_TIME &&
      a.data_class != CLASS_TIMESTAMP)
    a.format = x.format_code == FMT_VARYING ? FMT_VARYING : FMT_ZONED;
  if (x.byte_length != 0 && a.data_class != CLASS_NUMERIC) a.bytes = x.byte_length;
  // A field that CVTOPT converts is a fixed-length character field as long as
  // its storage.
  if (converted_to_character(x)) {
    a.data_class = CLASS_CHARACTER;
    a.format = FMT_ZONED;
    a.separator = kNoSeparator;
    a.length = static_cast<std::int32_t>(a.bytes);
  }
  return a;
}

namespace {

// Defines a subfield with the attributes of the external field and places it
// at the field's positions in the record.
void define_from_field(dict_entry* ds, dict_entry* e, format_field_node& x) {
  external_ds& s = ext();
  external_reader_state* reader = external_reader_area();
  reader->current = &x;
  described_attributes a;
  std::uint32_t start = 0;
  external_field_attributes(e, reader, a, start);
  reader->current = nullptr;
  const std::uint32_t bytes = a.bytes;
  if (e->namelen > 0 &&
      !apply_def_attributes(e, s.line_at, a.data_class, a.format, a.separator, a.length, a.decimals, 0)) {
    report_values(rpgmsg::kSubfieldTaken, s.line_at, {name_of(e), name_of(ds)});
    e = unnamed_subfield();
    link_external_field(&x, e);
  }
  if (e->namelen == 0) {
    field_member& f = e->field();
    f.data_class = CLASS_CHARACTER;
    f.intfmt = FMT_ZONED;
    f.length = bytes;
  }
  e->field().owner = ds;
  e->field().byte_size = bytes;
  def_info& i = info_of(e);
  i.end = x.end_position;
  i.start = start;
  i.def_statement = s.at.statement;
  i.marks |= MARK_DEF_BY_DEFINITION;
  insert_by_position(e, ds);
  complete_definition(e);
  const def_info& d = info_of(ds);
  if (d.stated_length != 0 && d.stated_length < i.end) {
    report_values(
        rpgmsg::kSubfieldBeyondLength, s.line_at,
        {std::to_string(i.start), std::to_string(i.end), std::to_string(d.stated_length), name_of(e), name_of(ds)});
    e->flags |= IN_ERROR;
  }
}

// The subfield that a field of the description becomes when no external
// subfield line named it; `listed` is the name its lines show (the prefix
// alone for a name the prefix wholly replaces, which `refused` then marks
// to be reported once it is listed), `filler` says the field has no name
// at all.
dict_entry* generated_subfield(dict_entry* ds, const format_field_node& x, std::string& listed, bool& refused,
                               bool& filler) {
  external_ds& s = ext();
  const std::string external = x.name;
  listed.clear();
  refused = false;
  filler = false;
  const std::size_t period = external.rfind('.');
  if (period != std::string::npos && static_cast<int>(period) + 1 > s.replace) {
    report_values(rpgmsg::kQualifiedExternalName, s.at, {external});
    filler = true;
    return unnamed_subfield();
  }
  // A field the description leaves unnamed is a filler, prefix or not.
  if (external.empty()) {
    filler = true;
    return unnamed_subfield();
  }
  std::string name;
  if (s.prefix.size() + external.size() - static_cast<std::size_t>(std::min<int>(s.replace, external.size())) >
      kMaxName) {
    report_values(rpgmsg::kNameTooLong, s.at, {external});
  } else if (static_cast<std::size_t>(s.replace) < external.size()) {
    name = upper(s.prefix + external.substr(static_cast<std::size_t>(s.replace)));
  } else {
    listed = upper(s.prefix);
    s.line_at = generated_line_at(kGeneratedNameColumn, std::min<std::size_t>(std::max<std::size_t>(listed.size(), 1), 14));
    refused = true;
    return unnamed_subfield();
  }
  listed = name;
  s.line_at = generated_line_at(kGeneratedNameColumn, std::min<std::size_t>(std::max<std::size_t>(name.size(), 1), 14));
  if (name.empty()) return unnamed_subfield();
  if (name == "NOT") {
    report_values(rpgmsg::kMisplacedNot, s.line_at, {});
    return unnamed_subfield();
  }
  const def_info& d = info_of(ds);
  const std::string full = (d.ds_marks & DS_QUALIFIED) && ds->namelen > 0 ? name_of(ds) + "." + name : name;
  dict_entry* e = resolve_alias_entry(lookup_symbol(full.c_str(), static_cast<std::uint16_t>(full.size()), FIELD_NAME));
  if (e->type == FIELD_NAME &&
      ((e->field().item_flags & 0x60) != 0 || (name.size() > 2 && name.compare(0, 3, "*IN") == 0))) {
    report_values(rpgmsg::kReservedName, s.line_at, {});
    return unnamed_subfield();
  }
  const bool known = (e->flags & (DEFINED | DECLARED | SIZE_PENDING)) != 0;
  if ((known && e->type != FIELD_NAME) || (e->type == FIELD_NAME && e->field().owner != nullptr)) {
    report_values(rpgmsg::kSubfieldTaken, s.line_at, {name, name_of(ds)});
    return unnamed_subfield();
  }
  e->flags |= DECLARED;
  if (e->ref_stmt == 0) {
    e->ref_stmt = s.line_at.statement;
    e->ref_col = s.line_at.column;
    e->ref_len = s.line_at.length;
  }
  if (xref_wanted()) add_xref_reference(e, s.at.statement, XREF_DEFINE);
  return e;
}

// The description's default value of a field against the subfield it
// starts: a number for numeric data whose digits fit, a quoted value for
// character data that fits; dates and times take theirs as written.
void check_external_default(dict_entry* e, const format_field_node& x) {
  const external_ds& s = ext();
  if (!x.has_default || x.default_text == nullptr || e->namelen == 0) return;
  std::string text = x.default_text;
  const std::size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  const bool quoted = text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
  const field_member& f = e->field();
  // The INZ parameter of the generated line.
  auto report = [&s](std::uint32_t message) {
    issue_message(message, kGeneratedInzColumn, 1, s.line_at.statement, 0, nullptr);
  };
  if (f.data_class == CLASS_NUMERIC) {
    if (quoted) return report(rpgmsg::kDefaultType);
    std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    // Digits before and after the decimal point; leading zeros do not count.
    std::uint32_t whole = 0, fraction = 0, digits = 0;
    bool point = false, significant = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '.' || c == ',') {
        if (point) return report(rpgmsg::kDefaultType);
        point = true;
      } else if (c >= '0' && c <= '9') {
        ++digits;
        if (point) ++fraction;
        else if (c != '0' || significant) significant = true, ++whole;
      } else {
        return report(rpgmsg::kDefaultType);
      }
    }
    if (digits == 0) return report(rpgmsg::kDefaultType);
    if (f.intfmt == FMT_FLOAT) return;
    if (whole > f.length - std::min<std::uint32_t>(f.decimals, f.length) || fraction > f.decimals)
      report(rpgmsg::kDefaultLength);
    return;
  }
  if (f.data_class == CLASS_CHARACTER || f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2) {
    if (!quoted) return report(rpgmsg::kDefaultType);
    std::size_t length = 0;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      if (text[i] == '\'' && i + 2 < text.size() && text[i + 1] == '\'') ++i;
      ++length;
    }
    if (length > f.length) report(rpgmsg::kDefaultLength);
  }
}

// ---- The listing of generated subfields -------------------------------------

constexpr int kKeywordColumn = 43;  // the keyword area follows (column 44)
constexpr int kKeywordArea = 37;
constexpr int kNoteColumn = kKeywordColumn + 1 - 6;  // the keyword area, counted from column 6

char type_letter(int data_class, int format) {
  switch (data_class) {
    case CLASS_NUMERIC: {
      static const char kNumeric[] = "SPBLRFIU";
      return format >= 0 && format < 8 ? kNumeric[format] : 'P';
    }
    case CLASS_CHARACTER:
      return format == FMT_INDICATOR ? 'N' : 'A';
    case CLASS_GRAPHIC:
      return 'G';
    case CLASS_UCS2:
      return 'C';
    case CLASS_DATE:
      return 'D';
    case CLASS_TIME:
      return 'T';
    case CLASS_TIMESTAMP:
      return 'Z';
    default:
      return ' ';
  }
}

// A generated line is a numbered record of the generated source: the
// subfield's first line takes the statement its messages carry, each
// further line a statement of its own.
void write_generated_line(const std::string& text) {
  external_ds& s = ext();
  source_record record;
  record.source = s.lines;
  if (s.lines != nullptr) ++s.lines->line_count;
  record.kind = kLineD;
  record.statement = s.line_listed ? new_generated_statement() : s.line_statement;
  s.line_listed = true;
  std::string line = text.substr(0, kLineWidth - 1);
  line.resize(kLineWidth, '\0');
  // Listed with the messages that wait for it.
  hold_back_listing();
  list_source_record(record, line.c_str());
  release_held_listing();
  map_statement_as(record.statement, s.at.statement);
}

// A keyword on the pending line, or on a line of its own: the parameter
// is cut to the room after the keyword and shown with "..." when longer;
// characters that do not print show as ".".
void write_keyword_line(std::string& pending, const std::string& keyword, const std::string& parameter, bool with) {
  std::string line = pending.empty() ? std::string("     D") : pending;
  line.resize(kKeywordColumn, ' ');
  line += keyword;
  if (with) {
    std::string shown;
    for (char c : parameter) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '.';
    const std::size_t room = kKeywordArea - keyword.size() - 3;
    if (shown.size() > room) shown = shown.substr(0, room > 3 ? room - 3 : 0) + "...";
    line += " (" + shown + ")";
  }
  write_generated_line(line);
  pending.clear();
}

// The attributes a subfield line shows: the description's for a generated
// subfield, the subfield's own for one an external subfield line defined.
described_attributes shown_attributes(dict_entry* e) {
  const field_member& f = e->field();
  described_attributes a;
  a.data_class = f.data_class;
  a.format = f.intfmt;
  a.separator = f.separator;
  a.length = static_cast<std::int32_t>(f.length);
  a.decimals = f.decimals;
  return a;
}

// The keywords only a defined subfield lists: its array's.
template <class Keyword>
void list_array_keywords(const Keyword& keyword, dict_entry* e, const described_attributes& a) {
  const def_info* d = find_info(e);
  if (d == nullptr || d->dim_count <= 0 || d->dims[0] == 0) return;
  std::string dims = std::to_string(d->dims[0]);
  for (int n = 1; n < d->dim_count && n < kMaxDimensions; ++n) dims += ":" + std::to_string(d->dims[n]);
  keyword("DIM", dims, true);
  array_facts facts{};
  if (!find_array_facts(e, facts)) return;
  if (facts.kind == 2) keyword("CTDATA", "", false);
  else if (facts.from_file != nullptr) keyword("FROMFILE", name_of(facts.from_file), true);
  if (facts.to_file != nullptr) keyword("TOFILE", name_of(facts.to_file), true);
  if (dict_entry* alt = array_named_by_alt(e)) keyword("ALT", name_of(alt), true);
  if (facts.extfmt != 0 && a.data_class == CLASS_NUMERIC)
    keyword("EXTFMT", std::string(1, facts.extfmt), true);
  if (facts.kind != 0) keyword("PERRCD", std::to_string(facts.perrcd), true);
  if (facts.sequence == 1) keyword("ASCEND", "", false);
  if (facts.sequence == 2) keyword("DESCEND", "", false);
}

// The lines of one subfield: its name (a long one over continuation lines),
// length, type and decimals, then the keywords that describe it; a field
// the CVTOPT conversion made character gets its note under the first line.
// A defined subfield (named by an external subfield line, or a filler)
// lists its initial value and array keywords too.
void list_subfield(dict_entry* e, std::string name, const format_field_node& x, bool defined) {
  const external_ds& s = ext();
  const described_attributes a = defined ? shown_attributes(e) : described_field_attributes(x);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(dot + 1);
  const bool renamed = defined && !name.empty() && name != x.name;
  while (name.size() > 15) {
    const std::size_t take = std::min<std::size_t>(70, name.size() - 15);
    write_generated_line("     D " + name.substr(0, take) + "...");
    name = name.substr(take);
  }
  char text[80];
  std::snprintf(text, sizeof text, "     D %-15.15s          %7lu%c", name.c_str(),
                static_cast<unsigned long>(a.length), type_letter(a.data_class, a.format));
  std::string pending = text;
  if (a.data_class == CLASS_NUMERIC && a.format != FMT_FLOAT) {
    std::snprintf(text, sizeof text, "%2d", a.decimals);
    pending += text;
  }
  const std::uint32_t note = converted_to_character(x) ? conversion_note(x) : 0;
  bool noted = note == 0;
  auto keyword = [&](const std::string& word, const std::string& parameter, bool with) {
    write_keyword_line(pending, word, parameter, with);
    if (!noted) list_line_paged(note, kNoteColumn);
    noted = true;
  };
  if (!s.prefix.empty() || renamed) keyword("EXTFLD", x.name, true);
  if (a.format == FMT_VARYING) keyword("VARYING", "", false);
  if (a.data_class == CLASS_DATE) keyword("DATFMT", date_format_text(a.format, a.separator), true);
  if (a.data_class == CLASS_TIME) keyword("TIMFMT", date_format_text(a.format, a.separator), true);
  const def_info* d = find_info(e);
  if (defined && e->namelen > 0 && d != nullptr && (d->marks & MARK_INZ) != 0 && !s.external_defaults) {
    const dict_entry* value = e->field().initial_value;
    keyword("INZ", value ? name_of(value) : std::string(), value != nullptr);
  } else if (s.external_defaults) {
    keyword("INZ", x.has_default && x.default_text ? x.default_text : "", x.has_default != 0);
  }
  if (defined) list_array_keywords(keyword, e, a);
  if (!pending.empty()) write_generated_line(pending);
  if (!noted) list_line_paged(note, kNoteColumn);
}

}  // namespace


int load_external_fields(dict_entry* ds, const source_position& name_at) {
  external_ds& s = ext();
  s = external_ds{};
  s.ds = ds;
  const definition_keyword_state& k = definition_keywords();
  if (keyword_given(k, kKwExtname) && !k.extname_file.empty()) {
    s.file = object_part(k.extname_file);
    s.format = upper(k.extname_format);
    s.at = k.positions[kKwExtname];
  } else {
    s.file = name_of(ds);
    s.at = name_at;
  }
  if (keyword_given(k, kKwPrefix)) {
    s.prefix = k.prefix;
    s.replace = k.prefix_replace;
  }
  s.fields = s.file.empty() ? nullptr : record_format_fields(s.file, s.format, s.format_text);
  set_external_field_list(s.fields);
  if (s.fields == nullptr) {
    report_values(rpgmsg::kExternalDescriptionMissing, s.at, {s.file});
    s.ds = nullptr;
    return 0;
  }
  // INZ(*EXTDFT) needs defaults in the description: the first field tells.
  if (keyword_given(k, kKwInz) && is_external_default_value(k.values[kKwInz][0])) {
    s.inz_at = k.value_positions[kKwInz][0];
    if (s.fields->has_default) {
      s.external_defaults = true;
    } else {
      issue_message(rpgmsg::kInzNoExternalDefault, s.inz_at.column, s.inz_at.length, s.inz_at.statement, 0, nullptr);
      info_of(ds).ds_marks &= ~DS_INZ;
    }
  }
  return 1;
}

void note_external_subfield(dict_entry* subfield, dict_entry* ds, const source_position& name_at) {
  external_ds& s = ext();
  if (s.ds != ds || s.fields == nullptr) return;
  const definition_keyword_state& k = definition_keywords();
  std::string external = name_of(subfield);
  const std::size_t dot = external.rfind('.');
  if (dot != std::string::npos) external = external.substr(dot + 1);
  source_position at = name_at;
  if (keyword_given(k, kKwExtfld) && !k.extfld.empty()) {
    external = upper(k.extfld);
    at = k.value_positions[kKwExtfld][0];
  }
  // A name refused where it was declared (reported there) names no field.
  if (external.empty()) return;
  format_field_node* x = find_defined_entry(external.c_str());
  if (x == nullptr) {
    report_values(rpgmsg::kExtfldNotFound, at, {external, s.format.empty() ? s.file : s.format});
    return;
  }
  // An array of such fields cannot be laid over the record.
  definition_keyword_state& kw = definition_keywords();
  const bool varying = x->format_code == 52;
  if (keyword_given(kw, kKwDim) && (varying || x->data_class == 5 || x->data_class == 6 || x->data_class == 7)) {
    const source_position& dim = kw.positions[kKwDim];
    issue_message(rpgmsg::kExternalArrayType, dim.column, dim.length, dim.statement, 0, nullptr);
    kw.rejected[kKwDim] = 1;
  }
  s.named[x] = subfield;
}

bool generate_external_subfields(dict_entry* ds) {
  external_ds& s = ext();
  if (s.ds != ds || s.fields == nullptr) return false;
  // The statement read ahead (not listed yet) gives its number to the
  // generated lines and takes the next one after them, so the listing
  // counts on in order.
  run_state& st = state();
  const std::uint32_t ahead = st.record.statement;
  bool renumber = st.line_ready && !st.record.listed && ahead != 0 && ahead == st.statements_numbered;
  const pending_table& pending = pending_messages();
  for (unsigned i = 0; renumber && i < pending.count; ++i) renumber = pending.entries[i].line != ahead;
  if (renumber) --st.statements_numbered;
  // The subfields the program's own lines name are defined first: what is
  // said about those lines then stands under them. What is said about such
  // a subfield waits, under a provisional mark, for its first generated
  // line; the others are made as they are listed, so the lines are numbered
  // in the order they are listed.
  struct made_subfield {
    format_field_node* field;
    dict_entry* named;  // the subfield a line of the program names, or none
  };
  constexpr std::uint32_t kWaiting = 0x80000000u;  // a message's mark: waits for subfield (mark - kWaiting)
  const auto retarget = [](std::uint32_t from, std::uint32_t to) {
    pending_table& p = pending_messages();
    for (unsigned i = 0; i < p.count; ++i)
      if (p.entries[i].line == from) p.entries[i].line = to;
  };
  const auto define = [&s, ds](format_field_node& x, dict_entry* e) {
    define_from_field(ds, e, x);
    if (s.external_defaults) check_external_default(resolve_alias_entry(e), x);
  };
  std::vector<made_subfield> made;
  for (format_field_node* x = s.fields; x != nullptr; x = x->next) {
    if (x->end_position == 0) continue;
    const auto named = s.named.find(x);
    made.push_back({x, named != s.named.end() ? named->second : nullptr});
  }
  const std::uint32_t numbered = st.statements_numbered;
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (made[i].named == nullptr) continue;
    s.line_statement = new_generated_statement();
    s.line_at = generated_line_at(kGeneratedNameColumn - 1, 15);
    define(*made[i].field, made[i].named);
    retarget(s.line_statement, kWaiting + static_cast<std::uint32_t>(i));
  }
  st.statements_numbered = numbered;
  const bool listing = listing_wanted();
  if (listing) {
    release_held_listing();
    list_messages_outside(kWaiting, ~0u);
    list_external_ds_block(name_of(ds), s.file, s.format.empty() ? first_format_name(s.file) : s.format,
                           s.format_text, top_source_id());
    s.lines = open_generated_source();
    // The subfields are part of the program's definitions: listed always.
    if (s.lines != nullptr) s.lines->always_listed = true;
  }
  for (std::size_t i = 0; i < made.size(); ++i) {
    const made_subfield& m = made[i];
    s.line_statement = new_generated_statement();
    s.line_listed = false;
    s.line_at = generated_line_at(kGeneratedNameColumn - 1, 15);
    std::string listed;
    bool defined = m.named != nullptr;
    dict_entry* e = m.named;
    if (e == nullptr) {
      bool refused = false;
      e = generated_subfield(ds, *m.field, listed, refused, defined);
      define(*m.field, e);
      if (refused) report_values(rpgmsg::kPrefixWholeName, s.line_at, {});
    } else {
      retarget(kWaiting + static_cast<std::uint32_t>(i), s.line_statement);
    }
    dict_entry* subfield = resolve_alias_entry(e);
    if (m.named != nullptr) listed = name_of(subfield);
    if (listing) list_subfield(subfield, listed, *m.field, defined);
  }
  if (s.lines != nullptr) close_generated_source();
  if (renumber) {
    st.record.statement = ++st.statements_numbered;
    map_source_record(st.record);
    if (st.statement == ahead) st.statement = st.record.statement;
  }
  s = external_ds{};
  set_external_field_list(nullptr);
  return true;
}

}  // namespace rpgcheck
