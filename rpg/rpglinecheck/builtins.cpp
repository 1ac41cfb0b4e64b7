// Built-in function calls: the argument list parser and the per-function
// argument rules, as far as one statement shows them (names are not
// resolved: the line checker knows no definitions).
#include "rpg/rpglinecheck/builtins.h"
#include "rpg/rpglinecheck/statements.h"

#include <cstring>
#include <string>

#include "rpg/rpglinecheck/calcspec.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

namespace {

// Minimum and maximum argument counts, and the element column, by number.
const builtin_limits kLimits[kBuiltinCount] = {
    {1, 1, true},  {1, 1, false}, {1, 1, false}, {1, 2, false}, {2, 3, false}, {1, 1, false}, {1, 1, false},
    {1, 1, false}, {0, 0, false}, {1, 2, false}, {2, 3, false}, {2, 2, false}, {2, 3, false}, {1, 1, false},
    {1, 3, false}, {3, 3, false}, {1, 1, false}, {1, 1, false}, {1, 1, false}, {1, 1, false}, {1, 1, false},
    {1, 1, false}, {1, 1, false}, {1, 1, false}, {1, 1, true},  {2, 4, false}, {0, 1, false}, {1, 1, false},
    {0, 1, false}, {0, 1, false}, {0, 0, false}, {0, 1, false}, {1, 2, false}, {2, 2, false}, {2, 2, false},
    {1, 1, false}, {1, 2, false}, {1, 2, false}, {1, 1, false}, {2, 2, false}, {2, 3, false}, {2, 3, false},
    {2, 4, false}, {2, 4, false}, {2, 4, false}, {2, 4, false}, {2, 4, false}, {1, 1, false}, {0, 0, false},
    {1, 1, false}, {3, 4, false}, {3, 3, false}, {1, 1, false}, {1, 1, false}, {1, 1, false}, {1, 1, false},
    {1, 1, false}, {1, 1, false}, {1, 1, false}, {2, 3, false}, {2, 3, false}, {2, 3, false}, {2, 3, false},
    {2, 3, false}, {0, 2, false}, {0, 2, false}, {0, 2, false}, {2, 2, false}, {0, 0, false},
};

// Where the call record keeps its call, behind the token attributes.
constexpr std::size_t kCallSlot = 72;
// The slot holds a raw pointer that parse_builtin_call copies in and call_of copies out, so
// token_info must stay within the first 72 bytes. If it grew past them, writing a token attribute
// would overwrite the pointer.
static_assert(sizeof(token_info) <= kCallSlot, "token attributes end before the call slot");
static_assert(kCallSlot + sizeof(builtin_call*) <= sizeof(name_record::attributes), "call slot fits");

// Result classes.
constexpr std::uint16_t kNumericClass = 0x2, kCharacterClass = 0x4, kTextClasses = 0x4 | 0x8 | 0x200;
// Name marks: reserved date word, page word, indicator name.
constexpr std::uint8_t kAllMarks = kNameDateWord | kNamePageWord | kNameIndicator;

// False for a null record, so the rules below can pass arg(i) for an argument that was not written
// and have it fail like one of the wrong kind.
bool is_kind(const name_record* t, std::uint8_t k) { return t && t->kind == k; }
// Marks given here exclude: the name is refused when it carries at least one of them. With the
// default 0 every name passes, marked or not.
bool is_name(const name_record* t, std::uint8_t without_marks = 0) {
  return is_kind(t, kTokenName) && !(info(const_cast<name_record*>(t)).name_flags & without_marks);
}
// With classes given, one shared bit is enough; with 0 a call of any result class passes.
bool is_builtin(const name_record* t, std::uint16_t classes = 0) {
  return is_kind(t, kTokenBuiltin) && (!classes || (info(const_cast<name_record*>(t)).result_classes & classes));
}
bool is_text_literal(const name_record* t) {
  return t && (t->kind == kTokenCharLiteral || t->kind == kTokenGraphicLiteral || t->kind == kTokenHexLiteral ||
               t->kind == kTokenUcs2Literal);
}
bool is_any_literal(const name_record* t) {
  return is_text_literal(t) || is_kind(t, kTokenNumericLiteral) || is_kind(t, kTokenDateLiteral) ||
         is_kind(t, kTokenTimeLiteral) || is_kind(t, kTokenTimestampLiteral);
}
bool is_datetime_literal(const name_record* t) {
  return is_kind(t, kTokenDateLiteral) || is_kind(t, kTokenTimeLiteral) || is_kind(t, kTokenTimestampLiteral);
}
// Unlike the kind tests above, this needs a non-null record, so it stands behind one of them in
// each condition.
const token_info& ti(const name_record* t) { return info(const_cast<name_record*>(t)); }
bool is_number(const name_record* t) { return is_kind(t, kTokenNumericLiteral); }
// A whole number: no decimal positions (a float literal counts as having them).
bool is_whole(const name_record* t) { return is_number(t) && !ti(t).decimals && !ti(t).is_float; }
// Zero and sign come from the token's flags, not from value_of, which drops the sign.
bool is_positive_whole(const name_record* t) { return is_whole(t) && !ti(t).zero && !ti(t).negative; }
bool is_nonnegative_whole(const name_record* t) { return is_whole(t) && !ti(t).negative; }
// The value of a whole-number literal (its magnitude, capped).
std::int64_t value_of(const name_record* t) {
  std::int64_t v = 0;
  for (const char* p = t->text; *p; ++p) {
    // Stops at the decimal sign or exponent, so 12.5 gives 12. A minus sign is merely skipped,
    // which is why callers test is_whole and the sign flags themselves.
    if (*p == '.' || *p == ',' || *p == 'E') break;
    // The test comes before the digit is added, so the result stays below 1,000,000,000,000 and
    // cannot overflow. Later digits are dropped, but the value is by then far above every limit it
    // is compared with.
    if (*p >= '0' && *p <= '9' && v < 100000000000LL) v = v * 10 + (*p - '0');
  }
  return v;
}
bool is_duration_word(const name_record* t) {
  return is_kind(t, kTokenSpecialWord) && ti(t).code >= 18 && ti(t).code <= 24;
}
// Literal kinds compared for sameness: hexadecimal counts as character.
int literal_family(const name_record* t) { return t->kind == kTokenHexLiteral ? static_cast<int>(kTokenCharLiteral) : static_cast<int>(t->kind); }

// Checks the arguments of one parsed call. run() picks the rule by function number; a rule either
// ends at its first error or drops an optional argument and goes on. Names pass most tests because
// their definitions are not known here, so it is mainly literals, marked names and nested
// functions that can be refused.
class argument_rules {
public:
  explicit argument_rules(builtin_call& c) : c_(c) {}

