// The checks of comparisons, structured groups, subroutines and branches
// once every name is defined: the operands compared must share a type,
// procedure pointers compare only for equality, a group's erroneous opener
// makes its ELSE and END erroneous too, the index of a DO gets a length when
// no statement gave it one, and subroutines and labels must be what a
// branch to them needs. The nesting state lives for one scope.
#include <algorithm>
#include <cstdint>
#include <string>

#include "rpg/rpgcheck/calc/calcanalysis.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/calc/opclasses.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

constexpr int kComp = 39;
constexpr int kMaxLevels = 100;
constexpr int kRelationEq = 1, kRelationNe = 6;

struct group_level {
  std::uint16_t opener_erroneous = 0;
  dict_entry* do_index = nullptr;  // the index of a DO whose length is inferred
  std::uint32_t do_digits = 0;
  dict_entry* group_record = nullptr;  // a MONITOR group's current entry
};

struct scope_state {
  int level = 0;
  group_level levels[kMaxLevels];
  dict_entry* current_subroutine = nullptr;
  bool cas_open = false;
  bool valid_cas_seen = false;
  dict_entry* current_monitor = nullptr;
};

scope_state& ss() {
  static scope_state s;
  return s;
}

calc_now& now() { return current_calc(); }
dict_entry* entry(int group) { return resolve_alias_entry(now().operand[group]); }
bool present(int group) { return now().operand[group] != nullptr; }

void report_at(std::uint32_t message, int group, const std::string& v1 = {}, const std::string* v2 = nullptr,
               bool with_value = false) {
  const char* values[2] = {v1.c_str(), v2 != nullptr ? v2->c_str() : ""};
  const int count = v2 != nullptr ? 2 : with_value ? 1 : 0;
  if (group < 0) {
    issue_message(message, 0, 0, now().statement, count, count > 0 ? values : nullptr);
    return;
  }
  const source_position& at = group_slot(group);
  issue_message(message, at.column, at.length, at.statement, count, count > 0 ? values : nullptr);
}

bool is_float_operand(dict_entry* e) {
  if (e == nullptr) return false;
  if (e->type == FIELD_NAME) return e->field().data_class == CLASS_NUMERIC && e->field().intfmt == FMT_FLOAT;
  return e->type == NUMERIC_LITERAL && (literal_of(e).marks & kLitFloat) != 0;
}

bool is_all_literal(dict_entry* e) {
  return e != nullptr && e->type == FIGURATIVE_CONSTANT && entry_code(e) == kFigAll;
}

// A name nothing defines carries its error bit only to wait for the
// undefined-name report at the end; where a subroutine must be named, the
// missing subroutine is the message and the name is not reported again.
bool awaits_undefined_report(const dict_entry* e) {
  return e != nullptr && (e->flags & (DEFINED | DECLARED | IN_ERROR)) == 0 && (e->flags & REFERENCED) != 0 &&
         e->namelen > 0 && e->type < CHAR_LITERAL;
}

bool is_defined_subroutine(dict_entry* e) {
  return e != nullptr && e->type == SUBROUTINE_NAME && (e->flags & DEFINED) != 0;
}

// The digits of a numeric data item or literal (0 for anything else).
std::uint32_t digits_of(dict_entry* e) {
  if (e == nullptr) return 0;
  if (e->type == FIELD_NAME && (e->flags & DEFINED) != 0 && e->field().data_class == CLASS_NUMERIC)
    return e->field().length;
  if (e->type == NUMERIC_LITERAL) return literal_of(e).value_length;
  return 0;
}

// The digits a DO value counts with for its index: a figurative constant 30,
// an absent or reported value 1.
std::uint32_t value_digits(int group) {
  if (!calc_valid(group)) return 1;
  dict_entry* e = entry(group);
  if (e->type == FIGURATIVE_CONSTANT) return 30;
  return std::max<std::uint32_t>(digits_of(e), 1);
}

