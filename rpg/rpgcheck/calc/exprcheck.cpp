// Type rules of expression operators. The expression builder leaves the
// statement's operands in postfix order with operator markers between them;
// each operand pushes its attributes (category, format, dimensions, marks),
// each operator checks the slots below it and leaves its result in their
// place. Operands that are not yet defined (names from described files,
// definitions still waiting for another), calls, indexes and the other
// operand forms are not judged here: the walk stops at the first of them,
// so that nothing is reported on attributes that are not known.
#include "rpg/rpgcheck/calc/exprcheck.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/builtin/builtinresult.h"
#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/file/undefinedname.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/statuscodes.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

using namespace typeclass;

// Operator markers of the stream.
enum marker : int {
  kEnd = 0, kAssign = 1, kPlaceholder = 2, kAdd = 3, kSubtract = 4, kMultiply = 5, kDivide = 6, kPower = 7,
  kEqual = 8, kNotEqual = 9, kGreater = 10, kLess = 11, kGreaterEqual = 12, kLessEqual = 13, kNegate = 14,
  kUnaryPlus = 15, kNot = 16, kOrStart = 17, kOr = 18, kAndStart = 19, kAnd = 20, kSkip28 = 28, kSkip29 = 29,
  kOmitted = 21, kArgumentsOpen = 22, kArgumentStart = 23, kArgumentEnd = 24, kOmittedWord = 25,
  kArgumentsClose = 26, kPlainName = 32, kTargetStart = 34, kValueStart = 35, kForIndex = 47, kForStart = 48,
  kForBy = 49, kForIncrement = 50, kForDecrement = 51, kForTo = 52, kForUpTo = 53, kForDownTo = 54, kForEnd = 55,
  kReturnValue = 27, kSubstTargetForm = 30, kAfterTarget = 33, kStrTargetForm = 44, kLenTargetForm = 45, kOccurTargetForm = 56, kStatusCode = 57, kNoStatusCodes = 58, kEmptyArguments = 59,
};

constexpr int kOpcEvalr = 73;

struct slot {
  std::uint16_t category = 0;
  std::uint8_t format = 0;
  int dimensions = 0;
  bool figurative = false;
  int figurative_number = 0;
  bool literal = false;        // a literal, named constant or expression result
  bool zero_literal = false;
  bool varying = false;
  int decimals = 0;            // known for fields, literals and numeric results
  std::uint32_t digits = 0;    // numeric: the digits, when known (0 not known)
  std::uint32_t chars = 0;     // character, graphic, UCS-2: the length, when known
  std::int32_t ccsid = 0;      // graphic, UCS-2 operator result: its CCSID (0: the entry's)
  bool wide = false;           // an 8-byte integer or a hexadecimal literal
  bool precision_opened = false;  // an argument placeholder whose parameter set a precision
  bool table = false;
  bool field = false;          // a field that may be assigned
  bool call = false;           // a prototype: a call until its arguments end
  bool no_value = false;       // a call of a procedure that returns nothing
  bool called = false;         // the value of a prototyped call
  bool placeholder = false;    // stands for an argument being read
  bool omitted = false;        // *OMIT as an argument
  bool special = false;        // a special word (*ALL, *FILE ...): only ON-ERROR takes one
  bool length_target = false;  // %LEN(varying field) as a target
  bool string_target = false;  // %STR(pointer) as a target
  bool occurrence_target = false;  // %OCCUR(structure) as a target
  std::uint32_t occurrences = 0;
  bool restricted_pointer = false;  // the address of a CONST parameter, or a pointer moved from one
  int arguments = 0;
  dict_entry* entry = nullptr;
  source_position span{};
};

constexpr int kCallpOperation = 24;

// The decimal positions an intermediate result aims at: those of the
// target an expression is assigned or passed to, or of the conversion
// built-in it stands in.
struct precision {
  bool set = false;
  bool half_adjust = false;
  int decimals = 0;
};

// A message of the precision rules; issued once the expression was judged
// without an error.
struct precision_message {
  std::uint32_t message = 0;
  source_position at{};
  std::string value;
};

struct walk {
  std::vector<slot> stack;
  std::vector<precision> precisions{precision{}};
  std::vector<bool> conversions;  // open conversion calls: whether each set a precision
  std::vector<precision_message> pending;
  bool result_decimals = false;   // EXPROPTS(*RESDECPOS) or the R extender
  bool half_adjust = false;
  int status = 0;
  source_position operation{};
  std::vector<std::uint8_t> handled;  // the codes of the ON-ERROR statement
  int opcode = 0;
  bool free_form = false;
};

void close_precision(walk& w) {
  if (w.precisions.size() > 1) w.precisions.pop_back();
}

// The codes handled by the ON-ERRORs of each open MONITOR group.
std::vector<std::vector<std::uint8_t>>& monitor_groups() {
  static std::vector<std::vector<std::uint8_t>> groups;
  return groups;
}

// Expressions with an operand that no definition has reached when the
// statement is read (a field of a program-described input line, or one a
// later calculation defines): they are judged once the whole source is
// read, so that each statement is judged once, on known attributes.
struct deferred_walk {
  int operation = 0;
  unsigned extenders = 0;
  bool free_form = false;
  source_position at{};
  std::vector<operand_item> stream;
};
// Keyed by statement number; statements that share a line keep their order.
// The run's deferred walks (a part of the run context).
struct deferred_state {
  std::multimap<std::uint32_t, deferred_walk> walks;
};
std::multimap<std::uint32_t, deferred_walk>& deferred_walks() { return current_run().part<deferred_state>().walks; }

bool awaits_definition(dict_entry* written) {
  const dict_entry* e = resolve_alias_entry(written);
  if (e == nullptr || (e->flags & (DEFINED | IN_ERROR)) != 0 || e->namelen == 0) return false;
  return e->type == 0 || e->type == FIELD_NAME || e->type == CONSTANT_NAME || e->type == PROTOTYPE_NAME;
}

// The name an operand was written with; none for an operator's result.
std::string operand_name(const slot& s) {
  return s.entry != nullptr ? std::string(s.entry->name, s.entry->namelen) : std::string();
}

void report_with_name(std::uint32_t message, const source_position& at, const std::string& name) {
  const std::uint32_t statement = at.statement != 0 ? at.statement : current_statement_number();
  const char* value = name.c_str();
  issue_message(message, at.column, at.length, statement, name.empty() ? 0 : 1, name.empty() ? nullptr : &value);
}

void report_at(std::uint32_t message, const slot& s) {
  const std::uint32_t statement = s.span.statement != 0 ? s.span.statement : current_statement_number();
  issue_message(message, s.span.column, s.span.length, statement, 0, nullptr);
}