  void run();

private:
  // A reference to the stored call, not a copy: when fail() drops an argument, the lowered count
  // stays in the record for later users of the call.
  builtin_call& c_;
  // Read by calc_only alone, which stays silent once the check has ended. The rules themselves
  // stop by returning.
  bool ended_ = false;

  // Null past the counted arguments. An element index kept in slot 3 is not counted, so arg(3)
  // does not return it; index_rule reads the slot directly.
  name_record* arg(int i) const { return i < c_.argument_count ? c_.arguments[i] : nullptr; }
  bool present(int i) const { return i < c_.argument_count; }
  // Records `number` at argument i (the call when i < 0), with the
  // argument's text as its value when asked; the check ends unless `go_on`,
  // which drops the argument instead.
  void fail(std::uint16_t number, int i, bool with_text = true, bool go_on = false) {
    const source_pos& where = i >= 0 ? c_.argument_places[i] : c_.place;
    // An argument that was not written has no text, so the message then goes out with no values at
    // all.
    const char* values[1] = {i >= 0 && arg(i) ? arg(i)->text : ""};
    // The marked length is at least 1, so that a place without a length still marks a column.
    record_message(number, where.start, where.length ? where.length : 1, where.line, where.index,
                   with_text && i >= 0 && arg(i) ? 1 : 0, values);
    if (go_on) {
      // Cuts the list at i, which drops the later arguments too. In a %LOOKUP call with four
      // arguments, a bad third one lowers the count to 2; present(3) is then false and the fourth
      // is not checked.
      if (i >= 0 && i < c_.argument_count) c_.argument_count = static_cast<std::uint16_t>(i);
    } else {
      ended_ = true;
    }
  }
  void calc_only(bool go_on = false) {
    // Column 6 of the specification holds its form type, and C is a calculation. Functions that
    // end their rule here are reported on every other form.
    if (ended_ || image_col(6) == 'C') return;
    const char* values[1] = {builtin_name(c_.number)};
    record_message(linemsg::kNotInCalc, c_.place.start, c_.place.length ? c_.place.length : 1, c_.place.line,
                   c_.place.index, 1, values);
    if (!go_on) ended_ = true;
  }
  static const char* builtin_name(int number);

