// The checks of one operand slot of a calculation statement, of indexes,
// position literals, bit values, whole arrays and storage overlap.
#include "rpg/rpgcheck/calc/opslots.h"

#include <algorithm>
#include <string>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

// Operation indexes that check_operand_slot exempts from one rule each: 164 may name an object
// field, and 60 may have an empty literal in factor 2.
constexpr int kOpcInternalDefine = 164;
constexpr int kOpcDsply = 60;

// Column and length place the messages that report_at_slot issues without an operand span. Columns
// count from 0, so factor 1 in positions 12 to 25 stands as column 11, length 14.
struct slot_row {
  int column, length;
  std::uint32_t error_bit;
  std::uint32_t protected_message;  // 0 none
  std::uint32_t whole_array_message;
};
// Indexed directly by slot number, so the rows must keep the order of operand_slot_number. Both
// slots of a pair share the columns of their entry. Where the protected message is 0,
// kRuleNoProtected has no effect on the slot.
constexpr slot_row kSlots[6] = {
    {11, 14, kErrFactor1, rpgmsg::kFactor1Protected, rpgmsg::kFactor1WholeArray},
    {11, 14, kErrFactor1Second, 0, rpgmsg::kFactor1WholeArray},
    {35, 14, kErrFactor2, 0, rpgmsg::kFactor2WholeArray},
    {35, 14, kErrFactor2Second, 0, rpgmsg::kFactor2WholeArray},
    {49, 14, kErrResult, rpgmsg::kResultProtected, rpgmsg::kLikeArray},
    {49, 14, kErrResultSecond, 0, rpgmsg::kLikeArray},
};

// A subfield that overlays an array subfield is an array of the same
// dimension (it takes no array keywords of its own): the array it overlays.
dict_entry* overlaid_array_subfield(dict_entry* e) {
  if (e == nullptr || e->type != FIELD_NAME) return nullptr;
  dict_entry* over = resolve_alias_entry(e->field().overlaid);
  // An overlay of the owning structure itself gives null, since it only places the subfield and
  // lends it no dimension. Whether the overlaid field is an array is not tested here;
  // is_array_field decides that by walking on.
  if (over == nullptr || over == e || over == e->field().owner || over->type != FIELD_NAME) return nullptr;
  return over;
}

// The elements of an array's first dimension; 0 when not known.
std::uint32_t first_dimension(dict_entry* e) {
  // Dimensions recorded for the field itself win; otherwise the overlay chain is followed to the
  // next field. The guard ends the walk after 64 links, so a circular chain gives 0 instead of
  // looping.
  for (int guard = 0; e != nullptr && guard < 64; ++guard) {
    const def_info* i = find_info(e);
    if (i != nullptr && i->dim_count > 0) return i->dims[0];
    e = overlaid_array_subfield(e);
  }
  return 0;
}

bool valid_slot(int slot) { return slot >= 0 && slot < 6; }

// Looks at the slot's own bit only. An index error sets the bits above it and does not make the
// slot count as reported.
bool reported(const operand_check_state& s, int slot) {
  return valid_slot(slot) && (s.error_bits & kSlots[slot].error_bit) != 0;
}
void mark(operand_check_state& s, int slot) {
  if (valid_slot(slot)) s.error_bits |= kSlots[slot].error_bit;
}

bool is_defined(const dict_entry* e) { return e != nullptr && (e->flags & DEFINED) != 0; }
bool is_field(const dict_entry* e) { return e != nullptr && e->type == FIELD_NAME; }

void report_plain(std::uint32_t message, const operand_span& span) {
  issue_message(message, span.column, span.length, span.statement, 0, nullptr);
}
// The local string must live until issue_message has returned, because values points into it.
void report_named(std::uint32_t message, const operand_span& span, dict_entry* entry) {
  const std::string name = entry_name(entry);
  const char* values[] = {name.c_str()};
  issue_message(message, span.column, span.length, span.statement, 1, values);
}
// Places the message on the slot's fixed columns in the current statement. It indexes kSlots
// without a check, so the caller must have tested the slot first.
void report_at_slot(std::uint32_t message, int slot) {
  issue_message(message, static_cast<std::uint16_t>(kSlots[slot].column), static_cast<std::uint16_t>(kSlots[slot].length),
                current_statement_number(), 0, nullptr);
}

