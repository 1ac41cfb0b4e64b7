// The operands of a fixed-form calculation: each slot (factor 1, factor 2,
// result field) is parsed and checked against the operation's operand flag
// word and kind mask, names the operation defines are defined, the result
// field's length and decimal entries and the resulting indicators are
// checked, and every operand goes into the statement's operand block.
#include "rpg/rpgcheck/calc/calcoperands.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/calc/calcpass.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/operandblocks.h"
#include "rpg/rpgcheck/calc/opcodetable.h"
#include "rpg/rpgcheck/calc/opslots.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {

namespace {

// These bits are tested on the same flag word as the operand_flag bits. Which of them opens a
// second part depends on the slot: the first two for factor 1, all three for factor 2, and
// kTwoPart alone for the result field.
constexpr std::uint16_t kTwoPartWhole = 0x0100;   // the second part is a whole number
constexpr std::uint16_t kTwoPartPlain = 0x0200;   // the second part is only referenced
constexpr std::uint16_t kTwoPart = 0x0800;        // factor 2 or result: a two-part entry

// Offsets count from 0, columns from 1: offset 63 with width 5 is columns 64-68, offset 68 is
// columns 69-70, and the three resulting indicators begin in column 71.
constexpr int kLengthAt = 63, kLengthWidth = 5;
constexpr int kDecimalsAt = 68, kDecimalsWidth = 2;
constexpr int kResultingAt = 70;

// Special-word codes.
constexpr int kSpecialLike = 1;
constexpr int kSpecialDtaara = 2;

// Where a slot stands on the line and which message it gives for each failure. "last" is the
// slot's final offset, inclusive, so it must equal at + width - 1: for factor 2, 35 + 14 - 1 = 48.
// check_second_part uses it to mark the columns from the colon to the end.
struct slot_rule {
  int at, width, last;
  std::uint32_t not_allowed, error_required, error_optional, blank_required, first_blank, second_error,
      second_blank;
  // The code under which each piece goes into the operand block; each slot has bits of its own, so
  // the codes of one statement do not collide.
  std::uint32_t codes[4];  // operand, index, second part, second part's index
};
// Indexed by slot number, so the rows must stay in the order factor 1, factor 2, result field. The
// result row has code 0 for the second part's index, which check_second_part does not reach for
// that slot.
constexpr slot_rule kSlotRules[3] = {
    {11, 14, 24, 1501, 1709, 1499, 1500, 1659, 1723, 1728, {0x1, 0x2, 0x10, 0x20}},
    {35, 14, 48, 1515, 1712, 1514, 1513, 1660, 1724, 1729, {0x100, 0x200, 0x1000, 0x2000}},
    {49, 14, 62, 1520, 1713, 1519, 1518, 1684, 1685, 1686, {0x10000, 0x20000, 0x100000, 0}},
};

std::uint16_t slot_flags(int op, int slot) {
  const opcode_entry& f = opcode_table[op];
  return slot == kSlotFactor1 ? f.factor1_flags : slot == kSlotFactor2 ? f.factor2_flags : f.result_flags;
}
std::uint32_t slot_kinds(int op, int slot) {
  const opcode_entry& r = opcode_table[op];
  return slot == kSlotFactor1 ? r.factor1_kinds : slot == kSlotFactor2 ? r.factor2_kinds : r.result_kinds;
}

// Negative positions and lengths are raised to 0 before narrowing: cast directly to 16 bits, a
// column of -1 would come out as 65535.
void report(std::uint32_t message, int column, int length, std::uint32_t statement) {
  issue_message(message, static_cast<std::uint16_t>(std::max(column, 0)), static_cast<std::uint16_t>(std::max(length, 0)),
                statement, 0, nullptr);
}
void report_at(std::uint32_t message, const operand_desc& d) {
  report(message, d.position, d.length, d.statement != 0 ? d.statement : current_statement_number());
}

// A descriptor whose statement is 0 stands for the current statement, the same rule that report_at
// follows.
source_position position_of(const operand_desc& d) {
  return source_position{d.statement != 0 ? d.statement : current_statement_number(), d.position, d.length};
}

// Tests the kind and the pointer together, so code behind this test may use d.entry without a null
// check of its own.
bool is_name(const operand_desc& d) { return d.kind == kOperandName && d.entry != nullptr; }

// Entries without a name are left out, as there would be nothing to list them under.
void cross_reference(dict_entry* entry, std::uint32_t statement, std::uint16_t usage) {
  if (!xref_wanted() || entry == nullptr || entry->namelen == 0) return;
  add_xref_reference(entry, statement, usage);
}

// Changed is tested first, so an operand flagged both changed and defined is listed as a change.
std::uint16_t usage_of(std::uint16_t flags) {
  if (flags & operand_flag::kChanged) return XREF_CHANGE;
  if (flags & operand_flag::kDefined) return XREF_DEFINE;
  return XREF_PLAIN;
}

// An *IN indicator field: a field with the indicator attribute whose name
// begins with "*" (not the *IN array itself).
bool is_star_indicator(const dict_entry* e) {
  return e != nullptr && e->type == FIELD_NAME && e->namelen > 0 && e->name[0] == '*' &&
         (const_cast<dict_entry*>(e)->field().item_flags & ITEM_NAMED_INDICATOR) != 0 &&
         const_cast<dict_entry*>(e)->field().shape != SHAPE_ARRAY;
}

// Accepts *INL1 to *INL9 and *INLR in upper case. The length test comes first, so that name[3] and
// name[4] are within the name.
bool is_level_indicator_name(const dict_entry* e) {
  if (e == nullptr || e->namelen != 5 || std::strncmp(e->name, "*IN", 3) != 0) return false;
  return (e->name[3] == 'L' && e->name[4] >= '1' && e->name[4] <= '9') || (e->name[3] == 'L' && e->name[4] == 'R');
}

bool is_special_word(const dict_entry* e) { return e != nullptr && e->type == FIGURATIVE_NAME; }

// The literal kinds the result-type class bits of a built-in name: numeric,
// character, graphic, pointer, date, time, timestamp, then procedure pointer
// and UCS-2.
std::uint32_t builtin_result_kinds(dict_entry* builtin) {
  // Both pointer classes map to the figurative constant, so two class bits can give one kind bit.
  // Result classes 0x6, for example, give the numeric and the character literal bits.
  static const struct {
    std::uint32_t class_bit;
    int kind;
  } kMap[] = {{0x2, NUMERIC_LITERAL},     {0x4, CHAR_LITERAL},   {0x8, GRAPHIC_LITERAL},
              {0x10, FIGURATIVE_CONSTANT}, {0x20, DATE_LITERAL},  {0x40, TIME_LITERAL},
              {0x80, TIMESTAMP_LITERAL},   {0x100, FIGURATIVE_CONSTANT}, {0x200, UCS2_LITERAL}};
  // A built-in number without a table row gives 0, which meets no kind mask.
  const builtin_entry* row = builtin_by_number(builtin->builtin().number);
  if (row == nullptr) return 0;
  std::uint32_t bits = 0;
  for (const auto& m : kMap)
    if (row->result_classes & m.class_bit) bits |= 1u << m.kind;
  return bits;
}

// The mask bits an operand stands for: a named constant counts as a numeric
// literal, a figurative constant and a literal of its value's kind, and a
// name that leads through an alias to a built-in function as the literals of
// the built-in's result.
std::uint32_t kind_class(dict_entry* e, const operand_desc& at) {
  // Besides giving the bits, this issues the message for a built-in function named directly. Each
  // operand should therefore pass through here once, or the message is repeated.
  if (e == nullptr) return 0;
  if (e->type == BUILTIN_CALL) {
    report_at(rpgmsg::kBuiltinNotAllowed, at);
    return 1u << 23;
  }
  if (e->type == CONSTANT_NAME) {
    // Also a literal of its value's kind: the operations whose factor 1
    // takes character literals only (CAT, SCAN) take a character constant.
    std::uint32_t bits = (1u << NUMERIC_LITERAL) | (1u << FIGURATIVE_CONSTANT);
    // The literal may be missing. The range test also keeps the shift to literal kinds, so a value
    // of another type adds no bit.
    const dict_entry* value = e->constant().literal;
    if (value != nullptr && value->type >= CHAR_LITERAL && value->type <= FIGURATIVE_CONSTANT)
      bits |= 1u << value->type;
    return bits;
  }
  // An alias that leads anywhere but to a built-in falls through and counts by its own type.
  if (e->type == ALIAS_NAME) {
    dict_entry* target = follow_aliases(e);
    if (target != nullptr && target->type == BUILTIN_CALL) return builtin_result_kinds(target);
  }
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such types give
  // no bits.
  if (e->type < 0 || e->type > 31) return 0;
  return 1u << e->type;
}

// Whether an entry counts as known: defined or declared, or a literal,
// figurative constant or special word, which are known by their text.
bool is_known(const dict_entry* e) {
  // The kind checks ask this first: a name not defined yet may still get its definition further
  // down in the source, so its kind is not judged now. The range test relies on the order of the
  // type constants.
  return (e->flags & (DEFINED | DECLARED)) != 0 || (e->type >= CHAR_LITERAL && e->type <= DATETIME_FORMAT_WORD);
}

// Blank and faulty operands drop out here, so callers need not test for them.
void append_operand(std::uint32_t code, const operand_desc& d) {
  if (!is_name(d)) return;
  append_operand_ref(code, d.entry, position_of(d));
}

void mark_referenced(dict_entry* e) {
  if (e != nullptr) e->flags |= REFERENCED;
}

// Fits define_indicators to the signature queue_deferred_check expects. Of the six arguments it
// uses the second, which defer_definds fills with the indicator array.
void queued_define_indicators(dict_entry*, dict_entry* waiting, source_position, source_position, std::int32_t,
                              std::int32_t) {
  define_indicators(waiting);
}

// The result's index names the indicator it changes: a field index defines
// all of 01-99 once the field is defined.
void defer_definds(dict_entry* index, dict_entry* array, const source_position& at) {
  // The alias is resolved first, since the DEFINED flag is wanted from the field itself. When the
  // index is not defined yet, or leads to no entry, the same work is queued with the array as the
  // waiting entry.
  dict_entry* target = resolve_alias_entry(index);
  if (target != nullptr && (target->flags & DEFINED) != 0) {
    define_indicators(array);
    return;
  }
  queue_deferred_check(queued_define_indicators, "defer_definds", target, array, at, nullptr, 0, 0);
}

// The message a definition routine gives a name that cannot take the
// definition, by the operand's place. The program's entry list (*ENTRY)
// named twice gets the PLIST check's own message.
std::uint32_t redefinition_message(int op, int slot, const dict_entry* e) {
  // Gives 0 for a PLIST whose factor 1 is *ENTRY. define_from_entries reads a 0 as "no failure",
  // so a second *ENTRY list does not put the slot in error there.
  if (slot != kSlotFactor1) return rpgmsg::kNotDefinable;
  if (op == kOpcBegsr) return rpgmsg::kSubroutineTwice;
  if (op == kOpcPlist) return e->namelen == 6 && std::strncmp(e->name, "*ENTRY", 6) == 0 ? 0 : rpgmsg::kPlistTwice;
  if (op == kOpcTag) return rpgmsg::kTagTwice;
  return rpgmsg::kFactor1Twice;
}


// Operation numbers, compared with s.operation. The same number indexes opcode_table, so these
// must change together with the table's rows.
constexpr int kOpcCall = 22, kOpcCallb = 23, kOpcLookup = 96, kOpcMovea = 103, kOpcSetoff = 136;
// Bits of s.extenders, named by the extender letter.
constexpr unsigned kExtenderH = 0x2, kExtenderP = 0x8, kExtenderE = 0x100;

bool is_define(int op) { return op == kOpcDefine || op == kOpcDefineLike; }

// Defines an operand from the statement: a field from the length and
// decimal entries, any other kind by the definition of its kind. 1 when the
// definition failed.
int define_from_entries(calc_operand_state& s, int slot, indexed_operand& operand, std::uint32_t mask,
                        bool decimals_given, long long decimals, long long length) {
  // From here on the work is on the entry behind any alias, and operand.entry is replaced by it on
  // each way out. The caller's later marks and cross-references therefore reach the real entry.
  dict_entry* e = resolve_alias_entry(operand.entry);
  const source_position at = position_of(operand);
  // An entry keeps its own kind when the operation accepts that kind. Otherwise it takes the first
  // accepted kind in the order of kind_for_new_name.
  const int kind = (e->type > 0 && e->type < 32 && (mask & (1u << e->type)) != 0) ? e->type : kind_for_new_name(mask);
  if (kind == FIELD_NAME) {
    // A data structure with a length and no decimals is not turned into a character field: its
    // length is adjusted and it stays a structure. Length 0 leaves it as it is.
    if (e->type == FIELD_NAME && e->field().shape == SHAPE_AGGREGATE && !decimals_given) {
      if (length > 0) redef_ds_len(e, at, static_cast<std::uint32_t>(length));
      operand.entry = e;
      return 0;
    }
    // The decimals entry decides the class, even when it is 0: length 5 with decimals 0 defines a
    // numeric field of 5 digits, length 5 with blank decimals a character field of 5.
    const int data_class = decimals_given ? CLASS_NUMERIC : CLASS_CHARACTER;
    const int ok = apply_def_attributes(e, at, data_class, FMT_DEFAULT, 0, static_cast<std::int32_t>(length),
                                        decimals_given ? static_cast<int>(decimals) : 0, 0);
    // Mind the senses: apply_def_attributes gives nonzero for success, while this function gives 0
    // for success.
    if (ok != 0) {
      // A position already recorded is kept, so the entry goes on pointing to where it was first
      // defined.
      if (e->def_stmt == 0) {
        e->def_stmt = at.statement;
        e->def_col = at.column;
        e->def_len = at.length;
      }
      complete_definition(e);
    }
    operand.entry = e;
    return ok != 0 ? 0 : 1;
  }
  // Read before redefine_entry_kind runs, so that it tells the state this statement found and not
  // the one it leaves.
  const bool was_defined = (e->flags & DEFINED) != 0;
  const std::uint32_t message = redefinition_message(s.operation, slot, e);
  redefine_entry_kind(e, kind, at, message);
  operand.entry = e;
  return was_defined && message != 0 ? 1 : 0;
}

// A generated entry in the result slot: the counter of a DO, the parameter
// list of a CALL without one.
void generated_result(calc_operand_state& s, int kind) {
  dict_entry* e = lookup_symbol("", 0, kind);
  // Nothing is written in the slot, so the entry is placed at the whole result field of the
  // current statement.
  const source_position at{current_statement_number(), static_cast<std::uint16_t>(kSlotRules[kSlotResult].at),
                           static_cast<std::uint16_t>(kSlotRules[kSlotResult].width)};
  if (kind == FIELD_NAME) {
    // The loop counter is packed with 30 digits and no decimals, and s.counter hands it on to
    // whoever handles the DO.
    apply_def_attributes(e, at, CLASS_NUMERIC, FMT_PACKED, 0, 30, 0, 0);
    s.counter = e;
  }
  complete_definition(e);
  append_operand_ref(kSlotRules[kSlotResult].codes[0], e, at);
}

// Checks the index in items[1] of a slot. For the *IN array it also works out which indicators the
// statement defines or reads: a blank index means the whole array, a literal index one indicator,
// a variable index possibly any of them.
void check_index(calc_operand_state& s, int slot, std::uint16_t flags, dict_entry* operand) {
  calc_slot& c = s.slots[slot];
  const indexed_operand& index = c.items[1];
  const bool changed = (flags & operand_flag::kChanged) != 0;
  if (index.kind == kOperandError) {
    // If the operand itself is not allowed here, that has its own message and the bad index is not
    // reported on top; the slot is still flagged.
    if (flags & operand_flag::kAllowed) report_at(rpgmsg::kBadIndex, index);
    c.index_error = true;
    return;
  }
  if (index.kind == kOperandBlank) {
    if (changed && is_indicator_array(operand)) define_indicators(operand);
    else if (is_indicator_array(operand)) mark_indicator_array_referenced();
    return;
  }
  append_operand(kSlotRules[slot].codes[1], index);
  mark_referenced(index.entry);
  // A constant index of *IN names that indicator; a variable one may name any.
  if (is_indicator_array(operand) && index.entry != nullptr) {
    if (index.entry->type == NUMERIC_LITERAL) mark_indicator_referenced(literal_indicator_number(index.entry));
    else mark_indicator_array_referenced();
  }
  // What follows concerns definition, so it is for changed operands of the *IN array alone.
  if (!changed || !is_indicator_array(operand)) return;
  // A literal index, or one in a factor, defines at once. A variable index of the result waits
  // until its field is defined; for MOVEA with such an index nothing is defined here.
  if (slot != kSlotResult || index.entry->type == NUMERIC_LITERAL) {
    define_indicators(index.entry);
  } else if (s.operation != kOpcMovea) {
    defer_definds(index.entry, operand, position_of(index));
  }
}

// The indexes of the structures a subfield was named under ("Ord(I).Num"):
// each is referenced and checked against its structure, which must be an
// array.
void check_owner_indexes(calc_operand_state& s, int slot, const indexed_operand& operand) {
  calc_slot& c = s.slots[slot];
  // Up to two enclosing structures. The first missing owner ends the loop, so owner 0 must be
  // filled before owner 1.
  for (int k = 0; k < 2; ++k) {
    const operand_desc& index = operand.owner_index[k];
    dict_entry* owner = resolve_alias_entry(operand.index_owner[k]);
    if (owner == nullptr) break;
    if (index.kind == kOperandError) {
      report_at(rpgmsg::kBadIndex, index);
      c.index_error = true;
      continue;
    }
    if (!is_name(index)) continue;
    mark_referenced(index.entry);
    cross_reference(index.entry, current_statement_number(), XREF_PLAIN);
    // The index is marked and listed by now, but whether it fits cannot be judged while its
    // structure is undefined.
    if ((owner->flags & (DEFINED | DECLARED)) == 0) continue;
    const operand_span at{index.statement != 0 ? index.statement : current_statement_number(), index.position,
                          index.length};
    if (!is_array_field(owner)) {
      report_at(rpgmsg::kIndexNotArray, index);
      // check_index_operand runs in any case, but its failure flags the slot only for an index
      // that is already defined.
      c.index_error = true;
    } else if (check_index_operand(index.entry, at, owner, 0) != 0 && (index.entry->flags & DEFINED) != 0) {
      c.index_error = true;
    }
  }
}

// Checks what follows the colon in a two-part entry and, for the factors, the index of that part.
// The caller comes here when a colon was seen and the first part could be read.
void check_second_part(calc_operand_state& s, int slot, std::uint16_t flags) {
  calc_slot& c = s.slots[slot];
  const slot_rule& rule = kSlotRules[slot];
  indexed_operand& second = c.items[2];
  const std::uint32_t statement = current_statement_number();
  if (second.kind == kOperandError) {
    // Factor 2 stays silent when its second part need not be a whole number; the slot is flagged
    // all the same.
    if (slot != kSlotFactor2 || (flags & kTwoPartWhole)) report_at(rule.second_error, second);
    c.second_error = true;
    return;
  }
  if (second.kind == kOperandBlank) {
    // Marks from the colon to the end of the slot: with factor 2 and the colon at offset 40, that
    // is 48 - 40 + 1 = 9 columns.
    report(rule.second_blank, c.colon.position, rule.last - c.colon.position + 1, statement);
    c.second_error = true;
    return;
  }
  // The result's second part is recorded without any check of its kind or index.
  if (slot == kSlotResult) {
    append_operand(rule.codes[2], second);
    return;
  }
  dict_entry* e = second.entry;
  cross_reference(e, statement, XREF_PLAIN);
  append_operand(rule.codes[2], second);
  check_owner_indexes(s, slot, second);
  const std::uint32_t cls = kind_class(e, second);
  // kind_class gives a field its field bit, not the numeric literal bit, so numeric fields have to
  // be let in separately.
  const bool numeric_field = e->type == FIELD_NAME && e->field().data_class == CLASS_NUMERIC;
  // A name not yet known passes this test and is marked referenced further down instead of being
  // refused now.
  if (slot == kSlotFactor2 && (flags & kTwoPartWhole) && is_known(e) && (cls & (1u << NUMERIC_LITERAL)) == 0 &&
      !numeric_field) {
    report_at(rule.second_error, second);
    c.second_error = true;
  } else if ((flags & kTwoPartWhole) && e->type == NUMERIC_LITERAL && literal_of(e).decimals > 0) {
    report_at(rpgmsg::kNotWholeNumber, second);
    c.second_error = true;
  } else if (flags & (kTwoPartWhole | kTwoPartPlain)) {
    mark_referenced(e);
  }
  // Looked at even when the second part itself was refused, so both faults of one entry are
  // reported in one run.
  const indexed_operand& index = c.items[3];
  if (index.kind == kOperandError) {
    report_at(rpgmsg::kBadIndex, index);
  } else if (is_name(index)) {
    append_operand(rule.codes[3], index);
    mark_referenced(index.entry);
  }
}

// Checks one slot from its columns to the operand block: reads length and decimals, parses, tests
// the first part, defines or marks it, then looks at indexes and second part. For free-form
// statements the items are already filled by check_free_operands, so parsing and the column
// entries are skipped.
void check_operand_slot(calc_operand_state& s, int slot) {
  const int op = s.operation;
  const slot_rule& rule = kSlotRules[slot];
  const std::uint16_t flags = slot_flags(op, slot);
  const std::uint32_t mask = slot_kinds(op, slot);
  const bool required = (flags & operand_flag::kRequired) != 0;
  const bool allowed = (flags & operand_flag::kAllowed) != 0;
  const std::uint32_t statement = current_statement_number();
  calc_slot& c = s.slots[slot];
  // Set before the early returns, because record_operand_xrefs asks for it before it touches the
  // result slot.
  c.checked = true;
  // DEFINE leaves its other entries alone when factor 1 is wrong, and its
  // factor 2 to the DEFINE rule unless it is a special word.
  if (is_define(op) && slot != kSlotFactor1 && s.slots[kSlotFactor1].error) return;
  if (op == kOpcDefine && slot == kSlotFactor2) {
    // Looks for the first nonblank character of factor 2; unless it is "*", the slot is left
    // unparsed.
    int at = rule.at;
    while (at < rule.at + rule.width && line_char(at) == ' ') ++at;
    if (at >= rule.at + rule.width || line_char(at) != '*') return;
  }
  // The length and decimal entries of the result field.
  bool length_given = false, decimals_given = false;
  long long length = 0, decimals = 0;
  // Free-form text runs across these columns, so reading them there would take part of the
  // statement for a length.
  if (slot == kSlotResult && !s.from_free) {
    const bool length_written = columns_blank(kLengthAt, kLengthWidth) == 0;
    const bool decimals_written = columns_blank(kDecimalsAt, kDecimalsWidth) == 0;
    // The entries have a meaning when the operation can define its result; for other operations
    // anything written there is an error.
    if (flags & operand_flag::kDefined) {
      if (length_written)
        length_given = parse_column_number(kLengthAt, kLengthWidth, rpgmsg::kBadFieldLength, length) == 1;
      if (decimals_written) {
        // Stays true when the number is bad: the decimals are then taken as 0 and the field still
        // becomes numeric. A bad length, in contrast, counts as not given, so nothing is defined
        // from it.
        decimals_given = true;
        if (parse_column_number(kDecimalsAt, kDecimalsWidth, rpgmsg::kOperandDecimals, decimals) != 1) decimals = 0;
      }
    } else {
      if (length_written) report(rpgmsg::kLengthNotAllowed, kLengthAt, kLengthWidth, statement);
      if (decimals_written) report(rpgmsg::kDecimalsNotAllowed, kDecimalsAt, kDecimalsWidth, statement);
    }
  }
  const bool two_part = slot == kSlotFactor1   ? (flags & (kTwoPartWhole | kTwoPartPlain)) != 0
                        : slot == kSlotFactor2 ? (flags & (kTwoPartWhole | kTwoPartPlain | kTwoPart)) != 0
                                               : (flags & kTwoPart) != 0;
  if (!s.from_free) {
    // An unknown name is entered with the kind this operation would define or expect, which is why
    // the mask goes in here.
    parse_indexed_operands(rule.at, rule.width, kind_for_new_name(mask), two_part ? 2 : 1, c.colon, c.items, nullptr,
                           false, true);
  }
  indexed_operand& first = c.items[0];
  if (first.kind == kOperandError) {
    // "Not allowed" wins over a faulty operand: there is no use in explaining the form of an entry
    // that must not be there.
    report_at(!allowed ? rule.not_allowed : required ? rule.error_required : rule.error_optional, first);
    // A DO whose optional result is faulty goes on with a generated counter, so the slot is not
    // put in error.
    if (slot == kSlotResult && op == kOpcDo && allowed && !required) generated_result(s, FIELD_NAME);
    else c.error = true;
  } else if (first.kind == kOperandBlank || first.entry == nullptr) {
    // The position depends on what was written: the place given by the caller in free form, the
    // part before the colon in a two-part entry, else the whole slot. With a colon in the very
    // first column the length would be 0, so it is raised to 1.
    if (required) {
      if (s.from_free)
        report(rule.blank_required, s.free_column, s.free_length, statement);
      else if (two_part && c.colon.seen)
        report(rule.first_blank, rule.at, std::max(1, c.colon.position - rule.at), statement);
      else
        report(rule.blank_required, rule.at, rule.width, statement);
      c.error = true;
    } else if (slot == kSlotResult) {
      // Without a result name there is nothing a length or decimals could describe.
      if (length_given) report(rpgmsg::kLengthNotAllowed, kLengthAt, kLengthWidth, statement);
      if (decimals_given) report(rpgmsg::kDecimalsNotAllowed, kDecimalsAt, kDecimalsWidth, statement);
      if (s.extenders == kExtenderH || s.extenders == kExtenderP)
        report(rpgmsg::kHalfAdjustNoResult, s.extender_column, 1, statement);
      // CALL and CALLB without a parameter list, and DO without a counter, get a generated entry,
      // so the operand block has a result for them too.
      if (op == kOpcCall || op == kOpcCallb) generated_result(s, PLIST_NAME);
      if (op == kOpcDo) generated_result(s, FIELD_NAME);
    }
  } else {
    // For factor 2 the bits are not used below; the call is made for its message on a built-in
    // function. The result gets no kind test here.
    const std::uint32_t cls = slot == kSlotResult ? 0 : kind_class(first.entry, first);
    bool ok = true;
    // A record format of no file is no result; its own checks have spoken.
    if (slot == kSlotResult && first.entry != nullptr && first.entry->type == FORMAT_NAME &&
        (first.entry->flags & DEFINED) != 0 && format_of(first.entry).file == nullptr)
      c.error = true;
    // The tests are chained, so an operand gets one message from them: not allowed at all, then
    // wrong kind, then qualified. Factor 1 is the one slot whose kind is tested here.
    if (!allowed) {
      report_at(rule.not_allowed, first);
      c.error = true;
      ok = false;
    } else if (slot == kSlotFactor1 && is_known(first.entry) && (cls & mask) == 0) {
      report_at(required ? rpgmsg::kKindRequired : rpgmsg::kKindOptional, first);
      c.error = true;
      ok = false;
    } else if (first.qualified && (mask & 0x9F6u) != 0 && (mask & 0x3FE008u) == 0) {
      report_at(rpgmsg::kQualifiedNotAllowed, first);
      c.error = true;
      ok = false;
    }
    if (ok) {
      if (slot == kSlotResult && is_special_word(first.entry)) {
        if (length_given) report(rpgmsg::kSpecialWordLength, kLengthAt, kLengthWidth, statement);
        if (decimals_given) report(rpgmsg::kSpecialWordLength, kDecimalsAt, kDecimalsWidth, statement);
        // Cleared after the messages, so that the definition below does not apply a length to a
        // special word.
        length_given = decimals_given = false;
      }
      // Factor 2 of DEFINE is the model for the definition, not a name being defined, so it takes
      // the branch that marks it referenced.
      if ((flags & operand_flag::kDefined) && !(op == kOpcDefine && slot == kSlotFactor2)) {
        if (slot == kSlotResult) {
          if (length_given) {
            // The outcome is not used: defines_result is set either way, and record_operand_xrefs
            // then lists the result as a definition.
            define_from_entries(s, slot, first, mask, decimals_given, decimals, length);
            s.defines_result = true;
          } else if (decimals_given) {
            report(rpgmsg::kDecimalsWithoutLength, kDecimalsAt, kDecimalsWidth, statement);
          }
        } else if (define_from_entries(s, slot, first, mask, false, 0, 0) != 0) {
          c.error = true;
        }
      } else {
        mark_referenced(first.entry);
      }
      if (slot == kSlotResult) mark_referenced(first.entry);
      // Fetched again after the definition, which may have replaced an alias by the entry behind
      // it.
      dict_entry* e = first.entry;
      // A named indicator in a changed operand is set; in any other it is read.
      if ((flags & operand_flag::kChanged) != 0) mark_indicator_set(named_indicator_number(e));
      else mark_indicator_used(named_indicator_number(e), statement, first.position, first.length);
      // Setting a named indicator is its definition. An entry without a position gets the columns
      // of this slot, and one that has a position keeps it.
      if ((flags & operand_flag::kChanged) && is_star_indicator(e) && (e->flags & DEFINED) == 0) {
        if (e->def_stmt == 0) {
          e->def_stmt = statement;
          e->def_col = static_cast<std::uint16_t>(rule.at);
          e->def_len = static_cast<std::uint16_t>(rule.width);
        }
        complete_definition(e);
        if (s.section == 1 && is_level_indicator_name(e)) s.level_changed = true;
      }
    }
    // Done for refused operands as well. The result is left to record_operand_xrefs, because by
    // then it is known whether the statement defined it.
    if (slot != kSlotResult) cross_reference(first.entry, statement, usage_of(flags));
    append_operand(rule.codes[0], first);
    // Lists the element of the *IN array that is named. Factor 2 and the result of MOVEA are left
    // out.
    if (ok && is_indicator_array(first.entry) && !(op == kOpcMovea && slot != kSlotFactor1) &&
        is_name(c.items[1]) && xref_wanted())
      ind_arr_add_ref(c.items[1].entry, statement, usage_of(flags));
    check_index(s, slot, flags, first.entry);
    check_owner_indexes(s, slot, first);
  }
  if (two_part && c.colon.seen && first.kind != kOperandError) check_second_part(s, slot, flags);
  // A fault in an optional operand stays in the slot's own flags; the whole statement counts as
  // faulty when the operand was required.
  if (required && (c.error || c.second_error)) s.in_error = true;
}

// DEFINE *LIKE: the result is defined like factor 2, its length adjusted by
// the signed number of the length entry.
void check_like_result(calc_operand_state& s) {
  const std::uint32_t statement = current_statement_number();
  const slot_rule& rule = kSlotRules[kSlotResult];
  long long adjustment = 0;
  int sign = 0;
  // A 2 means the entry is blank and a 1 that a number was read; any other result counts as
  // written but unusable, and the adjustment becomes 0.
  const int read = scan_signed_number(kLengthAt, kLengthWidth, rpgmsg::kBadAdjustment, adjustment, sign);
  const bool adjustment_written = read != 2;
  if (read == 1) {
    // The entry is a change of length, not a length: +3 passes on 3 and -3 passes on -3, while a 3
    // without a sign, or a zero, is reported and taken as no change.
    if (sign == 0 || adjustment == 0) {
      report(rpgmsg::kBadAdjustment, kLengthAt, kLengthWidth, statement);
      adjustment = 0;
    } else if (sign == 2) {
      adjustment = -adjustment;
    }
  } else {
    adjustment = 0;
  }
  if (s.extenders != 0) report(rpgmsg::kExtenderNotAllowed, s.extender_column, 1, statement);
  if (columns_blank(kDecimalsAt, kDecimalsWidth) == 0)
    report(rpgmsg::kLikeDecimals, kDecimalsAt, kDecimalsWidth, statement);
  calc_slot& c = s.slots[kSlotResult];
  c.checked = true;
  parse_indexed_operands(rule.at, rule.width, FIELD_NAME, 1, c.colon, c.items, nullptr, false);
  indexed_operand& result = c.items[0];
  if (result.kind == kOperandError) {
    report_at(rule.error_required, result);
    c.error = true;
    s.in_error = true;
    return;
  }
  if (result.kind == kOperandBlank || result.entry == nullptr) {
    report(rule.blank_required, rule.at, rule.width, statement);
    // The adjustment has no field to apply to, so it gets a message as well.
    if (adjustment_written) report(rpgmsg::kLengthNotAllowed, kLengthAt, kLengthWidth, statement);
    c.error = true;
    s.in_error = true;
    return;
  }
  append_operand(rule.codes[0], result);
  dict_entry* e = resolve_alias_entry(result.entry);
  const bool indexed = c.items[1].kind != kOperandBlank;
  std::uint32_t message = 0;
  // A name already defined may take part again if it is a plain field: message stays 0 and
  // define_like runs on it. Other kinds and shapes are refused, an array with a message that
  // depends on whether an index was written.
  if ((e->flags & (DEFINED | DECLARED)) != 0) {
    if (e->type != FIELD_NAME) {
      message = rpgmsg::kNotDefinable;
    } else {
      switch (e->field().shape) {
        case SHAPE_ARRAY: message = indexed ? rpgmsg::kLikeArrayIndexed : rpgmsg::kLikeArray; break;
        case SHAPE_TABLE: message = rpgmsg::kLikeTable; break;
        case SHAPE_AGGREGATE: message = rpgmsg::kLikeStructure; break;
        default:
          // The job's date words (UDATE, *DATE ...) cannot be given another
          // definition.
          if (e->field().item_flags & ITEM_SPECIAL_WORD) message = rpgmsg::kResultProtected;
          break;
      }
    }
  }
  if (message != 0) {
    report_at(message, result);
    c.error = true;
    s.in_error = true;
    return;
  }
  // A known array was refused above, so an index that gets here stands on something that is no
  // array. It is reported, and the definition still goes on without it.
  if (indexed) {
    report_at(rpgmsg::kIndexNotArray, c.items[1]);
    s.result_index_error = true;
  }
  const indexed_operand& source = s.slots[kSlotFactor2].items[0];
  // Needs a statement without errors so far and a usable factor 2, since the model's attributes
  // are copied from there.
  if (!s.in_error && is_name(source)) {
    define_like(source.entry, e, position_of(source), position_of(result), static_cast<std::int32_t>(adjustment), 0);
    s.defines_result = true;
  }
  mark_referenced(e);
}

bool may_be_set(const indicator_record& r) {
  return r.indicator_class != kIndicatorFirstPage && r.indicator_class != kIndicatorMatch;
}

// Reads the three indicator fields into s.resulting. Indicators accepted here are not marked as
// set yet: check_resulting_use does that, after it has had the chance to refuse them.
void check_resulting_indicators(calc_operand_state& s) {
  if (is_define(s.operation) && s.slots[kSlotFactor1].error) return;
  const opcode_entry& rules = opcode_table[s.operation];
  const std::uint32_t statement = current_statement_number();
  static const std::uint32_t kRequiredMessages[3] = {rpgmsg::kHighRequired, rpgmsg::kLowRequired,
                                                     rpgmsg::kEqualRequired};
  bool given = false;
  for (int k = 0; k < 3; ++k) {
    // Offsets 70, 72 and 74, that is columns 71-72, 73-74 and 75-76 for high, low and equal.
    const int at = kResultingAt + 2 * k;
    int number = 0;
    const int read = parse_indicator_at(at, number);
    if (read == 2) {
      if (rules.resulting[k] & kIndicatorRequired) {
        report(kRequiredMessages[k], at, 2, statement);
        s.in_error = true;
      }
      continue;
    }
    // Set for an unreadable entry too, so the missing-indicator message at the end does not come
    // on top of this one.
    given = true;
    if (read != 1) {
      report(rpgmsg::kNotAnIndicator, at, 2, statement);
      s.resulting_error[k] = true;
      s.in_error = true;
      continue;
    }
    const indicator_record& r = indicator_table()[number];
    // These refusals flag the position but leave the statement valid. s.resulting[k] is filled in
    // the last branch alone, for an indicator that passed every test.
    if ((rules.resulting[k] & kIndicatorAllowed) == 0) {
      report(rpgmsg::kIndicatorPosition, at, 2, statement);
      s.resulting_error[k] = true;
    } else if (!may_be_set(r)) {
      report(rpgmsg::kIndicatorNotSettable, at, 2, statement);
      s.resulting_error[k] = true;
    } else if (r.indicator_class == kIndicatorFunctionKey && s.operation != kOpcSetoff) {
      report(rpgmsg::kFunctionKeyNotSet, at, 2, statement);  // function keys are only turned off
      s.resulting_error[k] = true;
    } else {
      s.resulting[k] = number;
      if (s.section == 1 && number == s.level_indicator) s.level_changed = true;
    }
  }
  if (s.resulting[1] != 0 && (s.extenders & kExtenderE) != 0)
    report(rpgmsg::kLowWithE, s.extender_column, 1, statement);
  if (!given && (rules.operation_flags & operation_flag::kNeedsIndicator)) {
    report(rpgmsg::kIndicatorNeeded, kResultingAt, 6, statement);
    s.in_error = true;
  }
}

// For operations whose factors are both optional but come as a pair. If either is required, the
// slot check has already reported its absence. A faulty factor counts as present, because its kind
// is not blank.
void check_factor_pairing(calc_operand_state& s) {
  const opcode_entry& rules = opcode_table[s.operation];
  if ((rules.operation_flags & operation_flag::kPairedFactors) == 0) return;
  const opcode_entry& f = opcode_table[s.operation];
  if ((f.factor1_flags & operand_flag::kRequired) || (f.factor2_flags & operand_flag::kRequired)) return;
  const std::uint32_t statement = current_statement_number();
  const bool factor1 = s.slots[kSlotFactor1].items[0].kind != kOperandBlank;
  const bool factor2 = s.slots[kSlotFactor2].items[0].kind != kOperandBlank;
  if (factor1 && !factor2) {
    report(rpgmsg::kFactor1WithoutFactor2, kSlotRules[0].at, kSlotRules[0].width, statement);
    s.in_error = true;
  } else if (factor2 && !factor1) {
    report(rpgmsg::kFactor2WithoutFactor1, kSlotRules[1].at, kSlotRules[1].width, statement);
    s.in_error = true;
  }
}

// Applies the rules that need indicators and operands together, then marks the surviving
// indicators as set. It reads results of the slot and indicator checks, so it has to run after
// both.
void check_resulting_use(calc_operand_state& s) {
  if (is_define(s.operation) && s.slots[kSlotFactor1].error) return;
  const std::uint32_t flags = opcode_table[s.operation].operation_flags;
  const std::uint32_t statement = current_statement_number();
  bool valid[3];
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    valid[k] = s.resulting[k] != 0 && !s.resulting_error[k];
    any = any || valid[k];
  }
  const calc_slot& result = s.slots[kSlotResult];
  const bool result_given = result.items[0].kind != kOperandBlank;
  // Flags all three positions, which keeps the last loop from marking any of them, and clears
  // "any" so that the next rule does not report them again.
  auto refuse_indicators = [&](std::uint32_t message, int length) {
    report(message, kResultingAt, length, statement);
    for (int k = 0; k < 3; ++k) s.resulting_error[k] = true;
    any = false;
  };
  // A compare-and-branch must have an effect: a label in the result field or at least one
  // indicator. A faulty result counts as none, even with indicators given.
  if ((flags & operation_flag::kBranchCompare) && ((!any && !result_given) || result.error)) {
    refuse_indicators(rpgmsg::kCabWithoutResult, 6);
    s.in_error = true;
  }
  // Without a relation in the operation, indicators can come only from comparing the two factors,
  // so both must be there.
  if ((flags & operation_flag::kCasWithoutRelation) && any &&
      (s.slots[kSlotFactor1].items[0].kind == kOperandBlank || s.slots[kSlotFactor2].items[0].kind == kOperandBlank))
    refuse_indicators(rpgmsg::kCasIndicatorsNoFactors, 6);
  if ((flags & operation_flag::kHighLowExclusive) && valid[0] && valid[1]) {
    report(rpgmsg::kHighAndLow, kResultingAt, 2, statement);
    s.in_error = true;
  }
  for (int k = 0; k < 3; ++k) {
    if (s.resulting_error[k] || s.resulting[k] == 0) continue;
    indicator_record& r = indicator_table()[s.resulting[k]];
    mark_indicator_set(s.resulting[k]);
    // An indicator without a dictionary entry has nothing to complete, so the fact that it was set
    // is kept as a flag in its record.
    if (r.entry != nullptr) complete_definition(r.entry);
    else r.flags |= kIndicatorDefinedFirst;
  }
}

}  // namespace

