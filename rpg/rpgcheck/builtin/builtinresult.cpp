// Built-in function calls inside calculation expressions. The expression
// analysis hands over the slots of a call's arguments; each argument is
// checked from its attributes (the message goes to the argument), and the
// call's result attributes are written so that the operators around the call
// can be judged. A refused argument still gives a usable result.
#include "rpg/rpgcheck/builtin/builtinresult.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

using namespace typeclass;

// Built-in numbers.
enum : int {
  // These numbers are the keys that builtin_by_number looks up and that a call entry carries in
  // builtin().number. The unnamed numbers inside kLookup to kLookupLt, kMseconds to kYears and
  // kTlookup to kTlookupLt are reached by range tests in builtin_result_attributes, so each of
  // these families must stay consecutive.
  kElem = 1, kSize = 2, kAddr = 3, kPaddr = 4, kSubst = 5, kTrim = 6, kTriml = 7, kTrimr = 8, kParms = 9,
  kAbs = 10, kDec = 11, kDecpos = 12, kEditflt = 13, kFloat = 14, kInt = 15, kLen = 16, kUns = 17, kStr = 18,
  kEditc = 19, kEditw = 20, kScan = 21, kDech = 22, kInth = 23, kUnsh = 24, kNullind = 25, kReplace = 26,
  kChar = 27, kEof = 28, kOpen = 29, kEqual = 30, kFound = 31, kError = 32, kStatus = 33, kDiv = 34, kRem = 35,
  kXfoot = 36, kGraph = 37, kUcs2Call = 38, kAlloc = 39, kRealloc = 40, kCheck = 41, kCheckr = 42,
  kLookup = 43, kLookupLt = 47, kOccur = 48, kShtdn = 49, kSqrt = 50, kXlate = 51, kDiff = 52,
  kMseconds = 53, kYears = 59, kTlookup = 60, kTlookupLt = 64, kDateCall = 65, kTimeCall = 66, kTimestampCall = 67,
  kSubdt = 68, kThis = 69,
};


// The edit codes; an index of 0 is no edit code. 1-16 take a currency
// symbol, X (17), Y (18, dates) and Z (19) and the user codes 5-9 do not.

constexpr std::uint32_t kAllocLimit = 16776704;

// The progress of one judged call. Mode 0 issues messages, while another mode runs the same checks
// silently. Status starts at 0 and is raised to 2 by a refusal; as it is combined with std::max, a
// later check cannot lower it.
struct call_state {
  int mode = 0;
  int status = 0;
};

// The name is copied by its stored length rather than up to a terminator. An intermediate value
// has no entry and gives an empty string, which report() and refuse() then treat as no value
// unless a count is passed.
std::string name_of(const builtin_slot& s) {
  return s.entry != nullptr && s.entry->namelen > 0 ? std::string(s.entry->name, s.entry->namelen) : std::string();
}

// The default count of -1 derives the number of message values from the first text: one when it is
// not empty, else none. Callers that pass two values, or that want an empty name to count as a
// value, must give the count themselves.
void report(call_state& c, std::uint32_t message, const builtin_slot& at, const std::string& first = {},
            const std::string& second = {}, int value_count = -1) {
  // The status is raised before the mode is tested, so a silent call returns the same verdict as
  // one that issues its messages.
  c.status = std::max(c.status, 2);
  if (c.mode != 0) return;
  const int count = value_count >= 0 ? value_count : (first.empty() ? 0 : 1);
  const char* values[2] = {first.c_str(), second.c_str()};
  // A span without a statement number falls back to the statement being checked now.
  const std::uint32_t statement = at.span.statement != 0 ? at.span.statement : current_statement_number();
  issue_message(message, at.span.column, at.span.length, statement, count, count > 0 ? values : nullptr);
}
// A refused argument: the messages that name their argument carry its name
// as the one value, the others none.
void refuse(call_state& c, std::uint32_t message, const builtin_slot& at) {
  // These messages take the argument's name as a value. A message newly passed to refuse() that
  // needs the name must have its number added here, otherwise it is issued with no values.
  static const std::uint32_t kNaming[] = {179, 183, 185, 187, 189, 191, 194, 201, 203, 210, 212, 214, 218, 226,
                                          238, 240, 242, 244, 326, 347, 351, 365, 371, 383, 399, 421, 432, 438,
                                          459, 1696, 2012, 2229};
  const bool naming = std::find(std::begin(kNaming), std::end(kNaming), message) != std::end(kNaming);
  report(c, message, at, naming ? name_of(at) : std::string());
}
// A refused argument named in every case: its name is the one value, empty
// when the argument has no entry.
void refuse_named(call_state& c, std::uint32_t message, const builtin_slot& at) {
  // The explicit count of 1 is the difference from refuse(), which passes no value at all when the
  // name is empty.
  report(c, message, at, name_of(at), {}, 1);
}

// An omitted argument still has its slot, because the argument vector must have exactly the
// maximum number of entries. That is why the checks may index optional arguments such as a[2]
// without a bounds test, but must ask given() before judging them.
bool given(const builtin_slot& s) { return !s.omitted; }
bool is_float(const builtin_slot& s) { return s.category == kNumeric && s.format == FMT_FLOAT; }
// This and numeric() test single bits, not equality, so a hexadecimal literal, which carries both
// the character and the numeric class, can serve as either. Code that compares the category with
// == kCharacter or == kNumeric leaves such a literal out.
bool character_like(const builtin_slot& s) { return !s.figurative && (s.category & kStrings) != 0; }
bool numeric(const builtin_slot& s) { return !s.figurative && (s.category & kNumeric) != 0; }
bool whole(const builtin_slot& s) { return numeric(s) && !is_float(s) && s.decimals == 0; }
// Only a constant can be refused for its sign or for being zero. A field passes, since its value
// is not known at this point.
bool positive_whole(const builtin_slot& s) { return whole(s) && !(s.constant && (s.negative || s.zero)); }
bool share(const builtin_slot& a, const builtin_slot& b) { return (a.category & b.category) != 0; }

// Whether two graphic or UCS-2 values of known CCSIDs have different ones
// (65,535 included): the translations and searches need the same CCSID.
bool other_ccsid(const builtin_slot& a, const builtin_slot& b) {
  const std::uint16_t wide = kGraphic | kUcs2;
  if (a.figurative || b.figurative || (a.category & wide) == 0 || (b.category & wide) == 0) return false;
  return a.ccsid > 0 && b.ccsid > 0 && a.ccsid != b.ccsid;
}

// The value of a constant whole number: its digits when at most five are
// significant, else 65,536 (always too large); -1 when not known.
long literal_value(const builtin_slot& s) {
  if (!s.constant || s.entry == nullptr) return -1;
  dict_entry* e = resolve_alias_entry(s.entry);
  // A named constant stands for its literal, so the digits are read from there.
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || e->type != NUMERIC_LITERAL) return -1;
  long value = 0;
  int digits = 0;
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    const char ch = e->name[i];
    if (ch == '+' || ch == '-' || ch == ' ') continue;
    // A decimal point ends the scan, so 12.50 gives 12. Callers therefore also need whole() to be
    // sure that nothing was cut off.
    if (ch < '0' || ch > '9') break;
    // Leading zeros are not significant and must not use up the five digits.
    if (digits == 0 && ch == '0') continue;
    if (++digits > 5) return 65536;
    value = value * 10 + (ch - '0');
  }
  return value;
}

// A call on arrays works element by element, so its result starts with the highest dimension count
// of the given arguments. The cases that yield a single value set the dimensions back to 0
// afterwards.
int max_dimensions(const std::vector<builtin_slot>& args) {
  int d = 0;
  for (const builtin_slot& a : args) {
    if (given(a)) d = std::max(d, a.dimensions);
  }
  return d;
}

// The dimensions are left as they are, so a result for an array argument stays an array. For a
// float the length is its size in bytes, 8, and not a number of digits.
void numeric_result(builtin_slot& r, std::uint8_t format, std::uint32_t digits, int decimals = 0) {
  r.category = kNumeric;
  r.format = format;
  r.length = digits;
  r.decimals = decimals;
}

// The format is overwritten here with varying or default. A caller that needs another one, such as
// the indicator format, has to set it after this call.
void string_result(builtin_slot& r, std::uint16_t category, std::uint32_t length, bool varying, std::int32_t ccsid) {
  r.category = category;
  r.format = varying ? FMT_VARYING : FMT_DEFAULT;
  r.varying = varying;
  r.length = length;
  r.ccsid = ccsid;
}

