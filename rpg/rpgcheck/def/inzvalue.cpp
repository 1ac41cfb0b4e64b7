// Initial values (INZ): the value must suit the data type of the definition
// it initialises and fit its length. The check waits until both the
// definition and the value (a named constant may come later) are defined.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

// Special words by number.
constexpr int kWordJob = 31, kWordSys = 32, kWordUser = 44, kWordExtdft = 90, kWordLikeds = 102;
// Built-in functions by number.
constexpr int kBuiltinAddr = 3, kBuiltinPaddr = 4;
// Built-ins whose result is never known before the program runs.
constexpr int kRunTimeBuiltins[] = {9, 28, 29, 30, 31, 32, 33, 69};  // %PARMS, %EOF ... %STATUS, %THIS
// Built-ins whose result is only a size of their argument's definition.
constexpr int kSizeBuiltins[] = {1, 2, 12, 16};  // %ELEM, %SIZE, %DECPOS, %LEN

// The INZ values of the run that are calls whose result varies.
struct inz_calls_run {
  // Filled by note_inz_call_value and searched by varying_call_at. It is a part of the current
  // run, so one run's positions are not seen by another.
  std::vector<source_position> varying;
};

// Length takes no part: statement and column identify a value, so the position noted for a call
// and the one checked later need only agree in those two.
bool same_place(const source_position& a, const source_position& b) {
  return a.statement == b.statement && a.column == b.column;
}

bool varying_call_at(const source_position& at) {
  const std::vector<source_position>& v = current_run().part<inz_calls_run>().varying;
  return std::any_of(v.begin(), v.end(), [&](const source_position& p) { return same_place(p, at); });
}
// Figurative constants by number.
constexpr int kFigOn = 6, kFigOff = 7, kFigNull = 8;

