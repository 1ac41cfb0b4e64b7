// Operand type classes and the one-rule type diagnostics of the calculation
// checks.
#include "rpg/rpgcheck/calc/opclasses.h"

#include <string>
#include <unordered_map>

#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Reduces an operand to a set of data-class bits and judges operands by intersecting that set with
// the classes a rule accepts. Entries are first followed through their alias links, and a defined
// named constant to its literal, before type_class_mask derives the set. A rule that fails issues
// one message and returns 1; several rules also return 1 without a message when the operand is
// undefined, so a caller cannot take 1 as proof that something was reported. Label checks work
// instead from notes kept in the current run, which note_label_definition must have stored before
// check_label_target can judge a label's kind.
bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

// This is a range test, so it relies on the literal kinds being numbered contiguously from
// CHAR_LITERAL to UCS2_LITERAL.
bool is_literal_kind(int type) { return type >= CHAR_LITERAL && type <= UCS2_LITERAL; }

bool literal_float(dict_entry* e) { return (literal_of(e).marks & kLitFloat) != 0; }

// The values array only borrows the text of the local string, which therefore has to live until
// issue_message returns.
void report_named(std::uint32_t message, const operand_span& span, dict_entry* entry) {
  const std::string name = entry_name(entry);
  const char* values[] = {name.c_str()};
  issue_message(message, span.column, span.length, span.statement, 1, values);
}

// The class set the *ALL forms carry from their scanned literal.
std::uint32_t all_form_classes(dict_entry* e) {
  // Marks are cumulative: a literal marked both kAllChar and kAllDigits yields the character and
  // numeric bits together and suits either kind of operand. Without marks the set is empty.
  const std::uint8_t marks = literal_of(e).kind_marks;
  std::uint32_t set = 0;
  if (marks & (kAllChar | kAllHex)) set |= kClassBitCharacter;
  if (marks & kAllDigits) set |= kClassBitNumeric;
  if (marks & kAllGraphic) set |= kClassBitGraphic;
  if (marks & kAllUcs2) set |= kClassBitUcs2;
  return set;
}

// A label's kind and the subroutine that defined it.
struct label_note {
  int kind;
  dict_entry* subroutine;
};
// The map belongs to the current run, so its entry pointers are used only within the run that
// stored them.
std::unordered_map<const dict_entry*, label_note>& label_notes() {
  return current_run().part<std::unordered_map<const dict_entry*, label_note>>();
}

// A figurative constant takes the CCSID the other operand's classes give it.
std::int32_t context_operand_ccsid(dict_entry* constant, dict_entry* other) {
  // When the other operand allows several classes, graphic wins over UCS-2, and character is the
  // fallback, also for an empty set. Against a blank figurative constant, which carries all three
  // bits, the graphic bit is chosen.
  const std::uint32_t set = type_class_mask(other);
  const std::uint32_t bit = (set & kClassBitGraphic) ? kClassBitGraphic
                            : (set & kClassBitUcs2)  ? kClassBitUcs2
                                                     : kClassBitCharacter;
  return context_ccsid(constant, bit);
}

// 0, 65535 and the job's CCSID marks (negative) never differ.
bool no_ccsid(std::int32_t ccsid) { return ccsid == 0 || ccsid == 65535 || ccsid < 0; }

}  // namespace

std::string operand_name(const dict_entry* entry) { return entry_name(entry); }

// An undefined constant, or one whose literal link leads nowhere, back to itself or to a kind
// outside the literal range, is returned as it stands. Its class set is then empty, because
// type_class_mask has no case for CONSTANT_NAME. The range test relies on the numbering from
// CHAR_LITERAL to FIGURATIVE_CONSTANT.
dict_entry* constant_value(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e == nullptr || e->type != CONSTANT_NAME || (e->flags & DEFINED) == 0) return e;
  dict_entry* value = resolve_alias_entry(e->constant().literal);
  return value != nullptr && value != e && value->type >= CHAR_LITERAL && value->type <= FIGURATIVE_CONSTANT ? value
                                                                                                            : e;
}