  // N, K or B(num) with message m; a float literal where `float_message`.
  bool numeric_arg(int i, std::uint16_t m) {
    // A name passes whatever its type, since it is not resolved. What fails is a literal that is
    // not numeric, such as '12', or a function without the numeric class.
    const name_record* a = arg(i);
    if (is_name(a) || is_number(a) || is_builtin(a, kNumericClass)) return true;
    fail(m, i);
    return false;
  }
  bool text_arg(int i, std::uint16_t m) {
    // Stricter than the other text tests in run(): a name marked as a date word, page word or
    // indicator is refused here.
    const name_record* a = arg(i);
    if ((is_name(a) && !(ti(a).name_flags & kAllMarks)) || is_text_literal(a) || is_builtin(a, kTextClasses))
      return true;
    fail(m, i);
    return false;
  }
  // An optional count or position: N, B(num) or a positive whole number.
  bool position_arg(int i, std::uint16_t m, bool zero_allowed = false, bool go_on = false) {
    // Zero is refused unless the caller allows it, which is done for lengths and counts but not
    // for start positions. With go_on a bad value is dropped and the remaining rules still run.
    const name_record* a = arg(i);
    if (is_name(a) || is_builtin(a, kNumericClass) ||
        (zero_allowed ? is_nonnegative_whole(a) : is_positive_whole(a)))
      return true;
    fail(m, i, true, go_on);
    return false;
  }
  bool same_literal_kinds(int i, int j, std::uint16_t m) {
    const name_record* a = arg(i);
    const name_record* b = arg(j);
    // Compares only two literals; if either side is a name or a function its type is not judged
    // here and the pair passes. 'AB' with X'C1' passes as well, since hexadecimal counts as
    // character. The message is placed on argument j.
    if (is_text_literal(a) && is_text_literal(b) && literal_family(a) != literal_family(b)) {
      fail(m, j, false);
      return false;
    }
    return true;
  }
  void index_rule(std::uint16_t m, bool indicator_array) {
    // Slot 3 is free for the index because the functions with the element mark take one argument
    // at most. Null means that no index was written, and a name cannot be checked further.
    const name_record* x = c_.arguments[3];
    if (!x || is_name(x)) return;
    // An index of 100 is refused for a name marked as an indicator but passes for other names,
    // which go up to 32767. Zero is refused for both.
    const std::int64_t limit = indicator_array ? 99 : 32767;
    if (is_positive_whole(x) && value_of(x) <= limit) return;
    const source_pos& where = c_.argument_places[3];
    const char* values[1] = {x->text};
    record_message(m, where.start, where.length, where.line, where.index, 1, values);
    ended_ = true;
  }
};

const char* argument_rules::builtin_name(int number) {
  // A number the table does not know gives an empty string, so the result can be used as a message
  // value without a test.
  const builtin_function* b = builtin_by_number(number);
  return b ? b->name : "";
}

void argument_rules::run() {
  const int n = c_.number;
  // The limits table and the switch below cover 0 to 68. A higher number means the tables
  // disagree, which is reported as an internal error and not as a mistake in the statement.
  if (n > 68) {
    const char* values[1] = {"SDEF: 1 BAD BIFF"};
    record_message(linemsg::kInternalError, c_.place.start, c_.place.length, c_.place.line, c_.place.index, 1, values);
    return;
  }
  // Null when the call has no arguments, which the rules for optional first arguments test with
  // present(0).
  name_record* a1 = arg(0);
  switch (n) {
    case 0:  // %ADDR
      // Page words and indicators pass as names here; only date words are excluded.
      if (!(is_name(a1, kNameDateWord) || is_builtin(a1))) return fail(linemsg::kAddrArgumentInvalid, 0);
      return index_rule(linemsg::kBuiltinIndexInvalid, is_name(a1) && (ti(a1).name_flags & kNameIndicator));
    case 1:  // %ELEM
      // *IN is let in by its text, whatever marks its name carries.
      if (!(is_name(a1, kAllMarks) || (is_name(a1) && std::strcmp(a1->text, "*IN") == 0)))
        fail(linemsg::kElemArgumentInvalid, 0);
      return;
    case 2:  // %PADDR
      if (!(is_name(a1, kAllMarks) || is_kind(a1, kTokenCharLiteral) || is_kind(a1, kTokenHexLiteral) ||
            is_builtin(a1, kCharacterClass)))
        return fail(linemsg::kPaddrArgumentInvalid, 0);
      // A name or literal is the procedure name itself and can be checked now. A function's result
      // is not known until run time.
      if (!is_builtin(a1)) check_procedure_name(a1, a1->kind, a1->text, a1->length, c_.argument_places[0]);
      return;
    case 3:  // %SIZE
      if (!(is_name(a1) || is_any_literal(a1) || is_builtin(a1))) return fail(linemsg::kSizeArgumentInvalid, 0);
      // Both errors drop the second argument, so the call is kept as %SIZE with one argument. The
      // else keeps a wrong word from also being reported as needing an array.
      if (present(1)) {
        if (!(is_kind(arg(1), kTokenSpecialWord) && ti(arg(1)).code == 0))
          fail(linemsg::kSizeSecondNotAll, 1, false, true);
        else if (!is_name(a1)) fail(linemsg::kSizeAllNeedsArray, 1, false, true);
      }
      return;
    case 4: {  // %SUBST
      if (!text_arg(0, linemsg::kSubstSourceInvalid)) return;
      const name_record* a2 = arg(1);
      // The literal must be below 65535, so 65534 is the highest start accepted; the length
      // further down has the same bound.
      if (!(is_name(a2) || is_builtin(a2, kNumericClass) || (is_positive_whole(a2) && value_of(a2) < 65535)))
        return fail(linemsg::kSubstStartInvalid, 1);
      // Zero means that the source length is not known, as for a name or function, and switches
      // off the comparisons with it below.
      const int length1 = is_text_literal(a1) ? operand_length(a1) : 0;
      // %SUBST('ABC':4) is caught here, as 4 > 3. The message needs two values, start and length,
      // and fail() can pass only one, so it is recorded directly.
      if (is_number(a2) && length1 && value_of(a2) > length1) {
        char start[24], length[24];
        int_to_text(start, static_cast<std::int32_t>(value_of(a2)));
        int_to_text(length, length1);
        const char* values[2] = {start, length};
        const source_pos& where = c_.argument_places[1];
        record_message(linemsg::kSubstStartBeyondSource, where.start, where.length, where.line, where.index, 2, values);
        return;
      }
      if (present(2)) {
        const name_record* a3 = arg(2);
        if (!(is_name(a3) || is_builtin(a3, kNumericClass) || (is_positive_whole(a3) && value_of(a3) < 65535)))
          return fail(linemsg::kSubstLengthInvalid, 2, true, true);
        if (is_number(a3) && ti(a3).digits > 5) return fail(linemsg::kSubstLengthBeyondSource, 2);
        // Needs literals in all three places. For a source of 6 and a start of 3, 6 + 1 - 3 = 4
        // characters remain: a length of 4 passes, and 5 is reported and dropped.
        if (is_number(a3) && is_number(a2) && length1 && length1 + 1 - value_of(a2) < value_of(a3))
          return fail(linemsg::kSubstLengthBeyondSource, 2, true, true);
      }
      return;
    }
    case 5: case 6: case 7:  // %TRIM, %TRIML, %TRIMR
      if (is_name(a1) && (ti(a1).name_flags & kAllMarks)) return fail(linemsg::kTrimArgumentInvalid, 0, false);
      // Tested before the general rule so that a function of the wrong class gets its own message;
      // the next line then accepts any function that is left.
      if (is_builtin(a1) && !is_builtin(a1, kTextClasses)) return fail(linemsg::kTrimArgumentClassInvalid, 0);
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1))) return fail(linemsg::kTrimArgumentInvalid, 0, false);
      return;
    case 8: case 30: case 48: case 68:  // %PARMS, %ERROR, %SHTDN, %THIS
      return calc_only();
    case 9:  // %STR
      if (!(is_name(a1) || is_builtin(a1))) return fail(linemsg::kStrPointerInvalid, 0);
      if (present(1)) {
        const name_record* a2 = arg(1);
        // More than five significant digits become 65536, one above the limit, without reading the
        // value. For a name or function v is 0 and is not used.
        const std::int64_t v = is_number(a2) && ti(a2).significant > 5 ? 65536 : is_number(a2) ? value_of(a2) : 0;
        // A bad length is dropped and the rule goes on, so a call outside a calculation is still
        // reported for that as well.
        if (!(is_name(a2) || is_builtin(a2) || (is_positive_whole(a2) && v <= 65535)))
          fail(linemsg::kStrLengthInvalid, 1, true, true);
      }
      return calc_only();
    case 10: {  // %EDITC
      // Must come before the next test, which accepts every numeric literal, float ones included.
      if (is_number(a1) && ti(a1).is_float) return fail(linemsg::kEditcFloat, 0);
      if (!(is_name(a1) || is_number(a1) || is_builtin(a1, kNumericClass)))
        return fail(linemsg::kEditValueNotNumeric, 0);
      const name_record* a2 = arg(1);
      const bool code_literal = is_kind(a2, kTokenCharLiteral) && ti(a2).char_count == 1;
      if (!(is_name(a2) || code_literal || is_builtin(a2, kCharacterClass)))
        return fail(linemsg::kEditCodeNotOneCharacter, 1);
      // Stays 0 when the edit code is a name or function, which switches off the fill check that
      // depends on the code.
      char code = 0;
      if (code_literal) {
        // Index 1 is the character after the opening apostrophe. Lower case is raised first, so
        // 'y' follows the rules for Y.
        code = upper_char(a2->text[1]);
        if (code == ' ' || !std::strchr("1234ABCDJKLMNOPQXYZ56789", code))
          return fail(linemsg::kEditCodeInvalid, 1, false);
        if (code == 'Y') {
          const int reserved = is_name(a1) ? reserved_name_number(a1->text, a1->length) : 0;
          if ((reserved >= 2 && reserved <= 4) || (reserved >= 14 && reserved <= 16))
            return fail(linemsg::kEditcYNeedsDateWord, 1, false);
          // A literal edited with Y must have 3 to 9 digits: 120199 passes with six, and 12 is
          // refused with two.
          if (is_number(a1) && (ti(a1).digits < 3 || ti(a1).digits > 9))
            return fail(linemsg::kEditCodeYDigits, 1, false);
        }
      }
      if (present(2)) {
        const name_record* a3 = arg(2);
        const bool word = is_kind(a3, kTokenSpecialWord) && (ti(a3).code == 35 || ti(a3).code == 36);
        const bool one_char = is_kind(a3, kTokenCharLiteral) && ti(a3).char_count == 1;
        if (!(word || is_builtin(a3) || is_name(a3, kAllMarks) || one_char))
          return fail(linemsg::kEditcFillArgumentInvalid, 2, true, true);
        // X, Y, Z and 5 to 9 take no fill argument, so with 'X' a third argument is reported and
        // dropped. The check needs a literal edit code.
        if (code && !std::strchr("1234ABCDJKLMNOPQ", code)) return fail(linemsg::kEditCodeNoFill, 2, false, true);
        if (one_char && a3->text[1] == '*') return fail(linemsg::kEditcFillInvalid, 2, false, true);
      }
      return;
    }
    case 11: {  // %EDITW
      if (is_number(a1) && ti(a1).is_float) return fail(linemsg::kEditwFloat, 0);
      if (!(is_name(a1) || is_number(a1) || is_builtin(a1, kNumericClass)))
        return fail(linemsg::kEditValueNotNumeric, 0);
      const name_record* a2 = arg(1);
      if (!(is_name(a2) || is_kind(a2, kTokenCharLiteral) || is_builtin(a2, kCharacterClass)))
        return fail(linemsg::kEditWordInvalid, 1, false);
      if (is_kind(a2, kTokenCharLiteral)) {
        // Body, status and expansion, each measured from the end of the
        // one before; together they are the literal up to its apostrophe.
        const char* text = a2->text + 1;
        std::uint8_t body = 0, status = 0, expansion = 0;
        // Only the body can make the edit word invalid. The status and expansion lengths are
        // measured from where the part before ended, so the three calls must keep this order.
        if (!edit_word_body_length(text, body)) return fail(linemsg::kEditWordInvalid, 1, false);
        edit_word_status_length(text + body, status);
        edit_word_expansion_length(text + body + status, expansion);
        // Counts up to the closing apostrophe, leaving it out. This length does not wrap at 255 as
        // the three byte counters can.
        const std::size_t inner = std::strcspn(text, "'");
        // A part longer than a byte holds: the whole is the literal's length.
        const std::size_t parts = inner > 255 ? inner : std::size_t{body} + status + expansion;
        // The longest edit word accepted has 115 characters.
        if (parts >= 116) fail(linemsg::kEditWordTooLong, 1, false);
      }
      return;
    }
    case 12: {  // %SCAN
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1, kTextClasses)))
        return fail(linemsg::kScanSearchInvalid, 0);
      const name_record* a2 = arg(1);
      if (!(is_name(a2) || is_text_literal(a2) || is_builtin(a2, kTextClasses)))
        return fail(linemsg::kScanSourceInvalid, 1);
      if (!same_literal_kinds(0, 1, linemsg::kScanTypesDiffer)) return;
      if (present(2)) {
        const name_record* a3 = arg(2);
        // On failure the argument has been reported and dropped already, so the range test below
        // must not look at it again.
        if (!position_arg(2, linemsg::kScanStartInvalid, false, true)) return;
        if (is_number(a3)) {
          const std::int64_t v = ti(a3).significant >= 6 ? 65536 : value_of(a3);
          // A literal source sets the limit by its own length: %SCAN('A':'ABC':4) is reported
          // since 4 > 3. For any other source the limit is 65535, and a start of six or more
          // significant digits becomes 65536 to exceed it.
          const std::int64_t limit = is_text_literal(a2) ? operand_length(a2) : 65535;
          if (v < 1 || v > limit) fail(linemsg::kScanStartOutsideSource, 2, true, true);
        }
      }
      return;
    }
    case 13: numeric_arg(0, linemsg::kAbsArgumentNotNumeric); return;  // %ABS
    case 14: case 15: {                    // %DEC, %DECH
      if (!numeric_arg(0, linemsg::kDecArgumentNotNumeric)) return;
      // The most decimals allowed when the number of digits is not a literal. A literal second
      // argument replaces it below.
      std::int64_t precision = 30;
      if (present(1)) {
        const name_record* a2 = arg(1);
        const bool literal_ok = is_positive_whole(a2) && ti(a2).significant <= 2 && value_of(a2) <= 30;
        if (!(is_name(a2) || is_builtin(a2, kNumericClass) || literal_ok)) return fail(linemsg::kDecDigitsInvalid, 1);
        // Caps the decimals by the digits: with 5 digits, 5 decimals pass and 6 are refused.
        if (is_number(a2)) precision = value_of(a2);
        // Digits need decimals beside them here. The second argument is dropped, which leaves the
        // call with its value alone. The other function of this case has a minimum of three
        // arguments, so it cannot arrive with two.
        if (n == 14 && c_.argument_count == 2) fail(linemsg::kDecDecimalsWithoutDigits, 1, false, true);
      }
      if (present(2)) {
        const name_record* a3 = arg(2);
        const bool literal_ok =
            is_nonnegative_whole(a3) && ti(a3).significant <= 2 && value_of(a3) <= precision;
        if (!(is_name(a3) || is_builtin(a3, kNumericClass) || literal_ok)) fail(linemsg::kDecDecimalsInvalid, 2);
      }
      return;
    }
    case 16: numeric_arg(0, linemsg::kDecposArgumentNotNumeric); return;  // %DECPOS
    case 17: numeric_arg(0, linemsg::kEditfltArgumentNotNumeric); return;  // %EDITFLT
    case 18: numeric_arg(0, linemsg::kFloatArgumentNotNumeric); return;  // %FLOAT
    case 19: case 20: numeric_arg(0, linemsg::kIntArgumentNotNumeric); return;
    case 22: case 23: numeric_arg(0, linemsg::kUnsArgumentNotNumeric); return;
    case 21:  // %LEN
      if (!(is_name(a1) || is_any_literal(a1) || is_builtin(a1))) fail(linemsg::kLenTargetNotVarying, 0);
      return;
    case 24:  // %NULLIND
      // Called first and told to go on, so that the argument is checked even when the call stands
      // on the wrong form. Most other rules make this their last step.
      calc_only(true);
      if (!(is_name(a1) || is_builtin(a1))) return fail(linemsg::kNullindArgumentInvalid, 0);
      return index_rule(linemsg::kBuiltinIndexInvalid, is_name(a1) && (ti(a1).name_flags & kNameIndicator));
    case 25: {  // %REPLACE
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1, kTextClasses)))
        return fail(linemsg::kReplaceReplacementInvalid, 0);
      const name_record* a2 = arg(1);
      if (!(is_name(a2) || is_text_literal(a2) || is_builtin(a2, kTextClasses)))
        return fail(linemsg::kReplaceSourceType, 1);
      if (!same_literal_kinds(0, 1, linemsg::kReplaceSourceType)) return;
      // A source whose length is not known counts as 65535, so the start and length tests below
      // work unchanged.
      const std::int64_t length2 = is_text_literal(a2) ? operand_length(a2) : 65535;
      std::int64_t start = 1;
      if (present(2)) {
        const name_record* a3 = arg(2);
        if (!position_arg(2, linemsg::kReplaceStartInvalid)) return;
        if (is_number(a3)) {
          start = ti(a3).significant >= 6 ? 65536 : value_of(a3);
          // One past the end is a valid start, which places the replacement behind the source: for
          // 'ABC' a start of 4 passes and 5 is refused.
          if (start > length2 + 1) return fail(linemsg::kReplaceStartInvalid, 2);
        }
      }
      if (present(3)) {
        const name_record* a4 = arg(3);
        if (!position_arg(3, linemsg::kReplaceLengthInvalid, true)) return;
        // What remains from the start is the most that can be replaced: for 'ABC' from 2 that is 3
        // - 2 + 1 = 2. Zero is allowed and replaces nothing. If the start is a name, start is
        // still 1 and the full length is the limit.
        if (is_number(a4) && value_of(a4) > length2 - start + 1) fail(linemsg::kReplaceLengthInvalid, 3);
      }
      return;
    }
    case 26: case 28: case 29: case 31: {  // %EOF, %EQUAL, %FOUND, %STATUS
      const std::uint16_t m = n == 26   ? linemsg::kEofNotFile
                              : n == 28 ? linemsg::kEqualNotFile
                              : n == 29 ? linemsg::kFoundNotFile
                                        : linemsg::kStatusNotFile;
      // The file name is optional: without it only the form type is checked.
      if (present(0) && !is_name(a1)) return fail(m, 0);
      return calc_only();
    }
    case 27:  // %OPEN
      if (!is_name(a1)) return fail(linemsg::kOpenNotFile, 0);
      return calc_only();
    case 32:  // %CHAR
      if (!(is_name(a1) || is_builtin(a1) || is_any_literal(a1))) return fail(linemsg::kCharArgumentInvalid, 0);
      if (present(1) && !is_kind(arg(1), kTokenFormatWord)) return fail(linemsg::kCharFormatInvalid, 1);
      return calc_only();
    case 33: case 34: {  // %DIV, %REM
      if (!(is_name(a1) || is_whole(a1) || is_builtin(a1, kNumericClass)))
        return fail(n == 33 ? linemsg::kDivDividendInvalid : linemsg::kRemDividendInvalid, 0);
      const name_record* a2 = arg(1);
      // A literal zero is refused as divisor but not as dividend, where is_whole alone decides.
      if (!(is_name(a2) || is_builtin(a2, kNumericClass) || (is_whole(a2) && !ti(a2).zero)))
        fail(n == 33 ? linemsg::kDivDivisorInvalid : linemsg::kRemDivisorInvalid, 1);
      return;
    }
    case 35:  // %XFOOT
      if (!is_name(a1)) fail(linemsg::kXfootArgumentInvalid, 0);
      return;
    case 36: case 37: {  // %GRAPH, %UCS2
      const std::uint8_t marks = kNameDateWord | kNamePageWord;
      // Indicators are not among the excluded marks, unlike in the %TRIM rule.
      if (!(is_name(a1, marks) || is_text_literal(a1) || is_builtin(a1)))
        return fail(n == 36 ? linemsg::kGraphArgumentInvalid : linemsg::kUcs2ArgumentInvalid, 0);
      if (present(1)) {
        const name_record* a2 = arg(1);
        const bool literal_ok = is_positive_whole(a2) && ti(a2).significant <= 5 && value_of(a2) <= 65535;
        if (!(is_name(a2) || is_builtin(a2) || literal_ok))
          fail(n == 36 ? linemsg::kGraphCcsidInvalid : linemsg::kUcs2CcsidInvalid, 1);
      }
      return;
    }
    case 38:  // %ALLOC
      // A nested function is not accepted as the size, not even a numeric one; %REALLOC below
      // treats its size the same way.
      if (!(is_name(a1) || is_positive_whole(a1))) return fail(linemsg::kAllocSizeInvalid, 0);
      return calc_only();
    case 39:  // %REALLOC
      if (!is_name(a1)) return fail(linemsg::kReallocPointerInvalid, 0);
      if (!(is_name(arg(1)) || is_positive_whole(arg(1)))) return fail(linemsg::kReallocSizeInvalid, 1);
      return calc_only();
    case 40: case 41: {  // %CHECK, %CHECKR
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1, kTextClasses)))
        return fail(linemsg::kCheckComparatorInvalid, 0);
      const name_record* a2 = arg(1);
      if (!(is_name(a2) || is_text_literal(a2) || is_builtin(a2, kTextClasses)))
        return fail(linemsg::kCheckBaseType, 1);
      if (!same_literal_kinds(0, 1, linemsg::kCheckBaseType)) return;
      // If position_arg fails it has reported and dropped the argument, and the && then skips the
      // length test, so one bad start gives one message.
      if (present(2) && position_arg(2, linemsg::kCheckStartInvalid, false, true)) {
        const name_record* a3 = arg(2);
        if (is_number(a3) && is_text_literal(a2) && value_of(a3) > operand_length(a2))
          fail(linemsg::kCheckStartInvalid, 2, true, true);
      }
      return calc_only();
    }
    case 42: case 43: case 44: case 45: case 46:  // %LOOKUPxx
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1) || is_number(a1)))
        return fail(linemsg::kLookupSearchInvalid, 0);
      if (!is_name(arg(1))) return fail(linemsg::kLookupArrayInvalid, 1);
      if (present(2)) position_arg(2, linemsg::kLookupStartInvalid, false, true);
      // Zero is allowed for the count but not for the start above it. Both errors drop the
      // argument and let the form check still run.
      if (present(3)) position_arg(3, linemsg::kLookupCountInvalid, true, true);
      return calc_only();
    case 47:  // %OCCUR
      if (!is_name(a1)) return fail(linemsg::kOccurTargetInvalid, 0);
      return calc_only();
    case 49:  // %SQRT
      // A literal must be whole and not negative; zero passes.
      if (!(is_name(a1) || is_nonnegative_whole(a1))) return fail(linemsg::kSqrtArgumentInvalid, 0);
      return calc_only();
    case 50: {  // %XLATE
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1))) return fail(linemsg::kXlateFromInvalid, 0);
      const name_record* a2 = arg(1);
      if (!(is_name(a2) || is_text_literal(a2) || is_builtin(a2))) return fail(linemsg::kXlateToType, 1);
      if (!same_literal_kinds(0, 1, linemsg::kXlateToType)) return;
      const name_record* a3 = arg(2);
      if (!(is_name(a3) || is_text_literal(a3) || is_builtin(a3))) return fail(linemsg::kXlateSourceType, 2);
      // Compared with the first argument again, not the second, so both later literals are held to
      // the kind of the first.
      if (!same_literal_kinds(0, 2, linemsg::kXlateSourceType)) return;
      if (present(3)) {
        const name_record* a4 = arg(3);
        if (!(is_name(a4) || is_builtin(a4) || is_positive_whole(a4))) {
          // Tested before the comparison with the source, so a start that is not a positive whole
          // number gets a single message. For a literal source of 3 characters a start of 4 is
          // refused by the second branch.
          fail(linemsg::kXlateStartInvalid, 3, true, true);
        } else if (is_number(a4) && is_text_literal(a3) && value_of(a4) > operand_length(a3)) {
          fail(linemsg::kXlateStartInvalid, 3, true, true);
        }
      }
      return calc_only();
    }
    case 51:  // %DIFF
      if (!(is_name(a1) || is_builtin(a1) || is_datetime_literal(a1))) return fail(linemsg::kDiffFirstInvalid, 0);
      if (!(is_name(arg(1)) || is_builtin(arg(1)) || is_datetime_literal(arg(1))))
        return fail(linemsg::kDiffSecondInvalid, 1);
      if (!is_duration_word(arg(2))) return fail(linemsg::kDiffDurationInvalid, 2);
      return calc_only();
    case 52: case 53: case 54: case 55: case 56: case 57: case 58:  // durations
      // Zero and negative literals pass, since is_whole looks only at decimals and float form.
      if (!(is_name(a1) || is_whole(a1))) return fail(linemsg::kDurationArgumentInvalid, 0);
      return calc_only();
    case 59: case 60: case 61: case 62: case 63:  // %TLOOKUPxx
      if (!(is_name(a1) || is_text_literal(a1) || is_builtin(a1) || is_number(a1)))
        return fail(linemsg::kTlookupSearchInvalid, 0);
      if (!is_name(arg(1))) return fail(linemsg::kTlookupTableInvalid, 1);
      // Dropping the alternate table leaves a valid call with two arguments, so the form check can
      // follow.
      if (present(2) && !is_name(arg(2))) fail(linemsg::kTlookupAlternateInvalid, 2, true, true);
      return calc_only();
    case 64: case 65: case 66: {  // %DATE, %TIME, %TIMESTAMP
      const std::uint16_t first = n == 64   ? linemsg::kDateValueInvalid
                                  : n == 65 ? linemsg::kTimeValueInvalid
                                            : linemsg::kTimestampValueInvalid;
      const std::uint16_t second = n == 64   ? linemsg::kDateFormatArgumentInvalid
                                   : n == 65 ? linemsg::kTimeFormatArgumentInvalid
                                             : linemsg::kTimestampFormatArgumentInvalid;
      // Both arguments are optional. A numeric literal passes without a look at its value or
      // digits.
      if (present(0) && !(is_name(a1) || is_kind(a1, kTokenCharLiteral) || is_number(a1) ||
                          is_kind(a1, kTokenHexLiteral) || is_builtin(a1)))
        return fail(first, 0);
      if (present(1) && !is_kind(arg(1), kTokenFormatWord)) return fail(second, 1, false);
      return calc_only();
    }
    case 67:  // %SUBDT
      if (!(is_name(a1) || is_builtin(a1) || is_datetime_literal(a1))) return fail(linemsg::kSubdtValueInvalid, 0);
      if (!is_duration_word(arg(1))) return fail(linemsg::kSubdtDurationInvalid, 1, false);
      return calc_only();
    default: return;
  }
}

