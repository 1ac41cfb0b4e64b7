/*
 * Works from the source text kept in a dictionary entry, prefix and apostrophes included, and
 * derives lengths, bytes and CCSIDs by stepping over those delimiters. The value builders share
 * undouble_quotes and the hexadecimal digit decoder, and context_ccsid refines what entry_ccsid
 * finds. Length conversion and padded comparison keep no state. Two static buffers hold built
 * literal values and short joined texts, so such a result lasts only until the next call that
 * writes the same buffer.
 */
#include "rpg/rpgcheck/def/lengthutils.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {

namespace {

// Must stay above kTextCap: concat_texts puts a text of up to 100 bytes here and writes its
// terminator at index 100.
constexpr std::size_t kSharedTextSize = 104;
constexpr std::size_t kTextCap = 100;
// The longest literal value: a character literal of 65,535 bytes.
constexpr std::size_t kSharedValueSize = 65536;

char* shared_text() {
  static char buffer[kSharedTextSize];
  return buffer;
}

char* shared_value() {
  static char buffer[kSharedValueSize];
  return buffer;
}

// A character that is no hexadecimal digit counts as 0, so callers get no sign of malformed text.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}


std::uint32_t text_length(const dict_entry* e) { return e->namelen; }

}  // namespace

std::uint32_t literal_byte_length(dict_entry* entry) {
  const std::uint32_t n = text_length(entry);
  switch (entry->type) {
    case CHAR_LITERAL:
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL:
      // The text length would not do for a character literal, since each doubled apostrophe takes
      // two characters of text but one byte of value.
      return literal_of(entry).value_length;
    case HEX_LITERAL:
    case UCS2_LITERAL:
      // The 3 is the prefix letter and two apostrophes: X'C1C2' has n = 7 and gives 2 bytes.
      return n >= 3 ? (n - 3) / 2 : 0;
    case GRAPHIC_LITERAL:
      // The 5 is the prefix letter, two apostrophes, shift-out and shift-in.
      return n >= 5 ? n - 5 : 0;
    default:
      return n;
  }
}

// With count_output set the loop ends on characters written, which suits a caller that knows the
// value length; otherwise it ends on characters read. The text IT''S gives IT'S from either an
// output limit of 4 or an input limit of 5.
void undouble_quotes(const char* source, char* target, std::size_t& length, bool count_output) {
  std::size_t in = 0, out = 0;
  bool shifted = false;
  const std::size_t limit = length;
  while (count_output ? out < limit : in < limit) {
    const char c = source[in];
    // Bytes between shift-out and shift-in belong to double-byte characters, so an apostrophe code
    // there is data and both of a pair are kept.
    if (is_shift_out(c)) shifted = true;
    else if (is_shift_in(c)) shifted = false;
    target[out++] = c;
    ++in;
    // The look at source[in] comes before the limit test, so the byte after the counted input must
    // be readable. For the literals handled here that byte is the closing apostrophe.
    if (c == '\'' && !shifted && source[in] == '\'' && (count_output || in < limit)) ++in;
  }
  length = out;
}

const char* literal_value_text(dict_entry* entry, char* buffer) {
  char* out = buffer ? buffer : shared_value();
  const char* text = entry->name;
  const std::size_t n = text_length(entry);
  if (entry->type == CHAR_LITERAL) {
    const std::size_t value = literal_byte_length(entry);
    const char* body = text + 1;
    const std::size_t body_length = n >= 2 ? n - 2 : 0;
    // The search ignores shift sections. A pair found inside one only leads to the copying path,
    // where undouble_quotes keeps both bytes.
    if (std::search_n(body, body + body_length, 2, '\'') == body + body_length) return body;
    std::size_t length = std::min(value, kSharedValueSize - 1);
    undouble_quotes(body, out, length, true);
    out[length] = '\0';
    return out;
  }
  // Hexadecimal: X'....'; an odd last digit fills the high half of its byte.
  const std::size_t digits = n >= 3 ? n - 3 : 0;
  std::size_t i = 0;
  // Digits start at text[2], after the prefix letter and apostrophe. The bound on i / 2 keeps one
  // byte free for the terminator, and it applies to a caller's buffer as well.
  for (; i + 1 < digits && i / 2 < kSharedValueSize - 1; i += 2)
    out[i / 2] = static_cast<char>(hex_digit(text[2 + i]) << 4 | hex_digit(text[3 + i]));
  if (i < digits && i / 2 < kSharedValueSize - 1) {
    const auto low = static_cast<unsigned char>(out[i / 2]) & 0x0F;
    out[i / 2] = static_cast<char>(hex_digit(text[2 + i]) << 4 | low);
    ++i;
  }
  out[(i + 1) / 2] = '\0';
  return out;
}

