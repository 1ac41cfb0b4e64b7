// Storage sizes, character lengths and decimal positions of fields and
// literals. Every query answers for the entry that defines a name: aliases
// and named constants are followed first.
#include <cctype>
#include <cstdlib>
#include <string>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/literals.h"

namespace rpgcheck {

namespace {

// Storage of an integer field by its declared digits: 3, 5, 10 and 20 take 1, 2, 4 and 8 bytes. An
// unlisted count falls back to 1, so the size is never zero.
std::uint32_t integer_bytes(std::uint32_t digits) {
  switch (digits) {
    case 3: return 1;
    case 5: return 2;
    case 10: return 4;
    case 20: return 8;
    default: return 1;
  }
}

// Digits of a numeric literal's text (sign and decimal point not counted).
std::uint32_t literal_digits(const dict_entry* e) {
  std::uint32_t n = 0;
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    if (e->name[i] >= '0' && e->name[i] <= '9') ++n;
  }
  return n;
}

bool literal_is_float(const dict_entry* e) {
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    if (e->name[i] == 'E' || e->name[i] == 'e') return true;
  }
  return false;
}

int literal_decimals(const dict_entry* e) {
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    // Everything after the first point or comma is a decimal: 123.45 has length 6 and its point at
    // index 3, so 6 - 3 - 1 = 2.
    if (e->name[i] == '.' || e->name[i] == ',') return static_cast<int>(e->namelen - i - 1);
  }
  return 0;
}

}  // namespace

// With `whole` zero this is the size of one element; otherwise the shape of the field enlarges it.
// An entry that resolves to nothing, or whose type has no storage here, gives 0.
std::uint32_t entry_byte_size(dict_entry* entry, int whole) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return 0;
  switch (e->type) {
    case FIELD_NAME: {
      const field_member& f = e->field();
      std::uint32_t size = 0;
      switch (f.data_class) {
        case CLASS_NUMERIC:
          switch (f.intfmt) {
            case FMT_ZONED: size = f.length; break;
            // Two digits share a byte and the sign takes half of one, so 4 and 5 digits both need
            // 3 bytes.
            case FMT_PACKED: size = f.length / 2 + 1; break;
            case FMT_BINARY: size = f.length <= 4 ? 2 : 4; break;
            case FMT_FLOAT: size = f.length; break;
            case FMT_INTEGER:
            case FMT_UNSIGNED: size = integer_bytes(f.length); break;
            default: size = 0; break;
          }
          break;
        case CLASS_CHARACTER: size = f.length + (f.intfmt == FMT_VARYING ? 2 : 0); break;
        case CLASS_GRAPHIC:
        // The two-byte length prefix of a varying field is added after doubling: 10 characters
        // take 22 bytes.
        case CLASS_UCS2: size = 2 * f.length + (f.intfmt == FMT_VARYING ? 2 : 0); break;
        case CLASS_POINTER:
        case CLASS_PROCPTR: size = 16; break;
        case CLASS_DATE:
        case CLASS_TIME:
        case CLASS_TIMESTAMP: size = f.length; break;
        case CLASS_OBJECT: size = 4; break;
        default: size = 0; break;
      }
      if (whole) {
        if (const def_info* i = find_info(e)) {
          // A dimension still unknown (0) counts as 1, so it cannot wipe out the product: 10-byte
          // elements with dimensions 3 and 0 give 30. Multiple-occurrence structures are kept out
          // and reach the last branch.
          if (f.shape == SHAPE_ARRAY || (f.shape == SHAPE_AGGREGATE && !(i->ds_marks & DS_MULTIPLE))) {
            for (int d = 0; d < i->dim_count; ++d) size *= i->dims[d] ? i->dims[d] : 1;
          } else if (f.shape == SHAPE_TABLE) {
            // The total covers two elements more than the first dimension: 10 elements of 5 bytes
            // give 60.
            size *= (i->dim_count > 0 ? i->dims[0] : 1) + 2;
          } else if (f.shape == SHAPE_AGGREGATE && (i->ds_marks & DS_MULTIPLE)) {
            // Occurrences do not multiply the size; it stays that of one occurrence plus two
            // bytes.
            size += 2;
          }
        }
      }
      return size;
    }
    case CHAR_LITERAL: return literal_of(e).value_length;
    case HEX_LITERAL:
    // The prefix letter and two apostrophes are not data, and two hex digits make a byte: X'C1C2'
    // gives (7 - 3) / 2 = 2. The length test keeps the unsigned subtraction from wrapping.
    case UCS2_LITERAL: return e->namelen >= 3 ? (e->namelen - 3u) / 2u : 0;
    case GRAPHIC_LITERAL: return e->namelen >= 5 ? e->namelen - 5u : 0;
    case NUMERIC_LITERAL: return literal_is_float(e) ? 8 : literal_digits(e);
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL: return e->namelen >= 3 ? e->namelen - 3u : 0;
    default: return 0;
  }
}

// Counts characters where entry_byte_size counts bytes, so double-byte data is not doubled and a
// varying field's prefix is left out.
std::uint32_t entry_char_length(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return 0;
  switch (e->type) {
    case FIELD_NAME: return e->field().length;
    case CHAR_LITERAL: return entry_byte_size(e, 0);
    case HEX_LITERAL: return e->namelen >= 3 ? (e->namelen - 3u) / 2u : 0;
    case GRAPHIC_LITERAL: return e->namelen >= 5 ? (e->namelen - 5u) / 2u : 0;
    case NUMERIC_LITERAL: return literal_is_float(e) ? 8 : literal_digits(e);
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL: return entry_byte_size(e, 0);
    // Four hex digits make one UCS-2 character: U'00410042' gives (11 - 3) / 4 = 2, against 4
    // bytes in entry_byte_size.
    case UCS2_LITERAL: return e->namelen >= 3 ? (e->namelen - 3u) / 4u : 0;
    default: return 0;
  }
}

