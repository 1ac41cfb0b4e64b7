// The pass over definition statements: each statement is classified by its
// definition type (columns 24-25), its name, fixed columns (From, To/Length,
// data type, decimals) and keywords are read, and the entry is defined. The
// open group (a data structure with its subfields, a prototype or a
// procedure interface with their parameters) lives across statements.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/defcolumns.h"
#include "rpg/rpgcheck/def/defkeywords.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/listing/heldlist.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace defcol {

struct pass_state {
  int group = kGroupNone;
  dict_entry* group_entry = nullptr;
  bool program_subfield_seen = false;
  std::string qualifier;
  dict_entry* program_status = nullptr;
  dict_entry* ds_list = nullptr;
  dict_entry* ds_last = nullptr;
  std::uint32_t owner_keywords = 0;  // kOwner* of the open data structure
  bool local_data_area = false;    // *LDA has its definition
  bool program_data_area = false;  // *PDA has its definition
};

// The definition pass's state of one run (a part of the run context).
struct definition_pass_run {
  pass_state pass;
  definition_line_fields line;
  // The statement being defined: the keyword area may have read ahead to the
  // next statement by the time a message is issued.
  std::uint32_t statement = 0;
  // The leading parts of a long name, read from lines that end with "...",
  // waiting for the line of the definition itself.
  std::string pending_name;
  std::uint32_t pending_name_statement = 0;  // the last "..." line read
  // OCCURS naming a constant still to be defined: the constant and where
  // OCCURS named it.
  std::vector<std::pair<dict_entry*, source_position>> pending_occurs;
  std::vector<definition_data_area> data_areas;
};
definition_pass_run& def_run() { return current_run().part<definition_pass_run>(); }

definition_line_fields& line_fields() { return def_run().line; }

run_state& st() { return state(); }
std::uint32_t stmt() { return def_run().statement ? def_run().statement : current_statement_number(); }

source_position columns(int at, int width) {
  return {stmt(), static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(width)};
}

void report_at(std::uint32_t message, int at, int width) {
  issue_message(message, static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(width), stmt(), 0, nullptr);
}

void report_name(std::uint32_t message, const source_position& at, const dict_entry* e) {
  const std::string name = e ? std::string(e->name, e->namelen) : std::string();
  const char* values[] = {name.c_str()};
  issue_message(message, at.column, at.length, at.statement, 1, values);
}

std::string upper_field(int at, int width) {
  std::string s;
  for (int i = 0; i < width; ++i) s += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(at + i))));
  return s;
}

bool inside_procedure() { return st().in_procedures; }

// ---- Names ----------------------------------------------------------------

bool name_first(char c) { return alpha_char(c) || special_name_char(c) || c == '_'; }
bool name_next(char c) { return name_first(c) || std::isdigit(static_cast<unsigned char>(c)); }

constexpr std::size_t kMaxNameText = 4096;
constexpr int kLastColumn = 80;

// A line that holds only a part of a name followed by "..." in columns 7-80:
// the part (upper-cased) waits for the next line.
bool name_continuation_line(std::string& part) {
  int i = kNameAt;
  while (i < kLastColumn && line_char(i) == ' ') ++i;
  const int from = i;
  while (i < kLastColumn && name_next(line_char(i))) ++i;
  if (i == from || (def_run().pending_name.empty() && !name_first(line_char(from)))) return false;
  if (i + 3 > kLastColumn || line_char(i) != '.' || line_char(i + 1) != '.' || line_char(i + 2) != '.') return false;
  if (i + 3 < kLastColumn && !columns_blank(i + 3, kLastColumn - i - 3)) return false;
  part.clear();
  for (int c = from; c < i; ++c) part += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(c))));
  return true;
}

// The name in columns 7-21 (after the parts of earlier "..." lines):
// upper-cased into out.
int read_name(std::string& out, int& at, int& width) {
  const std::string pending = std::move(def_run().pending_name);
  def_run().pending_name.clear();
  out = pending.substr(0, kMaxNameText);
  at = kNameAt;
  width = kNameWidth;
  int i = 0;
  while (i < kNameWidth && line_char(kNameAt + i) == ' ') ++i;
  if (i == kNameWidth) return pending.empty() ? kNameBlank : kNameGiven;
  at = kNameAt + i;
  const char first = line_char(at);
  if (pending.empty() && first == '*') return kNameReserved;
  if (pending.empty() ? !name_first(first) : !name_next(first)) return kNameBad;
  int j = i;
  while (j < kNameWidth && name_next(line_char(kNameAt + j))) {
    if (out.size() < kMaxNameText) out += upper_char(line_char(kNameAt + j));
    ++j;
  }
  width = j - i;
  if (j < kNameWidth && !columns_blank(kNameAt + j, kNameWidth - j)) {
    report_at(rpgmsg::kExtraText, kNameAt + j, kNameWidth - j);
  }
  return kNameGiven;
}

dict_entry* fresh_unnamed(bool in_error) {
  dict_entry* e = lookup_symbol("", 0, FIELD_NAME);
  e->flags |= DECLARED;
  e->def_stmt = stmt();
  e->def_col = kNameAt;
  e->def_len = kNameWidth;
  if (in_error) e->flags |= IN_ERROR;
  return e;
}

void declare(dict_entry* e, const source_position& at) {
  e->flags |= DECLARED;
  if (e->ref_stmt == 0) {
    e->ref_stmt = at.statement;
    e->ref_col = at.column;
    e->ref_len = at.length;
  }
  add_xref_reference(e, at.statement, XREF_DEFINE);
}

dict_entry* declare_definition_name(bool unnamed_allowed, bool subfield, const std::string& prefix, int kind,
                                    source_position& at) {
  std::string name;
  int column = 0, width = 0;
  const int r = read_name(name, column, width);
  at = columns(column, width);
  if (r == kNameBlank) {
    if (!unnamed_allowed) report_at(rpgmsg::kNameMissing, kNameAt, kNameWidth);
    return fresh_unnamed(false);
  }
  if (r == kNameReserved) {
    report_at(rpgmsg::kReservedName, kNameAt, kNameWidth);
    return fresh_unnamed(true);
  }
  if (r == kNameBad) {
    report_at(unnamed_allowed ? rpgmsg::kBadOptionalName : rpgmsg::kBadNameSyntax, kNameAt, kNameWidth);
    return fresh_unnamed(true);
  }
  if (is_special_name(name.c_str(), static_cast<std::uint16_t>(name.size()))) {
    report_at(rpgmsg::kReservedName, column, width);
    return fresh_unnamed(true);
  }
  const std::string full = prefix + name;
  dict_entry* written = lookup_symbol(full.c_str(), static_cast<std::uint16_t>(full.size()), kind);
  dict_entry* e = resolve_alias_entry(written);
  if (e->flags & (DEFINED | DECLARED)) {
    if (e->type != kind || e->type != FIELD_NAME) {
      // Named as written: a named constant resolves to its literal.
      report_name(rpgmsg::kNotField, at, written != nullptr ? written : e);
      return fresh_unnamed(true);
    }
    def_info* i = find_info(e);
    if (i && subfield && (i->marks & MARK_ARRAY_KEYWORDS_ONLY) && e->field().owner == nullptr) {
      // A standalone array with array keywords only, continued as a
      // subfield: the subfield is that array.
      const std::string earlier = std::to_string(i->def_statement);
      const char* values[] = {earlier.c_str()};
      issue_message(rpgmsg::kArrayContinued, at.column, at.length, at.statement, 1, values);
      i->marks &= ~MARK_ARRAY_KEYWORDS_ONLY;
      def_run().line.continues_array = true;
      add_xref_reference(e, at.statement, XREF_DEFINE);
      return e;
    }
    if (i && (i->marks & MARK_DEF_BY_DEFINITION)) {
      issue_message(subfield ? rpgmsg::kSubfieldDefined : rpgmsg::kNameDefined, at.column, at.length, at.statement, 0,
                    nullptr);
      return fresh_unnamed(!subfield);
    }
  }
  if (e->type != kind) e = change_entry_kind(e, kind);
  declare(e, at);
  return e;
}

// A name that only documents (prototype parameters): true when given.
bool check_definition_name(bool optional) {
  std::string name;
  int column = 0, width = 0;
  const int r = read_name(name, column, width);
  if (r == kNameGiven) return true;
  if (r == kNameBlank && optional) return false;
  report_at(optional ? rpgmsg::kBadOptionalName : rpgmsg::kBadNameSyntax, kNameAt, kNameWidth);
  return false;
}

// ---- Columns ----------------------------------------------------------------

void parse_data_type() {
  static const char kLetters[] = " AGNTDZPBS*IUFCO";
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kDataTypeAt))));
  const char* hit = c != 0 ? std::strchr(kLetters, c) : nullptr;
  definition_line_fields& f = def_run().line;
  if (!hit) {
    report_at(rpgmsg::kBadDataType, kDataTypeAt, 1);
    return;
  }
  switch (c) {
    case ' ': break;
    case 'A': f.data_class = CLASS_CHARACTER; f.format = FMT_ZONED; break;
    case 'G': f.data_class = CLASS_GRAPHIC; f.format = FMT_ZONED; break;
    case 'N':
      f.data_class = CLASS_CHARACTER;
      f.format = FMT_INDICATOR;
      f.length = 1;
      f.length_by_type = true;
      break;
    case 'T': f.data_class = CLASS_TIME; break;
    case 'D': f.data_class = CLASS_DATE; break;
    case 'Z':
      f.data_class = CLASS_TIMESTAMP;
      f.format = FMT_ISO;
      f.separator = 0;
      f.length = timestamp_length(FMT_ISO, 0);
      f.length_by_type = true;
      break;
    case '*':
      f.data_class = CLASS_POINTER;
      f.format = FMT_ZONED;
      f.length = 16;
      f.length_by_type = true;
      break;
    case 'O':
      f.data_class = CLASS_OBJECT;
      f.length = 4;
      f.length_by_type = true;
      break;
    case 'C': f.data_class = CLASS_UCS2; f.format = FMT_ZONED; break;
    default: {
      f.data_class = CLASS_NUMERIC;
      f.format = c == 'P' ? FMT_PACKED : c == 'B' ? FMT_BINARY : c == 'S' ? FMT_ZONED : c == 'I' ? FMT_INTEGER
                 : c == 'U' ? FMT_UNSIGNED : FMT_FLOAT;
      if (columns_blank(kToAt, kToWidth)) report_at(rpgmsg::kLengthRequired, kToAt, kToWidth);
      break;
    }
  }
}

