// The checks of the date and time operations (ADDDUR, SUBDUR, EXTRCT, TEST,
// TIME) and of MOVE and MOVEL, whose factor 1 names the date or time format
// of a conversion, on the statement the operand analysis reads back.
#include <cctype>
#include <string>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/calc/opslots.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {


// Judges whether the operands of date and time operations and of moves fit together in class,
// format, length and duration code. The check functions work on the shared state of
// current_calc(), reduce each operand to a data class, where 0 means not known, and mostly leave
// an unknown class unreported. Format and separator come from a format word in factor 1, from the
// item itself or from the compile options, and then give the length a value needs. A failed check
// sets group error bits, marks the block erroneous or does both, and later steps depend on those
// marks. The byte scanners serve check_move for literals with double-byte text.
calc_now& cur() { return current_calc(); }

dict_entry* operand(int group) { return calc_operand(group); }
bool valid(int group) { return calc_valid(group); }
bool is_item(dict_entry* e) { return e != nullptr && e->type == FIELD_NAME; }
std::string name_of(int group) { return operand_name(cur().operand[group]); }

// The data class of an operand: a data item's own, a literal's by its kind.
int class_of(dict_entry* e) {
  // Null, figurative constants and fields neither defined nor declared all give 0. Callers that
  // must treat a figurative constant differently from an unknown field look at the entry type as
  // well.
  if (e == nullptr) return 0;
  switch (e->type) {
    case FIELD_NAME: return (e->flags & (DEFINED | DECLARED)) != 0 ? e->field().data_class : 0;
    case CHAR_LITERAL: case HEX_LITERAL: return CLASS_CHARACTER;
    case GRAPHIC_LITERAL: return CLASS_GRAPHIC;
    case NUMERIC_LITERAL: return CLASS_NUMERIC;
    case DATE_LITERAL: return CLASS_DATE;
    case TIME_LITERAL: return CLASS_TIME;
    case TIMESTAMP_LITERAL: return CLASS_TIMESTAMP;
    case UCS2_LITERAL: return CLASS_UCS2;
    default: return 0;
  }
}
int class_of(int group) { return class_of(operand(group)); }
bool is_datetime(int cls) { return cls == CLASS_DATE || cls == CLASS_TIME || cls == CLASS_TIMESTAMP; }
// Accepts every figurative constant, whatever its value; check_adddur therefore tests its
// constants itself and lets only *ZEROS through.
bool is_whole_number(dict_entry* e) {
  if (e == nullptr) return false;
  if (e->type == NUMERIC_LITERAL) return literal_of(e).decimals == 0 && !float_operand(e);
  if (e->type == FIGURATIVE_CONSTANT) return true;
  return is_item(e) && e->field().data_class == CLASS_NUMERIC && e->field().decimals == 0 && !float_operand(e);
}
// operand_attributes fills four values; the decimals, format and separator are needed for the call
// alone and are dropped.
std::uint32_t length_of(dict_entry* e) {
  std::uint32_t length = 0;
  int decimals = 0, format = 0;
  std::uint8_t separator = 0;
  operand_attributes(e, &length, &decimals, &format, &separator);
  return length;
}
// A duration code (a special word *DAYS ... *MSECONDS); 0 for anything else.
int duration_of(dict_entry* e) {
  if (e == nullptr || e->type != FIGURATIVE_NAME) return 0;
  const int code = entry_code(e);
  // The duration codes have to stay one unbroken run from kDurMSeconds to kDurYears, as only the
  // two ends are compared.
  return code >= kDurMSeconds && code <= kDurYears ? code : 0;
}
const format_word_member* format_word(dict_entry* e) {
  // The member is cast only after the entry type has shown that it is a format word; any other
  // operand gives null.
  return e != nullptr && e->type == DATETIME_FORMAT_WORD ? static_cast<const format_word_member*>(e->member()) : nullptr;
}

// For a finding that spoils both the operand and the statement. Places that call set_calc_error
// alone record the group error without marking the block here.
void fail(int group) {
  set_calc_error(group_error_bit(group));
  mark_block_erroneous();
}
void report_named(const char* id, int group) {
  const std::string name = name_of(group);
  calc_report(id, group, name.c_str());
}
bool erroneous() { return cur().erroneous != 0; }

// The format and separator of a data item of date, time or timestamp class,
// or of a numeric or character item that carries a date format.
void item_format(dict_entry* e, int cls, int* format, unsigned char* separator) {
  // The entry may be null: check_test passes null to get the compile options' format for the class
  // it tests.
  const control_options& o = compile_options();
  // A date or time format of the item's own wins over the compile options. It is recognised by
  // lying in the range from FMT_ISO to FMT_LONGJUL0, so the order of the format codes matters.
  if (is_item(e) && (e->field().intfmt >= FMT_ISO && e->field().intfmt <= FMT_LONGJUL0)) {
    *format = e->field().intfmt;
    *separator = e->field().separator;
    return;
  }
  if (cls == CLASS_TIME) {
    *format = o.time_format;
    *separator = o.time_separator;
  } else if (cls == CLASS_TIMESTAMP) {
    *format = FMT_ISO;
    *separator = 0;
  } else {
    *format = o.date_format;
    *separator = o.date_separator;
  }
}

