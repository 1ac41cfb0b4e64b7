// Values of built-in calls known while verifying: a call whose arguments are
// literals (the element count of %ELEM and the byte size of %SIZE as well)
// becomes the literal of its value, which the call entry designates, so that
// keywords such as DIM and named constants read it like any literal.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/constantcalls.h"
#include "rpg/rpgcheck/core/editwords.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

dict_entry* number_literal_entry(long long value) {
  const std::string text = std::to_string(value);
  dict_entry* e = lookup_symbol(text.data(), static_cast<std::uint16_t>(text.size()), NUMERIC_LITERAL);
  if (e == nullptr) return nullptr;
  if ((e->flags & ANALYSED) == 0) {
    literal_member& m = literal_of(e);
    m = literal_member{};
    std::size_t digits = text.size() - (value < 0 ? 1 : 0);
    m.digits = static_cast<std::uint16_t>(digits);
    m.value_length = static_cast<std::uint32_t>(digits);
    if (value < 0) m.marks |= kLitNegative;
    if (value == 0) m.marks |= kLitZero;
    if (value == 1) m.marks |= kLitOne;
    e->flags |= ANALYSED;
  }
  analyse_numeric_literal(e);
  e->flags |= DEFINED;
  return e;
}

void set_folded_result(dict_entry* call, dict_entry* literal, bool small_value) {
  if (call == nullptr || literal == nullptr) return;
  builtin_member& b = call->builtin();
  b.designates = 1;
  b.designated = literal;
  b.result_flags |= kValueDesignates | kValueConstant;
  if (!small_value) return;
  long double value = 0;
  if (literal_number_value(literal, value) && value >= 0 && value <= 32767) {
    b.result_flags |= kValueSmall;
    b.words[kSmallValueWord] = static_cast<std::uint32_t>(value);
  } else {
    b.result_flags |= kValueTooLarge;
  }
}

dict_entry* fold_elem(dict_entry* argument) {
  dict_entry* e = resolve_alias_entry(argument);
  if (e == nullptr || e->type != FIELD_NAME) return nullptr;
  const def_info* i = find_info(e);
  if (i == nullptr) return nullptr;
  const field_member& f = e->field();
  long long count = 0;
  if (f.shape == SHAPE_AGGREGATE && (i->ds_marks & DS_MULTIPLE) != 0) {
    count = i->occurs;
  } else if (i->dim_count > 0) {
    count = 1;
    for (int d = 0; d < i->dim_count; ++d) count *= i->dims[d];
  }
  return count > 0 ? number_literal_entry(count) : nullptr;
}

dict_entry* fold_size(dict_entry* argument, bool all) {
  dict_entry* e = resolve_alias_entry(argument);
  if (e == nullptr || e->type == NUMERIC_LITERAL) return nullptr;
  if ((e->flags & DEFINED) == 0 && e->type == FIELD_NAME) {
    // A structure not yet defined has the length its statement gives.
    const def_info* i = find_info(e);
    if (e->field().shape != SHAPE_AGGREGATE || i == nullptr || i->stated_length == 0 || all) return nullptr;
    return number_literal_entry(i->stated_length);
  }
  long long size = entry_byte_size(e, 0);
  if (size <= 0) return nullptr;
  if (all && e->type == FIELD_NAME) {
    const def_info* i = find_info(e);
    if (i == nullptr) return nullptr;
    if (e->field().shape == SHAPE_AGGREGATE && (i->ds_marks & DS_MULTIPLE) != 0) size *= i->occurs;
    for (int d = 0; d < i->dim_count; ++d) {
      if (i->dims[d] == 0) return nullptr;
      size *= i->dims[d];
    }
  }
  return number_literal_entry(size);
}

namespace {

// Where a character value stands between its shift characters: a section
// begins at a shift-out and ends at a shift-in that follows whole
// double-byte characters; a shift-in byte inside a character is data.
struct double_byte_state {
  bool inside = false;
  std::size_t bytes = 0;  // since the section's shift-out
  void step(char ch) {
    if (!inside) {
      if (is_shift_out(ch)) inside = true, bytes = 0;
    } else if (is_shift_in(ch) && bytes % 2 == 0) {
      inside = false;
    } else {
      ++bytes;
    }
  }
};

// The value of a character literal: outside double-byte sections a doubled
// apostrophe counts once; inside one every byte is its own, the shift
// characters counting as characters. False for any other entry.
bool char_value(dict_entry* entry, std::string& value) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || e->type != CHAR_LITERAL || e->namelen < 2 || e->name[0] != '\'') return false;
  value.clear();
  double_byte_state section;
  for (std::uint16_t i = 1; i + 1 < e->namelen; ++i) {
    const char ch = e->name[i];
    const bool single = !section.inside;
    section.step(ch);
    value += ch;
    if (single && ch == '\'' && i + 2 < e->namelen && e->name[i + 1] == '\'') ++i;
  }
  return true;
}

