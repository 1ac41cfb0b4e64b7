// Field lines of program-described output records: the field or constant
// written, its output indicators, edit code, blank-after, end position,
// data format and the constant, edit word or format keyword; and the
// format-name lines ("K" end positions) of workstation records.
#include <cctype>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/builtin/editcodes.h"
#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/output/outputpass.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "platform/codepage/codepage.h"

namespace rpgcheck {

namespace {

// Positions count from 0, one less than the column number: column 44 is position 43. Code that
// reads or reports a column must pass the position.
constexpr int kFieldNameAt = 29, kFieldNameWidth = 14;  // columns 30-43
constexpr int kEditCodeAt = 43;                         // column 44
constexpr int kBlankAfterAt = 44;                       // column 45
constexpr int kEndAt = 46, kEndWidth = 5;               // columns 47-51
constexpr int kDataFormatAt = 51;                       // column 52
constexpr int kConstantAt = 52, kConstantWidth = 28;    // columns 53-80

// Set by set_error in kFieldErrors. The three field indicators use 0x02, 0x04 and 0x08 of the same
// byte, so the bits do not collide.
constexpr std::uint8_t kNameErrorBit = 0x20, kIndexErrorBit = 0x40, kConstantErrorBit = 0x80;

// What the field line says, kept while its checks run.
struct field_line {
  bool generated = false;
  // Set by parse_end_position; the parsers that run after it then refuse entries that do not
  // belong on a K line.
  bool format_name_line = false;
  // True when the name columns are not blank. name can still be null then, because a name that
  // fails to parse is reported and dropped, so test name before using it.
  bool has_name = false;
  dict_entry* name = nullptr;
  // Result of edit_code_index, 0 for none. It is packed into five bits of kFieldBits, so it must
  // stay below 32.
  int edit_code = 0;
  bool blank_after = false;
  int data_class = 0;
  int data_format = 0;
  // Stays false when the letter in column 52 is refused, and goes back to false when
  // check_field_combination withdraws the format.
  bool data_format_given = false;
  int end_form = 0;
  // True for a blank, signed or rejected end position; *PLACE does not accept such a line.
  bool end_relative = false;
  // The literal behind a named constant when it has one, not the constant's own entry.
  dict_entry* constant = nullptr;
  bool fill_character = false;
  // Raw text of columns 47-51 of a K line, kept because its length is checked after the constant
  // has been read.
  std::string end_text;
};

// The cast to unsigned char is needed because toupper is undefined for negative char values.
char upper_at(int position) { return static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(position)))); }

// Returned by reference, so the put calls change the record itself and later checks read what
// earlier ones stored.
position_record& desc() { return position_record_of(2); }

// With bit 0 the line is marked in error without blaming the name, index or constant. Bits are
// added to those already there, so earlier errors are kept.
void set_error(std::uint8_t bit) {
  desc().put16(outdesc::kError, 1);
  if (bit) desc().put8(outdesc::kFieldErrors, static_cast<std::uint8_t>(desc().get8(outdesc::kFieldErrors) | bit));
}

// Uses namelen rather than a terminator; a null entry gives an empty string, which matches none of
// the special names tested here.
std::string entry_name(const dict_entry* e) { return e ? std::string(e->name, e->namelen) : std::string(); }

// Returns 0 for a name that is not a date word, so the result serves both as a test and as a
// length. The comparison is exact, upper case included.
int date_special_length(const std::string& name) {
  static const struct {
    const char* name;
    int length;
  } kWords[] = {{"UDAY", 2}, {"UMONTH", 2}, {"UYEAR", 2}, {"UDATE", 6},
                {"*DAY", 2}, {"*MONTH", 2}, {"*YEAR", 4}, {"*DATE", 8}};
  for (const auto& w : kWords)
    if (name == w.name) return w.length;
  return 0;
}

// PAGE and PAGE1 to PAGE7 pass; PAGE0, PAGE8 and PAGE12 do not.
bool is_page_word(const std::string& name) {
  return name == "PAGE" || (name.size() == 5 && name.compare(0, 4, "PAGE") == 0 && name[4] >= '1' && name[4] <= '7');
}

// The date words are reserved; PAGE fields may be blanked after output
// (which starts the page count again).
bool is_reserved_field(const std::string& name) { return date_special_length(name) > 0; }