// True for the *IN array as a whole and not for single indicator fields, which have another shape.
// The length is tested before the first character is read; null gives false.
bool is_indicator_array(const dict_entry* entry) {
  if (entry == nullptr || entry->type != FIELD_NAME || entry->namelen == 0 || entry->name[0] != '*') return false;
  auto* e = const_cast<dict_entry*>(entry);
  return (e->field().item_flags & ITEM_NAMED_INDICATOR) != 0 && e->field().shape == SHAPE_ARRAY;
}

// The entry point for fixed form. The order matters: factor 1 of DEFINE decides which operation
// the later slots are checked under, and the closing checks read what the slots and the indicators
// left in s.
void check_calc_operands(calc_operand_state& s) {
  const std::uint32_t statement = current_statement_number();
  // Caught before the slot check, so that a blank factor 1 gets the message made for DEFINE.
  if (s.operation == kOpcDefine && columns_blank(kSlotRules[0].at, kSlotRules[0].width) != 0) {
    report(rpgmsg::kDefineWithoutFactor1, kSlotRules[0].at, kSlotRules[0].width, statement);
    s.slots[kSlotFactor1].error = true;
    s.in_error = true;
  } else {
    check_operand_slot(s, kSlotFactor1);
  }
  calc_slot& factor1 = s.slots[kSlotFactor1];
  if (s.operation == kOpcDefine && !factor1.error && is_name(factor1.items[0])) {
    dict_entry* e = factor1.items[0].entry;
    // entry_code is asked of special words alone; any other name gets 0, which matches neither
    // code and so is refused.
    const int code = e->type == FIGURATIVE_NAME ? entry_code(e) : 0;
    if (code != kSpecialLike && code != kSpecialDtaara) {
      report(rpgmsg::kDefineFactor1, kSlotRules[0].at, kSlotRules[0].width, statement);
      factor1.error = true;
      s.in_error = true;
    } else if (code == kSpecialLike) {
      // Must happen before factor 2 is checked: under kOpcDefine that slot would be skipped for an
      // ordinary name, and check_like_result needs it parsed.
      s.operation = kOpcDefineLike;
    }
  }
  check_operand_slot(s, kSlotFactor2);
  if (s.operation == kOpcDefineLike && !factor1.error) check_like_result(s);
  else check_operand_slot(s, kSlotResult);
  check_resulting_indicators(s);
  check_factor_pairing(s);
  check_resulting_use(s);
}