// The value of a literal's digits; -1 when it holds anything else.
long digits_value(const std::string& text) {
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool is_float(const slot& s) { return s.category == kNumeric && s.format == FMT_FLOAT; }
bool is_indicator(const slot& s) {
  return !s.figurative && (s.category & kCharacter) != 0 && s.format == FMT_INDICATOR;
}

std::uint16_t literal_category(int type) {
  switch (type) {
    case CHAR_LITERAL: return kCharacter;
    case HEX_LITERAL: return kStrings | kNumeric;
    case GRAPHIC_LITERAL: return kGraphic;
    case NUMERIC_LITERAL: return kNumeric;
    case DATE_LITERAL: return kDate;
    case TIME_LITERAL: return kTime;
    case TIMESTAMP_LITERAL: return kTimestamp;
    case UCS2_LITERAL: return kUcs2;
    default: return 0;
  }
}

constexpr int kMaxDigits = 30;

// A numeric literal has its own digits and decimals; a whole number that an
// integer width holds is an integer (unsigned when only an unsigned width
// does), others are packed. A hexadecimal literal used as a number is the
// numeric literal of its value, or an 8-byte unsigned integer when longer.
void describe_literal(dict_entry* e, slot& out) {
  if (e->type == CHAR_LITERAL || e->type == HEX_LITERAL || e->type == GRAPHIC_LITERAL || e->type == UCS2_LITERAL)
    out.chars = literal_of(e).value_length;
  if (e->type == HEX_LITERAL) {
    dict_entry* number = hex_literal_number(e);
    if (number == nullptr) {
      out.format = FMT_UNSIGNED;
      out.digits = 20;
      out.wide = true;
      return;
    }
    e = number;
  }
  if (e->type != NUMERIC_LITERAL) return;
  analyse_numeric_literal(e);
  const literal_member& l = literal_of(e);
  out.zero_literal = (l.marks & kLitZero) != 0;
  out.decimals = l.decimals;
  out.digits = std::max<std::uint32_t>(1, l.digits);
  if (l.marks & kLitFloat) out.format = FMT_FLOAT;
  else if (literal_is_integer(l)) out.format = (l.marks & kLitNegative) != 0 ? FMT_INTEGER : FMT_UNSIGNED;
  else if (literal_is_unsigned(l)) out.format = FMT_UNSIGNED;
  else out.format = FMT_PACKED;
}

// Whether an operand cannot be judged because no definition reached it (one
// the end of the run reports as not defined) or it is in error: a
// prototype's or procedure interface's parameter is described by its
// prototype, and is not reported.
bool unusable_operand(dict_entry* written) {
  dict_entry* e = resolve_alias_entry(written);
  if (e == nullptr || e->type == BUILTIN_CALL) return false;
  if (e->type == FIELD_NAME && (e->field().item_flags & ITEM_PARAMETER) != 0) return false;
  if ((e->flags & IN_ERROR) != 0) return true;
  // A procedure called before it begins is defined when it begins.
  return (e->flags & DEFINED) == 0 && e->type != PROTOTYPE_NAME && is_undefined_name(e);
}

// The attributes of an operand; false when they are not known.
bool operand_slot(dict_entry* written, const source_position& span, slot& out) {
  dict_entry* e = resolve_alias_entry(written);
  if (e == nullptr || (e->flags & IN_ERROR) != 0) return false;
  out.entry = e;
  out.span = span;
  if (e->type == FIGURATIVE_CONSTANT) {
    out.category = kAnything;
    out.figurative = true;
    out.figurative_number = entry_code(e);
    return true;
  }
  if (e->type == CONSTANT_NAME) {
    dict_entry* value = e->constant().literal;
    if (value == nullptr || (e->flags & DEFINED) == 0) return false;
    out.category = literal_category(value->type);
    out.literal = true;
    describe_literal(value, out);
    return out.category != 0;
  }
  if (e->type >= CHAR_LITERAL && e->type <= UCS2_LITERAL) {
    out.category = literal_category(e->type);
    out.literal = true;
    describe_literal(e, out);
    return out.category != 0;
  }
  if (e->type == FIGURATIVE_NAME) {
    out.special = true;
    return true;
  }
  if (e->type == PROTOTYPE_NAME) {
    if ((e->flags & DEFINED) == 0) return false;
    out.call = true;
    return true;
  }
  if (e->type != FIELD_NAME || (e->flags & DEFINED) == 0) return false;
  const field_member& f = e->field();
  if (f.shape == SHAPE_AGGREGATE) {
    out.category = kCharacter;
  } else {
    out.category = field_category(f);
    if (out.category == 0) return false;
  }
  out.format = f.intfmt;
  out.varying = f.intfmt == FMT_VARYING;
  if ((out.category & kStrings) != 0 && f.shape != SHAPE_AGGREGATE) out.chars = is_numbered_indicator(f) ? 1 : f.length;
  if (out.category == kNumeric) {
    out.decimals = f.decimals;
    out.digits = f.length;
    out.wide = (f.intfmt == FMT_INTEGER || f.intfmt == FMT_UNSIGNED) && f.length >= 20;
  }
  out.table = f.shape == SHAPE_TABLE;
  out.field = true;
  if (f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE) {
    const def_info* info = find_info(e);
    out.dimensions = info != nullptr && info->dim_count > 0 ? info->dim_count : 1;
  }
  if ((f.item_flags & ITEM_NAMED_INDICATOR) != 0 && out.category == kCharacter) out.format = FMT_INDICATOR;
  return true;
}

source_position joined(const source_position& a, const source_position& b) {
  if (a.statement == 0) return b;
  if (b.statement == 0 || a.statement != b.statement) return a;
  const int start = std::min(a.column, b.column);
  const int end = std::max(a.column + a.length, b.column + b.length);
  return source_position{a.statement, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start)};
}

// The result of an operator over the slots it consumed.
slot result_of(const slot& left, const slot* right, std::uint16_t category, std::uint8_t format) {
  slot o;
  o.category = category;
  o.format = format;
  o.literal = true;
  o.span = right != nullptr ? joined(left.span, right->span) : left.span;
  o.dimensions = right != nullptr ? std::max(left.dimensions, right->dimensions) : left.dimensions;
  return o;
}

void refuse(walk& w, std::uint32_t message, const slot& at) {
  report_at(message, at);
  w.status = std::max(w.status, 2);
}

// Whether a field is a structure that a file names by INDDS, or one of its
// subfields: its indicators take '0' and '1' only.
bool in_indicator_structure(const slot& t) {
  dict_entry* e = t.field && t.entry != nullptr ? resolve_alias_entry(t.entry) : nullptr;
  if (e == nullptr || e->type != FIELD_NAME || (t.category & kCharacter) == 0) return false;
  for (dict_entry* structure : {e, e->field().owner}) {
    if (structure == nullptr) continue;
    for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file) {
      dict_entry* named = details_of(file).indds;
      if (named != nullptr && resolve_alias_entry(named) == structure) return true;
    }
  }
  return false;
}

// Whether a character literal holds only '0' and '1' between its quotes.
bool indicator_characters(const dict_entry* literal) {
  if (literal->namelen < 3) return false;
  for (std::uint16_t i = 1; i + 1 < literal->namelen; ++i) {
    if (literal->name[i] != '0' && literal->name[i] != '1') return false;
  }
  return true;
}

// Half adjust rounds away decimal positions the target cannot keep; a
// value with no more decimal positions than the target loses none.
void check_half_adjust_useful(walk& w, const slot& target, const slot& v, const source_position& at) {
  if (target.category != kNumeric || is_float(target) || v.category != kNumeric || is_float(v) || v.digits == 0 ||
      v.figurative || target.decimals < v.decimals)
    return;
  w.pending.push_back(precision_message{rpgmsg::kHalfAdjustUseless, at, std::string()});
}

// Whether a string value converts into a string target (or compares with a
// string) of another type: UCS-2 into character or graphic, and back;
// character and graphic do not convert into each other.
bool string_converts(const slot& t, const slot& v) {
  if ((t.category & kStrings) == 0 || (v.category & kStrings) == 0) return false;
  return ((t.category | v.category) & kUcs2) != 0;
}

void assignment(walk& w, const slot& t, const slot& v, int operation, bool half_adjust) {
  if ((t.category & v.category) == 0 && !string_converts(t, v)) {
    refuse(w, rpgmsg::kNoSharedCategory, v);
  } else if (operation == kOpcEvalr &&
             (t.string_target || (t.entry != nullptr && t.field && ((t.category & kStrings) == 0 || t.varying)))) {
    refuse(w, rpgmsg::kEvalrTarget, t);
  } else if (t.figurative || (t.literal && !t.length_target && !t.occurrence_target && !t.string_target)) {
    refuse(w, rpgmsg::kTargetNotField, t);
  } else if (t.length_target) {
    // A length is a whole number; *ZEROS is one.
    if ((v.figurative && v.figurative_number != 4) || (!v.figurative && (v.category != kNumeric || is_float(v) || v.decimals != 0)))
      refuse(w, rpgmsg::kLenValue, t);
  } else if (t.occurrence_target) {
    bool ok = !v.figurative && v.category == kNumeric && !is_float(v) && v.decimals == 0 && !v.zero_literal;
    dict_entry* value = v.entry != nullptr && v.entry->type == CONSTANT_NAME ? v.entry->constant().literal : v.entry;
    if (ok && value != nullptr && value->type == NUMERIC_LITERAL) {
      const std::string text(value->name, value->namelen);
      const long number = digits_value(text);
      ok = (literal_of(value).marks & kLitNegative) == 0 && text.size() <= 5 && number >= 0 &&
           number <= std::min<long>(65535, static_cast<long>(t.occurrences));
    }
    if (!ok) refuse(w, rpgmsg::kOccurValue, t);
  } else if (v.restricted_pointer) {
    report_at(rpgmsg::kRestrictedPointerAssigned, v);
  } else if ((v.category & (kGraphic | kUcs2)) != 0 && !v.figurative && (v.category & kCharacter) == 0) {
    // Graphic and UCS-2 values are converted by CCSID.
  } else if (is_indicator(t)) {
    // An indicator takes '0' or '1'; a literal shows which it is.
    dict_entry* value = v.entry != nullptr && v.entry->type == CONSTANT_NAME ? v.entry->constant().literal : v.entry;
    if (value != nullptr && value->type == CHAR_LITERAL && !v.figurative &&
        !(value->namelen == 3 && (value->name[1] == '0' || value->name[1] == '1'))) {
      const std::string name = operand_name(t);
      report_with_name(rpgmsg::kNotIndicatorValue, t.span, name);
      w.status = std::max(w.status, 2);
    }
  } else if (in_indicator_structure(t)) {
    dict_entry* value = v.entry != nullptr && v.entry->type == CONSTANT_NAME ? v.entry->constant().literal : v.entry;
    if (value != nullptr && value->type == CHAR_LITERAL && !v.figurative && !indicator_characters(value)) {
      report_with_name(rpgmsg::kNotIndicatorValue, t.span, std::string(t.entry->name, t.entry->namelen));
      w.status = std::max(w.status, 2);
    }
  } else if (v.figurative && v.figurative_number == kFigurativeAllLiteral && is_float(t)) {
    refuse(w, rpgmsg::kAllLiteralFloat, v);
  } else if (v.dimensions > t.dimensions) {
    refuse(w, rpgmsg::kMoreDimensions, t);
  } else if (half_adjust && v.category != kNumeric && !v.figurative) {
    report_at(rpgmsg::kHalfAdjustNotNumeric, t);
    w.status = std::max(w.status, 1);
  } else if (half_adjust && is_float(t)) {
    report_at(rpgmsg::kHalfAdjustFloat, t);
    w.status = std::max(w.status, 1);
  } else if (half_adjust) {
    check_half_adjust_useful(w, t, v, t.span);
  }
}