// The text of a character literal entry without its apostrophes.
std::string literal_text(const dict_entry* e) {
  std::string t = entry_name(e);
  // The size test keeps a lone apostrophe from being taken as both the opening and the closing
  // one.
  if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
  std::string out;
  // A doubled apostrophe stands for one: 'O''CLOCK' becomes O'CLOCK, seven characters. Lengths
  // compared with the K entry therefore count the real text.
  for (std::size_t i = 0; i < t.size(); ++i) {
    out += t[i];
    if (t[i] == '\'' && i + 1 < t.size() && t[i + 1] == '\'') ++i;
  }
  return out;
}

// Stores the end position and its form: 0 for an unsigned number, 1 or 2 for a signed one. Blank
// and rejected entries are stored as 0 with form 1, so later code finds a usable pair even after
// an error. It must run before the other parsers, which depend on format_name_line.
void parse_end_position(field_line& f) {
  position_record& d = desc();
  if (columns_blank(kEndAt, kEndWidth)) {
    d.put32(outdesc::kFieldEnd, 0);
    d.put16(outdesc::kFieldEndForm, 1);
    f.end_relative = true;
    return;
  }
  long long value = 0;
  int sign = 0;
  // A K end position is told apart before the number is read, so that no
  // number message is given for it.
  bool has_k = false;
  // A K in any of the five columns counts, in either case; whether it stands in the right place is
  // judged later by parse_format_name_length.
  for (int i = 0; i < kEndWidth; ++i) has_k = has_k || upper_at(kEndAt + i) == 'K';
  // With a field name on the line a K has no special meaning, and the entry goes on to the number
  // scan.
  if (!f.has_name && has_k) {
    f.format_name_line = true;
    d.put8(outdesc::kFieldBits2, static_cast<std::uint8_t>(d.get8(outdesc::kFieldBits2) | 0x08));
    // check_field_line keeps bit 0x01 when it rebuilds this byte at the end, so clearing it here
    // lasts.
    d.put8(outdesc::kFieldBits, static_cast<std::uint8_t>(d.get8(outdesc::kFieldBits) & ~0x01));
    for (int i = 0; i < kEndWidth; ++i) f.end_text += line_char(kEndAt + i);
    return;
  }
  const int result = scan_signed_number(kEndAt, kEndWidth, 0, value, sign);
  if (result != 1) {
    output_report(rpgmsg::kEndPosition, kEndAt, kEndWidth);
    d.put32(outdesc::kFieldEnd, 0);
    d.put16(outdesc::kFieldEndForm, 1);
    f.end_relative = true;
    return;
  }
  // An unsigned 0 is refused because it names no column. A signed entry skips this test, so a zero
  // offset is not refused here.
  if (sign == 0) {
    if (value > 0) {
      d.put32(outdesc::kFieldEnd, static_cast<std::uint32_t>(value));
      d.put16(outdesc::kFieldEndForm, 0);
    } else {
      output_report(rpgmsg::kEndPositionZero, kEndAt, kEndWidth);
      d.put32(outdesc::kFieldEnd, 0);
      d.put16(outdesc::kFieldEndForm, 1);
      f.end_relative = true;
    }
    return;
  }
  d.put32(outdesc::kFieldEnd, static_cast<std::uint32_t>(value));
  d.put16(outdesc::kFieldEndForm, sign == 1 ? 1 : 2);
  f.end_relative = true;
}

// Columns 21-29 hold three groups of three columns, read here into three pairs of bytes in the
// record.
void check_field_indicators(field_line& f) {
  if (columns_blank(20, 9)) return;
  if (f.format_name_line) {
    output_report(rpgmsg::kFormatNameEntries, 20, 9);
    return;
  }
  // The error byte is copied, updated across the loop and written back whole. A set_error call for
  // another bit inside the loop would be overwritten by that write.
  std::uint8_t errors = desc().get8(outdesc::kFieldErrors);
  // Group 0 uses positions 20 and 21 and error bit 0x02, group 1 uses 23 and 24 and 0x04, group 2
  // uses 26 and 27 and 0x08. The 0x0E mask below is these three bits together.
  for (int i = 0; i < 3; ++i) {
    std::uint8_t result[2] = {0, 0};
    parse_output_indicator(kOutputField, 20 + 3 * i, 21 + 3 * i, static_cast<std::uint8_t>(1 << (i + 1)), result,
                           errors, f.generated);
    desc().put8(outdesc::kFieldIndicators + 2 * i, result[0]);
    desc().put8(outdesc::kFieldIndicators + 2 * i + 1, result[1]);
  }
  desc().put8(outdesc::kFieldErrors, errors);
  if ((errors & 0x0E) != 0) desc().put16(outdesc::kError, 1);
}