struct special_subfield {
  const char* name;
  int info_from, info_length, status_from, status_length;
  int data_class, format;
};
const special_subfield kSpecialSubfields[] = {
    {"*ROUTINE", 22, 8, 29, 8, CLASS_CHARACTER, FMT_DEFAULT}, {"*FILE", 1, 8, 0, 0, CLASS_CHARACTER, FMT_DEFAULT},
    {"*RECORD", 38, 8, 0, 0, CLASS_CHARACTER, FMT_DEFAULT},   {"*OPCODE", 16, 6, 0, 0, CLASS_CHARACTER, FMT_DEFAULT},
    {"*STATUS", 11, 5, 11, 5, CLASS_NUMERIC, FMT_ZONED},      {"*SIZE", 67, 4, 0, 0, CLASS_NUMERIC, FMT_ZONED},
    {"*INP", 71, 2, 0, 0, CLASS_NUMERIC, FMT_ZONED},          {"*OUT", 73, 2, 0, 0, CLASS_NUMERIC, FMT_ZONED},
    {"*MODE", 75, 2, 0, 0, CLASS_NUMERIC, FMT_ZONED},         {"*PROC", 0, 0, 1, 10, CLASS_CHARACTER, FMT_DEFAULT},
    {"*PARMS", 0, 0, 37, 3, CLASS_NUMERIC, FMT_ZONED},
};

void parse_positions(bool from_allowed, dict_entry* ds) {
  definition_line_fields& f = def_run().line;
  if (f.data_class == CLASS_OBJECT) {
    if (!columns_blank(kToAt, kToWidth)) report_at(rpgmsg::kObjectLikeAdjust, kToAt, kToWidth);
    return;
  }
  const bool from_blank = columns_blank(kFromAt, kFromWidth) != 0;
  if (!from_allowed || from_blank) {
    long long value = 0;
    int sign = 0;
    const int r = scan_signed_number(kToAt, kToWidth, rpgmsg::kBadLength, value, sign);
    if (r == 3) return;
    if (r == 2) return;
    if (sign == 0) {
      if (value == 0) {
        report_at(rpgmsg::kBadLength, kToAt, kToWidth);
        return;
      }
      f.length = static_cast<std::int32_t>(std::min<long long>(value, 0x7fffffff));
      f.length_form = 2;
      return;
    }
    const int c = f.data_class;
    if (c != CLASS_UNKNOWN && c != CLASS_NUMERIC && c != CLASS_CHARACTER && c != CLASS_GRAPHIC && c != CLASS_UCS2) {
      report_at(rpgmsg::kBadLength, kToAt, kToWidth);
      return;
    }
    f.adjustment = static_cast<std::int32_t>(sign == 2 ? -value : value);
    f.length_form = 1;
    return;
  }
  const def_info* di = ds ? find_info(ds) : nullptr;
  const std::uint32_t ds_marks = di ? di->ds_marks : 0;
  const bool named = ds && ds->namelen > 0;
  const std::uint32_t stated = di ? di->stated_length : 0;
  if (line_char(kFromAt) == '*' || upper_field(kFromAt, kFromWidth).find('*') != std::string::npos) {
    if (!(ds_marks & (DS_FILE_INFO | DS_PROGRAM_STATUS))) {
      report_at(rpgmsg::kSpecialNotHere, kFromAt, kFromWidth + kToWidth);
      if (f.entry) f.entry->flags |= IN_ERROR;
      return;
    }
    std::string word = upper_field(kFromAt, kFromWidth + kToWidth);
    word.erase(0, word.find_first_not_of(' '));
    word.erase(word.find_last_not_of(' ') + 1);
    const special_subfield* hit = nullptr;
    for (const auto& s : kSpecialSubfields) {
      if (word == s.name) hit = &s;
    }
    const bool status = (ds_marks & DS_PROGRAM_STATUS) != 0;
    const int from = hit ? (status ? hit->status_from : hit->info_from) : 0;
    const int length = hit ? (status ? hit->status_length : hit->info_length) : 0;
    if (!hit || from == 0) {
      report_at(rpgmsg::kSpecialUnknown, kFromAt, kFromWidth + kToWidth);
      if (f.entry) f.entry->flags |= IN_ERROR;
      return;
    }
    f.positions = f.special_subfield = true;
    f.length_form = 2;
    f.from = static_cast<std::uint32_t>(from);
    f.to = static_cast<std::uint32_t>(from + length - 1);
    if (f.data_class != CLASS_UNKNOWN) report_at(rpgmsg::kSpecialWithType, kDataTypeAt, 1);
    f.data_class = hit->data_class;
    f.format = hit->format;
    return;
  }
  long long from = 0;
  if (parse_column_number(kFromAt, kFromWidth, rpgmsg::kBadFrom, from) != 1) from = 1;
  const bool lda = (ds_marks & DS_LOCAL_DATA_AREA) != 0;
  if (named && from > static_cast<long long>(kMaxNamedLength)) {
    report_at(rpgmsg::kFromTooLarge, kFromAt, kFromWidth);
  } else if ((stated && from > static_cast<long long>(stated)) ||
             (lda && !stated && from > static_cast<long long>(kMaxLocalDataArea))) {
    const std::uint32_t message = (ds_marks & DS_FILE_INFO) ? rpgmsg::kFromBeyondFileInformation
                                  : lda                      ? rpgmsg::kFromBeyondLocalDataArea
                                                             : rpgmsg::kFromBeyondLength;
    report_at(message, kFromAt, kFromWidth);
  }
  f.positions = true;
  f.length_form = 2;
  f.from = static_cast<std::uint32_t>(from);
  if (f.data_class == CLASS_POINTER && (from - 1) % 16 != 0) {
    // The positions are dropped: the pointer takes the next 16-byte boundary.
    report_at(rpgmsg::kPointerFrom, kFromAt, kFromWidth);
    f.positions = false;
    f.length_form = 0;
    f.from = 0;
    return;
  }
  long long to = 0;
  const int r = parse_column_number(kToAt, kToWidth, rpgmsg::kBadLength, to);
  bool bad = false;
  if (r == 2) {
    report_at(rpgmsg::kToBlank, kToAt, kToWidth);
    bad = true;
  } else if (r == 3) {
    bad = true;
  } else if (named && to > static_cast<long long>(kMaxNamedLength)) {
    report_at(rpgmsg::kToTooLarge, kToAt, kToWidth);
    bad = true;
  } else if ((stated && to > static_cast<long long>(stated)) ||
             (lda && !stated && to > static_cast<long long>(kMaxLocalDataArea))) {
    const std::uint32_t message = (ds_marks & DS_FILE_INFO) ? rpgmsg::kToBeyondFileInformation
                                  : lda                      ? rpgmsg::kToBeyondLocalDataArea
                                                             : rpgmsg::kToBeyondLength;
    report_at(message, kToAt, kToWidth);
    bad = true;
  } else if (to < from) {
    report_at(rpgmsg::kToBelowFrom, kToAt, kToWidth);
    bad = true;
  }
  f.to = bad ? f.from : static_cast<std::uint32_t>(to);
}

void parse_decimal_positions(bool in_ds) {
  definition_line_fields& f = def_run().line;
  long long value = 0;
  const int r = parse_column_number(kDecimalsAt, kDecimalsWidth, rpgmsg::kBadDecimals, value);
  if (r == 3) return;
  if (r == 2) {
    if (f.length_form == 2 && !f.special_subfield && f.data_class == CLASS_NUMERIC && f.format != FMT_FLOAT) {
      report_at(rpgmsg::kDecimalsMissing, kDecimalsAt, kDecimalsWidth);
    }
    return;
  }
  if (value > 1023) {
    report_at(rpgmsg::kBadDecimals, kDecimalsAt, kDecimalsWidth);
    return;
  }
  if (columns_blank(kToAt, kToWidth)) {
    report_at(rpgmsg::kDecimalsNoLength, kToAt, kToWidth);
    return;
  }
  if (f.special_subfield) {
    report_at(rpgmsg::kSpecialDecimals, kDecimalsAt, kDecimalsWidth);
    return;
  }
  if (f.data_class == CLASS_UNKNOWN) {
    f.data_class = CLASS_NUMERIC;
    f.format = in_ds ? FMT_ZONED : FMT_PACKED;
  } else if (f.data_class != CLASS_NUMERIC) {
    report_at(rpgmsg::kDecimalsNonNumeric, kDecimalsAt, kDecimalsWidth);
    return;
  } else if (f.format == FMT_FLOAT) {
    report_at(rpgmsg::kDecimalsFloat, kDecimalsAt, kDecimalsWidth);
    return;
  }
  f.decimals = static_cast<int>(value);
  f.decimals_given = true;
}

// Format and separator of DATFMT and TIMFMT, checked whatever the data type.
void read_format_keywords(int& date_format, int& date_separator, int& time_format, int& time_separator) {
  const definition_keyword_state& k = definition_keywords();
  if (keyword_given(k, kKwDatfmt) && k.values[kKwDatfmt][0]) {
    int fmt = FMT_NONE;
    unsigned char sep = 0;
    const format_param_messages messages{442, 443, 447, 449};
    check_date_format_param(k.values[kKwDatfmt][0], k.value_positions[kKwDatfmt][0], messages, &fmt, &sep);
    if (fmt != FMT_NONE) {
      date_format = fmt;
      date_separator = sep;
    }
  }
  if (keyword_given(k, kKwTimfmt) && k.values[kKwTimfmt][0]) {
    int fmt = FMT_NONE;
    unsigned char sep = 0;
    const format_param_messages messages{444, 445, 448, 450};
    check_time_format_param(k.values[kKwTimfmt][0], k.value_positions[kKwTimfmt][0], messages, &fmt, &sep);
    if (fmt != FMT_NONE) {
      time_format = fmt;
      time_separator = sep;
    }
  }
}