// A numeric result takes no separator: a format word that writes one, the
// no-separator variant ("0") too, is refused at factor 1.
void refuse_separator_for_numeric(const format_word_member& word) {
  // 0 means that the word was written without any separator. The explicit no-separator mark is a
  // value of its own, shown as 0 in the message.
  if (word.written_separator == 0) return;
  const std::string sep(1, word.written_separator == kNoSeparator ? '0' : static_cast<char>(word.written_separator));
  const std::string name = name_of(kGroupResult);
  calc_report("RNF7514", kGroupFactor1, sep.c_str(), name.c_str());
  set_calc_error(calc_error::kFactor1);
}

// The length a value of the class needs in the format: shorter is the
// caller's message, longer RNF5287.
bool check_needed_length(int group, int cls, int format, unsigned char separator, bool numeric, const char* date_id,
                         const char* time_id, const char* stamp_id) {
  // True means that the operand is too short and the message is out. A longer operand gives false
  // without a message, and the caller decides whether that matters. With 8 needed, a length of 6
  // reports and returns true, while 8 and 10 both return false.
  dict_entry* e = operand(group);
  // A numeric value is measured in digits, which do not depend on the separator; a character value
  // also has room for the separators.
  const int needed = numeric ? numeric_digits(cls, format) : value_length(cls, format, separator);
  const std::uint32_t have = length_of(e);
  // No positive length means that there is nothing to compare for this class and format.
  if (needed <= 0 || have == static_cast<std::uint32_t>(needed)) return false;
  const std::string name = name_of(group);
  if (have < static_cast<std::uint32_t>(needed)) {
    const std::string text = date_format_text(format, separator);
    const char* id = cls == CLASS_DATE ? date_id : cls == CLASS_TIME ? time_id : stamp_id;
    // The timestamp message takes no format text, so null stands in its place.
    calc_report(id, group, name.c_str(), cls == CLASS_TIMESTAMP ? nullptr : text.c_str());
    return true;
  }
  return false;
}

// Whether bytes hold double-byte data: each shift-out section has an even
// number of bytes before its shift-in, and the text is nothing else.
// Shift characters: the host's bytes, and in source text also the second
// form the literal readers accept (and the graphic reader stores).
bool shift_out_byte(unsigned char b, bool source_text) { return b == 0x0E || (source_text && b == 0x1E); }
// The second form is accepted in source text alone; in bytes decoded from a hexadecimal literal 1F
// is ordinary data.
bool shift_in_byte(unsigned char b, bool source_text) { return b == 0x0F || (source_text && b == 0x1F); }

// Walks from one shift-out section to the next. For 0E 41 42 0F the shift-in is found at j = 3, 3
// - 0 - 1 = 2 bytes are even, and i becomes 4, the end, so the text passes. 0E 41 0F has one byte
// between the shifts and fails.
bool well_formed_double_byte(const unsigned char* bytes, std::size_t length, bool source_text) {
  std::size_t i = 0;
  // Empty text has no double-byte section and fails here, whereas converts_as_mixed_text accepts
  // it.
  if (length == 0) return false;
  while (i < length) {
    // Each round must begin at a shift-out, so a single-byte character before, between or after
    // the sections fails.
    if (!shift_out_byte(bytes[i], source_text)) return false;
    std::size_t j = i + 1;
    while (j < length && !shift_in_byte(bytes[j], source_text)) ++j;
    // Reaching the end without a shift-in fails as well, ahead of the evenness test. An empty
    // section, 0E 0F, has 0 bytes and counts as even.
    if (j >= length || (j - i - 1) % 2 != 0) return false;
    i = j + 1;
  }
  return true;
}

// A character or hexadecimal literal moved into a graphic field must hold
// double-byte data.
bool literal_fits_graphic(dict_entry* e) {
  const std::uint32_t length = literal_byte_length(e);
  std::string buffer(length + 1, '\0');
  // A hexadecimal literal is judged by the bytes it stands for, not by its digits, and then the
  // second shift forms of source text do not apply.
  if (e->type == HEX_LITERAL) {
    std::string bytes(length + 1, '\0');
    const std::size_t n = hex_literal_bytes(e->name, reinterpret_cast<unsigned char*>(bytes.data()), e->namelen);
    return well_formed_double_byte(reinterpret_cast<const unsigned char*>(bytes.data()), n, false);
  }
  const char* text = literal_value_text(e, buffer.data());
  // A literal without a value text counts as not fitting.
  return text != nullptr && well_formed_double_byte(reinterpret_cast<const unsigned char*>(text), length, true);
}