// Follows aliases and a named constant to the literal, then wants digits with at least one that is
// not zero. 007 passes; 0, 1.5 and -3 do not, as a point or sign is not a digit.
bool positive_whole_literal(dict_entry* e) {
  e = resolve_alias_entry(e);
  if (e && e->type == CONSTANT_NAME) e = resolve_alias_entry(e->constant().literal);
  if (e == nullptr || e->type != NUMERIC_LITERAL) return false;
  const std::string text = entry_name(e);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  return text.find_first_not_of('0') != std::string::npos;
}

// Checks the index first and the indexed field second. A bad index ends the work, so that one
// mistake does not also bring messages about the array.
void check_output_array_index(dict_entry* field, const indexed_operand& index, int index_count) {
  position_record& d = desc();
  bool bad = false;
  dict_entry* ix = resolve_alias_entry(index.entry);
  if (index.kind != kOperandName || ix == nullptr) {
    bad = true;
  } else if (ix->type == FIELD_NAME) {
    // An index field that is not yet defined is let through, since its shape and class cannot be
    // judged here.
    if ((ix->flags & DEFINED) != 0 && (ix->field().shape != 0 || ix->field().data_class != 1)) bad = true;
  } else if (!positive_whole_literal(ix)) {
    bad = true;
  }
  if (bad) {
    const int at = index.position ? index.position : kFieldNameAt;
    // The message covers the index up to the end of the name area: an index at position 35 gives
    // 29 + 14 - 35 = 8 columns. The minimum of 1 keeps the width from reaching zero.
    output_report(rpgmsg::kOutputIndexInvalid, at, std::max(1, kFieldNameAt + kFieldNameWidth - at));
    set_error(kIndexErrorBit);
    return;
  }
  d.put_entry(outdesc::kFieldIndex, ix);
  const bool in_array = entry_name(field) == "*IN";
  if (in_array && ix->type == NUMERIC_LITERAL && ix->namelen <= 2) {
    // A constant element of *IN uses that indicator.
    const std::string digits = (ix->namelen == 1 ? "0" : "") + entry_name(ix);
    int number = 0;
    if (parse_indicator_text(digits.c_str(), number) == 1) {
      mark_indicator_used(number, current_statement_number(), static_cast<std::uint16_t>(index.position),
                          static_cast<std::uint16_t>(ix->namelen));
      if (xref_wanted())
        add_indicator_xref(number, current_statement_number(), upper_at(kBlankAfterAt) == 'B' ? XREF_CHANGE : XREF_PLAIN);
    }
  }
  // Without a definition there is no shape to compare with the index. *IN goes on regardless and
  // is taken as an array.
  if ((field->flags & DEFINED) == 0 && !in_array) return;
  const bool array = in_array || field->field().shape != SHAPE_SCALAR;
  // An array has one dimension: a second index is one too many.
  if (array && index_count > 1) {
    output_report(rpgmsg::kOutputTooManyIndexes, kFieldNameAt, kFieldNameWidth);
    set_error(static_cast<std::uint8_t>(kNameErrorBit | kIndexErrorBit));
  } else if (!array) {
    output_report(rpgmsg::kNotArray, kFieldNameAt, kFieldNameWidth);
    set_error(static_cast<std::uint8_t>(kNameErrorBit | kIndexErrorBit));
  }
}