// RETURN: the value must suit the procedure's return value.
void return_value(walk& w, const slot& definition, const slot& v, bool half_adjust) {
  if ((definition.category & v.category) == 0 && !((definition.category & kStrings) && (v.category & kStrings))) {
    refuse(w, rpgmsg::kReturnValueType, v);
  } else if (v.restricted_pointer) {
    report_at(rpgmsg::kRestrictedPointerAssigned, v);
  } else if (half_adjust && definition.category != kNumeric) {
    report_at(rpgmsg::kHalfAdjustNotNumeric, v);
    w.status = std::max(w.status, 1);
  } else if (half_adjust && is_float(definition)) {
    report_at(rpgmsg::kHalfAdjustFloat, v);
    w.status = std::max(w.status, 1);
  } else if (half_adjust) {
    check_half_adjust_useful(w, definition, v, v.span);
  }
}

// A pointer moves by whole bytes: a float or decimal offset is a warning.
void check_pointer_offset(walk& w, const slot& offset) {
  if (!is_float(offset) && offset.decimals == 0) return;
  const std::string name = operand_name(offset);
  report_with_name(rpgmsg::kPointerOffset, offset.span, name);
  w.status = std::max(w.status, 1);
}

// A date moves by days, months or years, a time by seconds, minutes or
// hours; a timestamp by any duration (the unit rides in the format).
slot moved_by_duration(walk& w, const slot& l, const slot& r) {
  const int data_class = l.category == kDate ? kClassDate : l.category == kTime ? kClassTime : kClassTimestamp;
  if (r.format >= kDurMSeconds && r.format <= kDurYears && duration_suits_class(r.format, data_class) != 1)
    refuse(w, l.category == kDate ? rpgmsg::kDateDurationUnit : rpgmsg::kTimeDurationUnit, r);
  return result_of(l, &r, l.category, 0);
}

// The CCSID of a graphic or UCS-2 operand: a field's own, a literal's (or
// a named constant's) the member's default for its kind; 0 when not known.
std::int32_t ccsid_of(const slot& s) {
  if (s.ccsid != 0) return s.ccsid;
  dict_entry* e = s.entry != nullptr ? resolve_alias_entry(s.entry) : nullptr;
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr) return 0;
  if (e->type == FIELD_NAME) return e->field().ccsid;
  if (e->type == GRAPHIC_LITERAL) return default_graphic_ccsid();
  if (e->type == UCS2_LITERAL) return default_ucs2_ccsid();
  return 0;
}

// A CCSID as a message shows it: the source's CCSID is *SRC.
std::string ccsid_text(std::int32_t ccsid) { return ccsid == -5 ? "*SRC" : std::to_string(ccsid); }

// Graphic or UCS-2 values of two CCSIDs cannot be joined or compared; a
// CCSID of 65,535, or one not known (0, -1), goes with any. A mismatch is
// reported at the right operand with both names and CCSIDs.
void check_ccsids(walk& w, const slot& l, const slot& r) {
  const std::int32_t a = ccsid_of(r), b = ccsid_of(l);
  auto free = [](std::int32_t c) { return c == 65535 || c == 0 || c == -1; };
  if (a == b || free(a) || free(b)) return;
  const std::string a_name = operand_name(r), b_name = operand_name(l);
  const std::string a_ccsid = ccsid_text(a), b_ccsid = ccsid_text(b);
  const char* values[] = {a_name.c_str(), a_ccsid.c_str(), b_name.c_str(), b_ccsid.c_str()};
  const std::uint32_t statement = r.span.statement != 0 ? r.span.statement : current_statement_number();
  // An operator's result has no name: the message then names nothing.
  const bool named = r.entry != nullptr && l.entry != nullptr;
  issue_message(rpgmsg::kCcsidMismatch, r.span.column, r.span.length, statement, named ? 4 : 0,
                named ? values : nullptr);
  w.status = std::max(w.status, 2);
}

bool integer_format(const slot& s) { return s.format == FMT_INTEGER || s.format == FMT_UNSIGNED; }

// The format of an arithmetic result: float when an operand is float,
// packed when one is zoned, packed or binary, else an integer of 20 digits
// (unsigned when both operands are).
slot numeric_result(const slot& l, const slot& r) {
  slot o = result_of(l, &r, kNumeric, FMT_PACKED);
  if (is_float(l) || is_float(r)) {
    o.format = FMT_FLOAT;
  } else if (integer_format(l) && integer_format(r)) {
    o.format = l.format == FMT_INTEGER || r.format == FMT_INTEGER ? FMT_INTEGER : FMT_UNSIGNED;
    o.digits = 20;
    o.wide = l.wide || r.wide;
  }
  return o;
}

// The digits and decimals of a packed intermediate result (at most 30
// digits): a sum keeps the larger decimals and one more integer digit than
// the larger operand, a product the digits and decimals of both operands, a
// quotient 30 digits with what its left operand's integer digits and its
// right operand's decimals leave. Decimal positions cut away to stay within
// 30 digits are reported once the expression is judged. Under
// EXPROPTS(*RESDECPOS) or the R extender the target's decimal positions
// (one more with half adjust) are kept.
void intermediate_precision(walk& w, int code, const slot& l, const slot& r, slot& o) {
  o.digits = 0;
  o.decimals = 0;
  if (l.digits == 0 || r.digits == 0) return;
  auto digits_of = [](const slot& s) {
    return s.wide || (integer_format(s) && s.digits >= 20) ? kMaxDigits : static_cast<int>(s.digits);
  };
  const int ld = digits_of(l), rd = digits_of(r);
  const precision& p = w.precisions.back();
  const bool target = w.result_decimals && p.set;
  const int kept_for_target = p.decimals + (p.half_adjust && p.decimals != kMaxDigits ? 1 : 0);
  int digits = 0, decimals = 0;
  bool lost = false;
  if (code == kDivide) {
    digits = kMaxDigits;
    decimals = kMaxDigits - (ld - l.decimals) - r.decimals;
    if (target && p.decimals >= decimals) {
      decimals = kept_for_target;
    } else if (decimals < 0) {
      decimals = 0;
      lost = true;
    }
  } else {
    if (code == kMultiply) {
      digits = ld + rd;
      decimals = l.decimals + r.decimals;
    } else {
      decimals = std::max(l.decimals, r.decimals);
      digits = std::max(ld - l.decimals, rd - r.decimals) + 1 + decimals;
    }
    if (digits > kMaxDigits) {
      int kept = std::max(0, decimals - (digits - kMaxDigits));
      if (target) kept = std::max(kept, std::min(kept_for_target, decimals));
      lost = kept < decimals && !(target && kept >= kept_for_target);
      decimals = kept;
      digits = kMaxDigits;
    }
  }
  o.digits = static_cast<std::uint32_t>(digits);
  o.decimals = decimals;
  if (lost) w.pending.push_back(precision_message{rpgmsg::kIntermediateDecimalsLost, r.span, std::to_string(decimals)});
}

// A numeric operator's result: its format, and for a packed result its
// intermediate digits and decimals. A quotient is float or packed, also one
// of two integers.
slot numeric_operation(walk& w, int code, const slot& l, const slot& r) {
  slot o = numeric_result(l, r);
  if (code == kDivide) {
    o.format = o.format == FMT_FLOAT || compile_options().fltdiv ? FMT_FLOAT : FMT_PACKED;
    o.digits = 0;
    o.wide = false;
  }
  if (o.format == FMT_PACKED) {
    intermediate_precision(w, code, l, r, o);
  }
  return o;
}