// Character data that converts: single bytes, and double-byte sections
// between shift characters with an even number of bytes.
bool converts_as_mixed_text(const unsigned char* bytes, std::size_t length, bool source_text) {
  std::size_t i = 0;
  while (i < length) {
    // A shift-in met outside a section has no shift-out before it, so the text is unbalanced. 41
    // 0F fails here, while 41 0E 42 43 0F 44 passes, with its single bytes stepped over one at a
    // time.
    if (shift_in_byte(bytes[i], source_text)) return false;
    if (!shift_out_byte(bytes[i], source_text)) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < length && !shift_in_byte(bytes[j], source_text)) ++j;
    if (j >= length || (j - i - 1) % 2 != 0) return false;
    i = j + 1;
  }
  return true;
}

bool is_all_literal(dict_entry* e) {
  return e != nullptr && e->type == FIGURATIVE_CONSTANT && entry_code(e) == kFigurativeAllLiteral;
}

// The double-byte contents of a literal moved between character and
// graphic: a *ALL'x' literal into a graphic result, a graphic literal or
// *ALLG literal into a character result. True when they are not well formed.
bool double_byte_contents_fail(dict_entry* f2, int result_class) {
  if (result_class == CLASS_GRAPHIC && is_all_literal(f2) && (literal_of(f2).kind_marks & kAllChar)) {
    // The value is built as character data in a buffer a little larger than the written literal,
    // and n then tells how many bytes of it count.
    std::string bytes(f2->namelen + 2u, '\0');
    std::size_t n = 0;
    figurative_value(f2, CLASS_CHARACTER, reinterpret_cast<unsigned char*>(bytes.data()), n);
    return !well_formed_double_byte(reinterpret_cast<const unsigned char*>(bytes.data()), n, true);
  }
  // Beyond the *ALL case above, contents are looked at for a character result alone; other results
  // report no failure here.
  if (result_class != CLASS_CHARACTER) return false;
  std::size_t skip = 0;
  if (f2->type == GRAPHIC_LITERAL) skip = 2;  // G'
  else if (is_all_literal(f2) && (literal_of(f2).kind_marks & kAllGraphic)) skip = 6;  // *ALLG'
  else return false;
  // Not even the closing quote fits behind the prefix, so there are no contents to check. The test
  // also keeps the subtraction below from wrapping around.
  if (f2->namelen < skip + 1) return true;
  // The last 1 taken off is the closing quote: a graphic literal with a name of 7 characters
  // leaves 7 - 2 - 1 = 4 bytes to scan.
  return !well_formed_double_byte(reinterpret_cast<const unsigned char*>(f2->name + skip), f2->namelen - skip - 1,
                                  true);
}

// Whether a *ALL literal's text converts to UCS-2: UCS-2 text is already
// there; graphic text needs a graphic CCSID of the program to convert from;
// character and hexadecimal text must be valid mixed character data.
bool all_literal_converts_to_ucs2(dict_entry* f2) {
  // The marks are tested in order: UCS-2 needs nothing more, graphic depends on the program's
  // CCSID, and what is left is read as character or hexadecimal.
  const std::uint8_t marks = literal_of(f2).kind_marks;
  if (marks & kAllUcs2) return true;
  if (marks & kAllGraphic) {
    const std::int32_t ccsid = compile_options().graphic_ccsid;
    // Both values mean that there is no CCSID to convert from.
    return ccsid != -1 && ccsid != 65535;
  }
  std::string bytes(f2->namelen + 2u, '\0');
  std::size_t n = 0;
  figurative_value(f2, CLASS_CHARACTER, reinterpret_cast<unsigned char*>(bytes.data()), n);
  // Written in hexadecimal, the literal holds host bytes, so the second shift forms are accepted
  // for character text only.
  return converts_as_mixed_text(reinterpret_cast<const unsigned char*>(bytes.data()), n, (marks & kAllHex) == 0);
}

// The date format a numeric job date word carries (UDATE: the edit
// format of six digits, *DATE: that of eight); 0 for any other operand.
int own_date_format(dict_entry* e) {
  // The special-word flag is required along with the name, so an ordinary numeric field does not
  // carry a date format by its name alone.
  if (!is_item(e) || e->field().data_class != CLASS_NUMERIC || (e->field().item_flags & ITEM_SPECIAL_WORD) == 0)
    return 0;
  std::string name(e->name, e->namelen);
  // The name is compared in upper case. The cast to unsigned char is needed because toupper is not
  // defined for negative values.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (name != "UDATE" && name != "*DATE") return 0;
  const control_options& o = compile_options();
  return e->field().length == 6 ? o.datedit_format : o.datedit_four_digit_format;
}

// Whether a format word agrees with the date format a numeric value
// carries; the job's format agrees with six digits, *JIS with *ISO.
bool word_agrees(int word_format, int own, std::uint32_t digits) {
  // A no-separator format is first reduced to its base, since numeric dates have no separator to
  // differ in. The *JIS rule works one way: a *JIS word fits a value in *ISO, but a word of
  // another format does not.
  if (is_no_separator_format(word_format)) word_format = base_of_no_sep_format(word_format);
  return word_format == own || (word_format == FMT_JOBRUN && digits == 6) || (word_format == FMT_JIS && own == FMT_ISO);
}

}  // namespace

