// Generated input field lines of externally described records. The fields
// of a record format become input field lines (positions, type, decimals,
// date format or *VAR, name with the file's PREFIX); the programmer's field
// lines of the record rename fields or add control levels, matching fields
// and field indicators to them; the lines then go one by one through the
// same field-line parser as written lines.
#include "rpg/rpgcheck/input/inputlines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// The name field of an input field line takes columns 49 to 62, so a name of 15 characters no
// longer fits.
constexpr std::size_t kNameColumns = 14;
constexpr std::size_t kRecordedColumns = 104;
// Fourteen question marks fill the whole name field, so image_name gives this text back unchanged
// and next_generated_input_line can recognise the line by comparing with it.
constexpr char kUnnamable[] = "??????????????";

// Flags of a generated line.
constexpr std::uint8_t kLineRenamed = 0x01;
constexpr std::uint8_t kLineMatchedByPrefix = 0x02;
constexpr std::uint8_t kLineNotDelivered = 0x08;
constexpr std::uint8_t kLineWholeNameReplaced = 0x10;

// One field of the record format together with the 80-column line made for it. The three names
// serve find_line: internal_name is the prefixed name and stays empty without a prefix, new_name
// is filled by a rename, and external_name is the upper-cased name in the format.
struct generated_line {
  // Points into the field list of the format and is not owned here, so the lines must not be used
  // after that list is gone.
  format_field_node* field = nullptr;
  std::string prefix;
  std::uint16_t length = 0;
  // Position of a period left in the name, or -1. Any value from 0 up makes
  // next_generated_input_line report RNF0624, unless a rename has put it back to -1.
  int period = -1;
  std::uint8_t flags = 0;
  std::string internal_name, new_name, external_name;
  // Index 0 holds column 1, and the 81st byte is the closing zero.
  char image[81] = {};
  int prefix_length = 0;
};

// A copy is needed because the reader's line is overwritten by the next line, while merging
// happens later over all the recorded lines.
struct recorded_line {
  bool external_name_given = false;
  bool file_prefix = false;
  char text[kRecordedColumns + 1] = {};
};

struct generation_state {
  std::vector<generated_line> lines;
  // Index of the line to deliver next; it moves forward before a line is judged, so a refused line
  // is not delivered twice.
  std::size_t next = 0;
  std::vector<recorded_line> recorded;
  dict_entry* format = nullptr;
  dict_entry* file = nullptr;
  std::uint32_t statement = 0;
  bool has_prefix = false;
};

generation_state& gen() { return current_run().part<generation_state>(); }

std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Columns of the reader's line (1-based first column).
std::string line_columns(int first, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line_char(first - 1 + i);
  return out;
}

// Takes a 1-based column and drops whatever would pass column 80, which keeps the closing zero of
// the image intact. Columns not covered by the text keep their contents, so a shorter text does
// not erase a longer one.
void place(char* image, int column, const std::string& text) {
  for (std::size_t i = 0; i < text.size() && column - 1 + static_cast<int>(i) < 80; ++i)
    image[column - 1 + static_cast<int>(i)] = text[i];
}

// The text ends in last_column: "12" with last column 41 starts in column 40.
void place_right(char* image, int last_column, const std::string& text) {
  place(image, last_column - static_cast<int>(text.size()) + 1, text);
}

std::string image_name(const generated_line& l) { return trim(std::string(l.image + 48, kNameColumns)); }

// Looks in the prefixed names for 0, the new names for 1 and the external names for 2. Empty names
// are passed over, so a blank search name finds nothing, and the first line that fits wins.
generated_line* find_line(const std::string& name, int which) {
  const std::string wanted = upper(name);
  for (generated_line& l : gen().lines) {
    const std::string& n = which == 0 ? l.internal_name : which == 1 ? l.new_name : l.external_name;
    if (!n.empty() && n == wanted) return &l;
  }
  return nullptr;
}

// Compares with the name now standing in the image, which a rename changes. The argument must
// already be in upper case.
generated_line* find_by_image_name(const std::string& name) {
  for (generated_line& l : gen().lines)
    if (image_name(l) == name) return &l;
  return nullptr;
}

void report_at(const char* id, int column, int length, const char* value = nullptr) {
  file_report(id, column, length, current_statement_number(), value);
}

