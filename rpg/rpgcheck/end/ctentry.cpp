// Checks of one compile-time entry against the data type of its array, and
// the comparison with the previous accepted entry of an array in ascending
// or descending sequence. Sequences are compared in the host's collating
// order, so entries are turned into the host code page first.
#include <cstring>
#include <memory>
#include <string>

#include "platform/codepage/codepage.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/editwords.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {

namespace {

// A negative zoned digit: the letter at the digit's place.
constexpr char kNegativeLetters[] = "}JKLMNOPQR";
// The longest entry that init_sequence_value prepares. It may write the terminator at index 200,
// so the buffer it is given needs 201 bytes.
constexpr int kEntryLimit = 200;
// The most bytes of an entry that are turned into the host code page. Converted entries that
// differ only past byte 100 therefore compare equal.
constexpr int kConvertLimit = 100;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// The digit a sign letter stands for, by its place in the list: '}' gives 0, 'L' gives 3, 'R'
// gives 9, and any other character -1. The zero byte is kept from strchr, which would find the
// list's own terminator and give 10.
int negative_digit(char c) {
  const char* p = c ? std::strchr(kNegativeLetters, c) : nullptr;
  return p ? static_cast<int>(p - kNegativeLetters) : -1;
}

void mark(std::uint32_t message, int offset, int width, int count = 0, const char* const* values = nullptr) {
  issue_message(message, static_cast<std::uint16_t>(offset), static_cast<std::uint16_t>(width),
                current_statement_number(), count, values);
}

// The workstation-to-host converter of the run's texts (the host's default
// code page).
const codepage::Converter* host_converter() {
  static std::unique_ptr<codepage::Converter> converter;
  // One attempt per process: after a failed construction this stays true, so later calls return
  // null at once instead of trying again.
  static bool tried = false;
  if (!tried) {
    tried = true;
    try {
      converter = std::make_unique<codepage::Converter>(codepage::kAnsiCcsid, codepage::kDefaultHostCcsid);
    } catch (...) {
      converter.reset();
    }
  }
  return converter.get();
}

// n bytes of text (at most 100) in the host code page; false when it cannot
// be converted.
bool convert_to_host(const char* text, int n, std::string& out) {
  // The text ends at n, at the limit or at a zero byte, whichever comes first; a value that starts
  // with a zero byte thus converts as an empty text.
  const int count = std::min(n, kConvertLimit);
  std::size_t length = 0;
  while (static_cast<int>(length) < count && text[length] != '\0') ++length;
  // A run on a host takes the host's own translation; a local run, or one
  // served from the cache (whose texts the host does not translate), the
  // host code page of the workstation.
  const std::string& server = state().system_name;
  if (!server.empty() && server != "LOCAL" && !host_cache_used()) {
    out.assign(length, '\0');
    // An empty text counts as converted without asking the host. The output is sized beforehand
    // because the host call writes into it, one byte for each input byte.
    return length == 0 ||
           pc_to_host_text(text, out.data(), static_cast<std::int16_t>(length), codepage::kDefaultHostCcsid) == 1;
  }
  const codepage::Converter* c = host_converter();
  if (!c) return false;
  try {
    out = c->convert(std::string_view(text, length));
  } catch (...) {
    return false;
  }
  // The comparisons go position by position, so a conversion that changes the number of bytes is
  // treated as failed.
  return out.size() == length;
}

// As convert_to_host; a failed conversion also makes 8 the run's result
// should the run end on a failed write rather than at once.
bool to_host(const char* text, int n, std::string& out) {
  if (convert_to_host(text, n, out)) return true;
  state().fatal_result = kFatalHostMissing;
  return false;
}

// The entry checks ask this first and accept silently when the current record is a section header
// or the source has ended, so no message is placed on a record that holds no entry.
bool is_data() { return ctdata_record_is_data(); }

}  // namespace