// Adds a duration to a date, time or timestamp. The result's class is settled first because factor
// 1 and the duration code are both compared with it; a fault in the result or the duration ends
// the check, one in factor 1 does not.
void check_adddur() {
  if (erroneous()) return;
  const int code = duration_of(operand(kGroupFactor2Second));
  // Missing or invalid parts end the check here with just the block marked and no message.
  if (code == 0 || !valid(kGroupFactor2Second) || !valid(kGroupFactor2) || !valid(kGroupResult)) {
    mark_block_erroneous();
    return;
  }
  const int result_class = class_of(kGroupResult);
  // An unknown class, 0, is not reported; only a known class that is neither date, time nor
  // timestamp is refused.
  if (!is_datetime(result_class) && result_class != 0) {
    report_named("RNF7261", kGroupResult);
    fail(kGroupResult);
    return;
  }
  // Of the figurative constants only *ZEROS is a number.
  dict_entry* duration = operand(kGroupFactor2);
  const bool whole = duration->type == FIGURATIVE_CONSTANT ? entry_code(duration) == kFigZero : is_whole_number(duration);
  if (!whole) {
    report_named("RNF7529", kGroupFactor2);
    fail(kGroupFactor2);
    return;
  }
  if (valid(kGroupFactor1)) {
    const int f1 = class_of(kGroupFactor1);
    // Factor 1 must have the same class as the result, compared only when both are known. The
    // finding sets the factor's error bit and does not stop the duration check below.
    if (f1 != 0 && (!is_datetime(f1) || (result_class != 0 && f1 != result_class))) {
      report_named("RNF7259", kGroupFactor1);
      set_calc_error(calc_error::kFactor1);
    }
  }
  if (code != 0 && valid(kGroupFactor2Second) && duration_suits_class(code, result_class) != 1) {
    report_named("RNF7520", kGroupFactor2Second);
    fail(kGroupFactor2Second);
  }
}

namespace {

// The form of SUBDUR that takes a duration from a date or time. The first three tests do not stop
// one another, so result, duration and code can each get their message.
void check_subdur_duration(int f1_class) {
  const int result_class = class_of(kGroupResult);
  if (valid(kGroupResult) && result_class != 0 && !is_datetime(result_class)) {
    report_named("RNF7261", kGroupResult);
    fail(kGroupResult);
  }
  if (valid(kGroupFactor2) && !is_whole_number(operand(kGroupFactor2))) {
    report_named("RNF7529", kGroupFactor2);
    fail(kGroupFactor2);
  }
  const int code = duration_of(operand(kGroupFactor2Second));
  if (!valid(kGroupFactor2Second) || duration_suits_class(code, result_class) != 1) {
    report_named("RNF7520", kGroupFactor2Second);
    fail(kGroupFactor2Second);
  }
  // The classes of factor 1 and the result are compared last, and only in a block still without
  // errors, as a mismatch says little once an operand has been refused.
  if (!erroneous() && valid(kGroupFactor1) && valid(kGroupResult) && f1_class != 0 && result_class != 0 &&
      f1_class != result_class) {
    report_named("RNF7259", kGroupFactor1);
    set_calc_error(calc_error::kFactor1);
  }
}

// The form of SUBDUR that takes the difference of factor 1 and factor 2 as a whole number in the
// result. The result's duration code must suit the class the two factors have in common.
void check_subdur_difference(int f1_class) {
  int f2_class = class_of(kGroupFactor2);
  if (valid(kGroupFactor2) && f2_class != 0 && !is_datetime(f2_class)) {
    report_named("RNF7260", kGroupFactor2);
    fail(kGroupFactor2);
    // Treated as unknown from here on, so the comparison with factor 1 does not report the same
    // operand again.
    f2_class = 0;
  }
  if (valid(kGroupResult) && !is_whole_number(operand(kGroupResult))) {
    report_named("RNF7530", kGroupResult);
    fail(kGroupResult);
  }
  int cls = 0;
  if (valid(kGroupFactor1) && valid(kGroupFactor2) && f1_class != 0 && f2_class != 0) {
    // Equal classes give that class, and a timestamp adapts to the other side: timestamp and date
    // give date, so the code has to suit a date. Date and time have no class in common and give
    // RNF7259.
    if (f1_class == f2_class) cls = f1_class;
    else if (f1_class == CLASS_TIMESTAMP) cls = f2_class;
    else if (f2_class == CLASS_TIMESTAMP) cls = f1_class;
    else {
      report_named("RNF7259", kGroupFactor1);
      set_calc_error(calc_error::kFactor1);
      mark_block_erroneous();
    }
  }
  const int code = duration_of(operand(kGroupResultSecond));
  // With no common class the code is not judged, apart from having to be valid.
  if (!valid(kGroupResultSecond) || (cls != 0 && duration_suits_class(code, cls) != 1)) {
    report_named("RNF7521", kGroupResultSecond);
    fail(kGroupResultSecond);
  }
}

}  // namespace