void apply_type_defaults() {
  definition_line_fields& f = def_run().line;
  const definition_keyword_state& k = definition_keywords();
  if (f.data_class == CLASS_UNKNOWN && (f.length_form == 2 || f.length_by_type)) {
    f.data_class = CLASS_CHARACTER;
    f.format = FMT_ZONED;
  }
  int date_format = compile_options().date_format, date_separator = compile_options().date_separator;
  int time_format = compile_options().time_format, time_separator = compile_options().time_separator;
  read_format_keywords(date_format, date_separator, time_format, time_separator);
  if (f.data_class == CLASS_DATE) {
    f.format = date_format;
    f.separator = date_separator;
    if (f.length_form == 0) {
      f.length = date_length(f.format, static_cast<unsigned char>(f.separator));
      f.length_by_type = true;
    }
  } else if (f.data_class == CLASS_TIME) {
    f.format = time_format;
    f.separator = time_separator;
    if (f.length_form == 0) {
      f.length = time_length(f.format, static_cast<unsigned char>(f.separator));
      f.length_by_type = true;
    }
  } else if (f.data_class == CLASS_POINTER && keyword_given(k, kKwProcptr)) {
    f.data_class = CLASS_PROCPTR;
  }
  if (keyword_given(k, kKwVarying) &&
      (f.data_class == CLASS_CHARACTER || f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2)) {
    f.format = FMT_VARYING;
  }
}

void apply_type_or_like(dict_entry*& e, const source_position& at) {
  definition_line_fields& f = def_run().line;
  const definition_keyword_state& k = definition_keywords();
  const bool like = keyword_given(k, kKwLike);
  if (f.length_form == 2 || (f.length_by_type && !like)) {
    // Positions give the digits of a packed or binary subfield from its byte
    // count, so a name defined before with other digits in as many bytes
    // agrees. A first definition keeps the digits its bytes give.
    const bool by_bytes = f.positions && f.to > f.from && !keyword_given(k, kKwPackeven) &&
                          (f.format == FMT_PACKED || f.format == FMT_BINARY) &&
                          (resolve_alias_entry(e)->flags & DEFINED) != 0;
    apply_def_attributes(e, at, f.data_class, f.format, f.separator, f.length, f.decimals, by_bytes ? 1 : 0);
    return;
  }
  if (like) {
    def_info& i = info_of(e);
    field_member& m = e->field();
    if (f.decimals_given) {
      m.decimals = static_cast<std::uint8_t>(f.decimals);
      i.marks |= MARK_DECIMALS_GIVEN;
    }
    if (f.format != FMT_DEFAULT) m.intfmt = static_cast<std::uint8_t>(f.format);
    m.separator = static_cast<std::uint8_t>(f.separator);
    i.marks |= MARK_LIKE;
    i.like_source = k.values[kKwLike][0];
    define_like(k.values[kKwLike][0], e, k.positions[kKwLike], at, f.adjustment, LIKE_KEYWORD);
    return;
  }
  if (k.met[kKwLike]) return;
  report_name(rpgmsg::kNoLengthNoLike, at, e);
}

// ---- Keyword parameters -----------------------------------------------------

// DIM: the shape and the dimension of an array or table.
void setup_dimension(dict_entry* e) {
  const definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, kKwDim) || !k.values[kKwDim][0]) return;
  def_info& i = info_of(e);
  field_member& m = e->field();
  m.shape = SHAPE_ARRAY;
  i.dim_count = 1;
  long double value = 0;
  dict_entry* operand = resolve_alias_entry(k.values[kKwDim][0]);
  // DIM(*): the dimension of storage addressed by a pointer, known only at
  // run time; without BASED there is no such storage.
  if (operand != nullptr && operand->namelen == 1 && operand->name[0] == '*') {
    i.dims[0] = 1;
    if (!keyword_given(k, kKwBased)) {
      const std::string name(e->name, e->namelen);
      const char* values[] = {name.c_str()};
      const source_position& at = k.positions[kKwDim];
      issue_message(rpgmsg::kDimStarWithoutBased, at.column, at.length, at.statement, name.empty() ? 0 : 1, values);
    }
    return;
  }
  if (literal_number_value(operand, value)) {
    if (value < 1 || value > 32767 || value != static_cast<long double>(static_cast<long long>(value))) {
      const source_position& at = k.value_positions[kKwDim][0];
      issue_message(rpgmsg::kDimValue, at.column, at.length, at.statement, 0, nullptr);
      i.dims[0] = 1;
    } else {
      i.dims[0] = static_cast<std::uint32_t>(value);
    }
  } else {
    // A named constant still to come: the size waits for it.
    i.dims[0] = 0;
    i.dim_entry = operand;
  }
}

// The named constant of a structure's DIM is defined now: the structure
// takes its dimension from it.
void settle_structure_dimension(dict_entry* constant, dict_entry* e, source_position at, source_position,
                                std::int32_t, std::int32_t) {
  def_info* i = find_info(resolve_alias_entry(e));
  if (i == nullptr || i->dims[0] != 0) return;
  long double value = 0;
  const bool valid = literal_number_value(resolve_alias_entry(constant), value) && value >= 1 && value <= 32767 &&
                     value == static_cast<long double>(static_cast<long long>(value));
  if (!valid) issue_message(rpgmsg::kDimValue, at.column, at.length, at.statement, 0, nullptr);
  i->dims[0] = valid ? static_cast<std::uint32_t>(value) : 1;
}

// The named constant of OCCURS is defined now: the structure takes its
// occurrence count from it.
void settle_occurs(dict_entry* constant, dict_entry* e, source_position at, source_position, std::int32_t,
                   std::int32_t) {
  def_info* i = find_info(resolve_alias_entry(e));
  if (i == nullptr) return;
  if (!check_occurs(resolve_alias_entry(constant), at, i->occurs)) i->occurs = 1;
}

// OCCURS on a data structure: a named constant still to come sets the count
// when it is defined (one occurrence until then).
void settle_occurs_keyword(dict_entry* e, dict_entry* operand, const source_position& at) {
  def_info& i = info_of(e);
  dict_entry* constant = resolve_alias_entry(operand);
  if (constant != nullptr && !(constant->flags & DEFINED)) {
    i.ds_marks |= DS_MULTIPLE;
    i.occurs = 1;
    queue_deferred_check(settle_occurs, "settle_occurs", constant, e, at, nullptr, 0, 0);
    def_run().pending_occurs.emplace_back(constant, at);
    return;
  }
  if (check_occurs(operand, at, i.occurs)) i.ds_marks |= DS_MULTIPLE;
}

// DIM on a data structure or a LIKEDS subfield: the dimension is kept while
// the entry stays a structure; a named constant still to come sets it when
// it is defined.
void setup_structure_dimension(dict_entry* e) {
  setup_dimension(e);
  e->field().shape = SHAPE_AGGREGATE;
  def_info& i = info_of(e);
  if (i.dim_count > 0 && i.dims[0] == 0 && i.dim_entry != nullptr) {
    dict_entry* constant = resolve_alias_entry(i.dim_entry);
    const source_position at = definition_keywords().value_positions[kKwDim][0];
    if (constant->flags & DEFINED)
      settle_structure_dimension(constant, e, at, at, 0, 0);
    else
      queue_deferred_check(settle_structure_dimension, "settle_structure_dimension", constant, e, at, nullptr, 0, 0);
  }
}

// The pointer of BASED must be a pointer field; a name the source declares
// nowhere is defined as one.
void handle_based_field(dict_entry* pointer, dict_entry* e, source_position at, source_position,
                        std::int32_t, std::int32_t) {
  dict_entry* p = resolve_alias_entry(pointer);
  if (!(p->flags & DEFINED)) {
    if (p->type == FIELD_NAME && queue_deferred_check(handle_based_field, "handle_based_field", p, e, at, nullptr, 0, 0))
      return;
  } else if (p->type == FIELD_NAME && p->field().shape == SHAPE_SCALAR && p->field().data_class == CLASS_POINTER) {
    p->flags |= REFERENCED;
    return;
  }
  issue_message(rpgmsg::kBasedNotPointer, at.column, at.length, at.statement, 0, nullptr);
  resolve_alias_entry(e)->field().basing_pointer = nullptr;
}

void apply_basing(dict_entry* e) {
  const definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, kKwBased) || !k.values[kKwBased][0]) return;
  dict_entry* p = resolve_alias_entry(k.values[kKwBased][0]);
  const source_position at = k.value_positions[kKwBased][0];
  if (p == e) {
    issue_message(rpgmsg::kBasedOnItself, at.column, at.length, at.statement, 0, nullptr);
    return;
  }
  e->field().basing_pointer = p;
  if (p->flags & (DEFINED | DECLARED)) {
    handle_based_field(p, e, at, {}, 0, 0);
    return;
  }
  if (apply_def_attributes(p, at, CLASS_POINTER, FMT_ZONED, 0, 16, 0, 0)) {
    e->field().basing_pointer = p;
    p->flags |= REFERENCED;
    info_of(p).marks |= MARK_BASING_POINTER;
  }
}

// LIKE and LIKEDS cannot name the definition itself.
void check_self_reference(dict_entry* e) {
  definition_keyword_state& k = definition_keywords();
  for (int w : {kKwLike, kKwLikeds}) {
    if (!keyword_given(k, w) || resolve_alias_entry(k.values[w][0]) != e) continue;
    const source_position& at = k.value_positions[w][0];
    issue_message(w == kKwLike ? rpgmsg::kLikeItself : rpgmsg::kLikedsItself, at.column, at.length, at.statement, 0,
                  nullptr);
    k.rejected[w] = 1;
  }
}

// ---- Statements -------------------------------------------------------------

// INZ with a value on a field: the value is checked against the field.
void field_inz(dict_entry* e, const source_position& at) {
  const definition_keyword_state& k = definition_keywords();
  if (keyword_given(k, kKwInz)) info_of(e).marks |= MARK_INZ;
  if (keyword_given(k, kKwNoopt)) info_of(e).marks |= MARK_NOOPT;
  if (keyword_given(k, kKwInz) && k.values[kKwInz][0]) {
    check_inz_keyword(e, k.values[kKwInz][0], false, false, at, k.value_positions[kKwInz][0]);
    // The element an INZ(%ADDR(...)) addresses, for the structure's image.
    if (k.inz_address_target) add_keyed_node(e, k.values[kKwInz][0], k.inz_address_target, k.inz_address_indexes);
  }
}