// Splits the name area into the name (items[0]) and an optional index (items[1]), then decides by
// the kind of entry whether it can be written. On a parse failure f.name stays null while has_name
// stays true.
void check_output_field_name(field_line& f) {
  colon_record colon;
  indexed_operand items[2];
  int extra = 0;
  parse_indexed_operands(kFieldNameAt, kFieldNameWidth, FIELD_NAME, 1, colon, items, &extra, false);
  if (items[0].kind != kOperandName || items[0].entry == nullptr) {
    output_report(rpgmsg::kFieldNameInvalid, kFieldNameAt, kFieldNameWidth);
    set_error(kNameErrorBit);
    return;
  }
  dict_entry* e = resolve_named_entry(items[0].entry);
  f.name = e;
  desc().put_entry(outdesc::kFieldEntry, e);
  e->flags |= REFERENCED;
  const std::string name = entry_name(e);
  // An index that could not be parsed still counts as one, so that it gets the index message
  // instead of passing unnoticed.
  const bool indexed = items[1].kind == kOperandName || items[1].kind == kOperandError;
  // Reports and flags but does not leave the function, so f.name remains set and the cross
  // reference below is still recorded.
  auto refuse = [&](std::uint32_t message) {
    output_report(message, kFieldNameAt, kFieldNameWidth);
    set_error(kNameErrorBit);
  };
  switch (e->type) {
    case FILE_NAME:
    case FORMAT_NAME:
      refuse(rpgmsg::kFileAsField);
      break;
    case FIELD_NAME:
      if (indexed) check_output_array_index(e, items[1], items[0].index_count);
      break;
    case SUBROUTINE_NAME:
    case LABEL_NAME:
    case PLIST_NAME:
    case 7:
    case EXCEPT_NAME:
      break;
    case CONSTANT_NAME:
      if (indexed) {
        const int at = items[1].position ? items[1].position - 1 : kFieldNameAt;
        output_report(rpgmsg::kOutputIndexInvalid, at, std::max(1, kFieldNameAt + kFieldNameWidth - at));
        set_error(kIndexErrorBit);
      }
      break;
    case FIGURATIVE_NAME:
      if (name == "*ALL") refuse(rpgmsg::kAllInvalid);
      else if (name == "*PLACE") {
        // *PLACE repeats what was put out before it, so it needs an earlier item. This line has
        // not been counted yet, because check_field_combination raises output_items later.
        if (output_state().output_items == 0) refuse(rpgmsg::kPlaceFirst);
      } else {
        refuse(rpgmsg::kFieldNameInvalid);
      }
      break;
    case BUILTIN_CALL:
      refuse(rpgmsg::kBuiltinNotAllowed);
      break;
    default:
      if (e->type == FIELD_NAME) break;
      refuse(rpgmsg::kFieldNameInvalid);
      break;
  }
  if (xref_wanted() && !f.generated && e->namelen > 0)
    add_xref_reference(e, current_statement_number(), upper_at(kBlankAfterAt) == 'B' ? XREF_CHANGE : XREF_PLAIN);
}

// f.edit_code is set as the very last step, so a refused code leaves it 0 and the later checks
// treat the line as having none.
void parse_edit_code(field_line& f) {
  const char c = upper_at(kEditCodeAt);
  if (f.format_name_line) {
    if (c != ' ') output_report(rpgmsg::kFormatNameEntries, kEditCodeAt, 1);
    return;
  }
  if (c == ' ') return;
  const int index = edit_code_index(c);
  if (index == 0) {
    output_report(rpgmsg::kEditCode, kEditCodeAt, 1);
    return;
  }
  // Y puts separators into a whole date, so it is refused for words shorter than 6 digits: UDAY
  // (2) and *YEAR (4) fail, UDATE (6) and *DATE (8) pass.
  if (c == 'Y' && f.name && date_special_length(entry_name(f.name)) > 0 && date_special_length(entry_name(f.name)) < 6) {
    output_report(rpgmsg::kEditCodeY, kFieldNameAt, kFieldNameWidth);
    return;
  }
  if (!f.has_name) {
    output_report(rpgmsg::kEditCodeNoField, kEditCodeAt, 1);
    return;
  }
  f.edit_code = index;
}

// Sets blank_after for a B on a line with a name. This is provisional: check_field_combination can
// withdraw it, depending on what the name turned out to be.
void parse_blank_after(field_line& f) {
  const char c = upper_at(kBlankAfterAt);
  if (f.format_name_line) {
    if (c != ' ') output_report(rpgmsg::kFormatNameEntries, kBlankAfterAt, 1);
    return;
  }
  if (c != ' ' && c != 'B') {
    output_report(rpgmsg::kBlankAfterEntry, kBlankAfterAt, 1);
    return;
  }
  if (c != 'B') return;
  if (!f.has_name) {
    output_report(rpgmsg::kBlankAfterNoField, kBlankAfterAt, 1);
    return;
  }
  f.blank_after = true;
}

// Turns the letter into a data class and format. It must run before classify_constant_area, which
// uses the class to tell a keyword from a constant. A refused letter leaves the class at 0, as if
// none had been given.
void parse_data_format(field_line& f) {
  const char c = upper_at(kDataFormatAt);
  if (f.format_name_line) {
    if (c != ' ') output_report(rpgmsg::kFormatNameEntries, kDataFormatAt, 1);
    return;
  }
  if (c == ' ') return;
  int data_class = 0, format = 0;
  if (data_type_letter_class(c, &data_class, &format) != 1) {
    output_report(rpgmsg::kDataFormatLetter, kDataFormatAt, 1);
    return;
  }
  f.data_format_given = true;
  f.data_class = data_class;
  f.data_format = format == 53 ? '5' : format;
}

