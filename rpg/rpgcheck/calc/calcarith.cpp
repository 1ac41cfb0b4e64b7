// The checks of the arithmetic operations (ADD, SUB, MULT, DIV, MVR, Z-ADD,
// Z-SUB, SQRT, XFOOT), of MOVEA, of the zone moves, of the bit operations
// and of TESTN and TESTZ, on the statement the operand analysis reads back.
#include <cstdio>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/def/lengthutils.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/calc/opslots.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

// Checks the operands of one calculation statement at a time, taken from current_calc(): its
// operand groups, indicators, extenders and error bits. A check that reports a message then
// records the consequence as a group error bit, as a mark on the whole block, or by removing the
// half-adjust extender. Two function-local statics carry state between statements: a running
// statement number and what the last DIV left behind. With them an MVR directly after a DIV can
// change the kind of that DIV's record, so count_calc_statement has to run before the checks of
// each statement.
constexpr int kAdd = 3, kDiv = 44, kMult = 105, kSqrt = 140, kSub = 141, kTestn = 147, kXfoot = 160, kZadd = 162,
              kZsub = 163;
// The operation a DIV becomes when an MVR follows it.
constexpr std::uint8_t kDivWithMvr = 167;

// What a DIV leaves for the MVR after it.
struct div_memory {
  // Set by remember_div, cleared by the next MVR or by a new scope, so one DIV serves at most one
  // MVR.
  bool held = false;
  std::uint32_t sequence = 0;  // the DIV's place among the statements of the scope
  bool float_operand = false;
  bool whole_array = false;
  // Where the DIV's record lies among the intermediate records; check_mvr writes the changed block
  // back to this place.
  intermediate_handle record{};
  // The DIV's own block bytes, kept so that its kind can still be changed when the MVR is checked.
  std::uint8_t block[kOperandBlockData]{};
};
div_memory& div_mem() {
  static div_memory m;
  return m;
}

calc_now& cur() { return current_calc(); }

dict_entry* operand(int group) { return calc_operand(group); }
bool valid(int group) { return calc_valid(group); }
// A field only declared (LIKE of a name whose attributes never came, as of a
// description not delivered) has no class to judge.
bool defined(dict_entry* e) {
  // The range test leans on the order of the entry types, from CHAR_LITERAL up to
  // FIGURATIVE_CONSTANT. An entry type moved into or out of that run changes what counts as
  // defined.
  return e != nullptr && ((e->flags & DEFINED) != 0 || (e->type >= CHAR_LITERAL && e->type <= FIGURATIVE_CONSTANT));
}
bool is_data_item(dict_entry* e) { return e != nullptr && e->type == FIELD_NAME; }
// Figurative constants and other entries without decimals of their own count as having none, so in
// the half-adjust comparison they behave like whole numbers.
int decimals_of(dict_entry* e) {
  if (e == nullptr) return 0;
  if (e->type == FIELD_NAME) return e->field().decimals;
  if (e->type == NUMERIC_LITERAL) return literal_of(e).decimals;
  return 0;
}
operand_indexes indexes(int group) {
  operand_indexes ix;
  // An index whose analysis failed is left out, so the overlap and missing-index checks do not
  // work with an erroneous index entry.
  if ((cur().errors & group_index_error_bit(group)) == 0) ix.index[0] = cur().extra[group][0];
  return ix;
}
std::string name_of(int group) { return operand_name(cur().operand[group]); }

// Sets the group's error bit when the check reported.
void mark(int group, int reported) {
  if (reported) set_calc_error(group_error_bit(group));
}

// Unlike the two character checks below, this one passes over an operand that is not yet defined,
// since its class is still unknown.
void expect_numeric(int group) {
  if (valid(group) && defined(operand(group))) mark(group, expect_numeric_operand(operand(group), group_slot(group)));
}
void expect_character(int group) {
  if (valid(group)) mark(group, expect_character_operand(operand(group), group_slot(group)));
}
void expect_numeric_or_character(int group) {
  if (valid(group)) mark(group, expect_numeric_or_character(operand(group), group_slot(group)));
}
void reject_float(int group) {
  if (!valid(group) || !float_operand(operand(group))) return;
  const std::string name = name_of(group);
  calc_report("RNF7550", group, name.c_str());
  set_calc_error(group_error_bit(group));
}