void field_ccsid(dict_entry* e) {
  const definition_keyword_state& k = definition_keywords();
  if (keyword_given(k, kKwCcsid) && k.values[kKwCcsid][0])
    handle_ccsid(k.values[kKwCcsid][0], e, k.value_positions[kKwCcsid][0]);
}

void note_export(dict_entry* e) {
  if (keyword_given(definition_keywords(), kKwExport)) info_of(e).marks |= MARK_EXPORTED;
  if (keyword_given(definition_keywords(), kKwImport)) info_of(e).marks |= MARK_IMPORTED;
}

void clear_line(std::uint32_t message) {
  if (message) report_at(message, kTypeAt, kTypeWidth);
  def_run().line = definition_line_fields{};
  def_run().line.in_procedure = inside_procedure();
}

void mark_defined_by_definition(dict_entry* e) {
  def_info& i = info_of(e);
  i.marks |= MARK_DEF_BY_DEFINITION;
  i.def_statement = stmt();
}

void array_keywords_only(dict_entry* e) {
  const definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, kKwDim)) return;
  static const int kArray[] = {kKwAlt, kKwCtdata, kKwDim, kKwExtfmt, kKwFromfile, kKwPerrcd, kKwTofile};
  for (int w = 0; w < kDefinitionKeywordCount; ++w) {
    if (!k.met[w]) continue;
    if (std::find(std::begin(kArray), std::end(kArray), w) == std::end(kArray)) return;
  }
  info_of(e).marks |= MARK_ARRAY_KEYWORDS_ONLY;
}

// ---- Where a keyword may stand ---------------------------------------------

// What the open data structure's own keywords make of its subfields.
constexpr std::uint32_t kOwnerBased = 1, kOwnerImported = 2, kOwnerDtaara = 4;

using keyword_list = std::initializer_list<int>;

bool listed(int keyword, keyword_list allowed) {
  return std::find(allowed.begin(), allowed.end(), keyword) != allowed.end();
}

// Rejects the keyword with a message at it.
void reject_keyword(int keyword, std::uint32_t message) {
  definition_keyword_state& k = definition_keywords();
  const source_position& at = k.positions[keyword];
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
  k.rejected[keyword] = 1;
}

// The message of a keyword that is not in the allowed list, 0 for one that
// is. DIM, LIKEDS and TEMPLATE pass: the structures of later releases use
// them (arrays of structures, nested structures, templates).
std::uint32_t unlisted(int keyword, std::uint32_t message, keyword_list allowed) {
  if (keyword == kKwDim || keyword == kKwLikeds || keyword == kKwTemplate || listed(keyword, allowed)) return 0;
  return message;
}

// What the kind of the data structure allows: on a subfield the first rule
// of its owner's kind that applies, on a data structure its own; the message
// for a keyword it does not allow, else 0.
std::uint32_t structure_kind_message(int kind, int keyword) {
  dict_entry* e = def_run().line.entry;
  if (kind == kKindSubfield && e != nullptr && e->field().owner != nullptr) {
    dict_entry* owner = e->field().owner;
    const std::uint32_t marks = info_of(owner).ds_marks;
    const int role = file_ds_role(owner);
    const std::uint32_t keywords = def_run().pass.owner_keywords;
    if (keywords & kOwnerDtaara)
      return unlisted(keyword, rpgmsg::kKeywordUnderDtaaraDs,
                      {kKwAltseq, kKwAscend, kKwCcsid, kKwDatfmt, kKwDescend, kKwExtfld, kKwInz, kKwLike, kKwOverlay,
                       kKwPackeven, kKwProcptr, kKwTimfmt, kKwVarying});
    if (keywords & kOwnerBased)
      return unlisted(keyword, rpgmsg::kKeywordUnderBasedDs,
                      {kKwAltseq, kKwAscend, kKwCcsid, kKwDatfmt, kKwDescend, kKwExtfld, kKwLike, kKwOverlay,
                       kKwPackeven, kKwProcptr, kKwTimfmt, kKwVarying});
    if (role == kFileInformationDs)
      return unlisted(keyword, rpgmsg::kKeywordUnderInfoDs,
                      {kKwAltseq, kKwCcsid, kKwDatfmt, kKwExtfld, kKwLike, kKwOverlay, kKwTimfmt, kKwVarying});
    if (marks & DS_PROGRAM_STATUS)
      return unlisted(keyword, rpgmsg::kKeywordUnderStatusDs,
                      {kKwAltseq, kKwCcsid, kKwDatfmt, kKwExtfld, kKwLike, kKwOverlay, kKwTimfmt, kKwVarying});
    if (marks & DS_LOCAL_DATA_AREA)
      return unlisted(keyword, rpgmsg::kKeywordUnderDataAreaDs,
                      {kKwAltseq, kKwAscend, kKwCcsid, kKwDatfmt, kKwDescend, kKwExtfld, kKwLike, kKwOverlay,
                       kKwPackeven, kKwTimfmt, kKwVarying});
    if (keywords & kOwnerImported)
      return unlisted(keyword, rpgmsg::kKeywordUnderImportedDs,
                      {kKwAltseq, kKwCcsid, kKwDatfmt, kKwExtfld, kKwLike, kKwOverlay, kKwPackeven, kKwProcptr,
                       kKwTimfmt, kKwVarying});
    if (e->namelen == 0)
      return unlisted(keyword, rpgmsg::kKeywordOnUnnamedSubfield,
                      {kKwCcsid, kKwDatfmt, kKwInz, kKwLike, kKwOverlay, kKwProcptr, kKwTimfmt, kKwVarying});
    return 0;
  }
  if (kind == kKindDataStructure && e != nullptr) {
    const std::uint32_t marks = info_of(e).ds_marks;
    const int role = file_ds_role(e);
    if (role == kFileInformationDs)
      return unlisted(keyword, rpgmsg::kKeywordOnInfoDs, {kKwAltseq, kKwExtname, kKwNoopt, kKwPrefix, kKwQualified});
    if (marks & DS_PROGRAM_STATUS)
      return unlisted(keyword, rpgmsg::kKeywordOnStatusDs, {kKwAltseq, kKwExtname, kKwNoopt, kKwPrefix, kKwQualified});
    if (marks & DS_LOCAL_DATA_AREA)
      return unlisted(keyword, rpgmsg::kKeywordOnDataAreaDs,
                      {kKwAlign, kKwAltseq, kKwDtaara, kKwExtname, kKwInz, kKwNoopt, kKwPrefix, kKwQualified});
    if (role == kSaveDs)
      return unlisted(keyword, rpgmsg::kKeywordOnSaveDs,
                      {kKwAlign, kKwAltseq, kKwExtname, kKwInz, kKwNoopt, kKwPrefix, kKwQualified});
    if (e->namelen == 0)
      return unlisted(keyword, rpgmsg::kKeywordOnUnnamedDs,
                      {kKwAlign, kKwBased, kKwDtaara, kKwExtname, kKwInz, kKwNoopt, kKwPrefix, kKwStatic});
  }
  return 0;
}

// A name that an earlier statement defined already (BASED its pointer, a
// file's COMMIT or OFLIND its flag, a file its field) keeps that definition: LIKE
// cannot give it another, and the pointer and the flag stay scalars.
void check_earlier_definition(dict_entry* e) {
  definition_keyword_state& k = definition_keywords();
  const def_info* i = find_info(e);
  if (!(e->flags & DEFINED) || (i != nullptr && (i->marks & MARK_DEF_BY_DEFINITION))) return;
  if (keyword_given(k, kKwLike)) reject_keyword(kKwLike, rpgmsg::kLikeOnDefined);
  if (!keyword_given(k, kKwDim)) return;
  if (i != nullptr && (i->marks & MARK_BASING_POINTER)) {
    reject_keyword(kKwDim, rpgmsg::kDimOnBasingPointer);
    return;
  }
  const bool commit = named_by_commit(e);
  if (commit || named_by_oflind(e)) {
    report_name(commit ? rpgmsg::kDimOnCommitField : rpgmsg::kDimOnOflindField, k.value_positions[kKwDim][0], e);
    k.rejected[kKwDim] = 1;
  }
}

// The entry an OVERLAY names: in a QUALIFIED structure the subfield behind
// the structure's qualifier.
dict_entry* overlaid_entry(dict_entry* ds) {
  const definition_keyword_state& k = definition_keywords();
  dict_entry* target = resolve_alias_entry(k.values[kKwOverlay][0]);
  if (target != ds && (info_of(ds).ds_marks & DS_QUALIFIED) && !def_run().pass.qualifier.empty()) {
    const std::string full = def_run().pass.qualifier + std::string(target->name, target->namelen);
    if (dict_entry* q = find_symbol(full.c_str(), static_cast<std::uint16_t>(full.size()), FIELD_NAME)) target = q;
  }
  return target;
}

// An array keyword given after the OVERLAY of an array: the subfield is an
// array of the overlaid one's shape already.
void check_array_keywords_after_overlay(dict_entry* ds) {
  definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, kKwOverlay) || !k.values[kKwOverlay][0]) return;
  dict_entry* target = overlaid_entry(ds);
  if (target == ds || target->type != FIELD_NAME || target->field().shape != SHAPE_ARRAY) return;
  const source_position& overlay = k.positions[kKwOverlay];
  for (const int kw : {kKwAlt, kKwAscend, kKwCtdata, kKwDescend, kKwDim, kKwExtfmt, kKwFromfile, kKwPerrcd, kKwTofile}) {
    const source_position& at = k.positions[kw];
    const bool after = at.statement > overlay.statement || (at.statement == overlay.statement && at.column > overlay.column);
    if (keyword_given(k, kw) && after) reject_keyword(kw, rpgmsg::kArrayKeywordOverlaysArray);
  }
}