std::uint32_t type_class_mask(dict_entry* entry) {
  dict_entry* e = constant_value(entry);
  if (e == nullptr) return 0;
  switch (e->type) {
    case FIELD_NAME: {
      const std::uint16_t c = e->field().data_class;
      // The bound keeps the shift within 32 bits. A field of data class 3 gives 1 << 3 = 8; an
      // unknown class gives the empty set.
      return c < 32 && c != CLASS_UNKNOWN ? (1u << c) : 0;
    }
    case NUMERIC_LITERAL: return kClassBitNumeric;
    case CHAR_LITERAL:
    case HEX_LITERAL: return kClassBitCharacter;
    case GRAPHIC_LITERAL: return kClassBitGraphic;
    case UCS2_LITERAL: return kClassBitUcs2;
    case DATE_LITERAL: return kClassBitDate;
    case TIME_LITERAL: return kClassBitTime;
    case TIMESTAMP_LITERAL: return kClassBitTimestamp;
    case PROTOTYPE_NAME: {
      // A call stands for its return value.
      dict_entry* value = prototype_return_value(e);
      // The test against e stops endless recursion when a prototype is its own return value; a
      // prototype without a return value has no class.
      return value != nullptr && value != e ? type_class_mask(value) : 0;
    }
    case BUILTIN_CALL: {
      // A call carries the classes of its result (a result like the first
      // argument: the character, graphic and UCS-2 classes).
      const builtin_entry* row = builtin_by_number(entry_code(e));
      return row != nullptr ? row->result_classes : 0;
    }
    case FIGURATIVE_CONSTANT:
      switch (entry_code(e)) {
        case kFigBlank: return kClassBitCharacter | kClassBitGraphic | kClassBitUcs2;
        case kFigHival:
        case kFigLoval:
          return kClassBitNumeric | kClassBitCharacter | kClassBitGraphic | kClassBitDate | kClassBitTime |
                 kClassBitTimestamp | kClassBitUcs2;
        case kFigZero: return kClassBitNumeric | kClassBitCharacter;
        case kFigOn:
        case kFigOff: return kClassBitCharacter;
        // Carrying both pointer bits lets this constant pass expect_procptr_operand.
        case kFigNull: return kClassBitPointer | kClassBitProcptr | kClassBitObject;
        case kFigAll: return all_form_classes(e);
        default: {
          const char* values[] = {"DERR-01"};
          issue_message(rpgmsg::kInternalError, 0, 0, current_statement_number(), 1, values);
          return 0;
        }
      }
    default: return 0;
  }
}

// Codes without a name, such as 10 to 12, give an empty string rather than null, so the result can
// go straight into a message's values.
const char* data_type_name(int code) {
  switch (code) {
    case 1: return "NUMERIC";
    case 2: return "CHAR";
    case 3: return "GRAPHIC";
    case 4: return "POINTER";
    case 5: return "DATE";
    case 6: return "TIME";
    case 7: return "TIMESTAMP";
    case 8: return "PROC POINTER";
    case 9: return "UCS2";
    case kTypeFloat: return "FLOAT";
    case kTypeVarchar: return "VARCHAR";
    case kTypeVargraphic: return "VARGRAPHIC";
    case kTypeVarucs2: return "VARUCS2";
    default: return "";
  }
}

// Each output pointer may be null when the caller does not need that value. Kinds without a case
// here, such as figurative constants and calls, report length 1, no decimals, format 0 and
// kNoSeparator, while the returned class set still describes them.
std::uint32_t operand_attributes(dict_entry* entry, std::uint32_t* length, int* decimals, int* format,
                                 std::uint8_t* separator) {
  dict_entry* e = constant_value(entry);
  std::uint32_t len = 1;
  int dec = 0, fmt = 0;
  std::uint8_t sep = kNoSeparator;
  if (e != nullptr) {
    switch (e->type) {
      case FIELD_NAME:
        len = e->field().length;
        dec = e->field().decimals;
        fmt = e->field().intfmt;
        sep = e->field().separator;
        break;
      case NUMERIC_LITERAL:
        if (literal_float(e)) {
          // A float literal's length is its storage size, 4 bytes for single precision and 8
          // otherwise, not the number of characters written.
          len = (literal_of(e).marks & kLitSingle) ? 4 : 8;
          dec = 1;
          fmt = FMT_FLOAT;
        } else {
          len = entry_char_length(e);
          dec = literal_of(e).decimals;
          fmt = FMT_PACKED;
        }
        break;
      case CHAR_LITERAL: len = entry_char_length(e); break;
      case HEX_LITERAL:
        len = literal_byte_length(e);
        fmt = kFormatHexLiteral;
        break;
      case GRAPHIC_LITERAL:
      case UCS2_LITERAL: len = literal_byte_length(e); break;
      case DATE_LITERAL: {
        // A date literal takes its format and separator from the compilation's literal defaults.
        // The decimals output carries the digit count of the date's numeric form here, not decimal
        // places; time literals do the same.
        const literal_defaults& d = compilation_literal_defaults();
        len = entry_byte_size(e, 0);
        fmt = d.date_format;
        sep = d.date_separator;
        dec = date_numeric_digits(d.date_format);
        break;
      }
      case TIME_LITERAL: {
        const literal_defaults& d = compilation_literal_defaults();
        len = entry_byte_size(e, 0);
        fmt = d.time_format;
        sep = d.time_separator;
        dec = time_numeric_digits(d.time_format);
        break;
      }
      case TIMESTAMP_LITERAL:
        len = entry_byte_size(e, 0);
        fmt = 9;
        sep = 0;
        dec = 20;
        break;
      default: break;
    }
  }
  if (length != nullptr) *length = len;
  if (decimals != nullptr) *decimals = dec;
  if (format != nullptr) *format = fmt;
  if (separator != nullptr) *separator = sep;
  return type_class_mask(e);
}