// Walks the entry once: leading blanks, sign, digits, decimal part, exponent, trailing blanks. An
// entry with an exponent is also tested by check_float_literal; one without is judged by its form
// alone, so a blank entry is accepted.
int check_float_entry(const ct_array& array, const char* text, int offset, int width) {
  if (!is_data()) return 0;
  const std::string entry(text, static_cast<std::size_t>(width));
  std::size_t i = 0;
  while (i < entry.size() && entry[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) ++i;
  while (i < entry.size() && is_digit(entry[i])) ++i;
  // The decimal sign is taken only when a digit follows it. In "12." it stays unread, and the test
  // for trailing characters below rejects the entry.
  if (i < entry.size() && (entry[i] == '.' || entry[i] == ',') && i + 1 < entry.size() && is_digit(entry[i + 1])) {
    ++i;
    while (i < entry.size() && is_digit(entry[i])) ++i;
  }
  bool exponent = false;
  if (i < entry.size() && (entry[i] == 'E' || entry[i] == 'e')) {
    exponent = true;
    ++i;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) ++i;
    while (i < entry.size() && is_digit(entry[i])) ++i;
  }
  if (exponent) {
    bool fits_single = false;
    const int valid = check_float_literal(entry.substr(start, i - start), &fits_single, nullptr);
    // A four-byte element also needs a value that fits single precision; for an eight-byte element
    // a valid literal is enough.
    if (!valid || (array.bytes == 4 && !fits_single)) {
      mark(rpgmsg::kCtdataBadFloat, offset, static_cast<int>(i - start));
      return 1;
    }
  }
  // Only blanks may follow the number. The message runs from the first other character to the end
  // of the entry: with "12 X" in a width of 8 it starts 3 positions in and covers 5.
  for (std::size_t j = i; j < entry.size(); ++j) {
    if (entry[j] != ' ') {
      mark(rpgmsg::kCtdataBadFloat, offset + static_cast<int>(j), width - static_cast<int>(j));
      return 1;
    }
  }
  return 0;
}

