// Checks of a calculation statement that read the whole statement: the
// statement flags of its operation and the operation's own operand rules.
#include <algorithm>
#include <cstring>
#include <string>

#include "rpg/rpglinecheck/calcspec.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/tables.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

namespace {

// True when a define statement already carries the type mark on factor 1. Both entry points,
// check_statement_flags and run_opcode_check, then return at once, so a refused factor 1 brings no
// follow-up messages about the rest of the statement.
bool factor1_marked_define() {
  return (calc.opcode_number == op::kDefine || calc.opcode_number == op::kDefineLike) &&
         (calc.operands[kFactor1].error_marks & kMarks[kFactor1].type);
}

}  // namespace

// Applies the rules that depend on which entries are filled in together, as selected by the flag
// bits of the operation's table entry. Each bit is tested on its own, so one statement can receive
// several of these messages.
void check_statement_flags() {
  if (factor1_marked_define()) return;
  const opcode_entry& e = current_opcode();
  const calc_operand& f1 = calc.operands[kFactor1];
  const calc_operand& f2 = calc.operands[kFactor2];
  const calc_operand& r = calc.operands[kResult];
  const bool any_indicator = calc.line.indicators[0] || calc.line.indicators[1] || calc.line.indicators[2];
  // Covers operations whose factors are each optional but go together. If the table requires
  // either factor by itself, this pairing test is skipped. The message is placed at the factor
  // that is present, since the absent one has no text to point at.
  if ((e.statement_flags & kStatementPairedFactors) && !(e.factor1_flags & kOperandRequired) && !(e.factor2_flags & kOperandRequired)) {
    if (f2.given && !f1.given) report_at_place(linemsg::kFactor2WithoutFactor1, calc.line.place[kFactor2]);
    else if (f1.given && !f2.given) report_at_place(linemsg::kFactor1WithoutFactor2, calc.line.place[kFactor1]);
  }
  // With neither a result nor any resulting indicator the comparison would have no effect. A
  // result that was refused earlier still counts as an attempt to give one, which is why its type
  // mark suppresses the message.
  if ((e.statement_flags & kStatementBranchCompare) && !any_indicator && !r.given && !(r.error_marks & kMarks[kResult].type))
    report_at_columns(linemsg::kCabNeedsResult, 49, 14);
  // Indicators report the outcome of a comparison, so without a relation in the operation they
  // make sense only when both factors are there to be compared.
  if ((e.statement_flags & kStatementCasWithoutRelation) && any_indicator && (!f1.given || !f2.given))
    report_at_columns(linemsg::kCasIndicatorsNeedFactors, 70, 6);
  if ((e.statement_flags & kStatementHighLowExclusive) && calc.line.indicators[0] && calc.line.indicators[1])
    report_at_columns(linemsg::kLookupHighAndLow, 70, 2);
}