// Takes the stored length, not a terminator, as the end of the text.
std::string text_of(const name_record* t) { return std::string(t->text, t->length); }

}  // namespace

// Null for a number outside the table, so callers must test the result. The pointer is to the
// static table and stays valid.
const builtin_limits* builtin_arg_limits(int number) {
  return number >= 0 && number < kBuiltinCount ? &kLimits[number] : nullptr;
}

// Null for a record that is not a built-in call. For one that is, null means no call has been
// stored yet, which is how parse_builtin_call tells a new call text from a repeated one.
builtin_call* call_of(name_record* record) {
  if (!record || record->kind != kTokenBuiltin) return nullptr;
  builtin_call* call = nullptr;
  // Copied as bytes, as it was written, because the slot is a place in a byte area and not a
  // declared pointer.
  std::memcpy(&call, record->attributes + kCallSlot, sizeof call);
  return call;
}

// The length in characters that the position rules compare with. Names and functions give 0, so
// callers either test for a literal first or read 0 as not known.
int operand_length(const name_record* t) {
  const int n = t->length;
  switch (t->kind) {
    case kTokenCharLiteral: return static_cast<int>(ti(t).char_count);
    // X'C1C2' is 7 long; without the letter and two apostrophes 4 digits remain, two to a
    // character, so 2. A literal with nothing between the apostrophes gives 0.
    case kTokenHexLiteral: return n > 3 ? (n - 3) / 2 : 0;
    // Five characters are not content: the letter, two apostrophes and the two shift characters.
    // The rest counts two bytes to a character, so 9 gives 2.
    case kTokenGraphicLiteral: return n > 5 ? (n - 5) / 2 : 0;
    // Four hexadecimal digits make one character: U'00410042' is 11 long, and (11 - 3) / 4 = 2.
    case kTokenUcs2Literal: return n > 3 ? (n - 3) / 4 : 0;
    case kTokenDateLiteral:
    case kTokenTimeLiteral:
    case kTokenTimestampLiteral: return static_cast<int>(ti(t).char_count);
    case kTokenNumericLiteral: return ti(t).digits;
    default: return 0;
  }
}