std::size_t hex_literal_bytes(const char* text, unsigned char* target, std::size_t count) {
  std::size_t written = 0;
  // count is in digits, not bytes: 4 gives two bytes, and with 5 the last digit is dropped. An
  // apostrophe ends the loop early.
  for (std::size_t used = 0; used + 1 < count; used += 2) {
    const char high = text[2 + used], low = text[3 + used];
    if (high == '\'' || low == '\'') break;
    target[written++] = static_cast<unsigned char>(hex_digit(high) << 4 | hex_digit(low));
  }
  return written;
}

void figurative_value(dict_entry* entry, int data_class, unsigned char* target, std::size_t& length) {
  const char* text = entry->name;
  const std::size_t n = text_length(entry);
  length = 0;
  if (entry_code(entry) == kFigurativeAllLiteral) {
    const std::uint8_t marks = literal_of(entry).kind_marks;
    if (marks & (kAllHex | kAllUcs2)) {
      // *ALLX'..' / *ALLU'..': the text after "*ALLX" is a hexadecimal literal.
      const std::size_t digits = n >= 7 ? n - 7 : 0;
      // text + 4 points at the X or U because the callee skips two prefix characters. *ALLX'C1C2'
      // has n = 11, so digits = 4 and length = 2.
      length = hex_literal_bytes(text + 4, target, digits);
      return;
    }
    if (marks & kAllGraphic) {
      // *ALLG'o..i': the bytes between the shift characters.
      length = n >= 9 ? n - 9 : 0;
      std::memcpy(target, text + 7, length);
      return;
    }
    // *ALL'..'.
    const char* body = text + 5;
    const std::size_t body_length = n >= 6 ? n - 6 : 0;
    // In a graphic context a body wholly enclosed in shift characters loses them, leaving just the
    // double-byte data.
    if (data_class == CLASS_GRAPHIC && body_length >= 2 && is_shift_out(body[0]) &&
        is_shift_in(body[body_length - 1])) {
      length = body_length - 2;
      std::memcpy(target, body + 1, length);
      return;
    }
    length = body_length;
    // The value length is not known beforehand, so the input is bounded and length is replaced by
    // the output count.
    undouble_quotes(body, reinterpret_cast<char*>(target), length, false);
    return;
  }
  // Any other figurative: its character from the special-word table, or
  // in a UCS-2 context the two bytes of its UCS-2 value when it has one.
  const special_word* word = n > 1 ? find_special_word(std::string(text + 1, n - 1)) : nullptr;
  // A negative ucs2 marks a word without a UCS-2 value; it then falls through to the single-byte
  // result even in a UCS-2 context.
  if (word != nullptr && data_class == CLASS_UCS2 && word->ucs2 >= 0) {
    // High byte first: 0x0020 is stored as 00 20.
    target[0] = static_cast<unsigned char>(word->ucs2 >> 8);
    target[1] = static_cast<unsigned char>(word->ucs2 & 0xFF);
    length = 2;
    return;
  }
  // An unknown word, or one without a character, yields one zero byte, so the length is still 1.
  target[0] = static_cast<unsigned char>(word != nullptr && word->character >= 0 ? word->character : 0);
  length = 1;
}