namespace {

// What follows the operands of a free-form statement: what is left up to the
// semicolon is skipped (its first piece has been reported). False when no
// semicolon ended the statement. A further statement may follow on the line.
bool take_statement_end() {
  skip_rest_of_statement();
  const scan_options none{};
  verifier_token token;
  const int result = next_token(none, token);
  // The end stays for the statement's own reading.
  push_back_token(token, result);
  const bool ended = token.kind == kTokenPunctuation && token.value == kPunctSemicolon;
  // One statement a line: anything but blanks or a comment after its
  // semicolon is not read.
  if (ended) {
    constexpr int kFreeEnd = 80;  // a free-form statement's text ends with column 80
    // Offset 80 is the first one past column 80, so the search stops there. A "//" comment may
    // follow the semicolon; other text is reported at its first character.
    int at = token.position + 1;
    while (at < kFreeEnd && (line_char(at) == ' ' || line_char(at) == '\t')) ++at;
    if (at < kFreeEnd && !(line_char(at) == '/' && line_char(at + 1) == '/'))
      report(rpgmsg::kTextAfterSemicolon, at, 1, current_statement_number());
  }
  return ended;
}

}  // namespace

// The entry point for free form. Operands are read in order into a buffer, then placed in slots by
// operation and count, then checked like fixed-form ones. True means that no semicolon ended the
// statement.
bool check_free_operands(calc_operand_state& s, int offset, int column, int length, bool message_read) {
  constexpr int kFreeStart = 7, kFreeLength = 73;
  constexpr int kOpcDealloc = 40, kOpcExcept = 74, kOpcPost = 121, kOpcTest = 145, kOpcClose = 37, kOpcDelete = 43;
  constexpr int kOpcDsply = 60, kOpcClear = 36, kOpcReset = 129, kOpcCommit = 38, kOpcDump = 61;
  const int op = s.operation;
  s.from_free = true;
  s.free_column = column;
  s.free_length = length;
  const opcode_entry& rules = opcode_table[op];
  // One operand for each slot the operation allows; a few operations take another number in free
  // form and are set right below.
  int most = ((rules.factor1_flags & operand_flag::kAllowed) ? 1 : 0) +
             ((rules.factor2_flags & operand_flag::kAllowed) ? 1 : 0) +
             ((rules.result_flags & operand_flag::kAllowed) ? 1 : 0);
  if (op == kOpcEnddo) most = 0;
  else if (op == kOpcEndsr) most = 1;
  else if (op == kOpcPost) most = 2;
  else if (op == kOpcReade || op == kOpcReadpe) most = 3;
  // The expression already read was one of the operands, so one fewer is left to read.
  if (message_read) {
    --most;
    s.message_expression = true;
  }
  // The slot of an operand is not known until all are counted, so names are read with the kinds of
  // the three slots taken together.
  const std::uint32_t mask = rules.factor1_kinds | rules.factor2_kinds | rules.result_kinds;
  init_line_scanner(nullptr, nullptr, kFreeStart, kFreeLength, kScanFreeForm);
  scanner().offset = offset;
  calc_slot read[3];
  int n = 0;
  // A blank ends the list and is not counted. A faulty operand also ends it but is counted, so
  // that its slot check can report it.
  while (n < most) {
    calc_slot& r = read[n];
    parse_indexed_operands(kFreeStart, kFreeLength, kind_for_new_name(mask), 1, r.colon, r.items, nullptr, true, true);
    if (r.items[0].kind == kOperandBlank) break;
    ++n;
    if (r.items[0].kind == kOperandError) break;
  }
  // Tries one more operand, to catch what stands where the semicolon should be. After a faulty
  // operand with places left, this is skipped, as the rest of the text can no longer be relied on.
  if (n == most || (n > 0 && read[n - 1].items[0].kind != kOperandError)) {
    calc_slot extra;
    parse_indexed_operands(kFreeStart, kFreeLength, kind_for_new_name(mask), 1, extra.colon, extra.items, nullptr,
                           true, true);
    if (extra.items[0].kind != kOperandBlank) report_at(rpgmsg::kSemicolonExpected, extra.items[0]);
  }
  const bool unended = !take_statement_end();
  // Where each operand goes.
  int places[3] = {-1, -1, -1};
  bool check_result_blank = false;
  const bool is_special_nokey = n >= 1 && is_name(read[0].items[0]) && read[0].items[0].entry->type == FIGURATIVE_NAME &&
                                entry_code(read[0].items[0].entry) == 10;
  switch (op) {
    case kOpcDealloc: case kOpcElse: case kOpcEnddo: case kOpcEndfor: case kOpcEndif: case kOpcEndmon: case kOpcEndsl:
    case kOpcIter: case kOpcLeave: case 95 /* LEAVESR */: case kOpcMonitor: case kOpcOther: case 131 /* ROLBK */:
    case kOpcSelect:
      places[0] = kSlotResult;
      check_result_blank = true;
      break;
    case kOpcEndsr: case kOpcExcept:
      // Without an operand factor 2 is not checked at all. Operations that set a place whatever
      // the count have a missing required operand reported by the slot check.
      if (n == 1) places[0] = kSlotFactor2;
      break;
    case kOpcClose: case 75 /* EXFMT */: case 76 /* EXSR */: case 78 /* FEOD */: case 80 /* FORCE */:
    case 110 /* OPEN */: case 123 /* READC */: case 139 /* SORTA */: case 150 /* UNLOCK */:
      places[0] = kSlotFactor2;
      break;
    case 122 /* READ */: case 125 /* READP */: case 151 /* UPDATE */: case 159 /* WRITE */:
      places[0] = kSlotFactor2;
      if (n == 2) places[1] = kSlotResult;
      break;
    case kOpcCommit: case kOpcDump:
      if (n == 1) places[0] = kSlotFactor1;
      break;
    case kOpcTest:
      // With two operands the first belongs in factor 1; a single one is the field to test.
      if (n == 2) {
        places[0] = kSlotFactor1;
        places[1] = kSlotResult;
      } else {
        places[0] = kSlotResult;
      }
      break;
    case kOpcDsply:
      if (message_read) {
        // Factor 1 was an expression: what follows is the queue and the response.
        if (n >= 1) places[0] = kSlotFactor2;
        if (n == 2) places[1] = kSlotResult;
        break;
      }
      if (n >= 1) places[0] = kSlotFactor1;
      if (n >= 2) places[1] = kSlotFactor2;
      if (n == 3) places[2] = kSlotResult;
      break;
    case kOpcClear: case kOpcReset:
      if (n == 3) {
        places[0] = kSlotFactor1;
        places[1] = kSlotFactor2;
        places[2] = kSlotResult;
      } else if (n == 1) {
        places[0] = kSlotResult;
      } else {
        // With two operands the first is either the special word for factor 1 or an entry for
        // factor 2; the last one is the result in both cases.
        places[0] = is_special_nokey ? kSlotFactor1 : kSlotFactor2;
        places[1] = kSlotResult;
      }
      break;
    case kOpcDelete: case 90 /* IN */: case 118 /* OUT */: case kOpcPost:
      // The operand that may be left out comes first, so a single operand belongs to factor 2.
      if (n == 2) {
        places[0] = kSlotFactor1;
        places[1] = kSlotFactor2;
      } else {
        places[0] = kSlotFactor2;
      }
      break;
    case kOpcBegsr:
      places[0] = kSlotFactor1;
      break;
    case 2 /* ACQ */: case 107 /* NEXT */: case 128 /* REL */: case 134 /* SETGT */: case 135 /* SETLL */:
      places[0] = kSlotFactor1;
      places[1] = kSlotFactor2;
      break;
    case 33 /* CHAIN */: case kOpcReade: case kOpcReadpe:
      places[0] = kSlotFactor1;
      places[1] = kSlotFactor2;
      if (n == 3) places[2] = kSlotResult;
      break;
    case kOpcEnd:
      // Assumed for an unknown end word, already reported: it takes nothing here.
      break;
    // An operation with no placement above ends here before anything is copied, so the slots of s
    // stay as they were. The statement's end has been read already and the result still holds.
    default: {
      const char* value = "Fixed opcode not handled";
      issue_message(rpgmsg::kInternalError, static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(length),
                    current_statement_number(), 1, &value);
      return unended;
    }
  }
  bool mapped[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (places[i] < 0) continue;
    // The items alone are copied. Free-form operands are read as one part, so there is no colon to
    // carry over.
    std::copy(std::begin(read[i].items), std::end(read[i].items), std::begin(s.slots[places[i]].items));
    mapped[places[i]] = true;
  }
  if (check_result_blank) mapped[kSlotResult] = true;
  // Slots are checked in slot order, not in the order written, so messages and operand block come
  // out as for fixed form.
  for (int slot = kSlotFactor1; slot <= kSlotResult; ++slot)
    if (mapped[slot]) check_operand_slot(s, slot);
  check_factor_pairing(s);
  return unended;
}