// The rules of a definition's keywords that need its columns, its kind and,
// for a subfield, what its data structure is: run after the keyword area is
// read, before the keywords take effect.
void check_keyword_rules(int kind, dict_entry* e, dict_entry* owner) {
  definition_keyword_state& k = definition_keywords();
  const definition_line_fields& f = def_run().line;
  // The keyword's scope, the kind of its data structure and what a pointer
  // takes are checked as each keyword is met, with its conflicts.
  if (kind == kKindDataStructure && e != nullptr) {
    const std::uint32_t marks = info_of(e).ds_marks;
    if (!(marks & DS_EXTERNAL)) {
      for (const int kw : {kKwExtname, kKwPrefix}) {
        if (keyword_given(k, kw)) reject_keyword(kw, rpgmsg::kKeywordNeedsExternalDs);
      }
    }
    if (keyword_given(k, kKwLikeds)) {
      if (f.ds_length) reject_keyword(kKwLikeds, rpgmsg::kLikedsWithLength);
      else if (marks & DS_EXTERNAL) reject_keyword(kKwLikeds, rpgmsg::kLikedsExternal);
    }
  }
  // An object field says its class.
  if (kind == kKindStandalone && f.data_class == CLASS_OBJECT && !keyword_given(k, kKwClass) &&
      !keyword_given(k, kKwLike))
    report_at(rpgmsg::kObjectWithoutClass, kDataTypeAt, 1);
  // What single keywords need of the definition's columns.
  const bool typed = f.data_class != CLASS_UNKNOWN;
  // VARYING needs a length and a character, graphic or UCS-2 type.
  if (keyword_given(k, kKwVarying)) {
    const bool sized = f.length_form != 0 || keyword_given(k, kKwLike);
    const bool textual = f.data_class == CLASS_UNKNOWN || f.data_class == CLASS_CHARACTER ||
                         f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2;
    if (!sized || !textual || f.decimals_given) reject_keyword(kKwVarying, rpgmsg::kVaryingCharacterGraphicUcs2);
    else if (f.format == FMT_INDICATOR) reject_keyword(kKwVarying, rpgmsg::kVaryingIndicator);
  }
  // A subfield placed by its positions cannot overlay another.
  if (kind == kKindSubfield && f.positions && !f.special_subfield && keyword_given(k, kKwOverlay))
    reject_keyword(kKwOverlay, rpgmsg::kOverlayNotAllowedSubfieldFrom);
  if (kind == kKindSubfield && owner != nullptr) check_array_keywords_after_overlay(owner);
  if (typed && keyword_given(k, kKwDatfmt) && f.data_class != CLASS_DATE)
    reject_keyword(kKwDatfmt, rpgmsg::kDatfmtNotDate);
  if (typed && keyword_given(k, kKwTimfmt) && f.data_class != CLASS_TIME)
    reject_keyword(kKwTimfmt, rpgmsg::kTimfmtNotTime);
  if (typed && keyword_given(k, kKwProcptr) && f.data_class != CLASS_POINTER) {
    const source_position& at = k.positions[kKwProcptr];
    report_name(rpgmsg::kProcptrNotPointer, at, e);
    k.rejected[kKwProcptr] = 1;
  }
  if (typed && keyword_given(k, kKwClass) && f.data_class != CLASS_OBJECT) reject_keyword(kKwClass, rpgmsg::kClassNotObject);
  if (keyword_given(k, kKwLike) && kind != kKindDataStructure) {
    if (f.length_form == 2 && !f.special_subfield) reject_keyword(kKwLike, rpgmsg::kLikeWithLength);
    else if (typed) reject_keyword(kKwLike, rpgmsg::kLikeWithType);
  }
  if (keyword_given(k, kKwPackeven) &&
      !(f.positions && f.data_class == CLASS_NUMERIC && f.format == FMT_PACKED))
    reject_keyword(kKwPackeven, rpgmsg::kPackevenNotPacked);
  check_earlier_definition(e);
}

// ---- Data areas -------------------------------------------------------------

constexpr std::uint32_t kIndicatorAreaLength = 99;
constexpr std::size_t kMaxDataAreaName = 10;
constexpr std::int32_t kLocalDataAreaLength = 1024;
constexpr std::int32_t kProgramDataAreaLength = 2000;

// A data area a definition names, in the order the definitions come; an
// empty name is the local data area's.
void record_data_area(dict_entry* e, const std::string& name, bool structure) {
  def_run().data_areas.push_back({e, name.empty() ? std::string("*LDA") : name, structure});
}

// The name DTAARA's operand gives, without the mark of the data-area name.
std::string data_area_operand_name(const definition_keyword_state& k) {
  const dict_entry* p = k.data_area ? k.data_area : k.values[kKwDtaara][0];
  std::string name = p ? std::string(p->name, p->namelen) : std::string();
  if (!name.empty() && name[0] == '!') name.erase(0, 1);
  return name;
}

// The field with ALTSEQ has its type now: one that is not character keeps
// no setting.
void settle_altseq(dict_entry* e, dict_entry*, source_position at, source_position, std::int32_t, std::int32_t) {
  if (e == nullptr || e->type != FIELD_NAME || e->field().shape == SHAPE_AGGREGATE ||
      e->field().data_class == CLASS_CHARACTER)
    return;
  issue_message(rpgmsg::kAltseqNotCharacter, at.column, at.length, at.statement, 0, nullptr);
  info_of(e).marks &= ~MARK_NO_ALTSEQ;
}

// A field with ALTSEQ is a character field. A field with DTAARA names a data
// area (its own name without an operand) of at most 10 characters, and is
// character or numeric and not float; *LDA and *PDA are defined once and are
// character fields of at most their area's length.
void check_field_data_keywords(dict_entry* e) {
  definition_keyword_state& k = definition_keywords();
  // ALTSEQ orders character data only; a field whose type comes later is
  // checked once it has it.
  if (e != nullptr && e->type == FIELD_NAME && keyword_given(k, kKwAltseq) && e->field().shape != SHAPE_AGGREGATE) {
    if (!(e->flags & DEFINED))
      queue_deferred_check(settle_altseq, "check_altseq", e, nullptr, k.positions[kKwAltseq], nullptr, 0, 0);
    else if (e->field().data_class != CLASS_CHARACTER)
      reject_keyword(kKwAltseq, rpgmsg::kAltseqNotCharacter);
  }
  // ALTSEQ(*NONE): the field is compared without the alternate sequence.
  if (e != nullptr && e->type == FIELD_NAME && keyword_given(k, kKwAltseq)) info_of(e).marks |= MARK_NO_ALTSEQ;
  if (!keyword_given(k, kKwDtaara) || e == nullptr || e->type != FIELD_NAME || !(e->flags & DEFINED)) return;
  const source_position& at = k.positions[kKwDtaara];
  auto refuse = [&](std::uint32_t message, const std::string& value) {
    const char* values[] = {value.c_str()};
    issue_message(message, at.column, at.length, at.statement, value.empty() ? 0 : 1, values);
    k.rejected[kKwDtaara] = 1;
    e->field().item_flags = static_cast<std::uint8_t>(e->field().item_flags & ~ITEM_DATA_AREA);
  };
  const std::string name(e->name, e->namelen);
  const bool operand = k.counts[kKwDtaara] > 0 && k.values[kKwDtaara][0] != nullptr;
  if (!operand && e->namelen == 0) return refuse(rpgmsg::kDataAreaUnnamed, "");
  if (!operand && name.size() > kMaxDataAreaName) return refuse(rpgmsg::kDataAreaNameLong, name);
  const field_member& m = e->field();
  if (k.local_data_area || k.program_data_area) {
    const bool local = k.local_data_area;
    bool& defined_before = local ? def_run().pass.local_data_area : def_run().pass.program_data_area;
    if (defined_before) return refuse(local ? rpgmsg::kLdaDefined : rpgmsg::kPdaDefined, "");
    if (m.data_class != CLASS_CHARACTER) return refuse(rpgmsg::kDataAreaNotCharacter, name);
    if (m.length > static_cast<std::uint32_t>(local ? kLocalDataAreaLength : kProgramDataAreaLength))
      return refuse(local ? rpgmsg::kLdaTooLong : rpgmsg::kPdaTooLong, "");
    defined_before = true;
    return record_data_area(e, local ? "*LDA" : "*PDA", false);
  }
  if (m.data_class != CLASS_CHARACTER && m.data_class != CLASS_NUMERIC) return refuse(rpgmsg::kDataAreaFieldType, name);
  if (m.intfmt == FMT_FLOAT) return refuse(rpgmsg::kDataAreaFieldFloat, name);
  record_data_area(e, operand ? data_area_operand_name(k) : name, false);
}

// A data structure that is the local data area (U in column 23 on a
// structure without a name or data area name, or DTAARA(*LDA)) or the
// program data area (DTAARA(*PDA)) is defined once and within its area's
// length. A named data area structure is no local data area.
void check_data_area_ds(dict_entry* e, bool local_ds_column) {
  definition_keyword_state& k = definition_keywords();
  def_info& i = info_of(e);
  const bool named_area = keyword_given(k, kKwDtaara) && !k.local_data_area && !k.program_data_area &&
                          k.counts[kKwDtaara] > 0;
  const bool local = k.local_data_area ||
                     (local_ds_column && e->namelen == 0 && !named_area && !k.program_data_area);
  if (!local) i.ds_marks &= ~DS_LOCAL_DATA_AREA;
  if (!local && !k.program_data_area) {
    const std::string area = named_area && k.values[kKwDtaara][0] ? data_area_operand_name(k)
                             : keyword_given(k, kKwDtaara)         ? std::string(e->name, e->namelen)
                                                                   : std::string();
    if (!area.empty()) record_data_area(e, area, true);
    return;
  }
  const source_position& at = k.positions[kKwDtaara];
  auto lose_area = [&](std::uint32_t message, bool at_keyword) {
    if (at_keyword) issue_message(message, at.column, at.length, at.statement, 0, nullptr);
    else report_at(message, kDsTypeAt, 1);
    i.ds_marks &= ~(DS_DATA_AREA | DS_LOCAL_DATA_AREA);
  };
  bool& defined_before = local ? def_run().pass.local_data_area : def_run().pass.program_data_area;
  if (defined_before) {
    if (!local) return lose_area(rpgmsg::kPdaDefined, true);
    return lose_area(k.local_data_area ? rpgmsg::kLdaDefined : rpgmsg::kLdaDsDefined, k.local_data_area);
  }
  defined_before = true;
  record_data_area(e, local ? "*LDA" : "*PDA", true);
  const std::uint32_t limit = local ? kLocalDataAreaLength : kProgramDataAreaLength;
  if (def_run().line.ds_length && i.stated_length > limit) {
    report_at(local ? rpgmsg::kLdaTooLong : rpgmsg::kPdaTooLong, kToAt, kToWidth);
    i.stated_length = limit;
  }
  // The program data area is as long as the host's area unless a length is given.
  if (!local && !def_run().line.ds_length) {
    def_run().line.ds_length = true;
    i.stated_length = static_cast<std::uint32_t>(kProgramDataAreaLength);
  }
}