// A field that is one of the program's indicators (*INnn) in an indicator
// area the program does not pass.
bool indicator_field_dropped(const format_field_node& f, bool drop_indicators) {
  // A name such as *INVOICE, whose rest is not an indicator, remains an ordinary field; *IN35 is
  // left out when the indicators are dropped.
  if (!drop_indicators || std::strncmp(f.name, "*IN", 3) != 0) return false;
  int number = 0;
  if (parse_indicator_text(f.name + 3, number) != 1) return false;
  const char two[] = {f.name[3], f.name[4], 0};
  // The field gets no line, yet its indicator is still defined and marked as set, so uses of it
  // elsewhere in the program find a definition.
  if (define_indicator_entry(two, number, -1) == 1) {
    mark_indicator_set(number);
    if (dict_entry* e = indicator_table()[number].entry) complete_definition(e);
  }
  return true;
}

void build_line_image(generated_line& l, const file_member& f) {
  const format_field_node& x = *l.field;
  // All columns start blank because the field parser tells a missing entry by its blanks; the
  // pieces below then overwrite their own columns.
  std::memset(l.image, ' ', 80);
  l.image[80] = 0;
  l.image[5] = 'I';
  const bool converted = (x.field_flags & kFieldConverted) != 0;
  if (x.null_capable && f.external && state().opts.null_values == '3') place(l.image, 7, " (ALWNULL)");
  const bool graphic_ccsid = x.data_class == CLASS_GRAPHIC && compile_options().graphic_ccsid_given;
  if (!converted && (x.data_class == CLASS_UCS2 || graphic_ccsid))
    place(l.image, 25, std::to_string(x.ccsid));
  if (!converted && x.format_code == FMT_VARYING) {
    place(l.image, 31, "*VAR");
  } else if (!converted && (x.data_class == CLASS_DATE || x.data_class == CLASS_TIME)) {
    // Cut to five characters, the format and its separator in columns 31 to 35, so the text cannot
    // run into the type letter in column 36.
    place(l.image, 31, date_format_text(x.format_code, x.separator).substr(0, 5));
  }
  char letter = x.type_letter != 0 ? x.type_letter : 'A';
  // A converted field is treated as plain bytes, so its length is the byte length and its format,
  // CCSID and decimals are left off the line.
  l.length = static_cast<std::uint16_t>(converted ? x.byte_length : x.length);
  if (x.data_class == CLASS_NUMERIC && x.format_code == FMT_BINARY && x.decimals == 0 && compile_options().extbinint) {
    letter = 'I';
    l.length = x.length <= 4 ? 5 : 10;
  }
  l.image[35] = letter;
  const std::uint32_t to = x.input_end;
  // The start is worked back from the end: an end of 20 and 5 bytes give 16. When the end is
  // smaller than the byte length, 1 is used, since the unsigned subtraction would wrap round.
  const std::uint32_t from = to >= x.byte_length ? to - x.byte_length + 1 : 1;
  place_right(l.image, 41, std::to_string(from));
  place_right(l.image, 46, std::to_string(to));
  if (x.data_class == CLASS_NUMERIC && x.format_code != FMT_FLOAT && !converted)
    place_right(l.image, 48, std::to_string(x.decimals));
}

void name_line(generated_line& l, const file_member& f) {
  const std::string external = l.external_name;
  // The number of leading characters of the external name that the prefix takes the place of.
  const std::size_t replace = f.prefix_replace;
  const std::size_t period = external.rfind('.');
  // A period inside the replaced part disappears with it and does not count. With 3 characters
  // replaced, the period of A.B at index 1 is ignored.
  l.period = period == std::string::npos || period < replace ? -1 : static_cast<int>(period);
  std::string name;
  // The joined name may have at most 14 characters. A prefix of 5 and an external name of 10 make
  // 15 and are refused, while replacing one character brings it to 14. The min keeps the unsigned
  // sum from wrapping when more is replaced than the name has.
  if (l.prefix.size() + external.size() - std::min(replace, external.size()) < 15) {
    // Indicator names keep their own spelling, because a prefix in front of *IN35 would no longer
    // name the indicator.
    if (external.compare(0, 3, "*IN") == 0 || l.prefix.empty()) {
      name = external;
    } else if (replace >= external.size()) {
      // Nothing of the external name remains, so the prefix alone is the name. The flag makes
      // next_generated_input_line return 7 for this line.
      name = l.prefix;
      l.flags |= kLineWholeNameReplaced;
    } else {
      name = l.prefix + external.substr(replace);
    }
  } else {
    name = kUnnamable;
  }
  // Kept even when the image holds question marks or a later rename changes it, so that a
  // programmer's line using the prefixed name can still be traced to its field.
  if (!l.prefix.empty()) l.internal_name = upper(l.prefix + external.substr(std::min(replace, external.size())));
  place(l.image, 49, name.substr(0, kNameColumns));
}

}  // namespace