slot addition(walk& w, const slot& l, const slot& r) {
  if (l.figurative || r.figurative) {
    refuse(w, rpgmsg::kOperandsDoNotSuit, r);
    return result_of(l, &r, kNumeric, FMT_PACKED);
  }
  if ((l.category & kStrings) && (r.category & kStrings) && !(l.category == kNumeric || r.category == kNumeric)) {
    if ((l.category & r.category & (kGraphic | kUcs2)) != 0) check_ccsids(w, l, r);
    slot o = result_of(l, &r, static_cast<std::uint16_t>(l.category & kStrings), 0);
    o.varying = l.varying || r.varying;
    // A concatenation is as long as both, within the limit of its class.
    const std::uint32_t limit = (o.category & (kGraphic | kUcs2)) != 0 ? 16383 : 65535;
    if (l.chars != 0 && r.chars != 0) o.chars = std::min(limit, l.chars + r.chars);
    // The result has the right operand's CCSID; graphic values of two
    // CCSIDs joined to one of 65,535 keep 65,535.
    o.ccsid = ccsid_of(r);
    if (o.category == kGraphic && ccsid_of(l) == 65535) o.ccsid = 65535;
    return o;
  }
  if ((l.category & kNumeric) && (r.category & kNumeric)) return numeric_operation(w, kAdd, l, r);
  if (l.category == kPointer && r.category == kNumeric) {
    check_pointer_offset(w, r);
    slot o = result_of(l, &r, kPointer, 0);
    o.restricted_pointer = l.restricted_pointer;
    return o;
  }
  if (l.category == kDate && r.category == kTime) return result_of(l, &r, kTimestamp, 0);
  if ((l.category & kDateTime) != 0 && r.category == kDuration) return moved_by_duration(w, l, r);
  refuse(w, rpgmsg::kOperandsDoNotSuit, r);
  return result_of(l, &r, kNumeric, FMT_PACKED);
}

slot arithmetic(walk& w, int code, const slot& l, const slot& r) {
  if (l.figurative || r.figurative) {
    refuse(w, rpgmsg::kOperandsDoNotSuit, r);
    return result_of(l, &r, kNumeric, FMT_PACKED);
  }
  if ((l.category & kNumeric) && (r.category & kNumeric)) {
    if (code == kDivide && r.zero_literal) {
      report_at(rpgmsg::kDivideByLiteralZero, r);
      w.status = std::max(w.status, 2);
    }
    if (code == kPower) return result_of(l, &r, kNumeric, FMT_FLOAT);
    return numeric_operation(w, code, l, r);
  }
  if (code == kSubtract) {
    if (l.category == kPointer && r.category == kNumeric) {
      check_pointer_offset(w, r);
      slot o = result_of(l, &r, kPointer, 0);
      o.restricted_pointer = l.restricted_pointer;
      return o;
    }
    if (l.category == kPointer && r.category == kPointer) {
      slot o = result_of(l, &r, kNumeric, FMT_INTEGER);
      o.digits = 20;
      o.wide = true;
      return o;
    }
    if ((l.category & kDateTime) != 0 && r.category == kDuration) return moved_by_duration(w, l, r);
  }
  refuse(w, rpgmsg::kOperandsDoNotSuit, r);
  return result_of(l, &r, kNumeric, FMT_PACKED);
}

slot comparison(walk& w, int code, const slot& l, const slot& r) {
  slot o = result_of(l, &r, kCharacter, FMT_INDICATOR);
  const bool numeric_literal_l = l.literal && l.category == kNumeric;
  const bool numeric_literal_r = r.literal && r.category == kNumeric;
  if ((l.figurative && r.figurative) || (l.figurative && l.figurative_number != 4 && numeric_literal_r) ||
      (r.figurative && r.figurative_number != 4 && numeric_literal_l)) {
    refuse(w, rpgmsg::kOperandsDoNotSuit, l);
  } else if ((l.category & r.category) == 0 && !string_converts(l, r)) {
    refuse(w, rpgmsg::kOperandsDoNotSuit, r);
  } else if ((l.category & r.category & (kGraphic | kUcs2)) != 0 && !l.figurative && !r.figurative) {
    check_ccsids(w, l, r);
  } else if (l.figurative && l.figurative_number == kFigurativeAllLiteral && is_float(r)) {
    refuse(w, rpgmsg::kAllLiteralFloat, l);
  } else if (r.figurative && r.figurative_number == kFigurativeAllLiteral && is_float(l)) {
    refuse(w, rpgmsg::kAllLiteralFloat, r);
  } else if (code >= kGreater && l.category == kProcPointer && r.category == kProcPointer) {
    refuse(w, rpgmsg::kOrderedProcPointers, r);
  }
  return o;
}

// A call becomes the value its procedure returns; the arguments before
// the first optional parameter must have been passed.
bool take_return_value(walk& w, slot& c) {
  // The main procedure's own prototype names this program: a program cannot
  // call itself while it runs.
  if (current_calc().main_scope && c.entry == main_procedure_prototype() && prototype_is_program(c.entry)) {
    report_at(rpgmsg::kProgramCallsItself, c);
    w.status = std::max(w.status, 2);
  } else if (prototype_is_java_instance_method(c.entry) && c.arguments == 0) {
    // The object the method is called on comes first.
    report_with_name(rpgmsg::kJavaInstanceArgument, c.span, std::string(c.entry->name, c.entry->namelen));
    w.status = std::max(w.status, 2);
  } else if (static_cast<std::size_t>(c.arguments) < prototype_minimum_arguments(c.entry)) {
    report_at(rpgmsg::kTooFewArguments, c);
    w.status = std::max(w.status, 2);
  }
  dict_entry* value = prototype_return_value(c.entry);
  c.call = false;
  c.field = false;
  c.called = true;
  if (value == nullptr) {
    c.no_value = true;
    return true;
  }
  slot v;
  if (!operand_slot(value, c.span, v)) return false;
  v.span = c.span;
  v.field = false;
  v.literal = true;
  v.called = true;
  c = v;
  return true;
}

// A defined scalar field written with an index. A subfield that overlays
// another takes its elements from it, which the field does not record, so
// it is left alone.
bool indexed_scalar(const slot& s) {
  if (!s.field || s.dimensions != 0 || s.entry == nullptr || s.entry->type != FIELD_NAME ||
      (s.entry->flags & DEFINED) == 0 || s.entry->field().shape != SHAPE_SCALAR)
    return false;
  const def_info* info = find_info(s.entry);
  return info == nullptr || info->overlay_pos == 0;
}

// An index of an array: a positive whole number within the dimension.
void check_index(walk& w, const slot& array, const slot& index) {
  if (indexed_scalar(array)) {
    report_at(rpgmsg::kIndexOnScalar, index);
    w.status = std::max(w.status, 2);
    return;
  }
  if (array.arguments > array.dimensions) {
    report_at(rpgmsg::kTooManyIndexes, index);
    w.status = std::max(w.status, 2);
    return;
  }
  if (index.call || index.no_value || index.special || index.placeholder) return;
  bool bad = index.figurative || (index.category & kNumeric) == 0 || is_float(index) || index.zero_literal;
  dict_entry* value = index.entry != nullptr && index.entry->type == CONSTANT_NAME ? index.entry->constant().literal
                                                                                    : index.entry;
  if (!bad && value != nullptr && value->type == NUMERIC_LITERAL) {
    const def_info* info = find_info(array.entry);
    const long number = digits_value(std::string(value->name, value->namelen));
    const int at = array.arguments - 1;
    const long dimension = info != nullptr && at >= 0 && at < info->dim_count ? static_cast<long>(info->dims[at]) : 0;
    bad = (literal_of(value).marks & kLitNegative) != 0 || number < 0 || (dimension > 0 && number > dimension);
  }
  if (bad) {
    report_at(rpgmsg::kIndexRange, index);
    w.status = std::max(w.status, 2);
  }
}

// The characters (or digits) of a field times the elements of the
// dimensions it still has; 0 when not known.
std::uint64_t total_length(dict_entry* field, int remaining_dimensions) {
  dict_entry* e = resolve_alias_entry(field);
  if (e == nullptr || e->type != FIELD_NAME) return 0;
  std::uint64_t total = e->field().length;
  const def_info* info = find_info(e);
  if (remaining_dimensions > 0 && info != nullptr) {
    for (int i = std::max(0, info->dim_count - remaining_dimensions); i < info->dim_count; ++i) total *= info->dims[i];
  }
  return total;
}

