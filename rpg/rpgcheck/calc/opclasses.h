// Operand type classes of the calculation checks: the set of data classes an
// operand (field, literal, figurative constant, call) stands for, the names
// of data types in messages, an operand's length, decimals and format, and
// the one-rule diagnostics that each test one type rule on one operand and
// report at the operand's place. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/lengthutils.h"

namespace rpgcheck {

// Where a message about an operand goes: statement, 0-based column, length.
// Class sets use the class bits of lengthutils.h (bit 1 << data class).
using operand_span = source_position;

// Refined type codes of the key and parameter comparisons (beside the data
// classes 1-9).
constexpr int kTypeFloat = 13;
constexpr int kTypeVarchar = 14;
constexpr int kTypeVargraphic = 15;
constexpr int kTypeVarucs2 = 16;

// Format reported for a hexadecimal literal.
constexpr int kFormatHexLiteral = 51;

// Figurative-constant codes (the code of a FIGURATIVE_CONSTANT entry).
enum figurative_code : int {
  kFigBlank = 0, kFigHival = 2, kFigLoval = 3, kFigZero = 4, kFigOn = 6, kFigOff = 7, kFigNull = 8, kFigAll = 9,
};

// The class set of an operand (0: nothing known, never a mismatch).
std::uint32_t type_class_mask(dict_entry* entry);
// "NUMERIC", "CHAR" ... of a data class or refined type code; "" otherwise.
const char* data_type_name(int code);
// Length, decimals, format and separator of an operand; gives its class set.
std::uint32_t operand_attributes(dict_entry* entry, std::uint32_t* length, int* decimals, int* format,
                                 std::uint8_t* separator);
// A field's or literal's length; a numeric literal's value; 1 otherwise.
std::uint32_t operand_length_or_value(dict_entry* entry);
// RNF5430 when the two operands' CCSIDs differ (0, 65535 and -1 never differ).
int check_ccsid_match(dict_entry* first, dict_entry* second, std::uint32_t statement);

// The one-rule diagnostics: 1 when reported (or the operand is undefined
// where said), else 0.
int expect_procptr_operand(dict_entry* entry, const operand_span& span);
int reject_pointer_operand(dict_entry* entry, const operand_span& span, std::uint32_t message);
int check_class_overlap(dict_entry* first, dict_entry* second, const operand_span& span, std::uint32_t message);
int check_label_target(dict_entry* label, const operand_span& span, dict_entry* current_subroutine,
                       int expected_kind);
int expect_whole_number_operand(dict_entry* entry, const operand_span& span);
int expect_numeric_operand(dict_entry* entry, const operand_span& span);
int expect_character_operand(dict_entry* entry, const operand_span& span);
int expect_text_operand(dict_entry* entry, const operand_span& span);
int expect_numeric_or_character(dict_entry* entry, const operand_span& span);

// What a label records when it is defined (TAG 0, ENDSR 1, other kinds 2)
// and the subroutine it was defined in; the label checks read it.
void note_label_definition(dict_entry* label, int kind, dict_entry* subroutine);

// The literal a defined named constant stands for; any other entry (after
// its alias links) itself. The type rules judge a named constant by its value.
dict_entry* constant_value(dict_entry* entry);

// The name text of an entry ("" for none), for message values (the file
// checks' entry_name).
std::string operand_name(const dict_entry* entry);

}  // namespace rpgcheck