// Ends the length of an inferred DO index: one digit more, odd, at most 30;
// below 19 digits an 8-byte integer of 20 digits, else packed.
void define_do_index(group_level& level) {
  std::uint32_t digits = level.do_digits + 1;
  if (digits % 2 == 0) ++digits;
  digits = std::min<std::uint32_t>(digits, 30);
  dict_entry* index = level.do_index;
  const source_position at{index->def_stmt != 0 ? index->def_stmt : now().statement, index->def_col, index->def_len};
  if (digits < 19) apply_def_attributes(index, at, CLASS_NUMERIC, FMT_INTEGER, 0, 20, 0, 0);
  else apply_def_attributes(index, at, CLASS_NUMERIC, FMT_PACKED, 0, static_cast<std::int32_t>(digits), 0, 0);
  complete_definition(index);
  level.do_index = nullptr;
  level.do_digits = 0;
}

}  // namespace

void reset_scope_checks() { ss() = scope_state{}; }

void check_compare_operands(int relation) {
  calc_now& c = now();
  if (calc_has_error(calc_error::kFactor1) || calc_has_error(calc_error::kFactor2)) return;
  dict_entry* f1 = entry(kGroupFactor1);
  dict_entry* f2 = entry(kGroupFactor2);
  const std::uint32_t a = type_class_mask(f1), b = type_class_mask(f2);
  if (a == 0 || b == 0) return;
  if ((a & b) == 0) {
    const std::string n1 = operand_name(f1), n2 = operand_name(f2);
    report_at(rpgmsg::kFactorTypesDiffer, kGroupFactor1, n1, &n2);
    mark_block_erroneous();
    return;
  }
  if (a & kClassBitProcptr) {
    if (relation != 0 && relation != kRelationEq && relation != kRelationNe) {
      report_at(rpgmsg::kOrderedProcPointers, -1);
      mark_block_erroneous();
      return;
    }
    const bool high = c.indicators[0] != 0 && !calc_has_error(calc_error::kHigh);
    const bool low = c.indicators[1] != 0 && !calc_has_error(calc_error::kLow);
    if (c.indicators[0] != 0 || c.indicators[1] != 0 || c.indicators[2] != 0) {
      if (high || low) {
        // Procedure pointers are only equal or not: high and low mean nothing.
        issue_message(rpgmsg::kProcptrIndicators, 70, 4, c.statement, 0, nullptr);
        set_calc_error(calc_error::kHigh | calc_error::kLow);
        if (c.operation == kComp && (c.indicators[2] == 0 || calc_has_error(calc_error::kEqual)))
          mark_block_erroneous();
      }
    }
    return;
  }
  if (calc_valid(kGroupFactor1) && calc_valid(kGroupFactor2) && c.erroneous == 0 &&
      check_ccsid_match(f1, f2, c.statement) != 0)
    mark_block_erroneous();
}

void check_float_all_literal() {
  bool has_float = false;
  for (int group : {kGroupFactor1, kGroupFactor2, kGroupResult})
    if (calc_valid(group) && is_float_operand(entry(group))) has_float = true;
  if (!has_float) return;
  // *ALL'x' repeats characters: it has no meaning for a float value.
  if (calc_valid(kGroupFactor1) && is_all_literal(entry(kGroupFactor1))) {
    report_at(rpgmsg::kAllLiteralFloat, kGroupFactor1);
    set_calc_error(calc_error::kFactor1);
  }
  if (calc_valid(kGroupFactor2) && is_all_literal(entry(kGroupFactor2))) {
    report_at(rpgmsg::kAllLiteralFloat, kGroupFactor2);
    set_calc_error(calc_error::kFactor2);
  }
}

// The label kind a branch from here expects: 2 inside a subroutine, else the
// statement's control-level state.
int expected_label_kind() { return ss().current_subroutine != nullptr ? 2 : now().level_state; }