// Fills in the class and value facts of a literal but leaves the entry alone. When a named
// constant is being described the slot keeps the constant's own entry, so messages show the name
// that was written. False means that the entry is no literal.
bool literal_slot(dict_entry* e, builtin_slot& out) {
  switch (e->type) {
    case CHAR_LITERAL: out.category = kCharacter; break;
    case HEX_LITERAL: out.category = kCharacter | kNumeric; break;
    case GRAPHIC_LITERAL: out.category = kGraphic; break;
    case NUMERIC_LITERAL: out.category = kNumeric; break;
    case DATE_LITERAL: out.category = kDate; break;
    case TIME_LITERAL: out.category = kTime; break;
    case TIMESTAMP_LITERAL: out.category = kTimestamp; break;
    case UCS2_LITERAL: out.category = kUcs2; break;
    default: return false;
  }
  const literal_member& m = literal_of(e);
  out.literal = true;
  out.constant = true;
  out.length = m.value_length;
  // Sign, zero and float marks are taken over for numeric literals only. The checks on constants,
  // such as a zero divisor or a negative start position, depend on them.
  if (e->type == NUMERIC_LITERAL) {
    out.decimals = m.decimals;
    out.negative = (m.marks & kLitNegative) != 0;
    out.zero = (m.marks & kLitZero) != 0;
    if (m.marks & kLitFloat) out.format = FMT_FLOAT;
  }
  return true;
}

// The results of the element-wise numeric built-ins.
void integer_family(call_state& c, const std::vector<builtin_slot>& a, builtin_slot& r, std::uint32_t message,
                    std::uint8_t format) {
  // The unsigned form passes the name as a value even when it is empty, while the signed form
  // leaves that to the list in refuse(). The result is written after a refusal too, with 20 digits
  // whatever the size of the argument.
  if (!numeric(a[0])) format == FMT_UNSIGNED ? refuse_named(c, message, a[0]) : refuse(c, message, a[0]);
  numeric_result(r, format, 20);
}

// %DIV and %REM: whole numbers without decimals; a zero divisor is refused.
void divide_family(call_state& c, const std::vector<builtin_slot>& a, builtin_slot& r, std::uint32_t dividend,
                   std::uint32_t divisor) {
  // The first refusal ends the checks.
  if (!whole(a[0])) {
    refuse_named(c, dividend, a[0]);
  } else if (!whole(a[1]) || (a[1].constant && a[1].zero)) {
    // A zero divisor is recognised only when it is a constant, because a field's value is not
    // known here.
    refuse_named(c, divisor, a[1]);
  }
  // Both operands must be integer or unsigned for an integer result. One packed operand is enough
  // to make the result packed.
  const bool integers = (a[0].format == FMT_INTEGER || a[0].format == FMT_UNSIGNED) &&
                        (a[1].format == FMT_INTEGER || a[1].format == FMT_UNSIGNED);
  if (integers) {
    numeric_result(r, FMT_INTEGER, 20);
  } else {
    // Dividing by a whole number other than zero cannot give more digits than the dividend has,
    // and for a whole-number dividend neither can the remainder. A field of 7 digits thus gives a
    // packed result of 7. A constant or a dividend of unknown length gives the maximum of 30.
    numeric_result(r, FMT_PACKED, a[0].length != 0 && !a[0].constant ? a[0].length : 30);
  }
}

// A start position (and a count after it) of %SCAN, %CHECK and the like.
void start_argument(call_state& c, const builtin_slot& start, std::uint32_t message, std::uint32_t within) {
  // A limit of 0 in "within" means that the length is varying or unknown, and then only the kind
  // of the argument is checked. With a limit of 10 the literal 11 is refused, while a field passes
  // because literal_value gives -1 for it.
  if (!given(start)) return;
  if (!positive_whole(start)) {
    refuse(c, message, start);
    return;
  }
  const long v = literal_value(start);
  if (v >= 0 && within != 0 && static_cast<std::uint32_t>(v) > within) refuse(c, message, start);
}

// Gives the code of a duration unit word, 11 to 17, or -1 for anything else. Callers rely on the
// order of the codes: 12 to 14 go with times, 15 and above with dates.
int duration_unit(const builtin_slot& s) {
  if (s.entry == nullptr) return -1;
  dict_entry* e = resolve_alias_entry(s.entry);
  if (e == nullptr || e->type != FIGURATIVE_NAME) return -1;
  const int code = entry_code(e);
  return code >= 11 && code <= 17 ? code : -1;
}

// The value text of a character literal (between its apostrophes); false
// for any other operand.
bool character_literal_text(const builtin_slot& s, std::string& text) {
  // A named constant is followed to its literal. The output text is changed only when the operand
  // really is a character literal, so a false result leaves the caller's string as it was.
  if (s.entry == nullptr || s.figurative) return false;
  dict_entry* e = resolve_alias_entry(s.entry);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || e->type != CHAR_LITERAL || e->namelen < 2) return false;
  std::string name(e->name, e->namelen);
  const std::size_t open = name.find('\'');
  const std::size_t close = name.rfind('\'');
  if (open == std::string::npos || close <= open) return false;
  text.clear();
  for (std::size_t i = open + 1; i < close; ++i) {
    text += name[i];
    // A doubled apostrophe inside the literal stands for one, so 'it''s' gives the four characters
    // it's. The second one is skipped after the first has been copied.
    if (name[i] == '\'' && i + 1 < close && name[i + 1] == '\'') ++i;
  }
  return true;
}

// The predefined date words that carry the job's date.
bool date_word(const builtin_slot& s) {
  if (s.entry == nullptr) return false;
  const std::string name = name_of(s);
  for (const char* w : {"UDAY", "UMONTH", "UYEAR", "UDATE", "*DAY", "*MONTH", "*YEAR", "*DATE"}) {
    // The lengths are compared first because std::equal walks the word for as many characters as
    // the name has and would otherwise run past its end. The name is folded to upper case, so
    // udate matches as well.
    if (name.size() == std::char_traits<char>::length(w) &&
        std::equal(name.begin(), name.end(), w, [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) == y; })) {
      return true;
    }
  }
  return false;
}

// The digits of a number to edit: a hexadecimal literal, and an integer or
// unsigned intermediate value of 20 digits (not a field declared so), count
// the INTPREC digits.
std::uint32_t edit_digits(const builtin_slot& s) {
  dict_entry* e = s.entry != nullptr ? resolve_alias_entry(s.entry) : nullptr;
  const bool wide_value = e == nullptr && s.length == 20 && (s.format == FMT_INTEGER || s.format == FMT_UNSIGNED);
  if ((e != nullptr && e->type == HEX_LITERAL) || wide_value) return static_cast<std::uint32_t>(compile_options().intprec);
  return s.length;
}

void edit_code_call(call_state& c, const std::vector<builtin_slot>& a, builtin_slot& r) {
  // The result is written first with length 0, which stands for an unknown length. Every early
  // return below then still leaves a character result for the operators around the call.
  string_result(r, kCharacter, 0, false, -3);
  if (!numeric(a[0])) {
    refuse(c, rpgmsg::kEditNotNumeric, a[0]);
    return;
  }
  if (is_float(a[0])) {
    report(c, rpgmsg::kFloatEditCode, a[0]);
    return;
  }
  std::string code;
  if (!character_literal_text(a[1], code) || code.size() != 1) {
    refuse(c, rpgmsg::kEditCodeNotLiteral, a[1]);
    return;
  }
  const int index = edit_code_index(code[0]);
  if (index == 0) {
    report(c, rpgmsg::kArgEditCodeUnknown, a[1]);
    return;
  }
  bool currency = false;
  if (given(a[2])) {
    std::string symbol;
    // A special word is recognised by its name, any other third argument must be a character
    // literal of exactly one character. Looking at the word first keeps the two forms apart.
    const std::string word = a[2].figurative_name ? name_of(a[2]) : std::string();
    const bool astfill = word == "*ASTFILL", cursym = word == "*CURSYM";
    const bool literal = !a[2].figurative_name && character_literal_text(a[2], symbol) && symbol.size() == 1;
    if (!astfill && !cursym && !literal) {
      refuse(c, rpgmsg::kEditThirdArgument, a[2]);
    } else if (index > 16) {
      report(c, rpgmsg::kFillWithCode, a[2]);
    } else if ((literal && symbol == "*") || (cursym && compile_options().currency == '*')) {
      report(c, rpgmsg::kEditCurrencyAsterisk, a[2]);
    } else {
      // Only a real currency symbol needs a position of its own in the result. With *ASTFILL the
      // length stays that of the edit code.
      currency = !astfill;
    }
  }
  const std::uint32_t digits = edit_digits(a[0]);
  if (index == kEditY) {
    // Date words are tested before the general range so that they get their own message: a
    // two-digit UDAY is refused here, while another field of two digits is refused by the 3 to 9
    // test below. Unknown digits, 0, skip both tests.
    if (date_word(a[0]) && digits != 0 && digits < 6) {
      report(c, rpgmsg::kEditDateWord, a[1]);
      return;
    }
    if (digits != 0 && (digits < 3 || digits > 9)) {
      report(c, rpgmsg::kEditYDigits, a[1]);
      return;
    }
  }
  // Codes 5-9 are described by the host; a failed look-up has reported and stops the call.
  int failed = 0;
  // The look-up issues its own message when the mode is 0, so a failure only raises the status
  // here. Calling report() as well would give a second message for the same fault.
  const std::uint32_t length = edited_length(digits, a[0].decimals, index, c.mode == 0, &failed);
  if (failed) {
    c.status = std::max(c.status, 2);
    return;
  }
  // With unknown digits the computed length would mean nothing, so the result keeps its length of
  // 0.
  if (digits != 0) r.length = length + (currency ? 1 : 0);
}