// 0 nothing, 1 constant or edit word, 2 format keyword.
int classify_constant_area(field_line& f) {
  if (columns_blank(kConstantAt, kConstantWidth)) return 0;
  int kind = 1;
  // With one of these classes the area holds a keyword whatever its first character is.
  if (f.data_class == 2 || f.data_class == 3 || f.data_class == 9 || f.data_class == kClassDate ||
      f.data_class == kClassTime) {
    kind = 2;
  } else if (!f.data_format_given && f.has_name) {
    int i = kConstantAt;
    while (i < kConstantAt + kConstantWidth && line_char(i) == ' ') ++i;
    if (line_char(i) == '*') kind = 2;
  }
  // A keyword describes a field, so without one it is refused. The 0 returned keeps the text from
  // being checked a second time as a constant.
  if (!f.has_name && kind == 2) {
    output_report(rpgmsg::kKeywordNoField, kConstantAt, kConstantWidth);
    set_error(0);
    return 0;
  }
  return kind;
}

// Runs when a field name is present. A lone * or currency symbol is a fill character: it may join
// an edit code below 17, but not a later one. A longer edit word excludes an edit code altogether.
// With no code, anything but a fill character is validated as an edit word.
void analyse_edit_word(field_line& f, dict_entry* literal) {
  const std::string text = literal_text(literal);
  const char currency = compile_options().currency;
  if (text.size() == 1 && (text[0] == '*' || text[0] == currency)) f.fill_character = true;
  // Depends on the numbering used by edit_code_index; a change in that order would move codes
  // across this limit.
  const bool late_codes = f.edit_code >= 17;  // X, Y, Z and 5-9
  if (f.edit_code != 0) {
    if (late_codes && f.fill_character) output_report(rpgmsg::kFillWithCode, kConstantAt, kConstantWidth);
    else if (late_codes || !f.fill_character) output_report(rpgmsg::kEditWordWithCode, kConstantAt, kConstantWidth);
    else return;
    set_error(kConstantErrorBit);
    return;
  }
  if (f.fill_character) return;
  const source_position span{current_statement_number(), static_cast<std::uint16_t>(kConstantAt),
                             static_cast<std::uint16_t>(kConstantWidth)};
  if (validate_edit_word(literal, true, span) == 0) set_error(kConstantErrorBit);
}

// The same columns hold a constant when the line has no name and an edit word when it has one, so
// the literal types are judged by has_name. f.constant is set before that judgement, so a literal
// refused below still counts as given.
void check_output_constant(field_line& f) {
  operand_desc op;
  parse_operand_at(kConstantAt, kConstantWidth, false, false, true, op);
  position_record& d = desc();
  if (op.kind != kOperandName || op.entry == nullptr) {
    output_report(f.has_name ? rpgmsg::kEditWordInvalid : rpgmsg::kConstantInvalid, kConstantAt, kConstantWidth);
    set_error(kConstantErrorBit);
    return;
  }
  dict_entry* e = resolve_alias_entry(op.entry);
  // Done before the named constant is replaced by its value, so that the mark and the cross
  // reference go to the name written in the source.
  e->flags |= REFERENCED;
  // The comparison relies on the order of the type numbers: entries from CHAR_LITERAL upwards are
  // left out of the cross reference.
  if (xref_wanted() && !f.generated && e->namelen > 0 && e->type < CHAR_LITERAL)
    add_xref_reference(e, current_statement_number(), XREF_PLAIN);
  // A named constant stands for its value.
  if (e->type == CONSTANT_NAME && e->constant().literal) e = resolve_alias_entry(e->constant().literal);
  f.constant = e;
  d.put_entry(outdesc::kFieldConstant, e);
  switch (e->type) {
    case CHAR_LITERAL:
      if (f.has_name) analyse_edit_word(f, e);
      break;
    // A hexadecimal literal can be written out or give a format name, but it cannot serve as an
    // edit word.
    case HEX_LITERAL:
      if (f.has_name) {
        output_report(rpgmsg::kEditWordInvalid, kConstantAt, kConstantWidth);
        set_error(kConstantErrorBit);
      }
      break;
    case GRAPHIC_LITERAL:
    case DATE_LITERAL:
    case TIME_LITERAL:
    case TIMESTAMP_LITERAL:
    case UCS2_LITERAL:
      if (f.has_name) {
        output_report(rpgmsg::kEditWordInvalid, kConstantAt, kConstantWidth);
        set_error(kConstantErrorBit);
      } else if (f.format_name_line) {
        output_report(rpgmsg::kFormatNameLiteral, kConstantAt, kConstantWidth);
        set_error(0);
      }
      break;
    default:
      // This message comes in addition to the general one that follows.
      if (e->type == BUILTIN_CALL) output_report(rpgmsg::kBuiltinNotAllowed, kConstantAt, kConstantWidth);
      if (f.has_name) {
        output_report(rpgmsg::kEditWordInvalid, kConstantAt, kConstantWidth);
        set_error(kConstantErrorBit);
      } else {
        output_report(f.format_name_line ? rpgmsg::kFormatNameLiteral : rpgmsg::kConstantInvalid, kConstantAt,
                      kConstantWidth);
        set_error(0);
      }
      break;
  }
}