namespace {

// Shorthand for the current statement. The checks below take their operands from the shared calc
// state and write their marks back into it, so a mark set by one step changes what the later steps
// do.
calc_operand& f1() { return calc.operands[kFactor1]; }
calc_operand& f2() { return calc.operands[kFactor2]; }
calc_operand& res() { return calc.operands[kResult]; }
const source_pos& place(int which) { return calc.line.place[which]; }
// The type mark says that the operand has been refused. Most checks test it before they look at an
// operand and set it through mark() after reporting one, which keeps a single mistake from
// producing a chain of messages.
bool type_marked(int which) { return (calc.operands[which].error_marks & kMarks[which].type) != 0; }
void mark(int which) { calc.operands[which].error_marks |= kMarks[which].type; }
void at_place(std::uint16_t number, int which) { report_at_place(number, place(which)); }

// Tests given before kind, so an operand that was left out matches no kind. Callers can therefore
// ask for a kind without first asking whether the operand is there.
bool is_kind(const calc_operand& o, std::uint32_t k) { return o.given && o.kind == k; }
bool is_special(const calc_operand& o) { return is_kind(o, kTokenSpecialWord); }
bool is_number(const calc_operand& o) { return is_kind(o, kTokenNumericLiteral); }
bool is_literal(const calc_operand& o) {
  if (!o.given) return false;
  switch (o.kind) {
    case kTokenCharLiteral: case kTokenGraphicLiteral: case kTokenNumericLiteral: case kTokenHexLiteral:
    case kTokenDateLiteral: case kTokenTimeLiteral: case kTokenTimestampLiteral: case kTokenUcs2Literal: return true;
    default: return false;
  }
}
bool is_text_literal(const calc_operand& o) {
  return is_kind(o, kTokenCharLiteral) || is_kind(o, kTokenGraphicLiteral) || is_kind(o, kTokenHexLiteral);
}
bool any_indicator() { return calc.line.indicators[0] || calc.line.indicators[1] || calc.line.indicators[2]; }
// A length above 0 means the statement itself defines the result field. Decimals of 0 or more make
// that field numeric, while a negative value stands for a field without decimal positions, as for
// character data.
bool result_defined_numeric() { return res().length > 0 && res().decimals >= 0; }
name_record* token(int which) { return calc.line.main[which]; }
name_record* second(int which) { return calc.line.second[which]; }

// The value of a numeric literal operand's digits before any decimal mark.
std::int64_t literal_value_of(const calc_operand& o) {
  // Signs and other characters are skipped, so the caller must look at the negative flag itself.
  // Digits are no longer added once the value reaches 100,000,000,000, which rules out overflow
  // yet leaves long literals far above the limits they are compared with. For example, 12.5 gives
  // 12.
  std::int64_t v = 0;
  for (std::uint32_t i = 0; i < o.text_length; ++i) {
    const char c = o.text[i];
    if (c == '.' || c == ',' || c == 'E') break;
    if (c >= '0' && c <= '9' && v < 100000000000LL) v = v * 10 + (c - '0');
  }
  return v;
}

// Accepts a null token, so the result of second() can be passed in directly. Only special words
// with codes 18 to 24 count as duration codes.
bool is_duration_code(name_record* t) {
  return t && t->kind == kTokenSpecialWord && info(t).code >= 18 && info(t).code <= 24;
}

// Characters of a character, graphic or hexadecimal literal operand.
int literal_characters(const calc_operand& o) {
  // The text length includes the delimiters: two quotes for a character literal, a letter and two
  // quotes for a hexadecimal one, and the two shift characters as well for a graphic one. X'C1C2'
  // has length 7, so (7 - 3) / 2 gives 2 characters. Other kinds give 0, which scan() takes as an
  // unknown length.
  const int n = static_cast<int>(o.text_length);
  if (o.kind == kTokenCharLiteral) return n - 2;
  if (o.kind == kTokenGraphicLiteral) return (n - 5) / 2;
  if (o.kind == kTokenHexLiteral) return (n - 3) / 2;
  return 0;
}

// Reads a start or length written after a colon (or in factor 1 for
// SUBST): 1 when it is not a number; a value below 1, or above the
// characters of a literal first part, is message `number` and counts as 1,
// and the marks of `target` become `mark_value`.
std::int32_t second_part_value(const calc_operand& first, int column, int width, std::uint16_t number,
                               calc_operand& target, std::uint32_t mark_value) {
  // A negative column is what after_colon returns when there is no second part, and a blank there
  // means nothing was written. Both count as 1 without a message.
  if (column < 0 || state.line_image[column] == ' ') return 1;
  int n = 0;
  while (n < width && state.line_image[column + n] != ' ') ++n;
  std::int32_t value = 0;
  int sign = 0;
  // Text that does not read as a number, such as a field name, has no value that could be tested
  // here. It counts as 1, the smallest start or length, so the comparisons made by the callers
  // stay lenient.
  if (read_signed_number(column, n, 0, value, sign) != 0) return 1;
  if (sign == 2 || value < 1) {
    report_at_columns(number, column, n);
    // This is an assignment, not an OR: marks set earlier on the target are replaced by
    // mark_value.
    target.error_marks = mark_value;
    return 1;
  }
  // A start or length can be held against the first part only when that is a literal, as the size
  // of a field is not known from the statement. With 'ABC':5 the literal has 3 characters, 3 < 5,
  // and the message covers the rest of the operand field.
  if (is_text_literal(first) && literal_characters(first) < value) {
    report_at_columns(number, column, width);
    target.error_marks = mark_value;
    return 1;
  }
  return value;
}

// The column after the colon of an operand field and the width up to the
// field's end.
int after_colon(int which, int& width) {
  // Exclusive end offsets of factor 1, factor 2 and the result in the 0-based line image, indexed
  // by operand number. A factor 2 colon at offset 40 gives column 41 and width 49 - 41 = 8. A
  // colon in the last position of the field leaves no width and counts as no second part. Without
  // a colon, width is not written, so callers initialise it.
  static const int kEnds[3] = {25, 49, 63};
  if (!calc.line.colon[which]) return -1;
  const int column = calc.line.colon_start[which] + 1;
  width = kEnds[which] - column;
  return width > 0 ? column : -1;
}

// Two literals of different kinds cannot be compared when one of them is graphic, UCS-2, date,
// time or timestamp. Other mixed pairs, such as a character and a numeric literal, get no message
// here. Fields are not examined because their type is not known from this statement alone.
void literal_compatibility() {
  if (!f1().given || !f2().given || type_marked(kFactor1) || type_marked(kFactor2)) return;
  if (!is_literal(f1()) || !is_literal(f2()) || f1().kind == f2().kind) return;
  auto special = [](std::uint32_t k) {
    return k == kTokenGraphicLiteral || k == kTokenDateLiteral || k == kTokenTimeLiteral ||
           k == kTokenTimestampLiteral || k == kTokenUcs2Literal;
  };
  if (special(f1().kind) || special(f2().kind)) at_place(linemsg::kComparedSpecialWord, kFactor1);
}

// Decides whether an operand can stand where character data is wanted. Any name passes, since its
// definition is not looked at. A literal must not be indexed, and a figurative constant needs bit
// 0x1 in the compatibility flags of its token, so one without a token is refused.
bool suits_character(const calc_operand& o, int which) {
  if (is_kind(o, kTokenName)) return true;
  if ((is_kind(o, kTokenCharLiteral) || is_kind(o, kTokenHexLiteral)) && !o.indexed) return true;
  if (is_kind(o, kTokenFigurative)) return token(which) && (info(token(which)).compat & 0x1);
  return false;
}

void device_factor1() {
  if (f1().given && !type_marked(kFactor1) && !suits_character(f1(), kFactor1))
    at_place(linemsg::kFactor1KindIgnored, kFactor1);
}

void result_with_decimals() {
  if (res().given && res().length > 0 && res().decimals >= 0) report_at_columns(linemsg::kDecimalsNotAllowed, 68, 2);
}

void zone_result() {
  if (res().given && !type_marked(kResult) && res().decimals >= 0 && res().length > 0) {
    report_at_columns(linemsg::kDecimalsNotAllowed, 68, 2);
    // Turns the field into one without decimal positions after the message, so that
    // result_defined_numeric() and similar tests no longer see a numeric result.
    res().decimals = -1;
  }
}

void fractional_factor2(std::uint16_t number) {
  if (is_number(f2()) && f2().has_decimals) at_place(number, kFactor2);
}

// The amount must be whole and must be followed by a duration code. A fractional amount ends the
// check, so the code after it is not examined as well.
void adddur() {
  if (!f2().given || type_marked(kFactor2)) return;
  if (is_number(f2()) && f2().has_decimals) {
    at_place(linemsg::kDurationNotWhole, kFactor2);
    mark(kFactor2);
    return;
  }
  if (!is_duration_code(second(kFactor2))) at_place(linemsg::kDurationCodeMissing, kFactor2);
}

// Serves two forms of the operation: a duration code in factor 2 subtracts that duration, and one
// in the result asks for the difference of two dates. The code may stand in one of the two places
// but not in both.
void subdur() {
  // Neither form can be recognised without a code. A colon in the result means that a code was at
  // least begun there, so this message is held back.
  if (!second(kFactor2) && !second(kResult) && !calc.line.colon[kResult]) {
    at_place(linemsg::kDurationCodeMissing, kFactor2);
    f2().error_marks |= kMarks[kFactor2].second;
  }
  if (f2().given && !type_marked(kFactor2)) {
    if (is_number(f2()) && f2().has_decimals) {
      at_place(linemsg::kFactor2WordInvalid, kFactor2);
      mark(kFactor2);
    } else if (calc.line.colon[kFactor2] && !is_duration_code(second(kFactor2))) {
      at_place(linemsg::kDurationCodeMissing, kFactor2);
      f2().error_marks |= kMarks[kFactor2].second;
    }
  }
  if (second(kResult)) {
    if (!is_duration_code(second(kResult))) {
      at_place(linemsg::kResultDurationCodeInvalid, kResult);
      // Uses the mark of the second part, not the type mark, so that the result field itself still
      // counts as acceptable. The factor 1 test below is skipped when this mark is set.
      res().error_marks |= kMarks[kResult].second;
    } else if (f2().given && !(f2().error_marks & (kMarks[kFactor2].type | kMarks[kFactor2].second)) &&
               is_duration_code(second(kFactor2))) {
      at_place(linemsg::kDurationCodeTwice, kResult);
      mark(kResult);
    }
    // The difference form needs factor 1 as the date to subtract from. The whole factor 1 field is
    // reported because there is no operand whose place could be used.
    if (!(res().error_marks & kMarks[kResult].second) && !f1().given)
      report_at_columns(linemsg::kFactor1Required, 11, 14);
  }
}

void alloc() {
  if (!f2().given) return;
  const calc_operand& o = f2();
  // A figurative constant has no definite size and is refused. A name is accepted, as its value is
  // known only at run time.
  bool bad = is_kind(o, kTokenFigurative);
  if (is_number(o)) {
    name_record* t = token(kFactor2);
    // A literal size must be a whole number from 1 to 16,776,704. The test for more than 8
    // significant digits catches long literals without relying on the computed value, and needs
    // the token to be present.
    bad = o.negative || o.is_zero || o.has_decimals || (t && info(t).significant > 8) || literal_value_of(o) > 16776704;
  }
  if (bad) at_place(linemsg::kSizeOutOfRange, kFactor2);
}

void cat() {
  result_with_decimals();
  // Reserved names are refused as either string, and each factor is reported on its own, so one
  // statement can get both messages. The literal comparison that follows adds the check for mixed
  // kinds.
  if (f1().given && reserved_name_number(f1().text, static_cast<int>(f1().text_length)))
    at_place(linemsg::kFactor1KindNotTaken, kFactor1);
  if (f2().given && reserved_name_number(f2().text, static_cast<int>(f2().text_length)))
    at_place(linemsg::kFactor2WordInvalid, kFactor2);
  literal_compatibility();
}

void scan() {
  // From here on a is the number of characters searched for and b the number available in factor
  // 2. A value of 0 means unknown, for instance because the operand is a field, and turns off the
  // final comparison.
  int a = is_text_literal(f1()) ? literal_characters(f1()) : 0;
  int b = is_text_literal(f2()) ? literal_characters(f2()) : 0;
  int d = 0;
  int width = 0;
  const int length_column = after_colon(kFactor1, width);
  if (length_column >= 0 && !(f1().error_marks & kMarks[kFactor1].second)) {
    d = second_part_value(f1(), length_column, width, linemsg::kCompareLengthInvalid, f1(), 0x10);
    // A stated length longer than the literal being searched can never match. Setting d to 0
    // afterwards also makes a unknown in the assignment below, so the same length is not reported
    // again as too long.
    if (b != 0 && b < d) {
      at_place(linemsg::kCompareLengthInvalid, kFactor1);
      f1().error_marks |= kMarks[kFactor1].second;
      d = 0;
    }
    // The stated length replaces the length of the literal, because only that many characters take
    // part in the search. 'ABCD':2 therefore needs 2 characters in factor 2, not 4.
    a = d;
  }
  int start_width = 0;
  const int start_column = after_colon(kFactor2, start_width);
  if (start_column >= 0 && !(f2().error_marks & kMarks[kFactor2].second)) {
    const int s = second_part_value(f2(), start_column, start_width, linemsg::kStartPositionInvalid, f2(), 0x1000);
    // Positions count from 1, so a start s leaves b + 1 - s characters. An invalid start has come
    // back as 1 and leaves b unchanged.
    if (b != 0) b = b + 1 - s;
    if (d != 0 && b < d) {
      report_at_columns(linemsg::kCompareLengthInvalid, length_column, width);
      f1().error_marks |= kMarks[kFactor1].second;
    }
  }
  // Example: searching for 'AB' in 'ABCD':4 gives a = 2 and b = 4 + 1 - 4 = 1, which is too short.
  // The message goes to the written length if there is one, otherwise to factor 1.
  if (a != 0 && b != 0 && b < a) {
    if (length_column >= 0) report_at_columns(linemsg::kCompareStringTooLong, length_column, width);
    else at_place(linemsg::kCompareStringTooLong, kFactor1);
    mark(kFactor1);
  }
  literal_compatibility();
}

void check_operation() {
  int width = 0;
  const int start_column = after_colon(kFactor2, width);
  // Called only for its messages and marks; the start value it returns is not needed here.
  if (f2().given && !type_marked(kFactor2) && start_column >= 0)
    second_part_value(f2(), start_column, width, linemsg::kFactor2SecondPartNotNumeric, f2(), 0x1000);
  const bool char1 = is_kind(f1(), kTokenCharLiteral) || is_kind(f1(), kTokenHexLiteral);
  const bool char2 = is_kind(f2(), kTokenCharLiteral) || is_kind(f2(), kTokenHexLiteral);
  // Character and hexadecimal literals hold single-byte characters and graphic literals
  // double-byte ones, so the two groups cannot be checked against each other, whichever factor
  // holds which.
  if ((char1 && is_kind(f2(), kTokenGraphicLiteral)) || (char2 && is_kind(f1(), kTokenGraphicLiteral))) {
    at_place(linemsg::kFactor1KindNotTaken, kFactor1);
    mark(kFactor1);
  }
  // The result receives positions, so a field defined here must be numeric with 0 decimals. The
  // test for not 0 also catches the negative value of a field without decimal positions.
  if (res().given && res().length > 0 && res().decimals != 0) at_place(linemsg::kPointerFraction, kResult);
  if (res().given && token(kResult) && (info(token(kResult)).name_flags & kNameIndicator))
    at_place(calc.line.indicators[2] ? linemsg::kResultInvalid : linemsg::kResultNameInvalid, kResult);
}

void endsr() {
  if (!is_kind(f2(), kTokenCharLiteral) || type_marked(kFactor2)) return;
  std::string value = literal_value(token(kFactor2));
  // Trailing blanks do not count in the comparison with the return points. For an all-blank
  // literal the search finds nothing and returns npos; adding 1 wraps to 0, so the whole text is
  // erased and the literal is reported as matching no point.
  value.erase(value.find_last_not_of(' ') + 1);
  static const char* const kPoints[] = {"*DETL", "*GETIN", "*TOTC", "*TOTL", "*DETC", "*OFL", "*CANCL"};
  for (const char* p : kPoints)
    if (value == p) return;
  at_place(linemsg::kEndsrReturnPointInvalid, kFactor2);
  mark(kFactor2);
}

void lookup() {
  // Also after the operand rules refused factor 2: it is then no array.
  if (!f2().given) return;
  // The length test comes first so that the comparison cannot run past a shorter name.
  auto tab_name = [](const calc_operand& o) {
    return is_kind(o, kTokenName) && o.text_length >= 3 && std::strncmp(o.text, "TAB", 3) == 0;
  };
  auto table_name = [&tab_name](const calc_operand& o) { return tab_name(o) && !o.indexed; };
  const bool f2_table = table_name(f2());
  // A name beginning with TAB names a table, which takes no index: with one
  // it is neither a table nor an array.
  const bool f2_array = is_kind(f2(), kTokenName) && !tab_name(f2());
  if (!f2_table && !f2_array) {
    at_place(linemsg::kLookupNeedsArray, kFactor2);
    return;
  }
  // Looking up an array yields no second value, so a result is refused. Looking up a table may
  // name a related table as the result, and that must again be a TAB name without an index.
  if (f2_array && res().given) at_place(linemsg::kLookupResultNotTable, kResult);
  else if (f2_table && res().given && !table_name(res())) at_place(linemsg::kLookupResultNotTable, kResult);
}

void move() {
  const bool indicator_result = token(kResult) && (info(token(kResult)).name_flags & kNameIndicator);
  // The high and low indicators show the sign of a number, so they are refused for an indicator or
  // a field without decimals. The third indicator is left alone, and each of the two is reported
  // at its own columns.
  if (res().given && (indicator_result || (res().length > 0 && res().decimals < 0))) {
    if (calc.line.indicators[0]) report_at_columns(linemsg::kIndicatorsNeedNumericResult, 70, 2);
    if (calc.line.indicators[1]) report_at_columns(linemsg::kIndicatorsNeedNumericResult, 72, 2);
  }
  fractional_factor2(linemsg::kMoveFloat);
  if (!res().given || type_marked(kResult) || !is_kind(f1(), kTokenFormatWord)) return;
  std::uint16_t m = 0;
  // m is the message for a format word that asks for separators, and it is set when either side is
  // numeric, as a number has no room for separator characters. If the result is not defined as
  // numeric here, factor 2 decides, and must then be present and not refused.
  if (result_defined_numeric()) {
    m = linemsg::kNumericWithoutSeparators;
  } else {
    if (!f2().given || type_marked(kFactor2)) return;
    m = is_number(f2()) ? linemsg::kNumericWithoutSeparators : 0;
  }
  std::uint16_t format = 0;
  char separator = 0;
  format_messages date{};
  date.zero = m;
  date.no_separator = m;
  const int n = static_cast<int>(f1().text_length);
  // The same word may name a date format or a time format. The date attempt leaves its not_format
  // message at 0, and only a return of 4 leads to the time attempt, which does carry a message for
  // a word that is not a format.
  if (check_date_format(f1().text, n, place(kFactor1), date, format, separator) != 4) return;
  format_messages time{};
  time.not_format = linemsg::kFactor1Invalid;
  time.zero = m;
  time.no_separator = m;
  check_time_format(f1().text, n, place(kFactor1), time, format, separator);
}

void movea() {
  if (is_kind(res(), kTokenName) && res().indexed && any_indicator())
    report_at_columns(linemsg::kIndicatorsWithWholeArray, 70, 6);
  if (is_kind(f2(), kTokenName) && is_kind(res(), kTokenName)) {
    // The longer length is used so that a name which merely begins with the other is not taken for
    // the same one: for AB and ABC three columns are compared, and the blank after AB differs from
    // C. Offsets 35 and 49 are where the factor 2 and result fields begin.
    const int n = static_cast<int>(std::max(f2().text_length, res().text_length));
    if (std::memcmp(state.line_image + 35, state.line_image + 49, n) == 0) at_place(linemsg::kMoveaOntoItself, kFactor2);
  }
}

void occur() {
  if (is_number(f1()) && !type_marked(kFactor1)) {
    // An occurrence number written as a literal must be whole and lie between 1 and 32,767. A name
    // in factor 1 is not tested.
    const bool too_big = literal_value_of(f1()) > 32767;
    if (f1().negative || f1().has_decimals || f1().is_zero || too_big) at_place(linemsg::kOccurrenceInvalid, kFactor1);
  }
  if (res().given && res().length > 0 && res().decimals != 0) at_place(linemsg::kPointerFraction, kResult);
}

void parm() {
  // The special word with code 17 is the only one accepted as a result. It stands for a parameter
  // that is not passed, so there is nothing to move in or out and both factors must be empty.
  if (is_special(res()) && res().code != 17) {
    at_place(linemsg::kResultEntryInvalid, kResult);
  } else if (is_special(res())) {
    if (f1().given) at_place(linemsg::kFactorsWithOmit, kFactor1);
    if (f2().given) at_place(linemsg::kFactorsWithOmit, kFactor2);
  }
  if (token(kResult) && token(kResult)->kind == kTokenName && (info(token(kResult)).name_flags & kNameIndicator))
    at_place(linemsg::kParmResultInvalid, kResult);
}

void setll() {
  if (!is_special(f1())) return;
  // Only codes 25 and 26 may position the file by a special word. With either of them no key is
  // compared, so the high and equal indicators are refused; the low indicator is not tested.
  if (f1().code != 25 && f1().code != 26) {
    at_place(linemsg::kReadeSpecialWord, kFactor1);
    return;
  }
  if (calc.line.indicators[0]) report_at_columns(linemsg::kIndicatorNotAllowedHere, 70, 2);
  if (calc.line.indicators[2]) report_at_columns(linemsg::kIndicatorNotAllowedHere, 74, 2);
}

void subst() {
  std::int32_t length = 0, start = 0;
  bool length_known = false, start_known = false;
  // A bad length literal is reported and marked here, and length_known stays false, so the
  // comparison with the available characters below is not made for it.
  if (f1().given && is_number(f1()) && (f1().negative || f1().has_decimals || f1().is_zero)) {
    at_place(linemsg::kLengthInvalidForString, kFactor1);
    mark(kFactor1);
  } else if (is_number(f1()) && is_text_literal(f2())) {
    // The length stands in factor 1 itself and not after a colon, so the number is read from that
    // field: offset 11, width 14. It is held against the size of the factor 2 literal, while the
    // marks go to factor 1.
    length = second_part_value(f2(), 11, 14, linemsg::kLengthInvalidForString, f1(), 0x1);
    length_known = true;
  }
  int width = 0;
  const int start_column = after_colon(kFactor2, width);
  if (f2().given && start_column >= 0) {
    start = second_part_value(f2(), start_column, width, linemsg::kStartPositionInvalid, f2(), 0x1000);
    start_known = true;
  }
  if (length_known && start_known && !type_marked(kFactor1)) {
    const int n = static_cast<int>(f2().text_length);
    // Characters from the start position to the end of the literal. 'ABCDE' has text length 7 with
    // its quotes, so a start of 4 leaves 7 - 4 - 1 = 2, and a length of 3 is reported. Other kinds
    // use the length itself, so no message can arise for them.
    const int available = is_kind(f2(), kTokenCharLiteral) ? n - start - 1
                          : is_kind(f2(), kTokenHexLiteral) ? (n - 3) / 2 - start + 1
                                                            : length;
    if (available < length) {
      at_place(linemsg::kLengthInvalidForString, kFactor1);
      mark(kFactor1);
    }
  }
  result_with_decimals();
}

void test() {
  std::uint32_t given = calc.line.extenders & ~kExtenderE;
  // Besides E, at most one of the extenders D, T and Z may be given. A refused combination is
  // cleared down to E in the shared state, and the rest of the check goes on as if no format
  // extender had been written.
  if (given != 0 && given != kExtenderD && given != kExtenderT && given != kExtenderZ) {
    report_at_place(linemsg::kExtenderNotAllowed, calc.line.extender_place);
    calc.line.extenders &= kExtenderE;
    given = 0;
  }
  if (f1().given && !type_marked(kFactor1)) {
    // A format word in factor 1 has a meaning only when an extender says whether it is a date,
    // time or timestamp format.
    if (!given) {
      at_place(linemsg::kTestFormatExtender, kFactor1);
      mark(kFactor1);
    } else {
      // A result defined as numeric cannot hold separators, so it supplies a message for formats
      // that have them; otherwise 0 is passed on.
      const std::uint16_t m =
          res().given && !type_marked(kResult) && result_defined_numeric() ? linemsg::kNumericWithoutSeparators : 0;
      std::uint16_t format = 0;
      char separator = 0;
      const int n = static_cast<int>(f1().text_length);
      format_messages fm{};
      fm.not_format = linemsg::kTestFormatExtender;
      fm.zero = m;
      fm.no_separator = m;
      if (given == kExtenderD) check_date_format(f1().text, n, place(kFactor1), fm, format, separator);
      else if (given == kExtenderT) check_time_format(f1().text, n, place(kFactor1), fm, format, separator);
      else check_timestamp_format(f1().text, n, place(kFactor1), linemsg::kTestFormatExtender, m, m, format, separator);
    }
  }
  // The outcome has to be visible somewhere: either the E extender is given or the low indicator
  // is set. This also applies when the extenders were refused above.
  if (!(calc.line.extenders & kExtenderE) && !calc.line.indicators[1])
    report_at_place(linemsg::kTestNeedsIndicator, calc.line.opcode_place);
}

bool indicator_valid(int start) {
  // Two blanks mean that no indicator was entered, so indicator_at is not asked about them.
  if (state.line_image[start] == ' ' && state.line_image[start + 1] == ' ') return false;
  return indicator_at(start) != 0;
}

void bit_numbers() {
  if (!f2().given || type_marked(kFactor2)) return;
  const bool testb = calc.opcode_number == op::kTestb;
  const int n = static_cast<int>(f2().text_length);
  if (is_kind(f2(), kTokenCharLiteral)) {
    // The text is counted with its quotes: eight bit numbers at most.
    bool bad = n > 10;
    for (int i = 0; i < n && !bad; ++i)
      if (!std::strchr("'01234567", f2().text[i])) bad = true;
    if (bad) {
      at_place(linemsg::kBitNumbersInvalid, kFactor2);
      return;
    }
    // One bit is either on or off, so the mixed outcome that the low indicator stands for cannot
    // occur. A length of 3 is a single bit number between two quotes.
    if (testb && n == 3 && indicator_valid(72)) report_at_columns(linemsg::kTestbLowIndicator, 72, 2);
  } else if (is_kind(f2(), kTokenHexLiteral)) {
    // A mask is exactly one byte: two digits plus the letter and the two quotes.
    if (n != 5) {
      at_place(linemsg::kBitNumbersInvalid, kFactor2);
      return;
    }
    if (testb && indicator_valid(72)) {
      const char a = f2().text[2], b = f2().text[3];
      // One digit must be 0 and the other a power of two. X'40' is a single bit and is reported
      // with a low indicator, while X'41' has two bits and is not. X'00' is also caught, by the 0
      // in the first set.
      const bool one_bit = (a == '0' && std::strchr("01248", b)) || (b == '0' && std::strchr("1248", a));
      if (one_bit) report_at_columns(linemsg::kTestbLowIndicator, 72, 2);
    }
  }
}

// The value of a character or hexadecimal literal program name.
bool name_value(const calc_operand& o, name_record* t, std::string& value) {
  if (is_kind(o, kTokenCharLiteral)) {
    value = literal_value(t);
    return true;
  }
  if (is_kind(o, kTokenHexLiteral)) {
    // Skips the letter and the opening quote, and the 3 taken off the length also removes the
    // closing quote. The token must not be null for either kind of literal. For other operands the
    // function returns false and leaves value as it was.
    value = hex_digits_to_bytes(t->text + 2, static_cast<int>(t->length) - 3);
    return true;
  }
  return false;
}

// Compares the names exactly as written. The lengths are compared first, so the byte comparison
// stays within both texts.
void same_name_as_result() {
  if (res().given && !type_marked(kResult) && res().text_length == f2().text_length &&
      std::memcmp(res().text, f2().text, f2().text_length) == 0)
    at_place(linemsg::kResultSameAsFactor, kResult);
}

void call() {
  if (!f2().given || type_marked(kFactor2)) return;
  std::string value;
  // A literal holds the program name itself and can be checked as an object name. A field holds it
  // only at run time, so all that can be tested is that the result is not the same field.
  if (name_value(f2(), token(kFactor2), value)) {
    check_object_name(value, true, place(kFactor2));
    return;
  }
  same_name_as_result();
}

void callb() {
  if (!f2().given || type_marked(kFactor2)) return;
  check_procedure_name(token(kFactor2), f2().kind, f2().text, f2().text_length, place(kFactor2));
}

// Factor 1 holds the from and to strings separated by a colon. Each is tested for its own kind
// first, then against the other, and last the from string against factor 2. The type mark on
// factor 1 stops that last comparison after an earlier refusal.
void xlate() {
  if (f1().given && !type_marked(kFactor1)) {
    const bool from_ok = is_kind(f1(), kTokenName) || is_text_literal(f1());
    if (!from_ok) {
      at_place(linemsg::kFactor1KindNotTaken, kFactor1);
      // A colon at the very start of the field leaves no from string, and is treated like a
      // missing colon.
      mark(kFactor1);
    } else if (!calc.line.colon[kFactor1] || calc.line.colon_start[kFactor1] == place(kFactor1).start) {
      at_place(linemsg::kXlateNeedsColon, kFactor1);
      f1().error_marks |= kMarks[kFactor1].second;
    } else if (name_record* to = second(kFactor1)) {
      const source_pos& to_place = calc.line.second_place[kFactor1];
      const bool to_ok = to->kind == kTokenName || to->kind == kTokenCharLiteral ||
                         to->kind == kTokenGraphicLiteral || to->kind == kTokenHexLiteral;
      const bool from_char = is_kind(f1(), kTokenCharLiteral) || is_kind(f1(), kTokenHexLiteral);
      const bool to_char = to->kind == kTokenCharLiteral || to->kind == kTokenHexLiteral;
      if (to->kind == kTokenName && reserved_name_number(to->text, to->length)) {
        report_at_place(linemsg::kFactor1KindNotTaken, to_place);
        mark(kFactor1);
      } else if (!to_ok) {
        at_place(linemsg::kXlateNeedsColon, kFactor1);
      } else if ((from_char && to->kind == kTokenGraphicLiteral) || (is_kind(f1(), kTokenGraphicLiteral) && to_char)) {
        report_at_place(linemsg::kFactor1KindNotTaken, to_place);
        mark(kFactor1);
      }
    }
  }
  int width = 0;
  const int start_column = after_colon(kFactor2, width);
  if (start_column >= 0) second_part_value(f2(), start_column, width, linemsg::kStartPositionInvalid, f2(), 0x1000);
  if (f1().given && f2().given && !type_marked(kFactor1)) {
    const bool char1 = is_kind(f1(), kTokenCharLiteral) || is_kind(f1(), kTokenHexLiteral);
    const bool char2 = is_kind(f2(), kTokenCharLiteral) || is_kind(f2(), kTokenHexLiteral);
    if ((char1 && is_kind(f2(), kTokenGraphicLiteral)) || (char2 && is_kind(f1(), kTokenGraphicLiteral))) {
      at_place(linemsg::kFactor1KindNotTaken, kFactor1);
      mark(kFactor1);
    }
  }
  result_with_decimals();
}

}  // namespace