bool is_protected(dict_entry* e) {
  return is_field(e) && (e->field().item_flags & ITEM_NOT_MODIFIABLE) != 0;
}

// Expects a numeric literal, since it reads the literal data without testing the type. An index
// counts elements from 1, so -1, 0 and 2.5 all fail.
bool numeric_literal_fails_index(dict_entry* e) {
  const literal_member& m = literal_of(e);
  return (m.marks & (kLitFloat | kLitNegative | kLitZero)) != 0 || m.decimals > 0;
}

// An indicator field, or a field of (or being) an indicator data structure.
bool is_indicator_target(dict_entry* e) {
  if (!is_field(e)) return false;
  if (e->field().intfmt == FMT_INDICATOR || (e->field().item_flags & ITEM_NAMED_INDICATOR) != 0) return true;
  // Climbs from the field through its owners, so a subfield nested in an indicator structure
  // counts as well. An entry that owns itself ends the climb.
  for (dict_entry* d = e; d != nullptr && d->type == FIELD_NAME; d = d->field().owner) {
    const def_info* i = find_info(d);
    if (i != nullptr && (i->ds_marks & DS_INDICATOR) != 0) return true;
    if (d->field().owner == d) break;
  }
  return false;
}

// The text between the apostrophes of a literal's name ("'01'" -> "01").
std::string quoted_text(const dict_entry* e) {
  const std::string name = entry_name(e);
  // Taking the first and the last apostrophe drops a prefix, so X'F0F1' gives F0F1. A name with
  // fewer than two apostrophes gives an empty string, and so does ''.
  const std::size_t open = name.find('\'');
  const std::size_t close = name.rfind('\'');
  if (open == std::string::npos || close == std::string::npos || close <= open) return std::string();
  return name.substr(open + 1, close - open - 1);
}

// With single set, more than one character fails. Empty text passes, because all_of holds for an
// empty range.
bool bits_only(const std::string& text, bool single) {
  if (single && text.size() > 1) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}
// F0 and F1 are the EBCDIC characters 0 and 1, so the digits are compared in pairs and an odd
// count fails. F0F1 passes unless single is set, which allows one pair at most.
bool hex_bits_only(const std::string& hex, bool single) {
  if (hex.size() % 2 != 0) return false;
  if (single && hex.size() > 2) return false;
  for (std::size_t k = 0; k < hex.size(); k += 2) {
    const std::string byte = hex.substr(k, 2);
    if (byte != "F0" && byte != "F1" && byte != "f0" && byte != "f1") return false;
  }
  return true;
}

// Storage range of a field inside its parent structure.
struct field_range {
  dict_entry* parent;
  std::uint32_t from, to;      // 1-based, whole field
  std::uint32_t element;       // element length (arrays), else the length
  std::uint32_t count;         // elements (1 for a non-array)
};

bool range_of(dict_entry* e, field_range& r) {
  if (!is_field(e)) return false;
  dict_entry* owner = e->field().owner;
  const def_info* i = find_info(e);
  // Sizes and counts are raised to at least 1, so that the unsigned "- 1" in the end positions
  // below cannot wrap when a size is not known.
  r.element = std::max<std::uint32_t>(entry_byte_size(e, 0), 1);
  r.count = is_array_field(e) ? std::max<std::uint32_t>(first_dimension(e), 1) : 1;
  // A start of 0 means the subfield has no recorded place in its structure; it is then treated as
  // its own storage, like a stand-alone field.
  if (owner != nullptr && owner != e && i != nullptr && i->start != 0) {
    r.parent = owner;
    r.from = i->start;
    // Without a recorded end, the elements are taken as adjacent: start 11 with 4 elements of 5
    // bytes ends at 11 + 20 - 1 = 30.
    r.to = i->end != 0 ? i->end : i->start + r.element * r.count - 1;
    // An array over another array repeats with the other's element length.
    if (r.count > 1 && overlaid_array_subfield(e) != nullptr) {
      dict_entry* base = e;
      while (dict_entry* next = overlaid_array_subfield(base)) base = next;
      // The innermost array sets the distance between elements. With start 3, 4 elements of 2
      // bytes and a stride of 10, the last element starts at 33 and the range ends at 34, not at
      // 10.
      const std::uint32_t stride = std::max<std::uint32_t>(entry_byte_size(base, 0), 1);
      r.to = std::max(r.to, r.from + (r.count - 1) * stride + r.element - 1);
    }
    return true;
  }
  r.parent = e;  // a structure or stand-alone field is its own storage
  r.from = 1;
  r.to = std::max<std::uint32_t>(entry_byte_size(e, 1), 1);
  return true;
}