// Whether a field passed by reference has the parameter's type: its class,
// CCSID, varying form, numeric format, date or time format, and (without
// *VARSIZE) at least the parameter's length.
bool same_type_by_reference(const slot& a, dict_entry* parameter, std::uint16_t parameter_class, bool varsize) {
  const field_member& f = parameter->field();
  const field_member& g = resolve_alias_entry(a.entry)->field();
  if ((a.category & parameter_class) == 0) return false;
  const bool aggregate = f.shape == SHAPE_AGGREGATE || g.shape == SHAPE_AGGREGATE;
  if ((parameter_class & kStrings) != 0 && !aggregate) {
    auto free = [](std::int32_t c) { return c == 65535 || c == 0 || c == -1; };
    if (f.ccsid != g.ccsid && !free(f.ccsid) && !free(g.ccsid)) return false;
    const bool f_varying = f.intfmt == FMT_VARYING, a_varying = g.intfmt == FMT_VARYING;
    if (f_varying != a_varying) return false;
    if (f_varying && !varsize && f.length != g.length) return false;
  } else if (parameter_class == kNumeric && !aggregate) {
    if (f.intfmt != g.intfmt || f.length != g.length || f.decimals != g.decimals) return false;
  } else if ((parameter_class & (kDate | kTime)) != 0 && !aggregate) {
    if (f.intfmt != g.intfmt || f.separator != g.separator) return false;
  }
  const def_info* info = find_info(parameter);
  const int f_dimensions = f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE ? (info != nullptr ? info->dim_count : 1) : 0;
  if (!varsize && ((parameter_class & kStrings) != 0 || f_dimensions > 0)) {
    const std::uint64_t need = total_length(parameter, f_dimensions), have = total_length(a.entry, a.dimensions);
    if (need != 0 && have != 0 && have < need) return false;
  }
  return true;
}

// An argument of a prototyped call against the parameter it is passed for:
// *OMIT only where the parameter takes it; a value or CONST parameter
// takes any value of its class; a parameter passed by reference takes a
// field that may be changed, of its type.
void check_argument(walk& w, const slot& c, const slot& a, std::size_t index) {
  parameter_passing p{};
  if (a.call || a.no_value || a.special || a.placeholder || !prototype_parameter(c.entry, index, p)) return;
  if (a.omitted) {
    if (!p.omit) refuse(w, rpgmsg::kOmitNotAllowed, a);
    return;
  }
  const bool hidden = index == 0 && prototype_is_java_instance_method(c.entry);
  dict_entry* f = resolve_alias_entry(p.field);
  const bool known = f != nullptr && f->type == FIELD_NAME && (f->flags & DEFINED) != 0 && (f->flags & IN_ERROR) == 0;
  const std::uint16_t f_class =
      !known ? 0 : f->field().shape == SHAPE_AGGREGATE ? kCharacter : type_class_category(f->field().data_class);
  const std::string number = std::to_string(index + 1);
  if (p.by_value || p.by_const) {
    if (f_class == 0 || (a.category & f_class) != 0 || (p.string && (a.category & kCharacter) != 0)) {
      // of the parameter's class
    } else if (hidden) {
      report_with_name(rpgmsg::kJavaInstanceArgument, c.span, operand_name(c));
      w.status = std::max(w.status, 2);
    } else {
      report_with_name(rpgmsg::kArgumentClass, a.span, number);
      w.status = std::max(w.status, 2);
    }
  } else {
    dict_entry* e = a.entry != nullptr ? resolve_alias_entry(a.entry) : nullptr;
    const bool changeable = a.field && e != nullptr && e->type == FIELD_NAME &&
                            (e->field().item_flags & ITEM_CONST_PARAMETER) == 0;
    if (!changeable) {
      report_with_name(rpgmsg::kArgumentNotChangeable, a.span, number);
      w.status = std::max(w.status, 2);
    } else {
      const def_info* info = find_info(e);
      if (info != nullptr && (info->marks & MARK_NOOPT) != 0 && !p.noopt) refuse(w, rpgmsg::kNooptArgument, a);
      if (f_class != 0 && !same_type_by_reference(a, f, f_class, p.varsize)) {
        report_with_name(rpgmsg::kArgumentType, a.span, number);
        w.status = std::max(w.status, 2);
      }
    }
  }
  if (a.restricted_pointer) refuse(w, rpgmsg::kRestrictedPointerAssigned, a);
}

// The parameters a call may pass: those of the prototype, and the object
// of a Java method that has one.
std::size_t parameter_limit(dict_entry* prototype) {
  return prototype_parameter_count(prototype) + (prototype_is_java_instance_method(prototype) ? 1 : 0);
}

// The items of argument and index lists; 3 when the walk stops.
int call_item(walk& w, int code) {
  if (w.stack.empty()) return 3;
  slot& top = w.stack.back();
  switch (code) {
    case kArgumentsOpen:
      if (top.call) return 0;
      // Only plain arrays take an index list here; one on a defined scalar
      // field is refused at its index.
      if (top.field && top.dimensions > 0 && top.entry->field().shape != SHAPE_AGGREGATE) return 0;
      if (indexed_scalar(top)) return 0;
      // A named constant or a literal takes no argument list.
      if (top.entry != nullptr && top.entry->type >= CONSTANT_NAME && top.entry->type != PROTOTYPE_NAME &&
          top.entry->type != FIELD_NAME && top.entry->type != BUILTIN_CALL) {
        report_with_name(rpgmsg::kNotCallable, top.span, std::string(top.entry->name, top.entry->namelen));
        w.status = std::max(w.status, 2);
      }
      return 3;
    case kArgumentStart: {
      slot& c = top;
      if (c.call && static_cast<std::size_t>(c.arguments) >= parameter_limit(c.entry)) {
        report_at(rpgmsg::kTooManyArguments, c);
        w.status = std::max(w.status, 2);
      }
      slot placeholder;
      placeholder.category = kAnything;
      placeholder.placeholder = true;
      parameter_passing p{};
      if (c.call && prototype_parameter(c.entry, static_cast<std::size_t>(c.arguments), p)) {
        // A number passed by value or CONST is converted to the parameter.
        precision given{};
        dict_entry* f = resolve_alias_entry(p.field);
        if ((p.by_value || p.by_const) && f != nullptr && f->type == FIELD_NAME && (f->flags & DEFINED) != 0 &&
            f->field().shape != SHAPE_AGGREGATE && type_class_category(f->field().data_class) == kNumeric &&
            f->field().intfmt != FMT_FLOAT)
          given = precision{true, false, f->field().decimals};
        w.precisions.push_back(given);
        placeholder.precision_opened = true;
      }
      w.stack.push_back(placeholder);
      return 0;
    }
    case kArgumentEnd: {
      if (w.stack.size() < 3) return 3;
      const std::size_t n = w.stack.size();
      if (!w.stack[n - 2].placeholder) return 3;
      if (w.stack[n - 2].precision_opened) close_precision(w);
      const slot index = w.stack[n - 1];
      w.stack.resize(n - 2);
      slot& c = w.stack.back();
      if (c.call) check_argument(w, c, index, static_cast<std::size_t>(c.arguments));
      ++c.arguments;
      if (!c.call) check_index(w, c, index);
      return 0;
    }
    case kArgumentsClose:
      if (top.call) return take_return_value(w, top) ? 0 : 3;
      if (top.field && top.arguments == top.dimensions) {
        top.dimensions = 0;
        return 0;
      }
      return 3;
    case kPlainName:
    case kEmptyArguments:
      // A free-form CALLP names its prototype with its argument list; a call
      // that passes nothing, to a procedure of no parameters or of optional
      // ones only, may name it alone.
      if (code == kPlainName && top.call && w.free_form && w.opcode == kCallpOperation && w.stack.size() == 1 &&
          (prototype_minimum_arguments(top.entry) > 0 || prototype_is_java_instance_method(top.entry))) {
        report_at(rpgmsg::kCallpWithoutArguments, top);
      }
      if (top.call) return take_return_value(w, top) ? 0 : 3;
      // Empty parentheses after any other name are refused; the name stays
      // the operand, so the rest of the expression is still checked.
      if (code == kEmptyArguments) refuse(w, rpgmsg::kNotPrototype, top);
      return 0;
    default:
      return 3;
  }
}

