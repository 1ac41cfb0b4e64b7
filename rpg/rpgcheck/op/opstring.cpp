// The operand checks of the string operations CAT, CHECK, CHECKR, SCAN,
// SUBST and XLATE once every name is defined: the operands must be text, the
// strings combined must share a data class and a CCSID, the result may not
// overlap an operand, and literal lengths and positions must fit the strings
// they apply to.
#include <cstdint>
#include <string>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opslots.h"

namespace rpgcheck {

namespace {

constexpr int kCat = 32, kCheck = 34, kCheckr = 35, kScan = 132, kSubst = 143, kXlate = 161;

calc_now& now() { return current_calc(); }
dict_entry* entry(int group) { return resolve_alias_entry(now().operand[group]); }

// Issues a message at the slot of `group` with one or two operand names as values. The count
// passed depends on whether `second` is given. The strings a and b must stay locals here, because
// `values` holds pointers into them until issue_message returns.
void report_with_names(std::uint32_t message, int group, const dict_entry* first, const dict_entry* second = nullptr) {
  const std::string a = operand_name(first), b = operand_name(second);
  const char* values[2] = {a.c_str(), b.c_str()};
  const source_position& at = group_slot(group);
  issue_message(message, at.column, at.length, at.statement, second != nullptr ? 2 : 1, values);
}

// A literal with nothing between its apostrophes.
bool empty_literal(dict_entry* e) {
  // A character literal is judged by its stored value length, whereas graphic and UCS-2 literals
  // are judged by the length of their whole name, delimiters included. Other entry types count as
  // not empty.
  switch (e->type) {
    case CHAR_LITERAL: return literal_of(e).value_length == 0;
    case GRAPHIC_LITERAL: return e->namelen == 5;
    case UCS2_LITERAL: return e->namelen == 3;
    default: return false;
  }
}

bool is_data_item(const dict_entry* e) { return e != nullptr && e->type == FIELD_NAME; }
bool is_varying(dict_entry* e) { return is_data_item(e) && e->field().intfmt == FMT_VARYING; }

// A text operand (character, graphic or UCS-2); not_empty refuses an empty
// literal.
void expect_text(int group, bool not_empty) {
  // A group that calc_valid refuses is passed over, so entry() is not looked at for it.
  if (!calc_valid(group)) return;
  dict_entry* e = entry(group);
  // The empty test comes before the text test, so an empty literal gets one message and not a
  // second one about its type.
  if (not_empty && empty_literal(e)) {
    const source_position& at = group_slot(group);
    issue_message(rpgmsg::kEmptyLiteral, at.column, at.length, at.statement, 0, nullptr);
    set_calc_error(group_error_bit(group));
  } else if (expect_text_operand(e, group_slot(group)) != 0) {
    set_calc_error(group_error_bit(group));
  }
}

void expect_whole(int group) {
  if (calc_valid(group) && expect_whole_number_operand(entry(group), group_slot(group)) != 0)
    set_calc_error(group_error_bit(group));
}

// The two operands must share a data class (message at `at`); a mismatch
// makes the block erroneous. 1 when they differ.
int class_check(int first, int second, int at, std::uint32_t message) {
  // An operand that is not valid counts as "no mismatch". Callers then go on to ccsid_check, which
  // repeats the validity tests itself and returns without comparing.
  if (!calc_valid(first) || !calc_valid(second)) return 0;
  if (check_class_overlap(entry(first), entry(second), group_slot(at), message) == 0) return 0;
  mark_block_erroneous();
  return 1;
}

void ccsid_check(int first, int second) {
  // CCSIDs are compared only while the statement is not yet marked erroneous. The message is
  // placed by statement, not by an operand's slot.
  if (now().erroneous != 0 || !calc_valid(first) || !calc_valid(second)) return;
  if (check_ccsid_match(entry(first), entry(second), now().statement) != 0) mark_block_erroneous();
}

operand_indexes indexes_of(int group) {
  operand_indexes x;
  // Copies the three index parts of an operand, so that the overlap check can compare indexed
  // operands element by element as well as by name.
  for (int i = 0; i < 3; ++i) x.index[i] = now().extra[group][i];
  return x;
}

// The result may not overlap the operands it is built from.
void overlap_checks(std::initializer_list<int> groups) {
  if (!calc_valid(kGroupResult)) return;
  // The loop does not stop at the first overlap: each valid group in the list is compared with the
  // result, and any hit marks the result as in error.
  for (int group : groups) {
    if (!calc_valid(group)) continue;
    if (check_operand_overlap(entry(group), indexes_of(group), entry(kGroupResult), group_slot(kGroupResult),
                              indexes_of(kGroupResult)) != 0)
      set_calc_error(calc_error::kResult);
  }
}

// The value of a numeric literal, the length of a data item or literal.
long long length_or_value(int group) { return static_cast<long long>(operand_length_or_value(entry(group))); }

// A start position (factor 2's second part) beyond the length of a data item
// in factor 2.
void start_within_base() {
  if (!calc_valid(kGroupFactor2Second) || !calc_valid(kGroupFactor2)) return;
  dict_entry* start = entry(kGroupFactor2Second);
  dict_entry* base = entry(kGroupFactor2);
  // The comparison needs a start known now and a base of declared length. A start held in a
  // variable, or a literal base, is not judged here.
  if (start->type != NUMERIC_LITERAL || !is_data_item(base)) return;
  // A start equal to the length still passes. With a base of 10, start 10 is accepted and start 11
  // is reported. The message points at the start position, but the error is recorded against
  // factor 2 as a whole.
  if (length_or_value(kGroupFactor2) < length_or_value(kGroupFactor2Second)) {
    report_with_names(rpgmsg::kStartBeyondBase, kGroupFactor2Second, base);
    set_calc_error(calc_error::kFactor2);
  }
}

// The validity test must stay first, since entry(group)->type is read only when it holds.
bool numeric_literal(int group) { return calc_valid(group) && entry(group)->type == NUMERIC_LITERAL; }

}  // namespace

// CAT accepts empty literals in both factors, unlike the compare and translation strings of the
// other operations. The result is the reference for class and CCSID, so class messages are placed
// on it.
void check_cat() {
  expect_text(kGroupFactor1, false);
  expect_text(kGroupFactor2, false);
  expect_text(kGroupResult, false);
  const int a = class_check(kGroupFactor1, kGroupResult, kGroupResult, rpgmsg::kFactor1NotLikeResult);
  const int b = class_check(kGroupFactor2, kGroupResult, kGroupResult, rpgmsg::kNotLikeResult);
  // Both class checks have run by now, so a mismatch in either factor is already marked before
  // CCSIDs are compared. Each factor's CCSID check also depends on its own class check.
  if (a == 0) ccsid_check(kGroupFactor1, kGroupResult);
  if (b == 0) ccsid_check(kGroupFactor2, kGroupResult);
  overlap_checks({kGroupFactor1, kGroupFactor2, kGroupFactor2Second});
}

// Used where the result receives a position: factor 1 must be non-empty text, the result a whole
// number, and the classes to agree are those of the two factors.
void check_check() {
  expect_text(kGroupFactor1, true);
  expect_text(kGroupFactor2, false);
  expect_whole(kGroupResult);
  if (class_check(kGroupFactor1, kGroupFactor2, kGroupFactor2, rpgmsg::kFactorTypesDiffer) == 0)
    ccsid_check(kGroupFactor1, kGroupFactor2);
  overlap_checks({kGroupFactor1, kGroupFactor2, kGroupFactor2Second});
  start_within_base();
}

void check_scan() {
  expect_text(kGroupFactor1, true);
  expect_text(kGroupFactor2, false);
  expect_whole(kGroupResult);
  if (class_check(kGroupFactor1, kGroupFactor2, kGroupFactor2, rpgmsg::kFactorTypesDiffer) == 0)
    ccsid_check(kGroupFactor1, kGroupFactor2);
  overlap_checks({kGroupFactor1, kGroupFactor1Second, kGroupFactor2, kGroupFactor2Second});
  // Only lengths and starts written as numeric literals can be judged. The stand-by values are
  // chosen to be neutral: a start of 1 makes b - s + 1 equal the whole base length b.
  const bool compare_literal = numeric_literal(kGroupFactor1Second);
  const bool start_literal = numeric_literal(kGroupFactor2Second);
  const long long a = calc_valid(kGroupFactor1) ? length_or_value(kGroupFactor1) : 0;
  const long long b = calc_valid(kGroupFactor2) ? length_or_value(kGroupFactor2) : 0;
  const long long l = compare_literal ? length_or_value(kGroupFactor1Second) : 0;
  const long long s = start_literal ? length_or_value(kGroupFactor2Second) : 1;
  // Factor 1's literal length may not exceed the compare string: a string of 5 with length 6 is
  // reported, with length 5 it is not.
  if (compare_literal && calc_valid(kGroupFactor1) && a < l) {
    report_with_names(rpgmsg::kCompareLengthBeyond, kGroupFactor1Second, entry(kGroupFactor1));
    set_calc_error(calc_error::kFactor1);
  }
  // An error already recorded for the start counts as well, because the room left after the start
  // cannot be computed from it.
  bool start_error = calc_has_error(calc_error::kFactor2Second);
  if (start_literal && calc_valid(kGroupFactor2) && b < s) {
    report_with_names(rpgmsg::kStartBeyondBase, kGroupFactor2Second, entry(kGroupFactor2));
    set_calc_error(calc_error::kFactor2);
    start_error = true;
  }
  if (!calc_valid(kGroupFactor1) || !calc_valid(kGroupFactor2) || start_error) return;
  // b - s + 1 is what remains of the base from the start on. Base 10 and start 8 leave 3
  // positions, so a literal length of 4 is too long. Without a length operand the full compare
  // string is measured instead, except for a varying one, whose current length is not known here.
  // A length given by a variable is not judged.
  const bool too_long = compare_literal ? b - s + 1 < l
                                        : (!calc_has_error(calc_error::kFactor1Second) &&
                                           !now().operand[kGroupFactor1Second] && b - s + 1 < a &&
                                           !is_varying(entry(kGroupFactor1)));
  if (too_long) {
    report_with_names(rpgmsg::kCompareLongerFromStart, kGroupFactor2, entry(kGroupFactor1), entry(kGroupFactor2));
    set_calc_error(calc_error::kFactor2);
  }
}

void check_subst() {
  expect_whole(kGroupFactor1);
  expect_text(kGroupFactor2, false);
  expect_text(kGroupResult, false);
  if (class_check(kGroupFactor2, kGroupResult, kGroupResult, rpgmsg::kNotLikeResult) == 0)
    ccsid_check(kGroupFactor2, kGroupResult);
  overlap_checks({kGroupFactor2});
  const bool length_literal = numeric_literal(kGroupFactor1);
  const bool start_literal = numeric_literal(kGroupFactor2Second);
  // As in check_scan, a start that is not a literal counts as 1, and the tests below run only for
  // the parts that are known.
  const long long n = length_literal ? length_or_value(kGroupFactor1) : 0;
  const long long b = calc_valid(kGroupFactor2) ? length_or_value(kGroupFactor2) : 0;
  const long long s = start_literal ? length_or_value(kGroupFactor2Second) : 1;
  // A length greater than the entire base fails whatever the start is, so it is tested first. The
  // returns here and after the next test keep one mistake from being reported again by the
  // combined test.
  if (length_literal && calc_valid(kGroupFactor2) && b < n) {
    report_with_names(rpgmsg::kSubstLengthFromStart, kGroupFactor1, entry(kGroupFactor1));
    set_calc_error(calc_error::kFactor1);
    return;
  }
  if (start_literal && calc_valid(kGroupFactor2) && b < s) {
    report_with_names(rpgmsg::kStartBeyondBase, kGroupFactor2Second, entry(kGroupFactor2));
    set_calc_error(calc_error::kFactor2);
    return;
  }
  // Here length and start each fit alone, but perhaps not together: base 10, start 8 and length 4
  // need position 11, since 10 - 8 + 1 = 3 is less than 4.
  if (length_literal && start_literal && calc_valid(kGroupFactor1) && calc_valid(kGroupFactor2) && b - s + 1 < n) {
    report_with_names(rpgmsg::kSubstLengthFromStart, kGroupFactor1, entry(kGroupFactor1));
    set_calc_error(calc_error::kFactor1);
  }
}

void check_xlate() {
  expect_text(kGroupFactor1, true);
  expect_text(kGroupFactor1Second, true);
  expect_text(kGroupFactor2, false);
  expect_text(kGroupResult, false);
  // Both translation strings must match the string they translate in class and CCSID.
  if (class_check(kGroupFactor1, kGroupFactor2, kGroupFactor2, rpgmsg::kFactorTypesDiffer) == 0)
    ccsid_check(kGroupFactor1, kGroupFactor2);
  // The second translation string is checked even when the first one failed, so that both can be
  // reported.
  if (class_check(kGroupFactor1Second, kGroupFactor2, kGroupFactor2, rpgmsg::kFactorTypesDiffer) == 0)
    ccsid_check(kGroupFactor1Second, kGroupFactor2);
  if (calc_valid(kGroupFactor2) && calc_valid(kGroupResult)) {
    // The translated string keeps its class: the result must be of exactly it.
    const std::uint32_t from = type_class_mask(entry(kGroupFactor2)), to = type_class_mask(entry(kGroupResult));
    // class_check accepts classes that overlap, while this test demands equal masks. A mask of 0
    // gives nothing to compare and falls through to the CCSID check.
    if (from != 0 && to != 0 && from != to) {
      report_with_names(rpgmsg::kNotLikeResult, kGroupResult, entry(kGroupFactor2), entry(kGroupResult));
      mark_block_erroneous();
    } else {
      ccsid_check(kGroupFactor2, kGroupResult);
    }
  }
  overlap_checks({kGroupFactor1, kGroupFactor1Second, kGroupFactor2, kGroupFactor2Second});
  start_within_base();
}

}  // namespace rpgcheck
