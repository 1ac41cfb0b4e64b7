// The expression builder: runs the parse program of an operation that takes
// an expression (extended factor 2 in fixed form, the whole statement in free
// form) and turns what it recognises into the statement's operand stream:
// names, literals, built-in function entries and numbered markers, each with
// its source span, the marker that closes an operator after its operands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// What the calculation pass tells the builder about the statement, and what
// the builder sets in it.
struct expression_context {
  std::uint16_t statement_kind = 0;  // 1: an assignment
  bool l_indicator_assigned = false; // set: a name like *INLR was assigned
  std::uint32_t statement = 0;
  bool syntax_error = false;
  bool header_syntax_error = false;
  std::string_view operation;        // EVAL, EVALR, IF, ... ; becomes CALLP for an EVAL without '='
  bool free_form = false;
  // The current procedure's return value, when it has one.
  dict_entry* return_value = nullptr;
  bool return_value_set = false;
};

// One item of the operand stream.
struct operand_item {
  std::uint16_t usage;
  dict_entry* entry;
  source_position span;
};

// Parses the statement the scanner is set on (fixed form: sets it on the
// extended factor 2, columns 36-80, first) and appends its operand stream.
PLAT_TEST_EXPORT void parse_expression_statement(std::string_view operation, expression_context& context,
                                                 bool scanner_set);

// Parses one expression from where the scanner stands to the end of its
// text and appends its references after the statement's operands, without
// counting them among those operands.
void parse_operand_expression(expression_context& context);

// Whether an operation takes an extended factor 2 (columns 36-80 hold an
// expression in place of factor 2, the result and the indicators).
bool takes_extended_factor2(std::string_view operation);

// The operand stream of the last statement parsed.
PLAT_TEST_EXPORT const std::vector<operand_item>& expression_stream();
// Syntax errors of the last statement.
PLAT_TEST_EXPORT int expression_error_count();

// What the builder uses of the built-in function table and the statement's
// operand record (their owners define them).
struct builtin_record {
  const char* name;
  int code;
  int min_args;
  int max_args;
};
// Exported so that a test program's own table stands in for it.
PLAT_TEST_EXPORT const builtin_record* find_builtin_record(int code);
void append_operand_ref(std::uint32_t usage, dict_entry* entry, const source_position& span);
void complete_definition(dict_entry* entry);
// RNF7030 at a qualified name whose structure is known with all its
// subfields but names none of them (once per name); true when reported.
bool report_undefined_subfield(dict_entry* entry, const source_position& at);
// The subfield named after an index of owner ("Orders(n).Lines": owner
// ORDERS, subfield "LINES"): its entry when it is known, or reported as not
// defined when the owner's subfields are all known; none otherwise.
dict_entry* subfield_after_index(dict_entry* owner, const std::string& subfield, const source_position& at);
// Reads the subfield names that follow an index's ")" at the scanner's
// offset (".Lines", ".Lines.Qty"), each through subfield_after_index, and
// gives the entry of the last one (none when unknown); stops before a "("
// that indexes the last one. read is set to the number of names read. With
// enter_unknown, a subfield of a structure whose subfields are not all known
// yet is entered under its qualified name ("ORD.NUM").
dict_entry* read_subfields_after_index(dict_entry* owner, bool enter_unknown, int* read);

// The fields of described files that may hold the null value (%NULLIND);
// kept for the run.
void note_null_capable(const dict_entry* field);
bool is_null_capable(const dict_entry* field);

}  // namespace rpgcheck