// Works on text in place, and the order matters: a separate sign is first folded into the last
// digit, then leading blanks become zeros, then the digits are checked, and last the range of an
// integer. check_entry_sequence relies on the resulting form, where a letter in the last position
// means a negative number.
int check_numeric_entry(char* text, int offset, int width, const ct_array& array) {
  if (array.intfmt == FMT_FLOAT) return check_float_entry(array, text, offset, width);
  // The tests below read text[width - 1], so an entry of no width has to leave here.
  if (!is_data() || width <= 0) return 0;
  if (array.extfmt == 'L' || array.extfmt == 'R') {
    if (width < 2) {
      mark(rpgmsg::kBadNumeric, offset, width);
      return 1;
    }
    // A leading sign is moved to the end, after which both forms take the same path: "-123"
    // becomes "123-".
    if (array.extfmt == 'L') {
      if (text[0] != '+' && text[0] != '-') {
        mark(rpgmsg::kBadNumeric, offset, width);
        return 1;
      }
      const char sign = text[0];
      std::memmove(text, text + 1, static_cast<std::size_t>(width - 1));
      text[width - 1] = sign;
    } else if (text[width - 1] != '+' && text[width - 1] != '-') {
      mark(rpgmsg::kBadNumeric, offset, width);
      return 1;
    }
    char& last = text[width - 2];
    if (!is_digit(last)) {
      mark(rpgmsg::kBadNumeric, offset, width);
      return 1;
    }
    // A minus turns the last digit into its letter, so "123-" becomes "12L-"; a plus leaves the
    // digit as it is.
    if (text[width - 1] == '-') last = kNegativeLetters[last - '0'];
    // Moves the number over the place of the sign and puts a zero in front, so the width stays the
    // same: "12L-" becomes "012L".
    std::memmove(text + 1, text, static_cast<std::size_t>(width - 1));
    text[0] = '0';
  }
  // Stops at the first character that is neither blank nor zero. "  5" becomes "005" and a blank
  // entry becomes zero, while a blank after a digit stays and is rejected below.
  for (int i = 0; i < width && (text[i] == ' ' || text[i] == '0'); ++i) text[i] = '0';
  char& last = text[width - 1];
  bool negative = false;
  const int letter = negative_digit(last);
  if (letter >= 0) {
    negative = true;
    // A negative entry of an unsigned array gets a message but is not rejected for its sign: the
    // letter is replaced by its digit, so "01L" goes on as "013".
    if (array.intfmt == FMT_UNSIGNED) {
      mark(rpgmsg::kNegativeUnsigned, offset, width);
      last = static_cast<char>('0' + letter);
      negative = false;
    }
  } else if (static_cast<unsigned char>(last) < 0x30 || static_cast<unsigned char>(last) > 0x3F) {
    mark(rpgmsg::kBadNumeric, offset, width);
    return 1;
  }
  for (int i = 0; i < width - 1; ++i) {
    if (!is_digit(text[i])) {
      mark(rpgmsg::kBadNumeric, offset, width);
      return 1;
    }
  }
  // The zone test above lets 0x3A to 0x3F pass, for example ':'; they are neither digits nor sign
  // letters and are rejected here.
  if (!is_digit(last) && negative_digit(last) < 0) {
    mark(rpgmsg::kBadNumeric, offset, width);
    return 1;
  }
  if (array.intfmt == FMT_UNSIGNED || array.intfmt == FMT_INTEGER) {
    for (int w = 0; w < 4; ++w) {
      // The range is checked only for the digit count that matches the array's length; the index
      // of that count selects the fit bit of the integer size.
      if (static_cast<std::uint32_t>(kIntegerWidths[w]) != array.length) continue;
      std::string digits(text, static_cast<std::size_t>(width));
      const int d = negative_digit(digits.back());
      if (d >= 0) digits.back() = static_cast<char>('0' + d);
      const std::size_t first = digits.find_first_not_of('0');
      // The fit is judged on digits without sign letter and leading zeros; an entry of zeros alone
      // keeps one "0" so that the text is not empty.
      const std::string significant = first == std::string::npos ? std::string("0") : digits.substr(first);
      const std::uint8_t fit = array.intfmt == FMT_UNSIGNED ? kFitUnsigned(w) : kFitSigned(w);
      if ((classify_integer_fit(significant, negative && array.intfmt == FMT_INTEGER, 0) & fit) == 0) {
        mark(rpgmsg::kIntegerRange, offset, width);
        // An entry out of range is reported and still accepted, cut down to its last digit with
        // its sign: "0301" becomes "0001". A single digit fits even the smallest integer.
        for (int i = 0; i < width - 1; ++i) text[i] = '0';
      }
      break;
    }
  }
  return 0;
}

// Follows the shift characters through the entry. Double-byte text must be opened by a shift-out,
// hold an even, nonzero number of bytes and be closed by a shift-in. A break of this gives one
// message for the whole entry, but the result stays 0, so the entry is kept.
int check_char_entry(const char* text, int offset, int width) {
  if (!is_data()) return 0;
  bool inside = false;
  int bytes = 0;
  for (int i = 0; i < width; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_shift_out(c)) {
      if (inside) {
        mark(rpgmsg::kShiftStructure, offset, width);
        return 0;
      }
      inside = true;
      bytes = 0;
    } else if (is_shift_in(c)) {
      // Covers a shift-in with no open run, an empty run and half a character: four bytes between
      // the shifts pass, three do not.
      if (!inside || bytes == 0 || bytes % 2 != 0) {
        mark(rpgmsg::kShiftStructure, offset, width);
        return 0;
      }
      inside = false;
    } else if (inside) {
      ++bytes;
    }
  }
  if (inside) mark(rpgmsg::kShiftStructure, offset, width);
  return 0;
}

// Looks at the first character alone, so the caller must pass at least one, and the message marks
// just that position.
int check_indicator_entry(const char* text, int offset) {
  if (!is_data()) return 0;
  if (text[0] == '0' || text[0] == '1') return 0;
  mark(rpgmsg::kBadIndicator, offset, 1);
  return 1;
}