// Both ranges are half open, so neighbours do not meet: 1 for 5 bytes and 6 for 2 bytes fail on 6
// < 6.
bool meets(std::uint32_t a_from, std::uint32_t a_len, std::uint32_t b_from, std::uint32_t b_len) {
  return a_from < b_from + b_len && b_from < a_from + a_len;
}

// Stricter than overlaid_array_subfield: the overlaid field must itself be an array, so the link
// marks storage that repeats with another array's stride.
dict_entry* overlaid_array(dict_entry* e) {
  if (!is_field(e)) return nullptr;
  dict_entry* over = resolve_alias_entry(e->field().overlaid);
  return over != nullptr && over != e->field().owner && is_array_field(over) ? over : nullptr;
}

// The array an array reaches through its overlay links that overlays no other.
dict_entry* base_array(dict_entry* e) {
  dict_entry* at = e;
  for (int guard = 0; guard < 64; ++guard) {
    dict_entry* next = overlaid_array(at);
    if (next == nullptr) return at;
    at = next;
  }
  return at;
}

// Returns 0 for an index that is no numeric literal, such as a field, or that lies outside 1 to
// 4294967295. Indexes start at 1, so callers can read 0 as "element not known".
std::uint32_t index_value(dict_entry* index) {
  dict_entry* e = constant_value(index);
  if (e == nullptr || e->type != NUMERIC_LITERAL) return 0;
  long double value = 0;
  if (!literal_number_value(e, value) || value < 1 || value > 4294967295.0L) return 0;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

bool is_array_field(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  // A scalar is an array only if the field it overlays is one, so the walk goes on through scalars
  // alone. A table or another shape ends it with false.
  for (int guard = 0; is_field(e) && guard < 64; ++guard) {
    if (e->field().shape == SHAPE_ARRAY) return true;
    const def_info* i = find_info(e);
    // A structure with dimensions counts as an array, but one with occurrences does not.
    if (e->field().shape == SHAPE_AGGREGATE && i != nullptr && i->dim_count > 0 && i->occurs == 0) return true;
    if (e->field().shape != SHAPE_SCALAR) return false;
    e = overlaid_array_subfield(e);
  }
  return false;
}

// Gives 0 for anything that is no array and at least 1 for an array, even when its dimensions are
// not recorded. An overlaying subfield takes the count of the array below it.
int array_index_count(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!is_array_field(e)) return 0;
  for (int guard = 0; e != nullptr && guard < 64; ++guard) {
    const def_info* i = find_info(e);
    if (i != nullptr && i->dim_count > 0) return i->dim_count;
    if (e->field().shape == SHAPE_ARRAY) return 1;
    e = overlaid_array_subfield(e);
  }
  return 1;
}


std::uint32_t slot_error_bit(int slot) { return valid_slot(slot) ? kSlots[slot].error_bit : 0; }