// Compares the storage of two operands; the slot handed over is the second one's. With
// with_indexes false both go in without indexes, as MOVEA wants. An overlap marks the whole block
// and sets no group bit here.
void overlap(int first, int second, bool with_indexes) {
  if (!valid(first) || !valid(second)) return;
  const operand_indexes none;
  if (check_operand_overlap(operand(first), with_indexes ? indexes(first) : none, operand(second),
                            group_slot(second), with_indexes ? indexes(second) : none) != 0)
    mark_block_erroneous();
}

// A needless or impossible half adjust is no error of the statement: the extender is taken out and
// the statement flagged as changed, while its operands stay valid.
void drop_half_adjust() {
  calc_now& c = cur();
  c.extenders = static_cast<std::uint16_t>(c.extenders & ~extender_bit::kH);
  c.changed = true;
}
bool half_adjust_given() { return (cur().extenders & extender_bit::kH) != 0; }

// The statement's place among the statements of its scope.
std::uint32_t& statement_sequence() {
  // Returned by reference, so that count_calc_statement can reset and raise the same counter that
  // remember_div and check_mvr read.
  static std::uint32_t n = 0;
  return n;
}

}  // namespace

// Returns 1 when it reported, either for a float result or for a half adjust that cannot round
// anything; the callers then drop the extender. It removes nothing itself.
int check_half_adjust(dict_entry* factor1, dict_entry* factor2, dict_entry* result, int operation) {
  factor1 = constant_value(factor1);
  factor2 = constant_value(factor2);
  result = constant_value(result);
  if (float_operand(result)) {
    const std::string name = operand_name(result);
    calc_report("RNF7548", -1, name.c_str());
    return 1;
  }
  const int dr = decimals_of(result);
  // A factor that is not given takes the decimals of the result. For ADD it then cannot make the
  // half adjust look useful, and for MULT it stands in for the result as the other operand.
  const int d1 = factor1 != nullptr ? decimals_of(factor1) : dr;
  const int d2 = factor2 != nullptr ? decimals_of(factor2) : dr;
  bool useless = false;
  // A product has the decimals of both factors together: 2 and 1 decimals into a result with 3
  // give 3 <= 3, so there is nothing to round and RNF7057 follows. Into a result with 2 decimals,
  // 3 > 2 keeps the half adjust. DIV and SQRT match neither branch, so for them only the float
  // result is reported.
  if (operation == kMult) useless = d1 + d2 <= dr;
  else if (operation == kAdd || operation == kSub || operation == kXfoot || operation == kZadd || operation == kZsub)
    useless = d1 <= dr && d2 <= dr;
  if (!useless) return 0;
  calc_report("RNF7057", -1);
  return 1;
}

void check_arith_operands() {
  expect_numeric(kGroupFactor2);
  expect_numeric(kGroupResult);
  overlap(kGroupFactor2, kGroupResult, true);
  // Factor 1 may be left out; its class and its overlap with the result are judged just when it is
  // there and valid.
  if (valid(kGroupFactor1)) {
    mark(kGroupFactor1, expect_numeric_operand(operand(kGroupFactor1), group_slot(kGroupFactor1)));
    overlap(kGroupFactor1, kGroupResult, true);
  }
  // The entries go in as the statement holds them, because check_half_adjust takes their constant
  // values itself. An invalid factor 1 is passed as null and so counts with the decimals of the
  // result.
  if (half_adjust_given() && valid(kGroupFactor2) && valid(kGroupResult) &&
      check_half_adjust(valid(kGroupFactor1) ? cur().operand[kGroupFactor1] : nullptr, cur().operand[kGroupFactor2],
                        cur().operand[kGroupResult], cur().operation) != 0)
    drop_half_adjust();
}

// One float operand in any of the three groups is enough to refuse figurative constants in both
// factors. Each such factor gets its own RNF7559 and its own error bit.
void check_arith_float() {
  const bool any_float = (valid(kGroupFactor1) && float_operand(operand(kGroupFactor1))) ||
                         (valid(kGroupFactor2) && float_operand(operand(kGroupFactor2))) ||
                         (valid(kGroupResult) && float_operand(operand(kGroupResult)));
  if (!any_float) return;
  for (int group : {kGroupFactor1, kGroupFactor2}) {
    if (!valid(group) || operand(group)->type != FIGURATIVE_CONSTANT) continue;
    const std::string name = name_of(group);
    calc_report("RNF7559", group, name.c_str());
    set_calc_error(group_error_bit(group));
  }
}