// -1 means that decimals do not apply (float, not numeric, unresolved), which differs from 0, a
// number without decimals.
int entry_decimals(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return -1;
  if (e->type == FIELD_NAME && e->field().data_class == CLASS_NUMERIC && e->field().intfmt != FMT_FLOAT)
    return e->field().decimals;
  if (e->type == NUMERIC_LITERAL && !literal_is_float(e)) return literal_decimals(e);
  return -1;
}

bool entry_is_float(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return false;
  if (e->type == FIELD_NAME) return e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_FLOAT;
  return e->type == NUMERIC_LITERAL && literal_is_float(e);
}

// A numeric literal by its analysis; a figurative constant that suits a
// number is both integer and unsigned.
bool entry_is_integer(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return false;
  if (e->type == FIELD_NAME) return e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_INTEGER;
  if (e->type == FIGURATIVE_CONSTANT) return (figurative_flags(e) & kFigNumeric) != 0;
  if (e->type != NUMERIC_LITERAL) return false;
  analyse_numeric_literal(e);
  return literal_is_integer(literal_of(e));
}

bool entry_is_unsigned(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return false;
  // A field has a single format, so an unsigned field is not an integer to entry_is_integer;
  // callers that accept either must ask both.
  if (e->type == FIELD_NAME) return e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_UNSIGNED;
  if (e->type == FIGURATIVE_CONSTANT) return (figurative_flags(e) & kFigNumeric) != 0;
  if (e->type != NUMERIC_LITERAL) return false;
  analyse_numeric_literal(e);
  return literal_is_unsigned(literal_of(e));
}

std::uint32_t entry_converted_length(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e) return 0;
  switch (e->type) {
    case FIELD_NAME: {
      const field_member& f = e->field();
      if (f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2) return 2 * f.length;
      // A float is measured by its text form with exponent, 14 positions for 4 bytes and 23 for 8,
      // not by its storage.
      if (f.data_class == CLASS_NUMERIC && f.intfmt == FMT_FLOAT) return f.length == 4 ? 14 : 23;
      return f.length;
    }
    case CHAR_LITERAL:
    case HEX_LITERAL:
    case GRAPHIC_LITERAL:
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL:
    case UCS2_LITERAL: return entry_byte_size(e, 0);
    case NUMERIC_LITERAL: return literal_is_float(e) ? 23 : literal_digits(e);
    default: return 0;
  }
}

// One float operand decides the result before anything else is looked at; `c` may be null and is
// then ignored.
int integer_result_format(dict_entry* a, dict_entry* b, dict_entry* c) {
  dict_entry* operands[] = {a, b, c};
  for (dict_entry* o : operands)
    if (o != nullptr && entry_is_float(o)) return FMT_FLOAT;
  const auto is_field = [](dict_entry* o) {
    dict_entry* e = resolve_alias_entry(o);
    return e != nullptr && e->type == FIELD_NAME;
  };
  // Literals alone do not give an integer format: one of the first two operands must be a field,
  // and `c` does not count for this.
  if (!is_field(a) && !is_field(b)) return FMT_PACKED;
  bool all_unsigned = true, all_integer = true;
  for (dict_entry* o : operands) {
    if (o == nullptr) continue;
    const bool u = entry_is_unsigned(o);
    all_unsigned = all_unsigned && u;
    // Unsigned operands also pass as integers, so unsigned with integer gives FMT_INTEGER, while a
    // single packed operand makes the result packed.
    all_integer = all_integer && (u || entry_is_integer(o));
  }
  if (all_unsigned) return FMT_UNSIGNED;
  return all_integer ? FMT_INTEGER : FMT_PACKED;
}

bool literal_number_value(dict_entry* entry, long double& value) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!e || e->type != NUMERIC_LITERAL) return false;
  std::string text(e->name, e->namelen);
  for (char& c : text) {
    // strtold in the C locale stops at a comma, which would turn 1,5 into 1.
    if (c == ',') c = '.';
  }
  char* end = nullptr;
  value = std::strtold(text.c_str(), &end);
  return end != text.c_str();
}

std::string quoted_literal_text(const std::string& text) {
  const std::size_t open = text.find('\'');
  const std::size_t close = text.rfind('\'');
  // A lone apostrophe is found at the same place from both ends and yields an empty text, as does
  // none.
  if (open == std::string::npos || close <= open) return std::string();
  std::string out;
  for (std::size_t i = open + 1; i < close; ++i) {
    out += text[i];
    // A doubled apostrophe yields one: 'it''s' becomes it's. The bound keeps the closing
    // apostrophe out of a pair.
    if (text[i] == '\'' && i + 1 < close && text[i + 1] == '\'') ++i;
  }
  return out;
}

// The caller passes hex digits only, since characters are not checked here. C1 becomes 12 * 16 + 1
// = 193, and an odd last digit is dropped.
std::string hex_literal_bytes(const std::string& digits) {
  auto digit = [](char c) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' ? c - 'A' + 10 : c - '0';
  };
  std::string out;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) out += static_cast<char>(digit(digits[i]) * 16 + digit(digits[i + 1]));
  return out;
}

bool literal_text_value(dict_entry* entry, std::string& value) {
  const dict_entry* e = resolve_alias_entry(entry);
  if (!e || (e->type != CHAR_LITERAL && e->type != HEX_LITERAL)) return false;
  value = quoted_literal_text(std::string(e->name, e->namelen));
  // The apostrophes and prefix letter must be gone before the digits are paired into bytes.
  if (e->type == HEX_LITERAL) value = hex_literal_bytes(value);
  return true;
}

}  // namespace rpgcheck