void check_cab(int relation) {
  check_compare_operands(relation);
  if (!calc_valid(kGroupResult)) return;
  if (check_label_target(entry(kGroupResult), group_slot(kGroupResult), ss().current_subroutine,
                         expected_label_kind()) != 0)
    mark_block_erroneous();
}

void check_cas(int relation) {
  scope_state& s = ss();
  s.cas_open = true;
  if (present(kGroupFactor1) && present(kGroupFactor2)) check_compare_operands(relation);
  const bool undefined = present(kGroupResult) && awaits_undefined_report(entry(kGroupResult));
  if (undefined) entry(kGroupResult)->flags2 |= UNDEF_REPORTED;
  if (calc_valid(kGroupResult) || undefined) {
    dict_entry* sub = entry(kGroupResult);
    if (is_defined_subroutine(sub) && sub == s.current_subroutine) {
      report_at(rpgmsg::kRecursiveSubroutine, kGroupResult, operand_name(sub), nullptr, true);
      set_calc_error(calc_error::kResult);
      mark_block_erroneous();
    } else if (!is_defined_subroutine(sub)) {
      report_at(rpgmsg::kCasNotSubroutine, kGroupResult, operand_name(sub), nullptr, true);
      set_calc_error(calc_error::kResult);
      mark_block_erroneous();
    }
  }
  if (now().erroneous == 0) s.valid_cas_seen = true;
}

void push_group() {
  scope_state& s = ss();
  ++s.level;
  if (s.level < kMaxLevels) s.levels[s.level] = group_level{now().erroneous, nullptr, 0};
}

void inherit_group_error() {
  const scope_state& s = ss();
  if (s.level > 0 && s.level < kMaxLevels && s.levels[s.level].opener_erroneous != 0) mark_block_erroneous();
}

void check_do() {
  for (int group : {kGroupFactor1, kGroupFactor2}) {
    if (calc_valid(group) && expect_whole_number_operand(entry(group), group_slot(group)) != 0)
      set_calc_error(group_error_bit(group));
  }
  bool index_passed = false;
  if (calc_valid(kGroupResult)) {
    dict_entry* index = entry(kGroupResult);
    const bool defined = (index->flags & DEFINED) != 0;
    if (!defined || expect_whole_number_operand(index, group_slot(kGroupResult)) == 0) index_passed = defined;
    else set_calc_error(calc_error::kResult);
  }
  if (index_passed && calc_valid(kGroupFactor2)) {
    dict_entry* index = entry(kGroupResult);
    dict_entry* limit = entry(kGroupFactor2);
    const std::uint32_t index_digits = digits_of(index);
    const std::uint32_t limit_digits = digits_of(limit);
    if (index_digits > 0 && limit_digits > index_digits) {
      const std::string name = operand_name(index);
      if (limit->type == NUMERIC_LITERAL) {
        report_at(rpgmsg::kLimitLiteralDigits, kGroupResult, name, nullptr, true);
        set_calc_error(calc_error::kResult);
      } else if (limit->type == FIELD_NAME) {
        report_at(rpgmsg::kLimitFieldDigits, kGroupResult, name, nullptr, true);
      }
    }
  }
  push_group();
  scope_state& s = ss();
  // An index no statement gave a length takes one from its start and limit.
  if (calc_valid(kGroupResult) && s.level < kMaxLevels) {
    dict_entry* index = entry(kGroupResult);
    if (index->type == FIELD_NAME && (index->flags & DEFINED) == 0) {
      s.levels[s.level].do_index = index;
      s.levels[s.level].do_digits = std::max(value_digits(kGroupFactor1), value_digits(kGroupFactor2));
    }
  }
}