// For statements whose factor 2 is an expression: factor 1 is the one slot left to check.
void check_extended_factor1(calc_operand_state& s) { check_operand_slot(s, kSlotFactor1); }

// Lists what the slot checks did not: indicators, indexes and the result field. The first parts of
// both factors were listed in check_operand_slot, so repeating them here would double them. Call
// it after the checks, as it reads defines_result and resulting_error.
void record_operand_xrefs(const calc_operand_state& s) {
  if (!xref_wanted()) return;
  const std::uint32_t statement = current_statement_number();
  for (int k = 0; k < 3; ++k)
    if (s.resulting[k] != 0 && !s.resulting_error[k]) add_indicator_xref(s.resulting[k], statement, XREF_DEFINE);
  auto xref = [&](const indexed_operand& d, std::uint16_t usage) {
    if (is_name(d)) cross_reference(d.entry, d.statement != 0 ? d.statement : statement, usage);
  };
  const calc_slot& f1 = s.slots[kSlotFactor1];
  xref(f1.items[1], XREF_PLAIN);
  xref(f1.items[3], XREF_PLAIN);
  const calc_slot& f2 = s.slots[kSlotFactor2];
  // LOOKUP moves the index of factor 2 to the element it finds, so that index is listed as
  // changed.
  xref(f2.items[1], s.operation == kOpcLookup ? XREF_CHANGE : XREF_PLAIN);
  xref(f2.items[3], XREF_PLAIN);
  const calc_slot& r = s.slots[kSlotResult];
  // A slot that was not checked holds nothing of this statement to list.
  if (r.checked) {
    const std::uint16_t flags = slot_flags(s.operation, kSlotResult);
    // A definition outranks a change: a result with a length entry is listed as defined even if
    // the operation also changes it.
    xref(r.items[0], s.defines_result ? XREF_DEFINE : (flags & operand_flag::kChanged) ? XREF_CHANGE : XREF_PLAIN);
    xref(r.items[1], XREF_PLAIN);
    xref(r.items[2], XREF_PLAIN);
    xref(r.items[3], XREF_PLAIN);
  }
}

// Picks one kind for a name when the mask allows several. The order of the list is the preference:
// with files and formats both allowed, the name becomes a file. A mask that meets no listed kind,
// 0 included, gives a field.
int kind_for_new_name(std::uint32_t mask) {
  static const int kOrder[] = {FIELD_NAME, FILE_NAME, FORMAT_NAME, SUBROUTINE_NAME, LABEL_NAME, PLIST_NAME, 7,
                               EXCEPT_NAME, 9, CONSTANT_NAME};
  for (int kind : kOrder)
    if (mask & (1u << kind)) return kind;
  return FIELD_NAME;
}

}  // namespace rpgcheck