// Reads the keyword according to the data class. Class 0, where no letter was given, shares the
// branch that takes *VAR; date and time fields take a format keyword, which can also change the
// separator.
void check_output_format_keyword(field_line& f) {
  operand_desc op;
  parse_operand_at(kConstantAt, kConstantWidth, false, false, true, op);
  dict_entry* e = op.kind == kOperandName ? resolve_alias_entry(op.entry) : nullptr;
  position_record& d = desc();
  const output_pass_state& s = output_state();
  if (f.data_class == 0 || f.data_class == 2 || f.data_class == 3 || f.data_class == 9) {
    const bool word = e && e->type == DATETIME_FORMAT_WORD;
    const bool var = e && (e->type == DATETIME_FORMAT_WORD || e->type == FIGURATIVE_NAME) && entry_name(e) == "*VAR";
    if (var) f.data_format = '4';
    else if (word && f.data_format == '5') output_report(rpgmsg::kFormatKeywordClass, kConstantAt, kConstantWidth);
    else output_report(rpgmsg::kFormatKeywordInvalid, kConstantAt, kConstantWidth);
  } else if (f.data_class == kClassDate || f.data_class == kClassTime) {
    const bool date = f.data_class == kClassDate;
    // Starts from the format and separator held in the output state, so a keyword that is not a
    // format word is reported and the line still ends up with usable values.
    int format = date ? s.date_format : s.time_format;
    unsigned char separator = date ? s.date_separator : s.time_separator;
    if (e && e->type == DATETIME_FORMAT_WORD) {
      const source_position at{current_statement_number(), static_cast<std::uint16_t>(kConstantAt),
                               static_cast<std::uint16_t>(kConstantWidth)};
      format_param_messages m{};
      if (date) {
        m = {rpgmsg::kDateFormatKeyword, rpgmsg::kDateFormatSeparator, rpgmsg::kDateFormatCentury,
             rpgmsg::kDateFormatNoSeparator};
        check_date_format_param(e, at, m, &format, &separator);
      } else {
        m = {rpgmsg::kTimeFormatKeyword, rpgmsg::kTimeFormatSeparator, 0, 0};
        check_time_format_param(e, at, m, &format, &separator);
      }
    } else {
      output_report(date ? rpgmsg::kDateFormatKeyword : rpgmsg::kTimeFormatKeyword, kConstantAt, kConstantWidth);
    }
    f.data_format = format;
    // The separator goes into the record at once, while the format waits in f until
    // check_field_line stores it.
    d.put8(outdesc::kFieldSeparator, separator);
  } else {
    output_report(rpgmsg::kFormatKeywordClass, kConstantAt, kConstantWidth);
  }
}

// Accepts K as the first character that is not blank, followed directly by 1 to 10: K8 gives 8,
// while 8K, K 8, K0 and K11 are refused. It needs f.constant, so it must run after the constant
// has been read.
void parse_format_name_length(field_line& f) {
  position_record& d = desc();
  const std::string& t = f.end_text;
  const std::size_t k = t.find_first_of("Kk");
  bool valid = k != std::string::npos;
  int value = 0;
  if (valid) {
    valid = t.find_first_not_of(' ') == k;
    std::string digits = t.substr(k + 1);
    while (!digits.empty() && digits.back() == ' ') digits.pop_back();
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) valid = false;
    else value = std::stoi(digits);
    if (value < 1 || value > 10) valid = false;
  }
  if (valid) {
    d.put32(outdesc::kFieldEnd, static_cast<std::uint32_t>(value));
    return;
  }
  output_report(rpgmsg::kFormatNameLength, kEndAt, kEndWidth);
  // Falling back to the constant's own length keeps check_format_name_line from reporting a length
  // difference as well for an ordinary character literal.
  d.put32(outdesc::kFieldEnd, f.constant ? static_cast<std::uint32_t>(literal_text(f.constant).size()) : 0);
  d.put16(outdesc::kFieldEndForm, 1);
}