// The operands of FOR: the index, its start, increment and limit are
// numbers without decimal positions.
int for_item(walk& w, int code) {
  if (code == kForBy || code == kForTo) return 0;
  if (w.stack.empty()) return 3;
  const slot r = w.stack.back();
  if (r.call || r.no_value || r.placeholder || r.special) return 3;
  const bool whole = r.category == kNumeric && r.decimals == 0 && r.dimensions == 0;
  switch (code) {
    case kForIndex:
      if (!whole || r.literal || r.table || is_float(r)) refuse(w, rpgmsg::kForIndex, r);
      return 0;
    case kForStart:
      if (!whole) refuse(w, rpgmsg::kForStart, r);
      break;
    case kForIncrement: case kForDecrement:
      if (!whole || r.zero_literal || is_float(r)) refuse(w, rpgmsg::kForIncrement, r);
      break;
    case kForUpTo: case kForDownTo:
      if (!whole || is_float(r)) refuse(w, rpgmsg::kForLimit, r);
      break;
    case kForEnd:
      break;
    default:
      return 3;
  }
  w.stack.pop_back();
  return 0;
}

// The status code of an ON-ERROR operand, or -1.
std::int32_t status_code_of(dict_entry* written) {
  dict_entry* e = resolve_alias_entry(written);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr) return -1;
  const std::string name(e->name, e->namelen);
  if (e->type == FIGURATIVE_NAME) {
    if (name == "*ALL") return kStatusAll;
    if (name == "*FILE") return kStatusFile;
    if (name == "*PROGRAM") return kStatusProgram;
    return -1;
  }
  if (e->type != NUMERIC_LITERAL || (literal_of(e).marks & (kLitNegative | kLitZero | kLitFloat)) != 0 ||
      literal_of(e).decimals != 0)
    return -1;
  const long value = status_code_number(e->name, e->namelen);
  return value >= 0 && is_valid_status_code(value) ? static_cast<std::int32_t>(value) : -1;
}

// The operands of ON-ERROR: each names a status code that no earlier
// ON-ERROR of the group handles.
int status_item(walk& w, int code) {
  if (monitor_groups().empty()) return 3;
  std::vector<std::uint8_t>& group = monitor_groups().back();
  if (w.handled.empty()) w.handled.assign(group.size(), 0);
  if (code == kNoStatusCodes) {
    const int all = status_code_index(kStatusAll);
    if (all < 0) return 3;
    if (group[all] != 0) {
      report_with_name(rpgmsg::kStatusHandledTwice, w.operation, "*ALL");
      w.status = std::max(w.status, 2);
    } else {
      mark_status_codes(w.handled.data(), group.data(), kStatusAll);
    }
    return 0;
  }
  if (w.stack.empty()) return 3;
  const slot r = w.stack.back();
  w.stack.pop_back();
  dict_entry* written = r.entry;
  const std::string name = written != nullptr ? std::string(written->name, written->namelen) : std::string();
  const std::int32_t code_written = status_code_of(written);
  const int index = status_code_index(code_written);
  if (index < 0) {
    const bool literal_or_word = written != nullptr && (written->type == NUMERIC_LITERAL || written->type == FIGURATIVE_NAME);
    if (!literal_or_word) report_with_name(rpgmsg::kNoStatusCode, r.span, name);
    w.status = std::max(w.status, 2);
  } else if (group[index] != 0) {
    report_with_name(rpgmsg::kStatusHandledTwice, r.span, name);
    w.status = std::max(w.status, 2);
  } else {
    mark_status_codes(w.handled.data(), group.data(), code_written);
  }
  return 0;
}

// %LEN and %OCCUR as targets: the length of a varying field, the current
// occurrence of a multiple-occurrence data structure.
int target_form(walk& w, int code, const source_position& at) {
  if (w.stack.empty()) return 3;
  slot& r = w.stack.back();
  if (r.call || r.no_value || r.placeholder || r.special) return 3;
  const std::string name = operand_name(r);
  slot o = result_of(r, nullptr, kNumeric, FMT_UNSIGNED);
  o.entry = r.entry;
  if (at.statement != 0) o.span = at;
  if (code == kLenTargetForm) {
    if (r.entry == nullptr || (r.category & kStrings) == 0 || !r.varying) {
      report_with_name(rpgmsg::kLenTarget, r.span, name);
      w.status = std::max(w.status, 2);
    }
    o.length_target = true;
  } else {
    const def_info* info = r.entry != nullptr && r.entry->type == FIELD_NAME ? find_info(r.entry) : nullptr;
    const bool multiple = info != nullptr && r.entry->field().shape == SHAPE_AGGREGATE && (info->ds_marks & DS_MULTIPLE) != 0;
    if (!multiple) {
      report_with_name(rpgmsg::kOccurTarget, r.span, name);
      w.status = std::max(w.status, 2);
    }
    o.occurrence_target = true;
    o.occurrences = multiple ? info->occurs : 65535;
  }
  r = o;
  return 0;
}

// Built-in calls: the stream holds the call's argument slots (an omitted
// optional argument as marker 31), then the call's entry; the call's result
// replaces them. Calls read whole by the scanner stand alone.
constexpr int kBuiltinOmitted = 31;
// Markers that open the argument context of %DEC, %DECH, %FLOAT, %INT, %UNS,
// %INTH, %UNSH (precision) and %XFOOT (an array argument).
constexpr int kDecContext = 36, kDechContext = 37, kFloatContext = 38, kIntContext = 39, kUnsContext = 40,
              kInthContext = 41, kUnshContext = 42, kXfootContext = 46;
// Slots the stream reserves before the arguments of a call (marker 31 each).
int reserved_slots(int number) {
  constexpr int kDec = 11, kDech = 22, kXfoot = 36;
  return number == kDec || number == kDech ? 2 : number == kXfoot ? 1 : 0;
}

builtin_slot as_builtin_slot(const slot& s) {
  builtin_slot b;
  if (s.entry == nullptr || !builtin_slot_of(s.entry, s.span, b)) {
    b = builtin_slot{};
    b.category = s.category;
    b.format = s.format;
    b.decimals = s.decimals;
    b.varying = s.varying;
    b.length = s.category == kNumeric ? s.digits : s.chars;
    b.figurative = s.figurative || s.special;
    b.figurative_name = s.special;
    b.entry = s.entry;
  }
  b.span = s.span;
  b.dimensions = s.dimensions;
  if (s.dimensions == 0) b.first_dimension = 0;
  if (s.placeholder) b.omitted = true;
  return b;
}

slot from_builtin_slot(const builtin_slot& b) {
  slot o;
  // A call whose value is known now is that literal.
  if (b.entry != nullptr && b.constant && operand_slot(b.entry, b.span, o)) return o;
  o.category = b.category;
  o.format = b.format;
  o.decimals = b.decimals;
  o.varying = b.varying;
  o.dimensions = b.dimensions;
  o.literal = true;
  o.restricted_pointer = b.restricted_pointer;
  o.span = b.span;
  if (o.category == kNumeric && !is_float(o)) {
    o.digits = b.length;
    o.wide = integer_format(o) && b.length >= 20;
  } else if ((o.category & kStrings) != 0 && o.category != kAnything) {
    o.chars = b.length;
  }
  return o;
}

// An operator over literals: its value, computed now, replaces the result
// on the top of the stack.
void fold_operator_result(walk& w, int code, const slot* l, const slot& r) {
  auto literal = [](const slot* s) { return s != nullptr && s->literal && s->entry != nullptr && !s->field; };
  if (w.stack.empty() || !literal(&r) || (l != nullptr && !literal(l))) return;
  fold_operation operation;
  switch (code) {
    case kAdd: operation = kFoldAdd; break;
    case kSubtract: operation = kFoldSubtract; break;
    case kMultiply: operation = kFoldMultiply; break;
    case kNegate: operation = kFoldNegate; break;
    default: return;
  }
  dict_entry* value = fold_operator(operation, l != nullptr ? l->entry : nullptr, r.entry);
  slot o;
  if (value == nullptr || !operand_slot(value, w.stack.back().span, o)) return;
  o.dimensions = w.stack.back().dimensions;
  w.stack.back() = o;
}