// Returns 1 when the slot fails and 0 when it passes, is empty or was reported before. Most
// failures return at once, so the order of the tests decides which message the user sees.
int check_operand_slot(operand_check_state& state, int operation, int slot, std::uint16_t rule_flags,
                       dict_entry* operand, const operand_span& span, const operand_indexes& indexes,
                       const operand_span& index_span) {
  if (!valid_slot(slot)) return 0;
  dict_entry* e = resolve_alias_entry(operand);
  if (e == nullptr || reported(state, slot)) return 0;
  const slot_row& row = kSlots[slot];
  const std::uint32_t b = row.error_bit;
  if ((rule_flags & kRuleNoProtected) && row.protected_message != 0 && is_protected(e)) {
    report_plain(row.protected_message, span);
    state.error_bits |= b;
    return 1;
  }
  if (is_field(e) && e->field().data_class == CLASS_OBJECT && operation != kOpcInternalDefine) {
    // The comparisons with <= depend on the numbering of the slots: 0 and 1 are factor 1, 2 and 3
    // factor 2, and the rest the result field.
    const std::uint32_t message = slot <= kOperandFactor1Second   ? rpgmsg::kFactor1NotValid
                                  : slot <= kOperandFactor2Second ? rpgmsg::kFactor2Object
                                                                  : rpgmsg::kResultObject;
    report_named(message, span, e);
    state.error_bits |= b;
    return 1;
  }
  int result = 0;
  // kRuleVaryingAllowed overrides kRuleNoVarying when both are set. The name lengths tested below
  // include the delimiters, so the empty literal '' has length 2. A failure here does not return:
  // the array rules still run, and result carries the 1 to the end.
  if ((rule_flags & kRuleNoVarying) && !(rule_flags & kRuleVaryingAllowed)) {
    if (is_field(e) && e->field().intfmt == FMT_VARYING) {
      report_named(rpgmsg::kVaryingField, span, e);
      state.error_bits |= b;
      result = 1;
    } else if (((e->type == CHAR_LITERAL && e->namelen == 2) || (e->type == GRAPHIC_LITERAL && e->namelen == 5) ||
                (e->type == UCS2_LITERAL && e->namelen == 3)) &&
               !(operation == kOpcDsply && slot == kOperandFactor2)) {
      // DSPLY's message queue '' names no queue: the message goes to the
      // requester, as with a blank factor 2.
      report_plain(rpgmsg::kEmptyLiteral, span);
      state.error_bits |= b;
      result = 1;
    }
  }
  // The first index alone tells whether the operand is indexed.
  const bool index_given = indexes.index[0] != nullptr;
  const bool array = is_array_field(e);
  if (rule_flags & kRuleArrayOnly) {
    // This rule is supported for factor 2 only. Any other slot is reported as an internal error,
    // and no slot bit is set, as the operand itself was not judged.
    if (slot != kOperandFactor2) {
      const char* values[] = {"DIAG-02"};
      issue_message(rpgmsg::kInternalError, 0, 0, current_statement_number(), 1, values);
      return result;
    }
    if (!array) {
      report_plain(rpgmsg::kArrayRequired, span);
      state.error_bits |= kErrFactor2;
      return 1;
    }
    if (index_given) {
      report_plain(rpgmsg::kArrayIndexed, index_span);
      state.error_bits |= kErrFactor2;
      return 1;
    }
  }
  if (!index_given) {
    // An array without an index means the whole array, which the operation must permit through
    // kRuleWholeArray.
    if (!(rule_flags & kRuleWholeArray) && array) {
      report_plain(row.whole_array_message, span);
      state.error_bits |= b;
      return 1;
    }
    return result;
  }
  if (!array) {
    report_at_slot(rpgmsg::kIndexNotArray, slot);
    // Marks the index bits and leaves the slot's own bit clear. For factor 2 the bit 0x100 gives
    // 0x200, 0x400 and 0x800, so reported() still answers false for the slot.
    state.error_bits |= (b << 1) | (b << 2) | (b << 3);
    return 1;
  }
  if (array_index_count(e) == 0) {
    report_at_slot(rpgmsg::kBadIndex, slot);
    state.error_bits |= b << 1;
    return 1;
  }
  // Only the first index is checked here; callers with more dimensions must pass the others to
  // check_index_operand themselves.
  if (check_index_operand(indexes.index[0], index_span, e, 0) != 0) {
    state.error_bits |= b << 1;
    return 1;
  }
  return result;
}

// Returns 1 when the index cannot be used, though not always with a message: an undefined name
// fails silently here. A null index passes.
int check_index_operand(dict_entry* index, const operand_span& index_span, dict_entry* array, int index_number) {
  (void)index_number;
  dict_entry* e = constant_value(index);
  if (e == nullptr) return 0;
  if (is_field(e)) {
    if (!is_defined(e)) return 1;
    // The value of a field is not known here, so a non-float numeric field without decimals is
    // enough. If that field is itself an array, it names no single element and is rejected.
    if (e->field().data_class == CLASS_NUMERIC && e->field().decimals == 0 && e->field().intfmt != FMT_FLOAT) {
      if (!is_array_field(e)) return 0;
      report_named(rpgmsg::kIndexRange, index_span, e);
      return 1;
    }
    report_named(rpgmsg::kIndexNotValid, index_span, e);
    return 1;
  }
  if (e->type == NUMERIC_LITERAL) {
    if (numeric_literal_fails_index(e)) {
      report_named(rpgmsg::kIndexNotValid, index_span, e);
      return 1;
    }
    dict_entry* a = resolve_alias_entry(array);
    // A count of 0 means the dimension is not known, and the upper limit is then not tested. For
    // an array of 10 elements, 10 passes and 11 is reported.
    const std::uint32_t count = is_defined(a) && is_array_field(a) ? first_dimension(a) : 0;
    long double value = 0;
    if (count != 0 && literal_number_value(e, value) && value > count) {
      report_named(rpgmsg::kIndexRange, index_span, e);
      return 1;
    }
    return 0;
  }
  // The range test relies on the literal types lying together in the enumeration, from
  // CHAR_LITERAL to FIGURATIVE_CONSTANT.
  if (!is_defined(e) && !(e->type >= CHAR_LITERAL && e->type <= FIGURATIVE_CONSTANT)) return 1;
  report_named(rpgmsg::kIndexNotValid, index_span, e);
  return 1;
}