// The source text of a character value: apostrophes outside double-byte
// sections are doubled, those inside a section (bytes of its characters)
// are not. A value whose shift-out was cut off reads as single-byte text.
std::string char_literal_text(const std::string& value) {
  std::string text = "'";
  double_byte_state section;
  for (char ch : value) {
    const bool single = !section.inside;
    section.step(ch);
    text += ch;
    if (single && ch == '\'') text += '\'';
  }
  return text + "'";
}

// A whole number literal's value; false for anything else.
bool whole_value(dict_entry* entry, long long& value) {
  long double v = 0;
  dict_entry* e = resolve_alias_entry(entry);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || e->type != NUMERIC_LITERAL) return false;
  const literal_member& m = literal_of(e);
  if ((m.marks & kLitFloat) != 0 || m.decimals != 0 || m.digits > 18) return false;
  if (!literal_number_value(e, v)) return false;
  value = static_cast<long long>(v);
  return true;
}

bool is_literal_entry(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  return e != nullptr && e->type >= CHAR_LITERAL && e->type <= UCS2_LITERAL;
}

// A string literal's value as units of its kind: the characters of a
// character literal, the digit pairs of a hexadecimal one, the byte pairs of
// a graphic one and the digit groups of a UCS-2 one.
struct literal_units {
  int type = 0;
  std::vector<std::string> units;
};

bool units_of(dict_entry* entry, literal_units& out) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr) return false;
  out.type = e->type;
  out.units.clear();
  const std::string text(e->name, e->namelen);
  std::size_t from = 0, width = 0, closing = 0;
  switch (e->type) {
    case CHAR_LITERAL: {
      std::string value;
      if (!char_value(e, value)) return false;
      for (char ch : value) out.units.emplace_back(1, ch);
      return true;
    }
    case HEX_LITERAL: from = 2, width = 2, closing = 1; break;
    case UCS2_LITERAL: from = 2, width = 4, closing = 1; break;
    case GRAPHIC_LITERAL: from = 3, width = 2, closing = 2; break;
    default: return false;
  }
  if (text.size() < from + closing || (text.size() - from - closing) % width != 0) return false;
  for (std::size_t i = from; i + closing < text.size(); i += width) out.units.push_back(text.substr(i, width));
  return true;
}

// A hexadecimal value as the characters of its bytes.
void as_characters(literal_units& v) {
  if (v.type != HEX_LITERAL) return;
  for (std::string& unit : v.units) unit = hex_literal_bytes(unit);
  v.type = CHAR_LITERAL;
}

// The bytes of a value: hexadecimal and UCS-2 digits converted, a
// graphic literal's byte pairs as written.
std::string literal_bytes(const literal_units& v) {
  std::string bytes;
  const bool digits = v.type == HEX_LITERAL || v.type == UCS2_LITERAL;
  for (const std::string& unit : v.units) bytes += digits ? hex_literal_bytes(unit) : unit;
  return bytes;
}

bool blank_unit(int type, const std::string& unit) {
  switch (type) {
    case CHAR_LITERAL: return unit == " ";
    case HEX_LITERAL: return unit == "40";
    case UCS2_LITERAL: return unit == "0020";
    case GRAPHIC_LITERAL: return unit == "\x81\x40" || unit == "  ";
    default: return false;
  }
}

// The literal entry of units from..from+count of a value of the type.
dict_entry* units_literal(int type, const std::vector<std::string>& units, std::size_t from, std::size_t count) {
  std::string body;
  for (std::size_t i = from; i < from + count && i < units.size(); ++i) body += units[i];
  if (type == CHAR_LITERAL) return char_literal_entry(body);
  std::string text;
  std::uint32_t value_length = 0;
  switch (type) {
    case HEX_LITERAL: text = "X'" + body + "'"; value_length = static_cast<std::uint32_t>(body.size()); break;
    case UCS2_LITERAL: text = "U'" + body + "'"; value_length = static_cast<std::uint32_t>(body.size()); break;
    case GRAPHIC_LITERAL:
      text = "G'\x1E" + body + "\x1F'";
      value_length = static_cast<std::uint32_t>(body.size() / 2);
      break;
    default: return nullptr;
  }
  if (text.size() > 0xFFFF) return nullptr;
  dict_entry* e = lookup_symbol(text.data(), static_cast<std::uint16_t>(text.size()), type);
  if (e == nullptr) return nullptr;
  if ((e->flags & ANALYSED) == 0) {
    literal_member& m = literal_of(e);
    m = literal_member{};
    m.value_length = value_length;
    e->flags |= ANALYSED;
  }
  e->flags |= DEFINED;
  return e;
}