// Stores what check_mvr will need, since by then the current statement is the MVR. It overwrites
// whatever an earlier DIV left.
void remember_div() {
  calc_now& c = cur();
  div_memory& m = div_mem();
  m.held = true;
  // The DIV's number as counted before its checks; check_mvr expects its own number to be exactly
  // one higher.
  m.sequence = statement_sequence();
  m.float_operand = false;
  for (int group : {kGroupFactor1, kGroupFactor2, kGroupResult}) {
    if (valid(group) && float_operand(operand(group))) {
      m.float_operand = true;
      break;
    }
  }
  // A result with indexes still missing stands for more than one element, and an MVR after such a
  // DIV is refused with RNF5089.
  m.whole_array = valid(kGroupResult) && missing_index_count(operand(kGroupResult), indexes(kGroupResult)) > 0;
  // A DIV statement fits one block; the record read last is its block.
  tell_intermediate_record(&m.record);
  std::memcpy(m.block, c.prologue, kOperandBlockData);
}

void check_mvr() {
  div_memory& m = div_mem();
  // A DIV counted as statement 7 pairs with an MVR counted as 8. With another statement in
  // between, the MVR is 9 and 7 + 1 no longer matches.
  const bool after_div = m.held && m.sequence + 1 == statement_sequence();
  // Cleared ahead of the returns below, so the memory is used up whichever way this check ends.
  m.held = false;
  // Without a DIV right before, only the result's check applies.
  if (after_div && m.float_operand) {
    calc_report_statement("RNF7549");
    mark_block_erroneous();
    return;
  }
  if (after_div && m.whole_array) {
    calc_report_statement("RNF5089");
    mark_block_erroneous();
    return;
  }
  if (valid(kGroupResult) && expect_numeric_operand(operand(kGroupResult), group_slot(kGroupResult)) != 0) {
    set_calc_error(calc_error::kResult);
    mark_block_erroneous();
  }
  // The DIV's record is touched only if the MVR itself is without error; otherwise the DIV keeps
  // its plain operation.
  if (!after_div || cur().erroneous != 0) return;
  // The kind is changed in the saved copy, which then replaces the DIV's record at the place noted
  // by remember_div.
  set_statement_kind(m.block, kDivWithMvr);
  rewrite_record_at(m.block, m.record);
}

void check_zadd() {
  expect_numeric(kGroupFactor2);
  expect_numeric(kGroupResult);
  overlap(kGroupFactor2, kGroupResult, true);
  if (half_adjust_given() && valid(kGroupFactor2) && valid(kGroupResult) &&
      check_half_adjust(nullptr, cur().operand[kGroupFactor2], cur().operand[kGroupResult], cur().operation) != 0)
    drop_half_adjust();
  // The rest applies to Z-SUB alone and needs a block without errors, as it reads the integer
  // formats of both fields.
  if (cur().operation != kZsub || cur().erroneous != 0 || !valid(kGroupFactor2) || !valid(kGroupResult)) return;
  dict_entry* f2 = operand(kGroupFactor2);
  dict_entry* r = operand(kGroupResult);
  // A negated value cannot go from one unsigned field into another.
  if (is_data_item(f2) && is_data_item(r) && f2->field().intfmt == FMT_UNSIGNED && r->field().intfmt == FMT_UNSIGNED) {
    calc_report("RNF7538", -1);
    mark_block_erroneous();
  }
}

// Here the two operands are not compared for overlap, unlike in check_arith_operands and
// check_zadd.
void check_sqrt_xfoot() {
  expect_numeric(kGroupFactor2);
  expect_numeric(kGroupResult);
  if (half_adjust_given() && valid(kGroupResult) &&
      check_half_adjust(nullptr, cur().operand[kGroupFactor2], cur().operand[kGroupResult], cur().operation) != 0)
    drop_half_adjust();
}