// The place of the duration code decides the form: beside factor 2 a duration is subtracted,
// beside the result a difference is wanted. If both are valid, the one at factor 2 wins.
void check_subdur() {
  calc_now& c = cur();
  // Only marks the block and goes on, so a wrong class in factor 1 is still reported before the
  // check ends.
  if (!valid(kGroupFactor2) || !valid(kGroupResult)) mark_block_erroneous();
  const bool f2_code = c.operand[kGroupFactor2Second] != nullptr;
  const bool result_code = c.operand[kGroupResultSecond] != nullptr;
  // At least one of the two places must hold a valid duration code, otherwise it is not known
  // which form is meant.
  if (!(f2_code && valid(kGroupFactor2Second)) && !(result_code && valid(kGroupResultSecond))) mark_block_erroneous();
  int f1_class = class_of(kGroupFactor1);
  if (valid(kGroupFactor1) && f1_class != 0 && !is_datetime(f1_class)) {
    report_named("RNF7259", kGroupFactor1);
    set_calc_error(calc_error::kFactor1);
    f1_class = 0;
  }
  if (erroneous()) return;
  if (f2_code && valid(kGroupFactor2Second)) {
    check_subdur_duration(f1_class);
  } else if (c.operand[kGroupFactor1] != nullptr && result_code && valid(kGroupResultSecond)) {
    check_subdur_difference(f1_class);
  } else if (c.operand[kGroupFactor1] != nullptr && result_code) {
    report_named("RNF7521", kGroupResultSecond);
    mark_block_erroneous();
  } else if (f2_code) {
    report_named("RNF7520", kGroupFactor2Second);
    mark_block_erroneous();
  }
}

// Takes one part out of a date, time or timestamp. The operands are judged in turn, and the first
// finding ends the check, because each later step needs the class or code settled before it.
void check_extrct() {
  if (erroneous()) return;
  if (!valid(kGroupFactor2) || !valid(kGroupFactor2Second) || !valid(kGroupResult)) {
    mark_block_erroneous();
    return;
  }
  const int cls = class_of(kGroupFactor2);
  if (cls != 0 && !is_datetime(cls)) {
    report_named("RNF7260", kGroupFactor2);
    mark_block_erroneous();
    return;
  }
  const int code = duration_of(operand(kGroupFactor2Second));
  if (duration_suits_class(code, cls) != 1) {
    report_named("RNF7520", kGroupFactor2Second);
    fail(kGroupFactor2Second);
    return;
  }
  const int result_class = class_of(kGroupResult);
  // The extracted part can go into a numeric or a character result; an unknown class is let
  // through.
  if (result_class != 0 && result_class != CLASS_NUMERIC && result_class != CLASS_CHARACTER) {
    report_named("RNF7022", kGroupResult);
    mark_block_erroneous();
    return;
  }
  int format = 0;
  unsigned char separator = 0;
  // The format is needed because the number of digits of a part can depend on it.
  item_format(operand(kGroupFactor2), cls, &format, &separator);
  const int digits = duration_digits(code, format);
  // A result shorter than the part is refused; a longer one is accepted without a message.
  if (result_class != 0 && digits > 0 && length_of(operand(kGroupResult)) < static_cast<std::uint32_t>(digits)) {
    report_named("RNF7522", kGroupResult);
    mark_block_erroneous();
  }
}

// Tests either an item of date, time or timestamp class, which needs neither extender nor format
// word, or a numeric or character value, which needs an extender to say what it is tested as.
void check_test() {
  calc_now& c = cur();
  if (erroneous()) return;
  if (!valid(kGroupResult)) {
    mark_block_erroneous();
    return;
  }
  dict_entry* r = operand(kGroupResult);
  const int cls = class_of(kGroupResult);
  if (cls == 0) return;
  if (float_operand(r)) {
    report_named("RNF7550", kGroupResult);
    return;
  }
  const bool text = cls == CLASS_NUMERIC || cls == CLASS_CHARACTER;
  const std::uint16_t chosen = c.extenders & (extender_bit::kD | extender_bit::kT | extender_bit::kZ);
  // The extenders are superfluous here, so they are reported, removed and the statement flagged as
  // changed; the check then goes on.
  if (chosen != 0 && !text) {
    const std::string name = name_of(kGroupResult);
    calc_report("RNF7523", -1, name.c_str());
    c.extenders = static_cast<std::uint16_t>(c.extenders & ~chosen);
    c.changed = true;
  } else if (chosen == 0 && text) {
    // Without an extender it is open which class the value should hold, so no format or length can
    // be worked out.
    calc_report("RNF7524", -1);
    mark_block_erroneous();
    return;
  }
  if (valid(kGroupFactor1) && !text) {
    report_named("RNF7525", kGroupFactor1);
    set_calc_error(calc_error::kFactor1);
  }
  if (!text) return;
  // At this point at least one of the three extenders is given: D is looked at first, then T, and
  // what remains is Z, the timestamp.
  const int tested = (chosen & extender_bit::kD) ? CLASS_DATE : (chosen & extender_bit::kT) ? CLASS_TIME : CLASS_TIMESTAMP;
  int format = 0;
  unsigned char separator = 0;
  const format_word_member* word = valid(kGroupFactor1) ? format_word(operand(kGroupFactor1)) : nullptr;
  // A word of another kind was refused where the statement was read.
  if (word != nullptr && format_suits_class(*word, tested) != 1) word = nullptr;
  if (word != nullptr) {
    format = word->format;
    separator = tested == CLASS_TIME ? word->time_separator : word->date_separator;
    if (cls == CLASS_NUMERIC) refuse_separator_for_numeric(*word);
  } else {
    // The tested item has no format of its own class, so null is passed and the compile options
    // decide.
    item_format(nullptr, tested, &format, &separator);
  }
  if (cls == CLASS_NUMERIC && tested == CLASS_TIME && format == FMT_USA) {
    calc_report("RNF7505", -1);
    mark_block_erroneous();
    return;
  }
  if (!check_needed_length(kGroupResult, tested, format, separator, cls == CLASS_NUMERIC, "RNF7512", "RNF7513",
                           "RNF7518")) {
    // check_needed_length has already dealt with a result that is too short. One that is too long
    // gets RNF5287 without an error mark: with 8 needed, a length of 10 is reported and 8 is not.
    const int needed = cls == CLASS_NUMERIC ? numeric_digits(tested, format) : value_length(tested, format, separator);
    if (needed > 0 && length_of(r) > static_cast<std::uint32_t>(needed)) calc_report("RNF5287", kGroupResult);
  }
}