// Graphic and UCS-2 literals count in characters here, at two bytes each, whereas
// operand_attributes gives their byte length.
std::uint32_t operand_length_or_value(dict_entry* entry) {
  dict_entry* e = constant_value(entry);
  if (e == nullptr) return 1;
  switch (e->type) {
    case FIELD_NAME: return e->field().length;
    case CHAR_LITERAL: return entry_char_length(e);
    // Three characters of the source text are the X and the two quotes, and two digits make a
    // byte: X'C1C2' has 7 characters, so (7 - 3) / 2 = 2. The guard keeps the unsigned subtraction
    // from wrapping.
    case HEX_LITERAL: return e->namelen >= 3 ? (e->namelen - 3u) / 2u : 0;
    case GRAPHIC_LITERAL:
    case UCS2_LITERAL: return literal_byte_length(e) / 2;
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL: return entry_byte_size(e, 0);
    case NUMERIC_LITERAL: {
      long double value = 0;
      // Unreadable and negative numbers become 0, a fraction is cut off (12.7 gives 12), and
      // anything above 4294967295 is held at that maximum, since converting it directly would be
      // undefined.
      if (!literal_number_value(e, value) || value < 0) return 0;
      return value > 4294967295.0L ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
    }
    default: return 1;
  }
}

int check_ccsid_match(dict_entry* first, dict_entry* second, std::uint32_t statement) {
  dict_entry* a = resolve_alias_entry(first);
  dict_entry* b = resolve_alias_entry(second);
  if (a == nullptr || b == nullptr) return 0;
  // A figurative constant has no CCSID of its own to compare, so it is given one suited to the
  // opposite operand. Each side is worked out before the comparison because either may be the
  // constant.
  const std::int32_t ca = a->type == FIGURATIVE_CONSTANT ? context_operand_ccsid(a, b) : entry_ccsid(a);
  const std::int32_t cb = b->type == FIGURATIVE_CONSTANT ? context_operand_ccsid(b, a) : entry_ccsid(b);
  if (ca == cb || no_ccsid(ca) || no_ccsid(cb)) return 0;
  const std::string na = entry_name(a), nb = entry_name(b);
  const std::string ta = std::to_string(ca), tb = std::to_string(cb);
  const char* values[] = {na.c_str(), ta.c_str(), nb.c_str(), tb.c_str()};
  issue_message(rpgmsg::kCcsidsDiffer, 0, 0, statement, 4, values);
  return 1;
}

int expect_procptr_operand(dict_entry* entry, const operand_span& span) {
  dict_entry* e = resolve_alias_entry(entry);
  // The class test comes first, so an operand that already has the procedure-pointer bit passes
  // even if it is not defined.
  if (type_class_mask(e) & kClassBitProcptr) return 0;
  if (e == nullptr || !is_defined(e)) return 1;
  report_named(rpgmsg::kNotProcptr, span, e);
  return 1;
}

// Only fields are judged: literals, figurative constants and calls return 0. An undefined field
// returns 1 silently.
int reject_pointer_operand(dict_entry* entry, const operand_span& span, std::uint32_t message) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e == nullptr || e->type != FIELD_NAME) return 0;
  if (!is_defined(e)) return 1;
  const std::uint16_t c = e->field().data_class;
  if (c != CLASS_POINTER && c != CLASS_PROCPTR) return 0;
  report_named(message, span, e);
  return 1;
}

int check_class_overlap(dict_entry* first, dict_entry* second, const operand_span& span, std::uint32_t message) {
  const std::uint32_t a = type_class_mask(first), b = type_class_mask(second);
  // An empty set means nothing is known, so no mismatch is claimed. One shared bit is enough:
  // *ZERO carries numeric and character and so suits a character field, but against a date field
  // the intersection is empty and the message goes out.
  if (a == 0 || b == 0 || (a & b) != 0) return 0;
  const std::string na = entry_name(resolve_alias_entry(first)), nb = entry_name(resolve_alias_entry(second));
  const char* values[] = {na.c_str(), nb.c_str()};
  issue_message(message, span.column, span.length, span.statement, 2, values);
  return 1;
}

