// Parsers of one fixed-column field of the current source line: a name, a
// column number, a signed number, a word of a fixed table. Positions are
// 0-based offsets into the line (offset 5 is column 6). Each gives 1 for a
// valid field, 2 for a blank one and 3 for an invalid one, and reports with
// the message its caller names (none when it names 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// The widest numeric field a column parser reads.
constexpr int kMaxNumberField = 13;

// A column of a line, a blank beyond it or where the line ends.
inline char column_of(const char* line, int position) {
  if (position < 0 || position >= kLineColumns) return ' ';
  const char c = line[position];
  return c == 0 ? ' ' : c;
}

// The character at a position of the current line; a blank outside it
// (inline: read for nearly every column of a statement).
inline char line_char(int position) { return column_of(state().line, position); }

// 1 when count columns from start are blank (in a free-form statement, up
// to a "//" comment).
int columns_blank(int start, int count);

// A name field. text holds length characters (the caller's copy of the
// field, shifted left when it starts with blanks); out receives the name
// upper-cased over the field length. Leading blanks are reported at
// position on statement.
PLAT_TEST_EXPORT int check_name_field(char* text, int position, int length, std::uint32_t statement, std::string& out);

// A whole number in a field of at most 13 columns; trailing blanks draw
// RNF0263 (the value stands). Blank gives 2 and value 0.
PLAT_TEST_EXPORT int parse_column_number(int start, int length, std::uint32_t message, long long& value);
// As parse_column_number, but blank gives value 1 and 0 is refused.
PLAT_TEST_EXPORT int parse_positive_number(int start, int length, std::uint32_t message, long long& value);
// A number after an optional sign: sign 0 none, 1 '+', 2 '-'.
PLAT_TEST_EXPORT int scan_signed_number(int start, int length, std::uint32_t message, long long& value, int& sign);

// Compares the upper-cased field with the fixed-width entries of table (count
// entries of entry_width characters each). 1 and the index, else 3.
PLAT_TEST_EXPORT int find_word_in_table(int start, int length, const char* table, int count, int entry_width,
                                        std::uint32_t message, int& index);

// ---- Indicators ----------------------------------------------------------

// One record per indicator number: 0 blank, 1-99 "01"-"99", 100-108 L1-L9,
// 109 LR, 110-118 H1-H9, 119-125 OA-OG, 126 OV, 127 1P, 128 MR, 129 RT,
// 130-153 KA-KN and KP-KY, 154-161 U1-U8, 162 the empty end record.
constexpr int kIndicatorRecords = 163;
enum indicator_class : std::uint8_t {
  kIndicatorUser = 1, kIndicatorOverflow = 2, kIndicatorLevel = 3, kIndicatorHalt = 4, kIndicatorReturn = 5,
  kIndicatorFunctionKey = 6, kIndicatorNumbered = 7, kIndicatorFirstPage = 8, kIndicatorMatch = 9,
  kIndicatorLastRecord = 10,
};
constexpr std::uint8_t kIndicatorDefinedFirst = 0x01;  // defined before its first use
constexpr std::uint8_t kIndicatorSet = 0x04;           // a statement, a file or the cycle sets it
constexpr std::uint8_t kIndicatorUsed = 0x08;          // a statement reads it
constexpr std::uint8_t kIndicatorReferenced = 0x10;    // named where nothing reads its value alone (a
                                                       // control level, a range of *IN moved out)
struct indicator_record {
  char name[2];
  dict_entry* entry;
  std::uint8_t indicator_class;
  std::uint8_t flags;
  // Where the indicator is read first (column and length 0: a conditioning
  // column, the statement only).
  std::uint32_t first_use;
  std::uint16_t first_use_column;
  std::uint16_t first_use_length;
};
PLAT_TEST_EXPORT indicator_record* indicator_table();
// Fills the table from its template (the start of a run).
PLAT_TEST_EXPORT void reset_indicator_table();
// The switch that forbids U1-U8 (set by the control specification).
PLAT_TEST_EXPORT void set_u_indicators_forbidden(bool forbidden);
// Whether any of H1-H9 was used.
PLAT_TEST_EXPORT bool halt_indicator_used();

// Two indicator characters: 1 and the number, or 3. position < 0: no position.
PLAT_TEST_EXPORT int define_indicator_entry(const char* two, int& number, int position);
// The indicator in two columns of the current line: 2 when both are blank.
PLAT_TEST_EXPORT int parse_indicator_at(int position, int& number);
int parse_indicator_text(const char* text, int& number);
// Marks the indicators an entry stands for defined: the *IN array (or none)
// all of 01-99, a numeric literal of at most two digits that one.
PLAT_TEST_EXPORT void define_indicators(dict_entry* entry);
// The marks the end of a run reads: an indicator set, and one read (its
// first read kept).
void mark_indicator_set(int number);
void mark_indicator_used(int number, std::uint32_t statement, std::uint16_t column = 0, std::uint16_t length = 0);
void mark_indicator_referenced(int number);
// The whole *IN array read (or read by a variable index): 01-99 are named.
void mark_indicator_array_referenced();
// A pointer to an indicator (%ADDR of *IN, or of *INxx): the program may
// set any of 01-99 through it; a named indicator above them only itself.
void indicators_addressed(dict_entry* entry);
// The indicator a named indicator (*INxx) stands for; 0 for any other entry
// (the *IN array too).
int named_indicator_number(const dict_entry* entry);
// The indicator 01-99 that a whole numeric literal of one or two digits
// names as an index of *IN; 0 for any other entry.
int literal_indicator_number(const dict_entry* entry);
// PAGE and PAGE1-PAGE7 become four-digit numeric fields.
PLAT_TEST_EXPORT void apply_page_word(dict_entry*& entry);
PLAT_TEST_EXPORT dict_entry* page_field(int slot);

// ---- Operands ------------------------------------------------------------

enum operand_kind : std::uint32_t { kOperandName = 1, kOperandBlank = 2, kOperandError = 3 };

struct operand_desc {
  std::uint32_t kind = kOperandBlank;
  std::uint32_t statement = 0;
  std::uint16_t position = 0;
  std::uint16_t length = 0;
  dict_entry* entry = nullptr;
};
struct indexed_operand : operand_desc {
  std::uint16_t qualified = 0;
  // The number of indexes written after the operand (one, or two with a comma).
  std::uint16_t index_count = 0;
  // A subfield named after an index ("Ord(I).Num" is the subfield NUM of
  // element I of ORD): the indexes given to the structures above it, and
  // those structures, outermost first (two kept).
  operand_desc owner_index[2];
  dict_entry* index_owner[2] = {};
};

// The operand (name or literal) in columns start .. start + length - 1.
PLAT_TEST_EXPORT void parse_operand_at(int start, int length, bool comma_separator, bool continuation,
                                       bool leading_blanks_ok, operand_desc& out);

// Where a ':' was seen between operands.
struct colon_record {
  bool seen = false;
  std::uint16_t position = 0;
};
// Up to count operands separated by ':', each with an optional index of one
// or two parts in parentheses, into items (2 x count: operand, index). Fixed
// form (free_form false) sets the scanner on the field; free form reads from
// where the caller set it and stops at a ';'. With subfields, a subfield
// named after an index ("Ord(I).Num", "Ord(I).Lines(J)") is read as the
// operand, the index before it kept in its owner_index.
PLAT_TEST_EXPORT void parse_indexed_operands(int start, int length, int kind, int count, colon_record& colon,
                                             indexed_operand* items, int* extra_position, bool free_form, bool subfields = false);

}  // namespace rpgcheck