namespace {

// MOVEA steps of a sound block: the classes, lengths and literals that a
// move between factor 2 and the result needs.
void check_movea_move(dict_entry* f2, dict_entry* r, std::uint32_t f2_classes, std::uint32_t r_classes) {
  calc_now& c = cur();
  const std::string f2_name = name_of(kGroupFactor2), r_name = name_of(kGroupResult);
  if ((r_classes & kClassBitNumeric) == 0) {
    // A class mask of 0 means the class is not known; such a pair is not reported as a mismatch
    // but goes on to the CCSID check.
    if (f2_classes == 0 || r_classes == 0 || (f2_classes & r_classes) != 0) {
      check_ccsid_match(f2, r, c.statement);
    } else {
      calc_report("RNF7262", kGroupResult, f2_name.c_str(), r_name.c_str());
      set_calc_error(calc_error::kFactor2 | calc_error::kResult);
    }
    // Result indicators need a numeric result. An indicator already in error does not count, and
    // high and low together still give one message.
    const bool high = c.indicators[0] != 0 && !calc_has_error(calc_error::kHigh);
    const bool low = c.indicators[1] != 0 && !calc_has_error(calc_error::kLow);
    if (high || low) {
      calc_report("RNF7053", -1);
      set_calc_error(calc_error::kHigh | calc_error::kLow);
    }
  } else {
    std::uint32_t length = 0;
    int decimals = 0, format = 0;
    std::uint8_t separator = 0;
    operand_attributes(r, &length, &decimals, &format, &separator);
    if (is_data_item(f2)) {
      // A field moved into a numeric array must share a class with it and have exactly the same
      // length, since MOVEA does not convert element by element.
      if ((f2_classes & r_classes) == 0 || f2->field().length != r->field().length) {
        calc_report("RNF7262", kGroupResult, f2_name.c_str(), r_name.c_str());
        mark_block_erroneous();
      }
    } else if (f2->type == CHAR_LITERAL || f2->type == HEX_LITERAL) {
      calc_report("RNF7109", kGroupFactor2, f2_name.c_str(), r_name.c_str());
      mark_block_erroneous();
    } else if (f2->type == NUMERIC_LITERAL) {
      // A numeric literal must be whole and fit one element: for length 4, 1234 passes, while
      // 12345 has 5 > 4 digits and 12.5 has a decimal, so both give RNF7109.
      if (literal_of(f2).decimals > 0 || literal_of(f2).digits > length) {
        calc_report("RNF7109", kGroupFactor2, f2_name.c_str(), r_name.c_str());
        mark_block_erroneous();
      }
    } else if (f2->type == FIGURATIVE_CONSTANT) {
      const int code = entry_code(f2);
      // The accepted constants form one run of codes from kFigHival to kFigZero, so the order of
      // those codes matters here.
      if (code < kFigHival || code > kFigZero) {
        calc_report("RNF7108", kGroupFactor2, f2_name.c_str());
        mark_block_erroneous();
      }
    }
  }
}

}  // namespace

// The checks up to the move itself do not stop at the first finding, so one statement can get
// several messages. The results are gathered in the block's error mark, which decides whether
// check_movea_move runs.
void check_movea() {
  calc_now& c = cur();
  if (!valid(kGroupFactor2) || !valid(kGroupResult)) return;
  dict_entry* f2 = operand(kGroupFactor2);
  dict_entry* r = operand(kGroupResult);
  const bool f2_array = is_array_field(f2), r_array = is_array_field(r);
  if (!f2_array && !r_array) {
    calc_report("RNF5176", -1);
    mark_block_erroneous();
  } else if (f2 == r) {
    calc_report("RNF5107", -1);
    mark_block_erroneous();
  }
  // An array inside an array of data structures is no run of elements that
  // MOVEA could move as one (it is no whole array by reference either).
  for (int group : {kGroupFactor2, kGroupResult}) {
    dict_entry* e = operand(group);
    // If the outermost array around the operand is not the operand itself, aliases resolved, it is
    // nested. The loop ends at the first such operand, so the message comes once.
    if (is_array_field(e) && outermost_array_base(e) != resolve_alias_entry(e)) {
      const std::string name = name_of(group);
      calc_report("RNF7552", -1, name.c_str());
      mark_block_erroneous();
      break;
    }
  }
  constexpr std::uint32_t kMovable = kClassBitNumeric | kClassBitCharacter | kClassBitGraphic | kClassBitUcs2;
  const std::uint32_t f2_classes = type_class_mask(f2), r_classes = type_class_mask(r);
  // A mask of 0 is an unknown class and is let through; only a known class outside kMovable is
  // refused.
  if (f2_classes != 0 && (f2_classes & kMovable) == 0) {
    const std::string name = name_of(kGroupFactor2);
    calc_report("RNF7260", kGroupFactor2, name.c_str());
    mark_block_erroneous();
  }
  if (r_classes != 0 && (r_classes & kMovable) == 0) {
    const std::string name = name_of(kGroupResult);
    calc_report("RNF7261", kGroupResult, name.c_str());
    mark_block_erroneous();
  }
  for (int group : {kGroupFactor2, kGroupResult}) {
    dict_entry* e = operand(group);
    if (is_data_item(e) && is_array_field(e) && e->field().intfmt == FMT_VARYING) {
      const std::string name = name_of(group);
      calc_report("RNF7561", group, name.c_str());
      mark_block_erroneous();
    }
  }
  // The moves' own checks need a sound block; the overlap is checked
  // whenever both operands are valid.
  if (c.erroneous == 0) check_movea_move(f2, r, f2_classes, r_classes);
  overlap(kGroupFactor2, kGroupResult, false);
}