std::string upper_token(const char* text, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n && text[i] != '\0' && text[i] != ' '; ++i)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  return out;
}

void build_generated_input_lines(dict_entry* format, std::uint32_t statement) {
  generation_state& s = gen();
  s.lines.clear();
  s.next = 0;
  s.recorded.clear();
  s.format = format;
  s.statement = statement;
  // Anything but a record format with a file leaves the list empty, and next_generated_input_line
  // then answers 2 at once.
  s.file = format != nullptr && format->type == FORMAT_NAME ? format_of(format).file : nullptr;
  s.has_prefix = false;
  if (s.file == nullptr) return;
  const file_member& f = file_of(s.file);
  const file_details& d = details_of(s.file);
  // The prefix array need not end in a zero when it is full, hence the bounded length.
  const std::string prefix = upper(std::string(f.prefix, strnlen(f.prefix, sizeof f.prefix)));
  s.has_prefix = !prefix.empty();
  const bool drop_indicators =
      (f.device == kDeviceWorkstn && (d.flags & kFlagPassNoind) == 0) || d.indicator_area == 'Y';
  for (format_field_node* x = format_of(format).fields; x != nullptr; x = x->next) {
    if (indicator_field_dropped(*x, drop_indicators)) continue;
    // An end position of 0 means the field has no place in the input record.
    if (x->input_end == 0 || x->unsupported) continue;
    generated_line l;
    l.field = x;
    l.prefix = prefix;
    l.prefix_length = static_cast<int>(prefix.size());
    l.external_name = upper(x->name);
    build_line_image(l, f);
    name_line(l, f);
    s.lines.push_back(std::move(l));
  }
}

int match_input_field_line() {
  generation_state& s = gen();
  // An entry in columns 21 to 30, the external name, means that the line renames a field;
  // otherwise the line refers to a field by the name it already has.
  const bool renaming = !columns_blank(20, 10);
  const std::string name = upper(trim(line_columns(49, kNameColumns)));
  generated_line* l = nullptr;
  if (renaming) {
    l = find_line(upper(trim(line_columns(21, 10))), 2);
  } else {
    // The current name is tried first so that a field renamed earlier is found under its new name;
    // then the prefixed name, or the external name when the file has no prefix.
    l = find_by_image_name(name);
    if (l == nullptr) l = find_line(name, s.has_prefix ? 0 : 2);
  }
  if (l == nullptr) return 4;
  if (renaming) {
    if (l->flags & kLineRenamed) return 5;
    if (s.has_prefix && (l->flags & kLineMatchedByPrefix)) return 6;
  } else if (l->flags & kLineRenamed) {
    // A renamed field can no longer be reached by its old name. If CUSNO became CNO, a line naming
    // CUSNO gives 5, while one naming CNO still matches.
    if (s.has_prefix ? image_name(*l) != name : (name == l->external_name && image_name(*l) != name)) return 5;
  }
  if (renaming) {
    // The name columns are blanked first, since a shorter new name would leave the tail of the old
    // one standing.
    std::memset(l->image + 48, ' ', kNameColumns);
    place(l->image, 49, name.substr(0, kNameColumns));
    l->new_name = name;
    // The programmer's name replaces the bare prefix, so the line must no longer be delivered with
    // result 7.
    l->flags = static_cast<std::uint8_t>((l->flags | kLineRenamed) & ~kLineWholeNameReplaced);
  }
  if (s.has_prefix) l->flags |= kLineMatchedByPrefix;
  record_input_field_line(renaming, s.has_prefix);
  return 0;
}

void record_input_field_line(bool external_name_given, bool prefix) {
  recorded_line r;
  r.external_name_given = external_name_given;
  r.file_prefix = prefix;
  for (std::size_t i = 0; i < kRecordedColumns; ++i) r.text[i] = line_char(static_cast<int>(i));
  // Columns already reported on the written line do not travel to the
  // generated one.
  static const int kPairs[] = {62, 64, 68, 70, 72};
  // The faults belong to the line last checked by check_input_external_field, so that check has to
  // run on the same line before it is recorded. Bit 2, for example, blanks columns 69 and 70.
  const std::uint8_t faults = external_field_faults();
  for (int i = 0; i < 5; ++i)
    if (faults & (1u << i)) r.text[kPairs[i]] = r.text[kPairs[i] + 1] = ' ';
  gen().recorded.push_back(r);
}