// 0 when the call's result replaced its slots, 3 when the walk stops.
int builtin_call_item(walk& w, dict_entry* call, const source_position& span) {
  if ((call->flags & IN_ERROR) != 0) return 3;
  const int number = call->builtin().number;
  builtin_slot result;
  result.span = span;
  const int count = builtin_argument_slots(number);
  if (count < 0) {
    if (!name_call_result(call, span, result)) return 3;
    w.stack.push_back(from_builtin_slot(result));
    if (result.null_indicator) w.stack.back().literal = false;
    return 0;
  }
  const std::size_t reserved = static_cast<std::size_t>(reserved_slots(number));
  if (w.stack.size() < static_cast<std::size_t>(count) + reserved) return 3;
  for (std::size_t i = w.stack.size() - static_cast<std::size_t>(count) - reserved;
       i < w.stack.size() - static_cast<std::size_t>(count); ++i) {
    if (!w.stack[i].placeholder) return 3;
  }
  std::vector<builtin_slot> arguments;
  for (std::size_t i = w.stack.size() - static_cast<std::size_t>(count); i < w.stack.size(); ++i) {
    const slot& a = w.stack[i];
    if (a.call || a.no_value) return 3;
    arguments.push_back(as_builtin_slot(a));
  }
  const int status = builtin_result_attributes(number, arguments, result, 0);
  if (status == 3) return 3;
  w.status = std::max(w.status, status);
  w.stack.resize(w.stack.size() - static_cast<std::size_t>(count) - reserved);
  w.stack.push_back(from_builtin_slot(result));
  return 0;
}

// %SUBST and %STR as targets: their arguments are checked as those of the
// call. The part of a field that %SUBST names may be assigned (of a
// literal it may not); %STR names the string a pointer addresses.
int target_call_item(walk& w, int code, const source_position& span) {
  constexpr int kSubstNumber = 5, kStrNumber = 18;
  const int number = code == kSubstTargetForm ? kSubstNumber : kStrNumber;
  const int count = builtin_argument_slots(number);
  if (count < 0 || w.stack.size() < static_cast<std::size_t>(count)) return 3;
  const std::size_t first = w.stack.size() - static_cast<std::size_t>(count);
  std::vector<builtin_slot> arguments;
  for (std::size_t i = first; i < w.stack.size(); ++i) {
    const slot& a = w.stack[i];
    if (a.call || a.no_value) return 3;
    arguments.push_back(as_builtin_slot(a));
  }
  if (code == kSubstTargetForm) arguments[0].first_field = true;
  const slot source = w.stack[first];
  builtin_slot result;
  result.span = span;
  const int status = builtin_result_attributes(number, arguments, result, 0);
  if (status == 3) return 3;
  w.status = std::max(w.status, status);
  w.stack.resize(first);
  slot o = from_builtin_slot(result);
  if (code == kSubstTargetForm) {
    o.field = source.field;
    o.literal = !source.field;
  } else {
    o.string_target = true;
  }
  o.span = span;
  w.stack.push_back(o);
  return 0;
}

// A procedure that returns nothing gives no value to use.
int no_value_used(walk& w, const slot& call) {
  report_at(rpgmsg::kNoReturnValueInExpression, call);
  w.status = std::max(w.status, 2);
  return 3;
}

// Walks the stream; 3 when it stops at something it does not judge.
// The status of a walk at its end. The condition of IF, DOU, DOW, ELSEIF
// and WHEN must give an indicator value.
int end_of_walk(walk& w, int operation) {
  constexpr int kIfOp = 83, kDouOp = 46, kDowOp = 53, kElseifOp = 63, kWhenOp = 152, kCallpOp = 24;
  if (operation == kCallpOp && w.status < 2 && w.stack.size() == 1) {
    const slot& result = w.stack.back();
    if (!result.call && !result.called) {
      issue_message(rpgmsg::kCallpNotCall, 0, 0, w.operation.statement, 0, nullptr);
      w.status = 2;
    }
  }
  const bool condition = operation == kIfOp || operation == kDouOp || operation == kDowOp ||
                         operation == kElseifOp || operation == kWhenOp;
  if (condition && w.status < 2 && w.stack.size() == 1) {
    const slot& result = w.stack.back();
    // *ON and *OFF are indicator values; any other figurative constant is none.
    const bool not_indicator = result.figurative
                                   ? result.figurative_number != kFigOn && result.figurative_number != kFigOff
                                   : !result.call && !result.special && result.category != 0 && !is_indicator(result);
    if (not_indicator) {
      issue_message(rpgmsg::kNotCondition, 0, 0, w.operation.statement, 0, nullptr);
      w.status = 2;
    }
  }
  return w.status;
}

// The precision an assignment's target or a numeric parameter passed by
// value gives the expression that follows.
precision target_precision(const slot& target, bool half_adjust) {
  if (target.category != kNumeric || is_float(target)) return precision{};
  return precision{true, half_adjust, target.decimals};
}

// The built-in that closes each conversion context marker: %DEC, %DECH,
// %FLOAT, %INT, %UNS, %INTH, %UNSH.
constexpr int kConversionCalls[] = {11, 22, 14, 15, 17, 23, 24};
bool is_conversion_call(dict_entry* e) {
  return e->type == BUILTIN_CALL && std::find(std::begin(kConversionCalls), std::end(kConversionCalls),
                                              e->builtin().number) != std::end(kConversionCalls);
}
bool is_conversion_marker(const dict_entry* e) {
  return e->type == WORKING_ENTRY && entry_code(e) >= kDecContext && entry_code(e) <= kUnshContext;
}

// The decimal positions %DEC or %DECH names by a literal (its last
// argument, right before the call in the stream); -1 when not a literal.
long conversion_decimals(const std::vector<operand_item>& stream, std::size_t marker) {
  int depth = 0;
  for (std::size_t j = marker + 1; j < stream.size(); ++j) {
    dict_entry* e = stream[j].entry;
    if (e == nullptr) return -1;
    if (is_conversion_marker(e)) {
      ++depth;
    } else if (is_conversion_call(e) && depth-- == 0) {
      dict_entry* value = resolve_alias_entry(stream[j - 1].entry);
      if (value != nullptr && value->type == CONSTANT_NAME) value = value->constant().literal;
      if (value == nullptr || value->type != NUMERIC_LITERAL ||
          (literal_of(value).marks & (kLitNegative | kLitFloat)) != 0 || literal_of(value).decimals != 0)
        return -1;
      return digits_value(std::string(value->name, value->namelen));
    }
  }
  return -1;
}

// A conversion built-in opens the precision of its argument: %DEC and
// %DECH keep what encloses them unless they name their decimals, %INT and
// %UNS aim at none (%INTH and %UNSH rounding to them); %FLOAT sets none.
void open_conversion(walk& w, int code, const std::vector<operand_item>& stream, std::size_t marker) {
  precision p{true, code == kInthContext || code == kUnshContext, 0};
  if (code == kDecContext || code == kDechContext) {
    p = w.precisions.back();
    p.half_adjust = false;
    const long decimals = conversion_decimals(stream, marker);
    if (decimals >= 0) p = precision{true, code == kDechContext, static_cast<int>(decimals)};
  }
  const bool sets = code != kFloatContext;
  if (sets) w.precisions.push_back(p);
  w.conversions.push_back(sets);
}

void close_conversion(walk& w) {
  if (w.conversions.empty()) return;
  if (w.conversions.back() && w.precisions.size() > 1) w.precisions.pop_back();
  w.conversions.pop_back();
}

// A whole number literal's value; -1 for anything else.
long whole_literal(dict_entry* e) {
  e = resolve_alias_entry(e);
  if (e != nullptr && e->type == CONSTANT_NAME) e = e->constant().literal;
  if (e == nullptr || e->type != NUMERIC_LITERAL || (literal_of(e).marks & (kLitNegative | kLitFloat)) != 0 ||
      literal_of(e).decimals != 0)
    return -1;
  return digits_value(std::string(e->name, e->namelen));
}

// %SQRT as the value of a %DEC or %DECH whose digits and decimals are
// literals has those digits and decimals (one more each for %DECH).
void take_conversion_precision(walk& w, dict_entry* call, const std::vector<operand_item>& stream, std::size_t at) {
  constexpr int kSqrt = 50, kDec = 11, kDech = 22;
  if (call->builtin().number != kSqrt || w.stack.empty() || w.stack.back().format != FMT_PACKED ||
      at + 3 >= stream.size())
    return;
  dict_entry* conversion = stream[at + 3].entry;
  if (conversion == nullptr || conversion->type != BUILTIN_CALL) return;
  const int number = conversion->builtin().number;
  const long digits = whole_literal(stream[at + 1].entry), decimals = whole_literal(stream[at + 2].entry);
  if ((number != kDec && number != kDech) || digits <= 0 || decimals < 0) return;
  const int more = number == kDech ? 1 : 0;
  w.stack.back().digits = static_cast<std::uint32_t>(digits + more);
  w.stack.back().decimals = static_cast<int>(decimals + more);
}

// The operands an expression may hold waiting for their operator at once;
// beyond them the expression is given up as an internal limit.
constexpr std::size_t kStackSlots = 2800;