// The string literal a %GRAPH or %UCS2 converts (through a named constant),
// with the message that the conversion is left to the host; null for
// anything else.
dict_entry* converted_literal(dict_entry* argument) {
  dict_entry* e = resolve_alias_entry(argument);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || !(e->type == CHAR_LITERAL || e->type == HEX_LITERAL || e->type == GRAPHIC_LITERAL ||
                        e->type == UCS2_LITERAL))
    return nullptr;
  issue_message(rpgmsg::kGraphicConverted, 0, 0, current_statement_number(), 0, nullptr);
  return e;
}

// %GRAPH of a literal: a graphic literal of the right length whose
// characters are double-byte blanks, since the conversion tables live on
// the host. A graphic literal is its own value.
dict_entry* fold_graph(dict_entry* argument) {
  dict_entry* e = converted_literal(argument);
  if (e == nullptr || e->type == GRAPHIC_LITERAL) return e;
  const long long bytes = entry_byte_size(e, 0);
  const long long n = std::max(0LL, e->type == UCS2_LITERAL ? bytes : bytes - 2);
  std::vector<std::string> blanks(static_cast<std::size_t>(n / 2), std::string("\x81\x40"));
  return units_literal(GRAPHIC_LITERAL, blanks, 0, blanks.size());
}

// %UCS2 of a literal: a UCS-2 literal of the right length whose characters
// are blanks, since the conversion tables live on the host; a character or
// hexadecimal byte and a graphic byte pair each give one character. A UCS-2
// literal is its own value.
dict_entry* fold_ucs2(dict_entry* argument) {
  dict_entry* e = converted_literal(argument);
  if (e == nullptr || e->type == UCS2_LITERAL) return e;
  const long long bytes = std::max(0LL, static_cast<long long>(entry_byte_size(e, 0)));
  const long long characters = e->type == GRAPHIC_LITERAL ? bytes / 2 : bytes;
  std::vector<std::string> blanks(static_cast<std::size_t>(characters), std::string("0020"));
  return units_literal(UCS2_LITERAL, blanks, 0, blanks.size());
}

// + of two string literals: a graphic or UCS-2 first operand gives a literal
// of its own type of at most 16,383 characters, a character or hexadecimal
// one a character literal of at most 65,535; what the second operand would
// add beyond the limit is cut off.
dict_entry* fold_concatenation(dict_entry* left, dict_entry* right) {
  literal_units first, second;
  if (!units_of(left, first) || !units_of(right, second)) return nullptr;
  const bool wide = first.type == GRAPHIC_LITERAL || first.type == UCS2_LITERAL;
  if (wide ? second.type != first.type : (second.type != CHAR_LITERAL && second.type != HEX_LITERAL)) return nullptr;
  if (!wide) {
    as_characters(first);
    as_characters(second);
  }
  const std::size_t limit = wide ? 16383 : 65535;
  const std::size_t taken = std::min(second.units.size(), limit - std::min(limit, first.units.size()));
  first.units.insert(first.units.end(), second.units.begin(), second.units.begin() + static_cast<std::ptrdiff_t>(taken));
  return units_literal(wide ? first.type : CHAR_LITERAL, first.units, 0, first.units.size());
}

// The remainder of a division whose quotient is rounded down: it takes the
// divisor's sign.
long long floor_remainder(long long x, long long y) {
  const long long r = x % y;
  return r != 0 && ((r < 0) != (y < 0)) ? r + y : r;
}