void merge_input_field_lines() {
  static const int kMerged[][2] = {{63, 2}, {65, 2}, {69, 2}, {71, 2}, {73, 2}};
  for (const recorded_line& r : gen().recorded) {
    const std::string new_name = upper(trim(std::string(r.text + 48, kNameColumns)));
    generated_line* target = nullptr;
    if (r.external_name_given) {
      if (generated_line* l = find_line(trim(std::string(r.text + 20, 10)), 2)) {
        // The rename settles the name, so a period in the external name is no longer an obstacle
        // to delivery.
        l->new_name = new_name;
        l->period = -1;
      }
      target = find_line(new_name, 1);
    } else {
      target = find_line(new_name, 1);
      if (target == nullptr) target = find_by_image_name(new_name);
      if (target == nullptr) target = find_line(new_name, r.file_prefix ? 0 : 2);
    }
    if (target == nullptr) continue;
    for (const auto& m : kMerged) {
      const std::string part(r.text + m[0] - 1, static_cast<std::size_t>(m[1]));
      // Blank columns are not copied, so a second line for the same field adds to the first; where
      // both have an entry the later line wins.
      if (part.find_first_not_of(' ') != std::string::npos) place(target->image, m[0], part);
    }
  }
}

// Releases the copies alone; the generated lines stay available until the next build.
void free_input_field_lines() { gen().recorded.clear(); }

int next_generated_input_line(int& length, format_field_node*& field) {
  generation_state& s = gen();
  run_state& st = state();
  if (s.next < s.lines.size()) {
    generated_line& l = s.lines[s.next++];
    // The whole buffer is zeroed first, so nothing of a longer earlier line remains behind column
    // 80.
    std::memset(st.line, 0, sizeof st.line);
    std::memcpy(st.line, l.image, std::min<std::size_t>(80, sizeof st.line - 1));
    // A line whose name cannot be used is still a line of the generated
    // source: the caller lists it with its message and takes the next.
    const char* unusable = image_name(l) == kUnnamable ? "RNF4307" : l.period >= 0 ? "RNF0624" : nullptr;
    if (unusable != nullptr) {
      file_report(unusable, 6, 10, s.statement, l.external_name.c_str());
      field = nullptr;
      length = 0;
      return 3;
    }
    if (l.flags & kLineNotDelivered) {
      field = nullptr;
      length = 0;
    } else {
      field = l.field;
      length = l.length;
    }
    return (l.flags & kLineWholeNameReplaced) != 0 ? 7 : 0;
  }
  return 2;
}

void check_generated_field_columns(const format_field_node& field) {
  static const int kPairs[] = {62, 64, 68, 70, 72};
  const bool converted = (field.field_flags & kFieldConverted) != 0;
  run_state& st = state();
  // Blanking the reader's line itself keeps the field parser from meeting, and reporting, the same
  // entry again.
  auto clear = [&st](int at) { st.line[at] = st.line[at + 1] = ' '; };
  if (converted) {
    const bool varying = field.format_code == FMT_VARYING;
    const char* note = nullptr;
    switch (field.data_class) {
      case CLASS_DATE: note = "RNT4201"; break;
      case CLASS_TIME: note = "RNT4202"; break;
      case CLASS_TIMESTAMP: note = "RNT4203"; break;
      case CLASS_CHARACTER: note = "RNT4204"; break;
      default: note = varying ? "RNT4206" : "RNT4205"; break;
    }
    if (const std::uint32_t number = file_message(note)) list_line_paged(number, 48);
    if (varying) {
      for (int at : kPairs) {
        if (columns_blank(at, 2)) continue;
        report_at("RNF4194", at, 2);
        clear(at);
      }
    }
  }
  if (field.null_capable) {
    const bool user_control = st.opts.null_values == '3';
    for (int at : kPairs) {
      if (columns_blank(at, 2)) continue;
      // Control level and matching entries are refused for a null-capable field in any case. Field
      // indicators, from column 69 on, are allowed when the null option is '3'. Columns cleared
      // above for a varying field are blank by now and give no second message.
      if (at < 68) {
        report_at("RNF4195", at, 2);
        clear(at);
      } else if (!user_control) {
        report_at("RNF4017", at, 2);
        clear(at);
      }
    }
    if (user_control && upper(line_columns(49, 3)) == "*IN") report_at("RNF4018", 48, 14);
  }
}

}  // namespace rpgcheck