namespace {

// After a name argument: an index in parentheses, and after its ")" a
// ".name" that continues a qualified name (Batch(1).Lines), any number of
// times. The index of an element argument (the function's first) must be a
// name or a number and takes the fourth slot. False when it cannot be read.
bool read_name_suffix(bool element, builtin_call& call, std::string& text, source_pos& last) {
  scan_switches sw;
  sw.in_index = true;
  sw.builtin_calls = true;
  sw.qualified = true;
  auto is_punct = [](const scan_result& r, int code) { return r.cls == kScanPunctuation && r.code == code; };
  for (bool first = true;; first = false) {
    scan_result paren;
    if (next_scan_result(sw, paren) != 0) return false;
    if (!is_punct(paren, kLeftParen)) {
      // Whatever follows the name, such as a colon or the closing parenthesis, goes back for
      // parse_builtin_call to read in its argument loop.
      push_back(paren);
      return true;
    }
    text += "(";
    // Only the first parentheses of an element argument hold the checked index. Those after a
    // later qualifier are read like any other.
    if (element && first) {
      scan_result index, close;
      if (next_scan_result(sw, index) != 0 || index.cls != kScanToken ||
          (index.token->kind != kTokenName && index.token->kind != kTokenNumericLiteral))
        return false;
      // The index must be a single token: after a name or number, anything but ")" gives up the
      // call, as with (I+1).
      if (next_scan_result(sw, close) != 0 || !is_punct(close, kRightParen)) return false;
      // Stored without raising the argument count. The function takes one argument, so the slot is
      // not needed for a fourth.
      call.arguments[3] = index.token;
      call.argument_places[3] = index.pos;
      text += text_of(index.token);
      last = close.pos;
    } else {
      // Indexes of a qualified name's parts are read to the matching ")".
      for (int depth = 1; depth > 0;) {
        scan_result r;
        // The end of the statement must stop the loop, as no closing parenthesis can follow it.
        if (next_scan_result(sw, r) != 0 || r.cls == kScanEnd) return false;
        if (is_punct(r, kLeftParen)) ++depth;
        if (is_punct(r, kRightParen) && --depth == 0) {
          last = r.pos;
          break;
        }
        text += r.cls == kScanToken ? text_of(r.token) : is_punct(r, kColon) ? std::string(":") : std::string(" ");
      }
    }
    text += ")";
    // Without a qualifier the name is complete. With one, the next part must be a name, and the
    // loop then looks for an index of its own.
    if (!take_qualifier_after_index()) return true;
    scan_result part;
    if (next_scan_result(sw, part) != 0 || part.cls != kScanToken || part.token->kind != kTokenName) return false;
    text += "." + text_of(part.token);
    last = part.pos;
  }
}

}  // namespace