// %ABS of a negative literal: the literal written without its "-".
dict_entry* fold_abs(dict_entry* literal) {
  dict_entry* e = resolve_alias_entry(literal);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || e->type != NUMERIC_LITERAL) return nullptr;
  if ((literal_of(e).marks & kLitNegative) == 0 || e->namelen < 2 || e->name[0] != '-') return e;
  dict_entry* positive = lookup_symbol(e->name + 1, static_cast<std::uint16_t>(e->namelen - 1), NUMERIC_LITERAL);
  if (positive == nullptr) return nullptr;
  if ((positive->flags & ANALYSED) == 0) {
    literal_member m = literal_of(e);
    m.marks = static_cast<std::uint8_t>(m.marks & ~kLitNegative);
    if ((m.marks & kLitFloat) != 0) m.value = -m.value;
    m.integer_marks = 0;  // the fits of the value without its sign
    literal_of(positive) = m;
    positive->flags |= ANALYSED;
  }
  analyse_numeric_literal(positive);
  positive->flags |= DEFINED;
  return positive;
}

}  // namespace

dict_entry* char_literal_entry(const std::string& value) {
  const std::string text = char_literal_text(value);
  if (text.size() > 0xFFFF) return nullptr;
  dict_entry* e = lookup_symbol(text.data(), static_cast<std::uint16_t>(text.size()), CHAR_LITERAL);
  if (e == nullptr) return nullptr;
  if ((e->flags & ANALYSED) == 0) {
    literal_member& m = literal_of(e);
    m = literal_member{};
    m.value_length = static_cast<std::uint32_t>(value.size());
    e->flags |= ANALYSED;
  }
  e->flags |= DEFINED;
  return e;
}

dict_entry* fold_operator(fold_operation operation, dict_entry* left, dict_entry* right) {
  long long x = 0, y = 0;
  if (operation == kFoldNegate) {
    if (!whole_value(right, x) || x == LLONG_MIN) return nullptr;
    return number_literal_entry(-x);
  }
  if (left == nullptr || right == nullptr) return nullptr;
  if (operation == kFoldAdd) {
    if (dict_entry* text = fold_concatenation(left, right)) return text;
  }
  // Only whole numbers: a value with decimal positions is left to run time
  // rather than folded without them.
  if (!whole_value(left, x) || !whole_value(right, y)) return nullptr;
  long long result = 0;
  bool overflow = false;
  switch (operation) {
    case kFoldAdd: overflow = __builtin_add_overflow(x, y, &result); break;
    case kFoldSubtract: overflow = __builtin_sub_overflow(x, y, &result); break;
    case kFoldMultiply: overflow = __builtin_mul_overflow(x, y, &result); break;
    default: return nullptr;
  }
  return overflow ? nullptr : number_literal_entry(result);
}