constexpr int kFormatIso = 9, kFormatIso0 = 18, kFormatUsa0 = 19;

// The format word an argument names, or none.
const format_word_member* format_word_of(const builtin_slot& s) {
  // The cast to format_word_member holds only for entries of type DATETIME_FORMAT_WORD, which is
  // why the type is tested first.
  if (s.entry == nullptr) return nullptr;
  dict_entry* e = resolve_alias_entry(s.entry);
  if (e == nullptr || e->type != DATETIME_FORMAT_WORD) return nullptr;
  return static_cast<const format_word_member*>(e->member());
}

// A CCSID argument of %GRAPH or %UCS2: a positive whole number known now
// that suits the class ('G' graphic, 'X' UCS-2); -1 when refused.
std::int32_t ccsid_argument(call_state& c, const builtin_slot& s, std::uint32_t message, char type) {
  // The accepted range is 1 to 65,535. A longer literal arrives as 65,536 from literal_value and
  // fails the upper bound, and a field arrives as -1 and fails the lower one.
  const long value = literal_value(s);
  if (!whole(s) || !s.constant || s.negative || s.zero || value < 0 || value > 65535) {
    refuse(c, message, s);
    return -1;
  }
  if (ccsid_type_mismatch(static_cast<std::int32_t>(value), type) != 0) {
    refuse_named(c, message, s);
    return -1;
  }
  return static_cast<std::int32_t>(value);
}

// The shift characters of a character or hexadecimal literal's value.
int literal_shift_state(const builtin_slot& s, int rules) {
  // A value that is no literal gives -1, which matches none of the states the callers ask about,
  // so its contents are simply not judged. The other results come from check_shift_characters.
  std::string text;
  if (!character_literal_text(s, text)) {
    dict_entry* e = s.entry != nullptr ? resolve_alias_entry(s.entry) : nullptr;
    if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
    if (e == nullptr || e->type != HEX_LITERAL || e->namelen < 3) return -1;
    // The stored name is X'...', so two characters are dropped in front and one behind: X'0E0F'
    // has seven characters and leaves the four digits 0E0F. The length test above keeps the
    // subtraction from going below zero.
    text = hex_literal_bytes(std::string(e->name + 2, e->namelen - 3u));
    rules &= ~0x01;  // a hexadecimal literal needs no brackets
  }
  return check_shift_characters(reinterpret_cast<const unsigned char*>(text.data()), text.size(), rules);
}

// %GRAPH and %UCS2: a character, graphic or UCS-2 value and an optional CCSID.
void double_byte_call(call_state& c, int number, const std::vector<builtin_slot>& a, builtin_slot& r) {
  const control_options& options = compile_options();
  const builtin_slot& value = a[0];
  const bool ignore = options.graphic_ccsid == -1;
  const std::string call_name = number == kGraph ? "%GRAPH" : "%UCS2";
  if (number == kGraph) {
    // The message about the ignored graphic CCSID does not end the checks; the argument is still
    // judged and the result still written.
    if (ignore) report(c, rpgmsg::kGraphIgnored, value);
    if (!character_like(value)) {
      refuse(c, rpgmsg::kGraphArg, value);
    } else {
      const int state = literal_shift_state(value, 0x01);
      if (state == 1) report(c, rpgmsg::kGraphNotBracketed, value, name_of(value));
      else if (state == 2) report(c, rpgmsg::kGraphShiftInside, value, name_of(value));
    }
    std::int32_t ccsid = options.graphic_ccsid;
    // A refused CCSID comes back as -1 and goes into the result in that form, so it no longer
    // matches the 65,535 test below.
    if (given(a[1])) ccsid = ccsid_argument(c, a[1], rpgmsg::kGraphCcsid, 'G');
    if (value.category == kUcs2 && ccsid == 65535) {
      report(c, rpgmsg::kCcsid65535, value, call_name, name_of(value), 2);
    }
    // A character value loses its two shift characters and then needs two bytes for each graphic
    // character: length 10 gives (10 - 2) / 2 = 4. Graphic and UCS-2 values already count
    // characters and keep their length, and so does a character value too short to hold the
    // shifts.
    string_result(r, kGraphic,
                  value.category == kCharacter && value.length >= 2 ? (value.length - 2) / 2 : value.length,
                  value.varying, ccsid);
    return;
  }
  const std::int32_t ccsid = options.ucs2_ccsid;
  // The result is complete before the checks, as several of them return. A character value may mix
  // single-byte and double-byte characters, so its length is only an upper limit and the result is
  // varying.
  string_result(r, kUcs2, value.length, value.category == kCharacter || value.varying, ccsid);
  // The first refusal ends the checks.
  const bool refused_graphic = ignore && value.category == kGraphic;
  if (!character_like(value) || refused_graphic) {
    refuse_named(c, rpgmsg::kUcs2Arg, value);
    return;
  }
  if (value.category == kGraphic && value.ccsid == 65535) {
    report(c, rpgmsg::kCcsid65535, value, name_of(value), call_name, 2);
    return;
  }
  // Only state 3, unbalanced shifts, matters here: the rule 0x02 allows shift characters inside
  // the text and does not ask for the enclosing pair.
  if (literal_shift_state(value, 0x02) == 3) {
    refuse_named(c, rpgmsg::kUcs2Unbalanced, value);
    return;
  }
  // A CCSID that would do for UCS-2 (a whole-number field, or a literal that
  // suits UCS-2) is still not taken: the conversion has one argument.
  if (given(a[1]) && ((!a[1].constant && whole(a[1]) && a[1].first_dimension == 0) ||
                      ccsid_argument(c, a[1], rpgmsg::kUcs2Ccsid, 'X') >= 0)) {
    // Either this message is issued or the one from ccsid_argument, not both. That function
    // reports as a side effect, so it is called only when the test for a single whole-number field
    // has failed.
    refuse_named(c, rpgmsg::kUcs2SecondArgument, a[1]);
  }
}

// A separator written after a format word that the format does not take;
// false when one was reported.
bool check_written_separator(call_state& c, const builtin_slot& at, const format_word_member& word, bool date) {
  // No separator written, or one given as none, needs no check. Otherwise the flag worked out for
  // the format word decides, and there is one flag for dates and another for times.
  const unsigned char written = word.written_separator;
  if (written == 0 || written == kNoSeparator) return true;
  if ((word.flags & (date ? kWordDateSepValid : kWordTimeSepValid)) != 0) return true;
  const std::string name = format_name_text(word.format);
  report(c, date ? rpgmsg::kDateSeparator : rpgmsg::kTimeSeparator, at, name, std::string(1, static_cast<char>(written)), 2);
  return false;
}

// A character or numeric value converted by %DATE, %TIME or %TIMESTAMP
// must be long enough for its format (the predefined date words carry the
// job's format and are left alone); a numeric value counts no separators.
void check_value_length(call_state& c, int number, const builtin_slot& value, const format_word_member* word) {
  // A length of 0 is unknown and a varying value may hold fewer characters than its maximum, so
  // neither can be judged.
  if (!given(value) || value.figurative || value.varying || value.length == 0 || date_word(value)) return;
  const bool character = value.category == kCharacter;
  if (!character && !whole(value)) return;
  const int data_class = number == kDateCall ? kClassDate : number == kTimeCall ? kClassTime : kClassTimestamp;
  const int format = word != nullptr ? word->format : kFormatIso;
  const unsigned char separator = word != nullptr ? word->written_separator : 0;
  // Without a format word *ISO applies. A character date in *ISO form then needs ten characters,
  // while a number needs only the eight digits, since kNoSeparator is passed for it.
  const int needed = value_length_jobrun(data_class, format, character ? separator : kNoSeparator);
  if (static_cast<int>(value.length) >= needed) return;
  const std::uint32_t message = number == kDateCall   ? rpgmsg::kDateValueShort
                                : number == kTimeCall ? rpgmsg::kTimeValueShort
                                                      : rpgmsg::kTimestampValueShort;
  unsigned char shown = separator;
  // The default separator is looked up only for the text shown in the message; the length has
  // already been judged.
  if (shown == 0) {
    shown = data_class == kClassDate ? default_date_sep(format) : data_class == kClassTime ? default_time_sep(format) : 0;
  }
  report(c, message, value, name_of(value), date_format_text(format, shown), 2);
}