void check_end() {
  scope_state& s = ss();
  bool increment = calc_valid(kGroupFactor2);
  if (increment && expect_whole_number_operand(entry(kGroupFactor2), group_slot(kGroupFactor2)) != 0) {
    set_calc_error(calc_error::kFactor2);
    increment = false;
  }
  if (s.level > 0 && s.level < kMaxLevels && s.levels[s.level].do_index != nullptr) {
    group_level& level = s.levels[s.level];
    if (increment) level.do_digits = std::max(level.do_digits, digits_of(entry(kGroupFactor2)));
    define_do_index(level);
  }
  if (s.cas_open) {
    if (!s.valid_cas_seen) mark_block_erroneous();
    s.cas_open = false;
    s.valid_cas_seen = false;
    return;
  }
  if (s.level > 0) {
    if (s.level < kMaxLevels && s.levels[s.level].opener_erroneous != 0) mark_block_erroneous();
    --s.level;
    s.current_monitor = s.level > 0 && s.level < kMaxLevels ? s.levels[s.level].group_record : nullptr;
  }
}

namespace {
// The ring link of a MONITOR group's entry: the first word of its record.
dict_entry*& monitor_link(dict_entry* e) { return *static_cast<dict_entry**>(e->member()); }
}  // namespace

void begin_monitor_chain() {
  scope_state& s = ss();
  dict_entry* group = now().operand[kGroupFactor2];
  if (group == nullptr || group->type != MONITOR_CODES) return;
  monitor_link(group) = group;
  s.current_monitor = group;
  if (s.level > 0 && s.level < kMaxLevels) s.levels[s.level].group_record = group;
}

void add_on_error_entry() {
  scope_state& s = ss();
  if (s.current_monitor == nullptr) return;
  dict_entry* entry = lookup_symbol("", 0, MONITOR_CODES);
  monitor_link(entry) = monitor_link(s.current_monitor);
  monitor_link(s.current_monitor) = entry;
  s.current_monitor = entry;
  if (s.level > 0 && s.level < kMaxLevels) s.levels[s.level].group_record = entry;
}

void begin_subroutine() {
  if (calc_valid(kGroupFactor1)) ss().current_subroutine = entry(kGroupFactor1);
}

void check_endsr() {
  if (calc_valid(kGroupFactor2)) {
    dict_entry* point = entry(kGroupFactor2);
    if (expect_character_operand(point, group_slot(kGroupFactor2)) != 0) {
      set_calc_error(calc_error::kFactor2);
    } else if (point->type == FIELD_NAME && point->field().length != 6) {
      // A return-point field holds one of the six-character return points.
      report_at(rpgmsg::kReturnPointLength, kGroupFactor2, operand_name(point), nullptr, true);
      set_calc_error(calc_error::kFactor2);
    }
  }
  ss().current_subroutine = nullptr;
}

void check_exsr() {
  if (!present(kGroupFactor2)) return;
  scope_state& s = ss();
  dict_entry* sub = entry(kGroupFactor2);
  const bool undefined = awaits_undefined_report(sub);
  if (calc_has_error(calc_error::kFactor2) && !undefined) return;
  if (undefined) sub->flags2 |= UNDEF_REPORTED;
  if (is_defined_subroutine(sub) && sub == s.current_subroutine) {
    report_at(rpgmsg::kRecursiveSubroutine, kGroupFactor2, operand_name(sub), nullptr, true);
  } else if (!is_defined_subroutine(sub)) {
    report_at(rpgmsg::kExsrNotSubroutine, kGroupFactor2, operand_name(s.current_subroutine), nullptr, true);
  } else {
    return;
  }
  set_calc_error(calc_error::kFactor2);
  mark_block_erroneous();
}

void check_goto() {
  if (calc_has_error(calc_error::kFactor2) || !present(kGroupFactor2)) return;
  if (check_label_target(entry(kGroupFactor2), group_slot(kGroupFactor2), ss().current_subroutine,
                         expected_label_kind()) != 0)
    mark_block_erroneous();
}

// RETURN in the main procedure ends the program. (Its value is analysed
// when the statement is read, or now when it waited for a definition.)
void check_return() {
  if (check_return_expression() > 1) return;
  if (calc_has_error(calc_error::kExpression)) return;
  if (now().erroneous == 0 && now().main_scope) note_program_can_end();
}

}  // namespace rpgcheck