// Judges numeric literals only; any other operand returns 0. A failure marks the slot, so a later
// check of the same slot stays quiet.
int check_position_literal(operand_check_state& state, int slot, dict_entry* literal, const operand_span& span,
                           int other_slot, dict_entry* other, std::uint32_t message) {
  dict_entry* e = constant_value(literal);
  if (e == nullptr || e->type != NUMERIC_LITERAL || reported(state, slot)) return 0;
  const literal_member& m = literal_of(e);
  if (m.marks & kLitFloat) {
    report_named(rpgmsg::kFloatNotAllowed, span, e);
    mark(state, slot);
    return 1;
  }
  if ((m.marks & (kLitNegative | kLitZero)) != 0 || m.decimals > 0) {
    report_plain(message, span);
    mark(state, slot);
    return 1;
  }
  dict_entry* o = resolve_alias_entry(other);
  // The upper limit comes from the other operand, so it is skipped when that operand was already
  // reported or has no known length. Against a length of 10, the literal 11 fails and 10 passes.
  if (o != nullptr && !reported(state, other_slot)) {
    long double value = 0;
    const std::uint32_t length = entry_char_length(o);
    if (length != 0 && literal_number_value(e, value) && value > length) {
      report_plain(message, span);
      mark(state, slot);
      return 1;
    }
  }
  return 0;
}

bool is_bit_value(dict_entry* operand, bool single) {
  dict_entry* e = constant_value(operand);
  if (e == nullptr) return false;
  switch (e->type) {
    // The content of a character field is not known here, so its class alone is enough.
    case FIELD_NAME: return e->field().data_class == CLASS_CHARACTER;
    case CHAR_LITERAL: return bits_only(quoted_text(e), single);
    case HEX_LITERAL: return hex_bits_only(quoted_text(e), single);
    case FIGURATIVE_CONSTANT:
      switch (entry_code(e)) {
        case kFigZero:
        case kFigOn:
        case kFigOff: return true;
        case kFigAll: {
          // *ALL takes its pattern from a literal, and its marks tell whether the text between the
          // apostrophes is characters or hexadecimal digits. Other kinds of pattern fail.
          const std::uint8_t marks = literal_of(e).kind_marks;
          if (marks & kAllChar) return bits_only(quoted_text(e), single);
          if (marks & kAllHex) return hex_bits_only(quoted_text(e), single);
          return false;
        }
        default: return false;
      }
    default: return false;
  }
}

int check_bit_value_operand(operand_check_state& state, int slot, dict_entry* source, const operand_span& span,
                            int other_slot, dict_entry* target) {
  if (reported(state, slot) || reported(state, other_slot)) return 0;
  dict_entry* s = constant_value(source);
  dict_entry* t = resolve_alias_entry(target);
  // The rule applies only when the target is an indicator or belongs to an indicator structure.
  // Sources that are fields pass, since only literals and figurative constants are judged below.
  if (s == nullptr || t == nullptr || !is_indicator_target(t)) return 0;
  bool fails = false;
  if (s->type == NUMERIC_LITERAL) {
    long double value = 0;
    fails = !literal_number_value(s, value) || (value != 0 && value != 1);
  } else if (s->type == CHAR_LITERAL || s->type == HEX_LITERAL || s->type == FIGURATIVE_CONSTANT) {
    // Several characters are allowed, so '0101' passes for an indicator target and '012' does not.
    fails = !is_bit_value(s, false);
  }
  if (!fails) return 0;
  report_plain(rpgmsg::kNotBitValue, span);
  mark(state, slot);
  return 1;
}