int check_label_target(dict_entry* label, const operand_span& span, dict_entry* current_subroutine,
                       int expected_kind) {
  dict_entry* e = resolve_alias_entry(label);
  if (e == nullptr || e->type != LABEL_NAME || !is_defined(e)) {
    report_named(rpgmsg::kLabelUndefined, span, e);
    return 1;
  }
  // A defined label without a note is treated as kind 0 with no subroutine.
  label_note note{0, nullptr};
  const auto found = label_notes().find(e);
  if (found != label_notes().end()) note = found->second;
  // Not every difference is an error. Expecting 0 refuses only kind 2, so kind 1 passes; expecting
  // 1 refuses both others; expecting 2 accepts any kind and leaves the decision to the subroutine
  // test below.
  if (note.kind != expected_kind) {
    if (expected_kind == 0 && note.kind == 2) {
      issue_message(rpgmsg::kLabelNotTag, span.column, span.length, span.statement, 0, nullptr);
      return 1;
    }
    if (expected_kind == 1) {
      issue_message(rpgmsg::kLabelNotEndsr, span.column, span.length, span.statement, 0, nullptr);
      return 1;
    }
  }
  // A label noted without a subroutine passes from anywhere.
  if (expected_kind == 2 && note.subroutine != nullptr && note.subroutine != current_subroutine) {
    issue_message(rpgmsg::kLabelOtherSubroutine, span.column, span.length, span.statement, 0, nullptr);
    return 1;
  }
  return 0;
}

int expect_whole_number_operand(dict_entry* entry, const operand_span& span) {
  dict_entry* e = resolve_alias_entry(entry);
  dict_entry* value = constant_value(e);
  // This test also guards the dereference of value below: a numeric bit can only come from a
  // non-null constant_value.
  if ((type_class_mask(e) & kClassBitNumeric) == 0) {
    // A field without attributes yet (its LIKE names a field of a
    // description not delivered) has no class to judge.
    if (e != nullptr && e->type == FIELD_NAME && !is_defined(e)) return 1;
    report_named(rpgmsg::kNotNumeric, span, e);
    return 1;
  }
  if (value->type == FIGURATIVE_CONSTANT) return 0;
  const int decimals = entry_decimals(value);
  if (decimals > 0) {
    report_named(rpgmsg::kPointerOffset, span, e);
    return 1;
  }
  // Negative decimals are how a floating-point operand shows itself here, hence a message of its
  // own.
  if (decimals < 0) {
    report_named(rpgmsg::kFloatNotAllowed, span, e);
    return 1;
  }
  return 0;
}

// Unlike expect_classes, this reports any operand lacking the numeric bit, defined or not.
int expect_numeric_operand(dict_entry* entry, const operand_span& span) {
  dict_entry* e = resolve_alias_entry(entry);
  if (type_class_mask(e) & kClassBitNumeric) return 0;
  report_named(rpgmsg::kNotNumeric, span, e);
  return 1;
}

namespace {
// One shared bit with classes is enough to pass. A null or undefined entry returns 1 without a
// message, while literals and figurative constants are reported without regard to the DEFINED
// flag.
int expect_classes(dict_entry* entry, const operand_span& span, std::uint32_t classes, std::uint32_t message) {
  dict_entry* e = resolve_alias_entry(entry);
  if (type_class_mask(e) & classes) return 0;
  if (e == nullptr || !(is_defined(e) || is_literal_kind(e->type) || e->type == FIGURATIVE_CONSTANT)) return 1;
  report_named(message, span, e);
  return 1;
}
}  // namespace

int expect_character_operand(dict_entry* entry, const operand_span& span) {
  return expect_classes(entry, span, kClassBitCharacter, rpgmsg::kNotCharacter);
}

int expect_text_operand(dict_entry* entry, const operand_span& span) {
  return expect_classes(entry, span, kClassBitCharacter | kClassBitGraphic | kClassBitUcs2, rpgmsg::kNotText);
}

int expect_numeric_or_character(dict_entry* entry, const operand_span& span) {
  return expect_classes(entry, span, kClassBitNumeric | kClassBitCharacter, rpgmsg::kNotNumericOrCharacter);
}

void note_label_definition(dict_entry* label, int kind, dict_entry* subroutine) {
  // A later definition replaces the earlier note. check_label_target searches by the
  // alias-resolved entry, so a note is found only if it was stored under that same pointer.
  if (label != nullptr) label_notes()[label] = label_note{kind, subroutine};
}


}  // namespace rpgcheck