int check_datetime_entry(const char* text, int offset, int width, const ct_array& array) {
  if (!is_data()) return 0;
  const std::string entry(text, static_cast<std::size_t>(width));
  if (check_datetime_text(entry, array.data_class, array.date_format, array.separator, width) == 1) return 0;
  if (array.data_class == CLASS_TIMESTAMP) {
    mark(rpgmsg::kCtdataBadTimestamp, offset, width);
    return 1;
  }
  unsigned char separator = array.separator;
  // A separator of 0 means none was given; the message then shows the format with its default
  // separator. The check above received the array's own value unchanged.
  if (separator == 0) {
    separator =
        array.data_class == CLASS_DATE ? default_date_sep(array.date_format) : default_time_sep(array.date_format);
  }
  const std::string format = date_format_text(array.date_format, separator);
  const char* values[] = {array.name.c_str(), format.c_str()};
  mark(array.data_class == CLASS_DATE ? rpgmsg::kCtdataBadDate : rpgmsg::kCtdataBadTime, offset, width, 2, values);
  return 1;
}

int check_ucs2_entry(const char* text, int offset, int width, const ct_array& array) {
  if (!is_data()) return 0;
  if (array.extfmt == 'C') return 0;
  // Trailing blanks and tabs are left out, so a message on the shift structure covers only the
  // text itself.
  int length = width;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
  if (length > 0) check_char_entry(text, offset, length);
  // take_ucs2_note also sets the note, so this message, which has no position, comes once in a
  // section and not for each entry.
  if (!take_ucs2_note()) mark(rpgmsg::kUcs2CharForm, 0, 0);
  return 0;
}

// Compares like strncmp, but on host code page bytes: below, equal or above zero. In an EBCDIC
// page letters come before digits, so the workstation's order would give other results.
int host_order_compare(const char* a, const char* b, int n) {
  std::string ha, hb;
  const auto take = [n](const char* text, std::string& out) {
    const unsigned char first = static_cast<unsigned char>(text[0]);
    // Start values from init_sequence_value begin with 0x00 or 0xFF. They are taken unconverted,
    // because a translation could move them away from the low or high end of the order.
    if (first == 0x00 || first == 0xFF) {
      out.assign(text, strnlen(text, static_cast<std::size_t>(std::max(n, 0))));
      if (first == 0x00 && out.empty()) out.assign(1, '\0');
      return true;
    }
    return to_host(text, n, out);
  };
  if (!take(a, ha) || !take(b, hb)) {
    list_error_markers();
    leave_run(kFatalHostMissing);
  }
  for (int i = 0; i < n; ++i) {
    // The shorter text counts as followed by zero bytes, and the comparison ends where both sides
    // have one.
    const int ca = i < static_cast<int>(ha.size()) ? static_cast<unsigned char>(ha[i]) : 0;
    const int cb = i < static_cast<int>(hb.size()) ? static_cast<unsigned char>(hb[i]) : 0;
    if (ca != cb) return ca - cb;
    if (ca == 0) break;
  }
  return 0;
}

// Compares by weight only as far as both texts reach. The ascending start value converts to an
// empty text, so the comparison gives 0 and the first entry is in order.
int altseq_compare(const char* a, const char* b, int n) {
  std::string ha, hb;
  if (!to_host(a, n, ha) || !to_host(b, n, hb)) {
    mark(rpgmsg::kHostUnreachable, 0, 0);
    list_error_markers();
    leave_run(kFatalHostMissing);
  }
  // The table of the ALTSEQ section goes before the retrieved sort sequence; with neither, the
  // host bytes themselves are the weights.
  const unsigned char* weights = altseq_table() ? altseq_table() : sort_sequence_table();
  const std::size_t count = std::min(ha.size(), hb.size());
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char ca = static_cast<unsigned char>(ha[i]), cb = static_cast<unsigned char>(hb[i]);
    const int wa = weights ? weights[ca] : ca, wb = weights ? weights[cb] : cb;
    if (wa != wb) return wa - wb;
  }
  return 0;
}

// Compares values and not characters, so "1E2" and "100" are equal. Decimal commas are changed in
// copies, which leaves the entries as they were written.
int float_text_compare(const char* a, const char* b, int n) {
  int end = 0;
  std::string ta(a, static_cast<std::size_t>(n)), tb(b, static_cast<std::size_t>(n));
  for (std::string* t : {&ta, &tb})
    for (char& c : *t)
      if (c == ',') c = '.';
  const double va = parse_float_text(ta.c_str(), n, &end);
  const double vb = parse_float_text(tb.c_str(), n, &end);
  return va < vb ? -1 : va > vb ? 1 : 0;
}