void check_mhhzo() {
  expect_character(kGroupFactor2);
  expect_character(kGroupResult);
}

// Factor 2 must be character, while the result may also be numeric; a float result is refused by
// its own message first.
void check_mhlzo() {
  expect_character(kGroupFactor2);
  reject_float(kGroupResult);
  expect_numeric_or_character(kGroupResult);
}

// The mirror of check_mhlzo: here factor 2 may be numeric or character and the result must be
// character.
void check_mlhzo() {
  reject_float(kGroupFactor2);
  expect_numeric_or_character(kGroupFactor2);
  expect_character(kGroupResult);
}

void check_mllzo() {
  reject_float(kGroupFactor2);
  reject_float(kGroupResult);
  expect_numeric_or_character(kGroupFactor2);
  expect_numeric_or_character(kGroupResult);
}

void check_bit_operation() {
  expect_character(kGroupFactor2);
  expect_character(kGroupResult);
  // Factor 2 is held to length 1 when it is a data item; other kinds of operand pass this length
  // test.
  if (valid(kGroupFactor2) && is_data_item(operand(kGroupFactor2)) && operand(kGroupFactor2)->field().length != 1) {
    const std::string name = name_of(kGroupFactor2);
    calc_report("RNF7050", kGroupFactor2, name.c_str());
    set_calc_error(calc_error::kFactor2);
  }
  // The result is stricter than factor 2: it has to be a data item, and one of length 1.
  if (valid(kGroupResult) && (!is_data_item(operand(kGroupResult)) || operand(kGroupResult)->field().length != 1)) {
    const std::string name = name_of(kGroupResult);
    calc_report("RNF7050", kGroupResult, name.c_str());
    set_calc_error(calc_error::kResult);
  }
}

void check_testn_testz() {
  expect_character(kGroupResult);
  calc_now& c = cur();
  // TESTZ is done after the class check. For TESTN the rest concerns just a one-character result
  // with a low indicator given.
  if (c.operation != kTestn || !valid(kGroupResult) || !is_data_item(operand(kGroupResult)) ||
      operand(kGroupResult)->field().length != 1 || c.indicators[1] == 0)
    return;
  // A one-character field cannot be all digits with a leading blank.
  char indicator[8];
  // Indicator 5 is shown as 05. A value of 100 or more does not go into the message; null is
  // passed instead.
  std::snprintf(indicator, sizeof indicator, "%02u", static_cast<unsigned>(c.indicators[1]));
  calc_report("RNF7013", -1, c.indicators[1] < 100 ? indicator : nullptr);
  set_calc_error(calc_error::kLow);
}

// Called for every statement before its checks: counts the statements of a
// scope, so that an MVR knows the DIV right before it.
void count_calc_statement(bool new_scope) {
  // Numbers start again in each scope, so a held DIV must go too: a DIV with number 3 from the
  // scope before would otherwise seem to stand right before statement 4 of the new one.
  if (new_scope) {
    statement_sequence() = 0;
    div_mem().held = false;
  }
  ++statement_sequence();
}

}  // namespace rpgcheck