// Bytes in the host code page as text ("" when they cannot be converted).
std::string host_bytes_as_text(const std::string& bytes) {
  // The empty result fails valid_format_name, so a failed conversion ends as a normal message
  // about the constant.
  try {
    return codepage::fromHost(bytes);
  } catch (...) {
    return {};
  }
}

// A letter, @, $ or # must come first; digits and underscores may follow, up to 10 characters.
// FMT_1 passes, 1FMT and _FMT do not. The limit matches the largest K entry.
bool valid_format_name(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && name[0] != '@' && name[0] != '$' && name[0] != '#') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '@' && c != '$' && c != '#' && c != '_') return false;
  return true;
}

// Makes its checks independently, so one line can get several messages. The K line must belong to
// a WORKSTN file that is not externally described, and its constant must be a valid name of the
// stated length.
void check_format_name_line(field_line& f) {
  output_pass_state& s = output_state();
  position_record& d = desc();
  dict_entry* file = resolve_alias_entry(s.current_file);
  if (file == nullptr || file->type != FILE_NAME || file_of(file).device != kDeviceWorkstn || file_of(file).external) {
    output_report(rpgmsg::kFormatNameFile, kEndAt, kEndWidth);
    set_error(0);
  }
  if (f.constant == nullptr) {
    output_report(rpgmsg::kFormatNameNoConstant, kConstantAt, kConstantWidth);
    d.put32(outdesc::kFieldEnd, 0);
    set_error(0);
  } else {
    std::string name;
    if (f.constant->type == CHAR_LITERAL) {
      name = literal_text(f.constant);
    } else if (f.constant->type == HEX_LITERAL) {
      // A hexadecimal literal gives bytes in the host code page; they become text first so that
      // the name rules and the length apply to characters.
      name = host_bytes_as_text(literal_value(f.constant));
    }
    std::string upper_name = name;
    for (auto& c : upper_name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if ((f.constant->type != CHAR_LITERAL && f.constant->type != HEX_LITERAL) || !valid_format_name(upper_name)) {
      output_report(rpgmsg::kFormatNameConstant, kConstantAt, kConstantWidth);
      set_error(0);
    } else if (d.get32(outdesc::kFieldEnd) != name.size()) {
      output_report(rpgmsg::kFormatNameLengthDiffers, kEndAt, kEndWidth);
      d.put32(outdesc::kFieldEnd, static_cast<std::uint32_t>(name.size()));
    }
  }
  // The flag is set even when the first such line had errors, so a second one is refused all the
  // same.
  if (s.format_name_line_seen) {
    output_report(rpgmsg::kSecondFormatName, kEndAt, kEndWidth);
    set_error(0);
  }
  s.format_name_line_seen = 1;
}

// Checks entries that are valid alone but not together. A refused entry is taken out of f, and
// since check_field_line packs f after this call, the withdrawal reaches the record.
void check_field_combination(field_line& f, bool constant_given) {
  output_pass_state& s = output_state();
  if (f.format_name_line) {
    check_format_name_line(f);
    return;
  }
  const std::string name = entry_name(f.name);
  const bool place = f.name && name == "*PLACE";
  // *PLACE by itself is not counted, so a record whose lines so far are only *PLACE still has
  // nothing to repeat.
  if ((f.has_name && !place) || constant_given) ++s.output_items;
  if (f.data_format_given && (f.edit_code != 0 || (f.has_name && constant_given))) {
    output_report(rpgmsg::kDataFormatCombination, kDataFormatAt, 1);
    // Clearing the format here also keeps the tests below from reporting the same entry again.
    f.data_format_given = false;
    f.data_class = f.data_format = 0;
  }
  if (constant_given && f.data_format_given && !f.has_name) {
    output_report(rpgmsg::kConstantDataFormat, kDataFormatAt, 1);
    f.data_format_given = false;
    f.data_class = f.data_format = 0;
  }
  if (place) {
    if (f.end_relative) {
      output_report(rpgmsg::kPlaceRelative, kEndAt, kEndWidth);
      set_error(0);
    }
    if (f.edit_code) output_report(rpgmsg::kPlaceEntries, kEditCodeAt, 1), f.edit_code = 0;
    if (f.blank_after) output_report(rpgmsg::kPlaceEntries, kBlankAfterAt, 1), f.blank_after = false;
    if (f.data_format_given) {
      output_report(rpgmsg::kPlaceEntries, kDataFormatAt, 1);
      f.data_format_given = false;
      f.data_class = f.data_format = 0;
    }
    if (constant_given) {
      output_report(rpgmsg::kPlaceEntries, kConstantAt, kConstantWidth);
      // check_output_constant has already stored the entry in the record, so clearing it in f
      // would not be enough.
      desc().put_entry(outdesc::kFieldConstant, nullptr);
    }
  }
  // Blanking changes the field after output, so it is refused for look-ahead fields, named
  // constants and date words such as UDATE. PAGE fields are not among them.
  if (f.blank_after && f.name) {
    if (is_look_ahead_field(f.name)) {
      output_report(rpgmsg::kBlankAfterLookAhead, kBlankAfterAt, 1);
      f.blank_after = false;
    } else if (f.name->type == CONSTANT_NAME) {
      output_report(rpgmsg::kBlankAfterConstant, kBlankAfterAt, 1);
      f.blank_after = false;
    } else if (is_reserved_field(name)) {
      output_report(rpgmsg::kBlankAfterReserved, kBlankAfterAt, 1);
      f.blank_after = false;
    }
  }
  // A page number with no editing of its own gets edit code Z: PAGE1 alone does, but PAGE1 with an
  // edit word keeps the word.
  if (f.name && is_page_word(name) && !constant_given && f.edit_code == 0 && !f.data_format_given) f.edit_code = kEditZ;
}

}  // namespace