// The format a %DATE or %TIME value is read with must suit the value: a
// number has no separators (a written one is refused; the "0" forms such as
// *ISO0 are what a number takes), a number is no *USA time, *USA0 reads no
// character time, and UDATE and *DATE are in the job's date format.
void check_format_of_value(call_state& c, int number, const builtin_slot& value, const builtin_slot& format,
                           const format_word_member& word) {
  // Each message ends the function, so one argument gets at most one message from here.
  if (!given(value) || value.figurative) return;
  const unsigned char written = word.written_separator;
  const bool numeric_value = value.category != kCharacter && whole(value);
  if (numeric_value && written != 0 && written != kNoSeparator) {
    report(c, rpgmsg::kNumericSeparator, format, std::string(1, static_cast<char>(written)), name_of(value), 2);
    return;
  }
  if (number == kTimeCall && numeric_value && word.format == FMT_USA && written == 0) {
    report(c, rpgmsg::kNumericUsaTime, format);
    return;
  }
  if (number == kTimeCall && value.category == kCharacter && word.format == kFormatUsa0) {
    report(c, rpgmsg::kCharacterUsa0Time, format);
    return;
  }
  if (number != kDateCall || !date_word(value)) return;
  std::string name = name_of(value);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // UDAY, UMONTH, UYEAR and their asterisk forms hold only a part of the date and have no job
  // format to compare with.
  if (name != "UDATE" && name != "*DATE") return;
  // The "0" forms (numbers 18-26) read the same digits as their base formats.
  auto base = [](int f) { return f >= kFormatIso0 && f <= kFormatIso0 + 8 ? f - (kFormatIso0 - kFormatIso) : f; };
  const control_options& o = compile_options();
  // A six-digit date word is in the job's short format, a longer one in the format with a
  // four-digit year.
  const int job = value.length == 6 ? o.datedit_format : o.datedit_four_digit_format;
  // The offset between the two groups is 9, so format 18 is compared as 9 and 19 as 10. *JIS is
  // accepted where *ISO is expected, because both write year, month and day in the same order with
  // the same separator.
  const int given_format = base(word.format);
  if (given_format != job && !(job == FMT_ISO && given_format == FMT_JIS)) report(c, rpgmsg::kDateWordFormat, format);
}

// The sequence of an array or table: 1 ASCEND, 2 DESCEND, 0 none.
int array_sequence(const builtin_slot& s) {
  // An array whose facts cannot be found counts as one without a sequence, so the ordered look-ups
  // refuse it as well.
  array_facts facts{};
  if (s.entry == nullptr || !find_array_facts(resolve_alias_entry(s.entry), facts)) return 0;
  return facts.sequence;
}

// %LOOKUP and its ordered forms: the search argument, the array, a start
// and a number of elements.
void lookup_call(call_state& c, int number, const std::vector<builtin_slot>& a, builtin_slot& r) {
  numeric_result(r, FMT_UNSIGNED, 20);
  // One look-up for each element of an array search argument, start or count.
  r.dimensions = std::max({a[0].dimensions, given(a[2]) ? a[2].dimensions : 0, given(a[3]) ? a[3].dimensions : 0});
  const builtin_slot& search = a[0];
  const builtin_slot& array = a[1];
  if (search.figurative_name || (search.category & ~kObject) == 0) refuse(c, rpgmsg::kLookupSearch, search);
  // Tables are refused here and belong to table_lookup_call. The function returns after this
  // refusal because the checks on start and count below use the size of the array.
  if (array.figurative || array.dimensions == 0 || array.table || !share(search, array) || other_ccsid(search, array)) {
    refuse(c, rpgmsg::kLookupOperand, array);
    return;
  }
  if (number != kLookup && array_sequence(array) == 0) report(c, rpgmsg::kLookupSequence, array);
  // The start stays 1 when it is omitted, refused or not known now. The count is then compared
  // with the whole array, which is the widest range that could be right.
  long start = 1;
  if (given(a[2])) {
    if (!positive_whole(a[2])) {
      refuse(c, rpgmsg::kLookupStart, a[2]);
    } else if (a[2].constant) {
      const long v = literal_value(a[2]);
      if (array.first_dimension != 0 && v > static_cast<long>(array.first_dimension)) {
        refuse(c, rpgmsg::kLookupStart, a[2]);
      } else if (v > 0) {
        start = v;
      }
    }
  }
  if (given(a[3])) {
    // Unlike the start position, the number of elements may be zero; only a negative constant is
    // refused.
    if (!whole(a[3]) || (a[3].constant && a[3].negative)) {
      refuse(c, rpgmsg::kLookupCount, a[3]);
    } else if (a[3].constant && array.first_dimension != 0) {
      const long v = literal_value(a[3]);
      // With 10 elements and a start of 4 there are 10 - 4 + 1 = 7 elements left, so a count of 8
      // is refused.
      if (v > static_cast<long>(array.first_dimension) - start + 1) refuse(c, rpgmsg::kLookupCount, a[3]);
    }
  }
}

// %TLOOKUP and its ordered forms: the search argument, the table and an
// alternate table of as many elements.
void table_lookup_call(call_state& c, int number, const std::vector<builtin_slot>& a, builtin_slot& r) {
  string_result(r, kCharacter, 1, false, 0);
  // string_result has just set the default format, so the indicator format must come after it.
  r.format = FMT_INDICATOR;
  r.dimensions = a[0].dimensions;
  const std::uint16_t kinds = kNumeric | kStrings | kDate | kTime | kTimestamp;
  const builtin_slot& search = a[0];
  const builtin_slot& table = a[1];
  if (search.figurative_name || (search.category & kinds) == 0) refuse(c, rpgmsg::kTlookupSearch, search);
  if (table.figurative || !table.table || !share(search, table) || other_ccsid(search, table)) {
    refuse(c, rpgmsg::kTlookupTable, table);
    return;
  }
  if (number != kTlookup && array_sequence(table) == 0) report(c, rpgmsg::kLookupNeedsSequencedTable, table);
  // The sizes of the two tables are compared only when both are known, that is, not 0.
  if (given(a[2]) && (a[2].figurative || !a[2].table ||
                      (a[2].first_dimension != 0 && table.first_dimension != 0 &&
                       a[2].first_dimension != table.first_dimension))) {
    refuse(c, rpgmsg::kTlookupAlternate, a[2]);
  }
}

}  // namespace

// Turns a dictionary entry into the slot that the checks in this file work on. The slot is cleared
// first and holds the resolved entry, not the alias that was written. False means that the operand
// has no usable attributes, for instance because it is not defined; the slot may then be partly
// filled and should not be used.
bool builtin_slot_of(dict_entry* written, const source_position& span, builtin_slot& out) {
  out = builtin_slot{};
  out.span = span;
  dict_entry* e = resolve_alias_entry(written);
  if (e == nullptr) return false;
  out.entry = e;
  switch (e->type) {
    case FIGURATIVE_CONSTANT:
      // A figurative constant adapts to its partner, so it gets every class and passes share().
      // The figurative mark is what makes character_like() and numeric() turn it down.
      out.category = kAnything;
      out.figurative = true;
      out.constant = true;
      return true;
    case FIGURATIVE_NAME:
    case DATETIME_FORMAT_WORD:
      // Special words get no class at all, so a check by class refuses them. The arguments that do
      // take such a word look at its entry instead.
      out.figurative = true;
      out.figurative_name = true;
      return true;
    case CONSTANT_NAME: {
      dict_entry* value = e->constant().literal;
      if (value == nullptr || (e->flags & DEFINED) == 0) return false;
      return literal_slot(value, out);
    }
    case FIELD_NAME: {
      if ((e->flags & DEFINED) == 0) return false;
      const field_member& f = e->field();
      const def_info* info = find_info(e);
      if (f.shape == SHAPE_AGGREGATE) {
        // A data structure as a whole is treated as one character value, whatever its subfields
        // are.
        out.category = kCharacter;
        out.multiple_occurrence = info != nullptr && (info->ds_marks & DS_MULTIPLE) != 0;
      } else {
        out.category = field_category(f);
        if (out.category == 0) return false;
      }
      out.format = f.intfmt;
      out.varying = f.intfmt == FMT_VARYING;
      // A numbered indicator is one character long, so its field length is not used.
      out.length = is_numbered_indicator(f) ? 1 : f.length;
      out.decimals = out.category == kNumeric ? f.decimals : 0;
      out.ccsid = f.ccsid;
      out.table = f.shape == SHAPE_TABLE;
      if (f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE ||
          (f.shape == SHAPE_AGGREGATE && info != nullptr && info->dim_count > 0)) {
        // Without further information an array counts as one-dimensional with 0 elements, and 0
        // means unknown to the range checks.
        out.dimensions = info != nullptr && info->dim_count > 0 ? info->dim_count : 1;
        out.first_dimension = info != nullptr && info->dim_count > 0 ? info->dims[0] : 0;
      }
      // This must follow the assignment of the internal format above, which it replaces.
      if ((f.item_flags & ITEM_NAMED_INDICATOR) != 0 && out.category == kCharacter) out.format = FMT_INDICATOR;
      return true;
    }
    default:
      return literal_slot(e, out);
  }
}