// An item of date, time or timestamp class is accepted as it stands; a numeric one must also have
// a suitable length.
void check_time() {
  if (!valid(kGroupResult)) return;
  dict_entry* r = operand(kGroupResult);
  const int cls = class_of(r);
  if (cls == 0) return;
  bool ok = cls == CLASS_NUMERIC || is_datetime(cls);
  if (ok && cls == CLASS_NUMERIC) {
    const std::uint32_t length = is_item(r) ? r->field().length : 0;
    // The is_item test comes before the field is read, so other entries fail without field() being
    // used. A numeric field of 12 digits without decimals passes, while one of 8 digits gives
    // RNF7056.
    ok = is_item(r) && r->field().decimals == 0 && (length == 6 || length == 12 || length == 14);
  }
  if (!ok) {
    report_named("RNF7056", kGroupResult);
    set_calc_error(calc_error::kResult);
  }
}

// Goes from the coarse to the fine: float operands, literal contents, the table of classes,
// CCSIDs, then format word, lengths and indicators, and storage overlap at the end. Many findings
// return at once, so the steps below can take what was settled above for granted.
void check_move() {
  calc_now& c = cur();
  if (!valid(kGroupFactor2) || !valid(kGroupResult)) return;
  dict_entry* f2 = operand(kGroupFactor2);
  dict_entry* r = operand(kGroupResult);
  // Float operands are refused before anything else, whatever the other operand is.
  for (int group : {kGroupFactor2, kGroupResult}) {
    if (float_operand(operand(group))) {
      report_named("RNF7547", group);
      mark_block_erroneous();
      return;
    }
  }
  const int f2_class = class_of(f2), r_class = class_of(r);
  // Numeric and indicator figurative constants have no graphic value.
  if (f2->type == FIGURATIVE_CONSTANT && r_class == CLASS_GRAPHIC) {
    const int code = entry_code(f2);
    // Relies on the codes from kFigZero to kFigOff being one run; constants outside it may still
    // go into a graphic result.
    if (code >= kFigZero && code <= kFigOff) {
      const std::string n2 = name_of(kGroupFactor2), nr = name_of(kGroupResult);
      calc_report("RNF7262", kGroupResult, n2.c_str(), nr.c_str());
      set_calc_error(calc_error::kFactor2);
      return;
    }
  }
  if (double_byte_contents_fail(f2, r_class)) {
    report_named("RNF7527", kGroupFactor2);
    set_calc_error(calc_error::kFactor2);
    return;
  }
  if (r_class == CLASS_UCS2 && is_all_literal(f2) && !all_literal_converts_to_ucs2(f2)) {
    const std::string n2 = name_of(kGroupFactor2), nr = name_of(kGroupResult);
    calc_report("RNF7272", kGroupFactor2, n2.c_str(), nr.c_str());
    mark_block_erroneous();
    return;
  }
  // A figurative constant has no class: it skips the class table and
  // the text checks, but its target's rules still apply.
  const bool figurative = f2->type == FIGURATIVE_CONSTANT;
  // An unknown class ends the check in silence. A figurative constant also has class 0, so it has
  // to be told apart by its entry type.
  if ((f2_class == 0 && !figurative) || r_class == 0) return;  // what is not yet known
  // Comes after the return above because the result's class must be known. *ALL literals do not
  // come this way; double_byte_contents_fail has looked at them.
  if (r_class == CLASS_GRAPHIC && (f2->type == CHAR_LITERAL || f2->type == HEX_LITERAL) && !literal_fits_graphic(f2)) {
    report_named("RNF7527", kGroupFactor2);
    set_calc_error(calc_error::kFactor2);
    return;
  }
  auto bit = [](int cls) { return 1u << cls; };
  // The row is the class of the result, each bit a class that may be moved into it. For a date
  // result the row holds classes 1, 2, 5 and 7, so a time, class 6, finds its bit missing and
  // gives RNF7515. A new class needs a row as well as its bit in the rows that accept it.
  static const std::uint32_t kAllowed[11] = {
      0,
      bit(1) | bit(2) | bit(5) | bit(6) | bit(7),                           // numeric
      bit(1) | bit(2) | bit(3) | bit(5) | bit(6) | bit(7) | bit(9),         // character
      bit(2) | bit(3) | bit(9),                                             // graphic
      bit(4),                                                               // pointer
      bit(1) | bit(2) | bit(5) | bit(7),                                    // date
      bit(1) | bit(2) | bit(6) | bit(7),                                    // time
      bit(1) | bit(2) | bit(5) | bit(6) | bit(7),                           // timestamp
      bit(8),                                                               // procedure pointer
      bit(2) | bit(3) | bit(9),                                             // UCS-2
      0,
  };
  // The limit of 10 is tested first, which keeps the index inside the table's 11 rows. Rows 0 and
  // 10 accept nothing.
  if (!figurative && (r_class > 10 || (kAllowed[r_class] & bit(f2_class)) == 0)) {
    const std::string n2 = name_of(kGroupFactor2), nr = name_of(kGroupResult);
    calc_report("RNF7515", kGroupResult, n2.c_str(), nr.c_str());
    mark_block_erroneous();
    return;
  }
  if ((f2_class == CLASS_GRAPHIC && r_class == CLASS_UCS2) || (f2_class == CLASS_UCS2 && r_class == CLASS_GRAPHIC)) {
    const std::string n2 = name_of(kGroupFactor2), nr = name_of(kGroupResult);
    // A conversion between graphic and UCS-2 needs a CCSID on the graphic side. First the
    // program's option is asked, then the CCSID of the graphic operand, whichever side it is on.
    if (compile_options().graphic_ccsid == -1) {
      calc_report("RNF7570", kGroupResult, n2.c_str(), nr.c_str());
      mark_block_erroneous();
      return;
    }
    dict_entry* graphic = f2_class == CLASS_GRAPHIC ? f2 : r;
    if (entry_ccsid(graphic) == 65535) {
      calc_report("RNF0595", kGroupResult, n2.c_str(), nr.c_str());
      mark_block_erroneous();
      return;
    }
  }
  auto is_text = [](int cls) { return cls == CLASS_CHARACTER || cls == CLASS_GRAPHIC || cls == CLASS_UCS2; };
  // The source's CCSID is taken in the context of the result's class, which is why that class goes
  // in as a bit.
  if (!figurative && is_text(f2_class) && is_text(r_class) &&
      !ccsids_compatible(context_ccsid(f2, 1u << r_class), entry_ccsid(r))) {
    mark_block_erroneous();
    return;
  }
  const bool from_datetime = is_datetime(f2_class), to_datetime = is_datetime(r_class);
  const bool from_text = f2_class == CLASS_NUMERIC || f2_class == CLASS_CHARACTER;
  const bool to_text = r_class == CLASS_NUMERIC || r_class == CLASS_CHARACTER;
  int format = 0;
  unsigned char separator = 0;
  // Tells the steps below that factor 1 has supplied format and separator, so they do not replace
  // them with those of the item.
  bool word_used = false;
  const format_word_member* word = valid(kGroupFactor1) ? format_word(operand(kGroupFactor1)) : nullptr;
  if (c.operand[kGroupFactor1] != nullptr && valid(kGroupFactor1)) {
    // A format word makes sense only where a date or time meets numeric or character data; with
    // any other pair a factor 1 is refused.
    if ((from_datetime && to_text) || (from_text && to_datetime)) {
      // The word is judged against whichever side is the date, time or timestamp.
      const int against = from_datetime ? f2_class : r_class;
      // An operand that is no format word is given 3, the same answer as a word of the wrong kind,
      // so both get RNF7509. That also means that word is not null in the last branch.
      const int suits = word != nullptr ? format_suits_class(*word, against) : 3;
      if (suits == 3) {
        report_named("RNF7509", kGroupFactor1);
        set_calc_error(calc_error::kFactor1);
      } else if (suits == 4) {
        report_named(against == CLASS_DATE ? "RNF5290" : against == CLASS_TIME ? "RNF5291" : "RNF5310", kGroupFactor1);
        set_calc_error(calc_error::kFactor1);
      } else {
        format = word->format;
        separator = against == CLASS_TIME ? word->time_separator : word->date_separator;
        word_used = true;
        const int own = from_text ? own_date_format(f2) : 0;
        // A numeric job date word already has its format, and factor 1 may not contradict it. The
        // mismatch sets an error bit, yet the word's format is still used for the length check.
        if (own != 0 && !word_agrees(word->format, own, f2->field().length)) {
          report_named("RNF5293", kGroupFactor1);
          set_calc_error(calc_error::kFactor1);
        }
        if (r_class == CLASS_NUMERIC) refuse_separator_for_numeric(*word);
      }
    } else {
      report_named("RNF7509", kGroupFactor1);
      set_calc_error(calc_error::kFactor1);
    }
  }
  if (to_datetime) {
    // The extender is reported and taken out, and the move itself is checked further.
    if (c.extenders & extender_bit::kP) {
      calc_report("RNF7506", -1);
      c.extenders = static_cast<std::uint16_t>(c.extenders & ~extender_bit::kP);
      c.changed = true;
    }
    // Any of the three indicators is refused for such a result, and all three error bits are set
    // together. This also keeps the indicator check near the end from reporting again.
    if (c.indicators[0] != 0 || c.indicators[1] != 0 || c.indicators[2] != 0) {
      calc_report("RNF7533", -1);
      set_calc_error(calc_error::kHigh | calc_error::kLow | calc_error::kEqual);
    }
    if (from_text) {
      // Without a format word a numeric job date word keeps its own date format.
      const int own = r_class == CLASS_DATE ? own_date_format(f2) : 0;
      if (!word_used && own != 0) {
        format = own;
        separator = 0;
      } else if (!word_used) {
        // The source has no format of its own, so the result's format says how the text has to
        // look.
        item_format(r, r_class, &format, &separator);
      }
      if (f2_class == CLASS_CHARACTER && r_class == CLASS_TIME && format == FMT_USA0) {
        calc_report("RNF7540", -1);
        mark_block_erroneous();
        return;
      }
      // The two time formats are refused by the kind of source: FMT_USA for numeric data here,
      // FMT_USA0 for character data above.
      if (f2_class == CLASS_NUMERIC && r_class == CLASS_TIME && format == FMT_USA) {
        calc_report("RNF7505", -1);
        mark_block_erroneous();
        return;
      }
      if (f2_class == CLASS_CHARACTER && is_item(f2) && f2->field().intfmt == FMT_VARYING) {
        report_named("RNF7560", kGroupFactor2);
        mark_block_erroneous();
        return;
      }
      // The length of factor 2 is measured against what the result's class and the chosen format
      // need. Only a source that is too short marks the block; extra length is accepted.
      if (check_needed_length(kGroupFactor2, r_class, format, separator, f2_class == CLASS_NUMERIC, "RNF7510",
                              "RNF7511", "RNF7519"))
        mark_block_erroneous();
    } else if (f2_class == CLASS_DATE || f2_class == CLASS_TIME) {
      if (r_class != f2_class && r_class != CLASS_TIMESTAMP) {
        report_named("RNF7507", kGroupFactor2);
        mark_block_erroneous();
      }
    } else if (f2_class != CLASS_TIMESTAMP &&
               !(figurative && (entry_code(f2) == kFigHival || entry_code(f2) == kFigLoval))) {
      // What is left here is a figurative constant other than the kFigHival and kFigLoval ones,
      // which are the two that may go into a date, time or timestamp.
      report_named("RNF7507", kGroupFactor2);
      mark_block_erroneous();
    }
  } else if (from_datetime) {
    if (!to_text) {
      report_named("RNF7508", kGroupResult);
      mark_block_erroneous();
      return;
    }
    // In this direction the source is the date or time, so its own format applies when factor 1
    // gives none.
    if (!word_used) item_format(f2, f2_class, &format, &separator);
    if (r_class == CLASS_CHARACTER && f2_class == CLASS_TIME && format == FMT_USA0) {
      calc_report("RNF7540", -1);
      mark_block_erroneous();
      return;
    }
    if (r_class == CLASS_CHARACTER && is_item(r) && r->field().intfmt == FMT_VARYING) {
      report_named("RNF7560", kGroupResult);
      mark_block_erroneous();
      return;
    }
    if (r_class == CLASS_NUMERIC && f2_class == CLASS_TIME && format == FMT_USA) {
      calc_report("RNF7505", -1);
      mark_block_erroneous();
      return;
    }
    // Now the result is measured: it has to hold the source's value in the chosen format. A
    // numeric result with 6 digits is too short when 8 are needed and gets RNF7512 for a date.
    if (check_needed_length(kGroupResult, f2_class, format, separator, r_class == CLASS_NUMERIC, "RNF7512",
                            "RNF7513", "RNF7518"))
      mark_block_erroneous();
  }
  // High and low need a numeric result. If either error bit is already set, as after RNF7533, a
  // second message is left out.
  if (r_class != CLASS_NUMERIC && (c.indicators[0] != 0 || c.indicators[1] != 0) &&
      !calc_has_error(calc_error::kHigh) && !calc_has_error(calc_error::kLow)) {
    calc_report("RNF7053", -1);
    set_calc_error(calc_error::kHigh | calc_error::kLow);
  }
  // Validity is asked again because steps above may have set error bits without returning. The
  // indexes go along, so that elements of one array can be told apart.
  if (valid(kGroupFactor2) && valid(kGroupResult)) {
    operand_indexes i2, ir;
    i2.index[0] = c.extra[kGroupFactor2][0];
    ir.index[0] = c.extra[kGroupResult][0];
    if (check_operand_overlap(f2, i2, r, group_slot(kGroupResult), ir) != 0) mark_block_erroneous();
  }
}

}  // namespace rpgcheck