// Runs the checks for one field line and packs the result into the record. The order matters: the
// end position reveals a K line, the name is needed to judge the edit code, and the data format
// decides how the constant area is read. Combinations are checked once everything is known, and
// the packed bytes are written last.
void check_field_line(bool generated) {
  output_pass_state& s = output_state();
  field_line f;
  f.generated = generated;
  f.has_name = !columns_blank(kFieldNameAt, kFieldNameWidth);
  s.field_name_given = f.has_name ? 1 : 0;
  parse_end_position(f);
  check_field_indicators(f);
  if (f.has_name) check_output_field_name(f);
  parse_edit_code(f);
  parse_blank_after(f);
  parse_data_format(f);
  const int area = classify_constant_area(f);
  bool constant_given = false;
  if (area == 1) {
    check_output_constant(f);
    // Stays false when the constant could not be parsed, so a bad one does not count as an output
    // item.
    constant_given = f.constant != nullptr;
  } else if (area == 2) {
    check_output_format_keyword(f);
  } else if (!f.has_name && columns_blank(kConstantAt, kConstantWidth) && !f.format_name_line) {
    output_report(rpgmsg::kNothingToOutput, kFieldNameAt, kFieldNameWidth);
    set_error(0);
  }
  if (f.format_name_line) parse_format_name_length(f);
  if (!columns_blank(6, 14)) output_report(rpgmsg::kFieldColumns, 6, 14);
  if (line_char(45) != ' ') output_report(rpgmsg::kFieldColumns, 45, 1);
  check_field_combination(f, constant_given);
  position_record& d = desc();
  // Keeps bit 0x01 and rebuilds the rest: 0x02 for blank-after, the edit code in the five bits of
  // 0x7C, 0x80 for no data format. Edit code 17 with blank-after gives 0x44 | 0x02 = 0x46, or 0xC6
  // when column 52 is blank.
  std::uint8_t bits = d.get8(outdesc::kFieldBits) & 0x01;
  if (f.blank_after) bits |= 0x02;
  bits = static_cast<std::uint8_t>(bits | ((f.edit_code & 0x1F) << 2));
  // Tests the column rather than data_format_given, so the bit stays clear when a letter was
  // written but refused or withdrawn.
  if (columns_blank(kDataFormatAt, 1)) bits |= 0x80;
  d.put8(outdesc::kFieldBits, bits);
  d.put8(outdesc::kFieldClass, static_cast<std::uint8_t>(f.data_class));
  d.put8(outdesc::kFieldFormat, static_cast<std::uint8_t>(f.data_format));
}

}  // namespace rpgcheck
