// MOVEA between *IN and another operand: the indicators it sets or reads,
// now or, for a MOVEA whose entries are not yet defined, in the final passes.
#include "rpg/rpgcheck/op/moveaindicators.h"

#include <algorithm>
#include <vector>

#include "rpg/rpgcheck/calc/calcoperands.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// A null entry counts as not defined.
bool defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }

// One MOVEA put off until its entries are defined. It holds pointers and no copies, so the entries
// must outlive the final pass, which then sees their later state.
struct movea_record {
  dict_entry* result;
  dict_entry* factor2;
  dict_entry* factor2_index;
  dict_entry* result_index;
  std::uint32_t statement;
};

// The list hangs on the current run and is not a static of this file.
std::vector<movea_record>& movea_list() { return current_run().part<std::vector<movea_record>>(); }

// The value of a whole numeric literal of at most three digits; 0 otherwise.
int small_literal(const dict_entry* e) {
  // Zero doubles as "no usable value": a variable, a sign, a decimal point or a literal 0 all end
  // up there, and callers treat them alike.
  if (e == nullptr || e->type != NUMERIC_LITERAL || e->namelen == 0 || e->namelen > 3) return 0;
  int n = 0;
  for (std::uint16_t i = 0; i < e->namelen; ++i) {
    if (e->name[i] < '0' || e->name[i] > '9') return 0;
    n = n * 10 + (e->name[i] - '0');
  }
  return n;
}

// The indicators the other operand of a MOVEA covers, from the *IN index on
// (an array counts from its own index on).
bool movea_range(dict_entry* other, dict_entry* index, dict_entry* other_index, int& first, int& last) {
  // False means that no indicator is touched; first and last are to be used only after true.
  other = resolve_alias_entry(other);
  if (other == nullptr) return false;
  first = small_literal(resolve_alias_entry(index));
  // Without a literal index the range starts at indicator 1.
  if (first == 0) first = 1;
  long long count = 0;
  switch (other->type) {
    case FIELD_NAME: {
      const field_member& f = other->field();
      count = f.length;
      if (f.shape == SHAPE_ARRAY || f.shape == SHAPE_TABLE) {
        // An array without a known dimension counts as one element.
        const def_info* info = find_info(other);
        const long long elements = info != nullptr && info->dim_count > 0 ? info->dims[0] : 1;
        const int from = small_literal(resolve_alias_entry(other_index));
        // Ten elements of length 1 from index 4 give 10 - 4 + 1 = 7, so with *IN index 40 the
        // range is 40 to 46. An index past the end gives 0 and the range is refused below.
        count = f.length * (from > 0 ? std::max(0LL, elements - from + 1) : elements);
      }
      break;
    }
    case CHAR_LITERAL: count = literal_of(other).value_length; break;
    // Two hex digits make one character.
    case HEX_LITERAL: count = literal_of(other).value_length / 2; break;
    case NUMERIC_LITERAL: count = literal_of(other).value_length; break;
    // A figurative constant has no length of its own and reaches to the last indicator.
    case FIGURATIVE_CONSTANT: count = 99; break;
    default: return false;
  }
  if (count <= 0) return false;
  // Cut at 99: first 95 with count 10 would reach 104.
  last = static_cast<int>(std::min<long long>(first + count - 1, 99));
  // The index literal may be as high as 999, which leaves no range.
  return first <= 99;
}

// A result that is the indicator array is written to, otherwise the indicators are read. The *IN
// index goes second and the other operand's index last, so the two swap places between the calls.
void run_movea_record(const movea_record& m) {
  if (is_indicator_array(m.result)) movea_into_indicators(m.factor2, m.result_index, m.statement, m.factor2_index);
  else movea_from_indicators(m.result, m.factor2_index, m.statement, m.result_index);
}

}  // namespace

void queue_movea_check(dict_entry* result, dict_entry* factor2, dict_entry* factor2_index, dict_entry* result_index,
                       std::uint32_t statement) {
  // Four members share one type, so the compiler does not catch a wrong order here.
  movea_list().push_back(movea_record{result, factor2, factor2_index, result_index, statement});
}

void movea_into_indicators(dict_entry* source, dict_entry* index, std::uint32_t statement, dict_entry* source_index) {
  int first = 0, last = 0;
  if (!movea_range(source, index, source_index, first, last)) return;
  indicator_record* table = indicator_table();
  for (int n = first; n <= last; ++n) {
    mark_indicator_set(n);
    // An indicator that already has an entry gets its definition completed; one without is flagged
    // and noted as used by this statement.
    if (table[n].entry != nullptr) {
      complete_definition(table[n].entry);
    } else {
      table[n].flags |= kIndicatorDefinedFirst;
      mark_indicator_used(n, statement);
    }
    if (xref_wanted()) add_indicator_xref(n, statement, XREF_CHANGE);
  }
}

// The reading side marks references only and leaves definitions alone.
void movea_from_indicators(dict_entry* target, dict_entry* index, std::uint32_t statement, dict_entry* target_index) {
  int first = 0, last = 0;
  if (!movea_range(target, index, target_index, first, last)) return;
  for (int n = first; n <= last; ++n) {
    mark_indicator_referenced(n);
    if (xref_wanted()) add_indicator_xref(n, statement, XREF_PLAIN);
  }
}

// Meant for the time when definitions are complete: a record with an operand still undefined is
// passed over without a message.
void deferred_movea_pass() {
  for (const movea_record& m : movea_list()) {
    bool ready = true;
    for (dict_entry* e : {m.result, m.factor2, m.factor2_index, m.result_index}) {
      dict_entry* r = resolve_alias_entry(e);
      // Absent operands do not hold a record back, nor do literals and figurative constants, which
      // need no definition. The test relies on those types being numbered from CHAR_LITERAL to
      // FIGURATIVE_CONSTANT.
      if (r != nullptr && !defined(r) && !(r->type >= CHAR_LITERAL && r->type <= FIGURATIVE_CONSTANT)) ready = false;
    }
    if (ready) run_movea_record(m);
  }
}

}  // namespace rpgcheck