// Gives the number of slots to pass to builtin_result_attributes, omitted arguments included. -1
// means that the call cannot go there: the number is unknown, or the argument is a name and
// name_call_result applies.
int builtin_argument_slots(int number) {
  const builtin_entry* row = builtin_by_number(number);
  if (row == nullptr) return -1;
  return row->name_argument != 0 ? -1 : row->max_args;
}

// These calls are described by their number alone, and their argument is not looked at. False is
// returned for an entry already in error and for a built-in that is not listed, so the caller must
// not use the slot then.
bool name_call_result(dict_entry* call, const source_position& span, builtin_slot& out) {
  out = builtin_slot{};
  out.span = span;
  if (call == nullptr || (call->flags & IN_ERROR) != 0) return false;
  switch (call->builtin().number) {
    case kElem: case kSize: case kParms: case kStatus:
      numeric_result(out, FMT_INTEGER, 10);
      return true;
    case kEof: case kOpen: case kEqual: case kFound: case kError: case kShtdn:
      string_result(out, kCharacter, 1, false, 0);
      out.format = FMT_INDICATOR;
      return true;
    case kPaddr:
      out.category = kProcPointer;
      out.length = 16;
      return true;
    case kNullind:
      // The null indicator of its field: an indicator that may be set.
      string_result(out, kCharacter, 1, false, 0);
      out.format = FMT_INDICATOR;
      out.null_indicator = true;
      return true;
    default:
      return false;
  }
}