// Reads the argument list after a function name and answers 0 with the call as one token, or 2
// when it cannot be parsed; result is left untouched then. The call's text is built from its
// tokens and used as the lookup key, so calls that differ only in spacing share one record, and
// the argument rules run only when that record is first filled.
int parse_builtin_call(const builtin_function* function, const source_pos& name_place, scan_result& result,
                       bool expression) {
  // Calls nested in arguments are parsed by recursion: a statement nesting
  // them deeper than any program does is not parsed.
  static int depth = 0;
  constexpr int kDepthLimit = 100;
  // Tested before the guard exists, so a refused call does not change the count.
  if (depth >= kDepthLimit) return 2;
  // Lowers the count on every way out. Several returns below leave early; without the guard each
  // would leave depth raised, and after enough of them no call would be parsed.
  struct depth_guard {
    depth_guard() { ++depth; }
    ~depth_guard() { --depth; }
  } guard;
  // Indexed without a test, so the number in the function's table entry must be below
  // kBuiltinCount.
  const builtin_limits& limits = kLimits[function->number];
  // Zeroed so that unused argument slots are null; index_rule depends on that for a call without
  // an index.
  builtin_call call{};
  call.place = name_place;
  call.number = function->number;
  call.result_classes = function->result_classes;
  std::string text = function->name;
  scan_switches sw;
  sw.in_index = true;
  sw.builtin_calls = true;
  sw.qualified = true;
  auto next = [&](scan_result& r) { return next_scan_result(sw, r); };
  auto is_punct = [](const scan_result& r, int code) { return r.cls == kScanPunctuation && r.code == code; };
  auto report = [](std::uint16_t number, const source_pos& where) {
    record_message(number, where.start, where.length ? where.length : 1, where.line, where.index, 0, nullptr);
  };
  source_pos last = name_place;
  scan_result r;
  // What follows a call without arguments on its line belongs to the caller
  // and is left for the caller to read in its own context (OR after %FOUND
  // is an operator in a condition).
  source_pos following = name_place;
  const int after = text_after_call(following);
  int answer = 0;
  // Nothing was scanned in this case. An end result is made up with the place found, so the code
  // below can treat both ways alike.
  if (after == 2) {
    r = scan_result{};
    r.cls = kScanEnd;
    r.pos = following;
  } else {
    scan_switches first = sw;
    // The caller's context applies only to this first scan. Arguments are read with sw, which does
    // not carry it.
    first.expression = expression;
    answer = next_scan_result(first, r);
  }
  bool too_few_reported = false;
  int count = 0;
  if (answer != 0 || !is_punct(r, kLeftParen)) {
    if (limits.minimum >= 1) report(linemsg::kLeftParenMissing, r.pos);
    // The result read ahead belongs to the caller. After a made-up end there is nothing to return.
    if (answer == 0 && after != 2) push_back(r);
  } else {
    text += "(";
    // True when an argument may come next: at the start and after a colon.
    bool expecting = true;
    bool closed = false;
    for (;;) {
      answer = next(r);
      if (answer == 0 && r.cls == kScanToken) {
        // The token is still taken as an argument, so %SUBST(A 2) gets this message and not a
        // second one about too few arguments.
        if (!expecting) report(linemsg::kColonExpected, r.pos);
        if (count < 4) {
          call.arguments[count] = r.token;
          call.argument_places[count] = r.pos;
        }
        if (count > 0) text += ":";
        text += text_of(r.token);
        ++count;
        expecting = false;
        last = r.pos;
        // Reads an index or qualifiers into text as well, so A(1) and A(2) become different calls.
        // It also moves last to the end of the name.
        if (r.token->kind == kTokenName && !read_name_suffix(limits.element && count == 1, call, text, last))
          return 2;
        // Leaves without reading on; the closing parenthesis is read after the loop.
        if (count == limits.maximum) break;
        continue;
      }
      if (answer == 0 && is_punct(r, kColon)) {
        expecting = true;
        continue;
      }
      if (answer == 0 && is_punct(r, kRightParen)) {
        closed = true;
        last = r.pos;
        break;
      }
      if (answer == 0 && r.cls == kScanEnd) break;
      // With too few arguments so far the call is given up. Once the minimum is met, the misplaced
      // item is reported and reading goes on.
      if (count < limits.minimum) return 2;
      report(linemsg::kUnexpected, r.pos);
    }
    if (!closed) {
      // Reached at the maximum or at the end of the statement. Only the first needs another read,
      // as nothing follows an end.
      if (r.cls != kScanEnd || answer != 0) answer = next(r);
      if (answer == 0 && is_punct(r, kRightParen)) {
        last = r.pos;
      } else {
        report(linemsg::kRightParenMissing, r.pos);
        // The item found in place of ")" goes back, so the caller can carry on from it.
        if (answer == 0 && r.cls != kScanEnd) push_back(r);
      }
    }
    text += ")";
  }
  call.argument_count = static_cast<std::uint16_t>(count);
  if (count < limits.minimum) {
    report(linemsg::kTooFewArguments, name_place);
    too_few_reported = true;
  }
  // Widens the place from the name to the whole call: a name starting at 10 with its ")" at 20
  // gives 20 + 1 - 10 = 11. A call that ends on another line keeps the length of its name.
  if (last.line == name_place.line && last.start + last.length > name_place.start)
    call.place.length = static_cast<std::uint16_t>(last.start + last.length - name_place.start);
  name_record* record = lookup_name(text.data(), text.size(), kTokenBuiltin, 1);
  if (record->kind != kTokenBuiltin) {
    const char* values[1] = {"SSCN CC1"};
    record_message(linemsg::kInternalError, name_place.start, name_place.length, name_place.line, name_place.index, 1,
                   values);
    return 2;
  }
  builtin_call* stored = call_of(record);
  // First time this text is met. A repeated call skips the block and uses the stored call, so its
  // argument errors are not reported again.
  if (!stored) {
    // The record keeps this pointer after the function returns, so the call must move from the
    // local variable to the pool.
    stored = static_cast<builtin_call*>(alloc_pool(sizeof(builtin_call)));
    *stored = call;
    std::memcpy(record->attributes + kCallSlot, &stored, sizeof stored);
    info(record).builtin = call.number;
    info(record).result_classes = call.result_classes;
    info(record).first_seen = name_place;
    stored->filled = true;
    // Skipped after the message about too few arguments, since the rules would report the absent
    // ones a second time as invalid.
    if (!too_few_reported) argument_rules(*stored).run();
  }
  result = scan_result{};
  result.cls = kScanToken;
  result.token = record;
  // Compares with the line of the first occurrence: on that line the token covers the whole call,
  // and a repeat on another line is placed at its name only.
  result.pos = stored->place.line == name_place.line ? call.place : name_place;
  return 0;
}

}  // namespace rlc