std::int32_t entry_ccsid(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e == nullptr) return 0;
  switch (e->type) {
    case FIELD_NAME:
      return e->field().ccsid;
    case CHAR_LITERAL:
    case HEX_LITERAL:
      return kJobCcsid;
    case GRAPHIC_LITERAL:
      return default_graphic_ccsid();
    case UCS2_LITERAL:
      return default_ucs2_ccsid();
    case FIGURATIVE_CONSTANT:
      if (entry_code(e) == kFigurativeAllLiteral) {
        const std::uint8_t marks = literal_of(e).kind_marks;
        if (marks & kAllGraphic) return default_graphic_ccsid();
        if (marks & kAllUcs2) return default_ucs2_ccsid();
        if (marks & kAllHex) return kJobCcsid;
      }
      // Reached by figurative constants other than *ALL and by an *ALL literal with none of the
      // three marks.
      return 0;
    default:
      return 0;
  }
}

std::int32_t context_ccsid(dict_entry* entry, std::uint32_t class_bit) {
  dict_entry* e = resolve_alias_entry(entry);
  std::int32_t result = 0;
  if (e == nullptr) return 0;
  if (e->type != FIGURATIVE_CONSTANT || entry_code(e) == kFigurativeAllLiteral) {
    result = entry_ccsid(e);
  } else {
    // The constant's own hexadecimal, graphic or UCS-2 mark, not the classes
    // its special word may stand in.
    const std::uint8_t marks = literal_of(e).kind_marks;
    if (class_bit == kClassBitCharacter && (marks & kAllHex)) result = kJobCcsid;
    else if (class_bit == kClassBitGraphic && (marks & kAllGraphic)) result = default_graphic_ccsid();
    else if (class_bit == kClassBitUcs2 && (marks & kAllUcs2)) result = default_ucs2_ccsid();
  }
  // Runs after both branches, so a character literal, with kJobCcsid from entry_ccsid, becomes
  // kJobCcsidGraphic in a graphic context.
  if (result == kJobCcsid && class_bit == kClassBitGraphic) result = kJobCcsidGraphic;
  return result;
}

int ccsids_compatible(std::int32_t, std::int32_t) { return 1; }

// The code is the bit's position: 0x8 is 1 << 3 and gives 3. A set of several bits such as 0x6
// comes back as 6, which is also the code of 0x40, so the caller must know that it passes one bit.
std::uint32_t class_code_of_bit(std::uint32_t bit) {
  switch (bit) {
    case 0x2: return 1;
    case 0x4: return 2;
    case 0x8: return 3;
    case 0x10: return 4;
    case 0x20: return 5;
    case 0x40: return 6;
    case 0x80: return 7;
    case 0x100: return 8;
    case 0x200: return 9;
    case 0x400: return 10;
    default: return bit;
  }
}

std::uint32_t converted_length(std::uint32_t length, std::uint32_t from_bit, std::uint32_t to_bit) {
  if (from_bit == kClassBitCharacter && to_bit == kClassBitUcs2) return length * 2;
  // The 2 added bytes hold the shift-out and shift-in that enclose graphic data in a character
  // value.
  if (from_bit == kClassBitGraphic && to_bit == kClassBitCharacter) return length + 2;
  if (from_bit == kClassBitUcs2 && to_bit == kClassBitCharacter) return length * 2;
  const bool from_text = from_bit == kClassBitCharacter || from_bit == kClassBitGraphic || from_bit == kClassBitUcs2;
  // From a class that is not text, the length given is ignored: one character of the target class
  // results, 1 byte or 2.
  if (!from_text) {
    if (to_bit == kClassBitCharacter) return 1;
    if (to_bit == kClassBitGraphic || to_bit == kClassBitUcs2) return 2;
  }
  return length;
}

std::uint32_t digits_from_bytes(std::uint32_t bytes, int data_class, int format) {
  switch (data_class) {
    case CLASS_NUMERIC:
      switch (format) {
        // Two digits fit in a byte, less the half byte of the sign: 3 bytes hold 5 digits. The way
        // back is not exact, since bytes_from_digits gives 3 bytes for 4 digits as well as for 5.
        case FMT_PACKED: return bytes > 0 ? 2 * bytes - 1 : 0;
        case FMT_BINARY: return bytes <= 2 ? 4 : 9;
        case FMT_ZONED_LEADSIGN:
        case FMT_ZONED_TRAILSIGN: return bytes > 0 ? bytes - 1 : 0;
        case FMT_INTEGER:
        // Any size other than 8, 4 or 2 is taken as one byte, with 3 digits.
        case FMT_UNSIGNED: return bytes == 8 ? 20 : bytes == 4 ? 10 : bytes == 2 ? 5 : 3;
        default: return bytes;
      }
    case CLASS_CHARACTER:
      return format == FMT_VARYING && bytes >= 2 ? bytes - 2 : bytes;
    case CLASS_GRAPHIC:
      // The two-byte length prefix comes off before halving: 22 varying bytes are 10 characters.
      return (format == FMT_VARYING && bytes >= 2 ? bytes - 2 : bytes) / 2;
    default:
      return bytes;
  }
}

