// Initial storage images of the data structures that hold compile-time
// arrays: a buffer of the structure's size filled with its fill character
// and then with the initial value of each initialised subfield in the form
// the subfield has in storage. Also settles which arrays keep their
// compile-time kind: one whose alternating array lost its alternating mark
// becomes a run-time array.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

constexpr int kBuiltinAddr = 3, kBuiltinPaddr = 4;  // %ADDR, %PADDR
// The place in the string is the digit, so a negative number shows its sign in its last position:
// -12 in three digits is "01K".
constexpr char kNegativeLetters[] = "}JKLMNOPQR";

// What is kept between calls: the finished images by structure, and the observer. A map element
// does not move when others are added, so references from make_image and pointers from ds_image
// stay valid until the reset.
struct image_state {
  std::map<dict_entry*, std::vector<unsigned char>> images;
  std::function<void(dict_entry*, const std::vector<unsigned char>&)> observer;
};

image_state& is() {
  static image_state s;
  return s;
}

// The special words below are compared in capitals; the entry's own name is left as it was
// written.
std::string upper_name(const dict_entry* e) {
  std::string s(e->name, e->namelen);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The size comes from the first source that applies: a stated length, then the positions of a
// structure that itself lies in another one (11 to 30 gives 20 bytes), then the computed size of
// the entry.
std::uint32_t storage_size(dict_entry* ds) {
  const def_info* i = find_info(ds);
  if (i && i->stated_length) return i->stated_length;
  if (i && ds->field().owner && i->start && i->end >= i->start) return i->end - i->start + 1;
  return entry_byte_size(ds, 1);
}

bool is_indicator_structure(dict_entry* ds) {
  const def_info* i = find_info(ds);
  return i && ((i->marks & MARK_INDICATOR_DS) || (i->ds_marks & DS_INDICATOR));
}

// Gives the existing image unchanged or makes one of fill characters, '0' for an indicator
// structure and blank otherwise. Repeated calls therefore add to the same bytes and do not wipe
// values already stored.
std::vector<unsigned char>& make_image(dict_entry* ds) {
  auto found = is().images.find(ds);
  if (found != is().images.end()) return found->second;
  std::vector<unsigned char>& image = is().images[ds];
  image.assign(storage_size(ds), is_indicator_structure(ds) ? '0' : ' ');
  return image;
}

// The digits of a numeric literal's text, its decimal digits, and its sign.
struct literal_digits {
  std::string integer, fraction;
  bool negative = false;
};

// Splits the text at the decimal point or comma: "-12,50" gives integer "12", fraction "50" and a
// minus. The sign may stand in the text or only in the literal's marks, so both are looked at.
// Characters of other kinds are passed over.
literal_digits read_literal(const dict_entry* v) {
  literal_digits d;
  const std::string text(v->name, v->namelen);
  bool point = false;
  for (char c : text) {
    if (c == '-')
      d.negative = true;
    else if (c == '.' || c == ',')
      point = true;
    else if (c >= '0' && c <= '9')
      (point ? d.fraction : d.integer) += c;
  }
  if (v->type == NUMERIC_LITERAL && (literal_of(const_cast<dict_entry*>(v)).marks & kLitNegative)) d.negative = true;
  return d;
}

// Gives the digits without a decimal point, with exactly the stated number of decimals. Surplus
// decimals are cut and not rounded: 12.345 with 2 decimals is "1234", and 1.5 with 3 is "1500". A
// negative number keeps its "-" in front.
std::string scale(const literal_digits& d, int decimals) {
  std::string out = d.negative ? "-" : "";
  out += d.integer;
  std::string fraction = d.fraction.substr(0, static_cast<std::size_t>(std::max(decimals, 0)));
  fraction.append(static_cast<std::size_t>(std::max(decimals, 0)) - fraction.size(), '0');
  return out + fraction;
}

// Gives exactly the stated number of digits, filled with zeros on the left; when there are too
// many, the high-order ones are lost. -1.5 with 4 digits and 2 decimals goes from "-150" through
// "0150" to "015}".
std::string zoned(const literal_digits& d, int digits, int decimals) {
  std::string scaled = scale(d, decimals);
  const bool negative = !scaled.empty() && scaled[0] == '-';
  if (negative) scaled.erase(0, 1);
  if (static_cast<int>(scaled.size()) > digits)
    scaled = scaled.substr(scaled.size() - static_cast<std::size_t>(digits));
  scaled.insert(0, static_cast<std::size_t>(digits) - scaled.size(), '0');
  if (negative && !scaled.empty()) scaled.back() = kNegativeLetters[scaled.back() - '0'];
  return scaled;
}

// Takes only digits and a minus, the form scale gives. A zoned text with a sign letter must have
// the letter turned back into its digit first.
long double integer_value(const std::string& scaled) {
  long double v = 0;
  bool negative = false;
  for (char c : scaled) {
    if (c == '-')
      negative = true;
    else
      v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// Little-endian bytes of a value, in the workstation's order.
void put_integer(std::vector<unsigned char>& out, long double value, std::size_t size, bool is_unsigned) {
  // Bytes past the eighth stay zero when size is larger. A smaller size keeps the low-order bytes:
  // 300 in two bytes is 2C 01.
  out.assign(size, 0);
  unsigned long long bits;
  if (is_unsigned) {
    // An unsigned field cannot hold a negative value, so zero is stored for it.
    bits = value <= 0 ? 0ull : static_cast<unsigned long long>(value);
  } else {
    // The step through a signed integer gives a negative value its two's complement bits.
    bits = static_cast<unsigned long long>(static_cast<long long>(value));
  }
  for (std::size_t i = 0; i < size && i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// One unit of value bytes with its repeat count, remainder and padding.
struct value_bytes {
  std::vector<unsigned char> unit;
  // The value is the unit written repeat times, then its first remainder bytes: "abc" over 10
  // bytes has repeat 3 and remainder 1. An empty unit writes nothing.
  std::uint32_t repeat = 1;
  std::uint32_t remainder = 0;
  // Asks for blanks up to the end of the element; they are written only when there is no
  // remainder.
  bool padding = false;
  unsigned char pad[2] = {' ', ' '};  // the blank the padding repeats
};

// Zero in the form the field has in storage.
void numeric_default(const field_member& f, std::uint32_t size, value_bytes& v) {
  switch (f.intfmt) {
    case FMT_ZONED:
      v.unit.assign(1, '0');
      v.repeat = f.length;
      break;
    case FMT_PACKED:
      // Two digits to a byte, and the last byte holds the final digit with the plus sign: 5 digits
      // give 00 00 0C.
      v.unit.assign(f.length / 2, 0);
      v.unit.push_back(0x0C);
      break;
    default:
      v.unit.assign(size, 0);
      break;
  }
}

// A literal or a figurative constant first becomes zoned digits, which the zoned and packed forms
// use directly. Float takes the literal's own text, and the integer and binary forms work out a
// number, so that their limits follow from the storage size or the digits.
void numeric_value(const field_member& f, std::uint32_t size, dict_entry* value, value_bytes& v) {
  const std::string name = upper_name(value);
  const int digits = static_cast<int>(f.length);
  literal_digits d;
  bool have_digits = value->type == NUMERIC_LITERAL;
  if (have_digits) d = read_literal(value);
  std::string zoned_text;
  if (!have_digits) {
    if (name == "*HIVAL")
      zoned_text = std::string(static_cast<std::size_t>(digits), '9');
    else if (name == "*LOVAL")
      zoned_text = std::string(static_cast<std::size_t>(digits - 1), '9') + "R";
    else if (name.compare(0, 4, "*ALL") == 0) {
      std::string pattern = quoted_literal_text(std::string(value->name, value->namelen));
      // An empty pattern would never lengthen the text, and the loop below would not end.
      if (pattern.empty()) pattern.push_back('0');
      // An integer of 20 digits takes 19 of them, and one fewer where the
      // digits would pass the largest value of its size.
      const bool integer = f.intfmt == FMT_INTEGER || f.intfmt == FMT_UNSIGNED;
      const int count = integer && digits >= 20 ? 19 : digits;
      while (static_cast<int>(zoned_text.size()) < count) zoned_text += pattern;
      // The last repetition may run past the count and is cut: the pattern "12" over 5 digits
      // gives "12121".
      zoned_text.resize(static_cast<std::size_t>(std::max(count, 0)));
      if (integer && !zoned_text.empty()) {
        const int bits = static_cast<int>(std::min<std::uint32_t>(size, 8)) * 8;
        const long double largest =
            f.intfmt == FMT_UNSIGNED ? std::ldexp(1.0L, bits) - 1 : std::ldexp(1.0L, bits - 1) - 1;
        // For example nines over 3 digits in a signed one-byte integer: 999 is above 127, so "99"
        // is kept.
        if (integer_value(zoned_text) > largest) zoned_text.pop_back();
      }
    } else
      zoned_text = std::string(static_cast<std::size_t>(digits), '0');
  } else {
    zoned_text = zoned(d, digits, f.decimals);
  }
  switch (f.intfmt) {
    case FMT_ZONED:
      v.unit.assign(zoned_text.begin(), zoned_text.end());
      break;
    case FMT_PACKED: {
      // The digits and one sign nibble, rounded up to whole bytes: 4 and 5 digits both take 3
      // bytes.
      v.unit.assign(static_cast<std::size_t>(digits / 2 + 1), 0);
      zoned_to_packed(zoned_text, v.unit.data(), digits);
      break;
    }
    case FMT_FLOAT: {
      // The low limit is minus the largest finite value, because min() of a floating type is its
      // smallest positive normal number.
      double x = 0;
      if (have_digits)
        x = std::strtod(std::string(value->name, value->namelen).c_str(), nullptr);
      else if (name == "*HIVAL")
        x = size == 4 ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
      else if (name == "*LOVAL")
        x = size == 4 ? -std::numeric_limits<float>::max() : -std::numeric_limits<double>::max();
      v.unit.assign(size, 0);
      // The value is narrowed before its bytes are copied, since the first four bytes of a double
      // are not a float. In the other case eight bytes are copied, so the size must be 8.
      if (size == 4) {
        const float single = static_cast<float>(x);
        std::memcpy(v.unit.data(), &single, 4);
      } else {
        std::memcpy(v.unit.data(), &x, 8);
      }
      break;
    }
    default: {
      const bool is_unsigned = f.intfmt == FMT_UNSIGNED;
      long double value_number = 0;
      if (have_digits) {
        // The number is stored without its decimal point: 1.25 in a field with 2 decimals is the
        // integer 125.
        value_number = integer_value(scale(d, f.decimals));
      } else if (name == "*HIVAL" || name == "*LOVAL") {
        // The limits of integers come from the storage size: two bytes give 65535 unsigned, and
        // 32767 or -32768 signed. A binary field is limited by its digits instead, so 4 digits
        // give 9999 or -9999.
        const int bits = static_cast<int>(size) * 8;
        if (is_unsigned)
          value_number = name == "*HIVAL" ? std::ldexp(1.0L, bits) - 1 : 0;
        else if (f.intfmt == FMT_BINARY)
          value_number =
              integer_value(std::string(static_cast<std::size_t>(digits), '9')) * (name == "*HIVAL" ? 1 : -1);
        else
          value_number = name == "*HIVAL" ? std::ldexp(1.0L, bits - 1) - 1 : -std::ldexp(1.0L, bits - 1);
      } else {
        std::string t = zoned_text;
        if (!t.empty() && std::strchr(kNegativeLetters, t.back()))
          t.back() = static_cast<char>('0' + (std::strchr(kNegativeLetters, t.back()) - kNegativeLetters));
        value_number = integer_value(t);
      }
      put_integer(v.unit, value_number, size, is_unsigned);
      break;
    }
  }
}

// The special-word row of a figurative constant named name ("*BLANKS"), or
// none.
const special_word* figurative_word(const std::string& name) {
  // A name of one character would leave an empty word to look up. The words listed with another
  // kind than figurative are not taken either.
  if (name.size() < 2 || name[0] != '*') return nullptr;
  const special_word* w = find_special_word(name.substr(1));
  return w != nullptr && w->kind == kSpecialFigurative ? w : nullptr;
}

// Fills v with the bytes of a character value. Literals come first, then words that stand for one
// character, then the repeated patterns; a value that is none of these gives blanks.
void character_value(const field_member& f, std::uint32_t length, dict_entry* value, value_bytes& v, bool varying) {
  const std::string text(value->name, value->namelen);
  const std::string name = upper_name(value);
  // A single character is repeated over the full length. In a varying field this also makes the
  // current length the full length.
  auto single = [&](unsigned char c) {
    v.unit.assign(1, c);
    v.repeat = length;
  };
  auto literal = [&](const std::string& bytes) {
    // A literal that is too long is cut. A shorter one is padded only in a field of fixed length,
    // as a varying field shows the end by its current length: "AB" in 5 positions is padded with
    // three blanks, while a varying field gets length 2.
    std::string b = bytes.substr(0, length);
    v.unit.assign(b.begin(), b.end());
    v.padding = !varying && b.size() < length;
  };
  if (value->type == CHAR_LITERAL) return literal(quoted_literal_text(text));
  if (value->type == HEX_LITERAL) return literal(hex_literal_bytes(quoted_literal_text(text)));
  const special_word* word = figurative_word(name);
  // A negative character means that the word has no single byte of its own; such a word goes on to
  // the pattern test.
  if (word != nullptr && word->character >= 0) return single(static_cast<unsigned char>(word->character));
  if (name.compare(0, 4, "*ALL") == 0) {
    std::string pattern = quoted_literal_text(text);
    if (name.compare(0, 5, "*ALLX") == 0) pattern = hex_literal_bytes(pattern);
    // An empty pattern is stored as blanks, and must be, because its size is the divisor below.
    if (pattern.empty()) return single(' ');
    v.unit.assign(pattern.begin(), pattern.end());
    v.repeat = length / static_cast<std::uint32_t>(pattern.size());
    v.remainder = length % static_cast<std::uint32_t>(pattern.size());
    return;
  }
  (void)f;
  single(' ');
}

// An address: the byte offset of the addressed element, then the reference
// number of the addressed item (a procedure address: of the call), each in 4
// bytes of the workstation's byte order.
void pointer_value(dict_entry* sub, dict_entry* call, bool address, value_bytes& v) {
  std::uint32_t offset = 0;
  // Only a data address looks for an addressed item. For a procedure address, or when no item is
  // found, the reference number of the call is used and the offset stays 0.
  dict_entry* item = address ? keyed_node_entry(sub, "ADDR") : nullptr;
  if (item != nullptr) {
    std::uint32_t indexes[3];
    find_keyed_node(sub, "ADDR", item, indexes);
    dict_entry* target = resolve_alias_entry(item);
    const def_info* i = target ? find_info(target) : nullptr;
    if (i != nullptr && i->dim_count > 0) {
      // Row-major over the dimensions: later indexes vary fastest.
      std::uint64_t element = 0;
      for (int d = 0; d < i->dim_count && d < 3 && d < kMaxDimensions; ++d) {
        const std::uint32_t extent = i->dims[d] ? i->dims[d] : 1;
        const std::uint32_t index = indexes[d] ? indexes[d] : 1;
        // For dimensions 3 by 4 and indexes 2 and 3 the element goes from 1 to 1 * 4 + 2 = 6,
        // which at 10 bytes each is offset 60. An index of 0 counts as 1, and one past its
        // dimension is held at the last element.
        element = element * extent + (std::min(index, extent) - 1);
      }
      offset = static_cast<std::uint32_t>(element * entry_byte_size(target, 0));
    }
  }
  const std::uint32_t reference = entry_reference(item != nullptr ? item : call);
  for (std::uint32_t word : {offset, reference})
    for (int b = 0; b < 4; ++b) v.unit.push_back(static_cast<unsigned char>(word >> (8 * b)));
}

// The subfield's initial value as the image holds it: through aliases and
// named constants; none when there is none or it is a value of the run
// (*SYS, *JOB, *USER), which the storage does not start out with.
dict_entry* stored_initial_value(dict_entry* sub) {
  dict_entry* value = resolve_alias_entry(sub->field().initial_value);
  if (value && value->type == CONSTANT_NAME)
    value = resolve_alias_entry(static_cast<constant_member*>(value->member())->literal);
  return value != nullptr && value->type == FIGURATIVE_NAME ? nullptr : value;
}

// Chooses the bytes by data class: the type's default when stored_initial_value gives none,
// otherwise the value converted to storage form. When nothing is put into v, store_initial_value
// writes no value bytes and the image keeps its fill there.
void initial_value_bytes(dict_entry* sub, value_bytes& v) {
  const field_member& f = sub->field();
  const std::uint32_t size = entry_byte_size(sub, 0);
  const bool varying = f.intfmt == FMT_VARYING;
  dict_entry* value = stored_initial_value(sub);
  if (!value) {
    switch (f.data_class) {
      case CLASS_NUMERIC:
        numeric_default(f, size, v);
        break;
      case CLASS_CHARACTER:
        if (varying)
          v.unit.clear();
        else {
          // The fill recorded with the field decides between '0' and blank, so an indicator field
          // can start as '0'.
          v.unit.assign(1, f.initial_fill == '0' ? '0' : ' ');
          v.repeat = f.length;
        }
        break;
      case CLASS_GRAPHIC:
      case CLASS_UCS2:
        if (!varying) {
          v.unit.assign(2, ' ');
          v.repeat = f.length;
        }
        break;
      case CLASS_DATE:
      case CLASS_TIME:
      case CLASS_TIMESTAMP: {
        // Blanks would not be a valid date or time, so the default is the lowest value in the
        // field's own format and separator.
        const std::string low = lowest_value_text(f.data_class, f.intfmt, f.separator);
        v.unit.assign(low.begin(), low.end());
        break;
      }
      case CLASS_OBJECT:
        v.unit.assign(4, 0);
        break;
      default:
        break;
    }
    return;
  }
  const std::string name = upper_name(value);
  switch (f.data_class) {
    case CLASS_NUMERIC:
      numeric_value(f, size, value, v);
      break;
    case CLASS_CHARACTER:
      character_value(f, f.length, value, v, varying);
      break;
    case CLASS_GRAPHIC:
    case CLASS_UCS2: {
      const std::string text(value->name, value->namelen);
      if (value->type == GRAPHIC_LITERAL || value->type == UCS2_LITERAL) {
        std::string bytes = quoted_literal_text(text);
        if (value->type == UCS2_LITERAL)
          bytes = hex_literal_bytes(bytes);
        else
          bytes.erase(std::remove_if(bytes.begin(), bytes.end(), [](char c) { return is_shift_char(c); }), bytes.end());
        // The length counts characters of two bytes each, so the text is cut at twice the length.
        // Shift characters are removed before this for a graphic literal, as otherwise they would
        // use up room.
        bytes = bytes.substr(0, 2 * static_cast<std::size_t>(f.length));
        v.unit.assign(bytes.begin(), bytes.end());
        v.padding = !varying && bytes.size() < 2 * static_cast<std::size_t>(f.length);
        // The UCS-2 blank, in the host's byte order.
        if (value->type == UCS2_LITERAL) v.pad[0] = 0x00;
      } else if (name.compare(0, 5, "*ALLG") == 0 || name.compare(0, 5, "*ALLU") == 0) {
        std::string pattern = quoted_literal_text(text);
        if (name[4] == 'U') pattern = hex_literal_bytes(pattern);
        else
          pattern.erase(std::remove_if(pattern.begin(), pattern.end(), [](char c) { return is_shift_char(c); }),
                        pattern.end());
        // With an empty pattern nothing is set, which also keeps a zero out of the division.
        if (!pattern.empty()) {
          const std::uint32_t bytes = 2 * f.length;
          v.unit.assign(pattern.begin(), pattern.end());
          v.repeat = bytes / static_cast<std::uint32_t>(pattern.size());
          v.remainder = bytes % static_cast<std::uint32_t>(pattern.size());
        }
      } else if (const special_word* word = figurative_word(name); word != nullptr && word->character >= 0 &&
                 (name == "*HIVAL" || name == "*LOVAL" || name == "*BLANKS" || name == "*BLANK")) {
        // Both bytes of a character take the word's byte, repeated for the length in characters.
        v.unit.assign(2, static_cast<char>(word->character));
        v.repeat = f.length;
      }
      break;
    }
    case CLASS_DATE:
    case CLASS_TIME:
    case CLASS_TIMESTAMP: {
      std::string text;
      if (name == "*HIVAL")
        text = highest_value_text(f.data_class, f.intfmt, f.separator);
      else if (name == "*LOVAL")
        text = lowest_value_text(f.data_class, f.intfmt, f.separator);
      else {
        // The literal is written in the compilation's default format (a
        // timestamp always in *ISO); the subfield holds it in its own.
        const std::string literal = quoted_literal_text(std::string(value->name, value->namelen));
        const literal_defaults& written = compilation_literal_defaults();
        const bool date = f.data_class == CLASS_DATE, time = f.data_class == CLASS_TIME;
        const int format = date ? written.date_format : time ? written.time_format : FMT_ISO;
        const unsigned char separator = date ? written.date_separator : time ? written.time_separator : 0;
        // A value that is none of its format (reported where it was read)
        // leaves the subfield's lowest value.
        if (copy_or_convert_datetime(literal, f.data_class, format, separator,
                                     value_length(f.data_class, format, separator), text, f.data_class, f.intfmt,
                                     f.separator, value_length(f.data_class, f.intfmt, f.separator)) != 1)
          text = lowest_value_text(f.data_class, f.intfmt, f.separator);
      }
      v.unit.assign(text.begin(), text.end());
      break;
    }
    case CLASS_POINTER:
    case CLASS_PROCPTR: {
      if (name == "*NULL") break;  // the null pointer: nothing
      const bool pointer = f.data_class == CLASS_POINTER;
      const int builtin = value->type == BUILTIN_CALL ? entry_code(value) : -1;
      // A data pointer starts only from the one built-in and a procedure pointer only from the
      // other. Anything else here is reported as an internal error with a code for the kind of
      // pointer, and no bytes are set.
      if (builtin != (pointer ? kBuiltinAddr : kBuiltinPaddr)) {
        const char* code = pointer ? "HOW-BP1" : "HOW-PP1";
        issue_message(rpgmsg::kInternalError, 0, 0, current_statement_number(), 1, &code);
        break;
      }
      pointer_value(sub, value, pointer, v);
      break;
    }
    case CLASS_OBJECT:
      v.unit.assign(4, 0);
      break;
    default:
      break;
  }
}

// The step between an array's elements: an array over an array repeats in
// the elements of the outermost array it lies over.
std::uint32_t element_step(dict_entry* sub) {
  dict_entry* e = sub;
  // Follows the overlays outwards until there is none, or until it meets the structure itself or
  // something that is not an array. The count ends the walk if overlays should form a ring. A
  // 3-byte array over one of 10-byte elements gives a step of 10.
  for (int guard = 0; guard < 64; ++guard) {
    dict_entry* over = resolve_alias_entry(e->field().overlaid);
    if (over == nullptr || over == e || over == e->field().owner || over->type != FIELD_NAME ||
        over->field().shape != SHAPE_ARRAY)
      break;
    e = over;
  }
  return entry_byte_size(e, 0);
}

// Writes one subfield's value into the image of its structure, once for each element.
void store_initial_value(dict_entry* ds, dict_entry* sub) {
  std::vector<unsigned char>& image = make_image(ds);
  const def_info* i = find_info(sub);
  // A start of 0 means that the subfield has no position. Positions count from 1, so the
  // subtraction below would wrap round without this test.
  if (!i || i->start == 0) return;
  value_bytes v;
  initial_value_bytes(sub, v);
  const field_member& f = sub->field();
  const std::uint32_t element_size = entry_byte_size(sub, 0);
  const std::uint32_t step = element_step(sub);
  const std::uint32_t elements = f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE ? dimension_elements(sub) : 1;
  const bool varying = f.intfmt == FMT_VARYING;
  const bool wide = f.data_class == CLASS_GRAPHIC || f.data_class == CLASS_UCS2;
  for (std::uint32_t e = 0; e < elements; ++e) {
    // Elements are placed by the step and not by their own size, since they may lie within larger
    // ones: start 5 and step 10 put the third element at offset 24.
    const std::size_t first = i->start - 1 + (elements > 1 ? static_cast<std::size_t>(e) * step : 0);
    std::size_t at = first;
    // Writing stops at the end of the element or of the image, whichever comes first, so a value
    // that is too long cannot reach the next element.
    const std::size_t end = std::min<std::size_t>(image.size(), first + element_size);
    auto put = [&](const unsigned char* bytes, std::size_t n) {
      for (std::size_t k = 0; k < n && at < end; ++k) image[at++] = bytes[k];
    };
    if (varying) {
      // A varying value starts with its current length in two bytes, low byte first; an empty unit
      // gives length 0. For double-byte data the length counts characters, so the number of bytes
      // is halved.
      std::uint32_t current = v.repeat * static_cast<std::uint32_t>(v.unit.size()) + v.remainder;
      if (wide) current /= 2;
      const unsigned char length_bytes[2] = {static_cast<unsigned char>(current),
                                             static_cast<unsigned char>(current >> 8)};
      put(length_bytes, 2);
    }
    for (std::uint32_t r = 0; r < v.repeat; ++r) put(v.unit.data(), v.unit.size());
    if (v.remainder)
      put(v.unit.data(), v.remainder);
    else if (v.padding) {
      // The two padding bytes alternate up to the end of the element, so a UCS-2 field is filled
      // with the pair 00 20.
      for (std::size_t k = 0; at < end; ++k) put(&v.pad[k % 2], 1);
    }
  }
}

// Builds an image at most once; a null structure or a finished image returns at once. Two
// alternating arrays in one structure therefore share one image, and the observer is called for it
// a single time.
void build_ds_image(dict_entry* ds, bool force) {
  if (!ds || is().images.count(ds)) return;
  if (force || is_indicator_structure(ds)) make_image(ds);
  const def_info* di = find_info(ds);
  if (!di) return;
  // Subfields are stored in the order of the chain, so where two share storage the later one
  // overwrites the earlier.
  for (dict_entry* sub = di->first_sub; sub;) {
    const def_info* si = find_info(sub);
    dict_entry* next = si ? si->next_sub : nullptr;
    if ((sub->flags & DEFINED) && si && si->start) {
      // A subfield with a value of its own is stored in any case. One without gets its type's
      // default only when the structure or the subfield carries the initialisation mark; otherwise
      // its bytes stay as the fill.
      if (stored_initial_value(sub))
        store_initial_value(ds, sub);
      else if ((di->ds_marks & DS_INZ) || (si->marks & MARK_INZ))
        store_initial_value(ds, sub);
    }
    sub = next;
  }
  auto found = is().images.find(ds);
  if (found != is().images.end() && is().observer) is().observer(ds, found->second);
}

// Gives null for an array that lies in no structure, which build_ds_image accepts and ignores.
dict_entry* holding_structure(dict_entry* array) {
  dict_entry* e = resolve_alias_entry(array);
  return e ? e->field().owner : nullptr;
}

}  // namespace

// The alternating marks must be settled before this runs, because they decide the kind. The items
// are changed in the list itself, so later readers of the list see the result.
void prepare_ctdata_images() {
  for (ct_list_item& it : ctdata_list()) {
    if (it.kind == 2 && (!it.has_alternating || it.alternating_marked)) {
      build_ds_image(holding_structure(it.array.entry), true);
      if (it.has_alternating) {
        share_initialised_storage(it.array.entry);
        // The partner may lie in another structure, which then needs its own image.
        build_ds_image(holding_structure(it.alternating.entry), true);
      }
    } else {
      // An item that fails the test above ends as a run-time array: its kind, the partner's mark
      // and the definition are changed together so that they agree.
      it.kind = 0;
      it.alternating_marked = false;
      drop_compile_time_kind(it.array.entry);
    }
  }
}

// The pointer refers to the stored image itself and must not be kept past reset_ds_images, which
// destroys the images.
const std::vector<unsigned char>* ds_image(dict_entry* structure) {
  auto found = is().images.find(structure);
  return found == is().images.end() ? nullptr : &found->second;
}

// Replaces the previous observer; an empty function ends the calls. Images that are already built
// are not reported again.
void set_ds_image_observer(std::function<void(dict_entry*, const std::vector<unsigned char>&)> observer) {
  is().observer = std::move(observer);
}

void reset_ds_images() {
  // The observer is carried over the reset, so one set before a run still sees the images made
  // after it.
  auto observer = is().observer;
  is() = image_state{};
  is().observer = observer;
}

// Takes the sign from the text alone, unlike read_literal, which also looks at the entry's marks.
// "-1.5" with 2 decimals gives "-150".
std::string scale_numeric_literal(const std::string& literal, int decimals) {
  literal_digits d;
  bool point = false;
  for (char c : literal) {
    if (c == '-')
      d.negative = true;
    else if (c == '.' || c == ',')
      point = true;
    else if (c >= '0' && c <= '9')
      (point ? d.fraction : d.integer) += c;
  }
  return scale(d, decimals);
}

// "1.25" with 5 digits and 2 decimals gives "00125", and "-1.25" gives "0012N".
std::string zoned_literal_text(const std::string& literal, int digits, int decimals) {
  literal_digits d;
  bool point = false;
  for (char c : literal) {
    if (c == '-')
      d.negative = true;
    else if (c == '.' || c == ',')
      point = true;
    else if (c >= '0' && c <= '9')
      (point ? d.fraction : d.integer) += c;
  }
  return zoned(d, digits, decimals);
}

// Writes digits / 2 + 1 bytes, which target must have room for, and returns that count. "0012N"
// with 5 digits becomes 00 12 5D.
std::size_t zoned_to_packed(const std::string& zoned_text, unsigned char* target, int digits) {
  const std::size_t bytes = static_cast<std::size_t>(digits / 2 + 1);
  std::memset(target, 0, bytes);
  bool negative = false;
  std::vector<int> values;
  for (char c : zoned_text) {
    const char* letter = std::strchr(kNegativeLetters, c);
    // A letter gives the digit and makes the whole number negative. The zero byte has to be
    // excluded because strchr finds the terminator for it.
    if (letter && c) {
      negative = true;
      values.push_back(static_cast<int>(letter - kNegativeLetters));
    } else {
      values.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    }
  }
  // From the right: the last byte holds the last digit and the sign.
  std::size_t nibble = bytes * 2 - 1;
  // Nibbles count from the left, so an even number is the high half of its byte; the other half is
  // kept.
  auto set_nibble = [&](std::size_t n, int value) {
    unsigned char& b = target[n / 2];
    if (n % 2 == 0)
      b = static_cast<unsigned char>((b & 0x0F) | (value << 4));
    else
      b = static_cast<unsigned char>((b & 0xF0) | value);
  };
  set_nibble(nibble, negative ? 0x0D : 0x0C);
  // Digits go in from the right. With an even number of digits the first nibble stays zero, as
  // "1234" gives 01 23 4C, and leading digits with no room are dropped.
  for (auto it = values.rbegin(); it != values.rend() && nibble > 0; ++it) set_nibble(--nibble, *it);
  return bytes;
}

}  // namespace rpgcheck