// An indicator whose own bit is already set does not count as coded, which prevents a second
// message. The outcome shows in state.error_bits, not in the returned value.
int check_whole_array_indicators(operand_check_state& state, dict_entry* result, const operand_indexes& indexes,
                                 const std::uint8_t indicators[3]) {
  static const std::uint32_t kBits[3] = {kErrIndicatorHigh, kErrIndicatorLow, kErrIndicatorEqual};
  bool coded = false;
  for (int k = 0; k < 3; ++k)
    if (indicators != nullptr && indicators[k] != 0 && (state.error_bits & kBits[k]) == 0) coded = true;
  if (!coded) return 0;
  dict_entry* e = resolve_alias_entry(result);
  if (!is_array_field(e)) return 0;
  const int count = array_index_count(e);
  // An element is single only when its last index is given. The limit of 3 keeps the access inside
  // the index array.
  const bool last_given = count > 0 && count <= 3 && indexes.index[count - 1] != nullptr;
  if (last_given) return 0;
  issue_message(rpgmsg::kWholeArrayIndicators, 70, 6, current_statement_number(), 0, nullptr);
  state.error_bits |= kErrIndicators;
  return 0;
}

// Counting stops at the first gap, so an index after a missing one does not help. Two dimensions
// with one index given leave 1; a field that is no array leaves 0.
int missing_index_count(dict_entry* operand, const operand_indexes& indexes) {
  dict_entry* e = resolve_alias_entry(operand);
  if (!is_array_field(e)) return 0;
  const int count = array_index_count(e);
  int given = 0;
  while (given < count && given < 3 && indexes.index[given] != nullptr) ++given;
  return count - given;
}

std::uint32_t constant_index_value(dict_entry* operand, const operand_indexes& indexes) {
  dict_entry* e = resolve_alias_entry(operand);
  if (!is_field(e) || (e->field().shape != SHAPE_ARRAY && e->field().shape != SHAPE_TABLE)) return 0;
  return index_value(indexes.index[0]);
}

int check_array_pairing(operand_check_state& state, int first_slot, dict_entry* first, const operand_span& first_span,
                        const operand_indexes& first_indexes, int second_slot, dict_entry* second,
                        const operand_indexes& second_indexes, std::uint32_t message) {
  if (reported(state, first_slot) || reported(state, second_slot)) return 0;
  if (first == nullptr || second == nullptr) return 0;
  // Fails only when the second operand is a single element or no array, while the first still
  // lacks an index and so stands for several elements.
  if (missing_index_count(second, second_indexes) != 0 || missing_index_count(first, first_indexes) <= 0) return 0;
  report_plain(message, first_span);
  mark(state, first_slot);
  return 1;
}