// Judges one call and writes its result slot; only the span of the result is read on entry.
// Returns 0 when all is well, 2 when something was refused, with a result that can still be used,
// and 3 when the call is not judged here. The slot count must equal the table's maximum, because
// the cases index the arguments directly.
int builtin_result_attributes(int number, std::vector<builtin_slot>& a, builtin_slot& r, int mode) {
  const builtin_entry* row = builtin_by_number(number);
  if (row == nullptr || row->name_argument != 0 || static_cast<int>(a.size()) != row->max_args) return 3;
  call_state c;
  c.mode = mode;
  const source_position span = r.span;
  // The position of the call has to survive the reset, as the folded value at the end still needs
  // it.
  r = builtin_slot{};
  r.span = span;
  r.dimensions = max_dimensions(a);
  r.literal = true;  // an expression's value: not a field that may be changed
  switch (number) {
    case kSubst: {
      const builtin_slot& source = a[0];
      if (!character_like(source)) refuse(c, rpgmsg::kSubstTarget, source);
      // The part of an assignment's target is one place: no array picks it.
      if (source.first_field) {
        // Only the start and the length are tested, since an array as the source itself is a
        // different matter.
        for (int i = 1; i <= 2; ++i)
          if (given(a[i]) && a[i].dimensions > 0) refuse(c, rpgmsg::kNullindArrayIndex, a[i]);
      }
      const long start = literal_value(a[1]);
      if (!positive_whole(a[1])) {
        refuse(c, rpgmsg::kSubstStart, a[1]);
      } else if (start > 0 && source.length != 0 && !source.varying && static_cast<std::uint32_t>(start) > source.length) {
        // The limit goes into the message as a second value, so this is not left to refuse(),
        // which passes one at most.
        report(c, rpgmsg::kSubstStartRange, a[1], name_of(a[1]), std::to_string(source.length), 2);
      }
      const long length = given(a[2]) ? literal_value(a[2]) : -1;
      if (given(a[2])) {
        if (!positive_whole(a[2])) {
          refuse(c, rpgmsg::kArgSubstLength, a[2]);
        } else if (length > 0 && start > 0 && source.length != 0 && !source.varying &&
                   static_cast<std::uint32_t>(start) <= source.length &&
                   static_cast<std::uint32_t>(length) > source.length - static_cast<std::uint32_t>(start) + 1) {
          // With a source of 20 characters and a start of 15, at most 20 - 15 + 1 = 6 characters
          // are left, so a length of 7 is refused. The test that the start lies inside the source
          // comes first because the subtraction is unsigned.
          refuse(c, rpgmsg::kSubstLengthRange, a[2]);
        }
      }
      // The result has a fixed length only when start and length are known and the source is
      // fixed. Otherwise it is varying, with the length of the source as its upper limit.
      const bool known = start > 0 && (!given(a[2]) || length > 0) && !source.varying && source.length != 0;
      std::uint32_t result_length = source.length;
      if (known && static_cast<std::uint32_t>(start) <= source.length) {
        result_length = given(a[2]) ? static_cast<std::uint32_t>(length)
                                    : source.length - static_cast<std::uint32_t>(start) + 1;
      }
      string_result(r, character_like(source) ? static_cast<std::uint16_t>(source.category & kStrings) : kCharacter,
                    result_length, !known, source.ccsid);
      // The dimensions come from the source alone, replacing the highest count over all arguments
      // that was set before the switch.
      r.dimensions = source.dimensions;
      r.first_field = source.first_field;
      break;
    }
    case kScan: {
      if (!character_like(a[0])) refuse(c, rpgmsg::kScanSearch, a[0]);
      if (!character_like(a[1])) {
        refuse(c, rpgmsg::kScanSource, a[1]);
      } else if (character_like(a[0]) && !share(a[0], a[1])) {
        report(c, rpgmsg::kScanMismatch, a[1]);
      }
      if (given(a[2])) {
        const long start = literal_value(a[2]);
        if (!whole(a[2])) {
          // literal_value drops the sign, so -3 looks like 3 and the negative mark has to be
          // tested as well.
          refuse(c, rpgmsg::kScanStart, a[2]);
        } else if (a[2].constant && (start == 0 || a[2].negative ||
                   (a[1].length != 0 && !a[1].varying && start > static_cast<long>(a[1].length)))) {
          refuse(c, rpgmsg::kScanStartRange, a[2]);
        }
      }
      // A fixed-length search argument or source of no characters finds nothing.
      for (int i = 0; i < 2; ++i) {
        // An intermediate value has neither an entry nor the constant mark, and a length of 0 then
        // means unknown rather than empty, so it is left out. One message is enough even if both
        // operands are empty.
        if (!a[i].figurative && !a[i].varying && a[i].length == 0 && character_like(a[i]) &&
            (a[i].constant || a[i].entry != nullptr)) {
          report(c, rpgmsg::kScanEmpty, a[i]);
          break;
        }
      }
      numeric_result(r, FMT_INTEGER, 10);
      break;
    }
    case kTrim: case kTriml: case kTrimr: {
      if (!character_like(a[0])) {
        report(c, rpgmsg::kTrimArg, a[0], name_of(a[0]), row->name, 2);
        string_result(r, kCharacter, 1, true, 0);
      } else {
        // How much is trimmed is known only when the program runs, so the result is varying with
        // the argument's length as its maximum.
        string_result(r, static_cast<std::uint16_t>(a[0].category & kStrings), a[0].length, true, a[0].ccsid);
      }
      break;
    }
    case kDec: case kDech: {
      if (!numeric(a[0])) refuse(c, rpgmsg::kDecValue, a[0]);
      const bool digits_given = given(a[1]), decimals_given = given(a[2]);
      long digits = -1, decimals = -1;
      if (digits_given && !decimals_given) {
        report(c, rpgmsg::kDecTwoArgs, a[1]);
      } else if (digits_given) {
        digits = literal_value(a[1]);
        // Digits must be a constant from 1 to 30 and decimals one from 0 up to that number. A
        // refused value is set to -1, which sends the result to the fallback below instead of
        // using a wrong size.
        if (!a[1].constant || !whole(a[1]) || a[1].negative || a[1].zero || digits > 30) {
          refuse(c, rpgmsg::kDecDigits, a[1]);
          digits = -1;
        } else {
          decimals = literal_value(a[2]);
          if (!a[2].constant || !whole(a[2]) || a[2].negative || decimals > digits) {
            refuse(c, rpgmsg::kDecDecimals, a[2]);
            decimals = -1;
          }
        }
      }
      if (is_float(a[0]) && !(digits_given && decimals_given)) report(c, rpgmsg::kDecFloat, a[0]);
      if (digits > 0 && decimals >= 0) {
        numeric_result(r, FMT_PACKED, static_cast<std::uint32_t>(digits), static_cast<int>(decimals));
      } else {
        // Without usable digits and decimals the result takes the size of the argument, limited to
        // 30 digits.
        numeric_result(r, FMT_PACKED, a[0].length != 0 ? std::min<std::uint32_t>(a[0].length, 30) : 30,
                       a[0].decimals);
      }
      break;
    }
    case kInt: case kInth: integer_family(c, a, r, rpgmsg::kIntArg, FMT_INTEGER); break;
    case kUns: case kUnsh: integer_family(c, a, r, rpgmsg::kUnsArg, FMT_UNSIGNED); break;
    case kFloat:
      if (!numeric(a[0])) refuse(c, rpgmsg::kFloatArg, a[0]);
      numeric_result(r, FMT_FLOAT, 8);
      break;
    case kAbs:
      if (!numeric(a[0])) refuse(c, rpgmsg::kAbsArg, a[0]);
      if (is_float(a[0])) numeric_result(r, FMT_FLOAT, 8);
      else if (a[0].format == FMT_INTEGER || a[0].format == FMT_UNSIGNED) numeric_result(r, FMT_UNSIGNED, 20);
      else numeric_result(r, FMT_PACKED, a[0].length != 0 ? a[0].length : 30, a[0].decimals);
      break;
    case kDecpos:
      if (!numeric(a[0])) refuse(c, rpgmsg::kDecpos, a[0]);
      else if (is_float(a[0])) report(c, rpgmsg::kDecposFloat, a[0]);
      numeric_result(r, FMT_UNSIGNED, 10);
      r.dimensions = 0;
      break;
    case kLen:
      // Any value has a length; a special word has none, and a figurative
      // constant takes the length of what it is moved to.
      if (a[0].figurative_name) return 3;
      if (a[0].figurative) report(c, rpgmsg::kLenTarget, a[0], name_of(a[0]));
      numeric_result(r, FMT_INTEGER, 10);
      r.dimensions = 0;
      break;
    case kDiv: divide_family(c, a, r, rpgmsg::kDivDividend, rpgmsg::kDivDivisor); break;
    case kRem: divide_family(c, a, r, rpgmsg::kRemDividend, rpgmsg::kRemDivisor); break;
    case kXfoot: {
      const builtin_slot& arr = a[0];
      if (!numeric(arr) || arr.dimensions == 0 || arr.table) refuse_named(c, rpgmsg::kXfootArg, arr);
      if (is_float(arr)) {
        numeric_result(r, FMT_FLOAT, 8, arr.decimals);
      } else if (arr.format == FMT_INTEGER || arr.format == FMT_UNSIGNED) {
        numeric_result(r, arr.format, 20);
      } else {
        // Adding n elements can carry into ceil(log10(n)) more digits: 100 elements of 5 digits
        // need 5 + 2 = 7, and 101 elements would be given 8. The sum is limited to 30 digits, and
        // an array of unknown size adds none.
        const std::uint32_t extra = arr.first_dimension > 1
                                        ? static_cast<std::uint32_t>(std::ceil(std::log10(arr.first_dimension)))
                                        : 0;
        numeric_result(r, FMT_PACKED, std::min<std::uint32_t>((arr.length != 0 ? arr.length : 30) + extra, 30),
                       arr.decimals);
      }
      r.dimensions = 0;
      break;
    }
    case kSqrt:
      if (!numeric(a[0]) || (a[0].constant && a[0].negative)) refuse(c, rpgmsg::kSqrtArg, a[0]);
      // A root has about half as many integer digits as its argument, rounded up, and the rest of
      // the 30 digits become decimals. For 9 digits with 2 decimals there are 7 integer digits, so
      // (7 + 1) / 2 = 4 and the result has 26 decimals.
      if (is_float(a[0])) numeric_result(r, FMT_FLOAT, 8);
      else numeric_result(r, FMT_PACKED, 30, 30 - static_cast<int>((std::min<std::uint32_t>(a[0].length, 30) -
                                                                     std::min<std::uint32_t>(a[0].length, a[0].decimals) + 1) / 2));
      break;
    case kChar: {
      // Character values are taken too: real programs convert character
      // subfields with %CHAR.
      const bool refused = a[0].figurative ||
                           (a[0].category & (kNumeric | kCharacter | kGraphic | kDate | kTime | kTimestamp | kUcs2)) == 0;
      if (refused) refuse(c, rpgmsg::kCharArg, a[0]);
      std::uint32_t length = a[0].length;
      bool varying = !refused;
      if (refused) {
        // The result keeps the argument's own length, fixed.
      } else if (a[0].category == kNumeric) {
        if (is_float(a[0])) {
          length = a[0].length == 4 ? 14 : 23;  // a 4-byte float shows fewer digits
          varying = false;
        } else if (a[0].length != 0) {
          // One position is added for the sign and one for the decimal point if there are
          // decimals: 7 digits with 2 decimals give at most 9 characters. The result stays varying
          // because leading zeros and a missing sign shorten it.
          length = a[0].length + 1 + (a[0].decimals > 0 ? 1 : 0);
        }
      } else if (a[0].category == kGraphic) {
        // Each graphic character takes two bytes, and the shift-out and shift-in characters add
        // two more, so 10 characters give 22.
        length = std::min<std::uint32_t>(2 * a[0].length + 2, 65534);
        varying = a[0].varying;
      } else if (a[0].category == kUcs2) {
        // Four bytes for each UCS-2 character is an upper limit, and the result stays varying.
        length = 4 * a[0].length;
      } else if ((a[0].category & (kDate | kTime | kTimestamp)) != 0) {
        varying = false;
      }
      if (given(a[1])) {
        const std::uint16_t datetime = a[0].category & (kDate | kTime | kTimestamp);
        const format_word_member* word = format_word_of(a[1]);
        // The format argument is accepted only for a value that is purely a date, time or
        // timestamp. The message goes to the value here, while an unsuitable format is reported at
        // the format.
        if (a[0].figurative || datetime == 0 || (a[0].category & ~(kDate | kTime | kTimestamp)) != 0) {
          report(c, rpgmsg::kCharFormatValue, a[0]);
        } else {
          bool suits = false;
          if (word != nullptr) {
            // Each class has its own test: a flag of the word for dates, a flag without *USA0 for
            // times, and for timestamps only the two *ISO forms.
            if (datetime == kDate) suits = (word->flags & kWordDate) != 0;
            else if (datetime == kTime) suits = (word->flags & kWordTime) != 0 && word->format != kFormatUsa0;
            else suits = word->format == kFormatIso || word->format == kFormatIso0;
          }
          if (!suits) {
            report(c, rpgmsg::kCharFormat, a[1]);
          } else if (datetime == kTimestamp || check_written_separator(c, a[1], *word, datetime == kDate)) {
            // An accepted format gives the text that format's length.
            const unsigned char separator = word->written_separator;
            length = static_cast<std::uint32_t>(datetime == kDate   ? date_length(word->format, separator)
                                                : datetime == kTime ? time_length(word->format, separator)
                                                                    : timestamp_length(word->format, separator));
          }
        }
      }
      string_result(r, kCharacter, length, varying, -3);
      break;
    }
    case kCheck: case kCheckr: {
      if (!character_like(a[0])) refuse(c, rpgmsg::kCheckComparator, a[0]);
      // The base is compared with the comparator only if the comparator is itself acceptable, so
      // one wrong argument does not cause a message on the other.
      if (!character_like(a[1]) || (character_like(a[0]) && (!share(a[0], a[1]) || other_ccsid(a[0], a[1]))))
        refuse(c, rpgmsg::kCheckBase, a[1]);
      start_argument(c, a[2], rpgmsg::kCheckStart, a[1].varying ? 0 : a[1].length);
      numeric_result(r, FMT_UNSIGNED, 20);
      break;
    }
    case kXlate: {
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t m = i == 0 ? rpgmsg::kXlateFrom : i == 1 ? rpgmsg::kXlateTo : rpgmsg::kXlateSource;
        // The second and third arguments are compared with the first. When the first is refused
        // they are judged on their own, which avoids messages that merely follow from it.
        if (!character_like(a[i]) || (i > 0 && character_like(a[0]) && (!share(a[0], a[i]) || other_ccsid(a[0], a[i]))))
          refuse(c, m, a[i]);
      }
      start_argument(c, a[3], rpgmsg::kXlateStart, a[2].varying ? 0 : a[2].length);
      string_result(r, character_like(a[2]) ? static_cast<std::uint16_t>(a[2].category & kStrings) : kCharacter,
                    a[2].length, a[2].varying, a[2].ccsid);
      // string_result knows only the varying and default formats, so the format of the source is
      // restored after it.
      r.format = a[2].format;
      break;
    }
    case kReplace: {
      if (!character_like(a[0])) refuse(c, rpgmsg::kReplaceNew, a[0]);
      if (!character_like(a[1]) || (character_like(a[0]) && !share(a[0], a[1]))) refuse(c, rpgmsg::kReplaceSource, a[1]);
      const bool source_fixed = !a[1].varying && a[1].length != 0;
      // The start may be one past the end of the source, which adds the replacement at the end:
      // with 10 characters, 11 is accepted and 12 refused.
      start_argument(c, a[2], rpgmsg::kReplaceStart, source_fixed ? a[1].length + 1 : 0);
      // Start and length known now (given as literals, or left out).
      const long start = !given(a[2]) ? 1 : a[2].constant && positive_whole(a[2]) ? literal_value(a[2]) : -1;
      // An omitted length means that as many characters are replaced as the replacement has. This
      // value is used for the result, but only a length that was written is checked against the
      // source.
      const long replaced = !given(a[3]) ? static_cast<long>(a[0].length)
                                         : a[3].constant && whole(a[3]) && !a[3].negative ? literal_value(a[3]) : -1;
      if (given(a[3]) && (!whole(a[3]) || (a[3].constant && a[3].negative))) {
        refuse(c, rpgmsg::kReplaceLength, a[3]);
      } else if (given(a[3]) && replaced >= 0 && start >= 1 && source_fixed &&
                 replaced > static_cast<long>(a[1].length) - start + 1) {
        refuse(c, rpgmsg::kReplaceLength, a[3]);
      }
      // The replacement's class and CCSID (65,535 when the source's is and differs).
      const std::uint32_t limit = (a[0].category & (kGraphic | kUcs2)) != 0 ? 16383 : 65535;
      const bool known = start >= 1 && replaced >= 0 && source_fixed && !a[0].varying && a[0].length != 0;
      // When something is unknown the sum of both lengths serves as the upper limit, since nothing
      // of the source may be replaced. The result is then varying.
      std::uint32_t length = a[0].length + a[1].length;
      if (known) {
        // The result is the part before the start, the replacement, and what is left of the
        // source. For a source of 10, start 4, a replacement of 5 and 2 characters replaced, that
        // is 3 + 5 + 5 = 13. An omitted length can reach past the end and make the rest negative,
        // which then counts as 0.
        const long tail = static_cast<long>(a[1].length) - (start - 1) - replaced;
        length = static_cast<std::uint32_t>(static_cast<long>(a[0].length) + (start - 1) + std::max(0L, tail));
      }
      std::int32_t ccsid = a[0].ccsid;
      if (a[1].ccsid == 65535 && a[0].ccsid != 65535) ccsid = 65535;
      string_result(r, character_like(a[0]) ? static_cast<std::uint16_t>(a[0].category & kStrings) : kCharacter,
                    std::min(limit, length), !known, ccsid);
      break;
    }
    case kStr: {
      if (a[0].figurative || a[0].category != kPointer || a[0].dimensions != 0) refuse(c, rpgmsg::kStrPointer, a[0]);
      // The maximum of 65,535 remains when the length is omitted, refused or not known now.
      std::uint32_t length = 65535;
      if (given(a[1])) {
        const long v = literal_value(a[1]);
        if (!whole(a[1]) || (a[1].constant && (a[1].zero || a[1].negative || v > 65535))) {
          refuse(c, rpgmsg::kStrLength, a[1]);
        } else if (v > 0) {
          length = static_cast<std::uint32_t>(v);
        }
      }
      string_result(r, kCharacter, length, true, -3);
      break;
    }
    case kAlloc: case kRealloc: {
      const builtin_slot& size = number == kAlloc ? a[0] : a[1];
      if (number == kRealloc && (a[0].figurative || a[0].category != kPointer)) refuse(c, rpgmsg::kReallocPointer, a[0]);
      bool valid = whole(size);
      if (valid && size.constant) {
        dict_entry* e = resolve_alias_entry(size.entry);
        if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
        long double v = 0;
        // The value is parsed in full here because literal_value stops at 65,536, far below the
        // allocation limit.
        if (e != nullptr && e->type == NUMERIC_LITERAL) {
          int left = 0;
          v = parse_decimal_value(e->name, e->namelen, &left);
        }
        valid = !size.zero && !size.negative && v <= kAllocLimit;
      }
      if (!valid) refuse(c, number == kAlloc ? rpgmsg::kAllocSize : rpgmsg::kReallocSize, size);
      r.category = kPointer;
      r.length = 16;
      break;
    }
    case kOccur:
      if (!a[0].multiple_occurrence) refuse(c, rpgmsg::kOccurTarget, a[0]);
      numeric_result(r, FMT_UNSIGNED, 20);
      r.dimensions = 0;
      break;
    case kGraph:
    case kUcs2Call:
      double_byte_call(c, number, a, r);
      break;
    case kAddr:
      r.category = kPointer;
      r.length = 16;
      // The type is tested before field() is used, as an entry may be something other than a
      // field. The mark records that the address is that of a CONST parameter.
      r.restricted_pointer = a[0].entry != nullptr && a[0].entry->type == FIELD_NAME &&
                             (a[0].entry->field().item_flags & ITEM_CONST_PARAMETER) != 0;
      r.dimensions = 0;
      r.constant = true;
      break;
    case kNullind:
      string_result(r, kCharacter, 1, false, 0);
      r.format = FMT_INDICATOR;
      r.dimensions = 0;
      break;
    case kEditc:
      edit_code_call(c, a, r);
      break;
    case kEditw:
      if (!numeric(a[0])) refuse(c, rpgmsg::kEditNotNumeric, a[0]);
      else if (is_float(a[0])) report(c, rpgmsg::kFloatEditWord, a[0]);
      {
        std::string word;
        if (!character_literal_text(a[1], word)) {
          report(c, rpgmsg::kEditWordInvalid, a[1]);
        } else if (numeric(a[0]) && !is_float(a[0])) {
          // The edit word reports its own faults; a faulty one stops the call.
          dict_entry* literal = resolve_alias_entry(a[1].entry);
          if (literal != nullptr && literal->type == CONSTANT_NAME) literal = literal->constant().literal;
          edit_word_description d;
          // validate_edit_word must succeed before validated_edit_word is read below. It issues
          // its own messages when the mode is 0, so only the status is raised here, and the result
          // is the same as for a good word.
          if (literal == nullptr || literal->type != CHAR_LITERAL ||
              validate_edit_word(literal, c.mode == 0, a[1].span) == 0) {
            c.status = std::max(c.status, 2);
            string_result(r, kCharacter, a[1].length, false, -3);
            break;
          }
          d = *validated_edit_word(literal);
          const std::uint32_t positions = static_cast<std::uint32_t>(d.digits);
          const std::uint32_t digits = edit_digits(a[0]);
          // The word needs a position for every digit: five positions for a number of seven digits
          // are refused, and the message shows both counts. Digits of 0 are unknown and not
          // compared.
          if (digits != 0 && positions < digits) {
            report(c, rpgmsg::kEditWordShort, a[1], std::to_string(positions), std::to_string(digits), 2);
          }
        }
      }
      string_result(r, kCharacter, a[1].length, false, -3);
      break;
    case kEditflt:
      if (!numeric(a[0])) refuse(c, rpgmsg::kEditfltNumber, a[0]);
      // The length 4 means a 4-byte float only for a declared field; for a literal or an
      // intermediate value it may be a number of digits, so the longer form of 23 is used.
      string_result(r, kCharacter, a[0].entry != nullptr && a[0].entry->type == FIELD_NAME && a[0].length == 4 ? 14 : 23,
                    false, -3);
      break;
    case kSubdt: {
      const bool datetime = !a[0].figurative && (a[0].category & (kDate | kTime | kTimestamp)) != 0;
      if (!datetime) refuse(c, rpgmsg::kSubdtValue, a[0]);
      const int unit = duration_unit(a[1]);
      bool suits = unit >= 0;
      // A date takes only the units from 15 up and a time only 12 to 14, while a timestamp takes
      // all of them. If the value was refused, the unit is checked only for being a unit at all.
      if (suits && datetime && a[0].category == kDate) suits = unit >= 15;
      if (suits && datetime && a[0].category == kTime) suits = unit >= 12 && unit <= 14;
      if (!suits) refuse(c, rpgmsg::kSubdtUnit, a[1]);
      numeric_result(r, FMT_UNSIGNED, 20);
      break;
    }
    case kDiff: {
      const std::uint16_t kinds = kDate | kTime | kTimestamp;
      const bool first = !a[0].figurative && (a[0].category & kinds) != 0;
      const bool second = !a[1].figurative && (a[1].category & kinds) != 0;
      if (!first) refuse(c, rpgmsg::kDiffFirst, a[0]);
      if (!second) refuse(c, rpgmsg::kDiffSecond, a[1]);
      const int unit = duration_unit(a[2]);
      if (unit < 0) {
        refuse(c, rpgmsg::kDiffUnit, a[2]);
      } else if (first && second) {
        const std::uint16_t both = static_cast<std::uint16_t>(a[0].category | a[1].category);
        // A date cannot be compared with a time, but either may be compared with a timestamp. The
        // less detailed operand then sets the units: a date with a timestamp needs 15 or above, a
        // time with a timestamp 12 to 14. Two timestamps take any unit.
        if ((both & kDate) && (both & kTime)) {
          refuse(c, rpgmsg::kDiffSecond, a[1]);
        } else if ((both & kDate) && unit < 15) {
          report(c, rpgmsg::kDiffDateUnit, a[2]);
        } else if ((both & kTime) && (unit < 12 || unit > 14)) {
          report(c, rpgmsg::kDiffTimeUnit, a[2]);
        }
      }
      numeric_result(r, FMT_INTEGER, 20);
      break;
    }
    case kDateCall: case kTimeCall: case kTimestampCall: {
      const builtin_slot& value = a[0];
      // The class that can be converted besides characters and numbers: a timestamp gives a date
      // or a time, and a date gives a timestamp.
      const std::uint16_t also = number == kTimestampCall ? kDate : kTimestamp;
      if (given(value)) {
        const bool valid = !value.figurative && !is_float(value) &&
                           (whole(value) || (value.category & (kCharacter | also)) != 0);
        if (!valid) {
          refuse(c, number == kDateCall ? rpgmsg::kDateValue : number == kTimeCall ? rpgmsg::kTimeValue : rpgmsg::kTimestampValue,
                 value);
        }
      }
      if (given(a[1])) {
        const format_word_member* word = format_word_of(a[1]);
        bool suits = false;
        if (word != nullptr) {
          if (number == kDateCall) suits = (word->flags & kWordDate) != 0;
          else if (number == kTimeCall) suits = (word->flags & kWordTime) != 0;
          else suits = word->format == kFormatIso || word->format == kFormatIso0;
        }
        if (!suits) {
          refuse(c, number == kDateCall ? rpgmsg::kDateFormat : number == kTimeCall ? rpgmsg::kTimeFormat
                                                                                    : rpgmsg::kArgTimestampFormat,
                 a[1]);
        } else if (number != kTimestampCall) {
          check_written_separator(c, a[1], *word, number == kDateCall);
          // The comparison of format and value runs only when nothing has been refused so far, so
          // that a wrong value or separator does not lead to further messages.
          if (c.status == 0) check_format_of_value(c, number, value, a[1], *word);
        }
        if (suits && given(value) && !value.figurative && value.category == also) {
          // A date, time or timestamp value already has its format.
          report(c, number == kDateCall ? rpgmsg::kDateFormatOfTimestamp
                                        : number == kTimeCall ? rpgmsg::kTimeFormatOfTimestamp : rpgmsg::kTimestampFormatOfDate,
                 a[1]);
        }
      }
      if (c.status == 0) check_value_length(c, number, value, given(a[1]) ? format_word_of(a[1]) : nullptr);
      r.category = number == kDateCall ? kDate : number == kTimeCall ? kTime : kTimestamp;
      // These are the text lengths in *ISO form: 10 for a date, 8 for a time and 26 for a
      // timestamp with microseconds.
      r.length = number == kDateCall ? 10 : number == kTimeCall ? 8 : 26;
      break;
    }
    default:
      // Durations, look-ups and the rest: the value is not judged here.
      if (number >= kMseconds && number <= kYears) {
        // A duration: a number of units that a date, time or timestamp adds.
        if (!whole(a[0])) refuse(c, rpgmsg::kDurationArg, a[0]);
        r.category = kDuration;
        // The format of a duration holds its unit, computed from the distance to kMseconds. The
        // unit constants from kDurMSeconds on must therefore keep the same order as the built-in
        // numbers.
        r.format = static_cast<std::uint8_t>(kDurMSeconds + (number - kMseconds));  // the unit
        r.length = a[0].length;
        r.dimensions = a[0].dimensions;
        break;
      }
      if (number >= kLookup && number <= kLookupLt) {
        lookup_call(c, number, a, r);
        break;
      }
      if (number >= kTlookup && number <= kTlookupLt) {
        table_lookup_call(c, number, a, r);
        break;
      }
      return 3;
  }
  (void)kObject;
  // A call is computed only when all its arguments were accepted. The value's own attributes then
  // replace the general ones, so an enclosing call sees a constant and can apply its range checks
  // to it. If the value cannot be described, the attributes worked out above remain.
  if (c.status == 0) {
    if (dict_entry* value = fold_builtin_call(number, a)) {
      builtin_slot folded;
      if (builtin_slot_of(value, r.span, folded)) {
        folded.dimensions = 0;
        r = folded;
      }
    }
  }
  return c.status;
}