void define_standalone(std::uint32_t message) {
  clear_line(message);
  if (!columns_blank(kReservedAt, 1)) report_at(rpgmsg::kStandaloneColumns, kReservedAt, 1);
  if (!columns_blank(kExternalAt, 2)) report_at(rpgmsg::kStandaloneColumns, kExternalAt, 2);
  if (!columns_blank(kFromAt, kFromWidth)) report_at(rpgmsg::kStandaloneColumns, kFromAt, kFromWidth);
  source_position at{};
  dict_entry* e = declare_definition_name(false, false, "", FIELD_NAME, at);
  def_run().line.entry = e;
  parse_data_type();
  parse_positions(false, nullptr);
  parse_decimal_positions(false);
  parse_definition_keywords(kKindStandalone);
  check_keyword_rules(kKindStandalone, e, nullptr);
  check_self_reference(e);
  check_dtaara_prefix_parameters();
  apply_type_defaults();
  setup_dimension(e);
  apply_basing(e);
  mark_defined_by_definition(e);
  note_export(e);
  apply_type_or_like(e, at);
  check_field_data_keywords(e);
  field_ccsid(e);
  field_inz(e, at);
  check_import_export(e, at);
  setup_array_keywords(e);
  check_table_definition(e);
  if (inside_procedure() && !keyword_given(definition_keywords(), kKwStatic)) e->field().item_flags |= ITEM_AUTOMATIC;
  if (keyword_given(definition_keywords(), kKwDtaara)) e->field().item_flags |= ITEM_DATA_AREA;
  array_keywords_only(e);
}

void define_named_constant(std::uint32_t message) {
  clear_line(message);
  if (!columns_blank(kExternalAt, 2)) report_at(rpgmsg::kConstantColumns, kExternalAt, 2);
  if (!columns_blank(kFromAt, kReservedAt - kFromAt + 1))
    report_at(rpgmsg::kConstantColumns, kFromAt, kReservedAt - kFromAt + 1);
  source_position at{};
  dict_entry* e = declare_definition_name(false, false, "", CONSTANT_NAME, at);
  parse_definition_keywords(kKindConstant);
  const definition_keyword_state& k = definition_keywords();
  dict_entry* value = keyword_given(k, kKwConst) ? k.values[kKwConst][0] : nullptr;
  if (value && !(value->type >= CHAR_LITERAL && value->type <= FIGURATIVE_CONSTANT) && value->type != BUILTIN_CALL) {
    const source_position& v = k.value_positions[kKwConst][0];
    issue_message(rpgmsg::kConstantNotLiteral, v.column, v.length, v.statement, 0, nullptr);
    return;
  }
  if (!value) {
    if (!(e->flags & IN_ERROR)) report_name(rpgmsg::kConstantNoValue, at, e);
    return;
  }
  // A call whose value varies is no constant; its value is kept all the same.
  if (k.varying_call[kKwConst][0]) report_name(rpgmsg::kConstantCallNeeded, k.value_positions[kKwConst][0], value);
  if (e->type != CONSTANT_NAME) return;  // a name in error stands in
  e->constant().literal = value;
  e->def_stmt = at.statement;
  e->def_col = at.column;
  e->def_len = at.length;
  complete_definition(e);
}

void add_to_ds_list(dict_entry* ds) {
  pass_state& p = def_run().pass;
  if (p.ds_last) info_of(p.ds_last).next_ds = ds;
  else p.ds_list = ds;
  p.ds_last = ds;
}

void define_data_structure(std::uint32_t message) {
  clear_line(message);
  if (!columns_blank(kFromAt, kFromWidth)) report_at(rpgmsg::kDsColumns, kFromAt, kFromWidth);
  if (!columns_blank(kDataTypeAt, kReservedAt - kDataTypeAt + 1))
    report_at(rpgmsg::kDsColumns, kDataTypeAt, kReservedAt - kDataTypeAt + 1);
  source_position at{};
  dict_entry* e = declare_definition_name(true, false, "", FIELD_NAME, at);
  // A name a file keyword defined already (DEVID, COMMIT): a character field
  // gives the structure its length; another kind of field leaves it unnamed.
  std::uint32_t known_length = 0;
  if (e->type == FIELD_NAME && (e->flags & DEFINED) && e->namelen > 0) {
    if (e->field().data_class == CLASS_CHARACTER && e->field().shape == SHAPE_SCALAR) {
      known_length = e->field().length;
      e->flags &= ~DEFINED;  // the structure's statement defines it now
    } else {
      report_at(rpgmsg::kDsNameNotCharacter, kNameAt, kNameWidth);
      e = fresh_unnamed(false);
    }
  }
  field_member& m = e->field();
  m.shape = SHAPE_AGGREGATE;
  def_info& i = info_of(e);
  add_to_ds_list(e);
  // The role the files give the structure is marked on it. A structure a
  // file names by INFDS takes the file's special subfields (*STATUS,
  // *RECORD ...) and is placed within the file's information area; one a
  // file names by INDDS holds the file's indicators.
  const int role = file_named_role(e);
  if (role == kFileInformationDs) i.ds_marks |= DS_FILE_INFO;
  if (role == kPrinterControlDs) i.ds_marks |= DS_PRTCTL;
  if (role == kSaveDs) i.ds_marks |= DS_SAVEDS;
  if (role == kIndicatorDs) {
    i.ds_marks |= DS_INDICATOR;
    i.marks |= MARK_INDICATOR_DS;
  }
  const char ext = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kExternalAt))));
  if (ext == 'E') {
    i.ds_marks |= DS_EXTERNAL;
    if (role == kIndicatorDs) {
      report_at(rpgmsg::kIndicatorDsExternal, kExternalAt, 1);
      i.ds_marks &= ~DS_INDICATOR;
      i.marks &= ~MARK_INDICATOR_DS;
    }
  } else if (ext != ' ') {
    report_at(rpgmsg::kBadExternalColumn, kExternalAt, 1);
  }
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kDsTypeAt))));
  if (kind == 'S') {
    if (inside_procedure()) {
      report_at(rpgmsg::kDsSInProcedure, kDsTypeAt, 1);
    } else if (def_run().pass.program_status) {
      report_at(rpgmsg::kSecondProgramStatus, kDsTypeAt, 1);
    } else if (role == kFileInformationDs) {
      report_at(rpgmsg::kInfoDsKind, kDsTypeAt, 1);
    } else if (role == kIndicatorDs) {
      report_at(rpgmsg::kIndicatorDsStatus, kDsTypeAt, 1);
    } else {
      def_run().pass.program_status = e;
      i.ds_marks |= DS_PROGRAM_STATUS;
    }
  } else if (kind == 'U') {
    if (inside_procedure()) report_at(rpgmsg::kDsUInProcedure, kDsTypeAt, 1);
    else if (role == kFileInformationDs) report_at(rpgmsg::kInfoDsKind, kDsTypeAt, 1);
    else i.ds_marks |= DS_DATA_AREA | DS_LOCAL_DATA_AREA;
  } else if (kind != ' ') {
    report_at(rpgmsg::kDsColumn23, kDsTypeAt, 1);
  }
  long long length = 0;
  const int r = parse_column_number(kToAt, kToWidth, rpgmsg::kBadLength, length);
  if (r == 1) {
    if (e->namelen > 0 && length > static_cast<long long>(kMaxNamedLength)) {
      report_at(rpgmsg::kDsTooLong, kToAt, kToWidth);
      length = kMaxNamedLength;
    }
    if (length == 0) {
      report_at(rpgmsg::kBadLength, kToAt, kToWidth);
    } else {
      def_run().line.ds_length = true;
      i.stated_length = static_cast<std::uint32_t>(length);
    }
  }
  if (known_length != 0) {
    if (def_run().line.ds_length && i.stated_length != known_length) report_at(rpgmsg::kDsLengthDiffers, kToAt, kToWidth);
    def_run().line.ds_length = true;
    i.stated_length = known_length;
  }
  // An indicator structure is 99 long, one position an indicator.
  if (i.ds_marks & DS_INDICATOR) {
    if (def_run().line.ds_length && i.stated_length != kIndicatorAreaLength)
      report_at(rpgmsg::kIndicatorDsLength, kToAt, kToWidth);
    def_run().line.ds_length = true;
    i.stated_length = kIndicatorAreaLength;
  }
  def_run().line.entry = e;
  parse_definition_keywords(kKindDataStructure);
  check_keyword_rules(kKindDataStructure, e, nullptr);
  check_self_reference(e);
  check_dtaara_prefix_parameters();
  const definition_keyword_state& k = definition_keywords();
  def_run().pass.owner_keywords = (keyword_given(k, kKwBased) ? kOwnerBased : 0) |
                          (keyword_given(k, kKwImport) ? kOwnerImported : 0) |
                          (keyword_given(k, kKwDtaara) ? kOwnerDtaara : 0);
  check_data_area_ds(e, kind == 'U' && !def_run().line.in_procedure);
  if (keyword_given(k, kKwQualified)) i.ds_marks |= DS_QUALIFIED;
  if (keyword_given(k, kKwAlign)) i.ds_marks |= DS_ALIGN;
  if (keyword_given(k, kKwDtaara)) i.ds_marks |= DS_DATA_AREA;
  if (keyword_given(k, kKwOccurs)) settle_occurs_keyword(e, k.values[kKwOccurs][0], k.value_positions[kKwOccurs][0]);
  check_import_export(e, at);
  setup_structure_dimension(e);
  apply_basing(e);
  if (inside_procedure() && !keyword_given(k, kKwStatic)) m.item_flags |= ITEM_AUTOMATIC;
  mark_defined_by_definition(e);
  note_export(e);
  if (keyword_given(k, kKwInz)) i.ds_marks |= DS_INZ;
  if (keyword_given(k, kKwInz) && k.values[kKwInz][0] &&
      check_inz_keyword(e, k.values[kKwInz][0], true, (i.ds_marks & DS_EXTERNAL) != 0, at,
                        k.value_positions[kKwInz][0]) == 2) {
    i.ds_marks |= DS_INZ_LIKEDS;
    i.inz_position = k.value_positions[kKwInz][0];
    if (!keyword_given(k, kKwLikeds)) {
      const source_position& v = k.value_positions[kKwInz][0];
      issue_message(rpgmsg::kInzLikedsWithoutLikeds, v.column, v.length, v.statement, 0, nullptr);
      i.ds_marks &= ~DS_INZ_LIKEDS;
    }
  }
  if ((i.ds_marks & DS_EXTERNAL) && e->namelen == 0 && !keyword_given(k, kKwExtname)) {
    report_at(rpgmsg::kUnnamedExternalDs, kExternalAt, 1);
  } else if ((i.ds_marks & DS_EXTERNAL) && !keyword_given(k, kKwLikeds)) {
    load_external_fields(e, at);
  }
  def_run().pass.qualifier.clear();
  if ((i.ds_marks & DS_QUALIFIED) && e->namelen > 0) def_run().pass.qualifier = std::string(e->name, e->namelen) + ".";
  if (keyword_given(k, kKwLikeds) && k.values[kKwLikeds][0]) {
    i.likeds_source = k.values[kKwLikeds][0];
    i.likeds_position = k.positions[kKwLikeds];
    handle_likeds(i.likeds_source, e, i.likeds_position, at, 0, 0);
    return;
  }
  def_run().pass.group = kGroupDs;
  def_run().pass.group_entry = e;
  def_run().pass.program_subfield_seen = false;
  i.ds_marks |= DS_OPEN;
}