std::uint32_t bytes_from_digits(std::uint32_t digits, int data_class, int format, unsigned char separator) {
  switch (data_class) {
    case CLASS_NUMERIC:
      switch (format) {
        case FMT_PACKED: return digits / 2 + 1;
        case FMT_BINARY: return digits <= 4 ? 2 : 4;
        case FMT_ZONED_LEADSIGN:
        case FMT_ZONED_TRAILSIGN: return digits + 1;
        case FMT_INTEGER:
        case FMT_UNSIGNED: return digits > 10 ? 8 : digits > 5 ? 4 : digits > 3 ? 2 : 1;
        default: return digits;
      }
    case CLASS_UNKNOWN:
    case CLASS_CHARACTER:
      return format == FMT_VARYING ? digits + 2 : digits;
    case CLASS_GRAPHIC:
      return digits * 2 + (format == FMT_VARYING ? 2 : 0);
    // For this class and the two below, digits plays no part; format and separator alone set the
    // length.
    case CLASS_DATE:
      return static_cast<std::uint32_t>(date_length(format, separator));
    case CLASS_TIME:
      return static_cast<std::uint32_t>(time_length(format, separator));
    case CLASS_TIMESTAMP:
      return static_cast<std::uint32_t>(timestamp_length(format, separator));
    default:
      return digits;
  }
}

int compare_padded(const char* a, std::size_t length_a, const char* b, std::size_t length_b) {
  const std::size_t common = std::min(length_a, length_b);
  for (std::size_t i = 0; i < common; ++i) {
    // Bytes compare unsigned, so codes above 0x7F sort after the ASCII letters whether or not char
    // is signed.
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (length_a == length_b) return 0;
  const bool a_longer = length_a > length_b;
  const char* rest = a_longer ? a : b;
  for (std::size_t i = common; i < std::max(length_a, length_b); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    if (c == ' ') continue;
    // The shorter text counts as filled with blanks. AB against ABC gives -1 because C is above a
    // blank, while a control character in the tail makes the longer text the smaller one.
    const int longer_greater = c > ' ' ? 1 : -1;
    return a_longer ? longer_greater : -longer_greater;
  }
  return 0;
}

char* concat_texts(const char* first, std::size_t first_length, const char* second, std::size_t second_length,
                   bool cap) {
  if (cap && first_length + second_length > kTextCap) {
    if (first_length >= kTextCap) {
      first_length = kTextCap;
      second_length = 0;
    } else {
      // Texts of 60 and 70 bytes keep all of the first and 40 of the second.
      second_length = kTextCap - first_length;
    }
  }
  const std::size_t total = first_length + second_length;
  // With cap set the total is at most 100, so only uncapped joins allocate. Neither input may lie
  // in the shared buffer, since writing the first text there could destroy the second.
  char* out = total > kTextCap ? static_cast<char*>(verifier_alloc(total + 1, 1)) : shared_text();
  // The length tests keep a null pointer, which concat_strings passes with length 0, away from
  // memcpy.
  if (first_length) std::memcpy(out, first, first_length);
  if (second_length) std::memcpy(out + first_length, second, second_length);
  out[total] = '\0';
  return out;
}

char* concat_strings(const char* first, const char* second, bool cap) {
  return concat_texts(first, first ? std::strlen(first) : 0, second, second ? std::strlen(second) : 0, cap);
}

void free_text(char* text) {
  // The address alone tells a shared result from an allocated one, so pass the exact pointer that
  // concat_texts returned. A value from literal_value_text does not belong here.
  if (text != nullptr && text != shared_text()) verifier_free(text);
}

}  // namespace rpgcheck