int walk_items(walk& w, int operation, bool half_adjust, const std::vector<operand_item>& stream) {
  for (std::size_t at = 0; at < stream.size(); ++at) {
    if (w.stack.size() > kStackSlots) {
      const source_position& last = stream[at - 1].span;
      const char* value = "STST_OFLOW";
      issue_message(rpgmsg::kInternalError, last.column, last.length, last.statement, 1, &value);
      return 3;
    }
    const operand_item& item = stream[at];
    dict_entry* e = item.entry;
    if (e == nullptr) return 3;
    if (e->type == BUILTIN_CALL) {
      if (is_conversion_call(e)) close_conversion(w);
      if (builtin_call_item(w, e, item.span) != 0) return 3;
      take_conversion_precision(w, e, stream, at);
      continue;
    }
    if (e->type == DATETIME_FORMAT_WORD) {
      slot word;
      word.special = true;
      word.entry = e;
      word.span = item.span;
      w.stack.push_back(word);
      continue;
    }
    if (e->type != WORKING_ENTRY) {
      if (unusable_operand(e)) {
        issue_message(rpgmsg::kOperandNotDefined, item.span.column, item.span.length,
                      item.span.statement != 0 ? item.span.statement : current_statement_number(), 0, nullptr);
        return 3;
      }
      slot s;
      if (!operand_slot(e, item.span, s)) return 3;
      w.stack.push_back(s);
      continue;
    }
    const int code = entry_code(e);
    switch (code) {
      case kEnd: return end_of_walk(w, operation);
      case kPlaceholder: case kOrStart: case kAndStart: case kSkip28: case kSkip29: case kTargetStart:
      case kXfootContext:
        continue;
      case kValueStart: case kAfterTarget:
        if (!w.stack.empty()) w.precisions.push_back(target_precision(w.stack.back(), half_adjust));
        continue;
      case kDecContext: case kDechContext: case kFloatContext: case kIntContext: case kUnsContext:
      case kInthContext: case kUnshContext:
        open_conversion(w, code, stream, at);
        continue;
      case kBuiltinOmitted: {
        slot omitted;
        omitted.placeholder = true;  // taken by the built-in call that follows
        w.stack.push_back(omitted);
        continue;
      }
      case kOmitted: case kOmittedWord: {
        slot omitted;
        omitted.category = kAnything;
        omitted.omitted = true;
        omitted.span = item.span;
        w.stack.push_back(omitted);
        continue;
      }
      case kArgumentsOpen: case kArgumentStart: case kArgumentEnd: case kArgumentsClose: case kPlainName:
      case kEmptyArguments:
        if (call_item(w, code) != 0) return 3;
        continue;
      case kForIndex: case kForStart: case kForBy: case kForIncrement: case kForDecrement: case kForTo:
      case kForUpTo: case kForDownTo: case kForEnd:
        if (for_item(w, code) != 0) return 3;
        continue;
      case kStatusCode: case kNoStatusCodes:
        if (status_item(w, code) != 0) return 3;
        continue;
      case kLenTargetForm: case kOccurTargetForm:
        if (target_form(w, code, item.span) != 0) return 3;
        continue;
      case kSubstTargetForm: case kStrTargetForm:
        if (target_call_item(w, code, item.span) != 0) return 3;
        continue;
      default:
        break;
    }
    const bool unary = code == kNegate || code == kUnaryPlus || code == kNot;
    const bool binary = code == kAssign || code == kReturnValue || (code >= kAdd && code <= kLessEqual) || code == kOr || code == kAnd;
    if (!unary && !binary) return 3;
    const std::size_t needed = unary ? 1 : 2;
    if (w.stack.size() < needed) return 3;
    const slot r = w.stack.back();
    w.stack.pop_back();
    if (r.no_value) return no_value_used(w, r);
    if (r.call || r.placeholder || r.special) return 3;
    if (unary) {
      slot o = result_of(r, nullptr, kNumeric, r.format);
      if (code == kNegate && r.category == kNumeric) {
        o.format = is_float(r) ? FMT_FLOAT : integer_format(r) ? FMT_INTEGER : FMT_PACKED;
        o.digits = is_float(r) ? 0 : integer_format(r) ? 20 : r.digits;
        o.wide = integer_format(r) || r.wide;
        o.decimals = r.decimals;
      }
      if (code == kNot) {
        o = result_of(r, nullptr, kCharacter, FMT_INDICATOR);
        if (r.figurative || !is_indicator(r)) refuse(w, rpgmsg::kOperandsDoNotSuit, r);
      } else if (r.figurative || (r.category & kNumeric) == 0) {
        refuse(w, rpgmsg::kOperandsDoNotSuit, r);
      }
      w.stack.push_back(o);
      if (code == kNegate) fold_operator_result(w, code, nullptr, r);
      continue;
    }
    const slot l = w.stack.back();
    w.stack.pop_back();
    if (l.no_value) return no_value_used(w, l);
    if (l.call || l.placeholder || l.special) return 3;
    switch (code) {
      case kAssign:
        assignment(w, l, r, operation, half_adjust);
        close_precision(w);
        break;
      case kReturnValue:
        return_value(w, l, r, half_adjust);
        close_precision(w);
        break;
      case kAdd:
        w.stack.push_back(addition(w, l, r));
        fold_operator_result(w, code, &l, r);
        break;
      case kSubtract: case kMultiply: case kDivide: case kPower:
        w.stack.push_back(arithmetic(w, code, l, r));
        fold_operator_result(w, code, &l, r);
        break;
      case kOr: case kAnd: {
        if (l.figurative || r.figurative) refuse(w, rpgmsg::kOperandsDoNotSuit, l);
        else if (!is_indicator(l) || !is_indicator(r)) refuse(w, rpgmsg::kOperandsDoNotSuit, r);
        w.stack.push_back(result_of(l, &r, kCharacter, FMT_INDICATOR));
        break;
      }
      default:
        w.stack.push_back(comparison(w, code, l, r));
        break;
    }
  }
  return end_of_walk(w, operation);
}

// Walks the stream; the precision rules speak only of an expression that
// was judged whole without an error.
int walk_stream(walk& w, int operation, unsigned extenders, const std::vector<operand_item>& stream) {
  const bool half_adjust = (extenders & extender_bit::kH) != 0;
  w.result_decimals = (extenders & extender_bit::kR) != 0 ||
                      ((extenders & extender_bit::kM) == 0 && compile_options().expropts == 1);
  int status = walk_items(w, operation, half_adjust, stream);
  if (status > 1) return status;
  for (const precision_message& m : w.pending) {
    const std::uint32_t statement = m.at.statement != 0 ? m.at.statement : current_statement_number();
    const char* value = m.value.c_str();
    issue_message(m.message, m.at.column, m.at.length, statement, m.value.empty() ? 0 : 1,
                  m.value.empty() ? nullptr : &value);
    if (m.message == rpgmsg::kHalfAdjustUseless) status = std::max(status, 1);
  }
  return status;
}

}  // namespace

int analyse_expression(int operation, unsigned extenders, const source_position& at) {
  if (expression_error_count() != 0) return 3;
  const std::vector<operand_item>& stream = expression_stream();
  // The status codes of ON-ERROR are judged against the group being read.
  constexpr int kOnErrorOp = 109;
  if (operation != kOnErrorOp && at.statement != 0 &&
      std::any_of(stream.begin(), stream.end(), [](const operand_item& i) { return awaits_definition(i.entry); })) {
    deferred_walks().emplace(at.statement, deferred_walk{operation, extenders, is_free_form_statement(), at, stream});
    return 3;
  }
  walk w;
  w.operation = at;
  w.opcode = operation;
  w.free_form = is_free_form_statement();
  return walk_stream(w, operation, extenders, stream);
}

int analyse_deferred_expression(std::uint32_t statement) {
  auto& pending = deferred_walks();
  const auto it = pending.lower_bound(statement);
  if (it == pending.end() || it->first != statement) return -1;
  const deferred_walk d = std::move(it->second);
  pending.erase(it);
  walk w;
  w.operation = d.at;
  w.opcode = d.operation;
  w.free_form = d.free_form;
  return walk_stream(w, d.operation, d.extenders, d.stream);
}

void reset_deferred_expressions() { deferred_walks().clear(); }

void begin_monitor_group() {
  monitor_groups().emplace_back(static_cast<std::size_t>(std::max(status_code_count(), 0)), 0);
}

void end_monitor_group() {
  if (!monitor_groups().empty()) monitor_groups().pop_back();
}

void reset_monitor_groups() { monitor_groups().clear(); }

}  // namespace rpgcheck