// Checks the name of a called procedure given as a literal or as a name. It is also usable for
// statements other than calculations, which is why the operand comes in as parameters and the calc
// state is read only after the statement type has been tested.
void check_procedure_name(const name_record* t, std::uint32_t kind, const char* text, std::uint32_t length,
                          const source_pos& where) {
  if (t && (kind == kTokenCharLiteral || kind == kTokenHexLiteral)) {
    std::string value = kind == kTokenCharLiteral ? literal_value(t)
                                                  : hex_digits_to_bytes(t->text + 2, static_cast<int>(t->length) - 3);
    bool quoted = false;
    // Drops everything up to the first slash outside double quotes, so MOD/PROC leaves PROC and a
    // slash between double quotes stays part of the name. Only that first slash is used, as the
    // loop ends there.
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '"') quoted = !quoted;
      if (value[i] == '/' && !quoted) {
        value = value.substr(i + 1);
        break;
      }
    }
    // The name is cut to 255 characters before the blank test. An empty name, such as one that
    // ends at the slash, counts as blank too.
    if (value.size() > 255) value.resize(255);
    if (value.find_first_not_of(' ') == std::string::npos) report_at_place(linemsg::kExternalNameBlank, where);
    return;
  }
  // Only a calculation line has a result to compare with.
  if (image_col(6) != 'C' || !text) return;
  if (res().given && !type_marked(kResult) && res().text_length == length &&
      std::memcmp(res().text, text, length) == 0)
    at_place(linemsg::kResultSameAsFactor, kResult);
}