// Reports an entry that goes against the array's order; equal neighbours are in order. Numeric
// entries, the previous one included, must already have the form check_numeric_entry gives them,
// because the sign is read from the last position.
void check_entry_sequence(const char* text, int offset, int width, const char* previous, const ct_array& array) {
  if (!is_data() || array.sequence == 0) return;
  const bool ascending = array.sequence == 1;
  std::uint32_t message = rpgmsg::kOutOfSequence;
  bool out = false;
  if (array.data_class == CLASS_NUMERIC && array.intfmt == FMT_FLOAT) {
    const int r = float_text_compare(text, previous, width);
    out = ascending ? r < 0 : r > 0;
  } else if (array.data_class == CLASS_NUMERIC) {
    const bool current_negative = negative_digit(text[width - 1]) >= 0;
    const bool previous_negative = negative_digit(previous[width - 1]) >= 0;
    if (current_negative != previous_negative) {
      // With different signs the digits do not matter: the negative entry is the lower one.
      out = ascending ? current_negative : !current_negative;
    } else {
      const int r = host_order_compare(text, previous, width);
      // Among two negative numbers the larger digits are the lower value, so the test turns round.
      // Ascending -12 then -5 is "01K" then "00N": the text goes down, r is below zero, and the
      // entry is in order.
      out = ascending == !current_negative ? r < 0 : r > 0;
    }
  } else if (array.data_class == CLASS_DATE || array.data_class == CLASS_TIME || array.data_class == CLASS_TIMESTAMP) {
    const std::string a(text, static_cast<std::size_t>(width)), b(previous, static_cast<std::size_t>(width));
    // Compared as points in time, since in a format that starts with the month the order of the
    // characters is not the order of the dates.
    const int r = compare_datetime_text(a, array.data_class, array.date_format, array.separator, b, array.date_format,
                                        array.separator);
    out = ascending ? r < 0 : r > 0;
  } else if (array.data_class == CLASS_CHARACTER && !array.indicator &&
             (compile_options().altseq_src || compile_options().altseq_ext)) {
    const int r = altseq_compare(text, previous, width);
    out = ascending ? r < 0 : r > 0;
    message = rpgmsg::kAltseqOrder;
  } else {
    const int r = host_order_compare(text, previous, width);
    out = ascending ? r < 0 : r > 0;
  }
  if (out) mark(message, offset, width);
}

// Gives the value that stands before the first entry, so that check_entry_sequence needs no
// special case for it: the lowest of the type for an ascending array and the highest for a
// descending one.
void init_sequence_value(char* buffer, int width, const ct_array& array) {
  const bool ascending = array.sequence != 2;
  width = std::min(width, kEntryLimit);
  if (array.data_class == CLASS_NUMERIC) {
    std::memset(buffer, '9', static_cast<std::size_t>(width));
    // The letter makes the nines negative: in a width of 3 the ascending start is "99R", which is
    // -999, and the descending start is "999".
    if (ascending && width > 0) buffer[width - 1] = 'R';
    buffer[width] = '\0';
  } else if (array.data_class == CLASS_DATE || array.data_class == CLASS_TIME || array.data_class == CLASS_TIMESTAMP) {
    const std::string value = ascending ? lowest_value_text(array.data_class, array.date_format, array.separator)
                                        : highest_value_text(array.data_class, array.date_format, array.separator);
    std::memset(buffer, ' ', static_cast<std::size_t>(width));
    std::memcpy(buffer, value.data(), std::min<std::size_t>(value.size(), static_cast<std::size_t>(width)));
    buffer[width] = '\0';
  } else {
    // Fills 200 bytes whatever the width is, so a short entry needs the full buffer too.
    std::memset(buffer, ascending ? 0x00 : 0xFF, kEntryLimit);
    buffer[std::max(width, 0)] = '\0';
  }
}

}  // namespace rpgcheck