// Decides in steps: first by parent, then by whole ranges, then by element. The same field on both
// sides gives false, as does an operand that has no storage range.
bool operands_overlap(dict_entry* first, dict_entry* first_index, dict_entry* second, dict_entry* second_index,
                      int mode) {
  dict_entry* a = resolve_alias_entry(first);
  dict_entry* b = resolve_alias_entry(second);
  field_range ra{}, rb{};
  if (a == nullptr || b == nullptr || a == b || !range_of(a, ra) || !range_of(b, rb)) return false;
  // One operand is the structure that directly holds the other, so they share storage whatever the
  // indexes are.
  if (ra.parent == b || rb.parent == a) return true;
  if (ra.parent != rb.parent) return false;
  if (!meets(ra.from, ra.to - ra.from + 1, rb.from, rb.to - rb.from + 1)) return false;
  const bool a_array = is_array_field(a), b_array = is_array_field(b);
  // 0 stands for a field that is no array as well as for an index not known at compile time; in
  // both cases the range is not narrowed.
  const std::uint32_t ia = a_array ? index_value(first_index) : 0;
  const std::uint32_t ib = b_array ? index_value(second_index) : 0;
  if (overlaid_array(a) == nullptr && overlaid_array(b) == nullptr) {
    if (mode != 2) return true;
    std::uint32_t af = ra.from, al = ra.to - ra.from + 1, bf = rb.from, bl = rb.to - rb.from + 1;
    if (ia != 0) {
      // With an array at 1 and elements of 5 bytes, index 3 gives (3 - 1) * 5 + 1 = 11, for 5
      // bytes.
      af = (ia - 1) * ra.element + ra.from;
      al = ra.element;
    }
    if (ib != 0) {
      bf = (ib - 1) * rb.element + rb.from;
      bl = rb.element;
    }
    return meets(af, al, bf, bl);
  }
  // Arrays over other arrays: compare element by element with the base
  // array's element length as the stride.
  dict_entry* base_a = a_array ? base_array(a) : a;
  dict_entry* base_b = b_array ? base_array(b) : b;
  if (base_a == b || base_b == a) return true;
  std::uint32_t stride_a = ra.element, stride_b = rb.element;
  field_range base{};
  if (a_array && base_a != a && range_of(base_a, base)) stride_a = base.element;
  if (b_array && base_b != b && range_of(base_b, base)) stride_b = base.element;
  // Over one base both arrays advance by the same stride, so elements of equal number keep their
  // distance. With a base element of 10 bytes, parts at 1 to 4 and 5 to 10 stay apart throughout.
  if (base_a == base_b && !meets(ra.from, ra.element, rb.from, rb.element)) return false;
  // With no constant index on either side, only elements of the same number are compared, up to
  // the smaller count, as when whole arrays are processed in step.
  if (mode == 2 && a_array && b_array && ia == 0 && ib == 0) {
    const std::uint32_t n = std::min(ra.count, rb.count);
    for (std::uint32_t k = 0; k < n; ++k)
      if (meets(ra.from + k * stride_a, ra.element, rb.from + k * stride_b, rb.element)) return true;
    return false;
  }
  // From here each operand is a run of elements given by first position, count and stride. A
  // constant index cuts the run to one element: from 1 with stride 10, index 3 starts at 21.
  std::uint32_t a_first = ra.from, a_count = a_array ? ra.count : 1;
  std::uint32_t b_first = rb.from, b_count = b_array ? rb.count : 1;
  if (ia != 0) {
    a_first += (ia - 1) * stride_a;
    a_count = 1;
  }
  if (ib != 0) {
    b_first += (ib - 1) * stride_b;
    b_count = 1;
  }
  // For each element of the first, the elements of the second that could
  // meet it lie in one run of indexes.
  for (std::uint32_t x = 0; x < a_count; ++x) {
    // Signed 64-bit values are needed because the differences below can go under zero, where
    // unsigned arithmetic would wrap to a huge index.
    const long long start = static_cast<long long>(a_first) + static_cast<long long>(x) * stride_a;
    const long long low = start - static_cast<long long>(rb.element) - b_first;
    const long long high = start + ra.element - 1 - static_cast<long long>(b_first);
    // With b_first 1, stride 10, both elements 4 bytes and start 21, low is 16 and high is 23, so
    // indexes 1 and 2 are tried and 2 meets. Raising the stride to at least 1 prevents a division
    // by zero.
    long long y_low = low < 0 ? 0 : low / std::max<std::uint32_t>(stride_b, 1);
    // A negative high means the element ends before the second operand begins; -1 then leaves the
    // loop below empty.
    long long y_high = high < 0 ? -1 : high / std::max<std::uint32_t>(stride_b, 1);
    y_high = std::min<long long>(y_high, static_cast<long long>(b_count) - 1);
    for (long long y = y_low; y <= y_high && y <= y_low + 2; ++y)
      if (meets(static_cast<std::uint32_t>(start), ra.element, b_first + static_cast<std::uint32_t>(y) * stride_b,
                rb.element))
        return true;
    if (y_high > y_low + 2) return true;  // a run of more than three elements holds a meeting one
  }
  return false;
}

// Asks with mode 2, so constant indexes that pick separate elements give no message. It takes no
// check state and sets no error bit; the caller learns of the overlap from the returned 1.
int check_operand_overlap(dict_entry* first, const operand_indexes& first_indexes, dict_entry* second,
                          const operand_span& span, const operand_indexes& second_indexes) {
  dict_entry* a = resolve_alias_entry(first);
  dict_entry* b = resolve_alias_entry(second);
  if (!is_field(a) || !is_field(b)) return 0;
  if (!operands_overlap(a, first_indexes.index[0], b, second_indexes.index[0], 2)) return 0;
  const std::string na = entry_name(a), nb = entry_name(b);
  const char* values[] = {na.c_str(), nb.c_str()};
  issue_message(rpgmsg::kOverlap, span.column, span.length, span.statement, 2, values);
  return 1;
}

}  // namespace rpgcheck