dict_entry* fold_builtin_call(int number, const std::vector<builtin_slot>& a) {
  constexpr int kSubst = 5, kTrim = 6, kTriml = 7, kTrimr = 8, kAbs = 10, kDecpos = 12, kLen = 16, kScan = 21,
                kReplace = 26, kDiv = 34, kRem = 35, kEditflt = 13, kEditc = 19, kEditw = 20, kGraph = 37, kUcs2 = 38;
  auto entry_of = [&](std::size_t i) { return i < a.size() && !a[i].omitted ? a[i].entry : nullptr; };
  auto omitted = [&](std::size_t i) { return i >= a.size() || a[i].omitted; };
  std::string first, second;
  long long x = 0, y = 0;
  switch (number) {
    case kLen: {
      // A fixed-length value has its length now; a varying one only at run time.
      dict_entry* e = entry_of(0);
      if (e == nullptr || a[0].varying || a[0].figurative) return nullptr;
      if (e->type != FIELD_NAME && !is_literal_entry(e)) return nullptr;
      if (is_literal_entry(e) && char_value(e, first)) return number_literal_entry(static_cast<long long>(first.size()));
      const std::uint32_t length = entry_char_length(e);
      return length > 0 || is_literal_entry(e) ? number_literal_entry(length) : nullptr;
    }
    case kDecpos: {
      dict_entry* e = entry_of(0);
      if (e == nullptr || (a[0].category & 0x2) == 0) return nullptr;
      return number_literal_entry(a[0].decimals);
    }
    case kAbs: {
      dict_entry* e = entry_of(0);
      if (!is_literal_entry(e) || !a[0].constant) return nullptr;
      return fold_abs(e);
    }
    case kGraph:
      return fold_graph(entry_of(0));
    case kDiv:
    case kRem:
      if (!whole_value(entry_of(0), x) || !whole_value(entry_of(1), y) || y == 0) return nullptr;
      if (number == kDiv) return number_literal_entry(x / y);
      return number_literal_entry(floor_remainder(x, y));
    case kUcs2:
      return fold_ucs2(entry_of(0));
    case kTrim:
    case kTriml:
    case kTrimr: {
      literal_units v;
      if (!units_of(entry_of(0), v)) return nullptr;
      std::size_t from = 0, to = v.units.size();
      if (number != kTrimr) {
        while (from < to && blank_unit(v.type, v.units[from])) ++from;
      }
      if (number != kTriml) {
        while (to > from && blank_unit(v.type, v.units[to - 1])) --to;
      }
      if (from == 0 && to == v.units.size()) {
        dict_entry* e = resolve_alias_entry(entry_of(0));
        return e != nullptr && e->type == CONSTANT_NAME ? e->constant().literal : e;
      }
      return units_literal(v.type, v.units, from, to - from);
    }
    case kSubst: {
      literal_units v;
      if (!units_of(entry_of(0), v) || !whole_value(entry_of(1), x) || x < 1) return nullptr;
      if (static_cast<std::size_t>(x) > v.units.size()) return nullptr;
      std::size_t length = v.units.size() - static_cast<std::size_t>(x - 1);
      if (!omitted(2)) {
        if (!whole_value(entry_of(2), y) || y < 1) return nullptr;
        length = std::min<std::size_t>(length, static_cast<std::size_t>(y));
      }
      return units_literal(v.type, v.units, static_cast<std::size_t>(x - 1), length);
    }
    case kScan: {
      // Search argument and source compared byte by byte, stepping by the
      // search argument's character width.
      literal_units what, where;
      if (!units_of(entry_of(0), what) || !units_of(entry_of(1), where)) return nullptr;
      const std::size_t unit = what.type == GRAPHIC_LITERAL || what.type == UCS2_LITERAL ? 2 : 1;
      const std::string needle = literal_bytes(what), source = literal_bytes(where);
      long long start = 1;
      if (!omitted(2) && (!whole_value(entry_of(2), start) || start < 1)) return nullptr;
      if (needle.empty() || static_cast<std::size_t>(start - 1) * unit > source.size()) return nullptr;
      for (std::size_t p = static_cast<std::size_t>(start - 1) * unit; p + needle.size() <= source.size(); p += unit)
        if (source.compare(p, needle.size(), needle) == 0) return number_literal_entry(static_cast<long long>(p / unit) + 1);
      return number_literal_entry(0);
    }
    case kReplace: {
      // A character or hexadecimal source gives a character value, whose
      // replacement is character or hexadecimal too; a graphic or UCS-2
      // source takes a replacement of its own type.
      literal_units with, source;
      if (!units_of(entry_of(0), with) || !units_of(entry_of(1), source)) return nullptr;
      if (source.type == CHAR_LITERAL || source.type == HEX_LITERAL) {
        if (with.type != CHAR_LITERAL && with.type != HEX_LITERAL) return nullptr;
        as_characters(with);
        as_characters(source);
      } else if (with.type != source.type) {
        return nullptr;
      }
      long long start = 1, length = static_cast<long long>(with.units.size());
      if (!omitted(2) && (!whole_value(entry_of(2), start) || start < 1)) return nullptr;
      if (!omitted(3) && (!whole_value(entry_of(3), length) || length < 0)) return nullptr;
      if (static_cast<std::size_t>(start - 1) > source.units.size()) return nullptr;
      const std::size_t head = static_cast<std::size_t>(start - 1);
      const std::size_t tail_from = std::min(source.units.size(), head + static_cast<std::size_t>(length));
      std::vector<std::string> value(source.units.begin(), source.units.begin() + static_cast<std::ptrdiff_t>(head));
      value.insert(value.end(), with.units.begin(), with.units.end());
      value.insert(value.end(), source.units.begin() + static_cast<std::ptrdiff_t>(tail_from), source.units.end());
      if (value.size() > 65535) value.resize(65535);
      return units_literal(source.type, value, 0, value.size());
    }
    case kEditc:
      return fold_editc(a);
    case kEditw:
      return fold_editw(a);
    case kEditflt: {
      // The 23-character float text of a literal; with DECEDIT(*JOBRUN) the
      // decimal character is known only at run time.
      dict_entry* e = entry_of(0) != nullptr ? resolve_alias_entry(entry_of(0)) : nullptr;
      if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
      if (e == nullptr || e->type != NUMERIC_LITERAL || compile_options().decedit_mode == 4) return nullptr;
      analyse_numeric_literal(e);
      return char_literal_entry(format_float8(literal_of(e).value, compile_options().decimal_point));
    }
    default:
      return nullptr;
  }
}