// Picks the operand rules for the current operation. It relies on the operands having been read
// and on the type marks already set, since many cases stay silent for a marked operand. Operation
// numbers above kEdefine have no rules here.
void run_opcode_check() {
  if (calc.opcode_number > op::kEdefine || factor1_marked_define()) return;
  const int n = calc.opcode_number;
  switch (n) {
    case op::kAcq: case op::kNext: case op::kRel: device_factor1(); return;
    case op::kPost:
      device_factor1();
      if (!f2().given && !res().given) at_place(linemsg::kPostNeedsFileOrInfds, kFactor2);
      return;
    case op::kAdddur: adddur(); return;
    case op::kSubdur: subdur(); return;
    case op::kExtrct:
      // The code after the colon says which part of the date is to be taken out, so the operation
      // cannot work without it.
      if (f2().given && !type_marked(kFactor2) && !is_duration_code(second(kFactor2))) {
        at_place(linemsg::kPartCodeMissing, kFactor2);
        mark(kFactor2);
      }
      return;
    case op::kAlloc: case op::kRealloc: alloc(); return;
    case op::kCas:
      if (f1().given && !type_marked(kFactor1) && !any_indicator())
        report_at_columns(linemsg::kResultingIndicatorRequired, 70, 6);
      literal_compatibility();
      return;
    case op::kCat: cat(); return;
    case op::kScan: scan(); return;
    case op::kCheck: case op::kCheckr: check_operation(); return;
    case op::kClear: case op::kReset:
      if (is_special(f1()) && f1().code != 15) at_place(linemsg::kFactor1NotNokey, kFactor1);
      if (is_special(f2()) && f2().code != 0) at_place(linemsg::kFactor2NotAll, kFactor2);
      return;
    case op::kDefine:
      // Factor 2 may be a name or one of two special words, those with codes 13 and 14. It is
      // tested only when factor 1 is given too.
      if (f1().given && f2().given && !type_marked(kFactor2) && !is_kind(f2(), kTokenName) &&
          !(is_special(f2()) && (f2().code == 13 || f2().code == 14)))
        at_place(linemsg::kFactor2Invalid, kFactor2);
      return;
    case op::kDefineLike:
      // Compares the token records by address, not the names as text.
      if (is_kind(f2(), kTokenName) && !type_marked(kFactor2) && res().given && token(kFactor2) == token(kResult))
        at_place(linemsg::kDefinedLikeItself, kResult);
      return;
    case op::kDelete:
      if (!f1().given && calc.line.indicators[0]) report_at_columns(linemsg::kDeleteHighNeedsFactor1, 70, 2);
      return;
    case op::kDiv: {
      name_record* t = token(kFactor2);
      // A zero divisor is recognised in a numeric literal, in the figurative constant with code 4,
      // and in the one with code 9 if its token says that it consists of zeros only. A field is
      // not tested.
      const bool zero = (is_number(f2()) && f2().is_zero) ||
                        (is_kind(f2(), kTokenFigurative) && (f2().figurative_code == 4 || (f2().figurative_code == 9 && t && info(t).all_zeros)));
      if (zero) at_place(linemsg::kDivideByZero, kFactor2);
      return;
    }
    case op::kDo:
      if (is_number(f1()) && f1().has_decimals) report_at_columns(linemsg::kWholeNumberRequired, 11, 11);
      fractional_factor2(linemsg::kWholeNumberRequired);
      return;
    case op::kEnd: case op::kEndcs: case op::kEnddo:
      // A zero increment would never bring the loop to its end. The test for decimals is made only
      // when the literal is not zero.
      if (is_number(f2()) && f2().is_zero) at_place(linemsg::kIncrementZero, kFactor2);
      else fractional_factor2(linemsg::kWholeNumberRequired);
      return;
    case op::kDsply:
      if (!f1().given && !res().given) at_place(linemsg::kDsplyNeedsOperand, kFactor1);
      else if (is_special(f1()) && f1().code != kWordMessageId) at_place(linemsg::kFactor1KindNotTaken, kFactor1);
      return;
    case op::kEndsr: endsr(); return;
    case op::kBegsr:
      if (is_special(f1()) && f1().code != 5 && f1().code != 8) {
        at_place(linemsg::kFactor1KindIgnored, kFactor1);
        mark(kFactor1);
      }
      return;
    case op::kPlist:
      if (is_special(f1()) && f1().code != 1) at_place(linemsg::kFactor1KindIgnored, kFactor1);
      return;
    case op::kForce:
      if (calc.line.level_class == 1) report_at_place(linemsg::kForceInTotals, calc.line.opcode_place);
      return;
    case op::kIn: case op::kOut: case op::kUnlock:
      if (is_special(f1()) && !type_marked(kFactor1) && f1().code != 4) at_place(linemsg::kFactor1Invalid, kFactor1);
      if (is_special(f2()) && !type_marked(kFactor2) && f2().code != 3)
        at_place(linemsg::kFactor2NotDataArea, kFactor2);
      return;
    case op::kLookup: lookup(); return;
    case op::kMhhzo: zone_result(); return;
    case op::kMlhzo:
      fractional_factor2(linemsg::kMoveFloat);
      zone_result();
      return;
    case op::kMllzo: fractional_factor2(linemsg::kMoveFloat); return;
    case op::kMove: case op::kMovel: move(); return;
    case op::kMovea: movea(); return;
    case op::kOccur: occur(); return;
    case op::kParm: parm(); return;
    case op::kSetll: setll(); return;
    case op::kReade: case op::kReadpe:
      if (is_special(f1()) && f1().code != 108) at_place(linemsg::kReadeSpecialWord, kFactor1);
      return;
    case op::kSqrt:
      if (is_number(f2()) && f2().negative) at_place(linemsg::kSqrtNegative, kFactor2);
      return;
    case op::kSubst: subst(); return;
    case op::kTest: test(); return;
    case op::kBitoff: case op::kBiton: case op::kTestb: bit_numbers(); return;
    case op::kCall: call(); return;
    case op::kCallb: callb(); return;
    case op::kXlate: xlate(); return;
    // The tests below use ranges, so each family of comparison operations must stay consecutive in
    // the operation numbers. A number inserted into a range would receive this check as well.
    default:
      // Comparisons, compares and branches: literal compatibility.
      if ((n >= op::kAndeq && n <= op::kAndne) || (n >= op::kOreq && n <= op::kOrne) ||
          (n >= op::kCab && n <= op::kCabne) || n == op::kComp || (n >= op::kDoueq && n <= op::kDoune) ||
          (n >= op::kDoweq && n <= op::kDowne) || (n >= op::kIfeq && n <= op::kIfne) ||
          (n >= op::kWheneq && n <= op::kWhenne) || (n >= op::kCaseq && n <= op::kCasne))
        literal_compatibility();
      return;
  }
}

}  // namespace rlc