// The length of an element from the byte count that positions give.
std::int32_t length_from_bytes(std::uint32_t bytes) {
  definition_line_fields& f = def_run().line;
  const bool packeven = keyword_given(definition_keywords(), kKwPackeven);
  switch (f.data_class) {
    case CLASS_NUMERIC:
      switch (f.format) {
        case FMT_PACKED: return static_cast<std::int32_t>(2 * bytes - (packeven ? 2 : 1));
        case FMT_BINARY:
          if (bytes == 2) return 4;
          if (bytes == 4) return 9;
          report_at(rpgmsg::kBinaryBytes, kFromAt, kFromWidth + kToWidth);
          return 9;
        case FMT_FLOAT:
          if (bytes == 4 || bytes == 8) return static_cast<std::int32_t>(bytes);
          report_at(rpgmsg::kFloatBytes, kFromAt, kFromWidth + kToWidth);
          return 8;
        case FMT_INTEGER:
        case FMT_UNSIGNED:
          switch (bytes) {
            case 1: return 3;
            case 2: return 5;
            case 4: return 10;
            case 8: return 20;
            default: report_at(rpgmsg::kIntegerBytes, kFromAt, kFromWidth + kToWidth); return 10;
          }
        default: return static_cast<std::int32_t>(bytes);
      }
    case CLASS_CHARACTER:
      if (f.format == FMT_VARYING) {
        if (bytes < 3 || bytes > 65537) {
          report_at(rpgmsg::kVaryingBytes, kFromAt, kFromWidth + kToWidth);
          return 1;
        }
        return static_cast<std::int32_t>(bytes - 2);
      }
      return static_cast<std::int32_t>(bytes);
    case CLASS_GRAPHIC:
    case CLASS_UCS2: {
      const bool graphic = f.data_class == CLASS_GRAPHIC;
      if (f.format == FMT_VARYING) {
        if (bytes < 3 || bytes > 32768) {
          report_at(graphic ? rpgmsg::kVaryingGraphicBytes : rpgmsg::kVaryingUcs2Bytes, kFromAt,
                    kFromWidth + kToWidth);
          return 1;
        }
        return static_cast<std::int32_t>((bytes - 2) / 2);
      }
      if (bytes % 2 != 0) {
        report_at(graphic ? rpgmsg::kGraphicBytes : rpgmsg::kUcs2Bytes, kFromAt, kFromWidth + kToWidth);
      }
      return static_cast<std::int32_t>(std::max<std::uint32_t>(bytes / 2, 1));
    }
    default: return static_cast<std::int32_t>(bytes);
  }
}

void set_overlay(dict_entry* sub, dict_entry* ds) {
  definition_keyword_state& k = definition_keywords();
  if (!keyword_given(k, kKwOverlay) || !k.values[kKwOverlay][0]) return;
  dict_entry* target = overlaid_entry(ds);
  // Only a subfield of the same structure, or the structure itself.
  if (target != ds && (target->type != FIELD_NAME || target->field().owner != ds)) {
    const source_position& at = k.value_positions[kKwOverlay][0];
    issue_message(rpgmsg::kOverlayTarget, at.column, at.length, at.statement, 0, nullptr);
    k.rejected[kKwOverlay] = 1;
    return;
  }
  if (target != ds && (target->field().shape == SHAPE_ARRAY || target->field().shape == SHAPE_TABLE)) {
    for (int w : {kKwAlt, kKwAscend, kKwDescend, kKwDim, kKwExtfmt, kKwFromfile, kKwPerrcd, kKwTofile}) {
      if (!keyword_given(k, w)) continue;
      const source_position& at = k.positions[kKwOverlay];
      issue_message(rpgmsg::kOverlayArrayKeywords, at.column, at.length, at.statement, 0, nullptr);
      k.rejected[kKwOverlay] = 1;
      return;
    }
  }
  def_info& si = info_of(sub);
  sub->field().overlaid = target;
  si.overlay_pos = 1;
  // A subfield over an array is an array of that array's dimensions, its
  // elements lying in the overlaid array's elements.
  if (target != ds && target->field().shape == SHAPE_ARRAY && sub->field().shape == SHAPE_SCALAR) {
    const def_info& ti = info_of(target);
    sub->field().shape = SHAPE_ARRAY;
    si.dim_count = ti.dim_count;
    std::copy(std::begin(ti.dims), std::end(ti.dims), std::begin(si.dims));
  }
  if (k.counts[kKwOverlay] >= 2 && k.values[kKwOverlay][1]) {
    dict_entry* pos = resolve_alias_entry(k.values[kKwOverlay][1]);
    long double value = 0;
    const source_position& at = k.value_positions[kKwOverlay][1];
    if (pos->type <= PLACEHOLDER_NAME && !(pos->flags & DEFINED) &&
        !(pos->namelen == 5 && std::memcmp(pos->name, "*NEXT", 5) == 0)) {
      // A named position must be defined before the subfield.
      issue_message(rpgmsg::kParameterNotDefined, at.column, at.length, at.statement, 0, nullptr);
      k.rejected[kKwOverlay] = 1;
    } else if (pos->namelen == 5 && std::memcmp(pos->name, "*NEXT", 5) == 0) {
      if (target == ds) sub->field().overlaid = nullptr;
      else si.overlay_pos = -1;
    } else if (pos->type == NUMERIC_LITERAL && literal_of(pos).decimals == 0 && !(literal_of(pos).marks & kLitFloat) &&
               literal_number_value(pos, value) && value >= 1 && value == std::floor(value)) {
      // A position past every structure's length stands beyond what it
      // overlays, as any position past the field's end does.
      constexpr long double kFarthest = std::numeric_limits<std::int32_t>::max();
      si.overlay_pos = value >= kFarthest ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
    } else {
      issue_message(rpgmsg::kOverlayPosition, at.column, at.length, at.statement, 0, nullptr);
    }
  }
}

// Whether the subfield's own name (behind the structure's qualifier, when
// the entry's name carries it) starts with TAB; only the name's bytes are read.
bool subfield_name_starts_tab(const dict_entry* e) {
  const std::string& qualifier = def_run().pass.qualifier;
  std::size_t at = 0;
  if (!qualifier.empty() && e->namelen >= qualifier.size() &&
      std::memcmp(e->name, qualifier.data(), qualifier.size()) == 0)
    at = qualifier.size();
  return e->namelen >= at + 3 && std::memcmp(e->name + at, "TAB", 3) == 0;
}

void define_program_subfield(dict_entry* ds) {
  if (!columns_blank(kReservedAt, 1)) report_at(rpgmsg::kSubfieldColumns, kReservedAt, 1);
  if (!columns_blank(kDsTypeAt, 1)) report_at(rpgmsg::kSubfieldColumns, kDsTypeAt, 1);
  source_position at{};
  dict_entry* e = declare_definition_name(true, true, def_run().pass.qualifier, FIELD_NAME, at);
  def_run().line.entry = e;
  e->field().owner = ds;
  parse_data_type();
  parse_positions(true, ds);
  parse_decimal_positions(true);
  parse_definition_keywords(kKindSubfield);
  check_keyword_rules(kKindSubfield, e, ds);
  check_self_reference(e);
  check_dtaara_prefix_parameters();
  apply_type_defaults();
  setup_dimension(e);
  def_info& i = info_of(e);
  std::uint32_t bytes = def_run().line.positions ? def_run().line.to - def_run().line.from + 1 : 0;
  if (def_run().line.continues_array) {
    if (def_run().line.positions && i.dims[0] != 0) bytes /= i.dims[0];
  } else if (e->field().shape != SHAPE_SCALAR) {
    const definition_keyword_state& k = definition_keywords();
    if (i.dims[0] == 0 && def_run().line.positions) {
      report_name(rpgmsg::kDimNotKnown, k.positions[kKwDim], i.dim_entry);
      e->field().shape = SHAPE_SCALAR;
    } else if (subfield_name_starts_tab(e)) {
      report_at(rpgmsg::kTabSubfield, kNameAt, kNameWidth);
      e->field().shape = SHAPE_SCALAR;
    } else if (def_run().line.positions && i.dims[0] != 0) {
      if (bytes % i.dims[0] != 0) {
        const source_position& d = k.positions[kKwDim];
        issue_message(rpgmsg::kArrayBytes, d.column, d.length, d.statement, 0, nullptr);
        e->field().shape = SHAPE_SCALAR;
      } else {
        bytes /= i.dims[0];
      }
    }
    if (e->field().shape == SHAPE_SCALAR) i.dim_count = 0;
  }
  if (def_run().line.positions && def_run().line.data_class != CLASS_UNKNOWN && !def_run().line.special_subfield &&
      !def_run().line.length_by_type) {
    def_run().line.length = length_from_bytes(bytes);
  } else if (def_run().line.positions && def_run().line.special_subfield) {
    def_run().line.length = static_cast<std::int32_t>(bytes);
  } else if (def_run().line.positions && def_run().line.data_class == CLASS_UNKNOWN) {
    def_run().line.length = static_cast<std::int32_t>(bytes);
  }
  mark_defined_by_definition(e);
  append_subfield(ds, e);
  set_overlay(e, ds);
  const definition_keyword_state& k = definition_keywords();
  if (keyword_given(k, kKwLikeds) && k.values[kKwLikeds][0]) {
    // A subfield that is a structure of its own (an array of them with DIM):
    // it gets the source's subfields as PARENT.SUB.X and its length.
    setup_structure_dimension(e);
    add_to_ds_list(e);
    i.likeds_source = k.values[kKwLikeds][0];
    i.likeds_position = k.positions[kKwLikeds];
    handle_likeds(i.likeds_source, e, i.likeds_position, at, 0, 0);
    return;
  }
  if (def_run().line.length_form != 0 || def_run().line.length_by_type || keyword_given(k, kKwLike))
    apply_type_or_like(e, at);
  check_field_data_keywords(e);
  field_ccsid(e);
  field_inz(e, at);
  setup_array_keywords(e);
  if (def_run().line.positions) {
    i.start = def_run().line.from;
    i.end = def_run().line.to;
    if (e->field().byte_size == 0) e->field().byte_size = bytes;
  }
}