// The literal of a call's value when each argument is one literal or named
// constant ("%LEN('abc')" is 3); none otherwise. The arguments are first
// checked as those of a call in an expression: a refused one is reported at
// its place and the call has no value. The call entry is the built-in's, shared
// by every later call, so a refusal here does not mark it.
dict_entry* folded_call_value(dict_entry* call, const std::vector<dict_entry*>& arguments,
                              const std::vector<source_position>& places, const source_position& at) {
  const int number = call->builtin().number;
  std::vector<builtin_slot> slots;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    builtin_slot slot;
    if (arguments[i] == nullptr || !builtin_slot_of(arguments[i], i < places.size() ? places[i] : at, slot))
      return nullptr;
    slots.push_back(slot);
  }
  if (slots.empty()) return nullptr;
  // In a definition the day, month and year units of %DIFF need a date
  // among its two values; two timestamps take the smaller units only.
  constexpr int kDiff = 52, kDaysWord = 15, kYearsWord = 17;
  if (number == kDiff && slots.size() == 3 && slots[0].category == typeclass::kTimestamp &&
      slots[1].category == typeclass::kTimestamp && slots[2].entry != nullptr) {
    dict_entry* unit = resolve_alias_entry(slots[2].entry);
    if (unit != nullptr && unit->type == FIGURATIVE_NAME && entry_code(unit) >= kDaysWord &&
        entry_code(unit) <= kYearsWord) {
      const std::string name(unit->name, unit->namelen);
      const char* values[] = {name.c_str()};
      issue_message(rpgmsg::kDiffUnit, slots[2].span.column, slots[2].span.length, slots[2].span.statement, 1, values);
      return nullptr;
    }
  }
  // In a definition %CHAR converts graphic, UCS-2, date, time and timestamp
  // values only.
  constexpr int kChar = 27;
  constexpr std::uint16_t kCharDefinable = typeclass::kGraphic | typeclass::kUcs2 | typeclass::kDateTime;
  if (number == kChar && (slots[0].figurative || (slots[0].category & ~kCharDefinable) != 0 || slots[0].category == 0)) {
    const std::string name = slots[0].entry != nullptr ? std::string(slots[0].entry->name, slots[0].entry->namelen)
                                                       : std::string();
    const char* values[] = {name.c_str()};
    issue_message(rpgmsg::kCharArg, slots[0].span.column, slots[0].span.length, slots[0].span.statement, 1, values);
    return nullptr;
  }
  // %GRAPH without a graphic CCSID (CCSID(*GRAPH : *IGNORE)) has no value.
  constexpr int kGraph = 37;
  if (number == kGraph && compile_options().graphic_ccsid == -1) {
    issue_message(rpgmsg::kGraphIgnored, slots[0].span.column, slots[0].span.length, slots[0].span.statement, 0,
                  nullptr);
    return nullptr;
  }
  const builtin_entry* row = builtin_by_number(number);
  if (row != nullptr && row->name_argument == 0 && slots.size() <= static_cast<std::size_t>(row->max_args)) {
    std::vector<builtin_slot> all = slots;
    while (all.size() < static_cast<std::size_t>(row->max_args)) {
      builtin_slot omitted;
      omitted.omitted = true;
      omitted.span = at;
      all.push_back(omitted);
    }
    // In a definition %CHECK, %CHECKR and %XLATE may start one past their
    // string's end, which an expression refuses.
    constexpr int kCheck = 41, kCheckr = 42, kXlate = 51;
    const std::size_t start = number == kXlate ? 3 : 2, string = number == kXlate ? 2 : 1;
    if ((number == kCheck || number == kCheckr || number == kXlate) && start < all.size() && !all[start].omitted) {
      long long value = 0;
      if (whole_value(all[start].entry, value) && all[string].length != 0 && !all[string].varying &&
          value == static_cast<long long>(all[string].length) + 1)
        all[start].omitted = true;
    }
    builtin_slot result;
    result.span = at;
    const int status = builtin_result_attributes(number, all, result, 0);
    if (status >= 2) {
      return nullptr;
    }
    for (const builtin_slot& slot : slots)
      if (!slot.constant || slot.figurative) return nullptr;
    // An accepted call of constants was folded by its check.
    if (status == 0) return result.constant ? result.entry : nullptr;
  }
  for (const builtin_slot& slot : slots)
    if (!slot.constant || slot.figurative) return nullptr;
  return fold_builtin_call(number, slots);
}

}  // namespace rpgcheck