// The text is taken by namelen, not up to a terminator; a null entry gives an empty string, so the
// report helpers can be called without a definition.
std::string name_of(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

// The strings are held in locals because the message receives bare pointers into them. The value's
// name fills the first place, the definition's the second.
void report_two(std::uint32_t message, const source_position& at, const dict_entry* v, const dict_entry* d) {
  const std::string first = name_of(v), second = name_of(d);
  const char* values[] = {first.c_str(), second.c_str()};
  issue_message(message, at.column, at.length, at.statement, 2, values);
}

// A message without values (its text names neither the value nor the field).
void report_plain(std::uint32_t message, const source_position& at) {
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

void report_one(std::uint32_t message, const source_position& at, const dict_entry* e) {
  const std::string name = name_of(e);
  const char* values[] = {name.c_str()};
  issue_message(message, at.column, at.length, at.statement, 1, values);
}


// The value of a numeric or hexadecimal literal.
struct number_view {
  long double value = 0;
  int integer_digits = 0;
  int decimals = 0;
  bool is_float = false;
};

// False means the entry is no number at all, which handle_inz_value reports as a wrong type.
// Digits are counted from the literal's text: 0012.50 gives 2 integer digits, since leading zeros
// do not count and the scan stops at the decimal point, and 0.05 gives 0.
bool number_of(dict_entry* v, number_view& out) {
  if (v->type == NUMERIC_LITERAL) {
    const std::string text = name_of(v);
    out.is_float = (literal_of(v).marks & kLitFloat) != 0;
    if (!literal_number_value(v, out.value)) return false;
    // A floating-point literal has no fixed number of places, so it reports 0 decimals; the caller
    // turns it away from every numeric format but float before the digit counts matter.
    out.decimals = out.is_float ? 0 : literal_of(v).decimals;
    int digits = 0;
    bool leading = true;
    for (char c : text) {
      if (c == '.' || c == ',' || c == 'E' || c == 'e') break;
      if (c < '0' || c > '9') continue;
      if (leading && c == '0') continue;
      leading = false;
      ++digits;
    }
    out.integer_digits = digits;
    return true;
  }
  if (dict_entry* number = hex_literal_number(v)) {
    int left = 0;
    out.value = parse_decimal_value(number->name, number->namelen, &left);
    // The decimal form of the hexadecimal literal is the name of its number entry, so the name's
    // length is the digit count. A value of zero takes 0 digits, as a decimal zero does above.
    out.integer_digits = out.value >= 1 ? number->namelen : 0;
    return true;
  }
  return false;
}

// Whether the numeric or hexadecimal literal fits an integer of the digits,
// by the literal's analysis.
bool fits_integer(dict_entry* v, std::uint32_t digits, bool is_unsigned) {
  // A hexadecimal literal is judged through its decimal number entry; when it has none, or the
  // value is another kind of entry, the answer is false.
  dict_entry* e = v->type == HEX_LITERAL ? hex_literal_number(v) : v;
  if (e == nullptr || e->type != NUMERIC_LITERAL) return false;
  // The analysis has to come before the fits bits are read below.
  analyse_numeric_literal(e);
  int width = 3;  // any other length as the widest
  for (int w = 0; w < 4; ++w)
    if (static_cast<std::uint32_t>(kIntegerWidths[w]) == digits) width = w;
  // The bits hold one answer for each width, signed and unsigned apart, so the same literal can
  // fit an unsigned field and fail a signed one of equal length.
  return (literal_of(e).fits & (is_unsigned ? kFitUnsigned(width) : kFitSigned(width))) != 0;
}

// A subfield of an exported structure: its storage is shared with other
// modules, so a pointer in it cannot start with an address of this one.
bool in_exported_structure(dict_entry* d) {
  dict_entry* owner = d->field().owner;
  const def_info* o = owner ? find_info(owner) : nullptr;
  return o && (o->marks & MARK_EXPORTED);
}

// Whether a date literal (written in the compilation's date format) lies in
// the range of the field's format: a two-digit year covers 1940 to 2039.
bool date_in_field_range(const dict_entry* literal, int field_format) {
  // Formats with no separator are first mapped to their base format, so that the four
  // two-digit-year formats are the only ones to test. For the others every date passes.
  int format = field_format;
  if (is_no_separator_format(format)) format = base_of_no_sep_format(format);
  if (format != FMT_MDY && format != FMT_DMY && format != FMT_YMD && format != FMT_JUL) return true;
  const std::string name(literal->name, literal->namelen);
  // The substr below drops two characters in front and the closing quote, so D'2045-01-01' leaves
  // 2045-01-01. A name under 3 characters would make the unsigned length wrap round.
  if (name.size() < 3) return true;
  format_layout layout{};
  // The literal is parsed by the compilation's format, not the field's. With a four-digit-year
  // format there, 2045 is read in full and falls outside 1940 to 2039 for a month-day-year field.
  format_layout_of(kClassDate, compilation_literal_defaults().date_format, layout);
  parsed_date date;
  if (parse_date_parts(name.substr(2, name.size() - 3), date, layout) != 1) return true;
  return date.year >= 1940 && date.year <= 2039;
}

// Wider than in_exported_structure: the definition's own mark counts as well as that of the
// structure it belongs to.
bool exported(dict_entry* d) {
  def_info* i = find_info(d);
  if (i && (i->marks & MARK_EXPORTED)) return true;
  dict_entry* owner = d->field().owner;
  def_info* o = owner ? find_info(owner) : nullptr;
  return o && (o->marks & MARK_EXPORTED);
}

// Gives handle_inz the signature the deferred queue calls. The positions come back in the order
// they were queued, name first and value second; run_handle_inz_value has them the other way
// round.
void run_handle_inz(dict_entry* target, dict_entry* entry, source_position first, source_position second,
                    std::int32_t, std::int32_t) {
  handle_inz(target, entry, first, second);
}

void run_handle_inz_value(dict_entry* value, dict_entry* definition, source_position first, source_position second,
                          std::int32_t, std::int32_t) {
  handle_inz_value(value, definition, first, second);
}

}  // namespace

// Tells which data classes a figurative constant can fill. One built from a literal takes its
// classes from that literal, where character and hexadecimal both count as character; the others
// carry their flags in their second word.
std::uint32_t figurative_flags(dict_entry* v) {
  if (entry_code(v) == kFigurativeAllLiteral) {
    const std::uint8_t k = literal_of(v).kind_marks;
    std::uint32_t flags = 0;
    if (k & (kAllChar | kAllHex)) flags |= kFigChar;
    if (k & kAllDigits) flags |= kFigNumeric;
    if (k & kAllGraphic) flags |= kFigGraphic;
    if (k & kAllUcs2) flags |= kFigUcs2;
    return flags;
  }
  return v->words[1];
}

// First of two waits: the definition must be defined here, then handle_inz_value waits for the
// value. The positions change places in the call, because that function takes the value's first.
void handle_inz(dict_entry* definition, dict_entry* value, source_position name_at, source_position value_at) {
  dict_entry* d = resolve_alias_entry(definition);
  if (!(d->flags & DEFINED)) {
    queue_deferred_check(run_handle_inz, "handle_inz", d, value, name_at, &value_at, 0, 0);
    return;
  }
  handle_inz_value(value, d, value_at, name_at);
}

// Each data class sets two results, whether the value is of a fitting kind and how much length it
// needs, and the tests at the end turn them into a message or store the value. Special cases
// report and return at once. The function may be entered again from the deferred queue, so nothing
// is stored before the checks are done.
void handle_inz_value(dict_entry* value, dict_entry* definition, source_position at, source_position name_at) {
  dict_entry* d = resolve_alias_entry(definition);
  dict_entry* v = resolve_alias_entry(value);
  if (!v) return;
  // An address (procedure address) is kept as a pointer's initial value.
  if (v->type == BUILTIN_CALL) {
    if (d == nullptr || d->type != FIELD_NAME || (d->flags & IN_ERROR)) return;
    const int builtin = entry_code(v);
    const int data_class = d->field().data_class;
    // The pairs are strict: a data pointer takes the address built-in and a procedure pointer the
    // procedure-address one. A crossed pair falls through to the varying-call test.
    if ((data_class == CLASS_POINTER && builtin == kBuiltinAddr) ||
        (data_class == CLASS_PROCPTR && builtin == kBuiltinPaddr)) {
      if (in_exported_structure(d)) {
        report_plain(rpgmsg::kInzExportedPointer, at);
        return;
      }
      d->field().initial_value = v;
      v->flags |= REFERENCED;
      return;
    }
    // A call with a known value was folded into its literal where it was
    // read; the calls left are the size built-ins, which stand, and those
    // whose result varies. A built-in is known: nothing is waited for.
    if (varying_call_at(at)) report_one(rpgmsg::kConstantCallNeeded, at, v);
    return;
  }
  if (!(v->flags & DEFINED)) {
    queue_deferred_check(run_handle_inz_value, "handle_inz_value", v, d, at, &name_at, 0, 0);
    return;
  }
  // Tested after the wait, since the definition may have been marked in error meanwhile; a
  // definition in error gets no further message.
  if ((d->flags & IN_ERROR) || d->type != FIELD_NAME) return;
  const int type = v->type;
  // Relies on the order of the entry types: everything from CHAR_LITERAL to BUILTIN_CALL must be a
  // possible value.
  if (!(type >= CHAR_LITERAL && type <= BUILTIN_CALL)) {
    report_two(rpgmsg::kInzNotValue, at, v, d);
    return;
  }

  const field_member& f = d->field();
  const int code = entry_code(v);
  if (type == FIGURATIVE_NAME) {
    // Comes before the general test of special words, as these three are otherwise allowed and go
    // on to the data class tests.
    if ((code == kWordJob || code == kWordSys || code == kWordUser) && exported(d)) {
      report_two(rpgmsg::kInzExportedJobValue, at, v, d);
      return;
    }
    if (code == kWordExtdft) {
      report_plain(rpgmsg::kInzNoExternalDefault, at);
      return;
    }
    if (code != kWordJob && code != kWordSys && code != kWordUser) {
      report_one(rpgmsg::kInzBadSpecialWord, at, v);
      return;
    }
  }
  // Zero for anything but a figurative constant, so the flag tests in the cases below fail for
  // literals and special words.
  const std::uint32_t fig = type == FIGURATIVE_CONSTANT ? figurative_flags(v) : 0;
  const std::uint32_t length = f.length;
  std::uint32_t n = 0;
  bool accepted = false;
  switch (f.data_class) {
    case CLASS_NUMERIC: {
      // Room before the decimal point: 7 digits with 2 decimals leave 5. A float's length is not a
      // digit count, so nothing is taken off.
      const std::uint32_t integer_length = f.intfmt == FMT_FLOAT ? length : length - f.decimals;
      number_view num;
      if (type == FIGURATIVE_CONSTANT) {
        if (f.intfmt == FMT_FLOAT && code == kFigurativeAllLiteral) {
          report_one(rpgmsg::kInzFloatAll, at, d);
          return;
        }
        if (fig & kFigNumeric) {
          // A figurative constant fills whatever room there is, so it needs exactly the length
          // available and cannot be too long.
          n = integer_length;
          accepted = true;
        }
        break;
      }
      if (!number_of(v, num)) break;
      accepted = true;
      if (num.is_float && f.intfmt != FMT_FLOAT) {
        report_two(rpgmsg::kInzFloatValue, at, v, d);
        return;
      }
      switch (f.intfmt) {
        case FMT_FLOAT:
          // A floating-point literal beyond the range of a 4-byte float is
          // too long for one.
          n = num.is_float && length == 4 && (literal_of(v).marks & kLitSingle) == 0 ? 9 : 1;
          break;
        case FMT_INTEGER:
        case FMT_UNSIGNED:
          if (num.decimals > 0) {
            report_plain(rpgmsg::kInzIntegerDecimals, at);
            return;
          }
          // The answer is put as a length too: a literal that does not fit a 5-digit integer gets
          // 6 and fails the final test.
          n = fits_integer(v, length, f.intfmt == FMT_UNSIGNED) ? 1 : integer_length + 1;
          break;
        default:
          // No return here: the integer part is still checked. For 5 digits with 2 decimals,
          // 123.456 gets this message alone, while 1234.567 is also reported as too long.
          if (num.decimals > f.decimals) report_plain(rpgmsg::kInzTooManyDecimals, at);
          n = static_cast<std::uint32_t>(num.integer_digits);
          break;
      }
      break;
    }
    case CLASS_CHARACTER:
      if (f.intfmt == FMT_INDICATOR) {
        const std::string text = name_of(v);
        // Compared as written, quotes included, because an indicator takes just the two states and
        // not any one-character value.
        accepted = text == "'0'" || text == "'1'" || text == "X'F0'" || text == "X'F1'" || text == "x'F0'" ||
                   text == "x'F1'" || (type == FIGURATIVE_CONSTANT && (code == kFigOn || code == kFigOff));
        n = 1;
        break;
      }
      if (type == CHAR_LITERAL) {
        n = literal_of(v).value_length;
        accepted = true;
      } else if (type == HEX_LITERAL) {
        // Two hexadecimal digits make one character: X'C1C2' has 4 digits and needs length 2.
        n = literal_of(v).value_length / 2;
        accepted = true;
      } else if (type == FIGURATIVE_NAME && code == kWordUser) {
        // The user word needs 10 characters. In a shorter field it is refused as a wrong type,
        // before the length test is reached.
        accepted = length >= 10;
        n = 10;
      } else if (fig & kFigChar) {
        n = length;
        accepted = true;
      }
      break;
    case CLASS_GRAPHIC:
      if (type == GRAPHIC_LITERAL) {
        n = literal_of(v).value_length;
        accepted = true;
      } else if (fig & kFigGraphic) {
        n = length;
        accepted = true;
      }
      break;
    case CLASS_UCS2:
      if (type == UCS2_LITERAL) {
        // Four hexadecimal digits make one UCS-2 character, so 8 digits need length 2.
        n = literal_of(v).value_length / 4;
        accepted = true;
      } else if (fig & kFigUcs2) {
        n = length;
        accepted = true;
      }
      break;
    case CLASS_POINTER:
      // Only figurative constants are left to judge here; an address was stored or refused in the
      // built-in branch above.
      accepted = (fig & kFigPointer) != 0;
      n = length;
      break;
    case CLASS_PROCPTR:
      accepted = (fig & kFigProcptr) != 0;
      n = length;
      break;
    case CLASS_DATE:
      accepted = type == DATE_LITERAL || (fig & kFigDate) ||
                 (type == FIGURATIVE_NAME && (code == kWordJob || code == kWordSys));
      if (type == DATE_LITERAL && !date_in_field_range(v, f.intfmt)) {
        report_two(rpgmsg::kInzDateOutsideFormat, at, v, d);
        return;
      }
      n = length;
      break;
    case CLASS_TIME:
      accepted = type == TIME_LITERAL || (fig & kFigTime) || (type == FIGURATIVE_NAME && code == kWordSys);
      n = length;
      break;
    case CLASS_TIMESTAMP:
      accepted = type == TIMESTAMP_LITERAL || (fig & kFigTimestamp) || (type == FIGURATIVE_NAME && code == kWordSys);
      n = length;
      break;
    case CLASS_OBJECT:
      accepted = type == FIGURATIVE_CONSTANT && code == kFigNull;
      n = length;
      break;
    default:
      // Other data classes end without a message and without an initial value.
      return;
  }
  if (!accepted) {
    report_two(rpgmsg::kInzWrongType, at, v, d);
    return;
  }
  // The second test is for decimals: 1234 in a field of 5 digits with 2 decimals is within the
  // length 5 but not within the 3 integer places.
  if (n > length || (f.data_class == CLASS_NUMERIC && f.intfmt != FMT_FLOAT && n > length - f.decimals)) {
    report_two(rpgmsg::kInzTooLong, at, v, d);
    return;
  }
  d->field().initial_value = v;
  v->flags |= REFERENCED;
}

// A built-in from the run-time list varies whatever its argument. Any other varies when it names a
// field, except the size built-ins, which look at the field's definition and not its content.
bool call_value_varies(const dict_entry* call, bool names_field) {
  const int builtin = entry_code(call);
  // Generic because the two lists are arrays of different lengths, hence of different types.
  const auto in = [builtin](const auto& list) { return std::find(std::begin(list), std::end(list), builtin) != std::end(list); };
  return in(kRunTimeBuiltins) || (names_field && !in(kSizeBuiltins));
}

// Must run before handle_inz_value sees the call, and with the position of the INZ value itself,
// or the lookup there finds nothing and the call passes unreported.
void note_inz_call_value(const source_position& at, const dict_entry* call, bool names_field) {
  if (call_value_varies(call, names_field)) current_run().part<inz_calls_run>().varying.push_back(at);
}

bool is_external_default_value(dict_entry* value) {
  dict_entry* v = value ? resolve_alias_entry(value) : nullptr;
  return v != nullptr && v->type == FIGURATIVE_NAME && entry_code(v) == kWordExtdft;
}

// Returns 0 when the value is refused here, 1 when it is taken or handed on to handle_inz, and 2
// when a data structure asks for the values of the structure it is like. A 1 does not mean the
// value is valid, since its check may still be waiting.
int check_inz_keyword(dict_entry* definition, dict_entry* value, bool data_structure, bool external,
                      const source_position& name_at, const source_position& value_at) {
  dict_entry* v = resolve_alias_entry(value);
  // With -1 for a value that is no special word, the comparisons below all fail.
  const int code = v && v->type == FIGURATIVE_NAME ? entry_code(v) : -1;
  if (code == kWordExtdft) {
    if (external) {
      // The default is the host's value as it stands, not converted as the
      // structure's fields are.
      const run_options& o = state().opts;
      // One of the four conversion options is enough for the message, and the default is still
      // accepted.
      if (o.datetime == '1' || o.varchar == '1' || o.graphic == '1' || o.vargraphic == '1')
        issue_message(rpgmsg::kInzExtdftConverted, value_at.column, value_at.length, value_at.statement, 0, nullptr);
      return 1;
    }
    issue_message(rpgmsg::kInzExtdftHere, value_at.column, value_at.length, value_at.statement, 0, nullptr);
  }
  if (code == kWordLikeds) {
    if (data_structure) return 2;
    issue_message(rpgmsg::kInzLikedsHere, value_at.column, value_at.length, value_at.statement, 0, nullptr);
    return 0;
  }
  if (data_structure) {
    issue_message(rpgmsg::kInzValueOnDs, value_at.column, value_at.length, value_at.statement, 0, nullptr);
    return 0;
  }
  // Already reported above; passing it on would bring a second message from handle_inz_value.
  if (code == kWordExtdft) return 0;
  handle_inz(definition, value, name_at, value_at);
  return 1;
}

}  // namespace rpgcheck