void define_subfield(std::uint32_t message) {
  clear_line(message);
  dict_entry* ds = def_run().pass.group_entry;
  def_info& di = info_of(ds);
  const char ext = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kExternalAt))));
  if (ext != ' ' && ext != 'E') report_at(rpgmsg::kBadExternalColumn, kExternalAt, 1);
  if (ext == 'E') {
    if (!(di.ds_marks & DS_EXTERNAL)) {
      report_at(rpgmsg::kExternalInPlain, kExternalAt, 1);
    } else if (def_run().pass.program_subfield_seen) {
      report_at(rpgmsg::kExternalAfterProgram, kExternalAt, 1);
    } else {
      // The external fields come from the record format's description,
      // which is read through the host link; the statement's keywords
      // are still checked.
      if (!columns_blank(kDsTypeAt, 1)) report_at(rpgmsg::kExternalSubfieldColumns, kDsTypeAt, 1);
      if (!columns_blank(kFromAt, kReservedAt - kFromAt + 1))
        report_at(rpgmsg::kExternalSubfieldColumns, kFromAt, kReservedAt - kFromAt + 1);
      source_position at{};
      dict_entry* e = declare_definition_name(false, true, def_run().pass.qualifier, FIELD_NAME, at);
      e->field().owner = ds;
      parse_definition_keywords(kKindExternalSubfield);
      note_external_subfield(e, ds, at);
      // An initial value of its own is checked once the description has
      // given the field its type; *EXTDFT takes the description's default.
      const definition_keyword_state& k = definition_keywords();
      if (!(keyword_given(k, kKwInz) && is_external_default_value(k.values[kKwInz][0]))) field_inz(e, at);
      return;
    }
  }
  def_run().pass.program_subfield_seen = true;
  define_program_subfield(ds);
}

void close_data_structure() {
  dict_entry* ds = def_run().pass.group_entry;
  def_info& i = info_of(ds);
  i.ds_marks &= ~DS_OPEN;
  // An externally described structure gets its subfields from the host
  // description of its record format; one with a length of its own (a
  // buffer, the local data area) is a character field of that length.
  if (!i.first_sub && !(i.ds_marks & DS_EXTERNAL) && !i.stated_length) {
    report_name(rpgmsg::kDsNoSubfields, source_position{ds->def_stmt ? ds->def_stmt : ds->ref_stmt, ds->ref_col,
                                                          ds->ref_len},
                ds);
  }
  if (!(i.ds_marks & DS_EXTERNAL) || generate_external_subfields(ds)) finish_ds_length(ds, false);
  def_run().pass.qualifier.clear();
}

void close_definition_group() {
  if (def_run().pass.group == kGroupDs && def_run().pass.group_entry) close_data_structure();
  if (def_run().pass.group == kGroupPrototype) close_prototype();
  if (def_run().pass.group == kGroupInterface) close_interface();
  def_run().pass.group = kGroupNone;
  def_run().pass.group_entry = nullptr;
}

bool definition_statement_ready() {
  run_state& s = st();
  return s.line_ready && s.kind == kLineD && !s.free_form;
}

}  // namespace defcol

using namespace defcol;

dict_entry*& data_structure_list_head() { return def_run().pass.ds_list; }

void append_subfield(dict_entry* ds, dict_entry* sub) {
  def_info& d = info_of(ds);
  if (d.last_sub) info_of(d.last_sub).next_sub = sub;
  else d.first_sub = sub;
  d.last_sub = sub;
  sub->field().owner = ds;
}

void note_procedure_statement() {
  const char begin_end = static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(kTypeAt))));
  if (begin_end == 'E') {
    close_procedure_scope();
    return;
  }
  if (begin_end != 'B') return;
  std::string name;
  int column = 0, width = 0;
  if (read_name(name, column, width) != kNameGiven) return;
  note_procedure_begin(name);
}

void note_procedure_begin(const std::string& name) {
  if (name.empty()) return;
  set_current_scope(nullptr);
  dict_entry* e = resolve_alias_entry(lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()),
                                                    PROTOTYPE_NAME));
  // A name only used so far (called before its procedure, which has no
  // prototype) still names the procedure's scope.
  if (e->type != PROTOTYPE_NAME && (e->flags & (DEFINED | DECLARED)) == 0) e = change_entry_kind(e, PROTOTYPE_NAME);
  if (e->type == PROTOTYPE_NAME) set_current_scope(e);
}

void definition_pass(run_context& run) {
  run_state& s = run.state();
  def_run().pass.group = kGroupNone;
  def_run().pass.group_entry = nullptr;
  def_run().pass.qualifier.clear();
  def_run().pending_name.clear();
  for (int guard = 0; guard < 10000000; ++guard) {
    read_next_statement();
    if (s.end_of_statements || !definition_statement_ready()) break;
    if (guard == 0 && s.listing) list_statements_apart();
    std::uint32_t statement = current_statement_number();
    def_run().statement = statement;
    if (columns_blank(kNameAt, 80 - kNameAt)) {
      take_statement();
      continue;
    }
    if (std::string part; name_continuation_line(part)) {
      def_run().pending_name += part;
      def_run().pending_name_statement = statement;
      take_statement();
      continue;
    }
    static const char kTypes[] = "  S C DSPRPI";
    const std::string type = upper_field(kTypeAt, kTypeWidth);
    int index = -1;
    for (int t = 0; t < 6; ++t) {
      if (type.compare(0, 2, kTypes + 2 * t, 2) == 0) index = t;
    }
    std::uint32_t message = 0;
    if (index < 0) {
      if (def_run().pass.group == kGroupDs) {
        message = rpgmsg::kTypeSubfield;
        index = 0;
      } else if (def_run().pass.group == kGroupPrototype || def_run().pass.group == kGroupInterface) {
        message = rpgmsg::kParameterType;
        index = 0;
      } else {
        message = rpgmsg::kTypeStandalone;
        index = 1;
      }
    }
    if (index != 0 && index != 2 && def_run().pass.group != kGroupNone) {
      close_definition_group();
      // Lines the group generated may have numbered this statement anew.
      statement = current_statement_number();
      def_run().statement = statement;
    }
    // The lines of the definition are listed once it is read whole, each
    // with its own messages.
    hold_back_listing();
    if (index == 0 && def_run().pass.group == kGroupNone) {
      message = rpgmsg::kBlankTypeOutside;
      index = 1;
    }
    switch (index) {
      case 0:
        if (def_run().pass.group == kGroupDs) define_subfield(message);
        else if (def_run().pass.group == kGroupPrototype) define_pr_parameter(message);
        else define_pi_parameter(message);
        break;
      case 1: define_standalone(message); break;
      case 2: define_named_constant(message); break;
      case 3: define_data_structure(message); break;
      case 4:
        define_prototype(message);
        def_run().pass.group = kGroupPrototype;
        break;
      default:
        define_interface(message);
        def_run().pass.group = kGroupInterface;
        break;
    }
    // The keyword area may have read ahead to the next statement: the lines
    // of this definition are listed already, and its messages follow them
    // before the next statement is listed.
    if (current_statement_number() == statement && s.line_ready) take_statement();
    else list_error_markers();
    def_run().statement = 0;
  }
  def_run().statement = 0;
  // A name continued with "..." whose definition never comes: the source
  // ended, or the next statement is no definition.
  if (!def_run().pending_name.empty()) {
    issue_message(rpgmsg::kDefinitionEndsBeforeName, kNameAt, kNameWidth, def_run().pending_name_statement, 0, nullptr);
    def_run().pending_name.clear();
  }
  if (def_run().pass.group != kGroupNone) close_definition_group();
  // What the end of the run found (a structure without subfields) is listed
  // under the last definition, before the statement that ended the run.
  if (s.listing) list_error_markers();
}

const std::vector<definition_data_area>& definition_data_areas() { return def_run().data_areas; }

void unrecord_data_area(dict_entry* entry) {
  if (entry == nullptr) return;
  auto& areas = def_run().data_areas;
  for (auto it = areas.begin(); it != areas.end(); ++it) {
    if (it->entry == entry) {
      areas.erase(it);
      break;
    }
  }
  if (entry->type != FIELD_NAME) return;
  entry->field().item_flags = static_cast<std::uint8_t>(entry->field().item_flags & ~ITEM_DATA_AREA);
  if (def_info* i = find_info(entry)) i->ds_marks &= ~(DS_DATA_AREA | DS_LOCAL_DATA_AREA);
}

void finish_definitions() {
  // OCCURS naming a name that was never defined has no whole number.
  for (const auto& [constant, at] : def_run().pending_occurs)
    if (!(resolve_alias_entry(constant)->flags & DEFINED))
      issue_message(rpgmsg::kBadOccurs, at.column, at.length, at.statement, 0, nullptr);
  def_run().pending_occurs.clear();
  report_undefined_perrcd();
  resolve_pending_likeds();
  resolve_ds_lengths();
  release_pending_digits();
}

}  // namespace rpgcheck
