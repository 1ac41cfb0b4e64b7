// The input fields against their definitions, after the last statement:
// every field line left a summary record (intermediate kind 1) with its
// positions, data type, decimals, levels and indicators; a field that a
// definition or another input line defines must suit what this line reads.
#include <cstring>
#include <string>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/input/inputspec.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/calc/opslots.h"

namespace rpgcheck {

namespace {

// Places in a field line's summary record.
constexpr int kAtStatement = 0, kAtKind = 16, kAtError = 18, kAtEntry = 20, kAtIndex = 24, kAtFrom = 36, kAtTo = 40,
              kAtGroup = 44, kAtDefinedLength = 60, kAtClass = 62, kAtFormat = 63, kAtSeparator = 64,
              kAtDecimals = 66, kAtCheckFlags = 67, kAtRelation = 68, kAtIndicators = 69;
constexpr int kAtRecordFlags = 24;
constexpr std::uint8_t kGroupDecimalsGiven = 0x10;
constexpr std::uint8_t kGroupLengthDefined = 0x20;
constexpr std::uint8_t kCheckSkipped = 0x01;
constexpr std::uint8_t kCheckIndexReported = 0x02;
constexpr std::uint8_t kCheckGroupReported = 0x04;
constexpr std::uint8_t kCheckIndicatorsReported = 0x70;
constexpr std::uint8_t kRecordLookAhead = 0x20;
constexpr std::size_t kRecordBuffer = 256;

std::uint32_t u32(const std::uint8_t* r, int at) {
  std::uint32_t v;
  std::memcpy(&v, r + at, 4);
  return v;
}
std::uint16_t u16(const std::uint8_t* r, int at) {
  std::uint16_t v;
  std::memcpy(&v, r + at, 2);
  return v;
}
void put_u32(std::uint8_t* r, int at, std::uint32_t v) { std::memcpy(r + at, &v, 4); }
void put_u16(std::uint8_t* r, int at, std::uint16_t v) { std::memcpy(r + at, &v, 2); }

struct field_record {
  std::uint8_t* r;
  std::uint32_t statement() const { return u32(r, kAtStatement); }
  bool in_error() const { return u16(r, kAtError) != 0; }
  void set_error() { put_u16(r, kAtError, 1); }
  std::uint32_t from() const { return u32(r, kAtFrom); }
  std::uint32_t to() const { return u32(r, kAtTo); }
  std::uint32_t width() const { return to() >= from() ? to() - from() + 1 : 0; }
  bool decimals_given() const { return (r[kAtGroup] & kGroupDecimalsGiven) != 0; }
  int input_class() const {
    const int c = r[kAtClass];
    if (c != 0) return c;
    return decimals_given() ? CLASS_NUMERIC : CLASS_CHARACTER;
  }
  int format() const { return r[kAtFormat]; }
};

std::string name_of(const dict_entry* e) { return std::string(e->name, e->namelen); }

void report(const char* id, field_record& rec, int column, int length, const dict_entry* field,
            const char* second = nullptr) {
  // Issued under the plain id; with values the text is the one that names them.
  const std::string name = field != nullptr ? name_of(field) : std::string();
  file_report(id, column, length, rec.statement(), field != nullptr ? name.c_str() : nullptr, second);
}

bool is_float(dict_entry* e) {
  return e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_FLOAT;
}
bool is_varying(dict_entry* e) { return e->field().intfmt == FMT_VARYING; }
bool text_class(int c) { return c == CLASS_CHARACTER || c == CLASS_GRAPHIC || c == CLASS_UCS2; }

}  // namespace

std::uint32_t input_length_for_type(dict_entry* field, const std::uint8_t* record) {
  const field_member& f = field->field();
  const int format = record[kAtFormat];
  const bool varying = format == FMT_VARYING;
  switch (f.data_class) {
    case CLASS_NUMERIC:
      switch (format) {
        case FMT_PACKED: return f.length / 2 + 1;
        case FMT_BINARY: return f.length < 5 ? 2 : f.length < 10 ? 4 : 0;
        case FMT_ZONED_LEADSIGN:
        case FMT_ZONED_TRAILSIGN: return f.length + 1;
        case FMT_FLOAT: return f.length;
        case FMT_INTEGER:
        case FMT_UNSIGNED: return f.length <= 3 ? 1 : f.length <= 5 ? 2 : f.length <= 10 ? 4 : f.length <= 20 ? 8 : 0;
        default:
          if (f.intfmt == FMT_FLOAT) return f.byte_size == 4 || f.length == 4 ? 14 : 23;
          return f.length;
      }
    case CLASS_CHARACTER: return f.length + (varying ? 2 : 0);
    case CLASS_GRAPHIC:
    case CLASS_UCS2: return 2 * f.length + (varying ? 2 : 0);
    case CLASS_DATE: return static_cast<std::uint32_t>(date_length(format, record[kAtSeparator]));
    case CLASS_TIME: return static_cast<std::uint32_t>(time_length(format, record[kAtSeparator]));
    case CLASS_TIMESTAMP: return static_cast<std::uint32_t>(timestamp_length(format, record[kAtSeparator]));
    default: return f.length;
  }
}

bool input_type_compatible(dict_entry* field, const std::uint8_t* record) {
  const field_record rec{const_cast<std::uint8_t*>(record)};
  const int c = field->field().data_class;
  return c == rec.input_class() || (c == CLASS_NUMERIC && rec.decimals_given()) ||
         (c == CLASS_CHARACTER && record[kAtClass] == 0 && !rec.decimals_given());
}

// The class, format and length rules of one field line against the field's
// definition.
void check_input_field_definition(dict_entry* field, std::uint8_t* record) {
  field_record rec{record};
  if (field->def_stmt == rec.statement()) return;
  const field_member& f = field->field();
  const int input_class = rec.input_class();
  // Decimal positions of a numeric field come from its definition.
  if (f.data_class == CLASS_NUMERIC && f.intfmt != FMT_FLOAT &&
      (record[kAtClass] == 0 || record[kAtClass] == CLASS_NUMERIC)) {
    if (rec.decimals_given() && record[kAtDecimals] != f.decimals) {
      report("RNF7407", rec, 46, 2, field);
      record[kAtDecimals] = f.decimals;
    }
    record[kAtGroup] |= kGroupDecimalsGiven;
  }
  const char* refusal = nullptr;
  const bool input_varying = rec.format() == FMT_VARYING && text_class(input_class);
  if (input_class == CLASS_NUMERIC && rec.format() == FMT_FLOAT) {
    if (!is_float(field)) refusal = "RNF7452";
  } else if (is_float(field)) {
    if (!(record[kAtClass] == 0 || (input_class == CLASS_NUMERIC && rec.format() == FMT_FLOAT))) refusal = "RNF7454";
  } else if (input_varying) {
    if (f.data_class != input_class || !is_varying(field)) refusal = "RNF7455";
  } else if (text_class(f.data_class) && is_varying(field)) {
    refusal = "RNF7456";
  } else if (!input_type_compatible(field, record)) {
    refusal = "RNF7406";
  }
  if (refusal != nullptr) {
    report(refusal, rec, 48, 14, field);
    rec.set_error();
    return;
  }
  const std::uint32_t length = input_length_for_type(field, record);
  const std::uint32_t width = rec.width();
  if (f.shape == SHAPE_ARRAY && u32(record, kAtIndex) == 0) {
    const std::uint32_t count = array_element_count(field);
    if (length == 0) return;
    if (static_cast<std::uint64_t>(count) * length < width) {
      report("RNF7401", rec, 36, 10, field);
      put_u32(record, kAtTo, rec.from() + count * length - 1);
    } else if (width % length != 0) {
      report("RNF7402", rec, 36, 10, field);
      put_u32(record, kAtTo, rec.from() + (width / length) * length - 1);
    }
    return;
  }
  if (is_float(field)) {
    if (width != length) {
      report("RNF7453", rec, 36, 10, field);
      rec.set_error();
    }
    return;
  }
  if (f.data_class == CLASS_DATE || f.data_class == CLASS_TIME || f.data_class == CLASS_TIMESTAMP) return;
  const bool digits_differ = f.data_class == CLASS_NUMERIC && (record[kAtGroup] & kGroupLengthDefined) != 0 &&
                             f.length != u16(record, kAtDefinedLength);
  if (width != length || digits_differ) {
    report("RNF7408", rec, 36, 10, field);
    rec.set_error();
  }
}

namespace {

// The definition an input line implies for a field no statement defines:
// data class, format, separator and length from the positions and format.
// false when the line cannot define the field (reported).
bool implied_definition(dict_entry* field, std::uint8_t* record, int& data_class, int& format, int& separator,
                        std::int32_t& length) {
  field_record rec{record};
  const std::uint32_t width = rec.width();
  const int input_format = rec.format();
  const bool declared = (field->flags & DECLARED) != 0 && field->type == FIELD_NAME && field->field().length != 0;
  const int known_format = declared ? field->field().intfmt : -1;
  data_class = rec.input_class();
  format = input_format;
  separator = 0;
  const std::string name = name_of(field);
  // The positions of a varying field less its 2-byte length prefix.
  const std::uint32_t data_width = input_format == FMT_VARYING ? (width > 2 ? width - 2 : 1) : width;
  switch (data_class) {
    case CLASS_NUMERIC:
      switch (input_format) {
        case FMT_PACKED:
          length = static_cast<std::int32_t>(2 * width - 1);
          if (known_format == FMT_BINARY && (width == 2 || width == 4)) length = width == 2 ? 4 : 5;
          break;
        case FMT_BINARY:
          if (width == 2 || width == 4) {
            length = width == 2 ? 4 : known_format == FMT_PACKED ? 5 : 9;
          } else {
            file_report("RNF4042", 0, 0, rec.statement());
            length = 9;
          }
          break;
        case FMT_ZONED_LEADSIGN:
        case FMT_ZONED_TRAILSIGN:
          if (width <= 1) {
            file_report("RNF7404", 48, 14, rec.statement(), name.c_str());
            return false;
          }
          length = static_cast<std::int32_t>(width - 1);
          break;
        case FMT_INTEGER:
        case FMT_UNSIGNED:
          if (width == 1 || width == 2 || width == 4 || width == 8) {
            length = width == 1 ? 3 : width == 2 ? 5 : width == 4 ? 10 : 20;
          } else {
            file_report("RNF4042", 0, 0, rec.statement());
            length = 20;
          }
          break;
        default:
          length = static_cast<std::int32_t>(width);
      }
      if ((record[kAtGroup] & kGroupLengthDefined) != 0) length = u16(record, kAtDefinedLength);
      break;
    case CLASS_CHARACTER:
      length = static_cast<std::int32_t>(data_width);
      if (input_format != FMT_VARYING && input_format != FMT_INDICATOR) format = FMT_DEFAULT;
      break;
    case CLASS_GRAPHIC:
    case CLASS_UCS2:
      length = static_cast<std::int32_t>(data_width > 1 ? data_width / 2 : 1);
      break;
    case CLASS_DATE:
      format = compile_options().date_format;
      separator = compile_options().date_separator;
      length = date_length(format, static_cast<unsigned char>(separator));
      break;
    case CLASS_TIME:
      format = compile_options().time_format;
      separator = compile_options().time_separator;
      length = time_length(format, static_cast<unsigned char>(separator));
      break;
    case CLASS_TIMESTAMP:
      format = FMT_ISO;
      length = timestamp_length(FMT_ISO, 0);
      break;
    default:
      length = static_cast<std::int32_t>(width);
  }
  return true;
}

// Whether the line gives the field its definition: a field still open (not
// defined, not waiting for another entry's definition, not an array with its
// dimension) that has no attributes yet, takes its length from the
// description, or whose known format the input format replaces.
bool defines_field(dict_entry* field, const std::uint8_t* record) {
  if ((field->flags & (DEFINED | SIZE_PENDING)) != 0) return false;
  if ((field->flags & DECLARED) == 0 || field->type != FIELD_NAME) return true;
  const field_member& f = field->field();
  if (f.length == 0 && f.data_class == 0) return true;
  if (f.shape == SHAPE_ARRAY && array_element_count(field) >= 2) return false;
  if ((record[kAtGroup] & kGroupLengthDefined) != 0) return true;
  const int input = record[kAtFormat];
  const std::uint32_t width = field_record{const_cast<std::uint8_t*>(record)}.width();
  if (f.intfmt == input) return false;
  return input == FMT_ZONED || input == FMT_ZONED_LEADSIGN || input == FMT_ZONED_TRAILSIGN ||
         (input == FMT_BINARY && f.intfmt == FMT_PACKED && f.byte_size == 3) ||
         (input == FMT_PACKED && width == 3 && f.intfmt == FMT_BINARY && (f.byte_size == 2 || f.byte_size == 4)) ||
         input == FMT_INTEGER || input == FMT_UNSIGNED;
}

}  // namespace

void define_input_fields() {
  set_intermediate_procedure(nullptr);
  seek_intermediate_kind(kRecordInputSummary);
  std::uint8_t buffer[kRecordBuffer];
  for (;;) {
    std::memset(buffer, 0, sizeof buffer);
    const std::uint16_t size = read_intermediate_record(buffer);
    if (size == 0) break;
    if (size > sizeof buffer || u16(buffer, kAtKind) != kInputFieldLine) continue;
    field_record rec{buffer};
    if (rec.in_error() || (buffer[kAtCheckFlags] & kCheckSkipped) != 0) continue;
    dict_entry* named = referenced_entry(u32(buffer, kAtEntry));
    dict_entry* field = resolve_alias_entry(named);
    if (field == nullptr || !defines_field(field, buffer)) continue;
    int data_class = 0, format = 0, separator = 0;
    std::int32_t length = 0;
    const source_position at{rec.statement(), 48, static_cast<std::uint16_t>(field->namelen)};
    const bool table = (field->flags & DECLARED) != 0 && field->type == FIELD_NAME && field->field().shape == SHAPE_TABLE;
    if (!implied_definition(field, buffer, data_class, format, separator, length)) {
      rec.set_error();
    } else if (table) {
      if (field->field().length == 0) field->field().length = static_cast<std::uint32_t>(length);
    } else if (apply_def_attributes(field, at, data_class, format, separator, length,
                                    data_class == CLASS_NUMERIC ? buffer[kAtDecimals] : 0, 0) != 0) {
      complete_definition(field);
    } else {
      rec.set_error();
    }
    if (field != named) put_u32(buffer, kAtEntry, entry_reference(field));
    rewrite_intermediate_record(buffer);
  }
}

void check_input_fields() {
  set_intermediate_procedure(nullptr);
  seek_intermediate_kind(kRecordInputSummary);
  std::uint8_t buffer[kRecordBuffer];
  bool look_ahead = false;
  for (;;) {
    std::memset(buffer, 0, sizeof buffer);
    const std::uint16_t size = read_intermediate_record(buffer);
    if (size == 0) break;
    if (size > sizeof buffer) continue;
    std::uint8_t before[kRecordBuffer];
    std::memcpy(before, buffer, size);
    field_record rec{buffer};
    const std::uint16_t kind = u16(buffer, kAtKind);
    if (kind == kInputRecordLine) {
      look_ahead = (buffer[kAtRecordFlags] & kRecordLookAhead) != 0;
      continue;
    }
    if (kind != kInputFieldLine) continue;
    const bool error_when_read = rec.in_error();
    dict_entry* field = resolve_alias_entry(referenced_entry(u32(buffer, kAtEntry)));
    std::uint8_t& checks = buffer[kAtCheckFlags];
    const bool defined = field != nullptr && field->type == FIELD_NAME && (field->flags & DEFINED) != 0;
    if (!error_when_read && defined && (checks & kCheckSkipped) == 0) {
      const int c = field->field().data_class;
      if (c == CLASS_POINTER || c == CLASS_PROCPTR || c == CLASS_OBJECT) {
        report("RNF7434", rec, 48, 14, field);
        rec.set_error();
      } else {
        // A CONST parameter of the main procedure cannot receive input.
        if ((field->field().item_flags & ITEM_CONST_PARAMETER) != 0) {
          report("RNF7051", rec, 48, 14, field);
          rec.set_error();
        }
        const bool array_whole = field->field().shape == SHAPE_ARRAY && u32(buffer, kAtIndex) == 0;
        if (array_whole && ((buffer[kAtGroup] & 0x0F) != 0 || buffer[kAtRelation] != 0)) {
          report("RNF7410", rec, 64, 4, field);
          buffer[kAtGroup] &= 0xF0;
          checks |= kCheckGroupReported;
        }
        if (array_whole && (buffer[kAtIndicators] | buffer[kAtIndicators + 1] | buffer[kAtIndicators + 2]) != 0 &&
            (checks & kCheckIndicatorsReported) == 0) {
          report("RNF7410", rec, 68, 6, field);
          checks |= kCheckIndicatorsReported;
        }
        // A field marked as no matching field loses its matching level.
        if ((field->field().item_flags & ITEM_NO_MATCH) != 0 && (buffer[kAtGroup] & 0x0F) != 0 &&
            field->field().intfmt != FMT_INDICATOR) {
          report("RNF4061", rec, 64, 2, nullptr);
          buffer[kAtGroup] &= 0xF0;
        }
        check_input_field_definition(field, buffer);
        if (!rec.in_error() && (c == CLASS_GRAPHIC || c == CLASS_UCS2)) {
          std::int32_t input_ccsid;
          std::memcpy(&input_ccsid, buffer + 56, 4);
          if (!ccsids_compatible(input_ccsid, entry_ccsid(field))) rec.set_error();
        }
      }
    }
    if (!error_when_read) {
      if (rec.format() == FMT_INDICATOR && rec.width() > 1) {
        const std::string length = std::to_string(rec.width());
        report("RNF7457", rec, 36, 10, field, length.c_str());
        rec.set_error();
      }
      if (defined && field->field().data_class != CLASS_NUMERIC &&
          (buffer[kAtIndicators] != 0 || buffer[kAtIndicators + 1] != 0) && (checks & 0x30) == 0) {
        report("RNF7411", rec, 68, 4, field);
        checks |= 0x30;
      }
      if (look_ahead && defined && field->field().owner != nullptr) {
        report("RNF7413", rec, 48, 14, field);
        rec.set_error();
      }
      if (look_ahead && defined && field->field().shape == SHAPE_TABLE) {
        report("RNF7412", rec, 48, 14, field);
        rec.set_error();
      }
      if (look_ahead && rec.format() == FMT_INDICATOR && !rec.in_error()) {
        report("RNF4124", rec, 48, 14, nullptr);
        rec.set_error();
      }
      dict_entry* index = referenced_entry(u32(buffer, kAtIndex));
      if (defined && index != nullptr && (checks & kCheckIndexReported) == 0) {
        if (field->field().shape != SHAPE_ARRAY) {
          report("RNF7409", rec, 48, 14, field);
          checks |= kCheckIndexReported;
        } else if (check_index_operand(resolve_alias_entry(index), source_position{rec.statement(), 48, 14}, field,
                                       1) != 0) {
          checks |= kCheckIndexReported;
        }
      }
    }
    if (std::memcmp(before, buffer, size) != 0) rewrite_intermediate_record(buffer);
  }
}

}  // namespace rpgcheck