// Returns 0 when the text is in order, 1 when it is not enclosed in shift-out and shift-in, 2 for
// a shift character where none is allowed, and 3 when the shifts do not pair up. Rule 0x01 asks
// for the enclosing pair and leaves it out of the scan; rule 0x02 allows shifts inside. Empty text
// fails the first rule and passes without it.
int check_shift_characters(const unsigned char* text, std::size_t length, int rules) {
  std::size_t from = 0, to = length;
  if (rules & 0x01) {
    if (length < 2 || !is_shift_out(text[0]) || !is_shift_in(text[length - 1])) return 1;
    from = 1;
    to = length - 1;
  }
  bool double_byte = false;
  for (std::size_t i = from; i < to;) {
    const unsigned char ch = text[i];
    if (is_shift_char(ch)) {
      if (!(rules & 0x02)) return 2;
      // A shift-out in double-byte text or a shift-in in single-byte text changes nothing and so
      // breaks the pairing.
      if (is_shift_out(ch) == double_byte) return 3;
      double_byte = is_shift_out(ch);
      ++i;
      continue;
    }
    // Double-byte characters are passed over two bytes at a time, so their second byte is not
    // mistaken for a shift character.
    i += double_byte ? 2 : 1;
  }
  return double_byte ? 3 : 0;
}

// Such an indicator has a data class of 0, for which type_class_category would give no class.
// field_category therefore asks this first and makes it a character value.
bool is_numbered_indicator(const field_member& f) {
  return (f.item_flags & ITEM_NAMED_INDICATOR) != 0 && f.shape != SHAPE_ARRAY && f.data_class == 0;
}

std::uint16_t field_category(const field_member& f) {
  return is_numbered_indicator(f) ? kCharacter : type_class_category(f.data_class);
}

// A result of 0 means that the class cannot be used in an expression, and builtin_slot_of then
// returns false for the field.
std::uint16_t type_class_category(int data_class) {
  switch (data_class) {
    case CLASS_NUMERIC: return kNumeric;
    case CLASS_CHARACTER: return kCharacter;
    case CLASS_GRAPHIC: return kGraphic;
    case CLASS_POINTER: return kPointer;
    case CLASS_DATE: return kDate;
    case CLASS_TIME: return kTime;
    case CLASS_TIMESTAMP: return kTimestamp;
    case CLASS_PROCPTR: return kProcPointer;
    case CLASS_UCS2: return kUcs2;
    default: return 0;
  }
}

}  // namespace rpgcheck
